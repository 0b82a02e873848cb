// Archives as folders: the extension settings, the archive library's
// binding and notices, paths and names inside archives, paste, drops on
// archives and extraction.
#include "desktop/browser/ShellBrowserEngine.h"

#include "archive/shell/ArchiveExports.h"
#include "archive/shell/IArchiveFolder.h"
#include "desktop/browser/ArchiveHdropBlock.h"
#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/notify/DirWatch.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <dlfcn.h>

using namespace pf;
using namespace pf::shell;

CEngineArchives::CEngineArchives(CShellBrowserEngine &owner)
    : m_engine(owner)
{
}

CEngineArchives::~CEngineArchives() = default;

namespace {
// Indexed by extension code, 1 to 10. Slot 0 is null, so the range must be checked before an entry
// is used.
const char *const kCodeExtensions[]
    = { nullptr, ".zip", ".cab", ".arj", ".lha", ".lzh", ".rar", ".tar", ".jar", ".ear", ".war" };
// The order must match the enum below, whose values index both this table and the bound functions.
// The first five are required for binding, the last four are optional.
const char *const kExportNames[9] = { "AppendToArchive", "ExtractFromArchive", "GetCopyHookData",
    "GetFQPIDLFromArchivePath", "GetArchiveItemName", "RegisterSHBrowser", "UnregisterSHBrowser",
    "RegisterNotifyCallback", "UnregisterNotifyCallback" };
enum {
    fAppend,
    fExtract,
    fCopyHook,
    fFqPidl,
    fItemName,
    fRegBrowser,
    fUnregBrowser,
    fRegNotify,
    fUnregNotify
};

QString extensionOfKind(int kind)
{
    // Ordered by archive kind counted from KindZip, not by extension code: ".rar" is code 6 above
    // but entry 4 here, and ".lzh" has no entry. The two numberings must not be exchanged.
    static const char *const ext[]
        = { ".zip", ".cab", ".arj", ".tar", ".rar", ".lha", ".jar", ".ear", ".war" };
    return isArchiveKind(kind) ? QLatin1String(ext[kind - KindZip]) : QString();
}
} // namespace
namespace {
// The drop a child's own drop target makes: DragEnter, then Drop with the
// same values, then DragLeave.
HResult dropThrough(dnd::IDropTarget *target, dnd::IDataObject *data, u32 keys, QPoint point, u32 *effect)
{
    u32 e = *effect;
    HResult r = target->DragEnter(data, keys, point, &e);
    if (succeeded(r)) {
        // DragEnter may have changed e, so Drop starts again from the effects the caller allowed.
        e = *effect;
        r = target->Drop(data, keys, point, &e);
    }
    target->DragLeave();
    *effect = e;
    return r;
}

// Reads the effect the data's source asks for, stored as four bytes with the lowest first: 02 00
// 00 00 gives 2, a move. Missing or shorter data gives the fallback. The casts to u8 keep bytes
// from 0x80 up from being sign-extended.
u32 preferredEffect(dnd::IDataObject *data, u32 fallback)
{
    QByteArray e;
    if (dnd::GetDataObjectData(data, dnd::registerFormat(QStringLiteral("Preferred DropEffect")), &e)
        && e.size() >= 4)
        return u32(u8(e[0])) | u32(u8(e[1])) << 8 | u32(u8(e[2])) << 16 | u32(u8(e[3])) << 24;
    return fallback;
}
} // namespace

bool CEngineArchives::IsExtensionEnabled(int code) const
{
    if (code < 1 || code > 10)
        return false;
    return m_extensions.contains(QLatin1String(kCodeExtensions[code]), Qt::CaseInsensitive);
}

