// Desktop search in the running program (offscreen), driven by control id:
// "Desktop Search" opens a search page tab in the active panel, a lower
// simultaneous search count closes the extra pages, and a kind-1 search
// finds a section whose "Open Link" opens its folder as a page tab, and the
// Search Manager's options page takes a change on Apply.

#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using pf::ui::findControl;

namespace {

class SearchProgram : public WholeProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        scope = std::make_unique<pf::ui::ModalResponderScope>([](const pf::ui::ModalRequest &) { return 0; });
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        ASSERT_TRUE(app->InitInstance());
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
        ASSERT_NE(doc, nullptr);
        dm = doc->manager();
        ASSERT_TRUE(dm->managers().searchManager());
        ASSERT_TRUE(dm->GetActivePanel());
    }
    int searchPages() const
    {
        CZR_PanelView *view = dm->GetActivePanel()->activeView();
        int n = 0;
        for (const auto &p : view->pages())
            n += p->pageType == 2;
        return n;
    }
    CWnd_SearchFrame *shownFrame() const
    {
        CSearchPage *page = dm->GetActivePanel()->pageTabs().currentSearchPage();
        for (QWidget *w : QApplication::allWidgets())
            if (auto *frame = qobject_cast<CWnd_SearchFrame *>(w); frame && frame->page() == page)
                return frame;
        return nullptr;
    }

    CZRO_DesktopManager *dm = nullptr;
};

} // namespace

TEST_F(SearchProgram, DesktopSearchOpensTabsAndALowerCountClosesTheExtras)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(dm->OnCommand(ID_DESKTOP_SEARCH, 0)) << i;
    EXPECT_EQ(searchPages(), 4);
    ASSERT_TRUE(shownFrame());
    EXPECT_TRUE(findControl<QLineEdit>(shownFrame(), 2466));
    CZRO_SearchManager::Options options = dm->managers().searchManager()->options();
    options.simultaneousSearches = 2;
    dm->managers().searchManager()->ApplyOptions(options);
    EXPECT_EQ(searchPages(), 2);
}

TEST_F(SearchProgram, ObjectSearchFindsASectionWhoseOpenLinkOpensAPageTab)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    ASSERT_FALSE(cabinets->children().empty());
    CZRO_BaseObject *cabinet = cabinets->children().front();
    ASSERT_FALSE(cabinet->children().empty());
    auto *drawer = static_cast<CZRO_Drawer *>(cabinet->children().front());
    const QString folder = m_dir.file(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto *section = new CZRO_Section(drawer);
    section->SetName(QStringLiteral("Quarterly Findme"), true);
    section->SetWebLink(QStringLiteral("http://example.org/"), {}, {}, CGuid(), true);
    section->link()->SetFromPath(folder, LinkKind::Folder);

    ASSERT_TRUE(dm->OnCommand(ID_DESKTOP_SEARCH, 0));
    CWnd_SearchFrame *frame = shownFrame();
    ASSERT_TRUE(frame);
    findControl<QLineEdit>(frame, 2466)->setText(QStringLiteral("findme"));
    findControl<QPushButton>(frame, 2471)->click();
    QTreeWidget *list = frame->resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Quarterly Findme"));
    EXPECT_EQ(frame->statusText(), QStringLiteral("Found 1 Section(s),  matching search criteria"));

    CZR_PanelView *view = dm->GetActivePanel()->activeView();
    const std::size_t before = view->pages().size();
    // A double click selects its row first; the result opens once the
    // click's own handling is over.
    list->topLevelItem(0)->setSelected(true);
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    ASSERT_TRUE(vrtest::waitUntil([&] { return view->pages().size() > before; }));
    ASSERT_EQ(view->pages().size(), before + 1) << "the folder opens as a page tab";
    EXPECT_EQ(view->pages().back()->pageType, 1);
}

// "Search Manager" opens the Desktop Management window on its options page
// with the tab strip hidden; a change reaches the manager only on Apply
// (and marks the desktop), and opening and closing without one marks
// nothing. Closing the window forgets the tab the dialog opens on.
TEST_F(SearchProgram, TheOptionsPageTakesAChangeOnApplyOnly)
{
    CZRO_SearchManager *manager = dm->managers().searchManager();
    CCtrlTab2DDlg *dialog = nullptr;
    auto open = [&] {
        app->mainFrame()->OnCommand(ID_SEARCH_MANAGER, 0);
        auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        dialog = window ? window->dialog() : nullptr;
        QSpinBox *hits = nullptr;
        vrtest::waitUntil([&] {
            hits = dialog ? findControl<QSpinBox>(dialog, 6708) : nullptr;
            return hits && hits->isVisible() && !window->selectionTimer()->isActive();
        });
        return hits;
    };
    auto close = [&] {
        if (auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager()))
            window->Close();
        QApplication::processEvents();
    };
    // The window's dialogs as the program shows them.
    installContentUi();
    fillContentUi(dm->managers().content().ui);
    app->mainFrame()->show();
    manager->ClearModified(true);
    ASSERT_TRUE(open());
    EXPECT_FALSE(dialog->container()->isTabStripShown());
    close();
    EXPECT_FALSE(manager->IsModified(false)) << "nothing changed";
    // The tree's rows go with the window's dialog, a moment later.
    EXPECT_TRUE(vrtest::waitUntil([] { return CZRO_SearchManager::rememberedTab().second == -1; }))
        << "forgotten with the window";

    QSpinBox *hits = open();
    ASSERT_TRUE(hits);
    vrtest::saveScreenshot(*dialog, QStringLiteral("search-options.png"));
    hits->setValue(1200);
    EXPECT_EQ(manager->options().maxHits, 500) << "not before Apply";
    EXPECT_FALSE(manager->IsModified(false));
    dialog->OnApply();
    EXPECT_EQ(manager->options().maxHits, 1200);
    EXPECT_TRUE(manager->IsModified(false));
    close();
}
