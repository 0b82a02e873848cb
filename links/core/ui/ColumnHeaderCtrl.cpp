#include "links/core/ui/ColumnHeaderCtrl.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// How near a divider a press counts as on it, in pixels either side.
constexpr int dividerGrip = 4;

} // namespace

CColumnHeaderCtrl::CColumnHeaderCtrl(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setMinimumSectionSize(0);
    setSectionsMovable(true);
    setMouseTracking(true);
    // A user's move of a column: the order is applied again afterwards.
    connect(this, &QHeaderView::sectionMoved, this, [this] {
        if (m_reapplyQueued)
            return;
        m_reapplyQueued = true;
        QTimer::singleShot(0, this, &CColumnHeaderCtrl::reapplyOrder);
    });
}

CColumnHeaderCtrl::ColumnRecord &CColumnHeaderCtrl::record(int column) const
{
    const int n = std::max(count(), column + 1);
    while (int(m_records.size()) < n) {
        ColumnRecord r;
        r.savedWidth = int(m_records.size()) < count() ? sectionSize(int(m_records.size())) : 0;
        m_records.push_back(r);
    }
    if (int(m_records.size()) > n && count() == n)
        m_records.resize(size_t(n));
    return m_records[size_t(column)];
}

bool CColumnHeaderCtrl::IsColumnVisible(int column) const
{
    return column >= 0 && column < count() && record(column).visible;
}

std::vector<int> CColumnHeaderCtrl::DisplayOrder() const
{
    std::vector<int> order;
    for (int place = 0; place < count(); ++place)
        order.push_back(logicalIndex(place));
    return order;
}

void CColumnHeaderCtrl::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= count())
        return;
    ColumnRecord &r = record(column);
    if (r.visible == visible)
        return;
    r.visible = visible;
    std::vector<int> order = DisplayOrder();
    const auto at = std::find(order.begin(), order.end(), column);
    if (visible) {
        resizeSection(column, r.savedWidth);
        // At most at its own index among the visible columns.
        const int place = std::min(GetVisibleCount() - 1, column);
        const int current = int(at - order.begin());
        if (place < current) {
            order.erase(at);
            order.insert(order.begin() + place, column);
        }
    } else {
        resizeSection(column, 0);
    }
    ApplyOrder(order);
}

std::vector<bool> CColumnHeaderCtrl::GetVisibleFlags(int n) const
{
    std::vector<bool> flags;
    for (int column = 0; column < std::min(n, count()); ++column)
        flags.push_back(record(column).visible);
    return flags;
}

void CColumnHeaderCtrl::SetVisibleFlags(const std::vector<bool> &flags)
{
    for (int column = 0; column < std::min(int(flags.size()), count()); ++column)
        SetColumnVisible(column, flags[size_t(column)]);
}

int CColumnHeaderCtrl::GetVisibleCount() const
{
    int n = 0;
    for (int column = 0; column < count(); ++column)
        n += record(column).visible ? 1 : 0;
    return n;
}

int CColumnHeaderCtrl::GetWidth(int column) const
{
    return column >= 0 && column < count() ? sectionSize(column) : 0;
}

void CColumnHeaderCtrl::SetWidth(int column, int width)
{
    if (column >= 0 && column < count())
        resizeSection(column, std::max(0, width));
}

bool CColumnHeaderCtrl::IsHideable(int column) const
{
    return column >= 0 && column < count() && record(column).hideable;
}

void CColumnHeaderCtrl::SetHideable(int column, bool hideable)
{
    if (column >= 0 && column < count())
        record(column).hideable = hideable;
}

void CColumnHeaderCtrl::ApplyOrder(const std::vector<int> &order)
{
    std::vector<int> wanted;
    for (int column : order)
        if (column >= 0 && column < count() && record(column).visible)
            wanted.push_back(column);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it >= 0 && *it < count() && !record(*it).visible)
            wanted.push_back(*it);
    // Columns the order leaves out keep their places behind.
    for (int column : DisplayOrder())
        if (std::find(wanted.begin(), wanted.end(), column) == wanted.end())
            wanted.push_back(column);
    const QSignalBlocker block(this);
    for (int place = 0; place < int(wanted.size()); ++place) {
        const int from = visualIndex(wanted[size_t(place)]);
        if (from != place)
            moveSection(from, place);
    }
    if (QWidget *list = parentWidget())
        list->update();
    viewport()->update();
}

void CColumnHeaderCtrl::reapplyOrder()
{
    m_reapplyQueued = false;
    ApplyOrder(DisplayOrder());
}

int CColumnHeaderCtrl::DividerColumnAt(const QPoint &point, bool *dividerOpen) const
{
    if (dividerOpen)
        *dividerOpen = false;
    // The last column in display order whose right edge is at the point: a
    // zero-width column there is the divider-open spot.
    int hit = -1;
    for (int place = 0; place < count(); ++place) {
        const int column = logicalIndex(place);
        const int edge = sectionViewportPosition(column) + sectionSize(column);
        if (std::abs(point.x() - edge) <= dividerGrip)
            hit = place;
    }
    if (hit < 0)
        return -1;
    if (sectionSize(logicalIndex(hit)) > 0 && record(logicalIndex(hit)).visible)
        return logicalIndex(hit);
    if (dividerOpen)
        *dividerOpen = true;
    // The nearest visible column at or before it in display order.
    for (int place = hit; place >= 0; --place)
        if (record(logicalIndex(place)).visible && sectionSize(logicalIndex(place)) > 0)
            return logicalIndex(place);
    return -1;
}

void CColumnHeaderCtrl::mousePressEvent(QMouseEvent *event)
{
    const int column = event->button() == Qt::LeftButton ? DividerColumnAt(event->position().toPoint()) : -1;
    if (column < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    m_tracked = column;
    m_pressed = event->position().toPoint();
    m_pressedWidth = sectionSize(column);
    grabMouse();
    event->accept();
}

void CColumnHeaderCtrl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracked >= 0) {
        resizeSection(
            m_tracked, std::max(0, m_pressedWidth + event->position().toPoint().x() - m_pressed.x()));
        event->accept();
        return;
    }
    bool open = false;
    const int column = DividerColumnAt(event->position().toPoint(), &open);
    if (column >= 0)
        setCursor(open ? Qt::SplitHCursor : Qt::SizeHorCursor);
    else
        unsetCursor();
    QHeaderView::mouseMoveEvent(event);
}

void CColumnHeaderCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tracked >= 0 && event->button() == Qt::LeftButton) {
        resizeSection(
            m_tracked, std::max(0, m_pressedWidth + event->position().toPoint().x() - m_pressed.x()));
        endTracking(true);
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

bool CColumnHeaderCtrl::event(QEvent *event)
{
    // The capture taken by another window ends the drag without acceptance.
    if (event->type() == QEvent::UngrabMouse && m_tracked >= 0)
        endTracking(false);
    return QHeaderView::event(event);
}

void CColumnHeaderCtrl::endTracking(bool accept)
{
    const int column = std::exchange(m_tracked, -1);
    if (!accept && column >= 0)
        resizeSection(column, m_pressedWidth);
    if (mouseGrabber() == this)
        releaseMouse();
    QMetaObject::invokeMethod(this, &CColumnHeaderCtrl::columnLayoutChanged, Qt::QueuedConnection);
}
