/*
 * Paints bars, menus, grippers, caption buttons and tabs in two Mac-like looks: a grey one made of
 * flat colours and hand-placed pixels, and a striped one made of tiled patterns, gradients and
 * rings. The drawing methods receive a painter, a rectangle and a description of the bar, button
 * or tab window, and several hand the cases they do not treat themselves to the same method of
 * Look. Button painting is split in two: where the interior method draws its own outline, the
 * border method stays silent, so the pair must be changed together. The grey look keeps derived
 * colours and a cached gripper cell in members, while the striped look shares static colours.
 * Local limits named R and B are exclusive, unlike QRect::right() and bottom().
 */
#include "desktop/looks/bars/ZRS_MacNewStyle.h"
#include "desktop/looks/bars/ZRS_MacStyleX.h"

#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/DrawManager.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

using namespace pf::ui;
namespace draw = pf::ui::draw;

PF_IMPLEMENT_SERIAL(CZRS_MacStyleX, Look, 1)
PF_IMPLEMENT_SERIAL(CZRS_MacNewStyle, CZRS_BaseVisualManager, 1)

namespace {

// Per channel a + (b - a) / 2, halved towards minus infinity.
QColor halfway(const QColor &a, const QColor &b)
{
    // Integer division truncates towards zero, so a negative difference is rounded by hand. From
    // 221 to 128, d is -93 and (93 + 1) / 2 = 47 gives 174, where plain division would give 175.
    // The result stays between the two inputs, so it is a valid channel value.
    auto h = [](int x, int y) {
        const int d = y - x;
        return x + (d >= 0 ? d / 2 : -((-d + 1) / 2));
    };
    // The three-argument constructor makes the result opaque; any alpha in the inputs is dropped.
    return QColor(h(a.red(), b.red()), h(a.green(), b.green()), h(a.blue(), b.blue()));
}

// A polyline as a Windows pen draws it: the last point is left out.
void polyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color)
{
    const QPoint *prev = nullptr;
    for (const QPoint &pt : points) {
        if (prev) {
            // One pixel per step along the sign of each difference. Segments must therefore be
            // horizontal, vertical or exactly diagonal: from (0,0) to (2,1) the step (1,1) would
            // pass the end point and the loop below would not stop there. A repeated point draws
            // nothing.
            const QPoint step(
                (pt.x() > prev->x()) - (pt.x() < prev->x()), (pt.y() > prev->y()) - (pt.y() < prev->y()));
            for (QPoint at = *prev; at != pt; at += step)
                p.fillRect(QRect(at, QSize(1, 1)), color);
        }
        // The next segment starts on the point just left out, so a joint is painted once. The
        // pointer stays valid because the list's array outlives the call.
        prev = &pt;
    }
}

void pixel(QPainter &p, int x, int y, const QColor &color)
{
    p.fillRect(QRect(x, y, 1, 1), color);
}

// A one-pixel line from `a` to `b` inclusive (horizontal or vertical).
void line(QPainter &p, QPoint a, QPoint b, const QColor &color)
{
    // A QRect built from two corner points includes both, so (3,7) to (9,7) fills seven pixels in
    // one row.
    p.fillRect(QRect(a, b).normalized(), color);
}

// The rounded outline and face of a Mac button (R and B exclusive).
void roundButton(QPainter &p, QRect r, const QColor &brush, const QColor &pen)
{
    p.save();
    // Without antialiasing the outline lands on whole pixels, which the corner pixels painted by
    // fillButtonInterior rely on.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(brush);
    // A one-pixel outline reaches one pixel beyond the right and bottom of the shape it follows,
    // hence the reduced size. For left 10 and width 20 the shape is 19 wide and the outline ends
    // on column 29, which is R - 1.
    p.drawRoundedRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1), 3, 3);
    p.restore();
}

} // namespace

// ---- the grey Mac look

