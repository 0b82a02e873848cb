// The Shrink and Implode decoders on the committed fixtures (see
// tests/data/zip/README.md), checked against Info-ZIP unzip's output.

#include "tests/support/GTestQt.h"

#include "archive/engine/ALMemory.h"
#include "archive/engine/zip/ALExplodeDecompressor.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ALShrinkDecompressor.h"
#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include <memory>
#include <zlib.h>

namespace {

// Carries what a decode leaves behind once its output storage is gone. The engine's own status
// isn't in here, so tests that need it read engine.m_status after the call.
struct Decoded
{
    int result = 0;
    QByteArray bytes;
    pf::u32 crc = 0; // the output storage's register, inverted
};

// Picks the engine from the member's own header. Method 1 is Shrink and every other method is
// taken as Implode, so callers pass only those two kinds. Bits 1 and 2 of the flags select the
// Implode variant: flags 4 gives (4 >> 1) & 3 = 2, the third type, 208, which is the 4K window
// with a literal tree.
std::unique_ptr<ALDecompressor> engineFor(const ziptest::RawMember &m)
{
    if (m.method == 1)
        return std::make_unique<ALShrinkDecompressor>(AL_COMPRESSION_ZIP_SHRUNK);
    return std::make_unique<ALExplodeDecompressor>(
        static_cast<ALCompressionType>(AL_COMPRESSION_ZIP_IMPLODE + ((m.flags >> 1) & 3)));
}

// Runs one decode into a growing memory block and collects the outcome. The engine and input stay
// with the caller, so their state can still be examined afterwards. The sizes come as compressed,
// then plain.
Decoded decode(ALDecompressor &engine, ALStorage &in, long compressed, long size)
{
    ALMemory out("out");
    Decoded d;
    d.result = engine.Decompress(in, out, compressed, size);
    // Zip headers store the complement of the running CRC register, so the inversion makes this
    // directly comparable with RawMember's crc.
    d.crc = ~out.GetCrc32();
    out.Close();
    // This QByteArray constructor copies, so the bytes outlive the local output block, which goes
    // away on return.
    d.bytes = QByteArray(out.GetBlock(), static_cast<qsizetype>(out.GetSize()));
    return d;
}

// Wraps a byte array as input storage. Note the order: the plain size comes before the compressed
// size here, the reverse of the overload above. Left at -2, compressed becomes the array's full
// length; another value is passed on as it is, which lets a test state less than the array holds.
Decoded decode(ALDecompressor &engine, const QByteArray &data, long size, long compressed = -2)
{
    ALMemory in("in", const_cast<char *>(data.constData()), static_cast<unsigned>(data.size()));
    return decode(engine, in, compressed == -2 ? static_cast<long>(data.size()) : compressed, size);
}

// The reference output: unzip -p writes the member's plain bytes to stdout with no headings. It
// needs the unzip tool on the machine. A non-zero exit fails the test but doesn't stop it, and
// whatever was captured is still returned.
QByteArray unzipPrint(const QString &zip, const QByteArray &member)
{
    QByteArray out;
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-p"), zip, QString::fromLatin1(member) }, &out),
        0);
    return out;
}

struct FixtureRow
{
    const char *zip;
    const char *member;
    // The compression type engineFor has to arrive at from the header, not an input to the decode.
    int type;
};

// Rows show by name in test listings, not as raw bytes.
void PrintTo(const FixtureRow &row, std::ostream *os)
{
    *os << row.zip << ' ' << row.member;
}

class LegacyFixture : public ::testing::TestWithParam<FixtureRow>
{
};

} // namespace

TEST_P(LegacyFixture, Decompress_GivesWhatUnzipGives)
{
    const FixtureRow row = GetParam();
    const QString zip = vrtest::dataFile(QStringLiteral("zip/") + QLatin1String(row.zip));
    const QByteArray bytes = vrtest::fileBytes(zip);
    ASSERT_FALSE(bytes.isEmpty()) << zip.toStdString();
    const auto members = ziptest::rawMembers(bytes);
    const auto it
        = std::find_if(members.begin(), members.end(), [&](const auto &m) { return m.name == row.member; });
    // Has to be fatal, since the iterator is dereferenced from here on.
    ASSERT_NE(it, members.end());

    auto engine = engineFor(*it);
    // Checks the mapping from method and flags to type before the decode relies on it.
    EXPECT_EQ(engine->m_compressionType, row.type);
    const Decoded d = decode(*engine, it->data, static_cast<long>(it->size));
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(engine->m_status.GetStatusCode(), 0);
    EXPECT_EQ(static_cast<pf::u32>(d.bytes.size()), it->size);
    EXPECT_EQ(d.crc, it->crc) << "the output's CRC register covers the plain bytes";
    // A comparison with an independent decoder, on top of the size and CRC the archive states
    // about itself.
    EXPECT_EQ(d.bytes, unzipPrint(zip, it->name));
}

