// The page tabs of a panel: new pages in the active section view, page tabs
// turned on and off, bulk closing, the preview pane's one page, the tab
// texts and icons of pages and the hand-over of a page to the desktop or
// the links library.

#include "commands/CommandIds.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/Search.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Counted in bytes, not characters: AddPageAs adds one byte for the terminator to the UTF-8
// length, so at most 6143 bytes of text pass.
constexpr int handOverBlockSize = 6144;

bool isBlank(const QString &location)
{
    return location.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
}

// An empty string stands for both no previewer and a failed query, so callers need no null check
// of their own. At most 2048 characters come back; what goes into a page record is cut again to
// 260.
QString locationOf(IPreviewer *previewer)
{
    QString text;
    if (!previewer || !pf::succeeded(previewer_ops::Location(previewer, &text)))
        return {};
    return text.left(2048);
}

} // namespace

// Static, so one installed icon source and one page maker serve all panels. fileIcon and
// OpenSearchPage test for an empty one before they call it.
CZR_Panel::FileIcons CZR_Panel::s_fileIcons;
CZR_Panel::SearchPageMaker CZR_Panel::s_searchPageMaker;

void CPanelPageTabs::setFileIcons(CZR_Panel::FileIcons icons)
{
    CZR_Panel::s_fileIcons = std::move(icons);
}

// Without an installed source the result is a null QVariant. SetPageTitleAndIcons takes two null
// icons as a sign to keep what the page has, so an earlier picture is not wiped.
QVariant CPanelPageTabs::fileIcon(const QString &path, bool large)
{
    return CZR_Panel::s_fileIcons ? CZR_Panel::s_fileIcons(path, large) : QVariant();
}

// Both the owner and its command host may be null. Callers bring their own defaults for that case:
// a limit of ten page tabs, for example, or a question before CloseAllPageTabs closes anything.
CPageOptions *CPanelPageTabs::pageOptions() const
{
    IPanelCommandHost *h = m_panel.m_owner ? m_panel.m_owner->commandHost() : nullptr;
    return h ? h->pageOptions() : nullptr;
}

// Takes the search pages out of a view so that RestoreParkedViews can put them into one later. The
// result is empty when the search options do not move pages.
std::vector<pf::ComPtr<CPageRecord>> CZR_Panel::ParkViews(CZR_PanelView *view)
{
    std::vector<pf::ComPtr<CPageRecord>> parked;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    CZRO_SearchManager *manager = h ? h->searchManager() : nullptr;
    if (!view || !manager || !manager->options().movePages)
        return parked;
    // Last first; the records keep their windows until they move.
    for (int i = view->pageCount() - 1; i > 0; --i) {
        // DetachSearchPage hands over a reference, which adopt takes without adding another; a
        // plain ComPtr copy would leak the record. Counting down keeps the lower indexes right
        // while pages leave, and page 0, the view's own, is not touched.
        if (pf::IUnknown *taken = view->DetachSearchPage(i)) {
            parked.push_back(pf::ComPtr<CPageRecord>::adopt(static_cast<CPageRecord *>(taken)));
        }
    }
    return parked;
}

// Expects the order ParkViews gives and reads it backwards, so the pages regain their old order:
// pages 1, 2 and 3 are parked as 3, 2, 1 and go in as 1, 2, 3.
void CZR_Panel::RestoreParkedViews(CZR_PanelView *view, const std::vector<pf::ComPtr<CPageRecord>> &parked)
{
    if (parked.empty())
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    CZRO_SearchManager *manager = h ? h->searchManager() : nullptr;
    if (!view || !view->hasWindows()) {
        // No view takes them: the pages close with their windows.
        for (const pf::ComPtr<CPageRecord> &record : parked)
            if (record->destroyWindow)
                record->destroyWindow();
        return;
    }
    // Place 1 is right behind the view's own page; otherwise the pages go on at the end. In a view
    // of four pages, three parked ones then take 4, 5 and 6.
    int position = manager && manager->options().openFirst ? 1 : view->pageCount();
    for (auto it = parked.rbegin(); it != parked.rend(); ++it) {
        if ((*it)->pageWnd && m_windows)
            m_windows->movePageWindow((*it)->pageWnd, view->listWindow());
        // A page the view refuses leaves the position as it is, so the next one closes the gap.
        if (view->AddSearchPage(position, *it) >= 0)
            ++position;
    }
}

