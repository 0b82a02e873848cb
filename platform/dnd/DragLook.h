#pragma once
// What a drag shows: the picture that follows the pointer with its hot
// spot, and a cursor per effect (copy, move, link; none uses the "none"
// entry under DROPEFFECT_NONE where the window system lets it), and a
// word when the drag begins.

#include "platform/core/Types.h"

#include <QMap>

#include <QPixmap>
#include <QPoint>
#include <functional>

class QDrag;

namespace pf::dnd {

struct DragLook
{
    QPixmap pixmap;
    QPoint hotSpot;
    QMap<u32, QPixmap> cursors;
    // Told of the drag object before its loop runs, so that the picture and
    // cursors can change while it runs (the object goes when the loop ends).
    std::function<void(QDrag *drag)> begun;
};

} // namespace pf::dnd
