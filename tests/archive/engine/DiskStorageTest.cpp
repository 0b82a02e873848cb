// Disk files and directories on real temporary folders: open and create,
// time stamps, renames (also the letter-case fault), volume names, spanned
// writing up to the last volume number, temporary names.
#include "tests/support/GTestQt.h"

#include "archive/engine/ALDir.h"
#include "archive/engine/ALFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ALFile and the POSIX calls take char pointers, so the name is encoded into the file system's
// bytes here. A caller that needs the pointer beyond one statement keeps the returned array in a
// variable, since constData() points into it.
QByteArray path(const vrtest::TempDir &dir, const char *name)
{
    return QFile::encodeName(dir.file(QString::fromUtf8(name)));
}

// WriteOnly truncates, so an existing file gets exactly these bytes, which are on disk once f goes
// out of scope. The ASSERT leaves only this helper: after a failed open the calling test is marked
// as failed but runs on.
void writeFile(const QByteArray &p, const QByteArray &data)
{
    QFile f(QFile::decodeName(p));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that can't be opened reads as "<missing>", while an empty one gives an empty array. One
// comparison can therefore check both content and absence.
QByteArray readFile(const QByteArray &p)
{
    QFile f(QFile::decodeName(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ALFile, CreateWriteReopen_KeepsBytesSizeAndTime)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "sub/deeper/out.bin");
    ALFile f(p.constData());
    // The time is set before Create and must come back from the disk later. The odd second is
    // deliberate: DOS times count in steps of two seconds, so 7 shows the rounding and an even
    // value would not.
    f.m_timeDate.m_year = 2004, f.m_timeDate.m_month = 4, f.m_timeDate.m_day = 28;
    f.m_timeDate.m_hour = 10, f.m_timeDate.m_minute = 0, f.m_timeDate.m_second = 7;
    ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail(); // missing folders are made
    std::vector<unsigned char> data(10000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(f.WriteBuffer(data.data(), 10000), 10000u);
    EXPECT_EQ(f.Close(), 0);
    // The size stays readable after Close.
    EXPECT_EQ(f.GetSize(), 10000);

    // A second object is used so that size and time come from the disk and not from what the
    // writing object still remembers.
    ALFile in(p.constData());
    ASSERT_EQ(in.Open(), 0);
    EXPECT_EQ(in.GetSize(), 10000);
    // Stamped at DOS resolution: 10:00:07 becomes 10:00:06 local time.
    EXPECT_EQ(in.m_timeDate.m_hour, 10);
    EXPECT_EQ(in.m_timeDate.m_second, 6);
    std::vector<unsigned char> back(10000);
    EXPECT_EQ(in.ReadBuffer(back.data(), 10000), 10000u);
    EXPECT_EQ(back, data);
    // The end of the data reads as -1, which can't be mistaken for a byte, since those are 0 to
    // 255.
    EXPECT_EQ(in.ReadChar(), -1);
}

TEST(ALFile, Create_ReplacesAReadOnlyFileAndNeverFollowsALink)
{
    vrtest::TempDir dir;
    const QByteArray ro = path(dir, "ro.txt");
    writeFile(ro, "old");
    ::chmod(ro.constData(), 0444);
    ALFile f(ro.constData());
    // Opening a 0444 file for writing is refused to anyone but root, so Create has to put a new
    // file in its place.
    ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail();
    f.WriteBuffer(reinterpret_cast<const unsigned char *>("new"), 3);
    f.Close();
    EXPECT_EQ(readFile(ro), "new");

    const QByteArray victim = path(dir, "victim.txt");
    const QByteArray link = path(dir, "link.txt");
    writeFile(victim, "keep me");
    // Had Create opened the link's target, the "x" written below would land in victim.txt. Both
    // ends are checked: the target keeps its text, and the link's name becomes an ordinary file.
    ASSERT_EQ(::symlink(victim.constData(), link.constData()), 0);
    ALFile out(link.constData());
    ASSERT_EQ(out.Create(), 0);
    out.WriteBuffer(reinterpret_cast<const unsigned char *>("x"), 1);
    out.Close();
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_FALSE(QFileInfo(QFile::decodeName(link)).isSymLink());
}

// A new file is nowhere in its folder until it is whole: a kill leaves
// nothing; a bad status leaves nothing; a file that takes the name while the
// new one is written is replaced whole, its mode and time as a new file's.
TEST(ALFile, ANewFileIsInItsFolderOnlyOnceItIsWhole)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "new/out.txt");
    const QString folder = dir.file(QStringLiteral("new"));
    // The folder is read afresh on each call. Hidden and system entries are included so that a
    // temporary file with a leading dot would show up too.
    const auto entries = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    struct Case
    {
        const char *name;
        bool takenMeanwhile;
        bool failed;
        // The folder's whole listing after Close; an empty list means that no leftover of any kind
        // is accepted.
        QStringList after;
        QByteArray content;
    };
    const Case cases[] = {
        { "free name", false, false, { QStringLiteral("out.txt") }, "whole" },
        { "taken meanwhile", true, false, { QStringLiteral("out.txt") }, "whole" },
        { "failed write", false, true, {}, "<missing>" },
        { "failed write, taken meanwhile", true, true, { QStringLiteral("out.txt") }, "theirs" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder. Removing it gives each a clean start, and Create has to make
        // it again.
        QDir(folder).removeRecursively();
        ALFile f(p.constData());
        f.m_timeDate.m_year = 2012, f.m_timeDate.m_month = 6, f.m_timeDate.m_day = 1;
        // Bit 0x01 is the read-only attribute. In the case where the name is taken, the other file
        // is writable, so the mode checked at the end can only come from this attribute.
        f.m_attributes.SetFromWinOSAttributes(0x01);
        ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail();
        EXPECT_EQ(f.WriteBuffer(reinterpret_cast<const unsigned char *>("whole"), 5), 5u);
        // The bytes are pushed out before the folder is listed; otherwise an empty listing might
        // only mean that they were still in the buffer.
        f.FlushBuffer();
        EXPECT_EQ(entries(), QStringList()) << "written, not yet whole";
        if (c.takenMeanwhile)
            writeFile(p, "theirs");
        // No write really fails here: the error is only recorded in the status. It has to be there
        // before Close, which decides by it whether the file takes its name or is dropped.
        if (c.failed)
            f.m_status.SetError(-1984, "damaged");
        f.Close();
        EXPECT_EQ(entries(), c.after);
        EXPECT_EQ(readFile(p), c.content);
        if (!c.failed) {
            // The word struct is needed because stat is also the name of a function. The empty
            // braces set all fields to zero.
            struct stat st
            {
            };
            ASSERT_EQ(::stat(p.constData(), &st), 0);
            // 0222 masks the write bits of owner, group and others: mode 0444 gives 0, while 0644
            // would leave 0200.
            EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only as its attribute says";
            ALFile in(p.constData());
            ASSERT_EQ(in.Open(), 0);
            EXPECT_EQ(in.m_timeDate.m_year, 2012);
        }
    }
}

// An extraction that found the name free tells the file so; what is on the
// disk by the time the file is whole still wins: a file or a link there is
// replaced, never written through; a folder there stays, and the new file
// fails with the reason.
TEST(ALFile, ANameSeenFreeThatIsTakenBeforeTheFileIsWhole_IsNeverWrittenThrough)
{
    vrtest::TempDir dir;
    enum Taken { File, Link, Folder };
    struct Case
    {
        const char *name;
        Taken taken;
        // Whether Close is expected to succeed and put the new file under the name.
        bool whole;
    };
    const Case cases[] = {
        { "a file with a second name", File, true },
        { "a link to another file", Link, true },
        { "a folder", Folder, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's text doubles as its folder name, so no case sees the files of another.
        const QString folder = dir.file(QString::fromUtf8(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray p = QFile::encodeName(folder + QStringLiteral("/out.txt"));
        const QByteArray other = QFile::encodeName(folder + QStringLiteral("/other.txt"));
        ALFile f(p.constData());
        // The flag is true at this moment, and Create runs while the name is still free. The name
        // is taken only after the data is written, so Close meets a flag that no longer holds.
        f.m_nameSeenFree = true;
        ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail();
        EXPECT_EQ(f.WriteBuffer(reinterpret_cast<const unsigned char *>("whole"), 5), 5u);
        writeFile(other, "theirs");
        // Both kinds of link lead from out.txt to the bytes of other.txt: the hard link is a
        // second name of the same file, the symbolic link points to it. Writing in place through
        // either would change other.txt, which is why that file is read back after Close.
        if (c.taken == File)
            ASSERT_EQ(::link(other.constData(), p.constData()), 0);
        else if (c.taken == Link)
            ASSERT_EQ(::symlink(other.constData(), p.constData()), 0);
        else
            ASSERT_TRUE(QDir().mkdir(QFile::decodeName(p)));
        const int closed = f.Close();
        EXPECT_EQ(readFile(other), "theirs");
        if (c.whole) {
            EXPECT_EQ(closed, 0) << f.m_status.GetStatusDetail();
            EXPECT_EQ(readFile(p), "whole");
            EXPECT_FALSE(QFileInfo(QFile::decodeName(p)).isSymLink());
        } else {
            EXPECT_EQ(closed, -1995);
            // The words of a folder found there at the start.
            ALFile early(p.constData());
            // Here the folder is already there when Create runs. Code and text have to match those
            // of the late discovery in Close, so the user reads the same reason whenever the
            // folder turns up.
            EXPECT_EQ(early.Create(), -1995);
            EXPECT_STREQ(f.m_status.GetStatusDetail(), early.m_status.GetStatusDetail());
            EXPECT_TRUE(QFileInfo(QFile::decodeName(p)).isDir());
        }
        // AllEntries is needed because in the last case out.txt is a folder. The list is sorted by
        // name, so other.txt comes first.
        EXPECT_EQ(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({ QStringLiteral("other.txt"), QStringLiteral("out.txt") }))
            << "no temporary name stays";
    }
}

TEST(ALFile, ReadOnlyAttribute_IsStampedOnClose)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "locked.txt");
    ALFile f(p.constData());
    f.m_timeDate.m_year = 2010, f.m_timeDate.m_month = 1, f.m_timeDate.m_day = 1;
    f.m_attributes.SetFromWinOSAttributes(0x01);
    ASSERT_EQ(f.Create(), 0);
    f.Close();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(p.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ALFile in(p.constData());
    ASSERT_EQ(in.Open(), 0);
    // A set attribute is answered with -1, not 1, as Directory() does in the ALDir test below.
    // Compare with 0 rather than with 1.
    EXPECT_EQ(in.m_attributes.ReadOnly(), -1);
}

TEST(ALFile, Errors_ExactStatusAndText)
{
    vrtest::TempDir dir;
    const QByteArray missing = path(dir, "nope.zip");
    ALFile f(missing.constData());
    EXPECT_EQ(f.Open(), -1995);
    // The whole text is compared, including the carriage return and line feed, so any change to
    // the wording or line ends fails here.
    EXPECT_EQ(QString::fromUtf8(f.m_status.GetStatusDetail()),
        QStringLiteral("Failure by opening the file:\"%1\"\nReason: The system cannot find the file "
                       "specified.\r\nOperation canceled!")
            .arg(QFile::decodeName(missing)));
    EXPECT_EQ(f.Open(), -1995); // sticky

    // A name of 300 characters is fine; the file system's 4096 is not.
    const std::string deep = std::string(path(dir, "deep").constData()) + "/" + std::string(200, 'd') + "/"
        + std::string(99, 'f');
    // The two parts have 200 and 99 characters, each below the usual limit of 255 for a single
    // name, while the path as a whole passes 300. Neither folder exists yet, so Create has to make
    // both.
    ALFile longPath(deep.c_str());
    EXPECT_EQ(longPath.Create(), 0) << longPath.m_status.GetStatusDetail();
    longPath.Close();
    EXPECT_TRUE(QFile::exists(QFile::decodeName(deep.c_str())));
    // 1 + 200 + 1 + 4000 gives 4202 characters, more than the 4096 allowed for a path. Create must
    // refuse it with a message that still names the file.
    const std::string longName = "/" + std::string(200, 'a') + "/" + std::string(4000, 'a');
    ALFile tooLong(longName.c_str());
    EXPECT_EQ(tooLong.Create(), -1995);
    EXPECT_THAT(tooLong.m_status.GetStatusDetail(), ::testing::StartsWith("For the file: /aaaa"));

    ALFile deleting(path(dir, "gone.txt").constData());
    EXPECT_EQ(deleting.Delete(), -1996);
    EXPECT_THAT(deleting.m_status.GetStatusDetail(), ::testing::StartsWith("Failure deleting file "));
}

TEST(ALFile, Rename_Table)
{
    vrtest::TempDir dir;
    const QByteArray a = path(dir, "a.zip"), b = path(dir, "b.zip"), upper = path(dir, "A.ZIP");

    writeFile(a, "A");
    ALFile f(a.constData());
    EXPECT_EQ(f.Rename(b.constData(), 1), 0); // target missing: moved
    EXPECT_EQ(readFile(b), "A");
    // The object follows its file: after a rename that worked, m_name holds the new name. That is
    // why the next steps create a.zip again and use a fresh object for it.
    EXPECT_STREQ(f.m_name.GetSafeName(), b.constData());

    writeFile(a, "other");
    ALFile g(a.constData());
    EXPECT_EQ(g.Rename(b.constData(), 1), 0); // target there: deleted first
    EXPECT_EQ(readFile(b), "other");

    writeFile(a, "A2");
    ALFile h(a.constData());
    EXPECT_EQ(h.Rename(b.constData(), 0), -1996); // without deleting: refused
    EXPECT_EQ(readFile(b), "other");

    // Names that differ only in case: one name in case mode 3.
    ALFile same(a.constData(), 4096, AL_IGNORE_CASE);
    EXPECT_EQ(same.Rename(upper.constData(), 1), -1996);
    // The text gives the wanted name first and the present one second.
    EXPECT_EQ(QString::fromUtf8(same.m_status.GetStatusDetail()),
        QStringLiteral("Error attempting to rename %1 to %2. Can't rename to the same name!")
            .arg(QFile::decodeName(upper), QFile::decodeName(a)));
    // The refusal has to come before anything is deleted, although the argument 1 would allow
    // deleting the target.
    EXPECT_EQ(readFile(a), "A2");
}

TEST(ALFile, Rename_CaseOnlyChangeOnOneFile_NeverDeletesTheSource)
{
    // On a case-insensitive file system "x.zip" and "X.ZIP" are one file; a
    // hard link stands in for that here.
    vrtest::TempDir dir;
    const QByteArray lower = path(dir, "x.zip"), upper = path(dir, "X.ZIP");
    writeFile(lower, "data");
    ASSERT_EQ(::link(lower.constData(), upper.constData()), 0);
    ALFile f(lower.constData(), 4096, AL_MIXED);
    // The argument 1 asks for an existing target to be deleted first. If both names are one file,
    // that deletion would take the source with it. Only the new name is checked afterwards,
    // because a POSIX rename between two hard links of one file succeeds and leaves both names in
    // place.
    EXPECT_EQ(f.Rename(upper.constData(), 1), 0) << f.m_status.GetStatusDetail();
    EXPECT_EQ(readFile(upper), "data");
}

TEST(ALFile, RenameToBackupAndUnRename)
{
    vrtest::TempDir dir;
    const QByteArray zip = path(dir, "x.zip"), bak = path(dir, "x.bak");
    writeFile(zip, "zip");
    ALFile f(zip.constData());
    EXPECT_EQ(f.RenameToBackup(1), 0);
    EXPECT_EQ(readFile(bak), "zip");
    EXPECT_STREQ(f.m_name.GetSafeName(), bak.constData());
    // UnRename is given no name, so the object has to remember the one it had before the backup.
    EXPECT_EQ(f.UnRename(1), 0);
    EXPECT_EQ(readFile(zip), "zip");
    EXPECT_FALSE(QFile::exists(QFile::decodeName(bak)));
}

TEST(ALFile, VolumeNames_Table)
{
    // disk counts from 0 and the extension from 1, with at least two digits: disk 0 gives .z01,
    // disk 9 gives .z10. With ignoreExt 0 the number is added after ".zip", otherwise it replaces
    // the extension. A non-zero last yields the set's own name whatever the disk is. In
    // "dir.v1/set" the dot belongs to the folder and must not be taken for an extension.
    struct Row
    {
        const char *name;
        int ignoreExt;
        int disk;
        int last;
        const char *expected;
    };
    const Row rows[] = {
        { "archive.zip", 0, 0, 0, "archive.zip.z01" }, { "archive.zip", 0, 1, 0, "archive.zip.z02" },
        { "archive.zip", 0, 5, 1, "archive.zip" }, { "a:\\data.zip", 1, 0, 0, "a:\\data.z01" },
        { "a:\\data.zip", 1, 1, 0, "a:\\data.z02" }, { "a:\\data.zip", 1, 2, 1, "a:\\data.zip" },
        { "dir.v1/set", 1, 9, 0, "dir.v1/set.z10" },
        { "a:\\data.zip", 2, 0, 0, "a:\\data.z01" }, // any non-zero value asks
    };
    for (const Row &r : rows) {
        ALFile f(r.name);
        f.SetSpanMode(0);
        f.IgnoreExtInVolumeName(r.ignoreExt);
        f.UpdateSpanMode(static_cast<unsigned short>(r.disk + 1));
        f.SetCurrentDisk(r.disk);
        EXPECT_STREQ(f.GetVolumeName(r.last, nullptr).GetSafeName(), r.expected) << r.name << " " << r.disk;
    }
    // Without a span mode the name comes back unchanged, even when the last volume is not asked
    // for.
    ALFile plain("archive.zip");
    EXPECT_STREQ(plain.GetVolumeName(0, nullptr).GetSafeName(), "archive.zip");
}

TEST(ALFile, SpannedWrite_SplitsIntoVolumesAndReadsBack)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "set.zip");
    ALFile f(p.constData());
    ASSERT_EQ(f.SetSpanMode(1024), 1);
    ASSERT_EQ(f.Create(), 0);
    std::vector<unsigned char> data(3000);
    // 251 does not divide 1024, so the volumes start with different bytes: 0, then 1024 % 251 =
    // 20, then 2048 % 251 = 40. A volume read twice or out of order would show in the comparison.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i % 251);
    EXPECT_EQ(f.WriteBuffer(data.data(), 3000), 3000u);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(readFile(p + ".z01").size(), 1024);
    EXPECT_EQ(readFile(p + ".z02").size(), 1024);
    // Two full volumes take 2048 of the 3000 bytes, which leaves 952.
    EXPECT_EQ(readFile(p + ".z03").size(), 952);

    // The last volume goes under the set's name; reading moves on by itself.
    ASSERT_TRUE(QFile::rename(QFile::decodeName(p + ".z03"), QFile::decodeName(p)));
    ALFile in(p.constData());
    in.UpdateSpanMode(2);
    ASSERT_EQ(in.Open(), 0);
    // Disks count from 0, so the third volume is disk 2. This has to be set before SeekVolume,
    // which then leaves the open file for .z01.
    in.SetCurrentDisk(2); // the file opened by its own name is the last volume
    ASSERT_EQ(in.SeekVolume(0, 0), 0) << in.m_status.GetStatusDetail();
    std::vector<unsigned char> back(3000);
    EXPECT_EQ(in.ReadBuffer(back.data(), 3000), 3000u);
    EXPECT_EQ(back, data);
    EXPECT_EQ(in.SeekVolume(1, 10), 0);
    // Volume 1 begins at byte 1024 of the whole, so offset 10 in it is byte 1034.
    EXPECT_EQ(in.ReadChar(), data[1034]);
}

// Which file a storage is on: its name until a volume file is in use, and
// again once it is closed.
TEST(ALFile, FileInUse_IsTheVolumeWhileOneIsOpenElseTheName)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "set.zip");
    const QByteArray plainPath = path(dir, "plain.bin");
    ALFile plain(plainPath.constData());
    ALFile set(p.constData());
    ASSERT_EQ(set.SetSpanMode(1024), 1);
    std::vector<unsigned char> data(1500, 7);
    // The rows are steps and not independent cases: each one builds on the state left by those
    // before it, so their order matters. The actions run in the loop below, not while the table is
    // built.
    struct Row
    {
        const char *step;
        ALFile &file;
        std::function<void()> act;
        QByteArray volume; // empty: none
        QByteArray inUse;
    };
    const Row rows[] = {
        { "new", plain, [] {}, "", plainPath },
        { "created", plain, [&] { ASSERT_EQ(plain.Create(), 0); }, plainPath, plainPath },
        { "closed", plain, [&] { EXPECT_EQ(plain.Close(), 0); }, "", plainPath },
        { "set created", set, [&] { ASSERT_EQ(set.Create(), 0); }, p + ".z01", p + ".z01" },
        { "second volume", set,
            [&] {
                EXPECT_EQ(set.WriteBuffer(data.data(), 1500), 1500u);
                // 1500 bytes fill the first volume and leave 476. The flush makes sure that these
                // have gone to the second volume before its name is checked.
                EXPECT_EQ(set.FlushBuffer(), 0);
            },
            p + ".z02", p + ".z02" },
        { "set closed", set, [&] { EXPECT_EQ(set.Close(), 0); }, "", p },
    };
    for (const Row &r : rows) {
        r.act();
        // A null pointer and an empty string both become an empty array here, so either counts as
        // no volume in use.
        EXPECT_EQ(QByteArray(r.file.volumeFileName()), r.volume) << r.step;
        EXPECT_EQ(QByteArray(r.file.fileInUse()), r.inUse) << r.step;
    }
    // The file was created and closed without a write, so it must exist with no content; an absent
    // one would read "<missing>".
    EXPECT_EQ(readFile(plainPath), QByteArray());
    EXPECT_EQ(readFile(p + ".z02").size(), 1500 - 1024);
}

