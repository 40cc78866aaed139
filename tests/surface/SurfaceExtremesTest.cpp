// Coordinates, angles and sizes far outside what a screen shows: drawing stays right and ends.
#include "surface/GSurface.h"

#include "SurfaceCanvas.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/ShadowInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

const GColor kRed(200, 10, 20, 255);
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<GColor> Row(SurfaceCanvas& c, int y)
{
    std::vector<GColor> row;
    for (int x = 0; x < c.width; ++x)
        row.push_back(c.Pixel(x, y));
    return row;
}

// Channels may differ by the rounding of far-off arithmetic.
void ExpectNearRows(const std::vector<GColor>& got, const std::vector<GColor>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t x = 0; x < got.size(); ++x) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(got[x].r, want[x].r, 2);
        EXPECT_NEAR(got[x].a, want[x].a, 2);
    }
}

}  // namespace

// Past the rasteriser's fixed-point range (about 8.4 million pixels) a vertex used to wrap
// around: a line to x = 20,000,000 was drawn to the left. Edges keep their slope, and
// coordinates that are not finite neither crash nor draw elsewhere.
TEST(SurfaceExtremes, FarVerticesKeepTheirEdges)
{
    SurfaceCanvas line(PixelFormatBGRA32, false);
    line.surface.Line(0, 10, 20000000, 10, 1, kRed, nullptr);
    for (int x = 0; x < line.width; ++x)
        EXPECT_EQ(line.Pixel(x, 10), kRed) << x;

    // A diagonal to (2e7, 2e7 + 10) crosses the buffer where the short one does.
    for (double far : {2e7, 3e9, 1e300}) {
        SCOPED_TRACE(far);
        SurfaceCanvas longer(PixelFormatBGRA32, false), shorter(PixelFormatBGRA32, false);
        GPathStorage a, b;
        a.PathMoveTo(0, 10);
        a.PathLineTo(far, far + 10);
        b.PathMoveTo(0, 10);
        b.PathLineTo(100, 110);
        longer.surface.DrawPath(Info(a), kRed, 1, nullptr);
        shorter.surface.DrawPath(Info(b), kRed, 1, nullptr);
        for (int y = 0; y < longer.height; ++y)
            ExpectNearRows(Row(longer, y), Row(shorter, y));
    }

    SurfaceCanvas odd(PixelFormatBGRA32, false);
    for (double bad : {kInf, -kInf, kNaN}) {
        GPathStorage p;
        p.PathMoveTo(5, 5);
        p.PathLineTo(bad, 20);
        p.PathLineTo(20, 25);
        p.ClosePath();
        odd.surface.FillPath(Info(p), kRed, 0);
        odd.surface.DrawPath(Info(p), kRed, 3, nullptr);
    }
}

// Subdividing a curve with a control point that is not a number never found a piece flat
// enough: 2^32 pieces, a hang (a texture button turned by 1e308 degrees). Such a coordinate is 0
// before curves are flattened, as it is after; a path transform that makes NaN is the same.
TEST(SurfaceExtremes, CurvesThroughPointsThatAreNotNumbersEnd)
{
    struct NaNTransform : PathTransform {
        void Transform(double* x, double* y) override { *x = *y = kNaN; }
    } nanTransform;
    for (int conv : {PathConvBSpline, PathConvCurveInc, PathConvCurveDiv}) {
        SCOPED_TRACE(conv);
        for (double bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(bad);
            auto curve = [](double cx) {
                GPathStorage p;
                p.PathMoveTo(5, 5);
                p.Curve4(cx, 25, 35, 5);
                p.add_vertex(30, 25, PathCmdCurve3);
                p.add_vertex(5, 5, PathCmdCurve3);
                return p;
            };
            GPathStorage odd = curve(bad), plain = curve(std::isnan(bad) ? 0 : (bad > 0 ? 1e12 : -1e12));
            SurfaceCanvas got(PixelFormatBGRA32, false), want(PixelFormatBGRA32, false);
            PathTransInfo a = Info(odd), b = Info(plain);
            a.conv = b.conv = conv;
            got.surface.FillPath(a, kRed, 0);
            got.surface.DrawPath(a, kRed, 2, nullptr);
            want.surface.FillPath(b, kRed, 0);
            want.surface.DrawPath(b, kRed, 2, nullptr);
            EXPECT_EQ(got.memory, want.memory);
            odd.SetTransform(&nanTransform);
            got.surface.FillPath(a, kRed, 0);
            got.surface.DrawPath(a, kRed, 2, nullptr);
        }
    }
}

