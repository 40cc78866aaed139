/*
 * Draws an attitude indicator: a round disc split into sky and earth by a horizon that shifts with
 * pitch and tilts with bank, a pitch ladder that moves with the horizon, and a bezel ring with a
 * bank scale and an aircraft mark. DoPaintElement maps the centre through the coordinate system,
 * scales the radii by the DPI factor and checks every derived number. It then fills a Frame and
 * calls paintDisc, paintLadder and paintBezel in that order, each drawing over the last. The
 * gradient brushes and their ramps live on DoPaintElement's stack and are reached only through the
 * Frame during that call. ShellElementAttribute fills the settings from a name table.
 */
#include "chart/CChartEleAttitudeIndicator.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/Transform2d.h"
#include "foundation/UtilsMath.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/GradientColors.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartEleAttitudeIndicator)

namespace {

constexpr double kPi = 3.14159265358979323846;

double ToNumber(const TnStringA& value) { return value.tofloat(true); }

void ReadColour(const TnStringA& value, uint32_t& packed)
{
    // The colour is parsed into a local first, so text that fails to parse leaves the stored
    // colour unchanged.
    uint32_t parsed = 0;
    if (UtilsColor::ParseStringToColor(value.c_str(), &parsed))
        packed = parsed;
}

// The lighter, less saturated tint of a colour the disc shades from its middle.
GColor Tint(uint32_t packed)
{
    // Only the hue of the input survives: its saturation, brightness and alpha do not affect the
    // tint, which is always opaque.
    float h = 0, s = 0, v = 0;
    GColor(packed).ToHsvColor(h, s, v);
    return GColorHSV(h, 0.53f, 0.9f, 255).ToRGBColor();
}

int Coord(double v) { return UtilsMath::ClampCoord(v); }

}  // namespace

// What one paint works with: the centre in pixels, the radii, the bank in radians, the horizon
// offset, the brushes fitted to the inner disc, and one path and one label buffer reused for
// every shape.
struct CChartEleAttitudeIndicator::Frame {
    // cx and cy are the centre in pixels, ri and ro the inner and outer radii in pixels, k is ri /
    // 5 and sizes the ladder and aircraft, and t is the horizon's shift in pixels before the bank
    // turns it.
    double cx = 0, cy = 0, ri = 0, ro = 0, k = 0, bank = 0, t = 0;
    GBrushGradient* sky = nullptr;
    GBrushGradient* earth = nullptr;
    GBrushGradient* shade = nullptr;
    // The path is mutable because the paint helpers take the Frame as const but still clear and
    // refill this shared buffer.
    mutable GPathInlineStorage<128> path;
    unsigned long text = 0, mark = 0;
};

CChartEleAttitudeIndicator::CChartEleAttitudeIndicator(CChartCoordinate* coordinate, double cx, double cy,
                                                       double outer, double inner)
    : m_coordinate(coordinate), m_centre(float(cx), float(cy)), m_outer(outer), m_inner(inner)
{
}

double CChartEleAttitudeIndicator::HorizonOffset() const
{
    const double ri = get_system_point_dpi_scale() * m_inner;
    // A pitch equal to the span moves the horizon by half the inner radius. Example: ri 100 and
    // span 20 give t = 25 at pitch 10, while pitch 50 gives 125, which is clamped to 100.
    const double t = ri * m_pitch / (2 * m_pitchSpan);
    // A zero span yields infinity, or NaN when the pitch is also zero; both return NaN.
    if (!std::isfinite(t))
        return std::numeric_limits<double>::quiet_NaN();  // the paint then draws nothing
    // Past twice the span the horizon stays on the rim: the arc cosine below needs |t| <= ri.
    return std::max(-std::fabs(ri), std::min(std::fabs(ri), t));
}

// [SECTION] Painting

