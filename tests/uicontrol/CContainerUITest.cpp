/*
 * Tests CContainerUI: parsing of container flags and the drag attribute, hit types and cursors on
 * a resizable frame, and edge resizing within size limits. They also cover collapsing to the
 * caption, close and modal display, the hide-delay timer, scroll ranges from children, attribute
 * forwarding and grid painting. Recorded puts a container under a RecordingManager, so tests can
 * read the messages it sends, such as cursor requests. Windowed puts one under a real UIManager
 * backed by FakePlatformAdapter, so closing, posting and the modal loop can be seen.
 * ManualTimerWheel lets the hide-delay tests move time by hand.
 */
#include "uicontrol/CContainerUI.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/FakePlatformAdapter.h"
#include "support/ManualTimerWheel.h"
#include "surface/GSurface.h"
#include "uicontrol/CScrollBarUI.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A container at (100, 100)-(300, 300) as a root of a recording manager.
struct Recorded {
    RecordingManager manager;
    CContainerUI box;
    explicit Recorded(unsigned flags = CContainerUI::kDefaultContainFlags)
    {
        box.Create(&manager, "box", "", 0, RECT{100, 100, 300, 300}, nullptr, 0);
        // A second argument of 1 clears and 0 sets, so every flag in the low 16 bits is cleared
        // before the requested ones are set. Clearing the messages keeps creation's requests out
        // of LastCursor.
        box.ModifyContainerFlags(0xFFFF, 1);
        box.ModifyContainerFlags(flags, 0);
        manager.messages.clear();
    }
    // The cursor kind of the last request, or -1.
    long LastCursor() const
    {
        // Scans from the newest message, so the last cursor request wins. Its wparam carries the
        // cursor kind.
        for (auto it = manager.messages.rbegin(); it != manager.messages.rend(); ++it)
            if (it->message == UIMSG_SET_CURSOR)
                return long(it->wparam);
        return -1;
    }
};

// A container under a real manager whose window is the fake adapter.
struct Windowed {
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    CContainerUI* box = new CContainerUI;
    Windowed()
    {
        manager.InitPlatformAdapter(adapter);
        // The adapter needs the manager as its handler, so that messages posted to the window
        // reach the container.
        adapter->SetManageHandler(&manager);
        box->SetExternalOwner(true);
        box->Create(&manager, "box", "", 0, RECT{10, 10, 210, 110}, nullptr, 0);
        // The close box exists only with ShowCloseBtn, and CloseBoxCentre relies on it.
        box->ModifyContainerFlags(ShowCloseBtn, 0);
    }
    ~Windowed()
    {
        // The manager is torn down before the fixture deletes the container itself. Deleting a box
        // already set to null is harmless.
        manager.DestoryManger();
        delete box;
    }
    void Click(POINT p)
    {
        box->OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(p.x, p.y));
        box->OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(p.x, p.y));
    }
    POINT CloseBoxCentre() const
    {
        const RECT close = box->GetCloseBoxRect();
        return POINT{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
    }
};

}  // namespace

