/*
 * Keeps keyboard shortcuts in two copies: m_shortcuts, which edits and lookups use, and m_active,
 * which key presses are translated with. Edits set flags, and BuildAccelerators copies the first
 * list over the second and hands it to the keyboard manager; RevertChanges copies the other way.
 * The reserved list stands beside them and is consulted when shortcuts are set or checked, not
 * when a key is pressed. After a load, Serialize comes first and MergeAfterLoad second, since the
 * merge works on the reserved list just read.
 */
#include "desktop/toolbars/HotkeyTable.h"

#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <algorithm>

using pf::loadString;
using pf::ui::Accelerator;

namespace {

// One-letter flags keep the table rows short: V | C with 0x26 is Ctrl with the Up key, given as a
// virtual-key code.
constexpr pf::u8 V = Accelerator::VirtKey, C = Accelerator::Control, S = Accelerator::Shift,
                 A = Accelerator::Alt;

// One row of the fixed table. It holds a string id instead of text because the table is constexpr;
// builtIns loads the text when it copies the row.
struct BuiltIn
{
    pf::u8 fVirt;
    pf::u16 key;
    ShortcutKind kind;
    int textId;
};

// Eight navigation keys with seven modifier sets each, then the editing and
// window keys; the Alt+D entry follows the address bar's access key.
// clang-format off
constexpr BuiltIn builtInTable[CHotkeyTable::builtInCount] = {
    { V, 0x26, SystemShortcut, IDS_HK_UP_MOVE },
    { V | C, 0x26, SystemShortcut, IDS_HK_UP_SCROLL },
    { V | S, 0x26, SystemShortcut, IDS_HK_UP_MULTI },
    { V | C | S, 0x26, SystemShortcut, IDS_HK_UP_MULTI_SCROLL },
    { V | C | A, 0x26, SystemShortcut, IDS_HK_UP_TREE_SCROLL },
    { V | A | S, 0x26, ApplicationShortcut, IDS_HK_UP_NAV },
    { V | C | A | S, 0x26, SystemShortcut, IDS_HK_UP_TREE_SCROLL_SHIFT },
    { V, 0x28, SystemShortcut, IDS_HK_DOWN_MOVE },
    { V | C, 0x28, SystemShortcut, IDS_HK_DOWN_SCROLL },
    { V | S, 0x28, SystemShortcut, IDS_HK_DOWN_MULTI },
    { V | C | S, 0x28, SystemShortcut, IDS_HK_DOWN_MULTI_SCROLL },
    { V | C | A, 0x28, SystemShortcut, IDS_HK_DOWN_TREE_SCROLL },
    { V | A | S, 0x28, ApplicationShortcut, IDS_HK_DOWN_NAV },
    { V | C | A | S, 0x28, SystemShortcut, IDS_HK_DOWN_TREE_SCROLL_SHIFT },
    { V, 0x25, SystemShortcut, IDS_HK_LEFT_MOVE },
    { V | C, 0x25, SystemShortcut, IDS_HK_LEFT_SCROLL },
    { V | S, 0x25, SystemShortcut, IDS_HK_LEFT_MULTI },
    { V | C | S, 0x25, SystemShortcut, IDS_HK_LEFT_MULTI_SCROLL },
    { V | C | A, 0x25, SystemShortcut, IDS_HK_LEFT_TREE_SCROLL },
    { V | A | S, 0x25, ApplicationShortcut, IDS_HK_LEFT_NAV },
    { V | C | A | S, 0x25, SystemShortcut, IDS_HK_LEFT_TREE_SCROLL_SHIFT },
    { V, 0x27, SystemShortcut, IDS_HK_RIGHT_MOVE },
    { V | C, 0x27, SystemShortcut, IDS_HK_RIGHT_SCROLL },
    { V | S, 0x27, SystemShortcut, IDS_HK_RIGHT_MULTI },
    { V | C | S, 0x27, SystemShortcut, IDS_HK_RIGHT_MULTI_SCROLL },
    { V | C | A, 0x27, SystemShortcut, IDS_HK_RIGHT_TREE_SCROLL },
    { V | A | S, 0x27, ApplicationShortcut, IDS_HK_RIGHT_NAV },
    { V | C | A | S, 0x27, SystemShortcut, IDS_HK_RIGHT_TREE_SCROLL_SHIFT },
    { V, 0x21, SystemShortcut, IDS_HK_PAGE_UP_MOVE },
    { V | C, 0x21, SystemShortcut, IDS_HK_PAGE_UP_SCROLL },
    { V | S, 0x21, SystemShortcut, IDS_HK_PAGE_UP_MULTI },
    { V | C | S, 0x21, SystemShortcut, IDS_HK_PAGE_UP_MULTI_SCROLL },
    { V | C | A, 0x21, SystemShortcut, IDS_HK_PAGE_UP_TREE_SCROLL },
    { V | A | S, 0x21, ApplicationShortcut, IDS_HK_PAGE_UP_NAV },
    { V | C | A | S, 0x21, SystemShortcut, IDS_HK_PAGE_UP_TREE_SCROLL_SHIFT },
    { V, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_MOVE },
    { V | C, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_SCROLL },
    { V | S, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_MULTI },
    { V | C | S, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_MULTI_SCROLL },
    { V | C | A, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_TREE_SCROLL },
    { V | A | S, 0x22, ApplicationShortcut, IDS_HK_PAGE_DOWN_NAV },
    { V | C | A | S, 0x22, SystemShortcut, IDS_HK_PAGE_DOWN_TREE_SCROLL_SHIFT },
    { V, 0x24, SystemShortcut, IDS_HK_HOME_MOVE },
    { V | C, 0x24, SystemShortcut, IDS_HK_HOME_SCROLL },
    { V | S, 0x24, SystemShortcut, IDS_HK_HOME_MULTI },
    { V | C | S, 0x24, SystemShortcut, IDS_HK_HOME_MULTI_SCROLL },
    { V | C | A, 0x24, SystemShortcut, IDS_HK_HOME_TREE_SCROLL },
    { V | A | S, 0x24, ApplicationShortcut, IDS_HK_HOME_NAV },
    { V | C | A | S, 0x24, SystemShortcut, IDS_HK_HOME_TREE_SCROLL_SHIFT },
    { V, 0x23, SystemShortcut, IDS_HK_END_MOVE },
    { V | C, 0x23, SystemShortcut, IDS_HK_END_SCROLL },
    { V | S, 0x23, SystemShortcut, IDS_HK_END_MULTI },
    { V | C | S, 0x23, SystemShortcut, IDS_HK_END_MULTI_SCROLL },
    { V | C | A, 0x23, SystemShortcut, IDS_HK_END_TREE_SCROLL },
    { V | A | S, 0x23, ApplicationShortcut, IDS_HK_END_NAV },
    { V | C | A | S, 0x23, SystemShortcut, IDS_HK_END_TREE_SCROLL_SHIFT },
    { V, 0x2D, SystemShortcut, IDS_HK_INSERT },
    { V | C, 0x2D, SystemShortcut, IDS_HK_CTRL_INSERT },
    { V | S, 0x2D, SystemShortcut, IDS_HK_SHIFT_INSERT },
    { V | A, 0x73, SystemShortcut, IDS_HK_ALT_F4 },
    { V | C, 'Z', SystemShortcut, IDS_HK_CTRL_Z },
    { V | C, 'X', SystemShortcut, IDS_HK_CTRL_X },
    { V | C, 'C', SystemShortcut, IDS_HK_CTRL_C },
    { V | C, 'V', SystemShortcut, IDS_HK_CTRL_V },
    { V | C, 'A', SystemShortcut, IDS_HK_CTRL_A },
    { V, 0x71, SystemShortcut, IDS_HK_F2 },
    { V | C, 'T', ApplicationShortcut, IDS_HK_CTRL_T },
    { V | A, 'D', ApplicationShortcut, IDS_HK_ALT_D },
};
// clang-format on

constexpr int altDIndex = CHotkeyTable::builtInCount - 1;

// Replaces every "%s" in the loaded format, so a format may use the value more than once.
QString fill(int formatId, const QString &value)
{
    return loadString(formatId).replace(QStringLiteral("%s"), value);
}

// Cuts a built-in's text down to its name, as the description follows the line break; text without
// a break is returned whole.
QString firstLine(const QString &text)
{
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    return nl < 0 ? text : text.left(nl);
}

bool sameKey(const Accelerator &a, pf::u8 fVirt, pf::u16 key)
{
    return pf::ui::sameCombination(a.fVirt, a.key, fVirt, key);
}

} // namespace

