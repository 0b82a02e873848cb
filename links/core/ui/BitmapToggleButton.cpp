#include "links/core/ui/BitmapToggleButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

CBitmapToggleButton::CBitmapToggleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setMouseTracking(false);
}

QPixmap CBitmapToggleButton::bitmap(int id)
{
    // A pin: upright (on, held) or tilted (off); the second pair is drawn
    // on a dark ground for the dark style.
    QPixmap pm(16, 16);
    const bool dark = id == 131 || id == 132;
    const bool on = id == 129 || id == 132;
    pm.fill(dark ? QColor(64, 64, 64) : QPalette().color(QPalette::Button));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = dark ? Qt::white : Qt::black;
    p.setPen(QPen(ink, 1.2));
    p.translate(8, 8);
    if (!on)
        p.rotate(-45);
    p.setBrush(on ? QColor(200, 0, 0) : QColor(160, 160, 160));
    p.drawEllipse(QPointF(0, -3.5), 3, 3);
    p.drawLine(QPointF(0, -0.5), QPointF(0, 6));
    return pm;
}

void CBitmapToggleButton::LoadBitmaps()
{
    m_bmpOn = bitmap(m_nStyle ? 132 : 129);
    m_bmpOff = bitmap(m_nStyle ? 131 : 130);
    if (m_bSizeToBitmap)
        resize(m_bmpOn.size());
    updateGeometry();
    update();
}

void CBitmapToggleButton::SetState(int state)
{
    m_nState = state;
    update();
}

QSize CBitmapToggleButton::sizeHint() const
{
    return m_bmpOn.isNull() ? QSize(16, 16) : m_bmpOn.size();
}

void CBitmapToggleButton::paintEvent(QPaintEvent *)
{
    const bool showOn = m_nState != 0 || (m_bPressed && m_bHot);
    const QPixmap &pm = showOn ? m_bmpOn : m_bmpOff;
    if (pm.isNull())
        return;
    QPainter p(this);
    const QRect r = rect();
    QPoint at(0, 0);
    // Centred when smaller, from the top-left corner (clipped) otherwise.
    if (pm.width() < r.width() && pm.height() < r.height())
        at = QPoint((r.width() - pm.width()) / 2, (r.height() - pm.height()) / 2);
    p.drawPixmap(at, pm);
}

void CBitmapToggleButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bPressed = true;
    m_bHot = true;
    grabMouse();
    update();
}

void CBitmapToggleButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bPressed)
        return;
    const bool hot = rect().contains(event->position().toPoint());
    if (hot != m_bHot) {
        m_bHot = hot;
        update();
    }
}

void CBitmapToggleButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return;
    releaseMouse();
    m_bPressed = false;
    if (rect().contains(event->position().toPoint())) {
        m_nState = m_nState ? 0 : 1;
        update();
    }
    // The owner hears of every release, also one outside the button.
    emit clicked(m_nState != 0);
}
