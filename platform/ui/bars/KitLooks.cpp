/*
 * Draws bars, menus, buttons and combos in flat colours, with the drawing done once in FlatLook.
 * It asks virtual colour functions for most of its colours, so a derived look changes its
 * appearance by overriding those alone. Where a look gives an end colour that differs from the
 * main one, the plain fill turns into a gradient.
 */
#include "platform/ui/bars/KitLooks.h"

#include "platform/ui/bars/DrawManager.h"

#include <QPainter>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(FlatLook, Look, 1)
PF_IMPLEMENT_SERIAL(ThemedLook, FlatLook, 1)
PF_IMPLEMENT_SERIAL(Look2003, FlatLook, 1)
PF_IMPLEMENT_SERIAL(Look2005, FlatLook, 1)

namespace {

QColor mixed(const QColor &a, const QColor &b, int percentOfA)
{
    // Channel 200 over 100 at 70 percent gives (14000 + 3000) / 100 = 170.
    auto m = [percentOfA](int x, int y) { return (x * percentOfA + y * (100 - percentOfA)) / 100; };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

} // namespace

QColor FlatLook::barColor() const
{
    return mixed(sysColor(15), sysColor(5), 70);
}

QColor FlatLook::menuColor() const
{
    return mixed(sysColor(15), sysColor(5), 15);
}

QColor FlatLook::hotColor() const
{
    return mixed(sysColor(13), sysColor(5), 30);
}

QColor FlatLook::pressedColor() const
{
    // A larger share of the same colour than hotColor() takes, 50 against 30 percent, so a pressed
    // button stands out from a highlighted one.
    return mixed(sysColor(13), sysColor(5), 50);
}

QColor FlatLook::frameColor() const
{
    return sysColor(13);
}

QString FlatLook::qtStyleName() const
{
    return QStringLiteral("Fusion");
}

void FlatLook::fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect clip, bool)
{
    // An invalid clip means the whole client area is painted.
    const QRect r = clip.isValid() ? client.intersected(clip) : client;
    if (bar.isPopup()) {
        p.fillRect(r, menuColor());
        return;
    }
    if (barColor() == barEndColor()) {
        p.fillRect(r, barColor());
        return;
    }
    p.save();
    p.setClipRect(r);
    // The gradient spans all of `client`, with the clip limiting what is painted; spread over `r`
    // instead, a partial repaint would not match the colours around it. On a horizontal bar the
    // end colour lies at the bottom, on a vertical one at the left.
    draw::fillGradient(p, client, barEndColor(), barColor(), bar.isHorizontal());
    p.restore();
}

void FlatLook::drawBarBorder(QPainter &, const LookBar &, QRect &)
{
    // Flat bars have no border.
}

void FlatLook::drawMenuBorder(QPainter &p, const LookBar &, QRect rect)
{
    draw::draw3dRect(p, rect, sysColor(16), sysColor(16));
}

void FlatLook::drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &)
{
    // A column (or row) of small dots.
    const QColor dot = sysColor(16);
    if (horizontal) {
        const int x = gripper.center().x();
        // The bounds keep the dots off both ends: a gripper from 0 to 21 gets them at 3, 7, 11 and
        // 15.
        for (int y = gripper.top() + 3; y + 1 < gripper.bottom() - 2; y += 4)
            p.fillRect(QRect(x, y, 2, 2), dot);
    } else {
        const int y = gripper.center().y();
        for (int x = gripper.left() + 3; x + 1 < gripper.right() - 2; x += 4)
            p.fillRect(QRect(x, y, 2, 2), dot);
    }
}

void FlatLook::drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal)
{
    // Here `horizontal` is the direction of the bar, not of the line: a horizontal bar gets an
    // upright line, pop-ups and vertical bars one lying across.
    if (bar.isPopup() || !horizontal) {
        p.fillRect(QRect(rect.left() + 2, rect.center().y(), rect.width() - 4, 1), sysColor(16));
        return;
    }
    p.fillRect(QRect(rect.center().x(), rect.top() + 2, 1, rect.height() - 4), sysColor(16));
}

