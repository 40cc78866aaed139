/*
 * Tests GSurface drawing into caller-owned pixel memory across six pixel formats and both row
 * orders. They check byte order, the exact integer blend arithmetic, and how the clip box,
 * viewport origin and pixel ratio move and limit drawing. They also cover strokes, dashes, shapes,
 * widgets, the shadow buffer, painter notifications and ClipBoxSurface guards. Most clipping tests
 * draw the same thing three ways: on a whole canvas, with a clip box, and into a small buffer
 * shifted by the viewport origin. Pixels inside the box must then agree, and nothing may appear
 * outside it. The anonymous-namespace helpers enumerate layouts, label them for SCOPED_TRACE,
 * compare colours and measure lit runs along a row.
 */
#include "surface/GSurface.h"

#include "graphics/GImage.h"
#include "graphics/GPathStorageSVG.h"
#include "graphics/ShadowInfo.h"
#include "surface/ClipBoxSurface.h"
#include "surface/GSurfacePainter.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Entry i names format value i: AllLayouts yields 0..5 and LayoutName indexes this array with
// them, so the order here must follow those values, as the golden table below does too.
const char* const kFormatNames[] = {"rgb24", "bgr24", "rgba32", "bgra32", "abgr32", "argb32"};

// Every format with both row orders.
std::vector<std::pair<int, bool>> AllLayouts()
{
    // Builds 12 pairs, format-major: (0, false), (0, true), (1, false) and so on up to (5, true).
    std::vector<std::pair<int, bool>> out;
    for (int f = 0; f < 6; ++f)
        for (bool bottomUp : {false, true})
            out.push_back({f, bottomUp});
    return out;
}

std::string LayoutName(int format, bool bottomUp)
{
    // For example, (2, true) gives "rgba32 bottom-up", which SCOPED_TRACE prints when a check
    // inside a loop fails.
    return std::string(kFormatNames[format]) + (bottomUp ? " bottom-up" : " top-down");
}

// Alpha is compared only when asked, because 3-byte formats store no alpha and their read-back
// alpha cannot match; callers pass c.bytes == 4.
void ExpectColour(const GColor& got, const GColor& want, bool hasAlpha)
{
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    if (hasAlpha) {
        EXPECT_EQ(got.a, want.a);
    }
}

// Lengths of the lit and unlit runs along one pixel row, from the first lit pixel to the last.
std::vector<int> Runs(SurfaceCanvas& c, int y)
{
    // The first run is always lit, so the list alternates lit, blank, lit; a row with no lit pixel
    // returns an empty list.
    std::vector<int> runs;
    int x = 0;
    while (x < c.width && c.IsBlank(x, y))
        ++x;
    while (x < c.width) {
        bool lit = !c.IsBlank(x, y);
        int n = 0;
        while (x < c.width && !c.IsBlank(x, y) == lit)
            ++x, ++n;
        runs.push_back(n);
    }
    // A blank run reaching the right edge would make the count even; it is dropped so the list
    // ends at the last lit pixel. E.g. width 10 with pixels 2..4 and 7 lit gives 3, 2, 1, 2, then
    // pop, then {3, 2, 1}.
    if (runs.size() % 2 == 0 && !runs.empty())
        runs.pop_back();
    return runs;
}

// Opaque, so a full-cover write stores it unchanged and the tests can compare pixels to it
// exactly.
const GColor kRed(200, 10, 20, 255);

}  // namespace

TEST(GSurface, FormatFollowsBitsPerPixelAndAnUnknownFormatDrawsNothing)
{
    // Zeroed so that any byte written by a draw shows up as non-zero.
    unsigned char pixels[4 * 4 * 4] = {};
    // The fourth argument is width times bytes per pixel in both calls (12 = 4 × 3, 16 = 4 × 4);
    // the bit depth alone picks BGR24 or BGRA32.
    EXPECT_EQ(GSurface(pixels, 4, 4, 12, 24, nullptr).GetPixelFormat(), PixelFormatBGR24);
    EXPECT_EQ(GSurface(pixels, 4, 4, 16, 32, nullptr).GetPixelFormat(), PixelFormatBGRA32);

    GSurface s(pixels, 4, 4, 16, 32, nullptr);
    // Value 6 lies one past the six formats 0..5, so neither the row fill nor the rasterised
    // ellipse may touch a byte.
    s.SetPixelFormat(PixelFormatType(6));
    s.FillRect(RECT{0, 0, 4, 4}, kRed);
    s.FillEllipse(2, 2, 2, 2, kRed);
    for (unsigned char b : pixels)
        ASSERT_EQ(b, 0);
}

TEST(GSurface, GoldenPixelsShowChannelOrderAndTopRowInEveryLayout)
{
    for (auto [format, bottomUp] : AllLayouts()) {
        SCOPED_TRACE(LayoutName(format, bottomUp));
        SurfaceCanvas c(format, bottomUp);
        // The colour's three channels differ, so the order in which they land in memory reveals
        // the format's layout.
        c.surface.FillRect(RECT{0, 0, 1, 1}, GColor(1, 2, 3, 255));
        // Logical (0, 0) is the top row: the first row in memory, or the last when bottom-up.
        const unsigned char* top = c.memory.data() + (bottomUp ? size_t(c.height - 1) * c.rowBytes : 0);
        // Rows follow the format values: rgb24, bgr24, rgba32, bgra32, abgr32, argb32. For the
        // 3-byte formats only the first three entries are read, since the loop stops at c.bytes.
        const unsigned char want[6][4] = {{1, 2, 3}, {3, 2, 1}, {1, 2, 3, 255}, {3, 2, 1, 255}, {255, 3, 2, 1},
                                          {255, 1, 2, 3}};
        for (int i = 0; i < c.bytes; ++i)
            EXPECT_EQ(top[i], want[format][i]) << "byte " << i;
        // A one-by-one RECT from (0, 0) to (1, 1) lights exactly one pixel.
        EXPECT_EQ(c.CountLit(), 1);
    }
}

