// The refresh scheduler and the old-headline removal over real feed nodes of
// an attached tree, a feed server on 127.0.0.1 and a clock the test moves.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/WaitFor.h"

#include "links/core/ILinkFeedChoices.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Folder.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedNode.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedServices.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_ClearOld.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/RSS_Update.h"
#include "platform/core/MessageBoxStyle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>

using namespace linktest;

namespace {

// Days in the OLE date form, whose fraction is the time of day: .25 is 06:00. A fixed start makes
// the computed ages the same in every run.
constexpr double kStart = 46000.25;
// One second as a fraction of a day, so 600 * kSecond is ten minutes on the clock.
constexpr double kSecond = 1.0 / 86400;

// What the service hands to the notify window, recorded.
class RecordedNotifyWindow final : public IFeedNotifyWindow
{
public:
    // Gives back the references still held if nobody called Close before the window went.
    ~RecordedNotifyWindow() override { Close(); }
    void AddFeed(IFeedNode *node) override { record(added, node); }
    void QueueFeed(IFeedNode *node) override { record(queued, node); }
    bool PostShowNewHeadlines() override
    {
        ++posts;
        return true;
    }
    void Close() override
    {
        // Releasing and clearing happen under one lock, so a second Close finds an empty list and
        // releases no node twice.
        QMutexLocker locker(&lock);
        for (IFeedNode *node : std::as_const(held))
            node->releaseFeedNode();
        held.clear();
    }
    QStringList addedKeys()
    {
        // The list is copied under the lock, so the caller can go on reading it while further
        // nodes are recorded.
        QMutexLocker locker(&lock);
        return added;
    }
    QStringList queuedKeys()
    {
        QMutexLocker locker(&lock);
        return queued;
    }
    std::atomic<int> posts { 0 };

private:
    void record(QStringList &list, IFeedNode *node)
    {
        // The reference is taken before the pointer is stored, which keeps the node alive until
        // Close. A node that is both added and queued stands in held twice and is released twice,
        // so the count comes out even.
        node->retainFeedNode();
        QMutexLocker locker(&lock);
        list << node->feedNodeKey();
        held << node;
    }
    QMutex lock;
    QStringList added, queued;
    QList<IFeedNode *> held;
};

// Runs the real service against a local server, with an atomic clock in place of the time of day.
// Time that decides whether a feed is due comes from that clock, while waiting for threads and
// sockets takes real time. A test makes its feeds, registers them, calls start and then moves on
// with nextScan.
class FeedServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.running());
        // Headline files lie outside the temporary folder and would outlast a test, so what an
        // earlier one left is removed before the tree is attached.
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostOpmlExport), pf::S_OK);
        root = library.root();
        // The service reads the time through this function, so it sees a new value as soon as a
        // test stores one.
        timing.now = [this] { return clock.load(); };
        // These delays are real time: with no start delay and a 5 ms tick, a scan follows soon
        // after the clock is moved.
        timing.startDelay = std::chrono::milliseconds(0);
        timing.tick = std::chrono::milliseconds(5);
        timing.removalDelay = std::chrono::milliseconds(0);
        settings.set(LinkSettings::AutoUpdate, 1);
        settings.set(LinkSettings::DefaultInterval, 0);
    }
    void TearDown() override
    {
        // The service goes first, while the host and the nodes it works on are still there. It
        // owns the notify window too, so notify must not be used after this.
        update.reset();
        library.root()->AttachHost(nullptr, 0);
        host.reset();
        ResetFeedFileMap();
    }

    CRSS_Update &service()
    {
        // Made on first use, so a test can still change timing before it, as the one with the
        // ten-minute tick does. Until service() has been called, update is null and must not be
        // used directly.
        if (!update) {
            update = std::make_unique<CRSS_Update>(settings, timing);
            // Answers that there is a connection, so the results do not hang on the state of the
            // machine's network.
            update->setConnectionCheck([] { return true; });
            update->setNotifyWindowMaker([this](CRSS_Update &) {
                auto window = std::make_unique<RecordedNotifyWindow>();
                // Ownership passes to the service; the test keeps a plain pointer to read what was
                // recorded.
                notify = window.get();
                return window;
            });
        }
        return *update;
    }
    // A feed of the tree with its interval code, last updated `ago` days
    // before the clock (never with a negative value).
    CSF_Node *feed(const QString &name, const char *path, int interval = 1, double ago = 1, pf::u16 type = 1)
    {
        CSF_Node *node = makeChild(root, type, name, server.url(path));
        // Code 1 stands for ten minutes in these tests, so with the default of one day ago a feed
        // is long due.
        node->m_nUpdateInterval = pf::u32(interval);
        if (ago >= 0)
            node->m_dtFeedUpdated = { pf::OleDate::valid, clock.load() - ago };
        return node;
    }
    // Starts the service and waits for the scheduler's first look at the clock.
    bool start()
    {
        // Start gives 1 when it starts the service and 0 when it already runs. Waiting for the
        // first look matters, because nextScan may move the clock only after it.
        return service().Start(LinkFeedHost()) == 1
            && vrtest::waitUntil([&] { return update->IsScheduling(); });
    }
    // Moves the clock on by 3 s and waits for the scheduler's next scan.
    bool nextScan()
    {
        // The count is read before the clock moves. Read afterwards, it could already include the
        // scan that is waited for, and the wait would run out.
        const int before = update->scanCount();
        // Load and store are two separate steps, which works because only the test's own thread
        // writes the clock.
        clock = clock.load() + 3 * kSecond;
        return vrtest::waitUntil([&] { return update->scanCount() > before; });
    }
    // The headlines' titles of a feed's file.
    QStringList storedTitles(CSF_Node *node)
    {
        // Reads the file into a store of its own, so the result shows what was written to disk and
        // not what a node holds in memory.
        CRSS_Feed store;
        // A file that cannot be read gives a marker title, so it is not mistaken for an empty
        // feed. It does count as one entry when a test looks only at the size.
        if (store.ParseFile(node->GetFeedFilePath(nullptr)) != 0)
            return { QStringLiteral("<no file>") };
        QStringList titles;
        for (const auto &item : store.m_items)
            titles << item->title();
        return titles;
    }

    // Members are destroyed in reverse order, so the library outlives the host, the file and the
    // service declared after it.
    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Top *root = nullptr;
    FeedServer server;
    LinkSettings settings;
    std::atomic<double> clock { kStart };
    FeedServiceTiming timing;
    std::unique_ptr<CRSS_Update> update;
    RecordedNotifyWindow *notify = nullptr;
};

} // namespace

