/*
 * Paints bars, menus, buttons, tabs and task panes in the classic style and holds the one look
 * that the process draws with. Each drawing step gets its geometry and state from the caller's
 * arguments, takes its colours from sysColor and builds raised or sunken edges with frame3d by
 * choosing which colour goes on top. The steps keep nothing between calls. The shared state is the
 * owning pointer behind currentLook and one change hook: current() fills the pointer on demand,
 * setCurrent() replaces it and then calls the hook.
 */
#include "platform/ui/bars/Look.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(Look, Serializable, 1)

namespace {

// Returns the owning pointer by reference, so current() can fill it and setCurrent() can replace
// it. The static inside is built on the first call and so does not depend on the order in which
// other globals are initialised.
std::unique_ptr<Look> &currentLook()
{
    static std::unique_ptr<Look> look;
    return look;
}

Look::ChangeHook g_changeHook = nullptr;

// Draws a one-pixel frame inside r. The top and left strips stop one pixel short, so the top-right
// and bottom-left corners take the bottomRight colour. With a 10 by 10 rect at 0,0 the top strip
// covers x 0 to 8 and the right strip owns column 9. Swapping the two colours turns a raised frame
// into a sunken one.
void frame3d(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight)
{
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

} // namespace

Look::Look() = default;
Look::~Look() = default;

// Looks the index up in a short table; an index that is not listed gives black.
QColor Look::sysColor(int index)
{
    // Classic colours where no application palette exists.
    struct Entry
    {
        int index;
        QPalette::ColorRole role;
        QRgb classic;
    };
    static const Entry table[] = {
        { 5, QPalette::Base, qRgb(255, 255, 255) },
        { 7, QPalette::Text, qRgb(0, 0, 0) },
        { 8, QPalette::WindowText, qRgb(0, 0, 0) },
        { 13, QPalette::Highlight, qRgb(10, 36, 106) },
        { 14, QPalette::HighlightedText, qRgb(255, 255, 255) },
        { 15, QPalette::Button, qRgb(212, 208, 200) },
        { 16, QPalette::Mid, qRgb(128, 128, 128) },
        { 17, QPalette::PlaceholderText, qRgb(128, 128, 128) },
        { 18, QPalette::ButtonText, qRgb(0, 0, 0) },
        { 20, QPalette::Light, qRgb(255, 255, 255) },
        { 21, QPalette::Shadow, qRgb(64, 64, 64) },
        { 22, QPalette::Midlight, qRgb(212, 208, 200) },
    };
    for (const Entry &e : table) {
        if (e.index != index)
            continue;
        // The cast gives null both without an application and with a plain QCoreApplication, which
        // has no palette, so either case falls back to the fixed colour. The Active group is used
        // even when the window is inactive.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::Active, e.role);
        return QColor(e.classic);
    }
    return QColor(Qt::black);
}

void Look::fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect clip, bool)
{
    // An invalid clip means the whole client area. A valid clip that misses the client gives an
    // empty rect, and nothing is painted.
    const QRect r = clip.isValid() ? client.intersected(clip) : client;
    p.fillRect(r, bar.isPopup() ? sysColor(15).lighter(104) : sysColor(15));
}

void Look::drawBarBorder(QPainter &p, const LookBar &bar, QRect &rect)
{
    // Floating bars and pop-ups leave rect unshrunk; the frame of a pop-up is drawn by
    // drawMenuBorder.
    if (bar.floating || bar.isPopup())
        return;
    // One etched line on the side that faces the client area.
    if (bar.style & barstyle::alignTop) {
        // QRect::bottom() is the last row inside the rect. For rows 0 to 23 the shadow goes on row
        // 22 and the highlight on row 23, and rect then ends at row 21. Bars aligned left or right
        // get no line and keep their rect.
        p.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 1), sysColor(16));
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), sysColor(20));
        rect.adjust(0, 0, 0, -2);
    } else if (bar.style & barstyle::alignBottom) {
        p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), sysColor(16));
        p.fillRect(QRect(rect.left(), rect.top() + 1, rect.width(), 1), sysColor(20));
        rect.adjust(0, 2, 0, 0);
    }
}

void Look::drawMenuBorder(QPainter &p, const LookBar &, QRect rect)
{
    // Two nested frames make a border two pixels thick. The rect comes by value, so the caller has
    // to allow for that thickness itself.
    frame3d(p, rect, sysColor(22), sysColor(21));
    frame3d(p, rect.adjusted(1, 1, -1, -1), sysColor(20), sysColor(16));
}

void Look::drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &)
{
    // Two raised lines along the bar's short side.
    for (int i = 0; i < 2; ++i) {
        // Each raised line is three pixels thick and the step is also three, so the two touch:
        // with the gripper at x 0 they cover columns 2 to 4 and 5 to 7.
        QRect line = horizontal
            ? QRect(gripper.left() + 2 + i * 3, gripper.top() + 2, 3, gripper.height() - 4)
            : QRect(gripper.left() + 2, gripper.top() + 2 + i * 3, gripper.width() - 4, 3);
        // A gripper of four pixels or less along the line leaves no length after the insets and is
        // skipped.
        if (line.isValid())
            frame3d(p, line, sysColor(20), sysColor(16));
    }
}

