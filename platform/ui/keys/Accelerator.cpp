/*
 * Turns a key press into a virtual key, the key with its modifiers into an entry, and looks that
 * entry up in a table; a second group of functions writes combinations as text. virtualKeyOf tries
 * its sources in a fixed order: keypad, letters, keys known by their Qt code, the key's position,
 * and last the US layout. Each helper returns 0 for a key it doesn't know, which passes the press
 * on to the next source. acceleratorOf adds the modifiers, and translateAccelerator compares the
 * result with the table.
 */
#include "platform/ui/keys/Accelerator.h"

#include "platform/ui/keys/VirtualKeys.h"

#include <QKeyEvent>

namespace pf::ui {

namespace {

// The keypad with Num Lock on; with it off the keypad sends navigation keys,
// which keep their own codes.
unsigned keypadKey(int qtKey)
{
    // The keypad digits run on from 0x60, so Key_5 gives 0x65.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x60 + unsigned(qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0x6B;
    case Qt::Key_Minus:
        return 0x6D;
    case Qt::Key_Period:
    // Keypads have a period or a comma depending on the layout; both are the one decimal key.
    case Qt::Key_Comma:
        return 0x6E;
    case Qt::Key_Slash:
        return 0x6F;
    default:
        return 0;
    }
}

// Positions of the digit row and the punctuation keys as X11 and Wayland
// report them (the kernel's key code plus 8).
unsigned positionKey(quint32 scanCode)
{
    // Nine keys in a row: scan code 13 gives '1' + 3 = '4'. The 0 key follows 9 on the keyboard
    // but precedes 1 in ASCII, so it has its own case below.
    if (scanCode >= 10 && scanCode <= 18)
        return '1' + (scanCode - 10);
    switch (scanCode) {
    case 19:
        return '0';
    case 20:
        return 0xBD; // - _
    case 21:
        return 0xBB; // = +
    case 34:
        return 0xDB; // [ {
    case 35:
        return 0xDD; // ] }
    case 47:
        return 0xBA; // ; :
    case 48:
        return 0xDE; // ' "
    case 49:
        return 0xC0; // ` ~
    case 51:
        return 0xDC; // \ |
    case 59:
        return 0xBC; // , <
    case 60:
        return 0xBE; // . >
    case 61:
        return 0xBF; // / ?
    case 94:
        return 0xE2; // the extra key of 102-key boards
    default:
        return 0;
    }
}

// The digit or punctuation key a US layout gives a character on.
unsigned usLayoutKey(int qtKey)
{
    // Qt's digit codes are the ASCII digits, which are also the virtual keys.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return unsigned(qtKey);
    switch (qtKey) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    // The same Qt key gives 0x6A in keypadKey; the keypad modifier decides which of the two is
    // asked first.
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    default:
        return 0;
    }
}

struct KeyName
{
    unsigned vk;
    const char *name;
};

// Searched from the top by virtualKeyName. Letters, digits, keypad digits and function keys are
// missing here because their names are computed. Punctuation goes by its unshifted US character.
constexpr KeyName keyNames[] = {
    { 0x03, "Break" },
    { 0x08, "Backspace" },
    { 0x09, "Tab" },
    { 0x0C, "Clear" },
    { 0x0D, "Enter" },
    { 0x13, "Pause" },
    { 0x14, "Caps Lock" },
    { 0x1B, "Esc" },
    { 0x20, "Space" },
    { 0x21, "Page Up" },
    { 0x22, "Page Down" },
    { 0x23, "End" },
    { 0x24, "Home" },
    { 0x25, "Left" },
    { 0x26, "Up" },
    { 0x27, "Right" },
    { 0x28, "Down" },
    { 0x29, "Select" },
    { 0x2A, "Print" },
    { 0x2B, "Execute" },
    { 0x2C, "Print Screen" },
    { 0x2D, "Insert" },
    { 0x2E, "Delete" },
    { 0x2F, "Help" },
    { 0x5D, "Application" },
    { 0x6A, "Num *" },
    { 0x6B, "Num +" },
    { 0x6C, "Num Separator" },
    { 0x6D, "Num -" },
    { 0x6E, "Num Del" },
    { 0x6F, "Num /" },
    { 0x90, "Num Lock" },
    { 0x91, "Scroll Lock" },
    { 0xBA, ";" },
    { 0xBB, "=" },
    { 0xBC, "," },
    { 0xBD, "-" },
    { 0xBE, "." },
    { 0xBF, "/" },
    { 0xC0, "`" },
    { 0xDB, "[" },
    { 0xDC, "\\" },
    { 0xDD, "]" },
    { 0xDE, "'" },
    { 0xE2, "<" },
};

} // namespace

