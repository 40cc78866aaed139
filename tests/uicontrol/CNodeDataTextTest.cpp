/*
 * Checks the text, number, bar and enum node-data kinds. It covers how they parse committed text,
 * print it and report int, number and text values. It also covers how they draw into a cell, react
 * to attributes, compare and save. CellFixture draws a node into a zeroed 40x20 32-bit buffer
 * whose text calls go to a RecordingTextPainter, and keeps only the text calls. Painted reads the
 * buffer back, so bar fills can be checked by pixel.
 */
#include "uicontrol/CNodeDataNumber.h"
#include "uicontrol/CNodeDataText.h"

#include "graphics/UtilsColor.h"
#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

struct CellFixture {
    static constexpr int kWidth = 40, kHeight = 20;
    RecordingTextPainter painter;
    // Zeroed so that any nonzero byte at a pixel can only have come from the draw.
    unsigned char pixels[kWidth * kHeight * 4] = {};
    // Stride is 40 * 4 = 160 bytes, matching the 4-byte pixel offsets that Painted computes.
    GSurface surface{pixels, kWidth, kHeight, kWidth * 4, 32, &painter};

    std::vector<RecordingTextPainter::Call> Draw(CNodeData& node, unsigned format = 0)
    {
        // Cleared first so each Draw returns only the calls of this draw, even when one fixture
        // draws several times.
        painter.calls.clear();
        // 0x00aabbcc is the host colour; the colour test expects a node with no colour attribute
        // to draw in it.
        node.OnDrawNodeData(&surface, 0, RECT{0, 0, kWidth, kHeight}, 0x00aabbcc, format, nullptr);
        std::vector<RecordingTextPainter::Call> drawn;
        // Clip-rect calls are dropped so index 0 is always the first text call.
        for (const auto& call : painter.calls)
            if (call.op != "SetPainterClipRect")
                drawn.push_back(call);
        return drawn;
    }
    bool Painted(int x, int y) const
    {
        // Four bytes per pixel, row-major: pixel (10, 10) starts at (10 * 40 + 10) * 4 = 1640.
        const unsigned char* p = pixels + (y * kWidth + x) * 4;
        return p[0] || p[1] || p[2] || p[3];
    }
};

// Collects GetPrintText into a std::string so the cases can compare it with ==.
std::string Print(CNodeData& node)
{
    TnStringShortA64 out;
    node.GetPrintText(out);
    return out.c_str();
}

}  // namespace

