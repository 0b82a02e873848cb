// The ZIP format against the real tools: what the engine writes, Info-ZIP
// unzip and python3 zipfile read; what Info-ZIP zip writes, the engine reads.

#include "tests/support/GTestQt.h"

#include "archive/engine/ALStrings.h"
#include "platform/core/CodePage.h"

#include "tests/archive/engine/zip/ZipArchiveSupport.h"
#include <QRegularExpression>

using namespace ziptest;

namespace {

const QByteArray kText = QByteArray("The quick brown fox jumps over the lazy dog.\n").repeated(200);

QByteArray binary(int n, pf::u32 seed)
{
    QByteArray b(n, '\0');
    for (char &c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return b;
}

std::vector<Item> mixedItems(const char *password = nullptr)
{
    return {
        { QStringLiteral("stored.txt"), kText, Method::Stored, password },
        { QStringLiteral("deflated.txt"), kText, Method::Deflated, password },
        { QStringLiteral("random.bin"), binary(70000, 7), Method::Deflated, password },
        { QStringLiteral("empty.txt"), {}, Method::Deflated, password },
        { QStringLiteral("docs/"), {} },
        { QStringLiteral("docs/readme.txt"), "inside a folder\n", Method::Deflated, password },
        { QStringLiteral("caf\u00e9.txt"), "CP437 holds this name\n", Method::Deflated, password },
        { QStringLiteral("\u65e5\u672c.txt"), "UTF-8 with bit 11\n", Method::Stored, password },
    };
}

QJsonObject memberNamed(const QJsonObject &read, const QString &name)
{
    for (const auto v : read.value(QStringLiteral("members")).toArray())
        if (v.toObject().value(QStringLiteral("name")).toString() == name)
            return v.toObject();
    return {};
}

} // namespace

TEST(ZipWithTools, EngineArchive_PassesUnzipAndPython)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("engine.zip"));
    const auto items = mixedItems();
    ASSERT_EQ(createZip(zip, tmp.path(), items, "An archive comment"), 8);

    const ToolRun t = unzipTest(zip);
    EXPECT_EQ(t.code, 0) << t.out.toStdString() << t.err.toStdString();
    EXPECT_TRUE(t.out.contains("No errors detected")) << t.out.toStdString();
    expectToolsAccept(zip);

    const QJsonObject read = pythonRead(zip);
    ASSERT_FALSE(read.contains(QStringLiteral("error")))
        << read.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(QByteArray::fromHex(read.value(QStringLiteral("comment")).toString().toLatin1()),
        "An archive comment");
    EXPECT_EQ(read.value(QStringLiteral("members")).toArray().size(), 8);
    for (const Item &i : items) {
        const QJsonObject m = memberNamed(read, i.name);
        ASSERT_FALSE(m.isEmpty()) << i.name.toStdString();
        if (i.name.endsWith(QLatin1Char('/'))) {
            EXPECT_TRUE(m.value(QStringLiteral("is_dir")).toBool());
            continue;
        }
        EXPECT_EQ(hexData(m), i.data) << i.name.toStdString();
        EXPECT_EQ(m.value(QStringLiteral("method")).toInt(), i.method == Method::Stored ? 0 : 8);
    }
    EXPECT_EQ(
        memberNamed(read, QStringLiteral("\u65e5\u672c.txt")).value(QStringLiteral("flags")).toInt() & 0x800,
        0x800);
    EXPECT_EQ(
        memberNamed(read, QStringLiteral("caf\u00e9.txt")).value(QStringLiteral("flags")).toInt() & 0x800,
        0x800);
    EXPECT_EQ(
        memberNamed(read, QStringLiteral("stored.txt")).value(QStringLiteral("flags")).toInt() & 0x800, 0);
}

