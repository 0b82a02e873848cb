// The TAR reader against GNU tar: what tar writes in each of its formats is
// listed with the names, sizes and times tar shows and extracted byte for
// byte; hand-made archives carry what a hostile or damaged one would.

#include "tests/archive/engine/ReadOnlyTestSupport.h"

#include "archive/engine/ALFile.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/tar/ALTarArchive.h"
#include "tests/archive/engine/ZipTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace rotest;

namespace {

QString longPath()
{
    // The path has 150 characters, too many for the 100 of the v7 name field. Ustar can hold it by
    // dividing it at a slash: 65 characters go into the prefix and 84 into the name.
    return QStringLiteral("deep/") + QString(60, QLatin1Char('d')) + QLatin1Char('/')
        + QString(80, QLatin1Char('f')) + QStringLiteral(".txt");
}

QString longFileName()
{
    // 124 characters without a slash. There is nowhere to divide it, so neither v7 nor ustar can
    // store it, and it is left to the gnu and pax cases.
    return QString(120, QLatin1Char('n')) + QStringLiteral(".bin");
}

// A path of exactly 300 characters, more than the ustar fields can hold.
QString hugePath()
{
    QString path = QStringLiteral("huge");
    // Parts of 31 characters are added to the first 4 until 283 is reached; a slash, 12 letters
    // and ".txt" then make 300. Stopping at 260 leaves room for the file name, because one more
    // part cannot take the path beyond 290.
    while (path.size() < 300 - 40)
        path += QLatin1Char('/') + QString(30, QLatin1Char('h'));
    return path + QLatin1Char('/') + QString(300 - path.size() - 5, QLatin1Char('z'))
        + QStringLiteral(".txt");
}

Tree sampleTree(bool longNames, bool longFileNames, bool huge)
{
    // The part that every format can store. It has the name a.txt at two levels, a folder without
    // contents, an empty file and a name outside ASCII. The flags add what only some formats can
    // hold.
    Tree t {
        { QStringLiteral("a.txt"), "line one\nline two\n" },
        { QStringLiteral("docs/"), {} },
        { QStringLiteral("docs/readme.txt"), wordyText(5000, 1) },
        { QStringLiteral("docs/a.txt"), "another a\n" },
        { QStringLiteral("empty/"), {} },
        { QStringLiteral("tool.exe"), pseudoRandom(70000, 3) },
        { QStringLiteral("empty.txt"), {} },
        { QStringLiteral("caf\u00e9.txt"), "a name in UTF-8\n" },
    };
    if (longNames)
        t[longPath()] = wordyText(700, 9);
    if (longFileNames)
        t[longFileName()] = pseudoRandom(1500, 4);
    if (huge)
        t[hugePath()] = "three hundred\n";
    return t;
}

// A ustar header block with a correct checksum.
QByteArray tarHeader(const QByteArray &name, qint64 size, char type = '0', const QByteArray &link = {},
    unsigned mode = 0644, qint64 mtime = 1600000000)
{
    // The block starts as zeros, so whatever the fields below do not fill is already the padding
    // that tar expects.
    QByteArray h(512, '\0');
    // Copies at most width bytes; a longer value is cut at the end of its field and does not run
    // into the next one.
    auto put = [&](int at, int width, const QByteArray &v) {
        for (int i = 0; i < width && i < v.size(); ++i)
            h[at + i] = v[i];
    };
    auto octal = [&](int at, int width, qint64 v) {
        // Numbers are octal text, padded with zeros to one digit less than the field, which leaves
        // a zero byte at the end. Mode 0644 in eight bytes becomes "0000644" and the terminator.
        put(at, width, QByteArray::number(v, 8).rightJustified(width - 1, '0'));
    };
    put(0, 100, name);
    octal(100, 8, mode);
    octal(108, 8, 1000);
    octal(116, 8, 1000);
    octal(124, 12, size);
    octal(136, 12, mtime);
    h[156] = type;
    put(157, 100, link);
    // The length is given because the value contains a zero byte. The literal is in two pieces
    // because "\000" in one piece would be read as a single octal escape and lose both digits.
    put(257, 8,
        QByteArray("ustar\0"
                   "00",
            8));
    // The checksum is defined with its own field taken as eight spaces, so they must be in place
    // before the sum is made. All other fields have to be final by then too.
    put(148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (char c : h)
        sum += static_cast<unsigned char>(c);
    // Six octal digits, a zero byte and a space. Anyone who changes a byte of the finished header
    // without redoing this gets a damaged one, as some tests below do on purpose.
    put(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return h;
}

QByteArray tarMember(const QByteArray &name, const QByteArray &data, char type = '0',
    const QByteArray &link = {}, unsigned mode = 0644, qint64 mtime = 1600000000)
{
    // The size field comes from the data, so header and contents agree. To state a size that the
    // data do not have, tarHeader() is called on its own.
    QByteArray m = tarHeader(name, data.size(), type, link, mode, mtime) + data;
    // Data are filled up to a multiple of 512. Two bytes get 510 zeros; the outer remainder turns
    // 512 into 0, so that empty data or a full block get no extra block.
    m.append(QByteArray((512 - data.size() % 512) % 512, '\0'));
    return m;
}

QByteArray tarEnd()
{
    // Two zero blocks mark the end of a tar archive.
    return QByteArray(1024, '\0');
}

// What a format can store. The flags go to sampleTree(), so that tar is never asked for a name its
// format would refuse.
struct TarFormat
{
    const char *name;
    bool longNames; // paths beyond 100 characters
    bool longFileNames; // file names beyond 100 characters
    bool hugePath; // a path of 300 characters
};

class TarFormats : public ::testing::TestWithParam<TarFormat>
{
protected:
    void SetUp() override
    {
        tree = sampleTree(GetParam().longNames, GetParam().longFileNames, GetParam().hugePath);
        src = tmp.file(QStringLiteral("src"));
        // The order of the steps matters: files first, then the links, then the times, and the
        // archive last, because each earlier step would change the times that tar records.
        writeTree(src, tree);
        // Links to a file and to a folder inside the tree.
        ASSERT_EQ(shellIn(src, QStringLiteral("ln -s docs/a.txt link.txt && ln -s docs docslink")).code, 0);
        // Every member with one known time.
        ASSERT_EQ(
            shellIn(src, QStringLiteral("find . -exec touch -h -d '2021-03-04 05:06:07 UTC' {} +")).code, 0);
        // The archive lies beside src and not in it, so tar does not pack its own output.
        archive = tmp.file(QStringLiteral("sample.tar"));
        QStringList members { QStringLiteral("link.txt"), QStringLiteral("docslink") };
        for (const auto &[name, bytes] : tree) {
            // Only the first part of each path is passed on, once, since tar adds a folder with
            // its contents. "docs/readme.txt" and "docs/a.txt" both give 'docs', in quotes for the
            // shell.
            const QString top = QLatin1Char('\'') + name.section(QLatin1Char('/'), 0, 0) + QLatin1Char('\'');
            if (!members.contains(top))
                members << top;
        }
        const ToolRun made = shellIn(src,
            QStringLiteral("tar --format=%1 -cf '%2' %3")
                .arg(QString::fromLatin1(GetParam().name), archive, members.join(QLatin1Char(' '))));
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
    }

    // What tar -tv shows: name -> (size, time).
    std::vector<std::tuple<std::string, long, std::string>> tarListing()
    {
        const ToolRun t = run(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"),
                QStringLiteral("TZ=UTC tar --full-time --numeric-owner -tvf '%1'").arg(archive) });
        // The function returns a value, so a fatal check is not possible here; a failure is
        // recorded and the parsing goes on.
        EXPECT_EQ(t.code, 0) << t.err.toStdString();
        std::vector<std::tuple<std::string, long, std::string>> out;
        for (const QByteArray &line : t.out.split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 6)
                continue;
            const QByteArray when = f[3] + ' ' + f[4];
            const QByteArray line1 = line.simplified();
            // The name is taken from behind the time and not from a column, so a name with a space
            // stays in one piece.
            QByteArray name = line1.mid(line1.indexOf(when) + when.size() + 1);
            if (line1.startsWith('l'))
                name.truncate(name.indexOf(" -> "));
            out.emplace_back(name.toStdString(), f[2].toLong(), when.toStdString());
        }
        return out;
    }

    vrtest::TempDir tmp;
    Tree tree;
    QString src;
    QString archive;
};

} // namespace

