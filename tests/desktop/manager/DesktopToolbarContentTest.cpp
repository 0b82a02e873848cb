// The object bars follow the open desktop: the Cabinet Bar lists the
// Duzeved Oruzoza's cabinets, the Drawer Bar the drawers of the active
// panel's cabinet, the Section Bar the sections of its current drawer,
// with the command ranges running over the cabinet's sections.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/toolbars/IToolbarContent.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/FakeVerbHandler.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

using namespace mgrtest;

namespace {

std::vector<unsigned> commandsOf(const pf::ui::ToolBar *bar)
{
    std::vector<unsigned> out;
    for (int i = 0; i < bar->GetCount(); ++i)
        if (bar->GetButton(i) != bar->customizeButton())
            out.push_back(bar->GetButton(i)->m_id);
    return out;
}

void addDrawers(CZRO_BaseObject *cabinet, std::initializer_list<int> sectionCounts)
{
    int d = 0;
    for (const int sections : sectionCounts) {
        auto *drawer = new CZRO_Drawer(static_cast<CZRO_Cabinet *>(cabinet));
        drawer->SetName(QStringLiteral("D%1").arg(d++), true);
        for (int s = 0; s < sections; ++s)
            (new CZRO_Section(drawer))->SetName(QStringLiteral("S%1").arg(s), true);
    }
}

} // namespace

namespace {

// The first panel, active, showing the first cabinet at the drawer, with the
// object bars made; null when any of it fails.
CZR_PanelApp *showFirstCabinet(TestDesktopManager &dm, int drawer)
{
    CZRO_ToolbarManager *bars = dm.managers().toolbarManager();
    CZR_PanelApp *panel = dm.paneLayout().panelAt(0);
    if (!bars || bars->CreateBars() != 1 || !panel)
        return nullptr;
    panel->ShowCabinet(dm.cabinet(0), drawer, 0);
    dm.OnActivatePanel(panel);
    return panel;
}

} // namespace

TEST(DesktopToolbarContent, ObjectBarsShowTheActivePanelsCabinet)
{
    auto dm = makeDesktop();
    dm->makeCabinets({ QStringLiteral("Work"), QStringLiteral("Home") });
    addDrawers(dm->cabinet(0), { 4, 2, 5 });
    addDrawers(dm->cabinet(1), { 1 });
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    CZR_PanelApp *panel = showFirstCabinet(*dm, 2);
    ASSERT_NE(panel, nullptr);

    const pf::ui::ToolBar *cabinets = bars->barSet().barById(CZRO_ToolbarManager::idCabinetBar);
    const pf::ui::ToolBar *drawers = bars->barSet().barById(CZRO_ToolbarManager::idDrawerBar);
    const pf::ui::ToolBar *sections = bars->barSet().barById(CZRO_ToolbarManager::idSectionBar);
    EXPECT_EQ(commandsOf(cabinets), (std::vector<unsigned> { 0, 34809, 34810 }));
    EXPECT_EQ(cabinets->GetButton(1)->m_text, QStringLiteral("Work"));
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065, 35066, 35067 }));
    const auto *second = static_cast<const CQXHToolbarMenuButton *>(drawers->GetButton(2));
    ASSERT_EQ(second->commands().size(), 1u);
    EXPECT_EQ(second->commands().front()->m_id, 38935u);
    // The third drawer's sections follow the 4 + 2 before it.
    EXPECT_EQ(commandsOf(sections), (std::vector<unsigned> { 0, 35101, 35102, 35103, 35104, 35105 }));

    // Another cabinet in the active panel: the bars follow.
    panel->ShowCabinet(dm->cabinet(1), 0, 0);
    dm->panelSide().RefreshObjectBars();
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065 }));
    EXPECT_EQ(commandsOf(sections), (std::vector<unsigned> { 0, 35095 }));
    // Without a cabinet only the labels stay.
    panel->CloseCabinet();
    dm->panelSide().RefreshObjectBars();
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0 }));
    EXPECT_EQ(commandsOf(sections), (std::vector<unsigned> { 0 }));
}

