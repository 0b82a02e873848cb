/*
 * Carries skin values between the property pages' records and the look. Filling loads each page
 * from the look; applying a page settles its sharing, evens out its records, writes them back and
 * then refreshes the preview. One field mapping for panes and one for bars serve both directions,
 * with a small mover object deciding which side is assigned. When a page changes the "same for all
 * views" switch, applying and syncing call each other, and the freeze flag holds the preview back
 * until the outermost call is done.
 */
#include "desktop/looks/SkinSheetModel.h"

#include "desktop/content/SkinSettings.h"
#include "desktop/looks/SkinFields.h"

#include <cstring>
#include <utility>

namespace {

using namespace skinfield;

// The slot must already hold a use of its present GUID. An equal value returns early, so the
// store's count is not dropped and raised again for a picture that stays.
void setGuid(CGuid &slot, const CGuid &value)
{
    if (slot == value)
        return;
    releaseBitmapUse(slot);
    slot = addBitmapUse(value);
}

// Moves one page record's values from a look (ToRecord) or into it
// (ToLook); the bitmaps written into a look take their references.
struct ToRecord
{
    // A record takes a plain copy of a GUID and no use in the store; uses belong to the look.
    template <class R, class S> void operator()(R &record, const S &look) const { record = look; }
};

struct ToLook
{
    template <class R, class S> void operator()(const R &record, S &look) const { look = record; }
    // For two GUIDs this overload wins over the template, so a bitmap cannot reach the look by
    // plain assignment and miss its use count.
    void operator()(const CGuid &record, CGuid &look) const { setGuid(look, record); }
};

// The fields of a pane's look (drawer or section parts, and the border)
// behind one page record.
template <class Record, class Settings, class Border, class Move>
void movePane(Record &r, Settings &s, Border &borderStyle, SkinPageKind kind, bool drawer, Move move)
{
    // The side being read is passed as const, so a call with the wrong mover does not compile. A
    // field added here is both loaded and stored.
    auto &a = s.firstStrip;
    auto &b = s.secondStrip;
    auto &c = s.common;
    switch (kind) {
    case SkinPageKind::ViewBorder:
        move(r.widthH, a[strip::borderWidthH]);
        move(r.widthV, a[strip::borderWidthV]);
        // The border style is a member of the look and not of the pane's settings, which is why it
        // comes in as its own argument.
        move(r.borderStyle, borderStyle);
        move(r.fill, a[strip::borderFill]);
        move(r.useBitmap, a[strip::borderUseBitmap]);
        move(r.color, a[strip::borderColor]);
        move(r.bitmap, s.bitmaps[bitmap::border]);
        break;
    case SkinPageKind::Background:
        move(r.useBitmap, drawer ? a[strip::drawerBackUseBitmap] : b[second::sectionBackUseBitmap]);
        move(r.color, drawer ? a[strip::drawerBackColor] : b[second::sectionBackColor]);
        move(r.bitmap, s.bitmaps[drawer ? bitmap::drawerBack : bitmap::sectionBack]);
        break;
    case SkinPageKind::TabColor:
        move(r.useBitmap, drawer ? a[strip::drawerInactiveUseBitmap] : b[second::sectionInactiveUseBitmap]);
        move(r.color, drawer ? a[strip::drawerInactiveColor] : b[second::sectionInactiveColor]);
        move(r.bitmap, s.bitmaps[drawer ? bitmap::drawerInactive : bitmap::sectionInactive]);
        move(r.activeColor, drawer ? a[strip::drawerActiveColor] : b[second::sectionActiveColor]);
        break;
    case SkinPageKind::TextColors:
        move(
            r.inactiveText, drawer ? a[strip::drawerInactiveTextColor] : b[second::sectionInactiveTextColor]);
        move(r.activeText, drawer ? a[strip::drawerActiveTextColor] : b[second::sectionActiveTextColor]);
        move(r.hoverText, drawer ? a[strip::drawerHoverTextColor] : b[second::sectionHoverTextColor]);
        break;
    case SkinPageKind::TextFont:
        move(r.font, drawer ? s.firstFont : s.secondFont);
        move(r.bold, drawer ? a[strip::drawerBoldActive] : b[second::sectionBoldActive]);
        move(r.flyby, drawer ? a[strip::drawerFlyby] : b[second::sectionFlyby]);
        break;
    case SkinPageKind::Margins:
        move(r.margin, drawer ? a[strip::drawerMargin] : b[second::sectionMargin]);
        move(r.start, drawer ? b[second::drawerStart] : c[common::sectionStart]);
        move(r.end, drawer ? b[second::drawerEnd] : c[common::sectionEnd]);
        break;
    case SkinPageKind::Icons:
        move(r.iconPosition, drawer ? b[second::drawerIconPosition] : c[common::sectionIconPosition]);
        break;
    // Captions belong to views and not to a pane's settings; loadPage and writePage copy them
    // directly.
    case SkinPageKind::Captions:
        break;
    }
}

// The fields of a tab bar's look (the filter bar or the page bar).
template <class Record, class Settings, class Move>
void moveBar(Record &r, Settings &s, SkinPageKind kind, Move move)
{
    switch (kind) {
    case SkinPageKind::Background:
        // The bar's Active fields hold the background page's values. The active tab's own colour
        // is TextColors[0], moved with the tab colours below.
        move(r.useBitmap, s.ActiveUsesBitmap);
        move(r.color, s.ActiveBackColor);
        move(r.bitmap, s.ActiveBitmap);
        break;
    case SkinPageKind::TabColor:
        move(r.useBitmap, s.InactiveUsesBitmap);
        move(r.color, s.InactiveBackColor);
        move(r.bitmap, s.InactiveBitmap);
        move(r.activeColor, s.TextColors[0]);
        break;
    case SkinPageKind::TextColors:
        move(r.inactiveText, s.TextColors[1]);
        move(r.activeText, s.TextColors[2]);
        move(r.hoverText, s.TextColors[3]);
        break;
    case SkinPageKind::TextFont:
        move(r.font, s.Font);
        move(r.bold, s.StripValue1);
        move(r.flyby, s.StripValue2);
        break;
    case SkinPageKind::Margins:
        move(r.margin, s.BandThickness);
        move(r.start, s.StripValue3);
        move(r.end, s.StripValue4);
        break;
    case SkinPageKind::Icons:
        move(r.iconPosition, s.StripValue6);
        break;
    case SkinPageKind::Captions:
    case SkinPageKind::ViewBorder:
        break;
    }
}

// The pages whose sharing follows the look's "same for all views" switch.
bool followsSharing(SkinPageKind kind, SkinTabKind tab)
{
    if (kind == SkinPageKind::ViewBorder)
        return true;
    // Tab Color, Text Colors and Icons are left out, so those pages write one record into both
    // panes whatever the look's switch says. SyncViewType keeps its own list of the pages accepted
    // here, and the two must agree.
    return (tab == SkinTabKind::Drawer || tab == SkinTabKind::Section)
        && (kind == SkinPageKind::Background || kind == SkinPageKind::TextFont
            || kind == SkinPageKind::Margins);
}

} // namespace

