#pragma once
// CWnd_HtmlView, the view of the headline page under a headline list: a web
// view whose pages come in as text (never a file) and run no scripts, and
// whose navigations go to its owner. Before-navigate (250, the address;
// answering 1 cancels it), new-window (251, the address; 1 cancels) and
// document-complete (259, the address) reach the owner's callback; a
// navigation the owner starts itself (the own-navigation flag) is not
// reported and the flag clears when its document completes. A page written
// in completes as "about:headline" (its base is the blank page, which the
// owner's blank-page handling must not take for the blank document).
//
// Threading: the main thread only.

#include "desktop/web/view/VelunorHTMLView.h"

#include <functional>

class CWnd_HtmlView : public CVelunorHTMLView
{
public:
    enum Event { EventBeforeNavigate = 250, EventNewWindow = 251, EventDocumentComplete = 259 };
    // The owner's answer to an event (1 cancels a navigation or window).
    using EventCallback = std::function<int(CWnd_HtmlView *view, int event, const QString &address)>;

    explicit CWnd_HtmlView(QWidget *parent = nullptr);

    void SetEventCallback(EventCallback callback) { m_callback = std::move(callback); }
    void SetOwnNavigation(bool on) { m_bOwnNavigation = on; }
    bool ownNavigation() const { return m_bOwnNavigation; }
    // A document has completed since the view was made.
    bool hasDocument() const { return m_bHasDocument; }
    // The page as the view's document (an own navigation).
    void WritePage(const QString &html);
    // "about:blank" or another address, as an own navigation.
    void NavigateOwn(const QUrl &url);

protected:
    bool OnBeforeNavigate2(const QUrl &url) override;
    void OnDocumentComplete(const QUrl &url, bool mainFrame) override;
    pf::web::WebView *OnNewWindow2(const pf::web::NewWindowRequest &request) override;

private:
    EventCallback m_callback;
    bool m_bOwnNavigation = false;
    bool m_bHasDocument = false;
    bool m_bPageWritten = false;
};
