// The shared fakes behave as framework tests expect: the painter measures fixed cells through a
// real surface, and the adapter routes posted messages as the window procedure does.
#include "surface/GSurface.h"

#include "support/FakePlatformAdapter.h"
#include "support/RecordingTextPainter.h"
#include "support/StubManageHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

TEST(RecordingTextPainter, MeasuresCellsAndRecordsThroughASurface)
{
    RecordingTextPainter painter;
    unsigned char pixels[40 * 30 * 4] = {};
    // 40 by 30 pixels at 32 bits, so the stride is 40 * 4 = 160; the painter receives the
    // surface's text calls.
    GSurface surface(pixels, 40, 30, 160, 32, &painter);
    // Width counts UTF-8 characters, not bytes, so the two-byte character takes one cell.
    SIZE size = surface.GetTextSizeA("h\xC3\xA9llo", -1);  // five characters, six bytes
    EXPECT_EQ(size.cx, 5 * painter.cellWidth);
    EXPECT_EQ(size.cy, painter.cellHeight);
    // A length of 0 measures nothing, whereas -1 reads up to the terminator.
    EXPECT_EQ(surface.GetTextSizeW(u"ab", 0).cx, 0);
    surface.SetViewportOrg(3, 4);
    surface.PaintTextOutA(1, 2, "ok", 2, 0xFF, 0x20);
    ASSERT_FALSE(painter.calls.empty());
    const RecordingTextPainter::Call& drawn = painter.calls.back();
    EXPECT_EQ(drawn.op, "DoPaintTextOutA");
    EXPECT_EQ(drawn.text, "ok");
    // The recorded origin is the viewport's 3, not the x of 1 passed to PaintTextOutA, so the
    // surface hands the viewport origin on separately.
    EXPECT_EQ(drawn.originX, 3);
    EXPECT_EQ(painter.DrawnTexts(), std::vector<std::string>{"ok"});
}

namespace {

// Records the order in which the fake adapter reaches each handler, and lets a test choose whether
// the focus chain claims a message.
struct RoutingManager : StubManageHandler {
    std::vector<std::string> route;
    int focusAnswer = 0;
    int OnMessageHandler(UINT, WPARAM, LPARAM) override
    {
        route.push_back("manager");
        return 1;  // ignored by the window procedure
    }
    int ToFocusHandler(UINT, WPARAM, LPARAM) override
    {
        route.push_back("focus");
        return focusAnswer;
    }
    int ToHotHandler(UINT, WPARAM, LPARAM) override
    {
        route.push_back("hot");
        return 1;
    }
};

}  // namespace

TEST(FakePlatformAdapter, PostedMessagesGoToTheFocusChainThenTheHotControl)
{
    FakePlatformAdapter adapter;
    RoutingManager manager;
    adapter.SetManageHandler(&manager);
    // Posting only queues the message and answers 1; nothing is routed until PumpPosted.
    EXPECT_EQ(adapter.PostMessageA(UIMSG_ASYNC_PAINT, 0, 0), 1);
    adapter.PumpPosted();
    // The manager's answer of 1 does not stop routing, and focus answering 0 passes the message on
    // to the hot control.
    EXPECT_EQ(manager.route, (std::vector<std::string>{"manager", "focus", "hot"}));
    manager.route.clear();
    manager.focusAnswer = 1;
    adapter.PostMessageA(UIMSG_ASYNC_PAINT, 0, 0);
    adapter.PumpPosted();
    // Once focus answers 1 the hot control is no longer reached.
    EXPECT_EQ(manager.route, (std::vector<std::string>{"manager", "focus"}));

    RECT client;
    EXPECT_EQ(adapter.OnPlatformHandler(UIMSG_GET_CLIENTRECT, 0, reinterpret_cast<LPARAM>(&client)), 1);
    // The fake reports a fixed client area; later tests rely on its 640 by 480 size.
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(adapter.OnPlatformHandler(UIMSG_MANAGER_DESTROYED, 0, 0), 1);
    // Handling UIMSG_MANAGER_DESTROYED clears the stored handler.
    EXPECT_EQ(adapter.ManageHandler(), nullptr);
}
