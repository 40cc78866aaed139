/*
 * Draws a filled rectangle, a red disc and a text line into a real memory surface, checks where
 * pixels changed by reading its buffer, then saves it as PNG and loads the file back to check its
 * size. A second test checks that a zero or negative size leaves no buffer or device context, and
 * that drawing still returns and saving fails.
 */
#include "surface/GMemorySurface.h"

#include "graphics/GFont.h"
#include "graphics/GImage.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace TNC;

namespace {

// Pixels of the surface that are not the background, in the rectangle.
int InkIn(GMemorySurface& surface, const RECT& box, uint32_t background)
{
    // Each row starts Stride bytes after the previous one, and each pixel is read as one 32-bit
    // value; the box must lie inside the surface.
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            ink += reinterpret_cast<const uint32_t*>(surface.Buffer() + y * surface.Stride())[x] != background;
    return ink;
}

}  // namespace

TEST(GMemorySurface, DrawsShapesAndTextAndSavesThem)
{
    GFont font;
    font.CreateFontObject("DejaVu Sans", 16, 0);
    GMemorySurface surface(160, 60);
    ASSERT_NE(surface.Buffer(), nullptr);
    ASSERT_NE(surface.DC(), nullptr);
    EXPECT_EQ(surface.GetPixelFormat(), PixelFormatBGRA32);
    surface.FillRect(RECT{0, 0, 160, 60}, GColor(255, 255, 255, 255));
    surface.FillEllipse(20, 30, 10, 10, GColor(200, 0, 0, 255));
    surface.SelectFontObject(&font);
    SIZE size = surface.GetTextSize("Tarnic", -1);
    EXPECT_GT(size.cx, 20);
    EXPECT_GT(size.cy, 10);
    surface.PaintTextOut(50, 20, "Tarnic", -1, RGB(0, 0, 0), 0);

    // Opaque white has every bit set, whatever the channel order of the 32-bit pixel.
    const uint32_t white = 0xFFFFFFFF;
    // The disc of radius 10 centred at (20, 30) fills about 314 of the 400 pixels in {10, 20, 30,
    // 40}.
    EXPECT_GT(InkIn(surface, RECT{10, 20, 30, 40}, white), 200);
    EXPECT_GT(InkIn(surface, RECT{50, 20, 50 + size.cx, 20 + size.cy}, white), 20);
    // Both the disc and the text start at y = 20, so the top 15 rows must keep the background.
    EXPECT_EQ(InkIn(surface, RECT{0, 0, 160, 15}, white), 0);

    TempFolder folder;
    std::string path = folder.File("memory.png");
    ASSERT_TRUE(surface.SaveAsPNG(path.c_str()));
    std::string bytes = ReadFileText(path);
    GImage saved;
    ASSERT_TRUE(saved.LoadBufferImage(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size())));
    EXPECT_EQ(saved.WidthPixel(), 160);
    EXPECT_EQ(saved.HeightPixel(), 60);
}

TEST(GMemorySurface, SizeThatIsNotPositiveHasNoBuffer)
{
    // Covers a zero width and a negative height.
    for (SIZE size : {SIZE{0, 10}, SIZE{10, -1}}) {
        GMemorySurface surface(size.cx, size.cy);
        EXPECT_EQ(surface.Buffer(), nullptr);
        EXPECT_EQ(surface.DC(), nullptr);
        surface.FillRect(RECT{0, 0, 10, 10}, GColor(0, 0, 0, 255));
        surface.PaintTextOut(0, 0, "x", -1, RGB(0, 0, 0), 0);
        EXPECT_FALSE(surface.SaveAsPNG("never-written.png"));
    }
}
