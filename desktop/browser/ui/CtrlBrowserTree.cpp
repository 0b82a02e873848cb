#include "desktop/browser/ui/CtrlBrowserTree.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/content/ZR_Link.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {
constexpr int RetryMs = 50;
constexpr char kDuplicatedItems[] = "Duplicated items were inserted into node tree\n.Please remember last "
                                    "actions you have done, before this message!!!";
} // namespace

CCtrlBrowserTree::CCtrlBrowserTree(
    IBrowserTreeOwner *owner, CShellBrowserEngine *engine, int kind, pf::u32 fillFlags, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_engine(engine)
    , m_kind(kind)
    , m_fillFlags(fillFlags)
{
    m_root.expanded = 1;
    m_root.expandedOnce = 1;
    m_selectionTimer.setSingleShot(true);
    m_selectionTimer.setInterval(SelectionDelayMs);
    QObject::connect(&m_selectionTimer, &QTimer::timeout, this, [this] { applySelection(); });
    setFocusPolicy(Qt::StrongFocus);
}

CCtrlBrowserTree::~CCtrlBrowserTree()
{
    m_selectionTimer.stop();
    destroyWindow();
}

void CCtrlBrowserTree::setClickSettings(bool hoverSelect, bool defaultDoubleClick, int clickMode)
{
    m_hoverSelect = hoverSelect;
    m_defaultDoubleClick = defaultDoubleClick;
    m_clickMode = clickMode;
    if (m_wnd) {
        m_wnd->setHoverSelect(hoverSelect);
        m_wnd->setDefaultDoubleClick(defaultDoubleClick);
    }
}

CBrowserTreeNode *CCtrlBrowserTree::nodeOf(quintptr handle) const
{
    if (handle == tvi::ROOT || handle == 0)
        return const_cast<CBrowserTreeNode *>(&m_root);
    return reinterpret_cast<CBrowserTreeNode *>(handle);
}

namespace {
CBrowserTreeNode *findWindowItem(CBrowserTreeNode *node, quintptr item)
{
    for (CBrowserTreeNode *c = node->firstChild; c; c = c->next) {
        if (c->item.item == item)
            return c;
        if (CBrowserTreeNode *hit = findWindowItem(c, item))
            return hit;
    }
    return nullptr;
}
} // namespace

CBrowserTreeNode *CCtrlBrowserTree::nodeOfWindowItem(QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    return findWindowItem(const_cast<CBrowserTreeNode *>(&m_root), CBrowserTreeWnd::handleOf(item));
}

// --- Nodes ---

quintptr CCtrlBrowserTree::windowAfter(CBrowserTreeNode *parent, CBrowserTreeNode *node) const
{
    // The window item of the nearest earlier sibling that has one.
    for (CBrowserTreeNode *p = node->prev; p; p = p->prev)
        if (p->item.item)
            return p->item.item;
    Q_UNUSED(parent);
    return tvi::FIRST;
}

quintptr CCtrlBrowserTree::InsertItemText(const QString &text, int image, int selectedImage, quintptr data,
    int children, quintptr parent, quintptr after, bool callbackText)
{
    CBrowserTreeNode *p = nodeOf(parent);
    auto *node = new CBrowserTreeNode(text, callbackText);
    node->item.mask = tvif::TEXT | tvif::IMAGE | tvif::SELECTEDIMAGE | tvif::PARAM | tvif::CHILDREN;
    node->item.image = image;
    node->item.selectedImage = selectedImage;
    node->item.data = data;
    node->item.children = children;
    if (after == tvi::SORT)
        after = p->FindSortedInsertPoint(text, true);
    else if (after != tvi::FIRST && after != tvi::LAST && after != 0 && nodeOf(after)->parent != p)
        after = tvi::LAST;
    // Two nodes for one item mean a filler went wrong; both stay, the user is told.
    bool duplicated = false;
    for (const CBrowserTreeNode *c = p->firstChild; c && !duplicated; c = c->next)
        duplicated = c->item.data == data;
    p->AddChild(node, after);
    if (m_wnd && (p == &m_root || p->item.item)) {
        node->item.item
            = m_wnd->InsertItem(p == &m_root ? tvi::ROOT : p->item.item, windowAfter(p, node), node->item);
        if (!p->expanded && p->item.item) {
            const QSignalBlocker block(m_wnd);
            CBrowserTreeWnd::itemOf(p->item.item)->setExpanded(false);
        }
    }
    if (duplicated)
        pf::ui::messageBox(window(), QString::fromLatin1(kDuplicatedItems), QString(), pf::ui::MB_OK);
    return handleOf(node);
}

quintptr CCtrlBrowserTree::InsertCallbackItem(
    quintptr parent, HTREEITEM data, bool hasChildren, quintptr after)
{
    return InsertItemText(QString(), -1, -1, data, hasChildren ? 1 : 0, parent, after, true);
}

bool CCtrlBrowserTree::DeleteItem(quintptr handle)
{
    CBrowserTreeNode *node = nodeOf(handle);
    if (m_caret && (m_caret == node || m_caret->HasAncestor(node, false)))
        m_caret = nullptr;
    if (m_pressed && (m_pressed == node || m_pressed->HasAncestor(node, false)))
        m_pressed = nullptr;
    if (node == &m_root) {
        if (m_wnd) {
            const QSignalBlocker block(m_wnd);
            m_root.RemoveFromWindow(m_wnd);
        }
        m_root.DeleteChildren();
        return true;
    }
    if (m_wnd && node->item.item) {
        const QSignalBlocker block(m_wnd);
        if (CBrowserTreeWnd::itemOf(node->item.item) == m_editing)
            m_editing = nullptr;
        m_wnd->DeleteItem(node->item.item);
    }
    node->Unlink();
    delete node;
    return true;
}

bool CCtrlBrowserTree::SetItemState(quintptr handle, pf::u32 state, pf::u32 mask)
{
    CBrowserTreeNode *node = nodeOf(handle);
    node->item.state = (node->item.state & ~mask) | (state & mask);
    node->item.stateMask |= mask;
    if (mask & tvis::EXPANDED)
        node->expanded = (state & tvis::EXPANDED) ? 1 : 0;
    if (mask & tvis::EXPANDEDONCE)
        node->expandedOnce = (state & tvis::EXPANDEDONCE) ? 1 : 0;
    RefreshItem(handle);
    return true;
}

void CCtrlBrowserTree::MarkCut(quintptr handle)
{
    if (const quintptr old = cutNode())
        SetItemState(old, 0, tvis::CUT);
    m_cut = handle ? nodeOf(handle)->item.data : 0;
    if (!m_cut) {
        QObject::disconnect(m_clipboardWatch);
        return;
    }
    SetItemState(handle, tvis::CUT, tvis::CUT);
    if (!m_clipboardWatch)
        m_clipboardWatch
            = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
                  // The clipboard holds something else now: the mark goes.
                  QObject::disconnect(m_clipboardWatch);
                  if (const quintptr cut = cutNode())
                      SetItemState(cut, 0, tvis::CUT);
                  m_cut = 0;
              });
}

