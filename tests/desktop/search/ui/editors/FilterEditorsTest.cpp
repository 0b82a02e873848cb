// The filters' commands in the Desktop Management window: the tree menus of
// a filter, a group and the two lists (what each offers and greys), their
// keys (and the beeps of refused ones), where Insert puts the new item, the
// delete question of a filter in use, Restore, the limits, and the lists'
// Children pages.

#include "tests/desktop/content/LooseContent.h"
#include "tests/support/GTestQt.h"
#include "tests/support/MenuCatcher.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ui/FilterPages.h"
#include "desktop/search/ui/editors/FilterEditors.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

using namespace pf::ui;

namespace {

using Cmd = CDP_Object_Children::Command;

// Catches beeps while it lives and notes the type of each. The hook is one for the whole program
// and the destructor clears it without putting an earlier one back, so two counters must not
// overlap: the end of one would leave the other deaf.
struct BeepCounter
{
    QList<unsigned> beeps;
    BeepCounter()
    {
        setBeepHook([this](unsigned type) { beeps << type; });
    }
    ~BeepCounter() { setBeepHook(nullptr); }
};

// The delete question ("Delete Filter" and "Delete Filter Group" are on)
// answered Yes.
struct DeleteAnsweredYes
{
    // Counts the questions, so a test can tell a delete that asked from one that did not.
    int asked = 0;
    DeleteAnsweredYes()
    {
        // The handler is static and holds a pointer to this object, so the destructor has to take
        // it out again.
        CZRO_BaseObject::SetDeleteWarningHandler([this](const QString &, const QString &) {
            ++asked;
            return CZRO_BaseObject::DeleteWarningAnswer { true, false };
        });
    }
    ~DeleteAnsweredYes() { CZRO_BaseObject::SetDeleteWarningHandler({}); }
};

// All, A, B, C and two groups G1 (A) and G2.
class FilterCommands : public ::testing::Test
{
protected:
    // The tests rely on these places: filters 0 to 3 are All, A, B and C, groups 0 and 1 are G1
    // and G2. The default filter is made first to get place 0, and A has to exist before G1 can
    // name it by its guid.
    void SetUp() override
    {
        manager.AttachToParent(&root);
        manager.CreateDefaultFilter();
        for (const char *name : { "A", "B", "C" })
            manager.AddFilter(QString::fromLatin1(name));
        g1 = manager.AddGroup(QStringLiteral("G1"));
        g1->SetFilters({ manager.filterAt(1)->objectGuid() });
        manager.AddGroup(QStringLiteral("G2"));
    }
    QStringList names(const CZRO_BaseObject *list) const
    {
        // Keeps the order of the children, so comparing the result checks the order as well as the
        // names.
        QStringList n;
        for (const CZRO_BaseObject *child : list->children())
            n << child->GetName();
        return n;
    }
    QStringList filterNames() const { return names(manager.filterList()); }
    QStringList treeMenu(CZRO_BaseObject *object)
    {
        // The editor gets no window. The menu catcher takes the menu instead of a user and leaves
        // its items in menus.last, with " (grey)" after a disabled one.
        CFilterEditor editor(nullptr, object);
        editor.ShowContextMenu(nullptr, {});
        return menus.last;
    }

