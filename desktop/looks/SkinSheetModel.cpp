#include "desktop/looks/SkinSheetModel.h"

#include "desktop/content/SkinSettings.h"

#include <cstring>

namespace {

// Where the named settings of a two-level tab control's record lie.
namespace strip {
constexpr size_t borderWidthH = 0, borderWidthV = 1, borderFill = 2, borderColor = 3, borderUseBitmap = 4,
                 drawerBackUseBitmap = 5, drawerInactiveUseBitmap = 6, drawerBackColor = 8,
                 drawerInactiveColor = 9, drawerActiveColor = 10, drawerInactiveTextColor = 11,
                 drawerActiveTextColor = 12, drawerHoverTextColor = 13, drawerMargin = 16,
                 drawerBoldActive = 18, drawerFlyby = 19;
} // namespace strip
namespace second {
constexpr size_t drawerIconPosition = 0, drawerStart = 1, drawerEnd = 2, sectionBackColor = 8,
                 sectionInactiveColor = 9, sectionActiveColor = 10, sectionInactiveTextColor = 11,
                 sectionActiveTextColor = 12, sectionHoverTextColor = 13, sectionBackUseBitmap = 14,
                 sectionInactiveUseBitmap = 15, sectionMargin = 18, sectionBoldActive = 19, sectionFlyby = 20;
} // namespace second
namespace common {
constexpr size_t sectionIconPosition = 0, sectionStart = 1, sectionEnd = 2;
}
namespace bitmap {
constexpr size_t border = 0, drawerBack = 1, drawerInactive = 2, sectionBack = 3, sectionInactive = 4;
}

void setGuid(CGuid &slot, const CGuid &value)
{
    if (slot == value)
        return;
    releaseBitmapUse(slot);
    slot = addBitmapUse(value);
}

// One record from a pane's look (drawer or section parts, and the border).
void readPane(CSkinPageRecord &r, const CSkinSettings &s, pf::i32 borderStyle, SkinPageKind kind, bool drawer)
{
    const auto &a = s.firstStrip;
    const auto &b = s.secondStrip;
    const auto &c = s.common;
    switch (kind) {
    case SkinPageKind::ViewBorder:
        r.widthH = a[strip::borderWidthH];
        r.widthV = a[strip::borderWidthV];
        r.borderStyle = borderStyle;
        r.fill = a[strip::borderFill];
        r.useBitmap = a[strip::borderUseBitmap];
        r.color = a[strip::borderColor];
        r.bitmap = s.bitmaps[bitmap::border];
        break;
    case SkinPageKind::Background:
        r.useBitmap = drawer ? a[strip::drawerBackUseBitmap] : b[second::sectionBackUseBitmap];
        r.color = drawer ? a[strip::drawerBackColor] : b[second::sectionBackColor];
        r.bitmap = s.bitmaps[drawer ? bitmap::drawerBack : bitmap::sectionBack];
        break;
    case SkinPageKind::TabColor:
        r.useBitmap = drawer ? a[strip::drawerInactiveUseBitmap] : b[second::sectionInactiveUseBitmap];
        r.color = drawer ? a[strip::drawerInactiveColor] : b[second::sectionInactiveColor];
        r.bitmap = s.bitmaps[drawer ? bitmap::drawerInactive : bitmap::sectionInactive];
        r.activeColor = drawer ? a[strip::drawerActiveColor] : b[second::sectionActiveColor];
        break;
    case SkinPageKind::TextColors:
        r.inactiveText = drawer ? a[strip::drawerInactiveTextColor] : b[second::sectionInactiveTextColor];
        r.activeText = drawer ? a[strip::drawerActiveTextColor] : b[second::sectionActiveTextColor];
        r.hoverText = drawer ? a[strip::drawerHoverTextColor] : b[second::sectionHoverTextColor];
        break;
    case SkinPageKind::TextFont:
        r.font = drawer ? s.firstFont : s.secondFont;
        r.bold = drawer ? a[strip::drawerBoldActive] : b[second::sectionBoldActive];
        r.flyby = drawer ? a[strip::drawerFlyby] : b[second::sectionFlyby];
        break;
    case SkinPageKind::Margins:
        r.margin = drawer ? a[strip::drawerMargin] : b[second::sectionMargin];
        r.start = drawer ? b[second::drawerStart] : c[common::sectionStart];
        r.end = drawer ? b[second::drawerEnd] : c[common::sectionEnd];
        break;
    case SkinPageKind::Icons:
        r.iconPosition = drawer ? b[second::drawerIconPosition] : c[common::sectionIconPosition];
        break;
    case SkinPageKind::Captions:
        break;
    }
}

void writePane(
    const CSkinPageRecord &r, CSkinSettings &s, pf::i32 &borderStyle, SkinPageKind kind, bool drawer)
{
    auto &a = s.firstStrip;
    auto &b = s.secondStrip;
    auto &c = s.common;
    switch (kind) {
    case SkinPageKind::ViewBorder:
        a[strip::borderWidthH] = r.widthH;
        a[strip::borderWidthV] = r.widthV;
        borderStyle = r.borderStyle;
        a[strip::borderFill] = r.fill;
        a[strip::borderUseBitmap] = r.useBitmap;
        a[strip::borderColor] = r.color;
        setGuid(s.bitmaps[bitmap::border], r.bitmap);
        break;
    case SkinPageKind::Background:
        (drawer ? a[strip::drawerBackUseBitmap] : b[second::sectionBackUseBitmap]) = r.useBitmap;
        (drawer ? a[strip::drawerBackColor] : b[second::sectionBackColor]) = r.color;
        setGuid(s.bitmaps[drawer ? bitmap::drawerBack : bitmap::sectionBack], r.bitmap);
        break;
    case SkinPageKind::TabColor:
        (drawer ? a[strip::drawerInactiveUseBitmap] : b[second::sectionInactiveUseBitmap]) = r.useBitmap;
        (drawer ? a[strip::drawerInactiveColor] : b[second::sectionInactiveColor]) = r.color;
        setGuid(s.bitmaps[drawer ? bitmap::drawerInactive : bitmap::sectionInactive], r.bitmap);
        (drawer ? a[strip::drawerActiveColor] : b[second::sectionActiveColor]) = r.activeColor;
        break;
    case SkinPageKind::TextColors:
        (drawer ? a[strip::drawerInactiveTextColor] : b[second::sectionInactiveTextColor]) = r.inactiveText;
        (drawer ? a[strip::drawerActiveTextColor] : b[second::sectionActiveTextColor]) = r.activeText;
        (drawer ? a[strip::drawerHoverTextColor] : b[second::sectionHoverTextColor]) = r.hoverText;
        break;
    case SkinPageKind::TextFont:
        (drawer ? s.firstFont : s.secondFont) = r.font;
        (drawer ? a[strip::drawerBoldActive] : b[second::sectionBoldActive]) = r.bold;
        (drawer ? a[strip::drawerFlyby] : b[second::sectionFlyby]) = r.flyby;
        break;
    case SkinPageKind::Margins:
        (drawer ? a[strip::drawerMargin] : b[second::sectionMargin]) = r.margin;
        (drawer ? b[second::drawerStart] : c[common::sectionStart]) = r.start;
        (drawer ? b[second::drawerEnd] : c[common::sectionEnd]) = r.end;
        break;
    case SkinPageKind::Icons:
        (drawer ? b[second::drawerIconPosition] : c[common::sectionIconPosition]) = r.iconPosition;
        break;
    case SkinPageKind::Captions:
        break;
    }
}

// A tab bar's look (the filter bar or the page bar).
void readBar(CSkinPageRecord &r, const CBackgroundSettings &s, SkinPageKind kind)
{
    switch (kind) {
    case SkinPageKind::Background:
        r.useBitmap = s.ActiveUsesBitmap;
        r.color = s.ActiveBackColor;
        r.bitmap = s.ActiveBitmap;
        break;
    case SkinPageKind::TabColor:
        r.useBitmap = s.InactiveUsesBitmap;
        r.color = s.InactiveBackColor;
        r.bitmap = s.InactiveBitmap;
        r.activeColor = s.TextColors[0];
        break;
    case SkinPageKind::TextColors:
        r.inactiveText = s.TextColors[1];
        r.activeText = s.TextColors[2];
        r.hoverText = s.TextColors[3];
        break;
    case SkinPageKind::TextFont:
        r.font = s.Font;
        r.bold = s.StripValue1;
        r.flyby = s.StripValue2;
        break;
    case SkinPageKind::Margins:
        r.margin = s.BandThickness;
        r.start = s.StripValue3;
        r.end = s.StripValue4;
        break;
    case SkinPageKind::Icons:
        r.iconPosition = s.StripValue6;
        break;
    case SkinPageKind::Captions:
    case SkinPageKind::ViewBorder:
        break;
    }
}

void writeBar(const CSkinPageRecord &r, CBackgroundSettings &s, SkinPageKind kind)
{
    switch (kind) {
    case SkinPageKind::Background:
        s.ActiveUsesBitmap = r.useBitmap;
        s.ActiveBackColor = r.color;
        setGuid(s.ActiveBitmap, r.bitmap);
        break;
    case SkinPageKind::TabColor:
        s.InactiveUsesBitmap = r.useBitmap;
        s.InactiveBackColor = r.color;
        setGuid(s.InactiveBitmap, r.bitmap);
        s.TextColors[0] = r.activeColor;
        break;
    case SkinPageKind::TextColors:
        s.TextColors[1] = r.inactiveText;
        s.TextColors[2] = r.activeText;
        s.TextColors[3] = r.hoverText;
        break;
    case SkinPageKind::TextFont:
        s.Font = r.font;
        s.StripValue1 = r.bold;
        s.StripValue2 = r.flyby;
        break;
    case SkinPageKind::Margins:
        s.BandThickness = r.margin;
        s.StripValue3 = r.start;
        s.StripValue4 = r.end;
        break;
    case SkinPageKind::Icons:
        s.StripValue6 = r.iconPosition;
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
    return (tab == SkinTabKind::Drawer || tab == SkinTabKind::Section)
        && (kind == SkinPageKind::Background || kind == SkinPageKind::TextFont
            || kind == SkinPageKind::Margins);
}

} // namespace

bool CSkinPageRecord::operator==(const CSkinPageRecord &o) const
{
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
    if (chosenView == -1)
        chosenView = currentView == sharedRecord() ? 0 : currentView;
}

CSkinSheetModel::CSkinSheetModel(CSkinLook *look)
    : m_look(look)
{
    m_pages[0].kind = SkinPageKind::Captions;
    m_pages[1].kind = SkinPageKind::ViewBorder;
    const SkinTabKind tabs[]
        = { SkinTabKind::Drawer, SkinTabKind::Section, SkinTabKind::Filter, SkinTabKind::PageTab };
    const SkinPageKind kinds[] = { SkinPageKind::Background, SkinPageKind::TabColor, SkinPageKind::TextColors,
        SkinPageKind::TextFont, SkinPageKind::Margins, SkinPageKind::Icons };
    size_t i = 2;
    for (SkinTabKind tab : tabs)
        for (SkinPageKind kind : kinds) {
            m_pages[i].kind = kind;
            m_pages[i].tab = tab;
            ++i;
        }
}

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
    p.chosenView = -1;
    if (p.kind == SkinPageKind::Captions) {
        const pf::i32 painted[3]
            = { look.treeCaptionPainted, look.listCaptionPainted, look.previewCaptionPainted };
        for (size_t v = 0; v < 3; ++v) {
            p.records[v].captions = look.viewCaptions[v];
            p.records[v].painted = painted[v];
            p.records[v].height = look.captionHeights[v + 1];
        }
        p.records[3].captions = look.allViewsCaption;
        p.records[3].painted = look.allViewsCaptionPainted;
        p.records[3].height = look.captionHeights[0];
        p.sharedFlag = look.sameCaptionForAllViews;
        p.currentView = p.sharedFlag ? 3 : 0;
        p.viewTypesEnabled = 1;
    } else if (p.isBar()) {
        readBar(p.records[1], p.tab == SkinTabKind::Filter ? look.filterBarLook : look.pageBarLook, p.kind);
        p.sharedFlag = 0;
        p.currentView = 1;
        p.viewTypesEnabled = 0;
        if (p.tab == SkinTabKind::PageTab)
            p.chosenView = 2; // the PreView sample
    } else {
        const bool drawer = p.tab == SkinTabKind::Drawer;
        readPane(p.records[0], look.treeLook.settings, look.treeBorderStyle, p.kind, drawer);
        readPane(p.records[1], look.listLook.settings, look.listBorderStyle, p.kind, drawer);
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
    p.settleChosenView();
}

void CSkinSheetModel::FillPages()
{
    for (CSkinPageState &p : m_pages) {
        loadPage(p);
        if (p.reload)
            p.reload();
    }
}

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
        writeBar(p.records[1], p.tab == SkinTabKind::Filter ? look.filterBarLook : look.pageBarLook, p.kind);
        return;
    }
    const bool drawer = p.tab == SkinTabKind::Drawer;
    const bool shared = p.sharedFlag || !followsSharing(p.kind, p.tab);
    writePane(p.records[shared ? 2 : 0], look.treeLook.settings, look.treeBorderStyle, p.kind, drawer);
    writePane(p.records[shared ? 2 : 1], look.listLook.settings, look.listBorderStyle, p.kind, drawer);
}

