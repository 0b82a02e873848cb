/*
 * Keeps an archive's entries as a tree of nodes, each holding one shell item, under a root that
 * has no item. An entry's name is split into a parent path and a last level; the parent folders
 * are found or made up, and the entry then becomes a new child or refreshes an existing one. Large
 * folders carry a hash index of their children, and the last parent used is cached, so every
 * change to a child list has to keep both in step. Nodes that go are reported through m_onRemove
 * before they are freed. Marks are item flags that the update, propagate and delete passes work
 * on.
 */
#include "archive/shell/ArchiveTree.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFileInfo>

#include <algorithm>

using namespace pf;
using pf::shell::IdList;

namespace {
// Folders with more children than this answer name lookups by hash.
constexpr size_t kIndexFrom = 12;
// Names of this many bytes or more are refused, so the longest one accepted has 518.
constexpr int kMaxEntryName = 519;

enum Kind { AnyKind = 0, FolderKind = 1, FileKind = 2 };

u64 entryTime(const ALEntry &entry)
{
    ALFileTime ft;
    if (entry.m_storage->m_timeDate.Valid())
        entry.m_storage->m_timeDate.GetTimeDate(&ft);
    return ft.ticks;
}

QByteArray entryName(const ALEntry &entry)
{
    const char *n = entry.m_storage->m_name.GetSafeName();
    return n ? QByteArray(n) : QByteArray();
}
} // namespace

// The places of a folder's children by the hash of their case-folded
// names: open addressing in a table at least twice the children's count,
// four bytes a slot (place + 1; 0 is free).
struct ArchiveChildIndex
{
    // The size is a power of two so that a mask can stand in for the remainder. 13 children need
    // 27 slots and get 32; 16 need 33 and get 64. Places go in by child order, so they are valid
    // only while no child moves.
    explicit ArchiveChildIndex(const std::vector<std::unique_ptr<ArchiveNode>> &children)
    {
        size_t size = 32;
        while (size < children.size() * 2 + 1)
            size *= 2;
        table.assign(size, 0);
        for (size_t i = 0; i < children.size(); ++i)
            add(children[i]->name(), u32(i));
    }
    void add(QByteArrayView name, u32 place)
    {
        const size_t mask = table.size() - 1;
        size_t at = NameHashNoCase(name) & mask;
        // Linear probing ends only at a free slot. There always is one, because indexAdd builds a
        // larger table before more than half the slots are used. Children with equal names each
        // take a slot of their own.
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = place + 1;
    }
    // Calls f with the place of every child whose name may equal name.
    template <typename F> void forEach(QByteArrayView name, F f) const
    {
        const size_t mask = table.size() - 1;
        // The run of used slots can also hold names with other hashes, so f has to compare the
        // name itself.
        for (size_t at = NameHashNoCase(name) & mask; table[at] != 0; at = (at + 1) & mask)
            f(table[at] - 1);
    }
    std::vector<u32> table;
};

ArchiveNode::ArchiveNode() = default;
ArchiveNode::~ArchiveNode() = default;

bool ArchiveNode::isFolder() const
{
    // Only the root has no item, since AppendChild and ReplaceItem refuse null ones. It counts as
    // a folder.
    return m_item.isNull() || ArchiveItem::isFolder(m_item.data());
}

bool ArchiveNode::isMarked() const
{
    return !m_item.isNull() && (ArchiveItem::flags(m_item.data()) & ArchiveItem::kFlagMarked);
}

QByteArrayView ArchiveNode::name() const
{
    return m_item.isNull() ? QByteArrayView() : ArchiveItem::name(m_item.data());
}

// Starts an empty tree for the given archive. It is also the way to reuse a tree: the old children
// go, while pointers to the root stay valid.
void CArchiveTree::InsertRoot(const QByteArray &archivePath)
{
    // The root keeps its identity: the root folder holds it.
    if (m_root)
        clear();
    else
        m_root = std::make_unique<ArchiveNode>();
    m_rootText = archivePath;
    m_cachePath.clear();
    m_cacheNode = nullptr;
    m_nodes = 0;
}

void CArchiveTree::clear()
{
    if (m_root) {
        // Each node below the root is reported while the whole subtree still exists; the root
        // itself is not reported.
        for (const auto &c : m_root->m_children)
            forgetNodes(c.get());
        m_root->m_children.clear();
        m_root->m_index.reset();
    }
    m_cachePath.clear();
    m_cacheNode = nullptr;
    m_nodes = 0;
}