    // Members go in reverse order: the catcher first, then the manager before the root it is
    // attached to and the services it uses. The delete handler goes last and so covers the whole
    // of that.
    DeleteAnsweredYes deletes;
    TestDesktopServices services;
    contenttest::ServicesRoot root;
    CZRO_FilterManager manager { services };
    CZRO_FilterGroup *g1 = nullptr;
    MenuCatcher menus { root.ui() };
};

// The full menu of an ordinary filter. Undo is grey from the start because the tests that use this
// list have edited nothing.
const QStringList filterItems = { "Rename", "Delete", "Move Up", "Move Down", "Create Copy", "Insert Filter",
    "Add Filter", "Undo Changes (grey)" };

// Works on its own copy and matches whole names: with grey holding "Move Up", that entry becomes
// "Move Up (grey)" and "Move Down" stays as it is.
QStringList greyed(QStringList items, const QStringList &grey)
{
    for (QString &item : items)
        if (grey.contains(item))
            item += QStringLiteral(" (grey)");
    return items;
}

TEST_F(FilterCommands, AFiltersMenuGreysWhatItsPlaceForbids)
{
    // A may not move up although a filter stands above it, because that one is All, which keeps
    // the first place. B has room on both sides, so nothing more is grey.
    const struct
    {
        int index;
        QStringList grey;
    } rows[] = {
        { 0, { "Delete", "Move Up", "Move Down" } }, // the All filter
        { 1, { "Move Up" } }, // right after it
        { 2, {} }, { 3, { "Move Down" } }, // the last
    };
    for (const auto &row : rows)
        EXPECT_EQ(treeMenu(manager.filterAt(row.index)), greyed(filterItems, row.grey)) << row.index;
    // A template has no place in a list, so the commands that move, copy, delete or add are left
    // out of its menu, not greyed.
    CZRO_Filter templ(&root, true);
    EXPECT_EQ(treeMenu(&templ), QStringList({ "Undo Changes (grey)" }));
}

TEST_F(FilterCommands, AGroupsMenuGreysTheEnds)
{
    const QStringList items = { "Rename", "Delete", "Move Up", "Move Down", "Create Copy",
        "Insert Filter Group", "Add Filter Group", "Undo Changes (grey)" };
    // Groups have no fixed first item like the All filter, so the first group can be deleted and
    // lacks only Move Up.
    EXPECT_EQ(treeMenu(manager.groupAt(0)), greyed(items, { "Move Up" }));
    EXPECT_EQ(treeMenu(manager.groupAt(1)), greyed(items, { "Move Down" }));
    CZRO_FilterGroup templ(&root, true);
    EXPECT_EQ(treeMenu(&templ), QStringList({ "Undo Changes (grey)" }));
}

TEST_F(FilterCommands, InsertPutsTheNewItemBeforeTheItemAndAfterTheAllFilter)
{
    // Inserting at B (2) gives the new filter place 2 and pushes B to 3. At All (0) it gets place
    // 1, since nothing may stand before All; at A (1) it gets 1 as well.
    const struct
    {
        int at;
        int newIndex;
    } rows[] = { { 0, 1 }, { 2, 2 }, { 1, 1 } };
    for (const auto &row : rows) {
        CZRO_BaseObject *item = manager.filterAt(row.at);
        const int before = manager.filterCount();
        CFilterEditor(nullptr, item).runCommand(filtercmd::InsertFilter);
        ASSERT_EQ(manager.filterCount(), before + 1) << row.at;
        // "New Filter" is ten characters long, so a name with something added after it passes too.
        EXPECT_EQ(manager.filterAt(row.newIndex)->GetName().left(10), QStringLiteral("New Filter")) << row.at;
        EXPECT_EQ(manager.filterAt(row.newIndex)->owner(), &manager);
        // Takes the new filter out again, so the places in the next row mean the same filters.
        manager.RemoveFilter(manager.filterAt(row.newIndex));
    }
    // A group goes before the item, at the front for the first.
    CFilterEditor(nullptr, manager.groupAt(0)).runCommand(filtercmd::InsertGroup);
    ASSERT_EQ(manager.groupCount(), 3);
    // Skips the new group at place 0; the old ones must follow in their old order.
    EXPECT_EQ(names(manager.groupList()).mid(1), QStringList({ "G1", "G2" }));
    EXPECT_EQ(manager.groupAt(0)->filterCount(), 1) << "a new group holds the All filter";
    // The link is kept on both sides: the group lists the filter and the filter knows the group.
    // The count above checks one side, this the other.
    EXPECT_TRUE(manager.FindAllFilter()->IsReferencedBy(manager.groupAt(0)));
}

TEST_F(FilterCommands, CopyAndAddGoToTheEndAndMovesKeepTheAllFilterFirst)
{
    // Marks B with a pattern, so the copy can be known by its content at place 4, the end of five.
    manager.filterAt(2)->fileIncludes() = QStringList { QStringLiteral("*.b") };
    CFilterEditor(nullptr, manager.filterAt(2)).runCommand(filtercmd::CreateCopy);
    ASSERT_EQ(manager.filterCount(), 5);
    EXPECT_EQ(manager.filterAt(4)->fileIncludes(), QStringList { QStringLiteral("*.b") });
    // Groups name their filters by guid, so a copy with the same guid could not be told from B.
    EXPECT_NE(manager.filterAt(4)->objectGuid(), manager.filterAt(2)->objectGuid());
    // Run on A at place 1, yet the new filter lands at 5: unlike Insert, Add ignores where the
    // item stands.
    CFilterEditor(nullptr, manager.filterAt(1)).runCommand(filtercmd::AddFilter);
    EXPECT_EQ(manager.filterCount(), 6);
    EXPECT_EQ(manager.filterAt(5)->GetName(), QStringLiteral("New Filter"));

    // A cannot pass All and All cannot leave its place, so both moves report false. B then changes
    // places with A, which gives All, B, A.
    EXPECT_FALSE(CFilterEditor(nullptr, manager.filterAt(1)).runCommand(filtercmd::MoveUp));
    EXPECT_FALSE(CFilterEditor(nullptr, manager.filterAt(0)).runCommand(filtercmd::MoveDown));
    EXPECT_TRUE(CFilterEditor(nullptr, manager.filterAt(2)).runCommand(filtercmd::MoveUp));
    EXPECT_EQ(filterNames().mid(0, 3), QStringList({ "All", "B", "A" }));
}

TEST_F(FilterCommands, KeysOnAFilterAndTheirBeeps)
{
    // Handled with a beep means the key is the editor's but is refused here; not handled means it
    // is left to others. Keys with Alt come as WM_SYSKEYDOWN. The rows run in order on the same
    // list: after "B above A" place 2 holds A, so the 'Q' row is tried on A.
    const struct
    {
        int index; // -1: the template
        unsigned message;
        unsigned key;
        bool ctrl;
        bool handled;
        bool beeps;
    } rows[] = {
        { 0, WM_KEYDOWN, vk::DEL, false, true, true }, // the All filter stays
        { 0, WM_SYSKEYDOWN, vk::DOWN, false, true, true }, // and first
        { 1, WM_SYSKEYDOWN, vk::UP, false, true, true }, // right after it
        { 3, WM_SYSKEYDOWN, vk::DOWN, false, true, true }, // the last
        { 2, WM_KEYDOWN, 'Z', true, true, true }, // nothing pending
        { 2, WM_SYSKEYDOWN, vk::UP, false, true, false }, // B above A
        { 2, WM_KEYDOWN, 'Q', false, false, false }, // not ours
        { -1, WM_KEYDOWN, vk::DEL, false, true, true }, // template
        { -1, WM_KEYDOWN, vk::INSERT, false, true, true }, //
        { -1, WM_KEYDOWN, vk::F2, false, true, true }, //
        { -1, WM_SYSKEYDOWN, 'A', false, true, true }, //
        { -1, WM_SYSKEYDOWN, 'C', false, true, true }, //
    };
    CZRO_Filter templ(nullptr, true);
    for (const auto &row : rows) {
        // A new counter for each row, gone before the next one sets its hook.
        BeepCounter beeps;
        CZRO_BaseObject *item = row.index < 0 ? &templ : manager.filterAt(row.index);
        const int before = manager.filterCount();
        EXPECT_EQ(
            CFilterEditor(nullptr, item).OnObjectKey(row.message, row.key, row.ctrl, false), row.handled)
            << row.index << " " << row.key;
        EXPECT_EQ(beeps.beeps.size(), row.beeps ? 1 : 0) << row.index << " " << row.key;
        // No row may add or remove a filter, not even the handled ones; the one that succeeds
        // changes just the order.
        EXPECT_EQ(manager.filterCount(), before) << row.index << " " << row.key;
    }
    EXPECT_EQ(filterNames(), QStringList({ "All", "B", "A", "C" }));
    // Insert and Alt+A make filters; Delete takes one.
    BeepCounter beeps;
    // Four filters and two new ones make six. Insert puts its filter at place 1, Alt+A at the end,
    // so place 5 below is a new filter that no group uses.
    EXPECT_TRUE(
        CFilterEditor(nullptr, manager.filterAt(0)).OnObjectKey(WM_KEYDOWN, vk::INSERT, false, false));
    EXPECT_TRUE(CFilterEditor(nullptr, manager.filterAt(0)).OnObjectKey(WM_SYSKEYDOWN, 'A', false, false));
    EXPECT_EQ(manager.filterCount(), 6);
    // Cleared so the count below belongs to this one Delete key.
    deletes.asked = 0;
    EXPECT_TRUE(CFilterEditor(nullptr, manager.filterAt(5)).OnObjectKey(WM_KEYDOWN, vk::DEL, false, false));
    EXPECT_EQ(deletes.asked, 1) << "Delete asked first";
    EXPECT_EQ(manager.filterCount(), 5);
    EXPECT_TRUE(beeps.beeps.isEmpty());
}

TEST_F(FilterCommands, AFilterInUseGoesOnlyOnYesAndLeavesItsGroups)
{
    CZRO_Filter *a = manager.filterAt(1);
    // A is in G1, so the delete raises the in-use question. On No the command reports false and
    // all four filters stay.
    services.recorder.answer(IDS_FILTER_IN_USE_DELETE, IDNO);
    EXPECT_FALSE(CFilterEditor(nullptr, a).runCommand(filtercmd::Delete));
    ASSERT_EQ(services.recorder.asked.size(), 1);
    EXPECT_EQ(services.recorder.asked[0].prompt.textId, IDS_FILTER_IN_USE_DELETE);
    EXPECT_EQ(manager.filterCount(), 4);
    // The earlier No is cleared before Yes is given, so that one answer is left for this question.
    services.recorder.clearAnswers().answer(IDS_FILTER_IN_USE_DELETE, IDYES);
    EXPECT_TRUE(CFilterEditor(nullptr, a).runCommand(filtercmd::Delete));
    EXPECT_EQ(filterNames(), QStringList({ "All", "B", "C" }));
    // A was the only filter of G1. Its delete does not leave the group empty: CGuid(-1), which
    // names the All filter, takes its place.
    EXPECT_EQ(g1->filterGuids(), std::vector<CGuid> { CGuid(-1) })
        << "the group falls back to the All filter";
    // Restored, it is in no group again.
    EXPECT_TRUE(manager.filterList()->UndoRemoveChild(nullptr));
    // The restored filter comes back to its old place between All and B, not at the end.
    EXPECT_EQ(filterNames(), QStringList({ "All", "A", "B", "C" }));
    EXPECT_TRUE(manager.filterAt(1)->groupRefs().empty());
}

TEST_F(FilterCommands, AListsMenuRestoresOnlyTheLastDeletedAndKeysBeepWhenRefused)
{
    CFilterListEditor filters(nullptr, manager.filterList());
    filters.ShowContextMenu(nullptr, {});
    EXPECT_EQ(
        menus.last, QStringList({ "New Filter", "Sort Filters by Name", "Restore Deleted Filter (grey)" }));
    {
        // The inner block ends this counter before a second one is made further down.
        BeepCounter beeps;
        EXPECT_TRUE(filters.OnObjectKey(WM_SYSKEYDOWN, 'U', false, false));
        EXPECT_EQ(beeps.beeps.size(), 1) << "nothing to restore";
        EXPECT_FALSE(filters.OnObjectKey(WM_KEYDOWN, vk::INSERT, false, false)) << "only with Alt";
    }
    // C is deleted first and B second. A list holds one deleted item, so B pushes C out and only B
    // can come back.
    ASSERT_TRUE(manager.filterList()->DeleteChild(manager.filterAt(3)));
    ASSERT_TRUE(manager.filterList()->DeleteChild(manager.filterAt(2)));
    filters.ShowContextMenu(nullptr, {});
    EXPECT_EQ(menus.last.last(), QStringLiteral("Restore Deleted Filter"));
    menus.choice = QStringLiteral("Restore Deleted Filter");
    filters.ShowContextMenu(nullptr, {});
    EXPECT_EQ(filterNames(), QStringList({ "All", "A", "B" })) << "C went for good";
    // The items are noted as the menu stood when it came up, before the choice was carried out, so
    // Restore is not yet grey here. The next showing, with no choice made, has it grey.
    EXPECT_EQ(menus.last.last(), QStringLiteral("Restore Deleted Filter"));
    menus.choice.clear();
    filters.ShowContextMenu(nullptr, {});
    EXPECT_EQ(menus.last.last(), QStringLiteral("Restore Deleted Filter (grey)"));

    // Sorting keeps the All filter first.
    manager.filterAt(1)->SetName(QStringLiteral("Zed"), true);
    menus.choice = QStringLiteral("Sort Filters by Name");
    filters.ShowContextMenu(nullptr, {});
    EXPECT_EQ(filterNames(), QStringList({ "All", "B", "Zed" }));

    // A restored group is linked to its filters again.
    CFilterListEditor groups(nullptr, manager.groupList());
    ASSERT_TRUE(manager.groupList()->DeleteChild(g1));
    // Deleting a group takes it out of its filters' references at once, though the group itself is
    // held for Undo.
    EXPECT_FALSE(manager.FindFilter(manager.filterAt(2)->objectGuid())->IsReferencedBy(g1));
    BeepCounter beeps;
    EXPECT_TRUE(groups.OnObjectKey(WM_SYSKEYDOWN, 'U', false, false));
    EXPECT_TRUE(beeps.beeps.isEmpty());
    // This differs from a restored filter, which does not get back into its groups.
    EXPECT_TRUE(manager.filterAt(2)->IsReferencedBy(g1));
}

TEST_F(FilterCommands, CreatingStopsAtTheLimitsWithTheirMessage)
{
    const struct
    {
        CZRO_BaseObject *list;
        int limit;
        int textId;
    } rows[] = {
        { manager.filterList(), CZRO_FilterList::maxFilters, IDS_MAX_FILTERS },
        { manager.groupList(), CZRO_FilterGroupList::maxGroups, IDS_MAX_FILTER_GROUPS },
    };
    for (const auto &row : rows) {
        // Counts from what SetUp already put into the list, so the loop ends exactly at the limit.
        while (int(row.list->children().size()) < row.limit)
            ASSERT_TRUE(createFilterObject(row.list, INSERT_LAST, nullptr, nullptr, 0));
        // Anything asked while the list was filled is dropped; the checks below are about the one
        // item too many.
        services.recorder.asked.clear();
        BeepCounter beeps;
        CFilterListEditor editor(nullptr, row.list);
        // Without a window the new item still comes: a view says it.
        EXPECT_FALSE(createFilterObject(row.list, INSERT_LAST, nullptr, nullptr, 0));
        EXPECT_TRUE(services.recorder.asked.isEmpty());
        EXPECT_TRUE(editor.OnObjectKey(WM_SYSKEYDOWN, vk::INSERT, false, false));
        // Alt+Insert counts as handled at the limit but adds nothing, and the two refused attempts
        // together give a single beep.
        EXPECT_EQ(int(row.list->children().size()), row.limit);
        EXPECT_EQ(beeps.beeps.size(), 1);
    }
}

// The Children page of the filter list, in the dialog as the window shows it.
TEST_F(FilterCommands, TheFilterListsChildrenPage)
{
    CCtrlTab2DDlg dialog;
    CFilterListEditor editor(nullptr, manager.filterList());
    // Set before CreatePages, so the editor also hears of the page that comes up first.
    dialog.PageActivateCallback
        = [&editor](void *, CCtrlTab2DDlgPage *page, bool shown) { editor.OnPageNotify(page, shown); };
    editor.CreatePages(&dialog);
    dialog.resize(600, 400);
    dialog.show();
    QApplication::processEvents();
    CDP_Object_Children *page = editor.listPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->list()->topLevelItemCount(), 4);
    // Given for real here; the button checks below also tell the editor about the focus through
    // their last argument.
    page->list()->setFocus();

