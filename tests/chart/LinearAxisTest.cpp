/*
 * Checks LinearAxis through its public calls: how values map onto the laid-out segment, how
 * attributes are parsed and bounded, what painting records, how the scroll thumb pages and zooms,
 * and how an end label is edited in place. Most cases lay the axis out with OnCalcAxisPosition
 * before mapping or painting. Paint records into a RecordingSurface, and LinesOf, TickXs and Texts
 * pick the recorded calls apart by operation and colour. Paged paints once before it sends any
 * message, so the thumb has a place for hit tests. Host collects the refresh requests that the
 * axis sends back through OnNotifyMessage.
 */
#include "chart/LinearAxis.h"

#include "chart/CChartViewUI.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/FakePlatformAdapter.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CEditTextUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Each drawn part gets its own colour so that recorded lines can be sorted into axis, minor ticks,
// major ticks and text; these values match the "colors" string in Horizontal.
constexpr uint32_t kAxis = 0x010101, kMinor = 0x020202, kMajor = 0x030303, kText = 0x040404;

// No chart view is passed here; only the editor case passes one, because "edit-ui" needs a view to
// build its control.
void Apply(LinearAxis& axis, const char* name, const char* value) { axis.ShellCoordinateAttribute(name, value, nullptr); }

// A horizontal axis from (10, 200) to (410, 200) under a diagram whose centre lies above it, so
// its outward normal points down; data 0..100 and distinct colours per part.
void Horizontal(LinearAxis& axis, int length = 400)
{
    // The hex values here are the k-constants above, so the filters in LinesOf and TickXs find
    // each part.
    Apply(axis, "colors", "axis:#010101;tickMinor:#020202;tickMajor:#030303;text:#040404");
    // The axis lies along the bottom edge of the rectangle, from x 10 to 10 + length at y 200.
    // With the default length of 400 and data 0..100, one unit is 4 px.
    axis.OnCalcAxisPosition(RECT{10, 20, 10 + length, 200});
}

// Returns 1 for every message, so the axis always sees it as handled.
struct Host : IEventHandler {
    std::vector<std::pair<UINT, LPARAM>> refreshes;
    int OnMessageHandler(UINT message, WPARAM, LPARAM lparam) override
    {
        // Only refresh requests are kept, along with their lparam, which the paging cases check (1
        // on a hover change, 0 after a drag).
        if (message == UIMSG_REFRESH)
            refreshes.push_back({message, lparam});
        return 1;
    }
};

// Keeps the Line calls of one colour in the order they were drawn, so tests can index, for
// example, the first interior major tick.
std::vector<RecordingSurface::Call> LinesOf(const RecordingSurface& s, uint32_t colour)
{
    std::vector<RecordingSurface::Call> out;
    for (const auto& call : s.Of("Line"))
        if (call.colour == colour)
            out.push_back(call);
    return out;
}

std::vector<std::string> Texts(const RecordingSurface& s, const char* op = "PaintTextOut")
{
    std::vector<std::string> out;
    for (const auto& call : s.Of(op))
        out.push_back(call.text);
    return out;
}

// Uses the first end point's x, which is the tick's position along a horizontal axis.
std::vector<double> TickXs(const RecordingSurface& s, uint32_t colour)
{
    std::vector<double> xs;
    for (const auto& call : LinesOf(s, colour))
        xs.push_back(call.points[0].x);
    return xs;
}

// The surface is larger than the axis rectangle so that nothing drawn is clipped away.
RecordingSurface Paint(LinearAxis& axis)
{
    RecordingSurface s(600, 400);
    axis.OnPaintChart(&s, nullptr);
    return s;
}

// Packs a point into an LPARAM in the form the mouse messages carry.
LPARAM At(int x, int y) { return UIPackPoint(x, y); }

}  // namespace

// [SECTION] Mapping

