/*
 * Runs feed downloads against a local test server and checks three things after them: the result
 * code, the files in the cache folder and the keys in the cache map. CRSS_Feed is the upper level,
 * with Feed codes, sign-in and caching; CHTTPDownload is the lower one, with Http codes and a
 * plain target file. The server's request counts tell an answer from the cache from a real
 * transfer, and the fake host plays the user who signs in or declines. The table tests make a new
 * feed or downloader for each row, so no object state passes from row to row, while the cache and
 * the server last for the whole test.
 */
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/HTTPDownload.h"
#include "links/feeds/RSS_Feed.h"

#include "tests/links/feeds/FeedCacheFixture.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RefusedPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <chrono>
#include <thread>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own. GoogleTest builds a
// new object for each test, so the server's counts and the fake's handlers start afresh.
class FeedDownloadTest : public FeedCacheFixture
{
};

} // namespace

TEST_F(FeedDownloadTest, DownloadFillsTheCacheAndTheNextCallUsesIt)
{
    CRSS_Feed feed;
    QString file;
    ASSERT_EQ(feed.DownloadToFile(
                  fake.host(), nullptr, server.url("/feed.xml"), QString(), QString(), &file, false, 0),
        FeedOk);
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_TRUE(file.startsWith(FeedCacheFolder(false)));
    EXPECT_EQ(server.count("/feed.xml"), 1);

    // The index on disk knows it: a new process would find it too.
    ResetFeedFileMap();
    // Must follow the reset: with the old map still in memory, the next call could be answered
    // without the index ever being read.
    LoadFeedFileMap();
    QString again;
    CRSS_Feed second;
    ASSERT_EQ(second.DownloadToFile(
                  fake.host(), nullptr, server.url("/feed.xml"), QString(), QString(), &again, false, 0),
        FeedOk);
    EXPECT_EQ(again, file);
    // Still one request, so the second feed was served from the cached copy.
    EXPECT_EQ(server.count("/feed.xml"), 1);

    // Forced: downloaded again into the same file.
    ASSERT_EQ(second.DownloadToFile(
                  fake.host(), nullptr, server.url("/feed.xml"), QString(), QString(), &again, true, 0),
        FeedOk);
    EXPECT_EQ(again, file);
    EXPECT_EQ(server.count("/feed.xml"), 2);
}

TEST_F(FeedDownloadTest, FailuresGiveTheirCodesAndLeaveNoFile)
{
    struct Row
    {
        QString address;
        int result;
    };
    // Has to exist before the rows, since one of them builds its address from it, and it stays
    // alive until the loop is done.
    const RefusedPort dead;
    // The codes keep the causes apart: an unreachable host gives FeedRequestFailed, while a server
    // that answers without the page gives FeedNotFound. An empty address is refused as a missing
    // argument.
    const Row rows[] = {
        { server.url("/missing"), FeedNotFound },
        { server.url("/empty"), FeedNoData },
        { server.url("/cut"), FeedEmptyText },
        { server.url("/huge-length"), FeedTooLarge },
        { server.url("/unknown"), FeedEmptyText },
        { QStringLiteral("http://%1/feed.xml").arg(dead.hostAndPort()), FeedRequestFailed },
        { QString(), FeedMissingArgument },
    };
    for (const Row &r : rows) {
        CRSS_Feed feed;
        QString file;
        EXPECT_EQ(feed.DownloadToFile(fake.host(), nullptr, r.address, QString(), QString(), &file, false, 0),
            r.result)
            << r.address.toStdString();
        // The output path must stay empty as well as the folder and the map. A key or file left by
        // a failure could be taken for a valid copy by the next unforced call.
        EXPECT_TRUE(file.isEmpty());
        EXPECT_TRUE(cacheFiles().isEmpty()) << r.address.toStdString();
        EXPECT_TRUE(FeedCacheKeys().isEmpty());
    }
}