    // Looks a button up by its command number, which is the action's object name. A missing button
    // is reported as a failure, because a plain false would pass for a disabled one.
    auto enabled = [page](unsigned command) {
        for (QAction *action : page->toolbar()->actions())
            if (action->objectName() == QString::number(command))
                return action->isEnabled();
        ADD_FAILURE() << command;
        return false;
    };
    // The same limits as in the tree menu: All can neither go nor move, A cannot rise above All, B
    // can do everything and C cannot go lower. Create Copy and New stay on for all four.
    const struct
    {
        int row;
        bool del, up, down;
    } rows[] = { { 0, false, false, false }, { 1, true, false, true }, { 2, true, true, true },
        { 3, true, true, false } };
    for (const auto &row : rows) {
        editor.UpdateChildListButtons(manager.filterAt(row.row), true, page->toolbar(), true);
        EXPECT_EQ(enabled(Cmd::Delete), row.del) << row.row;
        EXPECT_EQ(enabled(Cmd::MoveUp), row.up) << row.row;
        EXPECT_EQ(enabled(Cmd::MoveDown), row.down) << row.row;
        EXPECT_TRUE(enabled(Cmd::CreateCopy)) << row.row;
        EXPECT_TRUE(enabled(Cmd::New));
    }
    editor.UpdateChildListButtons(manager.filterAt(2), true, page->toolbar(), false);
    EXPECT_FALSE(enabled(Cmd::Delete)) << "without the focus";

