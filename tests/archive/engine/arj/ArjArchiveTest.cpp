// The ARJ reader against the arj program: archives made with each method
// are listed with the names, sizes and times arj shows and extracted byte
// for byte; hand-made archives carry bad CRCs, hostile names and damage.

#include "tests/archive/engine/ReadOnlyTestSupport.h"

#include "archive/engine/arj/ALArjArchive.h"
#include "tests/archive/engine/ZipTestSupport.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace rotest;

namespace {

// The contents mix word text, pseudo-random bytes, a long run of one letter and an empty file, so
// arj's methods meet both repetitive and irregular input. SetUp puts the names unquoted on a shell
// command line, so they must hold no spaces or shell characters. The damage test finds
// docs/words.txt by name.
Tree sampleTree()
{
    return {
        { QStringLiteral("a.txt"), "hello hello hello\n" },
        { QStringLiteral("docs/words.txt"), wordyText(90000, 1) },
        { QStringLiteral("docs/deeper/random.bin"), pseudoRandom(40000, 2) },
        { QStringLiteral("mixed.bin"), wordyText(30000, 3) + pseudoRandom(9000, 4) + QByteArray(50000, 'z') },
        { QStringLiteral("empty.txt"), {} },
    };
}

struct ArjRow
{
    std::string name;
    long size = 0;
    long compressed = 0;
    std::string time; // YY-MM-DD HH:MM:SS
};

// Reads the output of arj v in pairs of lines: a numbered line such as "001) a.txt" gives the
// name, the line after it the figures. Rows keep the listing's order, because the caller compares
// them index by index.
std::vector<ArjRow> arjListing(const QString &archive)
{
    const ToolRun t = run(QStringLiteral("arj"), { QStringLiteral("v"), archive });
    EXPECT_EQ(t.code, 0) << t.out.toStdString();
    std::vector<ArjRow> out;
    const QList<QByteArray> lines = t.out.split('\n');
    static const QRegularExpression member(QStringLiteral("^\\d{3}\\) (.*)$"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const auto m = member.match(QString::fromUtf8(lines[i]));
        if (!m.hasMatch())
            continue;
        // simplified() folds runs of blanks into one, so columns can be taken by index: 2 is the
        // size, 3 the compressed size, 5 and 6 the date and time. With fewer than seven fields,
        // f[6] would lie past the end.
        const QList<QByteArray> f = lines[i + 1].simplified().split(' ');
        if (f.size() < 7)
            continue;
        out.push_back(
            { m.captured(1).toStdString(), f[2].toLong(), f[3].toLong(), (f[5] + ' ' + f[6]).toStdString() });
    }
    return out;
}

// Gives the text form that ArjRow::time holds, with a two-digit year: 2021 % 100 is 21, so 24
// December 2021 at 10:20:30 becomes "21-12-24 10:20:30".
std::string arjTime(const ALTimeDate &t)
{
    char b[64];
    std::snprintf(b, sizeof b, "%02d-%02d-%02d %02d:%02d:%02d", t.m_year % 100, t.m_month, t.m_day, t.m_hour,
        t.m_minute, t.m_second);
    return b;
}

// The parameter is the digit after arj's -m switch. SetUp runs again for each test, so a test may
// overwrite its archive without affecting the others.
class ArjMethods : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        tree = sampleTree();
        writeTree(tmp.file(QStringLiteral("src")), tree);
        archive = tmp.file(QStringLiteral("sample.arj"));
        QStringList members;
        for (const auto &[name, bytes] : tree)
            members << name;
        // The member names are relative to src, so the command has to run there. The last arg()
        // call fills %2 and %3 in one pass, so a percent sign in the archive path is not taken for
        // a place marker.
        const ToolRun made = shellIn(tmp.file(QStringLiteral("src")),
            QStringLiteral("arj a -m%1 -y '%2' %3")
                .arg(GetParam())
                .arg(archive, members.join(QLatin1Char(' '))));
        // A fatal failure in SetUp keeps googletest from running the test body.
        ASSERT_EQ(made.code, 0) << made.out.toStdString();
    }

    vrtest::TempDir tmp;
    Tree tree;
    QString archive;
};

} // namespace