// Expects the child to be in the parent's list already, as its place is count - 1. The first index
// appears with the 13th child. A table of 32 slots takes up to 16 children, and the 17th (34 > 32)
// brings one of 64.
void CArchiveTree::indexAdd(ArchiveNode *parent, ArchiveNode *child)
{
    const size_t count = parent->m_children.size();
    if (count <= kIndexFrom)
        return;
    ArchiveChildIndex *index = parent->m_index.get();
    if (!index || count * 2 > index->table.size()) {
        // Built anew from the children at twice the size: a folder of n
        // members costs O(n) in all.
        parent->m_index = std::make_unique<ArchiveChildIndex>(parent->m_children);
        return;
    }
    index->add(child->name(), u32(count - 1));
}

void CArchiveTree::indexRemove(ArchiveNode *parent, ArchiveNode *)
{
    // Places after the child move down: the next addition builds the index
    // again, lookups walk the children until then.
    parent->m_index.reset();
}

// Takes over the item and returns a pointer owned by the parent, valid until the node is removed.
// No check for an equal name is made here: callers that want one node per name look first.
ArchiveNode *CArchiveTree::AppendChild(ArchiveNode *parent, IdList item)
{
    if (!parent || item.isNull())
        return nullptr;
    auto node = std::make_unique<ArchiveNode>();
    node->m_parent = parent;
    node->m_item = std::move(item);
    ArchiveNode *raw = node.get();
    parent->m_children.push_back(std::move(node));
    indexAdd(parent, raw);
    ++m_nodes;
    return raw;
}

// Swaps the item and keeps the node, so its children and any pointers to it survive. The root is
// refused because it has no parent.
void CArchiveTree::ReplaceItem(ArchiveNode *node, IdList item)
{
    if (!node || item.isNull() || !node->m_parent)
        return;
    // The index holds places by the folded name: the same name (a folder
    // entry for its made-up folder) keeps its slot.
    const size_t oldHash = NameHashNoCase(node->name());
    node->m_item = std::move(item);
    // Under a new hash the name would be looked for in the wrong slots. Dropping the index makes
    // lookups walk the children until an addition builds it again.
    if (node->m_parent->m_index && NameHashNoCase(node->name()) != oldHash)
        node->m_parent->m_index.reset();
}

// Reports a subtree from the bottom up, children before their parent, and returns its node count
// including the node itself. It frees nothing, so callers have to do that and take the count off
// m_nodes.
int CArchiveTree::forgetNodes(ArchiveNode *node)
{
    int n = 1;
    for (const auto &c : node->m_children)
        n += forgetNodes(c.get());
    if (m_onRemove)
        m_onRemove(node);
    return n;
}

void CArchiveTree::removeChild(ArchiveNode *child)
{
    ArchiveNode *parent = child->m_parent;
    if (!parent)
        return;
    if (m_cacheNode) {
        // The cached parent may sit in the subtree that goes.
        m_cacheNode = nullptr;
        m_cachePath.clear();
    }
    indexRemove(parent, child);
    // The count and the reports come before the erase, which frees the child with all that is
    // below it.
    m_nodes -= forgetNodes(child);
    auto &v = parent->m_children;
    v.erase(std::find_if(v.begin(), v.end(), [&](const auto &p) { return p.get() == child; }));
}

// Returns the first child in child order that has the name, ignoring case, and fits the kind and
// mark asked for. The index and the plain walk have to give the same answer, because a folder may
// hold several children of one name. An empty name matches nothing.
ArchiveNode *CArchiveTree::findChild(
    const ArchiveNode *node, QByteArrayView name, int kind, bool unmarkedOnly) const
{
    if (!node || name.isEmpty())
        return nullptr;
    auto fits = [&](ArchiveNode *c) {
        if (kind == FolderKind && !c->isFolder())
            return false;
        if (kind == FileKind && c->isFolder())
            return false;
        if (unmarkedOnly && c->isMarked())
            return false;
        return NamesEqualNoCase(c->name(), name);
    };
    // Candidates come in slot order, not child order, so the lowest fitting place is kept instead
    // of the first one seen.
    if (const ArchiveChildIndex *index = node->m_index.get()) {
        // The first in child order among the candidates.
        u32 best = u32(-1);
        index->forEach(name, [&](u32 place) {
            if (place < best && fits(node->m_children[place].get()))
                best = place;
        });
        return best == u32(-1) ? nullptr : node->m_children[best].get();
    }
    for (const auto &c : node->m_children)
        if (fits(c.get()))
            return c.get();
    return nullptr;
}

