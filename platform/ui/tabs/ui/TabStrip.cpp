/*
 * Runs a tab bar on top of QTabBar, which keeps the tab texts, the layout and the current index,
 * while m_extra holds one entry per tab for greying, colours, picture and cached text width.
 * Mouse, wheel and keys ask allowChange before they move the selection; QTabBar's currentChanged
 * signal then leads to tabChanged unless m_silent is above zero. m_noCurrent lies over QTabBar's
 * index, so code that needs the visible selection reads GetCurSel. Style and position decide the
 * tab sizes, the outline and the direction of the text, and paintEvent draws everything itself.
 */
#include "platform/ui/tabs/ui/TabStrip.h"

#include "platform/ui/tabs/TabStyles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace pf::ui {

TabStrip::TabStrip(QWidget *parent)
    : QTabBar(parent)
{
    // The strip paints its own look, so Qt's base line is off. Tabs keep their natural size and
    // full text, and a row that is too long gets scroll buttons.
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);
    // Without tracking, move events would arrive only while a button is held, and m_hot would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt does not erase the widget beforehand with this attribute, so paintEvent has to fill the
    // whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // Bookkeeping runs even while m_silent is raised; only the notice is held back. A real
        // change of QTabBar's index also ends the state in which no tab shows as current.
        m_lastCurrent = index;
        m_noCurrent = false;
        if (m_silent == 0)
            tabChanged(index);
    });
}

int TabStrip::sendNotice(int code, int index, int flag)
{
    // Without a handler the answer is 0, which lets a pending change through and stops a click on
    // a greyed tab.
    return m_notice ? m_notice(this, code, index, flag) : 0;
}

bool TabStrip::allowChange(int pending)
{
    return sendNotice(changing, pending, 0) == 0;
}

void TabStrip::tabChanged(int index)
{
    sendNotice(changed, index, 0);
}

void TabStrip::setTabStyle(int style)
{
    if (style < 0 || style > 35)
        return;
    // Read before m_info.style is overwritten, since the placement codes need converting only when
    // the text direction really changes.
    const bool wasUpright = IsUprightSideStyle(m_info.style);
    m_info.style = style;
    // Qt's shape has to agree with the side so that QTabBar lays the tabs out in a row or a
    // column. Styles 30 to 35 have position 0 and take the default branch, the top.
    switch (TabPositionFromStyle(style)) {
    case 2:
        setShape(QTabBar::RoundedEast);
        break;
    case 3:
        setShape(QTabBar::RoundedSouth);
        break;
    case 4:
        setShape(QTabBar::RoundedWest);
        break;
    default:
        setShape(QTabBar::RoundedNorth);
        break;
    }
    if (wasUpright != IsUprightSideStyle(style)) {
        for (TabExtra &e : m_extra)
            e.placement = PlacementForStyle(style, e.placement);
    }
    updateGeometry();
    update();
}

int TabStrip::position() const
{
    const int p = TabPositionFromStyle(m_info.style);
    // Styles without a side, such as 12 or 30, lie on the top.
    return p == 0 ? 1 : p;
}

bool TabStrip::vertical() const
{
    const int p = position();
    return p == 2 || p == 4;
}

bool TabStrip::upright() const
{
    return IsUprightSideStyle(m_info.style);
}

TabControlInfo TabStrip::controlInfo() const
{
    TabControlInfo info = m_info;
    // The thickness is worked out at each call and not stored in m_info. It is the strip's size
    // across its direction; with no tabs it is -1, the width and height of a default QSize.
    const QSize hint = count() > 0 ? sizeHint() : QSize();
    info.thickness = vertical() ? hint.width() : hint.height();
    return info;
}

void TabStrip::setControlInfo(const TabControlInfo &info)
{
    const int style = info.style;
    m_info = info;
    // setTabStyle leaves the style alone when it refuses a number. With -1 put in first, a refused
    // 40 still reads -1 afterwards, differs from the request and becomes 0.
    m_info.style = -1;
    setTabStyle(style);
    if (m_info.style != style)
        m_info.style = 0;
    update();
}

void TabStrip::setTabsetMargins(int begin, int end)
{
    m_info.beginMargin = begin;
    m_info.endMargin = end;
    // The begin margin goes to the left or the top, the end margin to the right or the bottom.
    // Margins 4 and 6 give left 4 and right 6 on a top strip, but top 4 and bottom 6 on a left
    // one.
    setContentsMargins(
        vertical() ? 0 : begin, vertical() ? begin : 0, vertical() ? 0 : end, vertical() ? end : 0);
    update();
}

