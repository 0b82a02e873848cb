#pragma once
// Small prompts several parts of the program share: the name of a new
// folder (698), the confirmation to replace a file during a copy (756), a
// new password with its confirmation (27102) and the notify window shown
// while a long step runs (823). Run through pf::ui::execModal, so tests
// answer them by control id.

#include <QDialog>
#include <QTimer>

class CCtrlPasswordEdit;
class QLabel;
class QLineEdit;

class CDlgCreateFolder : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_NAME = 1751 };
    explicit CDlgCreateFolder(QWidget *parent = nullptr);
    QString m_strName;
    QString m_strParentFolder;
    // IDOK with a valid name not used in the parent folder, else IDCANCEL.
    int DoModal();
    // The refusal for a name ("" when it is acceptable).
    static QString CheckName(const QString &name, const QString &parentFolder);

private:
    void tryAccept();
    QLineEdit *m_edit;
    QLabel *m_where;
};

class CDlgConfirmReplace : public QDialog
{
    Q_OBJECT
public:
    enum { IDYESTOALL = 102, IDNOTOALL = 101 };
    explicit CDlgConfirmReplace(QWidget *parent = nullptr);
    QString m_strFileName;
    // 1 replace, 102 yes to all, 7 skip, 101 no to all, 2 stop. The
    // program's replace question (CDesktopPrompts::askReplace).
    int DoModal();

private:
    QLabel *m_text;
};

class CDlgNewPassword : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_PASSWORD = 1024, IDC_CONFIRM = 2271 };
    explicit CDlgNewPassword(QWidget *parent = nullptr);
    QString m_strPassword;
    QString m_strConfirm;
    int DoModal();

private:
    void tryAccept();
    CCtrlPasswordEdit *m_password;
    CCtrlPasswordEdit *m_confirm;
};

class CDlgNotifyText : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_TEXT = 2226 };
    explicit CDlgNotifyText(QWidget *parent = nullptr);
    QString m_strText;
    bool m_bShown = false;
    // Creates the window centred over the main window and shows it at once
    // (delay 0, without taking the focus) or after the delay.
    void CreateNotify(QWidget *mainWindow, int delayMs);
    void ShowNotify(int delayMs);
    bool isWaiting() const { return m_timer.isActive(); }

private:
    void showNow();
    QLabel *m_label;
    QTimer m_timer;
};
