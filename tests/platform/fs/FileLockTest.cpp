// Advisory locks against other processes (flock(1) is the outside party),
// against other locks of this process and against files replaced meanwhile.

#include "tests/support/GTestQt.h"

#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"
#include "platform/fs/FileLock.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using pf::fs::FileLock;

namespace {

QString makeFile(const vrtest::TempDir &dir, const QString &name = QStringLiteral("desk.zrd"))
{
    const QString path = dir.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

// Exit code of flock(1) trying the lock without waiting: 0 got it, 99 held.
int probe(const QString &path)
{
    // flock asks for an exclusive lock by default, so a shared lock counts as held too. Code 99
    // keeps "held" apart from the 1 it would otherwise give, which can also mean other failures.
    return vrtest::runTool(QStringLiteral("flock"),
        { QStringLiteral("-n"), QStringLiteral("-E"), QStringLiteral("99"), path, QStringLiteral("true") });
}

// Whether the file open on fd is locked by some description, seen through a
// description of our own.
bool descriptorFileLocked(int fd)
{
    // Opening through /proc reaches the same file even when its path now names another one. It
    // also makes a new open file description, which is needed because flock locks belong to the
    // description: a dup of fd would share the lock and see no conflict.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int other = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(other, 0);
    // If this attempt gets the lock, closing the descriptor gives it up again.
    const bool locked = ::flock(other, LOCK_EX | LOCK_NB) != 0;
    ::close(other);
    return locked;
}

// One way of taking a lock. Both methods have the same signature, so a member pointer lets the
// same tests run on each.
struct Form
{
    const char *name;
    int (FileLock::*take)(const QString &, FileLock::Access, FileLock::Missing);
};

// Rows print as their names in test listings.
void PrintTo(const Form &row, std::ostream *os)
{
    *os << row.name;
}

const Form kForms[] = { { "Try", &FileLock::tryLock }, { "Waiting", &FileLock::lock } };

// Runs its tests once with the form that gives up at once and once with the form that waits. No
// one else holds the files in these tests, so the waiting form returns without blocking.
class BothForms : public ::testing::TestWithParam<Form>
{
protected:
    int take(FileLock &lock, const QString &path, FileLock::Access access = FileLock::Access::ReadOnly,
        FileLock::Missing missing = FileLock::Missing::Fail)
    {
        return (lock.*GetParam().take)(path, access, missing);
    }
};

} // namespace

TEST_P(BothForms, Lock_KeepsOtherProcessesOutUntilUnlocked)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    FileLock lock;
    ASSERT_EQ(take(lock, path), 0);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_GE(lock.descriptor(), 0);
    EXPECT_EQ(probe(path), 99);
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(lock.descriptor(), -1);
    EXPECT_EQ(probe(path), 0);
}

TEST_P(BothForms, MissingFile_IsNotCreatedUnlessAsked)
{
    vrtest::TempDir dir;
    FileLock lock;
    EXPECT_EQ(take(lock, dir.file(QStringLiteral("none.zrd"))), ENOENT);
    // A missing folder gives the same error as a missing file.
    EXPECT_EQ(take(lock, dir.file(QStringLiteral("no/such/none.zrd"))), ENOENT);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("none.zrd"))));
    EXPECT_FALSE(lock.isLocked());

    const QString lockFile = dir.file(QStringLiteral("hive.reg.lock"));
    ASSERT_EQ(take(lock, lockFile, FileLock::Access::ReadOnly, FileLock::Missing::Create), 0);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0);
    // The created lock file is open to its owner alone. The usual umask of 022 would not by itself
    // take the read bits from group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(probe(lockFile), 99);
    // Create makes the file only, not the folders above it.
    EXPECT_EQ(take(lock, dir.file(QStringLiteral("no/such/x.lock")), FileLock::Access::ReadOnly,
                  FileLock::Missing::Create),
        ENOENT);
}

TEST_P(BothForms, DescriptorHasTheAccessAskedFor)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    for (const auto access : { FileLock::Access::ReadOnly, FileLock::Access::ReadWrite }) {
        FileLock lock;
        ASSERT_EQ(take(lock, path, access), 0);
        // F_GETFL returns status flags along with the access mode, so the mode has to be masked
        // out before comparing.
        const int mode = ::fcntl(lock.descriptor(), F_GETFL) & O_ACCMODE;
        EXPECT_EQ(mode, access == FileLock::Access::ReadWrite ? O_RDWR : O_RDONLY);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::ValuesIn(kForms), vrtest::RowName());

TEST(FileLock, SecondTryInTheSameProcess_IsASharingViolation)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    FileLock first;
    ASSERT_EQ(first.tryLock(path, FileLock::Access::ReadWrite), 0);
    FileLock second;
    // flock locks conflict between open file descriptions, even inside one process. Locks by fcntl
    // belong to the process and would let this second attempt through.
    const int err = second.tryLock(path);
    EXPECT_EQ(err, EWOULDBLOCK);
    EXPECT_EQ(pf::win32FromErrno(err), pf::win32::ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    // A lock object that failed once can be used again.
    EXPECT_EQ(second.tryLock(path), 0);
}

