#pragma once
// Keyboard accelerators: the stored entry (flags, virtual key, command), the
// virtual key combination of a key press, the one look-up of a press in a
// table and the English names of combinations.
//
// Key presses map to virtual keys so that the stored tables mean the same
// keys on every layout: letters, function keys, navigation and the keypad
// come from the Qt key; digits and punctuation come from the key's position
// (the native scan code, else the Qt key as a US layout gives it), so Shift
// and the layout never change them. AltGr is not Ctrl+Alt; a press with Meta
// never matches an entry.
//
// Nothing here installs shortcuts: the caller (the main frame's key filter)
// asks translateAccelerator once per press and runs the command itself, so a
// key fires once whichever widget holds the focus.
//
// Threading: any thread; no state.

#include "platform/core/Types.h"

#include <QString>

#include <optional>
#include <span>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace pf::ui {

// One accelerator entry, as the desktop file stores it.
struct Accelerator
{
    enum Flag : u8 { VirtKey = 0x01, NoInvert = 0x02, Shift = 0x04, Control = 0x08, Alt = 0x10 };
    u8 fVirt = 0;
    u16 key = 0;
    u16 cmd = 0;
    friend bool operator==(const Accelerator &, const Accelerator &) = default;
};

// The modifier flags without the virtual-key and no-invert flags.
constexpr u8 modifierFlags(u8 fVirt)
{
    return fVirt & (Accelerator::Shift | Accelerator::Control | Accelerator::Alt);
}

// Two entries name one combination: same key, same flags (no-invert ignored).
constexpr bool sameCombination(u8 fVirtA, u16 keyA, u8 fVirtB, u16 keyB)
{
    return keyA == keyB && (fVirtA & ~Accelerator::NoInvert) == (fVirtB & ~Accelerator::NoInvert);
}

// The virtual key of a press: 0 for modifier keys alone and keys without one.
unsigned virtualKeyOf(const QKeyEvent *event);

// The combination of a key press as an entry with command 0 (the virtual-key
// flag always set); none for a key without a virtual key or a press with Meta.
std::optional<Accelerator> acceleratorOf(const QKeyEvent *event);

// The command of the first entry of the table the press matches; none when no
// entry does. Entries with command 0 never match. An entry without the
// virtual-key flag matches the typed character (with its Alt flag).
std::optional<u16> translateAccelerator(const QKeyEvent *event, std::span<const Accelerator> table);

enum class KeyTextForm {
    Pages, // "Ctrl + Shift + Alt + A", keypad slash "Num /"
    Menus, // "Shift+Ctrl+Alt+A", the slash key "Slash"
};

// The English name of a virtual key alone ("A", "F5", "Page Up", "Num +");
// empty for a code without a name.
QString virtualKeyName(unsigned vk);

// The text of a combination in the given form. Without the virtual-key flag
// the key is a character code and stands as that character.
QString keyText(u8 fVirt, u16 key, KeyTextForm form);

} // namespace pf::ui