TEST_P(TarFormats, ListsWhatTarShows)
{
    ALTarArchive tar(archive.toUtf8().constData());
    ALEntryList list;
    const int n = tar.ReadDirectory(list);
    const auto expected = tarListing();
    // Fatal, because the loop pairs the two lists by index. Both are in archive order.
    ASSERT_EQ(n, static_cast<int>(expected.size())) << tar.m_status.GetStatusDetail();
    const auto got = rows(list);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto &[name, size, time] = expected[i];
        EXPECT_EQ(got[i].name, name);
        EXPECT_EQ(got[i].size, size) << name;
        EXPECT_EQ(got[i].compressedSize, size) << name;
        EXPECT_EQ(timeText(got[i].time), time) << name;
        // A folder is known by the slash at the end of its name. Links have none and are expected
        // with the bit of a file.
        const bool folder = !name.empty() && name.back() == '/';
        // The kind's bit, and the Unix bits (the permissions, 0x3FE0) present.
        EXPECT_EQ(got[i].attributes & ~0x3FE0u, (folder ? 0x4000u : 0x8u) | 0x10u) << name;
    }
}

TEST_P(TarFormats, ExtractsEveryFileByteForByte)
{
    ALTarArchive tar(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_GT(tar.ReadDirectory(list), 0);
    const QString out = tmp.file(QStringLiteral("out"));
    // The result counts every marked member, folders and links too.
    EXPECT_EQ(extractInto(tar, list, out), list.GetMarkedCount()) << tar.m_status.GetStatusDetail();
    // src is read again, not the tree in memory, so both sides see the links in the same way.
    EXPECT_EQ(readTree(out), readTree(src));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/docs")).isDir());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/empty")).isDir());
    // Qt returns the target as an absolute path. The link holds the relative "docs/a.txt", which
    // therefore has to resolve inside out and not in src.
    EXPECT_EQ(
        QFileInfo(out + QStringLiteral("/link.txt")).symLinkTarget(), out + QStringLiteral("/docs/a.txt"));
}

