/*
 * Implements a tab strip that keeps a TabRecord in m_tabs for each tab of the underlying TabStrip,
 * at the same index, so inserts, deletes and moves have to change both together. Setters store the
 * requested value here and push the resolved one to the kit: tab colours go through applyColors,
 * backgrounds through refreshBitmaps, fonts through applyFont. Background ids are counted as uses
 * in the bitmap store and must be given back once for each time they were taken. GetAppearance and
 * SetAppearance carry the strip-wide settings to and from a record by way of those same setters.
 */
#include "desktop/controls/CtrlSftTab.h"

#include "desktop/controls/look/ControlLook.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/tabs/TabStyles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using pf::i32;
using pf::u32;

// Does nothing while no look is installed. Adds and releases therefore pair up only if the look is
// present for the whole time an id is held.
void AddBitmapIdRef(const CGuid &id)
{
    if (IControlLook *look = controlLook())
        look->addBitmapUse(id);
}

void ReleaseBitmapIdRef(const CGuid &id)
{
    if (IControlLook *look = controlLook())
        look->releaseBitmapUse(id);
}

// A null image clears the tile in refreshBitmaps, so a missing look and an id of kind 0 both end
// up as a plain background.
QImage TabBitmap(const CGuid &id)
{
    IControlLook *look = controlLook();
    return look && !id.IsKind(0) ? look->bitmap(id) : QImage();
}

// Both ids must already follow the counting rule: destination owns one use, which is given back
// before the new id takes its own. The false answer for equal ids lets callers skip a refresh.
bool SetBitmapIdRef(CGuid &destination, const CGuid &source)
{
    if (destination == source)
        return false;
    ReleaseBitmapIdRef(destination);
    destination = source;
    AddBitmapIdRef(destination);
    return true;
}

// Gives the uses back but leaves the ids in place, so a second call on the same record would
// release them twice. A plain copy of the record takes no uses of its own.
void CtrlSftTabAppearance::releaseRefs() const
{
    ReleaseBitmapIdRef(inactiveBitmap);
    ReleaseBitmapIdRef(activeBitmap);
}

namespace {

pf::ui::LogFont defaultLogFont()
{
    pf::ui::LogFont f;
    f.height = -12;
    f.weight = 400;
    f.setFace(QStringLiteral("Sans Serif"));
    return f;
}

// Colours from a record keep -1, or only their low 24 bits.
i32 recordColor(i32 c)
{
    // The test for -1 has to come before the mask, which would otherwise turn "unset" into the
    // real colour 0xFFFFFF. A value such as 0x7F112233 becomes 0x112233.
    return c == -1 ? -1 : i32(u32(c) & 0xFFFFFF);
}

// Slot order shared by CtrlTabInfo::colors and TabRecord::colors: slot 2 belongs to mask bit 0x80.
// The strip-wide defaults use another order, which applyColors translates.
constexpr int kColorBits[5] = { 0x20, 0x40, 0x80, 0x100, 0x200 };

} // namespace

