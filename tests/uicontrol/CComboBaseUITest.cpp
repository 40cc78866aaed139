/*
 * Tests how a combo's drop-down opens and closes in a headless window through ComboHarness: button
 * and text clicks, focus loss, presses outside under mouse capture, Enter and Escape, commits,
 * hiding, placement on the monitor and attribute forwarding. Each test builds its own harness and
 * adds combos. It then checks the pop-up that h.Drop returns for its owner, its content and
 * whether it shows. Closes can be deferred, so several checks pump the message queue before
 * asserting. Combos in one harness share that pop-up window, and the last two tests cover its
 * lifetime.
 */
#include "uicontrol/CComboBaseUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CCustomComboxUI.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// Adds a list combo and fills it with three options. Apple is the first row, which the later drop
// click relies on.
CComboListUI* ListCombo(ComboHarness& h, RECT rect = RECT{20, 20, 220, 50}, const char* name = "combo")
{
    CComboListUI* combo = h.Add<CComboListUI>(rect, name);
    combo->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
    return combo;
}

// A combo of the base class alone has no panel.
class PlainCombo : public CComboBaseUI {};

}  // namespace

TEST(CComboBaseUI, AClickOnTheButtonOpensASecondClickClosesAndDoesNotReopen)
{
    ComboHarness h;
    CComboListUI* combo = ListCombo(h);
    h.ClickButton(combo);
    ASSERT_TRUE(h.Shown(combo));
    EXPECT_EQ(h.Drop(combo)->Owner(), combo);
    EXPECT_EQ(h.Drop(combo)->Content(), combo->GetDropControl());
    EXPECT_TRUE(combo->GetDropControl()->IsVisible());
    h.ClickButton(combo);
    EXPECT_FALSE(h.Shown(combo));
    // Pumping after the close checks that nothing left queued by the second click reopens the
    // drop-down.
    Win32Test::PumpMessages();
    EXPECT_FALSE(h.Shown(combo));
    // A click on the text while it shows closes it too.
    h.ClickButton(combo);
    ASSERT_TRUE(h.Shown(combo));
    // Client point (40, 35) lies inside the combo rectangle 20..220 x 20..50, away from the button
    // the harness clicks.
    h.ClickClient(40, 35);
    EXPECT_FALSE(h.Shown(combo));
}

TEST(CComboBaseUI, TheWindowIgnoresItsFirstFocusLossAndClosesOnLaterOnes)
{
    ComboHarness h;
    CComboListUI* combo = ListCombo(h);
    UIManagerPopDropdown* drop = h.Drop(combo);
    combo->ShowDropWindows(1);
    // The first focus loss after an opening is ignored, so the drop-down still shows after
    // pumping.
    drop->OnMessageHandler(UIMSG_KILLFOCUS, 0, 0);
    Win32Test::PumpMessages();
    EXPECT_TRUE(h.Shown(combo));
    // The second focus loss only marks a close, and that close happens when the queue is pumped.
    drop->OnMessageHandler(UIMSG_KILLFOCUS, 0, 0);
    EXPECT_TRUE(h.Shown(combo)) << "the close waits for the input being handled";
    Win32Test::PumpMessages();
    EXPECT_FALSE(h.Shown(combo));
    // An opening between the focus loss and its check clears the mark.
    combo->ShowDropWindows(1);
    drop->OnMessageHandler(UIMSG_KILLFOCUS, 0, 0);
    combo->ShowDropWindows(0);
    combo->ShowDropWindows(1);
    Win32Test::PumpMessages();
    EXPECT_TRUE(h.Shown(combo));
}

