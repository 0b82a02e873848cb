// Both panels in the main frame's desktop view, offscreen: the windows the
// panels are made of, found by their control ids, a choice in one tab
// control followed by the other, the captions, the open-view limit, the
// page tab dragged out and the Close Page-Tabs dialog.

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/HookedCommandUi.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/StatusBarParts.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlTabBar.h"
#include "desktop/looks/SkinFields.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/DesktopSplitterWindow.h"
#include "desktop/panels/ui/DlgClosePageTabs.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "desktop/panels/ui/WndPulldownTree.h"
#include "desktop/search/FilterBar.h"
#include "desktop/toolbars/ui/AddressBarEdit.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/recorder/WebRecorderBinding.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace {

// The cabinets, drawers and sections built below take their ids from here. The tests reach these
// objects by position, through GetChildAt or row and tab numbers, so nothing depends on the value
// an id gets.
CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// Three cabinets of two drawers of four sections each.
void addCabinets(CZRO_DesktopManager *dm)
{
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    // What the manager already holds goes first, so that Projects, Reading and Music take the
    // positions 0, 1 and 2. The tests count on this: GetChildAt(0) has to be Projects and
    // GetChildAt(1) Reading.
    cabinets->Clear(nullptr);
    for (const char *name : { "Projects", "Reading", "Music" }) {
        auto *cabinet = new CZRO_Cabinet;
        cabinet->setObjectGuid(newGuid());
        cabinet->SetName(QString::fromLatin1(name), true);
        // The cabinet joins the manager while it is still empty. Its drawers, and their sections,
        // need no AddChild: the parent passed to their constructors puts them in place, and
        // GetChildAt on the parent finds them.
        cabinets->AddChild(cabinet, INSERT_LAST);
        for (int d = 0; d < 2; ++d) {
            auto *drawer = new CZRO_Drawer(cabinet);
            drawer->setObjectGuid(newGuid());
            // Names count from 1, the loop from 0: Reading with d = 1 gives "Reading drawer 2", a
            // text the context menu test looks up. Changing the pattern breaks the tests that
            // compare these texts.
            drawer->SetName(QStringLiteral("%1 drawer %2").arg(QString::fromLatin1(name)).arg(d + 1), true);
            for (int s = 0; s < 4; ++s) {
                auto *section = new CZRO_Section(drawer);
                section->setObjectGuid(newGuid());
                // The four names repeat in each drawer, so a section name alone does not say which
                // drawer it is in; the link tells them apart. The third section of Reading's
                // second drawer is "Section 3" with a link that ends in Reading/1/2, since d and s
                // go in uncorrected.
                section->SetName(QStringLiteral("Section %1").arg(s + 1), true);
                section->SetWebLink(QStringLiteral("https://example.org/%1/%2/%3")
                                        .arg(QString::fromLatin1(name))
                                        .arg(d)
                                        .arg(s),
                    {}, {}, CGuid(), true);
            }
        }
    }
}

// Builds a complete main frame with the desktop document and the three cabinets for each test,
// shows it, and takes it down again. Tests work through dm, the manager the document hands out,
// and through the helpers below.
class PanelWindows : public ProgramFixture
{
protected:
    // Runs once before the first test of a suite, not before each test. FolderSectionWindows
    // inherits it, so its suite loads the library too.
    static void SetUpTestSuite() { vrtest::loadPreviewerLibrary(); }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The frame has to exist before the document, which takes a pointer to it.
        frame = std::make_unique<CZR_MainFrame>(nullptr);
        doc = std::make_unique<CDesktopManagerDocument>(nullptr, frame.get(), vrtest::unpromptedServices());
        dm = doc->manager();
        // The cabinets are in place before OnDesktopReady is called, so the panels come up with
        // the first cabinet, Projects, shown. Tests start from that state and select nothing
        // first.
        addCabinets(dm);
        doc->OnDesktopReady(frame.get());
        frame->resize(1100, 800);
        frame->show();
        // Lets the events posted while showing the frame run, so that a test starts with the panes
        // laid out and not halfway through.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the document was given the frame's pointer, so it goes while the
        // frame still exists. After a SetUp that stopped early both may be null, and reset() on an
        // empty unique_ptr does nothing.
        doc.reset();
        frame.reset();
        ProgramFixture::TearDown();
    }
    // Finds widgets by object name, which for these controls is the control id in decimal. The
    // search goes down through the whole frame and does not look at visibility, so controls of
    // panes that are not on screen are counted as well.
    template <class T> QList<T *> all(const char *name) const
    {
        return frame->findChildren<T *>(QLatin1String(name));
    }
    // The first panel with its preview pane shown.
    CZR_PanelApp *panelWithPreviewPane()
    {
        // A pane command is 33742 + 8 * cell + 4 * panel + pane, with the panes 0 tree, 1 list and
        // 2 preview. Here it is cell 2, panel 0, pane 2: 33742 + 16 + 0 + 2 = 33760, the first
        // panel's preview pane in the third cell.
        dm->OnPaneCommand(33742 + 2 * 8 + 0 * 4 + 2);
        QApplication::processEvents();
        // The tests that follow move the keyboard focus into a pane, and Qt gives a widget the
        // focus only in the active window.
        frame->activateWindow();
        return dm->firstPanel();
    }
    // Gives the preview pane the focus and waits until the panel reports it as the active pane.
    // False means the wait ran out; a test that goes on regardless would be working on another
    // pane.
    static bool focusPreviewPane(CZR_PanelApp *panel)
    {
        panel->windows()->focusPane(CZR_Panel::PreviewPane);
        return vrtest::waitUntil([&] { return panel->activePane() == CZR_Panel::PreviewPane; });
    }

    // Declared before doc on purpose: members are destroyed in reverse order, so even without
    // TearDown the document would go before the frame it points to.
    std::unique_ptr<CZR_MainFrame> frame;
    std::unique_ptr<CDesktopManagerDocument> doc;
    // Borrowed from doc and not owned here; it is set anew by each SetUp and must not be used once
    // doc has been reset.
    CZRO_DesktopManager *dm = nullptr;
};

// A section that links a folder of the disk: its panel shows the folder
// tree (tree pane 36864) and the file list (40960) of that folder.
class FolderSectionWindows : public PanelWindows
{
protected:
    // Calls ProgramFixture::SetUp and not PanelWindows::SetUp, then repeats the latter's steps
    // itself. The folder has to be linked to the section between addCabinets and OnDesktopReady, a
    // point the base version gives no access to. A new step in one SetUp probably belongs in the
    // other as well; TearDown is shared.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The blank in the name is part of the test data: the address test types "Velunor Files"
        // as it stands and expects the folder to be recognised.
        tree = m_dir.file(QStringLiteral("Velunor Files"));
        // mkpath creates the parents too, which gives the root its three folders Documents, Music
        // and Pictures. It has to come before the files, because opening a QFile for writing does
        // not create missing folders.
        for (const char *d : { "Documents/Letters", "Documents/Reports", "Music", "Pictures/Holiday" })
            QDir().mkpath(tree + QLatin1Char('/') + QString::fromLatin1(d));
        // With readme.txt the root holds four entries. Documents holds five: Letters, Reports and
        // the three files. The tests wait for exactly these row counts, 4 and 5, so an entry added
        // here means changing them.
        for (const char *f :
            { "Documents/budget.csv", "Documents/notes.txt", "Documents/plan.html", "readme.txt" }) {
            QFile file(tree + QLatin1Char('/') + QString::fromLatin1(f));
            // A failure here leaves SetUp at once with frame and doc still null. GoogleTest then
            // skips the test body but still calls TearDown.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed when the QFile goes out of scope at the end of the pass, so the
            // bytes are on the disk before the desktop lists the folder.
            file.write(QByteArray(1500, 'x'));
        }
        frame = std::make_unique<CZR_MainFrame>(nullptr);
        doc = std::make_unique<CDesktopManagerDocument>(nullptr, frame.get(), vrtest::unpromptedServices());
        dm = doc->manager();
        addCabinets(dm);
        auto *projects = dm->GetCabinetManager()->GetChildAt(0);
        // The first section of the first drawer of Projects, which is row 0, tab 0 on the panel's
        // tab controls. folderView() and ActivateSection(0, 0) rely on that place.
        auto *section = static_cast<CZRO_Section *>(projects->GetChildAt(0)->GetChildAt(0));
        section->SetName(QStringLiteral("Files"), true);
        // encodeName turns the path into the bytes the file system uses. The list stays in a local
        // variable because the next call gets a bare pointer into it.
        const pf::shell::IdList list = pf::shell::listFromPath(QFile::encodeName(tree));
        ASSERT_TRUE(section->SetLinkFromPidl(list.data(), false));
        // By now the section is a link to a folder, so the view made for it is a CFolderPanelView;
        // folderView() would return null for a view of another class.
        doc->OnDesktopReady(frame.get());
        frame->resize(1100, 800);
        frame->show();
        QApplication::processEvents();
    }
    // The section of the folder shown, its list loaded and focused.
    void showFolderInTheList(CFolderPanelView **view, pf::shell::FolderView **list)
    {
        *view = folderView();
        // The helper has two results and hands them back through pointers. A failed ASSERT leaves
        // this function but not the calling test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with null pointers.
        ASSERT_NE(*view, nullptr);
        ASSERT_TRUE(dm->firstPanel()->ActivateSection(0, 0));
        // The shell view may not exist yet when the section has just been activated, so it is
        // tested before the path is compared. The cast below depends on this wait.
        ASSERT_TRUE(waitUntil([&] { return (*view)->shellView() && (*view)->folderPath() == tree; }));
        *list = static_cast<pf::shell::FolderView *>((*view)->shellView());
        // Four rows are Documents, Music, Pictures and readme.txt. Both conditions are needed: a
        // list that is still loading could pass through a count of 4 or show fewer rows for a
        // while.
        ASSERT_TRUE(
            waitUntil([&] { return !(*list)->model()->isLoading() && (*list)->model()->rowCount() == 4; }));
        // The window has to be active before the list can take the focus, and the panel's active
        // pane follows the focus. Commands sent through dm afterwards then reach this list.
        frame->activateWindow();
        (*list)->listWidget()->setFocus();
        ASSERT_TRUE(waitUntil([&] { return dm->firstPanel()->activePane() == CZR_Panel::ListPane; }));
    }
    // The view at row 0, tab 0 of the first panel, or null when it is not a folder view. The
    // pointer belongs to the panel, not to the caller.
    CFolderPanelView *folderView() const
    {
        return dynamic_cast<CFolderPanelView *>(dm->firstPanel()->treeTabs()->TabView(0, 0));
    }
    // Processes events until the condition holds and returns false after ms milliseconds, ten
    // seconds unless told otherwise. The condition is called many times, so it should only look
    // and not change anything.
    static bool waitUntil(const std::function<bool()> &done, int ms = 10000)
    {
        return vrtest::waitUntil(done, ms);
    }
    // Full path of the linked folder without a separator at the end. The tests compare it with
    // folderPath() as a string and append "/Documents" and the like to it.
    QString tree;
};

} // namespace

// Checks the state right after SetUp: which windows exist, which cells they are in and what the
// tabs and captions say. When this test fails, failures in the ones below are likely to have the
// same cause.
TEST_F(PanelWindows, MainFrame_ShowsBothPanelsInTheSplitter)
{
    auto *view = frame->findChild<CDesktopSplitterWindow *>(QStringLiteral("59648"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->desktopView(), view);
    // Two of each means one per panel. The search ignores visibility, so the second panel's
    // controls count although its list pane joins the desktop view only by a command in a later
    // test. 8192 is the tab control of the tree pane, 12288 that of the list pane.
    EXPECT_EQ(all<CCtrlPeTab2D>("8192").size(), 2);
    EXPECT_EQ(all<CCtrlPeTab2D>("12288").size(), 2);
    EXPECT_EQ(all<CCtrlPageBar>("101").size(), 2);
    EXPECT_EQ(all<CCtrlPageBar>("102").size(), 2);
    EXPECT_EQ(all<QWidget>("VrViewFrameWnd").size(), 2);
    // The new layout: the first panel's tree top left, its list bottom right.
    EXPECT_EQ(view->PaneWindow(0), dm->firstPanel()->GetViewWindow(0));
    EXPECT_EQ(view->PaneWindow(3), dm->firstPanel()->GetViewWindow(1));
    EXPECT_TRUE(view->PaneWindow(3)->isVisible());
    // Both panels show the first cabinet with its drawers and sections.
    for (CZR_PanelApp *panel : { dm->firstPanel(), dm->secondPanel() }) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->cabinet()->GetName(), QStringLiteral("Projects"));
        auto *tabs = static_cast<CPanelTabsModel *>(panel->listTabs());
        EXPECT_EQ(tabs->RowCount(), 2);
        EXPECT_EQ(tabs->TabCount(1), 4);
    }
    // It does not matter whose control comes first here, since the loop above has shown that both
    // panels hold the same cabinet with the same rows.
    auto *listControl = all<CCtrlPeTab2D>("12288").first();
    EXPECT_EQ(listControl->GetRowCount(), 2);
    EXPECT_EQ(listControl->GetRowText(0), QStringLiteral("Projects drawer 1"));
    EXPECT_EQ(listControl->GetTabCount(0), 4);
    // Captions: the panel's number and the cabinet's name.
    EXPECT_EQ(dm->firstPanel()->GetViewWindow(0)->windowTitle(), QStringLiteral("#1 Projects"));
    // Only the start is compared: a list pane's caption goes on after the dash with what the pane
    // shows, whereas the tree pane's caption above is complete with number and name.
    EXPECT_TRUE(
        dm->secondPanel()->GetViewWindow(1)->windowTitle().startsWith(QStringLiteral("#2 Projects - ")));
}