void TabStrip::setHotTracking(bool on)
{
    // Only the painting depends on this; m_hot is kept up to date either way, so switching it on
    // shows the tab under the pointer at once.
    m_info.hotTracking = on ? 1 : 0;
    update();
}

bool TabStrip::setFeatureLevel(int level)
{
    if (level != 20 && level != 21 && level != 22 && level != 30 && level != 35)
        return false;
    m_featureLevel = level;
    return true;
}

int TabStrip::InsertTab(int index, const QString &text)
{
    // The first tab in an empty bar becomes current and makes Qt emit currentChanged, which must
    // not reach the owner as a notice. A counter, not a flag, lets silent sections nest.
    ++m_silent;
    // An index past the end appends like a negative one: with 3 tabs, both 7 and -1 give 3.
    const int at = index < 0 || index > count() ? addTab(text) : insertTab(index, text);
    --m_silent;
    return at;
}

bool TabStrip::DeleteTab(int index)
{
    if (index < 0 || index >= count())
        return false;
    // Removing the current tab makes QTabBar choose another one; that choice is recorded but
    // raises no notice.
    ++m_silent;
    removeTab(index);
    --m_silent;
    // A marker equal to count() is still valid, as it stands after the last tab. With 3 tabs and
    // the marker at 3, deleting one leaves 2, and 3 is then out of range.
    if (m_dropIndex > count())
        SetDropMarker(-1);
    return true;
}

void TabStrip::DeleteAllTabs()
{
    // Held over the whole loop, so the selections QTabBar makes on the way down stay unreported.
    ++m_silent;
    while (count() > 0)
        removeTab(count() - 1);
    --m_silent;
    SetDropMarker(-1);
}

void TabStrip::select(int index)
{
    // While m_noCurrent is set QTabBar still remembers its old index, and setting the same index
    // again emits no signal. The flag is therefore cleared and the change reported by hand.
    if (index == currentIndex() && m_noCurrent) {
        m_noCurrent = false;
        update();
        if (m_silent == 0)
            tabChanged(index);
        return;
    }
    setCurrentIndex(index);
}

bool TabStrip::SetCurSel(int index)
{
    if (index < -1 || index >= count())
        return false;
    // Asking for the present state succeeds without a notice, so the owner is not asked to approve
    // a change that is none.
    if (index == GetCurSel())
        return true;
    if (!allowChange(index))
        return false;
    // QTabBar has no way to deselect while it holds tabs. Its index stays as it is and m_noCurrent
    // hides it, so no signal comes and tabChanged has to be called here.
    if (index < 0) {
        m_noCurrent = true;
        update();
        tabChanged(-1);
        return true;
    }
    select(index);
    // The owner's handler may move the selection again during the notice, so the result is read
    // back, not assumed.
    return GetCurSel() == index;
}

void TabStrip::setCurrentSilently(int index)
{
    ++m_silent;
    if (index < 0) {
        // An empty strip already reports -1 through currentIndex, so the flag is needed only when
        // there are tabs.
        m_noCurrent = count() > 0;
    } else {
        setCurrentIndex(index);
        // Cleared explicitly because setCurrentIndex emits nothing when the index is already
        // QTabBar's own.
        m_noCurrent = false;
    }
    update();
    --m_silent;
}

void TabStrip::tabInserted(int index)
{
    // Keeps m_extra in step with the tabs: entries from this index on move up by one together with
    // their tabs. The clamp keeps the insert position inside the vector.
    m_extra.insert(m_extra.begin() + std::clamp<int>(index, 0, int(m_extra.size())), TabExtra {});
    QTabBar::tabInserted(index);
}

void TabStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Both caches hold sizes of the old font. They are emptied before the base class handles
        // the change, as it may ask tabSizeHint for new sizes.
        m_fontHeight = -1;
        for (const TabExtra &extra : m_extra)
            extra.textWidth = -1;
    }
    QTabBar::changeEvent(event);
}

void TabStrip::tabRemoved(int index)
{
    // The entry goes with its tab; otherwise the later tabs would show their neighbour's colours
    // and picture.
    if (index >= 0 && index < int(m_extra.size()))
        m_extra.erase(m_extra.begin() + index);
    QTabBar::tabRemoved(index);
}

