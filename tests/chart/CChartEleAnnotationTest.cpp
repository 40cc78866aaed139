/*
 * Tests annotation elements (text, image, legend box, axis marker and cross line) by setting their
 * attributes as strings, painting each into a 460 x 340 RecordingSurface and checking the recorded
 * positions, colours and texts. Standalone elements sit on a plain CChartCoordinate, whose values
 * are pixels. The other elements are loaded from XML inside one container series by a
 * ChartElementView, which resolves their Coord names and lets the test fetch each element by name.
 */
#include "chart/CChartEleAnnotation.h"

#include "graphics/GImage.h"
#include "support/ChartElementView.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <string>

using namespace TNC;

namespace {

// Wraps element XML in a container series named s, the form ChartElementView::Load is given in
// these tests.
std::string Series(const std::string& elements)
{
    return R"(<CChartSeries class="CChartSeriesContain" name="s">)" + elements + "</CChartSeries>";
}

// Paints over the whole surface as the area, with a default colour unless the test passes a series
// colour.
RecordingSurface Paint(CChartElement* element, const GColor& colour = GColor())
{
    RecordingSurface s(460, 340);
    element->DoPaintElement(&s, colour, RECT{0, 0, 460, 340}, nullptr);
    return s;
}

}  // namespace

TEST(CChartEleText, AlignOffsetAndUprightText)
{
    struct Case {
        const char* align;  // null: not given
        unsigned format;
    };
    // Without align the format is 5. Each given word yields 32 plus its bits, so right|vcenter ORs
    // in 0x2 and 0x4. "vertical" adds 0x400000, and that bit sends the text through
    // PaintTextAngle.
    const Case cases[] = {{nullptr, 5}, {"top", 32}, {"right|vcenter", 32 | 0x2 | 0x4}, {"vertical", 32 | 0x400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align ? c.align : "none");
        // A point scale of 2 doubles point offsets when they become pixels.
        ScopedPointScale scale(2.0);
        CChartCoordinate pixels;  // values are pixels
        CChartEleText text(&pixels, "peak", 100, 50);
        CChartElementImage image(&pixels, 100, 50);
        // The 3.9 counts as 3, so the text moves from (100, 50) to (106, 42) rather than about
        // 107.8 on x.
        text.ShellElementAttribute("offset", "3.9,-4", nullptr);
        if (c.align) {
            // The attribute name is accepted in upper case.
            text.ShellElementAttribute("ALIGN", c.align, nullptr);
            image.ShellElementAttribute("align", c.align, nullptr);
        }
        EXPECT_EQ(text.GetTextFormate(), c.format);
        EXPECT_EQ(image.GetTextFormate(), c.format);
        // Offsets are points: (3, -4) x 2; the series' colour without its alpha.
        const RecordingSurface s = Paint(&text, GColor(0x102030u, 128));
        const char* op = (c.format & 0x400000) ? "PaintTextAngle" : "PaintTextOut";
        ASSERT_EQ(s.Of(op).size(), 1u);
        EXPECT_EQ(s.Of(op)[0].points[0].x, 106);
        EXPECT_EQ(s.Of(op)[0].points[0].y, 42);
        // Alpha 128 is dropped; only 0x102030 reaches the paint call.
        EXPECT_EQ(s.Of(op)[0].colour, 0x102030u);
        EXPECT_EQ(s.Of(op)[0].text, "peak");
    }
}

TEST(CChartElementImage, PlacedByItsAlignmentBits)
{
    struct Case {
        const char* align;
        LONG left, top;
    };
    // A 9 x 9 image at pixel (100, 100).
    const Case cases[] = {{nullptr, 95, 95}, {"top", 100, 100}, {"right|bottom", 91, 91}, {"vcenter", 100, 95}};
    GImage picture;
    picture.AllocImage(9, 9, PixelFormatBGRA32, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align ? c.align : "none");
        CChartCoordinate pixels;
        CChartElementImage image(&pixels, 100, 100);
        EXPECT_TRUE(Paint(&image).calls.empty());  // no image yet
        image.SetImage(&picture);
        if (c.align)
            image.ShellElementAttribute("align", c.align, nullptr);
        const auto drawn = Paint(&image).Of("DrawImageRect");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].rect.left, c.left);
        EXPECT_EQ(drawn[0].rect.top, c.top);
        EXPECT_EQ(drawn[0].rect.right - drawn[0].rect.left, 9);
    }
}