TEST_F(FeedServicesTest, AFeedIsFetchedOnceItsIntervalHasPassed)
{
    // Ten minutes less four seconds ago: 9:59 at the first scan, 10:02 at the next.
    CSF_Node *node = feed(QStringLiteral("Due"), "/grow/due", 1, (600 - 4) * kSecond);
    service().Register(node);
    ASSERT_TRUE(start());
    // A second Start on a running service is refused with 0 and leaves it running.
    EXPECT_EQ(update->Start(LinkFeedHost()), 0);
    ASSERT_TRUE(nextScan());
    EXPECT_EQ(update->runningCount(), 0);
    EXPECT_EQ(server.count("/grow/due"), 0);
    ASSERT_TRUE(nextScan());
    // The request alone is not enough to wait for: the server counts it before the headlines are
    // merged. Once runningCount is back at 0, the file and the unread count can be read.
    ASSERT_TRUE(
        vrtest::waitUntil([&] { return server.count("/grow/due") == 1 && update->runningCount() == 0; }));
    // Merged into the headline file; the store made for it is gone again.
    QStringList titles = storedTitles(node);
    titles.sort();
    EXPECT_EQ(titles, (QStringList { QStringLiteral("due item 1"), QStringLiteral("due item 2") }));
    EXPECT_EQ(node->m_nUnread, 2u);
    EXPECT_FALSE(node->m_pFeed);
    // The update time is stamped from the moved clock, now 6 s past kStart, which is what makes
    // the feed wait another interval.
    EXPECT_GT(node->feedLastUpdate(), kStart);
    // Not due again before another ten minutes.
    ASSERT_TRUE(nextScan());
    EXPECT_EQ(server.count("/grow/due"), 1);
}

// The scheduler checks for new headlines every 30 s, whatever the host
// wrote into the block before it started.
TEST_F(FeedServicesTest, TheSchedulersStartSetsTheCheckPeriodToThirtySeconds)
{
    settings.set(LinkSettings::CheckPeriodSeconds, 500);
    ASSERT_TRUE(start());
    EXPECT_EQ(settings.get(LinkSettings::CheckPeriodSeconds), 30);
}