TEST(GSurface, PartialCoverBlendsByTheExactFormula)
{
    // A path covering the left half of pixel (5, 5): AGG's cover for half a pixel is 128.
    // a' = ((128 + 1) * 255) >> 8 = 128; each channel c + (((src - c) * 128) >> 8);
    // alpha 100 + 128 - ((100 * 128 + 255) >> 8) = 178. A rounding blend would give g 178.
    const GColor background(200, 100, 50, 100);
    // Traced: r 200 + ((0 − 200) × 128 >> 8) = 100; g 100 + (155 × 128 = 19840 >> 8 = 77) = 177; b
    // 50 + (50 × 128 >> 8) = 75.
    const GColor want(100, 177, 75, 178);
    GPathStorage half = BoxPath(5, 5, 5.5, 6);
    for (auto [format, bottomUp] : AllLayouts()) {
        SCOPED_TRACE(LayoutName(format, bottomUp));
        SurfaceCanvas c(format, bottomUp);
        // Channel results do not use the destination alpha, so the same r, g and b are expected in
        // all 12 layouts, even where alpha 100 cannot be stored.
        c.SetPixel(5, 5, background);
        c.surface.FillPath(Info(half), GColor(0, 255, 100, 255), 0);
        // Alpha is checked only in 4-byte layouts, where the background alpha of 100 was actually
        // stored.
        ExpectColour(c.Pixel(5, 5), want, c.bytes == 4);
    }
}

TEST(GSurface, FullCoverOfATranslucentColourBlendsWithItsAlpha)
{
    // Full cover: a' is the colour's alpha, 128. r 10 + ((250 - 10) * 128 >> 8) = 130,
    // g 200 + ((0 - 200) * 128 >> 8) = 100, b 0 + ((7 - 0) * 128 >> 8) = 3,
    // alpha 255 + 128 - ((255 * 128 + 255) >> 8) = 255.
    for (auto [format, bottomUp] : AllLayouts()) {
        SCOPED_TRACE(LayoutName(format, bottomUp));
        SurfaceCanvas c(format, bottomUp);
        c.SetPixel(3, 4, GColor(10, 200, 0, 255));
        // The one-pixel RECT takes the row-fill path; the second half repeats the blend through
        // the path rasteriser.
        c.surface.FillRect(RECT{3, 4, 4, 5}, GColor(250, 0, 7, 128));
        ExpectColour(c.Pixel(3, 4), GColor(130, 100, 3, 255), c.bytes == 4);
        // The anti-aliased path of the same pixel blends the same way.
        c.SetPixel(3, 4, GColor(10, 200, 0, 255));
        GPathStorage pixel = BoxPath(3, 4, 4, 5);
        c.surface.FillPath(Info(pixel), GColor(250, 0, 7, 128), 0);
        ExpectColour(c.Pixel(3, 4), GColor(130, 100, 3, 255), c.bytes == 4);
    }
}

TEST(GSurface, ViewportOriginMovesDrawingAndTheClipBox)
{
    SurfaceCanvas c(PixelFormatBGRA32, true);
    // Logical (100, 50) now lands on device (0, 0); the default canvas is 40 by 30, as the clip
    // box sizes below show.
    c.surface.SetViewportOrg(-100, -50);
    int x, y, w, h;
    // GetClipBox reports logical coordinates, so the box starts at the shifted origin.
    c.surface.GetClipBox(&x, &y, &w, &h);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // GetClipRect reports device coordinates, so the same box starts at 0, 0.
    RECT clip = c.surface.GetClipRect();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 40);
    EXPECT_EQ(clip.bottom, 30);

    // Both the row fill at logical x 100 and the path at logical x 102 must land on device row 0,
    // at columns 0 and 2.
    c.surface.FillRect(RECT{100, 50, 101, 51}, kRed);
    GPathStorage p = BoxPath(102, 50, 103, 51);
    c.surface.FillPath(Info(p), kRed, 0);
    EXPECT_EQ(c.Pixel(0, 0), kRed);
    EXPECT_EQ(c.Pixel(2, 0), kRed);
    EXPECT_EQ(c.CountLit(), 2);

    // A zero width and height are stored as unset, and reading the box back yields the surface's
    // size.
    c.surface.SetClipBox(10, 10, 0, 0, false);
    c.surface.GetClipBox(&x, &y, &w, &h);
    EXPECT_EQ(w, 40);  // an unset size reads as the surface's
    EXPECT_EQ(h, 30);
}

TEST(GSurface, ClipBoxLimitsRasterisedAndRowFills)
{
    SurfaceCanvas c(PixelFormatRGBA32, false);
    c.surface.SetClipBox(10, 10, 5, 5, true);
    // The ellipse covers the whole box, so the rasteriser lights just the 5 × 5 pixels 10..14, 25
    // in all.
    c.surface.FillEllipse(20, 15, 30, 30, kRed);
    EXPECT_EQ(c.Pixel(10, 10), kRed);
    EXPECT_EQ(c.Pixel(14, 14), kRed);
    EXPECT_EQ(c.CountLit(), 25);

    // The row fill includes the clip box's right and bottom edges.
    SurfaceCanvas d(PixelFormatRGBA32, false);
    d.surface.SetClipBox(10, 10, 5, 5, true);
    // The row fill lights 10..15 on both axes, 6 × 6 = 36, one pixel further right and down than
    // the rasterised path.
    d.surface.FillRect(RECT{0, 0, 40, 30}, kRed);
    EXPECT_EQ(d.CountLit(), 36);
    EXPECT_EQ(d.Pixel(15, 15), kRed);
}