void CCtrlBrowserTree::SetItemHasChildren(quintptr handle, bool hasChildren)
{
    CBrowserTreeNode *node = nodeOf(handle);
    node->item.children = hasChildren ? 1 : 0;
    RefreshItem(handle);
}

void CCtrlBrowserTree::RefreshItem(quintptr handle)
{
    CBrowserTreeNode *node = nodeOf(handle);
    if (m_wnd && node->item.item) {
        const QSignalBlocker block(m_wnd);
        m_wnd->RefreshItem(node->item.item, node->item);
    }
}

QString CCtrlBrowserTree::GetItemText(quintptr handle) const
{
    const CBrowserTreeNode *node = nodeOf(handle);
    QString text = node->item.text;
    if (node->item.textCallback) {
        int image = 0, selected = 0;
        displayInfo(node->item, &text, &image, &selected);
    }
    return text;
}

pf::shell::IdList CCtrlBrowserTree::GetItemIdList(quintptr handle) const
{
    if (!m_engine || m_kind == browsertree::Cabinets)
        return {};
    const pf::u8 *list = m_engine->GetItemPidl(GetItemData(handle));
    return list ? pf::shell::IdList::copyOf(list) : pf::shell::IdList();
}

quintptr CCtrlBrowserTree::GetRootItem() const
{
    return handleOf(m_root.firstChild);
}

