// The selection tree: check states, counts, the import rules SetChecked
// sets, the state-image codes, object uid kinds and the node's record.

#include "tests/support/GTestQt.h"

#include "desktop/exchange/ExpImpNode.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

namespace {

// Small trees are built by hand with AddChild and the fields that matter are set directly, so the
// expected states, counts and rules can be worked out on paper. The record tests store a whole
// tree through its root, since a node writes its children after itself, and compare the bytes. The
// owner template given to the root influences the nodes below: it decides which ids are written
// and whether checking a node sets import rules.
CExpImpNode *leaf(CExpImpNode *parent, int checked, int disabled = 0, int status = 0)
{
    CExpImpNode *n = parent->AddChild();
    n->kind = CExpImpNode::Section;
    n->checked = checked;
    n->disabled = disabled;
    n->status = status;
    return n;
}

QByteArray storeNode(CExpImpNode &node)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    node.Serialize(ar);
    ar.Close();
    return file.Detach();
}

} // namespace

TEST(SelectionTree, CheckStateOfLeavesAndParents)
{
    // Disabled leaves don't count towards the state. Among the enabled ones, all checked gives 1,
    // none gives 0 and a mixture gives 2; 4 means that no enabled leaf is left. So { 1, 0 }, { 0,
    // 1 } gives 1, because its unchecked leaf is disabled.
    struct Row
    {
        std::vector<std::pair<int, int>> leaves; // checked, disabled
        int expected;
    } rows[] = {
        { { { 1, 1 } }, 4 },
        { { { 1, 0 } }, 1 },
        { { { 0, 0 } }, 0 },
        { { { 1, 0 }, { 0, 1 } }, 1 },
        { { { 0, 1 }, { 1, 1 } }, 4 },
        { { { 1, 0 }, { 0, 0 } }, 2 },
        { { { 0, 0 }, { 0, 1 } }, 0 },
    };
    for (const Row &r : rows) {
        CExpImpNode drawer(nullptr, nullptr);
        drawer.kind = CExpImpNode::Drawer;
        for (auto [c, d] : r.leaves)
            leaf(&drawer, c, d);
        EXPECT_EQ(drawer.GetCheckState(), r.expected);
    }
}

TEST(SelectionTree, CountsSkipDisabledLeavesAndStopAtTheAskedKind)
{
    CExpImpNode root(nullptr, nullptr);
    CExpImpNode *cab = root.AddChild();
    cab->kind = CExpImpNode::Cabinet;
    CExpImpNode *dr = cab->AddChild();
    dr->kind = CExpImpNode::Drawer;
    leaf(dr, 0);
    leaf(dr, 0);
    leaf(dr, 0, 1);
    EXPECT_EQ(root.CountEnabledLeaves(), 2);
    // Unlike the count above, this one includes the disabled leaf: 3 against 2.
    EXPECT_EQ(root.CountNodes(CExpImpNode::Section, false), 3);
    EXPECT_EQ(root.CountNodes(CExpImpNode::Section, true), 0);
    dr->childAt(0)->checked = 1;
    // One checked leaf out of two enabled ones is enough for the cabinet to count, though its own
    // checked field was never set.
    EXPECT_EQ(root.CountNodes(CExpImpNode::Cabinet, true), 1);
    EXPECT_EQ(root.CountNodes(CExpImpNode::Section, true), 1);
}

