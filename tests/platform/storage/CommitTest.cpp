// Writing compound files back: when it happens, that a failure or a crash
// never costs the old file, and that the share lock holds throughout.

#include "tests/support/GTestQt.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/storage/StorageErrors_p.h"
#include "tests/platform/storage/StorageTestUtil.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace vrtest;

namespace {

// Yields 0 when stat fails. A save puts a new file in place of the old one, so an inode that
// differs from an earlier reading means the file was written, even if the bytes are the same.
ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Exit code of flock(1) trying the lock without waiting: 0 got it, 99 held.
int probeLock(const QString &path)
{
    // flock(1) opens the path itself, and flock locks belong to the open file, so a lock held by
    // this very process counts as held too. The separate code 99 keeps a held lock apart from a
    // failure of the tool itself.
    return runTool(QStringLiteral("flock"),
        { QStringLiteral("-n"), QStringLiteral("-E"), QStringLiteral("99"), path, QStringLiteral("true") });
}

// There is no Commit here: root goes out of scope at the end, and that release writes the file and
// frees its lock. An ASSERT that fails leaves only this helper, so the calling test runs on
// without the file.
void makeFile(const QString &path, const QByteArray &content)
{
    Ref<IStorage> root;
    ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
    ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), content), S_OK);
}

// kRead takes the share lock, so while another root holds it this returns the marker text instead
// of content. Tests that read through it with a root still open must have opened that root with
// STGM_SHARE_DENY_NONE.
QByteArray streamOf(const QString &path)
{
    Ref<IStorage> root;
    if (openCompoundFile(path, kRead, out(root)) != S_OK)
        return QByteArrayLiteral("<not opened>");
    return getStream(root.get(), QStringLiteral("S"));
}

// Lowers the file size limit for one scope; writes past it fail with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which the
        // code under test can then report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lower = m_old;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        lower.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lower), 0);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler does, so there is no moment when a long
        // write could meet the default handler and end the test run.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Limit and handler both belong to the whole process, so writes from other threads are bound
    // by them too while the object lives.
    rlimit m_old {};
    void (*m_oldHandler)(int);
};

} // namespace

TEST(CompoundFileCommit, LastReleaseOfAChangedRoot_WritesTheFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "first");
    {
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), "second"), S_OK);
        // Nothing reaches the file before the commit or the release.
        EXPECT_EQ(streamOf(path), QByteArray("<not opened>")); // still locked by us
    }
    // The read also shows that the release gave up the lock; otherwise streamOf would return its
    // marker.
    EXPECT_EQ(streamOf(path), QByteArray("second"));
}

TEST(CompoundFileCommit, Commit_WritesNowAndTheReleaseAddsOnlyLaterChanges)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "first");
    Ref<IStorage> root;
    // Sharing is open here so that streamOf can read the file while root still holds it; with
    // kReadWrite the check after the commit would get the marker.
    ASSERT_EQ(openCompoundFile(path, STGM_READWRITE | STGM_SHARE_DENY_NONE, out(root)), S_OK);
    ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), "committed"), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(streamOf(path), QByteArray("committed"));
    const ino_t afterCommit = inodeOf(path);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK); // unchanged: not written again
    EXPECT_EQ(inodeOf(path), afterCommit);
    // A sub-storage's commit does not write the file.
    Ref<IStorage> sub;
    // The new storage is a pending change of the root. Its own Commit succeeds but must leave the
    // inode alone; the write comes when root is released, which the last check sees as a new
    // inode.
    ASSERT_EQ(root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
    ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    sub.reset();
    EXPECT_EQ(inodeOf(path), afterCommit);
    root.reset();
    EXPECT_NE(inodeOf(path), afterCommit);
}

TEST(CompoundFileCommit, RevertedRoot_DropsTheChangesAndLeavesTheFileAsItWas)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "kept");
    // The first mode holds the share lock and the second does not; a revert has to give the same
    // results either way.
    for (const u32 mode : { kReadWrite, u32(STGM_READWRITE | STGM_SHARE_DENY_NONE) }) {
        const QByteArray before = fileBytes(path);
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, mode, out(root)), S_OK);
        // One element is removed and another is added, so the revert has to undo both kinds of
        // change.
        ASSERT_EQ(root->DestroyElement(QStringLiteral("S")), S_OK);
        Ref<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
        ASSERT_EQ(root->Revert(), S_OK);
        // What was open below the root is gone; the root reads the file again.
        Ref<IStream> inner;
        EXPECT_EQ(sub->CreateStream(QStringLiteral("X"), kCreate, out(inner)), STG_E_REVERTED);
        EXPECT_EQ(getStream(root.get(), QStringLiteral("S")), QByteArray("kept"));
        Ref<IStorage> again;
        EXPECT_EQ(root->OpenStorage(QStringLiteral("Sub"), kReadWrite, out(again)), STG_E_FILENOTFOUND);
        // The root stays usable and a second revert drops a later change too.
        ASSERT_EQ(putStream(root.get(), QStringLiteral("T"), "later"), S_OK);
        // With T dropped again the root counts as unchanged, so the releases below have nothing to
        // write and the bytes must match those read at the start of the round.
        ASSERT_EQ(root->Revert(), S_OK);
        sub.reset();
        root.reset();
        EXPECT_EQ(fileBytes(path), before) << "mode " << mode;
    }
    // Without a revert, a change is written on release as before.
    {
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("T"), "after a revert"), S_OK);
    }
    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kRead, out(root)), S_OK);
    EXPECT_EQ(getStream(root.get(), QStringLiteral("T")), QByteArray("after a revert"));
}

