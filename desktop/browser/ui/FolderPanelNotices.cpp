// The folder section's answers to the engine's change notices: its tree
// keeps step with the engine, and the list lets go of a folder that goes.

#include "desktop/browser/ui/FolderPanelNotices.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/BrowserTreeUpkeep.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Browser.h"

#include <QFileInfo>
#include <QTimer>

using namespace pf;

namespace {

bool itemAtOrUnder(CShellBrowserEngine *engine, HTREEITEM item, HTREEITEM top)
{
    if (!item || !top)
        return false;
    if (item == top)
        return true;
    const u8 *topList = engine->GetItemPidl(top);
    const u8 *itemList = engine->GetItemPidl(item);
    return topList && itemList && CEngineItemTests::IsPidlUnder(topList, itemList);
}

} // namespace

namespace {
// The list update that shows a shared tree's selection again.
int sourceOfSharedKind(int kind)
{
    return kind == browsertree::Bookmarks ? CFolderPanelView::BookmarkTree : CFolderPanelView::DesktopTree;
}
} // namespace

void CFolderPanelTrees::sharedNodeGoing(CCtrlBrowserTree *tree, quintptr node)
{
    CFolderPanelView &view = m_folderView;
    quintptr listNode = 0;
    if (!tree || tree == view.m_tree || !view.m_engine || listTree(&listNode) != tree || !listNode
        || (listNode != node && !tree->IsItemInBranch(listNode, node)))
        return;
    // The list lets go first; the tree's selection moves to a folder that stays.
    const int kind = view.m_listKind;
    view.m_notices->forgetList();
    CBrowserTreeUpkeep(view.m_engine, tree).reselect(node);
    view.m_notices->queueListUpdate(sourceOfSharedKind(kind));
}

void CFolderPanelTrees::sharedItemRenamed(HTREEITEM item)
{
    CFolderPanelView &view = m_folderView;
    quintptr listNode = 0;
    CCtrlBrowserTree *tree = listTree(&listNode);
    if (!view.m_engine || !tree || tree == view.m_tree || !listNode
        || !itemAtOrUnder(view.m_engine, view.m_listItem, item))
        return;
    // The list's folder (or one above it) has a new path: it is read again
    // there (the view of the old path is let go, or the list would keep it).
    const int kind = view.m_listKind;
    view.m_notices->forgetList();
    view.m_notices->queueListUpdate(sourceOfSharedKind(kind));
    if (CZR_Panel *owner = view.panel())
        owner->UpdatePaneCaptions();
}

void CFolderPanelView::ItemChanged(HTREEITEM item)
{
    if (m_tree && m_engine)
        CBrowserTreeUpkeep(m_engine, m_tree).itemChanged(item);
}

void CFolderPanelView::ItemsAdded(HTREEITEM parent, int count, const AddedItem *items)
{
    if (m_tree && m_engine && m_tree->GetRootItem())
        CBrowserTreeUpkeep(m_engine, m_tree).itemsAdded(parent, count, items);
}

void CFolderPanelView::ItemUpdated(HTREEITEM item, const u8 *)
{
    if (m_tree && m_engine)
        CBrowserTreeUpkeep(m_engine, m_tree).itemUpdated(item);
}

void CFolderPanelView::ItemsRemoved(HTREEITEM parent, int count, const HTREEITEM *items, const u8 *const *)
{
    if (!m_tree || !m_engine || !m_tree->GetRootItem() || count <= 0 || !items)
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    if (!upkeep.nodeOf(parent)) {
        // The section's own folder, whose parent the tree does not hold.
        const HTREEITEM rootItem = m_tree->GetItemData(m_tree->GetRootItem());
        for (int i = 0; i < count; ++i)
            if (itemAtOrUnder(m_engine, rootItem, items[i])) {
                m_notices->loseRoot();
                return;
            }
        return;
    }
    bool moved = false;
    upkeep.itemsRemoved(parent, count, items, m_notices->listLeaves(upkeep, &moved));
    if (moved)
        m_notices->queueListUpdate();
}