// The result is upper-cased because the virtual-key code of a letter is its capital's code.
// "A&ddress: " gives 'D', and "Save && &Go" gives 'G'.
pf::u16 CHotkeyTable::AccessKeyOf(const QString &label)
{
    // Stopping one short of the end keeps i + 1 in range and ignores an "&" that ends the label.
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label.at(i) != QLatin1Char('&'))
            continue;
        // A doubled "&" is a literal ampersand, so both characters are skipped; otherwise the
        // second could be taken for the start of an access key.
        if (label.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return label.at(i + 1).toUpper().unicode();
    }
    return 'D';
}

// Fills the table but does not build it: the frame has nothing to obey until BuildAccelerators
// runs, directly or from the first TranslateKey.
bool CHotkeyTable::Init(QWidget *mainFrame, const Accelerator *items, int count)
{
    if (m_attached)
        return false;
    m_attached = true;
    m_mainFrame = mainFrame;
    return SetShortcuts(items, count);
}

void CHotkeyTable::Detach()
{
    // BuildAccelerators installs a table only while attached, so the removal tests the same state,
    // and it must come before the two members are cleared. The release and address label callbacks
    // survive a detach.
    if (m_attached && m_active)
        pf::ui::BarKit::instance().keyboard.removeTable();
    m_attached = false;
    m_mainFrame = nullptr;
    m_shortcuts.clear();
    m_reserved.clear();
    m_savedReserved.clear();
    m_active.reset();
    m_modified = m_revert = m_rebuild = false;
}

