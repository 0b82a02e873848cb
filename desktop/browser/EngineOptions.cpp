// The options record, Explorer options, special lists, the item tests and
// access checks, names, icons and FTP addresses.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/ShellEngineHost.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/CodePage.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/serial/Archive.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {
constexpr int kExtensionBytes = 260;
const QString kAdvanced = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");

Registry *shellRegistry()
{
    Registry *r = pf::shell::registry();
    return r ? r : &Registry::program();
}
} // namespace

// --- The options record ---

int CEngineOptions::ResetBrowserOptions()
{
    m_pollPeriod = 100;
    m_engine.m_archives.m_archivesShown = false;
    m_engine.m_archives.m_archiveClassUsable = m_engine.m_archives.zipClassUsable();
    m_engine.m_archives.m_fileOption = 0;
    m_engine.m_archives.m_extensions.clear();
    if (m_engine.m_tree)
        m_engine.m_tree->SetPollPeriod(m_pollPeriod);
    return 0;
}

bool CEngineOptions::readExtensionsFrom(const QByteArray &block)
{
    // Entries end at a zero; the list at an empty one, else at the block's end.
    QStringList list;
    int pos = 0;
    while (pos < block.size()) {
        int end = int(block.indexOf('\0', pos));
        if (end < 0)
            end = int(block.size());
        if (end == pos)
            break;
        // Stored text as stored text is read (UTF-8, else Windows-1252), a
        // leading U+FEFF kept: an entry of a lone byte-order mark read as
        // nothing would be written back as the list's end.
        list.append(pf::cp::fromSystemKeepingBom(QByteArrayView(block.constData() + pos, end - pos)));
        pos = end + 1;
    }
    m_engine.m_archives.m_extensions = list;
    return true;
}

QByteArray CEngineOptions::extensionBlock() const
{
    QByteArray b;
    for (const QString &e : m_engine.m_archives.m_extensions) {
        const QByteArray x = pf::cp::toSystem(e);
        if (x.isEmpty())
            continue; // an empty entry would end the list
        if (b.size() + x.size() + 2 > kExtensionBytes)
            break;
        b.append(x);
        b.append('\0');
    }
    b.append('\0');
    b.append(QByteArray(kExtensionBytes - b.size(), '\0'));
    return b;
}

void CEngineOptions::SerializeBrowserOptions(Archive &ar)
{
    if (ar.IsStoring()) {
        ar << u8(1) << i32(m_pollPeriod) << u32(m_engine.m_archives.zipClassUsable() ? 1 : 0)
           << u32(m_engine.m_archives.m_fileOption);
        const QByteArray block = extensionBlock();
        ar.Write(block.constData(), u32(block.size()));
        return;
    }
    u8 present = 0;
    ar >> present;
    if (present) {
        i32 period = 0;
        u32 usable = 0;
        u32 fileOption = 0;
        ar >> period >> usable >> fileOption;
        QByteArray block(kExtensionBytes, '\0');
        ar.readExact(block.data(), kExtensionBytes);
        // A period the timer cannot keep reads as the default.
        m_pollPeriod = (period < 10 || period > 10000) ? 100 : period;
        m_engine.m_archives.m_fileOption = i32(fileOption);
        readExtensionsFrom(block);
        m_engine.m_archives.m_extensions.removeIf([](const QString &e) {
            return e.compare(QLatin1String(".lha"), Qt::CaseInsensitive) == 0
                || e.compare(QLatin1String(".lzh"), Qt::CaseInsensitive) == 0;
        });
        if (m_engine.m_tree)
            m_engine.m_tree->SetPollPeriod(m_pollPeriod);
    }
    m_engine.m_archives.m_archiveClassUsable = m_engine.m_archives.zipClassUsable();
    m_engine.m_archives.m_archivesShown
        = !m_engine.m_archives.m_extensions.isEmpty() && m_engine.m_archives.m_archiveClassUsable;
}

IdList CEngineOptions::GetSpecialFolderPidl(int number) const
{
    switch (number) {
    case csidl::DESKTOP:
        return m_listDesktop;
    case csidl::INTERNET:
        return m_listWeb;
    case csidl::CONTROLS:
        return m_listControls;
    case csidl::PERSONAL:
        return m_listDocuments;
    case csidl::FAVORITES:
        return m_listFavorites;
    case csidl::DESKTOPDIRECTORY:
        return m_listDesktopDir;
    case csidl::DRIVES:
        return m_listComputer;
    case csidl::NETWORK:
        return m_listNetwork;
    case csidl::HISTORY:
        return m_listHistory;
    default:
        return {}; // printers and the recycle bin too: never filled
    }
}

i64 CEngineOptions::GetDiskFreeSpaceOfPath(const QString &path)
{
    const QStorageInfo info(path);
    if (!info.isValid())
        return -1;
    return info.bytesAvailable();
}