// Compares the fields of all page kinds, as those a page does not use keep their defaults. A new
// field has to be added here or its edits go unnoticed by a comparison.
bool CSkinPageRecord::operator==(const CSkinPageRecord &o) const
{
    // Compares raw bytes, so two captions match only when their whole memory does.
    auto sameCaption
        = [](const CCaptionLook &x, const CCaptionLook &y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return widthH == o.widthH && widthV == o.widthV && borderStyle == o.borderStyle && fill == o.fill
        && useBitmap == o.useBitmap && color == o.color && bitmap == o.bitmap && activeColor == o.activeColor
        && inactiveText == o.inactiveText && activeText == o.activeText && hoverText == o.hoverText
        && font == o.font && bold == o.bold && flyby == o.flyby && margin == o.margin && start == o.start
        && end == o.end && iconPosition == o.iconPosition && sameCaption(captions[0], o.captions[0])
        && sameCaption(captions[1], o.captions[1]) && painted == o.painted
        && height.autoCaptionHeight == o.height.autoCaptionHeight
        && height.captionHeight == o.height.captionHeight;
}

void CSkinPageState::settleChosenView()
{
    // The shared record is not a view and cannot be chosen as one: a Captions page on record 3
    // gets view 0, while a filter page on record 1 gets view 1. A view already set is kept.
    if (chosenView == -1)
        chosenView = currentView == sharedRecord() ? 0 : currentView;
}

// Keeps the pointer without owning the look, which must outlive the model. The records hold
// defaults until FillPages runs.
CSkinSheetModel::CSkinSheetModel(CSkinLook *look)
    : m_look(look)
{
    m_pages[0].kind = SkinPageKind::Captions;
    m_pages[1].kind = SkinPageKind::ViewBorder;
    const SkinTabKind tabs[]
        = { SkinTabKind::Drawer, SkinTabKind::Section, SkinTabKind::Filter, SkinTabKind::PageTab };
    const SkinPageKind kinds[] = { SkinPageKind::Background, SkinPageKind::TabColor, SkinPageKind::TextColors,
        SkinPageKind::TextFont, SkinPageKind::Margins, SkinPageKind::Icons };
    // After the two single pages the index is 2 + 6 * tab + kind, both counted from 0 in the
    // arrays above; Section Text Font is 2 + 6 + 3 = 11.
    size_t i = 2;
    for (SkinTabKind tab : tabs)
        for (SkinPageKind kind : kinds) {
            m_pages[i].kind = kind;
            m_pages[i].tab = tab;
            ++i;
        }
}

// Captions and View Border match on kind alone. Other pairs must exist: Background with None gives
// -1, which page(kind, tab) would use as an index unchecked.
int CSkinSheetModel::indexOf(SkinPageKind kind, SkinTabKind tab) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].kind == kind
            && (m_pages[i].tab == tab || kind == SkinPageKind::Captions || kind == SkinPageKind::ViewBorder))
            return int(i);
    return -1;
}

