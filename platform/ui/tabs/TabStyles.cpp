/*
 * Maps a style number to its family, side and variant through one constant table, and back again
 * by a linear search. The other helpers read the side from that table and turn it into the strip's
 * position number, the upright test and the matching placement code.
 */
#include "platform/ui/tabs/TabStyles.h"

namespace pf::ui {

namespace {

constexpr TabStyleParams kTable[tabStyleCount] = {
    { 1, 1, 1 }, { 1, 3, 1 }, { 1, 3, 2 }, { 1, 4, 1 }, { 1, 4, 2 }, { 1, 2, 1 }, // 0-5
    { 2, 1, 1 }, { 2, 3, 1 }, { 2, 3, 2 }, { 2, 4, 1 }, { 2, 4, 2 }, { 2, 2, 1 }, // 6-11
    { 3, 0, 1 }, { 5, 1, 1 }, { 5, 2, 1 }, { 7, 2, 1 }, { 7, 4, 1 }, { 7, 4, 2 }, // 12-17
    { 8, 2, 1 }, { 8, 4, 1 }, { 8, 4, 2 }, { 4, 1, 1 }, { 4, 3, 2 }, { 4, 4, 2 }, // 18-23
    { 4, 2, 1 }, { 4, 3, 1 }, { 4, 4, 1 }, { 6, 1, 1 }, { 6, 2, 1 }, { 9, 2, 1 }, // 24-29
};

} // namespace

bool GetTabStyleParams(int style, int *family, int *side, int *variant)
{
    *family = *side = *variant = 0;
    if (style < 0 || style >= tabStyleCount)
        return false;
    *family = kTable[style].family;
    *side = kTable[style].side;
    *variant = kTable[style].variant;
    return true;
}

int GetTabStyleIndex(int family, int side, int variant)
{
    // Style 12 is the table's one row of this family, with side 0, so a caller's side would find
    // nothing.
    if (family == 3)
        return 12;
    for (int i = 0; i < tabStyleCount; ++i) {
        if (kTable[i].family == family && kTable[i].side == side && kTable[i].variant == variant)
            return i;
    }
    return -1;
}

int GetTabStyleSide(int style)
{
    return style >= 0 && style < tabStyleCount ? kTable[style].side : 0;
}

int TabPositionFromStyle(int style)
{
    switch (GetTabStyleSide(style)) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 2;
    default:
        return 0;
    }
}

bool IsUprightSideStyle(int style)
{
    const int side = GetTabStyleSide(style);
    // The side test comes first: an unknown style gives side 0, so kTable is not read out of
    // range.
    return (side == 3 || side == 4) && kTable[style].variant == 1;
}

int PlacementForStyle(int style, int placement)
{
    const bool upright = IsUprightSideStyle(style);
    // Style 1 (side 3, variant 1) turns 7 into 3; style 0 turns 3 back into 7.
    if (placement == 3 || placement == 7)
        return upright ? 3 : 7;
    if (placement == 4 || placement == 8)
        return upright ? 4 : 8;
    return placement;
}

} // namespace pf::ui
