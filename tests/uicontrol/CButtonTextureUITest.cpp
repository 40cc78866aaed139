#include "uicontrol/CButtonTextureUI.h"

#include "graphics/GBrushGradient.h"
#include "graphics/GFont.h"
#include "surface/GSurface.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace TNC;

namespace {

struct TextureFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    GFont font;
    CButtonTextureUI button;
    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans", 48, 0);
        button.Create(&manager, "texture", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    }
    // The fitted outline's bounds in control coordinates.
    BoundRect Fitted() { return button.GetOutline().PathBox(0, true); }
    void Move(int x, int y)
    {
        button.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(x, y));
    }
    POINT Screen(unsigned i)
    {
        POINT p{};
        button.GetOutline().GetScreenPoint(p, i, 0, 0);
        return p;
    }
    // A point inside the outline and away from its points, where a press drags the whole outline.
    bool FindInside(POINT& found)
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (button.GetOutline().HitTestPoint(x, y) && button.HitTestPathPoint(POINT{x, y}, 6) == -1) {
                    found = POINT{x, y};
                    return true;
                }
        return false;
    }
};

}  // namespace

// Without a font there are no glyphs: nothing is painted and the adapt size is 0. A font and each
// text change rebuild the outline, wider for a wider text.
TEST_F(TextureFixture, OutlineFollowsFontAndText)
{
    button.ShellAttribute("text", "WW");
    EXPECT_EQ(button.GetOutline().size(), 0u);
    EXPECT_EQ(button.LayoutAdaptWidth(0), 0);
    EXPECT_EQ(button.LayoutAdaptHeight(0), 0);
    std::vector<unsigned char> bytes(size_t(200) * 100 * 4, 0xFF);
    GSurface surface(bytes.data(), 200, 100, 200 * 4, 32, nullptr);
    EXPECT_EQ(button.DoPaint(&surface, nullptr), 0);

    button.SetFont(&font);
    const int wide = button.LayoutAdaptWidth(0);
    EXPECT_GT(wide, 0);
    EXPECT_GT(button.LayoutAdaptHeight(0), 0);
    button.ShellAttribute("text", "i");
    EXPECT_LT(button.LayoutAdaptWidth(0), wide);
    EXPECT_EQ(button.DoPaint(&surface, nullptr), 1);
}

// With the scale (1, 1) the outline fills the control exactly in one direction and stays inside
// in the other; "scale" alone waits for the next size change; "angle" is in degrees.
TEST_F(TextureFixture, ScaleFitsAndAngleIsDegrees)
{
    button.SetFont(&font);
    button.ShellAttribute("text", "Tx");
    BoundRect fitted = Fitted();
    EXPECT_NEAR(fitted.maxY - fitted.minY, 90, 1e-3) << "0.9 of the height (the narrower share)";
    button.ShellAttribute("scale", "1,1");
    EXPECT_EQ(fitted.maxY, Fitted().maxY) << "not before the next size change";
    button.OnControlSize();
    fitted = Fitted();
    const double w = fitted.maxX - fitted.minX, h = fitted.maxY - fitted.minY;
    EXPECT_NEAR(h, 100, 1e-3);
    EXPECT_LT(w, 200);
    EXPECT_NEAR(fitted.minY, 0, 1e-3);
    EXPECT_NEAR(fitted.minX, (200 - w) / 2, 0.5) << "centred, as buttons align their text";

    button.ShellAttribute("scale", "nan,1");
    EXPECT_EQ(button.GetPathScale().x, 1.0f);
    button.ShellAttribute("angle", "90");
    EXPECT_EQ(button.GetPathAngle(), float(3.141592653589793 / 2));
}

// 1e308 degrees used to become an infinite angle in radians: the outline's transform turned to
// NaN and the paint hung in the curve flattening. Degrees are taken modulo a turn, and an angle
// that is not finite is refused.
TEST_F(TextureFixture, AngleStaysFiniteAndThePaintEnds)
{
    button.SetFont(&font);
    button.ShellAttribute("text", "Tx");
    button.ShellAttribute("angle", "450");
    EXPECT_EQ(button.GetPathAngle(), float(3.141592653589793 / 2));
    button.SetPathAngle(NAN);
    button.SetPathAngle(INFINITY);
    EXPECT_EQ(button.GetPathAngle(), float(3.141592653589793 / 2));
    button.ShellAttribute("angle", "1e308");
    EXPECT_EQ(button.GetPathAngle(), float(std::fmod(1e308, 360.0) * 3.141592653589793 / 180));
    const BoundRect box = Fitted();
    EXPECT_TRUE(std::isfinite(box.minX) && std::isfinite(box.maxY));
    std::vector<unsigned char> bytes(size_t(200) * 100 * 4, 0);
    GSurface surface(bytes.data(), 200, 100, 200 * 4, 32, nullptr);
    EXPECT_EQ(button.DoPaint(&surface, nullptr), 1);
}

