/*
 * Turns key presses into a stored pair of accelerator flags and virtual key, and shows that pair
 * as text in a read-only line edit. The pair is the state and the text a view of it:
 * setCombination changes both, while held modifiers overwrite just the text until showText puts it
 * back. keyDown goes out after the pair is stored, so a listener can read it at once.
 */
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"

#include "platform/ui/keys/Accelerator.h"

#include <QKeyEvent>

using pf::ui::Accelerator;

CShortcutKeyCtrl::CShortcutKeyCtrl(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    showText();
}

void CShortcutKeyCtrl::setCombination(pf::u8 fVirt, pf::u16 key)
{
    m_key = key;
    // Key 0 drops the flags too, so an empty field has one form, 0 and 0; a real key gains the
    // virtual-key bit even when the caller left it out.
    m_flags = key ? pf::u8(fVirt | Accelerator::VirtKey) : 0;
    showText();
}

void CShortcutKeyCtrl::showText()
{
    setText(m_key ? pf::ui::keyText(m_flags, m_key, pf::ui::KeyTextForm::Pages) : QString());
}

bool CShortcutKeyCtrl::event(QEvent *e)
{
    // Every key is ours while the field has the focus, before any shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void CShortcutKeyCtrl::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int k = event->key();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    // Tab and Shift+Tab move the focus; Tab with Ctrl or Alt goes on and can become a combination.
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (plain) {
            emit enterPressed();
            return;
        }
        if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
            emit pickRequested();
            return;
        }
    }
    const unsigned vk = pf::ui::virtualKeyOf(event);
    // The keypad's navigation keys with Num Lock off, and the lock keys.
    const bool keypadNavigation = (mods & Qt::KeypadModifier) && ((vk >= 0x21 && vk <= 0x28) || vk == 0x0C);
    // The same codes without the keypad modifier pass on, so the separate navigation keys can be
    // typed as combinations.
    if (keypadNavigation || vk == 0x14 || vk == 0x90 || vk == 0x91) {
        event->accept();
        return;
    }
    const std::optional<Accelerator> a = pf::ui::acceleratorOf(event);
    event->accept();
    if (!a) {
        // Modifiers alone: show them until a key comes.
        QString text;
        if (mods & Qt::ControlModifier)
            text += QStringLiteral("Ctrl + ");
        if (mods & Qt::ShiftModifier)
            text += QStringLiteral("Shift + ");
        if (mods & Qt::AltModifier)
            text += QStringLiteral("Alt + ");
        if (!text.isEmpty())
            setText(text);
        return;
    }
    setCombination(a->fVirt, a->key);
    emit keyDown();
}

void CShortcutKeyCtrl::keyReleaseEvent(QKeyEvent *event)
{
    // A modifier let go without a key: back to the combination.
    showText();
    QLineEdit::keyReleaseEvent(event);
}

void CShortcutKeyCtrl::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusGained();
}

void CShortcutKeyCtrl::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusLost();
}
