/*
 * Checks how the desktop reads its command line, how the values of a portable .ini file are
 * expanded and verified, and how a saved window rectangle is fitted to a screen. Parsing and
 * fitting run from tables, one test a row; the other tests make their own objects and folders and
 * depend on no order. Expected messages are loaded by number from the string table and filled in
 * here, so no wording is repeated in the tests.
 */
#include "tests/support/GTestQt.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopCommandLine.h"
#include "desktop/app/PortableSettings.h"
#include "platform/ui/strings/StringTable.h"

#include <QDir>
#include <QFile>

using Opt = CDesktopCommandLine::Option;

namespace {
// What a parse leaves: the flags in option order, the file argument and the
// .ini path (or "error:<id>" for a failed switch).
struct ParseCase
{
    // Becomes the test's name, so it must be unique and hold only letters, digits or underscores.
    const char *name;
    QString text; // "{dir}" is a temporary folder holding alice.ini and host.ini
    // False just for the blank text in the table. A switch that is ignored or whose path fails
    // still counts as parsed.
    bool parsed;
    // Searched by value, so the order within a row is free.
    std::vector<int> flags; // options set; every other is clear
    QString file;
    // For a failure that names a path the form is "error:<id>|<path>"; the part behind the bar
    // fills the message's "%s".
    QString ini;
};

// The rows share one folder, made once, as parsing only looks for files in it.
class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
protected:
    // gtest calls this once before the first row. The table is built earlier, at program start,
    // when no folder exists yet; that is why rows write "{dir}" and have it expanded in the test's
    // body.
    static void SetUpTestSuite()
    {
        s_dir = new vrtest::TempDir;
        // Empty files will do, as only their presence counts: two carry the names given to
        // setNames, the third is for -i. Each is closed at the end of its pass.
        for (const char *n : { "alice.ini", "host.ini", "named.ini" }) {
            QFile f(s_dir->file(QString::fromLatin1(n)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // Works on its own copy; a text without "{dir}" comes back as it was.
    static QString expand(QString s) { return s.replace(QLatin1String("{dir}"), s_dir->path()); }
    static vrtest::TempDir *s_dir;
};
vrtest::TempDir *CommandLineParse::s_dir = nullptr;

// Builds the expected message as the program should show it, with the field in place of "%s". An
// empty field just removes the mark.
QString errorText(int id, const QString &field)
{
    return pf::loadString(id).replace(QLatin1String("%s"), field);
}
} // namespace

TEST_P(CommandLineParse, FlagsFileAndIniPath)
{
    const ParseCase &c = GetParam();
    CDesktopCommandLine cl;
    // Must come before Parse: "-u{dir}" names a folder only, and the file in it is found by the
    // user's name, alice.ini, as "-c{dir}" finds host.ini.
    cl.setNames(QStringLiteral("alice"), QStringLiteral("host"));
    EXPECT_EQ(cl.Parse(expand(c.text)), c.parsed);
    // Goes through all the numbers, not just the row's, so a flag set by mistake fails too. A new
    // option needs its number here.
    for (int option : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }) {
        const bool expected = std::find(c.flags.begin(), c.flags.end(), option) != c.flags.end();
        EXPECT_EQ(cl.GetOption(option), expected ? 1 : 0) << "option " << option;
    }
    EXPECT_EQ(cl.GetFileArgument(), expand(c.file));
    QString ini = expand(c.ini);
    // "error:52805|/t/none.ini" loses its first 6 characters and splits into the number and the
    // path. The folder was expanded before, so the message holds the real path.
    if (ini.startsWith(QLatin1String("error:"))) {
        const QStringList parts = ini.mid(6).split(QLatin1Char('|'));
        // value(1) gives an empty string when a row has no bar, where an index would run past the
        // end.
        ini = errorText(parts[0].toInt(), parts.value(1));
        EXPECT_TRUE(cl.hasSwitchError());
    } else {
        EXPECT_FALSE(cl.hasSwitchError());
    }
    // One call returns either the path or the message; hasSwitchError tells which. Rows without an
    // .ini switch expect it empty.
    EXPECT_EQ(cl.iniPathOrError(), ini);
}

// "-a1" sets both the given and the value flag, "-a0" just the first, so "off" differs from "not
// said". In LastIniSwitchWins the later -i clears the user flag and also the error that
// "-u/nowhere" alone would leave. An unquoted switch runs on to the next switch, so the file in
// "-m /tmp/a.zrd" is lost, while a quoted path ends at its quote and leaves the file behind it
// readable.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineParse,
    ::testing::Values(ParseCase { "Empty", QStringLiteral("   "), false, {}, {}, {} },
        ParseCase { "AutoAndPortable", QStringLiteral("-a1 -m"), true,
            { Opt::AutoGiven, Opt::AutoValue, Opt::Portable }, {}, {} },
        ParseCase { "AutoZero", QStringLiteral("-a0"), true, { Opt::AutoGiven }, {}, {} },
        ParseCase { "AutoWithBlankIgnored", QStringLiteral("-a 1"), true, {}, {}, {} },
        ParseCase { "AutoOtherIgnored", QStringLiteral("-a2"), true, {}, {}, {} },
        ParseCase { "LetterUpperCaseAndDashes", QStringLiteral("--M"), true, { Opt::Portable }, {}, {} },
        ParseCase { "RedirectCookies", QStringLiteral("-rc"), true, { Opt::RedirectCookies }, {}, {} },
        ParseCase { "RedirectFavourites", QStringLiteral("-rf -m"), true,
            { Opt::RedirectFavourites, Opt::Portable }, {}, {} },
        ParseCase { "RedirectOther", QStringLiteral("-rx"), true, {}, {}, {} },
        ParseCase { "FileOnly", QStringLiteral("/tmp/a.zrd"), true, {}, QStringLiteral("/tmp/a.zrd"), {} },
        ParseCase { "QuotedFile", QStringLiteral("\"/tmp/my desk.zrd\" tail"), true, {},
            QStringLiteral("/tmp/my desk.zrd"), {} },
        ParseCase {
            "SwitchSwallowsUnquotedRest", QStringLiteral("-m /tmp/a.zrd"), true, { Opt::Portable }, {}, {} },
        ParseCase { "UserQuotedFolderThenFile", QStringLiteral("-u\"{dir}\" \"/tmp/b.zrd\""), true,
            { Opt::UserIni }, QStringLiteral("/tmp/b.zrd"), QStringLiteral("{dir}/alice.ini") },
        ParseCase { "UnclosedQuoteTakesRest", QStringLiteral("-i\"{dir}/named.ini  "), true,
            { Opt::NamedIni }, {}, QStringLiteral("{dir}/named.ini") },
        ParseCase { "ComputerFolder", QStringLiteral("-c{dir}"), true, { Opt::ComputerIni }, {},
            QStringLiteral("{dir}/host.ini") },
        ParseCase { "NamedWithBlank", QStringLiteral("-i {dir}/named.ini"), true, { Opt::NamedIni }, {},
            QStringLiteral("{dir}/named.ini") },
        ParseCase { "LastIniSwitchWins", QStringLiteral("-u/nowhere -i{dir}/named.ini"), true,
            { Opt::NamedIni }, {}, QStringLiteral("{dir}/named.ini") },
        ParseCase { "NamedMissing", QStringLiteral("-i{dir}/none.ini"), true, { Opt::NamedIni }, {},
            QStringLiteral("error:52805|{dir}/none.ini") },
        ParseCase { "UserNotFolder", QStringLiteral("-u/nowhere"), true, { Opt::UserIni }, {},
            QStringLiteral("error:52824|/nowhere") },
        ParseCase { "ComputerFolderTrailingSlash", QStringLiteral("-c{dir}/"), true, { Opt::ComputerIni }, {},
            QStringLiteral("{dir}/host.ini") }),
    [](const auto &info) { return std::string(info.param.name); });

// The folder exists in all three steps, so each failure comes from a missing name or file. One
// object is parsed repeatedly, which also shows that a new Parse replaces the last error.
TEST(CommandLine, UserSwitchWithoutUserOrFileNamesTheProblem)
{
    vrtest::TempDir dir;
    CDesktopCommandLine cl;
    // Without a user name there is no file name to look for.
    cl.setNames({}, QStringLiteral("host"));
    cl.Parse(QStringLiteral("-u") + dir.path());
    EXPECT_TRUE(cl.hasSwitchError());
    EXPECT_EQ(cl.iniPathOrError(), pf::loadString(52811));

    // Now the name is known but the folder is empty, so the message gives the full path of
    // bob.ini. The empty computer name serves the -c step below.
    cl.setNames(QStringLiteral("bob"), {});
    cl.Parse(QStringLiteral("-u") + dir.path());
    EXPECT_EQ(cl.iniPathOrError(), errorText(52812, dir.file(QStringLiteral("bob.ini"))));
    cl.Parse(QStringLiteral("-c") + dir.path());
    EXPECT_EQ(cl.iniPathOrError(), pf::loadString(52826));
}

// "--help" and switches the program does not know end the start before
// anything is made; a switch's path and Qt's own options pass.
TEST(CommandLine, HelpAndUnknownSwitchesAreToldBeforeTheStart)
{
    using Check = CDesktopCommandLine::Check;
    // This check is stricter than Parse: "-a2", which Parse ignores, is refused here. The word
    // after "-i" is taken as its path even when it starts with a dash, as in "-odd.ini".
    const struct
    {
        QStringList arguments;
        Check check;
        // The refused argument exactly as typed, or empty for the other results.
        const char *unknown;
    } rows[] = {
        { {}, Check::Start, "" },
        { { QStringLiteral("desk.zrd") }, Check::Start, "" },
        { { QStringLiteral("-a1"), QStringLiteral("-m"), QStringLiteral("-rc"), QStringLiteral("x.zrd") },
            Check::Start, "" },
        { { QStringLiteral("-i"), QStringLiteral("-odd.ini") }, Check::Start, "" },
        { { QStringLiteral("-session"), QStringLiteral("1234"), QStringLiteral("-platform"),
              QStringLiteral("xcb") },
            Check::Start, "" },
        { { QStringLiteral("--help") }, Check::Help, "" },
        { { QStringLiteral("x.zrd"), QStringLiteral("-h") }, Check::Help, "" },
        { { QStringLiteral("--new") }, Check::Unknown, "--new" },
        { { QStringLiteral("-x"), QStringLiteral("desk.zrd") }, Check::Unknown, "-x" },
        { { QStringLiteral("-a2") }, Check::Unknown, "-a2" },
        { { QStringLiteral("-") }, Check::Unknown, "-" },
    };
    for (const auto &r : rows) {
        // New in each pass, so the answer of an earlier row can't satisfy a later one.
        QString unknown;
        EXPECT_EQ(CDesktopCommandLine::checkArguments(r.arguments, &unknown), r.check)
            << r.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(unknown, QString::fromUtf8(r.unknown)) << r.arguments.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(CDesktopCommandLine::usage().contains(QStringLiteral("-i FILE")));
}

// Parse takes one string, so the arguments are joined again, and one with a blank gets its quotes
// back; otherwise "/a b/c.ini" would fall into two words.
TEST(CommandLine, ArgumentsJoinAsAShellHandsThemOver)
{
    EXPECT_EQ(CDesktopCommandLine::joinArguments(
                  { QStringLiteral("-i"), QStringLiteral("/a b/c.ini"), QStringLiteral("x") }),
        QStringLiteral("-i \"/a b/c.ini\" x"));
}

// Both names may occur in one text. A mark of another name stays as written and does not count as
// a replacement.
TEST(NamePlaceholders, ReplacedWithoutRegardToCase)
{
    struct Row
    {
        QString in, out;
        bool replaced;
    };
    for (const Row &r : { Row { QStringLiteral("/d/$USER$.zrd"), QStringLiteral("/d/alice.zrd"), true },
             Row { QStringLiteral("/d/$user$/$Computer$"), QStringLiteral("/d/alice/host"), true },
             Row { QStringLiteral("/d/$other$"), QStringLiteral("/d/$other$"), false },
             Row { QStringLiteral("/d/plain"), QStringLiteral("/d/plain"), false } }) {
        // The function changes its argument in place, and the rows are const.
        QString text = r.in;
        EXPECT_EQ(
            CPortableSettings::ReplaceNamePlaceholders(text, QStringLiteral("alice"), QStringLiteral("host")),
            r.replaced);
        EXPECT_EQ(text, r.out);
    }
}

namespace {
// Puts the section's header before the lines given. The file is closed on return, so the reader
// sees it complete.
void writeIni(const QString &path, const QByteArray &body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Velunor_Desktop]\n" + body);
}
} // namespace

TEST(PortableIni, ValuesExpandedAndChecked)
{
    vrtest::TempDir dir;
    // The template folder must exist, or its value would be listed as failing.
    QDir().mkpath(dir.file(QStringLiteral("tpl")));
    const QString ini = dir.file(QStringLiteral("p.ini"));
    writeIni(ini,
        "Desktop_File=" + dir.file(QStringLiteral("$User$.zrd")).toUtf8()
            + "\nTemplate_Folder=" + dir.file(QStringLiteral("tpl")).toUtf8()
            + "\nAlias_Path=" + dir.file(QStringLiteral("none.zra")).toUtf8() + "\nRead_Only=true\n");
    // Gathers what the check is asked about. The lambda's comma expression adds the path and then
    // returns 0, which accepts the file; the next test refuses with -1.
    QStringList checked;
    CPortableSettings s;
    QString failure;
    // A missing alias file alone does not refuse the file.
    EXPECT_TRUE(s.read(
        ini, [&](const QString &f) { return checked << f, 0; }, {}, QStringLiteral("alice"),
        QStringLiteral("host"), &failure));
    EXPECT_EQ(s.desktopFile, dir.file(QStringLiteral("alice.zrd")));
    // The check sees the name after "$User$" was replaced, and is called once.
    EXPECT_EQ(checked, QStringList { dir.file(QStringLiteral("alice.zrd")) });
    EXPECT_TRUE(s.readOnly);
    EXPECT_EQ(s.aliasPath, dir.file(QStringLiteral("none.zra")));
    EXPECT_TRUE(failure.isEmpty());
}

TEST(PortableIni, FailingValuesListedInTheMessage)
{
    vrtest::TempDir dir;
    const QString ini = dir.file(QStringLiteral("p.ini"));
    // Several values fail at once, to show that reading goes on after the first and gathers them
    // all.
    writeIni(ini,
        "Desktop_File=/no/such.zrd\nTemplate_Folder=/no/folder\nAlias_Path=/no/alias\nRead_Only=Missing\n");
    CPortableSettings s;
    QString failure;
    EXPECT_FALSE(s.read(
        ini, [](const QString &) { return -1; }, {}, {}, {}, &failure));
    EXPECT_FALSE(s.readOnly);
    // Every entry ends in a comma and a line end, the last one too.
    const QString list = pf::loadString(52807) + QLatin1String(",\n") + pf::loadString(52808)
        + QLatin1String(",\n") + pf::loadString(52842) + QLatin1String(",\n");
    QString expected = pf::loadString(52806);
    // The message has two marks, the .ini path first and the list second. Each is replaced by
    // position, 2 characters long, as replacing all at once would put the path in both.
    expected.replace(expected.indexOf(QLatin1String("%s")), 2, ini);
    expected.replace(expected.indexOf(QLatin1String("%s")), 2, list);
    EXPECT_EQ(failure, expected);
}

TEST(PortableIni, MissingFileAndMissingValues)
{
    vrtest::TempDir dir;
    CPortableSettings s;
    // Filled beforehand, so the test shows that read clears it.
    QString failure = QStringLiteral("x");
    // A file that isn't there fails without a message, unlike one with bad values.
    EXPECT_FALSE(s.read(dir.file(QStringLiteral("none.ini")), {}, {}, {}, {}, &failure));
    EXPECT_TRUE(failure.isEmpty());
    const QString ini = dir.file(QStringLiteral("p.ini"));
    // The word "Missing" stands for a value not given: the field stays empty and the read
    // succeeds.
    writeIni(ini, "Desktop_File=Missing\n");
    EXPECT_TRUE(s.read(ini, {}, {}, {}, {}, &failure));
    EXPECT_TRUE(s.desktopFile.isEmpty());
}

namespace {
struct RectCase
{
    const char *name;
    QSize screen;
    // Edges in the order left, top, right, bottom, not a position and a size.
    DesktopWindowRect in;
    DesktopWindowRect out;
};
class WindowPlacement : public ::testing::TestWithParam<RectCase>
{
};
} // namespace

TEST_P(WindowPlacement, FitRectToScreen)
{
    const RectCase &c = GetParam();
    const DesktopWindowRect r = CDesktopWindowPlacement::FitRectToScreen(c.in, c.screen);
    // Compared as one tuple, so a failure concerns all four edges together.
    EXPECT_EQ(std::tuple(r.left, r.top, r.right, r.bottom),
        std::tuple(c.out.left, c.out.top, c.out.right, c.out.bottom));
}

// A rectangle without width gets a default, each axis for itself: on 1920 by 600 the width runs
// from 20 to 820, but the height from 0 to 590, the screen less 10. One that fits but hangs over
// is moved with its size kept: 1500 to 2100 goes left by 180 to end at 1920. One too large is cut:
// 10 to 1200 on a width of 1024 ends at 1014, and 10 to 900 on a height of 768 becomes 0 to 738.
INSTANTIATE_TEST_SUITE_P(Table, WindowPlacement,
    ::testing::Values(RectCase { "EmptySmallScreen", { 800, 600 }, { 5, 5, 5, 9 }, { 0, 0, 790, 590 } },
        RectCase { "EmptyTinyScreen", { 640, 480 }, {}, { 0, 0, 630, 470 } },
        RectCase { "EmptyLargeScreen", { 1920, 1080 }, {}, { 20, 20, 820, 620 } },
        RectCase { "EmptyWideButLow", { 1920, 600 }, {}, { 20, 0, 820, 590 } },
        RectCase { "InsideUntouched", { 1920, 1080 }, { 100, 100, 900, 700 }, { 100, 100, 900, 700 } },
        RectCase { "LeftOffMovedRight", { 1920, 1080 }, { -50, 100, 750, 700 }, { 0, 100, 800, 700 } },
        RectCase { "TopOffMovedDown", { 1920, 1080 }, { 100, -40, 900, 560 }, { 100, 0, 900, 600 } },
        RectCase { "RightOffMovedLeft", { 1920, 1080 }, { 1500, 100, 2100, 700 }, { 1320, 100, 1920, 700 } },
        RectCase { "BottomOffMovedUp", { 1920, 1080 }, { 100, 800, 900, 1300 }, { 100, 580, 900, 1080 } },
        RectCase { "WiderNarrowed", { 1024, 768 }, { 10, 10, 1200, 500 }, { 10, 10, 1014, 500 } },
        RectCase { "TallerCut", { 1024, 768 }, { 10, 10, 500, 900 }, { 10, 0, 500, 738 } }),
    [](const auto &info) { return std::string(info.param.name); });
