// Site icons fetched from a server the test runs on 127.0.0.1.

#include "desktop/web/browser/SiteIconLoader.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WaitFor.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// Fetches icons over HTTP through the siteicons functions and checks both the bytes handed back
// and the requests the server counted. The fixture's server answers the known icon paths with one
// PNG, /big.ico with a megabyte of filler and everything else with 404, and the icon cache is
// pointed at a temporary folder. The load helper starts one fetch and runs the event loop until
// the callback has come, so a request count taken afterwards tells a cached answer from a fetched
// one.
QByteArray pngIcon(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

class SiteIcons : public ::testing::Test
{
protected:
    SiteIcons()
        : server([this](const LocalHttpRequest &r) {
            // 1024 * 1024 bytes, a size the loader is expected to refuse; the content is no
            // picture either.
            if (r.path == "/big.ico")
                return LocalHttpServer::answer(200, QByteArray(1024 * 1024, 'x'), "image/x-icon");
            if (r.path == "/favicon.ico" || r.path == "/dir/img/i.ico" || r.path.startsWith("/many/"))
                return LocalHttpServer::answer(200, icon, "image/x-icon");
            return LocalHttpServer::answer(404, "no");
        })
    {
        // gtest builds a new fixture for each test, so every test starts with an empty cache
        // folder of its own.
        siteicons::setCacheFolder(dir.path());
    }
    // Runs before the members are destroyed, so the loader has let go of the folder when dir goes
    // away.
    ~SiteIcons() override { siteicons::setCacheFolder({}); }

    // The bytes the loader answered; `missing` when it never did.
    QByteArray load(const QString &page, const pf::web::PageSnapshot *snapshot = nullptr)
    {
        bool done = false;
        QByteArray bytes;
        // The return value only tells that the load was started; the icon itself arrives through
        // the callback while the event loop runs below.
        EXPECT_EQ(siteicons::StartSiteIconLoad(page, snapshot,
                      [&](const QByteArray &b) {
                          bytes = b;
                          done = true;
                      }),
            pf::S_OK);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return done; }, 15000));
        return bytes;
    }

    QString at(const char *path) const { return QString::fromLatin1(server.url(path)); }

    QByteArray icon = pngIcon(32, qRgb(200, 30, 30));
    vrtest::TempDir dir;
    // Declared last, so it is destroyed first, while the icon bytes that its handler reads still
    // exist.
    LocalHttpServer server;
};

} // namespace

TEST_F(SiteIcons, ServerFaviconIsFetchedOnceADay)
{
    // No snapshot is passed, so the icon comes from the server's root and not from the page's own
    // folder /dir/.
    EXPECT_EQ(load(at("/dir/page.html")), icon);
    EXPECT_EQ(load(at("/other.html")), icon);
    EXPECT_EQ(server.count("/favicon.ico"), 1) << "the second answer came from the cache";
}

TEST_F(SiteIcons, RelativeLinkIsResolvedAgainstThePage)
{
    pf::web::PageSnapshot snapshot;
    pf::web::SnapshotLink link;
    link.kind = QStringLiteral("link");
    // Capitals and the two-word form must be recognised as an icon link.
    link.rel = QStringLiteral("SHORTCUT ICON");
    link.rawHref = QStringLiteral("img/i.ico");
    snapshot.links.append(link);
    // "img/i.ico" on /dir/page.html becomes /dir/img/i.ico. A link found in the page also replaces
    // the root icon, hence the count of 0 for /favicon.ico.
    EXPECT_EQ(load(at("/dir/page.html"), &snapshot), icon);
    EXPECT_EQ(server.count("/dir/img/i.ico"), 1);
    EXPECT_EQ(server.count("/favicon.ico"), 0);
}

