/*
 * Keeps a section's pages, the windows they stand in and the tab shown, and tells the panel when
 * these change. CreateViewWindows makes the windows and then page 0; AddPage puts previewers
 * beside it, and CloseContent undoes this in reverse. The page list, the current index and the
 * limit lists must stay in step, so selecting, closing and locking go through methods that update
 * them together. A choice of tab travels from SelectPage through the page bar to OnPageSelected,
 * or straight there when the bar shows another view's pages. The browsing commands are refusals
 * that folder views override.
 */
#include "desktop/panels/ZR_PanelView.h"

#include "desktop/content/IDesktopSectionService.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_Panel.h"
#include "interfaces/IPathResolver.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/Search.h"

#include <algorithm>
#include <new>

namespace {

// The folder classes of our own libraries: the links library's and the
// archive folders'.
bool isOwnLibraryClass(const pf::Guid &clsid)
{
    using namespace pf::shell;
    for (const pf::Guid &own : { CLSID_LinksRoot, CLSID_ZipFolder, CLSID_ArjFolder, CLSID_TarFolder,
             CLSID_RarFolder, CLSID_LhaFolder, CLSID_JarFolder, CLSID_EarFolder, CLSID_WarFolder })
        if (clsid == own)
            return true;
    return false;
}

} // namespace

CZR_PanelView::CZR_PanelView(CZR_Panel *panel)
    : m_panel(panel)
{
}

// Virtual calls made from here stop at this class, so the PageClosing that releasePages calls is
// the empty one. A derived view gets its own PageClosing and ContentWindowsClosing when
// CloseContent runs before the last Release.
CZR_PanelView::~CZR_PanelView()
{
    if (m_panel)
        m_panel->OnViewClosing(this);
    releasePages();
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->destroySectionWindows(m_windows);
}

void CZR_PanelView::Release()
{
    // The count is a plain int, which is enough on the one thread the view lives on. Nothing may
    // touch a member after the delete.
    if (--m_refs == 0)
        delete this;
}

pf::HResult CZR_PanelView::QueryService(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    if (iid == IID_IPathResolver) {
        CZR_PathResolver *resolver = GetPathResolver(true);
        if (!resolver)
            return pf::E_NOINTERFACE;
        *out = static_cast<IPathResolver *>(resolver);
        return pf::S_OK;
    }
    // Each link of this chain may be missing, and a null is passed down it, so the branches below
    // answer E_NOINTERFACE without a host. The path resolver is handled earlier because it needs
    // no panel.
    IPanelOwner *owner = m_panel ? m_panel->owner() : nullptr;
    IPanelCommandHost *host = owner ? owner->commandHost() : nullptr;
    if (iid == IID_IDesktopSectionService) {
        CZRO_CabinetManager *cabinets = host ? host->cabinets() : nullptr;
        if (!cabinets)
            return pf::E_NOINTERFACE;
        // The cabinets' own failure codes are folded into E_NOINTERFACE, so the asker has one
        // answer to test for.
        const pf::HResult r = cabinets->QueryInterface(iid, out);
        return pf::failed(r) ? pf::E_NOINTERFACE : r;
    }
    if (iid == IID_ILinkLibraryHost) {
        // Any other hosted view would get write access to the desktop file.
        if (!isOwnLibraryClass(HostedFolderClass()))
            return pf::E_NOINTERFACE;
        const CZR_LinkLibraryHost::Application *application = host ? host->linkLibraryApplication() : nullptr;
        if (!application)
            return pf::E_NOINTERFACE;
        CZR_LinkLibraryHost *linkHost = new (std::nothrow) CZR_LinkLibraryHost(application);
        if (!linkHost)
            return pf::E_NOINTERFACE;
        const pf::HResult r = linkHost->QueryInterface(iid, out);
        // After a failed query nobody else holds the new host, so it is deleted here; after a
        // successful one it belongs to the caller's reference.
        if (pf::failed(r)) {
            delete linkHost;
            *out = nullptr;
        }
        return r;
    }
    return pf::E_NOINTERFACE;
}

