/*
 * Runs the import wizard and hands its choices to the links library. RunWizard fills the context
 * and the pages from the registry, shows the sheet and writes the choices back after Finish; the
 * finish page calls Convert in between. Convert loads the library and passes this object as the
 * site, through which the library asks QueryService for a host over the root storage. The
 * context's members carry the data between pages, conversion and callbacks, so the object must
 * outlive all three.
 */
#include "desktop/content/import/ZR_LinksImportContext.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/content/import/WP_VRC_01_Start.h"
#include "desktop/content/import/WP_VRC_02_VrLinkFile.h"
#include "desktop/content/import/WP_VRC_03_VrIcons.h"
#include "desktop/content/import/WP_VRC_04_Finish.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/helpers/RegistryHelpers.h"
#include "links/core/LinksExports.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Module.h"
#include "platform/registry/RegistryValue.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"
#include "strings/StartWizard.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <new>

Q_LOGGING_CATEGORY(lcLinksImport, "vr.desktop.content.import")

namespace {

constexpr auto kUser = pf::RegistryRoot::CurrentUser;
const QString kRecentDataFile = QStringLiteral("Recent Data File");
const QString kRecentIcons = QStringLiteral("Recent Icons Directory");
const QString kSettings = QStringLiteral("Settings");
const QString kUseDataFolder = QStringLiteral("Use Data Folder");
// Both history keys keep their current entry under the value name "0", the first one readHistory
// reads.
const QString kCurrent = QStringLiteral("0");

} // namespace

CZR_LinksImportContext::CZR_LinksImportContext() = default;

CZR_LinksImportContext::CZR_LinksImportContext(Application application)
    : m_app(std::move(application))
{
}

CZR_LinksImportContext::~CZR_LinksImportContext() = default;

pf::HResult CZR_LinksImportContext::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(this, iid, out,
        { pf::interfaceEntry<IHostBrowser>(IID_IHostBrowser, this),
            pf::interfaceEntry<IHostBrowser>(IID_IHostBrowser2, this) });
}

pf::u32 CZR_LinksImportContext::AddRef()
{
    return ++m_refs;
}

pf::u32 CZR_LinksImportContext::Release()
{
    // A Release at count 0 deletes too; the count is unsigned, so subtracting from 0 would wrap.
    if (m_refs <= 1) {
        delete this;
        return 0;
    }
    return --m_refs;
}

