// The dials page of the demo gallery, built from its layout file and painted headless: probes
// of dial ticks at their angles, band and needle colours, the attitude indicator's sky and
// earth, radar rings at their radii, the ternary's samples and the parallel axes. Set
// TNC_DIALS_PNG to a path to keep the picture.
#include "chart/CChartViewUI.h"
#include "chart/CircleAxis.h"
#include "chart/ParallelAxis.h"
#include "chart/RadarAxis.h"
#include "chart/TernaryAxis.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "function/XmlStorage.h"
#include "support/FileText.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace TNC;

namespace {

const std::string kPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/dials.xml";
constexpr double kPi = 3.14159265358979323846;

struct Pixels {
    explicit Pixels(GMemorySurface& surface) { surface.GetImageDrawInfo(&info, nullptr); }
    // Blue, green, red, alpha in memory.
    uint32_t At(int x, int y) const
    {
        const unsigned char* p = info.pixels + y * info.stride + x * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    static int Sum(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }
    static bool Close(uint32_t c, uint32_t colour)
    {
        bool close = true;
        for (int shift : {0, 8, 16})
            close &= std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 40;
        return close;
    }
    // Whether a pixel within 1 of (x, y) is within 40 of the colour in every channel.
    bool Near(double x, double y, uint32_t colour) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Close(At(int(std::lround(x)) + dx, int(std::lround(y)) + dy), colour))
                    return true;
        return false;
    }
    // The darkest channel sum within 1 of (x, y).
    int Darkest(double x, double y) const
    {
        int darkest = 3 * 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, Sum(At(int(std::lround(x)) + dx, int(std::lround(y)) + dy)));
        return darkest;
    }
    ImageDrawInfo info;
};

// The page at its own size under a registry of its own, painted once.
struct Page {
    Page()
    {
        loaded = builder.ParseUiFile(kPage.c_str(), &manager, nullptr, nullptr, nullptr) == 1;
        width = builder.UIWidth();
        height = builder.UIHeight();
        if (!loaded)
            return;
        manager.LayoutBox()->Layout(0, 0, width, height, 0);
        surface = std::make_unique<GMemorySurface>(width, height);
        surface->FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
        RECT all{0, 0, width, height};
        manager.OnDrawControls(surface.get(), &all);
        if (const char* out = std::getenv("TNC_DIALS_PNG")) {
            RECT whole{0, 0, width - 1, height - 1};
            surface->SaveAsImageFile(out, whole);
        }
    }
    ~Page() { manager.DestoryManger(); }
    CChartViewUI* View(const char* name) { return dynamic_cast<CChartViewUI*>(GCManager()->FindControl(name, &manager)); }
    template <class T>
    T* System(const char* view, const char* name)
    {
        CChartViewUI* v = View(view);
        return v ? dynamic_cast<T*>(v->FindCChartCoordinate(name)) : nullptr;
    }

    struct Registry {
        Registry() { InstallGCManager(&registry); }
        ~Registry() { InstallGCManager(nullptr); }
        CControlGC registry;
    };
    ScopedPointScale scale{1.0};
    Registry registry;
    UIManager manager;
    XmlBuilder builder;
    std::unique_ptr<GMemorySurface> surface;
    bool loaded = false;
    int width = 0, height = 0;
};

}  // namespace

