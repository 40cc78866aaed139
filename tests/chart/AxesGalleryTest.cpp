// The axes and series pages of the demo gallery, built from their layout files and painted
// headless: probes of the axis row, tick pixels, label boxes, grid lines and series colours, not
// golden images.
#include "chart/CChartElePie.h"
#include "chart/CChartEleScatter.h"
#include "chart/CChartSeriesBufferLine.h"
#include "chart/CChartSeriesLineInterpolation.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "support/GalleryPage.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace TNC;

namespace {

const std::string kPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/axes.xml";
const std::string kSeriesPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/series.xml";
const std::string kAnnotationsPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/annotations.xml";
const std::string kTheme = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/theme.xml";

}  // namespace

TEST(AxesGallery, ThePlaneShowsItsAxesTicksLabelsGridAndScrollBar)
{
    Page page(kPage);
    ASSERT_TRUE(page.loaded);
    const int width = page.width, height = page.height;
    {
        auto* view = page.Find<CChartViewUI>("axes");
        ASSERT_NE(view, nullptr);
        auto* plane = dynamic_cast<CCoordinateAffine*>(view->FindCChartCoordinate("plane"));
        ASSERT_NE(plane, nullptr);
        LinearAxis* x = plane->AxisX();
        LinearAxis* y = plane->AxisY();
        // The chart rectangle (56, 32) .. (440, 228): x along its bottom, y up its left side.
        EXPECT_EQ(x->GetAxisStart().x, 56);
        EXPECT_EQ(x->GetAxisStart().y, 228);
        EXPECT_EQ(y->GetAxisEnd().y, 32);
        EXPECT_EQ(x->GetViewMin(), 10);
        EXPECT_EQ(x->GetViewMax(), 70);

        GMemorySurface surface(width, height);
        page.Paint(surface, "TNC_AXES_PNG");
        Pixels pixels(surface);
        const uint32_t axis = 0x3C4150, grid = 0xDDE1EA, white = 0xFFFFFF;
        // The axis rows.
        EXPECT_EQ(pixels.At(200, 228), axis);
        EXPECT_EQ(pixels.At(56, 130), axis);
        // Outside ticks of x below its scroll bar (y 228 .. 248), at 20, 40, 60.
        const int majorX[] = {120, 248, 376};
        for (int mx : majorX) {
            EXPECT_EQ(pixels.At(mx, 250), axis) << mx;
            EXPECT_EQ(pixels.At(mx + 3, 250), white) << mx;
            EXPECT_EQ(pixels.At(mx, 130), grid) << mx;  // the grid line up the plot
        }
        // Outside ticks of y, left of the axis, at 20 and 40; their grid lines across.
        EXPECT_EQ(pixels.At(53, 149), axis);
        EXPECT_EQ(pixels.At(200, 149), grid);
        EXPECT_EQ(pixels.At(200, 71), grid);
        // The thumb covers the window 10..70 of 0..100 on the bar.
        const uint32_t inThumb = pixels.At(200, 238), pastThumb = pixels.At(330, 238);
        EXPECT_NE(inThumb, white);
        EXPECT_EQ(pastThumb, white);
        // Labels: dark text below the bar under each labelled x, and left of y; none between.
        EXPECT_LT(pixels.Darkest(RECT{108, 256, 132, 276}), 300);  // "20"
        EXPECT_LT(pixels.Darkest(RECT{44, 256, 68, 276}), 300);    // "10", the start
        EXPECT_LT(pixels.Darkest(RECT{428, 256, 452, 276}), 300);  // "70", the end
        EXPECT_EQ(pixels.Darkest(RECT{170, 256, 200, 276}), 3 * 255);
        EXPECT_LT(pixels.Darkest(RECT{30, 141, 52, 158}), 300);  // "20" on y
        // The three line series where their values put them (x 30 is pixel 184, x 40 is 248).
        EXPECT_TRUE(pixels.Near(184, 173, 0x2F6FD6));  // rise: 14
        EXPECT_TRUE(pixels.Near(184, 110, 0xD6572F));  // steps: 30 over 25 .. 35
        EXPECT_TRUE(pixels.Near(248, 186, 0x2FA05A));  // wave: 10.6
        EXPECT_FALSE(pixels.Near(184, 60, 0x2F6FD6));
        // Nothing outside the view's frame.
        for (int px = 0; px < width; px += 7) {
            EXPECT_EQ(pixels.At(px, 8), 0xF3F4F8u);
            EXPECT_EQ(pixels.At(px, height - 8), 0xF3F4F8u);
        }
    }
}

