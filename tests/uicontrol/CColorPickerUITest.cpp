// The colour picker in a headless window: the fields a colour fills, clicks on the ring and in the
// triangle after a paint, drags, typed values and the colour message.
#include "uicontrol/CColorPickerUI.h"

#include "framework/FunctorAction.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "uicontrol/CEditTextUI.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct PickerFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    CColorPickerUI* picker = nullptr;
    int actions = 0;

    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans", 12, 0);
        harness.Show(400, 420);
        picker = harness.AddRoot(new CColorPickerUI, RECT{10, 10, 330, 410}, "picker");
        picker->SetFont(&font);
        picker->BindAction(std::make_shared<FunctorAction>([this] {
            ++actions;
            return 1;
        }));
        picker->Refresh(0);
        Win32Test::PumpMessages();
    }
    std::vector<std::string> Fields() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < picker->GetEditControlCount(); ++i)
            out.push_back(picker->GetEditControlText(i).c_str());
        return out;
    }
    // Centre, outer radius and ring width of the colour area.
    void Circle(int& cx, int& cy, int& r, int& t) const
    {
        RECT area;
        picker->GetColorRadius(area, r, t);
        cx = int((area.left + area.right) * 0.5);
        cy = int((area.top + area.bottom) * 0.5);
    }
    void Click(POINT p) { harness.ClickClient(p.x, p.y); }
    std::string Field(int index) const { return picker->GetEditControlText(index).c_str(); }
};

}  // namespace

TEST_F(PickerFixture, SetColorFillsTheSixFields)
{
    // Packed 0x00BBGGRR; H in degrees, S and V in percent.
    struct Case {
        uint32_t colour;
        std::vector<std::string> fields;
    } cases[] = {
        {0x0000FF, {"255", "0", "0", "0", "100", "100"}},      {0x00FF00, {"0", "255", "0", "120", "100", "100"}},
        {0xFF0000, {"0", "0", "255", "240", "100", "100"}},    {0x808080, {"128", "128", "128", "0", "0", "50"}},
        {0xFF00FFFF, {"255", "255", "0", "60", "100", "100"}},  // transparency is not kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        picker->SetColor(c.colour, true);
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_EQ(picker->GetColorValue(), c.colour & 0xFFFFFF);
    }
    // New values run the actions twice (the fields' refill, then the change); the same none.
    actions = 0;
    picker->SetHSVColor(1.0f, 0.5f, 0.5f, true);
    EXPECT_EQ(actions, 2);
    picker->SetHSVColor(1.0f, 0.5f, 0.5f, true);
    EXPECT_EQ(actions, 2);
    // "value" takes a colour text; one that is no colour leaves the colour.
    picker->ShellAttribute("value", "#00FF00");
    EXPECT_EQ(picker->GetColorValue(), 0x00FF00u);
    picker->ShellAttribute("VALUE", "not a colour");
    EXPECT_EQ(picker->GetColorValue(), 0x00FF00u);
}