    {
        BeepCounter beeps;
        page->SelectObject(manager.filterAt(0));
        EXPECT_FALSE(editor.ExecuteChildListCommand(Cmd::Delete, manager.filterAt(0)));
        // Compares the whole list, so a second beep or one of another type fails.
        EXPECT_EQ(beeps.beeps, QList<unsigned> { MB_ICONHAND });
    }
    CZRO_Filter *b = manager.filterAt(2);
    page->SelectObject(b);
    // The copy goes to the end, as it does from the tree menu: five rows, with the copy at place
    // 4.
    EXPECT_TRUE(editor.OnChildListKey(b, false, false, true, 'C'));
    ASSERT_EQ(page->list()->topLevelItemCount(), 5);
    EXPECT_EQ(page->selectedChild(), manager.filterAt(4)) << "the copy's row is selected";
    EXPECT_FALSE(editor.ExecuteChildListCommand(Cmd::MoveUp, manager.filterAt(1)));
    // The order is now All, B, A, C and the copy. Deleting B then moves A up to place 1, and that
    // is the row the selection must go to.
    EXPECT_TRUE(editor.ExecuteChildListCommand(Cmd::MoveUp, b));
    EXPECT_EQ(manager.filterAt(1), b);
    page->SelectObject(b);
    EXPECT_TRUE(editor.ExecuteChildListCommand(Cmd::Delete, b));
    EXPECT_EQ(page->list()->topLevelItemCount(), 4);
    EXPECT_EQ(page->selectedChild(), manager.filterAt(1)) << "the next row takes the selection";
    // The new item needs no child row to start from: with nullptr the key still makes one, and
    // four filters become five.
    EXPECT_TRUE(editor.OnChildListKey(nullptr, true, false, true, vk::INSERT));
    EXPECT_EQ(manager.filterCount(), 5);
    // The pages are let go while both the dialog and the editor still exist.
    editor.ReleasePages(&dialog);
}

