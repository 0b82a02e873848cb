#pragma once
// The reference count of a COM-style object. Each kind of object starts at
// the count its description gives: 1 where the first reference stands for the
// object's owner (desktop objects, panels), 0 where the creator's first
// QueryInterface takes the first reference (helper objects, library objects).
// The last Release deletes the object through its virtual destructor.
//
// The count is atomic, so releasing on another thread is safe; what the object
// does beyond that is its own business.

#include "platform/core/Types.h"

#include <atomic>

namespace pf {

class RefCounted
{
public:
    RefCounted(const RefCounted &) = delete;
    RefCounted &operator=(const RefCounted &) = delete;

    u32 refCount() const { return m_refCount.load(std::memory_order_acquire); }

protected:
    explicit RefCounted(u32 initialCount)
        : m_refCount(initialCount)
    {
    }
    virtual ~RefCounted();

    // Answer the new count; addRef/release implement AddRef/Release.
    u32 addRef();
    // At 0 deletes the object. A release at count 0 (a caller's bug) deletes
    // nothing and logs it, rather than deleting an object twice.
    u32 release();

private:
    std::atomic<u32> m_refCount;
};

} // namespace pf
