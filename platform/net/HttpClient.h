#pragma once
// One HTTP transfer with blocking semantics, for workers (feeds, site icons,
// media downloads) and for the user-interface thread when it waits anyway
// (form posting runs in the web engine instead).
//
// Results are the download codes the callers map: 0 success, -2 the address
// cannot be parsed (also with "http://" in front), -6 no connection, -7 the
// request failed, -8 a status other than 200/401/407/404, -9 reading failed
// (also a body shorter than its Content-Length), -10 the sink refused a
// chunk, -11 cancelled, -12 authentication required (a second challenge
// after the credentials were given once), -13 no data, -14 404, -15 the
// answer is larger than the limit, -17 timed out (the whole transfer's
// deadline, or no byte for the stall time), -18 304 not modified (only
// asked for with If-None-Match or If-Modified-Since).
//
// Threading: every call makes its own network access manager on the calling
// thread and runs a local event loop there, so a client may be used on any
// thread with or without an event loop of its own, but one call at a time
// per client.
// The sink runs on the calling thread. Nothing is cached unless a request
// names a cache folder. Redirects are followed unless they go from https
// to http. Memory: one chunk at a time; the limit bounds what reaches the
// sink.

#include "platform/core/CancelToken.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

namespace pf::net {

class HttpClient
{
public:
    // Status events reported while a transfer runs (resolving is not
    // reported: Qt tells nothing of it).
    enum StatusEvent { Connecting = 20, Connected = 21, Redirected = 110 };

    // A chunk of the body; false stops the transfer with -10.
    using Sink = std::function<bool(const QByteArray &chunk)>;
    using StatusCallback = std::function<void(int event, const QString &text)>;

    struct Request
    {
        QByteArray method = QByteArrayLiteral("GET");
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int chunkSize = 1024;
        // 0: no limit. Both end the transfer with their own code.
        qint64 maxBytes = 0;
        int timeoutMs = 0;
        // The longest wait for the connection, the answer or the next byte
        // of the body (0: none), so that no request waits for ever.
        int stallTimeoutMs = 30000;
        // A disk cache folder (empty: no cache). An answer is kept for
        // cacheSeconds whatever the server says, and served from there
        // without network access until then.
        QString cacheFolder;
        int cacheSeconds = 86400;
        // Called once when the server has answered 200, before the body,
        // with the content length (-1 unknown).
        std::function<void(qint64 contentLength)> onAnswer;
    };

    HttpClient() = default;

    int get(const QString &address, const QString &user, const QString &password, const Sink &sink,
        const pf::CancelToken &cancel = {});
    int send(const QString &address, const Request &request, const QString &user, const QString &password,
        const Sink &sink, const pf::CancelToken &cancel = {});

    void setStatusCallback(StatusCallback callback) { m_status = std::move(callback); }

    // Of the last transfer: the content length (-1 unknown), the HTTP status
    // (0 none), the address after redirects, whether it came from the cache.
    qint64 contentLength() const { return m_contentLength; }
    int httpStatus() const { return m_httpStatus; }
    QUrl finalUrl() const { return m_finalUrl; }
    bool fromCache() const { return m_fromCache; }
    // A header of the last answer (empty when none).
    QByteArray responseHeader(const QByteArray &name) const;

    // The address split as the system's parser does: an address without a
    // scheme is tried once more with "http://" in front; only http and https
    // are taken; invalid when neither parses.
    static QUrl parseAddress(const QString &address);

private:
    StatusCallback m_status;
    qint64 m_contentLength = -1;
    int m_httpStatus = 0;
    QUrl m_finalUrl;
    bool m_fromCache = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

// The system proxy for a URL as "host:port"; empty when the connection is
// direct.
QString proxyForUrl(const QUrl &url);

} // namespace pf::net
