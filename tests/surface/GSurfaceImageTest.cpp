/*
 * Tests GSurface drawing that goes beyond plain path fills. Covered are Clear, raster glyphs,
 * linear, radial and conic gradients, images with transforms, flips, rounded corners and ratio
 * fitting, copies within one buffer, pattern strokes and Gouraud triangles. Each test builds its
 * input in memory, draws onto a SurfaceCanvas and reads pixels back with Pixel or IsBlank.
 * Gradients are read through a 100-entry ramp whose entry i has red i, so a pixel's colour gives
 * its ramp index. The helpers MakeRamp, FillCanvas and TestImage serve only the tests after them;
 * the earlier tests build the same things inline.
 */
#include "surface/GSurface.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/GRasterGlyph.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(GSurfacePixels, ClearWritesEveryFormatsByteOrder)
{
    // The bytes one pixel must hold for colour (1, 2, 3, 4) in each layout. Only canvas.bytes of
    // them are compared, so the trailing 0 in the 24-bit row is filler.
    const struct { int format; uint8_t bytes[4]; } cases[] = {
        {PixelFormatRGBA32, {1, 2, 3, 4}}, {PixelFormatBGRA32, {3, 2, 1, 4}},
        {PixelFormatABGR32, {4, 3, 2, 1}}, {PixelFormatARGB32, {4, 1, 2, 3}}, {PixelFormatBGR24, {3, 2, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        SurfaceCanvas canvas(c.format, true);
        // Corners (0, 0) and (39, 29) lie outside this 5 x 5 clip box, yet both must take the
        // colour, so Clear ignores the clip.
        canvas.surface.SetClipBox(10, 10, 5, 5, false);
        canvas.surface.Clear(GColor(1, 2, 3, 4));
        EXPECT_EQ(memcmp(canvas.At(0, 0), c.bytes, size_t(canvas.bytes)), 0);
        EXPECT_EQ(memcmp(canvas.At(39, 29), c.bytes, size_t(canvas.bytes)), 0);
    }
}

TEST(GSurfacePixels, GlyphLandsAboveItsPointAndCentredInARectangle)
{
    // Eight bytes of all set bits make an 8 x 8 glyph with every pixel on.
    std::vector<uint8_t> rows(8, 0xFF);
    GRasterGlyph glyph(rows.data(), 8, 8);
    const GColor ink(9, 9, 9, 255);
    SurfaceCanvas a(PixelFormatBGRA32, false);
    // The point form puts the glyph's bottom edge on y 8: rows 0 to 7 are inked and row 8 is not.
    a.surface.GlyphRaster(0, 8, &glyph, ink);
    EXPECT_EQ(a.Pixel(0, 0), ink);
    EXPECT_EQ(a.Pixel(7, 7), ink);
    EXPECT_NE(a.Pixel(0, 8), ink);
    SurfaceCanvas b(PixelFormatBGRA32, false);
    // The rectangle form centres the 8 x 8 glyph in 16 x 16, at columns and rows 4 to 11.
    b.surface.GlyphRaster(RECT{0, 0, 16, 16}, &glyph, ink);
    EXPECT_EQ(b.Pixel(4, 4), ink);
    EXPECT_EQ(b.Pixel(11, 11), ink);
    EXPECT_NE(b.Pixel(3, 4), ink);
    EXPECT_NE(b.Pixel(12, 11), ink);
}

TEST(GSurfaceGradient, LinearRampIndexFollowsGradientX)
{
    // A 100-colour ramp whose entry i has red i; identity gradient transform.
    GradientStopsColors ramp;
    // 100 colours between the stops red 0 and red 100, so with the identity transform a pixel's
    // gradient x is its own column.
    ramp.SetColorsSize(100);
    ramp.AddColor(0, GColor(0, 0, 0, 255));
    ramp.AddColor(1, GColor(100, 0, 0, 255));
    ramp.BuildLutColorBuffer();
    GBrushGradientLinear brush;
    brush.SetGradientColors(&ramp);
    SurfaceCanvas c(PixelFormatRGBA32, false, 120, 4);
    GPathLinesStorage box;
    box.PathMoveTo(0, 0);
    box.PathLineTo(120, 0);
    box.PathLineTo(120, 4);
    box.PathLineTo(0, 4);
    PathTransInfo info;
    info.path = box.Path();
    c.surface.FillPathGradient(info, &brush);
    EXPECT_EQ(c.Pixel(50, 1), ramp[50]);  // centre 50.5
    EXPECT_EQ(c.Pixel(0, 1), ramp[0]);
    // Column 110 lies past the ramp's end and must take the last entry, 99, rather than wrap
    // around.
    EXPECT_EQ(c.Pixel(110, 1), ramp[99]);
}

TEST(GSurfaceImage, TenByTenImageIsCopiedExactlyAndFadesPastItsEdge)
{
    // The red byte is the byte offset cut to 8 bits, which wraps past 255. Pixel (4, 6) starts at
    // 256 and holds red 0, and the check below casts the same way.
    std::vector<uint8_t> memory(10 * 10 * 4);
    for (size_t i = 0; i < memory.size(); i += 4)
        memory[i] = uint8_t(i), memory[i + 1] = 7, memory[i + 2] = 9, memory[i + 3] = 255;
    GImage image;
    image.AttachOtherMemImage(memory.data(), 10, 10, 40, PixelFormatRGBA32);
    SurfaceCanvas c(PixelFormatRGBA32, false);
    GPathLinesStorage box;
    box.PathMoveTo(0, 0);
    box.PathLineTo(20, 0);
    box.PathLineTo(20, 20);
    box.PathLineTo(0, 20);
    PathTransInfo info;
    info.path = box.Path();
    // The path is 20 x 20 but the image is 10 x 10, so only the top-left quarter receives image
    // pixels.
    c.surface.DrawImage(info, &image, nullptr, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(c.Pixel(x, y), GColor(uint8_t((y * 10 + x) * 4), 7, 9, 255)) << x << "," << y;
    // Past the image's right edge the canvas keeps (0, 0, 0, 0), so the image is not repeated or
    // stretched.
    EXPECT_EQ(c.Pixel(10, 3), GColor(0, 0, 0, 0));

    // Half a pixel to the right: column 10 is half the last column, half transparency.
    SurfaceCanvas d(PixelFormatRGBA32, false);
    ImageStyle style;
    // Shifting by half a pixel leaves column 10 half covered by the image's last column.
    style.imageTransform = Transform2dTranslation(0.5, 0);
    d.surface.DrawImage(info, &image, nullptr, &style);
    EXPECT_NEAR(d.Pixel(10, 0).a, 128, 1);  // the interpolator steps in 1/256 pixels
}

namespace {

// A ramp of 100 colours whose entry i has red i.
void MakeRamp(GradientStopsColors& ramp)
{
    ramp.SetColorsSize(100);
    ramp.AddColor(0, GColor(0, 0, 0, 255));
    ramp.AddColor(1, GColor(100, 0, 0, 255));
    ramp.BuildLutColorBuffer();
}

// A rectangle over the whole canvas.
void FillCanvas(SurfaceCanvas& c, GPathLinesStorage& box)
{
    box.PathMoveTo(0, 0);
    box.PathLineTo(c.width, 0);
    box.PathLineTo(c.width, c.height);
    box.PathLineTo(0, c.height);
}

// An opaque w x h RGBA image: every pixel `fill`, pixel (0, 0) `corner`.
struct TestImage {
    // Only the colour bytes of pixel (0, 0) are replaced, so the corner stays opaque from the fill
    // loop.
    TestImage(int w, int h, GColor fill, GColor corner) : memory(size_t(w) * h * 4)
    {
        for (size_t i = 0; i < memory.size(); i += 4)
            memory[i] = fill.r, memory[i + 1] = fill.g, memory[i + 2] = fill.b, memory[i + 3] = 255;
        memory[0] = corner.r, memory[1] = corner.g, memory[2] = corner.b;
        image.AttachOtherMemImage(memory.data(), w, h, w * 4, PixelFormatRGBA32);
    }
    // memory is declared before image, so it is built first and destroyed after the image that
    // points into it.
    std::vector<uint8_t> memory;
    GImage image;
};

}  // namespace

// Radial cases: pixel (22, 18) has its centre 3 and 4 pixels from the origin, a distance of 5
// pixels or 50 units, giving index 50. Pixel (35, 14) is 16 pixels away, or 160 units, which
// clamps to 99. The conic pair lies just either side of the gradient's negative x axis, where the
// index jumps from the first entry to the last.
TEST(GSurfaceGradient, RadialAndConicIndicesAtProbePoints)
{
    GradientStopsColors ramp;
    MakeRamp(ramp);
    // Radial: gradient origin on the centre of pixel (19, 14), 10 gradient units per pixel.
    // Conic: rows 10 and 11 sit at gradient y -0.01 and 0.01, column 5 at gradient x -10.
    const struct { int kind; Transform2d matrix; int x, y, index; } cases[] = {
        {BrushStyleRadial, Transform2d(0.1, 0, 0, 0.1, 19.5, 14.5), 19, 14, 0},
        {BrushStyleRadial, Transform2d(0.1, 0, 0, 0.1, 19.5, 14.5), 22, 18, 50},
        {BrushStyleRadial, Transform2d(0.1, 0, 0, 0.1, 19.5, 14.5), 35, 14, 99},
        {BrushStyleConic, Transform2d(1, 0, 0, 50, 15.5, 11), 5, 10, 0},
        {BrushStyleConic, Transform2d(1, 0, 0, 50, 15.5, 11), 5, 11, 99},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.kind << " at " << k.x << "," << k.y);
        GBrushGradientRadial brush;
        brush.SetGradientColors(&ramp);
        // The radial brush serves both kinds; kind chooses radial or conic.
        brush.GradientTransMtx().kind = k.kind;
        brush.GradientTransMtx().matrix = k.matrix;
        SurfaceCanvas c(PixelFormatRGBA32, true);
        GPathLinesStorage box;
        FillCanvas(c, box);
        PathTransInfo info;
        info.path = box.Path();
        c.surface.FillPathGradient(info, &brush);
        EXPECT_EQ(c.Pixel(k.x, k.y), ramp[k.index]);
    }
}

TEST(GSurfaceImage, FlipsMirrorInsideTheSourceArea)
{
    const GColor red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // A blue 10 x 10 image whose only red pixel is (0, 0). It is drawn unscaled, so each flip
    // moves the red to the mirrored corner and the other two corners sharing its row or column
    // stay blue.
    TestImage source(10, 10, blue, red);
    const struct { bool flipX, flipY; int x, y; } cases[] = {
        {false, false, 0, 0}, {true, false, 9, 0}, {false, true, 0, 9}, {true, true, 9, 9}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.flipX << k.flipY);
        SurfaceCanvas c(PixelFormatBGRA32, false);
        ImageStyle style;
        style.flipX = k.flipX;
        style.flipY = k.flipY;
        c.surface.DrawImageRect(0, 0, 10, 10, nullptr, &source.image, nullptr, &style);
        EXPECT_EQ(c.Pixel(k.x, k.y), red);
        EXPECT_EQ(c.Pixel(9 - k.x, k.y), blue);
        EXPECT_EQ(c.Pixel(k.x, 9 - k.y), blue);
    }
}

// With radius 5 the four corner pixels of the destination (10, 5) to (29, 24) stay blank; drawn
// square they are filled. The edge midpoints (10, 15) and (20, 5) are filled either way, and (9,
// 15), just outside, never is.
TEST(GSurfaceImage, RoundedRectLeavesTheCornersUntouched)
{
    const GColor blue(0, 0, 255, 255);
    TestImage source(20, 20, blue, blue);
    RoundRectRadius radius;
    set_round_rect_radius(&radius, 5, 5);
    for (RoundRectRadius* r : {static_cast<RoundRectRadius*>(nullptr), &radius}) {
        SCOPED_TRACE(r ? "rounded" : "square");
        SurfaceCanvas c(PixelFormatRGBA32, false);
        c.surface.DrawImageRect(10, 5, 20, 20, r, &source.image, nullptr, nullptr);
        for (POINT p : {POINT{10, 5}, POINT{29, 5}, POINT{29, 24}, POINT{10, 24}})
            EXPECT_EQ(c.IsBlank(p.x, p.y), r != nullptr) << p.x << "," << p.y;
        EXPECT_EQ(c.Pixel(10, 15), blue);
        EXPECT_EQ(c.Pixel(20, 5), blue);
        EXPECT_TRUE(c.IsBlank(9, 15));
    }
}

// A 100 x 50 image fitted into 200 x 200. Meet scales by min(2, 4) = 2 to 200 x 100 and centres it
// with ty (200 - 100) / 2 = 50. Slice scales by max = 4 to 400 x 200 and centres it with tx (200 -
// 400) / 2 = -100.
TEST(GSurfaceImage, RatioTransformMeetsOrSlicesTheRectangle)
{
    ImageDrawInfo info;
    info.pixelWidth = 100;
    info.pixelHeight = 50;
    const struct { ImageRatioStyle style; double scale, tx, ty; } cases[] = {
        {ImageRatioMeet, 2, 0, 50}, {ImageRatioSlice, 4, -100, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.style);
        SurfaceCanvas c(PixelFormatRGBA32, false);
        Transform2d out;
        c.surface.GetImageRatioTransform2d(&out, &info, 0, 0, 200, 200, k.style, 0, 0);
        EXPECT_DOUBLE_EQ(out.sx, k.scale);
        EXPECT_DOUBLE_EQ(out.sy, k.scale);
        EXPECT_DOUBLE_EQ(out.shx, 0);
        EXPECT_DOUBLE_EQ(out.tx, k.tx);
        EXPECT_DOUBLE_EQ(out.ty, k.ty);
    }
}

// Source and destination are the same buffer, from GetImageDrawInfo. An overlapping copy taken in
// the wrong order would copy already moved rows again, repeating one row down the image. Both
// calls are tried with positive and negative shifts and with a diagonal one.
TEST(GSurfacePixels, CopyWithinOneBufferDoesNotSmear)
{
    // Row y has red y; copying the buffer onto itself by one row or column shifts it intact.
    const struct { bool to; int dx, dy; } cases[] = {
        {false, 0, 1}, {false, 0, -1}, {true, 0, 1}, {true, 0, -1}, {false, 1, 1}, {true, -1, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << (k.to ? "CopyTo " : "CopyFrom ") << k.dx << "," << k.dy);
        SurfaceCanvas c(PixelFormatRGBA32, true, 12, 10);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                c.SetPixel(x, y, GColor(uint8_t(y), uint8_t(x), 0, 255));
        ImageDrawInfo self;
        c.surface.GetImageDrawInfo(&self, nullptr);
        if (k.to)
            c.surface.CopyTo(self, nullptr, k.dx, k.dy);
        else
            c.surface.CopyFrom(self, nullptr, k.dx, k.dy);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // After a shift by (dx, dy), pixel (x, y) must hold what (x - dx, y - dy) held
                // before.
                int sx = x - k.dx, sy = y - k.dy;
                if (sx < 0 || sy < 0 || sx >= c.width || sy >= c.height)
                    sx = x, sy = y;  // outside the copy: unchanged
                ASSERT_EQ(c.Pixel(x, y), GColor(uint8_t(sy), uint8_t(sx), 0, 255)) << x << "," << y;
            }
    }
}

