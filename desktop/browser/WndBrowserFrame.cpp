/*
 * Lays out a browser pane: an optional bar along the bottom, and above it a host child that the
 * attached view window fills. SetBar and RemoveBar change the bar and call Layout, which divides
 * the area; the host then passes its size and focus on to the view. Create must succeed before a
 * view can be attached, since it makes the host.
 */
#include "desktop/browser/WndBrowserFrame.h"

#include <QResizeEvent>

namespace {

// The host child: its one child, the shell view's window, fills it.
class ViewHost final : public QWidget
{
public:
    explicit ViewHost(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
    QPointer<QWidget> view;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (view)
            view->setGeometry(rect());
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        if (view)
            view->setFocus(event->reason());
    }
};

} // namespace

CWndBrowserFrame::CWndBrowserFrame() = default;

bool CWndBrowserFrame::Create(QWidget *parent, int id, int paneId)
{
    if (!CWndBrowserView::Create(parent, id, paneId))
        return false;
    m_host = new ViewHost(this);
    m_host->setGeometry(0, 0, 100, 100);
    m_host->show();
    return true;
}

void CWndBrowserFrame::SetBar(QWidget *bar)
{
    if (bar == m_bar)
        return;
    if (m_bar)
        m_bar->hide();
    m_bar = bar;
    if (bar) {
        // Replaced bars stay hidden children of the frame, so each one is remembered here;
        // otherwise Layout would stretch it over the content like a page.
        if (!m_bars.contains(bar))
            m_bars.append(bar);
        bar->setParent(this);
        bar->show();
    }
    Layout();
}

QWidget *CWndBrowserFrame::RemoveBar(bool relayout)
{
    QWidget *bar = m_bar;
    if (bar)
        bar->hide();
    m_bar = nullptr;
    if (relayout && bar)
        Layout();
    return bar;
}

void CWndBrowserFrame::AttachViewWindow(QWidget *window)
{
    auto *host = static_cast<ViewHost *>(m_host);
    // Passing null only forgets the current view; its window is neither hidden nor given another
    // parent.
    if (!host || host->view == window)
        return;
    m_viewWindow = window;
    host->view = window;
    if (window) {
        window->setParent(host);
        window->setGeometry(host->rect());
        window->show();
    }
}

QRect CWndBrowserFrame::GetContentRect() const
{
    return m_host ? m_host->rect() : QRect();
}

void CWndBrowserFrame::Layout()
{
    QRect r = rect();
    if (m_bar && !m_bar->isHidden()) {
        // In a frame 100 high, a bar of 30 gets rows 70 to 99 and the rest ends at 69. The minimum
        // keeps a tall bar inside a small frame.
        const int h = std::min(m_bar->sizeHint().height(), r.height());
        m_bar->setGeometry(r.left(), r.bottom() - h + 1, r.width(), h);
        r.setBottom(r.bottom() - h);
    }
    // The host and the pages beside it (whichever the page bar shows) share
    // the rest.
    m_bars.removeAll(nullptr);
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && !m_bars.contains(w))
            w->setGeometry(r);
    }
}
