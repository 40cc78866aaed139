#include "graphics/GPathStorageSVG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace TNC;

namespace {

// LoadData parses in place, so the text goes through a writable copy.
void Load(GPathStorageSVG& svg, std::string text) { svg.LoadData(&text[0], int(text.size())); }

GPathStorageSVG Document(const std::string& body, const std::string& svgAttributes = "")
{
    GPathStorageSVG svg;
    Load(svg, "<svg " + svgAttributes + ">" + body + "</svg>");
    return svg;
}

}  // namespace

TEST(GPathStorageSVG, GroupsPassTheirStyleAndShapesForceTheirFlags)
{
    GPathStorageSVG svg = Document(R"~(<g fill="red" stroke="blue" stroke-width="3">
        <rect width="4" height="4"/>
        <polygon points="0,0 4,0 4,4" stroke="green"/>
        <line x1="0" y1="0" x2="4" y2="4"/>
        <g style="fill: lime ; stroke:none"><circle r="2"/></g>
      </g>
      <path/>
      <ellipse rx="1" ry="1"/>)~");
    ASSERT_EQ(svg.PathCounts(), 5);  // the path without "d" adds nothing
    const MetaPathStyle& rect = svg.MetaStyle(0);
    EXPECT_EQ(rect.fillColor, GColor(255, 0, 0, 255));
    EXPECT_TRUE(rect.fillOn && rect.strokeOn);
    EXPECT_EQ(rect.strokeWidth, 3);
    const MetaPathStyle& polygon = svg.MetaStyle(1);
    EXPECT_TRUE(polygon.fillOn);
    EXPECT_FALSE(polygon.strokeOn);
    const MetaPathStyle& line = svg.MetaStyle(2);
    EXPECT_FALSE(line.fillOn);
    EXPECT_TRUE(line.strokeOn);
    const MetaPathStyle& circle = svg.MetaStyle(3);
    EXPECT_EQ(circle.fillColor, GColor(0, 255, 0, 255));
    EXPECT_FALSE(circle.strokeOn);
    const MetaPathStyle& outside = svg.MetaStyle(4);
    EXPECT_EQ(outside.fillColor, GColor(0, 0, 0, 255));
    EXPECT_FALSE(outside.strokeOn);
    // Each style starts where its own sub-path does.
    EXPECT_EQ(svg.MetaStyle(0).pathId, 0);
    for (int i = 1; i < svg.PathCounts(); ++i)
        EXPECT_GT(svg.MetaStyle(i).pathId, svg.MetaStyle(i - 1).pathId);
}

TEST(GPathStorageSVG, StyleAttributesReadTheirValues)
{
    GPathStorageSVG svg = Document(R"~(<rect fill-opacity="0.5" stroke="#00f" stroke-opacity="2"
        stroke-linecap="round" stroke-linejoin="bevel" stroke-miterlimit="7" stroke-dasharray="5, 3 2"
        stroke-dashoffset="1" fill-rule="evenodd" font-family="Liberation Sans" font-size="12.7pt"
        font-weight="bold" text-anchor="middle" id="r" title="box"/>
        <rect Text-Anchor="middle" stroke-linecap="Round"/>)~");
    ASSERT_EQ(svg.PathCounts(), 2);
    const MetaPathStyle& s = svg.MetaStyle(0);
    EXPECT_EQ(s.fillColor.a, 127);
    EXPECT_EQ(s.strokeColor, GColor(0, 0, 255, 255));  // opacity above 1 is clamped
    EXPECT_EQ(s.lineCap, 2);
    EXPECT_EQ(s.lineJoin, 3);
    EXPECT_EQ(s.miterLimit, 7);
    EXPECT_TRUE(s.dashed);
    EXPECT_EQ(s.dashArray, (std::vector<float>{5, 3, 2}));
    EXPECT_EQ(s.dashOffset, 1);
    EXPECT_TRUE(s.evenOdd);
    EXPECT_EQ(std::string(s.fontFamily, 11), "Liberation ");
    EXPECT_EQ(s.fontSize, 16);
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.textAnchor, 1);
    EXPECT_STREQ(s.id.c_str(), "r");
    EXPECT_STREQ(s.title.c_str(), "box");
    // text-anchor matches exactly, and keywords are exact.
    EXPECT_EQ(svg.MetaStyle(1).textAnchor, 0);
    EXPECT_EQ(svg.MetaStyle(1).lineCap, 0);
}