TEST(CContainerUI, ClassesAreRegisteredByName)
{
    for (const char* name : {"CContainerUI", "CNodeDataListUI"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CControlUI> made(CreateRuntimeObject<CControlUI>(name));
        ASSERT_NE(made, nullptr);
        // Each registered name builds an object that reports that same class name.
        EXPECT_STREQ(made->GetObjectClassName(), name);
    }
}

TEST(CContainerUI, ContainFlagsParseSetsAndClears)
{
    Recorded r(CContainerUI::kDefaultContainFlags);
    EXPECT_EQ(r.box.GetContainerFlags(), 0x22Eu);
    // The value mixes the separators |, ; and comma with spaces, and uses the prefixes - , + and
    // ~. NoSuchFlag is skipped. The expected result has two bits cleared and one bit set.
    r.box.ShellAttribute("contain-flags", "-showCaption| +ShowCloseBtn ;~showExpand,NoSuchFlag");
    EXPECT_EQ(r.box.GetContainerFlags(), (0x22Eu & ~0xAu) | 0x100u);
    // A bare name adds its flag and keeps the others, so ShowCloseBtn is still set. showCaption
    // stays cleared from the line before.
    r.box.ShellAttribute("CONTAIN-FLAGS", "groupLineStyle");  // names ignore case
    EXPECT_TRUE(r.box.IsHasContainerFlags(GroupLineStyle | ShowCloseBtn));
    EXPECT_FALSE(r.box.IsHasContainerFlags(GroupLineStyle | showCaption));
}

// The first word found in the order none, caption, anywhere wins.
TEST(CContainerUI, DragWordPrecedence)
{
    struct Case {
        const char* value;
        DragMode mode;
        bool captures;
    };
    const Case cases[] = {
        {"Anywhere or CAPTION", DragMode_Caption, true},
        {"caption,none", DragMode_None, false},
        {"anywhere", DragMode_Anywhere, true},
        {"sideways", DragMode_Anywhere, true},  // unchanged from the case before
    };
    // One container serves every case, so "sideways", which names no mode, keeps the Anywhere left
    // by the case before it. Words are found regardless of case.
    Recorded r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        r.box.ShellAttribute("drag", c.value);
        EXPECT_EQ(r.box.GetDragType(), c.mode);
        // Clicks capture the mouse exactly when the mode is not none.
        EXPECT_EQ(r.box.IsHasControlFlags(AllowCaptureMouseWhenClick) != 0, c.captures);
    }
    r.box.ShellAttribute("drag", "none");
    EXPECT_FALSE(r.box.IsHasControlFlags(AllowCaptureMouseWhenClick));
}

// A resizable container: corners reach 10 pixels in, edges 8. Cursor kinds: 7 NW-SE, 8 NE-SW,
// 9 W-E, 10 N-S, 0 arrow.
TEST(CContainerUI, HitTypesAndCursorsAtCornersAndEdges)
{
    struct Case {
        const char* name;
        POINT point;
        int hit;
        long cursor;
    };
    // Worked numbers for the box from 100 to 300: (105, 105) is 5 in from two sides, inside the
    // corner reach of 10, so it hits 13. (108, 200) is 8 in from the left, still the edge, so 10.
    // (109, 200) is 9 in, so it falls in the client area, 1.
    const Case cases[] = {
        {"top left", {105, 105}, 13, 7},     {"top right", {295, 105}, 14, 8},  {"bottom left", {105, 295}, 16, 8},
        {"bottom right", {295, 295}, 17, 7}, {"left edge", {108, 200}, 10, 9},  {"right edge", {292, 200}, 11, 9},
        {"top edge", {200, 108}, 12, 10},    {"bottom edge", {200, 292}, 15, 10}, {"just inside", {109, 200}, 1, 0},
    };
    Recorded r(EnableChangeSize | showCaption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.box.HitTestType(c.point), c.hit);
        r.box.OnNcHitTest(c.point);
        EXPECT_EQ(r.LastCursor(), c.cursor);
    }
    // The cursor is asked for again only when the hit type changes.
    const size_t before = r.manager.messages.size();
    // x 110 gives hit type 1, the same as the last case, so no new cursor request is sent.
    r.box.OnNcHitTest(POINT{110, 200});
    EXPECT_EQ(r.manager.messages.size(), before);

    Recorded captioned(showCaption);
    // Without EnableChangeSize, the 4-high caption band covers y 100 to 103, giving 2; y 104 is
    // already the client area. GroupLineStyle turns the resize corner into hit type 0.
    EXPECT_EQ(captioned.box.HitTestType(POINT{150, 102}), 2);  // caption height 4
    EXPECT_EQ(captioned.box.HitTestType(POINT{150, 104}), 1);
    Recorded group(GroupLineStyle | showCaption | EnableChangeSize);
    EXPECT_EQ(group.box.HitTestType(POINT{105, 105}), 0);
}