TEST(GSurfacePattern, ImageBandRepeatsAlongTheLineAtItsScale)
{
    // 20 x 8 pattern: left half red, right half blue.
    std::vector<uint8_t> memory(20 * 8 * 4);
    for (int i = 0; i < 20 * 8; ++i) {
        // i % 20 is the column in the 20-wide row-major image. Green stays 0 from the vector's
        // zero fill.
        bool left = i % 20 < 10;
        memory[size_t(i) * 4] = left ? 255 : 0, memory[size_t(i) * 4 + 2] = left ? 0 : 255, memory[size_t(i) * 4 + 3] = 255;
    }
    GImage pattern;
    pattern.AttachOtherMemImage(memory.data(), 20, 8, 80, PixelFormatRGBA32);
    // x: the column probed on y = 10; red: whether that column falls in a red half.
    const struct { double scale; int x; bool red; } cases[] = {
        {1, 5, true}, {1, 15, false}, {1, 25, true}, {1, 85, true}, {2, 15, true}, {2, 25, false}, {2, 45, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << k.scale << " x " << k.x);
        SurfaceCanvas c(PixelFormatRGBA32, false, 120, 24);
        GPathLinesStorage line;
        line.PathMoveTo(0, 10);
        line.PathLineTo(100, 10);
        PathTransInfo info;
        info.path = line.Path();
        c.surface.DrawPathPattern(info, &pattern, 3, 255, k.scale);
        GColor p = c.Pixel(k.x, 10);
        EXPECT_EQ(p.r > p.b, k.red);
        // At both scales, rows 7 and 12 must be covered and rows 3 and 17 must stay blank.
        EXPECT_FALSE(c.IsBlank(k.x, 7));
        EXPECT_FALSE(c.IsBlank(k.x, 12));
        EXPECT_TRUE(c.IsBlank(k.x, 3));
        EXPECT_TRUE(c.IsBlank(k.x, 17));
    }
}

