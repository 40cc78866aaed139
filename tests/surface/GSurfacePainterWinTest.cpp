/*
 * Tests GSurfacePainterWin, the painter over a Windows device context, by drawing into a white
 * 32-bit DIB and bounding the ink. Covered are font selection and measurement against GFont, and
 * the placement of text for each alignment flag. Centring in a rectangle, rotation and the origin
 * offset are checked too, as are clip rectangles in device units and multi-line layout. The
 * PainterDib fixture owns the DC, bitmap and font. Clear resets the bits between draws in one
 * test, and Ink bounds the pixels that are no longer white.
 */
#include "surface/GSurfacePainterWin.h"

#include "foundation/GlobalScale.h"
#include "graphics/GFont.h"
#include "graphics/TextMultilineInfo.h"
#include "win32/WinDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace TNC;

namespace {

// A white 200 x 120 top-down 32-bit DIB in a memory DC with a 16-point font.
struct PainterDib : testing::Test {
    static constexpr int W = 200, H = 120;
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* bits = nullptr;
    HBITMAP bitmap = nullptr;
    GFont font;

    void SetUp() override
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = W;
        // A negative height makes the DIB top-down, so bits[y * W + x] is row y from the top.
        info.bmiHeader.biHeight = -H;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        ASSERT_NE(bits, nullptr);
        // The bitmap must be selected into the DC before drawing; Clear writes straight through
        // bits.
        SelectObject(dc, bitmap);
        Clear();
        font.CreateFontObject("DejaVu Sans", 16, 0);
    }
    void TearDown() override
    {
        // The DC goes first because the bitmap is still selected into it, and GDI objects should
        // not be deleted while selected.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Clear()
    {
        // 0xFFFFFFFF sets all four bytes, the top one included.
        for (int i = 0; i < W * H; ++i)
            bits[i] = 0xFFFFFFFFu;
    }
    // Bounds of the pixels that are no longer white; false when there are none.
    bool Ink(RECT& box) const
    {
        // Unlike the filter test, right and bottom here are exclusive (x + 1). They start at -1,
        // so a buffer with no ink returns false.
        box = RECT{W, H, -1, -1};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((bits[y * W + x] & 0xFFFFFF) != 0xFFFFFF) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right > 0;
    }
};

}  // namespace

TEST_F(PainterDib, SelectsFontsAndMeasuresLikeTheFont)
{
    GSurfacePainterWin painter(dc);
    GFont other;
    other.CreateFontObject("DejaVu Sans", 10, 0);
    // SelectPainterFont returns the font it replaces: null at first, and null again when the same
    // font is selected twice. Only a change to another font returns the old one.
    EXPECT_EQ(painter.SelectPainterFont(nullptr), nullptr);
    EXPECT_EQ(painter.SelectPainterFont(&font), nullptr);
    EXPECT_EQ(painter.SelectPainterFont(&font), nullptr);
    EXPECT_EQ(painter.GetPainterCurrentFont(), &font);
    EXPECT_EQ(painter.SelectPainterFont(&other), &font);
    painter.SelectPainterFont(&font);
    for (const char* text : {"abc", "Hello, 世界"}) {
        SCOPED_TRACE(text);
        // Length -1 measures up to the terminator, and the result must match GFont::GetTextSizeA
        // for the UTF-8 text too.
        SIZE dcSize = painter.GetTextSize(text, -1), fontSize = font.GetTextSizeA(text, -1);
        EXPECT_EQ(dcSize.cx, fontSize.cx);
        EXPECT_EQ(dcSize.cy, fontSize.cy);
    }
    // Zero length, null text and an empty string all measure 0 x 0.
    for (SIZE none : {painter.GetTextSize("abc", 0), painter.GetTextSize(nullptr, -1), painter.GetTextSize("", -1)})
        EXPECT_EQ(none.cx | none.cy, 0);
}

TEST_F(PainterDib, TextInkLiesInsideItsPlacedExtent)
{
    // As the expected box below derives, 0x1 centres horizontally, 0x2 aligns right, 0x4 centres
    // vertically and 0x8 aligns to the bottom.
    struct Case {
        const char* text;
        unsigned format;
        int x, y;
    } cases[] = {
        {"Hello, 世界", 0, 10, 10},
        {"abc", 0x2, 150, 40},
        {"abc", 0x3, 150, 40},  // right wins over centre
        {"Hello, 世界", 0x1 | 0x4, 100, 60},
        {"世界", 0x2 | 0x8, 190, 110},
    };
    GSurfacePainterWin painter(dc);
    painter.SelectPainterFont(&font);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.format);
        Clear();
        painter.DoPaintTextOutA(c.x, c.y, c.text, -1, 0x000000, c.format, 0, 0);
        SIZE s = painter.GetTextSize(c.text, -1);
        // Right is tested before centre, so 0x3 acts as right. With centring the cell's left edge
        // is truncated: if s.cx were 75 at x 100, left would be int(62.5) = 62.
        int left = (c.format & 2) ? c.x - s.cx : (c.format & 1) ? int(c.x - s.cx / 2.0) : c.x;
        int top = (c.format & 8) ? c.y - s.cy : (c.format & 4) ? int(c.y - s.cy / 2.0) : c.y;
        RECT ink;
        ASSERT_TRUE(Ink(ink));
        // The ink may stray one pixel sideways past the cell but must stay within it vertically.
        EXPECT_GE(ink.left, left - 1);
        EXPECT_LE(ink.right, left + s.cx + 1);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + s.cy);
        // The ink must span more than half the measured width, so drawing nothing or a fragment
        // fails.
        EXPECT_GT(ink.right - ink.left, s.cx / 2);
    }
}

