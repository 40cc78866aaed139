#include "chart/CChartSeriesTree.h"

#include "framework/UIMessage.h"
#include "support/ChartProbes.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace TNC;

namespace {

// Appends a child without content (10 x 10 in the layout).
CChartEleTree* Add(CChartEleTree* parent)
{
    std::shared_ptr<CNodeData> none;
    return parent->InsertChild(parent->LastChild(), none);
}

struct Tips : IEventHandler {
    std::vector<std::pair<WPARAM, std::string>> shown;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_TOOLTIP) {
            const auto* tip = reinterpret_cast<const UITooltipData*>(lparam);
            shown.emplace_back(wparam, tip && tip->text ? tip->text : "");
        }
        return 1;
    }
};

// Laid out as a paint does, before the diagram is centred: the defaults at a point scale of 1.
void Generate(CChartEleTree& root) { root.GenerateCoordinates(0, 0, 100, 6, 6); }

}  // namespace

TEST(CChartSeriesTree, SiblingsSitSideBySideAndTheParentOverThem)
{
    CChartEleTree root;
    CChartEleTree* a = Add(&root);
    CChartEleTree* b = Add(a);
    CChartEleTree* c = Add(a);
    Generate(root);
    EXPECT_EQ(b->GetX(), 0);
    EXPECT_EQ(c->GetX(), 16);  // 5 + 6 + 5
    EXPECT_EQ(b->GetY(), 100);
    EXPECT_EQ(a->GetX(), 8);
    EXPECT_EQ(a->GetY(), 0);
}

TEST(CChartSeriesTree, GroupsOfDifferentParentsKeepTheGroupGap)
{
    CChartEleTree root;
    CChartEleTree* a = Add(&root);
    CChartEleTree* d = Add(&root);
    CChartEleTree* b = Add(a);
    CChartEleTree* e = Add(d);
    Generate(root);
    EXPECT_EQ(b->GetX(), 0);
    EXPECT_EQ(e->GetX(), 22);  // 5 + 6 + 6 + 5
    EXPECT_EQ(a->GetX(), 0);
    EXPECT_EQ(d->GetX(), 22);
}

