#pragma once
// The web viewer (type 1) as the previewer drives it: the viewer contract
// plus the operations the previewer's browser interface forwards. The one
// implementation shows pages in the web engine (view/previewer/ui); the
// widget layer installs its maker, and without it (a headless process)
// type 1 keeps only its state record.
// Threading: the UI thread only.

#include "view/previewer/ContentViewer.h"

#include <QStringList>

namespace pf {
class IUnknown;
}

class CWebViewer : public CContentViewer
{
public:
    // Zoom through the page's CSS (0: the site decides); true when written.
    virtual bool SetZoom(int percent) = 0;
    virtual int zoomPercent() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void StopLoading(bool closing) = 0;
    virtual void Refresh() = 0;
    virtual bool SaveWithBaseHref(const QString &path) = 0;
    virtual bool hasBrowser() const = 0;
    // 0 none, 1 loading, 3 interactive, 4 complete.
    virtual int readyState() const = 0;
    virtual int progressPercent() const = 0;
    virtual QString locationUrl() const = 0;
    virtual QString locationName() const = 0;
    virtual QString pageTitle() const = 0;
    // The sub-frames' addresses, depth first ("%20" as blanks).
    virtual QStringList frameAddresses() const = 0;
    // The page's links (anchors, areas, link elements), from the last
    // snapshot of the page.
    virtual QStringList linkAddresses() const = 0;
    // The travel log: titles oldest first and the current position.
    virtual QStringList historyTitles() const = 0;
    virtual int historyIndex() const = 0;
    virtual bool GoHistory(int delta) = 0;
    virtual void ApplyDownloadControl(bool refresh) = 0;
    virtual bool SetOverlayWindow(QWidget *window) = 0;
    virtual QWidget *overlayWindow() const = 0;
    virtual void SetFirstAddressIsHome(bool on) = 0;
    virtual void SetPopupCheck(bool on) = 0;
    // Runs a "javascript:" address in the page.
    virtual void RunScriptAddress(const QString &script) = 0;
    // The IWebView face (and the engine view) for the previewer's
    // QueryInterface; E_NOINTERFACE without a page.
    virtual pf::HResult QueryWebInterface(const pf::Guid &iid, void **out) = 0;
};

using WebViewerMaker = std::unique_ptr<CWebViewer> (*)();
void setWebViewerMaker(WebViewerMaker maker);
WebViewerMaker webViewerMaker();