bool CHotkeyTable::SetShortcuts(const Accelerator *items, int count)
{
    // The frame keeps its table until the next build, so a revert can still
    // read back what was applied.
    m_reserved = builtIns();
    // The list gets its full length first, so each item keeps its index even when a neighbour is
    // refused. A negative count gives an empty list, and null items give count empty entries.
    m_shortcuts.assign(std::size_t(std::max(count, 0)), Accelerator {});
    for (int i = 0; items && i < count; ++i) {
        // m_reserved was rebuilt just above, so this tests against the built-ins alone.
        if (FindReserved(items[i].fVirt, items[i].key) < 0)
            m_shortcuts[std::size_t(i)] = items[i];
    }
    changed();
    return true;
}

// Makes a fresh list on each call, so the texts and the address bar's key follow the current
// strings and label.
std::vector<ReservedShortcut> CHotkeyTable::builtIns() const
{
    std::vector<ReservedShortcut> list;
    list.reserve(builtInCount);
    for (const BuiltIn &b : builtInTable)
        list.push_back({ b.fVirt, b.key, 0, b.kind, loadString(b.textId) });
    // The Alt+D row has to stay last in the table, because altDIndex is builtInCount - 1, here 67.
    // With no label source, or no label from it, the row keeps 'D'.
    if (m_addressLabel) {
        if (const std::optional<QString> label = m_addressLabel())
            list[altDIndex].key = AccessKeyOf(*label);
    }
    return list;
}

void CHotkeyTable::ResetBuiltInShortcuts(bool check)
{
    m_reserved = builtIns();
    if (check) {
        // Walks a copy, because the release callback is outside code and a change it made to
        // m_reserved would break the iteration.
        for (const ReservedShortcut &r : std::vector<ReservedShortcut>(m_reserved)) {
            const pf::u16 cmd = FindCommand(r.fVirt, r.key);
            if (!cmd)
                continue;
            if (m_release)
                m_release(r.fVirt, r.key, cmd);
            else
                RemoveShortcut(r.fVirt, r.key, cmd);
        }
    }
    // Setting the rebuild flag first is what makes the unforced build below replace a table that
    // already exists.
    changed();
    BuildAccelerators(false);
}