// Every vertex lies inside the clip box while the stroke outline reaches past its top edge (a
// miter spike, a wide pen): the part outside is still clipped.
TEST(GSurface, StrokesReachingPastTheClipBoxAreClipped)
{
    // The apex at y 11 lies inside the box, which starts at y 10; the 4-wide miter join at the
    // apex sticks out above it.
    GPathStorage spike;
    spike.PathMoveTo(12, 19);
    spike.PathLineTo(20, 11);
    spike.PathLineTo(28, 19);
    const struct {
        const char* name;
        void (*draw)(GSurface&, GPathStorage&);
    } cases[] = {
        {"miter join", [](GSurface& s, GPathStorage& p) { s.DrawPath(Info(p), kRed, 4, nullptr); }},
        {"wide pen", [](GSurface& s, GPathStorage&) { s.Rect(RECT{12, 11, 28, 19}, 7, kRed, nullptr); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas free(PixelFormatBGRA32, false), clipped(PixelFormatBGRA32, false);
        // The box spans x 10..30 and y 10..20, so every row above y 10 must stay blank on the
        // clipped canvas.
        clipped.surface.SetClipBox(10, 10, 20, 10, false);
        k.draw(free.surface, spike);
        k.draw(clipped.surface, spike);
        bool reaches = false;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) {
                // This confirms that the unclipped drawing really reaches above y 10; without it,
                // the blank check on the clipped canvas would prove nothing.
                reaches = reaches || !free.IsBlank(x, y);
                EXPECT_TRUE(clipped.IsBlank(x, y)) << x << "," << y;
            }
        EXPECT_TRUE(reaches);
    }
}

TEST(GSurface, PixelRatioTwoScalesClipAndDrawing)
{
    SurfaceCanvas c(PixelFormatBGR24, false);
    // SetPixelRatio returns the previous ratio, which starts at 1.
    EXPECT_EQ(c.surface.SetPixelRatio(2.0), 1.0);
    // At ratio 2 the logical box 1..4 maps to device pixels 2..8 on both axes.
    c.surface.SetClipBox(1, 1, 3, 3, false);
    RECT clip = c.surface.GetClipRect();
    EXPECT_EQ(clip.left, 2);
    EXPECT_EQ(clip.top, 2);
    EXPECT_EQ(clip.right, 8);
    EXPECT_EQ(clip.bottom, 8);

    c.surface.ResetClipBox();
    // Logical pixel (1, 1) becomes the device square 2..3; the path box at logical x 5 becomes
    // device columns 10..11. Together that makes the 8 pixels counted below.
    c.surface.FillRect(RECT{1, 1, 2, 2}, kRed);
    GPathStorage p = BoxPath(5, 1, 6, 2);
    c.surface.FillPath(Info(p), kRed, 0);
    for (int x : {2, 3, 10, 11})
        for (int y : {2, 3})
            EXPECT_EQ(c.Pixel(x, y), kRed) << x << "," << y;
    EXPECT_EQ(c.CountLit(), 8);
}

TEST(GSurface, AliasedFillLeavesNoPartialEdgePixels)
{
    // The corners at 2.3 and 7.7 touch pixels 2..7 (6 × 6 = 36). Only the inner 3..6 (4 × 4 = 16)
    // are fully covered, leaving a ring of 20 partly covered pixels.
    GPathStorage p = BoxPath(2.3, 2.3, 7.7, 7.7);
    const GColor colour(40, 80, 120, 255);
    for (int aliased : {1, 0}) {
        SCOPED_TRACE(aliased ? "aliased" : "anti-aliased");
        SurfaceCanvas c(PixelFormatBGRA32, false);
        // The third argument is 1 for the aliased pass; every touched pixel then gets the full
        // colour and none is partial.
        c.surface.FillPath(Info(p), colour, aliased);
        int partial = 0, full = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (c.IsBlank(x, y))
                    continue;
                (c.Pixel(x, y) == colour ? full : partial)++;
            }
        EXPECT_EQ(full + partial, 36);  // pixels 2..7 touched
        EXPECT_EQ(partial, aliased ? 0 : 20);
    }
}

TEST(GSurface, FillClampsVerticesIntoTheYRange)
{
    GPathStorage triangle;
    triangle.PathMoveTo(0, 0);
    triangle.PathLineTo(40, 40);
    triangle.PathLineTo(0, 40);
    // Clamping each vertex's y into 10..20 maps (0, 0), (40, 40), (0, 40) to (0, 10), (40, 20),
    // (0, 20).
    GPathStorage clamped;  // what the range (10, 20) turns it into
    clamped.PathMoveTo(0, 10);
    clamped.PathLineTo(40, 20);
    clamped.PathLineTo(0, 20);

    struct Case {
        const char* name;
        float lo, hi;
        GPathStorage* same;
    };
    // A range whose low end exceeds its high end leaves the path untouched, so the result must
    // equal the plain triangle.
    Case cases[] = {{"clamped", 10, 20, &clamped}, {"inverted range clamps nothing", 20, 10, &triangle}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas got(PixelFormatRGB24, false), want(PixelFormatRGB24, false);
        PathTransInfo info = Info(triangle);
        info.yRange = VecFloat2(k.lo, k.hi);
        got.surface.FillPath(info, kRed, 0);
        want.surface.FillPath(Info(*k.same), kRed, 0);
        // Comparing whole buffers byte for byte catches any difference, including partial edge
        // pixels.
        EXPECT_EQ(got.memory, want.memory);
    }
}

