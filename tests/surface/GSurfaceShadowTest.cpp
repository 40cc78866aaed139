#include "surface/GSurface.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/ShadowInfo.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

const GColor kWhite(255, 255, 255, 255);
const GColor kBlack(0, 0, 0, 255);

struct Layout {
    int format;
    bool bottomUp;
};

const Layout kLayouts[] = {{PixelFormatRGB24, false}, {PixelFormatBGR24, true},   {PixelFormatRGBA32, false},
                           {PixelFormatBGRA32, true}, {PixelFormatABGR32, false}, {PixelFormatARGB32, true}};

std::string LayoutName(const Layout& l)
{
    const char* const names[] = {"rgb24", "bgr24", "rgba32", "bgra32", "abgr32", "argb32"};
    return std::string(names[l.format]) + (l.bottomUp ? " bottom-up" : " top-down");
}

void Paint(SurfaceCanvas& c, GColor colour)
{
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.SetPixel(x, y, colour);
}

ShadowInfo Shadow(int offset, int spread, int blurX, int blurY)
{
    ShadowInfo s;
    s.offsetX = s.offsetY = offset;
    s.spreadX = s.spreadY = spread;
    s.blurX = blurX;
    s.blurY = blurY;
    s.colour = kBlack;
    return s;
}

// The inclusive box of the pixels that differ from `background`, and how many they are.
struct Changed {
    RECT box{1000, 1000, -1, -1};
    int count = 0;
};

Changed ChangedFrom(SurfaceCanvas& c, GColor background)
{
    Changed out;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            GColor p = c.Pixel(x, y);
            if (p == background)
                continue;
            ++out.count;
            out.box.left = std::min<LONG>(out.box.left, x);
            out.box.top = std::min<LONG>(out.box.top, y);
            out.box.right = std::max<LONG>(out.box.right, x);
            out.box.bottom = std::max<LONG>(out.box.bottom, y);
        }
    return out;
}

void ExpectBox(const RECT& got, const RECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

}  // namespace

TEST(GSurfaceShadow, DrawingModeCompositesThePlacedShapeWhenItEnds)
{
    struct Case {
        const char* name;
        int spread;
        RECT square;  // the opaque black result, right and bottom exclusive
    };
    // The square (10, 10)-(20, 20) keeps its centre (15, 15), each side moves in by the spread,
    // then everything moves by the offset (4, 4).
    const Case cases[] = {{"no spread", 0, {14, 14, 24, 24}},
                          {"spread 2", 2, {16, 16, 22, 22}},
                          {"negative spread grows", -2, {12, 12, 26, 26}}};
    for (const Case& k : cases)
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(std::string(k.name) + ", " + LayoutName(l));
            SurfaceCanvas c(l.format, l.bottomUp, 40, 40);
            Paint(c, kWhite);
            ShadowInfo s = Shadow(4, k.spread, 0, 0);
            GPathStorage square = BoxPath(10, 10, 20, 20);
            c.surface.BeginShadow(&s);
            c.surface.FillPath(Info(square), GColor(200, 30, 30, 255), 0);
            c.surface.EndShadow(nullptr);

            Changed changed = ChangedFrom(c, kWhite);
            ExpectBox(changed.box, RECT{k.square.left, k.square.top, k.square.right - 1, k.square.bottom - 1});
            EXPECT_EQ(changed.count, (k.square.right - k.square.left) * (k.square.bottom - k.square.top));
            EXPECT_EQ(c.Pixel(k.square.left, k.square.top), kBlack);
            EXPECT_EQ(c.Pixel(k.square.right - 1, k.square.bottom - 1), kBlack);
            EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
            EXPECT_EQ(c.surface.SelectShadow(nullptr), nullptr);  // drawing mode has ended
        }
}