bool TabStrip::isTabGreyed(int index) const
{
    return index >= 0 && index < int(m_extra.size()) && m_extra[index].greyed;
}

void TabStrip::setTabGreyed(int index, bool greyed)
{
    if (index < 0 || index >= int(m_extra.size()) || m_extra[index].greyed == greyed)
        return;
    // Greying is kept here alone and QTabBar's enabled state is not touched, so a greyed tab still
    // takes clicks and can be current.
    m_extra[index].greyed = greyed;
    update(tabRect(index));
}

int TabStrip::colorSlot(int bit)
{
    // The argument is one bit, not a combination: 0x20 gives slot 0 and 0x200 slot 4, while 0x60
    // gives -1 and callers then do nothing.
    switch (bit) {
    case 0x20:
        return 0;
    case 0x40:
        return 1;
    case 0x80:
        return 2;
    case 0x100:
        return 3;
    case 0x200:
        return 4;
    default:
        return -1;
    }
}

i32 TabStrip::tabColor(int index, int bit) const
{
    const int slot = colorSlot(bit);
    // -1 answers both for a bad index or bit and for a colour that was not set.
    if (slot < 0 || index < 0 || index >= int(m_extra.size()))
        return -1;
    return m_extra[index].colors[slot];
}

void TabStrip::setTabColor(int index, int bit, i32 colorRef)
{
    const int slot = colorSlot(bit);
    if (slot < 0 || index < 0 || index >= int(m_extra.size()))
        return;
    m_extra[index].colors[slot] = colorRef;
    update(tabRect(index));
}

void TabStrip::setTabPicture(int index, const QIcon &icon, int placement)
{
    if (index < 0 || index >= int(m_extra.size()))
        return;
    // Compared before the new icon is stored; swapping one picture for another keeps the tab's
    // size, so only gaining or losing one needs a new layout.
    const bool resized = m_extra[index].icon.isNull() != icon.isNull();
    m_extra[index].icon = icon;
    // Stored in the form the present style uses: 7 given on style 1, an upright one, is kept as 3.
    m_extra[index].placement = PlacementForStyle(m_info.style, placement);
    // A picture changes the tab's width; the bar lays its tabs out again only
    // for its own changes, and the text is one.
    if (resized)
        setTabText(index, tabText(index));
    updateGeometry();
    update();
}

void TabStrip::setPictureSide(int side)
{
    if (side <= 0 || side == m_pictureSide)
        return;
    // Set before the loop, because the new layout reads it through tabSizeHint.
    m_pictureSide = side;
    // Every pictured tab changes its size.
    for (int i = 0; i < int(m_extra.size()); ++i)
        if (!m_extra[i].icon.isNull())
            setTabText(i, tabText(i));
    updateGeometry();
    update();
}

QIcon TabStrip::tabPicture(int index) const
{
    return index >= 0 && index < int(m_extra.size()) ? m_extra[index].icon : QIcon();
}

int TabStrip::tabPlacement(int index) const
{
    return index >= 0 && index < int(m_extra.size()) ? m_extra[index].placement : 0;
}

void TabStrip::setInactiveColor(i32 colorRef)
{
    m_inactive = colorRef;
    update();
}

void TabStrip::setActiveColor(i32 colorRef)
{
    m_active = colorRef;
    update();
}

void TabStrip::setThirdColor(i32 colorRef)
{
    m_third = colorRef;
    update();
}

void TabStrip::setInactiveTile(const QImage &tile)
{
    m_inactiveTile = tile;
    update();
}

void TabStrip::setActiveTile(const QImage &tile)
{
    m_activeTile = tile;
    update();
}

void TabStrip::setTileOrigin(QPoint origin)
{
    m_tileOrigin = origin;
    update();
}

