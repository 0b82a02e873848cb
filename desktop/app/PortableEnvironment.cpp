#include "desktop/app/PortableEnvironment.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/SystemCheck.h"
#include "desktop/file/ResourceText_p.h"
#include "desktop/helpers/RegistryHelpers.h"
#include "desktop/helpers/UserSettingsFile.h"
#include "desktop/objects/DesktopServices.h"
#include "interfaces/LoginInterfaces.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/core/IUserPrompts.h"
#include "platform/fs/Volumes.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/SystemVersion.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Portable.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using pf::RegistryRoot;

namespace {

const QString kCorvana = QStringLiteral("Software\\Corvana");
const QString kDesktopKey = QStringLiteral("Software\\Corvana\\Velunor Desktop");
const QString kArchiveKey = QStringLiteral("Software\\Corvana\\Velunor Archive");
const QString kDesktopRoamix = QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix");
const QString kLinkRoamix = QStringLiteral("Software\\Corvana\\Velunor Link Roamix");
// The archive folder class whose server path names the installed library.
const QString kArchiveServerKey
    = QStringLiteral("CLSID\\{667C12A5-243C-11D1-9447-0000C0548064}\\InprocServer32");

#ifndef VR_BUILDS_VRLINK
#define VR_BUILDS_VRLINK 0
#endif
#ifndef VR_BUILDS_VRVIEW
#define VR_BUILDS_VRVIEW 0
#endif
#ifndef VR_BUILDS_SIGMANOR
#define VR_BUILDS_SIGMANOR 0
#endif
#ifndef VR_BUILDS_VRAXINT
#define VR_BUILDS_VRAXINT 0
#endif

pf::Registry &registry()
{
    return pf::Registry::program();
}

// The notice shown while a portable start sets itself up (dialog 747).
std::unique_ptr<QDialog> showNotice(QWidget *owner)
{
    auto dialog = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setObjectName(QStringLiteral("747"));
    auto *layout = new QVBoxLayout(dialog.get());
    for (const int id : { IDS_PE_NOTICE_PRODUCT, IDS_PE_NOTICE_STARTING, IDS_PE_NOTICE_WAIT }) {
        auto *line = new QLabel(pf::loadString(id), dialog.get());
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
    }
    dialog->setFixedSize(dialog->sizeHint().expandedTo(QSize(280, 80)));
    dialog->show();
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dialog;
}

QString versionText(pf::u32 major, pf::u32 minor, pf::u32 build)
{
    if ((build >> 16) >= 100)
        return QStringLiteral("?");
    return formatResource(
        IDS_PE_LIBRARY_VERSION, int(major), int(minor), int(build >> 16), int(build & 0xFFFF));
}

} // namespace

CPortableEnvironment::CPortableEnvironment(const DesktopServices &services, QString programFolder)
    : m_services(services)
    , m_strProgramFolder(programFolder.isEmpty() ? pf::Module::programFolder() : std::move(programFolder))
{
    m_siblings = {
        { QStringLiteral("VrLink.dll"), pf::shell::CLSID_LinksRoot, VR_BUILDS_VRLINK != 0, true },
        { QStringLiteral("VrView.dll"), CLSID_Previewer, VR_BUILDS_VRVIEW != 0, true },
        { QStringLiteral("VrAxInt.dll"), pf::Guid(), VR_BUILDS_VRAXINT != 0, false },
        { QStringLiteral("Sigmanor.dll"), CLSID_LoginStore, VR_BUILDS_SIGMANOR != 0, true },
    };
}

CPortableEnvironment::~CPortableEnvironment()
{
    // The desktop's managers and the links library's windows are gone by
    // now; a portable run leaves none of their settings on the host.
    if (m_bRunKeysTaken)
        deleteRunKeys();
}

bool CPortableEnvironment::present(const QString &library) const
{
    return QFileInfo(m_strProgramFolder + QLatin1Char('/') + pf::Module::fileNameFor(library)).isFile();
}

QString CPortableEnvironment::userSettingsPath() const
{
    return m_strProgramFolder + QStringLiteral("/UserReg.dat");
}

QString CPortableEnvironment::drive() const
{
    return pf::fs::volumeRootOf(m_strProgramFolder, pf::fs::mountedVolumes());
}

void CPortableEnvironment::showError(const QString &text)
{
    m_services.prompts().error({ .text = text,
        .caption = pf::loadString(IDS_VELUNOR_DESKTOP_ERROR),
        .captionId = IDS_VELUNOR_DESKTOP_ERROR });
}

