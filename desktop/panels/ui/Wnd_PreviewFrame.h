#pragma once
// The frame of a panel's preview pane: the preview page bar along the edge
// its tab style names, the current page's window in the rest, and the
// preview delay timer, whose ticks go to the owner panel.
//
// Threading: the main thread only.

#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ui/WndViewFrame.h"

#include <QBasicTimer>

class CCtrlPageBar;
class CZR_Panel;

class CWnd_PreviewFrame : public CWndViewFrame, public IPreviewFrame
{
    Q_OBJECT
public:
    CWnd_PreviewFrame(CZR_Panel *owner, QWidget *parent);
    ~CWnd_PreviewFrame() override;

    void AttachPageBar(CCtrlPageBar *bar, bool show);
    CCtrlPageBar *DetachPageBar(bool relayout);
    bool StartTimer(int ms) override;
    void StopTimer() override;
    bool isTimerRunning() const override { return m_timer.isActive(); }
    int timerDelay() const override { return m_delay; }
    QWidget *frameWindow() override { return this; }
    // The current page's window fills what the bar leaves.
    void Layout() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    CZR_Panel *m_owner;
    CCtrlPageBar *m_pageBar = nullptr;
    QBasicTimer m_timer;
    int m_delay = 0;
};
