// The ZIP format's own rules: records, flags and methods, the end record
// search, the changes in place, and archives that are damaged or hostile.

#include "tests/support/GTestQt.h"

#include "archive/engine/ALDummyCompresor.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include <cstdio>
#include <sys/stat.h>

using namespace ziptest;

namespace {

// Ties an archive to the list its directory is read into. Construction reads nothing: the list
// stays empty until read() is called, and read() gives either the number of members or a negative
// status, so a test can check the failure itself.
struct Opened
{
    explicit Opened(const QString &path)
        : archive(path.toStdString().c_str())
    {
    }
    ALPkArchive archive;
    ALEntryList list;
    int read() { return archive.ReadDirectory(list); }
};

// Tests that loop over damaged inputs call this with the default name again and again in one
// folder; each call puts the new bytes in the place of the previous archive.
QString writeZip(
    const vrtest::TempDir &tmp, const QByteArray &bytes, const QString &name = QStringLiteral("t.zip"))
{
    const QString path = tmp.file(name);
    vrtest::writeFileBytes(path, bytes);
    return path;
}

// Builds the detail text a test expects from one of the library's own format strings, so the
// wording is compared without being copied into the test. A format that uses only one argument
// ignores b, and a result longer than 4095 characters is cut.
std::string text(const char *format, const char *a, const char *b = nullptr)
{
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace

// --- Records, flags and methods ------------------------------------------

TEST(ALPkArchive, Construction_KeepsVersionAndOwnership)
{
    // The test makes no file of this name; the checks look only at the object's state after
    // construction.
    ALPkArchive byName("x.zip");
    EXPECT_EQ(byName.GetVersion(), 32);
    EXPECT_EQ(byName.m_flags & ALArchive::OwnsStorage, ALArchive::OwnsStorage);
    EXPECT_EQ(byName.GetStorageObject()->m_name.GetCaseMode(), AL_IGNORE_CASE);
    EXPECT_EQ(byName.m_headerDisk, -1);
    // Declared before the two archives that use it, so it is destroyed after them. They work on
    // storage that belongs to the caller, which the cleared OwnsStorage flag below confirms.
    ALMemory memory("m");
    ALPkArchive onStorage(memory);
    EXPECT_EQ(onStorage.m_flags & ALArchive::OwnsStorage, 0u);
    std::unique_ptr<ALPkArchive> made(newALPkArchiveFromStorage(&memory));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetStorageObject(), &memory);
    // A null storage gives a null archive, not an archive without storage.
    EXPECT_EQ(newALPkArchiveFromStorage(nullptr), nullptr);
}

// This test links the engine without the self-extractor at its end: no
// self-extracting archive is made of the module's own last bytes.
TEST(ALPkArchive, AModuleWithoutTheSelfExtractor_MakesNoProgram)
{
    ALMemory target("sfx");
    ALPkArchive archive(target);
    EXPECT_LT(archive.AddSelfExtractingCode(&target), 0);
    EXPECT_NE(std::string(archive.m_status.GetStatusDetail()).find("self-extractor program is missing"),
        std::string::npos)
        << archive.m_status.GetStatusDetail();
    EXPECT_LE(target.GetSize(), 0) << "nothing was written";
}

// Each row pairs an engine with the method number and general purpose flags the ZIP headers must
// carry for it. The flags are the return value; the method comes back through the last argument.
TEST(ALPkArchive, GetDirFlagAndMethod_FollowsTheEngine)
{
    ALEntryList list;
    struct Row
    {
        const char *what;
        ALCompressor *compressor;
        ALDecompressor *decompressor;
        bool encrypted;
        int descriptor;
        const char *name;
        unsigned method;
        unsigned flags;
    };
    auto fast = new ALPkCompressor(1);
    auto maximum = new ALPkCompressor(9);
    // The flags add up bit by bit: 0x1 is encryption, 0x8 the data descriptor, 0x800 a UTF-8 name,
    // and 0x2 and 0x4 are the option bits of the method. The encrypted row with a descriptor
    // therefore expects 0x1 + 0x8 = 0x9. A method of 0xFFFF is the answer when the engine has no
    // ZIP method, or when there is no engine at all.
    const Row rows[] = {
        { "copy", new ALCopyCompressor, nullptr, false, 0, "a.txt", 0, 0 },
        { "deflate normal", new ALPkCompressor(6), nullptr, false, 0, "a.txt", 8, 0 },
        { "deflate fast", fast, nullptr, false, 0, "a.txt", 8, 0x4 },
        { "deflate maximum", maximum, nullptr, false, 0, "a.txt", 8, 0x2 },
        { "shrink placeholder", new ALDummyCompresor(101), nullptr, false, 0, "a.txt", 1, 0 },
        { "implode placeholder", new ALDummyCompresor(207), nullptr, false, 0, "a.txt", 6, 0x2 },
        { "inflate decompressor", nullptr, new ALPkDecompressor(108), false, 0, "a.txt", 8, 0 },
        { "unknown type", new ALDummyCompresor(300), nullptr, false, 0, "a.txt", 0xFFFF, 0 },
        { "no engine", nullptr, nullptr, false, 0, "a.txt", 0xFFFF, 0 },
        { "encrypted with descriptor", new ALPkCompressor(6), nullptr, true, 1, "a.txt", 8, 0x9 },
        { "plain ASCII name", new ALPkCompressor(6), nullptr, false, 0, "plain.txt", 8, 0 },
        { "accented name in UTF-8", new ALPkCompressor(6), nullptr, false, 0, "caf\xC3\xA9.txt", 8, 0x800 },
        { "CJK name in UTF-8", new ALPkCompressor(6), nullptr, false, 0, "\xE6\x97\xA5.txt", 8, 0x800 },
    };
    // Needed only to call the method on; no archive is created or read under this name.
    ALPkArchive archive("unused.zip");
    for (const Row &r : rows) {
        auto *e = new ALEntry(list, new ALFile(r.name), r.compressor, r.decompressor);
        if (r.encrypted)
            e->SetEncrypted();
        // Reset for each row, so a call that left the argument alone could not pass with the
        // method of the row before.
        unsigned short method = 0;
        const unsigned short flags = archive.GetDirFlagAndMethod(*e, r.descriptor, method);
        EXPECT_EQ(method, r.method) << r.what;
        EXPECT_EQ(flags, r.flags) << r.what;
    }
}

// Follows one option bit through a whole round: written by Create, read back into engine objects,
// then written again when the member is copied during a deletion.
TEST(ALPkArchive, Deflate0x0004_IsReadAsType110AndWrittenBackSo)
{
    vrtest::TempDir tmp;
    const QString src = makeTree(tmp.path(),
        { { QStringLiteral("fast.txt"), QByteArray(5000, 'f') },
            { QStringLiteral("other.txt"), "other\n" } });
    const QString zip = tmp.file(QStringLiteral("fast.zip"));
    {
        // The inner block ends the life of the list and the archive before the file's bytes are
        // looked at.
        ALEntryList list;
        auto *fast = new ALPkCompressor(6);
        // The type is changed after construction. An engine made with 6 would give no option bits,
        // as the table in the test above shows; with type 1 the central header must carry 0x4.
        fast->SetType(1);
        // The entry puts itself on the list it is given, so its pointer need not be kept; Create
        // counts both entries below.
        new ALEntry(
            list, new ALFile((src + QStringLiteral("/fast.txt")).toStdString().c_str()), fast, nullptr);
        new ALEntry(list, new ALFile((src + QStringLiteral("/other.txt")).toStdString().c_str()),
            new ALPkCompressor(6), nullptr);
        // The prefix includes the trailing slash, so what is left of the first path is exactly
        // "fast.txt", the name looked up in the central directory further down.
        list.SetPathRemoveOffset((src + QLatin1Char('/')).toStdString().c_str());
        ALPkArchive archive(zip.toStdString().c_str());
        ASSERT_EQ(archive.Create(list), 2);
    }
    EXPECT_EQ(centralMember(vrtest::fileBytes(zip), "fast.txt").flags, 0x4u);

    Opened o(zip);
    ASSERT_EQ(o.read(), 2);
    ALEntry *fast = byName(o.list).at("fast.txt");
    // Reading gives the entry a compressor as well as a decompressor. The compressor holds the
    // option that was read, and the later copy has to turn it back into the same flag bits.
    auto *pk = dynamic_cast<ALPkCompressor *>(fast->m_compressor);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_option, 2);
    ASSERT_NE(fast->m_decompressor, nullptr);
    EXPECT_STREQ(fast->m_decompressor->m_name, "Inflate");

