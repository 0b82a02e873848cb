#pragma once
// A small HTTP server on 127.0.0.1 for tests that need exact answers: each
// request is parsed (request line, headers, body by Content-Length) and
// answered with the bytes the handler returns, then the connection closes.
// It runs on the thread that made it; a blocking client on that same thread
// must run an event loop while it waits (HttpClient does).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

struct LocalHttpRequest
{
    QByteArray method;
    QByteArray path;
    QByteArray head; // the request line and headers as sent
    QByteArray body;
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

class LocalHttpServer
{
public:
    using Handler = std::function<QByteArray(const LocalHttpRequest &)>;

    explicit LocalHttpServer(Handler handler)
        : m_handler(std::move(handler))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // Answers each request only after this many milliseconds (a slow site).
    void setAnswerDelay(int ms) { m_delay = ms; }
    QByteArray url(const char *path = "/") const
    {
        return "http://127.0.0.1:" + QByteArray::number(port()) + path;
    }
    const QList<LocalHttpRequest> &requests() const { return m_requests; }
    // The most requests that were read but not yet answered at one time.
    int peakOpen() const { return m_peakOpen; }
    int count(const QByteArray &path) const
    {
        int n = 0;
        for (const LocalHttpRequest &r : m_requests)
            n += r.path == path;
        return n;
    }

    static QByteArray answer(int status, const QByteArray &body, const QByteArray &type = "text/html",
        const QByteArray &extra = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra
            + "\r\n" + body;
    }
    // A 200 answer of an HTML page with the title and the body.
    static QByteArray page(const QByteArray &title, const QByteArray &body = {})
    {
        return answer(200, "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
    }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            LocalHttpRequest request;
            request.head = buffer->left(end);
            const qsizetype length = request.header("Content-Length").toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            const QList<QByteArray> first = request.head.left(request.head.indexOf('\r')).split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            buffer->clear();
            m_requests.append(request);
            m_peakOpen = std::max(m_peakOpen, ++m_open);
            const QByteArray reply = m_handler(request);
            if (m_delay <= 0) {
                --m_open;
                socket->write(reply);
                socket->disconnectFromHost();
                return;
            }
            QTimer::singleShot(m_delay, socket, [this, socket, reply]() {
                --m_open;
                socket->write(reply);
                socket->disconnectFromHost();
            });
        });
    }

    Handler m_handler;
    int m_delay = 0;
    int m_open = 0;
    int m_peakOpen = 0;
    QTcpServer m_server;
    QList<LocalHttpRequest> m_requests;
};
