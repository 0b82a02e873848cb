// A shell view's menus merged into the bars' menus: the groups it is
// offered, its own top-level menu as a menu-bar button, its group items at
// the program's placeholders as the menus open, its view modes, and the
// menu-loop calls it gets.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"

#include <QObject>

using namespace pf::ui;
namespace menugroup = pf::shell::menugroup;

namespace {

using Services = TestDesktopServices;

// Answers the bars' questions about the active panel and its selection from plain fields that a
// test sets. For kind, the cases below use 0x9000 for a file browser, 0xD000 for a preview and 0
// for no active panel.
struct Content : IToolbarContent
{
    int kind = 0x9000;
    bool ready = true;
    int mode = 0;
    bool linksView = false;
    bool activePanelShowsLinksView() const override { return linksView; }
    // The selection's context menu: two items and a sub-menu at the start
    // of the range it is given.
    bool selection = false;
    unsigned first = 0, last = 0;
    std::vector<unsigned> invoked;
    int released = 0;
    // Numbers its items from the start of the range it is given and notes that range, so a test
    // can see which ids the manager chose. Open is from, Properties from + 1 and Mail Recipient
    // from + 2, so ids do not follow menu order. Without a selection it returns false and touches
    // neither the pop-up nor the noted range.
    bool buildSelectionMenu(Menu *popup, unsigned from, unsigned to) override
    {
        if (!selection)
            return false;
        first = from;
        last = to;
        popup->append(mf::STRING, from, QStringLiteral("&Open"));
        popup->appendSeparator();
        // The second separator in a row is there to be tidied away: Send To stands at position 3
        // when it is added and at 2 once the menu is tidied.
        popup->appendSeparator();
        auto send = std::make_unique<Menu>();
        send->append(mf::STRING, from + 2, QStringLiteral("Mail Recipient"));
        popup->append(mf::POPUP, 0, QStringLiteral("Se&nd To"), std::move(send));
        popup->append(mf::STRING, from + 1, QStringLiteral("P&roperties"));
        return true;
    }
    bool invokeSelectionCommand(unsigned id) override
    {
        invoked.push_back(id);
        return true;
    }
    void releaseSelectionMenu() override { ++released; }
    // The sub-menus the shell was asked to fill, with their positions.
    std::vector<std::pair<Menu *, int>> initialised;
    void initSelectionSubMenu(Menu *menu, int position) override { initialised.emplace_back(menu, position); }
    std::vector<Object> cabinets() const override { return {}; }
    std::vector<Object> drawers(int) const override { return {}; }
    std::vector<Object> sections(int, int) const override { return {}; }
    bool fillPopup(Menu *, unsigned) override { return false; }
    bool updateCommand(unsigned, bool *, bool *) override { return false; }
    bool insertLink(int, const QString &, const QString &, const QString &, bool) override { return false; }
    int activePanelViewKind() const override { return kind; }
    int activePanelViewMode() const override { return mode; }
    bool shellViewItemsAvailable() const override { return ready; }
};

// A shell view as the browser sees it: it fills the groups it was offered,
// adds a top-level menu of its own, and sets its View group's check mark
// when the group is about to show.
class TestView final : public pf::shell::IViewCommands
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    // The view is a member of the fixture and lives as long as the fixture does, so the count is a
    // constant and Release deletes nothing.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult execCommand(pf::u32 id) override
    {
        run.push_back(id);
        return pf::S_OK;
    }
    bool isCommandEnabled(pf::u32) override { return true; }
    bool isCommandChecked(pf::u32 id) override { return id == mode; }
    // Logs into the same list as initMenuPopup, so a test can check the order in which the two
    // kinds of call arrive.
    void menuLoop(bool entered) override
    {
        calls << (entered ? QStringLiteral("enter") : QStringLiteral("exit"));
    }
    // Check marks are set here and nowhere else, so the manager must make this call before it
    // copies the group's items. With mode at 28715 that item gets CHECKED and the other three get
    // 0; items with other ids keep their flags.
    void initMenuPopup(Menu *menu, int position) override
    {
        calls << QStringLiteral("init %1").arg(position);
        for (int i = 0; i < menu->count(); ++i)
            if (menu->itemAt(i)->id >= 28713 && menu->itemAt(i)->id <= 28716)
                menu->itemAt(i)->flags = menu->itemAt(i)->id == mode ? mf::CHECKED : 0;
    }

