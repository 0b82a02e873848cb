/*
 * Chooses whether icons are imported and from which folder: the "Icons" folder beside the data
 * file, or one the user names. The two flags hold the choice, updateState() shows it in the
 * controls, and Validate() examines the resulting folder and sets the status, Create and Next.
 * updateState() has to run before Validate(), which may read the folder back from the combo box.
 * What the page allows also depends on the data-file page, through the context's
 * m_bUseExistingFile. OnWizardNext() hands the result to the context.
 */
#include "desktop/content/import/WP_VRC_03_VrIcons.h"

#include "desktop/content/import/ZR_LinksImportContext.h"
#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/file/ResourceText_p.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"
#include "strings/StartWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

using Sheet = CWP_PropertySheetEx;

void showError(QWidget *parent, const QString &text)
{
    CDlgWarningQuestion dlg(parent);
    dlg.SetOptions(true, true, QString());
    dlg.m_strMessage = text;
    dlg.DoModal();
}

// The folder itself, or its nearest existing parent; empty when none is.
QString existingFolderOrParent(const QString &folder)
{
    // Climbs one level at a time: for "/a/b/c" with only "/a" present it tries "/a/b" and then
    // returns "/a". The root is its own parent, and the comparison below ends the loop there.
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return {};
        path = parent;
    }
    return folder.isEmpty() ? QString() : path;
}

} // namespace

CWP_VRC_03_VrIcons::CWP_VRC_03_VrIcons(CZR_LinksImportContext *context)
    : CWP_VRC_Common(context)
{
    buildChooser({ IDC_HEADER, IDC_NO_ICONS, IDC_USE_ICONS, IDC_USE_SUBFOLDER, IDC_LABEL, IDC_FOLDER,
                     ID_SELECT_FOLDER, ID_CREATE_FOLDER, IDC_STATUS },
        { QStringLiteral("Don't import icons"), QStringLiteral("Use icons from folder"),
            QStringLiteral("&Use subfolder \"Icons\" of Velunor Bookmark data folder"),
            QStringLiteral("Icon Folder") });
    m_none = m_first;
    m_use = m_second;
    m_subfolder = m_check;

    // Connected to clicked, which setChecked() does not emit, so updateState() cannot call this
    // again. The order counts: when leaving the subfolder mode the box still shows the subfolder,
    // and Validate() would store that as m_strFolder if updateState() had not first written the
    // chosen folder back.
    const auto onChoice = [this] {
        m_bImportIcons = m_use->isChecked();
        m_bUseSubfolder = m_subfolder->isChecked();
        updateState();
        Validate();
    };
    connect(m_none, &QRadioButton::clicked, this, onChoice);
    connect(m_use, &QRadioButton::clicked, this, onChoice);
    connect(m_subfolder, &QCheckBox::clicked, this, onChoice);
    connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_bWriting)
            Validate(&text);
    });
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_combo->itemText(index);
        Validate(&chosen);
    });
    connect(m_select, &QToolButton::clicked, this, &CWP_VRC_03_VrIcons::OnSelectFolder);
    connect(m_create, &QToolButton::clicked, this, &CWP_VRC_03_VrIcons::OnCreateFolder);
}

void CWP_VRC_03_VrIcons::OnInitDialog()
{
    m_header->SetBitmap(724, true);
    m_header->SetText(QStringLiteral("Velunor Bookmark Icon Folder\nPlease select a folder which contain "
                                     "icons used in Velunor Bookmark."));
    // Filling an empty combo box selects an entry and changes its text. Without the flag that
    // change would reach Validate() as if it had been typed.
    m_bWriting = true;
    m_combo->addItems(CZR_LinksImportContext::readHistory(
        CZR_LinksImportContext::linkKey(false, "Recent Icons Directory")));
    m_bWriting = false;
    CWP_VRC_Common::OnInitDialog();
}

// The user's choice alone is not enough: without an existing data file nothing is imported, though
// m_bImportIcons keeps its value. The answer can therefore change between two visits without a
// click on this page.
bool CWP_VRC_03_VrIcons::importing() const
{
    return m_bImportIcons && m_pContext->m_bUseExistingFile;
}

QString CWP_VRC_03_VrIcons::examinedFolder() const
{
    return m_bUseSubfolder ? m_strSubfolder : m_strFolder;
}

void CWP_VRC_03_VrIcons::updateState()
{
    const bool existing = m_pContext->m_bUseExistingFile;
    const bool chooser = importing() && !m_bUseSubfolder;
    {
        // The blockers last only for this inner scope, so the controls signal normally again
        // afterwards.
        const QSignalBlocker a(m_none), b(m_use), c(m_subfolder);
        (m_bImportIcons ? m_use : m_none)->setChecked(true);
        m_subfolder->setChecked(m_bUseSubfolder);
    }
    m_none->setEnabled(existing);
    m_use->setEnabled(existing);
    m_subfolder->setEnabled(importing());
    m_combo->setEnabled(chooser);
    m_select->setEnabled(chooser);
    writeCombo(!importing() ? QString() : examinedFolder());
}

