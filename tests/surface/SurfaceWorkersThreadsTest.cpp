// The surface's workers: every task of a call runs once, whoever calls and however many call at
// once, and the runs a path is dealt out in hold whole contours.
#include "surface/SurfaceWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace TNC;

TEST(SurfaceWorkers, RunsEveryTaskOnceForConcurrentCallers)
{
    constexpr int kCallers = 4, kCalls = 40, kTasks = 37;
    std::vector<std::unique_ptr<std::atomic<int>[]>> runs;
    for (int c = 0; c < kCallers; ++c)
        runs.emplace_back(new std::atomic<int>[kTasks]());
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int call = 0; call < kCalls; ++call) {
                std::atomic<int>* counts = runs[size_t(c)].get();
                RunOnSurfaceWorkers(kTasks, [counts](int i) { counts[i].fetch_add(1); });
                // Every task of the call has run when it returns.
                for (int i = 0; i < kTasks; ++i)
                    ASSERT_EQ(counts[i].load(), call + 1) << "caller " << c << ", task " << i;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    int none = 0;
    RunOnSurfaceWorkers(0, [&](int) { ++none; });
    EXPECT_EQ(none, 0);
}

TEST(SurfaceWorkers, ContourRunsBeginAtMoves)
{
    // Three contours at 0, 4 and 5 (the second a lone move), a stop at 9 ending what is read.
    GPathStorage path;
    for (unsigned cmd : {PathCmdMoveTo, PathCmdLineTo, PathCmdLineTo, PathCmdLineTo, PathCmdMoveTo, PathCmdMoveTo,
                         PathCmdLineTo, PathCmdLineTo, PathCmdLineTo, PathCmdStop, PathCmdMoveTo})
        path.add_vertex(path.size(), 1, cmd);
    ASSERT_EQ(path.size(), 11u);
    struct Case {
        unsigned end;
        int parts;
        std::vector<unsigned> runs;
    };
    for (const Case& c : {Case{9, 1, {0, 9}}, Case{9, 2, {0, 4, 9}}, Case{9, 3, {0, 4, 9, 9}},
                          Case{9, 6, {0, 4, 5, 9, 9, 9, 9}}, Case{0, 3, {0, 0, 0, 0}}, Case{11, 2, {0, 5, 11}}})
        EXPECT_EQ(ContourRuns(path, c.end, c.parts), c.runs) << c.end << " vertices in " << c.parts;
}
