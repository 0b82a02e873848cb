// The object tree: insert positions, sibling names, removal with its one-step
// undo, moving within and between parents, cloning and pasting, finding, the
// modified and included flags, and the user counter.

#include "tests/support/GTestQt.h"

#include "ObjectTestSupport.h"

#include "desktop/objects/UserCountMap.h"

using namespace objtest;

namespace {

// The name rules tell siblings of the same type from siblings of another type, so the tests need
// two type values that differ.
constexpr int kCabinet = 19;
constexpr int kCabinetTemplate = 20;

// A root with children of the given names (all cabinets unless named "T:x",
// which makes a cabinet template x).
struct Tree
{
    // Each Item joins the root through its constructor, in list order. "T:Work" becomes a template
    // named "Work": the first two characters only choose the type and are cut off before the name
    // is set.
    explicit Tree(const QStringList &names)
    {
        for (const QString &n : names) {
            const bool tmpl = n.startsWith(QLatin1String("T:"));
            items << new Item(&root, tmpl ? n.mid(2) : n, tmpl ? kCabinetTemplate : kCabinet);
        }
        // A new object counts as modified, so the flags are cleared through the whole tree.
        // Without this, the tests could not tell a flag set by the tested call from one left by
        // the setup.
        root.ClearModified(true);
    }
    // The index is that of creation, not the present place among the children: after moves or
    // removals at(0) is still the object built first.
    Item *at(int i) const { return items.at(i); }

    Root root;
    // Plain pointers kept beside the tree. An entry stays in the list even when its object has
    // been removed from the root or purged, so look only at objects known to be alive.
    QList<Item *> items;
};

// ---- inserting

struct InsertCase
{
    const char *name;
    QStringList before;
    // "first", "last", "sorted", "zero", "stranger" or the index of the
    // child to insert after.
    const char *position;
    // Name of the child to add. AddChild takes it as it is and makes nothing unique: in
    // "sortedBeforeEqual" a "b" ends up right beside "B".
    QString child;
    // The expected return value of AddChild. On false the list must be unchanged, and the child
    // still belongs to the caller.
    bool ok;
    QStringList after;
};

class InsertPosition : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(InsertPosition, AddChild_PutsTheChildWhereThePositionSays)
{
    const InsertCase &c = GetParam();
    Tree t(c.before);
    // An object outside the tree, used as the sibling to insert after. The root cannot find it
    // among its children, so the position is invalid.
    Item stranger(nullptr, QStringLiteral("stranger"));
    // Held as a QByteArray so that the comparisons below compare the text and not the addresses of
    // two literals.
    const QByteArray p = c.position;
    ChildPosition position = INSERT_LAST;
    if (p == "first")
        position = INSERT_FIRST;
    else if (p == "sorted")
        position = INSERT_SORTED;
    else if (p == "zero")
        position = static_cast<CZRO_BaseObject *>(nullptr);
    else if (p == "stranger")
        position = &stranger;
    else if (p != "last")
        position = t.at(p.toInt());

