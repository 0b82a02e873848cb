/*
 * Turns stored look records into tab control appearances and runs the tab strip of a sample
 * window. SetTabLook styles the strip and keeps the position, margin and background that Layout
 * and PaintBand need later. AddSampleTab fills the strip, Layout places it and the content inside
 * the owner, and PaintBand draws the band behind it. The owner has to call Layout after a look or
 * visibility change and PaintBand from its own painting.
 */
#include "desktop/looks/ui/SampleTabHost.h"

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/controls/CtrlSftTab.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/looks/SkinFields.h"
#include "desktop/looks/SkinSampleLayout.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "platform/ui/ColorRef.h"
#include "platform/ui/tabs/TabStyles.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

constexpr int stripId = 1001;
constexpr int stripFeatureLevel = 35;

} // namespace

CtrlSftTabAppearance TabAppearanceFromSettings(const CBackgroundSettings &s)
{
    CtrlSftTabAppearance a;
    a.style = s.Style;
    a.useActiveBitmap = s.ActiveUsesBitmap;
    a.useInactiveBitmap = s.InactiveUsesBitmap;
    a.activeColor = s.ActiveBackColor;
    a.inactiveColor = s.InactiveBackColor;
    for (int i = 0; i < 4; ++i)
        a.defaultColors[i] = s.TextColors[size_t(i)];
    a.activeBitmap = s.ActiveBitmap;
    a.inactiveBitmap = s.InactiveBitmap;
    a.kitField48 = s.StripValue1;
    a.kitField82 = s.StripValue2;
    pf::ui::LogFont::fromBytes(
        QByteArrayView(reinterpret_cast<const char *>(s.Font.data()), qsizetype(s.Font.size())), &a.font);
    a.beginMargin = s.StripValue3;
    a.endMargin = s.StripValue4;
    a.imageValue = s.StripValue5;
    a.imagePlacement = s.StripValue6;
    // The record's last value: the band a tab bar keeps at its outer edge.
    a.reserved = s.BandThickness;
    return a;
}

namespace {

// A font the record names; an empty one keeps the control's.
void takeFont(const std::array<pf::u8, 60> &bytes, pf::ui::LogFont *font)
{
    // Parsing goes into a local font, so a record that fails or names no face leaves the caller's
    // font untouched.
    pf::ui::LogFont f;
    if (pf::ui::LogFont::fromBytes(
            QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())), &f)
        && !f.face().isEmpty())
        *font = f;
}

} // namespace

// Rows are the drawers and tabs the sections. The records do not split that way throughout: the
// drawers' icon position, start and end lie in the second strip's record, and the sections' lie in
// the common one.
CtrlTab2DAppearance TabAppearanceFromSkin(const CSkinSettings &s)
{
    using namespace skinfield;
    const auto &a = s.firstStrip;
    const auto &b = s.secondStrip;
    const auto &c = s.common;
    CtrlTab2DAppearance r;
    r.pageMarginX = a[strip::borderWidthH];
    r.pageMarginY = a[strip::borderWidthV];
    // The border shows the section strip's, the drawer strip's or its own background.
    switch (a[strip::borderFill]) {
    case 0:
        r.pageColor = b[second::sectionBackColor];
        r.pageUsesBitmap = b[second::sectionBackUseBitmap];
        r.pageBitmap = s.bitmaps[bitmap::sectionBack];
        break;
    case 1:
        r.pageColor = a[strip::drawerBackColor];
        r.pageUsesBitmap = a[strip::drawerBackUseBitmap];
        r.pageBitmap = s.bitmaps[bitmap::drawerBack];
        break;
    // Any value besides 0 and 1 lands here, so an unexpected one still gives a complete
    // background.
    default:
        r.pageColor = a[strip::borderColor];
        r.pageUsesBitmap = a[strip::borderUseBitmap];
        r.pageBitmap = s.bitmaps[bitmap::border];
        break;
    }
    // As in a tab bar's record: the strip's background is its "active"
    // fill, the tabs' its "inactive" one, the active tab's colour the first
    // of the four text colours.
    r.rowUsesActiveBitmap = a[strip::drawerBackUseBitmap];
    r.rowActiveColor = a[strip::drawerBackColor];
    r.rowActiveBitmap = s.bitmaps[bitmap::drawerBack];
    r.rowUsesInactiveBitmap = a[strip::drawerInactiveUseBitmap];
    r.rowInactiveColor = a[strip::drawerInactiveColor];
    r.rowInactiveBitmap = s.bitmaps[bitmap::drawerInactive];
    // The order is fixed: active tab's fill, inactive text, active text, hover text. The section
    // colours below follow the same order.
    r.rowDefaultColors[0] = a[strip::drawerActiveColor];
    r.rowDefaultColors[1] = a[strip::drawerInactiveTextColor];
    r.rowDefaultColors[2] = a[strip::drawerActiveTextColor];
    r.rowDefaultColors[3] = a[strip::drawerHoverTextColor];
    r.rowKitField48 = a[strip::drawerBoldActive];
    r.rowKitField82 = a[strip::drawerFlyby];
    takeFont(s.firstFont, &r.rowFont);
    r.rowImagePlacement = b[second::drawerIconPosition];
    r.rowOffset = a[strip::drawerMargin];
    r.rowBeginMargin = b[second::drawerStart];
    r.rowEndMargin = b[second::drawerEnd];

    // These are the same three values that border fill 0 copies to the page, so border and section
    // strip then share one background.
    r.tabUsesActiveBitmap = b[second::sectionBackUseBitmap];
    r.tabActiveColor = b[second::sectionBackColor];
    r.tabActiveBitmap = s.bitmaps[bitmap::sectionBack];
    r.tabUsesInactiveBitmap = b[second::sectionInactiveUseBitmap];
    r.tabInactiveColor = b[second::sectionInactiveColor];
    r.tabInactiveBitmap = s.bitmaps[bitmap::sectionInactive];
    r.tabDefaultColors[0] = b[second::sectionActiveColor];
    r.tabDefaultColors[1] = b[second::sectionInactiveTextColor];
    r.tabDefaultColors[2] = b[second::sectionActiveTextColor];
    r.tabDefaultColors[3] = b[second::sectionHoverTextColor];
    r.tabKitField48 = b[second::sectionBoldActive];
    r.tabKitField82 = b[second::sectionFlyby];
    takeFont(s.secondFont, &r.tabFont);
    r.tabImagePlacement = c[common::sectionIconPosition];
    r.tabGap = b[second::sectionMargin];
    r.tabBeginMargin = c[common::sectionStart];
    r.tabEndMargin = c[common::sectionEnd];
    return r;
}

