/*
 * Lets the user start from an empty tree or name an existing data file, and passes that choice to
 * the shared import context. Typing, history picks, radio clicks and the file dialog all end in
 * Validate(), which stores the path, shows a verdict and enables or withholds Next. m_bUseExisting
 * selects the mode and m_strPath keeps the path even while the empty tree is chosen. The context
 * is written only in OnWizardNext().
 */
#include "desktop/content/import/WP_VRC_02_VrLinkFile.h"

#include "desktop/content/import/ZR_LinksImportContext.h"
#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Sheet = CWP_PropertySheetEx;

// The folder the file dialog opens in: the current file's folder, else
// "Velunor Data" in the user's documents, else the documents themselves.
QString startFolder(const QString &path)
{
    // Only the folder has to exist: "/a/b/x.vrt" opens in "/a/b" even when x.vrt is missing.
    const QString own = QFileInfo(path).absolutePath();
    if (!path.isEmpty() && QFileInfo(own).isDir())
        return own;
    const QString personal = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString data = personal + QStringLiteral("/Velunor Data");
    return QFileInfo(data).isDir() ? data : personal;
}

} // namespace

CWP_VRC_02_VrLinkFile::CWP_VRC_02_VrLinkFile(CZR_LinksImportContext *context)
    : CWP_VRC_Common(context)
{
    // The 0 and the empty caption stand where the icon page passes its check box; this page offers
    // none.
    buildChooser({ IDC_HEADER, IDC_EMPTY_TREE, IDC_EXISTING_FILE, 0, IDC_LABEL, IDC_DATA_FILE, ID_SELECT_FILE,
                     ID_CREATE_FILE, IDC_STATUS },
        { QStringLiteral("Create empty Velunor Bookmark Tree"),
            QStringLiteral("Use existing Velunor Bookmark File"), QString(), QStringLiteral("Data File") });
    m_empty = m_first;
    m_existing = m_second;
    m_create->setEnabled(false); // no new data files are made here

    connect(m_empty, &QRadioButton::clicked, this, &CWP_VRC_02_VrLinkFile::onRadio);
    connect(m_existing, &QRadioButton::clicked, this, &CWP_VRC_02_VrLinkFile::onRadio);
    connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // The extension is not forced while typing, or the first letter "a" would at once become
        // "a.vrt". m_bWriting keeps text set by the code from being treated as typing.
        if (!m_bWriting && m_bUseExisting)
            Validate(false, false, &text);
    });
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString chosen = m_combo->itemText(index);
        if (chosen != m_strPath)
            Validate(true, false, &chosen);
    });
    connect(m_select, &QToolButton::clicked, this, &CWP_VRC_02_VrLinkFile::OnSelectFile);
}

void CWP_VRC_02_VrLinkFile::OnInitDialog()
{
    m_header->SetBitmap(724, true);
    m_header->SetText(
        QStringLiteral("Velunor Bookmark Data File\nPlease select an existing Velunor Bookmark data "
                       "file to convert or create a new one. Velunor Bookmark data file contains a "
                       "tree structure of links to different object types."));
    m_bWriting = true;
    m_combo->addItems(
        CZR_LinksImportContext::readHistory(CZR_LinksImportContext::linkKey(false, "Recent Data File")));
    m_bWriting = false;
    (m_bUseExisting ? m_existing : m_empty)->setChecked(true);
    // Must follow addItems(), since filling an empty combo box selects its first entry; this puts
    // the text back to the stored path, or to nothing for an empty tree.
    updateState();
    CWP_VRC_Common::OnInitDialog();
}

void CWP_VRC_02_VrLinkFile::updateState()
{
    m_combo->setEnabled(m_bUseExisting);
    m_select->setEnabled(m_bUseExisting);
    m_status->setVisible(m_bUseExisting);
    // Only the display is blanked for an empty tree. m_strPath stays, so switching back to an
    // existing file brings the path back.
    writeCombo(m_bUseExisting ? m_strPath : QString());
}

void CWP_VRC_02_VrLinkFile::onRadio()
{
    m_bUseExisting = m_existing->isChecked();
    updateState();
    Validate(true, false, &m_strPath);
}

bool CWP_VRC_02_VrLinkFile::OnSetActive()
{
    Validate(true, false, &m_strPath);
    return true;
}

// Outside the existing-file mode there is nothing to check and the stored path is left alone.
// Otherwise the text is stored even when it is refused, so m_strPath is not proof of a valid file;
// the return value is.
bool CWP_VRC_02_VrLinkFile::Validate(bool forceExtension, bool askLibrary, const QString *text)
{
    if (!m_bUseExisting) {
        setStatus(m_status, QString(), kDarkBlue);
        setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        return true;
    }
    // Copied because callers pass &m_strPath, which is assigned further down.
    QString path = text ? *text : m_combo->currentText();
    // "links" becomes "links.vrt" and "links.txt" becomes "links.txt.vrt", while "links.VRT" stays
    // as it is. An empty path is not extended, so it is judged as empty and not as a file named
    // ".vrt".
    if (forceExtension && !path.isEmpty()
        && QFileInfo(path).suffix().compare(QLatin1String("vrt"), Qt::CaseInsensitive) != 0) {
        path += QLatin1String(".vrt");
        writeCombo(path);
    } else if (m_combo->currentText() != path) {
        // Written only when the text differs, because setting the text of a line edit moves the
        // cursor, which would disturb typing.
        writeCombo(path);
    }
    m_strPath = path;
    QString reason;
    // The verdict comes back through reason: if it is left empty, the file is accepted.
    CheckLinksDataFile(&reason, path, askLibrary, m_pContext->m_strLibrary);
    if (reason.isEmpty()) {
        setStatus(m_status, pf::loadString(IDS_VRC_DATA_FILE_VALID), kDarkBlue);
        setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        return true;
    }
    setStatus(m_status, reason, kRed);
    setButtons(Sheet::PSWIZB_BACK);
    return false;
}

void CWP_VRC_02_VrLinkFile::OnSelectFile()
{
    if (!m_bUseExisting)
        return;
    // Takes over the text as it stands, valid or not, so that the dialog opens in the folder of
    // the path now shown.
    Validate(false, false);
    const QString current = QDir::currentPath();
    CFileDialogEx dialog(true, QStringLiteral(".vrt"), {}, CFileDialogEx::OFN_FILEMUSTEXIST,
        pf::loadString(IDS_VRC_DATA_FILE_FILTER), this);
    dialog.setDirectory(startFolder(m_strPath));
    const bool chosen = dialog.DoModal() == 1;
    // Restores the working directory whether or not a file was chosen, so browsing cannot change
    // how relative paths resolve later.
    QDir::setCurrent(current);
    if (chosen)
        m_strPath = dialog.GetPathName();
    // Also runs after a cancel, which then checks the earlier path again.
    Validate(true, false, &m_strPath);
}

int CWP_VRC_02_VrLinkFile::OnWizardNext()
{
    if (!m_bUseExisting) {
        m_pContext->m_bUseExistingFile = false;
        return 3; // straight to the finish page
    }
    // The one call that also asks the library, as typing would repeat that question with each
    // letter. A refusal returns -1 with the text selected for correction, and the context stays as
    // it was.
    if (!Validate(true, true)) {
        m_combo->setFocus();
        if (QLineEdit *edit = m_combo->lineEdit())
            edit->selectAll();
        return -1;
    }
    m_pContext->m_strDataFile = m_strPath;
    m_pContext->m_bUseExistingFile = true;
    return 0;
}
