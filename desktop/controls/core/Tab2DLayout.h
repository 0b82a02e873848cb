#pragma once
// Where the two-level tab control puts its row strip, its tab strip and its
// page area, and the three areas it paints itself (beside the row strip,
// beside the tab strip, the corner between them), for each of the sixteen
// side combinations. Headless.
//
// Sides: 1 top, 2 bottom, 3 left, 4 right (the style table's numbering).

#include "desktop/controls/core/WinRect.h"

struct Tab2DLayoutInput
{
    int width = 0;
    int height = 0;
    int rowSide = 4;
    int tabSide = 1;
    bool showRows = true;
    bool showTabs = true;
    int rowThickness = 0; // as the row strip reports it (0: the default)
    int tabThickness = 0;
    int defaultThickness = 20;
    int rowOffset = 5;
    int tabGap = 5;
    bool noRowIndent = false;
};

struct Tab2DLayout
{
    WinRect row;
    WinRect tab;
    WinRect page;
    WinRect rowArea;
    WinRect tabArea;
    WinRect corner;
};

Tab2DLayout computeTab2DLayout(const Tab2DLayoutInput &in);