TEST(SelectionTree, RuleCodeTables)
{
    struct Make
    {
        bool checked, disabled, existing;
        int code;
    } makes[] = { { 0, 0, 0, 2 }, { 1, 0, 0, 3 }, { 0, 1, 0, 5 }, { 1, 1, 0, 5 }, { 0, 0, 1, 6 },
        { 1, 0, 1, 7 }, { 0, 1, 1, 8 }, { 1, 1, 1, 9 } };
    // For an existing object the code is 6, plus 1 if checked, plus 2 if disabled, so checked and
    // disabled gives 9. Otherwise it is 2 or 3, and 5 for disabled whether checked or not.
    for (const Make &m : makes) {
        EXPECT_EQ(MakeRuleCode(m.checked, m.disabled, m.existing), m.code);
        EXPECT_NE(m.code, 4);
    }
    EXPECT_EQ(RuleCodeHasFlag(5), 1);
    EXPECT_EQ(RuleCodeHasFlag(6), 0);
    // The states are those of GetCheckState: 4, nothing enabled, is treated like 0, unchecked. A
    // state outside the table, such as 7, gives 1.
    struct Action
    {
        int state;
        bool existing;
        int code;
    } actions[] = { { 0, 0, 2 }, { 4, 0, 2 }, { 4, 1, 6 }, { 1, 0, 3 }, { 1, 1, 7 }, { 2, 0, 10 },
        { 2, 1, 11 }, { 7, 1, 1 } };
    for (const Action &a : actions)
        EXPECT_EQ(ActionToRuleCode(a.state, a.existing), a.code);
    // The way back drops the difference between new and existing objects: 3 and 7 both give 1.
    // State 4 comes back as 0, by way of code 2 or 6. A code without an action gives -1.
    const std::pair<int, int> back[]
        = { { 2, 0 }, { 6, 0 }, { 3, 1 }, { 7, 1 }, { 10, 2 }, { 11, 2 }, { 5, -1 } };
    for (auto [code, action] : back)
        EXPECT_EQ(RuleCodeToAction(code), action);
}

TEST(SelectionTree, InitObjectUidKinds)
{
    CGuid uid;
    EXPECT_EQ(InitObjectUid(uid, 0xFFFFFE0A), CGuid());
    EXPECT_EQ(InitObjectUid(uid, 0), CGuid());
    // The number fills the first four bytes and the rest is FF: -20 is FFFFFFEC in 32 bits.
    const CGuid reserved = InitObjectUid(uid, -20);
    EXPECT_EQ(reserved.Format(), QStringLiteral("FFFFFFECFFFFFFFFFFFFFFFFFFFFFFFF"));
    const CGuid allOnes = InitObjectUid(uid, 2);
    EXPECT_EQ(allOnes.toGuid().data()[15], 0xFE);
    EXPECT_EQ(allOnes.toGuid().data()[0], 0xFF);
    // Kind 1 makes a new id on each call, so two calls with the same arguments must differ.
    const CGuid a = InitObjectUid(uid, 1), b = InitObjectUid(uid, 1);
    EXPECT_NE(a, b);
    EXPECT_NE(a, CGuid());
    EXPECT_EQ(InitObjectUid(uid, 7777), CGuid());
}

class ImportOwner : public CExpImpTemplate
{
public:
    bool IsImportTemplate() const override { return true; }
    // Flag 3 is the rule for moved sections; the other flags read as off.
    bool GetRuleFlag(int n) const override { return n == 3 && movedFlag; }
    bool movedFlag = true;
};

TEST(SelectionTree, SetCheckedGivesImportRulesUpTheTree)
{
    ImportOwner owner;
    CExpImpNode root(&owner, nullptr);
    CExpImpNode *cab = root.AddChild();
    cab->kind = CExpImpNode::Cabinet;
    CExpImpNode *dr = cab->AddChild();
    dr->kind = CExpImpNode::Drawer;
    CExpImpNode *sec = leaf(dr, 0);
    // Checking the drawer gives the rule to the leaf below, to the drawer itself and to the
    // cabinet above it.
    dr->SetChecked(true, CExpImpNode::AllLeaves, false);
    EXPECT_EQ(sec->checked, 1);
    EXPECT_EQ(sec->importRule, 1);
    EXPECT_EQ(dr->importRule, 1);
    EXPECT_EQ(cab->importRule, 1);

    CExpImpNode *alone = leaf(dr, 0);
    // Cleared first, or the 1 left by the drawer's call would hide the result: checking a leaf
    // directly sets its own rule and leaves its parents alone.
    dr->importRule = cab->importRule = 0;
    alone->SetChecked(true, CExpImpNode::AllLeaves, false);
    EXPECT_EQ(alone->importRule, 1);
    EXPECT_EQ(dr->importRule, 0);

    CExpImpNode *moved = leaf(dr, 0, 0, 0x10000001);
    moved->SetChecked(true, CExpImpNode::MovedLeaves, false);
    // A moved leaf takes its own status value as the rule instead of the plain 1.
    EXPECT_EQ(moved->importRule, 0x10000001);
    CExpImpNode *present = leaf(dr, 0, 0, 1);
    present->SetChecked(true, CExpImpNode::NewLeaves, false);
    // This leaf has status 1, so a call restricted to new leaves passes it by, even though it is
    // made on the leaf itself.
    EXPECT_EQ(present->checked, 0);
}

