// The HTTP client against a server the test runs on 127.0.0.1.

#include "platform/net/HttpClient.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RefusedPort.h"

#include <QTemporaryDir>

#include <map>

using pf::net::HttpClient;

namespace {

// What one send gave: its return code, the sink's bytes joined together and the number of sink
// calls. A result of 0 is success; the failures checked below are negative.
struct Fetch
{
    int result = 0;
    QByteArray body;
    int chunks = 0;
};

// The sink refers to the local f, so this relies on send making its sink calls before it returns.
// The sink always returns true, so an error seen here never comes from refused data. Body and
// chunks keep what arrived even when the result is an error.
Fetch fetch(HttpClient &client, const QString &url, const QString &user = {}, const QString &password = {},
    const HttpClient::Request &request = {})
{
    Fetch f;
    f.result = client.send(url, request, user, password, [&](const QByteArray &chunk) {
        f.body += chunk;
        ++f.chunks;
        return true;
    });
    return f;
}

struct StatusCase
{
    const char *name;
    int status;
    int expected;
};

class HttpClientStatus : public ::testing::TestWithParam<StatusCase>
{
};

} // namespace

TEST_P(HttpClientStatus, MapsTheAnswerToItsCode)
{
    const StatusCase c = GetParam();
    LocalHttpServer server(
        [&](const LocalHttpRequest &) { return LocalHttpServer::answer(c.status, "body"); });
    HttpClient client;
    const Fetch f = fetch(client, QString::fromLatin1(server.url("/page")));
    EXPECT_EQ(f.result, c.expected);
    // The server's own status stays readable after a failure: for 404 the result is -14 while
    // httpStatus() still gives 404.
    EXPECT_EQ(client.httpStatus(), c.status);
    if (c.expected == 0) {
        EXPECT_EQ(f.body, "body");
        EXPECT_EQ(client.contentLength(), 4);
    }
}

// Of these rows only 200 gives 0. HTTP counts 201 as a success too, but here it shares -8 with
// 500, while 404 and 407 have codes of their own. The row names end up in test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(Codes, HttpClientStatus,
    ::testing::Values(StatusCase { "ok", 200, 0 }, StatusCase { "notFound", 404, -14 },
        StatusCase { "serverError", 500, -8 }, StatusCase { "created", 201, -8 },
        StatusCase { "proxyAuth", 407, -12 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpClient, Authentication_CredentialsOfferedOnceThenRefused)
{
    // Basic authentication sends user:password in Base64, so this is the whole header value
    // expected for ann with the right password.
    const QByteArray good = "Basic " + QByteArray("ann:right").toBase64();
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.header("Authorization") == good)
            return LocalHttpServer::answer(200, "secret");
        return LocalHttpServer::answer(401, "no", "text/plain", "WWW-Authenticate: Basic realm=\"x\"\r\n");
    });
    const QString url = QString::fromLatin1(server.url("/private"));
    HttpClient client;
    EXPECT_EQ(fetch(client, url).result, -12) << "no user name: no credentials";
    // Without a user name the 401 is final: the server has seen one request and no retry.
    EXPECT_EQ(server.requests().size(), 1);

    const Fetch ok = fetch(client, url, QStringLiteral("ann"), QStringLiteral("right"));
    EXPECT_EQ(ok.result, 0);
    EXPECT_EQ(ok.body, "secret");

    const int before = server.requests().size();
    // The server refuses the wrong password however often it comes, so a client that met each 401
    // with another try would never end. It must give up after the credentials were refused once.
    EXPECT_EQ(fetch(client, url, QStringLiteral("ann"), QStringLiteral("wrong")).result, -12);
    EXPECT_EQ(server.requests().size() - before, 2) << "one try without, one with the credentials";
}

