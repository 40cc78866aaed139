// Every page of the demo gallery as the demo builds it (the theme, the page, the demo's own
// prepare step: samples hot and pressed, checks, a sub-menu, the combos' drop-downs opened),
// laid out at its own size, a small and a large one, painted headless and destroyed. Each
// visible control that draws paints something, and only inside its own rectangle.
#include "demo/LayoutGallery.h"
#include "GalleryFixture.h"
#include "foundation/UtilsRect.h"
#include "framework/CControlGC.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "support/ScopedPointScale.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/CLineUI.h"
#include "uicontrol/CScrollBarUI.h"
#include "uicontrol/CStaticMarkUI.h"
#include "uicontrol/CToastBox.h"
#include "uicontrol/NetGraphUI.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace TNC;

namespace {

const std::filesystem::path kLayoutFuzz = std::filesystem::path(TNC_TEST_DATA_DIR) / ".." / ".." / "fuzz";

// The layout-file fuzz target's input length (-max_len in its options); 0 when it sets none.
uintmax_t LayoutFuzzMaxLength()
{
    std::ifstream options(kLayoutFuzz / "LayoutFile.options");
    const std::string flag = "-max_len=";
    for (std::string line; std::getline(options, line);)
        if (line.rfind(flag, 0) == 0)
            return std::strtoull(line.c_str() + flag.size(), nullptr, 10);
    return 0;
}

constexpr uint32_t kKey = 0x00FF00FF;  // a colour no page uses, under each control painted alone

// The pixels of the surface that are not the key, inside and outside the rectangle, and the box
// of those outside.
struct Inked {
    long inside = 0, outside = 0;
    RECT spill{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

// A page-sized surface in the key colour where controls paint one at a time: each paint's ink is
// counted and its rows keyed again, so one surface serves the whole page and untouched rows cost
// one comparison.
class Canvas {
public:
    Canvas(int width, int height) : m_surface(width, height), m_row(size_t(width) * 4)
    {
        m_surface.FillRect(RECT{0, 0, width, height}, GColor(0xFF, 0x00, 0xFF, 255));
        std::memcpy(m_row.data(), m_surface.Buffer(), m_row.size());
    }
    GMemorySurface& Surface() { return m_surface; }

    Inked TakeInk(const RECT& rect)
    {
        Inked inked;
        for (int y = 0; y < m_surface.Height(); ++y) {
            unsigned char* bytes = m_surface.Buffer() + size_t(y) * m_surface.Stride();
            if (std::memcmp(bytes, m_row.data(), m_row.size()) == 0)
                continue;
            const uint32_t* row = reinterpret_cast<const uint32_t*>(bytes);
            for (int x = 0; x < m_surface.Width(); ++x) {
                if ((row[x] & 0xFFFFFF) == kKey)
                    continue;
                if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
                    ++inked.inside;
                    continue;
                }
                ++inked.outside;
                inked.spill = RECT{std::min<LONG>(inked.spill.left, x), std::min<LONG>(inked.spill.top, y),
                                   std::max<LONG>(inked.spill.right, x + 1), std::max<LONG>(inked.spill.bottom, y + 1)};
            }
            std::memcpy(bytes, m_row.data(), m_row.size());
        }
        return inked;
    }

private:
    GMemorySurface m_surface;
    std::vector<unsigned char> m_row;  // one row of the key
};

// Shown controls that may paint nothing, as their classes are meant to.
struct MayPaintNothing {
    const char* className;
    bool (*holds)(CControlUI*);
    const char* why;
};
const MayPaintNothing kMayPaintNothing[] = {
    {"CScrollBarUI", [](CControlUI* c) { return !static_cast<CScrollBarUI*>(c)->IsValid(); },
     "a bar with nothing to scroll has no thumb"},
    {"CLabelUI",
     [](CControlUI* c) { return c->GetControlText().is_empty() && !static_cast<CLabelUI*>(c)->GetGImageIconInfo(); },
     "a label with neither text nor icon is a gap in its row"},
    {"CSplitBarUI", [](CControlUI* c) { return !c->IsHasControlFlags(HotState); },
     "a split bar fills itself only while the pointer is over it"},
};

const char* WhyItMayPaintNothing(CControlUI* control)
{
    const std::string name = ClassOf(control);
    for (const MayPaintNothing& rule : kMayPaintNothing)
        if (name == rule.className && rule.holds(control))
            return rule.why;
    return nullptr;
}

// What a window's paint does: the page's colour, then its controls.
void PaintPage(UIManager& manager, GMemorySurface& surface)
{
    RECT all{0, 0, surface.Width(), surface.Height()};
    surface.FillRect(all, GColor(0xF3, 0xF4, 0xF8, 255));
    manager.OnMessageHandler(UIMSG_PAINT, reinterpret_cast<WPARAM>(static_cast<ISurface*>(&surface)),
                             reinterpret_cast<LPARAM>(&all));
}

class GalleryPages : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(GalleryPages, BuildsLaysOutAndPaintsAtEverySizeEachControlInsideItsRectangle)
{
    const std::string name = GetParam();
    GalleryPage gallery;
    ASSERT_TRUE(gallery.Load(name));
    UIManager& manager = gallery.manager;
    const int width = gallery.width, height = gallery.height;