void CSkinSheetModel::loadPage(CSkinPageState &p)
{
    CSkinLook &look = *m_look;
    // Forgets the earlier choice, so that settleChosenView at the end picks a view to suit the
    // newly loaded state.
    p.chosenView = -1;
    if (p.kind == SkinPageKind::Captions) {
        const pf::i32 painted[3]
            = { look.treeCaptionPainted, look.listCaptionPainted, look.previewCaptionPainted };
        for (size_t v = 0; v < 3; ++v) {
            p.records[v].captions = look.viewCaptions[v];
            p.records[v].painted = painted[v];
            // Heights are stored with all views first, so view v is at v + 1, whereas the records
            // put the shared one last, at 3.
            p.records[v].height = look.captionHeights[v + 1];
        }
        p.records[3].captions = look.allViewsCaption;
        p.records[3].painted = look.allViewsCaptionPainted;
        p.records[3].height = look.captionHeights[0];
        p.sharedFlag = look.sameCaptionForAllViews;
        p.currentView = p.sharedFlag ? 3 : 0;
        p.viewTypesEnabled = 1;
    } else if (p.isBar()) {
        moveBar(p.records[1],
            std::as_const(p.tab == SkinTabKind::Filter ? look.filterBarLook : look.pageBarLook), p.kind,
            ToRecord {});
        // A bar has a single setting, kept in record 1, so there is nothing to share and no view
        // type to choose.
        p.sharedFlag = 0;
        p.currentView = 1;
        p.viewTypesEnabled = 0;
        if (p.tab == SkinTabKind::PageTab)
            p.chosenView = 2; // the PreView sample
    } else {
        const bool drawer = p.tab == SkinTabKind::Drawer;
        movePane(p.records[0], std::as_const(look.treeLook.settings), std::as_const(look.treeBorderStyle),
            p.kind, drawer, ToRecord {});
        movePane(p.records[1], std::as_const(look.listLook.settings), std::as_const(look.listBorderStyle),
            p.kind, drawer, ToRecord {});
        // The shared record starts as the ListView's, so switching sharing on begins from that
        // pane's values.
        p.records[2] = p.records[1];
        if (followsSharing(p.kind, p.tab)) {
            p.sharedFlag = look.sameForAllViews;
            p.currentView = p.sharedFlag ? 2 : 0;
            p.viewTypesEnabled = 1;
        } else {
            // These pages always edit one setting for both panes.
            p.sharedFlag = 1;
            p.currentView = 2;
            p.viewTypesEnabled = 0;
        }
    }
    // Must come after the current view is set, since that is what an unset choice is taken from.
    p.settleChosenView();
}

// Overwrites edits that were not applied. It neither refreshes the preview nor calls modified.
void CSkinSheetModel::FillPages()
{
    for (CSkinPageState &p : m_pages) {
        loadPage(p);
        if (p.reload)
            p.reload();
    }
}

// Writes values only; the look's sharing switches are ApplyPage's task, as is evening out the
// records beforehand.
void CSkinSheetModel::writePage(const CSkinPageState &p)
{
    CSkinLook &look = *m_look;
    if (p.kind == SkinPageKind::Captions) {
        pf::i32 *painted[3]
            = { &look.treeCaptionPainted, &look.listCaptionPainted, &look.previewCaptionPainted };
        for (size_t v = 0; v < 3; ++v) {
            look.viewCaptions[v] = p.records[v].captions;
            *painted[v] = p.records[v].painted;
            look.captionHeights[v + 1] = p.records[v].height;
        }
        look.allViewsCaption = p.records[3].captions;
        look.allViewsCaptionPainted = p.records[3].painted;
        look.captionHeights[0] = p.records[3].height;
        return;
    }
    if (p.isBar()) {
        moveBar(std::as_const(p.records[1]),
            p.tab == SkinTabKind::Filter ? look.filterBarLook : look.pageBarLook, p.kind, ToLook {});
        return;
    }
    const bool drawer = p.tab == SkinTabKind::Drawer;
    // A page that does not follow the switch uses record 2 for both panes even if its flag were 0.
    const bool shared = p.sharedFlag || !followsSharing(p.kind, p.tab);
    movePane(
        p.records[shared ? 2 : 0], look.treeLook.settings, look.treeBorderStyle, p.kind, drawer, ToLook {});
    movePane(
        p.records[shared ? 2 : 1], look.listLook.settings, look.listBorderStyle, p.kind, drawer, ToLook {});
}