bool CZR_PanelView::AttachSection(CZRO_Section *section)
{
    m_limits.create();
    // A borrowed pointer: the view neither counts nor deletes the section, and Close clears it.
    m_section = section;
    return section != nullptr;
}

// No section, a section without a link and a link with an empty address all give 0, and
// CreateViewWindows then refuses to open.
int CZR_PanelView::GetLinkState() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    return link && !link->GetAddressOrPath().isEmpty() ? 1 : 0;
}

bool CZR_PanelView::CreateViewWindows(int)
{
    // Already open counts as success, so a repeated call makes no second set of windows or pages.
    if (m_open)
        return true;
    if (!CanShowContent())
        return false;
    const SectionViewWindows own = MakeContentWindows();
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        m_windows = windows->createSectionWindows(this, own);
    else
        m_windows = own;
    m_open = true;
    // Comes after m_windows is set, because page 0 takes its window from there.
    makeFirstPage();
    return true;
}

void CZR_PanelView::CloseContent()
{
    if (!m_open)
        return;
    // Cleared before anyone is told, so a call that comes back in during the close finds the view
    // shut: a second CloseContent returns at once and AddPage refuses.
    m_open = false;
    if (m_panel)
        m_panel->OnViewClosing(this);
    // Pages go before the windows: PageClosing is promised a page whose window is still set, and
    // previewer windows are made inside the list window destroyed below.
    releasePages();
    ContentWindowsClosing();
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->destroySectionWindows(m_windows);
    m_windows = {};
    if (m_panel)
        m_panel->RemoveView(this);
}

void CZR_PanelView::Close()
{
    m_active = false;
    CloseContent();
    // Dropped last, since whoever is called during CloseContent may still ask for the section's
    // name or location.
    m_section = nullptr;
}

void CZR_PanelView::OnSectionChanged()
{
    // A closed view has nothing to update; CreateViewWindows reads the section afresh when it
    // opens.
    if (!m_open)
        return;
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->updateSectionWindows(this, m_windows);
}

void CZR_PanelView::OnLinkChanged(bool)
{
    OnSectionChanged();
}

void CZR_PanelView::Activate(bool active, int)
{
    m_active = active;
}

pf::HResult CZR_PanelView::GetSelectionDataObject(pf::dnd::IDataObject **out) const
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    return pf::E_NOTIMPL;
}

// Both pointers are written without a test, so the caller must pass valid ones.
int CZR_PanelView::GetCurrentItemInfo(QString *text, QVariant *icon) const
{
    *text = GetLocationText();
    *icon = QVariant();
    return 1;
}

QString CZR_PanelView::GetLocationText() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    return link ? CZR_Link::ReadablePath(link->GetAddressOrPath()) : QString();
}

QString CZR_PanelView::GetPresentItemText() const
{
    // Page 0 and the -1 of a closed view skip this block, and a page with an empty address falls
    // out of it; each ends in the section's location text.
    if (m_currentPage > 0 && m_currentPage < int(m_pages.size())) {
        // A search page is named, not addressed.
        if (m_pages[std::size_t(m_currentPage)]->pageType == 2)
            return pf::loadString(IDS_SEARCH_PAGE_LOCATION);
        const QString &address = m_pages[std::size_t(m_currentPage)]->address;
        if (!address.isEmpty())
            return address;
    }
    return GetLocationText();
}

QString CZR_PanelView::sectionName() const
{
    return m_section ? m_section->GetDisplayName() : QString();
}

QString CZR_PanelView::CurrentFolder(int) const
{
    return {};
}

QString CZR_PanelView::LinkFolder() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    if (!link)
        return {};
    const QString path = link->GetDisplayPath(true, false);
    // A leading slash marks a folder path; other link text, such as "about:blank", gives an empty
    // string.
    return path.startsWith(QLatin1Char('/')) ? path : QString();
}

bool CZR_PanelView::BrowseToFolder(const QString &, unsigned)
{
    return false;
}

