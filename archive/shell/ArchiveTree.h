#pragma once
// The folders and members of one archive as a tree: one root (the archive
// path, no item), below it a node per folder level and per member in the
// order they came (never sorted). Each node owns its ArchiveItemId. Nodes
// keep their identity through a refresh, so open views keep theirs.
//
// Lookups by name among siblings go through a per-folder hash of the
// case-folded name once a folder has more than a few children, so a folder
// of 100,000 members builds in linear time. UI thread only.

#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

class ALEntry;
struct ArchiveChildIndex;

class ArchiveNode
{
public:
    ArchiveNode();
    ~ArchiveNode();
    ArchiveNode(const ArchiveNode &) = delete;
    ArchiveNode &operator=(const ArchiveNode &) = delete;

    ArchiveNode *parent() const { return m_parent; }
    const pf::u8 *item() const { return m_item.data(); }
    pf::u8 *mutableItem() { return const_cast<pf::u8 *>(m_item.data()); }
    bool isFolder() const;
    bool isMarked() const;
    QByteArrayView name() const;
    const std::vector<std::unique_ptr<ArchiveNode>> &children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }

private:
    friend class CArchiveTree;
    ArchiveNode *m_parent = nullptr;
    pf::shell::IdList m_item; // null for the root
    std::vector<std::unique_ptr<ArchiveNode>> m_children;
    std::unique_ptr<ArchiveChildIndex> m_index;
};

class CArchiveTree
{
public:
    enum FlagOp { Clear = 1, Set = 2, Toggle = 3 };

    CArchiveTree() = default;
    CArchiveTree(const CArchiveTree &) = delete;
    CArchiveTree &operator=(const CArchiveTree &) = delete;

    void InsertRoot(const QByteArray &archivePath);
    ArchiveNode *root() const { return m_root.get(); }
    const QByteArray &rootText() const { return m_rootText; }
    void setRootText(const QByteArray &text) { m_rootText = text; }
    // Deletes every node but the root and forgets the parent cache.
    void clear();

    ArchiveNode *AddEntry(const ALEntry &entry, bool mark);
    ArchiveNode *AddEntryMarked(const ALEntry &entry);
    bool AddOrUpdateEntry(const ALEntry &entry);
    ArchiveNode *MakeFolderChain(
        ArchiveNode *node, QByteArrayView path, pf::u64 time, bool mark, bool markNewOnly);
    // States 3, 5, 6, 7: one error child under the root.
    bool ShowError(int state, const QString &archivePath);

    static const pf::u8 *GetNodeItem(const ArchiveNode *node) { return node ? node->item() : nullptr; }
    ArchiveNode *FindChildByName(const ArchiveNode *node, QByteArrayView name) const;
    ArchiveNode *FindFolderChild(const ArchiveNode *node, QByteArrayView name) const
    {
        return findFolderChild(node, name);
    }
    const pf::u8 *FindChildItemByName(const ArchiveNode *node, QByteArrayView name) const;
    ArchiveNode *FindChildLike(const ArchiveNode *node, const pf::u8 *item) const;
    // The node of an entry name; without `any` the last level must also
    // match in attributes, size and time.
    ArchiveNode *FindEntryNode(const ALEntry &entry, bool any, ArchiveNode *start) const;
    ArchiveNode *FindNodeByPath(QByteArrayView path) const;
    int LongestPath(const ArchiveNode *node) const;
    bool PropagateMarks(ArchiveNode *node);
    void ApplyFlags(FlagOp op, pf::u32 bits, ArchiveNode *node);
    void DeleteMarked(bool marked, ArchiveNode *node);
    bool SetMark(ArchiveNode *node);
    bool NodeHasSubFolders(const ArchiveNode *node, const pf::u8 *item) const;
    // Replaces a node's item (the name may change) and keeps the index true.
    void ReplaceItem(ArchiveNode *node, pf::shell::IdList item);
    // Appends a new child; null when the item is null.
    ArchiveNode *AppendChild(ArchiveNode *parent, pf::shell::IdList item);

    int nodeCount() const { return m_nodes; }
    // Told of every node before it is deleted (folders showing it let go).
    void setRemoveListener(std::function<void(ArchiveNode *)> listener) { m_onRemove = std::move(listener); }

private:
    ArchiveNode *findFolderChild(const ArchiveNode *node, QByteArrayView name) const;
    ArchiveNode *findChild(const ArchiveNode *node, QByteArrayView name, int kind, bool unmarkedOnly) const;
    bool splitEntryName(const ALEntry &entry, QByteArray *parentPath, QByteArray *level, bool *folder) const;
    ArchiveNode *parentFor(const QByteArray &parentPath, pf::u64 time, bool mark, bool markNewOnly);
    // The parent level (made as needed) and the item of an entry; null when
    // the entry has no usable name.
    ArchiveNode *placeEntry(
        const ALEntry &entry, bool mark, QByteArray *level, bool *folder, pf::shell::IdList *item);
    void indexAdd(ArchiveNode *parent, ArchiveNode *child);
    void indexRemove(ArchiveNode *parent, ArchiveNode *child);
    void removeChild(ArchiveNode *child);
    bool propagate(ArchiveNode *node);
    int forgetNodes(ArchiveNode *node);

    std::unique_ptr<ArchiveNode> m_root;
    QByteArray m_rootText;
    QByteArray m_cachePath;
    ArchiveNode *m_cacheNode = nullptr;
    int m_nodes = 0;
    std::function<void(ArchiveNode *)> m_onRemove;
};
