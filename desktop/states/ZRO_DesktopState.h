#pragma once
// A desktop state: a captured arrangement of the desktop (StateSnapshot) and
// the options that say which of its components the state holds. Three kinds:
// the current desktop ("* Current Desktop", type 27, the Desktop Manager's
// one), a state (29: the State Manager's states and the history's entries)
// and the state template (30, the Template Manager's).
//
// The live desktop, the user and the shortcut table come from the state's
// context (StateContext): the one set with setDefaultContext when the state
// was made, or the one Attach gives it. Without a desktop nothing is
// captured, compared or applied.
//
// Stored form: byte 2, the base record, the snapshot, the options record
// (marker form), int16 command id, int32 orientation. Errors: Serialize
// throws the archive's exceptions; a record that fails leaves what was read.
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/StateSnapshot.h"
#include "platform/ui/keys/Accelerator.h"

#include <functional>
#include <memory>
#include <vector>

class CHotkeyTable;
class CZRO_StateManager;
namespace pf::ui {
class Menu;
}
namespace pf {
class IUserPrompts;
}
class IStateDesktop;
class IStatePages;
class IStateUi;

// The desktop's shortcut table as the states use it (the Desktop Manager's
// CHotkeyTable behind it).
class IStateShortcuts
{
public:
    virtual bool addShortcut(const pf::ui::Accelerator &a, bool replace) = 0;
    virtual bool removeShortcut(pf::u8 flags, pf::u16 key, pf::u16 command) = 0;
    // Every shortcut of the command.
    virtual void removeKey(pf::u16 command) = 0;
    // The command the combination runs now, 0 for none.
    virtual pf::u16 findCommand(pf::u8 flags, pf::u16 key) const = 0;
    virtual std::vector<pf::ui::Accelerator> shortcutsOf(pf::u16 command) const = 0;
    // The first combination's text ("Ctrl+Shift+F1"), empty for none.
    virtual QString shortcutText(pf::u16 command) const = 0;
    // Takes the combination from the command that holds it.
    virtual bool releaseBinding(pf::u8 flags, pf::u16 key, pf::u16 command) = 0;
    // Empty when a command may take the combination, else why not.
    virtual QString checkShortcut(pf::u8 flags, pf::u16 key) const
    {
        Q_UNUSED(flags);
        return key == 0 ? QStringLiteral("No key") : QString();
    }
    // The text of the command a shortcut runs ("State "Work"").
    virtual QString commandText(pf::u16 command) const { return QString::number(command); }
    // The table itself, for the pick-a-key list; null when there is none.
    virtual CHotkeyTable *hotkeyTable() const { return nullptr; }

protected:
    ~IStateShortcuts() = default;
};

// What states reach outside themselves; owned by the Desktop Manager (or a
// test), outliving every state that holds it.
struct StateContext
{
    IStateDesktop *desktop = nullptr;
    // The messages; the Desktop Manager's host sets it.
    pf::IUserPrompts *prompts = nullptr;
    IStateUi *ui = nullptr;
    IStateShortcuts *hotkeys = nullptr;
    // The program-wide switches of the states' questions (saved with the
    // Desktop Manager's settings).
    bool confirmStateDelete = true;
    bool showInvalidHistoryEntries = true;
    bool confirmClearHistory = true;
    bool confirmOptionSetDelete = true;
    // Every toolbar button and menu-button entry of a command goes (a
    // deleted state's).
    std::function<void(unsigned command)> removeCommandFromToolbars;
    // A state's buttons follow its new name, and show their label when the
    // state has no icon.
    std::function<void(unsigned command, const QString &oldName, const QString &newName)>
        renameCommandButtons;
    std::function<void(unsigned command)> updateStateButtons;
    // The error sound of a key that does nothing here.
    std::function<void()> beep;
};

class CZRO_DesktopState : public CZRO_BaseObject
{
public:
    // Kind flags of the constructor.
    static constexpr unsigned currentDesktopKind = 1;
    static constexpr unsigned templateKind = 2;
    static constexpr pf::u8 storedVersion = 2;
    static constexpr pf::u16 noCommand = 0xFFFF;

    CZRO_DesktopState(CZRO_BaseObject *parent, unsigned kindFlags);
    ~CZRO_DesktopState() override;

    // The context new states take (null: none).
    static void setDefaultContext(StateContext *context);
    static StateContext *defaultContext();
    StateContext *context() const { return m_context; }

