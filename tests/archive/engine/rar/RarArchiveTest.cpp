// The RAR archive over the unrar interface (served by libarchive), on the
// committed fixtures of tests/data/rar, which make-rar-fixtures.py there
// wrote byte by byte: names, sizes, times, attributes and CRCs as the
// headers hold them, byte-exact extraction, volume sets, and the statuses of
// damaged, enciphered and hostile archives.

#include "tests/archive/engine/ReadOnlyTestSupport.h"

#include "archive/engine/rar/ALRar30Archive.h"
#include "archive/engine/rar/UnrarAdapter.h"

#include <sys/stat.h>
#include <zlib.h>

using namespace rotest;

namespace {

QString fixture(const char *name)
{
    // The fixtures are read in place. Tests that need volumes side by side, or one of them absent,
    // use copyOf() instead.
    return vrtest::dataFile(QStringLiteral("rar/") + QLatin1String(name));
}

// A fixture copied into a folder of its own (sets need their neighbours).
QString copyOf(const vrtest::TempDir &tmp, const char *name)
{
    // The file name is kept, because a volume set finds its next part by name. The path is
    // returned whether or not the copy worked, so a failed copy shows up as a failed listing.
    const QString to = tmp.file(QLatin1String(name));
    QFile::copy(fixture(name), to);
    return to;
}

pf::u32 crcOf(const QByteArray &b)
{
    // A CRC-32 started at 0, the form the listing gives for a member, so both can be compared
    // directly. An empty array gives 0.
    return static_cast<pf::u32>(
        ::crc32(0, reinterpret_cast<const Bytef *>(b.constData()), static_cast<uInt>(b.size())));
}

ALEntry *entryNamed(ALEntryList &list, const std::string &name)
{
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        if (name == e->m_storage->m_name.GetSafeName())
            return e;
    return nullptr;
}

} // namespace

TEST(RarArchive, ListsNamesSizesTimesAndAttributesOfTheHeaders)
{
    ALRar30Archive rar(fixture("plain.rar").toUtf8().constData());
    ALEntryList list;
    // Fatal, because the loop below uses the row number as an index into the two tables of six
    // values.
    ASSERT_EQ(rar.ReadDirectory(list), 6) << rar.m_status.GetStatusDetail();
    const auto r = rows(list);
    const std::vector<std::string> expected { "docs/", "docs/readme.txt", "a.txt", "hidden.txt", "system.bin",
        "empty.txt" };
    EXPECT_EQ(names(list), expected);
    const std::vector<long> sizes { 0, 3000, 10, 10, 2500, 0 };
    // 0x4000 is a folder and 0x8 a file. Three files carry one more bit each: a.txt has 0x1, which
    // is read-only, hidden.txt has 0x4 and system.bin has 0x2.
    const std::vector<unsigned> attributes { 0x4000, 0x8, 0x9, 0xC, 0xA, 0x8 };
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].size, sizes[i]) << r[i].name;
        // The packed size equals the size throughout, since the members of this fixture are stored
        // without compression.
        EXPECT_EQ(r[i].compressedSize, sizes[i]) << r[i].name;
        EXPECT_EQ(r[i].attributes, attributes[i]) << r[i].name;
        // Stored at 10:15:37 (10:15:36 in the MS-DOS form); listed without seconds.
        EXPECT_EQ(timeText(r[i].time), "2024-12-24 10:15:00") << r[i].name;
        EXPECT_FALSE(r[i].encrypted);
    }
    EXPECT_EQ(r[2].crc, crcOf("hello rar\n"));
    EXPECT_STREQ(rar.GetComment(), ""); // the comment is not read
}