// The rasteriser's spans hold 16-bit positions: a wider buffer would put shapes at x - 65,536.
TEST(SurfaceExtremes, BuffersWiderThanSpansReachAreRefused)
{
    const int width = GSurface::kMaxWidth + 1;
    std::vector<unsigned char> memory(size_t(width) * 4 * 2, 0);
    GSurface surface(memory.data(), width, 2, width * 4, 32, nullptr);
    EXPECT_EQ(surface.Buffer(), nullptr);
    EXPECT_EQ(surface.Width(), 0);
    GSurface attached;
    attached.AttchFormat(memory.data(), width, 2, width * 4, 32, nullptr);
    EXPECT_EQ(attached.Buffer(), nullptr);
    attached.FillEllipse(width - 3, 1, 2, 1, kRed);
    surface.FillEllipse(width - 3, 1, 2, 1, kRed);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), long(memory.size()));

    std::vector<unsigned char> widest(size_t(GSurface::kMaxWidth) * 4 * 2, 0);
    GSurface fits(widest.data(), GSurface::kMaxWidth, 2, GSurface::kMaxWidth * 4, 32, nullptr);
    fits.FillEllipse(GSurface::kMaxWidth - 3, 1, 2, 1, kRed);
    EXPECT_NE(widest[size_t(GSurface::kMaxWidth - 3) * 4 + 2], 0);
}

// An infinite angle used to loop for ever and a sweep of 1e12 to grow memory without end.
TEST(SurfaceExtremes, ArcAnglesThatAreNotFiniteDrawNothingAndSweepsStopAtOneTurn)
{
    SurfaceCanvas full(PixelFormatBGRA32, false), huge(PixelFormatBGRA32, false), none(PixelFormatBGRA32, false);
    full.surface.Arc(20, 15, 10, 8, 0, 2 * M_PI, 2, kRed, nullptr);
    huge.surface.Arc(20, 15, 10, 8, 0, 1e12, 2, kRed, nullptr);
    for (int y = 0; y < full.height; ++y)
        ExpectNearRows(Row(huge, y), Row(full, y));
    for (double bad : {kInf, -kInf, kNaN}) {
        none.surface.Arc(20, 15, 10, 8, 0, bad, 2, kRed, nullptr);
        none.surface.Arc(20, 15, 10, 8, bad, 1, 2, kRed, nullptr);
    }
    EXPECT_TRUE(none.AllBlank());

    struct Case {
        double a1, a2;
        bool ccw;
        double same1, same2;  // angles of the arc it must equal
    };
    const double turn = 2 * M_PI;
    const Case cases[] = {
        {0, 1e12, true, 0, turn},
        {1e12, 0, false, 1e12, 1e12 - turn},
        {0, -(100 * turn + 1), true, 0, -1},  // the generator's own turn-by-turn normalisation
        {-(100 * turn + 1), 0, false, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a1 << " " << k.a2 << " " << k.ccw);
        GPathStorage got, want;
        got.PathArcTo(10, 10, 5, 5, k.a1, k.a2, k.ccw);
        want.PathArcTo(10, 10, 5, 5, k.same1, k.same2, k.ccw);
        ASSERT_EQ(got.size(), want.size());
        for (unsigned i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3);
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3);
        }
    }
    GPathStorage bad;
    bad.PathArcTo(10, 10, 5, 5, 0, kInf, true);
    bad.PathJoinArcTo(10, 10, 5, 5, kNaN, 1, false);
    EXPECT_EQ(bad.size(), 0u);
}

