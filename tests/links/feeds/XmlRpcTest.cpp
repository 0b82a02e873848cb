// The news-search client: the bytes it sends, the tunnel, its errors, and
// the reply parsers, against python's XML-RPC server and a raw peer that
// records what arrives.

#include "tests/support/GTestQt.h"
#include "tests/support/RefusedPort.h"

#include "links/feeds/XmlRpc.h"
#include "tests/links/feeds/XmlRpcServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <future>
#include <thread>

namespace {

// One connection on its own thread: reads the tunnel request (when it plays
// a proxy) and the call, records both, and answers as told.
class RawPeer
{
public:
    // Tests fill this by position, as in { {}, {}, false, true } for a silent peer, so new fields
    // belong at the end; one put in the middle would shift the meaning of the existing lists.
    struct Script
    {
        QByteArray tunnelReply; // empty: not a proxy
        QByteArray reply;
        // The connection stays up after the reply, so a client that waits for the close instead of
        // counting bytes would hang until its timeout.
        bool keepOpen = false;
        // The call is read and recorded but reply is not written; the connection is held until the
        // client gives up or finish() is called.
        bool silent = false;
        // After the reply, one byte this often until the call ends (0: none).
        int dripMs = 0;
    };

    // The thread starts in the body, after every member has been initialised, because serve() uses
    // them at once. Waiting on the future means port() is valid as soon as the peer exists, and
    // keeps the local promise alive until serve() has set it.
    explicit RawPeer(Script script)
        : m_script(std::move(script))
    {
        std::promise<int> port;
        auto ready = port.get_future();
        m_thread = std::thread([this, &port] { serve(port); });
        m_port = ready.get();
    }
    // A std::thread destroyed while still joinable ends the program, so the join has to happen
    // here even when a test never asks for the recorded bytes.
    ~RawPeer() { finish(); }
    int port() const { return m_port; }
    // What the peer read, once its thread is done with it.
    QByteArray tunnel()
    {
        // Joining first makes the read free of races, but it also stops the peer. Call this or
        // request() only after the client's call has returned, or the recording may be cut short.
        finish();
        return m_tunnel;
    }
    QByteArray request()
    {
        finish();
        return m_request;
    }

private:
    // Can be called repeatedly: after the first join the thread is no longer joinable, so
    // request(), tunnel() and the destructor may follow each other in any order.
    void finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Returns everything up to and including the blank line that ends a header block, or what had
    // arrived when the client closed or the peer was told to stop.
    static QByteArray readHead(QTcpSocket &s, const std::atomic<bool> &stop)
    {
        QByteArray got;
        while (!got.contains("\r\n\r\n") && !stop) {
            // The short wait lets the loop look at the stop flag about ten times a second while
            // nothing arrives.
            if (s.bytesAvailable() == 0 && !s.waitForReadyRead(100)) {
                // A failed wait means either that the time ran out or that the connection ended;
                // only the socket state tells them apart.
                if (s.state() != QAbstractSocket::ConnectedState)
                    break;
                continue;
            }
            // One byte at a time, so that nothing past the blank line is taken. The call's header
            // follows the tunnel request on the same socket, and the body follows that header;
            // both must stay in the socket for the next read.
            got += s.read(1);
        }
        return got;
    }
    // The server and its socket are created here because Qt sockets must be used on the thread
    // they belong to. This thread runs no event loop, so all progress comes from the blocking
    // waitFor functions.
    void serve(std::promise<int> &port)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port.set_value(server.serverPort());
        while (!server.hasPendingConnections() && !m_stop)
            server.waitForNewConnection(100);
        // The socket is a child of the server and is deleted with it on return. It is null when
        // the peer was stopped before a client connected, as can happen when a call is cancelled
        // early.
        QTcpSocket *s = server.nextPendingConnection();
        if (!s)
            return;
        if (!m_script.tunnelReply.isEmpty()) {
            m_tunnel = readHead(*s, m_stop);
            s->write(m_script.tunnelReply);
            s->waitForBytesWritten(5000);
            // Any answer without a 200 status refuses the tunnel: the peer hangs up and m_request
            // stays empty.
            if (!m_script.tunnelReply.contains(" 200 ")) {
                s->disconnectFromHost();
                return;
            }
        }
        QByteArray request = readHead(*s, m_stop);
        // Only the searched copy is lowered, which keeps the offsets valid in the original. The
        // client writes "Content-length" with a small l, and the match must not depend on that.
        const qsizetype at = request.toLower().indexOf("content-length: ");
        // The name, colon and space take 16 bytes, so the number runs from at + 16 to the next
        // carriage return. For "Content-length: 250" that is three characters, giving 250; without
        // the header the body counts as empty.
        const int length = at < 0 ? 0 : request.mid(at + 16, request.indexOf('\r', at) - at - 16).toInt();
        const qsizetype bodyStart = request.indexOf("\r\n\r\n") + 4;
        // readHead stopped right at bodyStart, so this begins with no body bytes and collects
        // until the announced length is there. The stop flag ends it when the client sends less.
        while (request.size() - bodyStart < length && !m_stop) {
            if (s->bytesAvailable() == 0)
                s->waitForReadyRead(100);
            request += s->readAll();
        }
        // Recorded before the reply goes out, so even a call that fails while receiving leaves its
        // request behind.
        m_request = request;
        if (!m_script.silent) {
            s->write(m_script.reply);
            // write() only queues the data. Without an event loop the waits push it out, and a
            // two-megabyte reply takes many rounds; a failed wait, such as when the client has
            // closed, ends the loop.
            while (s->bytesToWrite() > 0 && s->waitForBytesWritten(5000)) { }
        }
        if (m_script.keepOpen || m_script.silent || m_script.dripMs > 0) {
            QElapsedTimer drip;
            drip.start();
            while (!m_stop && s->state() == QAbstractSocket::ConnectedState) {
                // Waiting for input is also how a close by the client is noticed. The wait is
                // capped at 100 ms for the stop flag, and is shorter when the drip is: 50 ms for a
                // drip of 50.
                s->waitForReadyRead(qMin(100, m_script.dripMs > 0 ? m_script.dripMs : 100));
                if (m_script.dripMs > 0 && drip.elapsed() >= m_script.dripMs) {
                    s->write("x");
                    s->flush();
                    drip.restart();
                }
            }
        }
        s->disconnectFromHost();
        // Waiting on a socket that is already unconnected is invalid in Qt, and
        // disconnectFromHost() may finish at once when nothing is left to send.
        if (s->state() != QAbstractSocket::UnconnectedState)
            s->waitForDisconnected(1000);
    }

