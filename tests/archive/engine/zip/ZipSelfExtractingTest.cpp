// Self-extracting programs and spanned copies of ZIP archives, checked with
// the outside tools: the program is the stub that libVrArchive.so carries at
// its end, followed by an archive whose offsets count from the file's start.

#include "tests/support/GTestQt.h"

#include "archive/engine/ALArchive.h"
#include "tests/archive/engine/zip/ZipArchiveSupport.h"

using namespace ziptest;

namespace {

// Comes to 11700 bytes (39 a line, 300 times) that repeat, so deflate shrinks them to very little
// and the noise members decide how large an archive gets.
const QByteArray kText = QByteArray("Self-extracting text, line after line.\n").repeated(300);

// Steps a linear congruential generator and keeps bits 23 to 30 of its state for each byte. The
// same seed gives the same bytes on each run, and deflate gains next to nothing on them, so a
// member of 90000 bytes still takes about 90000 in the archive. The volume counts expected further
// down rest on that.
QByteArray noise(int n, pf::u32 seed)
{
    QByteArray b(n, '\0');
    for (char &c : b) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return b;
}

// The folder counts as an item, which is why the jobs on this set are expected to return 5. It
// carries neither data nor a password. With a null password the whole set is plain.
std::vector<Item> someItems(const char *password = nullptr)
{
    return {
        { QStringLiteral("readme.txt"), kText, Method::Deflated, password },
        { QStringLiteral("data/"), {} },
        { QStringLiteral("data/noise.bin"), noise(90000, 3), Method::Deflated, password },
        { QStringLiteral("data/stored.bin"), noise(30000, 9), Method::Stored, password },
        { QStringLiteral("caf\u00e9.txt"), "named in UTF-8\n", Method::Deflated, password },
    };
}

// QByteArray::right() hands back the whole array when it is shorter than asked, so a wrong size is
// not noticed here. The comparison with the separate ZipSelfExtractor file, whose size is
// asserted, covers that.
QByteArray stubOfTheLibrary()
{
    const QByteArray library = vrtest::fileBytes(vrtest::binDir() + QStringLiteral("/libVrArchive.so"));
    return library.right(AL_SELF_EXTRACTING_CODE_SIZE);
}

// Finds the end-of-central-directory record by its signature and reads the 32-bit directory offset
// 16 bytes into it: a record at 1000 is read at 1016. The search runs from the back because the
// record closes the archive and the same four bytes may turn up earlier, in the stub or in member
// data. Without a record the result is 0.
pf::u32 directoryOffset(const QByteArray &zip)
{
    const qsizetype ecd = zip.lastIndexOf(QByteArray::fromHex("504b0506"));
    return ecd < 0 ? 0 : le32(zip, ecd + 16);
}

// Asks unzip for bare names, one to a line. The empty piece after the last newline is dropped, and
// sorting makes the result comparable with namesOf() whatever order the directory has.
QStringList unzipListing(const QString &zip)
{
    QStringList out;
    for (const QByteArray &line :
        run(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }).out.split('\n'))
        if (!line.isEmpty())
            out << QString::fromUtf8(line);
    out.sort();
    return out;
}

QStringList namesOf(const std::vector<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << i.name;
    out.sort();
    return out;
}

// Gives the one password to every member that asks.
class OnePassword : public ALMonitor
{
public:
    // A null password becomes an empty string, since std::string must not be built from a null
    // pointer.
    explicit OnePassword(const char *password)
        : m_password(password ? password : "")
    {
    }
    int GetDecryptPassword(ALStorage *, ALStorage *, int firstAsk, const char **password) override
    {
        // A repeated question means the password did not fit. Giving the same answer again could
        // go on without end, so the second one is refused.
        if (!firstAsk)
            return AL_NO_PASSWORD;
        *password = m_password.c_str();
        return 0;
    }
    // The engine is handed a pointer into this string, so the monitor has to outlive the reading
    // and extracting that use it.
    std::string m_password;
};

