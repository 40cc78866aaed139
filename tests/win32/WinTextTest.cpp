#include "win32/Win32.h"
#include "win32/Win32GdiTest.h"

#include "support/GdiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A 32-bit white canvas with black 20-pixel Arial selected, transparent background.
class WinTextFixture : public ::testing::Test {
protected:
    WinTextFixture() : canvas(160, 80)
    {
        font = MakeFont("Arial", -20);
        SelectObject(canvas.dc(), font);
    }
    ~WinTextFixture() override
    {
        SelectObject(canvas.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        DeleteObject(font);
    }
    SIZE Extent(const char* text)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(std::strlen(text)), &size);
        return size;
    }
    RECT CalcRect(const char* text, int width, UINT format)
    {
        RECT r = {0, 0, width, 0};
        DrawTextA(canvas.dc(), text, -1, &r, format | DT_CALCRECT);
        return r;
    }
    GdiCanvas canvas;
    HFONT font = nullptr;
};

using WinText = WinTextFixture;

}  // namespace

TEST_F(WinText, InkLiesInsideTheMeasuredExtent)
{
    const char* texts[] = {"Hello", "Wjgpq|", "Hello, \xE4\xB8\x96\xE7\x95\x8C"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        canvas.Fill(0xFFFFFFFF);
        ASSERT_TRUE(TextOutA(canvas.dc(), 10, 10, text, static_cast<int>(std::strlen(text))));
        SIZE size = Extent(text);
        RECT ink = canvas.Ink();
        ASSERT_FALSE(IsEmpty(ink));
        EXPECT_TRUE(Inside(ink, RECT{10, 10, 10 + size.cx, 10 + size.cy}))
            << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom << " in " << size.cx << "x" << size.cy;
        EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4);
    }
}

TEST_F(WinText, TextKeepsOpaquePixelsOpaqueAndCoversTransparentOnes)
{
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    TextOutA(canvas.dc(), 0, 0, "HHHH", 4);
    RECT ink = canvas.Ink();
    bool solid = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            EXPECT_EQ(canvas.Pixel(x, y) >> 24, 0xFFu);
            solid |= canvas.Pixel(x, y) == 0xFFFF0000u;
        }
    EXPECT_TRUE(solid);

    // On a transparent, bottom-up canvas the stem of an H is fully covered: opaque red.
    GdiCanvas clear(60, 30, 32, false, 0x00000000);
    SelectObject(clear.dc(), font);
    SetTextColor(clear.dc(), RGB(255, 0, 0));
    TextOutA(clear.dc(), 0, 0, "H", 1);
    RECT h = clear.Ink(0x00000000);
    EXPECT_LT(h.top, 10);  // the top of the letter is near the top row
    EXPECT_EQ(clear.Pixel(h.left + 1, (h.top + h.bottom) / 2), 0xFFFF0000u);
    SelectObject(clear.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
}

// Glyph spans may carry coverage 0; over a pixel of alpha 0 there is nothing to mix, and the
// pixel stays as it was. Text over translucent pixels raises their alpha and never lowers it.
TEST_F(WinText, TextOverTransparentTranslucentAndOpaquePixels)
{
    const DWORD backgrounds[] = {0x00000000, 0x00FFFFFF, 0x80204060, 0xFF204060};
    for (DWORD background : backgrounds)
        for (int height : {-9, -13, -16, -24, -37}) {
            SCOPED_TRACE(testing::Message() << std::hex << background << std::dec << " at " << height);
            GdiCanvas canvas(220, 60, 32, true, background);
            HFONT sized = MakeFont("DejaVu Sans", height);
            SelectObject(canvas.dc(), sized);
            SetTextColor(canvas.dc(), RGB(0, 0, 255));
            const char* text = "AvWgi/%@";
            ASSERT_TRUE(TextOutA(canvas.dc(), 1, 1, text, int(std::strlen(text))));
            int covered = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 220; ++x) {
                    DWORD p = canvas.Pixel(x, y);
                    if (p == background)
                        continue;
                    ++covered;
                    ASSERT_GE(p >> 24, std::max<DWORD>(background >> 24, 1)) << x << "," << y;
                }
            EXPECT_GT(covered, 20);
            SelectObject(canvas.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
            DeleteObject(sized);
        }
}

