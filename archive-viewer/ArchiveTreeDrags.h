#pragma once
// The folder tree's drag and drop, owned by the tree: drops onto the tree go
// to the drop target of the folder under the pointer (resting on an item's
// button or icon toggles it, the edges scroll), and a drag of a tree item
// carries the folder's own data object. User-interface thread only.

#include "platform/com/ComPtr.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QPoint>

class ArchiveTreeItem;
class CArchiveFolderTree;

class CArchiveTreeDrags
{
public:
    explicit CArchiveTreeDrags(CArchiveFolderTree &tree);
    ~CArchiveTreeDrags();
    CArchiveTreeDrags(const CArchiveTreeDrags &) = delete;
    CArchiveTreeDrags &operator=(const CArchiveTreeDrags &) = delete;

    // Registers the tree as a drop target; remove() takes it back.
    void install();
    void remove();

    // The mouse on the tree: a press on an item, then a move out of a 10 by
    // 10 square with a button held starts the item's drag (true: the move is
    // taken), a release ends the watch.
    void press(ArchiveTreeItem *item, QPoint at);
    bool move(QPoint at, Qt::MouseButtons buttons);
    void release();

    // Drags the item's data object from its parent folder.
    void startDrag(ArchiveTreeItem *item);

private:
    class DropTarget;

    CArchiveFolderTree &m_tree;
    pf::ComPtr<pf::dnd::IDropTarget> m_dropTarget;
    QPoint m_pressPoint;
    ArchiveTreeItem *m_pressItem = nullptr;
};
