// The zlib engines (checked against Python's zlib), the copy engines, the
// placeholder, the tool kit's creators and the FullTools table, and the
// monitor's arithmetic and answers.
#include "tests/support/ArchiveBytes.h"
#include "tests/support/GTestQt.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALDummyCompresor.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALGlCompressor.h"
#include "archive/engine/ALGlDecompressor.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALToolKit.h"
#include "archive/engine/zip/ALExplodeDecompressor.h"
#include "archive/engine/zip/ALPkCompressor.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ALShrinkDecompressor.h"

#include <QRandomGenerator>

namespace {

// The input comes by value, so data() detaches a private writable buffer for ALMemory and the
// caller's bytes stay as they were. A nonzero result fails the test but does not leave the helper.
QByteArray compressWith(ALCompressor &c, QByteArray data)
{
    ALMemory in("in", data.data(), unsigned(data.size()));
    ALMemory out("out");
    EXPECT_EQ(c.Compress(in, out), 0) << c.m_status.GetStatusDetail();
    return vrtest::archiveBytes(out);
}

// Length goes straight to the engine, so each engine's own meaning of it applies. The CRC is
// handed back as the storage holds it; a caller who compares it with zlib's has to complement it
// first.
QByteArray decompressWith(ALDecompressor &d, QByteArray data, long length, pf::u32 *crc = nullptr)
{
    ALMemory in("in", data.data(), unsigned(data.size()));
    ALMemory out("out");
    EXPECT_EQ(d.Decompress(in, out, length), 0) << d.m_status.GetStatusDetail();
    if (crc)
        *crc = out.GetCrc32();
    // An output of no bytes is answered here, without asking archiveBytes for the contents of an
    // empty storage.
    return out.GetSize() > 0 ? vrtest::archiveBytes(out) : QByteArray();
}

// Feeds input to the script's standard input and returns what it prints. A failing script adds its
// error text to the test failure, yet the caller still goes on with whatever output there was.
QByteArray python(const char *script, const QByteArray &input)
{
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script) }, &out, &err, input),
        0)
        << err.constData();
    return out;
}

QByteArray mixedData(int size)
{
    QByteArray d;
    // The fixed seed gives the same bytes for the same size on every call, so a test may call
    // mixedData again instead of keeping the first result. Each round adds 24 characters of text
    // and one random byte: 9000 bytes take exactly 360 rounds, and the final resize trims only
    // sizes that are no multiple of 25.
    QRandomGenerator rng(42);
    while (d.size() < size) {
        d += "some text that repeats, ";
        d += char(rng.bounded(256));
    }
    d.resize(size);
    return d;
}

} // namespace

TEST(ALPkCompressor, EmptyInput_GivesTheEmptyRawStream)
{
    ALPkCompressor c;
    // In deflate this is one last block with fixed Huffman codes: three header bits and the
    // seven-bit end-of-block code, padded to two bytes. A zlib header or checksum around it would
    // make the result longer.
    EXPECT_EQ(compressWith(c, QByteArray()).toHex(), QByteArray("0300"));
}

TEST(ALPkCompressor, Output_IsRawDeflateThatZlibReads)
{
    const QByteArray data = mixedData(100000);
    ALPkCompressor c;
    const QByteArray packed = compressWith(c, data);
    EXPECT_LT(packed.size(), data.size());
    // The window argument -15 makes zlib expect raw deflate without header or checksum. If the
    // engine wrote a wrapper, the script would raise an error and exit with a failure.
    const QByteArray plain = python(
        "import sys,zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read(), -15))", packed);
    EXPECT_EQ(plain, data);
}

TEST(ALPkDecompressor, ReadsZlibsRawDeflate_AndStopsAtTheGivenLength)
{
    const QByteArray data = mixedData(50000);
    const QByteArray packed
        = python("import sys,zlib; c=zlib.compressobj(9, zlib.DEFLATED, -15); "
                 "sys.stdout.buffer.write(c.compress(sys.stdin.buffer.read()) + c.flush())",
            data);
    ALPkDecompressor d;
    pf::u32 crc = 0;
    // The length given is that of the packed bytes, so the seven bytes of the trailer lie beyond
    // it and must not change the result.
    EXPECT_EQ(decompressWith(d, packed + "TRAILER", packed.size(), &crc), data);
    // The storage keeps the running CRC without the final inversion. Complementing it gives the
    // value that zlib.crc32 prints.
    EXPECT_EQ(~crc,
        pf::u32(python("import sys,zlib; print(zlib.crc32(sys.stdin.buffer.read()))", data)
                    .trimmed()
                    .toULongLong()));
}