TEST(HttpClient, Redirect_IsFollowedAndReported)
{
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.path == "/old")
            return LocalHttpServer::answer(302, "", "text/html", "Location: /new\r\n");
        return LocalHttpServer::answer(200, "moved here");
    });
    HttpClient client;
    QList<int> events;
    client.setStatusCallback([&](int event, const QString &) { events.append(event); });
    const Fetch f = fetch(client, QString::fromLatin1(server.url("/old")));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.body, "moved here");
    EXPECT_EQ(client.finalUrl().path(), QStringLiteral("/new"));
    EXPECT_TRUE(events.contains(HttpClient::Redirected));
    EXPECT_TRUE(events.contains(HttpClient::Connecting));
}

TEST(HttpClient, Chunks_AreBoundedAndCancelIsSeenBetweenThem)
{
    const QByteArray big(10 * 1024, 'x');
    LocalHttpServer server([&](const LocalHttpRequest &) { return LocalHttpServer::answer(200, big); });
    const QString url = QString::fromLatin1(server.url("/big"));

    HttpClient client;
    HttpClient::Request small;
    small.chunkSize = 256;
    int largest = 0;
    qint64 total = 0;
    // 10240 bytes in pieces of at most 256 take at least 40 sink calls. The total shows that
    // nothing is lost in the splitting, the largest piece that the bound holds.
    EXPECT_EQ(client.send(url, small, {}, {},
                  [&](const QByteArray &c) {
                      largest = qMax(largest, int(c.size()));
                      total += c.size();
                      return true;
                  }),
        0);
    EXPECT_EQ(total, big.size());
    EXPECT_LE(largest, 256);

    pf::CancelToken cancel;
    int chunks = 0;
    // The sink cancels but still returns true, so -11 comes from the token and not from a refusing
    // sink, which would give -10. A single call means the token is looked at before a second chunk
    // is handed over.
    const int result = client.get(
        url, {}, {},
        [&](const QByteArray &) {
            ++chunks;
            cancel.cancel();
            return true;
        },
        cancel);
    EXPECT_EQ(result, -11);
    EXPECT_EQ(chunks, 1);
}

TEST(HttpClient, Errors_OfTheSinkLimitAndConnection)
{
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        return LocalHttpServer::answer(200, r.path == "/empty" ? QByteArray() : QByteArray(4000, 'y'));
    });
    HttpClient client;
    EXPECT_EQ(
        client.get(QString::fromLatin1(server.url("/x")), {}, {}, [](const QByteArray &) { return false; }),
        -10);
    HttpClient::Request limited;
    // The body of 4000 bytes passes this limit, which must give an error and not a shortened
    // success.
    limited.maxBytes = 1000;
    EXPECT_EQ(fetch(client, QString::fromLatin1(server.url("/x")), {}, {}, limited).result, -15);
    EXPECT_EQ(fetch(client, QString::fromLatin1(server.url("/empty"))).result, -13);

    const RefusedPort dead;
    ASSERT_NE(dead.port(), 0);
    EXPECT_EQ(fetch(client, QStringLiteral("http://%1/").arg(dead.hostAndPort())).result, -6);
}

TEST(HttpClient, Body_ShortOfItsLengthIsAReadFailure)
{
    const QByteArray feed(240, 'f');
    LocalHttpServer server([&](const LocalHttpRequest &) {
        // The connection closes after a fraction of the declared megabyte.
        return "HTTP/1.1 200 X\r\nContent-Type: text/xml\r\nContent-Length: 1048576\r\n\r\n" + feed;
    });
    HttpClient client;
    // Qt ends such a reply without an error now and then (more often on a
    // loaded machine), so the cut is asked for many times.
    std::map<int, int> results;
    // Counting by code shows a single stray result: one 0 among the thousand would leave 999 under
    // -9 and fail the comparison, with both counts printed.
    for (int i = 0; i < 1000; ++i)
        ++results[fetch(client, QString::fromLatin1(server.url("/cut"))).result];
    EXPECT_EQ(results, (std::map<int, int> { { -9, 1000 } }));
}

