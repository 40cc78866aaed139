/*
 * Checks UtilsColor's helpers through table-driven cases: text parsing into packed 0xTTBBGGRR
 * words, the end position ParseColor reports, the 24-entry phase wheel, conversions between RGB,
 * HSV and HSL, grey packing and COLORSTYLE parsing. Each row holds an input and its expected
 * result. SCOPED_TRACE names the row when an expectation fails. Packed words are compared exactly
 * and float results within a small tolerance.
 */
#include "graphics/UtilsColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Expected results of Get24PhaseColor in index order. The rand tests only check that a pick is in
// this table, while the wrap test checks given slots.
const uint32_t kPhaseColors[24] = {
    0x2EF5F8, 0x18F8C4, 0x16F88D, 0x10F558, 0x0EE43F, 0x54E542, 0x95E342, 0xD4E345,
    0xFAD94D, 0xFBB337, 0xF78822, 0xF45511, 0xF81211, 0xEE114F, 0xE311C3, 0xE811F6,
    0xBB0EFA, 0x870DFB, 0x4D0EF8, 0x1D0DFA, 0x144CF9, 0x1C8AFA, 0x19C3F9, 0x18C4F8,
};

}  // namespace

TEST(UtilsColor, ParsesEveryColourTextForm)
{
    // Packed values are 0xTTBBGGRR: transparency, blue, green, red.
    struct Case {
        const char* text;
        bool ok;
        uint32_t packed;
    };
    // Hex text reads as #RRGGBB, or #AARRGGBB with the first byte stored as transparency as it
    // stands, so #FF0000 packs as 0x0000FF and #fff reads as 0x000FFF, giving G 0x0F and B 0xFF.
    // In rgb() a fourth value packs as 255 minus alpha, so 128 gives 0x7F. Out-of-range values
    // clamp to 0..255, and 100% reads as 1, not 255. hsv() takes saturation and value as
    // percentages: hsv(120,50,50) gives green 0.5*255 = 0x7F and the others 0.25*255 = 0x3F.
    const Case cases[] = {
        {"#FF0000", true, 0x0000FF},
        {" \t\r\n#00ff00", true, 0x00FF00},
        {"#80FF0000", true, 0x800000FF},
        {"#fff", true, 0xFF0F00},  // three digits are not expanded
        {"0xFF", true, 0x0000FF},
        {"0X80112233", true, 0x80112233},
        {"0x123456789", true, 0xFFFFFFFF},  // more than 32 bits saturate
        {"rgb(255,0,0)", true, 0x0000FF},
        {"rgb(1.0,0,0)", true, 0x0000FF},
        {"rgb(0.5,0.25,1)", true, 0xFF3F7F},
        // A decimal point anywhere scales every value, whole ones included.
        {"rgb(255,0,0,0.5)", true, 0x7F0000FF},
        {"RGBA(0,0,255,128)", true, 0x7FFF0000},
        {"rgb(300,-5,100%)", true, 0x0100FF},
        {"rgb( 1 , 2 , 3 )", true, 0x030201},
        {"rgb(255,,,0)", true, 0x0000FF},  // two separators in a row stand for a 0
        {"rgb(255,0)", false, 0},
        {"rgb(255,,0)", false, 0},
        {"rgb()", false, 0},
        {"hsv(120,50,50)", true, 0x3F7F3F},
        {"hsv(120,50%,50%)", true, 0x3F7F3F},
        {"HSVA(0,100,100,128)", true, 0x7F0000FF},
        {"hsv(400,200,100,-9)", true, 0xFF0000FF},  // clamped to hue 360, saturation 1, alpha 0
        {"hsv(120,50)", false, 0},
        {"hsl(120,100,50)", true, 0x00FF00},
        {"hsl(0,100%,25%)", true, 0x00007F},
        {"hsl(240,100,50,0)", true, 0xFF0000},  // alpha is ignored
        {"hsl(1)", false, 0},
        {"red", false, 0},
        {"255", false, 0},
        {"#", false, 0},
        {"#xyz", false, 0},
        {"", false, 0},
        {" \t ", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Sentinel set before each call: a failed parse must leave the word as it was, and a
        // successful one must overwrite it.
        uint32_t packed = 0xDEADBEEF;
        EXPECT_EQ(UtilsColor::ParseStringToColor(c.text, &packed), c.ok);
        EXPECT_EQ(packed, c.ok ? c.packed : 0xDEADBEEF);
    }
    // Null text fails even when the output pointer is null too.
    EXPECT_FALSE(UtilsColor::ParseStringToColor(nullptr, nullptr));
}

TEST(UtilsColor, ParseColorReportsWhereTheColourEnded)
{
    struct Case {
        const char* text;
        int limit;     // characters the end pointer allows; -1 for no end pointer
        int stop;      // offset of the returned position; -1 for null
        uint32_t packed;
    };
    // Text that is no colour returns the start with packed untouched; null comes only when the end
    // pointer leaves too little to read. rgb(1,2,3,4,5) stops at offset 11, the comma after the
    // fourth value, so the fifth is never read, and alpha 4 packs as transparency 0xFB.
    const Case cases[] = {
        {"#FF0000;next", -1, 7, 0x0000FF},
        {"rgb(1,2,3) x", -1, 9, 0x030201},  // stops at the closing parenthesis
        {"rgb(1,2,3,4,5)", -1, 11, 0xFB030201},
        {"red", -1, 0, 0},
        {"#FF0000", 3, 3, 0xFF0000},  // the end pointer cuts the digits
        {"rgb(1,2,3)", 7, -1, 0},      // only two numbers before the end
        {"  #0F", 2, -1, 0},           // nothing but blanks before the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t packed = 0;
        // A limit of -1 passes no end pointer, so parsing runs to the terminating zero.
        const char* end = c.limit < 0 ? nullptr : c.text + c.limit;
        const char* stop = UtilsColor::ParseColor(c.text, end, &packed);
        if (c.stop < 0) {
            EXPECT_EQ(stop, nullptr);
            continue;
        }
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop - c.text, c.stop);
        EXPECT_EQ(packed, c.packed);
    }
}

