// The Internet cleanup over the program's real web profile: a server on
// 127.0.0.1 sets cookies before and after the cleanup's start times for
// pages a web view loads; "only new" removes exactly the later ones and
// "all" every one. The typed addresses come back to what they were at the
// start, and the live list reads them again.

#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/BrowserTraces.h"
#include "platform/registry/Profile.h"
#include "platform/web/WebProfile.h"
#include "platform/web/WebView.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class BrowserTracesTest : public ::testing::Test
{
protected:
    BrowserTracesTest()
        : server([](const LocalHttpRequest &r) {
            // /kept?n is a page the cache keeps for an hour.
            if (r.path.startsWith("/kept?"))
                return LocalHttpServer::answer(200, "<html><body>" + QByteArray(4096, 'k') + "</body></html>",
                    "text/html", "Cache-Control: public, max-age=3600\r\n");
            // /set?name sets the cookie "name"; nothing else sets one.
            if (!r.path.startsWith("/set?"))
                return LocalHttpServer::answer(404, "");
            const QByteArray name = r.path.mid(r.path.indexOf('?') + 1);
            return LocalHttpServer::answer(200, "<html><body>" + name + "</body></html>", "text/html",
                "Set-Cookie: " + name + "=1; Path=/\r\n");
        })
    {
        view.reset(pf::web::createWebView());
        view->resize(300, 200);
        view->show();
    }

    // Loads the page that sets the cookie and waits until the store has it.
    bool setCookie(const char *name)
    {
        const int before = pf::web::cookieCount();
        view->navigate(QUrl(QString::fromLatin1(server.url("/set?") + name)));
        return vrtest::waitUntil([&] { return pf::web::cookieCount() > before; }, 15000);
    }

    // The profile keeps its storage and cache in a folder of the test's own.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        pf::web::setProfileFolders(
            folder->filePath(QStringLiteral("Cookies")), folder->filePath(QStringLiteral("Cache")));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    // The entries the cache holds: its files but for its index.
    static int cacheEntries()
    {
        int n = 0;
        QDirIterator it(folder->filePath(QStringLiteral("Cache")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            n += name.contains(QLatin1Char('_')) && !name.startsWith(QLatin1String("index")) ? 1 : 0;
        }
        return n;
    }

    static inline QTemporaryDir *folder = nullptr;
    LocalHttpServer server;
    std::unique_ptr<pf::web::WebView> view;
};

ICleanupUi::Choice allKinds(int onlyNew)
{
    ICleanupUi::Choice c;
    c.cookies = 1;
    c.onlyNew = onlyNew;
    return c;
}

} // namespace

TEST_F(BrowserTracesTest, OnlyNewCookiesGoAndThenAllOfThem)
{
    pf::web::deleteCookies(std::nullopt);
    ASSERT_TRUE(setCookie("before"));
    CBrowserTraces traces({});
    CInternetCleanup cleanup;
    // The start is a moment after the first cookie came.
    // The store's time stamps are the clock's: it must move on in between.
    const auto clockMovesOn = [] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(
            vrtest::waitUntil([now] { return QDateTime::currentMSecsSinceEpoch() > now + 10; }, 5000));
    };
    clockMovesOn();
    ASSERT_EQ(cleanup.TakeStartTimes(&traces), 0);
    clockMovesOn();
    ASSERT_TRUE(setCookie("after"));
    ASSERT_EQ(pf::web::cookieCount(), 2);
    RecordingPrompts prompts;
    cleanup.SetSettings(allKinds(1), 0);
    ASSERT_TRUE(cleanup.DecideCleanup(false, {}, nullptr, prompts));
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
    EXPECT_EQ(pf::web::cookieCount(), 1) << "the cookie of before the start stays";
    cleanup.SetSettings(allKinds(0), 0);
    cleanup.DecideCleanup(false, {}, nullptr, prompts);
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
    EXPECT_EQ(pf::web::cookieCount(), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The cache step empties the profile's HTTP cache of every page it kept.
TEST_F(BrowserTracesTest, TheCacheStepLeavesNoPageInTheCache)
{
    for (const char *n : { "1", "2", "3" }) {
        QSignalSpy loaded(view.get(), &pf::web::WebView::loadFinished);
        view->navigate(QUrl(QString::fromLatin1(server.url("/kept?") + n)));
        ASSERT_TRUE(vrtest::waitUntil([&] { return !loaded.isEmpty(); }, 15000)) << n;
    }
    // The cache writes its entries a moment after the pages came.
    ASSERT_TRUE(vrtest::waitUntil([] { return cacheEntries() >= 3; }, 15000)) << cacheEntries();
    CBrowserTraces traces({});
    CInternetCleanup cleanup;
    ASSERT_EQ(cleanup.TakeStartTimes(&traces), 0);
    ICleanupUi::Choice cache;
    cache.temporaryFiles = 1;
    cleanup.SetSettings(cache, 0);
    RecordingPrompts prompts;
    ASSERT_TRUE(cleanup.DecideCleanup(false, {}, nullptr, prompts));
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
    EXPECT_TRUE(vrtest::waitUntil([] { return cacheEntries() == 0; }, 15000)) << cacheEntries();
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(BrowserTracesTest, TypedAddressesComeBackToTheStartAndTheLiveListRereadsThem)
{
    pf::Profile &profile = pf::Profile::program();
    profile.deleteSection(QStringLiteral("URL History"));
    profile.WriteProfileString(
        QStringLiteral("URL History"), QStringLiteral("URL1"), QStringLiteral("http://a/"));
    int reloads = 0;
    CBrowserTraces traces([&reloads] { ++reloads; });
    CInternetCleanup cleanup;
    ASSERT_EQ(cleanup.TakeStartTimes(&traces), 0);
    profile.WriteProfileString(
        QStringLiteral("URL History"), QStringLiteral("URL1"), QStringLiteral("http://b/"));
    profile.WriteProfileString(
        QStringLiteral("URL History"), QStringLiteral("URL2"), QStringLiteral("http://a/"));
    ICleanupUi::Choice typed;
    typed.typedAddresses = 1;
    cleanup.SetSettings(typed, 0);
    RecordingPrompts prompts;
    cleanup.DecideCleanup(false, {}, nullptr, prompts);
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL1")),
        QStringLiteral("http://a/"));
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL2")), QString());
    EXPECT_EQ(reloads, 1);
    typed.onlyNew = 0;
    cleanup.SetSettings(typed, 0);
    cleanup.DecideCleanup(false, {}, nullptr, prompts);
    EXPECT_EQ(cleanup.RunCleanup(false, nullptr, nullptr, prompts), 0);
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("URL History"), QStringLiteral("URL1")), QString());
    EXPECT_EQ(reloads, 2);
}