// ---- counting and looking up

int CZR_Panel::CountOpenPages() const
{
    // The pages the user opened: a view's own page 0 is not one of them.
    int count = 0;
    // The difference is held at zero, so a view without pages takes nothing off the sum: views
    // with 3, 1 and 0 pages give 2 + 0 + 0 = 2.
    for (int r = 0; r < m_treeTabs->RowCount(); ++r)
        for (int t = 0; t < m_treeTabs->TabCount(r); ++t)
            if (const CZR_PanelView *v = m_treeTabs->TabView(r, t))
                count += std::max(0, v->GetPageCount() - 1);
    return count;
}

// A null list means the preview pane's pages, as in FindPage and FindPageByWindow. The tab limit
// is checked against this count, so unlocked pages do not use it up.
int CZR_Panel::CountLockedPages(const PageList *list) const
{
    const PageList &pages = list ? *list : m_previewPages;
    int count = 0;
    for (const auto &p : pages)
        count += p->locked ? 1 : 0;
    return count;
}

// Searches from the end, so a previewer held by two pages gives the higher index. The null test is
// needed because a page with an empty link would otherwise match.
int CZR_Panel::FindPage(const IPreviewer *previewer, const PageList *list) const
{
    const PageList &pages = list ? *list : m_previewPages;
    if (!previewer)
        return -1;
    for (int i = int(pages.size()) - 1; i >= 0; --i)
        if (pages[std::size_t(i)]->link.previewer() == previewer)
            return i;
    return -1;
}

// Compares the windows the previewers report now, not the pageWnd kept in the records.
int CZR_Panel::FindPageByWindow(const QWidget *window, const PageList *list) const
{
    const PageList &pages = list ? *list : m_previewPages;
    if (!window)
        return -1;
    for (int i = int(pages.size()) - 1; i >= 0; --i)
        if (IPreviewer *previewer = pages[std::size_t(i)]->link.previewer())
            if (previewer_ops::Window(previewer) == window)
                return i;
    return -1;
}

// Returns the new tab's index, 0 when page tabs stay off, -1 when there is no fitting pane, view,
// host or window, and what showError gives at the tab limit.
int CZR_Panel::OpenSearchPage(const QString &request, int pane)
{
    if (!m_settings.pageTabsEnabled)
        SetPageTabsEnabled(true);
    // Comes after the enabling because ShowPageTabs does nothing while page tabs are disabled.
    if (!ArePageTabsOn())
        ShowPageTabs(true);
    if (!m_settings.pageTabsEnabled)
        return 0;
    // Pane 0 means the caller made no choice: the menu's pane goes first, then the active one. The
    // preview pane takes no new tabs, so it ends with -1.
    if (pane == 0)
        pane = m_menu.pane ? m_menu.pane : m_activePane;
    if (pane != TreePane && pane != ListPane)
        return -1;
    CZR_PanelView *view = m_activeView;
    if (!view || !m_listPageBar || !view->hasWindows())
        return -1;
    CPageOptions *options = m_pageTabs->pageOptions();
    // With the default limit of ten, nine locked pages and twenty unlocked ones still let a page
    // open; ten locked ones stop it.
    if (CountLockedPages(&view->pages()) >= (options ? options->maxPageTabs : 10))
        return m_pageTabs->showError(IDS_PAGE_TAB_LIMIT);
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    auto *searchHost = dynamic_cast<ISearchHost *>(this);
    if (!h || !searchHost || !s_searchPageMaker) {
        qCInfo(lcDesktopCore).noquote() << "no search page shows" << request;
        return -1;
    }
    CZRO_SearchManager *manager = h->searchManager();
    // The window takes a reference of its own; this one goes on every way out.
    const auto page = pf::ComPtr<CSearchPage>::adopt(new CSearchPage(searchHost, manager, h->prompts()));
    // No record exists yet, so a maker that returns no window leaves the view untouched.
    SearchPageWindow made = s_searchPageMaker(page.get(), view->listWindow(), 0, request);
    if (!made.window)
        return -1;
    const auto record = newPageRecord();
    record->pageType = 2;
    record->title = pf::loadString(IDS_SEARCH_PAGE_TITLE);
    record->address = pf::loadString(IDS_SEARCH_PAGE_TOOLTIP);
    record->pageWnd = made.window;
    record->smallIcon = made.smallIcon;
    record->largeIcon = made.largeIcon;
    record->iconsOwned = made.smallIcon.isValid();
    record->searchPage = page.get();
    // RestoreParkedViews calls this when no view can take the page, so the means to destroy the
    // window must travel with the record.
    record->destroyWindow = std::move(made.destroy);
    const bool first = manager && manager->options().openFirst;
    const int index = view->AddSearchPage(first ? 1 : -1, record);
    if (index >= 0)
        view->SelectPage(index);
    return index;
}