CZRS_MacStyleX::CZRS_MacStyleX()
    : m_face(221, 221, 221)
    , m_shadow(sysColor(16))
    , m_highlight(sysColor(20))
    , m_dark(sysColor(21))
    , m_light(sysColor(22))
{
    // Both blends are computed in the body, after all the members they read have been initialised.
    m_mid = halfway(m_face, m_shadow);
    m_rim = halfway(m_shadow, m_dark);
}

QImage CZRS_MacStyleX::Picture(int id)
{
    // Drawn in code: a grey ball (590), a dimpled gripper cell (591) and a
    // red ball with a cross (592).
    if (id == 591) {
        // The cell is opaque and its ground equals m_face, so tiles merge with the bar and just
        // the light and dark dots stand out.
        QImage cell(9, 9, QImage::Format_RGB32);
        cell.fill(QColor(221, 221, 221));
        cell.setPixel(2, 2, qRgb(255, 255, 255));
        cell.setPixel(3, 3, qRgb(128, 128, 128));
        cell.setPixel(6, 6, qRgb(255, 255, 255));
        cell.setPixel(7, 7, qRgb(128, 128, 128));
        return cell;
    }
    QImage ball(13, 13, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the corners around the ball must be cleared to stay
    // transparent.
    ball.fill(Qt::transparent);
    QPainter p(&ball);
    p.setRenderHint(QPainter::Antialiasing);
    // Any id other than 591 and 592 ends up as the grey ball.
    const QColor body = id == 592 ? QColor(220, 60, 60) : QColor(190, 190, 190);
    // The gradient's centre lies up and left of the ball's middle at (6.5, 6.5), which makes the
    // light seem to fall from the upper left.
    QRadialGradient g(QPointF(5, 4), 7);
    g.setColorAt(0, body.lighter(150));
    g.setColorAt(1, body.darker(130));
    p.setBrush(g);
    p.setPen(body.darker(170));
    // The half-pixel inset leaves room for the pen: a one-pixel outline around 0.5 to 12.5 just
    // fills the 13-pixel image.
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    if (id == 592) {
        p.setPen(QPen(QColor(90, 0, 0), 1.5));
        p.drawLine(QPointF(4, 4), QPointF(9, 9));
        p.drawLine(QPointF(9, 4), QPointF(4, 9));
    }
    return ball;
}

void CZRS_MacStyleX::fillBarBackground(QPainter &p, const LookBar &, QRect client, QRect clip, bool)
{
    // An empty clip means the whole client area is painted, not that there is nothing to do.
    p.fillRect(clip.isEmpty() ? client : clip, m_face);
}

void CZRS_MacStyleX::drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &bar)
{
    const bool docking = bar.kind == LookBar::Kind::DockingBar;
    // A docking bar's gripper is inset by 2 on all sides. On other bars the inset is 4 across the
    // gripper's length and 2 along it, or the reverse, depending on the orientation.
    const QRect r = docking ? gripper.adjusted(2, 2, -2, -2)
        : horizontal        ? gripper.adjusted(2, 4, -2, -4)
                            : gripper.adjusted(4, 2, -4, -2);
    if (r.isEmpty())
        return;
    // The cell is drawn at first use and kept, since it depends on no state of the look.
    if (m_gripper.isNull())
        m_gripper = Picture(591);
    p.save();
    // Tiles start at the corner of r in steps of 9 and may overrun it; the clip cuts them. At a
    // width of 20 they start at 0, 9 and 18, and the last shows two columns. Intersecting keeps
    // the clip the caller has set.
    p.setClipRect(r, Qt::IntersectClip);
    for (int y = r.top(); y <= r.bottom(); y += 9)
        for (int x = r.left(); x <= r.right(); x += 9)
            p.drawImage(QPoint(x, y), m_gripper);
    p.restore();
    if (docking && !bar.title.isEmpty()) {
        p.save();
        // The system font is asked for just when a QGuiApplication runs, because QFontDatabase
        // needs one; otherwise a default QFont serves.
        p.setFont(qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                : QFont());
        const QString text = QLatin1Char(' ') + bar.title + QLatin1Char(' ');
        // The box is measured with the same rectangle, flags and padded text as the drawing below,
        // so the fill clears the dots exactly behind the title.
        const QRect box = p.fontMetrics().boundingRect(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.fillRect(box, m_face);
        p.setPen(m_shadow);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.restore();
    }
}

void CZRS_MacStyleX::drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal)
{
    if (!bar.isPopup())
        return;
    // For a horizontal bar the separator is an upright line: with left 0 and width 6 it is drawn
    // in column 2.
    if (horizontal) {
        p.fillRect(QRect(rect.left() + rect.width() / 2 - 1, rect.top(), 1, rect.height()), m_shadow);
        return;
    }
    // In a vertical popup the line leaves the image column free. Menu images 16 wide give a start
    // of 24, counted from the painter's origin and not from rect.left(). A rectangle ending before
    // that gets no line.
    const int from = BarKit::instance().menuImageSize.width() + 2 * 2 + 4;
    const int to = rect.left() + rect.width();
    if (to > from)
        p.fillRect(QRect(from, rect.top() + rect.height() / 2 - 1, to - from, 1), m_shadow);
}

