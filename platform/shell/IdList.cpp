/*
 * Walks, builds and compares item lists held in malloc blocks. The walkers follow the item counts
 * to the zero terminator without a bound, so bytes from outside have to pass parse first. The
 * builders work out the length without the terminator, let allocList add and zero those two bytes,
 * copy the items in and wrap the block in an IdList that frees it. A null list and the two-byte
 * empty list both count 0 items but are different values.
 */
#include "platform/shell/IdList.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace pf::shell {

void *shellAlloc(size_t size)
{
    // malloc(0) may return null, which allocList would take for a failure.
    return std::malloc(size ? size : 1);
}

void shellFree(void *block)
{
    std::free(block);
}

size_t listSize(const u8 *list)
{
    if (!list)
        return 0;
    const u8 *p = list;
    while (!isListEnd(p))
        p = nextItem(p);
    // Items of 4 and 6 bytes leave p at offset 10, so the size is 12.
    return size_t(p - list) + 2;
}

int listCount(const u8 *list)
{
    if (!list)
        return 0;
    int n = 0;
    for (const u8 *p = list; !isListEnd(p); p = nextItem(p))
        ++n;
    return n;
}

const u8 *listItem(const u8 *list, int index)
{
    if (!list || index < 0)
        return nullptr;
    const u8 *p = list;
    for (int i = 0; i < index; ++i) {
        if (isListEnd(p))
            return nullptr;
        p = nextItem(p);
    }
    // An index equal to the count lands on the terminator and gives null.
    return isListEnd(p) ? nullptr : p;
}

const u8 *lastItem(const u8 *list)
{
    if (!list || isListEnd(list))
        return nullptr;
    const u8 *p = list;
    for (;;) {
        const u8 *n = nextItem(p);
        if (isListEnd(n))
            return p;
        p = n;
    }
}

size_t prefixBytes(const u8 *list, int count)
{
    if (!list)
        return 0;
    const u8 *p = list;
    // A count past the end stops at the terminator; a negative one gives 0.
    for (int i = 0; i < count && !isListEnd(p); ++i)
        p = nextItem(p);
    return size_t(p - list);
}

static u8 *allocList(size_t bytesWithoutTerminator)
{
    auto *b = static_cast<u8 *>(shellAlloc(bytesWithoutTerminator + 2));
    // Throwing here spares the builders a null check before they copy.
    if (!b)
        throw std::bad_alloc();
    b[bytesWithoutTerminator] = 0;
    b[bytesWithoutTerminator + 1] = 0;
    return b;
}

IdList::IdList(const IdList &o)
    : m_data(nullptr)
{
    *this = copyOf(o.m_data);
}

IdList &IdList::operator=(const IdList &o)
{
    // The copy is complete before the move assignment frees the old block, so a failed allocation
    // leaves this list unchanged.
    if (this != &o)
        *this = copyOf(o.m_data);
    return *this;
}

IdList &IdList::operator=(IdList &&o) noexcept
{
    if (this != &o) {
        shellFree(m_data);
        m_data = o.m_data;
        o.m_data = nullptr;
    }
    return *this;
}

IdList::~IdList()
{
    shellFree(m_data);
}

IdList IdList::parse(const void *bytes, size_t limit, size_t *used)
{
    if (!bytes)
        return {};
    const auto *b = static_cast<const u8 *>(bytes);
    size_t pos = 0;
    for (;;) {
        if (pos > limit || limit - pos < 2)
            return {}; // no room for a count: no terminator
        const u16 cb = u16(b[pos] | (b[pos + 1] << 8));
        if (cb == 0)
            break;
        // A count of 1 would not even cover its own two bytes. With limit 6, an item of 4 moves
        // pos to 4, the zero count there ends the list and *used becomes 6.
        if (cb < 2 || cb > limit - pos)
            return {};
        pos += cb;
    }
    u8 *block = allocList(pos);
    std::memcpy(block, b, pos);
    if (used)
        *used = pos + 2;
    return IdList(block);
}

IdList IdList::empty()
{
    return IdList(allocList(0));
}

IdList IdList::copyOf(const u8 *list)
{
    if (!list)
        return {};
    const size_t n = listSize(list) - 2;
    u8 *block = allocList(n);
    std::memcpy(block, list, n);
    return IdList(block);
}

IdList IdList::copyFirst(const u8 *list, int count)
{
    if (!list)
        return {};
    const size_t n = prefixBytes(list, count);
    u8 *block = allocList(n);
    std::memcpy(block, list, n);
    return IdList(block);
}

IdList IdList::fromItemData(QByteArrayView head, QByteArrayView tail)
{
    // The count is a u16 that includes itself: 65533 data bytes give 65535, the largest that fits.
    if (head.size() + tail.size() > 0xFFFF - 2)
        return {};
    const size_t cb = size_t(head.size() + tail.size()) + 2;
    u8 *block = allocList(cb);
    block[0] = u8(cb);
    block[1] = u8(cb >> 8);
    if (!head.isEmpty())
        std::memcpy(block + 2, head.data(), size_t(head.size()));
    if (!tail.isEmpty())
        std::memcpy(block + 2 + head.size(), tail.data(), size_t(tail.size()));
    return IdList(block);
}

IdList IdList::adopt(u8 *block)
{
    return IdList(block);
}

QByteArray IdList::toByteArray() const
{
    return m_data ? QByteArray(reinterpret_cast<const char *>(m_data), qsizetype(size())) : QByteArray();
}

u8 *IdList::release()
{
    u8 *p = m_data;
    m_data = nullptr;
    return p;
}

IdList IdList::joined(const u8 *head, const u8 *tail)
{
    if (!head)
        return {};
    const size_t a = listSize(head) - 2;
    // A null tail adds nothing, so the result is a copy of head.
    const size_t b = tail ? listSize(tail) - 2 : 0;
    u8 *block = allocList(a + b);
    std::memcpy(block, head, a);
    if (b)
        std::memcpy(block + a, tail, b);
    return IdList(block);
}

IdList IdList::concat(const u8 *tail) const
{
    return joined(m_data, tail);
}

IdList IdList::parent() const
{
    if (!m_data)
        return {};
    const int n = count();
    return copyFirst(m_data, n > 0 ? n - 1 : 0);
}

IdList IdList::last() const
{
    if (!m_data)
        return {};
    const u8 *l = lastItem(m_data);
    if (!l)
        return empty();
    // The tail of a list from any item on is itself a list, so its first item can be copied this
    // way.
    return copyFirst(l, 1);
}

bool IdList::startsWith(const u8 *head) const
{
    return listStartsWith(m_data, head);
}

bool operator==(const IdList &a, const IdList &b)
{
    return listsEqual(a.m_data, b.m_data);
}

bool listsEqual(const u8 *a, const u8 *b)
{
    // Two nulls are equal; null and the empty list are not.
    if (!a || !b)
        return a == b;
    const size_t n = listSize(a);
    return n == listSize(b) && std::memcmp(a, b, n) == 0;
}

bool listStartsWith(const u8 *list, const u8 *head)
{
    if (!list || !head)
        return false;
    const u8 *p = list;
    for (const u8 *h = head; !isListEnd(h); h = nextItem(h)) {
        // Sizes are compared first so that memcmp stays inside both items. An empty head skips the
        // loop and is a prefix of any list that is not null.
        if (isListEnd(p) || itemSize(p) != itemSize(h) || std::memcmp(p, h, itemSize(h)) != 0)
            return false;
        p = nextItem(p);
    }
    return true;
}

} // namespace pf::shell
