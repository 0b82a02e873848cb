/*
 * Shows headline pages and reports to an owner callback what the view is about to do or has
 * finished. WritePage and NavigateOwn raise the own-navigation flag, OnBeforeNavigate2 stays
 * silent while it is up, and the main frame's completion lowers it.
 */
#include "links/feeds/ui/Wnd_HtmlView.h"

#include "platform/web/WebView.h"

namespace {

// Images, videos and sounds as usual; no scripts and no plug-ins: a feed's
// page is text and pictures.
constexpr std::uint32_t kPageControl = 0x70 | 0x80 | 0x200;

} // namespace

CWnd_HtmlView::CWnd_HtmlView(QWidget *parent)
    : CVelunorHTMLView(parent)
{
    setObjectName(QStringLiteral("HTML View"));
    if (browser())
        browser()->setDownloadControl(kPageControl);
}

void CWnd_HtmlView::WritePage(const QString &html)
{
    m_bOwnNavigation = true;
    m_bPageWritten = true;
    if (browser())
        browser()->setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void CWnd_HtmlView::NavigateOwn(const QUrl &url)
{
    m_bOwnNavigation = true;
    m_bPageWritten = false;
    if (browser())
        browser()->navigate(url);
}

bool CWnd_HtmlView::OnBeforeNavigate2(const QUrl &url)
{
    // Until the main frame completes, navigations of subframes pass unreported too.
    if (m_bOwnNavigation || !m_callback)
        return CVelunorHTMLView::OnBeforeNavigate2(url);
    if (m_callback(this, EventBeforeNavigate, url.toString()) == 1)
        return false;
    return CVelunorHTMLView::OnBeforeNavigate2(url);
}

void CWnd_HtmlView::OnDocumentComplete(const QUrl &url, bool mainFrame)
{
    CVelunorHTMLView::OnDocumentComplete(url, mainFrame);
    if (!mainFrame)
        return;
    // Both flags are settled before the callback runs, so an owner that calls WritePage or
    // NavigateOwn from inside it keeps the values that call sets.
    m_bOwnNavigation = false;
    m_bHasDocument = true;
    // After NavigateOwn the real address is reported, so "about:blank" stays distinct from a
    // written page.
    const QString address = m_bPageWritten ? QStringLiteral("about:headline") : url.toString();
    m_bPageWritten = false;
    if (m_callback)
        m_callback(this, EventDocumentComplete, address);
}

pf::web::WebView *CWnd_HtmlView::OnNewWindow2(const pf::web::NewWindowRequest &request)
{
    // The owner opens the page elsewhere; the view never opens it itself.
    if (m_callback)
        m_callback(this, EventNewWindow, request.url.toString());
    return nullptr;
}
