#include "desktop/browser/ui/BrowserTreeUpkeep.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellItemTree.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "platform/shell/ShellTypes.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

constexpr pf::u32 kHasSubfolders = 0x80000000u;
constexpr pf::u32 kShowFiles = 0x04;

// The wait cursor while a long insertion runs.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

CBrowserTreeUpkeep::CBrowserTreeUpkeep(CShellBrowserEngine *engine, CCtrlBrowserTree *tree)
    : m_engine(engine)
    , m_tree(tree)
{
}

quintptr CBrowserTreeUpkeep::nodeOf(HTREEITEM item) const
{
    return m_tree && item ? m_tree->FindItemByData(quintptr(item), 0) : 0;
}

bool CBrowserTreeUpkeep::rootAtOrUnder(HTREEITEM item) const
{
    const quintptr root = m_tree ? m_tree->GetRootItem() : 0;
    if (!root || !item)
        return false;
    const HTREEITEM rootItem = m_tree->GetItemData(root);
    if (rootItem == item)
        return true;
    const pf::u8 *itemList = m_engine->GetItemPidl(item);
    const pf::u8 *rootList = m_engine->GetItemPidl(rootItem);
    return itemList && rootList && CEngineItemTests::IsPidlUnder(itemList, rootList);
}

bool CBrowserTreeUpkeep::showsFiles() const
{
    return m_tree->fillFlags() & kShowFiles;
}

void CBrowserTreeUpkeep::collapseReset(quintptr node, bool children)
{
    m_tree->Expand(node, tve::COLLAPSERESET);
    m_tree->SetItemHasChildren(node, children);
    m_tree->RefreshItem(node);
}

void CBrowserTreeUpkeep::sortChildren(quintptr node)
{
    // The engine's order of the children, its folder's own (a links folder
    // keeps the user's order, a file folder its names): the order a fresh
    // expansion shows, so that the tree does not change order at the next
    // start. Each child's place is looked up once per sort.
    const HTREEITEM parent = m_tree->GetItemData(node);
    CShellItemTree *items = m_engine ? m_engine->tree() : nullptr;
    if (!parent || !items)
        return;
    QHash<quintptr, int> place;
    const std::vector<HTREEITEM> &kids = items->children(parent);
    place.reserve(int(kids.size()));
    for (int i = 0; i < int(kids.size()); ++i)
        place.insert(quintptr(kids[size_t(i)]), i);
    const auto placeOf = [&](quintptr item) { return place.value(item, int(kids.size())); };
    m_tree->SortChildrenCB(
        node,
        [&](quintptr a, quintptr b, quintptr) {
            const int pa = placeOf(a), pb = placeOf(b);
            return pa < pb ? -1 : (pa > pb ? 1 : 0);
        },
        0);
}

void CBrowserTreeUpkeep::deleteChildren(quintptr node)
{
    while (const quintptr child = m_tree->GetChildItem(node))
        m_tree->DeleteItem(child);
}

void CBrowserTreeUpkeep::reselect(quintptr node)
{
    for (quintptr next = m_tree->GetNextSiblingItem(node); next; next = m_tree->GetNextSiblingItem(next)) {
        const pf::u8 *list = m_engine->GetItemPidl(m_tree->GetItemData(next));
        if (list && m_engine->refresh().ItemExists(list)) {
            m_tree->SelectItem(next);
            return;
        }
    }
    if (const quintptr parent = m_tree->GetParentItem(node))
        m_tree->SelectItem(parent);
}

void CBrowserTreeUpkeep::itemChanged(HTREEITEM item)
{
    if (const quintptr node = nodeOf(item))
        m_tree->RefreshItem(node);
    // A tree showing the item or something below it draws again.
    if (rootAtOrUnder(item))
        m_tree->update();
}

void CBrowserTreeUpkeep::itemUpdated(HTREEITEM item)
{
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    m_tree->RefreshItem(node);
    // The plus sign follows the engine's record of the item.
    if (!showsFiles()) {
        const bool hasSubfolders = m_engine->GetItemAttributes(item) & kHasSubfolders;
        if (!hasSubfolders && !m_tree->GetChildItem(node))
            collapseReset(node, false);
        else if (hasSubfolders && !m_tree->IsExpandedOnce(node))
            collapseReset(node, true);
    }
    if (node != m_tree->GetRootItem())
        sortChildren(m_tree->GetParentItem(node));
}