quintptr CCtrlBrowserTree::GetParentItem(quintptr handle) const
{
    const CBrowserTreeNode *p = nodeOf(handle)->parent;
    return p == &m_root ? 0 : handleOf(p);
}

quintptr CCtrlBrowserTree::GetNextItem(quintptr handle, pf::u32 code) const
{
    const CBrowserTreeNode *node = nodeOf(handle);
    switch (code) {
    case tvgn::ROOT:
        return GetRootItem();
    case tvgn::NEXT:
        return handleOf(node->next);
    case tvgn::PREVIOUS:
        return handleOf(node->prev);
    case tvgn::PARENT:
        return GetParentItem(handle);
    case tvgn::CHILD:
        return handleOf(node->firstChild);
    case tvgn::CARET:
        return GetCaret();
    case tvgn::FIRSTVISIBLE:
    case tvgn::NEXTVISIBLE:
    case tvgn::DROPHILITE: {
        if (!m_wnd)
            return 0;
        QTreeWidgetItem *w = nullptr;
        if (code == tvgn::FIRSTVISIBLE)
            w = m_wnd->itemAt(0, 0);
        else if (code == tvgn::NEXTVISIBLE && node->item.item)
            w = m_wnd->itemBelow(CBrowserTreeWnd::itemOf(node->item.item));
        return handleOf(nodeOfWindowItem(w));
    }
    default:
        return 0;
    }
}

quintptr CCtrlBrowserTree::GetChildItem(quintptr handle) const
{
    return handleOf(nodeOf(handle)->firstChild);
}

quintptr CCtrlBrowserTree::GetNextSiblingItem(quintptr handle) const
{
    return handleOf(nodeOf(handle)->next);
}

bool CCtrlBrowserTree::IsItemInBranch(quintptr handle, quintptr top) const
{
    const CBrowserTreeNode *node = nodeOf(handle);
    const CBrowserTreeNode *branch = nodeOf(top);
    return node == branch || node->HasAncestor(branch, false);
}

namespace {
bool holds(const CBrowserTreeNode *node, const CBrowserTreeNode *wanted)
{
    for (; node; node = node->next)
        if (node == wanted || holds(node->firstChild, wanted))
            return true;
    return false;
}
} // namespace

bool CCtrlBrowserTree::HoldsNode(quintptr handle) const
{
    return handle && handle != tvi::ROOT
        && holds(m_root.firstChild, reinterpret_cast<CBrowserTreeNode *>(handle));
}

namespace {
CBrowserTreeNode *findData(CBrowserTreeNode *node, quintptr data)
{
    for (; node; node = node->next) {
        if (node->item.data == data)
            return node;
        if (CBrowserTreeNode *hit = findData(node->firstChild, data))
            return hit;
    }
    return nullptr;
}
} // namespace

quintptr CCtrlBrowserTree::FindItemByData(quintptr data, quintptr start) const
{
    CBrowserTreeNode *from = start ? nodeOf(start) : m_root.firstChild;
    if (from == &m_root)
        from = m_root.firstChild;
    return handleOf(findData(from, data));
}

HTREEITEM CCtrlBrowserTree::GetItemData(quintptr handle) const
{
    const CBrowserTreeNode *node = nodeOf(handle);
    if (node == &m_root)
        return TVI_ROOT_MARKER;
    return static_cast<HTREEITEM>(node->item.data);
}

bool CCtrlBrowserTree::IsExpanded(quintptr handle) const
{
    return nodeOf(handle)->expanded != 0;
}

bool CCtrlBrowserTree::IsExpandedOnce(quintptr handle) const
{
    return nodeOf(handle)->expandedOnce != 0;
}

bool CCtrlBrowserTree::ItemHasChildren(quintptr handle) const
{
    const CBrowserTreeNode *node = nodeOf(handle);
    return node && node->item.children != 0;
}

