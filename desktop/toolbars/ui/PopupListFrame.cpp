/*
 * A modal pick from a list, built on a nested event loop: runLoop shows the frame and blocks until
 * endLoop is called, then hides it and returns the stored result. A click on a row, the Enter and
 * Escape keys and the hiding of the frame all lead to endLoop, and the first of them decides. An
 * event filter on the list and its viewport feeds keys and mouse moves to the frame. The two
 * static functions are plain rectangle arithmetic and touch no window.
 */
#include "desktop/toolbars/ui/PopupListFrame.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

PopupListFrame::PopupListFrame(QWidget *parent)
    : QWidget(parent, Qt::Popup)
    , m_list(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without tracking, moves arrive only while a button is held, and the selection could not
    // follow the mouse.
    m_list->setMouseTracking(true);
    // Mouse events of an item view go to its viewport and key events to the view itself, so both
    // need the filter.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { endLoop(1); });
}

PopupListFrame::~PopupListFrame()
{
    endLoop(0);
}

void PopupListFrame::OnSizing(int edge, QRect &rect, int minimumWidth, int minimumHeight)
{
    // QRect's right() is one short of the Win32 right edge: work on edges.
    int left = rect.left(), top = rect.top(), right = rect.left() + rect.width(),
        bottom = rect.top() + rect.height();
    // The side being dragged gives way and the opposite one stays. With a minimum of 200, a
    // rectangle from 0 to 150 dragged at its left edge becomes -50 to 200 - 50 = 150; dragged at
    // the right edge it becomes 0 to 200.
    if (right - left < minimumWidth) {
        if (edge == Right || edge == TopRight || edge == BottomRight)
            right = left + minimumWidth;
        else
            left = right - minimumWidth;
    }
    if (bottom - top < minimumHeight) {
        if (edge == Bottom || edge == BottomLeft || edge == BottomRight)
            bottom = top + minimumHeight;
        else
            top = bottom - minimumHeight;
    }
    rect = QRect(left, top, right - left, bottom - top);
}

QRect PopupListFrame::PlaceBelowAnchor(const QRect &anchor, QSize size, const QRect &screen)
{
    const int anchorBottom = anchor.top() + anchor.height();
    const int screenBottom = screen.top() + screen.height();
    int top;
    int height = size.height();
    // On a screen from 0 to 1000 with the anchor from 700 to 720, a height of 400 does not fit
    // below (1120) and goes above, at 300. A height of 800 fits neither way; above has 700 against
    // 280, so the result is top 0 and height 700. Equal room goes below.
    if (anchorBottom + height <= screenBottom) {
        top = anchorBottom;
    } else if (anchor.top() - height >= screen.top()) {
        top = anchor.top() - height;
    } else if (screenBottom - anchorBottom >= anchor.top() - screen.top()) {
        top = anchorBottom;
        height = screenBottom - anchorBottom;
    } else {
        top = screen.top();
        height = anchor.top() - screen.top();
    }
    int left = anchor.left();
    const int width = size.width();
    if (left < screen.left())
        left = screen.left();
    if (left + width > screen.left() + screen.width())
        left = screen.left() + screen.width() - width;
    return QRect(left, top, width, height);
}

void PopupListFrame::endLoop(int result)
{
    // Once exit() has been called the loop no longer counts as running, so a later call, such as
    // the one from hideEvent, cannot overwrite the first result.
    if (!m_loop.isRunning())
        return;
    m_result = result;
    m_loop.exit(result);
}

int PopupListFrame::runLoop(const QRect &where)
{
    // A loop that ends without endLoop, as when the application quits, thus reports 0.
    m_result = 0;
    setGeometry(where);
    show();
    // The keys must reach the list, where the event filter picks out Enter and Escape.
    m_list->setFocus();
    m_loop.exec();
    hide();
    return m_result;
}

void PopupListFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter with no current row has nothing to pick and counts as leaving.
        endLoop(m_list->currentItem() ? 1 : 0);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        endLoop(0);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopupListFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The resize() below comes back into this handler, but by then both sizes meet the minimum and
    // it stops. A frame of 150 by 80 becomes 200 by 100 with its top-left corner in place.
    if (minimumOnEveryResize && (width() < minimumListWidth || height() < minimumListHeight)) {
        QRect r = geometry();
        OnSizing(BottomRight, r, minimumListWidth, minimumListHeight);
        resize(r.size());
    }
}

bool PopupListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        // The selection follows the mouse; empty space changes nothing.
        const auto *move = static_cast<QMouseEvent *>(event);
        // The current row is skipped, so small moves within it do not scroll the list again.
        if (QTreeWidgetItem *item = m_list->itemAt(move->position().toPoint());
            item && item != m_list->currentItem()) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // The call is virtual, so a derived frame can take the key first; returning true keeps
            // the list from handling it too.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PopupListFrame::hideEvent(QHideEvent *event)
{
    // A click outside closes a Qt::Popup: that leaves as Escape does.
    endLoop(0);
    QWidget::hideEvent(event);
}