// A drawer or section added to the active panel's cabinet reaches the
// object bars with the panel's notice; another panel's does not.
TEST(DesktopToolbarContent, ObjectBarsFollowTheActivePanelsNotices)
{
    auto dm = makeDesktop();
    dm->makeCabinets({ QStringLiteral("Work") });
    addDrawers(dm->cabinet(0), { 2 });
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    CZR_PanelApp *panel = showFirstCabinet(*dm, 0);
    ASSERT_NE(panel, nullptr);
    const pf::ui::ToolBar *drawers = bars->barSet().barById(CZRO_ToolbarManager::idDrawerBar);
    const pf::ui::ToolBar *sections = bars->barSet().barById(CZRO_ToolbarManager::idSectionBar);
    ASSERT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065 }));
    auto *cabinet = static_cast<CZRO_Cabinet *>(dm->cabinet(0));
    auto *drawer = new CZRO_Drawer(cabinet);
    drawer->SetName(QStringLiteral("Late"), true);
    panel->OnObjectNotify(cabinet, 7, drawer, CZR_Panel::referenceEnd, 0);
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065, 35066 }));
    auto *first = static_cast<CZRO_Drawer *>(cabinet->GetChildAt(0));
    auto *section = new CZRO_Section(first);
    section->SetName(QStringLiteral("S2"), true);
    panel->OnObjectNotify(cabinet, 12, first, qintptr(section), CZR_Panel::referenceEnd);
    EXPECT_EQ(commandsOf(sections).size(), 4u);
    // The second panel is not the active one: its notices leave the bars.
    if (CZR_PanelApp *second = dm->paneLayout().panelAt(1)) {
        second->ShowCabinet(cabinet, 0, 0);
        auto *more = new CZRO_Drawer(cabinet);
        more->SetName(QStringLiteral("More"), true);
        second->OnObjectNotify(cabinet, 7, more, CZR_Panel::referenceEnd, 0);
        EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065, 35066 }));
    }
}

// The tips over object-bar buttons are the objects' own tooltips: cabinets
// of the desktop, drawers and sections of the active panel's cabinet; a
// command past the lists leaves the kit's own text. A name set with its tooltip following it gives both.
TEST(DesktopToolbarContent, ObjectButtonsTipsAreTheObjectsTooltips)
{
    auto dm = makeDesktop();
    dm->makeCabinets({ QStringLiteral("Work"), QStringLiteral("Home") });
    addDrawers(dm->cabinet(0), { 4, 2, 5 });
    addDrawers(dm->cabinet(1), { 1 });
    dm->cabinet(1)->SetTooltip(QStringLiteral("Private things"));
    dm->cabinet(0)->GetChildAt(1)->SetTooltip(QStringLiteral("The second drawer"));
    dm->cabinet(0)->GetChildAt(2)->GetChildAt(0)->SetTooltip(QStringLiteral("Where it starts"));
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_EQ(bars->CreateBars(), 1);
    CZR_PanelApp *panel = dm->paneLayout().panelAt(0);
    ASSERT_NE(panel, nullptr);
    panel->ShowCabinet(dm->cabinet(0), 2, 0);
    dm->OnActivatePanel(panel);

    struct Row
    {
        unsigned command;
        const char *tip; // null: no text of the manager's own
    };
    const Row rows[] = {
        { 34810, "Private things" },
        { 34809, "Work" },
        { 34811, nullptr },
        { 35066, "The second drawer" },
        { 35068, nullptr },
        // The third drawer's first section comes after the 4 + 2 before it.
        { 35101, "Where it starts" },
        { 35095, "S0" },
        { 35200, nullptr },
        { 32818, nullptr },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command);
        pf::ui::ToolbarButton button(r.command, 0, QStringLiteral("label"));
        QString tip;
        EXPECT_EQ(bars->GetCommandTooltip(button, &tip), r.tip != nullptr) << tip.toStdString();
        if (r.tip) {
            EXPECT_EQ(tip, QString::fromUtf8(r.tip));
        }
    }
    // Without an active panel no drawer or section is named.
    panel->CloseCabinet();
    pf::ui::ToolbarButton drawer(35066, 0, QStringLiteral("label"));
    QString tip;
    EXPECT_FALSE(bars->GetCommandTooltip(drawer, &tip));
}

