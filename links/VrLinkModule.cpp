// VrLink (libVrLink.so): the links library loaded by name ("VrLink.dll").
// Loading it makes the root folder and pre-registers the factory of
// {D6BD9E90-F7F8-11D2-9FA5-0080C6FF3928} with pf::com; its exports keep the
// names the desktop looks up. No exception leaves an export.

#include "links/core/DataFile.h"
#include "links/core/HostStorage.h"
#include "links/core/ILinkSheets.h"
#include "links/core/ILinkWizards.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExports.h"
#include "links/core/LinksLogging.h"
#include "links/core/SF_Top.h"
#include "links/feeds/FeedServices.h"
#include "links/feeds/ui/FeedDialogs.h"
#include "links/feeds/ui/RSS_NotifyWnd.h"
#include "links/views/SV_View.h"
#include "links/views/sheets/LinkSheets.h"
#include "links/wizards/FileDialogs.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/core/ImpExpFlow.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/com/RegisterServer.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SystemVersion.h"
#include "platform/shell/notify/ChangeBus.h"
#include "strings/VrLink.h"

#include <cstring>
#include <exception>

using pf::HResult;

namespace {

QString modulePath()
{
    return pf::Module::pathOfAddress(reinterpret_cast<const void *>(&modulePath));
}

// The library's feed dialogs. Never destroyed: a detached link check may
// still download (and ask) while the process ends.
CFeedDialogs &feedDialogs()
{
    static auto *dialogs = new CFeedDialogs;
    return *dialogs;
}

// Made when the library loads: the root, the watcher and the registration.
struct Startup
{
    Startup()
    {
        // The bus and the class registry are made first, so they are ended
        // after this object: its exit unsubscribes and unregisters. Made
        // later (by a registration), the bus would be gone at that point.
        pf::shell::ChangeBus::instance();
        pf::com::ClassRegistry::instance();
        if (!InitModule()) {
            qCWarning(lcLinks) << "the links library could not start";
            return;
        }
        SetLinkServices(feedDialogs(), wizards, feedChoices, sheets, fileDialogs, views);
        InstallFeedNotifyWindow(linkLibrary().feedServices->update);
        void *f = nullptr;
        if (pf::succeeded(GetLinkClassObject(CLSID_VelunorLink, pf::IID_IClassFactory, &f)) && f) {
            factory = pf::ComPtr<pf::IClassFactory>::adopt(static_cast<pf::IClassFactory *>(f));
            // The registration's factory keeps nothing loaded: it is not a caller's.
            DllRelease();
            if (!pf::com::ClassRegistry::instance().registerClass(CLSID_VelunorLink, factory.get())) {
                DllAddRef();
                factory = nullptr;
            }
        }
    }
    ~Startup()
    {
        if (factory) {
            pf::com::ClassRegistry::instance().unregisterClass(CLSID_VelunorLink, factory.get());
            DllAddRef();
            factory = nullptr;
        }
        ExitModule();
    }
    // What the library asks and shows through, handed in at start; ended
    // after the exit above has taken them back.
    CLinkWizards wizards;
    CFeedChoiceDialogs feedChoices;
    CLinkSheets sheets;
    CLinkFileDialogs fileDialogs;
    CLinkViews views;
    pf::ComPtr<pf::IClassFactory> factory;
};
Startup g_startup;

const QString approvedKey
    = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved");
const QString myComputerKey
    = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MyComputer\\NameSpace\\");

bool writeRow(pf::RegistryRoot root, const QString &key, const QString &name, const QString &data)
{
    pf::RegistryKey k;
    if (pf::Registry::program().createKey(root, key, &k) != 0)
        return false;
    return k.setString(name, data) == 0;
}

void tellShell()
{
    const pf::shell::IdList computer = pf::shell::makeRootItem(pf::shell::CLSID_MyComputer);
    auto &bus = pf::shell::ChangeBus::instance();
    bus.notify(pf::shell::shcne::UPDATEDIR, computer.data(), nullptr, pf::shell::shcnf::IDLIST);
    bus.notify(pf::shell::shcne::ASSOCCHANGED, nullptr, nullptr, pf::shell::shcnf::FLUSHNOWAIT);
}

void copyMessage(const QString &message, char *buffer, pf::u32 size)
{
    if (!buffer || size == 0)
        return;
    const QByteArray bytes = message.toUtf8();
    const size_t n = qMin<size_t>(size_t(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) HResult DllCanUnloadNow()
{
    return CanUnloadNow();
}

__attribute__((visibility("default"))) HResult DllGetClassObject(
    const pf::Guid *clsid, const pf::Guid *iid, void **out)
{
    if (!clsid || !iid || !out) {
        if (out)
            *out = nullptr;
        return pf::E_INVALIDARG;
    }
    try {
        return GetLinkClassObject(*clsid, *iid, out);
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "DllGetClassObject:" << e.what();
        return pf::E_FAIL;
    }
}

__attribute__((visibility("default"))) HResult DllGetVersion(DLLVERSIONINFO *info)
{
    return FillDllVersionInfo(info, modulePath());
}

__attribute__((visibility("default"))) HResult DllRegisterServer()
{
    try {
        const QString clsid = CLSID_VelunorLink.toRegistryString();
        const QString path = modulePath();
        const QString display = LoadResString(IDS_DISPLAY_NAME);
        pf::Registry &reg = pf::Registry::program();
        reg.deleteTree(pf::RegistryRoot::LocalMachine,
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                + clsid);
        const auto C = pf::RegistryRoot::ClassesRoot;
        const QString k = QStringLiteral("CLSID\\") + clsid;
        struct Row
        {
            QString key, name, data;
        };
        const Row rows[] = {
            { k, QString(), display },
            { k + QStringLiteral("\\InprocServer32"), QString(), path },
            { k + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                QStringLiteral("Apartment") },
            { k + QStringLiteral("\\DefaultIcon"), QString(), path + QStringLiteral(",0") },
            { k + QStringLiteral("\\shellex\\PropertySheetHandlers\\") + clsid, QString(), QString() },
            { k + QStringLiteral("\\shellex\\ContextMenuHandlers\\") + clsid, QString(), QString() },
            { QStringLiteral(".vrt"), QString(), QStringLiteral("Velunor.Link1") },
            { QStringLiteral("Velunor.Link1"), QString(), QStringLiteral("Velunor Link File") },
            { QStringLiteral("Velunor.Link1\\DefaultIcon"), QString(), path + QStringLiteral(",1") },
            { QStringLiteral(".vrx"), QString(), QStringLiteral("Velunor.Link2") },
            { QStringLiteral("Velunor.Link2"), QString(), QStringLiteral("Velunor Link Export File") },
            { QStringLiteral("Velunor.Link2\\DefaultIcon"), QString(), path + QStringLiteral(",2") },
        };
        for (const Row &row : rows) {
            if (!writeRow(C, row.key, row.name, row.data))
                return pf::com::SELFREG_E_CLASS;
        }
        pf::RegistryKey folder;
        if (reg.createKey(C, k + QStringLiteral("\\ShellFolder"), &folder) != 0)
            return pf::com::SELFREG_E_CLASS;
        const char attributes[4] = { 0x00, 0x01, 0x00, char(0xA0) }; // 0xA0000100
        folder.setBinary(QStringLiteral("Attributes"), QByteArray(attributes, 4));
        folder.setString(QStringLiteral("WantsFORPARSING"), QString());
        if (!writeRow(pf::RegistryRoot::LocalMachine, myComputerKey + clsid, QString(), display))
            return pf::com::SELFREG_E_CLASS;
        // The approved-extensions value belongs to Windows NT only: not written here.
        tellShell();
        return pf::S_OK;
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "DllRegisterServer:" << e.what();
        return pf::com::SELFREG_E_CLASS;
    }
}

__attribute__((visibility("default"))) HResult DllUnregisterServer()
{
    try {
        const QString clsid = CLSID_VelunorLink.toRegistryString();
        pf::Registry &reg = pf::Registry::program();
        reg.deleteTree(pf::RegistryRoot::LocalMachine, myComputerKey + clsid);
        for (const QString &key : { QStringLiteral("CLSID\\") + clsid, QStringLiteral(".vrt"),
                 QStringLiteral("Velunor.Link1"), QStringLiteral(".vrx"), QStringLiteral("Velunor.Link2") })
            reg.deleteTree(pf::RegistryRoot::ClassesRoot, key);
        tellShell();
        return pf::S_OK;
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "DllUnregisterServer:" << e.what();
        return pf::E_FAIL;
    }
}

__attribute__((visibility("default"))) int AddFolder(const char *title, const char *url, const char *extra)
{
    if (!IsHostAttached()) {
        ShowErrorMessage(nullptr, 0, LoadResString(IDS_INVALID_BROWSER), IDS_INVALID_BROWSER);
        return 1;
    }
    if (!EnsureTreeLoaded())
        return 1;
    try {
        QString name, location, script, titleText;
        SplitAddedLink(QString::fromUtf8(title ? title : ""), QString::fromUtf8(url ? url : ""),
            QString::fromUtf8(extra ? extra : ""), &name, &location, &script, &titleText);
        LinkSheets().runAddSheet(linkLibrary().g_pRoot, nullptr, 0, name, location, script, titleText);
        return 0;
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "AddFolder:" << e.what();
        return 1;
    }
}

__attribute__((visibility("default"))) int ImportFavoritesWizard()
{
    if (!IsHostAttached()) {
        ShowErrorMessage(nullptr, 0, LoadResString(IDS_INVALID_BROWSER), IDS_INVALID_BROWSER);
        return 1;
    }
    if (!EnsureTreeLoaded() || !linkLibrary().g_pRoot)
        return 1;
    // The whole wizard on the links root: a sheet without its pages would show nothing.
    try {
        return LinkWizards().importExportWizard(linkLibrary().g_pRoot, kImpExpKeepAction) ? 0 : 1;
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "ImportFavoritesWizard:" << e.what();
        return 1;
    }
}

__attribute__((visibility("default"))) int ValidateDataFile(const char *path, char *message, pf::u32 size)
{
    try {
        QString text;
        const pf::u32 r = ::ValidateDataFile(QString::fromUtf8(path ? path : ""), &text);
        copyMessage(text, message, size);
        return int(r);
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "ValidateDataFile:" << e.what();
        return int(0x80070003);
    }
}

__attribute__((visibility("default"))) int CreateDataFile(const char *path, char *message, pf::u32 size)
{
    try {
        QString text;
        const pf::u32 r = ::CreateDataFile(QString::fromUtf8(path ? path : ""), &text);
        copyMessage(text, message, size);
        return int(r);
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "CreateDataFile:" << e.what();
        return int(0x80070002);
    }
}

__attribute__((visibility("default"))) HResult ConvertToStreamVersion(
    const char *dataFile, const char *iconFolder, pf::IUnknown *site, pf::u32 *result)
{
    Q_UNUSED(site);
    try {
        if (result)
            *result = 0;
        return ::ConvertToStreamVersion(QString::fromUtf8(dataFile ? dataFile : ""),
            QString::fromUtf8(iconFolder ? iconFolder : ""), HostBrowser());
    } catch (const std::exception &e) {
        qCWarning(lcLinks) << "ConvertToStreamVersion:" << e.what();
        return pf::E_FAIL;
    }
}

} // extern "C"
