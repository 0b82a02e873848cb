/*
 * Builds a form with two password boxes and hands back one string once both entries agree. The
 * constructor lays out the controls and routes the OK button to accept(), which checks the entries
 * and either reports a problem and leaves the dialog open, or stores the password and closes it. A
 * caller reads m_strPassword after the dialog was accepted.
 */
#include "links/views/sheets/EnterPasswordDlg.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kDiffer = IDS_PLAYBACK_PASSWORDS_DIFFER;
constexpr int kTooShort = IDS_PASSWORD_TOO_SHORT;
} // namespace

CEnterPasswordDlg::CEnterPasswordDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kTemplate));
    setWindowTitle(QStringLiteral("Enter New Password"));
    auto *grid = new QGridLayout(this);
    auto *explanation = new QLabel(
        QStringLiteral("Please enter a new password and retype it to prevent typing errors."), this);
    pf::ui::setControlId(explanation, 1032);
    explanation->setWordWrap(true);
    grid->addWidget(explanation, 0, 0, 1, 2);
    auto *firstLabel = new QLabel(QStringLiteral("Enter &Password:"), this);
    grid->addWidget(firstLabel, 1, 0);
    m_first = new CCtrlPasswordEdit(this);
    firstLabel->setBuddy(m_first);
    pf::ui::setControlId(m_first, 1033);
    grid->addWidget(m_first, 1, 1);
    auto *secondLabel = new QLabel(QStringLiteral("&Confirm Password:"), this);
    grid->addWidget(secondLabel, 2, 0);
    m_second = new CCtrlPasswordEdit(this);
    secondLabel->setBuddy(m_second);
    pf::ui::setControlId(m_second, 1034);
    grid->addWidget(m_second, 2, 1);
    auto *hint = new QLabel(
        QStringLiteral("(Password needs to be at least %1 characters long)").arg(kMinimumLength), this);
    pf::ui::setControlId(hint, 3042);
    grid->addWidget(hint, 3, 0, 1, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The standard buttons are named by number, 1 for OK and 2 for Cancel, so that code can find
    // them without their captions.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEnterPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 4, 0, 1, 2);
}

void CEnterPasswordDlg::accept()
{
    const QString first = m_first->password();
    // Equality is tested before length, so two different short entries are reported as differing.
    // Returning without QDialog::accept() keeps the dialog open with both entries in place.
    if (first != m_second->password()) {
        ShowErrorMessage(this, -1, LoadResString(kDiffer), kDiffer);
        return;
    }
    // Five characters are refused and six pass; the message takes its number from the same
    // constant as the hint.
    if (first.size() < kMinimumLength) {
        ShowErrorMessage(
            this, -1, links::formatNumbers(LoadResString(kTooShort), { kMinimumLength }), kTooShort);
        return;
    }
    m_strPassword = first;
    QDialog::accept();
}
