// Refreshing 200 feeds from a server on 127.0.0.1 that this program runs:
// the refresh scheduler (at most three downloads at a time, the next one
// starting as one ends) against newsboat's reload of the same feeds, in
// alternating rounds; each feed has 20 headlines, merged into an empty store
// kept in memory per feed (newsboat's cache is new each round too). Prints
// each round and the medians.
//   bin/feed_refresh_bench [rounds]      (newsboat must be installed)

#include "links/feeds/FeedNode.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/RSS_Update.h"
#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Also the exact number of requests a round must cause on the server; both runs are checked
// against it.
constexpr int kFeeds = 200;
constexpr int kItems = 20;

// Builds one RSS document. Item 3 of feed 7 gets the guid urn:bench:7-3 and a link ending in 7-3,
// so no two headlines of the bench share either. The text depends on the feed number alone, so
// both programs download the same bytes in every round.
QByteArray feedText(int feed)
{
    QByteArray items;
    for (int i = 0; i < kItems; ++i) {
        const QByteArray n = QByteArray::number(feed) + "-" + QByteArray::number(i);
        items += "<item><title>Headline " + n + "</title><link>http://example.com/" + n
            + "</link><guid>urn:bench:" + n + "</guid><description>Text of headline " + n
            + ", a few words long.</description><pubDate>Tue, 29 Dec 2026 10:00:00 GMT</pubDate></item>\n";
    }
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Feed " + QByteArray::number(feed)
        + "</title><link>http://example.com/</link><description>Bench</description>\n" + items
        + "</channel></rss>\n";
}

// A feed of the bench: always due when forced, its store in memory.
class BenchFeed final : public IFeedNode
{
public:
    // The key is the feed number padded with zeros to 32 decimal digits, so 7 becomes 31 zeros and
    // a 7. Keys are therefore distinct and equally long.
    BenchFeed(int i, QString url)
        : m_key(QStringLiteral("%1").arg(i, 32, 10, QLatin1Char('0')))
        , m_url(std::move(url))
    {
    }
    // Retaining and releasing do nothing, because main owns the feeds through unique_ptr and keeps
    // them until after the scheduler is destroyed.
    void retainFeedNode() override { }
    void releaseFeedNode() override { }
    pf::u16 feedNodeType() const override { return 1; }
    QString feedNodeKey() const override { return m_key; }
    QRecursiveMutex &feedNodeLock() override { return m_lock; }
    std::atomic<bool> &feedForceRefresh() override { return m_force; }
    FeedNodeRequest feedRequest() override { return { m_url, {}, {} }; }
    pf::i32 feedIntervalCode() override { return 13; }
    pf::i32 feedAgeCode() override { return 0; }
    double feedLastUpdate() override { return m_last; }
    void setFeedLastUpdate(double when) override { m_last = when; }
    QString feedHeadlineFile() override { return QString(); }
    bool feedSectionStillThere() override { return false; }
    int mergeDownloadedHeadlines(CRSS_Feed &fresh) override
    {
        ++merges;
        return m_store->MergeItems(&fresh);
    }
    // A new, empty store: each round merges every headline, as newsboat
    // does into its new cache.
    void clearStore()
    {
        // This is the mutex that feedNodeLock() hands out, so the store is not replaced while
        // another thread holds the feed's lock.
        QMutexLocker locker(&m_lock);
        m_store = std::make_unique<CRSS_Feed>();
    }
    int removeHeadlines(const std::function<bool(const CRSS_Item &)> &, bool *) override { return 0; }
    void refreshHeadlineViews() override { }

    std::atomic<int> merges { 0 };

private:
    QString m_key, m_url;
    QRecursiveMutex m_lock;
    std::atomic<bool> m_force { false };
    // Not reset by clearStore(), so after the first round a feed keeps its last update time and
    // the force flag is what makes it due again.
    double m_last = 0;
    // Created with the feed, so the pointer is never null, even before the first clearStore().
    std::unique_ptr<CRSS_Feed> m_store = std::make_unique<CRSS_Feed>();
};

