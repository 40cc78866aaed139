// The geographic coordinate system and the GeoJSON reader: where places land, which objects
// give vertices or heat points, and the bounds of a document.
#include "chart/CChartEleHeatmap.h"
#include "chart/CChartElePath.h"
#include "chart/CCoordinateGeo.h"
#include "chart/GeoJson.h"

#include "support/DebugOutputCapture.h"
#include "support/PathVertices.h"
#include "support/RecordingSurface.h"
#include "support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace TNC;

namespace {

// A stored run opens with a move, continues with lines and ends with an end-polygon vertex flagged
// closed at (0, 0).
constexpr unsigned kMove = PathCmdMoveTo, kLine = PathCmdLineTo, kClose = PathCmdEndPoly | PathFlagClose;

// Appends the text to a fresh path, expects the given result (Read by default) with the text in
// any failure message, and returns the stored vertices even when reading failed.
std::vector<StoredVertex> Read(const std::string& text, GeoJsonResult expected = GeoJsonResult::Read)
{
    GPathStorage path;
    EXPECT_EQ(AppendGeoJsonText(&path, text.data(), text.size()), expected) << text;
    return StoredVertices(path);
}

// Wraps inner in depth GeometryCollections, so depth 0 returns it unchanged.
std::string Nested(int depth, const std::string& inner)
{
    std::string text = inner;
    for (int i = 0; i < depth; ++i)
        text = R"({"type":"GeometryCollection","geometries":[)" + text + "]}";
    return text;
}

}  // namespace

TEST(CCoordinateGeo, APlaceLandsWhereMercatorPutsIt)
{
    CCoordinateGeo geo;
    // The box spans longitude 116..117 and latitude 40 down to 39 over 100 by 100 pixels, so one
    // degree of longitude is 100 pixels wide.
    geo.ShellCoordinateAttribute("bbox", "116,40,117,39", nullptr);
    geo.OnCalcAxisPosition(RECT{0, 0, 100, 100});
    const auto vertices = Read(R"({"type":"Point","coordinates":[116.39,39.91]})");
    ASSERT_EQ(vertices.size(), 2u);
    // Longitude 116.39 maps linearly to (116.39 - 116) * 100 = 39, while latitude is projected, so
    // 39.91 lands just past the 9 a linear map would give.
    double x = vertices[0].x, y = vertices[0].y;
    geo.Transform(&x, &y);
    EXPECT_NEAR(x, 39.0, 1e-3);
    EXPECT_NEAR(y, 9.06, 0.01);  // linear in latitude would be 9.0
    EXPECT_EQ(geo.IsInPath(116.39, 39.91), 1);
    EXPECT_EQ(geo.IsInPath(115.9, 39.91), 0);
    double back[2];
    // GetCoordinateValue inverts Transform and returns longitude then latitude.
    geo.GetCoordinateValue(39, 9, back, 2);
    EXPECT_NEAR(back[0], 116.39, 0.01);
    EXPECT_NEAR(back[1], 39.91, 0.01);

    // The poles lie at infinity: latitudes are clamped, so -90 lands on a finite row below 85 S.
    double lon = 116.5, lat = -90, lon85 = 116.5, lat85 = -CCoordinateGeo::kMaxLatitude;
    geo.Transform(&lon, &lat);
    geo.Transform(&lon85, &lat85);
    EXPECT_TRUE(std::isfinite(lat));
    // Both latitudes clamp to the same row, so -90 and -kMaxLatitude cannot be told apart on
    // screen.
    EXPECT_DOUBLE_EQ(lat, lat85);
}

