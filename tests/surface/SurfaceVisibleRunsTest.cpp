// Dashed strokes are dashed only where they pass the clip box; a window repaints part of itself
// with the clip box on the dirty rectangle, or into a buffer of that rectangle alone with the
// viewport origin moved. Either way the dashes there are the very pixels of a paint of the whole.
#include "surface/SurfaceVisibleRuns.h"

#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

using namespace TNC;

namespace {

const GColor kInk(40, 60, 200, 255);

GPathStorage PathThrough(std::initializer_list<std::pair<double, double>> points, bool closed)
{
    GPathStorage path;
    for (const auto& [x, y] : points)
        path.size() == 0 ? path.PathMoveTo(x, y) : path.PathLineTo(x, y);
    if (closed)
        path.ClosePath();
    return path;
}

}  // namespace

TEST(SurfaceVisibleRuns, DashedStrokesRepaintedInPartShowTheirWholePixels)
{
    GPathStorage zigzag = PathThrough({{3.5, 90.25}, {41.7, 6.3}, {77.2, 93.8}, {118.9, 11.4}, {151.3, 88.6}, {196.4, 9.7}}, false);
    GPathStorage polygon = PathThrough({{20.3, 15.6}, {180.2, 27.9}, {160.7, 94.1}, {31.4, 71.8}}, true);
    struct Case {
        const char* name;
        std::function<void(GSurface&)> draw;
    };
    LineStyle dash{PenDash, LineCapButt, 1, 0}, dot{PenDot, LineCapRound, 1, 0}, dashDot{PenDashDot, LineCapSquare, 1, 3};
    const Case cases[] = {
        {"a dotted ring", [&](GSurface& s) { s.Ellipse(100, 52, 44, 44, 1, kInk, &dot); }},
        {"a dashed ellipse, wide", [&](GSurface& s) { s.Ellipse(97, 49, 81, 37, 2, kInk, &dash); }},
        {"a dashed zig-zag", [&](GSurface& s) { s.DrawPath(Info(zigzag), kInk, 1, &dashDot); }},
        {"a dashed polygon", [&](GSurface& s) { s.DrawPath(Info(polygon), kInk, 2, &dash); }},
        {"a dashed slanted line", [&](GSurface& s) { s.Line(2, 97, 197, 3, 1, kInk, &dashDot); }},
    };
    // Squares at odd offsets, single rows and columns, and a middle that holds no vertex.
    const RECT parts[] = {{50, 20, 150, 80}, {37, 11, 61, 35}, {0, 49, 200, 50}, {101, 0, 102, 100},
                          {127, 63, 144, 80}, {5, 71, 50, 98}, {161, 7, 170, 16}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const RECT& r : parts) {
            SCOPED_TRACE(testing::Message() << "part " << r.left << "," << r.top << " to " << r.right << "," << r.bottom);
            const RepaintCount count = RepaintAgainst(200, 100, r, k.draw);
            EXPECT_EQ(count.differ, 0) << "of " << count.lit << " lit pixels";
            EXPECT_EQ(count.outside, 0);
        }
    }
}
