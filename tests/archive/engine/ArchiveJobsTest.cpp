// The generic archive jobs, run through a small test format: the hook and
// notice sequence, Create/Add/Append/Extract results, the update swap and
// extraction that stays inside its destination.
#include "tests/support/GTestQt.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALCrypto.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ROZurEzaruz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points at the running fixture's log, and is null outside a Jobs test, so record() then drops the
// event. The archive hooks and LoggingMonitor both write through it, which puts hooks and notices
// into one vector in the order they happened.
std::vector<std::string> *g_log = nullptr;

void record(const std::string &event)
{
    if (g_log)
        g_log->push_back(event);
}

// Members back to back; a directory of (name, position, size, crc, plain
// size) records; an 8-byte end (count, directory offset).
class TestArchive : public ALArchive
{
public:
    // The ALFile made here has no other holder, so the base gets 1 with it. The constructor below
    // passes 0 for a storage the caller keeps, such as the stack-held ALMemory in
    // MemoryArchive_CannotBeUpdated.
    explicit TestArchive(const char *name)
        : ALArchive(new ALFile(name), 1)
    {
        m_version = 32;
    }
    explicit TestArchive(ALStorage &storage)
        : ALArchive(&storage, 0)
    {
        m_version = 32;
    }

    void PreCreate() override { record("PreCreate"); }
    void PostCreate() override { record("PostCreate"); }
    void PreCompress(ALEntry &e) override
    {
        record(std::string("PreCompress ") + e.m_storage->m_name.GetSafeName());
    }
    void PostCompress(ALEntry &e) override
    {
        record(std::string("PostCompress ") + e.m_storage->m_name.GetSafeName());
    }
    void PreDecompress(ALEntry &e) override
    {
        record(std::string("PreDecompress ") + e.m_storage->m_name.GetSafeName());
    }
    void PostDecompress(ALEntry &e) override
    {
        record(std::string("PostDecompress ") + e.m_storage->m_name.GetSafeName());
    }
    void PreCopyInput(ALEntry &e) override
    {
        record(std::string("PreCopyInput ") + e.m_storage->m_name.GetSafeName());
    }
    void PreWriteDir() override { record("PreWriteDir"); }
    // ReadDirectory reads these fields back in the same order and widths, so a change here needs
    // the matching change there. The name written is the full path after prefixes are removed or
    // added, while the compress hooks log the storage's own name; that is why one entry shows up
    // under two names in the log.
    void WriteDirEntry(ALEntry &e) override
    {
        record(std::string("WriteDirEntry ") + e.GetFullPath().GetSafeName());
        m_storage->WriteString(e.GetFullPath().GetSafeName());
        m_storage->WritePkLong(pf::i32(e.m_position));
        m_storage->WritePkLong(pf::i32(e.GetCompressedSize()));
        m_storage->WritePkLong(pf::i32(e.GetCrc32()));
        m_storage->WritePkLong(pf::i32(e.m_storage->GetSize()));
        // The top bit, never an attribute, marks an enciphered member.
        m_storage->WritePkShort(
            short(e.m_storage->m_attributes.PackedAttributes() | (e.GetEncrypted() ? 0x8000 : 0)));
    }
    // These two 4-byte numbers must be the last thing in the file: ReadDirectory finds them by
    // seeking to size - 8 and has no other way to reach the directory.
    void PostWriteDir() override
    {
        record("PostWriteDir");
        m_storage->WritePkLong(m_jobCount);
        m_storage->WritePkLong(pf::i32(m_directoryOffset));
    }
    // Fills the list with entries that carry position, sizes and CRC but no data, ready for
    // Extract or a copy. Returns the number of members, or a negative status. Entries made before
    // a failed read stay in the list.
    int ReadDirectory(ALEntryList &list) override
    {
        // Closes the storage again on each return below, the error return included, but leaves it
        // open if the caller already had it open.
        ALOpenReading guard(*m_storage);
        const long size = m_storage->GetSize();
        // Anything shorter than the 8-byte end cannot be an archive, and the seek below would land
        // before the start. An archive with no members still has its end, so it passes here and
        // yields 0.
        if (size < 8)
            return m_status.SetError(-1980, "no directory in %s", m_storage->m_name.GetSafeName());
        m_storage->Seek(size - 8);
        pf::i32 count = 0, offset = 0;
        m_storage->ReadPkLong(count);
        m_storage->ReadPkLong(offset);
        m_directoryOffset = offset;
        m_storage->Seek(offset);
        for (int i = 0; i < count; ++i) {
            ALName name("");
            m_storage->ReadString(name);
            pf::i32 position = 0, compressed = 0, plain = 0;
            pf::u32 crc = 0;
            short attributes = 0;
            m_storage->ReadPkLong(position);
            m_storage->ReadPkLong(compressed);
            m_storage->ReadPkLong(crc);
            m_storage->ReadPkLong(plain);
            m_storage->ReadPkShort(attributes);
            ALStorage *s = list.m_toolKit.CreateStorageObject(name.GetSafeName(), AL_CLONE_FILE);
            // The key check byte is the top byte of the finished CRC. The stored value is the
            // complement, so it is inverted first: for "bravo!" the directory holds 0xF5F9A010,
            // ~crc is 0x0A065FEF, and the shift leaves 0x0A. The shift brings in zeros because crc
            // is unsigned.
            ALCrypto *crypto = (attributes & 0x8000)
                ? new ROZurEzaruz(static_cast<unsigned char>(~crc >> 24), nullptr)
                : nullptr;
            // Must follow the choice of crypto, which needs the top bit, and come before the
            // attributes are unpacked, which must not see it. A stored 0x8020 selects the cipher
            // and then goes on as 0x0020.
            attributes &= 0x7FFF;
            // The entry joins the list through its constructor, so nothing else keeps the pointer.
            // It takes the storage, both engines and the crypto, which is null for a plain member.
            auto *e = new ALEntry(
                list, s, list.m_toolKit.CreateCompressor(0), list.m_toolKit.CreateDecompressor(0), crypto);
            e->m_position = position;
            e->SetCompressedSize(compressed);
            e->m_crc32 = crc;
            // The plain size belongs to the storage object and the packed size to the entry. The
            // two can differ, so both are kept in the directory.
            s->SetSize(plain);
            s->m_attributes.SetFromPackedAttributes(attributes);
        }
        // A read error anywhere in the loop shows up in the storage status, so it is looked at
        // once here and wins over the count.
        return m_storage->m_status < 0 ? int(m_storage->m_status) : count;
    }

protected:
    // The base class does not know the concrete format, so it gets the archive for a rebuild from
    // here. Returning the same type gives the rebuilt file the same directory layout and hooks as
    // the one it replaces.
    ALArchive *NewUpdateArchive(const char *name) override { return new TestArchive(name); }

private:
    // Opens for the read and closes again when it opened.
    struct ALOpenReading
    {
        explicit ALOpenReading(ALStorage &s)
            : s(s)
            , was(s.IsOpen())
        {
            if (!was)
                s.Open();
        }
        ~ALOpenReading()
        {
            if (!was)
                s.Close();
        }
        ALStorage &s;
        // Taken before the constructor opens anything. Without it the destructor could not tell
        // its own open from the caller's and would close a storage still in use.
        bool was;
    };
};

