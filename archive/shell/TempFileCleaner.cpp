#include "archive/shell/TempFileCleaner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

CTempFileCleaner &CTempFileCleaner::instance()
{
    static CTempFileCleaner cleaner;
    return cleaner;
}

CTempFileCleaner::CTempFileCleaner() = default;

CTempFileCleaner::~CTempFileCleaner()
{
    Stop();
}

bool CTempFileCleaner::Add(const QString &path)
{
    std::lock_guard lock(m_lock);
    m_records.push_back({ path, 0 });
    if (!m_running && m_passMs >= 0) {
        if (m_worker.joinable())
            m_worker.join();
        m_stop = false;
        m_running = true;
        m_worker = std::thread([this] { run(); });
    }
    return true;
}

void CTempFileCleaner::Stop()
{
    std::unique_lock lock(m_lock);
    m_stop = true;
    m_wake.notify_all();
    const bool ended = m_wake.wait_for(lock, std::chrono::milliseconds(2000), [this] { return !m_running; });
    lock.unlock();
    if (m_worker.joinable()) {
        if (ended)
            m_worker.join();
        else
            m_worker.detach(); // it ends on its own; its records are dropped
    }
}

int CTempFileCleaner::pending() const
{
    std::lock_guard lock(m_lock);
    return int(m_records.size());
}

void CTempFileCleaner::setTiming(int passMs, int firstTry)
{
    std::lock_guard lock(m_lock);
    m_passMs = passMs;
    m_firstTry = firstTry;
}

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
    size_t count = 0;
    int firstTry = 10;
    {
        std::lock_guard lock(m_lock);
        count = m_records.size();
        firstTry = m_firstTry;
    }
    for (size_t i = count; i-- > 0;) {
        QString path;
        int tries = 0;
        {
            std::lock_guard lock(m_lock);
            if (i >= m_records.size())
                continue;
            tries = ++m_records[i].tries;
            path = m_records[i].path;
        }
        if (tries < firstTry || isHeldOpen(path))
            continue;
        QFile::remove(path);
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(path) && (QDir().rmdir(folder) || !QFileInfo::exists(folder))) {
            std::lock_guard lock(m_lock);
            for (auto it = m_records.begin(); it != m_records.end(); ++it) {
                if (it->path == path) {
                    m_records.erase(it);
                    break;
                }
            }
        }
    }
    std::lock_guard lock(m_lock);
    return !m_records.empty();
}

void CTempFileCleaner::run()
{
    for (;;) {
        const bool more = Pass();
        std::unique_lock lock(m_lock);
        if (!more || m_stop) {
            m_running = false;
            m_wake.notify_all();
            return;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(m_passMs), [this] { return m_stop.load(); });
        if (m_stop) {
            lock.unlock();
            Pass(); // one final pass
            lock.lock();
            m_running = false;
            m_wake.notify_all();
            return;
        }
    }
}