void FlatLook::drawComboDropButton(
    QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted, const LookButton &)
{
    // Dropped wins over highlighted. The idle colour is the one drawComboBorder() uses for its
    // idle frame, so the two blend until the combo is hot or open.
    p.fillRect(rect, dropped ? pressedColor() : (highlighted ? hotColor() : sysColor(15)));
    if (dropped || highlighted)
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), frameColor());
    drawMenuArrow(p, rect, true, disabled);
}

void FlatLook::drawComboBorder(
    QPainter &p, QRect rect, bool, bool dropped, bool highlighted, const LookButton &)
{
    const QColor c = dropped || highlighted ? frameColor() : sysColor(15);
    draw::draw3dRect(p, rect, c, c);
}

void FlatLook::fillButtonInterior(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    if (button.isDisabled())
        return;
    // The state comes before the check mark, so a checked button under the mouse looks like any
    // other highlighted one. At rest it gets a half-strength hot colour; in the plain flat look
    // that is about 15 percent of sysColor(13), half of 30.
    if (state == ButtonState::Pressed)
        p.fillRect(rect, pressedColor());
    else if (state == ButtonState::Highlighted)
        draw::fillGradient(p, rect, hotEndColor(), hotColor(), true);
    else if (button.isChecked() || button.isIndeterminate())
        p.fillRect(rect, mixed(hotColor(), sysColor(5), 50));
}

void FlatLook::drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state)
{
    // A checked button keeps its frame at rest, whereas an indeterminate one has only the fill
    // from fillButtonInterior().
    if (state != ButtonState::Regular || button.isChecked())
        draw::draw3dRect(p, rect, frameColor(), frameColor());
}

void FlatLook::highlightMenuItem(QPainter &p, const LookButton &, QRect rect, QColor &textColor)
{
    p.fillRect(rect, hotColor());
    draw::draw3dRect(p, rect, frameColor(), frameColor());
    // Handed back to the caller, as the item's text has to suit the fill just painted.
    textColor = sysColor(18);
}

void FlatLook::eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &)
{
    p.fillRect(rect, barColor());
}

void FlatLook::fillTaskPaneBackground(QPainter &p, QRect rect)
{
    p.fillRect(rect, barColor());
}

void FlatLook::drawTaskGroupBorder(QPainter &p, QRect rect, bool)
{
    draw::draw3dRect(p, rect, sysColor(20), sysColor(20));
}

QString ThemedLook::qtStyleName() const
{
    return QString();
}

QColor Look2003::barColor() const
{
    return QColor(221, 236, 254);
}

QColor Look2003::barEndColor() const
{
    return QColor(129, 169, 226);
}

QColor Look2003::menuColor() const
{
    return QColor(246, 246, 246);
}

QColor Look2003::hotColor() const
{
    return QColor(255, 244, 204);
}

QColor Look2003::hotEndColor() const
{
    // Differs from hotColor(), so highlighted buttons shade from this orange at the bottom to the
    // pale yellow at the top. Menu items use hotColor() alone and stay plain.
    return QColor(255, 208, 145);
}

QColor Look2003::pressedColor() const
{
    return QColor(254, 145, 78);
}

QColor Look2003::frameColor() const
{
    return QColor(0, 0, 128);
}

QColor Look2005::barColor() const
{
    return QColor(250, 249, 245);
}

QColor Look2005::barEndColor() const
{
    // Gives the bars a gradient. There is no hotEndColor() of its own here, so highlighted buttons
    // are filled with the single hot colour.
    return QColor(215, 212, 196);
}

QColor Look2005::menuColor() const
{
    return QColor(252, 252, 249);
}

QColor Look2005::hotColor() const
{
    return QColor(193, 210, 238);
}

QColor Look2005::pressedColor() const
{
    return QColor(152, 181, 226);
}

QColor Look2005::frameColor() const
{
    return QColor(49, 106, 197);
}

} // namespace pf::ui
