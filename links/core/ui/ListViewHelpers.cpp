/*
 * Answers questions about where a widget sits and what a list view has selected. Both selection
 * functions take their rows from selectedRows, so the first item returned and the menu point
 * belong to the same row.
 */
#include "links/core/ui/ListViewHelpers.h"

#include "links/core/TreeOperationMarker.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

bool IsWindowWithin(const QWidget *window, const QWidget *container)
{
    if (!window || !container)
        return false;
    // parentWidget() also leads from a dialog to its parent, so a separate window opened over the
    // container counts as inside it.
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (w == container)
            return true;
    }
    return false;
}

namespace {

QModelIndexList selectedRows(const QAbstractItemView *listView)
{
    QModelIndexList rows = listView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    const QModelIndex current = listView->currentIndex().siblingAtColumn(0);
    const auto it = std::find(rows.begin(), rows.end(), current);
    // Moves the current row to the front and keeps the rest in order: rows 2, 5, 7 with 5 current
    // become 5, 2, 7. A current row that is not selected changes nothing.
    if (it != rows.end())
        std::rotate(rows.begin(), it, it + 1);
    return rows;
}

} // namespace

int GetSelectedListItems(const QAbstractItemView *listView, QList<QVariant> *items)
{
    // Cleared before the checks, so a caller never sees old items beside a count of 0.
    if (items)
        items->clear();
    if (!listView || !listView->selectionModel() || TreeOperationMarker::isRunning())
        return 0;
    const QModelIndexList rows = selectedRows(listView);
    if (items) {
        for (const QModelIndex &row : rows)
            items->append(row.data(Qt::UserRole));
    }
    return int(rows.size());
}

bool GetListSelectionPoint(const QAbstractItemView *listView, QPoint *point)
{
    if (!listView || !listView->selectionModel())
        return false;
    const QModelIndexList rows = selectedRows(listView);
    if (rows.isEmpty())
        return false;
    const QRect rect = listView->visualRect(rows.first());
    // Without an icon size set on the view, the row's height stands in for it.
    const int iconSize = listView->iconSize().isValid() ? listView->iconSize().height() : rect.height();
    const QPoint centre(rect.left() + std::min(iconSize, rect.width()) / 2, rect.center().y());
    if (point)
        *point = listView->viewport()->mapToGlobal(centre);
    return true;
}
