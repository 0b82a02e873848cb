// Path helpers (Windows forms and POSIX forms) and wildcard expansion over a
// temporary tree.
#include "tests/support/GTestQt.h"

#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALWildCardExpander.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Checks the path helpers against tables of inputs and expected results, then runs
// ALWildCardExpander over real files. Most path cases are plain string work on Windows and POSIX
// forms; the folder-creating ones run below a temporary directory. The folder-created hook is
// shared state, so its test empties g_created first and takes the hook away before it compares.
// Each ExpanderTree test gets a fresh tree of seven files, and all() drains an expander into names
// relative to that tree. Where the order inside one folder is open, names are sorted or only their
// positions compared.
TEST(PathHelpers, FindExtensionAndFileName)
{
    struct Row
    {
        const char *path;
        const char *ext;
        const char *file;
    };
    // Only the last dot counts ("archive.tar.gz" gives ".gz"), a dot in a folder name does not,
    // and neither does one followed by a blank ("a.b c"). The file name keeps a trailing
    // separator, and a bare drive colon ends the folder part as well.
    const Row rows[] = {
        { "C:\\my.dir\\file", "", "file" },
        { "a.b c", "", "a.b c" },
        { "archive.tar.gz", ".gz", "archive.tar.gz" },
        { "C:\\dir\\", "", "dir\\" },
        { "/home/u/x.zip", ".zip", "x.zip" },
        { "C:x.txt", ".txt", "x.txt" },
    };
    for (const Row &r : rows) {
        EXPECT_STREQ(Path_FindExtension(r.path), r.ext) << r.path;
        EXPECT_STREQ(Path_FindFileName(r.path), r.file) << r.path;
    }
}

TEST(PathHelpers, RemoveFileSpec_Table)
{
    struct Row
    {
        const char *path;
        int result;
        const char *after;
    };
    // The result is 1 only when something was cut. A root keeps its separator ("C:\file" becomes
    // "C:\"), while a deeper folder loses it ("C:\dir\file" becomes "C:\dir"). A lone root or an
    // empty string comes back unchanged with 0.
    const Row rows[] = { { "C:\\", 0, "C:\\" }, { "C:\\file", 1, "C:\\" }, { "\\file", 1, "\\" },
        { "file", 1, "" }, { "", 0, "" }, { "\\\\server\\share", 1, "\\\\server" },
        { "C:\\dir\\file", 1, "C:\\dir" }, { "/", 0, "/" }, { "/home/x", 1, "/home" } };
    for (const Row &r : rows) {
        char buffer[64];
        // The helper shortens its argument in place, so each row is copied into writable memory
        // first; a row must fit in 64 bytes with its terminator.
        std::strcpy(buffer, r.path);
        EXPECT_EQ(Path_RemoveFileSpec(buffer), r.result) << r.path;
        EXPECT_STREQ(buffer, r.after) << r.path;
    }
}

