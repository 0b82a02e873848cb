/*
 * Draws two kinds of picture list through one shared item delegate and rebuilds the visible rows
 * of a tree. The lists keep only a pointer to the caller's record; when a cell is painted, the
 * delegate fetches the record by row, asks the base class for the state image and passes the
 * picture index to a callback that the concrete list box supplied. One box derives its cell size
 * from the picture size, the other divides its viewport into columns and rows. The tree applies
 * its hidden marks in one pass, with repainting switched off.
 */
#include "desktop/controls/CtrlImageListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws the state image and the picture of a cell.
class CellDelegate final : public QStyledItemDelegate
{
public:
    // The box is both the parent that owns the delegate and the source of its records. With tenth
    // set, the picture's margin is a tenth of its area on each side, otherwise a fixed 4 pixels.
    CellDelegate(
        CCtrlImageListBoxBase *box, std::function<void(QPainter *, const QRect &, int)> picture, bool tenth)
        : QStyledItemDelegate(box)
        , m_box(box)
        , m_picture(std::move(picture))
        , m_tenth(tenth)
    {
    }
    // A cell fills its place in the grid (an item has neither text nor icon
    // to measure).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize grid = m_box->gridSize();
        return grid.isValid() ? grid : QStyledItemDelegate::sizeHint(option, index);
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ImageListItem *d = m_box->itemData(index.row());
        if (!d)
            return;
        QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(cell, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        QRect pictureArea = cell;
        if (m_box->hasStateImages()) {
            const QSize s = m_box->stateSize();
            // Must stay the same rectangle as stateRect(), which decides what counts as a click on
            // the image. In a cell 40 high, an image 16 high starts 12 below the cell's top.
            const QRect state(
                cell.left() + 6, cell.top() + (cell.height() - s.height()) / 2, s.width(), s.height());
            m_box->stateIcon(m_box->StateImageIndex(*d)).paint(p, state);
            pictureArea.setLeft(cell.left() + s.width() + 7);
        }
        // A tenth off each side takes back the quarter that relayout() adds: a 32-pixel picture
        // gets 40 pixels, and 4 off each side leaves 32.
        const QRect pic = m_tenth ? pictureArea.adjusted(pictureArea.width() / 10, pictureArea.height() / 10,
                              -pictureArea.width() / 10, -pictureArea.height() / 10)
                                  : pictureArea.adjusted(4, 4, -4, -4);
        m_picture(p, pic, d->image);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect f;
            f.rect = cell;
            f.state = option.state;
            m_box->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, m_box);
        }
    }

private:
    CCtrlImageListBoxBase *m_box;
    std::function<void(QPainter *, const QRect &, int)> m_picture;
    bool m_tenth;
};

} // namespace

CCtrlImageListBoxBase::CCtrlImageListBoxBase(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    // Items run down a column and then wrap into the next, so a long list scrolls sideways.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
}

// Stores the bare pointer and never deletes it, so the record must stay alive as long as its item.
// Returns the new item's index.
int CCtrlImageListBoxBase::AddItem(ImageListItem *data)
{
    auto *item = new QListWidgetItem;
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(data)));
    addItem(item);
    return count() - 1;
}

// Gives null for an index outside the list; the delegate then paints nothing for that row.
ImageListItem *CCtrlImageListBoxBase::itemData(int index) const
{
    QListWidgetItem *it = item(index);
    return it ? reinterpret_cast<ImageListItem *>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Neither repaints nor resizes the grid. CCtrlImageListBox makes room for the state image only in
// relayout(), so set the images before SetImageStore().
void CCtrlImageListBoxBase::SetStateImages(const QList<QIcon> &states, QSize size)
{
    m_states = states;
    m_stateSize = size;
}

void CCtrlImageListBoxBase::SetStateOptions(bool showCounts, bool hideCountsOfMarked)
{
    m_showCounts = showCounts;
    m_hideMarked = hideCountsOfMarked;
    viewport()->update();
}

// A visible count outranks flag a. With b = 3 and counts shown, the result is 4, or 8 if c is set;
// with counts off it is 2 or 6 when a is set, else 1 or 5. Hiding the counts of marked records
// affects only those with c set.
int CCtrlImageListBoxBase::StateImageIndex(const ImageListItem &i) const
{
    const bool d = i.b >= 1 && m_showCounts && !(m_hideMarked && i.c);
    return i.c ? (d ? 8 : i.a ? 6 : 5) : (d ? 4 : i.a ? 2 : 1);
}

QRect CCtrlImageListBoxBase::stateRect(int index) const
{
    QListWidgetItem *it = item(index);
    if (!it || m_states.isEmpty())
        return {};
    const QRect cell = visualItemRect(it);
    return QRect(cell.left() + 6, cell.top() + (cell.height() - m_stateSize.height()) / 2,
        m_stateSize.width(), m_stateSize.height());
}

void CCtrlImageListBoxBase::mousePressEvent(QMouseEvent *event)
{
    QListWidgetItem *it = itemAt(event->position().toPoint());
    // Without state images stateRect() is empty and contains no point, so the press goes on to
    // normal selection.
    if (event->button() == Qt::LeftButton && it && stateRect(row(it)).contains(event->position().toPoint())) {
        emit stateClicked(row(it), event->modifiers());
        viewport()->update(stateRect(row(it)));
        // The base class never sees this press, so a click on the state image leaves the selection
        // as it was.
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CCtrlImageListBoxBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)
        && !(event->modifiers() & Qt::ShiftModifier)) {
        if (QListWidgetItem *it = currentItem())
            it->setSelected(!it->isSelected());
        // Sent even when there is no current item to toggle.
        emit selectionNotice();
        return;
    }
    QListWidget::keyPressEvent(event);
}