    // Merges as a shell view does into the browser's shared menu.
    void merge(Menu &shared)
    {
        // Looks a group up by its id in the shared menu, so InsertMenus must have put the five
        // groups there before merge runs.
        auto groupOf = [&](pf::u32 id) { return shared.subMenu(shared.positionOf(id)); };
        Menu *file = groupOf(menugroup::FILE);
        file->append(mf::STRING, 28688, QStringLiteral("&Open"));
        file->append(mf::STRING, 0x7020, QStringLiteral("E&xtract To..."));
        Menu *edit = groupOf(menugroup::EDIT);
        edit->append(mf::STRING, 28698, QStringLiteral("&Paste"));
        edit->append(mf::STRING, 28699, QStringLiteral("&Undo"), {});
        edit->setFlags(28699, mf::GRAYED, mf::GRAYED);
        Menu *view = groupOf(menugroup::VIEW);
        view->appendSeparator();
        for (pf::u32 id = 28713; id <= 28716; ++id)
            view->append(mf::STRING, id, QStringLiteral("Mode %1").arg(id));
        view->appendSeparator();
        auto arrange = std::make_unique<Menu>();
        arrange->append(mf::STRING, 28737, QStringLiteral("&Auto Arrange"));
        view->append(mf::POPUP, 0, QStringLiteral("Arrange"), std::move(arrange));
        auto own = std::make_unique<Menu>();
        own->append(mf::STRING, 0x7001, QStringLiteral("Extract &All"));
        own->appendSeparator();
        own->append(mf::STRING, 0x7002, QStringLiteral("&Test"));
        // Goes in between View and Tools, which makes the order File 0, Edit 1, View 2, Archive 3,
        // Tools 4, Help 5. These are the positions the tests expect in the "init" entries.
        shared.insert(3, mf::POPUP, 0, QStringLiteral("&Archive"), std::move(own));
    }

    pf::u32 mode = 28715;
    QStringList calls;
    std::vector<pf::u32> run;
};

// Reduces a menu to its lines, with "-" for a separator, so order and separators are compared in
// one step. Ids, flags and the contents of sub-menus are not included and need their own checks.
QStringList textsOf(const Menu &menu)
{
    QStringList out;
    for (int i = 0; i < menu.count(); ++i)
        out << (menu.itemAt(i)->isSeparator() ? QStringLiteral("-") : menu.itemAt(i)->text);
    return out;
}

