#pragma once
// LOGFONT <-> QFont: a negative height is the pixel size, a positive one
// the cell height (taken as the pixel size too); weight 100-900 maps
// directly; escapement 2700 with orientation 900 is vertical text (top to
// bottom), which QFont cannot hold: `vertical` says so. Faces are matched by
// fontconfig when the font is used.

#include "platform/ui/menu/LogFont.h"

#include <QFont>

namespace pf::ui {

QFont fontFromLogFont(const LogFont &lf, bool *vertical = nullptr);
LogFont logFontFromFont(const QFont &font, bool vertical = false);

} // namespace pf::ui