TEST_F(WinText, DrawTextPlacesASingleLine)
{
    // "HIH" has symmetric ink, so centring shows on both sides within a pixel.
    RECT box = {20, 10, 140, 70};
    ASSERT_GT(DrawTextA(canvas.dc(), "HIH", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    RECT ink = canvas.Ink();
    EXPECT_NEAR(ink.left - box.left, box.right - ink.right, 1);

    // Growing the box by (40, 20) moves centred ink by half that.
    canvas.Fill(0xFFFFFFFF);
    RECT bigger = {20, 10, 180, 90};
    GdiCanvas large(200, 100);
    SelectObject(large.dc(), font);
    DrawTextA(large.dc(), "HIH", -1, &bigger, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT moved = large.Ink();
    EXPECT_NEAR(moved.left - ink.left, 20, 1);
    EXPECT_NEAR(moved.top - ink.top, 10, 1);
    SelectObject(large.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));

    // Top-left and bottom-right placement keep the ink in the box, against the named edges;
    // the cell holds some space above capitals and the descent below them.
    canvas.Fill(0xFFFFFFFF);
    DrawTextA(canvas.dc(), "HIH", -1, &box, DT_SINGLELINE);
    RECT topLeft = canvas.Ink();
    canvas.Fill(0xFFFFFFFF);
    DrawTextA(canvas.dc(), "HIH", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    RECT bottomRight = canvas.Ink();
    EXPECT_TRUE(Inside(topLeft, box));
    EXPECT_TRUE(Inside(bottomRight, box));
    EXPECT_NEAR(topLeft.left, box.left, 3);
    EXPECT_NEAR(topLeft.top, box.top, 6);
    EXPECT_NEAR(bottomRight.right, box.right, 3);
    EXPECT_NEAR(bottomRight.bottom, box.bottom, 6);
}

TEST_F(WinText, DrawTextBreaksAndMeasuresLines)
{
    const int line = Extent("x").cy;
    struct Case {
        const char* name;
        const char* text;
        int width;
        UINT format;
        int lines;
    } cases[] = {
        {"one line", "Hello world", 100, 0, 1},
        {"newlines", "a\nb\r\nc", 100, 0, 3},
        {"single line ignores newlines", "a\nb", 100, DT_SINGLELINE, 1},
        {"word break", "one two three four five six", 60, DT_WORDBREAK, 0},
        {"ideographs break without spaces", "\xE4\xB8\x96\xE7\x95\x8C\xE4\xB8\x96\xE7\x95\x8C\xE4\xB8\x96\xE7\x95\x8C", 45, DT_WORDBREAK, 0},
        {"long word stays whole", "Supercalifragilistic", 30, DT_WORDBREAK, 1},
        {"edit control breaks long words", "Supercalifragilistic", 60, DT_WORDBREAK | DT_EDITCONTROL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = CalcRect(c.text, c.width, c.format);
        EXPECT_EQ(r.bottom % line, 0);
        if (c.lines > 0) {
            EXPECT_EQ(r.bottom, c.lines * line);
        }
        else
            EXPECT_GT(r.bottom, line);
        if (c.lines == 0) {
            EXPECT_LE(r.right, c.width);  // every broken line fits
        }
    }

    // Prefixes: "&x" drops the ampersand, "&&" keeps one, DT_NOPREFIX keeps them all.
    EXPECT_EQ(CalcRect("&File", 100, DT_SINGLELINE).right, CalcRect("File", 100, DT_SINGLELINE).right);
    EXPECT_EQ(CalcRect("A&&B", 100, DT_SINGLELINE).right, CalcRect("A&B", 100, DT_SINGLELINE | DT_NOPREFIX).right);
    EXPECT_GT(CalcRect("&File", 100, DT_SINGLELINE | DT_NOPREFIX).right, CalcRect("File", 100, DT_SINGLELINE).right);

    // The end ellipsis shortens a line to its box; the text is then drawn without clipping help.
    RECT narrow = {10, 10, 70, 40};
    const char* longText = "A long line of text";
    RECT measured = CalcRect(longText, 60, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(measured.right, 60);
    DrawTextA(canvas.dc(), longText, -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(canvas.Ink().right, narrow.right);
}

TEST_F(WinText, OutputStaysInsideClipUnlessToldOtherwise)
{
    RECT box = {10, 10, 40, 40};
    const char* text = "Wide text here";
    DrawTextA(canvas.dc(), text, -1, &box, DT_SINGLELINE);
    EXPECT_LE(canvas.Ink().right, box.right);
    canvas.Fill(0xFFFFFFFF);
    DrawTextA(canvas.dc(), text, -1, &box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.Ink().right, box.right);

    // The DC's clip region is in device units and holds for every output call.
    canvas.Fill(0xFFFFFFFF);
    HRGN region = CreateRectRgn(0, 0, 30, 80);
    SelectClipRgn(canvas.dc(), region);
    SetViewportOrgEx(canvas.dc(), 5, 0, nullptr);
    TextOutA(canvas.dc(), 0, 10, text, static_cast<int>(std::strlen(text)));
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 30);
    SelectClipRgn(canvas.dc(), nullptr);
    DeleteObject(region);
}

TEST_F(WinText, BackgroundsUnderlineAndStrikeOut)
{
    // Opaque mode paints the whole cell in the background colour.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    TextOutA(canvas.dc(), 10, 10, "ab", 2);
    SIZE size = Extent("ab");
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(canvas.Pixel(10 + size.cx - 1, 10 + size.cy - 1), 0xFF0000FFu);
    EXPECT_EQ(canvas.Pixel(10 + size.cx, 10), 0xFFFFFFFFu);

    // ETO_OPAQUE fills its rectangle even without text.
    canvas.Fill(0xFFFFFFFF);
    RECT fill = {0, 0, 20, 20};
    ASSERT_TRUE(ExtTextOutA(canvas.dc(), 0, 0, ETO_OPAQUE, &fill, "", 0, nullptr));
    EXPECT_TRUE(SameRect(canvas.Ink(), RECT{0, 0, 20, 20}));
    SetBkMode(canvas.dc(), TRANSPARENT);

    // Underlined text inks below the plain text; struck-out text inks inside the x-height.
    struct Case {
        const char* name;
        bool underline, strikeOut;
    } cases[] = {{"plain", false, false}, {"underline", true, false}, {"strike-out", false, true}};
    int plainBottom = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HFONT styled = MakeFont("Arial", -20, FW_NORMAL, false, c.underline, c.strikeOut);
        SelectObject(canvas.dc(), styled);
        canvas.Fill(0xFFFFFFFF);
        TextOutA(canvas.dc(), 10, 10, "nnn", 3);
        RECT ink = canvas.Ink();
        if (!c.underline && !c.strikeOut)
            plainBottom = ink.bottom;
        if (c.underline) {
            EXPECT_GT(ink.bottom, plainBottom);
        }
        if (c.strikeOut) {
            EXPECT_EQ(ink.bottom, plainBottom);
        }
        SelectObject(canvas.dc(), font);
        DeleteObject(styled);
    }
}

TEST_F(WinText, WorldTransformRotatesTheInk)
{
    const char* text = "Hello";
    SIZE size = Extent(text);
    ASSERT_EQ(SetGraphicsMode(canvas.dc(), GM_ADVANCED), GM_COMPATIBLE);
    // A quarter turn about (100, 5): the text runs downward, its top to the right of x = 100.
    XFORM quarter = {0, 1, -1, 0, 100, 5};
    ASSERT_TRUE(SetWorldTransform(canvas.dc(), &quarter));
    EXPECT_EQ(SetGraphicsMode(canvas.dc(), GM_COMPATIBLE), 0);  // refused while turned
    TextOutA(canvas.dc(), 0, 0, text, 5);
    RECT ink = canvas.Ink();
    EXPECT_TRUE(Inside(ink, RECT{100 - size.cy, 5, 100, 5 + size.cx}))
        << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);

    ASSERT_TRUE(ModifyWorldTransform(canvas.dc(), nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(canvas.dc(), GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_FALSE(SetWorldTransform(canvas.dc(), &quarter));  // compatible mode takes none
    canvas.Fill(0xFFFFFFFF);
    TextOutA(canvas.dc(), 0, 0, text, 5);
    RECT flat = canvas.Ink();
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
}

namespace {

// Draws the text on a fresh canvas with the glyph cache on or off and returns the pixels.
std::vector<BYTE> DrawnPixels(const char* text, HFONT font, int bits, bool topDown, float dx, bool cached,
                              const RECT* clip)
{
    Win32Test::SetGlyphCacheEnabled(cached);
    GdiCanvas canvas(180, 60, bits, topDown, 0xFF406080);
    SelectObject(canvas.dc(), font);
    SetTextColor(canvas.dc(), RGB(250, 240, 10));
    if (dx != 0) {
        SetGraphicsMode(canvas.dc(), GM_ADVANCED);
        XFORM shift = {1, 0, 0, 1, dx, 0};
        SetWorldTransform(canvas.dc(), &shift);
    }
    RECT box = clip ? *clip : RECT{3, 5, 180, 60};
    DrawTextA(canvas.dc(), text, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    Win32Test::SetGlyphCacheEnabled(true);
    return std::vector<BYTE>(canvas.bits(), canvas.bits() + size_t(canvas.Stride()) * 60);
}

}  // namespace

// Cached glyph coverage draws what the outlines draw, within one level a channel: Latin, CJK
// and combining marks, on whole and quarter pixels and off that grid (which draws outlines),
// clipped through the glyphs, in 32 and 24 bits, top-down and bottom-up, with a cache small
// enough to evict as it goes.
// Disabled with the cache: its masks still differ from the outlines by 3 to 8 levels.
TEST_F(WinText, CachedGlyphsDrawAsTheOutlines)
{
    HFONT bold = MakeFont("Arial", -17, FW_BOLD, true);
    const RECT cut = {10, 12, 70, 20};
    struct Case {
        const char* text;
        HFONT font;
        int bits;
        bool topDown;
        float dx;
        const RECT* clip;
    } cases[] = {
        {"Hello, Wjgpq|", font, 32, true, 0, nullptr},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 mixed", font, 32, true, 0.25f, nullptr},
        {"Cafe\xCC\x81 na\xCC\x88ive", font, 24, false, 0.5f, nullptr},
        {"Offgrid 0.3", font, 32, true, 0.3f, nullptr},
        {"Clipped text", bold, 32, false, 0.75f, &cut},
        {"\xE4\xB8\xAD bold oblique", bold, 24, true, 0, nullptr},
    };
    for (size_t budget : {size_t(0), size_t(2048)}) {
        Win32Test::SetGlyphCacheBytes(budget);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " budget " + std::to_string(budget));
            const std::vector<BYTE> outlines = DrawnPixels(c.text, c.font, c.bits, c.topDown, c.dx, false, c.clip);
            // Twice: the first draw fills the cache, the second reads it.
            for (int round = 0; round < 2; ++round) {
                const std::vector<BYTE> cached = DrawnPixels(c.text, c.font, c.bits, c.topDown, c.dx, true, c.clip);
                ASSERT_EQ(cached.size(), outlines.size());
                int worst = 0;
                for (size_t i = 0; i < cached.size(); ++i)
                    worst = std::max(worst, std::abs(int(cached[i]) - int(outlines[i])));
                EXPECT_LE(worst, 1);
            }
            EXPECT_NE(DrawnPixels(c.text, c.font, c.bits, c.topDown, c.dx, true, c.clip),
                      DrawnPixels("", c.font, c.bits, c.topDown, c.dx, true, c.clip));  // something was drawn
        }
        if (budget != 0) {
            EXPECT_LE(Win32Test::GlyphCacheBytes(), budget);
        }
    }
    Win32Test::SetGlyphCacheBytes(0);
    DeleteObject(bold);
}

// A text moved by whole pixels draws the same pixels moved, from outlines as from the cache, also
// where the glyphs run off the canvas's top and left edges (the rasteriser rounds differently
// for negative coordinates, which once made cached masks differ from the outlines).
TEST_F(WinText, TextMovedByWholePixelsDrawsTheSamePixels)
{
    const char* text = "Cgeo \xE4\xB8\xAD\xE6\x96\x87 Wq";
    const int n = static_cast<int>(std::strlen(text));
    const POINT places[] = {{40, 30}, {57, 39}, {1, 30}, {40, 1}};
    for (bool cached : {false, true}) {
        Win32Test::SetGlyphCacheEnabled(cached);
        std::vector<std::vector<DWORD>> shots;
        for (const POINT& at : places) {
            GdiCanvas wide(400, 120);
            SelectObject(wide.dc(), font);
            TextOutA(wide.dc(), at.x + 20, at.y + 20, text, n);
            SelectObject(wide.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
            std::vector<DWORD> shot;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 200; ++x)
                    shot.push_back(wide.Pixel(at.x + 20 + x, at.y + 20 + y));
            shots.push_back(shot);
        }
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_EQ(shots[i], shots[0]) << "place " << i << (cached ? " cached" : " outlines");
        // Cut off at the canvas's top-left corner: what shows matches the whole text's pixels.
        GdiCanvas corner(200, 40);
        SelectObject(corner.dc(), font);
        TextOutA(corner.dc(), -7, -6, text, n);
        SelectObject(corner.dc(), GetCurrentObject(GetDC(nullptr), OBJ_FONT));
        int mismatched = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 193; ++x)
                mismatched += corner.Pixel(x, y) != shots[0][size_t(y + 6) * 200 + x + 7];
        EXPECT_EQ(mismatched, 0) << (cached ? "cached" : "outlines");
    }
    Win32Test::SetGlyphCacheEnabled(true);
}
