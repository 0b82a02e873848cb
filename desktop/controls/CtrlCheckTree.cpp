/*
 * Keeps check states in 32-bit words that belong to the caller; an item holds a pointer to its
 * word and a displayed copy of the state. A click on a check box or the space bar reaches toggle,
 * which has SetCheck write the new state downwards and announce it, then UpdateCheckStates
 * recompute parents from their children. SetCheck alone leaves the ancestors as they were, so code
 * that calls it, or that writes the words directly, needs UpdateCheckStates afterwards. The words
 * must outlive the items, since they are read through the stored pointers.
 */
#include "desktop/controls/CtrlCheckTree.h"

#include "platform/ui/ColorRef.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

CCtrlLookTree::CCtrlLookTree(QWidget *parent)
    : QTreeWidget(parent)
{
}

// A colour already recorded is skipped, except 0xFF000000, which is applied again on each call.
// 0xFFFFFFFF clears the foreground role, so the item falls back to the palette.
void CCtrlLookTree::SetItemColor(QTreeWidgetItem *item, std::uint32_t colorRef)
{
    if (!item)
        return;
    const auto it = m_looks.constFind(item);
    if (it != m_looks.constEnd() && it.value() == colorRef && colorRef != 0xFF000000u)
        return;
    m_looks.insert(item, colorRef);
    if (colorRef == 0xFFFFFFFFu)
        item->setData(0, Qt::ForegroundRole, QVariant());
    else
        item->setForeground(0, colorFromRef(colorRef));
}

CCtrlCheckTree::CCtrlCheckTree(QWidget *parent)
    : CCtrlLookTree(parent)
    , m_normal(0xFFFFFFFFu)
    , m_disabled(colorToRef(palette().color(QPalette::Disabled, QPalette::Text)))
{
    setHeaderHidden(true);
}

std::uint32_t *CCtrlCheckTree::dataOf(QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<std::uint32_t *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// States above 2 count as mixed. The word 0x10001 gives 1 + 1 + 3 = 5, checked and disabled.
int CCtrlCheckTree::stateImageOf(QTreeWidgetItem *item)
{
    const std::uint32_t *d = dataOf(item);
    if (!d)
        return 0;
    return int(std::min<std::uint32_t>(*d & kStateMask, 2)) + 1 + ((*d & kDisabled) ? 3 : 0);
}

void CCtrlCheckTree::showState(QTreeWidgetItem *item)
{
    const std::uint32_t *d = dataOf(item);
    if (!d)
        return;
    const std::uint32_t s = *d & kStateMask;
    item->setData(0, Qt::CheckStateRole,
        s == 1       ? Qt::Checked
            : s == 2 ? Qt::PartiallyChecked
                     : Qt::Unchecked);
    item->setData(0, Qt::UserRole + 1, stateImageOf(item));
}

QTreeWidgetItem *CCtrlCheckTree::InsertItem(
    const QString &text, std::uint32_t *data, QTreeWidgetItem *parent, QTreeWidgetItem *after)
{
    // Without `after` the item goes last.
    QTreeWidgetItem *item = after
        ? (parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(this, after))
        : (parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this));
    item->setText(0, text);
    // Checks are ours: Qt must not toggle them itself.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    // The pointer has to be stored before showState, which reads the word through it; an item
    // without a word gets no check box.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(data)));
    showState(item);
    return item;
}

// The result tells whether the check bits of the item or, with recursive, of a descendant changed;
// a new disabled bit alone does not count. The signal also goes out for unchanged items and those
// without a word, and before the children are written.
bool CCtrlCheckTree::SetCheck(QTreeWidgetItem *item, bool checked, bool disabled, bool recursive, bool notify)
{
    if (!item)
        return false;
    bool changed = false;
    if (std::uint32_t *d = dataOf(item)) {
        const std::uint32_t now = checked ? 1 : 0;
        changed = (*d & kStateMask) != now;
        *d = (*d & ~kStateMask) | now;
        if (disabled)
            *d |= kDisabled;
        SetItemColor(item, disabled ? m_disabled : m_normal);
        showState(item);
    }
    if (notify)
        emit checkNotify(kCheckNotify, checked ? 1 : 2, item, dataOf(item));
    if (recursive) {
        for (int i = 0; i < item->childCount(); ++i)
            changed |= SetCheck(item->child(i), checked, disabled, true, notify);
    }
    return changed;
}

