// The Desktop Manager's settings record in "ZR Desktop" (golden bytes and
// the older versions) and the pane commands of the desktop view.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/InternetCleanup.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/HookedCommandUi.h"

#include <QtEndian>

using namespace mgrtest;

namespace {

// Returns the bytes that body stores. The archive lives in an inner block and is closed and
// destroyed before Detach, so the bytes are taken only when writing has ended.
QByteArray storeWith(const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        body(ar);
        ar.Close();
    }
    return file.Detach();
}

// Runs body on a loading archive over bytes. Nothing is caught here, so an ArchiveException from a
// bad record reaches the caller, which BadVersions_AreRefusedOrEmpty relies on.
void loadWith(const QByteArray &bytes, const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    body(ar);
}

// Builds the expected records by hand. Each method appends to b and returns the object itself, so
// a chain of calls reads in record order. Numbers go in low byte first by shifting, so the result
// doesn't depend on the byte order of the machine running the test.
struct Bytes
{
    QByteArray b;
    Bytes &u8(int v)
    {
        b.append(char(v));
        return *this;
    }
    // Low byte first: 1 becomes 01 00, and -1 becomes FF FF.
    Bytes &i16(int v)
    {
        b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    // The 64-bit parameter takes signed values as well as unsigned 32-bit ones without loss; the
    // cast then keeps the low 32 bits. 320 is 0x140 and becomes 40 01 00 00.
    Bytes &i32(qint64 v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes &raw(const QByteArray &bytes)
    {
        b.append(bytes);
        return *this;
    }
    // One length byte, then the characters without a terminating zero: "about:home" gives 0A and
    // ten bytes. The length has to fit in that one byte, so this is for short strings.
    Bytes &str(const char *text)
    {
        const QByteArray t(text);
        return u8(int(t.size())).raw(t);
    }
    // A caption record in the caption painter's order.
    Bytes &caption(const CCaptionLook &c)
    {
        // The first 60 bytes of the font go in as they lie in memory. With the nine 32-bit values
        // after them a caption takes 60 + 36 = 96 bytes, and the order of the nine is part of the
        // format.
        raw(QByteArray(reinterpret_cast<const char *>(c.font.data()), 60));
        return i32(c.backColor)
            .i32(c.textColor)
            .i32(c.gradient)
            .i32(c.gradientAlgorithm)
            .i32(c.gradientStart)
            .i32(c.ellipsis)
            .i32(c.horzAlign)
            .i32(c.vertAlign)
            .i32(c.shades);
    }
};

// Items 2 and 10 of the record come from the base's and the static data's
// own writers (their bytes have tests of their own); item 20 from the page
// options'. Everything else is written here by hand.
struct Parts
{
    // In the record, base follows the version byte, staticData stands between the captions and the
    // panel open flags, and pages comes after the GUID and the two path switches.
    QByteArray base, staticData, pages;
};

// Takes the three borrowed pieces from the desktop as it is now. Call it after the values are set
// and before anything changes them, or the expected record no longer matches what the desktop
// writes.
Parts partsOf(TestDesktopManager &dm)
{
    Parts p;
    // The qualified call turns off virtual dispatch, so just the base's part is written and not
    // the whole record.
    p.base = storeWith([&](pf::Archive &ar) { dm.CZRO_DesktopManagerBase::Serialize(ar); });
    p.staticData = storeWith([&](pf::Archive &ar) { dm.SerializeStaticData(ar, nullptr); });
    p.pages = storeWith([&](pf::Archive &ar) { dm.managers().pageOptions()->Serialize(ar); });
    return p;
}

// The record up to item 16 with the values set in SetUp.
Bytes recordHead(int version, const Parts &p)
{
    Bytes b;
    // The 7 is option word 1.
    b.u8(version).raw(p.base).i32(7);
    // The pane table as four pairs of view and panel, 16 bits each: {0,0}, {1,1}, {0,1}, {1,0}, as
    // SetUp stores them.
    b.i16(0).i16(0).i16(1).i16(1).i16(0).i16(1).i16(1).i16(0);
    // Option word 2, then the width and height of the folder drop-down.
    b.i32(3).i32(320).i32(240);
    // The changed caption is frameCaptions[0] in SetUp, yet it comes second in the record, after
    // the untouched inactive one. Swapping the two here would break the comparison.
    CCaptionLook active = CCaptionLook::Default(true);
    active.gradientStart = 2;
    active.gradientAlgorithm = 1;
    b.caption(CCaptionLook::Default(false)).caption(active);
    b.i32(0).raw(p.staticData).i32(17).str("about:home").str("https://search.example/");
    // Option word 3, the object manager mode and option word 4, which closes the part that
    // versions 1 to 6 have in common.
    b.i32(5).i32(2).i32(1);
    return b;
}

// Sets up a desktop whose stored values are known, so that the record can be compared with bytes
// written by hand. A value changed in SetUp must be changed in recordHead or in the tests' own
// tails as well.
class SettingsRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = makeDesktop();
        dm->values().setOptionWord(1, 7);
        dm->values().setOptionWord(2, 3);
        dm->values().setOptionWord(3, 5);
        dm->values().setOptionWord(4, 1);
        // Four different panes, so the table passes the check for repeated views when it is read
        // back; a refused table would fall back to the default layout and break the round trip.
        dm->paneLayout().paneTable().entries
            = { PaneEntry { 0, 0 }, PaneEntry { 1, 1 }, PaneEntry { 0, 1 }, PaneEntry { 1, 0 } };
        dm->values().setFolderDropDownSize(QSize(320, 240));
        dm->values().frameCaptions[0].gradientStart = 2;
        dm->values().frameCaptions[0].gradientAlgorithm = 1;
        dm->values().askBeforeSaving = false;
        dm->values().panelOpenFlags = 17;
        dm->values().setPageAddresses(
            QStringLiteral("about:home"), QStringLiteral("https://search.example/"));
        dm->values().objectManagerMode = 2;
        // Readable characters serve as the 16 GUID bytes; the record holds them in this same
        // order.
        dm->values().startupState
            = CGuid(pf::Guid::fromBytes(reinterpret_cast<const pf::u8 *>("0123456789ABCDEF")));
        dm->managers().internetCleanup()->cookies = 1;
        dm->managers().internetCleanup()->historyWarningOption = 0;
    }
    std::unique_ptr<TestDesktopManager> dm;
};

} // namespace

