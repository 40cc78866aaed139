/*
 * Tests for how GSurface::PaintSVG turns a parsed GPathStorageSVG document into pixels on a
 * SurfaceCanvas. Each test parses SVG text with Document, paints it, and then reads pixels back.
 * LitBox reads back the extent of what was drawn, and ExpectProbes samples chosen points.
 * ExpectProbes paints the same 16-unit document at 16 and at 256 px, so one set of probes checks
 * both the small and the scaled-up result. The cases cover placement in the view box and viewport
 * origin, grey conversion, gradients, dashes, clipping, repeated painting, extreme numbers, fill
 * rule, opacity, miter joins, curve accuracy and small icons.
 */
#include "surface/GSurface.h"

#include "graphics/GPathStorageSVG.h"
#include "SurfaceCanvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

// Takes the text by value so that &text[0] is a writable char buffer for LoadData, and passes the
// length explicitly instead of relying on the terminator.
GPathStorageSVG Document(std::string text)
{
    GPathStorageSVG svg;
    svg.LoadData(&text[0], int(text.size()));
    return svg;
}

const GColor kRed(255, 0, 0, 255);

// The box of the lit pixels, right and bottom included; {0, 0, -1, -1} when nothing is lit.
RECT LitBox(SurfaceCanvas& c)
{
    // Left and top start past every pixel and right and bottom at -1, so the first lit pixel sets
    // all four edges and later ones can only widen them.
    RECT r{c.width, c.height, -1, -1};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (!c.IsBlank(x, y)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x);
                r.bottom = std::max<LONG>(r.bottom, y);
            }
    // Right is still -1 only if no pixel was lit; the fixed empty box then replaces the inverted
    // starting box.
    return r.right < 0 ? RECT{0, 0, -1, -1} : r;
}

// A pixel of a 16-unit document drawn at 16 px, and the colour it must have; blank is black.
struct Probe {
    // Coordinates in document units, 0 to 15.
    int x, y;
    GColor colour;
};

// Paints a 16 x 16 document at 16 and at 256 px and checks each probe: at 256 px the centre of
// the probe's 16 x 16 block. Probes lie well inside or outside shapes, so only mixed colours
// (opacity) need the tolerance.
void ExpectProbes(const std::string& body, const std::vector<Probe>& probes, int tolerance = 0)
{
    // Width, height and viewBox are all 16, so one document unit is one pixel at 16 px and sixteen
    // at 256 px; the xlink namespace lets bodies use xlink:href.
    std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="16" height="16" viewBox="0 0 16 16">)~" + body + "</svg>";
    // Each size parses the text again onto a fresh canvas, and SCOPED_TRACE tags any failure with
    // the size.
    for (int size : {16, 256}) {
        SCOPED_TRACE(size);
        GPathStorageSVG svg = Document(text);
        SurfaceCanvas canvas(PixelFormatBGR24, false, size, size);
        VIEW_BOX box{0, 0, size, size};
        canvas.surface.PaintSVG(&svg, &box, GrayConvNone);
        // Pixels per unit: 1 at 16 px and 16 at 256 px.
        int s = size / 16;
        for (const Probe& p : probes) {
            // For probe (3, 3), this reads pixel (3, 3) at 16 px and (3 * 16 + 8, 3 * 16 + 8) =
            // (56, 56) at 256 px.
            GColor c = canvas.Pixel(p.x * s + s / 2, p.y * s + s / 2);
            // Only red, green and blue are compared, each within the absolute tolerance; alpha is
            // not checked.
            EXPECT_NEAR(c.r, p.colour.r, tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(c.g, p.colour.g, tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(c.b, p.colour.b, tolerance) << p.x << "," << p.y;
        }
    }
}

// Blank is opaque black, which is what an unpainted pixel of these canvases reads as.
const GColor kBlank(0, 0, 0, 255), kBlue(0, 0, 255, 255), kLime(0, 255, 0, 255);

// Comparing each edge separately makes a failure name the edge that is off.
void ExpectBox(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

}  // namespace

TEST(GSurfaceSVG, DocumentIsStretchedToTheBox)
{
    const char* square = R"~(<svg width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)~";
    // Read as x, y, width and height, the box {2, 3, 5, 20} lights columns 2 to 6 and rows 3 to
    // 22, so the 10 x 10 square is stretched unevenly. A document with no size keeps its unit
    // scale and is only moved: x = 1 in the box at 10 lights columns 11 to 13.
    const struct {
        const char* name;
        const char* text;
        bool hasBox;
        VIEW_BOX box;
        int originX, originY;
        RECT lit;
    } cases[] = {
        {"scaled into the box", square, true, {2, 3, 5, 20}, 0, 0, {2, 3, 6, 22}},
        {"own size at the origin", square, false, {}, 4, 6, {4, 6, 13, 15}},
        {"box moved by the origin", square, true, {2, 3, 5, 20}, 1, 1, {3, 4, 7, 23}},
        {"no size: moved only", R"~(<svg><rect x="1" width="3" height="2"/></svg>)~", true, {10, 10, 30, 30}, 0, 0,
         {11, 10, 13, 11}},
        {"viewBox scaled by the document's size",
         R"~(<svg width="20" height="20" viewBox="0 0 10 10"><rect width="5" height="5"/></svg>)~", false, {}, 0, 0,
         {0, 0, 9, 9}},
    };
    // In the last case, the width of 20 over a viewBox of 10 doubles the document, so the 5-unit
    // rectangle lights pixels 0 to 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorageSVG svg = Document(c.text);
        SurfaceCanvas canvas(PixelFormatBGRA32, true);
        canvas.surface.SetViewportOrg(c.originX, c.originY);
        VIEW_BOX box = c.box;
        // With no box, the document is painted at its own size with its origin at the viewport
        // origin.
        canvas.surface.PaintSVG(&svg, c.hasBox ? &box : nullptr, GrayConvNone);
        ExpectBox(LitBox(canvas), c.lit.left, c.lit.top, c.lit.right, c.lit.bottom);
    }
}

