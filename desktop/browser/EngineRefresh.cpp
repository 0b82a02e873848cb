// Filling children, inserting and ordering them, and the diff refresh.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "platform/com/ClassRegistry.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ItemOrder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/notify/DirWatch.h"
#include "platform/shell/notify/FolderWatcher.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::shell;

namespace {
// The attributes asked of a folder for each item. CreateTree uses the same value for the root, so
// records can be compared bit by bit.
constexpr u32 kAttrMask = 0xF6038177;

// Every archive kind's extension (each of three letters).
constexpr std::pair<const char *, int> kArchiveExtensions[] = { { ".zip", KindZip }, { ".cab", KindCab },
    { ".arj", KindArj }, { ".tar", KindTar }, { ".rar", KindRar }, { ".jar", KindJar }, { ".ear", KindEar },
    { ".war", KindWar }, { ".lzh", KindLzh }, { ".lha", KindLzh } };

// Returns a copy on purpose: a listener may add or remove listeners while it is being called,
// which would break a loop over the live vector.
std::vector<ChangeListener *> snapshotOf(const std::vector<ChangeListener *> &l)
{
    return l;
}
} // namespace

int archiveKindOf(const QString &path, const QStringList &extensions, bool listOnly)
{
    QString ext;
    // A path that begins with a dot is taken whole as the extension, so a bare ".zip" can be asked
    // about.
    if (path.startsWith(QLatin1Char('.'))) {
        ext = path;
    } else {
        const int slash = int(path.lastIndexOf(QLatin1Char('/')));
        const int dot = int(path.lastIndexOf(QLatin1Char('.')));
        // The last dot must come after the last slash: in "/a.b/readme" the dot is at 2 and the
        // slash at 4, so there is no extension. With neither, both are -1 and the answer is the
        // same.
        if (dot <= slash)
            return KindFile;
        ext = path.mid(dot);
    }
    ext = ext.toLower();
    // With listOnly the extension must also be in the user's list; without it, any known archive
    // extension counts.
    if (listOnly && !extensions.contains(ext, Qt::CaseInsensitive))
        return KindFile;
    for (const auto &[e, k] : kArchiveExtensions)
        if (ext == QLatin1String(e))
            return k;
    return KindFile;
}

namespace {
bool folderClassAvailable(int kind)
{
    // Indexed by kind - KindZip, so the order must follow the kinds' values, which is not the
    // order of kArchiveExtensions. The names are made up and just carry an extension to
    // archiveFolderClass. The isArchiveKind test below keeps the index in range.
    static const char *const names[]
        = { "a.zip", "a.cab", "a.arj", "a.tar", "a.rar", "a.lzh", "a.jar", "a.ear", "a.war" };
    if (!isArchiveKind(kind))
        return false;
    const auto clsid = archiveFolderClass(QString::fromLatin1(names[kind - KindZip]));
    return clsid && com::ClassRegistry::instance().isRegistered(*clsid);
}
} // namespace

