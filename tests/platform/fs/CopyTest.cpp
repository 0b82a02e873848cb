// Copying files and folders into a folder: the bytes, the permissions and the
// time of the last change come along; links stay links; a cancelled copy
// leaves no part of the file behind.

#include "platform/core/HResult.h"
#include "platform/fs/Folders.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Returns nothing because the ASSERT macros leave a function with a plain return.
void write(const QString &path, const QByteArray &bytes, const QDateTime &changed)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    // Bytes still in the buffer would be written on close and move the time to now, so they go out
    // before the time is set.
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing copy differs from the bytes the
    // tests write, which are never empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a temporary folder with src, src/sub and an empty dest, removed with the
// fixture.
class FolderCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("src/sub"));
        QDir(m_dir.path()).mkpath(QStringLiteral("dest"));
    }
    QString at(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

    QTemporaryDir m_dir;
    // A fixed time long past, so a copy that merely got the time of copying cannot match. It is in
    // UTC, and the checks convert to UTC before they compare.
    const QDateTime m_then = QDateTime(QDate(2011, 4, 5), QTime(6, 7, 8), Qt::UTC);
};

} // namespace

TEST_F(FolderCopy, FilesKeepBytesPermissionsAndTheirTime)
{
    write(at(QStringLiteral("src/a.txt")), "alpha", m_then);
    // The second file lies one folder deeper and has a time three days later, so a time taken from
    // the wrong file would show.
    write(at(QStringLiteral("src/sub/b.bin")), QByteArray(200000, 'b'), m_then.addDays(3));
    // The execute bit is not among the bits a newly created file gets by default, so it reaches
    // the copy only if the permissions are carried over.
    QFile::setPermissions(
        at(QStringLiteral("src/a.txt")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pf::fs::CopyOptions options;
    // The folder itself goes into dest, so src/a.txt arrives as dest/src/a.txt. A result of 0 is
    // success.
    ASSERT_EQ(pf::fs::copyInto(at(QStringLiteral("src")), at(QStringLiteral("dest")), options), 0u);
    struct Row
    {
        const char *path;
        QDateTime changed;
    };
    const Row rows[] = { { "a.txt", m_then }, { "sub/b.bin", m_then.addDays(3) } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.path);
        const QString from = at(QStringLiteral("src/") + QLatin1String(r.path));
        const QString to = at(QStringLiteral("dest/src/") + QLatin1String(r.path));
        EXPECT_EQ(read(to), read(from));
        EXPECT_EQ(QFileInfo(to).lastModified().toUTC(), r.changed);
        EXPECT_EQ(QFileInfo(to).permissions(), QFileInfo(from).permissions());
    }
    // The files of a folder alone, into a folder that exists.
    pf::fs::CopyOptions quiet;
    // Here no folder level is added: src/a.txt lands directly as dest/src/sub/a.txt.
    ASSERT_EQ(pf::fs::copyContents(at(QStringLiteral("src")), at(QStringLiteral("dest/src/sub")), quiet), 0u);
    EXPECT_EQ(QFileInfo(at(QStringLiteral("dest/src/sub/a.txt"))).lastModified().toUTC(), m_then);
}

TEST_F(FolderCopy, ALinkStaysALink)
{
    write(at(QStringLiteral("src/target.txt")), "t", m_then);
    // The link text is relative and is resolved from the folder the link lies in. Copied
    // unchanged, it names the copied target; made absolute, it would still lead back into src.
    ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), at(QStringLiteral("src/link"))));
    pf::fs::CopyOptions options;
    ASSERT_EQ(pf::fs::copyInto(at(QStringLiteral("src")), at(QStringLiteral("dest")), options), 0u);
    const QFileInfo link(at(QStringLiteral("dest/src/link")));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), at(QStringLiteral("dest/src/target.txt")));
}

TEST_F(FolderCopy, ACancelledCopyLeavesNoPartOfTheFile)
{
    write(at(QStringLiteral("src/big.bin")), QByteArray(300000, 'x'), m_then);
    pf::fs::CopyOptions options;
    // Returning false stops the copy. A report of 65536 bytes or more does so, and the file's
    // 300000 bytes are well past that point.
    options.progress = [](qint64 done, qint64) { return done < 65536; };
    EXPECT_NE(pf::fs::copyInto(at(QStringLiteral("src/big.bin")), at(QStringLiteral("dest")), options), 0u);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("dest/big.bin"))));
}