// decompressWith expects 0 from Decompress, so damaged data must still end with a success code
// here. A caller therefore cannot take that code as proof that the bytes are right and has to
// compare the contents or their CRC.
TEST(ALPkDecompressor, DamagedInput_EndsWithoutStatus_TheCrcShowsIt)
{
    ALPkCompressor c;
    QByteArray packed = compressWith(c, mixedData(20000));
    packed[packed.size() / 2] = char(packed[packed.size() / 2] ^ 0x55);
    ALPkDecompressor d;
    pf::u32 crc = 0;
    const QByteArray out = decompressWith(d, packed, packed.size(), &crc);
    EXPECT_NE(out, mixedData(20000));
}

TEST(ALPkCompressor, LevelsAndTypes_Table)
{
    struct Row
    {
        int level;
        const char *name;
        int option;
        int kept;
    };
    const Row rows[] = { { 0, "Stored", 0, 0 }, { 1, "Deflate Fast", 2, 1 }, { 2, "Deflate Normal", 0, 2 },
        { 6, "Deflate Normal", 0, 6 }, { 9, "Deflate Maximum", 1, 9 }, { 12, "???", 0, -1 } };
    for (const Row &r : rows) {
        ALPkCompressor c(r.level);
        EXPECT_STREQ(c.m_name, r.name) << r.level;
        EXPECT_EQ(c.m_option, r.option) << r.level;
        EXPECT_EQ(c.m_level, r.kept) << r.level;
    }
    ALPkCompressor c;
    // SetType changes an engine that already exists, and option and level move together: type 1
    // gives option 2 with level 1, type 2 gives option 1. The unlisted type 7 reads level 9, the
    // level that goes with "Deflate Maximum" in the table.
    c.SetType(1);
    EXPECT_EQ(c.m_option, 2);
    EXPECT_EQ(c.m_level, 1);
    c.SetType(2);
    EXPECT_EQ(c.m_option, 1);
    EXPECT_STREQ(c.m_name, "Deflate Maximum");
    c.SetType(7);
    EXPECT_EQ(c.m_level, 9);
    // For each of the three arguments -2 asks for the default: level 6, window bits 15, memory
    // level 8. The caller owns the new engine.
    std::unique_ptr<ALPkCompressor> defaults(newALPkCompressor(-2, -2, -2));
    EXPECT_EQ(defaults->m_level, 6);
    EXPECT_EQ(defaults->m_windowBits, 15);
    EXPECT_EQ(defaults->m_memLevel, 8);
}

TEST(ALCopyEngines, CopyAndCrc)
{
    const QByteArray data = mixedData(9000);
    ALCopyCompressor c;
    EXPECT_EQ(compressWith(c, data), data);
    ALCopyDecompressor d;
    pf::u32 crc = 0;
    // A length of 100 copies the first 100 bytes only; -1 copies up to the end of the input.
    EXPECT_EQ(decompressWith(d, data, 100, &crc), data.left(100));
    EXPECT_EQ(decompressWith(d, data, -1), data);
    EXPECT_EQ(c.Clone(1), nullptr);
    // Clone gives null even for 100, a type for which FullTools creates a copy decompressor in the
    // table below.
    EXPECT_EQ(d.Clone(100), nullptr);
}

TEST(ALDummyCompresor, RefusesToCompress)
{
    ALDummyCompresor dummy;
    EXPECT_EQ(int(dummy.m_compressionType), 300);
    ALMemory in, out;
    // Both storages are unnamed and empty, and the refusal comes all the same.
    EXPECT_EQ(dummy.Compress(in, out), -1971);
    EXPECT_STREQ(dummy.m_name, "Nonsupported compresion type");
}

