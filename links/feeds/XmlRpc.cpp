/*
 * Makes one blocking XML-RPC call over HTTP or HTTPS and picks results out of the answer.
 * XmlRpcCall splits the host text, connects directly or through a proxy tunnel, sends what
 * BuildXmlRpcRequest composed, and collects header and body under a single deadline. An Exchange
 * holds the socket, limits, cancel flag and error of that one call, so calls share no state here.
 * A result of 0 covers both a finished call and a cancelled one, and the cancelled one leaves
 * header and body empty. The reading functions take the raw body and parse it anew, so they may be
 * called in any order.
 */
#include "links/feeds/XmlRpc.h"

#include "links/feeds/RSS_Feed.h"

#include "desktop/file/XmlDocument.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QSslSocket>
#include <QUrl>

namespace {

constexpr int kSchemeLimit = 20;
constexpr int kHostLimit = 256;
constexpr int kPathLimit = 1024;
constexpr int kPieceSize = 511;
// Roughly the longest a cancel goes unnoticed while a reply is awaited.
constexpr int kWaitSliceMs = 100;

// The colon is included so that a host is scanned together with its port; ParseXmlRpcHost
// separates them afterwards. The first other character, usually a slash, ends the host.
bool isHostChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u':';
}

// The colon that ends a scheme: the first one, followed by "//". A name, a
// colon and a number is a host with its port.
qsizetype schemeColon(const QString &text)
{
    // In "MyHost:8080/rpc" the first colon is followed by a digit, so there is no scheme and the
    // result is -1. A colon in first place has no scheme before it and is refused too.
    const qsizetype colon = text.indexOf(u':');
    return colon > 0 && QStringView(text).mid(colon + 1).startsWith(u"//") ? colon : -1;
}

// The host as the caller wrote it (case kept), without scheme and port.
QString hostAsWritten(const QString &hostText)
{
    // Follows the same steps as ParseXmlRpcHost but on the original text and stopping at the port:
    // "MyHost:8080/rpc" gives "MyHost". A change to the splitting there belongs here as well.
    const qsizetype colon = schemeColon(hostText);
    qsizetype at = colon < 0 ? 0 : colon + 1;
    if (QStringView(hostText).mid(at).startsWith(u"//"))
        at += 2;
    qsizetype end = at;
    while (end < hostText.size() && isHostChar(hostText[end]) && hostText[end] != u':')
        ++end;
    return hostText.mid(at, qMin<qsizetype>(end - at, kHostLimit));
}

// Reduces Qt's errors to the codes XmlRpcErrorText can word. Whatever is not listed, including a
// peer that closed the line, is reported as a reset connection.
int socketErrorNumber(const QAbstractSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::HostNotFoundError:
        return kXmlRpcUnknownHost;
    case QAbstractSocket::ConnectionRefusedError:
        return kXmlRpcRefused;
    case QAbstractSocket::SocketTimeoutError:
        return kXmlRpcTimedOut;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return kXmlRpcSecureFailure;
    default:
        return kXmlRpcConnectionReset;
    }
}

// `closed` is kept apart from `timedOut` because it is no failure while a body is read: it is how
// a server ends a reply without a length.
enum class Wait { ready, closed, cancelled, timedOut };

// Waits for bytes in slices so that a cancel is seen while the peer is silent.
Wait waitReadable(QSslSocket &socket, int timeoutMs, IXmlRpcProgress *progress)
{
    // waitForReadyRead waits for new data, so bytes already in the buffer must be noticed first or
    // the call would sit waiting beside them.
    if (socket.bytesAvailable() > 0)
        return Wait::ready;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (progress && progress->IsCancelled())
            return Wait::cancelled;
        // The buffer is looked at before the connection state, so that last bytes arriving
        // together with the close are still handed out.
        if (socket.waitForReadyRead(kWaitSliceMs) || socket.bytesAvailable() > 0)
            return Wait::ready;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return Wait::closed;
        if (deadline.hasExpired())
            return Wait::timedOut;
    }
}