    // DeleteItems removes the marked entries and copies the others. Clearing first leaves
    // "other.txt" as the one marked entry, so "fast.txt" goes through the copying path, which is
    // what this part is about.
    o.list.ClearMarks();
    o.list.SetMarks("other.txt");
    ASSERT_EQ(o.archive.DeleteItems(o.list), 1) << o.archive.m_status.GetStatusDetail();
    EXPECT_EQ(centralMember(vrtest::fileBytes(zip), "fast.txt").flags, 0x4u)
        << "the copy keeps its option bits";
    expectToolsAccept(zip);
}

// Each raw member carries one peculiarity of the central header, so a wrong field points at one
// rule. The expected count of 7 shows that none of them stops the reading.
TEST(ALPkArchive, ReadDirectory_TakesTheCentralHeaderFields)
{
    vrtest::TempDir tmp;
    RawEntry plainRo { "ro.txt", "read only\n" };
    // The low byte holds DOS attributes: 0x20 archive plus 0x01 read-only. The entry packs them in
    // a layout of its own, where the same pair comes back as 9.
    plainRo.external = 0x21;
    RawEntry folder { "dir/", {} };
    folder.external = 0x10;
    // The byte 0x82 is an accented e in code page 437. Bit 11 is not set for this member, so the
    // reader has to convert the name; the next member sets the bit and its bytes must be kept as
    // they are.
    RawEntry cp437 { "caf\x82.txt", "x" };
    RawEntry utf8 { "\xE6\x97\xA5.txt", "y" };
    utf8.flags = 0x800;
    RawEntry enc { "enc.txt", QByteArray(20, 'e') };
    enc.flags = 0x1;
    // Chosen so that its four bytes all differ: a check byte taken from the wrong end would be
    // 0xD4, not 0xA1.
    enc.crc = 0xA1B2C3D4;
    RawEntry encDescriptor { "encd.txt", QByteArray(20, 'e') };
    // Encryption (0x1) together with a data descriptor (0x8). With a descriptor the check byte
    // comes from the time, so 0x7E5C must give 0x7E.
    encDescriptor.flags = 0x9;
    encDescriptor.dosTime = 0x7E5C;
    RawEntry oddTime { "time.txt", "t" };
    // DOS time counts seconds in steps of two, so the stored 21 reads back as 42. The date below
    // counts years from 1980, which makes 2021 a stored 41.
    oddTime.dosTime = (13 << 11) | (37 << 5) | 21; // 13:37:42
    oddTime.dosDate = ((2021 - 1980) << 9) | (7 << 5) | 9;
    const QString zip
        = writeZip(tmp, buildZip({ plainRo, folder, cp437, utf8, enc, encDescriptor, oddTime }));

    Opened o(zip);
    ASSERT_EQ(o.read(), 7) << o.archive.m_status.GetStatusDetail();
    auto e = byName(o.list);
    EXPECT_EQ(e.at("ro.txt")->m_storage->m_attributes.PackedAttributes(), 9);
    EXPECT_TRUE(e.at("dir/")->m_storage->m_attributes.Directory());
    EXPECT_EQ(e.count("caf\xC3\xA9.txt"), 1u) << "CP437 names are read into UTF-8";
    EXPECT_EQ(e.count("\xE6\x97\xA5.txt"), 1u) << "bit 11 names are UTF-8";

    auto *crypto = dynamic_cast<ROZurEzaruz *>(e.at("enc.txt")->m_crypto);
    ASSERT_NE(crypto, nullptr);
    EXPECT_NE(e.at("enc.txt")->GetEncrypted(), 0);
    EXPECT_EQ(crypto->GetCheckByte(), 0xA1) << "without bit 3: the CRC's high byte";
    // Reading the directory prepares the decryption object but sets no password.
    EXPECT_EQ(crypto->GetPassword(), nullptr);
    // A CRC-32 is inverted at the end of the sum, and the entry holds the value from before that
    // step: 0xA1B2C3D4 in the record is 0x5E4D3C2B here. Code that compares the two forms has to
    // invert one of them.
    EXPECT_EQ(e.at("enc.txt")->GetCrc32(), ~0xA1B2C3D4u) << "entries keep the register form";
    auto *cd = dynamic_cast<ROZurEzaruz *>(e.at("encd.txt")->m_crypto);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->GetCheckByte(), 0x7E) << "with bit 3: the time's high byte";
    EXPECT_EQ(e.at("ro.txt")->m_crypto, nullptr);

    const ALTimeDate &t = e.at("time.txt")->m_storage->m_timeDate;
    EXPECT_EQ(t.m_year, 2021);
    EXPECT_EQ(t.m_month, 7);
    EXPECT_EQ(t.m_day, 9);
    EXPECT_EQ(t.m_hour, 13);
    EXPECT_EQ(t.m_minute, 37);
    EXPECT_EQ(t.m_second, 42);
    EXPECT_EQ(e.at("ro.txt")->m_storage->GetSize(), 10);
    EXPECT_EQ(e.at("ro.txt")->GetCompressedSize(), 10);
    // The position is that of the member's local header, not of its data. The first member starts
    // the file, so it is 0; its data would begin at 30 + 6 = 36.
    EXPECT_EQ(e.at("ro.txt")->GetCompressedObjectPosition(), 0);
}