CSampleTabHost::CSampleTabHost(QWidget *owner)
    : m_owner(owner)
    , m_strip(new CCtrlSftTab(owner))
{
    m_strip->setObjectName(QString::number(stripId));
    m_strip->setFeatureLevel(stripFeatureLevel);
    m_strip->setFocusPolicy(Qt::TabFocus);
}

// Copies the few values that placing and painting need, so the settings record is not needed after
// the call. This repaints the owner but computes no new rectangles; a changed position or margin
// reaches strip and content through Layout.
void CSampleTabHost::SetTabLook(const CBackgroundSettings &settings)
{
    m_strip->SetAppearance(TabAppearanceFromSettings(settings));
    m_nPosition = pf::ui::TabPositionFromStyle(settings.Style);
    m_nMargin = settings.BandThickness;
    m_idPicture = settings.ActiveBitmap;
    m_crColor = settings.ActiveBackColor;
    m_bUsePicture = settings.ActiveUsesBitmap != 0;
    // The strip shows its scroll buttons whenever its tabs do not fit and
    // enables them only while there is something to scroll.
    m_strip->setUsesScrollButtons(true);
    m_owner->update();
}

void CSampleTabHost::ShowTabs(bool show)
{
    // The flag is kept as well as applied, because Layout passes it on when it works out the
    // rectangles.
    m_bShowTabs = show;
    m_strip->setVisible(show);
}

int CSampleTabHost::AddSampleTab(
    const QString &text, const QString &toolTip, const QIcon &image, int imageData)
{
    CtrlTabInfo info;
    // The mask tells which fields of the record are filled; tool tip and image bits are added only
    // when there is something to show.
    info.mask = CtrlTabInfo::Text | CtrlTabInfo::Data;
    info.text = text;
    // The value is stored unsigned, so -1 is kept as 0xffffffff.
    info.userData = pf::u32(imageData);
    if (!toolTip.isEmpty()) {
        info.mask |= CtrlTabInfo::ToolTip;
        info.toolTip = toolTip;
    }
    if (!image.isNull()) {
        info.mask |= CtrlTabInfo::Image;
        info.imageKind = 1;
        info.icon = image;
    }
    const int index = m_strip->InsertTab(-1, info);
    // placeholder
    if (index == 0)
        m_strip->setCurrentSilently(0);
    // The new tab changes the strip's preferred size; its final rectangle still comes from Layout.
    m_strip->adjustSize();
    return index;
}

void CSampleTabHost::Layout(QWidget *content)
{
    // The thickness is asked from the strip each time, since a new look or font can change it.
    const int thickness = m_strip->controlInfo().thickness;
    const SampleTabLayout l
        = LayoutSampleTabs(m_nPosition, m_bShowTabs, m_nMargin, thickness, m_owner->size());
    if (content)
        content->setGeometry(l.content);
    // A strip rectangle shows the strip again even if it was hidden. A null one hides it just at
    // position 0; at other positions the visibility stays as it was.
    if (!l.strip.isNull()) {
        m_strip->setGeometry(l.strip);
        m_strip->setVisible(true);
    } else if (m_nPosition == 0) {
        m_strip->setVisible(false);
    }
    m_strip->update();
}

// Fills the band with picture tiles if the look asks for a picture, the id is set and the store
// has it; in all other cases with one plain colour. Nothing is drawn when the band is empty.
void CSampleTabHost::PaintBand(QPainter &painter) const
{
    const QSize client = m_owner->size();
    const QRect band = SampleTabBand(m_nPosition, m_nMargin, client);
    if (band.isEmpty())
        return;
    if (m_bUsePicture && m_idPicture != CGuid()) {
        const CZR_BMPManager *store = CZR_BMPManager::currentStore();
        // A picture the store lacks is not drawn: the colour stands in.
        if (const pf::image::Dib *dib = store ? store->GetDib(m_idPicture) : nullptr) {
            const QImage picture = dib->toImage();
            // The layout is computed as if the tabs were shown, whatever ShowTabs last set, so the
            // tiles have a strip rectangle to align to.
            const SampleTabLayout l
                = LayoutSampleTabs(m_nPosition, true, m_nMargin, m_strip->controlInfo().thickness, client);
            for (const PictureBlit &tile : SampleBandTiles(m_nPosition, band, l.strip, picture.size()))
                painter.drawImage(tile.destination, picture, tile.source);
            // The tiles stand alone, with no colour laid beneath them.
            return;
        }
    }
    // -1 stands for the owner's button colour. Otherwise the low 24 bits count: 0x02112233 is read
    // as 0x112233.
    const QColor color = m_crColor == -1 ? m_owner->palette().color(QPalette::Button)
                                         : colorFromRef(std::uint32_t(m_crColor) & 0xffffff);
    painter.fillRect(band, color);
}
