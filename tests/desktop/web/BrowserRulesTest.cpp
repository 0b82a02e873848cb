// The internal browser's window-free rules.

#include "desktop/web/browser/BrowserRules.h"
#include "tests/support/GTestQt.h"

#include <QFileInfo>
#include <QSet>

using namespace browserrules;

namespace {

// Checks rules that turn plain values into decisions: whether a release counts as a click, which
// event a new window raises, where a request goes, what a command id means, how titles become file
// names, how form items find their inputs and when two addresses match. The larger tables are
// parameterised suites: a case struct holds the inputs and the expected result, and its name field
// becomes the suffix of the test name, so names must be unique within a suite and hold just
// letters, digits or underscores. The smaller tables loop inside one test. No test depends on
// state left by another, so they can run in any order.
struct ClickCase
{
    const char *name;
    QPoint release;
    bool sameWindow;
    bool marked;
};

class UserActions : public ::testing::TestWithParam<ClickCase>
{
};

} // namespace

TEST_P(UserActions, ReleaseNearThePressIsAClick)
{
    const ClickCase c = GetParam();
    // The two ints only lend distinct addresses that stand for two windows; their values are never
    // read.
    int window = 0, other = 0;
    UserAction a;
    RecordUserAction(a, kLeftDown, &window, QPoint(100, 50), 1000);
    a.mark = false; // only the release decides
    // The release is judged against the window and point stored by the press, so the press has to
    // be recorded first.
    RecordUserAction(a, kLeftUp, c.sameWindow ? &window : &other, c.release, 1500);
    EXPECT_EQ(a.mark, c.marked);
    if (c.marked) {
        // The time must be that of the release, 1500, not the 1000 of the press.
        EXPECT_EQ(a.timeMs, 1500);
    }
}