struct Exchange
{
    QSslSocket socket;
    // Bounds a single wait (connecting, a write, a silent peer), not the whole call; `reply`
    // limits the answer as a whole.
    int timeoutMs = kXmlRpcTimeoutMs;
    // Set once the request is sent: the whole reply's deadline.
    QDeadlineTimer reply { QDeadlineTimer::Forever };
    IXmlRpcProgress *progress = nullptr;
    bool cancelled = false;
    // Stays 0 when a line ends early because the peer closed or the limit was reached, so a failed
    // readLine does not imply an error code.
    int error = 0;

    bool replyExpired() const { return !reply.isForever() && reply.hasExpired(); }
    int waitMs() const
    {
        // Once the reply deadline runs, a wait may not outlast it: with a timeout of 30000 and
        // 4200 ms left, the wait is 4200. The lower bound keeps the value from going negative.
        return reply.isForever() ? timeoutMs
                                 : int(qBound(qint64(0), reply.remainingTime(), qint64(timeoutMs)));
    }

    // One line up to its line feed (kept), at most `limit` bytes; false when
    // the line could not be read whole.
    bool readLine(QByteArray *line, int limit)
    {
        // Takes one character at a time so that nothing past the line feed is consumed; what
        // follows belongs to the next line or to the body. A limit of zero or less fails at once.
        while (line->size() < limit) {
            // Checked for every byte because waitReadable returns immediately while data is
            // buffered. A peer that sends slowly but steadily would otherwise never meet the
            // deadline.
            if (replyExpired()) {
                error = kXmlRpcTimedOut;
                return false;
            }
            const Wait w = waitReadable(socket, waitMs(), progress);
            if (w != Wait::ready) {
                cancelled = w == Wait::cancelled;
                if (w == Wait::timedOut)
                    error = kXmlRpcTimedOut;
                return false;
            }
            char c = 0;
            if (!socket.getChar(&c))
                return false;
            line->append(c);
            if (c == '\n')
                return true;
        }
        return false;
    }

    bool connectTo(const QString &host, int port)
    {
        // XmlRpcCall sets up the proxy tunnel itself; without this line Qt could apply the
        // application's proxy on top of it.
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(host, quint16(port));
        if (!socket.waitForConnected(timeoutMs)) {
            error = socketErrorNumber(socket);
            return false;
        }
        return true;
    }

    bool sendAll(const QByteArray &bytes)
    {
        socket.write(bytes);
        // write() just queues the bytes, so they have to be waited out before the reply is read.
        // The timeout starts again with each wait, and progress is not asked for a cancel here.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(timeoutMs)) {
                error = socketErrorNumber(socket);
                return false;
            }
        }
        return true;
    }
};

// Reports the coming stage and then asks for a cancel. Without a progress object the call cannot
// be cancelled and this returns false.
bool cancelledAt(IXmlRpcProgress *progress, const QString &text, bool step)
{
    if (!progress)
        return false;
    if (step)
        progress->StepIt();
    progress->SetStatus(text);
    return progress->IsCancelled();
}

int contentLength(const QByteArray &header)
{
    // Splitting at the line feed leaves a carriage return that trimmed() removes: "Content-Length:
    // 512\r" gives 512. The first such line decides; a negative or unreadable number counts as no
    // length, and the body then runs to the close of the connection.
    for (const QByteArray &line : header.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int n = line.mid(colon + 1).trimmed().toInt(&ok);
            return ok && n >= 0 ? n : -1;
        }
    }
    return -1;
}

// The reply as a document; false when it is not XML.
bool loadReply(const QByteArray &body, CXmlDocument &doc)
{
    return !body.isEmpty() && doc.SetDoc(DecodeXmlBytes(body));
}

