#pragma once
// Headline stores read for a search and kept for the next one while their
// files stay as they were (inode, size and modification time), up to a
// number of headlines in all; the least recently used go first. A feed whose
// views hold its store is searched in that store, never here.
//
// Threading: any thread (searches run on workers); one lock.

#include <QMutex>
#include <QString>

#include <list>
#include <memory>

class CRSS_Feed;

class HeadlineStoreCache
{
public:
    // About what 100 feeds of 2,000 headlines take; a store larger than the
    // whole budget is not kept.
    static constexpr qsizetype kDefaultBudget = 200000;

    // How a file stood; a file that cannot be read has no stamp.
    struct Stamp
    {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp &) const = default;
        bool valid() const { return size >= 0; }
    };
    static Stamp stampOf(const QString &path);

    explicit HeadlineStoreCache(qsizetype budget = kDefaultBudget);
    ~HeadlineStoreCache();

    // The store kept for the file as it stands now, or null.
    std::shared_ptr<const CRSS_Feed> find(const QString &path);
    // Keeps a store read from the file as it stood at `stamp` (taken before
    // reading, so that a file replaced meanwhile is read again next time).
    void keep(const QString &path, const Stamp &stamp, std::shared_ptr<const CRSS_Feed> store);

    qsizetype headlines() const;
    int reads() const; // stores kept so far
    int hits() const; // searches answered from a kept store

private:
    struct Entry;
    void dropOldestOver(qsizetype budget);

    mutable QMutex m_lock;
    std::list<Entry> m_entries; // most recently used first
    qsizetype m_budget;
    qsizetype m_headlines = 0;
    int m_reads = 0;
    int m_hits = 0;
};
