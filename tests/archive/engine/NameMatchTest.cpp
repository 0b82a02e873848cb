// ALName case modes, comparisons and edits; ALStatus; the wildcard language.
#include "tests/support/GTestQt.h"

#include "archive/engine/ALMatch.h"
#include "archive/engine/ALName.h"
#include "archive/engine/ALStatus.h"

#include <cctype>
#include <string>

// Checks ALName, ALStatus and the wildcard functions mostly through tables, each row holding an
// input and the result worked out by hand. An ALName folds its text by its case mode when the text
// is set and keeps the text before it as the old name; comparisons, folder tests and wildcard
// matches then go by the mode of the name they are called on. ALStatus pairs a code with a detail
// text that copies hold for themselves. The pattern tests cover matche with its result codes,
// match as its yes-or-no form, and the separate syntax check.
TEST(ALName, CaseModes_AppliedOnAssignment)
{
    struct Row
    {
        ALCase mode;
        const char *stored;
    };
    const Row rows[] = { { AL_UPPER, "DOCS\\READ.ME" }, { AL_LOWER, "docs\\read.me" },
        { AL_MIXED, "Docs\\Read.Me" }, { AL_IGNORE_CASE, "Docs\\Read.Me" } };
    for (const Row &r : rows) {
        ALName n("x", r.mode);
        n = "Docs\\Read.Me";
        EXPECT_STREQ(n.GetSafeName(), r.stored) << r.mode;
        // The constructor folds too: the first text "x" is already "X" under AL_UPPER when the
        // assignment makes it the old name.
        EXPECT_STREQ(n.GetSafeOldName(), r.mode == AL_UPPER ? "X" : "x") << r.mode;
    }
}

TEST(ALName, OldName_KeepsOnlyTheTextBeforeTheLastAssignment)
{
    ALName n("first");
    EXPECT_STREQ(n.GetSafeOldName(), "");
    // A name that was never reassigned has a null old name; only the Safe getter turns that into
    // "".
    EXPECT_EQ(n.GetOldName(), nullptr);
    n = "second";
    n = "third";
    EXPECT_STREQ(n.GetSafeName(), "third");
    EXPECT_STREQ(n.GetSafeOldName(), "second");
    // If this counted as a normal assignment, "third" would become the old text and "second" would
    // be lost.
    n = n.GetName(); // its own text: nothing changes
    EXPECT_STREQ(n.GetSafeOldName(), "second");
    // The source is the very text that the assignment replaces, so it has to be copied before the
    // old one is released. The two texts end up swapped.
    n = n.GetOldName(); // its old text, which the assignment lets go
    EXPECT_STREQ(n.GetSafeName(), "second");
    EXPECT_STREQ(n.GetSafeOldName(), "third");
    ALName upper("a\\b\\file.txt", AL_UPPER);
    upper.StripPath();
    EXPECT_STREQ(upper.GetSafeName(), "FILE.TXT");
    // The pointer leads into the middle of the name's own text, so a check for the same start
    // address is not enough: the tail must be read before the text goes.
    upper = upper.GetName() + 1; // a tail of its own text
    EXPECT_STREQ(upper.GetSafeName(), "ILE.TXT");
}

TEST(ALName, EmptyText_IsATextAndBecomesAnOldTextLikeAnyOther)
{
    ALName n("");
    ASSERT_NE(n.GetName(), nullptr);
    EXPECT_STREQ(n.GetName(), "");
    EXPECT_EQ(n.Empty(), 1);
    EXPECT_EQ(n.Length(), 0u);
    n = ""; // another empty text, not the name's own
    ASSERT_NE(n.GetOldName(), nullptr);
    EXPECT_STREQ(n.GetOldName(), "");
    n = "x";
    n = "";
    EXPECT_STREQ(n.GetOldName(), "x");
    EXPECT_EQ(n.Empty(), 1);
    // A copy takes the current text only, not the old one.
    const ALName copy(n);
    EXPECT_STREQ(copy.GetName(), "");
    EXPECT_EQ(copy.GetOldName(), nullptr);
    EXPECT_STREQ((n + "abc").GetSafeName(), "abc");
    // The sum keeps the left operand's case mode, so the added "cd" is folded as well.
    EXPECT_STREQ((ALName("Ab", AL_UPPER) + "cd").GetSafeName(), "ABCD");
}