CCtrlSftTab::CCtrlSftTab(QWidget *parent, bool autoDelete)
    : pf::ui::TabStrip(parent)
    , m_bAutoDelete(autoDelete)
    , m_idInactiveBitmap(-1)
    , m_idActiveBitmap(-1)
    , m_logFont(defaultLogFont())
{
    // The destructor releases both ids whatever they are by then, so the initial ones need a use
    // as well.
    AddBitmapIdRef(m_idInactiveBitmap);
    AddBitmapIdRef(m_idActiveBitmap);
    if (m_bAutoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
    applyFont();
}

CCtrlSftTab::~CCtrlSftTab()
{
    // Release callbacks run here for the tabs still present, as if each had been deleted with
    // release set. The kit's own tabs go later, in the base destructor.
    for (TabRecord &t : m_tabs) {
        if (t.release)
            t.release();
    }
    ReleaseBitmapIdRef(m_idInactiveBitmap);
    ReleaseBitmapIdRef(m_idActiveBitmap);
}

void CCtrlSftTab::applyFont()
{
    // The shared font wins as long as it is set. A log font stored meanwhile shows only after
    // SetSharedFont(nullptr).
    setFont(m_pSharedFont ? *m_pSharedFont : pf::ui::fontFromLogFont(m_logFont));
}

// Resolves each slot to the tab's own colour or the strip default and hands it to the kit. The
// record keeps -1, so the tab goes on following later changes of the default.
void CCtrlSftTab::applyColors(int index)
{
    const TabRecord &t = m_tabs[index];
    for (int slot = 0; slot < 5; ++slot) {
        i32 c = t.colors[slot];
        // Slot 0 (bit 0x20) has no default and passes -1 on. Slots 1 and 2 swap to defaults 1 and
        // 0, while slots 3 and 4 take 2 and 3: an unset 0x100 (slot 3) shows m_crDefault[2].
        if (c == -1 && slot > 0) {
            // Defaults for 0x80, 0x40, 0x100 and 0x200 (index order of the
            // defaults: 0x80, 0x40, 0x100, 0x200).
            const int def = slot == 1 ? 1 : (slot == 2 ? 0 : slot - 1);
            c = m_crDefault[def];
        }
        setTabColor(index, kColorBits[slot], c);
    }
}

// The kit's tab comes first because its answer decides where the record goes; a refused insert
// leaves m_tabs untouched. Fields whose mask bit is clear get neutral values.
int CCtrlSftTab::InsertTab(int index, const CtrlTabInfo &info)
{
    const int at
        = pf::ui::TabStrip::InsertTab(index, (info.mask & CtrlTabInfo::Text) ? info.text : QString());
    if (at < 0)
        return -1;
    if (info.mask & CtrlTabInfo::ToolTip)
        setTabToolTip(at, info.toolTip);
    TabRecord rec;
    for (int slot = 0; slot < 5; ++slot)
        rec.colors[slot] = (info.mask & u32(kColorBits[slot])) ? info.colors[slot] : -1;
    if (info.mask & CtrlTabInfo::Data)
        rec.userData = info.userData;
    // Placement 0 is stored as it is, and only the kit gets the strip's placement in its stead.
    // That is how SetImagePlacement later recognises the tabs that follow the strip.
    rec.placement = info.imagePlacement;
    rec.imageKind = (info.mask & CtrlTabInfo::Image) ? info.imageKind : 0;
    rec.imageValue = (info.mask & CtrlTabInfo::Image) ? info.imageValue : 0;
    rec.release = info.release;
    m_tabs.insert(m_tabs.begin() + at, std::move(rec));
    // The Disabled bit alone decides here. stateMask is not consulted, unlike in SetTabInfo.
    const bool disabled = (info.mask & CtrlTabInfo::State) && (info.state & CtrlTabInfo::Disabled);
    setTabGreyed(at, disabled);
    if (info.mask & CtrlTabInfo::Image)
        setTabPicture(at, info.icon, info.imagePlacement ? info.imagePlacement : m_nImagePlacement);
    applyColors(at);
    return at;
}

int CCtrlSftTab::AddTab(const QString &text)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text;
    info.text = text;
    return InsertTab(-1, info);
}

bool CCtrlSftTab::DeleteTab(int index, bool release)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return false;
    // Taken out before the record is erased, and called only after the kit has dropped the tab, so
    // the callback sees the strip without it.
    std::function<void()> releaseFn = std::move(m_tabs[index].release);
    m_tabs.erase(m_tabs.begin() + index);
    if (!pf::ui::TabStrip::DeleteTab(index))
        return false;
    if (release && releaseFn)
        releaseFn();
    return true;
}

void CCtrlSftTab::DeleteAllTabs(bool release)
{
    // Deleting from the end keeps the remaining indexes valid. DeleteTab erases the record before
    // it asks the kit, so the loop always gets shorter.
    while (!m_tabs.empty())
        DeleteTab(int(m_tabs.size()) - 1, release);
}