TEST_F(SettingsRecord, Version6_IsTheHandMadeVector)
{
    const Parts p = partsOf(*dm);
    Bytes want = recordHead(6, p);
    // What follows the common head: the GUID, the two path switches, which are 1 in a new desktop
    // and not touched by SetUp, and the page options.
    want.raw(QByteArray("0123456789ABCDEF", 16)).i32(1).i32(1).raw(p.pages);
    // The clean-up record: one byte and eight 32-bit values, 33 bytes in all, at the very end of
    // the record.
    want.u8(2).i32(0).i32(1).i32(0).i32(0).i32(0).i32(1).i32(1).i32(0);
    const QByteArray got = storeWith([&](pf::Archive &ar) { dm->Serialize(ar); });
    // Compared as hex so that a mismatch can be read in the test's output.
    EXPECT_EQ(got.toHex(), want.b.toHex());

    // Read back into a new desktop and written again: the same bytes, but
    // for option word 4, which a loaded desktop has off.
    auto other = makeDesktop();
    loadWith(got, [&](pf::Archive &ar) { other->Serialize(ar); });
    EXPECT_EQ(other->values().optionWord(4), 0);
    EXPECT_EQ(other->paneLayout().paneTable(), dm->paneLayout().paneTable());
    EXPECT_EQ(other->values().homePage, QStringLiteral("about:home"));
    EXPECT_EQ(other->managers().internetCleanup()->cookies, 1);
    // The record holds 1 here but loading gives 0. Without putting it back, the second writing
    // would differ from the first in this one value.
    other->values().setOptionWord(4, 1);
    // The base record's splitter positions are laid out again on loading;
    // what this record adds after it comes back byte for byte.
    const QByteArray again = storeWith([&](pf::Archive &ar) { other->Serialize(ar); });
    // Length of the version byte plus the base's part. The comparison below starts behind them;
    // for the part before, just the total size is checked.
    const qsizetype own = 1 + p.base.size();
    ASSERT_EQ(again.size(), got.size());
    EXPECT_EQ(again.mid(own).toHex().toStdString(), got.mid(own).toHex().toStdString());
}

// Each version adds to the one before: 2 the GUID, 3 and 4 one path switch each, 5 the page
// options. A value that an older record lacks has to stay as a new desktop has it.
TEST_F(SettingsRecord, OlderVersions_ReadWhatTheyCarry)
{
    const Parts p = partsOf(*dm);
    for (int version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        Bytes b = recordHead(version, p);
        if (version >= 2)
            b.raw(QByteArray("FEDCBA9876543210", 16));
        // Zero is written because a new desktop has 1 in both switches: a 0 afterwards shows that
        // the value was really read.
        if (version >= 3)
            b.i32(0);
        if (version >= 4)
            b.i32(0);
        if (version >= 5)
            b.raw(p.pages);
        // A new desktop for each version, so nothing loaded from the previous record can hide a
        // value that this one fails to set.
        auto other = makeDesktop();
        // Set before loading, so the check below shows that a record older than version 6 leaves
        // it alone.
        other->managers().internetCleanup()->cookies = 1;
        loadWith(b.b, [&](pf::Archive &ar) { other->Serialize(ar); });
        EXPECT_EQ(other->values().optionWord(4), 0) << "option word 4 reads as 0";
        EXPECT_EQ(other->values().optionWord(3), 5);
        EXPECT_EQ(other->values().startupState == CGuid(), version == 1) << "version 1 leaves the GUID null";
        // For version 3 the first switch is read as 0 while the second keeps its 1; from version 4
        // on both are 0.
        EXPECT_EQ(other->values().pathSwitches[0], version >= 3 ? 0 : 1);
        EXPECT_EQ(other->values().pathSwitches[1], version >= 4 ? 0 : 1);
        EXPECT_EQ(other->managers().internetCleanup()->cookies, 1)
            << "the clean-up record comes with version 6";
    }
}

