/*
 * Fetches one address into a file, or examines what arrives to tell a feed from another page or to
 * find a title. Download stores the request in members, makes sure the file can be created, then
 * has RunTransfer run behind the progress dialog or on a worker thread and waits for its end.
 * RunTransfer passes each chunk through a sink that can end the transfer early, and leaves the
 * outcome in m_result for Download to return.
 */
#include "links/feeds/HTTPDownload.h"

#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedText.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "platform/core/CodePage.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <QThread>

#include <memory>

namespace {

// The lower-case spelling wins even where the upper-case one stands earlier; a mixed "<Title>"
// matches neither.
qsizetype findEither(const QByteArray &text, const char *lower, const char *upper, qsizetype from = 0)
{
    const qsizetype at = text.indexOf(lower, from);
    return at >= 0 ? at : text.indexOf(upper, from);
}

} // namespace

// Empty means no complete title in this window yet, which makes the sink go on to the next chunk.
QString FindTitleInWindow(const QByteArray &window)
{
    const qsizetype start = findEither(window, "<title>", "<TITLE>");
    if (start < 0)
        return QString();
    const qsizetype textStart = start + 7;
    const qsizetype end = findEither(window, "</title>", "</TITLE>", textStart);
    if (end < 0)
        return QString();
    QByteArray raw = window.mid(textStart, end - textStart);
    // In "<![CDATA[News]]>" the mark is at 0 and its close at 13, so 4 bytes from 9 are taken:
    // "News". Without a close the text stays as it is.
    const qsizetype cdata = raw.indexOf("<![CDATA[");
    if (cdata >= 0) {
        const qsizetype close = raw.indexOf("]]>", cdata + 9);
        if (close >= 0)
            raw = raw.mid(cdata + 9, close - cdata - 9);
    }
    QString title = pf::cp::fromSystem(raw).left(259);
    // Decoding comes first, since an entity such as "&lt;" can yield a character that a file name
    // must not keep.
    DecodeHtmlEntities(title);
    MakeSafeFileName(title);
    return title.trimmed().isEmpty() ? QString() : title;
}

// The abort flag is borrowed and may be null; it must outlive the transfer, which polls it.
CHTTPDownload::CHTTPDownload(bool rssCheck, bool titleMode, const std::atomic<int> *abort, QWidget *parent)
    : m_rssCheck(rssCheck)
    , m_titleMode(titleMode)
    , m_abort(abort)
    , m_parent(parent)
{
}

bool CHTTPDownload::IsStopRequested() const
{
    return m_cancel.load() || (m_abort && m_abort->load() != 0);
}