TEST(PathHelpers, Predicates_Table)
{
    EXPECT_EQ(Path_IsExe("SETUP.EXE"), 1);
    EXPECT_EQ(Path_IsExe("setup"), 0);
    EXPECT_EQ(Path_IsExe("run.Bat"), 1);
    EXPECT_EQ(Path_IsFullPath("C:\\x"), 1);
    // A network path is full only when a share follows the server; the server alone is refused on
    // the next line.
    EXPECT_EQ(Path_IsFullPath("\\\\srv\\share"), 1);
    EXPECT_EQ(Path_IsFullPath("\\\\srv"), 0);
    EXPECT_EQ(Path_IsFullPath("/home"), 1);
    EXPECT_EQ(Path_IsFullPath("rel\\x"), 0);
    EXPECT_EQ(Path_IsFullPath(nullptr), 0);
    // Here the share alone is not enough: something must follow it.
    EXPECT_EQ(Path_IsNetworkPath("\\\\server\\share\\x"), 1);
    EXPECT_EQ(Path_IsNetworkPath("\\\\server\\share"), 0);
    EXPECT_EQ(Path_IsValidFileName("a.txt"), 1);
    EXPECT_EQ(Path_IsValidFileName("a?.txt"), 0);
    EXPECT_EQ(Path_IsValidFileName("a/b"), 0);
    // The ".." is found as a component inside a longer path, not only as the whole string.
    EXPECT_EQ(Path_IsDotOrDotDot("a\\..\\b"), 1);
    EXPECT_EQ(Path_IsDotOrDotDot("a\\b"), 0);
    EXPECT_EQ(Path_IsDotOrDotDot(nullptr), 0);

    struct Row
    {
        const char *path;
        int valid;
    };
    // A leading ".." is accepted, but one after a named folder is not, whichever separator is
    // used. Components that begin with a dot, empty components and wildcards are refused too, and
    // a server needs its share.
    const Row dirs[] = { { "C:\\data\\x", 1 }, { "..\\x", 1 }, { "C:\\a\\..\\b", 0 }, { "C:\\a\\.b", 0 },
        { "C:\\a\\\\b", 0 }, { "C:\\a?b", 0 }, { "/home/u/x", 1 }, { "/home/../etc", 0 }, { "\\\\srv", 0 },
        { "\\\\srv\\s", 1 }, { ".hidden", 0 } };
    for (const Row &r : dirs)
        EXPECT_EQ(Path_IsValidDirectoryName(r.path), r.valid) << r.path;
}

TEST(PathHelpers, Append_Table)
{
    struct Row
    {
        const char *dir;
        const char *more;
        unsigned size;
        int result;
        const char *joined;
    };
    // A leading separator in the second part drops the folders: "C:\a" keeps its drive,
    // "\\srv\share\d" keeps only the server. A second drive, or a ".." that would climb above the
    // root, is refused. The row of size 19 fails although "C:\a\x" takes just 7 bytes with its
    // terminator, so the helper wants spare room beyond the joined text.
    const Row rows[] = {
        { "C:\\a\\b", "..\\c", 64, 1, "C:\\a\\c" },
        { "C:\\a", "\\x", 64, 1, "C:\\x" },
        { "\\\\srv\\share\\d", "\\x", 64, 1, "\\\\srv\\x" },
        { "C:\\a", "D:\\x", 64, 0, "" },
        { "C:\\a", "x", 19, 0, "" },
        { "C:\\a", ".\\x", 64, 1, "C:\\a\\x" },
        { "C:\\", "..\\x", 64, 0, "" },
        { "/home/u", "docs/x", 64, 1, "/home/u/docs/x" },
        { "/home/u", "../v", 64, 1, "/home/v" },
        { "C:\\a", nullptr, 64, 1, "C:\\a" },
    };
    for (const Row &r : rows) {
        char dst[64] = {};
        EXPECT_EQ(Path_Append(r.dir, r.more, dst, r.size), r.result)
            << r.dir << " + " << (r.more ? r.more : "-");
        // After a refusal the content of dst is left unchecked; the empty joined text in those
        // rows is only a filler.
        if (r.result) {
            EXPECT_STREQ(dst, r.joined);
        }
    }
}

TEST(PathHelpers, GetFullDirectory_PutsTheCurrentFolderInFront)
{
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    // Without a buffer the call only measures: the current folder, a separator, the four letters
    // of "name" and the terminator.
    EXPECT_EQ(Path_GetFullDirectory("name", nullptr, 4096), std::strlen(cwd) + 1 + 4 + 1);
    char dst[4096];
    // With a buffer the result is the length without the terminator, 6 for "/abs/x". That is why a
    // size of 6 fails below: the terminator has no place.
    EXPECT_EQ(Path_GetFullDirectory("/abs/x", dst, sizeof dst), 6u);
    EXPECT_STREQ(dst, "/abs/x");
    EXPECT_EQ(Path_GetFullDirectory("/abs/x", dst, 6), 0u);
}

