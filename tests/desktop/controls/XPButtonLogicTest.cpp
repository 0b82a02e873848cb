/*
 * Checks the button's rules as plain functions, with no widget built, mostly from tables of inputs
 * and expected numbers. Enabled, space and mouse flags give a visual state, and that number goes
 * with style, check value and default flag into a theme part and state. Toggling and automatic
 * size are checked apart from these, also with BS_MULTILINE added to the kind.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/core/XPButtonLogic.h"

using namespace xpbutton;

namespace {

TEST(XPButtonLogic, VisualStateTable)
{
    struct Row
    {
        bool enabled, space, inside, down, capture;
        int state;
    };
    // The first row has the other flags set too, so disabled must win. A press dragged outside,
    // with button down and capture held, falls back to hot (2) rather than pressed.
    const Row rows[] = {
        { false, true, true, true, true, -1 },
        { true, true, false, false, false, 1 },
        { true, false, true, true, true, 1 },
        { true, false, true, false, false, 2 },
        { true, false, false, true, true, 2 },
        { true, false, false, false, false, 0 },
    };
    for (const Row &r : rows)
        EXPECT_EQ(visualState(r.enabled, r.space, r.inside, r.down, r.capture), r.state)
            << r.enabled << r.space << r.inside << r.down << r.capture;
}

TEST(XPButtonLogic, ThemeStatesByKindVisualStateAndCheck)
{
    // Visual states in the order disabled, normal, pressed, hot.
    const int visuals[] = { -1, 0, 1, 2 };
    struct Row
    {
        unsigned style;
        int check;
        bool isDefault;
        int part;
        int states[4];
    };
    // States run in blocks of four: check 1 adds 4 and the third state of BS_AUTO3STATE adds 8, so
    // pressed goes 3, 7, 11. A two-state box holding 2 draws as unchecked.
    const Row rows[] = {
        { BS_PUSHBUTTON, 0, false, 1, { 4, 1, 3, 2 } },
        { BS_PUSHBUTTON, 0, true, 1, { 4, 5, 3, 2 } },
        { BS_AUTOCHECKBOX, 0, false, 3, { 4, 1, 3, 2 } },
        { BS_AUTOCHECKBOX, 1, false, 3, { 8, 5, 7, 6 } },
        { BS_CHECKBOX, 2, false, 3, { 4, 1, 3, 2 } },
        { BS_AUTO3STATE, 2, false, 3, { 12, 9, 11, 10 } },
        { BS_AUTORADIOBUTTON, 1, false, 2, { 8, 5, 7, 6 } },
        { BS_GROUPBOX, 1, false, 0, { 0, 0, 0, 0 } },
    };
    for (const Row &r : rows) {
        for (int i = 0; i < 4; ++i) {
            const ThemePartState ps = themePartState(r.style, visuals[i], r.check, r.isDefault);
            EXPECT_EQ(ps.part, r.part) << r.style;
            EXPECT_EQ(ps.state, r.states[i]) << r.style << " check " << r.check << " visual " << visuals[i];
        }
    }
}

TEST(XPButtonLogic, TogglingByKind)
{
    EXPECT_EQ(toggledCheck(BS_AUTORADIOBUTTON, 1), 0); // a second click unchecks
    EXPECT_EQ(toggledCheck(BS_AUTORADIOBUTTON, 0), 1);
    EXPECT_EQ(toggledCheck(BS_AUTOCHECKBOX | BS_MULTILINE, 1), 0);
    EXPECT_EQ(toggledCheck(BS_AUTO3STATE, 0), 1);
    EXPECT_EQ(toggledCheck(BS_AUTO3STATE, 1), 2);
    EXPECT_EQ(toggledCheck(BS_AUTO3STATE, 2), 0);
    EXPECT_EQ(toggledCheck(BS_CHECKBOX, 1), 1);
    EXPECT_EQ(toggledCheck(BS_PUSHBUTTON, 0), 0);
}

TEST(XPButtonLogic, AutoSizeSums)
{
    // Here the push button gets 60 + 4 by 15 + 10. Two lines of a check box need 2 * 15 + 2 = 32.
    const Size push = autoSize(BS_PUSHBUTTON, 60, 1, 15, 13, 13);
    EXPECT_EQ(push.width, 64);
    EXPECT_EQ(push.height, 25);
    const Size twoLines = autoSize(BS_AUTOCHECKBOX | BS_MULTILINE, 80, 2, 15, 13, 13);
    EXPECT_EQ(twoLines.width, 80 + 13 + 14);
    EXPECT_EQ(twoLines.height, 32);
    // Never lower than the square.
    EXPECT_EQ(autoSize(BS_AUTORADIOBUTTON, 10, 1, 6, 13, 13).height, 13);
    EXPECT_EQ(autoSize(BS_GROUPBOX, 10, 1, 6, 13, 13).height, 6);
}

} // namespace
