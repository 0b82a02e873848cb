// The pop-up blocker's verdicts, its log, its stored record and its list
// and log files.

#include "desktop/web/ZRO_PopupManager.h"

#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrDesktop.h"
#include "tests/support/LeBytes.h"
#include "tests/support/SerializeBytes.h"
#include "tests/support/TestDesktopServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace popup;

namespace {

// A manager with its own services and a counter of kill sounds. services comes before manager
// because members are built in the order they are declared and manager is built from it. The sound
// callback holds this, so a Fixture must stay where it was made.
struct Fixture
{
    TestDesktopServices services;
    CZRO_PopupManager manager { services };
    int sounds = 0;
    Fixture()
    {
        manager.setKillSound([this] { ++sounds; });
    }
    void add(int kind, const QString &pattern, bool on = true)
    {
        // setList replaces a whole list, so adding means reading the entries, appending and
        // writing them back. Earlier entries of the kind stay in front, which the rows about entry
        // order rely on.
        PopupFilterList l = manager.list(kind);
        l.push_back({ on, pattern });
        manager.setList(kind, l);
    }
};

using vrtest::loadFromBytes;
using vrtest::storedBytes;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that does not open is recorded as a failure, and the caller goes on with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT leaves only this helper, not the test that called it. The file is closed on return, so
// the bytes are on disk before the manager reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// ---- verdicts

struct VerdictCase
{
    // Shown by SCOPED_TRACE when the row fails, as the loop gives all rows the same line number.
    const char *name;
    // Null where the manager's initial settings are what the row is about.
    std::function<void(Fixture &)> setUp;
    std::function<int(CZRO_PopupManager &)> check;
    // 0 kills the pop-up, 1 lets it live.
    int verdict;
    int kind; // logged kind, 0: nothing logged
    // The pattern the record must name as the cause; empty for kills by an event or by hidden
    // bars, which have no pattern.
    const char *filter;
};

TEST(PopupVerdicts, EachCheckKillsOrLetsLiveAndLogsItsCause)
{
    // Chosen so that *casino*, Big* and *deals all match the title and *ads* matches the address;
    // the rows then differ only in their lists and options.
    const QString t = QStringLiteral("Big casino deals"), u = QStringLiteral("http://ads.example/x.htm");
    // Each row sets up a new manager, makes one check and names the verdict and the record it must
    // leave. Rows with a null setUp pin the initial options: all three kinds of event kill and so
    // do fully hidden bars, while partly hidden bars do not. An event number without a meaning,
    // such as 3, lets the pop-up live.
    const VerdictCase cases[] = {
        { "load event", nullptr, [](auto &m) { return m.CheckEvent(EventWhileLoading); }, 0, OnLoad, "" },
        { "unload event", nullptr, [](auto &m) { return m.CheckEvent(EventAfterClose); }, 0, OnUnload, "" },
        { "timer event", nullptr, [](auto &m) { return m.CheckEvent(EventAutomatic); }, 0, AutoKilled, "" },
        { "unknown event", nullptr, [](auto &m) { return m.CheckEvent(3); }, 1, 0, "" },
        { "load option off",
            [](Fixture &f) {
                // The options are set as a whole, so the row changes one value in a copy and
                // leaves the others at their initial values.
                PopupOptions o = f.manager.options();
                o[KillWhileLoading] = 0;
                f.manager.setOptions(o);
            },
            [](auto &m) { return m.CheckEvent(EventWhileLoading); }, 1, 0, "" },
        { "all bars hidden", nullptr, [&](auto &m) { return m.CheckBars(t, u, true, true); }, 0, ByBar, "" },
        { "some bars hidden", nullptr, [&](auto &m) { return m.CheckBars(t, u, true, false); }, 1, 0, "" },
        { "some bars hidden, stored option",
            [](Fixture &f) {
                // This option is off at first, which is why the same call lets the pop-up live in
                // the row above. With it on, one hidden bar is enough to kill.
                PopupOptions o = f.manager.options();
                o[KillAnyBarHidden] = 1;
                f.manager.setOptions(o);
            },
            [&](auto &m) { return m.CheckBars(t, u, true, false); }, 0, ByBar, "" },
        { "bars hidden but excluded",
            [](Fixture &f) { f.add(UrlExclusions, QStringLiteral("*ads.example*")); },
            [&](auto &m) { return m.CheckBars(t, u, true, true); }, 1, 0, "" },
        { "title entry off", [](Fixture &f) { f.add(TitleBlackList, QStringLiteral("*casino*"), false); },
            [&](auto &m) { return m.CheckTitle(t, u); }, 1, 0, "" },
        { "title entry on", [](Fixture &f) { f.add(TitleBlackList, QStringLiteral("*casino*")); },
            [&](auto &m) { return m.CheckTitle(t, u); }, 0, ByTitle, "*casino*" },
        { "title case differs", [](Fixture &f) { f.add(TitleBlackList, QStringLiteral("*Casino*")); },
            [&](auto &m) { return m.CheckTitle(QStringLiteral("big casino"), u); }, 1, 0, "" },
        { "title equal to URL", [](Fixture &f) { f.add(TitleBlackList, QStringLiteral("*")); },
            [&](auto &m) { return m.CheckTitle(u, u); }, 1, 0, "" },
        { "later entry is the cause",
            [](Fixture &f) {
                // Both patterns match the title and the record names the second, so the last
                // matching entry is reported, not the first.
                f.add(TitleBlackList, QStringLiteral("Big*"));
                f.add(TitleBlackList, QStringLiteral("*deals"));
            },
            [&](auto &m) { return m.CheckTitle(t, u); }, 0, ByTitle, "*deals" },
        { "URL black listed", [](Fixture &f) { f.add(UrlBlackList, QStringLiteral("*/ad?.htm")); },
            [](auto &m) { return m.CheckUrl({}, QStringLiteral("http://h/ads.htm")); }, 0, ByUrl,
            "*/ad?.htm" },
        { "? matches nothing", [](Fixture &f) { f.add(UrlBlackList, QStringLiteral("*/ad?.htm")); },
            [](auto &m) { return m.CheckUrl({}, QStringLiteral("http://h/ad.htm")); }, 0, ByUrl,
            "*/ad?.htm" },
        { "? is one at most", [](Fixture &f) { f.add(UrlBlackList, QStringLiteral("*/ad?.htm")); },
            [](auto &m) { return m.CheckUrl({}, QStringLiteral("http://h/adxx.htm")); }, 1, 0, "" },
        { "URL black listed and excluded",
            [](Fixture &f) {
                // Both lists match the address and the exclusion decides: the verdict is 1 and
                // nothing is logged.
                f.add(UrlBlackList, QStringLiteral("*ads*"));
                f.add(UrlExclusions, QStringLiteral("*ads.example*"));
            },
            [&](auto &m) { return m.CheckUrl(t, u); }, 1, 0, "" },
        { "URL filter off",
            [](Fixture &f) {
                // The entry matches the address, but with the option off the black list is not
                // applied.
                f.add(UrlBlackList, QStringLiteral("*ads*"));
                PopupOptions o = f.manager.options();
                o[FilterByUrl] = 0;
                f.manager.setOptions(o);
            },
            [&](auto &m) { return m.CheckUrl(t, u); }, 1, 0, "" },
        { "title exclusion wins over URL black list",
            [](Fixture &f) {
                // CheckUrl also looks at the title exclusions: the address is black listed, yet
                // the word in the title lets the pop-up live.
                f.add(UrlBlackList, QStringLiteral("*ads*"));
                f.add(TitleExclusions, QStringLiteral("*casino*"));
            },
            [&](auto &m) { return m.CheckUrl(t, u); }, 1, 0, "" },
        { "blocker disabled",
            [](Fixture &f) {
                // Two checks are folded into one number. Both must let the pop-up live to give 1 +
                // 1 - 1 = 1; a kill by either one gives 0.
                f.add(UrlBlackList, QStringLiteral("*"));
                f.manager.setEnabled(false);
            },
            [&](auto &m) { return m.CheckUrl(t, u) + m.CheckEvent(EventWhileLoading) - 1; }, 1, 0, "" },
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for every row, so the record and sound counts below start from zero.
        Fixture f;
        if (c.setUp)
            c.setUp(f);
        EXPECT_EQ(c.check(f.manager), c.verdict);
        // Letting a pop-up live leaves no trace: no record and no sound.
        if (c.kind == 0) {
            EXPECT_TRUE(f.manager.log().empty());
            EXPECT_EQ(f.sounds, 0);
            continue;
        }
        // ASSERT, because back() on an empty log is undefined.
        ASSERT_EQ(f.manager.log().size(), 1u);
        EXPECT_EQ(f.manager.log().back().kind, c.kind);
        EXPECT_EQ(f.manager.log().back().filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(f.sounds, 1);
        // The kinds up to ByUrl come from checks that are given a title and an address. The event
        // kinds lie above it, and CheckEvent has no address to record.
        const bool withTexts = c.kind <= ByUrl;
        EXPECT_EQ(f.manager.log().back().url.isEmpty(), !withTexts);
    }
}

TEST(PopupVerdicts, TheProgramsWebViewsAskTheInstalledBlocker)
{
    Fixture f;
    f.add(UrlBlackList, QStringLiteral("*evil*"));
    // The installed blocker is shared by the whole process, so the test has to take it out again
    // before f is destroyed.
    setPopupBlocker(f.manager.blocker());
    EXPECT_EQ(popupBlocker()->CheckUrl({}, QStringLiteral("http://evil/")), 0);
    void *asked = nullptr;
    EXPECT_EQ(popupBlocker()->QueryInterface(IID_IPopupBlocker, &asked), pf::S_OK);
    EXPECT_EQ(asked, static_cast<void *>(f.manager.blocker()));
    // Gives back the reference that a successful QueryInterface adds.
    popupBlocker()->Release();
    // Otherwise later tests in this process would ask a manager that no longer exists. With none
    // installed, the same address is let through.
    setPopupBlocker(nullptr);
    EXPECT_EQ(popupBlocker()->CheckUrl({}, QStringLiteral("http://evil/")), 1);
}

TEST(PopupVerdicts, BarOverridesFollowTheirOptions)
{
    Fixture f;
    PopupOptions o = f.manager.options();
    o[AlwaysShowMenubar] = 1;
    o[AlwaysShowStatusbar] = 1;
    f.manager.setOptions(o);
    // The argument is the bit of one bar: 1 follows the menubar option and 8 the statusbar option.
    // 2 and 4 are false because their options were left off.
    EXPECT_TRUE(f.manager.GetBarOverride(1));
    EXPECT_FALSE(f.manager.GetBarOverride(2));
    EXPECT_FALSE(f.manager.GetBarOverride(4));
    EXPECT_TRUE(f.manager.GetBarOverride(8));
    // 3 is 1 | 2 and names no single bar, so it gives false although 1 alone gives true.
    EXPECT_FALSE(f.manager.GetBarOverride(3));
}

// ---- log

TEST(PopupLog, KeepsTheLastHundredAndNothingWhileOff)
{
    Fixture f;
    // The pattern * matches every address, so each check below kills.
    f.add(UrlBlackList, QStringLiteral("*"));
    for (int i = 0; i < 101; ++i)
        f.manager.CheckUrl({}, QStringLiteral("http://h/%1").arg(i));
    // 101 kills against a limit of 100: the oldest record, number 0, is dropped, leaving 1 at the
    // front and 100 at the back.
    ASSERT_EQ(f.manager.log().size(), 100u);
    EXPECT_EQ(f.manager.log().front().url, QStringLiteral("http://h/1"));
    EXPECT_EQ(f.manager.log().back().url, QStringLiteral("http://h/100"));
    // Switching the log off stops new records only; the pop-up is still killed and the old records
    // stay.
    f.manager.setLogEnabled(false);
    EXPECT_EQ(f.manager.CheckUrl({}, QStringLiteral("http://h/x")), 0);
    EXPECT_EQ(f.manager.log().back().url, QStringLiteral("http://h/100"));
    // 101 from the loop and one with the log off: the sound does not depend on the log.
    EXPECT_EQ(f.sounds, 102);
}

TEST(PopupLog, ClearingAsksFirst)
{
    Fixture f;
    f.manager.CheckEvent(EventWhileLoading);
    // No answer has been prepared yet, so the question does not come back as yes and the record
    // stays.
    EXPECT_FALSE(f.manager.ClearLog());
    EXPECT_EQ(f.manager.log().size(), 1u);
    // Must be set before ClearLog asks, as the recorder answers from what it has been given.
    f.services.recorder.answer(IDS_CLEAR_LOG_QUESTION, pf::ui::IDYES);
    EXPECT_TRUE(f.manager.ClearLog());
    EXPECT_TRUE(f.manager.log().empty());
}

// ---- add filter

TEST(PopupAddFilter, SwitchesOnAnEntryEqualIgnoringCaseElseAppends)
{
    Fixture f;
    // Present but switched off, and spelled with capitals that the added pattern lacks.
    f.add(UrlBlackList, QStringLiteral("*.AdServer.*"), false);
    f.manager.AddFilter(UrlFilter, ToBlackList, QStringLiteral("*.adserver.*"));
    ASSERT_EQ(f.manager.list(UrlBlackList).size(), 1u);
    // The entry is switched on and keeps its own spelling; no second one is added.
    EXPECT_EQ(f.manager.list(UrlBlackList)[0], (PopupFilterEntry { true, QStringLiteral("*.AdServer.*") }));
    // Kind and target together pick the list: TitleFilter with ToExclusions is TitleExclusions. No
    // equal entry exists there, so a new one is appended, switched on.
    f.manager.AddFilter(TitleFilter, ToExclusions, QStringLiteral("Mail"));
    EXPECT_EQ(f.manager.list(TitleExclusions), (PopupFilterList { { true, QStringLiteral("Mail") } }));
    // AddFilter also remembers its last kind and target as the current choice.
    EXPECT_EQ(f.manager.addFilterKind(), TitleFilter);
    EXPECT_EQ(f.manager.addFilterTarget(), ToExclusions);
}

// ---- stored record

TEST(PopupRecord, StoresTheGoldenBytesAndReadsThemBack)
{
    Fixture f;
    f.add(UrlBlackList, QStringLiteral("*ads*"));
    f.add(UrlExclusions, QStringLiteral("ok"), false);
    f.add(TitleBlackList, QStringLiteral("Casino"));
    f.manager.setAddFilterChoice(UrlFilter, ToExclusions);
    f.manager.setConfirmClosePopup(false);
    f.manager.CheckUrl(QStringLiteral("T"), QStringLiteral("http://ads/"));
    // The time of the kill comes from the clock, so the expected bytes take it from the record
    // itself.
    const PopupLogRecord r = f.manager.log().back();

    pf::MemFile baseFile;
    {
        pf::Archive ar(&baseFile, pf::Archive::store);
        // Calls the base class version directly, so its bytes can be pasted into the expected
        // record and the test pins only what the manager adds to them.
        f.manager.CZRO_BaseObject::Serialize(ar);
        // Closing writes out what the archive still buffers; Detach below must see all of it.
        ar.Close();
    }
    vrtest::LeBytes golden;
    golden.u8(1).raw(baseFile.Detach());
    golden.i32(1).i32(0).i32(1).i32(1).i32(1).i32(1);
    // Marks the options as present; their values follow.
    golden.u8(1);
    for (int v : { 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })
        golden.i32(v);
    // The four lists follow in a fixed order: address black list, address exclusions, title black
    // list, title exclusions. Each is a 16-bit count and then, for every entry, its switch as a
    // 32-bit value and its pattern. The empty last list still writes its count of 0.
    golden.u16(1).i32(1).str("*ads*");
    golden.u16(1).i32(0).str("ok");
    golden.u16(1).i32(1).str("Casino");
    golden.u16(0);
    // The log is a count and then, for each record, a presence byte, six time fields, address,
    // title, kind and pattern.
    golden.u16(1).u8(1).u16(r.year).u16(r.month).u16(r.day).u16(r.hour).u16(r.minute).u16(r.second);
    golden.str("http://ads/").str("T").i32(ByUrl).str("*ads*");
    EXPECT_EQ(storedBytes(f.manager), golden.bytes());

    Fixture g;
    loadFromBytes(g.manager, golden.bytes());
    EXPECT_EQ(g.manager.lists(), f.manager.lists());
    EXPECT_EQ(g.manager.log(), f.manager.log());
    EXPECT_FALSE(g.manager.confirmClosePopup());
    EXPECT_EQ(g.manager.addFilterKind(), UrlFilter);
    // Storing the loaded manager again also covers values that are not compared above, such as the
    // add-filter target.
    EXPECT_EQ(storedBytes(g.manager), golden.bytes());
}

TEST(PopupRecord, AbsentPartsKeepWhatTheManagerHas)
{
    Fixture f;
    f.add(TitleBlackList, QStringLiteral("kept"));
    // A leading 0 says that no record follows, so loading changes nothing.
    loadFromBytes(f.manager, vrtest::LeBytes().u8(0).bytes());
    EXPECT_EQ(f.manager.list(TitleBlackList).size(), 1u);

    // Options absent, a log record absent: the options stay and the record
    // comes empty.
    pf::MemFile baseFile;
    {
        pf::Archive ar(&baseFile, pf::Archive::store);
        f.manager.CZRO_BaseObject::Serialize(ar);
        ar.Close();
    }
    PopupOptions o = f.manager.options();
    // Initially off, so a 1 after loading shows that the value was kept and not reset.
    o[KillAnyBarHidden] = 1;
    f.manager.setOptions(o);
    vrtest::LeBytes bytes;
    // The last byte is the presence mark of the options: 0 here, so no option values follow.
    bytes.u8(1).raw(baseFile.Detach()).i32(1).i32(1).i32(1).i32(1).i32(0).i32(0).u8(0);
    // Four empty lists, then a log of one record whose presence byte is 0.
    bytes.u16(0).u16(0).u16(0).u16(0).u16(1).u8(0);
    loadFromBytes(f.manager, bytes.bytes());
    EXPECT_EQ(f.manager.option(KillAnyBarHidden), 1);
    ASSERT_EQ(f.manager.log().size(), 1u);
    EXPECT_EQ(f.manager.log().back(), PopupLogRecord {});
}

TEST(PopupRecord, ARecordThatEndsEarlyChangesNoList)
{
    Fixture f;
    f.add(UrlBlackList, QStringLiteral("mine"));
    QByteArray bytes = storedBytes(f.manager);
    Fixture g;
    g.add(TitleBlackList, QStringLiteral("theirs"));
    // With an empty log the record ends in two 16-bit counts, the title exclusions' and the log's.
    // Three bytes fewer leave half of the first, so reading fails after "mine" has already been
    // read, and it must still not reach the manager.
    bytes.chop(3);
    EXPECT_THROW(loadFromBytes(g.manager, bytes), pf::ArchiveException);
    EXPECT_EQ(g.manager.list(TitleBlackList).size(), 1u);
    EXPECT_TRUE(g.manager.list(UrlBlackList).empty());
}

// ---- list and log files

TEST(PopupFiles, TheListFileIsTheGoldenText)
{
    PopupLists lists;
    lists.urlBlack = { { true, QStringLiteral("*.ads.*") }, { false, QStringLiteral("x y") } };
    lists.titleExclusions = { { true, QStringLiteral("Mail") } };
    // All four headers are written, also for empty lists. An entry is its switch, a blank and the
    // pattern; only the first blank separates, so "x y" keeps its own.
    EXPECT_EQ(CZRO_PopupManager::listFileText(lists),
        QByteArray(
            "[URL_Black_List=1]\r\n1 *.ads.*\r\n0 x y\r\n[URL_Exclusions=1]\r\n[Title_Black_List=1]\r\n"
            "[Title_Exclusions=1]\r\n1 Mail\r\n"));
}

TEST(PopupFiles, SavedListsLoadBackTheSame)
{
    QTemporaryDir dir;
    Fixture f;
    f.add(UrlBlackList, QStringLiteral("a"));
    f.add(UrlExclusions, QStringLiteral("b"), false);
    f.add(TitleBlackList, QStringLiteral("c d"));
    f.add(TitleExclusions, QStringLiteral("e"));
    const QString path = dir.filePath(QStringLiteral("l.zrp"));
    ASSERT_TRUE(f.manager.ExportLists(path));
    Fixture g;
    // Here to be replaced: importing with true must remove it, or the comparison below fails.
    g.add(UrlBlackList, QStringLiteral("old"));
    ASSERT_TRUE(g.manager.ImportLists(path, true));
    EXPECT_EQ(g.manager.lists(), f.manager.lists());
    // Merge appends.
    ASSERT_TRUE(g.manager.ImportLists(path, false));
    // The list already held "a" and gets it again: merging does not fold equal entries as
    // AddFilter does.
    EXPECT_EQ(g.manager.list(UrlBlackList).size(), 2u);
}

struct ReadCase
{
    const char *name;
    QByteArray text;
    // The one list the row compares; the other three are not looked at.
    int list;
    PopupFilterList entries;
};

// Lines before the first known header are skipped, but after one an unknown header such as [Other]
// is an entry like any other line. A section that comes twice adds to the same list.
TEST(PopupFiles, TheReaderTakesEveryHeaderFormAndEntryForm)
{
    // A header that is bare or ends in =1 has flagged lines: 0 or 1, a blank, then the pattern.
    // After =0 the whole line is the pattern, so "0 *.ads.*" comes out switched on with its 0
    // kept. A flagged line that does not fit the form, such as "1x", "2 abc" or "1 " with nothing
    // behind it, is also taken whole and switched on.
    const ReadCase cases[] = {
        { "lower-case header, flagged", "[url_black_list]\n0 *.ads.*\n", UrlBlackList,
            { { false, QStringLiteral("*.ads.*") } } },
        { "plain section", "[TITLE_EXCLUSIONS=0]\n0 *.ads.*\n", TitleExclusions,
            { { true, QStringLiteral("0 *.ads.*") } } },
        { "no blank after the flag", "[URL_Exclusions=1]\n1x\n", UrlExclusions,
            { { true, QStringLiteral("1x") } } },
        { "flag not 0 or 1", "[URL_Exclusions]\n2 abc\n", UrlExclusions,
            { { true, QStringLiteral("2 abc") } } },
        { "flag and blank only", "[URL_Exclusions]\n1 \n", UrlExclusions,
            { { true, QStringLiteral("1 ") } } },
        { "lines above the header", "; comment\n[Title_Black_List=1]\r\n1 a\r\n[Other]\r\n", TitleBlackList,
            { { true, QStringLiteral("a") }, { true, QStringLiteral("[Other]") } } },
        { "last line without end", "[URL_Black_List=1]\n1 a\n1 b", UrlBlackList,
            { { true, QStringLiteral("a") }, { true, QStringLiteral("b") } } },
        { "a section twice adds", "[URL_Black_List]\n1 a\n[Title_Black_List]\n[URL_Black_List]\n1 a\n",
            UrlBlackList, { { true, QStringLiteral("a") }, { true, QStringLiteral("a") } } },
        { "ESC ends the file",
            "[URL_Black_List]\n1 a\n\x1b"
            "1 b\n",
            UrlBlackList, { { true, QStringLiteral("a") } } },
        { "empty lines skipped", "[URL_Black_List]\n\n\n1 a\n", UrlBlackList,
            { { true, QStringLiteral("a") } } },
        { "2046 characters", "[URL_Black_List=0]\n" + QByteArray(2046, 'x') + "\n", UrlBlackList,
            { { true, QString(2046, u'x') } } },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.zrp"));
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening for writing truncates the file, so every row can use the same path.
        writeFile(path, c.text);
        const CZRO_PopupManager::ListRead read = CZRO_PopupManager::readListFile(path);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.lists.list(c.list), c.entries);
    }
}

TEST(PopupFiles, ABadFileIsToldAndChangesNoList)
{
    const std::pair<const char *, QByteArray> bad[] = {
        { "NUL", QByteArray("[URL_Black_List]\n1 a\n1 \0b\n", 27) },
        { "lone CR", "[URL_Black_List]\n1 a\n1 b\rc\n" },
        { "2047 characters", "[URL_Black_List]\n1 a\n" + QByteArray(2047, 'x') + "\n" },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.zrp"));
    for (const auto &[name, text] : bad) {
        SCOPED_TRACE(name);
        writeFile(path, text);
        Fixture f;
        f.add(UrlBlackList, QStringLiteral("kept"));
        EXPECT_FALSE(f.manager.ImportLists(path, true));
        // Replacing was asked for and "kept" is still there: the lists change only after the whole
        // file has been read without error.
        EXPECT_EQ(f.manager.list(UrlBlackList), (PopupFilterList { { true, QStringLiteral("kept") } }));
        EXPECT_EQ(f.services.recorder.textIds().last(), IDS_POPUP_LIST_FILE_BAD);
        EXPECT_TRUE(f.services.recorder.last().text.contains(QStringLiteral("line 3")));
    }
}

TEST(PopupFiles, LoadingAsksFirstAndAMissingFileIsTold)
{
    QTemporaryDir dir;
    Fixture f;
    // With no answer prepared, the question counts as refused.
    EXPECT_FALSE(f.manager.AskReplaceLists());
    EXPECT_EQ(f.services.recorder.textIds(), QList<int> { IDS_LOAD_FILTERS_QUESTION });
    f.add(UrlBlackList, QStringLiteral("kept"));
    // Replacing from a file that cannot be opened must not empty the list first.
    EXPECT_FALSE(f.manager.ImportLists(dir.filePath(QStringLiteral("none.zrp")), true));
    EXPECT_EQ(f.services.recorder.textIds().last(), IDS_POPUP_FILE_NOT_OPENED);
    EXPECT_EQ(f.manager.list(UrlBlackList).size(), 1u);
}

TEST(PopupFiles, TheLogFileHasOneLinePerRecord)
{
    QTemporaryDir dir;
    Fixture f;
    f.add(TitleBlackList, QStringLiteral("*casino*"));
    f.manager.CheckEvent(EventWhileLoading);
    f.manager.CheckTitle(QStringLiteral("casino"), QStringLiteral("http://c/"));
    f.manager.CheckBars(QStringLiteral("T"), QStringLiteral("http://b/"), true, true);
    const QString path = dir.filePath(QStringLiteral("p.log"));
    ASSERT_TRUE(f.manager.ExportLog(path));
    // Splitting at LF leaves the CR at the end of each line and an empty piece after the last,
    // hence four pieces for three records.
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest
    // Formats the time of the logged record, so the expected lines do not depend on when the test
    // runs.
    const auto time
        = [&](int i) { return CZRO_PopupManager::formatLogTime(f.manager.log()[size_t(i)]).toLatin1(); };
    // Title and address are empty for an event but their separators are still written: three
    // blanks before the cause, and one after it for the empty pattern.
    EXPECT_EQ(lines[0], time(0) + "   On Load \r");
    EXPECT_EQ(lines[1], time(1) + " casino http://c/ by Title *casino*\r");
    EXPECT_EQ(lines[2], time(2) + " T http://b/ by Bar \r");
    EXPECT_EQ(time(0).size(), 19);
}
