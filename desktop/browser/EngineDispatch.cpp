// Change dispatch: the change queue's handlers and the listeners.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace pf;
using namespace pf::shell;

namespace {
// The attribute bits asked of a folder object. GetAttributesOf reads the request from the variable
// and overwrites it with the answer, so each query starts from a new copy of this mask.
// OnItemCreated and OnAttributesChanged use the same mask, which keeps stored and newly read
// attributes comparable.
constexpr u32 kAttrMask = 0xF6038177;

// A fresh parse of a file-system item whose path exists (its bytes then
// tell the item's kind as the disk has it now).
IdList reparsed(const u8 *list)
{
    // An item without a file-system path, or whose path is gone, gives a null list. OnItemCreated
    // and OnItemRenamed then go on with the notice's own list, while OnMediaInserted gives up.
    const auto path = pathOfList(list);
    if (!path || !QFileInfo::exists(QFile::decodeName(*path)))
        return {};
    // The item read again under the name the notice used (My Documents,
    // the desktop or My Computer), as the tree may hold any of them.
    const IdList fresh = listFromPath(*path);
    const IdList given = IdList::copyOf(list);
    // An empty given list has no parent part to keep, so the fresh list is returned whole.
    if (fresh.isNull() || given.count() == 0)
        return fresh;
    // Only the last id is taken from the fresh parse. With three given ids and five fresh ones,
    // the result has three: the first two given ids followed by the fifth fresh one.
    return given.parent().concat(fresh.last());
}
} // namespace

// Refuses null and a listener already registered, so one listener is not told twice of the same
// change. The pointer is not owned: a listener has to be removed before it is destroyed.
bool CEngineDispatch::AddChangeListener(ChangeListener *listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return false;
    m_listeners.push_back(listener);
    return true;
}

void CEngineDispatch::CancelDeferredViewRefresh(ChangeListener *listener)
{
    const auto d = std::find(m_deferred.begin(), m_deferred.end(), listener);
    if (d != m_deferred.end())
        m_deferred.erase(d);
}