TEST_P(ArjMethods, ListsWhatArjShows)
{
    ALArjArchive arj(archive.toUtf8().constData());
    ALEntryList list;
    const int n = arj.ReadDirectory(list);
    const auto expected = arjListing(archive);
    // The loop below pairs the two listings by index, so a different count has to end the test
    // here.
    ASSERT_EQ(n, static_cast<int>(expected.size())) << arj.m_status.GetStatusDetail();
    const auto got = rows(list);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(got[i].compressedSize, expected[i].compressed) << expected[i].name;
        EXPECT_EQ(arjTime(got[i].time), expected[i].time) << expected[i].name;
        // Made here, on Unix: the archive bit and the Unix bits (0x3FE0) present.
        EXPECT_EQ(got[i].attributes & ~0x3FE0u, 0x18u) << expected[i].name;
    }
}

TEST_P(ArjMethods, ExtractsEveryFileByteForByte)
{
    ALArjArchive arj(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_GT(arj.ReadDirectory(list), 0);
    const QString out = tmp.file(QStringLiteral("out"));
    // On success the result is the number of extracted files, here the five of sampleTree; the
    // failing cases further down get a negative code instead.
    EXPECT_EQ(extractInto(arj, list, out), static_cast<int>(tree.size())) << arj.m_status.GetStatusDetail();
    EXPECT_EQ(readTree(out), tree);
}

TEST_P(ArjMethods, DamagedDataIsAnEntryErrorOfThatMember)
{
    // A run of bytes in the middle of the largest member is changed.
    QByteArray bytes = vrtest::fileBytes(archive);
    // The name first occurs in the member's own header, ahead of its data; the 2000 bytes carry
    // the damage past that header, so the directory still reads in full.
    const qsizetype at = bytes.indexOf("words.txt") + 2000;
    // XOR with a nonzero mask changes each byte it touches (0x00 becomes 0x5A), so the run is sure
    // to differ from what arj wrote.
    for (qsizetype i = at; i < at + 64 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    vrtest::writeFileBytes(archive, bytes);
    ALArjArchive arj(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), static_cast<int>(tree.size()));
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractInto(arj, list, out), -1984);
    // The job returns the code of the one failed member, so the loop checks that the error sits on
    // that entry alone and that its neighbours came out intact.
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        const std::string name = e->m_storage->m_name.GetSafeName();
        EXPECT_EQ(e->m_storage->m_status.GetStatusCode(), name == "docs/words.txt" ? -1984 : 0) << name;
        if (name != "docs/words.txt") {
            EXPECT_EQ(vrtest::fileBytes(out + QLatin1Char('/') + QString::fromStdString(name)),
                tree.at(QString::fromStdString(name)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arj, ArjMethods, ::testing::Values(0, 1, 2, 3, 4),
    [](const auto &info) { return "Method" + std::to_string(info.param); });

namespace {

// The tests fill this by position, so the order of the fields matters.
struct RawArj
{
    QByteArray name;
    QByteArray data; // stored
    // Being signed, this can carry a chosen CRC only up to 0x7FFFFFFF; a negative value makes
    // basicHeader compute it from data.
    int crc = -1; // -1: the data's
    unsigned char flags = 0x10;
    unsigned char fileType = 0;
    unsigned char hostOs = 2;
    pf::u32 time = 1600000000;
};

// Wraps a basic header as marker, 16-bit length, header, CRC-32 of the header alone, and a zero
// length for the absent extended header. For "a.txt" the basic header has 30 fixed bytes, 5 of
// name and 2 terminators, so the length is 37 and the whole block 47 bytes.
QByteArray arjBlock(const QByteArray &basic)
{
    QByteArray b = QByteArray::fromHex("60ea");
    ziptest::add16(b, static_cast<unsigned>(basic.size()));
    b += basic;
    ziptest::add32(b,
        static_cast<pf::u32>(
            ::crc32(0, reinterpret_cast<const Bytef *>(basic.constData()), static_cast<uInt>(basic.size()))));
    ziptest::add16(b, 0);
    return b;
}

QByteArray basicHeader(const RawArj &m, bool main)
{
    QByteArray h;
    // 0x1e is 30, the length of the fixed part up to the name; a field added or dropped below must
    // change it too.
    h.append('\x1e').append('\x0b').append('\x01').append(static_cast<char>(m.hostOs));
    h.append(static_cast<char>(m.flags))
        .append('\0')
        .append(static_cast<char>(main ? 2 : m.fileType))
        .append('\0');
    ziptest::add32(h, m.time);
    // The data is stored, so the compressed and the original size are the same number.
    ziptest::add32(h, static_cast<pf::u32>(m.data.size()));
    ziptest::add32(h, static_cast<pf::u32>(m.data.size()));
    const pf::u32 crc = m.crc >= 0
        ? static_cast<pf::u32>(m.crc)
        : static_cast<pf::u32>(::crc32(
            0, reinterpret_cast<const Bytef *>(m.data.constData()), static_cast<uInt>(m.data.size())));
    ziptest::add32(h, crc);
    ziptest::add16(h, 0);
    ziptest::add16(h, 0x20);
    ziptest::add16(h, 0);
    h += m.name;
    // The first zero ends the name, the second is an empty comment.
    h.append('\0').append('\0');
    return h;
}

QByteArray buildArj(const std::vector<RawArj> &members, bool end = true)
{
    QByteArray out = arjBlock(basicHeader(RawArj { "made.arj", {} }, true));
    for (const RawArj &m : members)
        out += arjBlock(basicHeader(m, false)) + m.data;
    // A marker with length zero ends the archive; without it the reader runs out of headers after
    // the last member.
    if (end)
        out += QByteArray::fromHex("60ea0000");
    return out;
}

// Returns the first match, or null when no entry has the name, so a caller that dereferences the
// result must ask for a listed member.
ALEntry *entryNamed(ALEntryList &list, const std::string &name)
{
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        if (name == e->m_storage->m_name.GetSafeName())
            return e;
    return nullptr;
}

} // namespace

TEST(ArjArchive, CrcMismatchIsReportedOnTheEntry)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("crc.arj"));
    // The bad member comes first, so good.txt shows that extraction goes on after the error.
    vrtest::writeFileBytes(
        path, buildArj({ { "bad.txt", "damaged\n", 0x12345678 }, { "good.txt", "good\n" } }));
    ALArjArchive arj(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), 2);
    EXPECT_EQ(rows(list)[0].crc, 0x12345678u);
    EXPECT_EQ(extractInto(arj, list, tmp.file(QStringLiteral("out"))), -1984);
    ALStorage &bad = *entryNamed(list, "bad.txt")->m_storage;
    EXPECT_EQ(bad.m_status, -1984);
    EXPECT_STREQ(bad.m_status.GetStatusDetail(), "CRC32 was supposed to be 12345678, was 05d3f5cc");
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("out/good.txt"))), "good\n");
}

