#pragma once
// The program's own pictures by resource id: icons drawn at any size, the
// two strips of reserved images (854 large, 855 small, 39 images side by
// side on magenta), the two strips of object kinds (609 at 16 x 16, 654 at
// 22 x 22, 40 images on magenta), the default background bitmap 27754,
// the sample web page 28055 and the Link Manager's own link icons 28056.
// Drawn in code, so the same id always gives the same pixels.
//
// Threading: any thread (no shared state). Errors: a null image for an id
// the program has no picture for.

#include <QImage>

namespace BuiltInPictures {

constexpr int largeStripId = 854;
constexpr int smallStripId = 855;
constexpr int stripImageCount = 39;
constexpr int defaultBitmapId = 27754;
constexpr int kindSmallStripId = 609;
constexpr int kindLargeStripId = 654;
constexpr int kindStripImageCount = 40;
// The skin preview's sample web page.
constexpr int sampleWebPageId = 28055;
// The Link Manager's own link icons: 16 x 16 on magenta, 1 an RSS feed,
// 2 a news-search query (0 a plain link).
constexpr int linkManagerIconsId = 28056;
constexpr int linkManagerIconCount = 3;
// The kinds of assigned shortcuts (16 x 16 on white: 0 unused, 1 system ..
// 6 user-defined command) and the list header's sort marks (16 x 16 on
// white: 0 none, 1 ascending, 2 descending).
constexpr int shortcutKindsId = 450;
constexpr int shortcutKindCount = 7;
constexpr int sortMarksId = 447;
constexpr int sortMarkCount = 3;
// The export and import expert pages' tab pictures: 22 x 22 on magenta,
// 0 cabinets .. 5 bitmaps, 6 the summary, 9 the destination files.
constexpr int exchangeTabsId = 28048;
constexpr int exchangeTabCount = 10;
// The search pane's page pictures: 16 x 16 on magenta, one per search kind.
constexpr int searchPagesId = 813;
constexpr int searchPageCount = 3;
// The folder view's tree pane page pictures: 16 x 16 on magenta, one per
// tree kind (section, desktop, bookmark, history, favorites, cabinets).
constexpr int treePanesId = 846;
constexpr int treePaneCount = 6;
// A found headline's state: 16 x 16 on magenta, 1 read, 2 unread, 3 the
// empty result's row, 4 unread and important, 5 read and important.
constexpr int headlineStatesId = 825;
constexpr int headlineStateCount = 6;

// An icon (ARGB, transparent around the picture) of size x size.
QImage Icon(int resource, int size);
// A strip or bitmap resource; null for an unknown id.
QImage Bitmap(int resource);

} // namespace BuiltInPictures
