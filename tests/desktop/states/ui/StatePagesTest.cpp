// A state's pages in the properties dialog, driven by control id over a
// desktop held in plain values: what each page loads, that a change reaches
// the state at once, and that Undo and Cancel bring back what was there.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlCheckTree.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/StateManagerPages.h"
#include "desktop/states/ui/StatePages.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/bars/ui/QXHCheckListBox.h"
#include "platform/ui/tabs/TabStyles.h"
#include "tests/desktop/objects/ObjectTestSupport.h"
#include "tests/desktop/states/StatesTestSupport.h"
#include "tests/desktop/states/ui/StatePagesFixture.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

using pf::ui::findControl;
using statepagestest::Pages;
using statepagestest::ProfileScope;

// ---- the rows

TEST(StatePages, AStateHasItsRowsAndTheCurrentDesktopHasNoOptions)
{
    {
        // The two fixtures live in blocks of their own because both use the one manager slot: the
        // first has to empty it before the second fills it, or the late destructor would leave the
        // second without a manager.
        Pages f;
        QStringList rows;
        for (int r = 0; r < f.dialog.rowCount(); ++r)
            rows << QString::number(f.dialog.pageCount(r));
        EXPECT_EQ(f.dialog.rowCount(), 5) << "Settings, Main Window, Splitter, Panel #1, Panel #2";
        EXPECT_EQ(rows, QStringList({ "1", "1", "1", "5", "5" }))
            << "General, Selected, Filters, TreeView, ListView";
        ASSERT_TRUE(f.pages()->optionsPage());
    }
    {
        // The current desktop drops the Settings row, so five rows become four and the pages
        // accessor has no options page to give.
        Pages f(true);
        EXPECT_EQ(f.dialog.rowCount(), 4);
        EXPECT_FALSE(f.pages()->optionsPage());
    }
}

// ---- Options

TEST(StatePages, TheOptionTreeWritesTheStateAndFollowsTheOptionSets)
{
    Pages f;
    auto *tree = f.on<CCtrlCheckTree>(f.pages()->optionsPage(), 4741);
    ASSERT_TRUE(tree);
    auto *sets = findControl<QComboBox>(f.pages()->optionsPage(), 4749);
    EXPECT_EQ(sets->count(), 1);
    // The fixture's set has zeros everywhere but in windowPlacement, which is 1, so a state with
    // default options is equal to no entry and the combo has to stand at -1 rather than at the
    // only set it lists.
    EXPECT_EQ(sets->currentIndex(), -1) << "the defaults match no set";
    // Choosing the set puts its values into the state.
    f.choose(sets, 0);
    // The whole option block is compared, not just the one option that the set turns on: choosing
    // a set must also clear what the defaults had on.
    EXPECT_EQ(f.state->options(), f.manager.optionSets()[0].options);
    EXPECT_TRUE(f.dialog.IsModified());
    // Undo brings the defaults back.
    f.undo();
    // A fresh block with SetDefaults() is the reference, since the new state started from its
    // defaults and nothing has moved the baseline since the dialog opened. The combo must go back
    // to -1 along with the values.
    StateOptions defaults;
    defaults.SetDefaults();
    EXPECT_EQ(f.state->options(), defaults);
    EXPECT_EQ(sets->currentIndex(), -1);
    // Unchecking "Cabinet, Drawer, Section..." greys the folder below it.
    QTreeWidgetItem *selection = nullptr;
    // The walk goes on to the end of the tree but keeps the first item with this label. The checks
    // below read panel[0], so they rely on the first match belonging to the first panel.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Cabinet, Drawer, Section...") && !selection)
            selection = *it;
    ASSERT_TRUE(selection);
    tree->SetCheck(selection, false, false, false, true);
    // Here just the low bit is tested, the one that unchecking clears. The folder below is
    // compared as a whole value: 0x10000 has its low bit clear and bit 16 set, so the folder is
    // not merely unchecked but marked as well.
    EXPECT_EQ(f.state->options().panel[0][paneloption::selection] & 1, 0);
    EXPECT_EQ(f.state->options().panel[0][paneloption::folder], 0x10000);
}

