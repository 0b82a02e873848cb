/*
 * Counts references atomically and deletes the object when the last one goes.
 */
#include "platform/com/RefCounted.h"

#include "platform/com/ComLogging.h"

namespace pf {

RefCounted::~RefCounted() = default;

u32 RefCounted::addRef()
{
    return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

u32 RefCounted::release()
{
    u32 count = m_refCount.load(std::memory_order_relaxed);
    do {
        if (count == 0) {
            qCWarning(lcCom) << "Release of an object that holds no reference; ignored";
            return 0;
        }
    } while (!m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
    // count still holds the value before the exchange, so 1 means this call took the last
    // reference.
    if (count == 1)
        delete this;
    return count - 1;
}

} // namespace pf