QColor TabStrip::colorFromRef(i32 colorRef, QPalette::ColorRole fallback) const
{
    if (colorRef == -1)
        return palette().color(fallback);
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Only -1 selects the
    // palette.
    const u32 v = u32(colorRef);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TabStrip::Hit TabStrip::TestHit(QPoint pos, int *tab) const
{
    if (tab)
        *tab = -1;
    if (!rect().contains(pos))
        return hitNone;
    // The scroll buttons are direct QToolButton children of the bar. They are tested before the
    // tabs because they can cover part of one.
    const QList<QToolButton *> buttons = findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolButton *b : buttons) {
        if (b->isVisible() && b->geometry().contains(pos)) {
            // The buttons sit together at the far end; the one nearer the
            // start scrolls back.
            int others = 0;
            for (QToolButton *o : buttons) {
                if (o != b && o->isVisible() && (vertical() ? o->y() > b->y() : o->x() > b->x()))
                    ++others;
            }
            return others > 0 ? hitScrollFirst : hitScrollSecond;
        }
    }
    const int t = tabAt(pos);
    if (t < 0)
        return hitStrip;
    if (tab)
        *tab = t;
    return isTabGreyed(t) ? hitGreyedTab : hitTab;
}

int TabStrip::DropIndexAtPoint(QPoint pos) const
{
    const int t = tabAt(pos);
    if (t < 0)
        return -1;
    const QRect r = tabRect(t);
    // With a tab from x 100 to 159 the centre is 129: x 129 gives the tab's own index, x 130 the
    // next. The result can therefore equal count(), which dropMarkerRect accepts.
    const bool past = vertical() ? pos.y() > r.center().y() : pos.x() > r.center().x();
    return past ? t + 1 : t;
}

QRect TabStrip::dropMarkerRect(int index) const
{
    if (index < 0 || index > count() || count() == 0)
        return {};
    // No tab starts at count(), so the far edge of the last tab is used. A horizontal tab at x 80
    // with top 0 and height 22 gives a marker at 79, 3, 3 wide and 15 high.
    const bool atEnd = index == count();
    const QRect t = tabRect(atEnd ? index - 1 : index);
    if (vertical()) {
        const int y = atEnd ? t.bottom() + 1 : t.top();
        // A 3-pixel bar across the strip, within the 10 pixels around the edge.
        return QRect(t.left() + 3, y - 1, t.width() - 7, 3);
    }
    const int x = atEnd ? t.right() + 1 : t.left();
    return QRect(x - 1, t.top() + 3, 3, t.height() - 7);
}

void TabStrip::SetDropMarker(int index)
{
    if (index == m_dropIndex)
        return;
    // The old area is taken before the index changes, so that both the old and the new place are
    // repainted.
    const QRect old = dropMarkerRect(m_dropIndex).adjusted(-5, -5, 5, 5);
    m_dropIndex = index;
    update(old);
    update(dropMarkerRect(m_dropIndex).adjusted(-5, -5, 5, 5));
}

QSize TabStrip::tabSizeHint(int index) const
{
    const QString text = tabText(index);
    int textWidth = -1;
    if (index >= 0 && index < int(m_extra.size())) {
        const TabExtra &extra = m_extra[index];
        // Nothing tells the strip when setTabText is called, so the cached width counts only while
        // the text is still the one measured. An index without an entry in m_extra is measured
        // each time.
        if (extra.textWidth < 0 || extra.measuredText != text) {
            extra.measuredText = text;
            extra.textWidth = fontMetrics().horizontalAdvance(text);
        }
        textWidth = extra.textWidth;
    } else {
        textWidth = fontMetrics().horizontalAdvance(text);
    }
    if (m_fontHeight < 0)
        m_fontHeight = fontMetrics().height();
    // The 16 are the 8 pixels paintTab leaves at each end. Text 40 wide, font height 15 and a
    // 16-pixel picture give 40 + 16 + 20 = 76 along and max(23, 22) = 23 deep.
    int along = textWidth + 16;
    int depth = std::max(m_fontHeight + 8, 22);
    if (index >= 0 && index < int(m_extra.size()) && !m_extra[index].icon.isNull()) {
        along += m_pictureSide + 4;
        depth = std::max(depth, m_pictureSide + 6);
    }
    if (m_info.style == 12)
        along += 6; // the button family keeps a gap between its buttons
    if (!vertical())
        return QSize(along, depth);
    // Upright tabs are stacked but their text stays horizontal, so the size is not swapped; the
    // other side styles swap it, 76 by 23 becoming 23 by 76.
    if (upright())
        return QSize(along, depth);
    return QSize(depth, along);
}

QSize TabStrip::minimumTabSizeHint(int index) const
{
    // The minimum equals the full hint, which keeps QTabBar from squeezing tabs when room is
    // short.
    return tabSizeHint(index);
}