TEST(LinearAxis, MapsValuesOntoTheSegment)
{
    struct Case {
        const char* name;
        int head;
        double dataMin, dataMax;
        double value;
        double x;  // ViewPoint's x; y stays on the axis row
    };
    // Worked values: 50 maps to 10 + 50 × 4 = 210. A head offset of 15 pulls both ends in, so 0
    // goes to 25 and 100 to 395. With the range reversed to 100..0, 75 maps to 10 + (100 − 75) × 4
    // = 110.
    const Case cases[] = {
        {"start", 0, 0, 100, 0, 10},
        {"end", 0, 0, 100, 100, 410},
        {"middle", 0, 0, 100, 50, 210},
        {"head 15 moves the start", 15, 0, 100, 0, 25},
        {"head 15 moves the end", 15, 0, 100, 100, 395},
        {"reversed range starts at the start", 0, 100, 0, 100, 10},
        {"reversed range ends at the end", 0, 100, 0, 0, 410},
        {"reversed range middle", 0, 100, 0, 75, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinearAxis axis;
        axis.SetDataRange(c.dataMin, c.dataMax, 1);
        axis.SetAxisHeadOffset(c.head);
        Horizontal(axis);
        const VecFloat2 p = axis.ViewPoint(c.value);
        EXPECT_FLOAT_EQ(p.x, float(c.x));
        EXPECT_FLOAT_EQ(p.y, 200.0f);
        // Only x matters on a horizontal axis, so an arbitrary row of 37 must give back the same
        // value.
        EXPECT_NEAR(axis.ScreenPointToValue(c.x, 37), c.value, 1e-9);  // the row does not matter
        EXPECT_EQ(axis.IsInViewport(c.value), 1);
    }
}

TEST(LinearAxis, ValueVectorViewportAndWeight)
{
    LinearAxis axis;
    Horizontal(axis);
    // ValueVector is a displacement, not a position: 25 units × 4 px = 100 px along x and nothing
    // across.
    EXPECT_FLOAT_EQ(axis.ValueVector(25).x, 100.0f);
    EXPECT_FLOAT_EQ(axis.ValueVector(25).y, 0.0f);
    // Values just past either end of the 0..100 view fall outside the viewport.
    EXPECT_EQ(axis.IsInViewport(-0.001), 0);
    EXPECT_EQ(axis.IsInViewport(100.001), 0);
    EXPECT_EQ(axis.IsViewportArea(100), 1);
    EXPECT_EQ(axis.IsInPath(100.5, 0), 0);
    // The weight is the length in pixels, 10 units × 4 px; the sign is dropped.
    EXPECT_DOUBLE_EQ(axis.GetCoordinateWeight(10), 40);
    EXPECT_DOUBLE_EQ(axis.GetCoordinateWeight(-10), 40);  // a length
    // A vertical axis runs from the bottom up and points its normal away from the diagram.
    LinearAxis y;
    Apply(y, "Vertical", "true");
    // The same rectangle makes a vertical axis along the left edge, rising from y 200 to y 20.
    y.OnCalcAxisPosition(RECT{10, 20, 410, 200});
    EXPECT_EQ(y.GetAxisStart().y, 200);
    EXPECT_EQ(y.GetAxisEnd().y, 20);
    EXPECT_FLOAT_EQ(y.GetAxisVectorNormal().x, -1.0f);
    // 50 units on a 180 px rise over 100 units gives 90 px.
    EXPECT_DOUBLE_EQ(y.GetCoordinateWeight(50), 90);
}

TEST(LinearAxis, AttributesAndTheirBounds)
{
    LinearAxis axis;
    // Setting a data range also moves the view, since the view minimum follows it to 10.
    Apply(axis, "range", "10, 50");
    double lo = 0, hi = 0;
    axis.GetDataRange(0, lo, hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 50);
    EXPECT_EQ(axis.GetViewMin(), 10);
    // The view then narrows to 20..30 inside the data range.
    Apply(axis, "view-port", "20,30");
    EXPECT_EQ(axis.GetViewMin(), 20);
    EXPECT_EQ(axis.GetViewMax(), 30);
    // Steps of 0 or less keep the count: a major count of 0 would make the step 0.
    Apply(axis, "major-style", "step:0;length:7;type:outside");
    EXPECT_EQ(axis.GetTickMarkCount(TickMark_Major), 5);
    EXPECT_EQ(axis.GetTickMarkPosition(), TickMark_Outside);
    // A negative step is ignored too and the minor count stays at 4; "cross" is not applied,
    // because the tick position follows the major style.
    Apply(axis, "minor-style", "step:-3;type:cross");
    EXPECT_EQ(axis.GetTickMarkCount(TickMark_Minor), 4);
    EXPECT_EQ(axis.GetTickMarkPosition(), TickMark_Outside);  // minor "type" is not read
    // The step text "2+1" gives a major count of 3, and the unknown type "sideways" leaves the
    // position outside.
    Apply(axis, "major-style", "step:2+1;type:sideways");
    EXPECT_EQ(axis.GetTickMarkCount(TickMark_Major), 3);
    EXPECT_EQ(axis.GetTickMarkPosition(), TickMark_Outside);
    // Setting a minor style does not move the position reported by GetTickMarkPosition.
    axis.SetTickMarkStyle(TickMark_Minor, TickMark_Inside);
    EXPECT_EQ(axis.GetTickMarkPosition(), TickMark_Outside);
    EXPECT_EQ(axis.IsVertical(), 0);  // a file's axis starts horizontal
    // "yes" is taken as true, like "true".
    Apply(axis, "Vertical", "yes");
    EXPECT_EQ(axis.IsVertical(), 1);
    // A negative unit keeps its magnitude, 2.
    Apply(axis, "unit", "-2");
    EXPECT_EQ(axis.GetPrecisionUnit(0), 2);
    EXPECT_STREQ(axis.GetAxisTypeId(), "LinearAxis");
}

// [SECTION] Painting

TEST(LinearAxis, TicksAndLabelsOfAHundredOnFourHundredPixels)
{
    LinearAxis axis;
    Horizontal(axis);
    const RecordingSurface s = Paint(axis);
    std::vector<double> minor;
    // Minor ticks come every 4 units (five to a major interval of 20) but are skipped where a
    // major tick falls; value v lies at pixel 10 + 4v.
    for (int v = 4; v < 100; v += 4)
        if (v % 20)
            minor.push_back(10 + v * 4);
    EXPECT_EQ(TickXs(s, kMinor), minor);
    // Start and end first, then the interior; 100 is drawn once, as the end label.
    EXPECT_EQ(TickXs(s, kMajor), (std::vector<double>{10, 410, 90, 170, 250, 330}));
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"0", "100", "20", "40", "60", "80"}));
    // Inside ticks go up into the diagram; labels sit below the axis, centred on their value.
    const auto majors = LinesOf(s, kMajor);
    // majors[2] is the tick at 20 (x 90), drawn after the two end ticks; an inside tick of length
    // 5 rises from 200 to 195.
    EXPECT_EQ(majors[2].points[0].y, 200);
    EXPECT_EQ(majors[2].points[1].y, 195);
    const auto texts = s.Of("PaintTextOut");
    // "20" is recorded as 16 px wide, so centring on x 90 starts it at 82; its top sits 4 px below
    // the axis.
    EXPECT_EQ(texts[2].points[0].x, 90 - 8);
    EXPECT_EQ(texts[2].points[0].y, 204);
    EXPECT_EQ(texts[2].colour, kText);
    // The axis line last.
    ASSERT_FALSE(LinesOf(s, kAxis).empty());
    EXPECT_EQ(LinesOf(s, kAxis).back().points[1].x, 410);
}

