/*
 * Adds a button and an icon area to a line edit, painted over it inside text margins that keep the
 * text clear of them. Setters that change the geometry go through relayout, which recomputes those
 * margins. A click is a left press and release on the button, tracked in m_pressed and m_hot; it
 * ends in OnButtonClicked, as does the hot key. SetReadOnly and SetReadOnlyColors rebuild the
 * palette through applyColors.
 */
#include "desktop/controls/CtrlDropEditBase.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CCtrlDropEditBase::CCtrlDropEditBase(QWidget *parent)
    : QLineEdit(parent)
    , m_buttonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent))
    , m_readOnlyText(palette().color(QPalette::WindowText))
    , m_readOnlyBackground(palette().color(QPalette::Button))
{
    // The hot look needs mouse moves that arrive without a button held.
    setMouseTracking(true);
    relayout();
}

// A button width of 17 and an icon area of 20 give margins of 20 left and 17 right, or 37 and 0
// with the button on the left. The test for no button must match the one in GetButtonRect, or the
// text would run under the button or leave a gap.
void CCtrlDropEditBase::relayout()
{
    const int button = m_kind == NoButton || m_buttonWidth <= 0 ? 0 : m_buttonWidth;
    setTextMargins(m_iconArea + (m_onLeft ? button : 0), 0, m_onLeft ? 0 : button, 0);
    update();
}

void CCtrlDropEditBase::SetButtonKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    relayout();
}

void CCtrlDropEditBase::SetButtonOnLeft(bool left)
{
    m_onLeft = left;
    relayout();
}

void CCtrlDropEditBase::SetButtonWidth(int width)
{
    m_buttonWidth = width;
    relayout();
}

void CCtrlDropEditBase::SetIconAreaWidth(int width)
{
    m_iconArea = std::max(0, width);
    relayout();
}

void CCtrlDropEditBase::SetIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void CCtrlDropEditBase::SetHotKey(int key, int modifiers)
{
    m_hotKey = key;
    m_hotModifiers = modifiers;
}

void CCtrlDropEditBase::SetReadOnlyColors(const QColor &text, const QColor &background)
{
    m_readOnlyText = text;
    m_readOnlyBackground = background;
    applyColors();
}

// The line edit's own setReadOnly changes the mode but not the colours, so a direct call to it
// would leave the old palette in place.
void CCtrlDropEditBase::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    applyColors();
}

void CCtrlDropEditBase::applyColors()
{
    // Starting from the parent's palette drops the read-only colours when the edit becomes
    // writable again.
    QPalette pal = parentWidget() ? parentWidget()->palette() : QPalette();
    if (isReadOnly()) {
        pal.setColor(QPalette::Base, m_readOnlyBackground);
        pal.setColor(QPalette::Text, m_readOnlyText);
    }
    // The line edit draws no caret while read-only, focused or not.
    setPalette(pal);
    update();
}

QRect CCtrlDropEditBase::GetButtonRect() const
{
    if (m_kind == NoButton || m_buttonWidth <= 0)
        return {};
    // In an edit narrower than the button, the button shrinks to the edit's width.
    const int w = std::min(m_buttonWidth, width());
    return m_onLeft ? QRect(0, 0, w, height()) : QRect(width() - w, 0, w, height());
}

void CCtrlDropEditBase::EndPress()
{
    m_pressed = false;
    m_hot = false;
    update();
}

void CCtrlDropEditBase::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    // Disabled takes precedence over read-only for the fill behind the icon.
    const QColor bk = !isEnabled() ? palette().color(QPalette::Button)
        : isReadOnly()             ? m_readOnlyBackground
                                   : palette().color(QPalette::Base);
    const QRect button = GetButtonRect();
    if (m_iconArea > 0) {
        const int left = m_onLeft ? button.width() : 0;
        const QRect area(left + 1, 2, m_iconArea, height() - 4);
        p.fillRect(area, bk);
        if (!m_icon.isNull())
            m_icon.paint(&p, QRect(area.left() + 2, (height() - 16) / 2, 16, 16));
    }
    // Another kind with a button width keeps its room in the margins but gets no drawing here.
    if (button.isEmpty() || (m_kind != PushButton && m_kind != ComboArrow))
        return;
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = button;
    opt.state |= looksPushed() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (m_hot && !m_pressed)
        opt.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
    if (m_kind == PushButton) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        QRect text = button.adjusted(2, 2, -2, -2);
        if (looksPushed())
            text.translate(1, 1);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, QStringLiteral("..."));
    } else {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(3, 3, -3, -3).translated(looksPushed() ? QPoint(1, 1) : QPoint());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    }
}

void CCtrlDropEditBase::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && HitButton(event->position().toPoint())) {
        if (isEnabled()) {
            m_pressed = true;
            m_hot = true;
            update();
        }
        return; // the button is frame, not text
    }
    QLineEdit::mousePressEvent(event);
}

void CCtrlDropEditBase::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = HitButton(event->position().toPoint());
    if (m_pressed || over != m_hot) {
        m_hot = over;
        update();
    }
    // While the button is held, moves are kept from the line edit, which would otherwise select
    // text.
    if (m_pressed)
        return;
    QLineEdit::mouseMoveEvent(event);
}

void CCtrlDropEditBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton) {
        const bool click = HitButton(event->position().toPoint());
        // The press is ended before OnButtonClicked, so code run from there finds m_pressed
        // already cleared. A release outside the button ends the press without a click.
        EndPress();
        if (click)
            OnButtonClicked();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CCtrlDropEditBase::keyPressEvent(QKeyEvent *event)
{
    if (isEnabled() && m_hotKey && event->key() == m_hotKey) {
        const Qt::KeyboardModifiers m = event->modifiers();
        // The modifiers asked for must be held, but others may be too: with ModCtrl alone,
        // Ctrl+Shift and the key also match. A hot key of 0 does not get this far.
        const bool held = (!(m_hotModifiers & ModCtrl) || (m & Qt::ControlModifier))
            && (!(m_hotModifiers & ModShift) || (m & Qt::ShiftModifier))
            && (!(m_hotModifiers & ModAlt) || (m & Qt::AltModifier));
        if (held) {
            if (m_pressed)
                EndPress();
            OnButtonClicked();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool CCtrlDropEditBase::event(QEvent *event)
{
    if (event->type() == dropDownClosedEvent) {
        // The pointer may have left the button while the drop-down had it.
        m_pressed = false;
        // Unlike EndPress, this leaves the button hot when the pointer is still over it.
        m_hot = HitButton(mapFromGlobal(QCursor::pos()));
        update();
        return true;
    }
    return QLineEdit::event(event);
}

void CCtrlDropEditBase::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A closing pop-up (a completion list) gives the focus back to an edit
    // being typed in: its text stays as it is.
    if (event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void CCtrlDropEditBase::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // A disabled widget gets no mouse release, so a press under way would stay set without this.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        EndPress();
}
