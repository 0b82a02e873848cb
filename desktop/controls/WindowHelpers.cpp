/*
 * Answers ancestry questions by walking parent chains or searching down a tree, trims a list
 * selection to one row, and runs Qt's event queue on request. The functions keep no state, and the
 * widget and item tests treat a null argument as a plain "no", apart from the null ancestor of
 * TreeItemIsUnder.
 */
#include "desktop/controls/WindowHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeWidget>

bool IsWindowOrDescendant(const QWidget *window, const QWidget *ancestor)
{
    if (!window || !ancestor)
        return false;
    // The walk starts at the window itself, so a window counts as its own descendant.
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

bool IsFocusWithin(const QWidget *window)
{
    return IsWindowOrDescendant(QApplication::focusWidget(), window);
}

void ListCtrlSelectOnly(QAbstractItemView *list, int keep)
{
    if (!list || !list->selectionModel())
        return;
    QItemSelectionModel *sel = list->selectionModel();
    const QModelIndexList rows = sel->selectedRows();
    if (rows.size() < 2)
        return;
    // The rows are a copy taken beforehand, so deselecting does not disturb the loop. If `keep`
    // was not selected, nothing stays selected.
    for (const QModelIndex &r : rows)
        if (r.row() != keep)
            sel->select(r, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    const QModelIndex kept = list->model()->index(keep, 0);
    // NoUpdate moves the current row without touching the selection.
    sel->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
}

namespace {
bool containsBelow(const QTreeWidgetItem *parent, const QTreeWidgetItem *item)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *c = parent->child(i);
        if (c == item || containsBelow(c, item))
            return true;
    }
    return false;
}
} // namespace

bool TreeContainsItem(const QTreeWidget *tree, const QTreeWidgetItem *item)
{
    if (!tree || !item)
        return false;
    // The item's pointer is only compared, not followed, so an item already deleted can be asked
    // about.
    return containsBelow(tree->invisibleRootItem(), item);
}

bool TreeItemIsUnder(const QTreeWidget *tree, const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor,
    bool resultWhenEqual)
{
    if (!tree)
        return false;
    if (!ancestor)
        ancestor = tree->topLevelItem(0);
    else if (!TreeContainsItem(tree, ancestor))
        return false;
    if (!ancestor || !item)
        return false;
    if (item == ancestor)
        return resultWhenEqual;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

int PumpMessages(int count)
{
    // Count 0 still gives one round and 3 gives four; a negative count gives none.
    for (int i = 0; i <= count; ++i) {
        if (QCoreApplication::closingDown())
            return 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return 0;
}

int PumpMessagesInRange(unsigned, unsigned)
{
    // Key and mouse events stay queued for a later round.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}
