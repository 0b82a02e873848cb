// The toolbar and menu looks: the kit's gradient bands, each look's own
// drawing checked on a QImage, the picture look's tiling and its picture
// exchange, and the look made for each look index.

#include "tests/support/GTestQt.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/bars/ToolbarLooks.h"
#include "desktop/looks/bars/ZRS_BitmapLook.h"
#include "desktop/looks/bars/ZRS_GradientBar.h"
#include "desktop/looks/bars/ZRS_GradientButton.h"
#include "desktop/looks/bars/ZRS_MacNewStyle.h"
#include "desktop/looks/bars/ZRS_MacStyleX.h"
#include "desktop/looks/bars/ZRS_SilverRing.h"
#include "platform/image/Dib.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/DrawManager.h"
#include "platform/ui/bars/ui/LookStyle.h"
#include "tests/support/TestDesktopServices.h"

#include <QImage>
#include <QMenu>
#include <QPainter>

using namespace pf::ui;
namespace draw = pf::ui::draw;

namespace {

// RGB32 has no transparency, so a pixel read back is opaque and can be compared directly with the
// result of rgb() or qRgb().
QImage canvas(int w, int h, QColor fill = Qt::white)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QRgb rgb(const QColor &c)
{
    return c.rgb();
}

} // namespace

// ---- the kit's gradient

TEST(GradientBands, SixtyFourBandsColouredFromStartToEnd)
{
    const QColor start(0, 0, 0), end(128, 64, 255);
    // 128 columns divided among 64 bands gives bands 2 pixels wide.
    const auto bands = draw::gradientBands(QRect(0, 0, 128, 10), start, end, false);
    ASSERT_EQ(bands.size(), 64u);
    EXPECT_EQ(bands.front().rect, QRect(0, 0, 2, 10)) << "band 0 at the left edge";
    EXPECT_EQ(bands.front().color, start);
    // Integer division cuts the fraction: 255 x 32 / 64 is 127.5 and becomes 127.
    EXPECT_EQ(bands[32].color, QColor(64, 32, 127)) << "(start x 32 + end x 32) / 64";
    EXPECT_EQ(bands.back().rect, QRect(126, 0, 2, 10));
    // Band 63 is the last, so the end colour has a share of 63 / 64: 128 becomes 126, 64 becomes
    // 63 and 255 becomes 251.
    EXPECT_EQ(bands.back().color, QColor(126, 63, 251)) << "the last band stops short of the end colour";
}

TEST(GradientBands, BottomToTopEmptyBandsAndEqualColours)
{
    // The column first is the band with the start colour. From bottom to top it is the lowest row,
    // such as y 63 of 64. With fewer pixels than 64 bands, the bands that would be empty are not
    // returned, so 16 rows give 16 bands.
    struct Row
    {
        const char *what;
        QRect rect;
        QColor start, end;
        bool bottomToTop;
        size_t bands;
        QRect first;
    } rows[] = {
        { "bottom to top", QRect(0, 0, 5, 64), Qt::black, Qt::white, true, 64, QRect(0, 63, 5, 1) },
        { "16 rows: 48 empty bands left out", QRect(0, 0, 5, 16), Qt::black, Qt::white, true, 16,
            QRect(0, 15, 5, 1) },
        { "10 columns", QRect(3, 0, 10, 5), Qt::black, Qt::white, false, 10, QRect(3, 0, 1, 5) },
        { "equal colours: one fill", QRect(0, 0, 40, 40), Qt::red, Qt::red, false, 1, QRect(0, 0, 40, 40) },
        { "empty rectangle", QRect(), Qt::black, Qt::white, false, 0, QRect() },
    };
    for (const Row &row : rows) {
        const auto bands = draw::gradientBands(row.rect, row.start, row.end, row.bottomToTop);
        ASSERT_EQ(bands.size(), row.bands) << row.what;
        // front() on an empty vector is undefined, and the empty rectangle gives no bands.
        if (!bands.empty()) {
            EXPECT_EQ(bands.front().rect, row.first) << row.what;
        }
        // The areas are added up: a gap between bands would lower the sum and an overlap would
        // raise it.
        int covered = 0;
        for (const auto &b : bands)
            covered += b.rect.width() * b.rect.height();
        EXPECT_EQ(covered, row.rect.isEmpty() ? 0 : row.rect.width() * row.rect.height())
            << row.what << ": the bands cover the rectangle once";
    }
}

TEST(GradientBands, HighlightScalesEveryPixel)
{
    QImage image = canvas(4, 4, QColor(100, 200, 40));
    // The last argument is a percentage: 50 halves each channel, so 100, 200, 40 becomes 50, 100,
    // 20.
    draw::highlightImage(image, QRect(0, 0, 2, 4), 50);
    EXPECT_EQ(image.pixel(0, 0), qRgb(50, 100, 20));
    EXPECT_EQ(image.pixel(3, 0), qRgb(100, 200, 40)) << "outside the rectangle";
    // This rectangle starts at column 2 and so covers pixels that the first call left alone. At
    // 200 percent the green would be 400 and is held at 255.
    draw::highlightImage(image, QRect(2, 0, 2, 4), 200);
    EXPECT_EQ(image.pixel(3, 3), qRgb(200, 255, 80)) << "lighter, limited to 255";
}