// The shown drop-down holds the mouse capture: a press anywhere outside it closes it, the
// first time too, and reaches nothing else; presses inside it keep it open.
TEST(CComboBaseUI, APressOutsideTheShownDropDownClosesIt)
{
    struct Case {
        const char* name;
        POINT at;  // screen
        int button;
        bool closes;
    };
    // These are screen points, with the client origin at (200, 200). The first one maps to client
    // (500, 300), inside the "other" control at 400..600 x 200..400.
    const Case cases[] = {
        {"elsewhere in the window", {200 + 500, 200 + 300}, VK_LBUTTON, true},
        {"on no window", {1100, 850}, VK_LBUTTON, true},
        {"right button on no window", {1100, 850}, VK_RBUTTON, true},
        {"right button inside the panel", {0, 0}, VK_RBUTTON, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboHarness h;
        CComboListUI* combo = ListCombo(h);
        auto* other = h.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{400, 200, 600, 400}, "other");
        h.ClickButton(combo);
        ASSERT_TRUE(h.Shown(combo));
        EXPECT_EQ(Win32Test::ReadInputState().capture, h.DropHwnd(combo));
        POINT at = c.at;
        if (!c.closes) {
            const RECT r = h.DropRect(combo);
            // The inside case uses the drop rectangle itself, two pixels in from its bottom-right
            // corner.
            at = POINT{r.right - 2, r.bottom - 2};
        }
        Win32Test::MouseClick(at.x, at.y, c.button);
        Win32Test::PumpMessages();
        EXPECT_EQ(h.Shown(combo), !c.closes);
        // The capture swallows the press, so the green control counts no click even when the press
        // lands on it.
        EXPECT_EQ(other->clicks, 0);
    }
}

TEST(CComboBaseUI, EnterAndEscapeInTheDropDownClose)
{
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        ComboHarness h;
        CComboListUI* combo = ListCombo(h);
        h.ClickButton(combo);
        ASSERT_TRUE(h.Shown(combo));
        // The key goes to the focused window, so the drop window must hold focus for Enter or
        // Escape to reach it.
        ASSERT_EQ(Win32Test::ReadInputState().focus, h.DropHwnd(combo));
        h.Press(key);
        EXPECT_FALSE(h.Shown(combo));
    }
}