namespace {

// The first client point of the tab control whose hit test gives the area.
QPoint pointOfArea(const CCtrlPeTab2D *tabs, int wanted, int *index)
{
    // Probes rows from the top and columns from the left at every second pixel, so the result is
    // the topmost, then leftmost hit. An area one pixel wide could be stepped over. In the calls
    // below area 4 is a section tab and 2 a drawer tab.
    for (int y = 1; y < tabs->height(); y += 2)
        for (int x = 1; x < tabs->width(); x += 2) {
            // Reset for each probe, so that a HitTest that leaves one of them alone cannot pass on
            // the answer for the previous point.
            int tab = -1, area = 0;
            // The bit 0x1000 is masked out before the comparison: 0x1004 counts as 4. A hit in the
            // right area but without a tab, tab = -1, is passed over.
            if (tabs->HitTest(QPoint(x, y), &tab, &area) && (area & ~0x1000) == wanted && tab >= 0) {
                *index = tab;
                return QPoint(x, y);
            }
        }
    // Nothing found; index keeps what the caller put there. Callers test x() >= 0 before they use
    // the point.
    return QPoint(-1, -1);
}

// The menu's command ids; a greyed item's id counts as its negative.
std::vector<int> commandIds(const pf::ui::Menu &menu)
{
    // Looks at the top level only and does not go into sub-menus. Entries whose id is 0 are left
    // out. Since the sign carries the greyed state, 34613 comes back as -34613 when the item
    // cannot be chosen.
    std::vector<int> ids;
    for (int i = 0; i < menu.count(); ++i)
        if (const pf::ui::Menu::Item *item = menu.itemAt(i); item->id)
            ids.push_back(item->flags & pf::ui::mf::GRAYED ? -int(item->id) : int(item->id));
    return ids;
}

// Right-clicks the control at the point and keeps the menu shown (none
// chosen).
std::vector<int> menuAt(QWidget *control, QPoint at)
{
    std::vector<int> ids;
    // Takes the place of the code that would put the menu on the screen, so the test does not
    // block in a menu loop. Returning 0 says that nothing was chosen. The ids are copied out here
    // because the menu need not outlive the call.
    pf::ui::setPopupTracker([&ids](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        ids = commandIds(menu);
        return 0;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    // sendEvent returns after the control has handled the click, and with it the tracker call. If
    // the control opens no menu, ids stays empty and the caller's checks fail.
    QApplication::sendEvent(control, &event);
    // The tracker holds a reference to the local ids, so it has to be removed before this function
    // returns. A menu opened later would otherwise write into a vector that is gone.
    pf::ui::setPopupTracker({});
    return ids;
}

// True for an item that is present, greyed or not. A test that cares about the greyed state
// searches for the negative id itself.
bool holds(const std::vector<int> &ids, unsigned id)
{
    return std::find(ids.begin(), ids.end(), int(id)) != ids.end()
        || std::find(ids.begin(), ids.end(), -int(id)) != ids.end();
}

} // namespace

// A section tab and a drawer tab of the same control open different menus. Each is checked for its
// own commands and for the absence of one that belongs to the other: 34596 is on drawers, 34597 on
// sections.
TEST_F(PanelWindows, ContextMenus_OfTheSectionAndDrawerTabs)
{
    auto *tabs = all<CCtrlPeTab2D>("12288").first();
    int index = -1;
    const QPoint sectionTab = pointOfArea(tabs, 4, &index);
    ASSERT_GE(sectionTab.x(), 0) << "no section tab in the strip";
    const std::vector<int> section = menuAt(tabs, sectionTab);
    for (unsigned id : { 34618u, 34597u, 34595u, 34601u, 34600u, 34613u, 34603u, 34602u })
        EXPECT_TRUE(holds(section, id)) << id;
    EXPECT_FALSE(holds(section, 34596u)) << "no drawer items on a section tab";
    // holds() accepts both signs, so the negative value is searched for directly; this check fails
    // when the item is there but enabled.
    EXPECT_NE(std::find(section.begin(), section.end(), -34613), section.end())
        << "mail needs the web tools' sender: greyed";
    const QPoint drawerTab = pointOfArea(tabs, 2, &index);
    ASSERT_GE(drawerTab.x(), 0) << "no drawer tab in the strip";
    const std::vector<int> drawer = menuAt(tabs, drawerTab);
    for (unsigned id : { 34617u, 34596u, 34606u, 34614u, 34594u, 34593u, 34605u, 34604u })
        EXPECT_TRUE(holds(drawer, id)) << id;
    EXPECT_FALSE(holds(drawer, 34597u));
}

namespace {

// The texts of a menu and its sub-menus, depth first.
void menuTexts(const pf::ui::Menu &menu, QStringList *texts)
{
    // The texts are appended to the caller's list, which has to be cleared first when it is used
    // again. Greyed items are taken as well; the "No States defined" check depends on that.
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        *texts << item->text;
        // The item's own text is already in the list at this point, so a parent stands directly
        // before its children.
        if (item->subMenu)
            menuTexts(*item->subMenu, texts);
    }
}

// The sub-menu of `menu` (or deeper) whose item has that text.
const pf::ui::Menu *subMenuOf(const pf::ui::Menu &menu, const QString &text)
{
    // Depth first, and the first match wins. Items without a sub-menu are skipped even when their
    // text fits. The result points into the menu passed in and is valid only as long as that menu.
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (!item->subMenu)
            continue;
        if (item->text == text)
            return item->subMenu.get();
        // An item whose own text differs can still contain the wanted one further down; a null
        // from there only means that the search goes on with the next item.
        if (const pf::ui::Menu *found = subMenuOf(*item->subMenu, text))
            return found;
    }
    return nullptr;
}

} // namespace

// The background menu shows its lists, not their placeholders: the cabinets
// with their drawers and sections, the drawers, a greyed "No States
// defined" for the states. A section chosen from another cabinet's list opens in the cabinet
// whose sub-menu the user went through, not in the last one listed.
TEST_F(PanelWindows, ContextMenu_ListsAreFilledAndActOnTheCabinetOpened)
{
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_TRUE(panel && panel->cabinet());
    ASSERT_EQ(panel->cabinet()->GetName(), QStringLiteral("Projects"));
    QStringList texts;
    // The tracker reads this variable by reference: 0 on the first pass, so nothing is chosen, and
    // a section's command id on the second. One tracker serves both passes that way.
    pf::u32 choose = 0;
    const pf::ui::Menu *openedCabinet = nullptr;
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        // The tracker runs once per menu opened, so the texts of the earlier pass have to go.
        texts.clear();
        menuTexts(menu, &texts);
        // The user goes through Select Cabinet > Reading > its second drawer.
        const pf::ui::Menu *cabinets = subMenuOf(menu, QStringLiteral("Select Cabinet"));
        // The search is limited to what is below "Select Cabinet", so that an entry called Reading
        // in some other list of the menu cannot be taken for the cabinet.
        openedCabinet = cabinets ? subMenuOf(*cabinets, QStringLiteral("Reading")) : nullptr;
        // The test tracker shows nothing, so it has to announce that the sub-menu opens, as a user
        // moving through the menu would cause it to. The panel learns from this which cabinet a
        // section id refers to; the id alone does not say.
        if (openedCabinet)
            pf::ui::notifySubMenuOpening(*openedCabinet);
        return choose;
    });
    EXPECT_TRUE(panel->ShowPanelMenu(0xA000, 1, -1, 10, 10));
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains(QLatin1String("Dummy"))) << t.toStdString();
    for (const char *t :
        { "Projects", "Reading", "Music", "Reading drawer 2", "Projects drawer 1", "No States defined" })
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    // Only tested for null. The menu it pointed into belonged to the call above, so it must not be
    // followed here.
    ASSERT_TRUE(openedCabinet);

    // Reading's second drawer, its third section: the sections of the menu's
    // cabinet count over its drawers (4 in the first).
    choose = 36277 + 4 + 2;
    EXPECT_TRUE(panel->ShowPanelMenu(0xA000, 1, -1, 10, 10));
    // The tracker refers to local variables of this test and has to be gone before they are.
    pf::ui::setPopupTracker({});
    QApplication::processEvents();
    ASSERT_TRUE(panel->cabinet());
    EXPECT_EQ(panel->cabinet()->GetName(), QStringLiteral("Reading"));
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    EXPECT_EQ(panel->treeTabs()->CurTab(), 2);
}

namespace {

// Opens a menu through the real menu tracker; once it shows and has been
// painted: `look` sees it, the screen goes to `file`, the menu closes
// (nothing chosen). True when the picture was saved.
bool pictureOfMenu(
    const QString &file, const std::function<void()> &open, const std::function<void(QMenu *)> &look = {})
{
    pf::ui::installMenuTracker();
    bool saved = false;
    QTimer poll;
    int shown = 0;
    // The lambda uses locals by reference. That works because open() returns before they go out of
    // scope, and the timer itself is one of them.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Ticks without a visible menu are not counted, as ++shown is reached only when the first
        // two tests are false. The fifth tick with the menu showing goes on, roughly half a second
        // after it appeared, which leaves time for painting.
        if (!popup || !popup->isVisible() || ++shown < 5)
            return;
        // Stopped before look and the picture, so that a tick arriving in the meantime cannot run
        // this block a second time.
        poll.stop();
        if (look)
            look(popup);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            saved = screen->grabWindow(0).save(file);
        // Ends the menu's loop; without it open() would not return and the test would hang.
        popup->close();
    });
    poll.start(100);
    open();
    // Removes the real tracker again for the tests that follow. If no menu was ever seen, saved is
    // still false here.
    pf::ui::setPopupTracker({});
    return saved;
}

} // namespace

// VR_SHOTS_DIR names a folder for a picture of a section tab's menu.
TEST_F(PanelWindows, ContextMenu_SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    // An unset variable and an empty one are treated alike: the test counts as skipped, not as
    // passed.
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    auto *tabs = all<CCtrlPeTab2D>("12288").first();
    int index = -1;
    const QPoint at = pointOfArea(tabs, 4, &index);
    ASSERT_GE(at.x(), 0);
    EXPECT_TRUE(pictureOfMenu(folder + QStringLiteral("/commands-section-menu.png"), [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
        QApplication::sendEvent(tabs, &event);
    }));
}

// VR_SHOTS_DIR names a folder for a picture of the current drawer's generated
// list of sections ending in "&Add as Section", as the real menu shows it
// over the list tab control.
TEST_F(PanelWindows, AddAsSectionItem_SavesAPictureOfTheRealMenuWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    constexpr unsigned addAsSectionCommand = 51066;
    CZR_PanelApp *panel = dm->firstPanel();
    pf::ui::Menu menu;
    // The ids 35095 to 36118 leave room for 1024 sections. With -1 instead of a drawer's number
    // the list is that of the current drawer.
    panel->FillSectionsMenu(&menu, 35095, 36118, -1);
    // Counted before the extra item is added. The comparison further down needs this number: the
    // menu on screen has to hold the sections plus two entries, the separator and the new item, so
    // six for a drawer of four sections.
    const int sections = menu.count();
    ASSERT_GT(sections, 0);
    panel->menus().AppendAddAsSectionItem(&menu, addAsSectionCommand, true);
    QStringList shownTexts;
    bool separatorBefore = false, enabled = false;
    // Starts at 1 so that the 0 expected below must have come from trackPopupMenu and is not
    // merely the initial value.
    pf::u32 chosen = 1;
    // Menus are placed in screen coordinates, hence mapToGlobal.
    const QPoint at = all<CCtrlPeTab2D>("12288").first()->mapToGlobal(QPoint(60, 40));
    EXPECT_TRUE(pictureOfMenu(
        folder + QStringLiteral("/add-as-section-menu.png"),
        [&] { chosen = pf::ui::trackPopupMenu(menu, pf::ui::tpm::RETURNCMD, at.x(), at.y(), frame.get()); },
        [&](QMenu *popup) {
            // Runs while the popup is open. The texts and flags are copied into locals here, since
            // the popup and its actions may be gone once pictureOfMenu has returned.
            const QList<QAction *> actions = popup->actions();
            for (QAction *a : actions)
                shownTexts << a->text();
            // Reading the last entry and the one before it needs at least two; with fewer, both
            // flags stay false and the checks below fail without reading past the list.
            if (actions.size() >= 2) {
                separatorBefore = actions[actions.size() - 2]->isSeparator();
                enabled = actions.back()->isEnabled();
            }
        }));
    EXPECT_EQ(chosen, 0u);
    // An ASSERT because first() and last() below need a list that is not empty.
    ASSERT_EQ(shownTexts.size(), sections + 2) << shownTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownTexts.first(), QStringLiteral("Section 1"));
    EXPECT_EQ(shownTexts.last(), QStringLiteral("&Add as Section"));
    EXPECT_TRUE(separatorBefore);
    EXPECT_TRUE(enabled) << "the desktop may be edited";
}

