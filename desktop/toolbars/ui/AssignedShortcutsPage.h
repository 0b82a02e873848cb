#pragma once
// The Assigned Shortcuts page (dialog 582): every combination in use, by
// kind behind six filters (system, application, reserved, command, state,
// user-defined command), where the user reserves a combination with a
// description, renames or deletes own reservations, and jumps from a
// command's row to the command on the Shortcuts page.
//
// Controls (objectName = id): 4682 the list (column 0 description, 1
// shortcut), 4683 key field, 4685 description edit, 4684 message; toolbar
// actions 50100 Reserve, 50104 pick, 50180 delete, 50181..50186 filters.
// Rows carry their kind (1..6) and their index: into the reserved list, or
// into the shortcut table plus 0x10000000.
//
// The filters are the settings value "ReservedHotkeysFilters" (bits 0..5;
// bits 16..21 kept as read), read when the first page is made and written
// when a page goes.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/core/Types.h"

class CHotkeyTable;
class CShortcutKeyCtrl;
class CShortcutsPage;
class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CAssignedShortcutsPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 582;
    enum Id {
        idHeading = 4681,
        idList = 4682,
        idKeyField = 4683,
        idMessage = 4684,
        idDescription = 4685,
        idReserve = 50100,
        idPick = 50104,
        idDelete = 50180,
        idFirstFilter = 50181,
    };
    static constexpr pf::u32 defaultFilters = 0x3C0007;
    static constexpr pf::u32 tableRowFlag = 0x10000000;

    CAssignedShortcutsPage(CHotkeyTable *table, CShortcutsPage *shortcuts, QWidget *parent = nullptr);
    ~CAssignedShortcutsPage() override;

    void ResetPage(bool keep);
    bool HasChanges() const { return m_bChanged; }
    void ClearChanges() { m_bChanged = false; }
    bool IsFocusInKeyField() const;
    bool IsFocusInDescription() const;
    bool ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl) override;
    void OnKickIdle() override;

    void FillList();
    void OnReserve();
    void OnDelete();
    void ToggleFilter(int kind);
    // A double click on a command row: the Shortcuts page shows the command.
    // The dialog's switch to that page is asked of showShortcutsPage.
    void JumpToCommand(QTreeWidgetItem *row);
    std::function<void()> showShortcutsPage;

    // The filter bits as the page keeps them (program-wide).
    static pf::u32 &filters();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onKeyTyped();
    void changed();
    QTreeWidgetItem *addReservedRow(int index);
    void sortList();

    CHotkeyTable *m_table;
    CShortcutsPage *m_shortcuts;
    QTreeWidget *m_list = nullptr;
    CShortcutKeyCtrl *m_keyField = nullptr;
    QLineEdit *m_descriptionEdit = nullptr;
    QLabel *m_message = nullptr;
    QAction *m_reserve = nullptr;
    QAction *m_pick = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_filterActions[6] = {};
    int m_sortColumn = -1;
    bool m_ascending = true;
};
