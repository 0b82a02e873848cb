// Locating items in the item tree, comparing lists, walking children.
#include "desktop/browser/ShellBrowserEngine.h"

#include "interfaces/ILinkFolder.h"

#include "platform/com/ClassRegistry.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QFileInfo>

#include <dirent.h>

using namespace pf;
using namespace pf::shell;

namespace {
// Two answers of descend that are neither a handle nor 0: the item may not be opened, or an
// ancestor has not been expanded and expanding was not allowed. They share the handle type, so
// they must be tested with isSpecial before being used as an item.
constexpr HTREEITEM kRefused = HTREEITEM(-1);
constexpr HTREEITEM kNotExpanded = HTREEITEM(-16);

bool isSpecial(HTREEITEM h)
{
    return h == kRefused || h == kNotExpanded;
}

// Platform items compare equal exactly when their bytes are equal.
bool isPlatformItem(const u8 *item)
{
    return fsItemData(item).has_value() || rootItemClass(item).has_value();
}
} // namespace

// Finds the loaded child that matches the item of target at the given depth, without expanding or
// inserting anything. It tries equal bytes first, then the other forms of a file system item, and
// last the folder's own comparison.
HTREEITEM CShellBrowserEngine::childAtDepth(HTREEITEM item, const u8 *target, int depth)
{
    const u8 *it = listItem(target, depth);
    if (!it || isListEnd(it))
        return 0;
    const IdList one = IdList::copyFirst(it, 1);
    if (HTREEITEM h = m_tree->FindChildByBytes(item, one.data()))
        return h;
    if (const auto fs = fsItemData(it)) {
        // A notice about an item that is gone cannot know its kind or flags.
        for (ItemKind k : { ItemKind::File, ItemKind::Folder, ItemKind::VolumeRoot })
            for (u8 f : { u8(0), u8(SymlinkFlag), u8(DotNameFlag), u8(SymlinkFlag | DotNameFlag) }) {
                // The item's own kind and flags were tried by the byte search above. Three kinds
                // with four flag sets make 12 forms, so 11 are left when its own is among them.
                if (k == fs->kind && f == fs->flags)
                    continue;
                const IdList v = makeFsItem(k, f, fs->name);
                if (HTREEITEM h = m_tree->FindChildByBytes(item, v.data()))
                    return h;
            }
        // For a file system item the forms above are exhaustive, so the folder is not bound to
        // compare.
        return 0;
    }
    if (isPlatformItem(it))
        return 0;
    // For foreign items only their folder can tell whether two different byte strings mean the
    // same item. BindItemFolder hands over a reference, which adopt takes without adding another.
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(BindItemFolder(m_tree->GetItemData(item)));
    if (!folder)
        return 0;
    for (HTREEITEM c : m_tree->children(item)) {
        const ShellItemData *cd = m_tree->GetItemData(c);
        // Unequal items are reported with success codes too, so only S_OK means a match;
        // succeeded() would accept the first child.
        if (cd && folder->CompareIDs(0, cd->relative.data(), one.data()) == S_OK)
            return c;
    }
    return 0;
}