void CBrowserTreeUpkeep::itemsAdded(HTREEITEM parent, int count, const AddedItem *items)
{
    if (count <= 0 || !items)
        return;
    const quintptr node = nodeOf(parent);
    if (!node)
        return;
    if (!m_tree->IsExpandedOnce(node)) {
        // Never opened: it only shows that it has something now; the root
        // has no button to press, so it opens.
        m_tree->SetItemHasChildren(node, true);
        m_tree->RefreshItem(node);
        if (node == m_tree->GetRootItem())
            m_tree->Expand(node, tve::EXPAND);
        return;
    }
    std::unique_ptr<WaitCursor> wait;
    if (count > 50)
        wait = std::make_unique<WaitCursor>();
    for (int i = 0; i < count; ++i) {
        if (!items[i].item || m_tree->FindItemByData(quintptr(items[i].item), node))
            continue;
        const bool children = showsFiles() ? m_engine->HasChildren(items[i].item, m_tree->fillFlags())
                                           : items[i].hasSubfolders != 0;
        m_tree->InsertCallbackItem(node, items[i].item, children, tvi::LAST);
    }
    sortChildren(node);
}

void CBrowserTreeUpkeep::itemsRemoved(
    HTREEITEM parent, int count, const HTREEITEM *items, const NodeGoing &going)
{
    if (count <= 0 || !items)
        return;
    const quintptr node = nodeOf(parent);
    if (!node)
        return;
    for (int i = 0; i < count; ++i) {
        const quintptr child = m_tree->FindItemByData(quintptr(items[i]), node);
        if (!child || m_tree->GetParentItem(child) != node)
            continue;
        // Whoever shows the node or something below it lets it go first.
        if (going)
            going(child);
        m_tree->DeleteItem(child);
    }
    if (!m_tree->GetChildItem(node) && !(m_engine->GetItemAttributes(parent) & kHasSubfolders))
        collapseReset(node, false);
}

void CBrowserTreeUpkeep::itemRenamed(HTREEITEM item)
{
    const quintptr node = nodeOf(item);
    if (!node || node == m_tree->GetRootItem())
        return;
    m_tree->RefreshItem(node);
    sortChildren(m_tree->GetParentItem(node));
}

void CBrowserTreeUpkeep::itemReset(HTREEITEM item)
{
    if (!m_tree->GetRootItem() || rootAtOrUnder(item))
        return;
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    const quintptr caret = m_tree->GetCaret();
    const bool selectionInside = caret && (caret == node || m_tree->IsItemInBranch(caret, node));
    m_tree->Expand(node, tve::COLLAPSE);
    deleteChildren(node);
    collapseReset(node, true);
    if (selectionInside)
        reselect(node);
}

void CBrowserTreeUpkeep::itemRefilled(HTREEITEM item)
{
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    const bool wasExpanded = m_tree->IsExpanded(node);
    const quintptr caret = m_tree->GetCaret();
    const bool selectionBelow = caret && caret != node && m_tree->IsItemInBranch(caret, node);
    deleteChildren(node);
    collapseReset(node, true);
    if (wasExpanded) {
        // The children are read again once the notice is over.
        QPointer<CCtrlBrowserTree> held = m_tree;
        QTimer::singleShot(0, m_tree, [held, item] {
            if (const quintptr again = held ? held->FindItemByData(quintptr(item), 0) : 0)
                held->Expand(again, tve::EXPAND);
        });
    }
    if (selectionBelow)
        m_tree->SelectItem(node);
}

void CBrowserTreeUpkeep::itemsKept(HTREEITEM parent, const NodeGoing &going)
{
    // The engine checked the children: the ones it no longer has go.
    if (showsFiles())
        return;
    const quintptr node = nodeOf(parent);
    if (!node)
        return;
    std::vector<quintptr> gone;
    for (quintptr c = m_tree->GetChildItem(node); c; c = m_tree->GetNextSiblingItem(c)) {
        // The engine has already dropped the children it did not find again.
        if (!m_engine->GetItemPidl(m_tree->GetItemData(c)))
            gone.push_back(c);
    }
    for (quintptr c : gone) {
        if (going)
            going(c);
        m_tree->DeleteItem(c);
    }
    if (!m_tree->GetChildItem(node) && !(m_engine->GetItemAttributes(parent) & kHasSubfolders))
        collapseReset(node, false);
}

void CBrowserTreeUpkeep::folderState(HTREEITEM item, bool hasFolders, bool hasFiles)
{
    // The children changed: a tree that showed them reads them again.
    const bool keep = hasFolders || (showsFiles() && hasFiles);
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    if (!keep) {
        const quintptr caret = m_tree->GetCaret();
        if (caret && caret != node && m_tree->IsItemInBranch(caret, node))
            m_tree->SelectItem(node);
        m_tree->Expand(node, tve::COLLAPSE);
        deleteChildren(node);
    }
    if (!m_tree->IsExpandedOnce(node) || !keep)
        collapseReset(node, keep);
}
