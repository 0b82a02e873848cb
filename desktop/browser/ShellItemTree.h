#pragma once
// The engine's hidden item tree: an in-memory tree whose items carry a
// ShellItemData record each, with the states a tree view keeps (the child
// indicator, expanded, expanded once). Handles are never reused in a run,
// so a handle a worker kept either names the same item or none.
//
// Deleting an item deletes its subtree; the deletion callback sees every
// item (children first) before its record goes. Expanding an item that was
// never expanded calls the expansion callback first.
//
// A child is found by its relative list's bytes in constant time; the
// platform's items are byte-stable, so that is the folder's equality.
//
// Threads: the user-interface thread only; workers reach it through
// sendToUi. Memory: about 80 bytes per item besides its record and lists.

#include "desktop/browser/ShellItemData.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CShellItemTree : public QObject
{
    Q_OBJECT
public:
    static constexpr pf::u32 TVIS_EXPANDED = 0x20;
    static constexpr pf::u32 TVIS_EXPANDEDONCE = 0x40;

    using DeleteHandler = std::function<void(HTREEITEM, ShellItemData *)>;
    using ExpandHandler = std::function<void(HTREEITEM, ShellItemData *)>;

    explicit CShellItemTree(QObject *parent = nullptr);
    ~CShellItemTree() override;

    void setDeleteHandler(DeleteHandler h) { m_onDelete = std::move(h); }
    void setExpandHandler(ExpandHandler h) { m_onExpand = std::move(h); }
    // Timer 1: the engine's poll.
    void setPollHandler(std::function<void()> h) { m_onPoll = std::move(h); }
    void SetPollPeriod(int ms);
    void StopTimer();

    HTREEITEM GetRootItem() const { return m_root; }
    bool Contains(HTREEITEM item) const;
    ShellItemData *GetItemData(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    const std::vector<HTREEITEM> &children(HTREEITEM item) const;
    bool ItemHasChildren(HTREEITEM item) const; // the child indicator
    void SetChildIndicator(HTREEITEM item, bool has);
    pf::u32 GetItemState(HTREEITEM item) const;
    void ClearExpansionState(HTREEITEM item);
    void MarkExpandedOnce(HTREEITEM item);
    bool WasExpanded(HTREEITEM item) const { return GetItemState(item) & TVIS_EXPANDEDONCE; }
    size_t itemCount() const { return m_count; }

    // Inserts at the end (or at `index`) of the parent's children; parent 0
    // makes the root. Answers the new handle.
    HTREEITEM InsertItem(HTREEITEM parent, std::unique_ptr<ShellItemData> data, bool childIndicator,
        size_t index = size_t(-1));
    HTREEITEM InsertItem(
        HTREEITEM parent, ShellItemData &&data, bool childIndicator, size_t index = size_t(-1));
    // Moves a child to another place among its siblings.
    void MoveChild(HTREEITEM item, size_t index);
    // Orders the children by `less` (a stable sort).
    void SortChildren(HTREEITEM parent, const std::function<bool(HTREEITEM, HTREEITEM)> &less);
    // The parent's children in the order of `order`, a permutation of them
    // (places, not items); anything else changes nothing.
    void ReorderChildren(HTREEITEM parent, const std::vector<size_t> &order);
    void DeleteItem(HTREEITEM item);
    void DeleteChildren(HTREEITEM item);
    void DeleteAllItems();
    // Expansion: fills a never-expanded item through the expansion callback.
    void Expand(HTREEITEM item);
    void Collapse(HTREEITEM item);

    // The child whose relative list has exactly these bytes; 0 when none.
    HTREEITEM FindChildByBytes(HTREEITEM parent, const pf::u8 *relative) const;
    // Must be called when an item's relative list is replaced.
    void RelistChild(HTREEITEM item, const pf::shell::IdList &newRelative);
    size_t indexOf(HTREEITEM item) const;

private:
    struct Node;
    struct ChildIndex;
    Node *node(HTREEITEM item) const;
    static pf::u32 hashOf(std::string_view key);
    std::string_view keyOfItem(HTREEITEM item) const;
    void indexAdd(ChildIndex &index, HTREEITEM item);
    HTREEITEM indexFind(const ChildIndex &index, std::string_view key) const;
    void indexRemove(ChildIndex &index, HTREEITEM item);
    void deleteSubtree(HTREEITEM item);
    static std::string_view key(const pf::u8 *relative);

    std::vector<std::unique_ptr<Node>> m_nodes; // by handle; null once deleted
    HTREEITEM m_root = 0;
    size_t m_count = 0;
    DeleteHandler m_onDelete;
    ExpandHandler m_onExpand;
    std::function<void()> m_onPoll;
    QTimer m_timer;
};