TEST(ALPkArchive, ReadDirectory_SendsItsNotices)
{
    // Writes notices and messages into one sequence, so the test can check their order against
    // each other and not just that they came.
    class Recorder : public ALMonitor
    {
    public:
        std::vector<std::string> seen;
        int ArchiveOperation(ALArchiveOperation code, ALArchive *, ALEntry *) override
        {
            seen.push_back("op" + std::to_string(code));
            return 1;
        }
        void VerboseMessage(ALArchiveOperation code, const char *format, ...) override
        {
            // The message arrives as a printf format with its arguments, so it has to be expanded
            // here before it can be compared; the format alone would not hold the member's name.
            va_list args;
            va_start(args, format);
            char buffer[512];
            std::vsnprintf(buffer, sizeof buffer, format, args);
            va_end(args);
            seen.push_back("msg" + std::to_string(code) + ":" + buffer);
        }
    };
    vrtest::TempDir tmp;
    const QString zip = writeZip(tmp, buildZip({ { "a.txt", "a" }, { "b/c.txt", "c" } }));
    Recorder monitor;
    // The monitor is attached to the list, not to the archive. The reading reports through
    // whichever list it is given.
    ALEntryList list(&monitor);
    ALPkArchive archive(zip.toStdString().c_str());
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    // An exact comparison: one opening notice, one message for each member in directory order, one
    // closing notice, and nothing besides.
    EXPECT_EQ(monitor.seen, std::vector<std::string>({ "op10", "msg12:a.txt", "msg12:b/c.txt", "op11" }));
}

// A storage may hand over fewer bytes than were asked for. Code that took one short read for a
// whole record would fail here, since the end record alone is 22 bytes before its comment.
TEST(ALPkArchive, ReadDirectory_ThroughAShortReadStorage_GivesTheSameEntries)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    createZip(zip, tmp.path(),
        { { QStringLiteral("one.txt"), "1" }, { QStringLiteral("two/"), {} },
            { QStringLiteral("two/three.txt"), QByteArray(3000, '3') } },
        "comment");
    TrickleStorage trickle(vrtest::fileBytes(zip), 5);
    ALPkArchive archive(trickle);
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 3) << archive.m_status.GetStatusDetail();
    // The folder has its own entry, and the order is that in which the members were added.
    EXPECT_EQ(names(list), std::vector<std::string>({ "one.txt", "two/", "two/three.txt" }));
    EXPECT_STREQ(archive.GetComment(), "comment");
}

TEST(ALPkArchive, MemoryStorage_WritesAndReadsAnArchive)
{
    vrtest::TempDir tmp;
    const QString src = makeTree(tmp.path(), { { QStringLiteral("m.txt"), QByteArray(10000, 'm') } });
    // Lives outside the inner block because it is used twice after the first archive is gone. That
    // archive does not own the storage, so its destruction leaves the bytes in place.
    ALMemory memory("memory.zip");
    {
        ALEntryList list;
        addItems(list, src, { { QStringLiteral("m.txt"), {} } });
        ALPkArchive archive(memory);
        ASSERT_EQ(archive.Create(list), 1) << archive.m_status.GetStatusDetail();
    }
    // This constructor copies the block, so the file written next does not depend on the storage's
    // memory.
    const QByteArray bytes(memory.GetBlock(), static_cast<qsizetype>(memory.GetSize()));
    const QString zip = writeZip(tmp, bytes);
    expectToolsAccept(zip);
    // A second archive object on the same storage must find the directory by itself; nothing is
    // carried over from the one that wrote it.
    ALPkArchive again(memory);
    ALEntryList list;
    EXPECT_EQ(again.ReadDirectory(list), 1);
}

// Many members of every size, into memory and onto disk: each header lands
// where its member begins, whether the write buffer still held that place
// or had gone out already, and every reader takes the archive.
TEST(ALPkArchive, ManyMembers_HeadersLandWhereTheirMembersBegin)
{
    vrtest::TempDir tmp;
    std::vector<Item> items;
    for (int i = 0; i < 300; ++i) {
        // Sizes from nothing to past the job's 64 KB buffer, names of every length.
        const int size = (i * 7919) % (i % 10 == 9 ? 150000 : 3000);
        // Left uninitialised because the loop below sets every byte. The content depends only on i
        // and k, so each run builds the same members.
        QByteArray data(size, Qt::Uninitialized);
        for (int k = 0; k < size; ++k)
            data[k] = char("abcdefgh"[(k * 31 + i) % 8] + (k % 97 == 0 ? k % 5 : 0));
        // The running number keeps the names apart, and the tail of n varies their length: i = 38
        // gives "m38n.txt", since 38 % 37 = 1. Every third member is stored, the others deflated.
        items.push_back({ QStringLiteral("m%1%2.txt").arg(i).arg(QString(i % 37, QLatin1Char('n'))), data,
            i % 3 == 0 ? Method::Stored : Method::Deflated });
    }
    const QString src = makeTree(tmp.path(), items);
    for (const bool inMemory : { true, false }) {
        SCOPED_TRACE(inMemory ? "memory" : "disk");
        ALMemory memory("memory.zip");
        const QString onDisk = tmp.file(QStringLiteral("disk.zip"));
        {
            ALEntryList list;
            addItems(list, src, items);
            // The archive is destroyed at the end of this block, before the file or the memory
            // block is read.
            std::unique_ptr<ALPkArchive> archive(
                inMemory ? new ALPkArchive(memory) : new ALPkArchive(onDisk.toStdString().c_str()));
            ASSERT_EQ(archive->Create(list), 300) << archive->m_status.GetStatusDetail();
        }
        const QString zip = inMemory
            ? writeZip(tmp, QByteArray(memory.GetBlock(), static_cast<qsizetype>(memory.GetSize())))
            : onDisk;
        expectToolsAccept(zip);
        expectFlagsAgree(vrtest::fileBytes(zip));
        // Each round extracts into its own folder, so files left by the memory round cannot make
        // the disk round pass.
        const QString out = tmp.file(inMemory ? QStringLiteral("from-memory") : QStringLiteral("from-disk"));
        ASSERT_EQ(
            run(QStringLiteral("unzip"), { QStringLiteral("-qo"), zip, QStringLiteral("-d"), out }).code, 0);
        const auto back = treeOf(out);
        // A missing file becomes the text "<missing>" instead of an exception from at(). This also
        // keeps it apart from the empty members, whose correct content is an empty array.
        for (const Item &item : items)
            EXPECT_EQ(back.count(item.name) ? back.at(item.name) : QByteArray("<missing>"), item.data)
                << item.name.toStdString();
    }
}

