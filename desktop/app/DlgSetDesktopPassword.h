#pragma once
// The new password of a protected desktop file and its check.
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer it.

#include <QDialog>
#include <QString>

class QLineEdit;

// The new password of a desktop file (template 27113): two masked edits; OK
// closes only on a pair CheckNewPassword accepts.
class CDlgSetDesktopPassword : public QDialog
{
public:
    static constexpr int IDC_PASSWORD = 1024;
    static constexpr int IDC_CONFIRM = 2271;

    explicit CDlgSetDesktopPassword(QWidget *parent = nullptr);
    int DoModal();

    QString m_strPassword;
    QString m_strConfirm;

private:
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_confirm = nullptr;
};

// Whether a new password and its confirmation can be taken: the same text,
// neither empty, 5 to 20 characters. A refused pair is told through
// `showError` (the error form of the warning dialog).
bool CheckNewPassword(const QString &password, const QString &confirm, QWidget *parent);

// A refused password, a wrong password or a failed key set-up: the error form
// of the warning dialog.
void showPasswordError(QWidget *parent, const QString &text);
