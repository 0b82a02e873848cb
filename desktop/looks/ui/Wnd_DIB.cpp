/*
 * Loads a built-in picture once in Create and tiles it over the widget at each paint.
 */
#include "desktop/looks/ui/Wnd_DIB.h"

#include "desktop/looks/BuiltInPictures.h"

#include <QPainter>

CWnd_DIB::CWnd_DIB(QWidget *parent)
    : QWidget(parent)
{
}

bool CWnd_DIB::Create(int resource, int mode, const QRect &rect, QWidget *parent, int id)
{
    // Loaded first, so a failure returns before the parent, name or geometry change.
    m_picture = BuiltInPictures::Bitmap(resource);
    if (m_picture.isNull())
        return false;
    m_nMode = mode;
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(rect);
    show();
    return true;
}

void CWnd_DIB::paintEvent(QPaintEvent *)
{
    // A 100 x 100 picture in a 250 x 120 window gives three columns and two rows, the last cut to
    // 50 and 20 pixels.
    QPainter p(this);
    if (m_picture.isNull())
        return;
    // drawTiledPixmap cuts the last row and column itself.
    p.drawTiledPixmap(rect(), QPixmap::fromImage(m_picture));
}
