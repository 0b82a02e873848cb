#include "desktop/app/DlgSetDesktopPassword.h"

#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "desktop/states/OptionRules.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void showPasswordError(QWidget *parent, const QString &text)
{
    CDlgWarningQuestion dlg(parent);
    dlg.m_strMessage = text;
    dlg.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
    dlg.DoModal();
}

bool CheckNewPassword(const QString &password, const QString &confirm, QWidget *parent)
{
    // The options' Password page checks by the same rules.
    const int error = PasswordEntryError(password, confirm);
    if (!error)
        return true;
    showPasswordError(parent, pf::StringTable::text(error));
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
    auto masked = [this, layout](const QString &label, int id) {
        layout->addWidget(new QLabel(label, this));
        auto *edit = new CCtrlPasswordEdit(this);
        edit->setObjectName(QString::number(id));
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
        m_strPassword = m_edit->text();
        m_strConfirm = m_confirm->text();
        if (CheckNewPassword(m_strPassword, m_strConfirm, this))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgSetDesktopPassword::DoModal()
{
    m_edit->setText(m_strPassword);
    m_confirm->setText(m_strConfirm);
    m_edit->setFocus();
    return pf::ui::execModal(this);
}
