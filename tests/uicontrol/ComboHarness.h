// A headless window for the combo tests: the harness window shown at (200, 200) with a client
// area of 600 x 400 on one monitor of 1200 x 900, combos as its roots, and the shared drop-down
// window they open.
#pragma once

#include "framework/FunctorAction.h"
#include "platform/UIManagerPopDropdown.h"
#include "platform/WindowHarness.h"
#include "uicontrol/CComboBaseUI.h"
#include "win32/WinMonitorTest.h"

#include <memory>

struct ComboHarness : WindowHarness {
    static constexpr int kWidth = 600, kHeight = 400;

    ComboHarness()
    {
        Win32Test::MonitorConfig monitor{RECT{0, 0, 1200, 900}, RECT{0, 0, 1200, 900}, 96, SIZE{300, 225}};
        Win32Test::SetMonitors(&monitor, 1);
        Show(kWidth, kHeight);
    }
    ~ComboHarness() { Win32Test::SetMonitors(nullptr, 0); }

    template <class Combo>
    Combo* Add(RECT rect, const char* name = "combo")
    {
        auto* combo = AddRoot(new Combo(), rect, name);
        Win32Test::PumpMessages();
        return combo;
    }
    static TNC::UIManagerPopDropdown* Drop(TNC::CComboBaseUI* combo)
    {
        return dynamic_cast<TNC::UIManagerPopDropdown*>(combo->GetPopManager());
    }
    static HWND DropHwnd(TNC::CComboBaseUI* combo) { return Drop(combo)->Window().GetHWND(); }
    static bool Shown(TNC::CComboBaseUI* combo) { return IsWindowVisible(DropHwnd(combo)) != 0; }
    static RECT DropRect(TNC::CComboBaseUI* combo)
    {
        RECT r{};
        GetWindowRect(DropHwnd(combo), &r);
        return r;
    }
    // A click on the drop button, in the middle of the arrow's room.
    void ClickButton(TNC::CComboBaseUI* combo)
    {
        const RECT r = combo->GetControlRect();
        ClickClient(r.right - 8, (r.top + r.bottom) / 2);
    }
    // A click at a point of the drop-down window's client area.
    static void ClickDrop(TNC::CComboBaseUI* combo, int x, int y)
    {
        const RECT r = DropRect(combo);
        Win32Test::MouseClick(r.left + x, r.top + y, VK_LBUTTON);
        Win32Test::PumpMessages();
    }
    static void Press(int key)
    {
        Win32Test::Key(key, true);
        Win32Test::Key(key, false);
        Win32Test::PumpMessages();
    }
    // Counts the combo's actions.
    static std::shared_ptr<int> CountActions(TNC::CControlUI* control)
    {
        auto count = std::make_shared<int>(0);
        control->BindAction(std::make_shared<TNC::FunctorAction>([count] { return ++*count; }));
        return count;
    }
};
