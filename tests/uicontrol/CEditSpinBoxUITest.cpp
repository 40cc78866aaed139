// The spin box through a headless window: clicks, held buttons on a manually driven timer wheel,
// keys, digit changes, precision and the button sides.
#include "uicontrol/CEditSpinBoxUI.h"

#include "framework/EventInterfaces.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "support/ManualTimerWheel.h"
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TNC;

namespace {

struct CountingAction : IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

struct SpinFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    std::unique_ptr<ManualTimerWheel> clock;  // installed after the window's own wheel
    CEditSpinBoxUI* spin = nullptr;
    std::shared_ptr<CountingAction> action = std::make_shared<CountingAction>();

    void SetUp() override
    {
        clock = std::make_unique<ManualTimerWheel>();
        font.CreateFontObject("DejaVu Sans Mono", 14, 0);
        harness.Show(300, 100);
        spin = harness.AddRoot(new CEditSpinBoxUI, RECT{10, 10, 130, 34}, "spin");
        spin->SetFont(&font);
        spin->BindAction(action);
        Win32Test::PumpMessages();
    }
    void TearDown() override
    {
        Win32Test::MouseButton(VK_LBUTTON, false);
        Win32Test::PumpMessages();
    }
    std::string Text()
    {
        TnStringA text;
        spin->GetEditText(text);
        return text.c_str();
    }
    POINT Centre(bool increase)
    {
        RECT r{};
        increase ? spin->GetIncreRect(&r) : spin->GetDecreRect(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Press(POINT p)
    {
        Win32Test::MouseMove(200 + p.x, 200 + p.y);
        Win32Test::MouseButton(VK_LBUTTON, true);
        Win32Test::PumpMessages();
    }
    void Release()
    {
        Win32Test::MouseButton(VK_LBUTTON, false);
        Win32Test::PumpMessages();
    }
    void Pass(uint64_t ms)
    {
        clock->wheel.Advance(ms);
        Win32Test::PumpMessages();
    }
};

}  // namespace

TEST_F(SpinFixture, ClicksStepOnceAndRunTheActionOnce)
{
    EXPECT_EQ(Text(), "0.00");
    EXPECT_EQ(spin->GetStep(), 1.0);
    Press(Centre(true));
    Release();
    EXPECT_EQ(Text(), "1.00");
    EXPECT_EQ(action->runs, 1);
    Press(Centre(false));
    Release();
    Press(Centre(false));
    Release();
    EXPECT_EQ(Text(), "-1.00");
    EXPECT_EQ(action->runs, 3);
    // At the end of the range nothing changes and nothing runs.
    spin->SetValueMin(0);
    spin->SetValueMax(10);
    spin->SetNumber(10, 1);
    const int before = action->runs;
    Press(Centre(true));
    Release();
    EXPECT_EQ(Text(), "10.00");
    EXPECT_EQ(action->runs, before);
}

TEST_F(SpinFixture, HeldButtonRepeatsOnTheDrivenClock)
{
    Press(Centre(true));
    EXPECT_EQ(Text(), "1.00");  // a step at the press
    EXPECT_TRUE(spin->IsRepeating());
    Pass(300);
    Pass(200);  // the first tick, 500 ms after the press: not yet
    EXPECT_EQ(Text(), "1.00");
    Pass(200);  // 700 ms
    EXPECT_EQ(Text(), "2.00");
    Pass(200);
    Pass(200);
    EXPECT_EQ(Text(), "4.00");
    // Released over the text: the repeat stops all the same.
    Win32Test::MouseMove(200 + 60, 200 + 22);
    Win32Test::PumpMessages();
    Release();
    EXPECT_FALSE(spin->IsRepeating());
    Pass(1000);
    EXPECT_EQ(Text(), "4.00");
    EXPECT_EQ(action->runs, 4);
}

TEST_F(SpinFixture, KeysAndDigits)
{
    harness.ClickClient(60, 22);  // focus
    struct Case {
        double start;
        int caret;
        int vk;
        const char* expected;
    } cases[] = {
        {18, 2, 187, "19.00"},  // plus after the 8
        {19, 2, 107, "19.00"},  // no carry after the 9
        {18, 1, 189, "8.00"},   // minus after the 1
        {2.5, 4, 107, "2.51"},
        {5, 0, 187, "5.00"},  // no digit before the caret
        {5, 3, 38, "6.00"},   // up
        {5, 3, 40, "4.00"},   // down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        spin->SetNumber(c.start, 1);
        spin->SetCharCursorPos(c.caret);
        spin->OnMessageHandler(UIMSG_KEYDOWN, WPARAM(c.vk), 0);
        EXPECT_EQ(Text(), c.expected);
    }
    EXPECT_EQ(spin->GetButtonState(), 1);  // the down key holds the decrease button
    spin->OnMessageHandler(UIMSG_KEYUP, 40, 0);
    EXPECT_EQ(spin->GetButtonState(), 0);
    // Read-only: no keys.
    spin->ShellAttribute("input-type", "ReadOnly");
    spin->OnMessageHandler(UIMSG_KEYDOWN, 38, 0);
    EXPECT_EQ(Text(), "4.00");
}

TEST_F(SpinFixture, AttributesPrecisionAndSides)
{
    spin->ShellAttribute("text", "2.75");
    EXPECT_EQ(Text(), "2.75");
    spin->ShellAttribute("precision", "0");
    EXPECT_EQ(Text(), "3");
    spin->ShellAttribute("edit-step", "0.5");
    EXPECT_EQ(spin->GetStep(), 0.5);

    struct Case {
        const char* side;
        EditSpinBtnSide expected;
        bool stackedLeft, stackedRight;
    } cases[] = {
        {"LeftSide", LeftSide, true, false},
        {"RightSide", RightSide, false, true},
        {"anything", RightSide, false, true},
        {"BothSide", BothSide, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        spin->ShellAttribute("editbtnside", c.side);
        EXPECT_EQ(spin->GetEditSpinBtnSide(), c.expected);
        spin->OnControlSize();
        RECT inc{}, dec{};
        spin->GetIncreRect(&inc);
        spin->GetDecreRect(&dec);
        const RECT client = spin->GetEditClient();
        if (c.stackedLeft || c.stackedRight) {
            EXPECT_EQ(inc.left, dec.left);
            EXPECT_LE(inc.bottom, dec.top + 1);  // increase above decrease
            if (c.stackedLeft)
                EXPECT_GE(client.left, inc.right);
            else
                EXPECT_LE(client.right, inc.left);
        } else {
            EXPECT_LT(dec.right, inc.left);  // decrease at the left end, increase at the right
            EXPECT_GE(client.left + 1, dec.right);  // the buttons reach one pixel into the padding
            EXPECT_LE(client.right, inc.left + 1);
        }
    }
    EXPECT_EQ(spin->SetEditSpinBtnSide(BothSide), 0);
}
