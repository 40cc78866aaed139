/*
 * Exercises the layer's font functions: text extents on the screen DC, face names mapped to
 * installed families, and per-character fallback to a face that has the glyph. It also covers
 * GetGlyphOutlineW's native outline buffers, which ParseRecords walks record by record. Extent and
 * the outline test both measure on the DC from GetDC(nullptr), and the glyph metrics are compared
 * with those extents.
 */
#include "win32/Win32.h"
#include "win32/Win32GdiTest.h"

#include "support/GdiCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Selects the font into the screen DC and measures the whole string, with its length taken from
// strlen.
SIZE Extent(HFONT font, const char* text)
{
    HDC dc = GetDC(nullptr);
    SelectObject(dc, font);
    SIZE size = {0, 0};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size));
    ReleaseDC(nullptr, dc);
    return size;
}

}  // namespace

TEST(WinFont, ExtentsGrowWithTextSizeAndWeight)
{
    HFONT regular = MakeFont("Arial", -16);
    HFONT bold = MakeFont("Arial", -16, FW_BOLD);
    HFONT large = MakeFont("Arial", -32);
    ASSERT_TRUE(regular && bold && large);

    SIZE shortText = Extent(regular, "Hello");
    SIZE longText = Extent(regular, "Hello, world");
    SIZE boldText = Extent(bold, "Hello, world");
    SIZE largeText = Extent(large, "Hello, world");
    EXPECT_GT(shortText.cx, 0);
    EXPECT_GT(longText.cx, shortText.cx);
    EXPECT_EQ(longText.cy, shortText.cy);
    EXPECT_GE(shortText.cy, 16);  // the cell holds at least the em
    EXPECT_GT(boldText.cx, longText.cx);
    EXPECT_GT(largeText.cy, longText.cy);
    EXPECT_GT(largeText.cx, longText.cx);

    // A positive height asks for the cell height instead of the em.
    HFONT cell = MakeFont("Arial", 20);
    EXPECT_NEAR(Extent(cell, "x").cy, 20, 1);

    // Narrow text is UTF-8: both forms measure the same characters alike.
    HDC dc = GetDC(nullptr);
    SelectObject(dc, regular);
    SIZE narrow, wide;
    // Nine UTF-8 bytes: three ASCII bytes plus two three-byte characters, matching the five UTF-16
    // units below.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hi \xE4\xB8\x96\xE7\x95\x8C", 9, &narrow));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Hi \u4E16\u754C", 5, &wide));
    EXPECT_EQ(narrow.cx, wide.cx);
    // A negative count and a null DC both fail.
    EXPECT_FALSE(GetTextExtentPoint32W(dc, u"x", -1, &wide));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"x", 1, &wide));
    ReleaseDC(nullptr, dc);

    for (HFONT f : {regular, bold, large, cell})
        EXPECT_TRUE(DeleteObject(f));
}

TEST(WinFont, FaceNamesResolveToInstalledFaces)
{
    // Expected faces are those of the font packages the project installs.
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", "WenQuanYi Micro Hei"},  // 微软雅黑
        {"\xE5\xAE\x8B\xE4\xBD\x93", "WenQuanYi Micro Hei"},                            // 宋体
        {"Microsoft YaHei", "WenQuanYi Micro Hei"},
        {"SimSun", "WenQuanYi Micro Hei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        HFONT font = MakeFont(c.face, -14);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(Win32Test::FontFaceFor(font, U'A'), c.family);
        LOGFONTA back = {};
        EXPECT_EQ(GetObjectA(font, sizeof(back), &back), static_cast<int>(sizeof(back)));
        // GetObjectA hands back the face name that was asked for, not the family it resolved to.
        EXPECT_STREQ(back.lfFaceName, c.face);
        DeleteObject(font);
    }
}

TEST(WinFont, MissingCharactersComeFromAFaceThatHasThem)
{
    HFONT font = MakeFont("Arial", -20);
    EXPECT_EQ(Win32Test::FontFaceFor(font, U'H'), "Liberation Sans");
    EXPECT_EQ(Win32Test::FontFaceFor(font, U'\u4E16'), "WenQuanYi Micro Hei");
    // An ideograph is about an em wide, unlike the missing-glyph box of the Latin face.
    SIZE ideographs = Extent(font, "\xE4\xB8\x96\xE7\x95\x8C");
    // At a -20 em, two ideographs must be at least 36 wide, allowing each about 10% under the em.
    EXPECT_GE(ideographs.cx, 2 * 18);

    GdiCanvas canvas(200, 40);
    SelectObject(canvas.dc(), font);
    SIZE hello = Extent(font, "Hello, ");
    ASSERT_TRUE(TextOutA(canvas.dc(), 0, 0, "Hello, \xE4\xB8\x96\xE7\x95\x8C", 13));
    RECT ink = canvas.Ink();
    // The ink must reach beyond the Latin part plus half the ideographs' width, which shows they
    // were drawn and not dropped.
    EXPECT_GT(ink.right, hello.cx + ideographs.cx / 2);  // the ideographs were drawn
    DeleteObject(font);
}

