/*
 * Tests the image, colour, solid-fill and legend node data by drawing them and checking the
 * result. Icon placement is read from FakeIcon's paint log. The colour and legend kinds are drawn
 * into a real 40 × 20 BGRA surface and inspected pixel by pixel. Kinds are made by class name
 * through CreateNodeData and set up with attribute strings whose names match regardless of case.
 */
#include "uicontrol/CNodeDataImage.h"
#include "uicontrol/CNodeDataLegend.h"

#include "support/RecordingTextPainter.h"
#include "surface/GSurface.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A 40 x 20 BGRA picture, transparent to begin with.
struct Picture {
    static constexpr int kWidth = 40, kHeight = 20;
    RecordingTextPainter painter;
    // Zero-filled, so a pixel counts as painted only once a draw has set its alpha byte.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(kWidth * kHeight * 4);
    // The stride is kWidth * 4 bytes at 32 bits per pixel, matching the offset that At computes.
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, &painter};

    void Draw(CNodeData& node, RECT rect = RECT{0, 0, kWidth, kHeight})
    {
        node.OnDrawNodeData(&surface, 0, rect, 0x00aabbcc, 0, nullptr);
    }
    // Blue, green, red, alpha.
    std::vector<int> At(int x, int y) const
    {
        // Row-major offset: pixel (x, y) starts at byte (y × 40 + x) × 4.
        const unsigned char* p = pixels.data() + (y * kWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Painted(int x, int y) const { return At(x, y)[3] != 0; }
};

std::unique_ptr<CNodeData> Create(const char* className)
{
    std::unique_ptr<CNodeData> node(CreateNodeData(nullptr, nullptr, className));
    EXPECT_NE(node, nullptr) << className;
    return node;
}

}  // namespace

TEST(CNodeDataImage, PlacesTheIconByTheFormat)
{
    // Traced for the 10 × 12 icon in a 100 × 50 cell: 0x2 gives left 100 − 10 = 90, 0x4 gives top
    // 50 − 12 = 38, and the centred cases give (100 − 10) / 2 = 45 and (50 − 12) / 2 = 19.
    struct Case {
        unsigned format;
        int x, y;
    } cases[] = {
        {0x0, 0, 0}, {0x8, 0, 0}, {0x4, 0, 38}, {0x2, 90, 0}, {0x6, 90, 38}, {0x5, 45, 19}, {0x1 | 0x2 | 0x8, 45, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        FakeIcon icon;
        CNodeDataImage image(&icon);
        // The node is drawn with state 2, yet the icon must be painted with state 0.
        image.OnDrawNodeData(nullptr, 2, RECT{0, 0, 100, 50}, 0, c.format, nullptr);
        ASSERT_EQ(icon.paints.size(), 1u);
        EXPECT_EQ(icon.paints[0].state, 0u);
        EXPECT_EQ(icon.paints[0].rect.left, c.x);
        EXPECT_EQ(icon.paints[0].rect.top, c.y);
        EXPECT_EQ(icon.paints[0].rect.right, c.x + 10);
        EXPECT_EQ(icon.paints[0].rect.bottom, c.y + 12);
        EXPECT_EQ(image.GetNodeAdaptWidth(nullptr), 10u);
        EXPECT_EQ(image.GetNodeAdaptHeight(nullptr), 12u);
    }
    auto empty = Create("CNodeDataImage");
    // An unknown icon name leaves the image with nothing to show: its adapt width is 0, and it is
    // still drawn once to exercise that path.
    empty->ShellNodeDataAttribute("icon", "no-such-image");
    EXPECT_EQ(empty->GetNodeAdaptWidth(nullptr), 0u);
    empty->OnDrawNodeData(nullptr, 0, RECT{0, 0, 10, 10}, 0, 0, nullptr);
}

TEST(CNodeDataImage, ColourKindsDrawTheParsedPackedColour)
{
    // "#ff0000" is red: packed 0x0000ff, its top (transparency) byte 0, so opaque.
    Picture swatch;
    auto colour = Create("cnodedatacolor");
    // "TEXT" sets the colour despite its case; the unparsable "color" that follows leaves it red.
    colour->ShellNodeDataAttribute("TEXT", "#ff0000");
    colour->ShellNodeDataAttribute("color", "not a colour");
    TnStringShortA64 printed;
    colour->GetPrintText(printed);
    // The printed form is the packed value in hex with no leading zeros, so 0x0000ff prints "ff".
    EXPECT_STREQ(printed.c_str(), "ff");
    ValuePack pack;
    colour->GetValueData(DataType_Int, pack);
    EXPECT_EQ(pack.integer, 0xff);
    swatch.Draw(*colour);
    EXPECT_EQ(swatch.At(20, 10), (std::vector<int>{0, 0, 255, 255})) << "a dot of radius 7 at the centre";
    EXPECT_FALSE(swatch.Painted(20, 1));
    EXPECT_FALSE(swatch.Painted(5, 10));

    Picture fill;
    auto solid = Create("CNodeDataSolidColor");
    // The first draw covers only rows 0 to 9 of the left part, and the green draw covers only x
    // from 10, so (5, 15) stays unpainted.
    fill.Draw(*solid, RECT{0, 0, 10, 10});
    EXPECT_EQ(fill.At(5, 5), (std::vector<int>{0, 0, 0, 255})) << "opaque black by default";
    solid->ShellNodeDataAttribute("Color", "#00ff00");
    // An unparsable value after a valid one keeps the green set just before.
    solid->ShellNodeDataAttribute("color", "nonsense");
    fill.Draw(*solid, RECT{10, 0, 40, 20});
    EXPECT_EQ(fill.At(39, 19), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_FALSE(fill.Painted(5, 15));

    Picture none;
    CNodeDataColor empty(0xff);
    // A rectangle of height 0 paints no pixel.
    none.Draw(empty, RECT{0, 0, 40, 0});
    EXPECT_FALSE(none.Painted(20, 0));
}

TEST(CNodeDataImage, LegendSamples)
{
    Picture middle;
    auto line = Create("CNodeDataLegendLine");
    // With no points set, the line runs across the middle.
    middle.Draw(*line);
    EXPECT_TRUE(middle.Painted(20, 10)) << "a horizontal line through the middle";
    EXPECT_FALSE(middle.Painted(20, 3));

    Picture diagonal;
    // With ends 0,0 and 1,1 the line crosses the 20 × 20 rect corner to corner, so it touches (3,
    // 3) and (10, 10) but not (16, 3).
    line->ShellNodeDataAttribute("PT1", "0,0");
    line->ShellNodeDataAttribute("pt2", "1, 1");
    line->ShellNodeDataAttribute("pt2", "7");  // one number sets nothing
    // A name the line itself does not use still reaches the base layout.
    line->ShellNodeDataAttribute("layout", "adapt, 8");
    diagonal.Draw(*line, RECT{0, 0, 20, 20});
    EXPECT_TRUE(diagonal.Painted(10, 10));
    EXPECT_TRUE(diagonal.Painted(3, 3));
    EXPECT_FALSE(diagonal.Painted(16, 3));
    ElementLayout layout;
    line->GetElementLayout(layout);
    EXPECT_EQ(layout.height, 8) << "every name also reaches the base";

    Picture mark;
    auto legend = Create("CNodeDataLegendMark");
    // A rect mark fills the centre but leaves the corner at (2, 2) bare.
    legend->ShellNodeDataAttribute("mark-type", "rect");
    mark.Draw(*legend, RECT{0, 0, 40, 20});
    EXPECT_TRUE(mark.Painted(20, 10));
    EXPECT_FALSE(mark.Painted(2, 2));
}
