/*
 * Stores the tree as a vector of nodes addressed by handle. Parents and children name each other
 * by handle too, so a deleted item resolves to null in node() and questions about it get an empty
 * answer. A parent's child vector holds the order; a larger parent also has a hash index over its
 * children for lookups by bytes. Insertion, deletion and relisting update both, while moving and
 * sorting touch only the vector, because the index stores no places. The delete and expand
 * handlers run in the middle of these operations, so the bookkeeping around them follows a fixed
 * order.
 */
#include "desktop/browser/ShellItemTree.h"

#include <algorithm>

using namespace pf;
using namespace pf::shell;

// Children by their relative list's bytes, for larger folders: open
// addressing over handles with their keys' hashes, so that an entry costs
// eight bytes and no allocation of its own. A key already there keeps its
// first child.
struct CShellItemTree::ChildIndex
{
    // The hash is kept so that growing the table need not read the records again, and so that a
    // search compares bytes only where the hashes agree.
    struct Slot
    {
        HTREEITEM item = 0; // 0: free
        u32 hash = 0;
    };
    // The power of two lets a mask pick the slot; the free half guarantees that a probing loop
    // meets a free slot and ends.
    std::vector<Slot> cells; // a power of two, at most half used
    size_t used = 0;
};

struct CShellItemTree::Node
{
    HTREEITEM parent = 0;
    std::vector<HTREEITEM> children;
    ShellItemData data; // kept in the node: one allocation per item
    // Null until an insertion brings the parent to kIndexFrom children. It then stays, even when
    // single deletions shrink the folder again, until the children are deleted together.
    std::unique_ptr<ChildIndex> index;
    bool childIndicator = false;
    u8 state = 0;
};

namespace {
constexpr size_t kIndexFrom = 16;
const std::vector<HTREEITEM> kNoChildren;
} // namespace

CShellItemTree::CShellItemTree(QObject *parent)
    : QObject(parent)
{
    m_nodes.emplace_back(); // handle 0 is no item
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onPoll)
            m_onPoll();
    });
}

CShellItemTree::~CShellItemTree()
{
    // The delete handler still runs for the items left at this point, so whatever it captured must
    // outlive the tree.
    m_timer.stop();
    DeleteAllItems();
}

void CShellItemTree::SetPollPeriod(int ms)
{
    m_timer.stop();
    m_timer.start(ms);
}

void CShellItemTree::StopTimer()
{
    m_timer.stop();
}

// The view borrows the bytes of the first element and copies nothing: it is good only while that
// list is neither replaced nor freed.
std::string_view CShellItemTree::key(const u8 *relative)
{
    return std::string_view(reinterpret_cast<const char *>(relative), prefixBytes(relative, 1));
}

// Cutting the hash to 32 bits can make keys collide; that costs only a byte comparison, since a
// match needs equal bytes as well.
u32 CShellItemTree::hashOf(std::string_view key)
{
    return u32(std::hash<std::string_view>()(key));
}

std::string_view CShellItemTree::keyOfItem(HTREEITEM item) const
{
    const Node *n = node(item);
    return n && !n->data.relative.isNull() ? key(n->data.relative.data()) : std::string_view();
}

void CShellItemTree::indexAdd(ChildIndex &ix, HTREEITEM item)
{
    const Node *n = node(item);
    if (!n || n->data.relative.isNull())
        return;
    // Grows before the table would be more than half full: the first entry makes 32 slots, and
    // with 16 used the next one gives (16 + 1) * 2 = 34 > 32, so the table doubles to 64. Entries
    // are placed anew because the mask changed.
    if ((ix.used + 1) * 2 > ix.cells.size()) {
        std::vector<ChildIndex::Slot> old(std::max<size_t>(32, ix.cells.size() * 2));
        old.swap(ix.cells);
        const size_t mask = ix.cells.size() - 1;
        for (const ChildIndex::Slot &s : old) {
            if (!s.item)
                continue;
            size_t i = s.hash & mask;
            while (ix.cells[i].item)
                i = (i + 1) & mask;
            ix.cells[i] = s;
        }
    }
    const std::string_view k = key(n->data.relative.data());
    const u32 h = hashOf(k);
    const size_t mask = ix.cells.size() - 1;
    size_t i = h & mask;
    for (; ix.cells[i].item; i = (i + 1) & mask)
        if (ix.cells[i].hash == h && keyOfItem(ix.cells[i].item) == k)
            return;
    ix.cells[i] = { item, h };
    ++ix.used;
}

