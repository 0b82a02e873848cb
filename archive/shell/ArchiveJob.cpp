/*
 * Runs an engine call on a fresh thread and hands back its int after that thread has ended, and
 * holds a lock file per archive for as long as a lock object lives. A wait on the UI thread serves
 * events and is counted, so code reached from those events can ask whether a job is under way.
 */
#include "archive/shell/ArchiveJob.h"

#include "platform/core/UiThread.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/Folders.h"

#include <QCryptographicHash>
#include <QDir>

#include <atomic>
#include <thread>

namespace {
int g_pumpingJobs = 0; // UI thread only
}

bool ArchiveJobRunning()
{
    return g_pumpingJobs > 0;
}

int RunArchiveJob(const std::function<int()> &job)
{
    std::atomic<bool> done { false };
    int result = -1100;
    std::thread worker([&] {
        result = job();
        done.store(true, std::memory_order_release);
    });
    if (pf::isUiThread()) {
        // A count instead of a flag: an event served during this wait may start another job, and
        // the outer one must still count when the inner one ends.
        ++g_pumpingJobs;
        pf::waitPumping([&] { return done.load(std::memory_order_acquire); }, -1);
        --g_pumpingJobs;
    }
    worker.join();
    return result;
}

ArchiveWriteLock::ArchiveWriteLock(const QString &archivePath)
    : m_lock(new pf::fs::FileLock())
{
    // The lock file lives in the private temporary folder, named by the
    // archive's path, so nothing is added beside the user's archive.
    const QString folder = pf::fs::tempFolder();
    QDir().mkpath(folder);
    // Hashing the cleaned path gives a file name of fixed length without slashes, and a/./b.zip
    // meets a/b.zip in the same lock.
    const QByteArray key
        = QCryptographicHash::hash(QDir::cleanPath(archivePath).toUtf8(), QCryptographicHash::Sha1).toHex();
    m_held = m_lock->tryLock(
                 folder + QStringLiteral("/archive-") + QString::fromLatin1(key) + QStringLiteral(".lock"),
                 pf::fs::FileLock::Access::ReadWrite, pf::fs::FileLock::Missing::Create)
        == 0;
}

ArchiveWriteLock::~ArchiveWriteLock()
{
    delete m_lock;
}