TEST(ZipWithTools, EngineArchive_NamesAndModesSurviveTheLinuxExtractors)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("names.zip"));
    const std::vector<Item> items {
        { QStringLiteral("caf\u00e9.txt"), "accent\n" },
        { QStringLiteral("\u65e5\u672c.txt"), "CJK\n", Method::Stored },
        { QStringLiteral("plain.txt"), "ascii\n" },
        { QStringLiteral("dir/"), {} },
    };
    ASSERT_EQ(createZip(zip, tmp.path(), items), 4);

    // Every central header: made on Unix, a Unix type and mode in the high
    // half of the external attributes, the DOS attributes in the low byte.
    const QByteArray bytes = vrtest::fileBytes(zip);
    for (qsizetype at : centralHeaders(bytes)) {
        const QByteArray name = bytes.mid(at + 46, le16(bytes, at + 28));
        const pf::u32 external = le32(bytes, at + 38);
        EXPECT_EQ(le16(bytes, at + 4) >> 8, 3u) << name.toStdString();
        if (name.endsWith('/')) {
            EXPECT_EQ(external >> 16, 040755u) << name.toStdString();
            EXPECT_EQ(external & 0xFF, 0x10u);
        } else {
            EXPECT_EQ(external >> 16, 0100644u) << name.toStdString();
        }
    }

    for (const QString &tool : { QStringLiteral("unzip"), QStringLiteral("7z") }) {
        const QString dest = tmp.file(QStringLiteral("by-") + tool);
        QDir().mkpath(dest);
        const ToolRun r = tool == QStringLiteral("unzip")
            ? run(tool, { QStringLiteral("-q"), zip, QStringLiteral("-d"), dest })
            : run(tool, { QStringLiteral("x"), QStringLiteral("-bd"), QStringLiteral("-o") + dest, zip });
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        for (const Item &i : items) {
            const QFileInfo fi(dest + QLatin1Char('/') + i.name);
            EXPECT_TRUE(fi.exists()) << tool.toStdString() << ": " << i.name.toStdString();
            if (!i.name.endsWith(QLatin1Char('/'))) {
                EXPECT_EQ(vrtest::fileBytes(fi.filePath()), i.data) << tool.toStdString();
            }
        }
        EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/plain.txt")).permissions() & QFileDevice::ReadOwner);
    }

    // The engine reads its names back; a CP437 name without bit 11 still
    // reads as CP437.
    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 4);
    EXPECT_THAT(names(list),
        ::testing::UnorderedElementsAre(
            "caf\xc3\xa9.txt", "\xe6\x97\xa5\xe6\x9c\xac.txt", "plain.txt", "dir/"));
}

TEST(ZipWithTools, EncryptedEngineArchive_DecryptsWithThePasswordOnly)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("secret.zip"));
    const auto items = mixedItems("s3cret pw");
    ASSERT_EQ(createZip(zip, tmp.path(), items), 8);

    const ToolRun t = unzipTest(zip, "s3cret pw");
    EXPECT_EQ(t.code, 0) << t.out.toStdString() << t.err.toStdString();
    EXPECT_TRUE(t.out.contains("No errors detected"));
    expectToolsAccept(zip, "s3cret pw");
    EXPECT_NE(unzipTest(zip, "wrong").code, 0);

    const QJsonObject read = pythonRead(zip, "s3cret pw");
    ASSERT_FALSE(read.contains(QStringLiteral("error")))
        << read.value(QStringLiteral("error")).toString().toStdString();
    for (const Item &i : items) {
        if (i.name.endsWith(QLatin1Char('/')))
            continue;
        const QJsonObject m = memberNamed(read, i.name);
        EXPECT_EQ(m.value(QStringLiteral("flags")).toInt() & 1, 1) << i.name.toStdString();
        EXPECT_EQ(hexData(m), i.data) << i.name.toStdString();
    }
    const QJsonObject wrong = pythonRead(zip, "wrong");
    // One wrong password in 256 passes the header's check byte; the data
    // then fails to inflate or its CRC.
    const QString error = wrong.value(QStringLiteral("error")).toString();
    EXPECT_TRUE(error.contains(QStringLiteral("password")) || error.contains(QStringLiteral("CRC"))
        || error.contains(QStringLiteral("Error -3")))
        << error.toStdString();
}

namespace {

struct InfoZipRow
{
    const char *name;
    const char *password;
};

// Rows show by name in test listings, not as raw bytes.
void PrintTo(const InfoZipRow &row, std::ostream *os)
{
    *os << row.name;
}

class InfoZipArchive : public ::testing::TestWithParam<InfoZipRow>
{
};

// Makes an archive of a tree with Info-ZIP zip; the tree's folder.
QString infoZip(
    const vrtest::TempDir &tmp, const QString &zip, const char *password, const QByteArray &comment)
{
    const QString src = tmp.file(QStringLiteral("src"));
    vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), kText);
    vrtest::writeFileBytes(src + QStringLiteral("/empty.txt"), {});
    vrtest::writeFileBytes(src + QStringLiteral("/docs/b.bin"), binary(40000, 3));
    vrtest::writeFileBytes(src + QStringLiteral("/docs/deeper/c.txt"), "deep\n");
    QDir().mkpath(src + QStringLiteral("/void"));
    QString cmd = QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -r -z");
    if (password)
        cmd += QStringLiteral(" -P ") + quoted(QString::fromUtf8(password));
    cmd += QLatin1Char(' ') + quoted(zip) + QStringLiteral(" .");
    const ToolRun r = run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), cmd }, comment);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return src;
}

} // namespace