HTREEITEM CShellItemTree::indexFind(const ChildIndex &ix, std::string_view k) const
{
    if (ix.cells.empty())
        return 0;
    const u32 h = hashOf(k);
    const size_t mask = ix.cells.size() - 1;
    for (size_t i = h & mask; ix.cells[i].item; i = (i + 1) & mask)
        if (ix.cells[i].hash == h && keyOfItem(ix.cells[i].item) == k)
            return ix.cells[i].item;
    return 0;
}

// Starts from the hash of the item's current bytes but matches by handle, so a sibling with equal
// bytes is not removed by mistake. It must run while the record still has the list it was indexed
// under.
void CShellItemTree::indexRemove(ChildIndex &ix, HTREEITEM item)
{
    const std::string_view k = keyOfItem(item);
    if (ix.cells.empty() || k.data() == nullptr)
        return;
    const u32 h = hashOf(k);
    const size_t mask = ix.cells.size() - 1;
    size_t i = h & mask;
    while (ix.cells[i].item && ix.cells[i].item != item)
        i = (i + 1) & mask;
    if (!ix.cells[i].item)
        return;
    // Later entries of the run move back, so that no search stops early.
    for (size_t j = (i + 1) & mask; ix.cells[j].item; j = (j + 1) & mask) {
        const size_t home = ix.cells[j].hash & mask;
        // An entry stays if its home lies cyclically after the hole i and up to j. With 32 slots,
        // hole 30 and an entry in slot 1: home 31 stays, since its search never crosses 30; home
        // 29 must move to 30, or its search would stop at the hole.
        const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
        if (!stays) {
            ix.cells[i] = ix.cells[j];
            i = j;
        }
    }
    ix.cells[i] = {};
    --ix.used;
}

CShellItemTree::Node *CShellItemTree::node(HTREEITEM item) const
{
    if (item == 0 || item >= m_nodes.size())
        return nullptr;
    return m_nodes[item].get();
}

bool CShellItemTree::Contains(HTREEITEM item) const
{
    return node(item) != nullptr;
}

ShellItemData *CShellItemTree::GetItemData(HTREEITEM item) const
{
    Node *n = node(item);
    return n ? &n->data : nullptr;
}

HTREEITEM CShellItemTree::GetParentItem(HTREEITEM item) const
{
    const Node *n = node(item);
    return n ? n->parent : 0;
}

HTREEITEM CShellItemTree::GetChildItem(HTREEITEM item) const
{
    const Node *n = node(item);
    return n && !n->children.empty() ? n->children.front() : 0;
}

size_t CShellItemTree::indexOf(HTREEITEM item) const
{
    const Node *n = node(item);
    const Node *p = n ? node(n->parent) : nullptr;
    if (!p)
        return size_t(-1);
    const auto it = std::find(p->children.begin(), p->children.end(), item);
    return it == p->children.end() ? size_t(-1) : size_t(it - p->children.begin());
}

// Finds the item's place by a linear search, so walking n siblings this way takes about n * n
// steps; children() gives the same order in one call.
HTREEITEM CShellItemTree::GetNextSiblingItem(HTREEITEM item) const
{
    const Node *n = node(item);
    const Node *p = n ? node(n->parent) : nullptr;
    if (!p)
        return 0;
    const size_t i = indexOf(item);
    return i + 1 < p->children.size() ? p->children[i + 1] : 0;
}