// A quick test on raw bytes that spares most names the decoding to a string. It may say yes too
// often, but a no must be certain, because readFolder then skips the full test.
bool mayNameArchive(QByteArrayView name)
{
    // Every archive kind has a three-letter extension; an extension in
    // plain ASCII that is none of them names no archive. Others (a letter
    // whose lower case is ASCII) are left to the whole test.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return false;
    const QByteArrayView ext = name.sliced(dot);
    if (std::any_of(ext.begin(), ext.end(), [](char c) { return uchar(c) >= 0x80; }))
        return true;
    // A dot and three letters: "photo.jpeg" leaves five bytes and fails here, while "A.ZIP"
    // becomes ".zip" and passes. A known extension of another length would need this test and the
    // four-byte compare below changed.
    if (ext.size() != 4)
        return false;
    char lower[4];
    std::transform(
        ext.begin(), ext.end(), lower, [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return std::any_of(std::begin(kArchiveExtensions), std::end(kArchiveExtensions),
        [&](const auto &known) { return std::memcmp(known.first, lower, 4) == 0; });
}

bool isArchiveFileWith(const QString &path, const FolderReadConfig &config, bool checkClass)
{
    // The user's list is asked first. An archive that is not on it counts only when the class is
    // to be checked, archive classes are usable and its own class is registered.
    const int listed = archiveKindOf(path, config.extensions, true);
    if (listed != KindFile)
        return checkClass ? folderClassAvailable(listed) : true;
    if (checkClass && config.archiveClassUsable)
        return folderClassAvailable(archiveKindOf(path, config.extensions, false));
    return false;
}

bool readFolder(IShellFolder *folder, const FolderReadConfig &config, CEngineWatch::Snapshot *out,
    const CancelToken *token, const std::function<void()> *entryHook)
{
    // False means that the folder could not be enumerated or that the token was cancelled. In the
    // second case the entries read so far stay in the snapshot, which is then not a full listing
    // and must not be compared with the tree.
    out->entries.clear();
    u32 flags = shcontf::FOLDERS | (config.listsFiles ? shcontf::NONFOLDERS : 0)
        | (config.showHidden ? shcontf::INCLUDEHIDDEN : 0);
    ComPtr<IEnumIDList> e;
    // Every item's attributes are asked as it is read.
    if (folder)
        fsFolderLookUpAhead(folder);
    if (!folder || failed(folder->EnumObjects(nullptr, flags, e.put())) || !e)
        return false;
    // The folder's own descriptor, opened when first needed: most items'
    // identities come from the folder's own look-ups.
    int dirFd = -1;
    // Kept apart from dirFd so that a failed open is not tried again for each item.
    bool dirOpened = false;
    const auto folderFd = [&] {
        if (!dirOpened && !config.path.isEmpty())
            dirFd = ::open(config.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dirOpened = true;
        return dirFd;
    };
    const auto identify = [&](CEngineWatch::Snapshot::Entry &en) {
        const auto d = fsItemData(en.relative.data());
        // Items outside the file system get no device and inode here. applySnapshot does not take
        // an entry without an inode for a renamed file.
        if (config.path.isEmpty() || !d)
            return;
        // The folder has just looked the item up for its attributes.
        if (const auto known = fsItemIdentity(folder, en.relative.data())) {
            en.device = known->device;
            en.inode = known->inode;
            return;
        }
        struct stat st
        {
        };
        const QByteArray name(d->name.data(), d->name.size());
        // folderFd() must run first, as it is what fills dirFd. A symbolic link is identified by
        // itself and not by its target, as the lstat in insertChild does; the two must agree for
        // renames to be recognised.
        if (folderFd() >= 0 && ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            en.device = u64(st.st_dev);
            en.inode = u64(st.st_ino);
        }
    };
    // Where files are listed, the archives among them are taken as the
    // enumeration meets them, in the order the folder's own search below
    // would give (after every other entry): the folder is read once.
    const bool archivesMet
        = config.listsFiles && config.archivesShown && config.fileSystem && !config.path.isEmpty();
    std::vector<CEngineWatch::Snapshot::Entry> archives;
    // Where files are listed, a folder has children when its first entry
    // shows (InsertChildItem looks): its own search for subfolders would
    // read it once more.
    const u32 mask = config.listsFiles && config.fileSystem ? kAttrMask & ~sfgao::HASSUBFOLDER : kAttrMask;
    IdList item;
    bool ok = true;
    while (e->Next(&item) == S_OK) {
        if (entryHook && *entryHook)
            (*entryHook)();
        // Asked for each item, so that a worker can leave a large folder early.
        if (token && token->isCancelled()) {
            ok = false;
            break;
        }
        u32 attrs = mask;
        const u8 *p = item.data();
        // An item whose attributes cannot be read is left out; it does not fail the whole listing.
        if (failed(folder->GetAttributesOf(1, &p, &attrs)))
            continue;
        if (config.listsFiles && (attrs & sfgao::FILESYSTEM) && !(attrs & sfgao::FOLDER)
            && config.archivesShown) {
            const auto d = fsItemData(p);
            if (d && mayNameArchive(d->name)) {
                const QString name = QFile::decodeName(QByteArray(d->name.data(), d->name.size()));
                if (isArchiveFileWith(name, config, true)) {
                    // The archive search adds it.
                    const int kind = archiveKindOf(name, config.extensions, true);
                    if (archivesMet && isArchiveKind(kind) && folderClassAvailable(kind)
                        && (config.showHidden || !name.startsWith(QLatin1Char('.')))) {
                        CEngineWatch::Snapshot::Entry en;
                        // p points into item's bytes, so it may not be used after this move. The
                        // next call of Next fills item anew.
                        en.relative = std::move(item);
                        en.attributes = attrs | 0xA0000000;
                        // Of the archive kinds, only ZIP keeps the drop-target attribute.
                        if (kind != KindZip)
                            en.attributes &= ~sfgao::DROPTARGET;
                        en.archive = true;
                        identify(en);
                        archives.push_back(std::move(en));
                    }
                    continue;
                }
            }
        }
        CEngineWatch::Snapshot::Entry en;
        en.relative = std::move(item);
        en.attributes = attrs;
        identify(en);
        out->entries.push_back(std::move(en));
    }
    // Held back until here so that the archives follow the other entries, the same order as in the
    // branch below.
    if (ok && archivesMet) {
        for (auto &en : archives)
            out->entries.push_back(std::move(en));
    } else if (ok && config.archivesShown && config.fileSystem && folderFd() >= 0) {
        // Reached when files are not listed: the enumeration gave folders only, so the archives
        // are looked for in the directory itself. closedir closes the descriptor it was given,
        // hence the duplicate; identify still needs dirFd, which is closed at the end.
        if (DIR *dir = ::fdopendir(::dup(dirFd))) {
            while (dirent *de = ::readdir(dir)) {
                // Some file systems do not report the type, and their directories get past this
                // test; the isFolderKind check further down catches them.
                if (de->d_type == DT_DIR || de->d_name[0] == 0)
                    continue;
                const QString name = QFile::decodeName(QByteArray(de->d_name));
                const int kind = archiveKindOf(name, config.extensions, true);
                // Only archives whose folder can be made: the others were listed as files.
                if (!isArchiveKind(kind) || !folderClassAvailable(kind))
                    continue;
                if (!config.showHidden && name.startsWith(QLatin1Char('.')))
                    continue;
                if (token && token->isCancelled()) {
                    ok = false;
                    break;
                }
                IdList rel;
                // The folder itself turns the name into an ID list, so the entry has the same form
                // as an enumerated one and can be matched with the tree's children.
                if (failed(folder->ParseDisplayName(nullptr, name, nullptr, &rel, nullptr)) || rel.isNull())
                    continue;
                const auto d = fsItemData(rel.data());
                if (!d || isFolderKind(d->kind))
                    continue;
                u32 attrs = kAttrMask;
                const u8 *p = rel.data();
                folder->GetAttributesOf(1, &p, &attrs);
                attrs |= 0xA0000000;
                if (kind != KindZip)
                    attrs &= ~sfgao::DROPTARGET;
                CEngineWatch::Snapshot::Entry en;
                en.relative = std::move(rel);
                en.attributes = attrs;
                en.archive = true;
                identify(en);
                out->entries.push_back(std::move(en));
            }
            ::closedir(dir);
        }
    }
    if (dirFd >= 0)
        ::close(dirFd);
    return ok;
}

// Copies the first ID of the list, so the caller keeps its own, and passes no answer on whether
// the folder holds entries; insertChild then finds that out itself where it matters.
HTREEITEM CEngineRefresh::InsertChildItem(HTREEITEM parent, const u8 *relative, IShellFolder *parentFolder,
    const u8 *parentAbsolute, u32 attributes, int kind, u32 flags, u64 device, u64 inode)
{
    if (!m_engine.m_tree || !relative || !parentFolder)
        return 0;
    return insertChild(parent, IdList::copyFirst(relative, 1), parentFolder, parentAbsolute, attributes, kind,
        flags, device, inode);
}

HTREEITEM CEngineRefresh::insertChild(HTREEITEM parent, IdList own, IShellFolder *parentFolder,
    const u8 *parentAbsolute, u32 attributes, int kind, u32 flags, u64 device, u64 inode,
    std::optional<bool> holds)
{
    if (!m_engine.m_tree || own.isNull() || !parentFolder)
        return 0;
    // A child's relative list is a single ID. Whatever follows the first one is cut off, or the
    // absolute list built below would name a deeper item.
    if (!isListEnd(own.data()) && !isListEnd(nextItem(own.data())))
        own = IdList::copyFirst(own.data(), 1);
    // Points into own's bytes. That is why own is moved into the record only near the end, after
    // the last use of this pointer.
    const u8 *relative = own.data();
    // The value -1 means that the caller does not know the attributes. If the folder cannot give
    // them either, nothing is inserted.
    if (attributes == u32(-1)) {
        attributes = kAttrMask;
        if (failed(parentFolder->GetAttributesOf(1, &relative, &attributes)))
            return 0;
    }
    if (!m_engine.m_tree->ItemHasChildren(parent)) {
        m_engine.m_tree->SetChildIndicator(parent, true);
        m_engine.m_tree->MarkExpandedOnce(parent);
    }
    // The record is built in place and moved into the tree's node.
    ShellItemData d;
    d.absolute = IdList::joined(parentAbsolute, relative);
    d.parentFolder = ComPtr<IShellFolder>(parentFolder);
    // Must come before the archive test below, which goes by the kind and not by the name.
    if (kind == KindUnknown)
        kind = m_engine.GetItemKindOf(parentFolder, relative);
    // Sets the same bits that readFolder gives an archive entry, so an archive inserted with a
    // plain file's attributes ends up with the same record.
    if (isArchiveKind(kind))
        attributes |= 0xA0000000;
    const ShellItemData *pd = m_engine.m_tree->GetItemData(parent);
    // The listing of files is inherited: a folder under a parent that lists files does so too, and
    // then needs an expander even when it holds nothing but files.
    if (pd && (pd->flags & itemflag::ListsFiles) && (attributes & sfgao::FOLDER)) {
        flags |= itemflag::ListsFiles;
        if (!(attributes & sfgao::HASSUBFOLDER) && !isArchiveKind(kind)) {
            // A file-system folder is read directly; the others are bound.
            if (const auto known = holds
                    ? holds
                    : fsFolderHasEntries(parentFolder, relative, m_engine.options().m_showHidden)) {
                if (*known)
                    attributes |= sfgao::HASSUBFOLDER;
            } else {
                // Neither the caller nor the file system had an answer, so the folder is bound and
                // asked for its first entry. One is enough, and hidden items count just when they
                // are shown.
                ComPtr<IShellFolder> f;
                ComPtr<IEnumIDList> e;
                IdList one;
                if (succeeded(parentFolder->BindToObject(
                        relative, IID_IShellFolder, reinterpret_cast<void **>(f.put())))
                    && f
                    && succeeded(f->EnumObjects(nullptr,
                        shcontf::FOLDERS | shcontf::NONFOLDERS
                            | (m_engine.options().m_showHidden ? shcontf::INCLUDEHIDDEN : 0),
                        e.put()))
                    && e && e->Next(&one) == S_OK)
                    attributes |= sfgao::HASSUBFOLDER;
            }
        }
    }
    d.attributes = attributes;
    d.kind = kind;
    d.flags = flags;
    d.device = device;
    d.inode = inode;
    // A device of zero means that the identity is not known yet. lstat looks at a link itself,
    // like readFolder, so that a later snapshot gives the same numbers for the same item. If it
    // fails, the item is still inserted.
    if (!device && (attributes & sfgao::FILESYSTEM)) {
        const auto path = pathOfList(d.absolute.data());
        struct stat st
        {
        };
        if (path && ::lstat(path->constData(), &st) == 0) {
            d.device = u64(st.st_dev);
            d.inode = u64(st.st_ino);
        }
    }
    const bool indicator = attributes & sfgao::HASSUBFOLDER;
    d.relative = std::move(own);
    const HTREEITEM h = m_engine.m_tree->InsertItem(parent, std::move(d), indicator);
    // The handle is in use from now on and must not count as a deleted one.
    m_engine.m_deleted.remove(h);
    return h;
}

// Gives the order for sorting and for the binary search. Both items are compared by the first
// one's parent folder, so they must be siblings. A missing record or a failed comparison counts as
// "not less" in both directions, which makes the two equal.
bool CEngineRefresh::lessChild(HTREEITEM a, HTREEITEM b)
{
    const ShellItemData *da = m_engine.m_tree->GetItemData(a);
    const ShellItemData *db = m_engine.m_tree->GetItemData(b);
    if (!da || !db || !da->parentFolder)
        return false;
    const HResult r = da->parentFolder->CompareIDs(0, da->relative.data(), db->relative.data());
    return succeeded(r) && compareOrder(r) < 0;
}

void CEngineRefresh::SortChildren(HTREEITEM item)
{
    if (!m_engine.m_tree)
        return;
    // The children of one of the platform's folders: their names become
    // strings once, not on every comparison.
    const std::vector<HTREEITEM> &kids = m_engine.m_tree->children(item);
    IShellFolder *folder = nullptr;
    std::vector<const u8 *> lists;
    lists.reserve(kids.size());
    for (HTREEITEM c : kids) {
        const ShellItemData *d = m_engine.m_tree->GetItemData(c);
        // The quick way needs children that share one parent folder and have exactly one ID each.
        // The first child that differs clears folder and sends the whole set to the comparison
        // sort.
        if (!d || !d->parentFolder || (folder && d->parentFolder.get() != folder) || !d->relative.data()
            || isListEnd(d->relative.data()) || !isListEnd(nextItem(d->relative.data()))) {
            folder = nullptr;
            break;
        }
        folder = d->parentFolder.get();
        lists.push_back(d->relative.data());
    }
    // Folders that do not order as ItemOrder does must be sorted through their own CompareIDs, or
    // the order would disagree with lessChild, which insertSorted relies on.
    if (kids.size() < 2 || !folder || !ordersAsItemOrder(folder)) {
        m_engine.m_tree->SortChildren(item, [this](HTREEITEM a, HTREEITEM b) { return lessChild(a, b); });
        return;
    }
    m_engine.m_tree->ReorderChildren(item, ItemOrder::sortedPlaces(lists));
}

// The siblings must already be in lessChild's order, or the search lands in a wrong place. Among
// equal names the item goes last.
void CEngineRefresh::insertSorted(HTREEITEM item)
{
    // One child among sorted siblings: a binary search, not a sort.
    const HTREEITEM parent = m_engine.m_tree->GetParentItem(item);
    std::vector<HTREEITEM> sib = m_engine.m_tree->children(parent);
    // The item is taken out of the copy first, so the place counts without it: for b among a, c, d
    // the search gives 1 and MoveChild puts it between a and c.
    sib.erase(std::remove(sib.begin(), sib.end(), item), sib.end());
    const auto pos = std::upper_bound(
        sib.begin(), sib.end(), item, [this](HTREEITEM a, HTREEITEM b) { return lessChild(a, b); });
    m_engine.m_tree->MoveChild(item, size_t(pos - sib.begin()));
}

void CEngineRefresh::ResetItemExpansion(HTREEITEM item, bool hasChildren)
{
    if (!m_engine.m_tree)
        return;
    m_engine.m_tree->SetChildIndicator(item, hasChildren);
    m_engine.m_tree->ClearExpansionState(item);
}

// Gives an item a new last ID after a rename and keeps its node, with the children under it. It
// neither sorts nor tells the listeners; applySnapshot does both afterwards.
void CEngineRefresh::UpdateItemPidl(HTREEITEM item, const u8 *newRelative)
{
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d || !newRelative)
        return;
    const IdList rel = IdList::copyFirst(newRelative, 1);
    // Only the last ID changes: a list A, B, old becomes A, B, new.
    d->absolute = d->absolute.parent().concat(rel);
    m_engine.m_tree->RelistChild(item, rel);
    // The children's absolute lists still begin with the old name and their parentFolder is the
    // old folder object, so the subtree is rewritten from a fresh bind.
    ComPtr<IShellFolder> own = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(d));
    if (own && !m_engine.m_tree->children(item).empty())
        ReparentSubtree(own.get(), item, d->absolute.data());
}

void CEngineRefresh::ReparentSubtree(IShellFolder *folder, HTREEITEM item, const u8 *newAbsolute)
{
    // Runs over a copy of the children, so the loop does not depend on the tree's own vector while
    // the records below are changed.
    for (HTREEITEM c : std::vector<HTREEITEM>(m_engine.m_tree->children(item))) {
        ShellItemData *cd = m_engine.m_tree->GetItemData(c);
        if (!cd)
            continue;
        // Must be set before the recursion, which passes this list on as the start of the
        // grandchildren's lists.
        cd->absolute = IdList::copyOf(newAbsolute).concat(cd->relative);
        cd->parentFolder = ComPtr<IShellFolder>(folder);
        // The kept archive folder was opened for the old place, so it is dropped here. The renamed
        // item's own archive folder is kept and initialized again by applySnapshot.
        cd->archiveFolder = nullptr;
        // BindItemFolder hands over a reference, and adopt takes it without adding another; a
        // plain ComPtr would leak the folder. Where the bind fails, the levels below are left as
        // they are.
        ComPtr<IShellFolder> own = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(cd));
        if (own)
            ReparentSubtree(own.get(), c, cd->absolute.data());
    }
}

