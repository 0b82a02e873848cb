#include "platform/core/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace pf;

namespace {

// Every index is called exactly once and every call has returned (its
// write is seen) when parallelFor returns, for jobs below, at and above
// the size the helpers take part from, and for jobs in a quick run.
TEST(ParallelFor, CallsEveryIndexOnceAndReturnsAfterTheLast)
{
    for (const size_t count :
        { size_t(0), size_t(1), size_t(23), size_t(24), size_t(25), size_t(1000), size_t(100000) }) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> calls(count);
        std::vector<int> written(count, 0);
        parallelFor(count, [&](size_t i) {
            calls[i].fetch_add(1);
            written[i] = int(i) + 1;
        });
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(calls[i].load(), 1) << i;
            ASSERT_EQ(written[i], int(i) + 1) << i;
        }
    }
    // Many jobs back to back, as a fill gives one per folder.
    for (int job = 0; job < 2000; ++job) {
        std::atomic<size_t> sum { 0 };
        parallelFor(100, [&](size_t i) { sum.fetch_add(i + 1); });
        ASSERT_EQ(sum.load(), size_t(5050)) << job;
    }
}

// Jobs from several threads at once take turns, and each still gets every
// index of its own once.
TEST(ParallelFor, JobsFromSeveralThreadsEachGetTheirOwnIndexes)
{
    std::vector<std::thread> callers;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&wrong, t] {
            for (int job = 0; job < 200; ++job) {
                const size_t count = size_t(30 + t * 17 + job % 50);
                std::vector<std::atomic<int>> calls(count);
                parallelFor(count, [&](size_t i) { calls[i].fetch_add(1); });
                for (size_t i = 0; i < count; ++i)
                    if (calls[i].load() != 1)
                        wrong.fetch_add(1);
            }
        });
    }
    for (std::thread &c : callers)
        c.join();
    EXPECT_EQ(wrong.load(), 0);
}

// More than one thread takes part in a large job where the machine has
// more than one processor.
TEST(ParallelFor, ALargeJobRunsOnMoreThanOneThread)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor";
    std::mutex lock;
    std::set<std::thread::id> threads;
    for (int attempt = 0; attempt < 50 && threads.size() < 2; ++attempt) {
        parallelFor(20000, [&](size_t) {
            // Long enough that a helper is awake before the caller is done.
            volatile int spin = 0;
            for (int k = 0; k < 2000; ++k)
                spin = spin + k;
            const std::lock_guard<std::mutex> hold(lock);
            threads.insert(std::this_thread::get_id());
        });
    }
    EXPECT_GE(threads.size(), 2u);
}

} // namespace