// Starts each test with a manager and its bars but no shell view; a test calls mergeView when it
// wants one. The bitmap store is made current before the manager exists and stays current until it
// is gone. The member before holds the button count without a view's menu, the figure that
// RemoveMenus has to restore.
class ShellMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bitmaps.CreateDefaultBitmap());
        CZR_BMPManager::setCurrentStore(&bitmaps);
        manager = std::make_unique<CZRO_ToolbarManager>(services);
        manager->setContent(&content);
        manager->CreateBars();
        bar = manager->barSet().menuBar();
        ASSERT_NE(bar, nullptr);
        before = bar->GetCount();
    }
    void TearDown() override
    {
        // Destroys the manager while shared, window and view still exist. They are declared after
        // it, so without this line they would be destroyed before the manager they were handed to.
        manager.reset();
        CZR_BMPManager::setCurrentStore(nullptr);
    }
    // The view merges and hands the menu over.
    void mergeView()
    {
        int widths[6] = {};
        // The order matters: the groups are offered, the view fills them and inserts its own menu,
        // and only then is the finished menu handed over. A failing ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_EQ(manager->InsertMenus(&shared, widths), pf::S_OK);
        view.merge(shared);
        ASSERT_EQ(manager->SetMenu(&shared, &window, &view), pf::S_OK);
    }
    // A program menu holding the placeholder between two items, opened.
    std::unique_ptr<Menu> open(unsigned placeholder)
    {
        auto popup = std::make_unique<Menu>();
        popup->append(mf::STRING, 32821, QStringLiteral("Before"));
        popup->append(mf::STRING, placeholder, QStringLiteral("< placeholder >"));
        popup->append(mf::STRING, 32798, QStringLiteral("After"));
        // Fills in the placeholder as for a menu about to show. The fixed items on both sides
        // reveal where the new ones land.
        manager->OnShowPopupMenu(popup.get());
        return popup;
    }

    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    Services services;
    Content content;
    std::unique_ptr<CZRO_ToolbarManager> manager;
    ToolBar *bar = nullptr;
    int before = 0;
    Menu shared;
    QObject window;
    TestView view;
};

} // namespace

TEST_F(ShellMenus, TheGroupsOfferedAreTheFiveWithTheirTextsAndWidths)
{
    int widths[6] = {};
    ASSERT_EQ(manager->InsertMenus(&shared, widths), pf::S_OK);
    EXPECT_EQ(textsOf(shared),
        (QStringList { QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
            QStringLiteral("Too&ls"), QStringLiteral("&Help") }));
    const pf::u32 ids[]
        = { menugroup::FILE, menugroup::EDIT, menugroup::VIEW, menugroup::TOOLS, menugroup::HELP };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shared.itemAt(i)->id, ids[i]);
        EXPECT_NE(shared.subMenu(i), nullptr);
    }
    // The counts stand at the even positions: 2 for File and Edit, 2 for View and Tools, 1 for
    // Help, five in all. The odd positions belong to the view and stay 0.
    EXPECT_EQ(std::vector<int>(widths, widths + 6), (std::vector<int> { 2, 0, 2, 0, 1, 0 }));
    EXPECT_EQ(manager->InsertMenus(nullptr, widths), pf::E_FAIL);
}

TEST_F(ShellMenus, TheViewsOwnMenuIsAButtonUntilTheViewGoes)
{
    const int narrow = bar->AdjustLayout().width();
    mergeView();
    // The shared menu now holds six menus, yet only one button is added. The five offered groups
    // appear at placeholders inside the program's menus, so just the view's own menu needs a place
    // on the bar.
    ASSERT_EQ(bar->GetCount(), before + 1);
    EXPECT_GT(bar->AdjustLayout().width(), narrow + 20) << "its text shows";
    EXPECT_EQ(manager->shellMenus().extraButtonCount(), 1);
    int last = bar->GetCount() - 1;
    // The customize button may stand last, behind the added one, and is then stepped over.
    if (bar->GetButton(last) == bar->customizeButton())
        --last;
    auto *button = dynamic_cast<ToolbarMenuButton *>(bar->GetButton(last));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_text, QStringLiteral("&Archive"));
    // Its pop-up shows the view's menu when it opens.
    std::unique_ptr<Menu> popup = button->CreateMenu();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->count(), 1);
    // The pop-up starts with a single placeholder and gets its items only when it is shown, after
    // the view has had its chance to update them.
    EXPECT_EQ(popup->itemAt(0)->id, CZRO_ToolbarManager::firstRecordPlaceholder);
    manager->OnShowPopupMenu(popup.get());
    EXPECT_EQ(textsOf(*popup),
        (QStringList { QStringLiteral("Extract &All"), QStringLiteral("-"), QStringLiteral("&Test") }));
    // 3 is Archive's position in the shared menu. No "enter" comes before it, unlike for a group
    // opened at a placeholder.
    EXPECT_EQ(view.calls, QStringList { QStringLiteral("init 3") });
    // Its items run in the view.
    EXPECT_TRUE(manager->shellMenus().OnShellViewCommand(0x7002));
    EXPECT_EQ(view.run, std::vector<pf::u32> { 0x7002 });
    // Another view's window leaves the menu; the view's own removal takes
    // the button away.
    QObject other;
    manager->SetMenu(nullptr, &other, nullptr);
    EXPECT_EQ(bar->GetCount(), before + 1);
    manager->RemoveMenus(&shared);
    EXPECT_EQ(shared.count(), 0);
    EXPECT_EQ(bar->GetCount(), before);
    EXPECT_EQ(manager->shellMenus().sharedMenu(), nullptr);
    EXPECT_FALSE(manager->shellMenus().OnShellViewCommand(0x7002)) << "no view to run it";
}

