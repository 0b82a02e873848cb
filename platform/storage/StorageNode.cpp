/*
 * Keeps each storage's children sorted by the file format's name order, so lookup and insertion
 * are binary searches sharing one comparison. Parents own their children, while parent and
 * openedBy are plain back pointers. Whole-subtree work runs on an explicit stack instead of
 * recursion.
 */
#include "platform/storage/StorageNode_p.h"

#include <algorithm>

namespace pf::storage {

namespace {
// Maps one unit to one unit, so upper-casing never changes a name's length.
char16_t upper(char16_t c)
{
    return QChar(c).toUpper().unicode();
}

auto lowerBound(const std::vector<std::unique_ptr<StorageNode>> &children, const QString &name)
{
    return std::lower_bound(children.begin(), children.end(), name,
        [](const std::unique_ptr<StorageNode> &n, const QString &key) {
            return compareElementNames(n->name, key) < 0;
        });
}
} // namespace

int compareElementNames(const QString &a, const QString &b)
{
    // Length decides first: "Z" sorts before "AA", while "ab" and "AB" are equal.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = upper(a.at(i).unicode());
        const char16_t y = upper(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

HResult checkElementName(const QString &name)
{
    // The size counts UTF-16 units, so a surrogate pair uses two of the 31.
    if (name.isEmpty() || name.size() > 31)
        return STG_E_INVALIDNAME;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == u'\0')
            return STG_E_INVALIDNAME;
        if (c.isHighSurrogate()) {
            if (i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate())
                return STG_E_INVALIDNAME;
            // Steps over the low half, which would otherwise be refused as unpaired on the next
            // turn.
            ++i;
        } else if (c.isLowSurrogate()) {
            return STG_E_INVALIDNAME;
        }
    }
    return S_OK;
}

StorageNode::~StorageNode()
{
    // Each node's children move to the pending list before the node dies, so its own destructor
    // finds nothing left to walk.
    std::vector<std::unique_ptr<StorageNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<StorageNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto &c : n->children)
            pending.push_back(std::move(c));
        n->children.clear();
    }
}

StorageNode *StorageNode::child(const QString &key) const
{
    auto it = lowerBound(children, key);
    if (it != children.end() && compareElementNames((*it)->name, key) == 0)
        return it->get();
    return nullptr;
}

bool StorageNode::insert(std::unique_ptr<StorageNode> node)
{
    // The search result serves as both the duplicate check and the insertion point. On a duplicate
    // the passed node is destroyed.
    auto it = lowerBound(children, node->name);
    if (it != children.end() && compareElementNames((*it)->name, node->name) == 0)
        return false;
    node->parent = this;
    children.insert(it, std::move(node));
    return true;
}

std::unique_ptr<StorageNode> StorageNode::take(StorageNode *node)
{
    // Searches by address, not by name. The caller becomes the owner; openedBy is left as it was.
    auto it = std::find_if(children.begin(), children.end(),
        [node](const std::unique_ptr<StorageNode> &n) { return n.get() == node; });
    if (it == children.end())
        return nullptr;
    std::unique_ptr<StorageNode> taken = std::move(*it);
    children.erase(it);
    taken->parent = nullptr;
    return taken;
}

void revertOpenElements(StorageNode *node)
{
    std::vector<StorageNode *> pending { node };
    while (!pending.empty()) {
        StorageNode *n = pending.back();
        pending.pop_back();
        // The link is cleared before the callback, so the node no longer refers to the object
        // while that reverts. The pending list holds raw pointers, so revert() must not free nodes
        // of this subtree.
        if (n->openedBy) {
            OpenElement *e = n->openedBy;
            n->openedBy = nullptr;
            e->revert();
        }
        for (const auto &c : n->children)
            pending.push_back(c.get());
    }
}

} // namespace pf::storage
