#pragma once
// One engine job on a worker thread while the UI thread keeps serving its
// events (waitPumping), so the window never freezes and the worker's sent
// calls get through; the result is set once by the worker. And the one
// writer per archive: a job that changes an archive holds its lock from
// start to swap, so a second operation is refused instead of losing the
// first one's work.

#include <QString>

#include <functional>

namespace pf::fs {
class FileLock;
}

// Runs `job` on a worker and answers its result. On the UI thread it waits
// pumping; elsewhere it joins.
int RunArchiveJob(const std::function<int()> &job);
// Whether a job waits pumping on the UI thread now: events served meanwhile
// (a host's refresh) must not re-read or re-list an archive the job changes.
bool ArchiveJobRunning();

class ArchiveWriteLock
{
public:
    explicit ArchiveWriteLock(const QString &archivePath);
    ~ArchiveWriteLock();
    ArchiveWriteLock(const ArchiveWriteLock &) = delete;
    ArchiveWriteLock &operator=(const ArchiveWriteLock &) = delete;
    // False when another operation holds the archive.
    bool isHeld() const { return m_held; }

private:
    pf::fs::FileLock *m_lock;
    bool m_held = false;
};
