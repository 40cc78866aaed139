/*
 * Checks CNodeHtmlTextData, which parses html markup into label runs (text, style, size, colour,
 * line breaks) and draws, aligns and measures them. HtmlFixture turns font selection off and sets
 * the alignment before parsing, so parsing and drawing use the settings each case needs. Draw
 * clears the recorded calls and returns non-empty text runs as "text@x,y". RefreshCounter counts
 * OnRefreshHtml calls to show which edits trigger a refresh.
 */
#include "uicontrol/CNodeHtmlTextData.h"

#include "graphics/GFont.h"
#include "graphics/UtilsColor.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// Runs drawn in the surface's font (select font off), so sizes come from the recording painter's
// 8x16 cells at the first draw.
struct HtmlFixture {
    RecordingTextPainter painter;
    unsigned char pixels[4 * 4 * 4] = {};
    // The surface is 4x4 pixels with a 16-byte stride; positions are read from the painter's
    // records, not from pixels.
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    GFont current;  // only addresses matter: the painter measures
    GFont parsedWith;
    CNodeHtmlTextData html;

    explicit HtmlFixture(const char* text, unsigned align = 0)
    {
        surface.SelectFontObject(&current);
        html.SetSelectFontWhenDraw(0);
        html.SetAlign(align);
        html.SetHtmlText(text, &parsedWith);
    }
    // Texts with their positions, empty break runs left out.
    std::vector<std::string> Draw(RECT rect)
    {
        painter.calls.clear();
        // Draws in host colour 0x111111 with format 0.
        html.OnDrawNodeData(&surface, 0, rect, 0x111111, 0, nullptr);
        std::vector<std::string> drawn;
        for (const auto& call : painter.calls)
            if (!call.text.empty())
                drawn.push_back(call.text + "@" + std::to_string(call.x) + "," + std::to_string(call.y));
        return drawn;
    }
};

struct RefreshCounter : CNodeHtmlTextData {
    int refreshes = 0;
    // Only counts; it does not call the base, so a refresh does nothing else here.
    void OnRefreshHtml() override { ++refreshes; }
};

}  // namespace

TEST(CNodeHtmlTextData, BoldBreakFontExampleGivesThreeRunsOnTwoLines)
{
    HtmlFixture f("<html><b>Hello</b><br/><font size=\"12\" color=\"#ff0000\">world</font></html>");
    // The bold run, the break and the font run make three; the break is a run with empty text.
    ASSERT_EQ(f.html.LabelCounts(), 3);
    const LabelItem* hello = f.html.GetItem(0);
    const LabelItem* br = f.html.GetItem(1);
    const LabelItem* world = f.html.GetItem(2);
    EXPECT_STREQ(hello->text.c_str(), "Hello");
    EXPECT_EQ(hello->style, GFont::kBold);
    EXPECT_EQ(hello->colour, 0xff124578u);
    EXPECT_EQ(br->lineBreak, 1);
    EXPECT_TRUE(br->text.is_empty());
    EXPECT_STREQ(world->text.c_str(), "world");
    EXPECT_EQ(world->style, 0u) << "the font element is b's sibling";
    EXPECT_EQ(world->fontSize, 12);
    uint32_t red = 0;
    ASSERT_TRUE(UtilsColor::ParseStringToColor("#ff0000", &red));
    EXPECT_EQ(world->colour, red);

    // Alignment 0 puts "Hello" at the rect's corner (10, 20); the break moves "world" one 16-px
    // line down to 36.
    EXPECT_EQ(f.Draw(RECT{10, 20, 200, 100}), (std::vector<std::string>{"Hello@10,20", "world@10,36"}));
    SIZE size = f.html.AdaptSize();
    EXPECT_EQ(size.cx, 5 * 8);
    // The widest line is 5 characters * 8 = 40 px, and two lines * 16 = 32 px.
    EXPECT_EQ(size.cy, 2 * 16);
}

