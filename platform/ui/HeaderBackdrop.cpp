/*
 * Fills the widget, draws the bottom edge and the picture over that, and returns the rectangle
 * left beside the picture. An icon takes precedence over a bitmap, and with neither the whole
 * widget is returned.
 */
#include "platform/ui/HeaderBackdrop.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

QRect paintHeaderBackdrop(
    QPainter &p, const QWidget &w, const QColor &background, bool bottomEdge, const HeaderPicture &picture)
{
    const int width = w.width();
    const int height = w.height();
    p.fillRect(w.rect(), background);
    if (bottomEdge) {
        // EDGE_ETCHED along the bottom: a shadow line over a highlight line.
        p.setPen(w.palette().color(QPalette::Dark));
        p.drawLine(0, height - 2, width - 1, height - 2);
        p.setPen(w.palette().color(QPalette::Light));
        p.drawLine(0, height - 1, width - 1, height - 1);
    }
    QRect area = w.rect();
    if (picture.icon) {
        // The icon sits 10 pixels into its column: on the right of a widget 300 wide it starts at
        // 258 and covers up to 289.
        const int x = picture.right ? width - 52 + 10 : 10;
        picture.icon->paint(&p, QRect(x, (height - 32) / 2, 32, 32));
        (picture.right ? area.setRight(width - 52) : area.setLeft(52));
    } else if (picture.bitmap) {
        const int bw = picture.bitmap->width();
        const int x = picture.right ? width - bw - 20 : 0;
        p.drawPixmap(x, (height - picture.bitmap->height()) / 2, *picture.bitmap);
        (picture.right ? area.setRight(width - bw - 20) : area.setLeft(bw + 20));
    }
    return area;
}