bool CEngineDispatch::RemoveChangeListener(ChangeListener *listener)
{
    // The deferred refresh is dropped first, even for a listener that was not registered, so that
    // RunDeferredViewRefresh cannot call a pointer that has left.
    CancelDeferredViewRefresh(listener);
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

void CEngineDispatch::DrainChangeQueue()
{
    while (!m_changeQueue.empty()) {
        // The record is moved out and popped before its handler runs. The lists the handler reads
        // then belong to r, and the queue may change during the call without touching them.
        ChangeRecord r = std::move(m_changeQueue.front());
        m_changeQueue.pop_front();
        switch (r.event) {
        case shcne::RENAMEITEM:
        case shcne::RENAMEFOLDER:
            OnItemRenamed(r.list1.data(), r.list2.data());
            break;
        case shcne::CREATE:
        case shcne::MKDIR:
        case shcne::DRIVEADD:
            // The list is parsed again here because the notice may describe the item differently
            // from the disk. OnItemRenamed has already done this for its new list and passes
            // false.
            OnItemCreated(r.list1.data(), true);
            break;
        case shcne::DELETE:
        case shcne::RMDIR:
        case shcne::DRIVEREMOVED:
            OnItemDeleted(r.list1.data());
            break;
        case shcne::MEDIAINSERTED:
            OnMediaInserted(r.list1.data());
            break;
        case shcne::MEDIAREMOVED:
            OnMediaRemoved(r.list1.data());
            break;
        case shcne::NETSHARE:
        case shcne::NETUNSHARE:
        case shcne::ATTRIBUTES:
            OnAttributesChanged(r.list1.data());
            break;
        // This record is already off the queue, so an early return leaves just the records behind
        // it, in their order. A result of 1 lets the loop go on at once.
        case shcne::UPDATEDIR:
            // A folder refresh waits its turn: the rest waits for the next poll.
            if (m_engine.watch().QueueFolderRefresh(r.list1.data()) != 1)
                return;
            break;
        case shcne::LINKS_LIBRARY:
            DispatchChange(r.list1.data(), 0);
            break;
        case shcne::ALLEVENTS:
            m_engine.refresh().RefreshTreeItem(m_engine.m_tree ? m_engine.m_tree->GetRootItem() : 0, true);
            break;
        default:
            break;
        }
    }
}

// Brings a new item into the tree, or only updates the parent's state if its children were not
// read yet. Returns 0 when the notice was handled or does not concern the tree, 1 when the item is
// already there, and E_FAIL for a plain file outside history and favorites.
HResult CEngineDispatch::OnItemCreated(const u8 *list, bool reparse)
{
    if (!list || !m_engine.m_tree)
        return 0;
    IdList fresh;
    if (reparse)
        fresh = reparsed(list);
    // From here on list may point into fresh, which therefore lives until the function ends.
    if (!fresh.isNull())
        list = fresh.data();
    IdList parentPart;
    IdList last;
    const IdList whole = IdList::copyOf(list);
    if (whole.count() == 0)
        return 0;
    parentPart = whole.parent();
    last = whole.last();
    u32 attrs = kAttrMask;
    {
        // Through the namespace, not the tree: a notice must not grow the tree.
        ComPtr<IShellFolder> pf_;
        IdList l;
        if (!PidlBindToParent(list, pf_.put(), &l) || !pf_)
            return 0;
        const u8 *p = l.data();
        if (failed(pf_->GetAttributesOf(1, &p, &attrs)))
            return 0;
    }
    const bool underListing = m_engine.itemTests().IsUnderHistoryOrFavorites(list);
    const bool fs = attrs & sfgao::FILESYSTEM;
    bool isFolder = attrs & sfgao::FOLDER;
    if (!fs && !isFolder && !underListing)
        return 0;
    int kind = KindUnknown;
    bool leaf = false;
    if (!fs) {
        kind = isFolder ? KindVirtualFolder : KindVirtualItem;
        leaf = !isFolder;
    } else {
        const auto path = pathOfList(list);
        const QString p = path ? QFile::decodeName(*path) : QString();
        // An archive file that the namespace reports as no folder gets the folder bits here, so it
        // passes the folder test below and is inserted as a container. Its kind stays KindUnknown.
        if (!isFolder && !p.isEmpty() && m_engine.itemTests().IsArchiveFile(p, true)) {
            attrs |= sfgao::FOLDER | sfgao::HASSUBFOLDER;
            isFolder = true;
        } else if (isFolder && !p.isEmpty() && QFileInfo(p).isDir()) {
            // The folder attribute alone does not make a file-system folder: a path that is no
            // directory on disk, such as a file the namespace presents as a folder, becomes
            // KindVirtualFolder.
            kind = KindFileSystemFolder;
        } else if (isFolder) {
            kind = KindVirtualFolder;
        } else {
            kind = KindFile;
            leaf = true;
        }
    }
    if (!isFolder && !underListing)
        return E_FAIL;
    // History and favorites list files too, so a folder holding only files must still be
    // expandable. IsShellFolderEmptyOf counts files as content, and the bit is added if it finds
    // an entry.
    if (underListing && isFolder && !(attrs & sfgao::HASSUBFOLDER) && !IsShellFolderEmptyOf(list))
        attrs |= sfgao::HASSUBFOLDER;
    // A repeated notice for an item the tree already holds ends here, which prevents a second
    // node.
    if (m_engine.FindTreeItem(list, false, false, false))
        return HResult(1);
    // A list of one id has an empty parent part and belongs below the root item. A parent the tree
    // does not hold yields no item data, and the notice is dropped.
    const HTREEITEM parent = parentPart.count() == 0
        ? m_engine.m_tree->GetRootItem()
        : m_engine.FindTreeItem(parentPart.data(), false, false, false);
    ShellItemData *pd = m_engine.m_tree->GetItemData(parent);
    if (!pd)
        return 0;
    // A node is inserted only where the parent has been expanded. Otherwise the parent just gets
    // its child indicator, and listeners hear of the new content through FolderState.
    if (m_engine.m_tree->WasExpanded(parent)) {
        ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(pd));
        if (!folder)
            return 0;
        // A new folder inherits from its parent whether files are listed below it; a leaf inherits
        // nothing.
        const u32 flags
            = isFolder ? ((pd->flags & itemflag::ListsFiles) | itemflag::Container) : itemflag::Leaf;
        const HTREEITEM h = m_engine.refresh().InsertChildItem(
            parent, last.data(), folder.get(), pd->absolute.data(), attrs, kind, flags);
        if (!h)
            return 0;
        m_engine.refresh().insertSorted(h);
        ShellItemData *nd = m_engine.m_tree->GetItemData(h);
        AddedItem rec { h, nd, nd->attributes & 0x80000000u };
        for (ChangeListener *l : listeners())
            l->ItemsAdded(parent, 1, &rec);
    } else {
        if (!m_engine.m_tree->ItemHasChildren(parent)) {
            pd->attributes |= sfgao::HASSUBFOLDER;
            m_engine.m_tree->SetChildIndicator(parent, true);
        }
        for (ChangeListener *l : listeners())
            l->FolderState(parent, isFolder, leaf);
    }
    return 0;
}

