/*
 * Fills a sortable list with rows that carry a pointer to a desktop object, and orders them by
 * those objects instead of by the row texts. addObject stores the pointer; Qt's sorting calls the
 * row's operator<, which reads both pointers back and hands them to CompareObjects with the sorted
 * column. Separately, every selection change runs keepSelection.
 */
#include "desktop/states/ui/CtrlObjectListCtrl.h"

#include "desktop/objects/ZRO_BaseObject.h"

namespace {

constexpr int objectRole = Qt::UserRole + 1;

class ObjectItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Outside a tree there is no column or parent to compare by, so the row is never less than
        // another.
        auto *list = static_cast<const CCtrlObjectListCtrl *>(treeWidget());
        const int column = list ? list->sortColumn() : 0;
        return list
            && list->CompareObjects(
                   CCtrlObjectListCtrl::objectOf(this), CCtrlObjectListCtrl::objectOf(&other), column)
            < 0;
    }
};

} // namespace

CCtrlObjectListCtrl::CCtrlObjectListCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CCtrlObjectListCtrl::keepSelection);
}

QTreeWidgetItem *CCtrlObjectListCtrl::addObject(CZRO_BaseObject *object, const QStringList &columns)
{
    auto *item = new ObjectItem(columns);
    // Stored before the row joins the list, because sorting is already on and needs the object.
    // The void pointer is made from a CZRO_BaseObject pointer, the exact type objectOf casts back
    // to.
    item->setData(0, objectRole, QVariant::fromValue(static_cast<void *>(object)));
    addTopLevelItem(item);
    return item;
}

CZRO_BaseObject *CCtrlObjectListCtrl::objectOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<void *>()) : nullptr;
}

int CCtrlObjectListCtrl::CompareObjects(
    const CZRO_BaseObject *first, const CZRO_BaseObject *second, int column) const
{
    switch (column) {
    case 0: {
        // Without a parent object both positions are -1 and the rows tie; with one, positions 2
        // and 0 give 1.
        const int a = m_parentObject && first ? m_parentObject->IndexOfChild(first) : -1;
        const int b = m_parentObject && second ? m_parentObject->IndexOfChild(second) : -1;
        return a > b ? 1 : a == b ? 0 : -1;
    }
    case 1: {
        const QString a = first ? first->GetDisplayName() : QString();
        const QString b = second ? second->GetDisplayName() : QString();
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
    default:
        return 0;
    }
}

// Selecting the row raises itemSelectionChanged again; the nested call finds the row selected and
// returns, which ends the recursion.
void CCtrlObjectListCtrl::keepSelection()
{
    QTreeWidgetItem *focused = currentItem();
    if (!focused || focused->isSelected())
        return;
    focused->setSelected(true);
    setCurrentItem(focused);
}
