#include "desktop/browser/ui/WndBrowserFrame.h"

#include "desktop/browser/ui/Wnd_FrameWithMenu.h"

#include <QResizeEvent>

CWndBrowserFrame::CWndBrowserFrame() = default;

bool CWndBrowserFrame::Create(QWidget *parent, int id, int paneId)
{
    if (!CWndBrowserView::Create(parent, id, paneId))
        return false;
    // The shell view lives in a frame with menu, whose menus are those of
    // the previewer bound to it.
    auto *host = new CWnd_FrameWithMenu;
    host->Create(this, QRect(0, 0, 100, 100));
    host->setAutoFillBackground(true);
    host->setBackgroundRole(QPalette::Base);
    host->show();
    m_host = host;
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
    if (!m_host || m_viewWindow == window)
        return;
    m_viewWindow = window;
    m_host->AdoptWindow(window);
}

QWidget *CWndBrowserFrame::hostChild() const
{
    return m_host;
}

QWidget *CWndBrowserFrame::currentContent() const
{
    return m_host;
}

QRect CWndBrowserFrame::GetContentRect() const
{
    return m_host ? m_host->rect() : QRect();
}

void CWndBrowserFrame::Layout()
{
    QRect r = rect();
    if (m_bar && !m_bar->isHidden()) {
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
