#include "desktop/browser/ui/WndBrowserView.h"

#include "desktop/browser/ui/BrowserStatusBar.h"
#include "platform/shell/StatusWindow.h"
#include "platform/ui/ControlId.h"

#include <QResizeEvent>

CWndBrowserView::CWndBrowserView() = default;

CWndBrowserView::~CWndBrowserView()
{
    pf::shell::setStatusWindowSink(this, nullptr);
}

bool CWndBrowserView::Create(QWidget *parent, int id, int paneId)
{
    m_paneId = paneId;
    setParent(parent);
    pf::ui::setControlId(this, id);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(0, 0, 10, 10);
    return true;
}

void CWndBrowserView::SetContentWindow(QWidget *window)
{
    if (m_content == window)
        return;
    m_content = window;
    if (window && window->parentWidget() != this)
        window->setParent(this);
    Layout();
}

bool CWndBrowserView::ResetStatusBar()
{
    if (!m_statusBar) {
        m_statusBar = std::make_unique<CBrowserStatusBar>();
        // A page's previewer given this frame writes its status bar.
        pf::shell::setStatusWindowSink(this, m_statusBar.get());
    } else
        m_statusBar->reset();
    return true;
}

bool CWndBrowserView::RemoveStatusBar()
{
    const bool had = m_statusBar != nullptr;
    pf::shell::setStatusWindowSink(this, nullptr);
    m_statusBar.reset();
    return had;
}

void CWndBrowserView::Layout()
{
    if (QWidget *w = currentContent()) {
        w->setGeometry(rect());
        w->show();
    }
}

void CWndBrowserView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
    if (m_resized)
        m_resized();
}

void CWndBrowserView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Layout();
    if (m_shown)
        m_shown(m_paneId, true);
}

void CWndBrowserView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_shown)
        m_shown(m_paneId, false);
}

void CWndBrowserView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (QWidget *w = currentContent())
        w->setFocus(event->reason());
}
