/*
 * Answers an owner-drawn button's questions from plain values, keeping no state between calls. The
 * number visualState returns feeds themePartState, while toggledCheck supplies the next check
 * state that themePartState then draws. The functions that depend on the kind look at the style's
 * low four bits alone, so flags such as BS_FLAT do not alter their answers.
 */
#include "desktop/controls/core/XPButtonLogic.h"

#include <algorithm>

namespace xpbutton {

// The first match wins, so a disabled button does not look pressed. Dragging off a held button
// gives hot through the capture, not pressed.
int visualState(bool enabled, bool spaceDown, bool mouseInClient, bool mouseDown, bool hasCapture)
{
    if (!enabled)
        return -1;
    if (spaceDown)
        return 1;
    if (mouseInClient)
        return mouseDown ? 1 : 2;
    return hasCapture ? 2 : 0;
}

ThemePartState themePartState(unsigned style, int visual, int check, bool isDefault)
{
    const unsigned kind = style & 0xF;
    // Index by visual state: disabled, normal, pressed, hot.
    const int v = visual < 0 ? 0 : (visual == 0 ? 1 : (visual == 1 ? 2 : 3));
    switch (kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        const int states[4] = { 4, isDefault ? 5 : 1, 3, 2 };
        return { 1, states[v] };
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: {
        // An indeterminate plain check box looks unchecked.
        const int base = check == 1 ? 4 : 0;
        const int states[4] = { 4, 1, 3, 2 };
        return { 3, base + states[v] };
    }
    case BS_3STATE:
    case BS_AUTO3STATE: {
        // Checked states follow the four unchecked ones and indeterminate comes after those: check
        // 2 and hot give 8 + 2 = 10.
        const int base = check == 1 ? 4 : (check == 2 ? 8 : 0);
        const int states[4] = { 4, 1, 3, 2 };
        return { 3, base + states[v] };
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const int base = check == 1 ? 4 : 0;
        const int states[4] = { 4, 1, 3, 2 };
        return { 2, base + states[v] };
    }
    default:
        return { 0, 0 };
    }
}

int toggledCheck(unsigned style, int check)
{
    switch (style & 0xF) {
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        return check == 0 ? 1 : 0;
    case BS_AUTO3STATE:
        return (check + 1) % 3;
    default:
        return check;
    }
}

Size autoSize(unsigned style, int widest, int lines, int lineHeight, int checkWidth, int checkHeight)
{
    Size s { widest, lines * lineHeight };
    switch (style & 0xF) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        s.width += 4;
        s.height += 10;
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        s.width += checkWidth + 14;
        // With one line of 16 and a glyph 13 high, the height is max(18, 13) = 18.
        s.height = std::max(s.height + 2, checkHeight);
        break;
    default:
        break;
    }
    return s;
}

} // namespace xpbutton
