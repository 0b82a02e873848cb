/*
 * One list ordered by use holds the stores, and m_headlines is the sum of its entries' counts;
 * both change together under m_lock. A caller takes a stamp, reads the file when find gives null,
 * and passes store and stamp to keep. A later find compares that stamp with a fresh one and drops
 * the entry on any difference.
 */
#include "links/core/HeadlineStoreCache.h"

#include "links/feeds/RSS_Feed.h"

#include <QFile>

#include <sys/stat.h>

struct HeadlineStoreCache::Entry
{
    QString path;
    Stamp stamp;
    std::shared_ptr<const CRSS_Feed> store;
    qsizetype headlines = 0;
};

HeadlineStoreCache::Stamp HeadlineStoreCache::stampOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // Seconds and nanoseconds become one number: 5 s and 7 ns give 5000000007.
    return { quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

HeadlineStoreCache::HeadlineStoreCache(qsizetype budget)
    : m_budget(budget)
{
}

HeadlineStoreCache::~HeadlineStoreCache() = default;

std::shared_ptr<const CRSS_Feed> HeadlineStoreCache::find(const QString &path)
{
    // The file is examined before locking, so a slow disk does not hold up other threads.
    const Stamp now = stampOf(path);
    QMutexLocker locker(&m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->path != path)
            continue;
        if (!now.valid() || !(it->stamp == now)) {
            m_headlines -= it->headlines;
            m_entries.erase(it);
            return nullptr;
        }
        m_entries.splice(m_entries.begin(), m_entries, it);
        ++m_hits;
        return m_entries.front().store;
    }
    return nullptr;
}

void HeadlineStoreCache::keep(const QString &path, const Stamp &stamp, std::shared_ptr<const CRSS_Feed> store)
{
    if (!store || !stamp.valid())
        return;
    const qsizetype count = qsizetype(store->m_items.size());
    QMutexLocker locker(&m_lock);
    // The path's old entry goes even when the new store proves too large to keep.
    m_entries.remove_if([&](const Entry &e) {
        if (e.path != path)
            return false;
        m_headlines -= e.headlines;
        return true;
    });
    if (count > m_budget)
        return;
    // With a budget of 100, 80 held and 30 coming, entries go from the back until at most 70
    // remain.
    dropOldestOver(m_budget - count);
    m_entries.push_front({ path, stamp, std::move(store), count });
    m_headlines += count;
    ++m_reads;
}

void HeadlineStoreCache::dropOldestOver(qsizetype budget)
{
    while (!m_entries.empty() && m_headlines > budget) {
        m_headlines -= m_entries.back().headlines;
        m_entries.pop_back();
    }
}

qsizetype HeadlineStoreCache::headlines() const
{
    QMutexLocker locker(&m_lock);
    return m_headlines;
}

int HeadlineStoreCache::reads() const
{
    QMutexLocker locker(&m_lock);
    return m_reads;
}

int HeadlineStoreCache::hits() const
{
    QMutexLocker locker(&m_lock);
    return m_hits;
}
