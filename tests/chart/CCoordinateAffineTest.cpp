/*
 * Tests the 2D affine plane built from two linear axes inside a chart view. The tests cover
 * parsing from item XML, the origin and parallelogram layout, the mapping between values and
 * pixels, and how messages sent through OnNotifyMessage drive the cross line, panning, range
 * extension and the hit position. The Plane fixture parses kItems into a CChartViewUI at point
 * scale 1, can narrow both axis views to 20..60, and then sets padding and moves the control, so
 * every test sees the same 400 by 300 chart rectangle. Host counts the refresh requests the plane
 * sends back.
 */
#include "chart/CCoordinateAffine.h"

#include "chart/CChartViewUI.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "support/ChartProbes.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// x and y over 0..100 (views 20..60 when asked), a plane over them, one that names only x
// (dropped) and a fraction wrapper around the plane.
const char* const kItems = R"(<Data>
  <CChartCoordinate class="LinearAxis" name="x" range="0,100" zoom="true" colors="gridline:#050505;axis:#010101"/>
  <CChartCoordinate class="LinearAxis" name="y" range="0,100" Vertical="true" zoom="true" colors="gridline:#050505;axis:#010101"/>
  <CChartCoordinate class="CCoordinateAffine" name="plane" axisx="x" axisy="y"/>
  <CChartCoordinate class="CCoordinateAffine" name="half" axisx="x"/>
  <CChartCoordinate class="CCoordinateAffineTrans" name="pct" coord="plane" transmode-x="%" transmode-y="%%"/>
</Data>)";

// Stands in for the window the plane notifies: it answers every message with 1 and counts only
// UIMSG_REFRESH, so a test can tell how many repaints a pointer move asked for.
struct Host : IEventHandler {
    int refreshes = 0;
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        refreshes += message == UIMSG_REFRESH;
        return 1;
    }
};

// The chart rectangle is (40, 20) .. (440, 320): x runs along the bottom, y up the left side.
struct Plane {
    ScopedPointScale scale{1.0};
    UIManager manager;
    CChartViewUI view;
    CCoordinateAffine* plane = nullptr;
    LinearAxis* x = nullptr;
    LinearAxis* y = nullptr;
    Host host;

    // Any non-null argument narrows both axes, whatever its text, and this happens before padding
    // and MoveControl lay the chart out.
    explicit Plane(const char* view20to60 = nullptr)
    {
        view.Create(&manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        ChartItems items(kItems);
        view.OnParseItemData(items.First());
        plane = dynamic_cast<CCoordinateAffine*>(view.FindCChartCoordinate("plane"));
        x = dynamic_cast<LinearAxis*>(view.FindCChartCoordinate("x"));
        y = dynamic_cast<LinearAxis*>(view.FindCChartCoordinate("y"));
        if (view20to60 && x && y) {
            x->SetSelectRange(20, 60);
            y->SetSelectRange(20, 60);
        }
        // Padding of 40, 20, 20, 20 inside the 460 by 340 control leaves the plot rectangle (40,
        // 20) .. (440, 320), which is 4 pixels per x unit and 3 per y unit over 0..100.
        view.SetPadding(40, 20, 20, 20);
        view.MoveControl(RECT{0, 0, 460, 340}, 0);
    }
    ~Plane() { manager.DestoryManger(); }
    // Packs the pixel into lparam, as pointer messages carry it, and returns the plane's answer.
    int Send(UINT message, WPARAM wparam, int px, int py)
    {
        return plane->OnNotifyMessage(&host, message, wparam, UIPackPoint(px, py));
    }
};

}  // namespace

TEST(CCoordinateAffine, APlaneNeedsBothAxes)
{
    Plane p;
    ASSERT_NE(p.plane, nullptr);
    // Four coordinates survive parsing because half is dropped, and the two axes of plane are
    // linked as each other's perpendicular.
    EXPECT_EQ(p.view.GetCoordinates().size(), 4u);
    EXPECT_EQ(p.view.FindCChartCoordinate("half"), nullptr);
    EXPECT_EQ(p.x->GetPerpendecularAxis(), p.y);
    EXPECT_EQ(p.y->GetPerpendecularAxis(), p.x);

    // Built directly with no y axis, the plane is invalid: it skips layout and paints nothing.
    CCoordinateAffine half(p.x, nullptr);
    EXPECT_EQ(half.IsVaild(), 0);
    half.OnCalcAxisPosition(RECT{0, 0, 100, 100});
    EXPECT_EQ(half.RectDiagram().right, 0);  // no layout
    RecordingSurface s(460, 340);
    half.OnPaintChartBackground(&s, nullptr);
    half.OnPaintChart(&s, nullptr);
    EXPECT_TRUE(s.calls.empty());
}

