#include "desktop/panels/ui/Wnd_PreviewFrame.h"

#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ui/CtrlPageBar.h"

#include <QTimerEvent>

CWnd_PreviewFrame::CWnd_PreviewFrame(CZR_Panel *owner, QWidget *parent)
    : CWndViewFrame(parent)
    , m_owner(owner)
{
}

CWnd_PreviewFrame::~CWnd_PreviewFrame() = default;

void CWnd_PreviewFrame::AttachPageBar(CCtrlPageBar *bar, bool show)
{
    if (!bar && m_pageBar)
        m_pageBar->hide();
    m_pageBar = bar;
    if (bar) {
        SetEdgeBar(bar);
        bar->setVisible(show);
    } else {
        SetEdgeBar(nullptr);
    }
    Layout();
}

CCtrlPageBar *CWnd_PreviewFrame::DetachPageBar(bool relayout)
{
    CCtrlPageBar *bar = m_pageBar;
    if (bar)
        bar->hide();
    m_pageBar = nullptr;
    SetEdgeBar(nullptr);
    if (relayout)
        Layout();
    return bar;
}

bool CWnd_PreviewFrame::StartTimer(int ms)
{
    m_timer.stop();
    m_delay = ms;
    m_timer.start(ms, this);
    return m_timer.isActive();
}

void CWnd_PreviewFrame::StopTimer()
{
    m_timer.stop();
}

void CWnd_PreviewFrame::Layout()
{
    if (m_pageBar)
        if (auto *page = static_cast<QWidget *>(m_pageBar->GetCurrentItem()))
            SetView(page);
    RecalcLayout();
}

void CWnd_PreviewFrame::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId() && m_owner) {
        m_owner->OnPreviewTimer(this);
        return;
    }
    CWndViewFrame::timerEvent(event);
}
