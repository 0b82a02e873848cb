// The installer's engine on temporary "drives": what an installation puts
// where, the start file's bytes, updates, removal and the failures even root
// meets.
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/app/DesktopCommandLine.h"
#include "installer/InstallEngine.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/RDInst.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pf::fs::Volume;

namespace {

// The sink as the progress page sees it, on the calling thread's side.
class RecordingProgress : public IInstallProgress
{
public:
    void setAction(const QString &text) override { actions << text; }
    void setMessage(const QString &text) override { message = text; }
    // The lower bound is dropped; the tests compare positions with the upper one only.
    void setRange(int, int high) override { maximum = high; }
    void setPosition(int p) override { position = p; }
    // The line break goes before a new line and not after the old one, so append() can continue
    // the last line. appendLine("a"), append(" b") and appendLine("c") give "a b\nc", which is how
    // a step and its "... OK" end up on one line.
    void appendLine(const QString &text) override
    {
        if (!log.isEmpty())
            log += QStringLiteral("\n");
        log += text;
    }
    void append(const QString &text) override { log += text; }
    void clearLog() override { log.clear(); }
    QStringList actions;
    QString message;
    QString log;
    // Stays 0 until a range is set, which lets a test tell that the bar was used.
    int maximum = 0;
    int position = 0;
};

// The members are public because a table of failures below changes the fixture through an Engine
// reference. Each test is a class derived from this one, and protected members could not be
// reached through a reference to the base.
class Engine : public ::testing::Test
{
public:
    // One test calls this again to restore the sources, so each step must bear repetition: files
    // are overwritten and the link is removed before it is made. The target drive is not emptied
    // here.
    void SetUp() override
    {
        source = tmp.file(QStringLiteral("installer"));
        drive = tmp.file(QStringLiteral("stick"));
        fixed = tmp.file(QStringLiteral("disk"));
        for (const QString &d : { source, drive, fixed })
            QDir().mkpath(d);
        engine.m_strInstallerFolder = source;
        // Replaces the machine's real drives with one of each kind. The type decides, not the
        // folder: the "cd" and "net" folders are never created.
        engine.m_volumes = [this] {
            return QList<Volume> { testVolume(drive, Volume::Type::Removable),
                testVolume(fixed, Volume::Type::Fixed),
                testVolume(tmp.file(QStringLiteral("cd")), Volume::Type::CdRom),
                testVolume(tmp.file(QStringLiteral("net")), Volume::Type::Remote) };
        };
        // Keeps the shortcuts out of the real desktop folder of whoever runs the tests.
        engine.m_desktopFolder = [this] { return tmp.file(QStringLiteral("Desktop")); };
        engine.m_strTargetRoot = drive;
        // Every file the installer copies, each with bytes of its own.
        for (const QStringList *list : { &engine.m_programFiles, &engine.m_rootFiles })
            for (const QString &name : *list)
                vrtest::writeFileBytes(source + QLatin1Char('/') + name, name.toUtf8() + " bytes");
        // ZRHelp.chm is left out on purpose: the installation test expects the log to report it as
        // missing.
        vrtest::writeFileBytes(source + QStringLiteral("/VDHelp.chm"), "help");
        const QString data = source + QStringLiteral("/Velunor Data");
        vrtest::writeFileBytes(data + QStringLiteral("/Default_Desktop.zrd"), "desktop");
        vrtest::writeFileBytes(data + QStringLiteral("/Templates/Blank with States.zrd"), "template");
        vrtest::writeFileBytes(data + QStringLiteral("/Aliases/deep/index.dat"), "host cache");
        vrtest::writeFileBytes(data + QStringLiteral("/Aliases/deep/Aliases.zra"), "aliases");
        QFile::remove(data + QStringLiteral("/Aliases/deep/link")); // a table row sets up again
        // The target is relative, so after copying the link points to the Aliases.zra beside it in
        // the new place.
        EXPECT_EQ(::symlink("Aliases.zra",
                      QFile::encodeName(data + QStringLiteral("/Aliases/deep/link")).constData()),
            0);
        vrtest::writeFileBytes(source + QStringLiteral("/Tutorial/Lesson 1.htm"), "lesson");
    }

