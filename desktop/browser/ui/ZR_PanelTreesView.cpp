/*
 * Passes the engine's change notices on to a panel's folder trees. SetTrees stores the trees and
 * registers with the engine, and after that the notices arrive in the Item... methods. These go
 * through eachTree, which wraps a tree in a short-lived CBrowserTreeUpkeep that does the work.
 * Detach ends the registration and is also run by the destructor.
 */
#include "desktop/browser/ui/ZR_PanelTreesView.h"

#include "desktop/browser/ui/BrowserTreeUpkeep.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "platform/shell/ShellTypes.h"

#include <type_traits>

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
    m_count = 0;
    for (auto &t : m_trees)
        t = nullptr;
    // Nulls are closed up, so an index is not the argument's position: SetTrees(a, null, c, null)
    // puts a at 0 and c at 1 with m_count 2.
    for (CCtrlBrowserTree *t : { first, second, third, fourth })
        if (t)
            m_trees[size_t(m_count++)] = t;
    // A registration that failed leaves m_listening false, and the next SetTrees tries again.
    if (!m_listening && m_engine)
        m_listening = m_engine->dispatch().AddChangeListener(this);
}

CCtrlBrowserTree *CZR_PanelTreesView::treeAt(int index) const
{
    // Null also for an index in range whose tree has been destroyed, since the QPointer clears
    // itself; m_count does not shrink then.
    return index >= 0 && index < m_count ? m_trees[size_t(index)].data() : nullptr;
}

// May be called repeatedly. The engine pointer is kept, so a later SetTrees can register again.
void CZR_PanelTreesView::Detach()
{
    if (m_listening && m_engine)
        m_engine->dispatch().RemoveChangeListener(this);
    m_listening = false;
    m_count = 0;
    for (auto &t : m_trees)
        t = nullptr;
}

template <typename Fn> void CZR_PanelTreesView::eachTree(Fn fn)
{
    // A tree the panel destroyed meanwhile is skipped.
    for (int i = 0; i < m_count; ++i)
        if (CCtrlBrowserTree *tree = m_trees[size_t(i)]) {
            CBrowserTreeUpkeep upkeep(m_engine, tree);
            // Chosen at compile time from the lambda's parameters, so a handler names the tree
            // only if it needs it.
            if constexpr (std::is_invocable_v<Fn, CBrowserTreeUpkeep &, CCtrlBrowserTree *>)
                fn(upkeep, tree);
            else
                fn(upkeep);
        }
}

// ---- the engine's notices

void CZR_PanelTreesView::ItemChanged(HTREEITEM item)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemChanged(item); });
}

void CZR_PanelTreesView::ItemUpdated(HTREEITEM item, const pf::u8 *)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemUpdated(item); });
}

void CZR_PanelTreesView::ItemsAdded(HTREEITEM parent, int count, const AddedItem *items)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemsAdded(parent, count, items); });
}

void CZR_PanelTreesView::ItemsRemoved(
    HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *)
{
    eachTree([&](CBrowserTreeUpkeep &t, CCtrlBrowserTree *tree) {
        // Views showing the node or something below it let it go first.
        t.itemsRemoved(parent, count, items, [&](quintptr node) {
            // The tree goes along with the node so that the receiver knows which of the trees the
            // node belongs to.
            if (m_nodeGoing)
                m_nodeGoing(tree, node);
        });
    });
}

void CZR_PanelTreesView::ItemRenamed(HTREEITEM item, const pf::u8 *, const pf::u8 *)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemRenamed(item); });
    // Called once per rename and after the loop, when the trees have already handled the new name.
    if (m_itemShown)
        m_itemShown(item);
}

void CZR_PanelTreesView::ItemReset(HTREEITEM item)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemReset(item); });
}

void CZR_PanelTreesView::ItemRefilled(HTREEITEM item)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.itemRefilled(item); });
}

void CZR_PanelTreesView::ItemsKept(HTREEITEM parent)
{
    // Nodes can go here as well, so the owner is told in the same way as in ItemsRemoved.
    eachTree([&](CBrowserTreeUpkeep &t, CCtrlBrowserTree *tree) {
        t.itemsKept(parent, [&](quintptr node) {
            if (m_nodeGoing)
                m_nodeGoing(tree, node);
        });
    });
}

void CZR_PanelTreesView::FolderState(HTREEITEM item, bool hasFolders, bool hasFiles)
{
    eachTree([&](CBrowserTreeUpkeep &t) { t.folderState(item, hasFolders, hasFiles); });
}

void CZR_PanelTreesView::DriveStateChanged(HTREEITEM item, const pf::u8 *, bool)
{
    // A drive's state shows in its node (and its parents' draw again).
    ItemChanged(item);
}