// A sweep to 1e308 radians once left the generator's angle where its steps no longer changed
// it, and an arc of radius 1e15 took billions of vertices: angles that far are taken modulo a
// turn, and past 2^20 pixels an arc keeps the vertex count of that radius.
TEST(SurfaceExtremes, ArcsOfFarAnglesAndHugeRadiiEnd)
{
    GPathStorage full;
    full.PathRing(10, 10, 8, 8, 0, 2 * M_PI, 3);
    for (double far : {1e15, 1e308, -1e308}) {
        SCOPED_TRACE(far);
        GPathStorage ring, pie;
        ring.PathRing(10, 10, 8, 8, 0, far, 3);
        ring.PathRing(10, 10, 8, 8, far, 0, 3);
        pie.PathPie(10, 10, 8, 8, far, -far);
        EXPECT_LE(ring.size(), 2 * full.size() + 2);
        EXPECT_LE(pie.size(), full.size());
    }

    // Modulo a turn, a far arc runs between the same points as the one it stands for.
    const double from = 1e12, to = 1e12 + 1;
    GPathStorage far, near;
    far.PathArcTo(10, 10, 5, 5, from, to, true);
    near.PathArcTo(10, 10, 5, 5, 0, 1, true);
    ASSERT_EQ(far.size(), near.size());
    EXPECT_NEAR(far[0].x, 10 + 5 * std::cos(from), 1e-4);
    EXPECT_NEAR(far[0].y, 10 + 5 * std::sin(from), 1e-4);
    EXPECT_NEAR(far[far.size() - 1].x, 10 + 5 * std::cos(to), 1e-4);
    EXPECT_NEAR(far[far.size() - 1].y, 10 + 5 * std::sin(to), 1e-4);

    GPathStorage bound;
    bound.PathArcTo(0, 0, 1 << 20, 1 << 20, 0, 2 * M_PI, true);
    for (double radius : {1e15, 1e26, 1e300}) {
        SCOPED_TRACE(radius);
        GPathStorage arc;
        arc.PathArcTo(0, 0, radius, radius, 0, 2 * M_PI, true);
        arc.PathJoinArcTo(0, 0, radius, 1, 2 * M_PI, 0, false);
        EXPECT_LE(arc.size(), 2 * bound.size());
        EXPECT_GT(arc.size(), bound.size() / 2);
    }
    GPathStorage none;
    for (double bad : {kInf, kNaN})
        none.PathArcTo(0, 0, bad, 5, 0, 1, false);
    EXPECT_EQ(none.size(), 0u);

    SurfaceCanvas c(PixelFormatBGRA32, false);
    c.surface.Arc(20, 15, 1e15, 1e15, 0, 1e308, 1, kRed, nullptr);
    c.surface.Arc(20, 15, 8, kNaN, 0, 1, 1, kRed, nullptr);
}

