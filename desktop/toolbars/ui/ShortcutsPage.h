#pragma once
// The Shortcuts page (dialog 581): a category and a command, the command's
// shortcuts, a key field for a new one (or a pick from the list of all
// combinations), and Assign, Remove, Remove all and Reset all. Every change
// goes into the shortcut table at once and marks the page changed; the
// Shortcut Manager's Apply and Cancel take it from there.
//
// Controls (objectName = id): 4663 categories, 4662 commands, 4664
// assignments, 4665 key field, 4666 description, 4667 assigned-to text;
// toolbar actions 50100 Assign, 50101 Remove, 50102 Remove all, 50103 Reset
// all, 50104 pick from the list.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/core/Types.h"

class CHotkeyTable;
class CShortcutKeyCtrl;
class CZRO_ShortcutManager;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QToolBar;

// The format with each "%s" in turn replaced by the next value.
QString fillFormat(QString format, const QStringList &values);

class CShortcutsPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 581;
    enum Id {
        idCommands = 4662,
        idCategories = 4663,
        idAssignments = 4664,
        idKeyField = 4665,
        idDescription = 4666,
        idAssignedTo = 4667,
        idAssign = 50100,
        idRemove = 50101,
        idRemoveAll = 50102,
        idResetAll = 50103,
        idPick = 50104,
    };

    CShortcutsPage(CZRO_ShortcutManager *manager, CHotkeyTable *table, QWidget *parent = nullptr);

    bool SelectCommand(pf::u16 cmd);
    void ResetPage(bool keep);
    bool HasChanges() const { return m_bChanged; }
    void ClearChanges() { m_bChanged = false; }
    bool IsFocusInKeyField() const;
    bool ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl) override;
    void OnKickIdle() override;

    // Program-wide switches: ask before reassigning (shared with the
    // Assigned Shortcuts page), ask before resetting all.
    static bool &askBeforeReassigning();
    static bool &askBeforeResettingAll();
    // The quoted name of a command ("Command \"%s\"", "User-defined command
    // \"%s\""), empty when it has none.
    static QString QuotedCommandName(pf::u16 cmd);

    // The page's own commands (also reached by its keys).
    void OnAssign();
    void OnRemove();
    void OnRemoveAll();
    void OnResetAll();
    void OnPick();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCategory(int index);
    void onCommand();
    void fillAssignments();
    void onKeyTyped();
    void changed();
    pf::u16 selectedCommand() const { return m_command; }

    CZRO_ShortcutManager *m_manager;
    CHotkeyTable *m_table;
    pf::u16 m_command = 0;
    QComboBox *m_categories = nullptr;
    QListWidget *m_commands = nullptr;
    QListWidget *m_assignments = nullptr;
    CShortcutKeyCtrl *m_keyField = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_assignedTo = nullptr;
    QToolBar *m_keyBar = nullptr;
    QToolBar *m_listBar = nullptr;
    QAction *m_assign = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_removeAll = nullptr;
    QAction *m_resetAll = nullptr;
    QAction *m_pick = nullptr;
};
