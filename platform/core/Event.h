#pragma once
// An event object (CreateEvent, SetEvent, ResetEvent, WaitForSingleObject):
// manual reset stays signalled until reset; auto reset lets one waiter
// through and clears itself. Built on a mutex and a condition variable, so
// ThreadSanitizer sees every hand-over. Thread-safe; never copied.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pf {

class Event
{
public:
    enum class Reset { Manual, Auto };
    explicit Event(Reset reset = Reset::Auto, bool signalled = false)
        : m_auto(reset == Reset::Auto)
        , m_signalled(signalled)
    {
    }
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    void set();
    void reset();
    bool isSignalled() const;
    // True when signalled within `timeoutMs` (negative: no time-out). An auto
    // reset event is cleared by the waiter it lets through.
    bool wait(int timeoutMs = -1);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    const bool m_auto;
    bool m_signalled;
};

} // namespace pf
