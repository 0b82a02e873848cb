/*
 * Checks the progress bar's painter, its gradient and the widget around them. The painter keeps
 * range, position and style bits, and from these it derives the text, the filled rectangle and the
 * moving snake. Its setters return the previous value, so many checks read a call's result and
 * then the new state.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlProgressBar.h"

#include <QImage>
#include <QPainter>

namespace {

using S = CProgressBarPainter;

struct TextRow
{
    const char *name;
    int lower, upper, pos;
    std::uint32_t mode;
    // Empty selects the built-in format of the mode.
    const char *format;
    const char *text;
};

void PrintTo(const TextRow &r, std::ostream *os)
{
    *os << r.name;
}

class ProgressText : public testing::TestWithParam<TextRow>
{
};

TEST_P(ProgressText, ShowsTheValue)
{
    const TextRow &r = GetParam();
    CProgressBarPainter p;
    // Clears the style bits, so the row's mode alone decides whether there is a text.
    p.SetStyle(0);
    p.SetRange(r.lower, r.upper);
    p.SetPos(r.pos);
    if (*r.format)
        p.SetTextFormat(QString::fromLatin1(r.format), r.mode);
    else
        p.ModifyStyle(0, r.mode); // the built-in format of the mode
    EXPECT_EQ(p.FormatText(), QString::fromLatin1(r.text));
}

// The value is a percentage of the range or the plain position: 50 in 0 to 200 gives 25%. A format
// may hold one integer conversion, with width and zeros; since only one integer is passed, other
// conversions or a second one give an empty text.
const TextRow kTextRows[] = {
    { "BuiltInPercent", 0, 200, 50, S::TextPercent, "", "25%" },
    { "OwnPercentFormat", 0, 100, 40, S::TextPercent, "Done %d%%", "Done 40%" },
    { "Position", 10, 20, 15, S::TextPosition, "%d", "15" },
    { "WidthAndZeros", 0, 100, 7, S::TextPercent, "%03d", "007" },
    { "RangeGivenBackwards", 100, 0, 40, S::TextPercent, "%d%%", "40%" },
    { "ClampedAboveTheRange", 0, 100, 400, S::TextPercent, "%d%%", "100%" },
    { "EmptyRangeShowsZero", 5, 5, 5, S::TextPercent, "%d%%", "0%" },
    { "NoModeNoText", 0, 100, 40, 0, "%d%%", "" },
    { "StringConversionRefused", 0, 100, 40, S::TextPercent, "%s", "" },
    { "TwoIntegersRefused", 0, 100, 40, S::TextPercent, "%d %d", "" },
    { "WriteConversionRefused", 0, 100, 40, S::TextPercent, "%n", "" },
};
INSTANTIATE_TEST_SUITE_P(Rows, ProgressText, testing::ValuesIn(kTextRows), vrtest::RowName());

TEST(ProgressBar, RangePositionsAndTheFilledPart)
{
    CProgressBarPainter p;
    p.SetStyle(0);
    p.SetRange(100, 0);
    EXPECT_EQ(p.lower(), 0);
    EXPECT_EQ(p.upper(), 100);
    EXPECT_EQ(p.SetPos(40), 0);
    const QRect r(0, 0, 200, 20);
    // 40 of 100 fills 80 of the 200 pixels; reversed, the bar starts at 200 - 80 = 120.
    EXPECT_EQ(p.FilledRect(r), QRect(0, 0, 80, 20));
    p.ModifyStyle(0, S::Reversed);
    EXPECT_EQ(p.FilledRect(r), QRect(120, 0, 80, 20));
    // Replaces all style bits, so Reversed is gone too. A vertical bar fills from the bottom: 40
    // of 100 pixels, from y 60 down.
    p.SetStyle(S::Vertical);
    EXPECT_EQ(p.FilledRect(QRect(0, 0, 20, 100)), QRect(0, 60, 20, 40));
    p.SetPos(0);
    EXPECT_TRUE(p.FilledRect(r).isEmpty());
    EXPECT_EQ(p.OffsetPos(30), 0);
    // Returns the old step, 10; StepIt then returns the old position, 30, and moves on to 50.
    EXPECT_EQ(p.SetStep(20), 10);
    EXPECT_EQ(p.StepIt(), 30);
    EXPECT_EQ(p.pos(), 50);
    // An empty range shows no bar instead of dividing by zero.
    p.SetRange(7, 7);
    EXPECT_TRUE(p.FilledRect(r).isEmpty());
    QImage img(200, 20, QImage::Format_RGB32);
    QPainter painter(&img);
    p.Draw(painter, img.rect());
}

TEST(ProgressBar, SnakeRunsToTheEndAndTurns)
{
    CProgressBarPainter p;
    p.SetStyle(S::Snake);
    p.SetRange(0, 100);
    // The snake is 40 long here: at 30 its tail is held at 0, at 90 it is 90 - 40 = 50. It turns
    // once the head passes 100 + 40 = 140, and the excess carries over, so 150 becomes 10 in the
    // other direction.
    p.SetPos(30);
    EXPECT_EQ(p.snakeTail(), 0);
    p.SetPos(90);
    EXPECT_EQ(p.snakeTail(), 50);
    EXPECT_EQ(p.pos(), 90);
    p.OffsetPos(30); // head 120: beyond the end, the snake shrinks into it
    EXPECT_EQ(p.pos(), 100);
    EXPECT_EQ(p.snakeTail(), 80);
    EXPECT_FALSE(p.style() & S::Reversed);
    p.OffsetPos(30); // head 150 > 140: turns
    EXPECT_TRUE(p.style() & S::Reversed);
    EXPECT_EQ(p.snakeTail(), 0);
    EXPECT_EQ(p.pos(), 10);
}

TEST(ProgressBar, GradientBandsAndControlMessages)
{
    CGradient g;
    g.SetColors({ QColor(0, 0, 0), QColor(0, 0, 4) });
    // Blue rises by 4, which gives 4 bands of 8 / 4 = 2 pixels.
    const auto bands = g.BuildBands(8);
    ASSERT_EQ(bands.size(), 4);
    EXPECT_EQ(bands[1].color, QColor(0, 0, 1));
    EXPECT_EQ(bands[3].width, 2);
    g.SetColors({ QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0) });
    int total = 0;
    for (const auto &b : g.BuildBands(101, 7))
        total += b.width;
    // No pixel may be lost to rounding, though 101 does not divide evenly.
    EXPECT_EQ(total, 101);

    CCtrlProgressBar bar;
    bar.resize(100, 16);
    // The old range comes back packed, the upper limit in the high 16 bits and the lower in the
    // low 16.
    EXPECT_EQ(bar.SetRange32(0, 50), (100u << 16) | 0u);
    bar.SetBarColor(std::nullopt, QColor(255, 0, 0));
    bar.SetPos(25);
    QImage img(100, 16, QImage::Format_RGB32);
    // Paints the widget into the image without showing it. Position 25 of 50 fills 50 of 100
    // pixels, so x 10 is inside the bar and x 80 outside.
    bar.render(&img);
    EXPECT_EQ(QColor(img.pixel(10, 8)), QColor(255, 0, 0));
    EXPECT_NE(QColor(img.pixel(80, 8)), QColor(255, 0, 0));
    bar.SetControlStyle(0);
    bar.SetWindowText(QStringLiteral("%d%%"));
    EXPECT_EQ(bar.windowText(), QStringLiteral("%d%%"));
    EXPECT_EQ(bar.painter().FormatText(), QString()); // no mode bit: no text
}

} // namespace
