#include "tests/support/GTestQt.h"
#include "tests/support/TestBytes.h"

#include "desktop/file/OXBitBuffer.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/file/OXCompressor.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/desktop/file/LzssReference.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <vector>

using pf::FileException;
using pf::u16;
using pf::u32;
using pf::u64;
using pf::u8;

using vrtest::randomBytes;

namespace {

// Words from a small vocabulary: compresses like prose.
QByteArray wordyBytes(int size, unsigned seed)
{
    return vrtest::wordBytes(size, seed,
        { "desktop ", "cabinet ", "drawer ", "section ", "link ", "the ", "of ", "and ", "panel ", "skin ",
            "\r\n", "filter ", "<item id=\"", "\"/>" });
}

// Long runs and short repeats with noise between.
QByteArray runnyBytes(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b;
    while (b.size() < size) {
        const int kind = int(rng() % 3);
        const int len = 1 + int(rng() % 40);
        if (kind == 0)
            b += QByteArray(len, char(rng()));
        else if (kind == 1)
            b += randomBytes(len, rng());
        else if (b.size() > 8)
            b += b.mid(b.size() - 1 - int(rng() % qMin<qsizetype>(b.size() - 1, 600)), len);
    }
    b.truncate(size);
    return b;
}

QByteArray compressStream(const QByteArray &data, int chunk = 1 << 30)
{
    pf::MemFile target;
    COXCompressedFile coder;
    EXPECT_TRUE(coder.Attach(&target, COXCompressedFile::modeWrite));
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        const qsizetype n = qMin<qsizetype>(chunk, data.size() - at);
        coder.Write(data.constData() + at, u32(n));
    }
    coder.Close();
    return target.Detach();
}

QByteArray expandStream(const QByteArray &stream, int chunk = 4096)
{
    pf::MemFile source;
    source.Attach(stream);
    COXCompressedFile coder;
    EXPECT_TRUE(coder.Attach(&source, COXCompressedFile::modeRead));
    QByteArray out;
    QByteArray buf(chunk, Qt::Uninitialized);
    for (;;) {
        const u32 got = coder.Read(buf.data(), u32(chunk));
        out += buf.left(int(got));
        if (got < u32(chunk))
            break;
    }
    EXPECT_EQ(coder.GetPosition(), u64(out.size()));
    coder.Close();
    return out;
}

u16 word(const QByteArray &b, qsizetype at)
{
    return u16(u8(b[at]) | (u8(b[at + 1]) << 8));
}

// One block of a stream as a reader sees it.
struct Block
{
    enum Kind { Raw, Coded, CodedFinal } kind;
    int count; // bytes stored (raw data or coded bits)
    int expanded = 0; // the length word of a final coded block
    QByteArray bytes; // the stored bytes
};

std::vector<Block> splitBlocks(const QByteArray &stream)
{
    std::vector<Block> blocks;
    qsizetype at = 0;
    while (at < stream.size()) {
        const u16 header = word(stream, at);
        at += 2;
        Block b { Block::Raw, header & 0x3FFF, 0, {} };
        if (header & 0x8000) {
            b.kind = (header & 0x4000) ? Block::CodedFinal : Block::Coded;
        } else {
            EXPECT_EQ(header & 0x4000, 0) << "bit 14 without bit 15";
        }
        if (b.kind == Block::CodedFinal) {
            b.expanded = word(stream, at);
            at += 2;
        }
        b.bytes = stream.mid(at, b.count);
        at += b.count;
        blocks.push_back(b);
    }
    EXPECT_EQ(at, stream.size()) << "stream ends inside a block";
    return blocks;
}

// ---------------------------------------------------------------------------
// The block layout of the worked cases.