// A garbled member is listed but not extracted; a folder member becomes a
// folder.
TEST(ArjArchive, GarbledMembersAreListedButNotExtractedAndFoldersAreMade)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("kinds.arj"));
    vrtest::writeFileBytes(path,
        buildArj({ { "secret.txt", "xxxx", -1, 0x11 }, { "folder", {}, -1, 0x10, 3 },
            { "plain.txt", "plain\n" } }));
    ALArjArchive arj(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), 3);
    EXPECT_NE(rows(list)[1].attributes & 0x4000u, 0u) << "a folder";
    EXPECT_EQ(extractInto(arj, list, tmp.file(QStringLiteral("out"))), -1974);
    // The tree comparison does not show the empty folder, which is why it gets its own check.
    EXPECT_EQ(
        readTree(tmp.file(QStringLiteral("out"))), (Tree { { QStringLiteral("plain.txt"), "plain\n" } }));
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("out/folder"))).isDir());
}

TEST(ArjArchive, HostileNamesAreEntryErrors)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("hostile.arj"));
    vrtest::writeFileBytes(path,
        buildArj({ { "../up.txt", "up\n" }, { "/tmp/velunor-arj-abs.txt", "abs\n" },
            { "..\\dos-up.txt", "dos\n", -1, 0x00, 0, 0 }, { "ok.txt", "ok\n" } }));
    ALArjArchive arj(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), 4);
    EXPECT_EQ(names(list)[2], "../dos-up.txt");
    EXPECT_EQ(extractInto(arj, list, tmp.file(QStringLiteral("box/out"))), -1995);
    // The target is box/out, so a file written through "../" would land in box and show up in this
    // comparison. The absolute name would miss box altogether and is checked separately.
    EXPECT_EQ(readTree(tmp.file(QStringLiteral("box"))), (Tree { { QStringLiteral("out/ok.txt"), "ok\n" } }));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/velunor-arj-abs.txt")));
}