ArchiveNode *CArchiveTree::findFolderChild(const ArchiveNode *node, QByteArrayView name) const
{
    return findChild(node, name, FolderKind, false);
}

ArchiveNode *CArchiveTree::FindChildByName(const ArchiveNode *node, QByteArrayView name) const
{
    return findChild(node, name, AnyKind, false);
}

const u8 *CArchiveTree::FindChildItemByName(const ArchiveNode *node, QByteArrayView name) const
{
    const ArchiveNode *n = FindChildByName(node, name);
    return n ? n->item() : nullptr;
}

// Compares by name alone; the other data of the item plays no part.
ArchiveNode *CArchiveTree::FindChildLike(const ArchiveNode *node, const u8 *item) const
{
    return item ? FindChildByName(node, ArchiveItem::name(item)) : nullptr;
}

// Walks the path one level at a time and makes the folders that are missing, with the given time
// and mark. "a/b/" from the root finds or makes "a", then "b" in it, and returns "b"; an empty
// path returns the start node. With mark set, folders already there are marked too unless
// markNewOnly is set.
ArchiveNode *CArchiveTree::MakeFolderChain(
    ArchiveNode *node, QByteArrayView path, u64 time, bool mark, bool markNewOnly)
{
    QByteArrayView rest = path.first(std::min<qsizetype>(path.size(), 259));
    while (node && !rest.isEmpty()) {
        const qsizetype slash = rest.indexOf('/');
        const QByteArrayView level = slash < 0 ? rest : rest.first(slash);
        rest = slash < 0 ? QByteArrayView() : rest.sliced(slash + 1);
        // Empty and "." levels name no folder of their own.
        if (level.isEmpty() || level == QByteArrayView("."))
            continue;
        // Only folders match, so a file of the same name does not stop a folder from being made
        // beside it.
        ArchiveNode *child = findFolderChild(node, level);
        if (!child) {
            child = AppendChild(node, ArchiveItem::madeUpFolder(level, time, mark));
        } else if (mark && !markNewOnly) {
            u8 *it = child->mutableItem();
            ArchiveItem::setFlags(it, ArchiveItem::flags(it) | ArchiveItem::kFlagMarked);
        }
        // A failed append makes this null, which ends the loop and is returned to the caller.
        node = child;
    }
    return node;
}

// Splits "a/b/c.txt" into the parent "a/b/" and the level "c.txt", and a directory "docs/" into an
// empty parent and "docs". The parent keeps its slash, and in this form it is the key of the
// parent cache. False means that the entry gets no node.
bool CArchiveTree::splitEntryName(
    const ALEntry &entry, QByteArray *parentPath, QByteArray *level, bool *folder) const
{
    QByteArray name = entryName(entry);
    if (name.isEmpty() || name.size() >= kMaxEntryName)
        return false;
    name.replace('\\', '/');
    const bool dirBit = entry.m_storage->m_attributes.Directory() != 0;
    const bool slashEnd = name.endsWith('/');
    // The directory attribute and a closing slash have to agree; an entry with just one of them is
    // refused.
    if (dirBit != slashEnd)
        return false;
    if (dirBit) {
        while (name.endsWith('/'))
            name.chop(1);
    }
    const qsizetype cut = name.lastIndexOf('/');
    *level = cut < 0 ? name : name.mid(cut + 1);
    *parentPath = cut < 0 ? QByteArray() : name.left(cut + 1);
    *folder = dirBit;
    return !level->isEmpty() && *level != ".";
}

// Remembers the last parent, so a run of entries from one folder walks the path only once. A hit
// skips MakeFolderChain and with it any marking of existing folders. The key is compared exactly:
// a path in other letter case misses and goes through the walk, which ignores case.
ArchiveNode *CArchiveTree::parentFor(const QByteArray &parentPath, u64 time, bool mark, bool markNewOnly)
{
    if (m_cacheNode && m_cachePath == parentPath)
        return m_cacheNode;
    ArchiveNode *parent = m_root.get();
    if (!parentPath.isEmpty())
        parent = MakeFolderChain(parent, parentPath, time, mark, markNewOnly);
    if (parent) {
        m_cachePath = parentPath;
        m_cacheNode = parent;
    }
    return parent;
}

