/*
 * Drives CHotkeyTable through adding and refusing shortcuts, applying or cancelling edits, and
 * storing the table as a byte stream. Edits go into a working list, while key presses are looked
 * up in a separately built table, so a test that presses keys runs BuildAccelerators first.
 * Reserved combinations share one list, with 68 built-in records at 0 to 67 and the user's behind
 * them; the tests use these positions as literal numbers. The stream tests spell out the byte
 * layout in hex, so a change of format has to change those strings too.
 */
#include "desktop/toolbars/HotkeyTable.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/bars/BarKit.h"
#include "tests/support/GTestQt.h"

#include <QKeyEvent>

using pf::ui::Accelerator;

namespace {

constexpr pf::u8 V = Accelerator::VirtKey, C = Accelerator::Control, S = Accelerator::Shift,
                 A = Accelerator::Alt;

// Hands a key press straight to TranslateKey, with no window or event loop between. An empty
// optional means that no built shortcut matched; otherwise the value is the command id.
std::optional<pf::u16> pressOn(CHotkeyTable &table, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    return table.TranslateKey(&e);
}

// The desktop's 27 defaults, as far as these tests need them.
const Accelerator defaults[] = {
    { V | C | S, 'F', 32864 },
    { V | C, 'B', 32818 },
    { V | C, 'S', 32803 },
    { V | A, 0x25, 37621 },
    { V, 0x74, 34638 },
};

// One combination with both texts CheckShortcut can give for it: message is the long form, asked
// for with false as the last argument, and reservedForm the short one. An allowed row expects both
// to stay empty.
struct Check
{
    const char *name;
    pf::u8 fVirt;
    pf::u16 key;
    bool allowed;
    const char *message;
    const char *reservedForm;
};

class CheckShortcutCases : public testing::TestWithParam<Check>
{
};

TEST_P(CheckShortcutCases, RefusesWithTheExactReason)
{
    const Check &c = GetParam();
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    QString message;
    EXPECT_EQ(table.CheckShortcut(c.fVirt, c.key, &message, false), c.allowed);
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    QString reserved;
    EXPECT_EQ(table.CheckShortcut(c.fVirt, c.key, &reserved, true), c.allowed);
    EXPECT_EQ(reserved, QString::fromUtf8(c.reservedForm));
    EXPECT_EQ(table.CheckShortcut(c.fVirt, c.key, nullptr, false), c.allowed);
}

// The trailing space is part of the expected text, as the comparison is exact. Both forms use this
// same string, since no reserved name is involved.
const char needsModifier[] = "Shortcuts require Modifier Keys (\"Ctrl\" or \"Alt\")! ";

// Insert without a modifier is refused as a built-in reservation, whereas Delete is refused for
// its missing modifier. Shift alone does not count as a modifier for A, but F5 and 0x65 need none.
// The short form keeps a name only up to its line break, so "Scroll Up\nScroll up in..." gives
// "Scroll Up". Row names become test names and must be unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, CheckShortcutCases,
    testing::Values(
        Check { "CtrlUpIsSystem", V | C, 0x26, false,
            "This is a system Shortcut:\n\"Scroll Up\nScroll up in the ListView or TreeView list without "
            "changing the current selection\".",
            "Reserved: \"Scroll Up\"" },
        Check { "AltShiftUpIsApplication", V | A | S, 0x26, false,
            "Shortcut is already used by:\n\"Select Previous Drawer\nSwitches to the previous Drawer Tab\".",
            "Reserved: \"Select Previous Drawer\"" },
        Check { "CtrlCIsSystem", V | C, 'C', false,
            "This is a system Shortcut:\n\"Copy To Clipboard\nCopies the selected objects to the Clipboard\".",
            "Reserved: \"Copy To Clipboard\"" },
        Check { "AltDHasNoDescription", V | A, 'D', false,
            "Shortcut is already used by:\n\"Set focus to Application Address Bar\".",
            "Reserved: \"Set focus to Application Address Bar\"" },
        Check { "ShiftANeedsModifier", V | S, 'A', false, needsModifier, needsModifier },
        Check { "ANeedsModifier", V, 'A', false, needsModifier, needsModifier },
        Check { "DeleteNeedsModifier", V, 0x2E, false, needsModifier, needsModifier },
        Check { "F5Passes", V, 0x74, true, "", "" },
        Check { "ShiftF5Passes", V | S, 0x74, true, "", "" },
        Check { "Keypad5Passes", V, 0x65, true, "", "" },
        Check { "InsertIsBuiltIn", V, 0x2D, false,
            "This is a system Shortcut:\n\"Toggle Insert/Overwrite Mode\nSwitches between inserting and "
            "overwriting text\".",
            "Reserved: \"Toggle Insert/Overwrite Mode\"" },
        Check { "CtrlQPasses", V | C, 'Q', true, "", "" },
        Check { "CtrlDeletePasses", V | C, 0x2E, true, "", "" }),
    [](const testing::TestParamInfo<Check> &info) { return std::string(info.param.name); });