TEST_F(FeedServicesTest, AtMostThreeRunAndNeverTwoOfOneAddress)
{
    // Five feeds with four different addresses compete for three places, so both limits are put to
    // the test at once.
    int n = 0;
    for (const char *path : { "/slow-same", "/slow-same", "/slow-1", "/slow-2", "/slow-3" })
        service().Register(feed(QStringLiteral("Slow %1").arg(++n), path));
    ASSERT_TRUE(start());
    for (int scan = 0; scan < 4; ++scan) {
        ASSERT_TRUE(nextScan());
        // Looked at after each scan, since a later scan could start one too many even if the first
        // kept the limit.
        EXPECT_LE(update->runningCount(), 3);
    }
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 3; }));
    // At most 1 and not exactly 1: the three running downloads may be the other three addresses,
    // with both feeds of this one still waiting.
    EXPECT_LE(server.count("/slow-same"), 1);

    // Three stalled downloads: Stop ends them and returns at once.
    QElapsedTimer stopping;
    stopping.start();
    update->Stop();
    // The server is still holding its answers back, so a Stop that waited for them would go past
    // this limit.
    EXPECT_LT(stopping.elapsed(), 1000);
    EXPECT_EQ(update->runningCount(), 0);
    EXPECT_FALSE(update->IsStarted());
}

// The user's "Stop Updating Headlines": three stalled downloads end at once,
// the service runs on and a feed that waited behind them is fetched.
TEST_F(FeedServicesTest, StopEndsTheRunningDownloadsAndTheOthersGoOn)
{
    int n = 0;
    for (const char *path : { "/slow-a", "/slow-b", "/slow-c" })
        service().Register(feed(QStringLiteral("Stalled %1").arg(++n), path));
    ASSERT_TRUE(start());
    ASSERT_TRUE(nextScan());
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 3; }));
    // This feed is due as well, last updated a day ago on a ten-minute interval, so only the full
    // three places keep it from starting.
    CSF_Node *waiting = feed(QStringLiteral("Waiting"), "/grow/waiting");
    service().Register(waiting);
    ASSERT_TRUE(nextScan());
    EXPECT_EQ(server.count("/grow/waiting"), 0) << "three stalled downloads hold the others back";

    QElapsedTimer stopping;
    stopping.start();
    // Unlike Stop, this ends the downloads but leaves the service started, so later scans still
    // fetch feeds.
    update->AbortDownloads();
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 0; }, 5000));
    EXPECT_LT(stopping.elapsed(), 5000);
    EXPECT_TRUE(update->IsStarted());
    ASSERT_TRUE(nextScan());
    // A scan only starts the download, so the request can reach the server a little later and has
    // to be waited for.
    EXPECT_TRUE(vrtest::waitUntil([&] { return server.count("/grow/waiting") == 1; }, 10000));
}

TEST_F(FeedServicesTest, UnregisterEndsTheRunningDownloadFirst)
{
    CSF_Node *node = feed(QStringLiteral("Slow"), "/slow-unregister");
    service().Register(node);
    ASSERT_TRUE(start());
    ASSERT_TRUE(nextScan());
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 1; }));
    const double before = node->feedLastUpdate();
    QElapsedTimer waiting;
    waiting.start();
    // Returns only after the node's download has ended, which is why the checks below read the
    // state at once without polling. Otherwise the download could still write to a node the caller
    // is about to drop.
    update->Unregister(node);
    EXPECT_LT(waiting.elapsed(), 2000);
    EXPECT_EQ(update->runningCount(), 0);
    EXPECT_FALSE(update->IsRegistered(node));
    // The cut download changed nothing.
    EXPECT_EQ(node->feedLastUpdate(), before);
    EXPECT_FALSE(QFileInfo::exists(node->GetFeedFilePath(nullptr)));
}

TEST_F(FeedServicesTest, RefreshAllTakesTheMarkedFeedsOnlyAndEndsItself)
{
    // With automatic updating off, both feeds stay unfetched although they are five days old, so
    // the mark alone decides which one runs.
    settings.set(LinkSettings::AutoUpdate, 0);
    CSF_Node *marked = feed(QStringLiteral("Marked"), "/grow/marked", 1, 5);
    CSF_Node *left = feed(QStringLiteral("Left"), "/grow/left", 1, 5);
    service().Register(marked);
    update->Register(left);
    ASSERT_TRUE(start());
    // The mark has to be set before the refresh is switched on; a scan that found no marked feed
    // could end the refresh at once.
    marked->m_bForceRefresh = true;
    update->SetRefreshAll(true);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !update->IsRefreshingAll(); }));
    // The refresh counts as over once nothing is left to start, so its last download may still be
    // running and is waited for separately.
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 0; }));
    EXPECT_EQ(server.count("/grow/marked"), 1);
    EXPECT_EQ(server.count("/grow/left"), 0);
    // The run takes the mark away itself, so a later refresh does not fetch the feed again unless
    // it is marked anew.
    EXPECT_FALSE(marked->m_bForceRefresh.load());
}

