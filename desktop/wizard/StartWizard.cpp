/*
 * Decides at start whether the user has to choose a desktop file or a templates folder, and runs
 * the wizard sheet if so. Run reads both paths, checks them and returns at once when they pass and
 * Shift is up; otherwise it builds the four pages on its own stack, shows them and takes over what
 * they hold after Finish. While the sheet is open, the desktop-file page calls back into the same
 * CStartWizard for the recent list, the file checks and the new-desktop dialog. Run has to set the
 * check code and the templates flag before reasonLines reads them.
 */
#include "desktop/wizard/StartWizard.h"
#include "platform/core/ByteSize.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/file/ResourceText_p.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/wizard/StartWizardPages.h"
#include "platform/fs/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStorageInfo>

namespace {

const QString kOrdinaryRoot = QStringLiteral("Software\\Corvana\\Velunor Desktop");
const QString kPortableRoot = QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix");
// Both subkeys begin with a backslash because they are appended directly to one of the roots
// above.
const QString kRecentKey = QStringLiteral("\\Recent File List");
const QString kSettingsKey = QStringLiteral("\\Settings");
const QString kTemplatesValue = QStringLiteral("Desktop Templates Path");
// The unset value of the templates path.
const QString kEmptyMark = QStringLiteral("~Empty~");

} // namespace