TEST(GPathStorageSVG, ColoursReadEveryForm)
{
    const struct {
        const char* fill;
        uint8_t r, g, b, a;
    } cases[] = {
        {"#fff", 255, 255, 255, 255},  // the short form doubles each digit
        {"#1a2B3c", 0x1a, 0x2b, 0x3c, 255},
        {"RED", 255, 0, 0, 255},
        {"  cornflowerblue", 100, 149, 237, 255},
        {"rgb(10, 20,30)", 10, 20, 30, 255},
        {"rgb(300, -5, 12.9)", 255, 0, 12, 255},
        {"rgb(nan, inf, 1)", 0, 255, 1, 255},
        {"nosuchcolour", 0, 0, 0, 255},
        {"zzzzzzzzzzz", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        GPathStorageSVG svg = Document(std::string("<rect fill=\"") + c.fill + "\"/>");
        ASSERT_EQ(svg.PathCounts(), 1);
        EXPECT_EQ(svg.MetaStyle(0).fillColor, GColor(c.r, c.g, c.b, c.a));
    }
}

TEST(GPathStorageSVG, LengthsConvertTheirUnits)
{
    // 96 units per inch; "%" is a plain fraction; other suffixes are ignored.
    const struct {
        const char* text;
        double units;
    } cases[] = {
        {"10mm", 37.7952755905}, {"1in", 96}, {"72pt", 96}, {"2.54cm", 96}, {"6pc", 96},
        {"10px", 10},            {"50%", 0.5}, {"7 mm", 7}, {"x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GPathStorageSVG svg = Document(std::string("<rect stroke-width=\"") + c.text + "\"/>");
        EXPECT_NEAR(svg.MetaStyle(0).strokeWidth, c.units, 1e-9);
    }
    GPathStorageSVG sized = Document("", "width=\"10mm\" height=\"50%\"");
    EXPECT_NEAR(sized.Width(), 37.7952755905, 1e-9);
    EXPECT_EQ(sized.Height(), 0);  // a percentage size is ignored
}

TEST(GPathStorageSVG, TransformListsActLastWrittenFirst)
{
    const struct {
        const char* outer;  // on a group around the rectangle
        const char* inner;  // on the rectangle
        double x, y, toX, toY;
    } cases[] = {
        {"", "translate(10) scale(2)", 1, 1, 12, 2},
        {"", "rotate(90 5 5)", 5, 0, 10, 5},
        {"", "matrix(1 0 0 1 3 4)", 0, 0, 3, 4},
        {"", "matrix(1 0 0 1 3)", 1, 1, 1, 1},           // matrix needs six numbers
        {"", "matrix(1 0 0 1 3 4 5)", 1, 1, 1, 1},       // and no more
        {"", "rotate(90 5)", 1, 1, 1, 1},                // two numbers rotate nothing
        {"", "translate(1,2,3)", 0, 0, 1, 2},            // extra numbers are dropped
        {"", "skewX(45)", 0, 1, 1, 1},
        {"", "skewY(45)", 1, 0, 1, 1},
        {"", "scale(2,3)", 1, 1, 2, 3},
        {"translate(100,0)", "scale(2)", 1, 1, 102, 2},  // the element's own list acts first
        // Numbers as in path data: a sign or a second point starts the next one.
        {"", "translate(10-5)", 0, 0, 10, -5},
        {"", "scale(.5.5)", 2, 4, 1, 2},
        {"", "translate(1e1,2E-1)", 0, 0, 10, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " | " + c.inner);
        GPathStorageSVG svg = Document(std::string("<g transform=\"") + c.outer + "\"><rect transform=\"" + c.inner +
                                       "\"/></g>");
        ASSERT_EQ(svg.PathCounts(), 1);
        double x = c.x, y = c.y;
        svg.MetaStyle(0).transform.transform(&x, &y);
        EXPECT_NEAR(x, c.toX, 1e-9);
        EXPECT_NEAR(y, c.toY, 1e-9);
    }
}

