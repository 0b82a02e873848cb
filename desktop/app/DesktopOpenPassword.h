#pragma once
// The password of a protected desktop file as the program asks for it: the
// Desktop Password dialog (template 27111: the message naming the file, a
// masked edit, "Use this password next time") and the prompt the password
// check runs, which shows that dialog and the wrong-password error and keeps
// the monitor window out of their way.
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer them.

#include "desktop/file/DesktopPassword.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgDesktopPassword : public QDialog
{
public:
    // Control ids (objectName).
    static constexpr int IDC_PASSWORD = 1023;
    static constexpr int IDC_USE_NEXT_TIME = 2305;

    explicit CDlgDesktopPassword(QWidget *parent = nullptr);

    // Fills the controls from the members and runs the dialog; QDialog's
    // result. On Accepted the password (never empty) and the use-next-time
    // state are the user's.
    int DoModal();

    QString m_strPassword;
    QString m_strFileName;
    // Empty: the template's text; "%s" takes the file name.
    QString m_strMessageFormat;
    bool m_bHideNextTime = false;
    bool m_bUseNextTime = false;

private:
    QLabel *m_message = nullptr;
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_useNextTime = nullptr;
    QPushButton *m_ok = nullptr;
};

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

// The prompt of the application's password check.
class CDesktopPasswordPrompt : public IDesktopPasswordPrompt
{
public:
    // `monitor`: the window hidden while asking (may be null).
    CDesktopPasswordPrompt(QWidget *parent, QWidget *monitor);

    bool AskPassword(const QString &fileName, QString &password, bool &remember) override;
    void ShowPasswordError(const QString &text) override;
    bool HideMonitor() override;
    void ShowMonitor() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_monitor;
};
