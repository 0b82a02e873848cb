#include "desktop/toolbars/CommandImageStrips.h"

#include "platform/ui/bars/CommandImages.h"

#include <QPainter>
#include <QTransform>

#include <QPainterPath>
#include <algorithm>
#include <cmath>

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

enum class Glyph {
    None,
    Back,
    Forward,
    Up,
    Home,
    Refresh,
    Stop,
    Print,
    Search,
    Mail,
    Folder,
    Sheet,
    Window,
    Grid,
    Globe,
    Star,
    Funnel,
    Drawers,
    Tabs,
    Cabinet,
    Camera,
    Gear,
    Cut,
    Copy,
    Paste,
    Delete,
    Undo,
    Exit,
    Help
};

Glyph glyphOf(unsigned id)
{
    static const std::pair<Glyph, std::vector<unsigned>> table[] = {
        { Glyph::Back, { 32818, 37621 } },
        { Glyph::Forward, { 32819, 37622 } },
        { Glyph::Up, { 34561 } },
        { Glyph::Home, { 34563, 37625, 34585, 34608 } },
        { Glyph::Refresh, { 37624, 32850, 34562, 34638, 32814 } },
        { Glyph::Stop, { 37623, 34641 } },
        { Glyph::Print, { 37629 } },
        { Glyph::Search, { 34612, 37626, 34572, 34566, 32785, 39368, 32822 } },
        { Glyph::Mail, { 32860, 37689, 37690, 32859 } },
        { Glyph::Folder, { 34575, 34607 } },
        { Glyph::Sheet, { 34571, 34601, 34626 } },
        { Glyph::Window, { 32816, 32810, 32811, 32817 } },
        { Glyph::Grid, { 34574, 34576, 34577, 34578, 34579, 34621 } },
        { Glyph::Globe, { 34581, 32863 } },
        { Glyph::Star, { 34589, 39386, 37627 } },
        { Glyph::Funnel, { 34588, 34609, 34610, 32778, 39380 } },
        { Glyph::Drawers, { 34586, 39373, 34592 } },
        { Glyph::Tabs, { 34587, 34646, 34645, 39375 } },
        { Glyph::Cabinet, { 39372, 34591, 32777 } },
        { Glyph::Camera, { 39371, 32815, 32776 } },
        { Glyph::Gear, { 32788, 32791, 32796, 32771 } },
        { Glyph::Cut, { 34567, 37681 } },
        { Glyph::Copy, { 34568, 37682 } },
        { Glyph::Paste, { 34569, 37683 } },
        { Glyph::Delete, { 34570 } },
        { Glyph::Undo, { 34573, 37685 } },
        { Glyph::Exit, { 32768 } },
        { Glyph::Help, { 32769, 32821 } },
    };
    for (const auto &[glyph, ids] : table)
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return glyph;
    return Glyph::None;
}

// An arrow pointing right, in a 16 x 15 box.
QPolygonF rightArrow()
{
    return { { 2, 5.5 }, { 8, 5.5 }, { 8, 2 }, { 14, 7.5 }, { 8, 13 }, { 8, 9.5 }, { 2, 9.5 } };
}