TEST_F(ShellMenus, PlaceholdersShowTheViewsGroupItems)
{
    mergeView();
    const std::unique_ptr<Menu> viewMenu = open(39350);
    EXPECT_EQ(textsOf(*viewMenu),
        (QStringList { QStringLiteral("Before"), QStringLiteral("-"), QStringLiteral("Mode 28713"),
            QStringLiteral("Mode 28714"), QStringLiteral("Mode 28715"), QStringLiteral("Mode 28716"),
            QStringLiteral("-"), QStringLiteral("Arrange"), QStringLiteral("After") }));
    EXPECT_EQ(view.calls, (QStringList { QStringLiteral("enter"), QStringLiteral("init 2") }));
    EXPECT_TRUE(viewMenu->itemAt(viewMenu->positionOf(28715))->flags & mf::CHECKED)
        << "the view's check mark";
    // The sub-menu opens through its own record.
    Menu *arrange = viewMenu->subMenu(7);
    // Position 7 follows Before, the group's leading separator, four modes and a second separator
    // at 0 to 6. The sub-menu holds one item until it is shown itself.
    ASSERT_NE(arrange, nullptr);
    ASSERT_EQ(arrange->count(), 1);
    manager->OnShowPopupMenu(arrange);
    EXPECT_EQ(textsOf(*arrange), QStringList { QStringLiteral("&Auto Arrange") });

    // Another group: the loop of the first one ends.
    view.calls.clear();
    const std::unique_ptr<Menu> edit = open(39349);
    EXPECT_EQ(textsOf(*edit),
        (QStringList { QStringLiteral("Before"), QStringLiteral("&Paste"), QStringLiteral("&Undo"),
            QStringLiteral("After") }));
    EXPECT_TRUE(edit->itemAt(2)->flags & mf::GRAYED);
    // Edit is opened without an end of the menu loop in between, so the manager ends the View
    // group's loop itself. The "exit" has to come before the new "enter" to keep the view's calls
    // in pairs.
    EXPECT_EQ(view.calls,
        (QStringList { QStringLiteral("exit"), QStringLiteral("enter"), QStringLiteral("init 1") }));
    // The merged items are never hidden as rarely used.
    EXPECT_TRUE(BarKit::instance().isBasicCommand(28698));

    // 39353 and the Tools group with nothing in it go without items.
    EXPECT_EQ(textsOf(*open(39353)), (QStringList { QStringLiteral("Before"), QStringLiteral("After") }));
    EXPECT_EQ(textsOf(*open(39351)), (QStringList { QStringLiteral("Before"), QStringLiteral("After") }));
    manager->shellMenus().OnMenuLoopEnd();
    EXPECT_EQ(view.calls.last(), QStringLiteral("exit"));
    // The end of the loop drops the records of the opened groups and sub-menus. The button's
    // record must outlast it, since the button stays on the bar and can be opened again.
    EXPECT_EQ(manager->shellMenus().menuRecords().size(), 1u) << "only the menu-bar button's record stays";
}