// ---- the gradient bars and buttons

TEST(GradientBar, ShadesBottomToTopOnlyWhenDockedAtTheTopOrBottom)
{
    struct Row
    {
        pf::u32 style;
        bool bottomToTop;
    } rows[] = { { barstyle::alignTop, true }, { barstyle::alignBottom, true },
        { barstyle::alignLeft, false }, { barstyle::alignRight, false } };
    CZRS_GradientBar look;
    for (const Row &row : rows) {
        QImage image = canvas(64, 64);
        LookBar bar;
        bar.style = row.style;
        {
            // The painter has a block of its own so that painting has ended before the pixels are
            // read. The other tests here do the same.
            QPainter p(&image);
            look.fillBarBackground(p, bar, image.rect(), QRect(), false);
        }
        const QRgb start = rgb(Look::sysColor(15));
        // A vertical gradient is checked by two equal pixels in one row, a horizontal one by two
        // equal pixels in one column. The start colour lies at the bottom or at the left.
        if (row.bottomToTop) {
            EXPECT_EQ(image.pixel(10, 63), start) << row.style << ": the face at the bottom";
            EXPECT_EQ(image.pixel(0, 63), image.pixel(63, 63)) << row.style << ": rows are one colour";
        } else {
            EXPECT_EQ(image.pixel(0, 10), start) << row.style << ": the face at the left";
            EXPECT_EQ(image.pixel(0, 0), image.pixel(0, 63)) << row.style << ": columns are one colour";
        }
    }
}

TEST(GradientButton, BordersOfExtraBorderButtons)
{
    CZRS_GradientButton look;
    LookButton button;
    button.hasExtraBorder = true;
    // Background colour that marks pixels the look did not touch; a regular button has to leave it
    // at both corners.
    const QRgb paper = qRgb(1, 2, 3);
    // Pressed and highlighted use the same two system colours with the corners swapped, which
    // makes the button look sunken or raised.
    struct Row
    {
        ButtonState state;
        QRgb topLeft, bottomRight;
    } rows[] = {
        { ButtonState::Pressed, rgb(Look::sysColor(21)), rgb(Look::sysColor(20)) },
        { ButtonState::Highlighted, rgb(Look::sysColor(20)), rgb(Look::sysColor(21)) },
        { ButtonState::Regular, paper, paper },
    };
    for (const Row &row : rows) {
        QImage image = canvas(20, 20, QColor(paper));
        {
            QPainter p(&image);
            look.drawButtonBorder(p, button, QRect(0, 0, 20, 20), row.state);
        }
        EXPECT_EQ(image.pixel(1, 1), row.topLeft) << int(row.state) << ": one pixel inside";
        // In a button of 20 pixels the border runs through pixels 1 and 18, not through 0 and 19.
        EXPECT_EQ(image.pixel(18, 18), row.bottomRight) << int(row.state);
        EXPECT_EQ(image.pixel(0, 0), paper) << int(row.state) << ": the outer pixel is left";
    }
    // Without the extra border the classic border is drawn on the edge.
    QImage image = canvas(20, 20, QColor(paper));
    {
        QPainter p(&image);
        // A default LookButton has no extra border, so the line moves out to pixel 0.
        look.drawButtonBorder(p, LookButton(), QRect(0, 0, 20, 20), ButtonState::Pressed);
    }
    EXPECT_EQ(image.pixel(0, 0), rgb(Look::sysColor(16)));
}

TEST(SilverRing, RingTable)
{
    // Each button here has the extra border; only the style bits differ between the rows.
    auto button = [](pf::u32 style) {
        LookButton b;
        b.style = style;
        b.hasExtraBorder = true;
        return b;
    };
    const QColor s15 = Look::sysColor(15), s16 = Look::sysColor(16), s20 = Look::sysColor(20),
                 s21 = Look::sysColor(21);
    // The rows show which condition wins. Outside the highlighted state, checked or indeterminate
    // decides before pressed, so an indeterminate pressed button gets width 10 and not 2. When
    // highlighted, the checked or pressed bit gives the narrow ring of 2, otherwise it is 5. An
    // invalid border colour means that no border is drawn.
    struct Row
    {
        const char *what;
        pf::u32 style;
        ButtonState state;
        QColor start, end, border;
        int width;
    } rows[] = {
        { "checked", buttonstyle::checked, ButtonState::Regular, s15, s20, s21, 10 },
        { "indeterminate pressed", buttonstyle::indeterminate, ButtonState::Pressed, s15, s20, s21, 10 },
        { "pressed", 0, ButtonState::Pressed, s16, s20, s21, 2 },
        { "regular", 0, ButtonState::Regular, s20, s16, QColor(), 4 },
        { "regular disabled", buttonstyle::disabled, ButtonState::Regular, s20, s16, QColor(), 2 },
        { "highlighted checked", buttonstyle::checked, ButtonState::Highlighted, s16, s20, s21, 2 },
        { "highlighted pressed bit", buttonstyle::pressed, ButtonState::Highlighted, s16, s20, s21, 2 },
        { "highlighted", 0, ButtonState::Highlighted, s20, s16, s21, 5 },
    };
    for (const Row &row : rows) {
        const CZRS_SilverRing::Ring ring = CZRS_SilverRing::RingFor(button(row.style), row.state);
        EXPECT_EQ(ring.start, row.start) << row.what;
        EXPECT_EQ(ring.end, row.end) << row.what;
        EXPECT_EQ(ring.border.isValid(), row.border.isValid()) << row.what;
        // For a row without a border only the validity is compared, as there is no colour to
        // expect.
        if (row.border.isValid()) {
            EXPECT_EQ(ring.border, row.border) << row.what;
        }
        EXPECT_EQ(ring.width, row.width) << row.what;
    }
    EXPECT_EQ(CZRS_SilverRing().extraButtonBorder(), QSize(10, 10));
}