// A link tool's command on the bars: its buttons are counted (menu buttons'
// lists included) and go with the tool; other buttons stay.
TEST(DesktopToolbarContent, ALinkToolsButtonsAreCountedAndGoWithIt)
{
    auto dm = makeDesktop();
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_EQ(bars->CreateBars(), 1);
    CZR_LinkToolList *tools = dm->managers().linkTools();
    ASSERT_NE(tools, nullptr);
    CZR_LinkTool *tool = tools->AddTool();
    CZR_LinkTool *other = tools->AddTool();
    ASSERT_TRUE(tool && other);
    const auto command = unsigned(tool->command);
    pf::ui::ToolBar *commands = bars->barSet().barById(CZRO_ToolbarManager::idCommandsBar);
    pf::ui::ToolBar *views = bars->barSet().barById(CZRO_ToolbarManager::idViewsBar);
    const int before = commands->GetCount();
    commands->InsertButton(std::make_unique<pf::ui::ToolbarButton>(command, -1, QStringLiteral("Tool")), 1);
    views->InsertButton(std::make_unique<pf::ui::ToolbarButton>(command, -1, QStringLiteral("Tool")), 0);
    commands->InsertButton(
        std::make_unique<pf::ui::ToolbarButton>(unsigned(other->command), -1, QStringLiteral("Other")), 0);
    ASSERT_TRUE(tools->countButtons);
    EXPECT_EQ(tools->countButtons(tool->command), 2);
    EXPECT_EQ(tools->countButtons(other->command), 1);

    ASSERT_TRUE(tools->RemoveTool(tool));
    EXPECT_EQ(bars->CountCommandButtons(command), 0);
    EXPECT_EQ(commands->GetCount(), before + 1) << "the other tool's button stays";
    EXPECT_EQ(commands->GetButton(0)->m_id, unsigned(other->command));
}

namespace {

// A panel view showing a folder, and a panel whose view the test sets.
class FolderStandIn : public CZR_PanelView
{
public:
    using CZR_PanelView::CZR_PanelView;
    QString folder;
    QString CurrentFolder(int) const override { return folder; }
};

class ViewPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;
    void showView(CZR_PanelView *view) { m_activeView = view; }
};

class ViewDesktop : public TestDesktopManager
{
public:
    ViewPanel *panel() const { return static_cast<ViewPanel *>(firstPanel()); }

protected:
    CZR_PanelApp *NewPanel(CShellBrowserEngine *engine) override
    {
        return new ViewPanel(&panelSide(), engine, services());
    }
};

// A shell view whose selection is one file of a real folder: its menu is
// the file system's own.
class SelectionView final : public pf::shell::IShellView, public pf::RefCounted
{
public:
    SelectionView(pf::shell::IShellFolder *folder, pf::shell::IdList item)
        : RefCounted(0)
        , m_folder(folder)
        , m_item(std::move(item))
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(
            this, iid, out, { pf::interfaceEntry<pf::shell::IShellView>(pf::shell::IID_IShellView, this) });
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    pf::HResult GetWindow(QWidget **) override { return pf::E_NOTIMPL; }
    pf::HResult TranslateAccelerator(QKeyEvent *) override { return pf::E_NOTIMPL; }
    pf::HResult UIActivate(pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult Refresh() override { return pf::E_NOTIMPL; }
    pf::HResult CreateViewWindow(pf::shell::IShellView *, const pf::shell::FolderSettings &,
        pf::shell::IShellBrowser *, const QRect &, QWidget **) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult DestroyViewWindow() override { return pf::E_NOTIMPL; }
    pf::HResult GetCurrentInfo(pf::shell::FolderSettings *) override { return pf::E_NOTIMPL; }
    pf::HResult SaveViewState() override { return pf::E_NOTIMPL; }
    pf::HResult SelectItem(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult GetItemObject(pf::u32 svgio, const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (svgio != pf::shell::svgio::SELECTION || m_item.isNull())
            return pf::E_FAIL;
        const pf::u8 *list = m_item.data();
        return m_folder->GetUIObjectOf(nullptr, 1, &list, iid, out);
    }

private:
    pf::ComPtr<pf::shell::IShellFolder> m_folder;
    pf::shell::IdList m_item;
};

// Whether the menu or one of its pop-ups holds the command id.
bool holds(const pf::ui::Menu &menu, unsigned id)
{
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if ((!item->isSeparator() && item->id == id) || (item->subMenu && holds(*item->subMenu, id)))
            return true;
    }
    return false;
}

class NoCommands final : public pf::shell::IViewCommands
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult execCommand(pf::u32) override { return pf::S_OK; }
    bool isCommandEnabled(pf::u32) override { return true; }
    bool isCommandChecked(pf::u32) override { return false; }
    void initMenuPopup(pf::ui::Menu *, int) override { }
};

class SelectionFileMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vrtest::writeFileBytes(dir.filePath(QStringLiteral("f.txt")), "x");
        verbs.onPutOnClipboard = [this](const QString &, const QList<QByteArray> &names, bool cut) {
            copied.push_back({ names, cut });
            return true;
        };
        const auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder(verbs));
        pf::shell::IdList parent;
        ASSERT_EQ(desktop->ParseDisplayName(nullptr, dir.path(), nullptr, &parent, nullptr), pf::S_OK);
        ASSERT_EQ(desktop->BindToObject(
                      parent.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
            pf::S_OK);
        pf::shell::IdList item;
        ASSERT_EQ(
            folder->ParseDisplayName(nullptr, QStringLiteral("f.txt"), nullptr, &item, nullptr), pf::S_OK);
        shellView = pf::ComPtr<pf::shell::IShellView>(new SelectionView(folder.get(), std::move(item)));

        dm = std::make_unique<ViewDesktop>();
        ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
        dm->panelSide().ShowPanels();
        view = std::make_unique<FolderStandIn>(dm->panel());
        view->folder = dir.path();
        dm->panel()->showView(view.get());
        dm->OnActivatePanel(dm->panel());
        dm->wiring().setPanelShellMenus({ [this](CZR_PanelView *v) -> pf::shell::IShellView * {
                                             return v == view.get() && withShellView ? shellView.get()
                                                                                     : nullptr;
                                         },
            {} });
        bars = dm->managers().toolbarManager();
        int widths[6] = {};
        ASSERT_EQ(bars->InsertMenus(&shared, widths), pf::S_OK);
        ASSERT_EQ(bars->SetMenu(&shared, &window, &commands), pf::S_OK);
    }
    void TearDown() override
    {
        if (bars) {
            bars->shellMenus().ReleaseShellFileMenu();
            bars->SetMenu(nullptr, nullptr, nullptr);
            bars->RemoveMenus(&shared);
        }
        if (dm)
            dm->panel()->showView(nullptr);
        view.reset();
        dm.reset();
    }
    // The id of the item with this text in the File menu's shell items; 0.
    unsigned itemId(const QString &text) const
    {
        const pf::ui::Menu *menu = bars->shellMenus().shellFileMenu();
        for (int i = 0; menu && i < menu->count(); ++i)
            if (menu->itemAt(i)->text == text)
                return menu->itemAt(i)->id;
        return 0;
    }

    struct Copied
    {
        QList<QByteArray> names;
        bool cut;
    };
    QTemporaryDir dir;
    // The verbs of the folder's menus: "cut" and "copy" are noted.
    FakeVerbHandler verbs;
    std::vector<Copied> copied;
    pf::ComPtr<pf::shell::IShellFolder> folder;
    pf::ComPtr<pf::shell::IShellView> shellView;
    std::unique_ptr<ViewDesktop> dm;
    std::unique_ptr<FolderStandIn> view;
    bool withShellView = true;
    CZRO_ToolbarManager *bars = nullptr;
    pf::ui::Menu shared;
    QObject window;
    NoCommands commands;
};

} // namespace

// The selection's own menu, in the free range below 0x8000: what is chosen
// runs on the selected file, through the app's runner when it has one.
TEST_F(SelectionFileMenu, TheFileMenuShowsTheSelectionsMenuAndRunsItsCommands)
{
    ASSERT_TRUE(bars->shellMenus().BuildShellFileMenu());
    const pf::ui::Menu *menu = bars->shellMenus().shellFileMenu();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < menu->count(); ++i) {
        const pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->isSeparator())
            continue;
        EXPECT_LT(item->id, 0x8000u);
        EXPECT_FALSE(holds(shared, item->id)) << "an id of the frame's menu: " << item->id;
    }
    const unsigned copy = itemId(QStringLiteral("&Copy"));
    ASSERT_NE(copy, 0u);
    EXPECT_NE(itemId(QStringLiteral("&Delete")), 0u);
    EXPECT_TRUE(bars->InvokeShellFileCommand(copy));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].names, QList<QByteArray> { QByteArrayLiteral("f.txt") });
    EXPECT_FALSE(copied[0].cut);

    // With the app's runner: the view, the menu and its range go there.
    std::vector<unsigned> run;
    CDesktopManagerWiring::PanelShellMenus withRunner = dm->wiring().panelShellMenus();
    withRunner.runCommand
        = [this, &run](CZR_PanelView *v, pf::shell::IContextMenu *cm, unsigned id, unsigned first, unsigned) {
              EXPECT_EQ(v, view.get());
              EXPECT_NE(cm, nullptr);
              run.push_back(id - first);
              return true;
          };
    dm->wiring().setPanelShellMenus(withRunner);
    ASSERT_TRUE(bars->shellMenus().BuildShellFileMenu());
    const unsigned cut = itemId(QStringLiteral("Cu&t"));
    ASSERT_NE(cut, 0u);
    EXPECT_TRUE(bars->InvokeShellFileCommand(cut));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(copied.size(), 1u) << "the runner ran it, not the menu itself";
}