// The engine reads the program back and extracts it byte for byte.
void expectEngineExtracts(const QString &file, const std::vector<Item> &items, const QString &dest,
    const char *password = nullptr, bool ignoreExtension = false)
{
    ALPkArchive archive(file.toStdString().c_str());
    if (ignoreExtension)
        archive.GetStorageObject()->IgnoreExtInVolumeName(1);
    // Declared before the list that points to it, so it is destroyed after the list.
    OnePassword monitor(password);
    ALEntryList list(password ? &monitor : nullptr);
    // A failed ASSERT leaves just this helper, not the test that called it; the caller's later
    // checks still run.
    ASSERT_EQ(archive.ReadDirectory(list), static_cast<int>(items.size()))
        << archive.m_status.GetStatusDetail();
    // A spanned set that ends in a program: data going on into the program
    // continue after its stub (as the self-extractor reads them).
    if (ignoreExtension && archive.GetStorageObject()->IsSpanMode() && file.endsWith(QStringLiteral(".exe")))
        archive.GetStorageObject()->SetSelfextractingCodeSize(AL_SELF_EXTRACTING_CODE_SIZE);
    extractTo(archive, list, dest);
    EXPECT_EQ(archive.m_status.GetStatusCode(), 0) << archive.m_status.GetStatusDetail();
    // Folder names end in a slash and have no bytes to compare.
    for (const Item &i : items)
        if (!i.name.endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(vrtest::fileBytes(dest + QLatin1Char('/') + i.name), i.data) << i.name.toStdString();
        }
}

} // namespace

TEST(SelfExtractingZip, TheLibraryCarriesTheStubOfItsExactSize)
{
    const QByteArray program = vrtest::fileBytes(vrtest::binDir() + QStringLiteral("/ZipSelfExtractor"));
    // Fatal, because the constant is what the other tests cut programs with; were it off, their
    // slices would mean nothing.
    ASSERT_EQ(program.size(), AL_SELF_EXTRACTING_CODE_SIZE);
    // The literal is split after \x7f because E is a hex digit and would otherwise be taken into
    // the escape.
    EXPECT_EQ(program.left(4),
        QByteArray("\x7f"
                   "ELF",
            4));
    EXPECT_EQ(stubOfTheLibrary(), program);
}

namespace {

// The program starts (it is executable) and, with no display, says why it
// cannot go on.
void expectRunsAndWantsADisplay(const QString &program)
{
    // env -u takes the variables away from the child alone, so the test's own environment stays as
    // it is.
    const ToolRun r = run(QStringLiteral("/usr/bin/env"),
        { QStringLiteral("-u"), QStringLiteral("DISPLAY"), QStringLiteral("-u"),
            QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("-u"), QStringLiteral("QT_QPA_PLATFORM"),
            program });
    // A program that could not be started would also end with a nonzero code, so the message
    // checked next is what proves that it ran.
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("no display")) << program.toStdString() << ": " << r.err.toStdString();
}

} // namespace