// The distance is compared squared: 14 to the right gives 196 and still counts, while 10 right and
// 10 down gives 200 and does not, although neither axis moved as far as 14. A release on the same
// point in another window is no click either.
INSTANTIATE_TEST_SUITE_P(Distances, UserActions,
    ::testing::Values(ClickCase { "still", QPoint(100, 50), true, true },
        ClickCase { "fourteenRight196", QPoint(114, 50), true, true },
        ClickCase { "fifteenRight225", QPoint(115, 50), true, false },
        ClickCase { "tenAndTen200", QPoint(110, 60), true, false },
        ClickCase { "otherWindow", QPoint(100, 50), false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserActionsKeys, KeyPressMarksAndOtherMessagesAreIgnored)
{
    UserAction a;
    RecordUserAction(a, kKeyDown, nullptr, {}, 42);
    EXPECT_TRUE(a.mark);
    EXPECT_EQ(a.timeMs, 42);
    RecordUserAction(a, 0x200, nullptr, {}, 99); // mouse move
    EXPECT_TRUE(a.mark);
    EXPECT_EQ(a.timeMs, 42);
    UserAction none;
    // The address of a serves as a window that no press has been recorded for.
    RecordUserAction(none, kLeftUp, &a, {}, 5);
    EXPECT_FALSE(none.mark) << "a release without a press";
}

namespace {

// The fields from hostFlags to readyState are the arguments of DecideNewWindowEvent in order;
// event and checked are the expected result.
struct PopupCase
{
    const char *name;
    std::uint32_t hostFlags;
    bool forced;
    bool action;
    qint64 ageMs;
    bool closing;
    int readyState;
    int event;
    bool checked;
};

class PopupEvents : public ::testing::TestWithParam<PopupCase>
{
};

} // namespace

TEST_P(PopupEvents, EventAndCheck)
{
    const PopupCase c = GetParam();
    const PopupEvent e
        = DecideNewWindowEvent(c.hostFlags, c.forced, c.action, c.ageMs, c.closing, c.readyState);
    EXPECT_EQ(e.event, c.event);
    EXPECT_EQ(e.checked, c.checked);
}

// An action younger than 2000 ms lifts the check: 1900 passes unchecked, exactly 2000 is checked.
// An action also gives event 4 at ready state 1, where whileLoading gives 1. The age counts only
// together with an action, since whileLoading has age 0 and is still checked. Closing gives 2 even
// at ready state 4.
INSTANTIATE_TEST_SUITE_P(Cases, PopupEvents,
    ::testing::Values(PopupCase { "clickedAt1900ms", 0, false, true, 1900, false, 4, 4, false },
        PopupCase { "clickedAt2100ms", 0, false, true, 2100, false, 4, 4, true },
        PopupCase { "clickedAt2000ms", 0, false, true, 2000, false, 1, 4, true },
        PopupCase { "userForced", 0, true, false, 0, false, 1, 4, false },
        PopupCase { "recordingHost", 1, false, false, 0, false, 1, 4, false },
        PopupCase { "playingHost", 2, false, false, 0, false, 4, 4, false },
        PopupCase { "whileLoading", 0, false, false, 0, false, 1, 1, true },
        PopupCase { "afterLoad", 0, false, false, 0, false, 4, 4, true },
        PopupCase { "whileClosing", 0, false, false, 0, true, 4, 2, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PopupEventCodes, OnlyOneTwoAndFourAreChecked)
{
    // Higher bits do not disturb the match: 0x101 and 0x7704 pass on their low bytes 1 and 4,
    // while 0x100 below fails because its low byte is 0.
    for (int v : { 1, 2, 4, 0x101, 0x7704 })
        EXPECT_TRUE(IsPopupEvent(v)) << v;
    // 3 and 5 are combinations of accepted bits and still fail, so the value is compared whole and
    // not bit by bit.
    for (int v : { 0, 3, 5, 8, 0x100 })
        EXPECT_FALSE(IsPopupEvent(v)) << v;
}

namespace {

struct RouteCase
{
    const char *name;
    std::uint32_t flags;
    // Index of the single option switched on.
    int optionOn; // -1 none
    bool browserWindow;
};

class Routing : public ::testing::TestWithParam<RouteCase>
{
};

} // namespace

TEST_P(Routing, WhereTheRequestGoes)
{
    const RouteCase c = GetParam();
    std::array<bool, 6> options {};
    // The guard keeps -1 from being used as an array index; all six options then stay false.
    if (c.optionOn >= 0)
        options[c.optionOn] = true;
    EXPECT_EQ(GoesToBrowserWindow(c.flags, options), c.browserWindow);
}

// A source bit is paired with the option of the same position: 0x8 is bit 3 and looks at
// options[3], 0x20 is bit 5 and looks at options[5]. A source whose option is on leaves the
// browser window, and another option, such as index 2 for 0x8, changes nothing. 0x10000000
// overrides both 0x20000000 and a source with its option on.
INSTANTIATE_TEST_SUITE_P(Cases, Routing,
    ::testing::Values(RouteCase { "alwaysWinsOverNever", 0x30000000, 0, true },
        RouteCase { "neverWithoutSource", 0x20000000, -1, false },
        RouteCase { "fourthOptionOn", 0x8, 3, false }, RouteCase { "fourthOptionOff", 0x8, -1, true },
        RouteCase { "otherOptionOn", 0x8, 2, true }, RouteCase { "noFlags", 0, 0, true },
        RouteCase { "sixthSource", 0x20, 5, false }, RouteCase { "alwaysWithSource", 0x10000008, 3, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageCommands, ZoomSteps)
{
    // 37766 and 37767 step by 10 and stop at 1000 and 10, so 15 goes to 10 rather than 5. A
    // current zoom of -1 counts as 100, giving 110 and 90. 37761, 37763 and 37765 set a fixed zoom
    // whatever the current one is, and ids outside the range give -1.
    const struct
    {
        int id, current, expected;
    } rows[] = { { 37767, 15, 10 }, { 37767, 10, 10 }, { 37766, 995, 1000 }, { 37766, 1000, 1000 },
        { 37766, -1, 110 }, { 37767, -1, 90 }, { 37761, 300, 25 }, { 37763, 7, 100 }, { 37765, -1, 200 },
        { 37768, 100, -1 }, { 37760, 100, -1 } };
    for (const auto &r : rows)
        EXPECT_EQ(ZoomForCommand(r.id, r.current), r.expected) << r.id << " from " << r.current;
}

TEST(PageCommands, TextSizesAndHistoryIds)
{
    // The size is the id minus 37667, and the first id past the last size gives -1.
    EXPECT_EQ(TextSizeForCommand(37667), 0);
    EXPECT_EQ(TextSizeForCommand(37671), 4);
    EXPECT_EQ(TextSizeForCommand(37672), -1);
    // The step count is the id minus 37770, from 1 up to 256; the ids just outside that range give
    // 0.
    EXPECT_EQ(HistorySteps(37771), 1);
    EXPECT_EQ(HistorySteps(37773), 3);
    EXPECT_EQ(HistorySteps(38026), 256);
    EXPECT_EQ(HistorySteps(37770), 0);
    EXPECT_EQ(HistorySteps(38027), 0);
}

TEST(Favorites, TitleNamesAFileThatOverwritesNothing)
{
    QSet<QString> taken;
    // The lambda holds taken by reference, so the names assigned further down are seen by the
    // later calls.
    const auto isTaken = [&](const QString &n) { return taken.contains(n); };
    EXPECT_EQ(FavoriteFileName(QStringLiteral("News: today"), isTaken), QStringLiteral("News_ today.url"));
    EXPECT_EQ(FavoriteFileName(QStringLiteral("a/b\\c*d?e\"f<g>h|i"), isTaken),
        QStringLiteral("a_b_c_d_e_f_g_h_i.url"));
    // A title that is blank or just dots once trimmed yields an empty name instead of a file
    // called ".url".
    for (const char *refused : { "", "   ", ".", "..", " .. " })
        EXPECT_TRUE(FavoriteFileName(QString::fromLatin1(refused), isTaken).isEmpty()) << refused;
    // The dots may stay because the separators are gone, which leaves one file name and no path.
    EXPECT_EQ(FavoriteFileName(QStringLiteral("../../etc/x"), isTaken), QStringLiteral(".._.._etc_x.url"));
    taken = { QStringLiteral("Home.url"), QStringLiteral("Home (2).url") };
    // Numbering starts at 2 and moves on past taken names, so with "Home.url" and "Home (2).url"
    // present the next is 3.
    EXPECT_EQ(FavoriteFileName(QStringLiteral("Home"), isTaken), QStringLiteral("Home (3).url"));
    // The limit is in UTF-8 bytes, suffix included: each of these characters takes two bytes, so
    // the title alone is 1200 bytes long.
    EXPECT_LE(FavoriteFileName(QString(600, QChar(0x00E9)), isTaken).toUtf8().size(), 255);
}

TEST(Shortcuts, MailedPagesFileStaysInItsFolder)
{
    struct Case
    {
        const char *title;
        const char *replacement;
        const char *name;
    };
    // The fallback name is chosen after the replacement: "/" with an empty replacement leaves
    // nothing and becomes "page". Dots alone count as nothing too, but dots followed by text are
    // kept.
    const Case cases[] = {
        { "a/b\\c:d", "_", "a_b_c_d.htm" },
        { "a/b\\c:d", "", "abcd.htm" },
        { "", "_", "page.htm" },
        { "  ..  ", "_", "page.htm" },
        { "../../etc/passwd", "", "....etcpasswd.htm" },
        { "/", "", "page.htm" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MailPagePath(
                      QStringLiteral("/cache"), QString::fromUtf8(c.title), QString::fromUtf8(c.replacement)),
            QStringLiteral("/cache/") + QString::fromUtf8(c.name))
            << c.title;
    // Just the file name is measured, as the folder does not count towards its 255 bytes.
    const QString longName
        = QFileInfo(MailPagePath(QStringLiteral("/cache"), QString(600, QChar(0x00E9)))).fileName();
    EXPECT_LE(longName.toUtf8().size(), 255);
}

TEST(Shortcuts, TextAndDragName)
{
    EXPECT_EQ(InternetShortcutText(QStringLiteral("http://a.test/")),
        QByteArray("[DEFAULT]\r\nBASEURL=http://a.test/\r\n[InternetShortcut]\r\nURL=http://a.test/\r\n"));
    // Each forbidden character turns into a space here, so the colon and the space after it leave
    // two spaces.
    EXPECT_EQ(ShortcutDragName(QStringLiteral("A: b/c")), QStringLiteral("A  b c.url"));
    // The quote and angle brackets are escaped so that an address cannot end the attribute and add
    // markup of its own.
    EXPECT_EQ(BaseHrefLine(QStringLiteral("http://a.test/?q=\"><script>")),
        QByteArray("<BASE HREF=\"http://a.test/?q=&quot;&gt;&lt;script&gt;\">\r\n"));
    EXPECT_EQ(FileTitle(QStringLiteral("a:b")), QStringLiteral("ab"));
}

TEST(StatusBar, PanesZonesAndProgress)
{
    EXPECT_EQ(StatusPaneEdges(800, false), QList<int>({ 600, 625, 650, -1 }));
    // The extra pane comes first and takes its 100 from the left one; the other edges do not move.
    EXPECT_EQ(StatusPaneEdges(800, true), QList<int>({ 500, 600, 625, 650, -1 }));
    // Indexed by zone plus one: zones 0 to 4 have their own ids, and -1 and 5 on either side share
    // 54470.
    const int names[] = { 54470, 54465, 54466, 54467, 54468, 54469, 54470 };
    for (int zone = -1; zone <= 5; ++zone)
        EXPECT_EQ(ZoneNameId(zone), names[zone + 1 < 7 ? zone + 1 : 6]) << zone;
    EXPECT_EQ(ProgressPercent(-1, 100), 0);
    // A maximum of zero must give 0 without dividing by it.
    EXPECT_EQ(ProgressPercent(50, 0), 0);
    EXPECT_EQ(ProgressPercent(50, 200), 25);
    EXPECT_EQ(ProgressPercent(300, 200), 100);
}

TEST(BarState, VersionsRestored)
{
    EXPECT_TRUE(BarStateRestorable(1006, 39));
    EXPECT_TRUE(BarStateRestorable(1005, 40));
    // The second number matters as well: 1005 is accepted with 40 and refused with 41.
    EXPECT_FALSE(BarStateRestorable(1005, 41));
    EXPECT_FALSE(BarStateRestorable(0, 0));
}

namespace {

// Builds one input field; index is the number by which MatchFormItems reports it.
pf::web::SnapshotField input(int index, const char *type, const char *name)
{
    pf::web::SnapshotField f;
    f.index = index;
    f.tag = QStringLiteral("input");
    f.type = QString::fromLatin1(type);
    f.name = QString::fromLatin1(name);
    return f;
}

} // namespace

TEST(FormItems, EachItemFillsOneInput)
{
    pf::web::SnapshotForm form;
    // The indexes start at 3, so a result holding list positions instead of field indexes would
    // fail.
    form.fields = { input(3, "text", "user"), input(4, "password", "pw1"), input(5, "password", "pw2"),
        input(6, "checkbox", "keep"), input(7, "submit", "") };
    // An item is type, name and value. The names x and y match no field, so the type decides, and
    // the second item moves on to pw2 because the first has used up pw1.
    const QList<QPair<int, QString>> two = MatchFormItems(form,
        { { QStringLiteral("password"), QStringLiteral("x"), QStringLiteral("first") },
            { QStringLiteral("password"), QStringLiteral("y"), QStringLiteral("second") } });
    EXPECT_EQ(two,
        (QList<QPair<int, QString>> { { 4, QStringLiteral("first") }, { 5, QStringLiteral("second") } }));
    const QList<QPair<int, QString>> one = MatchFormItems(
        form, { { QStringLiteral("password"), QStringLiteral("x"), QStringLiteral("only") } });
    EXPECT_EQ(one, (QList<QPair<int, QString>> { { 4, QStringLiteral("only") } }));
    // No field has the type "none", so these items match by name. The result follows the order of
    // the fields, not of the items: user at 3 comes before pw2 at 5.
    const QList<QPair<int, QString>> byName = MatchFormItems(form,
        { { QStringLiteral("none"), QStringLiteral("pw2"), QStringLiteral("b") },
            { QStringLiteral("none"), QStringLiteral("user"), QStringLiteral("a") },
            { QStringLiteral("checkbox"), QStringLiteral("keep"), QStringLiteral("1") } });
    EXPECT_EQ(byName, (QList<QPair<int, QString>> { { 3, QStringLiteral("a") }, { 5, QStringLiteral("b") } }))
        << "a checkbox is no text input";
    EXPECT_TRUE(MatchFormItems(form, {}).isEmpty());
}

TEST(FormAddresses, CanonicalEqualityAndOrigin)
{
    // Case is ignored in the path too, not just in the scheme and host.
    EXPECT_TRUE(SameAddress(QStringLiteral("HTTP://A.test/Form"), QStringLiteral("http://a.test/form")));
    EXPECT_TRUE(
        SameAddress(QStringLiteral("http://a.test/%7Eann/x%20y"), QStringLiteral("http://a.test/~ann/x y")));
    EXPECT_TRUE(SameAddress(QStringLiteral("http://a.test"), QStringLiteral("http://a.test/")));
    EXPECT_FALSE(SameAddress(QStringLiteral("http://a.test/a"), QStringLiteral("http://a.test/b")));
    // Two empty addresses are not the same address, so a missing one matches nothing.
    EXPECT_FALSE(SameAddress(QString(), QString()));
    EXPECT_TRUE(SameOrigin(QStringLiteral("http://a.test/x"), QStringLiteral("http://A.test:80/y")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://a.test/"), QStringLiteral("https://a.test/")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://a.test:8080/"), QStringLiteral("http://a.test/")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")));
}

TEST(Origins, SchemeHostAndPortDecide)
{
    struct Case
    {
        const char *a, *b;
        bool same;
    };
    // A default port equals a missing one, and a user name is ignored. The scheme counts even when
    // the ports agree, as with http on 443 against https. A file address has no host and does not
    // match even itself.
    const Case cases[] = {
        { "HTTP://a.test/x", "http://a.test/y", true },
        { "http://A.TEST/", "http://a.test/", true },
        { "http://a.test/", "http://a.test:80/q?x=1", true },
        { "https://a.test/", "https://a.test:443/p", true },
        { "http://ann@a.test/", "http://a.test/", true },
        { "http://a.test:8080/", "http://a.test:8080/z", true },
        { "http://127.0.0.1:8001/", "http://127.0.0.1:8002/", false },
        { "http://a.test:443/", "https://a.test/", false },
        { "https://a.test:80/", "http://a.test/", false },
        { "http://a.test/", "http://a.test.b/", false },
        { "file:///tmp/a.html", "file:///tmp/a.html", false },
        { "", "", false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameOrigin(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same)
            << c.a << " " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(SameOrigin(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), c.same)
            << c.b << " " << c.a;
    }
}