// --- The end record --------------------------------------------------------

TEST(ALPkArchive, LocateEcd_FindsTheRecordBehindCommentsOfAnyLength)
{
    vrtest::TempDir tmp;
    // The end record takes 22 bytes before its comment. Lengths 233 to 236 therefore put its start
    // 255 to 258 bytes from the end of the file, on both sides of 256, and 65535 is the longest
    // comment its 16-bit length field can state.
    for (int length : { 0, 1, 233, 234, 235, 236, 255, 256, 257, 4000, 65535 }) {
        const QByteArray comment(length, 'c');
        const QString zip = writeZip(tmp, buildZip({ { "a.txt", "a" } }, comment));
        Opened o(zip);
        EXPECT_EQ(o.read(), 1) << length;
        EXPECT_EQ(QByteArray(o.archive.GetComment()), comment) << length;
    }
}

TEST(ALPkArchive, LocateEcd_IsNotMisledByASignatureInTheComment)
{
    vrtest::TempDir tmp;
    // A comment holding an end record of its own, pointing nowhere.
    QByteArray fake = QByteArray::fromHex("504b0506") + QByteArray(8, '\0');
    // The eight zero bytes, this directory size, the offset and the comment length complete a
    // 22-byte record. When it is the whole comment it ends exactly at the end of the file with a
    // comment length of 0, so a check of the length alone would accept it; its offset far past the
    // file gives it away.
    add32(fake, 0x100);
    add32(fake, 0x7FFF0000);
    add16(fake, 0);
    for (const QByteArray &comment :
        { fake, QByteArray("before ") + fake + QByteArray(" after"), QByteArray("PK\x05\x06", 4) }) {
        const QString zip = writeZip(tmp, buildZip({ { "a.txt", "a" }, { "b.txt", "b" } }, comment));
        Opened o(zip);
        EXPECT_EQ(o.read(), 2) << o.archive.m_status.GetStatusDetail();
        // GetComment gives a C string, so the expected text also stops at the first zero byte. For
        // the bare fake record that leaves its 4 signature bytes; a comment without a zero is
        // expected whole.
        EXPECT_EQ(QByteArray(o.archive.GetComment()),
            comment.left(comment.indexOf('\0') < 0 ? comment.size() : comment.indexOf('\0')));
    }
}

TEST(ALPkArchive, LocateEcd_WithoutARecord_FailsWith1980)
{
    vrtest::TempDir tmp;
    QByteArray noRecord = buildZip({ { "a.txt", "a" } });
    // Without a comment the end record is exactly the last 22 bytes, so this removes it and keeps
    // the members and the central directory.
    noRecord.chop(22);
    // The record is still there but 70022 bytes from the end. With the longest possible comment it
    // could start at most 65535 + 22 = 65557 bytes from the end.
    QByteArray farAway = buildZip({ { "a.txt", "a" } }) + QByteArray(70000, 'x');
    for (const QByteArray &bytes : { QByteArray(), QByteArray("PK"), noRecord, farAway }) {
        const QString zip = writeZip(tmp, bytes);
        Opened o(zip);
        EXPECT_EQ(o.read(), -1980);
        // The failed search leaves the position at -1, which cannot be mistaken for a real offset,
        // as 0 could.
        EXPECT_EQ(o.archive.m_ecdPosition, -1);
        EXPECT_EQ(o.archive.m_status.GetStatusDetail(), text(ALString(32030), zip.toStdString().c_str()));
    }
}

// --- Changes in place ------------------------------------------------------

TEST(ALPkArchive, DeleteItems_WithNothingMarked_KeepsEveryMember)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    createZip(
        zip, tmp.path(), { { QStringLiteral("a.txt"), "a" }, { QStringLiteral("b.txt"), "b" } }, "kept");
    Opened o(zip);
    ASSERT_EQ(o.read(), 2);
    o.list.ClearMarks();
    // Zero is the count of deleted members here, not an error; failures are negative.
    EXPECT_EQ(o.archive.DeleteItems(o.list), 0);
    EXPECT_EQ(o.list.GetMarkedCount(), 0) << "the marks are put back";
    // Read through a new object, so the checks see what is on the disk and not what the first
    // archive remembers.
    Opened again(zip);
    EXPECT_EQ(again.read(), 2);
    EXPECT_STREQ(again.archive.GetComment(), "kept");
    expectToolsAccept(zip);
}