// Logs each notice and question, then gives the answer the test has set in the public fields. With
// the defaults it lets a job run through and says yes to both questions.
class LoggingMonitor : public ALMonitor
{
public:
    int ArchiveOperation(ALArchiveOperation code, ALArchive *, ALEntry *entry) override
    {
        // Notices about the job as a whole come with a null entry and are logged as "op 0"; those
        // about a member carry its storage name, as in "op 4 " followed by the path.
        record("op " + std::to_string(code)
            + (entry ? std::string(" ") + entry->m_storage->m_name.GetSafeName() : ""));
        // Runs before the answer is given, so a test can change the disk in the middle of a job,
        // at a known step.
        if (onOperation)
            onOperation(code);
        // The counter falls only on the chosen code: with cancelCount 1 the first such notice
        // cancels, with 2 the second. After reaching zero it goes negative, so later notices of
        // that code no longer cancel. Returning 0 is what stops the job.
        if (code == cancelAfter && --cancelCount == 0)
            return 0;
        return m_continue;
    }
    int ReplaceExistingFile(ALEntry *existing, ALEntry *replacement) override
    {
        record(std::string("replace ") + existing->m_storage->m_name.GetSafeName());
        return replaceAnswer;
    }
    int OverwriteExistingFile(ALStorage *target, int readOnly) override
    {
        record(std::string("overwrite ") + target->m_name.GetSafeName());
        return overwriteAnswer;
    }
    std::function<void(int)> onOperation;
    // The default of -1 matches none of the codes in the logged sequences, so no job is canceled
    // unless a test sets this.
    int cancelAfter = -1;
    int cancelCount = 1;
    int replaceAnswer = 1;
    int overwriteAnswer = 1;
};

class Jobs : public ::testing::Test
{
protected:
    void SetUp() override { g_log = &log; }
    // The log is a member of the fixture and dies with it. Clearing the pointer keeps an archive
    // used in a later test without this fixture from writing into freed memory.
    void TearDown() override { g_log = nullptr; }