bool CEngineArchives::SetExtensionEnabled(int code, bool on, bool apply)
{
    // A result of false covers both an unknown code and a setting that already has the wanted
    // value; true means the list changed.
    if (code < 1 || code > 10 || IsExtensionEnabled(code) == on)
        return false;
    const QString ext = QLatin1String(kCodeExtensions[code]);
    // Removal ignores case and takes out every match, in line with IsExtensionEnabled; one
    // leftover in another case would keep the extension enabled.
    if (on)
        m_extensions.append(ext);
    else
        m_extensions.removeIf([&](const QString &e) { return e.compare(ext, Qt::CaseInsensitive) == 0; });
    // Showing archives takes both an enabled extension and a registered zip folder class. The flag
    // is set before the refresh below starts.
    m_archivesShown = !m_extensions.isEmpty() && zipClassUsable();
    if (apply)
        ApplyArchiveOptions();
    return true;
}

bool CEngineArchives::IsKindEnabled(int kind) const
{
    // Other kinds have no extension to look up.
    if (!isArchiveKind(kind))
        return false;
    return m_extensions.contains(extensionOfKind(kind), Qt::CaseInsensitive);
}

int CEngineArchives::ArchiveKindOfPath(const QString &path, bool listOnly) const
{
    return archiveKindOf(path, m_extensions, listOnly);
}

bool CEngineArchives::SetFileOption(i32 value, bool apply)
{
    if (value == m_fileOption)
        return false;
    m_fileOption = value;
    if (apply)
        ApplyArchiveOptions();
    return true;
}

void CEngineArchives::ApplyArchiveOptions()
{
    // Folder watches are renewed before the refresh, which starts at the tree's root, or at item 0
    // while there is no tree.
    m_engine.watch().RenewFolderWatches();
    m_engine.refresh().RefreshTreeItem(m_engine.m_tree ? m_engine.m_tree->GetRootItem() : 0, false);
}

bool CEngineArchives::zipClassUsable() const
{
    return com::ClassRegistry::instance().isRegistered(CLSID_ZipFolder);
}

// Loads the library from the path registered for the zip folder class, or else from the program's
// folder. On each early return the binding stays unbound, which the other methods test through
// bound or a null function pointer.
void CEngineArchives::bindArchiveLibrary()
{
    Registry *reg = pf::shell::registry();
    QString path;
    if (reg) {
        RegistryKey key;
        if (reg->openKey(RegistryRoot::ClassesRoot,
                QStringLiteral("CLSID\\%1\\InprocServer32").arg(CLSID_ZipFolder.toRegistryString()),
                RegistryAccess::Read, &key)
            == 0)
            key.readString(QString(), &path);
    }
    if (path.isEmpty())
        path = Module::programFolder() + QLatin1Char('/') + Module::fileNameFor(u"VrArchive.dll");
    if (!QFileInfo(path).isFile())
        return;
    // RTLD_NOW makes an unresolved function fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of later lookups by other libraries.
    void *h = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        qCWarning(lcBrowser) << "the archive library does not load:" << ::dlerror();
        return;
    }
    for (int i = 0; i < 9; ++i)
        m_archive.fn[i] = ::dlsym(h, kExportNames[i]);
    // Binding is all or nothing for the five required exports.
    for (int i = 0; i < 5; ++i) {
        if (!m_archive.fn[i]) {
            qCInfo(lcBrowser) << "the archive library lacks" << kExportNames[i] << "- archives stay closed";
            // The table is cleared before the library is closed, so no pointer into unloaded code
            // remains.
            std::fill(std::begin(m_archive.fn), std::end(m_archive.fn), nullptr);
            ::dlclose(h);
            return;
        }
    }
    m_archive.handle = h;
    m_archive.bound = true;
    // The notify callback is preferred; the browser window is registered only when that export is
    // missing. The engine's address comes back as the context of archiveCallback.
    if (auto reg = reinterpret_cast<RegisterNotifyCallbackFn>(m_archive.fn[fRegNotify]))
        reg(&CEngineArchives::archiveCallback, &m_engine);
    else if (auto regB = reinterpret_cast<RegisterSHBrowserFn>(m_archive.fn[fRegBrowser]))
        regB(m_engine.m_window.get());
}