// Compares the file on disk with its first state each time a member has been copied, then checks
// what the finished replacement looks like.
TEST(ALPkArchive, DeleteItems_KeepsTheOldArchiveUntilTheNewOneIsInPlace)
{
    // While the rebuild copies members, the old file is still whole.
    class Watcher : public ALMonitor
    {
    public:
        QString zip;
        QByteArray original;
        int checks = 0;
        int ArchiveOperation(ALArchiveOperation code, ALArchive *, ALEntry *) override
        {
            if (code == AL_OP_COPY_END) {
                ++checks;
                EXPECT_EQ(vrtest::fileBytes(zip), original);
            }
            return 1;
        }
    };
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    createZip(zip, tmp.path(),
        { { QStringLiteral("a.txt"), "a" }, { QStringLiteral("b.txt"), "b" },
            { QStringLiteral("c.txt"), "c" } });
    // Gives the file mode 0640, which differs from the usual default, so a replacement made with
    // default permissions would show in the stat check below.
    QFile::setPermissions(zip, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    Watcher watcher;
    watcher.zip = zip;
    watcher.original = vrtest::fileBytes(zip);
    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list(&watcher);
    ASSERT_EQ(archive.ReadDirectory(list), 3);
    list.ClearMarks();
    list.SetMarks("b.txt");
    EXPECT_EQ(archive.DeleteItems(list), 1);
    // One notice for each of the two members that stay, "a.txt" and "c.txt". Without this count
    // the comparison inside the monitor could be skipped unnoticed.
    EXPECT_EQ(watcher.checks, 2);
    Opened after(zip);
    EXPECT_EQ(after.read(), 2);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(zip.toStdString().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the new file keeps the old one's mode";
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({ QStringLiteral("a.zip") }))
        << "no temporary file is left";
}

// A rename onto the link itself would turn the link into a plain file and leave the real archive
// with both members. The symlink check and the reading of the real file rule this out together.
TEST(ALPkArchive, DeleteItems_ThroughALink_ReplacesTheLinkedFile)
{
    vrtest::TempDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("store"))));
    const QString real = tmp.file(QStringLiteral("store/a.zip"));
    const QString link = tmp.file(QStringLiteral("a.zip"));
    createZip(real, tmp.path(), { { QStringLiteral("a.txt"), "a" }, { QStringLiteral("b.txt"), "b" } });
    ASSERT_TRUE(QFile::link(real, link));
    ALPkArchive archive(link.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    list.ClearMarks();
    list.SetMarks("b.txt");
    EXPECT_EQ(archive.DeleteItems(list), 1) << archive.m_status.GetStatusDetail();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    Opened after(real);
    EXPECT_EQ(after.read(), 1);
    EXPECT_EQ(QDir(tmp.file(QStringLiteral("store"))).entryList(QDir::Files),
        QStringList({ QStringLiteral("a.zip") }))
        << "no temporary file is left beside the linked file";
}

TEST(ALPkArchive, DeleteItems_FailedSwapAfterAGoodRebuild_IsAFailure)
{
    // The archive's place is taken by a folder during the rebuild, so the
    // rebuilt file cannot be renamed over it.
    class Saboteur : public ALMonitor
    {
    public:
        QString zip;
        int ArchiveOperation(ALArchiveOperation code, ALArchive *, ALEntry *) override
        {
            // Acts at the end of the job, when the members have been copied but the result is not
            // yet in its place. The isDir() test makes it act only once, even if the notice comes
            // again.
            if (code == AL_OP_JOB_END && !QFileInfo(zip).isDir()) {
                QFile::rename(zip, zip + QStringLiteral(".moved"));
                // One call makes both the folder under the archive's name and a folder inside it,
                // so the place is taken by a directory that is not empty.
                QDir().mkpath(zip + QStringLiteral("/occupied"));
            }
            return 1;
        }
    };
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    createZip(zip, tmp.path(), { { QStringLiteral("a.txt"), "a" }, { QStringLiteral("b.txt"), "b" } });
    Saboteur saboteur;
    saboteur.zip = zip;
    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list(&saboteur);
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    list.ClearMarks();
    list.SetMarks("b.txt");
    // The marked member was left out successfully, yet the result must be the error and not the
    // count 1: the caller's archive has not been replaced.
    const int rc = archive.DeleteItems(list);
    EXPECT_EQ(rc, -1996);
    EXPECT_EQ(archive.m_status.GetStatusCode(), -1996);
    EXPECT_TRUE(QByteArray(archive.m_status.GetStatusDetail()).startsWith("Failure by renaming "))
        << archive.m_status.GetStatusDetail();
    // The moved file is the original, which survives the failure. It is also the only file left.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({ QStringLiteral("a.zip.moved") }))
        << "the rebuilt file is removed";
}

// The rebuilding operations refuse a memory storage with the same code, even though the list is
// empty and there is no member to change.
TEST(ALPkArchive, RenameItems_WithoutTemporaryName_Gives1101)
{
    ALMemory memory("memory.zip");
    ALPkArchive archive(memory);
    ALEntryList list;
    EXPECT_EQ(archive.RenameItems(list), -1101);
    EXPECT_EQ(archive.DeleteItems(list), -1101);
}

TEST(ALPkArchive, SaveComment_ShorterComment_ShortensTheFile)
{
    vrtest::TempDir tmp;
    const QString zip = writeZip(tmp, buildZip({ { "a.txt", "a" } }, "ten bytes!"));
    const qint64 size = QFileInfo(zip).size();
    ALPkArchive archive(zip.toStdString().c_str());
    // Called without reading the directory first, so SaveComment has to find the end record by
    // itself.
    EXPECT_EQ(archive.SaveComment("abc"), 0);
    // The old comment has 10 bytes and the new one 3, hence 7 fewer. If the file kept its length,
    // old bytes would follow the new comment and the record's length field would no longer reach
    // the end of the file.
    EXPECT_EQ(QFileInfo(zip).size(), size - 7);
    // The comment length is a 16-bit little-endian number directly before the text, so 3 is
    // written as 03 00.
    EXPECT_TRUE(vrtest::fileBytes(zip).endsWith(QByteArray::fromHex("0300") + "abc"));
    Opened o(zip);
    EXPECT_EQ(o.read(), 1);
    EXPECT_STREQ(o.archive.GetComment(), "abc");
    expectToolsAccept(zip);
}

TEST(ALPkArchive, SaveComment_Refusals)
{
    vrtest::TempDir tmp;
    const QString zip = writeZip(tmp, buildZip({ { "a.txt", "a" } }, "old"));
    const QByteArray before = vrtest::fileBytes(zip);
    ALPkArchive archive(zip.toStdString().c_str());
    EXPECT_EQ(archive.SaveComment(nullptr), -1979);
    // One byte more than the 65535 that the 16-bit length field can state. The comment is refused
    // as a whole, not shortened.
    EXPECT_EQ(archive.SaveComment(std::string(65536, 'x').c_str()), -1979);
    // An unusable argument is reported by the return value alone; the archive's own status stays
    // at 0. A file without an end record, tried below, is refused with a different code.
    EXPECT_EQ(archive.m_status.GetStatusCode(), 0);
    EXPECT_EQ(vrtest::fileBytes(zip), before);

    const QString broken = writeZip(tmp, QByteArray("not a zip at all"), QStringLiteral("broken.zip"));
    ALPkArchive bad(broken.toStdString().c_str());
    EXPECT_EQ(bad.SaveComment("x"), -1980);
    EXPECT_EQ(vrtest::fileBytes(broken), "not a zip at all");
}

