// libVrView.so loaded by name, as the desktop loads it: its exports, its
// class registration and its count of live objects.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/registry/Registry.h"
#include "platform/shell/SystemVersion.h"

#include <gtest/gtest.h>

namespace {

using GetClassObject = pf::HResult (*)(const pf::Guid *, const pf::Guid *, void **);
using NoArguments = pf::HResult (*)();
using GetVersion = pf::HResult (*)(DLLVERSIONINFO *);

class VrViewModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the bodies can look
        // up exports without first asking whether the library loaded.
        ASSERT_TRUE(m_module.load(u"VrView.dll")) << m_module.errorString().toStdString();
    }
    // The framework builds a new fixture object for each test, so one test's loaded module is not
    // handed to the next.
    pf::Module m_module;
};

QString registryValue(const QString &key, const QString &name)
{
    pf::RegistryKey k;
    // The two bracketed answers keep a missing key apart from a missing value, and both apart from
    // a value that is present but empty. The unregister check below relies on this difference.
    if (pf::Registry::program().openKey(pf::RegistryRoot::ClassesRoot, key, pf::RegistryAccess::Read, &k)
        != 0)
        return QStringLiteral("<no key>");
    QString text;
    return k.readString(name, &text) == 0 ? text : QStringLiteral("<no value>");
}

} // namespace

TEST_F(VrViewModule, EachInstanceIsAPreviewerOfItsOwn)
{
    auto get = m_module.function<GetPreviewerInstanceFunction>("GetPreviewerInstance");
    auto canUnload = m_module.function<NoArguments>("DllCanUnloadNow");
    ASSERT_TRUE(get && canUnload);
    // No object exists yet, so the count must start at zero. Without this check, a reference left
    // over from elsewhere could be mistaken for one made below.
    EXPECT_EQ(canUnload(), pf::S_OK);
    IPreviewer *a = get();
    IPreviewer *b = get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Options reach the other listed previewer.
    a->AddViewer(viewer_type::ImageText, 0);
    // The options interface comes with a reference of its own, which must be released as well.
    // Otherwise the last DllCanUnloadNow would still answer S_FALSE after a and b are gone.
    void *p = nullptr;
    ASSERT_EQ(a->QueryInterface(IID_IPreviewerOptions, &p), pf::S_OK);
    static_cast<IPreviewerOptions *>(p)->ApplyOptionsToAll();
    static_cast<IPreviewerOptions *>(p)->Release();
    // No viewer was added to b directly, so its single viewer can only have come from applying a's
    // options.
    EXPECT_EQ(b->GetViewerCount(), 1);
    EXPECT_EQ(canUnload(), pf::S_FALSE);
    a->Release();
    EXPECT_EQ(canUnload(), pf::S_FALSE);
    b->Release();
    EXPECT_EQ(canUnload(), pf::S_OK);
}

