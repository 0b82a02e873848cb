#pragma once
// The key field of the shortcut pages: shows one key combination ("Ctrl +
// Shift + A") typed into it. Every key press with a virtual key becomes the
// combination, except the keypad's navigation keys without Num Lock and the
// lock keys, which it swallows, and Tab (focus), Enter and Ctrl+Enter, which
// it reports to the page. Holding modifiers alone shows them.
//
// Threading: the UI thread.

#include "platform/core/Types.h"

#include <QLineEdit>

class CShortcutKeyCtrl : public QLineEdit
{
    Q_OBJECT
public:
    explicit CShortcutKeyCtrl(QWidget *parent = nullptr);

    // The combination: accelerator flags (0: none) and virtual key.
    pf::u8 flags() const { return m_flags; }
    pf::u16 key() const { return m_key; }
    bool hasCombination() const { return m_key != 0; }
    void setCombination(pf::u8 fVirt, pf::u16 key);
    void clearCombination() { setCombination(0, 0); }

signals:
    // A combination was typed (also when the field became empty).
    void keyDown();
    void enterPressed();
    void pickRequested();
    void focusGained();
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showText();

    pf::u8 m_flags = 0;
    pf::u16 m_key = 0;
};