TEST(HttpClient, Body_LengthCountsOnlyThePlainBytesOnTheWire)
{
    // Decoded, these bytes are fewer than their compressed form.
    const QByteArray plain = QByteArray::fromHex("8f3ac1d27e0b9455");
    // qCompress puts a 4-byte length before the zlib data. HTTP's deflate coding is the zlib data
    // alone, so those bytes are cut off.
    const QByteArray deflated = qCompress(plain).mid(4);
    // The row tests something only if the wire form is the longer one: the sink gets 8 bytes while
    // Content-Length says more, and a client that compared these two would report a cut body.
    ASSERT_GT(deflated.size(), plain.size());
    struct Row
    {
        const char *path;
        QByteArray answer;
        QByteArray body;
    };
    const Row rows[] = {
        { "/exact", LocalHttpServer::answer(200, "whole"), "whole" },
        // A chunked body's length is its chunks', whatever else is declared.
        { "/chunked",
            "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\nContent-Length: 5000\r\nConnection: "
            "close\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
            "hello" },
        { "/deflated",
            "HTTP/1.1 200 X\r\nContent-Encoding: deflate\r\nContent-Length: "
                + QByteArray::number(deflated.size()) + "\r\nConnection: close\r\n\r\n" + deflated,
            plain },
    };
    // The handler refers to rows, so the table is declared before the server and outlives it. A
    // path outside the table gets 500, which the client turns into an error.
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        for (const Row &row : rows)
            if (r.path == row.path)
                return row.answer;
        return LocalHttpServer::answer(500, "?");
    });
    HttpClient client;
    for (const Row &row : rows) {
        const Fetch f = fetch(client, QString::fromLatin1(server.url(row.path)));
        EXPECT_EQ(f.result, 0) << row.path;
        EXPECT_EQ(f.body, row.body) << row.path;
    }
}

TEST(HttpClient, Address_WithoutSchemeIsRetriedWithHttp)
{
    LocalHttpServer server([&](const LocalHttpRequest &r) { return LocalHttpServer::answer(200, r.path); });
    HttpClient client;
    const Fetch f = fetch(client, QStringLiteral("127.0.0.1:%1/x").arg(server.port()));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.body, "/x");
    const Fetch named = fetch(client, QStringLiteral("localhost:%1/y").arg(server.port()));
    EXPECT_EQ(named.result, 0);

    // Addresses without a host, with an open IPv6 bracket or with a scheme such as ftp get -2. A
    // file address must fail as well and not be read from disk.
    for (const char *bad : { "", "   ", "http://", "ftp://", "http://[::1", "file:///etc/passwd" })
        EXPECT_EQ(fetch(client, QString::fromLatin1(bad)).result, -2) << bad;
}

TEST(HttpClient, Post_SendsTheBodyAndHeaders)
{
    LocalHttpServer server([&](const LocalHttpRequest &) { return LocalHttpServer::answer(200, "thanks"); });
    HttpClient client;
    HttpClient::Request post;
    post.method = "POST";
    // The %20 must reach the server as these three characters, neither decoded nor encoded again.
    post.body = "a=1&b=%20";
    post.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    EXPECT_EQ(fetch(client, QString::fromLatin1(server.url("/form")), {}, {}, post).result, 0);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, "a=1&b=%20");
}

TEST(HttpClient, Cache_AnswersASecondRequestWithoutTheNetwork)
{
    LocalHttpServer server(
        [&](const LocalHttpRequest &) { return LocalHttpServer::answer(200, "icon", "image/x-icon"); });
    QTemporaryDir dir;
    HttpClient::Request cached;
    cached.cacheFolder = dir.path();
    HttpClient client;
    const QString url = QString::fromLatin1(server.url("/favicon.ico"));
    EXPECT_EQ(fetch(client, url, {}, {}, cached).result, 0);
    const Fetch second = fetch(client, url, {}, {}, cached);
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.body, "icon");
    EXPECT_TRUE(client.fromCache());
    // Two bodies were delivered, yet the server was asked once.
    EXPECT_EQ(server.count("/favicon.ico"), 1);
}

TEST(HttpClient, Proxy_DirectForTheLocalHost)
{
    EXPECT_EQ(pf::net::proxyForUrl(QUrl(QStringLiteral("http://127.0.0.1/"))), QString());
}
