/*
 * Checks GFont creation, text measuring, line splitting and glyph outlines, along with the
 * CResourceFont cache of named and default fonts and the UtilsFont helpers that forward to an
 * installed cache. Sizes depend on the process point scale, so each measuring test sets that scale
 * through PointScale, whose destructor restores the earlier value even when an assertion returns
 * early. Fonts handed to the cache stay readable after they are replaced. Rescaling the cache
 * changes the sizes of the fonts it holds while their keys still find them.
 */
#include "graphics/GFont.h"

#include "foundation/GlobalScale.h"
#include "graphics/GPathStorage.h"
#include "graphics/TextMultilineInfo.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TNC;

namespace {

// Restores the process point scale a test changes.
class PointScale {
public:
    // Reads the current scale before setting the new one, so nested scopes restore their values in
    // reverse order.
    explicit PointScale(double scale) : m_previous(get_system_point_dpi_scale()) { set_system_point_dpi_scale(scale); }
    ~PointScale() { set_system_point_dpi_scale(m_previous); }

private:
    double m_previous;
};

}  // namespace

TEST(GFont, LogFontFollowsSizeStyleAndPointScale)
{
    // The rows fit point = size × scale rounded and pixel = point × 4/3 rounded, e.g. 10 × 1.25 =
    // 12.5 → 13 and 13 × 4/3 ≈ 17.3 → 17. Weight varies with scale too: at 2.0 bold is 800 and
    // regular 600, against 700 and 400 at the lower scales. Style 14 sets italic, underline and
    // strike, with strike expected to read 8.
    struct Case {
        double scale;
        int size;
        unsigned style;
        int point, pixel, weight;
        BYTE italic, underline, strike;
    } cases[] = {
        {1.0, 12, 1, 12, 16, 700, 0, 0, 0},  {2.0, 12, 1, 24, 32, 800, 0, 0, 0},
        {2.0, 12, 0, 24, 32, 600, 0, 0, 0},  {1.25, 9, 0, 11, 15, 400, 0, 0, 0},
        {1.25, 10, 14, 13, 17, 400, 1, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.size << " " << c.style);
        // Declared inside the loop, so each case sets its own scale and the previous scale returns
        // at the end of the iteration.
        PointScale scale(c.scale);
        GFont font;
        font.CreateFontObject("Arial", c.size, c.style);
        EXPECT_EQ(font.FontPointHeight(), c.point);
        EXPECT_EQ(font.FontPixelHeight(), c.pixel);
        const LOGFONTA& lf = font.LogFont();
        // lfHeight holds the point height negated.
        EXPECT_EQ(lf.lfHeight, -c.point);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strike);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        EXPECT_NE(font.FontHandle(), nullptr);
    }
}

TEST(GFont, WithoutFaceHasNoHandleAndMeasuresNothing)
{
    GFont font;
    // With an empty face no handle is made. The heights still come out as 13 and 17, yet every
    // measurement below returns zero.
    font.CreateFontObject("", 12, 0);
    EXPECT_EQ(font.FontHandle(), nullptr);
    EXPECT_EQ(font.FontPixelHeight(), 13);
    EXPECT_EQ(font.FontPointHeight(), 17);
    SIZE s = font.GetTextSizeA("abc", -1);
    EXPECT_EQ(s.cx | s.cy, 0);
    TextMultilineInfo info;
    EXPECT_EQ(font.GetTextSizeWithNewline("a\nb", -1, &info, 0), 0);
}

TEST(GFont, ChangeSizeWithDpiRebuildsOnlyForANewPixelHeight)
{
    PointScale scale(1.0);
    GFont font;
    font.CreateFontObject("Arial", 12, 1);
    HFONT before = font.FontHandle();
    // A scale that leaves the pixel height unchanged keeps the same handle.
    font.ChangeSizeWithDPI(1.0);
    EXPECT_EQ(font.FontHandle(), before);
    // Doubling the scale gives 24 points, 32 pixels and weight 800, the same values as the
    // creation table.
    font.ChangeSizeWithDPI(2.0);
    EXPECT_EQ(font.FontPointHeight(), 24);
    EXPECT_EQ(font.FontPixelHeight(), 32);
    EXPECT_EQ(font.LogFont().lfWeight, 800);
    EXPECT_EQ(font.LogFont().lfHeight, -24);
}

