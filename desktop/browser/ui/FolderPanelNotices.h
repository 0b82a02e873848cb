#pragma once
// The list's part in a folder section's change notices: it lets go of a
// folder that goes (or of the section's own folder) and shows the tree's
// selection again once the notice is over.

#include "desktop/browser/ui/BrowserTreeUpkeep.h"
#include "desktop/browser/ui/FolderPanelView.h"

class CFolderPanelNotices
{
public:
    explicit CFolderPanelNotices(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelNotices(const CFolderPanelNotices &) = delete;
    CFolderPanelNotices &operator=(const CFolderPanelNotices &) = delete;

    // The list's folder can still be opened (an archive: its file is there).
    bool listFolderOpens() const;
    // The list's node while it is one of the section tree's, else 0.
    quintptr sectionListNode() const;
    // The list's node is the node or lies in its branch.
    bool listInBranch(quintptr node) const;
    // The list lets go of its folder before the folder's node goes.
    void forgetList();
    // The list shows the tree's selection once the current notice is over.
    void queueListUpdate(int source = CFolderPanelView::SectionTree);
    // Told of a node going: when the list shows it or something below it,
    // the list lets go and the tree's selection moves to a folder that stays.
    CBrowserTreeUpkeep::NodeGoing listLeaves(CBrowserTreeUpkeep &upkeep, bool *moved);
    // The section's own folder went: the tree empties and the panel moves
    // off the view's tab.
    void loseRoot();

private:
    CFolderPanelView &m_folderView;
};
