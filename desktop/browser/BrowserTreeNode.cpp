/*
 * Keeps an ordered tree through parent, sibling and first-child links, and copies its visible,
 * expanded part into a tree window. AddChild, Unlink, SwapWithNext and SortChildren change only
 * the links, so the window has to be brought up to date separately. InsertIntoWindow stores each
 * window handle in the node's record, where RemoveFromWindow finds it; ForgetWindowItems clears
 * the handles. Insert positions in the model are node addresses, while those given to the window
 * are window handles, and the two must not be mixed.
 */
#include "desktop/browser/BrowserTreeNode.h"

#include <QCollator>

#include <algorithm>
#include <vector>

CBrowserTreeNode::CBrowserTreeNode(const QString &text, bool callback)
{
    item.mask = tvif::TEXT;
    item.textCallback = callback;
    if (!callback)
        item.text = text;
}

CBrowserTreeNode::~CBrowserTreeNode()
{
    // Unlinking comes first so that the parent's firstChild moves on; DeleteChildren relies on
    // this to reach its end.
    Unlink();
    DeleteChildren();
}

int CBrowserTreeNode::CompareTexts(const QString &a, const QString &b)
{
    // One collator per thread, set up on first use, spares building one for each comparison of a
    // sort.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator.compare(a, b);
}

void CBrowserTreeNode::AddChild(CBrowserTreeNode *child, quintptr after)
{
    if (!child || child == this)
        return;
    // Takes the child out of its present place, which may be under this same parent, and clears
    // its sibling links. The branch for an empty parent below relies on those links being null.
    child->Unlink();
    child->parent = this;
    if (!firstChild) {
        firstChild = child;
        item.children = 1;
        item.mask |= tvif::CHILDREN;
        return;
    }
    if (after == tvi::FIRST) {
        child->next = firstChild;
        firstChild->prev = child;
        firstChild = child;
        return;
    }
    CBrowserTreeNode *at = nullptr;
    if (after == 0 || after == tvi::LAST) {
        at = GetLastChild();
    } else {
        // Any other value is used as a node's address, so it must point to a live node. One under
        // another parent falls back to appending, as does the child itself, whose parent was just
        // cleared.
        at = reinterpret_cast<CBrowserTreeNode *>(after);
        if (at->parent != this)
            at = GetLastChild();
    }
    child->prev = at;
    child->next = at->next;
    if (at->next)
        at->next->prev = child;
    at->next = child;
}

CBrowserTreeNode *CBrowserTreeNode::Unlink()
{
    // Saved before the links are cleared, so a caller walking the siblings can go on from the
    // result. The node keeps its own children.
    CBrowserTreeNode *after = next;
    if (parent && parent->firstChild == this)
        parent->firstChild = next;
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    parent = nullptr;
    next = prev = nullptr;
    return after;
}

void CBrowserTreeNode::DeleteChildren()
{
    while (firstChild)
        delete firstChild; // unlinks itself
}

int CBrowserTreeNode::GetChildCount() const
{
    int n = 0;
    for (const CBrowserTreeNode *c = firstChild; c; c = c->next)
        ++n;
    return n;
}

CBrowserTreeNode *CBrowserTreeNode::GetLastChild() const
{
    CBrowserTreeNode *c = firstChild;
    while (c && c->next)
        c = c->next;
    return c;
}

bool CBrowserTreeNode::HasAncestor(const CBrowserTreeNode *node, bool directOnly) const
{
    if (!node)
        return false;
    if (directOnly)
        return parent == node;
    for (const CBrowserTreeNode *p = parent; p; p = p->parent)
        if (p == node)
            return true;
    return false;
}

// Returns 1 for a known code, even when the node is already in the wanted state, and 0 for an
// unknown one.
int CBrowserTreeNode::SetExpandState(pf::u32 code)
{
    switch (code) {
    case tve::COLLAPSE:
        if (!expanded)
            return 1;
        expanded = 0;
        break;
    case tve::EXPAND:
        if (expanded)
            return 1;
        expanded = 1;
        break;
    case tve::TOGGLE:
        expanded = !expanded;
        break;
    case tve::COLLAPSERESET:
        expanded = 0;
        expandedOnce = 0;
        return 1;
    default:
        return 0;
    }
    if (expanded)
        expandedOnce = 1;
    // Both fields are replaced, not merged. Expanding gives state 0x60; collapsing afterwards
    // gives 0x40, since expandedOnce stays set, with the mask at 0x60 both times.
    item.stateMask = tvis::EXPANDED | tvis::EXPANDEDONCE;
    item.state = (expandedOnce ? tvis::EXPANDEDONCE : 0) | (expanded ? tvis::EXPANDED : 0);
    return 1;
}

