/*
 * Tests the image list boxes and a tree that can hide items. The list boxes are checked for cell
 * sizes, the choice of state image and the notice sent when the selection is toggled by key. The
 * tree works in two steps: HideItem notes the wish, and RebuildVisibleItems changes the rows and
 * moves the selection. Rebuilds may nest, and redrawing must be switched back on once at the end.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlImageListBox.h"
#include "platform/ui/ControlId.h"

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(ImageListBox, CellsAndStateImages)
{
    CCtrlImageListBox box;
    box.SetImageStore({}, QSize());
    // Without a store and size the cell is 20 by 20; a given size grows by 8 each way, so 32
    // becomes 40.
    EXPECT_EQ(box.cellSize(), QSize(20, 20));
    box.SetImageStore([](int) { return QIcon(); }, QSize(32, 32));
    EXPECT_EQ(box.cellSize(), QSize(40, 40));
    struct Row
    {
        ImageListItem item;
        bool showCounts, hideMarked;
        int index;
    } const rows[] = {
        { { 0, false, 0, false }, false, false, 1 },
        { { 0, true, 0, false }, false, false, 2 },
        { { 0, false, 3, false }, true, false, 4 },
        { { 0, false, 0, true }, false, false, 5 },
        { { 0, true, 0, true }, false, false, 6 },
        { { 0, false, 2, true }, true, false, 8 },
        { { 0, true, 2, true }, true, true, 6 },
    };
    for (const Row &r : rows) {
        box.SetStateOptions(r.showCounts, r.hideMarked);
        EXPECT_EQ(box.StateImageIndex(r.item), r.index);
    }
}

TEST(ImageListBox, CtrlSpaceTogglesTheCaretItemAndNotifies)
{
    QWidget page;
    auto *box = new CCtrlImageListBox(&page);
    pf::ui::setControlId(box, 4400);
    box->resize(200, 100);
    box->SetImageStore({}, QSize());
    ImageListItem items[3];
    for (ImageListItem &i : items)
        box->AddItem(&i);
    page.show();
    // Listens before the selection is made from code, so the single notice expected below also
    // shows that setSelected sent none.
    QSignalSpy notices(box, &CCtrlImageListBoxBase::selectionNotice);
    box->setCurrentRow(1);
    box->item(1)->setSelected(true);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(box->item(1)->isSelected());
    EXPECT_EQ(notices.size(), 1);
}

TEST(BitmapListBox, ThreeByFourGrid)
{
    CCtrlBitmapListBox box;
    box.resize(300, 240);
    box.show();
    box.SetImageList([](int) { return QPixmap(); });
    // Measured on the viewport, which excludes the frame, and divided in whole pixels.
    EXPECT_EQ(box.gridSize().width(), box.viewport()->width() / 3);
}

class TreeEx : public testing::Test
{
protected:
    void SetUp() override
    {
        root = new QTreeWidgetItem(&tree, { QStringLiteral("root") });
        for (const char *n : { "a", "b", "c" })
            kids.append(new QTreeWidgetItem(root, { QString::fromLatin1(n) }));
        // The children must be showing for the selection to move among them.
        root->setExpanded(true);
    }
    CCtrlOXTreeEx tree;
    QTreeWidgetItem *root = nullptr;
    QList<QTreeWidgetItem *> kids;
};

TEST_F(TreeEx, HidingTheSelectedItemPassesTheSelectionOn)
{
    tree.setCurrentItem(kids[1]);
    EXPECT_TRUE(tree.HideItem(kids[1], true));
    EXPECT_FALSE(kids[1]->isHidden()); // rows change at the rebuild
    tree.RebuildVisibleItems();
    EXPECT_TRUE(kids[1]->isHidden());
    EXPECT_EQ(tree.currentItem(), kids[2]);
    // The item before it, b, is already hidden, so the selection passes over it to a.
    tree.HideItem(kids[2], true);
    tree.RebuildVisibleItems();
    EXPECT_EQ(tree.currentItem(), kids[0]); // no next sibling: the one before
    // An item that belongs to no tree is refused.
    QTreeWidgetItem stray;
    EXPECT_FALSE(tree.HideItem(&stray, true));
}

TEST_F(TreeEx, NestedRebuildsSwitchRedrawOnOnce)
{
    tree.duringRebuild = [this] {
        // Clears itself first; otherwise the inner rebuild would call it again without end.
        tree.duringRebuild = {};
        tree.RebuildVisibleItems();
    };
    tree.RebuildVisibleItems();
    // The inner rebuild must leave redrawing off for the outer one, so there is one switch on and
    // the count of switches off returns to 0.
    EXPECT_EQ(tree.redrawSwitchedOn(), 1);
    EXPECT_EQ(tree.redrawOffCount(), 0);
    EXPECT_TRUE(tree.updatesEnabled());
}

} // namespace
