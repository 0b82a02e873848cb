#include "platform/net/HttpClient.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHttp, "vr.platform.net")

namespace pf::net {

namespace {

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int statusResult(int status)
{
    switch (status) {
    case 200:
        return 0;
    case 401:
    case 407:
        return -12;
    case 404:
        return -14;
    case 304:
        return -18;
    default:
        return -8;
    }
}

int errorResult(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return -6;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return -12;
    case QNetworkReply::ContentNotFoundError:
        return -14;
    default:
        return -7;
    }
}

// The declared length counts the bytes on the wire: it says nothing of a
// chunked or decoded body.
bool bodyCutShort(const QNetworkReply &reply, qint64 received, qint64 declared)
{
    if (declared < 0 || received >= declared || reply.hasRawHeader("Transfer-Encoding"))
        return false;
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return coding.isEmpty() || coding == "identity";
}

} // namespace

QUrl HttpClient::parseAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (isWebUrl(url) || text.contains(QLatin1String("://")))
        return isWebUrl(url) ? url : QUrl();
    url = QUrl(QLatin1String("http://") + text, QUrl::StrictMode);
    return isWebUrl(url) ? url : QUrl();
}

int HttpClient::get(const QString &address, const QString &user, const QString &password, const Sink &sink,
    const pf::CancelToken &cancel)
{
    return send(address, Request {}, user, password, sink, cancel);
}

