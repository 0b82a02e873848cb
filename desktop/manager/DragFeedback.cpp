/*
 * Decides which picture a drag shows and when it is shown, hidden or given back, and leaves the
 * drawing to IDragPicture. Begin opens a drag, GiveDragFeedback runs at each step of it, and End
 * resets the state. The last effect, drop kind and point are remembered so that the picture is
 * touched only on a change.
 */
#include "desktop/manager/DragFeedback.h"

#include "platform/dnd/ui/DragDrop.h"

using namespace pf::dnd;

namespace {

int pictureForEffect(pf::u32 effect)
{
    switch (effect) {
    case DROPEFFECT_NONE:
        return dragpicture::NoDrop;
    case DROPEFFECT_COPY:
        return dragpicture::Copy;
    case DROPEFFECT_MOVE:
        return dragpicture::Move;
    case DROPEFFECT_LINK:
        return dragpicture::Link;
    default:
        return -1;
    }
}

} // namespace

bool CDragFeedback::Begin(Kind kind, int sourceKind, bool outlineMode, QList<DragOutline> outlines)
{
    // Resetting first means that a refused Begin also ends the previous drag.
    End();
    if (outlineMode && outlines.isEmpty())
        return false;
    m_kind = kind;
    m_sourceKind = sourceKind;
    m_outlineMode = outlineMode;
    m_outlines = std::move(outlines);
    return true;
}

void CDragFeedback::End()
{
    // Hiding must come before the resets below, because HideDragImage acts on these two flags.
    if (m_shown || m_cursorChanged)
        HideDragImage();
    m_kind = None;
    m_sourceKind = 0;
    m_outlineMode = false;
    m_outlines.clear();
    m_shown = false;
    m_suspended = false;
    m_cursorChanged = false;
    m_lastDropKind = 0;
    m_lastEffect = kNoEffectYet;
    m_forced = -1;
    m_target = nullptr;
    m_lastOverFrame = false;
}

pf::HResult CDragFeedback::GiveDragFeedback(pf::u32 effect, bool overFrame, const QPoint &point)
{
    // A forced effect replaces the low three bits and keeps the rest, such as the scroll flag:
    // effect 3 forced to 2 becomes 2.
    if (m_forced != -1)
        effect = (effect & ~pf::u32(7)) | (pf::u32(m_forced) & 7);
    if (m_suspended)
        return pf::S_OK;
    if (overFrame != m_lastOverFrame) {
        m_lastOverFrame = overFrame;
        // Crossing the frame's edge forgets the effect, so the next step sets its picture again
        // even if the effect is the same.
        m_lastEffect = kNoEffectYet;
    }
    if (!overFrame) {
        HideDragImage();
        m_lastEffect = kNoEffectYet;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    const pf::u32 e = effect & ~DROPEFFECT_SCROLL;
    if (m_target) {
        int kind = m_target->DropKindFor(m_sourceKind);
        // Kind 6 falls back to the no-drop picture in outline mode or when the effect is none.
        if (kind == 6 && (m_outlineMode || e == DROPEFFECT_NONE))
            kind = 1;
        if (kind != m_lastDropKind) {
            const bool shows
                = m_outlineMode ? (kind == 1 || kind == 5) : (kind == 1 || kind == 5 || kind == 6);
            if (shows)
                m_picture->setPicture(kind);
            m_lastDropKind = kind;
            m_cursorChanged = true;
        }
    } else if (e != m_lastEffect) {
        const int picture = pictureForEffect(e);
        if (picture >= 0) {
            m_picture->setPicture(picture);
            m_cursorChanged = true;
        }
        m_lastEffect = e;
    }
    if (!m_shown || point != m_lastPoint) {
        m_picture->showAt(point);
        m_shown = true;
        m_lastPoint = point;
    }
    return pf::S_OK;
}

pf::HResult CDragFeedback::QueryDragEnd(bool sourceRefuses)
{
    // Outlines stay up at the release; End takes them away.
    if (m_shown && !m_outlineMode) {
        m_picture->hide();
        m_shown = false;
    }
    return (m_kind == ListDrag && sourceRefuses) ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

void CDragFeedback::HideDragImage()
{
    if (m_shown)
        m_picture->hide();
    if (m_cursorChanged)
        m_picture->restoreCursor();
    m_shown = false;
    m_cursorChanged = false;
}

bool CDragFeedback::SuspendDragImage(bool hide, const QPoint &point)
{
    if (!m_suspended && m_shown && hide) {
        m_picture->hide();
        // m_shown stays true during a suspension; the branch below needs it to show the picture
        // again.
        m_suspended = true;
        return true;
    }
    if (m_suspended && m_shown && !hide) {
        m_picture->showAt(point);
        m_lastPoint = point;
        m_suspended = false;
        return true;
    }
    return false;
}

void CDragFeedback::SetDropTarget(IDragDropKind *target)
{
    m_target = target;
    m_lastEffect = kNoEffectYet;
}

int CDragFeedback::ClearDropTarget(int)
{
    m_target = nullptr;
    m_lastDropKind = 0;
    m_lastEffect = kNoEffectYet;
    return 0;
}
