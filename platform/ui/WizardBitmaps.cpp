/*
 * Paints the wizard pictures on demand: wizardBitmap picks size and orientation by resource id,
 * and drawPicture fills a gradient and lays three panes over it.
 */
#include "platform/ui/WizardBitmaps.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Drawn rather than shipped: a blue band with a few stacked "desktop" panes.
QPixmap drawPicture(QSize size, bool tall)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, tall ? 0 : size.width(), tall ? size.height() : 0);
    g.setColorAt(0, QColor(0x1F, 0x3A, 0x93));
    g.setColorAt(1, QColor(0x6F, 0x9F, 0xE8));
    p.fillRect(pixmap.rect(), g);
    const int w = size.width();
    const int unit = tall ? w / 5 : w / 6;
    for (int i = 0; i < 3; ++i) {
        // Each pane is shifted by half a unit: at 164x314 the unit is 32, so the 64-pixel panes
        // start at x 32, 48, 64 and y 104, 120, 136.
        const QRect pane(
            unit + i * unit / 2, (tall ? size.height() / 3 : unit) + i * unit / 2, unit * 2, unit * 2);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(255, 255, 255, 60 + 50 * i));
        p.drawRoundedRect(pane, 2, 2);
    }
    return pixmap;
}

} // namespace

QPixmap wizardBitmap(int resourceId)
{
    switch (resourceId) {
    case 722:
        return drawPicture(QSize(164, 314), true);
    case 724:
    case 828:
        return drawPicture(QSize(49, 49), false);
    default:
        // An unknown id gives a null pixmap.
        return {};
    }
}