// The pages open on the tab last shown for a filter, until no filter is in
// the tree any more; a page alone in its row hides the tab strip.
TEST_F(FilterCommands, AFiltersPagesOpenOnTheRememberedTab)
{
    // Sets the static page factories, which would stay in force for later tests; the last lines of
    // this test clear them.
    RegisterFilterPages();
    CCtrlTab2DDlg dialog;
    std::unique_ptr<CFilterEditor> editor;
    // The dialog can call while no editor exists yet, and open() below swaps the editor, so the
    // pointer is checked at every call.
    dialog.PageActivateCallback = [&editor](void *, CCtrlTab2DDlgPage *page, bool shown) {
        if (editor)
            editor->OnPageNotify(page, shown);
    };
    dialog.resize(600, 400);
    dialog.show();
    // Opens an object the way a change of selection would: the old editor gives up its pages, the
    // new one takes its place before it makes its own, so their notices reach the right editor.
    // The result is the row and tab that came up.
    auto open = [&](CZRO_BaseObject *object) {
        if (editor)
            editor->ReleasePages(&dialog);
        editor = std::make_unique<CFilterEditor>(nullptr, object);
        editor->CreatePages(&dialog);
        QApplication::processEvents();
        int row = -1, tab = -1;
        dialog.GetActivePageIndex(&row, &tab);
        return std::pair { row, tab };
    };
    // The remembered tab is static and may be left from another test; this sets it back to (0, 0).
    CFilterEditor::OnFilterItemsGone();
    EXPECT_EQ(open(manager.filterAt(1)), std::pair(0, 0));
    EXPECT_FALSE(dialog.container()->isTabStripShown()) << "Description is alone in its row";
    // Row 2 has more than one tab, so the strip shows; rows 3 and 1, picked next, hide it again.
    dialog.container()->SelectTab(2, 1);
    EXPECT_TRUE(dialog.container()->isTabStripShown());
    dialog.container()->SelectTab(3, 0);
    EXPECT_FALSE(dialog.container()->isTabStripShown()) << "so is the groups' list";
    dialog.container()->SelectTab(1, 0);
    EXPECT_FALSE(dialog.container()->isTabStripShown()) << "and the Tabs page";
    // The Tabs page warns that the bar draws skin colours its own way, and
    // what it shows the filter takes; Cancel puts the kept looks back.
    ASSERT_TRUE(editor->tabsPage());
    auto *note = editor->tabsPage()->findChild<QLabel *>(QStringLiteral("4011"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), pf::loadString(IDS_FILTER_TABS_WARNING));
    TabLooks looks = editor->tabsPage()->values();
    looks.alignment = 5;
    editor->tabsPage()->SetValues(looks);
    // SetValues changes only what the page shows; ApplyPage writes it to the filter.
    // RestoreEditState then brings back the 0 the filter had before.
    editor->ApplyPage(editor->tabsPage());
    EXPECT_EQ(manager.filterAt(1)->iconAlignment(), 5);
    editor->RestoreEditState();
    EXPECT_EQ(manager.filterAt(1)->iconAlignment(), 0);
    dialog.container()->SelectTab(3, 0);
    EXPECT_EQ(open(manager.filterAt(2)), std::pair(3, 0)) << "the References row again";
    // Picks (2, 1) as the tab to remember. The template is opened in between, and C opening on (2,
    // 1) shows that it changed nothing.
    dialog.container()->SelectTab(2, 1);
    // The template has no References row and leaves the remembered tab be.
    CZRO_Filter templ(nullptr, true);
    templ.setOwner(&manager);
    open(&templ);
    EXPECT_FALSE(dialog.container()->GetTabPage(3, 0));
    EXPECT_EQ(open(manager.filterAt(3)), std::pair(2, 1));
    CFilterEditor::OnFilterItemsGone();
    // The pages are still open, but after OnFilterItemsGone a picked tab is no longer remembered,
    // so (0, 0) stays.
    dialog.container()->SelectTab(2, 0);
    EXPECT_EQ(CFilterEditor::rememberedTab(), std::pair(0, 0));
    editor->ReleasePages(&dialog);
    editor.reset();
    // An empty factory takes out what RegisterFilterPages set, for filters and for groups.
    CZRO_Filter::setPagesFactory({});
    CZRO_FilterGroup::setPagesFactory({});
}

} // namespace