TEST_F(SiteIcons, OversizedIconIsRefused)
{
    pf::web::PageSnapshot snapshot;
    pf::web::SnapshotLink link;
    link.kind = QStringLiteral("link");
    link.rel = QStringLiteral("icon");
    link.rawHref = QStringLiteral("/big.ico");
    snapshot.links.append(link);
    // A refused icon still runs the callback, with empty bytes; otherwise load would wait out its
    // 15 seconds and fail.
    EXPECT_TRUE(load(at("/"), &snapshot).isEmpty());
    // Refused answers are not kept.
    EXPECT_TRUE(load(at("/"), &snapshot).isEmpty());
    EXPECT_EQ(server.count("/big.ico"), 2);
}

TEST_F(SiteIcons, ManyIconsShareAFewWorkers)
{
    // A slow site keeps each fetch open, so fetches started together overlap.
    server.setAnswerDelay(50);
    constexpr int kIcons = 40;
    QList<QByteArray> answers(kIcons);
    int answered = 0;
    for (int i = 0; i < kIcons; ++i) {
        // A separate address for each fetch, /many/0.ico to /many/39.ico, so that no answer can
        // come from the cache of another.
        const QString url = at("/many/") + QString::number(i) + QLatin1String(".ico");
        // The index is captured by value because i moves on before the answer comes; the list and
        // the counter are captured by reference.
        ASSERT_EQ(siteicons::FetchSiteIcon(url,
                      [&answers, &answered, i](const QByteArray &b) {
                          answers[i] = b;
                          ++answered;
                      }),
            pf::S_OK);
    }
    ASSERT_TRUE(vrtest::waitUntil([&]() { return answered == kIcons; }, 30000)) << answered << " answered";
    for (int i = 0; i < kIcons; ++i)
        EXPECT_EQ(answers[i], icon) << i;
    // 40 addresses make 40 requests: none is dropped while it waits for a free worker, and none is
    // sent twice.
    EXPECT_EQ(server.requests().size(), kIcons);
    EXPECT_LE(server.peakOpen(), siteicons::kMaxIconFetches);
}

TEST_F(SiteIcons, PagesWithoutAWebIconStartNothing)
{
    // The refusal has to come as the return value alone; a callback on top of it fails the test.
    const auto none = [](const QByteArray &) { ADD_FAILURE() << "no answer expected"; };
    for (const char *page : { "", "about:blank", "file:///home/u/page.html" })
        EXPECT_EQ(siteicons::StartSiteIconLoad(QString::fromLatin1(page), nullptr, none), pf::E_INVALIDARG)
            << page;
    pf::web::PageSnapshot script;
    pf::web::SnapshotLink link;
    link.kind = QStringLiteral("link");
    link.rel = QStringLiteral("icon");
    // A page fetched over HTTP names a local file as its icon. The load is refused outright,
    // without falling back to /favicon.ico, as the request count of 0 shows.
    link.rawHref = QStringLiteral("file:///etc/passwd");
    script.links.append(link);
    EXPECT_EQ(siteicons::StartSiteIconLoad(at("/"), &script, none), pf::E_INVALIDARG);
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(SiteIcons, DecodeGivesBothSizes)
{
    QImage small, large;
    // One 32 pixel picture yields both sizes: the large one as it is, the small one reduced to 16.
    ASSERT_TRUE(siteicons::DecodeSiteIcon(icon, &small, &large));
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_FALSE(siteicons::DecodeSiteIcon("not a picture", &small, &large));
    EXPECT_FALSE(siteicons::DecodeSiteIcon({}, &small, &large));
}

TEST(SiteIconUrls, HttpAndFileTests)
{
    EXPECT_TRUE(siteicons::IsHttpUrl(QStringLiteral("HTTPS://a.test/")));
    EXPECT_TRUE(siteicons::IsHttpUrl(QStringLiteral("http:\\\\a.test\\")));
    EXPECT_FALSE(siteicons::IsHttpUrl(QStringLiteral("ftp://a.test/")));
    EXPECT_TRUE(siteicons::IsFileUrl(QStringLiteral("file:///x")));
    EXPECT_FALSE(siteicons::IsFileUrl(QStringLiteral("/x")));
}