bool CWP_VRC_03_VrIcons::OnSetActive()
{
    // Worked out anew on each visit, because the user may have gone back and picked another data
    // file. "/home/u/links.vrt" gives "/home/u/Icons".
    m_strSubfolder = QFileInfo(m_pContext->m_strDataFile).absolutePath() + QLatin1String("/Icons");
    updateState();
    Validate();
    return true;
}

// With a subfolder in use the text argument is ignored and m_strFolder stays untouched, ready for
// a switch back. Otherwise the text is stored before it is checked, so m_strFolder may name a
// folder that does not exist.
bool CWP_VRC_03_VrIcons::Validate(const QString *text)
{
    if (!importing()) {
        setStatus(m_status, QString(), kDarkBlue);
        m_create->setEnabled(false);
        setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        return true;
    }
    if (!m_bUseSubfolder)
        m_strFolder = text ? *text : m_combo->currentText();
    const QString folder = examinedFolder();
    bool ok = false;
    if (folder.isEmpty()) {
        setStatus(m_status, pf::loadString(IDS_SW_FOLDER_PATH_NOT_SPECIFIED), kRed);
    } else if (QFileInfo(folder).isDir()) {
        // Counts the files directly in the folder, not those further down. A count of 0 is still
        // accepted; the number only informs the user.
        const int count = int(QDir(folder).entryList({ QStringLiteral("*.ico") }, QDir::Files).size());
        setStatus(m_status, formatResource(IDS_VRC_FOLDER_CONTAINS_ICONS, count), kDarkBlue);
        ok = true;
    } else {
        QString reason = pf::loadString(IDS_SW_FOLDER_DOES_NOT_EXIST);
        if (m_bUseSubfolder)
            reason += QLatin1Char(' ') + pf::loadString(IDS_VRC_PRESS_CREATE_NEW_FOLDER);
        setStatus(m_status, reason, kRed);
    }
    // Create is offered just when a path is given but is not a folder, in the subfolder mode as
    // well as for a typed path.
    m_create->setEnabled(!folder.isEmpty() && !ok);
    setButtons(ok ? Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT : Sheet::PSWIZB_BACK);
    return ok;
}

void CWP_VRC_03_VrIcons::OnSelectFolder()
{
    if (!importing() || m_bUseSubfolder)
        return;
    QString start = existingFolderOrParent(m_strFolder);
    // Nothing entered, or no existing parent found: start beside the data file.
    if (start.isEmpty())
        start = QFileInfo(m_pContext->m_strDataFile).absolutePath();
    pf::shell::BrowseInfo info;
    info.owner = this;
    info.title = pf::loadString(IDS_SW_SELECT_ICON_DIRECTORY);
    info.flags
        = pf::shell::bif::RETURNONLYFSDIRS | pf::shell::bif::STATUSTEXT | pf::shell::bif::NEWDIALOGSTYLE;
    // Captures start by value, so the callback does not depend on this function's local variable.
    info.callback = [start](pf::shell::IBrowseControl &dialog, pf::u32 msg, const pf::u8 *selection) {
        if (msg == pf::shell::bffm::INITIALIZED)
            dialog.setSelectionPath(start);
        else if (msg == pf::shell::bffm::SELCHANGED && selection)
            dialog.setStatusText(pf::shell::parsingNameOf(selection));
    };
    const pf::shell::IdList chosen = pf::shell::browseForFolder(info);
    // A null list means no folder was chosen; the page keeps its earlier state.
    if (chosen.isNull())
        return;
    m_strFolder = pf::shell::parsingNameOf(chosen.data());
    writeCombo(m_strFolder);
    if (QLineEdit *edit = m_combo->lineEdit())
        edit->selectAll();
    updateState();
    Validate(&m_strFolder);
}

void CWP_VRC_03_VrIcons::OnCreateFolder()
{
    // Cleaning drops a trailing "/". Without that, "/a/Icons/" would yield an empty name and
    // "/a/Icons" as its own parent.
    const QString folder = QDir::cleanPath(examinedFolder());
    if (!importing() || folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).path();
    const QByteArray name = QFileInfo(folder).fileName().toUtf8();
    // mkdir() below creates a single level only, so a missing parent is reported by name
    // beforehand.
    if (!QFileInfo(parent).isDir()) {
        showError(this,
            formatResource(IDS_SW_FOLDER_PARENT_MISSING, name.constData(), parent.toUtf8().constData()));
        return;
    }
    if (!QDir().mkdir(folder)) {
        // Read straight after the failed call, before another call can overwrite it. If errno is
        // 0, EACCES stands in, so the message still gives a reason.
        const int err = errno ? errno : EACCES;
        showError(this, formatResource(IDS_SW_CREATING_FOLDER_FAILED, name.constData(), std::strerror(err)));
        return;
    }
    // Examines the new folder, which refreshes the count and, on success, enables Next and
    // disables Create.
    Validate();
}

int CWP_VRC_03_VrIcons::OnWizardNext()
{
    // The folder is stored even when no icons are wanted, so m_bImportIcons has to be consulted
    // before it is used. There is no new check here: on this page Next is enabled only by a
    // Validate() that returned true.
    m_pContext->m_strIconFolder = examinedFolder();
    m_pContext->m_bUseDataFolder = m_bUseSubfolder;
    m_pContext->m_bImportIcons = m_bImportIcons;
    return 0;
}