// Applying, the snapshot and the option sets are offered where the state
// can take them: a state whose window is not stored minimized; the state
// template, holding only its options, has none of them.
TEST(StatePages, TheOptionsPageOffersApplyAndSnapshotOnlyWhereTheyFit)
{
    // One row per kind of state: what is edited, the showState it is given, and which of the three
    // groups of controls must then be enabled. The minimized row differs from the normal one in
    // the snapshot button alone.
    struct Case
    {
        const char *name;
        bool isTemplate;
        int showState;
        bool apply, snapshot, sets;
    };
    const Case cases[] = {
        { "a normal window", false, 1, true, true, true },
        { "a minimized window", false, 2, true, false, true },
        { "the state template", true, 1, false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pages f;
        // The template is built by hand, not by the manager, so Attach() has to give it the
        // context that the manager would otherwise pass on. It gets a dialog of its own because
        // the fixture's dialog already holds the pages of f.state.
        CZRO_DesktopState templ(nullptr, CZRO_DesktopState::templateKind);
        templ.Attach(nullptr, &f.world.context);
        CCtrlTab2DDlg own;
        CZRO_DesktopState *edited = c.isTemplate ? &templ : f.state;
        // Set before the page reads the state: the template's pages are created after this line,
        // while those of f.state exist already and are reloaded by rebase() below.
        edited->snapshot().showState = c.showState;
        CDP_State_Options *page = nullptr;
        if (c.isTemplate) {
            templ.CreatePropertyPages(&own, nullptr);
            own.show();
            ASSERT_TRUE(templ.pages());
            page = static_cast<CStatePages *>(templ.pages())->optionsPage();
            own.container()->SelectTab(0, 0);
            ASSERT_EQ(own.GetActivePage(), page);
        } else {
            f.rebase();
            page = f.pages()->optionsPage();
            ASSERT_TRUE(f.on<QWidget>(page, 4741));
        }
        // The page works out what is enabled in its idle handler. Calling the handler directly
        // saves the test from waiting for the event loop.
        page->OnKickIdle();
        EXPECT_EQ(findControl<QPushButton>(page, 4751)->isEnabled(), c.apply);
        EXPECT_EQ(findControl<QToolButton>(page, 4750)->isEnabled(), c.snapshot);
        EXPECT_EQ(findControl<QComboBox>(page, 4749)->isEnabled(), c.sets);
        EXPECT_EQ(findControl<QToolButton>(page, 50124)->isEnabled(), c.sets);
        // The fixture's destructor looks after its own dialog alone. The template's pages have to
        // be released here, while both the template and the dialog that shows them are still
        // alive.
        if (c.isTemplate) {
            own.hide();
            templ.ReleasePropertyPages(&own, false);
        }
    }
}

TEST(StatePages, SelectAllLeavesTheToolbarVisibilityOff)
{
    Pages f;
    auto *tree = f.on<CCtrlCheckTree>(f.pages()->optionsPage(), 4741);
    ASSERT_TRUE(tree);
    // Ctrl+U first empties the options, so what is on after Ctrl+S was set by that key and not
    // left from the defaults. The toolbar visibility must then still be off, while the toolbar
    // layout and an option of the second panel are on.
    QTest::keyClick(tree, Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(f.state->options().ContainsOptions());
    QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f.state->options().isOn(stateoption::toolbarVisibility));
    EXPECT_TRUE(f.state->options().isOn(stateoption::toolbarLayout));
    EXPECT_TRUE(f.state->options().panel[1].isOn(paneloption::listItem));
}

struct KeyCase
{
    const char *name;
    pf::u16 owner; // the command holding Ctrl+K first: 0 none, 1 the state, 2 another
    // What the test sets comes first: ask is the page's switch for asking before it takes a key,
    // and yes is the answer the test's user interface gives. Then what it expects: asked tells
    // whether exactly one question comes up or none.
    bool ask;
    bool yes;
    bool asked;
    pf::u16 endsWith; // 1 the state, 2 the other command
};

// Carries nothing but the parameter type; the test body builds its own Pages, so each case starts
// with a fresh desktop and key table.
class ShortcutAssign : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(ShortcutAssign, TheKeyGoesWhereTheRulesSay)
{
    const KeyCase c = GetParam();
    Pages f;
    const pf::u16 mine = f.state->GetCommandId();
    // Stands for some other command; the test needs it to differ from the state's own id.
    const pf::u16 theirs = 40001;
    constexpr pf::u8 ctrl = pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Control;
    // With owner 0 nothing is added, and Ctrl+K stays free. Otherwise the table names the holder
    // before the page is shown, as 1 for the state itself or 2 for the other command.
    if (c.owner)
        f.world.keys.table.push_back({ ctrl, 'K', c.owner == 1 ? mine : theirs });
    CShortcutsPage::askBeforeReassigning() = c.ask;
    f.world.ui.yes = c.yes;
    auto *key = f.on<CShortcutKeyCtrl>(f.pages()->optionsPage(), 4744);
    ASSERT_TRUE(key);
    key->setCombination(ctrl, 'K');
    emit key->keyDown();
    // A click on a disabled button does nothing, so the idle handler gets its turn to update the
    // button before the test presses it.
    f.pages()->optionsPage()->OnKickIdle();
    findControl<QToolButton>(f.pages()->optionsPage(), 50100)->click();
    EXPECT_EQ(f.world.ui.asked.size(), c.asked ? 1 : 0) << c.name;
    // The key table is the thing that counts, not the page's list: after the click a lookup of
    // Ctrl+K must give the command that the case names.
    EXPECT_EQ(f.world.keys.findCommand(ctrl, 'K'), c.endsWith == 1 ? mine : theirs) << c.name;
    // The switch is static and shared by the tests in this program, so it is put back to asking
    // for those that follow.
    CShortcutsPage::askBeforeReassigning() = true;
}

// A question is due just when another command holds the key and the switch is on. "taken, No" has
// owner 2, ask true and yes false: one question, and the key stays with command 2. "taken, switch
// off" has yes false as well, but nobody is asked, so the key moves to the state.
INSTANTIATE_TEST_SUITE_P(StatePages, ShortcutAssign,
    ::testing::Values(KeyCase { "the state's own key", 1, true, true, false, 1 },
        KeyCase { "a free key", 0, true, true, false, 1 }, KeyCase { "taken, Yes", 2, true, true, true, 1 },
        KeyCase { "taken, No", 2, true, false, true, 2 },
        KeyCase { "taken, switch off", 2, false, false, false, 1 }),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // readable text is converted: "taken, Yes" becomes "taken__Yes". The results must stay
        // distinct, because a repeated name is refused. The cast keeps isalnum() defined for a
        // char with a negative value.
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST(StatePages, CancelGivesATakenKeyBackAndCtrlDeleteRemovesOnlyTheStatesKeys)
{
    Pages f;
    const pf::u16 mine = f.state->GetCommandId();
    constexpr pf::u8 ctrl = pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Control;
    // Three keys with three roles: K belongs to another command and is about to be taken, J is the
    // state's own, and L belongs to a third command and must survive. rebase() follows so that
    // Cancel has exactly this table to go back to.
    f.world.keys.table = { { ctrl, 'K', 40001 }, { ctrl, 'J', mine }, { ctrl, 'L', 40002 } };
    f.rebase();
    // With asking off the reassignment goes through without a question, so the test can look at
    // the restore alone.
    CShortcutsPage::askBeforeReassigning() = false;
    auto *key = f.on<CShortcutKeyCtrl>(f.pages()->optionsPage(), 4744);
    key->setCombination(ctrl, 'K');
    f.pages()->optionsPage()->OnKickIdle();
    findControl<QToolButton>(f.pages()->optionsPage(), 50100)->click();
    auto *assigned = findControl<QListWidget>(f.pages()->optionsPage(), 4747);
    // The state's list now has J, which it held before, and K, which it has just taken.
    EXPECT_EQ(assigned->count(), 2);
    EXPECT_EQ(f.world.keys.findCommand(ctrl, 'K'), mine);
    // Ctrl+Delete in the list: the state's two keys go, the other's stays.
    assigned->setFocus();
    // The keyboard focus has to be in the list, for the same keys mean something else to the edit
    // that records a shortcut. Both entries go in one stroke, though neither was selected by the
    // test.
    QTest::keyClick(assigned, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(assigned->count(), 0);
    EXPECT_EQ(f.world.keys.findCommand(ctrl, 'L'), 40002);
    // Cancel: the state has its J again and K is the other command's.
    f.dialog.reject();
    EXPECT_EQ(f.world.keys.findCommand(ctrl, 'K'), 40001);
    EXPECT_EQ(f.world.keys.findCommand(ctrl, 'J'), mine);
    CShortcutsPage::askBeforeReassigning() = true;
}

// ---- Main Window

struct ClampCase
{
    // The control that is typed into and the number typed; the four values after them are the
    // whole window rectangle expected, so a case also shows that the other three edges were left
    // alone.
    int id;
    int typed;
    int left, top, width, height;
};

class WindowEdits : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(WindowEdits, ALeftEditIsClampedAndReachesTheState)
{
    const ClampCase c = GetParam();
    Pages f;
    // The starting window has its left and top at 100 and measures 800 by 600. load() alone is
    // enough here, since no test step goes back to a baseline.
    f.state->snapshot().windowRect = QRect(100, 100, 800, 600);
    f.state->snapshot().showState = 1;
    f.pages()->load();
    auto *edit = f.on<QSpinBox>(f.pages()->windowPage(), c.id);
    ASSERT_TRUE(edit);
    // The number goes in as keystrokes that replace the selected text, and Return ends the edit.
    // setValue() would pass over the typing and the end of editing, which are the steps that clamp
    // and store the number here.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.state->snapshot().windowRect, QRect(c.left, c.top, c.width, c.height));
}

// A width of 50 is raised to 100. A left edge of -1000 stops at -780: with a width of 800 the
// right edge is then at -780 + 800 = 20, so a strip 20 pixels wide remains right of zero. A height
// of 300 is within the limits and is stored as typed.
INSTANTIATE_TEST_SUITE_P(StatePages, WindowEdits,
    ::testing::Values(ClampCase { 4764, 50, 100, 100, 100, 600 },
        ClampCase { 4762, -1000, -780, 100, 800, 600 }, ClampCase { 4765, 300, 100, 100, 800, 300 }));

TEST(StatePages, TheToolbarListEditsTheStateAndGreysWithItsOption)
{
    Pages f;
    // The state gets its own copy of the bars, and the option is switched on because without it
    // the list stays empty. rebase() then loads both into the page.
    f.state->snapshot().toolbars = f.world.desktop.bars;
    f.state->options().main[stateoption::toolbarVisibility] = 1;
    f.rebase();
    auto *list = f.on<CQXHCheckListBox>(f.pages()->windowPage(), 4767);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 3) << "two bars and the status bar";
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Status Bar"));
    list->item(0)->setCheckState(Qt::Unchecked);
    // Row 0 of the list is entry 1 of the bar table, and the status bar comes last in the list.
    // Rows and table entries do not share an index, so code that writes a check back has to map
    // one to the other.
    EXPECT_EQ(f.state->snapshot().toolbars[1].visible, 0);
    EXPECT_EQ(f.world.desktop.bars[1].visible, 1) << "a saved state leaves the live bars";
    // With "Toolbar Visibility" off the list is empty and disabled.
    f.state->options().main[stateoption::toolbarVisibility] = 0;
    f.pages()->load();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(list->isEnabled());
}

TEST(StatePages, TheWindowSnapshotTakesOnlyItsMask)
{
    Pages f;
    // Both values are set by hand so that the outcome can be told apart: the rectangle must be
    // replaced by the live one, and the captions must keep the 0 they were given.
    f.state->snapshot().windowRect = QRect(1, 2, 300, 300);
    f.state->snapshot().captionsVisible = 0;
    auto *snap = f.on<QToolButton>(f.pages()->windowPage(), 4770);
    ASSERT_TRUE(snap);
    snap->click();
    EXPECT_EQ(f.state->snapshot().windowRect, f.world.desktop.rect);
    EXPECT_EQ(f.state->snapshot().captionsVisible, 0) << "the layout is another button's";
    // The state alone is not enough; the page has to reload as well, so the width edit must show
    // the live width and no longer the number it had before the click.
    EXPECT_EQ(findControl<QSpinBox>(f.pages()->windowPage(), 4764)->value(), f.world.desktop.rect.width());
}

// ---- Desktop Layout

TEST(StatePages, TheLayoutPageSwitchesAndDropsViews)
{
    Pages f;
    // A reference into the state, so the checks below see what the page writes without fetching
    // the snapshot again.
    StateSnapshot &s = f.state->snapshot();
    // paneFlags has one bit for each of the four panes, and 0xF shows them all. A view slot holds
    // the panel in its high word and the view in its low word, both counted from zero: 0x10001 is
    // view 1 of the second panel.
    s.paneFlags = 0xF;
    s.viewSlots = { 0x00000u, 0x00001u, 0x10000u, 0x10001u };
    s.maximizedPane = -1;
    f.rebase();
    auto *four = f.on<QToolButton>(f.pages()->layoutPage(), 50027);
    ASSERT_TRUE(four);
    EXPECT_TRUE(four->isChecked());
    // Leaves the four-pane layout for one with two panes: 9 is binary 1001, panes 0 and 3. Their
    // views stay where they were, and the slots of the hidden panes 1 and 2 are emptied rather
    // than kept.
    findControl<QToolButton>(f.pages()->layoutPage(), 50022)->click();
    EXPECT_EQ(s.paneFlags, 9);
    EXPECT_EQ(s.viewSlots,
        (std::array<pf::u32, 4> { 0x00000u, statepage::emptyPane, statepage::emptyPane, 0x10001u }));
    // The second panel's tree view dropped on pane 1 leaves no view twice.
    f.pages()->layoutPage()->dropView(0x10001u, 0);
    EXPECT_EQ(s.viewSlots[0], 0x10001u);
    EXPECT_EQ(s.viewSlots[3], statepage::emptyPane);
    EXPECT_EQ(f.pages()->layoutPage()->pane(3)->text(), QStringLiteral("View is not assigned!"));
    EXPECT_FALSE(f.pages()->layoutComplete());
    // Applying an incomplete layout warns and puts the layout back.
    f.apply();
    // An ASSERT and not an EXPECT, because back() in the next line must not be called on an empty
    // list.
    ASSERT_FALSE(f.world.ui.asked.empty());
    EXPECT_TRUE(f.world.ui.asked.back().contains(QStringLiteral("Empty Views are not allowed!")));
    // The flags go back to the 0xF that rebase() made the baseline, not to the 9 that was set on
    // the way to the refused layout.
    EXPECT_EQ(s.paneFlags, 0xF);
}

TEST(StatePages, ThePaneUnderTheCursorTakesTheDrop)
{
    Pages f;
    StateSnapshot &s = f.state->snapshot();
    s.paneFlags = 9;
    s.viewSlots = { 0x00000u, statepage::emptyPane, statepage::emptyPane, 0x10001u };
    CDP_State_Layout *page = f.pages()->layoutPage();
    // The control is of no further interest; on() is called because it brings the page to the
    // front. Until then the panes are not visible and have no place on the screen that could be
    // tested.
    ASSERT_TRUE(f.on<QToolButton>(page, 4363));
    CWnd_LayoutPaneSample *bottom = page->pane(3);
    ASSERT_TRUE(bottom->isVisible());
    // paneAt() takes a point in the page's coordinates, while the pane knows its centre in its
    // own, so the point has to be mapped before it is passed on.
    const QPoint inside = bottom->mapTo(page, bottom->rect().center());
    EXPECT_EQ(page->paneAt(inside), 3);
    EXPECT_EQ(page->paneAt(QPoint(1, 1)), -1) << "outside the sample";
    page->dropView(0x00002u, page->paneAt(inside));
    EXPECT_EQ(s.viewSlots[3], 0x00002u);
    EXPECT_EQ(bottom->text(), QStringLiteral("#1-PreView"));
    // The -1 for a point outside the sample goes straight into dropView(), as it would after a
    // missed drop. dropView() has to ignore it and leave both the target and the view's old place
    // alone.
    page->dropView(0x10000u, page->paneAt(QPoint(1, 1)));
    EXPECT_EQ(s.viewSlots,
        (std::array<pf::u32, 4> { 0x00000u, statepage::emptyPane, statepage::emptyPane, 0x00002u }))
        << "a drop outside the panes changes nothing";
}

// ---- Tabs

TEST(StatePages, TheTabPageStoresAStripBeforeShowingAnother)
{
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[0];
    // The six entries of each array are for the six kinds of tab strip. The first kind on a
    // tree-view page is entry 0, and on a list-view page it is entry 2, so the third kind on this
    // page is entry 4, whose size is set to 1 here.
    r.tabStyle = { 0, 0, 0, 0, 0, 0 };
    r.tabVisible = { 1, 1, 1, 1, 1, 0 };
    r.tabSize = { 0, 0, 0, 0, 1, 0 };
    CDP_State_Tabs *list = f.pages()->tabsPage(0, 1);
    auto *size = f.on<QComboBox>(list, 4327);
    ASSERT_TRUE(size);
    // The page opens on its first strip, so this size lands in entry 2 of the record at once.
    f.choose(size, 1);
    EXPECT_EQ(r.tabSize[2], 1) << "list-view drawer tabs large";
    // Changes which strip the page edits. The combos must be filled from the new strip's entries
    // without writing the old strip's values into them; notedType() tells which strip the page now
    // stores to.
    f.choose(findControl<QComboBox>(list, 4321), 2);
    auto *visibility = findControl<QComboBox>(list, 4325);
    EXPECT_EQ(list->notedType(), 2);
    EXPECT_EQ(size->currentIndex(), 1) << "the filter tabs' own size";
    EXPECT_FALSE(visibility->isEnabled()) << "filter tabs offer no visibility";
    f.dialog.reject();
    EXPECT_EQ(r.tabSize[2], 0);
}

TEST(StatePages, SimpleStyleOnTheSideMovesTheTabsToTheTop)
{
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[1];
    // Family 1, side 3 and variant 2 are packed into one index, and the ASSERT stops the test if
    // that combination gives no valid one. The record is written before the page is shown, so the
    // page has to pick it up when on() brings it forward.
    r.tabStyle[0] = pf::ui::GetTabStyleIndex(1, 3, 2);
    ASSERT_GE(r.tabStyle[0], 0);
    CDP_State_Tabs *tree = f.pages()->tabsPage(1, 0);
    auto *style = f.on<QComboBox>(tree, 4322);
    ASSERT_TRUE(style);
    // The combo counts sides from 0 and the style parameters count them from 1, so side 3 appears
    // as index 2.
    EXPECT_EQ(findControl<QComboBox>(tree, 4323)->currentIndex(), 2) << "left";
    // Entry 2 of the style combo is the simple style, which has no form for the left or right
    // side. The old side 3 therefore cannot be kept: the index that is stored unpacks to family 5,
    // side 1, and the side combo shrinks to two entries.
    f.choose(style, 2);
    int family = 0, side = 0, variant = 0;
    pf::ui::GetTabStyleParams(r.tabStyle[0], &family, &side, &variant);
    EXPECT_EQ(family, 5);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(findControl<QComboBox>(tree, 4323)->count(), 2) << "Top and Bottom only";
}

// ---- the current desktop

TEST(StatePages, TheCurrentDesktopsChangesMakeOneHistoryEntry)
{
    // Declared outside the block, so that the history can still be examined after the fixture and
    // its desktop are gone.
    std::vector<std::pair<pf::u32, QString>> recorded;
    {
        Pages f(true);
        CDP_State_MainWindow *page = f.pages()->windowPage();
        auto *width = f.on<QSpinBox>(page, 4764);
        ASSERT_TRUE(width);
        EXPECT_EQ(width->value(), f.world.desktop.rect.width()) << "the live window";
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("400"));
        QTest::keyClick(width, Qt::Key_Return);
        // Checked before Apply: for the current desktop the edit moves the real window straight
        // away, and Apply merely confirms it.
        EXPECT_EQ(f.world.desktop.rect.width(), 400) << "the live window follows at once";
        f.apply();
        // The history is read after the pages are released, so that an entry made by closing them
        // is counted too.
        f.current.ReleasePropertyPages(&f.dialog, false);
        recorded = f.world.desktop.recorded;
        // The destructor asks the window page which state was edited. Without pages it would take
        // the saved state for the edited one, so the current desktop gets its pages back first.
        f.current.CreatePropertyPages(&f.dialog, nullptr);
    }
    // The history may hold entries of other kinds, so just those with this code are counted. The
    // edit, Apply and the release of the pages must together come to one.
    const auto dialogEntries = std::count_if(
        recorded.begin(), recorded.end(), [](const auto &entry) { return entry.first == 0x180000u; });
    EXPECT_EQ(dialogEntries, 1);
}

} // namespace

