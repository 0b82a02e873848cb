// VrView (libVrView.so): the previewer library loaded by name ("VrView.dll").
// Loading it registers the previewer class {CFF9F301-A071-11D4-B37F-0080C6FF3928}
// with pf::com and installs the viewers' windows; the exports keep the names
// the hosts look up. No exception leaves an export.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/registry/Registry.h"
#include "platform/shell/SystemVersion.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/menu/Menu.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/PreviewerModule.h"
#include "view/previewer/ui/PreviewerWindows.h"
#include "view/recorder/ui/RecorderDialogs.h"

#include <QLoggingCategory>

#include <exception>
#include <new>

Q_LOGGING_CATEGORY(lcVrView, "vr.view")

using pf::HResult;

namespace {

// Passes the address of this very function, which lies inside this library, so the path found is
// the library's own and not the host program's.
QString modulePath()
{
    return pf::Module::pathOfAddress(reinterpret_cast<const void *>(&modulePath));
}

// Creates a previewer and hands the caller its only reference to `iid`; the
// previewer joins the module's list once it answered.
HResult createPreviewer(const pf::Guid &iid, void **out)
{
    *out = nullptr;
    CPreviewer *previewer = nullptr;
    try {
        // Whatever std::exception the constructor throws is answered as E_OUTOFMEMORY; only the
        // log tells the causes apart.
        previewer = new CPreviewer();
    } catch (const std::exception &e) {
        qCWarning(lcVrView) << "creating a previewer failed:" << e.what();
        return pf::E_OUTOFMEMORY;
    }
    // Keeps the previewer alive across QueryInterface. When the interface is refused, letting go
    // of this reference is what disposes of the object, and it never enters the module's list.
    const pf::ComPtr<CPreviewer> held(previewer);
    const HResult r = held->QueryInterface(iid, out);
    if (pf::succeeded(r))
        previewer_module::addPreviewer(previewer);
    return r;
}

// Makes previewers for callers that go through the class registry or DllGetClassObject. Each
// factory counts as a live object of the module from construction to destruction, so a host that
// still holds one keeps DllCanUnloadNow at S_FALSE.
class CPreviewerClassFactory final : public pf::IClassFactory
{
public:
    CPreviewerClassFactory() { previewer_module::incrementObjectCount(); }
    CPreviewerClassFactory(const CPreviewerClassFactory &) = delete;
    CPreviewerClassFactory &operator=(const CPreviewerClassFactory &) = delete;

    HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(
            this, iid, out, { pf::interfaceEntry<pf::IClassFactory>(pf::IID_IClassFactory, this) });
    }
    pf::u32 AddRef() override { return ++m_refs; }
    pf::u32 Release() override
    {
        // The test for zero keeps the unsigned count from wrapping around. The result is held in a
        // local because m_refs is gone once the object has deleted itself.
        const pf::u32 left = m_refs > 0 ? --m_refs : 0;
        if (left == 0)
            delete this;
        return left;
    }
    HResult CreateInstance(pf::IUnknown *outer, const pf::Guid &iid, void **out) override
    {
        // The out pointer is checked and cleared before aggregation is refused, so a caller that
        // ignores the error finds null there.
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        if (outer)
            return pf::CLASS_E_NOAGGREGATION;
        return createPreviewer(iid, out);
    }
    // Locking is not offered and leaves the object count alone: only live objects hold the
    // library.
    HResult LockServer(bool) override { return pf::E_NOTIMPL; }

private:
    // Private, so code outside the class cannot delete a factory or put one on the stack; its life
    // ends through Release.
    ~CPreviewerClassFactory() { previewer_module::decrementObjectCount(); }
    // Starts at zero, unlike objects born with a reference: the first AddRef makes the creator's
    // claim.
    pf::u32 m_refs = 0;
};

// Builds a new factory on each call. `out` must not be null here, which both callers see to, and
// it stays null when the class is unknown or memory runs out.
HResult getClassObject(const pf::Guid &clsid, const pf::Guid &iid, void **out)
{
    *out = nullptr;
    if (clsid != CLSID_VelunorViewer)
        return pf::CLASS_E_CLASSNOTAVAILABLE;
    CPreviewerClassFactory *factory = nullptr;
    try {
        factory = new CPreviewerClassFactory();
    } catch (const std::bad_alloc &) {
        return pf::E_OUTOFMEMORY;
    }
    return pf::answerNewObject(factory, iid, out);
}