// ---- the Mac looks

TEST(MacStyleX, ButtonPixels)
{
    CZRS_MacStyleX look;
    const QRect r(2, 2, 20, 18);
    // R and B lie one past the last column and row, here 22 and 20, so R - 1 and B - 1 are the
    // last pixels. QRect::right() and bottom() would already name the last pixel.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    // Two points on each side, each two pixels away from a corner. They have the rim colour in all
    // three states; the corner pixels themselves are not checked.
    const QPoint rim[] = { { L, T + 2 }, { L + 2, T }, { R - 3, T }, { R - 1, T + 2 }, { R - 1, B - 3 },
        { R - 3, B - 1 }, { L + 2, B - 1 }, { L, B - 3 } };
    struct Row
    {
        ButtonState state;
        QRgb centre;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    } rows[] = {
        { ButtonState::Pressed, rgb(look.mid()),
            { { { R - 2, T + 2 }, rgb(look.face()) }, { { L + 2, B - 2 }, rgb(look.face()) },
                { { R - 3, T + 1 }, rgb(look.shadow()) }, { { L + 1, B - 3 }, rgb(look.shadow()) },
                { { L + 1, T + 5 }, rgb(look.shadow()) } } },
        { ButtonState::Regular, rgb(look.face()),
            { { { L + 3, T + 3 }, rgb(look.highlight()) }, { { L + 1, T + 2 }, rgb(look.mid()) },
                { { R - 2, T + 2 }, rgb(look.mid()) }, { { L + 2, T + 8 }, rgb(look.highlight()) } } },
        { ButtonState::Highlighted, rgb(look.face()), { { { L + 3, T + 3 }, rgb(look.highlight()) } } },
    };
    for (const Row &row : rows) {
        QImage image = canvas(30, 30);
        {
            QPainter p(&image);
            look.fillButtonInterior(p, LookButton(), r, row.state);
        }
        // The centre tells the interior colour of the state: mid when pressed, face otherwise.
        EXPECT_EQ(image.pixel(r.center()), row.centre) << int(row.state);
        for (const auto &[pt, colour] : row.pixels)
            EXPECT_EQ(image.pixel(pt), colour) << int(row.state) << " at " << pt.x() << "," << pt.y();
        for (const QPoint &pt : rim)
            EXPECT_EQ(image.pixel(pt), rgb(look.rim()))
                << int(row.state) << " rim " << pt.x() << "," << pt.y();
    }
    // Mid and rim are halfway colours rounded down.
    const QColor f = look.face(), s = look.shadow();
    // The extra -1 makes the halfway colour round down when the shadow is darker, because C++
    // division cuts towards zero. From 192 to 129 it gives (-63 - 1) / 2 = -32, so 160 and not
    // 161.
    EXPECT_EQ(look.mid().red(), f.red() + (s.red() - f.red() - 1) / 2);
}

