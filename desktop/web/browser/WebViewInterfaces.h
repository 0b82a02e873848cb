#pragma once
// The interfaces every HTML view of the program answers (the internal
// browser's and the previewer's, under the same IID), the host and listener
// that attach to one, and the pop-up blocker that web views ask about new
// windows.
//
// Threading: the main thread only. Errors: HRESULT answers.

#include "platform/com/IUnknown.h"

#include <QString>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace pf::web {
class WebView;
}

class IWebView;

// {61024B61-690E-4A50-9417-6CA7932BAD83}
inline constexpr pf::Guid IID_IWebView { 0x61024B61, 0x690E, 0x4A50, 0x94, 0x17, 0x6C, 0xA7, 0x93, 0x2B, 0xAD,
    0x83 };

// Host flags.
enum : std::uint32_t {
    WebHostRecording = 0x1,
    WebHostDelayedComplete = 0x2,
    WebHostHiddenWindows = 0x4,
};

// Host notices.
enum : int {
    WebNoticeNewWindowHidden = 1,
    WebNoticeViewDestroyed = 2,
    WebNoticeProgramNavigate = 100,
    WebNoticeBeforeNavigate = 250,
    WebNoticeNewWindow = 251,
    WebNoticeDocumentComplete = 259,
};

class IWebViewHost : public pf::IUnknown
{
public:
    virtual pf::HResult GetFlags(std::uint32_t *flags) = 0;
    virtual pf::HResult Notify(int code, pf::web::WebView *browser, const QString &text, QWidget *window, int)
        = 0;
    virtual pf::HResult OnViewAttached(IWebView *view, int) = 0;
    virtual pf::HResult OnViewDetached(IWebView *view, int) = 0;

protected:
    ~IWebViewHost() = default;
};

class IWebViewListener : public pf::IUnknown
{
public:
    // 2 a document completed (with its address and the view), 3 a download
    // completed while the page is interactive.
    virtual pf::HResult OnViewEvent(
        int code, pf::web::WebView *browser, const QString &url, IWebView *view, int)
        = 0;

protected:
    ~IWebViewListener() = default;
};

class IWebView : public pf::IUnknown
{
public:
    virtual pf::HResult SetListener(IWebViewListener *listener) = 0;
    virtual pf::HResult SetHost(IWebViewHost *host) = 0;
    virtual pf::HResult GetBrowser(pf::web::WebView **browser) = 0;
    virtual QWidget *GetWindow() = 0;
    virtual pf::HResult GetHost(IWebViewHost **host) = 0;
    virtual pf::HResult SetDownloadControl(std::uint32_t flags, std::uint32_t value) = 0;
    virtual pf::HResult AdviseListener(IWebViewListener *listener) = 0;
    virtual pf::HResult UnadviseListener(IWebViewListener *listener) = 0;

protected:
    ~IWebView() = default;
};

// {EB82B287-6F59-11D2-BBD3-00A0247CA574}
inline constexpr pf::Guid IID_IPopupBlocker { 0xEB82B287, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C,
    0xA5, 0x74 };

// The pop-up blocker. Each check answers 1 to let the window live, 0 to
// close it.
class IPopupBlocker : public pf::IUnknown
{
public:
    // The address the window asked for, when known, goes into the log.
    virtual int CheckEvent(int event, const QString &url = {}) = 0;
    virtual int CheckBars(const QString &title, const QString &url, bool someMissing, bool allMissing) = 0;
    virtual int CheckTitle(const QString &title, const QString &url) = 0;
    virtual int CheckUrl(const QString &title, const QString &url) = 0;
    // Bars shown whatever the page asks: 1 menu bar, 2 toolbar, 4 address
    // bar, 8 status bar.
    virtual bool GetBarOverride(int bar) = 0;
    // Pop-up windows stay resizable whatever the page asks.
    virtual bool KeepsPopupsResizable() = 0;

protected:
    ~IPopupBlocker() = default;
};

// The program's pop-up blocker; never null: the open desktop's Popup Manager,
// or while none is installed one that lets every window live and overrides
// no bar.
IPopupBlocker *popupBlocker();
// The open desktop installs its blocker and takes it away (null) before it
// goes; not owned. The panels' previewer sites answer the web viewer's
// IPopupBlocker with it too.
void setPopupBlocker(IPopupBlocker *blocker);
