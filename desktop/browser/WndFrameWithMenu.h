#pragma once
// CWnd_FrameWithMenu: the content frame of a page of the list pane. It
// adopts one window (a shell view's), fills itself with it and keeps what
// the page shows: for a links folder page its CLinksPageHost, which it
// closes and releases when it goes. Closing the frame (the page's system
// close) deletes it once the current event is over.
//
// Threading: the main thread only.

#include <QPointer>
#include <QWidget>

class CLinksPageHost;

class CWnd_FrameWithMenu final : public QWidget
{
public:
    CWnd_FrameWithMenu();
    ~CWnd_FrameWithMenu() override;

    // A hidden child of `parent` with the rectangle.
    bool Create(QWidget *parent, const QRect &rect);
    // Hides the previous window and adopts the new one (shown).
    void AdoptWindow(QWidget *window);
    QWidget *adoptedWindow() const { return m_adopted; }
    // Takes a reference to the host (null lets the held one go, closed).
    void SetLinksPageHost(CLinksPageHost *host);
    CLinksPageHost *linksHost() const { return m_linksHost; }
    // The system close: the frame goes, later.
    void SysClose();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void releaseHost();
    // Deferred: the frame's own menu bar and its previewer binding (the web browsing tools' frame with menu).
    QPointer<QWidget> m_adopted;
    CLinksPageHost *m_linksHost = nullptr;
};
