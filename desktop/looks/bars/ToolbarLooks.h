#pragma once
// The look index of the Toolbar Manager and the look each index makes:
// 0 classic (carrying the kit's "Office 2000" switch), 1 flat, 2 themed,
// 3 Office 2003, 4 Visual Studio 2005, 5 the funny look, 6 the picture
// look, 7 the gradient bars, 8 the gradient buttons, 9 the grey Mac look.

#include "desktop/text/Guid.h"
#include "platform/ui/bars/Look.h"

#include <QImage>

#include <memory>

namespace toolbarlooks {

constexpr int lastIndex = 9;

// The class a look index makes (null above 9 or below 0).
const char *ClassNameOf(int index);
// The look of `index`, or null for an index no look has. `look2000` is the
// switch of the look that was current before (kept only for index 0).
std::unique_ptr<pf::ui::Look> MakeLook(int index, const CGuid &bitmap, int brightness, bool look2000);

// The bitmap store exchanged a picture in use: the picture look takes the
// new one when it holds the old (1), else 0.
int ReplaceBitmapOfCurrentLook(const CGuid &bitmap, const QImage &oldImage, const QImage &newImage);

} // namespace toolbarlooks
