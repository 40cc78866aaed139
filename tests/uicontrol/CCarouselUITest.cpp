#include "uicontrol/CCarouselUI.h"

#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImage.h"
#include "support/FakePlatformAdapter.h"
#include "support/ImageBytes.h"
#include "support/RecordingSurface.h"
#include "surface/GSurface.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A 400 x 200 carousel at the origin; its quarters end at x = 100 and start at x = 300.
struct CarouselFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    std::vector<std::unique_ptr<GImage>> pictures;
    std::unique_ptr<CCarouselUI> owned;
    // A new carousel with count blank pages.
    CCarouselUI& Fresh(int count)
    {
        owned = std::make_unique<CCarouselUI>();
        owned->Create(&manager, "carousel", "", 0, RECT{0, 0, 400, 200}, nullptr, 0);
        owned->ShellAttribute("front-colors", "all:#000000");
        for (int i = 0; i < count; ++i) {
            pictures.push_back(std::make_unique<GImage>());
            pictures.back()->AllocImage(16, 9, PixelFormatType(2), 1);
            owned->AddCarouselPage(pictures.back().get(), unsigned(i), TnStringA("page"));
        }
        return *owned;
    }
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Alpha of a recorded colour (the top byte is transparency).
int AlphaOf(uint32_t packed) { return 255 - int(packed >> 24); }

}  // namespace

// Neighbour rectangles come from the control's halves: a = 200; the previous page is inset 20
// from the top and ends at a * (1 - 20 / 200) = 180, the next page is inset 24 and starts at
// 400 - a * (1 - 24 / 200) = 224; the current page is the centred half.
TEST_F(CarouselFixture, PaintsNeighboursOnlyWhenTheRingHasThem)
{
    struct Case {
        const char* name;
        int pages;
        std::vector<RECT> images;  // in drawing order
        int veils;
        int dots;
    };
    const RECT prev{0, 20, 180, 200}, next{224, 24, 400, 200}, current{100, 0, 300, 200};
    const Case cases[] = {
        {"no page", 0, {}, 0, 0},
        {"one page", 1, {current}, 0, 1},
        {"two pages: the other one once, on the left", 2, {prev, current}, 1, 2},
        {"five pages", 5, {prev, next, current}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCarouselUI& carousel = Fresh(c.pages);
        RecordingSurface surface(400, 200);
        EXPECT_EQ(carousel.DoPaint(&surface, nullptr), c.pages ? 1 : 0);
        std::vector<RECT> drawn;
        for (const auto& call : surface.Of("DrawImageRect"))
            drawn.push_back(call.rect);
        ASSERT_EQ(drawn.size(), c.images.size());
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_TRUE(Same(drawn[i], c.images[i])) << i << ": " << drawn[i].left << "," << drawn[i].top
                                                            << "," << drawn[i].right << "," << drawn[i].bottom;
        const auto veils = surface.Of("FillRect");
        EXPECT_EQ(int(veils.size()), c.veils);
        for (const auto& veil : veils)
            EXPECT_EQ(AlphaOf(veil.colour), 150);
        const auto dots = surface.Of("FillEllipse");
        ASSERT_EQ(int(dots.size()), c.dots);
        int bright = 0;
        for (const auto& dot : dots) {
            bright += AlphaOf(dot.colour) == 255;
            EXPECT_EQ(dot.rect.bottom - dot.rect.top, 14) << "radius 7";
            EXPECT_EQ((dot.rect.top + dot.rect.bottom) / 2, 180) << "20 above the bottom";
        }
        EXPECT_EQ(bright, c.pages ? 1 : 0);
        if (c.dots > 1) {
            EXPECT_EQ(dots[1].rect.left - dots[0].rect.left, 23);
        }
    }
}

// Releases in the left and right quarters step through the ring; the middle half does nothing.
TEST_F(CarouselFixture, QuarterClicksStepThroughTheRingAndRunTheAction)
{
    struct Case {
        const char* name;
        int pages;
        int x;
        int selected;
        int runs;
    };
    const Case cases[] = {
        {"no page ignores clicks", 0, 50, 0, 0},
        {"one page: the left quarter selects the same page", 1, 50, 0, 0},
        {"one page: the right quarter too", 1, 350, 0, 0},
        {"left quarter on page 0 of five", 5, 50, 4, 1},
        {"right quarter on page 0 of five", 5, 350, 1, 1},
        {"the middle half", 5, 200, 0, 0},
        {"the last pixel of the left quarter", 5, 99, 4, 1},
        {"the first pixel of the right quarter", 5, 300, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCarouselUI& carousel = Fresh(c.pages);
        auto action = CountActions(carousel);
        ClickLeft(carousel, c.x, 100);
        EXPECT_EQ(carousel.GetCurSel(), c.selected);
        EXPECT_EQ(action->runs, c.runs);
    }
}

TEST_F(CarouselFixture, SetCurSelIgnoresIndexesOutsideTheRing)
{
    CCarouselUI& carousel = Fresh(5);
    auto action = CountActions(carousel);
    for (int index : {5, -1, 0}) {
        carousel.SetCurSel(index);
        EXPECT_EQ(carousel.GetCurSel(), 0) << index;
    }
    EXPECT_EQ(action->runs, 0);
    carousel.SetCurSel(3);
    EXPECT_EQ(carousel.GetCurSel(), 3);
    EXPECT_EQ(action->runs, 1);
}

// Red pictures under a black veil of alpha 150: the neighbours keep 105/255 of their red, the
// current page is pure red, the current dot black and the others grey.
TEST_F(CarouselFixture, VeilAndDotPixels)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16 * 9; ++i)
        rgba.insert(rgba.end(), {255, 0, 0, 255});
    const std::vector<uint8_t> png = PngOf(16, 9, rgba);
    GImage red;
    ASSERT_TRUE(red.LoadBufferImage(png.data(), int(png.size())));
    CCarouselUI& carousel = Fresh(0);
    for (int i = 0; i < 5; ++i)
        carousel.AddCarouselPage(&red, unsigned(i), TnStringA(""));
    std::vector<unsigned char> bytes(400 * 200 * 4, 0xFF);
    GSurface surface(bytes.data(), 400, 200, 400 * 4, 32, nullptr);
    carousel.DoPaint(&surface, nullptr);
    auto at = [&](int x, int y) { return &bytes[(size_t(y) * 400 + x) * 4]; };  // blue, green, red
    EXPECT_NEAR(at(40, 60)[2], 105, 3) << "the previous page, veiled";
    EXPECT_NEAR(at(40, 60)[1], 0, 3);
    EXPECT_NEAR(at(380, 60)[2], 105, 3) << "the next page, veiled";
    EXPECT_EQ(at(200, 60)[2], 255) << "the current page";
    EXPECT_EQ(at(200, 60)[1], 0);
    // Five dots centred on x = 200: the current (first) one at 154, the others 23 apart.
    EXPECT_LT(at(154, 180)[2], 20) << "the current dot is opaque";
    EXPECT_NEAR(at(177, 180)[2], 105, 3) << "another dot, alpha 150 over the red page";
}

