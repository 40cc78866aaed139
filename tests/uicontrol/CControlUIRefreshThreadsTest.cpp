// A control refreshing from another thread while the UI thread destroys its manager: the
// destruction clears the links and waits for a refresh in flight, so a refresh meets either the
// whole tree with a live manager or no manager at all.
#include "uicontrol/CControlUI.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/FakePlatformAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace TNC;

namespace {

// Counts the window calls a refresh of another thread makes, leaving the recording alone.
class CountingAdapter : public FakePlatformAdapter {
public:
    int PostMessageA(UINT, WPARAM, LPARAM) override
    {
        reached.fetch_add(1);
        return 1;
    }
    void InvalidateRect(RECT*, int) override { reached.fetch_add(1); }

    std::atomic<int> reached{0};
};

void WaitUntil(const std::atomic<int>& value, int wanted)
{
    while (value.load() < wanted)
        std::this_thread::yield();
}

}  // namespace

TEST(CControlUIRefreshThreads, RefreshesWhileTheManagerIsDestroyed)
{
    struct Case {
        const char* name;
        UINT message;
    };
    for (const Case& c : {Case{"RefreshThreadSafe", UIMSG_REFRESH_ASYNC}, Case{"Refresh", UIMSG_REFRESH}}) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 40; ++round) {
            auto adapter = std::make_shared<CountingAdapter>();
            auto manager = std::make_unique<UIManager>();
            manager->InitPlatformAdapter(adapter);
            CControlUI root, middle, leaf;
            root.Create(manager.get(), "root", "", 0, RECT{0, 0, 200, 200}, nullptr, 0);
            middle.Create(manager.get(), "middle", "", 0, RECT{10, 10, 150, 150}, &root, 0);
            leaf.Create(manager.get(), "leaf", "", 0, RECT{20, 20, 60, 60}, &middle, 0);

            // The leaf's timer: refreshes in a loop; 0 means the manager was asked.
            std::atomic<int> requested{0}, loops{0};
            std::atomic<bool> stop{false};
            std::thread timer([&] {
                while (!stop.load()) {
                    if (leaf.OnMessageHandler(c.message, 0, 0) == 0)
                        requested.fetch_add(1);
                    loops.fetch_add(1);
                }
            });
            WaitUntil(requested, 20);
            manager.reset();
            const int reachedAtDestruction = adapter->reached.load();
            WaitUntil(loops, loops.load() + 20);
            stop = true;
            timer.join();

            EXPECT_EQ(adapter->reached.load(), reachedAtDestruction);
            EXPECT_GT(reachedAtDestruction, 0);
            EXPECT_EQ(leaf.OnMessageHandler(c.message, 0, 0), 1);
            EXPECT_EQ(leaf.GetManagerUI(), nullptr);
            EXPECT_EQ(leaf.GetParent(), nullptr);
        }
    }
}
