#pragma once
// What a folder section's commands run on: the front tree's selection, a
// tree node's item through the engine's item menus, the list's selection,
// the panel's browsing into the trees and the panes' keys.

#include "desktop/browser/ShellItemData.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QByteArray>

class CCtrlBrowserTree;
class CFolderPanelView;
class QWidget;

class CFolderPanelCommands
{
public:
    explicit CFolderPanelCommands(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelCommands(const CFolderPanelCommands &) = delete;
    CFolderPanelCommands &operator=(const CFolderPanelCommands &) = delete;

    // The front tree's selected node unless it is the root; 0 otherwise.
    quintptr selectedNonRoot() const;
    // Runs the verb on the node's item through the engine's item menus,
    // with the node of the tree as the command's target.
    bool runOnNode(CCtrlBrowserTree *tree, quintptr node, const QByteArray &verb, QWidget *anchor);
    // The tree the running command's node belongs to, and that node, while
    // the tree still holds it; else the list's tree and node.
    CCtrlBrowserTree *commandTarget(quintptr *node) const;
    bool listHasSelection() const;
    void postToMainWindow(unsigned id);
    // The panel's browsing: its flags' low four bits name the trees tried
    // besides the section tree; the list shows the folder also when the tree
    // had it selected already.
    bool browseTo(const pf::u8 *list, unsigned flags);
    // SelectPathInTree; when none of the trees holds the path, the parent's
    // node in the list's tree is read again and the path tried once more.
    pf::HResult selectPathOrReadAgain(const pf::u8 *list, int trees, bool switchTab);
    // The list's folder is a folder of the links library that shows another
    // folder (a virtual or foreign folder): its items are looked up below it.
    bool listShowsLinkedFolder() const;
    // The engine item of the folder the pane shows (the tree's caret, the
    // list's folder); 0 when none.
    HTREEITEM paneFolderItem(int pane) const;
    // Backspace goes up in both panes.
    void installKeys();

private:
    CFolderPanelView &m_folderView;
};