// The shared first half of AddEntry and AddEntryMarked: finds or makes the parent and builds the
// item, but adds no node for the entry itself. Null means that nothing can be added, though
// folders made on the way stay.
ArchiveNode *CArchiveTree::placeEntry(
    const ALEntry &entry, bool mark, QByteArray *level, bool *folder, IdList *item)
{
    if (!m_root)
        return nullptr;
    QByteArray parentPath;
    if (!splitEntryName(entry, &parentPath, level, folder))
        return nullptr;
    // Passing mark twice means that newly made folders take the mark while folders already there
    // keep theirs.
    ArchiveNode *parent = parentFor(parentPath, entryTime(entry), mark, mark);
    if (!parent)
        return nullptr;
    *item = ArchiveItem::fromEntry(entry, *level);
    return item->isNull() ? nullptr : parent;
}

// A file is always appended, even beside one of the same name. A directory whose folder node
// exists, perhaps made up earlier for a file inside it, gives that node its real data instead, and
// the children stay.
ArchiveNode *CArchiveTree::AddEntry(const ALEntry &entry, bool mark)
{
    QByteArray level;
    bool folder = false;
    IdList item;
    ArchiveNode *parent = placeEntry(entry, mark, &level, &folder, &item);
    if (!parent)
        return nullptr;
    if (folder) {
        if (ArchiveNode *same = findFolderChild(parent, level)) {
            u32 f = mark ? ArchiveItem::kFlagMarked : 0;
            // With mark set, the existing folder keeps the mark state it had; without it, the
            // flags are cleared.
            if (mark)
                f = ArchiveItem::flags(same->item()) & ArchiveItem::kFlagMarked;
            ArchiveItem::setFlags(const_cast<u8 *>(item.data()), f);
            ReplaceItem(same, std::move(item));
            return same;
        }
    }
    ArchiveItem::setFlags(const_cast<u8 *>(item.data()), mark ? ArchiveItem::kFlagMarked : 0);
    return AppendChild(parent, std::move(item));
}

// Differs from AddEntry for a folder that already exists: if it was marked it stays so, otherwise
// it gets kFlagChanged and not the mark, which tells refreshed folders from new ones.
ArchiveNode *CArchiveTree::AddEntryMarked(const ALEntry &entry)
{
    QByteArray level;
    bool folder = false;
    IdList item;
    ArchiveNode *parent = placeEntry(entry, true, &level, &folder, &item);
    if (!parent)
        return nullptr;
    if (folder) {
        if (ArchiveNode *same = findFolderChild(parent, level)) {
            const u32 old = ArchiveItem::flags(same->item()) & ArchiveItem::kFlagMarked;
            ArchiveItem::setFlags(const_cast<u8 *>(item.data()), old ? old : ArchiveItem::kFlagChanged);
            ReplaceItem(same, std::move(item));
            return same;
        }
    }
    ArchiveItem::setFlags(const_cast<u8 *>(item.data()), ArchiveItem::kFlagMarked);
    return AppendChild(parent, std::move(item));
}

// Marks every node it touches, so that after a pass over the archive the unmarked nodes are those
// no entry stood for. The folders on the way are marked too when the chain is walked.
bool CArchiveTree::AddOrUpdateEntry(const ALEntry &entry)
{
    if (!m_root)
        return false;
    QByteArray parentPath, level;
    bool folder = false;
    if (!splitEntryName(entry, &parentPath, &level, &folder))
        return false;
    const u64 time = entryTime(entry);
    ArchiveNode *parent = m_root.get();
    if (m_cacheNode && m_cachePath == parentPath) {
        parent = m_cacheNode;
    } else {
        if (!parentPath.isEmpty())
            parent = MakeFolderChain(parent, parentPath, time, true, false);
        if (!parent)
            return false;
        m_cachePath = parentPath;
        m_cacheNode = parent;
    }
    // A folder matches its folder node whatever its mark, so a directory
    // member after its own files does not make a second folder.
    ArchiveNode *same = folder ? findFolderChild(parent, level) : findChild(parent, level, FileKind, true);
    if (same) {
        u8 *it = same->mutableItem();
        const IdList fresh = ArchiveItem::fromEntry(entry, level);
        if (fresh.isNull())
            return false;
        // The old flags are read before the numbers are copied and put back with the mark added.
        // The node's name is left as it is.
        const u32 keep = ArchiveItem::flags(it);
        ArchiveItem::copyNumbers(it, fresh.data());
        ArchiveItem::setFlags(it, keep | ArchiveItem::kFlagMarked);
        if (ArchiveItem::encrypted(it))
            it[36] = 1, it[37] = it[38] = it[39] = 0;
        return true;
    }
    IdList item = ArchiveItem::fromEntry(entry, level);
    if (item.isNull())
        return false;
    ArchiveItem::setFlags(const_cast<u8 *>(item.data()), ArchiveItem::kFlagMarked);
    return AppendChild(parent, std::move(item)) != nullptr;
}

