/*
 * Maps Qt key codes to virtual keys with a plain switch, and packs a key event into a message with
 * its modifiers. The two files call each other: virtualKeyOf uses virtualKey for keys that don't
 * depend on position, and keyMessage takes its key from virtualKeyOf.
 */
#include "platform/ui/keys/VirtualKeys.h"

#include "platform/ui/keys/Accelerator.h"

#include <QKeyEvent>

namespace pf::ui {

unsigned virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return unsigned(qtKey);
    // Both ranges are contiguous, so F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + unsigned(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Cancel:
        return 0x03;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_PageUp:
        return vk::PRIOR;
    case Qt::Key_PageDown:
        return vk::NEXT;
    case Qt::Key_End:
        return vk::END;
    case Qt::Key_Home:
        return vk::HOME;
    case Qt::Key_Select:
        return 0x29;
    case Qt::Key_Printer:
        return 0x2A;
    case Qt::Key_Execute:
        return 0x2B;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Help:
        return 0x2F;
    case Qt::Key_Menu:
        return vk::APPS;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    case Qt::Key_Backspace:
        return vk::BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the Shift remains visible in the event's
    // modifiers.
    case Qt::Key_Backtab:
        return vk::TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::RETURN;
    case Qt::Key_Escape:
        return vk::ESCAPE;
    case Qt::Key_Space:
        return vk::SPACE;
    case Qt::Key_Left:
        return vk::LEFT;
    case Qt::Key_Up:
        return vk::UP;
    case Qt::Key_Right:
        return vk::RIGHT;
    case Qt::Key_Down:
        return vk::DOWN;
    case Qt::Key_Insert:
        return vk::INSERT;
    case Qt::Key_Delete:
        return vk::DEL;
    default:
        return 0;
    }
}

// The modifiers are filled in even when the key has no virtual code; message then stays 0, which
// is what a handler must test. Alt decides the message whatever else is held, so Ctrl+Alt+A is
// also WM_SYSKEYDOWN.
KeyMessage keyMessage(const QKeyEvent *event)
{
    KeyMessage m;
    m.key = virtualKeyOf(event);
    m.ctrl = event->modifiers() & Qt::ControlModifier;
    m.shift = event->modifiers() & Qt::ShiftModifier;
    m.alt = event->modifiers() & Qt::AltModifier;
    if (m.key)
        m.message = m.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return m;
}

} // namespace pf::ui
