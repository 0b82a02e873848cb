#pragma once
// "Enter New Password": the new password of a playback folder's recorded
// data, typed twice; OK only takes two equal entries of at least six
// characters.
//
// Threading: the GUI thread.

#include <QDialog>

class CCtrlPasswordEdit;

class CEnterPasswordDlg : public QDialog
{
public:
    static constexpr int kTemplate = 29502;
    static constexpr int kMinimumLength = 6;

    explicit CEnterPasswordDlg(QWidget *parent = nullptr);
    // The accepted password (empty until OK).
    QString m_strPassword;

    void accept() override;

private:
    CCtrlPasswordEdit *m_first = nullptr;
    CCtrlPasswordEdit *m_second = nullptr;
};
