#include "desktop/panels/PanelPageTabs.h"

#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/SearchPage.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QUrl>

int CPanelPageTabs::showError(int stringId)
{
    IPanelCommandHost *h = m_panel.m_owner ? m_panel.m_owner->commandHost() : nullptr;
    if (h) {
        h->prompts().error({ .text = pf::StringTable::text(stringId),
            .textId = stringId,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_ERROR),
            .captionId = IDS_VELUNOR_DESKTOP_ERROR });
    }
    return -1;
}

void CPanelPageTabs::requestCaptionUpdate()
{
    if (m_panel.m_owner)
        m_panel.m_owner->panelCaptionsChanged(&m_panel);
}

void CPanelPageTabs::refreshCaptions()
{
    m_panel.UpdatePaneCaptions();
}

void CPanelPageTabs::AttachPageWindows(IPageBar *listBar, IPageBar *previewBar, IPreviewFrame *frame)
{
    m_panel.m_listPageBar = listBar;
    m_panel.m_previewPageBar = previewBar;
    m_panel.m_previewFrame = frame;
    if (m_panel.m_listPageBar) {
        m_panel.m_listPageBar->setPageCallback(
            [this](int code, int index) { OnListPageBarEvent(code, index); });
        // The page-tab menu is the shown view's.
        m_panel.m_listPageBar->setMenuCallback([this](int index, int x, int y) {
            if (m_panel.m_pageView && m_panel.m_listPageBar->pages() == &m_panel.m_pageView->pages())
                m_panel.m_pageView->ShowPageMenu(x, y, index);
        });
    }
    if (m_panel.m_previewPageBar)
        m_panel.m_previewPageBar->setPageCallback(
            [this](int code, int index) { m_panel.OnPreviewPageBarEvent(code, index); });
    if (m_panel.m_previewFrame)
        m_panel.preview().CreatePreviewer();
}

void CPanelPageTabs::bindPageView(CZR_PanelView *view)
{
    if (view == m_panel.m_pageView
        && (!view || (m_panel.m_listPageBar && view->pageBar() == m_panel.m_listPageBar)))
        return;
    const std::vector<pf::ComPtr<CPageRecord>> parked = view != m_panel.m_pageView
        ? m_panel.ParkViews(m_panel.m_pageView)
        : std::vector<pf::ComPtr<CPageRecord>>();
    if (m_panel.m_pageView)
        m_panel.m_pageView->AttachPageBar(nullptr);
    m_panel.m_pageView = view;
    if (m_panel.m_pageView && m_panel.m_listPageBar)
        m_panel.m_pageView->AttachPageBar(m_panel.m_listPageBar);
    else if (m_panel.m_listPageBar)
        m_panel.m_listPageBar->Detach();
    m_panel.RestoreParkedViews(view, parked);
}

void CPanelPageTabs::OnListPageBarEvent(int event, int index)
{
    if (event == 1 && m_panel.m_listPageBar) {
        const QPoint at = m_panel.m_listPageBar->menuPoint();
        m_panel.ShowPageMenu(CZR_Panel::ListPane, index, at.x(), at.y());
        return;
    }
    if (event == 3 && m_panel.m_pageView) {
        m_panel.m_pageView->OnPageSelected(index);
        requestCaptionUpdate();
    }
}

int CPanelPageTabs::FindSearchPage(const CSearchPage *page) const
{
    if (!m_panel.m_activeView || !page)
        return -1;
    const PageList &pages = m_panel.m_activeView->pages();
    for (int i = 0; i < int(pages.size()); ++i)
        if (pages[std::size_t(i)]->searchPage == page)
            return i;
    return -1;
}

CSearchPage *CPanelPageTabs::currentSearchPage() const
{
    if (!m_panel.m_activeView)
        return nullptr;
    const PageList &pages = m_panel.m_activeView->pages();
    const int current = m_panel.m_activeView->currentPage();
    if (current <= 0 || current >= int(pages.size()))
        return nullptr;
    // The record names the page it shows; its window holds it.
    return pages[std::size_t(current)]->searchPage;
}

void CPanelPageTabs::SetSearchPageLimit(int count)
{
    for (CPanelTabsModel *tabs : { m_panel.m_treeTabs, m_panel.m_listTabs })
        for (int row = 0; tabs && row < tabs->RowCount(); ++row)
            for (int tab = 0; tab < tabs->TabCount(row); ++tab)
                if (CZR_PanelView *view = tabs->TabView(row, tab))
                    view->SetSearchPageLimit(count);
}

bool CPanelPageTabs::CloseSearchPage(const CSearchPage *page)
{
    const int index = FindSearchPage(page);
    return index > 0 && m_panel.m_activeView->ClosePage(index);
}

CPageRecord *CPanelPageTabs::findRecord(const IPreviewer *previewer, const PageList *list, int *index) const
{
    const PageList &pages = list ? *list : m_panel.m_previewPages;
    const int i = m_panel.FindPage(previewer, &pages);
    if (index)
        *index = i;
    return i >= 0 ? pages[std::size_t(i)].get() : nullptr;
}

IPageBar *CPanelPageTabs::barOf(const PageList *list) const
{
    if (!list || list == &m_panel.m_previewPages)
        return m_panel.m_previewPageBar;
    return m_panel.m_listPageBar && m_panel.m_listPageBar->pages() == list ? m_panel.m_listPageBar : nullptr;
}

std::vector<CZR_Panel::OpenWebPage> CPanelPageTabs::OpenWebPages() const
{
    std::vector<CZR_Panel::OpenWebPage> out;
    for (int r = 0; r < m_panel.m_treeTabs->RowCount(); ++r)
        for (int t = 0; t < m_panel.m_treeTabs->TabCount(r); ++t) {
            const CZR_PanelView *v = m_panel.m_treeTabs->TabView(r, t);
            for (int i = 1; v && i < v->GetPageCount(); ++i) {
                const CPageRecord &page = *v->pages()[std::size_t(i)];
                IPreviewer *previewer = page.link.previewer();
                if (!previewer)
                    continue;
                QString path = previewer_ops::Path(previewer);
                if (path.isEmpty())
                    path = page.address;
                if (path.isEmpty() || QDir::isAbsolutePath(path) || QUrl(path).isLocalFile())
                    continue;
                QString title;
                if (pf::failed(previewer_ops::Title(previewer, &title)) || title.isEmpty())
                    title = page.title;
                out.push_back({ previewer, title, path.left(2048),
                    v == m_panel.m_activeView && i == v->currentPage() });
            }
        }
    return out;
}

void CPanelPageTabs::releasePreviewPages()
{
    if (m_panel.m_previewPageBar)
        m_panel.m_previewPageBar->Detach();
    PageList pages;
    pages.swap(m_panel.m_previewPages);
    m_panel.m_currentPreviewPage = -1;
    m_panel.m_activePreview = nullptr;
    m_panel.m_boundPreview = nullptr;
    for (const auto &page : pages) {
        page->pageWnd = nullptr;
        page->link.reset();
    }
    if (IPreviewer *own = m_panel.m_previewer.previewer()) {
        // The preview pane stops and closes its viewer before it goes.
        previewer_ops::WebCommand(own, 4662, 1);
        previewer_ops::CloseViewer(own);
        own->SetSite(nullptr);
    }
    m_panel.m_previewer.reset();
}

void CPanelPageTabs::setSearchPageMaker(CZR_Panel::SearchPageMaker maker)
{
    CZR_Panel::s_searchPageMaker = std::move(maker);
}