TEST(ALName, Compare_FollowsTheCaseModeAndReadsBackslashAsSlash)
{
    struct Row
    {
        ALCase mode;
        const char *a;
        const char *b;
        int expected;
    };
    // The right-hand name is AL_MIXED in each row, so the left one alone decides: under
    // AL_IGNORE_CASE the first pair is equal, under AL_MIXED 'D' (0x44) sorts before 'd' (0x64),
    // giving -1. Byte 0xC3 is 195 and sorts after 'e' (101); as a signed char it would be negative
    // and sort before it.
    const Row rows[] = {
        { AL_IGNORE_CASE, "DATA\\X.TXT", "data/x.txt", 0 }, { AL_MIXED, "DATA\\X.TXT", "data/x.txt", -1 },
        { AL_MIXED, "a/b", "a\\b", 0 }, { AL_UPPER, "abc", "ABC", 0 }, { AL_LOWER, "ABC", "abd", -1 },
        { AL_MIXED, "b", "a", 1 }, { AL_MIXED, "\xC3\xA9", "e", 1 }, // unsigned bytes
    };
    for (const Row &r : rows)
        EXPECT_EQ(ALName(r.a, r.mode).Compare(ALName(r.b, AL_MIXED)), r.expected) << r.a << " vs " << r.b;
}

// Compare and the compare key against copies folded by the case rule, '\\'
// read as '/', compared as unsigned bytes.
TEST(ALName, CompareAndKey_AgreeWithFoldedCopies)
{
    // The characters '[', '_' and '`' lie between 'Z' and 'a', so their place shows which way case
    // is folded: '_' (0x5F) comes after 'A' (0x41) but before 'a' (0x61). Folding to upper instead
    // of lower would reverse such pairs.
    const char *const texts[] = { "", "a", "A", "a/b", "a\\b", "A\\B", "a/b/", "ab", "a.b", "a0", "\xC3\xA9",
        "\xC3\x89", "e", "Z", "z", "[", "_", "`", "\\", "/" };
    const auto folded = [](std::string s, ALCase mode) {
        for (char &c : s) {
            // toupper and tolower need a value in the unsigned char range; a negative char would
            // be undefined behaviour.
            const int u = static_cast<unsigned char>(c);
            c = static_cast<char>(mode == AL_UPPER ? std::toupper(u)
                    : mode == AL_MIXED             ? u
                                                   : std::tolower(u));
            // Comes after the case step and in all modes, so '\\' sorts at the place of '/' (0x2F)
            // and not at its own (0x5C).
            if (c == '\\')
                c = '/';
        }
        return s;
    };
    for (const ALCase mode : { AL_UPPER, AL_LOWER, AL_MIXED, AL_IGNORE_CASE }) {
        for (const char *x : texts) {
            for (const char *y : texts) {
                const ALName a(x, mode);
                const ALName b(y, mode);
                const int r = folded(x, mode).compare(folded(y, mode));
                // std::string::compare promises only a sign, while Compare returns exactly -1, 0
                // or 1.
                const int expected = r < 0 ? -1 : (r > 0 ? 1 : 0);
                EXPECT_EQ(a.Compare(b), expected) << int(mode) << ": " << x << " vs " << y;
                // appendCompareKey adds to what is there, so each name starts with an empty
                // string. Comparing the keys as plain strings must give the same order as Compare,
                // or sorting by key would differ from comparing the names.
                std::string ka, kb;
                a.appendCompareKey(ka);
                b.appendCompareKey(kb);
                EXPECT_EQ(ka < kb ? -1 : (kb < ka ? 1 : 0), expected)
                    << int(mode) << ": " << x << " vs " << y;
            }
        }
    }
}

// The argument is the folder and the object the path within it. A separator of either kind must
// follow the prefix, so "doc" does not hold "docs/a.txt", a folder is not part of itself, and a
// folder given with its own trailing separator does not match.
TEST(ALName, IsDirPart_NeedsAWholeFolderPrefix)
{
    EXPECT_EQ(ALName("docs/a.txt").IsDirPart(ALName("docs")), 1);
    EXPECT_EQ(ALName("docs/a.txt").IsDirPart(ALName("doc")), 0);
    EXPECT_EQ(ALName("docs").IsDirPart(ALName("docs")), 0);
    EXPECT_EQ(ALName("DOCS\\a.txt", AL_IGNORE_CASE).IsDirPart(ALName("docs")), 1);
    EXPECT_EQ(ALName("docs\\a.txt").IsDirPart(ALName("docs")), 1);
    EXPECT_EQ(ALName("docs/a.txt").IsDirPart(ALName("docs\\")), 0);
    EXPECT_EQ(ALName("docs/sub/a").IsDirPart(ALName("docs\\sub")), 1);
    EXPECT_EQ(ALName("DOCS/a.txt").IsDirPart(ALName("docs")), 0);
    EXPECT_EQ(ALName("docsa.txt").IsDirPart(ALName("docs")), 0);
}

