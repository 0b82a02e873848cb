// The engine object, its host interface, the item accessors and binding.
#include "desktop/browser/ShellBrowserEngine.h"

#include "archive/shell/ArchiveExports.h"
#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/ShellEngineHost.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ClassRegistry.h"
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
            m_engine->OnCopyHookNotify();
            return true;
        }
        if (e->type() == QEvent::Type(QEvent::User + 0x802)) {
            m_engine->ProcessCopyHookRecords();
            return true;
        }
        return QObject::event(e);
    }

private:
    CShellBrowserEngine *m_engine;
};

} // namespace

CShellBrowserEngine::CShellBrowserEngine()
    : m_shared(std::make_shared<Shared>())
{
    m_browser.engine = this;
    m_extensions = { QStringLiteral(".zip"), QStringLiteral(".cab"), QStringLiteral(".arj"),
        QStringLiteral(".tar"), QStringLiteral(".rar"), QStringLiteral(".jar"), QStringLiteral(".ear"),
        QStringLiteral(".war") };
    m_showHidden = GetExplorerOption(1) == 1;
    QElapsedTimer *steady = new QElapsedTimer;
    steady->start();
    m_environment.m_clock = [t = std::shared_ptr<QElapsedTimer>(steady)] { return t->elapsed(); };
}

CShellBrowserEngine::~CShellBrowserEngine()
{
    if (m_watching || m_shared->workerRunning())
        StopWatching(true);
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
        *out = static_cast<IHostBrowser *>(this);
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
    if (buffer && size && !chosen.isEmpty()) {
        // Cut at a whole character so the buffer holds valid UTF-8.
        int n = std::min<int>(chosen.size(), int(size) - 1);
        while (n > 0 && n < chosen.size() && (uchar(chosen[n]) & 0xC0) == 0x80)
            --n;
        std::memcpy(buffer, chosen.constData(), size_t(n));
    }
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
    m_archiveViewHooks.clear();
    m_desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
    if (!m_desktop) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral("Error by initializing Windows Desktop Folder!\nProgram will be terminated!"),
                QString());
        return false;
    }
    m_listDesktop = IdList::empty();
    m_listControls = specialFolderList(csidl::CONTROLS);
    m_listComputer = specialFolderList(csidl::DRIVES);
    m_listNetwork = specialFolderList(csidl::NETWORK);
    m_listDocuments = specialFolderList(csidl::PERSONAL);
    m_listFavorites = specialFolderList(csidl::FAVORITES);
    m_listHistory = specialFolderList(csidl::HISTORY);
    m_listInternet = specialFolderList(csidl::INTERNET);
    m_desktopDirPath = QFile::encodeName(specialFolderPath(csidl::DESKTOPDIRECTORY, true));
    m_listDesktopDir = listFromPath(m_desktopDirPath);
    if (m_desktopDirPath.isEmpty()) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral(
                    "Error by initializing Special Folders Locations!\nProgram will be terminated!"),
                QString());
        return false;
    }
    findRootItemByName(QStringLiteral("Velunor Bookmark"), QString(), &m_listLinksRoot);
    {
        const QString settings = QStringLiteral("Settings");
        const QString entry = QStringLiteral("Velunor Desktop Admin Name");
        QString admin = Profile::program().GetProfileString(settings, entry);
        if (admin.isEmpty()) {
            admin = QStringLiteral("Velunor Desktop Administrator");
            Profile::program().WriteProfileString(settings, entry, admin);
        }
        findRootItemByName(admin, QStringLiteral("DeskAdm"), &m_listAdmin);
    }
    // The web folder's component is absent here: the web item is the links
    // root, else the Internet root (no registration, no wait).
    m_listWeb = !m_listLinksRoot.isNull() ? m_listLinksRoot : m_listInternet;

    for (const char *name : { "Shell IDList Array", "Velunor Archive IDList Array" })
        dnd::registerFormat(QString::fromLatin1(name));
    for (const char *name :
        { "Velunor Archive HDROP Format", "FileName", "PrinterFriendlyName", "Net Resource", "FileNameMap",
            "Preferred DropEffect", "Shell Object Offsets", "UniformResourceLocator", "VrLink:FolderContents",
            "VrLink:HeadlinesFormat", "FileGroupDescriptor", "FileContents" })
        dnd::registerFormat(QString::fromLatin1(name));

    ensureWindow();
    if (!CreateTree()) {
        if (m_host)
            m_host->ShowWarning(
                QStringLiteral("Error by initializing Namespace Tree!\nProgram will be terminated!"),
                QString());
        return false;
    }
    // The system image lists and the icons of items by kind are the widget
    // layer's (its icon source); ZIP icons are cached here once asked.
    bindArchiveLibrary();
    m_archiveClassUsable = zipClassUsable();
    m_archivesShown = !m_extensions.isEmpty() && m_archiveClassUsable;
    m_fileListingFolders.clear();
    if (!m_listHistory.isNull())
        m_fileListingFolders.push_back(m_listHistory);
    if (!m_listFavorites.isNull())
        m_fileListingFolders.push_back(m_listFavorites);
    m_links.m_linkClient = std::make_unique<CLinkLibClient>();
    return true;
}