void CEngineArchives::unbindArchiveLibrary()
{
    if (!m_archive.handle)
        return;
    // Makes the same choice as the binding did, so what was registered is what gets unregistered,
    // and this happens while the library is still loaded.
    if (auto un = reinterpret_cast<UnregisterNotifyCallbackFn>(m_archive.fn[fUnregNotify]))
        un(&CEngineArchives::archiveCallback);
    else if (auto unB = reinterpret_cast<UnregisterSHBrowserFn>(m_archive.fn[fUnregBrowser]))
        unB(m_engine.m_window.get());
    // Archive folders of the tree still hold the library's code.
    if (m_engine.m_tree)
        m_engine.m_tree->DeleteAllItems();
    ::dlclose(m_archive.handle);
    // Drops the pointers into the library just closed; a second call then finds no handle and does
    // nothing.
    m_archive = ArchiveBinding();
}

void CEngineArchives::archiveCallback(u32 event, const u8 *list1, const u8 *list2, void *context)
{
    // The context is the engine pointer given at registration, so the cast must name the same
    // type. The change joins those of the folder watches.
    auto *e = static_cast<CShellBrowserEngine *>(context);
    if (e)
        e->watch().appendChange(event, list1, list2);
}

IdList CEngineArchives::PidlFromArchivePath(const QString &text)
{
    // Our paths start with "/": the archive file is the longest leading part
    // that names an existing file.
    if (!text.startsWith(QLatin1Char('/')))
        return {};
    // Whatever exists on disk, an archive file included, needs no lookup inside an archive.
    if (QFileInfo::exists(text))
        return listFromPath(QFile::encodeName(text));
    // Shortens the path by one part at a time. For "/a/b.zip/x/y" it tries "/a/b.zip/x", then
    // finds the file "/a/b.zip", which leaves "x/y" as the inner path. The search stops before the
    // root slash.
    for (int cut = int(text.lastIndexOf(QLatin1Char('/'))); cut > 0;
         cut = int(text.lastIndexOf(QLatin1Char('/'), cut - 1))) {
        const QString file = text.left(cut);
        if (!QFileInfo(file).isFile())
            continue;
        // The first file found decides: if it is no enabled archive, or the library is not bound,
        // there is no result.
        if (!m_archive.bound || !isArchiveKind(ArchiveKindOfPath(file, false)))
            return {};
        const IdList archive = listFromPath(QFile::encodeName(file));
        if (archive.isNull())
            return {};
        // The library is handed inner paths with a closing slash, for files too: "x/y" becomes
        // "x/y/".
        QString inner = text.mid(cut + 1);
        if (!inner.endsWith(QLatin1Char('/')))
            inner.append(QLatin1Char('/'));
        auto fq = reinterpret_cast<GetFQPIDLFromArchivePathFn>(m_archive.fn[fFqPidl]);
        u8 *block = fq(inner.toUtf8().constData());
        const IdList innerList = IdList::parse(block, block ? 65536 : 0);
        // The block belongs to this method once returned, so it is freed before the result is
        // tested, on both outcomes.
        shellFree(block);
        if (innerList.isNull())
            return {};
        // The inner list is relative to the archive, so joining the two gives the full list.
        return archive.concat(innerList);
    }
    return {};
}

