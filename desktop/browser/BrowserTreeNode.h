#pragma once
// CBrowserTreeNode: one node of a browser tree's own tree in memory, with
// the record its tree window shows (mask, window item, state, text or the
// callback marker, images, child count, item data) and its links. A node
// owns its children. The window is reached through IBrowserTreeWindow, so
// the model is headless; CBrowserTreeWnd is the window of the widget layer.
//
// Text order is the user's locale collation, case-sensitive, negated for a
// descending order.

#include "platform/core/Types.h"

#include <QString>

#include <functional>

namespace tvi {
constexpr quintptr ROOT = 0xFFFF0000u;
constexpr quintptr FIRST = 0xFFFF0001u;
constexpr quintptr LAST = 0xFFFF0002u;
// As an insert position only: in text order among the parent's children.
constexpr quintptr SORT = 0xFFFF0003u;
} // namespace tvi

namespace tvif {
constexpr pf::u32 TEXT = 0x1;
constexpr pf::u32 IMAGE = 0x2;
constexpr pf::u32 PARAM = 0x4;
constexpr pf::u32 STATE = 0x8;
constexpr pf::u32 HANDLE = 0x10;
constexpr pf::u32 SELECTEDIMAGE = 0x20;
constexpr pf::u32 CHILDREN = 0x40;
} // namespace tvif

namespace tvis {
constexpr pf::u32 SELECTED = 0x2;
constexpr pf::u32 CUT = 0x4;
constexpr pf::u32 BOLD = 0x10;
constexpr pf::u32 EXPANDED = 0x20;
constexpr pf::u32 EXPANDEDONCE = 0x40;
} // namespace tvis

namespace tve {
constexpr pf::u32 COLLAPSE = 1;
constexpr pf::u32 EXPAND = 2;
constexpr pf::u32 TOGGLE = 3;
constexpr pf::u32 COLLAPSERESET = 0x8000;
} // namespace tve

// The record a tree window item is made of (TVITEM).
struct BrowserTreeItem
{
    pf::u32 mask = 0;
    quintptr item = 0; // the window's item while one exists
    pf::u32 state = 0;
    pf::u32 stateMask = 0;
    QString text;
    bool textCallback = false; // LPSTR_TEXTCALLBACK: the owner answers the text
    int image = 0;
    int selectedImage = 0;
    int children = 0; // 1 = has children, -2 (I_CHILDRENCALLBACK) = ask
    quintptr data = 0; // item data: the engine's item
};

// What a node needs of the window that shows it.
class IBrowserTreeWindow
{
public:
    virtual ~IBrowserTreeWindow() = default;
    // The new item's handle, 0 on failure; parent tvi::ROOT, after tvi::FIRST or a handle.
    virtual quintptr InsertItem(quintptr parent, quintptr after, const BrowserTreeItem &item) = 0;
    virtual void DeleteItem(quintptr item) = 0;
    virtual void ExpandItem(quintptr item) = 0;
};

class CBrowserTreeNode
{
public:
    CBrowserTreeNode() = default;
    // The callback marker stays a marker; any other text is copied.
    explicit CBrowserTreeNode(const QString &text, bool callback = false);
    ~CBrowserTreeNode();
    CBrowserTreeNode(const CBrowserTreeNode &) = delete;
    CBrowserTreeNode &operator=(const CBrowserTreeNode &) = delete;

    BrowserTreeItem item;
    int shown = 1;
    int expanded = 0;
    int expandedOnce = 0;
    CBrowserTreeNode *parent = nullptr;
    CBrowserTreeNode *next = nullptr;
    CBrowserTreeNode *prev = nullptr;
    CBrowserTreeNode *firstChild = nullptr;

    // `after`: 0 or tvi::LAST appends, tvi::FIRST prepends, else the sibling to follow.
    void AddChild(CBrowserTreeNode *child, quintptr after = tvi::LAST);
    // The former next sibling.
    CBrowserTreeNode *Unlink();
    void DeleteChildren();
    int GetChildCount() const;
    CBrowserTreeNode *GetLastChild() const;
    bool HasAncestor(const CBrowserTreeNode *node, bool directOnly) const;
    int SetExpandState(pf::u32 code);
    int InsertIntoWindow(IBrowserTreeWindow *window);
    void RemoveFromWindow(IBrowserTreeWindow *window);
    void ForgetWindowItems(bool dropCollapsed);
    // The sibling after which a child with the text goes: 0 (append), tvi::FIRST or a node.
    quintptr FindSortedInsertPoint(const QString &text, bool ascending) const;
    // compare(data1, data2, context) > 0 means the two change places.
    using Compare = std::function<int(quintptr, quintptr, quintptr)>;
    // True when the order of some level changed.
    bool SortChildren(bool thisLevelOnly, bool ascending, const Compare &compare, quintptr context);
    void SwapWithNext();

    static int CompareTexts(const QString &a, const QString &b);
};