TEST(FullTools, Creators_Table)
{
    const ALToolKit kit = FullTools();
    struct Row
    {
        int type;
        const char *kind;
        int option;
    };
    // Type -1 takes the kit's default, the same kind as type 1. Types such as 101 and 207 get the
    // placeholder, so the failure comes later, from Compress; 7 and 300 get null at once, although
    // 300 is the placeholder's own m_compressionType.
    const Row compressors[] = { { -1, "glenvar", 0 }, { 1, "glenvar", 0 }, { 108, "zip", 0 },
        { 110, "zip", 2 }, { 111, "zip", 3 }, { 100, "copy", 0 }, { 0, "copy", 0 }, { 101, "dummy", 0 },
        { 105, "dummy", 0 }, { 207, "dummy", 0 }, { 7, "none", 0 }, { 300, "none", 0 } };
    for (const Row &r : compressors) {
        std::unique_ptr<ALCompressor> c(kit.CreateCompressor(r.type));
        // Null is tested first, and a class missing from this chain becomes "other", which matches
        // no row and so fails the test.
        const std::string kind = !c                     ? "none"
            : dynamic_cast<ALPkCompressor *>(c.get())   ? "zip"
            : dynamic_cast<ALCopyCompressor *>(c.get()) ? "copy"
            : dynamic_cast<ALDummyCompresor *>(c.get()) ? "dummy"
            : dynamic_cast<ALGlCompressor *>(c.get())   ? "glenvar"
                                                        : "other";
        EXPECT_EQ(kind, r.kind) << r.type;
        if (auto *zip = dynamic_cast<ALPkCompressor *>(c.get())) {
            // Types 110 and 111 change the option but leave the level at 6, unlike the
            // constructor, where option 2 comes with level 1.
            EXPECT_EQ(zip->m_option, r.option) << r.type;
            EXPECT_EQ(zip->m_level, 6) << r.type;
        }
    }
    // Types 101 and 207 have working engines here while the compressor table gives them the
    // placeholder: the kit can read more methods than it can write.
    const Row decompressors[] = { { -1, "glenvar", 0 }, { 1, "glenvar", 0 }, { 100, "copy", 0 },
        { 101, "shrink", 0 }, { 104, "inflate", 0 }, { 109, "inflate", 1 }, { 207, "explode", 0 },
        { 209, "explode", 0 }, { 110, "inflate", 2 }, { 7, "none", 0 }, { 210, "none", 0 } };
    for (const Row &r : decompressors) {
        std::unique_ptr<ALDecompressor> d(kit.CreateDecompressor(r.type));
        const std::string kind = !d                          ? "none"
            : dynamic_cast<ALPkDecompressor *>(d.get())      ? "inflate"
            : dynamic_cast<ALCopyDecompressor *>(d.get())    ? "copy"
            : dynamic_cast<ALShrinkDecompressor *>(d.get())  ? "shrink"
            : dynamic_cast<ALExplodeDecompressor *>(d.get()) ? "explode"
            : dynamic_cast<ALGlDecompressor *>(d.get())      ? "glenvar"
                                                             : "other";
        EXPECT_EQ(kind, r.kind) << r.type;
        if (auto *inflate = dynamic_cast<ALPkDecompressor *>(d.get())) {
            EXPECT_EQ(inflate->m_option, r.option) << r.type;
        }
    }
    // The kit holds no crypto engine, so even -1, which accepts any type, finds none. For storages
    // -1 gives a file, 0 memory, and 2 null.
    EXPECT_EQ(kit.CreateCryptoEngine(-1), nullptr);
    std::unique_ptr<ALStorage> any(kit.CreateStorageObject("a", -1));
    EXPECT_NE(dynamic_cast<ALFile *>(any.get()), nullptr);
    std::unique_ptr<ALStorage> memory(kit.CreateStorageObject("m", 0));
    EXPECT_NE(dynamic_cast<ALMemory *>(memory.get()), nullptr);
    EXPECT_EQ(kit.CreateStorageObject("d", 2), nullptr);
}

TEST(ALToolKit, OperatorPlus_ClonesAndOwns)
{
    ALPkCompressor zip(9);
    ALCopyCompressor copy;
    ALToolKit kit(zip);
    // Adding to a named kit changes that kit, which is why the result can be dropped. The same
    // copy engine is added twice and counted twice, making three with zip.
    kit + copy + copy;
    EXPECT_EQ(kit.compressorCount(), 3u);
    std::unique_ptr<ALCompressor> first(kit.CreateCompressor(-1));
    // The kit's engine is a clone that keeps its settings, here level 9 and not the default 6.
    // Type -1 returns the first one added.
    EXPECT_EQ(static_cast<ALPkCompressor *>(first.get())->m_level, 9);

    // Both operands are temporaries that die at the end of this statement, so the kit can only
    // work with its own clones.
    const ALToolKit pair = ALMemory() + ALPkDecompressor();
    EXPECT_EQ(pair.storageCount(), 1u);
    EXPECT_EQ(pair.decompressorCount(), 1u);
    // The left operand is registered first, so -1 finds the copy engine below.
    const ALToolKit two = copy + zip;
    EXPECT_EQ(two.compressorCount(), 2u);
    std::unique_ptr<ALCompressor> fromTwo(two.CreateCompressor(-1));
    EXPECT_NE(dynamic_cast<ALCopyCompressor *>(fromTwo.get()), nullptr);

    ALToolKit assigned;
    // Both kits are destroyed when the test ends, so they must not end up deleting the same
    // engines.
    assigned = kit;
    EXPECT_EQ(assigned.compressorCount(), 3u);
    EXPECT_EQ(ALToolKit().CreateCompressor(-1), nullptr);
}