bool CShellBrowserEngine::Shutdown()
{
    m_links.AttachLinksRoot(false);
    AttachAdministratorItem(false);
    StopWatching(true);
    unbindArchiveLibrary();
    m_changeQueue.clear();
    {
        std::lock_guard lock(m_dispatchLock);
        m_dispatchQueue.clear();
    }
    if (m_tree) {
        m_tree->StopTimer();
        m_tree.reset();
    }
    return true;
}

bool CShellBrowserEngine::findRootItemByName(
    const QString &name, const QString &altUnderComputer, IdList *out)
{
    *out = IdList();
    // Only root items of a registered class count, never a folder of that name.
    const auto search = [&](IShellFolder *folder, const IdList &base, bool underComputer) {
        ComPtr<IEnumIDList> e;
        if (!folder || failed(folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) || !e)
            return false;
        IdList child;
        while (e->Next(&child) == S_OK) {
            if (!rootItemClass(child.data()))
                continue;
            StrRet s;
            if (failed(folder->GetDisplayNameOf(child.data(), shgdn::NORMAL, &s)))
                continue;
            const QString n = strRetToString(s, child.data());
            if (n == name || (underComputer && !altUnderComputer.isEmpty() && n == altUnderComputer)) {
                *out = base.concat(child);
                return true;
            }
        }
        return false;
    };
    ComPtr<IShellFolder> computer;
    if (!m_listComputer.isNull())
        m_desktop->BindToObject(
            m_listComputer.data(), IID_IShellFolder, reinterpret_cast<void **>(computer.put()));
    if (search(computer.get(), m_listComputer, true))
        return true;
    return search(m_desktop.get(), IdList::empty(), false);
}

bool CShellBrowserEngine::CreateTree()
{
    if (!m_tree) {
        m_tree = std::make_unique<CShellItemTree>();
        m_tree->setDeleteHandler([this](HTREEITEM h, ShellItemData *d) { ReleaseItemData(h, d); });
        m_tree->setExpandHandler([this](HTREEITEM h, ShellItemData *d) { FillChildren(h, d); });
        m_tree->setPollHandler([this] { PollChanges(); });
        m_tree->SetPollPeriod(m_pollPeriod);
    } else {
        m_tree->DeleteAllItems();
    }
    m_linksRootItem = 0;
    m_deleted.clear();
    auto root = std::make_unique<ShellItemData>();
    root->relative = IdList::empty();
    root->absolute = IdList::empty();
    u32 attrs = 0xF6038177;
    const u8 *none = root->absolute.data();
    if (failed(m_desktop->GetAttributesOf(1, &none, &attrs)))
        attrs = sfgao::FOLDER | sfgao::HASSUBFOLDER;
    root->attributes = (attrs | sfgao::DROPTARGET) & ~sfgao::CANRENAME;
    root->kind = KindVirtualFolder;
    return m_tree->InsertItem(0, std::move(root), true) != 0;
}