CPreviewerLink *CZR_Panel::GetPreviewPageLink(int index) const
{
    if (index < 0 || index >= int(m_previewPages.size()))
        return nullptr;
    CPreviewerLink &link = m_previewPages[std::size_t(index)]->link;
    return link.isValid() ? &link : nullptr;
}

CPreviewerLink *CZR_Panel::GetCurrentPageLink() const
{
    return m_activeView ? m_activeView->GetPageLink(m_activeView->currentPage()) : nullptr;
}

// ---- new pages

int CZR_Panel::Navigate(
    int kind, const QString &address, int pane, const QString &text1, const QString &text2)
{
    // Unlike OpenSearchPage, this does not switch page tabs on by itself.
    if (!m_settings.pageTabsEnabled)
        return -1;
    if (pane == 0)
        pane = m_menu.pane ? m_menu.pane : m_activePane;
    if (pane != TreePane && pane != ListPane)
        return -1;
    CZR_PanelView *view = m_activeView;
    if (!view || !m_listPageBar || !view->hasWindows())
        return -1;
    // The page whose location NavigateCurrent copies: the menu's page first, else page 0 when a
    // preview is active. With neither it stays null.
    CPreviewerLink *current = nullptr;
    if (m_menu.pageIndex >= 0)
        current = view->GetPageLink(m_menu.pageIndex);
    else if (m_activePreview)
        current = view->GetPageLink(0);
    CPageOptions *options = m_pageTabs->pageOptions();
    const int maxTabs = options ? options->maxPageTabs : 10;
    if (CountLockedPages(&view->pages()) >= maxTabs)
        return m_pageTabs->showError(IDS_PAGE_TAB_LIMIT);
    // The web tools make the page's previewer; without them (a program with
    // no internal browser) one of the previewer class shows the page.
    // The page reports to its section view, which keeps its tab's icon.
    IPreviewerSite *site = view->PageSite() ? view->PageSite() : m_preview->site();
    // A browser that answers anything but 2 ends the call. With no browser at all, made stays null
    // and the link creates a previewer of its own below.
    pf::ComPtr<IPreviewer> made;
    if (IBrowserWindows *browsers = browserWindows())
        if (browsers->CreatePageContent(m_previewer.previewer(), view->listWindow(), site,
                IBrowserWindows::kPageContentPreviewer, made.put())
            != 2)
            return -1;
    // Read before AddPage changes the bar: with tab 2 current the new page goes to 3. Otherwise -1
    // leaves the place to the view.
    const int position = options && options->insertNextToCurrent ? m_listPageBar->currentIndex() + 1 : -1;
    CPreviewerLink link;
    if (made ? !link.Attach(made.get()) : !link.Create()) {
        qCWarning(lcDesktopCore) << "no previewer can show a new page";
        return -1;
    }
    IPreviewer *previewer = link.previewer();
    // Site and settings come before the window and the first Open, so the first load already has
    // both.
    previewer->SetSite(site);
    ConfigurePreviewer(previewer);
    // The previewer shows into its window: made in the list pane before it shows anything.
    previewer_ops::CreateWindow(previewer, view->listWindow(), 0x4000);
    QString shown = address;
    switch (kind) {
    case NavigateBlank:
        previewer_ops::Open(previewer, QStringLiteral("about:blank"));
        break;
    case NavigateHome:
        previewer_ops::WebCommand(previewer, 4664, 0);
        break;
    case NavigateCurrent: {
        // No current page means about:blank. A current page without a location opens nothing, and
        // the tab is then named after the address argument.
        QString location = current ? locationOf(current->previewer()).left(260) : QString();
        if (!current)
            location = QStringLiteral("about:blank");
        if (!location.isEmpty()) {
            if (QFileInfo::exists(location))
                previewer_ops::Open(previewer, location);
            else
                previewer_ops::Open(previewer, location);
        }
        shown = location.isEmpty() ? address : location;
        break;
    }
    default: {
        const QFileInfo info(address);
        if (!text1.isEmpty() || !text2.isEmpty())
            previewer_ops::ShowWithFrames(previewer, address, text2, text1); // shows the address itself
        else if (info.exists() && !info.isDir())
            previewer_ops::Open(previewer, address);
        else
            previewer_ops::Open(previewer, address);
        break;
    }
    }
    const int result = view->AddPage(position, previewer);
    // A result of 0 or below selects nothing, and neither does a new page the options keep in the
    // background; the captions are asked to follow instead.
    if (result > 0 && options && options->activateNewPage)
        view->SelectPage(result);
    else
        m_pageTabs->requestCaptionUpdate();
    if (result >= 0 && !shown.isEmpty()) {
        // Gives the tab a text without waiting for the previewer's own title. A web address is not
        // found on disk and becomes the title as it stands.
        const QFileInfo info(shown);
        if (info.exists()) {
            // A path that ends in a slash, such as /home/docs/, has an empty file name, so the
            // whole path is used.
            const QString name = info.fileName().isEmpty() ? shown : info.fileName();
            SetPageTitleAndIcons(previewer, name, shown, CPanelPageTabs::fileIcon(shown, false),
                CPanelPageTabs::fileIcon(shown, true), &view->pages(), m_listPageBar);
        } else {
            SetPageTitle(previewer, shown, &view->pages(), m_listPageBar);
        }
    }
    return result;
}