TEST_P(InfoZipArchive, ListedAndExtracted_WithCrcChecks)
{
    const InfoZipRow row = GetParam();
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("info.zip"));
    const QString src = infoZip(tmp, zip, row.password, "made by Info-ZIP");

    ALPkArchive archive(zip.toStdString().c_str());
    PasswordMonitor monitor;
    monitor.answers = { { 0, row.password ? row.password : "" }, { 0, row.password ? row.password : "" },
        { 0, row.password ? row.password : "" }, { 0, row.password ? row.password : "" } };
    ALEntryList list(&monitor);
    ASSERT_EQ(archive.ReadDirectory(list), 7) << archive.m_status.GetStatusDetail();
    EXPECT_STREQ(archive.GetComment(), "made by Info-ZIP");

    ToolRun listing = run(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip });
    std::vector<std::string> expected;
    for (const QByteArray &line : listing.out.split('\n'))
        if (!line.isEmpty())
            expected.push_back(line.toStdString());
    EXPECT_EQ(names(list), expected);
    auto entries = byName(list);
    EXPECT_TRUE(entries.at("docs/")->m_storage->m_attributes.Directory());
    EXPECT_EQ(entries.at("docs/b.bin")->m_storage->GetSize(), 40000);
    EXPECT_EQ(entries.at("a.txt")->GetEncrypted() != 0, row.password != nullptr);

    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(archive, list, dest), 4) << archive.m_status.GetStatusDetail();
    EXPECT_EQ(archive.m_status.GetStatusCode(), 0) << archive.m_status.GetStatusDetail();
    // Extraction writes files; a folder member alone makes no folder.
    auto want = treeOf(src);
    want.erase(QStringLiteral("void/"));
    EXPECT_EQ(treeOf(dest), want);
    if (row.password) {
        // Each enciphered member has an engine of its own, which asks once.
        EXPECT_EQ(monitor.asked, std::vector<int>({ 1, 1, 1, 1 }));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InfoZipArchive,
    ::testing::Values(InfoZipRow { "plain", nullptr }, InfoZipRow { "encrypted", "zip pass" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZipWithTools, InfoZipEncrypted_WrongPassword_GivesTheStatusAndNoFile)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("info.zip"));
    infoZip(tmp, zip, "right one", {});

    struct Row
    {
        const char *what;
        int retryAnswer;
        int result;
        const char *detail;
    };
    const Row rows[] = {
        { "retry canceled", -1100, -1100, ALString(32034) },
        { "retry skipped", AL_NO_PASSWORD, 0, "No errors" },
    };
    for (const Row &r : rows) {
        ALPkArchive archive(zip.toStdString().c_str());
        PasswordMonitor monitor;
        ALEntryList list(&monitor);
        ASSERT_EQ(archive.ReadDirectory(list), 7);
        list.ClearMarks();
        list.SetMarks("a.txt");
        monitor.answers = { { 0, "wrong password" }, { r.retryAnswer, "" } };
        const QString dest = tmp.file(QStringLiteral("out-") + QString::number(r.retryAnswer));
        const int rc = extractTo(archive, list, dest);
        auto *crypto = byName(list).at("a.txt")->m_crypto;
        if (monitor.asked.size() == 1) {
            // "wrong password" passed the one-byte header test by chance: the
            // CRC then rejects it (covered below); nothing more to see here.
            continue;
        }
        EXPECT_EQ(rc, r.result) << r.what;
        EXPECT_EQ(std::string(archive.m_status.GetStatusDetail()), r.detail) << r.what;
        if (r.retryAnswer != AL_NO_PASSWORD) {
            EXPECT_EQ(crypto->m_status.GetStatusCode(), r.retryAnswer) << r.what;
        }
        EXPECT_FALSE(QFile::exists(dest + QStringLiteral("/a.txt"))) << r.what;
    }
}

