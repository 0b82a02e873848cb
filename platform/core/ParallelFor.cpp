/*
 * Spreads the calls work(0) to work(count - 1) over the calling thread and up to three helper
 * threads. run() publishes a job under m_lock and raises m_job; the caller and the helpers then
 * draw indices from the shared m_next until it reaches m_count. run() waits until no helper is
 * inside the job before it drops the pointer to the caller's function. Small counts, or a machine
 * without helpers, use a plain loop.
 */
#include "platform/core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace pf {

namespace {

// Below this many calls the helpers' wake-up costs more than they save.
constexpr size_t kAloneBelow = 24;
// Jobs come in runs (one per folder of a fill): a helper that finished one
// watches for the next this long before it sleeps, as a sleeping thread
// takes longer to wake than such a job lasts.
constexpr auto kWatch = std::chrono::microseconds(300);

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

class Helpers
{
public:
    Helpers()
    {
        const unsigned cpus = std::thread::hardware_concurrency();
        // Leaves one processor to the caller: 8 give three helpers, 2 give one, and 1 or an
        // unknown count (0) gives none.
        const unsigned n = std::min(3u, cpus > 1 ? cpus - 1 : 0u);
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] { serve(); });
    }
    ~Helpers()
    {
        {
            // Set under the lock so that a helper between its check and its wait cannot miss the
            // wake-up.
            const std::lock_guard<std::mutex> lock(m_lock);
            m_stop.store(true);
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    Helpers(const Helpers &) = delete;
    Helpers &operator=(const Helpers &) = delete;

    bool any() const { return !m_threads.empty(); }

    void run(size_t count, const std::function<void(size_t)> &work)
    {
        const std::lock_guard<std::mutex> turn(m_turn);
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_work = &work;
            m_count = count;
            m_next.store(0, std::memory_order_relaxed);
            m_job.fetch_add(1, std::memory_order_release);
            // m_sleeping changes only under m_lock, and a helper checks m_job under it before
            // sleeping, so skipping the notify loses no job.
            if (m_sleeping)
                m_wake.notify_all();
        }
        drain();
        // Every call is taken; wait for the helpers still in one.
        const auto until = std::chrono::steady_clock::now() + kWatch;
        while (m_active.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < until)
            relax();
        // The lock is held from the zero count until m_work is cleared, so a late helper finds
        // null and cannot join a finished job.
        std::unique_lock<std::mutex> lock(m_lock);
        m_idle.wait(lock, [this] { return m_active.load() == 0; });
        m_work = nullptr;
    }

private:
    void drain()
    {
        // fetch_add hands each index to one thread. Each thread overshoots once at the end, and
        // the next run() starts again from 0.
        for (size_t i; (i = m_next.fetch_add(1, std::memory_order_relaxed)) < m_count;)
            (*m_work)(i);
    }

    void serve()
    {
        unsigned long seen = 0;
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + kWatch;
            while (m_job.load(std::memory_order_acquire) == seen && !m_stop.load(std::memory_order_relaxed)
                && std::chrono::steady_clock::now() < until)
                relax();
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_job.load() == seen && !m_stop.load()) {
                ++m_sleeping;
                m_wake.wait(lock, [&] { return m_stop.load() || m_job.load() != seen; });
                --m_sleeping;
            }
            if (m_stop.load())
                return;
            seen = m_job.load();
            if (!m_work)
                continue; // that job is over
            // Counted before the lock is released, so run() cannot see zero while this helper is
            // about to use m_work.
            m_active.fetch_add(1);
            lock.unlock();
            drain();
            lock.lock();
            if (m_active.fetch_sub(1) == 1)
                m_idle.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_turn; // one job at a time
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    const std::function<void(size_t)> *m_work = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next { 0 };
    std::atomic<unsigned long> m_job { 0 };
    std::atomic<int> m_active { 0 };
    std::atomic<bool> m_stop { false };
    int m_sleeping = 0;
};

} // namespace

// Calls may overlap and come in any order. work must not throw, nor start another large
// parallelFor, since the outer one holds m_turn until it ends.
void parallelFor(size_t count, const std::function<void(size_t)> &work)
{
    if (count >= kAloneBelow) {
        static Helpers helpers;
        if (helpers.any()) {
            helpers.run(count, work);
            return;
        }
    }
    for (size_t i = 0; i < count; ++i)
        work(i);
}

} // namespace pf