// Turning tabs off closes the pages of all views, so it asks first if there are any, unless the
// options say otherwise. With no host to ask, the answer counts as no and the tabs stay on.
void CZR_Panel::SetPageTabsEnabled(bool enable)
{
    if (enable == (m_settings.pageTabsEnabled != 0))
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    CPageOptions *options = m_pageTabs->pageOptions();
    const int open = CountOpenPages();
    if (!enable && open > 0 && (!options || options->confirmDisable)) {
        bool dontAsk = false;
        const QString text = pf::StringTable::text(IDS_DISABLE_PAGE_TABS)
                                 .replace(QLatin1String("%d"), QString::number(open));
        const bool yes = h && h->askQuestion(IDS_DISABLE_PAGE_TABS, text, &dontAsk);
        // The choice not to be asked again is kept even when the answer was no.
        if (dontAsk && options)
            options->confirmDisable = 0;
        if (!yes)
            return;
    }
    // The setting still has its old value here, so pages close on the way off, not on the way on.
    if (m_settings.pageTabsEnabled)
        CloseAllPagesQuietly();
    m_settings.pageTabsEnabled = enable ? 1 : 0;
    // With pageTabsShown set, the bar just follows. Otherwise ShowPageTabs(true) brings it up;
    // when tabs are being disabled that call returns at once, because the setting is already 0.
    if (m_settings.pageTabsShown) {
        // The status is silenced while the bar changes, and a single panelStatus follows
        // afterwards.
        if (h)
            h->silenceStatus(true);
        if (m_listPageBar && m_pageView)
            m_listPageBar->setBarShown(enable);
        if (h)
            h->silenceStatus(false);
        if (m_owner)
            m_owner->panelStatus(this, 0xF0000, QString());
    } else {
        ShowPageTabs(true);
    }
}

// Asks the bar itself besides the setting, so a setting of 1 with the bar still hidden gives
// false. ArePageTabsOn looks at the settings alone and needs no bar.
bool CZR_Panel::IsPageBarShown() const
{
    return m_settings.pageTabsShown && m_pageView && m_listPageBar && m_listPageBar->isBarShown();
}

bool CZR_Panel::ArePageTabsOn() const
{
    return m_settings.pageTabsShown && m_settings.pageTabsEnabled;
}

void CZR_Panel::ShowPageTabs(bool show)
{
    // Compared with the bar's real state, not the setting, so a hidden bar still comes up although
    // pageTabsShown is already 1.
    if (!m_settings.pageTabsEnabled || show == IsPageBarShown())
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (h)
        h->silenceStatus(true);
    m_settings.pageTabsShown = show ? 1 : 0;
    if (m_listPageBar)
        m_listPageBar->setBarShown(show);
    CPageOptions *options = m_pageTabs->pageOptions();
    // Closes in all drawers and without asking, while the status is still silenced.
    if (!show && options && options->closePagesWhenHidden)
        CloseAllPageTabs(false, false);
    if (h)
        h->silenceStatus(false);
    if (m_owner)
        m_owner->panelStatus(this, 0xF0000, QString());
}

