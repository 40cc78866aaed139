/*
 * Tests the quote node data, which draw and edit values owned by the caller through references
 * instead of copies, so changing the caller's variable changes what is drawn and printed, and a
 * commit writes back into it. Number quotes take their precision from a second variable, and text
 * quotes get their colour and icon from callbacks. The layout quote draws the caller's
 * CTextLayout. QuoteFixture clears the painter log before each draw and returns only the texts of
 * that draw.
 */
#include "uicontrol/CNodeDataQuote.h"

#include "graphics/GFont.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

struct QuoteFixture {
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface{pixels, 4, 4, 16, 32, &painter};

    std::vector<std::string> Draw(CNodeData& node, RECT rect = RECT{0, 0, 100, 20})
    {
        painter.calls.clear();
        node.OnDrawNodeData(&surface, 0, rect, 0x777777, 0, nullptr);
        return painter.DrawnTexts();
    }
};

std::string Print(CNodeData& node)
{
    TnStringShortA64 out;
    node.GetPrintText(out);
    return out.c_str();
}

}  // namespace

TEST(CNodeDataQuote, NumbersFollowTheCallersVariables)
{
    QuoteFixture f;
    double value = 3.14159;
    int precision = 2;
    // Holds value and precision by reference; later assignments to either take effect at the next
    // draw.
    CNodeDataDoubleQuote number(value, precision, nullptr, nullptr);
    EXPECT_EQ(f.Draw(number), std::vector<std::string>{"3.14"});
    value = 2.5;
    precision = 3;
    EXPECT_EQ(f.Draw(number), std::vector<std::string>{"2.500"});
    EXPECT_EQ(Print(number), "2.500");
    ValuePack pack;
    // The text form ignores the precision and always uses six decimals, while the int form
    // truncates 2.5 to 2.
    number.GetValueData(DataType_Text, pack);
    EXPECT_STREQ(pack.text.c_str(), "2.500000");
    number.GetValueData(DataType_Int, pack);
    EXPECT_EQ(pack.integer, 2);
    number.OnSummitTarget(COMMIT_TEXT, "-7.25");
    EXPECT_DOUBLE_EQ(value, -7.25);

    int count = 5;
    CNodeDataIntQuote integer(count, nullptr, nullptr);
    // The parsed number is written straight into count.
    integer.EditorToNodeData("42");
    EXPECT_EQ(count, 42);
    count = -3;
    TnStringA edited;
    integer.NodeDataToEditor(edited);
    EXPECT_STREQ(edited.c_str(), "-3");
    EXPECT_EQ(f.Draw(integer), std::vector<std::string>{"-3"});
}

TEST(CNodeDataQuote, TextQuoteColourAndIconComeFromTheFunctions)
{
    QuoteFixture f;
    FakeIcon icon;
    std::string text = "ab";
    // The first callback supplies the icon on each draw, the second the text colour.
    CNodeDataTextQuote quote(text, [&icon]() -> GImageIconInfo* { return &icon; }, []() { return 0ul; });
    f.Draw(quote);
    ASSERT_EQ(f.painter.calls.size(), 1u);
    EXPECT_EQ(f.painter.calls[0].colour, 0u) << "the function's 0 wins over the host's colour";
    // Narrowed by 2, icon first, gap 4.
    EXPECT_EQ(f.painter.calls[0].x, 2 + 10 + 4);
    ASSERT_EQ(icon.paints.size(), 1u);
    EXPECT_EQ(icon.paints[0].rect.left, 2);

    text = "changed";
    EXPECT_EQ(f.Draw(quote), std::vector<std::string>{"changed"});
    // A zero-width rectangle (left and right both 5) draws no text.
    EXPECT_TRUE(f.Draw(quote, RECT{5, 5, 5, 30}).empty()) << "empty rectangle";
    quote.EditorToNodeData("12abc");
    EXPECT_EQ(text, "12abc");
    ValuePack pack;
    quote.GetValueData(DataType_Int, pack);
    // The int form reads the leading digits, so "12abc" gives 12.
    EXPECT_EQ(pack.integer, 12);
    // With no font, the text adds nothing and the width is only the icon's 10.
    EXPECT_EQ(quote.GetNodeAdaptWidth(nullptr), 10u) << "no font: the icon only";
}

TEST(CNodeDataQuote, TextLayoutQuoteDrawsTheCallersLayout)
{
    QuoteFixture f;
    CTextLayout layout;
    TnStringA text("ab");
    CNodeDataTextLayoutQuote quote(layout, text);
    EXPECT_EQ(f.Draw(quote), std::vector<std::string>{"ab"});
    EXPECT_EQ(f.painter.calls[0].x, 0);
    layout.SetTextAlign(0x2 | 0x24);
    text = "abcd";
    f.Draw(quote);
    ASSERT_EQ(f.painter.calls.size(), 1u);
    EXPECT_EQ(f.painter.calls[0].text, "abcd");
    // 100 − 32 − 1 puts the right edge of the 32-wide "abcd" one pixel inside the 100-wide rect.
    EXPECT_EQ(f.painter.calls[0].x, 100 - 32 - 1);
    quote.EditorToNodeData("9");
    EXPECT_STREQ(text.c_str(), "9");
    EXPECT_EQ(Print(quote), "9");
}

TEST(CNodeDataQuote, AdaptiveSizesWithIcons)
{
    FakeIcon icon;
    CTextLayout layout;
    TnStringA text("");
    CNodeDataTextLayoutQuote quote(layout, text);
    GFont font;  // no face: measures (0, 0)
    EXPECT_EQ(quote.GetNodeAdaptWidth(&font), 0u);
    layout.SetControlIcon(&icon);
    // An icon beside the text adds its width 10 and a gap of 4; the height stays 0 because the
    // icon sits to the side.
    EXPECT_EQ(quote.GetNodeAdaptWidth(&font), 10u + 4);
    EXPECT_EQ(quote.GetNodeAdaptHeight(&font), 0u);
    layout.SetTextAlign(TextLayout_IconAbove);
    // With the icon above, the width drops to 0 and the height becomes the icon's 12 plus the gap
    // 4.
    EXPECT_EQ(quote.GetNodeAdaptWidth(&font), 0u);
    EXPECT_EQ(quote.GetNodeAdaptHeight(&font), 12u + 4);

    GImageIconInfo* held = nullptr;
    // Holds the pointer variable by reference, so it reports 0 while held is null and 12 once held
    // points to the icon.
    CNodeDataImageQuote image(held);
    EXPECT_EQ(image.GetNodeAdaptWidth(nullptr), 0u);
    held = &icon;
    EXPECT_EQ(image.GetNodeAdaptHeight(nullptr), 12u);
    QuoteFixture f;
    f.Draw(image, RECT{7, 9, 100, 100});
    ASSERT_EQ(icon.paints.size(), 1u);
    EXPECT_EQ(icon.paints[0].rect.left, 7);
    // The icon is drawn at its own size from the rect's top-left: left 7, bottom 9 + 12.
    EXPECT_EQ(icon.paints[0].rect.bottom, 9 + 12);
    EXPECT_STREQ(image.GetObjectClassName(), "CNodeData");
}
