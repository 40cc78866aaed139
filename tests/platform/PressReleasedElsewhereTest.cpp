// A press whose release never reaches its control: a drop-down the press opened took the mouse,
// the release went outside the window, or the window was disabled or hidden while the button
// was down. Each case is driven at a person's pace (the press handled before its release comes);
// then a click on another control must reach it, once instantly and once held.
#include "platform/WindowHarness.h"
#include "uicontrol/CColorPickerUI.h"
#include "uicontrol/CComboColorPickerUI.h"
#include "uicontrol/CComboDateRangeUI.h"
#include "uicontrol/CComboDateUI.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CContainerUI.h"
#include "uicontrol/CCustomComboxUI.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/CEditSpinBoxUI.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/ComboHarness.h"
#include "win32/WinWindowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace TNC;

namespace {

// The harness window's client area starts at (200, 200) on the screen; this point is on the
// desktop, beside every window.
constexpr POINT kDesktop{1100, 850};

struct LostPressWindow : ::testing::Test {
    ComboHarness h;
    CComboListUI* list = nullptr;
    CComboDateUI* date = nullptr;
    CComboColorPickerUI* colour = nullptr;
    CEditTextUI* edit = nullptr;
    CEditSpinBoxUI* spin = nullptr;
    ColourControl* button = nullptr;
    CContainerUI* bar = nullptr;  // moves the window when dragged

    void SetUp() override
    {
        // A fake clock means Release spaces presses only by its AdvanceClock calls, so
        // double-click and repeat timing depend on those amounts rather than on how fast the test
        // runs; TearDown puts the real clock back.
        Win32Test::SetFakeClock(1000);
        list = h.Add<CComboListUI>(RECT{20, 20, 200, 50}, "list");
        list->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
        date = h.Add<CComboDateUI>(RECT{210, 20, 400, 50}, "date");
        date->ShellAttribute("value", "20240305");
        colour = h.Add<CComboColorPickerUI>(RECT{410, 20, 590, 50}, "colour");
        edit = h.Add<CEditTextUI>(RECT{20, 330, 200, 360}, "edit");
        edit->SetEditText("hello world", 1);
        spin = h.Add<CEditSpinBoxUI>(RECT{210, 330, 330, 354}, "spin");
        // The button is the target of every case's closing check: it counts the clicks that reach
        // it in its clicks field.
        button = h.AddRoot(new ColourControl(RGB(0, 0, 200)), RECT{400, 330, 590, 390}, "button");
        bar = h.AddRoot(new CContainerUI(), RECT{20, 290, 200, 320}, "bar");
        bar->ShellAttribute("contain-flags", "DragMoveWidget");
        // Pumps the messages the additions queued, so the window is settled before any case moves
        // the pointer.
        Win32Test::PumpMessages();
    }
    void TearDown() override { Win32Test::UseRealClock(); }

