// The object list of the new-object wizards: sorting by position and by name
// and the selection that stays.

#include "tests/support/GTestQt.h"

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/states/ui/CtrlObjectListCtrl.h"

#include <QTest>

namespace {

// A parent with the children "beta", "Alpha", "gamma" in that order, and one
// object that is not its child.
struct Family
{
    CZRO_BaseObject parent { nullptr, true };
    // The pointers keep the order of adding: children[0] is beta, children[1] is Alpha and
    // children[2] is gamma. The tests address the objects by these indexes.
    std::vector<CZRO_BaseObject *> children;
    CZRO_BaseObject stranger { nullptr, true };

    Family()
    {
        for (const char *name : { "beta", "Alpha", "gamma" }) {
            auto *child = new CZRO_BaseObject(nullptr, true);
            child->SetCaption(QString::fromLatin1(name));
            parent.AddChild(child, INSERT_LAST);
            children.push_back(child);
        }
        // The capital D makes the name order telling: by character code Delta would come before
        // beta, while ignoring case it falls between beta and gamma.
        stranger.SetCaption(QStringLiteral("Delta"));
    }
};

// Reads the rows from top to bottom, so the result is the order the list shows now, not the order
// of adding.
QStringList namesInOrder(const QTreeWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        names << list.topLevelItem(i)->text(1);
    return names;
}

void fill(CCtrlObjectListCtrl &list, Family &f)
{
    list.setColumnCount(3);
    list.setParentObject(&f.parent);
    // Added out of order, with a third column the page would own.
    list.addObject(f.children[2], { QStringLiteral("3"), QStringLiteral("gamma"), QStringLiteral("a") });
    list.addObject(&f.stranger, { QStringLiteral("-"), QStringLiteral("Delta"), QStringLiteral("c") });
    list.addObject(f.children[0], { QStringLiteral("1"), QStringLiteral("beta"), QStringLiteral("b") });
    list.addObject(f.children[1], { QStringLiteral("2"), QStringLiteral("Alpha"), QStringLiteral("d") });
}

TEST(ObjectList, SortsByPositionAndByNameIgnoringCase)
{
    struct Row
    {
        int column;
        Qt::SortOrder order;
        QStringList names;
    };
    // By position the stranger, which has no place among the children, comes before the first
    // child; descending is the exact reverse.
    const Row rows[] = {
        { 0, Qt::AscendingOrder, { "Delta", "beta", "Alpha", "gamma" } },
        { 0, Qt::DescendingOrder, { "gamma", "Alpha", "beta", "Delta" } },
        { 1, Qt::AscendingOrder, { "Alpha", "beta", "Delta", "gamma" } },
        { 1, Qt::DescendingOrder, { "gamma", "Delta", "beta", "Alpha" } },
    };
    // Family and list are new for each row, so no sort carries over. The list is declared last and
    // so destroyed first, while the objects its rows refer to still exist.
    for (const Row &r : rows) {
        Family f;
        CCtrlObjectListCtrl list;
        fill(list, f);
        list.sortByColumn(r.column, r.order);
        EXPECT_EQ(namesInOrder(list), r.names) << "column " << r.column;
    }
}

TEST(ObjectList, OtherColumnsCompareEqual)
{
    Family f;
    CCtrlObjectListCtrl list;
    fill(list, f);
    // Column 2 holds "b" and "d" for these two, yet the comparison gives 0: the page's own column
    // has no order here.
    EXPECT_EQ(list.CompareObjects(f.children[0], f.children[1], 2), 0);
    EXPECT_LT(list.CompareObjects(&f.stranger, f.children[0], 0), 0);
    EXPECT_EQ(list.CompareObjects(f.children[1], f.children[1], 0), 0);
    // fill adds gamma first and nothing here asks for a sort, so the stranger on top shows that
    // the list already stands in position order.
    EXPECT_EQ(CCtrlObjectListCtrl::objectOf(list.topLevelItem(0)), &f.stranger);
}

TEST(ObjectList, TheFocusedRowStaysSelected)
{
    Family f;
    CCtrlObjectListCtrl list;
    fill(list, f);
    list.resize(300, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTreeWidgetItem *row = list.topLevelItem(1);
    const QPoint inRow = list.visualItemRect(row).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, inRow);
    ASSERT_TRUE(row->isSelected());
    // Ctrl-click on the selected row, then a click below every row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, inRow);
    // A plain Qt list would toggle the selected row off on a Ctrl-click; this one has to keep it.
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(list.currentItem(), row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, list.viewport()->height() - 5));
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_TRUE(list.currentItem() && list.currentItem()->isSelected());
    // Clearing from code involves no mouse event, and must still leave the current row selected.
    list.clearSelection();
    EXPECT_TRUE(list.currentItem() && list.currentItem()->isSelected());
}

} // namespace
