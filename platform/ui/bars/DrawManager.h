#pragma once
// The kit's drawing primitives the looks share: the 64-band gradient, the
// drop shadow, the gradient ring, the highlight by percent and the one-pixel
// 3-D frame. All draw through a QPainter, so they work on a QImage as on
// screen. The band arithmetic is a pure function for tests.

#include <QColor>
#include <QRect>

#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace pf::ui::draw {

struct GradientBand
{
    QRect rect;
    QColor color;
};

// The bands of a gradient fill: 64 bands, band i coloured
// (start x (64 - i) + end x i) / 64 per channel. With `bottomToTop` band 0
// lies at the bottom edge and the bands stack upwards; otherwise band 0 lies
// at the left edge. Empty bands are left out; equal colours give one band
// covering the whole rectangle.
std::vector<GradientBand> gradientBands(QRect rect, QColor start, QColor end, bool bottomToTop);
void fillGradient(QPainter &p, QRect rect, QColor start, QColor end, bool bottomToTop);

// A shadow `depth` pixels deep along the bottom and the right (or left)
// side, from `darkest` to `lightest` percent of what lies below it.
void drawShadow(QPainter &p, QRect rect, int depth, int lightest, int darkest, bool rightSide);

// A round-cornered ring `width` pixels wide shaded from `start` to `end`
// along `angle` degrees (225: light at the top left), outlined and filled
// inside when those colours are given.
void drawGradientRing(QPainter &p, QRect rect, QColor start, QColor end, std::optional<QColor> border,
    int angle, int width, std::optional<QColor> face);

// Scales every pixel of `rect` by `percent` (100 unchanged, more lighter).
void highlightImage(QImage &image, QRect rect, int percent);
// The same on the painter's device: in place on a QImage; elsewhere a
// black or white veil of the same strength stands in.
void highlight(QPainter &p, QRect rect, int percent);

// One-pixel frame: top and left in `topLeft`, bottom and right in
// `bottomRight` (`rect` inclusive of its right and bottom pixels).
void draw3dRect(QPainter &p, QRect rect, QColor topLeft, QColor bottomRight);

// A solid 8 x 8 two-colour texture from row bit masks (bit 7 is the left
// pixel): set bits in `background`, clear bits in `text`, as a monochrome
// pattern brush paints.
QImage patternTexture(const unsigned char (&rows)[8], QColor background, QColor text);

} // namespace pf::ui::draw