// From the top: each name in turn as an element under the one before.
bool walk(CXmlDocument &doc, std::initializer_list<const char *> names)
{
    // The first name is looked for at the top level, so it needs no IntoElement before it. On
    // success the cursor rests on the last name, not inside it; callers enter it themselves. On
    // failure it stays wherever the search stopped.
    bool first = true;
    for (const char *name : names) {
        if (!first && !doc.IntoElement())
            return false;
        if (!doc.FindElement(QLatin1String(name)))
            return false;
        first = false;
    }
    return true;
}

// Inside the current "value": the text of its `kind` element.
bool valueText(CXmlDocument &doc, std::initializer_list<const char *> kinds, QString *text)
{
    if (!doc.IntoElement())
        return false;
    bool found = false;
    for (const char *kind : kinds) {
        if (doc.FindElement(QLatin1String(kind))) {
            *text = doc.GetData();
            found = true;
            break;
        }
    }
    // Leaves the value whether or not a kind was found, so the cursor is back on the "value" that
    // readMember expects.
    doc.OutOfElement();
    return found;
}

// Inside the current "member": its name and, when its value holds one of
// `kinds`, the value's text.
bool readMember(CXmlDocument &doc, QString *name, std::initializer_list<const char *> kinds, QString *text)
{
    if (!doc.IntoElement())
        return false;
    bool ok = doc.FindElement(QStringLiteral("name"));
    if (ok)
        *name = doc.GetData();
    // The value is searched for after the name. *name may already be set when this fails, so
    // callers must look at the result first. The cursor returns to the member either way, which
    // lets the next FindElement reach its sibling.
    ok = ok && doc.FindElement(QStringLiteral("value")) && valueText(doc, kinds, text);
    doc.OutOfElement();
    return ok;
}

} // namespace

// For "MyHost:8080/rpc" the result is scheme HTTP, host "MYHOST", port 8080 and object path
// "/rpc". Scheme and host come from the upper-case copy, so they can be compared directly; the
// path is cut from the original because its case matters to the server.
XmlRpcTarget ParseXmlRpcHost(const QString &hostText)
{
    XmlRpcTarget target;
    const QString upper = hostText.toUpper();
    qsizetype at = 0;
    const qsizetype colon = schemeColon(upper);
    target.scheme = QStringLiteral("HTTP");
    if (colon >= 0) {
        target.scheme = upper.left(qMin<qsizetype>(colon, kSchemeLimit));
        at = colon + 1;
    }
    if (QStringView(upper).mid(at).startsWith(u"//"))
        at += 2;
    qsizetype end = at;
    while (end < upper.size() && isHostChar(upper[end]))
        ++end;
    QString host = upper.mid(at, qMin<qsizetype>(end - at, kHostLimit));
    target.objectPath = hostText.mid(end, kPathLimit);
    // The scheme's usual port holds unless the host text names one; the port is then cut off so
    // that `host` is the bare name.
    target.port = target.scheme == QLatin1String("HTTPS") ? 443 : 80;
    const qsizetype portColon = host.indexOf(u':');
    if (portColon >= 0) {
        target.port = QStringView(host).mid(portColon + 1).toInt();
        host.truncate(portColon);
    }
    target.host = host;
    return target;
}