TEST_F(FeedServicesTest, AnEndedDownloadLetsTheNextStartWithoutWaitingForATick)
{
    // A tick far longer than the test: only the wake-ups move the refresh
    // on, three at a time, each end letting the next feed start.
    timing.tick = std::chrono::minutes(10);
    settings.set(LinkSettings::AutoUpdate, 0);
    std::vector<CSF_Node *> feeds;
    for (int i = 0; i < 9; ++i) {
        // The path's bytes are a temporary that lives to the end of the whole expression, long
        // enough for feed() to build the address from it.
        feeds.push_back(feed(
            QStringLiteral("F%1").arg(i), QStringLiteral("/grow/f%1").arg(i).toUtf8().constData(), 1, 5));
        service().Register(feeds.back());
        feeds.back()->m_bForceRefresh = true;
    }
    ASSERT_TRUE(start());
    update->SetRefreshAll(true);
    // Nine feeds at three a time need further starts after the first three. The next tick is ten
    // minutes off, so only the end of a download can trigger them within these 30 s.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !update->IsRefreshingAll(); }, 30000));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(server.count(QStringLiteral("/grow/f%1").arg(i).toUtf8().constData()), 1) << i;
}

TEST_F(FeedServicesTest, OnlyAFeedThatHadHeadlinesAnnouncesNewOnes)
{
    settings.set(LinkSettings::AutoUpdate, 0);
    CSF_Node *node = feed(QStringLiteral("Grows"), "/grow/announce");
    service().Register(node);
    ASSERT_TRUE(start());
    // The window is made while the service starts, through the maker set in service(); it is null
    // before that.
    ASSERT_TRUE(notify);
    // Marks the feed again each time, because a finished run has cleared the mark, and returns
    // only when the download is merged too.
    const auto refreshAll = [&] {
        node->m_bForceRefresh = true;
        update->SetRefreshAll(true);
        return vrtest::waitUntil([&] { return !update->IsRefreshingAll() && update->runningCount() == 0; });
    };
    // The first download: every headline is new, yet nothing is announced.
    ASSERT_TRUE(refreshAll());
    EXPECT_EQ(storedTitles(node).size(), 2);
    // An empty feed turning into one with two headlines is not news, otherwise every newly added
    // feed would announce its whole content.
    EXPECT_TRUE(notify->addedKeys().isEmpty());
    // The feed gains two headlines.
    vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import urllib.request,sys;urllib.request.urlopen(sys.argv[1]).read()"),
            server.url("/bump/announce") });
    ASSERT_TRUE(refreshAll());
    EXPECT_EQ(storedTitles(node).size(), 4);
    // The two new headlines join the two that were never read: 2 + 2 = 4.
    EXPECT_EQ(node->m_nUnread, 4u);
    // One key for two new headlines: the announcement is made per feed and not per headline.
    EXPECT_EQ(notify->addedKeys(), QStringList { node->feedNodeKey() });
    EXPECT_EQ(notify->queuedKeys(), QStringList { node->feedNodeKey() });
    // Nothing new: nothing announced.
    ASSERT_TRUE(refreshAll());
    // Still the single entry from the second refresh, since the third one brought no new headline.
    EXPECT_EQ(notify->addedKeys().size(), 1);
}

TEST_F(FeedServicesTest, AFailedDownloadWaitsAFullInterval)
{
    // Keeps a local port that refuses connections for as long as the object lives, so the download
    // fails quickly without leaving the machine.
    const RefusedPort refused;
    ASSERT_NE(refused.port(), 0);
    CSF_Node *node = makeChild(
        root, 1, QStringLiteral("Dead"), QStringLiteral("http://%1/feed").arg(refused.hostAndPort()));
    node->m_nUpdateInterval = 1;
    node->m_dtFeedUpdated = { pf::OleDate::valid, kStart - 1 };
    service().Register(node);
    ASSERT_TRUE(start());
    ASSERT_TRUE(nextScan());
    // The clock stands still until the next nextScan, so the time stamped on failure equals this
    // value exactly and the doubles can be compared with ==.
    const double failedAt = clock.load();
    ASSERT_TRUE(vrtest::waitUntil([&] { return node->feedLastUpdate() == failedAt; }));
    ASSERT_TRUE(vrtest::waitUntil([&] { return update->runningCount() == 0; }));
    EXPECT_FALSE(QFileInfo::exists(node->GetFeedFilePath(nullptr)));
    EXPECT_TRUE(notify->addedKeys().isEmpty());
    // Tried again only after the next ten minutes.
    ASSERT_TRUE(nextScan());
    EXPECT_EQ(update->runningCount(), 0);
    EXPECT_EQ(node->feedLastUpdate(), failedAt);
}