    // Every file under a folder, relative, with its bytes or link target.
    QMap<QString, QByteArray> tree(const QString &root)
    {
        QMap<QString, QByteArray> files;
        // System brings in links whose target is missing, and Hidden the names starting with a
        // dot. Links to folders are not followed, so nothing outside the root is listed.
        QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // symLinkTarget() gives an absolute path, so the same relative link has different
            // values in the source and in the copy.
            files.insert(QDir(root).relativeFilePath(path),
                info.isSymLink() ? "-> " + QFile::encodeName(info.symLinkTarget()) : vrtest::fileBytes(path));
        }
        return files;
    }

    // Starts with an empty record, so that lines of an earlier run cannot satisfy a check. The
    // result is 0 on failure and something else on success.
    int install()
    {
        progress = RecordingProgress();
        return engine.RunInstall(progress);
    }

    vrtest::TempDir tmp;
    QString source, drive, fixed;
    CInstallEngine engine;
    RecordingProgress progress;
};

} // namespace

TEST_F(Engine, AnInstallationPutsEveryFileWhereTheDriveExpectsIt)
{
    // The log is printed on failure, as it names the step that went wrong.
    ASSERT_NE(install(), 0) << progress.log.toStdString();
    EXPECT_EQ(progress.message, pf::loadString(IDS_INSTALL_SUCCESS));
    const QString program = drive + QStringLiteral("/Velunor Desktop");
    // as_const keeps the loop from detaching the shared Qt list, which a range-for over a
    // non-const list may do.
    for (const QString &name : std::as_const(engine.m_programFiles))
        EXPECT_EQ(vrtest::fileBytes(program + QLatin1Char('/') + name), name.toUtf8() + " bytes")
            << name.toStdString();
    for (const QString &name : std::as_const(engine.m_rootFiles))
        EXPECT_EQ(vrtest::fileBytes(drive + QLatin1Char('/') + name), name.toUtf8() + " bytes")
            << name.toStdString();
    EXPECT_EQ(vrtest::fileBytes(program + QStringLiteral("/VDHelp.chm")), "help");
    // The data tree whole, but the host's index file; the link stays a link.
    QMap<QString, QByteArray> expected = tree(source + QStringLiteral("/Velunor Data"));
    // The source has index.dat, but the copy must not.
    expected.remove(QStringLiteral("Aliases/deep/index.dat"));
    QMap<QString, QByteArray> got = tree(program + QStringLiteral("/Velunor Data"));
    // The two link targets are absolute paths in different trees and can never be equal, so the
    // copy's own value is put in. That it really is a link is checked separately below.
    expected[QStringLiteral("Aliases/deep/link")] = got.value(QStringLiteral("Aliases/deep/link"));
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/Velunor Data/Aliases/deep/link")).isSymLink());
    EXPECT_EQ(tree(program + QStringLiteral("/Tutorial")), tree(source + QStringLiteral("/Tutorial")));
    // The missing help file is said, and does not fail the run.
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Help file missing: \"ZRHelp.chm\"")))
        << progress.log.toStdString();
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Copying Data Files\t\t\t... OK")));
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Creating Start Files\t\t\t... OK")));
    // The start file, on a removable drive with the archive option.
    EXPECT_EQ(vrtest::fileBytes(drive + QStringLiteral("/Start.ini")),
        "[Velunor Desktop]\r\nExePath = \"Velunor Desktop/vrdesktop\"\r\nChangedir = 1\r\nParameter = "
        "-a0\r\n");
    EXPECT_TRUE(HasInstallation(drive));
}