// Goes down one level per round, starting at item, which must already match the first depth items
// of target. For a target of four items and depth 2, two rounds reach the end. When a level cannot
// be passed, nearest returns the last item reached; otherwise the result is 0 or one of the two
// special values.
HTREEITEM CShellBrowserEngine::descend(
    HTREEITEM item, const u8 *target, int depth, bool expand, bool create, bool nearest, QWidget *window)
{
    for (;;) {
        ShellItemData *data = m_tree->GetItemData(item);
        if (!data)
            return 0;
        const int targetCount = listCount(target);
        if (depth == targetCount)
            return item;
        if (!m_tree->WasExpanded(item)) {
            if (!expand)
                return nearest ? item : kNotExpanded;
            m_tree->Expand(item);
            // Expanding can change the tree, so the data pointer fetched before it must not be
            // used any more and the item may even be gone.
            data = m_tree->GetItemData(item);
            if (!data)
                return 0;
        }
        HTREEITEM child = childAtDepth(item, target, depth);
        if (!child) {
            if (!create)
                return nearest ? item : 0;
            const IdList rel = IdList::copyFirst(listItem(target, depth), 1);
            ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(BindItemFolder(data));
            if (!folder)
                return nearest ? item : 0;
            const int kind = GetItemKindOf(folder.get(), rel.data());
            // The check comes before the insertion, so an item that cannot be opened leaves no
            // trace in the tree. With a window given, it may interact with the user.
            if (!m_itemTests.CanOpenItem(window, folder.get(), rel.data(), kind))
                return nearest ? item : kRefused;
            u32 flags = 0;
            switch (kind) {
            case KindVirtualFolder:
            case KindFileSystemFolder:
                // A links-library folder its own listing did not show stays
                // out of the folder trees: no container bit.
                flags = m_itemTests.IsUnderLinksRoot(target)
                        && m_links.IsLinksFolder(folder.get(), rel.data(), 0xFFFF)
                    ? itemflag::LookedUpFolder
                    : itemflag::LookedUpFolder | itemflag::Container;
                break;
            case KindArchiveSubfolder:
                flags = itemflag::Container;
                break;
            case KindFile:
                flags = itemflag::Leaf;
                break;
            case KindVirtualItem:
                // The Internet item is the one virtual item that gets the container bit, which
                // lets it pass the container test in the child walks.
                flags = (!m_options.m_listInternet.isNull()
                            && listsEqual(target, m_options.m_listInternet.data()))
                    ? itemflag::LookedUpItem | itemflag::Container
                    : itemflag::LookedUpItem;
                break;
            default:
                // An archive file is a container only while its kind is enabled; otherwise it is a
                // leaf like a plain file. Kinds not covered at all get no flags.
                flags = isArchiveKind(kind)
                    ? (m_archives.IsKindEnabled(kind) ? itemflag::Container : itemflag::Leaf)
                    : 0;
                break;
            }
            child = m_refresh.InsertChildItem(
                item, rel.data(), folder.get(), data->absolute.data(), u32(-1), kind, flags);
            if (!child)
                return nearest ? item : 0;
            m_refresh.insertSorted(child);
            ShellItemData *cd = m_tree->GetItemData(child);
            u32 sub = 0x80000000;
            const u8 *r = rel.data();
            const bool readable = succeeded(folder->GetAttributesOf(1, &r, &sub));
            // If the attributes cannot be read, or the item is an archive or lies in one, the bit
            // is reported as set; otherwise the folder's own answer is passed on.
            AddedItem rec { child, cd,
                (!readable || isArchiveOrInnerKind(kind)) ? 0x80000000u : (sub & 0x80000000u) };
            // The loop runs over a copy, because a listener may add or remove listeners during the
            // call, which would invalidate iterators of the original vector.
            for (ChangeListener *l : std::vector<ChangeListener *>(m_dispatch.m_listeners))
                l->ItemsAdded(item, 1, &rec);
        }
        item = child;
        ++depth;
    }
}

// A list under the links root is searched from the root's remembered tree item instead of from the
// top. The special values of descend become 0 here, so callers see a real handle or nothing.
HTREEITEM CShellBrowserEngine::FindTreeItem(
    const u8 *list, bool expand, bool create, bool nearest, QWidget *window)
{
    if (!list || !m_tree || !m_tree->GetRootItem())
        return 0;
    HTREEITEM start = m_tree->GetRootItem();
    int depth = 0;
    if (m_itemTests.IsUnderLinksRoot(list) && m_options.m_linksRootItem != TVI_ROOT_MARKER) {
        if (!m_options.m_linksRootItem) {
            // The marker shows that the search for the links root is under way. Expanding items
            // can lead back here, and such a nested call then starts at the tree's root instead of
            // starting the same search again.
            m_options.m_linksRootItem = TVI_ROOT_MARKER;
            const HTREEITEM r = descend(
                m_tree->GetRootItem(), m_options.m_listLinksRoot.data(), 0, expand, false, false, window);
            // A failed search stores 0, not the marker, so the next call tries again. The search
            // itself does not create the item.
            m_options.m_linksRootItem = isSpecial(r) ? 0 : r;
        }
        // Without an item for the links root, nothing below it can be located, so neither create
        // nor nearest has an effect here.
        if (!m_options.m_linksRootItem)
            return 0;
        start = m_options.m_linksRootItem;
        // The levels down to the links root are already done: with a root of two items and a list
        // of five, descend starts at depth 2 and has three levels to go.
        depth = m_options.m_listLinksRoot.count();
    }
    const HTREEITEM r = descend(start, list, depth, expand, create, nearest, window);
    return isSpecial(r) ? 0 : r;
}