TEST(GSurfaceShadow, BlurSoftensTheEdgesAcrossTheGrownArea)
{
    SurfaceCanvas c(PixelFormatBGRA32, false, 40, 40);
    Paint(c, kWhite);
    ShadowInfo s = Shadow(4, 0, 5, 5);
    GPathStorage square = BoxPath(10, 10, 20, 20);
    c.surface.BeginShadow(&s);
    c.surface.FillPath(Info(square), kBlack, 0);
    c.surface.EndShadow(nullptr);

    // The placed square (14, 14)-(24, 24) grown by 5: every pixel of it changes (even where the
    // shadow is empty, the composite scales by 255 / 256), nothing outside it does.
    Changed changed = ChangedFrom(c, kWhite);
    ExpectBox(changed.box, RECT{9, 9, 28, 28});
    EXPECT_EQ(changed.count, 20 * 20);
    // Dark in the middle, lightening steadily over the edge.
    EXPECT_LT(c.Pixel(19, 19).r, 40);
    for (int x = 19; x < 28; ++x) {
        SCOPED_TRACE(x);
        EXPECT_LE(c.Pixel(x, 19).r, c.Pixel(x + 1, 19).r);
    }
    EXPECT_GT(c.Pixel(14, 19).r, 40);  // the edge itself is soft
    EXPECT_LT(c.Pixel(14, 19).r, 220);
    EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
}

TEST(GSurfaceShadow, EndingWithAPathCompositesOnlyInsideItAndDiscardsTheRest)
{
    SurfaceCanvas c(PixelFormatRGBA32, true, 40, 40);
    Paint(c, kWhite);
    ShadowInfo s = Shadow(4, 0, 3, 3);
    GPathStorage square = BoxPath(10, 10, 20, 20), leftHalf = BoxPath(0, 0, 19, 40);
    c.surface.BeginShadow(&s);
    c.surface.FillPath(Info(square), kBlack, 0);
    PathTransInfo clipTo = Info(leftHalf);
    c.surface.EndShadow(&clipTo);

    // Touched area (11, 11)-(26, 26); the path keeps columns 11 to 18 of it.
    Changed changed = ChangedFrom(c, kWhite);
    ExpectBox(changed.box, RECT{11, 11, 18, 26});
    EXPECT_LT(c.Pixel(17, 19).r, 100);
    EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
}

