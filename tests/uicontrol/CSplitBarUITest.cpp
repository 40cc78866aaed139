#include "uicontrol/CSplitBarUI.h"

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "support/RecordingSurface.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// marks.xml in a 640 x 480 window: a row of two panes with a 6 px bar between them (each pane
// (640 - 6) / 2 = 317 wide), a column likewise, and a bar alone in a grid.
struct SplitFixture : ::testing::Test {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    CSplitBarUI* hbar = nullptr;
    CControlUI* left = nullptr;
    CControlUI* right = nullptr;
    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/marks.xml", &manager, nullptr, nullptr,
                                        nullptr));
        manager.UpdateLayout();
        hbar = dynamic_cast<CSplitBarUI*>(Find("hbar"));
        left = Find("left");
        right = Find("right");
        ASSERT_TRUE(hbar && left && right);
    }
    void TearDown() override { manager.DestoryManger(); }
    CControlUI* Find(const char* name) { return manager.FindContrlByClassName(name); }
    // As the window delivers mouse input: the manager first, then the capture or hot control.
    void Mouse(UINT message, int x, int y, unsigned buttons)
    {
        const WPARAM wparam = UIMouseWParam(buttons, 0);
        manager.OnMessageHandler(message, wparam, UIPackPoint(x, y));
        CControlUI* target = manager.GetCaptureControl() ? manager.GetCaptureControl() : manager.GetHotControl();
        if (target)
            target->OnMessageHandler(message, wparam, UIPackPoint(x, y));
    }
    // Presses the bar's middle, moves by dx with the button held, releases there.
    void Drag(int dx)
    {
        const RECT r = hbar->GetControlRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Mouse(UIMSG_MOUSEMOVE, x, y, 0);
        Mouse(UIMSG_BUTTONDOWN, x, y, UI_MOUSE_LEFT);
        Mouse(UIMSG_MOUSEMOVE, x + dx, y, UI_MOUSE_LEFT);
        Mouse(UIMSG_BUTTONUP, x + dx, y, UI_MOUSE_LEFT);
    }
    int Width(CControlUI* c) const { return c->GetControlRect().right - c->GetControlRect().left; }
    // The cursor shapes the window was asked for, in order.
    std::vector<WPARAM> Cursors() const
    {
        std::vector<WPARAM> shapes;
        for (const auto& call : adapter->calls)
            if (call.message == UIMSG_SET_CURSOR)
                shapes.push_back(call.wparam);
        return shapes;
    }
};

}  // namespace

TEST_F(SplitFixture, DragsAccumulateAndMoveThePanes)
{
    ASSERT_EQ(Width(left), 317);
    ASSERT_EQ(Width(right), 317);
    Drag(30);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), 30);
    Drag(-10);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), 20);
    EXPECT_EQ(hbar->GetSplitControlOffsetH(), 0);
    EXPECT_EQ(Width(left), 337);
    EXPECT_EQ(Width(right), 297);
    EXPECT_EQ(hbar->GetControlRect().left, 337);
}

// While the drag is under way the panes follow it; the offset is committed on the release.
TEST_F(SplitFixture, PanesFollowTheDragBeforeTheRelease)
{
    const RECT r = hbar->GetControlRect();
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    Mouse(UIMSG_MOUSEMOVE, x, y, 0);
    Mouse(UIMSG_BUTTONDOWN, x, y, UI_MOUSE_LEFT);
    EXPECT_EQ(manager.GetCaptureControl(), hbar);
    Mouse(UIMSG_MOUSEMOVE, x + 15, y, UI_MOUSE_LEFT);
    EXPECT_EQ(Width(left), 332);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), 15);
    Mouse(UIMSG_BUTTONUP, x + 15, y, UI_MOUSE_LEFT);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), 15);
    EXPECT_EQ(manager.GetCaptureControl(), nullptr);
}

// Points are packed as signed 16-bit halves: a captured drag past the window's left edge is a
// negative offset (and the left pane shrinks to nothing), not one of 65,000 pixels.
TEST_F(SplitFixture, ADragPastTheWindowsLeftEdgeIsNegative)
{
    const RECT r = hbar->GetControlRect();
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    Mouse(UIMSG_MOUSEMOVE, x, y, 0);
    Mouse(UIMSG_BUTTONDOWN, x, y, UI_MOUSE_LEFT);
    Mouse(UIMSG_MOUSEMOVE, -50, y, UI_MOUSE_LEFT);
    Mouse(UIMSG_BUTTONUP, -50, y, UI_MOUSE_LEFT);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), -50 - x);
    EXPECT_EQ(Width(left), 0);
}

TEST_F(SplitFixture, AMoveWithoutTheButtonChangesNothingAndIsConsumed)
{
    Drag(30);
    const RECT before = left->GetControlRect();
    EXPECT_EQ(hbar->OnMouseMove(0, UIPackPoint(400, 10)), 1);
    const RECT r = hbar->GetControlRect();
    Mouse(UIMSG_MOUSEMOVE, (r.left + r.right) / 2 + 40, (r.top + r.bottom) / 2, 0);
    EXPECT_EQ(hbar->GetSplitControlOffsetW(), 30);
    EXPECT_EQ(left->GetControlRect().right, before.right);
}

// A bar in a row asks for the west-east cursor (16), in a column for the north-south one (17);
// in a grid it asks for none but still answers 1. The arrow comes back when the pointer leaves.
TEST_F(SplitFixture, TheCursorFollowsTheBoxDirection)
{
    auto* vbar = dynamic_cast<CSplitBarUI*>(Find("vbar"));
    auto* gbar = dynamic_cast<CSplitBarUI*>(Find("gbar"));
    ASSERT_TRUE(vbar && gbar);
    EXPECT_EQ(hbar->OnNcHitTest(POINT{0, 0}), 1);
    EXPECT_EQ(Cursors().back(), WPARAM(CursorResizeWE));
    EXPECT_EQ(vbar->OnNcHitTest(POINT{0, 0}), 1);
    EXPECT_EQ(Cursors().back(), WPARAM(CursorResizeNS));
    const size_t asked = Cursors().size();
    EXPECT_EQ(gbar->OnNcHitTest(POINT{0, 0}), 1);
    EXPECT_EQ(Cursors().size(), asked);
    vbar->OnMouseLeave(0, 0);
    EXPECT_EQ(Cursors().back(), WPARAM(CursorArrow));

    RegistryScope own;
    CSplitBarUI loose;
    EXPECT_EQ(loose.OnNcHitTest(POINT{0, 0}), 0) << "outside any layout";
}

// The bar fills itself with the front highlight colour only while hot.
TEST(CSplitBarUI, PaintsOnlyWhileHot)
{
    RegistryScope registry;
    CSplitBarUI bar;
    bar.MoveControl(0, 0, 6, 100, 0);
    bar.ShellAttribute("front-colors", "normal:#000000;highlight:#00FF00");
    RecordingSurface idle(10, 100);
    bar.DoPaint(&idle, nullptr);
    EXPECT_TRUE(idle.calls.empty());
    bar.ModifyControlFlags(HotState, 0);
    RecordingSurface hot(10, 100);
    bar.DoPaint(&hot, nullptr);
    ASSERT_EQ(hot.Of("FillRect").size(), 1u);
    EXPECT_EQ(hot.Of("FillRect")[0].colour & 0xFFFFFF, 0x00FF00u);
}
