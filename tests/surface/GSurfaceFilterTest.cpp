/*
 * Exercises GSurface's Blur and Gray filters on SurfaceCanvas buffers. Each test paints a known
 * input, sets the origin, pixel ratio or clip box on the surface before filtering, and then reads
 * pixels back. Blur is checked by bounding the pixels that differ from an unfiltered copy of the
 * same checker. Gray is checked per mode in all six formats, inside a clip box, and through
 * DoDrawEvent.
 */
#include "surface/GSurface.h"

#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

// Indexed by the pixel format value in the loops below, so the order must follow the format
// numbering from RGB24 to ARGB32.
const char* const kFormatNames[] = {"rgb24", "bgr24", "rgba32", "bgra32", "abgr32", "argb32"};

// Black and white squares of 2 pixels, so that any blur changes them.
void Checker(SurfaceCanvas& c)
{
    // (x / 2 + y / 2) & 1 picks the colour of each 2 x 2 block: pixels (0..1, 0..1) are black and
    // (2, 0) is white.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.SetPixel(x, y, ((x / 2 + y / 2) & 1) ? GColor(255, 255, 255, 255) : GColor(0, 0, 0, 255));
}

// The inclusive box of the pixels that differ between two canvases; right -1 when none do.
RECT Differences(SurfaceCanvas& a, SurfaceCanvas& b)
{
    // Starting left and top at 1000 and right and bottom at -1 lets the first differing pixel set
    // all four sides, and leaves the exact box the no-change cases expect.
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

}  // namespace

// Expected boxes are in buffer pixels. Origin 5 shifts (0, 0, 10, 10) to columns and rows 5 to 14.
// Ratio 2 turns x 1, width 5 into columns 2 to 11. The canvas's last column 39 and row 29 cut the
// area starting at (30, 20).
TEST(GSurfaceFilter, BlurChangesOnlyItsAreaInBufferPixels)
{
    struct Case {
        const char* name;
        int originX;
        double ratio;
        int x, y, w, h, radius;
        RECT changed;  // inclusive; right -1 when nothing changes
    };
    const Case cases[] = {
        {"plain", 0, 1.0, 0, 0, 10, 10, 3, {0, 0, 9, 9}},
        {"moved by the origin", 5, 1.0, 0, 0, 10, 10, 3, {5, 5, 14, 14}},
        {"scaled by the ratio", 0, 2.0, 1, 1, 5, 5, 3, {2, 2, 11, 11}},
        {"cut to the buffer", 0, 1.0, 30, 20, 20, 20, 2, {30, 20, 39, 29}},
        {"outside the buffer", 0, 1.0, -20, -20, 10, 10, 3, {1000, 1000, -1, -1}},
        {"radius 0", 0, 1.0, 0, 0, 10, 10, 0, {1000, 1000, -1, -1}},
    };
    for (const Case& k : cases)
        for (int format : {PixelFormatBGR24, PixelFormatARGB32}) {
            SCOPED_TRACE(std::string(k.name) + ", " + kFormatNames[format]);
            // Only ARGB32 is bottom-up, so both row orders get blurred. The before canvas is never
            // filtered, and Differences reads through Pixel, so its own row order does not matter.
            SurfaceCanvas c(format, format == PixelFormatARGB32), before(format, false);
            Checker(c);
            Checker(before);
            // The same value is used on both axes, which is why the moved box shifts by 5 both
            // ways.
            c.surface.SetViewportOrg(k.originX, k.originX);
            if (k.ratio != 1.0)
                c.surface.SetPixelRatio(k.ratio);
            c.surface.Blur(k.x, k.y, k.w, k.h, k.radius);
            RECT got = Differences(c, before);
            EXPECT_EQ(got.left, k.changed.left);
            EXPECT_EQ(got.top, k.changed.top);
            EXPECT_EQ(got.right, k.changed.right);
            EXPECT_EQ(got.bottom, k.changed.bottom);
        }
}

// Radius 300 must give the same bytes as 254, and radius 8 must differ from it, which shows the
// large radius acts at all.
TEST(GSurfaceFilter, BlurRadiusAbove254ActsAs254)
{
    SurfaceCanvas wide(PixelFormatRGBA32, false, 40, 40), capped(PixelFormatRGBA32, false, 40, 40),
        smaller(PixelFormatRGBA32, false, 40, 40);
    for (SurfaceCanvas* c : {&wide, &capped, &smaller})
        Checker(*c);
    // Translucent red over the first 12 pixels of row 3 breaks the checker's regularity, so
    // different radii give different bytes.
    for (int x = 0; x < 12; ++x)  // something to spread unevenly
        wide.SetPixel(x, 3, GColor(255, 0, 0, 100)), capped.SetPixel(x, 3, GColor(255, 0, 0, 100)),
            smaller.SetPixel(x, 3, GColor(255, 0, 0, 100));
    wide.surface.Blur(0, 0, 40, 40, 300);
    capped.surface.Blur(0, 0, 40, 40, 254);
    smaller.surface.Blur(0, 0, 40, 40, 8);
    EXPECT_EQ(wide.memory, capped.memory);
    EXPECT_NE(wide.memory, smaller.memory);
}