// Dashing used to walk the whole length of a stroke: a dashed 2e9-pixel line took seconds and a
// dashed rectangle of +-2e9 never finished. Only what passes the clip box is dashed, from the
// phase it has along the whole stroke.
TEST(SurfaceExtremes, DashedStrokesFarOutsideTheClipCostNothingAndKeepTheirPhase)
{
    LineStyle dashed{PenDash, LineCapButt, 0, 0};
    SurfaceCanvas longLine(PixelFormatBGRA32, false), shortLine(PixelFormatBGRA32, false);
    longLine.surface.Line(0, 10, 2000000000, 10, 1, kRed, &dashed);
    shortLine.surface.Line(0, 10, 100, 10, 1, kRed, &dashed);
    ExpectNearRows(Row(longLine, 10), Row(shortLine, 10));

    // Starting a whole number of dash periods to the left leaves the visible dashes as they are.
    float dashes[6];
    int count = GSurface::dashPatternFor(PenDash, 1, dashes);
    double period = 0;
    for (int i = 0; i < count; ++i)
        period += dashes[i];
    SurfaceCanvas fromFar(PixelFormatBGRA32, false), fromNear(PixelFormatBGRA32, false);
    GPathStorage far, near;
    far.PathMoveTo(-period * 1e6, 10.5);
    far.PathLineTo(100, 10.5);
    near.PathMoveTo(0, 10.5);
    near.PathLineTo(100, 10.5);
    fromFar.surface.DrawPath(Info(far), kRed, 1, &dashed);
    fromNear.surface.DrawPath(Info(near), kRed, 1, &dashed);
    EXPECT_FALSE(fromNear.AllBlank());
    ExpectNearRows(Row(fromFar, 10), Row(fromNear, 10));

    SurfaceCanvas around(PixelFormatBGRA32, false), corner(PixelFormatBGRA32, false), small(PixelFormatBGRA32, false);
    around.surface.Rect(RECT{-2000000000, -2000000000, 2000000000, 2000000000}, 1, kRed, &dashed);
    EXPECT_TRUE(around.AllBlank());
    corner.surface.Rect(RECT{5, 5, 2000000000, 2000000000}, 1, kRed, &dashed);
    small.surface.Rect(RECT{5, 5, 100, 100}, 1, kRed, &dashed);
    ExpectNearRows(Row(corner, 5), Row(small, 5));
    EXPECT_FALSE(small.AllBlank());
}