TEST(RarArchive, ExtractsEveryMemberByteForByte)
{
    ALRar30Archive rar(fixture("plain.rar").toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 6);
    vrtest::TempDir out;
    // Six entries are listed but five are counted: the folder docs/ does not add to the result.
    EXPECT_EQ(extractInto(rar, list, out.path()), 5) << rar.m_status.GetStatusDetail();
    const Tree files = readTree(out.path());
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files.at(QStringLiteral("a.txt")), "hello rar\n");
    EXPECT_EQ(files.at(QStringLiteral("hidden.txt")), "not shown\n");
    EXPECT_EQ(files.at(QStringLiteral("empty.txt")), QByteArray());
    // The extracted bytes are checked against the size and CRC from the listing, which covers
    // members whose contents are not spelled out here. The folder is skipped because readTree gave
    // files alone.
    for (const Row &row : rows(list)) {
        if (row.name.back() == '/')
            continue;
        const QByteArray bytes = files.at(QString::fromStdString(row.name));
        EXPECT_EQ(bytes.size(), row.size) << row.name;
        EXPECT_EQ(crcOf(bytes), row.crc) << row.name;
    }
    struct stat st
    {
    };
    ASSERT_EQ(::stat(out.file(QStringLiteral("a.txt")).toUtf8().constData(), &st), 0);
    // The mask 0222 covers the write bits of owner, group and others; all three have to be off.
    EXPECT_EQ(st.st_mode & 0222, 0u); // the read-only attribute
}

TEST(RarArchive, AnUnmarkedMemberIsPassedOver)
{
    ALRar30Archive rar(fixture("plain.rar").toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 6);
    vrtest::TempDir out;
    // The names are given in another order than the archive has them, and hidden.txt lies between
    // the two. Its data must be stepped over for system.bin to come out.
    EXPECT_EQ(extractInto(rar, list, out.path(), { "system.bin", "a.txt" }), 2);
    EXPECT_EQ(readTree(out.path()).size(), 2u);
}

TEST(RarArchive, ExistingFilesFollowTheMonitor)
{
    ALRar30Archive rar(fixture("plain.rar").toUtf8().constData());
    ALMonitor never;
    // In this mode the file that already exists is kept without a question.
    never.m_overwriteMode = 1;
    ALEntryList list(&never);
    ASSERT_EQ(rar.ReadDirectory(list), 6);
    vrtest::TempDir out;
    vrtest::writeFileBytes(out.file(QStringLiteral("hidden.txt")), "mine\n");
    // The kept file is not counted, so of two requested members the result is 1. The TAR reader
    // differs here: its result includes members that were kept.
    EXPECT_EQ(extractInto(rar, list, out.path(), { "hidden.txt", "empty.txt" }), 1);
    EXPECT_EQ(vrtest::fileBytes(out.file(QStringLiteral("hidden.txt"))), "mine\n");
}

TEST(RarArchive, AVolumeSetListsAndExtractsAcrossItsVolumes)
{
    vrtest::TempDir tmp;
    const QString first = copyOf(tmp, "set.part1.rar");
    // Only the first volume is handed to the archive. The second has to lie beside it under its
    // own name to be found.
    copyOf(tmp, "set.part2.rar");
    ALRar30Archive rar(first.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 3) << rar.m_status.GetStatusDetail();
    EXPECT_EQ(names(list), (std::vector<std::string> { "before.txt", "split.txt", "after.txt" }));
    // A member divided between the volumes is one entry, with the size of the whole file and not
    // of the part in the first volume.
    EXPECT_EQ(rows(list)[1].size, 9000);
    EXPECT_EQ(rows(list)[1].compressedSize, 9000);
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractInto(rar, list, out), 3) << rar.m_status.GetStatusDetail();
    // The CRC is that of the joined data, so it fails if a piece is lost or repeated where the
    // volumes meet.
    EXPECT_EQ(crcOf(vrtest::fileBytes(out + QStringLiteral("/split.txt"))), rows(list)[1].crc);
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/after.txt")), "in the second volume\n");
}