bool CEngineArchives::GetDisplayName(const u8 *list, u32 flags, QString *name)
{
    if (!name)
        return false;
    // Cleared at the start, so a false result leaves an empty name and not an old one.
    name->clear();
    ComPtr<IShellFolder> folder;
    IdList last;
    // The parent folder is asked first; only if it cannot be bound or gives no name is the name
    // put together from paths below.
    if (m_engine.BindPidl(list, folder.put(), &last) && folder) {
        StrRet s;
        if (succeeded(folder->GetDisplayNameOf(last.data(), flags, &s))) {
            *name = strRetToString(s, last.data());
            return true;
        }
    }
    // Climbs from the item to the nearest ancestor that has a parsing name; cut counts the ids
    // dropped on the way.
    IdList l = IdList::copyOf(list);
    int cut = 0;
    while (l.count() > 0) {
        const QString n = parsingNameOf(l.data());
        if (!n.isEmpty()) {
            // Nothing was cut, so the path is the item's own and no archive is involved.
            if (!cut) {
                *name = (flags & shgdn::FORPARSING) ? n : QFileInfo(n).fileName();
                return true;
            }
            // Ids below a named ancestor can be named only if that ancestor is an archive or lies
            // in one.
            if (!m_archive.bound || !isArchiveOrInnerKind(ArchiveKindOfPath(n, false)))
                return false;
            // l is a leading part of list, so its byte length is where the remaining ids begin.
            // With "/a/b.zip" as ancestor and "x" as inner name, the parsing form is "/a/b.zip/x"
            // and the other form "x".
            const size_t at = prefixBytes(list, l.count());
            const IdList rest = IdList::copyOf(list + at);
            char buffer[260] = {};
            auto itemName = reinterpret_cast<GetArchiveItemNameFn>(m_archive.fn[fItemName]);
            if (!itemName(rest.data(), flags, buffer, sizeof buffer))
                return false;
            // The length is bounded by the buffer, so a name that fills it without a closing zero
            // is still read within its 260 bytes.
            const QString inner = QString::fromUtf8(buffer, qsizetype(strnlen(buffer, sizeof buffer)));
            *name = (flags & shgdn::FORPARSING) ? n + QLatin1Char('/') + inner : inner;
            return true;
        }
        l = l.parent();
        ++cut;
    }
    return false;
}

bool CEngineArchives::CanModifyArchive(HTREEITEM item)
{
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return false;
    // An archive answers through its own folder, an item inside one through its parent folder.
    // Where neither offers IArchiveFolder, the item is not in an archive and the answer is false.
    ComPtr<IUnknown> source = d->archiveFolder ? d->archiveFolder : ComPtr<IUnknown>(d->parentFolder.get());
    ComPtr<IArchiveFolder> af;
    if (!source || failed(source.queryInterface(IID_IArchiveFolder, af)) || !af)
        return false;
    return af->IsArchiveReadOnly() == 0;
}

bool CEngineArchives::ReloadArchive(ShellItemData *data, QWidget *window)
{
    // Only an item that has an archive folder of its own can be reloaded; items inside an archive
    // give false.
    if (!data || !data->archiveFolder)
        return false;
    ComPtr<IArchiveFolder> af;
    if (failed(data->archiveFolder.queryInterface(IID_IArchiveFolder, af)) || !af)
        return false;
    return succeeded(af->RefreshArchive(window));
}

// Fetches one record from the library and either defers a view refresh for its path or queues it
// for ProcessCopyHookRecords. Other operation codes are dropped.
void CEngineArchives::OnCopyHookNotify()
{
    auto get = reinterpret_cast<GetCopyHookDataFn>(m_archive.fn[fCopyHook]);
    if (!get)
        return;
    ArchiveCopyHookRecord rec {};
    if (!get(&rec))
        return;
    // Both paths are fixed arrays; closing them here lets this method and the later processing
    // read them as zero-terminated strings.
    rec.firstPath[sizeof rec.firstPath - 1] = 0;
    rec.secondPath[sizeof rec.secondPath - 1] = 0;
    const QString first = QString::fromUtf8(rec.firstPath);
    if (rec.operation == 1 || rec.operation == 3 || rec.operation == 4) {
        m_engine.dispatch().DeferViewRefreshForPath(first);
    } else if (rec.operation >= 0x1001 && rec.operation <= 0x1003) {
        // The two queues run in step, one list per record. A record without a path therefore still
        // gets an empty list, or the later ones would be paired wrongly.
        m_copyHooks.push_back(std::make_unique<ArchiveCopyHookRecord>(rec));
        m_copyHookLists.push_back(first.isEmpty() ? IdList() : listFromPath(QFile::encodeName(first)));
    }
}