TEST(CChartSeriesTree, LeavesBetweenTwoParentsAreSpreadEvenlyAndNoNodesOverlap)
{
    struct Case {
        const char* name;
        int rightChildren;        // children of the right parent
        std::vector<int> leaves;  // expected x of the three leaves, when given
    };
    // With five children the right parent sits at 54; the free room 54 - 5 - 5 - 30 = 14
    // gives gaps of 3. With one child it would land at 22, left of the leaves: then the
    // leaves and it are pushed apart instead.
    const Case cases[] = {{"room to spread", 5, {13, 26, 39}}, {"no room", 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartEleTree root;
        CChartEleTree* p = Add(&root);
        CChartEleTree* x = Add(p);
        std::vector<CChartEleTree*> leaves = {Add(p), Add(p), Add(p)};
        CChartEleTree* y = Add(p);
        Add(x);
        for (int k = 0; k < c.rightChildren; ++k)
            Add(y);
        Generate(root);
        for (size_t k = 0; k < c.leaves.size(); ++k)
            EXPECT_EQ(leaves[k]->GetX(), c.leaves[k]);
        // Every level in order, no two nodes closer than touching, parents over their children.
        std::map<int, std::vector<CChartEleTree*>> levels;
        root.TreeToList(levels, 0, TreeLayoutTopDown);
        for (const auto& [depth, level] : levels)
            for (size_t i = 1; i < level.size(); ++i)
                EXPECT_GE(level[i]->GetX() - level[i - 1]->GetX(), 10) << depth << " " << i;
        EXPECT_EQ(y->GetX(), (y->FirstChild()->GetX() + y->LastChild()->GetX()) >> 1);
    }
}

TEST(CChartSeriesTree, PaintCentresTheDiagramAndLinksParentsToChildren)
{
    ScopedPointScale scale(1.0);
    CChartSeriesTree series;
    CChartEleTree* a = Add(series.GetRootNode());
    CChartEleTree* b = Add(a);
    CChartEleTree* c = Add(a);
    RecordingSurface s(300, 300);
    series.OnPaintSeries(&s, RECT{0, 0, 200, 300}, nullptr);
    // The nodes' box (16 wide, 100 high) is centred on (100, 150).
    EXPECT_EQ(a->GetX(), 100);
    EXPECT_EQ(a->GetY(), 100);
    EXPECT_EQ(b->GetX(), 92);
    EXPECT_EQ(c->GetY(), 200);
    const auto links = s.Of("BezierDiv");
    ASSERT_EQ(links.size(), 2u);  // the top level hangs from nothing
    const std::vector<RecordingSurface::Point> expected = {{100, 100}, {100, 150}, {92, 150}, {92, 200}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(links[0].points[k].x, expected[k].x) << k;
        EXPECT_EQ(links[0].points[k].y, expected[k].y) << k;
    }
    EXPECT_EQ(links[0].colour, 0x57950Eu);
    // Nodes without content: the centre circle only, white inside the marker colour.
    const auto discs = s.Of("FillEllipse");
    ASSERT_EQ(discs.size(), 3u);
    EXPECT_EQ(discs[0].rect.left, 96);
    EXPECT_EQ(s.Of("Ellipse")[0].colour, 0x1313ECu);
    EXPECT_TRUE(s.Of("PaintTextA").empty());
    EXPECT_EQ(links[0].clip.right, 200);
}

TEST(CChartSeriesTree, LayoutTypesFlipTurnOrHideTheDiagram)
{
    ScopedPointScale scale(1.0);
    auto positions = [](TreeLayoutType type) {
        CChartSeriesTree series;
        series.GetRootNode()->SetLayoutType(type);
        CChartEleTree* a = Add(series.GetRootNode());
        Add(Add(a));
        Add(a);
        RecordingSurface s(300, 300);
        series.OnPaintSeries(&s, RECT{0, 0, 200, 200}, nullptr);
        std::vector<POINT> out;
        series.GetRootNode()->ForEachDescendant([&](CChartEleTree* n, int) { out.push_back({n->GetX(), n->GetY()}); });
        return std::make_pair(out, s.calls.size());
    };
    const auto [down, downCalls] = positions(TreeLayoutTopDown);
    const auto [up, upCalls] = positions(TreeLayoutBottomUp);
    const auto [right, rightCalls] = positions(TreeLayoutLeftRight);
    const auto [left, leftCalls] = positions(TreeLayoutRightLeft);
    ASSERT_EQ(up.size(), down.size());
    for (size_t i = 0; i < down.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(up[i].x, down[i].x);
        EXPECT_EQ(up[i].y - 100, 100 - down[i].y);  // mirrored about the centre line
        EXPECT_EQ(left[i].y, right[i].y);
        EXPECT_EQ(left[i].x - 100, 100 - right[i].x);
    }
    EXPECT_LT(down[0].y, down[1].y);    // levels downwards
    EXPECT_LT(right[0].x, right[1].x);  // levels to the right
    EXPECT_EQ(upCalls, downCalls);
    const auto [none, noneCalls] = positions(TreeLayoutNone);
    EXPECT_EQ(noneCalls, 0u);
    // Radial: each level one level distance further out, the top level to the right.
    const auto [radial, radialCalls] = positions(TreeLayoutRadial);
    EXPECT_EQ(radial[0].x, 200);
    EXPECT_EQ(radial[0].y, 100);
    const double radii[] = {100, 200, 300, 200};  // pre-order: A, its first child, a grandchild, its second
    for (size_t i = 0; i < radial.size(); ++i)
        EXPECT_NEAR(std::hypot(radial[i].x - 100, radial[i].y - 100), radii[i], 2) << i;
    EXPECT_GT(radialCalls, 0u);  // the outer levels lie past the rectangle and are not drawn
}

TEST(CChartSeriesTree, InsertChildLinksInOrderAndRefusesAForeignAfterNode)
{
    CChartEleTree root, other;
    std::shared_ptr<CNodeData> none;
    CChartEleTree* b = root.InsertChild(nullptr, none);
    CChartEleTree* a = root.InsertChild(nullptr, none);
    CChartEleTree* c = root.InsertChild(b, none);
    CChartEleTree* foreign = Add(&other);
    EXPECT_EQ(root.InsertChild(foreign, none), nullptr);
    EXPECT_EQ(root.InsertChild(Add(a), none), nullptr);  // a grandchild is not a child either
    std::vector<CChartEleTree*> order;
    for (CChartEleTree* n = root.FirstChild(); n; n = n->NextSibling())
        order.push_back(n);
    EXPECT_EQ(order, (std::vector<CChartEleTree*>{a, b, c}));
    EXPECT_EQ(root.LastChild(), c);
    EXPECT_EQ(c->PrevSibling(), b);
    EXPECT_EQ(c->Parent(), &root);
    root.Clear();
    EXPECT_EQ(root.FirstChild(), nullptr);
    EXPECT_EQ(root.CenterPosOfChilds(), 0);
}

TEST(CChartSeriesTree, NodeSizesComeFromTheContent)
{
    CChartEleTree node;
    EXPECT_EQ(node.GetNodeSize(nullptr).cx, 10);
    auto text = std::make_shared<CNodeDataText>("abcd");
    node.SetNodeData(text);
    // Without a font nothing is measured: 10 on both sides.
    EXPECT_EQ(node.GetNodeSize(nullptr).cx, 10);
    EXPECT_EQ(node.GetNodeSize(nullptr).cy, 10);
    text->SetElementLayout(50, 0, SizeMode_Fixed, SizeMode_Fill);
    EXPECT_EQ(node.GetNodeSize(nullptr).cx, 50);
    EXPECT_EQ(node.GetChildNodeDistance(nullptr), 50);
    text->SetElementLayout(-5, 0, SizeMode_Fixed, SizeMode_Fill);
    EXPECT_EQ(node.GetChildNodeDistance(nullptr), 20);  // not positive: the node size
    CChartSeriesTree series;
    series.SetLeafInterval(-8);
    series.SetGroupInterval(-3);
    EXPECT_EQ(series.GetLeafInterval(), 8);
    EXPECT_EQ(series.GetGroupInterval(), 3);
}

TEST(CChartSeriesTree, LayoutItemsBuildTheTreeWithItsContent)
{
    ChartItems items(R"(<CChartSeries class="CChartSeriesTree">
        <CChartElement class="CChartEleTree" name="top" r="14">
          <element class="CNodeDataText" text="Top"/>
          <CChartElement class="x" name="left"/>
          <cchartelement class="x" name="right">
            <element text="Right"/>
            <CChartElement class="x" name="deep"/>
          </cchartelement>
          <CChartElement name="no class"/>
        </CChartElement>
        <Other class="x"/>
        <CChartElement class="x" name="second" R="9"/>
      </CChartSeries>)");
    ASSERT_TRUE(items.loaded);
    CChartSeriesTree series;
    for (XMLItemA* item = items.First()->FirstChild(); item; item = item->NextSibling())
        series.OnParseItemData(item, nullptr);
    std::vector<std::string> names;
    series.GetRootNode()->ForEachDescendant(
        [&](CChartEleTree* n, int depth) { names.push_back(std::to_string(depth) + std::string(n->Name().c_str())); });
    EXPECT_EQ(names, (std::vector<std::string>{"0top", "1left", "1right", "2deep", "0second"}));
    auto textOf = [&](const char* name) {
        auto* node = dynamic_cast<CChartEleTree*>(series.FindChartElement(name));
        auto* text = node ? dynamic_cast<CNodeDataText*>(node->GetNodeData().get()) : nullptr;
        return text ? std::string(text->GetValue().c_str()) : std::string("?");
    };
    EXPECT_EQ(textOf("top"), "Top");
    EXPECT_EQ(textOf("right"), "Right");
    EXPECT_EQ(textOf("left"), "abc");  // the default content
    EXPECT_EQ(dynamic_cast<CChartEleTree*>(series.FindChartElement("top"))->GetNodeSizeValue(), 14);
    EXPECT_EQ(dynamic_cast<CChartEleTree*>(series.FindChartElement("second"))->GetNodeSizeValue(), 20);
    EXPECT_EQ(series.FindChartElement("TOP"), nullptr);
}

TEST(CChartSeriesTree, TheToolTipShowsOverANodeAndHidesOnceWhenThePointerLeaves)
{
    ScopedPointScale scale(1.0);
    CChartSeriesTree series;
    CChartEleTree* a = Add(series.GetRootNode());
    Add(a);
    Add(a);
    RecordingSurface s(300, 300);
    series.OnPaintSeries(&s, RECT{0, 0, 200, 300}, nullptr);
    Tips host;
    EXPECT_EQ(series.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(a->GetX() + 2, a->GetY())), 1);
    EXPECT_EQ(host.shown, (std::vector<std::pair<WPARAM, std::string>>{{1, "CChartEleTree"}}));
    series.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(5, 5));
    series.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, UIPackPoint(6, 5));
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[1].first, 0u);
    EXPECT_EQ(series.OnNotifyMessage(&host, UIMSG_MOUSELEAVE, 0, 0), 1);
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST(CChartSeriesTree, AVeryDeepTreeLaysOutPaintsAndFreesWithoutRecursion)
{
    ScopedPointScale scale(1.0);
    auto series = std::make_unique<CChartSeriesTree>();
    CChartEleTree* node = series->GetRootNode();
    for (int i = 0; i < 100000; ++i)
        node = Add(node);
    RecordingSurface s(100, 100);
    series->OnPaintSeries(&s, RECT{0, 0, 100, 100}, nullptr);
    // Only the links and nodes that can touch the rectangle are drawn (levels lie 100 apart).
    EXPECT_FALSE(s.Of("BezierDiv").empty());
    EXPECT_LE(s.Of("BezierDiv").size(), 3u);
    EXPECT_LE(s.Of("FillEllipse").size(), 2u);
    series.reset();
}

