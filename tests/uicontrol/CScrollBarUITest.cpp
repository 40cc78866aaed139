#include "uicontrol/CScrollBarUI.h"

#include "framework/UIMessage.h"
#include "surface/GSurface.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A horizontal bar of 100 x 10 at the parent's origin, with the given range and page.
struct Bar {
    RecordingManager manager;
    ControlProbe parent;
    CScrollBarUI bar;
    Bar(int minimum, int maximum, int page, int length = 100)
    {
        parent.Create(&manager, "parent", "", 0, RECT{0, 0, 300, 300}, nullptr, 0);
        bar.Create(&manager, "bar", "", 0, RECT{0, 0, length, 10}, &parent, 7);
        bar.SetScrollRange(minimum, maximum);
        bar.SetScrollPage(page);
        parent.received.clear();
        manager.messages.clear();
    }
    LPARAM Point(int x, int y) const { return UIPackPoint(x, y); }
    void Click(int x, int y)
    {
        bar.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), Point(x, y));
        bar.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), Point(x, y));
    }
    int Length(const RECT& r) const { return r.right - r.left; }
};

}  // namespace

TEST(CScrollBarUI, IsRegisteredByName)
{
    std::unique_ptr<CControlUI> made(CreateRuntimeObject<CControlUI>("cscrollbarui"));
    ASSERT_NE(dynamic_cast<CScrollBarUI*>(made.get()), nullptr);
    EXPECT_STREQ(made->GetObjectClassName(), "CScrollBarUI");
}

// Range 0..100 with page 20: positions run 0..80, a request past the end reports it once.
TEST(CScrollBarUI, PositionStopsAtTheLastPageAndReportsTheEndOnce)
{
    struct Case {
        const char* name;
        int request;
        int changed;
        int position;
        int ends;  // UIMSG_SCROLL_END sent by this request
    };
    const Case cases[] = {
        {"inside", 30, 1, 30, 0},       {"same again", 30, 0, 30, 0}, {"past the end", 500, 1, 80, 1},
        {"past the end again", 500, 0, 80, 0}, {"negative", -5, 1, 0, 0},  {"exactly the end", 80, 1, 80, 0},
    };
    Bar b(0, 100, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int endsBefore = b.parent.Count(UIMSG_SCROLL_END);
        const int scrollsBefore = b.parent.Count(UIMSG_HSCROLL);
        EXPECT_EQ(b.bar.SetScrollPos(c.request), c.changed);
        EXPECT_EQ(b.bar.GetScrollPos(), c.position);
        EXPECT_EQ(b.parent.Count(UIMSG_SCROLL_END) - endsBefore, c.ends);
        EXPECT_EQ(b.parent.Count(UIMSG_HSCROLL) - scrollsBefore, c.changed);
    }
    // The scroll message carries the position and the bar's ID, and the bar itself.
    const RecordingManager::Message& last = b.parent.received.back();
    EXPECT_EQ(UIScrollBarPosition(last.wparam), 80);
    EXPECT_EQ(UIScrollBarId(last.wparam), 7);
    EXPECT_EQ(last.lparam, reinterpret_cast<LPARAM>(&b.bar));
    EXPECT_TRUE(b.bar.IsScrollPosEnd());
}

TEST(CScrollBarUI, APageAsLongAsTheRangeLeavesTheBarIdle)
{
    Bar b(0, 100, 100);
    EXPECT_FALSE(b.bar.IsValid());
    EXPECT_EQ(b.bar.SetScrollPos(50), 0);
    EXPECT_EQ(b.bar.GetScrollPos(), 0);
    EXPECT_EQ(b.bar.GetScrollPage(), 0);
    EXPECT_EQ(b.bar.HitTestControl(POINT{50, 5}), nullptr);  // clicks go through
    EXPECT_EQ(b.bar.DoPaint(nullptr, nullptr), 0);
    b.bar.SetScrollPage(20);
    EXPECT_EQ(b.bar.HitTestControl(POINT{50, 5}), &b.bar);
}