bool IStartWizardHost::IsShiftHeld()
{
    // This asks for the key state at the moment of the call. keyboardModifiers() would give the
    // state as of the last event received, and at start there may not have been one.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

// Asks about the folder that holds the path, so the file itself need not exist. An unusable file
// system gives -1, which lacksSpaceForCopy reads as "unknown", not as "full".
qint64 IStartWizardHost::FreeSpace(const QString &path, QString *root)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (root)
        *root = storage.rootPath();
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

CStartWizard::CStartWizard(IStartWizardHost &host, pf::Registry &registry, QWidget *parent)
    : m_host(host)
    , m_registry(registry)
    , m_parent(parent)
{
}

QString CStartWizard::rootKey(bool portable) const
{
    return portable ? kPortableRoot : kOrdinaryRoot;
}

// A missing key, a missing value and a failed read all come back as an empty string, so callers
// cannot tell them from a value stored empty.
QString CStartWizard::readString(const QString &key, const QString &value) const
{
    pf::RegistryKey k;
    QString text;
    if (m_registry.openKey(pf::RegistryRoot::CurrentUser, key, pf::RegistryAccess::Read, &k) != 0
        || k.readString(value, &text) != 0)
        return {};
    return text;
}

QStringList CStartWizard::recentFiles() const
{
    QStringList files;
    pf::RegistryKey k;
    if (m_registry.openKey(
            pf::RegistryRoot::CurrentUser, kOrdinaryRoot + kRecentKey, pf::RegistryAccess::Read, &k)
        != 0)
        return files;
    // The values are numbered from 1 without gaps, and the first one that cannot be read ends the
    // list: with File1, File2 and File4 present, two files are returned.
    for (int i = 1;; ++i) {
        QString text;
        if (k.readString(QStringLiteral("File%1").arg(i), &text) != 0)
            break;
        files.append(text);
    }
    return files;
}

void CStartWizard::FillRecentFiles(QComboBox *combo) const
{
    combo->clear();
    combo->addItems(recentFiles());
}

int CStartWizard::CountDesktopFiles(const QString &folder)
{
    const QDir dir(folder);
    int count = 0;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        // Only the part after the last dot counts, in either case: "a.ZRD" is counted, "a.zrd.bak"
        // is not. Subfolders are not searched, and a folder that does not exist gives 0.
        if (info.suffix().compare(QLatin1String("zrd"), Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

bool CStartWizard::lacksSpaceForCopy(const QString &path, QString *root, qint64 *needed)
{
    // The working copy needs the file's size once more, and saving once more.
    *needed = QFileInfo(path).size() * 2;
    // For a 30 MB file *needed is 60 MB, so 50 MB free means too little. A negative answer never
    // blocks the file, since the free space is then not known.
    const qint64 free = m_host.FreeSpace(path, root);
    return free >= 0 && free < *needed;
}

namespace {

// What a failed check of a desktop file (CheckDesktopFile's code) means.
QString fileCheckText(int code)
{
    switch (code) {
    case -1:
        return pf::loadString(IDS_SW_DESKTOP_FILE_MISSING);
    case -2:
        return pf::loadString(IDS_SW_DESKTOP_FILE_ACCESS_DENIED);
    case -3:
        return pf::loadString(IDS_SW_DESKTOP_FILE_VERSION_NOT_SUPPORTED);
    case -4:
        return pf::loadString(IDS_SW_DESKTOP_FILE_FORMAT_INVALID);
    case -7:
        return pf::loadString(IDS_SW_DESKTOP_FILE_PARTLY_CORRUPTED);
    case -8:
        return pf::loadString(IDS_SW_DESKTOP_FILE_NEWER_VERSION);
    case -9:
        return pf::loadString(IDS_SW_DESKTOP_FILE_PASSWORD_CANCELED);
    default:
        return pf::loadString(IDS_SW_DESKTOP_FILE_UNKNOWN_ERROR);
    }
}

} // namespace

// The return value says whether the file may be used, and the message may be filled in either
// case. True with an empty message is a plain pass; true with a message is a usable file with
// something to tell, either password-protected or partly corrupted. The page's Validate relies on
// this difference to choose its own "valid" text.
bool CStartWizard::ValidateDesktopFile(const QString &path, bool checkStreams, QString *message)
{
    message->clear();
    if (path.isEmpty()) {
        *message = pf::loadString(IDS_SW_FILE_NOT_SPECIFIED);
        return false;
    }
    if (!QFileInfo::exists(path)) {
        *message = pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST);
        return false;
    }
    const int code = m_host.CheckDesktopFile(path, checkStreams ? kAllStreams : 0);
    switch (code) {
    case 0: {
        QString root;
        qint64 needed = 0;
        // A read-only file skips the space test; for others a full drive turns a file that passed
        // its check into a refused one.
        if (!pf::fs::isReadOnlyFile(path) && lacksSpaceForCopy(path, &root, &needed)) {
            *message = formatResource(IDS_SW_NO_SPACE_FOR_DESKTOP_COPY, root.toUtf8().constData(),
                pf::formatByteSize(needed).toUtf8().constData());
            return false;
        }
        if (m_host.ReadPasswordFlag(path))
            *message = pf::loadString(IDS_SW_DESKTOP_FILE_PASSWORD_PROTECTED);
        return true;
    }
    default:
        *message = fileCheckText(code);
        // Code -7, a partly corrupted file, is the one nonzero code that still lets the user go
        // on.
        return code == -7;
    }
}

bool CStartWizard::AskNewDesktop(QString *newFile, QString *templatePath, QWidget *parent)
{
    if (m_host.RunNewDesktopDialog(newFile, templatePath, parent))
        return true;
    // Both strings are emptied on cancel, so a caller that wants to keep its earlier choice has to
    // pass copies.
    newFile->clear();
    templatePath->clear();
    return false;
}

// Reads the state left by Run and gives at most two lines: one for the templates folder and one
// for the file. The opener's text, when it applies, takes the place of the line for the check
// code. If the sheet is shown only because Shift is held, the list is empty.
QStringList CStartWizard::reasonLines(int reasonFlags, const QString &reasonText) const
{
    QStringList lines;
    if (!m_bTemplatesValid)
        lines.append(pf::loadString(IDS_SW_NEW_DESKTOPS_TEMPLATE_DIRECTORY));
    // A file that passed its checks and still could not be used has only
    // the reason its opener gives.
    if ((reasonFlags || m_nCheckCode == 0) && !reasonText.isEmpty()) {
        lines.append(reasonText);
        return lines;
    }
    switch (m_nCheckCode) {
    case 0:
        break;
    case -12:
        lines.append(pf::loadString(IDS_SW_NOT_ENOUGH_FREE_SPACE_DRIVE));
        break;
    case -11:
        lines.append(pf::loadString(IDS_SW_CURRENT_DESKTOP_FILE_CONVERSION_FAILED));
        break;
    case -10:
        lines.append(pf::loadString(IDS_SW_CURRENT_DESKTOP_FILE_CONVERSION_CANCELED));
        break;
    case -9:
        lines.append(pf::loadString(IDS_SW_CURRENT_DESKTOP_FILE_WRONG_PASSWORD));
        break;
    default:
        // The why is the desktop-file page's, where the file is chosen.
        lines.append(pf::loadString(IDS_SW_CURRENT_DESKTOP_FILE));
        break;
    }
    return lines;
}

bool CStartWizard::Run(
    const QString &proposedFile, bool portable, bool checkStreams, int reasonFlags, const QString &reasonText)
{
    m_bShown = false;
    const QString root = rootKey(portable);
    m_strDesktopFile
        = proposedFile.isEmpty() ? readString(root + kRecentKey, QStringLiteral("File1")) : proposedFile;
    QString templates = readString(root + kSettingsKey, kTemplatesValue);
    if (templates == kEmptyMark)
        templates.clear();
    m_strTemplatesFolder = templates;

    // A reason flag sets the code without checking the file again, and as the code is then not 0
    // the sheet is certain to be shown. Wrong password is tested first, so flags of 3 give -9.
    if (reasonFlags & kReasonWrongPassword) {
        m_nCheckCode = -9;
    } else if (reasonFlags & kReasonConversionFailed) {
        m_nCheckCode = -10;
    } else if (m_strDesktopFile.isEmpty() || !QFileInfo::exists(m_strDesktopFile)) {
        m_nCheckCode = -1;
    } else {
        m_nCheckCode = m_host.CheckDesktopFile(m_strDesktopFile, checkStreams ? kAllStreams : 0);
        QString drive;
        qint64 needed = 0;
        if (m_nCheckCode == 0 && !pf::fs::isReadOnlyFile(m_strDesktopFile)
            && lacksSpaceForCopy(m_strDesktopFile, &drive, &needed))
            m_nCheckCode = -12;
    }
    // No templates folder at all is a valid state; only a stored path that is not a folder counts
    // as wrong.
    m_bTemplatesValid = m_strTemplatesFolder.isEmpty() || QFileInfo(m_strTemplatesFolder).isDir();

    // Nothing has been written or shown up to here, and desktopFile() and templatesFolder()
    // already hold the paths that were read.
    if (m_nCheckCode == 0 && m_bTemplatesValid && !m_host.IsShiftHeld())
        return true;

    CWP_SW_01_Start start;
    // The file page keeps a reference to the templates page, so the templates page is declared
    // first and outlives it.
    CWP_SW_04_Templates templatesPage;
    CWP_SW_05_DesktopFile filePage(*this, templatesPage);
    CWP_SW_06_Finish finish;
    start.SetReasons(reasonLines(reasonFlags, reasonText));
    templatesPage.SetFolder(m_strTemplatesFolder, m_strTemplatesFolder.isEmpty());
    filePage.SetExistingFile(m_strDesktopFile);

    CWP_PropertySheetEx sheet(QStringLiteral("Velunor Desktop - Start Wizard"), m_parent);
    sheet.AddPage(&start);
    sheet.AddPage(&templatesPage);
    sheet.AddPage(&filePage);
    sheet.AddPage(&finish);

    m_host.ShowSplash(false);
    m_bShown = true;
    const int result = sheet.DoModal();
    // The pages live on this stack: take them out before the sheet goes.
    for (WizardPage *page :
        std::initializer_list<WizardPage *> { &start, &templatesPage, &filePage, &finish })
        page->setParent(nullptr);
    if (result != CWP_PropertySheetEx::ID_WIZFINISH)
        return false;

    m_host.ShowSplash(true);
    // A checked box counts as an empty folder, so checking it on Finish overwrites a stored path
    // with an empty one.
    const QString newTemplates = templatesPage.dontSpecify() ? QString() : templatesPage.folder();
    if (newTemplates != m_strTemplatesFolder) {
        pf::RegistryKey k;
        pf::u32 rc = m_registry.createKey(pf::RegistryRoot::CurrentUser, root + kSettingsKey, &k);
        if (rc == 0)
            rc = k.setString(kTemplatesValue, newTemplates);
        // A failed write is only logged: the chosen folder still applies to this run, but the next
        // start reads the old value.
        if (rc != 0)
            qCWarning(lcDesktopCore) << "templates folder not stored, error" << rc;
        m_strTemplatesFolder = newTemplates;
    }
    // A new desktop is only handed over as pending, and desktopFile() keeps the earlier path. An
    // existing file goes to the recent list only when it differs from the one the wizard began
    // with. checkCode() and templatesValid() still describe what was found before the sheet
    // opened.
    if (filePage.mode() == 1) {
        m_host.SetPendingNewDesktop(filePage.newFile(), filePage.newTemplate());
    } else if (filePage.existingFile() != m_strDesktopFile) {
        m_host.AddToRecentFileList(filePage.existingFile());
        m_strDesktopFile = filePage.existingFile();
    }
    return true;
}
