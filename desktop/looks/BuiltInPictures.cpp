#include "desktop/looks/BuiltInPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace BuiltInPictures {

namespace {

// A colour of its own for every id, away from the mask colours.
QColor tint(int id)
{
    const int hue = int((unsigned(id) * 47u) % 360u);
    return QColor::fromHsv(hue, 160, 200);
}

void drawGlyph(QPainter &p, int id, const QRectF &cell)
{
    const QColor c = tint(id);
    const qreal m = cell.width() / 8;
    const QRectF r = cell.adjusted(m, m, -m, -m);
    p.setPen(QPen(c.darker(170), std::max<qreal>(1, cell.width() / 16)));
    p.setBrush(c);
    switch (unsigned(id) % 3u) {
    case 0:
        p.drawRoundedRect(r, m, m);
        break;
    case 1:
        p.drawEllipse(r);
        break;
    default: {
        QPainterPath path;
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        p.drawPath(path);
    }
    }
}

} // namespace

QImage Icon(int resource, int size)
{
    if (resource <= 0 || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawGlyph(p, resource, QRectF(0, 0, size, size));
    return image;
}

namespace {

// Images side by side on magenta, unblended, so the mask colour marks
// exactly the background.
QImage strip(int size, int count, int firstGlyph)
{
    QImage strip(size * count, size, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i)
        drawGlyph(p, firstGlyph + i, QRectF(i * size, 0, size, size));
    return strip;
}

// A chain link, a feed (orange tile with its broadcast arcs) and a query
// (a magnifier over a page), unblended on magenta.
QImage linkIcons()
{
    QImage strip(16 * linkManagerIconCount, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 70, 140), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 5, 7, 5), 2, 2);
    p.drawRoundedRect(QRectF(7, 6, 7, 5), 2, 2);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 130, 20));
    p.drawRect(QRect(17, 1, 14, 14));
    p.setBrush(Qt::white);
    p.drawRect(QRect(19, 11, 3, 3));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(15, 5, 12, 12), 0, 90 * 16);
    p.drawArc(QRect(13, 1, 20, 20), 0, 90 * 16);

    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(33, 1, 10, 13));
    p.setPen(QPen(QColor(30, 90, 170), 2));
    p.drawEllipse(QRect(37, 5, 6, 6));
    p.drawLine(42, 10, 46, 14);
    return strip;
}

// Images side by side on white: an empty first cell, then the glyphs.
QImage whiteStrip(int count, int firstGlyph)
{
    QImage strip(16 * count, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < count; ++i)
        drawGlyph(p, firstGlyph + i, QRectF(i * 16, 0, 16, 16));
    return strip;
}

// No mark, an arrow up, an arrow down, in grey on white.
QImage sortMarks()
{
    QImage strip(16 * sortMarkCount, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 110));
    p.drawPolygon(QPolygon({ QPoint(24, 5), QPoint(28, 10), QPoint(20, 10) }));
    p.drawPolygon(QPolygon({ QPoint(36, 5), QPoint(44, 5), QPoint(40, 10) }));
    return strip;
}

// Headline states, unblended on magenta: a hollow grey ring once read, a
// blue dot while unread, a red bar for important, a grey dash for none.
QImage headlineStates()
{
    QImage strip(16 * headlineStateCount, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < headlineStateCount; ++i) {
        const int x = i * 16;
        if (i == 3) {
            p.fillRect(QRect(x + 4, 7, 8, 2), QColor(128, 128, 128));
            continue;
        }
        const bool read = i == 1 || i == 5;
        p.setPen(QPen(read ? QColor(128, 128, 128) : QColor(20, 60, 170), 1));
        p.setBrush(read ? QBrush(Qt::white) : QBrush(QColor(40, 110, 230)));
        p.drawEllipse(QRect(x + 2, 4, 8, 8));
        if (i >= 4) {
            p.fillRect(QRect(x + 12, 2, 2, 8), QColor(210, 20, 20));
            p.fillRect(QRect(x + 12, 12, 2, 2), QColor(210, 20, 20));
        }
    }
    return strip;
}

} // namespace

QImage Bitmap(int resource)
{
    if (resource == shortcutKindsId)
        return whiteStrip(shortcutKindCount, 3000);
    if (resource == sortMarksId)
        return sortMarks();
    if (resource == largeStripId || resource == smallStripId)
        return strip(resource == largeStripId ? 32 : 16, stripImageCount, 1000);
    if (resource == kindSmallStripId || resource == kindLargeStripId)
        return strip(resource == kindLargeStripId ? 22 : 16, kindStripImageCount, 2000);
    if (resource == defaultBitmapId) {
        // A quiet gradient of grey-blue: the background nothing else chose.
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(200 + y / 4, 210 + y / 8, 230));
        return image;
    }
    if (resource == sampleWebPageId) {
        // A page in miniature: a title band and a few lines of text.
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(0, 0, 120, 14, QColor(60, 90, 150));
        p.fillRect(6, 4, 50, 6, Qt::white);
        for (int line = 0; line < 8; ++line)
            p.fillRect(6, 22 + line * 8, line % 3 == 2 ? 70 : 106, 3, QColor(150, 150, 150));
        return image;
    }
    if (resource == linkManagerIconsId)
        return linkIcons();
    if (resource == exchangeTabsId)
        return strip(22, exchangeTabCount, 4000);
    if (resource == searchPagesId)
        return strip(16, searchPageCount, 5000);
    if (resource == treePanesId)
        return strip(16, treePaneCount, 6000);
    if (resource == headlineStatesId)
        return headlineStates();
    return {};
}

} // namespace BuiltInPictures