TEST(CComboBaseUI, CommitsCloseTheDropDownAndOnlyATextChangesTheText)
{
    struct Case {
        const char* name;
        FourCode code;
        const char* text;
        const char* expected;
        int actions;
    };
    // Every code closes the drop-down. Only COMMIT_TEXT with a non-null text replaces "kept" and
    // runs the action once.
    const Case cases[] = {
        {"text", COMMIT_TEXT, "Banana", "Banana", 1},
        {"clear", COMMIT_CLEAR, nullptr, "kept", 0},
        {"null text", COMMIT_TEXT, nullptr, "kept", 0},
        {"cancel", COMMIT_CANCEL, nullptr, "kept", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboHarness h;
        CComboListUI* combo = ListCombo(h);
        combo->SetEditText("kept", 0);
        auto actions = h.CountActions(combo);
        combo->ShowDropWindows(1);
        ASSERT_TRUE(h.Shown(combo));
        combo->OnSummitTarget(c.code, c.text);
        EXPECT_FALSE(h.Shown(combo));
        TnStringA text;
        combo->GetEditText(text);
        EXPECT_STREQ(text.c_str(), c.expected);
        EXPECT_EQ(*actions, c.actions);
    }
}

TEST(CComboBaseUI, HidingTheComboClosesItsDropDown)
{
    ComboHarness h;
    CComboListUI* combo = ListCombo(h);
    combo->ShowDropWindows(1);
    ASSERT_TRUE(h.Shown(combo));
    combo->ShowControl(false, true);
    EXPECT_FALSE(h.Shown(combo));
}

TEST(CComboBaseUI, AComboWithoutAPanelNeverOpens)
{
    ComboHarness h;
    // A base-class combo has no drop control. A button click leaves the shared pop-up without an
    // owner.
    PlainCombo* combo = h.Add<PlainCombo>(RECT{20, 20, 220, 50});
    EXPECT_EQ(combo->GetDropControl(), nullptr);
    h.ClickButton(combo);
    EXPECT_FALSE(h.Shown(combo));
    EXPECT_EQ(h.Drop(combo)->Owner(), nullptr);
}

// The work area is the monitor's 1200 x 900; the window's client area starts at (200, 200). A
// custom combo asks for (width + 100) x 300.
TEST(CComboBaseUI, TheDropDownOpensBelowOrAboveAlignsItsRightEdgeAtTheWorkAreaEdgeAndStaysInside)
{
    struct Case {
        const char* name;
        RECT combo;
        POINT at;
    };
    // Traces with the client origin at (200, 200). Case 1: left 20+200=220, top 50+200+2=252. Case
    // 2: below would end past 600, so the bottom is 360+200-2=558 and the top 258. Case 3: 580+300
    // would pass 800, so the right edge sits at 780 and the left at 480. Case 4: below ends at 632
    // and above starts at -2, so the top is clamped to 0.
    const Case cases[] = {
        {"below, left edges", RECT{20, 20, 220, 50}, POINT{220, 252}},
        {"above near the bottom", RECT{20, 360, 220, 390}, POINT{220, 558 - 300}},
        {"right edges near the right", RECT{380, 20, 580, 50}, POINT{780 - 300, 252}},
        {"fits neither side: inside the work area", RECT{20, 100, 220, 130}, POINT{220, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboHarness h;
        // The monitor ends where the window's client area does: 800 x 600.
        Win32Test::MonitorConfig monitor{RECT{0, 0, 800, 600}, RECT{0, 0, 800, 600}, 96, SIZE{200, 150}};
        // The monitor is set for each case before the combo is added.
        Win32Test::SetMonitors(&monitor, 1);
        CCustomComboxUI* combo = h.Add<CCustomComboxUI>(c.combo);
        combo->ShowDropWindows(1);
        ASSERT_TRUE(h.Shown(combo));
        const RECT r = h.DropRect(combo);
        EXPECT_EQ(r.left, c.at.x);
        EXPECT_EQ(r.top, c.at.y);
        // The custom combo asks for its width plus 100, so 200 + 100 = 300.
        EXPECT_EQ(r.right - r.left, 300);
        EXPECT_EQ(r.bottom - r.top, 300);
        // The panel fills the window.
        EXPECT_EQ(combo->GetDropControl()->Width(), 300);
        EXPECT_EQ(combo->GetDropControl()->Height(), 300);
    }
}

TEST(CComboBaseUI, DropAttributesReachThePanelWithoutTheirPrefix)
{
    ComboHarness h;
    CComboListUI* combo = ListCombo(h);
    // The "drop-" prefix is stripped, so "height_item" reaches the list as the row height.
    combo->ShellAttribute("drop-height_item", "40");
    EXPECT_EQ(combo->GetListUI()->GetRowHeight(0), 40);
    // The unhyphenated "drop" prefix works too, and "2*150" evaluates to a minimum width of 300.
    combo->ShellAttribute("dropWidth", "2*150");
    EXPECT_EQ(combo->GetDropMinWidth(), 300);
    EXPECT_STREQ(combo->GetDropControl()->GetVarName().c_str(), "combo");
}

TEST(CComboBaseUI, AComboDestroyedWhileOpenLetsTheWindowGoAndAnotherOpensCleanly)
{
    ComboHarness h;
    CComboListUI* first = ListCombo(h, RECT{20, 20, 220, 50}, "first");
    CComboListUI* second = ListCombo(h, RECT{20, 100, 220, 130}, "second");
    UIManagerPopDropdown* drop = h.Drop(first);
    // Both combos in one harness get the same pop-up object.
    ASSERT_EQ(drop, h.Drop(second));
    h.ClickButton(first);
    ASSERT_TRUE(h.Shown(first));
    // The combo is deleted while open. After a pump, the shared window is hidden and no longer
    // refers to it.
    delete first;
    Win32Test::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(drop->Window().GetHWND()));
    EXPECT_EQ(drop->Owner(), nullptr);
    EXPECT_EQ(drop->Content(), nullptr);
    h.ClickButton(second);
    ASSERT_TRUE(h.Shown(second));
    EXPECT_EQ(drop->Content(), second->GetDropControl());
    // Point (20, 10) in the drop-down lands on the first row. That commits "Apple" and closes it.
    h.ClickDrop(second, 20, 10);
    TnStringA text;
    second->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "Apple");
    EXPECT_FALSE(h.Shown(second));
}

TEST(CComboBaseUI, TheLastComboTakesTheSharedWindowWithIt)
{
    std::weak_ptr<int> probe;
    ComboHarness h;
    auto* combo = new CComboListUI();
    combo->Create(&h.manager, "combo", "", 0, RECT{20, 20, 220, 50}, nullptr, 0);
    auto* other = new CComboListUI();
    other->Create(&h.manager, "other", "", 0, RECT{20, 60, 220, 90}, nullptr, 0);
    // The window is read before any deletion, because both combos refer to it.
    const HWND window = ComboHarness::DropHwnd(combo);
    ASSERT_TRUE(IsWindow(window));
    combo->OnMessageHandler(UIMSG_SYSTEM_QUIT, 0, 0);
    delete combo;
    // The window survives while another combo still uses it, and it is destroyed together with the
    // last one.
    EXPECT_TRUE(IsWindow(window));
    delete other;
    EXPECT_FALSE(IsWindow(window));
}