void CEngineRefresh::RefreshItemAttributes(ShellItemData *data)
{
    if (!data)
        return;
    IShellFolder *f = data->parentFolder ? data->parentFolder.get() : m_engine.m_desktop.get();
    u32 attrs = kAttrMask;
    const u8 *rel = data->relative.data();
    // When the folder cannot answer, the old attributes stay.
    if (succeeded(f->GetAttributesOf(1, &rel, &attrs)))
        data->attributes = attrs;
    // The folder's own answer may lack the subfolder bit although there is something to show, so
    // the item's children are looked at too, by its own rule on listing files.
    if (!(data->attributes & sfgao::HASSUBFOLDER)
        && m_engine.CheckItemChildren(data, false, !(data->flags & itemflag::ListsFiles)))
        data->attributes |= sfgao::HASSUBFOLDER;
}

int CEngineRefresh::childFlagsFor(const ShellItemData *parent, u32 attributes) const
{
    // Only a folder passes the listing of files on to its children. An item gets either Container
    // or Leaf, not both.
    return (attributes & sfgao::FOLDER) ? int((parent->flags & itemflag::ListsFiles) | itemflag::Container)
                                        : int(itemflag::Leaf);
}

int CEngineRefresh::FillChildren(HTREEITEM item, ShellItemData *data)
{
    if (!m_engine.m_tree || !data)
        return 0;
    const CEngineUiHooks::WaitCursor wait(m_engine.uiHooks());
    int count = 0;
    // Watching starts before the reading, so that a change made while the folder is being read is
    // not missed.
    m_engine.m_watch.watchFolderOf(item, data);
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(data));
    if (folder) {
        // Below History and Favorites files are listed although the item was not marked so. The
        // flag must be set before the read settings are made and before the children inherit it.
        if (!(data->flags & itemflag::ListsFiles)
            && m_engine.m_itemTests.IsUnderHistoryOrFavorites(data->absolute.data()))
            data->flags |= itemflag::ListsFiles;
        const FolderReadConfig cfg = m_engine.m_watch.readConfigFor(data);
        CEngineWatch::Snapshot snap;
        // The result is not looked at: a folder that cannot be read gives an empty snapshot, and
        // the item loses its expander at the end.
        readFolder(folder.get(), cfg, &snap, nullptr, nullptr);
        // Where files are listed, each sub-folder is looked into for the
        // expander it shows (insertChild): all of them at once.
        std::vector<std::optional<bool>> holds(snap.entries.size());
        // The look is needed only where files are listed, as insertChild uses the answer just
        // there. Entries not looked into keep an empty optional, which differs from a "no".
        if (data->flags & itemflag::ListsFiles) {
            std::vector<const u8 *> looks;
            std::vector<size_t> at;
            for (size_t i = 0; i < snap.entries.size(); ++i) {
                const CEngineWatch::Snapshot::Entry &en = snap.entries[i];
                if ((en.attributes & sfgao::FOLDER) && !(en.attributes & sfgao::HASSUBFOLDER)
                    && !en.archive) {
                    // These pointers lead into the snapshot's lists, so the look must be finished
                    // before the loop below moves the lists away.
                    looks.push_back(en.relative.data());
                    at.push_back(i);
                }
            }
            const auto found = fsFoldersHaveEntries(folder.get(), looks, m_engine.options().m_showHidden);
            // at leads each answer back to its entry: if entries 1 and 3 are folders, at is 1, 3,
            // and found[1] goes to holds[3].
            for (size_t k = 0; k < at.size(); ++k)
                holds[at[k]] = found[k];
        }
        bool announced = false;
        for (size_t i = 0; i < snap.entries.size(); ++i) {
            CEngineWatch::Snapshot::Entry &en = snap.entries[i];
            const bool isFolder = en.attributes & sfgao::FOLDER;
            if (!isFolder && !cfg.listsFiles && !en.archive)
                continue;
            int kind = KindUnknown;
            u32 flags = 0;
            if (en.archive) {
                // The kind is told from the known extensions without asking the user's list, since
                // readFolder has already decided that the entry is an archive.
                const auto d = fsItemData(en.relative.data());
                kind = d ? archiveKindOf(QFile::decodeName(QByteArray(d->name.data(), d->name.size())),
                           m_engine.m_archives.m_extensions, false)
                         : KindFile;
                flags = itemflag::Container;
            } else if (isFolder) {
                // A parent that is neither a virtual nor a file-system folder is an archive or
                // lies within one, so its folders are archive subfolders whatever their attributes
                // say.
                if (data->kind != KindVirtualFolder && data->kind != KindFileSystemFolder)
                    kind = KindArchiveSubfolder;
                else if (en.attributes & (sfgao::FILESYSTEM | sfgao::FILESYSANCESTOR))
                    kind = fsItemData(en.relative.data()) ? KindFileSystemFolder : KindVirtualFolder;
                else
                    kind = KindVirtualFolder;
                flags = u32(childFlagsFor(data, en.attributes));
            } else {
                kind = (en.attributes & sfgao::FILESYSTEM) ? KindFile : KindVirtualItem;
                flags = itemflag::Leaf;
            }
            // The listeners hear once that the folder has children, before the first one is
            // inserted, and only when the item was not already known to have some.
            if (!announced && !(data->attributes & sfgao::HASSUBFOLDER)) {
                data->attributes |= sfgao::HASSUBFOLDER;
                m_engine.m_tree->SetChildIndicator(item, true);
                for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
                    l->FolderState(item, true, false);
            }
            announced = true;
            // Takes the list out of the entry, so the kind and flags had to be worked out from it
            // before.
            if (insertChild(item, std::move(en.relative), folder.get(), data->absolute.data(), en.attributes,
                    kind, flags, en.device, en.inode, holds[i]))
                ++count;
        }
    }
    // Sorted once after the last insert; placing each child on its own would repeat the search and
    // the move for every one. With no children at all, the expander is taken away.
    if (m_engine.m_tree->GetChildItem(item))
        SortChildren(item);
    else
        m_engine.m_tree->SetChildIndicator(item, false);
    return count;
}