bool CZR_PanelView::BrowseToList(const pf::u8 *, unsigned)
{
    return false;
}

bool CZR_PanelView::BrowseToNamedItem(const QString &)
{
    return false;
}

bool CZR_PanelView::InvokeVerb(int, const QString &)
{
    return false;
}

bool CZR_PanelView::GoUpFolder()
{
    return false;
}

void CZR_PanelView::RefreshView(int, bool) { }

bool CZR_PanelView::GoSectionHome()
{
    return false;
}

bool CZR_PanelView::SelectRootFolder()
{
    return false;
}

void CZR_PanelView::ViewReady()
{
    // The listener stays set after the call, so it hears of later navigations too until
    // setReadyListener replaces it.
    if (m_readyListener)
        m_readyListener();
}

// ---- pages

void CZR_PanelView::makeFirstPage()
{
    releasePages();
    const auto page = newPageRecord();
    page->title = sectionName();
    page->address = GetLocationText();
    // The section's own content window stands for page 0 when there is one, else the bare list
    // window.
    page->pageWnd = m_windows.content ? m_windows.content : m_windows.list;
    page->locked = true;
    m_pages.push_back(page);
    m_currentPage = 0;
    m_limits.create();
    // Page 0 is locked and takes one tab off the allowance: with 10 tabs allowed, the page list
    // may hold 9. ClosePage and the locking code keep to the same sum.
    m_limits.setMaximum(m_limits.maxPageTabs() - 1);
    refreshBar();
}

void CZR_PanelView::releasePages()
{
    // The bar may have moved on to another view's list by now, and that one must be left alone.
    if (m_pageBar && m_pageBar->pages() == &m_pages)
        m_pageBar->Detach();
    // The list is emptied before any page is told, so a callback that looks at the view sees no
    // pages and cannot upset the loop, which runs over the local copy.
    PageList pages;
    pages.swap(m_pages);
    m_currentPage = -1;
    for (const auto &page : pages) {
        m_limits.drop(page.get());
        // The callback is cut before the page is taken apart, so no close request for it can come
        // back to this view.
        page->closeCallback = nullptr;
        PageClosing(page.get());
        page->pageWnd = nullptr;
        page->link.reset();
    }
}

void CZR_PanelView::refreshBar()
{
    // The bar is given the address of m_pages, not a list of its own; comparing pages() with
    // &m_pages elsewhere tells whether it still shows this view.
    if (m_pageBar)
        m_pageBar->SetPages(&m_pages, m_currentPage);
}

void CZR_PanelView::AttachPageBar(IPageBar *bar)
{
    // The old bar is detached when a different one, or null, takes its place; the same bar passed
    // again is just refreshed.
    if (m_pageBar && m_pageBar != bar && m_pageBar->pages() == &m_pages)
        m_pageBar->Detach();
    m_pageBar = bar;
    refreshBar();
}

int CZR_PanelView::AddPage(int position, IPreviewer *previewer)
{
    // A closed view has no list window to make the previewer's window in.
    if (!m_open || !previewer)
        return -1;
    const auto page = newPageRecord();
    // On failure the new record is simply let go; it has not reached the list or the bar yet.
    if (!page->link.Attach(previewer))
        return -1;
    if (!previewer_ops::Window(previewer))
        previewer_ops::CreateWindow(previewer, m_windows.list, 0x4000);
    // The previewer makes its window hidden: the page bar shows it.
    page->pageWnd = previewer_ops::Window(previewer);
    previewer_ops::Title(previewer, &page->title);
    // Titles are cut to 260 characters, and an empty one gets the blank-page text so that the tab
    // has a label.
    page->title = page->title.left(260);
    if (page->title.isEmpty())
        page->title = pf::StringTable::text(IDS_PAGE_BLANK);
    // The page bar's preview icon until the page has icons of its own.
    page->iconKind = 1;
    previewer_ops::Location(previewer, &page->address);
    return InsertPage(position, page);
}