TEST(GSurface, DashedStrokesFollowThePenTable)
{
    struct Case {
        const char* name;
        PenType pen;
        int width;
        std::vector<int> runs;  // dash, gap, dash ... along the line's middle row
    };
    const Case cases[] = {
        {"dash width 1", PenDash, 1, {17, 7, 16}},
        {"dash width 3", PenDash, 3, {15, 6, 15}},
        {"dot width 2", PenDot, 2, {5, 5, 5, 5, 5, 5, 5}},
        {"solid", PenSolid, 1, {40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas c(PixelFormatBGRA32, false);
        GPathStorage line;
        // Odd pens are centred on 10.5, so a 1- or 3-pixel pen covers whole rows around row 10;
        // even pens are centred on 10 and cover row 10 fully too.
        double y = (k.width & 1) ? 10.5 : 10;
        line.PathMoveTo(0, y);
        line.PathLineTo(40, y);
        // The fields are pen, cap, an unnamed 1 and the dash start of 5; the expected runs show
        // that start having no effect.
        LineStyle style{k.pen, LineCapButt, 1, 5};  // the dash start is not used by paths
        c.surface.DrawPath(Info(line), kRed, k.width, &style);
        // The solid case lights all 40 columns; the dotted case ends with a blank tail from x 35,
        // which Runs drops.
        EXPECT_EQ(Runs(c, 10), k.runs);
    }
}

TEST(GSurface, NullStyleStrokesWithTheSurfaceCap)
{
    GPathStorage line;
    line.PathMoveTo(10, 10.5);
    line.PathLineTo(20, 10.5);
    SurfaceCanvas butt(PixelFormatBGRA32, false), square(PixelFormatBGRA32, false);
    // A null style takes the cap from the surface, which is butt unless SetLineCap changed it.
    butt.surface.DrawPath(Info(line), kRed, 1, nullptr);
    square.surface.SetLineCap(LineCapSquare);
    square.surface.DrawPath(Info(line), kRed, 1, nullptr);
    EXPECT_EQ(Runs(butt, 10), std::vector<int>{10});
    // The square cap runs from 9.5 to 20.5, so anti-aliasing touches columns 9..20, which is 12
    // pixels against butt's 10.
    EXPECT_EQ(Runs(square, 10), std::vector<int>{12});  // half a pixel more at each end
}

TEST(GSurface, LineRunsAlongPixelCentres)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // The endpoints count as whole pixels with the end included, so x 0..10 gives 11 pixels, all
    // at full colour with no anti-aliased fringe.
    c.surface.Line(0, 5, 10, 5, 1, kRed, nullptr);
    EXPECT_EQ(c.CountLit(), 11);  // row 5, columns 0..10 at full colour
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(c.Pixel(x, 5), kRed);

    SurfaceCanvas wide(PixelFormatBGRA32, false);
    // A 2-wide pen covers rows 4 and 5 exactly and leaves rows 3 and 6 blank.
    wide.surface.Line(0, 5, 10, 5, 2, kRed, nullptr);
    EXPECT_EQ(wide.Pixel(3, 4), kRed);
    EXPECT_EQ(wide.Pixel(3, 5), kRed);
    EXPECT_TRUE(wide.IsBlank(3, 6));
    EXPECT_TRUE(wide.IsBlank(3, 3));
}

// A window repaints part of itself with the clip box (or the buffer, moved by the viewport origin)
// on the dirty rectangle: a line shows there what a paint of the whole window shows, wherever its
// ends are, with its dashes where they were.
TEST(GSurface, LineInsideAClipBoxDrawsWhatTheWholeLineDrawsThere)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2, width;
        PenType pen;
        LineCapStyle cap;
        int dashStart;
    };
    const Case cases[] = {
        {"across, both ends outside", 10, 50, 190, 50, 1, PenSolid, LineCapButt, 0},
        {"down, both ends outside", 97, 3, 97, 97, 1, PenSolid, LineCapButt, 0},
        {"slanted, both ends outside", 5, 10, 195, 90, 1, PenSolid, LineCapButt, 0},
        {"slanted the other way, wide", 190, 5, 15, 95, 3, PenSolid, LineCapRound, 0},
        {"dashed across", 3, 40, 197, 40, 1, PenDash, LineCapButt, 0},
        {"dashed with a start offset", 197, 61, 4, 61, 2, PenDashDot, LineCapButt, 5},
        {"dotted slanted", 2, 95, 180, 2, 1, PenDot, LineCapButt, 0},
        {"ending short of the box, its square cap inside", 20, 30, 47, 30, 8, PenSolid, LineCapSquare, 0},
        {"one end inside", 60, 30, 199, 99, 1, PenSolid, LineCapButt, 0},
    };
    // The dirty rectangle spans x 50..150 and y 20..80 on a 200 × 100 window.
    const RECT box{50, 20, 150, 80};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LineStyle style{k.pen, k.cap, 1, k.dashStart};
        SurfaceCanvas whole(PixelFormatBGRA32, false, 200, 100);
        whole.surface.Line(k.x1, k.y1, k.x2, k.y2, k.width, kRed, &style);
        // The whole-window drawing must show something, or the comparisons below would be vacuous.
        ASSERT_GT(whole.CountLit(), 0);

        SurfaceCanvas clipped(PixelFormatBGRA32, false, 200, 100);
        clipped.surface.SetClipBox(box.left, box.top, box.right - box.left, box.bottom - box.top, true);
        clipped.surface.Line(k.x1, k.y1, k.x2, k.y2, k.width, kRed, &style);

        // The per-paint buffer of the dirty rectangle alone, drawn in window coordinates.
        SurfaceCanvas part(PixelFormatBGRA32, false, box.right - box.left, box.bottom - box.top);
        // A 100 × 60 buffer shifted by (−50, −20) holds exactly the dirty rectangle, so window
        // coordinates can be passed unchanged.
        part.surface.SetViewportOrg(-box.left, -box.top);
        part.surface.Line(k.x1, k.y1, k.x2, k.y2, k.width, kRed, &style);

        int lit = 0, differ = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!in) {
                    // Anything lit outside the box on the clipped canvas counts as a failure.
                    outside += !clipped.IsBlank(x, y);
                    continue;
                }
                const GColor want = whole.Pixel(x, y), a = clipped.Pixel(x, y);
                const GColor b = part.Pixel(x - box.left, y - box.top);
                lit += !whole.IsBlank(x, y);
                // Only the red and alpha channels are compared; kRed over a blank pixel varies in
                // both, so coverage differences show up there.
                differ += a.r != want.r || a.a != want.a || b.r != want.r || b.a != want.a;
            }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(outside, 0);
    }
}