// The archive option gives "-a0" and a drive that is not removable gives "-m"; with both, one
// blank separates them, and with neither the parameter is empty. The file is then read back in
// three ways: by an ordinary INI reader, by the desktop's command line and by the engine itself.
TEST_F(Engine, TheStartFileCarriesTheSwitchesAndReadsBack)
{
    const struct
    {
        bool archive;
        bool removable;
        const char *parameter;
        bool portableSwitch;
    } rows[] = { { true, true, "-a0", false }, { true, false, "-a0 -m", true }, { false, false, "-m", true },
        { false, true, "", false } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.parameter);
        engine.m_bArchiveOption = row.archive;
        // The kind of drive is not passed along: the engine has to find it from the target root in
        // its list of volumes.
        engine.m_strTargetRoot = row.removable ? drive : fixed;
        ASSERT_TRUE(engine.WriteStartFile());
        const QString ini = engine.m_strTargetRoot + QStringLiteral("/Start.ini");
        EXPECT_EQ(vrtest::fileBytes(ini),
            QByteArray("[Velunor Desktop]\r\nExePath = \"Velunor Desktop/vrdesktop\"\r\nChangedir = "
                       "1\r\nParameter = ")
                + row.parameter + "\r\n");
        // Python's reader sees the same four values.
        QByteArray out;
        // The brackets printed around the parameter make an empty one visible as "[]".
        ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral("-c"),
                          QStringLiteral(
                              "import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
                              "s=c['Velunor Desktop']; print(s['ExePath'], s['Changedir'], "
                              "'['+s['Parameter']+']')"),
                          ini },
                      &out),
            0);
        // The INI reader treats the quotes as part of the value, so ExePath comes back with them.
        EXPECT_EQ(out.trimmed(), QByteArray("\"Velunor Desktop/vrdesktop\" 1 [") + row.parameter + "]");
        // The desktop reads both switches (a blank keeps them apart).
        CDesktopCommandLine line;
        line.Parse(QString::fromLatin1(row.parameter));
        EXPECT_EQ(line.GetOption(CDesktopCommandLine::Portable) != 0, row.portableSwitch);
        // AutoGiven says that the switch was present, not what its value was, so "-a0" counts as
        // well.
        EXPECT_EQ(line.GetOption(CDesktopCommandLine::AutoGiven) != 0, row.archive);
        // The option is set to the wrong value first, so the right one can only come from the
        // file.
        engine.m_bArchiveOption = !row.archive;
        // The result says whether the file held a switch: an empty parameter gives false, although
        // the file exists, and still turns the option off.
        EXPECT_EQ(engine.ReadStartFile(engine.m_strTargetRoot), row.archive || row.portableSwitch);
        EXPECT_EQ(engine.m_bArchiveOption, row.archive);
    }
}

// The switch counts in upper or lower case, with 0 or 1, and also behind another switch. A missing
// file and an empty parameter are treated alike: the result is false and the option is cleared.
TEST_F(Engine, ReadingAStartFile)
{
    const struct
    {
        const char *name;
        const char *content; // null: no file
        bool read;
        bool archive;
    } rows[] = {
        { "capital switch", "[Velunor Desktop]\r\nParameter = -A0\r\n", true, true },
        { "a1", "[Velunor Desktop]\r\nParameter = -m -a1\r\n", true, true },
        { "missing file", nullptr, false, false },
        { "empty parameter", "[Velunor Desktop]\r\nParameter = \r\n", false, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the file of the row before, as the row without content writes none.
        QFile::remove(drive + QStringLiteral("/Start.ini"));
        if (row.content)
            vrtest::writeFileBytes(drive + QStringLiteral("/Start.ini"), row.content);
        // Starts as true, so the rows expecting false show that the option was really cleared.
        engine.m_bArchiveOption = true;
        EXPECT_EQ(engine.ReadStartFile(drive), row.read);
        EXPECT_EQ(engine.m_bArchiveOption, row.archive);
    }
}

TEST_F(Engine, AnUpdateReplacesReadOnlyFiles)
{
    ASSERT_NE(install(), 0);
    const QString program = drive + QStringLiteral("/Velunor Desktop");
    // One file from each group: program, drive root and data. An ordinary user cannot open such
    // files for writing, so the update has to get them out of the way and not just overwrite them.
    for (const QString &f : { program + QStringLiteral("/vrdesktop"), drive + QStringLiteral("/Roamdesk.ico"),
             program + QStringLiteral("/Velunor Data/Default_Desktop.zrd") })
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);
    // Sources and copies were identical until now; new content is needed to see that the update
    // copied anything.
    vrtest::writeFileBytes(source + QStringLiteral("/vrdesktop"), "new program");
    vrtest::writeFileBytes(source + QStringLiteral("/Velunor Data/Default_Desktop.zrd"), "new desktop");
    engine.m_nMode = CInstallEngine::Modify;
    engine.m_nAction = CInstallEngine::Update;
    // The scope must include the data, since one of the two changed files belongs to it.
    engine.m_nUpdateScope = CInstallEngine::ProgramAndDataFiles;
    ASSERT_NE(engine.RunModify(progress), 0) << progress.log.toStdString();
    EXPECT_EQ(vrtest::fileBytes(program + QStringLiteral("/vrdesktop")), "new program");
    EXPECT_EQ(
        vrtest::fileBytes(program + QStringLiteral("/Velunor Data/Default_Desktop.zrd")), "new desktop");
    EXPECT_EQ(progress.message, pf::loadString(IDS_MODIFY_DONE));
}