// Draws a glyph in the 16 x 15 design box (the painter is scaled to the cell).
void drawGlyph(QPainter &p, Glyph glyph)
{
    const QColor ink(40, 40, 40);
    const QPen outline(ink, 1.0);
    auto shape = [&](const QPolygonF &poly, QColor fill) {
        p.setPen(QPen(fill.darker(170), 1.0));
        p.setBrush(fill);
        p.drawPolygon(poly);
    };
    auto sheet = [&](QRectF r) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(r);
        for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (glyph) {
    case Glyph::Back:
        shape(QTransform(-1, 0, 0, 1, 16, 0).map(rightArrow()), QColor(40, 150, 60));
        break;
    case Glyph::Forward:
        shape(rightArrow(), QColor(40, 150, 60));
        break;
    case Glyph::Up:
        shape(QTransform(0, -1, 1, 0, 0.5, 15.5).map(rightArrow()), QColor(40, 150, 60));
        break;
    case Glyph::Home:
        shape({ { 1, 8 }, { 8, 1.5 }, { 15, 8 }, { 13, 8 }, { 13, 14 }, { 3, 14 }, { 3, 8 } },
            QColor(230, 170, 60));
        p.setBrush(QColor(150, 80, 40));
        p.drawRect(QRectF(6.5, 9.5, 3, 4.5));
        break;
    case Glyph::Refresh: {
        p.setPen(QPen(QColor(40, 100, 200), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        shape({ { 9, 0.5 }, { 14, 3.5 }, { 9, 6.5 } }, QColor(40, 100, 200));
        break;
    }
    case Glyph::Stop: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const qreal a = (22.5 + 45 * i) * M_PI / 180;
            octagon << QPointF(8 + 6.5 * std::cos(a), 7.5 + 6.5 * std::sin(a));
        }
        shape(octagon, QColor(210, 40, 40));
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(5.5, 5), QPointF(10.5, 10));
        p.drawLine(QPointF(10.5, 5), QPointF(5.5, 10));
        break;
    }
    case Glyph::Print:
        sheet(QRectF(4, 1, 8, 6));
        p.setPen(outline);
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(1.5, 6.5, 13, 5.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4));
        break;
    case Glyph::Search:
        p.setPen(QPen(ink, 1.4));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
        p.setPen(QPen(QColor(120, 70, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
        break;
    case Glyph::Mail:
        p.setPen(outline);
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF { { 1.5, 3.5 }, { 8, 9 }, { 14.5, 3.5 } });
        break;
    case Glyph::Folder:
        shape({ { 1, 3 }, { 6, 3 }, { 7.5, 4.5 }, { 15, 4.5 }, { 15, 13.5 }, { 1, 13.5 } },
            QColor(240, 200, 80));
        break;
    case Glyph::Sheet:
        sheet(QRectF(3, 1, 10, 13));
        break;
    case Glyph::Window:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.setBrush(QColor(40, 90, 190));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        break;
    case Glyph::Grid:
        p.setPen(QPen(QColor(40, 90, 190).darker(150), 1.0));
        p.setBrush(QColor(90, 140, 220));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(QRectF(2 + 6.5 * c, 1.5 + 6.5 * r, 5, 5));
        break;
    case Glyph::Globe:
        p.setPen(QPen(QColor(20, 90, 160), 1.0));
        p.setBrush(QColor(120, 190, 240));
        p.drawEllipse(QRectF(1.5, 1, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1, 6, 13));
        p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal a = (-90 + 36 * i) * M_PI / 180, r = i % 2 ? 2.8 : 6.8;
            star << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        shape(star, QColor(250, 200, 40));
        break;
    }
    case Glyph::Funnel:
        shape({ { 1.5, 2 }, { 14.5, 2 }, { 9.5, 8 }, { 9.5, 14 }, { 6.5, 12 }, { 6.5, 8 } },
            QColor(90, 160, 220));
        break;
    case Glyph::Drawers:
        p.setPen(outline);
        p.setBrush(QColor(200, 150, 90));
        p.drawRect(QRectF(2.5, 1.5, 11, 12));
        p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
        p.setBrush(ink);
        p.drawRect(QRectF(7, 4, 2, 1));
        p.drawRect(QRectF(7, 10, 2, 1));
        break;
    case Glyph::Tabs:
        p.setPen(outline);
        p.setBrush(QColor(255, 240, 180));
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
        p.drawRect(QRectF(1.5, 2.5, 5, 3));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(6.5, 3, 4.5, 2.5));
        break;
    case Glyph::Cabinet:
        p.setPen(outline);
        p.setBrush(QColor(150, 150, 170));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        for (qreal y : { 5.5, 9.5 })
            p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
        break;
    case Glyph::Camera:
        p.setPen(outline);
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(1.5, 4.5, 13, 8.5));
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(QColor(160, 200, 240));
        p.drawEllipse(QRectF(5, 6, 6, 6));
        break;
    case Glyph::Gear: {
        p.setPen(QPen(QColor(90, 90, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const qreal a = 45 * i * M_PI / 180;
            p.drawLine(QPointF(8 + 4 * std::cos(a), 7.5 + 4 * std::sin(a)),
                QPointF(8 + 6.5 * std::cos(a), 7.5 + 6.5 * std::sin(a)));
        }
        p.setPen(QPen(QColor(60, 60, 60), 1.0));
        p.setBrush(QColor(170, 170, 170));
        p.drawEllipse(QRectF(3.5, 3, 9, 9));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6.5, 6, 3, 3));
        break;
    }
    case Glyph::Cut:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 9.5, 4, 4));
        p.drawEllipse(QRectF(10, 9.5, 4, 4));
        p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
        break;
    case Glyph::Copy:
        sheet(QRectF(1.5, 1.5, 8, 9));
        sheet(QRectF(6.5, 5, 8, 9));
        break;
    case Glyph::Paste:
        p.setPen(outline);
        p.setBrush(QColor(200, 150, 90));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        sheet(QRectF(6.5, 5.5, 8, 9));
        break;
    case Glyph::Delete:
        p.setPen(QPen(QColor(210, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3), QPointF(12.5, 12));
        p.drawLine(QPointF(12.5, 3), QPointF(3.5, 12));
        break;
    case Glyph::Undo:
        p.setPen(QPen(QColor(40, 100, 200), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4, 4, 10, 9), -90 * 16, 180 * 16);
        p.drawLine(QPointF(9, 4), QPointF(4.5, 4));
        shape({ { 1.5, 4 }, { 5.5, 0.5 }, { 5.5, 7.5 } }, QColor(40, 100, 200));
        break;
    case Glyph::Exit:
        p.setPen(outline);
        p.setBrush(QColor(160, 100, 60));
        p.drawRect(QRectF(3.5, 1.5, 8, 13));
        p.setBrush(QColor(250, 220, 80));
        p.drawEllipse(QRectF(8.5, 7.5, 2, 2));
        break;
    case Glyph::Help:
        p.setPen(QPen(QColor(20, 90, 160), 1.0));
        p.setBrush(QColor(60, 130, 210));
        p.drawEllipse(QRectF(1.5, 1, 13, 13));
        // A question mark of strokes (no fonts: the strips are drawn headless too).
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(5.5, 3.5, 5, 4.5), -60 * 16, 240 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 11.8));
        break;
    case Glyph::None:
        break;
    }
}

void drawImage(QPainter &p, QRect cell, unsigned id)
{
    if (id == unusedSlot)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    if (const Glyph glyph = glyphOf(id); glyph != Glyph::None) {
        p.save();
        p.translate(cell.topLeft());
        p.scale(cell.width() / 16.0, cell.height() / 15.0);
        drawGlyph(p, glyph);
        p.restore();
        return;
    }
    // Commands without a picture of their own: a tile in a hue of its own,
    // with a mark that tells neighbours apart.
    const QColor face = QColor::fromHsv(int((id * 47) % 360), 150, 200);
    const QRect r = cell.adjusted(1, 1, -2, -2);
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