TEST(ZipWithTools, InfoZipEncrypted_PasswordPassingTheHeaderByChance_IsRejectedByTheCrc)
{
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("info.zip"));
    infoZip(tmp, zip, "right one", {});
    const QByteArray bytes = vrtest::fileBytes(zip);
    const RawMember member = centralMember(bytes, "a.txt");
    ASSERT_EQ(member.flags & 9, 9u) << "Info-ZIP marks enciphered members with bit 3";
    const unsigned char check = static_cast<unsigned char>(le16(bytes, member.localOffset + 10) >> 8);

    // Find a wrong password whose header test passes (1 in 256).
    class Probe : public ROZurEzaruz
    {
    public:
        using ROZurEzaruz::ROZurEzaruz;
        using ROZurEzaruz::TestKey;
    };
    std::string lucky;
    for (int i = 0; i < 100000 && lucky.empty(); ++i) {
        const std::string p = "guess" + std::to_string(i);
        Probe probe(check, p.c_str());
        if (probe.TestKey(reinterpret_cast<const unsigned char *>(member.data.constData())))
            lucky = p;
    }
    ASSERT_FALSE(lucky.empty());

    ALPkArchive archive(zip.toStdString().c_str());
    PasswordMonitor monitor;
    monitor.answers = { { 0, lucky } };
    ALEntryList list(&monitor);
    ASSERT_EQ(archive.ReadDirectory(list), 7);
    list.ClearMarks();
    list.SetMarks("a.txt");
    const QString dest = tmp.file(QStringLiteral("out"));
    extractTo(archive, list, dest);
    ALEntry *a = byName(list).at("a.txt");
    EXPECT_EQ(a->m_storage->m_status.GetStatusCode(), -1975);
    EXPECT_EQ(std::string(a->m_storage->m_status.GetStatusDetail()), ALString(32022));
    EXPECT_EQ(archive.m_status.GetStatusCode(), -1975);
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral("/a.txt"))) << "no garbage is left behind";
}

namespace {

enum class Source { Engine, InfoZip, InfoZipEncrypted };

struct ChangeRow
{
    const char *name;
    Source source;
};

// Rows show by name in test listings, not as raw bytes.
void PrintTo(const ChangeRow &row, std::ostream *os)
{
    *os << row.name;
}

class ArchiveChanges : public ::testing::TestWithParam<ChangeRow>
{
protected:
    void SetUp() override
    {
        zip = tmp.file(QStringLiteral("a.zip"));
        switch (GetParam().source) {
        case Source::Engine:
            createZip(zip, tmp.path(), mixedItems(), "engine comment");
            break;
        case Source::InfoZip:
            infoZip(tmp, zip, nullptr, "zip comment");
            break;
        case Source::InfoZipEncrypted:
            password = "pw";
            infoZip(tmp, zip, password, "zip comment");
            break;
        }
    }

    void expectUnzipAccepts()
    {
        const ToolRun t = unzipTest(zip, password);
        EXPECT_EQ(t.code, 0) << t.out.toStdString() << t.err.toStdString();
        EXPECT_TRUE(t.out.contains("No errors detected")) << t.out.toStdString();
        expectToolsAccept(zip, password);
    }

    std::vector<std::string> unzipNames()
    {
        std::vector<std::string> out;
        for (const QByteArray &line :
            run(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }).out.split('\n'))
            if (!line.isEmpty())
                out.push_back(line.toStdString());
        return out;
    }

    QByteArray unzipContent(const char *member)
    {
        QStringList args { QStringLiteral("-p") };
        if (password)
            args << QStringLiteral("-P") << QString::fromLatin1(password);
        args << zip << QString::fromUtf8(member);
        return run(QStringLiteral("unzip"), args).out;
    }

    vrtest::TempDir tmp;
    QString zip;
    const char *password = nullptr;
};

} // namespace

TEST_P(ArchiveChanges, AddAndReplace_LeaveAValidArchive)
{
    const QString extra = tmp.file(QStringLiteral("extra"));
    vrtest::writeFileBytes(extra + QStringLiteral("/new.txt"), "a new member\n");
    vrtest::writeFileBytes(extra + QStringLiteral("/empty.txt"), "replaces the empty file\n");
    const std::vector<std::string> before = unzipNames();

    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList added;
    addItems(added, extra, { { QStringLiteral("new.txt"), {} }, { QStringLiteral("empty.txt"), {} } });
    const int rc = archive.Add(added);
    EXPECT_GE(rc, 0) << archive.m_status.GetStatusDetail();
    expectUnzipAccepts();
    const std::vector<std::string> after = unzipNames();
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(unzipContent("new.txt"), "a new member\n");
    EXPECT_EQ(run(QStringLiteral("unzip"), { QStringLiteral("-p"), zip, QStringLiteral("empty.txt") }).out,
        "replaces the empty file\n");
}