TEST(PathHelpers, CreateDirectory_MakesEveryParent)
{
    vrtest::TempDir dir;
    const QByteArray p = QFile::encodeName(dir.file(QStringLiteral("new/sub")));
    EXPECT_EQ(Path_CreateDirectory(p.constData()), 1);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("new/sub"))).isDir());
    // A folder that already exists counts as success, so callers may ask twice.
    EXPECT_EQ(Path_CreateDirectory(p.constData()), 1);
    EXPECT_EQ(Path_CreateDirectory((p + "/../x").constData()), 0);
}

namespace {
// Kept outside the test so that the lambda handed to the hook can reach it without a capture. It
// outlives a test and so must be cleared before use.
std::vector<std::string> g_created;
}

TEST(PathHelpers, CreateDirectory_TellsOfEachFolderItMade)
{
    vrtest::TempDir dir;
    g_created.clear();
    Path_SetFolderCreatedHook([](const char *path) { g_created.emplace_back(path); });
    const QByteArray p = QFile::encodeName(dir.file(QStringLiteral("new/sub")));
    EXPECT_EQ(Path_CreateDirectory(p.constData()), 1);
    // Nothing is made this time, so the hook must stay silent; a second report would show up in
    // the final comparison.
    EXPECT_EQ(Path_CreateDirectory(p.constData()), 1);
    // Removed here so that folders made by later tests do not land in g_created.
    Path_SetFolderCreatedHook(nullptr);
    const std::string root = QFile::encodeName(dir.file(QStringLiteral("new"))).toStdString();
    EXPECT_EQ(g_created, (std::vector<std::string> { root, root + "/sub" })) << "each once, outermost first";
}

TEST(PathHelpers, OemConversion_Cp437NamesBothWays)
{
    struct Row
    {
        const char *name;
        const char *utf8;
        const char *oem;
    };
    // In the last row the literals are split after the escape, because a hex escape takes in every
    // hex digit that follows and would swallow the "e".
    const Row rows[] = {
        { "A_umlaut", "\xC3\x84", "\x8E" },
        { "e_acute", "\xC3\xA9", "\x82" },
        { "sharp_s", "\xC3\x9F", "\xE1" },
        { "u_umlaut", "\xC3\xBC", "\x81" },
        { "n_tilde", "\xC3\xB1", "\xA4" },
        { "O_umlaut", "\xC3\x96", "\x99" },
        { "pound", "\xC2\xA3", "\x9C" },
        { "half", "\xC2\xBD", "\xAB" },
        { "name",
            "Stra\xC3\x9F"
            "e \xC3\x84rger.txt",
            "Stra\xE1"
            "e \x8Erger.txt" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        char text[64];
        std::strcpy(text, r.utf8);
        EXPECT_EQ(AnsiOem(1, text, sizeof text), 1);
        EXPECT_STREQ(text, r.oem);
        // Back to UTF-8: longer than the OEM form, so it needs the room.
        EXPECT_EQ(AnsiOem(0, text, sizeof text), 1);
        EXPECT_STREQ(text, r.utf8);
        EXPECT_EQ(AnsiOemText(0, QByteArray(r.oem)), QByteArray(r.utf8));
    }
    // Without room the text stays and the failure is told.
    char tight[3] = "\x8E";
    // The array could hold the three bytes C3 84 00, but no size is passed, so the helper cannot
    // count on room to grow.
    EXPECT_EQ(AnsiOem(0, tight), 0);
    EXPECT_STREQ(tight, "\x8E");
    // A character CP437 has not is left and told.
    char euro[8] = "\xE2\x82\xAC";
    EXPECT_EQ(AnsiOem(1, euro, sizeof euro), 0);
    EXPECT_STREQ(euro, "\xE2\x82\xAC");
}

TEST(PathHelpers, OemConversion_InPlace)
{
    char text[16];
    std::strcpy(text, "\xC3\xA9t\xC3\xA9"); // "été" in UTF-8
    // The flag runs opposite to that of AnsiOem: here 0 turns UTF-8 into OEM, there 1 does.
    ConvertFileName(0, text);
    EXPECT_STREQ(text, "\x82t\x82");
    std::strcpy(text, "plain/x");
    ConvertFileName(1, text);
    EXPECT_STREQ(text, "plain/x");
    std::strcpy(text, "a\\b/c");
    SlashChange(1, text);
    EXPECT_STREQ(text, "a\\b\\c");
    Path_UnifySlashBackslash(text, '/');
    EXPECT_STREQ(text, "a/b/c");
}

namespace {

class ExpanderTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *f :
            { "a.txt", "b.txt", "c.doc", "with blank/d.txt", "sub/e.txt", "sub/f.doc", "sub/deep/g.txt" }) {
            const QString p = m_dir.file(QString::fromUtf8(f));
            // Opening a file for writing does not create its folders, so they are made first. The
            // files stay empty, since only names matter here.
            QDir().mkpath(QFileInfo(p).absolutePath());
            QFile file(p);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The closing slash belongs to the root, so that all() can cut it off by length and leave
        // a relative name.
        m_root = m_dir.path().toStdString() + "/";
    }
    // Leaves the expander exhausted. Every name it returns must begin with m_root, because the
    // prefix is cut by length and not compared.
    std::vector<std::string> all(ALWildCardExpander &e)
    {
        std::vector<std::string> names;
        while (const char *n = e.GetNextFile())
            names.push_back(std::string(n).substr(m_root.size()));
        return names;
    }
    vrtest::TempDir m_dir;
    std::string m_root;
};

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST_F(ExpanderTree, ListOfSpecifications_FilesInListOrder)
{
    const std::string list = m_root + "*.txt, " + m_root + "*.doc";
    ALWildCardExpander e(list.c_str());
    const auto names = all(e);
    ASSERT_EQ(names.size(), 3u);
    // The two text files may come in either order, but both must precede the match of the second
    // specification.
    EXPECT_EQ(sorted({ names[0], names[1] }), (std::vector<std::string> { "a.txt", "b.txt" }));
    EXPECT_EQ(names[2], "c.doc");
    EXPECT_EQ(e.GetNextFile(), nullptr);
}