// Reads at most one entry to decide. A folder that cannot be bound or enumerated counts as empty,
// and so does one holding only hidden items while m_showHidden is off.
bool CEngineDispatch::IsShellFolderEmptyOf(const u8 *list)
{
    ComPtr<IShellFolder> parent;
    IdList last;
    if (!PidlBindToParent(list, parent.put(), &last) || !parent)
        return true;
    ComPtr<IShellFolder> f;
    if (failed(parent->BindToObject(last.data(), IID_IShellFolder, reinterpret_cast<void **>(f.put()))) || !f)
        return true;
    ComPtr<IEnumIDList> e;
    IdList one;
    return !(succeeded(f->EnumObjects(nullptr,
                 shcontf::FOLDERS | shcontf::NONFOLDERS
                     | (m_engine.options().m_showHidden ? shcontf::INCLUDEHIDDEN : 0),
                 e.put()))
        && e && e->Next(&one) == S_OK);
}

HResult CEngineDispatch::OnItemDeleted(const u8 *list)
{
    if (!list || !m_engine.m_tree)
        return E_FAIL;
    const HTREEITEM item = m_engine.FindTreeItem(list, false, false, false);
    HTREEITEM parent = item ? m_engine.m_tree->GetParentItem(item) : 0;
    if (!parent) {
        // An item that has no node can still affect its parent's indicator, so the parent is
        // looked up from the list itself.
        const IdList p = IdList::copyOf(list).parent();
        parent = p.count() == 0 ? m_engine.m_tree->GetRootItem()
                                : m_engine.FindTreeItem(p.data(), false, false, false);
    }
    ShellItemData *pd = m_engine.m_tree->GetItemData(parent);
    if (!pd)
        return E_FAIL;
    if (item) {
        std::vector<HTREEITEM> gone { item };
        ShellItemData *d = m_engine.m_tree->GetItemData(item);
        // The node is marked before the listeners are told and deleted only after them, so they
        // can still look it up. raw points into the local abs, which outlives the calls.
        d->flags |= itemflag::BeingRemoved;
        const IdList abs = d->absolute;
        const u8 *raw = abs.data();
        for (ChangeListener *l : listeners())
            l->ItemsRemoved(parent, 1, &item, &raw);
        m_engine.m_tree->DeleteItem(item);
    }
    // With the last child gone, the parent's attributes are read again; its expansion state is
    // reset only if it no longer reports subfolders.
    if (m_engine.m_tree->children(parent).empty()) {
        m_engine.refresh().RefreshItemAttributes(pd);
        if (!(pd->attributes & sfgao::HASSUBFOLDER))
            m_engine.refresh().ResetItemExpansion(parent, false);
    }
    // What follows is for a parent that was never expanded: no node shows the loss, so its content
    // is probed and reported. A folder left with only files reports content only if it lists
    // files.
    if (item || m_engine.m_tree->WasExpanded(parent))
        return 0;
    const bool hasFolders = m_engine.CheckItemChildren(pd, false, true);
    const bool hasContent
        = hasFolders || ((pd->flags & itemflag::ListsFiles) && m_engine.CheckItemChildren(pd, false, false));
    for (ChangeListener *l : listeners())
        l->FolderState(parent, hasFolders, hasContent);
    return 0;
}