TEST(GSurfaceShadow, FillShadowBlursAroundTheShapesCells)
{
    struct Case {
        const char* name;
        int blurX, blurY;
        RECT changed;  // inclusive
    };
    // The shape covers columns and rows 15 to 24 (its right and bottom edges half cover 24). The
    // area runs the blur radius past them on every side; with no blur it is the covered cells.
    const Case cases[] = {{"blur 10 by 2", 10, 2, {5, 13, 34, 26}}, {"no blur", 0, 0, {15, 15, 24, 24}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas c(PixelFormatBGRA32, false, 40, 40);
        Paint(c, kWhite);
        ShadowInfo s = Shadow(0, 0, k.blurX, k.blurY);
        s.enabled = 0;       // only drawing mode reads the enabled flag
        s.useColour = 0;     // and the colour rule
        GPathStorage shape = BoxPath(15, 15, 24.5, 24.5);
        c.surface.FillShadow(&s, Info(shape));

        Changed changed = ChangedFrom(c, kWhite);
        ExpectBox(changed.box, k.changed);
        EXPECT_EQ(changed.count, (k.changed.right - k.changed.left + 1) * (k.changed.bottom - k.changed.top + 1));
        EXPECT_LT(c.Pixel(19, 19).r, 128);
        EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    }
}

// A window repaints part of itself with the clip box on the dirty rectangle, or into a buffer of
// that rectangle alone: a shadow there is the one a paint of the whole window shows, blurred from
// the whole shape and not from the part inside the rectangle; one that reaches past the buffer's
// edge is blurred from the shape beyond it as well.
TEST(GSurfaceShadow, FillShadowInsideAClipBoxIsTheWholeShadowThere)
{
    struct Case {
        const char* name;
        int offset, spread, blur;
        bool inset;
        RECT box;     // the repainted rectangle
        double turn;  // the angle of the path's own transform, if it has one
    };
    // A shape turned by its path's transform: the silhouette's covered pixels in a column or row
    // through a corner start further in than those of the whole shape.
    const Case cases[] = {
        {"outer, the rectangle across the edge", 3, 0, 8, false, {40, 30, 70, 55}, 0},
        {"outer, the rectangle on the blur alone", 2, 1, 6, false, {68, 10, 80, 70}, 0},
        {"outer, the rectangle inside the shape", 0, 0, 10, false, {35, 25, 50, 35}, 0},
        {"inset, the rectangle across the edge", 2, 0, 5, true, {20, 15, 40, 45}, 0},
        {"outer, a thin row", 4, 0, 7, false, {0, 51, 100, 52}, 0},
        {"outer, turned, a thin column", 3, 1, 3, false, {36, 0, 37, 70}, 0.3},
        {"outer, turned, a thin row", 3, 1, 3, false, {0, 23, 100, 24}, 0.3},
        {"inset, turned, the rectangle across a corner", 2, 0, 5, true, {20, 8, 40, 30}, 0.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShadowInfo s = Shadow(k.offset, k.spread, k.blur, k.blur);
        s.inset = k.inset;
        GPathStorage shape = BoxPath(25.5, 18, 66, 50.5);
        PathTransformAffine turn(Transform2dRotation(k.turn));
        turn.GetTransform2d().translate(4, -6);
        if (k.turn != 0)
            shape.SetTransform(&turn);
        SurfaceCanvas whole(PixelFormatBGRA32, false, 100, 70);
        Paint(whole, kWhite);
        whole.surface.FillShadow(&s, Info(shape));

        SurfaceCanvas clipped(PixelFormatBGRA32, false, 100, 70);
        Paint(clipped, kWhite);
        clipped.surface.SetClipBox(k.box.left, k.box.top, k.box.right - k.box.left, k.box.bottom - k.box.top, true);
        clipped.surface.FillShadow(&s, Info(shape));

        SurfaceCanvas part(PixelFormatBGRA32, false, k.box.right - k.box.left, k.box.bottom - k.box.top);
        Paint(part, kWhite);
        part.surface.SetViewportOrg(-k.box.left, -k.box.top);
        part.surface.FillShadow(&s, Info(shape));

        int shaded = 0, differ = 0, outside = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x) {
                if (x < k.box.left || x >= k.box.right || y < k.box.top || y >= k.box.bottom) {
                    outside += clipped.Pixel(x, y) != kWhite;
                    continue;
                }
                const GColor want = whole.Pixel(x, y);
                shaded += want != kWhite;
                differ += clipped.Pixel(x, y) != want;
                differ += part.Pixel(x - k.box.left, y - k.box.top) != want;
            }
        EXPECT_GT(shaded, 0);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(outside, 0);
    }
}

// Shadow mode under a clip box (a repaint on a window's back buffer) or in a buffer of the dirty
// area alone, its origin moved (a window's per-paint buffer): the shapes drawn meanwhile cast,
// inside the area, the shadow a paint of the whole window shows there. Outer shadows composite
// the whole blurred area; inset ones composite through the outline given to EndShadow.
TEST(GSurfaceShadow, DrawingModeInsideAClipBoxIsTheWholeShadowThere)
{
    const RECT boxes[] = {{40, 30, 70, 55}, {64, 8, 80, 66}, {0, 51, 100, 52}, {20, 15, 40, 45}, {70, 20, 71, 69}};
    GPathStorage outline = BoxPath(22.5, 15, 78, 58.5);
    std::vector<uint8_t> grey(8 * 8 * 4, 128);
    GImage image;
    image.AttachOtherMemImage(grey.data(), 8, 8, 8 * 4, PixelFormatRGBA32);
    for (bool inset : {false, true})
        for (const RECT& box : boxes) {
            SCOPED_TRACE(testing::Message() << (inset ? "inset " : "outer ") << box.left << "," << box.top);
            ShadowInfo s = Shadow(3, 0, 7, 7);
            s.inset = inset;
            auto paint = [&](GSurface& surface) {
                surface.BeginShadow(&s);
                surface.FillRect(RECT{25, 18, 66, 50}, kBlack);
                RoundRectRadius radius{6, 6, 6, 6, 6, 6, 6, 6};
                surface.FillRoundRect(RECT{50, 35, 75, 60}, radius, kBlack);
                surface.FillEllipse(30, 52, 5, 5, kBlack);
                surface.DrawImageRect(60, 8, 12, 12, nullptr, &image, nullptr, nullptr);
                const PathTransInfo info = Info(outline);
                surface.EndShadow(inset ? &info : nullptr);
            };
            SurfaceCanvas whole(PixelFormatBGRA32, false, 100, 70);
            Paint(whole, kWhite);
            paint(whole.surface);
            SurfaceCanvas clipped(PixelFormatBGRA32, false, 100, 70);
            Paint(clipped, kWhite);
            clipped.surface.SetClipBox(box.left, box.top, box.right - box.left, box.bottom - box.top, true);
            paint(clipped.surface);
            SurfaceCanvas part(PixelFormatBGRA32, false, box.right - box.left, box.bottom - box.top);
            Paint(part, kWhite);
            part.surface.SetViewportOrg(-box.left, -box.top);
            paint(part.surface);

            int shaded = 0, differ = 0, outside = 0;
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 100; ++x) {
                    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) {
                        outside += clipped.Pixel(x, y) != kWhite;
                        continue;
                    }
                    const GColor want = whole.Pixel(x, y);
                    shaded += want != kWhite;
                    differ += clipped.Pixel(x, y) != want;
                    differ += part.Pixel(x - box.left, y - box.top) != want;
                }
            EXPECT_GT(shaded, 0);
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(clipped.surface));
            EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(part.surface));
        }
}

