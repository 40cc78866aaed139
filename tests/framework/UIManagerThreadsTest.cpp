/*
 * Stresses UIManager from two threads at once. A worker sends many async refresh requests while
 * the test thread pumps the posted messages and paints into a 64 by 64 surface. ThreadedAdapter
 * guards its post queue with a mutex and counts posts atomically. Pump swaps the queue out under
 * the lock and delivers it on the calling thread, so posted messages are handled only on the test
 * thread. The loop ends once the worker is done and every post has been delivered; a last request
 * then shows that nothing stayed pending.
 */
#include "framework/UIManager.h"

#include "framework/UISwitches.h"
#include "support/FakePlatformAdapter.h"
#include "surface/GSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace TNC;

namespace {

// Posting comes from the worker thread: the queue is guarded, everything else stays on the UI thread.
class ThreadedAdapter : public FakePlatformAdapter {
public:
    // Returns 1 for each post; the count is atomic because the test thread reads it while the
    // worker posts.
    int PostMessageA(UINT message, WPARAM, LPARAM) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(message);
        ++postedCount;
        return 1;
    }
    // Only invalidations with a rectangle are counted, and the test needs at least one of them.
    void InvalidateRect(RECT* rect, int) override
    {
        if (rect)
            ++invalidations;
    }
    // Delivers what was posted so far; the number delivered.
    int Pump(UIManager& manager)
    {
        // Swapping under the lock keeps the locked section short and lets the worker go on posting
        // while the copied messages are delivered unlocked; each goes out with zero wparam and
        // lparam.
        std::vector<UINT> queue;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            queue.swap(m_queue);
        }
        for (UINT message : queue)
            manager.OnMessageHandler(message, 0, 0);
        return int(queue.size());
    }
    std::atomic<int> postedCount{0};
    int invalidations = 0;

private:
    std::mutex m_lock;
    std::vector<UINT> m_queue;
};

}  // namespace

TEST(UIManagerThreads, RepaintRequestsFromAWorkerWhileTheUIThreadPaints)
{
    // Real render mode is global, so it is saved, set to 0 for this test and restored at the end.
    const int saved = GetRealRenderMode();
    SetRealRenderMode(0);
    RegistryScope registry;
    auto adapter = std::make_shared<ThreadedAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    ControlProbe root;
    root.Create(&manager, "root", "", 0, RECT{0, 0, 64, 64}, nullptr, 0);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    GSurface surface(pixels.data(), 64, 64, 64 * 4, 32, nullptr);

    constexpr int kRequests = 2000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kRequests; ++i) {
            // The rectangles cycle through 50 x and 40 y offsets and are each 10 by 10, so they
            // stay inside the 64 by 64 surface: i = 49 gives x 49..59 and y 9..19.
            RECT rect{i % 50, i % 40, i % 50 + 10, i % 40 + 10};
            manager.OnMessageHandler(UIMSG_REFRESH_ASYNC, 0, reinterpret_cast<LPARAM>(&rect));
        }
        done = true;
    });
    int delivered = 0;
    RECT dirty{0, 0, 64, 64};
    // Pumping continues until the worker has finished and every counted post is delivered, so a
    // post made just before done is set is still caught.
    while (!done || delivered < adapter->postedCount) {
        delivered += adapter->Pump(manager);
        manager.OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(&surface), reinterpret_cast<LPARAM>(&dirty));
        std::this_thread::yield();
    }
    worker.join();
    // Collects any post the loop did not see before the final count comparison.
    delivered += adapter->Pump(manager);
    EXPECT_EQ(delivered, adapter->postedCount.load());
    EXPECT_GT(adapter->invalidations, 0);
    // Every request was served: nothing is left waiting and the next request posts again.
    const int before = adapter->postedCount;
    RECT last{0, 0, 5, 5};
    manager.OnRefreshAsync(&last);
    EXPECT_EQ(adapter->postedCount, before + 1);
    SetRealRenderMode(saved);
}