TEST(LinearAxis, OverlappingLabelsAreSkippedButTheirTicksDrawn)
{
    LinearAxis axis;
    // The suffix widens every label. On a 100 px axis, one px per unit, neighbours 20 px apart
    // then overlap.
    Apply(axis, "text-suffix", " u");
    Horizontal(axis, 100);
    const RecordingSurface s = Paint(axis);
    // "20 u" meets "0 u"; "60 u" meets "40 u"; "80 u" meets the end label.
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"0 u", "100 u", "40 u"}));
    // All six major ticks are drawn even though three labels are dropped.
    EXPECT_EQ(TickXs(s, kMajor).size(), 6u);
}

TEST(LinearAxis, LabelOffsetsFollowTheTickPosition)
{
    struct Case {
        const char* type;
        int labelTop;
        double tickFrom, tickTo;  // y of an interior major tick
    };
    // Label tops sit 4 px past whatever the tick covers below the axis: inside ticks cover nothing
    // (204), outside ticks reach 205 (209), and a cross tick straddles the axis from 198 to 202
    // (206).
    const Case cases[] = {
        {"inside", 204, 200, 195},
        {"outside", 209, 200, 205},
        {"cross", 206, 198, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LinearAxis axis;
        Apply(axis, "major-style", (std::string("type:") + c.type).c_str());
        Horizontal(axis);
        const RecordingSurface s = Paint(axis);
        EXPECT_EQ(s.Of("PaintTextOut")[0].points[0].y, c.labelTop);
        // Index 2 skips the start and end ticks, which are drawn first.
        const auto tick = LinesOf(s, kMajor)[2];
        EXPECT_EQ(tick.points[0].y, c.tickFrom);
        EXPECT_EQ(tick.points[1].y, c.tickTo);
    }
}

TEST(LinearAxis, RotatedLabelsAreJudgedOnTheirPolygons)
{
    LinearAxis axis;
    // Only the major tick colour is set, so TickXs can still pick out the major ticks.
    Apply(axis, "colors", "tickMajor:#030303");
    Apply(axis, "Vertical", "true");
    Apply(axis, "text-angle", "90");
    // The axis is 100 px tall for data 0..100, so labels 20 units apart are 20 px apart.
    axis.OnCalcAxisPosition(RECT{100, 100, 300, 200});
    RecordingSurface s(600, 400);
    s.cellHeight = 32;  // tall boxes: neighbours 20 px apart meet
    axis.OnPaintChart(&s, nullptr);
    // Rotated labels go through PaintTextAngle, so no PaintTextOut is recorded.
    EXPECT_TRUE(s.Of("PaintTextOut").empty());
    const std::vector<std::string> texts = Texts(s, "PaintTextAngle");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[1], "100");
    EXPECT_EQ(texts[2], "40");  // "20" lies over "0"
    EXPECT_EQ(TickXs(s, kMajor).size(), 6u);
}

