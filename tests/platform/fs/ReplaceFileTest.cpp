// Saving a file whole: the new bytes, the permissions and links kept, a lock
// carried over, and the old file untouched by every failure.

#include "tests/support/GTestQt.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFiles.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/ReplaceFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf::fs;

namespace {

// The marker keeps a missing file from comparing equal to an empty one.
QByteArray bytesOf(const QString &path)
{
    return vrtest::fileBytes(path, "<missing>");
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

int probe(const QString &path)
{
    return vrtest::runTool(QStringLiteral("flock"),
        { QStringLiteral("-n"), QStringLiteral("-E"), QStringLiteral("99"), path, QStringLiteral("true") });
}

// Hidden files are listed too, so a temporary file with a leading dot would show. Folders are left
// out.
QStringList filesIn(const vrtest::TempDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

// One starting state with its options. "existing" matters only when "exists" is set, and an empty
// "asked" leaves the choice of mode to replaceFile.
struct ModeRow
{
    const char *name;
    bool exists;
    mode_t existing;
    std::optional<mode_t> asked;
    bool keepExisting;
    mode_t expected;
};

// Rows print as their names in test listings.
void PrintTo(const ModeRow &row, std::ostream *os)
{
    *os << row.name;
}

// The umask of the test main is the usual 022.
const ModeRow kModeRows[] = {
    { "NewFileFollowsTheUmask", false, 0, std::nullopt, true, 0644 },
    { "NewFileTakesTheAskedMode", false, 0, 0600, true, 0600 },
    { "ReplacedFileKeepsItsMode", true, 0640, 0600, true, 0640 },
    { "ReplacedFileTakesTheAskedMode", true, 0644, 0600, false, 0600 },
};

// Runs one test for each row of the table. In the third row the old file's 0640 wins over the 0600
// asked for, while in the fourth keepExisting is false and the 0600 is taken.
class ReplaceMode : public ::testing::TestWithParam<ModeRow>
{
};

} // namespace

TEST_P(ReplaceMode, PermissionBits)
{
    const ModeRow &row = GetParam();
    // The umask belongs to the whole process, so it is set for this call and put back after it.
    // With 022 a new file asked for as 0666 gets 0644.
    const mode_t oldMask = ::umask(022);
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("settings"));
    if (row.exists) {
        vrtest::writeFileBytes(path, "old");
        // chmod ignores the umask, so the old file has exactly the bits of the row.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), row.existing), 0);
    }
    ReplaceOptions options;
    options.mode = row.asked;
    options.keepExistingMode = row.keepExisting;
    EXPECT_EQ(replaceFile(path, "new", options), 0);
    ::umask(oldMask);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
    // The mask takes in the set-id and sticky bits besides the nine permission bits, so none of
    // them may appear unasked.
    EXPECT_EQ(statOf(path).st_mode & 07777, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplaceMode, ::testing::ValuesIn(kModeRows), vrtest::RowName());

TEST(ReplaceFile, NewFileTakesThePlaceOfTheOldAndNothingIsLeftBeside)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("desk.zrd"));
    vrtest::writeFileBytes(path, "old content, longer than the new");
    // A new inode number shows that another file took the place of the old one, rather than the
    // old one being overwritten.
    const ino_t before = statOf(path).st_ino;
    // A reader that opened the old file keeps reading the old bytes.
    QFile reader(path);
    // The open reader also keeps the old inode in use, so its number cannot be given to the new
    // file and spoil the comparison below.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const QByteArray large(3 << 20, 'n');
    ASSERT_EQ(replaceFile(path, large), 0);
    EXPECT_EQ(bytesOf(path), large);
    EXPECT_NE(statOf(path).st_ino, before);
    EXPECT_EQ(reader.readAll(), QByteArray("old content, longer than the new"));
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("desk.zrd") });
    // Empty content is valid and leaves an empty file, not an error or a missing file.
    ASSERT_EQ(replaceFile(path, QByteArrayView()), 0);
    EXPECT_EQ(bytesOf(path), QByteArray());
}

TEST(ReplaceFile, LinkIsFollowedAndKept)
{
    vrtest::TempDir dir;
    const QString real = dir.file(QStringLiteral("real.ini"));
    const QString link = dir.file(QStringLiteral("link.ini"));
    vrtest::writeFileBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // A rename onto the link's own path would put a plain file there and leave real.ini old. The
    // link has to be resolved first.
    ASSERT_EQ(replaceFile(link, "new"), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), QByteArray("new"));
}