namespace {

// One polygon: its start point, then each curve record's type with its points, in order.
struct Contour {
    POINTFX start;
    std::vector<std::pair<WORD, std::vector<POINTFX>>> curves;
};

// FIXED is 16.16: value is the integer part and fract counts 1/65536ths, so value 3 with fract
// 32768 gives 3.5.
double ToDouble(FIXED f) { return f.value + f.fract / 65536.0; }

// Reads the TrueType records back, checking that every size field adds up.
std::vector<Contour> ParseRecords(const std::vector<BYTE>& buffer)
{
    std::vector<Contour> contours;
    size_t at = 0;
    while (at < buffer.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, &buffer[at], sizeof(header));
        EXPECT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
        EXPECT_LE(at + header.cb, buffer.size());
        Contour contour{header.pfxStart, {}};
        for (size_t p = at + sizeof(header); p < at + header.cb;) {
            WORD head[2];
            std::memcpy(head, &buffer[p], sizeof(head));
            std::vector<POINTFX> points(head[1]);
            // The points follow the curve's 4-byte type and count.
            std::memcpy(points.data(), &buffer[p + 4], head[1] * sizeof(POINTFX));
            contour.curves.emplace_back(head[0], points);
            p += 4 + head[1] * sizeof(POINTFX);
        }
        contours.push_back(contour);
        at += header.cb;
    }
    EXPECT_EQ(at, buffer.size());
    return contours;
}

}  // namespace

TEST(WinFont, GlyphOutlinesFollowTheBufferContract)
{
    HFONT font = MakeFont("Arial", -40);
    HDC dc = GetDC(nullptr);
    SelectObject(dc, font);
    // MAT2 entries are FIXED values stored as {fract, value}, so {0, 1} is 1.0 and this matrix is
    // the identity.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const UINT native = GGO_NATIVE | GGO_UNHINTED;

    struct Case {
        char16_t character;
        size_t contours;
        bool curved;
    } cases[] = {{u'I', 1, false}, {u'O', 2, true}, {u'\u4E16', 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.character));
        GLYPHMETRICS gm = {};
        // A zero size with a null buffer asks only for the size needed.
        DWORD size = GetGlyphOutlineW(dc, c.character, native, &gm, 0, nullptr, &identity);
        ASSERT_NE(size, GDI_ERROR);
        ASSERT_GT(size, 0u);
        std::vector<BYTE> buffer(size);
        // A buffer one byte short must be refused instead of receiving a partial outline.
        EXPECT_EQ(GetGlyphOutlineW(dc, c.character, native, &gm, size - 1, buffer.data(), &identity), GDI_ERROR);
        ASSERT_EQ(GetGlyphOutlineW(dc, c.character, native, &gm, size, buffer.data(), &identity), size);

        SIZE extent;
        GetTextExtentPoint32W(dc, &c.character, 1, &extent);
        EXPECT_EQ(gm.gmCellIncX, extent.cx);
        EXPECT_EQ(gm.gmCellIncY, 0);

        std::vector<Contour> contours = ParseRecords(buffer);
        // The ideograph's contour count and curve kinds are not fixed in advance, so for it only
        // the bounds and closure are checked.
        if (c.character != u'\u4E16') {
            EXPECT_EQ(contours.size(), c.contours);
        }
        bool curved = false;
        for (const Contour& contour : contours) {
            for (const auto& curve : contour.curves) {
                EXPECT_TRUE(curve.first == TT_PRIM_LINE || curve.first == TT_PRIM_QSPLINE);
                curved |= curve.first == TT_PRIM_QSPLINE;
                // Points lie in the black box, y up from the baseline.
                for (const POINTFX& p : curve.second) {
                    // The bounds allow one unit of slack on each side.
                    EXPECT_GE(ToDouble(p.x), gm.gmptGlyphOrigin.x - 1.0);
                    EXPECT_LE(ToDouble(p.x), gm.gmptGlyphOrigin.x + gm.gmBlackBoxX + 1.0);
                    EXPECT_LE(ToDouble(p.y), gm.gmptGlyphOrigin.y + 1.0);
                    EXPECT_GE(ToDouble(p.y), gm.gmptGlyphOrigin.y - static_cast<double>(gm.gmBlackBoxY) - 1.0);
                }
            }
            // Each contour ends back on its start point.
            const POINTFX& last = contour.curves.back().second.back();
            // memcmp compares both FIXED coordinates bit for bit.
            EXPECT_EQ(std::memcmp(&last, &contour.start, sizeof(POINTFX)), 0);
        }
        if (c.character != u'\u4E16') {
            EXPECT_EQ(curved, c.curved);
        }
        EXPECT_GT(gm.gmptGlyphOrigin.y, 20);  // capitals rise well above the baseline
    }

    GLYPHMETRICS gm = {};
    EXPECT_EQ(GetGlyphOutlineW(dc, u' ', native, &gm, 0, nullptr, &identity), 0u);  // a space has no outline
    EXPECT_GT(gm.gmCellIncX, 0);
    // A null matrix fails, and so does GGO_BITMAP, the one format here other than native.
    EXPECT_EQ(GetGlyphOutlineW(dc, u'A', native, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineW(dc, u'A', 1 /* GGO_BITMAP */, &gm, 0, nullptr, &identity), GDI_ERROR);

    // A matrix scaling x by 2 doubles the advance and the black box.
    GLYPHMETRICS plain = {}, wide = {};
    // eM11 {0, 2} is 2.0, so x is doubled and y is left as it is.
    const MAT2 twice = {{0, 2}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineW(dc, u'H', native, &plain, 0, nullptr, &identity);
    GetGlyphOutlineW(dc, u'H', native, &wide, 0, nullptr, &twice);
    // The tolerances allow for rounding of the advance and of the box.
    EXPECT_NEAR(wide.gmCellIncX, 2 * plain.gmCellIncX, 1);
    EXPECT_NEAR(wide.gmBlackBoxX, 2 * plain.gmBlackBoxX, 2);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}