namespace {

// A deleted filter or group can be restored only while its list is shown in
// the Desktop Management window: once the list's row leaves the tree the
// held item goes for good, whatever other rows do meanwhile.
TEST(FilterListsInTheTree, TheItemHeldForUndoGoesWhenTheListLeavesTheTree)
{
    // The top of a small desktop whose tree the window shows.
    struct Top : CZRO_BaseObject, IContentServicesOwner
    {
        // Set while a window shows this tree and null otherwise; it is what GetObjectManager hands
        // out.
        CZR_ObjectManager *window = nullptr;
        CZR_ObjectManager *GetObjectManager() const override { return window; }
        // The window works with the services of the tree it shows.
        ContentServices *ownContentServices() const override { return &content.services; }
        // Mutable because ownContentServices is const but gives out a pointer through which the
        // services can be changed.
        mutable contenttest::LooseContent content;
    };
    // The first two steps take the list's own row out of the tree and so end the Undo; the third
    // removes an unrelated row and must leave it alone.
    enum class Step { CloseWindow, ShowOtherBranch, DeleteOtherRow };
    const struct
    {
        const char *what;
        bool groups;
        Step step;
        bool keptForUndo;
    } rows[] = {
        { "the window closes", false, Step::CloseWindow, false },
        { "the window closes", true, Step::CloseWindow, false },
        { "another branch is shown", false, Step::ShowOtherBranch, false },
        { "another branch is shown", true, Step::ShowOtherBranch, false },
        { "another row goes", false, Step::DeleteOtherRow, true },
        { "another row goes", true, Step::DeleteOtherRow, true },
    };
    // One handler for all rows, so every delete below is answered Yes without a user.
    const DeleteAnsweredYes deletes;
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.what) + (row.groups ? " (groups)" : " (filters)"));
        // Every round builds its own services and tree. The tree is released at the end of the
        // round, before these services go.
        TestDesktopServices services;
        auto *top = new Top;
        auto *other = new CZRO_BaseObject(top);
        other->SetName(QStringLiteral("Other"), true);
        auto *doomed = new CZRO_BaseObject(top);
        doomed->SetName(QStringLiteral("Doomed"), true);
        auto *manager = new CZRO_FilterManager(services);
        ASSERT_TRUE(manager->Attach(top));
        // The two branches give different pointer types, and casting one to the base gives the
        // expression a common type.
        CZRO_BaseObject *item = row.groups
            ? static_cast<CZRO_BaseObject *>(manager->AddGroup(QStringLiteral("G")))
            : manager->AddFilter(QStringLiteral("A"));
        CZRO_BaseObject *list
            = row.groups ? static_cast<CZRO_BaseObject *>(manager->groupList()) : manager->filterList();
        // Goes through the manager's typed lists, because the plain base pointer in list is used
        // just for the calls both kinds share.
        auto held = [&] {
            return row.groups ? manager->groupList()->holdsRemovedChild()
                              : manager->filterList()->holdsRemovedChild();
        };
        {
            // The inner block makes the window go before the tree it shows is released.
            CZR_ObjectManagerWindow window(top);
            top->window = &window;
            window.Open(nullptr, nullptr, -1, -1, {}, CZR_ObjectManagerWindow::TreeShown);
            ASSERT_TRUE(window.dialog());
            // Showing the item also gets its list a row in the tree, which is checked next.
            // Without that row its later removal would prove nothing.
            window.SelectObject(item, true);
            ASSERT_TRUE(window.FindItem(list));
            ASSERT_TRUE(list->DeleteChild(item));
            EXPECT_TRUE(held()) << "its own row went, the list's stays";
            switch (row.step) {
            case Step::CloseWindow:
                window.Close();
                break;
            case Step::ShowOtherBranch:
                // The list is not below "Other", so with this root it has no row, although the
                // window stays open.
                window.SetRoot(other);
                EXPECT_FALSE(window.FindItem(list));
                break;
            case Step::DeleteOtherRow:
                ASSERT_TRUE(top->RemoveChild(doomed, false));
                // RemoveChild takes the object out of the tree; the test then drops the reference
                // to it itself.
                doomed->Release();
                EXPECT_TRUE(window.FindItem(list));
                break;
            }
            EXPECT_EQ(held(), row.keptForUndo);
            // Undo succeeds exactly when something was held, so this checks that the flag above
            // tells the truth.
            EXPECT_EQ(list->UndoRemoveChild(nullptr), row.keptForUndo);
            window.Close();
            // Cleared before the window leaves the block, so the tree does not hand out a pointer
            // to a window that is gone.
            top->window = nullptr;
        }
        top->Release();
    }
}