// --- Members that cannot be extracted --------------------------------------

TEST(ALPkArchive, MemberWithoutEngine_IsListedWithItsMethodAndOnlyItFails)
{
    // Methods 12 (bzip2) and 3 (reduce) are valid in ZIP but have no engine here. The two plain
    // members stand before and after them, so the test also shows that the job carries on after a
    // failure.
    vrtest::TempDir tmp;
    RawEntry bzip { "packed.bz2", "not really bzip2 data" };
    bzip.method = 12;
    bzip.flags = 0x2;
    RawEntry reduced { "reduced.txt", "reduced" };
    reduced.method = 3;
    const QString zip
        = writeZip(tmp, buildZip({ { "first.txt", "first" }, bzip, reduced, { "last.txt", "last" } }));

    Opened o(zip);
    ASSERT_EQ(o.read(), 4) << o.archive.m_status.GetStatusDetail();
    auto e = byName(o.list);
    // The entry still gets a decompressor object, and its type is the raw method number from the
    // header. That number is what lets a later copy write the method back.
    ASSERT_NE(e.at("packed.bz2")->m_decompressor, nullptr);
    EXPECT_EQ(e.at("packed.bz2")->m_decompressor->m_compressionType, 12);
    EXPECT_EQ(e.at("reduced.txt")->m_decompressor->m_compressionType, 3);

    const QString dest = tmp.file(QStringLiteral("out"));
    const int rc = extractTo(o.archive, o.list, dest);
    // The whole job returns the failure although two members were extracted, so a negative result
    // does not mean that nothing was written.
    EXPECT_EQ(rc, -1998);
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/first.txt")), "first");
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/last.txt")), "last");
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral("/packed.bz2")));
    EXPECT_EQ(e.at("packed.bz2")->m_storage->m_status.GetStatusCode(), -1998);
    EXPECT_EQ(std::string(e.at("packed.bz2")->m_storage->m_status.GetStatusDetail()),
        text(ALString(32025), "packed.bz2"));
    EXPECT_EQ(o.list.GetMarkedCount(), 4) << "the marks are put back";

    // Copies keep the method and its option bits.
    Opened again(zip);
    ASSERT_EQ(again.read(), 4);
    again.list.ClearMarks();
    again.list.SetMarks("first.txt");
    ASSERT_EQ(again.archive.DeleteItems(again.list), 1) << again.archive.m_status.GetStatusDetail();
    const RawMember kept = centralMember(vrtest::fileBytes(zip), "packed.bz2");
    EXPECT_EQ(kept.method, 12u);
    EXPECT_EQ(kept.flags, 0x2u);
    // The copy moves the packed bytes as they are. Nothing is decoded, which is why a member
    // without an engine survives the deletion of another.
    EXPECT_EQ(kept.data, "not really bzip2 data");
    EXPECT_EQ(centralMember(vrtest::fileBytes(zip), "reduced.txt").method, 3u);
}

// The name has 302 bytes. Its length does not disturb the listing and counts only at extraction,
// where this member alone fails.
TEST(ALPkArchive, OverLongName_IsListedButNotExtracted)
{
    vrtest::TempDir tmp;
    const QByteArray longName = QByteArray("d/") + QByteArray(300, 'n');
    const QString zip = writeZip(tmp, buildZip({ { longName, "long" }, { "short.txt", "short" } }));
    Opened o(zip);
    ASSERT_EQ(o.read(), 2) << o.archive.m_status.GetStatusDetail();
    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(o.archive, o.list, dest), -1972);
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/short.txt")), "short");
    // Not even the folder in front of the long part exists, so the name is refused before anything
    // is made for it.
    EXPECT_FALSE(QDir(dest + QStringLiteral("/d")).exists());
    ALEntry *e = byName(o.list).at(longName.toStdString());
    EXPECT_EQ(std::string(e->m_storage->m_status.GetStatusDetail()),
        text(ALString(32032), zip.toStdString().c_str(), longName.constData()));
    // The archive's status repeats the entry's detail with the member's name in front, so the
    // caller can tell which member failed without searching the list.
    EXPECT_EQ(std::string(o.archive.m_status.GetStatusDetail()),
        longName.toStdString() + ": " + e->m_storage->m_status.GetStatusDetail());
}

// --- Hostile archives --------------------------------------------------------

namespace {

// One member name that points out of the destination. The label serves as the test's name, because
// the names themselves hold slashes, dots and backslashes.
struct SlipRow
{
    const char *label;
    const char *name;
};

// Rows show by name in test listings, not as raw bytes.
void PrintTo(const SlipRow &row, std::ostream *os)
{
    *os << row.label;
}

// Has no state of its own; it only ties the parameter type to the tests.
class ZipSlip : public ::testing::TestWithParam<SlipRow>
{
};

} // namespace

TEST_P(ZipSlip, NameOutsideTheDestination_IsAnEntryErrorAndWritesNothingOutside)
{
    vrtest::TempDir tmp;
    const QString base = tmp.file(QStringLiteral("base"));
    // Two levels below base on purpose: a name that climbs one level lands in base/dest, still
    // inside the temporary folder, where the search at the end of the test would find it.
    const QString dest = base + QStringLiteral("/dest/inner");
    QDir().mkpath(dest);
    const QString zip = writeZip(
        tmp, buildZip({ { "good.txt", "good" }, { GetParam().name, "evil" }, { "after.txt", "after" } }));

    Opened o(zip);
    ASSERT_EQ(o.read(), 3);
    const int rc = extractTo(o.archive, o.list, dest);
    EXPECT_LT(rc, 0);
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/good.txt")), "good");
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/after.txt")), "after");
    // The entry is found by elimination, so the test does not depend on how the reader spells the
    // unusual name. The first entry is only a starting value, replaced in the loop.
    ALEntry *evil = byName(o.list).begin()->second;
    for (auto &[name, entry] : byName(o.list))
        if (name != "good.txt" && name != "after.txt")
            evil = entry;
    EXPECT_LT(evil->m_storage->m_status.GetStatusCode(), 0);
    // Nothing anywhere in the test folder but the two good files.
    std::map<QString, QByteArray> everything = treeOf(tmp.path());
    // Looks for the content and not for a name, so a file written under an altered name is caught
    // too. The archive itself contains the word but is not equal to it.
    for (const auto &[path, data] : everything)
        EXPECT_NE(data, "evil") << path.toStdString();
    // The far-climbing and absolute names could land outside the temporary folder, where the
    // search above does not look.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil-abs.txt")));
}

