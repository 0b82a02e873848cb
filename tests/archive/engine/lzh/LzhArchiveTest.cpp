// The LZH reader against jLHA and lhasa: archives that jlha writes with each
// header level, compressed (-lh5-) and stored (-lh0-), are listed with the
// names, sizes and CRCs lhasa shows and extracted to the bytes lhasa
// extracts; hand-made archives carry hostile names and damage.

#include "tests/archive/engine/ReadOnlyTestSupport.h"

#include "archive/engine/lzh/ALLzhArchive.h"
#include "tests/archive/engine/ZipTestSupport.h"

using namespace rotest;

namespace {

// The contents are chosen for how differently they compress: wordy text, noise-like bytes, a
// 69,000-byte file that joins text, noise and a run of one letter, and an empty file. A trailing
// slash marks a folder, which carries no data.
Tree sampleTree()
{
    return {
        { QStringLiteral("a.txt"), "hello hello hello\n" },
        { QStringLiteral("docs/"), {} },
        { QStringLiteral("docs/words.txt"), wordyText(60000, 1) },
        { QStringLiteral("docs/deeper/random.bin"), pseudoRandom(30000, 2) },
        { QStringLiteral("mixed.bin"), wordyText(20000, 3) + pseudoRandom(9000, 4) + QByteArray(40000, 'z') },
        { QStringLiteral("empty.txt"), {} },
    };
}

// jlha adds a folder with everything below it.
const QStringList kMembers { QStringLiteral("a.txt"), QStringLiteral("docs"), QStringLiteral("mixed.bin"),
    QStringLiteral("empty.txt") };

// One member line of lhasa's listing, already split into fields. ListsWhatLhasaShows compares it
// with the engine's row at the same index, so the order of the lines matters.
struct LhaRow
{
    std::string name;
    long packed = 0;
    long size = 0;
    unsigned crc = 0;
    std::string method;
};

// Columns are counted from the method token, which is known by its shape: five characters, "-l" in
// front and "-" at the end, as in "-lh5-". Lines without such a token, such as headings and
// totals, give no row.
std::vector<LhaRow> lhasaListing(const QString &archive)
{
    const ToolRun t = run(QStringLiteral("lhasa"), { QStringLiteral("v"), archive });
    // A fatal ASSERT cannot be used here, because it returns void and this function returns a
    // value. A failed run is therefore recorded and whatever was printed is still parsed.
    EXPECT_EQ(t.code, 0) << t.err.toStdString();
    std::vector<LhaRow> out;
    for (const QByteArray &line : t.out.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        qsizetype m = -1;
        for (qsizetype i = 0; i < f.size(); ++i)
            if (f[i].size() == 5 && f[i].startsWith("-l") && f[i].endsWith('-'))
                m = i;
        // The packed size stands three tokens before the method and the name begins five after it,
        // so both must exist. Without a method token m is still -1 and the line is dropped by the
        // first condition.
        if (m < 3 || m + 5 >= f.size())
            continue;
        LhaRow r;
        r.packed = f[m - 3].toLong();
        r.size = f[m - 2].toLong();
        r.method = f[m].toStdString();
        r.crc = f[m + 1].toUInt(nullptr, 16);
        // The three tokens between the CRC and the name are skipped. The name is everything that
        // remains, joined again with single spaces, so a name holding several spaces in a row
        // would not come back as it was.
        QList<QByteArray> rest = f.mid(m + 5);
        r.name = rest.join(' ').toStdString();
        out.push_back(r);
    }
    return out;
}

// One way of calling jlha. The name serves both as the archive's file name and as the test's name,
// so it must be unique and hold nothing but letters, digits or underscores.
struct LhaCase
{
    const char *name;
    const char *options; // jlha's options after 'a'
};

// The archives are made once per case: jLHA starts a Java machine each time.
class LzhFromLha : public ::testing::TestWithParam<LhaCase>
{
protected:
    // Runs once before the first test of the suite. The folder and the tree are static because
    // GoogleTest builds a new fixture object for each test, and the archives have to outlive those
    // objects.
    static void SetUpTestSuite()
    {
        s_tmp = new vrtest::TempDir;
        s_tree = sampleTree();
        writeTree(s_tmp->file(QStringLiteral("src")), s_tree);
    }
    static void TearDownTestSuite()
    {
        delete s_tmp;
        s_tmp = nullptr;
    }
    void SetUp() override
    {
        archive = s_tmp->file(QString::fromLatin1(GetParam().name) + QStringLiteral(".lzh"));
        // The first test of a case creates the archive and the later ones find it on disk. The
        // tests therefore work in any order and also when one is run alone.
        if (!QFile::exists(archive)) {
            // The options land between "a" and "q1": "z0" gives the command "jlha az0q1". It runs
            // inside src, so that the members get names relative to it.
            const ToolRun made = shellIn(s_tmp->file(QStringLiteral("src")),
                QStringLiteral("jlha a%1q1 '%2' %3")
                    .arg(QString::fromLatin1(GetParam().options), archive, kMembers.join(QLatin1Char(' '))));
            ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
        }
    }

