/*
 * Exercises the action side of CControlUI through probe controls and a recording manager. It
 * covers shortcut text parsing and printing, shortcut registration and activation, the pop-up
 * tip's placement, the mouse corridor that keeps the tip up, and the order in which TriggerAction
 * calls the event handler and the bound actions. Each test builds its controls fresh, and
 * registrations are read back from the messages the manager recorded about a control.
 */
#include "uicontrol/CControlUI.h"

#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// Counts Activate calls, so a test can see that a matching shortcut press or a UIMSG_SHORTCUT
// message reached the control.
struct ActivateProbe : ControlProbe {
    void Activate() override { ++activated; }
    int activated = 0;
};

// Compares the four edges one by one, because the tip's placement is checked as a whole rectangle.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(CControlUIActions, ShortcutTextReadsAndPrints)
{
    struct Case {
        const char* text;
        unsigned modifiers;
        unsigned key;
        const char* printed;
    };
    // Codes are Win32 virtual keys; modifier bits 2 Win, 4 Ctrl, 8 Alt, 0x10 Shift.
    const Case cases[] = {
        {"ctrl+SHIFT+f5", 0x14, 116, "Ctrl+Shift+F5"},
        {"  Alt+q  ", 0x8, 81, "Alt+Q"},
        {"win+alt+Del", 0xa, 46, "Win+Alt+Del"},
        {"Ctrl+F1+F2", 0x4, 113, "Ctrl+F2"},  // a later key replaces an earlier one
        {"bogus+Ctrl", 0x4, 0, "Ctrl+"},      // the separator stays without a key
        {"Num*", 0, 106, "Num*"},
        {"\\", 0, 220, "\\"},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both outputs start at 99, so a case that expects 0 proves the parser wrote the value.
        // Worked example: "ctrl+SHIFT+f5" gives Ctrl 4 | Shift 0x10 = 0x14 and key 116; words
        // match in any case and blanks around the text are dropped.
        unsigned modifiers = 99, key = 99;
        CControlUI::ParseShortCutText(c.text, modifiers, key);
        EXPECT_EQ(modifiers, c.modifiers);
        EXPECT_EQ(key, c.key);
        // Prints from the expected codes rather than the parsed ones. "Ctrl+F1+F2" therefore
        // prints as "Ctrl+F2", since only one key is kept.
        EXPECT_STREQ(CControlUI::ConvertShortCutCodeToText(c.modifiers, c.key).c_str(), c.printed);
    }
    EXPECT_STREQ(CControlUI::ConvertShortCutCodeToText(0, 200).c_str(), "") << "a key without a name";
}

TEST(CControlUIActions, ShortcutsRegisterWhileValidAndActivateOnTheWholeCode)
{
    RecordingManager manager;
    ActivateProbe parent, control;
    parent.Create(&manager, "parent", "", 0, RECT{0, 0, 50, 50}, nullptr, 0);
    control.Create(&manager, "c", "", 0, RECT{0, 0, 10, 10}, &parent, 0);
    // Messages from creation are dropped, so About sees only what the shortcut calls send.
    manager.messages.clear();

    control.SetShortCutCtrlCode(4);
    // A modifier code alone does not register; registration waits until a key is set.
    EXPECT_TRUE(manager.About(UIMSG_REGISTER_SHORTCUT, &control).empty()) << "no key yet";
    control.SetShortCut('q');
    EXPECT_STREQ(CControlUI::ConvertShortCutCodeToText(4, 81).c_str(), "Ctrl+Q");
    EXPECT_EQ(manager.About(UIMSG_REGISTER_SHORTCUT, &control), std::vector<LPARAM>{1});
    // Replaces 'q' with key 65, the key the presses below use.
    control.SetShortCut(65);

    // The stored code is Ctrl 4 plus the enabled bit 1, so a press must carry 5. Code 4 lacks the
    // bit, and code 5 with key 66 has the wrong key.
    EXPECT_EQ(control.DoShortCut(4, 65), 0) << "the enabled bit is part of the code";
    EXPECT_EQ(control.DoShortCut(5, 66), 0);
    EXPECT_EQ(control.DoShortCut(5, 65), 1);
    EXPECT_EQ(control.activated, 1);
    // The same match through the message path: the key travels in wparam and the modifier code in
    // lparam.
    control.OnMessageHandler(UIMSG_SHORTCUT, 65, 5);
    EXPECT_EQ(control.activated, 2);

    // DoShortCut also needs every ancestor visible and the control enabled. Each state is restored
    // before the next check.
    parent.ShowControl(false, true);
    EXPECT_EQ(control.DoShortCut(5, 65), 0) << "a hidden ancestor";
    parent.ShowControl(true, true);
    control.EnableControl(false, false);
    EXPECT_EQ(control.DoShortCut(5, 65), 0);
    control.EnableControl(true, false);

    // The repeated disable must not add a second 0 to the registrations recorded for the control.
    control.EnableShortCut(false);
    control.EnableShortCut(false);
    control.EnableShortCut(true);
    EXPECT_EQ(manager.About(UIMSG_REGISTER_SHORTCUT, &control), (std::vector<LPARAM>{1, 0, 1}));

    // Has no manager, unlike every other control in this test.
    ActivateProbe loose;
    loose.SetShortCut('a');
    loose.SetShortCutCtrlCode(0);
    EXPECT_FALSE(loose.IsShortCutVaild()) << "without a manager the key is not stored";
}

