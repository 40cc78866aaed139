#include "uicontrol/CDigitLcdUI.h"

#include "framework/UIMessage.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kSegmentsPerDigit = 7;

uint8_t AlphaOf(const RecordingSurface::Call& call) { return uint8_t((call.colour >> 24) ^ 0xFF); }

// A display at (left, 0) of 300 x 40 in black, the background and border phases out of the way.
struct Display {
    CDigitLcdUI lcd;
    explicit Display(const char* text, const char* align = nullptr, int left = 0)
    {
        lcd.MoveControl(left, 0, 300, 40, 0);
        lcd.ShellAttribute("text-colors", "normal:#000000");
        if (align)
            lcd.ShellAttribute("text-align", align);
        lcd.SetControlText(text, 0);
    }
    // The fills DoPaint makes, shadows left out.
    std::vector<RecordingSurface::Call> Fills()
    {
        RecordingSurface surface(400, 60);
        lcd.DoPaint(&surface, nullptr);
        return surface.Of("FillPath");
    }
};

// The lit pattern of the fills, "1" lit and "0" unlit, a digit's seven segments in drawing order.
std::string LitPattern(const std::vector<RecordingSurface::Call>& fills)
{
    std::string pattern;
    for (const auto& fill : fills)
        pattern += AlphaOf(fill) == 255 ? '1' : '0';
    return pattern;
}

}  // namespace

// Segments are drawn middle, upper left, lower left, upper right, lower right, top, bottom; a
// digit's mask lights exactly its segments, the rest stay faint (alpha 15); a separator is one
// lit fill.
TEST(CDigitLcdUI, EachDigitLightsItsSegmentsAndLeavesTheRestFaint)
{
    struct Case {
        const char* text;
        const char* lit;
    };
    const Case cases[] = {
        {"0", "0111111"}, {"1", "0001100"}, {"2", "1011011"}, {"3", "1001111"}, {"4", "1101100"},
        {"5", "1100111"}, {"6", "1110111"}, {"7", "0001110"}, {"8", "1111111"}, {"9", "1101111"},
        {"1.", "00011001"}, {":", ""},
    };
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Display display(c.text);
        const auto fills = display.Fills();
        EXPECT_EQ(LitPattern(fills), c.lit);
        for (const auto& fill : fills)
            EXPECT_TRUE(AlphaOf(fill) == 255 || AlphaOf(fill) == CDigitLcdUI::kUnlitAlpha);
    }
}

TEST(CDigitLcdUI, WhatIsShownAndHowWideItWants)
{
    struct Case {
        const char* text;
        const char* emptyText;
        int fills;
        int painted;  // DoPaint's answer
        int width;    // LayoutAdaptWidth(40): digits * trunc(28 + 20) + 21 * separators
    };
    const Case cases[] = {
        // The empty text shows digits only: no colon cell, no colon width.
        {"", "88:88", 4 * kSegmentsPerDigit, 1, 4 * 48},
        {"12:30", "", 4 * kSegmentsPerDigit + 1, 1, 4 * 48 + 21},
        // Other characters are skipped and take no room.
        {"1-2x3", "", 3 * kSegmentsPerDigit, 1, 3 * 48},
        // No digit: nothing at all, separators neither.
        {"-", "", 0, 0, 0},
        {"::", "", 0, 0, 0},
        {"", "", 0, 0, 0},
    };
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Display display(c.text);
        display.lcd.ShellAttribute("empty-tips", c.emptyText);
        RecordingSurface surface(400, 60);
        EXPECT_EQ(display.lcd.DoPaint(&surface, nullptr), c.painted);
        EXPECT_EQ(int(surface.Of("FillPath").size()), c.fills);
        EXPECT_EQ(display.lcd.LayoutAdaptWidth(40), c.width);
    }
    // Without a height the control's own, less 4s: 40 - 28 = 12, so 4 * trunc(28 + 6).
    Display clock("88:88");
    EXPECT_EQ(clock.lcd.LayoutAdaptWidth(0), 4 * 34 + 21);
}

