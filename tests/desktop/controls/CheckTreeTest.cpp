/*
 * Tests a check tree whose items are each bound to a 32-bit word, through which state passes both
 * ways. The tests change items by call, mouse or key and read the words, or write the words and
 * call UpdateCheckStates() to carry them into the items. The low 16 bits hold the state, 0
 * unchecked, 1 checked and 2 mixed, and kDisabled lies above them, hence the 0xFFFF masks.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlCheckTree.h"

#include <QTest>

namespace {

class CheckTree : public testing::Test
{
protected:
    void SetUp() override
    {
        tree.resize(300, 300);
        root = tree.InsertItem(QStringLiteral("Desktop"), &words[0]);
        for (int i = 1; i <= 3; ++i)
            kids[i - 1] = tree.InsertItem(QStringLiteral("Part %1").arg(i), &words[i], root);
        tree.ExpandAll(true);
        QObject::connect(&tree, &CCtrlCheckTree::checkNotify,
            [this](int code, int action, QTreeWidgetItem *, std::uint32_t *) {
                EXPECT_EQ(code, -2001);
                ++notices;
                lastAction = action;
            });
        tree.show();
    }
    // The tree is given these addresses, so the array is declared before it and outlives it.
    std::uint32_t words[4] = { 0, 0, 0, 0 };
    CCtrlCheckTree tree;
    QTreeWidgetItem *root = nullptr;
    QTreeWidgetItem *kids[3] = {};
    int notices = 0;
    int lastAction = 0;
};

TEST_F(CheckTree, CheckingAParentChecksEveryChildWithANoticeEach)
{
    EXPECT_TRUE(tree.SetCheck(root, true, false, true, true));
    EXPECT_EQ(notices, 4);
    EXPECT_EQ(lastAction, 1);
    tree.UpdateCheckStates();
    for (const std::uint32_t w : words)
        EXPECT_EQ(w, 1u);
    EXPECT_EQ(CCtrlCheckTree::stateImageOf(root), 2);
}

TEST_F(CheckTree, ParentFollowsItsChildren)
{
    tree.SetCheck(root, true, false, true, false);
    // One of three children is now off, so the root's word becomes 2 and its image 3.
    tree.SetCheck(kids[1], false, false, false, false);
    tree.UpdateCheckStates();
    EXPECT_EQ(words[0] & 0xFFFF, 2u);
    EXPECT_EQ(CCtrlCheckTree::stateImageOf(root), 3);
    EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);
    tree.SetCheck(kids[0], false, false, false, false);
    tree.SetCheck(kids[2], false, false, false, false);
    tree.UpdateCheckStates();
    EXPECT_EQ(words[0] & 0xFFFF, 0u);
}

TEST_F(CheckTree, ClicksAndSpaceToggleButNotDisabledItems)
{
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.stateIconRect(kids[0]).center());
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[0] & 0xFFFF, 2u); // one of three: mixed
    tree.setCurrentItem(kids[0]);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(words[1], 0u);

    words[2] = CCtrlCheckTree::kDisabled;
    // Or-ing keeps the root's state bits. words[3] is not given the flag here, so finding it there
    // shows that UpdateCheckStates() passes it down.
    words[0] |= CCtrlCheckTree::kDisabled;
    tree.UpdateCheckStates();
    EXPECT_EQ(CCtrlCheckTree::stateImageOf(kids[2]), 4);
    EXPECT_TRUE(words[3] & CCtrlCheckTree::kDisabled); // below a disabled parent
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.stateIconRect(kids[1]).center());
    EXPECT_EQ(words[2] & 0xFFFF, 0u);
    tree.setCurrentItem(kids[1]);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(words[2] & 0xFFFF, 0u);
}

TEST_F(CheckTree, MixedLeafFallsBackAndDataFindsItsItem)
{
    // Mixed describes differing children, so a leaf holding 2 is reset to 0.
    words[3] = 2;
    tree.UpdateCheckStates();
    EXPECT_EQ(words[3], 0u);
    EXPECT_EQ(tree.FindItemByData(&words[2]), kids[1]);
    // The lookup goes by address, not by value: no item was given &stray.
    std::uint32_t stray = 1;
    EXPECT_EQ(tree.FindItemByData(&stray), nullptr);
    EXPECT_EQ(tree.ApplyCheckData(&stray, false, false), 0);
    words[2] = 1;
    EXPECT_EQ(tree.ApplyCheckData(&words[2], false, false), 0); // the word already says checked
    words[2] = 2;
    EXPECT_EQ(tree.ApplyCheckData(&words[2], false, false), 0);
}

} // namespace