TEST_F(Engine, RemovalTakesItsOwnFilesAndNothingALinkNames)
{
    ASSERT_NE(install(), 0);
    const QString outside = tmp.file(QStringLiteral("outside"));
    vrtest::writeFileBytes(outside + QStringLiteral("/keep.txt"), "mine");
    // A link to a folder inside the data tree: the removal has to delete the link itself and must
    // not descend through it.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outside).constData(),
            QFile::encodeName(drive + QStringLiteral("/Velunor Desktop/Velunor Data/linked")).constData()),
        0);
    engine.m_nMode = CInstallEngine::Modify;
    engine.m_nAction = CInstallEngine::Delete;
    ASSERT_NE(engine.RunModify(progress), 0) << progress.log.toStdString();
    EXPECT_EQ(vrtest::fileBytes(outside + QStringLiteral("/keep.txt")), "mine");
    EXPECT_FALSE(HasInstallation(drive));
    // The drive's folder itself remains, but nothing is left in it, hidden files and dangling
    // links included.
    EXPECT_TRUE(QDir(drive).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Deleting Roamdesk\t\t\t... OK")));
    EXPECT_EQ(progress.message, pf::loadString(IDS_DELETE_DONE));

    // Without its start file the removal is not done, though the rest went.
    ASSERT_NE(install(), 0);
    QFile::remove(drive + QStringLiteral("/Start.ini"));
    // The missing start file makes the result 0 although the program folder is gone, and the
    // message is the general one instead of the one for a finished removal.
    ASSERT_EQ(engine.RunModify(progress), 0);
    EXPECT_FALSE(HasInstallation(drive));
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Deleting Roamdesk\t\t\t... FAILED")));
    EXPECT_EQ(progress.message, pf::loadString(IDS_MODIFY_DONE));
    // Nothing there at all.
    ASSERT_EQ(engine.RunModify(progress), 0);
    EXPECT_TRUE(progress.log.contains(pf::loadString(IDS_NO_INSTALLATION_TO_REMOVE)));
}

// A chain of folders whose whole path is longer than the system takes, made
// and removed one level at a time; not even root removes it by its path.
constexpr int kDeepLevels = 20;

// Twenty names of 250 characters and their separators make 20 * 251 = 5020 bytes, more than the
// 4096 Linux accepts for a path, while each name stays below the limit of 255. So each folder is
// made relative to the open one above it. If a step fails, fd becomes -1 and the loop ends.
void makeDeepChain(const QString &root)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    const std::string name(250, 'd');
    for (int i = 0; i < kDeepLevels && fd >= 0; ++i) {
        ::mkdirat(fd, name.c_str(), 0755);
        // The child is opened before its parent is closed, because the parent's descriptor is the
        // only way to reach it.
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    // This ends only the helper, not the test that called it, but it does mark that test as
    // failed.
    ASSERT_GE(fd, 0);
    ::close(fd);
}