TEST(CScrollBarUI, TheThumbKeepsItsMinimumLength)
{
    Bar b(0, 999, 10);
    // 100 / 1000 * 10 is 1 pixel; the minimum 6 wins, and the box spans one more.
    EXPECT_EQ(b.Length(b.bar.GetThumbBox()), 7);
    b.bar.SetScrollPos(989);
    EXPECT_EQ(b.bar.GetThumbBox().right, 100);  // offset (100 - 6) / 990 * 989 = 93
}

// Clicks in the start or end part of the track move one page, towards the other end when flipped.
TEST(CScrollBarUI, ClicksPageBothWaysAndFlipped)
{
    struct Case {
        const char* name;
        bool flip;
        bool endSide;
        int position;
    };
    const Case cases[] = {
        {"start side", false, false, 30},
        {"end side", false, true, 70},
        {"start side flipped", true, false, 70},
        {"end side flipped", true, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b(0, 100, 20);
        b.bar.Flip(c.flip);
        b.bar.SetScrollPos(50);
        const RECT page = c.endSide ? b.bar.GetEndPageBox() : b.bar.GetStartPageBox();
        ASSERT_GT(page.right, page.left);
        b.Click(page.left, 5);
        EXPECT_EQ(b.bar.GetScrollPos(), c.position);
    }
}

TEST(CScrollBarUI, DraggingTheThumbFollowsThePointer)
{
    Bar b(0, 100, 20);
    const RECT thumb = b.bar.GetThumbBox();
    b.bar.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left + 2, 5));
    EXPECT_TRUE(b.bar.GetScrollState() & CScrollBarUI::ThumbDragged);
    EXPECT_EQ(b.manager.Count(UIMSG_SETCAPTURE), 1);
    // Track 100, thumb 100 / 101 * 20 = 19: 81 units over 81 pixels.
    b.bar.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left + 12, 5));
    EXPECT_EQ(b.bar.GetScrollPos(), 10);
    // Content that grows does not pull a pressed bar to its end.
    EXPECT_EQ(b.bar.SetScrollPosEnd(), 0);
    b.bar.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left + 12, 5));
    EXPECT_FALSE(b.bar.GetScrollState() & CScrollBarUI::ThumbDragged);
    EXPECT_EQ(b.bar.GetScrollPos(), 10);  // a release that ends a drag does not page
    EXPECT_EQ(b.manager.Count(UIMSG_RELEASECAPTURE), 1);
    EXPECT_EQ(b.bar.SetScrollPosEnd(), 1);
    EXPECT_EQ(b.bar.GetScrollPos(), 80);
}

TEST(CScrollBarUI, Percentages)
{
    Bar b(0, 100, 20);
    b.bar.SetScrollPosWithPercentage(150);
    EXPECT_EQ(b.bar.GetScrollPos(), 80);
    b.bar.SetScrollPosWithPercentage(-3);
    EXPECT_EQ(b.bar.GetScrollPos(), 0);
    b.bar.SetScrollPosWithPercentage(50);
    EXPECT_EQ(b.bar.GetScrollPos(), 40);
    Bar c(0, 80, 20);
    c.bar.SetScrollPos(40);
    EXPECT_EQ(c.bar.GetPercentage(), 50);
}

// Tracks no longer than the thumb and pages longer than the range: nothing divides by zero or
// turns infinite, the position stays or is the start.
TEST(CScrollBarUI, DegenerateTracksKeepThePositionSafe)
{
    struct Case {
        const char* name;
        int minimum, maximum, page, length;
        int request;
        int position;
    };
    const Case cases[] = {
        {"track shorter than the thumb", 0, 100, 20, 4, 50, 50},
        {"track as long as the thumb", 0, 100, 10, 6, 90, 90},
        {"page beyond the range above the minimum", 50, 100, 60, 100, 70, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b(c.minimum, c.maximum, c.page, c.length);
        b.bar.SetScrollPos(c.request);
        EXPECT_EQ(b.bar.GetScrollPos(), c.position);
        const RECT thumb = b.bar.GetThumbBox();
        EXPECT_GE(thumb.left, 0);
        // Dragging a thumb that fills its track moves nothing.
        b.bar.OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left, 5));
        b.bar.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left + 50, 5));
        EXPECT_EQ(b.bar.GetScrollPos(), c.position);
        b.bar.OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), b.Point(thumb.left + 50, 5));
    }
}

