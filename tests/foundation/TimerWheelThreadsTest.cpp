#include "foundation/TimerWheel.h"

#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

TEST(CTimerWheelThreads, ThreadsAddAndKillWhileTheWorkerFires)
{
    CTimerWheel wheel;
    constexpr int kThreads = 4, kPerThread = 100;
    std::atomic<int> killedRuns{0};
    std::atomic<int> finiteRuns{0};
    EventCounter finished;
    std::vector<std::thread> threads;
    std::vector<std::vector<TimerHandle>> endless(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Far enough ahead never to run before it is killed.
                TimerHandle doomed = wheel.AddTimer([&] { ++killedRuns; }, 60000, 0, 0);
                wheel.AddTimer(
                    [&] {
                        if (++finiteRuns % 2 == 0)
                            finished.Add();
                    },
                    1 + i % 7, 0, 2);
                endless[t].push_back(wheel.AddTimer([] {}, 1 + i % 5, 0, 0));
                wheel.KillTimer(doomed);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(finished.WaitFor(kThreads * kPerThread));

    // Kill the endless ones while they keep firing, from several threads again.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (TimerHandle handle : endless[t]) {
                wheel.KillTimer(handle);
                EXPECT_FALSE(wheel.IsTimerLive(handle));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(killedRuns.load(), 0);
    EXPECT_EQ(finiteRuns.load(), 2 * kThreads * kPerThread);
    EXPECT_EQ(wheel.GetPoolStats().inUse, 0);
}

TEST(CTimerWheelThreads, KillWaitsForTheRunningCallback)
{
    CTimerWheel wheel;
    std::atomic<bool> entered{false}, killing{false}, finished{false};
    std::atomic<int> calls{0};
    TimerHandle handle = wheel.AddTimer(
        [&] {
            ++calls;
            entered = true;
            while (!killing)
                std::this_thread::yield();
            for (int i = 0; i < 1000; ++i)  // time for KillTimer to get in, were it not waiting
                std::this_thread::yield();
            finished = true;
        },
        1, 0, 0);
    while (!entered)
        std::this_thread::yield();
    killing = true;
    wheel.KillTimer(handle);
    EXPECT_TRUE(finished);
    EXPECT_EQ(wheel.GetPoolStats().inUse, 0);
    wheel.Stop();
    EXPECT_EQ(calls.load(), 1);
}

TEST(CTimerWheelThreads, CallbackKillsItselfAndStopsTheWheel)
{
    CTimerWheel wheel;
    EventCounter ran;
    std::atomic<int> selfKillCalls{0};
    std::atomic<TimerHandle*> own{nullptr};
    TimerHandle selfKilling = wheel.AddTimer(
        [&] {
            ++selfKillCalls;
            while (!own)
                std::this_thread::yield();
            wheel.KillTimer(*own);
            ran.Add();
        },
        1, 0, 0);
    own = &selfKilling;
    ASSERT_TRUE(ran.WaitFor(1));

    wheel.AddTimer(
        [&] {
            wheel.Stop();  // must not join its own thread
            ran.Add();
        },
        5, 0, 0);
    ASSERT_TRUE(ran.WaitFor(2));
    wheel.Stop();  // joins the worker, which ended after that callback
    EXPECT_EQ(selfKillCalls.load(), 1);
    EXPECT_EQ(wheel.GetPoolStats().inUse, 1);
}

TEST(CTimerWheelThreads, WheelDestroyedFromItsOwnCallbackIsReleasedByTheWorker)
{
    EventCounter released;
    auto* wheel = new CTimerWheel;
    // The token lives in the callback; its release shows that the state was freed.
    std::shared_ptr<int> token(new int(0), [&](int* p) {
        delete p;
        released.Add();
    });
    std::atomic<CTimerWheel*> target{wheel};
    wheel->AddTimer(
        [&target, token] {
            if (CTimerWheel* w = target.exchange(nullptr))
                delete w;
        },
        1, 0, 0);
    token.reset();
    EXPECT_TRUE(released.WaitFor(1));
}

// Kills race the worker on timers that fire every tick: once KillTimer returns, the callback
// never runs again, whether the kill met the timer waiting in its slot or running.
TEST(CTimerWheelThreads, NoCallbackRunsAfterItsKillReturns)
{
    CTimerWheel wheel;
    constexpr int kThreads = 4, kPerThread = 64;
    std::vector<std::atomic<bool>> killed(kThreads * kPerThread);
    std::atomic<int> lateRuns{0}, runs{0};
    std::vector<TimerHandle> handles;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        handles.push_back(wheel.AddTimer(
            [&, i] {
                ++runs;
                if (killed[i])
                    ++lateRuns;
            },
            1, 0, 0));
    while (runs < 4 * kThreads * kPerThread)
        std::this_thread::yield();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i) {
                wheel.KillTimer(handles[i]);
                killed[i] = true;
                std::this_thread::yield();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a pass or more of the worker
    EXPECT_EQ(lateRuns.load(), 0);
    EXPECT_EQ(wheel.GetPoolStats().inUse, 0);
}