TEST(GFont, MeasuresInRelationToTextStyleAndSize)
{
    PointScale scale(1.0);
    GFont regular, bold, large;
    regular.CreateFontObject("DejaVu Sans", 12, 0);
    bold.CreateFontObject("DejaVu Sans", 12, GFont::kBold);
    large.CreateFontObject("DejaVu Sans", 24, 0);
    SIZE shortText = regular.GetTextSizeA("Hello", -1), longText = regular.GetTextSizeA("Hello, world", -1);
    EXPECT_GT(shortText.cx, 0);
    EXPECT_GT(shortText.cy, 0);
    EXPECT_GT(longText.cx, shortText.cx);
    EXPECT_GT(bold.GetTextSizeA("Hello, world", -1).cx, longText.cx);
    EXPECT_GT(large.GetTextSizeA("Hello", -1).cy, shortText.cy);
    // A length cuts the text; UTF-8 and UTF-16 agree.
    EXPECT_EQ(regular.GetTextSizeA("Hello, world", 5).cx, shortText.cx);
    // The UTF-8 and UTF-16 forms of the same two characters must measure the same width.
    SIZE narrow = regular.GetTextSizeA("世界", -1), wide = regular.GetTextSizeW(u"世界", -1);
    EXPECT_GT(narrow.cx, 0);
    EXPECT_EQ(narrow.cx, wide.cx);
    // The 7 already in widths stays at the front. The call appends one width for each of a, 世 and
    // b, giving four entries.
    std::vector<int> widths{7};
    regular.GetTextCharsSize("a世b", widths);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[0], 7);
    EXPECT_EQ(widths[1], regular.GetTextSizeA("a", 1).cx);
    EXPECT_EQ(widths[2], regular.GetTextSizeW(u"世", 1).cx);
}

TEST(GFont, SplitsLinesAtNewlines)
{
    struct Case {
        const char* text;
        int lines;
        int lengths[3];
    } cases[] = {
        {"a\n\nb", 3, {1, 0, 1}},
        {"a\n", 1, {1}},
        {"a", 1, {1}},
        {"\na", 1, {2}},
        {"ab\n世界", 2, {2, 6}},
    };
    PointScale scale(1.0);
    GFont font;
    font.CreateFontObject("DejaVu Sans", 12, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextMultilineInfo info, counted;
        // Flag 0 fills each line's text, length and size, while flag 1 returns the same count and
        // height but leaves the text pointers null. A trailing newline adds no line, and a leading
        // one joins the next line, so "\na" is one line of length 2. Lengths count UTF-8 bytes, so
        // 世界 has length 6.
        ASSERT_EQ(font.GetTextSizeWithNewline(c.text, -1, &info, 0), c.lines);
        EXPECT_EQ(font.GetTextSizeWithNewline(c.text, -1, &counted, 1), c.lines);
        EXPECT_EQ(counted.GetMaxSize().cy, info.GetMaxSize().cy);
        EXPECT_EQ(counted.GetSinglelineText(0).text, nullptr);
        int height = font.GetTextSizeA("a", 1).cy;
        EXPECT_EQ(info.GetMaxSize().cy, c.lines * height);
        for (int i = 0; i < c.lines; ++i) {
            SinglelineText line = info.GetSinglelineText(i);
            EXPECT_EQ(line.length, c.lengths[i]);
            EXPECT_EQ(line.size.cy, height);
            EXPECT_EQ(line.size.cx > 0, c.lengths[i] > 0);
        }
    }
    TextMultilineInfo info;
    EXPECT_EQ(font.GetTextSizeWithNewline("", -1, &info, 0), 0);
    // Empty text, a zero length and a null info each give 0 lines.
    EXPECT_EQ(font.GetTextSizeWithNewline("a", 0, &info, 0), 0);
    EXPECT_EQ(font.GetTextSizeWithNewline("a", -1, nullptr, 0), 0);
}