void CZRS_MacStyleX::drawCaptionButton(QPainter &p, const LookCaptionButton &button, bool, bool, bool)
{
    const bool hot = button.pushed || button.focused;
    // Being pushed or focused changes the picture of the close button alone; other kinds keep the
    // grey ball.
    const QImage picture = Picture(button.kind == LookCaptionButton::Kind::Close && hot ? 592 : 590);
    // The picture shifts by one pixel when the button is both pushed and focused, so a press that
    // has lost the focus springs back while still marked as pushed.
    const QPoint at = button.rect.topLeft() + (button.pushed && button.focused ? QPoint(1, 1) : QPoint());
    p.drawImage(at, picture);
}

void CZRS_MacStyleX::fillButtonInterior(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    if (button.isMenuButton) {
        Look::fillButtonInterior(p, button, rect, state);
        return;
    }
    const int L = rect.left(), T = rect.top();
    const int R = rect.left() + rect.width(), B = rect.top() + rect.height();
    p.save();
    if (state == ButtonState::Pressed) {
        roundButton(p, rect, m_mid, m_dark);
        // The sunken edge is drawn over the face, so roundButton has to come first. The polyline
        // omits its end point (R - 3, T + 1), which is why that pixel is set separately below.
        polyline(p,
            { { L + 1, B - 4 }, { L + 1, T + 2 }, { L + 2, T + 2 }, { L + 2, T + 1 }, { R - 3, T + 1 } },
            m_shadow);
        pixel(p, R - 2, T + 2, m_face);
        pixel(p, L + 2, B - 2, m_face);
        pixel(p, R - 3, T + 1, m_shadow);
        pixel(p, L + 1, B - 3, m_shadow);
    } else {
        // Any state other than Pressed gets this raised face, so highlighting makes no difference
        // in this look.
        roundButton(p, rect, m_face, m_dark);
        polyline(p, { { L + 2, B - 4 }, { L + 2, T + 2 }, { R - 3, T + 2 } }, m_highlight);
        pixel(p, L + 3, T + 3, m_highlight);
        for (const QPoint &pt : { QPoint(L + 1, T + 2), QPoint(L + 2, T + 1), QPoint(R - 3, T + 1),
                 QPoint(R - 2, T + 2), QPoint(L + 2, B - 2), QPoint(L + 1, B - 3) })
            pixel(p, pt.x(), pt.y(), m_mid);
    }
    // Two pixels at each corner of the outer outline are recoloured in both states, softening the
    // step where the dark line turns. They must follow roundButton, which paints the same places
    // in m_dark.
    for (const QPoint &pt : { QPoint(L, T + 2), QPoint(L + 2, T), QPoint(R - 3, T), QPoint(R - 1, T + 2),
             QPoint(R - 1, B - 3), QPoint(R - 3, B - 1), QPoint(L + 2, B - 1), QPoint(L, B - 3) })
        pixel(p, pt.x(), pt.y(), m_rim);
    p.restore();
}

void CZRS_MacStyleX::drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // fillButtonInterior has already outlined ordinary buttons, so nothing is added for them here.
    if (button.isMenuButton)
        Look::drawButtonBorder(p, button, rect, state);
}

