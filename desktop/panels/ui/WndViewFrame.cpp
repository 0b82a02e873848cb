#include "desktop/panels/ui/WndViewFrame.h"

#include "desktop/controls/CtrlTabBar.h"

#include <QApplication>
#include <QEvent>

CWndViewFrame::CWndViewFrame(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground, false);
    setFocusPolicy(Qt::StrongFocus);
}

CWndViewFrame::~CWndViewFrame() = default;

void CWndViewFrame::SetView(QWidget *window)
{
    if (m_view == window)
        return;
    if (m_view)
        m_view->hide();
    m_view = window;
    if (window) {
        window->setParent(this);
        window->show();
        setFocusProxy(window);
    } else {
        setFocusProxy(nullptr);
    }
    RecalcLayout();
}

void CWndViewFrame::SetEdgeBar(QWidget *bar)
{
    m_bar = bar;
    if (bar)
        bar->setParent(this);
    RecalcLayout();
}

void CWndViewFrame::SetTitle(const QString &text)
{
    // The splitter watches the title and paints the caption again.
    setWindowTitle(text);
}

void CWndViewFrame::RecalcLayout()
{
    QRect client = rect();
    if (auto *tabBar = qobject_cast<CCtrlTabBar *>(m_bar.data()); tabBar && tabBar->isVisibleTo(this)) {
        // The bar's side takes the bar's depth off the area.
        tabBar->PlaceInParent(client.width(), client.height());
        const QRect bar = tabBar->geometry();
        switch (tabBar->placedSide()) {
        case 1:
            client.setTop(bar.bottom() + 1);
            break;
        case 2:
            client.setRight(bar.left() - 1);
            break;
        case 4:
            client.setLeft(bar.right() + 1);
            break;
        default:
            client.setBottom(bar.top() - 1);
            break;
        }
    } else if (m_bar && m_bar->isVisibleTo(this)) {
        const int h = qMax(m_bar->sizeHint().height(), 22);
        m_bar->setGeometry(client.left(), client.bottom() - h + 1, client.width(), h);
        client.setBottom(client.bottom() - h);
    }
    if (m_view)
        m_view->setGeometry(client);
}

bool CWndViewFrame::hasFocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void CWndViewFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

bool CWndViewFrame::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded
        || event->type() == QEvent::ChildRemoved)
        RecalcLayout();
    return QWidget::event(event);
}
