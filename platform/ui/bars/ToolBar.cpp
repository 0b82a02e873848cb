/*
 * Owns a toolbar's buttons, places them in rows, hides those that don't fit, finds the button
 * under a point, paints the bar and stores it. AdjustLayout writes each button's rect and the bar
 * size, which hit testing, drop positions and painting then read, so it has to run after the
 * buttons change and before those. The customise button, if there is one, is the last entry of the
 * same list, with m_customize as a plain pointer to it. Hot, pressed and selected buttons are kept
 * as indices into that list, with -1 for none.
 */
#include "platform/ui/bars/ToolBar.h"

#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <QPainter>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(ToolBar, Serializable, 1)

namespace {
// These bits go into the stored flags byte, so their values must stay as they are for saved bars
// to load.
enum Flag : u8 { Labels = 1, LockedBar = 2, HasCustomize = 4 };
constexpr int kMargin = 2; // around the buttons
constexpr int kChevron = 11; // the customise button along the bar
} // namespace

ToolBar::ToolBar()
{
    // The kit is handed this very object, so the destructor has to take it out again.
    BarKit::instance().addToolbar(this);
}

ToolBar::~ToolBar()
{
    BarKit::instance().removeToolbar(this);
}

// A floating bar lies flat whatever its alignment bits say, and so does a bar with no alignment
// bit.
bool ToolBar::isHorizontal() const
{
    return (m_style & (barstyle::alignTop | barstyle::alignBottom)) || !(m_style & barstyle::alignAny)
        || m_floating;
}

void ToolBar::setVisible(bool visible)
{
    m_visible = visible;
}

void ToolBar::setTextLabels(bool on)
{
    m_textLabels = on;
    for (const auto &b : m_buttons)
        if (b.get() != m_customize && !b->IsSeparator())
            b->m_showText = on || b->m_showText;
    notifyChanged();
}

void ToolBar::notifyChanged()
{
    if (changed)
        changed();
}

ToolbarButton *ToolBar::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)].get() : nullptr;
}

int ToolBar::ButtonToIndex(const ToolbarButton *button) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[size_t(i)].get() == button)
            return i;
    return -1;
}

int ToolBar::CommandToIndex(u32 id) const
{
    // Separators are passed over even if their id matches, and the first match wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[size_t(i)]->m_id == id && !m_buttons[size_t(i)]->IsSeparator())
            return i;
    return -1;
}

int ToolBar::InsertButton(std::unique_ptr<ToolbarButton> button, int index)
{
    if (!button)
        return -1;
    // New buttons go in front of the customise button, which must stay last. With five entries
    // including it, end is 4, and an index of -1 or 9 becomes 4.
    const int end = GetCount() - (m_customize ? 1 : 0);
    if (index < 0 || index > end)
        index = end;
    // The plain pointer is taken before the move, which empties `button`.
    ToolbarButton *b = button.get();
    m_buttons.insert(m_buttons.begin() + index, std::move(button));
    b->OnChangeParentWnd(this);
    if (m_textLabels && !b->IsSeparator())
        b->m_showText = true;
    if (m_hot >= index)
        ++m_hot;
    return index;
}

int ToolBar::InsertSeparator(int index)
{
    return InsertButton(std::unique_ptr<ToolbarButton>(ToolbarButton::makeSeparator()), index);
}

// Hands ownership to the caller and leaves the other buttons' rects as they were until the next
// AdjustLayout.
std::unique_ptr<ToolbarButton> ToolBar::TakeButton(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    std::unique_ptr<ToolbarButton> b = std::move(m_buttons[size_t(index)]);
    m_buttons.erase(m_buttons.begin() + index);
    // Without this, m_customize would point to a button that has left the bar and may soon be
    // deleted.
    if (b.get() == m_customize)
        m_customize = nullptr;
    // Keeps the indices on the same buttons. After taking index 2, a hot index of 3 becomes 2, and
    // a hot index of 2 becomes -1.
    for (int *i : { &m_hot, &m_pressed, &m_selected })
        if (*i == index)
            *i = -1;
        else if (*i > index)
            --*i;
    // The button may outlive this bar, so it must not keep a link back to it.
    b->setParentBar(nullptr);
    return b;
}