// The caller sets info->mask to choose the fields to fill; the others stay as they were. The
// release callback is not handed out.
bool CCtrlSftTab::GetTabInfo(int index, CtrlTabInfo *info) const
{
    if (index < 0 || index >= int(m_tabs.size()))
        return false;
    const TabRecord &t = m_tabs[index];
    if (info->mask & CtrlTabInfo::Text)
        info->text = tabText(index);
    if (info->mask & CtrlTabInfo::ToolTip)
        info->toolTip = tabToolTip(index);
    if (info->mask & CtrlTabInfo::Data)
        info->userData = t.userData;
    // These are the tab's own colours, -1 where it follows a default. GetTabColor answers with the
    // colour the kit holds instead.
    for (int slot = 0; slot < 5; ++slot) {
        if (info->mask & u32(kColorBits[slot]))
            info->colors[slot] = t.colors[slot];
    }
    if (info->mask & CtrlTabInfo::Image) {
        info->imageKind = t.imageKind;
        info->imageValue = t.imageValue;
        info->imagePlacement = t.placement;
        info->icon = tabPicture(index);
    }
    // A greyed tab read with stateMask 12 gives 4 (Disabled); with stateMask 8 it gives 0, because
    // its bit is masked out.
    if (info->mask & CtrlTabInfo::State)
        info->state = (isTabGreyed(index) ? CtrlTabInfo::Disabled : CtrlTabInfo::Enabled) & info->stateMask;
    return true;
}

bool CCtrlSftTab::SetTabInfo(int index, const CtrlTabInfo &info)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return false;
    TabRecord &t = m_tabs[index];
    if (info.mask & CtrlTabInfo::Text)
        setTabText(index, info.text);
    if (info.mask & CtrlTabInfo::ToolTip)
        setTabToolTip(index, info.toolTip);
    if (info.mask & CtrlTabInfo::Data)
        t.userData = info.userData;
    for (int slot = 0; slot < 5; ++slot) {
        if (info.mask & u32(kColorBits[slot]))
            t.colors[slot] = info.colors[slot];
    }
    if (info.mask & CtrlTabInfo::Image) {
        t.imageKind = info.imageKind;
        t.imageValue = info.imageValue;
        t.placement = info.imagePlacement;
        setTabPicture(index, info.icon, info.imagePlacement ? info.imagePlacement : m_nImagePlacement);
    }
    // With neither bit in stateMask the state stays unchanged. Otherwise only Disabled in state
    // counts: stateMask 4 with state 0 enables the tab, with state 4 it greys it.
    if ((info.mask & CtrlTabInfo::State) && (info.stateMask & (CtrlTabInfo::Enabled | CtrlTabInfo::Disabled)))
        setTabGreyed(index, (info.state & CtrlTabInfo::Disabled) != 0);
    // Needed after the slots change, since a slot set back to -1 has to pick up its default again.
    applyColors(index);
    return true;
}

bool CCtrlSftTab::SetTabText(int index, const QString &text)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text;
    info.text = text;
    return SetTabInfo(index, info);
}

bool CCtrlSftTab::SetTabToolTip(int index, const QString &text)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::ToolTip;
    info.toolTip = text;
    return SetTabInfo(index, info);
}

bool CCtrlSftTab::SetTabState(int index, u32 stateMask, u32 state)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::State;
    info.stateMask = stateMask;
    info.state = state;
    return SetTabInfo(index, info);
}

u32 CCtrlSftTab::GetTabData(int index) const
{
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[index].userData : 0;
}