TEST(CContainerUI, ResizingByAnEdgeKeepsTheLimits)
{
    Recorded r(EnableChangeSize);
    r.box.SetSizeLimits(150, 0, 220, 0);
    const POINT press{299, 200};  // the right edge
    r.box.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(press.x, press.y));
    r.box.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(press.x + 100, 200));
    // x 299 is on the right edge. Moving +100 asks for width 300, capped at the maximum of 220.
    // Moving -100 asks for 100, raised to the minimum of 150. Moving -20 gives 180 as asked, and
    // the left edge stays at 100.
    EXPECT_EQ(r.box.Width(), 220);
    r.box.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(press.x - 100, 200));
    EXPECT_EQ(r.box.Width(), 150);
    r.box.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(press.x - 20, 200));
    EXPECT_EQ(r.box.Width(), 180);
    EXPECT_EQ(r.box.GetControlRect().left, 100);
}

TEST(CContainerUI, CollapseAndRestore)
{
    RecordingManager manager;
    ControlProbe parent;
    parent.Create(&manager, "parent", "", 0, RECT{0, 0, 400, 400}, nullptr, 0);
    CContainerUI box;
    box.Create(&manager, "box", "", 0, RECT{20, 30, 220, 130}, &parent, 0);
    box.ModifyContainerFlags(EnableZoom, 0);
    box.SetCaptionHeight(20);
    // A double click in the caption band collapses the container to it.
    box.OnMessageHandler(UIMSG_BUTTONDBLCLK, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(100, 40));
    EXPECT_TRUE(box.IsCollapsed());
    EXPECT_EQ(box.Height(), 20);
    EXPECT_EQ(box.GetControlRect().top, 30);
    EXPECT_FALSE(box.GetScrollbarUI(1)->IsVisible());
    EXPECT_FALSE(box.GetScrollbarUI(2)->IsVisible());
    // Zoomed restores the full 200 x 100 and shows scroll bar 2 again.
    box.Zoomed();
    EXPECT_FALSE(box.IsCollapsed());
    EXPECT_EQ(box.Width(), 200);
    EXPECT_EQ(box.Height(), 100);
    EXPECT_TRUE(box.GetScrollbarUI(2)->IsVisible());
    // Below the caption a double click does nothing.
    box.OnMessageHandler(UIMSG_BUTTONDBLCLK, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(100, 100));
    EXPECT_FALSE(box.IsCollapsed());
}

TEST(CContainerUI, CloseHidesUnlessModal)
{
    Windowed w;
    // Clearing the calls keeps creation's invalidations out of the check. A close that is not
    // modal only hides the box and repaints the whole window.
    w.adapter->calls.clear();
    w.Click(w.CloseBoxCentre());
    EXPECT_FALSE(w.box->IsVisible());
    EXPECT_TRUE(w.adapter->posted.empty());
    bool wholeWindow = false;
    for (const FakePlatformAdapter::Call& call : w.adapter->CallsOf("InvalidateRect"))
        wholeWindow = wholeWindow || call.nullRect;
    EXPECT_TRUE(wholeWindow);  // UIMSG_REFRESH with null arguments
    EXPECT_EQ(w.box->GetCloseState(), 0);
}

