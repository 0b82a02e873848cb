// The Glenvar method: round trips at every level, the stream's shape on the
// small cases, the fall-back to stored data, and damaged streams.

#include "tests/support/ArchiveBytes.h"
#include "tests/support/GTestQt.h"

#include "archive/engine/ALGlCompressor.h"
#include "archive/engine/ALGlDecompressor.h"
#include "archive/engine/ALMemory.h"

#include <QRandomGenerator>

namespace {

// Packs byte arrays with ALGlCompressor, unpacks them with ALGlDecompressor, and checks bytes, CRC
// and status after each trip. The helpers compress and expand wrap the arrays in ALMemory objects
// and return a Packed, whose crc is that of the plain data on both sides: the input when packing,
// the output when unpacking. Sample data come from seeded generators, so a failing row or round
// can be repeated. The compressor may change its level to -1, meaning stored, so the level has to
// travel to the decompressor along with the bytes.
struct Packed
{
    QByteArray bytes;
    pf::u32 crc = 0;
    int status = 0;
};

// Takes the data by value because ALMemory is given a writable pointer: data() detaches the copy,
// so the caller's array stays as it was, and the copy lives until the call returns. The CRC can
// only be read after Compress has gone through the input.
Packed compress(ALGlCompressor &c, QByteArray data)
{
    ALMemory in("in", data.data(), static_cast<unsigned>(data.size()));
    ALMemory out("out");
    Packed p;
    p.status = c.Compress(in, out);
    p.crc = in.GetCrc32();
    p.bytes = vrtest::archiveBytes(out);
    return p;
}

// The length is the count of compressed bytes to read, not the size of the result; -1 reads to the
// end of the input when the data are stored.
Packed expand(ALGlDecompressor &d, QByteArray data, long length)
{
    ALMemory in("in", data.data(), static_cast<unsigned>(data.size()));
    ALMemory out("out");
    Packed p;
    p.status = d.Decompress(in, out, length);
    p.crc = out.GetCrc32();
    p.bytes = vrtest::archiveBytes(out);
    return p;
}

QByteArray randomBytes(int n, quint32 seed)
{
    QByteArray b(n, '\0');
    QRandomGenerator rng(seed);
    for (char &c : b)
        c = static_cast<char>(rng.bounded(256));
    return b;
}

// Text with repeats near and far, and some noise.
QByteArray mixed(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b;
    const char *words[] = { "archive ", "member ", "window ", "Huffman ", "block ", "\n", "0123456789" };
    while (b.size() < n) {
        // About one step in ten adds a noise byte. Of the others, one in twenty copies an earlier
        // piece once there are more than 300 bytes: the start is at most size - 301 and the length
        // at most 299, so the piece lies within the text. The rest add a word.
        if (rng.bounded(10) == 0)
            b += static_cast<char>(rng.bounded(256));
        else if (rng.bounded(20) == 0 && b.size() > 300)
            b += b.mid(rng.bounded(static_cast<int>(b.size()) - 300), 1 + rng.bounded(299));
        else
            b += words[rng.bounded(7)];
    }
    // The last piece may overshoot n; the cut makes the size exact, which the rows around the
    // limits need.
    b.resize(n);
    return b;
}

// Reads the first n bits, highest bit of each byte first: bytes 00 04 with n = 16 give 4. Beyond
// 32 bits the earliest ones shift out of v, so the result then holds the last 32 read. The array
// must hold at least n bits.
unsigned firstBits(const QByteArray &b, int n)
{
    unsigned v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 1) | ((static_cast<unsigned char>(b[i / 8]) >> (7 - i % 8)) & 1u);
    return v;
}

struct DataRow
{
    // Null for the generated rows; the test then builds a name from size and index.
    const char *name;
    QByteArray data;
};