void CPortableEnvironment::SetPortableFlags(bool portable)
{
    m_bPortable = portable;
    const QString root = drive();
    if (m_isRemovableRoot) {
        m_bRemovable = m_isRemovableRoot(root);
        return;
    }
    m_bRemovable = false;
    for (const pf::fs::Volume &v : pf::fs::mountedVolumes()) {
        if (v.root == root)
            m_bRemovable = v.type == pf::fs::Volume::Type::Removable || v.type == pf::fs::Volume::Type::CdRom;
    }
}

void CPortableEnvironment::RedirectCookiesFolder()
{
    m_bCookiesRedirected = redirect(pf::shell::csidl::COOKIES, QStringLiteral("/Cookies"));
}

void CPortableEnvironment::RedirectFavoritesFolder()
{
    m_bFavoritesRedirected = redirect(pf::shell::csidl::FAVORITES, QStringLiteral("/Favorites"));
}

bool CPortableEnvironment::redirect(int csidl, const QString &name)
{
    const QString folder = m_strProgramFolder + name;
    if (!QFileInfo(folder).isDir())
        return false;
    pf::shell::setSpecialFolderPath(csidl, folder);
    return true;
}

QString CPortableEnvironment::archiveTypesLibrary() const
{
    if (m_bArchiveRegistered)
        return m_strArchiveLibrary;
    return QFileInfo(m_strInstalledArchiveLibrary).isFile() ? m_strInstalledArchiveLibrary : QString();
}

pf::u32 CPortableEnvironment::callArchiveExport(
    const QString &library, const char *name, const std::function<pf::u32(void *)> &call)
{
    // Libraries load by name from the program folder; an installed library
    // elsewhere is not ours to load.
    const QFileInfo file(library);
    QString bare = library;
    if (file.isAbsolute()) {
        if (file.absolutePath() != QFileInfo(pf::Module::programFolder()).absoluteFilePath()) {
            qCWarning(lcDesktopApp).noquote()
                << "the archive library" << library << "is outside the program folder";
            return 0;
        }
        bare = file.fileName();
        if (bare.startsWith(QLatin1String("lib")) && bare.endsWith(QLatin1String(".so")))
            bare = bare.mid(3, bare.size() - 6);
    }
    pf::Module module;
    if (!module.load(bare))
        return 0;
    void *fn = module.symbol(name);
    return fn ? call(fn) : 0;
}

bool CPortableEnvironment::RunRegsvr32(const QString &library, bool unregister)
{
    const pf::HResult r = pf::com::registerServer(
        library, unregister ? pf::com::RegisterMode::Unregister : pf::com::RegisterMode::Register);
    return pf::succeeded(r);
}

int CPortableEnvironment::CountFilesWithExtension(const QString &folder, const QString &extension)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return -1;
    return int(QDir(folder)
                   .entryList({ QStringLiteral("*.") + extension }, QDir::AllEntries | QDir::NoDotAndDotDot)
                   .size());
}