void CCtrlBrowserTree::SetExpandedOnce(quintptr handle)
{
    CBrowserTreeNode *node = nodeOf(handle);
    node->expandedOnce = 1;
    node->item.state |= tvis::EXPANDEDONCE;
    node->item.stateMask |= tvis::EXPANDEDONCE;
}

// --- Expansion and filling ---

void CCtrlBrowserTree::fill(CBrowserTreeNode *node)
{
    if (m_engine)
        m_engine->views().FillBrowserNode(this, handleOf(node), m_fillFlags);
}

bool CCtrlBrowserTree::Expand(quintptr handle, pf::u32 action)
{
    CBrowserTreeNode *node = nodeOf(handle);
    if (node == &m_root)
        return false;
    if (action & tve::COLLAPSERESET) {
        // Children are dropped and read again on the next expansion.
        if (m_caret && m_caret->HasAncestor(node, false))
            m_caret = node;
        if (m_wnd) {
            const QSignalBlocker block(m_wnd);
            node->RemoveFromWindow(m_wnd);
            if (node->item.item)
                CBrowserTreeWnd::itemOf(node->item.item)->setExpanded(false);
        }
        node->DeleteChildren();
        node->SetExpandState(tve::COLLAPSERESET);
        node->item.state &= ~(tvis::EXPANDED | tvis::EXPANDEDONCE);
        return true;
    }
    const bool expanding = action == tve::EXPAND || (action == tve::TOGGLE && !node->expanded);
    if (m_kind == browsertree::Picker && m_owner)
        m_owner->OnTreeExpanding(handleOf(node), action);
    if (expanding && !node->expandedOnce) {
        node->SetExpandState(tve::EXPAND);
        fill(node);
        if (!node->firstChild) {
            // The filler found nothing (and may have reset the node already).
            node->SetExpandState(tve::COLLAPSERESET);
            node->item.children = 0;
            RefreshItem(handle);
            return true;
        }
    } else if (!node->SetExpandState(expanding ? tve::EXPAND : tve::COLLAPSE)) {
        return false;
    }
    if (m_wnd && node->item.item) {
        const QSignalBlocker block(m_wnd);
        CBrowserTreeWnd::itemOf(node->item.item)->setExpanded(node->expanded != 0);
    }
    return true;
}

bool CCtrlBrowserTree::CollapseBranch(quintptr handle, bool all)
{
    CBrowserTreeNode *node = nodeOf(handle);
    for (CBrowserTreeNode *c = node->firstChild; c; c = c->next)
        if (c->firstChild && (all || c->expanded))
            CollapseBranch(handleOf(c), all);
    if (node != &m_root && node->expanded)
        Expand(handle, tve::COLLAPSE);
    return true;
}

void CCtrlBrowserTree::onWindowExpanding(QTreeWidgetItem *item, bool expand)
{
    if (m_syncing)
        return;
    CBrowserTreeNode *node = nodeOfWindowItem(item);
    if (!node)
        return;
    const bool wasFilled = node->expandedOnce != 0;
    Expand(handleOf(node), expand ? tve::EXPAND : tve::COLLAPSE);
    if (expand && !wasFilled && m_wnd && node->item.item)
        CBrowserTreeWnd::itemOf(node->item.item)->setExpanded(node->expanded != 0);
}

void CCtrlBrowserTree::SortChildrenCB(
    quintptr handle, const CBrowserTreeNode::Compare &compare, quintptr context)
{
    CBrowserTreeNode *node = nodeOf(handle);
    if (!node->SortChildren(true, true, compare, context) || !m_wnd)
        return;
    // The window follows the new order: its rows move as they are (one
    // removal and one insertion, not a row at a time), so a large folder
    // that gains an item is not drawn again row by row.
    const QSignalBlocker block(m_wnd);
    QTreeWidgetItem *parent = node == &m_root ? m_wnd->invisibleRootItem()
        : node->item.item                     ? CBrowserTreeWnd::itemOf(node->item.item)
                                              : nullptr;
    QList<QTreeWidgetItem *> rows;
    for (CBrowserTreeNode *c = node->firstChild; c; c = c->next)
        if (c->item.item)
            rows << CBrowserTreeWnd::itemOf(c->item.item);
    if (parent && rows.size() == parent->childCount()) {
        parent->takeChildren();
        parent->insertChildren(0, rows);
        // A row taken out loses its opened state in the view.
        reopen(node);
    } else {
        node->RemoveFromWindow(m_wnd);
        for (CBrowserTreeNode *c = node->firstChild; c; c = c->next)
            c->item.item = 0;
        if (node == &m_root || node->item.item)
            mirror(node);
    }
    // The branch's window items were made anew: the window's selection stays on the caret.
    if (m_caret && m_caret->item.item && m_caret->HasAncestor(node, false))
        m_wnd->setCurrentItem(CBrowserTreeWnd::itemOf(m_caret->item.item));
}

