#include "desktop/looks/ui/CtrIMLBox.h"

#include "desktop/looks/ui/LooksUi.h"

#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

// Draws an item as its picture on the window or highlight colour, the
// picture's corner a tenth of the cell in from the cell's.
class ImlBoxDelegate : public QStyledItemDelegate
{
public:
    explicit ImlBoxDelegate(CCtrIMLBox *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const pf::image::ImageList *list = m_box->m_pImageList;
        const int picture = index.data(Qt::UserRole).toInt() - 1;
        if (!list || list->count() == 0 || picture < 0 || picture >= list->count())
            return;
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = m_box->palette();
        painter->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(pal.color(QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        list->draw(*painter, picture, r.left() + r.width() / 10, r.top() + r.height() / 10,
            pf::image::ImageList::transparent);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return m_box->gridSize();
    }

private:
    CCtrIMLBox *m_box;
};

CCtrIMLBox::CCtrIMLBox(QWidget *parent)
    : QListWidget(parent)
{
    pf::ui::setControlId(this, controlId);
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ImlBoxDelegate(this));
    setGridSize(CellSize({ 16, 16 }));
}

bool CCtrIMLBox::Setup(unsigned options, CDP_Images_Images *owner, const pf::image::ImageList *smallList,
    const pf::image::ImageList *largeList)
{
    m_pOwner = owner;
    clearAllSelection();
    m_bPickMode = !(options & 0x40);
    SetImageList(options & 0x01 ? largeList : smallList);
    return true;
}

void CCtrIMLBox::SetImageList(const pf::image::ImageList *list)
{
    m_pImageList = list;
    if (list)
        setGridSize(CellSize({ list->width(), list->height() }));
    viewport()->update();
}

int CCtrIMLBox::AddImageItem(int pictureIndex)
{
    auto *it = new QListWidgetItem;
    it->setData(Qt::UserRole, pictureIndex + 1);
    it->setSizeHint(gridSize());
    addItem(it);
    return count() - 1;
}

void CCtrIMLBox::RefreshItem(int position)
{
    QListWidgetItem *it = item(position);
    if (!it)
        return;
    const int data = it->data(Qt::UserRole).toInt();
    const bool wasSelected = it->isSelected();
    delete takeItem(position);
    auto *fresh = new QListWidgetItem;
    fresh->setData(Qt::UserRole, data);
    fresh->setSizeHint(gridSize());
    insertItem(position, fresh);
    fresh->setSelected(wasSelected);
}

int CCtrIMLBox::itemDataAt(int position) const
{
    const QListWidgetItem *it = item(position);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

int CCtrIMLBox::focusedItem() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CCtrIMLBox::setFocusedItem(int position)
{
    selectionModel()->setCurrentIndex(
        position < 0 ? QModelIndex() : model()->index(position, 0), QItemSelectionModel::NoUpdate);
}

bool CCtrIMLBox::isItemSelected(int position) const
{
    const QListWidgetItem *it = item(position);
    return it && it->isSelected();
}

void CCtrIMLBox::setItemSelected(int position, bool selected)
{
    if (QListWidgetItem *it = item(position))
        it->setSelected(selected);
}

void CCtrIMLBox::clearAllSelection()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

std::vector<int> CCtrIMLBox::selectedPositions() const
{
    return LooksUi::selectedRows(this);
}

int CCtrIMLBox::KeyTarget(int key, int f, int n, int rows, int columns)
{
    int t = -1;
    switch (key) {
    case Qt::Key_Up:
        t = f - 1;
        break;
    case Qt::Key_Down:
        t = f + 1;
        break;
    case Qt::Key_Left:
        t = f - rows;
        break;
    case Qt::Key_Right:
        t = f + rows;
        break;
    case Qt::Key_Home:
        return n > 0 ? 0 : -1;
    case Qt::Key_End:
        return n - 1;
    case Qt::Key_PageUp:
        return n > 0 ? std::max(0, f - (columns * rows - 1)) : -1;
    case Qt::Key_PageDown:
        return n > 0 ? std::min(n - 1, f + (columns * rows - 1)) : -1;
    default:
        return -1;
    }
    return t >= 0 && t < n ? t : -1;
}

// Cells are measured on the first picture of the list; an empty list
// measures nothing and the grid counts one row and column.
int CCtrIMLBox::visibleRows() const
{
    const int h = m_pImageList && m_pImageList->count()
        ? CellSize({ m_pImageList->width(), m_pImageList->height() }).height()
        : 0;
    return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

int CCtrIMLBox::visibleColumns() const
{
    const int w = m_pImageList && m_pImageList->count()
        ? CellSize({ m_pImageList->width(), m_pImageList->height() }).width()
        : 0;
    return w > 0 ? std::max(1, viewport()->width() / w) : 1;
}

void CCtrIMLBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool navigation = key == Qt::Key_Space || key == Qt::Key_PageUp || key == Qt::Key_PageDown
        || key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right
        || key == Qt::Key_Up || key == Qt::Key_Down;
    if ((event->modifiers() & Qt::ShiftModifier) || m_bPickMode || !navigation) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int f = focusedItem();
    if (key == Qt::Key_Space) {
        // Ctrl+Space switches the focused item; plain Space selects only it.
        if (f >= 0) {
            if (ctrl) {
                setItemSelected(f, !isItemSelected(f));
            } else {
                clearAllSelection();
                setItemSelected(f, true);
            }
        }
    } else {
        const int t = KeyTarget(key, f, count(), visibleRows(), visibleColumns());
        if (t >= 0) {
            if (!ctrl)
                clearAllSelection();
            setFocusedItem(t);
            if (!ctrl)
                setItemSelected(t, true);
            scrollToItem(item(t));
        }
    }
    event->accept();
    emit selChange();
}

void CCtrIMLBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        takeFocusSelf(Qt::MouseFocusReason);
        if (m_bPickMode) {
            if (under.isValid()) {
                if ((event->modifiers() & Qt::ControlModifier) && isItemSelected(under.row())) {
                    setItemSelected(under.row(), false);
                } else {
                    clearAllSelection();
                    setFocusedItem(under.row());
                    setItemSelected(under.row(), true);
                }
            } else {
                setFocusedItem(-1);
                clearAllSelection();
            }
            emit selChange();
            return;
        }
        if (under.isValid()) {
            QListWidget::mousePressEvent(event);
            emit selChange();
            return;
        }
        setFocusedItem(-1);
        clearAllSelection();
        emit selChange();
        return;
    }
    if (event->button() == Qt::RightButton) {
        takeFocusSelf(Qt::MouseFocusReason);
        const std::vector<int> selected = selectedPositions();
        if (selected.size() > 1 && under.isValid() && isItemSelected(under.row()))
            return; // the menu applies to the whole selection
        clearAllSelection();
        if (under.isValid()) {
            setFocusedItem(under.row());
            setItemSelected(under.row(), true);
        } else {
            setFocusedItem(-1);
        }
        emit selChange();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CCtrIMLBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit dblClk();
}

void CCtrIMLBox::SetFocusProgrammatic()
{
    takeFocusSelf(Qt::OtherFocusReason);
}

void CCtrIMLBox::takeFocusSelf(Qt::FocusReason reason)
{
    if (hasFocus())
        return;
    m_bFocusBySelf = true;
    setFocus(reason);
    // Delivered at once in an active window; else the flag waits for it.
    if (hasFocus())
        m_bFocusBySelf = false;
}

void CCtrIMLBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    if (!std::exchange(m_bFocusBySelf, false))
        emit setFocusNotice();
}

void CCtrIMLBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    emit killFocusNotice();
}
