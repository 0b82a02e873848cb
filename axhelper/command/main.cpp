// vraxint URL [Name] [ParentURL]: hands an address to the running desktop as
// a new section, through the add-URL helper library as the browser's pages
// use it. Exit status: 0 sent, 1 the desktop does not run (the user is told),
// 2 bad arguments or a text too long for the desktop, 3 the library is
// missing or broken.
#include "axhelper/AXInterface.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace pf;

namespace {

// Without a display the messages go to standard error.
class ConsolePrompts final : public IUserPrompts
{
public:
    int messageBox(const UserPrompt &prompt) override
    {
        QTextStream(stderr) << prompt.caption << ": " << prompt.text << Qt::endl;
        return ui::IDOK;
    }
    int askDontShow(const UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    ReplaceAnswer askReplace(const UserPrompt &prompt) override
    {
        messageBox(prompt);
        return ReplaceAnswer::Cancel;
    }
};

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

int usage(const char *why)
{
    std::fprintf(stderr, "vraxint: %s\nusage: vraxint URL [Name] [ParentURL]\n", why);
    return 2;
}

using GetClassObjectFn = HResult (*)(const Guid *, const Guid *, void **);
using SetPromptsFn = void (*)(IUserPrompts *);

HResult put(IDispatch &object, const QString &member, const QVariant &value)
{
    DispId id = DISPID_UNKNOWN;
    if (const HResult r = object.GetIDsOfNames({ member }, &id); failed(r))
        return r;
    return object.Invoke(id, DISPATCH_PROPERTYPUT, { value }, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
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
    if (args.isEmpty() || args.size() > 3)
        return usage("one to three arguments expected");
    if (args.first().startsWith(QLatin1Char('-')))
        return usage(args.first() == QLatin1String("--help") ? "hands an address to the running desktop"
                                                             : "unknown option");
    if (args.first().isEmpty())
        return usage("the URL is empty");

    Module library;
    if (!library.load(u"VrAxInt.dll")) {
        std::fprintf(stderr, "vraxint: %s\n", qPrintable(library.errorString()));
        return 3;
    }
    auto getClassObject = library.function<GetClassObjectFn>("DllGetClassObject");
    auto setPrompts = library.function<SetPromptsFn>("SetUserPrompts");
    if (!getClassObject || !setPrompts) {
        std::fprintf(stderr, "vraxint: %s\n", qPrintable(library.errorString()));
        return 3;
    }
    setPrompts(prompts.get());

    int status = 3;
    {
        ComPtr<IClassFactory> factory;
        ComPtr<IDispatch> object;
        if (succeeded(getClassObject(
                &CLSID_AXInterface, &IID_IClassFactory, reinterpret_cast<void **>(factory.put())))
            && succeeded(
                factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void **>(object.put())))) {
            put(*object, QStringLiteral("URL"), args.value(0));
            put(*object, QStringLiteral("Name"), args.value(1));
            put(*object, QStringLiteral("ParentURL"), args.value(2));
            DispId exec = DISPID_UNKNOWN;
            object->GetIDsOfNames({ QStringLiteral("ExecCommand") }, &exec);
            // Request 1: a new desktop section.
            const HResult r = object->Invoke(exec, DISPATCH_METHOD, { 1u }, nullptr);
            if (r == S_OK)
                status = 0;
            else if (r == S_FALSE)
                status = 1;
            else if (r == E_FAIL)
                status = usage("the address and title are too long for the desktop");
        } else {
            std::fprintf(stderr, "vraxint: the add-URL class cannot be created\n");
        }
    }
    setPrompts(nullptr);
    return status;
}
