/*
 * Checks how computeTab2DLayout() splits a control into a row strip, a tab strip, a page and the
 * areas left around them. One parameterised test compares the six rectangles with a worked table
 * for the 16 pairs of strip sides, and another samples points across the control to find gaps and
 * overlaps. Two more look at the special options: no indent, a hidden row strip and a thickness of
 * zero. All of them take their figures from input(), so its values and the table have to change
 * together.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/core/Tab2DLayout.h"

#include <ostream>

// GoogleTest finds this overload through the argument's type, a lookup that passes over unnamed
// namespaces, so it has to stay outside the one below. Without it a failed comparison would not
// show the four edges in this form.
void PrintTo(const WinRect &r, std::ostream *os)
{
    *os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace {

struct LayoutRow
{
    const char *name;
    // 1 is top, 2 bottom, 3 left and 4 right, as the row names and their rectangles show.
    int rowSide, tabSide;
    // Right and bottom are exclusive: a strip 20 thick at offset 5 is { 0, 5, 300, 25 }, and the
    // next part starts at 25. An empty corner belongs to strips on the same or on opposite sides,
    // where neither has to make way for the other.
    WinRect row, tab, page, rowArea, tabArea, corner;
};

// 300 x 200, row strip 20 thick, tab strip 24, offset 5, gap 5 (so the
// row strip's indent is 29), worked out by hand from the placement rules.
const LayoutRow kRows[] = {
    { "TopTop", 1, 1, { 0, 5, 300, 25 }, { 0, 30, 300, 54 }, { 0, 54, 300, 200 }, { 0, 0, 300, 5 },
        { 0, 25, 300, 30 }, {} },
    { "TopBottom", 1, 2, { 0, 5, 300, 25 }, { 0, 171, 300, 195 }, { 0, 25, 300, 171 }, { 0, 0, 300, 5 },
        { 0, 195, 300, 200 }, {} },
    { "TopLeft", 1, 3, { 29, 5, 300, 25 }, { 5, 25, 29, 200 }, { 29, 25, 300, 200 }, { 29, 0, 300, 5 },
        { 0, 25, 5, 200 }, { 0, 0, 29, 25 } },
    { "TopRight", 1, 4, { 0, 5, 271, 25 }, { 271, 25, 295, 200 }, { 0, 25, 271, 200 }, { 0, 0, 271, 5 },
        { 295, 25, 300, 200 }, { 271, 0, 300, 25 } },
    { "BottomTop", 2, 1, { 0, 175, 300, 195 }, { 0, 5, 300, 29 }, { 0, 29, 300, 175 }, { 0, 195, 300, 200 },
        { 0, 0, 300, 5 }, {} },
    { "BottomBottom", 2, 2, { 0, 175, 300, 195 }, { 0, 146, 300, 170 }, { 0, 0, 300, 146 },
        { 0, 195, 300, 200 }, { 0, 170, 300, 175 }, {} },
    { "BottomLeft", 2, 3, { 29, 175, 300, 195 }, { 5, 0, 29, 175 }, { 29, 0, 300, 175 },
        { 29, 195, 300, 200 }, { 0, 0, 5, 175 }, { 0, 175, 29, 200 } },
    { "BottomRight", 2, 4, { 0, 175, 271, 195 }, { 271, 0, 295, 175 }, { 0, 0, 271, 175 },
        { 0, 195, 271, 200 }, { 295, 0, 300, 175 }, { 271, 175, 300, 200 } },
    { "LeftTop", 3, 1, { 5, 29, 25, 200 }, { 25, 5, 300, 29 }, { 25, 29, 300, 200 }, { 0, 29, 5, 200 },
        { 25, 0, 300, 5 }, { 0, 0, 25, 29 } },
    { "LeftBottom", 3, 2, { 5, 0, 25, 171 }, { 25, 171, 300, 195 }, { 25, 0, 300, 171 }, { 0, 0, 5, 171 },
        { 25, 195, 300, 200 }, { 0, 171, 25, 200 } },
    { "LeftLeft", 3, 3, { 5, 0, 25, 200 }, { 30, 0, 54, 200 }, { 54, 0, 300, 200 }, { 0, 0, 5, 200 },
        { 25, 0, 30, 200 }, {} },
    { "LeftRight", 3, 4, { 5, 0, 25, 200 }, { 271, 0, 295, 200 }, { 25, 0, 271, 200 }, { 0, 0, 5, 200 },
        { 295, 0, 300, 200 }, {} },
    { "RightTop", 4, 1, { 275, 29, 295, 200 }, { 0, 5, 275, 29 }, { 0, 29, 275, 200 }, { 295, 29, 300, 200 },
        { 0, 0, 275, 5 }, { 275, 0, 300, 29 } },
    { "RightBottom", 4, 2, { 275, 0, 295, 171 }, { 0, 171, 275, 195 }, { 0, 0, 275, 171 },
        { 295, 0, 300, 171 }, { 0, 195, 275, 200 }, { 275, 171, 300, 200 } },
    { "RightLeft", 4, 3, { 275, 0, 295, 200 }, { 5, 0, 29, 200 }, { 29, 0, 275, 200 }, { 295, 0, 300, 200 },
        { 0, 0, 5, 200 }, {} },
    { "RightRight", 4, 4, { 275, 0, 295, 200 }, { 246, 0, 270, 200 }, { 0, 0, 246, 200 },
        { 295, 0, 300, 200 }, { 270, 0, 275, 200 }, {} },
};

// Offset and gap are not set here, so the table also pins their defaults of 5.
Tab2DLayoutInput input(int rowSide, int tabSide, bool noIndent)
{
    Tab2DLayoutInput in;
    in.width = 300;
    in.height = 200;
    in.rowSide = rowSide;
    in.tabSide = tabSide;
    in.rowThickness = 20;
    in.tabThickness = 24;
    in.noRowIndent = noIndent;
    return in;
}

class Tab2DLayoutRows : public ::testing::TestWithParam<LayoutRow>
{
};

TEST_P(Tab2DLayoutRows, PlacesEveryPart)
{
    const LayoutRow &r = GetParam();
    const Tab2DLayout o = computeTab2DLayout(input(r.rowSide, r.tabSide, false));
    EXPECT_EQ(o.row, r.row);
    EXPECT_EQ(o.tab, r.tab);
    EXPECT_EQ(o.page, r.page);
    EXPECT_EQ(o.rowArea, r.rowArea);
    EXPECT_EQ(o.tabArea, r.tabArea);
    // An empty corner may have any coordinates, so it is compared by emptiness alone, and by its
    // edges just when the table names one.
    EXPECT_TRUE(o.corner.isEmpty() == r.corner.isEmpty());
    if (!r.corner.isEmpty()) {
        EXPECT_EQ(o.corner, r.corner);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Tab2DLayoutRows, ::testing::ValuesIn(kRows), vrtest::RowName());

// Every pixel belongs to exactly one part, so painting leaves no gap and
// paints nothing twice; without the indent the corner lies under the row
// strip's band (painted like the row area), so there only gaps count.
TEST(Tab2DLayout, PartsTileTheWholeControl)
{
    for (bool noIndent : { false, true }) {
        for (int rs = 1; rs <= 4; ++rs) {
            for (int ts = 1; ts <= 4; ++ts) {
                const Tab2DLayout o = computeTab2DLayout(input(rs, ts, noIndent));
                const WinRect parts[] = { o.row, o.tab, o.page, o.rowArea, o.tabArea, o.corner };
                // Steps of 3 give 67 x 100 points a layout. The thinnest strip or gap is 5 wide,
                // so none can slip between two samples.
                for (int y = 0; y < 200; y += 3) {
                    for (int x = 0; x < 300; x += 3) {
                        int hits = 0;
                        for (const WinRect &p : parts)
                            hits += p.contains(x, y) ? 1 : 0;
                        ASSERT_TRUE(noIndent ? hits >= 1 : hits == 1)
                            << hits << " parts, sides " << rs << "," << ts << " indent " << !noIndent
                            << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(Tab2DLayout, WithoutIndentTheRowStripReachesTheTopEdge)
{
    // With the indent this pair of sides is the table's RightTop, whose row strip starts at 29.
    // Here it starts at 0 and the tab strip keeps its place.
    const Tab2DLayout o = computeTab2DLayout(input(4, 1, true));
    EXPECT_EQ(o.row, (WinRect { 275, 0, 295, 200 }));
    EXPECT_EQ(o.tab, (WinRect { 0, 5, 275, 29 }));
}

TEST(Tab2DLayout, HiddenStripsTakeNoRoomAndZeroThicknessTakesTheDefault)
{
    Tab2DLayoutInput in = input(4, 1, false);
    in.showRows = false;
    in.tabThickness = 0;
    const Tab2DLayout o = computeTab2DLayout(in);
    // The hidden row strip gives up its offset as well as its thickness, so the tab strip spans
    // the full 300. Its own thickness of 0 becomes 20, hence 5 to 25.
    EXPECT_EQ(o.tab, (WinRect { 0, 5, 300, 25 }));
    EXPECT_EQ(o.row.width(), 0);
    EXPECT_EQ(o.page, (WinRect { 0, 25, 300, 200 }));
}

} // namespace
