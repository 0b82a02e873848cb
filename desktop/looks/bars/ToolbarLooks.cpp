/*
 * Paints the bars, buttons, menu highlights and task groups of the toolbar looks, and turns a look
 * index into a look object. The overrides work from the painter, rectangle and state they are
 * given and pass cases they don't change to a base class. Only the picture look carries something
 * from one paint to the next: a picture fetched from the bitmap store while painting, exchanged by
 * ReplaceBitmap and released in the destructor. The index functions at the end pick the class from
 * one table, and MakeLook hands the new look to its caller, who owns it.
 */
#include "desktop/looks/bars/ToolbarLooks.h"

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/bars/ZRS_BitmapLook.h"
#include "desktop/looks/bars/ZRS_FunnyStyle.h"
#include "desktop/looks/bars/ZRS_GradientBar.h"
#include "desktop/looks/bars/ZRS_GradientButton.h"
#include "desktop/looks/bars/ZRS_MacStyleX.h"
#include "desktop/looks/bars/ZRS_OfficeXP.h"
#include "desktop/looks/bars/ZRS_SilverRing.h"
#include "desktop/looks/bars/ZRS_WindowsXP.h"
#include "platform/ui/bars/DrawManager.h"
#include "platform/ui/bars/KitLooks.h"

#include <QPainter>

using namespace pf::ui;
namespace draw = pf::ui::draw;

// The second name in each record is the direct base class from the header. CZRS_BitmapLook has no
// record, which is why the index functions below treat index 6 separately.
PF_IMPLEMENT_SERIAL(CZRS_BaseVisualManager, Look, 1)
PF_IMPLEMENT_SERIAL(CZRS_OfficeXP, FlatLook, 1)
PF_IMPLEMENT_SERIAL(CZRS_WindowsXP, FlatLook, 1)
PF_IMPLEMENT_SERIAL(CZRS_FunnyStyle, CZRS_BaseVisualManager, 1)
PF_IMPLEMENT_SERIAL(CZRS_GradientBar, FlatLook, 1)
PF_IMPLEMENT_SERIAL(CZRS_GradientButton, FlatLook, 1)
PF_IMPLEMENT_SERIAL(CZRS_SilverRing, FlatLook, 1)

namespace {

const QColor kFunnyBlue(113, 175, 210);
const QColor kFunnyGreen(0, 159, 98);

// Task groups painted like the pane behind them.
void paneBackground(QPainter &p, QRect rect)
{
    // This asks the current look, not the look whose method is running, so the group matches
    // whatever that look paints as the pane.
    Look::current().fillTaskPaneBackground(p, rect);
}

// A button with image and label keeps only its image part; buttons other
// than menu buttons become a square centred on their middle.
QRect ringRect(const LookButton &button, QRect rect)
{
    // For a 40 x 40 button at 0,0 with textHeight 14 the bottom moves from 39 to 25, leaving
    // height 26. Then half is 13 and cx is 20, so the square runs from x 7 to 32, and the final
    // inset gives 24 x 24.
    if (button.showsImage && button.showsText) {
        rect.setBottom(rect.bottom() - button.textHeight);
        if (!button.isMenuButton) {
            const int half = rect.height() / 2;
            // The centre must be read before setLeft(), which changes the width. The -1 below is
            // there because QRect's right edge is the last column inside the rectangle.
            const int cx = rect.left() + rect.width() / 2;
            rect.setLeft(cx - half);
            rect.setRight(cx + half - 1);
        }
    }
    return rect.adjusted(1, 1, -1, -1);
}

} // namespace

// ---- the classic and flat looks of the program

void CZRS_BaseVisualManager::fillTaskGroupInterior(QPainter &p, QRect rect)
{
    paneBackground(p, rect);
}

void CZRS_BaseVisualManager::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    paneBackground(p, rect);
}

void CZRS_OfficeXP::fillTaskGroupInterior(QPainter &p, QRect rect)
{
    paneBackground(p, rect);
}

void CZRS_OfficeXP::drawTaskGroupBorder(QPainter &p, QRect rect, bool special)
{
    // The pane fill covers the whole rectangle, so it has to come first; after the border it would
    // wipe the border out.
    paneBackground(p, rect);
    FlatLook::drawTaskGroupBorder(p, rect, special);
}

// ---- the funny look