TEST(GFont, GlyphOutlinesAreClosedPolygonsOfLinesAndCurves)
{
    PointScale scale(1.0);
    GFont font;
    font.CreateFontObject("DejaVu Sans", 20, 0);
    GPathStorage path;
    EXPECT_EQ(font.GetTextGlyph(path, "", -1, 0), 0);
    EXPECT_EQ(font.GetTextGlyph(path, "O", 0, 0), 0);
    // Neither empty text nor a zero length adds any vertices.
    EXPECT_EQ(path.size(), 0u);

    int advance = font.GetTextGlyph(path, "HO", -1, 0);
    EXPECT_GT(advance, 0);
    int counts[16] = {};
    double minY = 0, maxX = 0;
    unsigned last = 0;
    for (unsigned i = 0; i < path.size(); ++i) {
        double x = path[i].x, y = path[i].y;
        unsigned cmd = path[i].cmd;
        // The low four bits select the command kind that is counted.
        ++counts[cmd & 0x0F];
        if (IsVertexCommand(cmd)) {
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
        } else {
            // Every non-vertex command must be this one value, and the path must also end on it.
            EXPECT_EQ(cmd, 0x6Fu);
        }
        last = cmd;
    }
    EXPECT_EQ(last, 0x6Fu);
    // Each contour opened with MoveTo must be closed, so the two counts match.
    EXPECT_EQ(counts[PathCmdMoveTo], counts[PathCmdEndPoly]);
    EXPECT_GE(counts[PathCmdMoveTo], 3);  // H, and O's two contours
    EXPECT_GT(counts[PathCmdLineTo], 0);
    EXPECT_GT(counts[PathCmdCurve3], 0);
    // The test expects Curve3 vertices to come in pairs.
    EXPECT_EQ(counts[PathCmdCurve3] % 2, 0);
    // Glyphs stand on y = 0 with y growing downward; the second glyph moved right.
    EXPECT_LT(minY, -10);
    EXPECT_GT(maxX, advance / 2.0);
    GPathStorage spaced;
    // A spacing of 3 is added after each of the two glyphs, giving advance + 2 × 3.
    EXPECT_EQ(font.GetTextGlyph(spaced, "HO", -1, 3), advance + 6);
    // A space has no outline but moves the next glyph on.
    GPathStorage apart;
    const int wider = font.GetTextGlyph(apart, "H O", -1, 0);
    EXPECT_GT(wider, advance);
    // The space adds no vertices, so the vertex count matches that of HO.
    EXPECT_EQ(apart.size(), path.size());
    // The O sits further right than it does in HO, by more than 3.
    EXPECT_GT(apart.PathBox(0, false).maxX, path.PathBox(0, false).maxX + 3);
}