bool CSkinSheetModel::ApplyPage(int index)
{
    CSkinPageState &p = page(index);
    // ApplyPage can run inside SyncViewType, so the earlier state is restored rather than cleared;
    // an inner call then leaves the preview frozen for the outer one.
    const bool wasFrozen = previewFrozen;
    previewFrozen = true;
    // Only the pages that offer the choice change the look's switch; the
    // Tab Color, Text Colors and Icons pages edit both panes alike and
    // leave the TreeView pane's own border, background, font and margins.
    if (p.kind == SkinPageKind::Captions) {
        if (p.sharedFlag != m_look->sameCaptionForAllViews)
            m_look->sameCaptionForAllViews = p.sharedFlag;
    } else if (followsSharing(p.kind, p.tab) && p.sharedFlag != m_look->sameForAllViews) {
        // The switch has to change before the sync. The followers copy it into their flags, so
        // when they are applied in turn the flags already agree and the calls go no deeper.
        m_look->sameForAllViews = p.sharedFlag;
        SyncViewType(index, p.chosenView);
    }
    if (p.kind == SkinPageKind::Captions) {
        // When shared, record 3 replaces the three views; otherwise it follows the ListView's,
        // ready for sharing to be switched on.
        if (p.sharedFlag)
            p.records[0] = p.records[1] = p.records[2] = p.records[3];
        else
            p.records[3] = p.records[1];
    } else if (!p.isBar()) {
        // The same for panes, with record 2 as the shared one. This precedes writePage, and it
        // leaves the records as a fresh load would find them.
        if (p.sharedFlag || !followsSharing(p.kind, p.tab))
            p.records[0] = p.records[1] = p.records[2];
        else
            p.records[2] = p.records[1];
    }
    writePage(p);
    // A bar page keeps the sample that shows its bar, so its change shows
    // at once: the filter tabs sit in the ListView, the page tabs in the
    // PreView sample.
    const int viewType = p.tab == SkinTabKind::Filter ? 1
        : p.tab == SkinTabKind::PageTab               ? 2
        : p.sharedFlag                                ? 1
                                                      : p.currentView;
    // Outside the bars, a shared page shows the ListView sample and an unshared one its current
    // view.
    if (viewType != previewViewType)
        previewViewType = viewType;
    // Thaw before refreshing, or the refresh would be skipped.
    previewFrozen = wasFrozen;
    RefreshPreview();
    // The freeze does not hold this back: a change of sharing calls it for each follower applied
    // and once more for the page itself, so the handler must bear repeated calls.
    if (modified)
        modified();
    return true;
}

// Expects sameForAllViews to be up to date, as it is copied into the followers. The caller's page
// is skipped because it is still being applied.
void CSkinSheetModel::SyncViewType(int callerIndex, int viewType)
{
    const bool wasFrozen = previewFrozen;
    previewFrozen = true;
    previewViewType = viewType;
    const int followers[] = { indexOf(SkinPageKind::ViewBorder, SkinTabKind::None),
        indexOf(SkinPageKind::Background, SkinTabKind::Drawer),
        indexOf(SkinPageKind::TextFont, SkinTabKind::Drawer),
        indexOf(SkinPageKind::Margins, SkinTabKind::Drawer),
        indexOf(SkinPageKind::Background, SkinTabKind::Section),
        indexOf(SkinPageKind::TextFont, SkinTabKind::Section),
        indexOf(SkinPageKind::Margins, SkinTabKind::Section) };
    const int sectionFont = indexOf(SkinPageKind::TextFont, SkinTabKind::Section);
    for (int index : followers) {
        if (index == callerIndex)
            continue;
        CSkinPageState &p = page(index);
        p.sharedFlag = m_look->sameForAllViews;
        p.chosenView = viewType;
        // Record 2 when shared, otherwise the view itself, which is then used as a record index.
        p.currentView = p.sharedFlag ? 2 : viewType;
        // Comes after the new flag and views are set, so the widgets show the new state.
        if (p.reload)
            p.reload();
        if (index != sectionFont)
            ApplyPage(index);
    }
    // This page edits both panes alike, so only its chosen view follows; its flag and current
    // record stay.
    page(SkinPageKind::TabColor, SkinTabKind::Section).chosenView = viewType;
    // No refresh follows here; the caller asks for one, as ApplyPage does at its end.
    previewFrozen = wasFrozen;
}

// A request made while frozen is dropped and not remembered, so whoever lifts the freeze has to
// ask again.
void CSkinSheetModel::RefreshPreview()
{
    if (previewFrozen || !refreshPreview)
        return;
    refreshPreview();
}
