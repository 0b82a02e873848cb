/*
 * Checks two kinds of plain data: the table that turns a style number into family, side, variant
 * and strip position, and the 156 byte layout of TabControlInfo. Each row of kStyles is looked up
 * both ways, and further tests cover numbers outside the table and the placement rule for upright
 * styles. The layout tests turn a struct into bytes and read them at fixed offsets, partly through
 * word() and half(), so moving a checked field breaks them.
 */
#include "tests/support/GTestQt.h"

#include "platform/ui/tabs/TabControlInfo.h"
#include "platform/ui/tabs/TabStyles.h"

using namespace pf::ui;

namespace {

struct StyleRow
{
    const char *name;
    // Side and position number the edges differently: sides 1, 2, 3, 4 give positions 1, 3, 4, 2,
    // and side 0 gives 0.
    int style, family, side, variant, position;
};

// The style table, with the strip position each side gives.
const StyleRow kStyles[] = {
    { "s0", 0, 1, 1, 1, 1 },
    { "s1", 1, 1, 3, 1, 4 },
    { "s2", 2, 1, 3, 2, 4 },
    { "s3", 3, 1, 4, 1, 2 },
    { "s4", 4, 1, 4, 2, 2 },
    { "s5", 5, 1, 2, 1, 3 },
    { "s6", 6, 2, 1, 1, 1 },
    { "s7", 7, 2, 3, 1, 4 },
    { "s8", 8, 2, 3, 2, 4 },
    { "s9", 9, 2, 4, 1, 2 },
    { "s10", 10, 2, 4, 2, 2 },
    { "s11", 11, 2, 2, 1, 3 },
    { "s12", 12, 3, 0, 1, 0 },
    { "s13", 13, 5, 1, 1, 1 },
    { "s14", 14, 5, 2, 1, 3 },
    { "s15", 15, 7, 2, 1, 3 },
    { "s16", 16, 7, 4, 1, 2 },
    { "s17", 17, 7, 4, 2, 2 },
    { "s18", 18, 8, 2, 1, 3 },
    { "s19", 19, 8, 4, 1, 2 },
    { "s20", 20, 8, 4, 2, 2 },
    { "s21", 21, 4, 1, 1, 1 },
    { "s22", 22, 4, 3, 2, 4 },
    { "s23", 23, 4, 4, 2, 2 },
    { "s24", 24, 4, 2, 1, 3 },
    { "s25", 25, 4, 3, 1, 4 },
    { "s26", 26, 4, 4, 1, 2 },
    { "s27", 27, 6, 1, 1, 1 },
    { "s28", 28, 6, 2, 1, 3 },
    { "s29", 29, 9, 2, 1, 3 },
};

class TabStyleTable : public ::testing::TestWithParam<StyleRow>
{
};

TEST_P(TabStyleTable, ParamsIndexAndSideAgree)
{
    const StyleRow &row = GetParam();
    int family = -1, side = -1, variant = -1;
    ASSERT_TRUE(GetTabStyleParams(row.style, &family, &side, &variant));
    EXPECT_EQ(family, row.family);
    EXPECT_EQ(side, row.side);
    EXPECT_EQ(variant, row.variant);
    EXPECT_EQ(GetTabStyleIndex(row.family, row.side, row.variant), row.style);
    EXPECT_EQ(GetTabStyleSide(row.style), row.side);
    EXPECT_EQ(TabPositionFromStyle(row.style), row.position);
}

INSTANTIATE_TEST_SUITE_P(Rows, TabStyleTable, ::testing::ValuesIn(kStyles), vrtest::RowName());

TEST(TabStyles, OutsideTheTableGivesNothing)
{
    for (int style : { -1, 30, 35, 99 }) {
        // A failed lookup must overwrite the sevens with zeros; left alone they would add up to
        // 21.
        int family = 7, side = 7, variant = 7;
        EXPECT_FALSE(GetTabStyleParams(style, &family, &side, &variant)) << style;
        EXPECT_EQ(family + side + variant, 0) << style;
        EXPECT_EQ(GetTabStyleSide(style), 0) << style;
        EXPECT_EQ(TabPositionFromStyle(style), 0) << style;
    }
    // Family 3 has the single row 12, found even though side 4 and variant 2 differ from it.
    // Families 9 and 1 have rows too, but a side or variant outside them gives -1.
    EXPECT_EQ(GetTabStyleIndex(3, 4, 2), 12);
    EXPECT_EQ(GetTabStyleIndex(9, 1, 1), -1);
    EXPECT_EQ(GetTabStyleIndex(1, 1, 2), -1);
}

// The tab bar's side table (1 top, 2 right, 3 bottom, 4 left, 0 none).
TEST(TabStyles, BarSidesFollowTheStyleNumber)
{
    const std::pair<std::vector<int>, int> sides[] = {
        { { 0, 6, 13, 21, 27 }, 1 },
        { { 3, 4, 9, 10, 16, 17, 19, 20, 23, 26 }, 2 },
        { { 5, 11, 14, 15, 18, 24, 28, 29 }, 3 },
        { { 1, 2, 7, 8, 22, 25 }, 4 },
        { { 12, 30, 31, 40 }, 0 },
    };
    for (const auto &[styles, side] : sides) {
        for (int s : styles)
            EXPECT_EQ(TabPositionFromStyle(s), side) << s;
    }
}

TEST(TabStyles, UprightSideStylesTurnPlacements)
{
    for (int s = 0; s < tabStyleCount; ++s) {
        // These are the rows of kStyles with side 3 or 4 and variant 1. On them placement 7
        // becomes 3 and 4 stays; on the others 7 stays and 4 becomes 8.
        const bool upright = s == 1 || s == 3 || s == 7 || s == 9 || s == 16 || s == 19 || s == 25 || s == 26;
        EXPECT_EQ(IsUprightSideStyle(s), upright) << s;
        EXPECT_EQ(PlacementForStyle(s, 7), upright ? 3 : 7) << s;
        EXPECT_EQ(PlacementForStyle(s, 4), upright ? 4 : 8) << s;
        EXPECT_EQ(PlacementForStyle(s, 5), 5) << s;
    }
}

quint32 word(const QByteArray &b, int at)
{
    // Lowest byte first. The quint8 casts keep a byte of 0x80 or more from being sign-extended
    // over the higher ones.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

quint16 half(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

TEST(TabControlInfo, DefaultsAndNamedFieldsSitAtTheirOffsets)
{
    TabControlInfo info;
    QByteArray b = info.toBytes();
    ASSERT_EQ(b.size(), 156);
    // Offsets, not values: of the 18 words up to byte 71 these four default to 1.
    const int ones[] = { 4, 32, 40, 48 };
    for (int at = 0; at < 72; at += 4) {
        const bool one = std::find(std::begin(ones), std::end(ones), at) != std::end(ones);
        EXPECT_EQ(word(b, at), one ? 1u : 0u) << at;
    }
    const quint16 halves[] = { 1, 0, 1, 1, 1, 1 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(half(b, 72 + 2 * i), halves[i]) << 72 + 2 * i;

    info.style = 26;
    info.beginMargin = 11;
    info.endMargin = 12;
    info.kitField24 = -3;
    info.kitField48 = 7;
    info.kitField72 = 0x1234;
    info.hotTracking = 0;
    info.thickness = 33;
    info.inactiveBitmap = 0x1122334455667788ull;
    info.activeBitmap = 0x99;
    b = info.toBytes();
    EXPECT_EQ(word(b, 0), 26u);
    EXPECT_EQ(word(b, 12), 11u);
    EXPECT_EQ(word(b, 16), 12u);
    EXPECT_EQ(word(b, 24), 0xFFFFFFFDu);
    EXPECT_EQ(word(b, 48), 7u);
    EXPECT_EQ(half(b, 72), 0x1234);
    EXPECT_EQ(half(b, 82), 0);
    EXPECT_EQ(word(b, 128), 33u);
    // The 64-bit value lies low half first: 0x55667788 at 136, 0x11223344 at 140.
    EXPECT_EQ(word(b, 136), 0x55667788u);
    EXPECT_EQ(word(b, 140), 0x11223344u);
    EXPECT_EQ(word(b, 144), 0x99u);

    TabControlInfo back;
    ASSERT_TRUE(TabControlInfo::fromBytes(b, &back));
    EXPECT_EQ(back, info);
    // One byte short is refused.
    EXPECT_FALSE(TabControlInfo::fromBytes(b.left(155), &back));
}

TEST(TabControlInfo, CachedPartIsBytesZeroToFiftyNineAndSeventyTwoToEightyThree)
{
    QByteArray theirs(156, '\0');
    // Byte i holds i + 1, so no byte is zero and no two are equal; a dropped or shifted byte
    // shows.
    for (int i = 0; i < 156; ++i)
        theirs[i] = char(i + 1);
    TabControlInfo cache;
    ASSERT_TRUE(TabControlInfo::fromBytes(theirs, &cache));
    const QByteArray only = cache.cachedPartOnly().toBytes();
    for (int i = 0; i < 156; ++i) {
        const bool kept = i < 60 || (i >= 72 && i < 84);
        EXPECT_EQ(only[i], kept ? theirs[i] : '\0') << i;
    }
    TabControlInfo mine;
    const QByteArray before = mine.toBytes();
    mine.takeCachedPart(cache);
    const QByteArray after = mine.toBytes();
    for (int i = 0; i < 156; ++i) {
        // Bytes 60 to 71 and 84 to 155 must stay as they were before the call.
        const bool kept = i < 60 || (i >= 72 && i < 84);
        EXPECT_EQ(after[i], kept ? theirs[i] : before[i]) << i;
    }
}

} // namespace