    static vrtest::TempDir *s_tmp;
    static Tree s_tree;
    QString archive;
};

vrtest::TempDir *LzhFromLha::s_tmp = nullptr;
Tree LzhFromLha::s_tree;

} // namespace

TEST_P(LzhFromLha, ListsWhatLhasaShows)
{
    ALLzhArchive lzh(archive.toUtf8().constData());
    ALEntryList list;
    const int n = lzh.ReadDirectory(list);
    const auto expected = lhasaListing(archive);
    // This has to be fatal: the loop below reads expected[i] for each row the engine listed and
    // would run past the end if lhasa showed fewer.
    ASSERT_EQ(n, static_cast<int>(expected.size())) << lzh.m_status.GetStatusDetail();
    const auto got = rows(list);
    bool sawCompressed = false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].size, expected[i].size) << expected[i].name;
        EXPECT_EQ(got[i].compressedSize, expected[i].packed) << expected[i].name;
        // Folder entries ("-lhd-") have no data, so their CRC is left out of the comparison.
        if (expected[i].method != "-lhd-") {
            EXPECT_EQ(got[i].crc, expected[i].crc) << expected[i].name;
        }
        // 0x4000 marks a folder and 0x8 a file; no further bit may be set.
        EXPECT_EQ(got[i].attributes, expected[i].method == "-lhd-" ? 0x4000u : 0x8u) << expected[i].name;
        // The listing takes no time from the header.
        EXPECT_FALSE(got[i].time.Valid());
        sawCompressed |= expected[i].method == "-lh5-";
    }
    // Compression must really have happened in the cases without "z" and must not appear in the
    // others. For "1" the find gives npos and an "-lh5-" member is required; for "z1" one would be
    // a failure.
    EXPECT_EQ(sawCompressed, std::string(GetParam().options).find('z') == std::string::npos);
}

