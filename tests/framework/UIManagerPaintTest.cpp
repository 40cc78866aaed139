/*
 * Tests UIManager's paint paths against a FakePlatformAdapter that records calls and a 200 by 100,
 * 32-bit surface. Covered are invalidation in window mode, real-time mode where DoRealTimeRender
 * needs two passes and merges requests, and async refresh posting. Also covered are skipping root
 * controls that lie strictly inside another, snapshots, and canvas capture. SetUp links manager
 * and adapter both ways, then clears the adapter's calls so each test counts only its own.
 */
#include "framework/UIManager.h"

#include "framework/UISwitches.h"
#include "support/FakePlatformAdapter.h"
#include "support/RenderModeScope.h"
#include "surface/GSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct PaintManagerFixture : ::testing::Test {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    // 200 * 100 * 4 bytes, matching the 800-byte stride given to the surface.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(200 * 100 * 4);
    GSurface surface{pixels.data(), 200, 100, 200 * 4, 32, nullptr};
    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        adapter->calls.clear();
    }
    // The surface goes in wparam and the address of the local copy of the dirty rectangle in
    // lparam; the copy lives for the whole call.
    int Paint(RECT dirty)
    {
        return manager.OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(&surface),
                                        reinterpret_cast<LPARAM>(&dirty));
    }
};

}  // namespace

TEST_F(PaintManagerFixture, WindowModeInvalidatesThroughTheAdapter)
{
    RenderModeScope mode(0);
    RECT flat{10, 10, 10, 50}, some{10, 10, 20, 20};
    // A zero-width rectangle is empty and invalidates nothing.
    manager.NeedUpdate(&flat, 0);
    EXPECT_TRUE(adapter->CallsOf("InvalidateRect").empty());
    // The flag reaches the adapter unchanged as the call's wparam, and a null rectangle is
    // recorded as nullRect.
    manager.NeedUpdate(&some, 1);
    manager.NeedUpdate(nullptr, 0);
    auto calls = adapter->CallsOf("InvalidateRect");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(Same(calls[0].rect, some));
    EXPECT_EQ(calls[0].wparam, 1u);
    EXPECT_TRUE(calls[1].nullRect);

    // With a blur every request covers the whole window.
    manager.OnMessageHandler(UIMSG_SET_BLUR, 3, 0);
    manager.NeedUpdate(&some, 0);
    EXPECT_TRUE(adapter->CallsOf("InvalidateRect").back().nullRect);
}

TEST_F(PaintManagerFixture, RealTimeRequestsAreRenderedByTheSecondPass)
{
    RenderModeScope mode(1);
    RECT a{10, 10, 20, 20}, b{30, 30, 40, 40}, flat{0, 0, 0, 5};
    manager.NeedUpdate(&a, 0);
    manager.NeedUpdate(&b, 0);
    manager.NeedUpdate(&flat, 0);
    // The first pass renders nothing; the second renders the union of a and b, {10, 10, 40, 40},
    // and the empty request adds nothing.
    UIManager::DoRealTimeRender();
    EXPECT_TRUE(adapter->CallsOf("OnRender").empty());
    UIManager::DoRealTimeRender();
    auto renders = adapter->CallsOf("OnRender");
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_TRUE(Same(renders[0].rect, RECT{10, 10, 40, 40}));

    // A null request is the whole client area; an invisible window renders nothing.
    manager.NeedUpdate(nullptr, 0);
    UIManager::DoRealTimeRender();
    UIManager::DoRealTimeRender();
    EXPECT_TRUE(Same(adapter->CallsOf("OnRender").back().rect, RECT{0, 0, 640, 480}));
    // With the window hidden the request is dropped, so the render count stays at 2.
    adapter->visible = 0;
    manager.NeedUpdate(&a, 0);
    UIManager::DoRealTimeRender();
    UIManager::DoRealTimeRender();
    EXPECT_EQ(adapter->CallsOf("OnRender").size(), 2u);
}

