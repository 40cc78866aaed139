#include "uicontrol/CLabelUI.h"

#include "graphics/GFont.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/ControlProbe.h"
#include "uicontrol/FakeIcon.h"
#include "surface/GSurface.h"
#include "support/RecordingTextPainter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// A font cache for the labels' default font (text measured in DejaVu Sans).
struct FontScope {
    CResourceFont fonts;
    FontScope() { InstallResourceFont(&fonts); }
    ~FontScope() { InstallResourceFont(nullptr); }
};

struct LabelFixture : ::testing::Test {
    FontScope fonts;
    RegistryScope registry;
    RecordingManager manager;
    CLabelUI label;
    FakeIcon icon;  // 10 x 12
    void SetUp() override { label.Create(&manager, "label", "", 0, RECT{0, 0, 200, 40}, nullptr, 0); }
};

}  // namespace

// Alignment words apply in order to the current word (0x24: left, vertically centred, single line).
TEST_F(LabelFixture, TextAlignWordsApplyInOrder)
{
    struct Case {
        const char* value;
        unsigned align;
    };
    const Case cases[] = {{"right", 0x26}, {"left", 0x24}, {"hcenter|bottom", 0x29}, {"top,left", 0x20}};
    EXPECT_EQ(label.GetTextAlign(), 0x24u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        label.ShellAttribute("text-align", c.value);
        EXPECT_EQ(label.GetTextAlign(), c.align);
    }
}

TEST_F(LabelFixture, IconIntervalIsEvaluatedAndNeverNegative)
{
    struct Case {
        const char* value;
        int gap;
    };
    const Case cases[] = {{"-3", 0}, {"10", 10}, {"2*4", 8}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        label.ShellAttribute("icon-interval", c.value);
        EXPECT_EQ(label.m_iconInterval, c.gap);
    }
}

// The adapt size is the text's plus the icon and a fixed gap of 4, in the layout's direction.
TEST_F(LabelFixture, AdaptsToTextAndIcon)
{
    label.SetControlIcon(&icon);
    EXPECT_EQ(label.LayoutAdaptWidth(0), 10 + 4) << "an icon alone";
    EXPECT_GE(label.LayoutAdaptHeight(0), 12);

    label.SetControlText("Wide text", 0);
    const SIZE text = label.GetLayoutStringSize(label.GetFont(), "Wide text");
    ASSERT_GT(text.cx, 0);
    EXPECT_EQ(label.LayoutAdaptWidth(0), text.cx + 10 + 4);
    EXPECT_EQ(label.LayoutAdaptHeight(0), text.cy);

    label.m_textAlign |= TextLayout_IconAbove;
    EXPECT_EQ(label.LayoutAdaptWidth(0), text.cx);
    EXPECT_EQ(label.LayoutAdaptHeight(0), text.cy + 12 + 4);

    // A larger minimum adapt text replaces the whole measured size.
    label.SetControlIcon(nullptr);
    label.m_textAlign &= ~unsigned(TextLayout_IconAbove);
    label.SetAdaptMinText("A much wider minimum text");
    EXPECT_GT(label.LayoutAdaptWidth(0), text.cx);
}

// An icon-only label draws its icon alone, placed by the alignment with no gap; text goes to
// the surface's painter in the text colour.
TEST_F(LabelFixture, PaintsIconAloneOrBesideText)
{
    unsigned char pixels[4 * 4 * 4] = {};
    RecordingTextPainter painter;
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    label.SetControlIcon(&icon);
    label.ShellAttribute("text-align", "right");
    label.DoPaint(&surface, nullptr);
    ASSERT_EQ(icon.paints.size(), 1u);
    EXPECT_EQ(icon.paints[0].rect.right, 200 - 1) << "one pixel left at the right edge";
    EXPECT_TRUE(painter.DrawnTexts().empty());

    label.SetControlText("ab", 0);
    label.DoPaint(&surface, nullptr);
    ASSERT_EQ(painter.DrawnTexts(), std::vector<std::string>{"ab"});
    EXPECT_EQ(painter.calls.back().colour, 0x454545u);
    EXPECT_LT(icon.paints[1].rect.right, painter.calls.back().x) << "the icon comes first";
}

TEST_F(LabelFixture, IsSkippedByHitTestingUnlikeButtons)
{
    CButtonUI button;
    button.Create(&manager, "button", "", 0, RECT{0, 50, 200, 90}, nullptr, 0);
    EXPECT_TRUE(label.IsHasControlFlags(StaticState));
    EXPECT_EQ(label.HitTestControl(POINT{10, 10}), nullptr);
    EXPECT_EQ(button.HitTestControl(POINT{10, 60}), &button);
}

TEST_F(LabelFixture, ClonesOnlyFromLabels)
{
    CLabelUI source;
    source.SetControlIcon(&icon);
    source.ShellAttribute("text-align", "right");
    source.SetControlText("copied", 0);
    CControlUI plain;
    plain.SetControlText("not copied", 0);

    label.CloneAttribute(&plain);
    EXPECT_STREQ(label.Text(), "");
    label.CloneAttribute(&source);
    EXPECT_EQ(label.GetGImageIconInfo(), &icon);
    EXPECT_EQ(label.GetTextAlign(), 0x26u);
    EXPECT_STREQ(label.Text(), "copied");
}
