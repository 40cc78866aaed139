// The graphs page of the demo gallery, built from its layout file and painted headless: probes
// of node, link and face colours at the places the series and the cube laid out, not golden
// images. Set TNC_GRAPHS_PNG to a path to keep the picture.
#include "chart/CChartSeriesGraph.h"
#include "chart/CChartSeriesTree.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine3d.h"
#include "graphics/GFont.h"
#include "support/GalleryPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace TNC;

namespace {

const std::string kGraphsPage = std::string(TNC_TEST_DATA_DIR) + "/../../demo/gallery/graphs.xml";

// Within tolerance of the colour in every channel (0xRRGGBB).
bool Exactly(uint32_t c, uint32_t colour, int tolerance = 3)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Pixels of the black node texts (grey or darker; the links are green, the markers red).
int TextPixels(const Pixels& pixels, const RECT& r)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t c = pixels.At(x, y);
            count += ((c >> 16) & 0xFF) < 0x90 && ((c >> 8) & 0xFF) < 0x90 && (c & 0xFF) < 0x90;
        }
    return count;
}

// The tree measures its node texts in the view's font, which exists only with a font cache, as
// in the gallery program.
struct FontPage {
    struct Fonts {
        Fonts() { InstallResourceFont(&cache); }
        ~Fonts() { InstallResourceFont(nullptr); }
        CResourceFont cache;
    } fonts;
    Page page{kGraphsPage};
};

}  // namespace