// A file past what the file system allows (a FAT stick's 4 GB, a size
// limit) says so; its reason read "The data is invalid".
TEST(ALFile, WritePastTheFileSizeLimit_SaysTheFileIsTooLarge)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "limited.bin");
    // The limit and the signal handler belong to the whole process, so the destructor puts both
    // back, also when an ASSERT leaves the test early. Otherwise later tests would run under the
    // small limit.
    struct Limit
    {
        rlimit before {};
        void (*handler)(int) = nullptr;
        Limit()
        {
            getrlimit(RLIMIT_FSIZE, &before);
            // By default SIGXFSZ ends the process when a write passes the limit. Once it is
            // ignored, the write fails with an error that ALFile can report.
            handler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = before;
            // Only the soft limit is lowered. The hard one keeps its value, because a process
            // without privileges could not raise it again.
            small.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Limit()
        {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, handler);
        }
    };
    // The file lives outside the block so that its status can be checked after the limit is
    // lifted. Close stays inside, so that bytes still buffered are written under the limit too.
    ALFile f(p.constData());
    {
        Limit limit;
        ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail();
        std::vector<unsigned char> data(256 * 1024, 'l');
        // 256 KB against a limit of 64 KB. The result is not checked here, since the status keeps
        // the failure until after Close.
        f.WriteBuffer(data.data(), static_cast<unsigned>(data.size()));
        f.Close();
    }
    EXPECT_EQ(int(f.m_status), -1992);
    EXPECT_THAT(f.m_status.GetStatusDetail(),
        ::testing::HasSubstr("Reason: The file size exceeds the limit allowed and cannot be saved."));
}

