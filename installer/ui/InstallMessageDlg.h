#pragma once
// The installer's box for a question (Yes, No; the focus on No) or an error
// (one OK button): an icon, the message in a text area at least two lines
// high, the buttons below it. Escape and the close box answer IDCANCEL.

#include <QDialog>

class QLabel;
class QPushButton;

class CInstallMessageDlg : public QDialog
{
public:
    static constexpr int IDC_NO = 1058;

    explicit CInstallMessageDlg(QWidget *parent = nullptr);

    QString m_strMessage;
    void SetErrorOnly();

    // IDOK (1) for Yes or OK, IDC_NO for No, IDCANCEL (2) otherwise.
    int DoModal();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();

    bool m_bOkOnly = false;
    bool m_bYesDefault = false;
    bool m_bError = false;
    bool m_initDone = false;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
