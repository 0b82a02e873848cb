#pragma once
// CRemoveOldHeadlinesDlg, "Remove Old Headlines": how old the headlines to
// remove are and, with template 3042, for which feeds (the folder, its
// subfolders or both); template 29522 asks only the age. It only asks: the
// node removes with the answer. Controls carry their ids as objectName
// (combo 3106, radios 3108-3110, OK 1, Cancel 2).

#include "platform/com/ComPtr.h"

#include <QDialog>

class CSF_Node;
class QComboBox;
class QRadioButton;

class CRemoveOldHeadlinesDlg : public QDialog
{
public:
    enum { IDD_WITH_SCOPE = 3042, IDD_AGE_ONLY = 29522 };
    enum Control {
        IDC_AGE = 3106,
        IDC_FOLDER_ONLY = 3108,
        IDC_SUBFOLDERS_ONLY = 3109,
        IDC_FOLDER_AND_SUBFOLDERS = 3110
    };

    // The node keeps a reference for the dialog's life.
    CRemoveOldHeadlinesDlg(int templateId, CSF_Node *node, QWidget *owner);
    ~CRemoveOldHeadlinesDlg() override;

    // QDialog::Accepted or Rejected.
    int DoModal();
    // 3 the folder, 4 its subfolders, 5 both.
    int scope() const { return m_nScope; }
    // -1 every old headline, else 1 to 7 (the age rows).
    int age() const { return m_nAge; }

    void accept() override;

private:
    int m_templateId;
    pf::ComPtr<CSF_Node> m_node;
    int m_nScope = 3;
    int m_nAge = -1;
    QComboBox *m_ages = nullptr;
    QRadioButton *m_folderOnly = nullptr;
    QRadioButton *m_subfoldersOnly = nullptr;
    QRadioButton *m_folderAndSubfolders = nullptr;
};