// Selecting a tab or a row in the list pane's control has to move the tree pane's control, the
// stored settings and the status text along.
TEST_F(PanelWindows, ChoosingInTheListControl_ChoosesInTheTreeControlOnce)
{
    CZR_PanelApp *panel = dm->firstPanel();
    // Both panels have controls with these ids, so the right pair is picked by the window it lies
    // in. With all(...).first() the two could belong to different panels, and the comparison would
    // say nothing.
    CCtrlPeTab2D *list = nullptr;
    CCtrlPeTab2D *tree = nullptr;
    for (CCtrlPeTab2D *c : all<CCtrlPeTab2D>("12288"))
        if (panel->GetViewWindow(1)->isAncestorOf(c))
            list = c;
    for (CCtrlPeTab2D *c : all<CCtrlPeTab2D>("8192"))
        if (panel->GetViewWindow(0)->isAncestorOf(c))
            tree = c;
    ASSERT_TRUE(list && tree);
    // Row 0, tab 2 counts from 0, so it is the third section; the status text below is accordingly
    // "Section 3".
    ASSERT_TRUE(list->SelectTab(0, 2));
    EXPECT_EQ(tree->GetCurTab(), 2);
    EXPECT_EQ(panel->settings().currentTab, 2);
    EXPECT_EQ(dm->panelSide().lastStatusCode(), 0xC0000);
    EXPECT_EQ(dm->panelSide().lastStatusText(), QStringLiteral("Section 3"));
    // Row 1 has not been used yet, so its first section becomes the active one, not the third one
    // chosen on row 0.
    ASSERT_TRUE(list->SelectRow(1));
    EXPECT_EQ(tree->GetCurRow(), 1);
    EXPECT_EQ(panel->settings().currentRow, 1);
    EXPECT_EQ(panel->activeView()->sectionName(), QStringLiteral("Section 1"));
}

TEST_F(PanelWindows, ThreeOpenViews_TheFourthSectionClosesTheOldest)
{
    // Set before further sections are opened, because the test depends on the limit being in force
    // with each new view.
    dm->panelSide().setMaxOpenViews(3);
    CZR_PanelApp *panel = dm->firstPanel();
    CPanelTabsModel *tabs = panel->listTabs();
    // Choosing the row opens its tab 0; the loop then opens tabs 1, 2 and 3. That is four views on
    // this row against a limit of three, so the windows of tab 0, the oldest of them, have to go.
    tabs->SelectRow(1);
    for (int tab = 1; tab < 4; ++tab)
        ASSERT_TRUE(tabs->SelectTab(1, tab));
    // Only the windows are given up. The view object and the tab remain: TabView still answers,
    // TabWindow is null and the row still has four tabs, so the section can be opened again.
    EXPECT_FALSE(tabs->TabView(1, 0)->hasWindows());
    EXPECT_EQ(tabs->TabWindow(1, 0), nullptr);
    EXPECT_TRUE(tabs->TabView(1, 3)->hasWindows());
    EXPECT_EQ(tabs->TabCount(1), 4);
}

// View > Captions hides the panes' captions and shows them again, and the
// panes take the room (a pane with a caption height of its own too).
// Without pane captions the window title names the active panel once, then
// what its caption would have said (cabinet first).
TEST_F(PanelWindows, CaptionsHidden_TheTitleNamesTheActivePanelOnce)
{
    CZR_PanelApp *panel = dm->firstPanel();
    // The title speaks of the active panel, so the test settles which one that is before it asks
    // for a title.
    dm->OnActivatePanel(panel);
    ASSERT_EQ(dm->GetActivePanel(), panel);
    // The same command hides the captions and shows them again. The test sends it a second time at
    // the end to get back to where it started, so the two calls have to stay paired.
    ASSERT_TRUE(dm->OnCommand(32816, 0));
    QApplication::processEvents();
    const QString title = dm->paneLayout().MakeTitle(QStringLiteral("Mine"));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Velunor Desktop - Mine : #1 - Projects")))
        << title.toStdString();
    EXPECT_EQ(title.count(QStringLiteral("#1")), 1) << title.toStdString();
    ASSERT_TRUE(dm->OnCommand(32816, 0));
}

TEST_F(PanelWindows, TabSettings_TheStoredStylesReachBothTabControls)
{
    CZR_PanelApp *panel = dm->firstPanel();
    auto *tree = dynamic_cast<CPanelTabControl *>(panel->treeTabs());
    auto *list = dynamic_cast<CPanelTabControl *>(panel->listTabs());
    ASSERT_TRUE(tree && list);
    // A reference into the panel's own settings: the assignments below change them directly, but
    // the controls take them over only with ApplyTabSettings.
    CZR_PanelSettings &s = panel->settings();
    const struct
    {
        // The rows build on each other and cannot be reordered. The first sets tree row style 5
        // and list tab style 30. In the second, 40 and -1 are out of range, so 5 and 30 are
        // expected again. The third sets 26 and 0.
        int treeRow, treeTab, listRow, listTab;
        int expectTreeRow, expectListTab; // a style outside 0 to 35 keeps the old one
    } rows[] = { { 5, 3, 12, 30, 5, 30 }, { 40, 7, 0, -1, 5, 30 }, { 26, 0, 26, 0, 26, 0 } };
    for (const auto &r : rows) {
        s.treeRowStyle = r.treeRow;
        s.treeTabStyle = r.treeTab;
        s.listRowStyle = r.listRow;
        s.listTabStyle = r.listTab;
        // The companion values are not subject to the range of the styles. In the second row the
        // style 40 is refused, yet its value 140 arrives, and likewise 199 for the list tab style
        // -1.
        s.treeRowStyleValue = r.treeRow + 100;
        s.listTabStyleValue = r.listTab + 200;
        // False in the first row only, where listRow is 12, so the strip is seen hidden and then
        // shown again.
        s.listRowStripShown = r.listRow != 12;
        panel->ApplyTabSettings();
        EXPECT_EQ(tree->control()->m_nRowStyle, r.expectTreeRow) << r.treeRow;
        EXPECT_EQ(tree->control()->m_nTabStyle, r.treeTab);
        EXPECT_EQ(list->control()->m_nTabStyle, r.expectListTab) << r.listTab;
        EXPECT_EQ(tree->control()->rowStrip()->imageValue(), r.treeRow + 100);
        EXPECT_EQ(list->control()->tabStrip()->imageValue(), r.listTab + 200);
        EXPECT_EQ(list->rowStripShown(), r.listRow != 12);
    }
}

// A cabinet's, drawer's or section's name with "&" shows as typed on both
// tab controls and in the cabinet, drawer and section menus: the text has it
// doubled and no mnemonic; the name and the tab's caption keep what the user
// typed.
TEST_F(PanelWindows, TabTexts_NamesWithAmpersandsShowAsTyped)
{
    CZR_PanelApp *panel = dm->firstPanel();
    auto *tree = dynamic_cast<CPanelTabControl *>(panel->treeTabs());
    auto *list = dynamic_cast<CPanelTabControl *>(panel->listTabs());
    ASSERT_TRUE(tree && list);
    ASSERT_GT(tree->TabCount(0), 0);
    CZRO_BaseObject *drawer = tree->RowDrawer(0);
    ASSERT_TRUE(drawer && tree->TabView(0, 0));
    CZRO_BaseObject *section = tree->TabView(0, 0)->section();
    ASSERT_NE(section, nullptr);
    const struct
    {
        // Each "&" is doubled, also one that already has a neighbour: "A && B" becomes four in a
        // row. A single "&" in a menu or tab text would be taken as the mark of a shortcut letter
        // and not be shown.
        const char *name, *tabText;
    } cases[] = { { "Tom & Jerry", "Tom && Jerry" }, { "A && B", "A &&&& B" }, { "Trail &", "Trail &&" } };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        drawer->SetName(name, true);
        section->SetName(name, true);
        // The names are changed on the objects themselves, behind the controls' back; this call
        // makes both tab controls fetch their texts again.
        panel->RefreshTabTexts();
        for (CPanelTabControl *tabs : { tree, list }) {
            const QString row = tabs->control()->GetRowText(0), tab = tabs->control()->GetTabText(0, 0);
            EXPECT_EQ(row, QString::fromUtf8(c.tabText)) << c.name;
            EXPECT_EQ(tab, QString::fromUtf8(c.tabText)) << c.name;
            EXPECT_TRUE(QKeySequence::mnemonic(row).isEmpty() && QKeySequence::mnemonic(tab).isEmpty())
                << c.name;
            // The caption keeps the name as typed. Were the doubled text stored here, the next
            // refresh would double it again.
            EXPECT_EQ(tabs->RowItem(0)->caption, name);
            EXPECT_EQ(tabs->TabItem(0, 0)->caption, name);
        }
        EXPECT_EQ(section->GetName(), name);
        panel->cabinet()->SetName(name, true);
        pf::ui::Menu cabinets, drawers, sections;
        // The menus are filled new for each name, from objects local to this pass, so entries of
        // the previous name cannot be found by mistake.
        panel->FillCabinetsMenu(&cabinets, 34809, 34936, true);
        panel->FillDrawersMenu(&drawers, 35065, 35094);
        panel->FillSectionsMenu(&sections, 35095, 36118, 0);
        // The panel's own cabinet is the checked one.
        int cabinet = 0;
        // Stops at the checked item or, when there is none, at count(). The ASSERT after the loop
        // catches that case before itemAt is called with the index.
        while (cabinet < cabinets.count() && !(cabinets.itemAt(cabinet)->flags & pf::ui::mf::CHECKED))
            ++cabinet;
        ASSERT_LT(cabinet, cabinets.count());
        EXPECT_EQ(cabinets.itemAt(cabinet)->text, QString::fromUtf8(c.tabText)) << c.name;
        // 35065 and 35095 are the first ids of the ranges passed above, so they stand for the
        // first drawer and its first section, the two objects renamed at the top of the loop.
        for (const auto &[menu, id] : { std::pair { &drawers, 35065u }, std::pair { &sections, 35095u } }) {
            const int at = FindMenuItemByCommand(menu, id);
            ASSERT_GE(at, 0) << c.name << id;
            EXPECT_EQ(menu->itemAt(at)->text, QString::fromUtf8(c.tabText)) << c.name << id;
        }
    }
}

TEST_F(PanelWindows, TabSettings_SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    CZR_PanelApp *panel = dm->firstPanel();
    CZR_PanelSettings &s = panel->settings();
    s.treeRowStyle = 4;
    s.treeTabStyle = 12;
    s.listRowStyle = 18;
    s.listTabStyle = 3;
    panel->ApplyTabSettings();
    // repaint() draws at once and the event loop then brings the result to the screen; the picture
    // is taken from the screen and not from the widget. Only the saving is checked, the styles
    // have to be judged by eye.
    frame->repaint();
    QApplication::processEvents();
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->grabWindow(0).save(folder + QStringLiteral("/panel-tab-styles.png")));
}