TEST(HotkeyTable, UserReservationsUseTheirOwnFormat)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    // The built-in records fill 0 to 67, so the first user record lands at 68. FindReserved
    // reports this index and RemoveReservedAt takes it; once the record is gone, 68 is out of
    // range and a second removal returns false.
    EXPECT_EQ(table.AddReserved(V | C, 'Q', QStringLiteral("My editor\nsecond line")), 68);
    QString message;
    EXPECT_FALSE(table.CheckShortcut(V | C, 'Q', &message, false));
    EXPECT_EQ(message, QStringLiteral("Shortcut is already used by:\n\"My editor\nsecond line\"."));
    EXPECT_FALSE(table.CheckShortcut(V | C, 'Q', &message, true));
    EXPECT_EQ(message, QStringLiteral("Reserved: \"My editor\""));
    pf::i32 kind = 0;
    EXPECT_EQ(table.FindReserved(V | C, 'Q', &kind), 68);
    EXPECT_EQ(kind, UserReservedShortcut);
    EXPECT_TRUE(table.RemoveReservedAt(68));
    EXPECT_FALSE(table.RemoveReservedAt(68));
    EXPECT_EQ(table.FindReserved(V | C, 'Q'), -1);
}

TEST(HotkeyTable, SetShortcutsEmptiesAnItemOnAReservedCombination)
{
    // Ctrl+C is a built-in reservation, so command 2 loses it. The item is blanked and not erased:
    // the list keeps three entries and Ctrl+S stays at index 2.
    const Accelerator items[] = { { V | C, 'B', 1 }, { V | C, 'C', 2 }, { V | C, 'S', 3 } };
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, items, 3));
    const std::vector<Accelerator> expected = { { V | C, 'B', 1 }, {}, { V | C, 'S', 3 } };
    EXPECT_EQ(table.shortcuts(), expected);
    EXPECT_EQ(table.reserved().size(), 68u);
    EXPECT_FALSE(table.Init(nullptr, items, 3)) << "attached once";
}

// Record 67, the last built-in one, takes its letter from the label's access key. "&Go to: " gives
// 'G' and "Ad&resse: " gives 'R', upper-cased to match a key code. A doubled ampersand is a
// literal one and marks nothing, so "Fish && chips: " falls back to 'D', as a missing label does.
TEST(HotkeyTable, AltDFollowsTheAddressAccessKey)
{
    struct Row
    {
        std::optional<QString> label;
        pf::u16 key;
    };
    const Row rows[] = { { std::nullopt, 'D' }, { QStringLiteral("A&ddress: "), 'D' },
        { QStringLiteral("&Go to: "), 'G' }, { QStringLiteral("Fish && chips: "), 'D' },
        { QStringLiteral("Ad&resse: "), 'R' } };
    for (const Row &row : rows) {
        CHotkeyTable table;
        table.setAddressLabelSource([&row] { return row.label; });
        ASSERT_TRUE(table.Init(nullptr, defaults, 5));
        EXPECT_EQ(table.reserved()[67].key, row.key) << row.label.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(table.CheckShortcut(V | A, 'D', nullptr, false), row.key != 'D');
    }
}

TEST(HotkeyTable, ShortcutTextsAndBindings)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    EXPECT_EQ(table.GetKeyText(V | C | S, 'A'), QStringLiteral("Ctrl + Shift + A"));
    EXPECT_EQ(table.GetKeyText(V, 0x6F), QStringLiteral("Num /"));

    EXPECT_TRUE(table.AddShortcut(V | C, 'K', 32803, false));
    EXPECT_EQ(table.GetShortcutText(32803, 0), QStringLiteral("Ctrl + S"));
    EXPECT_EQ(table.GetShortcutText(32803, 1), QStringLiteral("Ctrl + K"));
    EXPECT_EQ(table.GetShortcutText(32803, 5), QStringLiteral("Ctrl + S")) << "beyond the count: the first";
    EXPECT_EQ(table.GetShortcutText(4711, 0), QString());

    EXPECT_FALSE(table.AddShortcut(V | C, 'K', 500, false)) << "bound already";
    // True as the last argument moves a combination that is already bound: 500 gets Ctrl+K, and
    // 32803 keeps Ctrl+S alone.
    EXPECT_TRUE(table.AddShortcut(V | C, 'K', 500, true));
    EXPECT_EQ(table.FindCommand(V | C, 'K'), 500);
    EXPECT_EQ(table.ShortcutsOf(32803).size(), 1u);
    EXPECT_FALSE(table.RemoveShortcut(V | C, 'K', 32803)) << "not that command's";
    EXPECT_TRUE(table.RemoveShortcut(V | C, 'K', 500));
    EXPECT_EQ(table.FindCommand(V | C, 'K'), 0);
}