void CEngineArchives::ProcessCopyHookRecords()
{
    if (m_engine.watch().isBusy()) {
        // Runs again on the poll once the refresh has ended.
        m_copyHookRetry = true;
        return;
    }
    const CEngineUiHooks::WaitCursor wait(m_engine.uiHooks());
    while (!m_copyHooks.empty()) {
        // The record leaves both queues before any refresh starts, so a nested call cannot handle
        // it twice.
        std::unique_ptr<ArchiveCopyHookRecord> rec = std::move(m_copyHooks.front());
        IdList list = std::move(m_copyHookLists.front());
        m_copyHooks.erase(m_copyHooks.begin());
        m_copyHookLists.erase(m_copyHookLists.begin());
        if (list.isNull())
            continue;
        const bool go = true;
        const QByteArray first(rec->firstPath);
        // The added slash limits the match to files below the desktop folder: with "/u/Desktop",
        // the path "/u/Desktop2/a.zip" does not match.
        if (!m_engine.options().m_desktopDirPath.isEmpty()
            && first.startsWith(m_engine.options().m_desktopDirPath + '/')) {
            // The same file seen from the desktop root.
            const int skip = m_engine.options().m_listDesktopDir.count();
            // Dropping the ids of the desktop folder leaves a list relative to the desktop root,
            // where the same archive can have a second tree item.
            const IdList below = IdList::copyOf(list.data() + prefixBytes(list.data(), skip));
            const HTREEITEM h = m_engine.FindTreeItem(below.data(), false, true, false);
            ShellItemData *d = m_engine.m_tree->GetItemData(h);
            if (d && d->archiveFolder)
                m_engine.refresh().RefreshItemChildren(h, false, &go, 2, nullptr);
        }
        // The full path is looked up as well, so an archive on the desktop can be refreshed in
        // both places. Listeners are told only when this second lookup finds an archive.
        const HTREEITEM h = m_engine.FindTreeItem(list.data(), false, true, false);
        ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(h) : nullptr;
        if (d && d->archiveFolder) {
            m_engine.refresh().RefreshItemChildren(h, false, &go, 2, nullptr);
            for (ChangeListener *l : m_engine.dispatch().listeners())
                l->ArchiveOperationDone(0);
        }
    }
}

// Packs the names as zero-terminated strings with an empty one at the end, the form
// ArchiveHdropBlock::itemsBlock also makes. Returns false without calling the library if it is
// unbound or the archive, items or target are empty.
bool CEngineArchives::ExtractFromArchive(QObject *owner, const QString &archive, const QStringList &items,
    const QString &archiveFolder, const QString &target, bool move)
{
    auto extract = reinterpret_cast<ExtractFromArchiveFn>(m_archive.fn[fExtract]);
    if (!extract || archive.isEmpty() || items.isEmpty() || target.isEmpty())
        return false;
    QByteArray block;
    for (const QString &item : items)
        block += item.toUtf8() + '\0';
    block += '\0';
    // An empty base folder is passed as null. Names inside the archive are UTF-8, while the target
    // takes the file system's encoding.
    const QByteArray base = archiveFolder.toUtf8();
    return extract(owner, archive.toUtf8().constData(), block.constData(),
               base.isEmpty() ? nullptr : base.constData(), QFile::encodeName(target).constData(), move)
        != 0;
}

bool CEngineArchives::PasteIntoFolder(HTREEITEM target, QObject *window)
{
    dnd::ClipboardAccess *clip = m_engine.m_environment.clipboard();
    if (!clip)
        return false;
    const u32 hdropFormat = dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format"));
    if (!clip->hasFormat(hdropFormat) && !clip->hasFormat(dnd::cf::HDROP))
        return false;
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(target) : nullptr;
    if (!d)
        return false;
    const QByteArray path = m_engine.fsPathOf(d);
    if (path.isEmpty())
        return false;
    // A plain file drop passes the first format test but ends here with false, as does any target
    // other than a file system folder.
    if (!clip->hasFormat(hdropFormat) || d->kind != KindFileSystemFolder)
        return false;
    // From here to the close below there must be no early return, or the clipboard would stay
    // open.
    if (!clip->open())
        return false;
    ArchiveHdropBlock block;
    auto extract = reinterpret_cast<ExtractFromArchiveFn>(m_archive.fn[fExtract]);
    if (extract && ArchiveHdropBlock::parse(clip->data(hdropFormat), &block)) {
        // Copy is the default; only a stored effect of exactly 2 makes this a move.
        u32 effect = 1;
        const u32 effectFormat = dnd::registerFormat(QStringLiteral("Preferred DropEffect"));
        const QByteArray e = clip->data(effectFormat);
        if (e.size() >= 4)
            effect = u32(u8(e[0])) | u32(u8(e[1])) << 8 | u32(u8(e[2])) << 16 | u32(u8(e[3])) << 24;
        const QByteArray base = block.baseFolder().toUtf8();
        const int ok = extract(window, block.archivePath.toUtf8().constData(), block.itemsBlock().constData(),
            base.isEmpty() ? nullptr : base.constData(), path.constData(), effect == 2);
        // After a successful move the items have left the archive, so the clipboard is emptied to
        // prevent a second paste. A failed move leaves it as it was.
        if (ok && effect == 2)
            clip->empty();
    }
    clip->close();
    // True means the format was taken up here, even if the block was malformed or the extraction
    // failed.
    return true;
}