// --- Host interface ---

HResult CShellBrowserEngine::ItemChanged(u8 *list)
{
    const IdList owned = IdList::adopt(list);
    if (owned.isNull())
        return 0;
    const HTREEITEM item = FindTreeItem(owned.data(), false, false, false);
    ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d)
        return 0;
    d->icon = GetIconIndex(d->absolute.data(), false, d->kind);
    d->openIcon = GetIconIndex(d->absolute.data(), true, d->kind);
    notifyChange(shcne::UPDATEIMAGE, owned.data());
    // The parent's folder is bound afresh for the item and its siblings.
    const HTREEITEM parent = m_tree->GetParentItem(item);
    if (ShellItemData *pd = m_tree->GetItemData(parent)) {
        ComPtr<IShellFolder> fresh = ComPtr<IShellFolder>::adopt(BindItemFolder(pd));
        if (fresh)
            for (HTREEITEM c : m_tree->children(parent))
                if (ShellItemData *cd = m_tree->GetItemData(c))
                    cd->parentFolder = fresh;
    }
    for (ChangeListener *l : std::vector<ChangeListener *>(m_listeners))
        l->ItemUpdated(item, owned.data());
    return 0;
}

HResult CShellBrowserEngine::Reserved()
{
    return E_FAIL;
}

HResult CShellBrowserEngine::GetStoreIcon(
    QWidget *window, void **largeList, void **smallList, Guid *iconId, i32 *index, bool choose)
{
    if (!largeList || !smallList || !index || (!choose && !iconId) || (choose && !window))
        return E_FAIL;
    // The store and its chooser are the widget layer's.
    return m_uiHooks.m_storeIcon ? m_uiHooks.m_storeIcon(window, largeList, smallList, iconId, index, choose)
                                 : E_FAIL;
}

HResult CShellBrowserEngine::GetPreviewer(QWidget *window, IUnknown **previewer)
{
    return GetSitedPreviewer(window, nullptr, previewer);
}

HResult CShellBrowserEngine::GetSitedPreviewer(QWidget *window, IPreviewerSite *site, IUnknown **previewer)
{
    if (!previewer)
        return E_INVALIDARG;
    *previewer = nullptr;
    return m_uiHooks.m_previewerHooks.get ? m_uiHooks.m_previewerHooks.get(window, site, previewer) : E_FAIL;
}

HResult CShellBrowserEngine::RegisterPreviewer(IUnknown *previewer)
{
    if (!previewer)
        return E_INVALIDARG;
    if (m_uiHooks.m_previewerHooks.keep)
        m_uiHooks.m_previewerHooks.keep(previewer);
    return S_OK;
}

HResult CShellBrowserEngine::GetLocationText(char *buffer, u32 size)
{
    const QByteArray text = m_host ? m_host->WebViewLocationText().toUtf8() : QByteArray();
    if (!buffer)
        return HResult(text.size());
    if (size)
        std::memset(buffer, 0, size);
    if (size > 1)
        std::memcpy(buffer, text.constData(), std::min<size_t>(size - 1, size_t(text.size())));
    return 0;
}

HResult CShellBrowserEngine::IsLocalInstall()
{
    return HResult(m_host && m_host->IsPortableInstall() ? 0 : 1);
}

HResult CShellBrowserEngine::QueryService(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // The desktop answers for its own services: the path resolver, its
    // section service and the links-library host over the open desktop file.
    return m_host ? m_host->QueryDesktopService(iid, out) : E_NOINTERFACE;
}

HResult CShellBrowserEngine::ShowFolderDropDown(const u8 *root, const u8 *select, QWidget *window,
    const QRectLike &rect, int height, u32 flags, IdList *out)
{
    if (!out)
        return E_INVALIDARG;
    *out = IdList();
    if (m_uiHooks.m_folderDropDown)
        *out = m_uiHooks.m_folderDropDown(root, select, window, rect, height, flags);
    return out->data() ? S_OK : E_FAIL;
}