TEST(MacStyleX, SeparatorsOnlyInPopupMenus)
{
    CZRS_MacStyleX look;
    LookBar toolbar, popup;
    popup.kind = LookBar::Kind::PopupMenu;
    QImage image = canvas(60, 10);
    {
        QPainter p(&image);
        // Both values of the last argument are tried, so a toolbar gets no line in either
        // direction.
        look.drawSeparator(p, toolbar, QRect(0, 0, 60, 10), false);
        look.drawSeparator(p, toolbar, QRect(0, 0, 60, 10), true);
    }
    EXPECT_EQ(image, canvas(60, 10)) << "no separator on a toolbar";
    {
        QPainter p(&image);
        look.drawSeparator(p, popup, QRect(0, 0, 60, 10), false);
    }
    // The line starts after the menu's image column and 8 more pixels. The pixel just before it
    // has to stay white.
    const int from = BarKit::instance().menuImageSize.width() + 8;
    // With a height of 10 the line lies at 10 / 2 - 1 = 4.
    EXPECT_EQ(image.pixel(from, 4), rgb(look.shadow())) << "at top + height / 2 - 1, after the image column";
    EXPECT_EQ(image.pixel(from - 1, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(from, 5), qRgb(255, 255, 255));
}

TEST(MacStyleX, ANarrowGripperShowsCutCells)
{
    CZRS_MacStyleX look;
    QImage image = canvas(10, 30, QColor(1, 1, 1));
    LookBar bar;
    {
        QPainter p(&image);
        look.drawGripper(p, QRect(0, 0, 10, 30), true, bar); // cells in 2..7 x 4..25
    }
    const QImage cell = CZRS_MacStyleX::Picture(591);
    // The first cell begins at (2, 4), so that pixel is the cell's own corner.
    EXPECT_EQ(image.pixel(2, 4), cell.pixel(0, 0));
    // A row of cells is 9 pixels high: 16 - 4 - 9 = 3 down and 5 - 2 = 3 across is pixel (3, 3) of
    // the cell.
    EXPECT_EQ(image.pixel(5, 4 + 9 + 3), cell.pixel(3, 3)) << "the second row of cells";
    EXPECT_EQ(image.pixel(8, 10), qRgb(1, 1, 1)) << "the cell is cut at the right edge";
}

TEST(MacNewStyle, PatternsAreTheGivenRows)
{
    const QColor bg(230, 230, 230), fg(255, 255, 255);
    const QImage stripes = CZRS_MacNewStyle::Pinstripe(bg, fg);
    const QImage menu = CZRS_MacNewStyle::MenuPattern(bg, fg);
    // True stands for the background colour. The stripes have one foreground row in four, the menu
    // pattern three in four, and both repeat after four rows.
    const bool stripeRows[8] = { true, true, true, false, true, true, true, false };
    const bool menuRows[8] = { true, false, false, false, true, false, false, false };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(stripes.pixel(x, y), rgb(stripeRows[y] ? bg : fg)) << x << "," << y;
            EXPECT_EQ(menu.pixel(x, y), rgb(menuRows[y] ? bg : fg)) << x << "," << y;
        }
    // A docked bar's stripes continue from its window's corner.
    CZRS_MacNewStyle look;
    EXPECT_TRUE(look.look2000());
    EXPECT_FALSE(look.isLook2000Offered());
    QImage image = canvas(16, 16);
    LookBar bar;
    // The window begins 3 pixels above and to the left of the painted area. Painted row 0 is
    // therefore row 3 of the pattern, the white one, and row 1 is row 4, a light one.
    bar.windowRect = QRect(-3, -3, 22, 22);
    {
        QPainter p(&image);
        look.fillBarBackground(p, bar, image.rect(), QRect(), false);
    }
    EXPECT_EQ(image.pixel(0, 0), rgb(CZRS_MacNewStyle::white)) << "row 3 of the pattern at y 0";
    EXPECT_EQ(image.pixel(0, 1), rgb(CZRS_MacNewStyle::light));
}

TEST(MacNewStyle, TabSeparatorsAndTheActiveTab)
{
    CZRS_MacNewStyle look;
    LookTabWindow tabs;
    tabs.tabCount = 3;
    tabs.activeTab = 1;
    tabs.labels = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    const QRect tab(0, 0, 30, 20);
    // Each call draws on a fresh canvas. The tab window is captured by reference, so setting flat
    // further down affects the later call.
    auto drawn = [&](int index, bool active) {
        QImage image = canvas(40, 24, QColor(1, 1, 1));
        QPainter p(&image);
        look.drawTab(p, tab, index, active, tabs);
        return image;
    };
    const QRgb frame = rgb(CZRS_MacNewStyle::frame);
    // Tab 0 stands directly before the active tab 1, so its right edge at x 29 stays without a
    // separator.
    EXPECT_NE(drawn(0, false).pixel(29, 10), frame) << "the tab before the active one has no separator";
    EXPECT_EQ(drawn(2, false).pixel(29, 10), frame) << "the last tab has one";
    EXPECT_EQ(drawn(2, false).pixel(29, 3), frame);
    EXPECT_NE(drawn(2, false).pixel(29, 2), frame) << "from top + 3";
    const QImage active = drawn(1, true);
    EXPECT_EQ(active.pixel(0, 5), qRgb(255, 255, 255)) << "white down the left edge";
    EXPECT_EQ(active.pixel(29, 5), qRgb(0, 0, 0)) << "black up the right edge";
    EXPECT_EQ(active.pixel(5, 1), qRgb(0, 0, 0)) << "the black line under the top";
    // With flat set, the same tab that had a separator above is drawn without this look's line.
    tabs.flat = true;
    EXPECT_NE(drawn(2, false).pixel(29, 10), frame) << "flat tab windows keep the classic tab";
}