TEST(CCoordinateGeo, ADegenerateBoxKeepsThePreviousTransformAndContainsNothing)
{
    // The constructor's box spans 0..10 both ways, and each bbox tried below has zero width or
    // zero height.
    CCoordinateGeo geo(0, 10, 10, 0);
    geo.OnCalcAxisPosition(RECT{0, 0, 100, 100});
    const Transform2d before = geo.ScreenTransform();
    for (const char* box : {"5,10,5,0", "0,3,10,3"}) {
        geo.ShellCoordinateAttribute("bbox", box, nullptr);
        // Laying out again with a degenerate box must keep the earlier transform, contain no point
        // and still map to finite pixels.
        geo.OnCalcAxisPosition(RECT{0, 0, 200, 200});
        EXPECT_TRUE(geo.ScreenTransform() == before) << box;
        EXPECT_EQ(geo.IsInPath(5, 3), 0) << box;
        double x = 5, y = 5;
        geo.Transform(&x, &y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << box;
    }
}

TEST(GeoJson, ObjectsGiveTheirVerticesByType)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<StoredVertex> vertices;
    };
    // Each case lists the whole stored path. A third coordinate is dropped, type names match in
    // any case, and a position with one number is skipped. A collection's own coordinates are
    // ignored, and a lone Feature yields nothing. A collection skips features without geometry and
    // entries that are not objects.
    const Case cases[] = {
        {"a point", R"({"type":"Point","coordinates":[1,2,300]})", {{1, 2, kMove}, {0, 0, kClose}}},
        {"type names in any case", R"({"type":"point","coordinates":[1,2]})", {{1, 2, kMove}, {0, 0, kClose}}},
        {"a line string closes",
         R"({"type":"LineString","coordinates":[[1,2],[3,4],[5]]})",
         {{1, 2, kMove}, {3, 4, kLine}, {0, 0, kClose}}},
        {"a collection with its own coordinates",
         R"({"type":"GeometryCollection","coordinates":[9,9],"geometries":[{"type":"Point","coordinates":[1,2]},
            {"type":"LineString","coordinates":[[3,4],[5,6]]}]})",
         {{1, 2, kMove}, {0, 0, kClose}, {3, 4, kMove}, {5, 6, kLine}, {0, 0, kClose}}},
        {"a lone feature", R"({"type":"Feature","geometry":{"type":"Point","coordinates":[1,2]}})", {}},
        {"a feature in a collection",
         R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[1,2]}},
            {"type":"Feature"}, 7]})",
         {{1, 2, kMove}, {0, 0, kClose}}},
        {"polygon rings",
         R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4]],[[1,1],[2,1],[2,2]]]})",
         {{0, 0, kMove},
          {4, 0, kLine},
          {4, 4, kLine},
          {0, 0, kClose},
          {1, 1, kMove},
          {2, 1, kLine},
          {2, 2, kLine},
          {0, 0, kClose}}},
        {"multipolygon",
         R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1]]],[[[5,5],[6,5],[6,6]]]]})",
         {{0, 0, kMove},
          {1, 0, kLine},
          {1, 1, kLine},
          {0, 0, kClose},
          {5, 5, kMove},
          {6, 5, kLine},
          {6, 6, kLine},
          {0, 0, kClose}}},
        {"positions that are not finite numbers are skipped",
         R"({"type":"MultiPoint","coordinates":[[1e999,0],["1",2],[3,4]]})",
         {{3, 4, kMove}, {0, 0, kClose}}},
        {"missing members", R"({"type":"Polygon"})", {}},
    };
    // Each ring and each polygon becomes its own closed run, and the first point is not repeated
    // before the close.
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.vertices) << c.name;
}

// 3.4e38 still fits a float; the others would make a vertex infinite (or are no numbers).
TEST(GeoJson, PositionsAFloatCannotHoldAreLeftOutWithALogLine)
{
    const std::string text =
        R"({"type":"MultiPoint","coordinates":[[1e308,45],[3,-1e39],[1e999,0],["1",2],[3.4e38,4]]})";
    GPathStorage path;
    size_t refused = 0;
    // 1e308 and -1e39 are finite doubles beyond float range, 1e999 overflows a double, and "1" is
    // a string; these four are counted as refused, while the read still succeeds with the one kept
    // run.
    EXPECT_EQ(AppendGeoJsonText(&path, text.data(), text.size(), kGeoJsonMaxVertices, &refused), GeoJsonResult::Read);
    EXPECT_EQ(refused, 4u);
    EXPECT_EQ(StoredVertices(path), (std::vector<StoredVertex>{{3.4e38f, 4, kMove}, {0, 0, kClose}}));
    std::vector<GeoJsonPoint> points;
    refused = 0;
    // The heat point reader refuses the same four and keeps one point.
    EXPECT_EQ(ReadGeoJsonPoints(points, text.data(), text.size(), kGeoJsonMaxPoints, &refused), GeoJsonResult::Read);
    EXPECT_EQ(refused, 4u);
    EXPECT_EQ(points.size(), 1u);

    // The map path and the heat map name the file.
    for (int heat = 0; heat < 2; ++heat) {
        DebugOutputCapture log;
        CChartElePath map;
        CChartEleHeatmap heatmap;
        // Both loaders still return true, and each logs the file name together with the refused
        // count.
        EXPECT_TRUE(heat ? heatmap.LoadGeojsonText(text.data(), text.size(), "far.json")
                         : map.LoadGeoJsonText(text.data(), text.size(), "far.json"));
        EXPECT_NE(log.Text().find("far.json: 4 positions"), std::string::npos) << log.Text();
    }
}

// A position a float holds may still project past float range (1e38 degrees is 1e43 metres): a
// map drawn with one, first or not, keeps every other vertex where it was and nothing NaN.
TEST(CCoordinateGeo, AFarOffVertexLeavesTheRestOfTheMapInPlace)
{
    // The far vertex sits mid-ring in one document and first in the other, so both the start of a
    // run and a later line are covered.
    for (const char* text : {R"({"type":"Polygon","coordinates":[[[0,0],[10,0],[1e38,45],[10,10]]]})",
                             R"({"type":"Polygon","coordinates":[[[1e38,45],[0,0],[10,0],[10,10]]]})"}) {
        SCOPED_TRACE(text);
        CCoordinateGeo geo(-20, 20, 20, -20);
        geo.OnCalcAxisPosition(RECT{0, 0, 100, 100});
        CChartElePathGeo map(&geo, PathConvNone);
        ASSERT_TRUE(map.LoadGeoJsonText(text, std::strlen(text), "far.json"));
        RecordingSurface surface(100, 100);
        // Painting projects through geo; the single fill must have only finite points and must
        // still hold the (10, 10) corner at x = (10 + 20) / 40 * 100 = 75.
        map.DoPaintElement(&surface, GColor(), RECT{0, 0, 100, 100}, nullptr);
        const auto fills = surface.Of("FillPath");
        ASSERT_EQ(fills.size(), 1u);
        bool corner = false;  // (10, 10) degrees lands at (75, 25.4)
        for (const auto& p : fills[0].points) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            corner = corner || (std::fabs(p.x - 75) < 0.01 && std::fabs(p.y - 25.39) < 0.01);
        }
        EXPECT_TRUE(corner);
    }
}

