// libVrLink.so as the desktop sees it: loaded by name from the program
// folder, its factory pre-registered for {D6BD9E90-...}, every instance the
// root, its unload answer and its registration rows; and registered, the
// namespace's desktop item that binds by its registration.

#include "tests/support/GTestQt.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/registry/Registry.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SystemVersion.h"

#include <QFile>
#include <QTemporaryDir>

using namespace pf;

namespace {

using GetClassObjectFn = HResult (*)(const Guid *, const Guid *, void **);
using CanUnloadFn = HResult (*)();

// Fixture for the tests that call into the loaded library. One Module is shared by the whole
// suite: it is loaded before the first test and deleted after the last, so the library and its
// root stay in memory from test to test. A test that keeps a reference to a library object would
// therefore change the answer DllCanUnloadNow gives to the tests after it.
class LinkModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The pointer is stored before load() is tried, so TearDownTestSuite still deletes the
        // Module when the assertion below returns early.
        module = new Module();
        ASSERT_TRUE(module->load(u"VrLink.dll")) << module->errorString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
    }
    static Module *module;
};
Module *LinkModuleTest::module = nullptr;

} // namespace

TEST_F(LinkModuleTest, Load_FindsTheLibraryInTheProgramFolderWithItsExports)
{
    // The load asked for "VrLink.dll", so this ending also shows that the Windows name was turned
    // into the file name used here.
    EXPECT_TRUE(module->path().endsWith(QStringLiteral("/libVrLink.so")));
    for (const char *name : { "DllCanUnloadNow", "DllGetClassObject", "DllGetVersion", "DllRegisterServer",
             "DllUnregisterServer", "AddFolder", "ImportFavoritesWizard", "ValidateDataFile",
             "CreateDataFile", "ConvertToStreamVersion" })
        EXPECT_NE(module->symbol(name), nullptr) << name;
}

TEST_F(LinkModuleTest, DllGetClassObject_RefusesOtherClasses)
{
    auto get = module->function<GetClassObjectFn>("DllGetClassObject");
    // Starts as a pointer that is not null, so the check for nullptr below proves that the export
    // cleared it on refusal and did not merely leave it alone.
    void *out = reinterpret_cast<void *>(1);
    // 0x80040111 is CLASS_E_CLASSNOTAVAILABLE, the COM answer of a server asked for a class it
    // does not make.
    EXPECT_EQ(get(&shell::CLSID_MyComputer, &IID_IClassFactory, &out), hr(0x80040111));
    EXPECT_EQ(out, nullptr);
}

TEST_F(LinkModuleTest, CreateInstance_TwiceGivesTheSameRootAndTheSystemCheckPasses)
{
    ASSERT_TRUE(com::ClassRegistry::instance().isRegistered(shell::CLSID_LinksRoot));
    void *a = nullptr;
    void *b = nullptr;
    // Both calls ask for the same interface, so equal pointers mean one object. Each call also
    // hands out a reference of its own, which is why a and b are both released at the end although
    // they are equal.
    ASSERT_EQ(com::ClassRegistry::instance().createInstance(
                  shell::CLSID_LinksRoot, nullptr, shell::IID_IShellFolder, &a),
        S_OK);
    ASSERT_EQ(com::ClassRegistry::instance().createInstance(
                  shell::CLSID_LinksRoot, nullptr, shell::IID_IShellFolder, &b),
        S_OK);
    EXPECT_EQ(a, b);
    // The system check's question: the class is created and answers IUnknown.
    void *unknown = nullptr;
    EXPECT_EQ(com::ClassRegistry::instance().createInstance(
                  shell::CLSID_LinksRoot, nullptr, IID_IUnknown, &unknown),
        S_OK);
    static_cast<IUnknown *>(unknown)->Release();
    Guid clsid;
    void *persist = nullptr;
    ASSERT_EQ(
        static_cast<shell::IShellFolder *>(a)->QueryInterface(shell::IID_IPersistFolder, &persist), S_OK);
    EXPECT_EQ(static_cast<shell::IPersistFolder *>(persist)->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, shell::CLSID_LinksRoot);
    static_cast<shell::IPersistFolder *>(persist)->Release();
    // The unload answer is asked twice: first while the factory is held, then after the factory, a
    // and b have been released in turn. A reference added to this test must be given back before
    // the second question, or S_FALSE comes back.
    auto canUnload = module->function<CanUnloadFn>("DllCanUnloadNow");
    auto get = module->function<GetClassObjectFn>("DllGetClassObject");
    void *f = nullptr;
    ASSERT_EQ(get(&shell::CLSID_LinksRoot, &IID_IClassFactory, &f), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE); // a caller's factory lives
    static_cast<IClassFactory *>(f)->Release();
    static_cast<shell::IShellFolder *>(a)->Release();
    static_cast<shell::IShellFolder *>(b)->Release();
    EXPECT_EQ(canUnload(), S_OK); // only the root
}