// --- Selection ---

bool CCtrlBrowserTree::SelectItem(quintptr handle)
{
    CBrowserTreeNode *node = handle ? nodeOf(handle) : nullptr;
    if (node == &m_root)
        node = nullptr;
    for (CBrowserTreeNode *p = node ? node->parent : nullptr; p && p != &m_root; p = p->parent)
        if (!p->expanded)
            Expand(handleOf(p), tve::EXPAND);
    m_caret = node;
    if (m_wnd) {
        const QSignalBlocker block(m_wnd);
        QTreeWidgetItem *w = node && node->item.item ? CBrowserTreeWnd::itemOf(node->item.item) : nullptr;
        m_wnd->setCurrentItem(w);
        if (w)
            m_wnd->scrollToItem(w);
    }
    if (m_owner)
        m_owner->OnTreeSelectionChanged();
    return true;
}

void CCtrlBrowserTree::onWindowSelection(QTreeWidgetItem *item, bool byKeyboard)
{
    m_caret = nodeOfWindowItem(item);
    if (m_owner && m_kind != browsertree::Picker)
        m_owner->OnTreeSelectionChanged();
    m_selectionTimer.stop();
    if (byKeyboard) {
        m_selectionTimer.start();
        return;
    }
    if (m_caret && !m_suppressSelection)
        applySelection();
    m_suppressSelection = false;
}

void CCtrlBrowserTree::applySelection()
{
    m_selectionTimer.stop();
    if (!m_owner)
        return;
    if (m_kind == browsertree::Picker)
        m_owner->OnTreeSelectionChanged();
    else
        m_owner->RequestListUpdate(0, 0, 2);
}

void CCtrlBrowserTree::activateAgain(CBrowserTreeNode *node, int flag)
{
    if (m_selectionTimer.isActive() || !node || node != m_caret)
        return;
    if (!m_owner || m_owner->OnTreeSelectionActivated(handleOf(node), flag, &m_cancelNextEdit))
        return;
    // The owner cannot act yet: ask again shortly.
    QPointer<QWidget> self(this);
    QTimer::singleShot(RetryMs, this, [this, self, node, flag] {
        if (self && m_caret == node)
            activateAgain(node, flag);
    });
}

// --- Label edits ---

bool CCtrlBrowserTree::EditLabel(quintptr handle)
{
    CBrowserTreeNode *node = nodeOf(handle);
    if (m_cancelNextEdit) {
        m_cancelNextEdit = false;
        return false;
    }
    if (!m_wnd || !node->item.item || m_kind == browsertree::Cabinets || m_kind == browsertree::Picker)
        return false;
    if (m_engine && !(m_engine->GetItemAttributes(GetItemData(handle)) & pf::shell::sfgao::CANRENAME))
        return false;
    // The top of a feed, feed container or news query is the links library's own.
    if (node == m_root.firstChild && m_owner && (m_owner->ShownLinkKind() & LinkKind::LinkLibraryMask))
        return false;
    QTreeWidgetItem *w = CBrowserTreeWnd::itemOf(node->item.item);
    m_editing = w;
    m_editFrom = w->text(0);
    // A links item is edited under its own name, without the counts shown.
    m_editName = m_editFrom;
    if (m_engine)
        m_engine->links().GetLinksItemName(GetItemData(handle), &m_editName);
    {
        const QSignalBlocker block(m_wnd);
        w->setFlags(w->flags() | Qt::ItemIsEditable);
        if (m_editName != m_editFrom)
            w->setText(0, m_editName);
    }
    m_wnd->editItem(w, 0);
    if (m_owner)
        m_owner->SetBusy(browsertree::Pane, true);
    return true;
}