struct LayoutCase
{
    const char *name;
    QByteArray input;
    // Per block: kind, stored count (-1: any count below the data's), exact
    // stored bytes in hex (empty: not checked).
    struct Expect
    {
        Block::Kind kind;
        int count;
        int expanded;
        const char *hex;
    };
    std::vector<Expect> blocks;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompressedLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(CompressedLayout, Write_GivesTheBlocksOfTheFormat)
{
    const LayoutCase &c = GetParam();
    const QByteArray stream = compressStream(c.input);
    const std::vector<Block> blocks = splitBlocks(stream);
    ASSERT_EQ(blocks.size(), c.blocks.size()) << stream.toHex().left(200).toStdString();
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i].kind, c.blocks[i].kind);
        if (c.blocks[i].count >= 0) {
            EXPECT_EQ(blocks[i].count, c.blocks[i].count);
        } else {
            EXPECT_LT(blocks[i].count, 1024);
        }
        EXPECT_EQ(blocks[i].expanded, c.blocks[i].expanded);
        if (*c.blocks[i].hex) {
            EXPECT_EQ(blocks[i].bytes.toHex(), QByteArray(c.blocks[i].hex));
        }
    }
    EXPECT_EQ(expandStream(stream), c.input);
}

const QByteArray kNoise1024 = randomBytes(1024, 7);

INSTANTIATE_TEST_SUITE_P(Worked, CompressedLayout,
    ::testing::Values(LayoutCase { "Empty", {}, {} },
        LayoutCase { "OneByteRaw", "z", { { Block::Raw, 1, 0, "7a" } } },
        LayoutCase { "AbcRaw", "abc", { { Block::Raw, 3, 0, "616263" } } },
        // literal 'a', match (1, 7) overlapping itself, end bit: 24 bits
        LayoutCase { "EightACodedFinal", "aaaaaaaa", { { Block::CodedFinal, 3, 8, "b0802a" } } },
        LayoutCase { "Equal1024OneBlock", QByteArray(1024, 'x'), { { Block::Coded, -1, 0, "" } } },
        LayoutCase { "Equal1025FullThenRawByte", QByteArray(1025, 'x'),
            { { Block::Coded, -1, 0, "" }, { Block::Raw, 1, 0, "78" } } },
        LayoutCase { "Equal2048NoFinalFlag", QByteArray(2048, 'x'),
            { { Block::Coded, -1, 0, "" }, { Block::Coded, -1, 0, "" } } },
        LayoutCase { "Noise1024Raw", kNoise1024, { { Block::Raw, 1024, 0, "" } } },
        LayoutCase { "Equal1030FinalCoded", QByteArray(1030, 'x'),
            { { Block::Coded, -1, 0, "" }, { Block::CodedFinal, -1, 6, "" } } }),
    vrtest::RowName());

TEST(COXCompressedFile, Write_NoiseBlockKeepsItsBytes)
{
    const QByteArray stream = compressStream(kNoise1024);
    EXPECT_EQ(stream.left(2).toHex(), QByteArray("0004"));
    EXPECT_EQ(stream.mid(2), kNoise1024);
}

// ---------------------------------------------------------------------------
// The coder against a plain transcription of its algorithm.

// Records with counters, flags and zero padding: long runs of strings that
// share their first bytes.
QByteArray recordBytes(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b;
    u32 id = rng() % 1000;
    while (b.size() < size) {
        const u32 fields[] = { id++, u32(rng() % 600), u32(1u << (rng() % 5)), 0, 0 };
        b.append(reinterpret_cast<const char *>(fields), sizeof fields);
    }
    b.truncate(size);
    return b;
}

// Every byte value in turn: each string comes after all before it, and a
// first byte is new about every time.
QByteArray risingBytes(int size, unsigned seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + unsigned(i));
    return b;
}

// Mostly zeros with a random byte now and then.
QByteArray sparseBytes(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(size, 0);
    for (char &c : b)
        c = rng() % 16 == 0 ? char(rng()) : 0;
    return b;
}