bool ToolBar::RemoveButton(int index)
{
    // The returned pointer is a temporary, so the button is deleted at the end of this statement.
    return TakeButton(index) != nullptr;
}

void ToolBar::RemoveAllButtons(bool keepCustomize)
{
    m_hot = m_pressed = m_selected = -1;
    while (!m_buttons.empty()) {
        // As the customise button stands last, meeting it at the front means that all the others
        // are gone.
        if (keepCustomize && m_buttons.front().get() == m_customize)
            break;
        // The button drops any mode it is in while it still belongs to the bar; TakeButton then
        // cuts that link.
        m_buttons.front()->OnCancelMode();
        TakeButton(0);
    }
    if (keepCustomize && m_customize) {
        // Only the customise button stays.
        while (GetCount() > 1)
            TakeButton(1);
    }
    if (m_buttons.empty())
        m_customize = nullptr;
}

void ToolBar::EnableCustomizeButton(bool on, u32 command, const QString &text)
{
    // An old customise button goes first in either case, so enabling twice replaces it and leaves
    // one. Pointers to the old one are invalid afterwards.
    if (m_customize) {
        TakeButton(ButtonToIndex(m_customize));
    }
    if (!on)
        return;
    auto b = std::make_unique<ToolbarButton>(command, -1, text);
    b->m_showImage = false;
    m_customize = b.get();
    // Appended directly and not through InsertButton, which would turn on its text when the bar
    // shows labels.
    m_buttons.push_back(std::move(b));
    m_customize->OnChangeParentWnd(this);
}

void ToolBar::SetHotButton(int index)
{
    // Setting the same index again sends no change notice. The index is not range-checked here.
    if (index == m_hot)
        return;
    m_hot = index;
    notifyChanged();
}

int ToolBar::GetRowHeight() const
{
    BarKit &kit = BarKit::instance();
    return (IsMenuBar() ? kit.menuButtonSize : kit.buttonSize).height();
}

bool ToolBar::GetButtonTooltip(const ToolbarButton &, QString *) const
{
    return false;
}

