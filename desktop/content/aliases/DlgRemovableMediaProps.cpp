/*
 * Shows one removable medium's alias as fixed labels plus two editable fields, and on OK leaves
 * the edited name and comment in m_strName and m_strComment. The constructor reads the alias once
 * to fill the controls. accept() does not write to the alias, so the result strings must be taken
 * over after the dialog has been accepted.
 */
#include "desktop/content/aliases/DlgRemovableMediaProps.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/aliases/AliasDialogHelpers.h"
#include "desktop/content/aliases/CtrlAliasEdit.h"
#include "platform/ui/ControlId.h"
#include "strings/VrDesktop.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Both pointers are kept for accept() and not deleted here, so they must outlive the dialog. The
// alias is read unconditionally and must not be null.
CDlgRemovableMediaProps::CDlgRemovableMediaProps(
    CZRO_AliasManager *manager, CZR_RemovableMediaAlias *alias, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_alias(alias)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("Alias Manager - Removable Media Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto addStatic = [&](const QString &caption, int id, const QString &text) {
        auto *label = new QLabel(text, this);
        pf::ui::setControlId(label, id);
        form->addRow(caption, label);
    };
    addStatic(QStringLiteral("Label:"), IDC_LABEL, alias->m_label);
    addStatic(QStringLiteral("Serial Number:"), IDC_SERIAL, QString::number(alias->m_serial));
    addStatic(QStringLiteral("Mounted As:"), IDC_MOUNTED, alias->mountedAsText());
    addStatic(QStringLiteral("Usage:"), IDC_USAGE, QString::number(alias->m_usage));
    m_name = new CCtrlAliasEdit(this);
    pf::ui::setControlId(m_name, IDC_ALIAS);
    m_name->setText(alias->m_name);
    form->addRow(QStringLiteral("&Alias:"), m_name);
    m_comment = new QLineEdit(alias->m_comment, this);
    pf::ui::setControlId(m_comment, IDC_COMMENT);
    form->addRow(QStringLiteral("&Comment:"), m_comment);
    layout->addLayout(form);
    layout->addWidget(aliasdlg::okCancel(this));
}

void CDlgRemovableMediaProps::accept()
{
    const QString name = CCtrlAliasEdit::normalForm(m_name->text());
    // The normalised name is what gets checked and stored, not the raw text. A refusal returns
    // before QDialog::accept(), so the dialog stays open and the result strings keep their old
    // values.
    if (!aliasdlg::checkName(this, m_name, name, m_manager, m_alias, IDS_VELUNOR_DESKTOP_ERROR))
        return;
    m_strName = name;
    m_strComment = m_comment->text();
    QDialog::accept();
}