TEST(GraphsGallery, TheGraphTreeAndCubeShowTheirNodesLinksAndFaces)
{
    FontPage fontPage;
    Page& page = fontPage.page;
    ASSERT_TRUE(page.loaded);
    auto* graphView = page.Find<CChartViewUI>("graph");
    auto* treeView = page.Find<CChartViewUI>("tree");
    auto* cubeView = page.Find<CChartViewUI>("cube");
    ASSERT_TRUE(graphView && treeView && cubeView);
    auto* graph = dynamic_cast<CChartSeriesGraph*>(graphView->FindCChartSeries("net"));
    auto* tree = dynamic_cast<CChartSeriesTree*>(treeView->FindCChartSeries("plan"));
    auto* cube = dynamic_cast<CCoordinateAffine3d*>(cubeView->FindCChartCoordinate("cube"));
    ASSERT_TRUE(graph && tree && cube);
    ASSERT_EQ(graph->Size(), 10);
    EXPECT_EQ(graph->Edges().size(), 9u);
    cube->SetRotateXYZ(VecFloat3(0.45f, -0.6f, 0));  // as the gallery turns it
    tree->GetRootNode()->SetLayoutType(TreeLayoutLeftRight);  // and lays the tree out

    GMemorySurface surface(page.width, page.height);
    page.Paint(surface, "TNC_GRAPHS_PNG");
    Pixels pixels(surface);

    // Graph: every node's disc in its colour, inside the chart rectangle; node 5 has four edges.
    const RECT graphRect = graphView->GetChartRect();
    for (const auto& node : graph->Nodes()) {
        const POINT c = node->GetCenter();
        SCOPED_TRACE(node->Name().c_str());
        EXPECT_TRUE(c.x > graphRect.left && c.x < graphRect.right && c.y > graphRect.top && c.y < graphRect.bottom);
        const GColor colour = node->GetColor();
        EXPECT_TRUE(Exactly(pixels.At(c.x, c.y), uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b));
    }
    EXPECT_EQ(graph->Nodes()[5]->GetRadius(), 12);

    // Tree: each link passes the middle between its parent and child in the link colour; the
    // nodes lie inside the chart rectangle, with the marker ring around their centre and no text
    // round the ring: each node's text stands clear above its dot.
    const RECT treeRect = treeView->GetChartRect();
    int links = 0;
    tree->GetRootNode()->ForEachDescendant([&](CChartEleTree* node, int depth) {
        SCOPED_TRACE(node->Name().c_str());
        EXPECT_TRUE(node->GetX() > treeRect.left && node->GetX() < treeRect.right && node->GetY() > treeRect.top &&
                    node->GetY() < treeRect.bottom);
        EXPECT_TRUE(pixels.Near(node->GetX() + 3, node->GetY(), 0xEC1313));
        const int x = node->GetX(), y = node->GetY();
        for (const RECT& beside : {RECT{x - 14, y - 4, x - 5, y + 8}, RECT{x + 5, y - 4, x + 14, y + 8},
                                   RECT{x - 6, y + 5, x + 6, y + 10}})
            EXPECT_EQ(TextPixels(pixels, beside), 0) << "text at " << beside.left << "," << beside.top;
        EXPECT_GT(TextPixels(pixels, RECT{x - 20, y - 20, x + 20, y - 5}), 0) << "no text above the dot";
        if (depth == 0)
            return;
        const CChartEleTree* parent = node->Parent();
        const int mx = (parent->GetX() + node->GetX()) / 2, my = (parent->GetY() + node->GetY()) / 2;
        EXPECT_TRUE(pixels.Near(mx, my, 0x0E9557));
        ++links;
    });
    EXPECT_EQ(links, 9);
    // Parents beside their children, the levels going right.
    auto* build = dynamic_cast<CChartEleTree*>(tree->FindChartElement("build"));
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->GetY(), (build->FirstChild()->GetY() + build->LastChild()->GetY()) >> 1);
    EXPECT_LT(build->GetX(), build->FirstChild()->GetX());
    // The node boxes of the page's texts: the leaves under "Build" do not overlap.
    for (CChartEleTree* leaf = build->FirstChild(); leaf && leaf->NextSibling(); leaf = leaf->NextSibling())
        EXPECT_LE(leaf->GetY() + leaf->GetHeight() / 2,
                  leaf->NextSibling()->GetY() - leaf->NextSibling()->GetHeight() / 2);
    EXPECT_EQ(build->FirstChild()->GetHeight(), 40);

    // Cube: the three back faces between their grid lines, and the red x axis.
    const LinearAxis *x = cube->GetAxis(0), *y = cube->GetAxis(1), *z = cube->GetAxis(2);
    auto point = [](POINT p) { return VecFloat2(float(p.x), float(p.y)); };
    const VecFloat2 dX = x->DirectionVector(0, 0), dY = y->DirectionVector(0, 0), dZ = z->DirectionVector(0, 0);
    EXPECT_GT(std::hypot(dZ.x, dZ.y), 20);  // turned: the z axis has length
    // Halfway into the first grid interval of each axis, off every grid line.
    auto half = [](const LinearAxis* axis) { return float(0.5 * axis->MajorStep() / 100); };
    const float hx = half(x), hy = half(y), hz = half(z);
    const VecFloat2 sx = point(x->GetAxisStart()), sz = point(z->GetAxisStart());
    struct Face {
        const char* name;
        VecFloat2 at;
        uint32_t colour;
    };
    const Face faces[] = {
        {"back", sx + dX.ScaleAll(hx) - dY.ScaleAll(hy), 0xF7F7F7},
        {"side", sz + dZ.ScaleAll(hz) - dY.ScaleAll(hy), 0xD7D7D7},
        {"floor", sz - dY + dZ.ScaleAll(hz) + dX.ScaleAll(hx), 0xD7D7D7},
    };
    for (const Face& f : faces)
        EXPECT_TRUE(Exactly(pixels.At(int(f.at.x), int(f.at.y)), f.colour))
            << f.name << " at " << f.at.x << "," << f.at.y << ": " << std::hex << pixels.At(int(f.at.x), int(f.at.y));
    const VecFloat2 xMiddle = sx + dX.ScaleAll(0.5f);
    EXPECT_TRUE(pixels.Near(int(xMiddle.x), int(xMiddle.y), 0xFF0000));
}