int CEngineOptions::GetExplorerOption(int option)
{
    static const char *const names[]
        = { nullptr, "Hidden", "DontPrettyPath", "HideFileExt", "ShowAttribCol" };
    if (option < 1 || option > 4)
        return -1;
    RegistryKey key;
    if (shellRegistry()->openKey(RegistryRoot::CurrentUser, kAdvanced, RegistryAccess::Read, &key) != 0)
        return -1;
    u32 value = 0;
    if (key.readDword(QLatin1String(names[option]), &value) != 0)
        return -1;
    return int(value);
}

void CEngineOptions::SetExplorerOption(int option, int value)
{
    static const char *const names[]
        = { nullptr, "Hidden", "DontPrettyPath", "HideFileExt", "ShowAttribCol" };
    if (option < 1 || option > 4 || GetExplorerOption(option) == value)
        return;
    RegistryKey key;
    if (shellRegistry()->createKey(RegistryRoot::CurrentUser, kAdvanced, &key) != 0)
        return;
    if (key.setDword(QLatin1String(names[option]), u32(value)) != 0)
        return;
    if (option == 1) {
        m_showHidden = value == 1;
        m_engine.m_refresh.RefreshTreeItem(m_engine.m_tree ? m_engine.m_tree->GetRootItem() : 0, true);
    } else {
        m_engine.m_refresh.NotifyListenersRefresh(0, 1, option == 4);
    }
}

// --- Item tests ---

bool CEngineItemTests::IsArchiveFolderAvailable(int kind) const
{
    if (!isArchiveKind(kind))
        return false;
    static const char *const names[]
        = { "a.zip", "a.cab", "a.arj", "a.tar", "a.rar", "a.lzh", "a.jar", "a.ear", "a.war" };
    const auto clsid = archiveFolderClass(QString::fromLatin1(names[kind - KindZip]));
    return clsid && com::ClassRegistry::instance().isRegistered(*clsid);
}

bool CEngineItemTests::IsArchivePathFolderAvailable(const QString &path) const
{
    return IsArchiveFolderAvailable(m_engine.m_archives.ArchiveKindOfPath(path, false));
}

bool CEngineItemTests::IsArchiveFile(const QString &path, bool checkClass) const
{
    FolderReadConfig cfg;
    cfg.extensions = m_engine.m_archives.m_extensions;
    cfg.archiveClassUsable = m_engine.m_archives.m_archiveClassUsable;
    return isArchiveFileWith(path, cfg, checkClass);
}

bool CEngineItemTests::CheckDirectoryReadable(QWidget *window, const QString &path)
{
    const QFileInfo fi(path);
    const QString title = QStringLiteral("Velunor Desktop Warning!");
    if (!fi.exists() || !fi.isDir()) {
        if (window && m_engine.m_host)
            m_engine.m_host->ShowWarning(QStringLiteral("Directory \"%1\" does not exist!").arg(path), title);
        return false;
    }
    if (QDir(path).isReadable())
        return true;
    if (window && m_engine.m_host)
        m_engine.m_host->ShowWarning(
            QStringLiteral("An error occured.\nDirectory \"%1\" may be locked!").arg(path), title);
    return false;
}

bool CEngineItemTests::CanOpenItem(QWidget *window, IShellFolder *parent, const u8 *item, int kind)
{
    if (!item)
        return false;
    IShellFolder *p = parent ? parent : m_engine.m_desktop.get();
    if (kind == KindUnknown)
        kind = m_engine.GetItemKindOf(p, item);
    const auto parsing = [&]() -> QString {
        StrRet s;
        if (isListEnd(item) || failed(p->GetDisplayNameOf(item, shgdn::FORPARSING, &s)))
            return {};
        return strRetToString(s, item);
    };
    const auto enumerable = [&]() {
        if (isListEnd(item))
            return true;
        ComPtr<IShellFolder> f;
        if (failed(p->BindToObject(item, IID_IShellFolder, reinterpret_cast<void **>(f.put()))) || !f)
            return false;
        ComPtr<IEnumIDList> e;
        return succeeded(f->EnumObjects(window,
                   shcontf::FOLDERS | shcontf::NONFOLDERS
                       | (m_engine.options().m_showHidden ? shcontf::INCLUDEHIDDEN : 0),
                   e.put()))
            && e;
    };
    if (kind == KindVirtualFolder || kind == KindArchiveSubfolder)
        return enumerable();
    if (kind == KindFileSystemFolder) {
        if (!parent && isListEnd(item))
            return true;
        const QString path = parsing();
        return !path.isEmpty() && QFileInfo(path).isDir();
    }
    const QString path = parsing();
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        if (kind == KindZip || (kind >= KindArj && kind <= KindWar))
            return IsArchiveFolderAvailable(kind);
        return true;
    }
    return parent ? enumerable() : false;
}