// A button of one pixel fits its gradient to a box of no size: the fill takes the ramp's last
// colour instead of converting the gradient's NaN.
TEST_F(TextureFixture, GradientOfAOnePixelButtonPaints)
{
    GradientLinearColors ramp(GColor(200, 10, 20, 255), GColor(10, 40, 220, 255));
    ramp.SetColorsSize(256);
    GBrushGradientRadial brush(0.5, 0.5, 0.5, 0.5, 0.5, 0);
    brush.SetGradientColors(&ramp);
    CButtonTextureUI tiny;
    tiny.Create(&manager, "tiny", "", 0, RECT{1, 1, 2, 2}, nullptr, 0);
    tiny.SetFont(&font);
    tiny.ShellAttribute("text", "W");
    tiny.SetBrushGradient(ShowStatusNormal, &brush);
    ASSERT_GT(tiny.GetOutline().size(), 0u);
    std::vector<unsigned char> bytes(4 * 4 * 4, 0);
    GSurface surface(bytes.data(), 4, 4, 4 * 4, 32, nullptr);
    EXPECT_EQ(tiny.DoPaint(&surface, nullptr), 1);
    // Whatever the outline covers of its pixel shows the last colour (the blue channel, BGRA).
    EXPECT_GT(bytes[(1 * 4 + 1) * 4 + 3], 0);
    EXPECT_GT(bytes[(1 * 4 + 1) * 4 + 0], bytes[(1 * 4 + 1) * 4 + 2]);
}

// Edit mode: a press on a point drags that point alone; a press inside drags the whole outline,
// and a second drag continues from where the first ended; release and leave end a point drag.
TEST_F(TextureFixture, EditDragsPointsAndTheWholeOutline)
{
    button.SetFont(&font);
    button.ShellAttribute("text", "H");
    button.ShellAttribute("enable-edit", "true");
    ASSERT_TRUE(button.IsEditEnabled());

    const POINT first = Screen(0), second = Screen(1);
    PressLeft(button, first.x, first.y);
    EXPECT_EQ(button.GetSelectedPoint(), 0);
    Move(first.x + 7, first.y + 3);
    EXPECT_NEAR(Screen(0).x, first.x + 7, 1);
    EXPECT_NEAR(Screen(0).y, first.y + 3, 1);
    EXPECT_EQ(Screen(1).x, second.x);
    EXPECT_EQ(Screen(1).y, second.y);
    ReleaseLeft(button, first.x + 7, first.y + 3);
    EXPECT_EQ(button.GetSelectedPoint(), -1);

    const POINT moved = Screen(0);
    PressLeft(button, moved.x, moved.y);
    EXPECT_EQ(button.GetSelectedPoint(), 0);
    button.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(500, 500));
    EXPECT_EQ(button.GetSelectedPoint(), -1);
    ReleaseLeft(button, 500, 500);

    POINT inside{};
    ASSERT_TRUE(FindInside(inside));
    const BoundRect before = Fitted();
    PressLeft(button, inside.x, inside.y);
    EXPECT_EQ(button.GetSelectedPoint(), -1);
    Move(inside.x + 10, inside.y + 5);
    ReleaseLeft(button, inside.x + 10, inside.y + 5);
    BoundRect after = Fitted();
    EXPECT_NEAR(after.minX - before.minX, 10, 1e-3);
    EXPECT_NEAR(after.minY - before.minY, 5, 1e-3);

    PressLeft(button, inside.x + 10, inside.y + 5);
    Move(inside.x + 14, inside.y + 5);
    ReleaseLeft(button, inside.x + 14, inside.y + 5);
    after = Fitted();
    EXPECT_NEAR(after.minX - before.minX, 14, 1e-3) << "the second drag adds to the first";
    EXPECT_NEAR(after.minY - before.minY, 5, 1e-3);
}
