#pragma once
// CWnd_FrameWithMenu: the content frame of a page of the list pane. It
// adopts one window (a shell view's), fills itself with it and keeps what
// the page shows: for a links folder page its CLinksPageHost, which it
// closes and releases when it goes. Closing the frame (the page's system
// close) deletes it once the current event is over. A previewer bound to
// the frame gives it its menus: the frame's menu bar shows them and its
// commands go to the previewer.
//
// Threading: the main thread only.

#include "platform/com/ComPtr.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CLinksPageHost;
class CQXHMenuBar;
class IPreviewer;
class IPreviewerWindow;
class IPreviewerCommands;
class IPreviewerOptions;
class IPreviewerBrowser;
class IPreviewerAssociations;
class IPreviewerMenus;
namespace pf::ui {
class BarWidget;
class Menu;
} // namespace pf::ui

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
    // Binds the previewer with its sibling interfaces (null lets the bound
    // one go); with `adopt` its window becomes the frame's. False when one
    // of them is missing: the binding stays incomplete.
    bool SetPreviewer(IPreviewer *previewer, bool adopt);
    IPreviewer *previewer() const { return m_previewer.get(); }
    bool previewerBound() const;
    // Shows the menu in the frame's menu bar (a copy; null hides the bar).
    void SetMenu(const pf::ui::Menu *menu);
    // The previewer's own menus into the frame's menu bar.
    bool SetPreviewerMenu();
    CQXHMenuBar *menuBar() const { return m_menuBar.get(); }
    QWidget *menuBarWidget() const;
    // Commands below 0x20000 go to the bound previewer; false when none took it.
    bool OnCommand(unsigned id);
    // The system close: the frame goes, later. A bound previewer is told
    // first and shows a blank page.
    void SysClose();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void releaseHost();
    void releasePreviewer();
    void layoutChildren();
    void showPopup(unsigned buttonId, QPoint globalPos);
    QPointer<QWidget> m_adopted;
    CLinksPageHost *m_linksHost = nullptr;
    std::unique_ptr<CQXHMenuBar> m_menuBar;
    pf::ui::BarWidget *m_menuWidget = nullptr;
    std::unique_ptr<pf::ui::Menu> m_menuSource;
    pf::ComPtr<IPreviewer> m_previewer;
    pf::ComPtr<IPreviewerWindow> m_window;
    pf::ComPtr<IPreviewerCommands> m_commands;
    pf::ComPtr<IPreviewerOptions> m_options;
    pf::ComPtr<IPreviewerBrowser> m_browser;
    pf::ComPtr<IPreviewerAssociations> m_associations;
    pf::ComPtr<IPreviewerMenus> m_menus;
};
