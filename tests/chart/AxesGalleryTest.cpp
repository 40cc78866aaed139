// The axes page of the demo gallery, built from its layout file and painted headless: probes of
// the axis row, tick pixels, label boxes and grid lines, not a golden image.
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "surface/GMemorySurface.h"
#include "support/ScopedPointScale.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace TNC;

namespace {

const std::string kPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/axes.xml";

struct Pixels {
    explicit Pixels(GMemorySurface& surface) { surface.GetImageDrawInfo(&info, nullptr); }
    // Blue, green, red, alpha in memory.
    uint32_t At(int x, int y) const
    {
        const unsigned char* p = info.pixels + y * info.stride + x * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The darkest channel sum in the box: text shows as dark pixels on the white back.
    int Darkest(const RECT& r) const
    {
        int darkest = 3 * 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t c = At(x, y);
                darkest = std::min(darkest, int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF));
            }
        return darkest;
    }
    // Whether a pixel within 2 of (x, y) is within 40 of the colour in every channel.
    bool Near(int x, int y, uint32_t colour) const
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const uint32_t c = At(x + dx, y + dy);
                bool close = true;
                for (int shift : {0, 8, 16})
                    close &= std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 40;
                if (close)
                    return true;
            }
        return false;
    }
    ImageDrawInfo info;
};

}  // namespace

TEST(AxesGallery, ThePlaneShowsItsAxesTicksLabelsGridAndScrollBar)
{
    ScopedPointScale scale(1.0);
    CControlGC registry;
    InstallGCManager(&registry);
    {
        UIManager manager;
        XmlBuilder builder;
        ASSERT_EQ(builder.ParseUiFile(kPage.c_str(), &manager, nullptr, nullptr, nullptr), 1);
        const int width = builder.UIWidth(), height = builder.UIHeight();
        manager.LayoutBox()->Layout(0, 0, width, height, 0);
        auto* view = dynamic_cast<CChartViewUI*>(GCManager()->FindControl("axes", &manager));
        ASSERT_NE(view, nullptr);
        auto* plane = dynamic_cast<CCoordinateAffine*>(view->FindCChartCoordinate("plane"));
        ASSERT_NE(plane, nullptr);
        LinearAxis* x = plane->AxisX();
        LinearAxis* y = plane->AxisY();
        // The chart rectangle (56, 32) .. (440, 228): x along its bottom, y up its left side.
        EXPECT_EQ(x->GetAxisStart().x, 56);
        EXPECT_EQ(x->GetAxisStart().y, 228);
        EXPECT_EQ(y->GetAxisEnd().y, 32);
        EXPECT_EQ(x->GetViewMin(), 10);
        EXPECT_EQ(x->GetViewMax(), 70);

        GMemorySurface surface(width, height);
        surface.FillRect(RECT{0, 0, width, height}, GColor(0xF3, 0xF4, 0xF8, 255));
        RECT all{0, 0, width, height};
        manager.OnDrawControls(&surface, &all);
        if (const char* out = std::getenv("TNC_AXES_PNG")) {
            RECT whole{0, 0, width - 1, height - 1};
            surface.SaveAsImageFile(out, whole);
        }
        Pixels pixels(surface);
        const uint32_t axis = 0x3C4150, grid = 0xDDE1EA, white = 0xFFFFFF;
        // The axis rows.
        EXPECT_EQ(pixels.At(200, 228), axis);
        EXPECT_EQ(pixels.At(56, 130), axis);
        // Outside ticks of x below its scroll bar (y 228 .. 248), at 20, 40, 60.
        const int majorX[] = {120, 248, 376};
        for (int mx : majorX) {
            EXPECT_EQ(pixels.At(mx, 250), axis) << mx;
            EXPECT_EQ(pixels.At(mx + 3, 250), white) << mx;
            EXPECT_EQ(pixels.At(mx, 130), grid) << mx;  // the grid line up the plot
        }
        // Outside ticks of y, left of the axis, at 20 and 40; their grid lines across.
        EXPECT_EQ(pixels.At(53, 149), axis);
        EXPECT_EQ(pixels.At(200, 149), grid);
        EXPECT_EQ(pixels.At(200, 71), grid);
        // The thumb covers the window 10..70 of 0..100 on the bar.
        const uint32_t inThumb = pixels.At(200, 238), pastThumb = pixels.At(330, 238);
        EXPECT_NE(inThumb, white);
        EXPECT_EQ(pastThumb, white);
        // Labels: dark text below the bar under each labelled x, and left of y; none between.
        EXPECT_LT(pixels.Darkest(RECT{108, 256, 132, 276}), 300);  // "20"
        EXPECT_LT(pixels.Darkest(RECT{44, 256, 68, 276}), 300);    // "10", the start
        EXPECT_LT(pixels.Darkest(RECT{428, 256, 452, 276}), 300);  // "70", the end
        EXPECT_EQ(pixels.Darkest(RECT{170, 256, 200, 276}), 3 * 255);
        EXPECT_LT(pixels.Darkest(RECT{30, 141, 52, 158}), 300);  // "20" on y
        // The three line series where their values put them (x 30 is pixel 184, x 40 is 248).
        EXPECT_TRUE(pixels.Near(184, 173, 0x2F6FD6));   // rise: 14
        EXPECT_TRUE(pixels.Near(184, 110, 0xD6572F));   // steps: 30 over 25 .. 35
        EXPECT_TRUE(pixels.Near(248, 186, 0x2FA05A));   // wave: 10.6
        EXPECT_FALSE(pixels.Near(184, 60, 0x2F6FD6));
        // Nothing outside the view's frame.
        for (int px = 0; px < width; px += 7) {
            EXPECT_EQ(pixels.At(px, 8), 0xF3F4F8u);
            EXPECT_EQ(pixels.At(px, height - 8), 0xF3F4F8u);
        }
        manager.DestoryManger();
    }
    InstallGCManager(nullptr);
}
