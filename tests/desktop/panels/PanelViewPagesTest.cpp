// The page tabs of a section view in the program's main frame, offscreen,
// with the stand-in previewer: the least-recently-used limits, locking,
// closing and the page-tab menu of the list pane's page bar.

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestCommandUi.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/looks/ui/SampleTabHost.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/Wnd_PreviewFrame.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "platform/ui/tabs/TabStyles.h"
#include "strings/Commands.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// One cabinet of one drawer of two sections with web links.
void addCabinet(CZRO_DesktopManager *dm)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    cabinets->Clear(nullptr);
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(QStringLiteral("Reading"), true);
    cabinets->AddChild(cabinet, INSERT_LAST);
    auto *drawer = new CZRO_Drawer(cabinet);
    drawer->setObjectGuid(newGuid());
    drawer->SetName(QStringLiteral("News"), true);
    for (int s = 0; s < 2; ++s) {
        auto *section = new CZRO_Section(drawer);
        section->setObjectGuid(newGuid());
        section->SetName(QStringLiteral("Section %1").arg(s + 1), true);
        section->SetWebLink(QStringLiteral("https://example.org/%1").arg(s), {}, {}, CGuid(), true);
    }
}

QString address(int n)
{
    return QStringLiteral("https://example.org/page%1").arg(n);
}

// The menu as the user sees it: "text=id" items, "-" separators, "text>"
// and "<" around a sub-menu.
QStringList menuRows(const pf::ui::Menu &menu)
{
    QStringList rows;
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->subMenu) {
            rows << item->text + QLatin1Char('>');
            rows << menuRows(*item->subMenu);
            rows << QStringLiteral("<");
        } else if (item->isSeparator()) {
            rows << QStringLiteral("-");
        } else {
            rows << QStringLiteral("%1=%2").arg(item->text).arg(item->id);
        }
    }
    return rows;
}

class ViewPages : public ProgramFixture
{
protected:
    static void SetUpTestSuite() { vrtest::loadPreviewerLibrary(); }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        frame = std::make_unique<CZR_MainFrame>(nullptr);
        doc = std::make_unique<CDesktopManagerDocument>(
            std::make_unique<CZRO_DesktopManager>(nullptr, frame.get(), services, commandUi.hooks()),
            frame.get());
        dm = doc->manager();
        commandUi.runCommand = [this](unsigned id) { dm->OnCommand(id, 0); };
        addCabinet(dm);
        doc->OnDesktopReady(frame.get());
        frame->resize(1100, 800);
        frame->show();
        QApplication::processEvents();
        panel = dm->firstPanel();
        view = panel->activeView();
        ASSERT_TRUE(view && view->hasWindows());
        options = dm->managers().pageOptions();
        ASSERT_NE(options, nullptr);
        bar = panel->windows()->frame(1)->findChild<CCtrlPageBar *>(QStringLiteral("102"));
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        pf::ui::setPopupTracker({});
        doc.reset();
        frame.reset();
        ProgramFixture::TearDown();
    }
    // Opens pages n..last as the user would, from the list pane.
    void open(int first, int last)
    {
        for (int n = first; n <= last; ++n)
            ASSERT_GT(panel->Navigate(CZR_Panel::NavigateAddress, address(n), CZR_Panel::ListPane), 0) << n;
    }
    // The page numbers open, page 0 as 0.
    std::vector<int> shown() const
    {
        std::vector<int> numbers;
        for (const auto &page : view->pages()) {
            const int at = page->address.indexOf(QLatin1String("page"));
            numbers.push_back(at < 0 ? 0 : page->address.mid(at + 4).toInt());
        }
        return numbers;
    }
    int indexOf(int n) const
    {
        const std::vector<int> numbers = shown();
        const auto at = std::find(numbers.begin(), numbers.end(), n);
        return at == numbers.end() ? -1 : int(at - numbers.begin());
    }
    // Every unlocked page but page 0 stands in the view's list and the
    // desktop-wide one; no other record does.
    ::testing::AssertionResult listsMatchThePages() const
    {
        std::vector<const CPageEntry *> unlocked;
        for (const auto &page : view->pages())
            if (!page->locked)
                unlocked.push_back(page.get());
        auto sorted = [](std::list<CPageEntry *> l) {
            std::vector<const CPageEntry *> v(l.begin(), l.end());
            std::sort(v.begin(), v.end());
            return v;
        };
        std::sort(unlocked.begin(), unlocked.end());
        if (sorted(view->limits().pages().pages()) != unlocked)
            return ::testing::AssertionFailure() << "the view's list differs from its unlocked pages";
        // The second panel's views have no pages: the desktop list is ours.
        if (sorted(options->openPages.pages()) != unlocked)
            return ::testing::AssertionFailure() << "the desktop-wide list differs from the unlocked pages";
        return ::testing::AssertionSuccess();
    }

    // A point of the page bar's strip over the tab; x -1 for none.
    QPoint pointOverTab(int index) const
    {
        CCtrlSftTab *strip = bar->strip();
        for (int x = 0; x < strip->width(); ++x) {
            int tab = -1;
            strip->TestHit(QPoint(x, strip->height() / 2), &tab);
            if (tab == index)
                return QPoint(x + 3, strip->height() / 2);
        }
        return QPoint(-1, -1);
    }

    TestDesktopServices services;
    TestCommandUi commandUi;
    std::unique_ptr<CZR_MainFrame> frame;
    std::unique_ptr<CDesktopManagerDocument> doc;
    CZRO_DesktopManager *dm = nullptr;
    CZR_PanelApp *panel = nullptr;
    CZR_PanelView *view = nullptr;
    CPageOptions *options = nullptr;
    CCtrlPageBar *bar = nullptr;
};

} // namespace

