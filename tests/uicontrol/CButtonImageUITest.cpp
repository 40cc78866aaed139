/*
 * Tests two image buttons through ShellAttribute, setters and simulated clicks, with FakeIcon
 * supplying the icon sizes. For CButtonImageUI, the scale factors multiply the icon's size to give
 * the adapt width and height. CButtonSwitchImageUI toggles its check and runs one action on each
 * enabled release inside it. Its adapt width follows the icon for the current check state.
 */
#include "uicontrol/CButtonImageUI.h"

#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "uicontrol/FakeIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TNC;

// The icon is 10 x 12; a missing second number reads as 0, a negative or non-finite factor is
// ignored.
TEST(CButtonImageUI, ScaleSetsTheAdaptSize)
{
    struct Case {
        const char* value;
        int width, height;
    };
    // Factors multiply the 10 x 12 icon. "1.5,2" gives 15 x 24, "-1,3" keeps width 10 and gives
    // height 36, and "2" gives width 20 with height 0.
    const Case cases[] = {{"2", 20, 0}, {"1.5,2", 15, 24}, {"-1,3", 10, 36}, {"0,0", 0, 0}};
    FakeIcon icon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CButtonImageUI button;
        button.SetIcon(&icon);
        button.ShellAttribute("scale", c.value);
        EXPECT_EQ(button.LayoutAdaptWidth(0), c.width);
        EXPECT_EQ(button.LayoutAdaptHeight(0), c.height);
    }
    CButtonImageUI button;
    button.SetIcon(&icon);
    // NaN and infinity are refused, so the factors stay at 1 and the adapt size is the icon's own
    // 10 x 12.
    button.SetScale(std::nan(""), std::numeric_limits<double>::infinity());
    EXPECT_EQ(button.LayoutAdaptWidth(0), 10);
    EXPECT_EQ(button.LayoutAdaptHeight(0), 12);
    button.SetScale(1e300, 1);
    EXPECT_EQ(button.LayoutAdaptWidth(0), 10 * CButtonImageUI::kMaxScale) << "held at the largest scale";
    CButtonImageUI empty;
    // With no icon the adapt width is 0.
    EXPECT_EQ(empty.LayoutAdaptWidth(0), 0);
}

// Each release over the enabled switch toggles it once, runs the action once and repaints; a
// disabled switch or a release outside keeps the state.
TEST(CButtonSwitchImageUI, TogglesOncePerEnabledRelease)
{
    RegistryScope registry;
    RecordingManager manager;
    CButtonSwitchImageUI button;
    button.Create(&manager, "switch", "", 0, RECT{0, 0, 40, 40}, nullptr, 0);
    FakeIcon on, off;
    // Only the on icon is 30 x 30; the off icon keeps FakeIcon's default size, which the last
    // check shows as width 10.
    on.size = SIZE{30, 30};
    button.SetCheckIcons(&on, &off);
    auto action = CountActions(button);
    struct Case {
        const char* name;
        bool enabled;
        int x;
        int checked, actions;
    };
    // Cases run in order on one button, so the check and the action count carry over from case to
    // case; x 90 lies outside the 40-pixel-wide button.
    const Case cases[] = {
        {"click", true, 20, 1, 1},     {"click again", true, 20, 0, 2},
        {"disabled", false, 20, 0, 2}, {"outside", true, 90, 0, 2},
        {"click", true, 20, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.EnableControl(c.enabled, false);
        ClickLeft(button, c.x, 20);
        EXPECT_EQ(button.GetCheck(), c.checked);
        EXPECT_EQ(action->runs, c.actions);
    }
    EXPECT_EQ(button.LayoutAdaptWidth(0), 30) << "the checked icon";
    // "FALSE" in capitals still clears the check, but only a click runs the action.
    button.ShellAttribute("selected", "FALSE");
    EXPECT_EQ(button.GetCheck(), 0);
    EXPECT_EQ(action->runs, 3) << "the attribute runs no action";
    EXPECT_EQ(button.LayoutAdaptWidth(0), 10);
}