void Look::drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal)
{
    // The flag describes the bar, not the line: a horizontal bar gets an upright separator.
    // Entries of a pop-up are stacked, so its separators lie flat whatever the flag says.
    if (bar.isPopup() || !horizontal) {
        const int y = rect.center().y();
        p.fillRect(QRect(rect.left(), y, rect.width(), 1), sysColor(16));
        p.fillRect(QRect(rect.left(), y + 1, rect.width(), 1), sysColor(20));
        return;
    }
    const int x = rect.center().x();
    p.fillRect(QRect(x, rect.top(), 1, rect.height()), sysColor(16));
    p.fillRect(QRect(x + 1, rect.top(), 1, rect.height()), sysColor(20));
}

// Fills first, then frames, then draws the glyph on top. A pushed button looks sunken even if it
// is also focused.
void Look::drawCaptionButton(QPainter &p, const LookCaptionButton &button, bool active, bool, bool disabled)
{
    const QRect r = button.rect;
    p.fillRect(r, sysColor(15));
    if (button.pushed)
        frame3d(p, r, sysColor(16), sysColor(20));
    else if (button.focused)
        frame3d(p, r, sysColor(20), sysColor(16));
    drawCaptionGlyph(p, button, active, disabled);
}

void Look::drawCaptionGlyph(QPainter &p, const LookCaptionButton &button, bool active, bool disabled) const
{
    const QRect r = button.rect;
    QPen pen(disabled ? sysColor(16) : (active ? sysColor(18) : sysColor(16)));
    pen.setWidth(1);
    p.save();
    p.setPen(pen);
    // The glyph keeps four pixels clear on each side: a 16 by 16 button at 0,0 leaves 4 to 11, an
    // 8 by 8 glyph.
    const QRect g = r.adjusted(4, 4, -4, -4);
    switch (button.kind) {
    case LookCaptionButton::Kind::Close:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case LookCaptionButton::Kind::Pin:
        // The head of the pin is a box in the upper half, and the needle runs from the centre to
        // the bottom edge.
        p.drawRect(g.adjusted(1, 0, -1, -g.height() / 2));
        p.drawLine(QPoint(g.center().x(), g.center().y()), QPoint(g.center().x(), g.bottom()));
        break;
    case LookCaptionButton::Kind::Maximize:
    case LookCaptionButton::Kind::Restore:
        p.drawRect(g);
        break;
    }
    p.restore();
}

void Look::drawComboDropButton(QPainter &p, QRect rect, bool disabled, bool dropped, bool, const LookButton &)
{
    p.fillRect(rect, sysColor(15));
    // The dropped state swaps the edge to sunken and moves the arrow one pixel right and down, so
    // the button seems to go in.
    if (dropped)
        frame3d(p, rect, sysColor(16), sysColor(20));
    else
        frame3d(p, rect, sysColor(20), sysColor(21));
    drawMenuArrow(p, rect.translated(dropped ? 1 : 0, dropped ? 1 : 0), true, disabled);
}

void Look::drawComboBorder(QPainter &p, QRect rect, bool, bool, bool, const LookButton &)
{
    frame3d(p, rect, sysColor(16), sysColor(20));
}

void Look::fillButtonInterior(QPainter &, const LookButton &, QRect, ButtonState)
{
    // The classic look leaves the bar's background under its buttons.
}

void Look::drawButtonBorder(QPainter &p, const LookButton &, QRect rect, ButtonState state)
{
    switch (state) {
    case ButtonState::Pressed:
        frame3d(p, rect, sysColor(16), sysColor(20));
        break;
    case ButtonState::Highlighted:
        frame3d(p, rect, sysColor(20), sysColor(16));
        break;
    case ButtonState::Regular:
        break;
    }
}

void Look::highlightMenuItem(QPainter &p, const LookButton &, QRect rect, QColor &textColor)
{
    // The caller must draw the text after this call and with the returned colour, since the fill
    // covers the whole rect.
    p.fillRect(rect, sysColor(13));
    textColor = sysColor(14);
}

void Look::highlightRarelyUsedItems(QPainter &p, QRect rect)
{
    p.fillRect(rect, sysColor(15).lighter(108));
}

QColor Look::buttonTextColor(const LookButton &button, ButtonState)
{
    return button.isDisabled() ? sysColor(17) : sysColor(18);
}

QColor Look::windowColor() const
{
    return sysColor(5);
}

bool Look::fillPageButton(const LookPageButton &, QPainter &, QRect, QColor &)
{
    // False tells the caller that nothing was painted, and the text colour is left as it was.
    return false;
}

void Look::eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &)
{
    p.fillRect(rect, sysColor(15));
}