TEST_F(PaintManagerFixture, EveryLiveManagerRendersAfterTheFirstIsDestroyed)
{
    RenderModeScope mode(1);
    auto secondAdapter = std::make_shared<FakePlatformAdapter>();
    auto second = std::make_unique<UIManager>();
    second->InitPlatformAdapter(secondAdapter);
    {
        // A manager created and destroyed before the render must not stop the managers still alive
        // from being rendered.
        UIManager third;  // created and destroyed in between
    }
    RECT a{0, 0, 5, 5};
    second->NeedUpdate(&a, 0);
    manager.NeedUpdate(&a, 0);
    UIManager::DoRealTimeRender();
    UIManager::DoRealTimeRender();
    EXPECT_EQ(secondAdapter->CallsOf("OnRender").size(), 1u);
    EXPECT_EQ(adapter->CallsOf("OnRender").size(), 1u);
    // After the second manager is destroyed, the first still renders on later passes.
    second.reset();
    manager.NeedUpdate(&a, 0);
    UIManager::DoRealTimeRender();
    UIManager::DoRealTimeRender();
    EXPECT_EQ(adapter->CallsOf("OnRender").size(), 2u);
}

TEST_F(PaintManagerFixture, AsyncRequestsPostOnceAndOnceMoreDuringFlight)
{
    RenderModeScope mode(0);
    RECT a{0, 0, 10, 10}, b{20, 20, 30, 30}, c{50, 50, 60, 60};
    manager.OnRefreshAsync(&a);
    // Only the first request posts a message; b waits in the other rectangle.
    manager.OnRefreshAsync(&b);
    EXPECT_EQ(adapter->posted.size(), 1u);

    // Once the message is in flight requests go into the other rectangle and post nothing yet.
    manager.OnRefreshAsync(&c);
    EXPECT_EQ(adapter->posted.size(), 1u);
    adapter->PumpPosted();  // serves a, finds b+c pending, posts once more and serves them
    auto invalidated = adapter->CallsOf("InvalidateRect");
    ASSERT_EQ(invalidated.size(), 2u);
    EXPECT_TRUE(Same(invalidated[0].rect, a));
    // b and c are merged: their union is {20, 20, 60, 60}.
    EXPECT_TRUE(Same(invalidated[1].rect, RECT{20, 20, 60, 60}));
    // Two posts in all: one that served a, and one more for the merged b and c.
    EXPECT_EQ(adapter->CallsOf("PostMessageA").size(), 2u);

    // Idle again: the next request posts again.
    manager.OnRefreshAsync(nullptr);
    EXPECT_EQ(adapter->CallsOf("PostMessageA").size(), 3u);
}

TEST_F(PaintManagerFixture, CoveredRootsAreSkippedOnlyWhenStrictlyInside)
{
    ControlProbe inner, outer, twinA, twinB;
    inner.Create(&manager, "inner", "", 0, RECT{10, 10, 40, 40}, nullptr, 0);
    outer.Create(&manager, "outer", "", 0, RECT{0, 0, 50, 50}, nullptr, 0);
    twinA.Create(&manager, "twinA", "", 0, RECT{100, 0, 150, 50}, nullptr, 0);
    twinB.Create(&manager, "twinB", "", 0, RECT{100, 0, 150, 50}, nullptr, 0);
    // inner lies strictly inside outer and is skipped, while the twins share one rectangle, are
    // not strictly inside each other, and both paint.
    EXPECT_EQ(Paint(RECT{0, 0, 200, 100}), 1);
    EXPECT_EQ(inner.Count(UIMSG_PREPAINT), 0);
    EXPECT_EQ(outer.Count(UIMSG_PREPAINT), 1);
    EXPECT_EQ(twinA.Count(UIMSG_PREPAINT), 1);
    EXPECT_EQ(twinB.Count(UIMSG_PREPAINT), 1);

    // A root outside the dirty rectangle is not visited.
    Paint(RECT{0, 0, 60, 60});
    EXPECT_EQ(twinA.Count(UIMSG_PREPAINT), 1);
    EXPECT_EQ(outer.Count(UIMSG_PREPAINT), 2);
    // Two paints in this test still leave the frame rate at 0.
    EXPECT_EQ(manager.GetFPS(), 0.0);
}

