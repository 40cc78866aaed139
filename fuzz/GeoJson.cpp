// GeoJSON documents: the path reader and the heat-point reader on the same fuzzed text, then the
// path filled and stroked through a geographic system, and a heat map of the points painted,
// into a small surface.
#include "chart/GeoJson.h"
#include "chart/CChartEleHeatmap.h"
#include "chart/CCoordinateGeo.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/GPathStorage.h"
#include "graphics/GradientColors.h"
#include "surface/GMemorySurface.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace TNC;

// The heat map's paint can reach the surface's fonts: fontconfig loses a few bytes while it
// parses its configuration files, once a process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    GPathStorage path;
    const GeoJsonResult read = AppendGeoJsonText(&path, text, size);
    FUZZ_CHECK(path.size() <= 2 * kGeoJsonMaxVertices);  // each position, and a close at most after each
    std::vector<GeoJsonPoint> points;
    const GeoJsonResult heat = ReadGeoJsonPoints(points, text, size);
    FUZZ_CHECK((read == GeoJsonResult::NotJson) == (heat == GeoJsonResult::NotJson));
    FUZZ_CHECK(heat == GeoJsonResult::Read || points.empty());
    for (const GeoJsonPoint& p : points)  // the projection holds them as floats
        FUZZ_CHECK(std::fabs(p.x) <= FLT_MAX && std::fabs(p.y) <= FLT_MAX);

    // The first point, when there is one, picks the box, so odd boxes (degenerate ones too) are met.
    CCoordinateGeo geo(-180, 180, 85, -85);
    if (!points.empty())
        geo.SetLatLonBox(points[0].x, points[0].y, points[0].weight, -points[0].weight);
    geo.OnCalcAxisPosition(RECT{2, 2, 62, 46});
    path.SetTransform(&geo);
    GMemorySurface surface(64, 48);
    PathTransInfo info;
    info.path = &path;
    surface.FillPath(info, GColor(0x4A8211u, 200), 0);
    surface.DrawPath(info, GColor(0x235689u, 255), 1, nullptr);

    GradientLinearColors ramp(GColor(0, 0, 255, 255), GColor(255, 0, 0, 255));
    CChartEleHeatmap map(&geo);
    map.SetGradientColors(&ramp);
    map.LoadGeojsonText(text, size, "fuzz");
    map.ShellElementAttribute("r", "3", nullptr);
    map.DoPaintElement(&surface, GColor(), RECT{2, 2, 62, 46}, nullptr);
    return 0;
}