// The series page: error bars the gallery feeds (as the demo does) and an interpolated curve
// through the layout's control points, each in its colours where its values put it, and no
// series pixel outside the chart rectangles.
TEST(SeriesGallery, ErrorBarsTheInterpolatedCurveAndTheStripChartShowInsideTheirCharts)
{
    Page page(kSeriesPage);
    ASSERT_TRUE(page.loaded);
    const int width = page.width, height = page.height;
    {
        auto* errors = page.Find<CChartViewUI>("errors");
        auto* curve = page.Find<CChartViewUI>("curve");
        ASSERT_TRUE(errors && curve);
        auto* barPlane = dynamic_cast<CCoordinateAffine*>(errors->FindCChartCoordinate("plane"));
        auto* curvePlane = dynamic_cast<CCoordinateAffine*>(curve->FindCChartCoordinate("plane"));
        auto* bars = dynamic_cast<CChartSeriesLineErrorBar*>(errors->FindCChartSeries("measured"));
        auto* spline = dynamic_cast<CChartSeriesLineInterpolation*>(curve->FindCChartSeries("spline"));
        ASSERT_TRUE(barPlane && curvePlane && bars && spline);
        ASSERT_EQ(spline->GetControlPoints().size(), 5u);
        // The strip chart's ring of 600 after 900 readings: the oldest 300 are gone, so the
        // point at x shows reading 300 + x.
        auto* strip = page.Find<CChartViewUI>("strip");
        ASSERT_NE(strip, nullptr);
        auto* stripPlane = dynamic_cast<CCoordinateAffine*>(strip->FindCChartCoordinate("plane"));
        auto* signal = dynamic_cast<CChartSeriesBufferLine*>(strip->FindCChartSeries("signal"));
        ASSERT_TRUE(stripPlane && signal);
        auto reading = [](int i) { return std::sin(i * 0.01); };
        signal->InitVector1Data(600, 0, 1);
        for (int i = 0; i < 900; ++i)
            signal->AppendValue2(reading(i), 0);
        bars->InitVector1Data(10, 5, 10);
        const double values[][2] = {{12, 3}, {18, 4}, {15, 2}, {24, 5}, {29, 3},
                                    {26, 4}, {34, 6}, {38, 3}, {35, 4}, {42, 5}};
        for (const auto& v : values)
            bars->AppendValue2(v[0], v[1], 1);

        GMemorySurface surface(width, height);
        page.Paint(surface, "TNC_SERIES_PNG");
        Pixels pixels(surface);
        auto at = [](CChartCoordinate* plane, double x, double y) {
            plane->Transform(&x, &y);
            return POINT{LONG(std::lround(x)), LONG(std::lround(y))};
        };
        const uint32_t barLine = 0x7A4FC4, barMark = 0xC43F8A, curveLine = 0xD08A1E, curveMark = 0x2A7F9E,
                       stripLine = 0x1F7A5C;
        struct Probe {
            const char* what;
            CChartCoordinate* plane;
            double x, y;
            uint32_t colour;
            bool shown;
        };
        const Probe probes[] = {
            {"bar line between 55 and 65", barPlane, 60, 30, barLine, true},
            {"marker at 65", barPlane, 65, 34, barMark, true},
            {"upper cap at 65", barPlane, 65, 40, barMark, true},
            {"lower cap at 65", barPlane, 65, 28, barMark, true},
            {"no cap past the error", barPlane, 65, 44, barMark, false},
            {"control point at 50", curvePlane, 50, 40, curveMark, true},
            {"curve at 40", curvePlane, 40, spline->GetInterpolationValue(40), curveLine, true},
            {"curve at 80", curvePlane, 80, spline->GetInterpolationValue(80), curveLine, true},
            {"no curve off its value", curvePlane, 40, spline->GetInterpolationValue(40) + 15, curveLine, false},
            {"strip at 150", stripPlane, 150, reading(450), stripLine, true},
            {"strip at 450", stripPlane, 450, reading(750), stripLine, true},
            {"no strip at the reading dropped", stripPlane, 150, reading(150), stripLine, false},
        };
        for (const Probe& p : probes) {
            const POINT q = at(p.plane, p.x, p.y);
            EXPECT_EQ(pixels.Near(q.x, q.y, p.colour), p.shown) << p.what << " at " << q.x << "," << q.y;
        }
        // Series are clipped to their chart rectangles: none of their colours anywhere else.
        const RECT inside[] = {barPlane->RectDiagram(), curvePlane->RectDiagram(), stripPlane->RectDiagram()};
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool in = false;
                for (const RECT& r : inside)
                    in |= x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                const uint32_t c = pixels.At(x, y);
                if (!in)
                    for (uint32_t colour : {barLine, barMark, curveLine, curveMark, stripLine})
                        outside += Pixels::Close(c, colour);
            }
        EXPECT_EQ(outside, 0);
    }
}