TEST_F(FeedServicesTest, ASectionFeedRunsOnlyWhileItsSectionExists)
{
    const QString present = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString missing = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    // Set before the service starts, so no scan can see the section as existing.
    host->missingSections << missing;
    for (const QString &name : { present, missing }) {
        // The feed's name carries the section's identifier, the same string the host was told
        // about. Both feeds are equally due, so the section makes the only difference.
        CSF_Node *node = feed(name, name == present ? "/grow/present" : "/grow/missing", 1, 1, 65);
        service().Register(node);
    }
    ASSERT_TRUE(start());
    ASSERT_TRUE(nextScan());
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/grow/present") == 1; }));
    // The fetch of the other feed shows that scans do take section feeds; one more scan gives this
    // one a further chance before its count is checked.
    ASSERT_TRUE(nextScan());
    EXPECT_EQ(server.count("/grow/missing"), 0);
}

TEST_F(FeedServicesTest, RegistrationTakesFeedsOnceAndNothingElse)
{
    CSF_Node *node = feed(QStringLiteral("Feed"), "/grow/reg");
    CSF_Node *container = makeChild(root, 2, QStringLiteral("Box"));
    CSF_Node *folder = makeChild(root, 0, QStringLiteral("Folder"));
    // Counted before registering, so the checks below measure just the references the service
    // takes.
    const pf::u32 refs = node->refCount();
    service().Register(node);
    update->Register(node);
    update->Register(container);
    update->Register(folder);
    EXPECT_TRUE(update->IsRegistered(node));
    EXPECT_FALSE(update->IsRegistered(container));
    EXPECT_FALSE(update->IsRegistered(folder));
    // Two Register calls add one reference, so the single Unregister below brings the count back
    // to where it was.
    EXPECT_EQ(node->refCount(), refs + 1);
    update->Unregister(node);
    EXPECT_EQ(node->refCount(), refs);
}

TEST_F(FeedServicesTest, UpdateAllMarksTheChosenFeedsAndStopAsksFirst)
{
    CSF_Node *folder = makeChild(root, 0, QStringLiteral("News"));
    CSF_Node *one = makeChild(folder, 1, QStringLiteral("One"), server.url("/grow/one"));
    CSF_Node *deep = makeChild(makeChild(folder, 0, QStringLiteral("Deep")), 1, QStringLiteral("Two"));
    CSF_Node *outside = makeChild(root, 1, QStringLiteral("Outside"));
    struct Row
    {
        const char *name;
        int choice;
        bool one, deep, outside, refreshing;
    };
    // The direct child is marked by code 4 as well as by 5, and only code 6 reaches the feed
    // beside the folder.
    const Row rows[] = {
        { "cancel", 2, false, false, false, false },
        { "the folder and its subfolders", 5, true, true, false, true },
        { "its subfolders", 4, true, true, false, true },
        { "every feed of the tree", 6, true, true, true, true },
    };
    int asked = 0;
    for (const Row &r : rows) {
        // Marks and refresh flag are reset for every row; otherwise the cancel row would pass and
        // later rows would inherit marks from the row before.
        for (CSF_Node *feed : { one, deep, outside })
            feed->m_bForceRefresh = false;
        // This is the library's own service, which the folder's commands use, and not the one
        // service() makes.
        linkLibrary().feedServices->update.SetRefreshAll(false);
        library.feedChoices.onUpdateAllFeeds = [&](QWidget *, CSF_Node *node) {
            ++asked;
            EXPECT_EQ(node, folder);
            return r.choice;
        };
        folder->UpdateFeeds(nullptr, true, true, false, true);
        EXPECT_EQ(IsRefreshingAllFeeds(), r.refreshing) << r.name;
        EXPECT_EQ(one->m_bForceRefresh.load(), r.one) << r.name;
        EXPECT_EQ(deep->m_bForceRefresh.load(), r.deep) << r.name;
        EXPECT_EQ(outside->m_bForceRefresh.load(), r.outside) << r.name;
        // The folder is the starting point of the search and must not be marked itself, as it has
        // nothing to download.
        EXPECT_FALSE(folder->m_bForceRefresh) << r.name;
    }
    // The function holds references to the loop's row, which is gone by now, so it must not be
    // called again.
    library.feedChoices.onUpdateAllFeeds = {};
    EXPECT_EQ(asked, 4);

    // The last row left a refresh of the whole tree running; answering No has to leave both the
    // refresh and the marks as they are.
    host->prompts.clearAnswers().answer(36104, pf::ui::IDNO);
    folder->StopFeedUpdates(nullptr, true, true);
    EXPECT_TRUE(IsRefreshingAllFeeds());
    EXPECT_TRUE(one->m_bForceRefresh);
    host->prompts.clearAnswers().answer(36104, pf::ui::IDYES);
    folder->StopFeedUpdates(nullptr, true, true);
    EXPECT_FALSE(IsRefreshingAllFeeds());
    EXPECT_FALSE(one->m_bForceRefresh || deep->m_bForceRefresh);
    // Both questions are counted, so clearAnswers drops the prepared answers but keeps the record
    // of what was asked.
    ASSERT_EQ(host->prompts.asked.size(), 2);
    EXPECT_EQ(host->prompts.asked.last().prompt.captionId, 32832);
}

