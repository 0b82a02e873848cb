// The engine object, its host interface, the item accessors and binding.
#include "desktop/browser/ShellBrowserEngine.h"

#include "archive/shell/ArchiveExports.h"
#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/CodePage.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/registry/Profile.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/notify/DirWatch.h"
#include "platform/shell/notify/FolderWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include <cstring>

Q_LOGGING_CATEGORY(lcBrowser, "vr.desktop.browser")

using namespace pf;
using namespace pf::shell;

namespace {

// The hidden tree window's messages from the archive library.
class TreeWindow final : public QObject
{
public:
    explicit TreeWindow(CShellBrowserEngine *engine)
        : m_engine(engine)
    {
        setObjectName(QStringLiteral("32768")); // control id 0x8000
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Type(QEvent::User + 0x800)) {
            m_engine->archives().OnCopyHookNotify();
            return true;
        }
        if (e->type() == QEvent::Type(QEvent::User + 0x802)) {
            m_engine->archives().ProcessCopyHookRecords();
            return true;
        }
        return QObject::event(e);
    }

private:
    CShellBrowserEngine *m_engine;
};

} // namespace

CShellBrowserEngine::CShellBrowserEngine()
{
    m_browser.engine = this;
    m_archives.m_extensions = { QStringLiteral(".zip"), QStringLiteral(".cab"), QStringLiteral(".arj"),
        QStringLiteral(".tar"), QStringLiteral(".rar"), QStringLiteral(".jar"), QStringLiteral(".ear"),
        QStringLiteral(".war") };
    m_options.m_showHidden = m_options.GetExplorerOption(1) == 1;
    QElapsedTimer *steady = new QElapsedTimer;
    steady->start();
    m_environment.m_clock = [t = std::shared_ptr<QElapsedTimer>(steady)] { return t->elapsed(); };
}

CShellBrowserEngine::~CShellBrowserEngine()
{
    if (m_watch.m_watching || m_watch.m_shared->workerRunning())
        m_watch.StopWatching(true);
    if (m_tree)
        Shutdown();
}