TEST(MacNewStyle, CaptionButtonColoursAndSeparateGlyph)
{
    CZRS_MacNewStyle look;
    LookCaptionButton close;
    close.kind = LookCaptionButton::Kind::Close;
    // The checked pixel (0, 10) is the middle of the left edge of this rectangle.
    close.rect = QRect(0, 0, 21, 20);
    close.focused = true;
    QImage image = canvas(30, 30, QColor(1, 1, 1));
    {
        QPainter p(&image);
        look.drawCaptionButton(p, close, true, true, false);
    }
    EXPECT_EQ(image.pixel(0, 10), qRgb(236, 107, 118)) << "the highlighted close button's red border";
    // The look gets the caller's button and has to leave its state unchanged after drawing.
    EXPECT_TRUE(close.focused) << "the flags are the caller's";
}

// ---- the picture look

namespace {

// Puts one small picture into a bitmap store and makes that store the current one for as long as
// the object lives. A test declares it before its looks, so they are destroyed first and can still
// give back their drawing handles.
struct PictureStore
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    CGuid id = CGuid(pf::Guid::fromWords(7, 0xAAAA0000, 0xBBBB0000, 0xCCCC0000));
    QImage picture;

    PictureStore()
    {
        // Red follows x and green follows y, so no two of the 16 x 8 pixels are equal and tiling
        // that starts at the wrong place is noticed.
        picture = QImage(16, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                picture.setPixel(x, y, qRgb(x * 15, y * 30, 99));
        EXPECT_TRUE(store.AddBitmap(id, pf::image::Dib::fromImage(picture, 24), nullptr));
        store.AddBitmapRef(id);
        CZR_BMPManager::setCurrentStore(&store);
    }
    // Cleared here, before the member store is destroyed, so the current store pointer does not
    // outlive it.
    ~PictureStore() { CZR_BMPManager::setCurrentStore(nullptr); }
};

// Paints a whole bar on a white canvas; where the look draws no picture the white remains.
QImage paintBar(CZRS_BitmapLook &look, const LookBar &bar, QSize size)
{
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    look.fillBarBackground(p, bar, image.rect(), QRect(), false);
    return image;
}

} // namespace

TEST(BitmapLook, DockedBarsShowOnePictureAndFloatingBarsTileFromTheirCorner)
{
    PictureStore f;
    {
        // The look has a block of its own so that the handle count can be checked again after it
        // is destroyed.
        CZRS_BitmapLook look(f.id, 100);
        LookBar left, right, floating;
        left.frameOrigin = QPoint(0, -3); // the bar lies 3 pixels below the frame's top
        // The origin is given relative to the bar, hence the negative values: 37 is the width of
        // the left bar, so this bar begins where that one ends.
        right.frameOrigin = QPoint(-37, -3); // beside it, 37 pixels to the right
        floating.floating = true;
        const QImage a = paintBar(look, left, QSize(37, 20));
        const QImage b = paintBar(look, right, QSize(30, 20));
        // For example at (5, 7) the left bar shows picture pixel (5, 2), since 7 + 3 = 10 wraps at
        // 8. The right bar shows (10, 2), since 5 + 37 = 42 wraps at 16.
        for (const QPoint &at : { QPoint(0, 0), QPoint(5, 7), QPoint(20, 19) }) {
            EXPECT_EQ(a.pixel(at), f.picture.pixel(at.x() % 16, (at.y() + 3) % 8));
            const int fx = at.x() + 37;
            EXPECT_EQ(b.pixel(at), f.picture.pixel(fx % 16, (at.y() + 3) % 8)) << "continues the left bar";
        }
        const QImage c = paintBar(look, floating, QSize(20, 10));
        EXPECT_EQ(c.pixel(0, 0), f.picture.pixel(0, 0));
        // A floating bar tiles from its own corner, so (17, 9) wraps to (1, 1).
        EXPECT_EQ(c.pixel(17, 9), f.picture.pixel(1, 1));
        // Three bars have been painted by now, yet the look took its handle once.
        EXPECT_EQ(f.store.GetHandleCount(f.id), 1) << "one drawing handle while the look lives";
    }
    EXPECT_EQ(f.store.GetHandleCount(f.id), 0) << "given back when the look goes";

    // The second argument is a percentage of brightness. At (4, 2) the picture holds 60, 60, 99,
    // which is drawn as 30, 30, 49.
    CZRS_BitmapLook darker(f.id, 50);
    LookBar floating;
    floating.floating = true;
    const QRgb px = f.picture.pixel(4, 2);
    EXPECT_EQ(paintBar(darker, floating, QSize(8, 4)).pixel(4, 2),
        qRgb(qRed(px) / 2, qGreen(px) / 2, qBlue(px) / 2));
}

