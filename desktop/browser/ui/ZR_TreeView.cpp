/*
 * Shows one folder tree in its own frame, reports the selected folder and follows the engine's
 * change notices. SetFolder fixes the root and registers for notices, Create makes the windows,
 * and EnsureTreeFilled or CopyNodesFrom supplies the nodes that SelectPath needs. Selection
 * changes meet in OnSelChanged, which stores the choice and informs the callback and the mirrored
 * parent view. A finished choice goes through EndView to the panel, while Detach cuts the ties to
 * parent, engine and windows.
 */
#include "desktop/browser/ui/ZR_TreeView.h"

#include "desktop/browser/ui/BrowserTreeUpkeep.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/WndBrowserView.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/shell/ShellTypes.h"

#include <functional>

using pf::shell::IdList;

namespace {

constexpr int kTreePane = 0x9000;

} // namespace

CZR_TreeView::CZR_TreeView(
    CZR_Panel *owner, CShellBrowserEngine *engine, ITreeMirrorParent *parentView, pf::u32 flags)
    : CZR_PanelView(owner)
    , m_engine(engine)
    , m_parentView(parentView)
    , m_flags(flags)
{
}

CZR_TreeView::~CZR_TreeView()
{
    Detach();
}

// Takes its own copy of the list, or the desktop's list for null. The result is 1 only if the view
// is registered with the engine; a second call changes the root list without registering twice.
int CZR_TreeView::SetFolder(const pf::u8 *list)
{
    if (!m_engine)
        return 0;
    m_ownPidl
        = list ? IdList::copyOf(list) : m_engine->options().GetSpecialFolderPidl(pf::shell::csidl::DESKTOP);
    if (m_ownPidl.isNull())
        return 0;
    if (!m_listening)
        m_listening = m_engine->dispatch().AddChangeListener(this);
    return m_listening ? 1 : 0;
}

int CZR_TreeView::Create(QWidget *parent, int id, bool fillNow, bool picker, bool noHover)
{
    auto *frame = new CWndBrowserView;
    if (!frame->Create(parent, id, kTreePane)) {
        delete frame;
        return 0;
    }
    auto *tree = new CCtrlBrowserTree(this, m_engine, browsertree::Picker, m_flags, frame);
    // noHover matters just for a picker: false passes (true, false, 1), true passes (false, false,
    // 2).
    if (picker)
        tree->setClickSettings(!noHover, false, noHover ? 2 : 1);
    else
        tree->setClickSettings(false, true, 0);
    // A picker keeps its nodes while hidden (the page may be left and shown again).
    tree->setDropOnHide(false);
    frame->SetContentWindow(tree);
    m_frame = frame;
    m_tree = tree;
    // EnsureTreeFilled works on m_tree, so the members are set before it and cleared again if it
    // fails. With fillNow false the tree stays empty until it is filled later.
    if (fillNow && !EnsureTreeFilled()) {
        delete frame;
        m_frame = nullptr;
        m_tree = nullptr;
        return 0;
    }
    return 1;
}

bool CZR_TreeView::EnsureTreeFilled()
{
    if (m_treeFilled)
        return true;
    if (!m_engine || !m_tree || m_ownPidl.isNull())
        return false;
    // A failure leaves the flag false, so a later call tries again; after a success further calls
    // do nothing.
    m_treeFilled = m_engine->views().AddBrowserRoot(m_tree, m_ownPidl.data());
    return m_treeFilled;
}

// Rebuilds the source tree's loaded nodes in this tree, including open branches and the selection.
// For a root R with loaded children A and B, copy(0, 0) makes R's twin, then copy(R, twin) adds A
// and B below it. Folders not yet opened are copied without children.
bool CZR_TreeView::CopyNodesFrom(const CCtrlBrowserTree *source)
{
    if (!m_engine || !m_tree || !source)
        return false;
    quintptr caret = 0;
    // A std::function so that the lambda can call itself; from 0 means the source's root and into
    // 0 the top of this tree.
    const std::function<void(quintptr, quintptr)> copy = [&](quintptr from, quintptr into) {
        for (quintptr n = from ? source->GetChildItem(from) : source->GetRootItem(); n;
             n = source->GetNextSiblingItem(n)) {
            const HTREEITEM item = source->GetItemData(n);
            const bool children = source->GetChildItem(n) || m_engine->HasChildren(item, m_tree->fillFlags());
            const quintptr made
                = m_tree->InsertCallbackItem(into ? into : tvi::ROOT, item, children, tvi::LAST);
            // A node that could not be inserted is left out together with everything below it.
            if (!made)
                continue;
            // Node handles differ between the two trees, so the twin of the selected node is noted
            // here and selected once the copy is complete.
            if (n == source->GetCaret())
                caret = made;
            // A branch that was opened and closed again is copied with its children but stays
            // closed.
            if (source->IsExpandedOnce(n)) {
                copy(n, made);
                m_tree->SetExpandedOnce(made);
                if (source->IsExpanded(n))
                    m_tree->Expand(made, tve::EXPAND);
            }
            if (!from)
                break; // one root
        }
    };
    copy(0, 0);
    if (!m_tree->GetRootItem())
        return false;
    m_treeFilled = true;
    if (caret)
        m_tree->SelectItem(caret);
    return true;
}