// For edits to the shortcuts. Edits to the reserved list set only the first two flags, since the
// frame's table holds no reservations and need not be rebuilt for them.
void CHotkeyTable::changed()
{
    m_modified = true;
    m_revert = true;
    m_rebuild = true;
}

// Works only between Init and Detach. The reserved list is not consulted here; CheckShortcut is
// the test for that.
bool CHotkeyTable::AddShortcut(pf::u8 fVirt, pf::u16 key, pf::u16 cmd, bool replace)
{
    if (!m_attached)
        return false;
    // Entries with command 0 are empty places and do not count as bound.
    auto bound = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
        [&](const Accelerator &a) { return a.cmd && sameKey(a, fVirt, key); });
    if (bound != m_shortcuts.end()) {
        if (!replace)
            return false;
        // The new binding goes to the end of the list, so a replaced combination also changes its
        // place in the order that ShortcutsOf and GetShortcutText follow.
        m_shortcuts.erase(bound);
    }
    m_shortcuts.push_back({ fVirt, key, cmd });
    changed();
    return true;
}

// Both the combination and the command must match, so a combination since given to another command
// is left alone.
bool CHotkeyTable::RemoveShortcut(pf::u8 fVirt, pf::u16 key, pf::u16 cmd)
{
    auto it = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
        [&](const Accelerator &a) { return a.cmd == cmd && sameKey(a, fVirt, key); });
    if (it == m_shortcuts.end())
        return false;
    m_shortcuts.erase(it);
    changed();
    return true;
}

// Returns true even when the command had no shortcut.
bool CHotkeyTable::RemoveKey(pf::u16 cmd, bool live)
{
    std::erase_if(m_shortcuts, [cmd](const Accelerator &a) { return a.cmd == cmd; });
    // The live path takes the command out of the active table as well, without building the other
    // pending edits, so m_rebuild keeps its value. RevertChanges cannot bring these shortcuts
    // back, because it restores from that same table.
    if (live && m_active) {
        std::vector<Accelerator> table = *m_active;
        std::erase_if(table, [cmd](const Accelerator &a) { return a.cmd == cmd; });
        m_active = table;
        pf::ui::BarKit::instance().keyboard.installTable(std::move(table));
        m_modified = true;
        m_revert = true;
    } else {
        changed();
    }
    return true;
}

// Searches the edited list, not the active one, so it sees bindings that the frame does not obey
// yet.
pf::u16 CHotkeyTable::FindCommand(pf::u8 fVirt, pf::u16 key) const
{
    for (const Accelerator &a : m_shortcuts) {
        if (a.cmd && sameKey(a, fVirt, key))
            return a.cmd;
    }
    return 0;
}

std::vector<Accelerator> CHotkeyTable::ShortcutsOf(pf::u16 cmd) const
{
    std::vector<Accelerator> list;
    for (const Accelerator &a : m_shortcuts) {
        // Command 0 marks an empty entry, so asking for it gives an empty list.
        if (cmd && a.cmd == cmd)
            list.push_back(a);
    }
    return list;
}

QString CHotkeyTable::GetKeyText(pf::u8 fVirt, pf::u16 key) const
{
    return pf::ui::keyText(fVirt, key, pf::ui::KeyTextForm::Pages);
}

QString CHotkeyTable::GetShortcutText(pf::u16 cmd, int index) const
{
    const std::vector<Accelerator> list = ShortcutsOf(cmd);
    if (list.empty())
        return {};
    // A negative index falls back to the first shortcut too.
    const Accelerator &a
        = (index >= 0 && std::size_t(index) < list.size()) ? list[std::size_t(index)] : list[0];
    return GetKeyText(a.fVirt, a.key);
}