void CZRS_MacStyleX::eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &)
{
    p.fillRect(rect, m_face);
}

void CZRS_MacStyleX::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    // Asks the active look, which need not be this object, and covers the whole rectangle with the
    // pane's background instead of drawing an outline.
    Look::current().fillTaskPaneBackground(p, rect);
}

// ---- the pinstriped Mac look

const QColor CZRS_MacNewStyle::frame(176, 186, 201);
const QColor CZRS_MacNewStyle::light(230, 230, 230);
const QColor CZRS_MacNewStyle::white(255, 255, 255);
const QColor CZRS_MacNewStyle::accent(150, 0, 24);
const QColor CZRS_MacNewStyle::tint(190, 199, 214);
const QColor CZRS_MacNewStyle::tintDark(181, 190, 206);
const QColor CZRS_MacNewStyle::text(20, 20, 20);
const QColor CZRS_MacNewStyle::grey(128, 128, 128);
const QColor CZRS_MacNewStyle::selection(52, 108, 190);

namespace {

int mod8(int v)
{
    // For example -3 stays -3 and does not become 5. As a pattern origin the two are equivalent,
    // because the pattern repeats every eight pixels.
    return v % 8; // the remainder keeps the sign of the coordinate
}

void fillPattern(QPainter &p, QRect rect, const QImage &texture, QPoint origin)
{
    p.save();
    // The origin decides where the tiling starts, so two fills with the same origin continue each
    // other's stripes. It is painter state, hence the save and restore around it.
    p.setBrushOrigin(origin);
    p.fillRect(rect, QBrush(texture));
    p.restore();
}

} // namespace

QImage CZRS_MacNewStyle::Pinstripe(QColor background, QColor foreground)
{
    static const unsigned char rows[8] = { 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00 };
    return draw::patternTexture(rows, background, foreground);
}

QImage CZRS_MacNewStyle::MenuPattern(QColor background, QColor foreground)
{
    static const unsigned char rows[8] = { 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00 };
    return draw::patternTexture(rows, background, foreground);
}

CZRS_MacNewStyle::CZRS_MacNewStyle()
{
    setLook2000(true);
}

void CZRS_MacNewStyle::fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect, bool nonClient)
{
    p.save();
    // Outside client painting the painter's own clip stays in force, though the area filled is the
    // same rectangle.
    if (!nonClient)
        p.setClipRect(client, Qt::IntersectClip);
    const bool menu = bar.kind == LookBar::Kind::MenuBar || bar.isPopup();
    const QImage texture = menu ? MenuPattern(light, white) : Pinstripe(light, white);
    QPoint origin;
    // A docked bar's pattern is shifted by its window position: left 13 and top 21 give the origin
    // (5, 5). A floating bar starts its pattern at (0, 0).
    if (!bar.floating)
        origin = QPoint(mod8(bar.windowRect.left()), mod8(bar.windowRect.top()));
    fillPattern(p, client, texture, origin);
    p.restore();
}

void CZRS_MacNewStyle::drawBarBorder(QPainter &p, const LookBar &bar, QRect &rect)
{
    if (!(bar.style & barstyle::borderAny))
        return;
    if (bar.style & barstyle::borderLeft)
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), frame);
    if (bar.style & barstyle::borderTop)
        p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), frame);
    if (bar.style & barstyle::borderRight)
        p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), frame);
    if (bar.style & barstyle::borderBottom)
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), frame);
    // The rectangle is also a result: it shrinks by one pixel on each side that got a line,
    // leaving the caller the inner area. With top and bottom borders, 100 x 26 at (0, 0) becomes
    // 100 x 24 at (0, 1). The adjustment comes last because the fills above need the full
    // rectangle.
    rect.adjust(bar.style & barstyle::borderLeft ? 1 : 0, bar.style & barstyle::borderTop ? 1 : 0,
        bar.style & barstyle::borderRight ? -1 : 0, bar.style & barstyle::borderBottom ? -1 : 0);
}

