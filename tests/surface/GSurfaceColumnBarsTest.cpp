// FillColumnBars, the row-at-a-time fill of a dense chart line's bars, against FillPath of each
// bar's rectangle: the same bytes, or a refusal that draws nothing.
#include "surface/GSurface.h"

#include "SurfaceCanvas.h"
#include "graphics/GPathStorage.h"
#include "graphics/ShadowInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace TNC;

namespace {

// Surface size in pixels for every canvas here; RandomBars runs columns and heights a few pixels
// past these edges.
const int kW = 150, kH = 40;

// Reference drawing: each bar becomes its own closed rectangle, one pixel wide from x to x + 1 and
// from top to bottom, filled alone by FillPath. info points at box once, so each FillPath sees the
// bar just built.
void FillAsRectangles(GSurface& surface, const std::vector<GSurface::ColumnBar>& bars, const GColor& colour)
{
    GPathStorage box;
    PathTransInfo info;
    info.path = &box;
    for (const GSurface::ColumnBar& bar : bars) {
        // Without the clear, each FillPath would refill every earlier bar and blend a translucent
        // colour over it again.
        box.clear();
        box.PathMoveTo(bar.x, bar.top);
        box.PathLineTo(bar.x + 1, bar.top);
        box.PathLineTo(bar.x + 1, bar.bottom);
        box.PathLineTo(bar.x, bar.bottom);
        box.ClosePath();
        surface.FillPath(info, colour, 0);
    }
}

// Random bytes everywhere, alpha included, so blending is compared over a varied background; the
// test copies them into the second canvas.
void Scribble(SurfaceCanvas& canvas, std::mt19937& rng)
{
    for (unsigned char& b : canvas.memory)
        b = uint8_t(rng());
}

// Ascending columns from left of the surface to right of it, some skipped; tops and bottoms at
// fractions of a pixel, some outside the surface, some less than a row apart, some upside down.
std::vector<GSurface::ColumnBar> RandomBars(std::mt19937& rng)
{
    std::vector<GSurface::ColumnBar> bars;
    std::uniform_real_distribution<double> y(-6, kH + 6), height(0, 3);
    // Starts 5 to 8 columns left of the surface. The step is 1, or one time in four 1 to 5, so
    // columns strictly ascend and never repeat, and some are skipped.
    for (int x = -5 - int(rng() % 4); x < kW + 5; x += 1 + (rng() % 4 == 0 ? int(rng() % 5) : 0)) {
        // One bar in three ends at most 3 pixels below its top, giving bars shorter than a row.
        double top = y(rng), bottom = rng() % 3 == 0 ? top + height(rng) : y(rng);
        // One bar in eight gets zero height. Of the rest, five in six are put top above bottom,
        // and the others may stay upside down.
        if (rng() % 8 == 0)
            bottom = top;
        else if (rng() % 6 != 0 && bottom < top)
            std::swap(top, bottom);
        bars.push_back({x, top, bottom});
    }
    return bars;
}

GColor RandomColour(std::mt19937& rng)
{
    // Alphas 1, 2, 254 and 255 sit at the ends of the range, where rounding in a blend matters
    // most.
    static const int kAlphas[] = {1, 2, 127, 200, 254, 255};
    return GColor(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(kAlphas[rng() % 6]));
}

}  // namespace

// 6 formats, two row orders and 12 rounds make the 144 cases counted at the end.
TEST(GSurfaceColumnBars, GiveTheBytesOfOneRectangleABarInEveryLayout)
{
    std::mt19937 rng(57);
    int drawn = 0;
    for (int format = 0; format < 6; ++format)
        for (bool bottomUp : {false, true})
            for (int round = 0; round < 12; ++round) {
                SCOPED_TRACE(testing::Message()
                             << "format " << format << (bottomUp ? " bottom-up" : "") << " round " << round);
                SurfaceCanvas rows(format, bottomUp, kW, kH), rectangles(format, bottomUp, kW, kH);
                Scribble(rows, rng);
                rectangles.memory = rows.memory;
                // Some rounds move the origin or clip to a box; every third draws everywhere.
                const int ox = round % 3 == 1 ? int(rng() % 9) - 4 : 0, oy = round % 3 == 1 ? int(rng() % 9) - 4 : 0;
                // The clip box may start above or left of the surface. A width or height of 0
                // gives an empty box that draws nothing, which is why a few rounds change no byte.
                const int cx = int(rng() % 40) - 5, cy = int(rng() % 20) - 5;
                const int cw = int(rng() % kW), ch = int(rng() % kH);
                for (SurfaceCanvas* c : {&rows, &rectangles}) {
                    c->surface.SetViewportOrg(ox, oy);
                    if (round % 3 == 2)
                        c->surface.SetClipBox(cx, cy, cw, ch, false);
                }
                const std::vector<GSurface::ColumnBar> bars = RandomBars(rng);
                const GColor colour = RandomColour(rng);
                const std::vector<unsigned char> before = rows.memory;
                // These bars ascend, are finite and stay near the surface, at ratio 1 with no
                // shadow, so the row fill must accept them.
                ASSERT_TRUE(rows.surface.FillColumnBars(bars.data(), bars.size(), colour));
                FillAsRectangles(rectangles.surface, bars, colour);
                ASSERT_EQ(rows.memory, rectangles.memory);
                drawn += rows.memory != before;
            }
    EXPECT_GT(drawn, 130);  // of 144: only a few clip boxes are empty
}

// Each case must return false and leave every byte of the canvas 0, so a refusal may not write any
// part of the bars.
TEST(GSurfaceColumnBars, RefuseWhatTheRowFillCannotReproduceAndDrawNothing)
{
    // Valid bars, so the last two cases are refused for the pixel ratio or the shadow alone.
    const std::vector<GSurface::ColumnBar> good{{3, 2.5, 20.25}, {4, 1, 30}};
    struct Case {
        const char* name;
        std::vector<GSurface::ColumnBar> bars;
        double ratio;
        bool shadow;
    };
    // 2e6 is past 2^20 = 1048576. A NaN top fails every comparison.
    const Case cases[] = {
        {"columns not ascending", {{4, 2, 10}, {3, 2, 10}}, 1, false},
        {"a column twice", {{4, 2, 10}, {4, 2, 10}}, 1, false},
        {"a coordinate past 2^20 pixels", {{3, 2, 10}, {4, 2, 2e6}}, 1, false},
        {"a coordinate not a number", {{3, 2, 10}, {4, std::nan(""), 10}}, 1, false},
        {"pixel ratio 2", good, 2, false},
        {"shadow mode", good, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCanvas canvas(PixelFormatBGRA32, false, kW, kH);
        canvas.surface.SetPixelRatio(c.ratio);
        // The shadow is set up every time but begun only in the shadow case.
        ShadowInfo shadow;
        shadow.enabled = true;
        shadow.colour = GColor(0, 0, 0, 255);
        if (c.shadow)
            canvas.surface.BeginShadow(&shadow);
        EXPECT_FALSE(canvas.surface.FillColumnBars(c.bars.data(), c.bars.size(), GColor(10, 20, 30, 200)));
        // Shadow mode is ended before the bytes are read.
        if (c.shadow)
            canvas.surface.EndShadow(nullptr);
        for (unsigned char b : canvas.memory)
            ASSERT_EQ(b, 0);
    }
}
