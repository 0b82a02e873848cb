/*
 * Checks how Qt key presses become stored key combinations, how a combination finds its command in
 * a table, and how it is written as text. The tests build their events with press and hand them to
 * the functions under test by address, with no window or event loop. Parameter rows drive the
 * mapping and the table lookup, and loops drive the text checks. The last test joins the two
 * halves: a scan code that yields a virtual key must also yield a name.
 */
#include "platform/ui/keys/Accelerator.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "tests/support/GTestQt.h"

#include <QKeyEvent>

using namespace pf::ui;

namespace {

constexpr pf::u8 V = Accelerator::VirtKey, C = Accelerator::Control, S = Accelerator::Shift,
                 A = Accelerator::Alt;

// The native virtual key and native modifiers are passed as 0, so a result can come just from the
// Qt key, the modifiers, the scan code and the text.
QKeyEvent press(
    int key, Qt::KeyboardModifiers mods = Qt::NoModifier, quint32 scanCode = 0, const QString &text = {})
{
    return QKeyEvent(QEvent::KeyPress, key, mods, scanCode, 0, 0, text);
}

// One press and the combination expected from it. A scanCode of 0 stands for an event without a
// position, which makes the mapping fall back on the Qt key: Key_Exclam with Shift gives 0x31 both
// with scan code 10 and with 0.
struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scanCode;
    pf::u8 fVirt;
    pf::u16 vk;
};

class KeyPresses : public testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyPresses, MapToTheStoredCombination)
{
    const KeyCase &c = GetParam();
    const QKeyEvent e = press(c.key, c.mods, c.scanCode);
    const std::optional<Accelerator> a = acceleratorOf(&e);
    // Asserted, not expected, because the next lines dereference the optional.
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->fVirt, c.fVirt);
    EXPECT_EQ(a->key, c.vk);
    // A key press names no command, so cmd stays 0; commands come from table entries.
    EXPECT_EQ(a->cmd, 0);
}

