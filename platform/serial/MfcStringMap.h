#pragma once
// A map from text to values that hands its entries out in the order an MFC
// string map does, for records that are written "in the order the map hands
// them out": buckets in index order, newest entry first within a bucket.
// The bucket of a key is h % bucket count, with h = h * 33 + c over the key's
// bytes (UTF-8, the system code page) up to the first zero byte, each byte
// taken as the Windows compiler's signed char, in 32-bit arithmetic.
//
// Errors: none; lookups of missing keys return nothing.
// Memory: one node per entry plus one pointer per bucket.
// Threading: plain value type, no internal locking.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <forward_list>
#include <vector>

namespace pf {

template <typename V>
class MfcStringMap
{
public:
    explicit MfcStringMap(int bucketCount = 17) : m_buckets(size_t(bucketCount > 0 ? bucketCount : 17)) {}

    static u32 hashKey(QByteArrayView keyBytes)
    {
        u32 h = 0;
        for (char c : keyBytes) {
            if (c == 0)
                break;
            h = (h << 5) + h + u32(i32(static_cast<signed char>(c)));
        }
        return h;
    }

    int bucketCount() const { return int(m_buckets.size()); }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Sets the value of a key; an existing key keeps its place in the order.
    void setAt(const QString &key, const V &value)
    {
        auto &bucket = m_buckets[bucketOf(key)];
        for (Entry &e : bucket) {
            if (e.key == key) {
                e.value = value;
                return;
            }
        }
        bucket.push_front(Entry{key, value});
        ++m_count;
    }

    // The value of a key, or null when the map lacks it.
    const V *find(const QString &key) const
    {
        for (const Entry &e : m_buckets[bucketOf(key)])
            if (e.key == key)
                return &e.value;
        return nullptr;
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }

    bool remove(const QString &key)
    {
        auto &bucket = m_buckets[bucketOf(key)];
        for (auto before = bucket.before_begin(), it = bucket.begin(); it != bucket.end(); before = it++) {
            if (it->key == key) {
                bucket.erase_after(before);
                --m_count;
                return true;
            }
        }
        return false;
    }

    void clear()
    {
        for (auto &bucket : m_buckets)
            bucket.clear();
        m_count = 0;
    }

    // Calls f(key, value) for every entry, in the map's hand-out order.
    template <typename F>
    void forEach(F &&f) const
    {
        for (const auto &bucket : m_buckets)
            for (const Entry &e : bucket)
                f(e.key, e.value);
    }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_count);
        forEach([&out](const QString &k, const V &) { out << k; });
        return out;
    }

private:
    struct Entry
    {
        QString key;
        V value;
    };

    size_t bucketOf(const QString &key) const { return hashKey(key.toUtf8()) % u32(m_buckets.size()); }

    std::vector<std::forward_list<Entry>> m_buckets;
    int m_count = 0;
};

} // namespace pf