// With drawerOnly, only the views in the current row lose their pages. When it has to ask and
// there is no host, the answer counts as no and nothing closes.
void CZR_Panel::CloseAllPageTabs(bool drawerOnly, bool ask)
{
    CPageOptions *options = m_pageTabs->pageOptions();
    if (ask && (!options || options->confirmCloseAll)) {
        IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
        bool dontAsk = false;
        const bool yes = h
            && h->askQuestion(
                IDS_REMOVE_ALL_PAGE_TABS, pf::StringTable::text(IDS_REMOVE_ALL_PAGE_TABS), &dontAsk);
        if (dontAsk && options)
            options->confirmCloseAll = 0;
        if (!yes)
            return;
    }
    for (int r = m_treeTabs->RowCount() - 1; r >= 0; --r) {
        if (drawerOnly && r != m_settings.currentRow)
            continue;
        for (int t = m_treeTabs->TabCount(r) - 1; t >= 0; --t)
            if (CZR_PanelView *v = m_treeTabs->TabView(r, t))
                v->CloseAllPages(false);
    }
}

// Asks nothing and spares no drawer; SetPageTabsEnabled puts its own question before it calls
// this.
void CZR_Panel::CloseAllPagesQuietly()
{
    for (int r = m_treeTabs->RowCount() - 1; r >= 0; --r)
        for (int t = m_treeTabs->TabCount(r) - 1; t >= 0; --t)
            if (CZR_PanelView *v = m_treeTabs->TabView(r, t))
                v->CloseAllPages(false);
}

// Closes the first page found that holds the previewer. Returns 1 when it went, and 0 when there
// is none, the user declined or the view did not close it.
int CZR_Panel::ClosePageShowing(const IPreviewer *previewer)
{
    if (!previewer)
        return 0;
    for (int r = m_treeTabs->RowCount() - 1; r >= 0; --r)
        for (int t = m_treeTabs->TabCount(r) - 1; t >= 0; --t) {
            CZR_PanelView *v = m_treeTabs->TabView(r, t);
            const int page = v ? v->FindPageOfObject(previewer) : -1;
            // Page 0 is the view's own and -1 means not in this view; in both cases the search
            // goes on with the next one.
            if (page <= 0)
                continue;
            CPageOptions *options = m_pageTabs->pageOptions();
            // Without options there is no question here, unlike in CloseAllPageTabs.
            if (options && options->confirmClosePage) {
                IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
                bool dontAsk = false;
                const QString title = v->pages()[std::size_t(page)]->title;
                const bool yes = h
                    && h->askQuestion(IDS_REMOVE_PAGE_TAB,
                        pf::StringTable::text(IDS_REMOVE_PAGE_TAB).replace(QLatin1String("%s"), title),
                        &dontAsk);
                if (dontAsk)
                    options->confirmClosePage = 0;
                if (!yes)
                    return 0;
            }
            return v->ClosePage(page) ? 1 : 0;
        }
    return 0;
}

void CZR_Panel::StopAllPages()
{
    for (const auto &p : m_previewPages)
        if (IPreviewer *previewer = p->link.previewer())
            previewer_ops::WebCommand(previewer, 4662, 0);
    for (int r = m_treeTabs->RowCount() - 1; r >= 0; --r)
        for (int t = m_treeTabs->TabCount(r) - 1; t >= 0; --t)
            if (CZR_PanelView *v = m_treeTabs->TabView(r, t))
                v->StopAllPages();
}

void CZR_Panel::RefreshAllPageBars()
{
    // The length is set first, so the texts refreshed below are fitted to the new value.
    if (const CPageOptions *options = m_pageTabs->pageOptions())
        for (IPageBar *bar : { m_listPageBar, m_previewPageBar })
            if (bar)
                bar->setMaxTextLength(CPageOptions::ClampTextLength(options->maxTabTextLength));
    for (int r = 0; r < m_treeTabs->RowCount(); ++r)
        for (int t = 0; t < m_treeTabs->TabCount(r); ++t)
            if (CZR_PanelView *v = m_treeTabs->TabView(r, t))
                v->RefreshPageTitles();
    if (m_previewPageBar)
        m_previewPageBar->RefreshTabTexts();
}