void TabStrip::paintBackground(QPainter &p, const QRect &r, const QImage &tile, i32 colorRef)
{
    if (!tile.isNull() && tile.width() > 0 && tile.height() > 0) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        // The offset makes the pattern start at m_tileOrigin, not at the rectangle's corner. With
        // origin (-10, 0), the left edge at x 0 shows column 10 of the pattern, which is column 2
        // of an 8-pixel tile.
        p.drawTiledPixmap(r, QPixmap::fromImage(tile), r.topLeft() - m_tileOrigin);
        p.restore();
        return;
    }
    p.fillRect(r, colorFromRef(colorRef, QPalette::Button));
}

namespace {

// A tab's outline in strip terms: u along the strip, v from the outer edge
// (0) to the page side (depth).
QPolygonF outline(int family, int len, int depth)
{
    const qreal l = len;
    const qreal d = depth;
    // Apart from family 3, each list begins and ends on the page side (v = d). paintTab does not
    // stroke the edge from the last point to the first, so that side stays open.
    switch (family) {
    case 1:
        return QPolygonF({ { 0, d }, { 0, 4 }, { 4, 0 }, { l - 4, 0 }, { l, 4 }, { l, d } });
    case 2:
    case 9:
        return QPolygonF({ { 0, d }, { 7, 0 }, { l - 7, 0 }, { l, d } });
    case 3:
        // The button covers l - 6 of the length; the rest is the 6 pixels tabSizeHint adds for
        // style 12. With l = 62 it runs from 2 to 58.
        return QPolygonF({ { 2, d - 2 }, { 2, 2 }, { l - 4, 2 }, { l - 4, d - 2 } });
    case 6:
        return QPolygonF({ { 0, d }, { 0, 0 }, { l - 8, 0 }, { l, 8 }, { l, d } });
    case 8:
        return QPolygonF(
            { { 0, d }, { 0, d / 2 + 4 }, { 5, d / 2 }, { 0, d / 2 - 4 }, { 0, 0 }, { l, 0 }, { l, d } });
    default:
        return QPolygonF({ { 0, d }, { 0, 0 }, { l, 0 }, { l, d } });
    }
}

} // namespace

