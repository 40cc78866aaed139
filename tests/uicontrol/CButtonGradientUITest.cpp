/*
 * Paints button controls into a white 120 x 60 surface of 32-bit pixels and compares the bytes,
 * and sets attributes on polygon buttons to check their stored values and hit testing. The
 * gradient test paints a plain CButtonUI and a CButtonGradientUI that share the same attributes
 * and expects identical bytes, both with and without an unknown brush name. The polygon tests
 * check which edge-count and angle-start values are kept, held or turned, that HitTest and
 * HitTestControl agree with the outline at two angles and after a move, and that only the polygon
 * is filled.
 */
#include "uicontrol/CButtonGradientUI.h"

#include "uicontrol/ControlProbe.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// W and H size the scratch surface; every control created below fits inside it.
constexpr int W = 120, H = 60;

// The whole paint of one control into a fresh white surface.
template <class Button>
std::vector<unsigned char> PaintAlone(Button& button)
{
    // Four bytes per pixel, all 0xFF, so any byte that differs was painted; the row stride W * 4
    // has no padding.
    std::vector<unsigned char> bytes(size_t(W) * H * 4, 0xFF);
    GSurface surface(bytes.data(), W, H, W * 4, 32, nullptr);
    RECT all{0, 0, W, H};
    // The same rectangle, the whole surface, is passed for both rectangle arguments.
    button.OnPaintControl(&surface, &all, &all);
    return bytes;
}

}  // namespace

TEST(CButtonGradientUI, PaintsLikeAPlainButtonWithoutBrushes)
{
    RegistryScope registry;
    RecordingManager manager;
    CButtonUI plain;
    CButtonGradientUI gradient;
    // Both controls get the same creation and attributes through the base-class pointer, so any
    // byte difference comes from the gradient class alone.
    for (CButtonUI* b : {&plain, static_cast<CButtonUI*>(&gradient)}) {
        b->Create(&manager, "b", "", 0, RECT{10, 10, 100, 40}, nullptr, 0);
        b->ShellAttribute("border-colors", "all:#203040");
        b->ShellAttribute("border-show", "always");
        b->ShellAttribute("text", "Go");
    }
    const std::vector<unsigned char> expected = PaintAlone(plain);
    EXPECT_EQ(PaintAlone(gradient), expected);
    // An unknown brush name leaves the fallback in place.
    gradient.ShellAttribute("back-gradient-normal", "no-such-brush");
    EXPECT_EQ(PaintAlone(gradient), expected);
}

TEST(CButtonPolygonUI, EdgeCountAndStartAngleAttributes)
{
    struct Case {
        const char* name;
        const char* value;
        int edges, angle;
    };
    // Each case uses a fresh polygon, so a refused value shows as the defaults of 6 edges and 90
    // degrees. An edge count of 2 or -7 keeps 6, and 1000000000 is held at kMaxEdgeCount. Angles
    // come out modulo 360: 450 gives 90 and 720 gives 0.
    const Case cases[] = {
        {"edge-count", "2", 6, 90},          {"edge-count", "5", 5, 90},
        {"edge-count", "1000000000", CButtonPolygonUI::kMaxEdgeCount, 90},
        {"edge-count", "-7", 6, 90},         {"angle-start", "450", 6, 90},
        {"angle-start", "30", 6, 30},        {"angle-start", "720", 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        CButtonPolygonUI polygon;
        polygon.ShellAttribute(c.name, c.value);
        EXPECT_EQ(polygon.GetEdgeCount(), c.edges);
        EXPECT_EQ(polygon.GetAngleStart(), c.angle);
    }
    CButtonPolygonUI polygon;
    // The setter refuses 2 just as the attribute does.
    polygon.SetEdgeCount(2);
    EXPECT_EQ(polygon.GetEdgeCount(), 6);
}

// A 100 x 100 square around (50, 50) with radius 50: the hexagon with a vertex straight up has
// flat sides at 43 pixels from the centre; turned to 0 degrees a vertex touches the right side.
TEST(CButtonPolygonUI, IsHitInsideItsOutlineOnly)
{
    RegistryScope registry;
    RecordingManager manager;
    CButtonPolygonUI polygon;
    polygon.Create(&manager, "polygon", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
    struct Case {
        const char* name;
        int angle;
        POINT point;
        bool hit;
    };
    // A hexagon of radius 50 has flat sides 50 * cos 30° ≈ 43.3 from the centre. So (97, 50), 47
    // to the right, is outside at 90 degrees but inside at 0 degrees, where a vertex reaches x =
    // 100. (50, 4) is 46 above the centre, under a vertex at 50.
    const Case cases[] = {
        {"centre", 90, {50, 50}, true},        {"corner", 90, {3, 3}, false},
        {"far corner", 90, {97, 97}, false},   {"right middle, flat side", 90, {97, 50}, false},
        {"below the top vertex", 90, {50, 4}, true}, {"right middle, vertex", 0, {97, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polygon.SetAngleStart(c.angle);
        EXPECT_EQ(polygon.HitTest(c.point), c.hit);
        // HitTestControl returns the polygon itself exactly when HitTest is true for the point.
        EXPECT_EQ(polygon.HitTestControl(c.point) == &polygon, c.hit);
    }
    // The outline follows the control when it moves.
    polygon.SetAngleStart(90);
    // After the move the outline's centre is (250, 50), so the old centre (50, 50) falls outside.
    polygon.MoveControl(200, 0, 100, 100, 0);
    EXPECT_TRUE(polygon.HitTest(POINT{250, 50}));
    EXPECT_FALSE(polygon.HitTest(POINT{50, 50}));
}

// Without brushes the polygon is filled in the background colour; its corners stay clear.
TEST(CButtonPolygonUI, FillsOnlyThePolygon)
{
    RegistryScope registry;
    RecordingManager manager;
    CButtonPolygonUI polygon;
    polygon.Create(&manager, "polygon", "", 0, RECT{0, 0, 60, 60}, nullptr, 0);
    polygon.ShellAttribute("back-colors", "all:#FF0000");
    // With the shadow cleared, the corners can only show the fill or the white background.
    polygon.GetShadowContain()->ClearShadow();
    const std::vector<unsigned char> bytes = PaintAlone(polygon);
    // Bytes are stored blue, green, red, so a red pixel has byte 2 at 0xFF and byte 1 at 0, while
    // a white one has byte 1 at 0xFF.
    auto pixel = [&](int x, int y) { return &bytes[(size_t(y) * W + x) * 4]; };
    EXPECT_EQ(pixel(30, 30)[2], 0xFF);
    EXPECT_EQ(pixel(30, 30)[1], 0x00) << "red inside";
    EXPECT_EQ(pixel(2, 2)[1], 0xFF) << "white in the corner";
}