TEST_F(ShellMenus, PlaceholdersStayEmptyWithoutAShellViewToAsk)
{
    struct Case
    {
        const char *what;
        int kind;
        bool ready;
        bool merged;
        unsigned placeholder;
        int items;
    };
    // items counts what appears besides Before and After. Kind, readiness and a merged menu each
    // decide alone whether the View group shows. The File group does not wait for ready: with
    // 0x9000 it shows one item, although the view merged two, and with 0xA000 it shows none.
    const Case cases[] = {
        { "a preview in the panel", 0xD000, true, true, 39350, 0 },
        { "no active panel", 0, true, true, 39350, 0 },
        { "the view not ready", 0x9000, false, true, 39350, 0 },
        { "nothing merged", 0x9000, true, false, 39350, 0 },
        { "the File group of a file browser", 0x9000, false, true, 39348, 1 },
        { "the File group elsewhere", 0xA000, false, true, 39348, 0 },
    };
    for (const Case &c : cases) {
        content.kind = c.kind;
        content.ready = c.ready;
        if (c.merged)
            mergeView();
        const std::unique_ptr<Menu> popup = open(c.placeholder);
        EXPECT_EQ(popup->count(), 2 + c.items) << c.what;
        EXPECT_EQ(popup->positionOf(c.placeholder), -1) << c.what;
        // All cases run on one fixture, so the merge and the menu loop are undone here; otherwise
        // the next case would start with this one's menu and records.
        if (c.merged)
            manager->RemoveMenus(&shared);
        manager->shellMenus().OnMenuLoopEnd();
    }
}

TEST_F(ShellMenus, ChangeViewTypePostsTheNextModeAndWrapsAround)
{
    mergeView();
    std::vector<unsigned> posted;
    manager->postFrameCommand = [&](unsigned id) { posted.push_back(id); };
    view.mode = 28715;
    // The next mode is both returned and posted. 28715 gives 28716, and 28716, being the last,
    // wraps round to 28713. The view's mode changes between the two calls, so it must be asked
    // anew each time. The first call sends "exit" although no loop had been entered, then enters
    // one and has the View group updated.
    EXPECT_EQ(manager->CycleShellViewMode(), 28716u);
    view.mode = 28716;
    EXPECT_EQ(manager->CycleShellViewMode(), 28713u);
    EXPECT_EQ(posted, (std::vector<unsigned> { 28716, 28713 }));
    EXPECT_EQ(view.calls.mid(0, 3),
        (QStringList { QStringLiteral("exit"), QStringLiteral("enter"), QStringLiteral("init 2") }));
}

