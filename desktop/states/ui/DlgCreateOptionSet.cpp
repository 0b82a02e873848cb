/*
 * Asks for a name and lets a callback decide whether it will do. OK leads to onOk, which closes
 * the dialog only when the callback agrees, while Cancel closes it directly. The text stays in the
 * edit field, so name() still works after DoModal returns.
 */
#include "desktop/states/ui/DlgCreateOptionSet.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCreateOptionSet::CDlgCreateOptionSet(QWidget *parent, std::function<bool(const QString &)> accept)
    : QDialog(parent)
    , m_accept(std::move(accept))
{
    setObjectName(QStringLiteral("461"));
    setWindowTitle(QStringLiteral("Create New Option Set"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit;
    pf::ui::setControlId(m_name, 1386);
    m_name->setMinimumWidth(240);
    form->addRow(QStringLiteral("&Name:"), m_name);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    layout->addWidget(buttons);
    // Goes to onOk and not straight to accept, so that the check runs before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgCreateOptionSet::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CDlgCreateOptionSet::name() const
{
    return m_name->text();
}

int CDlgCreateOptionSet::DoModal()
{
    return pf::ui::execModal(this) == QDialog::Accepted ? 1 : 2;
}

void CDlgCreateOptionSet::onOk()
{
    // With an empty callback every name passes, an empty one included. The callback may run
    // several times, once for each try.
    if (m_accept && !m_accept(m_name->text())) {
        m_name->selectAll();
        m_name->setFocus();
        return;
    }
    accept();
}