TEST_F(ExpanderTree, QuotedSpecification_KeepsItsBlank)
{
    const std::string list = "\"" + m_root + "with blank/*.txt\"";
    ALWildCardExpander e(list.c_str());
    EXPECT_EQ(all(e), (std::vector<std::string> { "with blank/d.txt" }));
}

TEST_F(ExpanderTree, Traverse_FolderBeforeItsFiles_NoDots)
{
    const std::string list = m_root + "*.txt";
    // The first flag walks the subfolders, the second also reports the folders themselves. Folders
    // are listed although their names do not match "*.txt", while sub/f.doc is filtered out.
    ALWildCardExpander e(list.c_str(), 1, 1);
    const auto names = all(e);
    EXPECT_EQ(sorted(names),
        (std::vector<std::string> { "a.txt", "b.txt", "sub", "sub/deep", "sub/deep/g.txt", "sub/e.txt",
            "with blank", "with blank/d.txt" }));
    const auto pos
        = [&](const std::string &n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("sub"), pos("sub/e.txt"));
    EXPECT_LT(pos("sub/deep"), pos("sub/deep/g.txt"));
    // The files of a folder come before its subfolders are entered.
    EXPECT_LT(pos("a.txt"), pos("sub"));

    ALWildCardExpander quiet(list.c_str(), 1, 0);
    // The eight names above less the three folders.
    EXPECT_EQ(all(quiet).size(), 5u);
}

TEST_F(ExpanderTree, DirectoryWithoutWildcards_GivesNothing)
{
    const std::string list = m_root + "sub";
    ALWildCardExpander e(list.c_str());
    EXPECT_TRUE(all(e).empty());
}

TEST_F(ExpanderTree, LinkToAFolder_IsNotWalked)
{
    // The link leads back to the root, so following it would list c.doc again as sub/loop/c.doc
    // and go round without end.
    ASSERT_EQ(::symlink(m_root.c_str(), (m_root + "sub/loop").c_str()), 0);
    const std::string list = m_root + "*.doc";
    ALWildCardExpander e(list.c_str(), 1, 0);
    EXPECT_EQ(sorted(all(e)), (std::vector<std::string> { "c.doc", "sub/f.doc" }));
}