bool XmlRpcTargetIsPrivate(const QString &hostText)
{
    const XmlRpcTarget target = ParseXmlRpcHost(hostText);
    // HTTPS encrypts the exchange wherever it goes; plain HTTP qualifies just when it stays on
    // this machine.
    if (target.scheme == QLatin1String("HTTPS"))
        return true;
    if (target.scheme != QLatin1String("HTTP"))
        return false;
    const QString host = target.host.toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // A host name is not a numeric address and makes this null, so names other than localhost give
    // false without being looked up.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QByteArray BuildXmlRpcRequest(
    const QString &path, const QString &hostText, const QString &method, const QList<CXmlRpcValue> &params)
{
    // The body is built first because the header has to state its size, counted in UTF-8 bytes: a
    // single "é" adds two.
    QByteArray body = "<?xml version=\"1.0\"?>\r\n<methodCall>\r\n<methodName>";
    body += method.toUtf8();
    body += "</methodName>\r\n<params>";
    for (const CXmlRpcValue &value : params) {
        body += "<param>";
        body += FormatXmlRpcValue(value).toUtf8();
        body += "</param>";
    }
    body += "</params></methodCall>\r\n";

    // The Host line names the port actually used, not always 80.
    const XmlRpcTarget target = ParseXmlRpcHost(hostText);
    QByteArray request = "POST " + path.toUtf8() + " HTTP/1.1\r\nUser-Agent: Velunor Bookmark\r\nHost: ";
    // target.host is in upper case, so the name is taken again from the caller's text.
    request += hostAsWritten(hostText).toUtf8();
    request += ":" + QByteArray::number(target.port) + "\r\n";
    request += "Content-Type: text/xml\r\nContent-length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return request + body;
}

QString SystemXmlRpcProxy(const QString &host, int port)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toLower());
    url.setPort(port);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    // The first HTTP proxy with a name is used; direct and SOCKS entries are passed over, as the
    // caller speaks CONNECT. An empty result means a direct connection.
    for (const QNetworkProxy &proxy : proxies) {
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
            return QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
    }
    return QString();
}