TEST_F(PainterDib, DrawTextCentresWithinOnePixel)
{
    GSurfacePainterWin painter(dc);
    painter.SelectPainterFont(&font);
    RECT box{20, 10, 180, 110};
    painter.DoPaintTextA(&box, "Hello, 世界", -1, 0x000000, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0);
    SIZE s = painter.GetTextSize("Hello, 世界", -1);
    RECT ink;
    ASSERT_TRUE(Ink(ink));
    // The cell, not the ink, is centred: the cell's left edge is where centring puts it.
    EXPECT_NEAR(ink.left, (box.left + box.right - s.cx) / 2.0, 2.0);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.left + box.right) / 2.0, 1.0);
    // Vertically the ink must stay within the centred cell, give or take one pixel.
    EXPECT_GE(ink.top, (box.top + box.bottom - s.cy) / 2 - 1);
    EXPECT_LE(ink.bottom, (box.top + box.bottom + s.cy) / 2 + 1);
}

TEST_F(PainterDib, RotatedTextTurnsItsInk)
{
    GSurfacePainterWin painter(dc);
    painter.SelectPainterFont(&font);
    SIZE s = painter.GetTextSize("Hello", -1);
    painter.DoPaintTextAngleA(100, 20, float(M_PI / 2), "Hello", -1, 0x000000, 0, 0, 0);
    RECT down;
    ASSERT_TRUE(Ink(down));
    // A quarter turn (y down) runs the text downwards, to the left of the point.
    EXPECT_GT(down.bottom - down.top, s.cx / 2);
    EXPECT_LE(down.right - down.left, s.cy);
    // Ink must stay left of x 100 plus one pixel, and start no more than a pixel above y 20.
    EXPECT_LE(down.right, 101);
    EXPECT_GE(down.top, 19);

    // The wide form adds the origin; the narrow ASCII form does not.
    Clear();
    painter.DoPaintTextAngleW(100, 20, 0, u"Hello", -1, 0x000000, 0, 30, 40);
    RECT shifted;
    ASSERT_TRUE(Ink(shifted));
    Clear();
    painter.DoPaintTextAngleA(100, 20, 0, "Hello", -1, 0x000000, 0, 30, 40);
    RECT plain;
    ASSERT_TRUE(Ink(plain));
    // Comparing against the same text drawn by the narrow form cancels out the glyph shapes,
    // leaving only the shift.
    EXPECT_EQ(shifted.left - plain.left, 30);
    EXPECT_EQ(shifted.top - plain.top, 40);
}

TEST_F(PainterDib, ClipRectIsInDeviceUnitsAndMultiLineStacksLines)
{
    GSurfacePainterWin painter(dc);
    painter.SelectPainterFont(&font);
    // Position 10 plus offset -10 puts the clip box at device (0, 0), with width and height 5.
    painter.SetPainterClipRect(10, 10, 5, 5, true, -10, -10);
    RECT clip;
    GetClipBox(dc, &clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 5);
    EXPECT_EQ(clip.bottom, 5);
    // Removing the clip lets the multi-line text below draw outside the 5 x 5 box.
    SelectClipRgn(dc, nullptr);

    TextMultilineInfo lines;
    // The newline splits "MMMM\nM" into two lines.
    ASSERT_EQ(font.GetTextSizeWithNewline("MMMM\nM", -1, &lines, 0), 2);
    // Flags 0x2 | 0x8 anchor the block's right and bottom at (100, 60), so the ink must lie left
    // of column 101 and above row 60.
    painter.DoPaintTextMultiLine(100, 60, &lines, 0x000000, 0x2 | 0x8, 0, 0);
    RECT ink;
    ASSERT_TRUE(Ink(ink));
    SIZE most = lines.GetMaxSize();
    EXPECT_LE(ink.right, 101);
    EXPECT_GE(ink.left, 100 - most.cx - 1);
    EXPECT_GE(ink.top, 60 - most.cy);
    EXPECT_LE(ink.bottom, 60);
    // The second, shorter line ends at the same right edge below the first.
    EXPECT_GT(ink.bottom - ink.top, most.cy / 2);
}