HTREEITEM CShellBrowserEngine::FindTreeItemBelow(
    HTREEITEM start, const u8 *list, bool expand, bool create, QWidget *window)
{
    const u8 *own = list && m_tree ? GetItemPidl(start) : nullptr;
    // The inexact comparison covers only the shorter length, so the count test is needed to refuse
    // a start that lies deeper than the list.
    if (!own || !ComparePidls(own, list, false) || listCount(own) > listCount(list))
        return 0;
    return descend(start, list, listCount(own), expand, create, false, window);
}

// Compares level by level, asking the folder of each level, because equal items may differ in
// their bytes. Without exact, only the common length counts: lists of two and four items are equal
// if their first two items are.
bool CShellBrowserEngine::ComparePidls(const u8 *list1, const u8 *list2, bool exact)
{
    if (!list1 || !list2)
        return false;
    const int c1 = listCount(list1);
    const int c2 = listCount(list2);
    if (exact && c1 != c2)
        return false;
    const int n = std::min(c1, c2);
    // An empty list is the desktop. Inexactly it matches any list; with exact, this point is
    // reached only when both are empty.
    if (n == 0)
        return true;
    ComPtr<IShellFolder> folder = m_desktop;
    for (int i = 0; i < n; ++i) {
        const IdList a = IdList::copyFirst(listItem(list1, i), 1);
        const IdList b = IdList::copyFirst(listItem(list2, i), 1);
        if (folder->CompareIDs(0, a.data(), b.data()) != S_OK)
            return false;
        // Leaving before the bind spares opening the last item, which need not be a folder.
        if (i == n - 1)
            return true;
        // One level down: an archive file binds through its folder class.
        ComPtr<IShellFolder> next;
        u32 attrs = sfgao::FOLDER | sfgao::FILESYSTEM;
        const u8 *ap = a.data();
        folder->GetAttributesOf(1, &ap, &attrs);
        StrRet s;
        QString path;
        if ((attrs & sfgao::FILESYSTEM) && succeeded(folder->GetDisplayNameOf(ap, shgdn::FORPARSING, &s)))
            path = strRetToString(s, ap);
        // The isFile test keeps a directory with an archive's extension out of this, so that it
        // binds like any other folder.
        const auto clsid
            = !path.isEmpty() && QFileInfo(path).isFile() ? archiveFolderClass(path) : std::nullopt;
        if (clsid) {
            ComPtr<IShellFolder> af;
            ComPtr<IPersistFolder> persist;
            const IdList head = IdList::copyFirst(list1, i + 1);
            // The archive class has to be told which file it stands for, by the absolute list up
            // to this level, before it can compare children. The new folder is used only if every
            // step succeeds; otherwise the ordinary bind below is tried.
            if (succeeded(com::ClassRegistry::instance().createInstance(*clsid, IID_IShellFolder, af)) && af
                && succeeded(af.queryInterface(IID_IPersistFolder, persist)) && persist
                && succeeded(persist->Initialize(head.data())))
                next = af;
        }
        if (!next)
            folder->BindToObject(ap, IID_IShellFolder, reinterpret_cast<void **>(next.put()));
        if (!next) {
            // Nothing to compare the rest with: their bytes decide.
            const size_t o1 = prefixBytes(list1, i + 1), o2 = prefixBytes(list2, i + 1);
            // Only the common length is compared here as well: with n of 4 and i of 1, the last
            // two common items are taken from each list and any surplus of the longer one is
            // ignored.
            const IdList r1 = IdList::copyFirst(list1 + o1, n - i - 1);
            const IdList r2 = IdList::copyFirst(list2 + o2, n - i - 1);
            return r1 == r2;
        }
        folder = next;
    }
    return true;
}

