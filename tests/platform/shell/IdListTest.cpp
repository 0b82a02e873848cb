/*
 * Feeds raw bytes to IdList::parse, then splits, joins, compares and releases lists, and last
 * packs a parent and two items into one block and reads it back. The parse table mixes good and
 * damaged byte strings, and the array test starts from a block that reads well and damages one
 * place at a time.
 */
#include "tests/support/GTestQt.h"

#include "platform/shell/IdList.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"

using namespace pf;
using namespace pf::shell;

namespace {

struct ParseCase
{
    const char *name;
    QByteArray bytes;
    bool good;
    int count;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class IdListParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(IdListParse, AcceptsOnlyWellFormedLists)
{
    const ParseCase &c = GetParam();
    size_t used = 0;
    const IdList l = IdList::parse(c.bytes.constData(), size_t(c.bytes.size()), &used);
    EXPECT_EQ(!l.isNull(), c.good);
    if (c.good) {
        EXPECT_EQ(l.count(), c.count);
        // Reading stops behind the terminator, so in "two_items_bytes_after" 3 + 3 + 2 = 8 bytes
        // are used and the "zz" stays out of the list.
        EXPECT_EQ(l.toByteArray(), c.bytes.left(qsizetype(used)));
    }
}

// An item's two-byte little-endian size counts itself, so 04 00 a b is one whole item and a size
// of 1 is impossible. The lengths are given because the strings hold zero bytes.
INSTANTIATE_TEST_SUITE_P(Table, IdListParse,
    testing::Values(ParseCase { "empty_list", QByteArray("\0\0", 2), true, 0 },
        ParseCase { "one_item", QByteArray("\x04\0ab\0\0", 6), true, 1 },
        ParseCase { "two_items_bytes_after", QByteArray("\x03\0a\x03\0b\0\0zz", 10), true, 2 },
        ParseCase { "cb_below_two", QByteArray("\x01\0\0\0", 4), false, 0 },
        ParseCase { "sum_past_bytes", QByteArray("\x10\0ab\0\0", 6), false, 0 },
        ParseCase { "no_terminator", QByteArray("\x04\0ab", 4), false, 0 },
        ParseCase { "half_terminator", QByteArray("\x04\0ab\0", 5), false, 0 },
        ParseCase { "nothing", QByteArray(), false, 0 }),
    [](const testing::TestParamInfo<ParseCase> &i) { return std::string(i.param.name); });

TEST(IdList, Operations_SplitJoinAndCompareBinary)
{
    const IdList a = makeFsItem(ItemKind::Folder, 0, "a");
    const IdList b = makeFsItem(ItemKind::File, 0, "b.txt");
    const IdList ab = a.concat(b);
    EXPECT_EQ(ab.count(), 2);
    // An item takes 12 bytes plus its name: 13 for "a", 17 for "b.txt", and 2 for the one
    // terminator the joined list keeps.
    EXPECT_EQ(ab.size(), size_t(13 + 17 + 2));
    EXPECT_EQ(ab.parent(), a);
    EXPECT_EQ(ab.last(), b);
    EXPECT_TRUE(ab.startsWith(a.data()));
    EXPECT_FALSE(a.startsWith(ab.data()));
    EXPECT_TRUE(IdList::empty().isEmpty());
    EXPECT_EQ(IdList::empty().parent(), IdList::empty());
    EXPECT_TRUE(IdList().concat(a).isNull());
    // release hands the block to a receiver who frees it with the allocator.
    IdList c = ab;
    u8 *raw = c.release();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(listSize(raw), ab.size());
    shellFree(raw);
}

TEST(IdListArray, RoundTripAndDamagedBlocks)
{
    const IdList parent = makeRootItem(CLSID_MyComputer);
    const IdList i1 = makeFsItem(ItemKind::File, 0, "x");
    const IdList i2 = makeFsItem(ItemKind::Folder, DotNameFlag, ".y");
    const QByteArray block = makeIdListArray(parent.data(), { i1.data(), i2.data() });
    IdListArray r;
    ASSERT_TRUE(readIdListArray(block, &r));
    EXPECT_EQ(r.parent, parent);
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_EQ(r.items[0], i1);
    EXPECT_EQ(r.items[1], i2);
    // Offsets: 4 + 3 * 4 = 16 for the parent.
    EXPECT_EQ(block.mid(4, 4), QByteArray("\x10\0\0\0", 4));

    QByteArray hugeCount = block;
    // Byte 3 is the high byte of the little-endian count, which turns from 2 into 0x7F000002.
    hugeCount[3] = '\x7F';
    EXPECT_FALSE(readIdListArray(hugeCount, &r));
    QByteArray offsetOut = block;
    // Byte 8 is the low byte of the first item's offset.
    offsetOut[8] = '\xFF';
    EXPECT_FALSE(readIdListArray(offsetOut, &r));
    EXPECT_FALSE(readIdListArray(block.left(block.size() - 1), &r));
    EXPECT_FALSE(readIdListArray(QByteArray(), &r));
    // One item, but the block ends before its offset.
    EXPECT_FALSE(readIdListArray(QByteArray("\x01\0\0\0\x02\0\0\0\0\0", 10), &r));
}

} // namespace