    // Press, let the window handle it, wait as a hand does, release.
    static void Press(POINT screen)
    {
        // Moves before pressing, so the press lands on the control under the point and not
        // wherever the pointer last was.
        Win32Test::MouseMove(screen.x, screen.y);
        Win32Test::MouseButton(VK_LBUTTON, true);
        // Pumping here, before the release is queued, is what gives a person's pace: the window
        // handles the button-down, and may open a drop-down or take the mouse, while the button is
        // still down.
        Win32Test::PumpMessages();
    }
    static void Release()
    {
        // 130 ms of fake time pass with the button down, so the release that follows is that of a
        // held click.
        Win32Test::AdvanceClock(130);
        Win32Test::MouseButton(VK_LBUTTON, false);
        Win32Test::PumpMessages();
        Win32Test::AdvanceClock(600);  // no double click with what follows
    }
    static void HeldClick(POINT screen)
    {
        Press(screen);
        Release();
    }
    // A point of the window's client area (it has no frame) on the screen.
    POINT Client(int x, int y) const
    {
        // GetWindowRect gives the outer rectangle in screen coordinates, and with no frame its
        // top-left is the client origin; with the window at (200, 200), Client(100, 305) is (300,
        // 505).
        RECT placed{};
        GetWindowRect(h.Hwnd(), &placed);
        return POINT{placed.left + x, placed.top + y};
    }
    static POINT OnDrop(CComboBaseUI* combo, const RECT& r)
    {
        // DropRect is the drop-down's rectangle on the screen, and r is taken in the drop-down's
        // own coordinates; the result is r's centre, so RECT{10, 15, 10, 15} gives (drop.left +
        // 10, drop.top + 15).
        const RECT drop = ComboHarness::DropRect(combo);
        return POINT{drop.left + (r.left + r.right) / 2, drop.top + (r.top + r.bottom) / 2};
    }
    POINT DropButton(CComboBaseUI* combo) const
    {
        // Aims 8 pixels in from the combo's right edge, at half its height, where its drop arrow
        // is taken to be; the list at {20, 20, 200, 50} gives client point (192, 35).
        const RECT r = combo->GetControlRect();
        return Client(r.right - 8, (r.top + r.bottom) / 2);
    }
    void OpenHeld(CComboBaseUI* combo)
    {
        HeldClick(DropButton(combo));
        ASSERT_TRUE(ComboHarness::Shown(combo));
    }
    void PressColourPanelButton(const char* name)
    {
        // Opens the colour drop-down with a held click, finds the named button in its colour
        // panel, clicks that button's centre with a held click, and expects the drop-down to
        // close, both for OK and for Cancel.
        OpenHeld(colour);
        CControlUI* panelButton = colour->GetColorPanel()->FindControlByName(name, 1);
        ASSERT_NE(panelButton, nullptr);
        HeldClick(OnDrop(colour, panelButton->GetControlRect()));
        EXPECT_FALSE(ComboHarness::Shown(colour));
    }
    void ExpectClicksReachTheButton()
    {
        const RECT r = button->GetControlRect();
        const POINT at = Client((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const int before = button->clicks;
        // A held click first, handled press by release; the instant click after it sends down and
        // up with no pump between them, so the window sees both at once. Each must add exactly one
        // click.
        HeldClick(at);
        EXPECT_EQ(button->clicks, before + 1) << "a held click";
        Win32Test::MouseClick(at.x, at.y, VK_LBUTTON);
        Win32Test::PumpMessages();
        EXPECT_EQ(button->clicks, before + 2) << "an instant click";
        // No control may keep the manager's mouse capture after the two clicks, or later input
        // would still be routed to it.
        EXPECT_EQ(h.manager.GetCaptureControl(), nullptr);
    }
};

// A case's id names its test instance and goes to PrintTo, its name goes into the failure trace,
// and run leaves the fixture in one lost-press state for the shared check to follow.
struct Case {
    const char* id;
    const char* name;
    std::function<void(LostPressWindow&)> run;
};

const Case kCases[] = {
    {"OutsidePress", "a drop-down opened by a held press, closed by a press on the desktop",
     [](LostPressWindow& t) {
         // The list opens from a press handled before its release, and a held click on the
         // desktop, outside every window, must close it.
         t.OpenHeld(t.list);
         LostPressWindow::HeldClick(kDesktop);
         EXPECT_FALSE(ComboHarness::Shown(t.list));
     }},
    {"OtherCombos",
     "the date-range, custom and checked-list combos opened by a held press, closed by a press on the desktop",
     [](LostPressWindow& t) {
         // Three more combos go in the column below the list, clear of the button and the bar.
         CComboBaseUI* combos[] = {t.h.Add<CComboDateRangeUI>(RECT{20, 60, 200, 90}, "range"),
                                   t.h.Add<CCustomComboxUI>(RECT{20, 100, 200, 130}, "custom"),
                                   t.h.Add<CComboListUI>(RECT{20, 140, 200, 170}, "checked")};
         combos[2]->ShellAttribute("option-list", "Apple:a,Banana:b");
         // Turns the third into a list with check boxes, holding two options.
         combos[2]->ShellAttribute("EnableCheckBox", "true");
         for (CComboBaseUI* combo : combos) {
             // Tags any failure in this loop with the combo's var name.
             SCOPED_TRACE(combo->GetVarName().c_str());
             t.OpenHeld(combo);
             // Clicking a check box in the checked list's drop-down must leave the drop-down open,
             // so it is the desktop click after it that closes it.
             if (combo == combos[2]) {
                 LostPressWindow::HeldClick(LostPressWindow::OnDrop(combo, RECT{10, 15, 10, 15}));  // a check box
                 EXPECT_TRUE(ComboHarness::Shown(combo));
             }
             LostPressWindow::HeldClick(kDesktop);
             EXPECT_FALSE(ComboHarness::Shown(combo));
         }
     }},
    {"Escape", "a drop-down opened by a held press, closed with Escape",
     [](LostPressWindow& t) {
         t.OpenHeld(t.list);
         // Escape closes the drop-down without any click outside it.
         ComboHarness::Press(VK_ESCAPE);
         EXPECT_FALSE(ComboHarness::Shown(t.list));
     }},
    {"DatePanelDay", "the date drop-down opened by a held press, a day pressed",
     [](LostPressWindow& t) {
         t.OpenHeld(t.date);
         // Grid index 20 of March 2024 (the grid starts on Sunday 25 February) is 16 March.
         LostPressWindow::HeldClick(LostPressWindow::OnDrop(t.date, t.date->GetDateUI()->GetDayCellRect(20)));
         TnStringA text;
         t.date->GetEditText(text);
         // The picked day shows in the combo's text as year/month/day.
         EXPECT_STREQ(text.c_str(), "2024/03/16");
         EXPECT_FALSE(ComboHarness::Shown(t.date));
     }},
    {"ColourPanelOk", "the colour drop-down opened by a held press, OK pressed",
     [](LostPressWindow& t) { t.PressColourPanelButton("submit_on_color_pick"); }},
    {"ColourPanelCancel", "the colour drop-down opened by a held press, Cancel pressed",
     [](LostPressWindow& t) { t.PressColourPanelButton("cancel_on_color_pick"); }},
    {"EditReleasedOutside", "a press in an edit's text dragged out of the window and released on the desktop",
     [](LostPressWindow& t) {
         const RECT r = t.edit->GetControlRect();
         // Presses 20 pixels into the edit's text, drags to 10 pixels before its right edge to
         // select, then leaves the window for the desktop and releases there.
         LostPressWindow::Press(t.Client(r.left + 20, (r.top + r.bottom) / 2));
         const POINT end = t.Client(r.right - 10, (r.top + r.bottom) / 2);
         Win32Test::MouseMove(end.x, end.y);
         Win32Test::MouseMove(kDesktop.x, kDesktop.y);
         Win32Test::PumpMessages();
         LostPressWindow::Release();
         // The selection drag ended with the release: the pointer back over the text selects
         // nothing more.
         const int start = t.edit->GetSelectStart(), length = t.edit->GetSelectLength();
         const POINT back = t.Client(r.left + 5, (r.top + r.bottom) / 2);
         Win32Test::MouseMove(back.x, back.y);
         Win32Test::PumpMessages();
         EXPECT_EQ(t.edit->GetSelectStart(), start);
         EXPECT_EQ(t.edit->GetSelectLength(), length);
         EXPECT_FALSE(t.edit->IsHasControlFlags(PressedState));
     }},
    {"SpinReleasedOutside", "a press on a spin box's arrow dragged out of the window and released on the desktop",
     [](LostPressWindow& t) {
         RECT up{};
         // GetIncreRect fills in the up arrow's rectangle in client coordinates, which Client
         // turns into a screen point.
         t.spin->GetIncreRect(&up);
         LostPressWindow::Press(t.Client((up.left + up.right) / 2, (up.top + up.bottom) / 2));
         // The repeat starts while the press is still down, before the pointer leaves.
         EXPECT_TRUE(t.spin->IsRepeating());
         Win32Test::MouseMove(kDesktop.x, kDesktop.y);
         Win32Test::PumpMessages();
         LostPressWindow::Release();
         EXPECT_FALSE(t.spin->IsRepeating()) << "the repeat stops with the release";
     }},
    {"WindowDragged", "the window dragged by a container that moves it",
     [](LostPressWindow& t) {
         RECT before{}, after{};
         GetWindowRect(t.h.Hwnd(), &before);
         // Client point (100, 305) is inside the bar at {20, 290, 200, 320}.
         LostPressWindow::Press(t.Client(100, 305));
         // The pointer goes to client point (130, 325), 30 right of and 20 below the press, so the
         // window must have moved by exactly (30, 20) once the release comes.
         Win32Test::MouseMove(before.left + 130, before.top + 325);
         Win32Test::PumpMessages();
         LostPressWindow::Release();
         GetWindowRect(t.h.Hwnd(), &after);
         EXPECT_EQ(after.left - before.left, 30);
         EXPECT_EQ(after.top - before.top, 20);
         EXPECT_FALSE(t.bar->IsHasControlFlags(PressedState));
     }},
    {"WindowDisabled", "the window disabled while the button is down (a modal window opened), then enabled",
     [](LostPressWindow& t) {
         const RECT r = t.edit->GetControlRect();
         LostPressWindow::Press(t.Client(r.left + 20, (r.top + r.bottom) / 2));
         // Disabling the window with the edit pressed must by itself clear the pressed state,
         // before any release arrives.
         EnableWindow(t.h.Hwnd(), FALSE);
         Win32Test::PumpMessages();
         EXPECT_FALSE(t.edit->IsHasControlFlags(PressedState));
         LostPressWindow::Release();
         // The window is enabled again so the shared check can click the button.
         EnableWindow(t.h.Hwnd(), TRUE);
     }},
    {"WindowHidden", "the window hidden while the button is down, then shown",
     [](LostPressWindow& t) {
         RECT up{};
         t.spin->GetIncreRect(&up);
         LostPressWindow::Press(t.Client((up.left + up.right) / 2, (up.top + up.bottom) / 2));
         // Hiding the window while the arrow is pressed must stop the repeat with no release yet.
         ShowWindow(t.h.Hwnd(), SW_HIDE);
         Win32Test::PumpMessages();
         EXPECT_FALSE(t.spin->IsRepeating());
         LostPressWindow::Release();
         // SW_SHOWNA shows the window again without activating it, so the shared check clicks a
         // visible window.
         ShowWindow(t.h.Hwnd(), SW_SHOWNA);
         Win32Test::PumpMessages();
     }},
};

// Googletest finds PrintTo for Case in this namespace and prints each parameter as its id.
void PrintTo(const Case& c, std::ostream* out) { *out << c.id; }

struct LostPress : LostPressWindow, ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(LostPress, TheNextClickReachesTheControlUnderThePointer)
{
    SCOPED_TRACE(GetParam().name);
    GetParam().run(*this);
    // Each case runs first, then the same pair of clicks on the button must both reach it.
    ExpectClicksReachTheButton();
}

// Each instance is named by its case id, so the ids must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LostPress, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.id); });

// The press takes the mouse for its window, so that its release comes back from wherever the
// pointer is; the release of the last button held gives it back.
TEST_F(LostPressWindow, APressHoldsTheMouseForItsWindowUntilTheLastButtonIsUp)
{
    // Client point (50, 370) lies under none of the fixture's controls.
    const POINT at = Client(50, 370);
    Press(at);
    EXPECT_EQ(Win32Test::ReadInputState().capture, h.Hwnd());
    // With the right button pressed as the left one is released, the window keeps the mouse; only
    // the right button's release gives it back.
    Win32Test::MouseButton(VK_RBUTTON, true);
    Win32Test::MouseButton(VK_LBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ReadInputState().capture, h.Hwnd()) << "the right button is still down";
    Win32Test::MouseButton(VK_RBUTTON, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ReadInputState().capture, nullptr);
}

// The display reported the button up without a release reaching the program (another client
// took the pointer): the press ends with the next move, or else before the next press.
TEST_F(LostPressWindow, APressWhoseReleaseWentToAnotherProgramEndsWithTheNextInput)
{
    const RECT r = edit->GetControlRect();
    const RECT b = button->GetControlRect();
    const POINT at = Client((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    // Runs twice: first the lost release is ended by a pointer move, then by the next press alone.
    for (bool move : {true, false}) {
        SCOPED_TRACE(move ? "a move, then a click" : "a click without a move");
        Press(Client(r.left + 20, (r.top + r.bottom) / 2));
        // Dragged over the button, so the later press lands on it.
        Win32Test::MouseMove(at.x, at.y);  // dragged over the button
        Win32Test::PumpMessages();
        ASSERT_TRUE(edit->IsHasControlFlags(PressedState));
        // Tells the input state the left button is already up, with no release message reaching
        // the window.
        WinState::InputMouseButtonReleasedElsewhere(VK_LBUTTON);  // as the X11 back end does
        // 600 ms keep the press that follows from pairing with the lost one into a double click.
        Win32Test::AdvanceClock(600);
        if (move) {
            // A one-pixel move is the first input after the lost release; it alone must clear the
            // edit's pressed state and give back the mouse.
            Win32Test::MouseMove(at.x + 1, at.y);
            Win32Test::PumpMessages();
            EXPECT_FALSE(edit->IsHasControlFlags(PressedState));
            EXPECT_EQ(Win32Test::ReadInputState().capture, nullptr);
        }
        const int before = button->clicks;
        // The press goes where the pointer already is, over the button; with no move before it,
        // this press must end the edit's lost one before the button takes it.
        Win32Test::MouseButton(VK_LBUTTON, true);
        Win32Test::PumpMessages();
        Release();
        // The button gets exactly one click and the edit stays unpressed, whichever input ended
        // the press.
        EXPECT_EQ(button->clicks, before + 1);
        EXPECT_FALSE(edit->IsHasControlFlags(PressedState));
    }
}