TEST_P(TarFormats, ExtractsWhatTarExtracts)
{
    ALTarArchive tar(archive.toUtf8().constData());
    ALEntryList list;
    ASSERT_GT(tar.ReadDirectory(list), 0);
    const QString ours = tmp.file(QStringLiteral("ours"));
    ASSERT_EQ(extractInto(tar, list, ours), list.GetMarkedCount()) << tar.m_status.GetStatusDetail();
    const QString theirs = tmp.file(QStringLiteral("theirs"));
    // tar -C changes into a folder that must already exist.
    QDir().mkpath(theirs);
    ASSERT_EQ(
        run(QStringLiteral("tar"), { QStringLiteral("-xf"), archive, QStringLiteral("-C"), theirs }).code, 0);
    if (GetParam().hugePath) {
        // If both programs left this member out, the comparison below would find no difference, so
        // its presence is checked by itself.
        EXPECT_TRUE(QFileInfo(ours + QLatin1Char('/') + hugePath()).isFile());
    }
    // diff follows links by default, so this run compares what is reached through docslink and
    // link.txt. The second run compares the stored targets.
    const ToolRun diff = run(QStringLiteral("diff"), { QStringLiteral("-r"), ours, theirs });
    EXPECT_EQ(diff.code, 0) << diff.out.toStdString() << diff.err.toStdString();
    // The same again with links compared as links.
    const ToolRun links = run(
        QStringLiteral("diff"), { QStringLiteral("-r"), QStringLiteral("--no-dereference"), ours, theirs });
    EXPECT_EQ(links.code, 0) << links.out.toStdString();
}