    // Appends the state to the parent's children; a context given replaces
    // the state's. Whether a parent was given.
    bool Attach(CZRO_BaseObject *parent, StateContext *context = nullptr);
    bool isCurrentDesktop() const { return m_typeCode == 27; }
    bool isTemplate() const { return m_typeCode == 30; }
    bool isPlainState() const { return m_typeCode == 29; }

    // ---- the base's operations
    void Serialize(pf::Archive &ar) override;
    int CopyName(char *buffer, int size, int variant) const override;
    QString GetName(int variant = 0) const override;
    bool CanRename() const override;
    void CopyFrom(const CZRO_BaseObject *other) override;
    CZRO_BaseObject *Clone() const override;
    CGuid GetDefaultIconGuid() const override;
    int GetImageIndex(bool selected) const override;
    QString GetDescription() const override;
    QString GetKindName() const override;
    QString GetTitle() const override;
    // Takes a command id from the State Manager it was put into and
    // registers the pending shortcuts.
    void OnAttach() override;
    void SetConfirmDelete(bool ask) override;
    bool GetConfirmDelete() const override;

    // ---- the properties dialog
    using PagesFactory = std::function<std::unique_ptr<IStatePages>(CZRO_DesktopState *state)>;
    static void setPagesFactory(PagesFactory factory);
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    // Apply: a layout that leaves a pane empty goes back with a warning; the
    // current desktop takes its panels and layout at once; the applied data
    // becomes the new baseline.
    bool SaveEditState(int reserved) override;
    // Cancel and Undo: the baseline comes back, with every key the state
    // took from another command.
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool keep) override;
    bool HasGeneralPage() const override { return m_pages != nullptr; }
    // The state's keys on its item of the object tree (message WM_KEYDOWN or
    // WM_SYSKEYDOWN, the virtual key, flags 1 Ctrl, 2 Shift): Insert a new
    // state from the live desktop at its place, Delete, F2 and Alt+R rename,
    // Alt+Up and Alt+Down move it, Alt+A a new state at the end, Alt+C a
    // copy at the end. A template and the current desktop only beep.
    bool OnTreeKey(unsigned message, unsigned key, unsigned flags) override;
    static constexpr unsigned treeKeyCtrl = 1;
    static constexpr unsigned treeKeyShift = 2;
    // What the keys and the context menu run on the state's tree item.
    enum TreeCommand : pf::u32 {
        treeRename = 1,
        treeDelete,
        treeMoveUp,
        treeMoveDown,
        treeCreateCopy,
        treeInsertState,
        treeAddState,
        treeUndoChanges,
    };
    // The context menu: for a plain state its commands (moves greyed at
    // the ends, Insert and Add at the State Manager's limit), then Undo
    // Changes, greyed unless the dialog can undo.
    void FillContextMenu(pf::ui::Menu &menu, bool undoEnabled) const;
    // False when the command could not run (the caller beeps). Undo
    // Changes is the editor's own.
    bool RunTreeCommand(TreeCommand command);
    IStatePages *pages() const { return m_pages.get(); }
    // The edit baseline: copies of the snapshot, options and keys.
    bool BeginEdit();
    // The live desktop's values of the components in the mask (1 window,
    // 2 bars, 4 view layout, 8 panel skin, 16 selection, 32 list mode,
    // 64 list item, 128 folder, 256 list-view tabs, 512 tree-view tabs,
    // 1024 filters; 2047 all) into the snapshot; panel is the page's panel
    // (-1 for the window's), read through the orientation. False without a
    // desktop.
    bool RecaptureComponent(unsigned mask, int panel);
    // The live panel of the state's panel shows a folder in its list view,
    // and an item is selected there.
    bool HasFolderView(int panel) const;
    bool HasListSelection(int panel) const;
    // Panel settings of the current desktop go to the live panel at once
    // (its pages act on the live desktop).
    void ApplyLivePanel(int panel);
    // The row and tab the pages of the kind (states, the current desktop)
    // showed last; kept in the program's profile over restarts.
    struct PagePosition
    {
        int row = 0;
        int tab = 0;
    };
    static PagePosition rememberedPage(bool currentDesktop);
    static void rememberPage(bool currentDesktop, PagePosition position);

    // "Select user-defined State "%s"".
    QString GetItemTooltip() const;

    // ---- data
    StateSnapshot &snapshot() { return m_snapshot; }
    const StateSnapshot &snapshot() const { return m_snapshot; }
    StateOptions &options() { return m_options; }
    const StateOptions &options() const { return m_options; }
    // 0 panel #1 / #2, 1 active / inactive panel.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    pf::u16 GetCommandId() const { return m_commandId; }
    // The item number lists of states show: the command id (65535 until set).
    int GetItemIndex() const override { return m_commandId; }
    void setCommandId(pf::u16 id) { m_commandId = id; }
    // The manager whose slot the id takes; it frees the slot when the state
    // goes.
    void setCommandOwner(CZRO_StateManager *owner) { m_commandOwner = owner; }
    bool hasCommand() const;
    const std::vector<pf::ui::Accelerator> &pendingShortcuts() const { return m_pendingShortcuts; }
    void setPendingShortcuts(std::vector<pf::ui::Accelerator> list) { m_pendingShortcuts = std::move(list); }

    // ---- shortcuts
    // The pending list into the shortcut table under the state's command,
    // last first; refused entries are dropped. Without a command id the
    // list stays pending. True when every entry was added.
    bool RegisterShortcuts(bool replace);
    // Takes the key from the command that holds it; that command is noted so
    // that cancelling the pages gives the key back.
    bool AssignShortcut(pf::u8 flags, pf::u16 key);
    // Cancel or Undo of the pages: each key taken since the last apply goes
    // back to its command, unless another command holds it now.
    void GiveBackTakenShortcuts();
    // Apply: the keys taken stay taken.
    void KeepTakenShortcuts() { m_takenShortcuts.clear(); }
    void RemoveShortcuts();
    bool RemoveShortcut(pf::u8 flags, pf::u16 key);
    bool ShortcutsChanged() const;
    QString GetShortcutText() const;
    // The command's shortcuts move from the table into the pending list.
    void ReleaseShortcuts();

    // ---- the live desktop
    bool Capture(StateSnapshot &snapshot) const;
    bool Capture() { return Capture(m_snapshot); }
    // The components selected by the options (ANDed with `extra` in the
    // compared values when given) equal the live desktop's.
    bool EqualsLiveDesktop(const StateOptions *extra) const;
    // Brings the desktop into the state; false when the check refused it.
    bool Apply(bool quiet, bool skipCheck);
    // 1 when the state may be applied; with the dialog the user chooses.
    int Validate(bool showDialog);
    void ApplyViewLayout();
    void ApplyPanelSettings(bool quiet);
    void ApplyToolbarPositions();
    void ApplyToolbarVisibility();
    void ApplyMainWindowPlacement(bool restoreFocus);

    // Whether the desktop manager reports the second panel active for an
    // active/inactive state; during an apply, what it reported when the
    // apply began (laying out the views moves the focus).
    bool panelsExchanged() const;

    // The "Invalid State" list of the components judged invalid, in the
    // box's order and with its separators.
    struct Validity
    {
        bool toolbar = true;
        bool skin[2] = { true, true };
        bool cabinet[2] = { true, true };
        bool drawer[2] = { true, true };
        bool section[2] = { true, true };
        bool folder[2] = { true, true };
        bool item[2] = { true, true };
        bool filter[2] = { true, true };
        bool allValid() const;
    };
    Validity CheckComponents() const;
    static QString InvalidList(const Validity &v);

private:
    // Cancel of the current desktop's pages: the live bars as they were.
    void restoreLiveBars(const StateSnapshot &saved);

    StateContext *m_context;
    int m_orientation = 0;
    int m_applyExchanged = -1; // during Apply: 1 panels exchanged, 0 not
    pf::u16 m_commandId = noCommand;
    CZRO_StateManager *m_commandOwner = nullptr;
    StateSnapshot m_snapshot;
    StateOptions m_options;
    std::vector<pf::ui::Accelerator> m_pendingShortcuts;
    // Keys taken from other commands, with the command each came from.
    std::vector<pf::ui::Accelerator> m_takenShortcuts;
    // The properties dialog's pages and the edit baseline.
    struct EditCopy
    {
        StateSnapshot snapshot;
        StateOptions options;
        int orientation = 0;
        std::vector<pf::ui::Accelerator> shortcuts;
        // The name and icon the buttons showed when editing began.
        QString caption;
        CGuid icon;
    };
    std::unique_ptr<IStatePages> m_pages;
    std::unique_ptr<EditCopy> m_edit;
    CCtrlTab2DDlg *m_dialog = nullptr;
    bool m_releasing = false;
    bool m_pagesChanged = false;
    bool m_changedByPages = false;
};