// ---- the preview pane's page

int CZR_Panel::CreatePreviewPage(int position, IPreviewer *previewer)
{
    // The preview pane holds one page at most, so a second page or a place other than 0 is refused
    // with -1.
    if (position != 0 || !m_previewPages.empty() || !previewer)
        return -1;
    const auto page = newPageRecord();
    if (!page->link.Attach(previewer))
        return -1;
    page->closeCallback = [this](CPageRecord *record) {
        // Only unlocked pages after the first would close: none here.
        for (std::size_t i = 0; i < m_previewPages.size(); ++i)
            if (m_previewPages[i] == record)
                return;
    };
    QString title;
    previewer_ops::Title(previewer, &title);
    page->title = title.left(260);
    if (page->title.isEmpty())
        page->title = pf::StringTable::text(IDS_PAGE_EMPTY);
    if (previewer_ops::ContentKind(previewer) == 1 && page->iconKind != 7) {
        page->iconKind = 7;
        if (m_previewPageBar) {
            page->smallIcon = m_previewPageBar->kindIcon(7, false);
            page->largeIcon = m_previewPageBar->kindIcon(7, true);
        }
    }
    page->address = locationOf(previewer).left(260);
    page->pageWnd = previewer_ops::Window(previewer);
    m_previewPages.insert(m_previewPages.begin(), page);
    if (m_currentPreviewPage >= 0)
        ++m_currentPreviewPage;
    // The bar needs a valid index, so -1 (no page chosen yet) is passed as 0; m_currentPreviewPage
    // itself keeps its value.
    if (m_previewPageBar)
        m_previewPageBar->SetPages(&m_previewPages, std::max(m_currentPreviewPage, 0));
    return FindPage(previewer);
}

// State 0 changes nothing, -1 flips the lock and other values set it, so a locked page is unlocked
// through -1 alone.
void CZR_Panel::LockPreviewPage(int index, int state)
{
    if (index != 0 || state == 0 || m_previewPages.empty())
        return;
    CPageRecord *page = m_previewPages.front().get();
    const bool locked = state == -1 ? !page->locked : true;
    if (locked == page->locked)
        return;
    page->locked = locked;
    UpdatePageIcon(page->link.previewer(), 7, &m_previewPages, m_previewPageBar);
}

// Event 1 opens the page menu at the point the bar gives, event 3 is a chosen tab, and other
// events are ignored.
void CZR_Panel::OnPreviewPageBarEvent(int event, int index)
{
    if (event == 1 && m_previewPageBar) {
        const QPoint at = m_previewPageBar->menuPoint();
        ShowPageMenu(PreviewPane, index, at.x(), at.y());
        return;
    }
    if (event != 3 || index < 0 || index >= int(m_previewPages.size()))
        return;
    m_currentPreviewPage = index;
    IPreviewer *previewer = m_previewPages[std::size_t(index)]->link.previewer();
    if (previewer && previewer != m_activePreview) {
        // Set before the calls below, so that code they reach finds the new page active. Choosing
        // the page already active skips all of this.
        m_activePreview = previewer;
        m_preview->OnLocationChanged(previewer, locationOf(previewer));
        BindPreviewFrame();
        m_pageTabs->refreshCaptions();
    }
}

// ---- titles and icons

bool CZR_Panel::SetPageFromPath(
    const IPreviewer *previewer, const QString &path, const PageList *list, IPageBar *bar)
{
    // SetPageTitleAndIcons returns nothing, so the page is looked up here first to give the caller
    // an answer. It also saves fetching icons for a page that is not in the list.
    if (!m_pageTabs->findRecord(previewer, list))
        return false;
    const QFileInfo info(path);
    // completeBaseName drops the last suffix alone: report.v2.txt becomes report.v2.
    SetPageTitleAndIcons(previewer, info.completeBaseName(), path, CPanelPageTabs::fileIcon(path, false),
        CPanelPageTabs::fileIcon(path, true), list, bar);
    return true;
}

