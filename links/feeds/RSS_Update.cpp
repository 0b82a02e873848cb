// The refresh scheduler and its download workers. A worker's id stands for
// its thread handle: a download is "running" while its id is in the running
// table and its node still registered; Unregister and Stop take that away,
// after which the worker changes nothing.
#include "links/feeds/RSS_Update.h"

#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedIntervals.h"
#include "links/feeds/FeedNode.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/OrderGuard.h"
#include "links/feeds/RSS_Feed.h"

#include "platform/core/OleDate.h"
#include "platform/net/state/ConnectionState.h"

#include <QFileInfo>
#include <QLoggingCategory>

// Keeps registered feed nodes up to date: a scheduler thread looks for due feeds and gives each
// download its own worker thread, which loads into a private store and merges the result into the
// node. The tables of nodes, running ids, addresses and workers are shared under m_lock. IsRunning
// and Finish take that lock again while callers hold it, so it has to be recursive. Workers touch
// a node only under m_lock and after IsRunning has agreed, which lets Unregister and Stop give
// nodes back. Stop joins the scheduler first, then the workers, and releases the nodes last.
Q_LOGGING_CATEGORY(lcFeedRefresh, "vr.links.feeds.refresh")

namespace {

constexpr int kMaxDownloads = 3;
constexpr pf::i64 kScanSeconds = 3;
constexpr pf::i32 kPostSeconds = 30;

// Only the low byte counts, so a type of 0x0141 is tested as 0x41, which is 65, and accepted.
// Register and Unregister both ask this, so a node whose type changed in between would not be
// taken out.
bool isRegisteredType(pf::u16 type)
{
    switch (type & 0xFF) {
    case 1:
    case 10:
    case 65:
    case 74:
        return true;
    default:
        return false;
    }
}

// These types also pass isRegisteredType; for them startDueDownloads asks the node whether its
// section is still there before it starts a download.
bool isSectionType(pf::u16 type)
{
    const pf::u16 t = type & 0xFF;
    return t == 65 || t == 74;
}

} // namespace

// Owned by m_workers through a unique_ptr, so the address handed to the thread stays good when the
// vector grows or the pointer moves. The object goes only after its thread is joined. The node
// pointer holds no reference of its own.
struct CRSS_Update::Worker
{
    quint64 id = 0;
    IFeedNode *node = nullptr;
    std::thread thread;
    // Set as the worker's last act. Unregister waits for it, and reapEndedWorkers takes it as
    // leave to join without a long wait.
    std::atomic<bool> ended { false };
    // The download's abort flag: Stop and Unregister set it.
    std::atomic<int> abort { 0 };
};

CRSS_Update::CRSS_Update(LinkSettings &settings, FeedServiceTiming timing)
    : m_settings(settings)
    , m_timing(std::move(timing))
{
}

// Stop returns at once when no scheduler was started, so nodes registered without a Start are
// given back by ReleaseAll. After a full Stop the table is already empty and the second call does
// nothing.
CRSS_Update::~CRSS_Update()
{
    Stop();
    ReleaseAll();
}

// The time is counted in days, which is why seconds are divided by 86400 elsewhere. A clock
// supplied in the timing replaces the system one.
double CRSS_Update::now() const
{
    return m_timing.now ? m_timing.now() : pf::oleDateNow();
}

// The first node under a key stays. A second Register with the same key changes nothing and takes
// no reference, so the single release in Unregister or ReleaseAll balances.
void CRSS_Update::Register(IFeedNode *node)
{
    if (!node || !isRegisteredType(node->feedNodeType()))
        return;
    const QString key = node->feedNodeKey();
    bool added = false;
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        if (!m_registered.contains(key)) {
            m_registered.insert(key, node);
            added = true;
        }
    }
    if (added)
        node->retainFeedNode();
}

// Returns only when a running download of this node has ended, so the reference can then be
// dropped. It must not be called with m_lock already held: the wait lets go of one level only, and
// the worker could not get the lock to end. A worker calling it for its own node would wait for
// itself.
void CRSS_Update::Unregister(IFeedNode *node)
{
    if (!node || !isRegisteredType(node->feedNodeType()))
        return;
    const QString key = node->feedNodeKey();
    IFeedNode *held = nullptr;
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        const auto running = m_running.constFind(key);
        const bool active = running != m_running.constEnd() && IsRunning(running.value());
        const quint64 id = active ? running.value() : 0;
        // Out of the scheduler's sight before the wait below lets the lock
        // go: the cut download's end wakes the scheduler, which would start
        // the feed, still due, again.
        held = m_registered.take(key);
        if (active) {
            // The download is cut short and, no longer running, changes
            // nothing; the worker never waits for this thread, so waiting
            // here with the lock let go cannot block against it.
            m_running.remove(key);
            // Looks the worker up by id at each wake-up, because the scheduler may have reaped it
            // while the lock was let go; an id no longer in the list counts as ended.
            const auto ended = [&] {
                for (const auto &worker : m_workers)
                    if (worker->id == id)
                        return worker->ended.load();
                return true;
            };
            for (const auto &worker : m_workers)
                if (worker->id == id)
                    worker->abort.store(1);
            m_workerEnded.wait(lock, ended);
        }
    }
    if (held)
        held->releaseFeedNode();
}