// Pictures of the filter list's Children page and a filter's References row
// for the developer to look at: written only when VR_SHOTS_DIR names a
// folder (under a real display the screen is taken too).
TEST_F(FilterCommands, SavesThePagesWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    RegisterFilterPages();
    auto shoot = [&folder](QWidget &window, const QString &name) {
        window.show();
        // A window that is visible but not yet exposed has nothing on the screen, so the picture
        // waits for both.
        EXPECT_TRUE(vrtest::waitUntil(
            [&window] { return window.isVisible() && window.windowHandle()->isExposed(); }));
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        // Under X11 the whole screen is taken as well, with the window's frame; on other platforms
        // the grab above is the only picture.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QProcess::execute(QStringLiteral("import"),
                { QStringLiteral("-window"), QStringLiteral("root"),
                    folder + QLatin1Char('/') + name + QStringLiteral("-screen.png") });
    };
    {
        CCtrlTab2DDlg dialog;
        dialog.setWindowTitle(QStringLiteral("Filters"));
        CFilterListEditor editor(nullptr, manager.filterList());
        dialog.PageActivateCallback
            = [&editor](void *, CCtrlTab2DDlgPage *page, bool shown) { editor.OnPageNotify(page, shown); };
        editor.CreatePages(&dialog);
        dialog.resize(640, 420);
        dialog.show();
        QApplication::processEvents();
        editor.listPage()->SelectObject(manager.filterAt(2));
        editor.listPage()->list()->setFocus();
        // Sets the buttons as for a focused list with B selected, so the picture shows them
        // switched on.
        editor.UpdateChildListButtons(manager.filterAt(2), true, editor.listPage()->toolbar(), true);
        shoot(dialog, QStringLiteral("filter-list-children"));
        editor.ReleasePages(&dialog);
    }
    {
        // A is already in G1 from SetUp; with G2 added, the References row has two groups to show.
        manager.groupAt(1)->AddFilter(manager.filterAt(1)->objectGuid());
        CCtrlTab2DDlg dialog;
        dialog.setWindowTitle(QStringLiteral("Filter A"));
        std::unique_ptr<CFilterEditor> editor = std::make_unique<CFilterEditor>(nullptr, manager.filterAt(1));
        dialog.PageActivateCallback
            = [&editor](void *, CCtrlTab2DDlgPage *page, bool shown) { editor->OnPageNotify(page, shown); };
        editor->CreatePages(&dialog);
        dialog.resize(640, 420);
        dialog.show();
        QApplication::processEvents();
        dialog.container()->SelectTab(3, 0);
        shoot(dialog, QStringLiteral("filter-references"));
        dialog.container()->SelectTab(1, 0);
        shoot(dialog, QStringLiteral("filter-tabs"));
        editor->ReleasePages(&dialog);
    }
    // The factories are static, so they are cleared here for the tests that follow.
    CZRO_Filter::setPagesFactory({});
    CZRO_FilterGroup::setPagesFactory({});
}

} // namespace
