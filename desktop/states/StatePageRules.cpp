/*
 * Works out pane contents, window bounds, tab looks and filter bar couplings from the values
 * passed in; nothing is remembered between calls. Two tables drive the view layouts: one folds the
 * set of held panes into one of eight layouts, the other carries the views along when the layout
 * changes, and an array of pane bits serves the test for completeness. The tab functions turn a
 * side and a strip type into one index, and loading and applying both use it, so they touch the
 * same slot of the panel record.
 */
#include "desktop/states/StatePageRules.h"

#include <algorithm>
#include <initializer_list>

namespace statepage {
namespace {

constexpr int none = -1;

// One view transfer between panes. With kNormalRows the source is emptied after each move; with
// kSwitchRows it keeps its view until a later move empties or overwrites it, so a row cannot go
// from one table to the other unchanged.
struct Move
{
    int to;
    int from; // none empties the pane
};

// Cells: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
struct NormalRow
{
    std::initializer_list<pf::i32> flagsIn;
    std::initializer_list<Move> moves; // from -> to, the source left empty
    pf::i32 flagsOut;
    int button;
};

// Bits 1, 2, 4 and 8 stand for panes 0 to 3. No input value occurs in two rows, so the order of
// the rows does not matter. Flags 262 (256 + 4 + 2) hold panes 1 and 2: the view of pane 1 goes to
// 3, that of pane 2 to 0, and the result is 265 (256 + 8 + 1).
const NormalRow kNormalRows[] = {
    { { 1, 257 }, {}, 1, layoutSingle },
    { { 2, 258 }, { { 0, 1 } }, 1, layoutSingle },
    { { 4, 260 }, { { 0, 2 } }, 1, layoutSingle },
    { { 8, 264 }, { { 0, 3 } }, 1, layoutSingle },
    { { 3, 259 }, { { 3, 1 } }, 265, layoutDiagonalKeep },
    { { 262 }, { { 3, 1 }, { 0, 2 } }, 265, layoutDiagonalKeep },
    { { 12, 268 }, { { 0, 2 } }, 265, layoutDiagonalKeep },
    { { 265 }, {}, 265, layoutDiagonalKeep },
    { { 5, 261 }, { { 3, 2 } }, 9, layoutDiagonal },
    { { 6 }, { { 0, 1 }, { 3, 2 } }, 9, layoutDiagonal },
    { { 10, 266 }, { { 0, 1 } }, 9, layoutDiagonal },
    { { 9 }, {}, 9, layoutDiagonal },
    { { 263 }, {}, 263, layoutThreeLeftKeep },
    { { 269 }, { { 1, 3 } }, 263, layoutThreeLeftKeep },
    { { 267 }, {}, 267, layoutThreeRightKeep },
    { { 270 }, { { 0, 2 } }, 267, layoutThreeRightKeep },
    { { 7 }, {}, 7, layoutThreeLeft },
    { { 11 }, { { 2, 3 } }, 7, layoutThreeLeft },
    { { 13 }, {}, 13, layoutThreeBottom },
    { { 14 }, { { 0, 1 } }, 13, layoutThreeBottom },
    { { 15, 271 }, {}, 15, layoutFour },
};

// Indexed by button id minus layoutSingle, so the order must follow the ids. Each value equals the
// flagsOut that kNormalRows gives for the same button.
constexpr std::array<pf::i32, 8> kLayoutFlags { 0x001, 0x109, 0x009, 0x107, 0x10B, 0x007, 0x00D, 0x00F };

// Panes 0..3 in reading order; the pane moves of a switch apply in order.
struct SwitchRow
{
    std::initializer_list<int> to;
    std::initializer_list<int> from;
    std::initializer_list<Move> moves;
};

constexpr int L0 = layoutSingle, L1 = layoutDiagonalKeep, L2 = layoutDiagonal, L3 = layoutThreeLeftKeep,
              L4 = layoutThreeRightKeep, L5 = layoutThreeLeft, L6 = layoutThreeBottom, L7 = layoutFour;

// A pair without a row leaves the views alone: layouts with the same panes (L1 and L2, L3 and L5)
// and every switch to L7. From L6 to L3 the view of pane 3 is copied to 1 and pane 3 is then
// emptied, which turns panes 0, 2, 3 into 0, 1, 2. Copies must precede the emptying of their
// source.
const SwitchRow kSwitchRows[] = {
    { { L0 }, { L1, L2, L3, L4, L5, L6, L7 }, { { 1, none }, { 2, none }, { 3, none } } },
    { { L1, L2 }, { L0 }, { { 3, none } } },
    { { L1, L2 }, { L3, L5 }, { { 3, 1 }, { 2, none }, { 1, none } } },
    { { L1, L2 }, { L4, L6, L7 }, { { 1, none }, { 2, none } } },
    { { L3 }, { L0 }, { { 1, none }, { 2, none } } },
    { { L3 }, { L1, L2, L6 }, { { 1, 3 }, { 3, none } } },
    { { L3 }, { L7 }, { { 3, none } } },
    { { L3 }, { L4 }, { { 2, 3 }, { 3, none } } },
    { { L4 }, { L0 }, { { 1, none }, { 3, none } } },
    { { L4 }, { L1, L2 }, { { 1, none } } },
    { { L4 }, { L3, L5 }, { { 3, 2 }, { 2, none } } },
    { { L4 }, { L7 }, { { 2, none } } },
    { { L4 }, { L6 }, { { 1, 2 }, { 2, none } } },
    { { L5 }, { L0 }, { { 1, none }, { 2, none } } },
    { { L5 }, { L1, L2 }, { { 1, 3 }, { 2, none }, { 3, none } } },
    { { L5 }, { L4 }, { { 2, 3 }, { 3, none } } },
    { { L5 }, { L7 }, { { 3, none } } },
    { { L5 }, { L6 }, { { 1, 3 }, { 3, none } } },
    { { L6 }, { L0 }, { { 2, none }, { 3, none } } },
    { { L6 }, { L1, L2 }, { { 2, none } } },
    { { L6 }, { L3, L5 }, { { 3, 1 }, { 1, none } } },
    { { L6 }, { L7 }, { { 1, none } } },
    { { L6 }, { L4 }, { { 2, 1 }, { 1, none } } },
    { { L7 }, { L0 }, { { 1, none }, { 2, none }, { 3, none } } },
    { { L7 }, { L1, L2 }, { { 1, none }, { 2, none } } },
    { { L7 }, { L3, L5 }, { { 3, none } } },
    { { L7 }, { L4 }, { { 2, none } } },
};

bool Contains(std::initializer_list<int> list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

int NormalizeViewLayout(pf::i32 &paneFlags, PaneViews &views, pf::i32 &maximizedPane)
{
    for (const NormalRow &row : kNormalRows) {
        if (!Contains(row.flagsIn, paneFlags))
            continue;
        for (const Move &m : row.moves) {
            views[size_t(m.to)] = views[size_t(m.from)];
            views[size_t(m.from)] = emptyPane;
            // Tested per move, so the maximized index follows its view even in rows with two
            // moves.
            if (maximizedPane == m.from)
                maximizedPane = m.to;
        }
        paneFlags = row.flagsOut;
        return row.button;
    }
    // Reached when no pane is held (0 or 256) or when bits other than 1, 2, 4, 8 and 256 are set.
    return 0;
}

pf::i32 LayoutPaneFlags(int layoutId)
{
    if (layoutId < layoutSingle || layoutId > layoutFour)
        return 0;
    return kLayoutFlags[size_t(layoutId - layoutSingle)];
}

void SwitchViewLayout(int fromLayout, int toLayout, PaneViews &views)
{
    for (const SwitchRow &row : kSwitchRows) {
        if (!Contains(row.to, toLayout) || !Contains(row.from, fromLayout))
            continue;
        // Panes the new layout adds may still be empty afterwards; IsViewLayoutComplete then says
        // false until a view is dropped there.
        for (const Move &m : row.moves)
            views[size_t(m.to)] = m.from == none ? emptyPane : views[size_t(m.from)];
        return;
    }
}

bool IsViewLayoutComplete(int layoutId, const PaneViews &views)
{
    if (layoutId == 0)
        return true;
    // An unknown id gives flags 0 and so counts as complete only with four empty panes. Bit 256
    // plays no part, as the loop tests the four pane bits alone.
    const pf::i32 flags = LayoutPaneFlags(layoutId);
    for (size_t pane = 0; pane < views.size(); ++pane) {
        const bool wanted = (flags & (1 << pane)) != 0;
        if (wanted != (views[pane] != emptyPane))
            return false;
    }
    return true;
}

bool DropViewOnPane(PaneViews &views, int pane, pf::u32 view)
{
    if (pane < 0 || pane >= int(views.size()))
        return false;
    // Clearing comes before placing, so a view dropped on the pane it already holds is put back.
    // The view that stood on the target pane is overwritten, not exchanged.
    for (pf::u32 &held : views) {
        if (held == view)
            held = emptyPane;
    }
    views[size_t(pane)] = view;
    return true;
}

WindowEdits ClampWindowEdits(WindowEdits e, QSize screen)
{
    constexpr int minSize = 100;
    constexpr int onScreen = 20;
    // Sizes are settled first because the position checks use them. The minimum is applied last
    // and wins on a screen smaller than 100 pixels.
    e.width = std::max(minSize, std::min(e.width, screen.width()));
    e.height = std::max(minSize, std::min(e.height, screen.height()));
    // With width 800 and left -900 the sum is -100, so left becomes -780 and the rightmost 20
    // pixels show.
    if (e.width + e.left < onScreen)
        e.left = onScreen - e.width;
    if (e.left > screen.width() - onScreen)
        e.left = screen.width() - onScreen;
    if (e.top + e.height < onScreen)
        e.top = onScreen - e.height;
    if (e.top > screen.height() - onScreen)
        e.top = screen.height() - onScreen;
    return e;
}

namespace {
bool IsSimpleStyle(int style)
{
    return style == 5 || style == 6;
}
bool IsSidePosition(int position)
{
    return position == 3 || position == 4;
}
} // namespace

int TabPositionsOffered(int style)
{
    if (style == 1 || style == 4)
        return 4;
    return IsSimpleStyle(style) ? 2 : 0;
}

int TabOrientationsOffered(int position)
{
    if (position == 1 || position == 2)
        return 1;
    return IsSidePosition(position) ? 2 : 0;
}

TabLook ChooseTabStyle(TabLook look, int style)
{
    look.style = style;
    // The simple styles draw only along the top or bottom.
    if (IsSimpleStyle(style) && IsSidePosition(look.position)) {
        look.position = 1;
        // Top and bottom offer one orientation only, so a vertical left strip (3, 2) becomes a
        // horizontal top one (1, 1).
        if (look.orientation == 2)
            look.orientation = 1;
    }
    return look;
}

TabLook ChooseTabPosition(TabLook look, int position)
{
    look.position = position;
    if (!IsSidePosition(position) && look.orientation == 2)
        look.orientation = 1;
    return look;
}

int TabStripIndex(int side, int type)
{
    if (side == tabSideTree && (type == tabTypeDrawers || type == tabTypeSections))
        return type;
    // The list side's four types land on 2 to 5, behind the tree side's 0 and 1; filters are 4 and
    // page tabs 5.
    if (side == tabSideList && type >= tabTypeDrawers && type <= tabTypePages)
        return 2 + type;
    return -1;
}

namespace {
constexpr int pageTabsStrip = 5;
} // namespace

TabPageValues LoadTabPageValues(const PanelStateRecord &record, int side, int type)
{
    TabPageValues v;
    v.type = type;
    const int strip = TabStripIndex(side, type);
    // A strip that does not exist still returns its type, with all other values 0.
    if (strip < 0)
        return v;
    v.style = record.tabStyle[size_t(strip)];
    v.size = record.tabSize[size_t(strip)];
    // Filter tabs follow the filter bar and keep no visibility of their own.
    v.visible = type == tabTypeFilters && side == tabSideList ? 0 : record.tabVisible[size_t(strip)];
    if (strip == pageTabsStrip)
        v.pageTabsEnabled = record.pageTabsEnabled;
    return v;
}

TabPageApplied ApplyTabPage(PanelStateRecord &record, int side, int &notedType, const TabPageValues &page)
{
    TabPageApplied out;
    // The noted type decides the slot, not page.type, which may already name the strip the user
    // has just switched to.
    const int strip = TabStripIndex(side, notedType);
    if (strip >= 0) {
        record.tabStyle[size_t(strip)] = page.style;
        record.tabSize[size_t(strip)] = page.size;
        // The filter strip takes style and size only; its visibility slot is left untouched.
        if (strip != TabStripIndex(tabSideList, tabTypeFilters)) {
            if (strip == pageTabsStrip) {
                record.pageTabsEnabled = page.pageTabsEnabled;
                // Page tabs and the filter bar share the place above the list.
                if (page.visible && !record.tabVisible[size_t(strip)] && record.filterBarVisible) {
                    record.filterBarVisible = 0;
                    out.filterBarHidden = true;
                }
            }
            // Must follow the test above, which needs the old value to tell page tabs that become
            // visible from those that already were.
            record.tabVisible[size_t(strip)] = page.visible;
        }
    }
    if (page.type != notedType)
        notedType = page.type;
    // Read back after all changes, so the page gets the new type's values, or its own again if the
    // type stayed.
    out.values = LoadTabPageValues(record, side, notedType);
    return out;
}

bool ApplyFilterBarVisible(PanelStateRecord &record, pf::i32 visible)
{
    // Taken before the record is overwritten: only a change from hidden to visible hides the page
    // tabs. Their pageTabsEnabled value stays as it is.
    const bool becameVisible = visible && !record.filterBarVisible;
    record.filterBarVisible = visible;
    if (becameVisible && record.tabVisible[pageTabsStrip]) {
        record.tabVisible[pageTabsStrip] = 0;
        return true;
    }
    return false;
}

EdgeRect PlaceTabPreview(const EdgeRect &stored, const EdgeRect &dialog, const EdgeRect &screen)
{
    constexpr int width = 300;
    const int dialogHeight = dialog.bottom - dialog.top;
    if (stored.isEmpty()) {
        EdgeRect r { dialog.right, dialog.top, dialog.right + width, dialog.bottom };
        // The shift may cover part of the dialog: with its right edge at 1700 and the screen's at
        // 1920, the preview spans 1620 to 1920.
        if (r.right > screen.right)
            r = { screen.right - width, r.top, screen.right, r.bottom };
        if (r.bottom > screen.bottom) {
            const int overhang = r.bottom - screen.bottom;
            r.top -= overhang;
            r.bottom -= overhang;
        }
        return r;
    }
    // A stored rectangle inside the screen keeps its size. One that sticks out sideways is reset
    // to 300 wide, one that sticks out above or below to the dialog's height; -50 to 450 on a
    // screen starting at 0 becomes 0 to 300.
    EdgeRect r = stored;
    if (r.left < screen.left)
        r = { screen.left, r.top, screen.left + width, r.bottom };
    if (r.right > screen.right)
        r = { screen.right - width, r.top, screen.right, r.bottom };
    if (r.top < screen.top)
        r = { r.left, screen.top, r.right, screen.top + dialogHeight };
    if (r.bottom > screen.bottom)
        r = { r.left, screen.bottom - dialogHeight, r.right, screen.bottom };
    return r;
}

} // namespace statepage
