#pragma once
// One folder tree's side of the engine's change notices: what any tree that
// shows the engine's items does to its own nodes when an item changes, gains
// or loses children, is renamed, reset or read again. The views that own or
// borrow trees (the panel's trees, the folder sections' trees) call it and
// add their own reactions (the list that follows, the view that goes).
//
// Threading: the main thread only (the engine notifies there).

#include "desktop/browser/ChangeListener.h"

#include <functional>

class CCtrlBrowserTree;
class CShellBrowserEngine;

class CBrowserTreeUpkeep
{
public:
    // Told before a node goes with its branch.
    using NodeGoing = std::function<void(quintptr node)>;

    CBrowserTreeUpkeep(CShellBrowserEngine *engine, CCtrlBrowserTree *tree);

    // The tree's node of the item; 0 when it has none.
    quintptr nodeOf(HTREEITEM item) const;
    // The tree's root item is the item or lies below it.
    bool rootAtOrUnder(HTREEITEM item) const;
    bool showsFiles() const;

    void itemChanged(HTREEITEM item);
    void itemUpdated(HTREEITEM item);
    void itemsAdded(HTREEITEM parent, int count, const AddedItem *items);
    void itemsRemoved(HTREEITEM parent, int count, const HTREEITEM *items, const NodeGoing &going = {});
    void itemRenamed(HTREEITEM item);
    // The folder went: its node closes and forgets its children; the
    // selection inside it moves to a sibling that is still there.
    void itemReset(HTREEITEM item);
    void itemRefilled(HTREEITEM item);
    void itemsKept(HTREEITEM parent, const NodeGoing &going = {});
    void folderState(HTREEITEM item, bool hasFolders, bool hasFiles);

    void collapseReset(quintptr node, bool children);
    void sortChildren(quintptr node);
    void deleteChildren(quintptr node);
    // Another node takes the selection that lay in the node.
    void reselect(quintptr node);

private:
    CShellBrowserEngine *m_engine;
    CCtrlBrowserTree *m_tree;
};
