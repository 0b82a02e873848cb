#pragma once
// The internal browser windows as the rest of the desktop reaches them: the
// Desktop Manager's commands and the application's exit. The windows live in
// desktop/web/ui, which registers its implementation at program start.
//
// Threading: the main thread only.

#include <QString>

#include <cstdint>

class IPreviewer;
class IPreviewerSite;
class QWidget;
namespace pf {
class IUnknown;
}

class IBrowserWindows
{
public:
    // An empty window (the start page or "about:blank"); false when none
    // could be made.
    virtual bool OpenNewBrowserWindow(bool show) = 0;
    // A window showing the address (outside paths and links).
    virtual bool OpenAddressWindow(const QString &address) = 0;
    // The desktop's home or search page ("about:blank" when none).
    virtual QString WebPage(bool search) = 0;
    // The window that holds the keyboard focus, if any, is offered the
    // command; true when it took it.
    virtual bool OfferCommandToFocusedFrame(unsigned id) = 0;
    virtual bool HasFocusedBrowserFrame() = 0;
    // Puts the focus into the focused window's address bar; false without one.
    virtual bool FocusAddressBarOfFocusedFrame() = 0;
    virtual int GetBrowserWindowCount() = 0;
    // How many windows refuse to close now.
    virtual int QueryCloseBrowserWindows() = 0;
    // True when every window closed.
    virtual bool CloseAllBrowserWindows() = 0;
    // Routes a page's new-window request: 1 a browser window, whose web view
    // (IWebView) is in *target with a reference, for the page to open in; 2
    // a previewer inside the requesting window, in *target with a
    // reference; 0 refused. `event` in: the request's pop-up kind (1, 2 and
    // 4 are checked with the blocker), out: 0 when it was not checked.
    virtual int OpenBrowserRequest(
        QWidget *requesting, int mode, std::uint32_t flags, int *event, pf::IUnknown **target)
        = 0;
    // The content of a new page tab shown in hostWindow: with
    // kPageContentPreviewer in flags, the previewer the Desktop Manager keeps
    // for that window (or a new one), reporting to site, in *previewer with
    // the caller's reference, and 2; otherwise 0 and none. `parent` is the
    // panel's own previewer.
    static constexpr std::uint32_t kPageContentPreviewer = 0x20000000;
    virtual int CreatePageContent(IPreviewer *parent, QWidget *hostWindow, IPreviewerSite *site,
        std::uint32_t flags, IPreviewer **previewer)
        = 0;

protected:
    ~IBrowserWindows() = default;
};

// Null until the windows' implementation registered.
IBrowserWindows *browserWindows();
void setBrowserWindows(IBrowserWindows *windows);

// The profile value "IE Own Popup Window": 1 pages' new windows open in our
// browser windows, 0 they are refused (the engine has no windows of its own).
int GetOwnPopupWindowSetting();
void SetOwnPopupWindowSetting(int value);

// The address of the page a drag out of a web view last began on (links
// dropped with a script point there); empty before any.
QString GetDragPageAddress();
void SetDragPageAddress(const QString &address);

// The automatic encoding selection, a stored setting only ("AutoDetect"
// under the browser's International key); a missing value reads as off.
bool IsEncodingAutoDetectOn();
void FlipEncodingAutoDetect();
