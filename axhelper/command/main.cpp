// vraxint URL [Name] [ParentURL]: hands an address to the running desktop as
// a new section, through the add-URL helper library as the browser's pages
// use it. Exit status: 0 sent, 1 the desktop does not run (the user is told),
// 2 bad arguments or a text too long for the desktop, 3 the library is
// missing or broken.
//
// Started by a browser for the helper's extension, it is the extension's
// native host: one framed message in (a menu entry's click), one answer out
// ({"status": "sent" | "not-running" | "refused", "reason": ...}), the same
// exit status. `vraxint --browser-entries` prints the extension's menu table,
// `vraxint --host-manifest chromium|firefox PROGRAM` a browser's host manifest
// (what the install puts where the browsers look).
#include "axhelper/AXInterface.h"
#include "axhelper/browser/BrowserEntries.h"
#include "axhelper/browser/BrowserHosts.h"
#include "axhelper/browser/NativeMessaging.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace pf;

namespace {

// Without a display the messages go to standard error.
class ConsolePrompts final : public IUserPrompts
{
public:
    // Prints caption and text as one line and answers IDOK at once, without waiting for input, so
    // a run without a display cannot hang on a question.
    int messageBox(const UserPrompt &prompt) override
    {
        QTextStream(stderr) << prompt.caption << ": " << prompt.text << Qt::endl;
        return ui::IDOK;
    }
    // The flag behind the unnamed pointer is not written, so it keeps the value the caller gave
    // it.
    int askDontShow(const UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    // Nobody can choose here, so the answer is Cancel: the question is printed, but no replacement
    // is agreed to.
    ReplaceAnswer askReplace(const UserPrompt &prompt) override
    {
        messageBox(prompt);
        return ReplaceAnswer::Cancel;
    }
};

// Looks only at whether the variables are set and tries no connection. QT_QPA_PLATFORM=offscreen
// without DISPLAY therefore still gives main a QApplication and message boxes.
bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// Returns 2, the same number as Refused, so that main can return the call itself. The text goes to
// standard error and leaves standard output to the tables and manifests.
int usage(const char *why)
{
    std::fprintf(stderr, "vraxint: %s\nusage: vraxint URL [Name] [ParentURL]\n", why);
    return 2;
}

using GetClassObjectFn = HResult (*)(const Guid *, const Guid *, void **);
using SetPromptsFn = void (*)(IUserPrompts *);

// Sets a property by name in two steps: the name is turned into an id, then the id is invoked. A
// failed lookup returns its own code, so Invoke is not reached with DISPID_UNKNOWN.
HResult put(IDispatch &object, const QString &member, const QVariant &value)
{
    DispId id = DISPID_UNKNOWN;
    if (const HResult r = object.GetIDsOfNames({ member }, &id); failed(r))
        return r;
    return object.Invoke(id, DISPATCH_PROPERTYPUT, { value }, nullptr);
}

// Both callers fill this by position, so a field added or moved here has to be matched in main and
// in serveBrowser.
struct Request
{
    QString url;
    QString name;
    QString parentUrl;
    u32 command = 1;
};

// The values are the process's exit statuses and also the indexes into kNames in serveBrowser;
// renumbering them changes both.
enum Status { Sent = 0, NotRunning = 1, Refused = 2, Broken = 3 };

// Through the library, as the browser's pages do it.
Status send(IUserPrompts &prompts, const Request &request)
{
    Module library;
    if (!library.load(u"VrAxInt.dll")) {
        std::fprintf(stderr, "vraxint: %s\n", qPrintable(library.errorString()));
        return Broken;
    }
    auto getClassObject = library.function<GetClassObjectFn>("DllGetClassObject");
    auto setPrompts = library.function<SetPromptsFn>("SetUserPrompts");
    if (!getClassObject || !setPrompts) {
        std::fprintf(stderr, "vraxint: %s\n", qPrintable(library.errorString()));
        return Broken;
    }
    // Has to come before the object is made: its constructor takes the module's current prompts.
    // With none installed it would get the module's own message boxes, which need a QApplication,
    // and the console path has only a QCoreApplication.
    setPrompts(&prompts);

    // Broken stands unless the last Invoke gives one of the three codes tested below, so a class
    // that cannot be created ends with exit status 3.
    Status status = Broken;
    {
        // The inner block releases the object, then the factory, while the prompts are still
        // installed and the library is still in scope.
        ComPtr<IClassFactory> factory;
        ComPtr<IDispatch> object;
        if (succeeded(getClassObject(
                &CLSID_AXInterface, &IID_IClassFactory, reinterpret_cast<void **>(factory.put())))
            && succeeded(
                factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void **>(object.put())))) {
            DispId exec = DISPID_UNKNOWN;
            object->GetIDsOfNames({ QStringLiteral("ExecCommand") }, &exec);
            object->Invoke(exec, DISPATCH_METHOD, { 0u }, nullptr);
            put(*object, QStringLiteral("URL"), request.url);
            put(*object, QStringLiteral("Name"), request.name);
            put(*object, QStringLiteral("ParentURL"), request.parentUrl);
            // This result alone decides the status. S_FALSE is a success code too, so succeeded()
            // could not tell a desktop that does not run from a request that was sent; the codes
            // are compared one by one.
            const HResult r = object->Invoke(exec, DISPATCH_METHOD, { request.command }, nullptr);
            if (r == S_OK)
                status = Sent;
            else if (r == S_FALSE)
                status = NotRunning;
            else if (r == E_FAIL)
                status = Refused;
        } else {
            std::fprintf(stderr, "vraxint: the add-URL class cannot be created\n");
        }
    }
    // The module holds a bare pointer in a global. Clearing it keeps the module from pointing at
    // prompts that main destroys later.
    setPrompts(nullptr);
    return status;
}

// The extension's menu table, in the module's texts.
int printBrowserEntries()
{
    Module library;
    using TableFn = const char *(*)();
    auto table = library.load(u"VrAxInt.dll") ? library.function<TableFn>("BrowserEntriesTable") : nullptr;
    // The text belongs to the module and is valid only while that is loaded, so it is printed
    // before the library goes out of scope.
    const char *text = table ? table() : nullptr;
    if (!text) {
        std::fprintf(stderr, "vraxint: %s\n", qPrintable(library.errorString()));
        return Broken;
    }
    std::fputs(text, stdout);
    return 0;
}

// One message from the browser, one answer.
int serveBrowser(IUserPrompts &prompts)
{
    // Standard output carries the framed reply and nothing else, because the browser reads it as
    // length and JSON; the reason is repeated on standard error. Returns the exit status: Broken
    // with a reason sends "refused" but exits with 3.
    auto answer = [](Status status, const QString &reason = QString()) {
        // Indexed by Status. The fourth entry is for Broken, which the extension sees as
        // "refused", with the reason telling the two apart.
        static const char *const kNames[] = { "sent", "not-running", "refused", "refused" };
        QJsonObject reply { { QStringLiteral("status"), QLatin1String(kNames[status]) } };
        if (!reason.isEmpty())
            reply.insert(QStringLiteral("reason"), reason);
        native_messaging::writeMessage(STDOUT_FILENO, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        if (!reason.isEmpty())
            std::fprintf(stderr, "vraxint: %s\n", qPrintable(reason));
        return int(status);
    };
    QByteArray message;
    switch (native_messaging::readMessage(STDIN_FILENO, &message)) {
    case native_messaging::ReadResult::Message:
        break;
    case native_messaging::ReadResult::End:
        // No message came, so no answer is written; the process just exits with 2.
        return Refused;
    case native_messaging::ReadResult::TooLong:
        return answer(Refused, QStringLiteral("the message is too long"));
    case native_messaging::ReadResult::Cut:
        return answer(Refused, QStringLiteral("the message is cut short"));
    }
    QString why;
    const auto click = browser_entries::requestFromMessage(message, &why);
    if (!click)
        return answer(Refused, why);
    const Status status = send(prompts, { click->url, click->name, click->parentUrl, click->command });
    if (status == Refused)
        return answer(status, QStringLiteral("the address and title are too long for the desktop"));
    if (status == Broken)
        return answer(status, QStringLiteral("the helper's library is missing or broken"));
    return answer(status);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the prompts so that it is destroyed after them.
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<IUserPrompts> prompts;
    if (hasDisplay()) {
        app = std::make_unique<QApplication>(argc, argv);
        prompts = std::make_unique<ui::MessageBoxPrompts>();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
        prompts = std::make_unique<ConsolePrompts>();
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Comes before the command line is read in any other way: the arguments a browser gives a
    // native host would otherwise be taken for a URL and a name.
    switch (browser_hosts::callerOf(args)) {
    case browser_hosts::Caller::Ours:
        return serveBrowser(*prompts);
    case browser_hosts::Caller::Other:
        std::fprintf(stderr, "vraxint: started by an extension that is not the helper's\n");
        return Refused;
    case browser_hosts::Caller::None:
        break;
    }
    // The whole list is compared, so the option followed by a further argument falls through to
    // "unknown option" below.
    if (args == QStringList { QStringLiteral("--browser-entries") })
        return printBrowserEntries();
    if (args.size() == 3 && args.first() == QLatin1String("--host-manifest")) {
        const QString browser = args.at(1);
        if (browser != QLatin1String("chromium") && browser != QLatin1String("firefox"))
            return usage("--host-manifest takes chromium or firefox");
        // The temporary that manifest returns lives until the end of this statement, so the
        // pointer from constData stays valid throughout fputs.
        std::fputs(
            browser_hosts::manifest(browser == QLatin1String("chromium") ? browser_hosts::Browser::Chromium
                                                                         : browser_hosts::Browser::Firefox,
                args.at(2))
                .constData(),
            stdout);
        return 0;
    }
    if (args.isEmpty() || args.size() > 3)
        return usage("one to three arguments expected");
    // Only the first argument is tested, so a name may begin with a dash. --help passes here as
    // well and exits with 2, like the errors.
    if (args.first().startsWith(QLatin1Char('-')))
        return usage(args.first() == QLatin1String("--help") ? "hands an address to the running desktop"
                                                             : "unknown option");
    if (args.first().isEmpty())
        return usage("the URL is empty");

    // Request 1: a new desktop section.
    const Status status = send(*prompts, { args.value(0), args.value(1), args.value(2), 1 });
    // The status would be 2 either way; this branch only adds the explanation on standard error.
    if (status == Refused)
        return usage("the address and title are too long for the desktop");
    return status;
}
