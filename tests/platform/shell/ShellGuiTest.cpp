/*
 * Exercises the shell GUI layer from outside: icon lookup with its index cache, opening files and
 * URLs through the desktop, the properties dialog, and the talk between a shell view and its
 * browser. The icon tests share one FileIcons object, so an icon registered in one test can be
 * seen by another, and the numbers they register differ. The opening tests swap process-wide
 * state, first the opener function and then PATH, and put it back afterwards. The last test joins
 * two small COM-style classes: the view lists a folder, asks the browser's filter about each item
 * and reports selection changes back to it.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/Execute.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/shell/ui/PropertiesDialog.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QUrl>

using namespace pf;
using namespace pf::shell;

namespace {

TEST(FileIcons, EveryNameHasAnIconAndStableIndexes)
{
    FileIcons &icons = FileIcons::instance();
    // Nothing creates these files, so the answer has to come from the name alone, which is what
    // USEFILEATTRIBUTES asks for. The last name has an extension that no file type claims and must
    // still get an icon, an index and a type name.
    for (const char *name : { "xxx.url", "x~x~x~x~x.htm", "dummy.txt", "~~~.~~~" }) {
        FileInfo info;
        ASSERT_TRUE(icons.fileInfo(QString::fromLatin1(name), false,
            shgfi::USEFILEATTRIBUTES | shgfi::ICON | shgfi::TYPENAME | shgfi::SYSICONINDEX, &info));
        EXPECT_GE(info.iconIndex, 0) << name;
        EXPECT_FALSE(info.icon.isNull()) << name;
        EXPECT_FALSE(info.icon.pixmap(16, 16).isNull()) << name;
        EXPECT_FALSE(info.typeName.isEmpty()) << name;
    }
    EXPECT_EQ(icons.closedFolderIndex(), icons.closedFolderIndex());
    // The tree shows open and closed folders differently through these indexes, so two equal
    // values would lose the distinction.
    EXPECT_NE(icons.closedFolderIndex(), icons.openFolderIndex());
    EXPECT_NE(icons.documentIndex(), icons.closedFolderIndex());
    // An entry is keyed by module name and number together, and -1 means there is none. This check
    // has to run before the registration below. CachedImageIndexOfAModuleFile uses the same module
    // name, so it must not register number 3.
    EXPECT_EQ(icons.cachedImageIndex(QStringLiteral("VrArchive"), 3), -1);
    icons.registerModuleIcon(QStringLiteral("VrArchive"), 3, icons.icon(0));
    EXPECT_GE(icons.cachedImageIndex(QStringLiteral("VrArchive"), 3), 0);
    FileInfo folder;
    // An empty id list names no item below the root, and it still has to be answered as a folder
    // with the closed folder image.
    ASSERT_TRUE(icons.fileInfo(IdList::empty().data(), shgfi::ICON | shgfi::ATTRIBUTES, &folder));
    EXPECT_EQ(folder.iconIndex, icons.closedFolderIndex());
}

TEST(IconHelpers, FileIconInTheAskedSize)
{
    // The flag picks the size: true asks for 16 by 16 and false for 32 by 32. A path that is
    // missing or empty gives a null icon, not a generic one, so notes.txt has to be written before
    // it is asked for.
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "x");
    const QIcon small = GetFileIcon(tmp.file(QStringLiteral("notes.txt")), true);
    ASSERT_FALSE(small.isNull());
    // value(0) gives an invalid size when the list is empty, so an icon without sizes fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(small.availableSizes().value(0), QSize(16, 16));
    const QIcon large = GetFileIcon(tmp.path(), false);
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.availableSizes().value(0), QSize(32, 32));
    EXPECT_TRUE(GetFileIcon(tmp.file(QStringLiteral("missing.txt")), true).isNull());
    EXPECT_TRUE(GetFileIcon(QString(), false).isNull());
}

TEST(IconHelpers, SysIconIndexesOfAFolderAndAFile)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "x");
    FileIcons &icons = FileIcons::instance();
    // Both start at 5 so that the values checked below must have been written by the call.
    int normal = 5, open = 5;
    const IdList folder = listFromPath(QFile::encodeName(tmp.path()));
    ASSERT_FALSE(folder.isNull());
    // On success the image list itself comes back, here the shared FileIcons object, and both
    // indexes refer to it. A folder gets two different images, closed for normal and open for
    // open.
    EXPECT_EQ(GetPidlSysIconIndexes(folder.data(), &normal, &open, false), &icons);
    EXPECT_EQ(normal, icons.closedFolderIndex());
    EXPECT_EQ(open, icons.openFolderIndex());
    const IdList file = listFromPath(QFile::encodeName(tmp.file(QStringLiteral("notes.txt"))));
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(GetPidlSysIconIndexes(file.data(), &normal, &open, true), &icons);
    EXPECT_GE(normal, 0);
    EXPECT_GE(open, 0);
    // Without an id list there is no image list to return, and both outputs are set to -1. They
    // held indexes of 0 or more from the call before, so this shows that the failing path writes
    // them too.
    EXPECT_EQ(GetPidlSysIconIndexes(nullptr, &normal, &open, false), nullptr);
    EXPECT_EQ(normal, -1);
    EXPECT_EQ(open, -1);
}

TEST(IconHelpers, CachedImageIndexOfAModuleFile)
{
    // A file name and the module name it must reduce to. The folder goes first, with either kind
    // of slash, then a leading "lib" and a known suffix in any case. So
    // "/opt/velunor/libVrArchive.so" and "VrArchive.dll" both become "VrArchive", while
    // "vrdesktop" has nothing to cut. The case of the rest is kept.
    struct Row
    {
        const char *file;
        const char *module;
    };
    const Row rows[] = {
        { "/opt/velunor/libVrArchive.so", "VrArchive" },
        { "VrArchive.dll", "VrArchive" },
        { "C:\\Program Files\\Velunor\\VrArchive.DLL", "VrArchive" },
        { "/opt/velunor/vrdesktop", "vrdesktop" },
        { "VrDesktop.exe", "VrDesktop" },
        { "/opt/velunor/libpf_com.so", "pf_com" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(moduleNameOfFile(QString::fromLatin1(r.file)), QString::fromLatin1(r.module)) << r.file;

    FileIcons &icons = FileIcons::instance();
    // Registered under the bare module name, while the lookup below passes a full library path.
    // The two meet only if GetCachedImageIndex reduces the path in the way checked above.
    icons.registerModuleIcon(QStringLiteral("VrArchive"), 4, icons.icon(icons.closedFolderIndex()));
    const int index = GetCachedImageIndex(QStringLiteral("/opt/velunor/libVrArchive.so"), 4, 0);
    EXPECT_GE(index, 0);
    EXPECT_EQ(index, icons.cachedImageIndex(QStringLiteral("VrArchive"), 4));
    // Both halves of the key must match: number 9 is unknown for this module, and number 4 is
    // unknown for the other one.
    EXPECT_EQ(GetCachedImageIndex(QStringLiteral("/opt/velunor/libVrArchive.so"), 9, 0), -1);
    EXPECT_EQ(GetCachedImageIndex(QStringLiteral("/opt/velunor/libVrLink.so"), 4, 0), -1);
}

TEST(Execute, MissingTargetsFailBelow32)
{
    // Results follow the ShellExecute convention, where 32 and below is an error and 2 means file
    // not found. An empty target counts as a missing file.
    EXPECT_EQ(execute(QStringLiteral("/no/such/file"), QStringLiteral("open"), {}, QString()), 2);
    EXPECT_EQ(execute(QString(), QStringLiteral("open"), {}, QString()), 2);
    EXPECT_FALSE(searchPath(QStringLiteral("sh")).isEmpty());
}

TEST(Execute, FilesReachTheDesktopsOpenerAsOneFileUrl)
{
    vrtest::TempDir tmp;
    // The name starts with a dash and holds a semicolon and a space, so it would be taken for an
    // option or split into two commands if it ever reached a command line as plain text.
    const QString odd = tmp.file(QStringLiteral("-x;rm y"));
    vrtest::writeFileBytes(odd, QByteArray("text"));
    const QString script = tmp.file(QStringLiteral("run.sh"));
    vrtest::writeFileBytes(
        script, QByteArray("#!/bin/sh\ntouch ") + tmp.file(QStringLiteral("ran")).toUtf8() + "\n");
    // With the execute bit set the script is a real program. Running it would create the file
    // "ran", whose absence is checked at the end.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    QList<QUrl> opened;
    // The replacement opener writes into a local list by reference, so it has to be removed before
    // this test returns.
    setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // 33 is the first value above the error range, so callers that test for more than 32 see
    // success.
    EXPECT_EQ(execute(odd, QStringLiteral("open"), {}, QString()), 33);
    EXPECT_TRUE(openWithDesktop(odd));
    EXPECT_TRUE(openWithDesktop(script)) << "a program is handed over, never started";
    EXPECT_TRUE(openWithDesktop(QStringLiteral("mailto:someone@example.org")));
    EXPECT_FALSE(openWithDesktop(QStringLiteral("relative/name"))) << "nothing reads the current folder";
    // An empty function takes the recording opener out. It is done ahead of the ASSERT below,
    // which would leave the test early on a failure.
    setDesktopOpener({});
    // Four of the five calls that reach for the opener arrive: the odd name twice, the script and
    // the mail address. The relative name is refused before the opener is asked.
    ASSERT_EQ(opened.size(), 4);
    for (int i : { 0, 1 }) {
        EXPECT_TRUE(opened[i].isLocalFile());
        EXPECT_EQ(opened[i].toLocalFile(), odd) << "one file: URL, no name read as an option";
    }
    EXPECT_EQ(opened[2].toLocalFile(), script);
    EXPECT_EQ(opened[3].scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("ran"))));
}

// The desktop's opener is xdg-open: how it ends reaches the user, after the
// call has returned (it may run as long as the program it starts). A
// stand-in xdg-open on PATH ends with each status its manual gives.
TEST(Execute, AnOpenerThatFailsIsToldToTheUser)
{
    vrtest::TempDir tmp;
    const QString bin = tmp.file(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // Records what it was given, then ends with the status named in it.
    vrtest::writeFileBytes(bin + QStringLiteral("/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"" + tmp.file(QStringLiteral("given")).toUtf8()
            + "\"\ncase \"$1\" in *ends-0*) exit 0;; *ends-2*) exit 2;; *ends-3*) exit 3;; *) exit 4;; "
              "esac\n");
    // The kernel needs the execute bit to start the script, and the shell named in its first line
    // needs to read it.
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    const auto given
        = [&] { return QString::fromUtf8(vrtest::fileBytes(tmp.file(QStringLiteral("given")))); };

    RecordingPrompts prompts;
    struct Case
    {
        const char *target;
        const char *reason; // empty: nothing is told
    };
    // The status is chosen by the target's own name: "ends-2" exits with 2, and whatever matches
    // no pattern, such as "ends-4" in a file name or a mail address, exits with 4. All the files
    // exist, so "It does not exist." can only come from the status.
    const Case cases[] = {
        { "ends-0.txt", "" },
        { "ends-2.txt", "It does not exist." },
        { "ends-3.txt", "is not installed" },
        { "ends-4.txt", "No application is set up to open it (xdg-open ended with status 4)." },
        { "mailto:ends-4@example.org", "No application is set up" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        // A mail address goes through unchanged. Other names become full paths in the temporary
        // folder, since a relative name would be refused.
        const QString target = QString::fromLatin1(c.target).startsWith(QLatin1String("mailto:"))
            ? QString::fromLatin1(c.target)
            : tmp.file(QString::fromLatin1(c.target));
        if (!target.startsWith(QLatin1String("mailto:")))
            vrtest::writeFileBytes(target, "x");
        const qsizetype before = prompts.asked.size();
        // True means only that the opener was started. Its exit status arrives later and is told
        // through prompts, which therefore has to outlive the process.
        EXPECT_TRUE(openWithDesktop(target, &prompts)) << "the opener started";
        EXPECT_EQ(prompts.asked.size(), before) << "nothing is told before it ends";
        const QString reason = QString::fromLatin1(c.reason);
        if (reason.isEmpty()) {
            // Its end is collected; the next case's prompt count shows
            // that nothing was told for it.
            ASSERT_TRUE(vrtest::waitUntil([&] { return given().contains(QLatin1String(c.target)); }));
            continue;
        }
        ASSERT_TRUE(vrtest::waitUntil([&] { return prompts.asked.size() == before + 1; }));
        const pf::UserPrompt &p = prompts.asked.last().prompt;
        EXPECT_TRUE(p.text.startsWith(QStringLiteral("Cannot open \"%1\".").arg(target)))
            << p.text.toStdString();
        EXPECT_TRUE(p.text.contains(reason)) << p.text.toStdString();
        EXPECT_TRUE(p.style & pf::ui::MB_ICONSTOP);
    }
    // Five cases ran and one ended with 0, which leaves four prompts. A late prompt for the
    // successful case would show up here as a fifth.
    EXPECT_EQ(prompts.asked.size(), 4);

    // No xdg-open at all: said at once, and the call fails.
    qputenv("PATH", QFile::encodeName(tmp.file(QStringLiteral("empty"))));
    const qsizetype before = prompts.asked.size();
    EXPECT_FALSE(openWithDesktop(QStringLiteral("mailto:someone@example.org"), &prompts));
    // The same failure seen through execute: it gives 31, still inside the error range, and shows
    // its own prompt. With the call before, that makes the two prompts counted below.
    EXPECT_EQ(
        execute(QStringLiteral("mailto:x@example.org"), QStringLiteral("open"), {}, QString(), &prompts), 31);
    qputenv("PATH", oldPath);
    ASSERT_EQ(prompts.asked.size(), before + 2);
    EXPECT_TRUE(prompts.asked.last().prompt.text.contains(QLatin1String("cannot be started")));
}

TEST(PropertiesDialog, ShowsNameSizeAndPermissions)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("report.txt")), QByteArray(2048, 'x'));
    // The labels are looked up by object name, so "name", "size", "folder" and "permissions" are
    // part of what the dialog must keep. findChild gives null for a name it does not find.
    PropertiesDialog d({ tmp.file(QStringLiteral("report.txt")) });
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("report.txt"));
    EXPECT_TRUE(d.findChild<QLabel *>(QStringLiteral("size"))->text().contains(QStringLiteral(" bytes)")));
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("folder"))->text(), tmp.path());
    // Nine characters are three each for owner, group and others, as in "rw-r--r--".
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("permissions"))->text().size(), 9);
    // When the variable is set, its value is the path where a picture of the dialog is saved.
    // Events are processed first so that the shown dialog is laid out before it is grabbed.
    if (qEnvironmentVariableIsSet("VR_SHELL_SHOT")) {
        d.show();
        QApplication::processEvents();
        d.grab().save(qEnvironmentVariable("VR_SHELL_SHOT"));
    }
}

// A test browser that hides dot names, and a test view that lists a folder
// in a child widget of the browser's window.
class TestBrowser final : public vrtest::StubShellBrowser, public ICommDlgBrowser
{
public:
    int selChanges = 0;
    QString status;
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // The object has two interface bases, so the cast settles which one stands for the object
        // itself.
        return queryInterfaceTable(static_cast<IShellBrowser *>(this), iid, out,
            { interfaceEntry<IShellBrowser>(IID_IShellBrowser, this),
                interfaceEntry<ICommDlgBrowser>(IID_ICommDlgBrowser, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult SetStatusTextSB(const QString &t) override
    {
        status = t;
        return S_OK;
    }
    HResult OnDefaultCommand(IShellView *) override { return S_FALSE; }
    HResult OnStateChange(IShellView *, u32 change) override
    {
        // The comparison adds 1 for a selection change and 0 for other changes.
        selChanges += change == cdbosc::SELCHANGE;
        return S_OK;
    }
    // Decides by the display name inside the folder: S_OK keeps an item and S_FALSE hides it, so
    // ".hidden" is dropped and "a.txt" stays. m_folder must be set before a view asks.
    HResult IncludeObject(IShellView *, const u8 *item) override
    {
        StrRet s;
        m_folder->GetDisplayNameOf(item, shgdn::INFOLDER, &s);
        return strRetToString(s, item).startsWith(QLatin1Char('.')) ? S_FALSE : S_OK;
    }
    ComPtr<IShellFolder> m_folder;
};

class TestView final : public IShellView, public RefCounted
{
public:
    // The count starts at 1 for the creator, which is why the test takes the new object with adopt
    // and adds no reference.
    explicit TestView(IShellFolder *folder)
        : RefCounted(1)
        , m_folder(folder)
    {
    }
    QListWidget *list = nullptr;
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IShellView>(IID_IShellView, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    // There is a window only between CreateViewWindow and DestroyViewWindow. Outside that span the
    // caller gets null and E_FAIL.
    HResult GetWindow(QWidget **w) override
    {
        *w = list;
        return list ? S_OK : E_FAIL;
    }
    HResult TranslateAccelerator(QKeyEvent *) override { return S_FALSE; }
    HResult UIActivate(u32) override { return S_OK; }
    // Fills the list from scratch. The filter is optional: with no browser, or one that does not
    // offer ICommDlgBrowser, the pointer stays null and every item is listed.
    HResult Refresh() override
    {
        list->clear();
        ComPtr<ICommDlgBrowser> filter;
        if (m_browser)
            ComPtr<IShellBrowser>(m_browser).queryInterface(IID_ICommDlgBrowser, filter);
        IEnumIDList *raw = nullptr;
        // Hidden items are asked for on purpose, so dropping dot names is left to the browser's
        // filter alone.
        m_folder->EnumObjects(nullptr, shcontf::FOLDERS | shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN, &raw);
        auto e = ComPtr<IEnumIDList>::adopt(raw);
        for (IdList it; e->Next(&it) == S_OK;) {
            if (filter && filter->IncludeObject(this, it.data()) != S_OK)
                continue;
            StrRet s;
            m_folder->GetDisplayNameOf(it.data(), shgdn::INFOLDER, &s);
            list->addItem(strRetToString(s, it.data()));
        }
        // Enumeration order is not relied on; sorting gives the rows a fixed order.
        list->sortItems();
        return S_OK;
    }
    HResult CreateViewWindow(IShellView *, const FolderSettings &, IShellBrowser *browser, const QRect &rect,
        QWidget **window) override
    {
        // The browser has to be stored and the list made before Refresh, which uses both.
        m_browser = browser;
        QWidget *parent = nullptr;
        browser->GetWindow(&parent);
        list = new QListWidget(parent);
        list->setGeometry(rect);
        Refresh();
        // Connected only after the first fill, so filling the list cannot count as a selection
        // change. The filter interface is fetched again at each signal, and a browser without it
        // is simply not told.
        QObject::connect(list, &QListWidget::currentRowChanged, [this] {
            ComPtr<ICommDlgBrowser> f;
            ComPtr<IShellBrowser>(m_browser).queryInterface(IID_ICommDlgBrowser, f);
            if (f)
                f->OnStateChange(this, cdbosc::SELCHANGE);
        });
        *window = list;
        return S_OK;
    }
    HResult DestroyViewWindow() override
    {
        // Deleting the list takes its signal connection with it. The null makes GetWindow fail
        // afterwards and turns a second call into a harmless delete of null.
        delete list;
        list = nullptr;
        return S_OK;
    }
    HResult GetCurrentInfo(FolderSettings *s) override
    {
        *s = {};
        return S_OK;
    }
    HResult SaveViewState() override { return S_OK; }
    HResult SelectItem(const u8 *, u32) override { return S_OK; }
    HResult GetItemObject(u32, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }

private:
    // Both pointers are borrowed without a reference, so folder and browser must outlive the view.
    // The test declares them before the view, and locals are destroyed in reverse order.
    IShellFolder *m_folder;
    IShellBrowser *m_browser = nullptr;
};

TEST(ShellViewInterfaces, ATestViewInATestBrowserFiltersAndReportsSelection)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral(".hidden")), "x");
    auto desk = ComPtr<IShellFolder>::adopt(desktopFolder());
    IdList l;
    // The path becomes an id list relative to the desktop folder, which is then bound to get the
    // folder object itself.
    ASSERT_EQ(desk->ParseDisplayName(nullptr, tmp.path(), nullptr, &l, nullptr), S_OK);
    ComPtr<IShellFolder> folder;
    ASSERT_EQ(desk->BindToObject(l.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())), S_OK);
    auto browser = ComPtr<TestBrowser>::adopt(new TestBrowser());
    browser->m_folder = folder;
    auto view = ComPtr<TestView>::adopt(new TestView(folder.get()));
    QWidget *w = nullptr;
    ASSERT_EQ(view->CreateViewWindow(nullptr, {}, browser.get(), QRect(0, 0, 200, 100), &w), S_OK);
    EXPECT_EQ(w->parentWidget(), &browser->window);
    // Two files were written and one row remains, so the filter was found through QueryInterface
    // and applied.
    ASSERT_EQ(view->list->count(), 1);
    EXPECT_EQ(view->list->item(0)->text(), QStringLiteral("a.txt"));
    // The current row moves from none to 0, which is one change and so one report to the browser.
    view->list->setCurrentRow(0);
    EXPECT_EQ(browser->selChanges, 1);
    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
}

} // namespace