namespace {

// The control at (100, 100)-(200, 140) and its tip, both roots of one manager.
struct TipScene {
    RecordingManager manager;
    ControlProbe control;
    std::shared_ptr<ControlProbe> tip = std::make_shared<ControlProbe>();
    // Places the anchor by fraction and offset: x is 100 + 0.5 × 100 = 150, and y is the bottom
    // edge 140 plus dy 10 = 150.
    TipScene(RECT tipRect)
    {
        manager.clientRect = RECT{0, 0, 400, 400};
        control.Create(&manager, "c", "", 0, RECT{100, 100, 200, 140}, nullptr, 0);
        tip->Create(&manager, "tip", "", 0, tipRect, nullptr, 0);
        auto placement = std::make_shared<PopControlInfo>();
        placement->fx = 0.5f;
        placement->fy = 1.0f;
        placement->dy = 10;
        placement->flags = 1;
        control.SetPopTipUI(tip, placement);
    }
};

}  // namespace

TEST(CControlUIActions, TipCorridorRunsBetweenTheControlAndItsTip)
{
    struct Case {
        const char* name;
        RECT tip;
        POINT point;
        int inside;
    };
    // The corridor: the gap between the two rectangles over their shared span, grown by 2 px.
    const Case cases[] = {
        {"below, in the gap", RECT{120, 160, 180, 200}, POINT{150, 150}, 1},
        {"below, 2 px beside the span", RECT{120, 160, 180, 200}, POINT{182, 150}, 1},
        {"below, 3 px beside the span", RECT{120, 160, 180, 200}, POINT{183, 150}, 0},
        {"above, in the gap", RECT{120, 40, 180, 80}, POINT{150, 90}, 1},
        {"right, in the gap", RECT{260, 110, 300, 130}, POINT{230, 120}, 1},
        {"right, outside the shared rows", RECT{260, 110, 300, 130}, POINT{230, 135}, 0},
        {"left, in the gap", RECT{20, 100, 60, 140}, POINT{80, 120}, 1},
        {"diagonal: no corridor", RECT{250, 200, 300, 240}, POINT{225, 170}, 0},
        {"over both at once", RECT{150, 120, 250, 160}, POINT{170, 130}, 0},
        {"overlapping: the tip itself", RECT{150, 120, 250, 160}, POINT{240, 155}, 1},
        {"overlapping: the control only", RECT{150, 120, 250, 160}, POINT{110, 105}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipScene scene(c.tip);
        // Builds a new scene for each case because every case uses its own tip rectangle. Worked
        // example for the tip below: it shares columns 120..180 with the control, the gap is rows
        // 140..160, and the 2 px growth widens the columns to 118..182, so x 182 counts and x 183
        // does not.
        EXPECT_EQ(scene.control.HitTestPopUI(c.point), c.inside);
    }
    ControlProbe bare;
    EXPECT_EQ(bare.HitTestPopUI(POINT{0, 0}), 0) << "no tip";
}

TEST(CControlUIActions, TipFollowsTheControlAndStaysUpInTheCorridor)
{
    TipScene scene(RECT{0, 0, 40, 20});
    EXPECT_FALSE(scene.tip->IsVisible()) << "setting the tip hides it";
    // A mouse move shows the tip and places it. A 40×20 tip centred on (150, 150) spans 130..170
    // across and 150..170 down.
    scene.control.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(150, 120));
    EXPECT_TRUE(scene.tip->IsVisible());
    // Centred under the middle of the bottom edge, 10 px lower.
    EXPECT_TRUE(SameRect(scene.tip->GetControlRect(), RECT{130, 150, 170, 170}));

    // Point (150, 145) lies between the control's bottom edge 140 and the tip's top edge 150, so
    // the tip stays up. Point (300, 300) is outside both and hides it.
    scene.control.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(150, 145));
    EXPECT_TRUE(scene.tip->IsVisible()) << "on the way to the tip";
    scene.control.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(150, 120));
    scene.control.OnMessageHandler(UIMSG_MOUSELEAVE, 0, UIPackPoint(300, 300));
    EXPECT_FALSE(scene.tip->IsVisible());
}

namespace {

// An action that records its run and may trigger its control again.
struct RecordingAction : IActionNotify {
    RecordingAction(std::vector<std::string>& log, CControlUI* again) : log(log), again(again) {}
    int DoAction() override
    {
        log.push_back("action");
        // Triggers the same control from inside its own action, which exercises the re-entry
        // guard.
        if (again)
            again->TriggerAction();
        return 1;
    }
    std::vector<std::string>& log;
    CControlUI* again;
};

struct LoggingHandler : IEventHandler {
    explicit LoggingHandler(std::vector<std::string>& log) : log(log) {}
    int OnMessageHandler(UINT message, WPARAM, LPARAM) override
    {
        if (message == UIMSG_ACTION)
            log.push_back("handler");
        return 0;
    }
    std::vector<std::string>& log;
};

}  // namespace

TEST(CControlUIActions, TriggerActionTellsTheHandlerThenRunsActionsOnce)
{
    std::vector<std::string> log;
    LoggingHandler handler(log);
    ControlProbe control;
    control.SetEventHandler(&handler);
    control.BindAction(std::make_shared<RecordingAction>(log, &control));
    control.BindAction(nullptr);
    control.BindAction(std::make_shared<RecordingAction>(log, nullptr));
    // The handler hears UIMSG_ACTION first, then the actions run in bind order. The null binding
    // adds no entry, and the nested trigger adds nothing because InTriggerAction is set for the
    // whole run.
    control.TriggerAction();
    EXPECT_EQ(log, (std::vector<std::string>{"handler", "action", "action"})) << "re-entry is ignored";
    EXPECT_FALSE(control.IsHasControlFlags(InTriggerAction));
    control.ClearAction();
    log.clear();
    // After ClearAction, only the handler hears the trigger.
    control.TriggerAction();
    EXPECT_EQ(log, std::vector<std::string>{"handler"});
    // The handler is a local object, so it is detached before the end of the test.
    control.SetEventHandler(nullptr);
}