bool CZR_TreeView::SelectPath(const pf::u8 *list, bool expand)
{
    if (!m_engine || !m_tree || !m_treeFilled)
        return false;
    // A null list means the root. The search result is signed, and zero or a negative value counts
    // as not found.
    const qintptr node = list ? m_engine->views().FindBrowserNode(m_tree, list, true, tvi::ROOT)
                              : qintptr(m_tree->GetRootItem());
    if (node <= 0)
        return false;
    m_tree->SelectItem(quintptr(node));
    if (expand)
        m_tree->Expand(quintptr(node), tve::EXPAND);
    return true;
}

QWidget *CZR_TreeView::frameWindow() const
{
    return m_frame;
}

int CZR_TreeView::ResetTree()
{
    // With the flag cleared, EnsureTreeFilled can fill the tree again.
    m_treeFilled = false;
    m_selectedItem = 0;
    m_selectedObject = 0;
    return m_tree ? int(m_tree->DeleteAllItems()) : 0;
}

// Can be called more than once: the parent and engine pointers are cleared and guard their parts.
// m_chosen and m_resultCode stay, so the panel can still read the choice afterwards.
void CZR_TreeView::Detach()
{
    if (m_parentView) {
        // Cleared before the call, so a Detach made from within MirrorGone does not notify the
        // parent a second time.
        ITreeMirrorParent *parent = m_parentView;
        m_parentView = nullptr;
        parent->MirrorGone(this);
    }
    if (m_engine) {
        if (m_listening)
            m_engine->dispatch().RemoveChangeListener(this);
        m_listening = false;
        // The windows outlive this call because of deleteLater, so the tree must stop referring to
        // this view now.
        if (m_tree)
            m_tree->SetOwner(nullptr);
        // The choice may end inside the tree's own key or focus handling.
        if (m_frame) {
            m_frame->hide();
            m_frame->deleteLater();
        }
        m_frame = nullptr;
        m_tree = nullptr;
        m_engine = nullptr;
    }
    m_selectedItem = 0;
    m_selectedObject = 0;
}

void CZR_TreeView::EndView(int code)
{
    // Stored first, because CZR_DialogPanel::Shutdown reads it back. That call also detaches this
    // view before it returns, so nothing here may rely on the tree afterwards.
    m_resultCode = code;
    if (panel())
        panel()->Shutdown();
}

void CZR_TreeView::OnTreeChoose(bool accept)
{
    EndView(accept ? 1 : 0);
}

void CZR_TreeView::OnPaneActivate(bool active, int pane)
{
    if (m_focusSuppressed)
        return;
    if (active) {
        m_focusId = pane;
        return;
    }
    // A late notice from a pane that is no longer the active one is ignored: if pane 2 becomes
    // active before pane 1 reports its loss, the view still counts as active.
    if (m_focusId != pane)
        return;
    m_focusId = 0;
    if (panel())
        panel()->OnViewDeactivated(this);
}

void CZR_TreeView::OnTreeSelectionChanged()
{
    OnSelChanged();
}

bool CZR_TreeView::OnTreeSelectionActivated(quintptr, int, bool *)
{
    return true;
}

void CZR_TreeView::RequestListUpdate(int, int, int)
{
    OnSelChanged();
}

// Goes from the selected node to its item and on to the item's list. With nothing selected,
// m_chosen becomes empty, the callback receives null and the parent view is not told.
void CZR_TreeView::OnSelChanged()
{
    if (!m_tree)
        return;
    m_selectedItem = m_tree->GetCaret();
    m_selectedObject = m_selectedItem ? m_tree->GetItemData(m_selectedItem) : 0;
    const pf::u8 *list = m_selectedObject && m_engine ? m_engine->GetItemPidl(m_selectedObject) : nullptr;
    // An own copy, so the choice can be read after Detach has dropped the engine.
    m_chosen = list ? IdList::copyOf(list) : IdList();
    if (m_selChange)
        m_selChange(list, m_selChangeData);
    if (m_parentView && m_selectedObject)
        m_parentView->MirrorSelect(m_selectedObject);
}

