/*
 * Tests a straight line control and an arrow control. The line's "pos" sets its two ends as
 * fractions or percentages of its rectangle, clamped to 0..1, and its border colour follows the
 * normal, hot and disabled states. The arrow fixture builds controls from marks.xml and checks how
 * arrows find their start and end controls. It also checks how they fall back to their own
 * rectangle when an anchor is missing or deleted, and that they stay out of hit testing and paint
 * unclipped. A pixel surface checks where the head is drawn, and the cloning tests show which
 * attributes copy across.
 */
#include "uicontrol/CLineUI.h"

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "surface/GSurface.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// The sentinel {-1, -1, -1, -1} marks a paint that did not record exactly one two-point line.
struct Segment {
    double x1, y1, x2, y2;
};

Segment LineOf(const RecordingSurface& surface)
{
    // Any other count of "Line" calls, or another point count, returns the sentinel so the
    // comparisons fail instead of reading past the data.
    const auto lines = surface.Of("Line");
    if (lines.size() != 1 || lines[0].points.size() != 2)
        return Segment{-1, -1, -1, -1};
    return Segment{lines[0].points[0].x, lines[0].points[0].y, lines[0].points[1].x, lines[0].points[1].y};
}

}  // namespace

// The line in (10, 10, 110, 60): fractions of the size from the top-left corner, clamped to the
// rectangle.
TEST(CLineUI, PosPlacesTheEndsAsFractionsOfTheRectangle)
{
    struct Case {
        const char* name;
        const char* pos;  // null: the default
        Segment expected;
    };
    // The rectangle spans x 10..110 and y 10..60. For the percentages case the start is (10 +
    // 0.25*100, 10 + 0.5*50) = (35, 35) and the end is (10 + 75, 10 + 50) = (85, 60). For the
    // clamped case, -1 and 2 become 0 and 1, giving (10, 60), and 1.5 becomes 1, giving (110, 35).
    const Case cases[] = {
        {"default: across the middle", nullptr, {10, 35, 110, 35}},
        {"the diagonal", "0,0,1,1", {10, 10, 110, 60}},
        {"one number: start (0.5, 0), end (0, 0)", "0.5", {60, 10, 10, 10}},
        {"outside 0..1 clamps to the edges", "-1,2,1.5,0.5", {10, 60, 110, 35}},
        {"percentages", "25%,50%,75%,100%", {35, 35, 85, 60}},
    };
    RegistryScope registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line for each case keeps one case's "pos" from carrying into the next.
        CLineUI line;
        // Width 100 and height 50 at (10, 10) give the rectangle (10, 10, 110, 60) that the cases
        // are written against.
        line.MoveControl(10, 10, 100, 50, 0);
        if (c.pos)
            line.ShellAttribute("pos", c.pos);
        RecordingSurface surface(200, 100);
        EXPECT_EQ(line.DoPaint(&surface, nullptr), 1);
        const Segment s = LineOf(surface);
        EXPECT_EQ(s.x1, c.expected.x1);
        EXPECT_EQ(s.y1, c.expected.y1);
        EXPECT_EQ(s.x2, c.expected.x2);
        EXPECT_EQ(s.y2, c.expected.y2);
    }
}

// Normal, hot and disabled lines take the border colours' normal, highlight and disable colours.
TEST(CLineUI, StateSelectsTheBorderColour)
{
    RegistryScope registry;
    RecordingManager manager;
    CLineUI line;
    line.Create(&manager, "line", "", 0, RECT{0, 0, 100, 20}, nullptr, 0);
    line.ShellAttribute("border-colors", "normal:#000010;highlight:#000020;disable:#000030");
    // Each call paints onto a new surface and masks off the top byte. The reversed byte order
    // shows in the checks below: "#000010" reads back as 0x100000.
    auto colourNow = [&] {
        RecordingSurface surface(100, 20);
        line.DoPaint(&surface, nullptr);
        return surface.Of("Line").at(0).colour & 0xFFFFFF;
    };
    EXPECT_EQ(colourNow(), 0x100000u);
    // Setting HotState directly selects the highlight colour without any mouse event.
    line.ModifyControlFlags(HotState, 0);
    EXPECT_EQ(colourNow(), 0x200000u);
    // The line is still hot when disabled, and the disable colour wins.
    line.EnableControl(false, false);
    EXPECT_EQ(colourNow(), 0x300000u);
}