// x and y hold the corner of the next button, and rowExtent the thickest button of the current
// row. Three 23 by 22 buttons, with that as the default size, start at x 2, 25 and 48; maxX
// becomes 71 and the bar is 73 by 26.
QSize ToolBar::AdjustLayout()
{
    BarKit &kit = BarKit::instance();
    const bool horizontal = isHorizontal();
    QSize def = IsMenuBar() ? kit.menuButtonSize : kit.buttonSize;
    if (horizontal)
        def.setHeight(GetRowHeight());
    int x = kMargin, y = kMargin, rowExtent = 0, maxX = 0, maxY = 0;
    for (const auto &b : m_buttons) {
        // An invisible button gets an empty rect and takes no room, and its row break doesn't
        // count either.
        if (!b->m_visible) {
            b->m_rect = QRect();
            continue;
        }
        QSize s = b->OnCalculateSize(def, horizontal);
        // The customise button ignores its own calculated size and takes a fixed narrow strip
        // along the bar.
        if (b.get() == m_customize)
            s = horizontal ? QSize(kChevron, def.height()) : QSize(def.width(), kChevron);
        if (horizontal) {
            b->m_rect = QRect(QPoint(x, y), QSize(s.width(), std::max(s.height(), def.height())));
            x += b->m_rect.width();
            rowExtent = std::max(rowExtent, b->m_rect.height());
            maxX = std::max(maxX, x);
            // The break comes after this button: the next one starts a new row, below the tallest
            // button of this one.
            if (b->m_wrap) {
                x = kMargin;
                y += rowExtent;
                rowExtent = 0;
            }
        } else {
            b->m_rect = QRect(QPoint(x, y), QSize(std::max(s.width(), def.width()), s.height()));
            y += b->m_rect.height();
            rowExtent = std::max(rowExtent, b->m_rect.width());
            maxY = std::max(maxY, y);
            if (b->m_wrap) {
                y = kMargin;
                x += rowExtent;
                rowExtent = 0;
            }
        }
    }
    // Buttons of one row share its height (across the bar: its width).
    for (const auto &b : m_buttons)
        if (b->m_rect.isValid()) {
            if (horizontal && !b->IsSeparator())
                b->m_rect.setHeight(std::max(b->m_rect.height(), def.height()));
        }
    // The maximum keeps a bar without buttons from shrinking to nothing: it is still 6 pixels
    // along and one default button across, plus margins.
    if (horizontal)
        m_size
            = QSize(std::max(maxX, 2 * kMargin) + kMargin, y + std::max(rowExtent, def.height()) + kMargin);
    else
        m_size = QSize(x + std::max(rowExtent, def.width()) + kMargin, std::max(maxY, 2 * kMargin) + kMargin);
    // Separators span the row.
    for (const auto &b : m_buttons)
        if (b->IsSeparator() && b->m_rect.isValid()) {
            if (horizontal)
                b->m_rect.setHeight(def.height());
            else
                b->m_rect.setWidth(def.width());
        }
    // Must come last, as it compares the finished size with the room available. m_size stays the
    // full size needed, even when buttons get hidden.
    hideWhatDoesNotFit(horizontal);
    return m_size;
}

void ToolBar::setAvailableExtent(int extent)
{
    if (extent == m_available)
        return;
    // Negative extents become 0, which means no limit. The whole layout is then redone, because
    // buttons hidden earlier have lost their rects and can't return without it.
    m_available = std::max(0, extent);
    AdjustLayout();
}

void ToolBar::hideWhatDoesNotFit(bool horizontal)
{
    // Cleared before the early returns, so a bar that fits again keeps no old overflow list or
    // chevron.
    m_overflow.clear();
    m_chevron = QRect();
    const int needed = horizontal ? m_size.width() : m_size.height();
    if (m_available <= 0 || needed <= m_available || !HidesWhatDoesNotFit())
        return;
    // A bar broken into rows keeps its own layout.
    for (const auto &b : m_buttons)
        if (b->m_wrap && b.get() != m_customize)
            return;
    // The customise button stands at the end; a bar without one gets a
    // chevron of the customise button's size there.
    ToolbarButton *customize = m_customize && m_customize->m_rect.isValid() ? m_customize : nullptr;
    // The size of the chevron across the bar, which is its height on a horizontal bar and its
    // width on a vertical one.
    const int across = horizontal ? GetRowHeight() : BarKit::instance().buttonSize.width();
    const QRect end = customize ? customize->m_rect
        : horizontal            ? QRect(kMargin, kMargin, kChevron, across)
                                : QRect(kMargin, kMargin, across, kChevron);
    const int along = horizontal ? end.width() : end.height();
    // The limit is where the chevron starts. With 100 pixels available and a chevron of 11 it is
    // 87: the chevron covers 87 to 97 and the margin takes the last two.
    const int limit = std::max(kMargin, m_available - kMargin - along);
    for (int i = 0; i < GetCount(); ++i) {
        ToolbarButton *b = m_buttons[size_t(i)].get();
        if (b == m_customize || !b->m_rect.isValid())
            continue;
        // QRect's right and bottom are inclusive, hence the plus one. A button at x 64 with width
        // 23 ends at 87 and still fits a limit of 87.
        const int last = horizontal ? b->m_rect.right() + 1 : b->m_rect.bottom() + 1;
        if (last <= limit)
            continue;
        // The button loses its rect but stays m_visible; hit testing and painting pass it by
        // because an empty rect contains and meets nothing.
        b->m_rect = QRect();
        // The list holds indices, so it is out of date once buttons are inserted or removed, until
        // the next layout.
        if (!b->IsSeparator())
            m_overflow.push_back(i);
    }
    // No separator right before the chevron.
    for (int i = GetCount() - 1; i >= 0; --i) {
        // Goes backwards from the end and removes separators until it meets a real button that is
        // still shown.
        ToolbarButton *b = m_buttons[size_t(i)].get();
        if (b == m_customize || !b->m_rect.isValid())
            continue;
        if (!b->IsSeparator())
            break;
        b->m_rect = QRect();
    }
    // Slides the end rect along the bar to the limit. The customise button moves with it and so
    // receives hits on the chevron; on a bar without one HitTest gives -1 there.
    m_chevron = horizontal ? end.translated(limit - end.left(), 0) : end.translated(0, limit - end.top());
    if (customize)
        customize->m_rect = m_chevron;
}

