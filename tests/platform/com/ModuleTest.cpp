/*
 * Checks how a library is found by its DLL-style name, loaded, asked for exports, strings and
 * classes, and unloaded again. The LoadedModule tests begin with the test library already in
 * m_module; the others cover name mapping, failures and registerServer. Loading changes state of
 * the whole process: the library's classes enter ClassRegistry and its strings join the common
 * lookup, and both go away on unload. Objects and function pointers taken from the library must
 * therefore not be used after that.
 */
#include "tests/support/GTestQt.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/ui/strings/StringTable.h"
#include "tests/platform/com/TestModuleClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace pf;

TEST(Module, FileNameFor_MapsLibraryNames)
{
    struct Row
    {
        const char *name;
        const char *file;
    };
    // The extension is dropped in either case and may be absent, then "lib" and ".so" are added. A
    // name with nothing left, "..", or one holding a slash or backslash maps to an empty string.
    const Row rows[] = {
        { "VrView.dll", "libVrView.so" },
        { "VrArchive.DLL", "libVrArchive.so" },
        { "VrLink", "libVrLink.so" },
        { "", "" },
        { ".dll", "" },
        { "..", "" },
        { "../VrView.dll", "" },
        { "sub/VrView.dll", "" },
        { "C:\\Program Files\\VrView.dll", "" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Module::fileNameFor(QString::fromUtf8(r.name)), QString::fromUtf8(r.file));
    }
}

TEST(Module, ProgramFolder_IsWhereTheProgramsAndLibrariesAre)
{
    EXPECT_EQ(Module::programFolder(), QDir(QStringLiteral(VR_TEST_BIN_DIR)).absolutePath());
}

class LoadedModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on a loaded module.
        ASSERT_TRUE(m_module.load(u"VrTestModule.dll")) << m_module.errorString().toStdString();
    }
    Module m_module;
};

TEST_F(LoadedModule, LoadByDllName_FindsLibraryInProgramFolder)
{
    EXPECT_TRUE(m_module.isLoaded());
    EXPECT_EQ(m_module.path(), Module::programFolder() + QStringLiteral("/libVrTestModule.so"));
    EXPECT_TRUE(m_module.errorString().isEmpty());
    // The type given here is taken on trust by the cast, so it must match the signature the
    // library exports.
    auto answer = m_module.function<int (*)(int)>("VrTestModuleAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(20), 41);
}

TEST_F(LoadedModule, LibraryFindsItsOwnPath)
{
    auto path = m_module.function<int (*)(char *, int)>("VrTestModulePath");
    ASSERT_NE(path, nullptr);
    char buffer[4096];
    // The library reports its path through the caller's buffer; a result above 0 means that text
    // was written.
    ASSERT_GT(path(buffer, sizeof buffer), 0);
    EXPECT_EQ(QString::fromUtf8(buffer), m_module.path());
}

TEST_F(LoadedModule, EachModuleLoadsItsOwnStrings)
{
    auto text = m_module.function<int (*)(int, char *, int)>("VrTestModuleString");
    ASSERT_NE(text, nullptr);
    char buffer[256];
    // Both modules define this id, so the answer depends on which of them asks: the library here,
    // the program in the last line.
    ASSERT_GT(text(kSharedStringId, buffer, sizeof buffer), 0);
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("the library's text"));
    EXPECT_EQ(pf::loadString(kSharedStringId), QStringLiteral("the program's text"));
}

// An id a module lacks is looked up in the other modules (a helper library
// showing its caller's text); the module's own text comes first, and an
// unloaded module answers no more.
TEST_F(LoadedModule, AnIdAModuleLacksComesFromAnotherModuleWhileItIsLoaded)
{
    auto text = m_module.function<int (*)(int, char *, int)>("VrTestModuleString");
    ASSERT_NE(text, nullptr);
    char buffer[256];
    // Asked from inside the library, which lacks 902, so the text comes from the program; 901
    // below goes the other way.
    ASSERT_GT(text(902, buffer, sizeof buffer), 0);
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("only the program has it"));
    EXPECT_EQ(pf::loadString(901), QStringLiteral("only the library has it"));
    EXPECT_EQ(pf::loadString(kSharedStringId), QStringLiteral("the program's text"));
    // text points into the library's code and must not be called from here on. The 901 lookup
    // turns from a text into an empty string.
    m_module.unload();
    EXPECT_EQ(pf::loadString(901), QString());
}