TEST_F(SettingsRecord, BadVersions_AreRefusedOrEmpty)
{
    auto other = makeDesktop();
    const CDesktopPaneTable before = other->paneLayout().paneTable();
    // The record is the version byte alone, so there is nothing behind it to read. Version 0 is
    // accepted without an exception and leaves the table unchanged.
    loadWith(QByteArray(1, '\0'), [&](pf::Archive &ar) { other->Serialize(ar); });
    EXPECT_EQ(other->paneLayout().paneTable(), before) << "version 0 reads nothing more";
    // One above the version written today. It is refused with an exception, not read as if it were
    // version 6.
    EXPECT_THROW(
        loadWith(QByteArray(1, '\7'), [&](pf::Archive &ar) { other->Serialize(ar); }), pf::ArchiveException);
    // A record cut short throws and loses nothing already there.
    const QByteArray full = storeWith([&](pf::Archive &ar) { dm->Serialize(ar); });
    // Ten bytes less leave 23 of the 33 bytes of the clean-up record: its first byte, five whole
    // values and half of the sixth. Reading therefore fails in the middle of a value, close to the
    // end.
    EXPECT_THROW(loadWith(full.left(full.size() - 10), [&](pf::Archive &ar) { other->Serialize(ar); }),
        pf::ArchiveException);
}

TEST(PaneTable, InvalidStoredLayout_FallsBack)
{
    struct Case
    {
        const char *name;
        std::array<PaneEntry, 4> stored;
        // True if reading must give back the stored entries, false if it must refuse them.
        bool taken;
    };
    // A stored table is taken if its views are 0 to 2, its panels 0 or 1 (-1 marks an empty cell),
    // no pane occurs twice and at least one cell is occupied. Each refused case breaks just one of
    // these rules.
    const Case cases[] = {
        { "valid", { PaneEntry { 0, 0 }, PaneEntry { 0, -1 }, PaneEntry { 2, 1 }, PaneEntry { 1, 0 } },
            true },
        { "view 3", { PaneEntry { 3, 0 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 1, 0 } },
            false },
        { "panel 2", { PaneEntry { 0, 2 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 1, 0 } },
            false },
        { "a view twice", { PaneEntry { 0, 0 }, PaneEntry { 0, 0 }, PaneEntry { 0, -1 }, PaneEntry { 1, 0 } },
            false },
        { "all empty", { PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 } },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDesktopPaneTable written;
        written.entries = c.stored;
        const QByteArray bytes = storeWith([&](pf::Archive &ar) { written.Write(ar); });
        // Four entries of two 16-bit values each. Writing doesn't check the entries, which is how
        // the invalid tables get into the bytes at all.
        ASSERT_EQ(bytes.size(), 16);
        CDesktopPaneTable read;
        loadWith(bytes, [&](pf::Archive &ar) { read.Read(ar); });
        // This works for the refused cases because none of them equals the default layout that
        // read starts with.
        EXPECT_EQ(read.entries == c.stored, c.taken);
        if (!c.taken) {
            EXPECT_EQ(read, CDesktopPaneTable()) << "the default layout stays";
        }
    }
}

namespace {

using Table = std::array<PaneEntry, 4>;
// An empty cell. The panel of -1 is what makes it empty.
constexpr PaneEntry E { 0, -1 };
// View first, panel second: A and B are views 0 and 1 of the first panel, C and D the same views
// of the second. A table lists its cells as top left, top right, bottom left, bottom right.
constexpr PaneEntry A { 0, 0 }, B { 1, 0 }, C { 0, 1 }, D { 1, 1 };

// One run of the expand command: the table and the splitter's switch before it, the cell it is
// given for, and both again afterwards.
struct ExpandCase
{
    // Becomes part of the test's name, so use letters, digits and underscores and no name twice.
    const char *name;
    Table start;
    bool keep;
    // The cell, 0 to 3, which is added to the command's first id.
    int k;
    Table want;
    bool wantKeep;
};

// A desktop whose panes sit in a fake splitter, for a table of cases.
template <typename Case> class DesktopWithSplitter : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        dm = makeDesktop();
        dm->paneLayout().setSplitter(&splitter);
    }
    // The desktop holds a plain pointer to the splitter. Members are destroyed in reverse order,
    // so the splitter goes before dm; without this reset the desktop would be left with a pointer
    // to a destroyed object.
    void TearDown() override { dm->paneLayout().setSplitter(nullptr); }
    std::unique_ptr<TestDesktopManager> dm;
    FakeSplitter splitter;
};

// Serves TEST_P and TEST_F tests alike. The TEST_F ones have no parameter and must not call
// GetParam.
class PaneCommands : public DesktopWithSplitter<ExpandCase>
{
};

} // namespace

TEST_P(PaneCommands, Expand_MovesPanesAndSwitchesKeepProportions)
{
    const ExpandCase &c = GetParam();
    dm->paneLayout().paneTable().entries = c.start;
    splitter.keep = c.keep;
    // The command counts as handled even in the cases where no pane moves.
    EXPECT_TRUE(dm->OnPaneCommand(33872 + unsigned(c.k)));
    EXPECT_EQ(dm->paneLayout().paneTable().entries, c.want);
    EXPECT_EQ(splitter.keep, c.wantKeep);
}

