#pragma once
// "Add User Command" (dialog 588): what a drop on a bar would make, its
// name (5062), "Show as &drop-down button" (5065, only for folders) and
// "&Show this dialog only if SHIFT key is pressed" (5064, stored at once).
// OK refuses an empty name ("Please enter text!"). Runs through
// pf::ui::execModal, so tests answer it.
//
// InstallUserCommandUi gives the Toolbar Manager's user-command services
// this dialog and the program's questions over a window.
//
// Threading: the UI thread.

#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class CDlgAddUserCommand : public QDialog
{
    Q_OBJECT
public:
    enum : int {
        idCommandText = 5061,
        idName = 5062,
        idIcon = 5063,
        idShiftOnly = 5064,
        idDropDown = 5065,
    };

    explicit CDlgAddUserCommand(QWidget *parent = nullptr);

    // Fills the controls from the request and back; IDOK (1) or IDCANCEL (2).
    int DoModal(CZRO_ToolbarManager::AddUserCommandRequest &request);

    void accept() override;

private:
    QLabel *m_command;
    QLineEdit *m_name;
    QLabel *m_icon;
    QCheckBox *m_shiftOnly;
    QCheckBox *m_dropDown;
    bool m_shiftOnlyValue = false;
};

void InstallUserCommandUi(QWidget *owner);