// Links are corrected before the listeners are told, so a listener that follows a link finds the
// new name. The caller must keep a copy of the old list, because the item's record already holds
// the new one.
void CEngineRefresh::notifyRenamed(HTREEITEM item, const u8 *oldList, const u8 *newList, bool retarget)
{
    if (retarget && m_engine.m_host)
        m_engine.m_host->UpdateLinksAfterRename(oldList, newList);
    for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
        l->ItemRenamed(item, oldList, newList);
}

// The order matters: mark the items, copy their lists, tell the listeners, then delete. Listeners
// can thus still look up the handles, and the flag shows them that the items are on their way out.
void CEngineRefresh::removeChildren(HTREEITEM parent, const std::vector<HTREEITEM> &gone)
{
    if (gone.empty())
        return;
    std::vector<IdList> lists;
    std::vector<const u8 *> raw;
    for (HTREEITEM h : gone) {
        ShellItemData *d = m_engine.m_tree->GetItemData(h);
        if (d)
            d->flags |= itemflag::BeingRemoved;
        lists.push_back(d ? d->absolute : IdList());
    }
    // The pointers are taken in a second loop, once the vector has stopped growing, since growth
    // moves its elements.
    for (const IdList &l : lists)
        raw.push_back(l.data());
    for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
        l->ItemsRemoved(parent, int(gone.size()), gone.data(), raw.data());
    for (HTREEITEM h : gone)
        m_engine.m_tree->DeleteItem(h);
    // The last child has gone, so the expander goes too and the expansion state is cleared.
    if (m_engine.m_tree->children(parent).empty())
        ResetItemExpansion(parent, false);
}

