#pragma once
// The kit's shared toolbar data that the desktop file keeps: the 156-byte
// option record (nine int32 options, then the horizontal and vertical menu
// fonts as LOGFONTA), the rebar layout block, the binding of image strips
// to command ids, and the outside-data test of drops.
//
// SerializeToolbarOptions reads into the kit's globals; SerializeRebarLayout
// reads records per rebar and applies them to the rebars given. Both throw
// the archive's exceptions on short or damaged data; counts are checked
// against the bytes left before anything is allocated.

#include "platform/core/Types.h"

#include <QImage>

#include <vector>

class QMimeData;

namespace pf {
class Archive;
}
namespace pf::ui {
class Rebar;
}

void ResetToolbarOptions();
void SerializeToolbarOptions(pf::Archive &ar);
void SerializeRebarLayout(pf::Archive &ar, const std::vector<pf::ui::Rebar *> &rebars);

struct ToolbarStrips
{
    QImage normal, cold, menu, disabled, disabledMenu;
};
// Binds the images of the strips in order to the ids; false (nothing bound)
// when the normal strip cannot be cut.
bool RegisterToolbarImages(int count, const unsigned *ids, const ToolbarStrips &strips, bool locked);
void ClearToolbarImages();

// Shell items, file contents or plain text (the drops that become user
// commands).
bool IsExternalDropData(const QMimeData *data);
