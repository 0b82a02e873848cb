#pragma once
// The decisions of drags over a panel's drawer and section tabs, without
// windows: which effect a drag over a tab answers, whether the data can
// become a section at all, the feedback picture the Desktop Manager's own
// item drag shows over the tabs, and the hover timing that switches to a
// rested-on tab or scrolls a strip. The panel feeds them from its cabinet,
// its tab controls and the keys; the tests feed them directly.
//
// Times are in 100-nanosecond units of a monotonic clock, so a change of
// the wall clock neither fires nor stalls a hover.
// Threading: the main thread only.

#include "platform/core/Types.h"

namespace pf::dnd {
class IDataObject;
}

namespace tabdrop {

// Hit kinds of the tab control's hit test.
enum HitKind : int {
    HitDrawerTab = 2,
    HitSectionTab = 4,
    HitRowStripEmpty = 8,
    HitTabStripEmpty = 16,
    HitElsewhere = 64,
    HitRowScrollBack = 256,
    HitRowScrollOn = 512,
    HitTabScrollBack = 1024,
    HitTabScrollOn = 2048,
    // A page bar's scroll arrows.
    HitPageScrollBack = -3,
    HitPageScrollOn = -2,
};

constexpr bool isScrollHit(int kind)
{
    return kind == HitRowScrollBack || kind == HitRowScrollOn || kind == HitTabScrollBack
        || kind == HitTabScrollOn;
}

// 100-ns units.
constexpr pf::i64 kTicksPerMs = 10000;
constexpr pf::i64 kScrollRepeatTicks = 5000000; // half a second
constexpr pf::i64 kRestDoneTicks = 10000000000LL; // 1,000 s: the same rest does not act again
constexpr int kDefaultHoverDelayMs = 500;

// What is dragged, as the tab drop target sees it.
enum class Dragged { Outside, Drawer, Section };

// The facts one TabDragOver step decides on.
struct TabDragFacts
{
    Dragged dragged = Dragged::Outside;
    int hitKind = HitElsewhere;
    int index = -1; // the hovered drawer (kind 2) or section (kind 4)
    int currentRow = -1;
    int currentTab = -1;
    // The insertion position at the point in the strip under it.
    int insertPosition = -1;
    pf::u32 keyState = 0;
    pf::u32 allowedEffects = 0;
    // The dragged tab's cabinet is this panel's.
    bool sameCabinet = true;
    // A dragged drawer: the source cabinet's drawer count and its index.
    // A dragged section: its drawer's section count and its index there.
    int sourceCount = 0;
    int sourceIndex = -1;
    // A dragged section: which row of this cabinet holds its drawer (-1 none).
    int sourceRow = -1;
    bool homeSection = false;
    // The section count of the hovered drawer and the option that puts new
    // sections at the end of a drawer.
    int hoveredDrawerSections = 0;
    bool sectionsAtEnd = true;
    // Outside data over a section tab: its view exists; its link is a
    // folder that takes drops (the links library's folders).
    bool hoveredViewExists = false;
    bool hoveredFolderTakesDrops = false;
};

struct TabDragAnswer
{
    pf::u32 effect = 0;
    // The insertion position to mark (-1 none) and the drawer row the drop
    // would go into (-1 none).
    int insertPosition = -1;
    int drawerRow = -1;
    // Whether the position is shown in the row strip (a drawer over drawer
    // tabs) or the tab strip; a section over a drawer tab shows none.
    bool markInRowStrip = false;
    bool showMark = false;
};

// The effect of a tab drag or of outside data at one point.
TabDragAnswer TabDragOverEffect(const TabDragFacts &facts);

// Outside data's default: link when the source allows it, else copy.
pf::u32 defaultOutsideEffect(pf::u32 allowed);

// The standard choice of the keys on a folder that takes drops: Ctrl copy,
// Shift move, both link, none the folder's default (copy, so nothing moves
// without the user's word); within the allowed effects.
pf::u32 folderDropEffect(pf::u32 keyState, pf::u32 allowed);

// The effect of a drawer or section moved or copied within or between
// cabinets.
pf::u32 drawerDragEffect(bool sameCabinet, int position, int count, int index, pf::u32 keyState);
pf::u32 sectionDragEffect(const TabDragFacts &facts, int targetRow, int position);

// Whether the data can be dropped on a tab: the Desktop Manager's own item
// drag of a kind it shows, shell items that are folders or in the file
// system, an Internet shortcut's "FileContents" or text.
bool CanAcceptDrop(pf::dnd::IDataObject *data, bool paneItemDragOfShownKind);

// The picture (1, 5 or 6) the Desktop Manager's own item drag shows over a
// panel's tabs.
int GetTabHoverFeedback(int hitKind, int index, int currentRow, int currentTab, bool armed);

// The rest-and-switch timing of drags over the tabs.
class CTabHoverTracker
{
public:
    enum class Action { None, SelectDrawer, SelectSection, ScrollStrip };
    struct Step
    {
        Action action = Action::None;
        int index = -1;
        int hitKind = 0;
    };

    void Reset();
    // One DragOver: index and hit kind under the point, the clock, whether
    // a tab drag runs (and drags a section), and for outside data over a
    // section tab that is not current whether the panel allows the change
    // (asked only on a change of tab).
    template <typename AllowChange>
    Step Over(int index, int hitKind, int x, int y, pf::i64 now, int hoverDelayMs, Dragged dragged,
        int currentRow, int currentTab, AllowChange allowChange);

    bool armed() const { return m_armed; }
    int index() const { return m_index; }
    int hitKind() const { return m_kind; }
    pf::i64 time() const { return m_time; }

private:
    Step rested(pf::i64 now, int hoverDelayMs, Dragged dragged, int currentRow, int currentTab);

    int m_index = -1;
    int m_kind = HitElsewhere;
    int m_x = -1;
    int m_y = -1;
    pf::i64 m_time = 0;
    bool m_armed = true;
};

template <typename AllowChange>
CTabHoverTracker::Step CTabHoverTracker::Over(int index, int hitKind, int x, int y, pf::i64 now,
    int hoverDelayMs, Dragged dragged, int currentRow, int currentTab, AllowChange allowChange)
{
    if (index == m_index && hitKind == m_kind && x == m_x && y == m_y)
        return rested(now, hoverDelayMs, dragged, currentRow, currentTab);
    if (index != m_index) {
        if (index == -1)
            m_armed = false;
        else if (dragged == Dragged::Outside && hitKind == HitSectionTab && index != currentTab)
            m_armed = allowChange(index);
        else
            m_armed = true;
    }
    m_index = index;
    m_kind = hitKind;
    m_x = x;
    m_y = y;
    m_time = now;
    return {};
}

// The tab drag source's cursor for an effect in cursor set 0 or 1: the
// effect's own cursor for copy, move and link, the set's "none" cursor for
// every other value (the scroll bit included).
int tabDragCursorFor(pf::u32 effect, int cursorSet);

// The monotonic clock in 100-ns units.
pf::i64 monotonicTicks();

} // namespace tabdrop