TEST(ALFile, SpannedWrite_AHundredthVolumeFailsTheWrite)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "big.zip");
    ALFile f(p.constData());
    f.SetSpanMode(1024);
    ASSERT_EQ(f.Create(), 0);
    // Exactly 100 volumes of 1024 bytes, one more than allowed. The 99th is still written and
    // stays on the disk after the failure; a file .z100 must never appear.
    std::vector<unsigned char> data(1024 * 100, 'v');
    f.WriteBuffer(data.data(), static_cast<unsigned>(data.size()));
    f.Close();
    EXPECT_EQ(int(f.m_status), -1992);
    EXPECT_THAT(f.m_status.GetStatusDetail(), ::testing::HasSubstr("at most 99 volumes"));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(p + ".z99")));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(p + ".z100")));
}

TEST(ALFile, SeekVolume_OutsideASpannedSetIsRefused)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "one.zip");
    writeFile(p, "abc");
    ALFile f(p.constData());
    ASSERT_EQ(f.Open(), 0);
    // Without a set, volume 0 is the file itself and the call is a plain seek: offset 1 in "abc"
    // is 'b'. Any volume beyond it, such as 2 below, has nothing to refer to.
    EXPECT_EQ(f.SeekVolume(0, 1), 0);
    EXPECT_EQ(f.ReadChar(), 'b');
    EXPECT_EQ(f.SeekVolume(2, 0), -1101);
}