TEST(GSurfaceShadow, InsetShadowDarkensABandInsideTheEdgeOnly)
{
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(LayoutName(l));
        SurfaceCanvas c(l.format, l.bottomUp, 40, 40);
        Paint(c, kWhite);
        ShadowInfo s = Shadow(0, 0, 0, 0);
        s.offsetY = 3;
        s.inset = 1;
        GPathStorage rect = BoxPath(10, 10, 30, 30);
        c.surface.FillShadow(&s, Info(rect));

        // The rim left where the shape moved down by 3 misses it: rows 10 to 12 inside.
        for (int y = 10; y < 13; ++y)
            EXPECT_EQ(c.Pixel(20, y), kBlack) << "row " << y;
        EXPECT_EQ(c.Pixel(20, 13), GColor(254, 254, 254, 255));  // empty shadow: scaled by 255 / 256
        EXPECT_EQ(c.Pixel(29, 29), GColor(254, 254, 254, 255));
        ExpectBox(ChangedFrom(c, kWhite).box, RECT{10, 10, 29, 29});
        EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    }
}

TEST(GSurfaceShadow, SecondBeginKeepsTheFirstShadowAndDeselectingDropsTheDrawing)
{
    SurfaceCanvas c(PixelFormatBGRA32, false, 40, 40);
    Paint(c, kWhite);
    ShadowInfo a = Shadow(4, 0, 0, 0), b = Shadow(10, 0, 0, 0);
    GPathStorage square = BoxPath(10, 10, 20, 20);
    c.surface.BeginShadow(&a);
    c.surface.BeginShadow(&b);
    c.surface.FillPath(Info(square), kBlack, 0);
    EXPECT_EQ(c.surface.SelectShadow(nullptr), &a);
    EXPECT_EQ(ChangedFrom(c, kWhite).count, 0);

    // What was drawn, at a's offset, waits in the shadow buffer.
    const unsigned char* buffer = GSurfaceTestAccess::ShadowBuffer(c.surface);
    int stride = GSurfaceTestAccess::ShadowStride(c.surface);
    EXPECT_EQ(buffer[14 * stride + 14 * 4 + 3], 255);
    EXPECT_EQ(buffer[20 * stride + 20 * 4 + 3], 255);
    EXPECT_EQ(buffer[24 * stride + 24 * 4 + 3], 0);
}