TEST_F(LinkModuleTest, DllGetVersion_FillsTheRecord)
{
    auto version = module->function<DllGetVersionFunction>("DllGetVersion");
    EXPECT_EQ(version(nullptr), E_INVALIDARG);
    DLLVERSIONINFO info;
    version(&info);
    // The record is five 32-bit fields, 5 * 4 = 20 bytes.
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwPlatformID, 1u);
}

TEST_F(LinkModuleTest, DllRegisterServer_WritesTheClassAndFileTypeRows)
{
    // Unlike RegisteredServer below, this fixture puts no registry of its own in place, so the
    // rows go into whatever Registry::program() is at the time. The Unregister at the end is
    // checked like the rest, and it also clears the rows for the tests that follow.
    ASSERT_EQ(com::registerServer(u"VrLink.dll", com::RegisterMode::Register), S_OK);
    const QString clsid = shell::CLSID_LinksRoot.toRegistryString();
    RegistryKey key;
    // The registry calls answer 0 for success, in the manner of the Win32 ones.
    ASSERT_EQ(Registry::program().openKey(RegistryRoot::ClassesRoot,
                  QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"),
                  RegistryAccess::Read, &key),
        0u);
    QString path;
    // A value without a name is the key's default value, where COM keeps the path of an in-process
    // server.
    EXPECT_EQ(key.readString(QString(), &path), 0u);
    EXPECT_TRUE(path.endsWith(QStringLiteral("libVrLink.so")));
    RegistryKey type;
    ASSERT_EQ(Registry::program().openKey(
                  RegistryRoot::ClassesRoot, QStringLiteral(".vrt"), RegistryAccess::Read, &type),
        0u);
    QString progId;
    type.readString(QString(), &progId);
    EXPECT_EQ(progId, QStringLiteral("Velunor.Link1"));
    ASSERT_EQ(com::registerServer(u"VrLink.dll", com::RegisterMode::Unregister), S_OK);
    RegistryKey gone;
    // Opening has to fail now, which shows that Unregister removed the key itself and not just its
    // value.
    EXPECT_NE(Registry::program().openKey(
                  RegistryRoot::ClassesRoot, QStringLiteral(".vrt"), RegistryAccess::Read, &gone),
        0u);
}