// A level far wider than the chart: a top node over 400 children (6,400 pixels) in a 200 x 150
// rectangle. Its links reach all along the level, but only the part that can show goes to the
// surface, which would flatten every curve along its whole length; the picture is that of the
// whole links, within a pixel.
TEST(CChartSeriesTree, LinksFarWiderThanTheChartAreDrawnOnlyWhereTheyShow)
{
    ScopedPointScale scale(1.0);
    CChartSeriesTree series;
    CChartEleTree* top = Add(series.GetRootNode());
    for (int i = 0; i < 400; ++i)
        Add(top);
    constexpr int W = 200, H = 150;
    const RECT clip{0, 0, W, H};
    RecordingSurface calls(W, H);
    series.OnPaintSeries(&calls, clip, nullptr);
    const auto links = calls.Of("BezierDiv");
    EXPECT_EQ(links.size(), 400u);  // every link leaves the top node, inside the rectangle
    // A link is drawn whole while it reaches no further out than the rectangle is wide.
    for (const auto& link : links)
        for (const auto& p : link.points) {
            EXPECT_LE(std::abs(p.x - W / 2), W / 2 + W + 4);
            EXPECT_LE(std::abs(p.y - H / 2), H / 2 + W + 4);
        }

    GMemorySurface cut(W, H), whole(W, H);
    for (GMemorySurface* s : {&cut, &whole})
        s->FillRect(clip, GColor(255, 255, 255, 255));
    series.OnPaintSeries(&cut, clip, nullptr);
    LineStyle style{PenType(0), LineCapStyle(1), 1};
    const POINT p{top->GetX(), top->GetY()};
    for (CChartEleTree* child = top->FirstChild(); child; child = child->NextSibling()) {
        const POINT c{child->GetX(), child->GetY()};
        const LONG m = (p.y + c.y) / 2;
        const POINT points[4] = {p, POINT{p.x, m}, POINT{c.x, m}, c};
        whole.BezierDiv(points, 2, GColor(0x57950Eu), &style);
    }
    series.GetRootNode()->ForEachDescendant(
        [&](CChartEleTree* node, int) { node->DoPaintElement(&whole, GColor(0, 0, 0, 255), clip, nullptr); });
    ImageDrawInfo a, b;
    cut.GetImageDrawInfo(&a, nullptr);
    whole.GetImageDrawInfo(&b, nullptr);
    // Ink: how far a pixel is from white. Every pixel at least half inked in one picture has an
    // inked pixel within this many pixels in the other (Chebyshev distance, capped at 4).
    auto ink = [](const ImageDrawInfo& image, int x, int y) {
        const unsigned char* px = image.pixels + size_t(y) * size_t(image.stride) + size_t(x) * 4;
        return 255 - std::min({px[0], px[1], px[2]});
    };
    auto farthest = [&](const ImageDrawInfo& from, const ImageDrawInfo& to) {
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (ink(from, x, y) < 128)
                    continue;
                int d = 0;
                for (bool found = false; !found && d < 4;) {
                    for (int dy = -d; dy <= d && !found; ++dy)
                        for (int dx = -d; dx <= d && !found; ++dx)
                            found = x + dx >= 0 && y + dy >= 0 && x + dx < W && y + dy < H &&
                                    ink(to, x + dx, y + dy) > 8;
                    d += !found;
                }
                worst = std::max(worst, d);
            }
        return worst;
    };
    EXPECT_LE(farthest(a, b), 1);
    EXPECT_LE(farthest(b, a), 1);
}
