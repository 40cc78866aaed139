/*
 * Tests CButtonUI and related button classes. Covered are registration by class name,
 * press-and-release handling, the text offset while pressed, button styles, cloning, shadows, and
 * the click attribute in a layout file. ButtonView exposes the protected show timings.
 * ButtonFixture gives each test a button created over x 10 to 110 and y 10 to 40 in a recording
 * manager. ActionJournal counts UIMSG_ACTION messages by the acting control's name while a layout
 * file is parsed.
 */
#include "uicontrol/CButtonUI.h"

#include "foundation/UtilsMath.h"
#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "uicontrol/CButtonGradientUI.h"
#include "uicontrol/CButtonImageUI.h"
#include "uicontrol/CButtonNodeUI.h"
#include "uicontrol/CButtonSVGUI.h"
#include "uicontrol/CButtonSysUI.h"
#include "uicontrol/CCheckBoxUI.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "uicontrol/FakeIcon.h"
#include "surface/GSurface.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace TNC;

namespace {

// Reads the protected show timings.
struct ButtonView : CButtonUI {
    ShowModel BackShow() const { return m_backShow; }
    ShowModel BorderShow() const { return m_borderShow; }
};

struct ButtonFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    ButtonView button;
    void SetUp() override { button.Create(&manager, "button", "", 0, RECT{10, 10, 110, 40}, nullptr, 0); }
};

// Counts UIMSG_ACTION by the acting control's name.
struct ActionJournal : IEventHandler {
    std::map<std::string, int> actions;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM) override
    {
        if (message == UIMSG_ACTION)
            ++actions[reinterpret_cast<CControlUI*>(wparam)->GetVarName().c_str()];
        return 0;
    }
};

}  // namespace

TEST(ControlClasses, AreRegisteredByName)
{
    RegistryScope registry;
    // Every listed name must create an object whose GetObjectClassName matches the name exactly.
    for (const char* name : {"CLabelUI", "CButtonUI", "CButtonGradientUI", "CButtonPolygonUI", "CButtonImageUI",
                             "CButtonSwitchImageUI", "CButtonSVGUI", "CButtonNodeUI", "CButtonSysUI", "CCheckBoxUI",
                             "CBinaryBoxUI"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CControlUI> made(CreateRuntimeObject<CControlUI>(name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), name);
    }
}

// One action per release over the enabled button; none when disabled or released outside.
// Every release repaints.
TEST_F(ButtonFixture, ReleaseRunsTheActionOnlyOverTheEnabledButton)
{
    struct Case {
        const char* name;
        bool enabled;
        int releaseX;
        int actions;
    };
    const Case cases[] = {
        {"inside", true, 50, 1},
        {"disabled", false, 50, 0},
        {"released outside", true, 300, 0},
    };
    // Each case counts with a fresh CountActions and calls ClearAction at its end, so runs from
    // one case do not carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto action = CountActions(button);
        button.EnableControl(c.enabled, false);
        // Clearing the recorded messages lets the repaint check below see only this case's
        // messages.
        manager.messages.clear();
        PressLeft(button, 50, 20);
        // The press sets PressedState even on a disabled button, and the release clears it in
        // every case.
        EXPECT_TRUE(button.IsHasControlFlags(PressedState));
        ReleaseLeft(button, c.releaseX, 20);
        EXPECT_FALSE(button.IsHasControlFlags(PressedState));
        EXPECT_EQ(action->runs, c.actions);
        // A repaint may show up as UIMSG_REFRESH or as a recorded update, so the two are counted
        // together.
        EXPECT_GE(manager.Count(UIMSG_REFRESH) + int(manager.updates.size()), 1);
        button.ClearAction();
    }
}

TEST_F(ButtonFixture, ActivateRunsTheActionOnce)
{
    auto action = CountActions(button);
    button.Activate();
    EXPECT_EQ(action->runs, 1);
    // Activate runs the action without leaving PressedState set.
    EXPECT_FALSE(button.IsHasControlFlags(PressedState));
}

TEST_F(ButtonFixture, OffsetTextDownReadsTwoNumbers)
{
    struct Case {
        const char* value;
        POINT offset;
    };
    // Held in the coordinate range as other lengths from layout files are.
    const int limit = UtilsMath::kCoordLimit;
    // A single number sets x and leaves y at 0, and the empty value gives (0, 0). -2147483649,
    // which is below the int range, and ±1e308 are held at ±kCoordLimit.
    const Case cases[] = {{"5", {5, 0}},
                          {"", {0, 0}},
                          {"3,-4", {3, -4}},
                          {"-2147483649,1", {-limit, 1}},
                          {"1e308,-1e308", {limit, -limit}}};
    // A new button starts with an x offset of 2.
    EXPECT_EQ(button.GetTextOffsetWhenMouseDown().x, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        button.ShellAttribute("offset-textdown", c.value);
        EXPECT_EQ(button.GetTextOffsetWhenMouseDown().x, c.offset.x);
        EXPECT_EQ(button.GetTextOffsetWhenMouseDown().y, c.offset.y);
    }
}