// Type 101 is Shrink. The Implode types count up from 206 with the two flag bits: 206 is 4K
// without a literal tree, 207 is 8K without, 208 is 4K with one and 209 is 8K with one.
INSTANTIATE_TEST_SUITE_P(Fixtures, LegacyFixture,
    ::testing::Values(FixtureRow { "shrunk.zip", "small.txt", 101 },
        FixtureRow { "shrunk.zip", "clears.txt", 101 }, FixtureRow { "shrunk.zip", "wide.txt", 101 },
        FixtureRow { "shrunk.zip", "empty.txt", 101 }, FixtureRow { "imploded.zip", "nolit4.txt", 206 },
        FixtureRow { "imploded.zip", "nolit8.txt", 207 }, FixtureRow { "imploded.zip", "lit4.txt", 208 },
        FixtureRow { "imploded.zip", "lit8.txt", 209 },
        FixtureRow { "imploded.zip", "before-start.bin", 208 }),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. "imploded.zip" with "before-start.bin" becomes impl_before_start_bin.
        std::string n = std::string(info.param.zip).substr(0, 4) + "_" + info.param.member;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char &c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(LegacyDecompressors, ExtractionJob_WritesWhatUnzipGives)
{
    // Through the archive's own job the output is a disk file with the job's
    // buffer, not the memory block above.
    for (const char *name : { "shrunk.zip", "imploded.zip" }) {
        const QString zip = vrtest::dataFile(QStringLiteral("zip/") + QLatin1String(name));
        // A new directory for each archive, so files from one can't stand in for files of the
        // other.
        vrtest::TempDir tmp;
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list;
        const int count = archive.ReadDirectory(list);
        ASSERT_GT(count, 0) << name;
        // The message shows the archive's status, while the loop below checks each entry's
        // storage, so a failure can be traced to a single member.
        EXPECT_EQ(ziptest::extractTo(archive, list, tmp.path()), count) << archive.m_status.GetStatusDetail();
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            const QByteArray member = e->m_storage->m_name.GetSafeName();
            EXPECT_EQ(e->m_storage->m_status.GetStatusCode(), 0) << member.constData();
            EXPECT_EQ(vrtest::fileBytes(tmp.file(QString::fromLatin1(member))), unzipPrint(zip, member))
                << name << " " << member.constData();
        }
    }
}

namespace {

// Returns the member by value because the list it was found in is local. An unknown name records a
// failure and yields a default member, so the calling test carries on with empty data.
ziptest::RawMember fixtureMember(const char *zip, const char *name)
{
    const auto members = ziptest::rawMembers(
        vrtest::fileBytes(vrtest::dataFile(QStringLiteral("zip/") + QLatin1String(zip))));
    for (const auto &m : members)
        if (m.name == name)
            return m;
    ADD_FAILURE() << "no member " << name << " in " << zip;
    return {};
}

} // namespace

TEST(ALExplodeDecompressor, FirstMatchBeforeTheStart_GivesZeros)
{
    const auto m = fixtureMember("imploded.zip", "before-start.bin");
    ALExplodeDecompressor engine(static_cast<ALCompressionType>(208));
    const Decoded d = decode(engine, m.data, static_cast<long>(m.size));
    // Fatal because index 40 is read below.
    ASSERT_GE(d.bytes.size(), 41);
    // The data opens with a match that reaches back before the first output byte. Those positions
    // must read as zeros, not as leftover memory, and the non-zero byte at index 40 shows that the
    // run ends after exactly 40.
    EXPECT_EQ(d.bytes.left(40), QByteArray(40, '\0'));
    EXPECT_NE(d.bytes[40], '\0');
}

