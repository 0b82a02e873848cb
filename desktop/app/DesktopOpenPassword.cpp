/*
 * Shows the dialogs that ask for a desktop file's password or set a new one, and links them to the
 * application's password check. The application builds a prompt from its main frame and monitor
 * and hands it, with its password state, to the free check function. The prompt calls back here to
 * show the dialog or an error and to hide the monitor. Both dialogs are filled from their public
 * members in DoModal and write the user's input back to them.
 */
#include "desktop/app/DesktopOpenPassword.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString templateFormat = QStringLiteral(
    "Desktop file \"%s\" is password protected. You have to enter a password to open the file.");
} // namespace

CDlgDesktopPassword::CDlgDesktopPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("27111"));
    setWindowTitle(QStringLiteral("Desktop Password"));
    auto *layout = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addWidget(new QLabel(QStringLiteral("(Remember that passwords are case-sensitive.)"), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(IDC_PASSWORD));
    // The window shows masks; the clear text stays in the control.
    m_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_edit);
    m_useNextTime = new QCheckBox(QStringLiteral("Use this password next time"), this);
    m_useNextTime->setObjectName(QString::number(IDC_USE_NEXT_TIME));
    layout->addWidget(m_useNextTime);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    // The member follows each keystroke, so it changes even if the dialog is then cancelled.
    // Callers should read it only after Accepted. OK is enabled only while there is text.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_strPassword = text;
        m_ok->setEnabled(!text.isEmpty());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Guards the rule that an accepted password is never empty, whatever way the accepted
        // signal was raised.
        if (m_strPassword.isEmpty())
            return;
        m_bUseNextTime = m_useNextTime->isChecked();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgDesktopPassword::DoModal()
{
    m_edit->setText(m_strPassword);
    // Setting an unchanged text sends no textChanged signal. With an empty password in a new
    // dialog the handler therefore does not run, and OK would stay enabled without this line.
    m_ok->setEnabled(!m_strPassword.isEmpty());
    m_message->setText(desktopapp::fill(
        m_strMessageFormat.isEmpty() ? templateFormat : m_strMessageFormat, { m_strFileName }));
    m_useNextTime->setChecked(m_bUseNextTime);
    // A hidden check box still carries its state, so on OK m_bUseNextTime comes back as the caller
    // set it.
    m_useNextTime->setVisible(!m_bHideNextTime);
    m_edit->setFocus();
    return pf::ui::execModal(this);
}

namespace {
void showPasswordError(QWidget *parent, const QString &text)
{
    CDlgWarningQuestion dlg(parent);
    dlg.m_strMessage = text;
    dlg.SetOptions(true, true, 54900);
    dlg.DoModal();
}
} // namespace

// Stops at the first rule broken and shows one message for it. Two empty fields give the "not
// specified" text, a matching pair of 4 characters gives the length text, and 5 and 20 characters
// both pass. The comparison is case-sensitive.
bool CheckNewPassword(const QString &password, const QString &confirm, QWidget *parent)
{
    const char *error = nullptr;
    if (password != confirm)
        error = "The confirmed password differs from the entered password. Please enter the same password in "
                "both "
                "fields!";
    else if (password.isEmpty())
        error = "Password not specified. Please enter password or uncheck \"Protect Desktop file with "
                "password\"!";
    else if (confirm.isEmpty())
        error = "Confirm password not specified. Please reenter the same password!";
    else if (password.size() < 5 || password.size() > 20)
        error = "Entered password has incorrect length!\nPlease enter a password with at least 5 characters "
                "and a "
                "maximum of 20 characters.";
    if (!error)
        return true;
    showPasswordError(parent, QString::fromLatin1(error));
    return false;
}

CDlgSetDesktopPassword::CDlgSetDesktopPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("27113"));
    setWindowTitle(QStringLiteral("Desktop Password"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("To protect desktop file please enter and confirm password."), this));
    // Builds a label with a masked edit below it; the id becomes the object name by which the
    // control can be found.
    auto masked = [this, layout](const QString &label, int id) {
        layout->addWidget(new QLabel(label, this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
        return edit;
    };
    m_edit = masked(QStringLiteral("Enter Password:"), IDC_PASSWORD);
    m_confirm = masked(QStringLiteral("Confirm Password:"), IDC_CONFIRM);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "NOTE:\tPassword length: 5 - 20 characters\n\t(Remember that passwords are case-sensitive.)"),
        this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The members are filled before the check, so they also hold a refused pair. The dialog
        // then stays open with both fields as typed.
        m_strPassword = m_edit->text();
        m_strConfirm = m_confirm->text();
        if (CheckNewPassword(m_strPassword, m_strConfirm, this))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Shows whatever pair the members hold, so the caller can preset both fields or leave them empty.
int CDlgSetDesktopPassword::DoModal()
{
    m_edit->setText(m_strPassword);
    m_confirm->setText(m_strConfirm);
    m_edit->setFocus();
    return pf::ui::execModal(this);
}

CDesktopPasswordPrompt::CDesktopPasswordPrompt(QWidget *parent, QWidget *monitor)
    : m_parent(parent)
    , m_monitor(monitor)
{
}

// `password` and `remember` work both ways: they preset the dialog and take the user's input.
// After Cancel neither is changed.
bool CDesktopPasswordPrompt::AskPassword(const QString &fileName, QString &password, bool &remember)
{
    CDlgDesktopPassword dlg(m_parent);
    dlg.m_strFileName = fileName;
    dlg.m_strPassword = password;
    dlg.m_bUseNextTime = remember;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    password = dlg.m_strPassword;
    remember = dlg.m_bUseNextTime;
    return true;
}

void CDesktopPasswordPrompt::ShowPasswordError(const QString &text)
{
    showPasswordError(m_parent, text);
}

// True only when this call hid a visible window, which tells the caller that ShowMonitor is due.
// The guarded pointer becomes null if the window is destroyed meanwhile.
bool CDesktopPasswordPrompt::HideMonitor()
{
    if (!m_monitor || !m_monitor->isVisible())
        return false;
    m_monitor->hide();
    return true;
}

void CDesktopPasswordPrompt::ShowMonitor()
{
    if (m_monitor)
        m_monitor->show();
}

// ---- the application's side

void CDesktopApp::readPasswordSettings()
{
    // A missing entry gives the built-in default key.
    m_password.unprotectedKey = profile().GetProfileString(QStringLiteral("Settings"),
        QStringLiteral("Unprotected Key"), DesktopPasswordState::defaultUnprotectedKey());
}

int CDesktopApp::CheckDesktopPassword(const QString &path)
{
    CDesktopPasswordPrompt prompt(m_pMainFrame, m_pMonitor);
    // The leading :: selects the free function; without it the name would find this method.
    // m_password is passed by reference and may change, so OpenDesktopFile keeps a copy to
    // restore.
    return ::CheckDesktopPassword(path, m_password, prompt);
}

bool CDesktopApp::CheckKeyContainer()
{
    // The check gets a callback for its error text, so the message appears over the main frame.
    return ::CheckKeyContainer([this](const QString &text) { showPasswordError(m_pMainFrame, text); });
}
