#include "desktop/looks/ui/PicturePreviewStatic.h"

#include <QPainter>

CPicturePreviewStatic::CPicturePreviewStatic(QWidget *parent)
    : QWidget(parent)
{
}

void CPicturePreviewStatic::SetPicture(const pf::image::Dib *picture)
{
    m_picture = picture;
    update();
}

void CPicturePreviewStatic::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    ++m_repaints;
    repaint();
}

void CPicturePreviewStatic::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(182, 182, 182));
    if (m_picture)
        DrawPicture(*m_picture, &painter, rect(), m_mode);
}