// ---- the removal of old headlines

namespace {

// A headline file of six headlines: Old ones of several ages, a New and an
// unmarked one long received, and an Old one without a received date.
void writeAgedHeadlines(CSF_Node *node, double now)
{
    CRSS_Feed store(node->m_strLocation);
    const struct
    {
        const char *title;
        pf::u32 state;
        // Days before now; a negative value means that the headline has no received date.
        double ago;
    } rows[] = {
        { "old 400", kHeadlineOld, 400 },
        { "old 2", kHeadlineOld | kHeadlineRead, 2 },
        { "old half", kHeadlineOld, 0.5 },
        { "new 400", kHeadlineNew, 400 },
        { "plain 400", 0, 400 },
        { "old undated", kHeadlineOld, -1 },
    };
    for (const auto &row : rows) {
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QString::fromLatin1(row.title);
        item->link() = QStringLiteral("http://x/") + item->title();
        item->flags = row.state;
        if (row.ago >= 0)
            item->received = CRSS_Date(now - row.ago);
        else
            item->received.setInvalid();
        store.m_items.push_back(std::move(item));
    }
    store.m_loaded = true;
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with whatever file there is.
    ASSERT_EQ(store.SaveToFile(node->GetFeedFilePath(nullptr)), 0);
    node->m_bFeedFileValid = 1;
}

} // namespace

TEST_F(FeedServicesTest, OnlyOldHeadlinesPastTheAgeGo)
{
    const QStringList all { QStringLiteral("old 400"), QStringLiteral("old 2"), QStringLiteral("old half"),
        QStringLiteral("new 400"), QStringLiteral("plain 400"), QStringLiteral("old undated") };
    const QStringList kept { QStringLiteral("new 400"), QStringLiteral("plain 400"),
        QStringLiteral("old undated") };
    struct Row
    {
        int age;
        QStringList left;
    };
    // Code -1 takes every dated Old headline, even the one half a day old, while 0 and 8 take
    // nothing. Code 1 has its limit between half a day and two days; 2, 3 and 7 have theirs
    // somewhere between 2 and 400 days. The New, the unmarked and the undated headline stay in
    // every row.
    const Row rows[] = {
        { -1, kept },
        { 0, all },
        { 1, QStringList { QStringLiteral("old half") } + kept },
        { 2, QStringList { QStringLiteral("old 2"), QStringLiteral("old half") } + kept },
        { 3, QStringList { QStringLiteral("old 2"), QStringLiteral("old half") } + kept },
        { 7, QStringList { QStringLiteral("old 2"), QStringLiteral("old half") } + kept },
        { 8, all },
    };
    settings.set(LinkSettings::DefaultAge, 0);
    CRSS_ClearOld removal(settings, timing);
    for (const Row &r : rows) {
        CSF_Node *node = feed(QStringLiteral("Aged %1").arg(r.age), "/grow/aged");
        writeAgedHeadlines(node, kStart);
        // The result is 1 only if something was removed; for the codes 0 and 8 it is 0.
        EXPECT_EQ(removal.ClearOldHeadlines(node, r.age, false), r.left != all ? 1 : 0) << r.age;
        // The lists are compared in order, so a removal must also leave the remaining headlines in
        // their old sequence.
        EXPECT_EQ(storedTitles(node), r.left) << r.age;
        EXPECT_FALSE(node->m_pFeed) << r.age;
        // The unread count follows the file: "old 2" is the only read one.
        if (r.left != all) {
            // For age 1, four are left and none of them is read, so 4. For age 2, five are left
            // including the read \"old 2\", so 5 - 1 = 4. For age -1, three are left, all unread.
            EXPECT_EQ(
                node->m_nUnread, pf::u32(r.left.size() - (r.left.contains(QStringLiteral("old 2")) ? 1 : 0)))
                << r.age;
        }
    }
}