TEST(COXCompressor, Compress_MatchesTheReferenceSearch)
{
    using Make = QByteArray (*)(int, unsigned);
    const Make kinds[] = {
        wordyBytes,
        runnyBytes,
        randomBytes,
        [](int n, unsigned seed) { return QByteArray(n, char(seed % 3)); },
        recordBytes,
        risingBytes,
        sparseBytes,
        // Counters: a new first byte every fourth string, old ones leaving.
        [](int n, unsigned seed) {
            QByteArray b;
            for (u32 i = seed; b.size() < n; ++i)
                b.append(reinterpret_cast<const char *>(&i), 4);
            b.truncate(n);
            return b;
        },
        // Two letters at random: few first bytes, long walks.
        [](int n, unsigned seed) {
            std::mt19937 rng(seed);
            QByteArray b(n, 0);
            for (char &c : b)
                c = char('a' + rng() % 2);
            return b;
        },
        // A unit of 9 to 17 bytes repeated with one byte changed in each:
        // strings that agree in their first 8 to 16 bytes and part after.
        [](int n, unsigned seed) {
            std::mt19937 rng(seed);
            const int unit = 9 + int(seed % 9);
            QByteArray b;
            while (b.size() < n) {
                QByteArray piece(unit, 'q');
                piece[int(rng() % unsigned(unit))] = char('a' + rng() % 3);
                b.append(piece);
            }
            b.truncate(n);
            return b;
        },
    };
    // Both rankings (the vector one is used only where the processor has
    // it). One coder and one transcription for the whole sequence, as in a
    // stream: each block starts from the ring the last one left.
    for (const COXCompressor::Ranking ranking :
        { COXCompressor::Ranking::Fastest, COXCompressor::Ranking::Doubling }) {
        SCOPED_TRACE(ranking == COXCompressor::Ranking::Fastest ? "fastest ranking" : "doubling ranking");
        COXCompressor fast(ranking);
        vrtest::LzssReference reference;
        std::mt19937 rng(11);
        int coded = 0;
        for (int round = 0; round < 540; ++round) {
            const int kind = round % int(std::size(kinds));
            // Full blocks mostly, with short ones between (final blocks).
            const int n = round % 5 == 4 ? 1 + int(rng() % 1024) : 1024;
            const QByteArray in = kinds[kind](n, rng());
            std::vector<u8> a(1028, 0), b(1028, 0);
            const int ra = fast.Compress(reinterpret_cast<const u8 *>(in.constData()), n, a.data(), 1024);
            const int rb
                = reference.compress(reinterpret_cast<const u8 *>(in.constData()), n, b.data(), 1024);
            ASSERT_EQ(ra, rb) << "round " << round << ", kind " << kind;
            if (ra > 0) {
                ++coded;
                ASSERT_EQ(
                    std::vector<u8>(a.begin(), a.begin() + ra), std::vector<u8>(b.begin(), b.begin() + rb))
                    << "round " << round << ", kind " << kind;
            }
        }
        EXPECT_GT(coded, 200);
    }
}

TEST(COXCompressor, Expand_MatchesTheReferenceOnAnyInput)
{
    COXCompressor fast;
    vrtest::LzssReference reference;
    COXCompressor encoder;
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::vector<u8> in;
        if (round % 3 == 0) {
            // Random bits: mostly malformed, reaching back before the block.
            in.resize(rng() % 300);
            for (u8 &c : in)
                c = u8(rng());
        } else {
            // A real block, cut, flipped or left whole.
            const QByteArray data
                = round % 2 ? wordyBytes(1024, rng()) : runnyBytes(1 + int(rng() % 1024), rng());
            std::vector<u8> coded(1028);
            const int n = encoder.Compress(
                reinterpret_cast<const u8 *>(data.constData()), int(data.size()), coded.data(), 1024);
            if (n <= 0)
                continue;
            coded.resize(size_t(n));
            if (round % 5 == 1)
                coded.resize(rng() % coded.size());
            else if (round % 5 == 2)
                coded[rng() % coded.size()] ^= u8(1u << (rng() % 8));
            in = coded;
        }
        const int size = round % 7 == 0 ? int(rng() % 1025) : 1024;
        std::vector<u8> a(size_t(size) + 32, 0xEE), b(size_t(size) + 32, 0xEE);
        const int ra = fast.Expand(in.data(), int(in.size()), a.data(), size);
        const int rb = reference.expand(in.data(), int(in.size()), b.data(), size);
        ASSERT_EQ(ra, rb) << "round " << round;
        ASSERT_EQ(a, b) << "round " << round;
    }
}