// X11 and Wayland scan codes: the kernel's key code plus 8 (the "1" key is 10).
INSTANTIATE_TEST_SUITE_P(Keys, KeyPresses,
    testing::Values(KeyCase { "ShiftOneByPosition", Qt::Key_Exclam, Qt::ShiftModifier, 10, V | S, 0x31 },
        KeyCase { "ShiftOneWithoutScanCode", Qt::Key_Exclam, Qt::ShiftModifier, 0, V | S, 0x31 },
        KeyCase { "AzertyAmpersandIsOne", Qt::Key_Ampersand, Qt::NoModifier, 10, V, 0x31 },
        KeyCase { "AzertyShiftedOne", Qt::Key_1, Qt::ShiftModifier, 10, V | S, 0x31 },
        KeyCase { "ZeroKey", Qt::Key_0, Qt::ControlModifier, 19, V | C, 0x30 },
        KeyCase { "KeypadPlus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 86, V | C, 0x6B },
        KeyCase { "KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, 82, V, 0x6D },
        KeyCase { "KeypadAsterisk", Qt::Key_Asterisk, Qt::KeypadModifier, 63, V, 0x6A },
        KeyCase { "KeypadSlash", Qt::Key_Slash, Qt::KeypadModifier, 106, V, 0x6F },
        KeyCase { "KeypadFive", Qt::Key_5, Qt::KeypadModifier, 84, V, 0x65 },
        KeyCase { "KeypadHomeWithoutNumLock", Qt::Key_Home, Qt::KeypadModifier, 79, V, 0x24 },
        KeyCase { "PlusOnTheMainBlockIsEquals", Qt::Key_Plus, Qt::ShiftModifier, 21, V | S, 0xBB },
        KeyCase { "MinusByUsLayout", Qt::Key_Minus, Qt::ControlModifier, 0, V | C, 0xBD },
        KeyCase { "QuestionMarkIsSlashKey", Qt::Key_Question, Qt::ShiftModifier, 0, V | S, 0xBF },
        KeyCase { "GermanSharpSByPosition", Qt::Key_ssharp, Qt::NoModifier, 20, V, 0xBD },
        KeyCase { "LetterFollowsTheLayout", Qt::Key_M, Qt::ControlModifier, 47, V | C, 'M' },
        KeyCase { "CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 38, V | C | S, 'A' },
        KeyCase { "AltLeft", Qt::Key_Left, Qt::AltModifier, 113, V | A, 0x25 },
        KeyCase { "AltHome", Qt::Key_Home, Qt::AltModifier, 110, V | A, 0x24 },
        KeyCase { "F5", Qt::Key_F5, Qt::NoModifier, 71, V, 0x74 },
        KeyCase { "ShiftTabIsTab", Qt::Key_Backtab, Qt::ShiftModifier, 23, V | S, 0x09 },
        KeyCase { "PageDown", Qt::Key_PageDown, Qt::NoModifier, 117, V, 0x22 },
        KeyCase { "PrintScreen", Qt::Key_Print, Qt::NoModifier, 107, V, 0x2C },
        KeyCase { "AltGrAddsNoCtrlAlt", Qt::Key_At, Qt::GroupSwitchModifier, 24, V, '2' }),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// A modifier key pressed by itself is no combination yet. Meta held down rules out the whole
// press, even where the rest would be a valid Ctrl+S.
TEST(KeyPresses, ModifiersAloneAndMetaGiveNoCombination)
{
    for (int key : { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta }) {
        const QKeyEvent e = press(key);
        EXPECT_FALSE(acceleratorOf(&e).has_value()) << key;
    }
    const QKeyEvent meta = press(Qt::Key_S, Qt::MetaModifier | Qt::ControlModifier, 39);
    EXPECT_FALSE(acceleratorOf(&meta).has_value());
}

TEST(KeyPresses, ObjectKeyHandlersSeeTheSameCodes)
{
    // Alt turns the message into WM_SYSKEYDOWN. The key is 0x31 although Qt reports an ampersand,
    // because scan code 10 is the position of the "1" key, just as in the rows above.
    const QKeyEvent digit = press(Qt::Key_Ampersand, Qt::AltModifier, 10);
    const KeyMessage m = keyMessage(&digit);
    EXPECT_EQ(m.message, WM_SYSKEYDOWN);
    EXPECT_EQ(m.key, 0x31u);
    // With no scan code given, the Qt key alone has to lead to the virtual key.
    const QKeyEvent end = press(Qt::Key_End);
    EXPECT_EQ(keyMessage(&end).key, vk::END);
}

// Searched from the top, so the order of entries is part of the test: Ctrl+S must give 32803, and
// 99 would mean a later entry won. F5 appears with and without Ctrl to show that the modifiers
// take part in the match.
const Accelerator table[] = {
    { 0, 0, 0 }, // an entry a reserved combination emptied
    { V | C | S, 'F', 32864 }, { V | C, 'S', 32803 }, { V | C, 0x6B, 37766 }, { V | A, 0x25, 37621 },
    { V, 0x74, 34638 }, { V | C, 0x74, 32814 },
    { V | C, 'S', 99 }, // a second binding of Ctrl+S: the first wins
    { A, '#', 777 }, // a character entry
    { V | C, 'X', 0 }, // command 0 never runs
};

// A press and the command it should find in the table. cmd is an int so that -1 stays apart from
// the 16-bit commands, and text matters for the character entry, which is matched by what was
// typed.
struct TranslateCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scanCode;
    const char *text;
    int cmd; // -1: none
};

class Translate : public testing::TestWithParam<TranslateCase>
{
};

TEST_P(Translate, FindsTheFirstMatchingCommand)
{
    const TranslateCase &c = GetParam();
    const QKeyEvent e = press(c.key, c.mods, c.scanCode, QString::fromUtf8(c.text));
    const std::optional<pf::u16> cmd = translateAccelerator(&e, table);
    // The dereference in the failure message is evaluated just when the expectation fails, which
    // is when cmd holds a value.
    if (c.cmd < 0)
        EXPECT_FALSE(cmd.has_value()) << *cmd;
    else
        EXPECT_EQ(cmd, std::optional<pf::u16>(pf::u16(c.cmd)));
}

// Ctrl with the keypad plus finds 37766, bound to 0x6B, while the main-block plus is the key 0xBB
// and finds nothing. Shift+F5 finds nothing either, since a virtual-key entry needs exactly its
// own modifiers. The character entry is looser: Alt+Shift with the text "#" gives 777 though the
// entry names no Shift, because Shift was needed to type the character. Without Alt it does not
// match.
INSTANTIATE_TEST_SUITE_P(Table, Translate,
    testing::Values(TranslateCase { "CtrlS", Qt::Key_S, Qt::ControlModifier, 39, "\x13", 32803 },
        TranslateCase { "CtrlShiftF", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 41, "", 32864 },
        TranslateCase {
            "CtrlKeypadPlus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 86, "+", 37766 },
        TranslateCase {
            "CtrlMainPlusIsNotKeypad", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 21, "+", -1 },
        TranslateCase { "AltLeft", Qt::Key_Left, Qt::AltModifier, 113, "", 37621 },
        TranslateCase { "F5", Qt::Key_F5, Qt::NoModifier, 71, "", 34638 },
        TranslateCase { "CtrlF5", Qt::Key_F5, Qt::ControlModifier, 71, "", 32814 },
        TranslateCase { "ShiftF5Unbound", Qt::Key_F5, Qt::ShiftModifier, 71, "", -1 },
        TranslateCase { "PlainSUnbound", Qt::Key_S, Qt::NoModifier, 39, "s", -1 },
        TranslateCase { "MetaCtrlS", Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier, 39, "", -1 },
        TranslateCase { "CommandZero", Qt::Key_X, Qt::ControlModifier, 53, "", -1 },
        TranslateCase {
            "CharacterEntry", Qt::Key_NumberSign, Qt::AltModifier | Qt::ShiftModifier, 12, "#", 777 },
        TranslateCase { "CharacterEntryNeedsItsAlt", Qt::Key_NumberSign, Qt::ShiftModifier, 12, "#", -1 },
        TranslateCase { "ModifierAlone", Qt::Key_Control, Qt::ControlModifier, 37, "", -1 }),
    [](const testing::TestParamInfo<TranslateCase> &info) { return std::string(info.param.name); });

// The same press finds 32803 in the filled table, so the empty one is what makes the difference.
TEST(Translate, EmptyTableFindsNothing)
{
    const QKeyEvent e = press(Qt::Key_S, Qt::ControlModifier, 39);
    EXPECT_FALSE(translateAccelerator(&e, {}).has_value());
}

// A combination with its two spellings: pages puts spaces around the plus signs, menus does not.
struct TextCase
{
    pf::u8 fVirt;
    pf::u16 key;
    const char *pages;
    const char *menus;
};

TEST(KeyTexts, BothFormsNameEveryPart)
{
    // The forms differ in more than spacing. Pages starts with Ctrl and menus with Shift, and the
    // key 0xBF is "/" in one but "Slash" in the other, while the keypad slash 0x6F reads "Num /"
    // in both.
    const TextCase cases[] = {
        { V | C | S, 'A', "Ctrl + Shift + A", "Shift+Ctrl+A" },
        { V | C | S | A, 0x74, "Ctrl + Shift + Alt + F5", "Shift+Ctrl+Alt+F5" },
        { V, 0x6F, "Num /", "Num /" },
        { V | C, 0x6B, "Ctrl + Num +", "Ctrl+Num +" },
        { V | C, 0x6A, "Ctrl + Num *", "Ctrl+Num *" },
        { V | C, 0xBF, "Ctrl + /", "Ctrl+Slash" },
        { V | A, 0x25, "Alt + Left", "Alt+Left" },
        { V, 0x22, "Page Down", "Page Down" },
        { V, 0x2D, "Insert", "Insert" },
        { V | C, 0x31, "Ctrl + 1", "Ctrl+1" },
        { V | C, 0xC0, "Ctrl + `", "Ctrl+`" },
        { V, 0x65, "Num 5", "Num 5" },
        { V, 0x87, "F24", "F24" },
        { A, '#', "Alt + #", "Alt+#" },
    };
    for (const TextCase &c : cases) {
        EXPECT_EQ(keyText(c.fVirt, c.key, KeyTextForm::Pages), QString::fromUtf8(c.pages));
        EXPECT_EQ(keyText(c.fVirt, c.key, KeyTextForm::Menus), QString::fromUtf8(c.menus));
    }
}

TEST(KeyTexts, EveryKeyAPressCanGiveHasAName)
{
    // The eleven punctuation keys are named by their characters.
    const std::pair<unsigned, const char *> punctuation[]
        = { { 0xC0, "`" }, { 0xBD, "-" }, { 0xBB, "=" }, { 0xDB, "[" }, { 0xDD, "]" }, { 0xBA, ";" },
              { 0xDE, "'" }, { 0xBC, "," }, { 0xBE, "." }, { 0xBF, "/" }, { 0xDC, "\\" } };
    for (const auto &[vk, name] : punctuation)
        EXPECT_EQ(virtualKeyName(vk), QString::fromLatin1(name)) << vk;
    // Covers kernel key codes 0 to 131 at their offset of 8. Key_unknown leaves the scan code as
    // the one clue to the key, and codes that map to no virtual key give 0 and are passed over.
    for (quint32 scan = 8; scan < 140; ++scan) {
        const QKeyEvent e = press(Qt::Key_unknown, Qt::NoModifier, scan);
        if (const unsigned vk = virtualKeyOf(&e)) {
            EXPECT_FALSE(virtualKeyName(vk).isEmpty()) << scan;
        }
    }
    // A code without a name gives an empty string, which is what the loop above would catch.
    EXPECT_TRUE(virtualKeyName(0xFF).isEmpty());
}

} // namespace
