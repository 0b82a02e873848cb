/*
 * Searches and edits the nodes of a registry tree, ignoring case in names. Subkeys are found by
 * binary search, which works only while the children stay sorted by compareNames, so insertions go
 * where that search points. Values keep creation order and are therefore scanned one by one.
 */
#include "platform/registry/RegNode_p.h"

#include <algorithm>

namespace pf {

namespace {

int compareNames(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// Gives the first child whose name is not less than the one sought, which may be the end or
// another name; callers must still compare for equality.
auto lowerBound(const std::vector<std::unique_ptr<RegNode>> &children, QStringView name)
{
    return std::lower_bound(children.begin(), children.end(), name,
        [](const std::unique_ptr<RegNode> &n, QStringView key) { return compareNames(n->name, key) < 0; });
}

} // namespace

RegNode *RegNode::child(QStringView childName) const
{
    auto it = lowerBound(children, childName);
    if (it != children.end() && compareNames((*it)->name, childName) == 0)
        return it->get();
    return nullptr;
}

RegNode *RegNode::ensureChild(const QString &childName, bool *created)
{
    auto it = lowerBound(children, childName);
    if (it != children.end() && compareNames((*it)->name, childName) == 0) {
        if (created)
            *created = false;
        return it->get();
    }
    auto node = std::make_unique<RegNode>();
    node->name = childName;
    // Taken before the move below empties node.
    RegNode *raw = node.get();
    children.insert(it, std::move(node));
    if (created)
        *created = true;
    return raw;
}

bool RegNode::removeChild(QStringView childName)
{
    auto it = lowerBound(children, childName);
    if (it == children.end() || compareNames((*it)->name, childName) != 0)
        return false;
    children.erase(it);
    return true;
}

const RegistryValue *RegNode::value(QStringView valueName) const
{
    for (const RegistryValue &v : values) {
        if (compareNames(v.name, valueName) == 0)
            return &v;
    }
    return nullptr;
}

// Registry hands this result on as *changed, so writing an identical value does not mark the hive
// as changed.
bool RegNode::setValue(const RegistryValue &v)
{
    for (RegistryValue &old : values) {
        if (compareNames(old.name, v.name) == 0) {
            if (old.type == v.type && old.data == v.data)
                return false;
            old.type = v.type;
            old.data = v.data;
            return true;
        }
    }
    values.push_back(v);
    return true;
}

bool RegNode::removeValue(QStringView valueName)
{
    auto it = std::find_if(values.begin(), values.end(),
        [&](const RegistryValue &v) { return compareNames(v.name, valueName) == 0; });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

// An empty path gives this node itself, which is how a hive's root is addressed.
const RegNode *RegNode::find(const QStringList &path) const
{
    const RegNode *node = this;
    for (const QString &component : path) {
        node = node->child(component);
        if (!node)
            return nullptr;
    }
    return node;
}

RegNode *RegNode::find(const QStringList &path)
{
    // The cast is allowed because this is not const here; the search is thus written once.
    return const_cast<RegNode *>(std::as_const(*this).find(path));
}

// Copies the whole subtree. The children are already sorted, so appending in turn keeps their
// order.
std::unique_ptr<RegNode> RegNode::clone() const
{
    auto copy = std::make_unique<RegNode>();
    copy->name = name;
    copy->values = values;
    copy->children.reserve(children.size());
    for (const auto &c : children)
        copy->children.push_back(c->clone());
    return copy;
}

} // namespace pf