// Tokens written with the bit buffer: a literal, then k matches of 17 from
// ring position 1, then extra literals.
std::vector<u8> tokens(int matches, int extraLiterals)
{
    std::vector<u8> out(2048, 0);
    COXBitBuffer bits(out.data());
    bits.PutBit(1);
    bits.PutBits('q', 8);
    for (int i = 0; i < matches; ++i) {
        bits.PutBit(0);
        bits.PutBits(1, 9);
        bits.PutBits(15, 4);
    }
    for (int i = 0; i < extraLiterals; ++i) {
        bits.PutBit(1);
        bits.PutBits('r', 8);
    }
    bits.PutBit(0);
    bits.Flush();
    out.resize(size_t(bits.Index()));
    return out;
}

TEST(COXCompressor, Expand_StopsAtTheOutputSize)
{
    COXCompressor coder;
    struct Row
    {
        int matches, literals, result;
    } rows[] = {
        { 60, 3, 1024 }, // 1 + 1020 + 3: exactly full
        { 60, 4, -1 }, // the 1025th byte is a literal
        { 61, 0, -1 }, // the 1025th byte comes inside a match
        { 0, 0, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.matches);
        const std::vector<u8> in = tokens(row.matches, row.literals);
        std::vector<u8> out(1024 + 64, 0xEE);
        EXPECT_EQ(coder.Expand(in.data(), int(in.size()), out.data(), 1024), row.result);
        for (size_t i = 1024; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << "wrote past the output at " << i;
        if (row.result > 0) {
            EXPECT_EQ(out[0], 'q');
            EXPECT_EQ(out[size_t(row.result) - 1], row.literals ? 'r' : 'q');
        }
    }
}

TEST(COXCompressor, Compress_EmptyInputGivesZero)
{
    COXCompressor coder;
    u8 out[4] = {};
    EXPECT_EQ(coder.Compress(out, 0, out, 3), 0);
}

TEST(COXCompressor, Compress_NotFittingGivesMinusOne)
{
    COXCompressor coder;
    const QByteArray noise = randomBytes(1024, 3);
    std::vector<u8> out(1025, 0);
    // Twice: the second run of noise takes the short way.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(
            coder.Compress(reinterpret_cast<const u8 *>(noise.constData()), 1024, out.data(), 1024), -1);
    // "aaaaaaaa" needs 3 bytes: a size of 3 does not hold it, 4 does.
    EXPECT_EQ(coder.Compress(reinterpret_cast<const u8 *>("aaaaaaaa"), 8, out.data(), 3), -1);
    EXPECT_EQ(coder.Compress(reinterpret_cast<const u8 *>("aaaaaaaa"), 8, out.data(), 4), 3);
}

