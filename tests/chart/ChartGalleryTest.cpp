// The charts page of the demo gallery, built from its layout file and painted headless: probes
// of single pixels, not a golden image.
#include "chart/CChartViewUI.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "surface/GMemorySurface.h"
#include "support/ScopedPointScale.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

const std::string kPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/charts.xml";

struct Pixels {
    explicit Pixels(GMemorySurface& surface) { surface.GetImageDrawInfo(&info, nullptr); }
    // Blue, green, red, alpha in memory.
    uint32_t At(int x, int y) const
    {
        const unsigned char* p = info.pixels + y * info.stride + x * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    ImageDrawInfo info;
};

}  // namespace

TEST(ChartGallery, TheChartsPageDrawsItsFormulaMarksInTheFramedViewAndNothingOutsideIt)
{
    ScopedPointScale scale(1.0);
    CControlGC registry;
    InstallGCManager(&registry);
    {
        UIManager manager;
        XmlBuilder builder;
        ASSERT_EQ(builder.ParseUiFile(kPage.c_str(), &manager, nullptr, nullptr, nullptr), 1);
        const int width = builder.UIWidth(), height = builder.UIHeight();
        ASSERT_EQ(width, 480);
        ASSERT_EQ(height, 300);
        manager.LayoutBox()->Layout(0, 0, width, height, 0);
        auto* view = dynamic_cast<CChartViewUI*>(GCManager()->FindControl("chart", &manager));
        ASSERT_NE(view, nullptr);
        const RECT r = view->GetControlRect();
        EXPECT_EQ(r.left, 16);
        EXPECT_EQ(r.top, 16);
        EXPECT_EQ(r.right, 464);
        EXPECT_EQ(r.bottom, 284);
        // The page's items: one plain system and two series of formula elements.
        ASSERT_EQ(view->GetCoordinates().size(), 1u);
        auto* wave = dynamic_cast<CChartSeriesContain*>(view->FindCChartSeries("wave"));
        auto* squares = dynamic_cast<CChartSeriesContain*>(view->FindCChartSeries("squares"));
        ASSERT_TRUE(wave && squares);
        EXPECT_EQ(wave->Size(), 33);
        EXPECT_EQ(squares->Size(), 17);
        const RECT chart = view->GetChartRect();
        EXPECT_EQ(chart.left, 16 + 24);
        EXPECT_EQ(chart.bottom, 284 - 24);

        GMemorySurface surface(width, height);
        const uint32_t page = 0xF3F4F8;
        surface.FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
        RECT all{0, 0, width, height};
        manager.OnDrawControls(&surface, &all);
        Pixels pixels(surface);
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x < r.left || x >= r.right || y < r.top || y >= r.bottom) && pixels.At(x, y) != page)
                    ++outside;
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(pixels.At(r.left, (r.top + r.bottom) / 2), 0xC8CCD8u);  // the frame
        EXPECT_EQ(pixels.At((r.left + r.right) / 2, r.top), 0xC8CCD8u);
        EXPECT_EQ(pixels.At(r.right - 1, r.bottom - 1), 0xC8CCD8u);
        EXPECT_EQ(pixels.At(chart.left + 4, chart.top + 4), 0xFFFFFFu);  // the back
        EXPECT_EQ(pixels.At(chart.left - 2, chart.top - 2), 0xFFFFFFu);  // the padding
        // Every formula element shows as its mark, inside the chart rectangle (a plain system takes
        // the values as pixels), in its colour at the marks' alpha of 200 over the white back.
        struct Marks {
            CChartSeriesContain* series;
            uint32_t colour;
        };
        for (const Marks& m : {Marks{wave, 0x3A6FD8}, Marks{squares, 0xD08A1E}}) {
            for (int i = 0; i < m.series->Size(); ++i) {
                const VecFloat2 p = m.series->At(i, 0)->GetPoint();
                SCOPED_TRACE(testing::Message() << m.series->SeriesName() << " " << i << " at " << p.x << "," << p.y);
                EXPECT_TRUE(p.x > chart.left && p.x < chart.right && p.y > chart.top && p.y < chart.bottom);
                const uint32_t c = pixels.At(int(p.x), int(p.y));
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(int((c >> shift) & 0xFF), (int((m.colour >> shift) & 0xFF) * 200 + 255 * 55) / 255, 4);
            }
        }
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
}
