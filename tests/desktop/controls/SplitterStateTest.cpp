#include "tests/support/GTestQt.h"

#include "desktop/controls/splitter/SplitterState.h"

#include <ostream>

namespace {

constexpr pf::u16 F = 0xFFFF;

SplitterState withPanes(int mask, int width = 407, int height = 324)
{
    SplitterState s;
    s.setClientSize(width, height);
    for (int c = 0; c < 4; ++c) {
        if (mask & (1 << c)) {
            s.panes[c] = SplitterPane {};
            s.panes[c]->cell = c;
        }
    }
    s.UpdateCaptionHeight();
    return s;
}

struct CellsRow
{
    const char *name;
    int mask; // 1 TL, 2 TR, 4 BL, 8 BR
    bool columns;
    pf::u16 ex0, ex1, ey0, ey1;
};

// Columns: X0 100, X1 unset (defaults to 200), Y0 80, Y1 90 (differ, so
// columns). Rows: X0 100, X1 120 (differ, so rows), Y0 80, Y1 unset
// (defaults to 150). The client is 407 x 307.
const CellsRow kCells[] = {
    { "None", 0, true, 0, 0, 0, 0 },
    { "BottomRightAlone", 8, true, 0, 0, 0, 0 },
    { "BottomLeftAlone", 4, true, F, F, 0, 0 },
    { "TopRightAlone", 2, true, 0, 0, F, F },
    { "TopLeftAlone", 1, true, F, F, F, F },
    { "BottomRowC", 12, true, 200, 200, 0, 0 },
    { "TopRowC", 3, true, 100, 100, F, F },
    { "RightColumnC", 10, true, 0, 0, 90, 90 },
    { "LeftColumnC", 5, true, F, F, 80, 80 },
    { "TRBLColumns", 6, true, 200, 200, 0, F },
    { "TLBRColumns", 9, true, 100, 100, F, 0 },
    { "NoTopLeftColumns", 14, true, 200, 200, 0, 90 },
    { "NoTopRightColumns", 13, true, 100, 100, 80, 0 },
    { "NoBottomLeftColumns", 11, true, 100, 100, F, 90 },
    { "NoBottomRightColumns", 7, true, 100, 100, 80, F },
    { "AllColumns", 15, true, 100, 200, 80, 90 },
    { "BottomRowR", 12, false, 120, 120, 0, 0 },
    { "TopRowR", 3, false, 100, 100, F, F },
    { "RightColumnR", 10, false, 0, 0, 150, 150 },
    { "LeftColumnR", 5, false, F, F, 80, 80 },
    { "TRBLRows", 6, false, 0, F, 80, 80 },
    { "TLBRRows", 9, false, F, 0, 80, 80 },
    { "NoTopLeftRows", 14, false, 0, 120, 150, 150 },
    { "NoTopRightRows", 13, false, F, 120, 80, 80 },
    { "NoBottomLeftRows", 11, false, 100, 0, 80, 80 },
    { "NoBottomRightRows", 7, false, 100, F, 80, 80 },
    { "AllRows", 15, false, 100, 120, 80, 150 },
};

class SplitterCells : public ::testing::TestWithParam<CellsRow>
{
};

TEST_P(SplitterCells, EffectivePositionsFollowThePresentCells)
{
    const CellsRow &row = GetParam();
    SplitterState s = withPanes(row.mask, 407, 307);
    if (row.columns) {
        s.X = { 100, 0 };
        s.Y = { 80, 90 };
    } else {
        s.X = { 100, 120 };
        s.Y = { 80, 0 };
    }
    s.UpdateLayout();
    EXPECT_EQ(s.EX[0], row.ex0);
    EXPECT_EQ(s.EX[1], row.ex1);
    EXPECT_EQ(s.EY[0], row.ey0);
    EXPECT_EQ(s.EY[1], row.ey1);
    EXPECT_EQ(s.LastX, s.X);
    EXPECT_EQ(s.LastY, s.Y);
}

INSTANTIATE_TEST_SUITE_P(Rows, SplitterCells, ::testing::ValuesIn(kCells), vrtest::RowName());

TEST(SplitterState, FloatingAndMinimizedPanesTakeNoRoom)
{
    SplitterState s = withPanes(15);
    s.panes[1]->floating = true;
    s.panes[3]->minimized = true;
    s.UpdateLayout();
    // Only the left column is present: one horizontal bar.
    EXPECT_EQ(s.EX[0], F);
    EXPECT_EQ(s.EY[0], s.EY[1]);
    EXPECT_TRUE(s.GetPaneRect(1).isEmpty());
    EXPECT_EQ(s.GetPaneRect(0).right, s.paneArea().right);
}

TEST(SplitterState, KeepProportionsRoundsHalfUpWithinTheRoom)
{
    // W = 107 - 7 = 100, H = 124 - 17 - 7 = 100.
    SplitterState s = withPanes(15, 107, 124);
    s.X = { 50, 50 };
    s.Y = { 50, 50 };
    s.PX = { 0.125, 0.001 };
    s.PY = { 0.999, 0.505 };
    ASSERT_TRUE(s.RecalcLayout());
    EXPECT_EQ(s.X[0], 13); // 12.5 rounds up
    EXPECT_EQ(s.X[1], 2); // at least 2
    EXPECT_EQ(s.Y[0], 99); // at most W - 1
    EXPECT_EQ(s.Y[1], 51);
    // Positions that are not set, or collapsed, are left alone.
    s.X = { 1, 0 };
    ASSERT_TRUE(s.RecalcLayout());
    EXPECT_EQ(s.X[0], 1);
}

TEST(SplitterState, WithoutProportionsBarsShrinkAndComeBack)
{
    SplitterState s = withPanes(15, 507, 424);
    s.KeepProportions = 0;
    s.X = { 400, 400 };
    s.Y = { 300, 300 };
    s.UpdateLayout();
    EXPECT_EQ(s.EX[0], 400);
    s.setClientSize(207, 224); // W = 200, H = 200
    s.RecalcLayout();
    EXPECT_EQ(s.EX[0], 199);
    EXPECT_EQ(s.EY[0], 199);
    EXPECT_EQ(s.X[0], 400); // what the user chose is kept
    s.setClientSize(357, 424);
    s.RecalcLayout();
    EXPECT_EQ(s.EX[0], 349);
    s.setClientSize(607, 524);
    s.RecalcLayout();
    EXPECT_EQ(s.EX[0], 400);
    EXPECT_EQ(s.EY[0], 300);
}

TEST(SplitterState, InitialPositions)
{
    SplitterState s = withPanes(15);
    EXPECT_TRUE(s.InitBarPositions());
    EXPECT_EQ(s.X[0], 200); // 50 % of 400
    EXPECT_EQ(s.Y[0], 150); // 50 % of 300
    EXPECT_DOUBLE_EQ(s.PX[1], 0.5);
    EXPECT_FALSE(s.InitBarPositions()); // already there: no notice
    EXPECT_EQ(s.BarsAtInitial, 1);

    SplitterState abs = withPanes(3, 800, 324);
    abs.KeepProportions = 0;
    abs.AbsoluteX = -100;
    abs.InitBarPositions();
    EXPECT_EQ(abs.EX[0], 800 - 100 - 7);
    EXPECT_EQ(abs.GetPaneRect(1).left - abs.BarWidth, 800 - 100 - 7);
    abs.AbsoluteX = 5000;
    abs.InitBarPositions();
    EXPECT_EQ(abs.X[0], 800 - 14);
}

// 407 x 324: W 400, H 300, the pane area 2..405 x 2..305, the bars cross at
// (200, 150).
SplitterState cross()
{
    SplitterState s = withPanes(15);
    s.X = { 200, 200 };
    s.Y = { 150, 150 };
    s.UpdateLayout();
    return s;
}

TEST(SplitterState, RectanglesOfAFourPaneLayout)
{
    const SplitterState s = cross();
    EXPECT_EQ(s.GetPaneRect(0), (WinRect { 2, 2, 200, 150 }));
    EXPECT_EQ(s.GetPaneRect(1), (WinRect { 207, 2, 405, 150 }));
    EXPECT_EQ(s.GetPaneRect(2), (WinRect { 2, 157, 200, 305 }));
    EXPECT_EQ(s.GetPaneRect(3), (WinRect { 207, 157, 405, 305 }));
    ASSERT_EQ(s.panes[0]->captionHeight, 18); // the stock font: 12 + 6
    EXPECT_EQ(s.GetPaneContentRect(0), (WinRect { 4, 22, 198, 148 }));
    EXPECT_EQ(s.GetCaptionRect(0), (WinRect { 5, 5, 197, 21 }));
    EXPECT_EQ(s.statusBandRect(), (WinRect { 2, 305, 405, 322 }));
}

TEST(SplitterState, HitCodes)
{
    SplitterState s = cross();
    const WinRect cap = s.GetCaptionRect(1);
    const auto buttons = s.captionButtons(cap);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].first, SplitterState::hitClose);
    EXPECT_EQ(buttons[1].first, SplitterState::hitMaximize);
    const WinRect close = buttons[0].second;
    const WinRect max = buttons[1].second;
    struct Row
    {
        int x, y, code;
    };
    const Row rows[] = {
        { 100, 100, 0 },
        { 300, 250, 3 },
        { 100, 12, 256 + 0 },
        { (close.left + close.right) / 2, (close.top + close.bottom) / 2, 2048 + 1 },
        { (max.left + max.right) / 2, (max.top + max.bottom) / 2, 512 + 1 },
        { 203, 153, 11 },
        { 203, 50, 5 },
        { 203, 250, 6 },
        { 100, 153, 8 },
        { 300, 153, 9 },
        { 100, 310, 12 },
        { 0, 0, -1 },
    };
    for (const Row &r : rows)
        EXPECT_EQ(s.HitTest(r.x, r.y), r.code) << r.x << "," << r.y;

    // Two panes in one row: one bar through the full height.
    SplitterState two = withPanes(3);
    two.InitBarPositions();
    EXPECT_EQ(two.HitTest(203, 200), 7);
    SplitterState column = withPanes(5);
    column.InitBarPositions();
    EXPECT_EQ(column.HitTest(100, 153), 10);
    // Too small for panes.
    SplitterState tiny = withPanes(15, 15, 40);
    EXPECT_EQ(tiny.HitTest(5, 5), 13);
}

