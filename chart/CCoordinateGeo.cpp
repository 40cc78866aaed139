/*
 * Projects longitude and latitude with spherical Mercator into metres, then maps metres to pixels
 * with one 2-D transform rebuilt by both SetLatLonBox and OnCalcAxisPosition. The rebuild needs a
 * non-empty diagram and distinct, finite projected edges, or the last transform stays. IsInPath
 * tests the box linearly in degrees without projecting.
 */
#include "chart/CCoordinateGeo.h"

#include "foundation/UtilsStringNumeric.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCoordinateGeo)

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kRadians = 0.017453292519943295;
constexpr double kQuarterTurn = 0.7853981633974483;

}  // namespace

CCoordinateGeo::CCoordinateGeo(double lon0, double lon1, double lat0, double lat1)
{
    SetLatLonBox(lon0, lon1, lat0, lat1);
}

// Example: longitude 180 gives 6378137 × π, about 20037508 metres.
double CCoordinateGeo::ProjectX(double lon) { return kEarthRadius * kRadians * lon; }

double CCoordinateGeo::ProjectY(double lat)
{
    // NaN stays NaN: clamping it would put a bad vertex on the edge of the world.
    if (lat > kMaxLatitude)
        lat = kMaxLatitude;
    else if (lat < -kMaxLatitude)
        lat = -kMaxLatitude;
    // Latitude 0 gives log(tan(π/4)) = 0, and kMaxLatitude gives about the same 20037508 metres as
    // longitude 180, so the projected world is square.
    return kEarthRadius * std::log(std::tan(kRadians * lat / 2 + kQuarterTurn));
}

void CCoordinateGeo::SetLatLonBox(double lon0, double lon1, double lat0, double lat1)
{
    m_lon0 = lon0;
    m_lon1 = lon1;
    m_lat0 = lat0;
    m_lat1 = lat1;
    RebuildScreenTransform();
}

void CCoordinateGeo::RebuildScreenTransform()
{
    const RECT& r = m_diagram;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const double x0 = ProjectX(m_lon0), x1 = ProjectX(m_lon1), y0 = ProjectY(m_lat0), y1 = ProjectY(m_lat1);
    // A degenerate box would divide by zero: the last good transform stays.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) || x0 == x1 || y0 == y1)
        return;
    m_screen.reset();
    m_screen.translate(-x0, -y0);
    // With lat0 north of lat1, y0 > y1 and the y scale is negative, so north is up; a box from
    // longitude -180 to 180 on an 800-pixel width at left 0 maps longitude 0 to pixel 400.
    m_screen.scale(double(r.right - r.left) / (x1 - x0), double(r.bottom - r.top) / (y1 - y0));
    m_screen.translate(r.left, r.top);
}

void CCoordinateGeo::Transform(double* lon, double* lat)
{
    double x = ProjectX(*lon), y = ProjectY(*lat);
    m_screen.transform(&x, &y);
    *lon = x;
    *lat = y;
}

void CCoordinateGeo::TransformFloat(float* lon, float* lat)
{
    double x = *lon, y = *lat;
    Transform(&x, &y);
    *lon = float(x);
    *lat = float(y);
}

void CCoordinateGeo::Transform2x2(double* w, double* h) { m_screen.transform_2x2(w, h); }

int CCoordinateGeo::IsInPath(double lon, double lat)
{
    if (m_lon0 == m_lon1 || m_lat0 == m_lat1)
        return 0;
    const double fx = (lon - m_lon0) / (m_lon1 - m_lon0), fy = (lat - m_lat0) / (m_lat1 - m_lat0);
    // Reversed boxes work too: lat0 60, lat1 30 and latitude 45 give fy 0.5; NaN fails every
    // comparison and gives 0.
    return fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
}

void CCoordinateGeo::GetCoordinateValue(int x, int y, double* out, int count)
{
    if (!out || count <= 0)
        return;
    double px = x, py = y;
    m_screen.inverse_transform(&px, &py);
    out[0] = px / (kEarthRadius * kRadians);
    if (count > 1)
        out[1] = (2 * std::atan(std::exp(py / kEarthRadius)) - 2 * kQuarterTurn) / kRadians;
}

void CCoordinateGeo::OnCalcAxisPosition(RECT rc)
{
    CChartCoordinate::OnCalcAxisPosition(rc);
    RebuildScreenTransform();
}

void CCoordinateGeo::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("bbox") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        // Example: bbox "-180,85,180,-85" sets lon0 -180, lat0 85, lon1 180, lat1 -85.
        SetLatLonBox(numbers[0], numbers[2], numbers[1], numbers[3]);
    } else if (name.compare_no_case("end") != 0) {
        CChartCoordinate::ShellCoordinateAttribute(name, value, list);
    }
}

}  // namespace TNC