void CZRS_MacNewStyle::drawMenuBorder(QPainter &p, const LookBar &, QRect rect)
{
    // This fills the whole rectangle and not just its edge, so anything drawn there earlier is
    // covered.
    fillPattern(p, rect, MenuPattern(light, white), QPoint());
    draw::draw3dRect(p, rect, frame, frame);
}

void CZRS_MacNewStyle::drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &bar)
{
    if (bar.kind != LookBar::Kind::DockingBar) {
        // The qualified call runs Look's version directly, without virtual dispatch.
        Look::drawGripper(p, gripper, horizontal, bar);
        return;
    }
    // A sizing docking bar's gripper is its title strip.
    if (bar.focusInside)
        fillPattern(p, gripper, Pinstripe(tint, tintDark), QPoint());
    const QString title = QLatin1Char(' ') + bar.title + QLatin1Char(' ');
    p.save();
    p.setPen(Qt::black);
    const int textHeight = p.fontMetrics().height();
    if (horizontal) {
        // The strip stands upright beside the bar: the text runs upwards.
        const int left = gripper.right() + 1 - (gripper.width() - textHeight + 1) / 2;
        // After the turn by -90 degrees the text's x axis points up and its y axis points right,
        // so a rectangle from -textHeight to 0 lies to the left of this origin. With a gripper 20
        // wide at x 0 and text 14 high, left is 20 - 7 / 2 = 17 and the text covers columns 3 to
        // 16.
        p.translate(left, gripper.bottom() - 2);
        p.rotate(-90);
        p.drawText(QRect(0, -textHeight, gripper.height() - 4, textHeight), Qt::TextSingleLine, title);
    } else {
        QRect r = gripper;
        // Centres by moving the top edge, as the text is aligned to the top: a strip 22 high with
        // text 14 high starts 3 pixels down.
        r.setTop(r.top() + (r.height() - textHeight - 1) / 2);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    }
    p.restore();
}

void CZRS_MacNewStyle::drawCaptionButton(
    QPainter &p, const LookCaptionButton &button, bool active, bool, bool disabled)
{
    const bool pushed = button.pushed;
    const bool hot = button.focused;
    // A disabled button keeps these idle colours whatever its flags say.
    QColor start = white, end = frame, border = frame, face = light;
    if (!disabled && (pushed || hot)) {
        face = white;
        if (button.kind == LookCaptionButton::Kind::Close) {
            start = QColor(254, 248, 248);
            end = border = QColor(236, 107, 118);
        } else {
            start = QColor(248, 254, 248);
            end = border = QColor(118, 107, 236);
        }
    }
    // Exchanging the ends turns the ring's gradient round, which makes the button look pressed in.
    // The border keeps its colour.
    if (!disabled && pushed && hot)
        std::swap(start, end);
    // The ring is sized from the menu images, with the button supplying just its top left corner:
    // 16 x 16 images give a ring of 21 x 21. An empty button rectangle yields an invalid size
    // instead.
    const QSize size = button.rect.isEmpty() ? QSize() : BarKit::instance().menuImageSize + QSize(5, 5);
    const QRect ring(button.rect.topLeft(), size);
    draw::drawGradientRing(p, ring, start, end, border, 225, 5, face);
    // The glyph as an idle button shows it; the button's flags are untouched.
    LookCaptionButton glyph = button;
    glyph.pushed = glyph.focused = false;
    drawCaptionGlyph(p, glyph, active, disabled);
}

void CZRS_MacNewStyle::drawComboDropButton(
    QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted, const LookButton &)
{
    const QSize image = BarKit::instance().menuImageSize;
    // Centres the arrow's box, then moves it one pixel right and down: in a rectangle at 0 and 20
    // wide, a 16-pixel image starts at 3.
    const QRect imageRect(rect.left() + (rect.width() - image.width()) / 2 + 1,
        rect.top() + (rect.height() - image.height()) / 2 + 1, image.width(), image.height());
    if (!dropped && !highlighted) {
        draw::fillGradient(p, rect, light, tint, false);
    } else {
        draw::fillGradient(p, rect, frame, tint, false);
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), frame);
    }
    draw::draw3dRect(p, rect, frame, frame);
    // While the list is open the arrow is drawn as enabled, even if the box is disabled.
    drawMenuArrow(p, imageRect, true, disabled && !dropped);
}