TEST(ALFile, PathPrefixes_RedirectTheName)
{
    vrtest::TempDir dir;
    ALFile f("data\\x.txt");
    // The first prefix is cut off and the second put in front: "data\x.txt" becomes "x.txt" and
    // then "out/x.txt" in the temporary folder. Both are set before Create, which also makes the
    // folder "out".
    f.m_pathRemovePrefix = "data\\";
    f.m_pathAddPrefix = (dir.path() + QStringLiteral("/out/")).toUtf8().constData();
    ASSERT_EQ(f.Create(), 0) << f.m_status.GetStatusDetail();
    f.Close();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("out/x.txt"))));
}

TEST(ALFile, TempNameInSameDir_MakesAFileBesideTheArchive)
{
    vrtest::TempDir dir;
    const QByteArray zip = path(dir, "x.zip");
    writeFile(zip, "z");
    ALFile f(zip.constData());
    char buffer[4096];
    // The buffer works in both directions: it goes in with the archive's path, which tells the
    // folder, and comes back with the temporary file's name.
    std::strcpy(buffer, zip.constData());
    ASSERT_EQ(f.GetTempNameInSameDir(buffer, sizeof buffer), 1);
    const QFileInfo info(QFile::decodeName(buffer));
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("~a~")));

    std::strcpy(buffer, (dir.path() + QStringLiteral("/missing/x.zip")).toUtf8().constData());
    EXPECT_EQ(f.GetTempNameInSameDir(buffer, sizeof buffer), 0);
    // On failure the buffer is emptied, so the path that went in can't be taken for a temporary
    // name.
    EXPECT_EQ(buffer[0], '\0');

    // This one only changes the object's name. The number is padded to three digits, and no folder
    // is put in front.
    f.MakeTempName(7);
    EXPECT_STREQ(f.m_name.GetSafeName(), "~al~007.tmp");
}