TEST(DialsGallery, TheGaugeShowsTicksAtTheirAnglesBandsAndTheNeedle)
{
    Page page;
    ASSERT_TRUE(page.loaded);
    Pixels px(*page.surface);
    auto* dial = page.System<CircleAxis>("gauge", "dial");
    ASSERT_NE(dial, nullptr);
    const POINT c = dial->GetCenterPixel();
    ASSERT_EQ(dial->GetRadiusPixel(), 90);
    auto at = [&](double value, double r) {
        const double a = dial->ValueAngle(value);
        return std::make_pair(c.x + r * std::cos(a), c.y + r * std::sin(a));
    };
    // Major ticks run inward from 90 - 6 - 1 = 83 by 14; minor ones by 7. Between two minor
    // ticks, at the majors' inner part, there is only the white back.
    for (double v = 0; v <= 100; v += 20) {
        SCOPED_TRACE(v);
        const auto tick = at(v, 74);
        EXPECT_LT(px.Darkest(tick.first, tick.second), 3 * 0x50);
        const auto between = at(v + 2.5, 72);
        EXPECT_GT(Pixels::Sum(px.At(int(between.first), int(between.second))), 3 * 0xF0);
    }
    const auto minor = at(24, 80);
    EXPECT_LT(px.Darkest(minor.first, minor.second), 3 * 0xB0);
    // Bands just outside the arc, at 108 % of its radius.
    const auto green = at(30, 97), amber = at(72, 97), red = at(92, 97);
    EXPECT_TRUE(px.Near(green.first, green.second, 0x3BAA5C));
    EXPECT_TRUE(px.Near(amber.first, amber.second, 0xE8A317));
    EXPECT_TRUE(px.Near(red.first, red.second, 0xD64541));
    // The needle points at 72 and has a tail behind the centre.
    const auto needle = at(72, 45), tail = at(72, -10);
    EXPECT_TRUE(px.Near(needle.first, needle.second, 0xC0392B));
    EXPECT_TRUE(px.Near(tail.first, tail.second, 0xC0392B));
    const auto off = at(40, 45);
    EXPECT_FALSE(px.Near(off.first, off.second, 0xC0392B));
}

TEST(DialsGallery, TheAttitudeIndicatorShowsSkyAboveAndEarthBelow)
{
    Page page;
    ASSERT_TRUE(page.loaded);
    Pixels px(*page.surface);
    CChartViewUI* view = page.View("attitude");
    ASSERT_NE(view, nullptr);
    const RECT r = view->GetChartRect();
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const uint32_t sky = px.At(cx + 45, cy - 45), earth = px.At(cx - 45, cy + 50);
    EXPECT_GT(int(sky & 0xFF), int((sky >> 16) & 0xFF) + 40) << std::hex << sky;    // blue over red
    EXPECT_GT(int((earth >> 16) & 0xFF), int(earth & 0xFF)) << std::hex << earth;  // red over blue
    EXPECT_LT(Pixels::Sum(earth), Pixels::Sum(sky));
    // The aircraft's wings in the mark colour, level across the centre.
    EXPECT_TRUE(px.Near(cx + 30, cy, 0xDB6138));
    EXPECT_TRUE(px.Near(cx - 30, cy, 0xDB6138));
}

TEST(DialsGallery, TheRadarShowsRingsAtTheirRadiiAndItsBars)
{
    Page page;
    ASSERT_TRUE(page.loaded);
    Pixels px(*page.surface);
    auto* radar = page.System<RadarAxis>("radar", "radar");
    ASSERT_NE(radar, nullptr);
    const POINT c = radar->GetCenterPixel();
    ASSERT_EQ(radar->RadiusPixels(), 84);
    // Between 36 and 44 degrees below +x the data line lies near 69 px, clear of the rings at
    // 21, 42, 63 and of the outline at 84, and of the spokes (every 30 degrees from the top).
    // Rings are dashed: each is found somewhere along the arc (a longer one for the innermost),
    // and 10 px off it (outward for the inner two) nothing is.
    auto darkestAlong = [&](double radius, double from, double to) {
        int darkest = 3 * 255;
        for (double degrees = from; degrees <= to; degrees += 0.5) {
            const double a = degrees * kPi / 180;
            darkest = std::min(darkest, Pixels::Sum(px.At(int(std::lround(c.x + radius * std::cos(a))),
                                                          int(std::lround(c.y + radius * std::sin(a))))));
        }
        return darkest;
    };
    struct Ring {
        int radius, off;
        double from, to;
    };
    for (const Ring& ring : {Ring{21, 31, 34, 56}, Ring{42, 52, 36, 44}, Ring{63, 53, 36, 44}, Ring{84, 74, 36, 44}}) {
        SCOPED_TRACE(ring.radius);
        EXPECT_LT(darkestAlong(ring.radius, ring.from, ring.to) + 60, darkestAlong(ring.off, ring.from, ring.to));
    }
    const double a = 30 * kPi / 180;
    auto point = [&](double radius) { return std::make_pair(c.x + radius * std::cos(a), c.y + radius * std::sin(a)); };
    const auto line = point(71);
    EXPECT_TRUE(px.Near(line.first, line.second, 0x7A4FC4));
    // Bar rings come from the range-bar element; probe them when that class is built in.
    std::unique_ptr<CChartElement> bar(CreateRuntimeObject<CChartElement>("CChartEleRangeBar"));
    if (bar) {
        const double b = -45 * kPi / 180;  // inside the first bar's angles, radial 25..50 of 100
        EXPECT_TRUE(px.Near(c.x + 32 * std::cos(b), c.y + 32 * std::sin(b), 0x7FB3E6));
    }
}