bool CRSS_Update::IsRegistered(IFeedNode *node) const
{
    if (!node)
        return false;
    const QString key = node->feedNodeKey();
    feedlocks::OrderGuard order(feedlocks::service);
    Lock lock(m_lock);
    return m_registered.contains(key);
}

// The table is emptied under the lock and the nodes are released after it, so the nodes' release
// code runs without m_lock held.
void CRSS_Update::ReleaseAll()
{
    QHash<QString, IFeedNode *> nodes;
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        nodes.swap(m_registered);
    }
    for (IFeedNode *node : std::as_const(nodes))
        node->releaseFeedNode();
}

// Needs both the id in the running table and its key still registered. Callers that act on the
// answer keep m_lock held until they are done, or it could go stale.
bool CRSS_Update::IsRunning(quint64 id) const
{
    Lock lock(m_lock);
    for (auto it = m_running.constBegin(); it != m_running.constEnd(); ++it)
        if (it.value() == id)
            return m_registered.contains(it.key());
    return false;
}

// Harmless for an id that is already gone. Unregister removes only the running entry, so for a
// download it cuts short this call is what frees the address for other feeds.
void CRSS_Update::Finish(quint64 id)
{
    Lock lock(m_lock);
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it.value() == id) {
            m_running.erase(it);
            break;
        }
    }
    for (auto it = m_urlsInWork.begin(); it != m_urlsInWork.end(); ++it) {
        if (it.value() == id) {
            m_urlsInWork.erase(it);
            break;
        }
    }
    m_workerEnded.notify_all();
}

// Counts table entries, not threads: a worker cut short by Unregister or Stop may still be winding
// down and is not included.
int CRSS_Update::runningCount() const
{
    Lock lock(m_lock);
    return int(m_running.size());
}

// Returns 1 only when this call started the scheduler; 0 means that it already ran or that the
// thread could not be made.
int CRSS_Update::Start(const FeedHost &host)
{
    if (m_scheduler.joinable())
        return 0;
    // Set before any thread exists, because workers read the host without taking m_lock.
    m_host = host;
    // A process without windows runs the service without the notify window.
    if (m_makeNotifyWindow)
        m_notify = m_makeNotifyWindow(*this);
    // The connection state's first look-up belongs to this thread.
    if (!m_connected)
        pf::net::connectionState();
    {
        Lock lock(m_lock);
        m_forcedPending = 0;
        m_refreshAll.store(0);
        // Stop leaves this flag at 1, so without the reset a restarted scheduler would quit
        // straight after its first wait.
        m_stop.store(0);
    }
    try {
        m_scheduler = std::thread([this] { schedulerMain(); });
    } catch (const std::system_error &error) {
        qCWarning(lcFeedRefresh) << "no scheduler thread:" << error.what();
        if (m_notify)
            m_notify->Close();
        m_notify.reset();
        return 0;
    }
    return 1;
}

// Sets the abort flags but leaves the running entries in place. Such a download therefore counts
// as an ordinary failure in downloadOneFeed, which stamps the node's update time, and the
// scheduler goes on.
void CRSS_Update::AbortDownloads()
{
    feedlocks::OrderGuard order(feedlocks::service);
    Lock lock(m_lock);
    for (const auto &worker : m_workers)
        worker->abort.store(1);
}

void CRSS_Update::Stop()
{
    if (!m_scheduler.joinable())
        return;
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        m_stop.store(1);
        for (const auto &worker : m_workers)
            worker->abort.store(1);
        // No download is running any more: what a worker finishes is dropped.
        m_running.clear();
        m_urlsInWork.clear();
        m_workerEnded.notify_all();
    }
    m_wake.notify_all();
    // Joined before the workers, as the scheduler is what adds them, and with m_lock let go, as it
    // needs the lock to see the stop. The notify window is closed only after the workers, which
    // use it, are joined.
    m_scheduler.join();
    m_scheduling.store(false);
    reapEndedWorkers(true);
    ReleaseAll();
    if (m_notify)
        m_notify->Close();
    m_notify.reset();
}