// Beyond lines: every shape that crosses the clip box (its edges slanted, its outline a B-spline,
// an image turned) shows there the pixels of the whole shape, to the level.
TEST(GSurface, ShapesInsideAClipBoxDrawWhatTheWholeShapesDrawThere)
{
    // A 16 × 16 RGBA image with 64-byte rows. Red and green run in opposite directions by byte
    // index, wrapping at 256, so nearby texels differ once the image is turned; e.g. the pixel at
    // index 4 has r 4 and g 251.
    std::vector<uint8_t> memory(16 * 16 * 4);
    for (size_t i = 0; i < memory.size(); i += 4)
        memory[i] = uint8_t(i), memory[i + 1] = uint8_t(255 - i), memory[i + 2] = 90, memory[i + 3] = 255;
    GImage image;
    image.AttachOtherMemImage(memory.data(), 16, 16, 64, PixelFormatRGBA32);
    GPathStorage slanted;
    slanted.PathMoveTo(12.3, 8.1);
    slanted.PathLineTo(187.6, 31.7);
    slanted.PathLineTo(96.2, 93.4);
    slanted.ClosePath();
    GPathStorage spline;
    spline.PathMoveTo(8, 90);
    spline.PathLineTo(70, 4);
    spline.PathLineTo(130, 96);
    spline.PathLineTo(193, 12);
    GPathStorage quad;
    quad.PathMoveTo(40, 10);
    quad.PathLineTo(170, 35);
    quad.PathLineTo(150, 95);
    quad.PathLineTo(20, 70);
    quad.ClosePath();
    // Upright edges only, on fractions of a pixel: the rasteriser may clip these itself.
    GPathStorage upright;
    upright.PathMoveTo(30.25, 10.5);
    upright.PathLineTo(120.75, 10.5);
    upright.PathLineTo(120.75, 50.5);
    upright.PathLineTo(170.5, 50.5);
    upright.PathLineTo(170.5, 90.25);
    upright.PathLineTo(30.25, 90.25);
    upright.ClosePath();
    std::string text = R"~(<svg width="20" height="10"><path d="M1 1 L19 3 L9 9 Z" fill="#C80A14"/>
        <path d="M1 8 C6 0 12 12 19 2" stroke="#1464C8" stroke-width="0.7" fill="none"/></svg>)~";
    GPathStorageSVG svg;
    // LoadData takes a non-const pointer, hence the pointer to the string's first character rather
    // than c_str.
    svg.LoadData(&text[0], int(text.size()));
    struct Case {
        const char* name;
        std::function<void(GSurface&)> draw;
    };
    const Case cases[] = {
        {"an SVG document", [&](GSurface& s) {
             // The view box matches the 200 × 100 canvas, so the 20 × 10 document is drawn at a
             // scale of ten.
             VIEW_BOX view{0, 0, 200, 100};
             s.PaintSVG(&svg, &view, GrayConvNone);
         }},
        {"a slanted fill", [&](GSurface& s) { s.FillPath(Info(slanted), kRed, 0); }},
        {"a shaded triangle", [&](GSurface& s) {
             s.GouraudRender(POINT{7, 88}, POINT{121, 2}, POINT{196, 71}, kRed, GColor(20, 200, 40, 255),
                             GColor(30, 60, 220, 255));
         }},
        {"a thin curve", [&](GSurface& s) {
             // The control points reach past the canvas (y −30 and 140), so the curve leaves and
             // re-enters the buffer.
             const POINT points[4] = {{6, 70}, {60, -30}, {140, 140}, {195, 22}};
             s.BezierDiv(points, 1, kRed, nullptr);
         }},
        {"a B-spline stroke", [&](GSurface& s) {
             PathTransInfo info = Info(spline);
             info.conv = PathConvBSpline;
             s.DrawPath(info, kRed, 3, nullptr);
         }},
        {"a rounded ring", [&](GSurface& s) {
             // Radii of 30 on an 80 × 85 rectangle make the ring mostly curved, and the bottom
             // edge at 110 lies below the 100-pixel canvas.
             RoundRectRadius radius{30, 30, 30, 30, 30, 30, 30, 30};
             s.RoundRect(RECT{60, 25, 140, 110}, radius, 2, kRed, nullptr);
         }},
        {"a rounded card round the clip box", [&](GSurface& s) {
             RoundRectRadius radius{6, 6, 6, 6, 6, 6, 6, 6};
             s.FillRoundRect(RECT{20, 5, 185, 95}, radius, kRed);
             s.RoundRect(RECT{20, 5, 185, 95}, radius, 1, GColor(20, 60, 200, 255), nullptr);
         }},
        {"an upright polygon across the clip box", [&](GSurface& s) {
             s.FillPath(Info(upright), kRed, 0);
             s.DrawPath(Info(upright), GColor(20, 60, 200, 255), 3, nullptr);
         }},
        {"an image turned", [&](GSurface& s) {
             ImageStyle style;
             // Scaling, rotation and translation are combined into one transform, so the texture
             // is both stretched and rotated inside the quad.
             style.imageTransform = Transform2dScaling(8, 5);
             style.imageTransform.multiply(Transform2dRotation(0.3));
             style.imageTransform.multiply(Transform2dTranslation(45, 3));
             s.DrawImage(Info(quad), &image, nullptr, &style);
         }},
    };
    const RECT box{50, 20, 150, 80};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas whole(PixelFormatBGRA32, false, 200, 100);
        k.draw(whole.surface);
        SurfaceCanvas clipped(PixelFormatBGRA32, false, 200, 100);
        clipped.surface.SetClipBox(box.left, box.top, box.right - box.left, box.bottom - box.top, true);
        k.draw(clipped.surface);
        SurfaceCanvas part(PixelFormatBGRA32, false, box.right - box.left, box.bottom - box.top);
        part.surface.SetViewportOrg(-box.left, -box.top);
        k.draw(part.surface);
        int lit = 0, differ = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) {
                    outside += !clipped.IsBlank(x, y);
                    continue;
                }
                lit += !whole.IsBlank(x, y);
                // Unlike the line test, all channels must match exactly, in both the clipped
                // canvas and the shifted buffer.
                differ += clipped.Pixel(x, y) != whole.Pixel(x, y);
                differ += part.Pixel(x - box.left, y - box.top) != whole.Pixel(x, y);
            }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(outside, 0);
    }
}

// A clip box beside the buffer (a bar clipped to the part of a control left of the area a per-paint
// buffer holds) lets nothing through, whatever crosses both.
TEST(GSurface, AClipBoxOutsideTheBufferDrawsNothing)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // The buffer holds logical x 100..139 and y 50..79; the clip box at x 20..50 lies wholly to
    // its left.
    c.surface.SetViewportOrg(-100, -50);
    c.surface.SetClipBox(20, 52, 30, 20, true);
    RoundRectRadius radius{5, 5, 5, 5, 5, 5, 5, 5};
    // Both the rounded bar and the wide line cross both the clip box and the buffer, yet nothing
    // may be written.
    c.surface.FillRoundRect(RECT{10, 52, 130, 70}, radius, kRed);
    c.surface.Line(10, 51, 139, 79, 3, kRed, nullptr);
    EXPECT_TRUE(c.AllBlank());
}

