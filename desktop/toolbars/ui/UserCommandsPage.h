#pragma once
// "User Commands" (template 614) of the Toolbar Manager's customisation
// pages: the list of user commands (4981, with New, Delete, Move Up and Move
// Down, names edited in place), the command line (4982) with its menu
// (4983: "Select &File", "Select &Object", "&Clear Command Line"), the
// arguments (4984), the initial directory (4985) and "Show as drop-down
// button" (4988). Every edit goes into the tool at once and the Toolbar
// Manager hears of it; Cancel undoes nothing. A command line that changed
// is checked (ValidateUserCommand) before the selection or the page is left.
//
// MakeUserCommandsPage is the page's maker for the Toolbar Manager's
// property pages (RegisterUserCommandsPage installs it).
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QListWidget>
#include <QPointer>

class CCtrlUserCommandList;
class CDP_Toolbars_UserCommands;
class CQXHUserTool;
class CShellAutoComplete;
class CZRO_ToolbarManager;
class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;

// The list of user commands: one row per tool (item data: the tool's
// command id), a small toolbar and in-place renaming.
class CCtrlUserCommandList : public QListWidget
{
    Q_OBJECT
public:
    enum { idNew = 50045, idDelete = 50041, idMoveUp = 50042, idMoveDown = 50043 };

    explicit CCtrlUserCommandList(CDP_Toolbars_UserCommands *page, QWidget *parent = nullptr);
    QWidget *buttonBar() const { return m_bar; }
    void UpdateButtons();
    // New: a row to name in place; the tool is made when the name is given.
    void OnNew();
    void OnDelete();
    void OnMove(int delta);
    bool isMoving() const { return m_bMoving; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

private:
    void editEnded(QListWidgetItem *item);

    CDP_Toolbars_UserCommands *m_page;
    QWidget *m_bar;
    QToolButton *m_new;
    QToolButton *m_delete;
    QToolButton *m_up;
    QToolButton *m_down;
    QListWidgetItem *m_newRow = nullptr;
    QString m_nameBeforeEdit;
    bool m_bMoving = false;
};

class CDP_Toolbars_UserCommands : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum : int {
        idList = 4981,
        idCommandLine = 4982,
        idMenu = 4983,
        idArguments = 4984,
        idInitialDir = 4985,
        idDropDown = 4988,
    };

    explicit CDP_Toolbars_UserCommands(CZRO_ToolbarManager *manager = nullptr, QWidget *parent = nullptr);
    ~CDP_Toolbars_UserCommands() override;

    void setManager(CZRO_ToolbarManager *manager) { m_manager = manager; }
    CZRO_ToolbarManager *manager() const { return m_manager; }
    CQXHUserTool *currentTool() const { return m_pCurrentTool; }
    CCtrlUserCommandList *list() const { return m_list; }

    void StoreEdits();
    void UpdateControls();
    bool ValidateCurrentCommand();
    CQXHUserTool *CreateTool();
    // The list's hooks.
    void OnSelectionChanged();
    bool OnSelectionChanging();
    void OnToolNamed(QListWidgetItem *row);
    void OnToolRenamed(QListWidgetItem *row);
    bool OnToolDeleting(QListWidgetItem *row);
    void OnToolMoved(CQXHUserTool *tool, int delta);

    // The three entries of the command-line menu.
    void SelectFile();
    void SelectObject();
    void ClearCommandLine();

    bool CanDeactivate() override;
    bool HandlesTabKey() override;
    void OnKickIdle() override;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadControls();
    void readControls();
    bool isItemOnly(CQXHUserTool *tool) const;
    QString displayText(CQXHUserTool *tool) const;

    CZRO_ToolbarManager *m_manager;
    CCtrlUserCommandList *m_list = nullptr;
    QLineEdit *m_commandLine = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
    QCheckBox *m_dropDownBox = nullptr;
    QLineEdit *m_arguments = nullptr;
    QLineEdit *m_initialDir = nullptr;
    CShellAutoComplete *m_complete = nullptr;

    QString m_strCommandLine;
    QString m_strArguments;
    QString m_strInitialDir;
    bool m_bDropDown = false;
    CQXHUserTool *m_pCurrentTool = nullptr;
    int m_previousRow = -1;
    bool m_bCommandLineChanged = false;
    bool m_bUpdating = false;
    bool m_bResolveAliases = false;
    bool m_bFocusBack = false;
    bool m_bSelectionPending = false;
};

CCtrlTab2DDlgPage *MakeUserCommandsPage(CZRO_ToolbarManager *manager);
void RegisterUserCommandsPage();