// Looks in the preview pane first and then in the active view; pages of other section views are
// left as they are.
void CPanelPageTabs::FollowPageTexts(IPreviewer *previewer)
{
    if (!previewer)
        return;
    CZR_Panel &p = m_panel;
    const PageList *list = &p.m_previewPages;
    IPageBar *bar = p.m_previewPageBar;
    if (p.FindPage(previewer, list) < 0) {
        if (!p.m_pageView || p.m_pageView->FindPageOfObject(previewer) < 0)
            return;
        list = &p.m_pageView->pages();
        // The list bar may be bound to another list. The record then still changes, but no tab is
        // redrawn with an index that belongs to different pages.
        bar = p.m_listPageBar && p.m_listPageBar->pages() == list ? p.m_listPageBar : nullptr;
    }
    QString title;
    previewer_ops::Title(previewer, &title);
    title = title.left(260);
    if (title.isEmpty() && list == &p.m_previewPages)
        title = pf::StringTable::text(IDS_PAGE_EMPTY);
    const QString location = locationOf(previewer).left(260);
    const QFileInfo info(previewer_ops::Path(previewer));
    // An existing file gets its path as address and the shell's icons. For web content and paths
    // not on disk, title and address change and the icons stay.
    if (previewer_ops::ContentKind(previewer) != 1 && info.exists())
        p.SetPageTitleAndIcons(previewer, title, info.filePath(), fileIcon(info.filePath(), false),
            fileIcon(info.filePath(), true), list, bar);
    else {
        p.SetPageTitle(previewer, title, list, bar);
        p.SetPageAddress(previewer, location, list, bar);
    }
}

void CZR_Panel::SetPageTitle(
    const IPreviewer *previewer, const QString &title, const PageList *list, IPageBar *bar)
{
    int index = -1;
    if (CPageRecord *page = m_pageTabs->findRecord(previewer, list, &index)) {
        page->title = title;
        if (bar)
            bar->RefreshTab(index);
    }
}

bool CZR_Panel::SetPageAddress(
    const IPreviewer *previewer, const QString &address, const PageList *list, IPageBar *bar)
{
    int index = -1;
    CPageRecord *page = m_pageTabs->findRecord(previewer, list, &index);
    // An equal address saves the tab a redraw, so false means either an unknown page or an
    // unchanged one.
    if (!page || page->address == address)
        return false;
    page->address = address;
    if (bar)
        bar->RefreshTab(index);
    return true;
}

void CZR_Panel::SetPageTitleAndIcons(const IPreviewer *previewer, const QString &title,
    const QString &address, const QVariant &icon1, const QVariant &icon2, const PageList *list, IPageBar *bar)
{
    int index = -1;
    CPageRecord *page = m_pageTabs->findRecord(previewer, list, &index);
    if (!page)
        return;
    page->title = title;
    page->address = address;
    // Two null icons leave the present ones in place. If just one is null, both are still taken
    // over, the null one included.
    if (!icon1.isNull() || !icon2.isNull()) {
        if (page->smallIcon != icon1 || page->largeIcon != icon2 || page->iconKind != 7
            || !page->iconsOwned) {
            page->smallIcon = icon1;
            page->largeIcon = icon2;
            page->iconsOwned = true;
            page->iconKind = 7;
        }
    }
    if (bar)
        bar->RefreshTab(index);
}

// Chooses an icon kind from the page's state and takes the pictures from the bar. Asked for 7, an
// unlocked page on about:blank gets 9 and a locked page after the first gets 8; the others get 7
// if the previewer has a web browser and 0 if not.
void CZR_Panel::UpdatePageIcon(const IPreviewer *previewer, int kind, const PageList *list, IPageBar *bar)
{
    int index = -1;
    CPageRecord *page = m_pageTabs->findRecord(previewer, list, &index);
    if (!page)
        return;
    IPreviewer *shown = page->link.previewer();
    const QString location = locationOf(shown);
    int wanted = isBlank(location) && !page->locked ? 9 : kind;
    if (wanted == page->iconKind)
        return;
    if (wanted == 7) {
        if (index == 0 || !page->locked) {
            const bool browser = shown && previewer_ops::HasWebBrowser(shown);
            CPageOptions *options = m_pageTabs->pageOptions();
            IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
            if (browser && (!options || options->showSiteIcons) && h)
                h->loadSiteIcons(this, shown);
            wanted = browser ? 7 : 0;
        } else {
            wanted = 8;
        }
    }
    const QVariant small = bar ? bar->kindIcon(wanted, false) : QVariant();
    const QVariant large = bar ? bar->kindIcon(wanted, true) : QVariant();
    // By now wanted may be 0 or 8, so it is compared again: a locked page already at 8 gets past
    // the first test and stops here without a redraw. Owned icons do not stop it, so the kind's
    // icons replace them.
    if (wanted == page->iconKind && small == page->smallIcon && large == page->largeIcon && !page->iconsOwned)
        return;
    page->smallIcon = small;
    page->largeIcon = large;
    page->iconsOwned = false;
    page->iconKind = wanted;
    if (bar)
        bar->RefreshTab(index);
}