unsigned virtualKeyOf(const QKeyEvent *event)
{
    const int qtKey = event->key();
    if (event->modifiers() & Qt::KeypadModifier) {
        // Keypad Enter and the navigation keys give 0 here and go on to virtualKey below.
        if (const unsigned vk = keypadKey(qtKey))
            return vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return unsigned(qtKey);
    // virtualKey would accept digits too, but they are held back so that the position decides.
    // Shift with the 1 key on a US layout arrives as Key_Exclam with scan code 10, which
    // positionKey turns into '1'.
    if (const unsigned vk = virtualKey(qtKey); vk && !(qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return vk;
    if (const unsigned vk = positionKey(event->nativeScanCode()))
        return vk;
    // Reached when the scan code is unknown or 0, as in an event made by code; Key_Exclam still
    // gives '1'.
    return usLayoutKey(qtKey);
}

std::optional<Accelerator> acceleratorOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::MetaModifier)
        return std::nullopt;
    const unsigned vk = virtualKeyOf(event);
    if (!vk)
        return std::nullopt;
    // cmd stays 0 and NoInvert is never set, so the result describes a press and not a table
    // entry.
    Accelerator a;
    a.fVirt = Accelerator::VirtKey;
    if (mods & Qt::ShiftModifier)
        a.fVirt |= Accelerator::Shift;
    if (mods & Qt::ControlModifier)
        a.fVirt |= Accelerator::Control;
    if (mods & Qt::AltModifier)
        a.fVirt |= Accelerator::Alt;
    a.key = u16(vk);
    return a;
}

std::optional<u16> translateAccelerator(const QKeyEvent *event, std::span<const Accelerator> table)
{
    // acceleratorOf refuses Meta as well, but character entries are matched without its result, so
    // the test is needed here too.
    if (event->modifiers() & Qt::MetaModifier)
        return std::nullopt;
    // May be empty for a key without a virtual key; the search still runs, since a character entry
    // can match the text.
    const std::optional<Accelerator> pressed = acceleratorOf(event);
    const QString text = event->text();
    const bool alt = event->modifiers() & Qt::AltModifier;
    for (const Accelerator &entry : table) {
        // Skipping these also means that a returned value is never 0.
        if (!entry.cmd)
            continue;
        if (entry.fVirt & Accelerator::VirtKey) {
            // The modifiers must agree exactly: Ctrl+Shift+A does not run an entry for Ctrl+A.
            // With two entries for one combination the earlier one wins.
            if (pressed && sameCombination(entry.fVirt, entry.key, pressed->fVirt, pressed->key))
                return entry.cmd;
        } else if (text.size() == 1 && text.at(0).unicode() == entry.key
            && bool(entry.fVirt & Accelerator::Alt) == alt) {
            // Shift and Control flags are not compared for a character entry, as the typed
            // character already reflects them.
            return entry.cmd;
        }
    }
    return std::nullopt;
}

QString virtualKeyName(unsigned vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(char16_t(vk)));
    if (vk >= 0x60 && vk <= 0x69)
        return QStringLiteral("Num %1").arg(vk - 0x60);
    // Subtracting 0x6F rather than 0x70 makes the count start at 1: 0x74 gives F5 and 0x87 gives
    // F24.
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x6F);
    for (const KeyName &k : keyNames) {
        if (k.vk == vk)
            return QString::fromLatin1(k.name);
    }
    return {};
}

QString keyText(u8 fVirt, u16 key, KeyTextForm form)
{
    // The character case is tested first, so a character code of 0xBF is not taken for the slash
    // key.
    QString name;
    if (!(fVirt & Accelerator::VirtKey))
        name = QString(QChar(char16_t(key)));
    else if (form == KeyTextForm::Menus && key == 0xBF)
        name = QStringLiteral("Slash");
    else
        name = virtualKeyName(key);

    QString text;
    // The two forms differ in order as well as in spacing: the same flags with 'A' give "Ctrl +
    // Shift + A" for Pages and "Shift+Ctrl+A" for Menus.
    if (form == KeyTextForm::Pages) {
        const QString sep = QStringLiteral(" + ");
        if (fVirt & Accelerator::Control)
            text += QStringLiteral("Ctrl") + sep;
        if (fVirt & Accelerator::Shift)
            text += QStringLiteral("Shift") + sep;
        if (fVirt & Accelerator::Alt)
            text += QStringLiteral("Alt") + sep;
    } else {
        if (fVirt & Accelerator::Shift)
            text += QStringLiteral("Shift+");
        if (fVirt & Accelerator::Control)
            text += QStringLiteral("Ctrl+");
        if (fVirt & Accelerator::Alt)
            text += QStringLiteral("Alt+");
    }
    return text + name;
}

} // namespace pf::ui
