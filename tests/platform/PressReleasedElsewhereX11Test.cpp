// On an X display (Xvfb), with and without a window manager: a press whose release never reaches
// its control (a drop-down the press opened took the pointer, or the release was on the desktop),
// then a click on another control, which must reach it. Input comes at a person's pace (a press
// held 130 ms, then its release) and instantly (press and release together).
#include "framework/UIMessage.h"
#include "platform/UIManagerPopDropdown.h"
#include "platform/WindowHarness.h"
#include "uicontrol/CColorPickerUI.h"
#include "uicontrol/CComboColorPickerUI.h"
#include "uicontrol/CComboDateUI.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/CEditSpinBoxUI.h"
#include "uicontrol/CEditTextUI.h"
#include "win32/X11Desktop.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace TNC;

namespace {

constexpr POINT kDesktop{1100, 100};  // beside every window of the test
// How long a held click keeps the button down while the program pumps.
constexpr int kHeldMs = 130;

// Input goes through the XTest extension on the probe_ connection to the X server, so the program
// sees it only as real X events, when it pumps.
class X11PressElsewhere : public X11Desktop {
protected:
    // Pumps the thread's messages for a while, as the program runs while a hand holds a button.
    static void PumpFor(int ms)
    {
        // Real time, on the steady clock: the messages are pumped every 2 ms until ms milliseconds
        // have passed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Win32Test::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void MoveTo(POINT at)
    {
        // Screen -1 puts the move on the current screen, at absolute coordinates and with no
        // delay; XFlush sends it at once.
        XTestFakeMotionEvent(probe_, -1, at.x, at.y, 0);
        XFlush(probe_);
    }
    void Button(bool down)
    {
        // Button 1 is the left button.
        XTestFakeButtonEvent(probe_, 1, down ? True : False, 0);
        XFlush(probe_);
    }
    // A click: held for kHeldMs while the program runs, or pressed and released together.
    void Click(POINT at, bool held)
    {
        MoveTo(at);
        if (held) {
            // In a held click the move is handled, for 20 ms, before the press, and the press for
            // kHeldMs before the release.
            PumpFor(20);
            Button(true);
            PumpFor(kHeldMs);
        } else {
            // Sent without a flush, so the flush in Button(false) delivers the press and release
            // together.
            XTestFakeButtonEvent(probe_, 1, True, 0);
        }
        Button(false);
    }
    void Key(KeySym key)
    {
        // Key down then key up of the keysym's keycode, both sent by one flush.
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, key), True, 0);
        XTestFakeKeyEvent(probe_, XKeysymToKeycode(probe_, key), False, 0);
        XFlush(probe_);
    }
};

struct TestWindow {
    WindowHarness harness;
    CComboListUI* list = nullptr;
    CComboDateUI* date = nullptr;
    CComboColorPickerUI* colour = nullptr;
    CEditTextUI* edit = nullptr;
    CEditSpinBoxUI* spin = nullptr;
    ColourControl* button = nullptr;
    RECT placed{};

    TestWindow()
    {
        // A green control fills the whole 400 by 240 client area, so no press inside the window
        // misses every control.
        harness.AddRoot(new ColourControl(RGB(0, 200, 0)), RECT{0, 0, 400, 240}, "back");
        list = harness.AddRoot(new CComboListUI(), RECT{10, 10, 130, 40}, "list");
        list->ShellAttribute("option-list", "Apple:a,Banana:b,Cherry:c");
        date = harness.AddRoot(new CComboDateUI(), RECT{140, 10, 260, 40}, "date");
        date->ShellAttribute("value", "20240305");
        colour = harness.AddRoot(new CComboColorPickerUI(), RECT{270, 10, 390, 40}, "colour");
        edit = harness.AddRoot(new CEditTextUI(), RECT{10, 190, 190, 220}, "edit");
        edit->SetEditText("hello world", 1);
        spin = harness.AddRoot(new CEditSpinBoxUI(), RECT{200, 190, 320, 214}, "spin");
        // The button spans {200, 60, 390, 170}; every case ends by clicking it.
        button = harness.AddRoot(new ColourControl(RGB(0, 0, 200)), RECT{200, 60, 390, 170}, "button");
        harness.Show(400, 240);
    }
    // Adds the window's top-left from placed, which the test fills in only once the window is
    // viewable; before that the point is unshifted.
    POINT Screen(int x, int y) const { return POINT{placed.left + x, placed.top + y}; }
    POINT DropButton(CComboBaseUI* combo) const
    {
        const RECT r = combo->GetControlRect();
        return Screen(r.right - 8, (r.top + r.bottom) / 2);
    }
    static HWND Drop(CComboBaseUI* combo)
    {
        // The drop-down's window is the one its combo's pop-up manager shows, reached through
        // UIManagerPopDropdown.
        return dynamic_cast<UIManagerPopDropdown*>(combo->GetPopManager())->Window().GetHWND();
    }
    // A point of a drop-down's client area on the screen.
    static POINT OnDrop(CComboBaseUI* combo, const RECT& r)
    {
        RECT drop{};
        // The drop-down's screen rectangle; r is taken in the drop-down's client coordinates, so
        // the point is r's centre on the screen.
        GetWindowRect(Drop(combo), &drop);
        return POINT{drop.left + (r.left + r.right) / 2, drop.top + (r.top + r.bottom) / 2};
    }
};

}  // namespace

