/*
 * Parses GeoJSON text with cJSON and walks its geometry tree, either appending path vertices or
 * collecting weighted points. The templated Walker descends through FeatureCollection and
 * GeometryCollection objects and hands each position to a sink. PathSink turns runs of positions
 * into move-to, line-to and close commands, while PointSink keeps only Point and MultiPoint
 * positions together with a weight. When any sink call answers false the walk stops, and the
 * sink's Refusal becomes the result. Positions that are not two float-range numbers are skipped
 * and counted, so callers can report them through LogRefusedPositions.
 */
#include "chart/GeoJson.h"

#include "function/DebugLoger.h"
#include "graphics/GPathStorage.h"
#include "win32/WinRuntime.h"

#include <cJSON.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace TNC {

namespace {

enum class Kind { Other, Point, MultiPoint, LineString, MultiLineString, Polygon, MultiPolygon, Geometries, Features };

// The "type" key is looked up case-sensitively, but its value is matched ignoring case. A missing,
// non-string or unknown type gives Other, which the walker reads nothing from.
Kind KindOf(const cJSON* object)
{
    const cJSON* type = cJSON_GetObjectItemCaseSensitive(object, "type");
    if (!cJSON_IsString(type) || !type->valuestring)
        return Kind::Other;
    static const struct {
        const char* name;
        Kind kind;
    } kKinds[] = {{"Point", Kind::Point},
                  {"MultiPoint", Kind::MultiPoint},
                  {"LineString", Kind::LineString},
                  {"MultiLineString", Kind::MultiLineString},
                  {"Polygon", Kind::Polygon},
                  {"MultiPolygon", Kind::MultiPolygon},
                  {"GeometryCollection", Kind::Geometries},
                  {"FeatureCollection", Kind::Features}};
    for (const auto& known : kKinds)
        if (_stricmp(type->valuestring, known.name) == 0)
            return known.kind;
    return Kind::Other;
}

// A missing or non-number item gives NaN, and NaN then fails FitsFloat, so such a coordinate
// counts as refused.
double NumberOf(const cJSON* value) { return cJSON_IsNumber(value) ? value->valuedouble : NAN; }

// Path vertices and the projection hold coordinates as floats: a larger number would become
// infinite there (and the projected path NaN).
bool FitsFloat(double v) { return v >= -FLT_MAX && v <= FLT_MAX; }

// None means the node is not a position at all and is not counted; Refused means it had two
// children but they could not be held.
enum class Position { None, Read, Refused };

// A position is an array, or any container, with at least two children; both must be numbers
// a float can hold (a position with others is refused). The third, when it is a number, is the
// altitude (a heat point's weight).
Position ReadPosition(const cJSON* value, double& x, double& y, double& z)
{
    // For example, [1e39, 2] is Refused because 1e39 exceeds FLT_MAX, and [5] is None. z stays NaN
    // when there is no third number.
    if (!value || !(cJSON_IsArray(value) || cJSON_IsObject(value)))
        return Position::None;
    const cJSON* first = value->child;
    const cJSON* second = first ? first->next : nullptr;
    if (!second)
        return Position::None;
    x = NumberOf(first);
    y = NumberOf(second);
    z = second->next ? NumberOf(second->next) : NAN;
    return FitsFloat(x) && FitsFloat(y) ? Position::Read : Position::Refused;
}

// The walk over one document; Sink takes Point(x, y, z, featureWeight), Vertex(x, y, first)
// and Close(), and answers false from any of them to stop the walk.
template <class Sink>
class Walker {
public:
    explicit Walker(Sink& sink) : m_sink(sink) {}

    // The walk starts at depth 0 with a NaN feature weight, so points outside any feature take
    // their weight from z or fall back to 1.
    GeoJsonResult Run(const cJSON* root)
    {
        Geometry(root, 0, NAN);
        return m_result;
    }
    size_t Refused() const { return m_refused; }

private:
    bool Stopped() const { return m_result != GeoJsonResult::Read; }
    bool Read(const cJSON* value, double& x, double& y, double& z)
    {
        const Position position = ReadPosition(value, x, y, z);
        m_refused += position == Position::Refused;
        return position == Position::Read;
    }
    void Stop(GeoJsonResult why) { m_result = why; }