// No menu, or a command refused, when the selection's menu cannot be had or
// no longer belongs to what the panel shows.
TEST_F(SelectionFileMenu, NothingRunsWithoutTheSelectionsMenu)
{
    withShellView = false;
    EXPECT_FALSE(bars->shellMenus().BuildShellFileMenu()) << "a view without a shell view";
    EXPECT_EQ(bars->shellMenus().shellFileMenu(), nullptr);

    withShellView = true;
    ASSERT_TRUE(bars->shellMenus().BuildShellFileMenu());
    const unsigned copy = itemId(QStringLiteral("&Copy"));
    ASSERT_NE(copy, 0u);
    // Another view in the panel: the old menu's commands are refused.
    FolderStandIn other(dm->panel());
    other.folder = dir.path();
    dm->panel()->showView(&other);
    EXPECT_FALSE(bars->InvokeShellFileCommand(copy));
    dm->panel()->showView(view.get());
    // Let go of: refused too.
    bars->shellMenus().ReleaseShellFileMenu();
    EXPECT_FALSE(bars->InvokeShellFileCommand(copy));
    EXPECT_TRUE(copied.empty());
}

// The Desktop Manager's command road runs an id of the selection's shell
// menu in that menu while the Toolbar Manager shows it, and not after.
TEST_F(SelectionFileMenu, TheDesktopsCommandsRunTheShownShellMenusIds)
{
    ASSERT_TRUE(bars->shellMenus().BuildShellFileMenu());
    const unsigned copy = itemId(QStringLiteral("&Copy"));
    ASSERT_NE(copy, 0u);
    EXPECT_TRUE(dm->OnCommand(copy, 0));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].names, QList<QByteArray> { QByteArrayLiteral("f.txt") });
    bars->shellMenus().ReleaseShellFileMenu();
    dm->OnCommand(copy, 0);
    EXPECT_EQ(copied.size(), 1u) << "the menu let go of runs nothing";
}

// The preview pane shows no shell view: the toolbar code takes no shell
// items from the panel then, whatever its list pane shows.
TEST_F(SelectionFileMenu, ThePreviewPaneIsAViewOfItsOwnKind)
{
    const IToolbarContent *content = bars->content();
    ASSERT_NE(content, nullptr);
    dm->panel()->NoteActiveView(1);
    EXPECT_EQ(content->activePanelViewKind(), 0x9000) << "a folder in the list pane";
    dm->panel()->NoteActiveView(2);
    EXPECT_EQ(content->activePanelViewKind(), 0xD000);
    pf::ui::Menu popup;
    popup.append(pf::ui::mf::STRING, 39348, QStringLiteral("File items"));
    bars->shellMenus().FillSystemPlaceholder(&popup, 39348);
    EXPECT_FALSE(holds(popup, itemId(QStringLiteral("&Copy"))));
    EXPECT_EQ(bars->shellMenus().shellFileMenu(), nullptr) << "no selection menu built for the preview pane";
}

// The kit's "recently used" menu option, switched off for a context menu,
// is back before the next command runs, and only once.
TEST_F(SelectionFileMenu, ACommandGivesTheKitBackItsMenuOption)
{
    // Past every range the desktop runs: no command does anything.
    constexpr unsigned kNoCommand = 60000;
    pf::ui::BarKit &kit = pf::ui::BarKit::instance();
    const bool before = kit.options.recentlyUsedMenus;
    kit.options.recentlyUsedMenus = true;
    bars->shellMenus().ShowAllMenuCommands();
    ASSERT_FALSE(kit.options.recentlyUsedMenus);
    EXPECT_FALSE(dm->OnCommand(kNoCommand, 0));
    EXPECT_TRUE(kit.options.recentlyUsedMenus);
    kit.options.recentlyUsedMenus = false;
    EXPECT_FALSE(dm->OnCommand(kNoCommand, 0));
    EXPECT_FALSE(kit.options.recentlyUsedMenus) << "handed back once";
    kit.options.recentlyUsedMenus = before;
}