TEST(GSurface, RectanglesFillWholePixelsAndOutlineInside)
{
    struct Case {
        const char* name;
        RECT rect;
        int lit;
        int left, right;  // lit columns on row 15
    };
    // RECT edges give a half-open span: plain 10..20 lights columns and rows 10..19, which makes
    // 100 pixels.
    const Case fills[] = {
        {"plain", {10, 10, 20, 20}, 100, 10, 19},
        {"right before left", {20, 10, 10, 20}, 120, 9, 20},
        {"bottom above top", {10, 20, 20, 10}, 0, -1, -1},
    };
    for (const Case& k : fills) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas c(PixelFormatBGR24, true);
        c.surface.FillRect(k.rect, kRed);
        EXPECT_EQ(c.CountLit(), k.lit);
        if (k.lit) {
            EXPECT_EQ(c.Pixel(k.left, 15), kRed);
            EXPECT_EQ(c.Pixel(k.right, 15), kRed);
        }
    }

    SurfaceCanvas c(PixelFormatBGRA32, false);
    // A 1-wide outline lies inside the rectangle on pixels 0..9; the border ring is 100 − 8 × 8 =
    // 36 pixels.
    c.surface.Rect(RECT{0, 0, 10, 10}, 1, kRed, nullptr);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            bool edge = i == 0 || i == 9 || j == 0 || j == 9;
            EXPECT_EQ(c.IsBlank(i, j), !edge) << i << "," << j;
        }
    EXPECT_EQ(c.CountLit(), 36);

    // A radius in x only keeps square corners: the row fill.
    SurfaceCanvas r(PixelFormatBGRA32, false);
    // These eight values give radius 5 in x only; with zero y radii the corners stay square and
    // the fill covers all 100 pixels.
    RoundRectRadius rx{5, 0, 5, 0, 5, 0, 5, 0};
    r.surface.FillRoundRect(RECT{10, 10, 20, 20}, rx, kRed);
    EXPECT_EQ(r.Pixel(10, 10), kRed);
    EXPECT_EQ(r.CountLit(), 100);
    RoundRectRadius round{};
    // Radius 5 on both axes rounds the corners, so corner pixel (10, 10) stays blank while the
    // centre is filled.
    set_round_rect_radius(&round, 5, 5);
    SurfaceCanvas rr(PixelFormatBGRA32, false);
    rr.surface.FillRoundRect(RECT{10, 10, 20, 20}, round, kRed);
    EXPECT_TRUE(rr.IsBlank(10, 10));
    EXPECT_EQ(rr.Pixel(15, 15), kRed);
}

TEST(GSurface, EmptyShapesDrawNothing)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // Each call is degenerate in one way: a zero x radius, a zero pen width, a zero arc pen width,
    // a zero-length line, a colour with alpha 0, an empty path and a default PathTransInfo.
    c.surface.FillEllipse(20, 15, 0, 5, kRed);
    c.surface.Ellipse(20, 15, 5, 5, 0, kRed, nullptr);
    c.surface.Arc(20, 15, 5, 5, 0, 1, 0, kRed, nullptr);
    c.surface.Line(1, 1, 1, 1, 1, kRed, nullptr);
    c.surface.FillRect(RECT{0, 0, 40, 30}, GColor(1, 2, 3, 0));
    GPathStorage empty;
    c.surface.FillPath(Info(empty), kRed, 0);
    c.surface.FillPath(PathTransInfo(), kRed, 0);
    EXPECT_TRUE(c.AllBlank());

    GSurface unattached;
    // A default-constructed surface has no pixel memory attached; the fill must simply return.
    unattached.FillRect(RECT{0, 0, 4, 4}, kRed);  // no buffer: nothing, and no crash
}

TEST(GSurface, FullTurnArcDrawsTheWholeEllipse)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // The arguments run centre, radii, start angle, end angle 2π, then pen width 1.
    c.surface.Arc(20, 15, 10, 10, 0, 2 * M_PI, 1, kRed, nullptr);
    // Centre (20.5, 15.5): the ring passes through the pixel centres 10 away on both axes.
    for (auto [x, y] : {std::pair{30, 15}, {10, 15}, {20, 25}, {20, 5}})
        EXPECT_FALSE(c.IsBlank(x, y)) << x << "," << y;
    // The centre pixel stays blank, because the arc is stroked as a ring, not filled.
    EXPECT_TRUE(c.IsBlank(20, 15));
}

// An ellipse wholly beside the clip box or wholly round it is not stroked at all; what the clip
// box shows of any other is what it shows of the whole ellipse (within two levels, the rounding
// of the clipped edges and dash phases): rings only just reaching a corner or an edge, wide and dashed pens, flat
// ones, at pixel ratios above and below 1.
TEST(GSurface, EllipsesInAClipBoxShowWhatTheWholeEllipseShows)
{
    const RECT clip{10, 8, 26, 20};
    LineStyle dashed{PenDash, LineCapButt, 0, 0};
    // Allows each channel to differ by two levels, which absorbs rounding at the clipped edges and
    // in dash phases.
    auto close = [](GColor a, GColor b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 &&
               std::abs(a.a - b.a) <= 2;
    };
    int shown = 0, hidden = 0;
    for (double ratio : {1.0, 2.0, 0.75}) {
        // Device pixels wholly inside the clip box, and wholly outside it; the edge's are left out.
        const int l1 = int(std::floor(clip.left * ratio)), l2 = int(std::ceil(clip.left * ratio));
        const int t1 = int(std::floor(clip.top * ratio)), t2 = int(std::ceil(clip.top * ratio));
        const int r1 = int(std::floor(clip.right * ratio)), r2 = int(std::ceil(clip.right * ratio));
        const int b1 = int(std::floor(clip.bottom * ratio)), b2 = int(std::ceil(clip.bottom * ratio));
        // The sweep covers 3 ratios × 3 centres × 8 x radii × 2 y radii × 3 widths × 2 styles, 864
        // drawings in all.
        for (POINT c : {POINT{0, 0}, POINT{18, 14}, POINT{40, 30}})
            for (int rx : {3, 9, 12, 13, 15, 17, 21, 26})
                for (int ry : {rx, rx / 2 + 1})
                    for (int w : {1, 3, 6})
                        for (LineStyle* style : {static_cast<LineStyle*>(nullptr), &dashed}) {
                            SurfaceCanvas whole(PixelFormatBGRA32, false, 80, 60);
                            SurfaceCanvas part(PixelFormatBGRA32, false, 80, 60);
                            whole.surface.SetPixelRatio(ratio);
                            part.surface.SetPixelRatio(ratio);
                            part.surface.SetClipBox(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                                                    false);
                            whole.surface.Ellipse(c.x, c.y, rx, ry, w, kRed, style);
                            part.surface.Ellipse(c.x, c.y, rx, ry, w, kRed, style);
                            bool same = true;
                            for (int y = 0; y < 60; ++y)
                                for (int x = 0; x < 80; ++x) {
                                    // Pixels fully inside the box must match the whole ellipse;
                                    // pixels fully outside must be blank.
                                    if (x >= l2 && x < r1 && y >= t2 && y < b1)
                                        same = same && close(part.Pixel(x, y), whole.Pixel(x, y));
                                    else if (x < l1 || x >= r2 || y < t1 || y >= b2)
                                        same = same && part.IsBlank(x, y);
                                }
                            EXPECT_TRUE(same) << ratio << ": " << c.x << "," << c.y << " r " << rx << "," << ry << " w "
                                              << w << (style ? " dashed" : "");
                            (part.AllBlank() ? hidden : shown) += 1;
                        }
    }
    // Both counts must exceed 100, so the sweep really exercises both ellipses that show in the
    // box and ellipses the box hides.
    EXPECT_GT(shown, 100);
    EXPECT_GT(hidden, 100);
}

