// The axes and series pages of the demo gallery, built from their layout files and painted
// headless: probes of the axis row, tick pixels, label boxes, grid lines and series colours, not
// golden images.
#include "chart/CChartSeriesBufferLine.h"
#include "chart/CChartSeriesLineInterpolation.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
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
TEST(SeriesGallery, ErrorBarsAndTheInterpolatedCurveShowInsideTheirCharts)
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
        const uint32_t barLine = 0x7A4FC4, barMark = 0xC43F8A, curveLine = 0xD08A1E, curveMark = 0x2A7F9E;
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
        };
        for (const Probe& p : probes) {
            const POINT q = at(p.plane, p.x, p.y);
            EXPECT_EQ(pixels.Near(q.x, q.y, p.colour), p.shown) << p.what << " at " << q.x << "," << q.y;
        }
        // Series are clipped to their chart rectangles: none of their colours anywhere else.
        const RECT inside[] = {barPlane->RectDiagram(), curvePlane->RectDiagram()};
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool in = false;
                for (const RECT& r : inside)
                    in |= x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                const uint32_t c = pixels.At(x, y);
                if (!in)
                    for (uint32_t colour : {barLine, barMark, curveLine, curveMark})
                        outside += Pixels::Close(c, colour);
            }
        EXPECT_EQ(outside, 0);
    }
}
