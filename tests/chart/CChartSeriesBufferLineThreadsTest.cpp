// A producer thread streams into the buffer and double-buffer lines while this thread paints.
#include "chart/CChartSeriesBufferLine.h"

#include "chart/CChartCoordinate.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TNC;

TEST(CChartSeriesBufferLineThreads, AppendingWhileThePainterReads)
{
    CChartCoordinate plain;
    CChartSeriesBufferLine ring(&plain);
    CChartSeriesDoubleBufferLine twin(&plain);
    ring.ShellSeriesAttribute("line-mode", "line", nullptr);
    twin.ShellSeriesAttribute("line-mode", "step", nullptr);
    ring.InitVector1Data(500, 0, 0.2);
    twin.InitVector1Data(100, 0, 1);
    std::atomic<bool> done{false};
    // The producer appends 20000 readings to both series while this thread keeps painting them.
    std::thread producer([&] {
        for (int i = 0; i < 20000; ++i) {
            ring.AppendValue2(i % 97, 1);
            twin.AppendBackValue2AndAutoSwap(i % 89);
        }
        done = true;
    });
    int frames = 0;
    // Paints until the producer is done and at least five frames are drawn.
    while (!done || frames < 5) {
        RecordingSurface s(100, 100);
        ring.OnPaintSeries(&s, RECT{0, 0, 100, 100}, nullptr);
        twin.OnPaintSeries(&s, RECT{0, 0, 100, 100}, nullptr);
        ++frames;
    }
    producer.join();
    // The ring stays at its capacity of 500. The 20000 readings fill the 100-value buffers 200
    // times, leaving a full front buffer.
    EXPECT_EQ(ring.GetVector2().size(), 500u);
    EXPECT_EQ(twin.GetFrontBufferPointLength(), 100);
}
