/*
 * Paints markers on fresh RGB24 canvases and measures the lit pixels. The static paint calls are
 * checked for scaling, colour, clipping and shape. PtInMarkShape is checked for hit tests. A
 * GStyleMarkShape object is checked for attribute parsing and for using its stored style and size.
 */
#include "graphics/GStyleMarkShape.h"

#include "surface/SurfaceCanvas.h"

#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// Starts inverted, so a canvas with nothing lit gives right < left.
struct LitBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

LitBox FindLit(SurfaceCanvas& canvas)
{
    LitBox box;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (!canvas.IsBlank(x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

const RECT kWhole{0, 0, 40, 30};

}  // namespace

TEST(GStyleMarkShape, FilledMarkersScaleWithThePointScaleAndOutlinesDoNot)
{
    // Only the fill is scaled: 5 × 1.5 = 7.5 rounds to 8, giving the box (12, 7)-(28, 23) with
    // last lit pixels at 27 and 22. The outline keeps size 5 and stays near 15..25 by 10..20.
    ScopedPointScale scale(1.5);
    SurfaceCanvas filled(PixelFormatRGB24, false), outline(PixelFormatRGB24, false);
    // Size 5 at 1.5 is 7.5, rounded to 8: the box (12, 7)-(28, 23).
    GStyleMarkShape::PaintMarkShape(&filled.surface, 20, 15, MarkShapeRect, 5, 0xFFFFFF, kWhole, nullptr);
    LitBox f = FindLit(filled);
    EXPECT_EQ(f.left, 12);
    EXPECT_EQ(f.top, 7);
    EXPECT_EQ(f.right, 27);
    EXPECT_EQ(f.bottom, 22);

    GStyleMarkShape::PaintMarkShapeBorder(&outline.surface, 20, 15, MarkShapeRect, 5, 1, 0xFFFFFF, kWhole, nullptr);
    LitBox o = FindLit(outline);
    EXPECT_GE(o.left, 14);
    EXPECT_LE(o.right, 25);
    EXPECT_GE(o.top, 9);
    EXPECT_LE(o.bottom, 20);
}

TEST(GStyleMarkShape, MarkersPaintWithAlpha200WhateverTheColourSays)
{
    // Both colours must match red painted at alpha 200. This shows that red sits in the low byte
    // and that the top byte is not used as alpha.
    SurfaceCanvas reference(PixelFormatRGB24, false);
    reference.surface.FillRect(RECT{0, 0, 40, 30}, GColor(255, 0, 0, 200));
    for (uint32_t colour : {0x000000FFu, 0xFF0000FFu}) {
        SCOPED_TRACE(colour);
        SurfaceCanvas canvas(PixelFormatRGB24, false);
        GStyleMarkShape::PaintMarkShape(&canvas.surface, 20, 15, MarkShapeRect, 5, colour, kWhole, nullptr);
        EXPECT_EQ(canvas.Pixel(20, 15), reference.Pixel(20, 15));
        EXPECT_LT(canvas.Pixel(20, 15).r, 255);
    }
}

TEST(GStyleMarkShape, MarkersOutsideTheAreaOrDirtyRegionDrawNothing)
{
    const RECT farAway{100, 100, 200, 200};
    RECT dirtyElsewhere{300, 300, 310, 310}, dirtyOver{0, 0, 150, 150};
    struct Case {
        const char* name;
        TypeMarkShape style;
        const RECT& area;
        RECT* dirty;
        bool drawn;
    } cases[] = {
        {"style none", MarkShapeNone, kWhole, nullptr, false},
        {"triangle off the area", MarkShapeTriangle, farAway, nullptr, false},
        {"rect off the area", MarkShapeRect, farAway, nullptr, false},
        {"circle off the area", MarkShapeCircle, farAway, nullptr, false},
        {"cross off the area", MarkShapeCross, farAway, nullptr, false},
        {"diamond off the area", MarkShapeDiamond, farAway, nullptr, false},
        {"star ignores the area", MarkShapeStar, farAway, nullptr, true},
        {"dirty region misses the area", MarkShapeRect, kWhole, &dirtyElsewhere, false},
        {"dirty region meets the area", MarkShapeRect, kWhole, &dirtyOver, true},
        {"no dirty region", MarkShapeDiamond, kWhole, nullptr, true},
    };
    // A marker whose box misses the area is skipped, except a star. A dirty region that misses the
    // area also stops drawing, while a null dirty region does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCanvas canvas(PixelFormatRGB24, false);
        GStyleMarkShape::PaintMarkShape(&canvas.surface, 20, 15, c.style, 5, 0xFFFFFF, c.area, c.dirty);
        EXPECT_EQ(canvas.CountLit() > 0, c.drawn);
    }
}

TEST(GStyleMarkShape, EveryStyleFillsAndOutlinesAroundItsCentre)
{
    // Walks the styles by integer from triangle to star, so the loop needs those enum values to be
    // contiguous.
    for (int style = MarkShapeTriangle; style <= MarkShapeStar; ++style) {
        SCOPED_TRACE(style);
        SurfaceCanvas filled(PixelFormatRGB24, false), outline(PixelFormatRGB24, false);
        GStyleMarkShape::PaintMarkShape(&filled.surface, 20, 15, TypeMarkShape(style), 6, 0xFFFFFF, kWhole, nullptr);
        GStyleMarkShape::PaintMarkShapeBorder(&outline.surface, 20, 15, TypeMarkShape(style), 6, 1, 0xFFFFFF, kWhole,
                                              nullptr);
        for (SurfaceCanvas* canvas : {&filled, &outline}) {
            LitBox box = FindLit(*canvas);
            EXPECT_GT(canvas->CountLit(), 10);
            EXPECT_GE(box.left, 12);
            EXPECT_LE(box.right, 28);
            EXPECT_GE(box.top, 6);
            EXPECT_LE(box.bottom, 24);
        }
        // An outline leaves the centre clear except where a cross's lines meet.
        EXPECT_EQ(outline.IsBlank(20, 15), style != MarkShapeCross);
    }
}

TEST(GStyleMarkShape, HitTestUsesTheShapeForTriangleCircleAndDiamond)
{
    struct Case {
        const char* name;
        TypeMarkShape style;
        POINT pt;
        int hit;
    } cases[] = {
        {"triangle apex", MarkShapeTriangle, {50, 40}, 1},
        {"triangle box corner", MarkShapeTriangle, {41, 41}, 0},
        {"triangle-down uses the box", MarkShapeTriangleDown, {50, 60}, 1},
        {"triangle-down box corner", MarkShapeTriangleDown, {41, 41}, 1},
        {"circle at the radius", MarkShapeCircle, {56, 58}, 1},
        {"circle one past the radius", MarkShapeCircle, {61, 50}, 0},
        {"circle box corner", MarkShapeCircle, {59, 59}, 0},
        {"diamond inside", MarkShapeDiamond, {45, 50}, 1},
        {"diamond box corner", MarkShapeDiamond, {42, 42}, 0},
        {"rect corner", MarkShapeRect, {60, 60}, 1},
        {"rect just outside", MarkShapeRect, {61, 60}, 0},
        {"none uses the box", MarkShapeNone, {40, 40}, 1},
        {"star uses the box", MarkShapeStar, {59, 41}, 1},
    };
    // Centre (50, 50) and size 10 give the inclusive box 40..60. The circle hits at distance 10
    // (dx 6, dy 8) and misses at 11. The diamond needs |dx| + |dy| ≤ 10, so (45, 50) hits and (42,
    // 42) misses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GStyleMarkShape::PtInMarkShape(c.pt, 50, 50, c.style, 10), c.hit);
    }
}

