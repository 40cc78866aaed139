/*
 * Checks the pool under concurrent use: tasks submitted from several threads and from workers, a
 * pool size fixed by the first task, and Shutdown or deletion called by a task on its own pool.
 */
#include "foundation/ThreadPool.h"

#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(CThreadPoolThreads, TasksFromManyThreadsAllRun)
{
    TNC::CThreadPool pool;
    constexpr int kThreads = 6, kPerThread = 300;
    EventCounter done;
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                // Every other task submits a follow-up from its worker.
                pool.SubmitTask([&, i] {
                    done.Add();
                    if (i % 2 == 0)
                        pool.SubmitTask([&] { done.Add(); });
                });
            }
        });
    }
    for (std::thread& submitter : submitters)
        submitter.join();
    // Each thread submits 300 tasks, and the 150 with even i each submit one more, so 6 * 450 =
    // 2700 Adds are expected.
    EXPECT_TRUE(done.WaitFor(kThreads * kPerThread * 3 / 2));
}

TEST(CThreadPoolThreads, PoolSizeCountsOnlyBeforeTheFirstTask)
{
    TNC::CThreadPool pool;
    pool.InitPoolSize(8);
    // Eight tasks that each wait for all eight to have started need eight workers at once.
    EventCounter started, finished;
    std::mutex lock;
    std::set<std::thread::id> ids;
    auto record = [&] {
        std::lock_guard<std::mutex> guard(lock);
        ids.insert(std::this_thread::get_id());
    };
    for (int i = 0; i < 8; ++i) {
        pool.SubmitTask([&] {
            record();
            started.Add();
            // Each task waits until all eight have started, which only eight workers running at
            // once can satisfy.
            started.WaitFor(8);
            finished.Add();
        });
    }
    ASSERT_TRUE(finished.WaitFor(8));

    // Called after tasks have run, this size is ignored, so the 100 later tasks reuse the same
    // eight threads.
    pool.InitPoolSize(20);
    for (int i = 0; i < 100; ++i) {
        pool.SubmitTask([&] {
            record();
            finished.Add();
        });
    }
    ASSERT_TRUE(finished.WaitFor(108));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(ids.size(), 8u);
}

TEST(CThreadPoolThreads, ShutdownOrDestructionFromAWorker)
{
    EventCounter done;
    {
        TNC::CThreadPool pool;
        pool.SubmitTask([&] {
            pool.Shutdown();
            done.Add();
        });
        ASSERT_TRUE(done.WaitFor(1));
        EXPECT_TRUE(pool.IsShutdown());
    }

    auto* pool = new TNC::CThreadPool;
    std::atomic<TNC::CThreadPool*> target{pool};
    pool->SubmitTask([&] {
        // exchange hands the pointer to only one caller, and the pool is deleted by its own task.
        delete target.exchange(nullptr);
        done.Add();
    });
    // The count reaches 2 with one Add from each half of the test.
    EXPECT_TRUE(done.WaitFor(2));
}