// With three panes and the switch on, the neighbour moves within its column: in { A, B, C, E }
// expanding cell 0 sends B from cell 1 down to cell 3, which frees the top row for A. With the
// switch off C moves along its row from cell 2 to cell 3 and frees the left column. Two panes end
// up on the diagonal, cells 0 and 3, in their old order. A top row leaves the switch off whether
// it was on or off before.
INSTANTIATE_TEST_SUITE_P(Cases, PaneCommands,
    ::testing::Values(
        // Three cells: only the cell opposite the empty one moves anything,
        // and the switch flips every time.
        ExpandCase { "three_keep_fills_from_column", { A, B, C, E }, true, 0, { A, E, C, B }, false },
        ExpandCase { "three_free_fills_from_row", { A, B, C, E }, false, 0, { A, B, E, C }, true },
        ExpandCase { "three_other_cell_moves_nothing", { A, B, C, E }, true, 1, { A, B, C, E }, false },
        ExpandCase { "three_empty_top_left", { E, B, C, D }, true, 3, { C, B, E, D }, false },
        // Two cells.
        ExpandCase { "top_row_goes_diagonal", { A, B, E, E }, true, 0, { A, E, E, B }, false },
        ExpandCase { "top_row_without_keep", { A, B, E, E }, false, 2, { A, E, E, B }, false },
        ExpandCase { "left_column", { A, E, C, E }, false, 0, { A, E, E, C }, true },
        ExpandCase { "right_column", { E, B, E, D }, false, 0, { B, E, E, D }, true },
        ExpandCase { "bottom_row", { E, E, C, D }, true, 0, { C, E, E, D }, false },
        ExpandCase { "anti_diagonal", { E, B, C, E }, true, 0, { B, E, E, C }, false },
        ExpandCase { "diagonal_stays", { A, E, E, D }, true, 0, { A, E, E, D }, false },
        // One or four cells move nothing; the switch still flips.
        ExpandCase { "one_cell", { A, E, E, E }, true, 0, { A, E, E, E }, false },
        ExpandCase { "four_cells", { A, B, C, D }, false, 3, { A, B, C, D }, true }),
    [](const ::testing::TestParamInfo<ExpandCase> &info) { return std::string(info.param.name); });

// One sequence on one table: each step starts from what the steps before it left, so they can't be
// reordered.
TEST_F(PaneCommands, HideAddChangeAndSwap)
{
    CDesktopPaneTable &t = dm->paneLayout().paneTable();
    ASSERT_EQ(t.entries, (Table { A, E, E, B }));
    // Change view: pane 3 to the second panel's preview, (pane*2+panel)*4+view.
    EXPECT_TRUE(dm->OnPaneCommand(33807 + (3 * 2 + 1) * 4 + 2));
    // The id was 33807 + 30. Cell 3 no longer shows B, which is what lets the add command further
    // down put B at corner 1.
    EXPECT_EQ(t[3], (PaneEntry { 2, 1 }));
    // The offset is 6: cell 0, second panel, view 2. Cell 3 shows that pane already, so the
    // command is refused.
    EXPECT_FALSE(dm->OnPaneCommand(33807 + (0 * 2 + 1) * 4 + 2)) << "a view shows in one cell only";
    // Add at corner 1 the first panel's list: (corner*2+panel)*4+view.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + (1 * 2 + 0) * 4 + 1));
    EXPECT_EQ(t[1], B);
    EXPECT_TRUE(splitter.filled[1]);
    // The offset is 12, which asks for C. No cell shows C, so the occupied corner is the sole
    // reason for the refusal.
    EXPECT_FALSE(dm->OnPaneCommand(33742 + (1 * 2 + 1) * 4 + 0)) << "the corner is taken";
    // Swapping twice gives the table back.
    const Table before = t.entries;
    dm->SwapPanels();
    // Cell 0 keeps its view and changes its panel: A, view 0 of the first panel, becomes C, view 0
    // of the second.
    EXPECT_EQ(t[0], C);
    EXPECT_EQ(dm->paneLayout().lastLayoutText(), QStringLiteral("Panels swap"));
    dm->SwapPanels();
    EXPECT_EQ(t.entries, before);
    // Hiding: the active pane passes the focus on; the last pane stays.
    splitter.active = 0;
    // The hide ids are 33733 plus the cell. Cell 0 is active and goes away, so the focus moves to
    // cell 1, which is still occupied.
    EXPECT_TRUE(dm->OnPaneCommand(33733 + 0));
    EXPECT_FALSE(t[0].occupied());
    EXPECT_EQ(splitter.active, 1);
    EXPECT_TRUE(dm->OnPaneCommand(33733 + 1));
    EXPECT_FALSE(dm->OnPaneCommand(33733 + 3)) << "the last occupied pane is not hidden";
    EXPECT_TRUE(t[3].occupied());
    // An id below the ranges of the pane commands is reported as not handled.
    EXPECT_FALSE(dm->OnPaneCommand(33700));
}

TEST_F(PaneCommands, SplitterNotices)
{
    CDesktopPaneTable &t = dm->paneLayout().paneTable();
    t.entries = { A, B, C, D };
    // Cell 4 counts as cell 0, so cells 0 and 2 change places: A and C swap, B and D stay.
    EXPECT_TRUE(dm->OnSplitterNotify(-1009, 4, 2, -1)) << "cells are taken modulo 4";
    EXPECT_EQ(t.entries, (Table { C, B, A, D }));
    EXPECT_TRUE(dm->OnSplitterNotify(-1011, 0, 0, -1));
    // The close button's notice returns false whether or not a pane was hidden, so the table has
    // to be looked at to tell the two apart.
    EXPECT_FALSE(dm->OnSplitterNotify(-1000, 0, 0, 2));
    EXPECT_FALSE(t[2].occupied()) << "the close button hides the pane";
    t.entries = { A, E, E, E };
    EXPECT_FALSE(dm->OnSplitterNotify(-1000, 0, 0, 0));
    EXPECT_TRUE(t[0].occupied()) << "the last pane has no working close button";
    EXPECT_FALSE(dm->OnSplitterNotify(-1234, 0, 0, 0));
}