TEST_F(X11PressElsewhere, TheNextClickOnAnotherControlIsNeverLost)
{
    // The whole run is made without a window manager, then again with one.
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without one");
        std::unique_ptr<WindowManager> manager = ManagerFor(managed);
        // Without the window manager the managed run is skipped, unless the test is required to
        // run.
        if (managed && !manager) {
            X11_SKIP_UNLESS_REQUIRED("the window manager (openbox) did not start");
        }
        TestWindow w;
        // Waits until X maps the window before reading where it was placed.
        ASSERT_TRUE(PumpUntil([&] { return Viewable(w.harness.Hwnd()); }));
        GetWindowRect(w.harness.Hwnd(), &w.placed);
        // Client point (300, 115) is inside the button at {200, 60, 390, 170}, near its centre
        // (295, 115).
        const POINT onButton = w.Screen(300, 115);

        auto opens = [&](CComboBaseUI* combo, bool held) {
            Click(w.DropButton(combo), held);
            // A drop-down counts as open only when the toolkit shows its window and X also reports
            // it mapped; closed below needs both to be false.
            return PumpUntil(
                [&] { return IsWindowVisible(TestWindow::Drop(combo)) && Viewable(TestWindow::Drop(combo)); });
        };
        auto closed = [&](CComboBaseUI* combo) {
            return PumpUntil(
                [&] { return !IsWindowVisible(TestWindow::Drop(combo)) && !Viewable(TestWindow::Drop(combo)); });
        };
        auto pressPanelButton = [&](const char* name, bool held) {
            ASSERT_TRUE(opens(w.colour, held));
            CControlUI* panelButton = w.colour->GetColorPanel()->FindControlByName(name, 1);
            ASSERT_NE(panelButton, nullptr);
            Click(TestWindow::OnDrop(w.colour, panelButton->GetControlRect()), held);
            ASSERT_TRUE(closed(w.colour));
        };
        // Each case is run held and instant, the given number of rounds each: 20 for the desktop
        // press, 2 for the others.
        const struct {
            const char* name;
            int rounds;
            std::function<void(bool held)> run;
        } cases[] = {
            {"a drop-down closed by a press on the desktop", 20,
             [&](bool held) {
                 ASSERT_TRUE(opens(w.list, held));
                 Click(kDesktop, held);
                 ASSERT_TRUE(closed(w.list));
             }},
            {"a drop-down closed with Escape", 2,
             [&](bool held) {
                 ASSERT_TRUE(opens(w.list, held));
                 Key(XK_Escape);
                 ASSERT_TRUE(closed(w.list));
             }},
            {"a day pressed in the date drop-down", 2,
             [&](bool held) {
                 // The value is reset each time, so the grid is March 2024 again and cell 20 is
                 // again 16 March.
                 w.date->ShellAttribute("value", "20240305");
                 ASSERT_TRUE(opens(w.date, held));
                 Click(TestWindow::OnDrop(w.date, w.date->GetDateUI()->GetDayCellRect(20)), held);  // 16 March
                 ASSERT_TRUE(closed(w.date));
                 TnStringA text;
                 w.date->GetEditText(text);
                 EXPECT_STREQ(text.c_str(), "2024/03/16");
             }},
            {"OK pressed in the colour drop-down", 2,
             [&](bool held) { pressPanelButton("submit_on_color_pick", held); }},
            {"Cancel pressed in the colour drop-down", 2,
             [&](bool held) { pressPanelButton("cancel_on_color_pick", held); }},
            {"a press in an edit's text released on the desktop", 2,
             [&](bool held) {
                 // Screen(40, 205) and Screen(180, 205) are both inside the edit at {10, 190, 190,
                 // 220}: a press, a drag through the text, then the desktop.
                 MoveTo(w.Screen(40, 205));
                 Button(true);
                 PumpFor(held ? kHeldMs : 20);
                 MoveTo(w.Screen(180, 205));
                 MoveTo(kDesktop);
                 PumpFor(held ? kHeldMs : 20);
                 Button(false);
                 ASSERT_TRUE(PumpUntil([&] { return !w.edit->IsHasControlFlags(PressedState); }));
             }},
            {"a press on a spin box's arrow released on the desktop", 2,
             [&](bool held) {
                 RECT up{};
                 w.spin->GetIncreRect(&up);
                 MoveTo(w.Screen((up.left + up.right) / 2, (up.top + up.bottom) / 2));
                 Button(true);
                 // The arrow starts repeating while it is pressed, before the pointer leaves it.
                 ASSERT_TRUE(PumpUntil([&] { return w.spin->IsRepeating(); }));
                 MoveTo(kDesktop);
                 PumpFor(held ? kHeldMs : 20);
                 Button(false);
                 ASSERT_TRUE(PumpUntil([&] { return !w.spin->IsRepeating(); }));
             }},
        };
        for (const auto& c : cases)
            for (bool held : {true, false})
                for (int round = 0; round < c.rounds; ++round) {
                    SCOPED_TRACE(std::string(c.name) + (held ? ", held" : ", instant") + ", round " +
                                 std::to_string(round));
                    c.run(held);
                    // A failed ASSERT in a case returns only from its lambda, so a fatal failure
                    // is checked here and ends the whole test.
                    if (HasFatalFailure())
                        return;
                    // After each case, a held click and then an instant one on the button must
                    // each arrive, and each must add exactly one click.
                    for (bool heldClick : {true, false}) {
                        const int before = w.button->clicks;
                        Click(onButton, heldClick);
                        ASSERT_TRUE(PumpUntil([&] { return w.button->clicks > before; }))
                            << (heldClick ? "a held click" : "an instant click") << " was lost";
                        EXPECT_EQ(w.button->clicks, before + 1);
                    }
                }
    }
}