HResult CShellBrowserEngine::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellBrowser) {
        *out = static_cast<IShellBrowser *>(&m_browser);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IHostBrowser || iid == IID_IHostBrowser2) {
        *out = static_cast<IHostBrowser *>(&m_hostBrowser);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HResult CShellBrowserEngine::BrowserIdentity::GetWindow(QWidget **w)
{
    if (w)
        *w = nullptr;
    return E_NOTIMPL;
}

HResult CShellBrowserEngine::BrowserIdentity::GetViewStateStream(bool, IStream **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult CShellBrowserEngine::BrowserIdentity::QueryActiveShellView(IShellView **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult CShellBrowserEngine::ShowUrlHistory(QWidget *window, char *buffer, u32 size)
{
    if (!window)
        return E_FAIL;
    if (buffer && size)
        std::memset(buffer, 0, size);
    const QByteArray chosen = m_host ? m_host->ShowUrlHistory(window).toUtf8() : QByteArray();
    // Cut at a whole character so the buffer holds valid UTF-8.
    if (buffer && size && !chosen.isEmpty())
        std::memcpy(buffer, chosen.constData(), size_t(cp::utf8PrefixLength(chosen, qsizetype(size) - 1)));
    return S_OK;
}

u32 CShellBrowserEngine::AddRef()
{
    return ++m_refCount;
}

u32 CShellBrowserEngine::Release()
{
    if (m_refCount <= 1) {
        m_refCount = 0;
        delete this;
        return 0;
    }
    return --m_refCount;
}

void CShellBrowserEngine::ensureWindow()
{
    if (!m_window)
        m_window = std::make_unique<TreeWindow>(this);
}

bool CShellBrowserEngine::Create(QObject *mainFrame)
{
    m_mainFrame = mainFrame;
    // The archive view hook's table of hooked folder objects starts empty.
    m_itemTests.m_archiveViewHooks.clear();
    m_desktop = ComPtr<IShellFolder>::adopt(m_verbs ? desktopFolder(*m_verbs) : desktopFolder());
    if (!m_desktop) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral("Error by initializing Windows Desktop Folder!\nProgram will be terminated!"),
                QString());
        return false;
    }
    m_options.m_listDesktop = IdList::empty();
    m_options.m_listControls = specialFolderList(csidl::CONTROLS);
    m_options.m_listComputer = specialFolderList(csidl::DRIVES);
    m_options.m_listNetwork = specialFolderList(csidl::NETWORK);
    m_options.m_listDocuments = specialFolderList(csidl::PERSONAL);
    m_options.m_listFavorites = specialFolderList(csidl::FAVORITES);
    m_options.m_listHistory = specialFolderList(csidl::HISTORY);
    m_options.m_listInternet = specialFolderList(csidl::INTERNET);
    m_options.m_desktopDirPath = QFile::encodeName(specialFolderPath(csidl::DESKTOPDIRECTORY, true));
    m_options.m_listDesktopDir = listFromPath(m_options.m_desktopDirPath);
    if (m_options.m_desktopDirPath.isEmpty()) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral(
                    "Error by initializing Special Folders Locations!\nProgram will be terminated!"),
                QString());
        return false;
    }
    m_options.findRootItemByName(QStringLiteral("Velunor Bookmark"), QString(), &m_options.m_listLinksRoot);
    {
        const QString settings = QStringLiteral("Settings");
        const QString entry = QStringLiteral("Velunor Desktop Admin Name");
        QString admin = Profile::program().GetProfileString(settings, entry);
        if (admin.isEmpty()) {
            admin = QStringLiteral("Velunor Desktop Administrator");
            Profile::program().WriteProfileString(settings, entry, admin);
        }
        m_options.findRootItemByName(admin, QStringLiteral("DeskAdm"), &m_options.m_listAdmin);
    }
    m_options.FindWebItem();

    for (const char *name : { "Shell IDList Array", "Velunor Archive IDList Array" })
        dnd::registerFormat(QString::fromLatin1(name));
    for (const char *name :
        { "Velunor Archive HDROP Format", "FileName", "PrinterFriendlyName", "Net Resource", "FileNameMap",
            "Preferred DropEffect", "Shell Object Offsets", "UniformResourceLocator", "VrLink:FolderContents",
            "VrLink:HeadlinesFormat", "FileGroupDescriptor", "FileContents" })
        dnd::registerFormat(QString::fromLatin1(name));

    ensureWindow();
    if (!m_options.CreateTree()) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral("Error by initializing Namespace Tree!\nProgram will be terminated!"),
                QString());
        return false;
    }
    // The system image lists and the icons of items by kind are the widget
    // layer's (its icon source); ZIP icons are cached here once asked.
    m_archives.bindArchiveLibrary();
    m_archives.m_archiveClassUsable = m_archives.zipClassUsable();
    m_archives.m_archivesShown = !m_archives.m_extensions.isEmpty() && m_archives.m_archiveClassUsable;
    m_options.m_fileListingFolders.clear();
    if (!m_options.m_listHistory.isNull())
        m_options.m_fileListingFolders.push_back(m_options.m_listHistory);
    if (!m_options.m_listFavorites.isNull())
        m_options.m_fileListingFolders.push_back(m_options.m_listFavorites);
    m_links.m_linkClient = std::make_unique<CLinkLibClient>();
    return true;
}

bool CShellBrowserEngine::Shutdown()
{
    m_links.AttachLinksRoot(false);
    m_hostBrowser.AttachAdministratorItem(false);
    m_watch.StopWatching(true);
    m_archives.unbindArchiveLibrary();
    m_dispatch.m_changeQueue.clear();
    {
        std::lock_guard lock(m_watch.m_dispatchLock);
        m_watch.m_dispatchQueue.clear();
    }
    if (m_tree) {
        m_tree->StopTimer();
        m_tree.reset();
    }
    return true;
}

// --- Accessors ---

const u8 *CShellBrowserEngine::GetItemPidl(HTREEITEM item) const
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    return d ? d->absolute.data() : nullptr;
}

u32 CShellBrowserEngine::GetItemAttributes(HTREEITEM item) const
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    return d ? d->attributes : 0;
}

int CShellBrowserEngine::GetItemKind(HTREEITEM item) const
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    return d ? d->kind : -1;
}

int CShellBrowserEngine::GetItemIconIndex(HTREEITEM item, bool open)
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    return d ? m_names.GetIconIndex(d->absolute.data(), open, d->kind) : -1;
}