int ToolBar::HitTest(QPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const ToolbarButton *b = m_buttons[size_t(i)].get();
        // A separator under the point counts as no button.
        if (b->m_visible && b->m_rect.contains(point))
            return b->IsSeparator() ? -1 : i;
    }
    return -1;
}

// Gives the index at which a dropped button should be inserted, from 0 to the place before the
// customise button. Callers must test for -1, meaning outside the bar, because InsertButton would
// take it as a request to append.
int ToolBar::FindDropIndex(QPoint point) const
{
    const bool horizontal = isHorizontal();
    const int end = GetCount() - (m_customize ? 1 : 0);
    for (int i = 0; i < end; ++i) {
        const QRect r = m_buttons[size_t(i)]->m_rect;
        if (!r.isValid())
            continue;
        const bool inRow = horizontal ? (point.y() >= r.top() && point.y() <= r.bottom())
                                      : (point.x() >= r.left() && point.x() <= r.right());
        if (!inRow)
            continue;
        const int mid = horizontal ? r.center().x() : r.center().y();
        const int at = horizontal ? point.x() : point.y();
        // The middle of a button decides the side. For one covering x 2 to 24 the middle is 13: a
        // point at 12 inserts before it, one at 13 after it. Points in the margin before the first
        // button also land here.
        if (at < mid)
            return i;
        if (horizontal ? at <= r.right() : at <= r.bottom())
            return i + 1;
    }
    // Inside the bar but on no button, for instance in the free space at the end, the drop goes
    // behind the last ordinary button.
    return QRect(QPoint(0, 0), m_size).contains(point) ? end : -1;
}

QRect ToolBar::insertionMarkRect(int index) const
{
    const bool horizontal = isHorizontal();
    const int end = GetCount() - (m_customize ? 1 : 0);
    if (index < 0 || index > end)
        return {};
    // The end position has no button of its own, so the mark is put behind the last ordinary one;
    // on an empty bar b is null and the mark stands at the margin.
    const ToolbarButton *b = index < end ? m_buttons[size_t(index)].get()
                                         : (end > 0 ? m_buttons[size_t(end - 1)].get() : nullptr);
    if (!b)
        return QRect(kMargin, kMargin, 1, BarKit::instance().buttonSize.height());
    const QRect r = b->m_rect;
    // One pixel of width is enough, since drawInsertionMark reads just the left edge of a
    // horizontal bar's rect and widens the mark itself.
    if (horizontal)
        return QRect(index < end ? r.left() : r.right() + 1, r.top(), 1, r.height());
    return QRect(r.left(), index < end ? r.top() : r.bottom() + 1, r.width(), 1);
}