namespace {

// The namespace as the program hands it its registry.
class RegisteredServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's registry is swapped for one stored under m_dir, so rows written by a test
        // stay out of the real one. The swap has to come first, because Registry::program() on the
        // next statement must already give the new registry.
        m_previous
            = Registry::replaceProgram(std::make_unique<Registry>(m_dir.filePath(QStringLiteral("reg"))));
        shell::setRegistry(&Registry::program());
    }
    void TearDown() override
    {
        // The shell lets go of its pointer first. The following statement puts the former registry
        // back and drops the test's one, which the shell would otherwise still point to.
        shell::setRegistry(nullptr);
        Registry::replaceProgram(std::move(m_previous));
    }
    // Walks the desktop's folder items and counts those whose root class is the links root. It
    // gives -1 when the enumeration cannot be had, so a failure is not taken for the 0 expected
    // before registration and after it is withdrawn.
    int linksItemsOnTheDesktop()
    {
        auto desktop = ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder());
        shell::IEnumIDList *raw = nullptr;
        if (failed(desktop->EnumObjects(nullptr, shell::shcontf::FOLDERS, &raw)) || !raw)
            return -1;
        auto e = ComPtr<shell::IEnumIDList>::adopt(raw);
        int n = 0;
        // An item that is not a root item gives no class and is passed over by the test on c.
        for (shell::IdList it; e->Next(&it) == S_OK;)
            if (const auto c = shell::rootItemClass(it.data()); c && *c == shell::CLSID_LinksRoot)
                ++n;
        return n;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Registry> m_previous;
};

} // namespace

// Registered under My Computer's NameSpace key, the root is one desktop
// item, and binding it loads the library its class names.
TEST_F(RegisteredServer, TheRootIsListedOnceAndBindsThroughItsRegistration)
{
    // The count goes 0, 1, 0 over the test: the item appears with the registration and leaves with
    // it, while the library itself may stay loaded.
    EXPECT_EQ(linksItemsOnTheDesktop(), 0);
    ASSERT_EQ(com::registerServer(u"VrLink.dll", com::RegisterMode::Register), S_OK);
    EXPECT_EQ(linksItemsOnTheDesktop(), 1);
    auto desktop = ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder());
    const shell::IdList item = shell::makeRootItem(shell::CLSID_LinksRoot);
    ComPtr<shell::IShellFolder> root;
    ASSERT_EQ(
        desktop->BindToObject(item.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(root.put())),
        S_OK);
    void *links = nullptr;
    EXPECT_EQ(root->QueryInterface(
                  Guid(0xB27E28A1, 0x79DE, 0x11D4, 0xA6, 0x65, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28), &links),
        S_OK);
    if (links)
        static_cast<IUnknown *>(links)->Release();
    root.reset();
    ASSERT_EQ(com::registerServer(u"VrLink.dll", com::RegisterMode::Unregister), S_OK);
    EXPECT_EQ(linksItemsOnTheDesktop(), 0);
}

// A class whose registration names a library outside the program folder
// is not loaded from there.
TEST_F(RegisteredServer, ALibraryOutsideTheProgramFolderIsNotLoaded)
{
    // A made-up class that no other test uses, so the rows written below are its whole
    // registration.
    const Guid foreign(0x0BADF00D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    const QString clsid = foreign.toRegistryString();
    RegistryKey key;
    ASSERT_EQ(Registry::program().createKey(RegistryRoot::ClassesRoot,
                  QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), &key),
        0u);
    ASSERT_EQ(key.setString(QString(), m_dir.filePath(QStringLiteral("libVrLink.so"))), 0u);
    // The copy puts a real library at the registered path, so the refusal cannot be put down to a
    // missing file.
    ASSERT_TRUE(QFile::copy(Module::programFolder() + QStringLiteral("/libVrLink.so"),
        m_dir.filePath(QStringLiteral("libVrLink.so"))));
    // The second half of the registration: the CLSID row above names the library, this one makes
    // the class an item of the desktop.
    ASSERT_EQ(
        Registry::program().createKey(RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                + clsid,
            &key),
        0u);
    auto desktop = ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder());
    const shell::IdList item = shell::makeRootItem(foreign);
    ComPtr<shell::IShellFolder> folder;
    EXPECT_EQ(
        desktop->BindToObject(item.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        CLASS_E_CLASSNOTAVAILABLE);
    // A refused bind must also leave the caller without a folder.
    EXPECT_FALSE(folder);
}
