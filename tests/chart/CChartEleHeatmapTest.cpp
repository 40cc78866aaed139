// The heat map: when it draws, what it announces, the picture it caches and what that costs.
#include "chart/CChartEleHeatmap.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/GradientColors.h"
#include "support/ChartProbes.h"
#include "support/DebugOutputCapture.h"
#include "support/LargestAllocation.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace TNC;

namespace {

const std::string kThree = R"({"type":"FeatureCollection","features":[
    {"type":"Feature","properties":{"weight":2},"geometry":{"type":"Point","coordinates":[40,30]}},
    {"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[160,70],[44,30]]}}]})";

struct Heat {
    Heat()
    {
        map.SetCoordinate(&plain);
        map.SetGradientColors(&ramp);
        EXPECT_TRUE(map.LoadGeojsonText(kThree.data(), kThree.size(), "test"));
    }
    CChartCoordinate plain;  // values are pixels
    GradientLinearColors ramp{GColor(0, 0, 255, 255), GColor(255, 0, 0, 255)};
    CChartEleHeatmap map;
};

// Blue, green, red, alpha of the cached picture.
const unsigned char* PixelAt(const GImage& image, int x, int y) { return image.RowPtr(x, y); }

}  // namespace

// A chart rectangle past the largest picture (3.2 GB at four bytes a pixel) draws nothing and
// allocates nothing of that size; one log line says so, however often it is painted.
TEST(CChartEleHeatmap, ARectangleTooLargeForAPictureDrawsNothing)
{
    Heat heat;
    DebugOutputCapture log;
    LargestAllocation largest;
    for (int i = 0; i < 2; ++i) {
        RecordingSurface surface(200, 100);
        heat.map.DoPaintElement(&surface, GColor(), RECT{0, 0, 40000, 20000}, nullptr);
        EXPECT_TRUE(surface.calls.empty());
    }
    EXPECT_LT(largest.Bytes(), size_t(1) << 20);
    EXPECT_EQ(std::count_if(log.Calls().begin(), log.Calls().end(),
                            [](const std::string& line) { return line.find("40000 x 20000") != std::string::npos; }),
              1);
    // A rectangle it can hold draws again.
    RecordingSurface surface(200, 100);
    heat.map.DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 100}, nullptr);
    EXPECT_EQ(surface.Of("DrawImageRect").size(), 1u);
}

TEST(CChartEleHeatmap, DrawsNothingWithoutGradientCoordinateOrArea)
{
    struct Case {
        const char* name;
        bool gradient, coordinate;
        RECT area;
        int draws;
    };
    const Case cases[] = {
        {"all set", true, true, RECT{0, 0, 200, 100}, 1},
        {"no gradient", false, true, RECT{0, 0, 200, 100}, 0},
        {"no system", true, false, RECT{0, 0, 200, 100}, 0},
        {"no width", true, true, RECT{10, 0, 10, 100}, 0},
    };
    for (const Case& c : cases) {
        Heat heat;
        if (!c.gradient)
            heat.map.SetGradientColors(nullptr);
        if (!c.coordinate)
            heat.map.SetCoordinate(nullptr);
        RecordingSurface surface(200, 100);
        heat.map.DoPaintElement(&surface, GColor(), c.area, nullptr);
        EXPECT_EQ(int(surface.Of("DrawImageRect").size()), c.draws) << c.name;
    }
    // An unregistered name reads as no gradient.
    CResourceGraphics resources;
    InstallResourceGraphics(&resources);
    Heat heat;
    heat.map.ShellElementAttribute("gradient_colors", "missing", nullptr);
    RecordingSurface surface(200, 100);
    heat.map.DoPaintElement(&surface, GColor(), RECT{0, 0, 200, 100}, nullptr);
    EXPECT_TRUE(surface.calls.empty());
    InstallResourceGraphics(nullptr);
}

TEST(CChartEleHeatmap, EndAnnouncesEachPointAlternatingXAndY)
{
    ChartJournal().clear();
    TestRtChartCoordinate probe;
    CChartEleHeatmap map(&probe);
    ASSERT_TRUE(map.LoadGeojsonText(kThree.data(), kThree.size(), "test"));
    map.ShellElementAttribute("end", "", nullptr);
    std::vector<std::string> lparams;
    for (const std::string& line : ChartJournal())
        lparams.push_back(line.substr(line.find('@'), 4));
    EXPECT_EQ(lparams, (std::vector<std::string>{"@0,0", "@1,0", "@0,0", "@1,0", "@0,0", "@1,0"}));
}

TEST(CChartEleHeatmap, ThePictureIsStrongWherePointsGatherAndIsMadeOnce)
{
    Heat heat;
    RecordingSurface surface(200, 100);
    const RECT area{0, 0, 200, 100};
    {
        LargestAllocation watch;
        heat.map.DoPaintElement(&surface, GColor(), area, nullptr);
        if (watch.Bytes()) {  // only known under AddressSanitizer
            EXPECT_LE(watch.Bytes(), 16u * 200 * 100);
        }
    }
    const GImage& image = heat.map.CachedImage();
    ASSERT_EQ(image.WidthPixel(), 200);
    // Two points close together (one of weight 2) make the strongest, reddest, opaque spot; a lone
    // point is weaker, and bluer toward its rim.
    const unsigned char* hot = PixelAt(image, 44, 30);
    const unsigned char* lone = PixelAt(image, 160, 70);
    const unsigned char* rim = PixelAt(image, 168, 70);
    const unsigned char* empty = PixelAt(image, 100, 90);
    EXPECT_EQ(hot[3], 255);
    EXPECT_GT(hot[2], 200);
    EXPECT_LT(hot[0], 50);
    EXPECT_GT(lone[3], 100);
    EXPECT_LT(lone[3], 200);
    EXPECT_GT(rim[3], 0);
    EXPECT_GT(rim[0], rim[2]);
    EXPECT_EQ(empty[3], 0);
    const unsigned char* before = image.Buffer();
    heat.map.DoPaintElement(&surface, GColor(), area, nullptr);
    EXPECT_EQ(heat.map.CachedImage().Buffer(), before);  // copied from the cache
    heat.map.SetRadiusFactor(3);
    heat.map.DoPaintElement(&surface, GColor(), area, nullptr);
    EXPECT_EQ(PixelAt(heat.map.CachedImage(), 100, 50)[3], 0);
    EXPECT_EQ(surface.Of("DrawImageRect").size(), 3u);
}

TEST(CChartEleHeatmap, AnEmptyOrRefusedFileLeavesNoPointsOrKeepsThem)
{
    Heat heat;
    heat.map.LoadGeojsonFile("");
    heat.map.LoadGeojsonFile("no-such-file.geojson");
    EXPECT_EQ(heat.map.Points().size(), 3u);
    EXPECT_FALSE(heat.map.LoadGeojsonText("[1,", 3, "test"));
    EXPECT_TRUE(heat.map.Points().empty());
}