// The same text drawn left-aligned at 0 and aligned another way: every vertex moves by the
// difference of the first cells' left edges. s = 7, w = trunc((40 - 28) / 2 + 28) = 34, and
// "12:30" runs s (3k + 2) + n w = 35 + 136 = 171 pixels with k = 1 and n = 4.
TEST(CDigitLcdUI, AlignmentPlacesTheFirstCell)
{
    struct Case {
        const char* align;
        int left;
        int firstCell;
    };
    const Case cases[] = {
        {"right", 0, 300 - 5 * 7 - 4 * 34},
        {"center", 0, (300 - 171) / 2},
        {"left", 20, 20},
    };
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    const auto reference = Display("12:30").Fills();
    ASSERT_EQ(reference.size(), 29u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        const auto fills = Display("12:30", c.align, c.left).Fills();
        ASSERT_EQ(fills.size(), reference.size());
        for (size_t i = 0; i < fills.size(); ++i) {
            ASSERT_EQ(fills[i].points.size(), reference[i].points.size());
            for (size_t p = 0; p < fills[i].points.size(); ++p) {
                EXPECT_DOUBLE_EQ(fills[i].points[p].x - reference[i].points[p].x, c.firstCell);
                EXPECT_DOUBLE_EQ(fills[i].points[p].y, reference[i].points[p].y);
            }
        }
    }
}

// The segment thickness follows the point scale: at 2 the shapes of "8" are twice as thick.
TEST(CDigitLcdUI, ThicknessFollowsThePointScale)
{
    RegistryScope registry;
    auto spanOfTop = [](double pointScale) {
        ScopedPointScale scale(pointScale);
        Display display("8");
        display.lcd.MoveControl(0, 0, 300, 80, 0);
        const auto fills = display.Fills();
        // The top bar (sixth shape) spans 2s vertically (plus nothing else).
        double low = 1e9, high = -1e9;
        for (const auto& p : fills.at(5).points) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        return high - low;
    };
    EXPECT_NEAR(spanOfTop(1.0), 14.0, 0.01);
    EXPECT_NEAR(spanOfTop(2.0), 28.0, 0.01);
}

// The shadow takes the lit shapes only, in one path, clipped to the parent; the default shadow
// is an outer one, so nothing is drawn for the inset kind.
TEST(CDigitLcdUI, TheShadowOutlinesOnlyTheLitSegments)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    CControlUI parent;
    parent.MoveControl(0, 0, 350, 50, 0);
    Display one("1"), eight("8");
    eight.lcd.SetParent(&parent);
    auto shadowPoints = [](CDigitLcdUI& lcd, bool inset, int* answer) {
        RecordingSurface surface(400, 60);
        *answer = lcd.DoPaintShadow(&surface, inset, nullptr);
        const auto shadows = surface.Of("FillShadow");
        return shadows.empty() ? size_t(0) : shadows[0].points.size() + 1000 * (shadows.size() - 1);
    };
    int answer = 0;
    RecordingSurface surface(400, 60);
    one.lcd.DoPaint(&surface, nullptr);
    const auto fills = surface.Of("FillPath");
    ASSERT_EQ(fills.size(), 7u);
    const size_t litOfOne = fills[3].points.size() + fills[4].points.size();
    EXPECT_EQ(shadowPoints(one.lcd, false, &answer), litOfOne);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(shadowPoints(one.lcd, true, &answer), 0u);
    EXPECT_EQ(answer, 0);
    EXPECT_GT(shadowPoints(eight.lcd, false, &answer), litOfOne);
    // Painting runs the outer shadow first.
    RecordingSurface painted(400, 60);
    eight.lcd.DoPaint(&painted, nullptr);
    ASSERT_FALSE(painted.calls.empty());
    EXPECT_EQ(painted.calls.front().op, "FillShadow");
    EXPECT_EQ(painted.calls.front().clip.right, 350) << "clipped to the parent";
    eight.lcd.SetParent(nullptr);
}

// The shadow's spread is placed about its outline's box: a repaint of part of a short text casts
// the shadow of every cell, the outline a whole paint casts.
TEST(CDigitLcdUI, AShortTextsShadowOutlineIsTheSameWhateverPartIsRepainted)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    Display display("12:34");
    auto outline = [&display](RECT* rect) {
        RecordingSurface surface(400, 60);
        display.lcd.DoPaintShadow(&surface, false, rect);
        const auto shadows = surface.Of("FillShadow");
        return shadows.empty() ? std::vector<RecordingSurface::Point>() : shadows[0].points;
    };
    const auto whole = outline(nullptr);
    ASSERT_FALSE(whole.empty());
    RECT parts[] = {{9, 0, 20, 40}, {150, 10, 151, 11}, {290, 0, 300, 40}};
    for (RECT& part : parts) {
        SCOPED_TRACE(part.left);
        const auto repainted = outline(&part);
        ASSERT_EQ(repainted.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_DOUBLE_EQ(repainted[i].x, whole[i].x);
            EXPECT_DOUBLE_EQ(repainted[i].y, whole[i].y);
        }
    }
}