// v7 is limited to 100 characters in all, ustar takes longer paths when they can be divided, and
// gnu and pax store each of the three long names.
INSTANTIATE_TEST_SUITE_P(GnuTar, TarFormats,
    ::testing::Values(TarFormat { "v7", false, false, false }, TarFormat { "ustar", true, false, false },
        TarFormat { "gnu", true, true, true }, TarFormat { "pax", true, true, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TarArchive, ChoosesMembersByTheirExactName)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("names.tar"));
    // Each of the other members is a near miss for "a.txt": the same file name in a folder, the
    // same letters in capitals, and a name that merely begins with it.
    vrtest::writeFileBytes(path,
        tarMember("docs/a.txt", "inner\n") + tarMember("A.TXT", "upper\n") + tarMember("a.txt", "plain\n")
            + tarMember("a.txt.bak", "backup\n") + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 4);
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractInto(tar, list, out, { "a.txt" }), 1);
    EXPECT_EQ(readTree(out), (Tree { { QStringLiteral("a.txt"), "plain\n" } }));
}

TEST(TarArchive, WritesBytesUnchangedWhateverTheExtension)
{
    vrtest::TempDir tmp;
    // Both kinds of line ending occur, so a conversion in either direction would change the bytes.
    const QByteArray text = "one\ntwo\r\nthree\n";
    const QString path = tmp.file(QStringLiteral("text.tar"));
    vrtest::writeFileBytes(path, tarMember("notes.txt", text) + tarMember("TOOL.EXE", text) + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractInto(tar, list, out), 2);
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/notes.txt")), text);
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/TOOL.EXE")), text);
}

TEST(TarArchive, HostileNamesAndLinksAreEntryErrors)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("hostile.tar"));
    // The member "link" points to the root and the next one tries to write through it. The first
    // three try to leave by climbing, by an absolute path and by a drive letter.
    vrtest::writeFileBytes(path,
        tarMember("../escape.txt", "up\n") + tarMember("/tmp/absolute-velunor.txt", "abs\n")
            + tarMember("C:\\drive.txt", "drive\n") + tarMember("link", {}, '2', "/")
            + tarMember("link/through.txt", "through\n") + tarMember("good.txt", "good\n") + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 6);
    // A link already in the destination is not followed either.
    const QString out = tmp.file(QStringLiteral("box/out"));
    QDir().mkpath(out);
    QDir().mkpath(tmp.file(QStringLiteral("outside")));
    // Made before the extraction: with "link" already in the destination, link/through.txt would
    // end up in the folder outside even if the archive's own link was refused.
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("outside")), out + QStringLiteral("/link")));
    EXPECT_EQ(extractInto(tar, list, out), -1995);
    EXPECT_EQ(readTree(tmp.path() + QStringLiteral("/box")),
        (Tree { { QStringLiteral("out/good.txt"), "good\n" } }));
    EXPECT_TRUE(readTree(tmp.file(QStringLiteral("outside"))).empty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolute-velunor.txt")));
    int refused = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        refused += e->m_storage->m_status == -1995 ? 1 : 0;
    // All members except good.txt carry the error themselves, so the refusal can be seen for each
    // one and not just in the overall result.
    EXPECT_EQ(refused, 5);
}

