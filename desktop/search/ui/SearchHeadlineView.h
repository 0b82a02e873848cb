#pragma once
// The lower pane of a headline search page: the selected headline's page in
// a web view. The page goes in as text with scripts and plug-ins off; the
// view never follows a link itself: a clicked link or a new window goes to
// the owner's handler (the panel's browser), and the page stays.
//
// Threading: the user-interface thread.

#include <QWidget>

#include <functional>

namespace pf::web {
class WebView;
}

class CSearchHeadlineView : public QWidget
{
    Q_OBJECT
public:
    explicit CSearchHeadlineView(QWidget *parent = nullptr);
    ~CSearchHeadlineView() override;

    // Who opens a link of the page (true when it was opened).
    void setLinkHandler(std::function<bool(const QUrl &url)> handler) { m_openLink = std::move(handler); }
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
    bool m_ownNavigation = false;
    int m_finished = 0;
};