TEST(LinearAxis, TheScrollBarPushesOutsideTicksAndLabelsOut)
{
    // A point scale of 1 fixes the scroll bar at 20 px below the axis, from y 200 to y 220.
    ScopedPointScale scale(1.0);
    LinearAxis axis;
    Apply(axis, "major-style", "type:outside");
    Apply(axis, "zoom", "true");
    Apply(axis, "range", "0,100");
    // The shown window 20..80 puts the thumb from x 10 + 80 = 90 to 10 + 320 = 330.
    Apply(axis, "range-show", "20,80");
    Horizontal(axis);
    RecordingSurface s = Paint(axis);
    // Label top = axis 200 + bar 20 + gap 4 + outside tick length 5.
    EXPECT_EQ(s.Of("PaintTextOut")[0].points[0].y, 200 + 20 + 4 + 5);
    EXPECT_EQ(LinesOf(s, kMajor)[2].points[0].y, 220);
    EXPECT_EQ(LinesOf(s, kMinor)[0].points[0].y, 220);
    bool thumb = false;
    for (const auto& call : s.Of("Line"))
        thumb |= call.points[0].y == 210 && call.points[0].x == 90 && call.points[1].x == 330;
    EXPECT_TRUE(thumb);
    // Without zoom there is no bar, so ticks and labels return to the axis row.
    Apply(axis, "zoom", "false");
    s = Paint(axis);
    EXPECT_EQ(s.Of("PaintTextOut")[0].points[0].y, 200 + 4 + 5);
    EXPECT_EQ(LinesOf(s, kMajor)[2].points[0].y, 200);
}

