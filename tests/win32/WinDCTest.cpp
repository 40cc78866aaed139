#include "win32/Win32.h"

#include "support/GdiCanvas.h"

#include <gtest/gtest.h>

TEST(WinDC, DibSectionsKeepBothRowOrders)
{
    // A pixel written through the top-down canvas lands where each row order puts the top row.
    struct Case {
        const char* name;
        int bits;
        bool topDown;
    } cases[] = {{"32 top-down", 32, true}, {"32 bottom-up", 32, false}, {"24 top-down", 24, true}, {"24 bottom-up", 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdiCanvas source(5, 4, 32, true, 0xFF000000);
        source.At(1, 0)[2] = 0xFF;  // red at (1, 0), the top row
        GdiCanvas target(5, 4, c.bits, c.topDown, 0xFFFFFFFF);
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 5, 4, source.dc(), 0, 0, SRCCOPY));

        const int bytes = c.bits / 8;
        const int stride = ((5 * c.bits + 31) / 32) * 4;
        const BYTE* topRow = target.bits() + (c.topDown ? 0 : 3 * stride);
        EXPECT_EQ(topRow[1 * bytes + 2], 0xFF);
        EXPECT_EQ(target.Pixel(1, 0), 0xFFFF0000u);
        EXPECT_EQ(target.Pixel(0, 3), 0xFF000000u);

        BITMAP info = {};
        ASSERT_EQ(GetObjectA(target.bitmap(), sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(info.bmWidth, 5);
        EXPECT_EQ(info.bmHeight, 4);
        EXPECT_EQ(info.bmWidthBytes, stride);
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        EXPECT_EQ(info.bmBits, target.bits());
    }
}

TEST(WinDC, DeviceBitmapsTakeCallerPixels)
{
    // 2x2, 24-bit, bottom-up: the first row in memory is the bottom one.
    const BYTE pixels[2][8] = {{0, 0, 0xFF, 0, 0, 0, 0, 0}, {0xFF, 0, 0, 0, 0, 0, 0, 0}};
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, pixels, &info, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP desc = {};
    GetObjectA(bitmap, sizeof(desc), &desc);
    EXPECT_EQ(desc.bmBitsPixel, 32);  // a colour bitmap, even on a fresh memory DC
    EXPECT_EQ(desc.bmBits, nullptr);
    SelectObject(dc, bitmap);
    GdiCanvas canvas(2, 2);
    BitBlt(canvas.dc(), 0, 0, 2, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000FFu);  // blue on top
    EXPECT_EQ(canvas.Pixel(0, 1), 0xFFFF0000u);  // red below
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(WinDC, UnsupportedBitmapsAreRefused)
{
    struct Case {
        const char* name;
        LONG width, height;
        WORD bits;
        DWORD compression;
    } cases[] = {
        {"zero width", 0, 4, 32, BI_RGB},     {"zero height", 4, 0, 32, BI_RGB}, {"8 bits", 4, 4, 8, BI_RGB},
        {"compressed", 4, 4, 32, 3},          {"over 2 GiB", 0x10000, 0x10000, 32, BI_RGB},
        {"0xFFFFFF square", 0xFFFFFF, 0xFFFFFF, 32, BI_RGB},
        {"most negative height", 4, INT32_MIN, 32, BI_RGB},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
        void* bits = &info;
        EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(dc, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    DeleteDC(dc);
}

TEST(WinDC, BlitsFollowOriginsClipAndOverlap)
{
    GdiCanvas source(8, 8, 24, false, 0xFF0000FF);  // opaque blue, 24-bit
    GdiCanvas target(8, 8, 32, true, 0x00000000);   // transparent black
    // Logical (10, 10) is device (0, 0) in the target.
    SetViewportOrgEx(target.dc(), -10, -10, nullptr);
    HRGN clip = CreateRectRgn(0, 0, 4, 8);
    EXPECT_EQ(SelectClipRgn(target.dc(), clip), SIMPLEREGION);
    DeleteObject(clip);  // the DC keeps its own copy
    ASSERT_TRUE(BitBlt(target.dc(), 10, 10, 8, 8, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(target.Pixel(3, 5), 0xFF0000FFu);  // 24-bit source copies as opaque
    EXPECT_EQ(target.Pixel(4, 5), 0x00000000u);  // outside the clip
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00EE0086 /* SRCPAINT */));

    // Moving a block within one bitmap reads the source before writing over it.
    GdiCanvas strip(6, 1, 32, true, 0xFF000000);
    for (int x = 0; x < 6; ++x)
        strip.At(x, 0)[0] = static_cast<BYTE>(x);
    ASSERT_TRUE(BitBlt(strip.dc(), 1, 0, 5, 1, strip.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(strip.At(x, 0)[0], x - 1);
}

TEST(WinDC, ClipRegionsIntersectAndReportALogicalBox)
{
    GdiCanvas canvas(40, 30);
    HDC dc = canvas.dc();
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);

    HRGN a = CreateRectRgn(5, 5, 30, 25);
    HRGN b = CreateRectRgn(20, 0, 60, 10);
    EXPECT_EQ(ExtSelectClipRgn(dc, a, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(ExtSelectClipRgn(dc, b, RGN_AND), SIMPLEREGION);
    SetViewportOrgEx(dc, -3, -4, nullptr);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 23);  // device (20, 5)-(30, 10) seen from logical space
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.right, 33);
    EXPECT_EQ(box.bottom, 14);
    HRGN far = CreateRectRgn(100, 100, 110, 110);
    EXPECT_EQ(ExtSelectClipRgn(dc, far, RGN_AND), NULLREGION);
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);

    // A rounded region leaves out its corners but keeps its middle.
    HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(SelectClipRgn(dc, round), COMPLEXREGION);
    GdiCanvas black(40, 30, 32, true, 0xFF000000);
    BitBlt(dc, 0, 0, 40, 30, black.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixel(19, 19), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixel(10, 0), 0xFF000000u);
    EXPECT_EQ(canvas.Pixel(0, 10), 0xFF000000u);
    EXPECT_EQ(canvas.Pixel(25, 10), 0xFFFFFFFFu);
    for (HRGN r : {a, b, far, round})
        DeleteObject(r);
}

TEST(WinDC, SelectedObjectsOutliveTheirDeletion)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT first = MakeFont("Arial", -12);
    HFONT second = MakeFont("Arial", -24);
    HGDIOBJ stock = SelectObject(dc, first);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), first);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), nullptr);
    EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), nullptr);

    // Deleted while selected: measuring still works, and the font goes when deselected.
    SIZE before, after;
    GetTextExtentPoint32A(dc, "abc", 3, &before);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(GetObjectA(first, 0, nullptr), 0);
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "abc", 3, &after));
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    EXPECT_TRUE(DeleteObject(stock));  // stock objects ignore deletion
    EXPECT_EQ(SelectObject(dc, stock), second);

    // A bitmap is selected into one DC at a time; the measuring DC takes none.
    GdiCanvas canvas(4, 4);
    EXPECT_EQ(SelectObject(dc, canvas.bitmap()), nullptr);
    EXPECT_EQ(SelectObject(GetDC(nullptr), canvas.bitmap()), nullptr);
    EXPECT_FALSE(DeleteDC(GetDC(nullptr)));
    EXPECT_EQ(GetDC(nullptr), GetDC(nullptr));
    EXPECT_EQ(ReleaseDC(nullptr, GetDC(nullptr)), 1);
    EXPECT_TRUE(TextOutA(GetDC(nullptr), 0, 0, "x", 1));  // nothing to draw into

    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(second));
}
