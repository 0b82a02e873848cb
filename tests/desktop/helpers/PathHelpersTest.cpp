/*
 * Pins down the path helpers as pure string rules first, through three tables and one list of
 * direct checks, then runs folder creation and merging copies on real files in a temporary
 * directory. Paths use the forward slash only and compare with case. The copy test is one
 * sequence: each ShellCopyMerge call starts from the files the earlier steps left behind, so its
 * blocks cannot be reordered.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"

#include "desktop/helpers/PathHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct MatchCase
{
    const char *name;
    const char *pattern;
    const char *text;
    bool match;
};
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}
class Wildcard : public testing::TestWithParam<MatchCase>
{
};
TEST_P(Wildcard, Matches)
{
    // The pattern comes first and the text second; swapped arguments would still compile, as both
    // are strings.
    EXPECT_EQ(WildcardMatch(QString::fromLatin1(GetParam().pattern), QString::fromLatin1(GetParam().text)),
        GetParam().match);
}
// A question mark stands for one character or none, so a?c matches both abc and ac, and **?
// matches the empty text. The whole text has to be used up: ab does not match abc. The row with
// many stars has no b to find, so a matcher that retries every split between the stars would take
// extremely long to say no.
INSTANTIATE_TEST_SUITE_P(Table, Wildcard,
    testing::Values(MatchCase { "star_extension", "*.gif", "a.gif", true },
        MatchCase { "question_matches_nothing", "a?c", "ac", true },
        MatchCase { "question_one", "a?c", "abc", true }, MatchCase { "case_sensitive", "A*", "abc", false },
        MatchCase { "empty_pattern_empty_text", "", "", true }, MatchCase { "empty_pattern", "", "a", false },
        MatchCase { "only_stars_empty_text", "**?", "", true },
        MatchCase { "text_left_over", "ab", "abc", false }, MatchCase { "star_middle", "a*c", "abbbc", true },
        MatchCase { "many_stars_no_blowup", "*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
            false }),
    [](const testing::TestParamInfo<MatchCase> &i) { return std::string(i.param.name); });

// The path is edited in place: out is what remains of in, and result tells whether anything was
// cut.
struct PathCase
{
    const char *name;
    const char *in;
    const char *out;
    bool result;
};
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}
class RemoveLast : public testing::TestWithParam<PathCase>
{
};
TEST_P(RemoveLast, Cuts)
{
    // A local copy, because the function changes its argument.
    QString p = QString::fromLatin1(GetParam().in);
    EXPECT_EQ(PathRemoveLastComponent(p), GetParam().result);
    EXPECT_EQ(p, QString::fromLatin1(GetParam().out));
}
// Cutting /a leaves the root slash, while the bare name abc leaves nothing. For a/b/ only the
// trailing slash goes, so reaching a takes a second call. The root and the empty path stay as they
// are and return false, which lets a caller that climbs upwards stop.
INSTANTIATE_TEST_SUITE_P(Table, RemoveLast,
    testing::Values(PathCase { "two_deep", "/a/b", "/a", true }, PathCase { "one_deep", "/a", "/", true },
        PathCase { "root", "/", "/", false }, PathCase { "trailing", "a/b/", "a/b", true },
        PathCase { "bare_name", "abc", "", true }, PathCase { "empty", "", "", false }),
    [](const testing::TestParamInfo<PathCase> &i) { return std::string(i.param.name); });

struct ValidCase
{
    const char *name;
    const char *path;
    bool valid;
};
void PrintTo(const ValidCase &c, std::ostream *os)
{
    *os << c.name;
}
class ValidFolder : public testing::TestWithParam<ValidCase>
{
};
TEST_P(ValidFolder, Judges)
{
    EXPECT_EQ(IsValidFolderPath(QString::fromLatin1(GetParam().path)), GetParam().valid);
}
// Dot components and doubled slashes are refused inside a path, yet a leading .. is accepted.
// Colons, wildcards and quotes are ordinary characters here. So is the backslash: in /a\..\b the
// dots are part of one long name, not a component of their own.
INSTANTIATE_TEST_SUITE_P(Table, ValidFolder,
    testing::Values(ValidCase { "absolute", "/Data", true }, ValidCase { "colon_allowed", "/Da:ta", true },
        ValidCase { "dot_dot_inside", "/a/../b", false }, ValidCase { "dot_inside", "/a/./b", false },
        ValidCase { "doubled_slash", "/a//b", false }, ValidCase { "leading_dot_dot", "../Data", true },
        ValidCase { "hidden_name", ".hidden", true },
        ValidCase { "appdata_like", "/home/u/.local/share", true },
        ValidCase { "wildcards_allowed", "/a*?\"<>|", true }, ValidCase { "empty", "", false },
        ValidCase { "backslash_is_a_name_character", "/a\\..\\b", true }),
    [](const testing::TestParamInfo<ValidCase> &i) { return std::string(i.param.name); });

TEST(PathHelpers, CombineNormaliseAndUnder)
{
    // Exactly one slash joins the parts, whether both sides bring one or neither does. An empty
    // left side still gets the slash, so a relative name turns into the absolute /b.
    EXPECT_EQ(CombinePath(QStringLiteral("/a/"), QStringLiteral("/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(CombinePath(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(CombinePath(QString(), QStringLiteral("b")), QStringLiteral("/b"));
    QString p = QStringLiteral("/x//y///z/");
    // With true the trailing slash goes as well as the repeated ones.
    NormalizePath(p, true);
    EXPECT_EQ(p, QStringLiteral("/x/y/z"));
    QString root = QStringLiteral("//");
    // The root keeps its one slash and is not stripped down to an empty string.
    NormalizePath(root, true);
    EXPECT_EQ(root, QStringLiteral("/"));
    // A path counts as under itself, and the match must end at a component boundary: /ab shares
    // the letters of /a but is not under it.
    EXPECT_TRUE(IsPathUnder(QStringLiteral("/a"), QStringLiteral("/a/b/c")));
    EXPECT_FALSE(IsPathUnder(QStringLiteral("/a"), QStringLiteral("/A/b")));
    EXPECT_FALSE(IsPathUnder(QStringLiteral("/a"), QStringLiteral("/ab")));
    EXPECT_TRUE(IsPathUnder(QStringLiteral("/a"), QStringLiteral("/a")));
    EXPECT_TRUE(IsAbsolutePath(QStringLiteral("/x")));
    EXPECT_FALSE(IsAbsolutePath(QStringLiteral("C:\\x")));
    // The extension is compared without case and taken from the last component only, so the dot in
    // the folder name d.txt does not count.
    EXPECT_TRUE(PathHasExtension(QStringLiteral("/d/a.TXT"), { QStringLiteral(".txt") }));
    EXPECT_FALSE(PathHasExtension(QStringLiteral("/d.txt/a"), { QStringLiteral(".txt") }));
    // Nothing in an empty string is other than a wildcard, so the answer is true.
    EXPECT_TRUE(IsAllWildcards(QString()));
    EXPECT_FALSE(IsAllWildcards(QStringLiteral("*a")));
}

TEST(PathHelpers, FoldersAndMergeCopy)
{
    vrtest::TempDir tmp;
    // Missing parents are made on the way and a trailing slash is accepted. The same call on an
    // existing folder succeeds too.
    EXPECT_TRUE(CreateFolderPath(tmp.file(QStringLiteral("x/y/z/"))));
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("x/y/z"))).isDir());
    EXPECT_TRUE(CreateFolderPath(tmp.file(QStringLiteral("x/y/z"))));
    // A plain file in the place of a parent folder must make the creation fail.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("blocker")), "x");
    EXPECT_FALSE(CreateFolderPath(tmp.file(QStringLiteral("blocker/sub"))));
    EXPECT_FALSE(GetTempFolder().isEmpty());
    EXPECT_TRUE(
        GetUserDataFolder(true).endsWith(QLatin1String("/data")) || !GetUserDataFolder(true).isEmpty());

    // src/Data -> dst where dst/Data exists: files merged, sub-folders merged the same way.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/Data/a.txt")), "new a");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/Data/sub/b.txt")), "b");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("dst/Data/a.txt")), "old a");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("dst/Data/keep.txt")), "keep");
    RecordingPrompts replace;
    // The scripted answer keeps the old file. Refusing one replacement is not a cancel, so the
    // copy still returns true and goes on with sub/b.txt.
    replace.answerReplace({ pf::fs::ReplaceAnswer::No });
    ShellCopyCallbacks cb;
    cb.prompts = &replace;
    EXPECT_TRUE(ShellCopyMerge(nullptr, tmp.file(QStringLiteral("src/Data")), tmp.file(QStringLiteral("dst")),
        0, QStringLiteral("Copying"), false, cb));
    // Only a.txt exists on both sides; sub is new in dst/Data, so it raises no question.
    ASSERT_EQ(replace.asked.size(), 1);
    EXPECT_EQ(replace.last().path, tmp.file(QStringLiteral("dst/Data/a.txt")));
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("dst/Data/a.txt"))), QByteArray("old a"));
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("dst/Data/sub/b.txt"))), QByteArray("b"));
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("dst/Data/keep.txt"))), QByteArray("keep"));
    // Quiet: no question, replaced.
    EXPECT_TRUE(ShellCopyMerge(nullptr, tmp.file(QStringLiteral("src/Data")), tmp.file(QStringLiteral("dst")),
        0, QStringLiteral("Copying"), true, cb));
    // The list still holds the single question from the first copy, so the quiet run added none.
    EXPECT_EQ(replace.asked.size(), 1);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("dst/Data/a.txt"))), QByteArray("new a"));
    // A new destination: one copy of the whole tree; a cancel makes it false.
    EXPECT_TRUE(ShellCopyMerge(nullptr, tmp.file(QStringLiteral("src/Data")), tmp.file(QStringLiteral("x")),
        0, QStringLiteral("Copying"), true));
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("x/Data/sub/b.txt"))), QByteArray("b"));
    ShellCopyCallbacks cancel;
    // Returning false from the progress callback asks the copy to stop.
    cancel.progress = [](const QString &, qint64, qint64) { return false; };
    EXPECT_FALSE(ShellCopyMerge(nullptr, tmp.file(QStringLiteral("src/Data")),
        tmp.file(QStringLiteral("x/y")), 0, QStringLiteral("Copying"), true, cancel));
}

} // namespace
