#pragma once
// The edit both drop-button edits share: a single-line edit with a button
// beside the text ("..." push button or a combo arrow, left or right) and an
// icon area left of the text. The button follows the mouse: pressed on it,
// it looks pushed only while the pointer is over it, and a release there
// clicks; a hot key clicks it too. Read-only controls take their own
// colours and hide the caret while focused.

#include <QEvent>
#include <QIcon>
#include <QLineEdit>

// What a drop-down sends the window it hung from when it closes, so that the
// window redraws its drop-down button.
inline constexpr QEvent::Type dropDownClosedEvent = QEvent::Type(QEvent::User + 100);

class CCtrlDropEditBase : public QLineEdit
{
    Q_OBJECT
public:
    enum ButtonKind { NoButton = 0, PushButton = 1, ComboArrow = 2 };
    // Hot-key modifier bits.
    enum { ModCtrl = 1, ModShift = 2, ModAlt = 4 };

    explicit CCtrlDropEditBase(QWidget *parent = nullptr);

    void SetButtonKind(int kind);
    int buttonKind() const { return m_kind; }
    void SetButtonOnLeft(bool left);
    void SetButtonWidth(int width);
    int buttonWidth() const { return m_buttonWidth; }
    void SetIconAreaWidth(int width);
    void SetIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }
    void SetHotKey(int key, int modifiers);
    void SetReadOnlyColors(const QColor &text, const QColor &background);
    void SetReadOnly(bool readOnly);

    // In widget coordinates; empty without a button.
    QRect GetButtonRect() const;
    bool HitButton(QPoint pos) const { return !GetButtonRect().isEmpty() && GetButtonRect().contains(pos); }
    bool isPressed() const { return m_pressed; }
    // Drawn as under the pointer.
    bool isHot() const { return m_hot; }
    // Pushed: pressed with the pointer over the button.
    bool looksPushed() const { return m_pressed && m_hot; }
    // Ends a press without a click.
    void EndPress();

protected:
    virtual void OnButtonClicked() = 0;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void relayout();
    void applyColors();
    int m_kind = PushButton;
    bool m_onLeft = false;
    int m_buttonWidth;
    int m_iconArea = 0;
    QIcon m_icon;
    int m_hotKey = 0;
    int m_hotModifiers = 0;
    QColor m_readOnlyText;
    QColor m_readOnlyBackground;
    bool m_pressed = false;
    bool m_hot = false;
};