// Puts one error item under the root in place of a listing. States 6 and 7 share the method code
// and differ only in their text. A state without a case here adds nothing and returns false.
bool CArchiveTree::ShowError(int state, const QString &archivePath)
{
    if (!m_root)
        return false;
    int id = 0;
    u16 method = 0;
    switch (state) {
    case 3:
        id = IDS_TREE_UNKNOWN_ERROR;
        method = ArchiveItem::kErrorUnknown;
        break;
    case 5:
        id = IDS_TREE_READ_ERROR;
        method = ArchiveItem::kErrorRead;
        break;
    case 6:
        id = IDS_TREE_CORRUPTED;
        method = ArchiveItem::kErrorCorrupted;
        break;
    case 7:
        id = IDS_TREE_RAR_PASSWORD;
        method = ArchiveItem::kErrorCorrupted;
        break;
    default:
        return false;
    }
    QString text = loadString(id);
    // Only the file name goes into the message, not the folder it lies in.
    text.replace(QLatin1String("%s"), QFileInfo(archivePath).fileName());
    return AppendChild(m_root.get(), ArchiveItem::errorItem(text.toUtf8(), method)) != nullptr;
}

// Finds the node of an entry below the given node. With any set, names decide at every level.
// Otherwise the last level must also agree in attributes, size and time, which tells members of
// the same name apart.
ArchiveNode *CArchiveTree::FindEntryNode(const ALEntry &entry, bool any, ArchiveNode *node) const
{
    QByteArray rest = entryName(entry);
    rest.replace('\\', '/');
    while (rest.endsWith('/'))
        rest.chop(1);
    const u32 attrs = ArchiveItem::windowsAttributes(entry);
    const u32 size = u32(entry.m_storage->GetSize());
    QByteArrayView r(rest);
    while (node && !r.isEmpty()) {
        const qsizetype slash = r.indexOf('/');
        const QByteArrayView level = slash < 0 ? r : r.first(slash);
        r = slash < 0 ? QByteArrayView() : r.sliced(slash + 1);
        if (level.isEmpty() || level == QByteArrayView("."))
            continue;
        const bool last = r.isEmpty();
        if (!last || any) {
            node = FindChildByName(node, level);
            if (last)
                return node;
            continue;
        }
        // All children are walked instead of calling findChild, which would give just the first of
        // several equal names, perhaps not the one whose data agrees.
        for (const auto &c : node->m_children) {
            if (!NamesEqualNoCase(c->name(), level))
                continue;
            const u8 *it = c->item();
            ALFileTime ft;
            ft.ticks = ArchiveItem::fileTime(it);
            if (ArchiveItem::attributes(it) == attrs && ArchiveItem::size(it) == size
                && entry.m_storage->m_timeDate.Compare(ft) == 0)
                return c.get();
        }
        return nullptr;
    }
    return nullptr;
}

ArchiveNode *CArchiveTree::FindNodeByPath(QByteArrayView path) const
{
    if (!m_root)
        return nullptr;
    QByteArray rest = path.toByteArray();
    rest.replace('\\', '/');
    ArchiveNode *node = m_root.get();
    QByteArrayView r(rest);
    while (node && !r.isEmpty()) {
        const qsizetype slash = r.indexOf('/');
        const QByteArrayView level = slash < 0 ? r : r.first(slash);
        r = slash < 0 ? QByteArrayView() : r.sliced(slash + 1);
        if (level.isEmpty() || level == QByteArrayView("."))
            continue;
        node = FindChildByName(node, level);
    }
    // A path without a real level, such as "" or "/", leaves the walk at the root and gives null,
    // just as a missing level does.
    return node == m_root.get() ? nullptr : node;
}

