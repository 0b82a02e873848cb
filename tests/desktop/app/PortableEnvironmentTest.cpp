// The portable environment: a fresh start writes the portable defaults, the
// exit saves "UserReg.dat" and takes every key of the run away (the machine's
// archive key only when this run made it), a failed save keeps the keys, a
// damaged settings file says 52719 and gives the defaults, libraries the build
// makes must be there, and a whole portable run of the program leaves nothing
// in the hives or the XDG folders.

#include "tests/desktop/app/ModalAnswers.h"
#include "tests/desktop/app/ProgramFixture.h"
#include "tests/desktop/app/XdgSnapshot.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/PortableEnvironment.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Portable.h"
#include "strings/VrDesktop.h"

#include <QFile>

using pf::RegistryRoot;

namespace {

// Drives CPortableEnvironment through set-up and cleanup over a temporary "stick" folder, and
// compares the registry, the hive files, the shown messages and the saved settings with what a
// portable run should leave. Most tests get the object from make(), call SetupPortableEnvironment
// and then CleanupPortableEnvironment; runPortably() takes the longer way through a CDesktopApp
// started with -m. Environments made in one test share m_folder and m_services, so a second one
// finds the file the first saved, and its messages are added to the same list.
const QString kDesktopRoamix = QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix");
const QString kLinkRoamix = QStringLiteral("Software\\Corvana\\Velunor Link Roamix");
// Read and written under LocalMachine here, while the two Roamix keys are looked up under
// CurrentUser.
const QString kMachineArchive = QStringLiteral("Software\\Corvana\\Velunor Archive");

// Asks the live registry, so it sees a key whether or not the hive file holds it yet; hiveText()
// covers the file.
bool exists(RegistryRoot root, const QString &key)
{
    return pf::Registry::program().keyExists(root, key);
}

// Reads the hive as it lies on disk, which catches a key that is gone from the live registry but
// still in the file. A file that cannot be opened gives a null string, so a check that a name is
// absent also holds when no hive was written.
QString hiveText(RegistryRoot root)
{
    QFile f(pf::Registry::program().hiveFilePath(root));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class PortableEnvironment : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_folder = m_dir.file(QStringLiteral("stick"));
        // The folder must exist before a test uses it: runPortably() puts links in it, and
        // QFile::link does not create folders.
        QDir().mkpath(m_folder);
    }

    // An environment over the test's folder; the siblings of the build are
    // not there (they are not built), so none is asked for.
    std::unique_ptr<CPortableEnvironment> make()
    {
        auto env = std::make_unique<CPortableEnvironment>(m_services, m_folder);
        // Has to happen before set-up: a listed library that must be there and is not makes
        // SetupPortableEnvironment return false, as SiblingsTheBuildMakes_MustBeThere checks.
        env->m_siblings.clear();
        return env;
    }

    QString m_folder;
    // The messages the environment showed, first to last.
    QStringList shown() const
    {
        // Built anew from the recorder at each call and never cleared between environments, so
        // comparing the whole list also proves that an earlier environment of the same test showed
        // nothing.
        QStringList texts;
        for (const RecordingPrompts::Asked &a : m_services.recorder.asked)
            texts << a.prompt.text;
        return texts;
    }

    TestDesktopServices m_services;

    // A portable run (-m) of the program from the test's folder, on `doc`
    // (null: the program's own desktop and managers), to its exit;
    // `whileRunning` looks at it once started.
    void runPortably(std::unique_ptr<IDesktopDocument> doc, const std::function<void()> &whileRunning = {})
    {
        // Declared before the app, so it is destroyed after it and still answers boxes that come
        // up while the app is torn down.
        pf::ui::ModalResponderScope scope([](const pf::ui::ModalRequest &r) {
            // No to saving the untitled desktop on the way out.
            return r.kind == pf::ui::ModalRequest::Kind::MessageBox && r.text == pf::loadString(52311)
                ? pf::ui::IDNO
                : agreeingAnswer(r);
        });
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.systemIntegration = true;
        environment.portableFolder = m_folder;
        // Tested before `doc` is moved into the app below; after the move it would be null in both
        // cases.
        if (!doc)
            environment.documentFactory = CDesktopManagerDocument::programFactory();
        // The portable defaults name a desktop that is not there: the start
        // wizard's answer is a new, untitled one.
        environment.startWizardRunner = [](CStartWizard &, const QString &, int, const QString &) {
            // The portable defaults put Default_Desktop.zrd in this entry, and no such file was
            // made. Deleting the entry keeps the start from being left with that name.
            pf::Profile::program().deleteEntry(QStringLiteral("Recent File List"), QStringLiteral("File1"));
            return true;
        };
        // The libraries the build makes go with the program onto the stick.
        for (const QString &library :
            QDir(vrtest::binDir())
                .entryList({ QStringLiteral("libVr*.so"), QStringLiteral("libSigmanor.so") }))
            ASSERT_TRUE(QFile::link(
                vrtest::binDir() + QLatin1Char('/') + library, m_folder + QLatin1Char('/') + library));
        CDesktopApp app({ QStringLiteral("-m") }, std::move(doc), std::move(environment));
        // A fatal failure leaves only this method, not the test that called it, which is why the
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.portableEnvironment().isSetupDone());
        // The default argument is an empty function, which tests false. The call sits between
        // start and close because it looks at values that hold for the run only, such as the alias
        // file's path.
        if (whileRunning)
            whileRunning();
        // The desktop is closed before the instance exits. The callers look at the hives and
        // UserReg.dat only after both calls, when the app itself is destroyed too.
        app.CloseDesktop(true);
        app.ExitInstance();
    }
};

} // namespace