bool CPortableEnvironment::SetupPortableEnvironment(
    bool portable, bool registerArchive, bool registerArchiveTypes)
{
    SetPortableFlags(portable);
    std::unique_ptr<QDialog> notice;
    if (isPortableMode())
        notice = showNotice(m_hooks.owner);
    m_bDesktopKeyExisted = registry().keyExists(RegistryRoot::CurrentUser, kDesktopKey);
    m_bArchiveKeyExisted = registry().keyExists(RegistryRoot::CurrentUser, kArchiveKey);
    m_bMachineArchiveKeyExisted = registry().keyExists(RegistryRoot::LocalMachine, kArchiveKey);

    // Libraries the build makes must be here; the others are not installed.
    // The message names the files a user would look for.
    QStringList missing;
    for (const Sibling &s : std::as_const(m_siblings))
        if (s.built && !present(s.library))
            missing << pf::Module::fileNameFor(s.library);
    if (!missing.isEmpty()) {
        showError(pf::loadString(IDS_PE_LIBRARIES_MISSING).replace(QLatin1String("%s"), m_strProgramFolder)
            + missing.join(QLatin1String(", ")) + QLatin1String(".\n") + pf::loadString(IDS_PE_CANNOT_START));
        return false;
    }
    pf::u32 ownMajor = 0, ownMinor = 0, ownBuild = 0;
    if (GetOwnProductVersion(&ownMajor, &ownMinor, &ownBuild)) {
        QString unfit;
        for (const Sibling &s : std::as_const(m_siblings)) {
            if (!s.versioned || !present(s.library))
                continue;
            pf::u32 major = 0, minor = 0, build = 0;
            GetDllVersion(s.library, &major, &minor, &build);
            if (major != ownMajor || minor != ownMinor || build != ownBuild)
                unfit += pf::Module::fileNameFor(s.library) + QLatin1String(" - ")
                    + versionText(major, minor, build) + QLatin1Char('\n');
        }
        if (!unfit.isEmpty()) {
            showError(pf::loadString(IDS_PE_LIBRARIES_DO_NOT_FIT) + unfit + QLatin1Char('\n')
                + formatResource(IDS_PE_REQUIRED_VERSION, int(ownMajor), int(ownMinor), int(ownBuild >> 16),
                    int(ownBuild & 0xFFFF)));
            return false;
        }
    }
    if (registerArchive && !present(m_strArchiveLibrary))
        showError(pf::loadString(IDS_PE_LIBRARIES_MISSING).replace(QLatin1String("%s"), m_strProgramFolder)
            + pf::Module::fileNameFor(m_strArchiveLibrary) + QLatin1String(".\n")
            + pf::loadString(IDS_PE_ARCHIVE_WILL_NOT_WORK));

    m_strInstalledArchiveLibrary.clear();
    RegReadString(RegistryRoot::ClassesRoot, kArchiveServerKey, QString(), &m_strInstalledArchiveLibrary);
    // Kept apart from the mask this run takes over: giving back at clean-up
    // what the installed program had registered would undo the user's own
    // associations at every exit.
    m_nInstalledExtensions = 0;
    if (QFileInfo(m_strInstalledArchiveLibrary).isFile())
        m_nInstalledExtensions = CallArchiveExport<pf::u32 (*)()>(
            m_strInstalledArchiveLibrary, "GetRegisteredExtensions", [](auto fn) { return fn(); });
    if (isPortableMode() && m_hooks.integrationState) {
        // What the installed program is the default of, to be given back.
        m_nInstalledIntegration = m_hooks.integrationState(47);
        m_strInstalledBrowserProgram.clear();
    }

    m_registered.clear();
    for (const Sibling &s : std::as_const(m_siblings)) {
        if (present(s.library) && RunRegsvr32(s.library, false))
            m_registered << s.library;
    }
    // Every sibling that is here gives its class now.
    for (const Sibling &s : std::as_const(m_siblings)) {
        if (s.clsid.isNull() || !present(s.library))
            continue;
        if (IsComObjectAvailable(s.library, s.clsid, pf::IID_IUnknown) != CSystemCheck::State::Available) {
            m_services.prompts().error({ .text = pf::loadString(IDS_PE_REGISTRATION_FAILED),
                .textId = IDS_PE_REGISTRATION_FAILED,
                .caption = pf::loadString(IDS_VELUNOR_DESKTOP_ERROR),
                .captionId = IDS_VELUNOR_DESKTOP_ERROR });
            for (const QString &library : std::as_const(m_registered))
                RunRegsvr32(library, true);
            m_registered.clear();
            return false;
        }
    }
    if (registerArchive && present(m_strArchiveLibrary)
        && (isPortableMode() || !QFileInfo(m_strInstalledArchiveLibrary).isFile()))
        m_bArchiveRegistered = RunRegsvr32(m_strArchiveLibrary, false);
    if (registerArchiveTypes) {
        const QString library = archiveTypesLibrary();
        if (!library.isEmpty())
            m_nRegisteredExtensions = CallArchiveExport<pf::u32 (*)(pf::u32, int, int)>(
                library, "RegisterFileExtensions", [](auto fn) { return fn(463, 0, 1); });
    }
    if (isPortableMode() && !LoadUserSettings())
        writeDefaultSettings();
    m_bSetupDone = true;
    return true;
}