TEST(CChartEleLegendBox, OutsideTheDiagramItDrawsNothingAndHoveredItMovesLeft)
{
    ChartElementView v;
    // "out" at (200, 50) lies outside the plane's diagram. "edge" gets two element children as
    // data rows, while the Row child is not counted.
    v.Load(
        Series(R"(<CChartElement class="CChartEleLegendBox" name="out" Coord="plane" v1="200" v2="50" layout="120,60"/>
<CChartElement class="CChartEleLegendBox" name="edge" Coord="plane" v1="100" v2="100" layout="120,60" padding="1,2,3,4">
  <element class="CNodeDataText" text="rain"/>
  <element text="snow"/>
  <Row text="ignored"/>
</CChartElement>)"));
    auto* out = v.Element<CChartEleLegendBox>("out");
    auto* edge = v.Element<CChartEleLegendBox>("edge");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetNodeData()->ChildCounts(), 2);
    RecordingSurface s(460, 340);
    // The node size follows the layout, even for the box that paints nothing.
    EXPECT_EQ(out->GetNodeSize(&s).cx, 120);
    EXPECT_EQ(out->GetNodeSize(&s).cy, 60);
    EXPECT_TRUE(Paint(out).calls.empty());

    const RECT d = v.plane->RectDiagram();
    const auto plain = Paint(edge).Of("FillRect");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].rect.right, d.right);  // right-aligned at the top-right corner
    EXPECT_EQ(plain[0].rect.top, d.top);
    // Setting the hot bit directly, without pointer messages, is enough to move the box to the
    // diagram's left edge at the same 120 width.
    edge->GetNodeState() = ItemState(edge->GetNodeState() | ItemState_ChartHot);
    const auto hovered = Paint(edge).Of("FillRect");
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(hovered[0].rect.left, d.left);
    EXPECT_EQ(hovered[0].rect.right, d.left + 120);
    // No pointer tracking: the legend answers nothing.
    EXPECT_EQ(v.MoveOver(edge, POINT{d.right - 5, d.top + 5}), 0);
}

TEST(CChartEleTextLinearAxis, MarksAValueInsideTheViewOnly)
{
    ChartElementView v;
    // Three markers sit on axis x at 50 or 150. The fourth names the plane and is dropped on load.
    v.Load(Series(
        R"(<CChartElement class="CChartEleTextLinearAxis" name="in" Coord="x" value="50" text="limit" text-color="#204060"/>
<CChartElement class="CChartEleTextLinearAxis" name="line" Coord="x" value="50" text="limit" draw-type="line"/>
<CChartElement class="CChartEleTextLinearAxis" name="out" Coord="x" value="150" text="limit"/>
<CChartElement class="CChartEleTextLinearAxis" name="none" Coord="plane" value="50" text="limit"/>)"));
    EXPECT_EQ(v.Element<CChartElement>("none"), nullptr);  // not an axis: dropped
    const RecordingSurface in = Paint(v.Element<CChartElement>("in"));
    ASSERT_EQ(in.Of("PaintTextOut").size(), 1u);
    // #204060 is stored with red in the low byte, so it reads 0x604020.
    EXPECT_EQ(in.Of("PaintTextOut")[0].colour, 0x604020u);
    // The default draw type paints both text and line; draw-type "line" paints only the line.
    EXPECT_EQ(in.Of("Line").size(), 1u);
    const RecordingSurface line = Paint(v.Element<CChartElement>("line"));
    EXPECT_TRUE(line.Of("PaintTextOut").empty());
    EXPECT_EQ(line.Of("Line").size(), 1u);
    // Made after the other items widened x to 150: narrow the view again.
    v.x->SetSelectRange(0, 100);
    // 150 lies outside the selected 0..100 range, so nothing is recorded.
    EXPECT_TRUE(Paint(v.Element<CChartElement>("out")).calls.empty());
}

TEST(CChartEleCorssLine, TypeWordsAndTheSystemsCrossLine)
{
    struct Case {
        const char* word;
        unsigned type;
    };
    // Words match regardless of case, and an empty word gives type 2, the same as line2.
    const Case cases[] = {{"LINE1", 1}, {"line1", 1}, {"line2", 2}, {"", 2}};
    for (const Case& c : cases) {
        CChartEleCorssLine cross;
        cross.ShellElementAttribute("cross-type", c.word, nullptr);
        EXPECT_EQ(cross.GetCorssLineDrawType(), c.type) << c.word;
    }
    ChartElementView v;
    v.Load(Series(
        R"(<CChartElement class="CChartEleCorssLine" name="e" Coord="plane" v1="30" v2="60" color="nonsense"/>)"));
    auto* cross = v.Element<CChartEleCorssLine>("e");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetColor().a, 255);  // the text did not parse: the old colour
    // The point (30, 60) lies in the plane's view, so the cross line paints.
    EXPECT_EQ(cross->IsViewportArea(), 1);
    EXPECT_FALSE(Paint(cross).calls.empty());
}