    std::string file(const char *name) const
    {
        return (m_dir.path() + QLatin1Char('/') + QString::fromUtf8(name)).toStdString();
    }
    // Creates the parent folders too, so "src/sub/b.txt" works in an empty directory. ASSERT_TRUE
    // needs a void function and returns only from this one: after a failed open the test is marked
    // as failed but its next line still runs.
    void write(const char *name, const QByteArray &data) const
    {
        const QString p = QString::fromStdString(file(name));
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A file that cannot be opened reads as "<missing>" and not as empty bytes, so a comparison
    // tells an absent file from an empty one.
    QByteArray read(const std::string &p) const
    {
        QFile f(QString::fromStdString(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A list of the given disk files, stored under their names relative to the folder.
    void addFiles(ALEntryList &list, std::initializer_list<const char *> names) const
    {
        for (const char *n : names) {
            auto *s = new ALFile(file(n).c_str());
            // Only the name stored in the archive loses the folder; the storage keeps its full
            // disk path, which it needs for opening the file. The slash is part of the prefix, so
            // "a.txt" is stored and not "/a.txt".
            s->m_pathRemovePrefix = (m_dir.path() + QLatin1Char('/')).toUtf8().constData();
            new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor);
        }
    }
    // Reads the archive back from disk through a new object and list, so the answer does not
    // depend on what the finished job still has in memory. An empty archive gives an empty vector,
    // an unreadable one the single name "<unreadable>".
    std::vector<std::string> members(const std::string &archive) const
    {
        TestArchive a(archive.c_str());
        ALEntryList list;
        std::vector<std::string> names;
        if (a.ReadDirectory(list) < 0)
            return { "<unreadable>" };
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
            names.push_back(e->m_storage->m_name.GetSafeName());
        return names;
    }
    // Looks in the top folder only. Tests whose archive or target lies deeper check that folder
    // themselves.
    std::vector<std::string> temporaries() const
    {
        std::vector<std::string> names;
        for (const QString &n : QDir(m_dir.path()).entryList({ QStringLiteral("~a~*") }, QDir::Files))
            names.push_back(n.toStdString());
        return names;
    }

    // More than the small disks of the full-disk tests take, even packed.
    static QByteArray megabyteThatDoesNotPack()
    {
        QByteArray big(1 << 20, Qt::Uninitialized);
        // The product wraps modulo 2^32, which is defined for unsigned, and char keeps the low
        // byte of the shifted value: i = 1 gives 989, so 0xDD; i = 2 gives 1979, so 0xBB. The
        // bytes are the same on each run. The total of 1048576 is four times the 256 KiB disks
        // used below.
        for (unsigned i = 0; i < unsigned(big.size()); ++i)
            big[i] = char(i * 7919u >> 3);
        return big;
    }

    vrtest::TempDir m_dir;
    std::vector<std::string> log;
};

} // namespace

TEST_F(Jobs, Create_HookAndNoticeSequence)
{
    write("a.txt", "alpha");
    write("b.txt", "bravo!");
    LoggingMonitor monitor;
    ALEntryList list(&monitor);
    addFiles(list, { "a.txt", "b.txt" });
    TestArchive archive(file("t.arc").c_str());
    EXPECT_EQ(archive.Create(list), 2) << archive.m_status.GetStatusDetail();
    // PostCreate comes after the last member but before the directory is written, and the job's
    // end notice comes last, after the directory. The hooks name members by disk path,
    // WriteDirEntry by stored path.
    EXPECT_EQ(log,
        (std::vector<std::string> { "op 0", "PreCreate", "op 4 " + file("a.txt"),
            "PreCompress " + file("a.txt"), "PostCompress " + file("a.txt"), "op 5 " + file("a.txt"),
            "op 4 " + file("b.txt"), "PreCompress " + file("b.txt"), "PostCompress " + file("b.txt"),
            "op 5 " + file("b.txt"), "PostCreate", "op 8", "PreWriteDir", "WriteDirEntry a.txt",
            "WriteDirEntry b.txt", "PostWriteDir", "op 9", "op 1" }));
    EXPECT_EQ(members(file("t.arc")), (std::vector<std::string> { "a.txt", "b.txt" }));
    ALEntry *b = list.GetFirstEntry()->GetNextEntry();
    // Members lie back to back from offset 0, so "bravo!" starts right after the 5 bytes of
    // "alpha". The copy engine leaves its size at 6.
    EXPECT_EQ(b->m_position, 5);
    EXPECT_EQ(b->GetCompressedSize(), 6);
    // The entry holds the CRC without the final inversion, so it is inverted here before comparing
    // it with the usual CRC-32 value.
    EXPECT_EQ(~b->GetCrc32(), 0x0A065FEFu); // crc32("bravo!")
}

TEST_F(Jobs, Create_NeverSwallowsItsOwnFile)
{
    write("a.txt", "a");
    write("t.arc", "old archive bytes");
    ALEntryList list;
    addFiles(list, { "t.arc" });
    TestArchive archive(file("t.arc").c_str());
    EXPECT_EQ(archive.Create(list), 0);
    // The old bytes are gone as well: the file now holds a valid archive with no members. An
    // unreadable file would give one "<unreadable>" name and not an empty vector.
    EXPECT_TRUE(members(file("t.arc")).empty());
}

TEST_F(Jobs, Create_CanceledAfterAnEntry_LeavesNoFile)
{
    write("a.txt", "a");
    write("b.txt", "b");
    LoggingMonitor monitor;
    // The cancel comes at the end of the first member, when the archive file already holds data.
    // This makes the missing file at the end a proof of removal and not of a job that never
    // started writing.
    monitor.cancelAfter = AL_OP_INSERT_END;
    ALEntryList list(&monitor);
    addFiles(list, { "a.txt", "b.txt" });
    TestArchive archive(file("t.arc").c_str());
    EXPECT_EQ(archive.Create(list), -1100);
    EXPECT_STREQ(archive.m_status.GetStatusDetail(), "Operation canceled by user!");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("t.arc"))));
    // The end notice is sent for a canceled job too, and just once, so a monitor can pair each
    // start with an end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "op 1"), 1);
}

TEST_F(Jobs, Create_MissingEngine)
{
    write("a.txt", "a");
    ALEntryList list;
    auto *s = new ALFile(file("a.txt").c_str());
    new ALEntry(list, s, nullptr, nullptr);
    TestArchive archive(file("t.arc").c_str());
    EXPECT_EQ(archive.Create(list), -1998);
    EXPECT_STREQ(archive.m_status.GetStatusDetail(), "No compression engine for storage object");
}

