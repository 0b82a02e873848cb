/*
 * Paints one store icon over a button-coloured background, large or small as chosen at
 * construction. The store is asked at paint time, so until m_pStore is set just the background
 * shows.
 */
#include "desktop/looks/ui/ImageStatic.h"

#include "desktop/looks/ZR_Images.h"
#include "platform/image/ImageList.h"

#include <QPainter>

CImageStatic::CImageStatic(bool small, QWidget *parent)
    : QWidget(parent)
    , m_bSmall(small)
{
}

void CImageStatic::SetImage(const CGuid &id, bool disabled)
{
    m_image = id;
    m_bDisabled = disabled;
    // A hidden control gets its paint event when it is shown.
    if (isVisible())
        repaint();
}

void CImageStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!m_pStore)
        return;
    const QSize size = m_pStore->GetImageSize(!m_bSmall);
    // Truncated towards zero, as a smaller control centres with negative offsets.
    const int x = (width() - size.width()) / 2;
    // An icon 32 high in a control 15 high gives -17 / 2 = -8.
    const int y = (height() - size.height()) / 2;
    m_pStore->DrawIcon(&p, m_image, x, y, pf::image::ImageList::transparent, !m_bSmall, m_bDisabled);
}
