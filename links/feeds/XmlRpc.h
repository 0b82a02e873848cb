#pragma once
// The client of the news-search service: an XML-RPC method call written by
// hand, sent as one HTTP/1.1 POST over a blocking socket (through the
// system proxy's CONNECT tunnel when one is set, over TLS with the
// certificate checked for "https://" hosts), and parsers for the reply
// shapes the wizards need.
//
// Errors: XmlRpcCall answers 0 after an exchange and after a cancel (the
// outputs then stay empty), kXmlRpcTunnelRefused when the proxy refuses the
// tunnel, and otherwise a socket error number (below); it shows
// nothing itself. The parsers answer 0 for anything not of their shape.
// Threading: XmlRpcCall blocks its thread; run it on a worker. It keeps no
// state between calls; the progress object is called on the calling thread.

#include "links/feeds/XmlRpcValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The path of the service's XML-RPC endpoint.
inline constexpr char kXmlRpcPath[] = "/RPC";
// The proxy refused the tunnel (or its answer could not be read).
constexpr int kXmlRpcTunnelRefused = -1;
// Socket errors, numbered as the Windows sockets number them.
constexpr int kXmlRpcNotHttp = 10047; // WSAEAFNOSUPPORT: a scheme other than HTTP(S)
constexpr int kXmlRpcConnectionReset = 10054; // WSAECONNRESET
constexpr int kXmlRpcTimedOut = 10060; // WSAETIMEDOUT
constexpr int kXmlRpcRefused = 10061; // WSAECONNREFUSED
constexpr int kXmlRpcUnknownHost = 11001; // WSAHOST_NOT_FOUND
// The TLS handshake or the certificate check failed.
constexpr int kXmlRpcSecureFailure = 12175;
// A reply stops at this size; the header at kXmlRpcHeaderLimit.
constexpr int kXmlRpcBodyLimit = 1000000;
constexpr int kXmlRpcHeaderLimit = 100000;
// Silence this long on the line ends the call with WSAETIMEDOUT.
constexpr int kXmlRpcTimeoutMs = 30000;
// The reply as a whole must come within this (a server dripping a byte now
// and then ends with WSAETIMEDOUT too).
constexpr int kXmlRpcReplyLimitMs = 120000;

// What the call tells the progress window and asks of it.
class IXmlRpcProgress
{
public:
    virtual ~IXmlRpcProgress() = default;
    virtual void SetStatus(const QString &text) = 0;
    virtual void StepIt() = 0;
    // Read before connecting, sending and receiving, and while waiting.
    virtual bool IsCancelled() const = 0;
};

struct XmlRpcOptions
{
    int timeoutMs = kXmlRpcTimeoutMs;
    int replyLimitMs = kXmlRpcReplyLimitMs;
    // "name:port" of the HTTP proxy; unset asks the system's settings.
    std::optional<QString> proxy;
};

struct XmlRpcRecord
{
    QString name;
    QString description;
    int id = 0;
};

// The parts a host text names.
struct XmlRpcTarget
{
    QString scheme; // upper case
    QString host; // upper case, without the port
    int port = 80;
    QString objectPath; // the rest, in the caller's case
};
XmlRpcTarget ParseXmlRpcHost(const QString &hostText);
// Account data may go to the target: over TLS, or to this machine.
bool XmlRpcTargetIsPrivate(const QString &hostText);

// The request bytes (header and body) exactly as sent.
QByteArray BuildXmlRpcRequest(
    const QString &path, const QString &hostText, const QString &method, const QList<CXmlRpcValue> &params);
// The proxy the system names for plain HTTP to the host, as "name:port";
// empty without one.
QString SystemXmlRpcProxy(const QString &host, int port);

int XmlRpcCall(const QString &path, const QString &hostText, const QString &method,
    const QList<CXmlRpcValue> &params, QByteArray *header, QByteArray *body, IXmlRpcProgress *progress,
    const XmlRpcOptions &options = {});

// The words for a failure XmlRpcCall answered.
QString XmlRpcErrorText(int code);

bool XmlRpcIsFault(const QByteArray &body);
// A well-formed answer: methodResponse holding params.
bool XmlRpcIsResponse(const QByteArray &body);
bool XmlRpcGetFault(const QByteArray &body, QString *faultText, int *faultCode);
QString XmlRpcGetEncoding(const QByteArray &body);
// Appends the records found; the list's size, or 0 when the reply is not a
// list of structs.
int XmlRpcParseList(const QByteArray &body, QList<XmlRpcRecord> *list);
bool XmlRpcParseRssFile(const QByteArray &body, QString *title, QString *rssFile);