void CZRS_FunnyStyle::fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect, bool nonClient)
{
    p.save();
    // The client pass is clipped because the gradient rectangle below may start outside the client
    // area.
    if (!nonClient)
        p.setClipRect(client, Qt::IntersectClip);
    QRect r = client;
    // Only the left and top edges move out to the window's corner; right and bottom stay those of
    // the client rectangle. Floating bars and popups start their gradient at the client corner.
    if (!bar.floating && !bar.isPopup()) {
        // Border and client gradients meet.
        r.setLeft(bar.windowRect.left());
        r.setTop(bar.windowRect.top());
    }
    draw::fillGradient(p, r, kFunnyBlue, Qt::white, false);
    p.restore();
}

void CZRS_FunnyStyle::drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &)
{
    QRect r = horizontal ? gripper.adjusted(3, 4, -3, -4) : gripper.adjusted(4, 3, -4, -3);
    draw::fillGradient(p, r, Qt::white, kFunnyGreen, horizontal);
    // The shadow rectangle is one pixel longer than the gradient at both ends. A horizontal 20 x
    // 10 gripper gives a 14 x 2 gradient and a 16 x 2 shadow rectangle.
    r = horizontal ? r.adjusted(-1, 0, 1, 0) : r.adjusted(0, -1, 0, 1);
    draw::drawShadow(p, r, 3, 100, 50, true);
}

void CZRS_FunnyStyle::drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal)
{
    CZRS_BaseVisualManager::drawSeparator(p, bar, rect.adjusted(2, 2, -2, -2), horizontal);
}

void CZRS_FunnyStyle::highlightMenuItem(QPainter &p, const LookButton &, QRect rect, QColor &textColor)
{
    QRect r = rect.adjusted(1, 2, -1, -2);
    draw::fillGradient(p, r, Qt::white, kFunnyGreen, false);
    // The fill left two pixels free at top and bottom; the shadow takes one of them back on both
    // sides.
    r.adjust(0, -1, 0, 1);
    draw::drawShadow(p, r, 3, 100, 50, true);
    // The text colour goes back to the caller through the reference; black stays readable on a
    // gradient that starts white.
    textColor = Qt::black;
}

void CZRS_FunnyStyle::eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &)
{
    draw::fillGradient(p, rect, kFunnyBlue, Qt::white, false);
}

// ---- the gradient bars

void CZRS_GradientBar::fillBarBackground(
    QPainter &p, const LookBar &bar, QRect client, QRect clip, bool nonClient)
{
    // Popups and the non-client pass keep the flat background, so the gradient appears in the
    // client area of the other bars alone.
    if (bar.isPopup() || nonClient) {
        FlatLook::fillBarBackground(p, bar, client, clip, nonClient);
        return;
    }
    p.save();
    p.setClipRect(client, Qt::IntersectClip);
    // Either alignment bit is enough: the masked value is converted to bool, so any nonzero result
    // selects the vertical gradient.
    const bool bottomToTop = bar.style & (barstyle::alignTop | barstyle::alignBottom);
    draw::fillGradient(p, client, sysColor(15), sysColor(20), bottomToTop);
    p.restore();
}

void CZRS_GradientBar::drawBarBorder(QPainter &p, const LookBar &bar, QRect &rect)
{
    // Naming Look skips the FlatLook version. The rectangle is passed on by reference, so a change
    // made to it there reaches the caller.
    Look::drawBarBorder(p, bar, rect);
}

void CZRS_GradientBar::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    paneBackground(p, rect);
}

// ---- the gradient buttons

void CZRS_GradientButton::fillButtonInterior(
    QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // Disabled buttons and customize mode fall back to Look, not to FlatLook, the direct base
    // class.
    if (!button.hasExtraBorder || button.customizeMode || button.isDisabled()) {
        Look::fillButtonInterior(p, button, rect, state);
        return;
    }
    const QRect r = rect.adjusted(1, 1, -1, -1);
    if (state == ButtonState::Highlighted)
        draw::fillGradient(p, r, sysColor(22), sysColor(5), false);
    else
        draw::fillGradient(p, r, sysColor(20), sysColor(15), false);
}

