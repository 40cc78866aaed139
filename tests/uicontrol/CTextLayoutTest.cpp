/*
 * Checks how CTextLayout places an icon and a text inside a 100 x 40 box and how it measures
 * laid-out strings. LabelFixture pairs a tiny GSurface with a RecordingTextPainter and a FakeIcon.
 * Draw then returns icon placements followed by text calls, as "name@x,y" strings, instead of
 * pixels. The cases vary the alignment bits, the icon position flags, and the rotated and stacked
 * vertical modes.
 */
#include "uicontrol/CTextLayout.h"

#include "graphics/GFont.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

struct LabelFixture {
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    GFont current;
    FakeIcon icon;
    CTextLayout layout;

    // A font is selected up front because stacked text needs one; one test clears it to show the
    // skip.
    LabelFixture() { surface.SelectFontObject(&current); }
    // "icon@x,y" and "text@x,y" in drawing order.
    std::vector<std::string> Draw(unsigned align, const char* text, int state = 0)
    {
        layout.SetTextAlign(align);
        layout.SetControlIcon(&icon);
        painter.calls.clear();
        icon.paints.clear();
        layout.DrawLabel(&surface, RECT{0, 0, 100, 40}, state, text, 0x445566, nullptr);
        std::vector<std::string> out;
        for (const auto& paint : icon.paints)
            out.push_back("icon@" + std::to_string(paint.rect.left) + "," + std::to_string(paint.rect.top));
        for (const auto& call : painter.calls)
            out.push_back(call.text + "@" + std::to_string(call.x) + "," + std::to_string(call.y));
        return out;
    }
};

}  // namespace

TEST(CTextLayout, DrawLabelPlacesIconAndText)
{
    struct Case {
        const char* name;
        unsigned align;
        const char* text;
        std::vector<std::string> drawn;
    } cases[] = {
        {"default row", 0x24, "ab", {"icon@0,14", "ab@16,12"}},
        {"icon after the text", 0x24 | TextLayout_IconEnd, "ab", {"icon@22,14", "ab@0,12"}},
        {"column, centred", TextLayout_IconAbove | 0x1, "ab", {"icon@45,0", "ab@42,18"}},
        {"column, icon last", TextLayout_IconAbove | TextLayout_IconEnd, "ab", {"icon@0,22", "ab@0,0"}},
        {"right bottom", 0x2 | 0x8, "ab", {"icon@67,27", "ab@83,23"}},
        {"empty text: icon alone", 0x24, "", {"icon@0,14"}},
        {"null text: nothing", 0x24, nullptr, {}},
        {"rotated", 0x24 | TextLayout_Vertical, "abc", {"icon@0,14", "abc@32,8"}},
        {"stacked", 0x24 | TextLayout_VerticalChina, "ab", {"icon@0,14", "a@16,4", "b@16,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelFixture f;
        EXPECT_EQ(f.Draw(c.align, c.text), c.drawn);
    }
}

TEST(CTextLayout, TextIsDrawnUnformattedAndStateReachesTheIcon)
{
    LabelFixture f;
    f.Draw(0x24 | TextLayout_Vertical, "abc", 3);
    ASSERT_EQ(f.painter.calls.size(), 1u);
    EXPECT_NE(f.painter.calls[0].op.find("Angle"), std::string::npos);
    // Rotated text goes through an angle call of about pi / 2 radians with format 0. The colour
    // and the state 3 given to DrawLabel reach the painter and the icon unchanged.
    EXPECT_FLOAT_EQ(f.painter.calls[0].angle, 1.5707964f);
    EXPECT_EQ(f.painter.calls[0].format, 0u);
    EXPECT_EQ(f.painter.calls[0].colour, 0x445566u);
    ASSERT_EQ(f.icon.paints.size(), 1u);
    EXPECT_EQ(f.icon.paints[0].state, 3u);
    RECT expected{0, 14, 10, 26};
    EXPECT_EQ(f.icon.paints[0].rect.right, expected.right);
    EXPECT_EQ(f.icon.paints[0].rect.bottom, expected.bottom);
}

TEST(CTextLayout, StackedTextWithoutAFontIsSkipped)
{
    LabelFixture f;
    f.surface.SelectFontObject(nullptr);
    // With no font selected, the stacked text is skipped but the icon is still drawn.
    EXPECT_EQ(f.Draw(0x24 | TextLayout_VerticalChina, "ab"), std::vector<std::string>{"icon@0,14"});
}

TEST(CTextLayout, LayoutStringSize)
{
    CTextLayout layout;
    // With no font, the width is 0.
    EXPECT_EQ(layout.GetLayoutStringSize(nullptr, "ab").cx, 0);
    GFont font;
    font.CreateFontObject("DejaVu Sans", 16, 0);
    SIZE flat = font.GetTextSize("abc", -1);
    ASSERT_GT(flat.cx, 0);
    layout.SetTextAlign(TextLayout_Vertical);
    SIZE turned = layout.GetLayoutStringSize(&font, "abc");
    // Rotated layout swaps the flat width and height. Stacked layout takes its width from
    // UtilsFont::GetStringSizeByVerChina and comes out taller than the flat text.
    EXPECT_EQ(turned.cx, flat.cy);
    EXPECT_EQ(turned.cy, flat.cx);
    layout.SetTextAlign(TextLayout_VerticalChina);
    SIZE stacked = layout.GetLayoutStringSize(&font, "abc");
    EXPECT_EQ(stacked.cx, UtilsFont::GetStringSizeByVerChina(&font, "abc").cx);
    EXPECT_GT(stacked.cy, flat.cy);
}