TEST(BitmapLook, ReplaceBitmapOnlyForItsPictureAndTheHeldImage)
{
    PictureStore f;
    CZRS_BitmapLook look(f.id, 100);
    LookBar bar;
    bar.floating = true;
    // The look takes its picture when it paints, so this call comes before heldImage().
    paintBar(look, bar, QSize(4, 4));
    const QImage held = look.heldImage();
    ASSERT_FALSE(held.isNull());
    QImage other(5, 3, QImage::Format_RGB32);
    other.fill(Qt::green);
    const CGuid stranger(pf::Guid::fromWords(8, 0, 0, 0));
    // The arguments are the picture's identifier, the image to be replaced and the new one. Both
    // the identifier and the old image have to match, otherwise the result is 0 and the look keeps
    // what it holds.
    EXPECT_EQ(look.ReplaceBitmap(stranger, held, other), 0) << "another picture's identifier";
    EXPECT_EQ(look.ReplaceBitmap(f.id, other, other), 0) << "an image the look does not hold";
    EXPECT_EQ(look.ReplaceBitmap(f.id, held, other), 1);
    EXPECT_EQ(look.heldImage().size(), QSize(5, 3));
    EXPECT_EQ(paintBar(look, bar, QSize(4, 4)).pixel(1, 1), qRgb(0, 255, 0));

    // Through the store: replacing a picture in use reaches the current look.
    Look::setCurrent(std::make_unique<CZRS_BitmapLook>(f.id, 100));
    f.store.SetReplacedCallback(&toolbarlooks::ReplaceBitmapOfCurrentLook);
    auto &current = static_cast<CZRS_BitmapLook &>(Look::current());
    // The current look also has to paint once before it holds an image that can be replaced.
    paintBar(current, bar, QSize(4, 4));
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The store runs the callback, which passes the new picture on to the current look; its held
    // image changes from 16 x 8 to 6 x 6.
    EXPECT_TRUE(f.store.ReplaceBitmap(f.id, pf::image::Dib::fromImage(blue, 24)));
    EXPECT_EQ(current.heldImage().size(), QSize(6, 6));
    // The look is dropped while the store still exists, so it can give back its handle.
    Look::setCurrent(nullptr);
}

TEST(BitmapLook, NoPictureDrawsNoTilesAndTriesAgain)
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    CZR_BMPManager::setCurrentStore(&store);
    const CGuid id(pf::Guid::fromWords(9, 0, 0, 0));
    CZRS_BitmapLook look(id, 100);
    LookBar bar;
    // The store has no such picture yet. The look draws nothing, and it must not remember the
    // failure, because the same object paints again below.
    const QImage blank = paintBar(look, bar, QSize(6, 6));
    EXPECT_EQ(blank.pixel(2, 2), qRgb(255, 255, 255)) << "what lay below stays";
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Adding the picture is enough: the look is not told about it and finds it by identifier at
    // its next paint.
    ASSERT_TRUE(store.AddBitmap(id, pf::image::Dib::fromImage(red, 24), nullptr));
    store.AddBitmapRef(id);
    EXPECT_EQ(paintBar(look, bar, QSize(6, 6)).pixel(2, 2), qRgb(255, 0, 0)) << "found at the next paint";
    CZR_BMPManager::setCurrentStore(nullptr);
}

// ---- the look index

TEST(ToolbarLooks, IndexTable)
{
    const struct
    {
        int index;
        const char *className;
    } rows[] = { { 0, "CZRS_BaseVisualManager" }, { 1, "CZRS_OfficeXP" }, { 2, "ThemedLook" },
        { 3, "Look2003" }, { 4, "Look2005" }, { 5, "CZRS_FunnyStyle" }, { 6, "CZRS_BaseVisualManager" },
        { 7, "CZRS_GradientBar" }, { 8, "CZRS_GradientButton" }, { 9, "CZRS_MacStyleX" } };
    for (const auto &row : rows) {
        auto look = toolbarlooks::MakeLook(row.index, CGuid(), 100, false);
        ASSERT_NE(look, nullptr) << row.index;
        EXPECT_EQ(look->GetRuntimeClass()->className(), QByteArrayView(row.className)) << row.index;
    }
    // Index 6 reports the same class name as index 0, so the table cannot tell them apart and the
    // cast does. The temporary look lives until the end of the full expression, so get() is still
    // valid inside the cast.
    EXPECT_NE(dynamic_cast<CZRS_BitmapLook *>(toolbarlooks::MakeLook(6, CGuid(), 80, false).get()), nullptr);
    // The first value below the table and the first two above it give no look.
    for (int index : { -1, 10, 11 })
        EXPECT_EQ(toolbarlooks::MakeLook(index, CGuid(), 100, true), nullptr) << index;
    for (bool on : { true, false }) {
        EXPECT_EQ(toolbarlooks::MakeLook(0, CGuid(), 100, on)->look2000(), on) << "carried for 0";
        EXPECT_FALSE(toolbarlooks::MakeLook(1, CGuid(), 100, on)->look2000()) << "not carried for 1";
    }
    // The looks no index selects are made by class name as well.
    for (const char *name : { "CZRS_MacNewStyle", "CZRS_SilverRing", "CZRS_WindowsXP" }) {
        const pf::RuntimeClass *cls = pf::RuntimeClass::fromName(name);
        ASSERT_NE(cls, nullptr) << name;
        // createObject returns a plain pointer; the unique_ptr deletes the object.
        std::unique_ptr<pf::Serializable> made(cls->createObject());
        EXPECT_NE(dynamic_cast<Look *>(made.get()), nullptr) << name;
    }
}