TEST_F(Jobs, Extract_WritesMarkedFiles_AndChecksTheCrc)
{
    write("src/a.txt", "alpha");
    write("src/sub/b.txt", "bravo");
    {
        ALEntryList list;
        auto *a = new ALFile(file("src/a.txt").c_str());
        auto *b = new ALFile(file("src/sub/b.txt").c_str());
        for (ALStorage *s : { static_cast<ALStorage *>(a), static_cast<ALStorage *>(b) }) {
            // With "src/" removed the members are stored as "a.txt" and "sub/b.txt". The second
            // one makes Extract create a folder below the destination.
            s->m_pathRemovePrefix = file("src/").c_str();
            new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor);
        }
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    list.SetPathAddOffset(file("out").c_str());
    EXPECT_EQ(archive.Extract(list), 2) << archive.m_status.GetStatusDetail();
    EXPECT_EQ(read(file("out/a.txt")), "alpha");
    EXPECT_EQ(read(file("out/sub/b.txt")), "bravo");

    // A damaged member: the CRC tells.
    QFile f(QString::fromStdString(file("t.arc")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first member's data starts at offset 0, so this turns "alpha" into "Xlpha". Sizes and
    // directory stay as they were, which leaves the CRC as the only thing that can show the
    // damage.
    f.seek(0);
    f.write("X");
    f.close();
    TestArchive damaged(file("t.arc").c_str());
    ALEntryList again;
    damaged.ReadDirectory(again);
    again.SetPathAddOffset(file("out2").c_str());
    // The job returns the error of the damaged member but does not stop at it: sub/b.txt comes
    // later in the list and is still extracted, as checked below.
    EXPECT_EQ(damaged.Extract(again), -1984);
    EXPECT_THAT(damaged.m_status.GetStatusDetail(), ::testing::HasSubstr("a.txt: CRC32 was supposed to be "));
    // Checked before it took its name: the damaged member is not written.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file("out2/a.txt"))));
    EXPECT_EQ(read(file("out2/sub/b.txt")), "bravo");
    EXPECT_TRUE(QDir(QString::fromStdString(file("out2")))
                    .entryList({ QStringLiteral("~a~*") }, QDir::Files)
                    .isEmpty());
}

TEST_F(Jobs, Extract_OverwriteQuestion_SkipAndStop)
{
    write("a.txt", "new a");
    write("b.txt", "new b");
    {
        ALEntryList list;
        addFiles(list, { "a.txt", "b.txt" });
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    write("out/a.txt", "old a");
    LoggingMonitor monitor;
    monitor.overwriteAnswer = 0;
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list(&monitor);
    archive.ReadDirectory(list);
    list.SetPathAddOffset(file("out").c_str());
    // Only members really written are counted, so the skipped a.txt does not add to the result,
    // and skipping is not an error.
    EXPECT_EQ(archive.Extract(list), 1);
    EXPECT_EQ(read(file("out/a.txt")), "old a");
    EXPECT_EQ(read(file("out/b.txt")), "new b");

    // With the continue flag cleared the job ends at the question.
    write("out/b.txt", "old b");
    monitor.SetContinue(0);
    ALEntryList second(&monitor);
    archive.ReadDirectory(second);
    second.SetPathAddOffset(file("out").c_str());
    // Both targets exist by now and neither is written. Ending at a question gives a count of 0,
    // not a negative code.
    EXPECT_EQ(archive.Extract(second), 0);
    EXPECT_EQ(read(file("out/b.txt")), "old b");
}

TEST_F(Jobs, Extract_RefusesNamesThatLeaveTheDestination)
{
    write("payload", "evil");
    // Members named by hand, as a hostile archive would name them.
    const char *hostile[] = { "../escape.txt", "/abs.txt", "C:\\drive.txt", "\\\\srv\\share\\unc.txt",
        "sub/../../up.txt", "ok/fine.txt" };
    {
        ALEntryList list;
        for (std::size_t i = 0; i < std::size(hostile); ++i) {
            auto *s = new ALFile(file("payload").c_str());
            new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor);
        }
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 1); // one name; the duplicates were dropped
    }
    // Rewrite the directory with the hostile names.
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 1);
    ALEntry *first = list.GetFirstEntry();
    for (const char *n : hostile) {
        auto *s = new ALFile(n);
        // Each made-up entry borrows position, packed size and CRC from the real member, and 4 is
        // the length of "evil". The data is thus valid for all six, and only the name can decide
        // whether one is refused.
        s->SetSize(4);
        auto *e = new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor);
        e->m_position = first->m_position;
        e->SetCompressedSize(first->GetCompressedSize());
        e->m_crc32 = first->GetCrc32();
    }
    // Deleted only after the loop, which still copies from it. Left in the list, it would be a
    // seventh member in the extraction and in the count below.
    delete first;
    QDir().mkpath(QString::fromStdString(file("dest")));
    list.SetPathAddOffset(file("dest").c_str());
    // A refused name does not end the job: ok/fine.txt is the last member and still gets written.
    // The archive keeps the message of the first refusal, the one for ../escape.txt.
    EXPECT_EQ(archive.Extract(list), -1995);
    EXPECT_EQ(QString::fromUtf8(archive.m_status.GetStatusDetail()),
        QStringLiteral(
            "../escape.txt: The member \"../escape.txt\" was not extracted: its name leads outside the "
            "destination folder."));
    EXPECT_EQ(read(file("dest/ok/fine.txt")), "evil");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("escape.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs.txt")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("up.txt"))));
    int refused = 0;
    // Each storage keeps its own status, so the refusals can be counted even though the archive
    // reports just one. Five of the six names are refused; ok/fine.txt is the one left.
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        refused += e->m_storage->m_status == -1995 ? 1 : 0;
    EXPECT_EQ(refused, 5);
}