HResult CEngineArchives::DropOnFolderChild(QWidget *owner, IShellFolder *parent, const u8 *relative,
    dnd::IDataObject *data, u32 keys, int x, int y, u32 *effectInOut)
{
    if (!owner || !parent || !relative || !data)
        return E_FAIL;
    // The owner must be one of the engine's list windows that shows an item, since the relative
    // list is looked up among that item's children.
    IEngineListView *view = m_engine.m_listViewSet.IsListWindow(owner);
    if (!view || !view->engineListItem())
        return E_FAIL;
    const HTREEITEM child = m_engine.FindChildByPidl(view->engineListItem(), relative, true);
    if (!child)
        return E_FAIL;
    // Without an effect from the caller the source's preference is cut to copy and move: a link,
    // 4, gives 4 & 3 = 0 and so becomes copy, 1.
    u32 effect = effectInOut ? *effectInOut : (preferredEffect(data, 1) & 3);
    if (!effect)
        effect = 1;
    // The bound folder and the drop target arrive with a reference that is ours; adopt takes it
    // over, so each early return releases it.
    auto folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemOwnFolder(child));
    void *raw = nullptr;
    if (!folder || failed(folder->CreateViewObject(owner, dnd::IID_IDropTarget, &raw)) || !raw)
        return E_FAIL;
    auto target = ComPtr<dnd::IDropTarget>::adopt(static_cast<dnd::IDropTarget *>(raw));
    const HResult r = dropThrough(target.get(), data, keys, QPoint(x, y), &effect);
    if (effectInOut)
        *effectInOut = effect;
    return r;
}

HResult CEngineArchives::DropOnArchiveItem(QWidget *list, IShellFolder *folder, const u8 *relative,
    dnd::IDataObject *data, u32 keys, QPoint point, u32 *effectInOut)
{
    if (!list || !folder || !relative || !data || !effectInOut)
        return E_FAIL;
    IEngineListView *view = m_engine.m_listViewSet.IsListWindow(list);
    const HTREEITEM child = view ? m_engine.FindChildByPidl(view->engineListItem(), relative, true) : 0;
    if (!child)
        return E_FAIL;
    auto own = ComPtr<IShellFolder>::adopt(m_engine.BindItemOwnFolder(child));
    void *raw = nullptr;
    if (!own || failed(own->CreateViewObject(list, dnd::IID_IDropTarget, &raw)) || !raw)
        return E_FAIL;
    auto target = ComPtr<dnd::IDropTarget>::adopt(static_cast<dnd::IDropTarget *>(raw));
    u32 effect = *effectInOut;
    // The preference counts only within what the caller allows: 2 out of 3 narrows to 2, while 2
    // against an allowed 1 gives 0 and leaves 1 in force.
    const u32 preferred = preferredEffect(data, 0) & effect;
    if (preferred)
        effect = preferred;
    const HResult r = dropThrough(target.get(), data, keys, point, &effect);
    *effectInOut = effect;
    return r;
}

// Only tells whether the folder is among the recorded view hooks; nothing is applied or changed
// here.
bool CEngineArchives::ReapplyArchiveViewHook(IUnknown *folder, bool skip)
{
    if (skip || !folder)
        return false;
    return m_engine.itemTests().m_archiveViewHooks.contains(folder);
}
