#include "chart/CChartElePie.h"
#include "chart/CChartEleScatter.h"

#include "support/ChartElementView.h"
#include "support/RecordingSurface.h"
#include "surface/GMemorySurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace TNC;

namespace {

const double kPi = 3.14159265358979323846;

RecordingSurface Paint(CChartElement* element)
{
    RecordingSurface s(460, 340);
    element->DoPaintElement(&s, GColor(), RECT{0, 0, 460, 340}, nullptr);
    return s;
}

double Farthest(const RecordingSurface::Call& call, double cx, double cy)
{
    double farthest = 0;
    for (const auto& p : call.points)
        farthest = std::max(farthest, std::hypot(p.x - cx, p.y - cy));
    return farthest;
}

// A quarter sector about pixel (100, 100): inner radius 20, outer 50, 10 pixels out.
struct Quarter {
    CChartCoordinate pixels;
    CChartElePie pie{&pixels, 100, 100, 0, kPi / 2, 40, 100, GColor(0x3366CCu, 255), 10};
};

}  // namespace

TEST(CChartElePie, HitsBetweenOffsetPlusInnerAndOffsetPlusOuter)
{
    struct Case {
        int dx, dy;
        int hit;
    };
    const Case cases[] = {
        {30, 0, 0},               // offset + inner: outside
        {31, 0, 1},  {60, 0, 1},  // offset + outer: inside
        {61, 0, 0},  {0, 40, 0},  // the end angle itself is not inside
        {30, 30, 1}, {-40, 0, 0},
    };
    for (const Case& c : cases) {
        Quarter q;
        EXPECT_EQ(q.pie.HitTest(POINT{100 + c.dx, 100 + c.dy}), c.hit == 1) << c.dx << "," << c.dy;
        RefreshCounter host;
        q.pie.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(100 + c.dx, 100 + c.dy));
        EXPECT_EQ((q.pie.GetNodeState() & ItemState_ChartHot) != 0, c.hit == 1);
        EXPECT_EQ(host.refreshes, c.hit);
        EXPECT_EQ(q.pixels.GetCoordHitState(), c.hit);
    }
}

TEST(CChartElePie, AnEmptySectorDrawsNothingAndIsNeverHit)
{
    CChartCoordinate pixels;
    CChartElePie pie(&pixels, 100, 100, 1, 1, 0, 100, GColor(), 0);
    EXPECT_TRUE(Paint(&pie).calls.empty());
    for (int a = 0; a < 8; ++a)
        EXPECT_FALSE(pie.HitTest(POINT{100 + int(30 * std::cos(a)), 100 + int(30 * std::sin(a))}));
    pie.ShellElementAttribute("a2", "nan", nullptr);
    EXPECT_TRUE(Paint(&pie).calls.empty());
}

TEST(CChartElePie, HoverGrowsTheSectorButNotItsHitArea)
{
    Quarter q;
    q.pie.ShowRoundStyle(0);
    const auto plain = Paint(&q.pie).Of("FillPath");
    ASSERT_EQ(plain.size(), 1u);
    // Drawn about the centre moved 10 pixels out along 45 degrees, truncated.
    const double cx = 100 + int(10 * std::cos(kPi / 4)), cy = 100 + int(10 * std::sin(kPi / 4));
    EXPECT_NEAR(Farthest(plain[0], cx, cy), 50, 0.01);
    EXPECT_EQ(q.pie.OnNotifyMessage(nullptr, UIMSG_MOUSEMOVE, 0, UIPackPoint(140, 100)), 0);  // the base's answer
    ASSERT_NE(q.pie.GetNodeState() & ItemState_ChartHot, 0);
    const auto hovered = Paint(&q.pie).Of("FillPath");
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_NEAR(Farthest(hovered[0], cx, cy), 54, 0.01);
    EXPECT_FALSE(q.pie.HitTest(POINT{162, 100}));
}