// ---- pictures for the developer to look at (only when VR_SHOTS_DIR is set)

namespace {

// A frame as the bars paint it through a look: a toolbar with a gripper,
// buttons in each state and a combo; a menu bar with its open item and a
// real pop-up menu drawn through the look's style; a docked bar with its
// title strip, caption buttons and a tab strip.
QImage lookSheet(Look &look, const QString &name)
{
    QImage sheet(660, 330, QImage::Format_RGB32);
    sheet.fill(Look::sysColor(15));
    QPainter p(&sheet);
    p.drawText(QRect(8, 2, 500, 16), Qt::AlignLeft, name);
    // The menu bar.
    LookBar menuBar;
    menuBar.kind = LookBar::Kind::MenuBar;
    menuBar.windowRect = QRect(0, 0, 644, 22);
    p.save();
    p.translate(8, 20);
    look.fillBarBackground(p, menuBar, QRect(0, 0, 644, 22), QRect(), false);
    int x = 4;
    for (const char *title : { "File", "Edit", "View", "Tools" }) {
        LookButton item;
        item.isMenuButton = true;
        item.onMenuBar = true;
        // "Edit" is drawn as pressed because the pop-up menu is placed below it.
        const bool open = QByteArrayView(title) == "Edit";
        const ButtonState state = open ? ButtonState::Pressed : ButtonState::Regular;
        const QRect r(x, 1, 44, 20);
        look.fillButtonInterior(p, item, r, state);
        look.drawButtonBorder(p, item, r, state);
        p.setPen(look.buttonTextColor(item, state));
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(title));
        x += 46;
    }
    p.restore();
    // The pop-up menu under "Edit", made by Qt through the look's style.
    QMenu menu;
    menu.addAction(QStringLiteral("Undo"));
    menu.addAction(QStringLiteral("Cut"));
    menu.addSeparator();
    QAction *disabled = menu.addAction(QStringLiteral("Paste"));
    disabled->setEnabled(false);
    menu.addAction(QStringLiteral("Select All"));
    // The second action, "Cut", is shown as the selected row.
    menu.setActiveAction(menu.actions().at(1));
    menu.ensurePolished();
    menu.adjustSize();
    // The place follows from the menu bar: it starts at 8, 20, and "Edit" is at x 4 + 46 = 50 in
    // it, which gives 58. Its top 1 and height 20 give 41.
    p.drawPixmap(QPoint(58, 41), menu.grab());
    // The toolbar, below the open menu.
    LookBar bar;
    bar.style = barstyle::alignTop | barstyle::borderTop | barstyle::borderBottom;
    bar.windowRect = QRect(0, 0, 384, 34);
    // The opposite of the translation below, so that a look which tiles from the frame's corner
    // matches the toolbar's place on the sheet.
    bar.frameOrigin = QPoint(-8, -170);
    p.save();
    p.translate(8, 170);
    QRect border(0, 0, 384, 34);
    look.fillBarBackground(p, bar, border, QRect(), false);
    look.drawBarBorder(p, bar, border);
    look.drawGripper(p, QRect(0, 2, 8, 30), true, bar);
    const struct
    {
        const char *label;
        pf::u32 style;
        ButtonState state;
    } buttons[] = { { "reg", 0, ButtonState::Regular }, { "press", 0, ButtonState::Pressed },
        { "check", buttonstyle::checked, ButtonState::Regular },
        { "dis", buttonstyle::disabled, ButtonState::Regular }, { "hot", 0, ButtonState::Highlighted } };
    x = 12;
    for (const auto &b : buttons) {
        LookButton button;
        button.style = b.style;
        // Buttons get the extra border only if the look asks for room for one.
        button.hasExtraBorder = look.extraButtonBorder() != QSize(0, 0);
        const QRect r(x, 3, 40, 28);
        look.fillButtonInterior(p, button, r, b.state);
        look.drawButtonBorder(p, button, r, b.state);
        p.setPen(look.buttonTextColor(button, b.state));
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(b.label));
        x += 44;
        // One separator follows the pressed button. It is 6 wide, and 2 more pixels are left
        // before the next button.
        if (b.state == ButtonState::Pressed) {
            look.drawSeparator(p, bar, QRect(x, 3, 6, 28), true);
            x += 8;
        }
    }
    LookButton combo;
    // After five buttons and the separator x is 12 + 5 x 44 + 8 = 240, so the field runs from 246
    // to 355 and stays inside the 384 pixels of the bar.
    const QRect field(x + 6, 7, 110, 20);
    p.fillRect(field, Look::sysColor(5));
    look.drawComboBorder(p, field, false, false, false, combo);
    // The drop button fills the field's right end but leaves one pixel on the top, right and
    // bottom for the border drawn just before.
    look.drawComboDropButton(
        p, QRect(field.right() - 16, field.top() + 1, 16, 18), false, false, false, combo);
    p.setPen(Qt::black);
    p.drawText(field.adjusted(4, 0, -18, 0), Qt::AlignVCenter, QStringLiteral("combo"));
    p.restore();
    // The docked bar with its title strip, caption buttons and tab strip.
    LookBar dock;
    dock.kind = LookBar::Kind::DockingBar;
    dock.style = barstyle::alignRight;
    dock.title = QStringLiteral("Tree bar");
    dock.focusInside = true;
    p.save();
    p.translate(410, 48);
    look.fillBarBackground(p, dock, QRect(0, 0, 240, 270), QRect(), false);
    look.drawGripper(p, QRect(0, 0, 240, 22), false, dock);
    p.setPen(Qt::black);
    p.drawText(QRect(6, 0, 150, 22), Qt::AlignVCenter, dock.title);
    LookCaptionButton close, pin;
    close.kind = LookCaptionButton::Kind::Close;
    close.rect = QRect(214, 1, 21, 20);
    // Only the close button has the focused flag; both are drawn with the same arguments, so the
    // sheet shows the difference.
    close.focused = true;
    pin.kind = LookCaptionButton::Kind::Pin;
    pin.rect = QRect(190, 1, 21, 20);
    look.drawCaptionButton(p, pin, true, true, false);
    look.drawCaptionButton(p, close, true, true, false);
    p.fillRect(QRect(4, 26, 232, 210), Look::sysColor(5));
    LookTabWindow tabs;
    tabs.bottom = true;
    tabs.tabCount = 3;
    tabs.activeTab = 1;
    // The strip is cleared before the tabs are drawn, otherwise it would paint over them.
    look.eraseTabArea(p, QRect(4, 236, 232, 26), tabs);
    const char *labels[3] = { "Folders", "Links", "Feeds" };
    for (int t = 0; t < 3; ++t) {
        const QRect r(6 + t * 70, 236, 70, 22);
        look.drawTab(p, r, t, t == 1, tabs);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(labels[t]));
    }
    p.restore();
    return sheet;
}

} // namespace