HResult CShellBrowserEngine::ForwardToFirstPanel(i64 value1, i64 value2)
{
    // The first panel's new-window request without a requester: the new
    // page's object goes to value 1, value 2 holds the request's flags.
    if (!m_host)
        return E_FAIL;
    return m_host->ForwardNewWindow(
        true, reinterpret_cast<IUnknown **>(value1), reinterpret_cast<u32 *>(value2));
}

HResult CShellBrowserEngine::ForwardToActivePanel(i64, i64 value2, i64 value3)
{
    // The current panel's request (the requester, the new page's object,
    // the flags); value 1 names the requester, which the panel needs not.
    if (!m_host)
        return E_FAIL;
    const HResult r = m_host->ForwardNewWindow(
        false, reinterpret_cast<IUnknown **>(value2), reinterpret_cast<u32 *>(value3));
    return r == S_OK ? S_OK : E_FAIL;
}

HResult CShellBrowserEngine::HasSection(const QString &category, const QString &guidText)
{
    return m_host && m_host->HasSection(category, guidText) ? S_OK : S_FALSE;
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
    return d ? GetIconIndex(d->absolute.data(), open, d->kind) : -1;
}

bool CShellBrowserEngine::GetItemDisplayInfo(
    HTREEITEM item, QString *name, int *icon, int *openIcon, bool *shared)
{
    if (IsDeletedItem(item))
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
        d->icon = GetIconIndex(d->absolute.data(), false, d->kind);
    if (d->openIcon < 0)
        d->openIcon = GetIconIndex(d->absolute.data(), true, d->kind);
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
            shcontf::FOLDERS | shcontf::NONFOLDERS | (m_showHidden ? shcontf::INCLUDEHIDDEN : 0), e.put());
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
            if (!m_listInternet.isNull() && rootItemClass(relative)
                && listsEqual(rel.data(), m_listInternet.data()))
                return KindVirtualFolder;
            return KindVirtualItem;
        }
        // A stream in the file system: an archive of the list the library can open.
        if ((attrs & sfgao::STREAM) && isPath && IsArchiveFile(path, true))
            return ArchiveKindOfPath(path, false);
    }
    if (isPath)
        return ArchiveKindOfPath(path, false);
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
                const int k = ArchiveKindOfPath(p, false);
                return isArchiveKind(k) ? KindArchiveSubfolder : KindUnknown;
            }
            const QFileInfo fi(p);
            if (fi.isDir())
                return KindFileSystemFolder;
            return ArchiveKindOfPath(p, false);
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
    if (item == m_linksRootItem)
        m_linksRootItem = 0;
    if ((data->attributes & sfgao::FILESYSANCESTOR) && (data->attributes & sfgao::FILESYSTEM)) {
        // The folder's change watch goes with its last item.
        const QByteArray path = fsPathOf(data);
        auto it = m_watchedPaths.find(path);
        if (it != m_watchedPaths.end() && --it.value() <= 0) {
            if (m_watcher)
                m_watcher->unwatch(QFile::decodeName(path));
            m_watchedPaths.erase(it);
        }
        ReleaseWatchUser(item);
    }
}

void CShellBrowserEngine::ReleaseWatchUser(HTREEITEM item)
{
    for (auto w = m_remoteWatches.begin(); w != m_remoteWatches.end(); ++w) {
        auto u = std::find(w->users.begin(), w->users.end(), item);
        if (u == w->users.end())
            continue;
        w->users.erase(u);
        if (w->users.empty())
            m_remoteWatches.erase(w);
        return;
    }
}

bool CShellBrowserEngine::GetItemAddressName(HTREEITEM item, QString *name)
{
    const ShellItemData *d = m_tree ? m_tree->GetItemData(item) : nullptr;
    if (!d || !name)
        return false;
    bool ok = false;
    *name = GetPidlAddressName(d->absolute.data(), &ok);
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
        return m_desktopDirPath;
    const auto p = pathOfList(data->absolute.data());
    return p ? *p : QByteArray();
}