void CCtrlBrowserTree::editorClosed()
{
    // A committed text has been handled (endEdit) by now; what is left is
    // an edit that ended without one.
    QTreeWidgetItem *item = m_editing;
    if (!item)
        return;
    m_editing = nullptr;
    if (m_wnd) {
        const QSignalBlocker block(m_wnd);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setText(0, m_editFrom);
    }
    if (m_owner)
        m_owner->SetBusy(browsertree::Pane, false);
}

void CCtrlBrowserTree::reopenEdit(quintptr data, const QString &refused)
{
    const quintptr node = FindItemByData(data, 0);
    if (!node || !m_wnd || !EditLabel(node))
        return;
    // The refused text is back in the editor, all of it selected.
    for (QLineEdit *edit : m_wnd->viewport()->findChildren<QLineEdit *>())
        if (edit->isVisible()) {
            edit->setText(refused);
            edit->selectAll();
        }
    if (QTreeWidgetItem *item = windowItemOf(node))
        m_wnd->scrollToItem(item);
}

void CCtrlBrowserTree::endEdit(QTreeWidgetItem *item)
{
    if (!item || item != m_editing)
        return;
    m_editing = nullptr;
    const QString to = item->text(0).trimmed();
    CBrowserTreeNode *node = nodeOfWindowItem(item);
    {
        const QSignalBlocker block(m_wnd);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setText(0, m_editFrom);
    }
    if (!node || to.isEmpty() || to == m_editFrom || to == m_editName || !m_engine) {
        if (m_owner)
            m_owner->SetBusy(browsertree::Pane, false);
        return;
    }
    const auto data = GetItemData(handleOf(node));
    const bool renamed = m_engine->menus().RenameTreeItem(window(), data, to);
    if (m_owner)
        m_owner->SetBusy(browsertree::Pane, false);
    if (renamed) {
        RefreshItem(handleOf(node));
        return;
    }
    // The folder does not say why: a file-system item's refusal is told here,
    // as the list tells it (a name refused as such only reopens the editor).
    const pf::u8 *list = m_engine->GetItemPidl(data);
    const auto path = list ? pf::shell::pathOfList(list) : std::nullopt;
    const bool badName
        = to.contains(QLatin1Char('/')) || to == QLatin1String(".") || to == QLatin1String("..");
    if (path && !badName)
        pf::shell::showRenameFailure(
            window(), m_editFrom, QFileInfo::exists(QFileInfo(QFile::decodeName(*path)).dir().filePath(to)));
    // Refused: the editor comes back with the text, once this one closed.
    const QPointer<CCtrlBrowserTree> self(this);
    QTimer::singleShot(0, this, [self, data, to] {
        if (self)
            self->reopenEdit(data, to);
    });
}

// --- Inner window ---

void CCtrlBrowserTree::displayInfo(
    const BrowserTreeItem &item, QString *text, int *image, int *selectedImage) const
{
    if (!m_engine || m_kind == browsertree::Cabinets)
        return;
    QString name;
    int icon = 0, openIcon = 0;
    bool shared = false;
    if (!m_engine->GetItemDisplayInfo(static_cast<HTREEITEM>(item.data), &name, &icon, &openIcon, &shared))
        return;
    if (item.textCallback)
        *text = name;
    if (item.image < 0)
        *image = icon;
    if (item.selectedImage < 0)
        *selectedImage = openIcon;
}

void CCtrlBrowserTree::reopen(CBrowserTreeNode *node)
{
    for (CBrowserTreeNode *c = node->firstChild; c; c = c->next) {
        if (!c->item.item || !c->expanded)
            continue;
        CBrowserTreeWnd::itemOf(c->item.item)->setExpanded(true);
        reopen(c);
    }
}