TEST_P(LzhFromLha, ExtractsWhatLhasaExtracts)
{
    ALLzhArchive lzh(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_GT(lzh.ReadDirectory(list), 0);
    vrtest::TempDir out;
    // The expected result counts files alone. The entry for docs/ is listed but adds nothing to
    // the number that the extraction returns.
    const int files = static_cast<int>(filesOf(s_tree).size());
    EXPECT_EQ(extractInto(lzh, list, out.file(QStringLiteral("engine"))), files)
        << lzh.m_status.GetStatusDetail();
    QDir().mkpath(out.file(QStringLiteral("peer")));
    const ToolRun peer = shellIn(
        out.path(), QStringLiteral("lhasa 'xfw=%1' '%2'").arg(out.file(QStringLiteral("peer")), archive));
    ASSERT_EQ(peer.code, 0) << peer.err.toStdString();
    // Two comparisons are made: the first shows that the engine agrees with lhasa, the second that
    // the result equals the source tree, which a mistake shared by both programs would not pass.
    EXPECT_EQ(readTree(out.file(QStringLiteral("engine"))), readTree(out.file(QStringLiteral("peer"))));
    EXPECT_EQ(readTree(out.file(QStringLiteral("engine"))), filesOf(s_tree));
}

TEST_P(LzhFromLha, ExtractsAMemberInAFolderByItsName)
{
    ALLzhArchive lzh(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_GT(lzh.ReadDirectory(list), 0);
    vrtest::TempDir out;
    // The member is asked for by its full path with forward slashes. Its parent folders have to be
    // made on the way, although they were not asked for.
    EXPECT_EQ(extractInto(lzh, list, out.path(), { "docs/deeper/random.bin" }), 1);
    EXPECT_EQ(readTree(out.path()),
        (Tree { { QStringLiteral("docs/deeper/random.bin"),
            s_tree.at(QStringLiteral("docs/deeper/random.bin")) } }));
}

// The digit is the header level that jlha writes, and "z" turns compression off. The six cases run
// with each of the three tests above.
INSTANTIATE_TEST_SUITE_P(JLha, LzhFromLha,
    ::testing::Values(LhaCase { "Level0", "0" }, LhaCase { "Level1", "1" }, LhaCase { "Level2", "2" },
        LhaCase { "Level0Stored", "z0" }, LhaCase { "Level1Stored", "z1" }, LhaCase { "Level2Stored", "z2" }),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// A level-0 header and its data, written byte by byte.
QByteArray level0(const QByteArray &name, const QByteArray &data, const char *method = "-lh0-", int crc = -1,
    qint64 original = -1, int level = 0)
{
    // Layout by offset: 0 header size, 1 checksum, 2 method, 7 packed size, 11 original size, 15
    // time, 19 attribute, 20 level, 21 name length, 22 name, then the CRC. claimsMore() and
    // badSum() patch bytes at these offsets, so a change here must be carried over to them.
    QByteArray h;
    h.append('\0').append('\0').append(method, 5);
    ziptest::add32(h, static_cast<pf::u32>(data.size()));
    // A negative original stands for "same as the data", which is right for stored members.
    // Compressed ones have to state their size.
    ziptest::add32(h, static_cast<pf::u32>(original < 0 ? data.size() : original));
    ziptest::add32(h, 0x5A8B6C00);
    h.append('\x20').append(static_cast<char>(level)).append(static_cast<char>(name.size())).append(name);
    // A crc of -1 asks for the true CRC of the data. A value from 0 upwards is written as given,
    // which is how a test plants a wrong one.
    const unsigned short c = crc >= 0
        ? static_cast<unsigned short>(crc)
        : ALLzhArchive::crc16(0, reinterpret_cast<const unsigned char *>(data.constData()),
            static_cast<std::size_t>(data.size()));
    ziptest::add16(h, c);
    // The size byte leaves out itself and the checksum. For "a.txt" the header is 29 bytes long
    // and h[0] is 27. One byte has to hold the value, so a name can have at most 233 characters.
    h[0] = static_cast<char>(h.size() - 2);
    unsigned sum = 0;
    // The sum starts after the first two bytes and must come last, since it covers the name, the
    // sizes and the CRC. The cast keeps bytes above 127 from being added as negative numbers where
    // char is signed.
    for (qsizetype i = 2; i < h.size(); ++i)
        sum += static_cast<unsigned char>(h[i]);
    h[1] = static_cast<char>(sum & 0xFF);
    return h + data;
}

// Gives the first entry with this name, or null when there is none. Callers use the result
// directly, so they have to ask for a name that was listed.
ALEntry *entryNamed(ALEntryList &list, const std::string &name)
{
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        if (name == e->m_storage->m_name.GetSafeName())
            return e;
    return nullptr;
}

} // namespace

TEST(LzhArchive, DosSeparatorsListAndExtractAsFolders)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("dos.lzh"));
    // The single zero byte after the last member stands where the next header size would be and
    // ends the archive.
    vrtest::writeFileBytes(path, level0("docs\\a.txt", "inside\n") + QByteArray(1, '\0'));
    ALLzhArchive lzh(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(lzh.ReadDirectory(list), 1);
    EXPECT_EQ(names(list), (std::vector<std::string> { "docs/a.txt" }));
    EXPECT_EQ(extractInto(lzh, list, tmp.file(QStringLiteral("out"))), 1);
    EXPECT_EQ(
        readTree(tmp.file(QStringLiteral("out"))), (Tree { { QStringLiteral("docs/a.txt"), "inside\n" } }));
}

TEST(LzhArchive, UnknownMethodLeavesTheTargetAlone)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("lh1.lzh"));
    vrtest::writeFileBytes(
        path, level0("old.txt", "packed bytes", "-lh1-") + level0("b.txt", "stored\n") + QByteArray(1, '\0'));
    const QString out = tmp.file(QStringLiteral("out"));
    // The file exists before the extraction, so that a reader which opened or truncated the target
    // before looking at the method would be noticed.
    vrtest::writeFileBytes(out + QStringLiteral("/old.txt"), "keep me\n");
    ALLzhArchive lzh(path.toUtf8().constData());
    AnswerMonitor monitor;
    ALEntryList list(&monitor);
    ASSERT_EQ(lzh.ReadDirectory(list), 2);
    // One member that cannot be unpacked makes the whole result negative, yet b.txt after it is
    // still written.
    EXPECT_EQ(extractInto(lzh, list, out), -1998);
    // No question about overwriting was asked: the method is refused before the existing file
    // comes into play.
    EXPECT_TRUE(monitor.asked.empty());
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/old.txt")), "keep me\n");
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/b.txt")), "stored\n");
    EXPECT_EQ(entryNamed(list, "old.txt")->m_storage->m_status, -1998);
}

