#pragma once
// What a drag shows: the picture that follows the pointer with its hot
// spot, and a cursor per effect (copy, move, link; none uses the "none"
// entry under DROPEFFECT_NONE where the window system lets it).

#include "platform/core/Types.h"

#include <QMap>
#include <QPixmap>
#include <QPoint>

namespace pf::dnd {

struct DragLook
{
    QPixmap pixmap;
    QPoint hotSpot;
    QMap<u32, QPixmap> cursors;
};

} // namespace pf::dnd