TEST(ArjArchive, DosTimesAndUnixTimesBothList)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("times.arj"));
    // 2021-12-24 10:20:30 as a DOS stamp; the Unix stamp read in local time.
    const pf::u32 dos = ((2021 - 1980) << 25) | (12 << 21) | (24 << 16) | (10 << 11) | (20 << 5) | 15;
    // DOS stamps count seconds in steps of two, so 30 seconds is stored as 15 and only even
    // seconds survive.
    vrtest::writeFileBytes(path, buildArj({ { "dos.txt", "d", -1, 0x10, 0, 0, dos }, { "unix.txt", "u" } }));
    ALArjArchive arj(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), 2);
    EXPECT_EQ(timeText(rows(list)[0].time), "2021-12-24 10:20:30");
    ALTimeDate expected;
    // This is RawArj's default time, which unix.txt keeps; converting it with the engine makes the
    // check hold in whatever time zone the test runs.
    expected.SetFromUtcSeconds(1600000000);
    EXPECT_EQ(timeText(rows(list)[1].time), timeText(expected));
}

struct ArjDamage
{
    const char *name;
    QByteArray bytes;
    // Members read before the damage stay in the list, so this can be 1 although status is an
    // error. On success status is the member count.
    int listed;
    int status;
    const char *text; // with %s for the archive's name
};

class ArjDamaged : public ::testing::TestWithParam<ArjDamage>
{
};

TEST_P(ArjDamaged, GivesAStatusAndKeepsWhatWasRead)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("damaged.arj"));
    vrtest::writeFileBytes(path, GetParam().bytes);
    ALArjArchive arj(path.toUtf8().constData());
    ALEntryList list;
    EXPECT_EQ(arj.ReadDirectory(list), GetParam().status);
    EXPECT_EQ(list.GetEntriesCount(), GetParam().listed);
    if (GetParam().text) {
        EXPECT_EQ(std::string(arj.m_status.GetStatusDetail()),
            QString::fromLatin1(GetParam().text).arg(path).toStdString());
    }
    // The directory error is cleared before extraction is tried on whatever was listed.
    arj.ClearError();
    extractInto(arj, list, tmp.file(QStringLiteral("out"))); // must not crash
}

namespace {

// Renames b.txt to c.txt inside its header without renewing the header's CRC, so a.txt is still
// listed and the second header fails.
QByteArray headerCrcError()
{
    QByteArray a = buildArj({ { "a.txt", "a\n" }, { "b.txt", "b\n" } });
    const qsizetype second = a.indexOf("b.txt");
    a[second] = 'c';
    return a;
}

} // namespace

// In EndsInsideAMember the main block takes 50 bytes and the member's block 47, so the cut at 1000
// leaves 903 of 3000 data bytes: the member is listed, and the error comes at the next header.
INSTANTIATE_TEST_SUITE_P(Cases, ArjDamaged,
    ::testing::Values(
        ArjDamage { "NotArj", pseudoRandom(5000, 3), 0, -1980, "File %1 is not an ARJ archive" },
        ArjDamage { "HeaderCrc", headerCrcError(), 1, -1980, "Header CRC error! File: %1" },
        ArjDamage {
            "NoEndHeader", buildArj({ { "a.txt", "a\n" } }, false), 1, -1980, "File %1 has bad header" },
        ArjDamage { "EndsInsideAMember", buildArj({ { "a.txt", pseudoRandom(3000, 1) } }).left(1000), 1,
            -1980, "File %1 has bad header" },
        ArjDamage {
            "MarkerAfterNoise", pseudoRandom(700, 8) + buildArj({ { "a.txt", "a\n" } }), 1, 1, nullptr },
        ArjDamage {
            "EmptyMainHeader", QByteArray::fromHex("60ea0000"), 0, -1980, "File %1 is not an ARJ archive" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArjArchive, ReadsThroughAStorageThatDeliversAFewBytesAtATime)
{
    // With at most 5 bytes per load, a 47-byte header block needs at least ten loads, so the
    // reader must join pieces. The storage is declared before the archive and so outlives it.
    ziptest::TrickleStorage storage(buildArj({ { "a.txt", "a\n" }, { "dir/b.txt", "bb\n" } }), 5);
    ALArjArchive arj(storage);
    ALEntryList list;
    ASSERT_EQ(arj.ReadDirectory(list), 2);
    EXPECT_EQ(names(list), (std::vector<std::string> { "a.txt", "dir/b.txt" }));
}