bool CZR_PanelView::ClosePage(int index)
{
    if (index <= 0 || index >= int(m_pages.size()))
        return false;
    // Held until it has gone: the array lets go of it below.
    const pf::ComPtr<CPageRecord> page = m_pages[std::size_t(index)];
    // The right neighbour takes over, or the left one when the last page closes. With pages 0 to
    // 3, closing 2 selects 3, and closing 3 selects 2.
    if (index == m_currentPage) {
        // Selecting touches the neighbour into its list; the page is looked
        // for again in case that closed it already.
        SelectPage(index + 1 < int(m_pages.size()) ? index + 1 : index - 1);
        const auto at = std::find(m_pages.begin(), m_pages.end(), page);
        if (at == m_pages.end())
            return true;
        index = int(at - m_pages.begin());
    }
    // Out of the array first: a limit list given its pages back below
    // must not take this one.
    page->closeCallback = nullptr;
    m_pages.erase(m_pages.begin() + index);
    // Pages after the gap move down by one. Closing 2 of 0 to 3 has made 3 current; it now sits at
    // 2, so the index follows it.
    if (m_currentPage > index)
        --m_currentPage;
    m_limits.drop(page.get());
    // A locked page had taken one place from the page list's maximum, and its close gives that
    // back: a maximum of 8 becomes 9.
    if (page->locked) {
        page->locked = false;
        m_limits.setMaximum(m_limits.pages().maxCount() + 1);
    }
    // The Desktop Manager keeps no previewer per page (the ones it gives out
    // come back through ReleasePreviewer), so it has nothing to forget.
    refreshBar();
    // Told after the list and the bar have let go of the page, but while its window is still
    // there.
    PageClosing(page.get());
    page->pageWnd = nullptr;
    // A search page's window holds the page: both go.
    page->searchPage = nullptr;
    if (auto destroy = std::move(page->destroyWindow))
        destroy();
    // The previewer takes its window with it.
    page->link.reset();
    return true;
}

void CZR_PanelView::CloseAllPages(bool keepCurrent, bool choose, bool ask)
{
    if (ask && !choose) {
        IPanelOwner *owner = m_panel ? m_panel->owner() : nullptr;
        IPanelCommandHost *host = owner ? owner->commandHost() : nullptr;
        CPageOptions *options = host ? host->pageOptions() : nullptr;
        // Without page options the question is asked; without a host nobody can answer, which
        // counts as no, and nothing closes.
        if (!options || options->confirmCloseAll) {
            bool dontAsk = false;
            const bool yes = host
                && host->askQuestion(
                    IDS_REMOVE_ALL_PAGE_TABS, pf::StringTable::text(IDS_REMOVE_ALL_PAGE_TABS), &dontAsk);
            if (dontAsk && options)
                options->confirmCloseAll = 0;
            if (!yes)
                return;
        }
    }
    // Starts at 1, so page 0 is not marked here. With pages 0 to 3, page 2 current and kept, 1 and
    // 3 are marked, and 3 closes first.
    for (int i = 1; i < int(m_pages.size()); ++i)
        m_pages[i]->markedForClose = !(keepCurrent && i == m_currentPage);
    if (choose) {
        IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr;
        if (!windows || !windows->choosePagesToClose(m_pages)) {
            for (const auto &page : m_pages)
                page->markedForClose = false;
            return;
        }
    }
    // The last marked page each time: a close can give a limit list its
    // pages back, and that list may close others on the way.
    for (;;) {
        int last = int(m_pages.size()) - 1;
        while (last >= 1 && !m_pages[std::size_t(last)]->markedForClose)
            --last;
        // A refused close ends the loop, which would otherwise find the same marked page again
        // without end.
        if (last < 1 || !ClosePage(last))
            break;
    }
}

int CZR_PanelView::SelectPage(int index)
{
    // Choosing the current page or an index out of range changes nothing, and the index comes back
    // as it was given.
    if (index == m_currentPage || index < 0 || index >= int(m_pages.size()))
        return index;
    if (m_pageBar && m_pageBar->pages() == &m_pages)
        m_pageBar->SelectPage(index); // the bar's choice comes back to OnPageSelected
    else
        OnPageSelected(index);
    return index;
}

