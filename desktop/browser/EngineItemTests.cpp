// The engine's item tests and folder access checks: archive files and their
// classes, folders that can be listed and items that can be opened now, where
// a list lies, and the archive view hook around a folder's view.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "platform/com/ClassRegistry.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pf;
using namespace pf::shell;

// --- Item tests ---

bool CEngineItemTests::IsArchiveFolderAvailable(int kind) const
{
    // This guard keeps the index below in range, because kind - KindZip is used to read the name
    // table. A kind that is no archive kind ends here with false.
    if (!isArchiveKind(kind))
        return false;
    // The names must stay in the order of the archive kinds, starting at KindZip. The class lookup
    // goes by file name, so a sample name stands in for a real file: KindZip gives index 0 and
    // "a.zip". No such file is opened.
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

// A null window makes this a silent test: the result is the same, but no warning is shown.
bool CEngineItemTests::CheckDirectoryReadable(QWidget *window, const QString &path)
{
    const QFileInfo fi(path);
    const QString title = QStringLiteral("Velunor Desktop Warning!");
    // A path that names a file rather than a directory takes this branch too.
    if (!fi.exists() || !fi.isDir()) {
        // A folder of a remote mount may be back once the mount is: no warning.
        if (window && m_engine.m_host && !m_engine.m_watch.isRemotePath(QFile::encodeName(path)))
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

// Decides by kind. Virtual folders and archive subfolders must bind and give an enumerator, file
// system folders must be directories on disk, and the rest must exist as a path or, with a parent
// given, answer as a folder. A null parent means the item is relative to the desktop, and
// KindUnknown is resolved here first.
bool CEngineItemTests::CanOpenItem(QWidget *window, IShellFolder *parent, const u8 *item, int kind)
{
    if (!item)
        return false;
    IShellFolder *p = parent ? parent : m_engine.m_desktop.get();
    if (kind == KindUnknown)
        kind = m_engine.GetItemKindOf(p, item);
    const auto parsing = [&]() -> QString {
        StrRet s;
        // An empty list names the parent itself, which has no display name of its own to ask for.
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
        // Creating the enumerator is the whole test and no item is fetched, so an empty folder
        // passes. The pointer is checked as well because a call can succeed without giving an
        // enumerator.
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
        // For these kinds existence is not enough: they open only while their folder class is
        // registered. Other existing paths need nothing more.
        if (kind == KindZip || (kind >= KindArj && kind <= KindWar))
            return IsArchiveFolderAvailable(kind);
        return true;
    }
    return parent ? enumerable() : false;
}

// Answers from the last result when the same list is asked again within 500 units of the engine's
// clock. With a check at 1000, a call at 1499 gets the stored answer and one at 1500 tests anew.
// The key is the list alone, so a repeat with another window or kind gets the same answer and
// raises no second warning.
bool CEngineItemTests::CheckFolderAccess(QWidget *window, const u8 *list, int kind)
{
    if (!list)
        return false;
    const qint64 now = m_engine.m_environment.m_clock();
    if (!m_lastChecked.isNull() && listsEqual(m_lastChecked.data(), list) && now - m_lastTime < 500)
        return m_lastResult;
    // The cache is empty while the test runs, so a nested call for the same list tests for itself
    // instead of returning the earlier result.
    m_lastChecked = IdList();
    bool result = false;
    if (IsUnderLinksRoot(list)) {
        const int rootCount = m_engine.options().m_listLinksRoot.count();
        // Equal counts, with the list already known to start with the root, mean that it is the
        // root itself.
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
            // A parsing name that is no absolute path belongs to a virtual item, so its kind
            // decides. A name that could not be read is empty and goes the same way.
            if (!path.startsWith(QLatin1Char('/'))) {
                result = CanOpenItem(window, parent.get(), last.data(), kind);
            } else if (QFileInfo::exists(path)) {
                result = true;
            } else {
                u32 attrs = sfgao::FILESYSTEM;
                const u8 *lp = last.data();
                if (failed(parent->GetAttributesOf(1, &lp, &attrs)) || !(attrs & sfgao::FILESYSTEM)) {
                    result = CanOpenItem(window, parent.get(), last.data(), kind);
                } else {
                    // The path was missing just now, so this call mostly serves to warn the user.
                    // It gives true only if the directory has appeared since.
                    result = CheckDirectoryReadable(window, path);
                    // On a remote mount the folder object may still answer.
                    if (!result && m_engine.m_watch.isRemotePath(QFile::encodeName(path)))
                        result = CanOpenItem(window, parent.get(), last.data(), kind);
                }
            }
        }
    }
    // The time stored is the one taken at the start, so time spent in the test, such as in a
    // warning, counts towards the 500.
    m_lastTime = now;
    m_lastResult = result;
    m_lastChecked = IdList::copyOf(list);
    return result;
}

bool CEngineItemTests::IsUnderHistoryOrFavorites(const u8 *list) const
{
    if (!list)
        return false;
    // A listed folder counts as lying under itself. Null entries are skipped, and the order of the
    // walk does not affect the answer.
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
    // The root counts as under itself: with a root of two items, lists of two or five items can
    // pass, while a list of one cannot.
    if (m_engine.options().m_listLinksRoot.isNull() || !list
        || listCount(list) < m_engine.options().m_listLinksRoot.count())
        return false;
    return listStartsWith(list, m_engine.options().m_listLinksRoot.data());
}

bool CEngineItemTests::IsPidlUnder(const u8 *parent, const u8 *list)
{
    // An empty or null parent stands for the desktop, which holds everything, so even a null list
    // gives true here.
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
    // The first hook of a folder creates its record with no uses, and later ones refresh the path
    // and raise the count. The key is the bare pointer and takes no reference.
    hook.path = QFile::decodeName(m_engine.fsPathOf(d));
    ++hook.uses;
    m_hookedItem = item;
    return true;
}

bool CEngineItemTests::UnhookArchiveView(IUnknown *folder, HTREEITEM item)
{
    if (m_hookedItem == item)
        m_hookedItem = 0;
    const auto it = m_archiveViewHooks.find(folder);
    if (it == m_archiveViewHooks.end())
        return false;
    // Hooks and unhooks must pair up: a folder hooked twice keeps its record after the first
    // unhook and loses it with the second.
    if (--it->uses <= 0)
        m_archiveViewHooks.erase(it);
    return true;
}