// Searches depth first, start included; when several items share a word, the first in tree order
// is returned.
QTreeWidgetItem *CCtrlCheckTree::FindItemByData(std::uint32_t *data, QTreeWidgetItem *start) const
{
    if (!start) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (QTreeWidgetItem *hit = FindItemByData(data, topLevelItem(i)))
                return hit;
        }
        return nullptr;
    }
    if (dataOf(start) == data)
        return start;
    for (int i = 0; i < start->childCount(); ++i) {
        if (QTreeWidgetItem *hit = FindItemByData(data, start->child(i)))
            return hit;
    }
    return nullptr;
}

int CCtrlCheckTree::ApplyCheckData(std::uint32_t *data, bool recursive, bool notify)
{
    QTreeWidgetItem *item = data ? FindItemByData(data) : nullptr;
    // Mixed is derived from children and cannot be applied. The word is the item's own, so the
    // item already matches it and the result is 1 only if a descendant changed.
    if (!item || (*data & kStateMask) > 1)
        return 0;
    return SetCheck(item, (*data & kStateMask) == 1, (*data & kDisabled) != 0, recursive, notify) ? 1 : 0;
}

void CCtrlCheckTree::ExpandAll(bool expand, QTreeWidgetItem *item)
{
    if (!item) {
        for (int i = 0; i < topLevelItemCount(); ++i)
            ExpandAll(expand, topLevelItem(i));
        return;
    }
    item->setExpanded(expand);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandAll(expand, item->child(i));
}

// Children come first because a parent's state is built from theirs: 1 and 1 give 1, 1 and 0 give
// 2, and a 2 stays 2. The disabled state runs the other way and is written into the children's
// words, where it stays when the parent's bit is later cleared.
int CCtrlCheckTree::updateItem(QTreeWidgetItem *item, bool parentDisabled)
{
    std::uint32_t *d = dataOf(item);
    const bool disabled = parentDisabled || (d && (*d & kDisabled));
    int combined = -1;
    for (int i = 0; i < item->childCount(); ++i) {
        const int s = updateItem(item->child(i), disabled);
        combined = combined < 0 ? s : (combined == s ? s : 2);
    }
    const bool hasChildren = item->childCount() > 0;
    if (combined == 2 || combined < 0)
        combined = hasChildren ? 2 : 0;
    if (!d)
        return hasChildren ? combined : 0;
    *d = disabled ? (*d | kDisabled) : (*d & ~kDisabled);
    // Mixed has no meaning without children, so a leaf holding 2 goes back to 0.
    if (hasChildren)
        *d = (*d & ~kStateMask) | std::uint32_t(combined);
    else if ((*d & kStateMask) == 2)
        *d &= ~kStateMask;
    showState(item);
    SetItemColor(item, disabled ? m_disabled : m_normal);
    return hasChildren ? combined : int(*d & kStateMask);
}

void CCtrlCheckTree::UpdateCheckStates()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        updateItem(topLevelItem(i), false);
}

QRect CCtrlCheckTree::stateIconRect(QTreeWidgetItem *item) const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QModelIndex index = indexFromItem(item);
    opt.rect = visualRect(index);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

void CCtrlCheckTree::toggle(QTreeWidgetItem *item)
{
    const std::uint32_t *d = dataOf(item);
    if (!d || (*d & kDisabled))
        return;
    // A mixed item counts as checked here, so toggling it unchecks the branch.
    SetCheck(item, (*d & kStateMask) == 0, false, true, true);
    UpdateCheckStates();
}

void CCtrlCheckTree::mousePressEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && item
        && stateIconRect(item).contains(event->position().toPoint())) {
        toggle(item);
        // The base class does not see the press, so ticking a box leaves the selection and the
        // current item alone.
        return;
    }
    CCtrlLookTree::mousePressEvent(event);
}

void CCtrlCheckTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // The first press has toggled the box already; the base class would also expand or collapse
    // the item.
    if (item && stateIconRect(item).contains(event->position().toPoint()))
        return;
    CCtrlLookTree::mouseDoubleClickEvent(event);
}

void CCtrlCheckTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        if (QTreeWidgetItem *item = currentItem())
            toggle(item);
        return;
    }
    CCtrlLookTree::keyPressEvent(event);
}
