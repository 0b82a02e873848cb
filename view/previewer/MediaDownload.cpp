/*
 * Runs SaveMedia on the single thread of a private pool and carries its counts and result back to
 * the thread that owns the object. The worker stores the counts in a shared block of atomics and
 * queues calls to report() and to a closing step, so m_running changes and signals go out on the
 * owner's side. start() refuses another run until that closing step has come.
 */
#include "view/previewer/MediaDownload.h"

#include "view/previewer/PageInfo.h"

#include <QMetaObject>

namespace page_info {

MediaDownload::MediaDownload(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

MediaDownload::~MediaDownload()
{
    m_cancel.cancel();
    m_pool.waitForDone();
}

bool MediaDownload::start(const QString &address, const QString &path)
{
    if (m_running)
        return false;
    m_running = true;
    m_cancel = pf::CancelToken();
    m_shared = std::make_shared<Shared>();
    const std::shared_ptr<Shared> shared = m_shared;
    const pf::CancelToken cancel = m_cancel;
    m_pool.start([this, shared, cancel, address, path] {
        QString error;
        const int result = SaveMedia(
            address, path, &error,
            [this, shared](qint64 received, qint64 total) {
                shared->total.store(total, std::memory_order_release);
                shared->received.store(received, std::memory_order_release);
                // One report waits at a time; it reads the latest count.
                if (!shared->reportPending.exchange(true, std::memory_order_acq_rel))
                    QMetaObject::invokeMethod(this, &MediaDownload::report, Qt::QueuedConnection);
            },
            cancel);
        // Queued to this object: dropped when it went first (its destructor
        // waits for this worker, so `this` is still whole here).
        QMetaObject::invokeMethod(
            this,
            [this, shared, result, error] {
                if (shared != m_shared)
                    return;
                // Cleared before finished goes out, so a slot on that signal can call start()
                // again.
                m_running = false;
                report();
                emit finished(result, error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void MediaDownload::cancel()
{
    m_cancel.cancel();
}

void MediaDownload::report()
{
    // Cleared before the counts are read: a block stored after this point queues a new report, so
    // its count is not missed.
    m_shared->reportPending.store(false, std::memory_order_release);
    emit progress(received(), total());
}

} // namespace page_info