TEST(HotkeyTable, AppliedChangesRunAndCancelledOnesDoNot)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    // Together these two calls set the state that RevertChanges goes back to, for the shortcuts
    // and for the reservations. The pair is repeated after Ctrl+Q is added, which moves that state
    // forward, so Ctrl+Q survives the cancel while Ctrl+J and the reserved Ctrl+M do not.
    table.BuildAccelerators(true);
    table.SnapshotReserved();
    table.SetModified(false); // as after a save

    ASSERT_TRUE(table.AddShortcut(V | C, 'Q', 777, false));
    EXPECT_FALSE(pressOn(table, Qt::Key_Q, Qt::ControlModifier).has_value()) << "not applied yet";
    table.BuildAccelerators(false); // Apply
    table.SnapshotReserved();
    EXPECT_EQ(pressOn(table, Qt::Key_Q, Qt::ControlModifier), std::optional<pf::u16>(777));
    EXPECT_EQ(pf::ui::BarKit::instance().keyboard.keyTextOf(777), QStringLiteral("Ctrl+Q"));

    ASSERT_TRUE(table.AddShortcut(V | C, 'J', 888, false));
    ASSERT_GE(table.AddReserved(V | C, 'M', QStringLiteral("mine")), 0);
    EXPECT_TRUE(table.RevertChanges()); // Cancel
    EXPECT_FALSE(table.RevertChanges()) << "the second revert has nothing to do";
    EXPECT_EQ(table.FindCommand(V | C, 'J'), 0);
    EXPECT_EQ(table.FindCommand(V | C, 'Q'), 777) << "the applied shortcut stays";
    EXPECT_EQ(table.FindReserved(V | C, 'M'), -1);
    EXPECT_FALSE(pressOn(table, Qt::Key_J, Qt::ControlModifier).has_value());
    // The applied change was never saved, so the stream must still be written.
    EXPECT_TRUE(table.IsModified());
}

TEST(HotkeyTable, ResetAllIsUndoneByCancel)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    ASSERT_TRUE(table.AddShortcut(V | C, 'Q', 777, false));
    table.BuildAccelerators(true);
    table.SnapshotReserved();

    // Holds one entry, Ctrl+B, so replacing the list with it drops Ctrl+Q from the working list
    // only. The built table still runs 777 until the next build.
    const Accelerator none[] = { { V | C, 'B', 32818 } };
    table.SetShortcuts(none, 1);
    EXPECT_EQ(pressOn(table, Qt::Key_Q, Qt::ControlModifier), std::optional<pf::u16>(777))
        << "the frame keeps its table until Apply";
    EXPECT_TRUE(table.RevertChanges());
    EXPECT_EQ(table.FindCommand(V | C, 'Q'), 777);
}

TEST(HotkeyTable, RemoveKeyLiveTakesEffectAtOnce)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    table.BuildAccelerators(true);
    // With true the key stops working without a call to BuildAccelerators. With false only the
    // working list changes, and NeedsRebuild reports the build that is due.
    EXPECT_TRUE(table.RemoveKey(32803, true));
    EXPECT_FALSE(pressOn(table, Qt::Key_S, Qt::ControlModifier).has_value());
    EXPECT_TRUE(table.RemoveKey(32818, false));
    EXPECT_EQ(pressOn(table, Qt::Key_B, Qt::ControlModifier), std::optional<pf::u16>(32818)) << "until a build";
    EXPECT_TRUE(table.NeedsRebuild());
}