void CFolderPanelView::ShellChange(HTREEITEM item, const u8 *, int upwards)
{
    if (!m_tree || !m_engine || !m_tree->isVisible())
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    quintptr node = upkeep.nodeOf(item);
    while (!node && upwards && item) {
        item = m_engine->tree() ? m_engine->tree()->GetParentItem(item) : 0;
        node = upkeep.nodeOf(item);
    }
    for (; node; node = upwards ? m_tree->GetParentItem(node) : 0)
        m_tree->RefreshItem(node);
}

void CFolderPanelView::ItemRenamed(HTREEITEM item, const u8 *, const u8 *)
{
    if (!m_tree || !m_engine)
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    const quintptr node = upkeep.nodeOf(item);
    if (!node)
        return;
    if (node == m_tree->GetRootItem()) {
        // A folder section's own folder keeps its row as the section names
        // it; a feed's, feed container's or news query's shows its new name.
        if (!(ShownLinkKind() & LinkKind::LinkLibraryMask))
            return;
        m_tree->RefreshItem(node);
        if (CZR_Panel *owner = m_notices->listInBranch(node) ? panel() : nullptr)
            owner->UpdatePaneCaptions();
        return;
    }
    upkeep.itemRenamed(item);
    if (!m_notices->listInBranch(node))
        return;
    // The list's folder (or one above it) has a new path: it is read again there.
    m_listNode = 0;
    m_notices->queueListUpdate();
    if (CZR_Panel *owner = panel())
        owner->UpdatePaneCaptions();
}

void CFolderPanelView::ItemReset(HTREEITEM item)
{
    if (!m_tree || !m_engine || !m_tree->GetRootItem())
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    if (upkeep.rootAtOrUnder(item)) {
        if (!m_engine->refresh().ItemExists(
                m_engine->GetItemPidl(m_tree->GetItemData(m_tree->GetRootItem()))))
            m_notices->loseRoot();
        return;
    }
    const quintptr node = upkeep.nodeOf(item);
    // The list inside the branch goes with the children; the tree's
    // selection moves to a sibling that stays.
    const bool inside = node && m_listNode && m_listNode != node && m_notices->listInBranch(node);
    if (inside)
        m_notices->forgetList();
    upkeep.itemReset(item);
    if (inside || (node && m_listKind == browsertree::Section && m_listNode != m_tree->GetCaret()))
        m_notices->queueListUpdate();
}

bool CFolderPanelView::ShowsItem(HTREEITEM item)
{
    if (!m_engine || !m_view || !itemAtOrUnder(m_engine, m_listItem, item))
        return false;
    // The engine works on the folder: the list lets go, keeping its state,
    // and shows it again when the engine asks.
    if (CZR_Panel *owner = panel(); owner && owner->activeView() == this)
        RememberViewMode();
    ReleaseShellView(true);
    m_listNode = 0;
    m_refreshPending = true;
    return true;
}

void CFolderPanelView::ItemRefilled(HTREEITEM item)
{
    if (!m_tree || !m_engine || !m_tree->GetRootItem())
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    const quintptr node = upkeep.nodeOf(item);
    if (!node) {
        if (upkeep.rootAtOrUnder(item)
            && !m_engine->refresh().ItemExists(
                m_engine->GetItemPidl(m_tree->GetItemData(m_tree->GetRootItem()))))
            m_notices->loseRoot();
        return;
    }
    const bool below = m_listNode && m_listNode != node && m_notices->listInBranch(node);
    if (below)
        m_notices->forgetList();
    upkeep.itemRefilled(item);
    if (below)
        m_notices->queueListUpdate();
}

void CFolderPanelView::Refresh(i64 item, i64 refresh, i64 resetList)
{
    if (!m_engine || !m_tree)
        return;
    if (item && !itemAtOrUnder(m_engine, m_listItem, HTREEITEM(item)))
        return;
    if (resetList || (refresh && m_listFrame && !m_listFrame->isVisible())) {
        // Shown again from scratch.
        m_listNode = 0;
        m_notices->queueListUpdate();
        return;
    }
    RefreshHostedView();
}

