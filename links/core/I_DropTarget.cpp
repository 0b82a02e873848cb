/*
 * Carries one drag over a folder's window from entry to drop. DragEnter keeps the data object, and
 * both it and DragOver run choose, where the folder picks the format and the effect. Those two are
 * remembered, because Drop decides by them and not by the effect it is passed. DragLeave and Drop
 * clear the row highlight and let the data object go.
 */
#include "links/core/I_DropTarget.h"

#include "links/core/ILinkView.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Node.h"
#include "platform/com/ComPtr.h"

using namespace pf::dnd;

CI_DropTarget::CI_DropTarget(QWidget *window, CSF_Node *folder)
    : RefCounted(0)
    , m_window(window)
    , m_folder(folder)
{
    DllAddRef();
}

CI_DropTarget::~CI_DropTarget()
{
    // Both references go before DllRelease, so the library still counts as in use while they are
    // released.
    m_data = nullptr;
    m_folder = nullptr;
    DllRelease();
}

pf::HResult CI_DropTarget::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
}

void CI_DropTarget::choose(pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    pf::ComPtr<IEnumFORMATETC> formats;
    if (!m_data || pf::failed(m_data->EnumFormatEtc(DATADIR_GET, formats.put())) || !formats)
        return;
    // Cleared before the folder is asked, so a position that takes no drop keeps no format from an
    // earlier one.
    m_format = 0;
    if (linkLibrary().g_bReadOnly)
        *effect = DROPEFFECT_NONE;
    else if (m_folder)
        m_folder->DragEffect(&m_format, effect, screen, keyState, formats.get(), m_window);
    m_effect = *effect;
}

pf::HResult CI_DropTarget::DragEnter(IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    if (!data || !effect)
        return pf::S_OK;
    m_data = pf::ComPtr<IDataObject>(data);
    m_keyState = keyState;
    // If the formats cannot be listed, choose returns early and this value stands, so a Drop that
    // follows is refused.
    m_effect = DROPEFFECT_NONE;
    choose(keyState, screen, effect);
    return pf::S_OK;
}

pf::HResult CI_DropTarget::DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    if (!effect)
        return pf::S_OK;
    if (m_folder && m_window) {
        for (ILinkNodeView *view : m_folder->views())
            if (view->ListWindow() == m_window)
                view->AutoScroll(screen);
    }
    choose(keyState, screen, effect);
    return pf::S_OK;
}

void CI_DropTarget::clearHighlights()
{
    if (!m_folder || !m_window)
        return;
    for (ILinkNodeView *view : m_folder->views())
        if (view->ListWindow() == m_window)
            view->SetDropHighlight(-1, false);
}

pf::HResult CI_DropTarget::DragLeave()
{
    clearHighlights();
    m_keyState = 0;
    m_data = nullptr;
    return pf::S_OK;
}

pf::HResult CI_DropTarget::Drop(IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *)
{
    // With no effect chosen the drop ends as a leave does, and the folder never hears of it.
    if (m_effect == DROPEFFECT_NONE || !m_folder) {
        DragLeave();
        return pf::S_FALSE;
    }
    clearHighlights();
    LinkDrop drop;
    drop.owner = m_window;
    // The buttons the drag began with (a right-button drag asks).
    drop.keyState = m_keyState | keyState;
    drop.effect = m_effect;
    drop.screen = screen;
    drop.format = m_format;
    drop.data = data ? data : m_data.get();
    drop.paste = false;
    // Both live through the drop, whatever it releases.
    const pf::ComPtr<CSF_Node> folder = m_folder;
    const pf::ComPtr<IDataObject> keep(drop.data);
    const pf::HResult r = folder->DropItems(drop);
    m_data = nullptr;
    m_keyState = 0;
    return r;
}