void TabStrip::paintTab(QPainter &p, int index, const QRect &r, bool current, bool hot)
{
    const TabExtra &e = m_extra[index];
    int family = 0, side = 0, variant = 0;
    // Styles 30 to 35 are not in the table and are drawn with the outline of family 1.
    if (!GetTabStyleParams(m_info.style, &family, &side, &variant))
        family = 1;
    const int pos = position();
    const bool vert = vertical();
    const int len = vert ? r.height() : r.width();
    const int depth = vert ? r.width() : r.height();
    // A tab that is not current stands back from the page a little.
    const int inset = current || family == 3 || family == 4 ? 0 : 2;
    QPolygonF shape = outline(family, len, depth - inset);
    QTransform t;
    switch (pos) {
    case 3: // bottom: the outer edge is the bottom one
        t = QTransform(1, 0, 0, -1, r.left(), r.bottom() + 1);
        break;
    case 4: // left
        t = QTransform(0, 1, 1, 0, r.left(), r.top());
        break;
    case 2: // right
        t = QTransform(0, 1, -1, 0, r.right() + 1, r.top());
        break;
    default:
        t = QTransform(1, 0, 0, 1, r.left(), r.top() + inset);
        break;
    }
    // The outline is inset pixels shallower than the tab, and the shift moves its outer edge
    // inwards, so the page side still meets the tab's edge. On a bottom tab from y 0 to 23 with
    // inset 2, v 0 lands on 22 and v 22 on 0.
    if (pos == 3)
        t = QTransform(1, 0, 0, -1, r.left(), r.bottom() + 1 - inset);
    else if (pos == 4)
        t = QTransform(0, 1, 1, 0, r.left() + inset, r.top());
    else if (pos == 2)
        t = QTransform(0, 1, -1, 0, r.right() + 1 - inset, r.top());
    const QPolygonF mapped = t.map(shape);

    // The five colours: 0x20 face, 0x40 text (not current), 0x80 face,
    // 0x100 text (current), 0x200 text under the mouse.
    const i32 faceRef = current ? (e.colors[2] != -1 ? e.colors[2] : m_active)
                                : (e.colors[0] != -1 ? e.colors[0] : m_third);
    QPainterPath path;
    path.addPolygon(mapped);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, family == 2 || family == 9 || family == 8);
    // For the current tab its own colour wins over the tile, and the tile over m_active. The clip
    // cuts the tile to the tab's outline.
    if (current && e.colors[2] == -1 && !m_activeTile.isNull()) {
        p.setClipPath(path);
        p.drawTiledPixmap(r, QPixmap::fromImage(m_activeTile), r.topLeft() - m_tileOrigin);
        p.setClipping(false);
    } else {
        QColor face = colorFromRef(faceRef, QPalette::Button);
        if (family == 9 && current && e.colors[2] == -1 && m_active == -1)
            face = palette().color(QPalette::Base);
        // With no colour set, tabs that are not current get a slightly darker face, so the current
        // one stands out.
        if (!current && faceRef == -1)
            face = face.darker(106);
        p.fillPath(path, face);
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor shadow = palette().color(QPalette::Shadow);
    if (family == 5 || family == 7 || family == 3) {
        // Light on the top and left with shadow below and right looks raised; dark and light in
        // their place looks pressed. Family 7 draws two nested frames for its broader bevel.
        const bool sunken = current;
        const int w = family == 7 ? 2 : 1;
        QRect box = mapped.boundingRect().toAlignedRect().adjusted(0, 0, -1, -1);
        for (int i = 0; i < w; ++i) {
            p.setPen(sunken ? dark : light);
            p.drawLine(box.topLeft(), box.topRight());
            p.drawLine(box.topLeft(), box.bottomLeft());
            p.setPen(sunken ? light : shadow);
            p.drawLine(box.bottomLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomRight());
            box.adjust(1, 1, -1, -1);
        }
    } else {
        p.setPen(dark);
        // The page side stays open.
        for (int i = 0; i + 1 < mapped.size(); ++i)
            p.drawLine(mapped[i], mapped[i + 1]);
    }
    // Drawn after the outline so that it covers the line there. The page lies above a bottom
    // strip, hence the bar at r.top() in case 3.
    if (family == 4 && current) {
        QRect bar;
        switch (pos) {
        case 3:
            bar = QRect(r.left(), r.top(), r.width(), 3);
            break;
        case 4:
            bar = QRect(r.right() - 2, r.top(), 3, r.height());
            break;
        case 2:
            bar = QRect(r.left(), r.top(), 3, r.height());
            break;
        default:
            bar = QRect(r.left(), r.bottom() - 2, r.width(), 3);
            break;
        }
        p.fillRect(bar, palette().color(QPalette::Highlight));
    }
    p.restore();

    // Text and picture.
    QColor text;
    // Greyed wins over everything, then the tab under the mouse with its own or the highlight
    // colour, then the plain text colour.
    if (e.greyed)
        text = palette().color(QPalette::Disabled, QPalette::WindowText);
    else if (hot && m_info.hotTracking && e.colors[4] != -1)
        text = colorFromRef(e.colors[4], QPalette::ButtonText);
    else if (hot && m_info.hotTracking)
        text = palette().color(QPalette::Highlight);
    else
        text = colorFromRef(current ? e.colors[3] : e.colors[1], QPalette::ButtonText);
    p.save();
    QRect content = r;
    if (vert && !upright()) {
        // Text runs along the strip, read from the page side.
        p.translate(r.center());
        p.rotate(pos == 2 ? 90 : -90);
        content = QRect(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    }
    QFont f = font();
    if (current && (family == 3 || family == 7))
        f.setBold(false);
    p.setFont(f);
    p.setPen(text);
    QRect textRect = content.adjusted(8, 0, -8, 0);
    if (!e.icon.isNull()) {
        // Codes 8 and 4 put the picture after the text; any other code, 0 included, puts it in
        // front.
        const bool after = e.placement == 8 || e.placement == 4;
        const int side = m_pictureSide;
        const QRect iconRect(after ? textRect.right() - (side - 1) : textRect.left(),
            content.top() + (content.height() - side) / 2, side, side);
        e.icon.paint(&p, iconRect, Qt::AlignCenter, e.greyed ? QIcon::Disabled : QIcon::Normal);
        if (after)
            textRect.setRight(iconRect.left() - 4);
        else
            textRect.setLeft(iconRect.right() + 5);
    }
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextShowMnemonic, tabText(index));
    // Shows which tab the arrow keys start from, and only while the strip has the keyboard focus.
    if (current && hasFocus()) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = textRect.adjusted(-3, 3, 3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    }
    p.restore();
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p, rect(), m_inactiveTile, m_inactive);
    // -1 while m_noCurrent is set, in which case each tab is painted as not current.
    const int cur = GetCurSel();
    // The current tab last, over its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != cur)
            paintTab(p, i, tabRect(i), false, i == m_hot);
    }
    if (cur >= 0)
        paintTab(p, cur, tabRect(cur), true, cur == m_hot);
    if (m_dropIndex >= 0) {
        const QRect m = dropMarkerRect(m_dropIndex);
        const bool vert = vertical();
        const int len = vert ? m.width() : m.height();
        // The bar is cut into 5-pixel pieces, red first, then yellow in turn. A length of 17 gives
        // red, yellow, red and a 2-pixel yellow rest.
        for (int s = 0; s < len; s += 5) {
            const bool red = (s / 5) % 2 == 0;
            const QRect seg = vert ? QRect(m.left() + s, m.top(), std::min(5, len - s), m.height())
                                   : QRect(m.left(), m.top() + s, m.width(), std::min(5, len - s));
            p.fillRect(seg, red ? QColor(255, 0, 0) : QColor(255, 255, 0));
        }
    }
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    int t = -1;
    const Hit hit = TestHit(pos, &t);
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    // Tested before the right button and the greyed state, so Alt with either button raises only
    // this notice and leaves the selection alone.
    if (t >= 0 && (event->modifiers() & Qt::AltModifier)) {
        sendNotice(altClick, t, 0);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // An ignored press goes on to the parent widget, which can deal with the right button
        // itself.
        event->ignore();
        return;
    }
    // On a nonzero answer the click carries on below and can select the greyed tab after the usual
    // question to the owner.
    if (hit == hitGreyedTab && sendNotice(greyedClick, t, 1) == 0) {
        event->accept();
        return;
    }
    if (t >= 0) {
        event->accept();
        // A click on the tab that is already current raises no notice.
        if (t != GetCurSel() && allowChange(t))
            select(t);
        return;
    }
    QTabBar::mousePressEvent(event);
}