TEST_F(PaintManagerFixture, SnapshotsAndCanvasCapturePaintAtOnce)
{
    ControlProbe back, front;
    back.Create(&manager, "back", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    front.Create(&manager, "front", "", 0, RECT{20, 20, 60, 60}, nullptr, 0);
    COLORSTYLE red, blue;
    red.normal = 0x0000FF;
    blue.normal = 0xFF0000;
    back.SetControlColorsStyle(ColorSceneBack, red);
    front.SetControlColorsStyle(ColorSceneBack, blue);

    // 40 x 40 at (20, 20), 24-bit rows padded to 4 bytes; the middle row is the same either way up.
    std::vector<unsigned char> bytes(120 * 40);
    ImageDrawInfo image;
    image.pixels = bytes.data();
    image.bitsPerPixel = 24;
    image.stride = 120;
    image.drawWidth = image.pixelWidth = 40;
    image.drawHeight = image.pixelHeight = 40;
    RECT area{20, 20, 60, 60};
    UISnapshotData request{&image, &area};
    // The control goes in wparam and the request in lparam, as for UIMSG_SNAPSHOT below.
    manager.OnMessageHandler(UIMSG_SNAPSHOT_BACK, reinterpret_cast<WPARAM>(&front),
                             reinterpret_cast<LPARAM>(&request));
    // What lies behind: the roots below, then only the control's background (no paint phases).
    const unsigned char* corner = &bytes[0];                  // blue, green, red
    // Row 20, column 20: offset 20 * 120 + 20 * 3.
    const unsigned char* middle = &bytes[20 * 120 + 20 * 3];
    // The whole captured area lies inside front, so its background fills both points, yet front
    // gets no UIMSG_PREPAINT.
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(middle[0], 0xFF);
    EXPECT_EQ(front.Count(UIMSG_PREPAINT), 0);
    std::fill(bytes.begin(), bytes.end(), 0);
    // With the control: the whole control painted over the roots below it.
    EXPECT_EQ(manager.OnMessageHandler(UIMSG_SNAPSHOT, reinterpret_cast<WPARAM>(&front),
                                       reinterpret_cast<LPARAM>(&request)),
              1);
    EXPECT_EQ(front.Count(UIMSG_PREPAINT), 1);
    EXPECT_EQ(middle[0], 0xFF);
    EXPECT_EQ(middle[2], 0x00);
    // Neither snapshot invalidates the window.
    EXPECT_TRUE(adapter->CallsOf("InvalidateRect").empty());

    // The canvas takes the next paint, sized to the dirty area when no rectangle was given.
    GImage canvas;
    manager.OnMessageHandler(UIMSG_SET_CANVAS, reinterpret_cast<WPARAM>(&canvas), 0);
    // Setting a canvas invalidates the whole window.
    EXPECT_TRUE(adapter->CallsOf("InvalidateRect").back().nullRect);
    Paint(RECT{10, 10, 70, 40});
    // With no rectangle given, the canvas takes the dirty area's size: 70 - 10 by 40 - 10.
    EXPECT_EQ(canvas.WidthPixel(), 60);
    EXPECT_EQ(canvas.HeightPixel(), 30);
    int r, g, b, a;
    // Reading channel offsets from the image keeps these checks independent of its byte order.
    canvas.GetImageChanelIndex(r, g, b, a);
    EXPECT_EQ(canvas.RowPtr(0, 0)[r], 0xFF);   // (10, 10): back
    EXPECT_EQ(canvas.RowPtr(20, 20)[b], 0xFF);  // (30, 30): front
}
