#include "desktop/controls/CtrlXPButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

using namespace xpbutton;

CCtrlXPButton::CCtrlXPButton(const QString &text, unsigned style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_checkWidth = QWidget::style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    m_checkHeight = QWidget::style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    m_themesUsable = LoadThemeLibrary();
    // The one-time set-up: fonts from the parent's, the state, the theme.
    SetFont(parent ? parent->font() : QApplication::font());
    m_visual = isEnabled() ? 0 : -1;
    if (m_themesUsable)
        m_theme = ThemeOpen(this, QStringLiteral("BUTTON"));
}

CCtrlXPButton::~CCtrlXPButton()
{
    if (m_theme)
        ThemeClose(m_theme);
}

void CCtrlXPButton::SetFont(const QFont &font)
{
    QFont base = font;
    base.setItalic(false);
    m_normal = base;
    m_normal.setWeight(QFont::Normal);
    m_normal.setUnderline(false);
    m_underline = m_normal;
    m_underline.setUnderline(true);
    m_bold = base;
    m_bold.setWeight(QFont::Bold);
    m_bold.setUnderline(false);
    m_boldUnderline = m_bold;
    m_boldUnderline.setUnderline(true);
    setFont(m_normal);
    AutoSize();
}

void CCtrlXPButton::setAutoSize(bool on)
{
    m_autoSize = on;
    AutoSize();
}

void CCtrlXPButton::AutoSize()
{
    if (!m_autoSize)
        return;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    const QFontMetrics bold(m_bold);
    int widest = 0;
    for (const QString &l : lines) {
        QString shown = l;
        shown.remove(QLatin1Char('&'));
        widest = std::max(widest, bold.horizontalAdvance(shown));
    }
    const int lineHeight = QFontMetrics(m_boldUnderline).height();
    const Size s = autoSize(m_style, widest, int(lines.size()), lineHeight, m_checkWidth, m_checkHeight);
    resize(s.width, s.height);
}

void CCtrlXPButton::SetCheck(int check)
{
    const int c = check & 3;
    if (c == m_check)
        return;
    m_check = c;
    update();
}

void CCtrlXPButton::recompute()
{
    const bool inside = rect().contains(m_mouse);
    const int v = xpbutton::visualState(
        isEnabled(), m_spaceDown, inside, m_mouseDown, QWidget::mouseGrabber() == this);
    if (v != m_visual) {
        m_visual = v;
        update();
    }
}

void CCtrlXPButton::toggle()
{
    const int c = toggledCheck(m_style, m_check);
    if (c != m_check) {
        m_check = c;
        update();
    }
}

void CCtrlXPButton::sendCommand(int code)
{
    bool ok = false;
    const int id = objectName().toInt(&ok);
    emit command(ok ? id : 0, code);
}

void CCtrlXPButton::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_mouse = event->position().toPoint();
    m_mouseDown = true;
    setFocus(Qt::MouseFocusReason);
    grabMouse();
    recompute();
    repaint();
}

void CCtrlXPButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton)
        m_doubleClick = true;
}

void CCtrlXPButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isEnabled() || !m_mouseDown || event->button() != Qt::LeftButton)
        return;
    m_mouseDown = false;
    m_mouse = event->position().toPoint();
    releaseMouse();
    recompute();
    if (rect().contains(m_mouse)) {
        toggle();
        const int code = m_doubleClick ? 3 : 0;
        m_doubleClick = false;
        sendCommand(code);
    }
}

void CCtrlXPButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    if (!m_tracking) {
        m_tracking = true;
        if (m_style & BS_NOTIFY)
            emit notice(6, 0x10);
    }
    m_mouse = event->position().toPoint();
    recompute();
}

void CCtrlXPButton::leaveEvent(QEvent *)
{
    m_mouse = QPoint(-1, -1);
    m_tracking = false;
    recompute();
    if (m_style & BS_NOTIFY)
        emit notice(6, 0x20);
}

void CCtrlXPButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_focused && isEnabled()
        && QWidget::mouseGrabber() != this) {
        m_spaceDown = true;
        recompute();
    }
    event->accept();
}

void CCtrlXPButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        recompute();
        toggle();
        sendCommand(0);
    }
    event->accept();
}

void CCtrlXPButton::focusInEvent(QFocusEvent *)
{
    m_focused = true;
    if (!m_keyboardFocus && !m_mouseDown && !(QApplication::mouseButtons() & Qt::LeftButton))
        m_keyboardFocus = true;
    if (m_style & BS_NOTIFY)
        emit focusNotice(true);
    update();
}