TEST(GSurfaceSVG, StrokeWidthScalesWithTheDocument)
{
    // A horizontal line of width 2 along y = 5, in a document scaled by 3: rows 12 to 17.
    GPathStorageSVG svg =
        Document(R"~(<svg width="10" height="10"><line x1="0" y1="5" x2="10" y2="5" stroke-width="2"/></svg>)~");
    SurfaceCanvas canvas(PixelFormatRGBA32, false);
    VIEW_BOX box{0, 0, 30, 30};
    canvas.surface.PaintSVG(&svg, &box, GrayConvNone);
    // Counts lit rows in column 15, the middle of the line, so the line's ends play no part.
    int rows = 0;
    for (int y = 0; y < canvas.height; ++y)
        rows += !canvas.IsBlank(15, y);
    EXPECT_EQ(rows, 6);
    // The line has no stroke colour yet is drawn opaque black on both of its outer rows, so the
    // band's edges fall on whole pixels.
    EXPECT_EQ(canvas.Pixel(15, 12), GColor(0, 0, 0, 255));
    EXPECT_EQ(canvas.Pixel(15, 17), GColor(0, 0, 0, 255));
}

TEST(GSurfaceSVG, ColoursGoThroughTheGreyConversion)
{
    const struct {
        int gray;
        uint8_t level;
    } cases[] = {{3, 127}, {12, 75}, {-1, 75}, {6, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gray);
        GPathStorageSVG svg = Document(R"~(<svg width="4" height="4"><rect width="4" height="4" fill="red"
            stroke="red" stroke-width="2"/></svg>)~");
        SurfaceCanvas canvas(PixelFormatBGR24, true);
        canvas.surface.PaintSVG(&svg, nullptr, GrayConv(c.gray));
        // (1, 1) lies in the fill, well inside the 4 x 4 rectangle.
        EXPECT_EQ(canvas.Pixel(1, 1), GColor(c.level, c.level, c.level, 255));
        EXPECT_EQ(canvas.Pixel(4, 1), GColor(c.level, c.level, c.level, 255));  // the stroke's outer half
    }
    // With GrayConvNone the same red fill stays red.
    GPathStorageSVG svg = Document(R"~(<svg width="4" height="4"><rect width="4" height="4" fill="red"/></svg>)~");
    SurfaceCanvas canvas(PixelFormatBGR24, true);
    canvas.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    EXPECT_EQ(canvas.Pixel(1, 1), kRed);
}

