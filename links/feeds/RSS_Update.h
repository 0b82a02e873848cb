#pragma once
// CRSS_Update, the refresh service: while a host is attached, a scheduler
// thread scans the registered feeds every 3 seconds (every tick while the
// user's refresh-all request runs, and as soon as a download ends or
// refresh-all begins), starts a worker for each due feed, at
// most three at a time and never two for one address, and each worker
// downloads its feed, merges the headlines into the node's store and hands
// a feed with new headlines to the notify window.
//
// Lifetime: the library keeps one (FeedServices.h); tests make their own
// with their own clock and delays. Start on attach, Stop on detach; the
// destructor stops.
// Threading: Register, Unregister, Start and Stop on the user-interface
// thread; IsRegistered, IsRunning and the refresh-all request from any. The
// scheduler waits on a condition variable, so Stop wakes it at once; Stop
// aborts running downloads and joins every thread before it returns, so no
// worker outlives the service or touches a node after it. Workers never
// touch widgets: the notify window takes their hand-off under its own lock.
// Lock order: this service's lock, then a node's lock, then the notify
// window's locks (checked in debug builds).

#include "links/feeds/FeedPrompts.h"
#include "platform/core/Types.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class IFeedNode;
struct LinkSettings;

// The notify window as the service sees it (the user-interface layer's).
class IFeedNotifyWindow
{
public:
    virtual ~IFeedNotifyWindow() = default;
    // Any thread: the feed is listed and queued for its views' refresh (a
    // reference is taken for each).
    virtual void AddFeed(IFeedNode *node) = 0;
    virtual void QueueFeed(IFeedNode *node) = 0;
    // Any thread: asks the window to show what it collected; false when the
    // window cannot take the request.
    virtual bool PostShowNewHeadlines() = 0;
    // User-interface thread: the window goes, its feeds released.
    virtual void Close() = 0;
    // User-interface thread: the headline colours of the settings changed.
    virtual void Recolour() { }
};

// The clock and the waits of the feed services; tests shorten the waits and
// move the clock themselves.
struct FeedServiceTiming
{
    // Now as an automation date; empty: the local time.
    std::function<double()> now;
    std::chrono::milliseconds startDelay { 10000 };
    std::chrono::milliseconds tick { 1000 };
    // The removal service's wait after the host attached.
    std::chrono::milliseconds removalDelay { 20000 };
};

class CRSS_Update
{
public:
    // The maker of the notify window (empty, or a null window: the service
    // runs without one);
    // `connected` the internet check (empty: the system's connection state).
    using NotifyWindowMaker = std::function<std::unique_ptr<IFeedNotifyWindow>(CRSS_Update &)>;

    CRSS_Update(LinkSettings &settings, FeedServiceTiming timing = {});
    ~CRSS_Update();
    CRSS_Update(const CRSS_Update &) = delete;
    CRSS_Update &operator=(const CRSS_Update &) = delete;

    void setNotifyWindowMaker(NotifyWindowMaker maker) { m_makeNotifyWindow = std::move(maker); }
    void setConnectionCheck(std::function<bool()> connected) { m_connected = std::move(connected); }

    // Feed nodes only (types 1, 10, 65, 74): one reference held while registered.
    void Register(IFeedNode *node);
    // Ends the node's running download first (aborted, its worker joined).
    void Unregister(IFeedNode *node);
    bool IsRegistered(IFeedNode *node) const;
    void ReleaseAll();

    // 1 when the scheduler runs (it already did: 0); the downloads ask the
    // host (kept until the next Start).
    int Start(const FeedHost &host);
    void Stop();
    bool IsStarted() const { return m_scheduler.joinable(); }

    // The refresh-all request of the tree's commands: the caller sets the
    // feeds' force-refresh flags first (and clears them after stopping).
    void SetRefreshAll(bool on);
    // The user's stop: every running download ends now (the scheduler goes
    // on with the feeds' own intervals).
    void AbortDownloads();
    bool IsRefreshingAll() const { return m_refreshAll.load() != 0; }

    // For the notify window and tests: the window (null when none) and the
    // number of downloads running now.
    IFeedNotifyWindow *notifyWindow() const { return m_notify.get(); }
    int runningCount() const;
    // Scans made since Start, and whether the scheduler's first wait is
    // over (tests move their clock only then).
    int scanCount() const { return m_scans.load(); }
    bool IsScheduling() const { return m_scheduling.load(); }

private:
    struct Worker;
    using Lock = std::unique_lock<std::recursive_mutex>;

    double now() const;
    void schedulerMain();
    void startDueDownloads(double now);
    void workerMain(Worker *worker);
    int downloadOneFeed(Worker *worker);
    bool IsRunning(quint64 id) const;
    void Finish(quint64 id);
    void reapEndedWorkers(bool all);
    // False once stopped. With `rescan`, an ended download or refresh-all
    // ends the wait early and sets *rescan.
    bool waitFor(std::chrono::milliseconds delay, bool *rescan = nullptr);

    LinkSettings &m_settings;
    FeedServiceTiming m_timing;
    std::optional<FeedHost> m_host;
    NotifyWindowMaker m_makeNotifyWindow;
    std::function<bool()> m_connected;

    QHash<QString, IFeedNode *> m_registered;
    QHash<QString, quint64> m_running;
    QHash<QString, quint64> m_urlsInWork;
    std::vector<std::unique_ptr<Worker>> m_workers;
    quint64 m_nextWorkerId = 1;
    std::thread m_scheduler;
    std::atomic<int> m_stop { 0 };
    std::atomic<int> m_scans { 0 };
    std::atomic<bool> m_scheduling { false };
    mutable std::recursive_mutex m_lock;
    std::condition_variable_any m_wake;
    std::condition_variable_any m_workerEnded;
    std::unique_ptr<IFeedNotifyWindow> m_notify;
    int m_forcedPending = 0;
    // A download ended, or refresh-all began, since the scheduler last
    // woke (under m_lock).
    bool m_rescan = false;
    std::atomic<int> m_refreshAll { 0 };
};
