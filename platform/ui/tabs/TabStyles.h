#pragma once
// The tab style table: every tab look of the program is a style index 0..29,
// each a family (the tab shape), the side the strip lies on and a variant.
// Headless.
//
// Sides, as the table numbers them: 1 top, 2 bottom, 3 left, 4 right, 0 none.
// The strip's own position numbering (TabPositionFromStyle) is 1 top,
// 2 right, 3 bottom, 4 left.
//
// The nine families, as TabStrip draws them:
//   1 rounded   tabs with rounded outer corners; the current one is a little
//               larger and open towards the page
//   2 slanted   trapezoids whose sides lean outwards towards the page
//   3 buttons   a row of separate push buttons, the current one pressed; the
//               family has no side (style 12)
//   4 flat      flat cells divided by thin lines; the current one carries a
//               3-pixel bar on its page side
//   5 boxed     rectangles with a raised 3-D frame, the current one sunken
//   6 folder    rectangles with one cut corner, as on file folders
//   7 bevelled  buttons with a broad bevel, the current one inverted
//   8 notched   rectangles with a notch on their leading edge
//   9 sheet     spreadsheet tabs: flat trapezoids, the current one white
// Variant 1 on the left or right side lays the text upright and stacks the
// tabs (images beside the text, placement codes 3 and 4); every other style
// runs the text along the strip (placement codes 7 and 8). On the top and
// bottom the variant changes nothing of the shape.

namespace pf::ui {

struct TabStyleParams
{
    int family = 0;
    int side = 0;
    int variant = 0;
};

constexpr int tabStyleCount = 30;

// False, and all three zero, for a style outside 0..29.
bool GetTabStyleParams(int style, int *family, int *side, int *variant);
// The style with these three, -1 when the table has none; family 3 gives 12
// whatever the side and variant.
int GetTabStyleIndex(int family, int side, int variant);
// 0 for a style the table does not know.
int GetTabStyleSide(int style);
// The strip position: 1 top, 2 right, 3 bottom, 4 left, 0 none.
int TabPositionFromStyle(int style);
// The left/right variant-1 styles (1, 3, 7, 9, 16, 19, 25, 26).
bool IsUprightSideStyle(int style);
// Placement code for a style: 7 and 3 are the "before the text" codes,
// 8 and 4 the "after the text" codes; other codes are kept.
int PlacementForStyle(int style, int placement);

} // namespace pf::ui
