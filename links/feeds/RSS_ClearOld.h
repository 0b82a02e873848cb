#pragma once
// CRSS_ClearOld, the removal of old headlines: once per attach, a while
// after the host attached and after the user's confirmation, a worker takes
// the Old headlines that passed their feed's age out of every registered
// feed; the tree's "Remove Old Headlines" command runs the same removal
// on one feed.
//
// Lifetime: the library keeps one (FeedServices.h); tests make their own.
// Threading: Register, Unregister, Start and Stop on the user-interface
// thread (which runs an event loop: the delay is a timer there). The worker
// walks a copy of the registered feeds and never waits for the user-
// interface thread: views that keep a store are refreshed by a call posted
// to it. Stop sets the stop flag and joins the worker.

#include "links/feeds/RSS_Update.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IFeedNode;
class QTimer;
struct LinkSettings;

class CRSS_ClearOld
{
public:
    // Asks before a run: IDYES to go on; *dontShowAgain gets the box's state.
    using Confirm = std::function<int(bool *dontShowAgain)>;

    CRSS_ClearOld(LinkSettings &settings, FeedServiceTiming timing = {});
    ~CRSS_ClearOld();
    CRSS_ClearOld(const CRSS_ClearOld &) = delete;
    CRSS_ClearOld &operator=(const CRSS_ClearOld &) = delete;

    // Feed nodes only; a reference held while registered. Once a run has
    // started, Unregister keeps the node until Stop.
    void Register(IFeedNode *node);
    void Unregister(IFeedNode *node);
    bool IsRegistered(IFeedNode *node) const;

    // Arms the delayed run when removal is on, the tree has feeds and no
    // run was made since the last Stop; 1 when armed.
    int Start(int feedCount, Confirm confirm);
    void Stop();
    // Armed (waiting for the delay), running, or done since the last Stop.
    bool IsArmed() const;
    bool HasRun() const { return m_ran; }
    // Blocks until a started run ended (tests and shutdown).
    void WaitForRun();

    // Takes the node's Old headlines that pass the age code out; 1 when
    // something went. With `postRefresh` the views that keep the store are
    // refreshed by a call posted to the user-interface thread, else at once.
    int ClearOldHeadlines(IFeedNode *node, pf::i32 ageCode, bool postRefresh);

private:
    void onDelayEnded();
    void runMain();
    void postViewRefresh(IFeedNode *node);
    void drainViewRefreshes();
    double now() const;

    LinkSettings &m_settings;
    FeedServiceTiming m_timing;
    Confirm m_confirm;
    QHash<QString, IFeedNode *> m_registered;
    mutable std::recursive_mutex m_lock;
    std::atomic<int> m_stop { 0 };
    std::thread m_worker;
    // A run was started since the last Stop (the system's held handle).
    bool m_ran = false;
    // The hidden receiver of the posted calls and the delay's timer.
    std::unique_ptr<QObject> m_receiver;
    QPointer<QTimer> m_timer;
    std::mutex m_pendingLock;
    std::vector<IFeedNode *> m_pendingRefresh;
};
