/*
 * Collects a source and a target for the link conversion and closes with OK only when the target
 * is usable; the substitution itself is not done here. Both edits come from makeEdit, and each can
 * be fixed by the caller, which makes it read-only. On OK, accept checks the texts in order and
 * copies them to m_strSource and m_strTarget, where the caller finds them. A refused entry shows a
 * notice and leaves the dialog open.
 */
#include "desktop/content/aliases/DlgPathAliasConversion.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/content/aliases/AliasDialogHelpers.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/helpers/PathHelpers.h"
#include "platform/fs/Probe.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgPathAliasConversion::CDlgPathAliasConversion(CZRO_AliasManager *manager, const QString &source,
    const QString &target, bool sourceFixed, bool targetFixed, QWidget *parent)
    : QDialog(parent)
    , m_strSource(source)
    , m_strTarget(target)
    , m_manager(manager)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("Path/Alias Conversion"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("This operation substitutes the \"Source\" link part with the "
                                           "\"Target\" link in all Section-Tabs, "
                                           "Toolbar shortcuts and Velunor Bookmark folders.Only links to "
                                           "file system folders or Aliases will be "
                                           "checked and substituted."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    m_source = makeEdit(source, sourceFixed, IDC_SOURCE);
    form->addRow(QStringLiteral("&Source (Path/Alias):"), m_source);
    m_target = makeEdit(target, targetFixed, IDC_TARGET);
    form->addRow(QStringLiteral("&Target (Path/Alias):"), m_target);
    layout->addLayout(form);
    auto *separator = new QFrame(this);
    pf::ui::setControlId(separator, IDC_SEPARATOR);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    auto *note = new QLabel(QStringLiteral("Source Path, Target Path and Source ALIAS don't have to be "
                                           "valid. Only Target ALIAS has to be exist."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    QDialogButtonBox *buttons = aliasdlg::okCancel(this, QStringLiteral("&Convert"));
    m_convert = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    m_sourceCompletion = std::make_unique<CShellAutoComplete>();
    m_targetCompletion = std::make_unique<CShellAutoComplete>();
    // Path completion is attached only to an edit the user can type in. The helper objects are
    // members, so they live as long as the dialog.
    if (!sourceFixed)
        m_sourceCompletion->Attach(m_source, true, GetPathResolver());
    if (!targetFixed)
        m_targetCompletion->Attach(m_target, true, GetPathResolver());
    // With both texts fixed there is nothing left to type, so the focus goes directly to Convert.
    if (sourceFixed && targetFixed)
        m_convert->setFocus();
}

// Defined where CShellAutoComplete is a complete type, which the unique_ptr members need in order
// to delete it.
CDlgPathAliasConversion::~CDlgPathAliasConversion() = default;

CCtrlXPDropEditWithIcon *CDlgPathAliasConversion::makeEdit(const QString &text, bool fixed, int id)
{
    auto *edit = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(edit, id);
    // A fixed edit gets neither the browse button nor room for it, so its folder cannot be changed
    // through the button either.
    edit->SetButtonKind(fixed ? CCtrlDropEditBase::NoButton : CCtrlDropEditBase::ComboArrow);
    edit->SetIconAreaWidth(32);
    edit->SetButtonWidth(fixed ? 0 : 18);
    edit->setText(text);
    edit->selectAll();
    // The shell icon is looked up only for text that probes as an existing folder; for other text
    // no icon is set here.
    if (pf::fs::probe(text) == pf::fs::ProbeResult::Folder)
        edit->SetIcon(QFileIconProvider().icon(QFileInfo(text)));
    edit->SetReadOnly(fixed);
    // Routes the edit's key presses through eventFilter below, which compares against m_source and
    // m_target.
    edit->installEventFilter(this);
    connect(edit, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this, edit] {
        const QString chosen = aliasdlg::chooseFolder(this, edit->text());
        // An empty result means no folder was chosen, so the text and icon stay as they are.
        if (chosen.isEmpty())
            return;
        edit->setText(chosen);
        if (pf::fs::probe(chosen) == pf::fs::ProbeResult::Folder)
            edit->SetIcon(QFileIconProvider().icon(QFileInfo(chosen)));
    });
    return edit;
}

bool CDlgPathAliasConversion::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in an edit does not press Convert.
    if ((watched == m_source || watched == m_target) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key before the edit or the dialog's default-button handling
        // sees it. Return is the main key, Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgPathAliasConversion::refuse(CCtrlXPDropEditWithIcon *edit, int textId)
{
    // The notice is modal, so the text is selected and focused only after it closes, ready to be
    // overtyped. Because accept returns right after this call, the dialog stays open.
    CDlgWarningQuestion notice(this);
    notice.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
    notice.m_strMessage = pf::loadString(textId);
    notice.DoModal();
    edit->selectAll();
    edit->setFocus();
}

void CDlgPathAliasConversion::accept()
{
    const QString source = m_source->text();
    const QString target = m_target->text();
    // The source only has to be non-empty, since links may still point to a folder or alias that
    // no longer exists.
    if (source.isEmpty())
        return refuse(m_source, IDS_ALIAS_SOURCE_EMPTY);
    if (target.isEmpty())
        return refuse(m_target, IDS_ALIAS_TARGET_EMPTY);
    // A leading percent sign alone decides that the target is treated as an alias; everything else
    // must pass as a path.
    const bool isAlias = target.startsWith(QLatin1Char('%'));
    QString value = m_manager->GetAliasValue(target);
    // An alias the manager has no value for gets a second chance through the path resolver, with a
    // limit of 260. For example, if %DOCS% is unknown to the manager but the resolver expands it
    // to a folder path, it is accepted.
    if (value.isEmpty() && isAlias) {
        QString expanded;
        if (GetPathResolver()->ExpandPath(target, &expanded, 260) == pf::S_OK)
            value = expanded;
    }
    if (isAlias && value.isEmpty())
        return refuse(m_target, IDS_ALIAS_TARGET_ALIAS_INVALID);
    // A path must be absolute as well as valid: docs/work is refused for lacking the leading slash
    // before IsValidFolderPath is even asked.
    if (!isAlias && (!target.startsWith(QLatin1Char('/')) || !IsValidFolderPath(target)))
        return refuse(m_target, IDS_ALIAS_TARGET_PATH_INVALID);
    // The texts are stored as typed. The value found above served only as a check, so an alias
    // target stays an alias in the result instead of becoming its path.
    m_strSource = source;
    m_strTarget = target;
    QDialog::accept();
}