// The way down opens each level and keeps it open, and the way back removes from the deepest level
// up, because a folder must be empty before it can be deleted.
void removeDeepChain(const QString &root)
{
    const std::string name(250, 'd');
    std::vector<int> fds { ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY) };
    // Ends with the root and 20 levels, 21 descriptors in all, or earlier with a -1 at the end if
    // a level is missing.
    while (fds.back() >= 0 && int(fds.size()) <= kDeepLevels)
        fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
    // Stops at 1, since entry 0 is the root, which is only closed. Each folder is deleted through
    // the descriptor of the one above it.
    for (size_t i = fds.size() - 1; i > 0; --i) {
        // Only the last entry can be -1, when the chain was shorter than expected.
        if (fds[i] >= 0)
            ::close(fds[i]);
        ::unlinkat(fds[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
}

TEST_F(Engine, ARemovalThatFailsSaysSoAndKeepsWhatItCouldNotRemove)
{
    ASSERT_NE(install(), 0);
    const QString data = drive + QStringLiteral("/Velunor Desktop/Velunor Data");
    // Placed within the data folder, so that the removal meets it in the middle of its own tree.
    makeDeepChain(data);
    engine.m_nMode = CInstallEngine::Modify;
    engine.m_nAction = CInstallEngine::Delete;
    EXPECT_EQ(engine.RunModify(progress), 0);
    EXPECT_TRUE(
        progress.log.contains(QStringLiteral("Removing Roamdesk from mobile device failed!\nError: ")))
        << progress.log.toStdString();
    EXPECT_TRUE(progress.log.contains(pf::loadString(IDS_REMOVE_FAILURE_REASON)));
    EXPECT_EQ(progress.message, pf::loadString(IDS_MODIFY_DONE));
    // What could not be removed still counts as an installation, so the removal can be tried
    // again.
    EXPECT_TRUE(HasInstallation(drive));
    // The chain has to go by this way too, or the temporary folder could not be deleted by its
    // path.
    removeDeepChain(data);
}

// Each obstacle also stops root, which file permissions would not: a folder that is not empty in a
// file's place, a source that does not exist, and a file in a folder's place.
TEST_F(Engine, FailuresNameWhatFailedAndKeepWhatWasCopied)
{
    const struct
    {
        const char *name;
        // Runs after SetUp(), so it spoils a complete and otherwise working arrangement in a
        // single point.
        std::function<void(Engine &)> arrange;
        const char *logged;
    } rows[] = {
        { "a folder where a file must go",
            [](Engine &t) { QDir().mkpath(t.drive + QStringLiteral("/Velunor Desktop/vrdesktop/x")); },
            "Copying of Roamdesk file: \"vrdesktop\" failed." },
        { "a missing source", [](Engine &t) { QFile::remove(t.source + QStringLiteral("/libVrArchive.so")); },
            "Copying of Roamdesk file: \"libVrArchive.so\" failed.\nError: " },
        { "a file where the program folder must go",
            [](Engine &t) { vrtest::writeFileBytes(t.drive + QStringLiteral("/Velunor Desktop"), "x"); },
            "Creating Roamdesk directory: \"" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp() does not empty the drive, so the obstacle and the copies of the row before are
        // removed here. This takes the drive's folder as well, which is therefore made again.
        QDir(drive).removeRecursively();
        QDir().mkpath(drive);
        SetUp(); // sources back as they were
        row.arrange(*this);
        EXPECT_EQ(install(), 0);
        EXPECT_TRUE(progress.log.contains(QString::fromUtf8(row.logged))) << progress.log.toStdString();
        EXPECT_TRUE(progress.log.contains(pf::loadString(IDS_REMOVE_FAILURE_REASON)));
        EXPECT_EQ(progress.message, pf::loadString(IDS_INSTALL_FAILED));
    }
    // Copied files stay after a later failure.
    QDir(drive).removeRecursively();
    QDir().mkpath(drive);
    // Start is one of the files for the drive's root, which come after the program files. When it
    // fails, vrdesktop has already been copied and has to remain.
    QFile::remove(source + QStringLiteral("/Start"));
    EXPECT_EQ(install(), 0);
    EXPECT_TRUE(QFileInfo(drive + QStringLiteral("/Velunor Desktop/vrdesktop")).isFile());
}

// Unlike a missing help file, which is only mentioned in the log, missing data makes the whole
// installation fail.
TEST_F(Engine, AFailedDataStepFailsTheRun)
{
    QDir(source + QStringLiteral("/Velunor Data")).removeRecursively();
    EXPECT_EQ(install(), 0);
    EXPECT_TRUE(progress.log.contains(pf::loadString(IDS_NO_SOURCE_DATA)));
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Copying Data Files\t\t\t... FAILED")));
    EXPECT_EQ(progress.message, pf::loadString(IDS_INSTALL_FAILED));
}

// The rows have to run in this order, because the second removes the data folder and nothing
// restores it before the table is done.
TEST_F(Engine, TheBarEndsFullWhenTheWorkIsDoneAndEmptyWhenItFailed)
{
    const struct
    {
        const char *name;
        bool removeData;
        bool full;
    } rows[] = { { "installed", false, true }, { "no data to copy", true, false } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.removeData)
            QDir(source + QStringLiteral("/Velunor Data")).removeRecursively();
        EXPECT_EQ(install() != 0, row.full);
        // Without this check a bar that was never used would pass with 0 of 0.
        EXPECT_GT(progress.maximum, 0);
        EXPECT_EQ(progress.position, row.full ? progress.maximum : 0);
    }
    // An update that went through ends full too.
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/Velunor Data")));
    // Puts back a little of the data the second row removed.
    vrtest::writeFileBytes(source + QStringLiteral("/Velunor Data/Default_Desktop.zrd"), "desktop");
    engine.m_nMode = CInstallEngine::Modify;
    engine.m_nAction = CInstallEngine::Update;
    engine.m_nUpdateScope = CInstallEngine::ProgramFiles;
    // RunModify() is called directly here, without the fresh record that install() makes, so the
    // old one is replaced by hand.
    progress = RecordingProgress();
    ASSERT_NE(engine.RunModify(progress), 0) << progress.log.toStdString();
    EXPECT_EQ(progress.position, progress.maximum);
}

TEST_F(Engine, RemovalTakesTheShortcutThatStartsItsDriveOnly)
{
    // Both rows use the same file name, so the removal must look at which drive the shortcut
    // starts and not at its name.
    const QString link = tmp.file(QStringLiteral("Desktop/Roamdesk - Removable Media.desktop"));
    const struct
    {
        const char *name;
        QString shortcutRoot;
        bool kept;
    } rows[] = { { "this drive's", drive, false }, { "another drive's", fixed, true } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(install(), 0);
        // CreateDesktopShortcut() writes the current target root into the shortcut. The root is
        // switched for that call and set back before the removal, which must work on the installed
        // drive.
        engine.m_strTargetRoot = row.shortcutRoot;
        ASSERT_TRUE(engine.CreateDesktopShortcut());
        engine.m_strTargetRoot = drive;
        engine.m_nMode = CInstallEngine::Modify;
        engine.m_nAction = CInstallEngine::Delete;
        ASSERT_NE(engine.RunModify(progress), 0) << progress.log.toStdString();
        EXPECT_EQ(QFileInfo::exists(link), row.kept);
        // The next row installs again, so the mode goes back to where it was.
        engine.m_nMode = CInstallEngine::Install;
    }
}

TEST_F(Engine, DrivesAndLocalChecks)
{
    QStringList list;
    // With false the drives of the machine are listed and the network one is left out; with true
    // only the removable one remains.
    EXPECT_EQ(engine.EnumDrives(list, false), 3);
    EXPECT_EQ(list, (QStringList { drive, fixed, tmp.file(QStringLiteral("cd")) }));
    EXPECT_EQ(engine.EnumDrives(list, true), 1);
    // The second call replaces the list instead of adding to it.
    EXPECT_EQ(list, QStringList { drive });

    QStringList missing;
    EXPECT_TRUE(engine.CheckLocalFiles(missing));
    EXPECT_TRUE(engine.CheckLocalDataFiles(missing));
    // Two program files and two root files are taken away, to show the order both within a group
    // and between the groups.
    QFile::remove(source + QStringLiteral("/vrdesktop"));
    QFile::remove(source + QStringLiteral("/Start"));
    QFile::remove(source + QStringLiteral("/libpf_com.so"));
    QFile::remove(source + QStringLiteral("/Autorun.inf"));
    EXPECT_FALSE(engine.CheckLocalFiles(missing));
    // Last to first, program files before the drive's root files.
    EXPECT_EQ(missing,
        (QStringList { QStringLiteral("libpf_com.so"), QStringLiteral("vrdesktop"),
            QStringLiteral("Autorun.inf"), QStringLiteral("Start") }));
    // Emptied so that the next comparison sees the names of the data check alone.
    missing.clear();
    QDir(source + QStringLiteral("/Velunor Data")).removeRecursively();
    EXPECT_FALSE(engine.CheckLocalDataFiles(missing));
    // With the whole folder gone only these two are named; the slash marks a folder.
    EXPECT_EQ(missing, (QStringList { QStringLiteral("Templates/"), QStringLiteral("Default_Desktop.zrd") }));
}

// The root's name has a blank, quotes and a '$', characters that need quoting in an Exec line.
TEST_F(Engine, TheShortcutStartsTheDrive)
{
    engine.m_strTargetRoot = tmp.file(QStringLiteral("my \"stick\" $1"));
    ASSERT_TRUE(engine.CreateDesktopShortcut());
    const QString link = tmp.file(QStringLiteral("Desktop/Roamdesk - Removable Media.desktop"));
    const QByteArray text = vrtest::fileBytes(link);
    EXPECT_TRUE(text.contains("Name=Start Roamdesk\n"));
    // As in any Exec value the escaping happens twice: a quote becomes \" inside the quoted
    // argument, and the string rule then doubles the backslash, so the file has two backslashes
    // before each inner quote and before the '$'. The C++ literal doubles these again.
    EXPECT_TRUE(text.contains(QByteArray("Exec=\"") + QFile::encodeName(tmp.file(QString()))
        + "my \\\\\"stick\\\\\" \\\\$1/Start\"\n"))
        << text.constData();
    QByteArray out;
    // The standard checker exits with 0 only if it accepts the entry, which covers the rest of the
    // file.
    EXPECT_EQ(vrtest::runTool(QStringLiteral("desktop-file-validate"), { link }, &out), 0) << out.constData();
}

// Uses a separate engine on the real build folder and not the fixture's made-up sources, so a
// listed file that the build does not produce is found here.
TEST_F(Engine, TheBuildsInstallerFolderHoldsWhatAnInstallationNeeds)
{
    CInstallEngine built;
    built.m_strInstallerFolder = vrtest::binDir();
    QStringList missing;
    EXPECT_TRUE(built.CheckLocalFiles(missing)) << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(built.CheckLocalDataFiles(missing)) << missing.join(QStringLiteral(", ")).toStdString();
    // Every shared library of ours is copied: the programs load them (the
    // tests' own modules beside them are not ours to install).
    for (const QString &lib : QDir(vrtest::binDir()).entryList({ QStringLiteral("lib*.so") })) {
        if (lib.startsWith(QLatin1String("libVrTest")) || lib == QLatin1String("libVrVersionModule.so"))
            continue;
        // The check in the other direction: a library that is built but not in the engine's list
        // would be missing on the drive.
        EXPECT_TRUE(built.m_programFiles.contains(lib)) << lib.toStdString();
    }
}