    // Its own size last, for the prepared picture below.
    const SIZE sizes[] = {{120, 90}, {width * 2, height * 2}, {width, height}};
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        manager.LayoutBox()->Layout(0, 0, size.cx, size.cy, 0);
        GMemorySurface surface(size.cx, size.cy);
        PaintPage(manager, surface);
    }
    PrepareGalleryPage(name, manager, gallery.toast, false);
    GMemorySurface page(width, height);
    PaintPage(manager, page);

    Canvas canvas(width, height);
    int drawn = 0;
    for (CControlUI* control : AllControls(manager)) {
        const RECT rect = control->GetControlRect();
        if (!Shown(control) || rect.right <= rect.left || rect.bottom <= rect.top || rect.left >= width ||
            rect.top >= height || rect.right <= 0 || rect.bottom <= 0)
            continue;
        SCOPED_TRACE(testing::Message() << ClassOf(control) << " \"" << control->GetVarName().c_str() << "\" at "
                                        << rect.left << "," << rect.top << " " << rect.right - rect.left << " x "
                                        << rect.bottom - rect.top);
        RECT all{0, 0, width, height};
        control->OnPaintControl(&canvas.Surface(), &all, nullptr);
        // A control's own area reaches as far as its outer shadows, and a pixel further for the
        // anti-aliased edge of a line on its border.
        RECT own{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
        if (control->GetShadowContain()->IsShadowCount(false) > 0) {
            const RECT shadow = control->GetShadowContain()->GetShadowRect(rect);
            own = RECT{std::min(own.left, shadow.left), std::min(own.top, shadow.top),
                       std::max(own.right, shadow.right), std::max(own.bottom, shadow.bottom)};
        }
        const Inked inked = canvas.TakeInk(own);
        // An arrow joins the controls it names, wherever they are.
        const bool arrow = ClassOf(control) == "CLineArrowUI";
        if (!arrow) {
            EXPECT_EQ(inked.outside, 0) << "spilt over " << inked.spill.left << "," << inked.spill.top << " to "
                                        << inked.spill.right << "," << inked.spill.bottom;
        }
        const long ink = arrow ? inked.inside + inked.outside : inked.inside;
        if (!WhyItMayPaintNothing(control)) {
            EXPECT_GT(ink, 0) << "painted nothing";
        }
        drawn += ink > 0;
    }
    EXPECT_GT(drawn, 0);
}

// Every page is a seed of the layout-file fuzz target, whole within the target's input length,
// so each control a page shows starts the fuzzer off.
TEST_P(GalleryPages, IsASeedOfTheLayoutFileFuzzTarget)
{
    const std::filesystem::path seed = kLayoutFuzz / "corpus" / "LayoutFile" / ("gallery-" + GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(seed)) << "no seed " << seed;
    const uintmax_t maxLength = LayoutFuzzMaxLength();
    ASSERT_GT(maxLength, 0u) << "LayoutFile.options sets no -max_len";
    EXPECT_GT(std::filesystem::file_size(seed), 0u);
    EXPECT_LE(std::filesystem::file_size(seed), maxLength) << seed << " is cut at -max_len";
}

INSTANTIATE_TEST_SUITE_P(Demo, GalleryPages, testing::ValuesIn(GalleryPageNames()), GalleryTestName);

// The controls page as the demo leaves it, at its own size.
class GalleryControlsPage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gallery.Load("controls"));
        manager.LayoutBox()->Layout(0, 0, gallery.width, gallery.height, 0);
        PrepareGalleryPage("controls", manager, toast, false);
    }

    GalleryPage gallery;
    UIManager& manager = gallery.manager;
    CToastBox& toast = gallery.toast;
};