// A rename within one folder updates the node in place, which keeps its children; a move to
// another folder becomes a deletion and a creation. Returns 1 when a list or the tree is missing,
// or when the renamed item has no node.
int CEngineDispatch::OnItemRenamed(const u8 *oldList, const u8 *newList)
{
    if (!oldList || !newList || !m_engine.m_tree)
        return 1;
    IdList fresh = reparsed(newList);
    if (!fresh.isNull())
        newList = fresh.data();
    const IdList oldL = IdList::copyOf(oldList);
    const IdList newL = IdList::copyOf(newList);
    // Lists of equal length whose leading ids agree share a parent: A, B, x and A, B, y do, while
    // A, x and B, y do not. Two lists of one id both lie directly below the root.
    const bool sameParent = oldL.count() == newL.count()
        && (oldL.count() <= 1 || listStartsWith(newL.data(), oldL.parent().data()));
    if (sameParent) {
        const HTREEITEM item = m_engine.FindTreeItem(oldList, false, false, false);
        ShellItemData *d = m_engine.m_tree->GetItemData(item);
        if (!d)
            return 1;
        m_engine.refresh().UpdateItemPidl(item, newL.last().data());
        d->icon = d->openIcon = -1;
        if (const auto path = pathOfList(d->absolute.data())) {
            struct stat st
            {
            };
            // lstat does not follow symbolic links, so a link is recorded under its own device and
            // inode. If the call fails, the stored numbers stay.
            if (::lstat(path->constData(), &st) == 0) {
                d->device = u64(st.st_dev);
                d->inode = u64(st.st_ino);
            }
        }
        // The archive's folder object holds its own location and must be told the new one. This
        // has to follow UpdateItemPidl, since d->absolute is what gets passed.
        if (d->archiveFolder) {
            ComPtr<IPersistFolder> persist;
            ComPtr<IUnknown>(d->archiveFolder).queryInterface(IID_IPersistFolder, persist);
            if (persist)
                persist->Initialize(d->absolute.data());
        }
        // The new name may sort elsewhere, so the node is placed again before listeners hear of
        // the rename.
        m_engine.refresh().insertSorted(item);
        m_engine.refresh().notifyRenamed(item, oldList, d->absolute.data(), true);
        return 0;
    }
    // The old node goes first. newList was parsed again above, hence the false.
    OnItemDeleted(oldList);
    OnItemCreated(newList, false);
    return 0;
}

int CEngineDispatch::OnMediaInserted(const u8 *list)
{
    const IdList fresh = reparsed(list);
    if (fresh.isNull())
        return 1;
    const HTREEITEM item = m_engine.FindTreeItem(fresh.data(), false, false, false);
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return 1;
    // The last id and the absolute list are replaced together, as both must name the same item.
    m_engine.m_tree->RelistChild(item, fresh.last());
    d->absolute = fresh;
    d->icon = d->openIcon = -1;
    for (ChangeListener *l : listeners())
        l->ItemChanged(item);
    return 0;
}

int CEngineDispatch::OnMediaRemoved(const u8 *list)
{
    const HTREEITEM item = m_engine.FindTreeItem(list, false, false, false);
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return 1;
    // Listeners are told while the nodes below the item still exist; the item's own node stays in
    // the tree.
    for (ChangeListener *l : listeners())
        l->ItemReset(item);
    m_engine.m_tree->DeleteChildren(item);
    m_engine.refresh().ResetItemExpansion(item, true);
    const IdList fresh = reparsed(list);
    // If the path no longer exists, or the list is unchanged, the node keeps its list and only the
    // icons are looked up again.
    if (!fresh.isNull() && !listsEqual(fresh.data(), d->absolute.data())) {
        m_engine.m_tree->RelistChild(item, fresh.last());
        d->absolute = fresh;
        m_engine.refresh().RefreshItemAttributes(d);
    }
    d->icon = m_engine.names().GetIconIndex(d->absolute.data(), false, d->kind);
    d->openIcon = m_engine.names().GetIconIndex(d->absolute.data(), true, d->kind);
    for (ChangeListener *l : listeners())
        l->ItemChanged(item);
    return 0;
}

