/*
 * Checks how captionGradientBands cuts a caption into vertical bands that fade from a base colour
 * to black. The coverage helper proves that the bands tile the width without gap or overlap, and
 * the at helper finds the band under a pixel so its colour can be compared. The table covers three
 * alignments with two fade rules; the other tests cover the plain fill, very narrow bands, an
 * unknown alignment and the default number of shades.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/core/CaptionBand.h"

namespace {

// Counts how often each pixel is painted: 1 when all are hit exactly once, 0 for a gap or overlap,
// -1 when a band leaves the caption. With width 4, bands 0-1 and 1-3 give hits 1, 2, 1, 1 and so
// 0.
int coverage(const std::vector<CaptionBand> &bands, int width)
{
    std::vector<int> hits(width, 0);
    for (const CaptionBand &b : bands) {
        for (int x = b.x; x < b.x + b.width; ++x) {
            if (x < 0 || x >= width)
                return -1;
            ++hits[x];
        }
    }
    return int(std::count(hits.begin(), hits.end(), 1)) == width ? 1 : 0;
}

// The result points into the vector and is good only while that lives; null means no band covers
// x.
const CaptionBand *at(const std::vector<CaptionBand> &bands, int x)
{
    for (const CaptionBand &b : bands) {
        if (x >= b.x && x < b.x + b.width)
            return &b;
    }
    return nullptr;
}

TEST(CaptionGradient, SolidIsOneBand)
{
    const auto bands = captionGradientBands(120, 10, 20, 30, false, 1, 0, 64);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (CaptionBand { 0, 120, 10, 20, 30 }));
}

// One alignment and fade rule with the reds expected at four pixels.
struct GradientRow
{
    const char *name;
    int alignment;
    int algorithm;
    // Red at x = 0, 50, 150 and 199 of a 200-pixel caption, 10 shades.
    int r0, r50, r150, r199;
};

// The colour comes from a band's near edge, not from the pixel. For RightLinear, x = 50 lies in
// the band 40-59, which starts 140 pixels from the right edge, so red is 200 * 60 / 200 = 60. The
// last band is plain black: by the formula x = 0 would give 20, but 0 is expected.
const GradientRow kGradients[] = {
    // Bright at the right: 20-pixel bands from the right edge.
    { "RightLinear", 0, 0, 0, 200 * (200 - 140) / 200, 200 * (200 - 40) / 200, 200 },
    { "RightSquare", 0, 1, 0, 200 - 200 * 140 * 140 / 40000, 200 - 200 * 40 * 40 / 40000, 200 },
    // Bright at both edges, black in the middle: 5-pixel bands over 100.
    { "BothLinear", 1, 0, 200, 200 - 200 * 50 / 100, 200 * (100 - 45) / 100, 200 },
    { "BothSquare", 1, 1, 200, 200 - 200 * 50 * 50 / 10000, 200 - 200 * 45 * 45 / 10000, 200 },
    // Bright at the left.
    { "LeftLinear", 2, 0, 200, 200 - 200 * 40 / 200, 200 - 200 * 140 / 200, 0 },
    { "LeftSquare", 2, 1, 200, 200 - 200 * 40 * 40 / 40000, 200 - 200 * 140 * 140 / 40000, 0 },
};

class CaptionGradientRows : public ::testing::TestWithParam<GradientRow>
{
};

TEST_P(CaptionGradientRows, FadesToBlackAlongTheCaption)
{
    const GradientRow &row = GetParam();
    const auto bands = captionGradientBands(200, 200, 100, 50, true, row.algorithm, row.alignment, 10);
    EXPECT_EQ(coverage(bands, 200), 1);
    EXPECT_EQ(at(bands, 0)->r, row.r0);
    EXPECT_EQ(at(bands, 50)->r, row.r50);
    EXPECT_EQ(at(bands, 150)->r, row.r150);
    EXPECT_EQ(at(bands, 199)->r, row.r199);
    // Green and blue follow the same rule.
    const CaptionBand *b = at(bands, 150);
    // The base colour is 200, 100, 50, so neither channel may exceed its own start value.
    EXPECT_LE(b->g, 100);
    EXPECT_LE(b->b, 50);
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionGradientRows, ::testing::ValuesIn(kGradients), vrtest::RowName());

TEST(CaptionGradient, TwoHundredShadesOnOneHundredPixelsGiveOnePixelBands)
{
    // More shades than pixels: a band can't be thinner than one pixel, and the width must still be
    // covered just once.
    for (int alignment : { 0, 1, 2 }) {
        const auto bands = captionGradientBands(100, 255, 255, 255, true, 0, alignment, 200);
        EXPECT_EQ(coverage(bands, 100), 1) << alignment;
        for (const CaptionBand &b : bands)
            EXPECT_EQ(b.width, 1) << alignment << " at " << b.x;
    }
}

TEST(CaptionGradient, UnknownAlignmentPaintsNothingAndZeroShadesMeanSixtyFour)
{
    EXPECT_TRUE(captionGradientBands(100, 1, 2, 3, true, 0, 3, 10).empty());
    // 640 pixels at the default 64 shades: 10-pixel bands.
    const auto bands = captionGradientBands(640, 255, 0, 0, true, 0, 0, 0);
    EXPECT_EQ(bands.front().width, 10);
    EXPECT_EQ(coverage(bands, 640), 1);
}

} // namespace