// Selects the forced mode only; the feeds fetched are those whose own force flag is set. Switching
// off forgets the pending count but keeps a rescan that was already asked for.
void CRSS_Update::SetRefreshAll(bool on)
{
    feedlocks::OrderGuard order(feedlocks::service);
    Lock lock(m_lock);
    m_refreshAll.store(on ? 1 : 0);
    if (!on)
        m_forcedPending = 0;
    m_rescan = m_rescan || on;
    m_wake.notify_all();
}

// Returns false when the service is stopping. Without a rescan pointer, as in the start delay, a
// rescan request does not cut the wait short and stays set for the next call that passes one.
bool CRSS_Update::waitFor(std::chrono::milliseconds delay, bool *rescan)
{
    Lock lock(m_lock);
    // An ended download (or refresh-all) wakes the scheduler, so that the
    // next feed starts at once instead of at the next tick.
    m_wake.wait_for(lock, delay, [this, rescan] { return m_stop.load() != 0 || (rescan && m_rescan); });
    if (rescan)
        *rescan = std::exchange(m_rescan, false);
    return m_stop.load() == 0;
}

void CRSS_Update::schedulerMain()
{
    if (!waitFor(m_timing.startDelay))
        return;
    double lastScan = now();
    m_settings.set(LinkSettings::CheckPeriodSeconds, kPostSeconds);
    // Puts the last post 31 seconds back, so with a period of 30 the first check already passes;
    // the extra second covers rounding in the day fraction.
    double lastPost = lastScan - (kPostSeconds + 1) / 86400.0;
    m_scheduling.store(true);
    bool rescan = false;
    while (m_stop.load() == 0) {
        const double current = now();
        const bool autoUpdate = m_settings.get(LinkSettings::AutoUpdate) != 0;
        const bool refreshAll = m_refreshAll.load() != 0;
        if (autoUpdate || refreshAll) {
            // A download's end frees a place: the feeds waiting for one start
            // now, still at most three at a time.
            if (refreshAll || rescan || WholeSecondsBetween(lastScan, current) >= kScanSeconds) {
                lastScan = current;
                startDueDownloads(current);
            }
            // The time moves on only when the post succeeds, so a failed one is tried again on the
            // next pass.
            if (autoUpdate
                && WholeSecondsBetween(lastPost, current) >= m_settings.get(LinkSettings::CheckPeriodSeconds)
                && m_notify && m_notify->PostShowNewHeadlines())
                lastPost = current;
        }
        reapEndedWorkers(false);
        waitFor(m_timing.tick, &rescan);
    }
}

// Runs with m_lock held for the whole scan. With two downloads running it starts at most one more,
// and feeds left over wait for a later scan.
void CRSS_Update::startDueDownloads(double current)
{
    feedlocks::OrderGuard order(feedlocks::service);
    Lock lock(m_lock);
    int running = int(m_running.size());
    const bool refreshAll = m_refreshAll.load() != 0;
    const bool autoUpdate = m_settings.get(LinkSettings::AutoUpdate) != 0;
    const pf::i32 defaultInterval = m_settings.get(LinkSettings::DefaultInterval);
    for (auto it = m_registered.constBegin(); it != m_registered.constEnd() && running < kMaxDownloads;
         ++it) {
        IFeedNode *node = it.value();
        const QString &key = it.key();
        FeedNodeRequest request;
        bool due = false;
        {
            feedlocks::OrderGuard nodeOrder(feedlocks::node);
            QMutexLocker nodeLock(&node->feedNodeLock());
            // In forced mode only the node's flag counts; the interval is not looked at until
            // refresh-all is off again.
            if (refreshAll)
                due = node->feedForceRefresh().load();
            else if (autoUpdate)
                due = IsFeedDue(current, node->feedLastUpdate(), node->feedIntervalCode(), defaultInterval);
            if (!due)
                continue;
            request = node->feedRequest();
        }
        if (m_urlsInWork.contains(request.url))
            due = false;
        if (isSectionType(node->feedNodeType()))
            due = node->feedSectionStillThere();
        // Even a section feed never runs twice for one address.
        if (!due || m_running.contains(key) || m_urlsInWork.contains(request.url))
            continue;
        // The connection is checked only when nothing is running; a download in progress is taken
        // as a sign of being online.
        if (running == 0
            && !(m_connected ? m_connected() : pf::net::connectionState() == pf::net::connectionOnline))
            continue;
        auto worker = std::make_unique<Worker>();
        worker->id = m_nextWorkerId++;
        worker->node = node;
        Worker *raw = worker.get();
        try {
            // The thread starts before its id is in the tables. That works because its first step
            // is to take m_lock, held here until the scan ends; otherwise IsRunning would turn the
            // new worker away.
            worker->thread = std::thread([this, raw] { workerMain(raw); });
        } catch (const std::system_error &error) {
            qCWarning(lcFeedRefresh) << "no download thread:" << error.what();
            // Nothing has been recorded yet, so the feed stays due and a later scan tries again.
            continue;
        }
        m_workers.push_back(std::move(worker));
        m_running.insert(key, raw->id);
        ++running;
        if (refreshAll && node->feedForceRefresh().load())
            ++m_forcedPending;
        m_urlsInWork.insert(request.url, raw->id);
    }
    ++m_scans;
    // Refresh-all ends when no forced download is pending and no registered node still has its
    // flag set. If the last one finishes, the count goes from 1 to 0 and the next scan clears the
    // mode.
    if (m_refreshAll.load() && m_forcedPending == 0) {
        bool anyForced = false;
        for (IFeedNode *node : std::as_const(m_registered))
            anyForced = anyForced || node->feedForceRefresh().load();
        if (!anyForced)
            m_refreshAll.store(0);
    }
}

