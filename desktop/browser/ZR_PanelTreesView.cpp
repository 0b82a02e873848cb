/*
 * Keeps up to four browser trees in step with the engine's item tree. SetTrees registers the view
 * as a change listener, and the engine's notices then arrive by item handle; each handler runs
 * through the trees with eachTree, finds the node carrying that handle and changes it there. Nodes
 * can differ from tree to tree, and a tree that has not loaded the item is mostly passed over.
 * Additions and removals edit single nodes, while resets and refills throw the children away and
 * let them be read again. Detach ends the listening and must come before the view goes.
 */
#include "desktop/browser/ZR_PanelTreesView.h"

#include "desktop/browser/CtrlBrowserTree.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/shell/ShellTypes.h"

#include <QGuiApplication>
#include <QTimer>

#include <vector>

namespace {

constexpr pf::u32 kHasSubfolders = 0x80000000u;
constexpr pf::u32 kShowFiles = 0x04;

// The wait cursor while a long insertion runs.
struct WaitCursor
{
    // Override cursors stack, so each set needs its own restore; tying the pair to a lifetime
    // covers every way out of the scope.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

CZR_PanelTreesView::CZR_PanelTreesView(CZR_Panel *owner, CShellBrowserEngine *engine)
    : CZR_PanelView(owner)
    , m_engine(engine)
{
}

CZR_PanelTreesView::~CZR_PanelTreesView()
{
    Detach();
}

void CZR_PanelTreesView::SetTrees(
    CCtrlBrowserTree *first, CCtrlBrowserTree *second, CCtrlBrowserTree *third, CCtrlBrowserTree *fourth)
{
    // Null arguments are skipped and the rest move up: (A, null, B, null) gives a count of 2 with
    // B at index 1, so an index need not match the argument's position.
    m_count = 0;
    for (auto &t : m_trees)
        t = nullptr;
    for (CCtrlBrowserTree *t : { first, second, third, fourth })
        if (t)
            m_trees[size_t(m_count++)] = t;
    // The flag keeps a second SetTrees from registering twice; a refused registration is tried
    // again on the next call.
    if (!m_listening && m_engine)
        m_listening = m_engine->AddChangeListener(this);
}

CCtrlBrowserTree *CZR_PanelTreesView::treeAt(int index) const
{
    return index >= 0 && index < m_count ? m_trees[size_t(index)].data() : nullptr;
}

void CZR_PanelTreesView::Detach()
{
    if (m_listening && m_engine)
        m_engine->RemoveChangeListener(this);
    m_listening = false;
    m_count = 0;
    for (auto &t : m_trees)
        t = nullptr;
}

template <typename Fn> void CZR_PanelTreesView::eachTree(Fn fn)
{
    // A tree the panel destroyed meanwhile is skipped.
    for (int i = 0; i < m_count; ++i)
        if (CCtrlBrowserTree *tree = m_trees[size_t(i)])
            fn(tree);
}

// True when the tree's root is the item or lies below it. Equal handles settle the first case
// without id lists; the second needs both lists, and a missing one answers false.
bool CZR_PanelTreesView::rootAtOrUnder(CCtrlBrowserTree *tree, HTREEITEM item) const
{
    const quintptr root = tree->GetRootItem();
    if (!root || !item)
        return false;
    const HTREEITEM rootItem = tree->GetItemData(root);
    if (rootItem == item)
        return true;
    const pf::u8 *itemList = m_engine->GetItemPidl(item);
    const pf::u8 *rootList = m_engine->GetItemPidl(rootItem);
    return itemList && rootList && CShellBrowserEngine::IsPidlUnder(itemList, rootList);
}

bool CZR_PanelTreesView::showsFiles(CCtrlBrowserTree *tree) const
{
    return tree->fillFlags() & kShowFiles;
}

void CZR_PanelTreesView::collapseReset(CCtrlBrowserTree *tree, quintptr node, bool children)
{
    tree->Expand(node, tve::COLLAPSERESET);
    // Set after the reset, so that the button reflects the caller's answer whatever the collapse
    // did to it.
    tree->SetItemHasChildren(node, children);
    tree->RefreshItem(node);
}

void CZR_PanelTreesView::sortChildren(CCtrlBrowserTree *tree, quintptr node)
{
    CShellBrowserEngine *engine = m_engine;
    // Orders by display name in the user's locale. The icon and state results are required by the
    // call but not used.
    tree->SortChildrenCB(
        node,
        [engine](quintptr a, quintptr b, quintptr) {
            QString na, nb;
            int i = 0, o = 0;
            bool s = false;
            engine->GetItemDisplayInfo(HTREEITEM(a), &na, &i, &o, &s);
            engine->GetItemDisplayInfo(HTREEITEM(b), &nb, &i, &o, &s);
            return na.localeAwareCompare(nb);
        },
        0);
}

void CZR_PanelTreesView::refresh(CCtrlBrowserTree *tree, quintptr node)
{
    tree->RefreshItem(node);
}

void CZR_PanelTreesView::deleteChildren(CCtrlBrowserTree *tree, quintptr node)
{
    // Takes the first child anew on each round, since a deleted node cannot be asked for its
    // sibling.
    while (const quintptr child = tree->GetChildItem(node))
        tree->DeleteItem(child);
}

// Tries the siblings after the node, in order, and takes the first that still exists; failing
// that, the parent. Earlier siblings are not tried, and a root with none leaves the selection
// alone.
void CZR_PanelTreesView::reselect(CCtrlBrowserTree *tree, quintptr node)
{
    for (quintptr next = tree->GetNextSiblingItem(node); next; next = tree->GetNextSiblingItem(next)) {
        const pf::u8 *list = m_engine->GetItemPidl(tree->GetItemData(next));
        if (list && m_engine->ItemExists(list)) {
            tree->SelectItem(next);
            return;
        }
    }
    if (const quintptr parent = tree->GetParentItem(node))
        tree->SelectItem(parent);
}

// ---- the engine's notices

void CZR_PanelTreesView::ItemChanged(HTREEITEM item)
{
    eachTree([&](CCtrlBrowserTree *tree) {
        if (const quintptr node = tree->FindItemByData(quintptr(item), 0))
            refresh(tree, node);
        // A tree showing the item or something below it draws again.
        if (rootAtOrUnder(tree, item))
            tree->update();
    });
}

void CZR_PanelTreesView::ItemUpdated(HTREEITEM item, const pf::u8 *)
{
    const bool hasSubfolders = m_engine->GetItemAttributes(item) & kHasSubfolders;
    eachTree([&](CCtrlBrowserTree *tree) {
        const quintptr node = tree->FindItemByData(quintptr(item), 0);
        if (!node)
            return;
        refresh(tree, node);
        // The plus sign follows the engine's record of the item.
        if (!showsFiles(tree)) {
            // Two cases need a change: no subfolders and no child nodes loses the button, and
            // subfolders under a never-opened node gains it. An opened node with subfolders is
            // left alone, as a reset would close it. Trees with files are excluded because the bit
            // says nothing about files.
            if (!hasSubfolders && !tree->GetChildItem(node))
                collapseReset(tree, node, false);
            else if (hasSubfolders && !tree->IsExpandedOnce(node))
                collapseReset(tree, node, true);
        }
        // The update may have changed the name and so the place among the siblings; the root has
        // none.
        if (node != tree->GetRootItem())
            sortChildren(tree, tree->GetParentItem(node));
    });
}

void CZR_PanelTreesView::ItemsAdded(HTREEITEM parent, int count, const AddedItem *items)
{
    if (count <= 0 || !items)
        return;
    eachTree([&](CCtrlBrowserTree *tree) {
        const quintptr node = tree->FindItemByData(quintptr(parent), 0);
        if (!node)
            return;
        if (!tree->IsExpandedOnce(node)) {
            // Never opened: it only shows that it has something now; the
            // root has no button to press, so it opens.
            tree->SetItemHasChildren(node, true);
            tree->RefreshItem(node);
            if (node == tree->GetRootItem())
                tree->Expand(node, tve::EXPAND);
            return;
        }
        std::unique_ptr<WaitCursor> wait;
        if (count > 50)
            wait = std::make_unique<WaitCursor>();
        for (int i = 0; i < count; ++i) {
            // The search is limited to this node's branch. Skipping what is already there keeps a
            // child that was read during an expansion from appearing twice when its notice comes.
            if (!items[i].item || tree->FindItemByData(quintptr(items[i].item), node))
                continue;
            // The notice only tells about subfolders, so a tree that shows files asks the engine,
            // with its own fill flags, whether there is anything below.
            const bool children = showsFiles(tree) ? m_engine->HasChildren(items[i].item, tree->fillFlags())
                                                   : items[i].hasSubfolders != 0;
            tree->InsertCallbackItem(node, items[i].item, children, tvi::LAST);
        }
        // New nodes go in at the end and one sort follows, rather than a search for the place of
        // each.
        sortChildren(tree, node);
    });
}

void CZR_PanelTreesView::ItemsRemoved(
    HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *)
{
    if (count <= 0 || !items)
        return;
    eachTree([&](CCtrlBrowserTree *tree) {
        const quintptr node = tree->FindItemByData(quintptr(parent), 0);
        if (!node)
            return;
        for (int i = 0; i < count; ++i) {
            const quintptr child = tree->FindItemByData(quintptr(items[i]), node);
            // Only direct children are removed; a hit deeper in the branch is not this parent's
            // child.
            if (!child || tree->GetParentItem(child) != node)
                continue;
            // Views showing the node or something below it let it go first.
            if (m_nodeGoing)
                m_nodeGoing(tree, child);
            tree->DeleteItem(child);
        }
        // The button goes only when both agree: no child node is left and the engine's record
        // shows no subfolders. A folder whose subfolders are merely not loaded keeps it.
        if (!tree->GetChildItem(node) && !(m_engine->GetItemAttributes(parent) & kHasSubfolders))
            collapseReset(tree, node, false);
    });
}

void CZR_PanelTreesView::ItemRenamed(HTREEITEM item, const pf::u8 *, const pf::u8 *)
{
    eachTree([&](CCtrlBrowserTree *tree) {
        const quintptr node = tree->FindItemByData(quintptr(item), 0);
        if (!node || node == tree->GetRootItem())
            return;
        refresh(tree, node);
        sortChildren(tree, tree->GetParentItem(node));
    });
    // Called once per notice, after the trees have the new name, even if no tree has a node for
    // the item.
    if (m_itemShown)
        m_itemShown(item);
}

void CZR_PanelTreesView::ItemReset(HTREEITEM item)
{
    // The folder went: its node closes and forgets its children.
    eachTree([&](CCtrlBrowserTree *tree) {
        // A tree rooted at the folder or below it is left out here: closing the node would empty
        // the whole tree.
        if (!tree->GetRootItem() || rootAtOrUnder(tree, item))
            return;
        const quintptr node = tree->FindItemByData(quintptr(item), 0);
        if (!node)
            return;
        // Read before the children are deleted, because afterwards the caret may be gone or moved
        // and would no longer tell where the selection was.
        const quintptr caret = tree->GetCaret();
        const bool selectionInside = caret && (caret == node || tree->IsItemInBranch(caret, node));
        tree->Expand(node, tve::COLLAPSE);
        deleteChildren(tree, node);
        collapseReset(tree, node, true);
        // The folder itself is gone, so a selection on it or inside it moves to a neighbour or the
        // parent.
        if (selectionInside)
            reselect(tree, node);
    });
}

void CZR_PanelTreesView::ItemRefilled(HTREEITEM item)
{
    eachTree([&](CCtrlBrowserTree *tree) {
        const quintptr node = tree->FindItemByData(quintptr(item), 0);
        if (!node)
            return;
        // The expansion and the selection are noted first, since the deletion and the reset below
        // destroy both.
        const bool wasExpanded = tree->IsExpanded(node);
        const quintptr caret = tree->GetCaret();
        const bool selectionBelow = caret && caret != node && tree->IsItemInBranch(caret, node);
        deleteChildren(tree, node);
        collapseReset(tree, node, true);
        if (wasExpanded) {
            // The children are read again once the notice is over.
            QPointer<CCtrlBrowserTree> held = tree;
            // The node is found again by its item, as the old one may be gone by then. With the
            // tree as context, the call is dropped if the tree is destroyed first.
            QTimer::singleShot(0, tree, [held, item] {
                if (const quintptr again = held ? held->FindItemByData(quintptr(item), 0) : 0)
                    held->Expand(again, tve::EXPAND);
            });
        }
        // Unlike in ItemReset, the folder still exists, so the selection moves up to it.
        if (selectionBelow)
            tree->SelectItem(node);
    });
}

void CZR_PanelTreesView::ItemsKept(HTREEITEM parent)
{
    // The engine checked the children: the ones it no longer has go.
    eachTree([&](CCtrlBrowserTree *tree) {
        if (showsFiles(tree))
            return;
        const quintptr node = tree->FindItemByData(quintptr(parent), 0);
        if (!node)
            return;
        // Collected first and deleted afterwards: deleting during the walk would destroy the node
        // whose sibling is asked for next.
        std::vector<quintptr> gone;
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c)) {
            // The engine has already dropped the children it did not find again.
            if (!m_engine->GetItemPidl(tree->GetItemData(c)))
                gone.push_back(c);
        }
        for (quintptr c : gone) {
            if (m_nodeGoing)
                m_nodeGoing(tree, c);
            tree->DeleteItem(c);
        }
        if (!tree->GetChildItem(node) && !(m_engine->GetItemAttributes(parent) & kHasSubfolders))
            collapseReset(tree, node, false);
    });
}