TEST_F(PaneCommands, ResetDesktop_GivesOccupiedCellsTheirFixedDefaults)
{
    // The occupied cells 0, 2 and 3 get A, C and D whatever they showed before. Cell 1 was empty
    // and stays so: a reset doesn't bring back hidden panes.
    dm->paneLayout().paneTable().entries = { D, E, A, C };
    dm->ResetDesktop(nullptr);
    EXPECT_EQ(dm->paneLayout().paneTable().entries, (Table { A, E, C, D }));
    EXPECT_EQ(dm->values().homePage, QStringLiteral("about:blank"));
    EXPECT_EQ(dm->GetActivePanel(), nullptr);
}

TEST_F(PaneCommands, Title_WithAndWithoutCaptions)
{
    EXPECT_EQ(dm->paneLayout().MakeTitle(QStringLiteral("Mine")), QStringLiteral("Velunor Desktop - Mine"));
    // With the pane captions off the title gets " : " at its end, even though nothing follows it
    // here.
    splitter.captions = false;
    EXPECT_EQ(
        dm->paneLayout().MakeTitle(QStringLiteral("Mine")), QStringLiteral("Velunor Desktop - Mine : "));
}

TEST_F(PaneCommands, UpdateTitle_WritesTheFrameTitleOnlyWhenItChanges)
{
    // Plays the frame's title: one hook reads it, the other writes it and logs each write.
    QString frame;
    QStringList written;
    HookedCommandUi hooks;
    hooks.on.desktopName = [] { return QStringLiteral("Work"); };
    hooks.on.frameTitle = [&frame] { return frame; };
    hooks.on.setFrameTitle = [&](const QString &title) {
        frame = title;
        written << title;
    };
    // Must come before setCommandHooks, so that what it keeps are the hooks from before this test.
    KeepCommandHooks keep(dm->wiring());
    dm->wiring().setCommandHooks(hooks.hooks());
    dm->UpdateTitle();
    // The title read back already equals the new one, so this call writes nothing. The third call
    // differs by its ending, which makes two writes for three calls.
    dm->UpdateTitle();
    splitter.captions = false;
    dm->UpdateTitle();
    EXPECT_EQ(written, (QStringList { "Velunor Desktop - Work", "Velunor Desktop - Work : " }));
}