TEST(CNodeHtmlTextData, RootMustBeHtmlAndMarkupMustParse)
{
    struct Case {
        const char* text;
        int runs;
    } cases[] = {
        {"<p><b>x</b></p>", 0},
        {"<xhtml><b>x</b></xhtml>", 1},
        {"<HTML>root text ignored<i>y</i></HTML>", 1},
        {"<html><b>unclosed</html", 0},
        {"", 0},
        {"<html><q>unknown <b>inner</b></q></html>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HtmlFixture f(c.text);
        // The root must be html in any case or xhtml, text directly in the root is dropped, and
        // malformed or empty input gives no runs. Text inside an unknown element is still kept.
        EXPECT_EQ(f.html.LabelCounts(), c.runs);
    }
}

TEST(CNodeHtmlTextData, AlignmentPlacesEachLineAndTheBlock)
{
    const char* text = "<html><b>abcd</b><br/><i>ab</i></html>";
    struct Case {
        unsigned align;
        std::vector<std::string> drawn;
    } cases[] = {
        {0x0, {"abcd@0,0", "ab@0,16"}},
        {0x1, {"abcd@34,0", "ab@42,16"}},         // each line centred in 100
        {0x2, {"abcd@68,0", "ab@84,16"}},
        {0x4, {"abcd@0,18", "ab@0,34"}},          // block of 32 centred in 68
        {0x2 | 0x8, {"abcd@68,36", "ab@84,52"}},  // the default: right, bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        HtmlFixture f(text, c.align);
        // Line widths are 32 and 16 px. Centred in 100 they land at (100 - 32) / 2 = 34 and (100 -
        // 16) / 2 = 42, and right-aligned at 68 and 84. Vertical centring puts the 32-px block at
        // (68 - 32) / 2 = 18; bottom alignment puts it at 68 - 32 = 36.
        EXPECT_EQ(f.Draw(RECT{0, 0, 100, 68}), c.drawn);
    }
}

TEST(CNodeHtmlTextData, WrapHeightSplitsARunOnce)
{
    GFont font;
    font.CreateFontObject("DejaVu Sans", 16, 0);
    SIZE one = font.GetTextSize("a", 1);
    ASSERT_GT(one.cx, 0);
    CNodeHtmlTextData html;
    // Uses a real font, so widths come from the font rather than the 8x16 painter.
    html.Addlabel("aaaa", 0, &font, nullptr);
    html.Addlabel("aaaa", 0, &font, nullptr);
    int run = font.GetTextSize("aaaa", -1).cx;
    EXPECT_EQ(html.AdaptFixedWidth(2 * run + 1), one.cy) << "both fit";
    // One run plus two characters of room is expected to split the second run once, giving two
    // lines.
    EXPECT_EQ(html.AdaptFixedWidth(run + one.cx * 2), 2 * one.cy) << "second run split once";
    // Width 0 is expected to leave a blank first line and put the rest on two more, three in
    // total.
    EXPECT_EQ(html.AdaptFixedWidth(0), 3 * one.cy) << "blank first line, then the rest";
    CNodeHtmlTextData empty;
    EXPECT_EQ(empty.AdaptFixedWidth(100), 0);
    EXPECT_EQ(empty.AdaptSize().cx, 0);
}

TEST(CNodeHtmlTextData, ValueEditingAndRefresh)
{
    GFont font;
    RefreshCounter html;
    html.Addlabel("12", 0, &font, nullptr);
    html.Addlabel("x", 0, &font, "ignored-link");
    html.Addlabel("12", 0, &font, nullptr);
    html.Addlabel("", 0, &font, nullptr);
    html.Addlabel("y", 0, nullptr, nullptr);
    // The empty text and the run with no font are not added, leaving 3 runs; the link argument
    // does not stop a run.
    EXPECT_EQ(html.LabelCounts(), 3);
    EXPECT_EQ(html.FindItem("12", 0), 0);
    // A second argument of 1 makes the search ignore case.
    EXPECT_EQ(html.FindItem("X", 1), 1);
    EXPECT_EQ(html.FindItem("X", 0), -1);
    EXPECT_EQ(html.FindItem(nullptr, 0), -1);

    ValuePack value;
    value.integer = 7;
    html.GetValueData(DataType_Int, value);
    // With no data index set, the pack keeps its 7 and edits are ignored.
    EXPECT_EQ(value.integer, 7) << "no data index yet";
    html.EditorToNodeData("ignored");
    EXPECT_EQ(html.refreshes, 0);

    // Index 2 is the third run, whose "12" later becomes "2.5" in the printed "12x2.5".
    html.SetDataIndex(2);
    html.GetValueData(DataType_Int, value);
    EXPECT_EQ(value.integer, 12);
    html.EditorToNodeData("12");
    EXPECT_EQ(html.refreshes, 0) << "same text";
    html.OnSummitTarget(COMMIT_TEXT, "2.5");
    // Only a real change of text refreshes.
    EXPECT_EQ(html.refreshes, 1);
    html.GetValueData(DataType_Number, value);
    EXPECT_DOUBLE_EQ(value.number, 2.5);
    TnStringShortA64 printed;
    html.GetPrintText(printed);
    EXPECT_STREQ(printed.c_str(), "12x2.5");
    html.Clear(1);
    // Clear is expected to drop every run and refresh once.
    EXPECT_EQ(html.refreshes, 2);
    EXPECT_EQ(html.LabelCounts(), 0);
}

TEST(CNodeHtmlTextData, AttributesTakeNoLayout)
{
    HtmlFixture f("<html><b>ab</b></html>");
    f.html.ShellNodeDataAttribute("layout", "10, 10");
    ElementLayout layout;
    f.html.GetElementLayout(layout);
    // The layout attribute is ignored here, and the width stays Fill.
    EXPECT_EQ(layout.widthMode, SizeMode_Fill);
    f.html.ShellNodeDataAttribute("Text-Align", "center");  // 0x20 | centre, top
    // The 16-px "ab" centred in 100 lands at 42 and, aligned to the top, at y = 0.
    EXPECT_EQ(f.Draw(RECT{0, 0, 100, 50}), std::vector<std::string>{"ab@42,0"});
}
