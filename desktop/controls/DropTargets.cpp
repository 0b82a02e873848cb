/*
 * Connects drag and drop to the program's own interfaces. A target is registered on a window
 * through RegisterOn and passes each drag event to its owner or callback, or refuses it; Revoke
 * ends the registration. The data object arrives with DragEnter and is kept, without a reference,
 * for the DragOver calls, until DragLeave or Drop clears it. On the source side CCtrlDropSource
 * decides from keys and buttons whether a drag goes on, drops or is cancelled.
 */
#include "desktop/controls/DropTargets.h"

#include <QWidget>

using namespace pf;
using namespace pf::dnd;

HResult CDropTargetBase::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
}

bool CDropTargetBase::RegisterOn(QWidget *window)
{
    if (!window)
        return false;
    m_window = window;
    m_windowGiven = true;
    return RegisterDragDrop(window, this) == S_OK;
}

void CDropTargetBase::Revoke()
{
    // Keeps the object alive through the revoke, which drops the window's
    // reference.
    addRef();
    // The window may have been destroyed, which empties the QPointer, or may carry another target
    // by now; that one must not be revoked.
    if (QWidget *w = m_window.data(); w && registeredDropTarget(w) == this)
        RevokeDragDrop(w);
    m_window.clear();
    // This may be the last reference, so no member may be touched after it.
    release();
}

CDropTargetImpl::CDropTargetImpl(CFolderPanelViewBase *owner)
    : m_owner(owner)
{
}

CDropTargetImpl::~CDropTargetImpl() = default;

void CDropTargetImpl::SetOwner(CFolderPanelViewBase *owner)
{
    if (owner != m_owner.get())
        m_owner = pf::ComPtr<CFolderPanelViewBase>(owner);
}

HResult CDropTargetImpl::DragEnter(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (!m_owner) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Stored before the scroll test, so that DragOver has the object even when this call returns
    // early.
    m_data = data;
    if (m_owner->OnDragScroll(keyState, screen, effect) < 0)
        return S_OK;
    // The scroll bit is taken out while the owner answers and put back afterwards: a scroll plus
    // an answer of DROPEFFECT_COPY yields both bits.
    const u32 scrolled = *effect & DROPEFFECT_SCROLL;
    *effect &= ~DROPEFFECT_SCROLL;
    const HResult r = m_owner->OnDragEnter(m_data, keyState, screen, effect);
    *effect |= scrolled;
    return r;
}

HResult CDropTargetImpl::DragOver(u32 keyState, QPoint screen, u32 *effect)
{
    if (!m_owner)
        return E_FAIL;
    if (m_owner->OnDragScroll(keyState, screen, effect) < 0)
        return S_OK;
    const u32 scrolled = *effect & DROPEFFECT_SCROLL;
    *effect &= ~DROPEFFECT_SCROLL;
    const HResult r = m_owner->OnDragOver(m_data, keyState, screen, effect);
    *effect |= scrolled;
    return r;
}

HResult CDropTargetImpl::DragLeave()
{
    if (m_owner)
        m_owner->OnDragLeave();
    m_data = nullptr;
    return S_OK;
}

HResult CDropTargetImpl::Drop(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (!m_owner)
        return E_FAIL;
    m_data = nullptr;
    return m_owner->OnDrop(data, keyState, screen, effect);
}

HResult CNullDropTarget::DragEnter(IDataObject *, u32, QPoint, u32 *effect)
{
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HResult CNullDropTarget::DragOver(u32, QPoint, u32 *effect)
{
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HResult CNullDropTarget::Drop(IDataObject *, u32, QPoint, u32 *effect)
{
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

bool CCallbackDropTarget::Register(QWidget *window, IDropTargetCallback *callback)
{
    if (!window || !callback)
        return false;
    // Set before registering, since events use the callback as soon as the window accepts drags.
    m_callback = callback;
    return RegisterOn(window);
}

HResult CCallbackDropTarget::DragEnter(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (!m_callback) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    m_data = data;
    return m_callback->OnDragEnter(m_window.data(), data, keyState, screen, effect);
}

HResult CCallbackDropTarget::DragOver(u32 keyState, QPoint screen, u32 *effect)
{
    return m_callback->OnDragOver(m_window.data(), m_data, keyState, screen, effect);
}

HResult CCallbackDropTarget::DragLeave()
{
    m_callback->OnDragLeave(m_window.data());
    m_data = nullptr;
    return S_OK;
}

HResult CCallbackDropTarget::Drop(IDataObject *, u32 keyState, QPoint screen, u32 *effect)
{
    // Hands on the object remembered by DragEnter and forgets it before the call, so no stale
    // pointer outlasts the drop.
    IDataObject *data = std::exchange(m_data, nullptr);
    return m_callback->OnDrop(m_window.data(), data, keyState, screen, effect);
}

CCtrlDropSource::CCtrlDropSource(CDragSourceOwner *owner)
    : RefCounted(0)
    , m_owner(owner)
{
}

HResult CCtrlDropSource::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropSource>(IID_IDropSource, this) });
}

HResult CCtrlDropSource::QueryContinueDrag(bool escapePressed, u32 keyState)
{
    HResult r = S_OK;
    // Cancelling is tested before releasing: Escape wins, and so does pressing the second button
    // during a drag. Otherwise the drag drops once the button that began it is up, and only then
    // is the owner asked, who can still turn the drop into a cancel.
    if (escapePressed || (keyState & (MK_LBUTTON | MK_RBUTTON)) == (MK_LBUTTON | MK_RBUTTON))
        r = DRAGDROP_S_CANCEL;
    else if (!(keyState & (m_button == Qt::RightButton ? MK_RBUTTON : MK_LBUTTON)))
        r = DRAGDROP_S_DROP;
    if (r == DRAGDROP_S_DROP && m_owner)
        return m_owner->QueryDragEnd(m_button) ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return r;
}

HResult CCtrlDropSource::GiveFeedback(u32 effect)
{
    return m_owner ? m_owner->GiveDragFeedback(effect) : DRAGDROP_S_USEDEFAULTCURSORS;
}

void CCtrlDropSource::OnBeginDrag(QPoint cursor, Qt::MouseButton button)
{
    m_button = button;
    // A rectangle set beforehand is kept. Both corners belong to a QRect, so a cursor at x = 100
    // gives 95 to 104, and 94 or 105 is outside.
    if (m_startRect.isEmpty())
        m_startRect = QRect(QPoint(cursor.x() - 5, cursor.y() - 5), QPoint(cursor.x() + 4, cursor.y() + 4));
}

bool CCtrlDropSource::HasLeftStartRect(QPoint cursor) const
{
    return !m_startRect.contains(cursor);
}