TEST_F(ShellMenus, TheViewTypeListTakesTheViewsModes)
{
    Menu list;
    list.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&list);
    EXPECT_EQ(list.count(), 0) << "no shell view: nothing is listed";
    EXPECT_EQ(list.positionOf(38930), -1);

    mergeView();
    Menu modes;
    modes.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&modes);
    // Of the View group only the four modes are taken; its separators and Arrange are left out.
    // The view stands at 28715, so index 2 carries the check mark.
    EXPECT_EQ(textsOf(modes),
        (QStringList { QStringLiteral("Mode 28713"), QStringLiteral("Mode 28714"),
            QStringLiteral("Mode 28715"), QStringLiteral("Mode 28716") }));
    EXPECT_TRUE(modes.itemAt(2)->flags & mf::CHECKED);

    // A view without modes of its own: the program's four.
    Menu *view = shared.subMenu(shared.positionOf(menugroup::VIEW));
    // A view that is set but has no modes differs from no view at all: the list stayed empty at
    // the start of this test, while here the program's four items fill it.
    view->clear();
    Menu own;
    own.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&own);
    EXPECT_EQ(textsOf(own),
        (QStringList { QStringLiteral("Lar&ge Icons"), QStringLiteral("S&mall Icons"),
            QStringLiteral("&List"), QStringLiteral("&Details") }));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(own.itemAt(i)->flags & mf::CHECKED) << "the panel has no mode";
    // The active panel's mode is checked.
    content.mode = 3;
    Menu checked;
    checked.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&checked);
    ASSERT_EQ(checked.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((checked.itemAt(i)->flags & mf::CHECKED) != 0, i == 2) << i;

    // A links view can show its page instead of its list; the list of its
    // own modes holds that switch already, so it is not listed twice.
    content.linksView = true;
    Menu withPage;
    withPage.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&withPage);
    // Four modes, a separator and the page switch make six. The last two join the program's own
    // modes only; once the view's modes are merged again below, the list is back to four.
    ASSERT_EQ(withPage.count(), 6);
    EXPECT_EQ(textsOf(withPage).mid(4), (QStringList { QStringLiteral("-"), QStringLiteral("&Web Mode") }));
    EXPECT_EQ(withPage.itemAt(5)->id, 34581u);
    mergeView();
    Menu shellAndPage;
    shellAndPage.append(mf::STRING, 38930, QStringLiteral("< view types >"));
    manager->OnShowPopupMenu(&shellAndPage);
    EXPECT_EQ(shellAndPage.count(), 4);
    EXPECT_EQ(shellAndPage.positionOf(34581), -1);
}

TEST_F(ShellMenus, TheFileItemsAreTheSelectionsContextMenuInTheLongestFreeIds)
{
    content.selection = true;
    mergeView();
    const std::unique_ptr<Menu> file = open(39348);
    EXPECT_EQ(textsOf(*file),
        (QStringList { QStringLiteral("Before"), QStringLiteral("&Open"), QStringLiteral("-"),
            QStringLiteral("Se&nd To"), QStringLiteral("P&roperties"), QStringLiteral("After") }))
        << "one separator of the two";
    // The view's ids run from 0x7001; below them the longest gap.
    EXPECT_EQ(content.first, 0u);
    EXPECT_EQ(content.last, 0x7000u);
    EXPECT_EQ(manager->shellMenus().shellIdFirst(), 0u);
    EXPECT_EQ(manager->shellMenus().shellIdLast(), 0x7000u);
    // The view's own File items it replaces are gone from the group.
    Menu *group = shared.subMenu(shared.positionOf(menugroup::FILE));
    // The view's Open, 28688, would appear twice next to the shell's, so it is taken out. Extract
    // To stays in the shared group, but the pop-up shows the shell's items in place of the
    // group's.
    EXPECT_EQ(textsOf(*group), QStringList { QStringLiteral("E&xtract To...") });
    // Its sub-menu opens through its record, without the view.
    view.calls.clear();
    // Position 3 comes after Before, Open and the one separator. In the shell's own menu there is
    // no Before, so the same sub-menu is at 2 there, and 2 is the position the shell is given.
    // Showing the File menu alone does not ask the shell to fill it.
    Menu *send = file->subMenu(3);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(content.initialised.empty());
    manager->OnShowPopupMenu(send);
    EXPECT_EQ(textsOf(*send), QStringList { QStringLiteral("Mail Recipient") });
    EXPECT_TRUE(view.calls.isEmpty());
    // The shell was asked to fill its own sub-menu (the third item of its
    // menu, its separators tidied), once.
    Menu *shellSend = manager->shellMenus().shellFileMenu()->subMenu(2);
    ASSERT_EQ(content.initialised.size(), 1u);
    EXPECT_EQ(content.initialised[0].first, shellSend);
    EXPECT_EQ(content.initialised[0].second, 2);
    // The frame's pop-up notice for that menu goes to the shell too; a
    // program menu does not.
    manager->OnInitMenuPopup(shellSend);
    ASSERT_EQ(content.initialised.size(), 2u);
    EXPECT_EQ(content.initialised[1], std::make_pair(shellSend, 2));
    manager->OnInitMenuPopup(file.get());
    EXPECT_EQ(content.initialised.size(), 2u);
    // Its commands run through the shell, the view's own through the view.
    EXPECT_TRUE(manager->shellMenus().OnShellViewCommand(content.first + 1));
    // Commands are told apart by id: 1 lies within 0 to 0x7000 and goes to the selection's menu,
    // while 0x7002 lies above and goes to the view. The two ranges must not overlap, or a command
    // would reach the wrong one.
    EXPECT_EQ(content.invoked, std::vector<unsigned> { content.first + 1 });
    EXPECT_TRUE(view.run.empty());
    EXPECT_TRUE(manager->shellMenus().OnShellViewCommand(0x7002));
    EXPECT_EQ(view.run, std::vector<pf::u32> { 0x7002 });
    // The loop's end lets it go.
    manager->OnShowPopupMenu(nullptr);
    // A null menu stands for the end of the menu loop. shellSend pointed into the menu that is let
    // go here, so it is not used after this.
    EXPECT_EQ(content.released, 1);
    EXPECT_EQ(manager->shellMenus().shellFileMenu(), nullptr);
}

