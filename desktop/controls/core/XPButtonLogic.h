#pragma once
// The owner-drawn button's rules that need no window: its visual state, the
// theme state of each button kind, check toggling and the auto-size sums.
// Headless.

namespace xpbutton {

// Button kinds (the style's low four bits) and style bits.
enum : unsigned {
    BS_PUSHBUTTON = 0,
    BS_DEFPUSHBUTTON = 1,
    BS_CHECKBOX = 2,
    BS_AUTOCHECKBOX = 3,
    BS_RADIOBUTTON = 4,
    BS_3STATE = 5,
    BS_AUTO3STATE = 6,
    BS_GROUPBOX = 7,
    BS_USERBUTTON = 8,
    BS_AUTORADIOBUTTON = 9,
    BS_LEFTTEXT = 0x20,
    BS_LEFT = 0x100,
    BS_RIGHT = 0x200,
    BS_MULTILINE = 0x2000,
    BS_NOTIFY = 0x4000,
    BS_FLAT = 0x8000,
};

// -1 disabled, 0 normal, 1 pressed, 2 hot.
int visualState(bool enabled, bool spaceDown, bool mouseInClient, bool mouseDown, bool hasCapture);
// The theme part (1 push, 2 radio, 3 check) and state for a kind, visual
// state and check state; part 0 draws nothing.
struct ThemePartState
{
    int part = 0;
    int state = 0;
};
ThemePartState themePartState(unsigned style, int visual, int check, bool isDefault);
// The check state after a click or a space release.
int toggledCheck(unsigned style, int check);
// The window size for a text block of `lines` lines, `widest` pixels wide,
// each line `lineHeight` high (the bold underline font's).
struct Size
{
    int width = 0;
    int height = 0;
};
Size autoSize(unsigned style, int widest, int lines, int lineHeight, int checkWidth, int checkHeight);

} // namespace xpbutton