// Absurd arguments to every entry that takes sizes, radii, ratios or transforms: each is clamped
// or refused as the coordinate clamp does, with nothing for UBSan to report and nothing drawn
// outside the buffer.
TEST(SurfaceExtremes, AbsurdArgumentsAreClampedOrRefused)
{
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    GImage image;
    image.AllocImage(8, 8, PixelFormatBGRA32, 0);
    GPathStorage path;
    path.PathMoveTo(2, 2);
    path.PathLineTo(30, 5);
    path.PathLineTo(20, 25);
    path.ClosePath();

    SurfaceCanvas c(PixelFormatBGRA32, false);
    for (int bad : {kMin, kMax, kMin + 1, kMax - 1}) {
        SCOPED_TRACE(bad);
        c.surface.FillEllipse(10, 10, bad, 5, kRed);
        c.surface.Ellipse(10, 10, 5, bad, 2, kRed, nullptr);
        c.surface.FillEllipse(bad, bad, bad, bad, kRed);
        c.surface.DrawImageEllipse(10, 10, bad, bad, &image, nullptr, nullptr);
        c.surface.DrawImageEllipse(bad, bad, 4, 4, &image, nullptr, nullptr);
        c.surface.SetViewportOrg(bad, bad);
        c.surface.FillRect(RECT{0, 0, 10, 10}, kRed);
        c.surface.FillEllipse(10, 10, 5, 5, kRed);
        c.surface.SetViewportOrg(0, 0);
        for (int32_t ShadowInfo::*field : {&ShadowInfo::offsetX, &ShadowInfo::offsetY, &ShadowInfo::spreadX,
                                           &ShadowInfo::spreadY, &ShadowInfo::blurX, &ShadowInfo::blurY}) {
            ShadowInfo shadow;
            shadow.*field = bad;
            c.surface.FillShadow(&shadow, Info(path));
            c.surface.BeginShadow(&shadow);
            c.surface.FillRect(RECT{5, 5, 20, 20}, kRed);
            c.surface.EndShadow(nullptr);
            shadow.inset = 1;
            c.surface.FillShadow(&shadow, Info(path));
        }
        ImageDrawInfo area;
        c.surface.GetImageDrawInfo(&area, nullptr);
        std::vector<unsigned char> copy(size_t(area.stride) * area.pixelHeight);
        area.pixels = copy.data();
        RECT rect{bad, bad, 10, 10};
        c.surface.CopyTo(area, &rect, bad, bad);
        c.surface.CopyFrom(area, &rect, bad, bad);
        RECT wide{0, 0, bad, bad};
        c.surface.CopyTo(area, &wide, 1, 1);
        c.surface.CopyFrom(area, &wide, bad, 0);
        c.surface.DrawCheckBox(RECT{bad, bad, 20, 20}, kRed, 1, bad);
        c.surface.DrawCheckBox(RECT{0, 0, bad, bad}, kRed, 0, 4);
        c.surface.DrawPathPattern(Info(path), &image, 0, 0, double(bad));
    }
    for (double ratio : {kNaN, kInf, -kInf, 0.0, -1.0, 1e300}) {
        SCOPED_TRACE(ratio);
        c.surface.SetPixelRatio(ratio);
        EXPECT_TRUE(std::isfinite(c.surface.GetPixelRatio()));
        EXPECT_GT(c.surface.GetPixelRatio(), 0);
        c.surface.FillEllipse(10, 10, 5, 5, kRed);
        c.surface.DrawPathPattern(Info(path), &image, 0, 0, ratio);
        c.surface.DrawCheckBox(RECT{0, 0, 20, 20}, kRed, 1, 4);
        c.surface.SetPixelRatio(1);
    }
    // Integer sums that wrapped round: a curve's legs, a shadow area to the end of the range.
    const POINT far[4] = {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}};
    c.surface.BezierDiv(far, 1, kRed, nullptr);
    c.surface.BezierDivCurve3(far, 1, kRed, nullptr);
    ShadowInfo shadow;
    c.surface.BeginShadow(&shadow);
    c.surface.FillRect(RECT{5, 5, 20, 20}, kRed);
    c.surface.SelectShadow(nullptr);
    c.surface.clearShadowBuffer(kMax - 2, kMax - 2, kMax, kMax);
    c.surface.clearShadowBuffer(kMin, kMin, kMax, kMax);
    EXPECT_FALSE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    c.surface.clearShadowBuffer(-10, -10, kMax, kMax);
    EXPECT_TRUE(GSurfaceTestAccess::ShadowBufferClear(c.surface));
    // A spring across the whole int range was a billion coils, stepped one by one; the ones in the
    // clip box are drawn, a stroke every 4 pixels.
    SurfaceCanvas springs(PixelFormatBGRA32, false);
    springs.surface.DrawSpring(RECT{kMin, 0, kMax, 20}, true, true, kRed);
    springs.surface.DrawSpring(RECT{0, kMin, 20, kMax}, false, true, kRed);
    int strokes = 0;
    for (int x = 0; x < springs.width; ++x)
        strokes += !springs.IsBlank(x, 12);
    EXPECT_GE(strokes, springs.width / 4);

    for (Transform2d bad : {Transform2d(0, 0, 0, 0, 0, 0), Transform2d(kNaN, 0, 0, 1, 0, 0),
                            Transform2d(1, 0, 0, 1, kInf, kNaN), Transform2d(1e300, 0, 0, 1e-300, 0, 0)}) {
        ImageStyle style;
        style.imageTransform = bad;
        c.surface.DrawImage(Info(path), &image, nullptr, &style);
        c.surface.DrawImageRect(0, 0, 20, 20, nullptr, &image, nullptr, &style);
        c.surface.DrawImageEllipse(10, 10, 8, 8, &image, nullptr, &style);
    }
}

