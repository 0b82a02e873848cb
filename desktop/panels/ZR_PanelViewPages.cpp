// A section view's page tabs beyond adding and closing one: the two
// least-recently-used limits on open pages, locking, blanking, the look-ups
// and the page-tab menu of the list pane's page bar.

#include "commands/CommandIds.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "platform/ui/menu/Menu.h"

#include <algorithm>

namespace mf = pf::ui::mf;

namespace {

// Gives null when the panel, its owner or the owner's command host is missing, so a caller has one
// pointer to test.
IPanelCommandHost *hostOf(const CZR_Panel *panel)
{
    IPanelOwner *owner = panel ? panel->owner() : nullptr;
    return owner ? owner->commandHost() : nullptr;
}

// A failed location query counts as not blank, the same as a missing previewer. The comparison
// ignores case because the address may come back in another spelling.
bool showsBlank(IPreviewer *previewer)
{
    QString location;
    return previewer && pf::succeeded(previewer_ops::Location(previewer, &location))
        && location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
}

// One row of a menu table. addRows looks at the sub-menu first, so a row with sub-rows opens them
// whatever its id is, and an empty row {} becomes a separator.
struct MenuRow
{
    unsigned id = 0; // 0 without sub-menu: a separator
    const char *text = nullptr;
    std::vector<MenuRow> sub {};
};

// Walks the table depth first. Each sub-menu is filled before it is moved into its parent, since
// the local pointer is empty after the move.
void addRows(pf::ui::Menu *menu, const std::vector<MenuRow> &rows)
{
    for (const MenuRow &row : rows) {
        if (!row.sub.empty()) {
            auto sub = std::make_unique<pf::ui::Menu>();
            addRows(sub.get(), row.sub);
            menu->append(mf::POPUP, 0, QString::fromUtf8(row.text), std::move(sub));
        } else if (row.id == 0) {
            menu->appendSeparator();
        } else {
            menu->append(mf::STRING, row.id, QString::fromUtf8(row.text));
        }
    }
}

} // namespace

// Locked pages sit outside the least-recently-used list and each takes one place from its maximum.
// With a maximum of 8, locking a page leaves 7, and unlocking it gives 8 again. Every call shifts
// the maximum, so call it only when the state really changes, and with a valid index, as none is
// checked here.
void CZR_PanelView::setLocked(int index, bool locked)
{
    CPageRecord *page = m_pages[std::size_t(index)].get();
    if (locked) {
        // The page leaves the list before the maximum drops. With 8 of 8 pages listed, 7 remain
        // for the new maximum of 7, so no other page has to make room.
        m_limits.drop(page);
        page->locked = true;
        m_limits.setMaximum(m_limits.pages().maxCount() - 1);
    } else {
        // The maximum first: a list given its pages back leaves this one
        // alone while it is still locked.
        m_limits.setMaximum(m_limits.pages().maxCount() + 1);
        // The flag must be clear before the page joins the list again, because OnPageEntryClose
        // ignores a locked entry.
        page->locked = false;
        m_limits.touch(page);
    }
    const int shown = FindPageOfObject(page->link.previewer());
    // The bar counts only while it shows this view's list. Bound to another list, the same index
    // would mean a different page's tab.
    IPageBar *bar = m_pageBar && m_pageBar->pages() == &m_pages ? m_pageBar : nullptr;
    if (m_panel && page->link.previewer() && shown >= 0)
        m_panel->UpdatePageIcon(page->link.previewer(), locked ? 8 : 7, &m_pages, bar);
    else if (bar) {
        // The position is searched again instead of using the index passed in, since touching the
        // list may have closed another page and moved this one.
        const auto at = std::find(m_pages.begin(), m_pages.end(), page);
        if (at != m_pages.end())
            bar->RefreshTab(int(at - m_pages.begin()));
    }
}