TEST(LzhArchive, CrcMismatchIsAnEntryErrorAndOnlyRealExtractionsCount)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("crc.lzh"));
    vrtest::writeFileBytes(path,
        level0("bad.txt", "changed data\n", "-lh0-", 0x1234) + level0("good.txt", "fine\n")
            + QByteArray(1, '\0'));
    ALLzhArchive lzh(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(lzh.ReadDirectory(list), 2);
    // The listing shows the CRC from the header as it stands; that it is wrong comes out when the
    // data are read.
    EXPECT_EQ(rows(list)[0].crc, 0x1234u);
    EXPECT_EQ(extractInto(lzh, list, tmp.file(QStringLiteral("out"))), -1984);
    ALStorage &bad = *entryNamed(list, "bad.txt")->m_storage;
    EXPECT_EQ(bad.m_status, -1984);
    EXPECT_STREQ(bad.m_status.GetStatusDetail(), "CRC error in file:bad.txt.");
    EXPECT_EQ(entryNamed(list, "good.txt")->m_storage->m_status, 0);

    // Without the damaged member the count is what was written.
    ALLzhArchive again(path.toUtf8().constData());
    ALEntryList fresh;
    ASSERT_EQ(again.ReadDirectory(fresh), 2);
    // A requested name that is not in the archive is neither an error nor part of the count.
    EXPECT_EQ(extractInto(again, fresh, tmp.file(QStringLiteral("out2")), { "good.txt", "absent.txt" }), 1);
}