TEST_P(ArchiveChanges, Delete_LeavesAValidArchiveWithoutTheMembers)
{
    std::vector<std::string> before = unzipNames();
    ALPkArchive archive(zip.toStdString().c_str());
    PasswordMonitor monitor;
    ALEntryList list(&monitor);
    ASSERT_GT(archive.ReadDirectory(list), 0);
    list.ClearMarks();
    EXPECT_EQ(list.SetMarks("empty.txt"), 1);
    EXPECT_EQ(archive.DeleteItems(list), 1) << archive.m_status.GetStatusDetail();
    expectUnzipAccepts();
    before.erase(std::find(before.begin(), before.end(), "empty.txt"));
    EXPECT_EQ(unzipNames(), before);
    EXPECT_EQ(QByteArray(archive.GetComment()),
        GetParam().source == Source::Engine ? QByteArray("engine comment") : QByteArray("zip comment"));
    EXPECT_EQ(pythonRead(zip, password).value(QStringLiteral("comment")).toString(),
        QString::fromLatin1(QByteArray(archive.GetComment()).toHex()));
}

TEST_P(ArchiveChanges, Rename_LeavesAValidArchiveWithTheNewName)
{
    const bool engine = GetParam().source == Source::Engine;
    const char *oldName = engine ? "deflated.txt" : "a.txt";
    const QByteArray content = unzipContent(oldName);
    ASSERT_FALSE(content.isEmpty());

    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    const int count = archive.ReadDirectory(list);
    ASSERT_GT(count, 0);
    byName(list).at(oldName)->m_storage->m_name = "renamed/moved.txt";
    EXPECT_EQ(archive.RenameItems(list), 0) << archive.m_status.GetStatusDetail();
    expectUnzipAccepts();
    const auto after = unzipNames();
    EXPECT_EQ(static_cast<int>(after.size()), count);
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string("renamed/moved.txt")), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), std::string(oldName)), 0);
    EXPECT_EQ(unzipContent("renamed/moved.txt"), content);
}

TEST_P(ArchiveChanges, Comment_LongerThenShorter_LeavesAValidArchive)
{
    ALPkArchive archive(zip.toStdString().c_str());
    const std::string longer(300, 'L');
    EXPECT_EQ(archive.SaveComment(longer.c_str()), 0) << archive.m_status.GetStatusDetail();
    expectUnzipAccepts();
    EXPECT_EQ(pythonRead(zip, password).value(QStringLiteral("comment")).toString(),
        QString::fromLatin1(QByteArray::fromStdString(longer).toHex()));
    const qint64 longSize = QFileInfo(zip).size();

    ALPkArchive again(zip.toStdString().c_str());
    EXPECT_EQ(again.SaveComment("short"), 0);
    expectUnzipAccepts();
    EXPECT_EQ(QFileInfo(zip).size(), longSize - 295) << "the file ends with the new comment";
    EXPECT_EQ(
        pythonRead(zip, password).value(QStringLiteral("comment")).toString(), QStringLiteral("73686f7274"));
}

INSTANTIATE_TEST_SUITE_P(Sources, ArchiveChanges,
    ::testing::Values(ChangeRow { "engine", Source::Engine }, ChangeRow { "infozip", Source::InfoZip },
        ChangeRow { "infozip_encrypted", Source::InfoZipEncrypted }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZipWithTools, InfoZipSymlinkMember_IsExtractedAsAPlainFile)
{
    vrtest::TempDir tmp;
    const QString src = tmp.file(QStringLiteral("src"));
    vrtest::writeFileBytes(src + QStringLiteral("/target.txt"), "target\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), src + QStringLiteral("/link")));
    const QString zip = tmp.file(QStringLiteral("links.zip"));
    ASSERT_EQ(shell(QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -y ") + quoted(zip)
                  + QStringLiteral(" link target.txt"))
                  .code,
        0);

    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 2);
    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(archive, list, dest), 2) << archive.m_status.GetStatusDetail();
    const QFileInfo link(dest + QStringLiteral("/link"));
    EXPECT_FALSE(link.isSymLink()) << "no symbolic link is made from an archive";
    EXPECT_EQ(vrtest::fileBytes(link.filePath()), "/etc/hostname");
}

namespace {

struct SpanRow
{
    const char *name;
    unsigned long volumeSize;
    int volumes; // files the set ends in
};

// Rows show by name in test listings, not as raw bytes.
void PrintTo(const SpanRow &row, std::ostream *os)
{
    *os << row.name;
}

class SpannedSet : public ::testing::TestWithParam<SpanRow>
{
};

} // namespace