TEST(ReplaceFile, Failures_LeaveTheOldFileAndNoTemporary)
{
    vrtest::TempDir dir;
    EXPECT_EQ(replaceFile(dir.file(QStringLiteral("no/such/file")), "x"), ENOENT);

    const QString path = dir.file(QStringLiteral("desk.zrd"));
    vrtest::writeFileBytes(path, "old");
    {
        // Writes past the limit fail with EFBIG instead of a signal.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit lower = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        lower.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
        // 100000 bytes against a limit of 4096 make the write fail partway, after a temporary file
        // may already exist.
        const int err = replaceFile(path, QByteArray(100000, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit and the handler hold for the whole process, so both are put back before the
        // result is checked and later tests write files.
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(err, EFBIG);
    }
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("desk.zrd") });

    // A folder in the file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("folder"))));
    EXPECT_EQ(replaceFile(dir.file(QStringLiteral("folder")), "x"), EISDIR);
    // The folder does not appear in this list, as only files are listed.
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("desk.zrd") });
}

// A lock belongs to an inode, and replacing the file gives the path a new one. Left on the old
// inode, the lock would no longer keep out anyone who opens the path, so replaceFile has to move
// it.
TEST(ReplaceFile, HeldLockMovesToTheNewFile)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("desk.zrd"));
    vrtest::writeFileBytes(path, "old");
    FileLock lock;
    ASSERT_EQ(lock.tryLock(path, FileLock::Access::ReadWrite), 0);
    ReplaceOptions options;
    options.lock = &lock;
    ASSERT_EQ(replaceFile(path, "new", options), 0);
    ASSERT_TRUE(lock.isLocked());
    struct stat locked;
    ASSERT_EQ(::fstat(lock.descriptor(), &locked), 0);
    // The descriptor now leads to the same inode as the path, so the lock object was switched to
    // the new file.
    EXPECT_EQ(locked.st_ino, statOf(path).st_ino);
    // The new descriptor keeps the read and write access the lock was first taken with.
    EXPECT_EQ(::fcntl(lock.descriptor(), F_GETFL) & O_ACCMODE, O_RDWR);
    EXPECT_EQ(probe(path), 99);
    // The probe asked from another process; this asks from a second lock in the same one.
    FileLock other;
    EXPECT_EQ(other.tryLock(path), EWOULDBLOCK);

    // A failed replace keeps the lock on the old file.
    const ino_t before = statOf(path).st_ino;
    // The options still carry the lock although the path is another one. The failure must leave
    // the lock's descriptor as it was.
    EXPECT_EQ(replaceFile(dir.file(QStringLiteral("no/such/file")), "x", options), ENOENT);
    ASSERT_TRUE(lock.isLocked());
    ASSERT_EQ(::fstat(lock.descriptor(), &locked), 0);
    EXPECT_EQ(locked.st_ino, before);
    lock.unlock();
    EXPECT_EQ(probe(path), 0);
}

TEST(ReplaceFileWith, FileWrittenBesideTakesThePlaceWithTheOldMode)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("docs.zip"));
    vrtest::writeFileBytes(path, "old archive");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString fresh = dir.file(QStringLiteral("~a~1.tmp"));
    vrtest::writeFileBytes(fresh, "rebuilt archive");
    // The two modes differ on purpose: 0640 at the end can only come from the old file, not from
    // the new one.
    ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0600), 0);
    ASSERT_EQ(replaceFileWith(path, fresh), 0);
    EXPECT_EQ(bytesOf(path), QByteArray("rebuilt archive"));
    EXPECT_EQ(statOf(path).st_mode & 07777, mode_t(0640));
    // The new file was moved, not copied, so its temporary name is gone.
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("docs.zip") });
}