bool CShellBrowserEngine::GetItemDisplayInfo(
    HTREEITEM item, QString *name, int *icon, int *openIcon, bool *shared)
{
    if (m_itemTests.IsDeletedItem(item))
        return false;
    ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d)
        return false;
    if (name) {
        IShellFolder *f = d->parentFolder ? d->parentFolder.get() : m_desktop.get();
        StrRet s;
        *name = succeeded(f->GetDisplayNameOf(d->relative.data(), shgdn::INFOLDER, &s))
            ? strRetToString(s, d->relative.data())
            : QString();
    }
    if (d->icon < 0)
        d->icon = m_names.GetIconIndex(d->absolute.data(), false, d->kind);
    if (d->openIcon < 0)
        d->openIcon = m_names.GetIconIndex(d->absolute.data(), true, d->kind);
    if (icon)
        *icon = d->icon;
    if (openIcon)
        *openIcon = d->openIcon;
    if (shared)
        *shared = d->attributes & sfgao::SHARE;
    return true;
}

bool CShellBrowserEngine::IsArchiveItem(HTREEITEM item) const
{
    return isArchiveOrInnerKind(GetItemKind(item));
}

bool CShellBrowserEngine::IsArchiveItem(const u8 *list)
{
    return IsArchiveItem(FindTreeItem(list, true, true, false));
}

IShellFolder *CShellBrowserEngine::BindItemFolder(ShellItemData *data)
{
    if (!data)
        return nullptr;
    if (data->archiveFolder) {
        IShellFolder *f = nullptr;
        if (succeeded(data->archiveFolder->QueryInterface(IID_IShellFolder, reinterpret_cast<void **>(&f))))
            return f;
        return nullptr;
    }
    if (data->kind >= KindVirtualFolder && data->kind <= KindArchiveSubfolder) {
        if (!data->parentFolder) {
            m_desktop->AddRef();
            return m_desktop.get();
        }
        IShellFolder *f = nullptr;
        if (failed(data->parentFolder->BindToObject(
                data->relative.data(), IID_IShellFolder, reinterpret_cast<void **>(&f))))
            return nullptr;
        return f;
    }
    if (!isArchiveKind(data->kind))
        return nullptr;
    const QString path = QFile::decodeName(fsPathOf(data));
    const auto clsid = archiveFolderClass(path);
    if (!clsid)
        return nullptr; // a cabinet file binds to nothing here
    ComPtr<IShellFolder> folder;
    if (failed(com::ClassRegistry::instance().createInstance(*clsid, IID_IShellFolder, folder)) || !folder)
        return nullptr;
    ComPtr<IPersistFolder> persist;
    if (failed(folder.queryInterface(IID_IPersistFolder, persist)) || !persist
        || failed(persist->Initialize(data->absolute.data())))
        return nullptr;
    data->archiveFolder = ComPtr<IUnknown>(static_cast<IUnknown *>(folder.get()));
    folder->AddRef();
    return folder.get();
}

IShellFolder *CShellBrowserEngine::BindItemOwnFolder(HTREEITEM item)
{
    ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d || item == m_tree->GetRootItem())
        return nullptr;
    return BindItemFolder(d);
}

IShellFolder *CShellBrowserEngine::GetFolderOf(const u8 *list)
{
    const HTREEITEM item = FindTreeItem(list, true, true, false);
    return item ? BindItemFolder(m_tree->GetItemData(item)) : nullptr;
}

IShellFolder *CShellBrowserEngine::GetFolderOfItem(HTREEITEM item)
{
    ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    return d ? BindItemFolder(d) : nullptr;
}

bool CShellBrowserEngine::BindPidl(const u8 *list, IShellFolder **folder, IdList *last)
{
    if (!list || !folder)
        return false;
    *folder = nullptr;
    const IdList whole = IdList::copyOf(list);
    if (whole.count() == 0)
        return false;
    if (last)
        *last = whole.last();
    if (whole.count() == 1) {
        m_desktop->AddRef();
        *folder = m_desktop.get();
        return true;
    }
    const IdList parent = whole.parent();
    const HTREEITEM p = FindTreeItem(parent.data(), true, true, false);
    ShellItemData *pd = m_tree ? m_tree->GetItemData(p) : nullptr;
    if (!pd)
        return false;
    *folder = BindItemFolder(pd);
    if (*folder && isArchiveKind(pd->kind)) {
        // The archive folder reads its entries on its first listing.
        ComPtr<IEnumIDList> e;
        (*folder)->EnumObjects(nullptr,
            shcontf::FOLDERS | shcontf::NONFOLDERS | (m_options.m_showHidden ? shcontf::INCLUDEHIDDEN : 0),
            e.put());
    }
    return *folder != nullptr;
}