TEST(CompoundFileCommit, UnchangedOrReadOnlyFile_IsNeverRewritten)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "same");
    // The inode is compared rather than the content, because a rewrite with the same bytes would
    // pass a comparison of content.
    const ino_t before = inodeOf(path);
    for (const u32 mode : { kRead, kReadWrite }) {
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, mode, out(root)), S_OK);
        // Reading the stream makes sure that access alone does not mark the root as changed.
        EXPECT_EQ(getStream(root.get(), QStringLiteral("S")), QByteArray("same"));
    }
    EXPECT_EQ(inodeOf(path), before);
    // No temporary file may be left beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("f.cfb") });
}

TEST(CompoundFileCommit, FailedWrite_LeavesTheOldFileAndKeepsTheChanges)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "old");
    const QByteArray before = fileBytes(path);
    // 300000 bytes are well past the 65536 allowed below, so the write breaks off part way and not
    // at its start.
    const QByteArray changed = patternBytes(300000, 6);
    Ref<IStorage> root;
    ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
    ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), changed), S_OK);
    {
        // The limit covers the first commit only. The second one runs after this scope, with the
        // old limit back.
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_WRITEFAULT);
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("f.cfb") });
    // The file is still ours and the change still there for the next try.
    EXPECT_EQ(probeLock(path), 99);
    // The stream is not put again: this commit can only succeed with the right content if the
    // failed one kept the change.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // streamOf needs the lock, so the root has to let go of the file first.
    root.reset();
    EXPECT_EQ(streamOf(path), changed);
}

TEST(CompoundFileCommit, ReadOnlyFolder_FailsTheWriteAndKeepsTheFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP()
            << "permissions do not bind root; FailedWrite_LeavesTheOldFileAndKeepsTheChanges covers it";
    TempDir dir;
    const QString folder = dir.file(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/f.cfb");
    makeFile(path, "old");
    const QByteArray before = fileBytes(path);
    // This comes after makeFile, which must still create a file in the folder. Without write
    // permission on the folder no new file can be made there, while f.cfb itself can still be
    // opened for writing.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        // The scope ends before the folder becomes writable again. The failed commit leaves the
        // change pending, so a release after that point could still write "new" over the old file.
        Ref<IStorage> root;
        ASSERT_EQ(openCompoundFile(path, kReadWrite, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), "new"), S_OK);
        EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_WRITEFAULT);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(CompoundFileCommit, WriteFailures_MapToFullMediumOrWriteFault)
{
    struct Row
    {
        int err;
        HResult expected;
    };
    // A full disk and a used-up quota both count as a full medium; the other errors are write
    // faults. EFBIG is what the FileSizeLimit test runs into.
    const Row rows[]
        = { { ENOSPC, STG_E_MEDIUMFULL }, { EDQUOT, STG_E_MEDIUMFULL }, { EFBIG, STG_E_WRITEFAULT },
              { EIO, STG_E_WRITEFAULT }, { EACCES, STG_E_WRITEFAULT }, { EROFS, STG_E_WRITEFAULT } };
    for (const Row &r : rows)
        EXPECT_EQ(storage::hresultForWriteErrno(r.err), r.expected) << r.err;
}

