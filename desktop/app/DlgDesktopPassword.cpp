/*
 * Asks for the password of a protected desktop file and hands the answer back through public
 * members. The constructor builds and wires the controls, and DoModal loads them from the members
 * just before running, so the caller sets the file name, message format and options between the
 * two. Typing goes straight into m_strPassword, while the check box is copied back only on an
 * accepted OK.
 */
#include "desktop/app/DlgDesktopPassword.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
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
    // The window shows masks; the clear text stays in the control.
    m_edit = new CCtrlPasswordEdit(this);
    m_edit->setObjectName(QString::number(IDC_PASSWORD));
    layout->addWidget(m_edit);
    m_useNextTime = new QCheckBox(QStringLiteral("Use this password next time"), this);
    m_useNextTime->setObjectName(QString::number(IDC_USE_NEXT_TIME));
    layout->addWidget(m_useNextTime);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    // Each edit is stored at once, so after Cancel m_strPassword still holds what was typed; only
    // the dialog's result tells whether it counts.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_strPassword = text;
        m_ok->setEnabled(!text.isEmpty());
    });
    // Repeats the rule of the disabled OK button, so that this handler never accepts an empty
    // password.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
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
    // Set explicitly because setText emits textChanged only when the text differs: an empty
    // password in a fresh edit would leave OK enabled.
    m_ok->setEnabled(!m_strPassword.isEmpty());
    m_message->setText(desktopapp::fill(
        m_strMessageFormat.isEmpty() ? templateFormat : m_strMessageFormat, { m_strFileName }));
    m_useNextTime->setChecked(m_bUseNextTime);
    m_useNextTime->setVisible(!m_bHideNextTime);
    m_edit->setFocus();
    return pf::ui::execModal(this);
}