// Whether this process waits for the lock on `path` (a "->" line of
// /proc/locks with its id and the file's inode).
bool lockIsWaitedFor(const QString &path)
{
    struct stat st
    {
    };
    // /proc/locks names files by inode, not by path, so the inode is looked up first.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // The waiter is a thread, but the kernel lists its request under the id of the whole process.
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    // The colon makes the match cover the whole number: inode 123 must not match a field ending in
    // ":9123".
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // Runs of spaces are folded so that the field positions hold: 1 is the arrow, 5 the
        // process id and 6 the device with the inode. The size check passes over shorter lines,
        // such as the empty piece after the last newline.
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: -> FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"
        if (f.size() >= 7 && f[1] == "->" && f[5] == pid && f[6].endsWith(inode))
            return true;
    }
    return false;
}

TEST(FileLock, WaitingLock_GetsTheFileWhenAnotherProcessLetsGo)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    // flock(1) holds the lock until its command reads a line.
    QProcess holder;
    // flock starts the command only once it has the lock, so "held" on the output proves that the
    // lock is taken.
    holder.start(
        QStringLiteral("flock"), { path, QStringLiteral("-c"), QStringLiteral("echo held; read line") });
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));

    // Atomic because this thread reads it while the waiter may be writing. "result" needs no such
    // care, as it is read only after the join.
    std::atomic<bool> got { false };
    int result = -1;
    FileLock lock;
    std::thread waiter([&] {
        result = lock.lock(path);
        got = true;
    });
    // The waiter is blocked once the kernel lists its request behind the
    // holder's lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockIsWaitedFor(path); }, 10000));
    // Checked before the holder is told to let go; later the waiter could have the lock already.
    EXPECT_FALSE(got.load());
    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(probe(path), 99);
}

TEST(FileLock, Move_CarriesTheLockAndDestructionFreesIt)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    {
        FileLock a;
        ASSERT_EQ(a.tryLock(path), 0);
        // The lock stays with the open file description, so passing the descriptor on never frees
        // it in between.
        FileLock b(std::move(a));
        EXPECT_FALSE(a.isLocked());
        EXPECT_TRUE(b.isLocked());
        FileLock c;
        // Move assignment is a path of its own, apart from the move constructor. From here on c
        // alone holds the lock, and the end of the block frees it.
        c = std::move(b);
        EXPECT_TRUE(c.isLocked());
        EXPECT_EQ(probe(path), 99);
    }
    EXPECT_EQ(probe(path), 0);
}

TEST(LockDescriptor, LocksTheCallersDescriptorUntilItIsClosed)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileLock held;
    ASSERT_EQ(held.tryLock(path), 0);
    // The caller's descriptor and the held lock come from separate opens, so they conflict
    // although both are in this process. With false the call does not wait.
    EXPECT_EQ(pf::fs::lockDescriptor(fd, path, false), EWOULDBLOCK);
    held.unlock();
    ASSERT_EQ(pf::fs::lockDescriptor(fd, path, false), 0);
    EXPECT_EQ(probe(path), 99);
    EXPECT_EQ(pf::fs::lockDescriptor(-1, path, false), EBADF);
    ::close(fd);
    // No unlock is called: closing the only descriptor of that open frees the lock.
    EXPECT_EQ(probe(path), 0);
}

TEST(LockDescriptor, FileReplacedAfterTheOpen_IsStaleAndStaysUnlocked)
{
    vrtest::TempDir dir;
    const QString path = makeFile(dir);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Another writer saves by rename between our open and our lock.
    const QString newer = makeFile(dir, QStringLiteral("desk.zrd.tmp-new"));
    // The rename gives the path a new inode, while fd still refers to the old one.
    ASSERT_EQ(::rename(QFile::encodeName(newer).constData(), QFile::encodeName(path).constData()), 0);
    // A lock on the old inode would keep no one out, since others who open the path get the new
    // file. The call reports this instead of succeeding.
    EXPECT_EQ(pf::fs::lockDescriptor(fd, path, false), ESTALE);
    // The probe by path sees only the new file, so the old one has to be checked through fd.
    EXPECT_FALSE(descriptorFileLocked(fd));
    EXPECT_EQ(probe(path), 0);
    ::close(fd);
    // A lock by path opens the file the path names now.
    FileLock lock;
    ASSERT_EQ(lock.tryLock(path), 0);
    struct stat named;
    struct stat locked;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &named), 0);
    ASSERT_EQ(::fstat(lock.descriptor(), &locked), 0);
    // Equal inodes show that the lock sits on the file the path leads to now.
    EXPECT_EQ(named.st_ino, locked.st_ino);
}