// The comparison of a folder's listing with its children (steps shared by
// the user refresh and the workers' refresh). Mode 0 is the user-interface
// refresh, 1 the workers' refresh, 2 the workers' deep refresh.
bool CEngineRefresh::applySnapshot(
    HTREEITEM item, CEngineWatch::Snapshot &snap, int mode, bool deep, std::vector<HTREEITEM> *recurse)
{
    // Splits the listing into entries without a child (fresh) and children without an entry
    // (unseen), then picks the smallest change. With nothing fresh, the unseen go; with nothing
    // unseen, the fresh are added; one of each is a rename or a replacement; anything larger, such
    // as two gone and one new, rebuilds all the children. False means that the item or its folder
    // is not there.
    ShellItemData *data = m_engine.m_tree->GetItemData(item);
    if (!data)
        return false;
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(data));
    if (!folder)
        return false;
    std::vector<HTREEITEM> existing = m_engine.m_tree->children(item);
    QHash<HTREEITEM, bool> seen;
    std::vector<CEngineWatch::Snapshot::Entry *> fresh;
    for (CEngineWatch::Snapshot::Entry &en : snap.entries) {
        HTREEITEM match = m_engine.m_tree->FindChildByBytes(item, en.relative.data());
        // Equal bytes are the quick match. For items outside the file system two different lists
        // may name the same item, so the folder compares them one by one. A file-system item
        // without a byte match counts as new at once.
        if (!match && !fsItemData(en.relative.data())) {
            for (HTREEITEM c : existing) {
                const ShellItemData *cd = m_engine.m_tree->GetItemData(c);
                if (cd && !seen.contains(c)
                    && folder->CompareIDs(0, cd->relative.data(), en.relative.data()) == S_OK) {
                    match = c;
                    break;
                }
            }
        }
        // A second entry that matches a child already seen is dropped; it is neither new nor a
        // reason to insert the item twice.
        if (match && !seen.contains(match))
            seen.insert(match, true);
        else if (!match)
            fresh.push_back(&en);
    }
    std::vector<HTREEITEM> unseen;
    for (HTREEITEM c : existing)
        if (!seen.contains(c))
            unseen.push_back(c);

    const auto insertFresh = [&](std::vector<CEngineWatch::Snapshot::Entry *> &entries) {
        std::vector<AddedItem> added;
        for (CEngineWatch::Snapshot::Entry *en : entries) {
            const bool isFolder = en->attributes & sfgao::FOLDER;
            const u32 flags = (isFolder || en->archive)
                ? ((data->flags & itemflag::ListsFiles) | itemflag::Container)
                : itemflag::Leaf;
            // The kind is left unknown, so insertChild asks for it. The list is copied, and the
            // snapshot's entry stays whole.
            const HTREEITEM h = InsertChildItem(item, en->relative.data(), folder.get(),
                data->absolute.data(), en->attributes, KindUnknown, flags, en->device, en->inode);
            ShellItemData *nd = m_engine.m_tree->GetItemData(h);
            added.push_back({ h, nd, nd ? (nd->attributes & 0x80000000u) : 0 });
        }
        if (added.empty())
            return;
        // One new child is placed by binary search among siblings already in order; several are
        // worth a full sort. The listeners are told afterwards, when the places are final.
        if (added.size() == 1 && added[0].item)
            insertSorted(added[0].item);
        else
            SortChildren(item);
        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
            l->ItemsAdded(item, int(added.size()), added.data());
    };

    if (fresh.empty()) {
        std::vector<HTREEITEM> gone;
        for (HTREEITEM c : unseen) {
            // A child flagged Kept stays although the listing lacks it, as long as it can still be
            // opened.
            ShellItemData *cd = m_engine.m_tree->GetItemData(c);
            if (cd && (cd->flags & itemflag::Kept)
                && m_engine.m_itemTests.CanOpenItem(
                    nullptr, cd->parentFolder.get(), cd->relative.data(), cd->kind))
                continue;
            gone.push_back(c);
        }
        // Worked out before the removal: true when at least one child stays. ItemsKept is then
        // sent, in mode 0 only.
        const bool someSeen = gone.size() < existing.size();
        removeChildren(item, gone);
        if (mode == 0 && someSeen)
            for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
                l->ItemsKept(item);
    } else if (unseen.empty()) {
        insertFresh(fresh);
    } else if (unseen.size() == 1 && fresh.size() == 1) {
        ShellItemData *cd = m_engine.m_tree->GetItemData(unseen[0]);
        CEngineWatch::Snapshot::Entry *en = fresh[0];
        // Inode numbers are unique only within one device, so both must agree, and an inode of
        // zero means unknown and does not match. If a.txt with device 7 and inode 42 has gone and
        // b.txt with 7 and 42 is new, it is one file renamed, and the node keeps its children.
        if (cd && cd->inode && cd->inode == en->inode && cd->device == en->device) {
            // The same file under a new name: a rename.
            const IdList oldList = cd->absolute;
            UpdateItemPidl(unseen[0], en->relative.data());
            // Another name can mean another icon, so the kept indexes are dropped.
            cd->icon = cd->openIcon = -1;
            if (cd->archiveFolder) {
                ComPtr<IPersistFolder> persist;
                // The open archive stays open and is just told its new absolute list; this has to
                // follow UpdateItemPidl, which sets that list.
                ComPtr<IUnknown>(cd->archiveFolder).queryInterface(IID_IPersistFolder, persist);
                if (persist)
                    persist->Initialize(cd->absolute.data());
            }
            // The new name may belong elsewhere among the siblings. The other children are still
            // in order, as insertSorted needs.
            insertSorted(unseen[0]);
            notifyRenamed(unseen[0], oldList.data(), cd->absolute.data(), true);
            if (mode == 0
                && !m_engine.m_itemTests.CanOpenItem(
                    nullptr, cd->parentFolder.get(), cd->relative.data(), cd->kind))
                for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
                    l->ItemReset(unseen[0]);
        } else {
            // Another file took the place of the one that went.
            removeChildren(item, unseen);
            insertFresh(fresh);
        }
    } else {
        // Too much differs to pair old with new. The children are dropped and Expand has the
        // folder read again through the tree's expand handler, so the snapshot is not used.
        // Nothing is put in recurse, as the new children have just been read.
        m_engine.m_tree->DeleteChildren(item);
        ResetItemExpansion(item, true);
        m_engine.m_tree->Expand(item);
        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
            l->ItemRefilled(item);
        return true;
    }
    if (recurse) {
        for (HTREEITEM c : m_engine.m_tree->children(item)) {
            const ShellItemData *cd = m_engine.m_tree->GetItemData(c);
            if (!cd)
                continue;
            // Mode 0 goes into whatever is not a plain file or virtual item. The workers' deep
            // refresh takes virtual and file-system folders; the shallow one takes just items that
            // lead to the file system without being part of it.
            const bool into = mode == 0 ? (cd->kind != KindFile && cd->kind != KindVirtualItem)
                : deep                  ? (cd->kind == KindVirtualFolder || cd->kind == KindFileSystemFolder)
                       : ((cd->attributes & sfgao::FILESYSANCESTOR) && !(cd->attributes & sfgao::FILESYSTEM));
            if (into)
                recurse->push_back(c);
        }
    }
    return true;
}