void CChartEleAttitudeIndicator::paintDisc(ISurface* surface, const Frame& f)
{
    GPathStorage& path = f.path;
    PathTransInfo info;
    info.path = &path;
    // a is half the angle the horizon chord spans: t = 0 gives π/2, so the disc splits in half,
    // and t = ri gives 0. The clamped ratio keeps acos defined, and a zero or negative ri takes
    // π/2 instead of dividing.
    const double a = f.ri > 0 ? std::acos(std::max(-1.0, std::min(1.0, f.t / f.ri))) : kPi / 2;
    const double r = f.ri + 0.5;
    // Sky: the long way round through the top; earth: the short way through the bottom.
    path.clear();
    // Adding the bank to both end angles turns the chord about the centre.
    path.PathArcTo(f.cx, f.cy, r, r, kPi / 2 - a + f.bank, kPi / 2 + a + f.bank, false);
    path.ClosePath();
    surface->FillPathGradient(info, f.sky);
    path.clear();
    path.PathArcTo(f.cx, f.cy, r, r, kPi / 2 + a + f.bank, kPi / 2 - a + f.bank, false);
    path.ClosePath();
    surface->FillPathGradient(info, f.earth);
    path.clear();
    // This ring is 15 pixels wide, matching DoPaintElement's shade ramp, which stays transparent
    // until 15 pixels from the rim.
    path.PathRing(f.cx, f.cy, f.ri, f.ri, 0, 2 * kPi, 15);
    surface->FillPathGradient(info, f.shade);
}

void CChartEleAttitudeIndicator::paintLadder(ISurface* surface, const Frame& f)
{
    // The ladder moves with the horizon, then turns with the bank about the centre.
    Transform2d move;
    // The shift by t comes before the rotation, so the ladder slides along the tilted vertical and
    // then turns about the centre; swapping the two would slide it along the screen's vertical
    // instead.
    move.translate(-f.cx, -f.cy).translate(0, f.t).rotate(f.bank).translate(f.cx, f.cy);
    auto line = [&](double x1, double y1, double x2, double y2) {
        move.transform(&x1, &y1);
        move.transform(&x2, &y2);
        surface->Line(Coord(x1), Coord(y1), Coord(x2), Coord(y2), 4, GColor(uint32_t(f.text)), nullptr);
    };
    auto label = [&](double x, double y, const char* text, int n, unsigned format) {
        move.transform(&x, &y);
        surface->PaintTextAngle(Coord(x), Coord(y), float(f.bank), text, n, f.text, format, nullptr, VecFloat2(2, 2));
    };
    // Each pass draws two pitch steps, a short and a long rung, hence the half. Example: span 20
    // and step 5 give 2 passes; more than 90 is capped and less than 1 draws none.
    const double rungs = m_pitchSpan / m_pitchStep * 0.5;
    const int count = rungs > 90 ? 90 : rungs >= 1 ? int(rungs) : 0;  // a rung a degree at most
    // This matches HorizonOffset's scale, so a rung at e degrees sits where the horizon would be
    // at a pitch of e.
    const double perDegree = f.ri / (2 * m_pitchSpan);
    char text[64];
    for (int i = 0; i < count; ++i) {
        // Pass i puts a short rung at the odd multiple of the step and a labelled long rung at the
        // next even one: with step 5 that is 5 and 10, then 15 and 20.
        const double e = (2 * i + 1) * m_pitchStep;
        const double shortY = e * perDegree, longY = (e + m_pitchStep) * perDegree;
        const int n = std::snprintf(text, sizeof(text), "%d", Coord(e + m_pitchStep));
        // Short rungs are k wide and long rungs 2k, both above and below the centre, with the long
        // rung's label at each end turned by the bank.
        for (double sign : {-1.0, 1.0})
            line(f.cx - f.k / 2, f.cy + sign * shortY, f.cx + f.k / 2, f.cy + sign * shortY);
        for (double sign : {-1.0, 1.0}) {
            const double y = f.cy + sign * longY;
            line(f.cx - f.k, y, f.cx + f.k, y);
            label(f.cx - f.k - 8, y, text, n, 6);
            label(f.cx + f.k + 4, y, text, n, 4);
        }
    }
}