int CBrowserTreeNode::InsertIntoWindow(IBrowserTreeWindow *window)
{
    // Only an expanded node with bit 0 of shown set puts its children into the window; its own
    // item must be there already.
    if (!window || !(shown & 1) || !expanded)
        return 0;
    quintptr after = tvi::FIRST;
    for (CBrowserTreeNode *c = firstChild; c; c = c->next) {
        if (!(c->shown & 1))
            continue;
        // A node without a handle acts as the invisible root. The new handle is stored before the
        // recursion because the nested call uses it as the parent.
        c->item.item = window->InsertItem(item.item ? item.item : tvi::ROOT, after, c->item);
        // After a failed insertion the child's subtree is skipped, and the next sibling follows
        // the last one that went in.
        if (c->item.item) {
            after = c->item.item;
            c->InsertIntoWindow(window);
        }
    }
    // Expansion waits until the children have been inserted.
    if (item.item) {
        item.state |= tvis::EXPANDEDONCE;
        item.stateMask |= tvis::EXPANDEDONCE;
        window->ExpandItem(item.item);
    }
    return 1;
}

void CBrowserTreeNode::RemoveFromWindow(IBrowserTreeWindow *window)
{
    // Descendants go before their parent's item. The node's own item stays, so calling this on a
    // node empties it without removing it.
    for (CBrowserTreeNode *c = firstChild; c; c = c->next) {
        c->RemoveFromWindow(window);
        if (window && c->item.item)
            window->DeleteItem(c->item.item);
    }
}

void CBrowserTreeNode::ForgetWindowItems(bool dropCollapsed)
{
    item.item = 0;
    // A collapsed branch is deleted from memory as well and looks as if it had never been opened;
    // expanded branches are kept and walked.
    if (dropCollapsed && !expanded && firstChild) {
        DeleteChildren();
        expandedOnce = 0;
        item.state = 0;
        item.stateMask = 0;
        return;
    }
    for (CBrowserTreeNode *c = firstChild; c; c = c->next)
        c->ForgetWindowItems(dropCollapsed);
}

// Finds the child that sorts last among those before the text, without needing the children to be
// sorted. With "a" and "c", the text "b" goes after "a" when ascending and after "c" when
// descending. The result fits AddChild's after argument.
quintptr CBrowserTreeNode::FindSortedInsertPoint(const QString &text, bool ascending) const
{
    if (text.isEmpty())
        return ascending ? 0 : tvi::FIRST;
    const CBrowserTreeNode *best = nullptr;
    for (const CBrowserTreeNode *c = firstChild; c; c = c->next) {
        int order = CompareTexts(c->item.text, text);
        if (!ascending)
            order = -order;
        // Children equal to the text are passed over, so in a sorted chain the new one lands ahead
        // of them.
        if (order >= 0)
            continue;
        if (!best) {
            best = c;
            continue;
        }
        int later = CompareTexts(c->item.text, best->item.text);
        if (!ascending)
            later = -later;
        if (later > 0)
            best = c;
    }
    return best ? reinterpret_cast<quintptr>(best) : tvi::FIRST;
}

void CBrowserTreeNode::SwapWithNext()
{
    CBrowserTreeNode *b = next;
    if (!b)
        return;
    // Both outer neighbours are read before any link changes: P, this, B, Q becomes P, B, this, Q.
    // Without a previous sibling the parent's firstChild has to move to B.
    CBrowserTreeNode *before = prev;
    CBrowserTreeNode *after = b->next;
    if (before)
        before->next = b;
    else if (parent)
        parent->firstChild = b;
    b->prev = before;
    b->next = this;
    prev = b;
    next = after;
    if (after)
        after->prev = this;
}

bool CBrowserTreeNode::SortChildren(
    bool thisLevelOnly, bool ascending, const Compare &compare, quintptr context)
{
    auto order = [&](const CBrowserTreeNode *a, const CBrowserTreeNode *b) {
        // With a callback only the item data is compared; otherwise the texts are.
        const int r = compare ? compare(a->item.data, b->item.data, context)
                              : CompareTexts(a->item.text, b->item.text);
        return ascending ? r : -r;
    };
    // The pairwise passes swap a pair only when it is out of order, so the
    // result is the stable sort by the same comparison; a sorted chain costs
    // one pass.
    bool changed = false;
    bool sorted = true;
    for (CBrowserTreeNode *c = firstChild; c && c->next; c = c->next)
        if (order(c, c->next) > 0) {
            sorted = false;
            break;
        }
    if (!sorted) {
        std::vector<CBrowserTreeNode *> nodes;
        for (CBrowserTreeNode *c = firstChild; c; c = c->next)
            nodes.push_back(c);
        // Equal nodes give false both ways, as a strict ordering must, and so keep their order.
        std::stable_sort(nodes.begin(), nodes.end(),
            [&](const CBrowserTreeNode *a, const CBrowserTreeNode *b) { return order(b, a) > 0; });
        // Rebuilds the sibling links from the sorted list; clearing next on each node ends the
        // chain at the last one.
        CBrowserTreeNode *prevNode = nullptr;
        for (CBrowserTreeNode *n : nodes) {
            n->prev = prevNode;
            n->next = nullptr;
            if (prevNode)
                prevNode->next = n;
            prevNode = n;
        }
        firstChild = nodes.front();
        changed = true;
    }
    // The recursive call stands left of the || so that it runs even when changed is already true;
    // swapped, later branches would stay unsorted.
    if (!thisLevelOnly)
        for (CBrowserTreeNode *c = firstChild; c; c = c->next)
            if (c->firstChild)
                changed = c->SortChildren(false, ascending, compare, context) || changed;
    return changed;
}