int HttpClient::send(const QString &address, const Request &request, const QString &user,
    const QString &password, const Sink &sink, const pf::CancelToken &cancel)
{
    m_contentLength = -1;
    m_httpStatus = 0;
    m_fromCache = false;
    m_headers.clear();
    const QUrl url = parseAddress(address);
    m_finalUrl = url;
    if (!url.isValid())
        return -2;

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::DefaultProxy);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The cache is ours rather than the manager's: the manager keeps only
    // what the server's headers allow, the callers want a fixed expiry.
    std::unique_ptr<QNetworkDiskCache> cache;
    if (!request.cacheFolder.isEmpty()) {
        cache = std::make_unique<QNetworkDiskCache>();
        cache->setCacheDirectory(request.cacheFolder);
        const QNetworkCacheMetaData meta = cache->metaData(url);
        if (meta.isValid() && meta.expirationDate() > QDateTime::currentDateTimeUtc()) {
            if (std::unique_ptr<QIODevice> data { cache->data(url) }) {
                m_fromCache = true;
                m_httpStatus = 200;
                m_contentLength = data->size();
                if (request.onAnswer)
                    request.onAnswer(m_contentLength);
                qint64 total = 0;
                while (!data->atEnd()) {
                    if (cancel.isCancelled())
                        return -11;
                    const QByteArray chunk = data->read(qMax(1, request.chunkSize));
                    total += chunk.size();
                    if (sink && !sink(chunk))
                        return -10;
                }
                return total == 0 ? -13 : 0;
            }
        }
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto &[name, value] : request.headers)
        req.setRawHeader(name, value);

    QNetworkReply *reply = manager.sendCustomRequest(req, request.method, request.body);
    reply->setReadBufferSize(qMax(64 * 1024, request.chunkSize * 4));

    int result = 1; // 1: still running
    qint64 received = 0;
    QByteArray kept; // for the cache
    bool statusChecked = false;
    int challenges = 0;
    const int chunkSize = qMax(1, request.chunkSize);

    QEventLoop loop;
    // Aborting inside the reply's own signals upsets it: the loop ends and
    // the reply is aborted after it.
    const auto stop = [&](int code) {
        if (result == 1) {
            result = code;
            loop.quit();
        }
    };
    const auto checkStatus = [&]() {
        if (statusChecked)
            return result == 1;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return false;
        // A redirect's own status is followed, not judged; one that is not
        // followed ends as "other status".
        const int code = status.toInt();
        if (code >= 300 && code < 400 && !reply->isFinished())
            return false;
        statusChecked = true;
        // The limit given with the request can reach Qt's network thread
        // before its reply exists there and be lost; once the answer has
        // come it holds, so a slow sink holds the transfer back instead of
        // the body piling up in memory.
        reply->setReadBufferSize(reply->readBufferSize());
        m_httpStatus = code;
        m_headers = reply->rawHeaderPairs();
        m_fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        m_contentLength = length.isValid() ? length.toLongLong() : -1;
        if (statusResult(code) != 0) {
            stop(statusResult(code));
            return false;
        }
        if (request.maxBytes > 0 && m_contentLength > request.maxBytes) {
            stop(-15);
            return false;
        }
        if (request.onAnswer)
            request.onAnswer(m_contentLength);
        return true;
    };
    // Restarted by every sign of life; a server that accepts and then says
    // nothing, or drips, ends here instead of holding the caller.
    QTimer stall;
    stall.setSingleShot(true);
    const auto alive = [&]() {
        if (request.stallTimeoutMs > 0)
            stall.start(request.stallTimeoutMs);
    };
    const auto drain = [&]() {
        alive();
        if (result != 1 || !checkStatus())
            return;
        while (result == 1 && reply->bytesAvailable() > 0) {
            if (cancel.isCancelled()) {
                stop(-11);
                return;
            }
            const QByteArray chunk = reply->read(chunkSize);
            if (chunk.isEmpty())
                break;
            received += chunk.size();
            if (request.maxBytes > 0 && received > request.maxBytes) {
                stop(-15);
                return;
            }
            if (cache)
                kept += chunk;
            if (sink && !sink(chunk)) {
                stop(-10);
                return;
            }
        }
    };

    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [&]() {
        if (m_status)
            m_status(Connecting, url.host());
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&]() {
        if (m_status)
            m_status(Connected, url.host());
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        m_finalUrl = target;
        if (m_status)
            m_status(Redirected, target.toString());
    });
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, reply,
        [&](QNetworkReply *, QAuthenticator *auth) {
            // The credentials are offered once; a second challenge means they
            // were refused.
            if (user.isEmpty() || ++challenges > 1)
                return;
            auth->setUser(user);
            auth->setPassword(password);
        });
    QObject::connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired, reply,
        [](const QNetworkProxy &, QAuthenticator *) {});
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&]() {
        alive();
        checkStatus();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The cancel token has no signal of its own; it is looked at between
    // chunks and on this timer while the transfer waits for the network.
    QTimer cancelTimer;
    cancelTimer.setInterval(50);
    QObject::connect(&cancelTimer, &QTimer::timeout, reply, [&]() {
        if (cancel.isCancelled())
            stop(-11);
    });
    cancelTimer.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&]() { stop(-17); });
    if (request.timeoutMs > 0)
        deadline.start(request.timeoutMs);
    QObject::connect(&stall, &QTimer::timeout, reply, [&]() { stop(-17); });
    alive();

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    cancelTimer.stop();
    deadline.stop();
    stall.stop();
    if (result != 1)
        reply->abort();

    drain();
    if (result == 1) {
        if (!statusChecked)
            checkStatus();
        if (result == 1) {
            if (!statusChecked) {
                result = errorResult(reply->error());
            } else if (reply->error() != QNetworkReply::NoError) {
                result = -9;
            } else if (received == 0) {
                result = -13;
            } else {
                // Qt at times ends a reply whose connection closed early
                // without an error; a body short of its declared length was
                // cut off all the same.
                result = bodyCutShort(*reply, received, m_contentLength) ? -9 : 0;
            }
        }
    }
    if (result == 0 && cache) {
        QNetworkCacheMetaData meta;
        meta.setUrl(url);
        meta.setLastModified(QDateTime::currentDateTimeUtc());
        meta.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(request.cacheSeconds));
        meta.setSaveToDisk(true);
        if (QIODevice *device = cache->prepare(meta)) {
            device->write(kept);
            cache->insert(device);
        }
    }
    if (result != 0)
        qCDebug(lcHttp) << "transfer of" << url.toDisplayString() << "ended with" << result
                        << reply->errorString();
    delete reply;
    return result;
}

QByteArray HttpClient::responseHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString proxyForUrl(const QUrl &url)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    for (const QNetworkProxy &proxy : proxies) {
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy)
            return proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
    }
    return {};
}

} // namespace pf::net