TEST(SplitterState, SmallDragsDoNothingAndNearBarsJoin)
{
    SplitterState s = withPanes(15);
    s.X = { 150, 250 };
    s.Y = { 150, 150 };
    s.UpdateLayout();
    EXPECT_FALSE(s.MoveBar(SplitterState::hitBarTop, 153, 0));
    EXPECT_EQ(s.EX[0], 150);
    EXPECT_EQ(s.BarsAtInitial, 1);
    EXPECT_TRUE(s.MoveBar(SplitterState::hitBarTop, 246, 0));
    EXPECT_EQ(s.EX[0], 250); // joined the bottom row's bar
    EXPECT_EQ(s.X[0], 250);
    EXPECT_EQ(s.LastX[0], 250);
    EXPECT_DOUBLE_EQ(s.PX[0], 250.0 / 400);
    EXPECT_EQ(s.BarsAtInitial, 0);
    EXPECT_TRUE(s.MoveBar(SplitterState::hitBarLeft, 0, 100));
    EXPECT_EQ(s.EY[0], 100);
    EXPECT_EQ(s.EY[1], 150);
}

TEST(SplitterState, MaximizedPaneTakesTheWholeArea)
{
    SplitterState s = cross();
    s.MaximizedPane = 1;
    EXPECT_EQ(s.GetPaneRect(1), s.paneArea());
    EXPECT_TRUE(s.GetPaneRect(0).isEmpty());
    EXPECT_TRUE(s.IsPaneShown(1));
    EXPECT_FALSE(s.IsPaneShown(0));
    s.MaximizedPane = -1;
    EXPECT_EQ(s.GetPaneRect(0), (WinRect { 2, 2, 200, 150 }));
}