TEST(TarArchive, ADamagedHeaderIsListedAndPassedOverWhileExtracting)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("checksum.tar"));
    QByteArray second = tarMember("second.txt", "2\n");
    // Offset 148 is the first of six octal digits. The sum of 512 bytes is at most 130,560, which
    // is 377000 in octal, so a 7 in this place can never be right.
    second[148] = '7'; // the checksum no longer matches
    vrtest::writeFileBytes(
        path, tarMember("first.txt", "1\n") + second + tarMember("third.txt", "3\n") + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    // The listing takes every header as it stands.
    ASSERT_EQ(tar.ReadDirectory(list), 3);
    EXPECT_EQ(names(list), (std::vector<std::string> { "first.txt", "second.txt", "third.txt" }));
    const QString out = tmp.file(QStringLiteral("out"));
    // The log has to exist before the extraction starts, because it collects the notices that are
    // given meanwhile.
    NoticeLog log;
    // Unlike the listing, the extraction checks the checksum. It moves on to the next readable
    // header, so third.txt is written although the result is an error.
    EXPECT_EQ(extractInto(tar, list, out), -1980);
    EXPECT_EQ(log.lines, QStringList { QStringLiteral("Skipping to next file header...") });
    EXPECT_EQ(readTree(out),
        (Tree { { QStringLiteral("first.txt"), "1\n" }, { QStringLiteral("third.txt"), "3\n" } }));
    // The member that was never met again says why.
    EXPECT_EQ(std::string(tar.m_status.GetStatusDetail()),
        "second.txt: Error in File " + path.toStdString() + " : Invalid header!");
    // A member after the damage is found on its own.
    ALTarArchive fresh(path.toUtf8().constData());
    ALEntryList other;
    ASSERT_EQ(fresh.ReadDirectory(other), 3);
    const QString again = tmp.file(QStringLiteral("again"));
    // The damaged header is passed here too, but second.txt was not asked for, so the result is a
    // plain count.
    EXPECT_EQ(extractInto(fresh, other, again, { "third.txt" }), 1);
    EXPECT_EQ(readTree(again), (Tree { { QStringLiteral("third.txt"), "3\n" } }));
}

// One type byte and what should come of it. The name is used for the test and the type is the
// character at offset 156 of the header.
struct TypeCase
{
    const char *name;
    char type;
    QByteArray data;
    QString notice; // what the extraction tells
    bool file; // a regular file with the data is made
};

class TarTypes : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(TarTypes, MakeWhatTheTypeAllowsWithTheirNotice)
{
    const TypeCase &c = GetParam();
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("types.tar"));
    // Only a hard link gets a target. The ordinary member behind it shows that reading goes on at
    // the right block after each type.
    vrtest::writeFileBytes(path,
        tarMember("member", c.data, c.type, c.type == '1' ? "target" : "") + tarMember("next.txt", "n\n")
            + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    // Members of the kinds without data have none, whatever their size field says.
    EXPECT_EQ(names(list), (std::vector<std::string> { "member", "next.txt" }));
    const QString out = tmp.file(QStringLiteral("out"));
    NoticeLog log;
    // Two for all types: a member that cannot be made gives a notice, but it is no error and is
    // still counted.
    EXPECT_EQ(extractInto(tar, list, out), 2) << tar.m_status.GetStatusDetail();
    EXPECT_EQ(log.lines, c.notice.isEmpty() ? QStringList() : QStringList { c.notice });
    Tree expected { { QStringLiteral("next.txt"), "n\n" } };
    if (c.file)
        expected[QStringLiteral("member")] = c.data;
    EXPECT_EQ(readTree(out), expected);
}

// The number in the notice is the type byte in decimal: '7' is 55 and 'Z' is 90. Unknown types are
// unpacked as ordinary files, whereas hard links, devices and pipes leave no file.
INSTANTIATE_TEST_SUITE_P(Kinds, TarTypes,
    ::testing::Values(TypeCase { "Regular", '0', "data\n", {}, true },
        TypeCase { "OldRegular", '\0', "data\n", {}, true },
        TypeCase { "Contiguous", '7', "data\n", QStringLiteral("Unknown file type 55 for member"), true },
        TypeCase { "Unknown", 'Z', "data\n", QStringLiteral("Unknown file type 90 for member"), true },
        TypeCase { "HardLink", '1', {},
            QStringLiteral("Cannot link member to target: linking not supported by DOS"), false },
        TypeCase { "CharacterDevice", '3', {}, QStringLiteral("Cannot create special file member"), false },
        TypeCase { "BlockDevice", '4', {}, QStringLiteral("Cannot create special file member"), false },
        TypeCase { "Fifo", '6', {}, QStringLiteral("Cannot create special file member"), false }),
    [](const auto &info) { return std::string(info.param.name); });

// A link, the target it states and whether it may be made.
struct LinkCase
{
    const char *name;
    QByteArray member;
    QByteArray target;
    bool made;
};