void CZRS_MacNewStyle::drawComboBorder(
    QPainter &p, QRect rect, bool, bool dropped, bool highlighted, const LookButton &)
{
    const QColor c = dropped || highlighted ? text : frame;
    // The outline runs one pixel inside the rectangle and leaves the outermost pixels as they
    // were.
    draw::draw3dRect(p, rect.adjusted(1, 1, -1, -1), c, c);
}

void CZRS_MacNewStyle::fillButtonInterior(
    QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // The order of the tests matters: customizing and the regular state go to Look first, then
    // menu bar items get a solid fill, and what reaches the ring code is a pressed or otherwise
    // non-regular button with an extra border.
    if (button.customizeMode || state == ButtonState::Regular) {
        Look::fillButtonInterior(p, button, rect, state);
        return;
    }
    if (button.isMenuButton && button.onMenuBar) {
        p.fillRect(rect, selection);
        return;
    }
    if (!button.hasExtraBorder) {
        Look::fillButtonInterior(p, button, rect, state);
        return;
    }
    QRect r = rect;
    if (button.showsImage && button.showsText) {
        // The ring surrounds the image alone, so the text's height is taken off the bottom first.
        r.setBottom(r.bottom() - button.textHeight);
        if (!button.isMenuButton) {
            // The ring area is made square around the middle, using the remaining height. With
            // left 0, width 60 and height 32, half is 16 and cx is 30, so r runs from 14 to 45, 32
            // pixels wide. The -1 is needed because setRight takes an inclusive edge.
            const int half = r.height() / 2;
            const int cx = r.left() + r.width() / 2;
            r.setLeft(cx - half);
            r.setRight(cx + half - 1);
        }
    }
    r.adjust(1, 1, -1, -1);
    const bool checked = button.isChecked() || button.isIndeterminate();
    QColor start = frame, end = white;
    int width = 3;
    // Pressing a checked button thickens the ring. Highlighting reverses the gradient if the
    // button is neither checked nor pressed; an indeterminate button counts as checked for the
    // width but not for the reversal.
    if (state == ButtonState::Pressed && checked)
        width = 5;
    else if (state == ButtonState::Highlighted && !(button.isChecked() || button.isPressed()))
        std::swap(start, end);
    draw::drawGradientRing(p, r, start, end, frame, 225, width, light);
}

void CZRS_MacNewStyle::drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // Leaves out the border where fillButtonInterior uses a solid fill or a ring. While
    // customizing, that method hands over to Look, so Look's border is drawn too.
    if (!button.customizeMode && ((button.isMenuButton && button.onMenuBar) || button.hasExtraBorder))
        return;
    Look::drawButtonBorder(p, button, rect, state);
}

void CZRS_MacNewStyle::highlightMenuItem(QPainter &p, const LookButton &, QRect rect, QColor &textColor)
{
    p.fillRect(rect, selection);
    // The colour is handed back for the item's text, which has to stay readable on the selection
    // fill.
    textColor = white;
}

// Deliberately empty override: rarely used items get no background of their own.
void CZRS_MacNewStyle::highlightRarelyUsedItems(QPainter &, QRect) { }

QColor CZRS_MacNewStyle::buttonTextColor(const LookButton &button, ButtonState state)
{
    // Matches the solid selection fill of menu bar items in fillButtonInterior, so it is tested
    // before the general highlight. Highlighting in turn comes before the disabled test: a
    // highlighted disabled button gets the hot text colour, not grey.
    if (!button.customizeMode && button.isMenuButton && button.onMenuBar && state != ButtonState::Regular)
        return white;
    if (state == ButtonState::Highlighted)
        return BarKit::instance().hotTextColor();
    if (button.isDisabled())
        return grey;
    return text;
}

QColor CZRS_MacNewStyle::windowColor() const
{
    return text;
}

