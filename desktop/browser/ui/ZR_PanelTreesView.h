#pragma once
// CZR_PanelTreesView: the view that keeps a panel's optional folder trees
// (up to four: start folder, shell desktop, history, favourites) in step
// with the shell namespace. It owns no window: the panel hands it the trees
// it made (SetTrees) and the view applies every change notice of the engine
// to each of them. Notices for items no tree shows are ignored.
//
// Ownership: the trees are the panel's (watched, never deleted here); the
// view is the panel's and leaves the engine's listeners when it goes.
// Threading: the main thread only (the engine notifies there).

#include "desktop/browser/ChangeListener.h"
#include "desktop/panels/ZR_PanelView.h"

#include <QPointer>

#include <array>
#include <functional>

class CCtrlBrowserTree;
class CShellBrowserEngine;

class CZR_PanelTreesView : public CZR_PanelView, public ChangeListener
{
public:
    static constexpr int maxTrees = 4;

    CZR_PanelTreesView(CZR_Panel *owner, CShellBrowserEngine *engine);
    ~CZR_PanelTreesView() override;

    // The non-null trees in the order given; the view joins the engine's
    // listeners (once). Calling it again replaces the trees.
    void SetTrees(
        CCtrlBrowserTree *first, CCtrlBrowserTree *second, CCtrlBrowserTree *third, CCtrlBrowserTree *fourth);
    int treeCount() const { return m_count; }
    CCtrlBrowserTree *treeAt(int index) const;
    // Leaves the engine's listeners and forgets the trees.
    void Detach();

    // What the owner panel does for its section views (the panel's
    // ReleaseViewsShowing and its refresh of the views that show an item):
    // a node of the tree is about to go / the item changed its name or its
    // root went away.
    using NodeGoing = std::function<void(CCtrlBrowserTree *tree, quintptr node)>;
    using ItemShown = std::function<void(HTREEITEM item)>;
    void setNodeGoing(NodeGoing call) { m_nodeGoing = std::move(call); }
    void setItemShown(ItemShown call) { m_itemShown = std::move(call); }

    // ChangeListener (each notice applied to every tree)
    void ItemChanged(HTREEITEM item) override;
    void ItemUpdated(HTREEITEM item, const pf::u8 *list) override;
    void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) override;
    void ItemsRemoved(
        HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists) override;
    void ItemRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList) override;
    void ItemReset(HTREEITEM item) override;
    void ItemRefilled(HTREEITEM item) override;
    void ItemsKept(HTREEITEM parent) override;
    void FolderState(HTREEITEM item, bool hasFolders, bool hasFiles) override;
    void DriveStateChanged(HTREEITEM item, const pf::u8 *newList, bool missing) override;
    bool CanRefreshView(int) override { return true; }

private:
    // Runs fn(upkeep) or fn(upkeep, tree) for each tree still there.
    template <typename Fn> void eachTree(Fn fn);

    CShellBrowserEngine *m_engine;
    std::array<QPointer<CCtrlBrowserTree>, maxTrees> m_trees;
    int m_count = 0;
    bool m_listening = false;
    NodeGoing m_nodeGoing;
    ItemShown m_itemShown;
};