TEST(LinearAxis, NothingIsDrawnWithoutAUnitOrARange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double a, b;
        const char* unit;
    };
    const Case cases[] = {
        {"unit 0", 0, 100, "0"},
        {"infinite range", 0, inf, "1"},
        {"not-a-number range", nan, 100, "1"},
        {"huge range, tiny unit", -1e308, 1e308, "1e-300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinearAxis axis;
        Apply(axis, "unit", c.unit);
        axis.SetDataRange(c.a, c.b, 1);
        Horizontal(axis);
        const RecordingSurface s = Paint(axis);
        // Here drawing does happen, so only its amount is bounded.
        if (std::string(c.name) == "huge range, tiny unit") {
            EXPECT_LE(s.Of("Line").size(), 400u / 4 + 20);  // bounded by the pixels, whatever the unit
            continue;
        }
        EXPECT_TRUE(s.calls.empty());
        RecordingSurface grid(600, 400);
        LinearAxis other;
        Apply(other, "Vertical", "true");
        other.OnCalcAxisPosition(RECT{10, 20, 410, 200});
        // Grid lines and grid fill draw nothing for the same ranges and units.
        axis.OnPaintAxisGridLine(&grid, nullptr, &other, VecFloat2());
        axis.OnPaintAxisGridFill(&grid, nullptr, &other);
        EXPECT_TRUE(grid.calls.empty());
    }
}

TEST(LinearAxis, GridLinesSpanTheOtherAxisAtEveryMajorStep)
{
    // Both axes take the default range, which the expected positions show to be 0..100.
    LinearAxis x, y;
    Apply(x, "colors", "gridline:#050505");
    Apply(y, "Vertical", "true");
    const RECT rc{10, 20, 410, 200};
    x.OnCalcAxisPosition(rc);
    y.OnCalcAxisPosition(rc);
    RecordingSurface s(600, 400);
    x.OnPaintAxisGridLine(&s, nullptr, &y, VecFloat2());
    const auto lines = LinesOf(s, 0x050505);
    ASSERT_EQ(lines.size(), 6u);  // 0, 20 ... 100: the view maximum gets a line
    for (size_t n = 0; n < lines.size(); ++n) {
        // A major step of 20 units is 80 px on 400 px. Each line spans the vertical axis from y
        // 200 up to y 20.
        EXPECT_EQ(lines[n].points[0].x, 10 + 80 * double(n));
        EXPECT_EQ(lines[n].points[0].y, 200);
        EXPECT_EQ(lines[n].points[1].y, 20);
    }
}

// [SECTION] Paging and zoom

namespace {

// Zoomable, data 0..100, view 20..40, laid out and painted once so the thumb is known.
struct Paged {
    // A scale of 1 keeps the thumb at y 200..220, as the press points below assume.
    ScopedPointScale scale{1.0};
    LinearAxis axis;
    Host host;
    explicit Paged(bool zoom = true)
    {
        Apply(axis, "zoom", zoom ? "true" : "false");
        Apply(axis, "range", "0,100");
        // The view 20..40 puts the thumb from x 90 to x 170.
        Apply(axis, "range-show", "20,40");
        Horizontal(axis);
        // Hit testing uses the thumb placed by this paint, so messages sent before any paint would
        // miss it.
        Paint(axis);
    }
    // The host is passed as the handler that receives the axis's refresh requests.
    int Send(UINT message, WPARAM wparam, LPARAM lparam) { return axis.OnNotifyMessage(&host, message, wparam, lparam); }
};

}  // namespace