TEST(DialsGallery, TheTernaryAndParallelAxesShowTheirData)
{
    Page page;
    ASSERT_TRUE(page.loaded);
    Pixels px(*page.surface);
    auto* soil = page.System<TernaryAxis>("ternary", "soil");
    ASSERT_NE(soil, nullptr);
    for (const auto& sample : {std::make_pair(45.0, 30.0), std::make_pair(70.0, 15.0)}) {
        const POINT p = soil->ViewPointRound(sample.first, sample.second);
        EXPECT_TRUE(px.Near(p.x, p.y, 0x5C8EDE)) << sample.first;  // the series' marker fill
    }
    // The triangle's bottom side.
    const POINT v2 = soil->Vertex(1), v3 = soil->Vertex(2);
    EXPECT_LT(px.Darkest((v2.x + v3.x) / 2 + 6, v2.y), 3 * 0xC0) << v2.y;

    auto* records = page.System<ParallelAxis>("parallel", "records");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->GetAxisCount(), 3);
    CChartViewUI* view = page.View("parallel");
    const RECT chart = view->GetChartRect();
    const int mid = (chart.top + chart.bottom) / 2;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const POINT s = records->GetAxis(i)->GetAxisStart();
        EXPECT_EQ(s.x, chart.left + i * ((chart.right - chart.left) / 2));
        EXPECT_LT(px.Darkest(s.x, mid - 7), 3 * 0x80);  // the axis line
    }
    // The first record's line halfway between the first two axes.
    double x0 = 0, y0 = 180, x1 = 1, y1 = 320;
    records->Transform(&x0, &y0);
    records->Transform(&x1, &y1);
    EXPECT_TRUE(px.Near((x0 + x1) / 2, (y0 + y1) / 2, 0x2F6FD6));
}

// Items a file may hold that would divide by zero, loop without end or place shapes at huge or
// undefined coordinates: the view reads, lays out, paints and answers the pointer all the same.
TEST(DialsGallery, HostileItemsNeitherHangNorCrash)
{
    ScopedPointScale scale(1.0);
    CControlGC registry;
    InstallGCManager(&registry);
    {
        UIManager manager;
        {
            CChartViewUI view;
            view.Create(&manager, "chart", "", 0, RECT{0, 0, 96, 64}, nullptr, 0);
            const std::string path = std::string(TNC_TEST_DATA_DIR) + "/../../fuzz/corpus/ChartItems/dials";
            const std::string text = ReadFileText(path);
            XmlStorageA items;
            ASSERT_EQ(items.LoadBuffer(text.c_str(), int(text.size()), 1), 0);
            XMLItemA* first = items.Root()->FirstChild();
            ASSERT_NE(first, nullptr);
            for (XMLItemA* child = first->FirstChild(); child; child = child->NextSibling())
                view.OnParseItemData(child);
            EXPECT_EQ(view.GetCoordinates().size(), 6u);
            view.MoveControl(RECT{0, 0, 96, 64}, 1);
            GMemorySurface surface(100, 70);
            RECT all{0, 0, 100, 70};
            view.DoPaint(&surface, &all);
            for (POINT p : {POINT{48, 32}, POINT{2, 2}, POINT{-5, 200}})
                for (UINT message : {UIMSG_MOUSEMOVE, UIMSG_MOUSELEAVE})
                    view.OnMessageHandler(message, 0, UIPackPoint(p.x, p.y));
            view.DoPaint(&surface, &all);
        }
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
}
