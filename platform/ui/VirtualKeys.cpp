/*
 * Translates Qt key events into Windows virtual key codes and key-down messages; keyMessage takes
 * the code from virtualKey and adds the modifiers.
 */
#include "platform/ui/VirtualKeys.h"

#include <QKeyEvent>

namespace pf::ui {

unsigned virtualKey(int qtKey)
{
    // Qt's codes for A-Z and 0-9 equal the Windows ones, so they pass unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return unsigned(qtKey);
    // Both ranges are contiguous: F5 is 4 past F1 and gives 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + unsigned(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vk::BACK;
    case Qt::Key_Tab:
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

KeyMessage keyMessage(const QKeyEvent *event)
{
    KeyMessage m;
    m.key = virtualKey(event->key());
    m.ctrl = event->modifiers() & Qt::ControlModifier;
    m.shift = event->modifiers() & Qt::ShiftModifier;
    m.alt = event->modifiers() & Qt::AltModifier;
    // An unmapped key has code 0 and keeps the default message; with Alt held, a mapped one
    // becomes WM_SYSKEYDOWN.
    if (m.key)
        m.message = m.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return m;
}

} // namespace pf::ui