TEST(CChartElePie, LabelsOnALeaderLineWhenTheSeriesShowsThem)
{
    Quarter q;
    q.pie.SetText("rain");
    EXPECT_TRUE(Paint(&q.pie).Of("PaintTextAngle").empty());
    CChartDataLabel label;
    label.ShowDataLabel(1);
    label.SetDataLabelBgColor(0x224466);
    q.pie.SetDataLabelInfo(&label);
    const RecordingSurface s = Paint(&q.pie);
    ASSERT_EQ(s.Of("Line").size(), 1u);
    // From radius 10 + 50 to 110 along 45 degrees.
    const auto line = s.Of("Line")[0];
    EXPECT_EQ(line.points[0].x, 100 + int(60 * std::cos(kPi / 4)));
    EXPECT_EQ(line.points[1].x, 100 + int(110 * std::cos(kPi / 4)));
    ASSERT_EQ(s.Of("PaintTextAngle").size(), 1u);
    EXPECT_EQ(s.Of("PaintTextAngle")[0].colour, 0x224466u);
    // A hover change asks for what the sector and its label covered, grown by the hover growth.
    struct Area : IEventHandler {
        RECT rect{0, 0, 0, 0};
        int OnMessageHandler(UINT message, WPARAM wparam, LPARAM) override
        {
            if (message == UIMSG_REFRESH && wparam)
                rect = *reinterpret_cast<const RECT*>(wparam);
            return 1;
        }
    } area;
    q.pie.OnNotifyMessage(&area, UIMSG_MOUSEMOVE, 0, UIPackPoint(140, 100));
    const RECT r = area.rect;
    EXPECT_LE(r.left, 100 + 10 - 4);
    EXPECT_LE(r.top, 100 + 10 - 4);
    EXPECT_GE(r.right, 107 + 50 + 4);                                 // the outer arc at angle 0, grown
    EXPECT_GE(r.bottom, s.Of("PaintTextAngle")[0].points[0].y + 4);  // the label
}

// A ring about pixel (100, 100), radii 20 .. 50, of `count` labelled sectors painted by a series.
struct Ring {
    explicit Ring(int count)
    {
        series.ShowDataLabel(1);
        for (int i = 0; i < count; ++i) {
            auto pie = std::make_shared<CChartElePie>(&pixels, 100, 100, 2 * kPi * i / count, 2 * kPi * (i + 1) / count,
                                                      40, 100, GColor(0x3366CCu, 255), 0);
            pie->SetText("s");
            series.Add(pie);
        }
    }
    CChartCoordinate pixels;
    CChartSeriesContain series;
};

// Sectors narrower than a pixel at their rim (20,000 round a rim of 314 pixels) cannot be seen
// alone: the one holding each whole pixel's angle fills that angle, the rest fill nothing, and
// none draws its label; the ring still shows whole. Sectors and labels out of the surface's clip
// box are not drawn at all.
TEST(CChartElePie, SectorsUnderAPixelOrOutOfSightAreNotDrawn)
{
    Ring fine(20000);
    RecordingSurface calls(200, 200);
    fine.series.OnPaintSeries(&calls, RECT{0, 0, 200, 200}, nullptr);
    EXPECT_NEAR(double(calls.Of("FillPath").size()), 2 * kPi * 50, 2);
    EXPECT_TRUE(calls.Of("PaintTextAngle").empty());
    GMemorySurface ring(200, 200);
    ring.FillRect(RECT{0, 0, 200, 200}, GColor(255, 255, 255, 255));
    fine.series.OnPaintSeries(&ring, RECT{0, 0, 200, 200}, nullptr);
    ImageDrawInfo info;
    ring.GetImageDrawInfo(&info, nullptr);
    for (int k = 0; k < 720; ++k) {
        const int x = int(100 + 35 * std::cos(k * kPi / 360)), y = int(100 + 35 * std::sin(k * kPi / 360));
        const unsigned char* px = info.pixels + y * info.stride + x * 4;
        EXPECT_LT(std::min({px[0], px[1], px[2]}), 0xE0) << x << "," << y;  // no gap
    }

    // The clip box in the ring's hole: no sector, leader line or label reaches it.
    Ring wide(8);
    RecordingSurface hole(200, 200);
    hole.SetClipBox(90, 90, 20, 20, false);
    wide.series.OnPaintSeries(&hole, RECT{0, 0, 200, 200}, nullptr);
    EXPECT_TRUE(hole.calls.empty());
    RecordingSurface all(200, 200);
    wide.series.OnPaintSeries(&all, RECT{0, 0, 200, 200}, nullptr);
    EXPECT_EQ(all.Of("FillPath").size(), 8u);
    EXPECT_EQ(all.Of("PaintTextAngle").size(), 8u);
}

