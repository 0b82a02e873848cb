#pragma once
// The key table: Qt key events as the (message, virtual key) pairs the
// objects' key handlers read. A key pressed with Alt is a system key
// (WM_SYSKEYDOWN), every other press WM_KEYDOWN; letters and digits are
// their upper-case ASCII codes; the key codes are those of the accelerators
// (Accelerator.h).

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace pf::ui {

constexpr unsigned WM_KEYDOWN = 0x100;
constexpr unsigned WM_SYSKEYDOWN = 0x104;

namespace vk {
constexpr unsigned BACK = 0x08;
constexpr unsigned TAB = 0x09;
constexpr unsigned RETURN = 0x0D;
constexpr unsigned ESCAPE = 0x1B;
constexpr unsigned SPACE = 0x20;
constexpr unsigned PRIOR = 0x21;
constexpr unsigned NEXT = 0x22;
constexpr unsigned END = 0x23;
constexpr unsigned HOME = 0x24;
constexpr unsigned LEFT = 0x25;
constexpr unsigned UP = 0x26;
constexpr unsigned RIGHT = 0x27;
constexpr unsigned DOWN = 0x28;
constexpr unsigned INSERT = 0x2D;
constexpr unsigned DEL = 0x2E;
constexpr unsigned APPS = 0x5D;
constexpr unsigned F1 = 0x70;
constexpr unsigned F2 = 0x71;
constexpr unsigned F4 = 0x73;
constexpr unsigned F5 = 0x74;
} // namespace vk

struct KeyMessage
{
    unsigned message = 0; // 0: a key without a virtual code
    unsigned key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The virtual key of a Qt key code alone (no keypad, no key position); 0 for
// none. Key presses go through virtualKeyOf (Accelerator.h).
unsigned virtualKey(int qtKey);
KeyMessage keyMessage(const QKeyEvent *event);

} // namespace pf::ui
