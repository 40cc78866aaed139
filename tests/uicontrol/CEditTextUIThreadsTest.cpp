// Numbers set from another thread while the UI thread types and paints: the change is handed to
// the UI thread, and the text lock keeps painting and typing apart.
#include "uicontrol/CEditTextUI.h"

#include "graphics/GFont.h"
#include "platform/WindowHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TNC;

TEST(CEditTextUIThreads, NumbersFromAnotherThreadWhileTypingAndPainting)
{
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    font.CreateFontObject("DejaVu Sans Mono", 16, 0);
    harness.Show(200, 60);
    CEditTextUI* edit = harness.AddRoot(new CEditTextUI, RECT{5, 5, 190, 50}, "edit");
    edit->SetFont(&font);
    edit->ShellAttribute("input-type", "Decimal");
    Win32Test::PumpMessages();
    harness.ClickClient(100, 25);
    std::atomic<bool> done{false};
    std::thread setter([&] {
        for (int i = 0; i < 300; ++i)
            edit->SetNumber(i, 1);
        done = true;
    });
    int rounds = 0;
    while (!done || rounds < 50) {
        Win32Test::TypeCharacter(u'7');
        edit->Refresh(0);
        Win32Test::PumpMessages();
        ++rounds;
    }
    setter.join();
    Win32Test::PumpMessages();
    TnStringA text;
    edit->GetEditText(text);
    EXPECT_FALSE(text.is_empty());
    EXPECT_GE(edit->GetNumber(), 0);
}