void CCtrlBrowserTree::mirror(CBrowserTreeNode *node)
{
    quintptr after = tvi::FIRST;
    for (CBrowserTreeNode *c = node->firstChild; c; c = c->next) {
        if (!(c->shown & 1))
            continue;
        c->item.item = m_wnd->InsertItem(node == &m_root ? tvi::ROOT : node->item.item, after, c->item);
        if (!c->item.item)
            continue;
        after = c->item.item;
        mirror(c);
        CBrowserTreeWnd::itemOf(c->item.item)->setExpanded(c->expanded != 0);
    }
}

void CCtrlBrowserTree::createWindow()
{
    if (m_wnd)
        return;
    const bool hadFocus = hasFocus();
    m_wnd = new CBrowserTreeWnd(this);
    m_wnd->setObjectName(QString::number(InnerId));
    m_wnd->setHoverSelect(m_hoverSelect);
    m_wnd->setDefaultDoubleClick(m_defaultDoubleClick);
    m_wnd->setContextMenuPolicy(Qt::CustomContextMenu);
    CBrowserTreeWnd::Owner owner;
    owner.displayInfo = [this](const BrowserTreeItem &item, QString *text, int *image, int *selected) {
        displayInfo(item, text, image, selected);
    };
    owner.icon = [this](int image) {
        return m_imageSource ? m_imageSource(image) : pf::shell::FileIcons::instance().icon(image);
    };
    owner.doubleClick = [this](quintptr) {
        if (m_kind == browsertree::Picker && m_clickMode == 2 && m_owner)
            m_owner->OnTreeChoose(true);
    };
    owner.destroyed = [this] { m_wnd = nullptr; };
    m_wnd->setOwner(std::move(owner));
    {
        m_syncing = true;
        const QSignalBlocker block(m_wnd);
        mirror(&m_root);
        if (m_caret && m_caret->item.item) {
            m_wnd->setCurrentItem(CBrowserTreeWnd::itemOf(m_caret->item.item));
            m_wnd->scrollToItem(CBrowserTreeWnd::itemOf(m_caret->item.item));
        }
        m_syncing = false;
    }
    QObject::connect(
        m_wnd, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { onWindowExpanding(i, true); });
    QObject::connect(m_wnd, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem *i) { onWindowExpanding(i, false); });
    QObject::connect(
        m_wnd, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *cur, QTreeWidgetItem *) {
            const bool byKeyboard = m_keyboardSelection;
            m_keyboardSelection = false;
            onWindowSelection(cur, byKeyboard);
        });
    QObject::connect(m_wnd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i, int) { endEdit(i); });
    QObject::connect(
        m_wnd->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { editorClosed(); });
    QObject::connect(m_wnd, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i, int) {
        CBrowserTreeNode *node = nodeOfWindowItem(i);
        if (m_kind == browsertree::Picker && m_clickMode == 1 && m_owner)
            m_owner->OnTreeChoose(true);
        else if (node && node == m_caret)
            activateAgain(node, 0);
    });
    QObject::connect(m_wnd, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        showMenuAt(
            nodeOfWindowItem(m_wnd->itemAt(at)), m_wnd->viewport()->mapToGlobal(at), m_wnd->indexAt(at));
    });
    m_wnd->installEventFilter(this);
    m_wnd->viewport()->installEventFilter(this);
    m_wnd->setGeometry(rect());
    m_wnd->show();
    if (hadFocus)
        m_wnd->setFocus();
}

void CCtrlBrowserTree::showMenuAt(CBrowserTreeNode *node, const QPoint &global, const QModelIndex &row)
{
    // The node stays marked while its menu is open (it is not selected);
    // the picker's nodes are not.
    QPersistentModelIndex marked;
    if (node && node != m_caret && m_kind != browsertree::Picker) {
        marked = row;
        const QSignalBlocker block(m_wnd);
        QColor mark = m_wnd->palette().color(QPalette::Highlight);
        mark.setAlpha(90);
        m_wnd->model()->setData(marked, QBrush(mark), Qt::BackgroundRole);
    }
    const QPointer<CCtrlBrowserTree> self(this);
    if (m_owner)
        m_owner->ShowTreeItemMenu(handleOf(node), global.x(), global.y());
    if (self && m_wnd && marked.isValid()) {
        const QSignalBlocker block(m_wnd);
        m_wnd->model()->setData(marked, QVariant(), Qt::BackgroundRole);
    }
}

