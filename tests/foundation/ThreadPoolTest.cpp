/*
 * Checks that a single-worker pool runs tasks in submission order. It also checks that Shutdown
 * waits for the running task while dropping and destroying the queued ones. EventCounter gates
 * hold the worker inside a task so the queue can be filled or shut down at a chosen moment.
 */
#include "foundation/ThreadPool.h"

#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

TEST(CThreadPool, OneWorkerTakesTasksInQueueOrder)
{
    TNC::CThreadPool pool;
    pool.InitPoolSize(1);
    EventCounter start, done;
    std::mutex lock;
    std::vector<int> order;
    // Holding the only worker here keeps all ten tasks queued before any of them runs.
    pool.SubmitTask([&] { start.WaitFor(1); });
    for (int i = 0; i < 10; ++i) {
        pool.SubmitTask([&, i] {
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(i);
            if (order.size() == 10)
                done.Add();
        });
    }
    start.Add();
    ASSERT_TRUE(done.WaitFor(1));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(CThreadPool, ShutdownLeavesQueuedTasksUnrunAndDestroysThem)
{
    auto token = std::make_shared<int>(0);
    std::atomic<int> runs{0};
    EventCounter entered, release;
    {
        TNC::CThreadPool pool;
        pool.InitPoolSize(1);
        pool.InitPoolSize(0);  // ignored
        pool.InitPoolSize(-2);
        pool.SubmitTask([&] {
            entered.Add();
            release.WaitFor(1);
            ++runs;
        });
        pool.SubmitTask(nullptr);  // ignored rather than failing on the worker
        for (int i = 0; i < 5; ++i)
            pool.SubmitTask([&runs, token] { ++runs; });
        ASSERT_TRUE(entered.WaitFor(1));
        std::thread closer([&] { pool.Shutdown(); });
        // Waiting for IsShutdown ensures Shutdown has begun while the first task is still blocked.
        while (!pool.IsShutdown())
            std::this_thread::yield();
        release.Add();
        closer.join();  // returns once the task in hand is done
        EXPECT_EQ(runs.load(), 1);
        // The five queued lambdas still hold copies of token, which with the local one makes 6.
        EXPECT_EQ(token.use_count(), 6);

        pool.SubmitTask([&runs, token] { ++runs; });  // starts workers that end at once
    }
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(token.use_count(), 1);
}