TEST(CNodeDataText, KindsPrintEditAndGiveValues)
{
    struct Case {
        const char* className;
        const char* edited;
        std::string printed;
        int64_t integer;
        double number;
    } cases[] = {
        {"CNodeDataText", "12.5", "12.5", 12, 12.5},
        {"cnodedataint", "7*6", "42", 42, 42.0},
        {"CNodeDataDouble", "1.7", "1.700000", 1, 1.7},
        {"CNodeDataBarOfPercent", "-2.5", "-2.500000", -2, -2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The lowercase "cnodedataint" must still create a node, so lookup by class name is
        // expected to ignore case.
        std::unique_ptr<CNodeData> node(CreateNodeData(nullptr, nullptr, c.className));
        ASSERT_NE(node, nullptr);
        // For the int kind the committed "7*6" is expected to come back as 42, not as the typed
        // text.
        node->OnSummitTarget(COMMIT_TEXT, c.edited);
        EXPECT_EQ(Print(*node), c.printed);
        ValuePack pack;
        // One pack is filled by three calls; each call is expected to set only its own field, so
        // all three survive.
        node->GetValueData(DataType_Int, pack);
        node->GetValueData(DataType_Number, pack);
        node->GetValueData(DataType_Text, pack);
        // Integers truncate toward zero: 1.7 gives 1 and -2.5 gives -2.
        EXPECT_EQ(pack.integer, c.integer);
        EXPECT_DOUBLE_EQ(pack.number, c.number);
        EXPECT_EQ(std::string(pack.text.c_str()), c.printed);
        TnStringA editor;
        node->NodeDataToEditor(editor);
        EXPECT_EQ(std::string(editor.c_str()), c.printed);
    }
    CNodeDataDouble huge(1e300);
    ValuePack pack;
    // 1e300 is past any int, and the result is expected to be clamped to INT_MAX.
    huge.GetValueData(DataType_Int, pack);
    EXPECT_EQ(pack.integer, INT_MAX) << "held inside int";
}

TEST(CNodeDataText, ColourMarkerByteDependsOnTheKind)
{
    uint32_t red = 0;
    ASSERT_TRUE(UtilsColor::ParseStringToColor("#ff0000", &red));
    struct Case {
        const char* name;
        std::shared_ptr<CNodeDataText> node;
        uint32_t drawn;
    } cases[] = {
        {"text keeps the marker", std::make_shared<CNodeDataText>("ab"), (red | 0xff000000u)},
        {"aligned text drops it", std::make_shared<CNodeDataTextAlign>("ab"), (red & 0xffffffu)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellFixture f;
        EXPECT_EQ(f.Draw(*c.node)[0].colour, 0x00aabbccu) << "no colour: the host's";
        // Attribute names ignore case; the unparsable "not a colour" that follows is expected to
        // leave red in place.
        c.node->ShellNodeDataAttribute("COLOR", "#ff0000");
        c.node->ShellNodeDataAttribute("color", "not a colour");
        auto drawn = f.Draw(*c.node);
        ASSERT_EQ(drawn.size(), 1u);
        // The same red is expected with the top byte set to 0xff for plain text and cleared for
        // aligned text.
        EXPECT_EQ(drawn[0].colour, c.drawn);
    }
}

TEST(CNodeDataText, PrefixPlacesIconThenTextInTheNarrowedRect)
{
    CellFixture f;
    FakeIcon icon;
    CNodeDataText text("ab");
    text.SetTextStyle(&icon, 0);
    auto drawn = f.Draw(text, 0x2 | 0x4);
    ASSERT_EQ(drawn.size(), 1u);
    // Narrowed to 2..38; icon 10 + gap 4 + text 16 = 30, right-aligned with a 1-pixel margin.
    EXPECT_EQ(drawn[0].x, 38 - 30 - 1 + 14);
    // Text is 16 px high, so vertical centring in the 20-px cell puts it at (20 - 16) / 2 = 2.
    EXPECT_EQ(drawn[0].y, (20 - 16) / 2);
    ASSERT_EQ(icon.paints.size(), 1u);
    // The icon starts at 38 - 30 - 1 = 7, and the text 10 + 4 = 14 px after it at 21.
    EXPECT_EQ(icon.paints[0].rect.left, 38 - 30 - 1);
    EXPECT_EQ(icon.paints[0].state, 0u);

    CNodeDataTextAlign aligned("ab");  // icon above, centred both ways
    aligned.SetTextStyle(&icon, 0);
    drawn = f.Draw(aligned);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, (40 - 16) / 2);
    // The icon, gap and text stack to 12 + 6 + 16 = 34, taller than 20. So the block starts at (20
    // - 34) / 2 = -7 and the text sits at -7 + 18 = 11.
    EXPECT_EQ(drawn[0].y, (20 - (12 + 6 + 16)) / 2 + 12 + 6);
}

TEST(CNodeDataText, NumbersBarAndEnumDrawing)
{
    struct Case {
        const char* name;
        std::shared_ptr<CNodeData> node;
        std::string text;
        bool barInterior;
    } cases[] = {
        {"int", std::make_shared<CNodeDataInt>(-5), "-5", false},
        {"double", std::make_shared<CNodeDataDouble>(0.25), "0.250000", false},
        {"full bar", std::make_shared<CNodeDataBarOfPercent>(1.7), "100%", true},
        {"empty bar", std::make_shared<CNodeDataBarOfPercent>(-0.2), "0%", false},
        {"bar", std::make_shared<CNodeDataBarOfPercent>(0.374), "37%", false},
        {"enum shows its name",
         std::make_shared<CNodeDataEnum>(2, [](int v) { return TnStringA(v == 2 ? "two" : ""); }), "two", false},
        {"enum falls back", std::make_shared<CNodeDataEnum>(3, [](int v) { return TnStringA(v == 2 ? "two" : ""); }),
         "3", false},
        {"enum text",
         std::make_shared<CNodeDataEnumText>("k", [](TnStringA& t) { return TnStringA(t.compare("k") ? "" : "key"); }),
         "key", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellFixture f;
        // Every kind, bar included, is expected to draw exactly one text call.
        auto drawn = f.Draw(*c.node);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.text);
        // The bar spans 2..38 on rows 4..15; its fill reaches x = 30 only when nearly full.
        EXPECT_EQ(f.Painted(30, 10), c.barInterior);
    }
    CellFixture f;
    CNodeDataBarOfPercent bar(0.5);
    f.Draw(bar);
    // A half bar still fills x = 10, while only the 100% case reaches x = 30.
    EXPECT_TRUE(f.Painted(10, 10));
}

TEST(CNodeDataText, AttributesRandCompareAndSaving)
{
    CNodeDataInt integer;
    // "RAND" sets a random value, which only has to be non-negative.
    integer.ShellNodeDataAttribute("TEXT", "RAND");
    EXPECT_GE(integer.GetValue(), 0);
    integer.ShellNodeDataAttribute("layout", "10, 20");
    ElementLayout layout;
    integer.GetElementLayout(layout);
    // The layout attribute is expected to reach the base element layout, giving a fixed width.
    EXPECT_EQ(layout.widthMode, SizeMode_Fixed) << "numbers pass layout to the base";
    for (int i = 0; i < 20; ++i) {
        CNodeDataDouble number;
        number.ShellNodeDataAttribute("text", "rand");
        double hundredths = number.GetValue() * 100;
        EXPECT_GE(number.GetValue(), 0.01);
        EXPECT_LE(number.GetValue(), 1.0);
        // Each random double lies in 0.01..1 and is a whole number of hundredths.
        EXPECT_NEAR(hundredths, static_cast<int>(hundredths + 0.5), 1e-9);
    }

    CNodeDataText text("ABC");
    // The second argument 1 makes the compare ignore case; 0 keeps case.
    EXPECT_EQ(text.Compare("abc", 1), 0);
    EXPECT_NE(text.Compare("abc", 0), 0);
    EXPECT_NE(text.Compare(nullptr, 1), 0);

    XMLItemA node;
    text.OnSaveConfigSetting(&node);
    // Without a colour, saving writes exactly two attributes.
    EXPECT_EQ(node.AttrbuteCount(), 2u) << "no colour: class and text only";
    TnStringA value;
    ASSERT_TRUE(node.FindAttribute("class", value));
    EXPECT_STREQ(value.c_str(), "CNodeDataText");
    text.ShellNodeDataAttribute("color", "#0000ff");
    XMLItemA coloured;
    text.OnSaveConfigSetting(&coloured);
    ASSERT_TRUE(coloured.FindAttribute("color", value));
    EXPECT_EQ(value.c_str()[0], '0');
    // The saved colour is expected as a 10-character string that begins with '0'.
    EXPECT_EQ(std::string(value.c_str()).size(), 10u);
    // A null target must simply be tolerated.
    text.OnSaveConfigSetting(nullptr);
}