// Items name their picture by "icon": an unregistered one adds no page, names ignore case, and
// elements without "item" in their tag are not pages.
TEST(CCarouselUI, LayoutFileItemsAddPagesWithRegisteredPictures)
{
    RegistryScope registry;
    CResourceGraphics resources;
    const std::vector<uint8_t> png = SolidPng(8, 8, 255, 0, 0);
    ASSERT_NE(resources.LoadSGImageFromBuffer(TnStringA("red"), png.data(), int(png.size())), nullptr);
    InstallResourceGraphics(&resources);
    auto adapter = std::make_shared<FakePlatformAdapter>();
    {
        UIManager manager;
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/marks.xml", &manager, nullptr, nullptr,
                                        nullptr));
        auto* carousel = dynamic_cast<CCarouselUI*>(manager.FindContrlByClassName("carousel"));
        ASSERT_NE(carousel, nullptr);
        ASSERT_EQ(carousel->GetPageCount(), 2);
        EXPECT_STREQ(carousel->GetPage(0)->text.c_str(), "one");
        EXPECT_EQ(carousel->GetPage(0)->id, 1u);
        EXPECT_STREQ(carousel->GetPage(1)->text.c_str(), "two");
        EXPECT_EQ(carousel->GetPage(1)->id, 3u);
        EXPECT_EQ(carousel->GetPage(1)->image, resources.GetSGImage(TnStringA("red")));
        manager.DestoryManger();
    }
    InstallResourceGraphics(nullptr);
}