// Angles far from 0 are taken modulo a turn and a sweep past a turn is one turn, as the ring's
// arcs take them: the sector's box once stepped from its start a quarter turn at a time, which
// past about 1e16 radians no longer moved, and its first paint never ended. Each far sector
// paints what the sector of its reduced angles paints, its offset and label included.
TEST(CChartElePie, FarAnglesPaintAsTheSameSectorNearZero)
{
    const double turn = 2 * kPi;
    const double cases[][2] = {
        {-1e308, 1}, {1e17, 2e17}, {-1e308, 1e308}, {-3e16, -3e16 + 4}, {1e12, 1e12 + 1}, {5e18, -5e18},
    };
    CChartDataLabel label;
    label.ShowDataLabel(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " .. " + std::to_string(c[1]));
        const double near = std::atan2(std::sin(c[0]), std::cos(c[0]));
        const double sweep = c[1] - c[0] > turn ? turn : c[1] - c[0];
        CChartCoordinate pixels;
        CChartElePie far(&pixels, 100, 100, c[0], c[1], 40, 100, GColor(0x3366CCu, 255), 10);
        CChartElePie same(&pixels, 100, 100, near, near + sweep, 40, 100, GColor(0x3366CCu, 255), 10);
        for (CChartElePie* pie : {&far, &same}) {
            pie->SetText("far");
            pie->SetDataLabelInfo(&label);
        }
        const RecordingSurface got = Paint(&far), want = Paint(&same);
        ASSERT_EQ(got.Ops(), want.Ops());
        ASSERT_EQ(got.Of("FillPath").size(), 1u);
        for (size_t i = 0; i < got.calls.size(); ++i) {
            const auto &a = got.calls[i], &b = want.calls[i];
            ASSERT_EQ(a.points.size(), b.points.size()) << a.op;
            for (size_t k = 0; k < a.points.size(); ++k) {
                EXPECT_NEAR(a.points[k].x, b.points[k].x, 0.01) << a.op << " " << k;
                EXPECT_NEAR(a.points[k].y, b.points[k].y, 0.01) << a.op << " " << k;
            }
        }
    }
}

