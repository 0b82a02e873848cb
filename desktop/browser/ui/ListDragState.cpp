/*
 * Carries the focused item of a list through a drag. Begin notes that item's index and id list and
 * tells the view's commands that a drag runs, keeping the mode they answer. End selects and
 * positions the item again after a drop, then clears the state and tells the view the drag is
 * over, also when it was cancelled.
 */
#include "desktop/browser/ui/ListDragState.h"

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"

using namespace pf;
using namespace pf::shell;

namespace {

ComPtr<IViewCommands> commandsOf(IShellView *view)
{
    void *out = nullptr;
    if (!view || failed(view->QueryInterface(IID_IViewCommands, &out)) || !out)
        return {};
    // QueryInterface hands back a reference of its own; adopt takes it over, so nothing has to
    // release it by hand.
    return ComPtr<IViewCommands>::adopt(static_cast<IViewCommands *>(out));
}

} // namespace

bool CListDragState::staysInView() const
{
    return m_mode == IViewCommands::kHostDragInside;
}

void CListDragState::Begin(IShellView *view, IListViewAccess *list)
{
    m_item = {};
    m_index = list ? list->nextItem(-1, lvni::FOCUSED) : -1;
    if (const u8 *id = m_index >= 0 ? list->itemId(m_index) : nullptr)
        m_item = IdList::copyOf(id);
    else
        m_index = -1;
    const ComPtr<IViewCommands> commands = commandsOf(view);
    m_mode = commands ? commands->hostDrag(true) : 0;
}

void CListDragState::End(IShellView *view, IListViewAccess *list, bool cancelled)
{
    if (!m_item.isNull() && !cancelled && view && list) {
        void *out = nullptr;
        if (succeeded(view->QueryInterface(IID_IShellView2, &out)) && out) {
            const auto view2 = ComPtr<IShellView2>::adopt(static_cast<IShellView2 *>(out));
            // Where the item lies now: the drop may have moved it in the list.
            const int focused = list->nextItem(-1, lvni::FOCUSED);
            const u8 *id = focused >= 0 ? list->itemId(focused) : nullptr;
            // The search starts behind the index given, so starting one before tests the focused
            // item itself: for item 3 it starts at 2 and must answer 3.
            const bool selected = focused >= 0 && list->nextItem(focused - 1, lvni::SELECTED) == focused;
            if (id && selected && IdList::copyOf(id) == m_item) {
                const QPoint at = list->itemPosition(focused);
                view2->SelectAndPositionItem(m_item.data(), svsi::SELECT | svsi::FOCUSED, &at);
            }
        }
    }
    m_item = {};
    m_index = -1;
    if (const ComPtr<IViewCommands> commands = commandsOf(view))
        commands->hostDrag(false);
    m_mode = 0;
}