void CPortableEnvironment::writeDefaultSettings()
{
    const QString data = m_strProgramFolder + QStringLiteral("/Velunor Data/");
    RegWriteString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Settings"),
        QStringLiteral("Desktop Templates Path"), data + QStringLiteral("Templates"), pf::REG_SZ);
    RegWriteString(RegistryRoot::CurrentUser, kDesktopRoamix + QStringLiteral("\\Recent File List"),
        QStringLiteral("File1"), data + QStringLiteral("Default_Desktop.zrd"), pf::REG_SZ);
    RegWriteDword(RegistryRoot::CurrentUser, kLinkRoamix + QStringLiteral("\\Settings"),
        QStringLiteral("Use Data Folder"), 1);
    RegWriteString(RegistryRoot::CurrentUser, kLinkRoamix + QStringLiteral("\\Recent Data File"),
        QStringLiteral("0"), data + QStringLiteral("VrLink.vrt"), pf::REG_SZ);
    m_bFreshPortableSettings = true;
}

bool CPortableEnvironment::LoadUserSettings()
{
    pf::u32 flags = 0;
    QString error;
    if (CUserSettingsFile::Load(userSettingsPath(), drive(), &flags, &error)) {
        if (m_hooks.setIntegration)
            m_hooks.setIntegration(flags & 63, 63, {});
        return true;
    }
    if (!error.isEmpty())
        showError(pf::loadString(IDS_PE_LOADING_USER_SETTINGS_FAILED).replace(QLatin1String("%s"), error));
    return false;
}

bool CPortableEnvironment::SaveUserSettings()
{
    const pf::u32 flags = m_hooks.integrationState ? m_hooks.integrationState(63) & 63 : 0;
    QString error;
    if (CUserSettingsFile::Save(userSettingsPath(), drive(), flags, &error))
        return true;
    showError(pf::loadString(IDS_PE_SAVING_USER_SETTINGS_FAILED).replace(QLatin1String("%s"), error));
    return false;
}

void CPortableEnvironment::restoreBrowserIntegration()
{
    if (!m_hooks.setIntegration)
        return;
    m_hooks.setIntegration(0, 63, {});
    if (m_nInstalledIntegration != 0)
        m_hooks.setIntegration(m_nInstalledIntegration, 47, m_strInstalledBrowserProgram);
}

void CPortableEnvironment::deleteRunKeys()
{
    for (const QString &key : CUserSettingsFile::keys())
        registry().deleteTree(RegistryRoot::CurrentUser, kCorvana + QLatin1Char('\\') + key);
    registry().deleteTree(
        RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop Uninstal Roamix"));
    registry().deleteKeyIfEmpty(RegistryRoot::CurrentUser, kCorvana);
}

bool CPortableEnvironment::CleanupPortableEnvironment()
{
    if (!m_bSetupDone)
        return false;
    for (auto it = m_registered.crbegin(); it != m_registered.crend(); ++it)
        RunRegsvr32(*it, true);
    m_registered.clear();
    if (m_bArchiveRegistered) {
        RunRegsvr32(m_strArchiveLibrary, true);
        // An installed library beside the program takes its registration back.
        const QFileInfo installed(m_strInstalledArchiveLibrary);
        if (isPortableMode() && installed.isFile()
            && installed.absolutePath() == QFileInfo(m_strProgramFolder).absoluteFilePath())
            RunRegsvr32(installed.fileName(), false);
    }
    if (m_nRegisteredExtensions != 0) {
        const QString library = archiveTypesLibrary();
        const pf::u32 mask = m_nRegisteredExtensions;
        if (!library.isEmpty())
            CallArchiveExport<pf::u32 (*)(pf::u32, int)>(
                library, "UnregisterFileExtensions", [mask](auto fn) { return fn(mask, 1); });
        m_nRegisteredExtensions = 0;
    }
    m_bArchiveRegistered = false;
    if (isPortableMode()) {
        if (m_bCookiesRedirected)
            pf::shell::setSpecialFolderPath(pf::shell::csidl::COOKIES, {});
        if (m_bFavoritesRedirected)
            pf::shell::setSpecialFolderPath(pf::shell::csidl::FAVORITES, {});
        m_bCookiesRedirected = m_bFavoritesRedirected = false;
        const bool saved = SaveUserSettings();
        restoreBrowserIntegration();
        // Without a good save the settings stay for the next start to save.
        if (saved)
            deleteRunKeys();
        m_bRunKeysTaken = saved;
        if (!m_bMachineArchiveKeyExisted)
            registry().deleteTree(RegistryRoot::LocalMachine, kArchiveKey);
        registry().deleteKeyIfEmpty(RegistryRoot::LocalMachine, kCorvana);
    }
    m_bPortable = m_bRemovable = false;
    m_bSetupDone = false;
    return true;
}