TEST(CCoordinateAffine, OriginAndTheParallelogram)
{
    Plane p;
    EXPECT_FLOAT_EQ(p.plane->GetOrigin().x, 40);
    EXPECT_FLOAT_EQ(p.plane->GetOrigin().y, 320);
    // Value (100, 100) is the top-right corner, and (50, 50) goes to 40 + 50 * 4 = 240 and 320 -
    // 50 * 3 = 170.
    const POINT corner = p.plane->ViewPointRound(100, 100);
    EXPECT_EQ(corner.x, 440);
    EXPECT_EQ(corner.y, 20);
    double x = 50, y = 50;
    p.plane->Transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 240);
    EXPECT_DOUBLE_EQ(y, 170);
    struct Case {
        POINT at;
        int inside;
    };
    // A point one pixel inside a corner or at the centre is inside; one pixel past the left,
    // bottom, right or top edge, or far away, is outside.
    const Case cases[] = {
        {{41, 319}, 1}, {{439, 21}, 1}, {{240, 170}, 1}, {{39, 170}, 0},
        {{240, 321}, 0}, {{441, 170}, 0}, {{240, 19}, 0}, {{-5, -5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.plane->WithinView(c.at), c.inside) << c.at.x << "," << c.at.y;
    // Series map many points through the plane's affine map: it agrees with Transform.
    double m[6];
    // m holds the map as x' = m[0] + m[1] x + m[2] y and y' = m[3] + m[4] x + m[5] y, checked
    // along the diagonal x + y = 100.
    ASSERT_EQ(p.plane->GetAffineMap(m), 1);
    for (double v : {0.0, 12.5, 100.0}) {
        double tx = v, ty = 100 - v;
        p.plane->Transform(&tx, &ty);
        EXPECT_NEAR(m[0] + m[1] * v + m[2] * (100 - v), tx, 1e-3);
        EXPECT_NEAR(m[3] + m[4] * v + m[5] * (100 - v), ty, 1e-3);
    }
    // IsInPath takes values, not pixels, so y = 101 fails because it lies past the axis range.
    EXPECT_EQ(p.plane->IsInPath(50, 50), 1);
    EXPECT_EQ(p.plane->IsInPath(50, 101), 0);
}

TEST(CCoordinateAffine, TheCrossLineFollowsThePointerAndLeavesWithOneRepaint)
{
    Plane p;
    // A move to the plot centre puts the cross line there and asks for exactly one refresh.
    p.Send(UIMSG_MOUSEMOVE, 0, 240, 170);
    EXPECT_EQ(p.plane->GetCrossLinePoint().x, 240);
    EXPECT_EQ(p.host.refreshes, 1);
    RecordingSurface s(460, 340);
    p.plane->OnPaintChart(&s, nullptr);
    // Two cross lines in the axes' cross-line colours, the two value labels, four borders.
    EXPECT_EQ(s.Of("PaintTextOut").size(), 2u);
    EXPECT_EQ(s.Of("FillRect").size(), 2u);
    // Leaving the plot resets the cross line to -1 and refreshes once; a further move outside and
    // the leave message add no refresh.
    p.Send(UIMSG_MOUSEMOVE, 0, 600, 170);
    EXPECT_EQ(p.plane->GetCrossLinePoint().x, -1);
    EXPECT_EQ(p.host.refreshes, 2);
    p.Send(UIMSG_MOUSEMOVE, 0, 610, 175);
    p.Send(UIMSG_MOUSELEAVE, 0, 610, 175);
    EXPECT_EQ(p.host.refreshes, 2);
}

TEST(CCoordinateAffine, APlotDragPansBothAxesByThePixelsValueSpan)
{
    Plane p("views 20..60");
    // The same wparam goes with the press and the move, so the move counts as a drag; the views
    // shift opposite to the pointer, left on x and up on y, so the content follows it.
    p.Send(UIMSG_BUTTONDOWN, 2, 240, 170);
    p.Send(UIMSG_MOUSEMOVE, 2, 280, 200);
    // 40 px of 400 on x is 4 of a 40-wide view; 30 px of 300 on y is 4 as well.
    EXPECT_NEAR(p.x->GetViewMin(), 16, 1e-4);
    EXPECT_NEAR(p.x->GetViewMax(), 56, 1e-4);
    EXPECT_NEAR(p.y->GetViewMin(), 24, 1e-4);
    EXPECT_NEAR(p.y->GetViewMax(), 64, 1e-4);
    // Hosts may switch panning off.
    p.Send(UIMSG_BUTTONUP, 0, 280, 200);
    // With CoordinateNoPlotPan set, a later drag leaves the views where the first drag put them.
    p.plane->ModifyCoordinateFlags(CoordinateNoPlotPan, 0);
    p.Send(UIMSG_BUTTONDOWN, 2, 240, 170);
    p.Send(UIMSG_MOUSEMOVE, 2, 100, 100);
    EXPECT_NEAR(p.x->GetViewMin(), 16, 1e-4);
}

TEST(CCoordinateAffine, RangeMessagesGoToTheAxisTheyName)
{
    Plane p;
    const double v = 200;
    // The new limit travels as a pointer to a double in wparam, and lparam picks the axis.
    const WPARAM at = reinterpret_cast<WPARAM>(&v);
    double lo = 0, hi = 0;
    // With lparam 2 the message reports handled, yet neither axis's upper limit changes; with
    // lparam 1 only y grows to 200.
    EXPECT_EQ(p.plane->OnNotifyMessage(&p.host, UIMSG_CHART_EXTENDRANGE, at, 2), 1);
    p.x->GetDataRange(0, lo, hi);
    EXPECT_EQ(hi, 100);
    p.y->GetDataRange(0, lo, hi);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(p.plane->OnNotifyMessage(&p.host, UIMSG_CHART_EXTENDRANGE, at, 1), 1);
    p.y->GetDataRange(0, lo, hi);
    EXPECT_EQ(hi, 200);
    p.x->GetDataRange(0, lo, hi);
    EXPECT_EQ(hi, 100);
    // The plane does not handle a wheel message and returns 0.
    EXPECT_EQ(p.plane->OnNotifyMessage(&p.host, UIMSG_MOUSEWHEEL, 0, 0), 0);
    // The hit position is the pair of values under the pointer.
    EXPECT_EQ(p.Send(UIMSG_CHART_MOUSEPOS, 0, 240, 170), 1);
    EXPECT_EQ(p.plane->GetCurHitPos().x, 50);
}

TEST(CCoordinateAffine, GridAndBordersPaintFromTheLayout)
{
    Plane p;
    RecordingSurface s(460, 340);
    // The background pass paints only gridlines in the gridline colour: six full-height vertical
    // ones from y 320 to 20 and six full-width horizontal ones from x 40 to 440.
    p.plane->OnPaintChartBackground(&s, nullptr);
    int vertical = 0, horizontal = 0;
    for (const auto& call : s.Of("Line")) {
        ASSERT_EQ(call.colour, 0x050505u);
        vertical += call.points[0].x == call.points[1].x && call.points[0].y == 320 && call.points[1].y == 20;
        horizontal += call.points[0].y == call.points[1].y && call.points[0].x == 40 && call.points[1].x == 440;
    }
    EXPECT_EQ(vertical, 6);
    EXPECT_EQ(horizontal, 6);
    RecordingSurface border(460, 340);
    // The chart pass with no cross line paints exactly four lines.
    p.plane->OnPaintChart(&border, nullptr);
    ASSERT_EQ(border.Of("Line").size(), 4u);
    const auto right = border.Of("Line")[1];  // x's closing line at its end
    EXPECT_EQ(right.points[0].x, 440);
    EXPECT_EQ(right.points[1].x, 440);
}

TEST(CCoordinateAffineTrans, RelativeModeOnlyForThePercentSign)
{
    Plane p;
    auto* pct = dynamic_cast<CCoordinateAffineTrans*>(p.view.FindCChartCoordinate("pct"));
    ASSERT_NE(pct, nullptr);
    EXPECT_EQ(pct->GetModeX(), AxisValueTransPercent);
    EXPECT_EQ(pct->GetModeY(), AxisValueTransValue);  // "%%" is not "%"
    double x = 0.25, y = 50;
    // In percent mode x = 0.25 is a quarter of 0..100, so it lands at 40 + 25 * 4 = 140, while y
    // stays a value and gives 170; GetCoordinateValue inverts both.
    pct->Transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 140);
    EXPECT_DOUBLE_EQ(y, 170);
    // IsInPath reads x in percent mode as well, so 1.5 means 150 on the 0..100 range and falls
    // outside.
    EXPECT_EQ(pct->IsInPath(0.5, 50), 1);
    EXPECT_EQ(pct->IsInPath(1.5, 50), 0);
    double out[2] = {-1, -1};
    pct->GetCoordinateValue(140, 170, out, 2);
    EXPECT_DOUBLE_EQ(out[0], 0.25);
    EXPECT_DOUBLE_EQ(out[1], 50);
    // A plane's size in values: h is the distance from the y axis's start value.
    const VecFloat2 size = p.plane->ViewIntSizeByValueTrans(10, 0, AxisValueTransValue, AxisValueTransValue);
    // A width of 10 values is 10 * 4 = 40 pixels, and a height of 0 at y's start value is 0.
    EXPECT_FLOAT_EQ(size.x, 40);
    EXPECT_FLOAT_EQ(size.y, 0);
}