TEST(ToolbarLooksShots, SavesOneSheetPerLook)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    std::vector<std::pair<QString, std::unique_ptr<Look>>> looks;
    for (int i = 0; i <= toolbarlooks::lastIndex; ++i)
        looks.emplace_back(QStringLiteral("look-%1").arg(i), toolbarlooks::MakeLook(i, CGuid(-1), 90, false));
    // No index selects these two looks, so they are added by hand.
    looks.emplace_back(QStringLiteral("look-macnew"), std::make_unique<CZRS_MacNewStyle>());
    looks.emplace_back(QStringLiteral("look-silverring"), std::make_unique<CZRS_SilverRing>());
    for (auto &[name, look] : looks) {
        // The title is made before the look is moved into setCurrent; afterwards the pointer in
        // the list is empty.
        const QString title
            = name + QStringLiteral(" ") + QString::fromLatin1(look->GetRuntimeClass()->className());
        Look::setCurrent(std::move(look));
        // Installed after the look has been set, because the sheet contains a real QMenu that Qt
        // draws through the application's style.
        LookStyle::installLookStyle();
        EXPECT_TRUE(lookSheet(Look::current(), title)
                        .save(folder + QStringLiteral("/") + name + QStringLiteral(".png")));
    }
    Look::setCurrent(nullptr);
}

// ---- menus drawn by the look's style

namespace {

// Dark pixels in the leftmost 28 pixels of an item's row: where the check goes.
int darkPixelsBesideItem(const QImage &image, QRect row)
{
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 28 && x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 80)
                ++dark;
    return dark;
}

} // namespace

TEST(LookStyleMenus, ACheckedItemShowsACheckMarkNotASolidBox)
{
    // Two looks from the start of the index table and the last one. The trace adds the index to a
    // failure message.
    for (int index : { 0, 1, toolbarlooks::lastIndex }) {
        SCOPED_TRACE(index);
        Look::setCurrent(toolbarlooks::MakeLook(index, CGuid(-1), 90, false));
        LookStyle::installLookStyle();
        QMenu menu;
        QAction *on = menu.addAction(QStringLiteral("Checked"));
        on->setCheckable(true);
        on->setChecked(true);
        QAction *off = menu.addAction(QStringLiteral("Unchecked"));
        off->setCheckable(true);
        // The style is applied before the size is asked for, so that sizeHint() uses this look's
        // measures.
        menu.ensurePolished();
        // The menu is never shown, so it gets its full size here; the item rectangles and the
        // grabbed picture then belong together.
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const int checked = darkPixelsBesideItem(image, menu.actionGeometry(on));
        const int unchecked = darkPixelsBesideItem(image, menu.actionGeometry(off));
        // A mark is a few strokes; a filled box is its whole square.
        EXPECT_GT(checked, unchecked);
        // Subtracting the unchecked row removes what both rows draw in that column. A solid square
        // of only 10 x 10 would already add 100 dark pixels and fail, while thin strokes stay
        // below 90.
        EXPECT_LT(checked - unchecked, 90);
    }
    Look::setCurrent(nullptr);
    // The look and the style apply to the whole program, so both are set back for the tests that
    // follow.
    LookStyle::installLookStyle();
}