TEST_F(FeedServicesTest, TheRemovalRunAsksFirstAndKeepsTheBoxAnswer)
{
    settings.set(LinkSettings::AutoRemoveOld, 1);
    settings.set(LinkSettings::AskBeforeRemoval, 1);
    CSF_Node *node = feed(QStringLiteral("Aged"), "/grow/aged-run");
    // The code -1 in an unsigned field. It makes the run remove every dated Old headline, so \"old
    // 400\" is sure to go once the user agrees.
    node->m_nCleanup = pf::u32(-1);
    // The ages count from the real date here, because the removal below is not given the test's
    // clock.
    writeAgedHeadlines(node, pf::oleDateNow());
    CRSS_ClearOld removal(settings, FeedServiceTiming { {}, {}, {}, std::chrono::milliseconds(0) });
    removal.Register(node);

    struct Row
    {
        const char *name;
        int button;
        bool tick;
        int askedAfter;
        bool removed;
        int askSettingAfter;
    };
    // The third row prepares a No that is never used: the ticked box of the second row has
    // switched the question off, so askedAfter stays at 2 and the removal happens all the same.
    const Row rows[] = {
        { "No keeps everything and asks again", pf::ui::IDNO, false, 1, false, 1 },
        { "Yes with the box ticked removes", pf::ui::IDYES, true, 2, true, 0 },
        { "then runs without asking", pf::ui::IDNO, false, 2, true, 0 },
    };
    for (const Row &r : rows) {
        host->prompts.clearAnswers().answer(36008, r.button, r.tick);
        removal.Register(node);
        ASSERT_EQ(removal.Start(1, ConfirmOldHeadlineRemoval), 1) << r.name;
        // While one run is armed, a second Start is turned down, so the user is not asked twice.
        EXPECT_EQ(removal.Start(1, ConfirmOldHeadlineRemoval), 0) << r.name;
        ASSERT_TRUE(vrtest::waitUntil([&] { return !removal.IsArmed(); })) << r.name;
        // No longer armed means only that the run has begun or been declined. Without this wait
        // the file could be read while it is being rewritten.
        removal.WaitForRun();
        EXPECT_EQ(host->prompts.asked.size(), r.askedAfter) << r.name;
        // Row by row: No with the question still on gives false, Yes gives true, and with the
        // question off the run happens whatever answer was prepared.
        EXPECT_EQ(removal.HasRun(), r.button == pf::ui::IDYES || !r.askSettingAfter) << r.name;
        EXPECT_EQ(storedTitles(node).contains(QStringLiteral("old 400")), !r.removed) << r.name;
        EXPECT_EQ(settings.get(LinkSettings::AskBeforeRemoval), r.askSettingAfter) << r.name;
        removal.Stop();
        // Puts the removed headlines back, so that the next row has something to remove.
        if (r.removed)
            writeAgedHeadlines(node, pf::oleDateNow());
    }
    // Stops the test here if nothing was asked, since first() on an empty list is not allowed.
    ASSERT_FALSE(host->prompts.asked.isEmpty());
    EXPECT_EQ(host->prompts.asked.first().prompt.captionId, 36110);
    // The second button is the preset one, so pressing Enter does not choose the first.
    EXPECT_TRUE(host->prompts.asked.first().prompt.style & pf::ui::MB_DEFBUTTON2);
}

TEST_F(FeedServicesTest, NoRemovalIsArmedWithoutTheSettingOrFeeds)
{
    CRSS_ClearOld removal(settings, timing);
    settings.set(LinkSettings::AutoRemoveOld, 0);
    // Each of the two calls lacks one condition only: here there are three feeds but the setting
    // is off, and below the setting is on but there are no feeds.
    EXPECT_EQ(removal.Start(3, ConfirmOldHeadlineRemoval), 0);
    settings.set(LinkSettings::AutoRemoveOld, 1);
    EXPECT_EQ(removal.Start(0, ConfirmOldHeadlineRemoval), 0);
    EXPECT_FALSE(removal.IsArmed());
}