TEST(GSurfaceSVG, GradientsArePlacedOnTheShapesBox)
{
    const char* ramp = R"~(<stop offset="0" stop-color="black"/><stop offset="1" stop-color="white"/>)~";
    // A linear ramp from the left edge to the right edge of a rotated, moved rectangle.
    GPathStorageSVG linear = Document(std::string(R"~(<svg width="40" height="30"><defs><linearGradient id="g">)~") +
                                      ramp + R"~(</linearGradient></defs>
        <rect x="-20" width="20" height="10" transform="translate(30,0) scale(1,2)" fill="url(#g)"/></svg>)~");
    SurfaceCanvas a(PixelFormatBGRA32, false);
    a.surface.PaintSVG(&linear, nullptr, GrayConvNone);
    // After translate(30, 0) and scale(1, 2), the rectangle spans x 10 to 30 and y 0 to 20, so row
    // 10 is mid-height and the ramp runs from black at column 10 to white at 29.
    EXPECT_LT(a.Pixel(10, 10).r, 20);
    EXPECT_GT(a.Pixel(29, 10).r, 235);
    // Red must never decrease from left to right along the row.
    for (int x = 11; x < 30; ++x)
        EXPECT_GE(a.Pixel(x, 10).r, a.Pixel(x - 1, 10).r);
    // A radial ramp on a 40 x 20 box: centred, radius half the box's width.
    GPathStorageSVG radial = Document(std::string(R"~(<svg width="40" height="30"><defs><radialGradient id="g">)~") +
                                      ramp + R"~(</radialGradient></defs>
        <rect width="40" height="20" fill="url(#g)"/></svg>)~");
    SurfaceCanvas b(PixelFormatBGRA32, false);
    b.surface.PaintSVG(&radial, nullptr, GrayConvNone);
    // The box's centre is (20, 10), so pixel (19, 9) sits at the ramp's start; (29, 9) is 10 px
    // out, half the 20 px radius, and about mid-grey.
    EXPECT_LT(b.Pixel(19, 9).r, 25);
    EXPECT_NEAR(b.Pixel(29, 9).r, 127, 20);
    EXPECT_NEAR(b.Pixel(19, 19).r, 127, 20);  // 10 below the centre: a quarter of the width
    // Column 0 is 20 px left of the centre, a full radius out, and so reaches the white end stop.
    EXPECT_GT(b.Pixel(0, 9).r, 235);
    // A gradient of no length or no radius paints its last colour.
    for (const char* gradient : {R"~(<linearGradient id="g" x1="0.5" x2="0.5">)~", R"~(<radialGradient id="g" r="0">)~"}) {
        SCOPED_TRACE(gradient);
        // "linearGradient" and "radialGradient" are both 14 characters, so the substring after '<'
        // gives the element's name for its closing tag.
        std::string kind = std::string(gradient).substr(1, 14);
        GPathStorageSVG flat = Document(std::string(R"~(<svg width="40" height="30"><defs>)~") + gradient + ramp + "</" +
                                        kind + R"~(></defs><rect width="10" height="10" fill="url(#g)"/></svg>)~");
        SurfaceCanvas c(PixelFormatBGRA32, false);
        c.surface.PaintSVG(&flat, nullptr, GrayConvNone);
        // Red above 245 is white, the ramp's last stop.
        EXPECT_GT(c.Pixel(5, 5).r, 245);
    }
}

TEST(GSurfaceSVG, DashesUseWholePairs)
{
    const struct {
        const char* dashes;
        // On is the length of each lit run and period is the length of one on/off cycle. A single
        // length is used as both the on and the off part: "4" gives 4 on and 4 off. "5 3 2" uses
        // only the pair 5 3. Zero or negative pairs give a solid line, and a trailing "2 2" after
        // many zero pairs still leaves it solid.
        int on, period;
    } cases[] = {{"5 3 2", 5, 8},
                 {"4", 4, 8},
                 {"0 0", 40, 40},
                 {"3,-1", 40, 40},
                 {"0 0 1", 40, 40},  // the unused length does not make the pattern long
                 {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 2", 40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dashes);
        GPathStorageSVG svg = Document(std::string(R"~(<svg width="40" height="10">
            <line x1="0" y1="5" x2="40" y2="5" stroke-width="2" stroke-dasharray=")~") +
                                       c.dashes + R"~("/></svg>)~");
        SurfaceCanvas canvas(PixelFormatBGRA32, false);
        canvas.surface.PaintSVG(&svg, nullptr, GrayConvNone);
        // Columns 0 to 31 of row 5 are checked. With period 40, x % 40 < 40 holds for each of
        // them, so every pixel must be lit. With {5, 8}, columns 5 to 7 are blank and 8 is lit
        // again.
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(!canvas.IsBlank(x, 5), x % c.period < c.on) << x;
    }
}

TEST(GSurfaceSVG, NothingIsDrawnOutsideTheClipBox)
{
    GPathStorageSVG svg =
        Document(R"~(<svg width="40" height="30"><rect width="40" height="30" stroke="blue" fill="red"/></svg>)~");
    SurfaceCanvas canvas(PixelFormatBGRA32, false);
    // The clip box is x, y, width and height, so only columns 10 to 17 and rows 5 to 10 may
    // change.
    canvas.surface.SetClipBox(10, 5, 8, 6, false);
    canvas.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    ExpectBox(LitBox(canvas), 10, 5, 17, 10);
    // A surface with no buffer and a null document are each painted only to show that the call
    // returns; nothing is checked afterwards.
    GSurface detached;
    detached.PaintSVG(&svg, nullptr, GrayConvNone);
    canvas.surface.PaintSVG(nullptr, nullptr, GrayConvNone);
}

TEST(GSurfaceSVG, RepaintingDrawsTheSamePixels)
{
    GPathStorageSVG svg = Document(R"~(<svg width="40" height="30"><defs><radialGradient id="g" fx="0.2">
        <stop offset="0" stop-color="yellow"/><stop offset="1" stop-color="blue"/></radialGradient></defs>
        <circle cx="20" cy="15" r="12" fill="url(#g)" stroke="black" stroke-dasharray="3 1"/></svg>)~");
    SurfaceCanvas a(PixelFormatRGBA32, false), b(PixelFormatRGBA32, false);
    a.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    // The first paint's gradient matrix is recorded so that the later paints can be checked for
    // not accumulating into the stored style.
    Transform2d first = svg.MetaStyle(0).gradient.transform.matrix;
    b.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    b.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    EXPECT_EQ(svg.MetaStyle(0).gradient.transform.matrix, first);
    SurfaceCanvas c(PixelFormatRGBA32, false);
    c.surface.PaintSVG(&svg, nullptr, GrayConvNone);
    // A fresh canvas painted after three paints must match the first one byte for byte.
    EXPECT_EQ(a.memory, c.memory);
    // Guards against both buffers matching only because nothing was drawn.
    EXPECT_GT(a.CountLit(), 400);
}

TEST(GSurfaceSVG, HugeAndNonFiniteValuesDrawWithinTheBuffer)
{
    // Coordinates far beyond any buffer reach the rasteriser clamped; what is visible stays.
    const char* cases[] = {
        R"~(<svg width="40" height="30"><rect x="-1e30" y="-1e30" width="2e30" height="2e30"/></svg>)~",
        R"~(<svg width="40" height="30"><rect x="-1e7" y="-1e7" width="2e7" height="2e7" stroke="red"
            stroke-width="1e30" stroke-dasharray="1e-30 1e-30" stroke-dashoffset="1e30"/></svg>)~",
        R"~(<svg width="40" height="30"><path d="M -5e6 -5e6 L 5e6 -5e6 L 5e6 5e6 C -5e6 5e6 -5e6 5e6 -5e6 -5e6"
            transform="scale(1e300)" stroke="red" stroke-linejoin="round"/></svg>)~",
        R"~(<svg width="40" height="30"><circle cx="20" cy="15" r="1e30" stroke="red"/></svg>)~",
        R"~(<svg width="40" height="30"><defs><radialGradient id="g" fx="inf"><stop stop-color="red"/>
            </radialGradient></defs><rect width="40" height="30" fill="url(#g)"/></svg>)~",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        GPathStorageSVG svg = Document(text);
        SurfaceCanvas canvas(PixelFormatBGRA32, false);
        canvas.surface.PaintSVG(&svg, nullptr, GrayConvNone);
        // The centre pixel must be lit in each case, however far the geometry reaches.
        EXPECT_FALSE(canvas.IsBlank(20, 15));
    }
    // Not-a-number coordinates and widths draw nothing and do not fail.
    GPathStorageSVG nan = Document(R"~(<svg width="40" height="30"><rect width="nan" height="10" rx="1e30" stroke="red"
        stroke-width="nan"/><circle r="inf" transform="rotate(nan)" stroke="red"/></svg>)~");
    SurfaceCanvas canvas(PixelFormatBGRA32, false);
    // Nothing is checked; the test passes if painting returns.
    canvas.surface.PaintSVG(&nan, nullptr, GrayConvNone);
}