void Look::drawTab(QPainter &p, QRect rect, int, bool active, const LookTabWindow &tabs)
{
    // The active tab has the same face colour as eraseTabArea, so it merges with the area around
    // it; the others are slightly darker.
    p.fillRect(rect, active ? sysColor(15) : sysColor(15).darker(105));
    if (tabs.bottom)
        frame3d(p, rect, sysColor(20), sysColor(21));
    else
        frame3d(p, rect, sysColor(20), sysColor(16));
}

QSize Look::extraButtonBorder() const
{
    return QSize(0, 0);
}

void Look::fillTaskPaneBackground(QPainter &p, QRect rect)
{
    p.fillRect(rect, sysColor(15));
}

void Look::fillTaskGroupInterior(QPainter &p, QRect rect)
{
    p.fillRect(rect, sysColor(5));
}

void Look::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    // The same colour on all four sides gives a flat outline instead of a raised or sunken one.
    frame3d(p, rect, sysColor(16), sysColor(16));
}

bool Look::isLook2000Offered() const
{
    return true;
}

QString Look::qtStyleName() const
{
    return QStringLiteral("Windows");
}

void Look::drawMenuArrow(QPainter &p, QRect rect, bool horizontal, bool disabled) const
{
    // A small solid triangle: down on horizontal bars, right on vertical ones.
    const QPoint c = rect.center();
    // The half pixel puts the tip over the middle of the base. With the centre at 10,10 the
    // downward triangle has corners at 7,9 and 14,9 and its tip at 10.5,13.
    QPainterPath path;
    if (horizontal) {
        path.moveTo(c.x() - 3, c.y() - 1);
        path.lineTo(c.x() + 4, c.y() - 1);
        path.lineTo(c.x() + 0.5, c.y() + 3);
    } else {
        path.moveTo(c.x() - 1, c.y() - 3);
        path.lineTo(c.x() - 1, c.y() + 4);
        path.lineTo(c.x() + 3, c.y() + 0.5);
    }
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The highlight copy, one pixel right and down, must come before the shadow triangle; what
    // still shows of it gives the etched look of a disabled arrow.
    if (disabled)
        p.fillPath(path.translated(1, 1), sysColor(20));
    p.fillPath(path, disabled ? sysColor(16) : sysColor(18));
    p.restore();
}

void Look::fillCheckedBackground(QPainter &p, QRect rect) const
{
    // The kit's checked pattern: face and highlight pixels in a checkerboard.
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, sysColor(20).rgb());
    pattern.setPixel(1, 1, sysColor(20).rgb());
    pattern.setPixel(1, 0, sysColor(15).rgb());
    pattern.setPixel(0, 1, sysColor(15).rgb());
    // A textured brush is tiled from the painter's brush origin and not from the corner of rect,
    // so the pattern runs on unbroken across neighbouring rects.
    p.fillRect(rect, QBrush(pattern));
}

void Look::drawDragFrame(QPainter &p, QRect rect) const
{
    // The four strips are two pixels thick and lie inside rect; the bottom and right ones start
    // one pixel before the last row and column because those are inclusive.
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), sysColor(21));
    p.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), sysColor(21));
    p.fillRect(QRect(rect.left(), rect.top(), 2, rect.height()), sysColor(21));
    p.fillRect(QRect(rect.right() - 1, rect.top(), 2, rect.height()), sysColor(21));
}

void Look::drawInsertionMark(QPainter &p, QRect rect, bool horizontal) const
{
    // Along the bar just the left or top edge of rect counts. For x 10 the stem covers columns 9
    // and 10, and the end caps cover 7 to 12, so the mark is centred on the gap.
    const QColor c = sysColor(18);
    if (horizontal) {
        const int x = rect.left();
        p.fillRect(QRect(x - 1, rect.top(), 2, rect.height()), c);
        p.fillRect(QRect(x - 3, rect.top(), 6, 1), c);
        p.fillRect(QRect(x - 3, rect.bottom(), 6, 1), c);
    } else {
        const int y = rect.top();
        p.fillRect(QRect(rect.left(), y - 1, rect.width(), 2), c);
        p.fillRect(QRect(rect.left(), y - 3, 1, 6), c);
        p.fillRect(QRect(rect.right(), y - 3, 1, 6), c);
    }
}

// Making the base look here does not call the change hook. Don't keep the reference across
// setCurrent(), which deletes the object behind it.
Look &Look::current()
{
    auto &look = currentLook();
    if (!look)
        look = std::make_unique<Look>();
    return *look;
}

// Asks without creating a look, unlike current().
bool Look::hasCurrent()
{
    return currentLook() != nullptr;
}

void Look::setCurrent(std::unique_ptr<Look> look)
{
    // The swap comes before the hook, so a hook that calls current() already gets the new look.
    // Null is accepted: the next current() then makes a base look.
    currentLook() = std::move(look);
    if (g_changeHook)
        g_changeHook();
}

void Look::setChangeHook(ChangeHook hook)
{
    // There is one hook; a new one replaces the old, and null turns the notification off.
    // Installing it does not call it.
    g_changeHook = hook;
}

int Look::minimumBarHeight(bool) const
{
    return 0;
}

} // namespace pf::ui
