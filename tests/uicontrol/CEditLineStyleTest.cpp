/*
 * Exercises the line-edit style. ShellLineAttribute parses named attributes into flags, alignment,
 * value range, limits and padding, and a subclass records each flag change that reaches
 * OnChangeUpdate. The style is built over a 100 by 30 rectangle at (10, 20) with no font.
 */
#include "uicontrol/CEditLineStyle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// Each kind passed to OnChangeUpdate is recorded, so tests can check which changes were reported
// and in what order.
struct NotedStyle : CEditLineStyle {
    RECT rect{10, 20, 110, 50};
    std::vector<unsigned> changes;
    NotedStyle() : CEditLineStyle(0, &rect, nullptr) {}
    void OnChangeUpdate(unsigned kind) override { changes.push_back(kind); }
};

}  // namespace

TEST(CEditLineStyle, InputTypeListsSetAndClear)
{
    // The lists accept ';', ',' and '|' as dividers. A '+' prefix is ignored, while '-' and '~'
    // clear. Unknown names are skipped, and TextModified cannot be set by name.
    struct Case {
        const char* name;
        const char* value;
        uint32_t set, clear;
    } cases[] = {
        {"set, clear with minus, plus skipped", "Decimal; -ReadOnly | +Uppercase", EditDecimal | EditUppercase, EditReadOnly},
        {"names in any case", "decimal,  ~ ShowLineNumber", EditDecimal, ShowLineNumber},
        {"unknown names skipped", "Nothing,Password", EditPassword, 0},
        {"run-time bit has no name", "TextModified", 0, TextModified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotedStyle style;
        // ReadOnly is set first, so a "-ReadOnly" in the list can be seen clearing it.
        style.ModifyTextFlags(EditReadOnly, 0);
        style.ShellLineAttribute("input-type", c.value);
        EXPECT_EQ(style.GetTextFlags() & c.set, c.set);
        EXPECT_EQ(style.GetTextFlags() & c.clear, 0u);
    }
    NotedStyle style;
    // A fresh style starts with ShowLineNumber and ShowLineMark set.
    EXPECT_EQ(style.GetTextFlags(), uint32_t(ShowLineNumber | ShowLineMark));
    // The attribute name is matched without case. Clearing one flag and setting word wrap gives
    // two notifications, of kinds 2 and 3.
    style.ShellLineAttribute("INPUT-TYPE", "-ShowLineNumber,wordwarp");
    EXPECT_EQ(style.changes, (std::vector<unsigned>{2, 3}));
    // A ModifyTextFlags call in mode 2 records no notification.
    style.ModifyTextFlags(EditWordWarp, 2);
    EXPECT_EQ(style.changes.size(), 2u);
    EXPECT_EQ(style.IsTetxFlags(0x5), 0);
}

TEST(CEditLineStyle, AttributesReadNumbersAndAlignment)
{
    NotedStyle style;
    EXPECT_EQ(style.GetTextAlign(), 5u);
    style.ShellLineAttribute("text-align", "right");
    EXPECT_EQ(style.GetTextAlign(), 34u);
    // A single number sets only the minimum and leaves the range inactive, while two numbers
    // activate it.
    style.ShellLineAttribute("input-range", "7");
    EXPECT_EQ(style.GetValueMin(), 7);
    EXPECT_FALSE(style.IsRangeActive());
    style.ShellLineAttribute("input-range", "-1.5,2.5");
    EXPECT_TRUE(style.IsRangeActive());
    EXPECT_EQ(style.GetValueMax(), 2.5);
    style.ShellLineAttribute("allow-max-count", "12");
    // A hex group count of 0 reads back as -1.
    style.ShellLineAttribute("hex-group-count", "0");
    style.ShellLineAttribute("precision", "3");
    style.ShellLineAttribute("undo-size", "5");
    EXPECT_EQ(style.GetLimitMaxCount(), 12);
    EXPECT_EQ(style.GetHexGroupCount(), -1);
    EXPECT_EQ(style.GetPercision(), 3);
    EXPECT_EQ(style.GetUndoSize(), 5);
    style.ShellLineAttribute("text-padding", "1,2,3");
    EXPECT_EQ(style.GetTextPadding().left, 1);
    EXPECT_EQ(style.GetTextPadding().top, 2);
    EXPECT_EQ(style.GetTextPadding().right, 3);
    EXPECT_EQ(style.GetTextPadding().bottom, 0);
    RECT view{};
    // The view is the rectangle less the padding: left 10 + 1 = 11, right 110 - 3 = 107.
    ASSERT_EQ(style.GetRectTextView(view), 1);
    EXPECT_EQ(view.left, 11);
    EXPECT_EQ(view.right, 107);
    // A negative line spacing is clamped to 0.
    style.SetLineSpacingHeight(-4);
    EXPECT_EQ(style.GetLineSpacingHeight(), 0);
}
