// vrarchive COMMAND [FILE...]
//   compress FILE...         the compress sheet for the files
//   add FILE...              add to "<first file>.zip" at once
//   extract ARCHIVE          the Decompress sheet, then extraction
//   extract-here ARCHIVE     everything into the archive's folder
//   extract-to-folder ARCHIVE  into a folder named after the archive
//   convert ARCHIVE          the Decompress sheet in convert mode
//   properties ARCHIVE       the archive's property pages in a sheet
//   preferences              the preferences sheet
//   register, unregister     the archive types' registration
// Exit status: 0 done, 1 failed or canceled, 2 wrong use. SIGTERM and SIGHUP
// end a running job as its Cancel does (nothing half written is left) and the
// program with status 1.

#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/IShellPropSheetExt.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTextStream>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace pf;

namespace {

int usage()
{
    QTextStream(stderr) << "usage: vrarchive compress|add|extract|extract-here|extract-to-folder|convert|"
                           "properties FILE... | preferences | register | unregister\n";
    return 2;
}

int fail(const QString &text)
{
    QTextStream(stderr) << "vrarchive: " << text << '\n';
    return 1;
}

// The archive types whose directory the library reads, by extension.
bool readsType(const QString &path)
{
    static const char *const exts[]
        = { ".zip", ".jar", ".ear", ".war", ".arj", ".rar", ".tar", ".lzh", ".lha" };
    for (const char *e : exts)
        if (path.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

template <class T> T *createHandler(Module &library, const Guid &iid)
{
    using GetClassObject = HResult (*)(const Guid *, const Guid *, void **);
    auto get = library.function<GetClassObject>("DllGetClassObject");
    void *p = nullptr;
    if (!get || failed(get(&shell::CLSID_ZipFolder, &IID_IClassFactory, &p)) || !p)
        return nullptr;
    auto *factory = static_cast<IClassFactory *>(p);
    void *object = nullptr;
    const HResult r = factory->CreateInstance(nullptr, iid, &object);
    factory->Release();
    return succeeded(r) ? static_cast<T *>(object) : nullptr;
}

using StopJobs = void (*)();
StopJobs g_stopJobs = nullptr;
int g_signalPipe[2] = { -1, -1 };
volatile std::sig_atomic_t g_stopped = 0;

void onStopSignal(int)
{
    g_stopped = 1;
    if (g_stopJobs)
        g_stopJobs();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// A job stops at its next step; a sheet or question waiting for the user
// closes (every event loop ends).
std::unique_ptr<QSocketNotifier> stopOnSignals(Module &library)
{
    g_stopJobs = library.function<StopJobs>("StopArchiveJobs");
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    struct sigaction action
    {
    };
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) { }
        QCoreApplication::exit(1);
    });
    return notifier;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    Module library;
    if (!library.load(u"VrArchive.dll"))
        return fail(library.errorString());
    const std::unique_ptr<QSocketNotifier> stopSignals = stopOnSignals(library);

    if (command == QLatin1String("register") || command == QLatin1String("unregister")) {
        using Entry = HResult (*)();
        auto entry = library.function<Entry>(
            command == QLatin1String("register") ? "DllRegisterServer" : "DllUnregisterServer");
        return entry && succeeded(entry()) ? 0 : 1;
    }

    struct Verb
    {
        const char *name;
        u32 offset;
        bool archive; // one archive file
    };
    const Verb verbs[] = { { "compress", 1, false }, { "add", 2, false }, { "extract", 4, true },
        { "extract-here", 5, true }, { "extract-to-folder", 6, true }, { "convert", 7, true },
        { "preferences", 8, false }, { "properties", 0, true } };
    const Verb *verb = nullptr;
    for (const Verb &v : verbs)
        if (command == QLatin1String(v.name))
            verb = &v;
    if (!verb || (verb->offset != 8 && args.isEmpty()) || (verb->archive && args.size() != 1))
        return usage();
    QList<QUrl> urls;
    for (const QString &a : std::as_const(args)) {
        const QFileInfo fi(a);
        if (!fi.exists())
            return fail(QStringLiteral("%1 does not exist").arg(a));
        // "folder/" is the folder itself: with the slash kept its archive
        // was a hidden ".zip" inside it.
        urls << QUrl::fromLocalFile(QDir::cleanPath(fi.absoluteFilePath()));
    }
    if (verb->offset == 8 && urls.isEmpty())
        urls << QUrl::fromLocalFile(QDir::currentPath());

    auto *init = createHandler<shell::IShellExtInit>(library, shell::IID_IShellExtInit);
    if (!init)
        return fail(QStringLiteral("the archive library gives no extension object"));
    QMimeData mime;
    mime.setUrls(urls);
    dnd::IDataObject *data = dnd::dataObjectFor(&mime);
    HResult r = init->Initialize(nullptr, data, nullptr);
    if (data)
        data->Release();
    int status = 1;
    if (succeeded(r) && verb->offset == 0) {
        void *p = nullptr;
        if (succeeded(init->QueryInterface(shell::IID_IShellPropSheetExt, &p)) && p) {
            auto *sheetExt = static_cast<shell::IShellPropSheetExt *>(p);
            ui::PropertySheet sheet(
                QFileInfo(args.first()).fileName() + QStringLiteral(" Properties"), nullptr, true);
            r = sheetExt->AddPages([&sheet](ui::PropertyPage *page) {
                sheet.AddPage(page);
                return true;
            });
            if (succeeded(r) && sheet.GetPageCount() > 0)
                status = sheet.DoModal() == ui::IDOK ? 0 : 1;
            else
                fail(QStringLiteral("no property pages for %1").arg(args.first()));
            sheetExt->Release();
        }
    } else if (succeeded(r)) {
        void *p = nullptr;
        if (succeeded(init->QueryInterface(shell::IID_IContextMenu, &p)) && p) {
            auto *menu = static_cast<shell::IContextMenu *>(p);
            // "add" runs only where the file manager's menu offers it (on a
            // ZIP file it had no archive name), the extract commands only on
            // a type the library reads (on any other file the sheet came up
            // empty and OK did nothing).
            QString refusal;
            if (verb->offset == 2) {
                constexpr u32 first = 1000;
                ui::Menu offered;
                menu->QueryContextMenu(&offered, 0, first, first + 100, 0);
                ui::Menu *at = nullptr;
                int pos = 0;
                if (!offered.findCommand(first + 2, &at, &pos))
                    refusal
                        = QStringLiteral("%1 is a ZIP archive; \"compress\" puts it into another archive");
            } else if (verb->archive && !readsType(args.first())) {
                refusal = QStringLiteral("%1 is not an archive of a type it reads");
            }
            if (!refusal.isEmpty()) {
                menu->Release();
                init->Release();
                return fail(refusal.arg(args.first()));
            }
            shell::CmInvokeCommandInfo info;
            info.verbOffset = verb->offset;
            r = menu->InvokeCommand(info);
            status = r == S_OK ? 0 : 1;
            menu->Release();
        }
    }
    init->Release();
    if (g_stopped)
        return fail(QStringLiteral("stopped by a signal"));
    return status;
}
