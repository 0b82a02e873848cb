/*
 * Builds a dialog whose buttons end it through QDialog's accept and reject; password() reads the
 * field whichever one was used, so a caller has to look at the dialog's result first.
 */
#include "archive/shell/ui/PasswordPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPasswordPrompt::CPasswordPrompt(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Velunor Archive - Password Required !"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Please enter password :"), this);
    label->setObjectName(QStringLiteral("1209"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1147"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(127);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    // textChanged reports changes only, so the empty field at the start has to be matched here by
    // hand.
    ok->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    // The button is the context object, so the connection goes away with it.
    connect(m_edit, &QLineEdit::textChanged, ok, [ok](const QString &t) { ok->setEnabled(!t.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CPasswordPrompt::password() const
{
    return m_edit->text();
}