TEST(CContainerUI, DoModalReturnsTheLoopsResultAndCloseEndsIt)
{
    // A fresh window for each result shows that DoModal returns whatever the adapter's single
    // MessageLoop returns, not a fixed value.
    for (unsigned result : {2u, 5u}) {
        SCOPED_TRACE(result);
        Windowed w;
        w.adapter->modalResult = result;
        EXPECT_EQ(w.box->DoModal(0), result);
        EXPECT_EQ(w.adapter->CallsOf("MessageLoop").size(), 1u);
        // After the loop the box is hidden again and the mouse capture is released. IsModalShown
        // still reports 1.
        EXPECT_FALSE(w.box->IsVisible());  // hidden again after the loop
        EXPECT_EQ(w.manager.GetCaptureControl(), nullptr);
        EXPECT_EQ(w.box->IsModalShown(), 1);
        // Shown by DoModal, a close click asks the window to end its loop with 2.
        w.box->ShowControl(true, true);
        w.Click(w.CloseBoxCentre());
        // Here the close click posts UIMSG_CLOSE with 2 for the window to end its loop, and leaves
        // the box visible instead of hiding it.
        ASSERT_EQ(w.adapter->posted.size(), 1u);
        EXPECT_EQ(w.adapter->posted.front().message, UIMSG_CLOSE);
        EXPECT_EQ(w.adapter->posted.front().wparam, 2u);
        EXPECT_TRUE(w.box->IsVisible());
    }
}

// "hide-delay" 30: the first hide after 100 + 100 ms, then every 100 ms. The tick only hands
// the hide to the UI thread, which carries it out when the window delivers the wake-up.
TEST(CContainerUI, HideDelayRunsOnTheTimerAndHidesOnTheUIThread)
{
    // The clock is declared first, so it outlives the container whose timer it drives.
    ManualTimerWheel clock;
    Windowed w;
    w.box->ShellAttribute("hide-delay", "30");
    EXPECT_TRUE(w.box->IsHideTimerRunning());
    clock.wheel.Advance(199);
    EXPECT_TRUE(w.adapter->posted.empty());
    clock.wheel.Advance(1);
    // Nothing is posted at 199 ms. At 200 ms exactly one UIMSG_ASYNC_PAINT is posted, but the box
    // stays visible until PumpPosted delivers it.
    ASSERT_EQ(w.adapter->posted.size(), 1u);
    EXPECT_EQ(w.adapter->posted.front().message, UIMSG_ASYNC_PAINT);
    EXPECT_TRUE(w.box->IsVisible());
    w.adapter->PumpPosted();
    EXPECT_FALSE(w.box->IsVisible());

    w.box->ShowControl(true, true);
    // The next tick comes 100 ms after the last one, so 99 ms is not enough and the 100th
    // millisecond hides the box.
    clock.wheel.Advance(99);
    w.adapter->PumpPosted();
    EXPECT_TRUE(w.box->IsVisible());
    clock.wheel.Advance(1);
    w.adapter->PumpPosted();
    EXPECT_FALSE(w.box->IsVisible());

    w.box->ShowControl(true, true);
    // A delay of 0 stops the timer, so a full second passes without a hide.
    w.box->ShellAttribute("hide-delay", "0");
    EXPECT_FALSE(w.box->IsHideTimerRunning());
    clock.wheel.Advance(1000);
    w.adapter->PumpPosted();
    EXPECT_TRUE(w.box->IsVisible());
}

TEST(CContainerUI, AHideHandedOverBeforeDestructionIsDropped)
{
    ManualTimerWheel clock;
    Windowed w;
    // A delay of 100 also posts once within 200 ms. The container is then deleted before that post
    // is delivered.
    w.box->UpdateHideDelayMs(100);
    clock.wheel.Advance(200);
    ASSERT_EQ(w.adapter->posted.size(), 1u);
    delete w.box;
    w.box = nullptr;
    w.adapter->PumpPosted();  // ASan: the task must not touch the deleted container
}

TEST(CContainerUI, ScrollRangesFollowTheChildren)
{
    RecordingManager manager;
    CContainerUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    ControlProbe child;
    child.Create(&manager, "child", "", 0, RECT{0, 0, 150, 400}, &box, 0);
    ControlProbe pinned;
    pinned.ModifyControlFlags(FixedOnView, 0);
    pinned.Create(&manager, "pinned", "", 0, RECT{0, 0, 900, 10}, &box, 0);
    box.OnChangeChildsPos();
    // The child is 400 high in a 100-high box, so bar 2 spans 400. Its 150 width fits in 200, so
    // bar 1 stays at 1, because the 900-wide pinned child is not counted. GetChildMaxViewSize does
    // count the pinned child, which gives 900 x 400.
    EXPECT_EQ(box.GetScrollbarRange(2), 400);
    EXPECT_EQ(box.GetScrollbarRange(1), 1);  // 150 fits in 200; FixedOnView children do not count
    const SIZE view = box.GetChildMaxViewSize();
    EXPECT_EQ(view.cx, 900);
    EXPECT_EQ(view.cy, 400);
}