void CChartEleAttitudeIndicator::paintBezel(ISurface* surface, const Frame& f)
{
    GPathBufferStorage& path = f.path;
    PathTransInfo info;
    info.path = &path;
    const GColor text(uint32_t(f.text)), mark(uint32_t(f.mark));
    // Pass 1: the ring, sky above and earth below.
    path.clear();
    path.PathRing(f.cx, f.cy, f.ro, f.ro, -kPi, 0, f.ro - f.ri);
    surface->FillPathGradient(info, f.sky);
    path.clear();
    path.PathRing(f.cx, f.cy, f.ro, f.ro, 0, -kPi, f.ro - f.ri);
    surface->FillPathGradient(info, f.earth);
    // Pass 2: level marks, centre dot and the aircraft.
    const int cx = Coord(f.cx), cy = Coord(f.cy), k = Coord(f.k);
    // The level marks cross the ring at the centre's height and do not turn with the bank.
    surface->Line(Coord(f.cx - f.ro), cy, Coord(f.cx - f.ri), cy, 3, text, nullptr);
    surface->Line(Coord(f.cx + f.ro), cy, Coord(f.cx + f.ri), cy, 3, text, nullptr);
    surface->FillEllipse(cx, cy, 4, 4, mark);
    // The aircraft wings run from k to 3k on each side, with short drops at their inner ends down
    // to 0.2k + 2 pixels below the centre.
    surface->Line(cx + k, cy, cx + 3 * k, cy, 4, mark, nullptr);
    surface->Line(cx - k, cy, cx - 3 * k, cy, 4, mark, nullptr);
    const int tipY = Coord(f.cy + 0.2 * f.k + 2);
    surface->Line(cx + k + 2, cy, cx + k + 2, tipY, 4, mark, nullptr);
    surface->Line(cx - k - 2, cy, cx - k - 2, tipY, 4, mark, nullptr);
    // Pass 3: the bank pointers and ticks, angles counted up from +x.
    const double size = double(Coord(f.ro - f.ri));
    // Pointers sit at 90°, 45° and 135°. The top one is as tall as the ring is wide and the side
    // ones half that; subtracting the bank turns them with the horizon.
    const double pointers[3][2] = {{kPi / 2, size}, {kPi / 4, double(Coord((f.ro - f.ri) / 2))},
                                   {3 * kPi / 4, double(Coord((f.ro - f.ri) / 2))}};
    for (const auto& p : pointers) {
        path.generate_triangle_path_with_radial(f.cx, f.cy, f.ri, p[0] - f.bank, kPi / 6, p[1], 0);
        surface->FillPath(info, text, 0);
    }
    // y subtracts the sine because screen y grows downward, so angles counted up from +x run
    // anticlockwise on screen.
    auto tick = [&](double degrees, double from, double to, int width) {
        const double a = degrees * kPi / 180 - f.bank;
        surface->Line(Coord(f.cx + from * std::cos(a)), Coord(f.cy - from * std::sin(a)), Coord(f.cx + to * std::cos(a)),
                      Coord(f.cy - to * std::sin(a)), width, text, nullptr);
    };
    // Short ticks start mid-ring at 10° and 20° either side of the top; long ticks start at the
    // outer rim at 30° and 60° either side.
    for (double degrees : {70.0, 80.0, 100.0, 110.0})
        tick(degrees, (f.ro + f.ri) / 2, f.ri, 4);
    for (double degrees : {30.0, 60.0, 120.0, 150.0})
        tick(degrees, f.ro - 1, f.ri, 6);
    // Pass 4: the fixed pointer at the top.
    path.generate_triangle_path_with_radial(f.cx, f.cy, f.ri - 2, kPi / 2, kPi / 6, size, 1);
    path.ClosePath();
    surface->DrawPath(info, mark, 4, nullptr);
}

