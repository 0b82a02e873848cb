#pragma once
// A button that paints itself in every kind (push button, check box,
// three-state box, radio button): themed when the theme library is usable,
// with classic frames otherwise. Check and radio buttons act like links:
// checked ones are bold, the one under the mouse underlined (unless the
// focus came from the keyboard). A click or a space release sends one
// command (code 0, or 3 when the press began with a double click); with
// BS_NOTIFY the parent hears mouse enter (6, 0x10) and leave (6, 0x20)
// and focus in and out.
//
// Style bits are the BS_* values of XPButtonLogic.h. The window sizes
// itself to its text while auto size is on.

#include "desktop/controls/VisualStyles.h"
#include "desktop/controls/core/XPButtonLogic.h"

#include <QFont>
#include <QWidget>

class CCtrlXPButton : public QWidget
{
    Q_OBJECT
public:
    CCtrlXPButton(const QString &text, unsigned style, QWidget *parent = nullptr);
    ~CCtrlXPButton() override;

    int GetCheck() const { return m_check; }
    void SetCheck(int check);
    int visualState() const { return m_visual; }
    bool keyboardFocus() const { return m_keyboardFocus; }
    unsigned buttonStyle() const { return m_style; }
    void setAutoSize(bool on);
    // Builds the four fonts from the given one and sizes the window again.
    void SetFont(const QFont &font);
    void AutoSize();

signals:
    // The WM_COMMAND the parent gets: code 0, or 3 after a double click.
    void command(int id, int code);
    // The BS_NOTIFY notices: (6, 0x10) entered, (6, 0x20) left.
    void notice(int code, int flags);
    void focusNotice(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void recompute();
    void toggle();
    void sendCommand(int code);
    unsigned kind() const { return m_style & 0xF; }
    bool isPush() const { return kind() == xpbutton::BS_PUSHBUTTON || kind() == xpbutton::BS_DEFPUSHBUTTON; }

    QString m_text;
    unsigned m_style;
    int m_checkWidth = 13;
    int m_checkHeight = 13;
    QFont m_normal, m_bold, m_underline, m_boldUnderline;
    int m_check = 0;
    int m_visual = 0;
    QPoint m_mouse { -1, -1 };
    bool m_spaceDown = false;
    bool m_tracking = false;
    bool m_mouseDown = false;
    bool m_doubleClick = false;
    bool m_focused = false;
    bool m_autoSize = true;
    bool m_keyboardFocus = false;
    bool m_themesUsable = false;
    HTHEME m_theme = nullptr;
};