// ---- the State Manager's pages

namespace {

// The counterpart of Pages for the manager itself: the dialog's callbacks go to the manager
// instead of a state, and it starts with three named states and two option sets.
struct ManagerPages
{
    vrtest::StateWorld world;
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    CZRO_DesktopState current { nullptr, CZRO_DesktopState::currentDesktopKind };
    CCtrlTab2DDlg dialog;
    CStateManagerPages *pages = nullptr;

    ManagerPages()
    {
        // Replaces the question before a deletion: the label and name are noted in world.ui.asked,
        // and world.ui.yes decides the answer. The handler is static and holds this object's
        // address, so the destructor must take it away again.
        CZRO_BaseObject::SetDeleteWarningHandler([this](const QString &label, const QString &name) {
            world.ui.asked << label + QLatin1Char(' ') + name;
            return CZRO_BaseObject::DeleteWarningAnswer { world.ui.yes, false };
        });
        CStateManagerPages::Register();
        manager.setContext(&world.context);
        manager.setCurrentDesktop(&current);
        for (const char *name : { "Work", "Home", "Travel" }) {
            // NewState() appends, so the order of the names here is the order of the rows that the
            // tests expect: Work, Home, Travel.
            CZRO_DesktopState *s = manager.NewState(INSERT_LAST, nullptr);
            s->SetName(QString::fromLatin1(name), true);
        }
        for (const char *name : { "Windows", "Panels" }) {
            OptionSet set;
            set.name = QString::fromLatin1(name);
            manager.optionSets().push_back(set);
        }
        dialog.ModifiedCallback
            = [this](void *, CCtrlTab2DDlgPage *p) { return manager.ApplyPage(p) ? 1 : 0; };
        dialog.ApplyCallback = [this](void *) { return manager.SaveEditState(0); };
        dialog.UndoCallback = [this](void *) {
            manager.RestoreEditState(nullptr);
            return true;
        };
        dialog.CancelCallback = dialog.UndoCallback;
        manager.CreatePropertyPages(&dialog, nullptr);
        pages = static_cast<CStateManagerPages *>(manager.pages());
        dialog.resize(700, 480);
        dialog.show();
    }
    ~ManagerPages()
    {
        dialog.hide();
        // The pages point into the manager's lists, so they are released before Clear() removes
        // the states.
        manager.ReleasePropertyPages(&dialog, false);
        manager.Clear(nullptr);
        CZRO_BaseObject::SetDeleteWarningHandler({});
    }
    // Both pages of this dialog are the first tab in their row: row 0 lists the states, row 1 the
    // option sets.
    void show(int row) { dialog.container()->SelectTab(row, 0); }
    QStringList stateNames() const
    {
        // Read from the manager and not from the list on the page, so that a test can compare the
        // two.
        QStringList names;
        for (int i = 0; i < manager.stateCount(); ++i)
            names << manager.stateAt(i)->GetName();
        return names;
    }
    QStringList setNames() const
    {
        QStringList names;
        for (const OptionSet &s : manager.optionSets())
            names << s.name;
        return names;
    }
};

} // namespace