TEST(GSurfaceSVG, FillRuleOpacityAndMiterLimitShowAtEverySize)
{
    // Both stops are red, so the gradient fill is plain red and only its opacity affects the
    // result.
    const char* ramp = R"~(<defs><linearGradient id="g"><stop stop-color="red"/><stop offset="1" stop-color="red"/>
        </linearGradient></defs>)~";
    // Half-opaque red over the black background gives about 127 in red.
    const GColor halfRed(127, 0, 0, 255);
    const struct {
        const char* name;
        std::string body;
        std::vector<Probe> probes;
    } cases[] = {
        {"even-odd leaves a hole", R"~(<path fill="red" fill-rule="evenodd" d="M2 2h12v12H2z M5 5h6v6H5z"/>)~",
         {{3, 3, kRed}, {8, 8, kBlank}}},
        {"non-zero fills it", R"~(<path fill="red" d="M2 2h12v12H2z M5 5h6v6H5z"/>)~", {{3, 3, kRed}, {8, 8, kRed}}},
        {"opacity before the colour, inherited or not",
         R"~(<g fill-opacity="0.5"><rect x="1" y="1" width="6" height="6" fill="red"/></g>
             <rect x="9" y="1" width="6" height="6" fill-opacity="0.5" fill="red"/>
             <g stroke-opacity="0.5"><path stroke="lime" stroke-width="2" d="M1 12H15"/></g>)~",
         {{3, 3, halfRed}, {11, 3, halfRed}, {8, 11, GColor(0, 127, 0, 255)}}},
        {"opacity after an inherited colour",
         R"~(<g fill="red" stroke="blue"><rect x="1" y="1" width="6" height="6" fill-opacity="0.5"/>
             <path stroke-opacity="0.5" stroke-width="2" fill="none" d="M1 12H15"/></g>)~",
         {{3, 3, halfRed}, {8, 11, GColor(0, 0, 127, 255)}}},
        {"opacity of a gradient fill",
         std::string(ramp) + R"~(<rect x="1" y="1" width="14" height="14" fill="url(#g)" fill-opacity="0.5"/>)~",
         {{8, 8, halfRed}}},
        // A join whose miter is 5.1 times the half width: a bevel under the default limit of 4.
        {"miter over the limit is a bevel", R"~(<path d="M6 15L8 5l2 10" fill="none" stroke="red" stroke-width="3"/>)~",
         {{6, 10, kRed}, {8, 3, kBlank}}},
        {"miter within the limit", R"~(<path d="M6 15L8 5l2 10" fill="none" stroke="red" stroke-width="3"
             stroke-miterlimit="10"/>)~",
         {{6, 10, kRed}, {8, 3, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tolerance of 3 lets the blended colours round either way.
        ExpectProbes(c.body, c.probes, 3);
    }
}

TEST(GSurfaceSVG, CurvesStayRoundWhenScaledUp)
{
    // Painted at 256 px (16 per unit): every pixel well inside the true outline is red and every
    // one well outside is blank, which a polygon made for 16 px fails by about two pixels.
    const struct {
        const char* name;
        const char* shape;
        // Inner and outer radii in pixels at 256 px. The rounded corner's centre is at unit 7, so
        // pixel 112, and its radius of 6 units is 96 px. The stroked circle's band of 4 to 6 units
        // is 64 to 96 px.
        double cx, cy, inner, outer;  // in pixels; the red band runs between the two radii
        bool cornerOnly;              // only the quarter up and to the left of the centre
    } cases[] = {
        {"filled circle", R"~(<circle cx="8" cy="8" r="7" fill="red"/>)~", 128, 128, 0, 112, false},
        {"stroked circle", R"~(<circle cx="8" cy="8" r="5" fill="none" stroke="red" stroke-width="2"/>)~", 128, 128,
         64, 96, false},
        {"stroked arc", R"~(<path d="M3 8a5 5 0 1 0 10 0a5 5 0 1 0-10 0z" fill="none" stroke="red" stroke-width="2"/>)~",
         128, 128, 64, 96, false},
        {"rounded corner", R"~(<rect x="1" y="1" width="14" height="14" rx="6" fill="red"/>)~", 112, 112, 0, 96, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorageSVG svg = Document(std::string(R"~(<svg width="16" height="16">)~") + c.shape + "</svg>");
        SurfaceCanvas canvas(PixelFormatBGR24, false, 256, 256);
        VIEW_BOX box{0, 0, 256, 256};
        canvas.surface.PaintSVG(&svg, &box, GrayConvNone);
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // The distance is measured from the pixel's centre, hence the added 0.5.
                double dx = x + 0.5 - c.cx, dy = y + 0.5 - c.cy, d = std::hypot(dx, dy);
                // In the quarter up and to the left of the corner's centre, the outline is the
                // rounded corner alone.
                if (c.cornerOnly && (dx > 0 || dy > 0))
                    continue;
                // A margin of 1.5 px on each side of both radii leaves the anti-aliased edge
                // pixels unchecked.
                bool in = d > c.inner + 1.5 && d < c.outer - 1.5;
                bool out = d < c.inner - 1.5 || d > c.outer + 1.5;
                GColor p = canvas.Pixel(x, y);
                wrong += (in && p != kRed) || (out && p != kBlank);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GSurfaceSVG, SmallIconsDrawAsWritten)
{
    const struct {
        const char* name;
        const char* body;
        std::vector<Probe> probes;
    } icons[] = {
        // Two closed frames; the inner one is placed relative to the outer one's start.
        {"frames", R"~(<title>frames</title><path fill="none" stroke="#f00" stroke-width="2" d="m3 3h10v10h-10zm2 2h6v6h-6z"/>)~",
         {{2, 2, kRed}, {3, 8, kRed}, {8, 12, kRed}, {5, 8, kRed}, {8, 8, kBlank}, {8, 7, kBlank}}},
        // A ring of two circles drawn the same way round, written as compact arcs.
        {"ring", R"~(<path fill="#00f" fill-rule="evenodd" d="M8 1a7 7 0 100 14A7 7 0 008 1zm0 3a4 4 0 100 8A4 4 0 008 4z"/>)~",
         {{2, 7, kBlue}, {13, 8, kBlue}, {7, 2, kBlue}, {8, 8, kBlank}, {0, 0, kBlank}}},
        // A dot in a circle, as written for 16 px and shown larger.
        {"target", R"~(<circle cx="8" cy="8" r="6.5" fill="none" stroke="#0f0" stroke-width="2"/>
             <circle cx="8" cy="8" r="2.5" fill="#0f0"/>)~",
         {{8, 1, kLime}, {1, 8, kLime}, {7, 7, kLime}, {8, 4, kBlank}, {0, 0, kBlank}}},
        // One square used three times: alone, and twice through a group with its own place and fill.
        {"used squares", R"~(<defs><path id="sq" d="M0 0h5v5H0z"/>
             <g id="pair" transform="translate(0 9)" fill="#f00"><use xlink:href="#sq"/><use xlink:href="#sq" x="9"/></g>
             </defs><use xlink:href="#sq" x="1" y="1" fill="#00f"/><use xlink:href="#pair" x="1"/>)~",
         {{3, 3, kBlue}, {3, 11, kRed}, {12, 11, kRed}, {8, 3, kBlank}, {8, 11, kBlank}, {12, 3, kBlank}}},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        // With the default tolerance of 0, every probe must match its colour exactly at both
        // sizes.
        ExpectProbes(icon.body, icon.probes);
    }
}
