#pragma once
// The name of a new folder (135): the edit 1046 keeps only what a file name
// may hold (a refused character disappears as it is typed or pasted);
// "Create" (1) is enabled only for a name, and a name the folder already
// holds is refused with a warning, the dialog staying open.

#include <QDialog>

class CArchiveFolder;
class QLineEdit;
class QPushButton;

class CArchiveNewFolderDlg final : public QDialog
{
public:
    CArchiveNewFolderDlg(QWidget *parent, CArchiveFolder *folder);

    const QString &name() const { return m_name; }

    void accept() override;

private:
    void onEdited(const QString &text);

    CArchiveFolder *m_folder;
    QString m_name;
    QLineEdit *m_edit;
    QPushButton *m_create;
};