// A gradient fitted to a box of no size (a ring of inner radius 0, a button of one pixel) has no
// inverse: its NaN reached AGG's integer rounding. Every point lies past such a gradient's end,
// so the shape takes the ramp's last colour, whatever the kind.
TEST(SurfaceExtremes, GradientsOverBoxesOfNoSizeFillWithTheirLastColour)
{
    GradientLinearColors ramp(GColor(200, 10, 20, 255), GColor(10, 40, 220, 255));
    ramp.SetColorsSize(256);
    const GColor last = ramp[ramp.Size() - 1];
    GBrushGradientLinear linear;
    GBrushGradientRadial radial(0.5, 0.5, 0.5, 0.5, 0.5, 0);
    GBrushGradientConic conic(0.5, 0.5, 0);
    GPathStorage path;
    path.PathRect(5, 5, 30, 20, 0, 0, 0, 0, 0, 0, 0, 0);
    struct Case {
        const char* name;
        GBrushGradient* brush;
        Transform2d matrix;  // used unless the box sets it
        bool fromBox;
    } cases[] = {
        {"linear, box of no size", &linear, {}, true},
        {"radial, box of no size", &radial, {}, true},
        {"conic, matrix of zeros", &conic, Transform2d(0, 0, 0, 0, 20, 15), false},
        {"linear, NaN in the matrix", &linear, Transform2d(kNaN, 0, 0, 1, 0, 0), false},
        {"radial, infinite move", &radial, Transform2d(1, 0, 0, 1, kInf, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.brush->SetGradientColors(&ramp);
        c.brush->ApplyBrushRect(RECT{20, 15, 20, 15});
        if (!c.fromBox)
            c.brush->GradientTransMtx().matrix = c.matrix;
        SurfaceCanvas canvas(PixelFormatBGRA32, false);
        canvas.surface.FillPathGradient(Info(path), c.brush);
        for (int y = 5; y < 25; ++y)
            for (int x = 5; x < 35; ++x)
                ASSERT_EQ(canvas.Pixel(x, y), last) << x << "," << y;
        EXPECT_TRUE(canvas.IsBlank(2, 2));
    }
}

// A gradient scaled to a billionth maps the shape's pixels a billion units from its ramp, past the
// integer range AGG's span interpolator steps in. Such pixels are mapped one at a time within
// reach of the ramp, where they take the colour they would have at any distance past it (a conic
// gradient keeps their angle): the picture is that of a gradient scaled to a ten-thousandth,
// which the stepping draws.
TEST(SurfaceExtremes, GradientsScaledFarDownDrawWhatTheyDrawAtAnyScale)
{
    GradientLinearColors ramp(GColor(200, 10, 20, 255), GColor(10, 40, 220, 255));
    ramp.SetColorsSize(256);
    GBrushGradientLinear brush;
    brush.SetGradientColors(&ramp);
    GPathStorage path;
    path.PathRect(3, 2, 34, 26, 0, 0, 0, 0, 0, 0, 0, 0);
    auto paint = [&](int kind, double scale) {
        TransformGradient& gradient = brush.GradientTransMtx();
        gradient.kind = kind;
        // Turned a little, so that the steps along a row move both gradient coordinates.
        gradient.matrix = Transform2d();
        gradient.matrix.rotate(0.3);
        gradient.matrix.scale(scale);
        gradient.matrix.translate(19.5, 14.5);
        auto canvas = std::make_unique<SurfaceCanvas>(PixelFormatBGRA32, false);
        canvas->surface.FillPathGradient(Info(path), &brush);
        return canvas;
    };
    for (int kind : {BrushStyleLinear, BrushStyleRadial, BrushStyleConic}) {
        SCOPED_TRACE(kind);
        // Pixel centres lie a whole number of pixels from the centre, and at a ten-thousandth the
        // ramp spans a hundredth of a pixel, which no centre but the centre's own pixel falls in:
        // that scale shows as little of the ramp as a billionth. The centre's pixel, where no
        // angle is defined, is left out.
        auto near = paint(kind, 1e-4), far = paint(kind, 1e-9);
        for (int y = 0; y < near->height; ++y)
            for (int x = 0; x < near->width; ++x) {
                if (x == 19 && y == 14)
                    continue;
                const GColor a = near->Pixel(x, y), b = far->Pixel(x, y);
                ASSERT_NEAR(a.r, b.r, 2) << x << "," << y;
                ASSERT_NEAR(a.b, b.b, 2) << x << "," << y;
                ASSERT_EQ(a.a, b.a) << x << "," << y;
            }
        // Both ends of the ramp show in the linear and conic pictures.
        if (kind != BrushStyleRadial)
            EXPECT_NE(near->Pixel(5, 5), near->Pixel(32, 24));
    }
}

// Public calls with corners and sizes at the ends of the int range: AGG's Gouraud span rounds
// edge positions to ints of 1/16 pixel, the expand buttons summed centre and size in int. A
// triangle that far off still covers the buffer it spans.
TEST(SurfaceExtremes, ShadedTrianglesAndExpandButtonsAtTheIntRange)
{
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const GColor kBlue(10, 40, 220, 255), kGreen(20, 200, 40, 255);
    struct Case {
        const char* name;
        POINT a, b, c;
    } cases[] = {
        {"int range", {kMin, kMin}, {kMax, kMin}, {0, kMax}},
        {"one corner far", {-10, -10}, {kMax, 0}, {-10, kMax}},
        {"one corner far below", {-10, -10}, {100, -10}, {0, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCanvas canvas(PixelFormatBGRA32, false);
        canvas.surface.GouraudRender(c.a, c.b, c.c, kRed, kBlue, kGreen);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                ASSERT_FALSE(canvas.IsBlank(x, y)) << x << "," << y;
    }
    SurfaceCanvas canvas(PixelFormatBGRA32, false);
    for (int size : {kMax, kMin, kMax - 1, kMin + 1})
        for (POINT centre : {POINT{5, 5}, POINT{kMax, kMax}, POINT{kMin, kMin}, POINT{kMax, kMin}})
            for (bool flag : {true, false}) {
                canvas.surface.DrawExpandButton(centre, size, flag, kRed);
                canvas.surface.DrawExpandTriButton(centre, size, flag, kRed);
            }
    // Sizes within reason draw as before.
    SurfaceCanvas button(PixelFormatBGRA32, false);
    button.surface.DrawExpandButton(POINT{10, 10}, 4, true, kRed);
    EXPECT_FALSE(button.IsBlank(6, 10));
    EXPECT_FALSE(button.IsBlank(10, 8));
    EXPECT_TRUE(button.IsBlank(20, 20));
}

// The rasteriser keeps a bounded number of cells and used to drop the rest without a word: a
// stroke zigzagging across the buffer 100,000 times was drawn over its first few columns only.
// Drawn whole, it gives what drawing it in pieces of 10,000 vertices gives (the turns lie outside
// the buffer, where the pieces' ends differ from the whole path's joins).
TEST(SurfaceExtremes, LongPathsAreDrawnWhole)
{
    const int kPiece = 10000;
    for (int vertices : {100000, 1000000}) {
        SCOPED_TRACE(vertices);
        SurfaceCanvas whole(PixelFormatBGRA32, false, 200, 20), pieces(PixelFormatBGRA32, false, 200, 20);
        auto zigzag = [&](int first, int last) {
            GPathStorage path;
            for (int i = first; i <= last; ++i)
                path.PathLineTo(200.0 * i / (vertices - 1), i % 2 ? 30 : -10);
            return path;
        };
        GPathStorage all = zigzag(0, vertices - 1);
        whole.surface.DrawPath(Info(all), kRed, 1, nullptr);
        for (int first = 0; first < vertices - 1; first += kPiece) {
            GPathStorage piece = zigzag(first, std::min(first + kPiece, vertices - 1));
            pieces.surface.DrawPath(Info(piece), kRed, 1, nullptr);
        }
        EXPECT_EQ(pieces.CountLit(), 200 * 20);
        EXPECT_EQ(whole.memory, pieces.memory);
    }
}