TEST(CompoundFileCommit, ProcessKilledBeforeTheRename_LeavesTheOldFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "old");
    const QByteArray before = fileBytes(path);
    // The statement runs in a child process, so the hook and the kill do not touch the test
    // runner. If the hook is not reached, the child ends with exit code 0 and the check for
    // SIGKILL fails.
    EXPECT_EXIT(
        {
            fs::setReplaceHook([](fs::ReplaceStage stage) {
                // SIGKILL cannot be caught, so no destructor or cleanup runs and the temporary
                // file stays behind for the checks below.
                if (stage == fs::ReplaceStage::TemporaryWritten)
                    ::kill(::getpid(), SIGKILL);
            });
            IStorage *root = nullptr;
            if (openCompoundFile(path, kReadWrite, &root) == S_OK
                && putStream(root, QStringLiteral("S"), patternBytes(100000)) == S_OK)
                root->Commit(STGC_DEFAULT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(fileBytes(path), before);
    // The lock ended with the killed process, so the file opens without any cleanup.
    EXPECT_EQ(streamOf(path), QByteArray("old"));
    // The killed writer got as far as its temporary file.
    const QStringList left = QDir(dir.path()).entryList({ QStringLiteral("f.cfb.tmp-*") }, QDir::Files);
    ASSERT_EQ(left.size(), 1);
    // The temporary file already holds the stream of 100000 bytes, so it must be larger than the
    // old file with its three.
    EXPECT_GT(QFileInfo(dir.file(left.first())).size(), before.size());
}

TEST(CompoundFileCommit, PermissionsAndLinks_AreKept)
{
    TempDir dir;
    const QString real = dir.file(QStringLiteral("real.cfb"));
    const QString link = dir.file(QStringLiteral("link.cfb"));
    makeFile(real, "old");
    // A save makes a new file, which would not have this mode by itself; it has to be carried over
    // from the old one.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));
    {
        Ref<IStorage> root;
        // Opened through the link, the file must be replaced where the link points. A rename onto
        // the link's own path would turn the link into a plain file and leave real.cfb old.
        ASSERT_EQ(openCompoundFile(link, kReadWrite, out(root)), S_OK);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), "new"), S_OK);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(streamOf(real), QByteArray("new"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// --- sharing -----------------------------------------------------------------

TEST(CompoundFileShare, SecondLockingOpen_IsAShareViolation)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "x");
    // Each of the nine pairs must clash, two readers included: these modes all take the same
    // exclusive lock.
    const u32 lockingModes[] = { kRead, kReadWrite, STGM_READ | STGM_SHARE_DENY_WRITE };
    for (const u32 first : lockingModes) {
        Ref<IStorage> holder;
        ASSERT_EQ(openCompoundFile(path, first, out(holder)), S_OK);
        for (const u32 second : lockingModes) {
            Ref<IStorage> other;
            EXPECT_EQ(openCompoundFile(path, second, out(other)), STG_E_SHAREVIOLATION)
                << first << "/" << second;
            EXPECT_EQ(other, nullptr);
        }
        EXPECT_EQ(probeLock(path), 99);
    }
    // All released: the file is free again.
    EXPECT_EQ(probeLock(path), 0);
    Ref<IStorage> again;
    EXPECT_EQ(openCompoundFile(path, kReadWrite, out(again)), S_OK);
}

TEST(CompoundFileShare, DenyNone_TakesNoLock)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "x");
    Ref<IStorage> loose;
    ASSERT_EQ(openCompoundFile(path, STGM_READ | STGM_SHARE_DENY_NONE, out(loose)), S_OK);
    EXPECT_EQ(probeLock(path), 0);
    Ref<IStorage> exclusive;
    // An open without a lock does not stand in the way of a locking one, and the next open shows
    // the reverse: deny-none gets in although the lock is now held.
    EXPECT_EQ(openCompoundFile(path, kReadWrite, out(exclusive)), S_OK);
    Ref<IStorage> second;
    EXPECT_EQ(openCompoundFile(path, STGM_READ | STGM_SHARE_DENY_NONE, out(second)), S_OK);
}

TEST(CompoundFileShare, LockFollowsTheFileAcrossCommits)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    Ref<IStorage> root;
    ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
    EXPECT_EQ(probeLock(path), 99); // a new file is locked from the start
    for (int i = 0; i < 3; ++i) {
        // The lock belongs to a file, not to a path. When a commit puts a new file at the path,
        // the lock on the old one no longer protects it, so the new file needs a lock of its own.
        const ino_t before = inodeOf(path);
        ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), QByteArray::number(i)), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
        ASSERT_NE(inodeOf(path), before); // a new file took the old one's place...
        EXPECT_EQ(probeLock(path), 99); // ...and is locked as well
        Ref<IStorage> other;
        EXPECT_EQ(openCompoundFile(path, kRead, out(other)), STG_E_SHAREVIOLATION);
    }
    root.reset();
    EXPECT_EQ(probeLock(path), 0);
    // The rounds write "0", "1" and "2", so the last commit is the one that stays.
    EXPECT_EQ(streamOf(path), QByteArray("2"));
}

TEST(CompoundFileShare, CreateOverALockedFile_IsAShareViolationAndChangesNothing)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.cfb"));
    makeFile(path, "kept");
    const QByteArray before = fileBytes(path);
    // The lock is taken directly, without a storage object, and plays the part of another user of
    // the file.
    fs::FileLock held;
    ASSERT_EQ(held.tryLock(path), 0);
    // Deny-none lets an open pass a held lock, but not a create, which would replace the content
    // under the holder.
    for (const u32 mode : { kCreate, STGM_READWRITE | STGM_SHARE_DENY_NONE | STGM_CREATE }) {
        Ref<IStorage> root;
        EXPECT_EQ(createCompoundFile(path, mode, out(root)), STG_E_SHAREVIOLATION) << mode;
    }
    EXPECT_EQ(fileBytes(path), before);
    held.unlock();
    Ref<IStorage> root;
    // The same call succeeds once the lock is gone, so the lock was the reason for the refusals.
    EXPECT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
}
