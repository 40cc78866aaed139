#include "xmldesigner/LayoutPicture.h"

#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "platform/WindowHarness.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

std::string Layout(const char* name) { return std::string(TNC_TEST_DATA_DIR) + "/layouts/" + name; }

// The picture's pixel as the window shows one: 0xAARRGGBB, opaque.
DWORD PicturePixel(const GMemorySurface& surface, int x, int y)
{
    const unsigned char* p = surface.Buffer() + y * surface.Stride() + x * 4;
    return 0xFF000000u | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
}

}  // namespace

// The off-screen picture and the window of one layout show the same pixels, with the layout's
// "back-color", or else the theme's window colour, where no control paints.
TEST(LayoutPicture, PictureLooksLikeTheWindowOfTheSameLayout)
{
    const struct {
        const char* file;
        COLORREF gap;  // what shows at (2, 78), where no control paints
    } cases[] = {{"picture-backcolor.xml", RGB(0x20, 0x30, 0x40)},
                 {"picture-theme.xml", GetThemeWindowColor(ThemeNo())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Layout(c.file);
        WindowHarness harness;
        ASSERT_TRUE(XmlBuilder().LoadUIFileA(path.c_str(), &harness.manager, nullptr, nullptr, nullptr));
        harness.Show(120, 80);
        std::unique_ptr<GMemorySurface> picture = RenderLayoutFile(path.c_str(), 120, 80);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PicturePixel(*picture, 2, 78), ShownColour(c.gap));
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                differing += Win32Test::ShownPixel(harness.Hwnd(), x, y) != PicturePixel(*picture, x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(LayoutPicture, FileThatDoesNotBuildGivesNoPicture)
{
    EXPECT_EQ(RenderLayoutFile(Layout("no-such-file.xml").c_str()), nullptr);
    EXPECT_EQ(RenderLayoutFile(nullptr), nullptr);
    EXPECT_FALSE(SaveLayoutAsPNG(Layout("no-such-file.xml").c_str(), "never.png"));
}