void CFolderPanelView::FolderState(HTREEITEM item, bool hasFolders, bool hasFiles)
{
    if (!m_tree || !m_engine || !m_tree->GetRootItem())
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    const quintptr node = upkeep.nodeOf(item);
    if (!node) {
        if (!hasFolders && upkeep.rootAtOrUnder(item)
            && !m_engine->refresh().ItemExists(
                m_engine->GetItemPidl(m_tree->GetItemData(m_tree->GetRootItem()))))
            m_notices->loseRoot();
        return;
    }
    const bool below = !hasFolders && m_listNode && m_listNode != node && m_notices->listInBranch(node);
    if (below)
        m_notices->forgetList();
    upkeep.folderState(item, hasFolders, hasFiles);
    if (below)
        m_notices->queueListUpdate();
}

void CFolderPanelView::ArchiveOperationDone(int)
{
    // An archive the list may show was written: it reads its folder again.
    if (m_listFrame && m_listFrame->isVisible())
        RefreshHostedView();
}

void CFolderPanelView::ItemsKept(HTREEITEM parent)
{
    if (!m_tree || !m_engine)
        return;
    CBrowserTreeUpkeep upkeep(m_engine, m_tree);
    bool moved = false;
    upkeep.itemsKept(parent, m_notices->listLeaves(upkeep, &moved));
    if (moved)
        m_notices->queueListUpdate();
}

quintptr CFolderPanelNotices::sectionListNode() const
{
    return m_folderView.m_listKind == 1 ? m_folderView.m_listNode : 0;
}

bool CFolderPanelNotices::listInBranch(quintptr node) const
{
    const quintptr listNode = sectionListNode();
    return m_folderView.m_tree && listNode && node
        && (listNode == node || m_folderView.m_tree->IsItemInBranch(listNode, node));
}

void CFolderPanelNotices::forgetList()
{
    m_folderView.ReleaseShellView(false);
    m_folderView.m_listNode = 0;
    m_folderView.m_listKind = browsertree::Section;
    m_folderView.m_listFollows = false;
    m_folderView.m_listItem = 0;
    m_folderView.m_stateItem = 0;
}

CBrowserTreeUpkeep::NodeGoing CFolderPanelNotices::listLeaves(CBrowserTreeUpkeep &upkeep, bool *moved)
{
    return [this, &upkeep, moved](quintptr node) {
        if (!listInBranch(node))
            return;
        // The selection moves to a folder that stays before the node goes.
        forgetList();
        upkeep.reselect(node);
        *moved = true;
    };
}

void CFolderPanelNotices::queueListUpdate(int source)
{
    if (m_folderView.m_listFrame)
        QTimer::singleShot(
            0, m_folderView.m_listFrame.data(), [this, source] { m_folderView.UpdateList(0, 1, source); });
}

void CFolderPanelNotices::loseRoot()
{
    forgetList();
    m_folderView.m_refreshPending = false;
    if (m_folderView.m_tree)
        m_folderView.m_tree->DeleteAllItems();
    if (m_folderView.m_listFrame && m_folderView.m_listFrame->statusBar())
        m_folderView.m_listFrame->statusBar()->setText(0, loadString(IDS_FOLDER_GONE));
    if (m_folderView.m_engine)
        m_folderView.m_engine->dispatch().CancelDeferredViewRefresh(&m_folderView);
    // The tab greys; the panel moves to another once the notice is over.
    if (CZR_Panel *owner = m_folderView.panel(); owner && m_folderView.m_listFrame)
        QTimer::singleShot(0, m_folderView.m_listFrame.data(), [this, owner] {
            int row = -1, tab = -1;
            if (owner->FindViewTab(&m_folderView, &row, &tab))
                owner->SetTabState(row, tab, false);
            owner->LeaveUnavailableView(&m_folderView);
        });
}

bool CFolderPanelNotices::listFolderOpens() const
{
    const QString path = m_folderView.folderPath();
    if (path.isEmpty())
        return m_folderView.m_listItem != 0;
    // An archive shown as a folder is a file on disk: it is there while the
    // file is.
    const QFileInfo info(path);
    CShellBrowserEngine *engine = m_folderView.m_engine;
    return info.isDir() || (engine && info.isFile() && engine->itemTests().IsArchiveFile(path, true));
}
