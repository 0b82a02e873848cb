#include "platform/core/UiThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <exception>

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

bool postToUi(std::function<void()> call)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !call)
        return false;
    return QMetaObject::invokeMethod(
        app, [c = std::move(call)] { runGuarded(c); }, Qt::QueuedConnection);
}

bool sendToUi(std::function<void()> call)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !call)
        return false;
    if (QThread::currentThread() == app->thread()) {
        runGuarded(call);
        return true;
    }
    return QMetaObject::invokeMethod(
        app, [&call] { runGuarded(call); }, Qt::BlockingQueuedConnection);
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
