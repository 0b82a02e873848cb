// The rules behind the state's pages: the view layout normalisation and
// layout switches, the dropped views, the main window clamps, the tab style
// choices and the filter bar / page tabs couplings.

#include "tests/support/GTestQt.h"

#include "desktop/states/StatePageRules.h"

#include <algorithm>
#include <bit>

using namespace statepage;

namespace {

// The high half of a word is the panel and the low half the view in it. The four words are
// distinct, so a result shows which view landed in which pane.
constexpr pf::u32 A = 0x00000000u; // first panel's tree view
constexpr pf::u32 B = 0x00000001u; // first panel's list view
constexpr pf::u32 C = 0x00010000u; // second panel's tree view
constexpr pf::u32 D = 0x00010002u; // second panel's preview
constexpr pf::u32 E = emptyPane;

// Holds what NormalizeViewLayout gets and what it must leave behind, and the layout button it
// returns, which is 0 when the flags match no layout. A maximized pane of -1 means none.
struct NormalCase
{
    // Bit p marks pane p as used, with the values 1, 2, 4 and 8. The extra 256 tells apart layouts
    // with the same panes: 7 gives button 50025, while 263, which is 256 + 7, gives 50023.
    pf::i32 flagsIn;
    PaneViews viewsIn;
    pf::i32 maxIn;
    pf::i32 flagsOut;
    PaneViews viewsOut;
    pf::i32 maxOut;
    int button;
};

// GoogleTest finds this overload through the namespace of NormalCase and would otherwise print raw
// bytes. The input flags are enough to name a case, since no two rows share them.
void PrintTo(const NormalCase &c, std::ostream *os)
{
    *os << "flags " << c.flagsIn;
}

class NormalizeViewLayoutTest : public testing::TestWithParam<NormalCase>
{
};

TEST_P(NormalizeViewLayoutTest, MovesViewsIntoCanonicalCells)
{
    const NormalCase &c = GetParam();
    // Copies, because the call rewrites flags, views and maximized pane in place and the parameter
    // is const.
    pf::i32 flags = c.flagsIn;
    PaneViews views = c.viewsIn;
    pf::i32 maximized = c.maxIn;
    EXPECT_EQ(NormalizeViewLayout(flags, views, maximized), c.button);
    EXPECT_EQ(flags, c.flagsOut);
    EXPECT_EQ(views, c.viewsOut);
    EXPECT_EQ(maximized, c.maxOut);
}

// The maximized index follows its view. Flags 262 are 256 + 4 + 2, with B in pane 1 and C in pane
// 2. They become 265, which is 256 + 8 + 1: C goes to pane 0, B to pane 3, and maximized pane 2
// becomes 0. The last three rows, flags 16, 0 and 256, match no layout and come back unchanged.
INSTANTIATE_TEST_SUITE_P(AllLayouts, NormalizeViewLayoutTest,
    testing::Values(NormalCase { 1, { A, E, E, E }, -1, 1, { A, E, E, E }, -1, 50020 },
        NormalCase { 257, { A, E, E, E }, 0, 1, { A, E, E, E }, 0, 50020 },
        NormalCase { 2, { E, B, E, E }, 1, 1, { B, E, E, E }, 0, 50020 },
        NormalCase { 258, { E, B, E, E }, -1, 1, { B, E, E, E }, -1, 50020 },
        NormalCase { 4, { E, E, C, E }, 2, 1, { C, E, E, E }, 0, 50020 },
        NormalCase { 260, { E, E, C, E }, -1, 1, { C, E, E, E }, -1, 50020 },
        NormalCase { 8, { E, E, E, D }, 3, 1, { D, E, E, E }, 0, 50020 },
        NormalCase { 264, { E, E, E, D }, -1, 1, { D, E, E, E }, -1, 50020 },
        NormalCase { 3, { A, B, E, E }, 1, 265, { A, E, E, B }, 3, 50021 },
        NormalCase { 259, { A, B, E, E }, 0, 265, { A, E, E, B }, 0, 50021 },
        NormalCase { 262, { E, B, C, E }, 2, 265, { C, E, E, B }, 0, 50021 },
        NormalCase { 12, { E, E, C, D }, 2, 265, { C, E, E, D }, 0, 50021 },
        NormalCase { 268, { E, E, C, D }, 3, 265, { C, E, E, D }, 3, 50021 },
        NormalCase { 265, { A, E, E, D }, 3, 265, { A, E, E, D }, 3, 50021 },
        NormalCase { 5, { A, E, C, E }, 2, 9, { A, E, E, C }, 3, 50022 },
        NormalCase { 261, { A, E, C, E }, -1, 9, { A, E, E, C }, -1, 50022 },
        NormalCase { 6, { E, B, C, E }, 1, 9, { B, E, E, C }, 0, 50022 },
        NormalCase { 10, { E, B, E, D }, 1, 9, { B, E, E, D }, 0, 50022 },
        NormalCase { 266, { E, B, E, D }, 3, 9, { B, E, E, D }, 3, 50022 },
        NormalCase { 9, { A, E, E, D }, -1, 9, { A, E, E, D }, -1, 50022 },
        NormalCase { 263, { A, B, C, E }, 2, 263, { A, B, C, E }, 2, 50023 },
        NormalCase { 269, { A, E, C, D }, 3, 263, { A, D, C, E }, 1, 50023 },
        NormalCase { 267, { A, B, E, D }, -1, 267, { A, B, E, D }, -1, 50024 },
        NormalCase { 270, { E, B, C, D }, 2, 267, { C, B, E, D }, 0, 50024 },
        NormalCase { 7, { A, B, C, E }, -1, 7, { A, B, C, E }, -1, 50025 },
        NormalCase { 11, { A, B, E, D }, 3, 7, { A, B, D, E }, 2, 50025 },
        NormalCase { 13, { A, E, C, D }, -1, 13, { A, E, C, D }, -1, 50026 },
        NormalCase { 14, { E, B, C, D }, 1, 13, { B, E, C, D }, 0, 50026 },
        NormalCase { 15, { A, B, C, D }, 2, 15, { A, B, C, D }, 2, 50027 },
        NormalCase { 271, { A, B, C, D }, -1, 15, { A, B, C, D }, -1, 50027 },
        NormalCase { 16, { A, B, C, D }, 1, 16, { A, B, C, D }, 1, 0 },
        NormalCase { 0, { E, E, E, E }, -1, 0, { E, E, E, E }, -1, 0 },
        NormalCase { 256, { A, E, E, E }, 0, 256, { A, E, E, E }, 0, 0 }));

// A complete layout's views: its panes hold distinct views, the others none.
PaneViews completeViews(int layout)
{
    const PaneViews distinct { A, B, C, D };
    PaneViews views { E, E, E, E };
    for (size_t pane = 0; pane < 4; ++pane) {
        // For 50021 the panes 0 and 3 are marked, so the result is { A, E, E, D }.
        if (LayoutPaneFlags(layout) & (1 << pane))
            views[pane] = distinct[pane];
    }
    return views;
}

int paneCount(int layout)
{
    // The mask removes the 256 bit. Otherwise flags 265 would count as three panes instead of two.
    return std::popcount(unsigned(LayoutPaneFlags(layout) & 15));
}

TEST(SwitchViewLayout, NamedSwitchesMoveTheViews)
{
    struct Row
    {
        int from, to;
        PaneViews in, out;
    };
    // A view stays where the new layout still has its pane and moves or drops out otherwise. From
    // 50023 to 50024 pane 2 goes away and pane 3 appears, so C moves there; from 50027 to 50022 B
    // and C find no pane. A larger layout invents no views: 50020 to 50027 leaves three panes
    // empty.
    const Row rows[] = {
        { 50027, 50022, { A, B, C, D }, { A, E, E, D } },
        { 50023, 50024, { A, B, C, E }, { A, B, E, C } },
        { 50021, 50025, { A, E, E, D }, { A, D, E, E } },
        { 50026, 50024, { A, E, C, D }, { A, C, E, D } },
        { 50020, 50027, { A, E, E, E }, { A, E, E, E } },
    };
    for (const Row &r : rows) {
        PaneViews views = r.in;
        SwitchViewLayout(r.from, r.to, views);
        EXPECT_EQ(views, r.out) << r.from << " to " << r.to;
    }
}

TEST(SwitchViewLayout, NeverDuplicatesAndKeepsSmallerLayoutsComplete)
{
    // Walks through every pair of layouts, which relies on their ids being consecutive.
    for (int from = layoutSingle; from <= layoutFour; ++from) {
        for (int to = layoutSingle; to <= layoutFour; ++to) {
            if (from == to)
                continue;
            const PaneViews before = completeViews(from);
            PaneViews views = before;
            SwitchViewLayout(from, to, views);
            for (size_t i = 0; i < 4; ++i) {
                if (views[i] == E)
                    continue;
                EXPECT_NE(std::find(before.begin(), before.end(), views[i]), before.end());
                EXPECT_EQ(std::count(views.begin(), views.end(), views[i]), 1) << from << " to " << to;
            }
            // With more panes than before some may stay empty for lack of views, so completeness
            // is asked just where the number of panes does not grow.
            if (paneCount(to) <= paneCount(from)) {
                EXPECT_TRUE(IsViewLayoutComplete(to, views)) << from << " to " << to;
            }
        }
    }
}

// Both directions count: 50021 fails with pane 3 empty and also with an extra view B in pane 1.
// Layout 0 has no panes, so having no views is complete.
TEST(IsViewLayoutComplete, ExactlyTheLayoutsPanesHoldViews)
{
    EXPECT_TRUE(IsViewLayoutComplete(0, { E, E, E, E }));
    EXPECT_TRUE(IsViewLayoutComplete(50021, { A, E, E, D }));
    EXPECT_FALSE(IsViewLayoutComplete(50021, { A, E, E, E }));
    EXPECT_FALSE(IsViewLayoutComplete(50021, { A, B, E, D }));
    EXPECT_TRUE(IsViewLayoutComplete(50026, { A, E, C, D }));
    EXPECT_FALSE(IsViewLayoutComplete(50027, { A, B, C, E }));
}

TEST(DropViewOnPane, ViewLeavesEveryOtherPane)
{
    struct Row
    {
        PaneViews in;
        int pane;
        pf::u32 view;
        bool dropped;
        PaneViews out;
    };
    // The dropped view replaces what stood in the target, and its old pane becomes empty; nothing
    // is swapped. Dropping A on pane 2 loses C and empties pane 0. Dropping a view on its own pane
    // succeeds without a change, and pane -1 is refused.
    const Row rows[] = {
        // from the other row
        { { A, B, C, D }, 2, A, true, { E, B, A, D } },
        // from the same row: the view must not stand in two panes
        { { A, B, C, D }, 1, A, true, { E, A, C, D } },
        { { A, B, C, E }, 3, D, true, { A, B, C, D } },
        { { A, B, C, D }, 0, A, true, { A, B, C, D } },
        { { A, B, C, D }, -1, A, false, { A, B, C, D } },
    };
    for (const Row &r : rows) {
        PaneViews views = r.in;
        EXPECT_EQ(DropViewOnPane(views, r.pane, r.view), r.dropped);
        EXPECT_EQ(views, r.out) << "pane " << r.pane;
    }
}

TEST(ClampWindowEdits, KeepsTheWindowSizedAndOnScreen)
{
    const QSize screen(1280, 900);
    struct Row
    {
        WindowEdits in, out;
    };
    // Sizes are held between 100 and the screen size, and 20 pixels must stay visible. At width
    // 800 the least left is 20 - 800 = -780, and the greatest left is 1280 - 20 = 1260. At height
    // 300 the top ranges from -280 to 880.
    const Row rows[] = {
        { { 10, 10, 50, 400 }, { 10, 10, 100, 400 } },
        { { -1000, 10, 800, 400 }, { -780, 10, 800, 400 } },
        { { 0, 0, 5000, 50 }, { 0, 0, 1280, 100 } },
        { { 2000, 10, 300, 300 }, { 1260, 10, 300, 300 } },
        { { 10, -500, 300, 300 }, { 10, -280, 300, 300 } },
        { { 10, 1000, 300, 300 }, { 10, 880, 300, 300 } },
        { { 100, 100, 640, 480 }, { 100, 100, 640, 480 } },
    };
    for (const Row &r : rows) {
        const WindowEdits got = ClampWindowEdits(r.in, screen);
        EXPECT_TRUE(got == r.out) << got.left << "," << got.top << " " << got.width << "x" << got.height;
    }
}

TEST(TabLook, SimpleStylesMoveSideTabsToTheTop)
{
    struct Row
    {
        TabLook in;
        int style;
        TabLook out;
    };
    // The numbers are style, position and orientation. Styles 5 and 6 allow positions 1 and 2, so
    // a side position falls back to 1 and the orientation to 1, while position 2 is kept. Style 4
    // keeps position 3 and orientation 2.
    const Row rows[] = {
        { { 1, 3, 2 }, 5, { 5, 1, 1 } },
        { { 4, 4, 1 }, 6, { 6, 1, 1 } },
        { { 1, 2, 1 }, 5, { 5, 2, 1 } },
        { { 1, 3, 2 }, 4, { 4, 3, 2 } },
    };
    for (const Row &r : rows)
        EXPECT_TRUE(ChooseTabStyle(r.in, r.style) == r.out) << "style " << r.style;
}

TEST(TabLook, TopOrBottomMakesTextHorizontal)
{
    // Positions 1 and 2 force orientation 1. Going to position 4 leaves the orientation as it was,
    // be it 1 or 2.
    EXPECT_TRUE((ChooseTabPosition({ 1, 3, 2 }, 1) == TabLook { 1, 1, 1 }));
    EXPECT_TRUE((ChooseTabPosition({ 1, 3, 2 }, 2) == TabLook { 1, 2, 1 }));
    EXPECT_TRUE((ChooseTabPosition({ 1, 1, 1 }, 4) == TabLook { 1, 4, 1 }));
    EXPECT_TRUE((ChooseTabPosition({ 4, 3, 2 }, 4) == TabLook { 4, 4, 2 }));
}

TEST(TabLook, CombosOfferWhatTheStyleAndPositionAllow)
{
    // The two positions for styles 5 and 6 agree with the fallback in ChooseTabStyle. Style 2 and
    // position 0 offer nothing.
    EXPECT_EQ(TabPositionsOffered(1), 4);
    EXPECT_EQ(TabPositionsOffered(4), 4);
    EXPECT_EQ(TabPositionsOffered(5), 2);
    EXPECT_EQ(TabPositionsOffered(6), 2);
    EXPECT_EQ(TabPositionsOffered(2), 0);
    EXPECT_EQ(TabOrientationsOffered(1), 1);
    EXPECT_EQ(TabOrientationsOffered(3), 2);
    EXPECT_EQ(TabOrientationsOffered(0), 0);
}

PanelStateRecord tabRecord()
{
    PanelStateRecord r;
    for (int i = 0; i < 6; ++i) {
        // Each strip gets its own style number, 10 plus its index, so a loaded style tells which
        // strip was read: 14 is strip 4.
        r.tabStyle[size_t(i)] = 10 + i;
        r.tabSize[size_t(i)] = i & 1;
        r.tabVisible[size_t(i)] = i == 4 ? 0 : 1;
    }
    r.pageTabsEnabled = 1;
    return r;
}

TEST(TabPages, FilterTabsNeverShowAVisibility)
{
    PanelStateRecord r = tabRecord();
    r.tabVisible[4] = 1; // even a stray stored value
    const TabPageValues v = LoadTabPageValues(r, tabSideList, tabTypeFilters);
    EXPECT_EQ(v.style, 14);
    EXPECT_EQ(v.visible, 0);
    // The tree side has no filter tabs, and -1 says that there is no strip to index.
    EXPECT_EQ(TabStripIndex(tabSideTree, tabTypeFilters), -1);
    EXPECT_EQ(TabStripIndex(tabSideTree, tabTypeSections), 1);
    EXPECT_EQ(TabStripIndex(tabSideList, tabTypePages), 5);
}

TEST(TabPages, SwitchingTypeStoresTheShownStripFirst)
{
    PanelStateRecord r = tabRecord();
    int noted = tabTypeDrawers;
    // These values still belong to the type noted before, not to the newly chosen one. Style 99
    // therefore goes into strip 2, the drawers of the list side, and strip 4 is read for display
    // after that, which gives 14. In the reverse order 99 would land in the filter tabs.
    const TabPageValues page { tabTypeFilters, 99, 1, 0, 0 };
    const TabPageApplied applied = ApplyTabPage(r, tabSideList, noted, page);
    EXPECT_EQ(noted, tabTypeFilters);
    EXPECT_EQ(r.tabStyle[2], 99);
    EXPECT_EQ(r.tabSize[2], 1);
    EXPECT_EQ(r.tabVisible[2], 0);
    EXPECT_EQ(applied.values.type, tabTypeFilters);
    EXPECT_EQ(applied.values.style, 14);
    EXPECT_EQ(applied.values.visible, 0);
    EXPECT_FALSE(applied.filterBarHidden);
}

TEST(TabPages, FilterTabsStoreOnlyStyleAndSize)
{
    PanelStateRecord r = tabRecord();
    int noted = tabTypeFilters;
    // The fourth value asks for a visible strip and is ignored for filter tabs, so tabVisible[4]
    // stays 0.
    ApplyTabPage(r, tabSideList, noted, { tabTypeFilters, 7, 1, 1, 0 });
    EXPECT_EQ(r.tabStyle[4], 7);
    EXPECT_EQ(r.tabSize[4], 1);
    EXPECT_EQ(r.tabVisible[4], 0);
}

TEST(PanelCouplings, FilterBarAndPageTabsExcludeEachOther)
{
    {
        PanelStateRecord r = tabRecord();
        r.filterBarVisible = 0;
        // True reports that showing the bar has hidden the page tabs, strip 5.
        EXPECT_TRUE(ApplyFilterBarVisible(r, 1));
        EXPECT_EQ(r.filterBarVisible, 1);
        EXPECT_EQ(r.tabVisible[5], 0);
    }
    {
        PanelStateRecord r = tabRecord();
        r.filterBarVisible = 1; // already visible: nothing more changes
        // The coupling acts on the change from hidden to visible, so showing a bar that is already
        // visible leaves the page tabs alone.
        EXPECT_FALSE(ApplyFilterBarVisible(r, 1));
        EXPECT_EQ(r.tabVisible[5], 1);
        EXPECT_FALSE(ApplyFilterBarVisible(r, 0));
        EXPECT_EQ(r.filterBarVisible, 0);
    }
    {
        PanelStateRecord r = tabRecord();
        r.tabVisible[5] = 0;
        r.filterBarVisible = 1;
        int noted = tabTypePages;
        // The opposite direction: page tabs that become visible hide the filter bar, and
        // filterBarHidden reports it. The last value, 0, ends up in pageTabsEnabled.
        const TabPageApplied applied = ApplyTabPage(r, tabSideList, noted, { tabTypePages, 15, 1, 1, 0 });
        EXPECT_TRUE(applied.filterBarHidden);
        EXPECT_EQ(r.filterBarVisible, 0);
        EXPECT_EQ(r.tabVisible[5], 1);
        EXPECT_EQ(r.pageTabsEnabled, 0);
        EXPECT_EQ(applied.values.visible, 1);
    }
}

TEST(TabPreviewPlace, StandsBesideTheDialogOrWhereItWasAndOnScreen)
{
    const EdgeRect screen { 0, 0, 1280, 900 };
    const EdgeRect dialog { 200, 100, 800, 600 };
    struct Row
    {
        const char *name;
        EdgeRect stored, out;
    };
    // An empty stored rectangle puts the preview at the dialog's right edge, 300 wide: 800 to
    // 1100. When an edge lies off the screen, that axis is moved in and gets 300 wide or 500 high
    // anew, while the other keeps its stored edges: 1200 to 1400 becomes 980 to 1280 with top 60
    // and bottom 460 unchanged.
    const Row rows[] = {
        { "beside the dialog", {}, { 800, 100, 1100, 600 } },
        { "stored", { 50, 60, 350, 460 }, { 50, 60, 350, 460 } },
        { "negative left", { -100, 60, 300, 460 }, { 0, 60, 300, 460 } },
        { "beyond the right", { 1200, 60, 1400, 460 }, { 980, 60, 1280, 460 } },
        { "above the top", { 50, -40, 350, 300 }, { 50, 0, 350, 500 } },
        { "below the bottom", { 50, 700, 350, 1000 }, { 50, 400, 350, 900 } },
        { "far off every edge", { 5000, 5000, 5300, 5400 }, { 980, 400, 1280, 900 } },
    };
    for (const Row &r : rows)
        EXPECT_TRUE(PlaceTabPreview(r.stored, dialog, screen) == r.out) << r.name;
    // The dialog at the screen's right and bottom: the preview comes in.
    const EdgeRect low { 900, 500, 1280, 1000 };
    // No room is left to the right of this dialog, so the preview covers part of it instead of
    // leaving the screen.
    EXPECT_TRUE((PlaceTabPreview({}, low, screen) == EdgeRect { 980, 400, 1280, 900 }));
    // A second screen to the right: its own edges hold.
    const EdgeRect right { 1280, 0, 2560, 1024 };
    EXPECT_TRUE(
        (PlaceTabPreview({ 1000, 10, 1300, 400 }, dialog, right) == EdgeRect { 1280, 10, 1580, 400 }));
}

} // namespace