TEST(SelfExtractingZip, CreateExe_IsListedAndTestedByTheTools)
{
    vrtest::TempDir tmp;
    const auto items = someItems();
    const QString src = makeTree(tmp.path(), items);
    ALEntryList list;
    addItems(list, src, items);
    ALPkArchive archive(tmp.file(QStringLiteral("setup.zip")).toStdString().c_str());
    archive.SetComment("comment of the program");
    ASSERT_EQ(archive.CreateExe(list), 5) << archive.m_status.GetStatusDetail();
    // The archive was named setup.zip; creating the program changes the extension, and the storage
    // object has to report the new name.
    EXPECT_STREQ(archive.GetStorageObject()->m_name.GetSafeName(),
        tmp.file(QStringLiteral("setup.exe")).toStdString().c_str());

    const QString exe = tmp.file(QStringLiteral("setup.exe"));
    const QByteArray bytes = vrtest::fileBytes(exe);
    EXPECT_EQ(bytes.left(AL_SELF_EXTRACTING_CODE_SIZE), stubOfTheLibrary());
    EXPECT_GT(directoryOffset(bytes), static_cast<pf::u32>(AL_SELF_EXTRACTING_CODE_SIZE));
    // Read little-endian, this is PK\3\4, the signature of a local file header.
    EXPECT_EQ(le32(bytes, AL_SELF_EXTRACTING_CODE_SIZE), 0x04034B50u) << "the first member follows the stub";
    EXPECT_EQ(unzipListing(exe), namesOf(items));
    expectToolsAccept(exe);
    const ToolRun t = unzipTest(exe);
    // unzip prints this warning when the directory lies further on than its recorded offset says,
    // as it would if offsets were counted from the end of the stub.
    EXPECT_FALSE(t.out.contains("extra bytes"))
        << "offsets count from the start of the file: " << t.out.toStdString();
    expectEngineExtracts(exe, items, tmp.file(QStringLiteral("out")));
    expectRunsAndWantsADisplay(exe);
}

TEST(SelfExtractingZip, CreateExe_KeepsAnExeExtensionWhateverItsCase)
{
    vrtest::TempDir tmp;
    const std::vector<Item> items { { QStringLiteral("a.txt"), "a\n" } };
    const QString src = makeTree(tmp.path(), items);
    ALEntryList list;
    addItems(list, src, items);
    ALPkArchive archive(tmp.file(QStringLiteral("SETUP.EXE")).toStdString().c_str());
    ASSERT_EQ(archive.CreateExe(list), 1) << archive.m_status.GetStatusDetail();
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("SETUP.EXE"))));
    // The name filter ignores case, so a second file such as setup.exe beside SETUP.EXE would be
    // counted too.
    EXPECT_EQ(QDir(tmp.path()).entryList({ QStringLiteral("SETUP*") }, QDir::Files).size(), 1);
}

namespace {

// A null password makes a plain archive and a null comment leaves the comment check out.
struct ConvertRow
{
    const char *name;
    const char *password;
    const char *comment;
};

// GoogleTest finds this by the type of its argument and prints the row's name in place of its raw
// bytes.
void PrintTo(const ConvertRow &row, std::ostream *os)
{
    *os << row.name;
}

class ConvertToExe : public ::testing::TestWithParam<ConvertRow>
{
};

} // namespace

TEST_P(ConvertToExe, NullTarget_WritesTheProgramBesideTheArchive)
{
    const ConvertRow row = GetParam();
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    const auto items = someItems(row.password);
    ASSERT_EQ(createZip(zip, tmp.path(), items, row.comment), 5);
    const QByteArray before = vrtest::fileBytes(zip);

    ALPkArchive archive(zip.toStdString().c_str());
    {
        // The list ends with this block, so the conversion runs when the entries read here are
        // gone.
        ALEntryList read;
        ASSERT_EQ(archive.ReadDirectory(read), 5);
    }
    ASSERT_EQ(archive.ConvertToExe(nullptr, nullptr), 5) << archive.m_status.GetStatusDetail();
    const QString exe = tmp.file(QStringLiteral("a.exe"));
    EXPECT_STREQ(archive.GetStorageObject()->m_name.GetSafeName(), exe.toStdString().c_str());
    EXPECT_EQ(vrtest::fileBytes(zip), before) << "the source stays as it was";

    const QByteArray bytes = vrtest::fileBytes(exe);
    EXPECT_EQ(bytes.left(AL_SELF_EXTRACTING_CODE_SIZE), stubOfTheLibrary());
    // Putting the stub in front moves the directory by at least its size: an offset of 120000
    // becomes 120000 plus the stub or more.
    EXPECT_GE(directoryOffset(bytes), directoryOffset(before) + AL_SELF_EXTRACTING_CODE_SIZE);
    EXPECT_EQ(unzipListing(exe), namesOf(items));
    expectToolsAccept(exe, row.password);
    const QJsonObject read = pythonRead(exe, row.password);
    EXPECT_FALSE(read.contains(QStringLiteral("error")))
        << read.value(QStringLiteral("error")).toString().toStdString();
    if (row.comment) {
        // The script hands the comment over as hex digits, so it is compared byte for byte without
        // a text decoding between.
        EXPECT_EQ(
            QByteArray::fromHex(read.value(QStringLiteral("comment")).toString().toLatin1()), row.comment);
    }
    expectEngineExtracts(exe, items, tmp.file(QStringLiteral("out")), row.password);
    expectRunsAndWantsADisplay(exe);
}