void CChartEleAttitudeIndicator::DoPaintElement(ISurface* surface, const GColor&, const RECT&, RECT*)
{
    if (!surface || !m_coordinate)
        return;
    const double s = get_system_point_dpi_scale();
    Frame f;
    double x = m_centre.x, y = m_centre.y;
    // Transform maps the centre from chart values to pixels in place.
    m_coordinate->Transform(&x, &y);
    f.cx = x;
    f.cy = y;
    f.ri = s * m_inner;
    f.ro = s * m_outer;
    f.k = f.ri / 5;
    f.bank = m_bank * kPi / 180;
    f.t = HorizonOffset();
    // Any value that is not finite or exceeds 1e7 stops the paint before anything is drawn,
    // including the NaN HorizonOffset returns for a zero span.
    for (double v : {f.cx, f.cy, f.ri, f.ro, f.bank, f.t})
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            return;
    f.text = m_textColour;
    f.mark = m_markColour;
    const RECT disc{Coord(f.cx - f.ri), Coord(f.cy - f.ri), Coord(f.cx + f.ri), Coord(f.cy + f.ri)};
    GradientLinearColors skyRamp(Tint(m_skyColour), GColor(m_skyColour));
    GradientLinearColors earthRamp(Tint(m_earthColour), GColor(m_earthColour));
    // Example: ri 100 gives a split of 0.85, so shading starts 15 pixels from the rim; ri of 15 or
    // less gives 0, and the shade spans the whole radius.
    const double split = f.ri > 0 ? std::max(0.0, (f.ri - 15) / f.ri) : 0;
    GradientLinearSegmentColors shadeRamp(split, GColor(70, 70, 70, 0), GColor(70, 70, 70, 130));
    GBrushGradientRadial sky(0.5, 0.5, 0.5, 0.5, 0.5, 0), earth(0.5, 0.5, 0.5, 0.5, 0.5, 0),
        shade(0.5, 0.5, 0.5, 0.5, 0.5, 0);
    sky.SetGradientColors(&skyRamp);
    earth.SetGradientColors(&earthRamp);
    shade.SetGradientColors(&shadeRamp);
    // All three brushes are fitted to the inner disc's bounding rectangle, so the bezel ring's sky
    // and earth fills reuse this ramp geometry.
    for (GBrushGradient* brush : {static_cast<GBrushGradient*>(&sky), static_cast<GBrushGradient*>(&earth),
                                  static_cast<GBrushGradient*>(&shade)})
        brush->ApplyBrushRect(disc);
    f.sky = &sky;
    f.earth = &earth;
    f.shade = &shade;
    // The order matters: the ladder draws over the disc, and the bezel over both.
    paintDisc(surface, f);
    paintLadder(surface, f);
    paintBezel(surface, f);
}

// [SECTION] Attributes

void CChartEleAttitudeIndicator::ShellElementAttribute(const TnStringA& name, const TnStringA& value,
                                                       ICoordList* list)
{
    using Row = AttributeRow<CChartEleAttitudeIndicator, const TnStringA&>;
    // The table is built once; the "end" row accepts that key and does nothing.
    static const Row kRows[] = {
        {"color-text", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { ReadColour(v, e.m_textColour); }},
        {"color-sky", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { ReadColour(v, e.m_skyColour); }},
        {"color-earth", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { ReadColour(v, e.m_earthColour); }},
        {"color-mark", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { ReadColour(v, e.m_markColour); }},
        {"cx", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_centre.x = float(ToNumber(v)); }},
        {"cy", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_centre.y = float(ToNumber(v)); }},
        {"r-outer", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_outer = ToNumber(v); }},
        {"r-inner", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_inner = ToNumber(v); }},
        {"angle-bank", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_bank = ToNumber(v); }},
        {"angle-pitch", [](CChartEleAttitudeIndicator& e, const TnStringA& v) { e.m_pitch = ToNumber(v); }},
        {"end", [](CChartEleAttitudeIndicator&, const TnStringA&) {}},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("Coord") == 0) {
        // The lookup result is stored even when null, and DoPaintElement then draws nothing until
        // a later Coord names a coordinate system.
        m_coordinate = FindCoordinateOf<CChartCoordinate>(list, value);
        return;
    }
    // Keys not in the table and not Coord go to CChartElement.
    CChartElement::ShellElementAttribute(name, value, list);
}

}  // namespace TNC