// Modes 9 and -1 are expected to give the same value as mode 0, the luminance.
TEST(GSurfaceFilter, GrayModesConvertRedGreenAndBlueAndKeepAlpha)
{
    struct Case {
        int mode;
        GColor from;
        uint8_t want;
    };
    const Case cases[] = {
        // (255, 0, 0): luminance (38 x 255) >> 7 = 75, average 85, (0 + 255) >> 1 = 127.
        {0, {255, 0, 0, 200}, 75},    {9, {255, 0, 0, 200}, 75},    {-1, {255, 0, 0, 200}, 75},
        {1, {255, 0, 0, 200}, 85},    {2, {255, 0, 0, 200}, 127},   {5, {255, 0, 0, 200}, 255},
        {6, {255, 0, 0, 200}, 0},
        // (200, 100, 50): luminance (7600 + 7500 + 750) >> 7 = 123, average 116, mid 125.
        {0, {200, 100, 50, 10}, 123}, {1, {200, 100, 50, 10}, 116}, {2, {200, 100, 50, 10}, 125},
        {3, {200, 100, 50, 10}, 200}, {4, {200, 100, 50, 10}, 50},  {5, {200, 100, 50, 10}, 200},
        {6, {200, 100, 50, 10}, 100}, {7, {200, 100, 50, 10}, 50},
    };
    for (const Case& k : cases)
        for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format) {
            SCOPED_TRACE(std::to_string(k.mode) + ", " + kFormatNames[format]);
            // Odd formats are bottom-up, so each row order is covered.
            SurfaceCanvas c(format, format % 2 == 1, 4, 4);
            c.SetPixel(1, 2, k.from);
            c.surface.Gray(0, 0, 4, 4, k.mode);
            // The first two formats have no alpha byte and read back 255; every other format must
            // keep the source alpha.
            uint8_t alpha = format <= PixelFormatBGR24 ? 255 : k.from.a;
            EXPECT_EQ(c.Pixel(1, 2), GColor(k.want, k.want, k.want, alpha));
        }
}

// Origin 4 shifts logical columns 10 to 19 to buffer columns 14 to 23. Ratio 1.5 maps 10 x 1.5 =
// 15 up to 20 x 1.5 = 30, giving columns 15 to 29.
TEST(GSurfaceFilter, GrayConvertsOnlyInsideTheClipBox)
{
    struct Case {
        const char* name;
        int originX;
        double ratio;
        int firstGrey, lastGrey;  // columns
    };
    // Clip box (0, 0, 20, 30) in logical units, Gray(10, 0, 20, 30): logical columns 10 to 19.
    const Case cases[] = {{"plain", 0, 1.0, 10, 19}, {"moved by the origin", 4, 1.0, 14, 23},
                          {"scaled by the ratio", 0, 1.5, 15, 29}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Everything starts red, so a converted pixel reads (75, 75, 75), red's luminance, and any
        // other pixel stays red.
        SurfaceCanvas c(PixelFormatBGRA32, true);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                c.SetPixel(x, y, GColor(255, 0, 0, 255));
        c.surface.SetViewportOrg(k.originX, 0);
        if (k.ratio != 1.0)
            c.surface.SetPixelRatio(k.ratio);
        c.surface.SetClipBox(0, 0, 20, 30, false);
        c.surface.Gray(10, 0, 20, 30, 0);
        for (int x = 0; x < c.width; ++x) {
            bool grey = x >= k.firstGrey && x <= k.lastGrey;
            EXPECT_EQ(c.Pixel(x, 5), grey ? GColor(75, 75, 75, 255) : GColor(255, 0, 0, 255)) << "column " << x;
        }
    }
}

TEST(GSurfaceFilter, TheGrayEventTurnsTheWholeBufferGreyKeepingAlpha)
{
    for (int format = PixelFormatRGB24; format <= PixelFormatARGB32; ++format) {
        SCOPED_TRACE(kFormatNames[format]);
        // Even formats are bottom-up here, the opposite of the mode test.
        SurfaceCanvas c(format, format % 2 == 0, 5, 3);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                c.SetPixel(x, y, GColor(255, 0, 0, 200));
        c.surface.SetGrayCoeff(0.3f, 0.6f, 0.1f);  // recorded, never used
        // Event 40965 is not the grey event and must leave the pixel red. SurEventGray must turn
        // every pixel grey.
        SurEvent other{40965}, gray{SurEventGray};
        c.surface.DoDrawEvent(&other);
        EXPECT_EQ(c.Pixel(4, 2).r, 255);
        c.surface.DoDrawEvent(&gray);
        // The expected grey is still 75 from the fixed weights; a red weight of 0.3 would give
        // 76.5 instead.
        uint8_t alpha = format <= PixelFormatBGR24 ? 255 : 200;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(c.Pixel(x, y), GColor(75, 75, 75, alpha)) << x << ", " << y;
    }
}