TEST_P(SpannedSet, WrittenByTheEngine_IsReadBackAndJoinedByZip)
{
    const SpanRow row = GetParam();
    vrtest::TempDir tmp;
    const QString zip = tmp.file(QStringLiteral("set.zip"));
    const std::vector<Item> items {
        { QStringLiteral("text.txt"), kText },
        { QStringLiteral("docs/"), {} },
        { QStringLiteral("docs/random.bin"), binary(70000, 11) },
        { QStringLiteral("stored.bin"), binary(30000, 5), Method::Stored },
    };
    const QString src = makeTree(tmp.path(), items);
    {
        ALEntryList list;
        addItems(list, src, items);
        ALPkArchive archive(zip.toStdString().c_str());
        archive.GetStorageObject()->IgnoreExtInVolumeName(1); // set.z01, set.z02, ..., set.zip
        ASSERT_EQ(archive.GetStorageObject()->SetSpanMode(row.volumeSize), 1);
        ASSERT_EQ(archive.Create(list), 4) << archive.m_status.GetStatusDetail();
    }
    QStringList files = QDir(tmp.path()).entryList({ QStringLiteral("set.*") }, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), row.volumes) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString &f : files)
        EXPECT_LE(QFileInfo(tmp.file(f)).size(), static_cast<qint64>(std::max(row.volumeSize, 1024ul)))
            << f.toStdString();
    const QByteArray last = vrtest::fileBytes(zip);
    if (row.volumes == 1) {
        // It fitted: a plain archive, without marker or descriptors.
        EXPECT_EQ(last.left(4), QByteArray("PK\x03\x04", 4));
        expectToolsAccept(zip);
        expectFlagsAgree(last);
    } else {
        EXPECT_EQ(
            vrtest::fileBytes(tmp.file(QStringLiteral("set.z01"))).left(4), QByteArray("PK\x07\x08", 4));
        const ToolRun z = sevenZipTest(zip);
        EXPECT_EQ(z.code, 0) << z.out.toStdString() << z.err.toStdString();
        EXPECT_FALSE(z.out.contains("Headers Error")) << z.out.toStdString();
        expectLocalHeadersOfASet(vrtest::fileBytes(tmp.file(QStringLiteral("set.z01"))));
        QList<QByteArray> volumes;
        for (int v = 1; v < row.volumes; ++v)
            volumes << vrtest::fileBytes(tmp.file(QStringLiteral("set.z%1").arg(v, 2, 10, QLatin1Char('0'))));
        volumes << last;
        expectSpanningRules(volumes);
    }

    // Info-ZIP joins the set into one archive that unzip accepts.
    const QString joined = tmp.file(QStringLiteral("joined.zip"));
    const ToolRun join = run(QStringLiteral("zip"),
        { QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("0"), zip, QStringLiteral("--out"),
            joined });
    EXPECT_EQ(join.code, 0) << join.err.toStdString();
    expectToolsAccept(joined);

    // And the engine reads its own set back, across the volumes.
    ALPkArchive archive(zip.toStdString().c_str());
    archive.GetStorageObject()->IgnoreExtInVolumeName(1);
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 4) << archive.m_status.GetStatusDetail();
    const QString dest = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractTo(archive, list, dest), 3) << archive.m_status.GetStatusDetail();
    for (const Item &i : items) {
        if (!i.name.endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(vrtest::fileBytes(dest + QLatin1Char('/') + i.name), i.data) << i.name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, SpannedSet,
    ::testing::Values(SpanRow { "fits_one_volume", 1000000, 1 }, SpanRow { "three_volumes", 40000, 3 },
        // docs/random.bin runs from the first volume through the second into
        // the third. (Zip 3.0's join damages such a member when the volume
        // size is a multiple of 16 KiB, also in sets zip split itself.)
        SpanRow { "a_member_across_three_volumes", 30000, 4 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZipWithTools, SetWrittenByInfoZipSplit_IsReadAndExtractedByTheEngine)
{
    vrtest::TempDir tmp;
    const QString src = tmp.file(QStringLiteral("src"));
    vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), kText);
    vrtest::writeFileBytes(src + QStringLiteral("/docs/b.bin"), binary(150000, 21));
    vrtest::writeFileBytes(src + QStringLiteral("/docs/c.txt"), "small\n");
    const QString zip = tmp.file(QStringLiteral("split.zip"));
    const ToolRun made = shell(QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -r -s 64k ")
        + quoted(zip) + QStringLiteral(" ."));
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("split.z01"))));

    ALPkArchive archive(zip.toStdString().c_str());
    archive.GetStorageObject()->IgnoreExtInVolumeName(1);
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 4) << archive.m_status.GetStatusDetail();
    EXPECT_NE(archive.IsMultivolumeArchive(), 0);
    const QString dest = tmp.file(QStringLiteral("out"));
    extractTo(archive, list, dest);
    EXPECT_EQ(archive.m_status.GetStatusCode(), 0) << archive.m_status.GetStatusDetail();
    EXPECT_EQ(treeOf(dest), treeOf(src));
}