TEST_F(PanelWindows, CaptionsCommand_HidesAndShowsThePaneCaptions)
{
    auto *splitter = dynamic_cast<CDesktopSplitterWindow *>(dm->paneLayout().splitter());
    ASSERT_TRUE(splitter);
    // Cells can be empty: PaneWindow returns null for them. The occupied ones are gathered first,
    // and heights below uses the same index, so heights[i] belongs to cells[i].
    std::vector<int> cells;
    for (int cell = 0; cell < 4; ++cell)
        if (splitter->PaneWindow(cell))
            cells.push_back(cell);
    ASSERT_FALSE(cells.empty());
    // One pane keeps a caption height of its own.
    splitter->SetPaneLook(splitter->PaneWindow(cells.front()), false, nullptr, false, 24);
    std::vector<int> heights;
    for (int cell : cells)
        heights.push_back(splitter->PaneWindow(cell)->height());
    ASSERT_TRUE(splitter->ShowsCaptions());
    struct Step
    {
        const char *name;
        bool shown;
    };
    for (const Step &step : { Step { "off", false }, Step { "on again", true } }) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(dm->OnCommand(32816, 0));
        QApplication::processEvents();
        EXPECT_EQ(splitter->ShowsCaptions(), step.shown);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int caption = splitter->panes[std::size_t(cells[i])]->captionHeight;
            // While captions are shown, index 0 must have its own 24 and the rest the common
            // height; while they are hidden the height is 0 for each, the special one included.
            EXPECT_EQ(caption, step.shown ? (i == 0 ? 24 : splitter->commonCaptionHeight()) : 0);
            const int height = splitter->PaneWindow(cells[i])->height();
            // Coming back has to restore the heights to the pixel, so a rounding loss in the
            // layout would show up here. In the hidden state it is enough that the pane has grown.
            if (step.shown) {
                EXPECT_EQ(height, heights[i]);
            } else {
                EXPECT_GT(height, heights[i]) << "the pane takes the caption's room";
            }
        }
    }
}

// The data of a dragged page tab is built without a drag and read back in the two formats a file
// target asks for: the content of the file, and the descriptor with its name.
TEST_F(PanelWindows, PageTabDraggedOut_OffersAnInternetShortcut)
{
    std::unique_ptr<QMimeData> data(CCtrlPageBar::ShortcutMimeData(
        QStringLiteral("https://example.org/a"), QStringLiteral("Report: 2026/Q4?")));
    const QByteArray text = data->data(pf::dnd::mimeTypeForName(QStringLiteral("FileContents")));
    // The lines end in CR LF and the address appears twice, as the base and as the target. The
    // comparison is byte for byte.
    EXPECT_EQ(text,
        QByteArray("[DEFAULT]\r\nBASEURL=https://example.org/a\r\n[InternetShortcut]\r\nURL=https://"
                   "example.org/a\r\n"));
    const QByteArray group = data->data(pf::dnd::mimeTypeForName(QStringLiteral("FileGroupDescriptor")));
    // One descriptor: a 4-byte count followed by the 332 bytes of the ANSI FILEDESCRIPTOR, 72
    // bytes of fields and 260 for the name. 4 + 332 = 336.
    ASSERT_EQ(group.size(), 336);
    // The characters a file name cannot hold become blanks one for one: ":" and the blank after it
    // give two blanks, "/" gives one, and "?" leaves the blank before ".url".
    EXPECT_TRUE(group.contains("Report  2026 Q4 .url"));
}

namespace {

// A page bar that notes the drags it would run instead of running them.
class DragNotingPageBar : public CCtrlPageBar
{
public:
    using CCtrlPageBar::CCtrlPageBar;
    // Replaces the step that would start the drag, so the test sees whether a drag would begin and
    // with which page.
    void DragPageAsShortcut(int index) override { dragged.push_back(index); }
    // Page indexes in the order of the drags. The test compares the whole vector, so a second drag
    // from one movement would fail too.
    std::vector<int> dragged;
};

} // namespace

// A page tab leaves as a shortcut only while a button is held past 10 pixels;
// after the page menu opened on a right press (it takes the release), moving
// the mouse starts no drag, which a later click would drop on another page.
TEST_F(PanelWindows, PageTabDrag_OnlyWhileAButtonIsHeld)
{
    PageList pages;
    for (int i = 0; i < 2; ++i) {
        auto p = newPageRecord();
        p->title = QStringLiteral("Page %1").arg(i);
        p->address = QStringLiteral("https://example.org/%1").arg(i);
        pages.push_back(p);
    }
    // heldWhileMoving is separate from button because a release can happen out of the bar's sight.
    // The third and fourth cases press a button and then move with none held, and no drag may
    // start.
    struct Case
    {
        const char *name;
        Qt::MouseButton button;
        bool menuOnPress;
        Qt::MouseButtons heldWhileMoving;
        std::vector<int> want;
    };
    const Case cases[] = {
        { "left button held", Qt::LeftButton, false, Qt::LeftButton, { 0 } },
        { "right button held", Qt::RightButton, false, Qt::RightButton, { 0 } },
        { "released elsewhere", Qt::LeftButton, false, Qt::NoButton, {} },
        { "the page menu took the release", Qt::RightButton, true, Qt::NoButton, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each case: the press remembered in one case must not reach the next one.
        DragNotingPageBar bar;
        bar.resize(400, 30);
        bar.SetPages(&pages, 0);
        int menus = 0;
        // Code 1 is the one the bar sends when its page menu is wanted; other codes add nothing,
        // so menus counts the menu requests.
        bar.callback = [&menus](int code, int) { menus += code == 1; };
        bar.show();
        QApplication::processEvents();
        QWidget *strip = bar.strip();
        // A point near the left end that has to lie on the first tab; the check below makes sure
        // of it, since otherwise the cases without a drag would pass for the wrong reason.
        const QPoint at(8, strip->height() / 2);
        ASSERT_EQ(bar.strip()->tabAt(at), 0);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(strip->mapToGlobal(at)), c.button,
            c.button, Qt::NoModifier);
        QApplication::sendEvent(strip, &press);
        if (c.menuOnPress) {
            // No release event is sent after this, just as when a menu that has opened swallows
            // it. The bar has to notice from the next move that the button is up.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, strip->mapToGlobal(at));
            QApplication::sendEvent(strip, &menu);
            EXPECT_EQ(menus, 1);
        }
        // 40 pixels to the side is well beyond the 10 pixels a drag needs, so the cases differ
        // only in the buttons held.
        const QPoint to = at + QPoint(40, 0);
        // A move event names no button as its cause; which buttons are down is in the argument
        // after it, and that one varies from case to case.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(strip->mapToGlobal(to)), Qt::NoButton,
            c.heldWhileMoving, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        EXPECT_EQ(bar.dragged, c.want);
    }
}

// Follows the dialog from its first state through OK, then opens a second one that is cancelled.
// The marks on the page records are the dialog's result; closing the pages is not part of it.
TEST_F(PanelWindows, ClosePageTabs_OkOnlyWhileARowIsCheckedAndMarksOnOk)
{
    PageList pages;
    for (int i = 0; i < 3; ++i) {
        auto p = newPageRecord();
        p->title = QStringLiteral("Page %1").arg(i);
        p->address = QStringLiteral("https://example.org/%1").arg(i);
        pages.push_back(p);
    }
    CPageOptions options;
    options.confirmCloseAll = 1;
    {
        CDlgClosePageTabs dlg(frame.get(), pages, &options);
        int asked = 0;
        // Takes the place of the message box, which would otherwise wait for a user. The counter
        // proves that it was asked once.
        dlg.confirm = [&asked](bool *dontAsk) {
            ++asked;
            *dontAsk = true;
            return true;
        };
        auto *list = dlg.findChild<QTreeWidget *>(QStringLiteral("2332"));
        auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("1"));
        ASSERT_TRUE(list && ok);
        // Three pages give two rows, and row r stands for page r + 1. Row 1, checked below, is
        // therefore page 2, and that is the one marked at the end.
        EXPECT_EQ(list->topLevelItemCount(), 2) << "page 0 is never listed";
        EXPECT_FALSE(ok->isEnabled());
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_FALSE(pages[2]->markedForClose) << "nothing is marked before OK";
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(ok->isEnabled());
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // The dialog was not shown or executed; the click alone runs the OK path and sets the
        // result.
        ok->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(options.confirmCloseAll, 0) << "the box turns the question off";
    }
    EXPECT_FALSE(pages[1]->markedForClose);
    EXPECT_TRUE(pages[2]->markedForClose);
    {
        CDlgClosePageTabs dlg(frame.get(), pages, &options);
        // The column widths are worked out for the list's real width, so the dialog has to be laid
        // out before they can be measured.
        dlg.show();
        QApplication::processEvents();
        // The name column a third of the list, the address the rest.
        auto *list = dlg.findChild<QTreeWidget *>(QStringLiteral("2332"));
        const int width = list->viewport()->width();
        // The tolerance of one pixel allows for the division by three.
        EXPECT_NEAR(list->columnWidth(0), width / 3, 1);
        EXPECT_GT(list->columnWidth(1), width / 2);
        dlg.SetAllChecked(true);
        dlg.reject();
    }
    // Page 1 is the one to look at: page 2 still carries the mark the first dialog set, so it
    // would tell nothing about Cancel.
    EXPECT_FALSE(pages[1]->markedForClose) << "Cancel marks nothing";
}

// The key presses go straight to the list, and the dialog has to act on them there. A new dialog
// for each case starts from the checks given in before.
TEST_F(PanelWindows, ClosePageTabs_KeysWorkWhileTheListHasTheFocus)
{
    PageList pages;
    // Four pages, because page 0 is not listed: that leaves three rows, one for each character of
    // the before and after strings.
    for (int i = 0; i < 4; ++i) {
        auto p = newPageRecord();
        p->title = QStringLiteral("Page %1").arg(i);
        pages.push_back(p);
    }
    struct Case
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        // The rows' checks before and after ('x' checked), the current row 1.
        const char *before, *after;
    };
    const Case cases[] = {
        { "num plus checks all", Qt::Key_Plus, Qt::KeypadModifier, "+", "-x-", "xxx" },
        { "num minus unchecks all", Qt::Key_Minus, Qt::KeypadModifier, "-", "x-x", "---" },
        { "space toggles the current row", Qt::Key_Space, Qt::NoModifier, " ", "---", "-x-" },
        { "space unchecks it again", Qt::Key_Space, Qt::NoModifier, " ", "xxx", "x-x" },
        { "plus of the main keys does nothing", Qt::Key_Plus, Qt::NoModifier, "+", "---", "---" },
        { "ctrl+alt is left alone", Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier,
            "", "---", "---" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No options are passed: these cases do not press OK, so nothing has to be asked or
        // stored.
        CDlgClosePageTabs dlg(frame.get(), pages, nullptr);
        dlg.show();
        auto *list = dlg.findChild<QTreeWidget *>(QStringLiteral("2332"));
        auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("1"));
        ASSERT_TRUE(list && ok);
        for (int row = 0; row < 3; ++row)
            list->topLevelItem(row)->setCheckState(0, c.before[row] == 'x' ? Qt::Checked : Qt::Unchecked);
        // Space acts on the current row, so it is set explicitly. In "---" to "-x-" the middle
        // character changes, which is row 1.
        list->setCurrentItem(list->topLevelItem(1));
        list->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        QApplication::sendEvent(list, &press);
        QString after;
        for (int row = 0; row < 3; ++row)
            after += list->topLevelItem(row)->checkState(0) == Qt::Checked ? QLatin1Char('x')
                                                                           : QLatin1Char('-');
        EXPECT_EQ(after, QString::fromLatin1(c.after));
        // OK has to be enabled as soon as one row is checked, also when the change came from a key
        // and not from a click.
        EXPECT_EQ(ok->isEnabled(), after.contains(QLatin1Char('x'))) << "OK follows the checks";
        dlg.reject();
    }
}