int CHotkeyTable::FindReserved(pf::u8 fVirt, pf::u16 key, pf::i32 *kind) const
{
    // Searching from the end lets a later reservation win over an earlier one on the same
    // combination. Flags and key must both be equal.
    for (int i = int(m_reserved.size()) - 1; i >= 0; --i) {
        const ReservedShortcut &r = m_reserved[std::size_t(i)];
        if (r.fVirt == fVirt && r.key == key) {
            if (kind)
                *kind = r.kind;
            return i;
        }
    }
    return -1;
}

// Two tests in turn: the key must be usable with its modifiers, then nothing may have reserved it.
// Plain F2 (0x71) passes the first and fails the second, as it is a built-in. The message may be
// null, and it is left untouched on success.
bool CHotkeyTable::CheckShortcut(pf::u8 fVirt, pf::u16 key, QString *message, bool reservedForm) const
{
    // VirtKey and NoInvert are not keys the user holds down, so they are masked out before looking
    // for modifiers.
    const pf::u8 mods = fVirt & ~(Accelerator::VirtKey | Accelerator::NoInvert);
    if (mods == 0 || mods == Accelerator::Shift) {
        // Without Ctrl or Alt, only Page Up to Insert (0x21 to 0x2D) and numeric pad 0 to F12
        // (0x60 to 0x7B) may be used, because other keys are needed for typing. Shift+A (0x41) is
        // refused here, while Shift+F5 (0x74) goes on to the reserved test.
        const bool free = (key >= 0x21 && key <= 0x2D) || (key >= 0x60 && key <= 0x7B);
        if (!free) {
            if (message)
                *message = loadString(IDS_SHORTCUT_NEEDS_MODIFIER);
            return false;
        }
    }
    const int index = FindReserved(fVirt, key);
    if (index < 0)
        return true;
    if (message) {
        const ReservedShortcut &r = m_reserved[std::size_t(index)];
        if (reservedForm) {
            *message = fill(IDS_SHORTCUT_RESERVED_FORM, firstLine(r.name));
        } else {
            // A kind that is neither system nor application gets the wording for a user's
            // reservation.
            const int format = r.kind == SystemShortcut ? IDS_SHORTCUT_IS_SYSTEM
                : r.kind == ApplicationShortcut         ? IDS_SHORTCUT_USED_BY_APP
                                                        : IDS_SHORTCUT_USED_BY_RESERVED;
            *message = fill(format, r.name);
        }
    }
    return false;
}

// Does not look for duplicates; the caller checks first. The returned index holds until an entry
// before it is removed or the list is replaced.
int CHotkeyTable::AddReserved(pf::u8 fVirt, pf::u16 key, const QString &text)
{
    m_reserved.push_back({ fVirt, key, 0, UserReservedShortcut, text });
    m_modified = true;
    m_revert = true;
    return int(m_reserved.size()) - 1;
}

bool CHotkeyTable::RemoveReservedAt(int index)
{
    if (index < 0 || std::size_t(index) >= m_reserved.size())
        return false;
    // Later entries move down by one: after index 68 is removed, the former 69 is found at 68.
    m_reserved.erase(m_reserved.begin() + index);
    m_modified = true;
    m_revert = true;
    return true;
}

bool CHotkeyTable::RenameReservedAt(int index, const QString &text)
{
    if (index < 0 || std::size_t(index) >= m_reserved.size())
        return false;
    // An unchanged text sets no flag, so it causes no needless save.
    if (m_reserved[std::size_t(index)].name == text)
        return false;
    m_reserved[std::size_t(index)].name = text;
    m_modified = true;
    m_revert = true;
    return true;
}

// Take the snapshot before edits that may be undone, since RevertChanges copies it over m_reserved
// whatever it holds.
void CHotkeyTable::SnapshotReserved()
{
    m_savedReserved = m_reserved;
}