TEST_F(FeedDownloadTest, ProbesTellFeedFromPageAndKeepNothing)
{
    struct Row
    {
        const char *path;
        int flags;
        int result;
        const char *title;
    };
    // The flags combine as bits. FeedCheckRss alone classifies the address and leaves the title
    // empty; adding FeedTitleMode for the same page also fills the title. FeedTitleMode alone does
    // not classify, so the feed gives FeedOk instead of FeedRss, together with its title "Served".
    const Row rows[] = {
        { "/feed.xml", FeedCheckRss, FeedRss, "" },
        { "/rss-no-declaration", FeedCheckRss, FeedRss, "" },
        { "/page.html", FeedCheckRss, FeedWebPage, "" },
        { "/page.html", FeedCheckRss | FeedTitleMode, FeedWebPage, "A Page & Its Title" },
        { "/feed.xml", FeedTitleMode, FeedOk, "Served" },
        { "/missing", FeedCheckRss, FeedNotFound, "" },
    };
    for (const Row &r : rows) {
        CRSS_Feed feed;
        QString user, password;
        EXPECT_EQ(feed.Download(fake.host(), nullptr, server.url(r.path), user, password, r.flags), r.result)
            << r.path;
        EXPECT_EQ(feed.m_title, QString::fromUtf8(r.title)) << r.path << r.flags;
        // A probe must not look like a load: m_loaded stays false even when the answer was
        // FeedRss.
        EXPECT_FALSE(feed.m_loaded) << r.path;
        EXPECT_TRUE(cacheFiles().isEmpty()) << r.path;
        EXPECT_TRUE(FeedCacheKeys().isEmpty()) << r.path;
    }
}

TEST_F(FeedDownloadTest, DownloadReadsTheFeedAndAddsTheSchemeWhenMissing)
{
    struct Row
    {
        QString address;
        int result;
    };
    const Row rows[] = {
        { server.url("/feed.xml"), FeedRss },
        { server.url("/feed.xml").mid(7), FeedRss },
        { server.url("/feed.xml").replace(QStringLiteral("http://"), QStringLiteral("HTTP://")), FeedRss },
        { server.url("/page.html"), FeedWebPage },
        { server.url("/missing"), FeedNotFound },
    };
    for (const Row &r : rows) {
        CRSS_Feed feed;
        QString user, password;
        EXPECT_EQ(feed.Download(fake.host(), nullptr, r.address, user, password, 0), r.result)
            << r.address.toStdString();
        if (r.result == FeedRss) {
            // The size is asserted before the first item is touched, because an index into an
            // empty list would crash the test instead of failing it.
            ASSERT_EQ(feed.m_items.size(), 2u);
            // Headlines that arrive with a download take the feed's update time as their time of
            // receipt.
            EXPECT_EQ(feed.m_items[0]->received.toDateTime(), feed.m_updateDate.toDateTime());
        }
    }
    // With flags 0 a web page still hands over its title, although FeedTitleMode was not asked
    // for.
    CRSS_Feed page;
    QString user, password;
    ASSERT_EQ(page.Download(fake.host(), nullptr, server.url("/page.html"), user, password, 0), FeedWebPage);
    EXPECT_EQ(page.m_title, QStringLiteral("A Page & Its Title"));
}

TEST_F(FeedDownloadTest, SignInAsksAgainUntilRightOrCancelled)
{
    QStringList shown;
    // Used up from the front: the first sign-in gets the wrong password, the second the right one.
    // Any later question finds the list empty and is declined.
    QList<QPair<QString, QString>> answers { { QStringLiteral("ann"), QStringLiteral("wrong") },
        { QStringLiteral("ann"), QStringLiteral("pw") } };
    // user and password are references into the running download, so user arrives with the name
    // tried last and the new answer is written back the same way. Recording it before the change
    // is what shows the refused "ann" on the second question.
    fake.onAuthenticate = [&](QWidget *, QString &user, QString &password) {
        shown << user;
        if (answers.isEmpty())
            return false;
        std::tie(user, password) = answers.takeFirst();
        return true;
    };
    CRSS_Feed feed;
    QString user, password;
    EXPECT_EQ(feed.Download(fake.host(), nullptr, server.url("/auth"), user, password, 0), FeedRss);
    // Asked twice: first with nothing, then with the refused name.
    EXPECT_EQ(shown, (QStringList { QString(), QStringLiteral("ann") }));
    EXPECT_EQ(user, QStringLiteral("ann"));
    EXPECT_EQ(password, QStringLiteral("pw"));
    // The account's copy is filed under its own key.
    EXPECT_FALSE(FeedCacheLookup(MakeFeedFileKey(server.url("/auth"), user, password)).isEmpty());
    // The bare address finds nothing, so a call without the account is not handed a copy that was
    // fetched with it.
    EXPECT_TRUE(FeedCacheLookup(server.url("/auth")).isEmpty());

    CRSS_Feed cancelled;
    QString u2, p2;
    // Both answers are spent by now, so the handler returns false at the first question and the
    // download ends as a cancelled sign-in. The new feed has its own empty user and password and
    // does not profit from the earlier success.
    EXPECT_EQ(cancelled.Download(fake.host(), nullptr, server.url("/auth"), u2, p2, 0), FeedAuthCancelled);
    // Without a handler the fake declines by itself: its && stops before calling the empty
    // std::function, which would throw. The feed reports the same code as for a user who cancels.
    fake.onAuthenticate = nullptr;
    EXPECT_EQ(cancelled.Download(fake.host(), nullptr, server.url("/auth"), u2, p2, 0), FeedAuthCancelled);
}