TEST(GeoJson, NumbersAreReadInTheCLocale)
{
    // Under a locale whose decimal separator is a comma, 1.5 and -2.25 must still parse exactly,
    // so the reader cannot depend on the current locale.
    ScopedCommaLocale comma;
    const auto vertices = Read(R"({"type":"Point","coordinates":[1.5,-2.25]})");
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices[0], (StoredVertex{1.5f, -2.25f, kMove}));
}

TEST(GeoJson, DocumentsPastTheBoundsAreRefused)
{
    const std::string point = R"({"type":"Point","coordinates":[1,2]})";
    // The depth bound is inclusive: kGeoJsonMaxNesting wrappers still give the point's two
    // vertices, and one level more is refused as TooDeep.
    EXPECT_EQ(Read(Nested(kGeoJsonMaxNesting, point)).size(), 2u);
    Read(Nested(kGeoJsonMaxNesting + 1, point), GeoJsonResult::TooDeep);
    // A truncated object and empty text are both NotJson.
    Read("{\"type\":", GeoJsonResult::NotJson);
    Read("", GeoJsonResult::NotJson);

    // The vertex bound counts positions: a document of n of them is read whole at a bound of n,
    // however many runs it closes, and refused at n - 1.
    struct Case {
        const char* text;
        size_t positions;
    };
    // Only positions count toward the bound; for example, the polygon has 4 + 3 = 7 and its two
    // close vertices are not counted, which is why read counts vertex commands only.
    const Case cases[] = {
        {R"({"type":"Point","coordinates":[1,2]})", 1},
        {R"({"type":"LineString","coordinates":[[0,0],[1,1],[2,2]]})", 3},
        {R"({"type":"MultiPoint","coordinates":[[0,0],[1,1],[2,2]]})", 3},
        {R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,0]],[[1,1],[2,1],[1,2]]]})", 7},
        {R"({"type":"GeometryCollection","geometries":[{"type":"LineString","coordinates":[[0,0],[1,1]]},
            {"type":"Point","coordinates":[5,5]}]})",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        GPathStorage path;
        EXPECT_EQ(AppendGeoJsonText(&path, text.data(), text.size(), c.positions), GeoJsonResult::Read);
        size_t read = 0;
        for (const StoredVertex& v : StoredVertices(path))
            read += IsVertexCommand(v.cmd);
        EXPECT_EQ(read, c.positions);
        path.clear();
        // One below the position count refuses the whole document.
        EXPECT_EQ(AppendGeoJsonText(&path, text.data(), text.size(), c.positions - 1), GeoJsonResult::TooManyVertices);
    }

    std::vector<GeoJsonPoint> points;
    const std::string many = R"({"type":"MultiPoint","coordinates":[[0,0],[1,1],[2,2]]})";
    // ReadGeoJsonPoints has its own bound: with a limit of 2 for three points it reports
    // TooManyPoints and leaves points empty rather than holding the first two.
    EXPECT_EQ(ReadGeoJsonPoints(points, many.data(), many.size(), 3), GeoJsonResult::Read);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(ReadGeoJsonPoints(points, many.data(), many.size(), 2), GeoJsonResult::TooManyPoints);
    EXPECT_TRUE(points.empty());
}

TEST(GeoJson, HeatPointsAreWeightedByAltitudeThenByPropertyElseOne)
{
    // [1,2,7] takes its altitude 7 over the property 4, and [3,4] takes the property 4. "heavy" is
    // not a number, so [5,6] weighs 1, and the LineString adds no heat point.
    const std::string text = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":{"weight":4},"geometry":{"type":"MultiPoint","coordinates":[[1,2,7],[3,4]]}},
        {"type":"Feature","properties":{"weight":"heavy"},"geometry":{"type":"Point","coordinates":[5,6]}},
        {"type":"Feature","geometry":{"type":"LineString","coordinates":[[0,0],[1,1]]}}]})";
    std::vector<GeoJsonPoint> points;
    ASSERT_EQ(ReadGeoJsonPoints(points, text.data(), text.size()), GeoJsonResult::Read);
    ASSERT_EQ(points.size(), 3u);
    const double expected[][3] = {{1, 2, 7}, {3, 4, 4}, {5, 6, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].x, expected[i][0]);
        EXPECT_EQ(points[i].y, expected[i][1]);
        EXPECT_EQ(points[i].weight, expected[i][2]) << i;
    }
}
