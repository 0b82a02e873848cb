#include "desktop/toolbars/CommandImageStrips.h"

#include "platform/ui/bars/CommandImages.h"

#include <QPainter>
#include <QPainterPath>

namespace cmdimages {

namespace {
constexpr unsigned X = unusedSlot;
// clang-format off
const std::vector<unsigned> kGroups[] = {
    { 34617, 34596, 34594, 34604, 34605, 34592, 39373, 34586, X },
    { 34576, 34577, 34578, 34579 },
    { 32788, 34617, 32795, 32796, 34619, 34623, 32794, 32793, 34618, 34620, 34616, 32797, 32789, 34622, 32791, 32790, 34621 },
    { 32813, 32795, 32796, 32770, 32804, 32806, 39379, 32803, 32805, 32818, 32819, 32809, 32846 },
    { 34568, 34567, 34570, 34569, 34573, X, X },
    { 32768, 34575, 34571 },
    { 34609, 39378, 39381, 34619, 32793, 34610, 39380, 32794, 34623, 32778, 34588, 32826, 32827 },
    { 34572, 39368, 32822, 34566 },
    { 32769, 32821, 32798 },
    { 32860, 32859, 37689, 37690 },
    { 32770, 32778, 32773, 32777, 32772, 32776, 32775, 32771, 32779, 32780, 32781 },
    { 34618, 34597, 34595, 34602, 34603, 34593, 34563, 39375, 39374, 34587, 34562, 34585, 34601, X, X, 32850, X, X, 34638 },
    { 34620, X, 39372, 34622, 39376 },
    { 34591, 34616, 32807, X, 32808, 32777, 39372 },
    { 32824, 32797, 34626, 39377, 34633 },
    { 39373, 39380, 34563, 39375, 39374, 39372, 39376, 39371, 39369 },
    { 34622, 39376, 32772, X, 32812 },
    { 32815, 39371, 32776 },
    { 39373, 39368, 39378, 39381, 39380, 39375, 39374, 39372, 39376, 39371, 39369, 39377, 39382 },
    { 32788, 32789, 32771, 32790, 39369, 34588, 32829, 32831, 32830, X, X, X, X },
    { 34564, 34565, 39382 },
    { 34574, 32820, 34621, 32817, 32816, 34562, X, 34561, 34581, 32810, 32811 },
    { 34645, 34646 },
    { 32866, 32867 },
    { 32865, 32864, 32863 },
    { 37621, 37622, 37623, 37624, 37625, 37626, 37627, 37629, 37628, 37662, 34589, 39386, 34608, X, X, X, X, X, X,
      37681, 37682, 37683, 37685, 37686, X, 37711, 37712, 37713, 37661, 37714, 37768, 37766, 37767, 37763 },
    { 37631, 37632, 37633, 37634, 37635, 37636, 37637 },
    { 37641, 37642, 37643 },
    { 37646, 37647, 37648 },
    { 37651, 37652, 37653 },
    { 34612, 32785 },
};
const unsigned kImageless[] = { 34598, 34599, 34600, 32849, 32848, 34606, 34611, 32835, 32834, 32833, 32814, 37663,
    37664, 37665, 37666, 37672, 37673, 37676, 37677, 37678, 37688 };
// clang-format on

void drawImage(QPainter &p, QRect cell, unsigned id)
{
    if (id == unusedSlot)
        return;
    // A tile in a hue of its own, with a mark that tells neighbours apart.
    const QColor face = QColor::fromHsv(int((id * 47) % 360), 150, 200);
    const QRect r = cell.adjusted(1, 1, -2, -2);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(r), 3, 3);
    p.fillPath(tile, face);
    p.setPen(face.darker(160));
    p.drawPath(tile);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF c = QRectF(r).center();
    const qreal s = r.height() / 4.0;
    switch (id % 4) {
    case 0:
        p.drawEllipse(c, s, s);
        break;
    case 1:
        p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
        break;
    case 2: {
        QPolygonF t { { c.x(), c.y() - s }, { c.x() + s, c.y() + s }, { c.x() - s, c.y() + s } };
        p.drawPolygon(t);
        break;
    }
    default: {
        QPolygonF d { { c.x(), c.y() - s }, { c.x() + s, c.y() }, { c.x(), c.y() + s },
            { c.x() - s, c.y() } };
        p.drawPolygon(d);
        break;
    }
    }
    p.setBrush(Qt::NoBrush);
}
} // namespace

std::span<const std::vector<unsigned>> groups()
{
    return kGroups;
}

std::span<const unsigned> imagelessCommands()
{
    return kImageless;
}

QImage drawStrip(std::span<const unsigned> ids, QSize size, bool grey)
{
    QImage strip(size.width() * int(ids.size()), size.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (size_t i = 0; i < ids.size(); ++i)
        drawImage(p, QRect(QPoint(int(i) * size.width(), 0), size), ids[i]);
    p.end();
    return grey ? pf::ui::desaturated(strip) : strip;
}

} // namespace cmdimages