bool CSkinSheetModel::ApplyPage(int index)
{
    CSkinPageState &p = page(index);
    const bool wasFrozen = previewFrozen;
    previewFrozen = true;
    // Only the pages that offer the choice change the look's switch; the
    // Tab Color, Text Colors and Icons pages edit both panes alike and
    // leave the TreeView pane's own border, background, font and margins.
    if (p.kind == SkinPageKind::Captions) {
        if (p.sharedFlag != m_look->sameCaptionForAllViews)
            m_look->sameCaptionForAllViews = p.sharedFlag;
    } else if (followsSharing(p.kind, p.tab) && p.sharedFlag != m_look->sameForAllViews) {
        m_look->sameForAllViews = p.sharedFlag;
        SyncViewType(index, p.chosenView);
    }
    if (p.kind == SkinPageKind::Captions) {
        if (p.sharedFlag)
            p.records[0] = p.records[1] = p.records[2] = p.records[3];
        else
            p.records[3] = p.records[1];
    } else if (!p.isBar()) {
        if (p.sharedFlag || !followsSharing(p.kind, p.tab))
            p.records[0] = p.records[1] = p.records[2];
        else
            p.records[2] = p.records[1];
    }
    writePage(p);
    const int viewType = p.isBar() ? -1 : (p.sharedFlag ? 1 : p.currentView);
    if (viewType != previewViewType)
        previewViewType = viewType;
    previewFrozen = wasFrozen;
    RefreshPreview();
    if (modified)
        modified();
    return true;
}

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
        p.currentView = p.sharedFlag ? 2 : viewType;
        if (p.reload)
            p.reload();
        if (index != sectionFont)
            ApplyPage(index);
    }
    page(SkinPageKind::TabColor, SkinTabKind::Section).chosenView = viewType;
    previewFrozen = wasFrozen;
}

void CSkinSheetModel::RefreshPreview()
{
    if (previewFrozen || !refreshPreview)
        return;
    refreshPreview();
}