void CZR_TreeView::ConfirmChoice()
{
    // Sends the stored item again without reading the tree, so it repeats the selection
    // OnSelChanged saw last.
    if (m_parentView && m_selectedObject)
        m_parentView->MirrorSelect(m_selectedObject);
}

// ---- the engine's notices

quintptr CZR_TreeView::nodeOf(HTREEITEM item) const
{
    // Zero means that no node of this tree stands for the item, and callers then leave the tree's
    // nodes alone.
    if (!m_tree || !item)
        return 0;
    return m_tree->FindItemByData(quintptr(item), 0);
}

void CZR_TreeView::collapseReset(quintptr node, bool children)
{
    CBrowserTreeUpkeep(m_engine, m_tree).collapseReset(node, children);
}

void CZR_TreeView::sortChildren(quintptr node)
{
    if (m_engine)
        CBrowserTreeUpkeep(m_engine, m_tree).sortChildren(node);
}

void CZR_TreeView::targetLost()
{
    // The tree is emptied before the panel hears of the loss, so the panel finds no stale nodes.
    ResetTree();
    if (panel())
        panel()->OnViewTargetLost(this, 1);
}

bool CZR_TreeView::ShowsItem(HTREEITEM item)
{
    // True for the root's item alone, not for folders further down.
    return m_tree && item && m_tree->GetItemData(m_tree->GetRootItem()) == item;
}

void CZR_TreeView::ItemChanged(HTREEITEM item)
{
    if (const quintptr node = nodeOf(item))
        m_tree->RefreshItem(node);
}

void CZR_TreeView::ItemUpdated(HTREEITEM item, const pf::u8 *)
{
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    m_tree->RefreshItem(node);
    // The new state may change the order, so the siblings are sorted again; the root has none.
    if (node != m_tree->GetRootItem())
        sortChildren(m_tree->GetParentItem(node));
}

void CZR_TreeView::ItemsAdded(HTREEITEM parent, int count, const AddedItem *items)
{
    if (m_treeFilled && m_tree)
        CBrowserTreeUpkeep(m_engine, m_tree).itemsAdded(parent, count, items);
}

// Tells whether a removal takes this tree's root away, either directly or by removing a folder
// above it. If the tree shows Desktop/A/B and Desktop/A is removed, the items differ but the
// root's list starts with the removed one, so the answer is true.
bool CZR_TreeView::rootLiesUnder(const pf::u8 *const *lists, const HTREEITEM *items, int count) const
{
    const HTREEITEM root = m_tree ? m_tree->GetItemData(m_tree->GetRootItem()) : 0;
    for (int i = 0; i < count; ++i) {
        // The test for a non-zero item keeps an empty entry from matching the root value 0 of a
        // missing tree.
        if (items[i] && items[i] == root)
            return true;
        if (lists && lists[i] && !m_ownPidl.isNull() && pf::shell::listStartsWith(m_ownPidl.data(), lists[i]))
            return true;
    }
    return false;
}

void CZR_TreeView::ItemsRemoved(
    HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists)
{
    if (!m_tree || count <= 0)
        return;
    const quintptr node = nodeOf(parent);
    // The parent has no node here when the removal happened above the root or in a part not
    // loaded; just the former concerns this view.
    if (!node) {
        if (rootLiesUnder(lists, items, count))
            targetLost();
        return;
    }
    for (int i = 0; i < count; ++i)
        if (const quintptr child = m_tree->FindItemByData(quintptr(items[i]), node);
            child && m_tree->GetParentItem(child) == node)
            m_tree->DeleteItem(child);
    if (!m_tree->GetChildItem(node))
        collapseReset(node, false);
    // Deleting the selected node moves the caret, so the choice is read again; otherwise the
    // callback is not troubled.
    if (m_tree->GetCaret() != m_selectedItem)
        OnSelChanged();
}

void CZR_TreeView::ItemRenamed(HTREEITEM item, const pf::u8 *, const pf::u8 *)
{
    // Handled as an update, which redraws the node and puts it in its new place among its
    // siblings.
    ItemUpdated(item, nullptr);
}

void CZR_TreeView::ItemReset(HTREEITEM item)
{
    const quintptr node = nodeOf(item);
    if (!node)
        return;
    collapseReset(node, true);
}

void CZR_TreeView::ItemRefilled(HTREEITEM item)
{
    const quintptr node = nodeOf(item);
    if (!node) {
        // The folder the tree shows lies at or below the refreshed one.
        const pf::u8 *list = m_engine ? m_engine->GetItemPidl(item) : nullptr;
        if (list && !m_ownPidl.isNull() && pf::shell::listStartsWith(m_ownPidl.data(), list))
            targetLost();
        return;
    }
    if (m_engine)
        CBrowserTreeUpkeep(m_engine, m_tree).itemRefilled(item);
}
