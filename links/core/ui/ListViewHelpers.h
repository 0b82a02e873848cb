#pragma once
// Window helpers of the links library's views: whether a window lies inside
// another, and the selection of a list view (the item data of its rows) with
// the point a keyboard-opened menu appears at.

#include <QList>
#include <QPoint>
#include <QVariant>

class QAbstractItemView;
class QWidget;

// Both exist and `window` is `container` or inside it.
bool IsWindowWithin(const QWidget *window, const QWidget *container);
// The item data (Qt::UserRole) of the selected rows, the current row first,
// then the others in row order; nothing while a tree operation runs.
int GetSelectedListItems(const QAbstractItemView *listView, QList<QVariant> *items);
// The screen point at the centre of the current selected row's icon, else of
// the first selected row's; false when nothing is selected.
bool GetListSelectionPoint(const QAbstractItemView *listView, QPoint *point);
