#pragma once
// What a folder section's commands run on: the front tree's selection, a
// tree node's item through the engine's item menus, the list's selection,
// and the panel's browsing into the trees.

#include "desktop/browser/ShellItemData.h"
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

private:
    CFolderPanelView &m_folderView;
};