std::vector<DataRow> dataRows()
{
    std::vector<DataRow> rows {
        { "empty", {} },
        { "one_byte", "x" },
        { "abc", "abc" },
        { "run_of_1000", QByteArray(1000, 'q') },
        { "run_of_70000", QByteArray(70000, '\0') },
        { "text_200k", mixed(200000, 1) },
        { "two_symbols", QByteArray("ab").repeated(5000) },
        { "all_bytes",
            [] {
                QByteArray b;
                for (int r = 0; r < 64; ++r)
                    for (int i = 0; i < 256; ++i)
                        b += static_cast<char>(i);
                return b;
            }() },
    };
    // Random data of many sizes, around the window and block limits too.
    for (int size : { 2, 3, 255, 256, 257, 1023, 1024, 1025, 4097, 16383, 16384, 16385, 40000, 131072 }) {
        rows.push_back({ nullptr, randomBytes(size, static_cast<quint32>(size)) });
        rows.push_back({ nullptr, mixed(size, static_cast<quint32>(size) + 7) });
    }
    return rows;
}

class GlenvarLevel : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(GlenvarLevel, RoundTrip_GivesTheDataAndTheCrcBack)
{
    const short level = static_cast<short>(GetParam());
    int index = 0;
    for (const DataRow &row : dataRows()) {
        const std::string name
            = row.name ? row.name : "sized_" + std::to_string(row.data.size()) + "_" + std::to_string(index);
        ++index;
        // With check 0 the packed form is kept even when it is larger than the data; with check 1
        // the compressor may store instead.
        for (const short check : { short(0), short(1) }) {
            ALGlCompressor c(level, check);
            const Packed packed = compress(c, row.data);
            ASSERT_EQ(packed.status, 0) << name << ": " << c.m_status.GetStatusDetail();
            // The level is read back after compressing, not taken from the parameter: when the
            // data were stored it is -1, and a decompressor set to the old level would try to
            // decode raw bytes.
            ALGlDecompressor d(c.CompressionLevel());
            const Packed plain = expand(d, packed.bytes, packed.bytes.size());
            ASSERT_EQ(plain.status, 0) << name << ": " << d.m_status.GetStatusDetail();
            EXPECT_EQ(plain.bytes, row.data) << name << " check " << check;
            EXPECT_EQ(plain.crc, packed.crc) << name;
            if (check) {
                EXPECT_LE(packed.bytes.size(), row.data.size()) << name;
                if (c.CompressionLevel() == -1) {
                    EXPECT_EQ(packed.bytes, row.data) << name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GlenvarLevel, ::testing::Values(0, 1, 2, 3, 4),
    [](const auto &info) { return "level_" + std::to_string(info.param); });

TEST(Glenvar, EmptyInput_IsOneBlockOfTheEndCode)
{
    ALGlCompressor c(4, 0);
    const Packed packed = compress(c, {});
    ASSERT_EQ(packed.status, 0);
    // Block size 1; no code-length code; the one literal/length symbol 510.
    EXPECT_EQ(firstBits(packed.bytes, 16), 1u);
    // Skips 16 + 5 + 5 + 9 = 35 bits and reads the 9 after them. Of the 44 bits read the first 12
    // have left the 32-bit value, which does no harm, as the mask keeps only the last 9.
    EXPECT_EQ(firstBits(packed.bytes, 16 + 5 + 5 + 9 + 9) & 0x1FF, 510u);
    ALGlDecompressor d(4);
    EXPECT_EQ(expand(d, packed.bytes, packed.bytes.size()).bytes, QByteArray());
}

TEST(Glenvar, ThreeBytes_AreOneBlockOfFourCodes)
{
    ALGlCompressor c(4, 0);
    const Packed packed = compress(c, "abc");
    // Three literals and the end code: nothing repeats, so there is no match to shorten the count.
    EXPECT_EQ(firstBits(packed.bytes, 16), 4u);
    ALGlDecompressor d(4);
    EXPECT_EQ(expand(d, packed.bytes, packed.bytes.size()).bytes, "abc");
}

TEST(Glenvar, ARun_IsALiteralAndMatchesAtDistanceZero)
{
    ALGlCompressor c(4, 0);
    // The lengths add up: 1 + 3 * 256 + 231 = 1000.
    const Packed packed = compress(c, QByteArray(1000, 'z'));
    // One literal, four matches (256, 256, 256, 231) and the end code.
    EXPECT_EQ(firstBits(packed.bytes, 16), 6u);
    EXPECT_LT(packed.bytes.size(), 24);
}

TEST(Glenvar, WithTheCheck_DataThatDoNotShrinkAreStored)
{
    const QByteArray data = randomBytes(100, 5);
    ALGlCompressor c(4, 1);
    const Packed packed = compress(c, data);
    ASSERT_EQ(packed.status, 0);
    EXPECT_EQ(packed.bytes, data);
    EXPECT_EQ(c.CompressionLevel(), -1);
    ALMemory engineData("data");
    engineData.Create();
    c.WriteEngineData(&engineData);
    // The closing ffff is -1 as a 16-bit number, the level that marks stored data.
    EXPECT_EQ(vrtest::archiveBytes(engineData).toHex(), QByteArray("0002ffff"));

    // Starts at level 4 on purpose, so that the -1 seen below can only have come from the engine
    // data.
    ALGlDecompressor d(4);
    ALMemory read("read", engineData.GetBlock(), static_cast<unsigned>(engineData.GetSize()));
    read.Open();
    d.ReadEngineData(&read);
    EXPECT_EQ(d.CompressionLevel(), -1);
    const Packed plain = expand(d, packed.bytes, packed.bytes.size());
    EXPECT_EQ(plain.bytes, data);
    EXPECT_EQ(plain.crc, packed.crc);
}

TEST(Glenvar, StoredData_CopyExactlyTheCompressedLength)
{
    ALGlDecompressor d(-1);
    EXPECT_EQ(expand(d, "0123456789", 4).bytes, "0123");
    ALGlDecompressor all(-1);
    EXPECT_EQ(expand(all, "0123456789", -1).bytes, "0123456789");
}

// Levels 0 to 4 work in the round trips; 5 and 7 fail with -1990 when the work starts, not in the
// constructor. The factory behaves differently: it turns -2 into level 4. Clone gives null for a
// kind it doesn't make, so its result needs a check before use.
TEST(Glenvar, ALevelOutOfRange_IsRefusedWithItsValue)
{
    ALGlCompressor c(5, 0);
    EXPECT_EQ(compress(c, "data").status, -1990);
    EXPECT_THAT(c.m_status.GetStatusDetail(), ::testing::HasSubstr("Compression level = 5"));
    ALGlDecompressor d(7);
    EXPECT_EQ(expand(d, "data", 4).status, -1990);
    std::unique_ptr<ALGlCompressor> made(newALGlCompressor(-2, 1));
    EXPECT_EQ(made->CompressionLevel(), 4);
    std::unique_ptr<ALCompressor> clone(made->Clone(1));
    EXPECT_EQ(static_cast<ALGlCompressor *>(clone.get())->m_check, 1);
    EXPECT_EQ(made->Clone(108), nullptr);
}

TEST(Glenvar, DamagedStreams_GiveAStatusOrShortDataNeverACrash)
{
    const QByteArray data = mixed(50000, 3);
    ALGlCompressor c(3, 0);
    const QByteArray packed = compress(c, data).bytes;
    QRandomGenerator rng(9);
    int damaged = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = packed;
        switch (round % 3) {
        case 0:
            // The XOR value is 1 to 255, never 0, so the chosen byte really changes.
            bad[rng.bounded(static_cast<int>(bad.size()))] ^= static_cast<char>(1 + rng.bounded(255));
            break;
        case 1:
            // The new length is at most size - 1, so at least one byte is lost.
            bad.truncate(rng.bounded(static_cast<int>(bad.size())));
            break;
        default:
            bad = randomBytes(1 + rng.bounded(2000), static_cast<quint32>(round));
            break;
        }
        ALGlDecompressor d(3);
        const Packed plain = expand(d, bad, bad.size());
        // Status 0 is accepted without comparing the data, since a changed bit may still decode to
        // other, well-formed codes. Any failure must be -1989.
        if (plain.status != 0) {
            EXPECT_EQ(plain.status, -1989);
            ++damaged;
        }
    }
    EXPECT_GT(damaged, 0) << "some damage shows in the code tables";
}