TEST_F(FolderSectionWindows, TheSectionShowsItsFolderTreeAndList)
{
    CFolderPanelView *view = folderView();
    ASSERT_NE(view, nullptr) << "a folder section gets the folder panel view";
    ASSERT_TRUE(dm->firstPanel()->ActivateSection(0, 0));
    ASSERT_TRUE(waitUntil([&] { return view->shellView() && view->folderPath() == tree; }));
    // One folder view has its widgets in two panes: the tree in the panel's window 0, the list in
    // window 1.
    EXPECT_TRUE(dm->firstPanel()->GetViewWindow(0)->isAncestorOf(view->treePane()));
    EXPECT_TRUE(dm->firstPanel()->GetViewWindow(1)->isAncestorOf(view->listFrame()));
    EXPECT_EQ(view->treePane()->objectName(), QStringLiteral("36864"));
    auto *fv = static_cast<pf::shell::FolderView *>(view->shellView());
    ASSERT_TRUE(waitUntil([&] { return !fv->model()->isLoading() && fv->model()->rowCount() == 4; }));

    // Into Documents through the list, the tree follows; two levels open.
    const pf::shell::IdList docs
        = pf::shell::listFromPath(QFile::encodeName(tree + QStringLiteral("/Documents")));
    // The list given by pointer has to outlive the call, hence the local variable docs.
    // SAMEBROWSER moves this view instead of opening another one.
    ASSERT_EQ(view->BrowseObject(docs.data(), pf::shell::sbsp::SAMEBROWSER), pf::S_OK);
    ASSERT_TRUE(waitUntil([&] { return view->folderPath() == tree + QStringLiteral("/Documents"); }));
    // The view is fetched again after the move, as the pointer from before belongs to the folder
    // left behind. Documents has five entries: two folders and three files.
    fv = static_cast<pf::shell::FolderView *>(view->shellView());
    ASSERT_TRUE(waitUntil([&] { return !fv->model()->isLoading() && fv->model()->rowCount() == 5; }));
    // The list pane's caption follows the folder.
    EXPECT_TRUE(dm->firstPanel()->GetViewWindow(1)->windowTitle().endsWith(QStringLiteral("/Documents")))
        << dm->firstPanel()->GetViewWindow(1)->windowTitle().toStdString();
    CCtrlBrowserTree *t = view->sectionTree();
    // The walk goes over the first level below the root and ends at item 0. Opening Pictures as
    // well shows two folders open side by side in the optional picture.
    for (quintptr c = t->GetChildItem(t->GetRootItem()); c; c = t->GetNextSiblingItem(c))
        if (t->GetItemText(c) == QStringLiteral("Pictures"))
            t->Expand(c, tve::EXPAND);
    const int notes = fv->model()->rowOfName("notes.txt");
    ASSERT_GE(notes, 0);
    fv->SelectItem(fv->model()->row(notes).item.data(),
        pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
    QApplication::processEvents();
    // The picture is a by-product: without the variable the test ends here and has checked what it
    // has to.
    const QString shot = qEnvironmentVariable("VR_FOLDER_SECTION_SHOT");
    if (!shot.isEmpty())
        frame->grab().save(shot);
}

// The menus' and bars' commands reach the folder a section shows: the view
// button cycles the list's modes, View Details sets one, Delete trashes the
// selected file, a double click enters a folder in both panes and
// Backspace comes back, F2 renames a folder on the disk.
TEST_F(FolderSectionWindows, CommandsAndKeysActOnTheFolderShown)
{
    CFolderPanelView *view = nullptr;
    pf::shell::FolderView *fv = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFolderInTheList(&view, &fv));

    // Asks view for its shell view with each call and does not use fv, so it reads the settings of
    // the view that is current at that moment.
    auto mode = [&] {
        pf::shell::FolderSettings fs;
        view->shellView()->GetCurrentInfo(&fs);
        return fs.viewMode;
    };
    EXPECT_TRUE(dm->OnCommand(34579, 0)); // View Details
    // 4 is details and 1 is icons in the shell's numbering of view modes. The view button moves
    // from details on to icons, so the starting mode has to be set first.
    EXPECT_EQ(mode(), 4u);
    dm->OnCommand(34574, 0); // the view button
    EXPECT_EQ(mode(), 1u);

    const int readme = fv->model()->rowOfName("readme.txt");
    ASSERT_GE(readme, 0);
    fv->SelectItem(fv->model()->row(readme).item.data(),
        pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
    // Acts on the selection in the focused list, so SelectItem has to come first and replace an
    // earlier selection with this one file. The file is gone from the folder when the command
    // returns.
    dm->OnCommand(34570, 0); // Delete
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("/readme.txt")));
    // The trash of the desktop standard used on Linux lies below the user's data folder, with the
    // files themselves in Trash/files. Finding the file there shows that it was moved and not
    // erased.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/readme.txt"))) << trash.toStdString();
    // The list learns of the change on the disk later than the command returns, so the test waits
    // for the fourth row to go.
    ASSERT_TRUE(waitUntil([&] { return fv->model()->rowCount() == 3; }));

    const int music = fv->model()->rowOfName("Music");
    ASSERT_GE(music, 0);
    auto *list = static_cast<QAbstractItemView *>(fv->listWidget());
    const QModelIndex index = list->model()->index(music, 0);
    // An item outside the visible part has no place in the viewport to click on; scrolling brings
    // it in before its rectangle is taken.
    list->scrollTo(index);
    const QPointF at = list->visualRect(index).center();
    const QPointF global = list->viewport()->mapToGlobal(at);
    // Qt makes a double click out of real mouse input but not out of events sent by hand, so the
    // complete sequence is sent. A release reports no button as still held, hence the case
    // distinction.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        QMouseEvent e(type, at, global, Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
    }
    ASSERT_TRUE(waitUntil([&] { return view->folderPath() == tree + QStringLiteral("/Music"); }));
    // The list entered the folder; the tree pane has to report the same one.
    EXPECT_EQ(view->CurrentFolder(CZR_Panel::TreePane), tree + QStringLiteral("/Music"));
    fv = static_cast<pf::shell::FolderView *>(view->shellView());
    fv->listWidget()->setFocus();
    // A real key arrives first as ShortcutOverride and then as KeyPress. The loop ends with the
    // first of them that is accepted, so a key handled as an override is not handled twice.
    for (QEvent::Type type : { QEvent::ShortcutOverride, QEvent::KeyPress }) {
        QKeyEvent e(type, Qt::Key_Backspace, Qt::NoModifier);
        if (QApplication::sendEvent(fv->listWidget(), &e) && e.isAccepted())
            break;
    }
    ASSERT_TRUE(waitUntil([&] { return view->folderPath() == tree; }));

    // F2 renames the selected folder on the disk.
    fv = static_cast<pf::shell::FolderView *>(view->shellView());
    // Going back loads the folder again, so the row is looked up only after loading has finished
    // and Pictures is there. rowOfName is called again below because the position may have
    // changed.
    ASSERT_TRUE(
        waitUntil([&] { return !fv->model()->isLoading() && fv->model()->rowOfName("Pictures") >= 0; }));
    fv->SelectItem(fv->model()->row(fv->model()->rowOfName("Pictures")).item.data(),
        pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
    fv->listWidget()->setFocus();
    for (QEvent::Type type : { QEvent::ShortcutOverride, QEvent::KeyPress }) {
        QKeyEvent e(type, Qt::Key_F2, Qt::NoModifier);
        if (QApplication::sendEvent(fv->listWidget(), &e) && e.isAccepted())
            break;
    }
    ASSERT_TRUE(waitUntil([&] { return fv->isEditing(); }));
    // The editor is found through the focus, which it gets when editing starts; the wait above
    // makes sure it is open.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Photos"));
    for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &e);
    }
    // The rename is checked on the disk and not in the list. That Holiday is found under the new
    // name shows the folder was renamed with its contents.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(tree + QStringLiteral("/Photos")); }));
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("/Pictures")));
    EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("/Photos/Holiday")));
}

// While a folder section is the active view, the main window's status bar
// shows the list's status: its object count, the files' size with the free
// space; it is emptied when the focus leaves the panel.
TEST_F(FolderSectionWindows, AnAddressNamingTheFolderShownOrOneOfItsFoldersBrowsesThere)
{
    // What is typed into the address bar is tried first as a name in the folder shown. A match
    // browses there in the same view; a name without a match opens a page.
    CFolderPanelView *view = nullptr;
    pf::shell::FolderView *fv = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFolderInTheList(&view, &fv));
    CZR_PanelView *active = dm->firstPanel()->activeView();
    ASSERT_EQ(active, view);
    const int pages = active->pageCount();
    struct Case
    {
        const char *typed;
        QString shown; // the folder the list shows then
    };
    // The order counts: the first case leaves the list in the linked folder, and the second starts
    // from there and ends in Music, whose name is typed in lower case.
    const Case cases[] = {
        { "Velunor Files", tree }, // what the address bar shows: the list stays
        { "music", tree + QStringLiteral("/Music") }, // a folder of it, in any case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dm->OpenAddress(QString::fromLatin1(c.typed), 2);
        EXPECT_TRUE(waitUntil([&] { return view->folderPath() == c.shown; }))
            << view->folderPath().toStdString();
        EXPECT_EQ(active->pageCount(), pages) << "no web page for a name the folder has";
    }
    // A name the folder shown does not have is still a web address.
    dm->OpenAddress(QStringLiteral("Holiday"), 2);
    // A folder Holiday exists, but below Pictures, and the list is in Music by now. Only the
    // folder shown is searched, so the name opens one more page.
    EXPECT_EQ(active->pageCount(), pages + 1);
}

TEST_F(FolderSectionWindows, TheActiveFolderViewWritesTheMainStatusBar)
{
    CFolderPanelView *view = nullptr;
    pf::shell::FolderView *fv = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFolderInTheList(&view, &fv));
    CStatusBarParts *status = frame->statusParts();
    // The list reports its status some time after it has loaded, so the text is waited for. Four
    // objects are the entries of the linked folder.
    ASSERT_TRUE(waitUntil([&] { return status->text(0) == QStringLiteral("4 object(s)"); }))
        << status->text(0).toStdString();
    EXPECT_EQ(status->partCount(), 2);
    EXPECT_TRUE(status->text(1).contains(QStringLiteral("(Disk Free Space: ")))
        << status->text(1).toStdString();
    // The label on screen is checked as well as the text that statusParts() keeps, so that the two
    // cannot drift apart.
    auto *part0 = frame->statusBar()->findChild<QLabel *>(QStringLiteral("part0"));
    ASSERT_NE(part0, nullptr);
    EXPECT_EQ(part0->text(), QStringLiteral("4 object(s)"));

    // A dialog takes the focus and gives it back: the pane stays active and
    // the status stays (it was emptied and not written again).
    const int pane = dm->firstPanel()->activePane();
    // 0 stands for no active pane; the comparisons below would mean little if the test began in
    // that state.
    ASSERT_NE(pane, 0);
    {
        QDialog dialog(frame.get());
        auto *box = new QLineEdit(&dialog);
        dialog.show();
        dialog.activateWindow();
        box->setFocus();
        // Waiting for the focus to arrive in the dialog is what makes the next two checks count:
        // before that, the pane would be active anyway.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }));
        EXPECT_EQ(dm->firstPanel()->activePane(), pane);
        EXPECT_EQ(status->text(0), QStringLiteral("4 object(s)"));
    }
    frame->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == fv->listWidget(); }));
    EXPECT_EQ(dm->firstPanel()->activePane(), pane);
    EXPECT_EQ(status->text(0), QStringLiteral("4 object(s)"));

    // The focus leaves the panes (for a box of the bars, say).
    auto *other = new QLineEdit(frame.get());
    other->show();
    other->setFocus();
    ASSERT_TRUE(waitUntil([&] { return dm->firstPanel()->activePane() == 0; }));
    EXPECT_TRUE(status->text(0).isEmpty()) << status->text(0).toStdString();

    // A part wider than the window gives way: the window keeps its width
    // and the last part its whole text.
    status->setParts({ 5000, -1 });
    status->setText(1, QStringLiteral("(Disk Free Space: 1.0 GB)"));
    // The first part asks for 5000 pixels. If that were passed on as a minimum, the window could
    // no longer be made narrower than that.
    EXPECT_LT(frame->statusBar()->minimumSizeHint().width(), 1000);
    auto *part1 = frame->statusBar()->findChild<QLabel *>(QStringLiteral("part1"));
    ASSERT_NE(part1, nullptr);
    EXPECT_GE(part1->minimumSizeHint().width(), part1->fontMetrics().horizontalAdvance(part1->text()));
}

// Another cabinet shown in the panel: the status bar no longer shows what
// the folder of the previous cabinet said.
TEST_F(FolderSectionWindows, AnotherCabinetShownLeavesNoStatusOfThePreviousOne)
{
    CFolderPanelView *view = nullptr;
    pf::shell::FolderView *fv = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFolderInTheList(&view, &fv));
    CStatusBarParts *status = frame->statusParts();
    ASSERT_TRUE(waitUntil([&] { return status->text(0) == QStringLiteral("4 object(s)"); }))
        << status->text(0).toStdString();
    CZR_PanelApp *panel = dm->firstPanel();
    // The cabinet at position 1 is Reading, whose sections are links to web addresses; a folder's
    // object count and free space must not remain from Projects.
    ASSERT_EQ(
        panel->ShowCabinet(static_cast<CZRO_Cabinet *>(dm->GetCabinetManager()->GetChildAt(1)), -1, -1), 1);
    // The other cabinet's view takes over once the events the switch posts
    // have run (its pointer can equal the old one's: it may take the old
    // one's memory).
    EXPECT_TRUE(waitUntil([&] { return status->text(0) != QStringLiteral("4 object(s)"); }))
        << status->text(0).toStdString();
    EXPECT_FALSE(status->text(1).contains(QStringLiteral("(Disk Free Space: ")))
        << status->text(1).toStdString();
}

