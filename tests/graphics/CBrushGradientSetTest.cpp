/*
 * Checks how CBrushGradientSet reads gradient attributes into its four status slots, and how the
 * linear and radial brushes take attributes of their own. The fixture installs a registry that
 * holds two named brushes and one named colour ramp, so names in attribute values are looked up
 * there. A name that is not registered resolves to null.
 */
#include "graphics/CBrushGradientSet.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

class BrushSetTest : public ::testing::Test {
protected:
    BrushSetTest()
    {
        // Installed before any test body runs, so every set the tests build looks names up in this
        // registry. blue, red and ramp are handed over as raw pointers and are not deleted here.
        InstallResourceGraphics(&registry);
        registry.AddGradientBrush("blue", blue);
        registry.AddGradientBrush("red", red);
        registry.AddGradientColors("ramp", ramp);
    }

    CResourceGraphics registry;
    GBrushGradient* blue = new GBrushGradientLinear();
    GBrushGradient* red = new GBrushGradientRadial();
    GradientColors* ramp = new GradientLinearColors(GColor(0, 0, 0, 255), GColor(255, 255, 255, 255));
};

}  // namespace

TEST_F(BrushSetTest, AttributesFillTheSlotsTheyName)
{
    // The cases show the slot order by index as normal, light, select, disable. Names match
    // without regard to case. A missing name stores null even over an earlier value: all:blue
    // followed by disable:missing leaves slot 3 empty. Unknown keys such as bogus are skipped.
    // taken is 0 for highlight, for an empty value and for a foreign attribute.
    struct Case {
        const char* name;
        const char* value;
        int taken;
        GBrushGradient* slots[4];
    } cases[] = {
        {"gradient", "normal:blue;select:red", 1, {blue, nullptr, red, nullptr}},
        {"gradient", "light:red", 1, {nullptr, red, nullptr, nullptr}},
        {"Gradient", "all:blue; disable:missing;bogus:red", 1, {blue, blue, blue, nullptr}},
        {"gradient-light", "red", 1, {nullptr, red, nullptr, nullptr}},
        {"GRADIENT-ALL", "blue", 1, {blue, blue, blue, blue}},
        {"gradient-selected", "missing", 1, {nullptr, nullptr, nullptr, nullptr}},
        {"gradient-highlight", "red", 0, {nullptr, nullptr, nullptr, nullptr}},
        {"gradient", "", 0, {nullptr, nullptr, nullptr, nullptr}},
        {"background", "red", 0, {nullptr, nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        CBrushGradientSet set;
        EXPECT_EQ(set.ShellGradientAttrbuite(c.name, c.value), c.taken);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(set.GetBrushGradient(ShowStatus(i)), c.slots[i]) << "slot " << i;
    }
}

TEST_F(BrushSetTest, StatusesOutsideTheFourAreIgnored)
{
    CBrushGradientSet set;
    // Indices 4 and -1 lie outside the four slots, so the set stays empty and reads at those
    // indices give null.
    set.SetBrushGradient(ShowStatus(4), blue);
    set.SetBrushGradient(ShowStatus(-1), blue);
    for (int i = -1; i <= 4; ++i)
        EXPECT_EQ(set.GetBrushGradient(ShowStatus(i)), nullptr);
}

TEST_F(BrushSetTest, LinearBrushTakesPointsAndARegisteredRamp)
{
    GBrushGradientLinear linear;
    linear.ShellGradientAttribute("X1", "50%");
    linear.ShellGradientAttribute("y1", "0");
    linear.ShellGradientAttribute("x2", "1");
    linear.ShellGradientAttribute("y2", "25%");
    linear.ShellGradientAttribute("color", "ramp");
    linear.ShellGradientAttribute("color", "missing");  // a name not registered keeps the ramp
    // The expectations fit each coordinate as a share of the rectangle: 50% of 200 = 100, 1 × 200
    // = 200, and 25% of 100 = 25. The upper-case X1 shows that attribute names match without
    // regard to case.
    linear.ApplyBrushRect(RECT{0, 0, 200, 100});
    const double expected[] = {100, 0, 200, 25};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(linear.GetParams(i), expected[i]) << "parameter " << i;
    EXPECT_EQ(linear.GetStatusColors(), ramp);

    GBrushGradientRadial radial;
    // The radial brush does not take the ramp through this attribute and stays at null.
    radial.ShellGradientAttribute("color", "ramp");
    EXPECT_EQ(radial.GetStatusColors(), nullptr);
}