TEST(GPathStorageSVG, ViewBoxFitsTheViewport)
{
    const struct {
        const char* attributes;
        double scaleX, scaleY, offsetX, offsetY;
        int sizeW, sizeH;
    } cases[] = {
        {R"~(width="200" height="100" viewBox="0 0 100 100")~", 1, 1, 50, 0, 100, 100},
        {R"~(width="200" height="100" viewBox="0 0 100 100" preserveAspectRatio="none")~", 2, 1, 0, 0, 100, 100},
        {R"~(width="200" height="100" viewBox="0 0 100 100" preserveAspectRatio="xMaxYMax meet")~", 1, 1, 100, 0, 100,
         100},
        {R"~(width="200" height="100" viewBox="0 0 100 100" preserveAspectRatio="slice")~", 2, 2, 0, -50, 100, 100},
        // Without a size of its own the document is as large as its viewBox.
        {R"~(viewBox="0,0,24,16")~", 1, 1, 0, 0, 24, 16},
        {R"~(width="30" height="20")~", 1, 1, 0, 0, 30, 20},
        // An empty viewBox leaves the transform alone.
        {R"~(width="30" height="20" viewBox="0 0 0 10")~", 1, 1, 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        GPathStorageSVG svg = Document("<rect/>", c.attributes);
        double sx, sy, ox, oy;
        svg.GetScale(sx, sy);
        svg.GetOffset(ox, oy);
        EXPECT_DOUBLE_EQ(sx, c.scaleX);
        EXPECT_DOUBLE_EQ(sy, c.scaleY);
        EXPECT_DOUBLE_EQ(ox, c.offsetX);
        EXPECT_DOUBLE_EQ(oy, c.offsetY);
        int w, h;
        svg.GetSize(w, h);
        EXPECT_EQ(w, c.sizeW);
        EXPECT_EQ(h, c.sizeH);
    }
    // The viewBox's corner is placed on the viewport's corner.
    GPathStorageSVG moved = Document("", R"~(width="20" height="20" viewBox="10 10 10 10")~");
    double x = 10, y = 15;
    moved.FitTransform().transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 10);
}