TEST(GSurfaceShadow, TwentyFourBitSurfacesGetFourBytePixelsInTheirOwnRows)
{
    for (const Layout& l : {Layout{PixelFormatRGB24, false}, Layout{PixelFormatBGR24, true}}) {
        SCOPED_TRACE(LayoutName(l));
        SurfaceCanvas c(l.format, l.bottomUp, 40, 40);
        Paint(c, kWhite);
        // Drawing and compositing reach the last pixel; the sanitizer sees any write past the end.
        // (The fill goes past the buffer so that its blur is black up to the edges.)
        ShadowInfo s = Shadow(0, 0, 3, 3);
        c.surface.BeginShadow(&s);
        c.surface.FillRect(RECT{-5, -5, 45, 45}, kBlack);
        c.surface.EndShadow(nullptr);
        GPathStorage corner = BoxPath(30, 30, 40, 40);
        c.surface.FillShadow(&s, Info(corner));

        // Rows of the shadow's frame: the buffer and the blur's reach on either side.
        EXPECT_EQ(std::abs(GSurfaceTestAccess::ShadowStride(c.surface)), (40 + 2 * 3) * 4);
        EXPECT_EQ(c.Pixel(39, 39), kBlack);
        EXPECT_EQ(c.Pixel(20, 20), kBlack);
        EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    }
}

TEST(GSurfaceShadow, StrokesInDrawingModeKeepTheShadowPastTheirVertices)
{
    struct Case {
        const char* name;
        void (*draw)(GSurface&);
        POINT outside;  // a stroked pixel beyond the box of the shape's vertices
    };
    // Each shape's vertices lie in (12, 12)-(28, 28); a width of 6 reaches 3 pixels past them, a
    // sharp miter join much further.
    const Case cases[] = {
        {"rectangle", [](GSurface& s) { s.Rect(RECT{12, 12, 28, 28}, 6, kBlack, nullptr); }, {10, 20}},
        {"ellipse", [](GSurface& s) { s.Ellipse(20, 20, 8, 8, 6, kBlack, nullptr); }, {29, 20}},
        {"miter join",
         [](GSurface& s) {
             GPathStorage wedge;
             wedge.PathMoveTo(12, 16);
             wedge.PathLineTo(28, 20);
             wedge.PathLineTo(12, 24);
             s.DrawPath(Info(wedge), kBlack, 4, nullptr);
         },
         {31, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SurfaceCanvas c(PixelFormatBGRA32, false, 40, 40);
        Paint(c, kWhite);
        ShadowInfo s = Shadow(0, 0, 0, 0);
        c.surface.BeginShadow(&s);
        k.draw(c.surface);
        c.surface.EndShadow(nullptr);

        EXPECT_LT(c.Pixel(k.outside.x, k.outside.y).r, 128);
        EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    }
}

// Edges lying exactly on pixel boundaries: the shadow area is the covered pixels grown by the
// blur on every side alike, and pixels past it keep their colour (compositing an empty shadow
// pixel would turn white 254).
TEST(GSurfaceShadow, ShadowAreaIsSymmetricForEdgesOnPixelBoundaries)
{
    for (int blur : {0, 3}) {
        SCOPED_TRACE(blur);
        SurfaceCanvas fill(PixelFormatBGRA32, false, 40, 40);
        Paint(fill, kWhite);
        ShadowInfo s = Shadow(0, 0, blur, blur);
        s.useColour = 0;
        GPathStorage shape = BoxPath(15, 15, 25, 25);  // covers 15 to 24
        fill.surface.FillShadow(&s, Info(shape));
        ExpectBox(ChangedFrom(fill, kWhite).box, RECT{15 - blur, 15 - blur, 24 + blur, 24 + blur});

        SurfaceCanvas stroke(PixelFormatBGRA32, false, 40, 40);
        Paint(stroke, kWhite);
        GPathStorage outline = BoxPath(16, 16, 24, 24);  // width 2: covers 15 to 24
        stroke.surface.BeginShadow(&s);
        stroke.surface.DrawPath(Info(outline), kBlack, 2, nullptr);
        stroke.surface.EndShadow(nullptr);
        ExpectBox(ChangedFrom(stroke, kWhite).box, RECT{15 - blur, 15 - blur, 24 + blur, 24 + blur});
    }
}
