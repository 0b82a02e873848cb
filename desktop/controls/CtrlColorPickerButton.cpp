/*
 * Paints a colour picker as a combo field: frame, optional text, swatch and a drop arrow at the
 * right. swatchRect and arrowWidth divide the widget, and paintEvent places its parts from them.
 * visualState combines the button's enabled and down states with m_hover, which the enter and
 * leave handlers keep, to choose the look of the arrow.
 */
#include "desktop/controls/CtrlColorPickerButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CCtrlColorPickerButton::CCtrlColorPickerButton(QWidget *parent)
    : pf::ui::ColorPickerButton(
        parent, 40, 4, QColor(), QSize(18, 18), QStringLiteral("Default"), QStringLiteral("Custom..."))
{
    setAttribute(Qt::WA_Hover);
}

CCtrlColorPickerButton::CCtrlColorPickerButton(
    QWidget *parent, const QString &defaultText, const QString &customText)
    : pf::ui::ColorPickerButton(parent, 40, 4, QColor(), QSize(18, 18), defaultText, customText)
{
    setAttribute(Qt::WA_Hover);
}

int CCtrlColorPickerButton::arrowWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
}

// Disabled wins over pressed, and pressed over hot.
int CCtrlColorPickerButton::visualState() const
{
    if (!isEnabled())
        return -1;
    if (isDown())
        return 1;
    return m_hover ? 2 : 0;
}

// With text the swatch is a bar 7 high near the bottom: a widget of 100 by 24 with an arrow width
// of 18 gives x 5 to 78 and y 12 to 18, and the text goes above it. Without text it fills the
// field, here x 3 to 80 and y 3 to 20.
QRect CCtrlColorPickerButton::swatchRect() const
{
    const QRect item = rect();
    if (!text().isEmpty()) {
        const QRect area = item.adjusted(5, 0, -(arrowWidth() + 3), -5);
        return QRect(area.left(), area.bottom() + 1 - kColorBarHeight, area.width(), kColorBarHeight);
    }
    return item.adjusted(3, 3, -(1 + arrowWidth()), -3);
}

void CCtrlColorPickerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect item = rect();
    p.fillRect(item, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Highlight));
    // drawRect with a one pixel pen covers one pixel more than the rectangle's size, hence the -1.
    p.drawRect(item.adjusted(0, 0, -1, -1));
    const QRect swatch = swatchRect();
    if (!text().isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(QRect(swatch.left(), 0, swatch.width(), swatch.top()),
            Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    // With no valid colour, or when disabled, the swatch frame stays empty.
    if (color().isValid() && isEnabled())
        p.fillRect(swatch.adjusted(1, 1, -1, -1), color());
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = item.adjusted(2, 2, -arrowWidth(), -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
    QStyleOptionButton arrowPanel;
    arrowPanel.initFrom(this);
    arrowPanel.rect
        = QRect(item.right() + 1 - arrowWidth(), item.top() + 1, arrowWidth() - 1, item.height() - 2);
    const int state = visualState();
    arrowPanel.state |= state == 1 ? QStyle::State_Sunken : QStyle::State_Raised;
    if (state == 2)
        arrowPanel.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &arrowPanel, &p, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = arrowPanel.rect.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
}

void CCtrlColorPickerButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    pf::ui::ColorPickerButton::enterEvent(event);
}

void CCtrlColorPickerButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    pf::ui::ColorPickerButton::leaveEvent(event);
}
