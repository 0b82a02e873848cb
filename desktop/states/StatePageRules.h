#pragma once
// The rules the state's pages share, kept apart from the widgets: the view
// layout normalisation and the layout switches of the desktop layout page,
// the main window page's clamps, the tab page's style choices and the
// couplings between a panel's filter bar and its page tabs.

#include "desktop/states/StateSnapshot.h"
#include "platform/core/Types.h"

#include <QSize>

#include <array>

namespace statepage {

// A splitter cell without a view.
inline constexpr pf::u32 emptyPane = 0xFFFF0000u;

// The layout buttons of the desktop layout page.
inline constexpr int layoutSingle = 50020;
inline constexpr int layoutDiagonalKeep = 50021;
inline constexpr int layoutDiagonal = 50022;
inline constexpr int layoutThreeLeftKeep = 50023;
inline constexpr int layoutThreeRightKeep = 50024;
inline constexpr int layoutThreeLeft = 50025;
inline constexpr int layoutThreeBottom = 50026;
inline constexpr int layoutFour = 50027;

using PaneViews = std::array<pf::u32, 4>;

// Moves the views into the canonical cells of one of the eight layouts
// (the maximized pane moving with its view) and sets the canonical pane
// flags. Returns the layout's button id, or 0 leaving everything as it was.
int NormalizeViewLayout(pf::i32 &paneFlags, PaneViews &views, pf::i32 &maximizedPane);

// The pane flags of a layout button; 0 for an unknown id.
pf::i32 LayoutPaneFlags(int layoutId);

// Moves the pane views for a switch from one layout to another.
void SwitchViewLayout(int fromLayout, int toLayout, PaneViews &views);

// Exactly the layout's panes hold views; layout 0 always is complete.
bool IsViewLayoutComplete(int layoutId, const PaneViews &views);

// A view dropped on a pane (0..3) leaves every other pane, so no view stands
// twice. False for a drop outside the panes, which changes nothing.
bool DropViewOnPane(PaneViews &views, int pane, pf::u32 view);

struct WindowEdits
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowEdits &) const = default;
};

// Keeps the main window at least 100 pixels and at most the screen in each
// direction, with 20 pixels of it on the screen.
WindowEdits ClampWindowEdits(WindowEdits edits, QSize screen);

// A tab strip's look as the tab page shows it: style 1 "Standard",
// 4 "Modern", 5 "Simple", 6 "Simple II"; position 1 top, 2 bottom, 3 left,
// 4 right; orientation 1 horizontal, 2 vertical.
struct TabLook
{
    int style = 1;
    int position = 1;
    int orientation = 1;
    bool operator==(const TabLook &) const = default;
};

// How many entries the Position and Text alignment combos offer.
int TabPositionsOffered(int style);
int TabOrientationsOffered(int position);

// The choices of the style and position combos with what they pull along.
TabLook ChooseTabStyle(TabLook look, int style);
TabLook ChooseTabPosition(TabLook look, int position);

// The strip types of the two tab pages: the tree page (side 0) has drawer
// and section tabs, the list page (side 1) also filter and page tabs.
inline constexpr int tabSideTree = 0;
inline constexpr int tabSideList = 1;
inline constexpr int tabTypeDrawers = 0;
inline constexpr int tabTypeSections = 1;
inline constexpr int tabTypeFilters = 2;
inline constexpr int tabTypePages = 3;

// The index into the panel record's six tab arrays; -1 for no such strip.
int TabStripIndex(int side, int type);

struct TabPageValues
{
    int type = tabTypeDrawers;
    pf::i32 style = 0;
    pf::i32 size = 0;
    pf::i32 visible = 0;
    pf::i32 pageTabsEnabled = 0;
    bool operator==(const TabPageValues &) const = default;
};

// The values a tab page shows for one strip type; filter tabs show
// visibility 0.
TabPageValues LoadTabPageValues(const PanelStateRecord &record, int side, int type);

struct TabPageApplied
{
    // The values the page reloads.
    TabPageValues values;
    // The filter bar was hidden because the page tabs became visible.
    bool filterBarHidden = false;
};

// Takes a tab page back into the record. The page's values belong to the
// type noted for it; when the page now names another type they are stored
// first, the new type is noted and its values come back.
TabPageApplied ApplyTabPage(PanelStateRecord &record, int side, int &notedType, const TabPageValues &page);

// The filter page's bar visibility; true when the page tabs were hidden
// because the bar became visible.
bool ApplyFilterBarVisible(PanelStateRecord &record, pf::i32 visible);

// A rectangle as the profile keeps it: left, top, right, bottom.
struct EdgeRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const EdgeRect &) const = default;
};

// Where the Tab Preview stands: the stored rectangle, or (none or empty)
// 300 pixels wide to the right of the properties dialog, from its top to its
// bottom; either way pulled onto `screen` (the work area of the screen
// nearest to it).
EdgeRect PlaceTabPreview(const EdgeRect &stored, const EdgeRect &dialog, const EdgeRect &screen);

} // namespace statepage