    // Nodes that are not objects are skipped silently. Depth is counted only through collections:
    // the root is at depth 0, so a collection reached at depth kGeoJsonMaxNesting ends the whole
    // walk with TooDeep.
    void Geometry(const cJSON* node, int depth, double featureWeight)
    {
        if (Stopped() || !cJSON_IsObject(node))
            return;
        const Kind kind = KindOf(node);
        if (kind == Kind::Geometries || kind == Kind::Features) {
            if (depth >= kGeoJsonMaxNesting)
                return Stop(GeoJsonResult::TooDeep);
            const bool features = kind == Kind::Features;
            const cJSON* list = cJSON_GetObjectItemCaseSensitive(node, features ? "features" : "geometries");
            if (!cJSON_IsArray(list))
                return;
            for (const cJSON* member = list->child; member && !Stopped(); member = member->next) {
                if (!features) {
                    // Geometries inside a GeometryCollection inherit the weight of the feature
                    // that holds them.
                    Geometry(member, depth + 1, featureWeight);
                } else if (cJSON_IsObject(member)) {
                    // A member without properties passes null here, the lookup then yields null,
                    // and the weight becomes NaN, leaving PointSink to fall back.
                    const cJSON* properties = cJSON_GetObjectItemCaseSensitive(member, "properties");
                    const double weight = NumberOf(cJSON_GetObjectItemCaseSensitive(properties, "weight"));
                    Geometry(cJSON_GetObjectItemCaseSensitive(member, "geometry"), depth + 1, weight);
                }
            }
            return;
        }
        const cJSON* coordinates = cJSON_GetObjectItemCaseSensitive(node, "coordinates");
        // Without a coordinates member, a geometry contributes nothing and is not counted as
        // refused.
        if (!coordinates)
            return;
        double x, y, z;
        switch (kind) {
        case Kind::Point:
            if (Read(coordinates, x, y, z))
                Point(x, y, z, featureWeight);
            break;
        case Kind::MultiPoint:
            for (const cJSON* p = coordinates->child; p && !Stopped(); p = p->next)
                if (Read(p, x, y, z))
                    Point(x, y, z, featureWeight);
            break;
        case Kind::LineString:
            Positions(coordinates);
            break;
        // Each line of a MultiLineString and each ring of a Polygon becomes its own run, with its
        // own move-to and close.
        case Kind::MultiLineString:
        case Kind::Polygon:
            for (const cJSON* list = coordinates->child; list && !Stopped(); list = list->next)
                if (cJSON_IsArray(list))
                    Positions(list);
            break;
        case Kind::MultiPolygon:
            for (const cJSON* polygon = coordinates->child; polygon && !Stopped(); polygon = polygon->next)
                if (cJSON_IsArray(polygon))
                    for (const cJSON* ring = polygon->child; ring && !Stopped(); ring = ring->next)
                        if (cJSON_IsArray(ring))
                            Positions(ring);
            break;
        default:
            break;
        }
    }

    void Point(double x, double y, double z, double featureWeight)
    {
        if (!m_sink.Point(x, y, z, featureWeight))
            Stop(m_sink.Refusal());
    }

    // One run of positions: a move-to, line-tos, and a close when anything was drawn.
    void Positions(const cJSON* list)
    {
        // Unreadable positions are skipped without ending the run, so first stays true until the
        // first readable one. A run with none readable emits no vertices and no close.
        bool first = true;
        double x, y, z;
        for (const cJSON* p = list->child; p && !Stopped(); p = p->next) {
            if (!Read(p, x, y, z))
                continue;
            if (!m_sink.Vertex(x, y, first))
                return Stop(m_sink.Refusal());
            first = false;
        }
        if (!first && !Stopped() && !m_sink.Close())
            Stop(m_sink.Refusal());
    }