TEST_F(FeedServicesTest, RemoveOldHeadlinesTakesTheChosenScope)
{
    CSF_Node *folder = makeChild(root, 0, QStringLiteral("Folder"));
    CSF_Node *top = makeChild(folder, 1, QStringLiteral("Top"), server.url("/grow/top"));
    CSF_Node *below = makeChild(makeChild(folder, 0, QStringLiteral("Sub")), 1, QStringLiteral("Below"));
    const QStringList kept { QStringLiteral("new 400"), QStringLiteral("plain 400"),
        QStringLiteral("old undated") };
    struct Row
    {
        const char *name;
        CSF_Node *node;
        bool answered;
        int scope, age;
        bool topCleared, belowCleared;
    };
    // Scope 4 asked of the folder reaches its own feed and the one in the subfolder, while scope 3
    // asked of a feed touches that feed alone. Age 7 spares the headlines of two days and half a
    // day.
    const Row rows[] = {
        { "cancelled", folder, false, 4, -1, false, false },
        { "the folder's subfolders", folder, true, 4, -1, true, true },
        { "a feed alone", top, true, 3, -1, true, false },
        { "a year old only", folder, true, 4, 7, true, true },
    };
    for (const Row &r : rows) {
        // Both files are written anew for each row, so every row starts from six headlines
        // whatever the one before removed.
        writeAgedHeadlines(top, pf::oleDateNow());
        writeAgedHeadlines(below, pf::oleDateNow());
        library.feedChoices.onRemoveOldHeadlines
            = [&](QWidget *, CSF_Node *node, int id, int *scope, int *age) {
                  EXPECT_EQ(node, r.node);
                  EXPECT_EQ(id, 3042);
                  *scope = r.scope;
                  *age = r.age;
                  // The cancelled row also fills in scope and age, which shows that the false
                  // answer counts and the values are then ignored.
                  return r.answered;
              };
        r.node->RemoveOldHeadlines(nullptr, false, 3042, -1);
        const QStringList yearOnly
            = QStringList { QStringLiteral("old 2"), QStringLiteral("old half") } + kept;
        // Leaves five headlines for age 7, where just \"old 400\" goes, and three for age -1; a
        // feed outside the scope keeps its six.
        const QStringList cleared = r.age == 7 ? yearOnly : kept;
        EXPECT_EQ(storedTitles(top).size(), r.topCleared ? cleared.size() : 6) << r.name;
        EXPECT_EQ(storedTitles(below).size(), r.belowCleared ? cleared.size() : 6) << r.name;
    }
    // Clears the function, which refers to the finished loop's row; the fake then answers false,
    // the same as a cancelled dialog.
    library.feedChoices.onRemoveOldHeadlines = {};
    // Without the dialog nothing is removed.
    writeAgedHeadlines(top, pf::oleDateNow());
    top->RemoveOldHeadlines(nullptr, false, 3042, -1);
    EXPECT_EQ(storedTitles(top).size(), 6);
}

TEST_F(FeedServicesTest, TheNotifyWindowCommandFlipsTheSetting)
{
    bool enabled = false, checked = true;
    // These settings belong to the library and not to the fixture, so the value is kept here and
    // put back at the end for the tests that follow.
    const bool before = linkSettings().get(LinkSettings::ShowNotifyWindow) != 0;
    ASSERT_EQ(root->QueryCommandState(26, nullptr, &enabled, &checked), pf::S_OK);
    EXPECT_TRUE(enabled);
    // The check mark is compared with the display settings here and with linkSettings() after the
    // command, so the command has to keep the two in step.
    EXPECT_EQ(checked, linkLibrary().displaySettings[LinkSettings::ShowNotifyWindow] != 0);
    const bool was = checked;
    ASSERT_EQ(root->DoCommand(26, nullptr, 0), pf::S_OK);
    root->QueryCommandState(26, nullptr, &enabled, &checked);
    EXPECT_EQ(checked, !was);
    EXPECT_EQ(linkSettings().get(LinkSettings::ShowNotifyWindow) != 0, !was);
    // The second command flips the display setting back as well; the line after it then restores
    // the saved value in linkSettings().
    root->DoCommand(26, nullptr, 0);
    linkSettings().set(LinkSettings::ShowNotifyWindow, before ? 1 : 0);
}