class TarLinks : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(TarLinks, AreMadeOnlyWhenTheyStayInside)
{
    const LinkCase &c = GetParam();
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("links.tar"));
    // "top" points at the destination itself, so ".." behind it leads out.
    vrtest::writeFileBytes(path,
        tarMember("docs/", {}, '5') + tarMember("docs/a.txt", "a\n") + tarMember("top", {}, '2', ".")
            + tarMember(c.member, {}, '2', c.target) + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 4);
    const QString out = tmp.file(QStringLiteral("box/out"));
    const int result = extractInto(tar, list, out);
    // The object looks at the link itself, so isSymLink() also holds for a link whose target does
    // not exist.
    const QFileInfo link(out + QLatin1Char('/') + QString::fromUtf8(c.member));
    EXPECT_EQ(link.isSymLink(), c.made);
    if (c.made) {
        // The folder, the file, "top" and the link under test.
        EXPECT_EQ(result, 4) << tar.m_status.GetStatusDetail();
        EXPECT_EQ(QFile::symLinkTarget(link.filePath()).isEmpty(), false);
    } else {
        EXPECT_EQ(result, -1995);
        EXPECT_EQ(std::string(tar.m_status.GetStatusDetail()),
            std::string(c.member.constData()) + ": The member \"" + c.member.constData()
                + "\" was not extracted: its link leads outside the destination folder.");
    }
    // "top" leads to the destination itself, which counts as inside. It has to be there for the
    // last case to mean anything.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/top")).isSymLink());
}

// ThroughALinkToTheTop shows why comparing text is not enough: "docs/../top/.." shortens to the
// destination itself, but "top" really leads there and the ".." behind it then leads to box. A
// target that does not exist yet is accepted as long as its path stays inside.
INSTANTIATE_TEST_SUITE_P(Targets, TarLinks,
    ::testing::Values(LinkCase { "ToAFile", "link.txt", "docs/a.txt", true },
        LinkCase { "UpAndBackDown", "docs/up.txt", "../docs/a.txt", true },
        LinkCase { "Dangling", "later", "not/yet/there", true },
        LinkCase { "Absolute", "abs", "/etc/passwd", false },
        LinkCase { "OutOfTheFolder", "docs/out", "../../outside", false },
        LinkCase { "ThroughALinkToTheTop", "docs/via", "../top/..", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TarArchive, ExtractingAgainKeepsTheLinksItMade)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("again.tar"));
    vrtest::writeFileBytes(path,
        tarMember("docs/a.txt", "a\n") + tarMember("docs/link.txt", {}, '2', "a.txt")
            + tarMember("top.txt", {}, '2', "docs/a.txt") + tarEnd());
    const QString out = tmp.file(QStringLiteral("out"));
    // The first round fills an empty destination; the second meets its own files and links. The
    // count has to be 3 both times.
    for (int round = 0; round < 2; ++round) {
        AnswerMonitor monitor;
        // Answer 2 means overwrite this one and all that follow, so a single answer is enough for
        // the second round.
        monitor.answers = { 2 };
        ALTarArchive tar(path.toUtf8().constData());
        ALEntryList list(&monitor);
        ASSERT_EQ(tar.ReadDirectory(list), 3);
        EXPECT_EQ(extractInto(tar, list, out), 3) << round << ": " << tar.m_status.GetStatusDetail();
        EXPECT_EQ(
            QFile::symLinkTarget(out + QStringLiteral("/top.txt")), out + QStringLiteral("/docs/a.txt"));
        // The stored target "a.txt" is relative to the folder of the link, so it resolves to
        // docs/a.txt.
        EXPECT_EQ(QFile::symLinkTarget(out + QStringLiteral("/docs/link.txt")),
            out + QStringLiteral("/docs/a.txt"));
    }
}