namespace {

namespace mf = pf::ui::mf;
using pf::ui::Menu;

// "id text" for each command ("text" for a pop-up), "[grey]" marking greyed ones; a pop-up's items
// follow in braces.
QString describe(const Menu &menu)
{
    QStringList parts;
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item *item = menu.itemAt(i);
        // Handled first, as a separator has no text to show.
        if (item->isSeparator()) {
            parts << QStringLiteral("-");
            continue;
        }
        // A pop-up's own id is the menu's business.
        QString part = item->subMenu ? item->text : QStringLiteral("%1 %2").arg(item->id).arg(item->text);
        // The mark comes before the braces, so a greyed pop-up reads "&Left-Top [grey] {...}" and
        // its items are still listed.
        if (item->flags & mf::GRAYED)
            part += QStringLiteral(" [grey]");
        // Calls itself for the pop-up, so menus of any depth end up in one string.
        if (item->subMenu)
            part += QStringLiteral(" {%1}").arg(describe(*item->subMenu));
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

TEST_F(PaneCommands, SplitterViewMenu_OffersTheViewsNoCellShows)
{
    // The new layout: the first panel's tree top left, its list bottom right.
    splitter.hitCell = 0;
    Menu menu;
    // Stands for an item the menu already has. The view items must go in front of it, with a
    // separator between.
    menu.append(mf::STRING, 34590, QStringLiteral("New Section..."));
    dm->BuildSplitterViewMenu(&menu, 10, 10);
    const QString views = QStringLiteral("%1 #1 PreView; %2 #2 TreeView; %3 #2 ListView; %4 #2 PreView");
    auto ids = [&](unsigned first, int place) {
        // Eight ids for each cell, four for each panel. The offsets used are 2, 4, 5 and 6; 0 and
        // 1 are left out because they are A and B, which the default layout shows. For corner 1 of
        // the add menu the base is 33750 and the first id 33752.
        const unsigned base = first + unsigned(8 * place);
        return views.arg(base + 2).arg(base + 4).arg(base + 5).arg(base + 6);
    };
    // Corners 0 and 3 are occupied and therefore greyed, but they list the same four views as the
    // free ones.
    const QString want = QStringLiteral("&Change View to {%1}; "
                                        "&Add View at Corner {&Left-Top [grey] {%2}; "
                                        "Right-&Top {%3}; Left-&Bottom {%4}; "
                                        "&Right-Bottom [grey] {%5}}; "
                                        "33733 &Hide this View; 33872 &Expand View Horizontally; -; "
                                        "34590 New Section...")
                             .arg(ids(33807, 0), ids(33742, 0), ids(33742, 1), ids(33742, 2), ids(33742, 3));
    EXPECT_EQ(describe(menu), want);

    // Each offered command does what its item says.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 8 * 1 + 4 * 1 + 0));
    EXPECT_EQ(dm->paneLayout().paneTable()[1], C);
    EXPECT_TRUE(dm->OnPaneCommand(33807 + 8 * 0 + 4 * 0 + 2));
    EXPECT_EQ(dm->paneLayout().paneTable()[0], (PaneEntry { 2, 0 }));
}

TEST_F(PaneCommands, SplitterViewMenu_GreysWhatCannotRun)
{
    struct Case
    {
        const char *name;
        Table table;
        int cell;
        // Whether the change, add and hide items, in this order, are expected to be greyed.
        bool changeGrey, addGrey, hideGrey;
    };
    // Four occupied cells leave no corner to add to. A single occupied cell can't be hidden, but
    // it can be changed or joined by others.
    const Case cases[] = {
        { "all cells full", { A, B, C, D }, 2, false, true, false },
        { "one cell", { A, E, E, E }, 0, false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->paneLayout().paneTable().entries = c.table;
        splitter.hitCell = c.cell;
        Menu menu;
        dm->BuildSplitterViewMenu(&menu, 0, 0);
        // The items are looked up by position: change, add, hide, and then the separator, since no
        // expand item comes between.
        ASSERT_GE(menu.count(), 4);
        EXPECT_EQ((menu.itemAt(0)->flags & mf::GRAYED) != 0, c.changeGrey);
        EXPECT_EQ((menu.itemAt(1)->flags & mf::GRAYED) != 0, c.addGrey);
        EXPECT_EQ(menu.itemAt(2)->id, 33733u + unsigned(c.cell));
        EXPECT_EQ((menu.itemAt(2)->flags & mf::GRAYED) != 0, c.hideGrey);
        EXPECT_TRUE(menu.itemAt(3)->isSeparator()) << "no expand item for one or four cells";
        // The menus' state update keeps the greying of the hide item.
        bool enabled = false, checked = true;
        // enabled starts as false, so for the full table its true can come from this call alone.
        dm->OnUpdateCommandUI(33733 + unsigned(c.cell), 0, &enabled, &checked);
        EXPECT_EQ(enabled, !c.hideGrey);
    }
    // With two panels of three views each and four cells, two views stay
    // to change to; with both shown nowhere else the list is never empty.
    dm->paneLayout().paneTable().entries = { A, B, C, D };
    Menu menu;
    dm->BuildSplitterViewMenu(&menu, 0, 0);
    // Six views less the four shown leave the two previews.
    EXPECT_EQ(menu.itemAt(0)->subMenu->count(), 2);

    // Over a splitter bar nothing is added.
    splitter.hitCell = -1;
    Menu empty;
    dm->BuildSplitterViewMenu(&empty, 0, 0);
    EXPECT_EQ(empty.count(), 0);
}

namespace {

// One layout and switch setting, checked for each of the four cells in turn.
struct ExpandTextCase
{
    const char *name;
    Table table;
    bool keep;
    // The expand item's text for cells 0 to 3: H, V or - for none.
    const char *texts;
};

// Its own fixture, because its parameter is of another type than that of PaneCommands.
class SplitterViewMenuExpand : public DesktopWithSplitter<ExpandTextCase>
{
};

} // namespace

TEST_P(SplitterViewMenuExpand, TextFollowsTheLayoutAndTheSwitch)
{
    const ExpandTextCase &c = GetParam();
    dm->paneLayout().paneTable().entries = c.table;
    splitter.keep = c.keep;
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        splitter.hitCell = cell;
        Menu menu;
        dm->BuildSplitterViewMenu(&menu, 0, 0);
        // The expand item, if there is one, comes fourth, after change, add and hide. If not, a
        // separator or nothing at all is found there.
        const Menu::Item *item = menu.itemAt(3);
        QString got = QStringLiteral("-");
        if (item && !item->isSeparator()) {
            EXPECT_EQ(item->id, 33872u + unsigned(cell));
            // A text that is neither of the two is passed on whole, so the failure message shows
            // it.
            got = item->text == QStringLiteral("&Expand View Horizontally") ? QStringLiteral("H")
                : item->text == QStringLiteral("&Expand View Vertically")   ? QStringLiteral("V")
                                                                            : item->text;
        }
        EXPECT_EQ(got, QString(QChar::fromLatin1(c.texts[cell])));
    }
}

// With three panes, two cells offer the item. With the switch on they are the column away from the
// empty cell, with H; with it off the row away from it, with V. So an empty cell 0 gives "-H-H" or
// "--VV". Two panes in a row give H, in a column V, and on a diagonal the switch decides: on is H,
// off is V. With two panes the empty cells get the item too.
INSTANTIATE_TEST_SUITE_P(Cases, SplitterViewMenuExpand,
    ::testing::Values(ExpandTextCase { "three_empty_0_keep", { E, B, C, D }, true, "-H-H" },
        ExpandTextCase { "three_empty_0_free", { E, B, C, D }, false, "--VV" },
        ExpandTextCase { "three_empty_1_keep", { A, E, C, D }, true, "H-H-" },
        ExpandTextCase { "three_empty_1_free", { A, E, C, D }, false, "--VV" },
        ExpandTextCase { "three_empty_2_keep", { A, B, E, D }, true, "-H-H" },
        ExpandTextCase { "three_empty_2_free", { A, B, E, D }, false, "VV--" },
        ExpandTextCase { "three_empty_3_keep", { A, B, C, E }, true, "H-H-" },
        ExpandTextCase { "three_empty_3_free", { A, B, C, E }, false, "VV--" },
        ExpandTextCase { "diagonal_keep", { A, E, E, D }, true, "HHHH" },
        ExpandTextCase { "anti_diagonal_free", { E, B, C, E }, false, "VVVV" },
        ExpandTextCase { "top_row", { A, B, E, E }, false, "HHHH" },
        ExpandTextCase { "bottom_row", { E, E, C, D }, true, "HHHH" },
        ExpandTextCase { "left_column", { A, E, C, E }, true, "VVVV" },
        ExpandTextCase { "right_column", { E, B, E, D }, true, "VVVV" }),
    [](const ::testing::TestParamInfo<ExpandTextCase> &info) { return std::string(info.param.name); });

TEST_F(PaneCommands, PreviewPanes_PreviewOnlyWhileACellShowsThem)
{
    CZR_PanelApp *first = dm->firstPanel();
    CZR_PanelApp *second = dm->secondPanel();
    ASSERT_TRUE(first && second);
    // The new layout shows no preview pane.
    dm->ApplyPaneLayout();
    EXPECT_FALSE(first->preview().isPaneShown());
    EXPECT_FALSE(second->preview().isPaneShown());
    // Add at corner 1 the first panel's preview pane, then hide it again.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 8 * 1 + 4 * 0 + 2));
    EXPECT_TRUE(first->preview().isPaneShown());
    EXPECT_FALSE(second->preview().isPaneShown());
    // Hiding the cell must end the preview as well, not just empty the table's entry.
    EXPECT_TRUE(dm->OnPaneCommand(33733 + 1));
    EXPECT_FALSE(first->preview().isPaneShown());
    // Changing a cell to the second panel's preview and away from it.
    EXPECT_TRUE(dm->OnPaneCommand(33807 + 8 * 3 + 4 * 1 + 2));
    EXPECT_TRUE(second->preview().isPaneShown());
    EXPECT_TRUE(dm->OnPaneCommand(33807 + 8 * 3 + 4 * 0 + 1));
    EXPECT_FALSE(second->preview().isPaneShown());
}

namespace {

// Its methods do nothing, since the test below needs just an object whose address can be
// registered as the open window.
class FakeObjectManager final : public CZR_ObjectManager
{
public:
    void InsertObject(CZRO_BaseObject *, CZRO_BaseObject *, ChildPosition, bool) override { }
    void UpdateObject(CZRO_BaseObject *, CZRO_BaseObject *, ChildPosition) override { }
    bool RemoveObject(CZRO_BaseObject *, bool) override { return false; }
    void RefreshSelectionPages(CZRO_BaseObject *) override { }
    void SelectObject(CZRO_BaseObject *, bool) override { }
    void EditLabel(CZRO_BaseObject *) override { }
    void clearPropertiesModified() override { }
};

} // namespace

// The options page's save choice and the autosave mode with its question
// flag map onto each other; every choice of the page comes back.
TEST(AutosaveChoice, PageChoicesAndSavingModesMapBothWays)
{
    using M = CZRO_DesktopManager;
    struct Case
    {
        int choice;
        int mode;
        bool ask;
    };
    // A choice outside 0 to 3 gives the same as choice 1: mode 0 without a question.
    const Case toMode[] = {
        { 0, 0, true },
        { 1, 0, false },
        { 2, 1, false },
        { 3, 2, false },
        { 4, 0, false },
        { -1, 0, false },
    };
    for (const Case &c : toMode) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(
            M::ChoiceToAutosaveMode(c.choice), (DesktopManagerValues::AutosaveChoice { c.mode, c.ask }));
    }
    // The question flag counts for mode 0 alone, where it separates choice 0 from choice 1. Modes
    // 1 and 2 give choices 2 and 3 with or without it, and an unknown mode gives choice 0.
    const Case toChoice[] = {
        { 0, 0, true },
        { 1, 0, false },
        { 2, 1, true },
        { 2, 1, false },
        { 3, 2, true },
        { 0, 3, false },
        { 0, -1, true },
    };
    for (const Case &c : toChoice) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(M::AutosaveModeToChoice(c.mode, c.ask), c.choice);
    }
    // Stops at 3 on purpose: 4 would turn into mode 0 without a question and come back as 1.
    for (int choice = 0; choice < 4; ++choice) {
        const DesktopManagerValues::AutosaveChoice a = M::ChoiceToAutosaveMode(choice);
        EXPECT_EQ(M::AutosaveModeToChoice(a.mode, a.ask), choice);
    }
}