LookBar ToolBar::lookBar() const
{
    LookBar lb;
    lb.kind = IsPopupMenuBar() ? LookBar::Kind::PopupMenu
                               : (IsMenuBar() ? LookBar::Kind::MenuBar : LookBar::Kind::ToolBar);
    lb.style = m_style;
    lb.floating = m_floating;
    // Starts at 0,0 because the buttons' rects and the painting use the bar's own coordinates.
    lb.windowRect = QRect(QPoint(0, 0), m_size);
    return lb;
}

bool ToolBar::isHighlighted(int index) const
{
    // An unlocked bar being customised shows no highlights, as its buttons are then objects to
    // move.
    if (BarKit::instance().isCustomizeMode() && !m_locked)
        return false;
    if (IsMenuBar())
        return index == m_hot;
    // While one button is pressed, another one under the mouse doesn't light up.
    return index == m_pressed || (index == m_hot && m_pressed < 0);
}

// Chooses by priority: user pictures, then the menu set for menus, then the cold set for a button
// at rest, then the normal set. An empty menu or cold set falls back to the normal one.
const ImageCollection *ToolBar::imagesFor(const ToolbarButton &button, bool highlight) const
{
    CommandImages &images = BarKit::instance().images;
    if (button.m_userButton)
        return &images.collection(CommandImages::User);
    if (IsMenuBar() || IsPopupMenuBar()) {
        const ImageCollection &menu = images.collection(CommandImages::Menu);
        return menu.isEmpty() ? &images.collection(CommandImages::Normal) : &menu;
    }
    const ImageCollection &cold = images.collection(CommandImages::Cold);
    if (!highlight && !button.IsPressed() && !cold.isEmpty())
        return &cold;
    return &images.collection(CommandImages::Normal);
}

void ToolBar::drawButton(QPainter &p, ToolbarButton &button, int index, const ImageCollection *images)
{
    const bool customize = BarKit::instance().isCustomizeMode() && !m_locked;
    // While customising, disabled buttons are passed as enabled, so they are drawn like the
    // others.
    button.OnDraw(p, button.m_rect, images, isHorizontal(), customize, isHighlighted(index), true,
        button.IsDisabled() && !customize);
}

void ToolBar::FillBackground(QPainter &p, QRect client, QRect clip) const
{
    if (m_bandBackground.isNull()) {
        Look::current().fillBarBackground(p, lookBar(), client, clip, false);
        return;
    }
    // Tiled from the frame's corner, so the bands' pictures line up.
    p.save();
    // setClipRect replaces the painter's clip, so save and restore around the tiling are needed to
    // give the caller its own clip back.
    p.setClipRect(clip.intersected(client));
    const QPoint origin = lookBar().frameOrigin;
    const int w = m_bandBackground.width(), h = m_bandBackground.height();
    // The % operator keeps the sign of its left side, so w is added and the remainder taken again.
    // With left 0, origin 10 and w 32, -10 becomes 22 and tiling starts at -22, one tile before
    // the origin, which leaves no gap at the edge.
    const int startX = client.left() - (((client.left() - origin.x()) % w) + w) % w;
    const int startY = client.top() - (((client.top() - origin.y()) % h) + h) % h;
    for (int y = startY; y < client.bottom() + 1; y += h)
        for (int x = startX; x < client.right() + 1; x += w)
            p.drawImage(QPoint(x, y), m_bandBackground);
    p.restore();
}

