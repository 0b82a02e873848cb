#pragma once
// "Alias Manager - Add New Removable Media" (dialog 27047): registers the
// medium in a chosen removable drive under a new alias. The drive combo
// (6321) lists the removable drives, label (6326) and serial (6327, "%d")
// follow the choice, the alias edit (6328) proposes the next %RM_n%, the
// comment is 6329. OK checks the name, then adds through the manager.
//
// Threading: the UI thread. Shown through pf::ui::execModal.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class CCtrlAliasEdit;
class CZRO_AliasManager;

class CDlgAddRemovableMedia : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 27047,
        IDC_DRIVE = 6321,
        IDC_LABEL = 6326,
        IDC_SERIAL = 6327,
        IDC_ALIAS = 6328,
        IDC_COMMENT = 6329
    };
    // root: the drive to preselect, or empty.
    CDlgAddRemovableMedia(CZRO_AliasManager *manager, const QString &root, QWidget *parent = nullptr);

    void accept() override;

private:
    void onDriveChosen(int index);

    CZRO_AliasManager *m_manager;
    QString m_root;
    int m_nDrive = -1;
    QComboBox *m_drive;
    QLabel *m_label;
    QLabel *m_serial;
    CCtrlAliasEdit *m_alias;
    QLineEdit *m_comment;
};
