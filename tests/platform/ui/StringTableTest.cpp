/*
 * Looks up texts by id in the string tables registered in this process, splits command texts at
 * their line breaks, and runs two Python scripts on small files written for the purpose. The
 * lookup tests share one process-wide set of tables: the compiled-in table is there from start-up,
 * and a test adds its own through a scoped Registration that ends with its block or test. The
 * script tests work in a temporary directory, start the script as a child process and judge it by
 * exit code, error output and the files it leaves. The generator's results are also checked from
 * inside, through the ids that its header gives this program.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/PfStringsTest.h"

#include <QFile>

using pf::StringTable;

// The table TestTable.strings is compiled into this test and registered at
// start-up under the name "PfStringsTest".

TEST(StringTable, GeneratedTable_HoldsEveryTextAsWritten)
{
    struct Row
    {
        int id;
        QString text;
    };
    const Row rows[] = {
        { 100, QStringLiteral("plain") },
        { 101, QStringLiteral("semi;colon [bracket] and ]reverse[") },
        { 102, QStringLiteral("quote \"x\" and back\\slash") },
        { 103, QStringLiteral("two\nlines\tand tab") },
        { 104, QStringLiteral(u"\u00e9 UTF-8 \u20ac") },
        { 106, QStringLiteral("prompt text\ntip text\nMenu\nLabel") },
        { 107, QStringLiteral("leading zeros") },
        { 65535, QStringLiteral("last id") },
    };
    // Each text is read in three ways that must agree: across all tables by text() and
    // loadString(), and within one named table by find(). The last row, 65535, is the highest id
    // the generator accepts; it refuses 65536 further down.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(StringTable::text(r.id), r.text);
        EXPECT_EQ(pf::loadString(r.id), r.text);
        EXPECT_EQ(StringTable::find(u"PfStringsTest", r.id), std::optional<QString>(r.text));
    }
}

TEST(StringTable, EmptyText_IsPresentButEmpty)
{
    // An entry with an empty text still counts as an entry. The optional must therefore hold a
    // value; comparing that value with QString() accepts a null or an empty string, since Qt
    // treats the two as equal.
    EXPECT_TRUE(StringTable::contains(105));
    EXPECT_EQ(StringTable::find(105), std::optional<QString>(QString()));
}

TEST(StringTable, MissingId_GivesEmptyString)
{
    // 99 and 108 lie just outside the run of ids from 100, and 65534 just below the last one. The
    // final two do not fit in 16 bits: cut down to 16 bits, -1 would become 65535 and wrongly find
    // "last id", and 70000 would become 4464.
    for (int id : { 0, 99, 108, 65534, -1, 70000 }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(StringTable::contains(id));
        EXPECT_EQ(StringTable::find(id), std::nullopt);
        // isNull() is stricter than a comparison with an empty string, which a null and an empty
        // QString both pass.
        EXPECT_TRUE(StringTable::text(id).isNull());
        EXPECT_TRUE(pf::loadString(id).isNull());
    }
    // A named search fails in the same way for an unknown table and for an unknown id in a known
    // table.
    EXPECT_EQ(StringTable::find(u"NoSuchTable", 100), std::nullopt);
    EXPECT_EQ(StringTable::find(u"PfStringsTest", 99), std::nullopt);
}

TEST(StringTable, SeveralTables_SearchedInRegistrationOrder)
{
    // 54900 is also held by a table registered earlier, so it shows which table wins, while 200 is
    // new and shows that the search goes on to later tables. The array stands outside the inner
    // block and so outlives the registration that points to it.
    const StringTable::Entry extra[] = { { 54900, "later table" }, { 200, "only in the later table" } };
    {
        StringTable::Registration reg(u"Later", extra, std::size(extra));
        EXPECT_EQ(StringTable::text(54900), QStringLiteral("the test program's own text"));
        EXPECT_EQ(StringTable::text(200), QStringLiteral("only in the later table"));
        // Naming the table reaches the text that the unnamed search hides behind the earlier
        // table.
        EXPECT_EQ(StringTable::find(u"Later", 54900), std::optional<QString>(QStringLiteral("later table")));
    }
    // Gone with its registration, as when a library unloads.
    EXPECT_FALSE(StringTable::contains(200));
    EXPECT_EQ(StringTable::find(u"Later", 54900), std::nullopt);
}

TEST(StringTable, SameNameTwice_SecondIsRefusedAndFirstStays)
{
    const StringTable::Entry other[] = { { 100, "impostor" } };
    {
        // The name is already taken, so this object adds nothing. Its destructor still runs at the
        // closing brace, and must then not remove the table that owns the name.
        StringTable::Registration reg(u"PfStringsTest", other, std::size(other));
        EXPECT_EQ(StringTable::text(100), QStringLiteral("plain"));
    }
    // The refused registration must not take the first one with it.
    EXPECT_EQ(StringTable::text(100), QStringLiteral("plain"));
}

TEST(StringTable, UnsortedEntriesWithDuplicate_FirstTextWins)
{
    // The ids come as 303, 301, 302, 302, so a lookup may not count on the order given. If entries
    // are sorted for searching, equal ids must keep their order, or 302 could answer "b2" instead
    // of "b1".
    const StringTable::Entry rows[] = { { 303, "c" }, { 301, "a" }, { 302, "b1" }, { 302, "b2" } };
    StringTable::Registration reg(u"Unsorted", rows, std::size(rows));
    EXPECT_EQ(StringTable::text(301), QStringLiteral("a"));
    EXPECT_EQ(StringTable::text(302), QStringLiteral("b1"));
    EXPECT_EQ(StringTable::text(303), QStringLiteral("c"));
}

TEST(CommandString, Parts_SplitAtLineBreaks)
{
    struct Row
    {
        const char16_t *command;
        int index;
        const char16_t *expected;
    };
    // Parts count from 0. Empty parts count too: in "\n\nmenu" parts 0 and 1 are empty and "menu"
    // is part 2, so breaks in a row must not be merged. An index past the last part, or a negative
    // one, gives an empty string and no error.
    const Row rows[] = {
        { u"prompt\ntip\nmenu\nlabel", 0, u"prompt" },
        { u"prompt\ntip\nmenu\nlabel", 1, u"tip" },
        { u"prompt\ntip\nmenu\nlabel", 2, u"menu" },
        { u"prompt\ntip\nmenu\nlabel", 3, u"label" },
        { u"prompt\ntip\nmenu\nlabel", 4, u"" },
        { u"prompt\ntip", 2, u"" },
        { u"prompt only", 0, u"prompt only" },
        { u"prompt only", 1, u"" },
        { u"\n\nmenu", 2, u"menu" },
        { u"\n\nmenu", 1, u"" },
        { u"a\nb", -1, u"" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.command).toStdString() + " #" + std::to_string(r.index));
        EXPECT_EQ(pf::commandSubString(QStringView(r.command), r.index), QString::fromUtf16(r.expected));
    }
}

TEST(CommandString, Tooltip_IsAllAfterFirstBreakAtMost80)
{
    const QString eighty(80, QLatin1Char('x'));
    struct Row
    {
        QString command;
        QString expected;
    };
    // The limit applies to what follows the first break. Eighty characters pass whole; with "yz"
    // added there are 82, and the last two are dropped. A text without a break, or with nothing
    // after it, has no tooltip.
    const Row rows[] = {
        { QStringLiteral("prompt\ntip"), QStringLiteral("tip") },
        // The rest of the text, later breaks included, as the tip windows show it.
        { QStringLiteral("prompt\ntip\nmenu\nlabel"), QStringLiteral("tip\nmenu\nlabel") },
        { QStringLiteral("no break"), QString() },
        { QStringLiteral("prompt\n"), QString() },
        { QStringLiteral("p\n") + eighty, eighty },
        { QStringLiteral("p\n") + eighty + QStringLiteral("yz"), eighty },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command.toStdString());
        EXPECT_EQ(pf::commandTooltip(r.command), r.expected);
    }
}

// The generator refuses a damaged file with a message naming the line.
struct BadTable
{
    // Becomes the end of the test's name, so it must be unique among the rows and made of
    // characters GoogleTest accepts there.
    const char *name;
    // Written to the file byte for byte. Built from a plain literal, it would end at the first
    // zero byte.
    QByteArray content;
    // A part of the expected error output, not the whole of it.
    const char *message;
};

// GoogleTest finds this overload by the argument's type and uses it to show the row; without it a
// failure would print the struct's raw bytes.
void PrintTo(const BadTable &row, std::ostream *os)
{
    *os << row.name;
}

class StringTableGenerator : public ::testing::TestWithParam<BadTable>
{
};

// A refused file must give a failing exit code, an error naming the place and no output at all,
// neither source nor header.
TEST_P(StringTableGenerator, BadFile_FailsWithLineAndReason)
{
    vrtest::TempDir dir;
    QFile in(dir.file(QStringLiteral("bad.strings")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(GetParam().content);
    // Closing flushes QFile's buffer; the script could otherwise read an incomplete file.
    in.close();
    const QString out = dir.file(QStringLiteral("out.cpp"));
    QByteArray stdOut, stdErr;
    const QString header = dir.file(QStringLiteral("out.h"));
    const int rc = vrtest::runTool(QStringLiteral(VR_PYTHON3),
        { QStringLiteral(VR_STRINGS_SCRIPT), in.fileName(), QStringLiteral("Bad"), QStringLiteral("--source"),
            out, QStringLiteral("--header"), header },
        &stdOut, &stdErr);
    EXPECT_NE(rc, 0);
    EXPECT_THAT(stdErr.toStdString(), ::testing::HasSubstr(GetParam().message));
    // Checked for both outputs, so that a build cannot go on with half a table.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(header));
}

INSTANTIATE_TEST_SUITE_P(Rows, StringTableGenerator,
    ::testing::Values(
        BadTable { "NoTab", "1\tok\n2 missing tab\n", "bad.strings:2: expected <id><TAB><text>" },
        BadTable { "NoId", "\ttext\n", "bad.strings:1: expected <id><TAB><text>" },
        BadTable { "DuplicateId", "7\ta\n# c\n7\tb\n", "bad.strings:3: id 7 already given on line 1" },
        BadTable { "IdTooLarge", "65536\tx\n", "bad.strings:1: id 65536 is out of range" },
        BadTable { "IdTooLong", "1234567\tx\n", "bad.strings:1: id 1234567 is out of range" },
        BadTable { "UnknownEscape", "1\ta\\qb\n", "bad.strings:1: unknown escape" },
        BadTable { "TrailingBackslash", "1\tab\\\n", "bad.strings:1: unknown escape" },
        BadTable { "EscapedBackslashThenLetter", "1\ta\\\\\\q\n", "bad.strings:1: unknown escape" },
        BadTable { "ControlCharacter", "1\ta\x01z\n", "control characters are not allowed" },
        BadTable { "SymbolWithBlank", "1\tIDS A\tx\n", "bad.strings:1: bad symbol 'IDS A'" },
        BadTable { "SymbolStartsWithDigit", "1\t2ND\tx\n", "bad.strings:1: bad symbol '2ND'" },
        BadTable { "EmptySymbol", "1\t\tx\n", "bad.strings:1: bad symbol ''" },
        BadTable { "DuplicateSymbol", "1\tIDS_A\tx\n2\tIDS_A\ty\n",
            "bad.strings:2: symbol IDS_A already given on line 1" },
        BadTable { "TabInText", "1\tIDS_A\tx\ty\n", "bad.strings:1: a tab in the text" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringTableGenerator, GoodFile_WritesRegistration)
{
    vrtest::TempDir dir;
    QFile in(dir.file(QStringLiteral("good.strings")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // Two levels of escaping meet here. The four backslashes in this literal put two into the
    // file, the script reads those as one, and the generated C++ source spells that one as two
    // again. The quotes stand bare in the file and are escaped in the output.
    in.write("5\ta\\\\n \"q\"\n6\tends in a backslash\\\\\n7\tnext line\n");
    in.close();
    const QString out = dir.file(QStringLiteral("out.cpp"));
    QByteArray stdErr;
    // Run without --header, which is optional. ASSERT stops the test here on failure, as the
    // checks below need the generated file.
    ASSERT_EQ(vrtest::runTool(QStringLiteral(VR_PYTHON3),
                  { QStringLiteral(VR_STRINGS_SCRIPT), in.fileName(), QStringLiteral("Good"),
                      QStringLiteral("--source"), out },
                  nullptr, &stdErr),
        0)
        << stdErr.toStdString();
    QFile gen(out);
    ASSERT_TRUE(gen.open(QIODevice::ReadOnly));
    const std::string source = gen.readAll().toStdString();
    // An escaped backslash before 'n' stays a backslash and a letter.
    EXPECT_THAT(source, ::testing::HasSubstr("{5, \"a\\\\n \\\"q\\\"\"},"));
    // A backslash at the end of a line does not join the next line.
    EXPECT_THAT(source, ::testing::HasSubstr("{6, \"ends in a backslash\\\\\"},"));
    EXPECT_THAT(source, ::testing::HasSubstr("{7, \"next line\"},"));
    // The registration carries the name given on the command line, not that of the input file.
    EXPECT_THAT(source, ::testing::HasSubstr("kRegistration(u\"Good\""));
}

TEST(StringTableGenerator, Symbols_NameTheirIdsInTheHeader)
{
    vrtest::TempDir dir;
    QFile in(dir.file(QStringLiteral("named.strings")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // One line with a symbol, one without, and one whose id has leading zeros. The script tells
    // the forms apart by the number of tabs.
    in.write("# a comment\n32001\tIDS_SEEK_FAILED\tSeek failure on %s!\n32002\tno name\n00107\t_Lead\tx\n");
    in.close();
    const QString out = dir.file(QStringLiteral("out.cpp"));
    const QString header = dir.file(QStringLiteral("strings/Named.h"));
    QByteArray stdErr;
    ASSERT_EQ(vrtest::runTool(QStringLiteral(VR_PYTHON3),
                  { QStringLiteral(VR_STRINGS_SCRIPT), in.fileName(), QStringLiteral("Named"),
                      QStringLiteral("--source"), out, QStringLiteral("--header"), header },
                  nullptr, &stdErr),
        0)
        << stdErr.toStdString();
    QFile gen(out);
    ASSERT_TRUE(gen.open(QIODevice::ReadOnly));
    const std::string source = gen.readAll().toStdString();
    // The symbol is no part of the text.
    EXPECT_THAT(source, ::testing::HasSubstr("{32001, \"Seek failure on %s!\"},"));
    EXPECT_THAT(source, ::testing::HasSubstr("{32002, \"no name\"},"));
    QFile ids(header);
    ASSERT_TRUE(ids.open(QIODevice::ReadOnly));
    const std::string names = ids.readAll().toStdString();
    EXPECT_THAT(names, ::testing::HasSubstr("#pragma once"));
    EXPECT_THAT(names, ::testing::HasSubstr("constexpr int IDS_SEEK_FAILED = 32001;\n"));
    // The zeros must go: C++ reads 00107 as octal, which is 71. The line break in the expected
    // text makes sure that nothing follows the value.
    EXPECT_THAT(names, ::testing::HasSubstr("constexpr int _Lead = 107;\n"));
    // An id without a symbol has no place in the header.
    EXPECT_THAT(names, ::testing::Not(::testing::HasSubstr("32002")));
}

TEST(StringTableGenerator, NamedIdsOfTheTestTable_CompileAndLookUp)
{
    // These names come from the included header, so a missing one already stops this test from
    // compiling.
    EXPECT_EQ(IDS_TEST_PLAIN, 100);
    EXPECT_EQ(pf::loadString(IDS_TEST_PLAIN), QStringLiteral("plain"));
    EXPECT_EQ(pf::loadString(IDS_TEST_LAST), QStringLiteral("last id"));
}

// The rewrite of numeric ids into names, as a later pass runs it over code.
TEST(StringIdsTool, NamesTheIdsOfTheGivenCallsAndIncludesTheHeader)
{
    vrtest::TempDir dir;
    const QString table = dir.file(QStringLiteral("Desk.strings"));
    // 52317 has no symbol, so the tool has nothing to put in its place.
    vrtest::writeFileBytes(
        table, "52315\tIDS_CANCEL_LOAD\tCancel?\n52316\tIDS_CANCEL_SAVE\tCancel!\n52317\tunnamed\n");
    const QString other = dir.file(QStringLiteral("Other.strings"));
    vrtest::writeFileBytes(other, "52316\tIDS_OTHER\tx\n");
    const QString code = dir.file(QStringLiteral("a.cpp"));
    // Each use tries one rule. loadString is handled without being asked for, and message because
    // --call names it. Both branches of the conditional are replaced, but the second argument of
    // message, the call to other, the plain assignment and the comment keep their numbers.
    vrtest::writeFileBytes(code,
        "#include \"a.h\"\n"
        "\n"
        "void f(bool busy)\n"
        "{\n"
        "    pf::loadString(52315);\n"
        "    message(busy ? 52315 : 52316, 52316);\n"
        "    other(52315);\n"
        "    pf::loadString(52317);\n"
        "    int x = 52315; // 52316\n"
        "}\n");
    QByteArray out, err;
    // The exit code reports that an id was kept, but the ids that could be named are still
    // rewritten.
    EXPECT_EQ(vrtest::runTool(QStringLiteral(VR_PYTHON3),
                  { QStringLiteral(VR_STRING_IDS_TOOL), QStringLiteral("--table"), table,
                      QStringLiteral("--call"), QStringLiteral("message"), code },
                  &out, &err),
        1); // one id stays unnamed
    EXPECT_THAT(err.toStdString(), ::testing::HasSubstr("kept 52317: no table names it"));
    // The new include follows the existing one and takes its name from the table file,
    // Desk.strings giving strings/Desk.h.
    EXPECT_EQ(vrtest::fileBytes(code),
        QByteArray("#include \"a.h\"\n"
                   "#include \"strings/Desk.h\"\n"
                   "\n"
                   "void f(bool busy)\n"
                   "{\n"
                   "    pf::loadString(IDS_CANCEL_LOAD);\n"
                   "    message(busy ? IDS_CANCEL_LOAD : IDS_CANCEL_SAVE, 52316);\n"
                   "    other(52315);\n"
                   "    pf::loadString(52317);\n"
                   "    int x = 52315; // 52316\n"
                   "}\n"));

    // An id that two given tables name stays a number.
    vrtest::writeFileBytes(code, "x = loadString(52316);\n");
    EXPECT_EQ(vrtest::runTool(QStringLiteral(VR_PYTHON3),
                  { QStringLiteral(VR_STRING_IDS_TOOL), QStringLiteral("--table"), table,
                      QStringLiteral("--table"), other, code },
                  &out, &err),
        1);
    EXPECT_THAT(err.toStdString(), ::testing::HasSubstr("kept 52316: named by several tables"));
    // With nothing replaced, no include is added either.
    EXPECT_EQ(vrtest::fileBytes(code), QByteArray("x = loadString(52316);\n"));
}