TEST(CLineUI, AttributesAndCloning)
{
    RegistryScope registry;
    // Under a point scale of 1.5 the line size still reads back as the value set, and the cap
    // below is 1000.
    ScopedPointScale scale(1.5);
    CLineUI line;
    line.ShellAttribute("line-type", "dot");
    line.ShellAttribute("line-size", "3");
    line.ShellAttribute("pos", "0,1,1,0");
    EXPECT_EQ(line.GetPenType(), PenDot);
    EXPECT_EQ(line.GetLineSize(), 3);
    line.ShellAttribute("line-type", "wavy");
    EXPECT_EQ(line.GetPenType(), PenSolid) << "unknown words are solid";
    line.ShellAttribute("line-size", "99999999");
    EXPECT_EQ(line.GetLineSize(), 1000) << "cut to the widest pen";

    CLineUI copy;
    copy.CloneAttribute(&line);
    EXPECT_EQ(copy.GetLineSize(), 1000);
    // The start y of 1 comes from "pos" "0,1,1,0" on the source.
    EXPECT_EQ(copy.GetStartPoint().y, 1.0f);
    CLabelUI label;
    label.ShellAttribute("text", "label");
    CLineUI untouched;
    untouched.CloneAttribute(&label);
    // The expected pen type is PenDashDot while "line-type" was never set on this control, and
    // cloning from a label leaves it as it was.
    EXPECT_EQ(untouched.GetPenType(), PenDashDot);
    EXPECT_STREQ(untouched.Text(), "") << "not even the base attributes";
}

// Two labels 100 px wide at the ends of a 640 px row, joined by arrows from a layout file.
struct ArrowFixture : ::testing::Test {
    RegistryScope registry;
    // The adapter is created in the member initialiser, so it exists before SetUp hands it to the
    // manager.
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    CLineArrowUI* joined = nullptr;
    CLineArrowUI* kept = nullptr;
    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/marks.xml", &manager, nullptr, nullptr,
                                        nullptr));
        manager.UpdateLayout();
        joined = dynamic_cast<CLineArrowUI*>(manager.FindContrlByClassName("joined"));
        kept = dynamic_cast<CLineArrowUI*>(manager.FindContrlByClassName("kept"));
        // A failed assertion here stops the test, but TearDown still destroys the manager.
        ASSERT_TRUE(joined && kept);
    }
    void TearDown() override { manager.DestoryManger(); }
};

TEST_F(ArrowFixture, AnchorsComeFromStartAndEndElements)
{
    CControlUI* from = manager.FindContrlByClassName("from");
    CControlUI* to = manager.FindContrlByClassName("to");
    ASSERT_TRUE(from && to);
    EXPECT_EQ(joined->FindAnchorControl(false), from);
    EXPECT_EQ(joined->FindAnchorControl(true), to);
    // "from" layout "100%,50%": its right edge, half way down; "to" layout "0,10": pixels.
    const RECT a = from->GetControlRect(), b = to->GetControlRect();
    VecFloat2 points[3];
    // The array has room for three points; a straight arrow fills two of them.
    ASSERT_EQ(joined->GetArrowPoints(points), 2) << "arc-size 0 is straight";
    EXPECT_EQ(points[0].x, float(a.right));
    // The half height is taken in integer division before the float conversion, so an odd height
    // rounds down.
    EXPECT_EQ(points[0].y, float(a.top + (a.bottom - a.top) / 2));
    EXPECT_EQ(points[1].x, float(b.left));
    EXPECT_EQ(points[1].y, float(b.top + 10));

    joined->SetArcSize(30);
    // With an arc, index 2 holds the end and index 1 the middle point. The cross product divided
    // by the chord length gives the middle point's distance from the chord p0→p2, which should be
    // 30 within 1 px.
    ASSERT_EQ(joined->GetArrowPoints(points), 3);
    // The middle point lies arc-size away from the chord's midpoint, square to it.
    const float dx = points[2].x - points[0].x, dy = points[2].y - points[0].y;
    const float away = std::fabs((points[1].x - points[0].x) * dy - (points[1].y - points[0].y) * dx) /
                       std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(away, 30.0f, 1.0f);
}

// "kept": its second "start" names no control, so the first one stays; its "end" names none,
// so with one anchor found the arrow runs across its own rectangle.
TEST_F(ArrowFixture, AnArrowWithOneAnchorDrawsInItsOwnRectangle)
{
    EXPECT_STREQ(kept->GetAnchor(false).name.c_str(), "from");
    // The stored start anchor keeps the first "start" element: "from" at 50 percent.
    EXPECT_EQ(kept->GetAnchor(false).x.value, 50);
    EXPECT_EQ(kept->GetAnchor(false).x.mode, SizeMode_Percent);
    EXPECT_TRUE(kept->GetAnchor(true).name.is_empty());
    const RECT r = kept->GetControlRect();
    ASSERT_GT(r.right - r.left, r.bottom - r.top);
    VecFloat2 points[3];
    ASSERT_EQ(kept->GetArrowPoints(points), 2);
    // The start is inset by the arrow size, 5, from the left edge; the end sits on the right edge,
    // and both sit at the integer mid-height.
    EXPECT_EQ(points[0].x, float(r.left + 5)) << "arrow-size 5 from the left edge";
    EXPECT_EQ(points[1].x, float(r.right));
    EXPECT_EQ(points[0].y, float((r.top + r.bottom) / 2));
}