TEST_F(Jobs, Extract_NeverWritesThroughALinkedFolder)
{
    write("payload", "evil");
    {
        ALEntryList list;
        auto *s = new ALFile(file("payload").c_str());
        s->m_pathRemovePrefix = (m_dir.path() + QLatin1Char('/')).toUtf8().constData();
        // Put in front after the folder has been removed, so the member is stored as
        // "link/payload". As text this name stays inside the destination; only a look at the disk
        // shows that "link" leads elsewhere.
        s->m_pathAddPrefix = "link/";
        new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor);
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    QDir().mkpath(QString::fromStdString(file("elsewhere")));
    QDir().mkpath(QString::fromStdString(file("dest")));
    // The target folder exists and can be written to, so a write that followed the link would
    // succeed. The missing elsewhere/payload below therefore shows a refusal and not a failed
    // write.
    ASSERT_EQ(::symlink(file("elsewhere").c_str(), file("dest/link").c_str()), 0);
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 1);
    EXPECT_STREQ(list.GetFirstEntry()->m_storage->m_name.GetSafeName(), "link/payload");
    list.SetPathAddOffset(file("dest").c_str());
    EXPECT_EQ(archive.Extract(list), -1995);
    EXPECT_THAT(
        archive.m_status.GetStatusDetail(), ::testing::HasSubstr("a part of its path is a symbolic link"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("elsewhere/payload"))));
}

TEST_F(Jobs, Add_ReplacesAfterAsking_AndSwapsAtomically)
{
    write("a.txt", "first a");
    write("b.txt", "b");
    {
        ALEntryList list;
        addFiles(list, { "a.txt", "b.txt" });
        TestArchive archive(file("x.zip").c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    // A file with a likely backup name next to the archive. The update must not use that name for
    // its own purposes, so its content is compared after the swap.
    write("x.bak", "the user's own backup");
    write("a.txt", "second a");
    write("c.txt", "c");
    ::chmod(file("x.zip").c_str(), 0640);

    LoggingMonitor monitor;
    ALEntryList list(&monitor);
    addFiles(list, { "a.txt", "c.txt" });
    TestArchive archive(file("x.zip").c_str());
    EXPECT_GE(archive.Add(list), 0) << archive.m_status.GetStatusDetail();
    EXPECT_NE(std::find(log.begin(), log.end(), "replace a.txt"), log.end());
    // The replaced member loses its old place: the kept b.txt comes first, then the added files in
    // list order. This is why a.txt now follows b.txt.
    EXPECT_EQ(members(file("x.zip")), (std::vector<std::string> { "b.txt", "a.txt", "c.txt" }));
    EXPECT_EQ(read(file("x.bak")), "the user's own backup");
    EXPECT_TRUE(temporaries().empty());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file("x.zip").c_str(), &st), 0);
    // The swap puts a new file in place of the old one, so the mode set above survives only if it
    // is carried over to the new file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Extract the new a.txt to prove the replacement.
    TestArchive check(file("x.zip").c_str());
    ALEntryList all;
    check.ReadDirectory(all);
    all.SetPathAddOffset(file("check").c_str());
    EXPECT_EQ(check.Extract(all), 3);
    EXPECT_EQ(read(file("check/a.txt")), "second a");
}