void CZR_PanelView::OnPageSelected(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return;
    // The page bar shows and hides the pages' windows.
    const bool changed = index != m_currentPage;
    // Set before the touch, which can close other pages; ClosePage then shifts m_currentPage,
    // while `index` may go stale. The text for the panel is therefore read through m_currentPage.
    m_currentPage = index;
    m_limits.touch(m_pages[std::size_t(index)].get());
    // The list caption and the address bar follow the page shown.
    if (changed && m_panel) {
        m_panel->OnViewChanged(this);
        m_panel->OnViewPathChanged(this, GetPresentItemText());
    }
}

bool CZR_PanelView::LockPage(int index, int state)
{
    // The menu's page counts when the menu was opened over the list pane on a tab; otherwise the
    // current page is meant.
    if (index == -1) {
        const CZR_Panel::MenuContext *menu = m_panel ? &m_panel->menuContext() : nullptr;
        index = menu && menu->pane == CZR_Panel::ListPane && menu->pageIndex >= 0 ? menu->pageIndex
                                                                                  : m_currentPage;
    }
    if (index < 1 || index >= int(m_pages.size()))
        return false;
    CPageRecord *page = m_pages[std::size_t(index)].get();
    if (page->pageType == 2)
        return false;
    // State -1 on a locked page gives false, so it is unlocked; 0 unlocks and other values lock. A
    // page already in the wanted state returns false, as nothing changed.
    const bool locked = state == -1 ? !page->locked : state != 0;
    if (locked == page->locked)
        return false;
    setLocked(index, locked);
    return true;
}

void CZR_PanelView::StopAllPages()
{
    for (int i = int(m_pages.size()) - 1; i >= 0; --i)
        if (IPreviewer *p = m_pages[std::size_t(i)]->link.previewer())
            previewer_ops::WebCommand(p, 4662, 0);
}

int CZR_PanelView::FindPageOfObject(const IPreviewer *previewer) const
{
    // Pages without a previewer hold null, so a null argument would match one of them.
    if (!previewer)
        return -1;
    for (int i = int(m_pages.size()) - 1; i >= 0; --i)
        if (m_pages[std::size_t(i)]->link.previewer() == previewer)
            return i;
    return -1;
}

CPreviewerLink *CZR_PanelView::GetPageLink(int index) const
{
    if (index < 0 || index >= int(m_pages.size()))
        return nullptr;
    CPreviewerLink &link = m_pages[std::size_t(index)]->link;
    // The pointer leads into the page's record, so it is good for as long as that record lives.
    return link.isValid() ? &link : nullptr;
}

bool CZR_PanelView::SetPageIcons(
    const IPreviewer *previewer, const QVariant &smallIcon, const QVariant &largeIcon)
{
    const int index = FindPageOfObject(previewer);
    if (index < 0)
        return false;
    CPageRecord *page = m_pages[std::size_t(index)].get();
    page->smallIcon = smallIcon;
    page->largeIcon = largeIcon;
    page->iconsOwned = true;
    page->iconKind = 7;
    // When the bar shows another view, the icons wait in the record.
    if (m_pageBar && m_pageBar->pages() == &m_pages)
        m_pageBar->RefreshTab(index);
    return true;
}

void CZR_PanelView::RefreshPageTitles()
{
    if (!m_pages.empty()) {
        m_pages.front()->title = sectionName();
        m_pages.front()->address = GetLocationText();
    }
    for (std::size_t i = 1; i < m_pages.size(); ++i) {
        if (IPreviewer *p = m_pages[i]->link.previewer()) {
            QString title;
            // A previewer that fails or has no title yet leaves the old tab text standing.
            if (pf::succeeded(previewer_ops::Title(p, &title)) && !title.isEmpty())
                m_pages[i]->title = title;
        }
    }
    if (m_pageBar && m_pageBar->pages() == &m_pages)
        m_pageBar->RefreshTabTexts();
}
