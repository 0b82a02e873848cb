// The browser tree's node model: links, expand states, sorted insertion,
// sorting and the window items.
#include "tests/support/GTestQt.h"

#include "desktop/browser/BrowserTreeNode.h"

#include <QElapsedTimer>

#include <memory>

namespace {

// Walks the sibling chain forward through next from firstChild, so a broken forward link shows up
// as a missing text. The prev links are not looked at here and need their own check.
QStringList texts(const CBrowserTreeNode &n)
{
    QStringList t;
    for (const CBrowserTreeNode *c = n.firstChild; c; c = c->next)
        t << c->item.text;
    return t;
}

// The node is allocated on the heap because it becomes part of the parent's chain. The returned
// pointer is for looking at it or using it as an insertion point. The default position is the end,
// so calls in a row keep their order.
CBrowserTreeNode *add(CBrowserTreeNode &parent, const char *text, quintptr after = tvi::LAST)
{
    auto *c = new CBrowserTreeNode(QString::fromUtf8(text));
    parent.AddChild(c, after);
    return c;
}

// The after argument takes FIRST, LAST, 0 or a sibling's address. Traced: b alone, then a goes in
// front, 0 puts d at the end, and b's address puts c behind b, which gives a, b, c, d.
TEST(BrowserTreeNode, FirstChildCountsOneAndFirstLastAndAfterPlaceChildren)
{
    CBrowserTreeNode root;
    EXPECT_EQ(root.GetChildCount(), 0);
    CBrowserTreeNode *b = add(root, "b");
    EXPECT_EQ(root.item.children, 1);
    EXPECT_TRUE(root.item.mask & tvif::CHILDREN);
    add(root, "a", tvi::FIRST);
    add(root, "d", 0);
    add(root, "c", reinterpret_cast<quintptr>(b));
    EXPECT_EQ(texts(root), QStringList({ "a", "b", "c", "d" }));
    EXPECT_EQ(root.GetLastChild()->item.text, QStringLiteral("d"));
    EXPECT_EQ(root.GetChildCount(), 4);
    // Unlink hands back the sibling that followed, here c, and leaves the node itself alive, so
    // the caller has to delete it.
    CBrowserTreeNode *after = b->Unlink();
    EXPECT_EQ(after->item.text, QStringLiteral("c"));
    delete b;
    EXPECT_EQ(texts(root), QStringList({ "a", "c", "d" }));
    CBrowserTreeNode *deep = add(*root.firstChild, "deep");
    // With false, an ancestor at any height counts. With true, only the direct parent does: deep
    // sits below a, so root passes the first check and fails the second. A null ancestor gives
    // false.
    EXPECT_TRUE(deep->HasAncestor(&root, false));
    EXPECT_FALSE(deep->HasAncestor(&root, true));
    EXPECT_TRUE(deep->HasAncestor(root.firstChild, true));
    EXPECT_FALSE(deep->HasAncestor(nullptr, false));
}

// The callback marker is a flag of its own in the record and not a special value of the text. That
// is why a copied record still has it, and why a callback node's text is empty even though one was
// passed in.
TEST(BrowserTreeNode, CallbackMarkerSurvivesCopyingTheRecord)
{
    CBrowserTreeNode n(QStringLiteral("ignored"), true);
    EXPECT_TRUE(n.item.textCallback);
    EXPECT_TRUE(n.item.text.isEmpty());
    const BrowserTreeItem copy = n.item;
    EXPECT_TRUE(copy.textCallback);
    CBrowserTreeNode plain(QStringLiteral("text"));
    EXPECT_FALSE(plain.item.textCallback);
    EXPECT_EQ(plain.item.mask, tvif::TEXT);
}

TEST(BrowserTreeNode, SetExpandStateCodes)
{
    struct Case
    {
        pf::u32 code;
        int startExpanded;
        int result;
        int expanded;
        int once;
    };
    // A row gives the code, the starting state, then the expected result, expanded and
    // expandedOnce. Expanding a node that is already expanded reports 1 but leaves expandedOnce at
    // 0, since nothing changed. The unknown code 7 reports 0 and leaves the node collapsed.
    for (const Case &c : { Case { tve::EXPAND, 0, 1, 1, 1 }, Case { tve::EXPAND, 1, 1, 1, 0 },
             Case { tve::COLLAPSE, 1, 1, 0, 0 }, Case { tve::COLLAPSE, 0, 1, 0, 0 },
             Case { tve::TOGGLE, 0, 1, 1, 1 }, Case { tve::TOGGLE, 1, 1, 0, 0 },
             Case { tve::COLLAPSERESET, 1, 1, 0, 0 }, Case { 7, 0, 0, 0, 0 } }) {
        CBrowserTreeNode n;
        n.expanded = c.startExpanded;
        EXPECT_EQ(n.SetExpandState(c.code), c.result) << c.code;
        EXPECT_EQ(n.expanded, c.expanded) << c.code;
        EXPECT_EQ(n.expandedOnce, c.once) << c.code;
    }
    // One node goes through both calls here, because the point is what a collapse leaves behind:
    // EXPANDED is cleared from the state, while EXPANDEDONCE stays set.
    CBrowserTreeNode n;
    n.SetExpandState(tve::EXPAND);
    EXPECT_EQ(n.item.stateMask, tvis::EXPANDED | tvis::EXPANDEDONCE);
    EXPECT_EQ(n.item.state, tvis::EXPANDED | tvis::EXPANDEDONCE);
    n.SetExpandState(tve::COLLAPSE);
    EXPECT_EQ(n.item.state, tvis::EXPANDEDONCE);
}

// The result has the same form as the after argument of AddChild: FIRST, a sibling's address or 0.
// With b, d and f in place, "c" gives b's address and "z" gives f's. An empty text gives 0 in
// ascending order, which AddChild takes as the end, and FIRST in descending order.
TEST(BrowserTreeNode, FindSortedInsertPointEnds)
{
    CBrowserTreeNode root;
    add(root, "b");
    add(root, "d");
    CBrowserTreeNode *f = add(root, "f");
    EXPECT_EQ(root.FindSortedInsertPoint(QStringLiteral("a"), true), tvi::FIRST);
    EXPECT_EQ(root.FindSortedInsertPoint(QStringLiteral("z"), true), reinterpret_cast<quintptr>(f));
    EXPECT_EQ(
        root.FindSortedInsertPoint(QStringLiteral("c"), true), reinterpret_cast<quintptr>(root.firstChild));
    EXPECT_EQ(root.FindSortedInsertPoint(QString(), true), 0u);
    EXPECT_EQ(root.FindSortedInsertPoint(QString(), false), tvi::FIRST);
    // Case-sensitive collation: "B" and "b" are not the same place.
    EXPECT_NE(CBrowserTreeNode::CompareTexts(QStringLiteral("B"), QStringLiteral("b")), 0);
}

TEST(BrowserTreeNode, SortingASortedChainIsOnePassAndTiesKeepTheirOrder)
{
    CBrowserTreeNode root;
    // The texts are all equal and the data runs from 0 to 4, so an order can be told apart by the
    // data alone.
    for (int i = 0; i < 5; ++i)
        add(root, "x")->item.data = quintptr(i);
    int calls = 0;
    auto byData = [&](quintptr a, quintptr b, quintptr) {
        ++calls;
        return int(a) - int(b);
    };
    // False means that the order did not change. Five nodes have four neighbouring pairs, so a
    // sorted chain costs exactly four comparisons. A fifth call would mean that the sort started
    // anyway.
    EXPECT_FALSE(root.SortChildren(true, true, byData, 0));
    EXPECT_EQ(calls, 4); // one pass over the pairs
    // Equal keys: the pairwise passes never swap them, nor does the sort.
    auto byParity = [](quintptr a, quintptr b, quintptr) { return int(a % 2) - int(b % 2); };
    // The parities of 0 to 4 are 0, 1, 0, 1, 0. A stable sort therefore gives 0, 2, 4 and then 1,
    // 3, with the original order kept inside both groups.
    EXPECT_TRUE(root.SortChildren(true, true, byParity, 0));
    QList<quintptr> order;
    for (const CBrowserTreeNode *c = root.firstChild; c; c = c->next)
        order << c->item.data;
    EXPECT_EQ(order, QList<quintptr>({ 0, 2, 4, 1, 3 }));
    // After relinking, the new head must not point back at a former neighbour. The forward walk
    // above would not notice that.
    EXPECT_EQ(root.firstChild->prev, nullptr);
    // Descending by text, and below every level.
    CBrowserTreeNode t;
    add(t, "a");
    CBrowserTreeNode *c = add(t, "c");
    add(*c, "y");
    add(*c, "z");
    add(t, "b");
    // An empty comparison function falls back to the texts. With both flags false the order is
    // descending and the children of c are sorted too, which is why y and z change places.
    t.SortChildren(false, false, {}, 0);
    EXPECT_EQ(texts(t), QStringList({ "c", "b", "a" }));
    EXPECT_EQ(texts(*c), QStringList({ "z", "y" }));
}

TEST(BrowserTreeNode, TwentyThousandChildrenSortQuickly)
{
    CBrowserTreeNode root;
    // 7919 shares no factor with 20000, so i * 7919 % 20000 yields every number below 20000 once,
    // in scattered order: 0, 7919, 15838, 3757 and so on. The largest product, about 158 million,
    // still fits an int.
    for (int i = 0; i < 20000; ++i)
        add(root, QString::number((i * 7919) % 20000).toUtf8().constData());
    QElapsedTimer t;
    t.start();
    root.SortChildren(true, true, {}, 0);
    EXPECT_LT(t.elapsed(), 2000); // quadratic sorting would take minutes
    const CBrowserTreeNode *prev = nullptr;
    for (const CBrowserTreeNode *c = root.firstChild; c; prev = c, c = c->next) {
        if (prev) {
            // The neighbours are checked with CompareTexts, the order of the texts, and not as
            // numbers. ASSERT stops at the first wrong pair, which avoids thousands of failure
            // lines.
            ASSERT_LE(CBrowserTreeNode::CompareTexts(prev->item.text, c->item.text), 0);
        }
    }
}

// Hands out the handles 1, 2, 3 in the order of insertion, so the expected log lines can name
// items by number. The counter is raised before it is returned, because 0 stands for a node
// without a window item.
struct FakeWindow : IBrowserTreeWindow
{
    quintptr InsertItem(quintptr parent, quintptr after, const BrowserTreeItem &item) override
    {
        // ROOT and FIRST are written as 0 to keep their raw values out of the expected texts.
        log << QStringLiteral("insert %1 under %2 after %3")
                   .arg(item.text)
                   .arg(parent == tvi::ROOT ? 0 : parent)
                   .arg(after == tvi::FIRST ? 0 : after);
        return ++next;
    }
    void DeleteItem(quintptr item) override { log << QStringLiteral("delete %1").arg(item); }
    void ExpandItem(quintptr item) override { log << QStringLiteral("expand %1").arg(item); }
    QStringList log;
    quintptr next = 0;
};

TEST(BrowserTreeNode, WindowItemsInsertRemoveAndForget)
{
    CBrowserTreeNode root;
    root.expanded = 1;
    CBrowserTreeNode *a = add(root, "a");
    add(root, "b")->shown = 0;
    add(*a, "a1");
    FakeWindow w;
    // Only a reaches the window: b is marked as not shown, and a1 has to wait because its parent
    // is collapsed. Node a gets handle 1.
    EXPECT_EQ(root.InsertIntoWindow(&w), 1);
    EXPECT_EQ(w.log, QStringList({ "insert a under 0 after 0" })); // a collapsed: its child waits
    a->expanded = 1;
    w.log.clear();
    // Called on a itself, this inserts its children below handle 1 and not a again. The expand
    // request comes after the insertion of a1, when the item has a child to show.
    a->InsertIntoWindow(&w);
    EXPECT_EQ(w.log, QStringList({ "insert a1 under 1 after 0", "expand 1" }));
    w.log.clear();
    root.RemoveFromWindow(&w);
    // Children go before their parent: a1 has handle 2 and is deleted first, then a with handle 1.
    EXPECT_EQ(w.log, QStringList({ "delete 2", "delete 1" }));
    a->expanded = 0;
    // For the collapsed node a, forgetting clears the handle, drops the children and resets
    // expandedOnce, so a later expansion starts from nothing. The node a1 no longer exists after
    // this call.
    root.ForgetWindowItems(true);
    EXPECT_EQ(a->item.item, 0u);
    EXPECT_EQ(a->firstChild, nullptr);
    EXPECT_EQ(a->expandedOnce, 0);
}

} // namespace
