#pragma once
// A drag of items out of a panel's list or tree pane, as the pane's view
// asks the Desktop Manager to run it: the Desktop Manager keeps the
// feedback (CDragFeedback) and the window layer runs the drag loop and
// draws (IPaneDragLoop). The view reaches the Desktop Manager through its
// panel's owner (IPaneDragHost).
// Threading: the main thread only.

#include "desktop/manager/DragFeedback.h"
#include "platform/dnd/DataObject.h"

#include <QImage>

#include <functional>
#include <optional>

class QWidget;

namespace pf::dnd {
class IDropSource;
}

struct PaneDragRequest
{
    CDragFeedback::Kind kind = CDragFeedback::ListDrag;
    // The dragged items (a reference is taken for the drag).
    pf::dnd::IDataObject *data = nullptr;
    pf::u32 okEffects = 7;
    int sourceKind = 0;
    // Outlines instead of an image (several icons of a list): in screen
    // co-ordinates; an outline drag without any does not start.
    bool outlineMode = false;
    QList<DragOutline> outlines;
    // Image mode: the picture of the items and the point of it under the pointer.
    QImage image;
    QPoint hotSpot;
    // The window the drag starts from, and the press point (screen; none:
    // where the pointer is when the drag starts).
    QWidget *source = nullptr;
    std::optional<QPoint> startPoint;
    // The source refuses a drop made with these keys (the drag ends cancelled).
    std::function<bool(pf::u32 keyState)> refuses;
};

// The window layer: runs Qt's drag loop with the picture, the per-effect
// cursors and the outline overlay of the main frame.
class IPaneDragLoop
{
public:
    virtual ~IPaneDragLoop() = default;
    // The drawing side of the feedback.
    virtual IDragPicture *picture() = 0;
    // Whether the pointer is over the main frame, and where in its co-ordinates.
    virtual bool pointerOverFrame(QPoint *framePoint) const = 0;
    // Screen to main-frame co-ordinates.
    virtual QPoint toFrame(const QPoint &screen) const = 0;
    // Runs the drag loop: DRAGDROP_S_DROP with *effect, or DRAGDROP_S_CANCEL.
    virtual pf::HResult Run(const PaneDragRequest &request, pf::dnd::IDropSource *source, pf::u32 *effect)
        = 0;
};

class IPaneDragHost
{
public:
    virtual ~IPaneDragHost() = default;
    // Runs the drag; DRAGDROP_S_DROP with the effect done, DRAGDROP_S_CANCEL,
    // or E_FAIL when it could not start (nothing to drag, no window layer).
    virtual pf::HResult RunPaneDrag(const PaneDragRequest &request, pf::u32 *effect) = 0;
};
