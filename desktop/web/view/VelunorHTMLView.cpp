#include "desktop/web/view/VelunorHTMLView.h"

#include "desktop/web/browser/BrowserWindows.h"
#include "platform/ui/ModalResponder.h"
#include "platform/web/dom/DomSnapshot.h"
#include "platform/web/dom/Encodings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

using namespace pf;

CVelunorHTMLView::CVelunorHTMLView(QWidget *parent)
    : QWidget(parent)
    , m_browser(web::createWebView(this))
{
    // The desktop remembers the address of the web view last clicked.
    setProperty("vrWindowClass", QByteArrayLiteral("VDesktop:WebView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    setFocusProxy(m_browser);
    m_browser->setClient(this);
    m_completeTimer.setSingleShot(true);
    m_completeTimer.setInterval(200);
    connect(&m_completeTimer, &QTimer::timeout, this, &CVelunorHTMLView::onDelayedComplete);

    connect(m_browser, &web::WebView::loadStarted, this, [this]() { OnDownloadBegin(); });
    connect(m_browser, &web::WebView::loadProgress, this, [this](int p) { OnProgressChange(p, 100); });
    connect(m_browser, &web::WebView::documentCompleted, this,
        [this](const QUrl &url, bool main) { OnDocumentComplete(url, main); });
    connect(m_browser, &web::WebView::loadFinished, this, [this](bool) {
        OnProgressChange(0, 0);
        OnDownloadComplete();
        // The Encoding menu checks the encoding the page was read in.
        QPointer<CVelunorHTMLView> self(this);
        m_browser->snapshot(0, [self](const QByteArray &json) {
            web::PageSnapshot page;
            if (self && web::readSnapshot(json, &page))
                self->m_pageEncoding = page.charset;
        });
    });
    connect(
        m_browser, &web::WebView::urlChanged, this, [this](const QUrl &url) { OnNavigateComplete2(url); });
    connect(m_browser, &web::WebView::titleChanged, this, [this](const QString &t) { OnTitleChange(t); });
    // A drag out of the page: script links dropped from it point to it.
    connect(
        m_browser, &web::WebView::bridgeEvent, this, [](const QString &kind, const QJsonObject &data, bool) {
            if (kind == QLatin1String("dragstart"))
                SetDragPageAddress(data.value(QLatin1String("url")).toString());
        });
    connect(m_browser, &web::WebView::statusTextChanged, this,
        [this](const QString &t) { OnStatusTextChange(t); });
    connect(m_browser, &web::WebView::historyChanged, this, [this]() {
        OnCommandStateChange(1, m_browser->canGoForward());
        OnCommandStateChange(2, m_browser->canGoBack());
    });
    connect(m_browser, &web::WebView::windowCloseRequested, this, [this]() { OnWindowClosing(); });
    connect(m_browser, &web::WebView::scriptError, this,
        [this](const QString &message, int, const QString &) { OnScriptError(message); });
}

CVelunorHTMLView::~CVelunorHTMLView()
{
    // The host may give its references back while the view goes.
    m_destroying = true;
    m_completeTimer.stop();
    if (m_host) {
        notifyHost(WebNoticeViewDestroyed);
        // The notice may have let the host go already.
        if (ComPtr<IWebViewHost> host = std::move(m_host))
            host->OnViewDetached(this, 0);
    }
    m_listener.reset();
    m_browser->setClient(nullptr);
    // The engine fails when its page goes while it writes a PDF: the page
    // stays, out of sight, until the file is written, then goes.
    if (m_writingPdf) {
        m_browser->hide();
        m_browser->setParent(nullptr);
    }
}

HResult CVelunorHTMLView::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(
        static_cast<IWebView *>(this), iid, out, { interfaceEntry<IWebView>(IID_IWebView, this) });
}

u32 CVelunorHTMLView::AddRef()
{
    return ++m_cRef;
}

u32 CVelunorHTMLView::Release()
{
    if (m_cRef == 0)
        return 0;
    const u32 left = --m_cRef;
    if (left == 0 && !parent() && !m_destroying)
        deleteLater();
    return left;
}

HResult CVelunorHTMLView::SetListener(IWebViewListener *listener)
{
    m_listener = ComPtr<IWebViewListener>(listener);
    return S_OK;
}

HResult CVelunorHTMLView::SetHost(IWebViewHost *host)
{
    if (m_host) {
        ComPtr<IWebViewHost> old = std::move(m_host);
        old->OnViewDetached(this, 0);
    }
    if (host) {
        m_host = ComPtr<IWebViewHost>(host);
        host->OnViewAttached(this, 0);
    }
    return S_OK;
}

HResult CVelunorHTMLView::GetBrowser(web::WebView **browser)
{
    if (!browser)
        return E_INVALIDARG;
    *browser = m_browser;
    return S_OK;
}

HResult CVelunorHTMLView::GetHost(IWebViewHost **host)
{
    if (!host)
        return E_INVALIDARG;
    *host = m_host.get();
    if (*host)
        (*host)->AddRef();
    return S_OK;
}

HResult CVelunorHTMLView::SetDownloadControl(std::uint32_t flags, std::uint32_t value)
{
    if (!(flags & 0x3) || value == m_downloadControl)
        return S_OK;
    m_downloadControl = value;
    // The engine takes the value for the next page; with 0x2 this one is
    // loaded again under it.
    m_browser->setDownloadControl(value);
    if ((flags & 0x2) && !m_browser->location().isEmpty())
        m_browser->reload(1);
    return S_OK;
}

HResult CVelunorHTMLView::AdviseListener(IWebViewListener *listener)
{
    if (!listener)
        return E_INVALIDARG;
    return SetListener(listener);
}

HResult CVelunorHTMLView::UnadviseListener(IWebViewListener *listener)
{
    if (!listener || listener != m_listener.get())
        return E_INVALIDARG;
    m_listener.reset();
    return S_OK;
}

void CVelunorHTMLView::Navigate2(const QString &url, const QByteArray &headers, const QByteArray &postData)
{
    if (m_host)
        notifyHost(WebNoticeProgramNavigate);
    QList<QPair<QByteArray, QByteArray>> list;
    for (const QByteArray &line : headers.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            list.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    m_browser->navigate(QUrl::fromUserInput(url), list, postData);
}

qint64 CVelunorHTMLView::actionClockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void CVelunorHTMLView::RecordUserAction(int message, const void *window, QPoint point)
{
    browserrules::RecordUserAction(m_action, message, window, point, actionClockMs());
}

qint64 CVelunorHTMLView::userActionAgeMs() const
{
    return actionClockMs() - m_action.timeMs;
}

void CVelunorHTMLView::ClearActionMarks()
{
    m_action.mark = false;
    m_bScriptRequest = false;
}

std::uint32_t CVelunorHTMLView::GetHostFlags() const
{
    std::uint32_t flags = 0;
    if (!m_host || m_host->GetFlags(&flags) != S_OK)
        return 0;
    return flags & 0x3;
}

bool CVelunorHTMLView::OnAppCommand(int command)
{
    switch (command) {
    case 1:
        m_browser->back();
        return true;
    case 2:
        m_browser->forward();
        return true;
    case 3:
        m_browser->reload(1);
        return true;
    case 4:
        m_browser->stop();
        return true;
    case 5:
    case 7: {
        IBrowserWindows *windows = browserWindows();
        Navigate2(windows ? windows->WebPage(command == 5) : QStringLiteral("about:blank"));
        return true;
    }
    default:
        return false;
    }
}

QList<web::EncodingItem> CVelunorHTMLView::GetEncodingMenu()
{
    m_menuStates.clear();
    const int read = web::idForEncoding(m_pageEncoding);
    const int current = read ? read : web::idForEncoding(m_browser->defaultEncoding());
    for (const web::EncodingItem &item : web::encodingItems()) {
        const bool checked
            = item.id == web::kEncodingAutoSelect ? IsEncodingAutoDetectOn() : item.id == current;
        m_menuStates.insert(item.id, checked ? 0x8u : 0u);
    }
    return web::encodingItems();
}

bool CVelunorHTMLView::LookupMenuState(int id, unsigned *state) const
{
    const auto it = m_menuStates.constFind(id);
    if (it == m_menuStates.constEnd())
        return false;
    if (state)
        *state = *it;
    return true;
}

void CVelunorHTMLView::PrintPage(PrintKind kind, QWidget *owner)
{
    static QPrinter printer(QPrinter::HighResolution);
    if (kind == PrintKind::PageSetup) {
        QPageSetupDialog dialog(&printer, owner);
        pf::ui::execModal(&dialog);
        return;
    }
    QPointer<CVelunorHTMLView> self(this);
    if (kind == PrintKind::Preview) {
        QPrintPreviewDialog preview(&printer, owner);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [self](QPrinter *p) {
            bool done = false;
            if (self)
                self->browser()->print(p, [&done](bool) { done = true; });
            // The preview paints synchronously; the engine prints in the
            // background, so the dialog waits for it.
            while (!done && self)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        });
        pf::ui::execModal(&preview);
        return;
    }
    QPrintDialog dialog(&printer, owner);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted || !self)
        return;
    // Printed to a PDF file, the engine writes the PDF itself (its text
    // stays text, not a picture of each page) on the paper chosen; asked
    // once the dialog has gone, as the engine fails when asked from inside
    // the dialog's run. A view closed meanwhile leaves its page to finish
    // the file (see the destructor).
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        const QPageLayout layout = printer.pageLayout();
        const QPageRanges ranges = printer.pageRanges();
        m_writingPdf = true;
        QPointer<web::WebView> page(m_browser);
        QTimer::singleShot(0, m_browser, [self, page, path, layout, ranges] {
            page->printToPdf(path, layout, ranges, [self, page](bool ok) {
                if (!self) {
                    if (page)
                        page->deleteLater();
                    return;
                }
                self->m_writingPdf = false;
                Q_EMIT self->pdfWritten(ok);
            });
        });
        return;
    }
    browser()->print(&printer, nullptr);
}

