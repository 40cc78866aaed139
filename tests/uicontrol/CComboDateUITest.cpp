/*
 * Checks the single-date combo: its drop-down size at two widths and two point scales, and a day
 * click in its CDateUI calendar that becomes the read-only edit text and closes the drop-down.
 */
#include "uicontrol/CComboDateUI.h"

#include "framework/UIMessage.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(CComboDateUI, TheDropDownIsAtLeast280PointsHighPlusTheTitle)
{
    struct Case {
        int width;
        double scale;
        SIZE size;
    };
    // 280 / 8 = 35: a narrower combo asks for 7 * 35.
    const Case cases[] = {{100, 1.0, SIZE{100, 300}}, {20, 1.0, SIZE{245, 300}}, {100, 1.5, SIZE{100, 450}}};
    ComboHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ScopedPointScale scale(c.scale);
        auto* combo = h.Add<CComboDateUI>(RECT{20, 20, 20 + c.width, 50});
        SIZE size{0, 0};
        combo->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size));
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        delete combo;
    }
}

TEST(CComboDateUI, AClickOnADayMakesItTheTextAndCloses)
{
    ComboHarness h;
    auto* combo = h.Add<CComboDateUI>(RECT{20, 20, 300, 50});
    EXPECT_TRUE(combo->IsReadOnly());
    CDateUI* calendar = combo->GetDateUI();
    ASSERT_NE(calendar, nullptr);
    // An eight-digit value is shown as year/month/day with slashes.
    combo->ShellAttribute("value", "20240305");
    TnStringA text;
    combo->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "2024/03/05");
    h.ClickButton(combo);
    ASSERT_TRUE(h.Shown(combo));
    // Grid index 20 of March 2024 (the grid starts on Sunday 25 February) is 16 March.
    const RECT cell = calendar->GetDayCellRect(20);
    // Clicks the centre of that day's cell in the open drop-down.
    ComboHarness::ClickDrop(combo, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    combo->GetEditText(text);
    EXPECT_STREQ(text.c_str(), "2024/03/16");
    EXPECT_FALSE(h.Shown(combo));
}