bool CEngineRefresh::RefreshItemChildren(
    HTREEITEM item, bool checkAccess, const bool *keepGoing, int mode, QWidget *window)
{
    ShellItemData *data = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!data)
        return false;
    // An item that can no longer be opened is closed and emptied but keeps its expander, so that
    // the user can try it again. That counts as a finished refresh. The root is not put to this
    // test.
    if (checkAccess && item != m_engine.m_tree->GetRootItem()
        && !m_engine.m_itemTests.CanOpenItem(
            window, data->parentFolder.get(), data->relative.data(), data->kind)) {
        m_engine.m_tree->Collapse(item);
        m_engine.m_tree->DeleteChildren(item);
        ResetItemExpansion(item, true);
        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
            l->ItemReset(item);
        return true;
    }
    // Only mode 3, used by RefreshTreeItem, reads an archive again from its file.
    if (mode == 3 && isArchiveOrInnerKind(data->kind) && data->archiveFolder)
        m_engine.m_archives.ReloadArchive(data, window);
    const bool indicator = m_engine.m_tree->ItemHasChildren(item);
    const bool hasSub = m_engine.CheckItemChildren(data, mode != 3, true);
    bool hasFiles = false;
    // Files matter only when there is no subfolder and the item lists files; otherwise the second
    // look is spared.
    if (!hasSub && (data->flags & itemflag::ListsFiles))
        hasFiles = m_engine.CheckItemChildren(data, false, false);
    // The item shows an expander but has nothing under it any more. Children that can still be
    // opened stay, and the expander with them.
    if (indicator && !hasSub && !hasFiles) {
        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
            l->FolderState(item, false, false);
        // Every child that cannot be opened goes (a vanished last folder too).
        std::vector<HTREEITEM> gone;
        for (HTREEITEM c : m_engine.m_tree->children(item)) {
            ShellItemData *cd = m_engine.m_tree->GetItemData(c);
            if (cd
                && !m_engine.m_itemTests.CanOpenItem(
                    nullptr, cd->parentFolder.get(), cd->relative.data(), cd->kind))
                gone.push_back(c);
        }
        removeChildren(item, gone);
        if (m_engine.m_tree->children(item).empty())
            m_engine.m_tree->SetChildIndicator(item, false);
        return true;
    }
    // The first content of a folder that had none: showing the expander is enough, as the children
    // are read when the item is expanded.
    if (!indicator && (hasSub || hasFiles)) {
        m_engine.m_tree->SetChildIndicator(item, true);
        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
            l->FolderState(item, hasSub, hasFiles);
        return true;
    }
    // An item that was not expanded has no children to compare with a listing.
    if (!m_engine.m_tree->WasExpanded(item))
        return true;
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(data));
    if (!folder)
        return false;
    for (HTREEITEM c : m_engine.m_tree->children(item)) {
        ShellItemData *cd = m_engine.m_tree->GetItemData(c);
        // An archive inserted as a plain leaf becomes expandable once its kind has been enabled.
        if (cd && (cd->flags & itemflag::Leaf) && isArchiveKind(cd->kind)
            && m_engine.m_archives.IsKindEnabled(cd->kind)) {
            cd->flags = (cd->flags & ~itemflag::Leaf) | itemflag::Container;
            m_engine.m_tree->SetChildIndicator(c, true);
        }
        // Drive roots are single IDs, so the removable-media test is limited to those.
        if (mode != 0 && cd && cd->relative.count() == 1) {
            const auto fs = fsItemData(cd->relative.data());
            if (fs && fs->kind == ItemKind::VolumeRoot) {
                const QString root = QFile::decodeName(QByteArray(fs->name.data(), fs->name.size()));
                if (isRemovableRoot(root)) {
                    const bool missing = !m_engine.m_itemTests.CanOpenItem(
                        nullptr, cd->parentFolder.get(), cd->relative.data(), cd->kind);
                    // The flag makes the missing medium known once and not at each refresh; it is
                    // cleared when the drive can be opened again. The expander stays, so the drive
                    // can be tried later.
                    if (missing && !(cd->flags & itemflag::MediaMissing)) {
                        cd->flags |= itemflag::MediaMissing;
                        for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
                            l->ItemReset(c);
                        m_engine.m_tree->DeleteChildren(c);
                        ResetItemExpansion(c, true);
                    } else if (!missing) {
                        cd->flags &= ~itemflag::MediaMissing;
                    }
                }
            }
        }
    }
    const FolderReadConfig cfg = m_engine.m_watch.readConfigFor(data);
    CEngineWatch::Snapshot snap;
    // A folder that cannot be read leaves the children as they are; comparing them with an empty
    // listing would remove them all.
    if (!readFolder(folder.get(), cfg, &snap, nullptr, nullptr))
        return false;
    std::vector<HTREEITEM> recurse;
    const HTREEITEM before = m_engine.m_tree->GetChildItem(item);
    // Mode 0 is passed whatever this method's own mode is, so the listeners get the user refresh's
    // notices and recurse is filled by its rule.
    if (!applySnapshot(item, snap, 0, false, &recurse))
        return false;
    (void)before;
    // The items were collected beforehand, and refreshing one may remove another, hence the
    // Contains test. The flag is read again before each item, so the caller can stop the refresh
    // between two of them. Access is checked for the first item only.
    for (HTREEITEM c : recurse) {
        if (keepGoing && !*keepGoing)
            break;
        if (m_engine.m_tree->Contains(c))
            RefreshItemChildren(c, false, keepGoing, mode, window);
    }
    return true;
}