void CZRS_GradientButton::drawButtonBorder(
    QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    if (!button.hasExtraBorder || button.customizeMode) {
        Look::drawButtonBorder(p, button, rect, state);
        return;
    }
    // This is the same inset as in fillButtonInterior, so the frame lies on the outer pixels of
    // the fill and must be drawn after it. Swapping the two colours turns sunken into raised; a
    // regular button gets no frame.
    const QRect r = rect.adjusted(1, 1, -1, -1);
    if (state == ButtonState::Pressed)
        draw::draw3dRect(p, r, sysColor(21), sysColor(20));
    else if (state == ButtonState::Highlighted)
        draw::draw3dRect(p, r, sysColor(20), sysColor(21));
}

void CZRS_GradientButton::highlightMenuItem(QPainter &p, const LookButton &, QRect rect, QColor &textColor)
{
    draw::fillGradient(p, rect, QColor(0, 119, 158), QColor(141, 207, 244), true);
    textColor = Qt::white;
}

void CZRS_GradientButton::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    paneBackground(p, rect);
}

// ---- the silver rings

QSize CZRS_SilverRing::extraButtonBorder() const
{
    return QSize(10, 10);
}

// The order of the tests decides the ring. A checked button that is not highlighted gets width 10
// even while pressed; an unchecked one gets 2 when pressed, and when regular 4, or 2 if disabled.
// A highlighted button gets 2 if checked or pressed, otherwise 5.
CZRS_SilverRing::Ring CZRS_SilverRing::RingFor(const LookButton &button, ButtonState state)
{
    const bool checked = button.isChecked() || button.isIndeterminate();
    if (state != ButtonState::Highlighted && checked)
        return { sysColor(15), sysColor(20), sysColor(21), 10 };
    if (state == ButtonState::Pressed)
        return { sysColor(16), sysColor(20), sysColor(21), 2 };
    if (state == ButtonState::Regular)
        return { sysColor(20), sysColor(16), QColor(), button.isDisabled() ? 2 : 4 };
    if (button.isChecked() || button.isPressed())
        return { sysColor(16), sysColor(20), sysColor(21), 2 };
    return { sysColor(20), sysColor(16), sysColor(21), 5 };
}

void CZRS_SilverRing::fillButtonInterior(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    if (!button.hasExtraBorder || button.customizeMode) {
        FlatLook::fillButtonInterior(p, button, rect, state);
        return;
    }
    const Ring ring = RingFor(button, state);
    // The regular ring carries an invalid QColor as its border, which is turned into nullopt here
    // so that no border colour is passed.
    draw::drawGradientRing(p, ringRect(button, rect), ring.start, ring.end,
        ring.border.isValid() ? std::optional<QColor>(ring.border) : std::nullopt, 225, ring.width,
        std::nullopt);
}

void CZRS_SilverRing::drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // Ring buttons get nothing here because fillButtonInterior has already drawn their border with
    // the ring.
    if (!button.hasExtraBorder || button.customizeMode)
        FlatLook::drawButtonBorder(p, button, rect, state);
}

// ---- the picture look

CZRS_BitmapLook::CZRS_BitmapLook(const CGuid &bitmap, int brightness)
    : m_guid(bitmap)
    , m_nBrightness(brightness)
{
}

CZRS_BitmapLook::~CZRS_BitmapLook()
{
    // A null image means no handle was taken, so there is nothing to give back. ReplaceBitmap
    // swaps the image without touching the store, so one release is still right after an exchange.
    if (!m_image.isNull())
        if (CZR_BMPManager *s = store())
            s->ReleaseBitmapHandle(m_guid);
}

CZR_BMPManager *CZRS_BitmapLook::store() const
{
    return CZR_BMPManager::currentStore();
}

