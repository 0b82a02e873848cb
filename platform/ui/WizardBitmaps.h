#pragma once
// The pictures of the wizards, by resource id: 722 the tall picture of the
// start and finish pages, 724 the header picture, 828 the caption picture
// of the headline copy dialog. A null pixmap for any other
// id, so callers take their "did not load" path.

#include <QPixmap>

QPixmap wizardBitmap(int resourceId);
