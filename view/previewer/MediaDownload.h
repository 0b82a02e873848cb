#pragma once
// One media Save As run on a worker, so the window that waits stays
// responsive: SaveMedia on a thread of the download's own pool, its bytes
// and its end reported back as signals on the thread that made the object.
// cancel() stops the transfer at its next block or wait; the file is then
// left as it was (no partial file). The destructor cancels and waits, so no
// worker outlives its owner.
// Threading: make, start and cancel on one thread (the UI thread); the
// signals arrive there.

#include "platform/core/CancelToken.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace page_info {

class MediaDownload final : public QObject
{
    Q_OBJECT
public:
    explicit MediaDownload(QObject *parent = nullptr);
    ~MediaDownload() override;

    // Starts saving `address` into `path`; false while one runs.
    bool start(const QString &address, const QString &path);
    void cancel();
    bool isRunning() const { return m_running; }
    qint64 received() const { return m_shared->received.load(std::memory_order_acquire); }
    qint64 total() const { return m_shared->total.load(std::memory_order_acquire); }

signals:
    // The bytes written so far and the whole size (-1 unknown); reports
    // that come faster than they are taken merge into the latest.
    void progress(qint64 received, qint64 total);
    // The download code (0 saved, kSaveCancelled) and the text for the user.
    void finished(int result, const QString &error);

private:
    struct Shared
    {
        std::atomic<qint64> received { 0 };
        std::atomic<qint64> total { -1 };
        std::atomic<bool> reportPending { false };
    };
    void report();

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    pf::CancelToken m_cancel;
    bool m_running = false;
    QThreadPool m_pool;
};

} // namespace page_info