// With auto-preview on and the preview pane shown, a file chosen in a
// folder section's list shows in the preview pane.
TEST_F(FolderSectionWindows, TheFileChosenInTheListShowsInThePreviewPane)
{
    CFolderPanelView *view = nullptr;
    pf::shell::FolderView *fv = nullptr;
    ASSERT_NO_FATAL_FAILURE(showFolderInTheList(&view, &fv));
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 2 * 8 + 0 * 4 + 2));
    // The command switches auto-preview over, so it is sent only when the setting is off. The
    // ASSERT after it covers both ways.
    if (!dm->panelSide().commandHost()->previewSettings().onSelect)
        dm->OnCommand(32824, 0); // Auto-Preview
    ASSERT_TRUE(dm->panelSide().commandHost()->previewSettings().onSelect);
    CZR_PanelApp *panel = dm->firstPanel();
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_TRUE(own);
    const int readme = fv->model()->rowOfName("readme.txt");
    ASSERT_GE(readme, 0);
    fv->SelectItem(fv->model()->row(readme).item.data(),
        pf::shell::svsi::SELECT | pf::shell::svsi::DESELECTOTHERS | pf::shell::svsi::FOCUSED);
    const QString expected = tree + QStringLiteral("/readme.txt");
    QString shown;
    EXPECT_TRUE(waitUntil([&] {
        // Cleared before each attempt, so a call that fails without writing cannot leave the path
        // of an earlier attempt to be accepted.
        shown.clear();
        // The previewer may give the location with something before the path, so only the end is
        // compared.
        return pf::succeeded(previewer_ops::Location(own, &shown)) && shown.endsWith(expected);
    })) << shown.toStdString();
}

// Files and addresses open as page tabs of the list pane; the preview pane
// shows a file in the panel's own previewer and names it in its caption.
// VR_SHOTS_DIR names a folder for a picture of the desktop.
TEST_F(PanelWindows, PageTabsAndThePreviewPane_ShowWhatWasOpened)
{
    const QString file = m_dir.file(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Velunor notes\nsecond line\n");
    f.close();
    // The second panel's list pane and the first panel's preview pane join
    // the desktop view.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 1 * 8 + 1 * 4 + 1));
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 2 * 8 + 0 * 4 + 2));
    QApplication::processEvents();
    CZR_PanelApp *panel = dm->firstPanel();
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    EXPECT_TRUE(panel->GetViewWindow(2)->isVisible());
    // Navigate returns the index of the page it opened. The section's own page is 0, so the file
    // gets 1 and the web address 2, and the bar has three tabs.
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, file, CZR_Panel::ListPane), 1);
    EXPECT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, QStringLiteral("https://example.org/news"),
                  CZR_Panel::ListPane),
        2);
    auto *bar = panel->windows()->frame(1)->findChild<CCtrlPageBar *>(QStringLiteral("102"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->tabCount(), 3);
    EXPECT_EQ(bar->strip()->GetTabText(1), QStringLiteral("notes.txt"));
    EXPECT_EQ(bar->strip()->GetTabText(2), QStringLiteral("https://examp..."))
        << "a title longer than the tab text is cut";
    bar->SelectPage(1);
    QApplication::processEvents();
    EXPECT_TRUE(view->pages()[1]->pageWnd->isVisible());
    // The preview pane: its one page, locked, with the panel's previewer.
    ASSERT_EQ(panel->previewPages().size(), 1u);
    EXPECT_TRUE(panel->previewPages()[0]->locked);
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_TRUE(own && previewer_ops::Window(own));
    EXPECT_EQ(previewer_ops::Window(own)->objectName(), QStringLiteral("VrViewFrameWnd"));
    EXPECT_EQ(previewer_ops::Window(own)->property("controlId").toInt(), 0x4000);
    previewer_ops::Open(own, file);
    // The previewer was given the file directly, without the panel's commands, so the test has the
    // captions written again before it reads them.
    panel->UpdatePaneCaptions();
    EXPECT_TRUE(panel->GetViewWindow(2)->windowTitle().endsWith(QStringLiteral(" - ") + file))
        << panel->GetViewWindow(2)->windowTitle().toStdString();
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!folder.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/panels-page-tabs.png")));
    }
}

// The address bar follows the page tab chosen: a file's page by its path, a
// web page by its address, the section's own page by the section's place.
TEST_F(PanelWindows, AddressBar_FollowsThePageTabChosen)
{
    const QString file = m_dir.file(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Velunor notes\n");
    f.close();
    CZR_PanelApp *panel = dm->firstPanel();
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    QString own;
    // Taken before other pages are opened: the place of the section's own page, which page 0 has
    // to give again at the end.
    const int ownKind = CDesktopAddressBar::PanelLocation(panel, &own);
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, file, CZR_Panel::ListPane), 1);
    const QString web = QStringLiteral("https://example.org/news");
    ASSERT_EQ(panel->Navigate(CZR_Panel::NavigateAddress, web, CZR_Panel::ListPane), 2);
    auto *bar = panel->windows()->frame(1)->findChild<CCtrlPageBar *>(QStringLiteral("102"));
    ASSERT_TRUE(bar);
    struct Case
    {
        int page;
        QString text;
        int kind;
    };
    // Kind 2 is a file and 3 a web address. Page 0 comes last, so its answer is given after both
    // other kinds and would show it if the bar kept one of them.
    for (const Case &c : { Case { 1, file, 2 }, Case { 2, web, 3 }, Case { 0, own, ownKind } }) {
        bar->SelectPage(c.page);
        QApplication::processEvents();
        ASSERT_EQ(view->currentPage(), c.page);
        QString text;
        EXPECT_EQ(CDesktopAddressBar::PanelLocation(panel, &text), c.kind) << c.page;
        // The location of a file may come as a file address or as a plain path; both are brought
        // to a path before the comparison.
        EXPECT_EQ(text.startsWith(QLatin1String("file://")) ? QUrl(text).toLocalFile() : text, c.text)
            << c.page;
    }
}

// With the preview pane active, its web page is the address; a file it
// previews leaves the address to the section's view.
TEST_F(PanelWindows, AddressBar_ThePreviewPanesWebPageWhileThatPaneIsActive)
{
    CZR_PanelApp *panel = panelWithPreviewPane();
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_TRUE(own);
    QString viewText;
    // The section's own location, read before the preview pane gets the focus. The file case below
    // has to give the same text and kind.
    const int viewKind = CDesktopAddressBar::PanelLocation(panel, &viewText);
    ASSERT_TRUE(focusPreviewPane(panel));
    const QString file = m_dir.file(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    LocalHttpServer server([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><head><title>P</title></head><body>p</body></html>");
    });
    const QString web = QString::fromUtf8(server.url("/preview"));
    struct Case
    {
        QString shown;
        QString text;
        int kind;
    };
    // The web page goes first, so that the file case also shows that the page's address is dropped
    // once a file has taken its place.
    for (const Case &c : { Case { web, web, 3 }, Case { file, viewText, viewKind } }) {
        SCOPED_TRACE(c.shown.toStdString());
        previewer_ops::Open(own, c.shown);
        if (c.shown == web) {
            // Waits for the request to reach the server, which proves that the page is really
            // being loaded and not merely named.
            EXPECT_TRUE(vrtest::waitUntil([&] { return server.count("/preview") == 1; }, 20000))
                << "the preview pane loads the page";
        }
        QString text;
        EXPECT_EQ(CDesktopAddressBar::PanelLocation(panel, &text), c.kind);
        EXPECT_EQ(text, c.text);
    }
}

// An address opened while the preview pane is active goes to a new page
// tab, unless a web login is being recorded in the pane's page: the
// recording keeps its page, and the address opens there.
TEST_F(PanelWindows, OpenPath_ARecordedLoginKeepsThePreviewPanesPage)
{
    CZR_PanelApp *panel = panelWithPreviewPane();
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_TRUE(own);
    ASSERT_TRUE(focusPreviewPane(panel));
    CWebRecorderBinding *binding = webRecorderBinding();
    ASSERT_NE(binding, nullptr);
    // The dialog that asks before a recording begins would stop the test, as nobody is there to
    // answer it.
    binding->SetHideStartDialog(1);
    SetOwnPopupWindowSetting(1);
    LocalHttpServer server([](const LocalHttpRequest &r) {
        // The title is the path without its slash: a request for /typed is answered with the title
        // "typed". That is how the test tells which page the previewer shows.
        return LocalHttpServer::answer(
            200, "<html><head><title>" + r.path.mid(1) + "</title></head><body>x</body></html>");
    });
    const auto shows = [&](const char *title) {
        return vrtest::waitUntil(
            [&] {
                QString shown;
                return pf::succeeded(previewer_ops::Title(own, &shown)) && shown == QLatin1String(title);
            },
            20000);
    };
    struct Case
    {
        bool recording;
        const char *opened;
        const char *previewShows;
        int newPages;
    };
    // Without a recording the preview keeps "start" and a page tab is added. With one the preview
    // itself goes to "typed" and the number of tabs stays. The two addresses differ, so each is
    // expected at the server exactly once.
    const Case cases[] = {
        { false, "other", "start", 1 },
        { true, "typed", "typed", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recording ? "recording" : "not recording");
        previewer_ops::Open(own, QString::fromUtf8(server.url("/start")));
        ASSERT_TRUE(shows("start"));
        if (c.recording) {
            ASSERT_TRUE(binding->StartRecording(own));
        }
        ASSERT_EQ(panel->activePane(), CZR_Panel::PreviewPane);
        CZR_PanelView *view = panel->activeView();
        ASSERT_TRUE(view);
        const int pages = view->GetPageCount();
        const QByteArray path = QByteArray("/") + c.opened;
        EXPECT_TRUE(panel->OpenPath(QString::fromUtf8(server.url(path)), 0x1F, 0, false));
        EXPECT_TRUE(vrtest::waitUntil([&] { return server.count(path) == 1; }, 20000)) << "a page loads it";
        EXPECT_TRUE(shows(c.previewShows));
        EXPECT_EQ(view->GetPageCount(), pages + c.newPages);
        if (c.recording) {
            EXPECT_TRUE(binding->isRecording()) << "the recording goes on";
            // The recording must not last into the fixture's TearDown or a later case.
            binding->CancelRecording(false);
        }
        // Opening an address may have moved the active pane to the new page; the next case starts
        // from the preview pane again, which the ASSERT on activePane checks.
        focusPreviewPane(panel);
    }
}

// The forward list once the engine has moved back.
bool waitForwardList(CZR_PanelApp *panel)
{
    // The engine moves through its history in the background, so the list is asked for until it
    // has one entry. Each attempt uses a new menu, since entries would otherwise add up. With both
    // flags false FillWebMenu gives the forward list, with the last one true the back list.
    return vrtest::waitUntil([&] {
        pf::ui::Menu menu;
        return panel->web().FillWebMenu(&menu, false, false) && menu.count() == 1;
    });
}

// The preview pane's web page answers the panel's web commands: Back goes
// to the page before, the history lists step through it, a zoom command
// reaches the page, the encodings are listed.
TEST_F(PanelWindows, WebCommands_ReachThePreviewPanesPage)
{
    CZR_PanelApp *panel = panelWithPreviewPane();
    IPreviewer *own = panel->preview().ownPreviewer();
    ASSERT_TRUE(own);
    ASSERT_TRUE(focusPreviewPane(panel));
    LocalHttpServer server([](const LocalHttpRequest &r) {
        // The first title holds "&", written as an entity in the page. It tests the way back into
        // a menu text, where it has to be doubled.
        const QByteArray title = r.path == "/first" ? QByteArray("Tom &amp; Jerry") : r.path.mid(1);
        return LocalHttpServer::answer(
            200, "<html><head><title>" + title + "</title></head><body>x</body></html>");
    });
    auto titled = [&](const char *want) {
        return vrtest::waitUntil(
            [&] {
                QString title;
                return pf::succeeded(previewer_ops::Title(own, &title)) && title == QLatin1String(want);
            },
            20000);
    };
    previewer_ops::Open(own, QString::fromUtf8(server.url("/first")));
    ASSERT_TRUE(titled("Tom & Jerry"));
    previewer_ops::Open(own, QString::fromUtf8(server.url("/second")));
    ASSERT_TRUE(titled("second"));
    // The page's title can be there before the history has been updated, so the state of the
    // command is polled as well.
    ASSERT_TRUE(vrtest::waitUntil([&] {
        bool enabled = false, checked = false;
        panel->UpdateCommandState(37621, &enabled, &checked);
        return enabled;
    })) << "Go Back is enabled with a page behind";
    pf::ui::Menu back;
    ASSERT_TRUE(panel->web().FillWebMenu(&back, false, true));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.itemAt(0)->id, 37771u);
    EXPECT_EQ(back.itemAt(0)->text, QStringLiteral("Tom && Jerry")) << "the title shows as typed";
    EXPECT_TRUE(panel->OnCommand(37621, 0));
    EXPECT_TRUE(titled("Tom & Jerry"));
    // The forward list's first entry is one step ahead.
    ASSERT_TRUE(waitForwardList(panel));
    // 37771 also headed the back list above. Here it is sent after waitForwardList has filled the
    // forward list, and it goes one step forward, to "second".
    EXPECT_TRUE(panel->OnCommand(37771, 0));
    EXPECT_TRUE(titled("second"));
    EXPECT_TRUE(panel->OnCommand(37765, 0)); // 200 per cent
    pf::ui::Menu encodings;
    EXPECT_TRUE(panel->web().FillWebMenu(&encodings, true, false));
    EXPECT_GT(encodings.count(), 1);

    // Two pages behind: the nearest on top, and each entry goes as many
    // steps back as it lies.
    previewer_ops::Open(own, QString::fromUtf8(server.url("/third")));
    ASSERT_TRUE(titled("third"));
    ASSERT_TRUE(vrtest::waitUntil([&] {
        pf::ui::Menu m;
        return panel->web().FillWebMenu(&m, false, true) && m.count() == 2;
    }));
    pf::ui::Menu twoBack;
    ASSERT_TRUE(panel->web().FillWebMenu(&twoBack, false, true));
    ASSERT_EQ(twoBack.count(), 2);
    EXPECT_EQ(twoBack.itemAt(0)->text, QStringLiteral("second"));
    EXPECT_EQ(twoBack.itemAt(0)->id, 37771u);
    EXPECT_EQ(twoBack.itemAt(1)->text, QStringLiteral("Tom && Jerry"));
    // The second entry lies two steps back: from "third" past "second" to the first page. Had each
    // entry gone a single step, the title would be "second".
    EXPECT_TRUE(panel->OnCommand(twoBack.itemAt(1)->id, 0));
    EXPECT_TRUE(titled("Tom & Jerry"));
}