TEST(StateManagerPages, TheStatesPageListsMovesAndDeletes)
{
    // Created before the fixture so that it is in place when the list first paints its icons, and
    // destroyed after it.
    objtest::FakeIconStore store;
    ManagerPages f;
    f.show(0);
    QTreeWidget *list = f.pages->statesPage()->list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The number is padded to four characters: three spaces and the digit.
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("   3"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Work"));
    // Each row shows its state's own small icon.
    for (int i = 0; i < 3; ++i) {
        const CGuid icon = f.manager.stateAt(i)->GetIconGuid();
        // Painting can ask for the same icon several times and in any order, so it is enough that
        // one small draw with this state's id was recorded.
        EXPECT_TRUE(std::any_of(store.draws.begin(), store.draws.end(),
            [&](const objtest::FakeIconStore::Draw &d) { return d.guid == icon && !d.large; }))
            << i;
    }
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    // Alt+Down moves the selected state one place down, so Work goes from row 0 to row 1. Rows are
    // looked up again afterwards, since the items may have been replaced, and the selection must
    // have moved along with the state so that the next key still acts on Work.
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f.stateNames(), QStringList({ "Home", "Work", "Travel" }));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Work"));
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    // No to the question keeps the state; Yes deletes it.
    f.world.ui.yes = false;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(f.manager.stateCount(), 3);
    f.world.ui.yes = true;
    QTest::keyClick(list, Qt::Key_Delete);
    // Work was in row 1. Travel moves up into its place, gets the number 2 and takes the
    // selection, so a second Delete would ask about Travel.
    EXPECT_EQ(f.stateNames(), QStringList({ "Home", "Travel" }));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("   2"));
    EXPECT_TRUE(list->topLevelItem(1)->isSelected()) << "the row below takes the selection";
}

