#pragma once
// What a folder view keeps while items are dragged out of its list: the
// item that had the focus, and the drag mode the hosted view answered when
// told of the drag (IViewCommands::kHostDragInside for a view that keeps
// the drag inside itself). When the drag ends with a drop, an item still
// focused and selected is selected and positioned again through the view
// where it now lies.
//
// Threading: the main thread only.

#include "platform/shell/IdList.h"

namespace pf::shell {
class IShellView;
class IListViewAccess;
} // namespace pf::shell

class CListDragState
{
public:
    void Begin(pf::shell::IShellView *view, pf::shell::IListViewAccess *list);
    void End(pf::shell::IShellView *view, pf::shell::IListViewAccess *list, bool cancelled);

    pf::u32 dragMode() const { return m_mode; }
    bool staysInView() const;
    int focusedIndex() const { return m_index; }
    const pf::shell::IdList &focusedItem() const { return m_item; }

private:
    pf::shell::IdList m_item;
    int m_index = -1;
    pf::u32 m_mode = 0;
};