TEST(CResourceFont, KeysIgnoreStrikeOutAndDefaultsFollowTheirSlots)
{
    PointScale scale(1.0);
    CResourceFont cache;
    GFont* bold = cache.GetFont("Arial", 10, 1);
    ASSERT_NE(bold, nullptr);
    // Style 9 differs from style 1 only by the strike bit, which the key ignores, so both return
    // the same cached font. The key text is the face, then the size, then I, U and B, with _ for
    // any that is unset.
    EXPECT_EQ(cache.GetFont("Arial", 10, 9), bold);
    EXPECT_EQ(cache.GetFont("Arial10__B"), bold);
    GFont* all = cache.GetFont("Arial", 10, 7);
    EXPECT_EQ(cache.GetFont("Arial10IUB"), all);
    EXPECT_NE(all, bold);
    // An empty key or a null face returns null rather than a font.
    EXPECT_EQ(cache.GetFont(""), nullptr);
    EXPECT_EQ(cache.GetFont(nullptr, 10, 0), nullptr);

    GFont* regular = cache.GetDefaultFont(0, 10);
    ASSERT_NE(regular, nullptr);
    // At scale 1.0, default slot (0, 10) yields 12 points and style 0, while slot (4, 1) below
    // yields 42 points.
    EXPECT_EQ(regular->FontPointHeight(), 12);
    EXPECT_EQ(regular->FontStyle(), 0u);
    EXPECT_STREQ(regular->FontName().c_str(), "微软雅黑");
    EXPECT_EQ(cache.GetDefaultFont(0, 10), regular);
    EXPECT_EQ(cache.GetDefaultFont(4, 1)->FontPointHeight(), 42);
    EXPECT_EQ(cache.GetDefaultFont(1, 12)->FontStyle(), 1u);
    // The test rejects 3 or 8 as the first index and 0 or 13 as the second.
    for (auto bad : {std::pair<int, int>{3, 10}, {8, 10}, {0, 0}, {0, 13}})
        EXPECT_EQ(cache.GetDefaultFont(bad.first, bad.second), nullptr);

    // The replaced font stays readable for whoever borrowed it.
    GFont* replacement = new GFont;
    replacement->CreateFontObject("Arial", 30, 0);
    // The font updated at (0, 9) is what GetDefaultFont(0, 10) returns next. The old default is
    // not freed and keeps its 12 points.
    cache.UpdateDefaultFont(0, 9, replacement);
    EXPECT_EQ(cache.GetDefaultFont(0, 10), replacement);
    EXPECT_EQ(regular->FontPointHeight(), 12);
    // Neither of these two null updates changes what slot (0, 10) returns.
    cache.UpdateDefaultFont(3, 9, nullptr);
    cache.UpdateDefaultFont(0, 12, nullptr);
    EXPECT_EQ(cache.GetDefaultFont(0, 10), replacement);

    GFont* named = new GFont;
    // AddFont replaces the entry under this key, and bold stays readable afterward. Adding the
    // same pointer again must not make the cache own it twice.
    cache.AddFont("Arial10__B", named);
    EXPECT_EQ(cache.GetFont("Arial", 10, 1), named);
    EXPECT_STREQ(bold->FontName().c_str(), "Arial");
    cache.AddFont("Arial10__B", named);

    // Doubling rescales the held fonts (30 → 60 and 10 → 20), while the key built at size 10 still
    // finds all.
    cache.ChangeFontSizeWithDPI(2.0);
    EXPECT_EQ(replacement->FontPointHeight(), 60);
    EXPECT_EQ(all->FontPointHeight(), 20);
    EXPECT_EQ(cache.GetFont("Arial10IUB"), all);
}

TEST(UtilsFont, ForwardsToTheInstalledCacheAndMeasuresColumns)
{
    PointScale scale(1.0);
    // With no cache installed, the forwarders return null.
    EXPECT_EQ(UtilsFont::GetDefaultFont(0, 10), nullptr);
    CResourceFont cache;
    InstallResourceFont(&cache);
    GFont* font = UtilsFont::GetHFont("DejaVu Sans", 12, 0);
    EXPECT_EQ(UtilsFont::GetHFont("DejaVu Sans12___"), font);
    EXPECT_EQ(UtilsFont::GetDefaultFont(0, 10), cache.GetDefaultFont(0, 10));
    SIZE a = font->GetTextSizeA("a", 1), m = font->GetTextSizeA("M", 1);
    // Measures the text as a vertical column: the width is that of the widest character and the
    // height is the sum of the character heights, so aMa gives 2·a + M.
    SIZE column = UtilsFont::GetStringSizeByVerChina(font, "aMa");
    EXPECT_EQ(column.cx, std::max(a.cx, m.cx));
    EXPECT_EQ(column.cy, 2 * a.cy + m.cy);
    SIZE none = UtilsFont::GetStringSizeByVerChina(nullptr, "a");
    EXPECT_EQ(none.cx | none.cy, 0);
    // Clears the installed cache before the local cache goes out of scope.
    InstallResourceFont(nullptr);
}
