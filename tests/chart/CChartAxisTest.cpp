/*
 * Tests drive CChartAxis and CChartCoordinate through string attributes and notify messages, then
 * read back tick-label texts, weight modes, colours, grid switches, bar drawing and hit answers,
 * and value transforms. The label cases build a fresh axis for each case, apply attribute pairs in
 * order and format one value through GetAxisLabelTickText. The bar cases first send a pointer
 * position, then send draw, hit and in-view messages that carry the same DrawBarInfo. A
 * RecordingSurface records each paint call by name. The weight-mode and colour checks reuse one
 * axis, so each later attribute overwrites the earlier one.
 */
#include "chart/CChartAxis.h"

#include "framework/UIMessage.h"
#include "graphics/ThemeColor.h"
#include "support/RecordingSurface.h"
#include "support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

// Formats one tick label into a 64-byte stack buffer and copies it out as a std::string, so each
// check compares plain text.
std::string Label(CChartAxis& axis, double value)
{
    char local[64];
    BasicStringBufferA out(local, int(sizeof(local)));
    axis.GetAxisLabelTickText(out, value);
    return out.c_str();
}

// The third argument is null because these attributes need no list of named coordinate systems to
// resolve against.
void Apply(CChartAxis& axis, const char* name, const char* value)
{
    axis.ShellCoordinateAttribute(name, value, nullptr);
}

// Ignores prefix, suffix and precision and always writes a hash with three decimals, so its output
// cannot be mistaken for the axis's own format.
void HashLabel(BasicStringBufferA& out, double value) { out.format("#%.3f", value); }

}  // namespace

// Expected texts are those of the C library's "%.*f" and "%.*E".
TEST(CChartAxis, LabelTexts)
{
    // Up to four attribute pairs per case; unused slots are zero-initialised to null names, which
    // the apply loop skips.
    struct Case {
        const char* name;
        const char* attributes[4][2];
        double value;
        const char* label;
    };
    // Worked examples: 125 in scientific form at precision 2 is 1.25E+02, wrapped in "<" and " m".
    // 1e-18 comes out as a bare "0" with no prefix, suffix or exponent. "2+1" evaluates to
    // precision 3. -3 is stored as 0, so 7.25 prints as 7. AlignTextSign puts a blank only where a
    // minus would otherwise stand. "Scientific" accepts "1" and clear-last-zero accepts "yes".
    const Case cases[] = {
        {"scientific inside prefix and suffix", {{"Scientific", "true"}, {"Precision", "2"}, {"text-prefix", "<"}, {"text-suffix", " m"}}, 125, "<1.25E+02 m"},
        {"a value under 1e-17 is zero", {{"Scientific", "true"}, {"Precision", "2"}}, 1e-18, "0"},
        {"sign blank for a positive value", {{"Scientific", "1"}, {"Precision", "2"}, {"AlignTextSign", "true"}}, 5, " 5.00E+00"},
        {"no sign blank for a negative value", {{"Scientific", "1"}, {"Precision", "2"}, {"AlignTextSign", "true"}}, -5, "-5.00E+00"},
        {"fixed point at the precision", {{"Precision", "3"}}, 2.5, "2.500"},
        {"clear-last-zero", {{"Precision", "3"}, {"clear-last-zero", "yes"}}, 2.5, "2.5"},
        {"clear-last-zero leaves an integer", {{"Precision", "0"}, {"clear-last-zero", "true"}}, 20, "20"},
        {"clear-last-zero is off with false", {{"Precision", "2"}, {"clear-last-zero", "false"}}, 1, "1.00"},
        {"precision as arithmetic", {{"Precision", "2+1"}}, 1, "1.000"},
        {"negative precision stores 0", {{"Precision", "-3"}}, 7.25, "7"},
    };
    // A new axis per case keeps attributes from one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartAxis axis;
        for (const auto& a : c.attributes)
            if (a[0])
                Apply(axis, a[0], a[1]);
        EXPECT_EQ(Label(axis, c.value), c.label);
    }
}

TEST(CChartAxis, LabelFunctionReplacesPrefixAndSuffixAndValueFunctionRunsFirst)
{
    CChartAxis axis;
    Apply(axis, "text-prefix", "$");
    Apply(axis, "text-suffix", "!");
    Apply(axis, "Precision", "2");
    // The value function rewrites the value in place before formatting: 1.5 becomes 15, and
    // precision 2 with the prefix and suffix gives $15.00!.
    axis.SetTranformAxisLabelValueFunc([](double& v) { v *= 10; });
    EXPECT_EQ(Label(axis, 1.5), "$15.00!");
    // With a label function installed, its text is the whole label: neither $ nor ! appears, and
    // 1.5 gives #1.500.
    axis.SetTranformAxisLabelFunc(&HashLabel);
    EXPECT_EQ(Label(axis, 1.5), "#1.500");
    // clear-last-zero still trims the function's text, so #1.500 becomes #1.5.
    Apply(axis, "clear-last-zero", "true");
    EXPECT_EQ(Label(axis, 1.5), "#1.5");
}