TEST(SelectionTree, RecordBytesAndTheUsedFlagsOfTheOwner)
{
    CExportTemplate owner;
    CExpImpNode root(&owner, nullptr);
    CExpImpNode *cab = root.AddChild();
    cab->kind = CExpImpNode::Cabinet;
    pf::u8 bytes[16];
    // Sixteen different values, so a shifted or reordered id can't match by chance.
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(i + 1);
    cab->objectUid = CGuid(pf::Guid::fromBytes(bytes));
    cab->imageUid = cab->objectUid;
    cab->skinUid = cab->objectUid;
    cab->name = QStringLiteral("C");
    cab->checked = 1;
    const QByteArray uid(reinterpret_cast<const char *>(bytes), 16);
    const QByteArray zero(16, '\0');
    auto i32 = [](int v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    // Version byte, kind, two ids, two empty texts and four ints, the last of them the number of
    // children: 1 + 4 + 32 + 2 + 16 = 55 bytes. A cabinet has four more ids, and in its tail
    // checked is the third int.
    const QByteArray rootPart = QByteArray("\x01", 1) + i32(0) + zero + zero + QByteArray("\0\0", 2) + i32(0)
        + i32(0) + i32(0) + i32(1);
    const QByteArray cabTail = QByteArray("\0\x01"
                                          "C",
                                   3)
        + i32(0) + i32(0) + i32(1) + i32(0);
    EXPECT_EQ(storeNode(root),
        rootPart + QByteArray("\x01", 1) + i32(1) + uid + uid + zero + zero + zero + uid + cabTail);

    // The flags affect only what is written: the second and sixth ids become zeros in the record,
    // its length stays the same, and the nodes in memory keep their ids.
    owner.SetExportUsedImages(false);
    owner.SetExportUsedSkins(false);
    const QByteArray plain = storeNode(root);
    EXPECT_EQ(
        plain, rootPart + QByteArray("\x01", 1) + i32(1) + uid + zero + zero + zero + zero + zero + cabTail);

    CExpImpNode back(&owner, nullptr);
    pf::MemFile file;
    file.Attach(plain);
    pf::Archive ar(&file, pf::Archive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.childCount(), 1);
    EXPECT_EQ(back.childAt(0)->imageUid, CGuid());
    // The loaded cabinet has no image or skin id while the one in root still has both, and the
    // trees must compare as equal all the same.
    EXPECT_TRUE(back.IsSameTree(root, true, true));
}

TEST(SelectionTree, HostileRecordsFailTheWholeStream)
{
    auto i32 = [](int v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    const QByteArray zero(16, '\0');
    auto header = [&](int count) {
        return QByteArray("\x01", 1) + i32(2) + zero + zero + QByteArray("\0\0", 2) + i32(0) + i32(0) + i32(0)
            + i32(count);
    };
    // A negative count, a count larger than the data, a child cut short and a
    // nesting deeper than any desktop.
    QByteArray deep;
    // Each header announces one child and the next header is that child, which makes a chain 40
    // levels deep.
    for (int i = 0; i < 40; ++i)
        deep += header(1);
    // In the third case the child has its version byte and one of the four bytes of its kind, so
    // the data runs out in the middle of an int.
    const QByteArray cases[] = { header(-1), header(1000000), header(1) + QByteArray("\x01\x04", 2), deep };
    for (const QByteArray &bytes : cases) {
        CExpImpNode node(nullptr, nullptr);
        pf::MemFile file;
        file.Attach(bytes);
        pf::Archive ar(&file, pf::Archive::load);
        EXPECT_THROW(node.Serialize(ar), pf::Exception);
    }
}