HTREEITEM CShellBrowserEngine::FindChildByPidl(HTREEITEM item, const u8 *relative, bool expand)
{
    if (!m_tree || !m_tree->Contains(item) || !relative)
        return 0;
    if (expand && !m_tree->WasExpanded(item))
        m_tree->Expand(item);
    // Fetched after the expansion, which could have made an earlier pointer stale.
    const ShellItemData *d = m_tree->GetItemData(item);
    // childAtDepth expects a list counted from the desktop, so the child is appended to the
    // parent's own list. Its index is then the parent's item count. Further items of relative are
    // ignored.
    const IdList target = d->absolute.concat(IdList::copyFirst(relative, 1));
    return childAtDepth(item, target.data(), d->absolute.count());
}

namespace {
// Applies the filter bits to one child. Containers pass by default; 0x01 keeps only folders in the
// file system or leading to it, 0x04 admits leaves, 0x02 drops the links root, and 0x08 and 0x10
// drop two kinds of links folder.
bool accepts(CShellBrowserEngine *e, const ShellItemData *parent, const ShellItemData *c, HTREEITEM child,
    HTREEITEM linksRoot, u32 filter, bool forHasChildren)
{
    if (!c)
        return false;
    bool ok = c->flags & itemflag::Container;
    if (ok && (filter & 0x01))
        ok = (c->kind == KindVirtualFolder || c->kind == KindFileSystemFolder)
            && (c->attributes & (sfgao::FILESYSTEM | sfgao::FILESYSANCESTOR));
    if (!ok && (filter & 0x04) && (c->flags & itemflag::Leaf))
        ok = forHasChildren || !isArchiveOrInnerKind(parent ? parent->kind : KindUnknown);
    if (ok && (filter & 0x02) && linksRoot && child == linksRoot)
        ok = false;
    // Folders of the links library's kinds 6 and 7 (only below its root).
    if (ok && (filter & 0x18) && e->itemTests().IsUnderLinksRoot(c->absolute.data())) {
        IShellFolder *folder = c->parentFolder.get();
        if ((filter & 0x08) && e->links().IsLinksFolder(folder, c->relative.data(), linkfolder::kindVirtual))
            ok = false;
        else if ((filter & 0x10)
            && e->links().IsLinksFolder(folder, c->relative.data(), linkfolder::kindForeign))
            ok = false;
    }
    return ok;
}
} // namespace

HTREEITEM CShellBrowserEngine::GetFirstChild(HTREEITEM item, u32 filter)
{
    if (!m_tree || !m_tree->Contains(item))
        return 0;
    // Children exist in the tree only after an expansion, so asking for the first child loads
    // them. GetNextSibling relies on that and expands nothing; a walk should pass both the same
    // filter.
    if (!m_tree->WasExpanded(item))
        m_tree->Expand(item);
    const ShellItemData *pd = m_tree->GetItemData(item);
    for (HTREEITEM c : m_tree->children(item))
        if (accepts(this, pd, m_tree->GetItemData(c), c, m_options.m_linksRootItem, filter, false))
            return c;
    return 0;
}

HTREEITEM CShellBrowserEngine::GetNextSibling(HTREEITEM item, u32 filter)
{
    if (!m_tree || !m_tree->Contains(item))
        return 0;
    const HTREEITEM parent = m_tree->GetParentItem(item);
    const ShellItemData *pd = m_tree->GetItemData(parent);
    for (HTREEITEM c = m_tree->GetNextSiblingItem(item); c; c = m_tree->GetNextSiblingItem(c))
        if (accepts(this, pd, m_tree->GetItemData(c), c, m_options.m_linksRootItem, filter, false))
            return c;
    return 0;
}

