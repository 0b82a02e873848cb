#pragma once
// CWndBrowserView: a child frame that holds one content window of a panel
// view's pane, fills itself with it and passes the focus on to it, and
// keeps the hidden browser status bar of that pane. Showing or hiding the
// frame shows or hides its content and tells the owner (the pane-shown
// notice), so that a tree made while hidden fills its window at once.
//
// Threading: the main thread only.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CBrowserStatusBar;

class CWndBrowserView : public QWidget
{
public:
    CWndBrowserView();
    ~CWndBrowserView() override;

    // Control id `id` (its objectName), pane 0x9000 or 0xA000.
    bool Create(QWidget *parent, int id, int paneId);
    int paneId() const { return m_paneId; }
    void SetContentWindow(QWidget *window);
    QWidget *contentWindow() const { return m_content; }
    // (pane, shown) when the frame is shown or hidden.
    void setShownHandler(std::function<void(int, bool)> handler) { m_shown = std::move(handler); }
    // Called after each change of the frame's size.
    void setResizedHandler(std::function<void()> handler) { m_resized = std::move(handler); }

    // Resets the status bar, made on first use; false when there is none.
    bool ResetStatusBar();
    bool RemoveStatusBar();
    CBrowserStatusBar *statusBar() const { return m_statusBar.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    virtual void Layout();
    // The window that takes the focus and fills the frame.
    virtual QWidget *currentContent() const { return m_content; }

private:
    QPointer<QWidget> m_content;
    std::unique_ptr<CBrowserStatusBar> m_statusBar;
    std::function<void(int, bool)> m_shown;
    std::function<void()> m_resized;
    int m_paneId = 0;
};