void CZR_PanelTreesView::FolderState(HTREEITEM item, bool hasFolders, bool hasFiles)
{
    // The children changed: a tree that showed them reads them again.
    eachTree([&](CCtrlBrowserTree *tree) {
        // Decided per tree: a folder with files but no subfolders is kept where files are shown
        // and emptied where only folders are.
        const bool keep = hasFolders || (showsFiles(tree) && hasFiles);
        const quintptr node = tree->FindItemByData(quintptr(item), 0);
        if (!node)
            return;
        if (!keep) {
            // The selection moves up to the node before its children go, so the tree does not have
            // to pick a new one itself.
            const quintptr caret = tree->GetCaret();
            if (caret && caret != node && tree->IsItemInBranch(caret, node))
                tree->SelectItem(node);
            tree->Expand(node, tve::COLLAPSE);
            deleteChildren(tree, node);
        }
        // A node that was opened and still has something to show is not reset, so it keeps its
        // children and stays open.
        if (!tree->IsExpandedOnce(node) || !keep)
            collapseReset(tree, node, keep);
    });
}

void CZR_PanelTreesView::DriveStateChanged(HTREEITEM item, const pf::u8 *, bool)
{
    // A drive's state shows in its node (and its parents' draw again).
    ItemChanged(item);
}