TEST(LinearAxis, DraggingTheThumbAndItsHandles)
{
    struct Case {
        const char* name;
        POINT press;
        int dx;
        double viewMin, viewMax;
    };
    // The thumb runs from x 90 to 170, y 200 to 220.
    const Case cases[] = {
        {"thumb by half the axis", {130, 210}, 200, 70, 90},
        {"thumb stops at the end", {130, 210}, 320, 80, 100},
        {"thumb stops at the start", {130, 210}, -200, 0, 20},
        {"start handle past the end keeps the smallest page", {90, 210}, 300, 95, 97.5},
        {"end handle widens", {170, 210}, 40, 20, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged p;
        p.Send(UIMSG_BUTTONDOWN, 2, At(c.press.x, c.press.y));
        EXPECT_NE(p.axis.GetScrollHitState(), 0);
        EXPECT_EQ(p.Send(UIMSG_MOUSEMOVE, 2, At(c.press.x + c.dx, c.press.y)), 1);
        EXPECT_NEAR(p.axis.GetViewMin(), c.viewMin, 1e-4);
        EXPECT_NEAR(p.axis.GetViewMax(), c.viewMax, 1e-4);
        ASSERT_FALSE(p.host.refreshes.empty());
        // A refresh after a drag carries lparam 0.
        EXPECT_EQ(p.host.refreshes.back().second, 0);
    }
}

TEST(LinearAxis, HoveringTheThumbRepaintsOnlyOnAChange)
{
    Paged p;
    // The second move stays on the thumb, so the state does not change and no refresh is sent. The
    // three refreshes come from entering the thumb, reaching the end handle and leaving.
    p.Send(UIMSG_MOUSEMOVE, 0, At(130, 210));
    p.Send(UIMSG_MOUSEMOVE, 0, At(131, 210));
    EXPECT_EQ(p.axis.GetScrollHitState(), ScrollHitThumb);
    p.Send(UIMSG_MOUSEMOVE, 0, At(168, 212));
    EXPECT_EQ(p.axis.GetScrollHitState(), ScrollHitEnd);
    p.Send(UIMSG_MOUSEMOVE, 0, At(300, 100));
    EXPECT_EQ(p.axis.GetScrollHitState(), ScrollHitNone);
    ASSERT_EQ(p.host.refreshes.size(), 3u);
    EXPECT_EQ(p.host.refreshes[0].second, 1);
}

TEST(LinearAxis, PageArithmetic)
{
    struct Case {
        const char* name;
        double delta, minSize;
        unsigned type;
        float s, e;
        int answer;
    };
    // From the stored page 0.2 .. 0.4.
    const Case cases[] = {
        {"move", 0.1, 0.05, 1, 0.3f, 0.5f, 1},
        {"start handle, minSize above 1 acts as 0.9", 0, 1.5, 2, 0.1f, 1.0f, 1},
        {"start handle with 0.9", 0, 0.9, 2, 0.1f, 1.0f, 1},
        {"negative minSize acts as 0.1", 0.15, -1, 2, 0.35f, 0.45f, 1},
        {"end handle below the start", -0.5, 0.05, 3, 0.0f, 0.05f, 1},
        {"unknown type", 0.3, 0.05, 7, 0.2f, 0.4f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged p;
        // Stores the current page, which OnChangePageRange offsets from.
        p.axis.StorageTrackPage();
        EXPECT_EQ(p.axis.OnChangePageRange(c.delta, c.minSize, c.type), c.answer);
        EXPECT_NEAR(p.axis.GetSelectFractions().x, c.s, 1e-6);
        EXPECT_NEAR(p.axis.GetSelectFractions().y, c.e, 1e-6);
    }
}

TEST(LinearAxis, WheelExtensionAndZoomSwitch)
{
    {
        Paged p;
        UIMouseWheelData wheel;
        // One notch shifts the view by one minor step of 4 units toward the minimum, from 20..40
        // to 16..36.
        wheel.deltaV = 120;
        EXPECT_EQ(p.Send(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), At(0, 0)), 1);
        EXPECT_NEAR(p.axis.GetViewMin(), 16, 1e-4);  // one minor step toward the minimum
        EXPECT_NEAR(p.axis.GetViewMax(), 36, 1e-4);
        wheel.deltaV = 0;
        // A zero delta, or no wheel data at all, is not handled.
        EXPECT_EQ(p.Send(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), At(0, 0)), 0);
        EXPECT_EQ(p.Send(UIMSG_MOUSEWHEEL, 0, At(0, 0)), 0);
    }
    {
        Paged p;
        // Extending the data maximum to 200 keeps the page width of 20 units at the end: 180/200
        // to 200/200, so 0.9..1.0.
        EXPECT_EQ(p.axis.NotifyZoomRange(200), 0);  // the base's answer
        double lo = 0, hi = 0;
        p.axis.GetDataRange(0, lo, hi);
        EXPECT_EQ(hi, 200);
        EXPECT_NEAR(p.axis.GetSelectFractions().x, 0.9, 1e-6);
        EXPECT_NEAR(p.axis.GetSelectFractions().y, 1.0, 1e-6);
        EXPECT_EQ(p.axis.GetViewMin(), 20);  // until the next selection change
        EXPECT_EQ(p.axis.GetViewMax(), 40);
    }
    {
        // With zoom off, the wheel, a thumb drag and a range extension all answer 0 and leave the
        // data and view alone.
        Paged p(false);
        RecordingSurface s = Paint(p.axis);
        for (const auto& call : s.Of("Line"))
            EXPECT_NE(call.points[0].y, 210);  // no thumb
        UIMouseWheelData wheel;
        wheel.deltaV = 120;
        EXPECT_EQ(p.Send(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), At(0, 0)), 0);
        p.Send(UIMSG_BUTTONDOWN, 2, At(130, 210));
        EXPECT_EQ(p.Send(UIMSG_MOUSEMOVE, 2, At(330, 210)), 0);
        const double v = 300;
        EXPECT_EQ(p.Send(UIMSG_CHART_EXTENDRANGE, reinterpret_cast<WPARAM>(&v), 0), 0);
        double lo = 0, hi = 0;
        p.axis.GetDataRange(0, lo, hi);
        EXPECT_EQ(hi, 100);
        EXPECT_EQ(p.axis.GetViewMin(), 20);
    }
}

