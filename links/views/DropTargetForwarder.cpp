/*
 * Passes the drag calls of one registered window on to an owner, adding the window and, for
 * DragOver, the data object that DragEnter remembered. Register has to come first, as it sets both
 * window and owner; without an owner DragEnter and DragOver report no drop effect and Drop answers
 * S_FALSE.
 */
#include "links/views/DropTargetForwarder.h"

using namespace pf::dnd;

CDropTargetForwarder::CDropTargetForwarder()
    : RefCounted(0)
{
}

bool CDropTargetForwarder::Register(QWidget *window, IDropTargetOwner *owner)
{
    if (!window)
        return false;
    m_context = window;
    m_owner = owner;
    return pf::succeeded(RegisterDragDrop(window, this));
}

pf::HResult CDropTargetForwarder::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
}

pf::HResult CDropTargetForwarder::DragEnter(
    IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    // DragOver is not given the data object, so its bare pointer is kept here until DragLeave or
    // Drop clears it.
    m_data = data;
    if (!m_owner) {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return pf::S_OK;
    }
    return m_owner->Enter(m_context.data(), data, keyState, screen, effect);
}

pf::HResult CDropTargetForwarder::DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    // Without an owner nothing may land here.
    if (!m_owner) {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return pf::S_FALSE;
    }
    return m_owner->Over(m_context.data(), m_data, keyState, screen, effect);
}

pf::HResult CDropTargetForwarder::DragLeave()
{
    m_data = nullptr;
    return m_owner ? m_owner->Leave(m_context.data()) : pf::S_OK;
}

pf::HResult CDropTargetForwarder::Drop(IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    // The remembered pointer goes first; the owner gets the object from this call.
    m_data = nullptr;
    return m_owner ? m_owner->Drop(m_context.data(), data, keyState, screen, effect) : pf::S_FALSE;
}
