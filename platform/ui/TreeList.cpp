/*
 * Keeps an item's hidden mark as data in column 0, under a role that setter and getter must share;
 * unmarked and null items count as not hidden.
 */
#include "platform/ui/TreeList.h"

namespace pf::ui {

TreeList::TreeList(QWidget *parent)
    : QTreeWidget(parent)
{
}

void TreeList::setItemHidden(QTreeWidgetItem *item, bool hidden)
{
    if (item)
        item->setData(0, Qt::UserRole + 100, hidden);
}

bool TreeList::isItemHidden(QTreeWidgetItem *item) const
{
    return item && item->data(0, Qt::UserRole + 100).toBool();
}

bool TreeList::holds(QTreeWidgetItem *item) const
{
    return item && item->treeWidget() == this;
}

} // namespace pf::ui