TEST(UtilsColor, RandPicksFromThePhaseWheel)
{
    // Draws alternate an upper-case form followed by a separator with a lower-case form after a
    // leading blank, so case, skipped blanks and the reported end are all checked while the random
    // pick varies.
    for (int i = 0; i < 50; ++i) {
        // 1 is not a table entry, so a call that reports the right end without writing a colour
        // fails the lookup.
        uint32_t packed = 1;
        const char* text = i % 2 ? "RAND;" : " rand";
        // The colour ends after the four letters.
        ASSERT_EQ(UtilsColor::ParseColor(text, nullptr, &packed), text + (i % 2 ? 4 : 5));
        EXPECT_NE(std::find(std::begin(kPhaseColors), std::end(kPhaseColors), packed), std::end(kPhaseColors));
    }
}

TEST(UtilsColor, PhaseColorIndexWrapsBothWays)
{
    const struct {
        int index;
        uint32_t packed;
    } cases[] = {{0, 0x2EF5F8}, {12, 0xF81211}, {23, 0x18C4F8}, {24, 0x2EF5F8}, {-1, 0x18C4F8}, {-25, 0x18C4F8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(UtilsColor::Get24PhaseColor(c.index), c.packed);
    }
}

TEST(UtilsColor, ParseHSVColorReadsFractionsAndAlpha)
{
    struct Case {
        const char* text;
        int result;
        bool set;
        float h, s, v, a;
    };
    // Hue clamps into 0..360, so -10 gives 0. Saturation and value are percentages clamped to 1,
    // so 150 gives 1. Alpha is kept as a float up to 255 and defaults to 255. Text in another
    // colour form returns 1 but writes no output.
    const Case cases[] = {
        {"hsv(120,50,50)", 1, true, 120, 0.5f, 0.5f, 255},
        {"HSV(120,50%,25%,300)", 1, true, 120, 0.5f, 0.25f, 255},
        {"  hsva(-10,150,50,100.5)", 1, true, 0, 1, 0.5f, 100.5f},
        {"hsv(1,2)", 0, false, 0, 0, 0, 0},
        {"rgb(1,2,3)", 1, false, 0, 0, 0, 0},  // another form: accepted, outputs untouched
        {"", 0, false, 0, 0, 0, 0},
        {" \n", 0, false, 0, 0, 0, 0},
        {nullptr, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        // -1 marks an output as unwritten; each row with set false expects all four still at -1.
        float h = -1, s = -1, v = -1, a = -1;
        EXPECT_EQ(UtilsColor::ParseHSVColor(c.text, &h, &s, &v, &a), c.result);
        EXPECT_FLOAT_EQ(h, c.set ? c.h : -1);
        EXPECT_FLOAT_EQ(s, c.set ? c.s : -1);
        EXPECT_FLOAT_EQ(v, c.set ? c.v : -1);
        EXPECT_FLOAT_EQ(a, c.set ? c.a : -1);
    }
}

TEST(UtilsColor, HsvToRgbUsesWholeDegreesOfTheWheel)
{
    struct Case {
        const char* name;
        float h, s, v;
        float r, g, b;
    };
    // Hue is cut to a whole degree before its sector is picked: 359.9 reads as 359, one degree
    // short of 360, so blue is 1/60. Negative hues wrap upward by 360, and 720 wraps to 0.
    const Case cases[] = {
        {"red", 0, 1, 1, 1, 0, 0},
        {"yellow", 60, 1, 1, 1, 1, 0},
        {"green", 120, 1, 1, 0, 1, 0},
        {"cyan", 180, 1, 1, 0, 1, 1},
        {"blue", 240, 1, 1, 0, 0, 1},
        {"magenta", 300, 1, 1, 1, 0, 1},
        {"half way to orange", 30, 1, 1, 1, 0.5f, 0},
        {"359.9 reads as 359", 359.9f, 1, 1, 1, 0, 1.0f / 60},
        {"-30 reads as 330", -30, 1, 1, 1, 0, 0.5f},
        {"720 wraps to red", 720, 1, 1, 1, 0, 0},
        {"no saturation is grey", 200, 0, 0.4f, 0.4f, 0.4f, 0.4f},
        {"half saturation", 120, 0.5f, 0.5f, 0.25f, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float r = -1, g = -1, b = -1;
        UtilsColor::HSVToRGB(&r, &g, &b, c.h, c.s, c.v);
        EXPECT_NEAR(r, c.r, 1e-6);
        EXPECT_NEAR(g, c.g, 1e-6);
        EXPECT_NEAR(b, c.b, 1e-6);
    }
}

TEST(UtilsColor, RgbToHsvAndHslFindHueSaturationAndLevel)
{
    struct Case {
        const char* name;
        float r, g, b;
        float h, s, v;  // HSV
        float hs, l;    // HSL saturation and lightness (same hue)
    };
    // Dark orange (0.5, 0.25, 0): max 0.5 and min 0 give value 0.5 and HSV saturation 1, lightness
    // (0.5+0)/2 = 0.25 and HSL saturation 0.5/(2*0.25) = 1. Grey and black have no chroma, so hue
    // and saturation come out 0.
    const Case cases[] = {
        {"red", 1, 0, 0, 0, 1, 1, 1, 0.5f},
        {"green", 0, 1, 0, 120, 1, 1, 1, 0.5f},
        {"blue", 0, 0, 1, 240, 1, 1, 1, 0.5f},
        {"magenta wraps past zero", 1, 0, 1, 300, 1, 1, 1, 0.5f},
        {"dark orange", 0.5f, 0.25f, 0, 30, 1, 0.5f, 1, 0.25f},
        {"pale green", 0.5f, 1, 0.5f, 120, 0.5f, 1, 1, 0.75f},
        {"grey", 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0, 0.5f},
        {"black", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float h, s, v;
        UtilsColor::RGBToHSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-4);
        EXPECT_NEAR(s, c.s, 1e-6);
        EXPECT_NEAR(v, c.v, 1e-6);
        float hl, sl, l;
        UtilsColor::RGBToHSL(c.r, c.g, c.b, &hl, &sl, &l);
        EXPECT_NEAR(hl, c.h, 1e-4);
        EXPECT_NEAR(sl, c.hs, 1e-6);
        EXPECT_NEAR(l, c.l, 1e-6);
        // And back again.
        float r, g, b;
        // Converting the HSL result back must give the input again, so the forward and reverse
        // conversions are checked against each other.
        UtilsColor::HSLToRGB(&r, &g, &b, hl, sl, l);
        EXPECT_NEAR(r, c.r, 1e-6);
        EXPECT_NEAR(g, c.g, 1e-6);
        EXPECT_NEAR(b, c.b, 1e-6);
    }
}

TEST(UtilsColor, HslConversionsIgnoreNullOutputs)
{
    // x receives two outputs in each call and must stay -1, so neither call writes any output when
    // one of its pointers is null.
    float x = -1;
    UtilsColor::HSLToRGB(&x, &x, nullptr, 0, 1, 0.5f);
    UtilsColor::RGBToHSL(1, 0, 0, nullptr, &x, &x);
    EXPECT_EQ(x, -1);
}

TEST(UtilsColor, PackedHsvRoundTripsThroughThePhaseWheel)
{
    // Hue goes back in whole degrees, so a channel may move by a few steps but never further.
    for (uint32_t packed : kPhaseColors) {
        SCOPED_TRACE(packed);
        float h, s, v;
        UtilsColor::RGBToHSV(packed, &h, &s, &v);
        // Alpha 255 packs as transparency 0, which the check on the top byte confirms.
        uint32_t back = UtilsColor::HSVColor(h, s, v, 255);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int(back >> shift & 0xFF), int(packed >> shift & 0xFF), 5);
        EXPECT_EQ(back >> 24, 0u);
    }
    // Whole-degree hues come back exactly.
    for (uint32_t packed : {0x0000FFu, 0x00FFFFu, 0xFF00FFu, 0xFFFFFFu, 0x000000u, 0x7F7F7Fu, 0x7F0000u}) {
        SCOPED_TRACE(packed);
        float h, s, v;
        UtilsColor::RGBToHSV(packed, &h, &s, &v);
        EXPECT_EQ(UtilsColor::HSVColor(h, s, v, 255), packed);
    }
}

TEST(UtilsColor, HsvColorAndGrayColorPack)
{
    // Alpha 255 packs as transparency 0 and alpha 0 as 0xFF; pure red stays in the low byte.
    EXPECT_EQ(UtilsColor::HSVColor(0, 1, 1, 255), 0x0000FFu);
    EXPECT_EQ(UtilsColor::HSVColor(0, 1, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(UtilsColor::HSVColor(240, 1, 2, 1000), 0xFF0000u);  // value and alpha clamp
    EXPECT_EQ(UtilsColor::GrayColor(0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(UtilsColor::GrayColor(0x800000FF), 0x4C4C4Cu);  // 77 * 255 >> 8; transparency dropped
    EXPECT_EQ(UtilsColor::GrayColor(0xFF0000), 0x1B1B1Bu);    // 28 * 255 >> 8
}

TEST(UtilsColor, ParseColorStyleSetsTheNamedStates)
{
    // Each row starts from these four distinct values, so a field left unchanged shows that the
    // row never named it.
    const COLORSTYLE start{1, 2, 3, 4};
    struct Case {
        const char* text;
        bool result;
        COLORSTYLE want;
    };
    // Names match in any case, and shorter forms count: light and high set highlight, select sets
    // selected. Entries apply left to right, so all followed by normal leaves normal with the
    // later colour. Unknown names, bad colours and trailing text are skipped. Apart from all, the
    // result is true only when some field changed.
    const Case cases[] = {
        {"normal:#FF0000", true, {0xFF, 2, 3, 4}},
        {"Highlight:#00FF00; selected:0x7;disable:rgb(0,0,255)", true, {1, 0xFF00, 7, 0xFF0000}},
        {"light:0x9;select:0x8", true, {1, 9, 8, 4}},
        {"high:0x9", true, {1, 9, 3, 4}},
        {"all:#000000", true, {0, 0, 0, 0}},
        {"all:0x5;normal:0x6", true, {6, 5, 5, 5}},
        {"normal:rgb(1,2,3);x", true, {0x030201, 2, 3, 4}},
        {"normal:0x1;disable:0x4", false, start},  // the same colours change nothing
        {"normal:red;border:#FF0000;all:bad", false, start},
        {"normal", false, start},
        {"", false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        COLORSTYLE style = start;
        EXPECT_EQ(UtilsColor::ParseColorStyle(c.text, &style), c.result);
        EXPECT_EQ(style.normal, c.want.normal);
        EXPECT_EQ(style.highlight, c.want.highlight);
        EXPECT_EQ(style.selected, c.want.selected);
        EXPECT_EQ(style.disable, c.want.disable);
    }

    // "all" reports a change even when every entry already holds the colour.
    COLORSTYLE black{};
    EXPECT_TRUE(UtilsColor::ParseColorStyle("all:#000000", &black));
    // Null text or a null style fails.
    EXPECT_FALSE(UtilsColor::ParseColorStyle(nullptr, &black));
    EXPECT_FALSE(UtilsColor::ParseColorStyle("all:#000000", nullptr));
}