TEST_F(PortableEnvironment, FreshStartWritesTheDefaultsAndTheExitSavesAndTakesTheKeysAway)
{
    auto env = make();
    ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
    EXPECT_TRUE(env->isPortableMode());
    EXPECT_TRUE(env->freshPortableSettings());
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    // The defaults are stored as absolute paths under the program's folder: for /media/stick the
    // templates path must read /media/stick/Velunor Data/Templates.
    const QString data = m_folder + QStringLiteral("/Velunor Data/");
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
                  QStringLiteral("Desktop Templates Path"), {}),
        data + QStringLiteral("Templates"));
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Recent File List"),
                  QStringLiteral("File1"), {}),
        data + QStringLiteral("Default_Desktop.zrd"));
    EXPECT_EQ(RegReadDword(RegistryRoot::CurrentUser, kLinkRoamix + QStringLiteral("\\Settings"),
                  QStringLiteral("Use Data Folder"), 0),
        1u);
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kLinkRoamix + QStringLiteral("\\Recent Data File"),
                  QStringLiteral("0"), {}),
        data + QStringLiteral("VrLink.vrt"));
    // The run changes a setting and leaves a machine key of its own.
    RegWriteString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
        QStringLiteral("Skin"), QStringLiteral("blue"), pf::REG_SZ);
    // Written after set-up, so the archive key counts as made by this run and the exit must remove
    // it. MachineArchiveKeyOfTheUser_StaysAfterTheExit writes it before set-up and expects the
    // opposite.
    RegWriteDword(RegistryRoot::LocalMachine, kMachineArchive, QStringLiteral("Run"), 1);

    ASSERT_TRUE(env->CleanupPortableEnvironment());
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(env->userSettingsPath()).isFile());
    for (const RegistryRoot root : { RegistryRoot::CurrentUser, RegistryRoot::LocalMachine }) {
        // Asks for the parent of the Roamix and archive keys, so removing only those children
        // would not be enough.
        EXPECT_FALSE(exists(root, QStringLiteral("Software\\Corvana")));
        EXPECT_FALSE(hiveText(root).contains(QLatin1String("Corvana"))) << hiveText(root).toStdString();
    }
    // One set-up allows one cleanup; a second call finds nothing to undo and returns false.
    EXPECT_FALSE(env->CleanupPortableEnvironment()) << "once per set-up";

    // The next start finds the settings of the last.
    auto next = make();
    ASSERT_TRUE(next->SetupPortableEnvironment(true, false, false));
    EXPECT_FALSE(next->freshPortableSettings());
    // The registry was just shown to hold nothing of the first run, so "blue" can only have come
    // back from the saved file.
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
                  QStringLiteral("Skin"), {}),
        QStringLiteral("blue"));
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
                  QStringLiteral("Desktop Templates Path"), {}),
        data + QStringLiteral("Templates"));
}

TEST_F(PortableEnvironment, MachineArchiveKeyOfTheUser_StaysAfterTheExit)
{
    RegWriteDword(RegistryRoot::LocalMachine, kMachineArchive, QStringLiteral("Installed"), 1);
    auto env = make();
    ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
    ASSERT_TRUE(env->CleanupPortableEnvironment());
    // Set-up found the key already there, so the cleanup must leave both the key and its value.
    EXPECT_EQ(RegReadDword(RegistryRoot::LocalMachine, kMachineArchive, QStringLiteral("Installed"), 0), 1u);
}