// A line starting 20 million pixels to the left (past the outline rasteriser's fixed-point
// range) shows the pattern as a line from 0 does: the distance is a whole number of periods.
TEST(GSurfacePattern, FarVerticesKeepTheLineAndThePatternPhase)
{
    std::vector<uint8_t> memory(20 * 8 * 4);
    for (int i = 0; i < 20 * 8; ++i) {
        bool left = i % 20 < 10;
        memory[size_t(i) * 4] = left ? 255 : 0, memory[size_t(i) * 4 + 2] = left ? 0 : 255,
                           memory[size_t(i) * 4 + 3] = 255;
    }
    GImage pattern;
    pattern.AttachOtherMemImage(memory.data(), 20, 8, 80, PixelFormatRGBA32);
    SurfaceCanvas far(PixelFormatRGBA32, false, 120, 24), near(PixelFormatRGBA32, false, 120, 24);
    // 2e7 is 1,000,000 periods of 20 pixels.
    for (double start : {-2e7, 0.0}) {
        GPathLinesStorage line;
        line.PathMoveTo(start, 10);
        line.PathLineTo(100, 10);
        PathTransInfo info;
        info.path = line.Path();
        (start < 0 ? far : near).surface.DrawPathPattern(info, &pattern, 3, 255, 1);
    }
    // Columns 0 and 1 are left out; that is where the near line begins and the far one does not.
    // Each channel may differ by up to 8.
    for (int x = 2; x < 100; ++x) {
        SCOPED_TRACE(x);
        GColor a = far.Pixel(x, 10), b = near.Pixel(x, 10);
        EXPECT_NEAR(a.r, b.r, 8);
        EXPECT_NEAR(a.b, b.b, 8);
        EXPECT_TRUE(far.IsBlank(x, 3));
    }
}

