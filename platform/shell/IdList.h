#pragma once
// Item-identifier lists: items of {u16 cb counting itself, cb - 2 bytes},
// ended by a u16 0; the size is the sum of the cb plus 2 and the empty list
// (the terminator alone) names the desktop.
//
// Raw lists (`const u8 *`) are trusted: they were built by us or came through
// IdList::parse, so walking them needs no bound. Every list from outside
// (files, clipboard blocks, other libraries' exports) goes through parse().
//
// Memory: an IdList owns one malloc block (the shell allocator is malloc and
// free, shared by every library of the process); release() hands the block
// to a receiver who frees it with shellFree(). A held list costs its bytes
// plus one pointer.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

namespace pf::shell {

// The shell allocator (SHGetMalloc): malloc/free.
void *shellAlloc(size_t size);
void shellFree(void *block);

// Walks of trusted lists; a null list counts as no list.
size_t listSize(const u8 *list); // with the terminator; 0 for null
int listCount(const u8 *list);
inline u16 itemSize(const u8 *item)
{
    return u16(item[0] | (item[1] << 8));
}
inline const u8 *nextItem(const u8 *item)
{
    return item + itemSize(item);
}
inline bool isListEnd(const u8 *item)
{
    return itemSize(item) == 0;
}
// The start of the n-th item (0-based); null past the end.
const u8 *listItem(const u8 *list, int index);
const u8 *lastItem(const u8 *list);
// Bytes of the first n items (without terminator).
size_t prefixBytes(const u8 *list, int count);

class IdList
{
public:
    IdList() = default; // null: no list
    IdList(const IdList &o);
    IdList(IdList &&o) noexcept
        : m_data(o.m_data)
    {
        o.m_data = nullptr;
    }
    IdList &operator=(const IdList &o);
    IdList &operator=(IdList &&o) noexcept;
    ~IdList();

    // Checks a list from outside: every cb at least 2, each item within the
    // bytes left, the terminator present within `limit`. Null on any fault.
    // *used gets the list's size when it is good.
    static IdList parse(const void *bytes, size_t limit, size_t *used = nullptr);
    static IdList parse(QByteArrayView bytes) { return parse(bytes.data(), size_t(bytes.size())); }
    // The empty list (the desktop).
    static IdList empty();
    // A copy of a trusted list (null gives null).
    static IdList copyOf(const u8 *list);
    // The first `count` items of a trusted list.
    static IdList copyFirst(const u8 *list, int count);
    // One item made of its data (cb added); null when it would exceed 65535.
    static IdList fromItemData(QByteArrayView data) { return fromItemData(data, {}); }
    // One item whose data is head then tail, made in one block.
    static IdList fromItemData(QByteArrayView head, QByteArrayView tail);
    // Two trusted lists one after the other, made in one block (null when
    // head is null).
    static IdList joined(const u8 *head, const u8 *tail);
    // Takes over a malloc block holding a trusted list.
    static IdList adopt(u8 *block);

    bool isNull() const { return m_data == nullptr; }
    bool isEmpty() const { return m_data && isListEnd(m_data); }
    const u8 *data() const { return m_data; }
    size_t size() const { return listSize(m_data); }
    int count() const { return listCount(m_data); }
    QByteArray toByteArray() const;

    // Hands the block to a receiver (frees with shellFree).
    [[nodiscard]] u8 *release();

    // New lists; null when this list is null.
    IdList concat(const u8 *tail) const;
    IdList concat(const IdList &tail) const { return concat(tail.data()); }
    IdList parent() const; // all but the last item; the empty list stays empty
    IdList last() const; // the last item as a one-item list (empty for empty)
    IdList first(int n) const { return copyFirst(m_data, n); }
    // Binary prefix: every item of `head` equals the item here.
    bool startsWith(const u8 *head) const;

    friend bool operator==(const IdList &a, const IdList &b);

private:
    explicit IdList(u8 *block)
        : m_data(block)
    {
    }
    u8 *m_data = nullptr;
};

// Byte equality of two trusted lists (terminators included).
bool listsEqual(const u8 *a, const u8 *b);
// Whether `list` begins with every item of `head` (byte compare).
bool listStartsWith(const u8 *list, const u8 *head);

} // namespace pf::shell