TEST_F(PortableEnvironment, FailedSave_SaysSoAndKeepsTheRunsKeys)
{
    auto env = make();
    ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
    RegWriteString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
        QStringLiteral("Skin"), QStringLiteral("blue"), pf::REG_SZ);
    // A folder where the file goes: the new file cannot take its place.
    ASSERT_TRUE(QDir().mkpath(env->userSettingsPath() + QStringLiteral("/x")));
    // Still true although the save fails: the result says that the cleanup ran, and the failure is
    // told by the message alone.
    ASSERT_TRUE(env->CleanupPortableEnvironment());
    ASSERT_EQ(shown().size(), 1);
    // Keeps the text before the placeholder, so "abc %s" would give "abc ". The reason that
    // follows comes from the system and cannot be compared word for word.
    const QString head
        = pf::loadString(IDS_PE_SAVING_USER_SETTINGS_FAILED).section(QLatin1String("%s"), 0, 0);
    EXPECT_TRUE(shown().first().startsWith(head)) << shown().first().toStdString();
    EXPECT_GT(shown().first().size(), head.size()) << "with the system's reason";
    // With no file written, the registry holds the only copy of the changed setting, so taking the
    // keys away would lose it.
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
                  QStringLiteral("Skin"), {}),
        QStringLiteral("blue"));
}