// The reference is to the live vector: inserting, deleting or moving children while looping over
// it invalidates the iterators, so copy it first in that case.
const std::vector<HTREEITEM> &CShellItemTree::children(HTREEITEM item) const
{
    const Node *n = node(item);
    return n ? n->children : kNoChildren;
}

bool CShellItemTree::ItemHasChildren(HTREEITEM item) const
{
    const Node *n = node(item);
    return n && (n->childIndicator || !n->children.empty());
}

void CShellItemTree::SetChildIndicator(HTREEITEM item, bool has)
{
    if (Node *n = node(item))
        n->childIndicator = has;
}

u32 CShellItemTree::GetItemState(HTREEITEM item) const
{
    const Node *n = node(item);
    return n ? n->state : 0;
}

void CShellItemTree::ClearExpansionState(HTREEITEM item)
{
    if (Node *n = node(item))
        n->state &= u8(~(TVIS_EXPANDED | TVIS_EXPANDEDONCE));
}

void CShellItemTree::MarkExpandedOnce(HTREEITEM item)
{
    if (Node *n = node(item))
        n->state |= TVIS_EXPANDEDONCE;
}

HTREEITEM CShellItemTree::InsertItem(
    HTREEITEM parent, std::unique_ptr<ShellItemData> data, bool childIndicator, size_t index)
{
    return InsertItem(parent, data ? std::move(*data) : ShellItemData(), childIndicator, index);
}

// Answers 0, with the record not moved from, when the parent is unknown or when parent is 0 and a
// root already exists.
HTREEITEM CShellItemTree::InsertItem(
    HTREEITEM parent, ShellItemData &&data, bool childIndicator, size_t index)
{
    Node *p = nullptr;
    if (parent) {
        p = node(parent);
        if (!p)
            return 0;
    } else if (m_root) {
        return 0;
    }
    auto n = std::make_unique<Node>();
    n->parent = parent;
    n->data = std::move(data);
    n->childIndicator = childIndicator;
    // The handle is the node's place in m_nodes. Deleted places stay null and are not filled
    // again, which is what keeps old handles from naming a new item.
    const HTREEITEM h = HTREEITEM(m_nodes.size());
    m_nodes.push_back(std::move(n));
    ++m_count;
    if (!p) {
        m_root = h;
        return h;
    }
    if (index >= p->children.size())
        p->children.push_back(h);
    else
        p->children.insert(p->children.begin() + std::ptrdiff_t(index), h);
    // The 16th child builds the index from the whole vector, in child order, so the first of two
    // equal keys wins; after that a new child adds only itself.
    if (p->index) {
        indexAdd(*p->index, h);
    } else if (p->children.size() >= kIndexFrom) {
        p->index = std::make_unique<ChildIndex>();
        for (HTREEITEM c : p->children)
            indexAdd(*p->index, c);
    }
    return h;
}

void CShellItemTree::MoveChild(HTREEITEM item, size_t index)
{
    Node *n = node(item);
    Node *p = n ? node(n->parent) : nullptr;
    if (!p)
        return;
    const size_t from = indexOf(item);
    if (from == size_t(-1))
        return;
    // The target counts places after the item is taken out: moving A to 2 in A B C D leaves B C D,
    // then gives B C A D. A place past the end means last.
    p->children.erase(p->children.begin() + std::ptrdiff_t(from));
    if (index > p->children.size())
        index = p->children.size();
    p->children.insert(p->children.begin() + std::ptrdiff_t(index), item);
}

void CShellItemTree::SortChildren(HTREEITEM parent, const std::function<bool(HTREEITEM, HTREEITEM)> &less)
{
    if (Node *p = node(parent))
        std::stable_sort(p->children.begin(), p->children.end(), less);
}

