/*
 * Checks GetThemeColorStyle, which reads a COLORSTYLE from one of three built-in palettes for
 * themes 0 to 2, with indexes wrapping modulo 36. Also checks SetThemeColorStyle, which registers
 * a custom style for an index that then wins over every theme. Unknown themes and negative indexes
 * read all zeros.
 */
#include "graphics/ThemeColor.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Custom registrations last for the process, so each test uses indexes of its own.
void ExpectStyle(const COLORSTYLE& got, const COLORSTYLE& want)
{
    // Each state is compared separately, so a failure names the state that differs.
    EXPECT_EQ(got.normal, want.normal);
    EXPECT_EQ(got.highlight, want.highlight);
    EXPECT_EQ(got.selected, want.selected);
    EXPECT_EQ(got.disable, want.disable);
}

}  // namespace

TEST(ThemeColor, BuiltInPalettesHoldEachThemesColours)
{
    struct Case {
        int theme, index;
        COLORSTYLE want;
    };
    // Typed from the palette table: normal, highlight, selected, disable.
    const Case cases[] = {
        {0, 0, {0xCC7A00, 0x784800, 0x784800, 0xCCCCCC}},
        {0, 12, {0x333333, 0xFBE1C3, 0xFFE8CC, 0x999999}},
        {0, 22, {0xFAFAFA, 0xFAFAFA, 0xEFC999, 0xDEDEE0}},
        {0, 35, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
        {1, 1, {0xB5B5B5, 0xB5B5B5, 0x007ACC, 0x808080}},
        {1, 12, {0, 0, 0, 0}},
        {1, 17, {0xD9D9D9, 0xE7E7E7, 0xFCFCFC, 0xCCCCCC}},
        {1, 26, {0xE0853D, 0xE0853D, 0xE0853D, 0x555555}},
        {2, 7, {0xD0C0A0, 0xD0C0A0, 0xD0C0A0, 0x808080}},
        {2, 19, {0x000000, 0x000000, 0x000000, 0xE0E0E0}},
        {2, 25, {0xD0C0A0, 0x908870, 0xD0C0A0, 0x555555}},
        {2, 30, {0x525CE5, 0x525CE5, 0x4B982F, 0xDEDEE0}},
        // Indexes past the palette wrap modulo 36.
        {0, 40, {0xF8A70A, 0xF8A70A, 0xF8A70A, 0xCCCCCC}},
        {1, 58, {0x998C73, 0x998C73, 0x998C73, 0x737373}},
        {2, 36 * 3 + 23, {0x575757, 0x575757, 0x575757, 0xADADAD}},
    };
    // The wrapped indexes read their remainders: 40 reads entry 4, 58 reads 22, and 36 · 3 + 23
    // reads 23.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " index " << c.index);
        ExpectStyle(GetThemeColorStyle(c.theme, c.index), c.want);
    }
}

TEST(ThemeColor, UnknownThemesAndNegativeIndexesGiveZeros)
{
    const struct {
        int theme, index;
    } cases[] = {{3, 0}, {-1, 0}, {INT_MIN, 22}, {INT_MAX, 22}, {0, -1}, {2, INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " index " << c.index);
        // COLORSTYLE{} value-initialises all four states to 0.
        ExpectStyle(GetThemeColorStyle(c.theme, c.index), COLORSTYLE{});
    }
}

TEST(ThemeColor, CustomStyleOverridesEveryTheme)
{
    const COLORSTYLE custom{0x010203, 0x040506, 0x070809, 0x80FFFFFF};
    // Once registered, index 110 reads the same style under unknown theme 3 and -1 too.
    SetThemeColorStyle(110, custom);
    for (int theme : {0, 1, 2, 3, -1})
        ExpectStyle(GetThemeColorStyle(theme, 110), custom);

    // Indexes skipped over still read the built-in palettes.
    for (int theme : {0, 1, 2}) {
        SCOPED_TRACE(theme);
        // 108 and 109 were never registered, so they read the built-in entries 108 mod 36 = 0 and
        // 109 mod 36 = 1.
        ExpectStyle(GetThemeColorStyle(theme, 108), GetThemeColorStyle(theme, 0));
        ExpectStyle(GetThemeColorStyle(theme, 109), GetThemeColorStyle(theme, 1));
    }
    // Theme 3 has no palette, so an unregistered index there stays zero.
    ExpectStyle(GetThemeColorStyle(3, 109), COLORSTYLE{});

    // Registering again replaces; a skipped index can be filled later.
    const COLORSTYLE second{1, 2, 3, 4};
    SetThemeColorStyle(110, second);
    SetThemeColorStyle(109, custom);
    ExpectStyle(GetThemeColorStyle(1, 110), second);
    ExpectStyle(GetThemeColorStyle(1, 109), custom);
}

TEST(ThemeColor, IndexesOutsideTheCustomRangeAreIgnored)
{
    const COLORSTYLE custom{1, 2, 3, 4};
    // Index 256 is kept, while 257, -1 and INT_MIN are dropped. Index 257 still reads theme 0's
    // entry 257 mod 36 = 5, and -1 reads zeros.
    SetThemeColorStyle(256, custom);
    SetThemeColorStyle(257, custom);
    SetThemeColorStyle(-1, custom);
    SetThemeColorStyle(INT_MIN, custom);
    ExpectStyle(GetThemeColorStyle(0, 256), custom);
    ExpectStyle(GetThemeColorStyle(0, 257), GetThemeColorStyle(0, 257 % 36));
    ExpectStyle(GetThemeColorStyle(0, -1), COLORSTYLE{});
}