TEST_F(PanelWindows, TheCabinetsSkin_PaintsBothTabControlsUntilTheCabinetCloses)
{
    CZR_PanelApp *panel = dm->firstPanel();
    CZRO_Skin *skin = panel->looks().shownSkin();
    // The values added to the message show at which point the skin was lost: the default skin, the
    // panel's setting, the command host or the cabinet's own skin.
    ASSERT_NE(skin, nullptr) << "the panel shows the cabinet's skin "
                             << (dm->FindSkin(CGuid(), true) != nullptr)
                             << panel->settings().followCabinetSkin
                             << (dm->panelSide().commandHost() != nullptr)
                             << (dm->FindSkin(panel->cabinet()->skinGuid(), true) != nullptr);
    // References into the skin itself. The assignments below change the skin in place and no panel
    // notices until NotifyPanels is called, which is why it follows each group of changes.
    auto &tree = skin->look().treeLook.settings;
    auto &list = skin->look().listLook.settings;
    tree.firstStrip[skinfield::strip::drawerBackColor] = 0x3366CC;
    list.secondStrip[skinfield::second::sectionInactiveColor] = 0x66CC99;
    skin->look().filterBarLook.ActiveBackColor = 0x123456;
    skin->look().filterBarLook.Style = 3; // the panel's own style word wins
    skin->NotifyPanels();
    const auto appearance = [](CPanelTabsModel *tabs) {
        CtrlTab2DAppearance look;
        static_cast<CPanelTabControl *>(tabs)->control()->GetAppearance(&look);
        // The references that came with the appearance are given back before the copy leaves the
        // lambda; the callers read only its plain colour values.
        look.releaseRefs();
        return look;
    };
    EXPECT_EQ(appearance(panel->treeTabs()).rowActiveColor, 0x3366CC);
    EXPECT_EQ(appearance(panel->listTabs()).tabInactiveColor, 0x66CC99);
    // The second panel shows the same skin and follows the change too.
    EXPECT_EQ(appearance(dm->secondPanel()->treeTabs()).rowActiveColor, 0x3366CC);
    // The filter bar takes the skin's filter bar look with the panel's style.
    auto *filterBar = dynamic_cast<CCtrlTabBar *>(panel->filterBar());
    ASSERT_TRUE(filterBar);
    EXPECT_EQ(filterBar->appearance().activeColor, 0x123456);
    // The skin's style 3 has to be ignored here while its colour is taken: the panel's setting
    // decides the style.
    EXPECT_EQ(filterBar->appearance().style, panel->settings().filterBarTabStyle);
    // The panes' captions in the desktop view paint with the skin's caption
    // looks, and go plain when the skin says so.
    auto *splitter = dynamic_cast<CDesktopSplitterWindow *>(dm->paneLayout().splitter());
    ASSERT_TRUE(splitter);
    int treeCell = -1;
    // The cell is looked up by the tree pane's window and not assumed to be 0, so the checks hold
    // wherever the layout puts it.
    for (int cell = 0; cell < 4; ++cell)
        if (splitter->PaneWindow(cell) && splitter->PaneWindow(cell) == panel->GetViewWindow(0))
            treeCell = cell;
    ASSERT_GE(treeCell, 0);
    skin->look().sameCaptionForAllViews = 1;
    skin->look().allViewsCaptionPainted = 1;
    // Entry 0 is the look of an active caption and entry 1 that of an inactive one, matching true
    // and false in the look() calls below.
    skin->look().allViewsCaption[0].backColor = 0x00AA00;
    skin->look().allViewsCaption[1].backColor = 0x0000BB;
    skin->NotifyPanels();
    EXPECT_TRUE(splitter->usesLook(treeCell));
    EXPECT_EQ(splitter->look(treeCell, true).background, 0x00AA00u);
    EXPECT_EQ(splitter->look(treeCell, false).background, 0x0000BBu);
    if (const QString shots = qEnvironmentVariable("VR_SHOTS_DIR"); !shots.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(shots + QStringLiteral("/panels-skin-captions.png")));
    }
    // Only the painted flag is cleared and the colours stay, so usesLook has to turn false because
    // of the flag alone.
    skin->look().allViewsCaptionPainted = 0;
    skin->NotifyPanels();
    EXPECT_FALSE(splitter->usesLook(treeCell));
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!folder.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/panels-skin-tabs.png")));
    }
    // Closing the cabinet takes its skin away. -1 in the colours means that none is set, so the
    // controls are back to their default look.
    panel->CloseCabinet();
    EXPECT_EQ(appearance(panel->treeTabs()).rowActiveColor, -1) << "the default look once closed";
    EXPECT_EQ(filterBar->appearance().activeColor, -1);
}

TEST_F(PanelWindows, CaptionsCommand_TakesThePaneCaptionsAwayAndBringsThemBack)
{
    auto *view = frame->findChild<CDesktopSplitterWindow *>(QStringLiteral("59648"));
    ASSERT_NE(view, nullptr);
    // Each pane's window keeps the pane's width and bottom; only its top
    // moves, by the height of the caption above it.
    QList<int> cells;
    QList<QRect> withCaptions;
    for (int cell = 0; cell < 4; ++cell)
        if (QWidget *w = view->PaneWindow(cell); w && w->isVisible()) {
            cells << cell;
            withCaptions << w->geometry();
        }
    ASSERT_FALSE(cells.isEmpty());
    ASSERT_TRUE(view->ShowsCaptions());
    ASSERT_TRUE(dm->OnCommand(32816, 0));
    EXPECT_FALSE(view->ShowsCaptions());
    for (int i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]);
        // Read directly after the command, without letting events run, so the splitter has to lay
        // out its panes within the command.
        const QRect r = view->PaneWindow(cells[i])->geometry();
        EXPECT_LT(r.top(), withCaptions[i].top()) << "the caption's room goes to the window";
        EXPECT_EQ(r.bottom(), withCaptions[i].bottom());
        EXPECT_EQ(r.width(), withCaptions[i].width());
    }
    ASSERT_TRUE(dm->OnCommand(32816, 0));
    EXPECT_TRUE(view->ShowsCaptions());
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(view->PaneWindow(cells[i])->geometry(), withCaptions[i]) << cells[i];
}

namespace {

// Presses and releases the left button over the caption button `kind`
// (hitMaximize, hitClose) of a cell; false when the caption shows none.
bool clickCaptionButton(CDesktopSplitterWindow *view, int cell, int kind)
{
    // HitTest works in coordinates that start inside the border, mouse events in those of the
    // whole widget. The border is therefore added to the point found before it is sent.
    const QPoint nc(view->NcBorderX, view->NcBorderY);
    for (int y = 0; y < view->height(); ++y)
        for (int x = view->width() - 1; x >= 0; --x) {
            // A hit code is the kind of button plus the cell's number, so hitClose + 3 is the
            // close button of cell 3. Scanning from the right edge finds buttons at the right end
            // of a caption sooner.
            if (view->HitTest(x, y) != kind + cell)
                continue;
            const QPointF at = QPointF(QPoint(x, y) + nc);
            const QPointF global = QPointF(view->mapToGlobal(at.toPoint()));
            QMouseEvent press(
                QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            QMouseEvent release(
                QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &release);
            // The work behind a button may be put off to the event loop; it is done when the
            // function returns, so callers can check the result at once.
            QApplication::processEvents();
            return true;
        }
    return false;
}

} // namespace

TEST_F(PanelWindows, CaptionButtons_MaximizeRestoreAndCloseWithoutLosingAPanelsWindow)
{
    auto *view = frame->findChild<CDesktopSplitterWindow *>(QStringLiteral("59648"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->PaneWindow(0) && view->PaneWindow(3));
    // QPointer turns null when its widget is destroyed, so the test can tell a window that is
    // merely hidden from one that was deleted, which a plain pointer could not.
    const QPointer<QWidget> tree = view->PaneWindow(0);
    const QPointer<QWidget> list = view->PaneWindow(3);
    // Maximize and restore take effect.
    ASSERT_TRUE(clickCaptionButton(view, 0, SplitterState::hitMaximize));
    EXPECT_EQ(view->MaximizedPane(), 0);
    // The same button restores the pane, after which no cell is maximized and MaximizedPane gives
    // -1.
    ASSERT_TRUE(clickCaptionButton(view, 0, SplitterState::hitMaximize));
    EXPECT_EQ(view->MaximizedPane(), -1);
    // Closing a pane hides its view; the window stays the panel's.
    ASSERT_TRUE(clickCaptionButton(view, 3, SplitterState::hitClose));
    EXPECT_FALSE(dm->paneLayout().paneTable()[3].occupied());
    EXPECT_EQ(view->PaneWindow(3), nullptr);
    ASSERT_FALSE(list.isNull()) << "the list pane's frame is not destroyed";
    EXPECT_EQ(dm->firstPanel()->GetViewWindow(1), list.data());
    // The last pane's close button is refused.
    ASSERT_TRUE(clickCaptionButton(view, 0, SplitterState::hitClose));
    EXPECT_TRUE(dm->paneLayout().paneTable()[0].occupied());
    ASSERT_FALSE(tree.isNull());
    EXPECT_EQ(view->PaneWindow(0), tree.data());
    // And the list comes back into a cell.
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 8 * 3 + 4 * 0 + 1));
    EXPECT_EQ(view->PaneWindow(3), list.data());
}

TEST_F(PanelWindows, CloseAllShowList_ClosesOnlyThePagesTheUserChecked)
{
    CZR_PanelApp *panel = dm->firstPanel();
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    for (const char *address : { "https://example.org/a", "https://example.org/b", "https://example.org/c" })
        ASSERT_GT(
            panel->Navigate(CZR_Panel::NavigateAddress, QString::fromLatin1(address), CZR_Panel::ListPane),
            0);
    ASSERT_EQ(view->GetPageCount(), 4);
    // Turns off the question after OK, which would be a second dialog that the test does not
    // answer.
    dm->managers().pageOptions()->confirmCloseAll = 0;
    // The dialog lists pages 1 to 3; the user checks the second one.
    const auto answer = [](bool ok) {
        // Set up before the command is sent, because the command does not return while its dialog
        // is open. The zero timer fires in the dialog's own event loop, finds the dialog among the
        // top-level windows and answers it.
        QTimer::singleShot(0, [ok] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<CDlgClosePageTabs *>(top)) {
                    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("2332"));
                    // Row 1 is page 2, as page 0 is not listed: the address ending in /b. After OK
                    // /a and /c remain behind the section's own page.
                    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
                    if (ok)
                        dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
                    else
                        dialog->reject();
                }
        });
    };
    answer(false);
    EXPECT_TRUE(panel->OnCommand(34657, 0));
    EXPECT_EQ(view->GetPageCount(), 4) << "Cancel closes nothing";
    answer(true);
    EXPECT_TRUE(panel->OnCommand(34657, 0));
    ASSERT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(view->pages()[1]->address, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(view->pages()[2]->address, QStringLiteral("https://example.org/c"));
    // The marks are the dialog's message to the code that closes the pages. One left over from the
    // cancelled round would close a page the next time.
    for (const auto &page : view->pages())
        EXPECT_FALSE(page->markedForClose);
}

