/*
 * Edits a user alias, or collects and adds a new one when constructed without an alias. The path
 * edit drives most of the logic: updateIcon() records the path last taken in m_lastPath, and
 * eventFilter() compares the live text with it to decide what Enter and Escape mean. accept()
 * checks the name, then the path, and fills the result strings before the two modes part. In the
 * new mode the alias is added while the dialog is still open; in the edit mode the alias is left
 * unchanged here.
 */
#include "desktop/content/aliases/DlgUserAlias.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/aliases/AliasDialogHelpers.h"
#include "desktop/content/aliases/CtrlAliasEdit.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "platform/fs/Probe.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The manager is used at once for a suggested name in the new mode, and both pointers are used
// again in accept(), so they must outlive the dialog.
CDlgUserAlias::CDlgUserAlias(CZRO_AliasManager *manager, CZR_UserAlias *alias, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_alias(alias)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(alias ? pf::loadString(IDS_ALIAS_USER_PROPERTIES_TITLE)
                         : QStringLiteral("Alias Manager - New User Alias"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new CCtrlAliasEdit(this);
    pf::ui::setControlId(m_name, IDC_ALIAS);
    m_name->setText(alias ? alias->m_name : manager->MakeAliasName(2));
    form->addRow(QStringLiteral("&Alias:"), m_name);
    m_path = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(m_path, IDC_PATH);
    m_path->SetButtonKind(CCtrlDropEditBase::ComboArrow);
    m_path->SetIconAreaWidth(32);
    m_path->SetButtonWidth(18);
    m_path->installEventFilter(this);
    form->addRow(QStringLiteral("Alias &Path:"), m_path);
    m_comment = new QLineEdit(alias ? alias->m_comment : QString(), this);
    pf::ui::setControlId(m_comment, IDC_COMMENT);
    form->addRow(QStringLiteral("&Comment:"), m_comment);
    auto *usageLabel = new QLabel(QStringLiteral("Usage:"), this);
    pf::ui::setControlId(usageLabel, IDC_USAGE_LABEL);
    auto *usage = new QLabel(alias ? QString::number(alias->m_usage) : QString(), this);
    pf::ui::setControlId(usage, IDC_USAGE);
    form->addRow(usageLabel, usage);
    layout->addLayout(form);
    layout->addWidget(aliasdlg::okCancel(this));
    if (alias)
        m_path->setText(alias->m_value);
    // Runs after the path is filled in, so m_lastPath starts as the alias's own path and the key
    // filter does not take it for an unfinished edit.
    updateIcon();
    connect(m_path, &QLineEdit::editingFinished, this, &CDlgUserAlias::updateIcon);
    connect(m_path, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this] {
        const QString chosen = aliasdlg::chooseFolder(this, m_path->text());
        if (chosen.isEmpty())
            return;
        m_path->setText(chosen);
        updateIcon();
    });
}

void CDlgUserAlias::updateIcon()
{
    const QString path = m_path->text();
    // An unchanged path needs no new probe. An empty one goes on regardless: m_lastPath also
    // starts empty, and the first call of the new mode must still set an icon.
    if (path == m_lastPath && !path.isEmpty())
        return;
    m_lastPath = path;
    static QFileIconProvider provider;
    // Only an existing folder gets its own icon. A file, a missing path or a half-typed one shows
    // the generic folder icon.
    const pf::fs::ProbeResult kind = pf::fs::probe(path);
    m_path->SetIcon(kind == pf::fs::ProbeResult::Folder ? provider.icon(QFileInfo(path))
                                                        : provider.icon(QFileIconProvider::Folder));
    m_path->update();
}

bool CDlgUserAlias::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Escape act on the path while it differs from the one taken.
    if (watched == m_path && event->type() == QEvent::KeyPress && m_path->text() != m_lastPath) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true ends the key here, so Enter does not reach the dialog's default button
        // while the path is not yet taken.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_path->selectAll();
            return true;
        }
        // Escape first undoes the edit. With "/home/a" taken and "/home/ab" typed, the first
        // Escape restores "/home/a"; the text then equals m_lastPath, so a second one passes this
        // filter.
        if (key->key() == Qt::Key_Escape) {
            m_path->setText(m_lastPath);
            m_path->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Selects the path after the notice so that typing replaces it. The result is always false, and
// accept() discards it.
bool CDlgUserAlias::refusePath(int textId)
{
    aliasdlg::message(
        this, pf::loadString(textId), IDS_VELUNOR_DESKTOP_ERROR, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
    m_path->selectAll();
    m_path->setFocus();
    return false;
}

// The first failing check decides the notice, so their order matters: a missing "docs/a?" is
// refused for its characters, not for lacking the leading "/". A path that does not exist is not
// refused by the probe; only an existing file is.
void CDlgUserAlias::accept()
{
    const QString name = CCtrlAliasEdit::normalForm(m_name->text());
    const QString path = m_path->text();
    if (!aliasdlg::checkName(this, m_name, name, m_manager, m_alias, IDS_VELUNOR_DESKTOP_ERROR))
        return;
    if (path.isEmpty())
        return void(refusePath(IDS_ALIAS_PATH_EMPTY));
    const pf::fs::ProbeResult kind = pf::fs::probe(path);
    if (kind == pf::fs::ProbeResult::File)
        return void(refusePath(IDS_ALIAS_PATH_IS_FILE));
    // "/" separates POSIX paths, so it is no forbidden character here.
    for (QChar c : QStringLiteral("\"<>|?*"))
        if (path.contains(c))
            return void(refusePath(IDS_ALIAS_PATH_BAD_CHARACTERS));
    if (!path.startsWith(QLatin1Char('/')))
        return void(refusePath(IDS_ALIAS_PATH_NOT_FULL));
    m_strName = name;
    m_strPath = path;
    m_strComment = m_comment->text();
    // Adding before closing lets a failed AddUserAlias() leave the dialog open with the entries
    // intact.
    if (!m_alias) {
        if (m_manager->AddUserAlias(this, name, path, m_strComment))
            QDialog::accept();
        else
            m_path->setFocus();
        return;
    }
    const int other = m_manager->FindUserAliasByPath(path);
    // A negative index means no match and must be ruled out before the cast to size_t. Comparing
    // pointers lets an alias keep its own path: an unchanged path finds the alias itself and is
    // accepted.
    if (other >= 0 && m_manager->users()[size_t(other)].get() != m_alias) {
        aliasdlg::message(this,
            pf::loadString(IDS_ALIAS_PATH_USED_BY, { m_manager->users()[size_t(other)]->m_name }),
            IDS_VELUNOR_DESKTOP_ERROR, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        m_path->selectAll();
        m_path->setFocus();
        return;
    }
    QDialog::accept();
}
