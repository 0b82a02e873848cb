// The helper's extension in Debian's Chromium, headless: it loads unpacked,
// its service worker starts, its eight entries go into the menu, and a click
// goes through the native host to a desktop of the test's own. The test talks
// to the worker through the browser's DevTools protocol.
#include "tests/support/GTestQt.h"

#include "tests/axhelper/RecordedDesktop.h"

#include "axhelper/browser/BrowserHosts.h"
#include "desktop/requests/DesktopRequests.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <random>

namespace {

// Milliseconds allowed to a single wait, not to the whole test. Each readUntil call starts a fresh
// deadline, so several slow steps in a row can take well over 30 seconds.
constexpr int kWaitMs = 30000;

// Everything the socket gives before the deadline or until `done` holds.
bool readUntil(QTcpSocket &socket, QByteArray &buffer, const std::function<bool()> &done)
{
    QDeadlineTimer deadline(kWaitMs);
    // The condition is tried before the first read, because the buffer may already hold what is
    // wanted from an earlier call. Waiting on the socket first would then stall until the
    // deadline.
    while (!done()) {
        // A peer that closes the connection also makes waitForReadyRead fail, so this ends early
        // instead of sitting out the time.
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        // This may take more than `done` needs. The surplus stays in the caller's buffer, which
        // must therefore live as long as the connection is read.
        buffer += socket.readAll();
    }
    return true;
}

// Gives the body of the reply, or nothing when there was no connection or no complete answer.
// Nothing parses to an empty target list, so the polling caller just tries again.
QByteArray httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(kWaitMs))
        return {};
    // The browser builds the targets' addresses from this Host.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    // The browser keeps the connection open: the body ends by its length.
    auto whole = [&] {
        const qsizetype end = reply.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        // Header names may come in any case, so the search runs on a lower-case copy.
        const QByteArray head = reply.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // The 15 skips "content-length:" itself and the 4 the blank line after the head. With a
        // head of 80 bytes and a stated length of 20, the reply is whole once it has 104 bytes.
        return at >= 0
            && reply.size() - end - 4 >= head.mid(at + 15).split('\r').first().trimmed().toLongLong();
    };
    if (!readUntil(socket, reply, whole))
        return {};
    return reply.mid(reply.indexOf("\r\n\r\n") + 4);
}

// A DevTools session on one target over a WebSocket of our own making:
// frames from us masked, theirs not.
class DevToolsSession
{
public:
    bool open(const QUrl &url)
    {
        m_socket.connectToHost(url.host(), quint16(url.port()));
        if (!m_socket.waitForConnected(kWaitMs))
            return false;
        m_socket.write("GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: " + url.authority().toUtf8()
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
              "dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n");
        if (!readUntil(m_socket, m_buffer, [&] { return m_buffer.contains("\r\n\r\n"); }))
            return false;
        const qsizetype end = m_buffer.indexOf("\r\n\r\n") + 4;
        // Read before the handshake is cut from the buffer, as the status line goes with it.
        const bool upgraded = m_buffer.startsWith("HTTP/1.1 101");
        // Just the handshake goes. Bytes behind it already belong to the first frame and are left
        // for receive().
        m_buffer.remove(0, end);
        return upgraded;
    }