TEST(TarArchive, ExistingFilesFollowTheAnswers)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("three.tar"));
    vrtest::writeFileBytes(path,
        tarMember("one.txt", "new 1\n") + tarMember("two.txt", "new 2\n") + tarMember("three.txt", "new 3\n")
            + tarEnd());
    const QString out = tmp.file(QStringLiteral("out"));
    // Puts the three old files back before each case, since the case before may have replaced
    // them.
    auto prepare = [&]() {
        for (const char *n : { "one.txt", "two.txt", "three.txt" })
            vrtest::writeFileBytes(out + QLatin1Char('/') + QLatin1String(n), "old\n");
    };
    struct Case
    {
        std::vector<int> answers;
        int questions;
        QByteArray one, two, three;
    };
    // The table shows what the answers do: 1 replaces this file, 2 this one and the rest, and 4
    // keeps this one. After 3 or 5 no more questions come and the remaining files are kept. In the
    // case { 1, 5 } the third file stays old without having been asked about.
    const Case cases[] = {
        { { 4, 4, 4 }, 3, "old\n", "old\n", "old\n" },
        { { 1, 4, 1 }, 3, "new 1\n", "old\n", "new 3\n" },
        { { 2 }, 1, "new 1\n", "new 2\n", "new 3\n" },
        { { 4, 3 }, 2, "old\n", "old\n", "old\n" },
        { { 1, 5 }, 2, "new 1\n", "old\n", "old\n" },
    };
    for (const Case &c : cases) {
        prepare();
        AnswerMonitor monitor;
        monitor.answers = c.answers;
        ALTarArchive tar(path.toUtf8().constData());
        ALEntryList list(&monitor);
        ASSERT_EQ(tar.ReadDirectory(list), 3);
        // Kept and passed-over members count too: the result is the marked count.
        EXPECT_EQ(extractInto(tar, list, out), 3);
        EXPECT_EQ(static_cast<int>(monitor.asked.size()), c.questions);
        EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/one.txt")), c.one);
        EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/two.txt")), c.two);
        EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/three.txt")), c.three);
        // The list keeps its names after the questions.
        EXPECT_EQ(names(list), (std::vector<std::string> { "one.txt", "two.txt", "three.txt" }));
        // The monitor is given the full path of the file in the destination, and its present size:
        // "old" and a line break are 4 bytes.
        EXPECT_EQ(monitor.asked.front(), (out + QStringLiteral("/one.txt")).toStdString());
        EXPECT_EQ(monitor.existingSizes.front(), 4);
    }
}

TEST(TarArchive, ModeWithoutOwnerWriteMakesTheFileReadOnly)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("modes.tar"));
    vrtest::writeFileBytes(
        path, tarMember("locked.txt", "x\n", '0', {}, 0444) + tarMember("open.txt", "y\n") + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    const QString out = tmp.file(QStringLiteral("out"));
    ASSERT_EQ(extractInto(tar, list, out), 2);
    struct stat st
    {
    };
    ASSERT_EQ(::stat((out + QStringLiteral("/locked.txt")).toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(::stat((out + QStringLiteral("/open.txt")).toUtf8().constData(), &st), 0);
    // Here just the owner's write bit is tested, because the umask of the process may remove the
    // others.
    EXPECT_NE(st.st_mode & 0200, 0u);
}

TEST(TarArchive, TimesAreTheStoredCalendarFields)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("times.tar"));
    // Zero is a real time and must not be taken for a missing one. The other is 790 days and 12
    // hours after it: 730 days for 1970 and 1971, then 31 and 29, so it falls behind the leap day
    // of 1972.
    vrtest::writeFileBytes(path,
        tarMember("zero.txt", "0", '0', {}, 0644, 0) + tarMember("leap.txt", "1", '0', {}, 0644, 68299200)
            + tarEnd());
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    const auto r = rows(list);
    EXPECT_EQ(timeText(r[0].time), "1970-01-01 00:00:00");
    EXPECT_EQ(timeText(r[1].time), "1972-03-01 12:00:00");
}

// Damaged bytes with three expectations. Listing and extraction can differ, because the listing
// accepts a header with a wrong checksum.
struct Damage
{
    const char *name;
    QByteArray bytes;
    int listed; // entries that stay listed
    int status; // the listing's result when it fails, else the count
    int extracted; // what extracting the listed entries gives
};

class TarDamage : public ::testing::TestWithParam<Damage>
{
};