// A text far longer than the control draws only the cells that can reach the surface's clip
// box (a cell height and the shadow's reach beyond it): left-aligned its first cells,
// right-aligned its last, each as the short text of just those cells draws it; the shadow's
// outline takes the same cells.
TEST(CDigitLcdUI, ALongTextDrawsOnlyTheCellsInSight)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    std::string digits;
    for (int i = 0; i < 2000; ++i)
        digits += "1234567890";
    auto shadowPoints = [](CDigitLcdUI& lcd) {
        RecordingSurface surface(400, 60);
        lcd.DoPaintShadow(&surface, false, nullptr);
        const auto shadows = surface.Of("FillShadow");
        return shadows.empty() ? size_t(0) : shadows[0].points.size();
    };
    for (const char* align : {"left", "right"}) {
        SCOPED_TRACE(align);
        Display all(digits.c_str(), align);
        const auto fills = all.Fills();
        const size_t cells = fills.size() / kSegmentsPerDigit;
        ASSERT_GT(cells, 8u);  // the control is 300 wide, a cell 34
        ASSERT_LT(cells, 16u);
        const bool left = std::string(align) == "left";
        const std::string seen = left ? digits.substr(0, cells) : digits.substr(digits.size() - cells);
        Display some(seen.c_str(), align);
        const auto expected = some.Fills();
        ASSERT_EQ(fills.size(), expected.size());
        for (size_t i = 0; i < fills.size(); ++i) {
            ASSERT_EQ(fills[i].points.size(), expected[i].points.size());
            for (size_t p = 0; p < fills[i].points.size(); ++p) {
                EXPECT_DOUBLE_EQ(fills[i].points[p].x, expected[i].points[p].x);
                EXPECT_DOUBLE_EQ(fills[i].points[p].y, expected[i].points[p].y);
            }
        }
        EXPECT_EQ(shadowPoints(all.lcd), shadowPoints(some.lcd));
    }
}

// The shadow is placed on the box of the outline it is given: a text of ordinary length gives it
// every cell whatever the clip box, so that a repaint into a buffer of a strip of the control
// alone casts, inside the strip, the shadow a paint of the whole casts there.
TEST(CDigitLcdUI, ARepaintOfAStripCastsTheWholeShadowThere)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    Display display("12345678901234567890");  // 20 cells of 34, past the control and the surface
    auto pixel = [](GMemorySurface& s, int x, int y) {
        uint32_t p;
        std::memcpy(&p, s.Buffer() + size_t(y) * s.Stride() + size_t(x) * 4, 4);
        return p;
    };
    GMemorySurface whole(400, 60);
    whole.FillRect(RECT{0, 0, 400, 60}, GColor(255, 255, 255, 255));
    display.lcd.DoPaint(&whole, nullptr);
    for (RECT strip : {RECT{10, 0, 11, 60}, RECT{245, 0, 256, 60}, RECT{131, 5, 184, 34}}) {
        const int w = strip.right - strip.left, h = strip.bottom - strip.top;
        GMemorySurface part(w, h);
        part.FillRect(RECT{0, 0, w, h}, GColor(255, 255, 255, 255));
        part.SetViewportOrg(-strip.left, -strip.top);
        display.lcd.DoPaint(&part, nullptr);
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differ += pixel(part, x, y) != pixel(whole, strip.left + x, strip.top + y);
        EXPECT_EQ(differ, 0) << strip.left << "," << strip.top << " " << w << " x " << h;
    }
}

// A click is consumed and runs nothing; the display answers the manager's modal query.
TEST(CDigitLcdUI, ClicksRunNoActionAndTheModalQueryIsAnswered)
{
    RegistryScope registry;
    Display display("12");
    auto action = CountActions(display.lcd);
    ClickLeft(display.lcd, 10, 10);
    EXPECT_EQ(action->runs, 0);
    EXPECT_EQ(display.lcd.OnLButtonUp(0, 0), 1);
    int modal = 0;
    display.lcd.OnMessageHandler(UIMSG_QUERY_MODAL, reinterpret_cast<WPARAM>(&modal), 0);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(display.lcd.GetFormat(), 32u) << "before any text-align";
    display.lcd.ShellAttribute("text-align", "right");
    EXPECT_EQ(display.lcd.GetFormat() & 0x2, 0x2u);
    EXPECT_FALSE(display.lcd.IsBkShowTiming()) << "no background";
}