bool CEngineItemTests::CheckFolderAccess(QWidget *window, const u8 *list, int kind)
{
    if (!list)
        return false;
    const qint64 now = m_engine.m_environment.m_clock();
    if (!m_lastChecked.isNull() && listsEqual(m_lastChecked.data(), list) && now - m_lastTime < 500)
        return m_lastResult;
    m_lastChecked = IdList();
    bool result = false;
    if (IsUnderLinksRoot(list)) {
        const int rootCount = m_engine.options().m_listLinksRoot.count();
        if (listCount(list) == rootCount) {
            result = true;
        } else {
            // The desktop binds the root item and asks its folder for the rest.
            ComPtr<IShellFolder> f;
            result = succeeded(
                m_engine.m_desktop->BindToObject(list, IID_IShellFolder, reinterpret_cast<void **>(f.put())));
        }
    } else {
        ComPtr<IShellFolder> parent;
        IdList last;
        if (listCount(list) == 0) {
            result = true;
        } else if (m_engine.BindPidl(list, parent.put(), &last) && parent) {
            StrRet s;
            QString path;
            if (succeeded(parent->GetDisplayNameOf(last.data(), shgdn::FORPARSING, &s)))
                path = strRetToString(s, last.data());
            if (!path.startsWith(QLatin1Char('/'))) {
                result = CanOpenItem(window, parent.get(), last.data(), kind);
            } else if (QFileInfo::exists(path)) {
                result = true;
            } else {
                u32 attrs = sfgao::FILESYSTEM;
                const u8 *lp = last.data();
                if (failed(parent->GetAttributesOf(1, &lp, &attrs)) || !(attrs & sfgao::FILESYSTEM))
                    result = CanOpenItem(window, parent.get(), last.data(), kind);
                else
                    result = CheckDirectoryReadable(window, path);
            }
        }
    }
    m_lastTime = now;
    m_lastResult = result;
    m_lastChecked = IdList::copyOf(list);
    return result;
}

bool CEngineItemTests::IsUnderHistoryOrFavorites(const u8 *list) const
{
    if (!list)
        return false;
    for (auto it = m_engine.options().m_fileListingFolders.rbegin();
         it != m_engine.options().m_fileListingFolders.rend(); ++it)
        if (!it->isNull() && listCount(list) >= it->count() && listStartsWith(list, it->data()))
            return true;
    return false;
}

bool CEngineItemTests::IsStartFolder(const u8 *list) const
{
    return list && !m_engine.options().m_listLinksRoot.isNull()
        && IdList::copyOf(list) == m_engine.options().m_listLinksRoot;
}

bool CEngineItemTests::IsUnderLinksRoot(const u8 *list) const
{
    if (m_engine.options().m_listLinksRoot.isNull() || !list
        || listCount(list) < m_engine.options().m_listLinksRoot.count())
        return false;
    return listStartsWith(list, m_engine.options().m_listLinksRoot.data());
}

bool CEngineItemTests::IsPidlUnder(const u8 *parent, const u8 *list)
{
    if (!parent || isListEnd(parent))
        return true;
    if (!list || listCount(list) < listCount(parent))
        return false;
    return listStartsWith(list, parent);
}

bool CEngineItemTests::IsDeletedItem(HTREEITEM item) const
{
    return m_engine.m_deleted.contains(item);
}

bool CEngineItemTests::IsLeafOrVirtualItem(HTREEITEM item) const
{
    const ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    return d && (d->flags & itemflag::Kept);
}

// --- Names, icons, FTP ---

int CEngineNames::GetIconIndex(const u8 *list, bool open, int kind)
{
    if (!list)
        return -1;
    if (kind == KindUnknown)
        kind = m_engine.GetPidlKind(list);
    if (kind > KindWar || kind == KindUnknown)
        kind = KindFile;
    if (!m_engine.m_uiHooks.m_iconSource)
        // No icons without the widget layer (InstallBrowserIconSource).
        return -1;
    if (kind == KindZip) {
        int &cached = m_cachedZipIcon[open ? 1 : 0];
        if (cached < 0)
            cached = m_engine.m_uiHooks.m_iconSource(list, open, kind);
        return cached;
    }
    return m_engine.m_uiHooks.m_iconSource(list, open, kind);
}

bool CEngineNames::GetItemName(HTREEITEM item, u32 flags, QString *name)
{
    if (!name)
        return false;
    name->clear();
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return false;
    // The links library's own name first, for its items.
    if ((flags & 0x08000000) && m_engine.m_links.GetLinksItemName(item, name))
        return true;
    IShellFolder *f = d->parentFolder ? d->parentFolder.get() : m_engine.m_desktop.get();
    StrRet s;
    if (failed(f->GetDisplayNameOf(d->relative.data(), flags & ~0x08000000u, &s)))
        return false;
    *name = strRetToString(s, d->relative.data());
    return true;
}