TEST_P(TarDamage, GivesAStatusAndKeepsWhatWasRead)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("damaged.tar"));
    vrtest::writeFileBytes(path, GetParam().bytes);
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list;
    EXPECT_EQ(tar.ReadDirectory(list), GetParam().status);
    EXPECT_EQ(list.GetEntriesCount(), GetParam().listed);
    if (GetParam().status < 0) {
        EXPECT_EQ(std::string(tar.m_status.GetStatusDetail()),
            std::string("Error in File ") + path.toStdString() + " : Invalid header!");
    }
    // Extraction meets the same damage and says so too.
    tar.ClearError();
    EXPECT_EQ(extractInto(tar, list, tmp.file(QStringLiteral("out"))), GetParam().extracted);
}

namespace {

QByteArray badChecksum()
{
    QByteArray second = tarMember("second.txt", "2\n");
    // A capital letter in place of the small one lowers the sum by 32, while the checksum field
    // still holds the old value.
    second[0] = 'S';
    return tarMember("first.txt", "1\n") + second + tarEnd();
}

QByteArray truncatedData()
{
    // The header is whole and states 5,000 bytes, but 1,000 of them follow. The member is listed
    // before the missing data are noticed.
    return tarMember("first.txt", "1\n") + tarMember("big.bin", pseudoRandom(5000, 2)).left(512 + 1000);
}

QByteArray hugeLongName()
{
    // Type 'L' announces that the data are the long name of the next member. The header claims 100
    // MiB for it and 4,096 bytes follow, so the claimed size is not one to rely on.
    return tarHeader("././@LongLink", 100 << 20, 'L') + QByteArray(4096, 'x');
}

} // namespace

// Extraction fails in the two cases where a listed member is itself damaged. HalfAHeader still
// gives 1, as its one listed member is whole. An archive without end blocks is accepted, and one
// that begins with zeros is an empty archive.
INSTANTIATE_TEST_SUITE_P(Cases, TarDamage,
    ::testing::Values(Damage { "BadChecksum", badChecksum(), 2, 2, -1980 },
        Damage { "EndsInsideAMember", truncatedData(), 2, -1980, -1980 },
        Damage { "HalfAHeader", tarMember("first.txt", "1\n") + QByteArray(300, 'h'), 1, -1980, 1 },
        Damage { "HugeLongName", hugeLongName(), 0, -1980, 0 },
        Damage { "NoEndBlocks", tarMember("first.txt", "1\n"), 1, 1, 1 },
        Damage { "ZeroFirstByte", QByteArray(2048, '\0'), 0, 0, 0 },
        Damage { "Noise", pseudoRandom(4096, 5), 0, -1980, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TarArchive, ReadsThroughAStorageThatDeliversAFewBytesAtATime)
{
    const QByteArray bytes
        = tarMember("a.txt", "first\n") + tarMember("b/c.txt", pseudoRandom(3000, 8)) + tarEnd();
    // At seven bytes a time one header takes many reads, and so do the 3,000 data bytes before the
    // end blocks. Short reads have to be joined until a block is complete.
    ziptest::TrickleStorage storage(bytes, 7);
    ALTarArchive tar(storage);
    ALEntryList list;
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    EXPECT_EQ(names(list), (std::vector<std::string> { "a.txt", "b/c.txt" }));
    EXPECT_EQ(rows(list)[1].size, 3000);
}

TEST(TarArchive, CancelAfterAMemberEndsTheJob)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("two.tar"));
    vrtest::writeFileBytes(path, tarMember("one.txt", "1\n") + tarMember("two.txt", "2\n") + tarEnd());
    AnswerMonitor monitor;
    // The monitor asks to stop after the first member, so the cancel falls between two members.
    monitor.stopAfterMembers = 1;
    ALTarArchive tar(path.toUtf8().constData());
    ALEntryList list(&monitor);
    ASSERT_EQ(tar.ReadDirectory(list), 2);
    const QString out = tmp.file(QStringLiteral("out"));
    EXPECT_EQ(extractInto(tar, list, out), -1100);
    EXPECT_STREQ(tar.m_status.GetStatusDetail(), "Operation canceled by user!");
    // What was finished before the cancel stays on disk, and two.txt is not begun.
    EXPECT_EQ(readTree(out), (Tree { { QStringLiteral("one.txt"), "1\n" } }));
}