TEST(ALExplodeDecompressor, WrongOption_GivesOtherBytesAndNoStatus)
{
    // The trees and loop follow the type, not the data: a member read with
    // the wrong variant decodes to something else, which the CRC catches.
    const auto m = fixtureMember("imploded.zip", "lit8.txt");
    // The member's right type is 209, so these are the three wrong ones.
    for (int type : { 206, 207, 208 }) {
        ALExplodeDecompressor engine(static_cast<ALCompressionType>(type));
        const Decoded d = decode(engine, m.data, static_cast<long>(m.size));
        EXPECT_EQ(d.result, 0) << type;
        EXPECT_NE(d.crc, m.crc) << type;
    }
}

TEST(LegacyDecompressors, TruncatedMember_EndsShortWithoutStatus)
{
    for (const auto &[zip, name] : { std::pair { "imploded.zip", "lit4.txt" },
             std::pair { "imploded.zip", "nolit8.txt" }, std::pair { "shrunk.zip", "wide.txt" } }) {
        const auto m = fixtureMember(zip, name);
        auto engine = engineFor(m);
        // Half the data, and decode passes that half's length as the compressed size, while the
        // plain size stays the full one. The engine therefore runs out of input before it reaches
        // the stated output, and reports that neither in its result nor in its status; only the
        // size and CRC reveal it.
        const QByteArray cut = m.data.left(m.data.size() / 2);
        const Decoded d = decode(*engine, cut, static_cast<long>(m.size));
        EXPECT_EQ(d.result, 0) << name;
        EXPECT_GT(d.bytes.size(), 0) << name;
        EXPECT_LT(static_cast<pf::u32>(d.bytes.size()), m.size) << name;
        EXPECT_NE(d.crc, m.crc) << name;
        EXPECT_EQ(engine->m_status.GetStatusCode(), 0) << name;
    }
}

TEST(LegacyDecompressors, CompressedSize_LimitsWhatIsRead)
{
    // The member's data followed by more bytes: only its own are used.
    for (const auto &[zip, name] :
        { std::pair { "imploded.zip", "lit8.txt" }, std::pair { "shrunk.zip", "clears.txt" } }) {
        const auto m = fixtureMember(zip, name);
        auto engine = engineFor(m);
        // The storage now holds 5000 bytes more than the member, so end of storage can't be what
        // stops the reading; the explicit compressed size has to.
        const QByteArray padded = m.data + QByteArray(5000, '\x55');
        const Decoded d
            = decode(*engine, padded, static_cast<long>(m.size), static_cast<long>(m.data.size()));
        EXPECT_EQ(d.crc, m.crc) << name;
        EXPECT_EQ(static_cast<pf::u32>(d.bytes.size()), m.size) << name;
    }
}

TEST(LegacyDecompressors, ShortReadDevice_DecodesTheSame)
{
    for (const auto &[zip, name] :
        { std::pair { "imploded.zip", "nolit4.txt" }, std::pair { "shrunk.zip", "clears.txt" } }) {
        const auto m = fixtureMember(zip, name);
        auto engine = engineFor(m);
        ziptest::TrickleStorage in(m.data, 3);
        // Passing a storage selects the overload that takes compressed before plain size. A
        // matching CRC shows that a read returning less than asked for isn't mistaken for the end
        // of the input.
        const Decoded d = decode(*engine, in, static_cast<long>(m.data.size()), static_cast<long>(m.size));
        EXPECT_EQ(d.crc, m.crc) << name;
    }
}

