/*
 * Shows an HTML page in an embedded web view and decides where navigation out of it goes. showPage
 * marks the load as the view's own, the client lets it through, and loadFinished clears the mark;
 * after that a main-frame navigation is cancelled and its address handed to the link handler. When
 * no web view can be made, showPage does nothing.
 */
#include "desktop/search/ui/SearchHeadlineView.h"

#include "platform/web/WebView.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {

// Images, videos and sounds; no scripts and no plug-ins.
constexpr std::uint32_t kPageControl
    = pf::web::DlImages | pf::web::DlVideos | pf::web::DlSounds | pf::web::DlNoScripts | pf::web::DlNoActiveX;

} // namespace

class CSearchHeadlineView::Client final : public pf::web::WebViewClient
{
public:
    explicit Client(CSearchHeadlineView *owner)
        : m_owner(owner)
    {
    }
    bool acceptNavigation(pf::web::WebView *, const pf::web::NavigationRequest &request) override
    {
        // Frames inside the page and the page written in are the view's own.
        if (!request.mainFrame || m_owner->m_ownNavigation)
            return true;
        open(request.url);
        return false;
    }
    pf::web::WebView *createWindow(pf::web::WebView *, const pf::web::NewWindowRequest &request) override
    {
        return m_owner->OnNewWindow(request);
    }
    void open(const QUrl &url)
    {
        if (m_owner->m_openLink && url.isValid())
            m_owner->m_openLink(url);
    }

private:
    CSearchHeadlineView *m_owner;
};

pf::web::WebView *CSearchHeadlineView::OnNewWindow(const pf::web::NewWindowRequest &request)
{
    // A link's own target is what a click on it gives: the panel's browser.
    if (!request.linkTarget && m_openWindow) {
        bool refused = false;
        if (pf::web::WebView *window = m_openWindow(&refused))
            return window;
        // Without this return a refused request would still reach the link handler below.
        if (refused)
            return nullptr;
    }
    m_client->open(request.url);
    return nullptr;
}

CSearchHeadlineView::CSearchHeadlineView(QWidget *parent)
    : QWidget(parent)
    , m_client(std::make_unique<Client>(this))
{
    setObjectName(QStringLiteral("HTML View"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = pf::web::createWebView(this);
    if (m_browser) {
        m_browser->setDownloadControl(kPageControl);
        m_browser->setClient(m_client.get());
        layout->addWidget(m_browser);
        connect(m_browser, &pf::web::WebView::loadFinished, this, [this](bool) {
            m_ownNavigation = false;
            ++m_finished;
            emit pageFinished();
        });
    }
}

CSearchHeadlineView::~CSearchHeadlineView()
{
    // The client is destroyed with this object's members, before the base class deletes the child
    // web view, so the view must let go of it first.
    if (m_browser)
        m_browser->setClient(nullptr);
}

void CSearchHeadlineView::showPage(const QString &html)
{
    if (!m_browser)
        return;
    // Set before setHtml, because the client may be asked about this load and would cancel it
    // without the mark.
    m_ownNavigation = true;
    m_browser->setHtml(html, QUrl(QStringLiteral("about:blank")));
}