TEST(GSurface, CheckedBoxFillsWithItsOwnBlue)
{
    // The scale is set before drawing so that the expected pixel positions of the box below hold.
    set_system_point_dpi_scale(1.0);
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // The third argument is the state: 1 fills the box with the fixed blue (81, 162, 253),
    // whatever colour is passed.
    c.surface.DrawCheckBox(RECT{0, 0, 20, 20}, GColor(0, 0, 0, 255), 1, 7);
    EXPECT_EQ(c.Pixel(5, 6), GColor(81, 162, 253, 255));  // inside the box, away from the tick
    EXPECT_TRUE(c.IsBlank(2, 2));                         // the box is 3..17

    SurfaceCanvas partly(PixelFormatBGRA32, false);
    // State 0 fills an inner square with the passed colour and leaves a blank gap inside the
    // outline.
    partly.surface.DrawCheckBox(RECT{0, 0, 20, 20}, GColor(9, 9, 9, 255), 0, 7);
    EXPECT_EQ(partly.Pixel(10, 10), GColor(9, 9, 9, 255));
    EXPECT_TRUE(partly.IsBlank(5, 10));  // between the outline and the inner square

    SurfaceCanvas unchecked(PixelFormatBGRA32, false);
    unchecked.surface.DrawCheckBox(RECT{0, 0, 20, 20}, GColor(9, 9, 9, 255), 2, 7);
    // State 2 draws only the outline, whose side is 14 pixels: 4 × 14 − 4 shared corners = 52
    // pixels.
    EXPECT_EQ(unchecked.CountLit(), 14 * 4 - 4);  // the outline only
}

TEST(GSurface, ExpandButtonsAndSpringDrawTheirSymbols)
{
    SurfaceCanvas minus(PixelFormatBGRA32, false), plus(PixelFormatBGRA32, false);
    minus.surface.DrawExpandButton(POINT{10, 10}, 4, false, kRed);
    plus.surface.DrawExpandButton(POINT{10, 10}, 4, true, kRed);
    EXPECT_FALSE(minus.IsBlank(6, 6));  // box corner
    EXPECT_FALSE(minus.IsBlank(10, 10));
    EXPECT_TRUE(minus.IsBlank(10, 8));
    EXPECT_FALSE(plus.IsBlank(10, 8));  // the vertical bar

    SurfaceCanvas tri(PixelFormatBGRA32, false);
    tri.surface.DrawExpandTriButton(POINT{10, 10}, 5, true, kRed);
    EXPECT_FALSE(tri.IsBlank(9, 10));
    EXPECT_TRUE(tri.IsBlank(15, 10));

    SurfaceCanvas spring(PixelFormatBGRA32, false), bar(PixelFormatBGRA32, false);
    spring.surface.DrawSpring(RECT{0, 0, 40, 20}, true, true, kRed);
    bar.surface.DrawSpring(RECT{0, 0, 40, 20}, true, false, kRed);
    EXPECT_FALSE(spring.IsBlank(3, 5));  // left stop
    EXPECT_FALSE(bar.IsBlank(20, 9));    // the bar between the stops
    // The fourth argument alone changes the drawing, so the two buffers must differ.
    EXPECT_NE(spring.memory, bar.memory);
}

TEST(GSurface, ShadowModeDrawsIntoTheShadowBufferAndADisabledShadowDrawsNothing)
{
    SurfaceCanvas c(PixelFormatRGB24, false);
    ShadowInfo shadow;
    shadow.colour = GColor(0, 0, 0, 200);
    // SelectShadow returns the previously selected shadow, which is none here; from then on
    // drawing goes to the shadow buffer, not the canvas.
    EXPECT_EQ(c.surface.SelectShadow(&shadow), nullptr);
    c.surface.FillRect(RECT{10, 10, 20, 20}, kRed);
    EXPECT_TRUE(c.AllBlank());
    unsigned char* buffer = GSurfaceTestAccess::ShadowBuffer(c.surface);
    ASSERT_NE(buffer, nullptr);
    // The shadow buffer is BGRA, in rows of 4-byte pixels; the shadow's own colour is used.
    const unsigned char* p = buffer + 15 * GSurfaceTestAccess::ShadowStride(c.surface) + 15 * 4;
    // Alpha equals the shadow's 200 and red is the shadow's black 0, not kRed's 200, while
    // useColour keeps its initial value.
    EXPECT_EQ(p[3], 200);
    EXPECT_EQ(p[2], 0);
    // The dirty rectangle tracks what was drawn into the shadow buffer: here the square from 10 to
    // 20.
    RECT dirty = GSurfaceTestAccess::ShadowDirtyRect(c.surface);
    EXPECT_EQ(dirty.left, 10);
    EXPECT_EQ(dirty.bottom, 20);

    shadow.useColour = 0;  // keep the shape's colour, scale its alpha
    c.surface.FillRect(RECT{0, 0, 2, 2}, kRed);
    // The shape's red 200, blended over zero at coverage 200, gives 200 × 200 = 40000 >> 8 = 156.
    EXPECT_EQ(buffer[2], (200 * 200) >> 8);  // red 200 at alpha trunc(255 * 200 / 255) over zero
    EXPECT_EQ(buffer[3], 200);

    shadow.enabled = 0;
    SurfaceCanvas off(PixelFormatBGRA32, false);
    off.surface.SelectShadow(&shadow);
    off.surface.FillRect(RECT{0, 0, 10, 10}, kRed);
    off.surface.Line(0, 5, 10, 5, 1, kRed, nullptr);
    EXPECT_TRUE(off.AllBlank());
    // A disabled shadow swallows both the fill and the line, and no buffer is ever allocated.
    EXPECT_EQ(GSurfaceTestAccess::ShadowBuffer(off.surface), nullptr);
}