TEST_F(ViewPages, Limits_AFullListClosesThePageShownLeastRecently)
{
    ASSERT_EQ(options->maxPageTabs, 10);
    EXPECT_EQ(view->limits().pages().maxCount(), 9) << "page 0 does not count";
    open(1, 9);
    ASSERT_EQ(view->GetPageCount(), 10);
    // Page 1 was shown, so page 2 is now the one shown least recently.
    bar->SelectPage(1);
    bar->SelectPage(0);
    open(10, 10);
    EXPECT_EQ(shown(), (std::vector<int> { 0, 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(bar->tabCount(), 10);
    EXPECT_TRUE(listsMatchThePages());
    // The current page is never the one to go, even when it was opened first.
    view->SelectPage(indexOf(1));
    open(11, 11);
    EXPECT_NE(indexOf(1), -1);
    EXPECT_EQ(indexOf(3), -1);
    EXPECT_EQ(view->pages()[std::size_t(view->currentPage())]->address, address(1));

    // Locked pages stay; each lowers the maximum by one.
    ASSERT_TRUE(view->LockPage(indexOf(4), 1));
    ASSERT_TRUE(view->LockPage(indexOf(5), 1));
    EXPECT_EQ(view->limits().pages().maxCount(), 7);
    EXPECT_EQ(view->LockedPageCount(), 3);
    EXPECT_EQ(view->OtherPageCount(), 9);
    open(12, 20);
    EXPECT_EQ(view->GetPageCount(), 10);
    EXPECT_NE(indexOf(4), -1);
    EXPECT_NE(indexOf(5), -1);
    EXPECT_NE(indexOf(1), -1) << "the page shown";
    EXPECT_EQ(indexOf(6), -1);
    EXPECT_TRUE(listsMatchThePages());

    // Closing every page gives the lists their pages and maximum back.
    view->CloseAllPages(false);
    EXPECT_EQ(view->GetPageCount(), 1);
    EXPECT_EQ(view->limits().pages().maxCount(), 9);
    EXPECT_TRUE(listsMatchThePages());
}

TEST_F(ViewPages, Locking_TogglesMovesOutOfTheListAndMarksTheTab)
{
    open(1, 3);
    view->SelectPage(2);
    struct Case
    {
        const char *what;
        int index;
        int state;
        bool changes;
        bool lockedAfter; // of page `index` (-1: the current page)
    };
    const Case cases[] = {
        { "page 0 stays locked", 0, 0, false, true },
        { "toggle the current page", -1, -1, true, true },
        { "lock it again: nothing", 2, 1, false, true },
        { "toggle back", -1, -1, true, false },
        { "unlock an unlocked page", 3, 0, false, false },
        { "lock another page", 3, 1, true, true },
        { "out of range", 4, 1, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int maximum = view->limits().pages().maxCount();
        EXPECT_EQ(view->LockPage(c.index, c.state), c.changes);
        const int index = c.index == -1 ? view->currentPage() : c.index;
        if (index < view->GetPageCount()) {
            const CPageRecord *page = view->pages()[std::size_t(index)].get();
            EXPECT_EQ(page->locked, c.lockedAfter);
            if (index > 0) {
                EXPECT_EQ(page->iconKind == 8, c.lockedAfter) << "the tab shows the locked icon";
            }
        }
        if (c.changes) {
            EXPECT_EQ(view->limits().pages().maxCount(), maximum + (c.lockedAfter ? -1 : 1));
        }
        EXPECT_TRUE(listsMatchThePages());
    }
    // An unlocked page comes back as the one used last.
    ASSERT_TRUE(view->LockPage(3, 0));
    EXPECT_EQ(view->limits().pages().pages().back(), view->pages()[3].get());
    // With the page menu opened over page 1, -1 means that page.
    panel->menuContext().pane = CZR_Panel::ListPane;
    panel->menuContext().pageIndex = 1;
    EXPECT_TRUE(view->LockPage(-1, -1));
    EXPECT_TRUE(view->pages()[1]->locked);
    EXPECT_FALSE(view->pages()[2]->locked);
}

TEST_F(ViewPages, ApplyPageLimits_BelowTheLockedPagesUnlocksAllButPageZero)
{
    open(1, 4);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(view->LockPage(i, 1));
    view->SelectPage(4);
    ASSERT_EQ(view->LockedPageCount(), 4);
    // Raised: nothing closes, the list allows the tabs less the locked ones.
    options->maxPageTabs = 12;
    view->ApplyPageLimits();
    EXPECT_EQ(view->GetPageCount(), 5);
    EXPECT_EQ(view->limits().pages().maxCount(), 8);
    // Three tabs, four locked: only page 0 stays locked and the pages
    // beyond the maximum go, the current one kept.
    options->maxPageTabs = 3;
    view->ApplyPageLimits();
    EXPECT_EQ(view->LockedPageCount(), 1);
    EXPECT_TRUE(view->pages()[0]->locked);
    EXPECT_EQ(view->limits().pages().maxCount(), 2);
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_NE(indexOf(4), -1);
    EXPECT_EQ(bar->tabCount(), 3);
    EXPECT_TRUE(listsMatchThePages());
}

TEST_F(ViewPages, Limits_AllTabsLockedAndOneUnlockedAgainKeepTheMaximum)
{
    // Five tabs: pages 1 and 2 locked, pages 3 and 4 open.
    options->maxPageTabs = 5;
    view->ApplyPageLimits();
    open(1, 4);
    ASSERT_TRUE(view->LockPage(1, 1));
    ASSERT_TRUE(view->LockPage(2, 1));
    // The maximum down to the locked pages: no unlocked page is allowed.
    options->maxPageTabs = 3;
    view->ApplyPageLimits();
    EXPECT_EQ(view->limits().pages().maxCount(), 0);
    // A page closed meanwhile leaves the desktop-wide list as well.
    ASSERT_TRUE(view->ClosePage(4));
    EXPECT_EQ(options->openPages.pages(), (std::list<CPageEntry *> { view->pages()[3].get() }));
    // Unlocking one gives room for one unlocked page again: page 3 goes
    // rather than stay unbounded.
    ASSERT_TRUE(view->LockPage(1, 0));
    EXPECT_EQ(shown(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(view->limits().pages().maxCount(), 1);
    EXPECT_TRUE(listsMatchThePages());
    // Closing a locked page raises the maximum.
    EXPECT_TRUE(view->ClosePage(2));
    EXPECT_EQ(view->limits().pages().maxCount(), 2);
    open(4, 4);
    EXPECT_EQ(shown(), (std::vector<int> { 0, 1, 4 }));
    EXPECT_TRUE(listsMatchThePages());
}

TEST_F(ViewPages, ClosingTheCurrentPage_SelectsItsNeighbour)
{
    open(1, 4);
    struct Case
    {
        int current;
        std::vector<int> after;
        int currentAfter; // page number
    };
    // The next page, or the one before for the last.
    const Case cases[] = { { 2, { 0, 1, 3, 4 }, 3 }, { 3, { 0, 1, 3 }, 3 }, { 2, { 0, 1 }, 1 } };
    for (const Case &c : cases) {
        view->SelectPage(c.current);
        EXPECT_TRUE(view->ClosePage(c.current));
        EXPECT_EQ(shown(), c.after);
        EXPECT_EQ(shown()[std::size_t(view->currentPage())], c.currentAfter);
        EXPECT_EQ(bar->currentIndex(), view->currentPage());
        EXPECT_TRUE(view->pages()[std::size_t(view->currentPage())]->pageWnd->isVisibleTo(frame.get()));
    }
    EXPECT_FALSE(view->ClosePage(0));
    EXPECT_FALSE(view->ClosePage(2));
    EXPECT_TRUE(listsMatchThePages());
}

TEST_F(ViewPages, CloseAll_KeepsPageZeroAndTheCurrentPageAndAsksFirst)
{
    open(1, 4);
    view->SelectPage(2);
    view->CloseAllPages(true, false, false);
    EXPECT_EQ(shown(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(view->currentPage(), 1);
    // The question answered No closes nothing; its box ticked stops asking.
    open(5, 6);
    options->confirmCloseAll = 1;
    RecordingPrompts &asked = services.recorder;
    asked.clear();
    asked.answer(IDS_REMOVE_ALL_PAGE_TABS, pf::ui::IDNO);
    view->CloseAllPages(false, false, true);
    EXPECT_EQ(asked.texts(),
        QStringList { QStringLiteral("Are you sure you would like to remove all Page-Tabs?") });
    EXPECT_EQ(options->confirmCloseAll, 1);
    EXPECT_EQ(view->GetPageCount(), 4);
    asked.clearAnswers().answer(IDS_REMOVE_ALL_PAGE_TABS, pf::ui::IDYES, true);
    view->CloseAllPages(false, false, true);
    EXPECT_EQ(shown(), (std::vector<int> { 0 }));
    EXPECT_EQ(options->confirmCloseAll, 0);
    // The menu's "Close All Page-Tabs - Keep Current" asks too.
    open(7, 7);
    options->confirmCloseAll = 1;
    asked.clear();
    panel->menuContext().pane = CZR_Panel::ListPane;
    EXPECT_TRUE(panel->OnCommand(34656, 0));
    EXPECT_EQ(asked.asked.size(), 1);
    EXPECT_EQ(shown(), (std::vector<int> { 0 }));
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_TRUE(listsMatchThePages());
}

TEST_F(ViewPages, NewPages_ShowBlankForAnEmptyTitleAndBlankPagesAreFound)
{
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), CZR_Panel::ListPane), 1);
    EXPECT_EQ(view->pages()[1]->title, QStringLiteral("Blank"));
    EXPECT_EQ(bar->strip()->GetTabText(1), QStringLiteral("Blank"));
    open(2, 2);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), CZR_Panel::ListPane), 3);
    // The current page first when it is blank, else the first blank one.
    view->SelectPage(3);
    EXPECT_EQ(view->GetPagePreviewer(-1, true), view->GetPageLink(3));
    view->SelectPage(2);
    EXPECT_EQ(view->GetPagePreviewer(-1, true), view->GetPageLink(1));
    EXPECT_EQ(view->GetPagePreviewer(-1, false), view->GetPageLink(2));
    EXPECT_EQ(view->GetPagePreviewer(2, true), nullptr);
    // Clearing a page shows "about:blank" without icons of its own.
    view->pages()[2]->iconKind = 7;
    view->pages()[2]->iconsOwned = true;
    EXPECT_TRUE(panel->OnCommand(34658, 0));
    EXPECT_EQ(view->GetPagePreviewer(2, true), view->GetPageLink(2));
    EXPECT_EQ(view->pages()[2]->iconKind, 0);
    EXPECT_FALSE(view->pages()[2]->iconsOwned);
    EXPECT_FALSE(view->BlankPage(0)) << "page 0 shows the section, not a previewer";
}

// A page's title with "&" shows as typed on its tab and in the page-tabs
// menu: the text has it doubled and no mnemonic, while the page keeps its
// title.
TEST_F(ViewPages, PageTabs_TitlesWithAmpersandsShowAsTyped)
{
    const struct
    {
        const char *title, *tabText;
    } cases[] = { { "Tom & Jerry", "Tom && Jerry" }, { "A && B", "A &&&& B" }, { "Trail &", "Trail &&" } };
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateBlank, QString(), CZR_Panel::ListPane), 1);
    for (const auto &c : cases) {
        view->pages()[1]->title = QString::fromUtf8(c.title);
        bar->RefreshTab(1);
        const QString shown = bar->strip()->GetTabText(1);
        EXPECT_EQ(shown, QString::fromUtf8(c.tabText)) << c.title;
        EXPECT_TRUE(QKeySequence::mnemonic(shown).isEmpty()) << c.title;
        EXPECT_EQ(view->pages()[1]->title, QString::fromUtf8(c.title));
        if (c.title == cases[0].title)
            vrtest::saveScreenshot(*frame, QStringLiteral("page-tab-ampersand.png"));
        // The page-tabs menu lists it the same way.
        panel->menuContext().pane = CZR_Panel::ListPane;
        pf::ui::Menu pagesMenu;
        panel->menus().FillPagesMenu(&pagesMenu, 38155);
        const int item = FindMenuItemByCommand(&pagesMenu, 38156);
        ASSERT_GE(item, 0) << c.title;
        EXPECT_EQ(pagesMenu.itemAt(item)->text, QString::fromUtf8(c.tabText)) << c.title;
        // Opening another page merges the tabs again: the shown text stays.
        ASSERT_GT(panel->Navigate(CZR_Panel::NavigateBlank, QString(), CZR_Panel::ListPane), 1);
        EXPECT_EQ(bar->strip()->GetTabText(1), QString::fromUtf8(c.tabText)) << c.title;
    }
}