TEST(CChartAxis, LabelsIgnoreTheHostLocaleAndHugePrecisions)
{
    // Under a locale whose decimal separator is a comma, the label still uses a point.
    ScopedCommaLocale comma;
    CChartAxis axis;
    Apply(axis, "Precision", "1");
    EXPECT_EQ(Label(axis, 2.5), "2.5");
    // A precision of one hundred million is cut to kMaxLabelDigits, so the label of 1 is "1." plus
    // that many digits.
    Apply(axis, "Precision", "100000000");
    EXPECT_EQ(Label(axis, 1).size(), size_t(2 + CChartAxis::kMaxLabelDigits));
}

TEST(CChartAxis, WeightModeWords)
{
    const struct {
        const char* word;
        int mode;
    } cases[] = {{"width-percent", 1}, {"FIXED", 0}, {"height-percent", 2}, {"axis1", 3}, {"axis2", 4}, {"sideways", 4}};
    CChartAxis axis;
    for (const auto& c : cases) {  // in order: an unknown word keeps the mode before it
        SCOPED_TRACE(c.word);
        Apply(axis, "weight-mode", c.word);
        EXPECT_EQ(axis.GetWeightMode(), c.mode);
    }
    // Gives the axis a 200 x 50 rectangle. Width-percent scales a fraction by the width (0.5 x 200
    // = 100), and height-percent scales it by the height (0.5 x 50 = 25).
    axis.OnCalcAxisPosition(RECT{0, 0, 200, 50});
    Apply(axis, "weight-mode", "width-percent");
    EXPECT_DOUBLE_EQ(axis.GetCoordinateWeight(0.5), 100);
    Apply(axis, "weight-mode", "height-percent");
    EXPECT_DOUBLE_EQ(axis.GetCoordinateWeight(0.5), 25);
}

TEST(CChartAxis, ColorKeysAndThemeChanges)
{
    CChartAxis axis;
    // A list of key:#RRGGBB pairs split by semicolons. The unknown key nokey is ignored. The
    // unparsable axis:notacolour leaves axis at #010203.
    Apply(axis, "colors", "axis:#010203;tickMajor:#040506;tickMinor:#070809;text:#0A0B0C;gridline:#0D0E0F;"
                          "bk:#101112;interval:#131415;scroll:#161718;nokey:#202020;axis:notacolour");
    // Colours are stored with red in the low byte, so #010203 reads back as 0x030201 once the top
    // byte is masked off.
    const struct {
        AxisColorIndex index;
        uint32_t packed;
    } set[] = {{AxisColorAxis, 0x030201},     {AxisColorTickMajor, 0x060504}, {AxisColorTickMinor, 0x090807},
               {AxisColorText, 0x0C0B0A},     {AxisColorGridLine, 0x0F0E0D},  {AxisColorBack, 0x121110},
               {AxisColorInterval, 0x151413}, {AxisColorScroll, 0x181716}};
    for (const auto& s : set) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(axis.GetAxisColorAt(s.index) & 0xFFFFFF, s.packed);
    }
    // A theme change replaces the theme-driven colours only.
    axis.OnNotifyMessage(nullptr, UIMSG_THEME_CHANGED, 1, 0);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorAxis), GetThemeColorStyle(1, 8).normal);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorTickMinor), GetThemeColorStyle(1, 9).normal);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorGridLine), GetThemeColorStyle(1, 2).normal);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorBack), GetThemeColorStyle(1, 22).normal);
    // Interval is only checked to differ from the value it was given; text and scroll keep the
    // values from the colours attribute.
    EXPECT_NE(axis.GetAxisColorAt(AxisColorInterval) & 0xFFFFFF, 0x151413u);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorText) & 0xFFFFFF, 0x0C0B0Au);
    EXPECT_EQ(axis.GetAxisColorAt(AxisColorScroll) & 0xFFFFFF, 0x181716u);
}

TEST(CChartAxis, GridSwitchesAndEditorNeedAList)
{
    CChartAxis axis;
    Apply(axis, "show-gridfill", "false");
    // "no" does not switch the grid line off.
    Apply(axis, "show-gridline", "no");
    EXPECT_EQ(axis.IsShowGridFill(), 0);
    EXPECT_EQ(axis.IsShowGridLine(), 1);  // on unless "false"
    // Asking for the editor on a standalone axis still leaves GetEditUI null.
    Apply(axis, "edit-ui", "true");
    EXPECT_EQ(axis.GetEditUI(), nullptr);
}

