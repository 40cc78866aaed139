/*
 * Tests the glue that draws onto agg views of a surface's memory: glyph bitmaps chosen by pixel
 * format, sub-rectangle views, image copies between formats with optional gray conversion, and
 * clearing of the shadow buffer. Each test builds a SurfaceCanvas, wraps its memory in a view
 * through View, renders, and reads pixels back from the canvas. Most cases run in both row orders,
 * so they check that the view's row 0 is the top row either way.
 */
#include "surface/SurfaceRenderGlue.h"

#include "graphics/ShadowInfo.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

agg::rendering_buffer View(SurfaceCanvas& c)
{
    agg::rendering_buffer view;
    // Bottom-up memory gets a negative stride, so the view addresses rows top-down whatever order
    // the memory holds them in.
    AttachBuffer(view, c.memory.data(), c.width, c.height, c.bottomUp ? -c.rowBytes : c.rowBytes);
    return view;
}

const GColor kInk(10, 20, 30, 255);

// Renders the rectangle (0, 0)-(w, h) filled with `source` seen through the identity.
void DrawImageRect(SurfaceCanvas& dst, SurfaceCanvas& src, int w, int h, int grayKind)
{
    agg::rendering_buffer srcView = View(src), dstView = View(dst);
    SurfaceRasterizer ras;
    agg::scanline_p8 sl;
    SurfaceSpanAllocator spans;
    ras.move_to_d(0, 0);
    ras.line_to_d(w, 0);
    ras.line_to_d(w, h);
    ras.line_to_d(0, h);
    // The clip rectangle is inclusive, hence width - 1 and height - 1 to cover the whole target.
    renderImage(dst.format, dstView, ras, sl, spans, src.format, srcView, Transform2d(), grayKind,
                RECT{0, 0, dst.width - 1, dst.height - 1});
}

}  // namespace

TEST(SurfaceRenderGlue, GlyphSitsAboveItsBaselineRow)
{
    // An 8 x 10 glyph centred in (0, 0, 20, 20): x = (20 - 8) / 2, y = (20 + 10) / 2.
    std::vector<unsigned char> rows(10, 0xFF);
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        SurfaceCanvas c(PixelFormatABGR32, bottomUp);
        agg::rendering_buffer view = View(c);
        // The y passed is the row under the glyph: height 10 at y 15 fills rows 5..14, and x 6
        // with width 8 fills columns 6..13, giving the 80 pixels and the two corners checked
        // below.
        glyphRasterByFormat(PixelFormatABGR32, 6, 15, GRasterGlyph(rows.data(), 8, 10), view, kInk, RECT{0, 0, 39, 29});
        EXPECT_EQ(c.CountLit(), 80);
        EXPECT_EQ(c.Pixel(6, 5), kInk);
        EXPECT_EQ(c.Pixel(13, 14), kInk);
    }
}

TEST(SurfaceRenderGlue, GlyphWiderThanOneSpanIsDrawnInChunks)
{
    // 70 columns, ink on every third one; the clip cuts the last column and the top row.
    const int width = 70, rowBytes = 9;
    // Each glyph row is a 1-bit bitmap, most significant bit first, with 9 bytes holding the 70
    // columns.
    std::vector<unsigned char> rows(2 * rowBytes, 0);
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < width; x += 3)
            rows[r * rowBytes + x / 8] |= 0x80 >> (x % 8);
    SurfaceCanvas c(PixelFormatRGB24, false, 80, 4);
    agg::rendering_buffer view = View(c);
    // Placed at y 3 with height 2, the glyph covers rows 1..2, and the clip's top of 2 drops row
    // 1. Its columns run 2..71, and the inclusive right edge of 70 drops column 71, which would
    // otherwise be inked because (71 - 2) % 3 == 0.
    glyphRasterByFormat(PixelFormatRGB24, 2, 3, GRasterGlyph(rows.data(), width, 2), view, kInk, RECT{0, 2, 70, 3});
    for (int x = 0; x < 80; ++x) {
        bool ink = x >= 2 && x <= 70 && (x - 2) % 3 == 0;
        EXPECT_EQ(!c.IsBlank(x, 2), ink) << x;
        EXPECT_TRUE(c.IsBlank(x, 1));
    }

    glyphRasterByFormat(PixelFormatType(7), 2, 3, GRasterGlyph(rows.data(), width, 2), view, GColor(1, 1, 1, 255),
                        RECT{0, 0, 79, 3});
    EXPECT_EQ(c.Pixel(2, 2), kInk);  // an unknown format draws nothing
}