CCtrlImageListBox::CCtrlImageListBox(QWidget *parent)
    : CCtrlImageListBoxBase(parent)
{
    setItemDelegate(new CellDelegate(
        this,
        [this](QPainter *p, const QRect &r, int image) {
            if (m_source)
                m_source(image).paint(p, QRect(r.topLeft(), m_image));
        },
        true));
    relayout();
}

// Recomputes the cell from picture and state image. A 32 x 32 picture with a state image 16 wide
// gives a cell 32 + 8 + 16 + 7 = 63 wide and 40 high.
void CCtrlImageListBox::relayout()
{
    const int w = m_image.width() + m_image.width() / 4 + (m_states.isEmpty() ? 0 : m_stateSize.width() + 7);
    const int h = m_image.height() + m_image.height() / 4;
    setGridSize(QSize(w, h));
    setIconSize(m_image);
    viewport()->update();
}

// Replaces the source and drops the selection. Without a usable source or size the pictures fall
// back to 16 x 16.
bool CCtrlImageListBox::SetImageStore(ImageSource source, QSize imageSize, bool small)
{
    m_source = std::move(source);
    m_small = small;
    m_image = imageSize.isEmpty() || !m_source ? QSize(16, 16) : imageSize;
    clearSelection();
    relayout();
    return true;
}

// Does nothing if the mode is already the wanted one, even if the size differs. On a switch either
// way, the size passed is the one for the new mode.
void CCtrlImageListBox::SetLargeImages(bool large, QSize largeSize)
{
    if (large == !m_small)
        return;
    m_small = !large;
    m_image = largeSize.isEmpty() ? QSize(16, 16) : largeSize;
    relayout();
}

CCtrlBitmapListBox::CCtrlBitmapListBox(QWidget *parent)
    : CCtrlImageListBoxBase(parent)
{
    setItemDelegate(new CellDelegate(
        this,
        [this](QPainter *p, const QRect &r, int image) {
            if (!m_source)
                return;
            const QPixmap pm = m_source(image);
            if (!pm.isNull())
                p->drawPixmap(r, pm.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        },
        false));
}

bool CCtrlBitmapListBox::SetImageList(BitmapSource source)
{
    m_source = std::move(source);
    clearSelection();
    SetGrid(3, 4);
    return true;
}

void CCtrlBitmapListBox::resizeEvent(QResizeEvent *event)
{
    CCtrlImageListBoxBase::resizeEvent(event);
    // The grid keeps its columns and rows as the box grows or shrinks.
    if (m_columns > 0 || m_rows > 0)
        SetGrid(m_columns, m_rows);
}

// A count of 0 or less keeps that direction's cell size and its remembered count. The height of a
// horizontal scroll bar is set aside first: a viewport of 300 x 220 with a bar 16 high and a 3 by
// 4 grid gives cells of 100 x 51. Cells never go below 16 pixels.
void CCtrlBitmapListBox::SetGrid(int columns, int rows)
{
    if (columns > 0)
        m_columns = columns;
    if (rows > 0)
        m_rows = rows;
    QSize g = gridSize().isValid() ? gridSize() : QSize(32, 32);
    if (columns > 0)
        g.setWidth(std::max(16, viewport()->width() / columns));
    if (rows > 0)
        g.setHeight(std::max(16, (viewport()->height() - horizontalScrollBar()->sizeHint().height()) / rows));
    setGridSize(g);
}

CCtrlOXTreeEx::CCtrlOXTreeEx(QWidget *parent)
    : pf::ui::TreeList(parent)
{
}

// False means only that the tree does not hold the item; an unchanged mark still returns true.
bool CCtrlOXTreeEx::HideItem(QTreeWidgetItem *item, bool hide)
{
    if (!holds(item))
        return false;
    if (isItemHidden(item) != hide)
        setItemHidden(item, hide);
    return true;
}

// Hands the hidden state down, so everything below a hidden item is hidden whatever its own mark
// says.
void CCtrlOXTreeEx::apply(QTreeWidgetItem *item, bool parentHidden)
{
    const bool hidden = parentHidden || isItemHidden(item);
    item->setHidden(hidden);
    for (int i = 0; i < item->childCount(); ++i)
        apply(item->child(i), hidden);
}

void CCtrlOXTreeEx::RebuildVisibleItems()
{
    // Counts nesting, so that only the outermost rebuild switches repainting off and on again.
    if (m_redrawOff++ == 0)
        setUpdatesEnabled(false);
    QTreeWidgetItem *selected = currentItem();
    // The replacement is picked before apply() changes any rows, because itemAbove() depends on
    // the rows now shown. With siblings A, B, C, where B is current and both B and C are marked
    // hidden, no later sibling is left and the row above B is taken.
    if (selected && isItemHidden(selected)) {
        // The selection goes to the next sibling, else the item before it.
        QTreeWidgetItem *parent = selected->parent();
        const int at = parent ? parent->indexOfChild(selected) : indexOfTopLevelItem(selected);
        auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
        const int n = parent ? parent->childCount() : topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        for (int i = at + 1; i < n && !next; ++i) {
            if (!isItemHidden(sibling(i)))
                next = sibling(i);
        }
        if (!next)
            next = itemAbove(selected);
        selected = next;
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        apply(topLevelItem(i), false);
    if (selected)
        setCurrentItem(selected);
    // Runs while the count is still above 0, so a rebuild started here cannot switch repainting on
    // early. That inner rebuild calls this function again, so the callback must end the nesting
    // itself.
    if (duringRebuild)
        duringRebuild();
    if (--m_redrawOff == 0) {
        setUpdatesEnabled(true);
        ++m_redrawOn;
    }
}

void CCtrlOXTreeEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    setFocus();
    pf::ui::TreeList::mouseDoubleClickEvent(event);
}