// The slots the links library does not use while it converts.
pf::HResult CZR_LinksImportContext::ItemChanged(pf::u8 *, pf::u32)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::OnChangeNotify(pf::u32, const pf::u8 *, const pf::u8 *)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::Reserved()
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::OpenItem(const pf::u8 *, pf::IUnknown **, pf::IUnknown **)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::GetStoreIcon(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::GetPreviewer(QWidget *, pf::IUnknown **)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::RegisterPreviewer(pf::IUnknown *)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::GetLocationText(char *, pf::u32)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::ShowFolderDropDown(
    const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32, pf::shell::IdList *)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::ForwardToFirstPanel(pf::i64, pf::i64)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::ForwardToActivePanel(pf::i64, pf::i64, pf::i64)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::QueueChangeDispatch(const pf::u8 *, pf::u32)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::HasSection(const QString &, const QString &)
{
    return pf::E_NOTIMPL;
}
pf::HResult CZR_LinksImportContext::ReservedLast()
{
    return pf::E_NOTIMPL;
}

pf::HResult CZR_LinksImportContext::IsLocalInstall()
{
    return m_bPortable ? 0 : 1;
}

pf::HResult CZR_LinksImportContext::QueryService(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (iid != IID_ILinkLibraryHost)
        return pf::E_NOINTERFACE;
    CZR_LinkLibraryHost *host = new (std::nothrow) CZR_LinkLibraryHost(nullptr);
    if (!host)
        return pf::E_NOINTERFACE;
    // The storage is set before the caller receives the host. RunWizard clears m_pRoot at its end,
    // so the root is there for calls made while the wizard runs.
    host->SetStorage(m_pRoot.get());
    const pf::HResult r = host->QueryInterface(iid, out);
    if (pf::failed(r)) {
        // No caller has received the host at this point, so it is deleted here.
        delete host;
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    return r;
}

pf::HResult CZR_LinksImportContext::ShowAddressHistory(QWidget *window, char *buffer, pf::u32 size)
{
    if (!window || !buffer || size == 0)
        return pf::E_FAIL;
    // Emptied first, so the returns below leave a terminated string in the buffer.
    buffer[0] = '\0';
    if (!m_app.urlHistory)
        return pf::E_NOTIMPL;
    const QByteArray chosen = m_app.urlHistory(window).toUtf8();
    if (chosen.isEmpty())
        return pf::S_FALSE;
    // Cut at a whole character so the buffer holds valid UTF-8.
    int n = std::min<int>(chosen.size(), int(size) - 1);
    // A byte of the form 10xxxxxx continues a character. For "aé" (61 C3 A9) and size 3, n starts
    // at 2, where A9 is such a byte; n drops to 1 and the buffer gets "a".
    while (n > 0 && n < chosen.size() && (uchar(chosen[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, chosen.constData(), size_t(n));
    buffer[n] = '\0';
    return pf::S_OK;
}

QString CZR_LinksImportContext::linkKey(bool portable, const char *sub)
{
    return (portable ? QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\")
                     : QStringLiteral("Software\\Corvana\\Velunor Link\\"))
        + QString::fromLatin1(sub);
}

// Reading stops at the first gap: with the values "0", "1" and "3" the list has two entries.
QStringList CZR_LinksImportContext::readHistory(const QString &key)
{
    QStringList list;
    for (int i = 0;; ++i) {
        QString value;
        if (!RegReadString(kUser, key, QString::number(i), &value))
            break;
        list << value;
    }
    return list;
}

int CZR_LinksImportContext::RunWizard(pf::IStorage *root, bool portable)
{
    m_pRoot = pf::ComPtr<pf::IStorage>(root);
    m_bPortable = portable;
    m_bFailed = false;
    const QString dataKey = linkKey(portable, "Recent Data File");
    const QString iconKey = linkKey(portable, "Recent Icons Directory");
    const QString settingsKey = linkKey(portable, "Settings");
    // Kept apart from m_strDataFile, which may change during the wizard, for the comparison after
    // Finish.
    const QString storedDataFile = RegGetString(kUser, dataKey, kCurrent, {});
    m_strDataFile = storedDataFile;
    m_strIconFolder = RegGetString(kUser, iconKey, kCurrent, {});
    m_bUseDataFolder = RegReadDword(kUser, settingsKey, kUseDataFolder, 0) != 0;

    CWP_PropertySheetEx sheet(QString(), m_app.parent);
    auto *start = new CWP_VRC_01_Start(this);
    auto *file = new CWP_VRC_02_VrLinkFile(this);
    auto *icons = new CWP_VRC_03_VrIcons(this);
    auto *finish = new CWP_VRC_04_Finish(this);
    file->m_strPath = m_strDataFile;
    file->m_bUseExisting = !m_strDataFile.isEmpty();
    icons->m_strFolder = m_strIconFolder;
    icons->m_bUseSubfolder = m_bUseDataFolder;
    // Importing icons starts out chosen when a folder is stored, or when the data folder is used
    // and a data file is known. The data folder setting without a data file is not enough.
    icons->m_bImportIcons = (m_bUseDataFolder && !m_strDataFile.isEmpty()) || !m_strIconFolder.isEmpty();
    sheet.AddPage(start);
    sheet.AddPage(file);
    sheet.AddPage(icons);
    sheet.AddPage(finish);
    sheet.setWindowTitle(start->caption());

    if (m_app.showSplash)
        m_app.showSplash(false);
    // The pages' fields are read after this returns, so the pages must live as long as the sheet.
    const int answer = sheet.DoModal();
    const bool finished = answer == CWP_PropertySheetEx::ID_WIZFINISH;
    if (finished) {
        if (m_app.showSplash)
            m_app.showSplash(true);
        if (file->m_strPath != storedDataFile)
            RegWriteString(kUser, dataKey, kCurrent, file->m_strPath, pf::REG_SZ);
        RegWriteDword(kUser, settingsKey, kUseDataFolder, icons->m_bUseSubfolder ? 1 : 0);
        // With the subfolder in use the stored icon folder is left alone and is offered again next
        // time.
        if (!icons->m_bUseSubfolder)
            RegWriteString(kUser, iconKey, kCurrent, icons->m_strFolder, pf::REG_SZ);
    }
    m_pRoot.reset();
    // Tested before the answer: a failed conversion followed by Cancel gives kFailed, not
    // kCancelled. A retry that the library completes clears the flag in Convert.
    if (m_bFailed)
        return kFailed;
    return finished ? 0 : kCancelled;
}

bool CZR_LinksImportContext::Convert(QString *errorText)
{
    errorText->clear();
    pf::Module library;
    linkexports::ConvertToStreamVersionFn convert = nullptr;
    if (library.load(m_strLibrary))
        convert
            = library.function<linkexports::ConvertToStreamVersionFn>(linkexports::kConvertToStreamVersion);
    if (!convert) {
        *errorText = pf::loadString(IDS_VRC_INVALID_LIBRARY);
        return false;
    }
    // The site holds a reference to this object for the call. The caller must hold one of its own,
    // or dropping the site would delete the context in mid-wizard.
    const auto site = pf::queryInterface<IHostBrowser>(this, IID_IHostBrowser2);
    // Named variables keep the UTF-8 bytes alive while the library reads the pointers.
    const QByteArray dataFile = m_strDataFile.toUtf8();
    const QByteArray iconFolder = m_strIconFolder.toUtf8();
    pf::u32 unused = 0;
    // A null data file asks for an empty tree. The icon folder is passed only together with a data
    // file, so m_bImportIcons alone has no effect.
    const pf::HResult r = convert(m_bUseExistingFile ? dataFile.constData() : nullptr,
        m_bUseExistingFile && m_bImportIcons ? iconFolder.constData() : nullptr, site.get(), &unused);
    // convert points into the library, so the unload has to follow the call.
    library.unload();
    m_bFailed = pf::failed(r);
    if (m_bFailed)
        qCWarning(lcLinksImport, "the links library failed to convert %s (0x%08X)",
            qUtf8Printable(m_strDataFile), unsigned(r));
    return !m_bFailed;
}

void CheckLinksDataFile(QString *text, const QString &path, bool askLibrary, const QString &library)
{
    // The cheap tests come first; the library is loaded only for a path that names an existing
    // file.
    if (path.isEmpty()) {
        *text = pf::loadString(IDS_SW_FILE_NOT_SPECIFIED);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        *text = pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST);
        return;
    }
    text->clear();
    if (!askLibrary)
        return;
    *text = pf::loadString(IDS_VRC_INCORRECT_LIBRARY_VERSION);
    // The version message set above remains as the reason when the library cannot be loaded or
    // lacks the function.
    pf::Module module;
    if (!module.load(library))
        return;
    const auto validate = module.function<linkexports::ValidateDataFileFn>(linkexports::kValidateDataFile);
    if (!validate)
        return;
    char message[260] = {};
    const int answer = validate(path.toUtf8().constData(), message, sizeof message);
    // Ends the text whatever the library wrote into the buffer.
    message[sizeof message - 1] = '\0';
    // 0 accepts the file and 1 means its version is too old. Another answer shows the library's
    // own message; if that is empty, the version message stays.
    if (answer == 0)
        text->clear();
    else if (answer == 1)
        *text = pf::loadString(IDS_VRC_OLD_VERSION_NOT_SUPPORTED);
    else if (message[0])
        *text = QString::fromUtf8(message);
}