TEST(LzhArchive, HostileNamesAreEntryErrors)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("hostile.lzh"));
    vrtest::writeFileBytes(path,
        level0("..\\up.txt", "up\n") + level0("/tmp/velunor-abs.txt", "abs\n")
            + level0("C:\\drive.txt", "c\n") + level0("ok.txt", "ok\n") + QByteArray(1, '\0'));
    ALLzhArchive lzh(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(lzh.ReadDirectory(list), 4);
    EXPECT_EQ(extractInto(lzh, list, tmp.file(QStringLiteral("box/out"))), -1995);
    EXPECT_EQ(readTree(tmp.file(QStringLiteral("box"))), (Tree { { QStringLiteral("out/ok.txt"), "ok\n" } }));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/velunor-abs.txt")));
}

// Damaged bytes and what listing them gives. The status is the entry count when the listing
// succeeds and a negative code otherwise, while listed is the number of entries left in the list
// in both cases.
struct LzhDamage
{
    const char *name;
    QByteArray bytes;
    int listed;
    int status;
};

class LzhDamaged : public ::testing::TestWithParam<LzhDamage>
{
};

TEST_P(LzhDamaged, GivesAStatusAndKeepsWhatWasRead)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("damaged.lzh"));
    vrtest::writeFileBytes(path, GetParam().bytes);
    ALLzhArchive lzh(path.toUtf8().constData());
    ALEntryList list;
    EXPECT_EQ(lzh.ReadDirectory(list), GetParam().status);
    EXPECT_EQ(list.GetEntriesCount(), GetParam().listed);
    if (GetParam().status < 0) {
        EXPECT_EQ(std::string(lzh.m_status.GetStatusDetail()),
            std::string("Error in File ") + path.toStdString() + " : Invalid header!");
    }
    // The listing may have left an error on the archive object; it is cleared so that the
    // extraction starts without it.
    lzh.ClearError();
    extractInto(lzh, list, tmp.file(QStringLiteral("out"))); // must not crash
}

namespace {

QByteArray badSum()
{
    QByteArray second = level0("b.txt", "b\n");
    // Offset 1 is the checksum of the second header. Adding one makes it wrong whatever its value
    // was, even when it wraps from 255 to 0.
    second[1] = static_cast<char>(second[1] + 1);
    return level0("a.txt", "a\n") + second + QByteArray(1, '\0');
}

QByteArray badTables()
{
    // "-lh5-" data whose first block states lengths that do not fill the code space.
    return level0("a.txt", "a\n")
        + level0("t.bin", QByteArray::fromHex("0001ffffffffffffffff"), "-lh5-", 0, 5000)
        + QByteArray(1, '\0');
}

// Ten stored bytes whose header claims 4,000,000,000 of them.
QByteArray claimsMore()
{
    QByteArray m = level0("claims.bin", "0123456789");
    // Offsets 7 and 11 hold the packed and the original size. 4,000,000,000 fits an unsigned
    // 32-bit field but would turn negative in a signed one.
    ziptest::put32(m, 7, 4000000000u);
    ziptest::put32(m, 11, 4000000000u);
    unsigned sum = 0;
    // The checksum is made right again, or the header would be refused for its sum before the
    // sizes mattered. The bound is the end of the header: for the ten letters of "claims.bin" m[0]
    // is 32 and bytes 2 to 33 are added.
    for (qsizetype i = 2; i < static_cast<unsigned char>(m[0]) + 2; ++i)
        sum += static_cast<unsigned char>(m[i]);
    m[1] = static_cast<char>(sum & 0xFF);
    return m;
}

} // namespace

