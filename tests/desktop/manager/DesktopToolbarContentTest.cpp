// The object bars follow the open desktop: the Cabinet Bar lists the
// Duzeved Oruzoza's cabinets, the Drawer Bar the drawers of the active
// panel's cabinet, the Section Bar the sections of its current drawer,
// with the command ranges running over the cabinet's sections.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"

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

TEST(DesktopToolbarContent, ObjectBarsShowTheActivePanelsCabinet)
{
    auto dm = makeDesktop();
    dm->makeCabinets({ QStringLiteral("Work"), QStringLiteral("Home") });
    addDrawers(dm->cabinet(0), { 4, 2, 5 });
    addDrawers(dm->cabinet(1), { 1 });
    CZRO_ToolbarManager *bars = dm->toolbarManager();
    ASSERT_EQ(bars->CreateBars(), 1);
    CZR_PanelApp *panel = dm->panelAt(0);
    ASSERT_NE(panel, nullptr);
    panel->ShowCabinet(dm->cabinet(0), 2, 0);
    dm->OnActivatePanel(panel);

    const pf::ui::ToolBar *cabinets = bars->barById(CZRO_ToolbarManager::idCabinetBar);
    const pf::ui::ToolBar *drawers = bars->barById(CZRO_ToolbarManager::idDrawerBar);
    const pf::ui::ToolBar *sections = bars->barById(CZRO_ToolbarManager::idSectionBar);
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
    dm->RefreshObjectBars();
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0, 35065 }));
    EXPECT_EQ(commandsOf(sections), (std::vector<unsigned> { 0, 35095 }));
    // Without a cabinet only the labels stay.
    panel->CloseCabinet();
    dm->RefreshObjectBars();
    EXPECT_EQ(commandsOf(drawers), (std::vector<unsigned> { 0 }));
    EXPECT_EQ(commandsOf(sections), (std::vector<unsigned> { 0 }));
}

// A link tool's command on the bars: its buttons are counted (menu buttons'
// lists included) and go with the tool; other buttons stay.
TEST(DesktopToolbarContent, ALinkToolsButtonsAreCountedAndGoWithIt)
{
    auto dm = makeDesktop();
    CZRO_ToolbarManager *bars = dm->toolbarManager();
    ASSERT_EQ(bars->CreateBars(), 1);
    CZR_LinkToolList *tools = dm->linkTools();
    ASSERT_NE(tools, nullptr);
    CZR_LinkTool *tool = tools->AddTool();
    CZR_LinkTool *other = tools->AddTool();
    ASSERT_TRUE(tool && other);
    const auto command = unsigned(tool->command);
    pf::ui::ToolBar *commands = bars->barById(CZRO_ToolbarManager::idCommandsBar);
    pf::ui::ToolBar *views = bars->barById(CZRO_ToolbarManager::idViewsBar);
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