TEST(StateManagerPages, ANewOptionSetNeedsAFreeNameInAnyCase)
{
    ManagerPages f;
    f.show(1);
    CDP_OptionSets *page = f.pages->optionSetsPage();
    auto *list = findControl<QListWidget>(page, 4784);
    ASSERT_TRUE(list);
    // New puts an unnamed row in the list and opens an edit in it. The set is pending until the
    // edit ends with an accepted name or is cancelled.
    findControl<QToolButton>(page, 50140)->click();
    ASSERT_TRUE(page->newSetPending());
    auto *edit = list->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    // Differs from the existing "Windows" in case alone, which must count as taken.
    edit->setText(QStringLiteral("windows"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The message does not have to appear within the key press itself, so the test lets events run
    // until it does. The reopened edit is awaited in the same way further down.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !f.world.ui.asked.isEmpty(); }));
    EXPECT_TRUE(f.world.ui.asked.back().contains(QStringLiteral("Option Set \"windows\" already exists.")));
    EXPECT_TRUE(page->newSetPending()) << "New and Delete stay off";
    page->OnKickIdle();
    EXPECT_FALSE(findControl<QToolButton>(page, 50140)->isEnabled());
    ASSERT_TRUE(vrtest::waitUntil([&] { return list->findChild<QLineEdit *>() != nullptr; }));
    EXPECT_EQ(list->findChild<QLineEdit *>()->text(), QStringLiteral("windows")) << "the edit opens again";
    // Ends the edit directly. Row 2 is the pending set, after Windows at 0 and Panels at 1, and a
    // null name means that the edit was cancelled, so the row disappears.
    page->EndNameEdit(2, nullptr);
    EXPECT_EQ(f.setNames(), QStringList({ "Windows", "Panels" })) << "a cancelled new set leaves no trace";
    // A free name is taken, with every component but the toolbar visibility.
    page->OnKickIdle();
    findControl<QToolButton>(page, 50140)->click();
    const QString name = QStringLiteral("Evening");
    page->EndNameEdit(2, &name);
    EXPECT_EQ(f.setNames(), QStringList({ "Windows", "Panels", "Evening" }));
    EXPECT_FALSE(f.manager.optionSets()[2].options.isOn(stateoption::toolbarVisibility));
    EXPECT_TRUE(f.manager.optionSets()[2].options.isOn(stateoption::toolbarLayout));
    // Renaming a set to its own name in another case is accepted.
    const QString sameName = QStringLiteral("PANELS");
    // The check for a taken name has to leave out the row being renamed, or "PANELS" would clash
    // with the "Panels" it replaces.
    page->EndNameEdit(1, &sameName);
    EXPECT_EQ(f.setNames()[1], QStringLiteral("PANELS"));
}

TEST(StateManagerPages, DeletingASetAsksAndUndoBringsItBack)
{
    ManagerPages f;
    f.show(1);
    CDP_OptionSets *page = f.pages->optionSetsPage();
    auto *list = findControl<QListWidget>(page, 4784);
    list->setCurrentRow(1);
    f.world.ui.yes = false;
    QTest::keyClick(list, Qt::Key_Delete);
    // Answering No must leave the sets untouched; the same key is then pressed again with Yes as
    // the answer, and row 1, Panels, goes.
    EXPECT_EQ(f.manager.optionSets().size(), 2u);
    f.world.ui.yes = true;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(f.setNames(), QStringList({ "Windows" }));
    EXPECT_EQ(list->currentRow(), 0) << "the last row gone, the one above is selected";
    // Undo reaches RestoreEditState() through the fixture's callback. Both the manager's sets and
    // the list on the page must be back, hence the two checks.
    f.dialog.OnUndo();
    EXPECT_EQ(f.setNames(), QStringList({ "Windows", "Panels" }));
    EXPECT_EQ(list->count(), 2);
}

TEST(StateManagerPages, ASetsOptionsAreEditedInItsTree)
{
    ManagerPages f;
    f.show(1);
    CDP_OptionSets *page = f.pages->optionSetsPage();
    auto *tree = findControl<CCtrlCheckTree>(page, 4783);
    auto *list = findControl<QListWidget>(page, 4784);
    list->setCurrentRow(0);
    EXPECT_TRUE(tree->isEnabled());
    list->setFocus();
    // The key is pressed in the list of sets, not in the tree, and still has to clear the options
    // of the selected set.
    QTest::keyClick(list, Qt::Key_U, Qt::ControlModifier);
    // The first of two ways in which the tree's checks reach the set. Looking at the second set,
    // which still has options, shows that the write went to the selected row alone.
    f.dialog.OnApply();
    EXPECT_FALSE(f.manager.optionSets()[0].options.ContainsOptions());
    EXPECT_TRUE(f.manager.optionSets()[1].options.ContainsOptions()) << "the other set is untouched";
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    // The second way: choosing another row must store the tree into the set being left before the
    // tree is filled from the new one. Done the other way round, the changes to set 0 would be
    // lost or end up in set 1.
    list->setCurrentRow(1);
    EXPECT_TRUE(f.manager.optionSets()[0].options.isOn(stateoption::toolbarLayout))
        << "stored on leaving the set";
    EXPECT_FALSE(f.manager.optionSets()[0].options.isOn(stateoption::toolbarVisibility));
}

// ---- the Tab Preview

namespace {

// A preview that records what it was asked to show.
class RecordingPreview final : public ITabPreview
{
public:
    // The window belongs to the dialog's widget through its parent, and to this object through the
    // destructor.
    explicit RecordingPreview(QWidget *owner)
        : m_window(new QWidget(owner, Qt::Window))
    {
    }
    // The parent may have deleted the window already. The QPointer is null in that case, and
    // deleting null does nothing, so either order of destruction works.
    ~RecordingPreview() override { delete m_window.data(); }
    void update(const PanelStateRecord &record, int kind) override
    {
        // Keeps just the panel's tab sizes and the kind, which are the values that the test reads.
        lastKind = kind;
        lastSizes = record.tabSize;
    }
    QWidget *window() override { return m_window; }
    // Static, because the preview is created by the factory deep inside the pages and the test has
    // no pointer of this type. The values outlast the preview and are overwritten by its next
    // update.
    static inline int lastKind = -1;
    static inline std::array<pf::i32, 6> lastSizes {};

private:
    QPointer<QWidget> m_window;
};

struct PreviewWorld : ProfileScope
{
    // The base class has installed the profile by now, and it is put back after the destructor
    // below has removed the static factory.
    PreviewWorld()
    {
        CStatePages::setTabPreviewFactory([](QWidget *owner) -> std::unique_ptr<ITabPreview> {
            return std::make_unique<RecordingPreview>(owner);
        });
    }
    ~PreviewWorld() { CStatePages::setTabPreviewFactory({}); }
};

QRect screenArea()
{
    // The area without panels or a taskbar, which is where a restored window has to end up.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(TabPreview, StandsBesideTheDialogFollowsTheTabsPagesAndKeepsItsPlace)
{
    PreviewWorld world;
    QRect placed;
    {
        // The second argument leaves the profile to PreviewWorld. With a profile per fixture the
        // stored place would be gone before the second fixture could read it.
        Pages f(false, false);
        // A small dialog near the corner leaves room beside it for the preview, whose width is
        // expected to be 300.
        f.dialog.move(40, 40);
        f.dialog.resize(400, 300);
        CDP_State_Tabs *list = f.pages()->tabsPage(1, 1);
        auto *toggle = f.on<QToolButton>(list, 1683);
        ASSERT_TRUE(toggle);
        toggle->click();
        ASSERT_TRUE(f.pages()->isPreviewShown());
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_EQ(RecordingPreview::lastKind, 1);
        EXPECT_EQ(f.pages()->preview()->window()->windowTitle(), QStringLiteral("Tab Preview"));
        // Noted while the preview is open, to be compared below with what the profile holds after
        // the fixture is gone.
        placed = f.pages()->preview()->window()->geometry();
        EXPECT_EQ(placed.width(), 300);
        EXPECT_LE(placed.right(), screenArea().right());
        // Another page hides it; a Tabs page brings it back for its panel.
        f.on<QComboBox>(f.pages()->windowPage(), 4761);
        EXPECT_FALSE(f.pages()->isPreviewShown());
        f.on<QComboBox>(f.pages()->tabsPage(0, 0), 4321);
        EXPECT_TRUE(f.pages()->isPreviewShown());
        EXPECT_EQ(RecordingPreview::lastKind, 0);
        // A change on the page reaches the preview.
        f.choose(findControl<QComboBox>(f.pages()->tabsPage(0, 0), 4327), 1);
        EXPECT_EQ(RecordingPreview::lastSizes[0], 1);
        findControl<QToolButton>(f.pages()->tabsPage(0, 0), 1683)->click();
        EXPECT_FALSE(f.pages()->isPreviewShown());
    }
    QRect stored;
    // Read after the block has ended, so the place must have been written by the time the pages
    // were closed.
    ASSERT_TRUE(pf::Profile::program().GetProfileRect(
        QStringLiteral("Settings"), QStringLiteral("State Sample Rect"), &stored));
    EXPECT_EQ(stored, placed);
    // A place off every screen comes back onto it after a restart.
    pf::Profile::program().WriteProfileRect(
        QStringLiteral("Settings"), QStringLiteral("State Sample Rect"), QRect(-900, -700, 250, 200));
    {
        Pages f(false, false);
        f.on<QToolButton>(f.pages()->tabsPage(0, 1), 1683)->click();
        const QRect again = f.pages()->preview()->window()->geometry();
        EXPECT_GE(again.left(), screenArea().left());
        EXPECT_GE(again.top(), screenArea().top());
    }
}

// ---- the panel pages over a table of the desktop's objects

namespace {

// Two cabinets: "Work" with drawers "Mail" (sections "Inbox", "Sent") and
// "Old" (one unreachable section), "Home" with one drawer; two skins; two
// filters and one group.
class TableSource final : public IStatePageSource
{
public:
    // The offset keeps the table's ids at 101 and above, so a test can use a low one such as
    // stateGuid(5) for an object that does not exist.
    static CGuid id(int n) { return vrtest::stateGuid(100 + n); }
    std::vector<Item> cabinets() const override { return { { id(1), "Work" }, { id(2), "Home" } }; }
    std::vector<Item> drawers(const CGuid &c) const override
    {
        if (c == id(1))
            return { { id(11), "Mail" }, { id(12), "Old" } };
        if (c == id(2))
            return { { id(21), "Photos" } };
        return {};
    }
    std::vector<Item> sections(const CGuid &, const CGuid &d) const override
    {
        // The drawer id alone decides the result; the cabinet id is not looked at. An unknown
        // drawer gives an empty list.
        if (d == id(11))
            return { { id(111), "Inbox" }, { id(112), "Sent" } };
        if (d == id(12))
            return { { id(121), "Archive" } };
        if (d == id(21))
            return { { id(211), "Summer" } };
        return {};
    }
    bool sectionAccessible(const CGuid &, const CGuid &, const CGuid &s) const override
    {
        // Archive is the one section in "Old", so that drawer has nothing to open. Sent is in
        // "Mail" beside Inbox, which stays reachable. The first case leads to a warning and the
        // second to a question.
        return s != id(121) && s != id(112);
    }
    pf::shell::IdList sectionFolder(const CGuid &, const CGuid &, const CGuid &s) const override
    {
        // Summer alone has a folder of its own; the other sections give an empty one.
        return s == id(211) ? folder : pf::shell::IdList();
    }
    CGuid liveDrawer(int panel, const CGuid &c) const override
    {
        // Gives an answer for the one panel named by livePanel and for cabinet Work; everything
        // else gets a null id, which is also what liveDrawerId holds until a test sets it.
        return panel == livePanel && c == id(1) ? liveDrawerId : CGuid();
    }
    std::vector<Item> skins() const override
    {
        // Blue has an icon and Green has none, so a test can see the icon appear and disappear as
        // the active skin changes.
        return { { id(50), "Blue", pictures() }, { id(51), "Green" } };
    }
    // Work has Green as its own skin. Home has none, and the null id makes the page fall back to
    // the skin stored in the state.
    CGuid cabinetSkin(const CGuid &c) const override { return c == id(1) ? id(51) : CGuid(); }
    std::vector<Item> filters() const override
    {
        return { { id(60), "All" }, { id(61), "Pictures", pictures() } };
    }
    static QIcon pictures()
    {
        // A plain coloured square, the same from call to call, so that two icons can be compared
        // by their pixels.
        QPixmap p(16, 16);
        p.fill(Qt::darkGreen);
        return QIcon(p);
    }
    QStringList filterExpressions() const override
    {
        return { QStringLiteral("*.jpg"), QStringLiteral("*.png") };
    }
    std::vector<Item> filterGroups() const override
    {
        return groups ? std::vector<Item> { { id(70), "Media" } } : std::vector<Item> {};
    }
    std::vector<Item> groupFilters(const CGuid &) const override { return { { id(61), "Pictures" } }; }
    unsigned checkFilterText(QString &text) const override
    {
        // A result other than zero refuses the text; this table refuses whatever contains a
        // vertical bar and leaves the text as it came.
        return text.contains(QLatin1Char('|')) ? 53000 : 0;
    }

    // The table is shared by the tests, so one that switches the groups off has to switch them on
    // again at its end.
    bool groups = true;
    // The live panel shows cabinet "Work" on this drawer.
    int livePanel = 0;
    CGuid liveDrawerId;
    // The length is given because the bytes contain zeros, at which a plain C string would end: 2
    // + 4 + 2 = 8. The literal is split so that the letters after \x00 are not read as further hex
    // digits.
    pf::shell::IdList folder = pf::shell::IdList::parse(QByteArray("\x06\x00"
                                                                   "abcd"
                                                                   "\x00\x00",
        8));
};

// The table the panel pages read from.
TableSource &table()
{
    // One table for the whole program. It is registered on every call, and the tests below call
    // this function before they build their Pages.
    static TableSource t;
    CStatePages::setPageSource(&t);
    return t;
}

} // namespace

TEST(StatePanelPages, AMissingCabinetIsMarkedAndAChosenOneFillsTheSelection)
{
    TableSource &source = table();
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[0];
    // An id that no cabinet in the table has. The list item is filled in as well, so that the test
    // can see it being cleared when another cabinet is chosen.
    r.cabinetId = vrtest::stateGuid(5);
    r.listItem = source.folder;
    f.rebase();
    auto *cabinet = f.on<QComboBox>(f.pages()->generalPage(0), 4341);
    ASSERT_TRUE(cabinet);
    EXPECT_EQ(cabinet->itemText(0), QStringLiteral("--- Invalid Cabinet - Select a different one ---"));
    auto *drawer = findControl<QComboBox>(f.pages()->generalPage(0), 4342);
    auto *section = findControl<QComboBox>(f.pages()->generalPage(0), 4343);
    EXPECT_EQ(drawer->count(), 0);
    EXPECT_FALSE(drawer->isEnabled());
    // The marker takes index 0 while it is there, so Work is 1 and Home is 2. Once Home is chosen,
    // the page picks its first drawer, Photos, and that drawer's section, Summer, and drops the
    // marker.
    f.choose(cabinet, 2);
    EXPECT_EQ(cabinet->count(), 2) << "the marker went";
    EXPECT_EQ(r.cabinetId, TableSource::id(2));
    EXPECT_EQ(r.drawerId, TableSource::id(21));
    EXPECT_EQ(r.sectionId, TableSource::id(211));
    EXPECT_EQ(r.folder, source.folder) << "the section's own folder";
    EXPECT_TRUE(r.listItem.isNull());
    EXPECT_EQ(section->currentText(), QStringLiteral("Summer"));
}

TEST(StatePanelPages, UnreachableSectionsWarnOrAsk)
{
    table();
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[1];
    r.cabinetId = TableSource::id(1);
    r.drawerId = TableSource::id(11);
    r.sectionId = TableSource::id(111);
    f.rebase();
    auto *drawer = f.on<QComboBox>(f.pages()->generalPage(1), 4342);
    ASSERT_TRUE(drawer);
    // Drawer 1 is "Old", whose one section cannot be reached. There is nothing to choose instead,
    // so the page gives a warning.
    f.choose(drawer, 1);
    ASSERT_FALSE(f.world.ui.asked.isEmpty());
    EXPECT_TRUE(f.world.ui.asked.back().contains(QStringLiteral("no accessible Sections in Drawer \"Old\"")));
    // Back to "Mail", where the first section that can be reached is Inbox. This also gives the
    // question below a known section to return to.
    f.choose(drawer, 0);
    EXPECT_EQ(r.sectionId, TableSource::id(111));
    auto *section = findControl<QComboBox>(f.pages()->generalPage(1), 4343);
    f.world.ui.yes = false;
    // Section 1 is Sent. After No, both the combo and the record must show Inbox again, since the
    // combo had already moved to Sent when the question came.
    f.choose(section, 1);
    EXPECT_TRUE(f.world.ui.asked.back().contains(QStringLiteral("Section \"Sent\" is inaccessible!")));
    EXPECT_EQ(section->currentText(), QStringLiteral("Inbox")) << "No keeps the section";
    EXPECT_EQ(r.sectionId, TableSource::id(111));
    // The same choice again with Yes: an unreachable section may be stored if the user insists.
    f.world.ui.yes = true;
    f.choose(section, 1);
    EXPECT_EQ(r.sectionId, TableSource::id(112));
}

TEST(StatePanelPages, TheActiveSkinFollowsTheUsage)
{
    table();
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[0];
    // Home has no skin of its own, so although the state asks for the cabinet's skin, the stored
    // one, Blue, has to be shown.
    r.cabinetId = TableSource::id(2);
    r.skinId = TableSource::id(50);
    r.useCabinetSkin = 1;
    f.rebase();
    auto *active = f.on<QLineEdit>(f.pages()->generalPage(0), 4350);
    ASSERT_TRUE(active);
    // The field shows the skin's icon beside its name, when it has one.
    const auto shownIcon = [active]() -> const QAction * {
        // An action that is present but hidden does not count as an icon, so the search goes by
        // visibility. Null means that no icon is shown.
        for (const QAction *a : active->actions())
            if (a->isVisible())
                return a;
        return nullptr;
    };
    EXPECT_EQ(active->text(), QStringLiteral("Blue"))
        << "a cabinet without a skin of its own shows the default";
    ASSERT_TRUE(shownIcon());
    // QIcon has no comparison operator, so both icons are rendered at 16 by 16 and the images are
    // compared.
    EXPECT_EQ(shownIcon()->icon().pixmap(16, 16).toImage(), TableSource::pictures().pixmap(16, 16).toImage());
    // Home is a known cabinet, so the list has no marker and index 0 is Work, whose own skin is
    // Green.
    f.choose(findControl<QComboBox>(f.pages()->generalPage(0), 4341), 0);
    EXPECT_EQ(active->text(), QStringLiteral("Green")) << "the cabinet's own skin";
    EXPECT_FALSE(shownIcon()) << "Green has no icon";
    // Entry 0 of the usage combo turns the cabinet's skin off, so the stored Blue returns although
    // Work is still selected.
    f.choose(findControl<QComboBox>(f.pages()->generalPage(0), 4349), 0);
    EXPECT_EQ(active->text(), QStringLiteral("Blue"));
    EXPECT_TRUE(shownIcon());
    EXPECT_EQ(r.useCabinetSkin, 0);
}

TEST(StatePanelPages, TheFilterBarAndThePageTabsShareTheirPlace)
{
    // Switched off before the pages exist, so that the type combo is filled without a group entry.
    table().groups = false;
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[0];
    // Starts with the bar hidden and the page tabs, entry 5, visible. Showing the bar must hide
    // the tabs, since the two cannot be on together.
    r.filterBarVisible = 0;
    r.tabVisible[5] = 1;
    r.filterExpression = QStringLiteral("*.txt");
    f.rebase();
    auto *type = f.on<QComboBox>(f.pages()->filtersPage(0), 4824);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->count(), 1) << "no groups: single filters only";
    f.choose(findControl<QComboBox>(f.pages()->filtersPage(0), 4821), 1);
    EXPECT_EQ(r.filterBarVisible, 1);
    EXPECT_EQ(r.tabVisible[5], 0) << "the page tabs made way";
    // A refused character leaves the expression as it was.
    auto *expression = findControl<QComboBox>(f.pages()->filtersPage(0), 4827);
    // The bar in this text makes checkFilterText() return a value other than zero, so the field
    // must go back to "*.txt". The next text passes the check and has to reach the record.
    expression->setEditText(QStringLiteral("*.txt|"));
    EXPECT_EQ(expression->currentText(), QStringLiteral("*.txt"));
    expression->setEditText(QStringLiteral("*.md"));
    EXPECT_EQ(r.filterExpression, QStringLiteral("*.md"));
    table().groups = true;
}

// The filter combos show their objects' icons; the expression's list offers
// the filter bar's recent expressions and keeps the stored one in the field.
TEST(StatePanelPages, FilterEntriesShowIconsAndTheExpressionOffersTheHistory)
{
    table().groups = false;
    Pages f;
    PanelStateRecord &r = f.state->snapshot().panels[0];
    r.filterExpression = QStringLiteral("*.txt");
    f.rebase();
    auto *objects = f.on<QComboBox>(f.pages()->filtersPage(0), 4825);
    ASSERT_TRUE(objects);
    // findText() gives -1 when the entry is missing; the ASSERT after it keeps that from being
    // used as an index.
    const int pictures = objects->findText(QStringLiteral("Pictures"));
    ASSERT_GE(pictures, 0);
    EXPECT_FALSE(objects->itemIcon(pictures).isNull());
    EXPECT_TRUE(objects->itemIcon(objects->findText(QStringLiteral("All"))).isNull());
    auto *expression = findControl<QComboBox>(f.pages()->filtersPage(0), 4827);
    ASSERT_TRUE(expression);
    QStringList offered;
    for (int i = 0; i < expression->count(); ++i)
        offered << expression->itemText(i);
    // The stored "*.txt" is not among the expressions offered. It must neither be added to the
    // list nor be replaced in the field by the first entry.
    EXPECT_EQ(offered, QStringList({ QStringLiteral("*.jpg"), QStringLiteral("*.png") }));
    EXPECT_EQ(expression->currentText(), QStringLiteral("*.txt"));
    EXPECT_EQ(r.filterExpression, QStringLiteral("*.txt")) << "offering changes nothing";
    table().groups = true;
}

TEST(StatePages, TheLastPageShownComesBackAfterARestart)
{
    // Held outside the block, so that both fixtures use the same profile and the second can find
    // what the first one stored.
    ProfileScope profile;
    int row = -1, tab = -1;
    {
        Pages f(false, false);
        ASSERT_TRUE(f.on<QComboBox>(f.pages()->tabsPage(1, 1), 4321));
        // Taken from the dialog while it is open; the numbers count from zero, so the fifth row
        // and its fifth tab give 4 and 4.
        f.dialog.GetActivePageIndex(&row, &tab);
    }
    EXPECT_EQ(row, 4) << "Panel #2";
    EXPECT_EQ(tab, 4) << "ListView";
    Pages again(false, false);
    // The second fixture selects no page itself. Once its window is up, the page showing can only
    // have come from the profile.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again.dialog));
    int shownRow = -1, shownTab = -1;
    again.dialog.GetActivePageIndex(&shownRow, &shownTab);
    EXPECT_EQ(shownRow, row);
    EXPECT_EQ(shownTab, tab);
    EXPECT_EQ(again.dialog.GetActivePage(), again.pages()->tabsPage(1, 1));
}

TEST(StatePages, TheCurrentDesktopsWindowPageFollowsTheRealWindow)
{
    Pages f(true);
    CDP_State_MainWindow *page = f.pages()->windowPage();
    auto *state = f.on<QComboBox>(page, 4761);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->count(), 3) << "no Minimized for the live window";
    // The user maximizes the main window: the page shows it, edits greyed.
    f.world.desktop.show = 3;
    page->OnKickIdle();
    EXPECT_EQ(state->currentText(), QStringLiteral("Maximized"));
    EXPECT_FALSE(findControl<QSpinBox>(page, 4764)->isEnabled());
    EXPECT_EQ(f.current.snapshot().showState, 3);
    // Restored and moved: the edits follow.
    f.world.desktop.show = 1;
    page->OnKickIdle();
    f.world.desktop.rect = QRect(70, 80, 500, 400);
    page->OnKickIdle();
    EXPECT_EQ(state->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(findControl<QSpinBox>(page, 4762)->value(), 70);
    EXPECT_EQ(findControl<QSpinBox>(page, 4764)->value(), 500);
    // The state has to follow along with the edits, or a later Apply would put the window back to
    // its old place.
    EXPECT_EQ(f.current.snapshot().windowRect, QRect(70, 80, 500, 400));
}

// The current desktop's bar list shows and hides the live bars at once;
// Cancel puts the bars back where and as they were, a saved state's list
// never touches them.
TEST(StatePages, CancelPutsTheCurrentDesktopsBarsBack)
{
    for (const bool currentDesktop : { true, false }) {
        SCOPED_TRACE(currentDesktop ? "current desktop" : "saved state");
        Pages f(currentDesktop);
        // The same steps run on both kinds of state; just the expected effect on the live desktop
        // differs.
        CZRO_DesktopState *edited = currentDesktop ? &f.current : f.state;
        edited->options().main[stateoption::toolbarVisibility] = 1;
        edited->snapshot().toolbars = f.world.desktop.bars;
        // rebase() would begin an edit on the saved state, so the baseline is set here on
        // whichever state is being edited.
        edited->BeginEdit();
        f.pages()->load();
        // A copy made before the change, to compare with after Undo. For the current desktop the
        // bars must have been put back, and for the saved state they must not have moved at all.
        const std::vector<ToolbarVisibilityEntry> bars = f.world.desktop.bars;
        auto *list = f.on<CQXHCheckListBox>(f.pages()->windowPage(), 4767);
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->GetCheck(0));
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(f.world.desktop.bars[1].visible, currentDesktop ? 0 : 1);
        // The user dragged a bar meanwhile.
        f.world.desktop.layout = QByteArray("dock-2");
        f.undo();
        EXPECT_EQ(f.world.desktop.bars, bars);
        EXPECT_EQ(f.world.desktop.layout, currentDesktop ? QByteArray("dock-1") : QByteArray("dock-2"));
        // Restoring may hold back painting for a while; by the time it ends, painting has to be on
        // again.
        EXPECT_TRUE(f.world.desktop.painting);
    }
}

TEST(StatePanelPages, AChosenCabinetStartsOnTheLivePanelsDrawerOnlyForTheCurrentDesktop)
{
    struct Case
    {
        const char *name;
        bool currentDesktop;
        const char *drawer;
    } cases[] = {
        { "the live desktop follows its panel", true, "Old" },
        { "a saved state takes the first drawer", false, "Mail" },
    };
    TableSource &source = table();
    // The live panel 1 is said to show Work on drawer "Old", which is the second drawer, so it
    // cannot be mistaken for the default choice of the first.
    source.livePanel = 1;
    source.liveDrawerId = TableSource::id(12);
    for (const Case &c : cases) {
        Pages f(c.currentDesktop);
        CZRO_DesktopState *edited = c.currentDesktop ? &f.current : f.state;
        PanelStateRecord &r = edited->snapshot().panels[1];
        // Starts on Home, so that choosing Work is a real change. The live panel gets the same
        // record, so the desktop and the edited state agree before the choice.
        r.cabinetId = TableSource::id(2);
        f.world.desktop.panel[1] = r;
        edited->BeginEdit();
        f.pages()->load();
        auto *cabinet = f.on<QComboBox>(f.pages()->generalPage(1), 4341);
        ASSERT_TRUE(cabinet) << c.name;
        // Index 0 is Work. The current desktop asks liveDrawer() and gets "Old", while a saved
        // state has no live panel to follow and takes "Mail".
        f.choose(cabinet, 0);
        EXPECT_EQ(findControl<QComboBox>(f.pages()->generalPage(1), 4342)->currentText(),
            QString::fromLatin1(c.drawer))
            << c.name;
    }
    // The table outlives this test, so the live drawer is set back to null for the others.
    source.liveDrawerId = CGuid();
}