TEST(CChartEleNotes, DrawsALineAndATurnedOrPlainText)
{
    struct Case {
        const char* angle;
        const char* op;
    };
    const Case cases[] = {{"90", "PaintTextAngle"}, {"0", "PaintTextOut"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ChartElementView v;
        v.Load(std::string(R"(<CChartSeries class="CChartSeriesContain" name="s">
  <CChartElement class="CChartEleNotes" name="n" Coord="plane" point-start="10,10" point-end="50, 60" text="peak"
                 text-color="#102030" line-color="#405060" line-size="2" text-align="right" text-angle=")") +
               c.angle + R"("/>
  <CChartElement class="CChartEleNotes" name="loose" point-start="10,10" point-end="50,60" text="x"/>
</CChartSeries>)");
        auto* note = v.Element<CChartEleNotes>("n");
        ASSERT_NE(note, nullptr);
        EXPECT_NEAR(note->GetTextAngle(), std::atof(c.angle) * kPi / 180, 1e-6);
        EXPECT_EQ(note->GetTextFormat(), 0x2u);
        const RecordingSurface s = Paint(note);
        ASSERT_EQ(s.Of("Line").size(), 1u);
        EXPECT_EQ(s.Of("Line")[0].colour, 0x605040u);
        const POINT end = v.plane->ViewPointRound(50, 60);
        ASSERT_EQ(s.Of(c.op).size(), 1u);
        EXPECT_NEAR(s.Of(c.op)[0].points[0].x, end.x, 1);
        EXPECT_EQ(s.Of(c.op)[0].colour, 0x302010u);
        // Without a coordinate system it stays in its series and draws nothing.
        auto* loose = v.Element<CChartEleNotes>("loose");
        ASSERT_NE(loose, nullptr);
        EXPECT_TRUE(Paint(loose).calls.empty());
    }
}

TEST(CChartEleWaterDroplet, DirectionsWrapModuloFourKeepingTheSign)
{
    struct Case {
        const char* direction;
        int kept;
        double hx, hy;  // head centre for radius 5 at (100, 100)
    };
    const Case cases[] = {
        {"0", 0, 100, 90},  {"1", 1, 110, 100},  {"2", 2, 100, 110},  {"3", 3, 90, 100},
        {"5", 1, 110, 100}, {"-1", -1, 100, 90}, {"-6", -2, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        CChartCoordinate pixels;
        CChartEleWaterDroplet drop(&pixels, 100, 100);
        EXPECT_TRUE(Paint(&drop).calls.empty());  // radius 0
        drop.ShellElementAttribute("r", "5", nullptr);
        drop.ShellElementAttribute("Direction", c.direction, nullptr);
        EXPECT_EQ(drop.GetDirection(), c.kept);
        const RecordingSurface s = Paint(&drop);
        ASSERT_EQ(s.Of("FillPath").size(), 1u);
        const auto white = s.Of("FillEllipse");
        ASSERT_EQ(white.size(), 1u);
        EXPECT_EQ((white[0].rect.left + white[0].rect.right) / 2, c.hx);
        EXPECT_EQ((white[0].rect.top + white[0].rect.bottom) / 2, c.hy);
        EXPECT_EQ(white[0].rect.right - white[0].rect.left, 4);
        // The tip is on the point; the head reaches radius 5 round its centre.
        EXPECT_NEAR(Farthest(s.Of("FillPath")[0], c.hx, c.hy), 10, 0.01);
    }
}

// A series stamps its runs of circle marks in batches; the pixels are those of painting each
// element in turn, with marks of other radii, colours and shapes, outlines and a labelled mark
// between the runs, marks cut by the clip box or outside the diagram, and a dirty area.
TEST(CChartEleScatter, SeriesBatchesPaintAsEachMarkInTurn)
{
    ScopedPointScale scale(1.0);
    const int w = 300, h = 200;
    CChartCoordinate pixels;
    pixels.OnCalcAxisPosition(RECT{10, 10, 290, 190});
    CChartDataLabel label;
    label.ShowDataLabel(1);
    CChartSeriesContain series;
    for (int i = 0; i < 400; ++i) {
        const double x = (i * 37) % 320 - 10, y = (i * 53) % 220 - 10;
        const double r = i % 50 < 40 ? 3 : 1 + i % 5;  // long runs of one radius, then mixed ones
        const uint32_t colour = i % 90 < 60 ? 0x3A6FD8u : 0x2040A0u + uint32_t(i) * 0x030507u;
        std::shared_ptr<CChartEleScatter> mark;
        if (i % 67 == 5)
            mark = std::make_shared<CChartEleScatterBorder>(&pixels, x, y, r, GColor(colour, 255), MarkShapeCircle);
        else
            mark = std::make_shared<CChartEleScatter>(&pixels, x, y, r, GColor(colour, 255),
                                                      i % 71 == 7 ? MarkShapeRect : MarkShapeCircle);
        if (i % 97 == 11)
            mark->SetDataLabelInfo(&label);
        series.Add(mark);
    }
    RECT somewhere{40, 40, 120, 90};
    for (RECT* dirty : {static_cast<RECT*>(nullptr), &somewhere}) {
        GMemorySurface batched(w, h), oneByOne(w, h);
        for (GMemorySurface* s : {&batched, &oneByOne}) {
            s->FillRect(RECT{0, 0, w, h}, GColor(250, 250, 245, 255));
            s->SetClipBox(5, 15, 270, 160, false);
        }
        const RECT clip{0, 0, w, h};
        series.OnPaintSeries(&batched, clip, dirty);
        for (const auto& element : series.Elements())
            if (element->IsViewportArea())
                element->DoPaintElement(&oneByOne, GColor(0, 0, 0, 255), clip, dirty);
        ImageDrawInfo a, b;
        batched.GetImageDrawInfo(&a, nullptr);
        oneByOne.GetImageDrawInfo(&b, nullptr);
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            same = std::equal(a.pixels + y * a.stride, a.pixels + y * a.stride + w * 4, b.pixels + y * b.stride);
        EXPECT_TRUE(same) << (dirty ? "with" : "without") << " a dirty area";
    }
}

TEST(CChartEleScatter, SizeZeroDrawsNothingAndABorderOutsideStillLabels)
{
    ChartElementView v;
    v.Load(R"(<CChartSeries class="CChartSeriesContain" name="s">
  <CChartElement class="CChartEleScatter" name="zero" Coord="plane" v1="50" v2="50" r="0"/>
  <CChartElement class="CChartEleScatter" name="out" Coord="plane" v1="50" v2="50" r="4"/>
  <CChartElement class="CChartEleScatterBorder" name="border" Coord="plane" v1="50" v2="50" r="4" border-size="2"/>
</CChartSeries>)");
    auto* zero = v.Element<CChartEleScatter>("zero");
    auto* out = v.Element<CChartEleScatter>("out");
    auto* border = v.Element<CChartEleScatterBorder>("border");
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(border, nullptr);
    CChartDataLabel label;
    label.ShowDataLabel(1);
    for (CChartElement* e :
         {static_cast<CChartElement*>(zero), static_cast<CChartElement*>(out), static_cast<CChartElement*>(border)})
        e->SetDataLabelInfo(&label);
    EXPECT_TRUE(Paint(zero).calls.empty());
    EXPECT_EQ(Paint(out).Of("FillEllipse").size(), 1u);
    EXPECT_EQ(Paint(border).Of("Ellipse").size(), 1u);
    EXPECT_EQ(border->GetBorderSize(), 2);
    // The view moves away from x 50: the marks leave the diagram.
    v.x->SetSelectRange(55, 100);
    v.view.MoveControl(RECT{0, 0, 460, 340}, 0);
    EXPECT_TRUE(Paint(out).calls.empty());
    const RecordingSurface s = Paint(border);
    EXPECT_TRUE(s.Of("Ellipse").empty());
    EXPECT_EQ(s.Of("PaintTextOut").size(), 1u);
}

TEST(CChartEleScatter, MarkMessagesAndStyle)
{
    CChartCoordinate pixels;
    CChartEleScatter mark(&pixels, 10, 10, 2, GColor(0x112233u, 255), MarkShapeRect);
    EXPECT_EQ(mark.GetMarkStyle(), MarkShapeRect);
    EXPECT_EQ(mark.OnNotifyMessage(nullptr, UIMSG_CHART_MARKSTYLE, MarkShapeDiamond, 0), 1);
    const double size = 7;
    EXPECT_EQ(mark.OnNotifyMessage(nullptr, UIMSG_CHART_MARKSIZE, reinterpret_cast<WPARAM>(&size), 0), 1);
    EXPECT_EQ(mark.OnNotifyMessage(nullptr, UIMSG_CHART_MARKCOLOR, 0x445566, 0), 1);
    EXPECT_EQ(mark.GetMarkStyle(), MarkShapeDiamond);
    EXPECT_EQ(mark.GetMarkSize(), 7);
    EXPECT_EQ(mark.GetMarkColor(), 0x445566u);
    EXPECT_EQ(CChartEleScatter().GetMarkStyle(), MarkShapeCircle);
}

// Circle marks are stamped from one rasterised circle: the pixels match filling each circle,
// clip box edges and overlaps included.
TEST(CChartEleScatter, StampedCirclesMatchFilledOnes)
{
    ScopedPointScale scale(1.0);
    const int w = 120, h = 90;
    GMemorySurface stamped(w, h), filled(w, h);
    for (GMemorySurface* s : {&stamped, &filled}) {
        s->FillRect(RECT{0, 0, w, h}, GColor(250, 250, 245, 255));
        s->SetClipBox(10, 10, 100, 70, false);
    }
    CChartCoordinate pixels;
    pixels.OnCalcAxisPosition(RECT{0, 0, w, h});
    const RECT clip{0, 0, w, h};
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 37) % 130 - 5, y = (i * 53) % 100 - 5, r = 1 + i % 6;
        const uint32_t colour = 0x2040A0u + uint32_t(i) * 0x030507u;
        CChartEleScatter mark(&pixels, x, y, r, GColor(colour, 255), MarkShapeCircle);
        mark.DoPaintElement(&stamped, GColor(), clip, nullptr);
        filled.FillEllipse(x, y, r, r, GColor(colour, 200));
    }
    ImageDrawInfo a, b;
    stamped.GetImageDrawInfo(&a, nullptr);
    filled.GetImageDrawInfo(&b, nullptr);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            worst = std::max(worst, std::abs(int(a.pixels[y * a.stride + x]) - int(b.pixels[y * b.stride + x])));
    // Where marks overlap, a byte may differ by one, the rounding of two blends (a mask a level
    // short of the fill's coverage showed as 2).
    EXPECT_LE(worst, 1);
}