void CZRS_BitmapLook::fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect, bool nonClient)
{
    if (client.isEmpty())
        return;
    p.save();
    if (!nonClient)
        p.setClipRect(client, Qt::IntersectClip);
    if (m_image.isNull()) {
        // The reference count is asked first, so GetBitmap() is called only for a picture the
        // store has. While m_image stays null, the next paint comes through here again.
        if (CZR_BMPManager *s = store(); s && s->GetBitmapRefCount(m_guid) > 0) {
            m_image = s->GetBitmap(m_guid);
            m_nWidth = m_image.width();
            m_nHeight = m_image.height();
        }
    }
    // Tiles and highlight are made on an image of the client area, so the
    // brightness scales the pixels on any device.
    QImage area(client.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before tiling; the fill also shows
    // through transparent parts of the picture.
    area.fill(sysColor(15));
    // The sizes are the steps of the tile loops, and a step of zero would never reach the end.
    if (!m_image.isNull() && m_nWidth > 0 && m_nHeight > 0) {
        QPoint origin = client.topLeft();
        if (!bar.floating) {
            // The remainder keeps the sign of the frame origin, so a negative origin starts less
            // than one tile before zero. With a tile width of 64, an x origin of -150 gives -22,
            // and tiles follow at -22, 42 and so on.
            origin = QPoint(bar.frameOrigin.x() % m_nWidth, bar.frameOrigin.y() % m_nHeight);
            if (nonClient)
                origin += client.topLeft();
        }
        // This painter ends with the block, before highlightImage() changes the pixels of the same
        // image.
        QPainter ap(&area);
        for (int y = origin.y(); y < client.top() + client.height(); y += m_nHeight)
            for (int x = origin.x(); x < client.left() + client.width(); x += m_nWidth)
                ap.drawImage(QPoint(x, y) - client.topLeft(), m_image);
    } else {
        // No picture: the highlight runs over what the bar shows below.
        area = QImage();
    }
    if (!area.isNull()) {
        // The brightness is applied to the temporary image, never to m_image, so repeated paints
        // don't add up.
        draw::highlightImage(area, area.rect(), m_nBrightness);
        p.drawImage(client.topLeft(), area);
    } else {
        draw::highlight(p, client, m_nBrightness);
    }
    p.restore();
}

int CZRS_BitmapLook::ReplaceBitmap(const CGuid &bitmap, const QImage &oldImage, const QImage &newImage)
{
    // Images sharing the same data have the same cache key, so this tests identity, not content:
    // an equal picture loaded separately gives 0.
    if (!(bitmap == m_guid) || m_image.isNull() || m_image.cacheKey() != oldImage.cacheKey())
        return 0;
    m_image = newImage;
    // The tile loops step by these sizes, so they must change together with the image.
    m_nWidth = m_image.width();
    m_nHeight = m_image.height();
    return 1;
}

// ---- the index table

namespace toolbarlooks {

namespace {

// By class record, so every look's code is linked in; 6 has no record of
// its own (the picture look is made with its parameters).
const pf::RuntimeClass *classOf(int index)
{
    // The position in the array is the look index, so the order must stay as it is, and lastIndex
    // must grow with the table.
    static const pf::RuntimeClass *const classes[]
        = { &CZRS_BaseVisualManager::classInfo, &CZRS_OfficeXP::classInfo, &ThemedLook::classInfo,
              &Look2003::classInfo, &Look2005::classInfo, &CZRS_FunnyStyle::classInfo, nullptr,
              &CZRS_GradientBar::classInfo, &CZRS_GradientButton::classInfo, &CZRS_MacStyleX::classInfo };
    return index >= 0 && index <= lastIndex ? classes[index] : nullptr;
}

} // namespace

const char *ClassNameOf(int index)
{
    if (index == 6)
        return "CZRS_BitmapLook";
    const pf::RuntimeClass *cls = classOf(index);
    return cls ? cls->className().data() : nullptr;
}

int ReplaceBitmapOfCurrentLook(const CGuid &bitmap, const QImage &oldImage, const QImage &newImage)
{
    if (!Look::hasCurrent())
        return 0;
    // The C++ cast is needed to recognise the picture look, since its class record is that of the
    // classic look.
    auto *look = dynamic_cast<CZRS_BitmapLook *>(&Look::current());
    return look ? look->ReplaceBitmap(bitmap, oldImage, newImage) : 0;
}

// The bitmap and brightness matter only for index 6 and look2000 only for index 0. The look is
// made but not installed as the current one.
std::unique_ptr<Look> MakeLook(int index, const CGuid &bitmap, int brightness, bool look2000)
{
    std::unique_ptr<Look> look;
    if (index == 6)
        look = std::make_unique<CZRS_BitmapLook>(bitmap, brightness);
    else if (const pf::RuntimeClass *cls = classOf(index))
        look.reset(dynamic_cast<Look *>(cls->createObject()));
    if (look && index == 0)
        look->setLook2000(look2000);
    return look;
}

} // namespace toolbarlooks