// Fits the open pages to the configured number of tabs. If 5 pages after the first are locked and
// 3 tabs are allowed, all 5 are unlocked, the maximum becomes 3, and touching them one by one
// pushes out the surplus.
void CZR_PanelView::ApplyPageLimits()
{
    m_limits.create();
    const int tabs = m_limits.maxPageTabs();
    // Holds a reference to each unlocked page, so the records stay alive while the loop below may
    // close some of them.
    PageList unlocked;
    if (tabs < LockedPageCount()) {
        // Starts at 1: the first page keeps its lock state, and OnPageEntryClose never closes it
        // either.
        for (std::size_t i = 1; i < m_pages.size(); ++i)
            if (m_pages[i]->locked) {
                m_pages[i]->locked = false;
                unlocked.push_back(m_pages[i]);
            }
    }
    // The locked pages are counted anew here, as the loop above may have unlocked them.
    m_limits.setMaximum(tabs - LockedPageCount());
    IPageBar *bar = m_pageBar && m_pageBar->pages() == &m_pages ? m_pageBar : nullptr;
    // The pages unlocked join the list; a full list closes the oldest.
    for (const auto &page : unlocked) {
        // An earlier turn of this loop may have closed this page, and a closed page must not enter
        // the list again.
        if (std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) {
            m_limits.touch(page.get());
            if (m_panel && page->link.previewer() && FindPageOfObject(page->link.previewer()) >= 0)
                m_panel->UpdatePageIcon(page->link.previewer(), 7, &m_pages, bar);
        }
    }
    refreshBar();
    m_limits.search().SetMaxCount(m_limits.searchPages());
}

void CZR_PanelView::SetSearchPageLimit(int count)
{
    m_limits.create();
    m_limits.search().SetMaxCount(std::max(0, count));
}

int CZR_PanelView::LockedPageCount() const
{
    return int(std::count_if(
        m_pages.begin(), m_pages.end(), [](const pf::ComPtr<CPageRecord> &p) { return p->locked; }));
}

// The first page is not counted; an empty list gives 0 instead of -1.
int CZR_PanelView::OtherPageCount() const
{
    return std::max(0, int(m_pages.size()) - 1);
}

// A position outside the list means the end. The result is the page's index once the limits have
// been applied, or -1 if the view is not open, no page was given or the page did not stay.
int CZR_PanelView::InsertPage(int position, pf::ComPtr<CPageRecord> page)
{
    if (!page || !m_open)
        return -1;
    m_limits.create();
    // The callback holds this view's bare pointer, so a record that leaves for another view must
    // lose it first, as DetachSearchPage sees to.
    page->closeCallback = [this](CPageRecord *entry) { OnPageEntryClose(entry); };
    if (position < 0 || position > int(m_pages.size()))
        position = int(m_pages.size());
    m_pages.insert(m_pages.begin() + position, page);
    // The current page stays the same one: with page 2 current, an insertion at 2 moves it to 3.
    if (m_currentPage >= position)
        ++m_currentPage;
    // The bar gets the new tab before the limits run, so it matches the list when a page is
    // closed. The second refresh takes in the outcome.
    refreshBar();
    // A full list closes the page shown least recently.
    m_limits.touch(page.get());
    refreshBar();
    // Closing an older page may have shifted this one: inserted at 5, it is at 4 once page 2 has
    // gone.
    const auto at = std::find(m_pages.begin(), m_pages.end(), page);
    return at == m_pages.end() ? -1 : int(at - m_pages.begin());
}

// Turns the record back into an index, as positions change while the record lives. An unknown
// entry, the first page and a locked page stay as they are.
void CZR_PanelView::OnPageEntryClose(CPageRecord *entry)
{
    const auto at = std::find(m_pages.begin(), m_pages.end(), entry);
    if (at == m_pages.end() || at == m_pages.begin() || entry->locked)
        return;
    ClosePage(int(at - m_pages.begin()));
}

int CZR_PanelView::AddSearchPage(int position, pf::ComPtr<CPageRecord> page)
{
    if (!page || page->pageType != 2)
        return -1;
    return InsertPage(position, std::move(page));
}

// The caller receives the reference that detach gives up and must release it. The first page and
// pages of another type are refused with null.
pf::IUnknown *CZR_PanelView::DetachSearchPage(int index)
{
    if (index <= 0 || index >= int(m_pages.size()) || m_pages[std::size_t(index)]->pageType != 2)
        return nullptr;
    // The record goes with its window and page to the caller, who inserts
    // it in another view (AddSearchPage) or lets it go.
    pf::ComPtr<CPageRecord> page = m_pages[std::size_t(index)];
    // A neighbour is selected while the page is still in the list: the next one, or the previous
    // one at the end. Index 0 was refused above, so index - 1 is valid.
    if (index == m_currentPage)
        SelectPage(index + 1 < int(m_pages.size()) ? index + 1 : index - 1);
    // Selecting a page may change the list, so the old index is not relied on.
    const auto at = std::find(m_pages.begin(), m_pages.end(), page);
    if (at == m_pages.end())
        return nullptr;
    const int i = int(at - m_pages.begin());
    page->closeCallback = nullptr;
    m_pages.erase(at);
    if (m_currentPage > i)
        --m_currentPage;
    m_limits.drop(page.get());
    refreshBar();
    return page.detach();
}

// ---- look-ups and blanking