TEST_F(ShellMenus, AContextMenuShowsEveryCommandAndTheOptionComesBack)
{
    BarKit &kit = BarKit::instance();
    kit.options.recentlyUsedMenus = true;
    // Saves the option before turning it off, and the restore uses the saved value up. A second
    // restore therefore leaves the option as the test has set it.
    manager->shellMenus().ShowAllMenuCommands();
    EXPECT_FALSE(kit.options.recentlyUsedMenus);
    manager->RestoreMenuCommands();
    EXPECT_TRUE(kit.options.recentlyUsedMenus);
    kit.options.recentlyUsedMenus = false;
    manager->RestoreMenuCommands();
    EXPECT_FALSE(kit.options.recentlyUsedMenus) << "nothing saved: nothing given back";

    // Records marked stale go at the restore.
    mergeView();
    const std::unique_ptr<Menu> edit = open(39349);
    // One record belongs to the Archive button and one to the opened Edit group. Marking leaves
    // both in place, and the next RestoreMenuCommands brings the number down to one.
    ASSERT_EQ(manager->shellMenus().menuRecords().size(), 2u);
    manager->shellMenus().ResetMenuRecords(true);
    EXPECT_EQ(manager->shellMenus().menuRecords().size(), 2u) << "only marked";
    manager->RestoreMenuCommands();
    EXPECT_EQ(manager->shellMenus().menuRecords().size(), 1u);
    // The kit is a single instance that outlives the fixture, so the option is left switched on
    // for the tests that follow.
    kit.options.recentlyUsedMenus = true;
}

TEST_F(ShellMenus, TheButtonsSurviveARebuildAndStayOutOfTheSavedLayout)
{
    auto layout = [this] {
        pf::MemFile file;
        pf::Archive ar(&file, pf::Archive::store);
        manager->SaveBarLayout(ar);
        ar.Close();
        return file.Detach();
    };
    const QByteArray plain = layout();
    mergeView();
    EXPECT_EQ(layout(), plain) << "the view's menu is not saved with the bar";
    EXPECT_EQ(manager->barSet().menuBar()->GetCount(), before + 1) << "and is back after the save";

    manager->CreateBars();
    // The bar pointer has to be fetched again, because CreateBars makes a new menu bar. The view's
    // menu is still set, and its button is added to the new bar without another SetMenu.
    bar = manager->barSet().menuBar();
    EXPECT_EQ(bar->GetCount(), before + 1) << "once, on the new menu bar";
    EXPECT_EQ(manager->shellMenus().extraButtonCount(), 1);
    manager->RemoveMenus(&shared);
    EXPECT_EQ(bar->GetCount(), before) << "the bar's own buttons stay";
}