// The annotations page, with the gallery's resource file: ring sectors in their colours at their
// middle angles (the pulled-out one moved along its middle angle), box plots and candles in the
// colours of their named styles, scatter marks and droplet heads.
TEST(AnnotationsGallery, SectorsBoxesCandlesMarksAndDropletsShowInTheirColours)
{
    CResourceGraphics resources;
    CResourceFont fonts;
    InstallResourceGraphics(&resources);
    InstallResourceFont(&fonts);
    ASSERT_EQ(XmlBuilder::ApplyResourceWithFile(kTheme.c_str(), Format_Auto), 1);
    ASSERT_TRUE(resources.GetCandlesStyle("candles"));
    {
        Page page(kAnnotationsPage);
        ASSERT_TRUE(page.loaded);
        auto* ring = page.Find<CChartViewUI>("ring");
        auto* stats = page.Find<CChartViewUI>("stats");
        auto* marks = page.Find<CChartViewUI>("marks");
        ASSERT_TRUE(ring && stats && marks);
        GMemorySurface surface(page.width, page.height);
        page.Paint(surface, "TNC_ANNOTATIONS_PNG");
        Pixels pixels(surface);
        auto colourOf = [](GColor c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; };
        // Sectors: halfway between the radii, on the middle angle.
        int sectors = 0;
        for (const char* name : {"north", "east", "south", "west", "centre", "abroad"}) {
            auto* pie = dynamic_cast<CChartElePie*>(ring->FindChartElement(name));
            ASSERT_NE(pie, nullptr) << name;
            const VecFloat2 c = pie->PixelCentre();
            double inner = 0, outer = 0;
            pie->PixelRadii(inner, outer);
            const double mid = (pie->GetStartAngle() + pie->GetEndAngle()) / 2;
            const double r = (inner + outer) / 2 + (std::string(name) == "west" ? 10 : 0);
            const int x = int(std::lround(c.x + r * std::cos(mid))), y = int(std::lround(c.y + r * std::sin(mid)));
            EXPECT_TRUE(pixels.Near(x, y, colourOf(pie->GetColor()))) << name << " at " << x << "," << y;
            // The hole in the middle stays white.
            EXPECT_TRUE(Pixels::Close(pixels.At(int(c.x), int(c.y)), 0xFFFFFF)) << name;
            ++sectors;
        }
        EXPECT_EQ(sectors, 6);
        // Boxes and candles: a box's body (its colour at alpha 200 over white), a falling candle's
        // filled body, a rising candle's outline.
        auto* statsPlane = dynamic_cast<CCoordinateAffine*>(stats->FindCChartCoordinate("plane"));
        ASSERT_NE(statsPlane, nullptr);
        auto over = [](uint32_t c, int alpha) {
            uint32_t out = 0;
            for (int shift : {0, 8, 16})
                out |= uint32_t((int((c >> shift) & 0xFF) * alpha + 255 * (255 - alpha)) / 255) << shift;
            return out;
        };
        struct Probe {
            const char* what;
            CCoordinateAffine* plane;
            double x, y;
            uint32_t colour;
        };
        auto* marksPlane = dynamic_cast<CCoordinateAffine*>(marks->FindCChartCoordinate("plane"));
        ASSERT_NE(marksPlane, nullptr);
        const Probe probes[] = {
            {"box body", statsPlane, 1.0, 36, over(0x7FA8E8, 200)},
            {"median line", statsPlane, 1.0, 42, 0x3C4150},
            {"falling candle body", statsPlane, 6.65, 51.5, 0x2FA36B},
            {"rising candle edge", statsPlane, 5.6, 47, 0xD84A3A},
            {"rising candle's hollow", statsPlane, 5.85, 47, 0xFFFFFF},
        };
        for (const Probe& p : probes) {
            const POINT q = p.plane->ViewPointRound(p.x, p.y);
            const bool found = std::string(p.what) == "rising candle's hollow" ? Pixels::Close(pixels.At(q.x, q.y), p.colour)
                                                                                : pixels.Near(q.x, q.y, p.colour);
            EXPECT_TRUE(found) << p.what << " at " << q.x << "," << q.y;
        }
        // Scatter marks at alpha 200 on their centres; droplet heads beside their white middles.
        for (const char* name : {"dot0", "dot5", "square"}) {
            auto* dot = dynamic_cast<CChartEleScatter*>(marks->FindChartElement(name));
            ASSERT_NE(dot, nullptr);
            const VecFloat2 p = dot->GetPoint();
            const uint32_t c = dot->GetMarkColor();
            const uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
            EXPECT_TRUE(pixels.Near(int(p.x), int(p.y), over(rgb, 200))) << name;
        }
        const uint32_t drops[] = {0xE6303F, 0x1F9AAE, 0xE8A020, 0x2FA36B};
        for (int d = 0; d < 4; ++d) {
            auto* drop = dynamic_cast<CChartEleWaterDroplet*>(marks->FindChartElement(("drop" + std::to_string(d)).c_str()));
            ASSERT_NE(drop, nullptr);
            VecFloat2 head;
            double s = 0;
            ASSERT_TRUE(drop->HeadOf(head, s));
            EXPECT_TRUE(Pixels::Close(pixels.At(int(head.x), int(head.y)), 0xFFFFFF)) << d;
            const int along = d % 2 ? 0 : int(s * 0.75), across = d % 2 ? int(s * 0.75) : 0;
            EXPECT_TRUE(Pixels::Close(pixels.At(int(head.x) + along, int(head.y) + across), drops[d])) << d;
        }
    }
    InstallResourceFont(nullptr);
    InstallResourceGraphics(nullptr);
}