TEST_F(ViewPages, PageMenu_OverATabOfTheListPaneBar)
{
    open(1, 2);
    std::unique_ptr<pf::ui::Menu> shownMenu;
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        shownMenu = menu.clone();
        return 34650; // "Page-Tab Locked"
    });
    // A right click on the second tab.
    CCtrlSftTab *strip = bar->strip();
    const QPoint at = pointOverTab(2);
    ASSERT_GE(at.x(), 0) << "no point over the third tab";
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip->mapToGlobal(at));
    QApplication::sendEvent(strip, &event);
    ASSERT_TRUE(shownMenu);
    const QStringList expected = {
        "New Page-Tab>",
        "Blank=34647",
        "Home=34648",
        "Current=34649",
        "<",
        "Select Page-Tab>",
        "Section 1=38155",
        "https://example.org/page1=38156",
        "https://example.org/page2=38157",
        "<",
        "Page-Tab Locked=34650",
        "-",
        "Stop=37623",
        "Refresh=37624",
        "Clear=34658",
        "-",
        "Page-Tabs Show/Hide=34646",
        "Page-Tabs Enable/Disable=34645",
        "-",
        "Add As>",
        "Velunor Bookmark Folder=34652",
        "Velunor Desktop Section=34653",
        "<",
        "-",
        "Close All>",
        "Close All Page-Tabs=34655",
        "Close All Page-Tabs - Keep Current=34656",
        "Close All Page-Tabs - Show List=34657",
        "-",
        "Close All Page-Tabs In Drawer=34659",
        "Close All Page-Tabs In Panel=34660",
        "<",
        "Close Page-Tab=34654",
        "Close Section View=34601",
        "-",
        "Desktop &Search=34612",
    };
    EXPECT_EQ(menuRows(*shownMenu), expected);
    // The command chosen acted on the tab under the click, not the current page.
    EXPECT_TRUE(view->pages()[2]->locked);
    EXPECT_FALSE(view->pages()[1]->locked);
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(ViewPages, PageMenu_SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    open(1, 3);
    ASSERT_TRUE(view->LockPage(2, 1));
    bar->SelectPage(3);
    QApplication::processEvents();
    pf::ui::installMenuTracker();
    const QPoint at = pointOverTab(2);
    ASSERT_GE(at.x(), 0);
    bool saved = false;
    // Once the menu shows and has been painted: the screen, then the menu
    // closed (nothing chosen).
    QTimer poll;
    int shownTimes = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || !popup->isVisible() || ++shownTimes < 5)
            return;
        poll.stop();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            saved = screen->grabWindow(0).save(folder + QStringLiteral("/pages-page-tab-menu.png"));
        popup->close();
    });
    poll.start(100);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->strip()->mapToGlobal(at));
    QApplication::sendEvent(bar->strip(), &event);
    pf::ui::setPopupTracker({});
    EXPECT_TRUE(saved);
}