// Made when the library loads: the windows and the class registration.
struct Startup
{
    // The class is registered last, so a host that finds it meets windows, menu tracker and
    // recorder provider already in place.
    Startup()
    {
        installPreviewerWindows();
        // The library's menus (page, text size) show through its own copy of
        // the menu kit; the program's tracker is another copy's.
        pf::ui::installMenuTracker();
        previewer_module::setRecorderServiceProvider(&moduleRecorderService);
        void *f = nullptr;
        if (pf::succeeded(getClassObject(CLSID_VelunorViewer, pf::IID_IClassFactory, &f)) && f) {
            // Adopting takes over the reference getClassObject handed out instead of adding a
            // second one.
            factory = pf::ComPtr<pf::IClassFactory>::adopt(static_cast<pf::IClassFactory *>(f));
            // The registration's factory keeps nothing loaded: it is not a caller's.
            previewer_module::decrementObjectCount();
            if (!pf::com::ClassRegistry::instance().registerClass(CLSID_VelunorViewer, factory.get())) {
                // Gives the count back before the factory goes, because its destructor takes one
                // off again. From an empty module the count runs 1 on creation, 0 after the
                // correction above, 1 here and 0 after the reset; without this step it would fall
                // below zero.
                previewer_module::incrementObjectCount();
                factory.reset();
            }
        }
    }
    // Takes the class out of the registry first, so no new previewer is asked for through it while
    // the rest is taken down, and removes the windows last.
    ~Startup()
    {
        if (factory) {
            pf::com::ClassRegistry::instance().unregisterClass(CLSID_VelunorViewer, factory.get());
            previewer_module::incrementObjectCount();
            factory.reset();
        }
        pf::ui::setPopupTracker({});
        // The provider is cleared before the service is released, so nobody can fetch the service
        // through it afterwards.
        previewer_module::setRecorderServiceProvider(nullptr);
        releaseModuleRecorderService();
        uninstallPreviewerWindows();
    }
    // Empty when the factory could not be made or registered; the destructor then has nothing to
    // unregister.
    pf::ComPtr<pf::IClassFactory> factory;
};
// Its constructor runs as the library loads and its destructor as it unloads, which ties the
// registration to the library's presence.
Startup g_startup;

// Shared by DllRegisterServer and DllUnregisterServer, so the tree removed is the one that was
// written.
const QString classKey()
{
    return QStringLiteral("CLSID\\") + CLSID_VelunorViewer.toRegistryString();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) IPreviewer *GetPreviewerInstance()
{
    try {
        void *p = nullptr;
        if (pf::failed(createPreviewer(IID_IPreviewer, &p)))
            return nullptr;
        // The cast from void is right only because IID_IPreviewer was asked for above. The caller
        // owns the reference and must release it.
        return static_cast<IPreviewer *>(p);
    } catch (const std::exception &e) {
        qCWarning(lcVrView) << "GetPreviewerInstance:" << e.what();
        return nullptr;
    }
}

__attribute__((visibility("default"))) HResult DllGetClassObject(
    const pf::Guid *clsid, const pf::Guid *iid, void **out)
{
    // `out` comes first and is cleared before the other arguments are looked at, so a null clsid
    // or iid still leaves null behind.
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!clsid || !iid)
        return pf::E_INVALIDARG;
    try {
        return getClassObject(*clsid, *iid, out);
    } catch (const std::exception &e) {
        qCWarning(lcVrView) << "DllGetClassObject:" << e.what();
        return pf::E_FAIL;
    }
}

__attribute__((visibility("default"))) HResult DllCanUnloadNow()
{
    // The recorder service counts as no caller's: with nothing else alive it
    // goes, so the library can be unloaded.
    if (previewer_module::liveObjects() != 0)
        return pf::S_FALSE;
    // Reached with a host's previewers and factories gone. The registration's own factory does not
    // hold it back, since Startup took it out of the count.
    releaseModuleRecorderService();
    return pf::S_OK;
}

__attribute__((visibility("default"))) HResult DllGetVersion(DLLVERSIONINFO *info)
{
    return FillDllVersionInfo(info, modulePath());
}

__attribute__((visibility("default"))) HResult DllRegisterServer()
{
    try {
        const auto C = pf::RegistryRoot::ClassesRoot;
        pf::Registry &reg = pf::Registry::program();
        const QString key = classKey();
        const QString server = key + QStringLiteral("\\InprocServer32");
        pf::RegistryKey k;
        if (reg.createKey(C, key, &k) != 0)
            return pf::com::SELFREG_E_CLASS;
        k.setString(QString(), QStringLiteral("Velunor Viewer"));
        pf::RegistryKey s;
        if (reg.createKey(C, server, &s) != 0)
            return pf::com::SELFREG_E_CLASS;
        // Records where the library was loaded from at this moment; after moving the file,
        // registration has to run again.
        s.setString(QString(), modulePath());
        s.setString(QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
        return pf::S_OK;
    } catch (const std::exception &e) {
        qCWarning(lcVrView) << "DllRegisterServer:" << e.what();
        return pf::com::SELFREG_E_CLASS;
    }
}

__attribute__((visibility("default"))) HResult DllUnregisterServer()
{
    try {
        // Removes the InprocServer32 key along with its parent. The result is not consulted, so
        // only an exception leads to E_FAIL.
        pf::Registry::program().deleteTree(pf::RegistryRoot::ClassesRoot, classKey());
        return pf::S_OK;
    } catch (const std::exception &e) {
        qCWarning(lcVrView) << "DllUnregisterServer:" << e.what();
        return pf::E_FAIL;
    }
}

} // extern "C"