int XmlRpcCall(const QString &path, const QString &hostText, const QString &method,
    const QList<CXmlRpcValue> &params, QByteArray *header, QByteArray *body, IXmlRpcProgress *progress,
    const XmlRpcOptions &options)
{
    // Both outputs are emptied now and filled at the very end, so every early return leaves them
    // empty.
    header->clear();
    body->clear();
    const XmlRpcTarget target = ParseXmlRpcHost(hostText);
    const bool secure = target.scheme == QLatin1String("HTTPS");
    if (!secure && target.scheme != QLatin1String("HTTP"))
        return kXmlRpcNotHttp;

    Exchange x;
    x.timeoutMs = options.timeoutMs;
    x.progress = progress;
    const QString quoted = QStringLiteral("\"%1\"").arg(hostText);
    if (cancelledAt(progress, QStringLiteral("Connecting to %1").arg(quoted), false))
        return 0;
    if (target.host.isEmpty())
        return kXmlRpcUnknownHost;

    // An option that is set overrides the system, even when it is an empty text: that forces a
    // direct connection. The system's setting is asked just when the option is absent.
    const QString proxy = options.proxy ? *options.proxy : SystemXmlRpcProxy(target.host, target.port);
    if (!proxy.isEmpty()) {
        const qsizetype colon = proxy.lastIndexOf(u':');
        const QString name = colon < 0 ? proxy : proxy.left(colon);
        const int port = colon < 0 ? 0 : QStringView(proxy).mid(colon + 1).toInt();
        if (!x.connectTo(name, port))
            return x.error;
        const QByteArray hostPort = target.host.toUtf8() + ":" + QByteArray::number(target.port);
        // The tunnel is used for plain HTTP too, so the request sent later is the same as over a
        // direct connection.
        if (!x.sendAll("CONNECT " + hostPort + " HTTP/1.1\r\nhost: " + hostPort + "\r\n\r\n"))
            return x.error;
        QByteArray status;
        if (!x.readLine(&status, kXmlRpcHeaderLimit))
            return x.cancelled ? 0 : kXmlRpcTunnelRefused;
        // The code is the second word of the status line, as in "HTTP/1.1 200 Connection
        // established".
        const qsizetype blank = status.indexOf(' ');
        if (blank < 0 || !status.mid(blank + 1).startsWith("200"))
            return kXmlRpcTunnelRefused;
        // The rest of the proxy's header must be read up to its blank line; otherwise it would be
        // taken for the start of the server's own answer.
        for (;;) {
            QByteArray line;
            if (!x.readLine(&line, kXmlRpcHeaderLimit))
                return x.cancelled ? 0 : kXmlRpcTunnelRefused;
            if (line.trimmed().isEmpty())
                break;
        }
    } else if (!x.connectTo(target.host.toLower(), target.port)) {
        return x.error;
    }
    if (secure) {
        // Through a tunnel the socket was connected to the proxy's name, so the certificate must
        // be checked against the target instead. This has to be set before encryption starts.
        x.socket.setPeerVerifyName(target.host.toLower());
        x.socket.startClientEncryption();
        if (!x.socket.waitForEncrypted(x.timeoutMs))
            return kXmlRpcSecureFailure;
    }

    if (cancelledAt(progress, QStringLiteral("Sending request to %1").arg(quoted), true))
        return 0;
    if (!x.sendAll(BuildXmlRpcRequest(path, hostText, method, params)))
        return x.error;
    if (cancelledAt(progress, QStringLiteral("Receiving replay from %1").arg(quoted), true))
        return 0;
    // The clock for the answer starts after the request has gone out. The minimum of 1 guards
    // against -1, which QDeadlineTimer takes as "never expires".
    x.reply = QDeadlineTimer(qMax(1, options.replyLimitMs));

    QByteArray head;
    for (;;) {
        QByteArray line;
        // The allowance shrinks by what was already read, so the limit holds for all header lines
        // together, not for one line.
        const bool whole = x.readLine(&line, kXmlRpcHeaderLimit - int(head.size()));
        head += line;
        if (x.cancelled)
            return 0;
        if (!whole || line == "\n" || line == "\r\n")
            break;
    }
    if (x.error != 0)
        return x.error;

    // A keep-alive server leaves the line open: its length ends the body.
    const int expected = contentLength(head);
    // With a length of 300 the loop stops after 300 bytes, even on an open line; with none it runs
    // until the peer closes or the limit is reached. A length of 0 skips it.
    const int limit = expected >= 0 ? qMin(expected, kXmlRpcBodyLimit) : kXmlRpcBodyLimit;
    QByteArray content;
    // Every byte on the line counts toward the length, also those a piece
    // drops after its first zero.
    qint64 received = 0;
    while (received < limit) {
        // Needed besides the wait, which does not look at the time while bytes are at hand.
        if (x.replyExpired())
            return kXmlRpcTimedOut;
        const Wait w = waitReadable(x.socket, x.waitMs(), progress);
        if (w == Wait::cancelled)
            return 0;
        if (w == Wait::timedOut)
            return kXmlRpcTimedOut;
        if (w == Wait::closed)
            break;
        const QByteArray piece = x.socket.read(qMin<qint64>(kPieceSize, limit - received));
        if (piece.isEmpty())
            break;
        received += piece.size();
        const qsizetype zero = piece.indexOf('\0');
        content += zero < 0 ? piece : piece.first(zero);
    }
    x.socket.abort();
    if (progress)
        progress->StepIt();
    *header = head;
    *body = content;
    return 0;
}

QString XmlRpcErrorText(int code)
{
    switch (code) {
    case kXmlRpcTunnelRefused:
        return QStringLiteral("The proxy server refused the connection.");
    case kXmlRpcNotHttp:
        return QStringLiteral("An address incompatible with the requested protocol was used.");
    case kXmlRpcConnectionReset:
        return QStringLiteral("An existing connection was forcibly closed by the remote host.");
    case kXmlRpcTimedOut:
        return QStringLiteral(
            "A connection attempt failed because the connected party did not properly respond "
            "after a period of time.");
    case kXmlRpcRefused:
        return QStringLiteral("No connection could be made because the target machine actively refused it.");
    case kXmlRpcUnknownHost:
        return QStringLiteral("No such host is known.");
    case kXmlRpcSecureFailure:
        return QStringLiteral("A security error occurred.");
    // An unlisted code is shown with its number, so it can still be reported.
    default:
        return QStringLiteral("Error %1.").arg(code);
    }
}