int CEngineDispatch::OnAttributesChanged(const u8 *list)
{
    const HTREEITEM item = m_engine.FindTreeItem(list, false, false, false);
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return 1;
    // An item without a parent folder object is asked about through the desktop folder.
    IShellFolder *f = d->parentFolder ? d->parentFolder.get() : m_engine.m_desktop.get();
    u32 attrs = kAttrMask;
    const u8 *rel = d->relative.data();
    if (failed(f->GetAttributesOf(1, &rel, &attrs)) || attrs == d->attributes)
        return 0;
    // The XOR leaves the bit set only where old and new differ, so both gaining and losing
    // subfolders count as a change.
    const bool subChanged = (attrs ^ d->attributes) & sfgao::HASSUBFOLDER;
    d->attributes = attrs;
    if (subChanged) {
        m_engine.m_tree->SetChildIndicator(item, attrs & sfgao::HASSUBFOLDER);
        m_engine.m_tree->ClearExpansionState(item);
    }
    m_engine.refresh().insertSorted(item);
    for (ChangeListener *l : listeners())
        l->ItemChanged(item);
    return 0;
}

// With flag 0 the change is reported only for an item the tree holds; a non-empty list that
// resolves to the root counts as not found. With a flag, the nearest ancestor in the tree stands
// in.
int CEngineDispatch::DispatchChange(const u8 *list, int flag)
{
    if (!list || !m_engine.m_tree)
        return 0;
    HTREEITEM item = m_engine.FindTreeItem(list, false, false, true);
    if (!item || (item == m_engine.m_tree->GetRootItem() && listCount(list) > 0 && !flag)) {
        if (!flag)
            return 0;
    }
    if (!item && flag) {
        if (!m_engine.options().m_linksRootItem && !m_engine.options().m_listLinksRoot.isNull())
            m_engine.FindTreeItem(m_engine.options().m_listLinksRoot.data(), false, false, false);
        IdList l = IdList::copyOf(list);
        // For A, B, C this tries A, B, then A, then the empty list, and stops at the first one
        // with a node.
        while (!item && l.count() > 0) {
            l = l.parent();
            item = m_engine.FindTreeItem(l.data(), false, false, false);
        }
        if (!item)
            return 0;
    }
    // Listeners get the original list even when item is an ancestor of it.
    for (ChangeListener *l : listeners())
        l->ShellChange(item, list, flag);
    return 0;
}

void CEngineDispatch::DeferViewRefreshForPath(const QString &path)
{
    const IdList list = listFromPath(QFile::encodeName(path));
    const HTREEITEM item = list.isNull() ? 0 : m_engine.FindTreeItem(list.data(), false, false, false);
    if (!item)
        return;
    // Only views showing the folder are queued, and a view already waiting is not queued twice.
    for (ChangeListener *l : listeners())
        if (l->ShowsItem(item) && std::find(m_deferred.begin(), m_deferred.end(), l) == m_deferred.end())
            m_deferred.push_back(l);
}

void CEngineDispatch::RunDeferredViewRefresh()
{
    // Stops as soon as watching ends. A listener that refuses CanRefreshView loses its place in
    // the queue, while a busy one goes to the back and ends the run, since looping on would call
    // it again without pause.
    while (m_engine.watch().m_started && !m_deferred.empty()) {
        ChangeListener *l = m_deferred.front();
        m_deferred.pop_front();
        if (!l->CanRefreshView(0))
            continue;
        if (!l->RefreshView(0, 0, 2)) {
            m_deferred.push_back(l); // busy: tried again on the next poll
            return;
        }
    }
}