namespace {

// An Info-ZIP archive of one file, its name's bytes and the maker's system
// byte then put in place of the file's own in both headers.
QByteArray infoZipWithName(const vrtest::TempDir &tmp, const QByteArray &raw, int madeOn)
{
    const QString src = tmp.file(QStringLiteral("named"));
    const QByteArray placeholder(raw.size(), 'n');
    vrtest::writeFileBytes(src + QLatin1Char('/') + QString::fromLatin1(placeholder), "named\n");
    const QString zip = tmp.file(QStringLiteral("named.zip"));
    QFile::remove(zip);
    const ToolRun made = shell(QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -X ")
        + quoted(zip) + QLatin1Char(' ') + QString::fromLatin1(placeholder));
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    QByteArray bytes = vrtest::fileBytes(zip);
    bytes.replace(placeholder, raw);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    EXPECT_GT(central, 0);
    bytes[central + 5] = char(madeOn);
    return bytes;
}

} // namespace

TEST(ZipWithTools, NamesWithoutTheUtf8Flag_AreReadInTheCodePageOfTheirSystem)
{
    struct Row
    {
        const char *what;
        QByteArray raw;
        int madeOn;
        QString name;
    };
    const Row rows[] = {
        // zip on Linux stores the locale's bytes and no flag.
        { "UTF-8 made on Unix", "\xc3\xbcn\xc3\xaf \xc3\xa9.txt", 3,
            QStringLiteral("\u00fcn\u00ef \u00e9.txt") },
        { "UTF-8 made on macOS", "\xc3\xa9t\xc3\xa9.txt", 19, QStringLiteral("\u00e9t\u00e9.txt") },
        { "DOS bytes made on Unix", "caf\x82.txt", 3, QStringLiteral("caf\u00e9.txt") },
        { "DOS bytes made on DOS", "caf\x82.txt", 0, QStringLiteral("caf\u00e9.txt") },
        { "UTF-8-like bytes made on DOS", "\xc3\xbc.txt", 0, QStringLiteral("\u251c\u255d.txt") },
    };
    for (const Row &r : rows) {
        vrtest::TempDir tmp;
        const QString zip = tmp.file(QStringLiteral("names.zip"));
        vrtest::writeFileBytes(zip, infoZipWithName(tmp, r.raw, r.madeOn));
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list;
        ASSERT_EQ(archive.ReadDirectory(list), 1) << r.what << archive.m_status.GetStatusDetail();
        EXPECT_EQ(names(list), std::vector<std::string>({ r.name.toStdString() })) << r.what;
        const QString dest = tmp.file(QStringLiteral("out"));
        EXPECT_EQ(extractTo(archive, list, dest), 1) << r.what << archive.m_status.GetStatusDetail();
        EXPECT_EQ(vrtest::fileBytes(dest + QLatin1Char('/') + r.name), "named\n") << r.what;
        if (r.madeOn == 3 && pf::cp::isValidUtf8(r.raw)) {
            // unzip writes a Unix name's bytes as they stand.
            const QString byUnzip = tmp.file(QStringLiteral("unzipped"));
            const ToolRun u
                = run(QStringLiteral("unzip"), { QStringLiteral("-q"), zip, QStringLiteral("-d"), byUnzip });
            EXPECT_EQ(u.code, 0) << u.err.toStdString();
            EXPECT_EQ(treeOf(dest), treeOf(byUnzip)) << r.what;
        }
    }
}

TEST(ZipWithTools, DamagedMember_ReportsTheSumsUnzipReports)
{
    vrtest::TempDir tmp;
    const QString src = tmp.file(QStringLiteral("src"));
    vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), kText);
    const QString zip = tmp.file(QStringLiteral("crc.zip"));
    const ToolRun made = shell(QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -0 -X ")
        + quoted(zip) + QStringLiteral(" a.txt"));
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    QByteArray bytes = vrtest::fileBytes(zip);
    const qsizetype at = bytes.indexOf("lazy dog");
    ASSERT_GT(at, 0);
    bytes[at] = 'L';
    vrtest::writeFileBytes(zip, bytes);

    // "bad CRC 1234abcd  (should be 5678ef01)"
    const ToolRun t = unzipTest(zip);
    const QRegularExpression sums(QStringLiteral("bad CRC ([0-9a-f]{8}) +\\(should be ([0-9a-f]{8})\\)"));
    const QRegularExpressionMatch m = sums.match(QString::fromLatin1(t.out));
    ASSERT_TRUE(m.hasMatch()) << t.out.toStdString();

    ALPkArchive archive(zip.toStdString().c_str());
    ALEntryList list;
    ASSERT_EQ(archive.ReadDirectory(list), 1);
    EXPECT_EQ(extractTo(archive, list, tmp.file(QStringLiteral("out"))), -1984);
    const QString expected
        = QStringLiteral("CRC32 was supposed to be %1, was %2").arg(m.captured(2), m.captured(1));
    EXPECT_EQ(QString::fromUtf8(archive.m_status.GetStatusDetail()), QStringLiteral("a.txt: ") + expected);
}