// A drawer or section the user deletes from a panel is gone from the
// desktop as the autosave setting asks: saved at once after a removal,
// nothing saved when the removal is refused.
// Once a panel's context menu is over, whatever was chosen, the panel's
// commands act on its active pane again, not on the pane the menu was opened on.
TEST_F(PaneCommands, PanelMenu_ThePaneItWasOpenedOnIsForgottenAfterAnyChoice)
{
    struct Case
    {
        const char *name;
        // The id the menu returns; 0 means that nothing was chosen.
        pf::u32 chosen;
    };
    const Case cases[] = {
        { "dismissed", 0 },
        { "a pane command (expand)", 33872 },
        { "a panel command (drawer strip)", 34586 },
    };
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Answers in place of a real pop-up, so the test doesn't wait for a user. The function
        // refers to this round's case and is replaced in each round.
        pf::ui::setPopupTracker([&c](const Menu &, pf::u32, int, int, QWidget *) { return c.chosen; });
        // Set by hand, as if the menu had been opened on the tree pane. After the menu it must be
        // 0, for no pane.
        panel->menuContext().pane = CZR_Panel::TreePane;
        Menu menu;
        menu.append(mf::STRING, 34586, QStringLiteral("Drawers"));
        dm->panelSide().commandHost()->showPopupMenu(menu, 10, 10, CZR_Panel::TreePane);
        EXPECT_EQ(panel->menuContext().pane, 0);
    }
    // The tracker is set outside any object and would outlive the test, still referring to a case
    // that is gone.
    pf::ui::setPopupTracker(nullptr);
}