TEST_F(VrViewModule, TheClassFactoryServesOnlyThePreviewerClass)
{
    auto getClassObject = m_module.function<GetClassObject>("DllGetClassObject");
    auto canUnload = m_module.function<NoArguments>("DllCanUnloadNow");
    ASSERT_TRUE(getClassObject);
    // The output starts as a non-null junk value, so finding nullptr after the refusal proves that
    // the failing call itself cleared it.
    void *out = reinterpret_cast<void *>(1);
    const pf::Guid other = previewerIid(0x545B3880);
    EXPECT_EQ(getClassObject(&other, &pf::IID_IClassFactory, &out), pf::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(getClassObject(&CLSID_VelunorViewer, &pf::IID_IClassFactory, &out), pf::S_OK);
    auto *factory = static_cast<pf::IClassFactory *>(out);
    EXPECT_EQ(canUnload(), pf::S_FALSE); // the factory counts
    void *object = nullptr;
    // The null first argument means no outer object, so this is a plain, unaggregated creation.
    // The object is released at once, leaving the factory as the one reference still to give back.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPreviewerWindow, &object), pf::S_OK);
    static_cast<pf::IUnknown *>(object)->Release();
    EXPECT_EQ(factory->LockServer(true), pf::E_NOTIMPL);
    factory->Release();
    EXPECT_EQ(canUnload(), pf::S_OK);
    // The class registered while the library is loaded.
    pf::ComPtr<IPreviewer> previewer;
    EXPECT_EQ(
        pf::com::ClassRegistry::instance().createInstance(CLSID_VelunorViewer, IID_IPreviewer, previewer),
        pf::S_OK);
    EXPECT_TRUE(previewer);
}

TEST_F(VrViewModule, VersionAndRegistration)
{
    auto getVersion = m_module.function<GetVersion>("DllGetVersion");
    auto reg = m_module.function<NoArguments>("DllRegisterServer");
    auto unreg = m_module.function<NoArguments>("DllUnregisterServer");
    ASSERT_TRUE(getVersion && reg && unreg);
    EXPECT_EQ(getVersion(nullptr), pf::E_INVALIDARG);
    DLLVERSIONINFO info;
    info.cbSize = 99;
    info.dwBuildNumber = 77;
    // The library's own file carries the product's version resource.
    EXPECT_EQ(getVersion(&info), pf::S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwPlatformID, 1u);
    // These numbers are the reference for three readers: the export, a packed value with major in
    // the upper 16 bits, and three separate outputs. In the packed form, major 2 and minor 5 would
    // give 0x20005.
    const pf::LibraryVersion product = pf::profile::productVersion();
    EXPECT_EQ(info.dwMajorVersion, product.major);
    EXPECT_EQ(info.dwMinorVersion, product.minor);
    EXPECT_EQ(info.dwBuildNumber, product.build);
    // The readers the program chooses its paths by get the same numbers.
    EXPECT_EQ(GetDllVersionPacked(QStringLiteral("VrView.dll")), (product.major << 16) | product.minor);
    pf::u32 major = 0, minor = 9, build = 0;
    EXPECT_TRUE(GetDllVersion(QStringLiteral("VrView.dll"), &major, &minor, &build));
    EXPECT_EQ(major, product.major);
    EXPECT_EQ(minor, product.minor);
    EXPECT_EQ(build, product.build);
    const QString key = QStringLiteral("CLSID\\") + CLSID_VelunorViewer.toRegistryString();
    ASSERT_EQ(reg(), pf::S_OK);
    EXPECT_EQ(registryValue(key, QString()), QStringLiteral("Velunor Viewer"));
    // The registered path must equal the path of the module this test loaded, not just its file
    // name.
    EXPECT_EQ(registryValue(key + QStringLiteral("\\InprocServer32"), QString()), m_module.path());
    EXPECT_EQ(registryValue(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")),
        QStringLiteral("Apartment"));
    EXPECT_EQ(unreg(), pf::S_OK);
    EXPECT_EQ(registryValue(key, QString()), QStringLiteral("<no key>"));
    EXPECT_EQ(unreg(), pf::S_OK); // nothing there: still S_OK
}

TEST_F(VrViewModule, EveryPreviewerAnswersTheOneRecorderService)
{
    auto get = m_module.function<GetPreviewerInstanceFunction>("GetPreviewerInstance");
    auto canUnload = m_module.function<NoArguments>("DllCanUnloadNow");
    ASSERT_TRUE(get && canUnload);
    IPreviewer *a = get();
    IPreviewer *b = get();
    void *first = nullptr, *second = nullptr;
    ASSERT_EQ(a->QueryInterface(IID_IRecorderService, &first), pf::S_OK);
    ASSERT_EQ(b->QueryInterface(IID_IRecorderService, &second), pf::S_OK);
    // Equal pointers from two separate previewers show that both hand out the same object.
    EXPECT_EQ(first, second);
    // Each QueryInterface added a reference although the pointers are equal, so two releases are
    // needed.
    static_cast<pf::IUnknown *>(first)->Release();
    static_cast<pf::IUnknown *>(second)->Release();
    a->Release();
    b->Release();
    // The service alone keeps nothing loaded.
    EXPECT_EQ(canUnload(), pf::S_OK);
}