void CShellItemTree::ReorderChildren(HTREEITEM parent, const std::vector<size_t> &order)
{
    Node *p = node(parent);
    if (!p || order.size() != p->children.size())
        return;
    // Built aside so that a bad order leaves the children untouched. For A B C, {2, 0, 1} gives C
    // A B, while {0, 0, 1} is refused at the second 0.
    std::vector<HTREEITEM> sorted;
    sorted.reserve(order.size());
    std::vector<bool> taken(order.size(), false);
    for (const size_t i : order) {
        if (i >= order.size() || taken[i])
            return;
        taken[i] = true;
        sorted.push_back(p->children[i]);
    }
    p->children.swap(sorted);
}

// Does not unlink the item from its parent; the callers do that first. The child list is swapped
// out before the recursion, so a handler that looks at the item finds no half-deleted children.
void CShellItemTree::deleteSubtree(HTREEITEM item)
{
    Node *n = node(item);
    if (!n)
        return;
    // Children first, last first, as an owner deletes its children.
    std::vector<HTREEITEM> kids;
    kids.swap(n->children);
    n->index.reset();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        deleteSubtree(*it);
    // The node is still in m_nodes here, so the handler can read the record and the parent handle;
    // the pointer it gets dies right after the call.
    if (m_onDelete)
        m_onDelete(item, &n->data);
    m_nodes[item].reset();
    --m_count;
}

void CShellItemTree::DeleteItem(HTREEITEM item)
{
    Node *n = node(item);
    if (!n)
        return;
    // Unlinking comes before the deletion because indexRemove reads the key from the item's
    // record, which deleteSubtree destroys.
    if (Node *p = node(n->parent)) {
        const size_t i = indexOf(item);
        if (i != size_t(-1))
            p->children.erase(p->children.begin() + std::ptrdiff_t(i));
        if (p->index)
            indexRemove(*p->index, item);
    }
    if (item == m_root)
        m_root = 0;
    deleteSubtree(item);
}

// The item itself keeps its child indicator and expansion state; a caller that wants it filled
// again has to call ClearExpansionState.
void CShellItemTree::DeleteChildren(HTREEITEM item)
{
    Node *n = node(item);
    if (!n)
        return;
    std::vector<HTREEITEM> kids;
    kids.swap(n->children);
    n->index.reset();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        deleteSubtree(*it);
}

void CShellItemTree::DeleteAllItems()
{
    if (m_root)
        DeleteItem(m_root);
}

void CShellItemTree::Expand(HTREEITEM item)
{
    Node *n = node(item);
    if (!n)
        return;
    // The flag is set before the handler runs, so an Expand of the same item from inside the
    // handler does not fill it twice.
    if (!(n->state & TVIS_EXPANDEDONCE)) {
        n->state |= TVIS_EXPANDEDONCE;
        if (m_onExpand)
            m_onExpand(item, &n->data);
        // The handler may have deleted the item, so the node is looked up again instead of using
        // the old pointer.
        n = node(item);
        if (!n)
            return;
    }
    n->state |= TVIS_EXPANDED;
}

void CShellItemTree::Collapse(HTREEITEM item)
{
    if (Node *n = node(item))
        n->state &= u8(~TVIS_EXPANDED);
}

HTREEITEM CShellItemTree::FindChildByBytes(HTREEITEM parent, const u8 *relative) const
{
    const Node *p = node(parent);
    if (!p || !relative)
        return 0;
    const std::string_view k = key(relative);
    if (p->index)
        return indexFind(*p->index, k);
    for (HTREEITEM c : p->children) {
        const Node *cn = node(c);
        if (cn && !cn->data.relative.isNull() && key(cn->data.relative.data()) == k)
            return c;
    }
    return 0;
}

void CShellItemTree::RelistChild(HTREEITEM item, const IdList &newRelative)
{
    Node *n = node(item);
    if (!n)
        return;
    Node *p = node(n->parent);
    // The order matters: the old entry is found through the old bytes, so it has to go before the
    // list is replaced, and the new one can be added only afterwards.
    if (p && p->index)
        indexRemove(*p->index, item);
    n->data.relative = newRelative;
    if (p && p->index)
        indexAdd(*p->index, item);
}
