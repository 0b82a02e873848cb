/*
 * Deletes recorded temporary files and then their folders, retrying until both are gone. Add
 * stores a path and starts a worker if none runs; the worker repeats passes with a wait between
 * them and ends when no record is left or Stop asks it to. The records, flags and timing live in a
 * State shared with the worker, so a worker that outlasts Stop still has valid data. The lock is
 * held only to read or change that State, not while files are examined or deleted.
 */
#include "archive/shell/TempFileCleaner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct CTempFileCleaner::State
{
    struct Record
    {
        QString path;
        int tries = 0;
    };
    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<Record> records;
    bool running = false;
    bool stop = false;
    int passMs = 2000;
    int firstTry = 10;
    int stopWaitMs = 2000;
};

CTempFileCleaner &CTempFileCleaner::instance()
{
    static CTempFileCleaner cleaner;
    return cleaner;
}

CTempFileCleaner::CTempFileCleaner()
    : m_state(std::make_shared<State>())
{
}

CTempFileCleaner::~CTempFileCleaner()
{
    Stop();
}

// The same path may be added twice; the second record is dropped once file and folder are found
// missing.
bool CTempFileCleaner::Add(const QString &path)
{
    State &s = *m_state;
    std::lock_guard lock(s.lock);
    s.records.push_back({ path, 0 });
    if (!s.running && s.passMs >= 0) {
        // A worker that ended by itself leaves a joinable thread, and assigning over one would
        // terminate the process. Joining under the lock can't deadlock, since a worker that has
        // cleared running doesn't take the lock again.
        if (m_worker.joinable())
            m_worker.join();
        // An earlier Stop leaves this set; the new worker would otherwise end after its first
        // passes.
        s.stop = false;
        s.running = true;
        m_worker = std::thread([state = m_state] { run(state); });
    }
    return true;
}

void CTempFileCleaner::Stop()
{
    // A local reference keeps the locked mutex alive when m_state is replaced below.
    const std::shared_ptr<State> state = m_state;
    std::unique_lock lock(state->lock);
    state->stop = true;
    state->wake.notify_all();
    // Returns at once when no worker runs. Records left by a worker that ended in time stay in the
    // State, and the worker started by the next Add takes them up.
    const bool ended = state->wake.wait_for(
        lock, std::chrono::milliseconds(state->stopWaitMs), [&] { return !state->running; });
    if (!ended) {
        // The worker keeps the old records; later ones go to a state of
        // their own, with a worker of their own.
        auto fresh = std::make_shared<State>();
        fresh->passMs = state->passMs;
        fresh->firstTry = state->firstTry;
        fresh->stopWaitMs = state->stopWaitMs;
        m_state = std::move(fresh);
    }
    lock.unlock();
    // A std::thread must be joined or detached before it is destroyed or assigned to.
    if (m_worker.joinable()) {
        if (ended)
            m_worker.join();
        else
            m_worker.detach();
    }
}

int CTempFileCleaner::pending() const
{
    std::lock_guard lock(m_state->lock);
    return int(m_state->records.size());
}

// Starts no worker; a wait already under way keeps its old length.
void CTempFileCleaner::setTiming(int passMs, int firstTry, int stopWaitMs)
{
    std::lock_guard lock(m_state->lock);
    m_state->passMs = passMs;
    m_state->firstTry = firstTry;
    m_state->stopWaitMs = stopWaitMs;
}

// Compares device and inode, not paths, so a file opened under another name or hard link is also
// found. A file that can't be examined, such as a missing one, counts as not open.
bool CTempFileCleaner::isHeldOpen(const QString &path)
{
    struct stat target
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    const uid_t me = ::getuid();
    QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString p = procs.next();
        bool isPid = false;
        QFileInfo(p).fileName().toInt(&isPid);
        if (!isPid)
            continue;
        struct stat owner
        {
        };
        // Also passes over processes that ended since the listing.
        if (::stat(QFile::encodeName(p).constData(), &owner) != 0 || owner.st_uid != me)
            continue;
        QDirIterator fds(p + QStringLiteral("/fd"), QDir::Files | QDir::System);
        while (fds.hasNext()) {
            struct stat s
            {
            };
            if (::stat(QFile::encodeName(fds.next()).constData(), &s) == 0 && s.st_dev == target.st_dev
                && s.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

bool CTempFileCleaner::Pass()
{
    return pass(*m_state);
}

bool CTempFileCleaner::pass(State &s)
{
    size_t count = 0;
    int firstTry = 10;
    {
        std::lock_guard lock(s.lock);
        count = s.records.size();
        firstTry = s.firstTry;
    }
    // Going downwards, erasing a record doesn't shift those still to come. Paths added during the
    // pass lie beyond count and wait for the next one.
    for (size_t i = count; i-- > 0;) {
        QString path;
        int tries = 0;
        {
            std::lock_guard lock(s.lock);
            if (i >= s.records.size())
                continue;
            tries = ++s.records[i].tries;
            path = s.records[i].path;
        }
        // With firstTry 10 and 2000 ms between passes, the first nine passes only count, so a file
        // is first tried about 18 seconds after the worker's first pass, and then on each later
        // one.
        if (tries < firstTry || isHeldOpen(path))
            continue;
        QFile::remove(path);
        const QString folder = QFileInfo(path).absolutePath();
        // rmdir removes only an empty folder. If two recorded files share one, the first stays
        // recorded after its deletion; once the second is gone and the folder with it, the missing
        // folder lets the first record go.
        if (!QFileInfo::exists(path) && (QDir().rmdir(folder) || !QFileInfo::exists(folder))) {
            std::lock_guard lock(s.lock);
            // Looked up by path because the lock was released and the index may no longer fit.
            for (auto it = s.records.begin(); it != s.records.end(); ++it) {
                if (it->path == path) {
                    s.records.erase(it);
                    break;
                }
            }
        }
    }
    std::lock_guard lock(s.lock);
    return !s.records.empty();
}

void CTempFileCleaner::run(const std::shared_ptr<State> &state)
{
    State &s = *state;
    for (;;) {
        const bool more = pass(s);
        std::unique_lock lock(s.lock);
        if (more && s.stop) {
            // pass() takes this lock itself, and std::mutex is not recursive. The final pass still
            // leaves files alone that have not reached firstTry.
            lock.unlock();
            pass(s); // one final pass
            lock.lock();
        }
        if (!more || s.stop) {
            s.running = false;
            s.wake.notify_all();
            return;
        }
        s.wake.wait_for(lock, std::chrono::milliseconds(s.passMs), [&] { return s.stop; });
    }
}