bool XmlRpcIsFault(const QByteArray &body)
{
    CXmlDocument doc;
    return loadReply(body, doc) && walk(doc, { "methodResponse", "fault" });
}

bool XmlRpcIsResponse(const QByteArray &body)
{
    CXmlDocument doc;
    return loadReply(body, doc) && walk(doc, { "methodResponse", "params" });
}

// Expects faultCode as the first member and faultString after it. When the second part fails,
// *faultCode has already been written, so neither output counts unless the result is true.
bool XmlRpcGetFault(const QByteArray &body, QString *faultText, int *faultCode)
{
    CXmlDocument doc;
    if (!loadReply(body, doc) || !walk(doc, { "methodResponse", "fault", "value", "struct", "member" }))
        return false;
    QString name;
    QString text;
    if (!readMember(doc, &name, { "int", "i4" }, &text) || name != QLatin1String("faultCode"))
        return false;
    *faultCode = text.trimmed().toInt();
    if (!doc.FindElement(QStringLiteral("member")) || !readMember(doc, &name, { "string" }, &text)
        || name != QLatin1String("faultString"))
        return false;
    *faultText = text;
    return true;
}

QString XmlRpcGetEncoding(const QByteArray &body)
{
    // Looks at the same first 200 bytes as DecodeXmlBytes; empty when no encoding is declared
    // there.
    return DeclaredXmlEncoding(QString::fromLatin1(body.first(qMin<qsizetype>(200, body.size()))));
}

// Expects an array of structs whose name, description and id are strings, the id being turned into
// a number here. Records are appended, and the result is the size of the list including what it
// held before; 0 when the reply has another shape.
int XmlRpcParseList(const QByteArray &body, QList<XmlRpcRecord> *list)
{
    CXmlDocument doc;
    if (!loadReply(body, doc) || !walk(doc, { "methodResponse", "params", "param", "value", "array", "data" })
        || !doc.IntoElement())
        return 0;
    while (doc.FindElement(QStringLiteral("value"))) {
        if (!doc.IntoElement())
            continue;
        if (doc.FindElement(QStringLiteral("struct")) && doc.IntoElement()) {
            XmlRpcRecord record;
            int count = 0;
            while (doc.FindElement(QStringLiteral("member"))) {
                QString name;
                QString text;
                if (!readMember(doc, &name, { "string" }, &text))
                    continue;
                if (name == QLatin1String("name"))
                    record.name = text;
                else if (name == QLatin1String("description"))
                    record.description = text;
                else if (name == QLatin1String("id"))
                    record.id = text.trimmed().toInt();
                else
                    continue;
                // A record is stored when its third known member has been read; a struct with just
                // two of them adds nothing. Unknown members are skipped without being counted.
                if (++count == 3) {
                    list->append(record);
                    count = 0;
                }
            }
            doc.OutOfElement();
        }
        // Two levels were entered, the value and its struct, and both must be left for the loop to
        // find the next value.
        doc.OutOfElement();
    }
    return int(list->size());
}

bool XmlRpcParseRssFile(const QByteArray &body, QString *title, QString *rssFile)
{
    CXmlDocument doc;
    if (!loadReply(body, doc) || !walk(doc, { "methodResponse", "params", "param", "value", "struct" })
        || !doc.IntoElement())
        return false;
    while (doc.FindElement(QStringLiteral("member"))) {
        QString name;
        QString text;
        if (!readMember(doc, &name, { "string" }, &text))
            continue;
        // The search ends at the file, so a title is picked up just when it stands before it.
        // *title may be set even when the result is false.
        if (name == QLatin1String("rssfile")) {
            *rssFile = text;
            return true;
        }
        if (name == QLatin1String("title"))
            *title = text;
    }
    return false;
}