// The notice stands on the free place the page keeps for it and hides no sample.
TEST_F(GalleryControlsPage, TheNoticeHidesNoSample)
{
    CControlUI* panel = toast.GetContainLayoutUI();
    ASSERT_NE(panel, nullptr);
    const RECT notice = panel->GetControlRect();
    int samples = 0;
    for (CControlUI* control : AllControls(manager)) {
        const RECT rect = control->GetControlRect();
        bool inNotice = false;
        for (CControlUI* c = control; c && !inNotice; c = c->GetParent())
            inNotice = c == panel;
        if (inNotice || !Shown(control) || WhyItMayPaintNothing(control) || rect.right <= rect.left ||
            rect.bottom <= rect.top)
            continue;
        ++samples;
        EXPECT_FALSE(UtilsRect::IsRectIntersect(&notice, &rect))
            << ClassOf(control) << " \"" << control->GetVarName().c_str() << "\" at " << rect.left << "," << rect.top;
    }
    EXPECT_GT(samples, 100);
}

// The network graph draws only its frame; the page shows the graph it computed over it: a dot
// inside the frame for each node, placed as the node is up to one even scale, and a line for each
// edge running from the dot of one of its nodes to the other's.
TEST_F(GalleryControlsPage, ShowsTheNetworkGraphsNodesAndEdges)
{
    CControlGC* registry = GCManager();
    auto* graph = dynamic_cast<NetGraphUI*>(registry->FindControl("netgraph", &manager));
    ASSERT_NE(graph, nullptr);
    const RECT frame = graph->GetControlRect();
    std::vector<POINT> dots;
    for (int i = 0; i < NetGraphUI::kNodeCount; ++i) {
        const std::string name = "netgraph-node-" + std::to_string(i);
        auto* dot = dynamic_cast<CStaticMarkUI*>(graph->FindControlByName(name.c_str(), 1));
        ASSERT_NE(dot, nullptr) << name;
        const RECT rect = dot->GetControlRect();
        EXPECT_TRUE(Shown(dot)) << name;
        EXPECT_TRUE(rect.left >= frame.left && rect.top >= frame.top && rect.right <= frame.right &&
                    rect.bottom <= frame.bottom)
            << name;
        dots.push_back(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    // The scale from the pair of nodes farthest apart; every other pair keeps it.
    auto node = [graph](int i) { return graph->GetNode(i); };
    int far = 1;
    for (int i = 2; i < NetGraphUI::kNodeCount; ++i)
        if (std::hypot(node(i).x - node(0).x, node(i).y - node(0).y) >
            std::hypot(node(far).x - node(0).x, node(far).y - node(0).y))
            far = i;
    const double scale = std::hypot(dots[far].x - dots[0].x, dots[far].y - dots[0].y) /
                         std::hypot(node(far).x - node(0).x, node(far).y - node(0).y);
    EXPECT_GT(scale, 0.2);
    // Dots stand on whole pixels, and the scale is measured between two of them.
    for (int i = 1; i < NetGraphUI::kNodeCount; ++i) {
        EXPECT_NEAR(dots[i].x - dots[0].x, (node(i).x - node(0).x) * scale, 3.0) << "node " << i;
        EXPECT_NEAR(dots[i].y - dots[0].y, (node(i).y - node(0).y) * scale, 3.0) << "node " << i;
    }
    for (int i = 0; i < NetGraphUI::kEdgeCount; ++i) {
        const NetGraphUI::Edge edge = graph->GetEdge(i);
        const std::string name = "netgraph-edge-" + std::to_string(i);
        auto* line = dynamic_cast<CLineUI*>(graph->FindControlByName(name.c_str(), 1));
        ASSERT_NE(line, nullptr) << name;
        const RECT rect = line->GetControlRect();
        auto end = [&rect](VecFloat2 at) {
            return POINT{LONG(rect.left + (rect.right - rect.left) * at.x),
                         LONG(rect.top + (rect.bottom - rect.top) * at.y)};
        };
        const POINT from = end(line->GetStartPoint()), to = end(line->GetEndPoint());
        EXPECT_LE(std::abs(from.x - dots[edge.a].x) + std::abs(from.y - dots[edge.a].y), 2) << name;
        EXPECT_LE(std::abs(to.x - dots[edge.b].x) + std::abs(to.y - dots[edge.b].y), 2) << name;
    }
}