TEST(LegacyDecompressors, Garbage_NeverCrashesNorOverrunsTheStatedSize)
{
    // Deterministic noise of many lengths through every variant.
    pf::u32 seed = 12345;
    for (int round = 0; round < 200; ++round) {
        // Multiplication and remainder go left to right, so the length is 1 + (round * 7) % 900: 1
        // for round 0, 897 for round 128, then 4 for round 129 after the wrap.
        QByteArray noise(1 + round * 7 % 900, '\0');
        for (char &c : noise) {
            // Unsigned overflow wraps, which this generator depends on. The top byte is used
            // because the low bits of such a generator repeat after short periods. The seed
            // carries on across rounds, so each gets new noise, yet every run sees the same
            // sequence.
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        for (int type : { 101, 206, 207, 208, 209 }) {
            std::unique_ptr<ALDecompressor> engine;
            if (type == 101)
                engine = std::make_unique<ALShrinkDecompressor>();
            else
                engine = std::make_unique<ALExplodeDecompressor>(static_cast<ALCompressionType>(type));
            // Noise has no true plain size, so 3000 is simply the ceiling the output is held to.
            // Result 0 is expected even here, as the engines don't report bad data.
            const Decoded d = decode(*engine, noise, 3000);
            EXPECT_EQ(d.result, 0);
            EXPECT_LE(d.bytes.size(), 3000);
        }
    }
}

TEST(LegacyDecompressors, OutputStorageError_IsTakenOver)
{
    const auto m = fixtureMember("shrunk.zip", "wide.txt");
    for (int type : { 101, 209 }) {
        const auto member = type == 101 ? m : fixtureMember("imploded.zip", "lit8.txt");
        auto engine = engineFor(member);
        char block[100];
        // A caller's block has a fixed length, unlike the one in decode, so writing a member
        // longer than 100 bytes must fail.
        ALMemory out("small", block, sizeof block);
        ALMemory in(
            "in", const_cast<char *>(member.data.constData()), static_cast<unsigned>(member.data.size()));
        const int rc = engine->Decompress(
            in, out, static_cast<long>(member.data.size()), static_cast<long>(member.size));
        // The code and text originate in the output storage; the engine has to return the code and
        // also copy both into its own status.
        EXPECT_EQ(rc, -1999) << type;
        EXPECT_EQ(engine->m_status.GetStatusCode(), -1999);
        EXPECT_EQ(std::string(engine->m_status.GetStatusDetail()),
            "Attempt to write past the end of a user owned buffer for ALMemory small");
    }
}

TEST(LegacyDecompressors, InputStorageError_IsTakenOver)
{
    // A storage with just a name works as output, as decode does it, but as input there is nothing
    // to open.
    ALMemory in("nothing"); // no block: Open fails
    ALMemory out("out");
    ALShrinkDecompressor shrink;
    EXPECT_EQ(shrink.Decompress(in, out, 10, 10), -1995);
    EXPECT_EQ(std::string(shrink.m_status.GetStatusDetail()),
        "Attempt to open ALMemory nothing with no buffer allocated");
    // A second input object, so the explode engine meets a fresh failure and not the error state
    // left by the first.
    ALMemory in2("nothing");
    ALExplodeDecompressor explode(static_cast<ALCompressionType>(206));
    EXPECT_EQ(explode.Decompress(in2, out, 10, 10), -1995);
}

// Either engine can serve as the prototype for the whole family: the requested type decides the
// class of the clone, not the object being asked. Unknown types give null.
TEST(LegacyDecompressors, Clone_AnswersEveryZipMethod)
{
    ALShrinkDecompressor shrink;
    ALExplodeDecompressor explode(static_cast<ALCompressionType>(206));
    struct Row
    {
        const ALDecompressor *prototype;
        int type;
        const char *name; // null: no engine
        int option; // of the explode engine; -1 when not one
    };
    const Row rows[] = {
        { &shrink, 101, "Shrink", -1 },
        { &shrink, 108, "Inflate", -1 },
        { &shrink, 207, "Implode", 1 },
        { &shrink, 7, nullptr, -1 },
        { &explode, 209, "Implode", 3 },
        { &explode, 206, "Implode", 0 },
        { &explode, 101, "Shrink", -1 },
        { &explode, 110, "Inflate", -1 },
        { &explode, 100, "Binary copy", -1 },
        { &explode, 9, nullptr, -1 },
    };
    for (const Row &r : rows) {
        // The clone belongs to the caller, hence the unique_ptr.
        std::unique_ptr<ALDecompressor> c(r.prototype->Clone(r.type));
        if (!r.name) {
            EXPECT_EQ(c, nullptr) << r.type;
            continue;
        }
        ASSERT_NE(c, nullptr) << r.type;
        EXPECT_STREQ(c->m_name, r.name) << r.type;
        if (r.option >= 0) {
            // The name alone wouldn't prove the class, so the cast does, and it gives access to
            // m_option, which is the type minus 206: 207 gives 1 and 209 gives 3.
            auto *e = dynamic_cast<ALExplodeDecompressor *>(c.get());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->m_option, r.option);
            EXPECT_EQ(e->m_compressionType, r.type);
        }
    }
    // Plain subtraction would give 108 - 206 = -98 here.
    EXPECT_EQ(ALExplodeDecompressor(static_cast<ALCompressionType>(108)).m_option, 0)
        << "the option is set only for types 206 to 209";
}