int CShellBrowserEngine::GetItemKindOf(IShellFolder *folder, const u8 *relative)
{
    if (!folder || !relative)
        return KindUnknown;
    u32 attrs = 0x74000000;
    const bool read = succeeded(folder->GetAttributesOf(1, &relative, &attrs));
    StrRet s;
    QString path;
    if (succeeded(folder->GetDisplayNameOf(relative, shgdn::FORPARSING, &s)))
        path = strRetToString(s, relative);
    const bool isPath = path.startsWith(QLatin1Char('/'));
    if (read) {
        const bool isFolder = attrs & sfgao::FOLDER;
        const bool fs = attrs & sfgao::FILESYSTEM;
        const bool fsa = attrs & sfgao::FILESYSANCESTOR;
        if (isFolder && (attrs & sfgao::COMPRESSED) && !fs && !fsa)
            return KindArchiveSubfolder;
        if (isFolder) {
            if (fs && isPath && QFileInfo(path).isDir())
                return KindFileSystemFolder;
            return KindVirtualFolder;
        }
        if (!fs) {
            const IdList rel = IdList::copyFirst(relative, 1);
            if (!m_options.m_listInternet.isNull() && rootItemClass(relative)
                && listsEqual(rel.data(), m_options.m_listInternet.data()))
                return KindVirtualFolder;
            return KindVirtualItem;
        }
        // A stream in the file system: an archive of the list the library can open.
        if ((attrs & sfgao::STREAM) && isPath && m_itemTests.IsArchiveFile(path, true))
            return m_archives.ArchiveKindOfPath(path, false);
    }
    if (isPath)
        return m_archives.ArchiveKindOfPath(path, false);
    return KindUnknown;
}

int CShellBrowserEngine::GetPidlKind(const u8 *list)
{
    ComPtr<IShellFolder> folder;
    IdList last;
    if (BindPidl(list, folder.put(), &last))
        return GetItemKindOf(folder.get(), last.data());
    // An item inside an archive that is not bound yet: shorten to a name.
    IdList l = IdList::copyOf(list);
    int removed = 0;
    while (l.count() > 0) {
        const QString p = parsingNameOf(l.data());
        if (p.startsWith(QLatin1Char('/'))) {
            if (removed) {
                const int k = m_archives.ArchiveKindOfPath(p, false);
                return isArchiveKind(k) ? KindArchiveSubfolder : KindUnknown;
            }
            const QFileInfo fi(p);
            if (fi.isDir())
                return KindFileSystemFolder;
            return m_archives.ArchiveKindOfPath(p, false);
        }
        l = l.parent();
        ++removed;
    }
    return KindUnknown;
}

void CShellBrowserEngine::ReleaseItemData(HTREEITEM item, ShellItemData *data)
{
    m_deleted.insert(item, 1);
    m_deletedCountdown = 10;
    if (!data)
        return;
    if (item == m_options.m_linksRootItem)
        m_options.m_linksRootItem = 0;
    if ((data->attributes & sfgao::FILESYSANCESTOR) && (data->attributes & sfgao::FILESYSTEM)) {
        // The folder's change watch goes with its last item.
        const QByteArray path = fsPathOf(data);
        auto it = m_watch.m_watchedPaths.find(path);
        if (it != m_watch.m_watchedPaths.end() && --it.value() <= 0) {
            if (m_watch.m_watcher)
                m_watch.m_watcher->unwatch(QFile::decodeName(path));
            m_watch.m_watchedPaths.erase(it);
        }
        m_watch.ReleaseWatchUser(item);
    }
}

bool CShellBrowserEngine::GetItemAddressName(HTREEITEM item, QString *name)
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d || !name)
        return false;
    bool ok = false;
    *name = GetPidlShownAddress(d->absolute.data(), &ok);
    return ok;
}

bool CShellBrowserEngine::GetItemUIObject(QWidget *window, HTREEITEM item, const Guid &iid, void **out)
{
    if (!out)
        return false;
    *out = nullptr;
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d)
        return false;
    IShellFolder *f = d->parentFolder ? d->parentFolder.get() : m_desktop.get();
    const u8 *rel = d->relative.data();
    return succeeded(f->GetUIObjectOf(window, 1, &rel, iid, out)) && *out;
}

QByteArray CShellBrowserEngine::fsPathOf(const ShellItemData *data) const
{
    if (!data)
        return {};
    if (!data->parentFolder)
        return m_options.m_desktopDirPath;
    const auto p = pathOfList(data->absolute.data());
    return p ? *p : QByteArray();
}
