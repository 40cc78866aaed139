// The coordinate system of map charts: (longitude, latitude) in degrees, projected with the
// spherical Web-Mercator projection, with a longitude/latitude box mapped onto the diagram
// rectangle. It draws no axes, grid or background of its own.
#pragma once

#include "chart/CChartCoordinate.h"
#include "foundation/Transform2d.h"

namespace TNC {

class CCoordinateGeo : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(CCoordinateGeo)

public:
    // Latitudes are clamped to this before projecting: the poles lie at infinity.
    static constexpr double kMaxLatitude = 85.05112878;

    CCoordinateGeo() = default;
    CCoordinateGeo(double lon0, double lon1, double lat0, double lat1);

    // lon0 maps to the diagram's left edge, lon1 to its right, lat0 to its top, lat1 to its
    // bottom. A box with lon0 = lon1 or lat0 = lat1 keeps the previous screen transform.
    void SetLatLonBox(double lon0, double lon1, double lat0, double lat1);
    // Projected metres.
    static double ProjectX(double lon);
    static double ProjectY(double lat);

    void Transform(double* lon, double* lat) override;
    void TransformFloat(float* lon, float* lat) override;
    // Sizes in projected metres to pixels.
    void Transform2x2(double* w, double* h) override;
    // Inside the box, linear in degrees; 0 for every point of a degenerate box.
    int IsInPath(double lon, double lat) override;
    // A pixel back to longitude and latitude.
    void GetCoordinateValue(int x, int y, double* out, int count) override;
    void OnCalcAxisPosition(RECT rc) override;
    // "bbox" = lon0, lat0, lon1, lat1 (left, top, right, bottom); missing numbers are 0.
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    const Transform2d& ScreenTransform() const { return m_screen; }

private:
    void RebuildScreenTransform();

    double m_lon0 = 0;
    double m_lon1 = 0;
    double m_lat0 = 0;
    double m_lat1 = 0;
    Transform2d m_screen;
};

}  // namespace TNC
