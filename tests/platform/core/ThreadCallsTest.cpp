/*
 * Checks how threads signal each other and how a worker gets code run on the UI thread. The test
 * body runs on the UI thread, so calls from a worker are carried out only while it pumps events in
 * waitPumping. Results are compared after the worker is joined or its finished flag is seen.
 */
#include "tests/support/GTestQt.h"

#include "platform/core/CancelToken.h"
#include "platform/core/Event.h"
#include "platform/core/UiThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

using namespace pf;

TEST(Event, AutoResetLetsOneWaiterThroughPerSignal)
{
    Event e(Event::Reset::Auto);
    std::atomic<int> through { 0 };
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (e.wait(10000))
                ++through;
        });
    // Each signal lets exactly one waiter through; a second signal before a
    // waiter came is not counted twice.
    for (int n = 1; n <= 3; ++n) {
        // The loop waits until the count rises before signalling again, because two signals with
        // no waiter released between them would merge into one.
        e.set();
        while (through.load() < n)
            std::this_thread::yield();
    }
    for (auto &t : waiters)
        t.join();
    EXPECT_EQ(through.load(), 3);
    EXPECT_FALSE(e.isSignalled());
    // Two signals with nobody waiting leave one set state: the first wait takes it and the second
    // finds nothing.
    e.set();
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_FALSE(e.wait(0));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    Event e(Event::Reset::Manual);
    EXPECT_FALSE(e.wait(10));
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait(0));
    e.reset();
    EXPECT_FALSE(e.wait(0));
}

TEST(CancelToken, CopiesShareTheFlag)
{
    CancelToken a;
    const CancelToken b = a;
    EXPECT_FALSE(b.isCancelled());
    a.cancel();
    EXPECT_TRUE(b.isCancelled());
}

TEST(UiThread, SendFromWorkerRunsOnTheUiThreadBeforeReturning)
{
    QThread *ui = QThread::currentThread();
    std::atomic<bool> finished { false };
    QThread *ranOn = nullptr;
    int seenAfterReturn = -1;
    int value = 0;
    std::thread worker([&] {
        EXPECT_FALSE(isUiThread());
        EXPECT_TRUE(sendToUi([&] {
            ranOn = QThread::currentThread();
            value = 42;
        }));
        seenAfterReturn = value;
        finished = true;
    });
    // Pumping must come before join: the worker sits in sendToUi until this thread runs its call,
    // so joining first would leave both waiting.
    EXPECT_TRUE(waitPumping([&] { return finished.load(); }, 10000));
    worker.join();
    EXPECT_EQ(ranOn, ui);
    EXPECT_EQ(seenAfterReturn, 42);
}

TEST(UiThread, SendOnTheUiThreadRunsInline)
{
    bool ran = false;
    EXPECT_TRUE(isUiThread());
    EXPECT_TRUE(sendToUi([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(UiThread, PostsRunInOrderAndAThrowingCallIsDropped)
{
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            if (i == 5)
                postToUi([] { throw std::runtime_error("bad call"); });
            // The index is captured by value because the call runs after the loop variable has
            // changed or gone.
            postToUi([&order, i] { order.push_back(i); });
        }
    });
    // Joining before any pumping works only because postToUi returns without waiting for its call
    // to run.
    worker.join();
    // The throwing call adds nothing, so 20 entries are expected from 21 posts, and those posted
    // after it must still arrive.
    EXPECT_TRUE(waitPumping([&] { return order.size() == 20; }, 10000));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

TEST(UiThread, WaitPumpingEndsAtItsTimeOut)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(waitPumping([] { return false; }, 100));
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_LT(t.elapsed(), 3000);
}
