#pragma once
// The pictures of the wizards, by resource id: 722 the tall picture of the
// start and finish pages, 724 the header picture. A null pixmap for any other
// id, so callers take their "did not load" path.

#include <QPixmap>

QPixmap wizardBitmap(int resourceId);
