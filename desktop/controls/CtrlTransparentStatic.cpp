#include "desktop/controls/CtrlTransparentStatic.h"

#include <QPainter>

CCtrlTransparentStatic::CCtrlTransparentStatic(bool autoDelete, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    if (autoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
}

int CCtrlTransparentStatic::textFlags() const
{
    int flags = 0;
    if (m_style & 0x1)
        flags |= Qt::AlignHCenter;
    else if (m_style & 0x2)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    flags |= (m_style & 0x200) ? Qt::AlignVCenter : Qt::AlignTop;
    if (!(m_style & 0xB))
        flags |= Qt::TextWordWrap;
    return flags;
}

void CCtrlTransparentStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(parentWidget() ? parentWidget()->font() : font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), textFlags(), m_text);
}