TEST(SplitterState, MinimizeMovesTheBarToTheEdge)
{
    SplitterState s = cross();
    EXPECT_TRUE(s.MinimizePane(0));
    EXPECT_EQ(s.Y[0], 1);
    EXPECT_EQ(s.GetPaneRect(0).height(), 0);
    s = cross();
    s.ColumnsPrimary = 1;
    s.MinimizePane(3);
    EXPECT_EQ(s.X[1], 407 - 7 - 1);
}

TEST(SplitterState, AlignedBarsTakeOneColumnsPosition)
{
    SplitterState s = withPanes(7); // TL, TR, BL
    s.X = { 100, 200 };
    s.Y = { 80, 120 };
    s.SetAlignedBars(true);
    EXPECT_EQ(s.Y[1], 80); // both TL and BL are there: the left column leads
}

TEST(SplitterState, CaptionHeights)
{
    SplitterState s = withPanes(1);
    EXPECT_EQ(s.UpdateCaptionHeight(), 18);
    s.CaptionIcons = 1;
    EXPECT_EQ(s.UpdateCaptionHeight(), 20);
    s.CaptionEdge = 1;
    EXPECT_EQ(s.UpdateCaptionHeight(), 22);
    s.CaptionHeightFromFont = 0;
    EXPECT_EQ(s.UpdateCaptionHeight(), 17);
    s.ShowCaptions = 0;
    EXPECT_EQ(s.UpdateCaptionHeight(), 0);
    EXPECT_EQ(s.panes[0]->captionHeight, 0);
}

} // namespace