// Length in bytes of the longest path below and including the node, with one slash per folder. For
// "a/b.txt" the file gives 5, folder "a" gives 5 + 1 + 1 = 7, and the root adds nothing. A null
// node gives -1.
int CArchiveTree::LongestPath(const ArchiveNode *node) const
{
    if (!node)
        return -1;
    int longest = 0;
    for (const auto &c : node->m_children)
        longest = std::max(longest, LongestPath(c.get()));
    return longest + int(node->name().size()) + (node->m_item.isNull() ? 0 : (node->isFolder() ? 1 : 0));
}

bool CArchiveTree::propagate(ArchiveNode *node)
{
    bool any = false;
    // The call has to stand before "any": the other way round, the first marked child would stop
    // the visit to its later siblings.
    for (const auto &c : node->m_children)
        any = propagate(c.get()) || any;
    if (node->m_item.isNull())
        return true;
    u8 *it = node->mutableItem();
    // Marks only travel upwards: a folder with a marked descendant gets the mark, but a marked
    // folder does not pass it down.
    if (any)
        ArchiveItem::setFlags(it, ArchiveItem::flags(it) | ArchiveItem::kFlagMarked);
    return (ArchiveItem::flags(it) & ArchiveItem::kFlagMarked) != 0;
}

bool CArchiveTree::PropagateMarks(ArchiveNode *node)
{
    // Starting at the root the answer is always true, since the root has no flags to test.
    return node ? propagate(node) : false;
}

// Works on the node and everything below it. With flags 6 and bits 3, Clear gives 4, Set gives 7
// and the remaining operation, a toggle, gives 5.
void CArchiveTree::ApplyFlags(FlagOp op, u32 bits, ArchiveNode *node)
{
    if (!node)
        return;
    if (!node->m_item.isNull()) {
        u8 *it = node->mutableItem();
        u32 f = ArchiveItem::flags(it);
        f = op == Clear ? (f & ~bits) : op == Set ? (f | bits) : (f ^ bits);
        ArchiveItem::setFlags(it, f);
    }
    if (node->m_item.isNull() || node->isFolder())
        for (const auto &c : node->m_children)
            ApplyFlags(op, bits, c.get());
}

// Removes the nodes whose mark equals the argument, each with its whole subtree whatever the marks
// inside. To keep marked files in unmarked folders, PropagateMarks has to run before the unmarked
// ones are deleted. The root always stays.
void CArchiveTree::DeleteMarked(bool marked, ArchiveNode *node)
{
    if (!node)
        return;
    // The cached parent may be among the nodes that go, and the loop below frees children without
    // passing through removeChild.
    m_cacheNode = nullptr;
    m_cachePath.clear();
    if (node != m_root.get() && !node->m_item.isNull() && node->isMarked() == marked) {
        removeChild(node);
        return;
    }
    auto &v = node->m_children;
    const size_t before = v.size();
    for (auto &c : v) {
        if (!c->m_item.isNull() && c->isMarked() == marked) {
            m_nodes -= forgetNodes(c.get());
            // Leaves an empty place so that the loop can go on; all of them are squeezed out in
            // one step afterwards, which avoids moving the list for each deletion.
            c.reset();
        } else if (c->isFolder()) {
            DeleteMarked(marked, c.get());
        }
    }
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    if (v.size() != before && node->m_index) {
        // Places have shifted, so the old index is useless. The new one reads every child's name
        // and so can only be built after the empty places are gone.
        node->m_index.reset();
        if (v.size() > kIndexFrom)
            node->m_index = std::make_unique<ArchiveChildIndex>(v);
    }
}

// Returns whether the node was marked before the call, so false can mean newly marked as well as a
// null node or the root.
bool CArchiveTree::SetMark(ArchiveNode *node)
{
    if (!node || node->m_item.isNull())
        return false;
    u8 *it = node->mutableItem();
    const u32 f = ArchiveItem::flags(it);
    ArchiveItem::setFlags(it, f | ArchiveItem::kFlagMarked);
    return (f & ArchiveItem::kFlagMarked) != 0;
}

// Without an item the question is about the node itself; with one it is about the child of that
// name. Only direct children are looked at.
bool CArchiveTree::NodeHasSubFolders(const ArchiveNode *node, const u8 *item) const
{
    if (!node)
        return false;
    if (item) {
        if (!ArchiveItem::isFolder(item))
            return false;
        node = FindChildLike(node, item);
        if (!node)
            return false;
    }
    for (const auto &c : node->m_children)
        if (c->isFolder())
            return true;
    return false;
}