TEST(GSurfaceGouraud, CornersTakeTheirColoursAndTheInsideMixes)
{
    SurfaceCanvas c(PixelFormatBGRA32, false);
    // A triangle with red at (2, 2), green at (32, 2) and blue at (2, 26).
    c.surface.GouraudRender(POINT{2, 2}, POINT{32, 2}, POINT{2, 26}, GColor(255, 0, 0, 255), GColor(0, 255, 0, 255),
                            GColor(0, 0, 255, 255));
    // Probes a pixel or two inside each corner, where that corner's channel must pass 200 and the
    // other two together stay under 60.
    const struct { int x, y; int dominant; } cases[] = {{2, 2, 0}, {30, 2, 1}, {2, 24, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
        GColor p = c.Pixel(k.x, k.y);
        int ch[3] = {p.r, p.g, p.b};
        EXPECT_GT(ch[k.dominant], 200);
        EXPECT_LT(ch[(k.dominant + 1) % 3] + ch[(k.dominant + 2) % 3], 60);
    }
    // (10, 9) is well inside, so all three channels must pass 40.
    GColor mid = c.Pixel(10, 9);
    EXPECT_GT(mid.r, 40);
    EXPECT_GT(mid.g, 40);
    EXPECT_GT(mid.b, 40);
    // The long edge crosses column 30 at about y 3.6, so (30, 20) is outside the triangle.
    EXPECT_TRUE(c.IsBlank(30, 20));
}
