#pragma once
// The page bars of a panel and what hangs on them: the list pane's bar bound
// to the active section view, the preview pane's pages let go, the search
// pages of the active view, the open web pages, the captions' refresh and
// the errors the page commands report.

#include "desktop/panels/PageRecord.h"
#include "desktop/panels/ZR_Panel.h"

#include <vector>

class CPageOptions;
class CSearchPage;
class CZR_PanelView;
class IPageBar;
class IPreviewFrame;
class IPreviewer;

class CPanelPageTabs
{
public:
    explicit CPanelPageTabs(CZR_Panel &panel)
        : m_panel(panel)
    {
    }
    CPanelPageTabs(const CPanelPageTabs &) = delete;
    CPanelPageTabs &operator=(const CPanelPageTabs &) = delete;

    // The page bars and the preview frame (the windows' ones, or a test's).
    void AttachPageWindows(IPageBar *listBar, IPageBar *previewBar, IPreviewFrame *frame);
    // Puts the active view's pages on the list pane's page bar.
    void bindPageView(CZR_PanelView *view);
    // The list pane's page bar chose a page of the section view.
    void OnListPageBarEvent(int event, int index);
    // The preview pane's pages and the panel's own previewer go.
    void releasePreviewPages();
    // The pages of the list or the preview pane, and their bar.
    IPageBar *barOf(const PageList *list) const;
    CPageRecord *findRecord(const IPreviewer *previewer, const PageList *list, int *index = nullptr) const;
    // The web pages open in the section views' page tabs (a page whose path
    // is a file-system path is none), by drawer, section and page; `current`
    // marks the active view's current page. The previewers are not counted.
    std::vector<CZR_Panel::OpenWebPage> OpenWebPages() const;
    // The page the previewer shows (preview pane or active view) takes its
    // title and location again.
    void FollowPageTexts(IPreviewer *previewer);
    // The page options of the Desktop Manager; none headless.
    CPageOptions *pageOptions() const;

    // The shell's icons of a path are installed by the widget layer; without
    // them a path has no icon.
    static void setFileIcons(CZR_Panel::FileIcons icons);
    static QVariant fileIcon(const QString &path, bool large);

    // The window of a search page is made by the widget layer (see
    // CZR_Panel::SearchPageMaker); headless none: no search page opens.
    static void setSearchPageMaker(CZR_Panel::SearchPageMaker maker);
    // The search page's tab in the active view (the index there), or -1.
    int FindSearchPage(const CSearchPage *page) const;
    // Every section view of the panel keeps at most `count` search pages.
    void SetSearchPageLimit(int count);
    bool CloseSearchPage(const CSearchPage *page);
    // The search page the active view shows, or null.
    CSearchPage *currentSearchPage() const;

    // The captions (and the main window's title) follow.
    void refreshCaptions();
    void requestCaptionUpdate();
    int showError(int stringId);

private:
    CZR_Panel &m_panel;
};