// Runs the event loop (the server's thread) until done or 10 minutes.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time limit, so one that already holds returns true at
    // once.
    while (!done()) {
        if (t.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Returns -1 when there are no samples, otherwise the middle one, or the upper middle one for an
// even count.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString newsboat = QStandardPaths::findExecutable(QStringLiteral("newsboat"));
    if (newsboat.isEmpty()) {
        std::fprintf(stderr, "feed_refresh_bench: newsboat is not installed\n");
        return 2;
    }
    std::vector<QByteArray> texts;
    for (int i = 0; i < kFeeds; ++i)
        texts.push_back(feedText(i));
    // Counts requests over the whole program and is never reset, so each run notes the value at
    // its start and compares the difference.
    int served = 0;
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        ++served;
        // The feed number is the last part of the path: /feed/17 gives 17. Text that is not a
        // number gives 0, and the clamp below keeps any other value inside the texts.
        const int feed = r.path.mid(r.path.lastIndexOf('/') + 1).toInt();
        return LocalHttpServer::answer(
            200, texts.at(size_t(std::clamp(feed, 0, kFeeds - 1))), "application/rss+xml");
    });
    QTemporaryDir dir;
    QFile urls(dir.filePath(QStringLiteral("urls")));
    if (!urls.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < kFeeds; ++i)
        urls.write(server.url("/feed/") + QByteArray::number(i) + "\n");
    urls.close();
    // An empty configuration file is passed to newsboat, so it runs with its defaults and not with
    // the settings of the user who starts the bench.
    QFile config(dir.filePath(QStringLiteral("config")));
    if (config.open(QIODevice::WriteOnly))
        config.write("");
    config.close();

    LinkSettings settings;
    // Automatic updating is off, so the refreshes come from the rounds below. An extra download
    // would upset the request count.
    settings.set(LinkSettings::AutoUpdate, 0);
    FeedServiceTiming timing;
    timing.startDelay = std::chrono::milliseconds(0);
    vrtest::FakeFeedHost feedHost;
    // Declared before the scheduler, which is given plain pointers to these feeds, so that they
    // are destroyed after it.
    std::vector<std::unique_ptr<BenchFeed>> feeds;
    for (int i = 0; i < kFeeds; ++i)
        feeds.push_back(std::make_unique<BenchFeed>(
            i, QString::fromLatin1(server.url("/feed/") + QByteArray::number(i))));
    CRSS_Update update(settings, timing);
    update.setConnectionCheck([] { return true; });
    for (const auto &feed : feeds)
        update.Register(feed.get());
    update.Start(feedHost.host());

    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        // One timed refresh by the scheduler. Clearing the stores and setting the force flags are
        // inside the timed part, and both are done for all feeds before the refresh is requested.
        const auto runOurs = [&] {
            const int before = served;
            QElapsedTimer t;
            t.start();
            for (const auto &feed : feeds) {
                feed->clearStore();
                feed->feedForceRefresh() = true;
            }
            update.SetRefreshAll(true);
            // Waits for both conditions, so the time runs until the refresh has ended and no
            // download is still counted as running.
            if (!waitFor([&] { return !update.IsRefreshingAll() && update.runningCount() == 0; }))
                return false;
            ours.push_back(double(t.nsecsElapsed()) / 1e6);
            // A skipped feed or a repeated request makes the round fail, so the two programs are
            // compared on equal work.
            return served - before == kFeeds;
        };
        // One timed reload by newsboat, from starting the process to its exit, so its startup is
        // included. The old cache is removed before the clock starts; in the first round there is
        // none, and the failed removal does no harm.
        const auto runTheirs = [&] {
            const int before = served;
            QFile::remove(dir.filePath(QStringLiteral("cache.db")));
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(newsboat,
                { QStringLiteral("-u"), urls.fileName(), QStringLiteral("-c"),
                    dir.filePath(QStringLiteral("cache.db")), QStringLiteral("-C"), config.fileName(),
                    QStringLiteral("-x"), QStringLiteral("reload") });
            // The wait has to keep the event loop running, because the server answers newsboat
            // from this same thread. A process that could not start also ends the wait, and the
            // request count below then fails the round.
            if (!waitFor([&] { return p.state() == QProcess::NotRunning; }))
                return false;
            theirs.push_back(double(t.nsecsElapsed()) / 1e6);
            return p.exitCode() == 0 && served - before == kFeeds;
        };
        // Alternating the order spreads any advantage of going first. With 5 rounds the scheduler
        // goes first in three and newsboat in two. If the first run of a round fails, the second
        // is not started.
        const bool oursFirst = round % 2 == 0;
        if (!(oursFirst ? runOurs() && runTheirs() : runTheirs() && runOurs())) {
            std::fprintf(stderr, "feed_refresh_bench: round %d failed (%d requests)\n", round, served);
            return 1;
        }
        std::printf("round %d: ours %8.0f ms, newsboat %8.0f ms\n", round + 1, ours.back(), theirs.back());
        // Flushed so that each round appears as it ends, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
    }
    // Stops the scheduler while the feeds and the host it was given still exist.
    update.Stop();
    // The ratio is the scheduler's median over newsboat's, so below 1 means the scheduler was
    // faster: 800 ms against 1000 ms gives 0.80. There is no target, and the exit code is 0
    // whichever is faster.
    std::printf("%d feeds of %d headlines, median of %d: ours %.0f ms, newsboat %.0f ms, ratio %.2f\n",
        kFeeds, kItems, rounds, median(ours), median(theirs), median(ours) / median(theirs));
    return 0;
}