QString CEngineNames::GetItemTargetPath(HTREEITEM item)
{
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d || (d->attributes & sfgao::FOLDER))
        return {};
    if (!(d->attributes & sfgao::FILESYSTEM))
        return {};
    const QString path = QFile::decodeName(m_engine.fsPathOf(d));
    if (!(d->attributes & sfgao::LINK))
        return path;
    // Symbolic links play the shortcut's part: their canonical target.
    return QFileInfo(path).canonicalFilePath();
}

bool CEngineNames::ParseFtpAddress(const QString &input, IdList *out)
{
    if (out)
        *out = IdList();
    if (input.isNull())
        return false;
    QString text = input;
    if (!text.startsWith(QLatin1String("ftp"), Qt::CaseInsensitive))
        return false;
    const int scheme = int(text.indexOf(QLatin1String("ftp://"), 0, Qt::CaseInsensitive));
    if (scheme < 0)
        text.prepend(QLatin1String("ftp://"));
    else if (scheme > 0)
        return false;
    // Scheme and host are case-blind; the path keeps its case.
    const int hostEnd = int(text.indexOf(QLatin1Char('/'), 6));
    text = text.left(hostEnd < 0 ? text.size() : hostEnd).toLower()
        + (hostEnd < 0 ? QString() : text.mid(hostEnd));
    const QString root = (hostEnd >= 6 && hostEnd != text.size() - 1) ? text.left(hostEnd + 1) : text;
    if (m_engine.options().m_listInternet.isNull())
        return false;
    ComPtr<IShellFolder> internet;
    if (failed(m_engine.m_desktop->BindToObject(m_engine.options().m_listInternet.data(), IID_IShellFolder,
            reinterpret_cast<void **>(internet.put())))
        || !internet)
        return false;
    IdList parsed;
    if (failed(internet->ParseDisplayName(nullptr, root, nullptr, &parsed, nullptr)) || parsed.isNull())
        return false;
    if (text != root) {
        IdList whole;
        if (succeeded(internet->ParseDisplayName(nullptr, text, nullptr, &whole, nullptr)) && !whole.isNull())
            parsed = whole;
        else
            parsed = IdList::empty();
    }
    if (out)
        *out = m_engine.options().m_listInternet.concat(parsed);
    return true;
}

void CEngineOptions::FreePidlArray(u8 **array, int count)
{
    if (!array)
        return;
    for (int i = 0; i < count; ++i) {
        shellFree(array[i]);
        array[i] = nullptr;
    }
}

bool CEngineItemTests::HookArchiveView(IUnknown *folder, HTREEITEM item)
{
    const ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!folder || !d || !(m_engine.m_archives.m_archivesShown || m_engine.m_archives.m_archiveClassUsable)
        || !(d->attributes & sfgao::FILESYSTEM)
        || (d->kind != KindVirtualFolder && d->kind != KindFileSystemFolder)
        || m_engine.fsPathOf(d).isEmpty())
        return false;
    // The hook is our record of the folder object: its archive files are
    // opened as folders by the panel views that host its view (their list
    // hook sends the default action through InvokeSelectionDefault).
    auto &hook = m_archiveViewHooks[folder];
    hook.path = QFile::decodeName(m_engine.fsPathOf(d));
    ++hook.uses;
    m_hookedItem = item;
    return true;
}

bool CEngineArchives::ReapplyArchiveViewHook(IUnknown *folder, bool skip)
{
    if (skip || !folder)
        return false;
    return m_engine.itemTests().m_archiveViewHooks.contains(folder);
}

bool CEngineItemTests::UnhookArchiveView(IUnknown *folder, HTREEITEM item)
{
    if (m_hookedItem == item)
        m_hookedItem = 0;
    const auto it = m_archiveViewHooks.find(folder);
    if (it == m_archiveViewHooks.end())
        return false;
    if (--it->uses <= 0)
        m_archiveViewHooks.erase(it);
    return true;
}

IdList CEngineHostBrowser::TranslateLinksPath(const u8 *list)
{
    if (!list || isListEnd(list) || m_engine.options().m_listLinksRoot.isNull())
        return {};
    const IdList first = IdList::copyFirst(list, 1);
    const IdList linksItem = makeRootItem(CLSID_LinksRoot);
    if (itemSize(first.data()) != 20
        || m_engine.m_desktop->CompareIDs(0, first.data(), linksItem.data()) != S_OK)
        return {};
    return m_engine.options().m_listLinksRoot.concat(IdList::copyOf(list + prefixBytes(list, 1)));
}
