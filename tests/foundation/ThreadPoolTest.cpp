#include "foundation/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A gate the test opens; tasks wait at it. The deadline only turns a hang into a failure.
class Gate {
public:
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> held(m_lock);
        return m_changed.wait_for(held, std::chrono::seconds(30), [&] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

}  // namespace

TEST(CThreadPool, OneWorkerTakesTasksInQueueOrder)
{
    TNC::CThreadPool pool;
    pool.InitPoolSize(1);
    Gate start, done;
    std::mutex lock;
    std::vector<int> order;
    pool.SubmitTask([&] { start.Wait(); });
    for (int i = 0; i < 10; ++i) {
        pool.SubmitTask([&, i] {
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(i);
            if (order.size() == 10)
                done.Open();
        });
    }
    start.Open();
    ASSERT_TRUE(done.Wait());
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(CThreadPool, ShutdownLeavesQueuedTasksUnrunAndDestroysThem)
{
    auto token = std::make_shared<int>(0);
    std::atomic<int> runs{0};
    Gate entered, release;
    {
        TNC::CThreadPool pool;
        pool.InitPoolSize(1);
        pool.InitPoolSize(0);  // ignored
        pool.InitPoolSize(-2);
        pool.SubmitTask([&] {
            entered.Open();
            release.Wait();
            ++runs;
        });
        pool.SubmitTask(nullptr);  // ignored rather than failing on the worker
        for (int i = 0; i < 5; ++i)
            pool.SubmitTask([&runs, token] { ++runs; });
        ASSERT_TRUE(entered.Wait());
        std::thread closer([&] { pool.Shutdown(); });
        while (!pool.IsShutdown())
            std::this_thread::yield();
        release.Open();
        closer.join();  // returns once the task in hand is done
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(token.use_count(), 6);

        pool.SubmitTask([&runs, token] { ++runs; });  // starts workers that end at once
    }
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(token.use_count(), 1);
}
