// The old-headline removal. The run works on a copy of the registered feeds
// with their references, so the user-interface thread never waits for the
// whole run to register or unregister a feed.
#include "links/feeds/RSS_ClearOld.h"

#include "links/feeds/FeedIntervals.h"
#include "links/feeds/FeedNode.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/OrderGuard.h"

#include "platform/core/MessageBoxStyle.h"
#include "platform/core/OleDate.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcOldHeadlines, "vr.links.feeds.oldheadlines")

namespace {

// Only the low byte of the type counts: 0x0141 gives 0x41, which is 65, and passes.
bool isRegisteredType(pf::u16 type)
{
    const pf::u16 t = type & 0xFF;
    return t == 1 || t == 10 || t == 65 || t == 74;
}

using Lock = std::unique_lock<std::recursive_mutex>;

} // namespace

CRSS_ClearOld::CRSS_ClearOld(LinkSettings &settings, FeedServiceTiming timing)
    : m_settings(settings)
    , m_timing(std::move(timing))
    , m_receiver(std::make_unique<QObject>())
{
}

CRSS_ClearOld::~CRSS_ClearOld()
{
    Stop();
}

double CRSS_ClearOld::now() const
{
    return m_timing.now ? m_timing.now() : pf::oleDateNow();
}

// A second registration under the same key takes no reference, so a single Unregister or Stop
// balances any number of them.
void CRSS_ClearOld::Register(IFeedNode *node)
{
    if (!node || !isRegisteredType(node->feedNodeType()))
        return;
    const QString key = node->feedNodeKey();
    bool added = false;
    {
        Lock lock(m_lock);
        if (!m_registered.contains(key)) {
            m_registered.insert(key, node);
            added = true;
        }
    }
    if (added)
        node->retainFeedNode();
}

// The node stored under the key is released, not the argument, because the reference was taken on
// the stored one.
void CRSS_ClearOld::Unregister(IFeedNode *node)
{
    if (!node || !isRegisteredType(node->feedNodeType()) || m_ran)
        return;
    IFeedNode *held = nullptr;
    {
        Lock lock(m_lock);
        held = m_registered.take(node->feedNodeKey());
    }
    if (held)
        held->releaseFeedNode();
}

bool CRSS_ClearOld::IsRegistered(IFeedNode *node) const
{
    Lock lock(m_lock);
    return node && m_registered.contains(node->feedNodeKey());
}

int CRSS_ClearOld::Start(int feedCount, Confirm confirm)
{
    // m_timer is set while a delay is pending, so a second Start cannot arm twice; after a
    // declined question both marks are clear and Start may arm again.
    if (!m_settings.get(LinkSettings::AutoRemoveOld) || feedCount <= 0 || m_ran || m_timer)
        return 0;
    m_confirm = std::move(confirm);
    m_stop.store(0);
    auto *timer = new QTimer(m_receiver.get());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, m_receiver.get(), [this] { onDelayEnded(); });
    timer->start(m_timing.removalDelay);
    m_timer = timer;
    return 1;
}

bool CRSS_ClearOld::IsArmed() const
{
    return m_timer && m_timer->isActive();
}

void CRSS_ClearOld::onDelayEnded()
{
    // This runs inside the timer's own signal, so the timer may only be deleted later.
    if (m_timer)
        m_timer->deleteLater();
    m_timer.clear();
    if (m_settings.get(LinkSettings::AskBeforeRemoval) != 0) {
        bool dontShow = false;
        const int answer = m_confirm ? m_confirm(&dontShow) : pf::ui::IDNO;
        m_settings.set(LinkSettings::AskBeforeRemoval, dontShow ? 0 : 1);
        if (answer != pf::ui::IDYES)
            return;
    }
    // m_ran is set only once the thread exists, so a failed start leaves Start free to try again.
    try {
        m_worker = std::thread([this] { runMain(); });
        m_ran = true;
    } catch (const std::system_error &error) {
        qCWarning(lcOldHeadlines) << "no removal thread:" << error.what();
    }
}

void CRSS_ClearOld::runMain()
{
    if (m_stop.load())
        return;
    // Each copied node gets a reference of its own, so the lock can go before the removals begin.
    std::vector<IFeedNode *> nodes;
    {
        Lock lock(m_lock);
        nodes.reserve(size_t(m_registered.size()));
        for (IFeedNode *node : std::as_const(m_registered)) {
            node->retainFeedNode();
            nodes.push_back(node);
        }
    }
    // After a stop the loop still goes to the end, since every copied node must be released; a
    // feed already being cleared is finished first.
    for (IFeedNode *node : nodes) {
        if (!m_stop.load()) {
            pf::i32 age = 0;
            {
                QMutexLocker nodeLock(&node->feedNodeLock());
                age = node->feedAgeCode();
            }
            ClearOldHeadlines(node, age, true);
        }
        node->releaseFeedNode();
    }
}

int CRSS_ClearOld::ClearOldHeadlines(IFeedNode *node, pf::i32 ageCode, bool postRefresh)
{
    if (!node)
        return 0;
    // Clock and default age are read once, so that one call judges all headlines against the same
    // moment.
    const double current = now();
    const pf::i32 defaultAge = m_settings.get(LinkSettings::DefaultAge);
    bool viewsHoldStore = false;
    int removed = 0;
    {
        feedlocks::OrderGuard order(feedlocks::node);
        removed = node->removeHeadlines(
            [&](const CRSS_Item &item) {
                return (item.flags & kHeadlineStateMask) == kHeadlineOld
                    && IsHeadlineOld(
                        current, item.received.isValid() ? item.received.m_dt.date : 0, ageCode, defaultAge);
            },
            &viewsHoldStore);
    }
    // Views are refreshed after the order guard's scope has ended, and only when a view holds the
    // store that shrank.
    if (removed > 0 && viewsHoldStore) {
        if (postRefresh)
            postViewRefresh(node);
        else
            node->refreshHeadlineViews();
    }
    qCDebug(lcOldHeadlines) << "removed" << removed << "old headlines of" << node->feedNodeKey();
    return removed > 0 ? 1 : 0;
}

void CRSS_ClearOld::postViewRefresh(IFeedNode *node)
{
    // The queue holds a reference of its own, which drainViewRefreshes gives back after the
    // refresh.
    node->retainFeedNode();
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pendingRefresh.push_back(node);
    }
    QMetaObject::invokeMethod(
        m_receiver.get(), [this] { drainViewRefreshes(); }, Qt::QueuedConnection);
}

void CRSS_ClearOld::drainViewRefreshes()
{
    // The list is taken out under the lock and worked through without it; one posted call may
    // serve several nodes, and a later one may find none.
    std::vector<IFeedNode *> nodes;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        nodes.swap(m_pendingRefresh);
    }
    for (IFeedNode *node : nodes) {
        node->refreshHeadlineViews();
        node->releaseFeedNode();
    }
}

void CRSS_ClearOld::WaitForRun()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CRSS_ClearOld::Stop()
{
    // The order matters: the timer goes first, so no run can start any more, then come flag and
    // join, and only then the drain, as the worker may post refreshes until it ends.
    if (m_timer)
        delete m_timer.data();
    m_timer.clear();
    m_stop.store(1);
    WaitForRun();
    m_ran = false;
    // Views still open take the refresh now; the rest only lose the reference.
    drainViewRefreshes();
    QHash<QString, IFeedNode *> nodes;
    {
        Lock lock(m_lock);
        nodes.swap(m_registered);
    }
    for (IFeedNode *node : std::as_const(nodes))
        node->releaseFeedNode();
}