    // The child starts without a parent, so that AddChild alone decides whether it joins the root.
    // If it is refused nobody else owns it, which is why that branch deletes it.
    auto *child = new Item(nullptr, c.child);
    EXPECT_EQ(t.root.AddChild(child, position), c.ok);
    EXPECT_EQ(namesOf(t.root), c.after);
    if (c.ok) {
        EXPECT_EQ(child->parentObject(), &t.root);
    } else {
        EXPECT_EQ(child->parentObject(), nullptr);
        delete child;
    }
    // Adding is quiet: no flag, no notice.
    EXPECT_FALSE(t.root.IsModified(false));
    EXPECT_TRUE(t.root.notices.isEmpty());
}

// The mixed case matters: by plain character codes "B" would come before "a", so this list counts
// as sorted only when case is ignored.
const QStringList abc { QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c") };

// An index names the child to go after, not the resulting index: "1" picks "B", so x lands at
// index 2. A null object pointer is refused here, although MoveToParent and PasteCopyInto read it
// as the first place.
INSTANTIATE_TEST_SUITE_P(Positions, InsertPosition,
    ::testing::Values(InsertCase { "first", abc, "first", QStringLiteral("x"), true, { "x", "a", "B", "c" } },
        InsertCase { "last", abc, "last", QStringLiteral("x"), true, { "a", "B", "c", "x" } },
        InsertCase { "afterMiddle", abc, "1", QStringLiteral("x"), true, { "a", "B", "x", "c" } },
        InsertCase { "afterLast", abc, "2", QStringLiteral("x"), true, { "a", "B", "c", "x" } },
        // Before the run of equal names, case aside.
        InsertCase { "sortedBeforeEqual", abc, "sorted", QStringLiteral("b"), true, { "a", "b", "B", "c" } },
        InsertCase { "sortedAtFront", abc, "sorted", QStringLiteral("0"), true, { "0", "a", "B", "c" } },
        InsertCase { "sortedAtEnd", abc, "sorted", QStringLiteral("z"), true, { "a", "B", "c", "z" } },
        InsertCase { "sortedIntoEmpty", {}, "sorted", QStringLiteral("x"), true, { "x" } },
        InsertCase { "zeroRefused", abc, "zero", QStringLiteral("x"), false, abc },
        InsertCase { "afterStrangerRefused", abc, "stranger", QStringLiteral("x"), false, abc }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ObjectTree, Construction_WithParent_AppendsAndSetsParent)
{
    Root root;
    auto *a = new Item(&root, QStringLiteral("a"));
    auto *b = new Item(&root, QStringLiteral("b"));
    EXPECT_EQ(namesOf(root), (QStringList { "a", "b" }));
    EXPECT_EQ(b->parentObject(), &root);
    // GetTopObject gives the end of the parent chain; an object without a parent is its own top.
    EXPECT_EQ(a->GetTopObject(), &root);
    EXPECT_EQ(root.GetTopObject(), &root);
    // Destruction leaves the parent's list.
    delete a;
    EXPECT_EQ(namesOf(root), QStringList { "b" });
}

// ---- unique names

struct UniqueCase
{
    const char *name;
    QStringList siblings;
    QString wanted;
    // The expected name, which is the wanted one unchanged if no sibling has it.
    QString unique;
};

class UniqueName : public ::testing::TestWithParam<UniqueCase>
{
};

// Runs each case through both forms, the one that returns the name and the one that rewrites a
// string in place within a given size, so that the two cannot drift apart.
TEST_P(UniqueName, GetUniqueChildName_AddsTheFirstFreeNumber)
{
    const UniqueCase &c = GetParam();
    Tree t(c.siblings);
    EXPECT_EQ(t.root.GetUniqueChildName(c.wanted), c.unique);
    QString buffer = c.wanted;
    t.root.MakeUniqueChildName(buffer, CZRO_BaseObject::nameBufferSize);
    EXPECT_EQ(buffer, c.unique);
}

// A number in parentheses is dropped before counting only if it ends the name, holds digits and
// has text before it. "Work(2)" with siblings "Work(2)" and "Work(1)" is cut to "Work"; 1 and 2
// are taken, so 3 is used. The bare "Work" is free there but is not the answer. With "Work" and
// "Work(2)" present, the count stops at the gap, 1.
INSTANTIATE_TEST_SUITE_P(Names, UniqueName,
    ::testing::Values(UniqueCase { "free", { "Work" }, QStringLiteral("Play"), QStringLiteral("Play") },
        UniqueCase { "firstClash", { "Work" }, QStringLiteral("Work"), QStringLiteral("Work(1)") },
        UniqueCase { "caseAside", { "work" }, QStringLiteral("WORK"), QStringLiteral("WORK(1)") },
        UniqueCase { "suffixStripped", { "Work(2)", "Work(1)" }, QStringLiteral("Work(2)"),
            QStringLiteral("Work(3)") },
        UniqueCase { "gapFilled", { "Work", "Work(2)" }, QStringLiteral("Work"), QStringLiteral("Work(1)") },
        // The other-type sibling counts too: names are made unique across types.
        UniqueCase { "templateCounts", { "T:Work" }, QStringLiteral("Work"), QStringLiteral("Work(1)") },
        UniqueCase { "parenthesisFirstKept", { "(2)" }, QStringLiteral("(2)"), QStringLiteral("(2)(1)") },
        UniqueCase { "noDigitKept", { "Work()" }, QStringLiteral("Work()"), QStringLiteral("Work()(1)") },
        UniqueCase {
            "lettersKept", { "Work(a1)" }, QStringLiteral("Work(a1)"), QStringLiteral("Work(a1)(1)") },
        UniqueCase { "notAtEnd", { "Work(2)x" }, QStringLiteral("Work(2)x"), QStringLiteral("Work(2)x(1)") }),
    [](const auto &info) { return std::string(info.param.name); });

// The length limit applies to the finished name, so the text has to give way to the suffix: 256
// characters plus the three of "(1)" make 259. Cutting after adding the suffix would lose the
// suffix and bring the clash back.
TEST(ObjectTree, UniqueName_OfALongName_StaysInTheBufferAndUnique)
{
    const QString longName(300, QLatin1Char('w'));
    Tree t({});
    // This sibling is exactly what the long name becomes when cut to 259 characters, so merely
    // shortening the name is not enough and a number is needed.
    new Item(&t.root, longName.left(259));
    const QString unique = t.root.GetUniqueChildName(longName);
    EXPECT_EQ(unique.size(), 259);
    EXPECT_TRUE(unique.endsWith(QLatin1String("(1)")));
    EXPECT_EQ(t.root.FindChildByName(unique), nullptr);
}

// ---- renaming

struct RenameCase
{
    const char *name;
    QStringList siblings; // the object renamed is the first
    QString newName;
    // Lifts only the clash with a sibling of another type. A sibling of the same type blocks the
    // name even when this is true.
    bool allowOtherType;
    bool ok;
    // The name expected afterwards; when the renaming is refused, it is the old one.
    QString result;
};

class Rename : public ::testing::TestWithParam<RenameCase>
{
};

TEST_P(Rename, SetName_KeepsSameTypeSiblingNamesApart)
{
    const RenameCase &c = GetParam();
    Tree t(c.siblings);
    Item *o = t.at(0);
    EXPECT_EQ(o->SetName(c.newName, c.allowOtherType), c.ok);
    EXPECT_EQ(o->GetName(), c.result);
    // A real change marks the object and tells the parent.
    const bool changed = c.ok && c.result != c.siblings.at(0);
    EXPECT_EQ(o->IsModified(false), changed);
    // Building the tree sends no notices, so the list holds only what SetName caused, and one
    // renaming must not tell the parent twice.
    EXPECT_EQ(t.root.notices.size(), changed ? 1 : 0);
}

// The new name is trimmed first, so "   " is refused just like an empty one. Siblings are compared
// without regard to case, so "B" clashes with "b", but the object does not clash with itself,
// which lets "work" become "Work".
INSTANTIATE_TEST_SUITE_P(Rules, Rename,
    ::testing::Values(
        RenameCase { "free", { "A", "B" }, QStringLiteral("C"), false, true, QStringLiteral("C") },
        RenameCase { "trimmed", { "A" }, QStringLiteral("  C \t"), false, true, QStringLiteral("C") },
        RenameCase { "empty", { "A" }, QString(), true, false, QStringLiteral("A") },
        RenameCase { "blanksOnly", { "A" }, QStringLiteral("   "), true, false, QStringLiteral("A") },
        RenameCase { "sameText", { "A", "B" }, QStringLiteral("A"), false, true, QStringLiteral("A") },
        RenameCase {
            "ownCaseChange", { "work", "B" }, QStringLiteral("Work"), false, true, QStringLiteral("Work") },
        RenameCase { "sameTypeSibling", { "A", "b" }, QStringLiteral("B"), true, false, QStringLiteral("A") },
        RenameCase {
            "otherTypeRefused", { "A", "T:B" }, QStringLiteral("B"), false, false, QStringLiteral("A") },
        RenameCase {
            "otherTypeAllowed", { "A", "T:B" }, QStringLiteral("B"), true, true, QStringLiteral("B") },
        // Every sibling counts, not only the last of that name: the cabinet
        // named B stands before a template named B.
        RenameCase { "sameTypeBehindOtherType", { "A", "B", "T:B" }, QStringLiteral("B"), true, false,
            QStringLiteral("A") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ObjectTree, SetName_SynchronisesCaptionAndTooltipOnlyWhenAsked)
{
    Root root;
    // Declared after the root, so it is destroyed first and leaves the root's list while the root
    // still exists. The constructor accepts the empty name that SetName would refuse.
    Item o(&root, QString());
    o.SetName(QStringLiteral("One"), false);
    EXPECT_EQ(o.caption(), QStringLiteral("One"));
    EXPECT_EQ(o.GetTooltip(), QStringLiteral("One"));
    // Stops only the caption from following the name: the tooltip still changes to "Two" below,
    // while the display name stays with the caption.
    o.setSynchronizeCaption(false);
    o.SetName(QStringLiteral("Two"), false);
    EXPECT_EQ(o.caption(), QStringLiteral("One"));
    EXPECT_EQ(o.GetTooltip(), QStringLiteral("Two"));
    EXPECT_EQ(o.GetDisplayName(), QStringLiteral("One"));
}

// ---- removing and the undo

// Logs its purge notice and its end into a list that outlives it.
class Logged : public Item
{
public:
    // The log is borrowed, not owned. Declare it before the Root in a test, so that it is still
    // there for objects that end as late as the root does.
    Logged(CZRO_BaseObject *parent, const QString &name, QStringList *log)
        : Item(parent, name)
        , m_log(log)
    {
    }
    // The name can still be read here because the base parts of the object are destroyed only
    // after this body has run.
    ~Logged() override { *m_log << QStringLiteral("end ") + GetName(); }
    // Writes its line before passing the call on, so the entry of an outer object stands before
    // anything the base call leads to.
    void OnPurge() override
    {
        *m_log << QStringLiteral("purge ") + GetName();
        Item::OnPurge();
    }

private:
    QStringList *m_log;
};

// Follows the single slot for a removed child: a removal with keep fills it, the next one purges
// what it held, and an undo empties it.
TEST(ObjectTree, RemoveWithKeep_Twice_DeletesTheFirstAndUndoRestoresTheSecond)
{
    QStringList log;
    Root root;
    new Item(&root, QStringLiteral("a"));
    auto *b = new Logged(&root, QStringLiteral("b"), &log);
    auto *c = new Item(&root, QStringLiteral("c"));
    new Item(&root, QStringLiteral("d"));

    // With keep, the child is detached but stays alive, so b can be examined here. After the next
    // removal b is deleted and the pointer must not be used; from then on only the log tells about
    // it.
    ASSERT_TRUE(root.RemoveChild(b, true));
    EXPECT_EQ(b->parentObject(), nullptr);
    EXPECT_EQ(b->events, QStringList { "detach" });
    ASSERT_TRUE(root.RemoveChild(c, true));
    EXPECT_EQ(log, (QStringList { "purge b", "end b" })) << "the next removal with keep purges the first";
    EXPECT_EQ(namesOf(root), (QStringList { "a", "d" }));

    // Switched on only now, so that the spy records the calls of the undo and not those of the two
    // removals.
    root.withManager = true;
    ASSERT_TRUE(root.UndoRemoveChild(nullptr));
    // When c was removed, b had already gone, so its neighbour in front was a; the undo puts it
    // back between a and d.
    EXPECT_EQ(namesOf(root), (QStringList { "a", "c", "d" }));
    EXPECT_EQ(c->parentObject(), &root);
    EXPECT_EQ(c->events, (QStringList { "detach", "attach" }));
    EXPECT_EQ(root.spy.calls, (QStringList { "insert c under Root after a selected", "clear dialog" }));
    EXPECT_FALSE(root.UndoRemoveChild(nullptr)) << "only one step is kept";
}

// A first child has no sibling in front to be put after. The undo has to take that as the first
// place and not append the child.
TEST(ObjectTree, Undo_OfTheFirstChild_PutsItFirstAgain)
{
    Tree t({ "a", "b" });
    ASSERT_TRUE(t.root.RemoveChild(t.at(0), true));
    ASSERT_TRUE(t.root.UndoRemoveChild(nullptr));
    EXPECT_EQ(namesOf(t.root), (QStringList { "a", "b" }));
}

// The slot is shared by the whole tree in effect: a holds its removed child, yet a removal with
// keep at the root purges it. So at most one removed object can be restored, whichever parent lost
// it.
TEST(ObjectTree, HeldObject_IsPurgedByAKeepAnywhereInTheTree)
{
    QStringList log;
    Root root;
    auto *a = new Item(&root, QStringLiteral("a"));
    auto *b = new Item(&root, QStringLiteral("b"));
    auto *held = new Logged(a, QStringLiteral("held"), &log);
    new Logged(held, QStringLiteral("inner"), &log);
    ASSERT_TRUE(a->RemoveChild(held, true));

    ASSERT_TRUE(root.RemoveChild(b, true));
    // The held object and its children hear of the purge before it ends.
    EXPECT_EQ(log.mid(0, 3), (QStringList { "purge held", "purge inner", "end held" }));
    EXPECT_FALSE(a->UndoRemoveChild(nullptr));
    EXPECT_TRUE(root.UndoRemoveChild(nullptr));
}

TEST(ObjectTree, HeldObject_IsPurgedWhenTheSameParentLosesAChildWithoutKeep)
{
    QStringList log;
    Root root;
    auto *a = new Item(&root, QStringLiteral("a"));
    auto *b = new Logged(&root, QStringLiteral("b"), &log);
    ASSERT_TRUE(root.RemoveChild(b, true));
    // Even without keep, this removal ends what the parent held before. The child removed here is
    // only detached and now belongs to the caller, so the test deletes it at the end.
    ASSERT_TRUE(root.RemoveChild(a, false));
    EXPECT_EQ(log, (QStringList { "purge b", "end b" }));
    EXPECT_FALSE(root.UndoRemoveChild(nullptr));
    EXPECT_FALSE(root.PurgeRemovedChild(true)) << "nothing is held any more";
    delete a;
}

TEST(ObjectTree, PurgeRemovedChild_RecursiveFindsTheHeldObjectBelow)
{
    QStringList log;
    Root root;
    auto *a = new Item(&root, QStringLiteral("a"));
    auto *held = new Logged(a, QStringLiteral("held"), &log);
    ASSERT_TRUE(a->RemoveChild(held, true));
    // Without recursion only the root's own slot is looked at. The held object sits with a, so
    // nothing is purged and the answer is false; the recursive call then reaches it.
    EXPECT_FALSE(root.PurgeRemovedChild(false));
    EXPECT_TRUE(root.PurgeRemovedChild(true));
    EXPECT_EQ(log, (QStringList { "purge held", "end held" }));
}

TEST(ObjectTree, DiscardNewChild_EndsItAndLeavesTheHeldChildRestorable)
{
    QStringList log;
    Root root;
    auto *fresh = new Logged(&root, QStringLiteral("fresh"), &log);
    auto *gone = new Logged(&root, QStringLiteral("gone"), &log);
    ASSERT_TRUE(root.RemoveChild(gone, true));
    // Clears the flag set by the removal, so that the flag checked below can come only from
    // DiscardNewChild.
    root.ClearModified(false);

    // Unlike RemoveChild, this ends the child at once and leaves the held one alone. Going through
    // RemoveChild would purge "gone" and lose the user's undo.
    ASSERT_TRUE(root.DiscardNewChild(fresh));
    EXPECT_EQ(log, (QStringList { "purge fresh", "end fresh" }));
    EXPECT_TRUE(namesOf(root).isEmpty());
    EXPECT_TRUE(root.IsModified(false)) << "the saved file must lose it too";
    ASSERT_TRUE(root.UndoRemoveChild(nullptr)) << "what the user deleted before stays restorable";
    EXPECT_EQ(namesOf(root), (QStringList { "gone" }));

    // This object lives on the stack, so the refusal must come before any attempt to delete it.
    Item stranger(nullptr, QStringLiteral("s"));
    EXPECT_FALSE(root.DiscardNewChild(&stranger));
}

TEST(ObjectTree, Undo_OfANameTakenMeanwhile_TakesAUniqueName)
{
    Tree t({ "a", "Work" });
    Item *work = t.at(1);
    ASSERT_TRUE(t.root.RemoveChild(work, true));
    // Both new siblings clash with the held "Work", one by a different case and one by a different
    // type. The undo still succeeds: it returns the object to its place after "a" but renames it
    // "Work(1)".
    new Item(&t.root, QStringLiteral("work"));
    new Item(&t.root, QStringLiteral("Work"), kCabinetTemplate);
    ASSERT_TRUE(t.root.UndoRemoveChild(nullptr));
    EXPECT_EQ(namesOf(t.root), (QStringList { "a", "Work(1)", "work", "Work" }));
}

TEST(ObjectTree, RemoveChild_OfAStranger_IsRefusedAndChangesNothing)
{
    Tree t({ "a" });
    // Being no child of the root, it must not be put in the undo slot either, and the root must
    // not count as changed.
    Item stranger(nullptr, QStringLiteral("s"));
    EXPECT_FALSE(t.root.RemoveChild(&stranger, true));
    EXPECT_FALSE(t.root.IsModified(false));
    EXPECT_EQ(namesOf(t.root), QStringList { "a" });
}

TEST(ObjectTree, DeleteAllChildren_DeletesLastFirst)
{
    Root root;
    QStringList order;
    struct Noisy : Item
    {
        Noisy(CZRO_BaseObject *p, const QString &n, QStringList *log)
            : Item(p, n)
            , m_log(log)
        {
        }
        ~Noisy() override { *m_log << GetName(); }
        QStringList *m_log;
    };
    new Noisy(&root, QStringLiteral("a"), &order);
    new Noisy(&root, QStringLiteral("b"), &order);
    new Noisy(&root, QStringLiteral("c"), &order);
    // The answer tells whether there was anything to delete, so a second call on the now empty
    // root gives false.
    EXPECT_TRUE(root.DeleteAllChildren());
    EXPECT_EQ(order, (QStringList { "c", "b", "a" }));
    EXPECT_FALSE(root.DeleteAllChildren());
}

// ---- moving within a parent

struct MoveCase
{
    const char *name;
    int index;
    // Steps to move: negative towards the front, positive towards the end.
    int delta;
    // The steps really made, with their sign, and 0 if the child stayed where it was.
    int answer;
    QStringList after;
};

class MoveWithin : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveWithin, MoveChild_ClampsAndReportsOnlyRealMoves)
{
    const MoveCase &c = GetParam();
    Tree t({ "a", "b", "c", "d", "e" });
    t.root.withManager = true;
    EXPECT_EQ(t.root.MoveChild(t.at(c.index), c.delta), c.answer);
    EXPECT_EQ(namesOf(t.root), c.after);
    // A move that ends where it began must leave no trace, neither a modified flag nor a call to
    // the manager.
    EXPECT_EQ(t.root.IsModified(false), c.answer != 0);
    EXPECT_EQ(t.root.spy.calls.isEmpty(), c.answer == 0);
}

// With five children the target index is held to 0 through 4. Index 2 with -5 stops at 0, so the
// answer is -2; index 3 with 9 stops at 4, so the answer is 1.
INSTANTIATE_TEST_SUITE_P(Deltas, MoveWithin,
    ::testing::Values(MoveCase { "upClamped", 2, -5, -2, { "c", "a", "b", "d", "e" } },
        MoveCase { "upOne", 2, -1, -1, { "a", "c", "b", "d", "e" } },
        MoveCase { "downTwo", 1, 2, 2, { "a", "c", "d", "b", "e" } },
        MoveCase { "downClamped", 3, 9, 1, { "a", "b", "c", "e", "d" } },
        MoveCase { "firstUp", 0, -1, 0, { "a", "b", "c", "d", "e" } },
        MoveCase { "lastDown", 4, 1, 0, { "a", "b", "c", "d", "e" } },
        MoveCase { "zero", 2, 0, 0, { "a", "b", "c", "d", "e" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ObjectTree, MoveChild_TellsTheManagerTheNewPlace)
{
    Tree t({ "a", "b", "c" });
    t.root.withManager = true;
    t.root.MoveChild(t.at(2), -2);
    // The order is now c, a, b. at(0) still means a, which goes from index 1 to 2 and is therefore
    // reported as standing after b.
    t.root.MoveChild(t.at(0), 1);
    EXPECT_EQ(t.root.spy.calls,
        (QStringList {
            "update c under Root after first", "refresh c", "update a under Root after b", "refresh a" }));
    Item stranger(nullptr, QStringLiteral("s"));
    EXPECT_EQ(t.root.MoveChild(&stranger, 1), 0);
}

// ---- moving between parents

TEST(ObjectTree, MoveToParent_AnotherParent_MovesUnderAUniqueName)
{
    Tree t({ "from", "to" });
    Item *from = t.at(0);
    Item *to = t.at(1);
    auto *work = new Item(from, QStringLiteral("Work"));
    new Item(from, QStringLiteral("stay"));
    auto *there = new Item(to, QStringLiteral("work"), kCabinetTemplate);
    // The objects just added count as modified, so the flags are cleared again; the checks on both
    // parents below then show the effect of the move alone.
    t.root.ClearModified(true);
    t.root.withManager = true;

    // The child goes after the template "work", whose name equals its own apart from case. It is
    // therefore renamed, and the manager hears the new name, not the old one.
    ASSERT_TRUE(work->MoveToParent(to, there));
    EXPECT_EQ(namesOf(*from), QStringList { "stay" });
    EXPECT_EQ(namesOf(*to), (QStringList { "work", "Work(1)" })) << "any type counts when arriving";
    EXPECT_EQ(work->parentObject(), to);
    EXPECT_TRUE(to->IsModified(false));
    EXPECT_TRUE(from->IsModified(false));
    EXPECT_EQ(t.root.spy.calls, (QStringList { "update Work(1) under to after work", "refresh Work(1)" }));
}

TEST(ObjectTree, MoveToParent_RefusesWhatWouldBreakTheTree)
{
    Tree t({ "a", "b" });
    Item *a = t.at(0);
    auto *inner = new Item(a, QStringLiteral("inner"));
    Item stranger(nullptr, QStringLiteral("s"));
    t.root.ClearModified(true);

    // Moving a below its own child would cut both off from the root and make a ring of parents, in
    // which walking up would never end.
    EXPECT_FALSE(a->MoveToParent(inner, INSERT_LAST)) << "into its own subtree";
    EXPECT_FALSE(a->MoveToParent(a, INSERT_LAST)) << "into itself";
    EXPECT_FALSE(inner->MoveToParent(t.at(1), &stranger)) << "after a child the target does not have";
    EXPECT_EQ(inner->parentObject(), a);
    EXPECT_EQ(namesOf(*a), QStringList { "inner" });
    // Asks the whole tree, so a refused move must not have detached, renamed or marked anything
    // along the way.
    EXPECT_FALSE(t.root.IsModified(true));
}

struct SameParentCase
{
    const char *name;
    int index;
    // "first", "last" or the index of the sibling to go after.
    const char *position;
    // The expected answer: false if the object already stands at the asked place, as b does right
    // after a.
    bool moved;
    QStringList after;
};

class MoveSameParent : public ::testing::TestWithParam<SameParentCase>
{
};

TEST_P(MoveSameParent, MoveToParent_SameParent_GoesAfterTheSibling)
{
    const SameParentCase &c = GetParam();
    Tree t({ "a", "b", "c", "d" });
    const QByteArray p = c.position;
    // Each branch is wrapped in ChildPosition because the conditional operator needs one common
    // type, and a constant and an object pointer have none. A null object pointer means the first
    // place here.
    ChildPosition position = p == "first" ? ChildPosition(INSERT_FIRST)
        : p == "last"                     ? ChildPosition(INSERT_LAST)
        : p == "zero"                     ? ChildPosition(static_cast<CZRO_BaseObject *>(nullptr))
                                          : ChildPosition(t.at(p.toInt()));
    EXPECT_EQ(t.at(c.index)->MoveToParent(&t.root, position), c.moved);
    EXPECT_EQ(namesOf(t.root), c.after);
}

// The object itself does not count when its place is worked out. Moving a after c first closes the
// gap a leaves, giving b, c, d, and then puts a behind c at index 2, not 3.
INSTANTIATE_TEST_SUITE_P(Positions, MoveSameParent,
    ::testing::Values(SameParentCase { "toFirst", 2, "first", true, { "c", "a", "b", "d" } },
        SameParentCase { "zeroIsFirst", 3, "zero", true, { "d", "a", "b", "c" } },
        SameParentCase { "afterLaterSibling", 0, "2", true, { "b", "c", "a", "d" } },
        SameParentCase { "afterEarlierSibling", 3, "0", true, { "a", "d", "b", "c" } },
        SameParentCase { "alreadyThere", 1, "0", false, { "a", "b", "c", "d" } },
        SameParentCase { "toLast", 1, "last", true, { "a", "c", "d", "b" } }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- cloning and pasting

TEST(ObjectTree, InsertCloneInto_CopiesUnderAUniqueNameWithANewIdentity)
{
    // Declared before the tree, so the store is still there when items holding a use of the icon
    // are destroyed.
    FakeIconStore icons;
    const CGuid icon = guidOf(0x70);
    icons.know(icon);
    Tree t({ "source", "target" });
    Item *source = t.at(0);
    Item *target = t.at(1);
    source->SetIconGuid(icon);
    source->setComment(QStringLiteral("note"));
    // A template in the target already has the source's name. Its type differs, yet the copy must
    // still be renamed, as with any arrival under a new parent.
    new Item(target, QStringLiteral("source"), kCabinetTemplate);
    t.root.ClearModified(true);
    t.root.withManager = true;

    auto *copy = static_cast<Item *>(source->InsertCloneInto(target, INSERT_LAST));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), QStringLiteral("source(1)"));
    EXPECT_EQ(copy->comment(), QStringLiteral("note"));
    EXPECT_FALSE(copy->objectGuid() == source->objectGuid());
    // The copy takes a use of its own beside the source's. If it shared the one use, giving up
    // either icon would leave the other without a count.
    EXPECT_EQ(icons.uses(icon), 2);
    EXPECT_EQ(copy->events, QStringList { "attach" });
    EXPECT_EQ(namesOf(*target), (QStringList { "source", "source(1)" }));
    EXPECT_TRUE(target->IsModified(false));
    EXPECT_EQ(t.root.spy.calls,
        (QStringList { "insert source(1) under target after source", "refresh source(1)" }));
}

TEST(ObjectTree, InsertCloneInto_FailedCloneOrPlace_LeavesTheTarget)
{
    Tree t({ "source", "target" });
    Item stranger(nullptr, QStringLiteral("s"));
    t.root.ClearModified(true);
    // The source can still be cloned at this point, so only the position causes the failure. The
    // null answer tells the caller that no copy was left behind in the target.
    EXPECT_EQ(t.at(0)->InsertCloneInto(t.at(1), &stranger), nullptr);
    t.at(0)->cloneable = false;
    EXPECT_EQ(t.at(0)->InsertCloneInto(t.at(1), INSERT_LAST), nullptr);
    CZRO_BaseObject plain(nullptr);
    EXPECT_EQ(plain.InsertCloneInto(t.at(1), INSERT_LAST), nullptr) << "a plain object has no copy";
    EXPECT_FALSE(t.at(1)->HasChildren());
    EXPECT_FALSE(t.root.IsModified(true));
}

struct PasteCase
{
    const char *name;
    // Bit 1 selects the copy and bit 2 edits it, so 3 asks for both, with the selection coming
    // first.
    unsigned flags;
    bool withManager;
    QStringList managerCalls;
};

class Paste : public ::testing::TestWithParam<PasteCase>
{
};

TEST_P(Paste, PasteCopyInto_SelectsAndEditsAsTheFlagsSay)
{
    const PasteCase &c = GetParam();
    Tree t({ "source", "target" });
    // A manager passed to the call itself, separate from the one the root can offer. With a null
    // manager the flags have no effect, but the copy is still made.
    SpyObjectManager manager;
    CZRO_BaseObject *copy = t.at(1)->PasteCopyInto(
        static_cast<CZRO_BaseObject *>(nullptr), t.at(0), c.withManager ? &manager : nullptr, c.flags);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(t.at(1)->GetChildAt(0), copy) << "position 0 counts as first";
    EXPECT_EQ(manager.calls, c.managerCalls);
}

INSTANTIATE_TEST_SUITE_P(Flags, Paste,
    ::testing::Values(PasteCase { "none", 0, true, {} }, PasteCase { "select", 1, true, { "select source" } },
        PasteCase { "edit", 2, true, { "edit source" } },
        PasteCase { "selectThenEdit", 3, true, { "select source", "edit source" } },
        PasteCase { "noManager", 3, false, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- attaching

struct AttachCase
{
    const char *name;
    bool sameGuid;
    bool sameName;
    // rename answers only a name clash and merge only an identity clash; the refused cases set the
    // wrong one of the two to show that neither stands in for the other.
    bool rename, merge;
    bool ok;
    QStringList after;
    // The comment expected on the child that was there first. It shows whether a merge has
    // overwritten that child's data.
    QString existingComment;
};

class Attach : public ::testing::TestWithParam<AttachCase>
{
};

TEST_P(Attach, AttachChild_FollowsTheClashRules)
{
    const AttachCase &c = GetParam();
    Tree t({ "Work" });
    auto *o = new Item(nullptr, c.sameName ? QStringLiteral("Work") : QStringLiteral("Play"));
    o->setComment(QStringLiteral("new"));
    if (c.sameGuid)
        o->setObjectGuid(t.at(0)->objectGuid());
    const bool ok = t.root.AttachChild(o, c.rename, c.merge);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(namesOf(t.root), c.after);
    EXPECT_EQ(t.at(0)->comment(), c.existingComment);
    // The answer alone does not tell who owns the object: a merge succeeds by copying into the
    // existing child, without taking the new one into the list. The parent does tell, so an object
    // without one is deleted here.
    if (o->parentObject() == nullptr)
        delete o;
}

INSTANTIATE_TEST_SUITE_P(Rules, Attach,
    ::testing::Values(AttachCase { "plain", false, false, false, false, true, { "Work", "Play" }, {} },
        AttachCase { "sameGuidRefused", true, false, true, false, false, { "Work" }, {} },
        // The child of that identity takes the new object's data, name too.
        AttachCase { "sameGuidMerged", true, false, false, true, true, { "Play" }, QStringLiteral("new") },
        AttachCase { "nameClashRefused", false, true, false, true, false, { "Work" }, {} },
        AttachCase { "nameClashRenamed", false, true, true, false, true, { "Work", "Work(1)" }, {} }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ObjectTree, AttachChild_RefusesAnObjectThatHasAParent)
{
    Tree t({ "a", "b" });
    // Accepting a child of the root here would put it in two lists at once. Neither rename nor
    // merge lifts this rule.
    EXPECT_FALSE(t.at(0)->AttachChild(t.at(1), true, true));
    EXPECT_FALSE(t.root.AttachChild(nullptr, true, true));
    EXPECT_EQ(t.at(1)->parentObject(), &t.root);
}

// ---- finding

TEST(ObjectTree, Finding_ByNameGuidAndNeighbour)
{
    Tree t({ "a", "B", "b", "c" });
    const CGuid shared = guidOf(0x40);
    t.at(1)->setObjectGuid(shared);
    t.at(3)->setObjectGuid(shared);
    Item stranger(nullptr, QStringLiteral("s"));

    // The two searches take opposite ends: by name the last match wins, with "B" and "b" counting
    // as equal, while by identity the first match wins and the last needs its own call.
    EXPECT_EQ(t.root.FindChildByName(QStringLiteral("b")), t.at(2)) << "the last of that name";
    EXPECT_EQ(t.root.FindChildByName(QStringLiteral("x")), nullptr);
    EXPECT_EQ(t.root.FindChildByGuid(shared), t.at(1));
    EXPECT_EQ(t.root.IndexOfChildByGuid(shared), 1);
    EXPECT_EQ(t.root.LastIndexOfChildByGuid(shared), 3);
    EXPECT_EQ(t.root.IndexOfChildByGuid(guidOf(0x90)), -1);
    EXPECT_EQ(t.root.IndexOfChild(t.at(2)), 2);
    EXPECT_EQ(t.root.IndexOfChild(&stranger), -1);

    struct Step
    {
        const CZRO_BaseObject *from;
        int code;
        const CZRO_BaseObject *expected;
    };
    // FirstChild and LastChild do not depend on the starting object, which may even be null. The
    // neighbour codes need a real child and give null past either end, for a stranger and for an
    // unknown code such as 5.
    const Step steps[] = {
        { nullptr, CZRO_BaseObject::FirstChild, t.at(0) },
        { t.at(2), CZRO_BaseObject::LastChild, t.at(3) },
        { t.at(0), CZRO_BaseObject::NextChild, t.at(1) },
        { t.at(3), CZRO_BaseObject::NextChild, nullptr },
        { t.at(1), CZRO_BaseObject::PreviousChild, t.at(0) },
        { t.at(0), CZRO_BaseObject::PreviousChild, nullptr },
        { &stranger, CZRO_BaseObject::NextChild, nullptr },
        { t.at(1), 5, nullptr },
    };
    for (const Step &s : steps)
        EXPECT_EQ(t.root.GetRelativeChild(s.from, s.code), s.expected) << "code " << s.code;
    // Null starts a walk, from the front with GetNextChild and from the back with GetPrevChild.
    // Null is also the answer at the end, so a loop has to test for it before going on or it would
    // start again.
    EXPECT_EQ(t.root.GetNextChild(nullptr), t.at(0));
    EXPECT_EQ(t.root.GetPrevChild(nullptr), t.at(3));
    EXPECT_EQ(t.root.GetPrevChild(t.at(0)), nullptr);
    EXPECT_EQ(t.root.GetNextChild(&stranger), nullptr);
    Root empty;
    EXPECT_EQ(empty.GetNextChild(nullptr), nullptr);
    EXPECT_EQ(empty.GetRelativeChild(nullptr, CZRO_BaseObject::FirstChild), nullptr);
}

TEST(ObjectTree, ChildOrder_SortAndCompare)
{
    Tree t({ "c", "A", "b" });
    EXPECT_EQ(t.root.CompareChildOrder(t.at(1), t.at(2)), -1);
    // The order is that of the list, not of the names: b stands at index 2 and c at index 0, so b
    // comes after c although it sorts before it.
    EXPECT_EQ(t.root.CompareChildOrder(t.at(2), t.at(0)), 1);
    // The callback form takes the two children and then their parent as plain integers, so the
    // parent has to come last.
    EXPECT_EQ(
        CZRO_BaseObject::CompareChildOrderCallback(quintptr(t.at(0)), quintptr(t.at(0)), quintptr(&t.root)),
        0);
    t.root.SortChildren();
    EXPECT_EQ(namesOf(t.root), (QStringList { "A", "b", "c" }));
}

// ---- flags

TEST(ObjectTree, ModifiedFlag_ClimbsAsANoticeAndIsAskedDownTheTree)
{
    Tree t({ "a", "b" });
    auto *deep = new Item(t.at(1), QStringLiteral("deep"));
    t.root.ClearModified(true);
    EXPECT_FALSE(t.root.IsModified(true));

    deep->SetModified();
    // The root hears of a change two levels below it, once, and with the object that changed
    // instead of the parent in between.
    EXPECT_EQ(t.root.notices, QStringList { "deep" }) << "the notice names the changed object";
    EXPECT_FALSE(t.at(1)->IsModified(false)) << "parents do not mark themselves";
    EXPECT_TRUE(t.at(1)->IsModified(true));
    EXPECT_TRUE(t.root.IsModified(true));
    EXPECT_FALSE(t.at(0)->IsModified(true));

    // Without recursion only the root's own flag goes, and deep stays marked; a save that covers
    // the whole tree has to clear recursively.
    t.root.ClearModified(false);
    EXPECT_TRUE(deep->IsModified(false));
    t.root.ClearModified(true);
    EXPECT_FALSE(t.root.IsModified(true));
    EXPECT_TRUE(Item(nullptr, QString()).IsModified(false)) << "a new object counts as modified";
}

TEST(ObjectTree, IncludedFlag_SetsRecursivelyAndCounts)
{
    Tree t({ "a", "b", "c" });
    auto *inner = new Item(t.at(1), QStringLiteral("inner"));
    // Only direct children are counted: the tree holds four items with "inner", but the root has
    // three children.
    EXPECT_EQ(t.root.CountIncludedChildren(), 3);
    t.at(1)->SetIncluded(false, true);
    EXPECT_FALSE(inner->IsIncluded());
    t.at(2)->SetIncluded(false, false);
    EXPECT_EQ(t.root.CountIncludedChildren(), 1);
    // Sets the root's own flag only, so b and c stay excluded and the count remains 1.
    t.root.SetIncluded(true, false);
    EXPECT_EQ(t.root.CountIncludedChildren(), 1);
    t.root.SetIncluded(true, true);
    EXPECT_EQ(t.root.CountIncludedChildren(), 3);
    EXPECT_TRUE(inner->IsIncluded());
}

TEST(ObjectTree, ClearIconsRecursive_GivesBackEveryUse)
{
    FakeIconStore icons;
    const CGuid icon = guidOf(0x60);
    icons.know(icon);
    Tree t({ "a" });
    auto *inner = new Item(t.at(0), QStringLiteral("inner"));
    t.at(0)->SetIconGuid(icon);
    inner->SetIconGuid(icon);
    // Makes sure both uses exist first; otherwise the 0 at the end would prove nothing.
    ASSERT_EQ(icons.uses(icon), 2);
    t.root.ClearIconsRecursive();
    EXPECT_EQ(icons.uses(icon), 0);
    EXPECT_FALSE(inner->HasIcon());
}

// ---- the delete question

struct ConfirmCase
{
    const char *name;
    bool asks;
    bool yes, dontAsk;
    bool result;
};

class Confirm : public ::testing::TestWithParam<ConfirmCase>
{
};

// Keeps the setting in a member of the object, so a case can choose whether to ask and can see
// afterwards whether the answer changed it.
class AskingItem : public Item
{
public:
    using Item::Item;
    bool GetConfirmDelete() const override { return asks; }
    void SetConfirmDelete(bool ask) override { asks = ask; }
    QString GetKindName() const override { return QStringLiteral("Cabinet"); }
    bool asks = true;
};

TEST_P(Confirm, ConfirmDelete_AsksWithTheKindAndName)
{
    const ConfirmCase &c = GetParam();
    QStringList asked;
    // The handler is static and captures locals of this test by reference, so it has to be taken
    // out before they go. The checks in between are EXPECTs, which do not return early, so the
    // reset at the end is reached even when one fails.
    CZRO_BaseObject::SetDeleteWarningHandler([&](const QString &label, const QString &item) {
        asked << label << item;
        return CZRO_BaseObject::DeleteWarningAnswer { c.yes, c.dontAsk };
    });
    AskingItem o(nullptr, QStringLiteral("Work"));
    o.asks = c.asks;
    EXPECT_EQ(o.ConfirmDelete(), c.result);
    if (c.asks)
        EXPECT_EQ(asked, (QStringList { "Delete Cabinet?", "\"Work\"" }));
    else
        EXPECT_TRUE(asked.isEmpty());
    // The question stays on only if it was on and the user did not tick it away; a case that never
    // asked stays off.
    EXPECT_EQ(o.asks, c.asks && !c.dontAsk);
    CZRO_BaseObject::SetDeleteWarningHandler({});
}

// In "noQuestion" the handler would answer no, but the result is true: with the question turned
// off nobody is asked and the deletion goes ahead.
INSTANTIATE_TEST_SUITE_P(Answers, Confirm,
    ::testing::Values(ConfirmCase { "noQuestion", false, false, false, true },
        ConfirmCase { "yes", true, true, false, true }, ConfirmCase { "no", true, false, false, false },
        ConfirmCase { "yesAndDontAsk", true, true, true, true }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the user counter

TEST(UserCountMap, CountsUsersWithAndWithoutRepeats)
{
    // Only the addresses serve, as two distinct users; the values are never read.
    int u1 = 0, u2 = 0;
    struct Step
    {
        bool repeats;
        const char *op; // "+" add, "-" release
        void *user;
        bool answer;
        int uses;
    };
    // The steps build on each other, so their order matters. Without repeats a second add is
    // refused and the count stays 1, so one release brings it to 0. With repeats each add needs
    // its own release. Releasing at 0 is refused in both.
    const Step steps[] = {
        { false, "+", &u1, true, 1 },
        { false, "+", &u1, false, 1 },
        { false, "-", &u1, true, 0 },
        { false, "-", &u1, false, 0 },
        { true, "+", &u2, true, 1 },
        { true, "+", &u2, true, 2 },
        { true, "-", &u2, true, 1 },
        { true, "-", &u2, true, 0 },
        { true, "-", &u2, false, 0 },
    };
    CUserCountMap once(false), many(true);
    for (const Step &s : steps) {
        CUserCountMap &map = s.repeats ? many : once;
        const bool answer = *s.op == '+' ? map.AddUser(s.user) : map.ReleaseUser(s.user);
        EXPECT_EQ(answer, s.answer) << s.op << (s.repeats ? " repeats" : "");
        EXPECT_EQ(map.useCount(s.user), s.uses);
    }
    // A user whose count has come down to 0 is dropped from the map and not kept with a zero.
    EXPECT_EQ(once.userCount(), 0);
}

TEST(UserCountMap, CountStopsAtItsSixteenBitLimitAndIteratesEveryUser)
{
    CUserCountMap map(true);
    int a = 0, b = 0;
    // Fills the count to 65535, the largest value of 16 bits. ASSERT ends the test at the first
    // refusal instead of reporting thousands of failures.
    for (int i = 0; i < 65535; ++i)
        ASSERT_TRUE(map.AddUser(&a));
    EXPECT_FALSE(map.AddUser(&a)) << "the count must not wrap to 0";
    EXPECT_EQ(map.useCount(&a), 65535);
    map.AddUser(&b);
    QSet<void *> seen;
    // GetNextUser returns the user at the position and moves the position on, so the loop needs no
    // step of its own and ends when the position turns false. A set collects the users, so their
    // order does not matter.
    for (CUserCountMap::Position p = map.GetStartPosition(); p;)
        seen.insert(map.GetNextUser(p));
    EXPECT_EQ(seen, (QSet<void *> { &a, &b }));
}

} // namespace