// Bars in the pixel space of the identity transform.
TEST(CChartCoordinate, BarsOfWeightOrRangeZeroAreNeitherDrawnHitNorInView)
{
    // In these cases the second number is the weight and the fourth the range. Setting either to 0
    // stops the fill, the hit and the in-view answer. The pointer at (15, 50) hits the first bar.
    // The bar starting at 100 is missed, but it is still drawn and in view. A last field of 1
    // marks the swapped bar, which is still hit.
    const struct {
        const char* name;
        DrawBarInfo bar;
        int drawn, hit, inView;
    } cases[] = {
        {"a bar under the pointer", {10, 20, 30, 40, GColor(1, 2, 3, 255), 0, 0}, 1, 1, 1},
        {"weight 0", {10, 0, 30, 40, GColor(1, 2, 3, 255), 0, 0}, 0, 0, 0},
        {"range 0", {10, 20, 30, 0, GColor(1, 2, 3, 255), 0, 0}, 0, 0, 0},
        {"swapped: the pointer is across", {30, 40, 10, 20, GColor(1, 2, 3, 255), 0, 1}, 1, 1, 1},
        {"away from the pointer", {100, 20, 30, 40, GColor(1, 2, 3, 255), 0, 0}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChartCoordinate coordinate;
        // The pointer must be stored before the hit query, which tests each bar against this
        // packed point.
        coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_MOUSEPOS, 0, UIPackPoint(15, 50));
        RecordingSurface surface(200, 200);
        // A mutable copy, because the messages take the bar through a non-const pointer cast to
        // LPARAM.
        DrawBarInfo bar = c.bar;
        // The surface travels in wParam and the bar in lParam.
        coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_DRAWBAR, reinterpret_cast<WPARAM>(&surface),
                                   reinterpret_cast<LPARAM>(&bar));
        EXPECT_EQ(int(surface.Of("FillPath").size()), c.drawn);
        EXPECT_EQ(coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_HITBAR, 0, reinterpret_cast<LPARAM>(&bar)), c.hit);
        EXPECT_EQ(coordinate.OnNotifyMessage(nullptr, UIMSG_CHART_BARINVIEW, 0, reinterpret_cast<LPARAM>(&bar)),
                  c.inView);
    }
    // A hot bar is filled in the hover colour, corner by corner.
    CChartCoordinate coordinate;
    RecordingSurface surface(200, 200);
    DrawBarInfo hot{10, 20, 30, 40, GColor(1, 2, 3, 255), 0x4, 1};
    // Called directly, without the draw message, so the pointer plays no part here.
    coordinate.DrawBarStyle(&surface, &hot);
    ASSERT_EQ(surface.Of("FillPath").size(), 1u);
    const RecordingSurface::Call fill = surface.Of("FillPath")[0];
    // The hover colour replaces the bar's own (1, 2, 3).
    EXPECT_EQ(fill.colour & 0xFFFFFF, 0x126598u);
    ASSERT_EQ(fill.points.size(), 4u);
    EXPECT_EQ(fill.points[1].x, 30);  // swapped: base runs along x
    EXPECT_EQ(fill.points[1].y, 30);
    EXPECT_EQ(fill.points[2].x, 70);
}

TEST(CChartCoordinate, ValueTransformsAndTheDiagram)
{
    CChartCoordinate coordinate;
    // A 100 x 200 rectangle at (10, 20) has its centre at (60, 120). Percent 0.5 maps to 10 + 0.5
    // x 100 = 60 on x, and 0.25 maps to 20 + 0.25 x 200 = 70 on y. Value mode adds to the
    // top-left, so (5, 6) gives (15, 26).
    coordinate.OnCalcAxisPosition(RECT{10, 20, 110, 220});
    EXPECT_EQ(coordinate.CoordinateCenterPoint().x, 60);
    EXPECT_EQ(coordinate.CoordinateCenterPoint().y, 120);
    const VecFloat2 percent = coordinate.ViewIntPointByValueTrans(0.5, 0.25, AxisValueTransPercent,
                                                                  AxisValueTransPercent);
    EXPECT_FLOAT_EQ(percent.x, 60);
    EXPECT_FLOAT_EQ(percent.y, 70);
    const VecFloat2 pixels = coordinate.ViewIntPointByValueTrans(5, 6, AxisValueTransValue, AxisValueTransValue);
    EXPECT_FLOAT_EQ(pixels.x, 15);
    EXPECT_FLOAT_EQ(pixels.y, 26);
    // A percent size is a share of the width: 0.5 x 100 = 50.
    EXPECT_FLOAT_EQ(coordinate.ViewIntSizeByValueTrans(0.5, 7, AxisValueTransPercent, AxisValueTransValue).x, 50);
    // The edges count as inside: percent 1 is in view and 1.01 is not. In value mode, (10, 20) is
    // in view and (9, 20) is not.
    EXPECT_EQ(coordinate.IsViewportAreaByValueTrans(1, 0, AxisValueTransPercent, AxisValueTransPercent), 1);
    EXPECT_EQ(coordinate.IsViewportAreaByValueTrans(1.01, 0, AxisValueTransPercent, AxisValueTransPercent), 0);
    EXPECT_EQ(coordinate.IsViewportAreaByValueTrans(10, 20, AxisValueTransValue, AxisValueTransValue), 1);
    EXPECT_EQ(coordinate.IsViewportAreaByValueTrans(9, 20, AxisValueTransValue, AxisValueTransValue), 0);
    EXPECT_EQ(coordinate.GetAxisNewTimePos(0), 0);
    double x = 3, y = 4;
    coordinate.Transform(&x, &y);  // the base is the identity
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}