void CRSS_Update::workerMain(Worker *worker)
{
    IFeedNode *node = worker->node;
    const auto end = [&] {
        Lock lock(m_lock);
        worker->ended.store(true);
        m_workerEnded.notify_all();
    };
    bool fileExisted = false;
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        if (!IsRunning(worker->id)) {
            Finish(worker->id);
            lock.unlock();
            end();
            return;
        }
        {
            feedlocks::OrderGuard nodeOrder(feedlocks::node);
            QMutexLocker nodeLock(&node->feedNodeLock());
            const QString path = node->feedHeadlineFile();
            // Looked up before the download, which may create the file. A feed without a headline
            // file beforehand is therefore not announced as having new headlines.
            fileExisted = !path.isEmpty() && QFileInfo::exists(path);
        }
        if (m_stop.load()) {
            const bool running = IsRunning(worker->id);
            Finish(worker->id);
            if (running && m_refreshAll.load() && node->feedForceRefresh().exchange(false))
                --m_forcedPending;
            lock.unlock();
            end();
            return;
        }
    }
    const int newHeadlines = downloadOneFeed(worker);
    if (newHeadlines > 0 && fileExisted && !m_stop.load()) {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        if (m_notify && IsRunning(worker->id)) {
            m_notify->AddFeed(node);
            m_notify->QueueFeed(node);
        }
    }
    {
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        const bool running = IsRunning(worker->id);
        Finish(worker->id);
        // IsRunning has to be asked before Finish, which removes the id. The exchange lowers the
        // count only for the worker that actually clears the flag.
        if (running && m_refreshAll.load() && node->feedForceRefresh().exchange(false))
            --m_forcedPending;
        m_rescan = true;
    }
    m_wake.notify_all();
    // Comes last, after all use of the node, since it lets a waiting Unregister go on to release
    // the node.
    end();
}

// Returns 1 when the merge reports new headlines and 0 otherwise, so the result is a yes or no and
// not a count. No lock is held during the download itself: the request is copied first and the
// text goes into a local store.
int CRSS_Update::downloadOneFeed(Worker *worker)
{
    IFeedNode *node = worker->node;
    FeedNodeRequest request;
    {
        // A download cut short by Unregister or Stop changes nothing.
        feedlocks::OrderGuard order(feedlocks::service);
        Lock lock(m_lock);
        if (!IsRunning(worker->id))
            return 0;
        feedlocks::OrderGuard nodeOrder(feedlocks::node);
        QMutexLocker nodeLock(&node->feedNodeLock());
        request = node->feedRequest();
    }
    CRSS_Feed fresh(request.url);
    const int loaded = fresh.LoadAsNew(
        *m_host, nullptr, &request.url, request.user, request.password, true, &worker->abort);
    feedlocks::OrderGuard order(feedlocks::service);
    Lock lock(m_lock);
    // Asked again because Unregister or Stop may have come during the download; the result is then
    // dropped and the node left alone.
    if (!IsRunning(worker->id))
        return 0;
    feedlocks::OrderGuard nodeOrder(feedlocks::node);
    QMutexLocker nodeLock(&node->feedNodeLock());
    if (loaded != FeedOk) {
        // The feed waits a full interval before the next try.
        node->setFeedLastUpdate(now());
        return 0;
    }
    const int merged = node->mergeDownloadedHeadlines(fresh);
    return merged > 0 ? 1 : 0;
}

// Workers are moved out under the lock and joined after it. Joining with m_lock held would block
// for good, since a worker needs that lock to finish. With all set, it also waits for workers that
// have not ended.
void CRSS_Update::reapEndedWorkers(bool all)
{
    std::vector<std::unique_ptr<Worker>> ended;
    {
        Lock lock(m_lock);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (all || (*it)->ended.load()) {
                ended.push_back(std::move(*it));
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &worker : ended)
        if (worker->thread.joinable())
            worker->thread.join();
}