TEST(ALEntry, CompressionRatio)
{
    ALEntryList list;
    char block[200] = {};
    ALEntry *e = new ALEntry(list, new ALMemory("m", block, 200), nullptr, nullptr);
    e->m_storage->SetSize(200);
    // Until a compressed size is set there is no ratio, and -1 says so. Then 50 of 200 bytes gives
    // 25, and a size of 0 gives -1 again instead of a division by zero.
    EXPECT_EQ(e->CompressionRatio(), -1);
    e->SetCompressedSize(50);
    EXPECT_EQ(e->CompressionRatio(), 25);
    e->m_storage->SetSize(0);
    EXPECT_EQ(e->CompressionRatio(), -1);
}

TEST(ALMonitor, Progress_Table)
{
    struct Row
    {
        int type;
        long jobSize;
        long jobSoFar;
        long objectSize;
        long objectStart;
        long position;
        long count;
        int percent;
    };
    // A whole job adds the bytes done before: 500000 + 250000 = 750000 of 2000000 is 37.5, cut to
    // 37. An object subtracts its start: 300 - 100 = 200 of 400 is 50. 999999 of 1000000 stays at
    // 99 because nothing is rounded up, and size 0 leaves the percent at -1. The last row does not
    // fit in 32 bits.
    const Row rows[] = {
        { AL_MONITOR_EACH_OBJECT, 0, 0, 0, 0, 100, 100, -1 },
        { AL_MONITOR_WHOLE_JOB, 2000000, 500000, 10, 0, 250000, 750000, 37 },
        { AL_MONITOR_WHOLE_JOB, 999999, 0, 10, 0, 999999, 999999, 100 },
        { AL_MONITOR_WHOLE_JOB, 1000000, 0, 10, 0, 999999, 999999, 99 },
        { AL_MONITOR_EACH_OBJECT, 0, 0, 400, 100, 300, 200, 50 },
        { AL_MONITOR_EACH_OBJECT, 0, 0, 3000000000L, 0, 1500000000L, 1500000000L, 50 },
    };
    for (const Row &r : rows) {
        ALMonitor m(static_cast<ALMonitorType>(r.type));
        m.m_jobSize = r.jobSize, m.m_jobSoFar = r.jobSoFar, m.m_objectSize = r.objectSize;
        m.m_objectStart = r.objectStart;
        ALMemory s;
        EXPECT_EQ(m.Progress(r.position, s), 1);
        EXPECT_EQ(m.m_count, r.count) << r.position;
        EXPECT_EQ(m.m_percent, r.percent) << r.position;
    }
    // Object size -1: taken from the storage.
    ALMonitor m;
    char block[1000] = {};
    ALMemory s("s", block, 1000);
    s.Open();
    EXPECT_EQ(m.Progress(250, s), 1);
    // The size found is stored in the monitor, and 250 of 1000 gives 25.
    EXPECT_EQ(m.m_objectSize, 1000);
    EXPECT_EQ(m.m_percent, 25);
}

TEST(ALMonitor, Answers_AndTheContinueFlag)
{
    ALMonitor m;
    ALMemory s;
    ALEntryList list;
    ALEntry *a = new ALEntry(list, new ALMemory("a"), nullptr, nullptr);
    ALEntry *b = new ALEntry(list, new ALMemory("b"), nullptr, nullptr);
    EXPECT_EQ(m.OverwriteExistingFile(&s, 1), 1);
    EXPECT_EQ(m.ReplaceExistingFile(a, b), 1);
    // Mode 1 turns the answer from 1 to 0, but only where something exists to be overwritten: a
    // null storage or a null existing entry still gets 1.
    m.m_overwriteMode = 1;
    EXPECT_EQ(m.OverwriteExistingFile(&s, 0), 0);
    EXPECT_EQ(m.OverwriteExistingFile(nullptr, 0), 1);
    EXPECT_EQ(m.ReplaceExistingFile(a, b), 0);
    EXPECT_EQ(m.ReplaceExistingFile(nullptr, b), 1);

    const char *password = "x";
    EXPECT_EQ(m.GetDecryptPassword(&s, &s, 1, &password), -1500);
    // The pointer is cleared along with the error code, so a caller cannot go on with the password
    // it held before.
    EXPECT_EQ(password, nullptr);

    m.SetContinue(0);
    EXPECT_EQ(m.OperationContinue(), 0);
    // Progress and ArchiveOperation both pass the flag back as their result, which is how a
    // running job learns that it should stop.
    EXPECT_EQ(m.Progress(1, s), 0);
    EXPECT_EQ(m.ArchiveOperation(AL_OP_JOB_BEGIN, nullptr, nullptr), 0);
    EXPECT_EQ(m.ReplaceExistingFile(nullptr, nullptr), 1); // questions answer as usual
    m.SetContinue(1);
    EXPECT_EQ(m.ArchiveOperation(AL_OP_EXTRACT_END, nullptr, nullptr), 1);
    // The bit 0x100 is dropped, and only type 1 is kept.
    EXPECT_EQ(ALMonitor(static_cast<ALMonitorType>(0x101)).m_monitorType, 1);
}
