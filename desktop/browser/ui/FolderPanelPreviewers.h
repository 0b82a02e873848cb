#pragma once
// The previewers a folder section hosts: the hosted view's previewer, the
// site they report to, the page that holds a previewer and a page's state
// icon, and a web-address section's own page.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"

class CFolderPanelView;

class CFolderPanelPreviewers
{
public:
    explicit CFolderPanelPreviewers(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelPreviewers(const CFolderPanelPreviewers &) = delete;
    CFolderPanelPreviewers &operator=(const CFolderPanelPreviewers &) = delete;

    // The site a hosted view's previewer reports to, made when first asked.
    IPreviewerSite *site();
    // The site lets go of the view (its previewers may outlive it).
    void detachPreviewerSite();
    // The hosted view's previewer: a preview view's, or a links view's in
    // play mode (`playing` tells which a links view is in); null for none.
    pf::ComPtr<IPreviewer> hostedPreviewer(bool *playing = nullptr) const;
    // A web-address section's page opens in the list's preview view, with
    // the link's frames and script; false when none shows it.
    bool showSectionPage();
    // The page tab state of a report of type 1 (navigating), 2 (complete)
    // or 3 (progress in percent); -1 for other types.
    static int pageStateOfReport(int type, int percent);
    // The page index holding the previewer: a page's, or 0 for the hosted
    // view's; -1 for none.
    int pageOfPreviewer(IPreviewer *previewer) const;
    void setPageState(int index, int state);

private:
    CFolderPanelView &m_folderView;
    pf::ComPtr<IPreviewerSite> m_site; // a CFolderViewSite, cleared on close
};