TEST(CContainerUI, AttributesReachTheirParts)
{
    Recorded r;
    r.box.ShellAttribute("grid-line-spacing", "12");
    EXPECT_EQ(r.box.GetGridSpacing(), 12);
    r.box.ShellAttribute("title-text-align", "right");
    // Only bit 0x2 of the title format is checked for right alignment.
    EXPECT_TRUE(r.box.GetTitleTextFormat() & 0x2);
    const COLORSTYLE before = r.box.GetGridColors();
    // An empty value leaves the grid colours as they were.
    r.box.ShellAttribute("grid-colors", "");
    EXPECT_EQ(r.box.GetGridColors().normal, before.normal);
    r.box.ShellAttribute("wheel-speed", "7");  // passed on to the scroll area
    EXPECT_EQ(r.box.GetWheelSpeed(), 7);
}

// Paints a container alone into a small picture and counts the pixels that changed.
namespace {
int PaintedPixels(CContainerUI& box, bool background)
{
    // A zeroed 64 x 64 buffer with 4 bytes per pixel. A pixel counts as painted when its fourth
    // byte, read from offset 3 in steps of 4, is no longer zero.
    std::vector<unsigned char> bytes(64 * 64 * 4, 0);
    GSurface surface(bytes.data(), 64, 64, 64 * 4, 32, nullptr);
    // The dirty rectangle is the whole control. The background is painted first, and only when
    // asked.
    RECT dirty = box.GetControlRect();
    if (background)
        box.DoPaintBackGround(&surface, &dirty);
    box.DoPaint(&surface, &dirty);
    int painted = 0;
    for (size_t i = 3; i < bytes.size(); i += 4)
        painted += bytes[i] != 0;
    return painted;
}
}  // namespace

TEST(CContainerUI, GridsAndCheckerboardsNeedAUsableSpacing)
{
    RecordingManager manager;
    CContainerUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 64, 64}, nullptr, 0);
    box.ShellAttribute("grid-colors", "all:#FF0000");
    // Clears every low flag and sets ShowGridBlock alone, so only the checkerboard can paint.
    box.ModifyContainerFlags(0xFFFF, 1);
    box.ModifyContainerFlags(ShowGridBlock, 0);
    box.ShellAttribute("grid-line-spacing", "8");
    const int checkered = PaintedPixels(box, true);
    // A checkerboard with spacing 8 covers between a third and two thirds of the 4096 pixels.
    EXPECT_GT(checkered, 64 * 64 / 3);
    EXPECT_LT(checkered, 64 * 64 * 2 / 3);
    for (const char* spacing : {"0", "-4"}) {
        SCOPED_TRACE(spacing);
        box.ShellAttribute("grid-line-spacing", spacing);
        // A spacing of 0 or below paints nothing, not even the background pass.
        EXPECT_EQ(PaintedPixels(box, true), 0);
    }
    box.ModifyContainerFlags(ShowGridBlock, 1);
    box.ModifyContainerFlags(ShowGridStandard | showCaption, 0);
    box.ShellAttribute("grid-line-spacing", "1");
    // With the standard grid and the caption flag, spacing 1 still paints nothing, while spacing 8
    // paints grid lines.
    EXPECT_EQ(PaintedPixels(box, false), 0);  // neither grid nor caption
    box.ShellAttribute("grid-line-spacing", "8");
    EXPECT_GT(PaintedPixels(box, false), 0);
}