bool CHotkeyTable::RevertChanges()
{
    if (!m_revert)
        return false;
    m_reserved = m_savedReserved;
    // Once the lists are equal again there is nothing to rebuild. Before the first build there is
    // no table to go back to, so the shortcuts and the rebuild flag stay as they are.
    if (m_active) {
        m_shortcuts = *m_active;
        m_rebuild = false;
    }
    // The save flag stays: what was applied before still has to be written.
    m_revert = false;
    return true;
}

void CHotkeyTable::BuildAccelerators(bool force)
{
    // All three conditions are needed: a missing table is built even when nothing is marked as
    // changed.
    if (!force && !m_rebuild && m_active)
        return;
    m_active = m_shortcuts;
    m_rebuild = false;
    // While detached, the table is still made for TranslateKey but not installed.
    if (m_attached)
        pf::ui::BarKit::instance().keyboard.installTable(*m_active);
}

void CHotkeyTable::MergeAfterLoad()
{
    // The reset below overwrites m_reserved, so the loaded list is put aside first; it also
    // becomes the state a revert returns to.
    m_savedReserved = m_reserved;
    ResetBuiltInShortcuts(true);
    for (const ReservedShortcut &r : m_savedReserved) {
        // The stored built-ins are dropped in favour of the fresh ones. FindReserved also sees
        // entries added by this loop, so of two reservations on one combination the first is kept.
        if (r.kind == UserReservedShortcut && FindReserved(r.fVirt, r.key) < 0)
            m_reserved.push_back(r);
    }
}

void CHotkeyTable::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u32(1) << pf::u32(m_shortcuts.size());
        // Writes the edited list, built or not, including its empty entries. The save flag is not
        // cleared here.
        for (const Accelerator &a : m_shortcuts)
            ar << a.fVirt << a.key << a.cmd;
        ar << pf::u8(1) << pf::u32(m_reserved.size());
        for (const ReservedShortcut &r : m_reserved)
            ar << r.cmd << r.fVirt << r.key << r.kind << r.name;
        return;
    }

    // Everything is read before anything is replaced: a fault leaves the
    // table as it was for the caller's fallback.
    pf::u32 tables = 0;
    ar >> tables;
    if (tables != 1)
        throw pf::ArchiveException(pf::ArchiveException::badSchema);
    pf::u32 count = 0;
    ar >> count;
    // Each record takes 5 bytes: flags 1, key 2, command 2. A count of 100 therefore needs 500
    // bytes left.
    ar.requireBytes(count, 5);
    std::vector<Accelerator> table;
    // The cap limits what a large count can allocate up front; the vector still grows past 4096
    // when the records are there.
    table.reserve(std::min<pf::u32>(count, 4096));
    for (pf::u32 i = 0; i < count; ++i) {
        Accelerator a;
        ar >> a.fVirt >> a.key >> a.cmd;
        table.push_back(a);
    }
    pf::u8 marker = 0;
    ar >> marker;
    std::optional<std::vector<ReservedShortcut>> reserved;
    if (marker) {
        pf::u32 records = 0;
        ar >> records;
        // The least a record can take: command 2, flags 1, key 2 and kind 4 make 9, plus at least
        // one byte for the string.
        ar.requireBytes(records, 10);
        reserved.emplace();
        reserved->reserve(std::min<pf::u32>(records, 4096));
        for (pf::u32 i = 0; i < records; ++i) {
            ReservedShortcut r;
            ar >> r.cmd >> r.fVirt >> r.key >> r.kind >> r.name;
            reserved->push_back(std::move(r));
        }
    }
    // Nothing below reads the stream, so the old lists are replaced only after the whole input was
    // accepted.
    m_shortcuts = std::move(table);
    if (reserved)
        m_reserved = std::move(*reserved);
    // A load counts as a change, so IsModified is true afterwards until SetModified(false).
    changed();
}

std::optional<pf::u16> CHotkeyTable::TranslateKey(const QKeyEvent *event)
{
    // BuildAccelerators always leaves m_active set, which makes the dereference below valid.
    // Pending edits alone cause no build here, so key presses follow the old table until someone
    // builds the new one.
    if (!m_active)
        BuildAccelerators(false);
    return pf::ui::translateAccelerator(event, *m_active);
}
