/*
 * Checks the custom combo's drop-down: the size it reports for UIMSG_DROP_QUERYSIZE, and that
 * markup-loaded content fills the shown drop-down and is destroyed with the combo.
 */
#include "uicontrol/CCustomComboxUI.h"

#include "framework/CControlGC.h"
#include "framework/UIMessage.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(CCustomComboxUI, TheDropDownIsAsWideAsTheComboPlusAHundredAndAtLeast300High)
{
    struct Case {
        int width, dropHeight;
        SIZE size;
    };
    // 280 / 8 = 35: a narrower combo counts as 7 * 35 = 245 wide.
    const Case cases[] = {{50, 0, SIZE{150, 300}}, {30, 0, SIZE{345, 300}}, {200, 400, SIZE{300, 420}}};
    ComboHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto* combo = h.Add<CCustomComboxUI>(RECT{20, 20, 20 + c.width, 50});
        combo->ShellAttribute("dropHeight", std::to_string(c.dropHeight).c_str());
        SIZE size{0, 0};
        // The query writes the size through the LPARAM pointer and returns 1; a 50-wide combo gets
        // 50 + 100 = 150 across.
        EXPECT_EQ(combo->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size)), 1);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        delete combo;
    }
}

TEST(CCustomComboxUI, TheHostFillsTheDropDownWhichGoesWithTheCombo)
{
    ComboHarness h;
    auto* combo = h.Add<CCustomComboxUI>(RECT{20, 20, 220, 50});
    // Null markup loads nothing and returns 0.
    EXPECT_EQ(combo->LoadDropboxUIData(nullptr), 0);
    EXPECT_EQ(combo->LoadDropboxUIData("<ui><Control Class='CButtonUI' Name='inside' layout='fill,fill'/></ui>"), 1);
    CControlUI* inside = combo->GetDropContainer().FindControlByName("inside", 1);
    ASSERT_NE(inside, nullptr);
    combo->ShowDropWindows(1);
    ASSERT_TRUE(h.Shown(combo));
    // Pumping lets the shown drop-down lay out, so the fill-laid button gets 200 + 100 = 300
    // width.
    Win32Test::PumpMessages();
    EXPECT_EQ(inside->Width(), 300);
    delete combo;
    // The loaded control goes with the combo, so the lookup no longer finds it.
    EXPECT_EQ(GCManager()->FindControl("inside", nullptr), nullptr);
}
