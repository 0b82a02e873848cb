#pragma once
// CWndBrowserFrame: the list pane of a folder panel view. Its content is a
// host child (a frame with menu) in which the shell view of the current folder lives, with one
// docked bar (the filter bar) along the bottom. The content windows of the
// view's other pages are children too and share the host's rectangle.
//
// Threading: the main thread only.

#include "desktop/browser/ui/WndBrowserView.h"

class CWnd_FrameWithMenu;

class CWndBrowserFrame final : public CWndBrowserView
{
public:
    CWndBrowserFrame();

    bool Create(QWidget *parent, int id, int paneId);
    // The same bar again does nothing; another replaces (and hides) the old.
    void SetBar(QWidget *bar);
    QWidget *RemoveBar(bool relayout);
    QWidget *bar() const { return m_bar; }
    // Hands a shell view's window to the host child (null: none).
    void AttachViewWindow(QWidget *window);
    QWidget *viewWindow() const { return m_viewWindow; }
    QWidget *hostChild() const;
    CWnd_FrameWithMenu *menuFrame() const { return m_host; }
    QRect GetContentRect() const;
    void Layout() override;

protected:
    QWidget *currentContent() const override;

private:
    CWnd_FrameWithMenu *m_host = nullptr;
    QPointer<QWidget> m_bar;
    QList<QPointer<QWidget>> m_bars; // every bar docked so far
    QPointer<QWidget> m_viewWindow;
};
