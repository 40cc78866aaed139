#include "surface/GSurface.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/GRasterGlyph.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(GSurfacePixels, ClearWritesEveryFormatsByteOrder)
{
    const struct { int format; uint8_t bytes[4]; } cases[] = {
        {PixelFormatRGBA32, {1, 2, 3, 4}}, {PixelFormatBGRA32, {3, 2, 1, 4}},
        {PixelFormatABGR32, {4, 3, 2, 1}}, {PixelFormatARGB32, {4, 1, 2, 3}}, {PixelFormatBGR24, {3, 2, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        SurfaceCanvas canvas(c.format, true);
        canvas.surface.SetClipBox(10, 10, 5, 5, false);
        canvas.surface.Clear(GColor(1, 2, 3, 4));
        EXPECT_EQ(memcmp(canvas.At(0, 0), c.bytes, size_t(canvas.bytes)), 0);
        EXPECT_EQ(memcmp(canvas.At(39, 29), c.bytes, size_t(canvas.bytes)), 0);
    }
}

TEST(GSurfacePixels, GlyphLandsAboveItsPointAndCentredInARectangle)
{
    std::vector<uint8_t> rows(8, 0xFF);
    GRasterGlyph glyph(rows.data(), 8, 8);
    const GColor ink(9, 9, 9, 255);
    SurfaceCanvas a(PixelFormatBGRA32, false);
    a.surface.GlyphRaster(0, 8, &glyph, ink);
    EXPECT_EQ(a.Pixel(0, 0), ink);
    EXPECT_EQ(a.Pixel(7, 7), ink);
    EXPECT_NE(a.Pixel(0, 8), ink);
    SurfaceCanvas b(PixelFormatBGRA32, false);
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
    EXPECT_EQ(c.Pixel(110, 1), ramp[99]);
}

TEST(GSurfaceImage, TenByTenImageIsCopiedExactlyAndFadesPastItsEdge)
{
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
    c.surface.DrawImage(info, &image, nullptr, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(c.Pixel(x, y), GColor(uint8_t((y * 10 + x) * 4), 7, 9, 255)) << x << "," << y;
    EXPECT_EQ(c.Pixel(10, 3), GColor(0, 0, 0, 0));

    // Half a pixel to the right: column 10 is half the last column, half transparency.
    SurfaceCanvas d(PixelFormatRGBA32, false);
    ImageStyle style;
    style.imageTransform = Transform2dTranslation(0.5, 0);
    d.surface.DrawImage(info, &image, nullptr, &style);
    EXPECT_NEAR(d.Pixel(10, 0).a, 128, 1);  // the interpolator steps in 1/256 pixels
}