void CVelunorHTMLView::ExecEncodingCommand(int id)
{
    if (id == web::kEncodingAutoSelect) {
        FlipEncodingAutoDetect();
        m_browser->reload(2);
        return;
    }
    const QString encoding = web::encodingForId(id);
    if (encoding.isEmpty())
        return;
    m_browser->setDefaultEncoding(encoding);
    m_browser->reload(1);
}

void CVelunorHTMLView::notifyHost(int code, const QString &text, QWidget *window)
{
    if (m_host)
        m_host->Notify(code,
            code == WebNoticeProgramNavigate || code == WebNoticeViewDestroyed ? nullptr : m_browser, text,
            window, 0);
    Q_EMIT hostNotified(code, text);
}

bool CVelunorHTMLView::OnBeforeNavigate2(const QUrl &url)
{
    if (m_host)
        notifyHost(WebNoticeBeforeNavigate, url.toString());
    m_bNavigating = true;
    return true;
}

void CVelunorHTMLView::OnProgressChange(int, int)
{
    if (m_bNavigating) {
        m_bNavigating = false;
        ClearActionMarks();
    }
}

void CVelunorHTMLView::OnDocumentComplete(const QUrl &url, bool mainFrame)
{
    const QString text = url.toString();
    // A move in the history reaches the host as a program navigation with
    // its delta, before the page it led to (the recorder records it as a
    // history step). The engine moves its place in the history when the move
    // is asked for: the delta is from the place of the last page complete.
    if (mainFrame) {
        const int place = int(m_browser->historyTitles(true).size());
        const int delta = place - std::exchange(m_historyBase, place);
        if (std::exchange(m_historyMove, false) && m_host && delta != 0)
            notifyHost(WebNoticeProgramNavigate, QString::number(delta));
    }
    if (m_host) {
        std::uint32_t flags = 0;
        m_host->GetFlags(&flags);
        if (!(flags & WebHostDelayedComplete)) {
            notifyHost(WebNoticeDocumentComplete, text, parentWidget());
        } else if (m_pendingUrl.isEmpty()) {
            m_pendingUrl = text;
            m_completeTimer.start();
        } else {
            // The waiting notice goes out with its own address and this one
            // waits in its place (the second address is not lost).
            notifyHost(WebNoticeDocumentComplete, m_pendingUrl, parentWidget());
            m_pendingUrl = text;
            m_completeTimer.start();
        }
        if (flags & WebHostRecording)
            return;
    }
    if (m_listener)
        m_listener->OnViewEvent(2, m_browser, text, this, 0);
}

void CVelunorHTMLView::onDelayedComplete()
{
    if (!m_host || m_pendingUrl.isEmpty())
        return;
    const QString url = std::exchange(m_pendingUrl, QString());
    notifyHost(WebNoticeDocumentComplete, url, parentWidget());
}

void CVelunorHTMLView::OnDownloadComplete()
{
    if (m_listener && m_browser->readyState() == 3)
        m_listener->OnViewEvent(3, m_browser, {}, nullptr, 0);
}

web::WebView *CVelunorHTMLView::OnNewWindow2(const web::NewWindowRequest &request)
{
    // A visible view opens the page in itself; a hidden one refuses.
    if (isVisible())
        m_browser->navigate(request.url);
    return nullptr;
}

bool CVelunorHTMLView::acceptNavigation(web::WebView *, const web::NavigationRequest &request)
{
    if (!request.mainFrame)
        return true;
    if (request.type == web::NavigationType::BackForward)
        m_historyMove = true;
    return OnBeforeNavigate2(request.url);
}

web::WebView *CVelunorHTMLView::createWindow(web::WebView *, const web::NewWindowRequest &request)
{
    if (request.userInitiated)
        MarkScriptWindowRequest();
    return OnNewWindow2(request);
}