TEST(GPathStorageSVG, UseExpandsItsTargetAtItsPosition)
{
    GPathStorageSVG svg = Document(R"~(<defs><g id="p1"><rect width="1" height="1"/></g>
          <symbol id="s" viewBox="10 10 2 2"><rect/></symbol>
          <g id="p"><circle r="1"/></g></defs>
        <use xlink:href="#p" x="5" y="6" fill="red"/>
        <use xlink:href="#s" x="100" y="0" width="20" height="20"/>
        <use xlink:href="#missing"><rect/></use>)~");
    // "#p" finds p exactly, not p1; the missing reference skips the use and its children.
    ASSERT_EQ(svg.PathCounts(), 2);
    const MetaPathStyle& circle = svg.MetaStyle(0);
    EXPECT_EQ(circle.fillColor, GColor(255, 0, 0, 255));
    double x = 0, y = 0;
    circle.transform.transform(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // The symbol's viewBox corner lands on the use's position, scaled by 20 / 2.
    double sx = 11, sy = 10;
    svg.MetaStyle(1).transform.transform(&sx, &sy);
    EXPECT_DOUBLE_EQ(sx, 110);
    EXPECT_DOUBLE_EQ(sy, 0);
}

TEST(GPathStorageSVG, UseRefusesCyclesAndDeepNesting)
{
    const struct {
        const char* name;
        std::string body;
        int styles;
    } cases[] = {
        {"self", R"~(<g id="a"><rect/><use xlink:href="#a"/></g>)~", 1},
        {"itself", R"~(<use id="u" xlink:href="#u"/><rect/>)~", 1},
        {"mutual", R"~(<defs><g id="a"><rect/><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></defs>
                     <use xlink:href="#a"/>)~",
         1},
        {"symbol", R"~(<symbol id="s"><use xlink:href="#s"/><rect/></symbol><use xlink:href="#s"/>)~", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GPathStorageSVG svg = Document(c.body);
        EXPECT_EQ(svg.PathCounts(), c.styles);
    }
    // A chain of 40 uses, each expanding the one before: expansion stops at a fixed depth.
    std::string chain = R"~(<defs><g id="u0"><rect/></g>)~";
    for (int i = 1; i <= 40; ++i)
        chain += "<g id=\"u" + std::to_string(i) + "\"><use xlink:href=\"#u" + std::to_string(i - 1) + "\"/></g>";
    chain += R"~(</defs><use xlink:href="#u40"/><use xlink:href="#u10"/>)~";
    GPathStorageSVG deep = Document(chain);
    EXPECT_EQ(deep.PathCounts(), 1);  // only the shallow chain reaches its rectangle
    // References that multiply (ten uses of ten uses of ...) are cut off by a budget.
    std::string bomb = R"~(<defs><g id="b0"><rect/></g>)~";
    for (int i = 1; i <= 8; ++i) {
        bomb += "<g id=\"b" + std::to_string(i) + "\">";
        for (int k = 0; k < 10; ++k)
            bomb += "<use xlink:href=\"#b" + std::to_string(i - 1) + "\"/>";
        bomb += "</g>";
    }
    bomb += R"~(</defs><use xlink:href="#b8"/>)~";
    GPathStorageSVG many = Document(bomb);
    EXPECT_GT(many.PathCounts(), 0);
    EXPECT_LT(many.PathCounts(), 20000);
}

TEST(GPathStorageSVG, GradientsAreReadOnceAndShared)
{
    GPathStorageSVG svg = Document(R"~(<defs>
          <linearGradient id="g"><stop offset="0" stop-color="#000"/>
            <stop style="offset: 100%; stop-color: white"/></linearGradient>
          <radialGradient id="r" cx="25%" r="0.4"><stop style="stop-color:red;stop-opacity:0.5"/></radialGradient>
          <rect id="notgradient"/></defs>
        <rect fill="url(#g)"/><rect fill="url(#g )"/><rect fill="url(#r)"/>
        <rect fill="blue"><animate/></rect><rect fill="url(#notgradient)"/><rect fill="url(#nothing)"/>)~");
    ASSERT_EQ(svg.PathCounts(), 6);
    const MetaGradient& linear = svg.MetaStyle(0).gradient;
    ASSERT_TRUE(linear.stops);
    EXPECT_EQ(linear.kind, SvgGradientLinear);
    // Coordinates not written take the defaults: left edge to right edge.
    EXPECT_EQ(linear.values[0], 0);
    EXPECT_EQ(linear.values[2], 1);
    EXPECT_EQ(linear.stops->ProfilePointSize(), 2);
    EXPECT_EQ(svg.MetaStyle(1).gradient.stops, linear.stops);  // the cached record
    const MetaGradient& radial = svg.MetaStyle(2).gradient;
    EXPECT_EQ(radial.kind, SvgGradientRadial);
    EXPECT_EQ((*radial.stops)[0], GColor(255, 0, 0, 127));
    const double expected[5] = {0.25, 0.5, 0.4, 0.25, 0.5};  // the focus defaults to the centre
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(radial.values[i], expected[i]);
    // Anything but a gradient, or nothing, leaves the fill as it was.
    EXPECT_FALSE(svg.MetaStyle(4).gradient.stops);
    EXPECT_EQ(svg.MetaStyle(5).fillColor, GColor(0, 0, 0, 255));
    EXPECT_TRUE(svg.MetaStyle(5).fillOn);
}

TEST(GPathStorageSVG, LoadsAppendAndBrokenTextAddsNothing)
{
    GPathStorageSVG svg;
    Load(svg, R"~(<svg><title>Icons</title><rect width="2" height="2"/><polyline points="0,0 1,1 2"/></svg>)~");
    ASSERT_EQ(svg.PathCounts(), 2);
    EXPECT_STREQ(svg.Title().c_str(), "Icons");
    unsigned vertices = svg.size();
    Load(svg, "<svg><rect/></svg");
    Load(svg, "");
    EXPECT_EQ(svg.PathCounts(), 2);
    EXPECT_EQ(svg.size(), vertices);
    Load(svg, R"~(<svg><rect width="2" height="2"/><polyline points="0,0 1,1 2"/></svg>)~");
    EXPECT_EQ(svg.PathCounts(), 4);
    // The polyline's odd trailing number is not a point: two points, one move and one line.
    double x, y;
    svg.rewind(unsigned(svg.MetaStyle(1).pathId));
    EXPECT_EQ(svg.vertex(&x, &y), unsigned(PathCmdMoveTo));
    EXPECT_EQ(svg.vertex(&x, &y), unsigned(PathCmdLineTo));
    EXPECT_EQ(svg.vertex(&x, &y), unsigned(PathCmdStop));
}

// "nonzero" on a child undoes an "evenodd" it inherits; other words keep the inherited rule.
TEST(GPathStorageSVG, FillRuleOfAChildOverridesItsGroup)
{
    GPathStorageSVG svg = Document(R"~(<g fill-rule="evenodd">
        <rect width="4" height="4"/>
        <rect width="4" height="4" fill-rule="nonzero"/>
        <rect width="4" height="4" style="fill-rule:nonzero"/>
        <rect width="4" height="4" fill-rule="inherit"/>
        <g fill-rule="nonzero"><rect width="4" height="4" fill-rule="evenodd"/></g>
      </g>)~");
    ASSERT_EQ(svg.PathCounts(), 5);
    const int expected[] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(svg.MetaStyle(i).evenOdd, expected[i]) << i;
}
