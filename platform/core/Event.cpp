/*
 * Keeps one flag under a mutex: set() raises it and wakes waiters, and wait() sleeps until it is
 * up.
 */
#include "platform/core/Event.h"

namespace pf {

void Event::set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    if (m_auto)
        m_cond.notify_one();
    else
        m_cond.notify_all();
}

void Event::reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool Event::isSignalled() const
{
    std::lock_guard lock(m_mutex);
    return m_signalled;
}

bool Event::wait(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto ready = [this] { return m_signalled; };
    if (timeoutMs < 0)
        m_cond.wait(lock, ready);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    // Cleared under the same lock that saw it raised, so two waiters cannot both take one signal.
    if (m_auto)
        m_signalled = false;
    return true;
}

} // namespace pf