TEST_F(Jobs, Add_ThroughALink_ReplacesTheLinkedFileAndKeepsTheLink)
{
    write("a.txt", "a");
    QDir().mkpath(QString::fromStdString(file("store")));
    {
        ALEntryList list;
        addFiles(list, { "a.txt" });
        TestArchive archive(file("store/x.zip").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    ASSERT_TRUE(
        QFile::link(QString::fromStdString(file("store/x.zip")), QString::fromStdString(file("x.zip"))));
    write("b.txt", "b");
    ALEntryList list;
    addFiles(list, { "b.txt" });
    TestArchive archive(file("x.zip").c_str());
    EXPECT_GE(archive.Add(list), 0) << archive.m_status.GetStatusDetail();
    // Renaming the rebuilt file onto x.zip itself would replace the link with a plain file and
    // leave store/x.zip as it was. The checks here cover both sides: the link is still a link, and
    // the file behind it has the new member.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(file("x.zip"))).isSymLink());
    EXPECT_EQ(members(file("store/x.zip")), (std::vector<std::string> { "a.txt", "b.txt" }));
    EXPECT_TRUE(QDir(QString::fromStdString(file("store")))
                    .entryList({ QStringLiteral("~a~*") }, QDir::Files)
                    .isEmpty());
}

TEST_F(Jobs, Add_AnswerNoKeepsTheOldMember)
{
    write("a.txt", "first a");
    {
        ALEntryList list;
        addFiles(list, { "a.txt" });
        TestArchive archive(file("x.zip").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    const QByteArray before = read(file("x.zip"));
    write("a.txt", "second a");
    LoggingMonitor monitor;
    monitor.replaceAnswer = 0;
    ALEntryList list(&monitor);
    addFiles(list, { "a.txt" });
    TestArchive archive(file("x.zip").c_str());
    EXPECT_EQ(archive.Add(list), 0); // nothing left to change
    // Compared byte for byte, as an archive rebuilt with the same members would also satisfy a
    // check of the names.
    EXPECT_EQ(read(file("x.zip")), before);
}

TEST_F(Jobs, Add_FailedSwapIsAFailure_AndKeepsTheOldArchive)
{
    write("a.txt", "a");
    {
        ALEntryList list;
        addFiles(list, { "a.txt" });
        TestArchive archive(file("x.zip").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    const QByteArray before = read(file("x.zip"));
    write("b.txt", "b");
    // When the rebuild ends, a folder that is not empty takes the archive's
    // name, so the final rename cannot replace it.
    LoggingMonitor monitor;
    int jobEnds = 0;
    monitor.onOperation = [&](int code) {
        // The job end notice comes twice during this Add, and the rebuilt file is complete at the
        // second. Acting at the first would disturb the archive before the rebuild.
        if (code == AL_OP_JOB_END && ++jobEnds == 2) {
            // The old archive is moved aside first, both to free its name for the folder and to
            // keep its bytes for the comparison below. A rename cannot replace a folder that has
            // something in it, hence "inside".
            QFile::rename(QString::fromStdString(file("x.zip")), QString::fromStdString(file("x.orig")));
            QDir().mkpath(QString::fromStdString(file("x.zip/inside")));
        }
    };
    ALEntryList list(&monitor);
    addFiles(list, { "b.txt" });
    TestArchive archive(file("x.zip").c_str());
    EXPECT_EQ(archive.Add(list), -1996);
    EXPECT_THAT(archive.m_status.GetStatusDetail(), ::testing::StartsWith("Failure by renaming "));
    // Makes sure the folder was really put in place. With a different number of notices the rename
    // would fail for another reason or not at all.
    EXPECT_EQ(jobEnds, 2);
    EXPECT_EQ(read(file("x.orig")), before);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(Jobs, Append_WritesOverTheOldDirectory_AndTruncates)
{
    write("a.txt", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    {
        ALEntryList list;
        addFiles(list, { "a.txt" });
        TestArchive archive(file("x.zip").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    write("b.txt", "b");
    ALEntryList list;
    addFiles(list, { "a.txt", "b.txt" });
    TestArchive archive(file("x.zip").c_str());
    // Append keeps a member whose name is already there and asks nothing, unlike Add, which
    // replaces it. The result counts only b.txt.
    EXPECT_EQ(archive.Append(list), 1) << archive.m_status.GetStatusDetail(); // a.txt is there already
    // Reading starts from the last 8 bytes of the file, so bytes of the old directory left behind
    // the new end would be taken for the count and offset.
    EXPECT_EQ(members(file("x.zip")), (std::vector<std::string> { "a.txt", "b.txt" }));
}

TEST_F(Jobs, CreateFromAnotherArchive_CopiesWithoutRecompressing)
{
    write("a.txt", "alpha");
    write("b.txt", "bravo");
    {
        ALEntryList list;
        addFiles(list, { "a.txt", "b.txt" });
        TestArchive archive(file("src.arc").c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    TestArchive source(file("src.arc").c_str());
    LoggingMonitor monitor;
    ALEntryList list(&monitor);
    source.ReadDirectory(list);
    // Takes a.txt out of the job without removing it from the list, so one of two members is
    // copied and Create returns 1.
    list.GetFirstEntry()->ClearMark();
    TestArchive copy(file("copy.arc").c_str());
    // Creating src.arc already logged hooks for the same names. Clearing here means the events
    // found below come from the copy.
    log.clear();
    EXPECT_EQ(copy.Create(source, list), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "op 6 b.txt"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "PreCopyInput b.txt"), log.end());
    EXPECT_EQ(members(file("copy.arc")), (std::vector<std::string> { "b.txt" }));
}

TEST_F(Jobs, MemoryArchive_CannotBeUpdated)
{
    ALMemory memory("mem.arc");
    // The archive uses the caller's ALMemory without taking it over, so memory is declared first
    // and outlives it. Create works on such a storage; Add, which swaps a rebuilt file in under
    // the archive's name, gives -1101.
    TestArchive archive(memory);
    char block[] = "abc";
    ALEntryList list;
    new ALEntry(list, new ALMemory("m.txt", block, 3), new ALCopyCompressor, new ALCopyDecompressor);
    EXPECT_EQ(archive.Create(list), 1);
    ALEntryList more;
    new ALEntry(more, new ALMemory("n.txt", block, 3), new ALCopyCompressor, new ALCopyDecompressor);
    EXPECT_EQ(archive.Add(more), -1101);
}

namespace {

// Answers password questions from a script, as a dialog would.
class PasswordMonitor : public ALMonitor
{
public:
    // Each question is logged before it is answered, so asks.size() is the number of the current
    // question and the answer sits one below it. With answers { "bad" } the first call hands out
    // answers[0] and returns 0; the second finds 2 > 1 and returns the refusal. The pointers
    // handed out are string literals, which stay valid.
    int GetDecryptPassword(ALStorage *, ALStorage *, int firstAsk, const char **password) override
    {
        asks.push_back(firstAsk);
        if (asks.size() > answers.size())
            return refusal;
        *password = answers[asks.size() - 1];
        return 0;
    }
    std::vector<const char *> answers;
    std::vector<int> asks;
    int refusal = -1975;
};

} // namespace

TEST_F(Jobs, Extract_PasswordProtocol)
{
    write("secret.txt", "the secret text");
    auto create = [&] {
        ALEntryList list;
        auto *s = new ALFile(file("secret.txt").c_str());
        s->m_pathRemovePrefix = (m_dir.path() + QLatin1Char('/')).toUtf8().constData();
        new ALEntry(list, s, new ALCopyCompressor, new ALCopyDecompressor, new ROZurEzaruz("pw"));
        TestArchive archive(file("t.arc").c_str());
        return archive.Create(list);
    };
    // Opens the archive anew each time, so no password or state carries over between the cases.
    // EXPECT is used and not ASSERT because ASSERT's plain return does not fit a lambda that gives
    // back a value.
    auto extract = [&](ALMonitor *monitor, const char *dest) {
        TestArchive archive(file("t.arc").c_str());
        ALEntryList list(monitor);
        EXPECT_EQ(archive.ReadDirectory(list), 1);
        EXPECT_EQ(list.GetFirstEntry()->GetEncrypted(), -1);
        list.SetPathAddOffset(file(dest).c_str());
        const int r = archive.Extract(list);
        return std::make_pair(r, std::string(archive.m_status.GetStatusDetail()));
    };

    // The header is random and one wrong password in 256 passes its check
    // byte; the last case assumes "bad" is refused, so make the archive until
    // it is.
    bool refused = false;
    for (int attempt = 0; attempt < 20 && !refused; ++attempt) {
        ASSERT_EQ(create(), 1);
        PasswordMonitor probe;
        probe.answers = { "bad" };
        extract(&probe, "probe");
        // Two questions mean that "bad" failed the check byte and was asked for again. Had it
        // passed by chance, there would be just one question, and the attempt is repeated with a
        // new random header.
        refused = probe.asks.size() == 2;
    }
    ASSERT_TRUE(refused);

    // The default monitor knows no password: the member is passed over.
    EXPECT_EQ(extract(nullptr, "none").first, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("none/secret.txt"))));

    // First question answered rightly.
    PasswordMonitor right;
    right.answers = { "pw" };
    EXPECT_EQ(extract(&right, "right").first, 1);
    EXPECT_EQ(right.asks, (std::vector<int> { 1 }));
    EXPECT_EQ(read(file("right/secret.txt")), "the secret text");

    // A wrong answer, then a refusal: the job ends with the monitor's code.
    PasswordMonitor wrong;
    wrong.answers = { "bad" };
    const auto result = extract(&wrong, "wrong");
    EXPECT_EQ(result.first, -1975);
    // The argument is 1 for the first question about a member and 0 when asking again after a
    // wrong password, so a dialog can tell the user which it is.
    EXPECT_EQ(wrong.asks, (std::vector<int> { 1, 0 }));
    // Only the true text is ruled out here: a missing file reads as "<missing>" and satisfies this
    // too.
    EXPECT_NE(read(file("wrong/secret.txt")), "the secret text");
}

TEST(ALExtractPath, SafeMemberNames_Table)
{
    struct Row
    {
        const char *name;
        int safe;
    };
    // Either slash separates parts, and one part equal to ".." is enough for a refusal, even in
    // "a/../b", which would end up inside. Dots within a part, as in "a..b", and a single "." are
    // accepted. A leading slash, a drive letter or an empty name is refused.
    const Row rows[] = { { "a.txt", 1 }, { "dir/sub/a.txt", 1 }, { "dir\\a.txt", 1 }, { "..", 0 },
        { "../a", 0 }, { "a/../b", 0 }, { "a\\..\\b", 0 }, { "/etc/passwd", 0 }, { "\\x", 0 }, { "C:x", 0 },
        { "c:\\x", 0 }, { "\\\\srv\\s\\x", 0 }, { "//srv/s/x", 0 }, { "", 0 }, { "a..b/c", 1 },
        { "./a", 1 } };
    for (const Row &r : rows)
        EXPECT_EQ(ALIsSafeMemberName(r.name), r.safe) << r.name;
}

// Looking at the targets of many members in a row (the missing folders
// remembered) gives each member the answer a look of its own gives: a link
// on the way is refused behind a missing folder and before it, a file there
// is found, a missing folder's members are free.
TEST(ALExtractPath, TargetsLookedAtInARow_AnswerAsEachAlone)
{
    vrtest::TempDir tmp;
    const QString dest = tmp.path() + QStringLiteral("/dest");
    QDir().mkpath(dest + QStringLiteral("/there/deep"));
    QDir().mkpath(tmp.path() + QStringLiteral("/elsewhere/sub"));
    vrtest::writeFileBytes(dest + QStringLiteral("/there/file.txt"), "old");
    vrtest::writeFileBytes(dest + QStringLiteral("/there/deep/file.txt"), "old");
    ASSERT_EQ(::symlink(QFile::encodeName(tmp.path() + QStringLiteral("/elsewhere")).constData(),
                  QFile::encodeName(dest + QStringLiteral("/there/link")).constData()),
        0);
    // The order matters, as the checker carries what it learned from one member to the next.
    // "gone" follows files inside it, "gonesuffix" and "the" share only leading letters with
    // another folder, and gone/g.txt and gone/j.txt return to a missing folder after others were
    // looked at.
    const char *const members[] = { "gone/a.txt", "gone/b.txt", "gone/sub/c.txt", "gone", "gonesuffix/d.txt",
        "there/file.txt", "there/new.txt", "the/x.txt", "there/link/sub/e.txt", "there/link/f.txt",
        "gone/g.txt", "there/deep/file.txt", "there/deep/missing/h.txt", "there/deep/missing/i.txt",
        "there/deep/missing", "../outside.txt", "gone/../x.txt", "there/link", "gone/j.txt" };
    // One checker serves the whole row, while ALCheckExtractTarget looks afresh for each member
    // and so gives the answer to compare with.
    ALExtractTargetChecker row;
    for (const char *member : members) {
        SCOPED_TRACE(member);
        // Two objects for the same member, since each look leaves its status and message in the
        // file it was given and the two messages are compared below.
        ALFile alone(member), inRow(member);
        for (ALFile *f : { &alone, &inRow })
            f->m_pathAddPrefix = (dest + QLatin1Char('/')).toUtf8().constData();
        // Starting from -1, which is neither of the two answers, shows a difference if only one of
        // the looks sets its value.
        int aloneExists = -1, rowExists = -1;
        const int a = ALCheckExtractTarget(alone, &aloneExists);
        const int r = row.Check(inRow, &rowExists);
        EXPECT_EQ(r, a);
        EXPECT_EQ(rowExists, aloneExists);
        EXPECT_STREQ(inRow.m_status.GetStatusDetail(), alone.m_status.GetStatusDetail());
    }
    // The answers themselves, for the cases that matter.
    const auto check = [&](const char *member, int *exists) {
        ALFile f(member);
        f.m_pathAddPrefix = (dest + QLatin1Char('/')).toUtf8().constData();
        return ALCheckExtractTarget(f, exists);
    };
    int exists = 0;
    EXPECT_EQ(check("there/link/sub/e.txt", &exists), -1995);
    EXPECT_EQ(check("there/deep/file.txt", &exists), 0);
    EXPECT_EQ(exists, 1);
    // exists still holds 1 from the look before, so the 0 below shows that the value is written
    // for a missing target too and not just left alone.
    EXPECT_EQ(check("gone/sub/c.txt", &exists), 0);
    EXPECT_EQ(exists, 0);
}

// A write that fails (a full disk) leaves no part of a file under a member's
// name, nothing of its own temporary files, and an old file of that name as
// it was.
TEST_F(Jobs, Extract_AWriteThatFailsLeavesNoPartOfAFile)
{
    const QByteArray big = megabyteThatDoesNotPack();
    write("src/big.bin", big);
    write("src/small.txt", "small");
    {
        ALEntryList list;
        // The small file comes first, so it is written while there is still room. The big one
        // needs 1048576 bytes where the disk has 262144.
        addFiles(list, { "src/small.txt", "src/big.bin" });
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    const QString out = QString::fromStdString(file("disk"));
    vrtest::SmallDisk disk(out, 256 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    // Written only once the disk is mounted: a file put into the folder earlier would be hidden by
    // the mount and would not be the one Extract meets.
    write("disk/src/big.bin", "the old file");
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    list.SetPathAddOffset(file("disk").c_str());
    EXPECT_LT(archive.Extract(list), 0);
    EXPECT_EQ(read(file("disk/src/small.txt")), "small");
    EXPECT_EQ(read(file("disk/src/big.bin")), "the old file");
    EXPECT_TRUE(
        QDir(out + QStringLiteral("/src")).entryList({ QStringLiteral("~a~*") }, QDir::Files).isEmpty());
}

// The temporary files a killed writer left go when a writer next works in
// that folder; one another writer holds stays.
TEST_F(Jobs, Extract_RemovesTheTemporaryFilesOfKilledWritersOnly)
{
    write("src/a.txt", "alpha");
    {
        ALEntryList list;
        addFiles(list, { "src/a.txt" });
        TestArchive archive(file("t.arc").c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    // The writer's own names are "~a~" and six more characters, as in Left01 and Held01. "notours"
    // has seven, so that file does not count as a temporary one and must stay.
    write("out/src/~a~Left01", "half of a member");
    write("out/src/~a~Held01", "being written");
    write("out/src/~a~notours", "a longer name is the user's");
    const int held = ::open(file("out/src/~a~Held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock locks belong to the open file and not to the process, so this lock also holds against
    // a second open from this same test and can stand in for another writer. LOCK_NB makes a taken
    // lock fail at once instead of hanging the test.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    TestArchive archive(file("t.arc").c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 1);
    list.SetPathAddOffset(file("out").c_str());
    EXPECT_EQ(archive.Extract(list), 1);
    EXPECT_EQ(read(file("out/src/a.txt")), "alpha");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file("out/src/~a~Left01"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file("out/src/~a~Held01"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file("out/src/~a~notours"))));
    ::close(held);
}

// An add on a full disk names the archive, not the file it was rebuilt in,
// and keeps the old archive.
TEST_F(Jobs, Add_OnAFullDisk_TheMessageNamesTheArchive)
{
    const QByteArray big = megabyteThatDoesNotPack();
    write("big.bin", big);
    write("a.txt", "a");
    // Only the archive lies on the small disk; the files to add are in the folder above it.
    // Reading them works, and the space runs out while the archive is being rebuilt.
    vrtest::SmallDisk disk(QString::fromStdString(file("disk")), 256 << 10);
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    const std::string zip = file("disk/x.zip");
    {
        ALEntryList list;
        addFiles(list, { "a.txt" });
        TestArchive archive(zip.c_str());
        ASSERT_EQ(archive.Create(list), 1);
    }
    const QByteArray before = read(zip);
    ALEntryList list;
    addFiles(list, { "big.bin" });
    TestArchive archive(zip.c_str());
    EXPECT_LT(archive.Add(list), 0);
    const std::string detail = archive.m_status.GetStatusDetail();
    // The error happens on the temporary file, whose name means nothing to a user and is gone
    // afterwards. The message must therefore hold the archive's path and no "~a~" name.
    EXPECT_THAT(detail, ::testing::HasSubstr(zip));
    EXPECT_THAT(detail, ::testing::Not(::testing::HasSubstr("~a~")));
    EXPECT_EQ(read(zip), before);
    EXPECT_TRUE(QDir(QString::fromStdString(file("disk")))
                    .entryList({ QStringLiteral("~a~*") }, QDir::Files)
                    .isEmpty());
}
