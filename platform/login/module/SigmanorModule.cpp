// libSigmanor.so: the login store's class and the COM server entry points.
// No exception crosses an export.
#include "interfaces/LoginInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/login/LoginStore.h"
#include "platform/registry/Registry.h"
#include "platform/shell/SystemVersion.h"

#include <exception>

#define VR_EXPORT __attribute__((visibility("default")))

namespace {

pf::com::ClassRegistration<pf::login::CLoginStore> &registration()
{
    static pf::com::ClassRegistration<pf::login::CLoginStore> reg(CLSID_LoginStore);
    return reg;
}

// Made when the module loads, so that the class is there by CLSID.
const bool g_registered = registration().isRegistered();

QString modulePath()
{
    return pf::Module::pathOfAddress(reinterpret_cast<const void *>(&modulePath));
}

QString classKey()
{
    return QString::fromLatin1("CLSID\\") + CLSID_LoginStore.toRegistryString();
}

} // namespace

extern "C" {

VR_EXPORT pf::HResult DllGetClassObject(const pf::Guid *clsid, const pf::Guid *iid, void **out)
{
    if (!clsid || !iid || !out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (*clsid != CLSID_LoginStore)
        return pf::CLASS_E_CLASSNOTAVAILABLE;
    try {
        return registration().factory()->QueryInterface(*iid, out);
    } catch (const std::exception &) {
        return pf::E_OUTOFMEMORY;
    }
}

// The logins live in the module for the whole process.
VR_EXPORT pf::HResult DllCanUnloadNow()
{
    return pf::S_FALSE;
}

VR_EXPORT pf::HResult DllGetVersion(DLLVERSIONINFO *info)
{
    return FillDllVersionInfo(info, modulePath());
}

VR_EXPORT pf::HResult DllRegisterServer()
{
    try {
        // Texts the registry keeps are copied off the library's own memory:
        // regsvr32 unloads the library again, the registry stays.
        pf::RegistryKey key;
        if (pf::Registry::program().createKey(
                pf::RegistryRoot::ClassesRoot, classKey() + QString::fromLatin1("\\InprocServer32"), &key)
                != 0
            || key.setString(QString(), modulePath()) != 0
            || key.setString(QString::fromLatin1("ThreadingModel"), QString::fromLatin1("Apartment")) != 0)
            return pf::com::SELFREG_E_CLASS;
        return pf::S_OK;
    } catch (const std::exception &) {
        return pf::com::SELFREG_E_CLASS;
    }
}

VR_EXPORT pf::HResult DllUnregisterServer()
{
    try {
        pf::Registry::program().deleteTree(pf::RegistryRoot::ClassesRoot, classKey());
        return pf::S_OK;
    } catch (const std::exception &) {
        return pf::E_FAIL;
    }
}

} // extern "C"