TEST(HotkeyTable, MergeAfterLoadTakesBuiltInsFromTheProgram)
{
    CHotkeyTable table;
    std::vector<std::tuple<pf::u8, pf::u16, pf::u16>> released;
    // Receives each shortcut that has to give way to a reservation, notes it and takes it out of
    // the same table, so that FindCommand gives 0 at the end.
    table.setReleaseBinding([&](pf::u8 f, pf::u16 k, pf::u16 c) {
        released.emplace_back(f, k, c);
        return table.RemoveShortcut(f, k, c);
    });
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    // Neither AddShortcut nor AddReserved refuses a built-in combination, which is what lets these
    // lines set up the clashes that the merge has to settle.
    ASSERT_TRUE(table.AddShortcut(V | C, 'C', 999, false)); // as a stored file may hold it
    ASSERT_GE(table.AddReserved(V | C, 0x26, QStringLiteral("clashes")), 0);
    ASSERT_GE(table.AddReserved(V | C, 'Q', QStringLiteral("first")), 0);
    ASSERT_GE(table.AddReserved(V | C, 'W', QStringLiteral("second")), 0);

    table.MergeAfterLoad();
    // The merge takes 71 records down to 70: the 68 built-in ones, then "first" and "second" in
    // their old order. "clashes" goes, because Ctrl+Up is built in.
    ASSERT_EQ(table.reserved().size(), 70u);
    EXPECT_EQ(table.reserved()[68].name, QStringLiteral("first"));
    EXPECT_EQ(table.reserved()[69].name, QStringLiteral("second"));
    EXPECT_EQ(released, (std::vector<std::tuple<pf::u8, pf::u16, pf::u16>> { { V | C, 'C', 999 } }));
    EXPECT_EQ(table.FindCommand(V | C, 'C'), 0);
}

// The stream's body after its version text.
QByteArray write(CHotkeyTable &table)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    table.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// Loading takes two steps in this order: Serialize reads the stream, then MergeAfterLoad settles
// it against the built-in records. If Serialize throws, the merge is not reached.
void read(CHotkeyTable &table, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    table.Serialize(ar);
    table.MergeAfterLoad();
}

// Encodes a name as one length byte and its characters: "Mine" becomes 04 4d 69 6e 65. One byte is
// enough for the short names used here.
QByteArray text(const char *s)
{
    const QByteArray t(s);
    return QByteArray(1, char(t.size())) + t;
}

TEST(HotkeysStream, HandMadeStreamLoadsAndIsWrittenBack)
{
    // Numbers are little-endian: table count 1, entry count 2, then five bytes an entry for flags,
    // key and command, so 09 4300 2380 is Ctrl+C for 0x8023, or 32803. The marker 01 announces a
    // record list, here of 2. A record is command, flags, key, four bytes of kind and the name.
    // "Mine" sits on Ctrl+Up, which is built in, and is therefore dropped on loading; "Keep" sits
    // on Ctrl+Alt+Q and stays.
    const QByteArray stream = QByteArray::fromHex("01000000 02000000 0943002380 0953002380 01 02000000"
                                                  "0000 09 2600 03000000")
        + text("Mine") + QByteArray::fromHex("0000 19 5100 03000000") + text("Keep");
    CHotkeyTable table;
    table.setReleaseBinding([&](pf::u8 f, pf::u16 k, pf::u16 c) { return table.RemoveShortcut(f, k, c); });
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    read(table, stream);
    EXPECT_EQ(table.shortcuts(), (std::vector<Accelerator> { { V | C, 'S', 32803 } }));
    ASSERT_EQ(table.reserved().size(), 69u);
    EXPECT_EQ(table.reserved()[68], (ReservedShortcut { V | C | A, 'Q', 0, 3, QStringLiteral("Keep") }));

    const QByteArray out = write(table);
    // 0x45 is 69, so the built-in records are written along with the user's. This head is 4 + 4 +
    // 5 + 1 + 4 = 18 bytes, hence the offset 18 below; a record then has ten bytes before its
    // name, the last being the length.
    EXPECT_TRUE(out.startsWith(QByteArray::fromHex("01000000 01000000 0953002380 01 45000000")));
    // The first built-in record in full, then the flags, keys and kinds of all.
    const QByteArray moveUp("Move Up\nSelect the item above the currently selected object in the ListView or TreeView");
    EXPECT_EQ(out.mid(18, 10 + moveUp.size()),
        QByteArray::fromHex("0000 01 2600 01000000") + QByteArray(1, char(moveUp.size())) + moveUp);
    const pf::u8 sets[7] = { V, V | C, V | S, V | C | S, V | C | A, V | A | S, V | C | A | S };
    const pf::u16 navKeys[8] = { 0x26, 0x28, 0x25, 0x27, 0x21, 0x22, 0x24, 0x23 };
    for (int k = 0; k < 8; ++k) {
        for (int m = 0; m < 7; ++m) {
            // The seven modifier sets of one key come before the next key: k = 1 and m = 5 give
            // record 12, Alt+Shift with 0x28. That set alone is kind 2, the application's; the
            // others are the system's. The block ends at 8 * 7 = 56, where the single records
            // start.
            const ReservedShortcut &r = table.reserved()[std::size_t(7 * k + m)];
            EXPECT_EQ(r.fVirt, sets[m]);
            EXPECT_EQ(r.key, navKeys[k]);
            EXPECT_EQ(r.kind, m == 5 ? 2 : 1);
        }
    }
    const std::tuple<pf::u8, pf::u16, int> rest[12] = { { V, 0x2D, 1 }, { V | C, 0x2D, 1 }, { V | S, 0x2D, 1 },
        { V | A, 0x73, 1 }, { V | C, 'Z', 1 }, { V | C, 'X', 1 }, { V | C, 'C', 1 }, { V | C, 'V', 1 },
        { V | C, 'A', 1 }, { V, 0x71, 1 }, { V | C, 'T', 2 }, { V | A, 'D', 2 } };
    for (int i = 0; i < 12; ++i) {
        const ReservedShortcut &r = table.reserved()[std::size_t(56 + i)];
        EXPECT_EQ(std::tuple(r.fVirt, r.key, int(r.kind)), rest[i]) << i;
        EXPECT_EQ(r.cmd, 0);
    }
    EXPECT_TRUE(out.endsWith(QByteArray::fromHex("0000 19 5100 03000000") + text("Keep")));

    // Read, write, read gives the same table and the same bytes.
    CHotkeyTable again;
    ASSERT_TRUE(again.Init(nullptr, defaults, 5));
    read(again, out);
    EXPECT_EQ(again.shortcuts(), table.shortcuts());
    EXPECT_EQ(again.reserved(), table.reserved());
    EXPECT_EQ(write(again), out);
}