TEST(SurfaceRenderGlue, SubRectangleViewAddressesTheSamePixelsInBothRowOrders)
{
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        SurfaceCanvas c(PixelFormatBGRA32, bottomUp, 8, 8);
        agg::rendering_buffer view = View(c);
        // Bytes per pixel come first, then an inclusive rectangle: left 2 to right 5 and top 3 to
        // bottom 6 give a 4 x 4 view.
        ASSERT_TRUE(attachSubRect(view, 4, 2, 3, 5, 6));
        EXPECT_EQ(view.width(), 4u);
        EXPECT_EQ(view.height(), 4u);
        view.row_ptr(0)[0] = 1;  // the sub-view's top-left
        view.row_ptr(3)[3 * 4] = 2;  // its bottom-right
        EXPECT_EQ(c.At(2, 3)[0], 1);
        EXPECT_EQ(c.At(5, 6)[0], 2);

        agg::rendering_buffer whole = View(c);
        // A left edge past the 8-pixel width fails and leaves the view as it was.
        EXPECT_FALSE(attachSubRect(whole, 4, 9, 0, 12, 4));
        EXPECT_EQ(whole.width(), 8u);
        // Clipping (-3, -3)-(20, 1) to the buffer leaves columns 0..7 and rows 0..1.
        ASSERT_TRUE(attachSubRect(whole, 4, -3, -3, 20, 1));  // cut to the buffer
        EXPECT_EQ(whole.width(), 8u);
        EXPECT_EQ(whole.height(), 2u);
    }
}

TEST(SurfaceRenderGlue, ImagesCopyAcrossEveryPairOfFormats)
{
    // Identity mapping: each target pixel centre samples one source pixel centre exactly.
    const GColor source[2] = {GColor(200, 100, 50, 255), GColor(30, 60, 90, 255)};
    for (int to = 0; to < 6; ++to)
        for (int from = 0; from < 6; ++from) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            // The source is top-down and the target bottom-up, so every pair of formats is also
            // tested across row orders.
            SurfaceCanvas src(from, false, 2, 1), dst(to, true, 4, 2);
            src.SetPixel(0, 0, source[0]);
            src.SetPixel(1, 0, source[1]);
            dst.SetPixel(3, 1, GColor(7, 8, 9, 255));
            // A gray kind of 0 copies the colour unchanged. The 4 x 2 rectangle reaches past the 2
            // x 1 source, and the pixel at (3, 1) is expected to keep its colour.
            DrawImageRect(dst, src, 4, 2, 0);
            EXPECT_EQ(dst.Pixel(0, 0).r, 200);
            EXPECT_EQ(dst.Pixel(0, 0).b, 50);
            EXPECT_EQ(dst.Pixel(1, 0).g, 60);
            EXPECT_EQ(dst.Pixel(3, 1), GColor(7, 8, 9, 255));  // outside the source: kept
        }
}

TEST(SurfaceRenderGlue, GrayKindsConvertSamplesBeforeBlending)
{
    struct Case {
        int kind;
        unsigned char want;
    };
    // Source (200, 100, 50): luminance (7600 + 7500 + 750) >> 7 = 123, average 116,
    // mid (50 + 200) / 2 = 125, max 200, min 50, then r, g, b.
    const Case cases[] = {{1, 123}, {2, 116}, {3, 125}, {4, 200}, {5, 50}, {6, 200}, {7, 100}, {8, 50}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        SurfaceCanvas src(PixelFormatRGBA32, false, 1, 1), dst(PixelFormatBGR24, false, 1, 1);
        src.SetPixel(0, 0, GColor(200, 100, 50, 255));
        DrawImageRect(dst, src, 1, 1, k.kind);
        // The gray value is written to all three channels of the BGR24 target.
        EXPECT_EQ(dst.Pixel(0, 0), GColor(k.want, k.want, k.want, 255));
    }
}

TEST(SurfaceRenderGlue, ClearingTheShadowBufferZeroesAnInclusiveRectangle)
{
    SurfaceCanvas c(PixelFormatBGRA32, false, 8, 8);
    c.surface.clearShadowBuffer(0, 0, 4, 4);  // no shadow buffer yet: nothing
    ShadowInfo shadow;
    shadow.colour = GColor(1, 1, 1, 255);
    c.surface.SelectShadow(&shadow);
    // With a shadow selected, the fill also writes the shadow buffer, so its alpha starts at 255
    // everywhere the test reads.
    c.surface.FillRect(RECT{0, 0, 8, 8}, kInk);
    c.surface.SetViewportOrg(1, 1);
    c.surface.clearShadowBuffer(0, 0, 2, 2);  // buffer columns and rows 1..3
    const unsigned char* buffer = GSurfaceTestAccess::ShadowBuffer(c.surface);
    ASSERT_NE(buffer, nullptr);
    // The shadow buffer has the canvas's row stride and 4 bytes per pixel, with alpha at byte 3.
    auto alpha = [&](int x, int y) { return buffer[y * c.rowBytes + x * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 255);
    EXPECT_EQ(alpha(1, 1), 0);
    EXPECT_EQ(alpha(3, 3), 0);
    // Column 4 is just past the cleared columns 1..3, so it keeps the fill's alpha.
    EXPECT_EQ(alpha(4, 3), 255);
}
