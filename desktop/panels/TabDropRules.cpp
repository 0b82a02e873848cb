#include "desktop/panels/TabDropRules.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"

#include <QElapsedTimer>

using namespace pf::dnd;

namespace tabdrop {

namespace {

bool ctrl(pf::u32 keys)
{
    return keys & MK_CONTROL;
}
bool shift(pf::u32 keys)
{
    return keys & MK_SHIFT;
}

} // namespace

pf::u32 defaultOutsideEffect(pf::u32 allowed)
{
    return (allowed & DROPEFFECT_LINK) ? DROPEFFECT_LINK : DROPEFFECT_COPY;
}

pf::u32 folderDropEffect(pf::u32 keyState, pf::u32 allowed)
{
    pf::u32 wanted = DROPEFFECT_COPY;
    if (ctrl(keyState) && shift(keyState))
        wanted = DROPEFFECT_LINK;
    else if (shift(keyState))
        wanted = DROPEFFECT_MOVE;
    if (allowed & wanted)
        return wanted;
    // Without a key the folder takes what the source offers, copy first.
    if (!(keyState & (MK_CONTROL | MK_SHIFT))) {
        for (pf::u32 e : { DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK })
            if (allowed & e)
                return e;
    }
    return DROPEFFECT_NONE;
}

pf::u32 drawerDragEffect(bool sameCabinet, int position, int count, int index, pf::u32 keyState)
{
    if (!sameCabinet)
        return (shift(keyState) && count > 1) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if (position == index || position == index + 1 || ctrl(keyState) || count == 1)
        return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

pf::u32 sectionDragEffect(const TabDragFacts &f, int targetRow, int position)
{
    const int n = f.sourceCount;
    const int g = f.sourceIndex;
    if (f.sameCabinet && (position == g || position == g + 1) && targetRow == f.sourceRow)
        return f.homeSection ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    if (f.homeSection)
        return (!f.sameCabinet || n == 1) ? DROPEFFECT_NONE : DROPEFFECT_MOVE;
    if (f.sameCabinet)
        return (ctrl(f.keyState) || n <= 1) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    return (shift(f.keyState) && n > 1) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

TabDragAnswer TabDragOverEffect(const TabDragFacts &f)
{
    TabDragAnswer a;
    const pf::u32 outside = defaultOutsideEffect(f.allowedEffects);
    switch (f.hitKind) {
    case HitDrawerTab:
        if (f.dragged == Dragged::Drawer) {
            a.insertPosition = f.insertPosition;
            a.markInRowStrip = true;
            a.showMark = true;
            a.effect
                = drawerDragEffect(f.sameCabinet, a.insertPosition, f.sourceCount, f.sourceIndex, f.keyState);
        } else if (f.dragged == Dragged::Section) {
            a.insertPosition = f.sectionsAtEnd ? f.hoveredDrawerSections : 0;
            a.drawerRow = f.index;
            a.effect = sectionDragEffect(f, f.index, a.insertPosition);
        } else {
            a.effect = outside;
        }
        break;
    case HitSectionTab:
        if (f.dragged == Dragged::Drawer) {
            a.effect = DROPEFFECT_NONE;
        } else if (f.dragged == Dragged::Section) {
            a.insertPosition = f.insertPosition;
            a.drawerRow = f.currentRow;
            a.showMark = true;
            a.effect = sectionDragEffect(f, f.currentRow, a.insertPosition);
        } else if (f.index == f.currentTab) {
            a.effect = (f.hoveredViewExists && f.hoveredFolderTakesDrops)
                ? folderDropEffect(f.keyState, f.allowedEffects)
                : outside;
        } else {
            // Another section tab takes outside data only into its folder.
            a.effect = f.hoveredFolderTakesDrops ? folderDropEffect(f.keyState, f.allowedEffects)
                                                 : DROPEFFECT_NONE;
        }
        break;
    case HitTabStripEmpty:
    case HitElsewhere:
        a.effect = f.dragged == Dragged::Outside ? outside : DROPEFFECT_NONE;
        break;
    default:
        a.effect = DROPEFFECT_NONE;
        break;
    }
    return a;
}

bool CanAcceptDrop(IDataObject *data, bool paneItemDragOfShownKind)
{
    if (paneItemDragOfShownKind)
        return true;
    if (!data)
        return false;
    const pf::u32 idList = registerFormat(QStringLiteral("Shell IDList Array"));
    if (DataObjectHasFormat(idList, data)) {
        const pf::shell::IdList first = GetDroppedItemPidl(data);
        if (first.isNull())
            return false;
        if (pf::shell::pathOfList(first.data()))
            return true;
        pf::u32 attributes = pf::shell::sfgao::FOLDER | pf::shell::sfgao::FILESYSTEM;
        auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        const pf::u8 *lists[] = { first.data() };
        if (!desktop || desktop->GetAttributesOf(1, lists, &attributes) < 0)
            return false;
        return attributes & (pf::shell::sfgao::FOLDER | pf::shell::sfgao::FILESYSTEM);
    }
    return DataObjectHasFormat(registerFormat(QStringLiteral("FileContents")), data)
        || DataObjectHasFormat(cf::TEXT, data);
}

int GetTabHoverFeedback(int hitKind, int index, int currentRow, int currentTab, bool armed)
{
    switch (hitKind) {
    case HitDrawerTab:
        return armed ? 6 : 1;
    case HitSectionTab:
        if (index != currentTab)
            return 5;
        return armed ? 6 : 1;
    case HitRowStripEmpty:
    case HitTabStripEmpty:
    case HitElsewhere:
        return 6;
    default:
        Q_UNUSED(currentRow);
        return 1;
    }
}

void CTabHoverTracker::Reset()
{
    m_index = -1;
    m_kind = HitElsewhere;
    m_x = -1;
    m_y = -1;
    m_time = 0;
    m_armed = true;
}

CTabHoverTracker::Step CTabHoverTracker::rested(
    pf::i64 now, int hoverDelayMs, Dragged dragged, int currentRow, int currentTab)
{
    Step step;
    if (m_index != -1) {
        if (now - m_time < pf::i64(hoverDelayMs) * kTicksPerMs)
            return step;
        if (dragged == Dragged::Section) {
            if (m_kind == HitDrawerTab)
                step = { Action::SelectDrawer, m_index, m_kind };
        } else if (dragged == Dragged::Outside && m_armed) {
            if (m_kind == HitDrawerTab && m_index != currentRow)
                step = { Action::SelectDrawer, m_index, m_kind };
            else if (m_kind == HitSectionTab && m_index != currentTab)
                step = { Action::SelectSection, m_index, m_kind };
        }
        m_time = now + kRestDoneTicks;
        return step;
    }
    if (m_kind == HitPageScrollBack || m_kind == HitPageScrollOn) {
        // A page bar steps once per rest: the next step waits for a move.
        if (now - m_time < kScrollRepeatTicks)
            return step;
        m_time = now + kRestDoneTicks;
        return { Action::ScrollStrip, -1, m_kind };
    }
    if (isScrollHit(m_kind)) {
        if (now - m_time < kScrollRepeatTicks)
            return step;
        m_time = now;
        return { Action::ScrollStrip, -1, m_kind };
    }
    return step;
}

int tabDragCursorFor(pf::u32 effect, int cursorSet)
{
    const bool second = cursorSet == 1;
    switch (effect) {
    case DROPEFFECT_MOVE:
        return second ? 500 : 497;
    case DROPEFFECT_COPY:
        return second ? 502 : 498;
    case DROPEFFECT_LINK:
        return second ? 499 : 498;
    default:
        return second ? 501 : 496;
    }
}

pf::i64 monotonicTicks()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Start well above 0, so "never" (0) is long past at the first call.
    return clock.nsecsElapsed() / 100 + kRestDoneTicks;
}

} // namespace tabdrop