TEST(GStyleMarkShape, AttributesSetTheStyleSizeAndColour)
{
    struct Case {
        const char* name;
        const char* value;
        TypeMarkShape style;
        double size;
        uint32_t colour;
    } cases[] = {
        {"mark-type", "square", MarkShapeDiamond, 5, 0x3B9214},  // unknown word: unchanged
        {"mark-type", "NONE", MarkShapeNone, 5, 0x3B9214},
        {"MARK-TYPE", "Triangle-Left", MarkShapeTriangleLeft, 5, 0x3B9214},
        {"r", "3*2", MarkShapeDiamond, 6, 0x3B9214},
        {"color", "#FF0000", MarkShapeDiamond, 5, 0x0000FF},
        {"Mark-Color", "#00FF00", MarkShapeDiamond, 5, 0x00FF00},
        {"color", "not a colour", MarkShapeDiamond, 5, 0x3B9214},
        {"radius", "9", MarkShapeDiamond, 5, 0x3B9214},  // other names are ignored
    };
    // Each case starts from a diamond with size 5 and colour 0x3B9214. The value "3*2" for r gives
    // 6, and "#FF0000" is stored as 0x0000FF.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        GStyleMarkShape mark;
        mark.SetMarkStyle(MarkShapeDiamond);
        mark.ShellMarkAttribute(TnStringA(c.name), TnStringA(c.value));
        EXPECT_EQ(mark.GetMarkStyle(), c.style);
        EXPECT_DOUBLE_EQ(mark.GetMarkSize(), c.size);
        EXPECT_EQ(mark.GetMarkColor(), c.colour);
    }
}

TEST(GStyleMarkShape, StoredMarkerPaintsAndHitTestsWithItsTruncatedSize)
{
    GStyleMarkShape mark;
    // Style none hit tests against a box of 5, so (5, 5) is a corner hit.
    EXPECT_EQ(mark.OnPtInMarkShape(POINT{5, 5}, 0, 0), 1);  // style none: the default box of 5
    mark.SetMarkStyle(MarkShapeCircle);
    // The size 4.9 is used as 4, so the circle hits at distance 4 and misses at 5.
    mark.SetMarkSize(4.9);
    EXPECT_EQ(mark.OnPtInMarkShape(POINT{4, 0}, 0, 0), 1);
    EXPECT_EQ(mark.OnPtInMarkShape(POINT{5, 0}, 0, 0), 0);

    SurfaceCanvas small(PixelFormatRGB24, false), large(PixelFormatRGB24, false);
    mark.OnPaintMarkShape(&small.surface, 20, 15, kWhole, nullptr);
    // The explicit size 8 replaces the stored size for this call, so it lights more pixels.
    mark.OnPaintMarkShape(&large.surface, 20, 15, 8, kWhole, nullptr);
    EXPECT_GT(small.CountLit(), 0);
    EXPECT_GT(large.CountLit(), small.CountLit());
}