TEST_F(ViewPages, Limits_TheDesktopWideListReachesBothPanels)
{
    CZR_PanelApp *second = dm->secondPanel();
    ASSERT_NE(second, nullptr);
    // The second panel's list pane joins the desktop view.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 1 * 8 + 1 * 4 + 1));
    QApplication::processEvents();
    CZR_PanelView *other = second->activeView();
    ASSERT_TRUE(other && other->hasWindows());
    options->openPages.SetMaxCount(5);
    open(1, 3);
    for (int n = 4; n <= 6; ++n)
        ASSERT_GT(second->Navigate(CZR_Panel::NavigateAddress, address(n), CZR_Panel::ListPane), 0);
    // Six pages of both panels in a list of five: the first panel's oldest went.
    EXPECT_EQ(shown(), (std::vector<int> { 0, 2, 3 }));
    EXPECT_EQ(other->GetPageCount(), 4);
    EXPECT_EQ(options->openPages.pages().size(), 5u);
    // Locked pages leave the desktop-wide list too.
    ASSERT_TRUE(other->LockPage(1, 1));
    EXPECT_EQ(options->openPages.pages().size(), 4u);
    other->CloseAllPages(false);
    view->CloseAllPages(false);
    EXPECT_TRUE(options->openPages.pages().empty());
}