TEST_F(PortableEnvironment, DamagedSettingsFile_Says52719AndGivesTheDefaults)
{
    {
        // A whole run only to get a valid settings file; the block destroys this environment
        // before the file is changed.
        auto env = make();
        ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
        ASSERT_TRUE(env->CleanupPortableEnvironment());
    }
    QFile file(m_folder + QStringLiteral("/UserReg.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // XOR with a nonzero value is sure to change the byte, for example 0x41 to 0x60, while the
    // length stays the same. The damage is thus in the content, not a cut-off file.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x21);
    // readAll() left the position at the end; without the seek the bytes would be appended to the
    // intact ones.
    file.seek(0);
    file.write(bytes);
    file.close();
    auto env = make();
    ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
    EXPECT_EQ(shown(),
        QStringList { pf::loadString(IDS_PE_LOADING_USER_SETTINGS_FAILED)
                          .replace(QLatin1String("%s"), pf::loadString(IDS_USER_SETTINGS_CORRUPTED)) });
    // A file that cannot be used counts like no file at all: the settings are fresh again.
    EXPECT_TRUE(env->freshPortableSettings());
}

TEST_F(PortableEnvironment, SiblingsTheBuildMakes_MustBeThere)
{
    auto env = make();
    // The two entries differ in the third field: true demands the library, false lets it be
    // absent. Only the first may therefore appear in the message, under its Linux name:
    // VrTestLinksGone.dll becomes libVrTestLinksGone.so.
    env->m_siblings = { { QStringLiteral("VrTestLinksGone.dll"), pf::Guid(), true, false },
        { QStringLiteral("VrNotBuilt.dll"), pf::Guid(), false, false } };
    EXPECT_FALSE(env->SetupPortableEnvironment(false, false, false));
    EXPECT_EQ(shown(),
        QStringList { pf::loadString(IDS_PE_LIBRARIES_MISSING).replace(QLatin1String("%s"), m_folder)
            + QStringLiteral("libVrTestLinksGone.so.\n") + pf::loadString(IDS_PE_CANNOT_START) });
    EXPECT_FALSE(env->isSetupDone());
    // A set-up that failed gives the cleanup nothing to do, and the next check shows that it left
    // no keys either.
    EXPECT_FALSE(env->CleanupPortableEnvironment());
    EXPECT_FALSE(exists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana")));
}

TEST_F(PortableEnvironment, RemovableVolume_IsPortableWithoutTheSwitch)
{
    const struct
    {
        const char *name;
        bool portableSwitch;
        bool removable;
        bool portable;
    } rows[] = {
        { "fixed, no switch", false, false, false },
        { "fixed, -m", true, false, true },
        { "removable or CD-ROM", false, true, true },
    };
    for (const auto &row : rows) {
        auto env = make();
        // Stands in for the real drive check, so no removable volume is needed. It is set before
        // SetPortableFlags, whose outcome is read straight after. Capturing `row` by reference is
        // fine because `env` ends with the same loop pass.
        env->m_isRemovableRoot = [&row](const QString &) { return row.removable; };
        env->SetPortableFlags(row.portableSwitch);
        EXPECT_EQ(env->isPortableMode(), row.portable) << row.name;
        EXPECT_EQ(env->isRemovable(), row.removable) << row.name;
    }
}

TEST_F(PortableEnvironment, RedirectedFolders_AreTheProgramsForTheRunOnly)
{
    using pf::shell::csidl::COOKIES;
    using pf::shell::csidl::FAVORITES;
    // The host's own paths, noted before anything is redirected, to compare with after the
    // cleanup.
    const QString cookies = pf::shell::specialFolderPath(COOKIES);
    const QString favorites = pf::shell::specialFolderPath(FAVORITES);
    auto env = make();
    // Without the program's own folder nothing moves.
    env->RedirectFavoritesFolder();
    EXPECT_EQ(pf::shell::specialFolderPath(FAVORITES), favorites);
    QDir().mkpath(m_folder + QStringLiteral("/Cookies"));
    QDir().mkpath(m_folder + QStringLiteral("/Favorites"));
    // Called once the folders exist and before set-up; the call above, made without a Favorites
    // folder, changed nothing.
    env->RedirectCookiesFolder();
    env->RedirectFavoritesFolder();
    ASSERT_TRUE(env->SetupPortableEnvironment(true, false, false));
    EXPECT_EQ(pf::shell::specialFolderPath(COOKIES), m_folder + QStringLiteral("/Cookies"));
    EXPECT_EQ(pf::shell::specialFolderPath(FAVORITES), m_folder + QStringLiteral("/Favorites"));
    // The redirection works without leaving a Redirect key in the registry, even during the run.
    EXPECT_FALSE(exists(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Redirect")));
    ASSERT_TRUE(env->CleanupPortableEnvironment());
    EXPECT_EQ(pf::shell::specialFolderPath(COOKIES), cookies);
    EXPECT_EQ(pf::shell::specialFolderPath(FAVORITES), favorites);
}

TEST_F(PortableEnvironment, CountFilesWithExtension_CountsOrSaysMissing)
{
    const QString folder = m_dir.file(QStringLiteral("icons"));
    // -1 means that the folder is missing, 0 that it is there without a match.
    EXPECT_EQ(CPortableEnvironment::CountFilesWithExtension(folder, QStringLiteral("ico")), -1);
    QDir().mkpath(folder);
    EXPECT_EQ(CPortableEnvironment::CountFilesWithExtension(folder, QStringLiteral("ico")), 0);
    for (const char *name : { "a.ico", "b.ICO", "c.ico.txt", "d.ico" }) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // a.ico, b.ICO and d.ico count, since case does not matter; c.ico.txt does not, its extension
    // being txt.
    EXPECT_EQ(CPortableEnvironment::CountFilesWithExtension(folder, QStringLiteral("ico")), 3);
    // An empty path is taken as missing, although QDir would read it as the current directory.
    EXPECT_EQ(CPortableEnvironment::CountFilesWithExtension({}, QStringLiteral("ico")), -1);
}

TEST_F(PortableEnvironment, PortableRunOfTheProgram_LeavesNothingBehind)
{
    // Taken before the run; the map comparison at the end fails on an added, a removed or a
    // changed entry alike.
    const QMap<QString, QByteArray> before = xdgFiles();
    ASSERT_NO_FATAL_FAILURE(runPortably(std::make_unique<TestDocument>()));
    EXPECT_TRUE(QFileInfo(m_folder + QStringLiteral("/UserReg.dat")).isFile());
    for (const RegistryRoot root :
        { RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot }) {
        EXPECT_FALSE(hiveText(root).contains(QLatin1String("Corvana"))) << hiveText(root).toStdString();
        // Checked apart from the first name, since a hive entry could carry one of the two without
        // the other.
        EXPECT_FALSE(hiveText(root).contains(QLatin1String("Velunor"))) << hiveText(root).toStdString();
    }
    EXPECT_EQ(xdgFiles(), before);
}

// The same with the program's own desktop and managers, which write their
// settings and the alias file on the way: still nothing on the host.
TEST_F(PortableEnvironment, PortableRunOfTheWholeProgram_LeavesNothingBehind)
{
    const QMap<QString, QByteArray> before = xdgFiles();
    QString aliasFile;
    // Copied while the program runs, as the check below needs the path that was in force during
    // the portable run.
    ASSERT_NO_FATAL_FAILURE(runPortably(nullptr, [&] { aliasFile = CZRO_AliasManager::defaultFilePath(); }));
    // The default path is static and outlives the app, so it is reset here to keep this test's
    // folder from reaching later tests.
    CZRO_AliasManager::SetDefaultFilePath(QString());
    EXPECT_EQ(aliasFile, m_folder + QStringLiteral("/Aliases.zra")) << "the alias file is the stick's";
    for (const RegistryRoot root :
        { RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot }) {
        EXPECT_FALSE(hiveText(root).contains(QLatin1String("Corvana"))) << hiveText(root).toStdString();
        EXPECT_FALSE(hiveText(root).contains(QLatin1String("Velunor"))) << hiveText(root).toStdString();
    }
    EXPECT_EQ(xdgFiles(), before);
}