// The lambda's result becomes part of the test name, where GoogleTest takes only letters, digits
// and underscores, and each name once.
INSTANTIATE_TEST_SUITE_P(Archives, ConvertToExe,
    ::testing::Values(ConvertRow { "plain", nullptr, nullptr },
        ConvertRow { "encrypted", "pass word", nullptr },
        ConvertRow { "with_comment", nullptr, "kept comment" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SelfExtractingZip, ConvertToExe_FromAnArchiveWithoutMembers_LeavesNoProgram)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("broken.zip"));
    vrtest::writeFileBytes(zip, "this is no archive");
    ALPkArchive archive(zip.toStdString().c_str());
    // The target has no extension, so a program left behind would be out.exe. No directory is read
    // beforehand; the conversion itself has to find that there are no members.
    EXPECT_EQ(archive.ConvertToExe(tmp.file(QStringLiteral("out")).toStdString().c_str(), nullptr), 0);
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("out.exe"))));
    EXPECT_EQ(vrtest::fileBytes(zip), "this is no archive");
}

namespace {

struct SpanConvertRow
{
    const char *name;
    int volumeSize;
    int selfExtracting;
    const char *password;
    int extra; // bytes of one more incompressible member
    // Must stand in the order QDir::Name sorts them, set.exe before set.z01, because the lists are
    // compared element by element.
    QStringList files; // what the folder holds afterwards besides a.zip
};

void PrintTo(const SpanConvertRow &row, std::ostream *os)
{
    *os << row.name;
}

constexpr int kStub = AL_SELF_EXTRACTING_CODE_SIZE;

class ConvertToMultivolume : public ::testing::TestWithParam<SpanConvertRow>
{
};

} // namespace