// The output area is size + 1 bytes: the token that reaches size may be
// stored, nothing after it.
TEST(COXCompressor, Compress_WritesNothingPastSizePlusOne)
{
    COXCompressor coder;
    const QByteArray inputs[] = { wordyBytes(1024, 1), recordBytes(1024, 2), randomBytes(1024, 3),
        QByteArray(1024, 'x'), risingBytes(700, 4) };
    for (const QByteArray &in : inputs) {
        for (const int size : { 1, 2, 3, 4, 10, 57, 100, 333, 500, 700, 1000, 1023, 1024 }) {
            std::vector<u8> out(size_t(size) + 1 + 16, 0xA5);
            const int n = coder.Compress(
                reinterpret_cast<const u8 *>(in.constData()), int(in.size()), out.data(), size);
            EXPECT_TRUE(n == -1 || (n > 0 && n < size)) << n;
            for (size_t i = size_t(size) + 1; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xA5) << "size " << size << ", byte " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Reading damaged streams.

QByteArray header(u16 h)
{
    return QByteArray(1, char(h & 0xFF)) + char(h >> 8);
}

int readCause(const QByteArray &stream, QByteArray *got = nullptr)
{
    pf::MemFile source;
    source.Attach(stream);
    COXCompressedFile coder;
    coder.Attach(&source, COXCompressedFile::modeRead);
    QByteArray buf(8192, Qt::Uninitialized);
    try {
        const u32 n = coder.Read(buf.data(), u32(buf.size()));
        if (got)
            *got = buf.left(int(n));
    } catch (const FileException &e) {
        return e.cause();
    }
    return FileException::none;
}

TEST(COXCompressedFile, Read_BlockThatDoesNotExpandThrows)
{
    // A coded block whose tokens give 1025 bytes.
    const std::vector<u8> bits = tokens(61, 0);
    const QByteArray stream = header(u16(0x8000 | bits.size()))
        + QByteArray(reinterpret_cast<const char *>(bits.data()), qsizetype(bits.size()));
    EXPECT_EQ(readCause(stream), FileException::genericException);
    // The same bits with one match fewer are a good block.
    const std::vector<u8> good = tokens(60, 3);
    QByteArray out;
    EXPECT_EQ(readCause(header(u16(0x8000 | good.size()))
                      + QByteArray(reinterpret_cast<const char *>(good.data()), qsizetype(good.size())),
                  &out),
        FileException::none);
    EXPECT_EQ(out.size(), 1024);
}

TEST(COXCompressedFile, Read_CountAbove1024Throws)
{
    for (u16 h : { u16(0x0401), u16(0x8401), u16(0x3FFF), u16(0xFFFF) }) {
        SCOPED_TRACE(h);
        EXPECT_EQ(readCause(header(h) + QByteArray(2000, 'a')), FileException::genericException);
    }
}

TEST(COXCompressedFile, Read_StreamCutShortGivesWhatCameBefore)
{
    const QByteArray data = wordyBytes(3000, 1);
    const QByteArray stream = compressStream(data);
    QByteArray got;
    // A lone byte where the next header would be.
    EXPECT_EQ(readCause(stream + 'X', &got), FileException::none);
    EXPECT_EQ(got, data);
    // A final header whose length word is missing.
    EXPECT_EQ(readCause(compressStream(data.left(2048)) + header(0xC003), &got), FileException::none);
    EXPECT_EQ(got, data.left(2048));
    // A raw block cut inside its data gives the bytes that are there.
    EXPECT_EQ(readCause(header(10) + "abcd", &got), FileException::none);
    EXPECT_EQ(got, QByteArray("abcd"));
}

TEST(COXCompressedFile, Read_EmptyBlocksGiveNothingAndReadingGoesOn)
{
    QByteArray got;
    EXPECT_EQ(readCause(header(0) + header(0x8000) + header(2) + "hi", &got), FileException::none);
    EXPECT_EQ(got, QByteArray("hi"));
}

// ---------------------------------------------------------------------------
// Modes and the operations a compressed stream does not offer.

TEST(COXCompressedFile, Attach_RefusesReadWriteNullAndASecondFile)
{
    pf::MemFile a, b;
    COXCompressedFile coder;
    EXPECT_FALSE(coder.Attach(&a, COXCompressedFile::modeReadWrite));
    EXPECT_FALSE(coder.Attach(nullptr, COXCompressedFile::modeRead));
    EXPECT_TRUE(coder.Attach(&a, COXCompressedFile::modeWrite));
    EXPECT_FALSE(coder.Attach(&b, COXCompressedFile::modeWrite));
    coder.Close();
    EXPECT_TRUE(coder.Attach(&b, COXCompressedFile::modeRead));
}

TEST(COXCompressedFile, WrongDirection_ThrowsAccessDenied)
{
    pf::MemFile file;
    COXCompressedFile coder;
    char c = 0;
    const auto causeOf = [&](auto &&call) {
        try {
            call();
        } catch (const FileException &e) {
            return int(e.cause());
        }
        return -1;
    };
    EXPECT_EQ(causeOf([&] { coder.Read(&c, 1); }), FileException::accessDenied) << "closed";
    EXPECT_EQ(causeOf([&] { coder.Write(&c, 1); }), FileException::accessDenied) << "closed";
    coder.Attach(&file, COXCompressedFile::modeWrite);
    EXPECT_EQ(causeOf([&] { coder.Read(&c, 1); }), FileException::accessDenied);
    EXPECT_EQ(causeOf([&] { coder.Flush(); }), FileException::genericException);
    EXPECT_EQ(causeOf([&] { coder.SetLength(0); }), FileException::genericException);
    EXPECT_EQ(causeOf([&] { (void)coder.GetLength(); }), FileException::genericException);
    EXPECT_EQ(causeOf([&] { coder.Seek(0, pf::File::begin); }), FileException::genericException);
    coder.Close();
    coder.Attach(&file, COXCompressedFile::modeRead);
    EXPECT_EQ(causeOf([&] { coder.Write(&c, 1); }), FileException::accessDenied);
}

TEST(COXCompressedFile, Abort_WritesNothing)
{
    pf::MemFile file;
    {
        COXCompressedFile coder;
        coder.Attach(&file, COXCompressedFile::modeWrite);
        coder.Write("hello", 5);
        coder.Abort();
        EXPECT_FALSE(coder.IsOpen());
    }
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(COXCompressedFile, Destruction_WritesTheFinalBlock)
{
    pf::MemFile file;
    {
        COXCompressedFile coder;
        coder.Attach(&file, COXCompressedFile::modeWrite);
        coder.Write("abc", 3);
    }
    EXPECT_EQ(file.Detach().toHex(), QByteArray("0300616263"));
}

// A file the object opens itself is written whole by Close, closed, and read
// back the same way; the two-way mode and a file that is not there are
// refused.
TEST(COXCompressedFile, Open_OwnFileWritesClosesAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("coded.bin"));
    const QByteArray data = wordyBytes(5000, 9);
    {
        COXCompressedFile coder;
        EXPECT_FALSE(coder.Open(path, COXCompressedFile::modeReadWrite));
        ASSERT_TRUE(coder.Open(path, COXCompressedFile::modeWrite));
        EXPECT_FALSE(coder.Open(path, COXCompressedFile::modeWrite)) << "still open";
        coder.Write(data.constData(), u32(data.size()));
        coder.Close();
        EXPECT_FALSE(coder.IsOpen());
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(expandStream(written.readAll()), data);
    written.close();

    COXCompressedFile reader;
    ASSERT_TRUE(reader.Open(path, COXCompressedFile::modeRead));
    QByteArray out(data.size() + 10, Qt::Uninitialized);
    EXPECT_EQ(reader.Read(out.data(), u32(out.size())), u32(data.size()));
    out.truncate(data.size());
    EXPECT_EQ(out, data);
    reader.Close();
    EXPECT_FALSE(reader.Open(dir.filePath(QStringLiteral("none.bin")), COXCompressedFile::modeRead));
}

// ---------------------------------------------------------------------------
// Round trips.

TEST(COXCompressedFile, RoundTrip_ManySizesAndKinds)
{
    const int sizes[] = { 1, 2, 16, 17, 18, 511, 512, 513, 1023, 1024, 1025, 2047, 4096, 70001, 1 << 20 };
    unsigned seed = 1;
    for (int size : sizes) {
        for (int kind = 0; kind < 3; ++kind) {
            const QByteArray data = kind == 0 ? wordyBytes(size, seed)
                : kind == 1                   ? runnyBytes(size, seed)
                                              : randomBytes(size, seed);
            ++seed;
            SCOPED_TRACE(testing::Message() << "size " << size << " kind " << kind);
            // Odd write and read sizes cross the block edges anywhere.
            const QByteArray stream = compressStream(data, 1 + int(seed % 3000));
            ASSERT_EQ(expandStream(stream, 1 + int(seed % 777)), data);
            if (kind != 2 && size >= 1024) {
                EXPECT_LT(stream.size(), data.size());
            }
            if (kind == 2) {
                EXPECT_LE(stream.size(), data.size() + 2 * (size / 1024 + 1));
            }
        }
    }
}

// The stream one coder gives coding every block in turn, framed as the
// format says.
QByteArray codedBlockByBlock(const QByteArray &data)
{
    COXCompressor coder;
    QByteArray out;
    const auto put = [&](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    for (qsizetype at = 0; at < data.size(); at += 1024) {
        const int n = int(qMin<qsizetype>(1024, data.size() - at));
        u8 coded[1024 + 1];
        const int length
            = coder.Compress(reinterpret_cast<const u8 *>(data.constData() + at), n, coded, 1024);
        const bool final = n < 1024;
        if (length < 0 || length >= n) {
            put(n);
            out.append(data.constData() + at, n);
        } else {
            put(length | 0x8000 | (final ? 0x4000 : 0));
            if (final)
                put(n);
            out.append(reinterpret_cast<const char *>(coded), length);
        }
    }
    return out;
}

// Long streams are coded many blocks at a time on several threads: the bytes
// are those of one coder, across batch edges, raw blocks among coded ones,
// and a stream that ends on a batch's edge or just past it.
TEST(COXCompressedFile, Write_ManyBlocksAtOnceGiveOneCodersStream)
{
    const auto mixed = [](int size, unsigned seed) {
        QByteArray b;
        for (unsigned part = 0; b.size() < size; ++part) {
            const int len = 1024 * (1 + int((seed + part) % 9)) + int(part % 3) * 333;
            b += part % 4 == 3 ? randomBytes(len, seed + part)
                : part % 2     ? runnyBytes(len, seed + part)
                               : wordyBytes(len, seed + part);
        }
        b.truncate(size);
        return b;
    };
    const int sizes[] = { 7 * 1024, 8 * 1024, 32 * 1024, 32 * 1024 + 1, 64 * 1024 + 700, 300000 };
    unsigned seed = 11;
    for (int size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray data = mixed(size, seed++);
        const QByteArray expected = codedBlockByBlock(data);
        EXPECT_EQ(compressStream(data), expected);
        EXPECT_EQ(compressStream(data, 1000 + int(seed)), expected);
        EXPECT_EQ(expandStream(expected), data);
    }
}

// One object writes one stream after another: each starts afresh.
TEST(COXCompressedFile, Write_ASecondStreamIsCodedAsIfAlone)
{
    const QByteArray first = wordyBytes(50000, 5);
    const QByteArray second = wordyBytes(300, 6);
    pf::MemFile a;
    pf::MemFile b;
    COXCompressedFile coder;
    ASSERT_TRUE(coder.Attach(&a, COXCompressedFile::modeWrite));
    coder.Write(first.constData(), u32(first.size()));
    coder.Close();
    ASSERT_TRUE(coder.Attach(&b, COXCompressedFile::modeWrite));
    coder.Write(second.constData(), u32(second.size()));
    coder.Close();
    EXPECT_EQ(a.Detach(), codedBlockByBlock(first));
    EXPECT_EQ(b.Detach(), codedBlockByBlock(second));
}

// A file that hands out one byte per Read, as a pipe may.
class TrickleFile : public pf::MemFile
{
public:
    u32 Read(void *buffer, u32 count) override { return pf::MemFile::Read(buffer, count ? 1 : 0); }
};

TEST(COXCompressedFile, Read_ShortReadsOfTheFileDoNotChangeTheData)
{
    const QByteArray data = runnyBytes(10000, 3);
    TrickleFile source;
    source.Attach(compressStream(data));
    COXCompressedFile coder;
    coder.Attach(&source, COXCompressedFile::modeRead);
    QByteArray out(int(data.size()) + 10, Qt::Uninitialized);
    EXPECT_EQ(coder.Read(out.data(), u32(out.size())), u32(data.size()));
    out.truncate(data.size());
    EXPECT_EQ(out, data);
}

TEST(COXCompressedFile, RoundTrip_ThroughAnArchive)
{
    pf::MemFile target;
    const QString longText = QString::fromUtf8(wordyBytes(70000, 9));
    {
        COXCompressedFile coder;
        coder.Attach(&target, COXCompressedFile::modeWrite);
        pf::Archive ar(&coder, pf::Archive::store);
        ar << QStringLiteral("Filters Ver.1.0") << pf::i32(-7) << pf::u16(0xBEEF) << longText << 2.5;
        ar.Close();
        coder.Close();
    }
    COXCompressedFile coder;
    target.Seek(0, pf::File::begin);
    coder.Attach(&target, COXCompressedFile::modeRead);
    pf::Archive ar(&coder, pf::Archive::load);
    QString version, text;
    pf::i32 i = 0;
    pf::u16 w = 0;
    double d = 0;
    ar >> version >> i >> w >> text >> d;
    EXPECT_EQ(version, QStringLiteral("Filters Ver.1.0"));
    EXPECT_EQ(i, -7);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(text, longText);
    EXPECT_EQ(d, 2.5);
    ar.Close();
    coder.Close();
}

} // namespace
