#pragma once
// The desktop's one keyboard-shortcut store: the shortcut table (which
// combination runs which command), the reserved list (the 68 built-in system
// and application combinations, then the user's reservations), the texts of
// combinations and the accelerator table the main frame obeys.
//
// Edits go into the table at once and mark it for a rebuild; the frame keeps
// obeying the table made by the last BuildAccelerators until the next one, so
// RevertChanges can read it back. Two flags: the save flag (IsModified) stays
// set from a change until the stream "ZR Hotkeys" is written; the revert flag
// marks changes since the last RevertChanges and only decides whether a revert
// has work to do.
//
// Stored form (Serialize): u32 table count (1), u32 n, n x (u8 flags, u16 key,
// u16 command); u8 marker (1; 0 on reading: the reserved list stays), u32 m,
// m x (u16 command, u8 flags, u16 key, u32 kind, string). Reading checks every
// count against the bytes left and throws pf::ArchiveException on a fault
// (also for a table count other than 1) before anything is replaced.
//
// Threading: the main thread only.

#include "platform/core/Types.h"
#include "platform/ui/keys/Accelerator.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace pf {
class Archive;
}

enum ShortcutKind : pf::i32 {
    SystemShortcut = 1,
    ApplicationShortcut = 2,
    UserReservedShortcut = 3,
};

struct ReservedShortcut
{
    pf::u8 fVirt = 0;
    pf::u16 key = 0;
    pf::u16 cmd = 0;
    pf::i32 kind = UserReservedShortcut;
    QString name; // built-in: name, line break, description; kind 3: the user's text
    friend bool operator==(const ReservedShortcut &, const ReservedShortcut &) = default;
};

class CHotkeyTable
{
public:
    static constexpr int builtInCount = 68;

    // The release of a combination a built-in entry now holds (the Desktop
    // Manager's): answers whether the binding went. Without one, the binding
    // is removed.
    using ReleaseBinding = std::function<bool(pf::u8 fVirt, pf::u16 key, pf::u16 cmd)>;
    void setReleaseBinding(ReleaseBinding release) { m_release = std::move(release); }
    // Releases the binding through the Desktop Manager's release.
    bool releaseBinding(pf::u8 fVirt, pf::u16 key, pf::u16 cmd)
    {
        return m_release ? m_release(fVirt, key, cmd) : RemoveShortcut(fVirt, key, cmd);
    }
    // The address label ("A&ddress: ") whose access key Alt takes instead of
    // D; none while there is no Toolbar Manager.
    void setAddressLabelSource(std::function<std::optional<QString>()> source)
    {
        m_addressLabel = std::move(source);
    }
    // The upper-cased character after the first "&" of a label; D when none.
    static pf::u16 AccessKeyOf(const QString &label);

    // Attaches to the main frame (which may be none in a program without
    // windows) and takes the items; false when attached already.
    bool Init(QWidget *mainFrame, const pf::ui::Accelerator *items, int count);
    // Back to a table never attached; the frame's table goes.
    void Detach();
    // Replaces every shortcut; an item on a reserved combination becomes an
    // empty entry in its place.
    bool SetShortcuts(const pf::ui::Accelerator *items, int count);
    // Rebuilds the 68 built-in entries (the user's reservations go); with
    // check, combinations bound in the table are released.
    void ResetBuiltInShortcuts(bool check);

    // Binds a combination; refused when bound already unless replace.
    bool AddShortcut(pf::u8 fVirt, pf::u16 key, pf::u16 cmd, bool replace);
    bool AddShortcut(const pf::ui::Accelerator &a, bool replace)
    {
        return AddShortcut(a.fVirt, a.key, a.cmd, replace);
    }
    bool RemoveShortcut(pf::u8 fVirt, pf::u16 key, pf::u16 cmd);
    bool RemoveShortcut(const pf::ui::Accelerator &a) { return RemoveShortcut(a.fVirt, a.key, a.cmd); }
    // Every shortcut of the command; live: the frame's table loses them now.
    bool RemoveKey(pf::u16 cmd, bool live);

    // The command a combination runs, 0 when none.
    pf::u16 FindCommand(pf::u8 fVirt, pf::u16 key) const;
    // The command's shortcuts in table order.
    std::vector<pf::ui::Accelerator> ShortcutsOf(pf::u16 cmd) const;

    // "Ctrl + Shift + A" (the pages' form).
    QString GetKeyText(pf::u8 fVirt, pf::u16 key) const;
    // The text of the command's shortcut number index (the first for an index
    // beyond them); empty when it has none.
    QString GetShortcutText(pf::u16 cmd, int index) const;

    // Index of the last reserved entry on the combination, or -1.
    int FindReserved(pf::u8 fVirt, pf::u16 key, pf::i32 *kind = nullptr) const;
    // Whether a command may take the combination or the user may reserve it;
    // else false with the reason.
    bool CheckShortcut(pf::u8 fVirt, pf::u16 key, QString *message, bool reservedForm) const;
    int AddReserved(pf::u8 fVirt, pf::u16 key, const QString &text);
    bool RemoveReservedAt(int index);
    bool RenameReservedAt(int index, const QString &text);
    void SnapshotReserved();
    // Back to the saved reserved list and the frame's table; false (nothing
    // done) when nothing changed since the last revert.
    bool RevertChanges();

    // Makes the frame's table when forced, when the shortcuts changed, or
    // when there is none, and installs it in the kit's keyboard manager.
    void BuildAccelerators(bool force);
    // After Serialize read a stream: built-ins from the program, the user's
    // reservations that do not clash with them kept in their order.
    void MergeAfterLoad();
    void Serialize(pf::Archive &ar);

    // The command the frame's table gives a key press, none when no entry
    // matches (the table is made first when there is none yet). The main
    // frame's key filter is the one caller, once per press.
    std::optional<pf::u16> TranslateKey(const QKeyEvent *event);

    const std::vector<pf::ui::Accelerator> &shortcuts() const { return m_shortcuts; }
    const std::vector<ReservedShortcut> &reserved() const { return m_reserved; }
    const std::vector<ReservedShortcut> &savedReserved() const { return m_savedReserved; }
    // The table the frame obeys, none before the first build.
    const std::optional<std::vector<pf::ui::Accelerator>> &activeTable() const { return m_active; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool NeedsRebuild() const { return m_rebuild; }

private:
    void changed();
    std::vector<ReservedShortcut> builtIns() const;

    bool m_attached = false;
    QWidget *m_mainFrame = nullptr;
    std::vector<pf::ui::Accelerator> m_shortcuts;
    std::vector<ReservedShortcut> m_reserved;
    std::vector<ReservedShortcut> m_savedReserved;
    std::optional<std::vector<pf::ui::Accelerator>> m_active;
    bool m_modified = false;
    bool m_revert = false;
    bool m_rebuild = false;
    ReleaseBinding m_release;
    std::function<std::optional<QString>()> m_addressLabel;
};
