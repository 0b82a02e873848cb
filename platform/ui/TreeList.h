#pragma once
// The second kit's tree-list: a tree with columns whose items can be hidden;
// hidden items keep their place in the tree and get no row.

#include <QTreeWidget>

namespace pf::ui {

class TreeList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeList(QWidget *parent = nullptr);
    void setItemHidden(QTreeWidgetItem *item, bool hidden);
    bool isItemHidden(QTreeWidgetItem *item) const;
    // Whether the tree holds the item.
    bool holds(QTreeWidgetItem *item) const;
};

} // namespace pf::ui