bool CCtrlSftTab::ScrollByOne(bool forward)
{
    // The bar keeps its two scroll buttons side by side at the far end; the
    // one nearer the start scrolls back (as TestHit tells them apart).
    QToolButton *back = nullptr;
    QToolButton *on = nullptr;
    const bool upright = position() == 2 || position() == 4;
    // Only visible buttons that are direct children count, compared by y on an upright strip and
    // by x otherwise. The smallest coordinate becomes back, the largest on.
    for (QToolButton *b : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible())
            continue;
        const int at = upright ? b->y() : b->x();
        if (!back || at < (upright ? back->y() : back->x()))
            back = b;
        if (!on || at > (upright ? on->y() : on->x()))
            on = b;
    }
    QToolButton *button = forward ? on : back;
    // back equals on when just one button is visible, and then its side cannot be told.
    if (!button || back == on || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool CCtrlSftTab::IsTabEnabled(int index) const
{
    return index >= 0 && index < int(m_tabs.size()) && !isTabGreyed(index);
}

QString CCtrlSftTab::GetTabText(int index) const
{
    return index >= 0 && index < count() ? tabText(index) : QString();
}

i32 CCtrlSftTab::GetTabColor(int index, int bit) const
{
    if (index < 0 || index >= count())
        return -1;
    return tabColor(index, bit);
}

// Moves by deleting and inserting again, and returns the signed distance really moved. With 4
// tabs, index 1 and offset 5 clamp to 3 and give 2; 0 means nothing moved.
int CCtrlSftTab::MoveTab(int index, int offset)
{
    const int n = count();
    if (index < 0 || index >= n)
        return 0;
    const int to = std::clamp(index + offset, 0, n - 1);
    if (to == index)
        return 0;
    // Read before the delete, which may change the kit's current tab.
    const int cur = currentIndex();
    CtrlTabInfo info;
    // 0x3E0 is the five colour bits 0x20 to 0x200 together.
    info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::Image | CtrlTabInfo::Data | 0x3E0;
    GetTabInfo(index, &info);
    // GetTabInfo leaves the callback out, so it is carried over by hand. The delete below passes
    // false because the tab's data lives on in its new place.
    info.release = std::move(m_tabs[index].release);
    DeleteTab(index, false);
    InsertTab(to, info);
    // The selection stays with the same tab, not the same index. With tab 2 current, moving tab 0
    // to 3 shifts the current one to 1.
    int newCur = cur;
    if (cur == index)
        newCur = to;
    else if (index < cur && to >= cur)
        newCur = cur - 1;
    else if (index > cur && to <= cur)
        newCur = cur + 1;
    if (newCur != currentIndex())
        SetCurSel(newCur);
    return to - index;
}

// Draws the picture once into a pixmap and gives the kit the result; the callbacks are kept so
// that SetImageValue can draw it again. They must not insert or delete tabs, because t points into
// m_tabs and is used after they run.
bool CCtrlSftTab::SetTabImageId(
    int index, const CGuid &id, int placement, ImageSize size, ImageDraw draw, int imageValue)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return false;
    TabRecord &t = m_tabs[index];
    if (!size)
        size = t.imageSize;
    if (!draw)
        draw = t.imageDraw;
    // Checked before anything is stored, so a refusal leaves the tab as it was.
    if (!size || !draw)
        return false;
    t.imageId = id;
    t.imageSize = size;
    t.imageDraw = draw;
    t.imageKind = 4;
    if (imageValue != -1)
        t.imageValue = imageValue;
    if (placement != 0)
        t.placement = placement;
    const QSize s = size(id, t.imageValue);
    QIcon icon;
    // An empty size leaves the icon null, which takes the picture away.
    if (s.width() > 0 && s.height() > 0) {
        QPixmap pm(s);
        // A new pixmap has undefined contents; without the fill, spots the callback leaves
        // unpainted would show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        draw(&p, QRect(QPoint(0, 0), s), id, t.imageValue);
        p.end();
        icon = QIcon(pm);
    }
    setTabPicture(index, icon, t.placement ? t.placement : m_nImagePlacement);
    return true;
}

CGuid CCtrlSftTab::tabImageId(int index) const
{
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[index].imageId : CGuid();
}

void CCtrlSftTab::SetStyle(int style)
{
    if (style == tabStyle())
        return;
    // Each tab's placement is mapped to one that suits the new style. The early return above keeps
    // an unchanged style from mapping them again.
    setTabStyle(style);
    for (int i = 0; i < count(); ++i)
        m_tabs[i].placement = pf::ui::PlacementForStyle(style, m_tabs[i].placement);
}

void CCtrlSftTab::SetBeginMargin(int margin)
{
    setTabsetMargins(margin, controlInfo().endMargin);
}

void CCtrlSftTab::SetEndMargin(int margin)
{
    setTabsetMargins(controlInfo().beginMargin, margin);
}

void CCtrlSftTab::SetKitField48(int value)
{
    pf::ui::TabControlInfo info = controlInfo();
    info.kitField48 = value;
    setControlInfo(info);
}

void CCtrlSftTab::SetKitField82(int value)
{
    setHotTracking(value != 0);
    // Read after setHotTracking so its effect is kept, then the full 16-bit value is written over
    // the plain on/off. A value of -1 is stored as 0xFFFF and comes back as -1 in GetAppearance.
    pf::ui::TabControlInfo info = controlInfo();
    info.hotTracking = pf::u16(value);
    setControlInfo(info);
}

