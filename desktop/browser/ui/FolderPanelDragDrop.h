#pragma once
// The drops and drags of a folder section's panes: the list's drop target in
// front of the listed folder's own, the section tree's drop target, and
// items dragged out of either pane through the Desktop Manager.

#include "desktop/browser/ui/FolderViewDrops.h"
#include "desktop/browser/ui/ListDragState.h"
#include "platform/com/ComPtr.h"

#include <QList>
#include <QPoint>

class CCtrlBrowserTree;
class CFolderPanelView;

namespace pf::dnd {
class IDataObject;
}

class CFolderPanelDragDrop
{
public:
    explicit CFolderPanelDragDrop(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelDragDrop(const CFolderPanelDragDrop &) = delete;
    CFolderPanelDragDrop &operator=(const CFolderPanelDragDrop &) = delete;

    // The drops of the list and of the section tree (null while there are
    // no windows).
    CFolderListDrops *listDrops() const { return m_listDrops.get(); }
    CFolderTreeDrops *treeDrops() const { return m_treeDrops.get(); }
    // The tree drops' options: the hover delay and expand spots follow the
    // panel owner's settings.
    CFolderTreeDrops::Options treeDropOptions() const;

    // The list's drop target for the folder the list shows now, and gone.
    void installListDrops();
    void dropListDrops();
    // The listed folder's own target is no longer wrapped.
    void unhookFolder();
    // The section tree takes drops while its window exists.
    void registerTree(CCtrlBrowserTree *tree);
    void revokeTree();

    // The list's selection dragged out; the "Shell Object Offsets" of a
    // drag of several icons: the pointer's point in the list, then each
    // item's position from it (focused first).
    bool beginListDrag();
    bool addListDragOffsets(pf::dnd::IDataObject *data, const QList<int> &rows, QPoint anchor);
    // A folder of the tree in front dragged out.
    bool beginTreeDrag(quintptr node, const QPoint &point);

private:
    CFolderPanelView &m_folderView;
    pf::ComPtr<CFolderListDrops> m_listDrops;
    pf::ComPtr<CFolderTreeDrops> m_treeDrops;
    const void *m_hookedFolder = nullptr;
    CListDragState m_listDrag; // while items are dragged out of the list
};