bool CZRS_MacNewStyle::fillPageButton(
    const LookPageButton &button, QPainter &p, QRect rect, QColor &textColor)
{
    if (button.highlighted) {
        draw::fillGradient(p, rect, white, frame, false);
        textColor = accent;
    } else {
        draw::fillGradient(p, rect, light, tint, false);
        textColor = text;
    }
    return true;
}

void CZRS_MacNewStyle::eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &)
{
    fillPattern(p, rect, Pinstripe(light, white), QPoint());
}

void CZRS_MacNewStyle::drawTab(QPainter &p, QRect rect, int tab, bool active, const LookTabWindow &tabs)
{
    if (tabs.flat) {
        Look::drawTab(p, rect, tab, active, tabs);
        return;
    }
    const int L = rect.left(), T = rect.top();
    const int R = rect.left() + rect.width(), B = rect.top() + rect.height();
    // The tab just before the active one draws no divider, because the active tab's left edge
    // stands there: with activeTab 3, tab 2 goes without. A negative activeTab means no tab is
    // active.
    if (tabs.activeTab < 0 || tab != tabs.activeTab - 1)
        line(p, QPoint(R - 1, T + 3), QPoint(R - 1, B - 4), frame);
    if (active && !tabs.bottom) {
        // The fill takes in row B, one below the tab's own rectangle, while the bottom variant
        // starts one row above it, at T - 1.
        draw::fillGradient(p, QRect(QPoint(L + 1, T), QPoint(R - 1, B)), light, tint, false);
        line(p, QPoint(R - 1, T), QPoint(R - 1, B - 1), Qt::black);
        // Later lines win at shared corners: the white top edge overwrites the black right edge at
        // (R - 1, T).
        line(p, QPoint(L, T), QPoint(R - 1, T), white);
        line(p, QPoint(L, T), QPoint(L, B - 1), white);
        line(p, QPoint(L + 1, T + 1), QPoint(R - 2, T + 1), Qt::black);
    } else if (active) {
        draw::fillGradient(p, QRect(QPoint(L, T - 1), QPoint(R - 1, B - 1)), light, tint, false);
        line(p, QPoint(R - 1, T), QPoint(R - 1, B - 1), Qt::black);
        line(p, QPoint(L, B - 1), QPoint(R - 1, B - 1), Qt::black);
        line(p, QPoint(L, T), QPoint(L, B - 1), white);
        line(p, QPoint(L + 1, B - 2), QPoint(R - 2, B - 2), Qt::black);
    }
    const bool hasImage = tab >= 0 && size_t(tab) < tabs.images.size() && !tabs.images[size_t(tab)].isNull();
    const int imageWidth = hasImage ? tabs.images[size_t(tab)].width() : 0;
    // A tab too narrow for its image plus 4 pixels shows no image and no label, just the
    // background and edges drawn so far.
    if (rect.width() < imageWidth + 4)
        return;
    if (hasImage) {
        const QImage &image = tabs.images[size_t(tab)];
        const int y = T + (rect.height() - image.height()) / 2 - (active && tabs.bottom ? 1 : 0);
        p.drawImage(QPoint(L + 4, y), image);
    }
    // Images and labels are bounds-checked separately, as either list may be shorter than the
    // number of tabs.
    if (tab >= 0 && tab < tabs.labels.size()) {
        // The label starts 8 pixels after the image: at L + 24 for one 16 wide, at L + 8 without
        // one. An active tab loses two rows at the bottom, which moves the vertically centred text
        // up by one.
        QRect textRect(QPoint(L + imageWidth + 8, T), QPoint(R - 1, B - 1 - (active ? 2 : 0)));
        p.save();
        p.setPen(Qt::black);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            p.fontMetrics().elidedText(tabs.labels.at(tab), Qt::ElideRight, textRect.width()));
        p.restore();
    }
}

QSize CZRS_MacNewStyle::extraButtonBorder() const
{
    return QSize(8, 8);
}

bool CZRS_MacNewStyle::isLook2000Offered() const
{
    return false;
}