TEST(ReplaceFileWith, LinkIsFollowedWhereTheNewFileIsMade)
{
    vrtest::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("store"))));
    const QString real = dir.file(QStringLiteral("store/real.zip"));
    const QString link = dir.file(QStringLiteral("link.zip"));
    vrtest::writeFileBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // Compared with the canonical path because the temporary folder may itself be reached through
    // a link. A path that is no link comes back unchanged.
    EXPECT_EQ(replacedFileOf(link), QFileInfo(real).canonicalFilePath());
    EXPECT_EQ(replacedFileOf(real), real);
    // A rename works only within one file system, so the new file is made beside the link's
    // target, in store, and not beside the link.
    const QString fresh = QFileInfo(replacedFileOf(link)).absolutePath() + QStringLiteral("/new.tmp");
    vrtest::writeFileBytes(fresh, "new");
    ASSERT_EQ(replaceFileWith(link, fresh), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST(ReplaceFileWith, Failures_LeaveTheOldFileAndRemoveTheNewOne)
{
    vrtest::TempDir dir;
    EXPECT_EQ(
        replaceFileWith(dir.file(QStringLiteral("a.zip")), dir.file(QStringLiteral("missing.tmp"))), ENOENT);

    // A folder in the file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("folder"))));
    vrtest::writeFileBytes(dir.file(QStringLiteral("new.tmp")), "x");
    EXPECT_EQ(
        replaceFileWith(dir.file(QStringLiteral("folder")), dir.file(QStringLiteral("new.tmp"))), EISDIR);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("folder"))).isDir());
    // The failed call removed new.tmp, so callers need not clean up after it. The folder itself is
    // not listed.
    EXPECT_EQ(filesIn(dir), QStringList());

    // What is no file is never put in place, nor removed.
    const QString path = dir.file(QStringLiteral("a.zip"));
    vrtest::writeFileBytes(path, "old");
    // Here the folder is given as the new file. It must neither replace the old file nor be
    // deleted as a leftover.
    EXPECT_EQ(replaceFileWith(path, dir.file(QStringLiteral("folder"))), EINVAL);
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("folder"))).isDir());
}

// Written in pieces on a full disk: the first failed piece sticks, commit
// reports it, and the old file and its folder are as they were.
TEST(ReplacingFile, FullDiskLeavesTheOldFileAndNoTemporary)
{
    vrtest::TempDir dir;
    // Declared after dir, so it is destroyed before the folder it is mounted in.
    vrtest::SmallDisk disk(dir.file(QStringLiteral("disk")), 64 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    const QString path = dir.file(QStringLiteral("disk/store"));
    vrtest::writeFileBytes(path, "old bytes");

    ReplacingFile file(path);
    ASSERT_EQ(file.open(), 0);
    int first = 0;
    // Forty pieces make 163840 bytes, more than twice the disk's 65536, so the loop should end on
    // an error. The bound keeps it from running on if none comes.
    for (int i = 0; i < 40 && first == 0; ++i)
        first = file.write(QByteArray(4096, 'n'));
    EXPECT_EQ(first, ENOSPC);
    EXPECT_EQ(file.write("more"), ENOSPC) << "the first error sticks";
    // Commit returns the stored error and must not put the shortened file in place.
    EXPECT_EQ(file.commit(), ENOSPC);
    EXPECT_EQ(bytesOf(path), QByteArray("old bytes"));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("disk"))).entryList(QDir::Files),
        QStringList { QStringLiteral("store") });
}

// Covers both ends of a ReplacingFile: destroyed without commit it drops its pieces and its
// temporary file, and with commit the pieces appear in the order they were written.
TEST(ReplacingFile, PiecesTakeThePlaceOnlyOnCommit)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("export.xml"));
    vrtest::writeFileBytes(path, "old");
    {
        ReplacingFile dropped(path);
        ASSERT_EQ(dropped.open(), 0);
        ASSERT_EQ(dropped.write("never"), 0);
        // Destroyed without commit.
    }
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("export.xml") });

    ReplacingFile file(path);
    EXPECT_EQ(file.write("x"), EBADF) << "written before open";
    // The error from the early write does not stick past this call, unlike one met after opening,
    // which lasts through commit.
    ASSERT_EQ(file.open(), 0) << "open starts again";
    ASSERT_EQ(file.write("new "), 0);
    ASSERT_EQ(file.write("bytes"), 0);
    // Until commit, readers of the path see the old bytes, however much has been written.
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
    ASSERT_EQ(file.commit(), 0);
    EXPECT_EQ(bytesOf(path), QByteArray("new bytes"));
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("export.xml") });
}