void CCtrlSftTab::SetInactiveColor(i32 color)
{
    m_crInactive = color;
    // While a bitmap is in use the colour is only remembered; refreshBitmaps hands it to the kit
    // later.
    if (!m_bUseInactiveBitmap)
        setInactiveColor(color);
}

void CCtrlSftTab::SetActiveColor(i32 color)
{
    m_crActive = color;
    if (!m_bUseActiveBitmap)
        setActiveColor(color);
}

void CCtrlSftTab::SetThirdColor(i32 color)
{
    m_crThird = color;
    setThirdColor(color);
}

void CCtrlSftTab::refreshBitmaps()
{
    setInactiveTile(m_bUseInactiveBitmap ? TabBitmap(m_idInactiveBitmap) : QImage());
    setActiveTile(m_bUseActiveBitmap ? TabBitmap(m_idActiveBitmap) : QImage());
    setInactiveColor(m_crInactive);
    setActiveColor(m_crActive);
}

int CCtrlSftTab::OnBitmapReplaced(const CGuid &id)
{
    // Both backgrounds may show the same id, which counts as 2 but needs a single refresh.
    const int took = (m_bUseInactiveBitmap && m_idInactiveBitmap == id ? 1 : 0)
        + (m_bUseActiveBitmap && m_idActiveBitmap == id ? 1 : 0);
    if (took)
        refreshBitmaps();
    return took;
}

void CCtrlSftTab::SetUseInactiveBitmap(bool on)
{
    m_bUseInactiveBitmap = on;
    refreshBitmaps();
}

void CCtrlSftTab::SetUseActiveBitmap(bool on)
{
    m_bUseActiveBitmap = on;
    refreshBitmaps();
}

void CCtrlSftTab::SetInactiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idInactiveBitmap, id))
        refreshBitmaps();
}

void CCtrlSftTab::SetActiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idActiveBitmap, id))
        refreshBitmaps();
}

void CCtrlSftTab::SetLogFont(const pf::ui::LogFont &font)
{
    m_logFont = font;
    applyFont();
}

void CCtrlSftTab::SetSharedFont(const QFont *font)
{
    // Only the pointer is kept, so the font must outlive its use here. applyFont copies it into
    // the widget, so a later change to the font object shows only after another call.
    m_pSharedFont = font;
    applyFont();
}

bool CCtrlSftTab::SetImagePlacement(int code)
{
    if (code < 5 || code > 8)
        return false;
    m_nImagePlacement = code;
    for (int i = 0; i < count(); ++i) {
        // Tabs with a placement of their own keep it. The others get their present picture again
        // with the new code, and their record stays 0.
        if (m_tabs[i].placement == 0)
            setTabPicture(i, tabPicture(i), code);
    }
    return true;
}

void CCtrlSftTab::SetImageValue(int value)
{
    if (value == m_nImageValue)
        return;
    m_nImageValue = value;
    // Non-zero asks for large pictures; drawn pictures are drawn again for it.
    setPictureSide(value ? 32 : 16);
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        TabRecord &t = m_tabs[std::size_t(i)];
        if (t.imageKind != 4)
            continue;
        // Set before the call because SetTabImageId reads -1 as "keep the current value"; this way
        // even -1 reaches the callbacks.
        t.imageValue = value;
        if (t.imageSize && t.imageDraw)
            SetTabImageId(i, t.imageId, 0, nullptr, nullptr, value);
    }
}

void CCtrlSftTab::SetDefaultColor(int index, i32 color)
{
    if (index < 0 || index > 3)
        return;
    m_crDefault[index] = color;
    ApplyTabColors();
}

void CCtrlSftTab::ApplyTabColors()
{
    for (int i = 0; i < count(); ++i)
        applyColors(i);
}

