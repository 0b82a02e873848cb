#pragma once
// The picture of drags of items out of a panel's panes: a drag image with a
// small cursor picture merged into it that shows the drop effect, or
// outline rectangles over the main frame with a changing cursor. This is
// the feedback side of the drop source (GiveDragFeedback, QueryDragEnd);
// the panels' drop targets say which drop kind they would take, and menus
// and message boxes hide the picture meanwhile (SuspendDragImage).
//
// The drawing is the window layer's (IDragPicture): the image is the drag's
// own pixmap, which follows the pointer everywhere, the outlines an overlay
// of the main frame that the mouse passes through. This class only decides.
// Threading: the main thread only (inside the drag loop).

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QList>
#include <QPoint>
#include <QRect>

// The cursor pictures: 0 the plain arrow, 1..6 C1..C6.
namespace dragpicture {
constexpr int Arrow = 0;
constexpr int NoDrop = 1; // C1
constexpr int Copy = 2; // C2
constexpr int Move = 3; // C3
constexpr int Link = 4; // C4
constexpr int Kind5 = 5; // C5
constexpr int Kind6 = 6; // C6
} // namespace dragpicture

// One outline: the item's rectangle and its inner one, in the main frame's
// co-ordinates.
struct DragOutline
{
    pf::u32 value = 0;
    QRect item;
    QRect inner;
};

// What the window layer does for the feedback.
class IDragPicture
{
public:
    virtual ~IDragPicture() = default;
    // Image mode: the picture merged into the drag image; outline mode: the
    // cursor.
    virtual void setPicture(int picture) = 0;
    // Shows the image or the outlines at the point (first time or moved).
    virtual void showAt(const QPoint &point) = 0;
    virtual void hide() = 0;
    // Back to the cursor of the drag's start (outline mode) or the default
    // cursors.
    virtual void restoreCursor() = 0;
};

// The drop kind a panel's drop target would take for the drag source kind.
class IDragDropKind
{
public:
    virtual ~IDragDropKind() = default;
    virtual int DropKindFor(int dragSourceKind) = 0;
};

class CDragFeedback
{
public:
    static constexpr pf::u32 kNoEffectYet = 4096;
    enum Kind { None = 0, TreeDrag = 0x9000, ListDrag = 0xA000 };

    explicit CDragFeedback(IDragPicture *picture)
        : m_picture(picture)
    {
    }
    // The drawing side (set before a drag begins).
    void setPicture(IDragPicture *picture) { m_picture = picture; }
    IDragPicture *picture() const { return m_picture; }
    Kind kind() const { return m_kind; }

    // Begins a drag's feedback. Outline mode needs outlines: without any the
    // drag does not start (false).
    bool Begin(Kind kind, int sourceKind, bool outlineMode, QList<DragOutline> outlines);
    // Resets every drag member.
    void End();

    // The feedback step for the effect with the pointer over the main frame
    // (or not) at `point`: S_OK when the picture was set here,
    // DRAGDROP_S_USEDEFAULTCURSORS otherwise.
    pf::HResult GiveDragFeedback(pf::u32 effect, bool overFrame, const QPoint &point);
    // The release: the picture goes; DRAGDROP_S_CANCEL when the source view
    // refuses the drop for the keys.
    pf::HResult QueryDragEnd(bool sourceRefuses);
    void HideDragImage();
    // True hides a shown picture, false shows it again at the point; true
    // when something changed.
    bool SuspendDragImage(bool hide, const QPoint &point = {});

    void SetDropTarget(IDragDropKind *target);
    int ClearDropTarget(int);
    void setForcedEffect(int effect) { m_forced = effect; }

    bool IsDragging() const { return m_kind == TreeDrag || m_kind == ListDrag; }
    int GetDragSourceKind() const { return m_sourceKind; }
    bool isShown() const { return m_shown; }
    bool isSuspended() const { return m_suspended; }
    bool outlineMode() const { return m_outlineMode; }
    const QList<DragOutline> &outlines() const { return m_outlines; }
    int lastDropKind() const { return m_lastDropKind; }
    IDragDropKind *dropTarget() const { return m_target; }
    pf::u32 lastEffect() const { return m_lastEffect; }

private:
    IDragPicture *m_picture;
    IDragDropKind *m_target = nullptr;
    Kind m_kind = None;
    int m_sourceKind = 0;
    bool m_outlineMode = false;
    QList<DragOutline> m_outlines;
    bool m_shown = false;
    bool m_suspended = false;
    bool m_cursorChanged = false;
    QPoint m_lastPoint;
    int m_lastDropKind = 0;
    pf::u32 m_lastEffect = kNoEffectYet;
    int m_forced = -1;
    bool m_lastOverFrame = false;
};