TEST(LinearAxis, NewDataRangesFitTheView)
{
    struct Case {
        double a, b;
        int keep;
        double viewMin, viewMax;
    };
    // The window 20..80 is clipped to each new range, so 0..50 gives 20..50. With the third
    // argument 1, 0..50 shows the whole range. The empty range 5..5 leaves the view at 20..80.
    const Case cases[] = {
        {0, 50, 0, 20, 50}, {30, 100, 0, 30, 80}, {90, 100, 0, 90, 100}, {0, 50, 1, 0, 50}, {5, 5, 0, 20, 80},
    };
    for (const Case& c : cases) {
        LinearAxis axis;
        axis.SetSelectRange(20, 80);
        axis.SetDataRange(c.a, c.b, c.keep);
        EXPECT_EQ(axis.GetViewMin(), c.viewMin) << c.a << ".." << c.b;
        EXPECT_EQ(axis.GetViewMax(), c.viewMax) << c.a << ".." << c.b;
    }
    LinearAxis axis;
    axis.SetSelectRange(-10, 120);  // the data range grows to hold the window
    double lo = 0, hi = 0;
    axis.GetDataRange(0, lo, hi);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 120);
    axis.SetSelectRange(50, 40);  // inverted: nothing
    EXPECT_EQ(axis.GetViewMin(), -10);
}

TEST(LinearAxis, PointerValueNewestAndUserValue)
{
    Paged p;
    // x 210 is the middle of the axis, and with the view 20..40 it reads 30, so the pointer maps
    // through the view rather than the 0..100 data.
    EXPECT_EQ(p.Send(UIMSG_CHART_MOUSEPOS, 0, At(210, 0)), 1);
    EXPECT_DOUBLE_EQ(p.axis.GetCurHitValue(), 30);
    EXPECT_EQ(p.axis.GetAxisNewTimePos(0), 0);  // the data minimum while none
    const double a = 7, b = 3;
    // The newest position keeps the larger value, so 3 after 7 leaves 7.
    p.Send(UIMSG_CHART_NEWESTPOS, reinterpret_cast<WPARAM>(&a), 0);
    p.Send(UIMSG_CHART_NEWESTPOS, reinterpret_cast<WPARAM>(&b), 0);
    EXPECT_EQ(p.axis.GetAxisNewTimePos(0), 7);
}