bool CEngineRefresh::RefreshItem(HTREEITEM item, QWidget *window)
{
    // Refused while the watch is busy. Otherwise the result is true even when the refresh itself
    // could not read the folder.
    if (m_engine.m_watch.isBusy())
        return false;
    const CEngineUiHooks::WaitCursor wait(m_engine.uiHooks());
    const bool go = true;
    RefreshItemChildren(item, true, &go, 2, window);
    return true;
}

void CEngineRefresh::RefreshTreeItem(HTREEITEM item, bool notify)
{
    if (!m_engine.m_tree || m_engine.m_watch.isBusy())
        return;
    // Zero and the root marker both stand for the root item, so callers need not look it up.
    if (item == 0 || item == TVI_ROOT_MARKER)
        item = m_engine.m_tree->GetRootItem();
    ShellItemData *d = m_engine.m_tree->GetItemData(item);
    if (!d)
        return;
    // An archive's inner folder shows what was read from the archive, so its parent is reloaded
    // before the children are compared.
    if (d->kind == KindArchiveSubfolder)
        m_engine.m_archives.ReloadArchive(
            m_engine.m_tree->GetItemData(m_engine.m_tree->GetParentItem(item)), nullptr);
    const bool go = true;
    {
        // The inner block ends the wait cursor before the listeners are told.
        const CEngineUiHooks::WaitCursor wait(m_engine.uiHooks());
        RefreshItemChildren(item, true, &go, 3, nullptr);
    }
    if (notify)
        NotifyListenersRefresh(i64(item), 1, 0);
}

