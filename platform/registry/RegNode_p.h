#pragma once
// One key of a hive in memory: its name as created, its values in creation
// order, its subkeys sorted by name without regard to case (the order in which
// the Windows registry enumerates them).

#include "platform/registry/RegistryValue.h"

#include <memory>
#include <vector>

namespace pf {

struct RegNode
{
    QString name;
    std::vector<RegistryValue> values;
    std::vector<std::unique_ptr<RegNode>> children;

    RegNode *child(QStringView childName) const;
    // The child of that name, created when missing (*created tells which).
    RegNode *ensureChild(const QString &childName, bool *created = nullptr);
    bool removeChild(QStringView childName);

    const RegistryValue *value(QStringView valueName) const;
    // Replaces type and data of a value of that name (keeping its place and
    // the case of its name) or appends it; false when nothing changed.
    bool setValue(const RegistryValue &v);
    bool removeValue(QStringView valueName);

    // The node at a path of component names, or null.
    const RegNode *find(const QStringList &path) const;
    RegNode *find(const QStringList &path);

    std::unique_ptr<RegNode> clone() const;
    bool isEmpty() const { return values.empty() && children.empty(); }
};

} // namespace pf
