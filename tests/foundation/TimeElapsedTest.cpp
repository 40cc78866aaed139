/*
 * Checks CTimeElapsed against std::chrono::steady_clock: each reading, in milliseconds, must fall
 * between the spans measured just inside and just outside the Start and read calls, and an
 * assigned watch must keep its source's start.
 */
#include "foundation/TimeElapsed.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

double MillisecondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

TEST(CTimeElapsed, MeasuresMillisecondsSinceStart)
{
    // Bracketed by the same monotonic clock: a unit off by a factor of 1000 falls outside.
    using Clock = std::chrono::steady_clock;
    TNC::CTimeElapsed watch;
    for (int i = 0; i < 3; ++i) {
        Clock::time_point before = Clock::now();
        watch.Start();
        Clock::time_point started = Clock::now();
        volatile int spin = 0;
        for (int j = 0; j < 100000; ++j)
            spin = spin ^ j;
        Clock::time_point readFrom = Clock::now();
        double elapsed = watch.GetElapsedMicroseconds();
        Clock::time_point after = Clock::now();
        // Start falls between before and started, and the read falls between readFrom and after,
        // so these two spans bound the true elapsed time from below and above.
        EXPECT_GE(elapsed, MillisecondsBetween(started, readFrom));
        EXPECT_LE(elapsed, MillisecondsBetween(before, after));
    }

    TNC::CTimeElapsed copy;  // started later than `watch`
    double watchElapsed = watch.GetElapsedMicroseconds();
    // Assignment hands over watch's earlier start, so copy reads at least watchElapsed rather than
    // its own shorter span.
    copy = watch;
    EXPECT_GE(copy.GetElapsedMicroseconds(), watchElapsed);
}