    Script m_script;
    std::thread m_thread;
    // Set by the test's thread and polled by the peer's, hence atomic. The two recordings below
    // need no lock because they are read only after the join.
    std::atomic<bool> m_stop { false };
    int m_port = 0;
    QByteArray m_tunnel;
    QByteArray m_request;
};

// Without the length header, the end of the body is marked only by the peer closing the
// connection.
QByteArray httpReply(const QByteArray &body, bool withLength = true)
{
    QByteArray r = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    if (withLength)
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

const QByteArray kOkBody = "<?xml version=\"1.0\"?><methodResponse><params><param><value><boolean>1</boolean>"
                           "</value></param></params></methodResponse>";

struct Call
{
    int result = -99;
    QByteArray header;
    QByteArray body;
};

// The options come by value because the proxy may be filled in below; the caller's own copy stays
// as it was.
Call call(const QString &host, const QString &method, const QList<CXmlRpcValue> &params,
    IXmlRpcProgress *progress = nullptr, XmlRpcOptions options = {})
{
    // An unset proxy means the system's one, while an empty text means none. Setting it to empty
    // keeps the tests that talk straight to a local peer independent of the machine's proxy
    // settings.
    if (!options.proxy)
        options.proxy = QString();
    Call c;
    c.result = XmlRpcCall(
        QString::fromLatin1(kXmlRpcPath), host, method, params, &c.header, &c.body, progress, options);
    return c;
}

// Compares the whole request byte for byte, so header order, letter case and line ends are all
// fixed. The values cover three conversions: a boolean 5 is sent as 1, a negative integer as i4,
// and markup characters in text as entities.
TEST(XmlRpcRequest, BytesAreTheServiceFormatWithTheRealPort)
{
    RawPeer peer({ {}, httpReply(kOkBody) });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(peer.port());
    const Call c = call(host, QStringLiteral("hpe.echo"),
        { CXmlRpcValue::fromBoolean(5), CXmlRpcValue::fromInteger(-7),
            CXmlRpcValue::fromString(QStringLiteral("a<b&c>")) });
    ASSERT_EQ(c.result, 0);
    const QByteArray body = "<?xml version=\"1.0\"?>\r\n<methodCall>\r\n<methodName>hpe.echo</methodName>\r\n"
                            "<params><param><value><boolean>1</boolean></value></param>"
                            "<param><value><i4>-7</i4></value></param>"
                            "<param><value><string>a&lt;b&amp;c&gt;</string></value></param>"
                            "</params></methodCall>\r\n";
    // The length is that of the body alone, including its final line end, and not of the blank
    // line before it.
    const QByteArray expected = "POST /RPC HTTP/1.1\r\nUser-Agent: Velunor Bookmark\r\nHost: 127.0.0.1:"
        + QByteArray::number(peer.port()) + "\r\nContent-Type: text/xml\r\nContent-length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(peer.request(), expected);
    EXPECT_EQ(c.body, kOkBody);
    EXPECT_TRUE(c.header.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(c.header.endsWith("\r\n\r\n"));
}

// Scheme and host come out in capitals while the path keeps its case. A missing scheme gives HTTP,
// and a missing port gives 443 for HTTPS and 80 for the others. FTP is split like the rest here;
// it is the call that turns it down.
TEST(XmlRpcRequest, HostTextsSplitIntoSchemeHostPortAndPath)
{
    struct Row
    {
        const char *text;
        const char *scheme;
        const char *host;
        int port;
        const char *path;
    } rows[] = {
        { "news.example", "HTTP", "NEWS.EXAMPLE", 80, "" },
        { "news.example:8080", "HTTP", "NEWS.EXAMPLE", 8080, "" },
        { "http://News.Example:8080/Sub", "HTTP", "NEWS.EXAMPLE", 8080, "/Sub" },
        { "https://news.example", "HTTPS", "NEWS.EXAMPLE", 443, "" },
        { "ftp://news.example", "FTP", "NEWS.EXAMPLE", 80, "" },
        { "localhost:8080/x", "HTTP", "LOCALHOST", 8080, "/x" },
    };
    for (const Row &r : rows) {
        const XmlRpcTarget t = ParseXmlRpcHost(QLatin1String(r.text));
        EXPECT_EQ(t.scheme, QLatin1String(r.scheme)) << r.text;
        EXPECT_EQ(t.host, QLatin1String(r.host)) << r.text;
        EXPECT_EQ(t.port, r.port) << r.text;
        EXPECT_EQ(t.objectPath, QLatin1String(r.path)) << r.text;
    }
    // The Host header names the port even when it is the default, and keeps the host as the caller
    // wrote it, unlike the capitals that parsing gives.
    EXPECT_TRUE(
        BuildXmlRpcRequest(QStringLiteral("/RPC"), QStringLiteral("news.example"), QStringLiteral("m"), {})
            .contains("\r\nHost: news.example:80\r\n"));
    EXPECT_TRUE(BuildXmlRpcRequest(
        QStringLiteral("/RPC"), QStringLiteral("News.example:8080"), QStringLiteral("m"), {})
                    .contains("\r\nHost: News.example:8080\r\n"));
}

TEST(XmlRpcRequest, AccountDataGoesOnlyOverTlsOrToThisMachine)
{
    EXPECT_TRUE(XmlRpcTargetIsPrivate(QStringLiteral("https://news.example")));
    EXPECT_TRUE(XmlRpcTargetIsPrivate(QStringLiteral("127.0.0.1:8080")));
    EXPECT_TRUE(XmlRpcTargetIsPrivate(QStringLiteral("localhost")));
    EXPECT_FALSE(XmlRpcTargetIsPrivate(QStringLiteral("news.example")));
    EXPECT_FALSE(XmlRpcTargetIsPrivate(QStringLiteral("http://10.0.0.1")));
    EXPECT_FALSE(XmlRpcTargetIsPrivate(QString()));
}

TEST(XmlRpcTunnel, GoesThroughTheProxyWithTheServiceHostAndPort)
{
    RawPeer proxy({ "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n", httpReply(kOkBody) });
    XmlRpcOptions options;
    options.proxy = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    const Call c
        = call(QStringLiteral("news.example:8080"), QStringLiteral("hpe.testUser"), {}, nullptr, options);
    ASSERT_EQ(c.result, 0);
    // The tunnel request uses the parsed host, hence the capitals, and carries the service's port
    // 8080 rather than the proxy's.
    EXPECT_EQ(
        proxy.tunnel(), QByteArray("CONNECT NEWS.EXAMPLE:8080 HTTP/1.1\r\nhost: NEWS.EXAMPLE:8080\r\n\r\n"));
    EXPECT_TRUE(proxy.request().startsWith("POST /RPC HTTP/1.1\r\n"));
    EXPECT_EQ(c.body, kOkBody);
}

// A proper HTTP refusal and an answer that is not HTTP at all give the same result. A new peer is
// needed for each, as one serves a single connection.
TEST(XmlRpcTunnel, ARefusedTunnelGivesMinusOne)
{
    for (const QByteArray &answer :
        { QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"), QByteArray("garbage\r\n\r\n") }) {
        RawPeer proxy({ answer, {} });
        XmlRpcOptions options;
        options.proxy = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
        EXPECT_EQ(call(QStringLiteral("news.example"), QStringLiteral("m"), {}, nullptr, options).result,
            kXmlRpcTunnelRefused)
            << answer.constData();
    }
}

TEST(XmlRpcTunnel, TheSystemProxyComesFromTheEnvironment)
{
    // An empty result stands for both unset and empty, so an empty variable is removed rather than
    // restored.
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:3128");
    const QString proxy = SystemXmlRpcProxy(QStringLiteral("NEWS.EXAMPLE"), 80);
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    EXPECT_EQ(proxy, QStringLiteral("127.0.0.1:3128"));
}

// A call left to the system's proxy goes through the one the environment
// names: the tunnel to the service, then the call.
TEST(XmlRpcTunnel, ACallWithoutItsOwnProxyTakesTheSystemOne)
{
    // The peer must exist before the variable is set, because its port is chosen by the system at
    // listen time.
    RawPeer proxy({ "HTTP/1.1 200 Connection established\r\n\r\n", httpReply(kOkBody) });
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(proxy.port()));
    QByteArray header;
    QByteArray body;
    // Calls XmlRpcCall directly: the call() helper would replace the unset proxy with an empty one
    // and bypass the environment.
    const int result = XmlRpcCall(QString::fromLatin1(kXmlRpcPath), QStringLiteral("news.example:8080"),
        QStringLiteral("hpe.testUser"), {}, &header, &body, nullptr);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and the
    // variable would then reach later tests.
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(
        proxy.tunnel(), QByteArray("CONNECT NEWS.EXAMPLE:8080 HTTP/1.1\r\nhost: NEWS.EXAMPLE:8080\r\n\r\n"));
    EXPECT_TRUE(proxy.request().startsWith("POST /RPC HTTP/1.1\r\n"));
    EXPECT_EQ(body, kOkBody);
}

TEST(XmlRpcTransport, FailuresAreSocketNumbers)
{
    const RefusedPort closed;
    EXPECT_EQ(call(QStringLiteral("ftp://127.0.0.1"), QStringLiteral("m"), {}).result, kXmlRpcNotHttp);
    EXPECT_EQ(call(closed.hostAndPort(), QStringLiteral("m"), {}).result, kXmlRpcRefused);
    // The .invalid domain is reserved and never registered, so the lookup fails without depending
    // on a real host. An empty host gives the same number.
    EXPECT_EQ(
        call(QStringLiteral("no-such-host.invalid"), QStringLiteral("m"), {}).result, kXmlRpcUnknownHost);
    EXPECT_EQ(call(QString(), QStringLiteral("m"), {}).result, kXmlRpcUnknownHost);
}

// The first peer never closes by itself, so finishing quickly shows that the client stopped at
// Content-Length. The second reads the call and says nothing, so the 300 ms timeout is what ends
// it.
TEST(XmlRpcTransport, KeepAliveEndsAtTheLengthAndSilenceTimesOut)
{
    RawPeer keepAlive({ {}, httpReply(kOkBody), true });
    QElapsedTimer clock;
    clock.start();
    const Call c = call(QStringLiteral("127.0.0.1:%1").arg(keepAlive.port()), QStringLiteral("m"), {});
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.body, kOkBody);
    EXPECT_LT(clock.elapsed(), 5000);

    RawPeer silent({ {}, {}, false, true });
    XmlRpcOptions options;
    options.timeoutMs = 300;
    EXPECT_EQ(
        call(QStringLiteral("127.0.0.1:%1").arg(silent.port()), QStringLiteral("m"), {}, nullptr, options)
            .result,
        kXmlRpcTimedOut);
}

// A zero byte in a reply still counts toward its length, so a keep-alive
// reply ends at once; a server that drips never holds a call past the reply's
// own deadline.
TEST(XmlRpcTransport, ZeroBytesCountTowardTheLengthAndDrippingEndsAtTheDeadline)
{
    // The size is given because the literal holds a zero byte, at which a plain conversion would
    // stop. It is 16 for the opening tag, 1 for the zero, 4 for "tail" and 17 for the closing tag:
    // 38 in all.
    const QByteArray withZero = QByteArray("<methodResponse>\0tail</methodResponse>", 38);
    RawPeer keepAlive({ {}, httpReply(withZero), true });
    QElapsedTimer clock;
    clock.start();
    const Call c = call(QStringLiteral("127.0.0.1:%1").arg(keepAlive.port()), QStringLiteral("m"), {});
    EXPECT_EQ(c.result, 0);
    // All 38 bytes are counted as received, yet the body handed back ends before the zero, leaving
    // the 16 of the opening tag.
    EXPECT_EQ(c.body, QByteArray("<methodResponse>"));
    EXPECT_LT(clock.elapsed(), kXmlRpcTimeoutMs / 2);

    // One byte every 50 ms would need well over an hour to reach 100000. The gaps stay far below
    // the 1000 ms timeout, so only the 1500 ms limit on the whole reply can end this call.
    RawPeer dripping({ {}, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n<", false, false, 50 });
    XmlRpcOptions options;
    options.timeoutMs = 1000;
    options.replyLimitMs = 1500;
    clock.restart();
    EXPECT_EQ(
        call(QStringLiteral("127.0.0.1:%1").arg(dripping.port()), QStringLiteral("m"), {}, nullptr, options)
            .result,
        kXmlRpcTimedOut);
    // Much looser than the 1500 ms limit, so a slow machine does not fail the test while a call
    // held by the drip still does.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(XmlRpcTransport, RepliesAreCutAtTheLimitsAndAtZeroBytes)
{
    // Two megabytes, longer than any reply is kept.
    RawPeer big({ {}, httpReply(QByteArray(2000000, 'x')) });
    Call c = call(QStringLiteral("127.0.0.1:%1").arg(big.port()), QStringLiteral("m"), {});
    EXPECT_EQ(c.result, 0);
    // An overlong reply is shortened, not treated as an error, so the result alone does not tell a
    // caller that the end is missing.
    EXPECT_EQ(c.body.size(), kXmlRpcBodyLimit);

    // Closed before its length: what came is the body.
    RawPeer cut({ {}, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<methodResponse><par" });
    c = call(QStringLiteral("127.0.0.1:%1").arg(cut.port()), QStringLiteral("m"), {});
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.body, QByteArray("<methodResponse><par"));
    QList<XmlRpcRecord> list;
    // The transport reports success for a truncated reply, so the parser must cope with XML that
    // breaks off inside a tag; it finds no records.
    EXPECT_EQ(XmlRpcParseList(c.body, &list), 0);

    // Five bytes with the zero in the middle and no length header: the close ends the reply, and
    // the body is cut to the two bytes before the zero.
    RawPeer zero({ {}, httpReply(QByteArray("ab\0cd", 5), false) });
    c = call(QStringLiteral("127.0.0.1:%1").arg(zero.port()), QStringLiteral("m"), {});
    EXPECT_EQ(c.body, QByteArray("ab"));
}

// Records the status texts and steps, and turns cancelled at the first status that begins with the
// given prefix. The flag is never cleared, so each run needs a new object.
class CancelAt : public IXmlRpcProgress
{
public:
    explicit CancelAt(QString prefix)
        : m_prefix(std::move(prefix))
    {
    }
    void SetStatus(const QString &text) override
    {
        m_texts << text;
        if (text.startsWith(m_prefix))
            m_cancelled = true;
    }
    void StepIt() override { ++m_steps; }
    bool IsCancelled() const override { return m_cancelled; }
    QStringList m_texts;
    int m_steps = 0;

private:
    QString m_prefix;
    bool m_cancelled = false;
};

// A full call reports three stages with one step each. Cancelling at any of them still gives
// result 0, so a caller tells a cancelled call from a completed one by the empty outputs.
TEST(XmlRpcTransport, ProgressStepsAndCancelLeavesTheOutputsEmpty)
{
    RawPeer peer({ {}, httpReply(kOkBody) });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(peer.port());
    CancelAt never(QStringLiteral("never"));
    EXPECT_EQ(call(host, QStringLiteral("m"), {}, &never).result, 0);
    EXPECT_EQ(never.m_steps, 3);
    // The texts are compared exactly, including the word "replay" as the client spells it.
    EXPECT_EQ(never.m_texts,
        QStringList({ QStringLiteral("Connecting to \"%1\"").arg(host),
            QStringLiteral("Sending request to \"%1\"").arg(host),
            QStringLiteral("Receiving replay from \"%1\"").arg(host) }));

    for (const char *at : { "Connecting", "Sending", "Receiving" }) {
        RawPeer other({ {}, httpReply(kOkBody) });
        // The extra parentheses are needed: without them this line would declare a function named
        // cancel.
        CancelAt cancel((QLatin1String(at)));
        const Call c
            = call(QStringLiteral("127.0.0.1:%1").arg(other.port()), QStringLiteral("m"), {}, &cancel);
        EXPECT_EQ(c.result, 0) << at;
        EXPECT_TRUE(c.body.isEmpty() && c.header.isEmpty()) << at;
    }
}

// Runs account, search and source calls in sequence against one server. A fault is an ordinary
// reply at the transport level, so result stays 0 and the error has to be read from the body.
TEST(XmlRpcService, CallsAgainstPythonsServer)
{
    RpcServer server;
    const auto s = [](const char *t) { return CXmlRpcValue::fromString(QLatin1String(t)); };
    const QList<CXmlRpcValue> account
        = { s("0123456789abcdef0123456789abcdef"), s("ann"), s("pw123"), s("Ann"), s("a@b.c"), s("de") };

    // Must come first: the calls below sign in as this user, and sending the same account again in
    // the table is what gives fault 804.
    Call c = call(server.host(), QStringLiteral("hpe.createUser"), account);
    ASSERT_EQ(c.result, 0);
    EXPECT_FALSE(XmlRpcIsFault(c.body));

    struct Row
    {
        const char *method;
        QList<CXmlRpcValue> params;
        int code;
    } faults[] = {
        { "hpe.createUser", account, 804 },
        { "hpe.testUser", { s("k"), s("ann"), s("wrong") }, 812 },
        { "hpe.searchSources", { s("k"), s("ann"), s("pw123"), s("none") }, 801 },
        { "hpe.getSourceInfo", { s("k"), s("ann"), s("pw123"), CXmlRpcValue::fromInteger(0) }, 807 },
    };
    for (const Row &r : faults) {
        c = call(server.host(), QLatin1String(r.method), r.params);
        ASSERT_EQ(c.result, 0) << r.method;
        EXPECT_TRUE(XmlRpcIsFault(c.body)) << r.method;
        QString text;
        int code = 0;
        EXPECT_TRUE(XmlRpcGetFault(c.body, &text, &code)) << r.method;
        EXPECT_EQ(code, r.code) << r.method;
        EXPECT_FALSE(text.isEmpty()) << r.method;
    }

    c = call(server.host(), QStringLiteral("hpe.searchSources"), { s("k"), s("ann"), s("pw123"), s("all") });
    QList<XmlRpcRecord> list;
    // Stops the test unless there are two records, since the lines below index the list. The names
    // and descriptions arrive with their entities turned back into characters.
    ASSERT_EQ(XmlRpcParseList(c.body, &list), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("Alpha & Co"));
    EXPECT_EQ(list[0].id, 11);
    EXPECT_EQ(list[1].description, QStringLiteral("second <b>"));
    EXPECT_EQ(list[1].id, 12);

    c = call(server.host(), QStringLiteral("hpe.getSourceInfo"),
        { s("k"), s("ann"), s("pw123"), CXmlRpcValue::fromInteger(5) });
    QString title;
    QString file;
    ASSERT_TRUE(XmlRpcParseRssFile(c.body, &title, &file));
    EXPECT_EQ(file, QStringLiteral("http://127.0.0.1/feed5.xml"));

    // The server read what was sent: a boolean 5 as true, the text unescaped.
    c = call(server.host(), QStringLiteral("hpe.echo"), { CXmlRpcValue::fromBoolean(5), s("a<b&c>") });
    EXPECT_TRUE(c.body.contains("<boolean>1</boolean>"));
    EXPECT_TRUE(c.body.contains("a&lt;b&amp;c&gt;"));
}

// Feeds the parsers replies with members in the wrong order, another encoding, no usable content
// and extreme nesting. Being a fault and having readable fault details are separate questions, as
// the first case shows.
TEST(XmlRpcReplies, ParsersTakeOnlyTheirShape)
{
    // faultString comes before faultCode here. XmlRpcIsFault still says yes, but XmlRpcGetFault
    // wants the code first and refuses.
    const QByteArray reversedFault
        = "<methodResponse><fault><value><struct>"
          "<member><name>faultString</name><value><string>x</string></value></member>"
          "<member><name>faultCode</name><value><int>804</int></value></member>"
          "</struct></value></fault></methodResponse>";
    QString text;
    int code = 0;
    EXPECT_TRUE(XmlRpcIsFault(reversedFault));
    EXPECT_FALSE(XmlRpcGetFault(reversedFault, &text, &code));

    // Takes i4 as well as int, ignores the blanks around 812, and decodes the text by the encoding
    // in the XML declaration: three windows-1251 bytes become three Cyrillic letters, compared
    // below in their UTF-8 form.
    const QByteArray i4Fault
        = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><methodResponse><fault><value>"
          "<struct><member><name>faultCode</name><value><i4> 812 </i4></value></member>"
          "<member><name>faultString</name><value><string>\xcf\xf0\xe8</string></value>"
          "</member></struct></value></fault></methodResponse>";
    EXPECT_EQ(XmlRpcGetEncoding(i4Fault), QStringLiteral("windows-1251"));
    ASSERT_TRUE(XmlRpcGetFault(i4Fault, &text, &code));
    EXPECT_EQ(code, 812);
    EXPECT_EQ(text, QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8"));

    // A hundred thousand unclosed levels. A parser that recursed once per level without a bound
    // could exhaust the stack, so this must be refused like any other bad input.
    QByteArray deep = "<methodResponse><params><param><value>";
    for (int i = 0; i < 100000; ++i)
        deep += "<value>";
    QList<XmlRpcRecord> list;
    QString title;
    QString file;
    // The last entry is well formed and does hold an array, but its element is a plain string
    // instead of a record, so the list stays empty.
    for (const QByteArray &bad : { QByteArray(), QByteArray("not xml"), QByteArray("<methodResponse/>"), deep,
             QByteArray("<methodResponse><params><param><value><array><data><value><string>x</string></value>"
                        "</data></array></value></param></params></methodResponse>") }) {
        EXPECT_FALSE(XmlRpcIsFault(bad));
        EXPECT_FALSE(XmlRpcGetFault(bad, &text, &code));
        EXPECT_EQ(XmlRpcParseList(bad, &list), 0);
        EXPECT_FALSE(XmlRpcParseRssFile(bad, &title, &file));
    }
    EXPECT_EQ(XmlRpcGetEncoding("<methodResponse/>"), QString());
}

} // namespace
