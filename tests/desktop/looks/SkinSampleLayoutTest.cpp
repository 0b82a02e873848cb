// The skin preview's tab-strip sample windows: layout, band and tiles.

#include "tests/support/GTestQt.h"

#include "desktop/looks/SkinSampleLayout.h"

namespace {

// Positions run clockwise from the top: 1 top, 2 right, 3 bottom, 4 left, with 0 for no strip. A
// null QRect() means that nothing is laid out or painted there.
struct LayoutCase
{
    const char *label;
    int position;
    bool show;
    QRect content, strip, band;
};

class SampleLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// A 100 x 60 window, margin 10, a strip 20 thick.
TEST_P(SampleLayout, ContentStripAndBand)
{
    const LayoutCase &c = GetParam();
    const SampleTabLayout l = LayoutSampleTabs(c.position, c.show, 10, 20, QSize(100, 60));
    EXPECT_EQ(l.content, c.content);
    EXPECT_EQ(l.strip, c.strip);
    // The band depends on position and margin but not on show, so the Hidden row still expects a
    // band of 100 x 10 although its strip is null.
    EXPECT_EQ(SampleTabBand(c.position, 10, QSize(100, 60)), c.band);
}

// The parts are taken off the window in turn. For Bottom, 60 less margin 10 less strip 20 leaves
// content 30 high, so the strip starts at y 30 and the band at 50. Labels become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Positions, SampleLayout,
    ::testing::Values(LayoutCase { "None", 0, true, QRect(0, 0, 100, 60), QRect(), QRect() },
        LayoutCase { "Hidden", 1, false, QRect(0, 0, 100, 60), QRect(), QRect(0, 0, 100, 10) },
        LayoutCase { "Top", 1, true, QRect(0, 30, 100, 30), QRect(0, 10, 100, 20), QRect(0, 0, 100, 10) },
        LayoutCase { "Right", 2, true, QRect(0, 0, 70, 60), QRect(70, 0, 20, 60), QRect(90, 0, 10, 60) },
        LayoutCase { "Bottom", 3, true, QRect(0, 0, 100, 30), QRect(0, 30, 100, 20), QRect(0, 50, 100, 10) },
        LayoutCase { "Left", 4, true, QRect(30, 0, 70, 60), QRect(10, 0, 20, 60), QRect(0, 0, 10, 60) }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SampleBand, NoMarginPaintsNothing)
{
    EXPECT_TRUE(SampleTabBand(3, 0, QSize(100, 60)).isNull());
    // A null band gives no tiles even when strip and picture are both usable.
    EXPECT_TRUE(SampleBandTiles(3, QRect(), QRect(0, 30, 100, 20), QSize(16, 16)).empty());
}

TEST(SampleBand, BottomStripWithASixteenPixelPicture)
{
    // Strip at y 30..49, band y 50..59: the grid runs from the strip's top
    // edge (30, 46, 62), so the band shows rows 4..13 of the tiles at 46;
    // across, tiles start at the window's left edge, the last cut to 4.
    const SampleTabLayout l = LayoutSampleTabs(3, true, 10, 20, QSize(100, 60));
    const QRect band = SampleTabBand(3, 10, QSize(100, 60));
    const std::vector<PictureBlit> tiles = SampleBandTiles(3, band, l.strip, QSize(16, 16));
    ASSERT_EQ(tiles.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].destination, QRect(int(i) * 16, 50, 16, 10)) << i;
        EXPECT_EQ(tiles[i].source, QRect(0, 4, 16, 10)) << i;
    }
    EXPECT_EQ(tiles[6].destination, QRect(96, 50, 4, 10));
    EXPECT_EQ(tiles[6].source, QRect(0, 4, 4, 10));
}

TEST(SampleBand, LeftStripAnchorsAtTheStripsLeftEdge)
{
    // Strip x 10..29, band x 0..9: tiles through x 10 start at -6.
    const SampleTabLayout l = LayoutSampleTabs(4, true, 10, 20, QSize(100, 20));
    // The tile starting at -6 shows its columns 6..15 in the band's x 0..9. Downwards the window's
    // 20 rows take one whole tile and 4 rows of a second.
    const std::vector<PictureBlit> tiles
        = SampleBandTiles(4, SampleTabBand(4, 10, QSize(100, 20)), l.strip, QSize(16, 16));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].destination, QRect(0, 0, 10, 16));
    EXPECT_EQ(tiles[0].source, QRect(6, 0, 10, 16));
    EXPECT_EQ(tiles[1].destination, QRect(0, 16, 10, 4));
    EXPECT_EQ(tiles[1].source, QRect(6, 0, 10, 4));
}

struct PreviewCase
{
    const char *label;
    SkinPreviewEdges stored, expected;
};

class SkinPreviewPlacement : public ::testing::TestWithParam<PreviewCase>
{
};

// The dialog at (100, 100)-(500, 400) on a 1024 x 768 screen.
TEST_P(SkinPreviewPlacement, StoredRectangleIsKeptOnTheScreen)
{
    const SkinPreviewEdges dialog { 100, 100, 500, 400 };
    EXPECT_EQ(PlaceSkinPreview(GetParam().stored, dialog, QSize(1024, 768)), GetParam().expected);
}

// A rectangle off the left or right side comes back 300 wide against that side, even if it was
// stored 200 wide. TopOff keeps its bottom at 300 and loses the 30 rows above the screen, while
// BottomOff moves up with its height of 300 intact.
INSTANTIATE_TEST_SUITE_P(Rectangles, SkinPreviewPlacement,
    ::testing::Values(PreviewCase { "EmptyGoesRightOfTheDialog", {}, { 500, 100, 800, 400 } },
        PreviewCase { "Inside", { 10, 20, 200, 300 }, { 10, 20, 200, 300 } },
        PreviewCase { "LeftOff", { -50, 20, 150, 300 }, { 0, 20, 300, 300 } },
        PreviewCase { "RightOff", { 900, 20, 1100, 300 }, { 724, 20, 1024, 300 } },
        PreviewCase { "TopOff", { 10, -30, 200, 300 }, { 10, 0, 200, 300 } },
        PreviewCase { "BottomOff", { 10, 600, 200, 900 }, { 10, 468, 200, 768 } }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SkinPreviewPlacement, EmptyRectangleBesideADialogAtTheScreensEdge)
{
    // Right of the dialog would be x 1000..1300, so the preview is pushed back to 724..1024. It
    // takes the dialog's height of 400, and a bottom of 768 then puts its top at 368.
    const SkinPreviewEdges dialog { 800, 500, 1000, 900 };
    const SkinPreviewEdges r = PlaceSkinPreview({}, dialog, QSize(1024, 768));
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(r, (SkinPreviewEdges { 724, 368, 1024, 768 }));
}

} // namespace