TEST(HotkeysStream, MarkerZeroKeepsTheReservedList)
{
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    ASSERT_GE(table.AddReserved(V | C, 'Q', QStringLiteral("kept")), 0);
    // The byte after the one entry is the marker 00, so no record list follows. The shortcuts are
    // replaced, but the user's record outlasts both the load and the merge.
    read(table, QByteArray::fromHex("01000000 01000000 0942002380 00"));
    EXPECT_EQ(table.shortcuts(), (std::vector<Accelerator> { { V | C, 'B', 32803 } }));
    ASSERT_EQ(table.reserved().size(), 69u);
    EXPECT_EQ(table.reserved()[68].name, QStringLiteral("kept"));
}

TEST(HotkeysStream, DamagedStreamsReplaceNothing)
{
    // The valid stream is 32 bytes long. left(9) stops after the entry's flags, left(13) after the
    // whole entry, and taking off 2 leaves "Ma" where the length byte promises four characters.
    const QByteArray good = QByteArray::fromHex("01000000 01000000 0951003900 01 01000000 0000 09 4d00 03000000")
        + text("Mail");
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    // The two huge counts promise far more data than follows and must end in an exception too. The
    // last two rows show that a table count other than 1, be it 2 or 0, is refused.
    const Row rows[] = {
        { "empty", {} },
        { "cut in the table", good.left(9) },
        { "cut in a record", good.left(good.size() - 2) },
        { "no marker", good.left(13) },
        { "huge entry count", QByteArray::fromHex("01000000 ffffff7f 0951003900") },
        { "huge record count", QByteArray::fromHex("01000000 00000000 01 ffffffff 0000") },
        { "two tables", QByteArray::fromHex("02000000 00000000 00000000 00") },
        { "no table", QByteArray::fromHex("00000000 00") },
    };
    for (const Row &row : rows) {
        CHotkeyTable table;
        ASSERT_TRUE(table.Init(nullptr, defaults, 5));
        const std::vector<Accelerator> before = table.shortcuts();
        const std::vector<ReservedShortcut> reservedBefore = table.reserved();
        pf::MemFile file;
        file.Attach(row.bytes);
        pf::Archive ar(&file, pf::Archive::load);
        // In "cut in a record" the shortcut part is intact, and still neither list may change.
        // Everything therefore has to be read before anything in the table is replaced.
        EXPECT_THROW(table.Serialize(ar), pf::Exception) << row.name;
        EXPECT_EQ(table.shortcuts(), before) << row.name;
        EXPECT_EQ(table.reserved(), reservedBefore) << row.name;
    }
    CHotkeyTable table;
    ASSERT_TRUE(table.Init(nullptr, defaults, 5));
    read(table, good);
    EXPECT_EQ(table.FindCommand(V | C, 'Q'), 57);
}

} // namespace
