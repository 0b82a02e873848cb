// libVrAxInt.so: the add-URL class and the COM server entry points. No
// exception crosses an export.
#include "axhelper/AxRegistration.h"
#include "axhelper/browser/AxLogging.h"
#include "axhelper/browser/BrowserEntries.h"
#include "axhelper/browser/BrowserHosts.h"
#include "axhelper/module/AxModule.h"
#include "desktop/requests/DesktopRequests.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/strings/StringTable.h"

#include <QFileInfo>

#include <exception>

using namespace pf;

#define VR_EXPORT __attribute__((visibility("default")))

namespace AxModule {

namespace {

IUserPrompts *g_hostPrompts = nullptr;

com::ClassRegistration<CAXInterfaceObject> &registration()
{
    static com::ClassRegistration<CAXInterfaceObject> reg(CLSID_AXInterface);
    return reg;
}

// Made when the module loads, so that the class is there by CLSID.
const bool g_registered = registration().isRegistered();

} // namespace

IUserPrompts &prompts()
{
    if (g_hostPrompts)
        return *g_hostPrompts;
    static ui::MessageBoxPrompts own;
    return own;
}

void setPrompts(IUserPrompts *prompts)
{
    g_hostPrompts = prompts;
}

CAXInterfaceObject::CAXInterfaceObject()
    : CAXInterface(AxModule::prompts(), [] { return ipc::makeDesktopInstanceManager(); })
{
}

HResult getClassObject(const Guid &clsid, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (clsid != CLSID_AXInterface)
        return CLASS_E_CLASSNOTAVAILABLE;
    return registration().factory()->QueryInterface(iid, out);
}

bool canUnloadNow()
{
    return CAXInterface::liveObjects() == 0 && registration().factory()->lockCount() == 0;
}

} // namespace AxModule

extern "C" {

VR_EXPORT HResult DllGetClassObject(const Guid *clsid, const Guid *iid, void **out)
{
    if (!clsid || !iid || !out)
        return E_INVALIDARG;
    try {
        return AxModule::getClassObject(*clsid, *iid, out);
    } catch (const std::exception &) {
        return E_OUTOFMEMORY;
    }
}

VR_EXPORT HResult DllCanUnloadNow()
{
    return AxModule::canUnloadNow() ? S_OK : S_FALSE;
}

VR_EXPORT HResult DllRegisterServer()
{
    try {
        const QString path = Module::pathOfAddress(reinterpret_cast<const void *>(&DllRegisterServer));
        const HResult r
            = AxRegistration::registerServer(Registry::program(), path, AxRegistration::systemScope());
        // The browsers reach the helper through vraxint beside the module.
        if (succeeded(r))
            browser_hosts::install(
                browser_hosts::userPlaces(), QFileInfo(path).absolutePath() + QStringLiteral("/vraxint"));
        return r;
    } catch (const std::exception &e) {
        qCWarning(lcAxHelper) << "registration failed:" << e.what();
        return E_FAIL;
    }
}

VR_EXPORT HResult DllUnregisterServer()
{
    try {
        browser_hosts::remove(browser_hosts::userPlaces());
        return AxRegistration::unregisterServer(Registry::program(), AxRegistration::systemScope());
    } catch (const std::exception &e) {
        qCWarning(lcAxHelper) << "unregistration failed:" << e.what();
        return E_FAIL;
    }
}

// The browser extension's menu table (UTF-8 JSON, the module's texts); valid
// while the module is loaded.
VR_EXPORT const char *BrowserEntriesTable()
{
    try {
        static const QByteArray table
            = browser_entries::extensionTable([](int id) { return loadString(id); });
        return table.constData();
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The host's way to tell the user things (null: the module's own boxes).
VR_EXPORT void SetUserPrompts(IUserPrompts *prompts)
{
    AxModule::setPrompts(prompts);
}

} // extern "C"
