// The date-time edit in a headless window: value texts, Backspace into the previous field, and
// the clock step on a manual timer wheel, which runs the action once per changed field.
#include "uicontrol/CDateTimeUI.h"

#include "framework/FunctorAction.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "support/ManualTimerWheel.h"
#include "uicontrol/CEditTextUI.h"
#include "win32/Win32.h"
#include "win32/Win32Test.h"
#include "win32/WinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

FILETIME FileTimeOf(int64_t seconds)
{
    const uint64_t intervals = uint64_t(seconds) * 10000000 + 116444736000000000ull;
    return FILETIME{DWORD(intervals), DWORD(intervals >> 32)};
}

// Runs the test in UTC under a fixed clock.
struct FixedClock {
    FixedClock()
    {
        _putenv_s("TZ", "UTC0");
        _tzset();
    }
    ~FixedClock()
    {
        Win32Test::SetSystemTimeOverride(nullptr);
        _putenv_s("TZ", "");
        _tzset();
    }
    void Set(int64_t seconds)
    {
        const FILETIME t = FileTimeOf(seconds);
        Win32Test::SetSystemTimeOverride(&t);
    }
};

struct DateTimeFixture : ::testing::Test {
    FixedClock clock;
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    ManualTimerWheel wheel;  // installed after the window's own wheel
    CDateTimeUI* edit = nullptr;
    int actions = 0;

    void SetUp() override
    {
        clock.Set(1704067200);  // 2024-01-01 00:00:00 UTC
        font.CreateFontObject("DejaVu Sans Mono", 14, 0);
        harness.Show(400, 60);
        edit = harness.AddRoot(new CDateTimeUI, RECT{10, 10, 390, 40}, "datetime");
        edit->SetFont(&font);
        edit->BindAction(std::make_shared<FunctorAction>([this] {
            ++actions;
            return 1;
        }));
        Win32Test::PumpMessages();
    }
    // Time passes on the wheel in the worker's 20 ms passes.
    void Pass(uint32_t milliseconds)
    {
        for (uint32_t t = 0; t < milliseconds; t += 20)
            wheel.wheel.Advance(20);
    }
    std::string Value()
    {
        TnStringShortA64 text;
        edit->GetControlValueText(text);
        return text.c_str();
    }
};

}  // namespace

TEST_F(DateTimeFixture, ValueTextsSetTheSixFields)
{
    // Created at the fixed clock: no leading zeros in the value text.
    EXPECT_EQ(Value(), "2024/1/1 0:0:0");
    EXPECT_EQ(edit->GetEditControlCount(), 6);
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"2024/3/5 7:08:09", "2024/3/5 7:8:9"},
        {"2024/3/5", "2024/3/5 7:8:9"},              // one part: nothing changes
        {"no separators at all", "2024/3/5 7:8:9"},  // neither ":" nor "/"
        {"1999/12/31   23:59:60", "1999/12/31 23:59:60"},
        {"2024/13/40 24:61:99", "2024/12/31 23:60:60"},  // the fields' ranges clamp
        {"2024/2 7", "2024/2/1 7:0:0"},                  // missing numbers are 0, clamped to the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->ShellAttribute("text", c.text);
        EXPECT_EQ(Value(), c.value);
    }
    edit->ShellAttribute("TEXT", "now");
    EXPECT_EQ(Value(), "2024/1/1 0:0:0");
    EXPECT_EQ(edit->GetYear(), 2024u);
    EXPECT_EQ(edit->GetSecond(), 0u);
    // Setting the same date and time again runs no action.
    actions = 0;
    edit->SetDateTime(1704067200);
    EXPECT_EQ(actions, 0);
    edit->SetDateTime(1704067200 + 86400 + 61);  // day, minute and second change
    EXPECT_EQ(actions, 3);
}

TEST_F(DateTimeFixture, FieldsAreMissingWithoutAManager)
{
    CDateTimeUI loose;
    EXPECT_EQ(loose.GetMonth(), 0u);
    EXPECT_EQ(loose.GetEditControlCount(), 0);
}

TEST_F(DateTimeFixture, BackspaceGoesIntoThePreviousField)
{
    edit->ShellAttribute("text", "2024/3/5 7:08:09");
    CEditTextUI* month = edit->GetEditControl(1);
    month->SetFocus();
    EXPECT_EQ(edit->OnMessageHandler(UIMSG_CHAR, 8, 0), 1);
    EXPECT_EQ(std::string(edit->GetEditControlText(0).c_str()), "202");
    EXPECT_EQ(edit->GetFocusEditIndex(), 0);
    EXPECT_EQ(edit->GetEditControl(0)->CharCursorPos(), 3);
    // The full stop moves on to the next field.
    EXPECT_EQ(edit->OnMessageHandler(UIMSG_CHAR, '.', 0), 1);
    EXPECT_EQ(edit->GetFocusEditIndex(), 1);
}

TEST_F(DateTimeFixture, ClockStepRunsTheActionOncePerChangedField)
{
    clock.Set(1704067200 + 59);  // 00:00:59
    edit->SetNow();
    edit->EnableSynchronizeSystemTime(1);
    EXPECT_TRUE(edit->IsSynchronizing());
    actions = 0;

    // The wheel's step only posts: nothing changes until the window delivers it.
    clock.Set(1704067200 + 60);  // 00:01:00: the minute and the second change
    Pass(CDateTimeUI::kSyncDelayMs + CDateTimeUI::kSyncIntervalMs);
    EXPECT_EQ(Value(), "2024/1/1 0:0:59");
    EXPECT_EQ(actions, 0);
    Win32Test::PumpMessages();
    EXPECT_EQ(Value(), "2024/1/1 0:1:0");
    EXPECT_EQ(actions, 2);

    clock.Set(1704067200 + 61);
    Pass(CDateTimeUI::kSyncIntervalMs);
    Win32Test::PumpMessages();
    EXPECT_EQ(Value(), "2024/1/1 0:1:1");
    EXPECT_EQ(actions, 3);
    // The same second again: no field changes, no action.
    Pass(CDateTimeUI::kSyncIntervalMs);
    Win32Test::PumpMessages();
    EXPECT_EQ(actions, 3);

    // Off: steps already handed over are dropped.
    clock.Set(1704067200 + 120);
    Pass(CDateTimeUI::kSyncIntervalMs);
    edit->ShellAttribute("EnableSyncTime", "false");
    Win32Test::PumpMessages();
    EXPECT_FALSE(edit->IsSynchronizing());
    EXPECT_EQ(actions, 3);
}