    // The value of an expression (a promise's result), or the exception's text.
    QJsonValue evaluate(const QString &expression, QString *error)
    {
        // Counted up before use, so the ids start at 1. A message without an id reads as 0 below
        // and cannot be taken for an answer.
        const int id = ++m_lastId;
        send(QJsonObject { { "id", id }, { "method", "Runtime.evaluate" },
            { "params",
                QJsonObject {
                    { "expression", expression }, { "awaitPromise", true }, { "returnByValue", true } } } });
        for (;;) {
            const QJsonObject reply = receive();
            if (reply.isEmpty()) {
                *error = QStringLiteral("no answer from the browser");
                return {};
            }
            // Events, and late answers to a call that had already timed out, are passed over until
            // the one with this call's id comes.
            if (reply.value("id").toInt() != id)
                continue;
            const QJsonObject result = reply.value("result").toObject();
            // Covers a thrown exception and a rejected promise alike. The error text is set on
            // failure and not cleared on success, so a caller that tests it afterwards has to pass
            // in an empty string.
            if (result.contains("exceptionDetails")) {
                *error
                    = QString::fromUtf8(QJsonDocument(result.value("exceptionDetails").toObject()).toJson());
                return {};
            }
            // The outer result is the protocol's reply, the inner one describes the JavaScript
            // value, and returnByValue puts the value itself inside that.
            return result.value("result").toObject().value("value");
        }
    }

private:
    void send(const QJsonObject &message)
    {
        const QByteArray payload = QJsonDocument(message).toJson(QJsonDocument::Compact);
        // The first byte marks a text frame that is also the last of its message, so a message
        // goes out as one frame.
        QByteArray frame("\x81", 1);
        // Lengths below 126 fit into the second byte beside the mask bit. Longer ones put 126
        // there and the length in two bytes, high byte first: 300 goes out as FE 01 2C. Two bytes
        // reach to 65535, which bounds the expressions that can be sent.
        if (payload.size() < 126) {
            frame += char(0x80 | payload.size());
        } else {
            frame += char(0x80 | 126);
            frame += char((payload.size() >> 8) & 0xFF);
            frame += char(payload.size() & 0xFF);
        }
        const quint32 mask = std::random_device {}();
        const char key[4] = { char(mask), char(mask >> 8), char(mask >> 16), char(mask >> 24) };
        // The key travels ahead of the payload, and the browser applies the same XOR again to get
        // the text back.
        frame.append(key, 4);
        for (qsizetype i = 0; i < payload.size(); ++i)
            frame += char(payload[i] ^ key[i % 4]);
        m_socket.write(frame);
        m_socket.flush();
    }

    // Joins the payloads of frames until one has the final bit. An empty object means that time
    // ran out or the text was no JSON object, and evaluate() reports both as no answer.
    QJsonObject receive()
    {
        QByteArray message;
        for (;;) {
            qsizetype header = 2;
            quint64 length = 0;
            const bool whole = readUntil(m_socket, m_buffer, [&] {
                if (m_buffer.size() < 2)
                    return false;
                length = quint8(m_buffer[1]) & 0x7F;
                // The header grows with the form of the length. For 7E 01 2C in bytes 1 to 3,
                // header is 4 and length 300, so the frame is whole at 304 bytes. Both values are
                // worked out afresh on each call, as more bytes arrive between calls.
                header = length == 126 ? 4 : length == 127 ? 10 : 2;
                if (m_buffer.size() < header)
                    return false;
                // In the eight-byte form the starting 127 is shifted out completely by the eight
                // shifts, so it leaves no trace in the length.
                if (length == 126)
                    length = (quint64(quint8(m_buffer[2])) << 8) | quint8(m_buffer[3]);
                else if (length == 127)
                    for (int i = 0; i < 8; ++i)
                        length = (length << 8) | quint8(m_buffer[2 + i]);
                return quint64(m_buffer.size()) >= header + length;
            });
            if (!whole)
                return {};
            const bool fin = quint8(m_buffer[0]) & 0x80;
            message += m_buffer.mid(header, qsizetype(length));
            m_buffer.remove(0, header + qsizetype(length));
            if (fin)
                return QJsonDocument::fromJson(message).object();
        }
    }

    QTcpSocket m_socket;
    // Bytes received but not yet used, shared by the handshake and the frames after it.
    QByteArray m_buffer;
    int m_lastId = 0;
};

} // namespace