int CHTTPDownload::Download(IFeedPrompts &prompts, QWidget *owner, const QString &address,
    const QString &filePath, const QString &user, const QString &password)
{
    if (address.isEmpty() || filePath.isEmpty())
        return HttpNoAddress;
    m_address = address;
    m_filePath = filePath;
    m_user = user;
    m_password = password;
    m_result = 0;
    const QUrl url = pf::net::HttpClient::parseAddress(address);
    if (!url.isValid())
        return HttpBadAddress;
    m_host = url.host();
    const QString object = url.path();
    // "/a/feed.xml" gives "feed.xml"; a lone "/" is kept rather than cut to nothing.
    const qsizetype slash = qMax(object.lastIndexOf(u'/'), object.lastIndexOf(u'\\'));
    m_fileName = (slash < 0 || object.size() < 2) ? object : object.mid(slash + 1);
    {
        // An unusable path fails here, before a dialog or thread starts. The block closes the file
        // again before RunTransfer opens it.
        QFile create(filePath);
        if (!create.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return HttpCannotCreateFile;
    }
    if (!owner)
        owner = m_parent;
    bool ran = false;
    if (owner)
        ran = prompts.runProgressDialog(owner, *this);
    if (!ran) {
        // A QThread: the client's waits and timers need its event dispatcher.
        // What the transfer wrote is handed back through `ended` as well as
        // through the join (a futex inside Qt that the thread checker cannot
        // see).
        std::atomic<bool> ended { false };
        std::unique_ptr<QThread> worker(QThread::create([this, &ended] {
            RunTransfer(nullptr);
            ended.store(true, std::memory_order_release);
        }));
        // The window takes input meanwhile (a deadline bounds the wait), so
        // a server that never answers cannot freeze it.
        QEventLoop waiting;
        const bool mainThread = QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread();
        // Queued, because a worker that ends before exec() starts would otherwise call quit() on a
        // loop not yet running, and the wait would miss it.
        if (mainThread)
            QObject::connect(
                worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
        worker->start(QThread::LowestPriority);
        if (!worker->isRunning() && !worker->isFinished())
            m_result = HttpNoThread;
        else if (mainThread)
            waiting.exec();
        // The wait ends early only when the program is ending (a signal, the
        // session's end): the transfer stops rather than hold it back.
        if (mainThread && !worker->isFinished())
            Cancel();
        // Callers off the main thread do all their waiting here. The join must come before the
        // block ends, as the worker refers to `ended`.
        worker->wait();
        (void)ended.load(std::memory_order_acquire);
    }
    // The check and title modes deliver an answer, not a file, so theirs goes even on success.
    if (m_result != 0 || m_rssCheck || m_titleMode)
        QFile::remove(filePath);
    return m_result;
}

void CHTTPDownload::RunTransfer(IDownloadObserver *observer)
{
    QFile file(m_filePath);
    const bool writes = !m_titleMode;
    if (writes && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_result = HttpCannotCreateFile;
        if (observer)
            observer->onFinished(m_result);
        return;
    }
    pf::net::HttpClient client;
    if (observer)
        client.setStatusCallback(
            [observer](int event, const QString &text) { observer->onStatus(event, text); });
    pf::CancelToken cancel;
    // The client waits in an event loop of this thread: the stop requests
    // are looked at there too, not only between chunks.
    QTimer stopWatch;
    stopWatch.setInterval(50);
    QObject::connect(&stopWatch, &QTimer::timeout, [this, cancel]() {
        if (IsStopRequested())
            cancel.cancel();
    });
    stopWatch.start();
    qint64 bytes = 0;
    qint64 total = -1;
    bool firstChunk = true;
    int own = 1; // 1: none of the probe's own endings yet
    QByteArray previous;
    QElapsedTimer clock;
    pf::net::HttpClient::Request request;
    request.maxBytes = m_limits.maxBytes;
    request.timeoutMs = m_limits.timeoutMs;
    request.stallTimeoutMs = m_limits.stallTimeoutMs;
    // Validators from an earlier copy make the request conditional, so the server can answer "not
    // modified" without a body.
    if (!m_sent.etag.isEmpty())
        request.headers.append({ QByteArrayLiteral("If-None-Match"), m_sent.etag });
    if (!m_sent.lastModified.isEmpty())
        request.headers.append({ QByteArrayLiteral("If-Modified-Since"), m_sent.lastModified });
    request.onAnswer = [&](qint64 length) {
        total = length;
        clock.start();
        if (observer)
            observer->onAnswered(length);
    };
    // Returning false makes send() end with HttpWriteFailed; `own` then tells a deliberate ending
    // from a real failure.
    const auto sink = [&](const QByteArray &chunk) {
        if (IsStopRequested())
            return false;
        bytes += chunk.size();
        // Only the first chunk is judged. An XML declaration lets the transfer go on; "<rss"
        // without one settles the check as a success, and anything else as HttpNotRss. Title mode
        // reads on in either case.
        if (m_rssCheck && firstChunk) {
            firstChunk = false;
            if (!chunk.contains("<?xml version=")) {
                if (chunk.contains("<rss")) {
                    if (!m_titleMode) {
                        own = 0;
                        return false;
                    }
                } else {
                    own = HttpNotRss;
                    if (!m_titleMode)
                        return false;
                }
            }
        }
        if (writes && file.write(chunk) != chunk.size()) {
            // Noted in `own` so that a stop request at the same moment does not turn the failed
            // write into a cancel.
            own = HttpWriteFailed;
            return false;
        }
        if (m_titleMode && m_pageTitle.isEmpty()) {
            // Joining the previous chunk finds a tag split in two, such as "<ti" and "tle>".
            QByteArray window = previous + chunk;
            if (window.size() > 2048)
                window = window.right(2048);
            m_pageTitle = FindTitleInWindow(window);
            previous = chunk;
            if (!m_pageTitle.isEmpty()) {
                // A verdict of HttpNotRss stays, so the caller can get both the title and that
                // result.
                if (own == 1)
                    own = 0;
                return false;
            }
        }
        if (observer)
            observer->onProgress(bytes, total, clock.isValid() ? clock.elapsed() : 0);
        return true;
    };
    int result = client.send(m_address, request, m_user, m_password, sink, cancel);
    m_received = { client.responseHeader("ETag"), client.responseHeader("Last-Modified") };
    // For a check that met "<rss", send() reports HttpWriteFailed, `own` is 0, and the result
    // becomes 0.
    if (result == HttpWriteFailed && own != 1)
        result = own; // the sink ended the transfer on purpose
    else if (result == HttpWriteFailed && IsStopRequested())
        result = HttpCancelled;
    else if (result == 0 && own != 1)
        result = own;
    // A stop by the caller's abort flag is a cancel too, dialog or not.
    if ((result == 0 || result == HttpNoData) && IsStopRequested())
        result = HttpCancelled;
    // Closed before onFinished, so the buffered data has been handed to the system when the
    // observer hears of the end.
    if (writes)
        file.close();
    m_result = result;
    if (observer)
        observer->onFinished(m_result);
}