TEST(ALName, Edits_GiveTheWorkedValues)
{
    struct Row
    {
        const char *name;
        const char *text;
        std::function<void(ALName &)> edit;
        const char *expected;
    };
    // Some rows pin results that are easy to misjudge. ChangeExtension takes the dot in "dir.v2"
    // and drops the file name behind it. ChangeTrailingChar has three cases: add ".1" without a
    // dot, replace everything from the 0 after ".0", or else replace the last character. StripPath
    // cuts at a backslash if there is one, even when a slash comes later, so "a\\b/c" gives "b/c".
    const std::vector<Row> rows = {
        { "ChangeExtension searches the whole text", "C:\\dir.v2\\file",
            [](ALName &n) { n.ChangeExtension(".bak"); }, "C:\\dir.bak" },
        { "ChangeExtension appends", "archive", [](ALName &n) { n.ChangeExtension(".zip"); }, "archive.zip" },
        { "ChangeTrailingChar without dot", "name", [](ALName &n) { n.ChangeTrailingChar('1'); }, "name.1" },
        { "ChangeTrailingChar after .0", "arc.0zz", [](ALName &n) { n.ChangeTrailingChar('2'); }, "arc.2" },
        { "ChangeTrailingChar last char", "arc.zip", [](ALName &n) { n.ChangeTrailingChar('1'); },
            "arc.zi1" },
        { "ZipName drive", "C:\\data\\x.txt", [](ALName &n) { n.ZipName(); }, "data/x.txt" },
        { "ZipName share", "\\\\server\\share\\a\\b.txt", [](ALName &n) { n.ZipName(); }, "a/b.txt" },
        { "ZipName leading slash", "/x", [](ALName &n) { n.ZipName(); }, "x" },
        { "StripPath backslash first", "a/b\\c", [](ALName &n) { n.StripPath(); }, "c" },
        { "StripPath backslash before slash", "a\\b/c", [](ALName &n) { n.StripPath(); }, "b/c" },
        { "StripPath colon", "C:x", [](ALName &n) { n.StripPath(); }, "x" },
        { "StripFileName", "dir\\sub\\f.txt", [](ALName &n) { n.StripFileName(); }, "dir\\sub\\" },
        { "StripFileName without separator", "f.txt", [](ALName &n) { n.StripFileName(); }, "" },
    };
    for (const Row &r : rows) {
        ALName n(r.text);
        r.edit(n);
        EXPECT_STREQ(n.GetSafeName(), r.expected) << r.name;
    }
    // An edit keeps the text before it as the old name, just as an assignment does. The temporary
    // lives until the end of the full expression, so the pointer is still good during the
    // comparison.
    EXPECT_STREQ(ALName("C:\\dir.v2\\file").ChangeExtension(".bak").GetSafeOldName(), "C:\\dir.v2\\file");
    EXPECT_STREQ((ALName("ab", AL_UPPER) + "cd").GetSafeName(), "ABCD");
}

TEST(ALName, WildCardMatch_FoldsCaseAndTreatsDotStarAsOptional)
{
    struct Row
    {
        const char *name;
        ALCase mode;
        const char *pattern;
        int expected;
    };
    // A backslash in the pattern has two readings: before an ordinary letter it is a folder
    // separator, before a star it makes the star literal. So "docs\\a.*" finds "docs/a.txt", but
    // "docs\\*.txt" does not. An invalid pattern gives 0, the same as no match.
    const Row rows[] = {
        { "readme", AL_IGNORE_CASE, "readme.*", 1 }, { "README.TXT", AL_IGNORE_CASE, "readme.*", 1 },
        { "README.TXT", AL_MIXED, "readme.*", 0 }, { "docs\\a.txt", AL_IGNORE_CASE, "docs/*.txt", 1 },
        { "docs/a.txt", AL_IGNORE_CASE, "docs\\a.*", 1 },
        { "docs/a.txt", AL_IGNORE_CASE, "docs\\*.txt", 0 }, // an escaped star
        { "a*b", AL_MIXED, "a\\*b", 1 }, { "axb", AL_MIXED, "a\\*b", 0 },
        { "x", AL_MIXED, "[", 0 }, // invalid pattern
    };
    for (const Row &r : rows)
        EXPECT_EQ(ALName(r.name, r.mode).WildCardMatch(r.pattern), r.expected)
            << r.name << " ~ " << r.pattern;
}

