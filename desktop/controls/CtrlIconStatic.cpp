/*
 * Fills the widget's face, then draws the chosen pixmap unscaled; the list is only borrowed and
 * read at each paint.
 */
#include "desktop/controls/CtrlIconStatic.h"

#include <QPainter>

void CCtrlIconStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!m_pImageList || m_nImage < 0 || m_nImage >= m_pImageList->size())
        return;
    const QPixmap &image = m_pImageList->at(m_nImage);
    p.drawPixmap((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}