// Both icons are needed, otherwise the page keeps its own. Preview pages are served first; the
// section views are tried when none of those shows the previewer, and the first view that takes
// the icons ends the search.
void CZR_Panel::OnSiteIcons(IPreviewer *previewer, const QVariant &icon1, const QVariant &icon2)
{
    if (icon1.isNull() || icon2.isNull() || !previewer)
        return;
    bool taken = false;
    for (std::size_t i = 0; i < m_previewPages.size(); ++i) {
        CPageRecord *page = m_previewPages[i].get();
        if (page->link.previewer() != previewer)
            continue;
        page->smallIcon = icon1;
        page->largeIcon = icon2;
        page->iconsOwned = true;
        page->iconKind = 7;
        if (m_previewPageBar)
            m_previewPageBar->RefreshTab(int(i));
        taken = true;
    }
    if (taken)
        return;
    for (int r = m_treeTabs->RowCount() - 1; r >= 0; --r)
        for (int t = m_treeTabs->TabCount(r) - 1; t >= 0; --t)
            if (CZR_PanelView *v = m_treeTabs->TabView(r, t))
                if (v->SetPageIcons(previewer, icon1, icon2))
                    return;
    // Icons nobody took go with their values.
}

// ---- hand-over

void CZR_Panel::AddPageAs(int index, unsigned command, const PageList *list)
{
    // -1 stands for the preview pane's current page and overrides a list the caller gave.
    if (index == -1) {
        index = m_currentPreviewPage;
        list = &m_previewPages;
    }
    if (!list) {
        const int pane = m_menu.pane ? m_menu.pane : m_activePane;
        if (pane == PreviewPane)
            list = &m_previewPages;
        else if (m_activeView)
            list = &m_activeView->pages();
    }
    if (!list || index < 0)
        return;
    IPreviewer *previewer
        = index < int(list->size()) ? (*list)[std::size_t(index)]->link.previewer() : nullptr;
    // The folder page's web page is the hosted view's.
    if (!previewer && index == 0 && m_activeView && list == &m_activeView->pages())
        previewer = m_activeView->ShownPreviewer();
    if (!previewer)
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (command == ID_ADD_PAGE_TAB_TO_FAVORITES) {
        previewer_ops::RunCommand(previewer, 51);
        return;
    }
    if (command != ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER
        && command != ID_ADD_PAGE_TAB_AS_CABINET_SECTION)
        return;
    QString extra;
    // A failure ends the command without a message. An empty but successful answer goes on, and
    // the text below then starts with the location.
    if (!pf::succeeded(previewer_ops::FrameAddresses(previewer, QStringLiteral("\r\n"), &extra)))
        return;
    const QString location = locationOf(previewer);
    QString title;
    previewer_ops::Title(previewer, &title);
    title = title.left(2048);
    // Character 8 separates the parts. With frame addresses the order is addresses, title,
    // location; without them it is location, title and an empty last part.
    const QChar sep(8);
    const QString text
        = !extra.isEmpty() ? extra + sep + title + sep + location : location + sep + title + sep;
    // Only a text that fits the block with its terminator is posted: the
    // receiver would otherwise read the previous page's text.
    int result = 1;
    if (text.toUtf8().size() + 1 <= handOverBlockSize)
        result = h ? h->handOverPage(text, command == ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER) : 2;
    // Result 1 tells the user, naming the page by its title or, if that is empty, its location.
    // Result 2, also used when there is no host, goes to the log alone.
    if (result == 1 && h) {
        const QString name = title.isEmpty() ? location.left(260) : title.left(260);
        h->prompts().warning({ .text
            = pf::StringTable::text(IDS_PAGE_TOO_LONG_TO_HAND_OVER).replace(QLatin1String("%s"), name),
            .textId = IDS_PAGE_TOO_LONG_TO_HAND_OVER,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
    }
    if (result == 2)
        qCWarning(lcDesktopCore) << "the page could not be handed over";
}