void CCtrlSftTab::GetAppearance(CtrlSftTabAppearance *r) const
{
    // The record's earlier uses go back before its ids are overwritten. The strip holds its own
    // uses, so an id shared by both stays counted. The caller ends with releaseRefs on the filled
    // record.
    r->releaseRefs();
    const pf::ui::TabControlInfo info = controlInfo();
    r->style = tabStyle();
    r->useInactiveBitmap = m_bUseInactiveBitmap;
    r->useActiveBitmap = m_bUseActiveBitmap;
    r->inactiveColor = m_crInactive;
    r->activeColor = m_crActive;
    std::copy(std::begin(m_crDefault), std::end(m_crDefault), r->defaultColors);
    r->inactiveBitmap = m_idInactiveBitmap;
    r->activeBitmap = m_idActiveBitmap;
    r->kitField48 = info.kitField48;
    r->kitField82 = pf::i16(info.hotTracking);
    r->font = m_logFont;
    r->beginMargin = info.beginMargin;
    r->endMargin = info.endMargin;
    r->imageValue = m_nImageValue;
    r->imagePlacement = m_nImagePlacement;
    r->reserved = m_nReserved;
    AddBitmapIdRef(r->inactiveBitmap);
    AddBitmapIdRef(r->activeBitmap);
}

// Applies only what differs, since many setters refresh or recolour the whole strip. The strip
// takes its own uses on the two ids, and the record's uses stay with the caller.
void CCtrlSftTab::SetAppearance(const CtrlSftTabAppearance &r)
{
    SetStyle(r.style);
    if (m_crInactive != recordColor(r.inactiveColor))
        SetInactiveColor(recordColor(r.inactiveColor));
    if (m_crActive != recordColor(r.activeColor))
        SetActiveColor(recordColor(r.activeColor));
    if (m_bUseInactiveBitmap != (r.useInactiveBitmap != 0))
        SetUseInactiveBitmap(r.useInactiveBitmap != 0);
    if (m_bUseActiveBitmap != (r.useActiveBitmap != 0))
        SetUseActiveBitmap(r.useActiveBitmap != 0);
    SetInactiveBitmap(r.inactiveBitmap);
    SetActiveBitmap(r.activeBitmap);
    const pf::ui::TabControlInfo info = controlInfo();
    if (info.kitField48 != r.kitField48)
        SetKitField48(r.kitField48);
    // The record has no field for the third colour, so applying one puts it back to unset.
    if (m_crThird != -1)
        SetThirdColor(-1);
    if (pf::i16(info.hotTracking) != r.kitField82)
        SetKitField82(r.kitField82);
    if (!(m_logFont == r.font))
        SetLogFont(r.font);
    // Each margin setter reads the other margin afresh, so the second call does not undo the
    // first.
    if (info.beginMargin != r.beginMargin)
        SetBeginMargin(r.beginMargin);
    if (info.endMargin != r.endMargin)
        SetEndMargin(r.endMargin);
    m_nImageValue = r.imageValue;
    m_nReserved = r.reserved;
    if (m_nImagePlacement != r.imagePlacement)
        SetImagePlacement(r.imagePlacement);
    for (int i = 0; i < 4; ++i) {
        if (m_crDefault[i] != recordColor(r.defaultColors[i]))
            SetDefaultColor(i, recordColor(r.defaultColors[i]));
    }
}

void CCtrlSftTab::mousePressEvent(QMouseEvent *event)
{
    // Must be read before the base handler, which may select the clicked tab; the rules below
    // depend on what was current before the press.
    const int before = currentIndex();
    pf::ui::TabStrip::mousePressEvent(event);
    if ((m_nFocusFlags & 0xFF) == 0)
        return;
    const int hit = tabAt(event->position().toPoint());
    bool apply = false;
    if (event->button() == Qt::LeftButton) {
        // Left button: bit 1 wants a click on the tab that was and stays current, bit 2 any
        // previous selection, bit 4 none. With flags 3 and tab 2 current, a press on tab 0 fails
        // bit 1 but passes bit 2, so focus moves.
        apply = ((m_nFocusFlags & 1) && hit >= 0 && hit == before && currentIndex() == before)
            || ((m_nFocusFlags & 2) && before >= 0) || ((m_nFocusFlags & 4) && before < 0);
    } else if (event->button() == Qt::RightButton && (m_nFocusFlags & 0x10000000)) {
        // Right button: bit 1 again means the current tab, but bits 2 and 4 look at the spot hit,
        // a tab or the empty area, instead of the earlier selection.
        apply = ((m_nFocusFlags & 1) && hit >= 0 && hit == before) || ((m_nFocusFlags & 2) && hit >= 0)
            || ((m_nFocusFlags & 4) && hit < 0);
    }
    if (!apply)
        return;
    if (m_bFocusParent && parentWidget())
        parentWidget()->setFocus(Qt::MouseFocusReason);
    else if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}