TEST(ALDir, Name_GetsASeparatorAndTheDirectoryBit)
{
    ALDir d("docs");
    EXPECT_STREQ(d.m_name.GetSafeName(), "docs\\");
    EXPECT_EQ(d.m_attributes.PackedAttributes(), 0x4000);
    // A forward slash at the end counts as a separator as well, so no backslash is added.
    ALDir kept("docs/");
    EXPECT_STREQ(kept.m_name.GetSafeName(), "docs/");
    // A folder has neither a backup name nor content to load, so these calls answer with an error
    // value.
    EXPECT_EQ(d.RenameToBackup(1), -1101);
    EXPECT_EQ(d.LoadBuffer(0), -1);
}

TEST(ALDir, OpenCreatesAMissingFolder_DeleteRemovesIt)
{
    vrtest::TempDir dir;
    const QByteArray p = path(dir, "a/b/c");
    ALDir d(p.constData());
    // Open makes the whole chain a/b/c, though none of its folders exists yet.
    ASSERT_EQ(d.Open(), 0) << d.m_status.GetStatusDetail();
    EXPECT_TRUE(QFileInfo(QFile::decodeName(p)).isDir());
    EXPECT_EQ(d.GetSize(), 0);
    EXPECT_EQ(d.m_attributes.Directory(), -1);
    d.Close();
    EXPECT_EQ(d.Delete(), 0);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(p)));
    // The folder is already gone, and a second Delete reports that instead of passing silently.
    EXPECT_EQ(d.Delete(), -1991);

    ALDir readOnly(p.constData());
    // With this flag Open may not create what is missing. The check depends on the Delete above
    // having removed the folder.
    readOnly.m_readOnly = 1;
    EXPECT_EQ(readOnly.Open(), -1995);
    EXPECT_THAT(readOnly.m_status.GetStatusDetail(), ::testing::StartsWith("Directory not found.  Open of "));

    // With 1 as second argument, Create reports success but leaves the disk untouched.
    ALDir virtualDir(p.constData(), 1);
    EXPECT_EQ(virtualDir.Create(), 0);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(p)));

    ALDir empty("");
    EXPECT_EQ(empty.Create(), -1990);
    EXPECT_STREQ(empty.m_status.GetStatusDetail(), "Directory name empty.  ");
}