TEST_P(ConvertToMultivolume, WritesVolumesTheToolsJoinAndTheEngineReads)
{
    const SpanConvertRow row = GetParam();
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("a.zip"));
    auto items = someItems(row.password);
    if (row.extra)
        items.push_back({ QStringLiteral("big.bin"), noise(row.extra, 17), Method::Stored, row.password });
    const int count = static_cast<int>(items.size());
    ASSERT_EQ(createZip(zip, tmp.path(), items), count);
    // With the sources gone, whatever is extracted later can have come from the archive alone.
    QDir(tmp.path() + QStringLiteral("/src")).removeRecursively();

    ALPkArchive archive(zip.toStdString().c_str());
    const QString target = tmp.file(QStringLiteral("set"));
    ASSERT_EQ(archive.ConvertToMultivolume(
                  target.toStdString().c_str(), row.volumeSize, row.selfExtracting, nullptr),
        count)
        << archive.m_status.GetStatusDetail();
    QStringList files = QDir(tmp.path()).entryList(QDir::Files, QDir::Name);
    files.removeAll(QStringLiteral("a.zip"));
    EXPECT_EQ(files, row.files);
    for (const QString &f : files) {
        if (!f.endsWith(QStringLiteral(".exe"))) {
            // The limit is checked for plain volumes; the program, which carries the stub as well,
            // is left out.
            EXPECT_LE(QFileInfo(tmp.file(f)).size(), row.volumeSize) << f.toStdString();
        }
    }

    // The volume that ends the set keeps the plain extension, and it is the one the readers are
    // pointed at.
    const QString last = tmp.file(row.selfExtracting ? QStringLiteral("set.exe") : QStringLiteral("set.zip"));
    EXPECT_TRUE(QFileInfo::exists(last));
    if (row.selfExtracting) {
        EXPECT_EQ(vrtest::fileBytes(last).left(AL_SELF_EXTRACTING_CODE_SIZE), stubOfTheLibrary());
    }
    if (files.size() == 1) {
        // One file: a plain archive (or program) whose headers agree.
        const QByteArray bytes = vrtest::fileBytes(last);
        // PK\7\8 at the start marks a split archive, which a set that came down to one file must
        // not claim to be.
        EXPECT_NE(bytes.left(4), QByteArray("PK\x07\x08", 4));
        expectFlagsAgree(bytes);
        expectToolsAccept(last, row.password);
    } else if (!row.selfExtracting) {
        // zip -s 0 joins the volumes into one archive for the tools, while 7z is given the split
        // set itself. A program that ends a set of several volumes goes through neither branch:
        // its stub and the engine's extraction below are what is checked.
        const QString joined = tmp.file(QStringLiteral("joined.zip"));
        const ToolRun join = run(QStringLiteral("zip"),
            { QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("0"), last, QStringLiteral("--out"),
                joined });
        EXPECT_EQ(join.code, 0) << join.out.toStdString() << join.err.toStdString();
        expectToolsAccept(joined, row.password);
        QFile::remove(joined);
        const ToolRun z = sevenZipTest(last, row.password);
        EXPECT_EQ(z.code, 0) << z.out.toStdString() << z.err.toStdString();
    }
    expectEngineExtracts(last, items, tmp.file(QStringLiteral("out")), row.password, true);
}

// The common items pack to a little over 120000 bytes, so volumes of 60000 need a third. In the
// last row the extra member brings the total to about the stub plus 512000. The first volume takes
// the stub's size plus 411584 of that, and the remaining 100000 or so fit into the program beside
// the stub. Changing the sizes of the noise members shifts these counts.
INSTANTIATE_TEST_SUITE_P(Sets, ConvertToMultivolume,
    ::testing::Values(
        SpanConvertRow { "three_volumes", 60000, 0, nullptr, 0,
            { QStringLiteral("set.z01"), QStringLiteral("set.z02"), QStringLiteral("set.zip") } },
        SpanConvertRow { "fits_one_volume", 1000000, 0, nullptr, 0, { QStringLiteral("set.zip") } },
        SpanConvertRow { "fits_one_volume_encrypted", 1000000, 0, "pw", 0, { QStringLiteral("set.zip") } },
        // Sizes that hold the stub count from its end (a sanitized build's stub is larger).
        SpanConvertRow { "self_extracting_fits_one_program", kStub + 811584, 1, nullptr, 0,
            { QStringLiteral("set.exe") } },
        SpanConvertRow { "self_extracting_encrypted_fits_one_program", kStub + 811584, 1, "pw", 0,
            { QStringLiteral("set.exe") } },
        // The last volume has no room for the stub: the program is one more.
        SpanConvertRow { "self_extracting_program_as_last_volume", 60000, 1, nullptr, 0,
            { QStringLiteral("set.exe"), QStringLiteral("set.z01"), QStringLiteral("set.z02"),
                QStringLiteral("set.z03") } },
        // It has: the last volume moves into the program.
        SpanConvertRow { "self_extracting_last_volume_in_program", kStub + 411584, 1, nullptr, kStub + 391584,
            { QStringLiteral("set.exe"), QStringLiteral("set.z01") } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SelfExtractingZip, TheProgramWithoutADisplay_SaysWhyAndFails)
{
    // The bare stub has no archive behind it, yet the missing display is what it has to report.
    expectRunsAndWantsADisplay(vrtest::binDir() + QStringLiteral("/ZipSelfExtractor"));
}