void CCtrlXPButton::focusOutEvent(QFocusEvent *)
{
    m_focused = false;
    m_spaceDown = false;
    m_keyboardFocus = false;
    if (m_style & BS_NOTIFY)
        emit focusNotice(false);
    update();
}

void CCtrlXPButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_visual = isEnabled() ? 0 : -1;
        update();
    } else if (event->type() == QEvent::StyleChange) {
        if (m_theme)
            ThemeClose(m_theme);
        m_theme = m_themesUsable ? ThemeOpen(this, QStringLiteral("BUTTON")) : nullptr;
    }
    QWidget::changeEvent(event);
}

void CCtrlXPButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect client = rect();
    bool leftText = (m_style & BS_LEFTTEXT) != 0;
    if (layoutDirection() == Qt::RightToLeft)
        leftText = !leftText;
    const bool themed = m_themesUsable && m_theme;
    const bool isDefault = kind() == BS_DEFPUSHBUTTON || hasFocus();
    QRect square;
    if (!isPush()) {
        const int y = (m_style & BS_MULTILINE) ? 0 : (client.height() - m_checkHeight) / 2;
        square = QRect(leftText ? client.right() + 1 - m_checkWidth : 0, y, m_checkWidth, m_checkHeight);
    }
    const ThemePartState ps = themePartState(m_style, m_visual, m_check, isDefault);
    if (ps.part != 0) {
        const QRect target = isPush() ? client : square;
        if (!themed || ThemeDrawBackground(m_theme, &p, ps.part, ps.state, target, nullptr) != pf::S_OK) {
            // The classic frame controls.
            const QPalette &pal = palette();
            if (isPush()) {
                QRect r = client;
                if (isDefault && m_visual != -1) {
                    p.setPen(pal.color(QPalette::Shadow));
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                    r.adjust(1, 1, -1, -1);
                }
                qDrawWinButton(&p, r, pal, m_visual == 1, nullptr);
            } else {
                qDrawWinPanel(
                    &p, square, pal, true, &pal.brush(m_visual == -1 ? QPalette::Button : QPalette::Base));
                if (m_check != 0) {
                    p.setPen(QPen(m_visual == -1 || m_check == 2 ? pal.color(QPalette::Dark)
                                                                 : pal.color(QPalette::Text),
                        2));
                    if (kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON)
                        p.drawEllipse(square.center(), 2, 2);
                    else
                        p.drawPolyline(QPolygon({ square.topLeft() + QPoint(3, 6),
                            square.topLeft() + QPoint(5, 9), square.topLeft() + QPoint(10, 3) }));
                }
            }
        }
    }
    // Font: link-like for check and radio buttons.
    QFont f = m_normal;
    if (!isPush()) {
        const bool checked
            = m_check != 0 && !((kind() == BS_CHECKBOX || kind() == BS_AUTOCHECKBOX) && m_check == 2);
        const bool hover = (m_visual == 2 || m_visual == 1) && !m_keyboardFocus;
        f = checked ? (hover ? m_boldUnderline : m_bold) : (hover ? m_underline : m_normal);
    }
    p.setFont(f);
    p.setPen(palette().color(m_visual == -1 ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
    QRect text;
    int align = Qt::AlignLeft;
    if (isPush()) {
        text = client.adjusted(2, 2, -2, -2);
        align = Qt::AlignHCenter;
    } else if (leftText) {
        text = QRect(0, 0, square.left() - (themed ? 11 : 9), client.height());
        align = Qt::AlignRight;
    } else {
        text = QRect(square.right() + 1 + (themed ? 3 : 5), 0, 0, client.height());
        text.setRight(client.right());
    }
    const int flags = (m_style & BS_MULTILINE)
        ? (align | Qt::TextWordWrap | Qt::AlignTop | Qt::TextShowMnemonic)
        : (align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic);
    p.drawText(text, flags, m_text);
    // Focus cue.
    if (m_focused && isPush()) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = client.adjusted(2, 2, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    } else if (m_focused && m_keyboardFocus && !isPush()) {
        QString shown = m_text;
        shown.remove(QLatin1Char('&'));
        const int width = p.fontMetrics().horizontalAdvance(shown.section(QLatin1Char('\n'), 0, 0));
        const int left = leftText ? text.right() - width - 2 : text.left() - 1;
        const int right = leftText ? text.right() : text.left() + width + 1;
        const int top = text.top();
        const int bottom = text.bottom() - 1;
        const QColor c = palette().color(QPalette::ButtonText);
        p.setPen(c);
        for (int x = left; x <= right; x += 2) {
            p.drawPoint(x, top);
            p.drawPoint(x, bottom);
        }
        for (int y = top; y <= bottom; y += 2) {
            p.drawPoint(left, y);
            p.drawPoint(right, y);
        }
    }
}