// Paints from back to front: background, buttons, chevron, then the marks of customise mode, which
// must not be covered by buttons.
void ToolBar::DoPaint(QPainter &p, QRect clip)
{
    Look &look = Look::current();
    const QRect client(QPoint(0, 0), m_size);
    FillBackground(p, client, clip);
    for (int i = 0; i < GetCount(); ++i) {
        ToolbarButton &b = *m_buttons[size_t(i)];
        if (!b.m_visible || !b.m_rect.intersects(clip))
            continue;
        if (b.IsSeparator()) {
            look.drawSeparator(p, lookBar(), b.m_rect, isHorizontal());
            continue;
        }
        drawButton(p, b, i, imagesFor(b, isHighlighted(i)));
    }
    // Comes after the buttons because the chevron shares its rect with the customise button and
    // would otherwise be painted over.
    if (!m_overflow.empty() && m_chevron.intersects(clip)) {
        // Two small chevrons: more buttons behind the customise button.
        const QRect r = m_chevron;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        // A default record stands in for the missing customise button, so that the look can still
        // be asked for a text colour.
        LookButton plain;
        plain.onMenuBar = IsMenuBar();
        p.setPen(m_customize ? look.buttonTextColor(m_customize->lookButton(false), ButtonState::Regular)
                             : look.buttonTextColor(plain, ButtonState::Regular));
        const int cx = r.center().x(), top = r.top() + 4;
        // Each pass draws one arrowhead three pixels wide and five high: k 0 marks rows 0 and 4, k
        // 1 rows 1 and 3, and k 2 meets in row 2.
        for (int dx : { -3, 1 })
            for (int k = 0; k < 3; ++k) {
                p.drawPoint(cx + dx + k, top + k);
                p.drawPoint(cx + dx + k, top + 4 - k);
            }
        p.restore();
    }
    // Drops a selection beyond the end of the list; GetButton returns null for -1, and then no
    // frame is drawn.
    if (m_selected >= GetCount())
        m_selected = -1;
    if (BarKit::instance().isCustomizeMode() && !m_locked) {
        if (const ToolbarButton *sel = GetButton(m_selected))
            look.drawDragFrame(p, sel->m_rect.adjusted(0, -1, 0, 1));
        if (m_insert >= 0)
            look.drawInsertionMark(p, insertionMarkRect(m_insert), isHorizontal());
    }
}

// Storing and loading must keep the same order: title, style, flags, count, the buttons, then the
// customise button's id and text if its flag is set.
void ToolBar::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        const u8 flags
            = (m_textLabels ? Labels : 0) | (m_locked ? LockedBar : 0) | (m_customize ? HasCustomize : 0);
        ar << m_title << m_style << flags;
        // The customise button is left out of the count and the objects; loading builds it anew
        // from its id and text.
        const u32 n = u32(GetCount() - (m_customize ? 1 : 0));
        ar.WriteCount(n);
        for (u32 i = 0; i < n; ++i)
            ar.WriteObject(m_buttons[i].get());
        if (m_customize)
            ar << m_customize->m_id << m_customize->m_text;
        return;
    }
    // Everything is read into locals first, so an exception during reading leaves the bar as it
    // was.
    QString title;
    u32 style = 0;
    u8 flags = 0;
    ar >> title >> style >> flags;
    const u32 n = ar.ReadCount();
    ar.requireBytes(n, 2);
    std::vector<std::unique_ptr<ToolbarButton>> buttons;
    for (u32 i = 0; i < n; ++i) {
        pf::Serializable *object = ar.ReadObject(&ToolbarButton::classInfo);
        auto *button = dynamic_cast<ToolbarButton *>(object);
        if (!button) {
            // The object was not taken over by a unique_ptr yet, so it is deleted by hand; buttons
            // read before it are freed with the vector.
            delete object;
            throw ArchiveException(ArchiveException::badClass);
        }
        buttons.emplace_back(button);
    }
    u32 customizeId = 0;
    QString customizeText;
    if (flags & HasCustomize)
        ar >> customizeId >> customizeText;
    // The old customise button goes too, so the loaded buttons are simply appended in their stored
    // order.
    RemoveAllButtons(false);
    m_title = title;
    m_style = style;
    m_locked = flags & LockedBar;
    // Must be set before the insertions below, because InsertButton reads it to turn on each
    // button's text.
    m_textLabels = flags & Labels;
    for (auto &b : buttons)
        InsertButton(std::move(b));
    if (flags & HasCustomize)
        EnableCustomizeButton(true, customizeId, customizeText);
}

} // namespace pf::ui