TEST_F(PanelWindows, PageTabMenu_ARightClickOnAPageTabOffersItsCommands)
{
    CZR_PanelApp *panel = dm->firstPanel();
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(view && view->hasWindows());
    auto *bar = panel->windows()->frame(1)->findChild<CCtrlPageBar *>(QStringLiteral("102"));
    ASSERT_TRUE(bar);
    QWidget *strip = bar->strip();
    QPoint onTab(-1, -1);
    for (int x = 0; x < strip->width() && onTab.x() < 0; ++x)
        if (bar->strip()->tabAt(QPoint(x, strip->height() / 2)) == 0)
            onTab = QPoint(x + 2, strip->height() / 2);
    ASSERT_GE(onTab.x(), 0) << "no page tab in the bar";
    std::vector<int> ids;
    pf::ui::setPopupTracker([&ids](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        ids = commandIds(menu);
        // The returned id is taken as the user's choice, so this test checks both the items
        // offered and that the chosen command is carried out.
        return 34647; // New Page-Tab: Blank
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, onTab, strip->mapToGlobal(onTab));
    QApplication::sendEvent(strip, &event);
    pf::ui::setPopupTracker({});
    for (unsigned id : { 34650u, 34646u, 34645u, 34654u, 34601u, 34612u })
        EXPECT_TRUE(holds(ids, id)) << id;
    EXPECT_EQ(view->GetPageCount(), 2) << "the chosen command opened a blank page";
}

// An address typed for the preview pane: once its viewer has taken over,
// the keys go back to the pane, not to the address bar's edit box; an
// address typed for the list leaves the box as it is.
TEST_F(PanelWindows, AddressCompleted_TheFocusGoesBackToThePreviewPaneItCameFrom)
{
    EXPECT_TRUE(dm->OnPaneCommand(33742 + 2 * 8 + 0 * 4 + 2));
    QApplication::processEvents();
    frame->activateWindow();
    CZR_PanelApp *panel = dm->firstPanel();
    QWidget *preview = panel->GetViewWindow(2);
    ASSERT_TRUE(preview && preview->isVisible());
    QWidget *edit = frame->bars() ? frame->bars()->addressEdit() : nullptr;
    ASSERT_TRUE(edit);
    // What the program's command hooks answer (the fixture runs without them).
    KeepCommandHooks keep(dm->wiring());
    HookedCommandUi hooks(dm->wiring().commandHooks());
    // Answers with the real state of the address box. The ASSERT on addressBarHasFocus below
    // relies on it, and the panel has to know it in order to decide whether to take the focus
    // back.
    hooks.on.addressHasFocus = [] { return CCtrlXPAddressBarEdit::addressHasFocus(); };
    dm->wiring().setCommandHooks(hooks.hooks());
    const auto waitUntil = [](const std::function<bool()> &pred) { return vrtest::waitUntil(pred); };
    // The focus usually lies on a widget inside the pane, so descendants count as well as the
    // widget itself.
    const auto focusInside = [](QWidget *w) {
        QWidget *f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    };
    struct Case
    {
        int pane;
        bool backToPreview;
    };
    for (const Case c : { Case { CZR_Panel::PreviewPane, true }, Case { CZR_Panel::ListPane, false } }) {
        // First the pane, then the edit box: the panel has to remember which pane the focus came
        // from, although activePane is already 0 when the address is completed.
        panel->windows()->focusPane(c.pane);
        ASSERT_TRUE(waitUntil([&] { return panel->activePane() == c.pane; })) << c.pane;
        edit->setFocus();
        ASSERT_TRUE(waitUntil([&] { return panel->activePane() == 0; })) << c.pane;
        ASSERT_TRUE(dm->panelSide().commandHost()->addressBarHasFocus());
        // Called as the previewer's viewer would call it, without loading an address, so the test
        // depends on nothing but the focus.
        panel->preview().site()->AddressCompleted(panel->preview().ownPreviewer(), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(focusInside(preview), c.backToPreview) << c.pane;
        EXPECT_EQ(focusInside(edit), !c.backToPreview) << c.pane;
        EXPECT_EQ(panel->activePane() == CZR_Panel::PreviewPane, c.backToPreview) << c.pane;
    }
}

// The drop-down frame takes over a tree that belongs to another window and has to give it back
// with its old parent, place and visibility, whether it is closed or deleted.
TEST(PulldownTree, BorrowsTheTreeWhileOpenAndHandsItBack)
{
    QWidget home;
    home.resize(300, 300);
    auto *tree = new QTreeWidget(&home);
    tree->setGeometry(10, 20, 200, 100);
    QTreeWidgetItem *last = nullptr;
    for (int i = 0; i < 200; ++i)
        last = new QTreeWidgetItem(tree, { QStringLiteral("Folder %1").arg(i) });
    tree->setCurrentItem(last);
    // The current item is the last of 200 and out of sight, so the check below passes only if the
    // frame scrolls to it when it opens.
    tree->scrollToTop();
    home.show();
    for (bool byClose : { true, false }) {
        SCOPED_TRACE(byClose ? "closed" : "deleted");
        auto *frame = new CWndPulldownTree(tree, CWndPulldownTree::Right | CWndPulldownTree::Bottom);
        ASSERT_TRUE(frame->Create(QRect(100, 100, 260, 300)));
        EXPECT_EQ(tree->parentWidget(), frame);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_EQ(tree->geometry(), frame->contentsRect()) << "the tree fills the frame";
        EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(last)))
            << "the current item shows";
        frame->resize(400, 350);
        EXPECT_EQ(tree->geometry(), frame->contentsRect());
        if (byClose) {
            frame->close();
            // Closing alone hands the tree back, while the frame still exists. Deleting the frame
            // afterwards must not touch the tree again, which the checks after the branch confirm
            // for both ways.
            EXPECT_EQ(tree->parentWidget(), &home);
            delete frame;
        } else {
            delete frame;
        }
        EXPECT_EQ(tree->parentWidget(), &home);
        EXPECT_EQ(tree->geometry(), QRect(10, 20, 200, 100));
        EXPECT_TRUE(tree->isVisible());
    }
    // A tree gone meanwhile leaves nothing to hand back.
    auto *other = new QTreeWidget(&home);
    {
        CWndPulldownTree frame(other, 0);
        ASSERT_TRUE(frame.Create(QRect(0, 0, 200, 200)));
        // The tree goes while it is lent out. The frame has to notice, or its destructor would
        // work on a deleted widget.
        delete other;
        EXPECT_EQ(frame.tree(), nullptr);
    }
    CWndPulldownTree none(nullptr, 0);
    EXPECT_FALSE(none.Create(QRect(0, 0, 200, 200)));
}

// Checks the size rule by itself, then the edges that react to the mouse, then a whole drag on a
// real frame.
TEST(PulldownTree, SizedOnlyFromItsEdgesAndNeverBelowTheMinimum)
{
    using T = CWndPulldownTree;
    struct Case
    {
        const char *name;
        QRect dragged;
        int edges;
        QRect kept;
    };
    // The side that is not dragged stays. Left edge: x = 150 and width 100 put the right side at
    // 250, so 150 pixels start at 100. Top edge: 140 + 60 = 200, so the top goes to 50. The last
    // case is larger than 150 both ways and is left alone.
    const Case cases[] = {
        { "left edge to 100 keeps the right edge", QRect(150, 0, 100, 200), T::Left,
            QRect(100, 0, 150, 200) },
        { "right edge to 100 keeps the left edge", QRect(50, 0, 100, 200), T::Right, QRect(50, 0, 150, 200) },
        { "top edge to 60 keeps the bottom", QRect(0, 140, 200, 60), T::Top, QRect(0, 50, 200, 150) },
        { "bottom-right corner to 90 x 90", QRect(10, 10, 90, 90), T::Right | T::Bottom,
            QRect(10, 10, 150, 150) },
        { "big enough stays", QRect(5, 5, 151, 160), T::Left | T::Top, QRect(5, 5, 151, 160) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(T::KeepMinimum(c.dragged, c.edges), c.kept) << c.name;

    QTreeWidget tree;
    // The bottom is not among the edges allowed, so neither it nor the corner at its right end may
    // react. The tree is declared first and so outlives the frame that borrows it.
    T frame(&tree, T::Left | T::Right | T::Top);
    ASSERT_TRUE(frame.Create(QRect(200, 200, 300, 300)));
    const int w = frame.width(), h = frame.height();
    struct Point
    {
        const char *name;
        QPoint at;
        int edges;
    };
    const Point points[] = {
        { "right edge", { w - 1, h / 2 }, T::Right },
        { "top-left corner", { 0, 0 }, T::Left | T::Top },
        { "bottom edge is fixed", { w / 2, h - 1 }, 0 },
        { "bottom-right corner is fixed", { w - 1, h - 1 }, 0 },
        { "inside", { w / 2, h / 2 }, 0 },
    };
    for (const Point &p : points)
        EXPECT_EQ(frame.EdgesAt(p.at), p.edges) << p.name;

    // Dragging the left edge 200 pixels to the right keeps 150 pixels and
    // the right edge where it was.
    const QRect before = frame.geometry();
    const QPoint grip(1, h / 2);
    const QPoint global = frame.mapToGlobal(grip);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(global), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &press);
    // The frame was made 300 wide; moving its left edge 200 to the right would leave 100, which is
    // below the minimum of 150.
    const QPoint to = global + QPoint(200, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(frame.mapFromGlobal(to)), QPointF(to), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    // The local position is worked out anew, since the frame's left edge has moved by now; the
    // global point is the fixed one in a drag like this.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(frame.mapFromGlobal(to)), QPointF(to),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &release);
    EXPECT_EQ(frame.width(), T::minimumSide);
    EXPECT_EQ(frame.geometry().right(), before.right());
}

// Another previewer attached to the panel takes the panel's own options
// (its viewer list among them).
TEST_F(PanelWindows, AttachPreviewer_TheOtherTakesTheOwnPreviewersOptions)
{
    CZR_PanelApp *panel = dm->firstPanel();
    IPreviewer *own = panel->preview().EnsureOwnPreviewer();
    ASSERT_TRUE(own);
    // Leaves the panel's own previewer with a single viewer type, against the three the other one
    // gets by default. The drop from 3 to 1 can then only come from attaching it.
    ASSERT_EQ(previewer_ops::SetViewerTypes(own, { viewer_type::ImageText }), pf::S_OK);
    CPreviewerLink other;
    ASSERT_TRUE(other.Create());
    ASSERT_EQ(previewer_ops::SetDefaultViewers(other.previewer()), pf::S_OK);
    ASSERT_EQ(other.previewer()->GetViewerCount(), 3);
    // Nothing to attach is answered with false, and the call after it has to work as if this one
    // had not been made.
    EXPECT_FALSE(panel->AttachPreviewer(nullptr));
    EXPECT_TRUE(panel->AttachPreviewer(other.previewer()));
    ASSERT_EQ(other.previewer()->GetViewerCount(), 1);
    EXPECT_EQ(other.previewer()->GetViewerType(0), viewer_type::ImageText);
}

// A view that asks the desktop for a previewer gets one of the Desktop
// Manager's, made in its window; handed back, it is closed at the next idle
// step once it is ready.
TEST_F(PanelWindows, TheDesktopManagersPreviewers_AreMadeForAWindowAndClosedAtIdle)
{
    CShellBrowserEngine *engine = doc->engine();
    ASSERT_TRUE(engine);
    QWidget window(frame.get());
    window.resize(300, 200);
    pf::IUnknown *object = nullptr;
    ASSERT_EQ(engine->hostBrowser().GetPreviewer(&window, &object), pf::S_OK);
    ASSERT_TRUE(object);
    void *p = nullptr;
    // QueryInterface adds a reference of its own, and adopt takes it over without adding another.
    // object keeps the first reference until Release below.
    ASSERT_EQ(object->QueryInterface(IID_IPreviewer, &p), pf::S_OK);
    pf::ComPtr<IPreviewer> previewer = pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
    // Watches the previewer's window without owning it; the last check waits for it to turn null.
    QPointer<QWidget> shown = previewer_ops::Window(previewer.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentWidget(), &window);
    EXPECT_TRUE(previewer_ops::HasViewerType(previewer.get(), viewer_type::ImageText));
    // The test gives up this reference before it hands the previewer back, and the other one right
    // after, so that it does not keep the object alive itself.
    previewer.reset();
    EXPECT_EQ(engine->hostBrowser().RegisterPreviewer(object), pf::S_OK);
    object->Release();
    EXPECT_EQ(dm->panelSide().previewerManager().retiredCount(), 1);
    EXPECT_NE(shown->parentWidget(), &window); // parked under the main window
    doc->OnIdle(0);
    EXPECT_EQ(dm->panelSide().previewerManager().retiredCount(), 0);
    // The previewer has left the list of retired ones by now, but its window may be deleted only
    // with a later event, so this is waited for.
    EXPECT_TRUE(vrtest::waitUntil([&] { return shown.isNull(); }));
}
