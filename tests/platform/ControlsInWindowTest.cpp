// Controls of a layout file in a headless window, driven through the platform layer's input.
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CCheckBoxUI.h"
#include "uicontrol/ClickProbe.h"
#include "platform/WindowHarness.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

using namespace TNC;

// The button covers (10, 10)-(290, 70), the check box (10, 80)-(290, 120).
TEST(ControlsInWindow, InjectedClicksRunTheActionOnceAndShowTheHandCursor)
{
    WindowHarness harness;
    XmlBuilder builder;
    ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/window.xml", &harness.manager, nullptr,
                                    nullptr, nullptr));
    harness.Show(300, 200);
    auto* ok = dynamic_cast<CButtonUI*>(harness.manager.FindContrlByClassName("ok"));
    auto* check = dynamic_cast<CCheckBoxUI*>(harness.manager.FindContrlByClassName("check"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(check, nullptr);
    auto okAction = CountActions(*ok);
    auto checkAction = CountActions(*check);

    Win32Test::MouseMove(200 + 150, 200 + 40);
    Win32Test::PumpMessages();
    EXPECT_EQ(Win32Test::ReadInputState().cursor, LoadCursorA(nullptr, IDC_HAND));
    EXPECT_TRUE(ok->IsHasControlFlags(HotState));

    harness.ClickClient(150, 40);
    EXPECT_EQ(okAction->runs, 1);
    harness.ClickClient(150, 100);
    EXPECT_EQ(check->IsSelected(), 1);
    EXPECT_EQ(checkAction->runs, 1);
    EXPECT_EQ(okAction->runs, 1);

    ok->EnableControl(false, true);
    harness.ClickClient(150, 40);
    EXPECT_EQ(okAction->runs, 1) << "disabled";
}