TEST_F(PickerFixture, ClicksNearTheCornersAndOnTheRing)
{
    picker->SetColor(0x0000FF, true);
    Win32Test::PumpMessages();
    const POINT* corners = picker->GetTriangle();
    ASSERT_NE(corners[0].x, corners[1].x);  // placed by the paint
    const POINT centroid{(corners[0].x + corners[1].x + corners[2].x) / 3,
                         (corners[0].y + corners[1].y + corners[2].y) / 3};
    auto inward = [&](int k) {
        const double dx = centroid.x - corners[k].x, dy = centroid.y - corners[k].y, d = std::hypot(dx, dy);
        return POINT{int(std::lround(corners[k].x + dx / d * 6)), int(std::lround(corners[k].y + dy / d * 6))};
    };
    struct Case {
        const char* name;
        int corner;
        double sMin, sMax, vMin, vMax;
    } cases[] = {
        {"hue corner", 0, 0.85, 1.0, 0.85, 1.0},
        {"white corner", 1, 0.0, 0.15, 0.85, 1.0},
        {"black corner", 2, 0.0, 1.0, 0.0, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(inward(c.corner));
        EXPECT_GE(picker->GetSaturation(), c.sMin);
        EXPECT_LE(picker->GetSaturation(), c.sMax);
        EXPECT_GE(picker->GetValue(), c.vMin);
        EXPECT_LE(picker->GetValue(), c.vMax);
        EXPECT_FLOAT_EQ(picker->GetHue(), 0.0f);  // the triangle keeps the hue
    }

    // The ring: straight above the centre is 0 degrees, then clockwise on screen.
    int cx, cy, r, t;
    Circle(cx, cy, r, t);
    const int mid = r - t / 2;
    struct RingCase {
        POINT at;
        const char* h;
    } ring[] = {{{cx + mid, cy}, "90"}, {{cx, cy + mid}, "180"}, {{cx - mid, cy}, "270"}, {{cx, cy - mid}, "0"}};
    for (const RingCase& c : ring) {
        SCOPED_TRACE(c.h);
        Click(c.at);
        EXPECT_EQ(Field(3), c.h);
    }

    // The band between the triangle and the ring (below the centre, opposite the hue corner at
    // hue 0) changes nothing and runs nothing.
    Win32Test::PumpMessages();
    const uint32_t before = picker->GetColorValue();
    const float hue = picker->GetHue();
    actions = 0;
    const POINT band{cx, cy + int((r - t) * 0.75)};
    EXPECT_EQ(picker->IsInAreaType(band), 0u);
    Click(band);
    EXPECT_EQ(picker->GetColorValue(), before);
    EXPECT_EQ(picker->GetHue(), hue);
    EXPECT_EQ(actions, 0);
}

TEST_F(PickerFixture, DragAroundTheRingShowsAWholeHueForANegativeOne)
{
    int cx, cy, r, t;
    Circle(cx, cy, r, t);
    const int mid = r - t / 2;
    actions = 0;
    Win32Test::MouseMove(200 + cx, 200 + cy - mid);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::PumpMessages();
    const int afterPress = actions;
    EXPECT_GT(afterPress, 0);
    // Up and to the left: the ring gives -45 degrees, the H field 315.
    const int d = int(mid / std::sqrt(2.0));
    Win32Test::MouseMove(200 + cx - d, 200 + cy - d);
    Win32Test::PumpMessages();
    EXPECT_LT(picker->GetHue(), 0.0f);
    EXPECT_NEAR(picker->GetHue(), -kPi / 4, 0.02);
    EXPECT_EQ(Field(3), "315");
    EXPECT_GT(actions, afterPress);  // every step runs the actions
    // Outside the control the drag goes on with the ring's angle.
    ASSERT_GT(360, picker->GetControlRect().right);
    Win32Test::MouseMove(200 + 360, 200 + cy);
    Win32Test::PumpMessages();
    EXPECT_EQ(Field(3), "90");
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
}

TEST_F(PickerFixture, EnterInAFieldTakesTheTypedNumber)
{
    picker->SetHSVColor(float(kPi / 3), 0.5f, 1.0f, true);  // 60 degrees
    Win32Test::PumpMessages();
    CEditTextUI* h = picker->GetEditControl(3);
    CEditTextUI* s = picker->GetEditControl(4);
    CEditTextUI* red = picker->GetEditControl(0);

    // Typing the number the field shows for the stored hue changes nothing.
    h->SetFocus();
    EXPECT_EQ(picker->OnEditChange(), 0);
    // S 50 while the saturation is 0.5: nothing.
    s->SetFocus();
    EXPECT_EQ(picker->OnEditChange(), 0);

    // Enter through the window: H 200 becomes the hue, and the other fields follow.
    const RECT at = h->GetControlRect();
    harness.ClickClient((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    ASSERT_EQ(picker->GetFocusEditIndex(), 3);
    h->SetEditText("200", 0);
    actions = 0;
    Win32Test::Key(VK_RETURN, true);
    Win32Test::PumpMessages();
    Win32Test::Key(VK_RETURN, false);
    Win32Test::PumpMessages();
    EXPECT_NEAR(picker->GetHue() * 180 / kPi, 200.0, 1e-3);
    EXPECT_EQ(Field(3), "200");
    EXPECT_EQ(Field(2), "255");  // blue is the largest channel at 200 degrees
    EXPECT_EQ(actions, 0);       // a typed value runs no action

    // A hue taken from the ring (fractional) and typed back as the whole number shown: 1.
    picker->SetHSVColor(float(100.4 * kPi / 180), 1.0f, 1.0f, false);
    h->SetFocus();
    h->SetEditText(Field(3).c_str(), 0);
    EXPECT_EQ(picker->OnEditChange(), 1);
    EXPECT_NEAR(picker->GetHue() * 180 / kPi, 100.0, 1e-3);

    // R: the typed byte becomes the red channel; the colour is converted back to HSV.
    picker->SetColor(0x000080, false);
    red->SetFocus();
    red->SetEditText("255", 0);
    EXPECT_EQ(picker->OnEditChange(), 1);
    EXPECT_EQ(picker->GetColorValue(), 0x0000FFu);
    EXPECT_EQ(Field(5), "100");
}

TEST_F(PickerFixture, ColourMessageChangesTheFieldsWithoutARepaint)
{
    Win32Test::PumpMessages();
    RECT pending{};
    ASSERT_FALSE(Win32Test::PendingUpdate(harness.Hwnd(), &pending));
    EXPECT_EQ(picker->OnMessageHandler(UIMSG_SET_COLOR, 0xFFFF0000u, 0), 1);
    EXPECT_EQ(picker->GetColorValue(), 0xFF0000u);
    EXPECT_EQ(Field(2), "255");
    EXPECT_FALSE(Win32Test::PendingUpdate(harness.Hwnd(), &pending));
}

TEST_F(PickerFixture, ReferenceSwatchRestoresTheReferenceColour)
{
    picker->SetCurrentColor(0x00FF00, true);
    picker->SetColor(0x0000FF, true);
    Win32Test::PumpMessages();
    RECT picked, reference;
    picker->GetSwatchRects(picked, reference);
    harness.ClickClient((picked.left + picked.right) / 2, (picked.top + picked.bottom) / 2);
    EXPECT_EQ(picker->GetColorValue(), 0x0000FFu);
    harness.ClickClient((reference.left + reference.right) / 2, (reference.top + reference.bottom) / 2);
    EXPECT_EQ(picker->GetColorValue(), 0x00FF00u);
}
