/*
 * Builds the rename dialog by hand and keeps it open until a rename succeeds. The caller sets the
 * list, the name and a renamer or an engine before running it, and takes the new list after it was
 * accepted.
 */
#include "desktop/browser/ui/DlgRename.h"

#include "desktop/browser/ShellBrowserEngine.h"

#include "platform/ui/ControlId.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgRename::CDlgRename(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rename"));
    pf::ui::setControlId(this, IDD);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("New &Name:"), this);
    m_edit = new QLineEdit(this);
    pf::ui::setControlId(m_edit, IDC_NEW_NAME);
    label->setBuddy(m_edit);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    // The ids 1 and 2 are the usual Windows numbers for OK and Cancel.
    pf::ui::setControlId(ok, 1);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(cancel, 2);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Goes to the override below, so a click on OK first has to get through the rename.
    connect(ok, &QPushButton::clicked, this, &CDlgRename::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgRename::reject);
    setMinimumWidth(320);
}

void CDlgRename::setName(const QString &name)
{
    m_edit->setText(name);
    m_edit->selectAll();
}

QString CDlgRename::name() const
{
    return m_edit->text();
}

void CDlgRename::accept()
{
    // A renamer wins over the engine. With neither set the result is a null list, which counts as
    // a refusal.
    pf::shell::IdList renamed = m_renamer ? m_renamer(this, m_pidl.data(), m_edit->text())
        : m_engine                        ? m_engine->menus().RenamePidl(this, m_pidl.data(), m_edit->text())
                                          : pf::shell::IdList();
    // The new list is stored before the base class closes the dialog, so takeNewPidl finds it as
    // soon as the modal run returns.
    if (!renamed.isNull()) {
        m_newPidl = std::move(renamed);
        QDialog::accept();
        return;
    }
    m_edit->selectAll();
    m_edit->setFocus();
}
