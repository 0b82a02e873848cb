/*
 * Divides a W by H area into a row strip, a tab strip, the margins beside them, a corner and the
 * remaining page. Sides are 1 top, 2 bottom, 3 left and 4 right, and the two together choose the
 * case. Rectangles are left, top, right, bottom, with right and bottom exclusive, so neighbours
 * share an edge value. Within a case the row comes first, as later rectangles are derived from it.
 * Examples below use W 300, H 200, row offset 2, row thickness 20, tab gap 3 and tab thickness 24.
 */
#include "desktop/controls/core/Tab2DLayout.h"

Tab2DLayout computeTab2DLayout(const Tab2DLayoutInput &in)
{
    const int W = in.width;
    const int H = in.height;
    // A hidden strip gets thickness, offset and gap 0, so its rectangles collapse and the cases
    // need no tests for it.
    const int T = in.showTabs ? (in.tabThickness > 0 ? in.tabThickness : in.defaultThickness) : 0;
    const int R = in.showRows ? (in.rowThickness > 0 ? in.rowThickness : 20) : 0;
    const int a = in.showRows ? in.rowOffset : 0;
    const int g = in.showTabs ? in.tabGap : 0;
    // The length the row gives up at the end where a tab strip crosses it: 3 + 24 = 27 in the
    // example. It matters only when one strip is horizontal and the other vertical.
    const int s = in.noRowIndent ? 0 : g + T;
    // The row's outer edge when it lies at the bottom (198) or at the right (298).
    const int b = H - a;
    const int r = W - a;
    Tab2DLayout o;
    WinRect &row = o.row;
    WinRect &tab = o.tab;
    // Row side 1 with tab side 3 gives 13.
    switch (in.rowSide * 10 + in.tabSide) {
    // Stacked from the top: row 2 to 22, gap to 25, tabs to 49, page from 49 to 200.
    case 11:
        row = { 0, a, W, a + R };
        tab = { 0, row.bottom + g, W, row.bottom + g + T };
        o.page = { 0, tab.bottom, W, H };
        o.rowArea = { 0, 0, W, a };
        o.tabArea = { 0, row.bottom, W, row.bottom + g };
        break;
    // The tab gap lies on the outer edge: tabs 173 to 197, margin to 200, page 22 to 173.
    case 12:
        row = { 0, a, W, a + R };
        tab = { 0, H - g - T, W, H - g };
        o.page = { 0, row.bottom, W, tab.top };
        o.rowArea = { 0, 0, W, a };
        o.tabArea = { 0, H - g, W, H };
        break;
    // The row starts at x 27, where the tab column ends, and the tabs start at y 22, below the
    // row.
    case 13:
        row = { s, a, W, a + R };
        tab = { g, row.bottom, g + T, H };
        o.page = { tab.right, row.bottom, W, H };
        o.rowArea = { s, 0, W, a };
        o.tabArea = { 0, row.bottom, g, H };
        o.corner = { 0, 0, tab.right, row.bottom };
        break;
    case 14:
        row = { 0, a, W - s, a + R };
        tab = { W - g - T, row.bottom, W - g, H };
        o.page = { 0, row.bottom, tab.left, H };
        o.rowArea = { 0, 0, W - s, a };
        o.tabArea = { W - g, row.bottom, W, H };
        // Begins where the row ends, so it has no width when the row is not indented.
        o.corner = { row.right, 0, W, tab.top };
        break;
    case 21:
        row = { 0, b - R, W, b };
        tab = { 0, g, W, g + T };
        o.page = { 0, tab.bottom, W, row.top };
        o.rowArea = { 0, b, W, H };
        o.tabArea = { 0, 0, W, g };
        break;
    // Stacked from the bottom: row 178 to 198, tabs 151 to 175, and the page ends at 151.
    case 22:
        row = { 0, b - R, W, b };
        tab = { 0, row.top - g - T, W, row.top - g };
        o.page = { 0, 0, W, tab.top };
        o.rowArea = { 0, b, W, H };
        o.tabArea = { 0, row.top - g, W, row.top };
        break;
    case 23:
        row = { s, b - R, W, b };
        tab = { g, 0, g + T, row.top };
        o.page = { tab.right, 0, W, row.top };
        o.rowArea = { s, b, W, H };
        o.tabArea = { 0, 0, g, row.top };
        o.corner = { 0, tab.bottom, row.left, H };
        break;
    case 24:
        row = { 0, b - R, W - s, b };
        tab = { W - g - T, 0, W - g, row.top };
        o.page = { 0, 0, tab.left, row.top };
        o.rowArea = { 0, b, W - s, H };
        o.tabArea = { W - g, 0, W, row.top };
        o.corner = { row.right, tab.bottom, W, H };
        break;
    // The row is now a column from x 2 to 22 that starts at y 27, and the tabs run to its right
    // along the top.
    case 31:
        row = { a, s, a + R, H };
        tab = { row.right, g, W, g + T };
        o.page = { row.right, tab.bottom, W, H };
        o.rowArea = { 0, s, a, H };
        o.tabArea = { row.right, 0, W, g };
        o.corner = { 0, 0, tab.left, row.top };
        break;
    case 32:
        row = { a, 0, a + R, H - s };
        tab = { row.right, H - g - T, W, H - g };
        o.page = { row.right, 0, W, tab.top };
        o.rowArea = { 0, 0, a, H - s };
        o.tabArea = { row.right, H - g, W, H };
        o.corner = { 0, row.bottom, tab.left, H };
        break;
    // Two columns side by side: row 2 to 22, tabs 25 to 49, page from 49.
    case 33:
        row = { a, 0, a + R, H };
        tab = { row.right + g, 0, row.right + g + T, H };
        o.page = { tab.right, 0, W, H };
        o.rowArea = { 0, 0, a, H };
        o.tabArea = { row.right, 0, row.right + g, H };
        break;
    case 34:
        row = { a, 0, a + R, H };
        tab = { W - g - T, 0, W - g, H };
        o.page = { row.right, 0, tab.left, H };
        o.rowArea = { 0, 0, a, H };
        o.tabArea = { W - g, 0, W, H };
        break;
    // The row column spans x 278 to 298, and both tabs and page stop at 278.
    case 41:
        row = { r - R, s, r, H };
        tab = { 0, g, row.left, g + T };
        o.page = { 0, tab.bottom, row.left, H };
        o.rowArea = { r, s, W, H };
        o.tabArea = { 0, 0, row.left, g };
        o.corner = { tab.right, 0, W, row.top };
        break;
    case 42:
        row = { r - R, 0, r, H - s };
        tab = { 0, H - g - T, row.left, H - g };
        o.page = { 0, 0, row.left, tab.top };
        o.rowArea = { r, 0, W, H - s };
        o.tabArea = { 0, H - g, row.left, H };
        o.corner = { tab.right, row.bottom, W, H };
        break;
    case 43:
        row = { r - R, 0, r, H };
        tab = { g, 0, g + T, H };
        o.page = { tab.right, 0, row.left, H };
        o.rowArea = { r, 0, W, H };
        o.tabArea = { 0, 0, g, H };
        break;
    // Columns counted from the right: row from 278, tabs 251 to 275, page up to 251.
    case 44:
        row = { r - R, 0, r, H };
        tab = { row.left - g - T, 0, row.left - g, H };
        o.page = { 0, 0, tab.left, H };
        o.rowArea = { r, 0, W, H };
        o.tabArea = { row.left - g, 0, row.left, H };
        break;
    // An unknown side gives the page the whole area and leaves the other rectangles at their
    // defaults.
    default:
        o.page = { 0, 0, W, H };
        break;
    }
    return o;
}