TEST(ZipWithTools, InfoZipUtf8Names_SurviveARewrittenDirectoryAndACopy)
{
    vrtest::TempDir tmp;
    const QString src = tmp.file(QStringLiteral("src"));
    const QString name = QStringLiteral("\u00fcn\u00ef \u00e9.txt");
    vrtest::writeFileBytes(src + QLatin1Char('/') + name, "named\n");
    vrtest::writeFileBytes(src + QStringLiteral("/other.txt"), "other\n");
    const QString zip = tmp.file(QStringLiteral("names.zip"));
    const ToolRun made = shell(QStringLiteral("cd ") + quoted(src) + QStringLiteral(" && zip -q -X ")
        + quoted(zip) + QLatin1Char(' ') + quoted(name) + QStringLiteral(" other.txt"));
    ASSERT_EQ(made.code, 0) << made.err.toStdString();

    auto expectSound = [&](const char *after) {
        const ToolRun t = unzipTest(zip);
        EXPECT_EQ(t.code, 0) << after << t.out.toStdString() << t.err.toStdString();
        EXPECT_FALSE(t.out.contains("mismatch")) << after << t.out.toStdString();
        const ToolRun listing = run(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip });
        EXPECT_TRUE(listing.out.split('\n').contains(name.toUtf8())) << after << listing.out.toStdString();
    };
    {
        // The item page's attribute change: the directory alone is written.
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list;
        ASSERT_EQ(archive.ReadDirectory(list), 2);
        byName(list).at(name.toStdString())->m_storage->m_attributes.SetFromWinOSAttributes(0x21);
        EXPECT_EQ(archive.WriteDirectory(list), 0) << archive.m_status.GetStatusDetail();
    }
    expectSound("directory written");
    {
        // A delete copies the other members with new local headers.
        ALPkArchive archive(zip.toStdString().c_str());
        ALEntryList list;
        ASSERT_EQ(archive.ReadDirectory(list), 2);
        list.ClearMarks();
        list.SetMarks("other.txt");
        EXPECT_EQ(archive.DeleteItems(list), 1) << archive.m_status.GetStatusDetail();
    }
    expectSound("member deleted");
}

// More members than the end record's 16-bit count holds: the count goes in
// a ZIP64 end record that Info-ZIP, 7z and python's zipfile read, never
// wrapped.
TEST(ZipWithTools, MoreThan65535Members_AreCountedWholeByEveryReader)
{
    vrtest::TempDir tmp;
    const int count = 70070;
    const QString src = tmp.file(QStringLiteral("src"));
    std::vector<Item> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("d%1/f%2").arg(i / 1000).arg(i);
        if (i % 1000 == 0)
            QDir().mkpath(src + QStringLiteral("/d%1").arg(i / 1000));
        QFile f(src + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        items.push_back({ name, {}, Method::Stored });
    }
    const QString zip = tmp.file(QStringLiteral("many.zip"));
    {
        ALEntryList list;
        addItems(list, src, items);
        ALPkArchive archive(zip.toStdString().c_str());
        ASSERT_EQ(archive.Create(list), count) << archive.m_status.GetStatusDetail();
    }
    const ToolRun py = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1])\n"
                           "print(len(z.infolist()), z.testzip())"),
            zip });
    EXPECT_EQ(py.out.trimmed(), QByteArray::number(count) + " None") << py.err.toStdString();
    const ToolRun u = run(QStringLiteral("unzip"), { QStringLiteral("-l"), zip });
    EXPECT_EQ(u.code, 0) << u.err.toStdString();
    EXPECT_TRUE(u.out.trimmed().endsWith(QByteArray::number(count) + " files"))
        << u.out.right(200).toStdString();
    const ToolRun z = run(QStringLiteral("7z"), { QStringLiteral("l"), QStringLiteral("-bd"), zip });
    EXPECT_EQ(z.code, 0);
    EXPECT_FALSE(z.out.contains("WARNING") || z.out.contains("Warnings")) << z.out.right(400).toStdString();
    EXPECT_TRUE(z.out.contains(QByteArray::number(count) + " files")) << z.out.right(400).toStdString();

    ALPkArchive again(zip.toStdString().c_str());
    ALEntryList list;
    EXPECT_EQ(again.ReadDirectory(list), count) << again.m_status.GetStatusDetail();
}