TEST(RarArchive, AMissingVolumeIsNamed)
{
    vrtest::TempDir tmp;
    const QString first = copyOf(tmp, "set.part1.rar");
    ALRar30Archive rar(first.toUtf8().constData());
    ALEntryList list;
    // The listing fails even though the first volume is intact. The message gives the bare file
    // name of the volume, without its folder.
    EXPECT_EQ(rar.ReadDirectory(list), -1995);
    EXPECT_STREQ(rar.m_status.GetStatusDetail(), "Missing rar volume \"set.part2.rar\"");
    // The error is cleared so that the second check proves that the extraction reports the missing
    // volume by itself.
    rar.ClearError();
    EXPECT_EQ(extractInto(rar, list, tmp.file(QStringLiteral("out"))), -1995);
    EXPECT_STREQ(rar.m_status.GetStatusDetail(), "Missing rar volume \"set.part2.rar\"");
}

TEST(RarArchive, EncipheredMembersAreListedAndPassedOverWithoutAPassword)
{
    ALRar30Archive rar(fixture("encrypted.rar").toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 2);
    EXPECT_FALSE(rows(list)[0].encrypted);
    EXPECT_TRUE(rows(list)[1].encrypted);
    vrtest::TempDir out;
    // The monitor knows no password: the member is passed over, the others
    // come out.
    EXPECT_EQ(extractInto(rar, list, out.path()), AL_NO_PASSWORD);
    EXPECT_EQ(readTree(out.path()), (Tree { { QStringLiteral("open.txt"), "open\n" } }));
    EXPECT_EQ(entryNamed(list, "secret.txt")->m_storage->m_status, AL_NO_PASSWORD);
    EXPECT_STREQ(entryNamed(list, "secret.txt")->m_storage->m_status.GetStatusDetail(),
        "Decrypt password error or skip file");
}

// A really enciphered member (RAR 3, AES) comes out with the right password
// through 7-Zip; a wrong one leaves no file and says so, and the member
// beside it is extracted all the same.
TEST(RarArchive, EncipheredMembersComeOutWithTheRightPassword)
{
    // Without 7-Zip the test fails and is not skipped, so a machine that lacks the tool cannot
    // pass unnoticed.
    ASSERT_TRUE(unrar::CanDecipher()) << "7-Zip (p7zip-full, tools/setup) deciphers RAR members";
    class Answering : public ALMonitor
    {
    public:
        std::string password;
        int asked = 0;
        // Returning 0 tells the engine that a password was given. The pointer refers to the
        // monitor's own string, so the monitor must live and the string stay unchanged while the
        // engine uses it.
        int GetDecryptPassword(ALStorage *, ALStorage *, int, const char **out) override
        {
            ++asked;
            *out = password.c_str();
            return 0;
        }
    };
    const struct
    {
        const char *password;
        int result;
        Tree files;
        // This table hides the helper rows() inside the test, which is why the entries are reached
        // through entryNamed() here.
        int status;
    } rows[] = {
        { "sesame", 2,
            { { QStringLiteral("open.txt"), "open\n" },
                { QStringLiteral("secret.txt"), "the secret words\n" } },
            0 },
        { "wrong", -1975, { { QStringLiteral("open.txt"), "open\n" } }, -1975 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.password);
        ALRar30Archive rar(fixture("enciphered.rar").toUtf8().constData());
        Answering monitor;
        monitor.password = row.password;
        ALEntryList list(&monitor);
        ASSERT_EQ(rar.ReadDirectory(list), 2);
        EXPECT_NE(entryNamed(list, "secret.txt")->GetEncrypted(), 0);
        vrtest::TempDir out;
        EXPECT_EQ(extractInto(rar, list, out.path()), row.result);
        // One question is asked in both cases: a wrong password is not asked for again.
        EXPECT_EQ(monitor.asked, 1);
        EXPECT_EQ(readTree(out.path()), row.files);
        EXPECT_EQ(entryNamed(list, "secret.txt")->m_storage->m_status, row.status);
    }
}

