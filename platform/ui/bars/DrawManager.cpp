/*
 * Paints the gradients, shadows, rings, highlights and frames the looks are built from. Gradients
 * are first worked out as a list of coloured rectangles and then filled one by one, while
 * highlights change the pixels directly when the painter's device is a suitable image. The
 * functions keep no state between calls; the shadow and the ring save and restore the painter, and
 * the others leave its pen and brush alone.
 */
#include "platform/ui/bars/DrawManager.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace pf::ui::draw {

namespace {

constexpr int kBands = 64;

QColor bandColor(const QColor &start, const QColor &end, int i)
{
    // Integer weights that add up to 64. The last band is 63, so the end colour itself is
    // approached but not reached: from 0 to 255 it gets 255 x 63 / 64 = 251.
    auto mix = [i](int a, int b) { return (a * (kBands - i) + b * i) / kBands; };
    return QColor(
        mix(start.red(), end.red()), mix(start.green(), end.green()), mix(start.blue(), end.blue()));
}

QColor blend(const QColor &a, const QColor &b, double t)
{
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

} // namespace

std::vector<GradientBand> gradientBands(QRect rect, QColor start, QColor end, bool bottomToTop)
{
    std::vector<GradientBand> bands;
    if (rect.isEmpty())
        return bands;
    // rgb() ignores alpha, so colours that differ only in transparency count as equal, and the
    // band comes out opaque.
    if (start.rgb() == end.rgb()) {
        bands.push_back({ rect, QColor(start.rgb()) });
        return bands;
    }
    const int extent = bottomToTop ? rect.height() : rect.width();
    for (int i = 0; i < kBands; ++i) {
        // The end of one band is the start of the next, so rounding leaves no gaps. At extent 100
        // the first bands cover 0..1 and 1..3; at extent 10 bands 0 to 5 are empty and band 6
        // paints the first pixel.
        const int from = i * extent / kBands;
        const int to = (i + 1) * extent / kBands;
        if (to <= from)
            continue;
        QRect band = bottomToTop ? QRect(rect.left(), rect.top() + extent - to, rect.width(), to - from)
                                 : QRect(rect.left() + from, rect.top(), to - from, rect.height());
        bands.push_back({ band, bandColor(start, end, i) });
    }
    return bands;
}

void fillGradient(QPainter &p, QRect rect, QColor start, QColor end, bool bottomToTop)
{
    for (const GradientBand &band : gradientBands(rect, start, end, bottomToTop))
        p.fillRect(band.rect, band.color);
}

void drawShadow(QPainter &p, QRect rect, int depth, int lightest, int darkest, bool rightSide)
{
    if (depth <= 0 || rect.isEmpty())
        return;
    p.save();
    for (int k = 0; k < depth; ++k) {
        // Step 0, next to the rectangle, is the darkest. With darkest 60, lightest 100 and depth 4
        // the steps are 60, 70, 80 and 90 percent; 60 becomes a black veil of alpha 255 x 40 / 100
        // = 102.
        const int brightness = darkest + (lightest - darkest) * k / depth;
        const QColor veil(0, 0, 0, std::clamp(255 * (100 - brightness) / 100, 0, 255));
        // Below the rectangle, moved towards the shadow's side, and along it.
        const int x = rightSide ? rect.left() + depth : rect.left() - depth;
        p.fillRect(QRect(x + (rightSide ? 0 : k), rect.bottom() + 1 + k, rect.width() - k, 1), veil);
        // The strip starts `depth` below the top edge, which makes the shadow look offset, and
        // ends k pixels below the bottom edge to meet the rows there.
        const int side = rightSide ? rect.right() + 1 + k : rect.left() - 1 - k;
        p.fillRect(QRect(side, rect.top() + depth, 1, rect.height() - depth + k), veil);
    }
    p.restore();
}

void drawGradientRing(QPainter &p, QRect rect, QColor start, QColor end, std::optional<QColor> border,
    int angle, int width, std::optional<QColor> face)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The shading runs from the corner the angle points at to its opposite.
    const double rad = qDegreesToRadians(double(angle));
    const QPointF c = QRectF(rect).center();
    // Half the diagonal, so at any angle the gradient line is as long as the rectangle is from
    // corner to corner.
    const double reach = std::hypot(rect.width(), rect.height()) / 2.0;
    const QPointF from(c.x() + std::cos(rad) * reach, c.y() - std::sin(rad) * reach);
    const QPointF to(c.x() - std::cos(rad) * reach, c.y() + std::sin(rad) * reach);
    // The size check at the top guarantees an upper bound of at least 1, which std::clamp needs:
    // its low limit may not exceed the high one.
    const int rings = std::clamp(width, 1, std::min(rect.width(), rect.height()) / 2);
    const int radius = std::min(6, std::min(rect.width(), rect.height()) / 2);
    for (int k = 0; k < rings; ++k) {
        // Inner rings soften towards the middle of the two colours.
        const double t = rings > 1 ? 0.5 * k / rings : 0.0;
        QLinearGradient g(from, to);
        g.setColorAt(0, blend(start, end, t));
        g.setColorAt(1, blend(end, start, t));
        p.setPen(QPen(QBrush(g), 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline without antialiasing covers one column and row more than its
        // rectangle, hence the extra -1 at the right and bottom.
        const QRect r = rect.adjusted(k, k, -k - 1, -k - 1);
        p.drawRoundedRect(r, std::max(0, radius - k), std::max(0, radius - k));
    }
    if (face) {
        const QRect inner = rect.adjusted(rings, rings, -rings, -rings);
        if (!inner.isEmpty())
            p.fillRect(inner, *face);
    }
    // Drawn last, because it runs over the outermost ring.
    if (border) {
        p.setPen(QPen(*border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(0, 0, -1, -1), radius, radius);
    }
    p.restore();
}

void highlightImage(QImage &image, QRect rect, int percent)
{
    if (percent == 100)
        return;
    // The loop below reads whole 32-bit pixels, so other formats are converted first. That
    // replaces the caller's image, which then keeps the new format.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect r = rect.intersected(image.rect());
    // At 110 percent a channel of 200 becomes 220; at 130 it would be 260 and stops at 255.
    auto scale = [percent](int c) { return std::clamp(c * percent / 100, 0, 255); };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = line[x];
            line[x] = qRgba(scale(qRed(px)), scale(qGreen(px)), scale(qBlue(px)), qAlpha(px));
        }
    }
}

void highlight(QPainter &p, QRect rect, int percent)
{
    if (percent == 100 || rect.isEmpty())
        return;
    // highlightImage() takes `rect` as pixel coordinates, which holds only while the painter has
    // no transform.
    if (p.device() && p.device()->devType() == QInternal::Image && p.transform().isIdentity()) {
        // Flush what was drawn so far, then scale the pixels themselves.
        QImage *image = static_cast<QImage *>(p.device());
        // Only formats that highlightImage() scales in place may pass: a conversion would reassign
        // the image while this painter is still active on it.
        if (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32
            || image->format() == QImage::Format_ARGB32_Premultiplied) {
            p.beginNativePainting();
            highlightImage(*image, rect, percent);
            p.endNativePainting();
            return;
        }
    }
    // 120 percent gives a white veil of alpha 20 x 255 / 100 = 51, and 80 percent a black one of
    // the same alpha.
    const int strength = std::clamp(std::abs(percent - 100) * 255 / 100, 0, 255);
    p.fillRect(rect, percent > 100 ? QColor(255, 255, 255, strength) : QColor(0, 0, 0, strength));
}

void draw3dRect(QPainter &p, QRect r, QColor topLeft, QColor bottomRight)
{
    if (r.isEmpty())
        return;
    // The top and left lines stop one pixel short, which leaves the top right and bottom left
    // corners to `bottomRight`.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

QImage patternTexture(const unsigned char (&rows)[8], QColor background, QColor text)
{
    QImage texture(8, 8, QImage::Format_RGB32);
    // The mask starts at bit 7 for x = 0, so a row of 0xAA has `background` at x = 0, 2, 4 and 6.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture.setPixel(x, y, (rows[y] & (0x80 >> x)) ? background.rgb() : text.rgb());
    return texture;
}

} // namespace pf::ui::draw