TEST(ALStatus, Detail_DefaultsAndFormatting)
{
    ALStatus s;
    EXPECT_STREQ(s.GetStatusDetail(), "No errors");
    EXPECT_EQ(s.SetError(-1995, "open %s failed (%d)", "a.zip", 7), -1995);
    EXPECT_EQ(int(s), -1995);
    EXPECT_STREQ(s.GetStatusDetail(), "open a.zip failed (7)");
    ALStatus copy;
    copy = s;
    EXPECT_STREQ(copy.GetStatusDetail(), "open a.zip failed (7)");
    // With a null format the detail is a fixed text chosen by the code: the allocation message for
    // -1, "No errors" for 0.
    s.SetError(-1, nullptr);
    EXPECT_STREQ(s.GetStatusDetail(), "Unable to allocate memory for error detail message");
    s.SetError(0, nullptr);
    EXPECT_STREQ(s.GetStatusDetail(), "No errors");
    // Resetting the source leaves the copy's code alone.
    EXPECT_EQ(copy.GetStatusCode(), -1995);
    // An empty detail is a detail; copies keep theirs apart.
    s.SetError(-2, "%s", "");
    EXPECT_STREQ(s.GetStatusDetail(), "");
    const ALStatus second(copy);
    copy.SetError(0, nullptr);
    EXPECT_STREQ(second.GetStatusDetail(), "open a.zip failed (7)");
    copy = s;
    EXPECT_STREQ(copy.GetStatusDetail(), "");
    EXPECT_EQ(int(copy), -2);
}

TEST(Matche, ResultCodes_Table)
{
    struct Row
    {
        const char *pattern;
        const char *text;
        int expected;
    };
    // MATCH_ABORT means the text ran out before the pattern was satisfied, MATCH_END that the
    // pattern ran out first: "abc" on "ab" against "ab" on "abc". MATCH_RANGE and MATCH_LITERAL
    // tell a failed set from a failed plain character. A reversed range such as [c-a] works like
    // [a-c], and an unclosed set is MATCH_PATTERN even when its first character fits.
    const Row rows[] = {
        { "a*c", "abbc", MATCH_VALID },
        { "a*c", "abbd", MATCH_ABORT },
        { "[a-c]x", "bx", MATCH_VALID },
        { "[!a-c]x", "bx", MATCH_RANGE },
        { "[^a-c]x", "dx", MATCH_VALID },
        { "[c-a]x", "bx", MATCH_VALID },
        { "[]", "x", MATCH_PATTERN },
        { "ab", "abc", MATCH_END },
        { "abc", "ab", MATCH_ABORT },
        { "ab*", "ab", MATCH_VALID },
        { "a?c", "abc", MATCH_VALID },
        { "a?c", "ac", MATCH_ABORT },
        { "abd", "abc", MATCH_LITERAL },
        { "*", "", MATCH_VALID },
        { "*.txt", "a.b.txt", MATCH_VALID },
        { "[ab", "a", MATCH_PATTERN },
        { "a\\*", "a*", MATCH_VALID },
        { "*?", "", MATCH_ABORT },
        { "[\\]]x", "]x", MATCH_VALID },
        { "*[xy]", "aay", MATCH_VALID },
        { "", "", MATCH_VALID },
    };
    for (const Row &r : rows)
        EXPECT_EQ(matche(r.pattern, r.text), r.expected) << r.pattern << " ~ " << r.text;
    EXPECT_EQ(match("a*c", "abbc"), 1);
    EXPECT_EQ(match("a*c", "abbd"), 0);
}

TEST(Matche, ManyStars_FinishQuickly)
{
    const std::string text(200, 'a');
    // The text has no 'b', so the match must fail. Trying every way to place the eight 'a's among
    // 200 would take more than 10^13 attempts; an abort from an inner star has to end the outer
    // ones too. A regression shows up as a hang, since nothing here measures time.
    EXPECT_EQ(matche("*a*a*a*a*a*a*a*a*b", text.c_str()), MATCH_ABORT);
}

TEST(IsValidPattern, Errors_Table)
{
    struct Row
    {
        const char *pattern;
        int valid;
        int error;
    };
    // A lone backslash at the end is an error only inside brackets: "[a\\" gives PATTERN_ESC,
    // while "x\\" is valid. A range without an end is PATTERN_RANGE whether the text stops or a
    // ']' follows.
    const Row rows[] = {
        { "[a-", 0, PATTERN_RANGE },
        { "[a-]", 0, PATTERN_RANGE },
        { "[ab", 0, PATTERN_CLOSE },
        { "[]", 0, PATTERN_EMPTY },
        { "[", 0, PATTERN_CLOSE },
        { "[a\\", 0, PATTERN_ESC },
        { "x\\", 1, PATTERN_VALID },
        { "[a-c]*", 1, PATTERN_VALID },
        { "[a-\\", 0, PATTERN_ESC },
        { "plain", 1, PATTERN_VALID },
    };
    for (const Row &r : rows) {
        // A start value that shows the function writes the error for valid patterns too.
        int error = 99;
        EXPECT_EQ(is_valid_pattern(r.pattern, &error), r.valid) << r.pattern;
        EXPECT_EQ(error, r.error) << r.pattern;
    }
    EXPECT_EQ(is_pattern("a*"), 1);
    // is_pattern only looks for wildcard characters: "a[b" counts although its set is never
    // closed, so a yes does not mean the pattern is valid.
    EXPECT_EQ(is_pattern("a[b"), 1);
    EXPECT_EQ(is_pattern("abc"), 0);
}