void CCtrlBrowserTree::keyboardMenu()
{
    QTreeWidgetItem *item = m_caret ? windowItemOf(handleOf(m_caret)) : nullptr;
    if (!item)
        return;
    const QRect client = m_wnd->viewport()->rect();
    QPoint at = m_wnd->visualItemRect(item).center();
    if (at.x() > client.right())
        at.setX(client.right() - 5);
    if (at.y() > client.bottom())
        at.setY(client.bottom());
    at = QPoint(qMax(at.x(), 0), qMax(at.y(), 0));
    showMenuAt(m_caret, m_wnd->viewport()->mapToGlobal(at), m_wnd->indexFromItem(item));
}

void CCtrlBrowserTree::destroyWindow()
{
    if (!m_wnd)
        return;
    CBrowserTreeWnd *wnd = m_wnd;
    m_wnd = nullptr;
    m_editing = nullptr;
    wnd->removeEventFilter(this);
    wnd->viewport()->removeEventFilter(this);
    QObject::disconnect(wnd, nullptr, this, nullptr);
    m_root.ForgetWindowItems(true);
    if (m_caret && !m_caret->HasAncestor(&m_root, false))
        m_caret = nullptr;
    delete wnd;
}

quintptr CCtrlBrowserTree::HitTest(const QPoint &point) const
{
    if (!m_wnd)
        return 0;
    return handleOf(nodeOfWindowItem(m_wnd->itemAt(point)));
}

QTreeWidgetItem *CCtrlBrowserTree::windowItemOf(quintptr node) const
{
    const CBrowserTreeNode *n = m_wnd ? nodeOf(node) : nullptr;
    return n ? CBrowserTreeWnd::itemOf(n->item.item) : nullptr;
}

void CCtrlBrowserTree::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    createWindow();
}

void CCtrlBrowserTree::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_dropOnHide)
        destroyWindow();
}

void CCtrlBrowserTree::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_wnd)
        m_wnd->setGeometry(rect());
}

void CCtrlBrowserTree::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_wnd)
        m_wnd->setFocus();
}

bool CCtrlBrowserTree::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_wnd)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_kind == browsertree::Picker
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Escape)) {
            if (m_owner)
                m_owner->OnTreeChoose(key->key() != Qt::Key_Escape);
            return true;
        }
        if (m_owner && m_owner->OnTreeKey(key))
            return true;
        if (key->key() == Qt::Key_F2 && m_caret) {
            EditLabel(handleOf(m_caret));
            return true;
        }
        m_keyboardSelection = true;
        break;
    }
    case QEvent::KeyRelease:
        m_keyboardSelection = false;
        break;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
            break;
        keyboardMenu();
        return true;
    case QEvent::FocusOut:
        if (watched == m_wnd) {
            if (m_selectionTimer.isActive())
                applySelection();
            if (m_owner && !isAncestorOf(QApplication::focusWidget()))
                m_owner->OnPaneActivate(false, browsertree::Pane);
        }
        break;
    case QEvent::FocusIn:
        if (watched == m_wnd && m_owner)
            m_owner->OnPaneActivate(true, browsertree::Pane);
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_wnd->viewport()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressAt = mouse->position().toPoint();
            m_pressed
                = mouse->button() == Qt::LeftButton ? nodeOfWindowItem(m_wnd->itemAt(m_pressAt)) : nullptr;
            // The right button opens the node's menu without selecting it:
            // the folder shown stays as it is.
            if (mouse->button() == Qt::RightButton) {
                m_wnd->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
        if (watched == m_wnd->viewport() && m_pressed && m_owner) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->position().toPoint() - m_pressAt).manhattanLength()
                >= QApplication::startDragDistance()) {
                CBrowserTreeNode *node = m_pressed;
                m_pressed = nullptr;
                if (m_owner->BeginTreeDrag(handleOf(node), m_pressAt))
                    return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        m_pressed = nullptr;
        break;
    default:
        break;
    }
    return false;
}
