// The maps page of the demo gallery, built from its layout file (the GeoJSON files beside it)
// with the gallery's theme, painted headless and probed: land is filled inside its regions and
// the sea is not, the cities glow, and the shapes, rectangle and path text show where they
// should. Set TNC_MAPS_PNG to a path to keep the picture.
#include "chart/CChartEleHeatmap.h"
#include "chart/CChartElePath.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "chart/CCoordinateGeo.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace TNC;

namespace {

const std::string kGallery = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/";

struct Rgb {
    int r, g, b, a;
};

struct MapsPage {
    MapsPage()
    {
        InstallResourceGraphics(&resources);
        InstallResourceFont(&fonts);
        InstallGCManager(&registry);
        XmlBuilder::ApplyResourceWithFile((kGallery + "theme.xml").c_str(), Format_Auto);
        loaded = builder.ParseUiFile((kGallery + "maps.xml").c_str(), &manager, nullptr, nullptr, nullptr) == 1;
        width = builder.UIWidth();
        height = builder.UIHeight();
        if (loaded)
            manager.LayoutBox()->Layout(0, 0, width, height, 0);
    }
    ~MapsPage()
    {
        manager.DestoryManger();
        InstallGCManager(nullptr);
        InstallResourceFont(nullptr);
        InstallResourceGraphics(nullptr);
    }
    CChartViewUI* View(const char* name) { return dynamic_cast<CChartViewUI*>(registry.FindControl(name, &manager)); }
    void Paint(GMemorySurface& surface)
    {
        surface.FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
        RECT all{0, 0, width, height};
        manager.OnDrawControls(&surface, &all);
        surface.GetImageDrawInfo(&info, nullptr);
        if (const char* out = std::getenv("TNC_MAPS_PNG")) {
            RECT whole{0, 0, width - 1, height - 1};
            surface.SaveAsImageFile(out, whole);
        }
    }
    Rgb At(int x, int y) const
    {
        const unsigned char* p = info.pixels + y * info.stride + x * 4;
        return Rgb{p[2], p[1], p[0], p[3]};
    }

    ScopedPointScale scale{1.0};
    CResourceGraphics resources;
    CResourceFont fonts;
    CControlGC registry;
    UIManager manager;
    XmlBuilder builder;
    ImageDrawInfo info;
    bool loaded = false;
    int width = 0, height = 0;
};

bool Near(const Rgb& c, int r, int g, int b, int tolerance)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace

TEST(MapsGallery, TheMapFillsItsRegionsAndTheCitiesGlow)
{
    MapsPage page;
    ASSERT_TRUE(page.loaded);
    CChartViewUI* view = page.View("map");
    ASSERT_NE(view, nullptr);
    auto* geo = dynamic_cast<CCoordinateGeo*>(view->FindCChartCoordinate("world"));
    ASSERT_NE(geo, nullptr);
    auto* land = dynamic_cast<CChartSeriesContain*>(view->FindCChartSeries("land"));
    ASSERT_NE(land, nullptr);
    auto* continents = dynamic_cast<CChartElePath*>(land->FindChartElement("continents"));
    ASSERT_NE(continents, nullptr);
    EXPECT_GT(continents->GetPath()->size(), 100u);  // read from the file beside the layout
    auto* people = dynamic_cast<CChartSeriesContain*>(view->FindCChartSeries("people"));
    ASSERT_NE(people, nullptr);
    ASSERT_EQ(people->Size(), 1);
    auto* cities = dynamic_cast<CChartEleHeatmap*>(people->At(0, 0).get());  // a heat map takes no name
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->Points().size(), 17u);

    GMemorySurface surface(page.width, page.height);
    page.Paint(surface);
    auto pixel = [&](double lon, double lat) {
        geo->Transform(&lon, &lat);
        return page.At(int(lon), int(lat));
    };
    // Land far from any city: the fill (#C9D8A8 at alpha 200) over the sea colour.
    const double landPlaces[][2] = {{-40, 75}, {-110, 56}, {25, -20}, {125, -25}, {95, 62}, {-62, -8}};
    for (const auto& place : landPlaces)
        EXPECT_TRUE(Near(pixel(place[0], place[1]), 204, 219, 184, 12)) << place[0] << "," << place[1];
    const double seaPlaces[][2] = {{-30, 0}, {-140, 10}, {80, -30}, {-150, -40}};
    for (const auto& place : seaPlaces)
        EXPECT_TRUE(Near(pixel(place[0], place[1]), 0xD6, 0xE6, 0xF2, 4)) << place[0] << "," << place[1];
    // London and Paris together make the strongest spot, red over the land; Tokyo glows weaker.
    const Rgb europe = pixel(1.1, 50.2), tokyo = pixel(139.7, 35.7);
    EXPECT_GT(europe.r, 180);
    EXPECT_LT(europe.b, 120);
    EXPECT_FALSE(Near(tokyo, 204, 219, 184, 30));
}

TEST(MapsGallery, ShapesRectangleAndPathTextShowOnThePlane)
{
    MapsPage page;
    ASSERT_TRUE(page.loaded);
    CChartViewUI* view = page.View("shapes");
    ASSERT_NE(view, nullptr);
    auto* plane = dynamic_cast<CCoordinateAffine*>(view->FindCChartCoordinate("plane"));
    ASSERT_NE(plane, nullptr);
    GMemorySurface surface(page.width, page.height);
    page.Paint(surface);
    auto pixel = [&](double x, double y) {
        const POINT p = plane->ViewPointRound(x, y);
        return page.At(p.x, p.y);
    };
    // Paths fill at alpha 200 over the white plot: #3A6FD8 and #C43F8A blended.
    EXPECT_TRUE(Near(pixel(30, 20), 100, 142, 224, 8));  // inside the filled triangle
    EXPECT_TRUE(Near(pixel(74, 58), 209, 104, 163, 8));  // inside the disc, clear of the curve
    EXPECT_TRUE(Near(pixel(62, 20), 0xF5, 0xE3, 0xC0, 8));   // the rectangle between its corners
    // The outlined curve passes 45 + 14 sin(x / 6) and leaves its inside unfilled.
    bool curve = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const POINT p = plane->ViewPointRound(45, 45 + 14 * std::sin(45 / 6.0));
        curve = curve || Near(page.At(p.x, p.y + dy), 0x2F, 0xA3, 0x6B, 40);
    }
    EXPECT_TRUE(curve);
    // The text along the wave: dark glyph pixels near the wave's crest, none far below it.
    auto darkIn = [&](double x1, double y1, double x2, double y2) {
        const POINT a = plane->ViewPointRound(x1, y1), b = plane->ViewPointRound(x2, y2);
        int dark = 0;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
                const Rgb c = page.At(x, y);
                dark += c.r + c.g + c.b < 200;
            }
        return dark;
    };
    EXPECT_GT(darkIn(10, 70, 90, 100), 20);
    EXPECT_EQ(darkIn(45, 62, 60, 68), 0);
}
