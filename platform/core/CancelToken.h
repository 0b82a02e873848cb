#pragma once
// A request to stop that a worker checks at its own safe points (in place of
// killing the thread). Copies share one flag; the flag only ever goes from
// running to cancelled. Thread-safe.

#include <atomic>
#include <memory>

namespace pf {

class CancelToken
{
public:
    CancelToken()
        : m_flag(std::make_shared<std::atomic<bool>>(false))
    {
    }
    void cancel() const { m_flag->store(true, std::memory_order_release); }
    bool isCancelled() const { return m_flag->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace pf