// The anchor goes away: the arrow is not left with a dangling pointer (ASan would see one) and
// runs across its own rectangle again.
TEST_F(ArrowFixture, ADeletedAnchorFallsBackToTheOwnRectangle)
{
    CControlUI* to = manager.FindContrlByClassName("to");
    ASSERT_NE(to, nullptr);
    // The anchor is deleted while the manager still holds the arrow, and TearDown's DestoryManger
    // runs afterwards without it.
    delete to;
    EXPECT_EQ(joined->FindAnchorControl(true), nullptr);
    VecFloat2 points[3];
    ASSERT_EQ(joined->GetArrowPoints(points), 2);
    const RECT r = joined->GetControlRect();
    EXPECT_EQ(points[1].x, float(r.right));
    RecordingSurface surface(640, 480);
    // Even with the fallback, the arrow still paints and records exactly one path.
    EXPECT_EQ(joined->DoPaint(&surface, nullptr), 1);
    EXPECT_EQ(surface.Of("DrawPath").size(), 1u);
}

TEST_F(ArrowFixture, ArrowsAreNeverHitAndPaintUnclipped)
{
    const RECT r = joined->GetControlRect();
    EXPECT_FALSE(joined->HitTest(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_NE(joined->IsHasControlFlags(PaintUnclipped), 0u);
    // The manager's hit test at the centre must not return the arrow either.
    EXPECT_NE(manager.HitTestControl(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), joined);
}

// A free arrow from (5, 10) to (60, 10), 2 px wide: the head at the end is wider than the line.
TEST(CLineArrowUI, TheHeadSitsAtTheEndPoint)
{
    RegistryScope registry;
    CLineArrowUI arrow;
    arrow.MoveControl(0, 0, 60, 20, 0);
    arrow.ShellAttribute("border-colors", "all:#000000");
    // The surface runs 10 px past the arrow's right edge at 60, so ink beyond the end point can be
    // seen.
    constexpr int W = 70, H = 20;
    std::vector<unsigned char> bytes(W * H * 4, 0xFF);
    GSurface surface(bytes.data(), W, H, W * 4, 32, nullptr);
    arrow.DoPaint(&surface, nullptr);
    // On the white surface, a third byte below 160 counts as ink from the black border colour.
    auto inked = [&](int x, int y) { return bytes[(size_t(y) * W + x) * 4 + 2] < 160; };
    auto wideInk = [&](int x0, int x1) {
        int count = 0;
        for (int y = 0; y < H; ++y)
            for (int x = x0; x < x1; ++x)
                count += inked(x, y) && (y < 8 || y > 11);
        return count;
    };
    EXPECT_TRUE(inked(30, 10)) << "the line";
    EXPECT_FALSE(inked(2, 10)) << "the start is inset by the arrow size";
    EXPECT_EQ(wideInk(10, 40), 0) << "the line alone is 2 px";
    EXPECT_GT(wideInk(48, 61), 20) << "the head";
    EXPECT_TRUE(inked(60, 10)) << "the tip on the end point";
    EXPECT_FALSE(inked(66, 10)) << "nothing past the end point";
}

TEST(CLineArrowUI, AttributesAndCloning)
{
    RegistryScope registry;
    CLineArrowUI arrow;
    arrow.ShellAttribute("line-type", "dash");
    arrow.ShellAttribute("line-size", "4");
    arrow.ShellAttribute("arrow-size", "12");
    // A negative arc size is kept as given.
    arrow.ShellAttribute("arc-size", "-40");
    EXPECT_EQ(arrow.GetPenType(), PenDash);
    EXPECT_EQ(arrow.GetLineSize(), 4);
    EXPECT_EQ(arrow.GetArrowSize(), 12);
    EXPECT_EQ(arrow.GetArcSize(), -40);
    CLineArrowUI copy;
    copy.CloneAttribute(&arrow);
    EXPECT_EQ(copy.GetPenType(), PenDash);
    EXPECT_EQ(copy.GetLineSize(), 4);
    EXPECT_EQ(copy.GetArrowSize(), 12);
    // The copy keeps its default arc size of 30 instead of the source's -40.
    EXPECT_EQ(copy.GetArcSize(), 30) << "the arc is not copied";
}
