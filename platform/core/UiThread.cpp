#include "platform/core/UiThread.h"

#include "platform/core/Event.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <deque>
#include <exception>
#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcUiThread, "vr.platform.thread")

namespace pf {

namespace {
void runGuarded(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        qCWarning(lcUiThread) << "a call on the user-interface thread failed:" << e.what();
    } catch (...) {
        qCWarning(lcUiThread) << "a call on the user-interface thread failed";
    }
}
} // namespace

bool isUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {
// Calls wait here, under a lock ThreadSanitizer sees, and the application
// is only woken to take them: the hand-over of every call and of its data
// goes through this lock and, for a sent call, through its Event.
struct Pending
{
    std::function<void()> call;
    std::shared_ptr<Event> done;
};
struct Queue
{
    std::mutex lock;
    std::deque<Pending> calls;
};
Queue &queue()
{
    // Never destroyed: a worker left to end on its own may still post while
    // the program exits.
    static Queue *const q = new Queue;
    return *q;
}

void drain()
{
    Queue &q = queue();
    for (;;) {
        Pending p;
        {
            std::lock_guard lock(q.lock);
            if (q.calls.empty())
                return;
            p = std::move(q.calls.front());
            q.calls.pop_front();
        }
        runGuarded(p.call);
        p.call = nullptr;
        if (p.done)
            p.done->set();
    }
}

bool enqueue(std::function<void()> call, std::shared_ptr<Event> done)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !call)
        return false;
    {
        std::lock_guard lock(queue().lock);
        queue().calls.push_back({ std::move(call), std::move(done) });
    }
    return QMetaObject::invokeMethod(app, &drain, Qt::QueuedConnection);
}
} // namespace

bool postToUi(std::function<void()> call)
{
    return enqueue(std::move(call), nullptr);
}

bool sendToUi(std::function<void()> call)
{
    if (!call || !QCoreApplication::instance())
        return false;
    if (isUiThread()) {
        runGuarded(call);
        return true;
    }
    auto done = std::make_shared<Event>(Event::Reset::Manual);
    if (!enqueue(std::move(call), done))
        return false;
    done->wait();
    return true;
}

bool waitPumping(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    if (!isUiThread()) {
        qCWarning(lcUiThread) << "waitPumping called off the user-interface thread";
        return false;
    }
    QDeadlineTimer deadline
        = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // The tick wakes the loop so that `done` is seen without a post.
    QTimer tick;
    tick.setInterval(20);
    tick.start();
    QEventLoop loop;
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace pf