// GoogleTest allows only letters, digits and underscores in these suffixes, so the lambda returns
// the label; labels must stay unique and keep to those characters.
INSTANTIATE_TEST_SUITE_P(Names, ZipSlip,
    ::testing::Values(SlipRow { "parent", "../evil.txt" }, SlipRow { "deep_parent", "a/../../evil.txt" },
        SlipRow { "parents_far", "../../../../../../tmp/evil.txt" },
        SlipRow { "absolute", "/tmp/evil-abs.txt" }, SlipRow { "backslash_parent", "..\\evil.txt" },
        SlipRow { "drive", "C:\\evil.txt" }, SlipRow { "drive_relative", "C:evil.txt" },
        SlipRow { "unc", "\\\\server\\share\\evil.txt" }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ALPkArchive, SymlinkInTheDestination_IsNotFollowed)
{
    vrtest::TempDir tmp;
    const QString dest = tmp.file(QStringLiteral("dest"));
    const QString outside = tmp.file(QStringLiteral("outside"));
    QDir().mkpath(dest);
    QDir().mkpath(outside);
    // The two links cover two ways out: a folder link in the middle of a member's path, and a link
    // that stands where the member's own file should go.
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/link")));
    // The target does not exist yet. Opening this link for writing would create "victim.txt" in
    // the outside folder, so a check for existing files alone would not notice it.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.txt"), dest + QStringLiteral("/file-link")));
    const QString zip = writeZip(
        tmp, buildZip({ { "link/evil.txt", "evil" }, { "file-link", "evil" }, { "ok.txt", "ok" } }));
    Opened o(zip);
    ASSERT_EQ(o.read(), 3);
    EXPECT_LT(extractTo(o.archive, o.list, dest), 0);
    // The refused members do not stop the job; the last one is still extracted.
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/ok.txt")), "ok");
    EXPECT_TRUE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(ALPkArchive, CreateWithFolderEntries_MakesNothingInTheCurrentFolder)
{
    // The folders' names lose their source prefix in the archive; reaching
    // the disk by that short name would make them below the current folder.
    vrtest::TempDir tmp;
    const QString cwd = tmp.file(QStringLiteral("cwd"));
    QDir().mkpath(cwd);
    // The current folder belongs to the whole process. It is put back directly after the call,
    // before the checks, so the tests that follow start from the usual place.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd));
    const int rc = createZip(tmp.file(QStringLiteral("f.zip")), tmp.path(),
        { { QStringLiteral("docs/"), {} }, { QStringLiteral("docs/deeper/"), {} },
            { QStringLiteral("docs/deeper/a.txt"), "a" } });
    QDir::setCurrent(before);
    // The two folders count as entries of their own next to the file.
    EXPECT_EQ(rc, 3);
    EXPECT_TRUE(QDir(cwd).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << QDir(cwd).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(QLatin1Char(' ')).toStdString();
    Opened o(tmp.file(QStringLiteral("f.zip")));
    // Opening alone reads nothing, so the list is still empty here.
    EXPECT_EQ(names(o.list).size(), 0u);
    ASSERT_EQ(o.read(), 3);
    EXPECT_EQ(names(o.list), (std::vector<std::string> { "docs/", "docs/deeper/", "docs/deeper/a.txt" }));
}

TEST(ALPkArchive, DirectoryClaiming4GB_IsListedAndCostsNothing)
{
    vrtest::TempDir tmp;
    RawEntry big { "big/", {} };
    big.external = 0x10;
    // The largest value of the 32-bit size field, on a folder that has no data at all. The file
    // below makes the same claim with 4 bytes of data.
    big.size = 0xFFFFFFFF;
    RawEntry bigFile { "claims.bin", "tiny" };
    bigFile.size = 0xFFFFFFFF;
    const QString zip = writeZip(tmp, buildZip({ big, bigFile, { "ok.txt", "ok" } }));
    Opened o(zip);
    ASSERT_EQ(o.read(), 3);
    auto e = byName(o.list);
    // The size has to stay unsigned on its way into the entry: read as a signed 32-bit number it
    // would be -1.
    EXPECT_EQ(e.at("big/")->m_storage->GetSize(), 4294967295L);
    // Nothing is allocated or written by the claimed sizes; a member whose
    // data end before its size is damage of that member (as 7z reports it),
    // and the others extract.
    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(o.archive, o.list, dest), -1980) << o.archive.m_status.GetStatusDetail();
    EXPECT_EQ(e.at("claims.bin")->m_storage->m_status.GetStatusCode(), -1980);
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/claims.bin")));
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/ok.txt")), "ok");
}

namespace {

// data deflated raw, as ZIP stores it.
QByteArray deflated(const QByteArray &data)
{
    // Room for the whole result, so a single deflate call with Z_FINISH can complete the stream.
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))) + 64, '\0');
    z_stream z {};
    // Negative window bits make zlib write a bare deflate stream without its own header and
    // checksum, which is the form ZIP members use.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was made larger than needed; total_out is the true length and is read before
    // deflateEnd ends the stream.
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