// A file replaced by a copy on a full disk keeps its old bytes: the copy
// goes beside it and takes its place only when whole.
TEST_F(FolderCopy, AFullDiskLeavesTheReplacedFileAsItWas)
{
    // The disk holds 65536 bytes and has to be mounted before anything is written below "full", or
    // the files would land in the folder underneath.
    vrtest::SmallDisk disk(at(QStringLiteral("full")), 64 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    write(at(QStringLiteral("src/big.bin")), QByteArray(300000, 'x'), m_then);
    write(at(QStringLiteral("full/big.bin")), "old", m_then);
    // The old file has to be on the disk before the filler takes the remaining room.
    ASSERT_TRUE(disk.fillUp());
    pf::fs::CopyOptions options;
    EXPECT_EQ(pf::fs::copyInto(at(QStringLiteral("src/big.bin")), at(QStringLiteral("full")), options),
        pf::win32::ERROR_DISK_FULL);
    EXPECT_EQ(read(at(QStringLiteral("full/big.bin"))), QByteArray("old"));
    // The list comes sorted by name; "filler" is the file that fillUp made.
    EXPECT_EQ(QDir(at(QStringLiteral("full"))).entryList(QDir::Files),
        (QStringList { QStringLiteral("big.bin"), QStringLiteral("filler") }));
}

// Each file that exists at the destination is put to the prompts: a "to
// all" answer holds for the rest of the copy, Cancel stops it, and without
// prompts the copy replaces without asking.
TEST_F(FolderCopy, ExistingFiles_AreAskedAboutAndTheAnswersHold)
{
    using A = pf::ReplaceAnswer;
    // One way to answer. "asked" is the number of questions expected for the two existing files,
    // and "left" is what both destination files hold afterwards.
    struct Row
    {
        const char *name;
        bool withPrompts;
        QList<A> answers;
        int asked;
        QByteArray left;
        bool cancelled;
    };
    // A plain Yes covers one file, so two files bring two questions, while a "to all" answer
    // brings one. Cancel at the first file leaves the second unvisited, so both stay "old".
    const Row rows[] = {
        { "yes to all: asked once", true, { A::YesToAll }, 1, "new", false },
        { "no to all: asked once, both kept", true, { A::NoToAll }, 1, "old", false },
        { "yes each time", true, { A::Yes }, 2, "new", false },
        { "cancel stops at the first", true, { A::Cancel }, 1, "old", true },
        { "no prompts: replaced unasked", false, {}, 0, "new", false },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("src"))));
        ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("dest/src"))));
        // The rows share one tree, so both sides are written anew each time; otherwise a row that
        // left "new" would hide what the next one does.
        for (const char *name : { "a.txt", "b.txt" }) {
            write(at(QStringLiteral("src/") + QLatin1String(name)), "new", m_then);
            write(at(QStringLiteral("dest/src/") + QLatin1String(name)), "old", m_then);
        }
        RecordingPrompts prompts;
        prompts.answerReplace(r.answers);
        pf::fs::CopyOptions options;
        if (r.withPrompts)
            options.prompts = &prompts;
        const pf::u32 result
            = pf::fs::copyInto(at(QStringLiteral("src")), at(QStringLiteral("dest")), options);
        // A cancelled copy reports an error, whereas files kept by "no to all" still count as
        // success.
        EXPECT_EQ(result != 0, r.cancelled);
        EXPECT_EQ(prompts.asked.size(), r.asked);
        // The question names the file about to be replaced, not the one being copied.
        for (const RecordingPrompts::Asked &a : prompts.asked)
            EXPECT_TRUE(a.prompt.path.startsWith(at(QStringLiteral("dest/src/"))))
                << a.prompt.path.toStdString();
        for (const char *name : { "a.txt", "b.txt" })
            EXPECT_EQ(read(at(QStringLiteral("dest/src/") + QLatin1String(name))), r.left) << name;
    }
}