TEST_F(FeedDownloadTest, AbortStopsTheTransferAndDeletesTheFile)
{
    // Two flags for two directions: abort tells the download to stop, returned tells the polling
    // thread that the download is over. Both are atomic because the threads share them without a
    // lock.
    std::atomic<int> abort { 0 };
    std::atomic<bool> returned { false };
    const QString folder = FeedCacheFolder(true);
    // Stops the transfer once data has arrived, however long that takes.
    std::thread stopper([&] {
        while (!abort.load() && !returned.load()) {
            // The fixture removed the folder before the test, so a file with content here comes
            // from this transfer.
            const QStringList files = QDir(folder).entryList(QDir::Files);
            for (const QString &f : files)
                if (QFileInfo(folder + u'/' + f).size() > 0)
                    abort.store(1);
            // Polling a file that another thread fills: nothing signals it.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    CRSS_Feed feed;
    QString file;
    const int result = feed.DownloadToFile(
        fake.host(), nullptr, server.url("/slow"), QString(), QString(), &file, false, 0, &abort);
    // Must come before the join. If the download ended before any data was seen, abort would still
    // be 0 and the polling loop would run for ever.
    returned.store(true);
    stopper.join();
    EXPECT_EQ(result, FeedCancelled);
    EXPECT_TRUE(cacheFiles().isEmpty());
    EXPECT_TRUE(FeedCacheKeys().isEmpty());
}

TEST_F(FeedDownloadTest, FailedRefreshKeepsTheHeadlines)
{
    CRSS_Feed feed;
    QString user, password;
    ASSERT_EQ(feed.Download(fake.host(), nullptr, server.url("/feed.xml"), user, password, 0), FeedRss);
    // Marks set by hand, which the server's copy does not carry. If they are still there after the
    // failed load, the old items were kept and not read anew.
    feed.m_items[0]->flags = kHeadlineRead | kHeadlineImportant;
    const QString missing = server.url("/missing");
    // The failure shows in the return value alone: the two items, their flags and m_loaded stay as
    // the last good download left them.
    EXPECT_EQ(feed.Load(fake.host(), nullptr, &missing, QString(), QString(), true), FeedNotFound);
    ASSERT_EQ(feed.m_items.size(), 2u);
    EXPECT_EQ(feed.m_items[0]->flags, kHeadlineRead | kHeadlineImportant);
    EXPECT_TRUE(feed.m_loaded);

    CRSS_Feed fresh;
    const QString address = server.url("/feed.xml");
    // LoadAsNew answers FeedOk where Download answers FeedRss for the same address, and the item
    // checked below comes out flagged as new.
    EXPECT_EQ(fresh.LoadAsNew(fake.host(), nullptr, &address, QString(), QString(), true), FeedOk);
    ASSERT_EQ(fresh.m_items.size(), 2u);
    EXPECT_EQ(fresh.m_items[1]->flags, kHeadlineNew);
    EXPECT_TRUE(fresh.m_updateDate.isValid());
    // The address is a null pointer and the feed was built without one, so there is nothing to
    // load from.
    CRSS_Feed none;
    EXPECT_EQ(none.Load(fake.host(), nullptr, nullptr, QString(), QString(), false), FeedNoAddress);
}

TEST_F(FeedDownloadTest, LocalFilesAreReadOrNamed)
{
    vrtest::TempDir dir;
    struct Row
    {
        const char *name;
        QByteArray bytes;
        int result;
    };
    // What counts is the content: "<notrss/>" is well-formed XML and has "rss" in its name, yet it
    // is reported as a local file and not as a feed.
    const Row rows[] = {
        { "feed.xml",
            "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Local</title></channel></rss>",
            FeedRss },
        { "single.xml", "<?xml version='1.0'?><notrss/>", FeedLocalFile },
        { "page.htm", "<html><title>x</title></html>", FeedLocalFile },
    };
    for (const Row &r : rows) {
        const QString path = dir.file(QString::fromLatin1(r.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
        // Closing writes out QFile's buffer. Without it the download could find the file still
        // empty.
        f.close();
        CRSS_Feed feed;
        QString user, password;
        EXPECT_EQ(feed.Download(fake.host(), nullptr, path, user, password, 0), r.result) << r.name;
        // For a local path the title is the file name without its last suffix. The first row's
        // channel is called "Local", but the feed ends up as "feed".
        EXPECT_EQ(feed.m_title, QFileInfo(path).completeBaseName()) << r.name;
    }
    // A path to an absent file has its own code, while an empty address is accepted with FeedOk.
    // DownloadToFile, by contrast, refuses an empty address with FeedMissingArgument.
    CRSS_Feed missing;
    QString user, password;
    EXPECT_EQ(missing.Download(fake.host(), nullptr, dir.file(QStringLiteral("none.xml")), user, password, 0),
        FeedLocalMissing);
    EXPECT_EQ(missing.Download(fake.host(), nullptr, QString(), user, password, 0), FeedOk);
}

// The host handed in expands "%" addresses; a download without an owner
// runs silently, without the host's progress dialog.
TEST_F(FeedDownloadTest, TheHostExpandsPlaceholders)
{
    QStringList asked;
    // size is the room the caller offers for the expanded path. A false return means the
    // placeholder is unknown, and the download then ends with FeedEmptyText.
    fake.onExpandPath = [&](const QString &path, QString *out, int size) {
        asked << path;
        EXPECT_EQ(size, 260);
        if (path != QStringLiteral("%Feeds%/feed.xml"))
            return false;
        *out = server.url("/feed.xml");
        return true;
    };
    struct Row
    {
        const char *name;
        QString address;
        int result;
    };
    const Row rows[] = {
        { "known placeholder", QStringLiteral("%Feeds%/feed.xml"), FeedRss },
        { "unknown placeholder", QStringLiteral("%None%/feed.xml"), FeedEmptyText },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        CRSS_Feed feed;
        QString user, password;
        EXPECT_EQ(feed.Download(fake.host(), nullptr, r.address, user, password, 0), r.result);
    }
    // The host is asked once per download, with the address exactly as given. The single request
    // on the server belongs to the first row; the second never got an address to fetch.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("%Feeds%/feed.xml"), QStringLiteral("%None%/feed.xml") }));
    EXPECT_EQ(server.count("/feed.xml"), 1);
    EXPECT_EQ(fake.progressDialogs.load(), 0);
}

TEST(FeedDownloadTls, HttpsIsFetchedOverTls)
{
    vrtest::TempDir dir;
    const QString cert = dir.file(QStringLiteral("cert.pem"));
    const QString key = dir.file(QStringLiteral("key.pem"));
    // Makes a self-signed certificate valid for one day. The subjectAltName entry matters because
    // the address is a bare IP, which TLS checks against the certificate; -nodes leaves the key
    // without a passphrase, so no prompt can block the run.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("openssl"),
                  { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                      QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                      QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                      QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                      QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert }),
        0);
    // The default configuration applies to the whole process, which is how the download comes to
    // accept the certificate without being handed it. It has to be set before the request starts.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(tls);
    FeedServer secure(cert, key);
    ASSERT_TRUE(secure.running());
    // This test runs without the fixture, so it clears the map itself; otherwise an entry left by
    // another test could stand in for the transfer.
    ResetFeedFileMap();
    vrtest::FakeFeedHost fake;
    CRSS_Feed feed;
    QString user, password;
    EXPECT_EQ(feed.Download(fake.host(), nullptr, secure.url("/feed.xml"), user, password, 0), FeedRss);
    EXPECT_EQ(feed.m_url, secure.url("/feed.xml"));
    EXPECT_EQ(feed.m_items.size(), 2u);
}

TEST(FeedTitleWindow, TitlesInAWindow)
{
    struct Row
    {
        QByteArray window;
        const char *title;
    };
    // The CDATA wrapper is taken off and the characters ':', '<' and '>' each become '-', so "In:
    // <data>" turns into "In- -data-". An end tag that comes first, a missing end tag and a title
    // of blanks all give an empty result.
    const Row rows[] = {
        { "<html><title>Plain</title>", "Plain" },
        { "<TITLE>Upper</TITLE>", "Upper" },
        { "<title><![CDATA[In: <data>]]></title>", "In- -data-" },
        { "</title> before <title>", "" },
        { "<title>no end", "" },
        { "<title>   </title>", "" },
        { "<title>" + QByteArray(400, 'a') + "</title>", "" },
    };
    for (const Row &r : rows) {
        const QString title = FindTitleInWindow(r.window);
        // Picks out the long row: 400 letters plus 15 characters of tags make 415 bytes. Its title
        // is cut to 64 characters, so the length is checked and the row's own title is not
        // compared.
        if (r.window.size() > 300)
            EXPECT_EQ(title.size(), 64);
        else
            EXPECT_EQ(title, QString::fromUtf8(r.title)) << r.window.constData();
    }
}

TEST_F(FeedDownloadTest, DownloaderCodesOfItsOwn)
{
    vrtest::TempDir dir;
    struct Row
    {
        const char *path;
        bool rssCheck;
        bool titleMode;
        const char *user;
        const char *password;
        int result;
        bool fileKept;
    };
    // A file is kept only by a plain download that succeeds. The RSS check and the title mode may
    // end with HttpOk too, but they leave nothing at the target path.
    const Row rows[] = {
        { "/feed.xml", false, false, "", "", HttpOk, true },
        { "/missing", false, false, "", "", HttpNotFound, false },
        { "/empty", false, false, "", "", HttpNoData, false },
        { "/auth", false, false, "", "", HttpAuthRequired, false },
        // An empty user name sends no credentials, password or not.
        { "/auth", false, false, "", "pw", HttpAuthRequired, false },
        { "/auth", false, false, "ann", "pw", HttpOk, true },
        { "/page.html", true, false, "", "", HttpNotRss, false },
        { "/rss-no-declaration", true, false, "", "", HttpOk, false },
        { "/page.html", false, true, "", "", HttpOk, false },
    };
    for (const Row &r : rows) {
        const QString path = dir.file(QStringLiteral("out.bin"));
        CHTTPDownload download(r.rssCheck, r.titleMode);
        EXPECT_EQ(download.Download(fake, nullptr, server.url(r.path), path, QString::fromLatin1(r.user),
                      QString::fromLatin1(r.password)),
            r.result)
            << r.path << " " << r.user;
        EXPECT_EQ(QFileInfo::exists(path), r.fileKept) << r.path;
        // The rows share one path, so a file left here would make the next row's existence check
        // meaningless.
        QFile::remove(path);
    }
    // One downloader serves three failing calls in a row, and each reports its own cause, so the
    // result of one call does not stick to the next.
    CHTTPDownload download(false, false);
    EXPECT_EQ(download.Download(fake, nullptr, QString(), dir.file(QStringLiteral("x"))), HttpNoAddress);
    EXPECT_EQ(download.Download(fake, nullptr, QStringLiteral("::bad::"), dir.file(QStringLiteral("x"))),
        HttpBadAddress);
    EXPECT_EQ(
        download.Download(fake, nullptr, server.url("/feed.xml"), dir.file(QStringLiteral("no/such/x"))),
        HttpCannotCreateFile);

    // Stopped by the caller's flag: a cancel, and nothing stays.
    std::atomic<int> abort { 1 };
    // The flag is already 1 before the transfer starts, so a cancel raised early must be noticed
    // as well. The downloader is given its address, which means the flag has to outlive it.
    CHTTPDownload stopped(false, false, &abort);
    const QString path = dir.file(QStringLiteral("stopped.bin"));
    EXPECT_EQ(stopped.Download(fake, nullptr, server.url("/slow"), path), HttpCancelled);
    EXPECT_FALSE(QFileInfo::exists(path));
}