void CEngineRefresh::RefreshTreeItemOfPidl(const u8 *list, bool notify)
{
    if (const HTREEITEM item = m_engine.FindTreeItem(list, false, false, false))
        RefreshTreeItem(item, notify);
}

int CEngineRefresh::NotifyListenersRefresh(i64 v1, i64 v2, i64 v3)
{
    // The copy is what gets called; the number returned is read from the live list afterwards, so
    // it includes changes made by the listeners.
    for (ChangeListener *l : snapshotOf(m_engine.m_dispatch.m_listeners))
        l->Refresh(v1, v2, v3);
    return int(m_engine.m_dispatch.m_listeners.size());
}

bool CEngineRefresh::ItemExists(const u8 *list)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!m_engine.BindPidl(list, parent.put(), &last) || !parent)
        return false;
    ComPtr<IEnumIDList> e;
    // The item is looked for in its parent's listing, since a list can be well formed when the
    // item itself has gone. A hidden item therefore counts as existing only while hidden items are
    // shown.
    if (failed(parent->EnumObjects(nullptr,
            shcontf::FOLDERS | shcontf::NONFOLDERS
                | (m_engine.options().m_showHidden ? shcontf::INCLUDEHIDDEN : 0),
            e.put()))
        || !e)
        return false;
    IdList item;
    while (e->Next(&item) == S_OK)
        if (parent->CompareIDs(0, item.data(), last.data()) == S_OK)
            return true;
    return false;
}

bool CEngineRefresh::CheckArchiveItem(QObject *frame, HTREEITEM item)
{
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    // True means that the caller may go on. Items outside archives pass, and so does everything
    // when m_fileOption is set.
    if (!d || !isArchiveOrInnerKind(d->kind) || m_engine.m_archives.m_fileOption)
        return true;
    // Climbs from an inner folder to the archive file itself: for docs/old inside a.zip that takes
    // two steps. item moves along with d, because the archive's parent is needed below.
    while (d && d->kind == KindArchiveSubfolder) {
        item = m_engine.m_tree->GetParentItem(item);
        d = m_engine.m_tree->GetItemData(item);
    }
    if (!d)
        return true;
    const QByteArray path = m_engine.fsPathOf(d);
    // An item without a file-system path is treated like a missing file.
    if (!path.isEmpty() && QFileInfo::exists(QFile::decodeName(path)))
        return true;
    if (frame && m_engine.m_host)
        m_engine.m_host->ShowWarning(
            QStringLiteral("Archive \"%1\" was moved. Removing Section!").arg(QFile::decodeName(path)),
            QStringLiteral("Velunor Desktop Warning!"));
    // Refreshing the parent is what removes the vanished archive from the tree, so item may no
    // longer be valid after it; the warning comes first.
    const HTREEITEM parent = m_engine.m_tree->GetParentItem(item);
    RefreshTreeItem(parent, false);
    return false;
}
