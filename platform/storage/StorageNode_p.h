#pragma once
// The in-memory tree of an open compound file (private to pf_storage).

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace pf::storage {

class OpenElement;

struct StorageNode
{
    StorageNode() = default;
    // Frees the subtree without recursion: a tree from a hostile file may be deep.
    ~StorageNode();
    StorageNode(const StorageNode &) = delete;
    StorageNode &operator=(const StorageNode &) = delete;

    QString name;
    bool isStorage = false;
    QByteArray data; // streams
    Guid clsid; // storages
    u32 stateBits = 0; // kept as the file holds them
    QDateTime modified; // invalid: no time in the file
    StorageNode *parent = nullptr;
    // Sorted by compareElementNames; names are unique under that order.
    std::vector<std::unique_ptr<StorageNode>> children;
    // The object this element is open through, if any (one at a time).
    OpenElement *openedBy = nullptr;

    StorageNode *child(const QString &name) const;
    // Inserts keeping the order; false when the name is taken.
    bool insert(std::unique_ptr<StorageNode> node);
    std::unique_ptr<StorageNode> take(StorageNode *node);
};

// The file format's order of names: shorter first, then unit by unit in upper
// case. Negative, zero or positive.
int compareElementNames(const QString &a, const QString &b);

// S_OK or STG_E_INVALIDNAME: 1 to 31 UTF-16 units, no '/', '\', ':', '!',
// no NUL and no unpaired surrogate.
HResult checkElementName(const QString &name);

// An object that holds a node open; told when the node goes away.
class OpenElement
{
public:
    virtual void revert() = 0;

protected:
    ~OpenElement() = default;
};

// Tells every open object under node (and on it) that its element is gone.
void revertOpenElements(StorageNode *node);

} // namespace pf::storage