CPreviewerLink *CZR_PanelView::GetPagePreviewer(int index, bool blankOnly) const
{
    const auto qualifies = [&](int i) {
        CPreviewerLink *link = GetPageLink(i);
        return link && (!blankOnly || showsBlank(link->previewer())) ? link : nullptr;
    };
    // An explicit index is tested alone, with no fallback to other pages. A negative one asks for
    // the current page first, then for the first that qualifies from the start.
    if (index >= 0)
        return qualifies(index);
    if (CPreviewerLink *link = qualifies(m_currentPage))
        return link;
    for (int i = 0; i < int(m_pages.size()); ++i)
        if (CPreviewerLink *link = qualifies(i))
            return link;
    return nullptr;
}

bool CZR_PanelView::BlankPage(int index)
{
    CPreviewerLink *link = GetPageLink(index);
    if (!link)
        return false;
    CPageRecord *page = m_pages[std::size_t(index)].get();
    // With no icon, no owned icons and kind 0, the bar finds nothing to draw and the tab loses its
    // image.
    page->smallIcon = QVariant();
    page->largeIcon = QVariant();
    page->iconsOwned = false;
    page->iconKind = 0;
    if (m_pageBar && m_pageBar->pages() == &m_pages)
        m_pageBar->RefreshTab(index);
    previewer_ops::Open(link->previewer(), QStringLiteral("about:blank"));
    return true;
}

// ---- the page-tab menu

void CZR_PanelView::BuildPageMenu(pf::ui::Menu *menu)
{
    // clang-format off
    static const std::vector<MenuRow> rows = {
        { 0, "New Page-Tab", { { ID_NEW_BLANK_PAGE_TAB, "Blank" }, { ID_NEW_HOME_PAGE_TAB, "Home" }, { ID_NEW_CURRENT_PAGE_TAB, "Current" } } },
        { 0, "Select Page-Tab", { { ID_SELECT_PAGE_TAB_DUMMY, "Page-Tab Dummy Item" } } },
        { ID_LOCK_PAGE_TAB, "Page-Tab Locked" }, {},
        { ID_WEB_STOP, "Stop" }, { ID_WEB_REFRESH, "Refresh" }, { ID_CLEAR_PAGE_TAB, "Clear" }, {},
        { ID_VIEW_PAGE_TABS, "Page-Tabs Show/Hide" }, { ID_PAGE_TABS_ENABLE_DISABLE, "Page-Tabs Enable/Disable" }, {},
        { 0, "Add As", { { ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER, "Velunor Bookmark Folder" }, { ID_ADD_PAGE_TAB_AS_CABINET_SECTION, "Velunor Desktop Section" } } }, {},
        { 0, "Close All", { { ID_CLOSE_ALL_PAGE_TABS, "Close All Page-Tabs" }, { ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT, "Close All Page-Tabs - Keep Current" },
            { ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST, "Close All Page-Tabs - Show List" }, {}, { ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER, "Close All Page-Tabs In Drawer" },
            { ID_CLOSE_ALL_PAGE_TABS_IN_PANEL, "Close All Page-Tabs In Panel" } } },
        { ID_CLOSE_PAGE_TAB, "Close Page-Tab" }, { ID_CLOSE_SECTION_VIEW, "Close Section View" }, {},
        { ID_DESKTOP_SEARCH, "Desktop &Search" } };
    // clang-format on
    if (!menu)
        return;
    // Emptying the menu first lets the same object be built again without doubled rows.
    menu->clear();
    addRows(menu, rows);
}

void CZR_PanelView::ShowPageMenu(int x, int y, int index)
{
    IPanelCommandHost *host = hostOf(m_panel);
    if (!host)
        return;
    // A pop-up of the bars that is still open ends on the click that asked
    // for this one: Qt's pop-ups close on a click outside them.
    pf::ui::Menu menu;
    BuildPageMenu(&menu);
    // The context is filled before the menu shows, so that a chosen command can find the tab it
    // was asked for.
    CZR_Panel::MenuContext &context = m_panel->menuContext();
    context.pane = CZR_Panel::ListPane;
    context.pageIndex = index;
    // The dummy row only marks the place; the panel's menus fill it within the sub-menu that holds
    // it.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(m_panel)) {
        pf::ui::Menu *holder = nullptr;
        int at = -1;
        if (menu.findCommand(ID_SELECT_PAGE_TAB_DUMMY, &holder, &at))
            app->menus().FillPlaceholder(holder, ID_SELECT_PAGE_TAB_DUMMY);
    }
    host->showPopupMenu(menu, x, y, CZR_Panel::ListPane);
}
