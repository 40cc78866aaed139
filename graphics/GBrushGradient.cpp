/*
 * Turns each brush's stored geometry into a gradient transform and a six-number parameter record.
 * For a rectangle, positions are fractions of its width and height; through a path transform, they
 * are coordinates. Each ApplyBrush method computes end points or a centre and radii, builds the
 * matrix with the Calc helpers at a unit length of 100, and records the values with SetParams.
 */
#include "graphics/GBrushGradient.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsString.h"
#include "graphics/CResourceGraphics.h"
#include "win32/WinRuntime.h"

#include <cmath>

namespace TNC {

void CalcLinearGradientTransform(double x1, double y1, double x2, double y2, TransformGradient& out, double d)
{
    // Worked example: from (0,0) to (30,40) the length is 50, so with d = 100 the scale is 0.5 and
    // the rotation is atan2(40, 30).
    double dx = x2 - x1, dy = y2 - y1;
    double len = std::sqrt(dx * dx + dy * dy);
    out.matrix.reset();
    out.matrix *= Transform2dScaling(len / d);
    out.matrix *= Transform2dRotation(std::atan2(dy, dx));
    out.matrix *= Transform2dTranslation(x1 + 0.5, y1 + 0.5);
    out.kind = BrushStyleLinear;
}

void CalcRadialGradientTransform(double cx, double cy, double rx, double ry, double angle, TransformGradient& out,
                                 double d)
{
    // Each axis scales separately, so rx 50 and ry 25 at d = 100 give factors 0.5 and 0.25.
    out.matrix.reset();
    out.matrix *= Transform2dScaling(rx / d, ry / d);
    out.matrix *= Transform2dRotation(angle);
    out.matrix *= Transform2dTranslation(cx, cy);
    out.kind = BrushStyleRadial;
}

void RotationGradientTransform(Transform2d& matrix, double dx, double dy)
{
    matrix *= Transform2dRotation(std::atan2(dy, dx));
}

int GBrushGradient::GetColor(double t, GColor& out) const
{
    // out is left unchanged when there is no ramp.
    if (!ramp)
        return 0;
    out = ramp->GetColor(t);
    return 1;
}

void GBrushGradient::SetParams(double a, double b, double c, double d, double e, double f)
{
    const double values[6] = {a, b, c, d, e, f};
    // Values are narrowed to float. The six hold end points for linear; centre, radii and angle
    // for radial; and centre, 100 and angle for conic.
    for (int i = 0; i < 6; ++i)
        params[i] = float(values[i]);
}

void GBrushGradient::ShellGradientAttribute(const TnStringA&, const TnStringA&) {}

namespace {

// A coordinate as a fraction or a path-transform coordinate; "50%" is 0.5.
float ToCoordinate(const TnStringA& value)
{
    double number = UtilsString::ParserToDoubleA(value.c_str(), false);
    return float(value.find('%') >= 0 ? number / 100.0 : number);
}

}  // namespace

void GBrushGradientLinear::ShellGradientAttribute(const TnStringA& name, const TnStringA& value)
{
    static const AttributeRow<GBrushGradientLinear, const TnStringA&> kPoints[] = {
        {"x1", [](GBrushGradientLinear& g, const TnStringA& v) { g.start.x = ToCoordinate(v); }},
        {"y1", [](GBrushGradientLinear& g, const TnStringA& v) { g.start.y = ToCoordinate(v); }},
        {"x2", [](GBrushGradientLinear& g, const TnStringA& v) { g.end.x = ToCoordinate(v); }},
        {"y2", [](GBrushGradientLinear& g, const TnStringA& v) { g.end.y = ToCoordinate(v); }},
    };
    // Point attributes are tried first. Any other name is ignored unless it is a case-insensitive
    // "color" and a registry is installed.
    if (ApplyAttribute(kPoints, *this, name.c_str(), value))
        return;
    // An unregistered ramp name returns null, which SetGradientColors ignores, so the current ramp
    // stays.
    if (_stricmp(name.c_str(), "color") == 0 && ResourceGraphics() != nullptr)
        SetGradientColors(ResourceGraphics()->GetGradientColors(value));
}

void GBrushGradientLinear::Apply(double x1, double y1, double x2, double y2)
{
    CalcLinearGradientTransform(x1, y1, x2, y2, transform, 100);
    SetParams(x1, y1, x2, y2, 0, 0);
}

void GBrushGradientLinear::ApplyBrushRect(RECT rect)
{
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    // For rect (10,20)-(110,70) and the default points (0,0) and (1,1), the gradient runs from
    // (10,20) to (110,70).
    Apply(rect.left + w * start.x, rect.top + h * start.y, rect.left + w * end.x, rect.top + h * end.y);
}

void GBrushGradientLinear::ApplyBrushTransform(PathTransform* t)
{
    if (!t)
        return;
    double x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    t->Transform(&x1, &y1);
    t->Transform(&x2, &y2);
    Apply(x1, y1, x2, y2);
}

void GBrushGradientRadial::SetPosition(const VecFloat2& c, double radius, double radiusX, double radiusY)
{
    centre = c;
    r = float(radius);
    rx = float(radiusX);
    ry = float(radiusY);
}

void GBrushGradientRadial::ApplyBrushRect(RECT rect)
{
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    double cx = rect.left + w * centre.x, cy = rect.top + h * centre.y;
    // rx follows the width and ry the height, while r is scaled by the width alone.
    CalcRadialGradientTransform(cx, cy, w * rx, h * ry, angle, transform, 100);
    SetParams(cx, cy, w * r, w * rx, h * ry, angle);
}

void GBrushGradientRadial::ApplyBrushTransform(PathTransform* t)
{
    if (!t)
        return;
    double cx = centre.x, cy = centre.y;
    t->Transform(&cx, &cy);
    double mr = t->GetCoordinateWeight(r), mrx = t->GetCoordinateWeight(rx), mry = t->GetCoordinateWeight(ry);
    CalcRadialGradientTransform(cx, cy, mrx, mry, angle, transform, 100);
    SetParams(cx, cy, mr, mrx, mry, angle);
}

void GBrushGradientConic::Apply(double cx, double cy)
{
    // A fixed radius of 100 against the unit length of 100 gives scale 1, leaving only rotation
    // and translation.
    CalcRadialGradientTransform(cx, cy, 100, 100, angle, transform, 100);
    // This must follow the Calc call, which always sets the kind to radial.
    transform.kind = BrushStyleConic;
    SetParams(cx, cy, 100, 0, 0, angle);
}

void GBrushGradientConic::ApplyBrushRect(RECT rect)
{
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    Apply(rect.left + w * centre.x, rect.top + h * centre.y);
}

void GBrushGradientConic::ApplyBrushTransform(PathTransform* t)
{
    if (!t)
        return;
    double cx = centre.x, cy = centre.y;
    t->Transform(&cx, &cy);
    Apply(cx, cy);
}

}  // namespace TNC
