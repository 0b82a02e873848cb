#pragma once
// What the engine's tree services need of a browser tree (CCtrlBrowserTree
// in the widget layer): nodes inserted with callback texts and images, item
// data, children flags and expansion, by node handle (a node pointer;
// tvi::ROOT for the root).

#include "desktop/browser/BrowserTreeNode.h"
#include "desktop/browser/ShellItemData.h"

class IBrowserNodeTree
{
public:
    virtual ~IBrowserNodeTree() = default;
    // A new last child with callback text and images; 0 on failure.
    virtual quintptr InsertCallbackItem(quintptr parent, HTREEITEM data, bool hasChildren, quintptr after)
        = 0;
    virtual void SetItemHasChildren(quintptr node, bool hasChildren) = 0;
    virtual bool Expand(quintptr node, pf::u32 action) = 0;
    virtual bool SelectItem(quintptr node) = 0;
    virtual HTREEITEM GetItemData(quintptr node) const = 0;
    virtual quintptr GetChildItem(quintptr node) const = 0;
    virtual quintptr GetNextSiblingItem(quintptr node) const = 0;
    virtual bool IsExpanded(quintptr node) const = 0;
    virtual bool IsExpandedOnce(quintptr node) const = 0;
    virtual void SetExpandedOnce(quintptr node) = 0;
};
