// A heat map over the chart area: each weighted point adds a soft disc to an intensity field the
// size of the chart rectangle, and the field is coloured with a blue-to-red ramp, more opaque
// where it is stronger. The picture is cached and copied on later paints; it is made again when
// the chart rectangle's size, the points or the radius change.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"
#include "chart/GeoJson.h"
#include "graphics/GImage.h"

#include <vector>

namespace TNC {

class GradientColors;

class CChartEleHeatmap : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleHeatmap)

public:
    // Pixels the discs of one rebuild may cover together; the points past it are left out, with
    // a log line, so no radius and count make a paint hang.
    static constexpr long long kMaxDiscPixels = 1LL << 27;
    // Pixels of the largest picture (and field) made, the largest window store: a larger chart
    // rectangle draws no heat map, with a log line.
    static constexpr long long kMaxPixels = 1LL << 26;

    CChartEleHeatmap() = default;
    explicit CChartEleHeatmap(CChartCoordinate* coordinate) : m_coordinate(coordinate) {}

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // "Coord", "r", "gradient_colors", "geojson" and "end"; every other name is ignored.
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // The Point and MultiPoint positions of the GeoJSON file (found like every file a layout
    // names). A missing or empty file changes nothing; a refused document leaves no points.
    void LoadGeojsonFile(const char* file);
    // The same from text; false when the document was refused.
    bool LoadGeojsonText(const char* text, size_t length, const char* origin);
    const std::vector<GeoJsonPoint>& Points() const { return m_points; }

    void SetRadiusFactor(double factor);
    double GetRadiusFactor() const { return m_radiusFactor; }
    // Borrowed from the resource registry; the map draws only while one is set.
    void SetGradientColors(GradientColors* gradient) { m_gradient = gradient; }
    void SetCoordinate(CChartCoordinate* coordinate);
    // The cached picture, empty until the first paint.
    const GImage& CachedImage() const { return m_image; }

private:
    void Render(const RECT& area);
    void AnnounceRange();

    CChartCoordinate* m_coordinate = nullptr;
    double m_radiusFactor = 10;
    GradientColors* m_gradient = nullptr;
    std::vector<GeoJsonPoint> m_points;
    GImage m_image;
    bool m_stale = true;
    SIZE m_refused{0, 0};  // the last rectangle too large for a picture, so it is logged once
};

}  // namespace TNC