bool CShellBrowserEngine::HasChildren(HTREEITEM item, u32 filter)
{
    if (!m_tree || !m_tree->Contains(item))
        return false;
    ShellItemData *d = m_tree->GetItemData(item);
    // Loaded children are judged one by one, leaving out those about to be removed. If none are
    // loaded, the folder itself is asked and the tree stays unexpanded.
    if (m_tree->WasExpanded(item) && !m_tree->children(item).empty()) {
        for (HTREEITEM c : m_tree->children(item)) {
            const ShellItemData *cd = m_tree->GetItemData(c);
            if (cd && !(cd->flags & itemflag::BeingRemoved)
                && accepts(this, d, cd, c, m_options.m_linksRootItem, filter, true))
                return true;
        }
        return false;
    }
    // Of the filter only 0x04 matters here: with it set, files may count as children as well as
    // folders.
    return CheckItemChildren(d, false, !(filter & 0x04));
}

// Goes from cheap to costly: the stored Internet list, the attributes, a directory scan for
// archives, and finally an enumeration. It also refreshes the attributes kept in data, so it
// changes its argument.
bool CShellBrowserEngine::CheckItemChildren(ShellItemData *data, bool attributesOnly, bool foldersOnly)
{
    if (!data)
        return false;
    if (!m_options.m_listInternet.isNull()
        && listsEqual(data->absolute.data(), m_options.m_listInternet.data()))
        return true;
    if (data->kind >= KindVirtualFolder && data->kind <= KindArchiveSubfolder) {
        IShellFolder *pf_ = data->parentFolder ? data->parentFolder.get() : m_desktop.get();
        u32 attrs = 0xF6038177;
        const u8 *rel = data->relative.data();
        // If the parent folder gives no answer, the attributes stored earlier stay and the tests
        // below use them.
        if (succeeded(pf_->GetAttributesOf(1, &rel, &attrs)))
            data->attributes = attrs;
        const bool fsFolder = (data->attributes & sfgao::FILESYSTEM) && (data->attributes & sfgao::FOLDER);
        // With archives shown as folders, a directory without subfolders may still hold something
        // to expand, so its files are searched for an archive name.
        if (m_archives.m_archivesShown && fsFolder && !(data->attributes & sfgao::HASSUBFOLDER)) {
            const QByteArray path = fsPathOf(data);
            if (DIR *dir = ::opendir(path.constData())) {
                bool found = false;
                while (dirent *e = ::readdir(dir)) {
                    const QString name = QFile::decodeName(QByteArray(e->d_name));
                    // Directories are skipped, whatever their names. An entry whose type the file
                    // system does not report is judged by its name.
                    if (e->d_type != DT_DIR && isArchiveKind(m_archives.ArchiveKindOfPath(name, true))) {
                        found = true;
                        break;
                    }
                }
                ::closedir(dir);
                if (found) {
                    data->attributes |= sfgao::HASSUBFOLDER;
                    return true;
                }
            }
        }
        // A caller that wants attributes only gets the answer here, before the folder is bound and
        // enumerated.
        if (attributesOnly || (data->attributes & sfgao::HASSUBFOLDER))
            return data->attributes & sfgao::HASSUBFOLDER;
        ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(BindItemFolder(data));
        if (!folder)
            return false;
        u32 flags = shcontf::FOLDERS | (m_options.m_showHidden ? shcontf::INCLUDEHIDDEN : 0);
        // Files count only if the caller allows them and the item itself lists files; one of the
        // two is not enough.
        if (!foldersOnly && (data->flags & itemflag::ListsFiles))
            flags |= shcontf::NONFOLDERS;
        ComPtr<IEnumIDList> e;
        IdList one;
        // One item is enough to prove that there are children, so the enumeration stops after the
        // first.
        if (succeeded(folder->EnumObjects(nullptr, flags, e.put())) && e && e->Next(&one) == S_OK) {
            data->attributes |= sfgao::HASSUBFOLDER;
            return true;
        }
        return false;
    }
    if (data->archiveFolder) {
        ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(BindItemFolder(data));
        ComPtr<IEnumIDList> e;
        IdList one;
        return folder && succeeded(folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) && e
            && e->Next(&one) == S_OK;
    }
    // An archive without a folder object is not opened just to find out: it is reported as having
    // children, and anything else here as having none.
    return isArchiveKind(data->kind);
}
