// GeoJSON documents (RFC 7946 geometry) read into chart data: the vertices of a path in
// longitude/latitude, for map elements, and weighted points, for heat maps. The text is parsed
// by cJSON and walked once; numbers are cJSON's (C locale whatever the host's), and only positions
// a float can hold are kept (path vertices are floats).
#pragma once

#include <cstddef>
#include <vector>

namespace TNC {

class GPathStorage;

// Collections (feature and geometry collections, a feature's geometry) nested deeper than this
// refuse the document.
constexpr int kGeoJsonMaxNesting = 32;
// Positions one document may give a path (the closes ending its runs are not counted), and
// points it may give a heat map.
constexpr size_t kGeoJsonMaxVertices = 4000000;
constexpr size_t kGeoJsonMaxPoints = 1000000;

enum class GeoJsonResult {
    Read = 0,
    NotJson,
    TooDeep,
    TooManyVertices,
    TooManyPoints,
};

// Why a document was refused, for log lines.
const char* GeoJsonResultText(GeoJsonResult result);
// The log line for the positions a document's reading left out, naming the file (or "text");
// nothing when there were none.
void LogRefusedPositions(const char* origin, size_t refused);

struct GeoJsonPoint {
    double x;  // longitude
    double y;  // latitude
    double weight;
};

// Appends the geometry of the document's top-level value to path, by type (names in any case):
// a Point or each MultiPoint position as a move-to and a close; a LineString as one closed run;
// each inner list of a MultiLineString or Polygon, and each ring of a MultiPolygon, as a closed
// run; a GeometryCollection's "geometries" and a FeatureCollection's features' "geometry" in
// turn. A lone Feature and unknown types give nothing. On a refusal what was appended stays:
// callers that want all or nothing clear the path. A position whose first two members are not
// numbers within float range (not finite, or past +-3.4e38) is left out and counted in refused.
// maxVertices lowers the bound (for tests).
GeoJsonResult AppendGeoJsonText(GPathStorage* path, const char* text, size_t length,
                                size_t maxVertices = kGeoJsonMaxVertices, size_t* refused = nullptr);

// Replaces points with the Point and MultiPoint positions of the document, each weighted by its
// third coordinate, else by the number "weight" in its feature's "properties", else 1. On a
// refusal points is left empty. Positions are left out and counted as by AppendGeoJsonText.
GeoJsonResult ReadGeoJsonPoints(std::vector<GeoJsonPoint>& points, const char* text, size_t length,
                                size_t maxPoints = kGeoJsonMaxPoints, size_t* refused = nullptr);

}  // namespace TNC