// Members that lie about their sizes, or share their bytes, are reported as
// the damage they are (as unzip and 7z report them), and leave no file.
TEST(ALPkArchive, HostileMembers_AreDamageAndWriteNothing)
{
    // Ten stored bytes whose records claim 4,000,000,000.
    RawEntry shortStored { "claims.bin", "0123456789" };
    shortStored.size = 4000000000LL;
    QByteArray claimsMore = buildZip({ shortStored });
    // Offset 18 is the packed size in the local header, and the first member's header starts the
    // file. Offset 20 below is the same field in the central record. Both are changed so that the
    // two headers agree and only the data contradict them.
    put32(claimsMore, 18, 4000000000u);
    put32(claimsMore, centralHeaders(claimsMore)[0] + 20, 4000000000u);

    // 10,000,000 bytes deflated under a size of 1,000 (the sum is right).
    const QByteArray zeros(10000000, '\0');
    RawEntry bomb { "expands.bin", deflated(zeros), 8 };
    bomb.size = 1000;
    // The sum covers all 10,000,000 bytes, so the checksum is right and the size is the only thing
    // that can reveal the damage.
    bomb.crc
        = static_cast<pf::u32>(::crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), 10000000u));
    const QByteArray expands = buildZip({ bomb });

    // A small member whose stream ends after 5 of its 1,000 bytes (the sum is
    // of those 5).
    RawEntry cut { "ends early.txt", deflated("short"), 8 };
    cut.size = 1000;
    cut.crc = static_cast<pf::u32>(::crc32(0, reinterpret_cast<const Bytef *>("short"), 5u));
    const QByteArray endsEarly = buildZip({ cut });

    // Three members whose records all point at the first one's bytes.
    QByteArray shared = buildZip({ { "one.txt", "shared data" }, { "two.txt", "x" }, { "six.txt", "y" } });
    // Offset 42 in a central record is the position of the local header. With 0 in all three, each
    // member claims the bytes at the start of the file.
    for (qsizetype at : centralHeaders(shared))
        put32(shared, at + 42, 0);

    struct Row
    {
        const char *what;
        QByteArray bytes;
        const char *member;
        int listed;
        int code; // the member's status
        int text = 0; // the library text it gives, if one is looked at
    };
    const Row rows[] = {
        { "claims more than it holds", claimsMore, "claims.bin", 1, -1984 },
        { "expands past its size", expands, "expands.bin", 1, -1984 },
        { "ends before its size", endsEarly, "ends early.txt", 1, -1980, 32024 },
        { "overlapping members", shared, "two.txt", 3, -1980, 32031 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        vrtest::TempDir tmp;
        const QString zip = writeZip(tmp, r.bytes);
        Opened o(zip);
        EXPECT_EQ(o.read(), r.listed) << o.archive.m_status.GetStatusDetail();
        const QString dest = tmp.file(QStringLiteral("out"));
        // The job's result and the member's own status must carry the same code.
        EXPECT_EQ(extractTo(o.archive, o.list, dest), r.code);
        const ALStatus &status = byName(o.list).at(r.member)->m_storage->m_status;
        EXPECT_EQ(status.GetStatusCode(), r.code);
        if (r.text) {
            EXPECT_EQ(status.GetStatusDetail(), text(ALString(r.text), zip.toStdString().c_str()));
        }
        // Hidden files count too, so a leftover under a dotted name would show. In the overlapping
        // row this includes "one.txt": none of the three members is written, not even the one
        // whose bytes are shared.
        EXPECT_TRUE(QDir(dest).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(dest).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    }
}

// Each variant damages one thing in a good archive of two members. All are refused while the
// directory is read, with the same code and text, so no partial list is reported as a success.
TEST(ALPkArchive, DamagedDirectories_GiveTheirStatus)
{
    vrtest::TempDir tmp;
    const QByteArray good = buildZip({ { "a.txt", "aaaa" }, { "b.txt", "bbbb" } });
    const qsizetype ecd = good.lastIndexOf(QByteArray::fromHex("504b0506"));
    // Offset 16 of the end record holds where the central directory starts; offset 12, used below,
    // holds its size.
    const qsizetype dir = le32(good, ecd + 16);

    QByteArray pastTheFile = good;
    put32(pastTheFile, ecd + 16, 0x7FFFFF00);
    QByteArray sizeTooBig = good;
    put32(sizeTooBig, ecd + 12, 0x7FFFFF00);
    // With the directory said to start at 0, the offset is inside the file and only the size is
    // impossible.
    put32(sizeTooBig, ecd + 16, 0);
    QByteArray badRecord = good;
    // The third byte of the record's signature, so the record's kind is no longer known although
    // its other fields are intact.
    badRecord[dir + 2] = 'X';
    QByteArray cutName = good;
    // Offset 28 is the length of the name; 0xFFF0 claims 65520 bytes in a directory of two short
    // records.
    put16(cutName, dir + 28, 0xFFF0); // the name runs past the directory
    QByteArray offsetMismatch = good;
    put32(offsetMismatch, ecd + 16, static_cast<pf::u32>(dir + 2)); // the comment rule still accepts it

    struct Row
    {
        const char *what;
        QByteArray bytes;
        int code;
        int stringId;
    };
    const Row rows[] = {
        { "directory past the file", pastTheFile, -1980, 32031 },
        { "directory size past the record", sizeTooBig, -1980, 32031 },
        { "unknown record", badRecord, -1980, 32031 },
        { "name past the end", cutName, -1980, 32031 },
        { "offset inside a record", offsetMismatch, -1980, 32031 },
    };
    for (const Row &r : rows) {
        const QString zip = writeZip(tmp, r.bytes);
        Opened o(zip);
        EXPECT_EQ(o.read(), r.code) << r.what;
        EXPECT_EQ(o.archive.m_status.GetStatusDetail(), text(ALString(r.stringId), zip.toStdString().c_str()))
            << r.what;
    }
}

// A member whose size runs into the next member's records is refused as
// overlapping; the next member is whole and extracts.
TEST(ALPkArchive, TruncatedMember_IsAnErrorOfThatMemberOnly)
{
    vrtest::TempDir tmp;
    RawEntry cut { "cut.txt", QByteArray(1000, 'c') };
    QByteArray bytes = buildZip({ cut, { "ok.txt", "ok" } });
    // The central directory says 1000 bytes; the data that follow the local
    // header end after 10 (the rest of the file is the next member).
    const qsizetype data = 30 + 7;
    bytes.remove(data + 10, 990);
    const qsizetype ecd = bytes.lastIndexOf(QByteArray::fromHex("504b0506"));
    // Everything behind the cut has moved forward by 990 bytes. The directory's offset and the
    // second member's header offset are lowered to match; otherwise the archive would be damaged
    // in those places too and not just in the first member. The first member's own offset is 0 and
    // stays.
    const pf::u32 dirOffset = le32(bytes, ecd + 16) - 990;
    put32(bytes, ecd + 16, dirOffset);
    const auto central = centralHeaders(bytes);
    // Guards the index used in the next line.
    ASSERT_EQ(central.size(), 2u);
    put32(bytes, central[1] + 42, le32(bytes, central[1] + 42) - 990);

    const QString zip = writeZip(tmp, bytes);
    Opened o(zip);
    ASSERT_EQ(o.read(), 2) << o.archive.m_status.GetStatusDetail();
    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(o.archive, o.list, dest), -1980);
    EXPECT_EQ(byName(o.list).at("cut.txt")->m_storage->m_status.GetStatusCode(), -1980);
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/cut.txt")));
    EXPECT_EQ(vrtest::fileBytes(dest + QStringLiteral("/ok.txt")), "ok");
}