TEST(CScrollBarUI, RangeChangesAreReportedAndBadRangesRefused)
{
    Bar b(0, 100, 20);
    EXPECT_EQ(b.bar.SetScrollRange(10, 5), 0);
    EXPECT_EQ(b.bar.SetScrollRange(0, 100), 0);
    EXPECT_EQ(b.bar.SetScrollRange(0, 200), 1);
    EXPECT_EQ(b.parent.About(UIMSG_HSCROLL_RANGE, &b.bar), std::vector<LPARAM>{200});
}

TEST(CScrollBarUI, InnerBarsSurviveDestroyAndReportShowing)
{
    Bar b(0, 100, 20);
    b.bar.SetScrollInner(true);
    EXPECT_EQ(b.bar.OnMessageHandler(UIMSG_DESTROY, 0, 0), 0);
    EXPECT_EQ(b.bar.GetParent(), &b.parent);
    b.bar.ShowControl(false, true);
    EXPECT_EQ(b.parent.Count(UIMSG_SCROLLBAR_SHOWN), 1);
    EXPECT_EQ(b.bar.GetScrollMaxValue(), 0u);  // hidden
}

TEST(CScrollBarUI, Attributes)
{
    Bar b(0, 100, 20);
    b.bar.ShellAttribute("Orientation", "vertical");
    EXPECT_EQ(b.bar.GetScrollType(), 2u);
    b.bar.ShellAttribute("arrow-size", "4*5");
    EXPECT_EQ(b.bar.GetArrowSize(), 20);
    b.bar.ShellAttribute("scroll-pos-percent", "25");
    EXPECT_EQ(b.bar.GetScrollPos(), 20);
}

// The thumb is drawn in the front colours' normal entry over its box, 1 pixel in from each side
// across the bar; while the pointer is away and "scroll-small" holds it is 4 pixels thick.
TEST(CScrollBarUI, PaintsTheThumbWhereItCanBeHit)
{
    constexpr int W = 120, H = 12;
    std::vector<unsigned char> bytes(size_t(W) * H * 4, 0);
    GSurface surface(bytes.data(), W, H, W * 4, 32, nullptr);
    auto alphaAt = [&](int x, int y) { return bytes[(size_t(y) * W + x) * 4 + 3]; };
    Bar b(0, 100, 20, 100);
    b.bar.ShellAttribute("front-colors", "all:#FF0000");
    b.bar.SetScrollPos(50);
    const RECT thumb = b.bar.GetThumbBox();
    b.bar.SetSmallWhenNoFocus(false);
    EXPECT_EQ(b.bar.DoPaint(&surface, nullptr), 1);
    EXPECT_NE(alphaAt((thumb.left + thumb.right) / 2, 2), 0);
    EXPECT_EQ(alphaAt((thumb.left + thumb.right) / 2, 0), 0);  // the pixel off the side
    EXPECT_EQ(alphaAt(thumb.left - 3, 5), 0);                  // the track stays clear
    std::fill(bytes.begin(), bytes.end(), 0);
    b.bar.SetSmallWhenNoFocus(true);
    b.bar.DoPaint(&surface, nullptr);
    EXPECT_EQ(alphaAt((thumb.left + thumb.right) / 2, 2), 0);
    EXPECT_NE(alphaAt((thumb.left + thumb.right) / 2, 5), 0);
}