    Sink& m_sink;
    GeoJsonResult m_result = GeoJsonResult::Read;
    size_t m_refused = 0;
};

class PathSink {
public:
    PathSink(GPathStorage& path, size_t limit) : m_path(path), m_limit(limit) {}
    // A point counts as one position: a lone move-to followed by a close.
    bool Point(double x, double y, double, double) { return Vertex(x, y, true) && Close(); }
    bool Vertex(double x, double y, bool first)
    {
        // m_count rises on every call. With a limit of 3, for example, the fourth position fails,
        // and the walk ends with TooManyVertices.
        if (!Count())
            return false;
        m_path.add_vertex(x, y, first ? PathCmdMoveTo : PathCmdLineTo);
        return true;
    }
    // The bound is on positions: a close ends a run of them and is not one.
    bool Close()
    {
        m_path.ClosePath();
        return true;
    }
    GeoJsonResult Refusal() const { return GeoJsonResult::TooManyVertices; }

private:
    bool Count() { return ++m_count <= m_limit; }
    GPathStorage& m_path;
    size_t m_limit;
    size_t m_count = 0;
};

class PointSink {
public:
    PointSink(std::vector<GeoJsonPoint>& points, size_t limit) : m_points(points), m_limit(limit) {}
    // The check comes before the push, so a limit of 0 refuses the very first point.
    bool Point(double x, double y, double z, double featureWeight)
    {
        if (m_points.size() >= m_limit)
            return false;
        // Precedence is the position's own third number, then the feature's weight property, then
        // 1.
        const double weight = std::isfinite(z) ? z : std::isfinite(featureWeight) ? featureWeight : 1.0;
        m_points.push_back(GeoJsonPoint{x, y, weight});
        return true;
    }
    bool Vertex(double, double, bool) { return true; }
    bool Close() { return true; }
    GeoJsonResult Refusal() const { return GeoJsonResult::TooManyPoints; }

private:
    std::vector<GeoJsonPoint>& m_points;
    size_t m_limit;
};

using JsonDocument = std::unique_ptr<cJSON, void (*)(cJSON*)>;

JsonDocument Parse(const char* text, size_t length)
{
    // Null text or a zero length never reaches the parser and yields an empty handle, which the
    // callers report as NotJson. The deleter frees the tree on every return path.
    return JsonDocument(text && length ? cJSON_ParseWithLength(text, length) : nullptr, cJSON_Delete);
}

}  // namespace

const char* GeoJsonResultText(GeoJsonResult result)
{
    switch (result) {
    case GeoJsonResult::Read:
        return "read";
    case GeoJsonResult::NotJson:
        return "not JSON";
    case GeoJsonResult::TooDeep:
        return "collections nested deeper than 32";
    case GeoJsonResult::TooManyVertices:
        return "more than 4,000,000 vertices";
    case GeoJsonResult::TooManyPoints:
        return "more than 1,000,000 points";
    }
    // Reached only for a value outside the enum.
    return "";
}

void LogRefusedPositions(const char* origin, size_t refused)
{
    // Nothing is logged when no position was refused, and a null origin is reported as "text".
    if (refused)
        DebugLoger(__FILE__, __LINE__, "TNC::GeoJson", true)
            .printA("%s: %zu positions not within float range (or not numbers) left out", origin ? origin : "text",
                    refused);
}

GeoJsonResult AppendGeoJsonText(GPathStorage* path, const char* text, size_t length, size_t maxVertices,
                                size_t* refused)
{
    JsonDocument document = Parse(text, length);
    if (!document)
        return GeoJsonResult::NotJson;
    // With no path, the text is only checked to be JSON: the walk does not run and *refused is
    // left untouched.
    if (!path)
        return GeoJsonResult::Read;
    PathSink sink(*path, maxVertices);
    Walker<PathSink> walker(sink);
    const GeoJsonResult result = walker.Run(document.get());
    if (refused)
        *refused = walker.Refused();
    return result;
}

GeoJsonResult ReadGeoJsonPoints(std::vector<GeoJsonPoint>& points, const char* text, size_t length, size_t maxPoints,
                                size_t* refused)
{
    // The list is cleared first, and cleared again below on any refusal, so the caller never sees
    // a partial set of points.
    points.clear();
    JsonDocument document = Parse(text, length);
    if (!document)
        return GeoJsonResult::NotJson;
    PointSink sink(points, maxPoints);
    Walker<PointSink> walker(sink);
    const GeoJsonResult result = walker.Run(document.get());
    if (result != GeoJsonResult::Read)
        points.clear();
    // On NotJson the function returns before reaching this point, so *refused is written only
    // after a walk.
    if (refused)
        *refused = walker.Refused();
    return result;
}

}  // namespace TNC