void TabStrip::mouseMoveEvent(QMouseEvent *event)
{
    const int t = tabAt(event->position().toPoint());
    if (t != m_hot) {
        // tabAt gives -1 off the tabs, which clears the highlight. Repainting only on a change
        // keeps plain movement cheap.
        m_hot = t;
        update();
    }
    event->accept();
}

void TabStrip::leaveEvent(QEvent *event)
{
    if (m_hot != -1) {
        // No move event comes once the pointer is outside, so the highlight has to be cleared
        // here.
        m_hot = -1;
        update();
    }
    QTabBar::leaveEvent(event);
}

int TabStrip::stepFrom(int from, int step) const
{
    // Starts one step beyond from, so -1 and count() are valid starting points, and it does not
    // wrap around. With tabs 0 to 3 and tab 2 greyed, a step of 1 from 1 gives 3, and from 3 gives
    // -1.
    for (int i = from + step; i >= 0 && i < count(); i += step) {
        if (!isTabGreyed(i))
            return i;
    }
    return -1;
}

void TabStrip::wheelEvent(QWheelEvent *event)
{
    // The vertical wheel comes first and the horizontal one counts only without it. Just the sign
    // is used, so one event moves one tab however large the delta is.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0 || count() == 0) {
        event->ignore();
        return;
    }
    const int next = stepFrom(GetCurSel(), delta < 0 ? 1 : -1);
    if (next >= 0)
        SetCurSel(next);
    event->accept();
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    int next = -2;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // With no tab current, going back starts behind the last tab; going forward from -1 starts
        // at the first.
        next = stepFrom(GetCurSel() < 0 ? count() : GetCurSel(), -1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        next = stepFrom(GetCurSel(), 1);
        break;
    case Qt::Key_Home:
        next = stepFrom(-1, 1);
        break;
    case Qt::Key_End:
        next = stepFrom(count(), -1);
        break;
    default:
        // Other keys go straight to QWidget, so QTabBar's own key handling does not run and cannot
        // change the tab without asking the owner.
        QWidget::keyPressEvent(event);
        return;
    }
    // At either end stepFrom gives -1 and nothing changes, but the key still counts as handled.
    if (next >= 0)
        SetCurSel(next);
    event->accept();
}

} // namespace pf::ui
