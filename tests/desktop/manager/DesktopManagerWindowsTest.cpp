// The Desktop Manager's answers about the windows of the program: the
// status bar of its frame, the Desktop Management window, the URL history.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ContentServices.h"
#include "desktop/objects/ZR_ObjectManager.h"

#include "platform/ui/menu/Menu.h"

#include <QMainWindow>
#include <QStatusBar>

using mgrtest::TestDesktopManager;

TEST(DesktopManager, AnswersWhatItsWindowsShow)
{
    QMainWindow frame;
    auto *status = new QStatusBar;
    frame.setStatusBar(status);
    auto dm = std::make_unique<TestDesktopManager>();
    ASSERT_TRUE(dm->CreateManagers(&frame, nullptr, 2));
    EXPECT_EQ(dm->GetStatusBar(), nullptr) << "until the frame records it";
    dm->panelSide().SetStatusBar(status);
    EXPECT_EQ(dm->GetStatusBar(), status);
    EXPECT_FALSE(dm->IsUrlHistoryOpen());

    // The Desktop Management window registers itself while it is up.
    struct Window : CZR_ObjectManager
    {
        void InsertObject(CZRO_BaseObject *, CZRO_BaseObject *, ChildPosition, bool) override { }
        void UpdateObject(CZRO_BaseObject *, CZRO_BaseObject *, ChildPosition) override { }
        bool RemoveObject(CZRO_BaseObject *, bool) override { return true; }
        void RefreshSelectionPages(CZRO_BaseObject *) override { }
        void SelectObject(CZRO_BaseObject *, bool) override { }
        void EditLabel(CZRO_BaseObject *) override { }
        void clearPropertiesModified() override { }
    } window;
    EXPECT_FALSE(dm->IsObjectManagerOpen());
    ASSERT_TRUE(dm->managers().content().setObjectManager);
    dm->managers().content().setObjectManager(&window);
    EXPECT_TRUE(dm->IsObjectManagerOpen());
    dm->managers().content().setObjectManager(nullptr);
    EXPECT_FALSE(dm->IsObjectManagerOpen());
}

// A shell view's shared menu: its groups come from the Toolbar Manager and go
// again; only the active panel's view hands the menu over.
TEST(DesktopManager, SharedMenusGoThroughTheToolbarManager)
{
    QMainWindow frame;
    auto dm = std::make_unique<TestDesktopManager>();
    ASSERT_TRUE(dm->CreateManagers(&frame, nullptr, 2));
    ASSERT_NE(dm->managers().toolbarManager(), nullptr);
    pf::ui::Menu shared;
    pf::i32 widths[6] = {};
    EXPECT_EQ(dm->InsertSharedMenus(&shared, widths), pf::S_OK);
    EXPECT_EQ(shared.count(), 5);
    EXPECT_EQ(widths[0], 2);
    EXPECT_EQ(widths[2], 2);
    EXPECT_EQ(widths[4], 1);
    EXPECT_EQ(dm->SetSharedMenu(dm->paneLayout().panelAt(1), &shared, nullptr), pf::S_OK);
    EXPECT_EQ(dm->RemoveSharedMenus(&shared), pf::S_OK);
    EXPECT_EQ(shared.count(), 0);
}
