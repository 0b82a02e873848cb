// The library as a host sees it: loaded by name, its class factory behind
// the eight CLSIDs, its unload answer, and its flat exports.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveExports.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IShellPropSheetExt.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {

using GetClassObjectFn = HResult (*)(const Guid *, const Guid *, void **);
using CanUnloadFn = HResult (*)();

// Loads the library once for the whole suite and hands out its exports by name, so the tests reach
// them through plain function pointers as a host does. The unload answer counts things that
// outlive a single call, so a test that leaves an object, window or callback behind makes later
// S_OK checks fail.
class ArchiveModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        module = new Module();
        ASSERT_TRUE(module->load(u"VrArchive.dll")) << module->errorString().toStdString();
    }
    // The pointer goes back to null after the delete, so a repeated run of the suite starts with a
    // fresh load.
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
    }
    // A name carries no type, so F has to match the real signature of the export. The tests check
    // the returned pointers before the first call.
    template <class F> F fn(const char *name) { return module->function<F>(name); }
    // Static because GoogleTest builds a new fixture object for each test, while the loaded
    // library has to last from the first test to the last.
    static Module *module;
};
Module *ArchiveModuleTest::module = nullptr;

TEST_F(ArchiveModuleTest, ClassFactoryAnswersTheEightClassesAndCountsItsObjects)
{
    auto get = fn<GetClassObjectFn>("DllGetClassObject");
    auto canUnload = fn<CanUnloadFn>("DllCanUnloadNow");
    ASSERT_TRUE(get && canUnload);
    // The baseline: with nothing created yet the library may go, so the S_FALSE answers below can
    // be put down to the factory and the folder.
    EXPECT_EQ(canUnload(), S_OK);
    // A pass starts and ends with the S_OK answer, so an object leaked by one class is noticed in
    // its own pass.
    for (const Guid &clsid : { CLSID_ZipFolder, CLSID_ArjFolder, CLSID_TarFolder, CLSID_RarFolder,
             CLSID_LhaFolder, CLSID_JarFolder, CLSID_EarFolder, CLSID_WarFolder }) {
        void *p = nullptr;
        ASSERT_EQ(get(&clsid, &IID_IClassFactory, &p), S_OK);
        auto *factory = static_cast<IClassFactory *>(p);
        EXPECT_EQ(canUnload(), S_FALSE) << "a factory keeps the library";
        void *shellFolder = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IShellFolder, &shellFolder), S_OK);
        // Only the folder's two interfaces and the handler's two make an object.
        for (const Guid *iid :
            { &IID_IContextMenu, &IID_IShellPropSheetExt, &IID_IUnknown, &IID_IArchiveFolder }) {
            // A non-null marker: the check after the call proves that a refused request writes
            // null instead of leaving the pointer alone.
            void *none = reinterpret_cast<void *>(1);
            EXPECT_EQ(factory->CreateInstance(nullptr, *iid, &none), E_NOINTERFACE);
            EXPECT_EQ(none, nullptr);
        }
        // The factory goes first while the folder still lives, so the next S_FALSE can come only
        // from the folder.
        factory->Release();
        EXPECT_EQ(canUnload(), S_FALSE) << "a folder keeps the library";
        static_cast<IShellFolder *>(shellFolder)->Release();
        EXPECT_EQ(canUnload(), S_OK);
        // Also registered with pf::com when the library loads.
        EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(clsid));
    }
    void *p = reinterpret_cast<void *>(1);
    EXPECT_EQ(get(&CLSID_ZipFolder, &IID_IShellFolder, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(canUnload(), S_OK) << "the refused factory is gone";
    // An unknown class gets another error than a known class asked for an interface its factory
    // lacks.
    const Guid other { 0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    EXPECT_EQ(get(&other, &IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(ArchiveModuleTest, RegisteredWindowAndCallbackKeepTheLibrary)
{
    auto canUnload = fn<CanUnloadFn>("DllCanUnloadNow");
    auto reg = fn<RegisterSHBrowserFn>("RegisterSHBrowser");
    auto unreg = fn<UnregisterSHBrowserFn>("UnregisterSHBrowser");
    auto regCb = fn<RegisterNotifyCallbackFn>("RegisterNotifyCallback");
    auto unregCb = fn<UnregisterNotifyCallbackFn>("UnregisterNotifyCallback");
    auto hook = fn<GetCopyHookDataFn>("GetCopyHookData");
    ASSERT_TRUE(reg && unreg && regCb && unregCb && hook);
    QObject window;
    EXPECT_EQ(reg(&window), 1);
    // The second registration adds no count of its own: a single unregister below is enough to
    // bring S_OK back.
    EXPECT_EQ(reg(&window), 0) << "a live window stays registered";
    EXPECT_EQ(canUnload(), S_FALSE);
    // The answer is 0 although the window is removed, so the unload check after it is the real
    // proof.
    EXPECT_EQ(unreg(&window), 0);
    EXPECT_EQ(canUnload(), S_OK);
    auto cb = +[](u32, const u8 *, const u8 *, void *) {};
    auto other = +[](u32, const u8 *, const u8 *, void *) {};
    EXPECT_EQ(regCb(cb, nullptr), 1);
    EXPECT_EQ(canUnload(), S_FALSE);
    // The answer is 1 for a match and for a mismatch alike; the unload answer tells whether the
    // callback is still there.
    EXPECT_EQ(unregCb(other), 1) << "another callback: TRUE, the registered one stays";
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(unregCb(nullptr), 0);
    EXPECT_EQ(unregCb(cb), 1);
    EXPECT_EQ(canUnload(), S_OK);
    ArchiveCopyHookRecord rec;
    // Fills the record with a pattern so that a write shows: four bytes of 0x5A read back as
    // 0x5A5A5A5A in the 32-bit operation field.
    std::memset(&rec, 0x5A, sizeof rec);
    EXPECT_EQ(hook(&rec), 0);
    EXPECT_EQ(rec.operation, 0x5A5A5A5Au) << "untouched outside the 0x800 handler";
}

TEST_F(ArchiveModuleTest, ItemNamesAndListsOfPaths)
{
    auto fq = fn<GetFQPIDLFromArchivePathFn>("GetFQPIDLFromArchivePath");
    auto name = fn<GetArchiveItemNameFn>("GetArchiveItemName");
    ASSERT_TRUE(fq && name);
    struct Case
    {
        const char *path;
        std::vector<std::pair<const char *, bool>> items; // name, folder
    };
    // A trailing slash makes the last name a folder, a leading slash is dropped, and the empty
    // path still gives one item, with an empty name.
    const Case cases[] = {
        { "docs/readme.txt", { { "docs", true }, { "readme.txt", false } } },
        { "docs/", { { "docs", true } } },
        { "/docs", { { "docs", false } } },
        { "", { { "", false } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        u8 *list = fq(c.path);
        ASSERT_TRUE(list);
        const IdList l = IdList::adopt(list);
        ASSERT_EQ(l.count(), int(c.items.size()));
        for (int i = 0; i < l.count(); ++i) {
            // The checks below fix the item layout: the name starts at byte 44, and bit 0x10 of
            // byte 20 marks a folder.
            const u8 *it = listItem(l.data(), i);
            EXPECT_STREQ(reinterpret_cast<const char *>(it + 44), c.items[size_t(i)].first);
            EXPECT_EQ((it[20] & 0x10) != 0, c.items[size_t(i)].second);
        }
    }
    EXPECT_EQ(fq("a\\b"), nullptr);
    EXPECT_EQ(fq("a:b"), nullptr);
    EXPECT_EQ(fq(QByteArray(260, 'x').constData()), nullptr);

    const IdList three = IdList::adopt(fq("docs/sub/file.txt"));
    char buffer[64];
    EXPECT_EQ(name(three.data(), 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "file.txt");
    // With 0x8000 the names are joined into the whole path, and a slash follows even the last one,
    // though it is a file.
    EXPECT_EQ(name(three.data(), 0x8000, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "docs/sub/file.txt/");
    // 18 characters and the terminator make 19 bytes. 19 is accepted; with 18 the last name no
    // longer fits and the call answers 0.
    const u32 exact = u32(std::strlen("docs/sub/file.txt/")) + 1;
    EXPECT_EQ(name(three.data(), 0x8000, buffer, exact), 1);
    EXPECT_EQ(name(three.data(), 0x8000, buffer, exact - 1), 0);
    EXPECT_STREQ(buffer, "docs/sub/") << "the leading names stay";
    EXPECT_EQ(name(three.data(), 0, buffer, 9), 1) << "8 characters in 9 bytes";
    EXPECT_EQ(name(three.data(), 0, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(name(nullptr, 0, buffer, 8), 0);
    EXPECT_EQ(name(IdList::empty().data(), 0, buffer, 8), 0);
}

TEST_F(ArchiveModuleTest, AFolderOverARealArchiveThroughTheRegistry)
{
    vrtest::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("s/docs")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("s/docs/a.txt")), "a\n");
    ASSERT_EQ(
        vrtest::runTool(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("cd '%1/s' && zip -qr ../x.zip docs").arg(tmp.path()) }),
        0);
    ComPtr<IShellFolder> folder;
    ASSERT_EQ(com::ClassRegistry::instance().createInstance(CLSID_ZipFolder, IID_IShellFolder, folder), S_OK);
    ComPtr<IPersistFolder> persist;
    ASSERT_EQ(folder.queryInterface(IID_IPersistFolder, persist), S_OK);
    const IdList list = listFromPath(QFile::encodeName(tmp.file(QStringLiteral("x.zip"))));
    // The folder learns which archive it shows here, so this has to come before EnumObjects.
    ASSERT_EQ(persist->Initialize(list.data()), S_OK);
    ComPtr<IEnumIDList> e;
    ASSERT_EQ(folder->EnumObjects(nullptr, 0xE0, e.put()), S_OK);
    IdList item;
    ASSERT_EQ(e->Next(&item), S_OK);
    // The archive was packed from inside s, so docs is its single top-level name; a.txt lies one
    // level down.
    EXPECT_STREQ(reinterpret_cast<const char *>(item.data() + 44), "docs");
    ComPtr<IArchiveFolder> af;
    ASSERT_EQ(folder.queryInterface(IID_IArchiveFolder, af), S_OK);
    EXPECT_EQ(af->GetArchiveType(), 1);
    EXPECT_EQ(af->IsArchiveReadOnly(), 0);
    Guid clsid;
    persist->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_ZipFolder);
}

} // namespace