TEST_F(PaneCommands, DeletingFromAPanelSavesAsTheAutosaveSettingAsks)
{
    dm->makeCabinets({ QStringLiteral("Work") });
    CZRO_Cabinet *cabinet = dm->cabinet(0);
    // D0 gets two sections and D1 one, so the cases have both a section that may go and one that
    // is the last of its drawer.
    for (int d = 0; d < 2; ++d) {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->SetName(QStringLiteral("D%1").arg(d), true);
        for (int s = 0; s < 2 - d; ++s)
            new CZRO_Section(drawer);
    }
    auto *first = static_cast<CZRO_Drawer *>(cabinet->GetChildAt(0));
    auto *second = static_cast<CZRO_Drawer *>(cabinet->GetChildAt(1));
    struct Case
    {
        const char *name;
        CZRO_BaseObject *object;
        bool userSaysYes;
        bool removed;
    };
    // The rounds share one tree and their order matters. The same section is first declined and
    // then removed, and D1's section is tried before D1 itself goes. By then D0 is the last
    // drawer, which makes the final case possible. The pointers are collected beforehand, so no
    // case may use an object that an earlier one removed.
    const Case cases[] = {
        { "the user declines", first->GetChildAt(1), false, false },
        { "a section of a drawer with two", first->GetChildAt(1), true, true },
        { "the last section of a drawer", second->GetChildAt(0), true, false },
        { "a drawer of two", second, true, true },
        { "the last drawer", first, true, false },
    };
    bool yes = false;
    // Answers the delete question in the user's place. It reads yes when called, so each round's
    // answer counts. The handler is static and is taken away at the end, before yes goes out of
    // scope.
    CZRO_BaseObject::SetDeleteWarningHandler([&yes](const QString &, const QString &) {
        CZRO_BaseObject::DeleteWarningAnswer a;
        a.yes = yes;
        return a;
    });
    int saves = 0;
    HookedCommandUi hooks;
    hooks.on.saveIfModified = [&saves] { ++saves; };
    KeepCommandHooks keep(dm->wiring());
    dm->wiring().setCommandHooks(hooks.hooks());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        yes = c.userSaysYes;
        const int before = saves;
        // Fetched before the call, because the object may no longer exist afterwards.
        CZRO_BaseObject *parent = c.object->parentObject();
        const std::size_t children = parent->children().size();
        EXPECT_EQ(dm->panelSide().commandHost()->deleteObject(c.object), c.removed);
        EXPECT_EQ(parent->children().size(), c.removed ? children - 1 : children);
        // One save for a removal and none for a refusal, whether the user or the rule about the
        // last child refused it.
        EXPECT_EQ(saves - before, c.removed ? 1 : 0);
    }
    CZRO_BaseObject::SetDeleteWarningHandler({});
}

TEST_F(PaneCommands, ObjectManagerWindow_ClosingGivesTheLeftPaneTheFocusAndSaves)
{
    struct Case
    {
        const char *name;
        // These three are cell numbers, with -1 for no active pane.
        int activeAtOpen;
        int activeAtClose;
        int focusedAfter;
    };
    // The new layout: cells 0 and 3 hold panes.
    const Case cases[] = {
        { "the pane left gets it back", 3, 0, 3 },
        { "no pane was active: the first one shown", -1, 3, 0 },
        { "none before, none after: nothing moves", -1, -1, -1 },
        { "still active: nothing moves", 0, 0, 0 },
    };
    FakeObjectManager window;
    KeepCommandHooks keep(dm->wiring());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int saves = 0;
        HookedCommandUi hooks;
        hooks.on.saveIfModified = [&saves] { ++saves; };
        dm->wiring().setCommandHooks(hooks.hooks());
        // Set before the window registers, since the pane active at that moment is the one that
        // gets the focus back.
        splitter.active = c.activeAtOpen;
        dm->managers().content().setObjectManager(&window);
        EXPECT_EQ(dm->GetObjectManager(), &window);
        EXPECT_EQ(saves, 0);
        splitter.active = c.activeAtClose;
        // Counted from here, so the check below sees just what the closing does: the splitter is
        // activated when the focus has to move and left alone otherwise.
        const int activations = splitter.activations;
        dm->managers().content().setObjectManager(nullptr);
        EXPECT_EQ(dm->GetObjectManager(), nullptr);
        EXPECT_EQ(splitter.active, c.focusedAfter);
        EXPECT_EQ(splitter.activations > activations, c.activeAtClose != c.focusedAfter);
        EXPECT_EQ(saves, 1) << "a changed desktop is saved once the window closes";
        // A second close report (the window's destructor) does nothing more.
        dm->managers().content().setObjectManager(nullptr);
        EXPECT_EQ(saves, 1);
        // The hooks refer to this round's saves, so the earlier ones go back in before it goes out
        // of scope.
        dm->wiring().setCommandHooks(keep.before());
    }
}