TEST(RarArchive, HostileNamesAreEntryErrors)
{
    ALRar30Archive rar(fixture("hostile.rar").toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 3);
    vrtest::TempDir tmp;
    // As with the other readers, the destination sits inside box so that a name climbing one level
    // would leave a trace there. Two of the three members are refused and ok.txt still comes out.
    EXPECT_EQ(extractInto(rar, list, tmp.file(QStringLiteral("box/out"))), -1995);
    EXPECT_EQ(readTree(tmp.file(QStringLiteral("box"))), (Tree { { QStringLiteral("out/ok.txt"), "ok\n" } }));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/velunor-rar-abs.txt")));
}

TEST(RarArchive, ADataCrcMismatchEndsTheExtraction)
{
    ALRar30Archive rar(fixture("bad-crc.rar").toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(rar.ReadDirectory(list), 2);
    vrtest::TempDir out;
    // Unlike in the LZH reader, where the message names the member, the error is on the archive
    // and its text gives the archive's path.
    EXPECT_EQ(extractInto(rar, list, out.path()), -1984);
    EXPECT_EQ(std::string(rar.m_status.GetStatusDetail()),
        "CRC error in file:" + fixture("bad-crc.rar").toStdString() + ".");
}

// A damaged fixture and three expectations: what stays listed, how the listing fails and what a
// later extraction of those entries returns.
struct RarDamage
{
    const char *file;
    int listed;
    int status;
    const char *text; // %1: the archive's path
    int extracted; // what extracting the listed entries gives
};

class RarDamaged : public ::testing::TestWithParam<RarDamage>
{
};

TEST_P(RarDamaged, EndsTheListingWithAnError)
{
    const QString path = fixture(GetParam().file);
    ALRar30Archive rar(path.toUtf8().constData());
    ALEntryList list;
    EXPECT_EQ(rar.ReadDirectory(list), GetParam().status);
    EXPECT_EQ(list.GetEntriesCount(), GetParam().listed);
    EXPECT_EQ(std::string(rar.m_status.GetStatusDetail()),
        QString::fromLatin1(GetParam().text).arg(path).toStdString());
    // Cleared so that the extraction's own result is seen. For bad-header.rar it is a count, for
    // truncated.rar the CRC error again.
    rar.ClearError();
    vrtest::TempDir out;
    EXPECT_EQ(extractInto(rar, list, out.path()), GetParam().extracted);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RarDamaged,
    // Extracting what was listed of bad-header.rar never reaches the damage.
    ::testing::Values(RarDamage { "bad-header.rar", 2, -1980, "Error in File %1 : Invalid header!", 1 },
        RarDamage { "truncated.rar", 2, -1984, "CRC error in file:%1.", -1984 }),
    [](const auto &info) {
        // GoogleTest does not accept dots or dashes in a test name, so they are removed:
        // "bad-header.rar" becomes "badheaderrar". The cast is needed because std::isalnum is
        // undefined for negative values.
        std::string n = info.param.file;
        n.erase(std::remove_if(
                    n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
            n.end());
        return n;
    });

TEST(RarArchive, NotARarFileAndNoFileGiveTheirStatuses)
{
    vrtest::TempDir tmp;
    const QString text = tmp.file(QStringLiteral("text.rar"));
    vrtest::writeFileBytes(text, "no archive here\n");
    ALRar30Archive notRar(text.toUtf8().constData());
    ALEntryList list;
    // The same code as for a damaged header, but with another text; the message tells a foreign
    // file from a broken archive. A file that does not exist gives -1995.
    EXPECT_EQ(notRar.ReadDirectory(list), -1980);
    EXPECT_EQ(std::string(notRar.m_status.GetStatusDetail()), "Invalid Archive file: " + text.toStdString());
    ALRar30Archive missing(tmp.file(QStringLiteral("absent.rar")).toUtf8().constData());
    EXPECT_EQ(missing.ReadDirectory(list), -1995);
}