TEST(CButtonUI, ButtonStyleHidesBackgroundAndBorder)
{
    struct Case {
        int style;
        ShowModel back, border;
    };
    // Style 0 hides the background and keeps the border, style 1 hides both, and style 2 shows
    // both.
    const Case cases[] = {{0, ShowModel_Never, ShowModel_Always}, {1, ShowModel_Never, ShowModel_Never},
                          {2, ShowModel_Always, ShowModel_Always}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ButtonView button;
        button.SetBorderShowTiming(ShowModel_Always);
        button.SetButtonStyle(ButtonStyle(c.style));
        EXPECT_EQ(button.BackShow(), c.back);
        EXPECT_EQ(button.BorderShow(), c.border);
    }
}

// While pressed the content's left and top edges move by the offset: a left-top icon moves by it.
TEST_F(ButtonFixture, PressedContentMovesByTheOffset)
{
    // The 4 x 4 surface only gives DoPaint a target; the icon records the rectangle and state of
    // each paint.
    unsigned char pixels[4 * 4 * 4] = {};
    GSurface surface{pixels, 4, 4, 16, 32, nullptr};
    FakeIcon icon;
    button.SetControlIcon(&icon);
    button.ShellAttribute("text-align", "left;top");
    button.ShellAttribute("offset-textdown", "3,4");
    button.DoPaint(&surface, nullptr);
    PressLeft(button, 50, 20);
    button.DoPaint(&surface, nullptr);
    // One paint comes before the press and one while pressed; the second is shifted by (3, 4) and
    // carries state 2.
    ASSERT_EQ(icon.paints.size(), 2u);
    EXPECT_EQ(icon.paints[1].rect.left - icon.paints[0].rect.left, 3);
    EXPECT_EQ(icon.paints[1].rect.top - icon.paints[0].rect.top, 4);
    EXPECT_EQ(icon.paints[1].state, 2u) << "pressed";
}

TEST_F(ButtonFixture, ClonesOnlyFromButtons)
{
    // A label is not a button, so cloning from it copies nothing, not even its text.
    CLabelUI label;
    label.SetControlText("label", 0);
    button.CloneAttribute(&label);
    EXPECT_STREQ(button.Text(), "");
    CButtonUI other;
    other.SetTextOffsetWhenMouseDown(7, 8);
    // A button source copies its offset, so 7 replaces the default 2.
    button.CloneAttribute(&other);
    EXPECT_EQ(button.GetTextOffsetWhenMouseDown().x, 7);
}

TEST(CButtonUI, NodeButtonsCastNoShadow)
{
    RegistryScope registry;
    CButtonUI button;
    CButtonNodeUI node;
    // A plain button holds one shadow in its container; a node button holds none.
    EXPECT_EQ(button.GetShadowContain()->Count(), 1);
    EXPECT_EQ(node.GetShadowContain()->Count(), 0);
}

// "click" in a layout file runs the action while the file is read, whether or not the button is
// enabled; the system button's "click" runs it once and then its command. The check box's
// "selected" runs no action, but its change is announced with UIMSG_ACTION all the same.
TEST(CButtonUI, ClickAttributeRunsTheActionWhileLoading)
{
    RegistryScope registry;
    auto adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&manager);
    ActionJournal journal;
    XmlBuilder builder;
    ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/buttons.xml", &manager, nullptr, nullptr,
                                    &journal));
    // Four controls announce exactly one action each while the file is read; any control not in
    // the map announced none.
    EXPECT_EQ(journal.actions, (std::map<std::string, int>{{"check", 1}, {"go", 1}, {"off", 1}, {"sys", 1}}));
    auto* quiet = dynamic_cast<CButtonUI*>(manager.FindContrlByClassName("quiet"));
    ASSERT_NE(quiet, nullptr);
    // The layout file's settings for "quiet" yield an offset of (5, 0).
    EXPECT_EQ(quiet->GetTextOffsetWhenMouseDown().x, 5);
    EXPECT_EQ(quiet->GetTextOffsetWhenMouseDown().y, 0);
    auto* check = dynamic_cast<CCheckBoxUI*>(manager.FindContrlByClassName("check"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->IsSelected(), 1);
    manager.DestoryManger();
}
