#pragma once
// The lower pane of a headline search page: the selected headline's page in
// a web view. The page goes in as text with scripts and plug-ins off; the
// view never follows a link itself: a clicked link (a "_blank" one too) goes
// to the owner's handler (the panel's browser), and the page stays; another
// new-window request opens in a new browser window the owner gives.
//
// Threading: the user-interface thread.

#include <QWidget>

#include <functional>

namespace pf::web {
class WebView;
struct NewWindowRequest;
} // namespace pf::web

class CSearchHeadlineView : public QWidget
{
    Q_OBJECT
public:
    explicit CSearchHeadlineView(QWidget *parent = nullptr);
    ~CSearchHeadlineView() override;

    // Who opens a link of the page (true when it was opened).
    void setLinkHandler(std::function<bool(const QUrl &url)> handler) { m_openLink = std::move(handler); }
    // Who gives a new browser window's view (null: none came). A refused
    // request sets `refused`: nothing opens then.
    using WindowOpener = std::function<pf::web::WebView *(bool *refused)>;
    void setWindowOpener(WindowOpener opener) { m_openWindow = std::move(opener); }
    // What a page's new-window request becomes: a clicked link's own target
    // goes to the link handler; another request opens in the opener's
    // window, and goes to the link handler when no window came. The view the
    // page opens in, or null.
    pf::web::WebView *OnNewWindow(const pf::web::NewWindowRequest &request);
    // Shows the page (an own navigation).
    void showPage(const QString &html);
    pf::web::WebView *browser() const { return m_browser; }
    // Pages shown and finished since the view was made (tests wait on it).
    int pagesFinished() const { return m_finished; }

signals:
    void pageFinished();

private:
    class Client;
    std::unique_ptr<Client> m_client;
    pf::web::WebView *m_browser = nullptr;
    std::function<bool(const QUrl &url)> m_openLink;
    WindowOpener m_openWindow;
    bool m_ownNavigation = false;
    int m_finished = 0;
};
