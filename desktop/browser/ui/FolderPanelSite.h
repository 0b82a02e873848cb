#pragma once
// The previewers a folder section hosts, as its pages see them: the page
// that holds a previewer, a page's state icon, and the site let go.

class CFolderPanelView;
class IPreviewer;

class CFolderPanelPreviewers
{
public:
    explicit CFolderPanelPreviewers(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelPreviewers(const CFolderPanelPreviewers &) = delete;
    CFolderPanelPreviewers &operator=(const CFolderPanelPreviewers &) = delete;

    // The site lets go of the view (its previewers may outlive it).
    void detachPreviewerSite();
    // The page index holding the previewer: a page's, or 0 for the hosted
    // view's; -1 for none.
    int pageOfPreviewer(IPreviewer *previewer) const;
    void setPageState(int index, int state);

private:
    CFolderPanelView &m_folderView;
};