// In EndsInsideAMember the first member takes 31 bytes and the second header 29, so the cut at 200
// leaves 140 of 900 data bytes; the member is listed all the same. BadTables lists without error
// because its damage lies in the compressed data, which the listing does not decode.
INSTANTIATE_TEST_SUITE_P(Cases, LzhDamaged,
    ::testing::Values(LzhDamage { "Empty", QByteArray(1, '\0'), 0, 0 },
        LzhDamage { "HeaderSum", badSum(), 1, -1980 },
        LzhDamage {
            "LevelThree", level0("a.txt", "a\n") + level0("b.txt", "b\n", "-lh0-", -1, -1, 3), 1, -1980 },
        LzhDamage { "EndsInsideAMember",
            (level0("a.txt", "a\n") + level0("b.txt", pseudoRandom(900, 1))).left(200), 2, -1980 },
        LzhDamage { "HalfAHeader", level0("a.txt", "a\n") + QByteArray("\x30\x01-lh5-", 7), 1, -1980 },
        LzhDamage { "BadTables", badTables(), 2, 2 }, LzhDamage { "Noise", pseudoRandom(3000, 9), 0, -1980 },
        LzhDamage { "ClaimsMoreThanItHolds", claimsMore(), 1, -1980 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LzhArchive, ReadsThroughAStorageThatDeliversAFewBytesAtATime)
{
    // With three bytes at a time even the 29-byte header of a.txt takes several reads, so a short
    // read must not be taken for the end of the archive.
    ziptest::TrickleStorage storage(
        level0("a.txt", "a\n") + level0("dir\\b.txt", "bb\n") + QByteArray(1, '\0'), 3);
    ALLzhArchive lzh(storage);
    ALEntryList list;
    ASSERT_EQ(lzh.ReadDirectory(list), 2);
    EXPECT_EQ(names(list), (std::vector<std::string> { "a.txt", "dir/b.txt" }));
}

// A "-lh5-" member whose header claims far more than its data decode to (a
// fuzzer's find: it wrote zeros up to the claimed gigabytes) is that
// member's damage as soon as its data run out, and leaves no file.
TEST(LzhArchive, AMemberThatDecodesPastItsDataIsDamage)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("claims.lzh"));
    QFile::copy(vrtest::dataFile(QStringLiteral("lzh/claims-more-than-it-holds.lzh")), path);
    ALLzhArchive lzh(path.toUtf8().constData());
    ALEntryList list;
    // The listing may end well or with an error after two entries; the test is about the
    // extraction, hence the lower bound and the ClearError that follows.
    ASSERT_GE(lzh.ReadDirectory(list), 2) << lzh.m_status.GetStatusDetail();
    lzh.ClearError();
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_LT(extractInto(lzh, list, out), 0) << lzh.m_status.GetStatusDetail();
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/a.txt")), "hello hello hello\n");
    bool damaged = false;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        damaged = damaged || e->m_storage->m_status.GetStatusCode() == -1984;
    EXPECT_TRUE(damaged) << "the member is its own damage";
    // Nothing near the claimed size was written (the archive is 3 KB).
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        EXPECT_LT(f.size(), 65536) << f.filePath().toStdString();
    }
}

TEST(LzhArchive, TheCrcIsTheBitwiseOneAtEveryLengthAndStart)
{
    // A slow reference that takes one bit at a time, lowest bit first. Starting from 0, the byte 1
    // gives 0xC0C1.
    auto bitwise = [](unsigned short crc, const unsigned char *p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            for (int k = 0; k < 8; ++k)
                crc = static_cast<unsigned short>((crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1);
        }
        return crc;
    };
    const unsigned char check[] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    // 0xBB3D is the published check value of this CRC for the digits 1 to 9. It ties the reference
    // to the standard, not just to the engine's own result.
    EXPECT_EQ(ALLzhArchive::crc16(0, check, sizeof check), 0xBB3D);
    unsigned char data[67];
    // 151 is odd, so the 67 bytes all differ (7, 158, 53 and so on) and a byte taken from the
    // wrong place changes the CRC.
    for (std::size_t i = 0; i < sizeof data; ++i)
        data[i] = static_cast<unsigned char>(i * 151 + 7);
    // Every length, from every start, carried on from a running value.
    for (std::size_t start = 0; start < 9; ++start)
        for (std::size_t n = 0; start + n <= sizeof data; ++n)
            ASSERT_EQ(ALLzhArchive::crc16(0x1234, data + start, n), bitwise(0x1234, data + start, n))
                << start << " " << n;
}