TEST(GSurface, ReattachingKeepsTheShadowBufferOnlyForTheSameGeometry)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    ShadowInfo shadow;
    c.surface.SelectShadow(&shadow);
    c.surface.FillRect(RECT{0, 0, 4, 4}, kRed);
    unsigned char* buffer = GSurfaceTestAccess::ShadowBuffer(c.surface);
    ASSERT_NE(buffer, nullptr);

    // Attaching again with the same 40 × 30 geometry keeps the same shadow buffer pointer, but
    // deselects the shadow.
    c.surface.AttchFormat(c.memory.data(), 40, 30, c.rowBytes, 32, nullptr);
    EXPECT_EQ(GSurfaceTestAccess::ShadowBuffer(c.surface), buffer);
    c.surface.FillRect(RECT{0, 0, 4, 4}, kRed);  // the shadow was deselected
    EXPECT_EQ(c.Pixel(0, 0), kRed);

    // A different width drops the buffer.
    c.surface.AttchFormat(c.memory.data(), 20, 30, c.rowBytes, 32, nullptr);
    EXPECT_EQ(GSurfaceTestAccess::ShadowBuffer(c.surface), nullptr);
}

namespace {

// Records every clip change handed to the painter, so the test can check how many calls arrived
// and with what values.
class RecordingPainter : public GSurfacePainter {
public:
    void SetPainterClipRect(int x, int y, int w, int h, bool scoped, int ox, int oy) override
    {
        calls.push_back({x, y, w, h, scoped, ox, oy});
    }
    struct Call {
        int x, y, w, h;
        bool scoped;
        int ox, oy;
    };
    std::vector<Call> calls;
};

}  // namespace

TEST(GSurface, ClipChangesReachThePainterWithTheOrigin)
{
    RecordingPainter painter;
    unsigned char pixels[40 * 30 * 4];
    GSurface s(pixels, 40, 30, 160, 32, &painter);
    // The origin change alone sends the first call: logical x 5, not scoped.
    s.SetViewportOrg(-5, -6);
    // The clip box sends the second call, scoped, carrying the origin's y of −6; exactly two calls
    // are expected in all.
    s.SetClipBox(1, 2, 3, 4, true);
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[0].x, 5);
    EXPECT_FALSE(painter.calls[0].scoped);
    EXPECT_EQ(painter.calls[1].h, 4);
    EXPECT_TRUE(painter.calls[1].scoped);
    EXPECT_EQ(painter.calls[1].oy, -6);
    EXPECT_EQ(s.PlatformPainter(), &painter);
    // SelectFontObject(nullptr) returns nullptr here, as no font was selected before.
    EXPECT_EQ(s.SelectFontObject(nullptr), nullptr);
}

TEST(ClipBoxSurface, GuardsNestAndRestoreExactly)
{
    unsigned char pixels[40 * 30 * 4];
    GSurface s(pixels, 40, 30, 160, 32, nullptr);
    s.SetClipBox(2, 3, 20, 10, false);
    int x, y, w, h;
    {
        RECT r{-5, 4, 10, 8};
        // With flag 0 the rectangle replaces the box, with its left raised to 0, rather than being
        // intersected with the box 2..22.
        ClipBoxSurface guard(&s, &r, 0);
        s.GetClipBox(&x, &y, &w, &h);
        EXPECT_EQ(x, 0);  // left raised to 0, right kept
        EXPECT_EQ(w, 10);
        {
            RECT disjoint{30, 20, 35, 25};
            // With flag 1 the rectangle is intersected with the current box; when the two are
            // disjoint, the rectangle itself is used.
            ClipBoxSurface inner(&s, &disjoint, 1);  // no overlap: the rectangle itself
            s.GetClipBox(&x, &y, &w, &h);
            EXPECT_EQ(x, 30);
            EXPECT_EQ(w, 5);
        }
        // Leaving the inner scope restores the guard's box, which starts at x 0.
        s.GetClipBox(&x, &y, &w, &h);
        EXPECT_EQ(x, 0);
        RECT overlap{5, 5, 30, 30};
        // Overlapping the guard's 0..10 box gives 5..10, a width of 5.
        ClipBoxSurface cut(&s, &overlap, 1);
        s.GetClipBox(&x, &y, &w, &h);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(w, 5);  // cut to the guard's box 0..10
        // ReleaseClip restores the earlier box right away, so the destructors at scope exit leave
        // the box of (1, 1, 1, 1) set below untouched.
        cut.ReleaseClip();
        guard.ReleaseClip();
        guard.ReleaseClip();  // a second release does nothing
        s.SetClipBox(1, 1, 1, 1, false);
    }
    s.GetClipBox(&x, &y, &w, &h);
    EXPECT_EQ(x, 1);  // released guards restore nothing more

    {
        // A null rectangle with flag 0 opens the whole 40-pixel-wide surface until the guard goes
        // out of scope.
        ClipBoxSurface whole(&s, nullptr, 0);
        s.GetClipBox(&x, &y, &w, &h);
        EXPECT_EQ(w, 40);
    }
    s.GetClipBox(&x, &y, &w, &h);
    // The guard's destructor put back the one-pixel box set inside the earlier block.
    EXPECT_EQ(w, 1);
}