TEST(BrowserExtension, ChromiumLoadsItAndAClickReachesTheDesktop)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "chromium is not installed (tools/setup installs it)";
    const QString extension = vrtest::binDir() + QStringLiteral("/browser-extension");
    // An extension folder that was not built fails here at once, not later as a worker that fails
    // to appear.
    ASSERT_TRUE(QFileInfo::exists(extension + QStringLiteral("/entries.json")));

    // The browser's own folder, with the host manifest where Chromium looks
    // for a user's hosts.
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    ASSERT_TRUE(browser_hosts::install(
        { { browser_hosts::Browser::Chromium, profile.path() + QStringLiteral("/NativeMessagingHosts") } },
        vrtest::binDir() + QStringLiteral("/vraxint")));

    RecordedDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.manager->errorString().toStdString();
    QStringList &got = desktop.got;

    QProcess browser;
    // The browser and the native host it starts inherit this environment, so neither gets an X
    // display or a forced Qt platform from the developer's session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    browser.setProcessEnvironment(env);
    // Merged, so that the readAll() in the failure messages below shows the browser's error output
    // too.
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start(chromium,
        { QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
            QStringLiteral("--remote-debugging-port=0"), QStringLiteral("--load-extension=") + extension,
            QStringLiteral("--disable-features=DisableLoadExtensionCommandLineSwitch"),
            QStringLiteral("about:blank") });
    ASSERT_TRUE(browser.waitForStarted(kWaitMs));
    // A failed ASSERT leaves the test at once, so the browser is stopped by a guard. Declared
    // after the process and the profile, it runs before either is destroyed, and the folder is
    // removed after the browser has had its time to end.
    auto stop = qScopeGuard([&] {
        browser.terminate();
        if (!browser.waitForFinished(10000))
            browser.kill();
        browser.waitForFinished(10000);
    });

    // The port the browser chose, then the extension's worker among its targets.
    const QString portFile = profile.path() + QStringLiteral("/DevToolsActivePort");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(portFile).size() > 0; }, kWaitMs))
        << browser.readAll().constData();
    QFile file(portFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The port stands alone on the first line, and the rest of the file is not needed.
    const quint16 port = quint16(file.readLine().trimmed().toUInt());
    const QString worker = QStringLiteral("chrome-extension://%1/background.js")
                               .arg(QLatin1String(browser_hosts::kChromiumExtensionId));
    QUrl socketUrl;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each round asks for the list anew, since the worker joins the targets some time
            // after the port opens. socketUrl stays invalid until a target matches both type and
            // address.
            for (const QJsonValue &t : QJsonDocument::fromJson(httpGet(port, "/json/list")).array()) {
                const QJsonObject target = t.toObject();
                if (target.value("type").toString() == QLatin1String("service_worker")
                    && target.value("url").toString() == worker)
                    socketUrl = QUrl(target.value("webSocketDebuggerUrl").toString());
            }
            return socketUrl.isValid();
        },
        kWaitMs))
        << "the extension's service worker did not start: " << browser.readAll().constData();

    DevToolsSession session;
    ASSERT_TRUE(session.open(socketUrl));
    QString error;
    // The worker's target is listed before its script has run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // For a name not yet declared, typeof gives "undefined" instead of throwing, so
            // polling too early does not leave an exception's text in `error`.
            return session.evaluate(QStringLiteral("typeof handleClick"), &error).toString() == "function";
        },
        kWaitMs))
        << error.toStdString();
    const QJsonValue ids = session.evaluate(QStringLiteral("buildMenu().then(ids => ids.join(','))"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(ids.toString(),
        QStringLiteral("VrDesktop,VrDesktopP,VrDesktopF,VrLink,VrLinkRSS,VrLinkRSSCont,VrLinkP,VrLinkF"));

    // A click on a link in a frame, as the menu hands it to the worker.
    const QJsonValue reply = session.evaluate(
        QStringLiteral(
            "handleClick({menuItemId: 'VrLinkRSS', frameId: 3, pageUrl: 'http://127.0.0.1:8080/news.html', "
            "frameUrl: 'http://127.0.0.2:8080/side.html', linkUrl: 'http://127.0.0.1:8080/feed.xml'}, "
            "{title: 'News', url: 'http://127.0.0.1:8080/news.html'}).then(r => JSON.stringify(r))"),
        &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The status has come back from the native host through the worker, so this covers the way out
    // and the way back.
    EXPECT_EQ(reply.toString(), QStringLiteral("{\"status\":\"sent\"}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, kWaitMs));
    // VrLinkRSS gives the 1 after the request's name. Then come address, name and parent, parted
    // by \b. The click carried no link text, so the name is empty and two \b meet, and the parent
    // is the frame clicked in, not the page.
    EXPECT_EQ(got,
        QStringList { QStringLiteral("ZR_ADDURLTOVELUNORLINK 1 http://127.0.0.1:8080/feed.xml\b\b"
                                     "http://127.0.0.2:8080/side.html") });
}