// The preview frame's page bar lies along the edge its tab style names, its
// band at the outer edge, and the current page fills the rest.
TEST(PreviewFramePageBar, LiesOnTheSideItsStyleNamesAndThePageTakesTheRest)
{
    struct Case
    {
        int style;
        int band;
        bool shown;
        int edge; // 1 top, 2 right, 3 bottom, 4 left, 0 no bar
    };
    const Case cases[] = {
        { 0, 0, true, 1 },
        { 26, 0, true, 2 },
        { 24, 0, true, 3 },
        { 25, 0, true, 4 },
        { 22, 6, true, 4 },
        { 13, 6, true, 1 },
        // The buttons style names no side: the bar keeps the bottom.
        { 12, 0, true, 3 },
        // A hidden bar takes no room.
        { 26, 0, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " band " << c.band << " shown " << c.shown);
        CWnd_PreviewFrame frame(nullptr, nullptr);
        frame.resize(400, 300);
        auto *bar = new CCtrlPageBar;
        bar->Create(&frame, 101);
        QWidget first, second;
        PageList pages;
        for (QWidget *window : { &first, &second }) {
            pages.push_back(newPageRecord());
            pages.back()->title = QStringLiteral("Page");
            pages.back()->pageWnd = window;
        }
        frame.AttachPageBar(bar, c.shown);
        bar->SetPages(&pages, 0);
        frame.Layout();
        frame.show();
        // The look comes to a bar that shows its tabs already, as the panel's
        // looks give it.
        CCtrlPageBar::SetBarAppearance(TabAppearanceFromSettings);
        CBackgroundSettings look;
        look.Style = c.style;
        look.BandThickness = c.band;
        bar->setBarLook(look);

        const QRect all = frame.rect();
        if (c.edge != 0) {
            // Placed for the strip's depth across its tabs in the new style.
            const bool across = c.edge == 1 || c.edge == 3;
            EXPECT_TRUE(vrtest::waitUntil([&] {
                const int depth = qMax(21, bar->strip()->controlInfo().thickness) + 2 + c.band;
                return (across ? bar->height() : bar->width()) == depth;
            }));
        }
        const QRect page = first.geometry();
        const QRect barRect = bar->geometry();
        if (c.edge == 0) {
            EXPECT_EQ(page, all);
            continue;
        }
        EXPECT_FALSE(page.intersects(barRect));
        EXPECT_EQ(page.united(barRect), all);
        const QRect strip = bar->strip()->geometry();
        EXPECT_TRUE(bar->rect().contains(strip));
        const bool across = c.edge == 1 || c.edge == 3;
        const int depth = across ? barRect.height() : barRect.width();
        EXPECT_GE(depth, 23 + c.band);
        EXPECT_EQ(across ? barRect.width() : barRect.height(), across ? all.width() : all.height());
        switch (c.edge) {
        case 1:
            EXPECT_EQ(barRect.top(), 0);
            EXPECT_EQ(strip.top(), c.band);
            break;
        case 2:
            EXPECT_EQ(barRect.right(), all.right());
            EXPECT_EQ(strip.right(), bar->width() - 1 - c.band);
            break;
        case 3:
            EXPECT_EQ(barRect.bottom(), all.bottom());
            EXPECT_EQ(strip.bottom(), bar->height() - 1 - c.band);
            break;
        case 4:
            EXPECT_EQ(barRect.left(), 0);
            EXPECT_EQ(strip.left(), c.band);
            break;
        }
        if (pf::ui::IsUprightSideStyle(c.style)) {
            // A longer title that arrives later widens a side bar whose tabs
            // stand upright, and the page gives it the room.
            pages[0]->title = QStringLiteral("A page with a much longer title");
            bar->maxTextLength = 40;
            bar->RefreshTabTexts();
            EXPECT_TRUE(vrtest::waitUntil([&] {
                return bar->width() > depth && !first.geometry().intersects(bar->geometry())
                    && first.geometry().united(bar->geometry()) == all;
            }));
        }
    }
}