// [SECTION] The end editor

namespace {

struct Window {
    // The manager and the fake adapter point at each other; the destructor tears the manager down.
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    Window()
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    ~Window() { manager.DestoryManger(); }
};

}  // namespace

TEST(LinearAxis, EditingAnEndInPlace)
{
    ScopedPointScale scale(1.0);
    Window w;
    CChartViewUI view;
    view.Create(&w.manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    auto axis = std::make_shared<LinearAxis>();
    // Unlike the other attributes, "edit-ui" receives the view that will host the editor control.
    axis->ShellCoordinateAttribute("edit-ui", "true", &view);
    ASSERT_NE(axis->GetEditUI(), nullptr);
    Apply(*axis, "range", "0,100");
    Apply(*axis, "range-show", "20,40");
    view.AddCoordinate(axis);
    view.SetPadding(10, 20, 10, 40);
    view.MoveControl(RECT{0, 0, 420, 240}, 0);
    CControlUI* editor = axis->GetEditUI();
    RecordingSurface s(420, 240);
    view.DoPaint(&s, nullptr);
    // The start label "20" sits under the axis's start (10, 200).
    const auto labels = s.Of("PaintTextOut");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0].text, "20");
    // A point 4 px inside the top-left corner of the start label.
    const POINT onStart{LONG(labels[0].points[0].x) + 4, LONG(labels[0].points[0].y) + 4};
    // A double click on the start label opens the editor for end 0, the start.
    view.OnMessageHandler(UIMSG_BUTTONDBLCLK, 2, At(onStart.x, onStart.y));
    EXPECT_EQ(axis->GetEditingEnd(), 0);
    EXPECT_EQ(editor->GetCommitTarget(), axis.get());
    RecordingSurface again(420, 240);
    // The editor is shown only once a paint has placed it over the label.
    view.DoPaint(&again, nullptr);
    EXPECT_TRUE(editor->IsVisible());
    const RECT box = editor->GetControlRect();
    EXPECT_LE(box.left, onStart.x);
    EXPECT_GE(box.right, onStart.x);
    EXPECT_LE(box.top, onStart.y);
    EXPECT_GE(box.bottom, onStart.y);
    for (const auto& call : again.Of("PaintTextOut"))
        EXPECT_NE(call.text, "20");  // the editor stands in for the label
    // Committing "25" sets the view minimum and closes the editor; the maximum stays at 40.
    axis->OnSummitTarget(COMMIT_TEXT, "25");
    EXPECT_EQ(axis->GetViewMin(), 25);
    EXPECT_EQ(axis->GetViewMax(), 40);
    EXPECT_EQ(axis->GetEditingEnd(), -1);
    // The editor hides on the next paint after closing.
    view.DoPaint(&again, nullptr);
    EXPECT_FALSE(editor->IsVisible());
    // 50 lies past the end: no change, the editor still closes.
    view.OnMessageHandler(UIMSG_BUTTONDBLCLK, 2, At(onStart.x, onStart.y));
    ASSERT_EQ(axis->GetEditingEnd(), 0);
    axis->OnSummitTarget(COMMIT_TEXT, "50");
    EXPECT_EQ(axis->GetViewMin(), 25);
    EXPECT_EQ(axis->GetEditingEnd(), -1);
    // A press on the axis closes an open editor.
    view.OnMessageHandler(UIMSG_BUTTONDBLCLK, 2, At(onStart.x, onStart.y));
    view.DoPaint(&again, nullptr);
    ASSERT_TRUE(editor->IsVisible());
    // The press at (200, 100) falls on neither label.
    view.OnMessageHandler(UIMSG_BUTTONDOWN, 2, At(200, 100));
    EXPECT_EQ(axis->GetEditingEnd(), -1);
    EXPECT_FALSE(editor->IsVisible());
    // A double click away from both labels opens nothing.
    view.OnMessageHandler(UIMSG_BUTTONDBLCLK, 2, At(200, 100));
    EXPECT_EQ(axis->GetEditingEnd(), -1);
}