TEST_F(LoadedModule, ClassesRegisteredWhileLoaded)
{
    {
        ComPtr<ITestAnswer> obj;
        ASSERT_EQ(
            com::ClassRegistry::instance().createInstance(CLSID_TestModuleClass, IID_ITestAnswer, obj), S_OK);
        EXPECT_EQ(obj->answer(), 42);
    } // released while its code is still loaded
    // The class's factory lives in the library, so its registry entry has to go with it; otherwise
    // a later createInstance would call into code that is no longer mapped.
    m_module.unload();
    EXPECT_FALSE(m_module.isLoaded());
    EXPECT_TRUE(m_module.path().isEmpty());
    EXPECT_FALSE(com::ClassRegistry::instance().isRegistered(CLSID_TestModuleClass));
    void *out = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(
        com::ClassRegistry::instance().createInstance(CLSID_TestModuleClass, nullptr, IID_ITestAnswer, &out),
        CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);

    // Loaded again, the class is back.
    ASSERT_TRUE(m_module.load(u"VrTestModule.dll"));
    EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(CLSID_TestModuleClass));
}

TEST_F(LoadedModule, MissingExport_GivesNullAndReason)
{
    EXPECT_EQ(m_module.symbol("NoSuchExport"), nullptr);
    EXPECT_EQ(m_module.errorString(), m_module.path() + QStringLiteral(" has no export NoSuchExport"));
    // A failed lookup only sets the error text; the library stays loaded and usable.
    EXPECT_TRUE(m_module.isLoaded());
}

TEST_F(LoadedModule, Move_TransfersTheLibrary)
{
    Module other = std::move(m_module);
    // Reading the moved-from object is intended: it has to report itself as empty.
    EXPECT_FALSE(m_module.isLoaded());
    EXPECT_TRUE(other.isLoaded());
    EXPECT_NE(other.symbol("VrTestModuleAnswer"), nullptr);
}

TEST(Module, MissingLibrary_FailsWithPathAndReason)
{
    Module m;
    EXPECT_FALSE(m.load(u"NoSuchLibrary.dll"));
    EXPECT_FALSE(m.isLoaded());
    // Only the part before the loader's own words is compared, since those words vary between
    // systems.
    const QString expected
        = QStringLiteral("cannot load ") + Module::programFolder() + QStringLiteral("/libNoSuchLibrary.so: ");
    EXPECT_TRUE(m.errorString().startsWith(expected)) << m.errorString().toStdString();
    EXPECT_GT(m.errorString().size(), expected.size()); // the loader's own reason follows
    // With nothing loaded, a lookup gives null and replaces the earlier load error with its own
    // message.
    EXPECT_EQ(m.symbol("VrTestModuleAnswer"), nullptr);
    EXPECT_EQ(m.errorString(), QStringLiteral("no library loaded for export VrTestModuleAnswer"));
}

TEST(Module, PathInName_IsRefused)
{
    Module m;
    EXPECT_FALSE(m.load(u"../bin/VrTestModule.dll"));
    // The message differs from "cannot load", which shows that the name was turned down as a name.
    EXPECT_EQ(m.errorString(), QStringLiteral("not a library name: \"../bin/VrTestModule.dll\""));
    EXPECT_FALSE(m.isLoaded());
}

TEST(Module, PathOfAddress_ProgramAndNothing)
{
    // Static, so that its address lies within the program's image; a local on the stack would
    // belong to no module.
    static int local = 0;
    EXPECT_EQ(Module::pathOfAddress(&local), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(Module::pathOfAddress(nullptr).isEmpty());
}

TEST(RegisterServer, CallsTheExportInProcessAndPassesItsResult)
{
    vrtest::TempDir dir;
    const QString log = dir.file(QStringLiteral("calls"));
    // Set before the calls because the library runs in this process and finds the log file through
    // the environment.
    qputenv("VR_TEST_REGISTER_LOG", log.toLocal8Bit());
    EXPECT_EQ(com::registerServer(u"VrTestModule.dll", com::RegisterMode::Register), S_OK);
    // A failure code other than E_FAIL, so the test can tell the library's own result from the
    // E_FAIL that registerServer gives when it cannot make the call.
    EXPECT_EQ(com::registerServer(u"VrTestModule.dll", com::RegisterMode::Unregister), HResult(0x80040201));
    qunsetenv("VR_TEST_REGISTER_LOG");
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll(), QByteArray("register\nunregister\n"));
    EXPECT_FALSE(com::ClassRegistry::instance().isRegistered(CLSID_TestModuleClass)) << "unloaded again";
    EXPECT_EQ(com::registerServer(u"NoSuchLibrary.dll", com::RegisterMode::Register), E_FAIL);
    EXPECT_EQ(com::registerServer(u"pf_com.dll", com::RegisterMode::Register), E_FAIL) << "no export";
}
