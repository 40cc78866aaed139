#include "foundation/TimerWheel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A wheel stepped by hand: `now` is the milliseconds advanced so far, and every callback
// records the time of the step that ran it.
struct SteppedWheel {
    CTimerWheel wheel{CTimerWheel::Drive::Manual};
    uint64_t now = 0;
    std::vector<std::pair<int, uint64_t>> runs;  // (timer id, time)

    std::function<void()> Record(int id)
    {
        return [this, id] { runs.push_back({id, now}); };
    }
    void Run(uint64_t milliseconds, uint64_t step = 1)
    {
        for (uint64_t end = now + milliseconds; now < end;) {
            now += step;
            wheel.Advance(step);
        }
    }
    std::vector<uint64_t> TimesOf(int id) const
    {
        std::vector<uint64_t> times;
        for (const auto& run : runs)
            if (run.first == id)
                times.push_back(run.second);
        return times;
    }
};

struct Installed {
    explicit Installed(CTimerWheel& wheel) { InstallTimerManager(&wheel); }
    ~Installed() { InstallTimerManager(nullptr); }
};

}  // namespace

TEST(CTimerWheel, RunsTimersAtTheirTicks)
{
    // A step of 20 stands for one pass of the worker; there a callback records the pass's end.
    struct Case {
        const char* name;
        uint32_t interval, delay, repeat;
        uint64_t step, total;
        std::vector<uint64_t> expected;
    } cases[] = {
        {"every interval", 500, 0, 0, 1, 2000, {500, 1000, 1500, 2000}},
        {"delay before the first run", 100, 200, 0, 1, 600, {300, 400, 500, 600}},
        {"repeat count ends the timer", 100, 0, 3, 1, 1000, {100, 200, 300}},
        {"first move down from level 0", 300, 0, 0, 1, 600, {300, 600}},
        {"through levels 1 and 0", 20000, 0, 1, 1, 20500, {20000}},
        {"through level 2", 1048876, 0, 1, 1, 1049000, {1048876}},
        // Runs at ticks 10, 40, 70, 100, 130: the lag of each pass pushes the next run back.
        {"short interval stretched by the pass", 10, 0, 0, 20, 140, {20, 40, 80, 100, 140}},
        {"zero interval once per pass", 0, 50, 0, 20, 120, {60, 80, 100, 120}},
        {"long interval unaffected by passes", 30, 0, 0, 20, 120, {40, 60, 100, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedWheel s;
        ASSERT_TRUE(s.wheel.AddTimer(s.Record(0), c.interval, c.delay, c.repeat));
        s.Run(c.total, c.step);
        EXPECT_EQ(s.TimesOf(0), c.expected);
    }
}

TEST(CTimerWheel, ZeroTimeSchedulesNothing)
{
    SteppedWheel s;
    auto alive = std::make_shared<int>(0);
    EXPECT_FALSE(s.wheel.AddTimer([alive] { ++*alive; }, 0, 0, 0));
    EXPECT_EQ(alive.use_count(), 1);  // the callback was dropped
    s.Run(100);
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(s.wheel.GetPoolStats().chunks, 0);
}

// A timer without a callback gets a handle but is never live; its node comes back when its slot
// is due, and a killed timer's captures are released by the kill.
TEST(CTimerWheel, TimerWithoutCallbackIsNeverLive)
{
    SteppedWheel s;
    TimerHandle empty = s.wheel.AddTimer(std::function<void()>(), 10, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(s.wheel.IsTimerLive(empty));
    auto alive = std::make_shared<int>(0);
    TimerHandle killed = s.wheel.AddTimer([alive] { ++*alive; }, 10, 0, 0);
    s.wheel.AddTimer(s.Record(0), 10, 0, 1);
    s.wheel.KillTimer(killed);
    EXPECT_EQ(alive.use_count(), 1);
    s.wheel.KillTimer(empty);
    s.Run(30);
    EXPECT_EQ(s.TimesOf(0), std::vector<uint64_t>{10});
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(s.wheel.GetPoolStats().inUse, 0);
}

TEST(CTimerWheel, TimersOfOneTickRunInPlacementOrder)
{
    SteppedWheel s;
    // All due at tick 300, placed in level 0 and moved down together.
    s.wheel.AddTimer(s.Record(0), 300, 0, 1);
    s.wheel.AddTimer(s.Record(1), 100, 200, 1);
    s.wheel.AddTimer(s.Record(2), 0, 300, 1);
    s.wheel.AddTimer(s.Record(3), 299, 1, 1);
    // Due at tick 520 from the root slots.
    s.Run(500);
    s.wheel.AddTimer(s.Record(4), 20, 0, 1);
    s.wheel.AddTimer(s.Record(5), 10, 10, 1);
    s.Run(100);
    std::vector<std::pair<int, uint64_t>> expected = {{0, 300}, {1, 300}, {2, 300}, {3, 300}, {4, 520}, {5, 520}};
    EXPECT_EQ(s.runs, expected);
}

TEST(CTimerWheel, KillFromOwnCallbackEndsTimerAfterTheCall)
{
    SteppedWheel s;
    TimerHandle handle;
    int calls = 0;
    int inUseDuringCall = -1;
    handle = s.wheel.AddTimer(
        [&] {
            ++calls;
            s.wheel.KillTimer(handle);
            inUseDuringCall = s.wheel.GetPoolStats().inUse;
            EXPECT_FALSE(s.wheel.IsTimerLive(handle));
        },
        10, 0, 0);
    s.Run(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inUseDuringCall, 1);  // the node goes back only once the callback returned
    EXPECT_EQ(s.wheel.GetPoolStats().inUse, 0);
}

TEST(CTimerWheel, CallbackMayAddTimers)
{
    SteppedWheel s;
    s.wheel.AddTimer(
        [&] {
            s.runs.push_back({0, s.now});
            s.wheel.AddTimer(s.Record(1), 50, 0, 1);
        },
        100, 0, 1);
    s.Run(200);
    std::vector<std::pair<int, uint64_t>> expected = {{0, 100}, {1, 150}};
    EXPECT_EQ(s.runs, expected);
}

TEST(CTimerWheel, StaleHandleLeavesReusedNodeAlone)
{
    SteppedWheel s;
    TimerHandle first = s.wheel.AddTimer(s.Record(0), 100, 0, 0);
    s.wheel.KillTimer(first);
    s.wheel.GetPoolStats();  // takes the killed node back into the pool
    TimerHandle second = s.wheel.AddTimer(s.Record(1), 100, 0, 0);
    ASSERT_EQ(first.handler, second.handler);  // the last node returned is reused first
    EXPECT_NE(first, second);

    s.wheel.KillTimer(first);
    // A generation the wheel never issued, with bits above the ones the node keeps.
    s.wheel.KillTimer(TimerHandle(second.handler, second.generation + (1u << 29)));
    s.wheel.KillTimer(TimerHandle(second.handler, second.generation | (1u << 31)));
    EXPECT_FALSE(s.wheel.IsTimerLive(first));
    EXPECT_TRUE(s.wheel.IsTimerLive(second));
    s.Run(200);
    EXPECT_EQ(s.TimesOf(0), std::vector<uint64_t>{});
    EXPECT_EQ(s.TimesOf(1), (std::vector<uint64_t>{100, 200}));
    EXPECT_EQ(s.wheel.GetPoolStats().inUse, 1);
}

TEST(CTimerWheel, NothingRunsAfterStop)
{
    SteppedWheel s;
    s.wheel.AddTimer(s.Record(0), 10, 0, 0);
    s.Run(20);
    s.wheel.Stop();
    s.wheel.Stop();
    TimerHandle late = s.wheel.AddTimer(s.Record(1), 10, 0, 0);
    EXPECT_TRUE(late);
    s.Run(100);
    EXPECT_EQ(s.TimesOf(0), (std::vector<uint64_t>{10, 20}));
    EXPECT_EQ(s.TimesOf(1), std::vector<uint64_t>{});
}

TEST(CTimerWheel, PoolGrowsByChunksAndTakesNodesBack)
{
    SteppedWheel s;
    for (int i = 0; i < 300; ++i)
        s.wheel.AddTimer(s.Record(i), i + 1, 0, 1);
    TimerPoolStats stats = s.wheel.GetPoolStats();
    EXPECT_EQ(stats.chunks, 2);
    EXPECT_EQ(stats.inUse, 300);
    s.Run(300);
    ASSERT_EQ(s.runs.size(), 300u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(s.runs[i], std::make_pair(i, uint64_t(i + 1)));
    EXPECT_EQ(s.wheel.GetPoolStats().inUse, 0);

    std::vector<TimerHandle> handles;
    for (int i = 0; i < 300; ++i)
        handles.push_back(s.wheel.AddTimer(s.Record(i), 1000 + i * 100, 0, 0));
    for (TimerHandle handle : handles)
        s.wheel.KillTimer(handle);
    stats = s.wheel.GetPoolStats();
    EXPECT_EQ(stats.chunks, 2);
    EXPECT_EQ(stats.inUse, 0);
    EXPECT_EQ(stats.freeNodes, 512);
    s.Run(40000, 20);
    EXPECT_EQ(s.runs.size(), 300u);
}

// Killed nodes wait in their slots until the wheel meets them, but timers added and killed far
// ahead, with no time passing, still reuse the pool instead of growing it.
TEST(CTimerWheel, KilledNodesAreReusedBeforeThePoolGrows)
{
    SteppedWheel s;
    for (int round = 0; round < 20; ++round) {
        std::vector<TimerHandle> handles;
        for (int i = 0; i < 1000; ++i)
            handles.push_back(s.wheel.AddTimer(s.Record(i), 1000000, 0, 0));
        for (TimerHandle handle : handles)
            s.wheel.KillTimer(handle);
    }
    TimerPoolStats stats = s.wheel.GetPoolStats();
    EXPECT_LE(stats.chunks, 8);
    EXPECT_EQ(stats.inUse, 0);
    s.Run(100);
    EXPECT_TRUE(s.runs.empty());
}

TEST(CTimerWheel, InitWheelDropsPendingTimersAndKeepsThePool)
{
    SteppedWheel s;
    TimerHandle pending = s.wheel.AddTimer(s.Record(0), 50, 0, 0);
    s.Run(20);
    s.wheel.InitWheel(0, 20);  // tick 0 from now on; a zero tick length counts as 1
    EXPECT_FALSE(s.wheel.IsTimerLive(pending));
    s.wheel.AddTimer(s.Record(1), 50, 0, 1);
    s.Run(100);
    EXPECT_EQ(s.TimesOf(0), std::vector<uint64_t>{});
    EXPECT_EQ(s.TimesOf(1), std::vector<uint64_t>{70});
    TimerPoolStats stats = s.wheel.GetPoolStats();
    EXPECT_EQ(stats.chunks, 1);
    EXPECT_EQ(stats.inUse, 0);
}

TEST(CTimerTask, HoldsOneTimerOfTheInstalledWheel)
{
    SteppedWheel s;
    CTimerTask task;
    EXPECT_EQ(task.SetTimer(s.Record(0), 10, 0, 0), 0);  // no wheel installed
    EXPECT_EQ(task.IsVaild(), 0);
    EXPECT_EQ(task.IsAbort(), 1);

    Installed installed(s.wheel);
    EXPECT_EQ(task.SetTimer(s.Record(0), 0, 0, 0), 0);
    ASSERT_EQ(task.SetTimer(s.Record(1), 10, 0, 0), 1);
    EXPECT_EQ(task.IsAbort(), 0);
    ASSERT_EQ(task.SetTimer(s.Record(2), 10, 0, 3), 1);  // replaces timer 1
    s.Run(100);
    EXPECT_EQ(s.TimesOf(1), std::vector<uint64_t>{});
    EXPECT_EQ(s.TimesOf(2), (std::vector<uint64_t>{10, 20, 30}));
    EXPECT_EQ(task.IsVaild(), 1);  // finished but still held
    EXPECT_EQ(task.IsAbort(), 1);
    task.KillTimer();
    EXPECT_EQ(task.IsVaild(), 0);

    {
        CTimerTask scoped;
        scoped.SetTimer(s.Record(3), 10, 0, 0);
        CTimerTask copy;
        copy = scoped;  // both refer to timer 3
        copy.KillTimer();
        task.SetTimer(s.Record(4), 10, 0, 0);  // takes timer 3's node
        EXPECT_EQ(scoped.IsAbort(), 1);
        EXPECT_EQ(task.IsAbort(), 0);
        CTimerTask dropped;
        dropped.SetTimer(s.Record(5), 10, 0, 0);
    }  // `scoped` kills with a stale handle, `dropped` kills timer 5
    s.Run(20);
    EXPECT_EQ(s.TimesOf(3), std::vector<uint64_t>{});
    EXPECT_EQ(s.TimesOf(4), (std::vector<uint64_t>{110, 120}));
    EXPECT_EQ(s.TimesOf(5), std::vector<uint64_t>{});
    EXPECT_EQ(s.wheel.GetPoolStats().inUse, 1);
}
