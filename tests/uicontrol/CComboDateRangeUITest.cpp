/*
 * Checks the date range combo, whose drop-down is a CDateRange with a begin calendar and an end
 * calendar. The tests set days on those calendars directly, then press the range's named submit or
 * cancel button and read the combo's edit text. Text formats a DateInfo as year/month/day with
 * two-digit month and day, and ComboText returns the combo's edit text.
 */
#include "uicontrol/CComboDateRangeUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/ComboHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace TNC;

namespace {

std::string Text(const DateInfo& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%02d/%02d", d.year, d.month, d.day);
    return text;
}

std::string ComboText(CComboDateRangeUI* combo)
{
    TnStringA text;
    combo->GetEditText(text);
    return text.c_str();
}

}  // namespace

TEST(CComboDateRangeUI, TheDropDownIsTheComboWidthPlus260)
{
    struct Case {
        int width;
        SIZE size;
    };
    // A 100-wide combo asks for 100 + 260 = 360, but a 20-wide one asks for 505 rather than 280,
    // so narrow combos are not simply given width + 260. The height is 300 in both cases.
    const Case cases[] = {{100, SIZE{360, 300}}, {20, SIZE{505, 300}}};
    ComboHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto* combo = h.Add<CComboDateRangeUI>(RECT{20, 20, 20 + c.width, 50});
        SIZE size{0, 0};
        combo->OnMessageHandler(UIMSG_DROP_QUERYSIZE, 0, reinterpret_cast<LPARAM>(&size));
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        delete combo;
    }
}

TEST(CComboDateRangeUI, TheRangeStartsAtTodayForThirtyDaysAndStaysInOrder)
{
    ComboHarness h;
    auto* combo = h.Add<CComboDateRangeUI>(RECT{20, 20, 300, 50});
    CDateRange* range = combo->GetDateRange();
    ASSERT_NE(range, nullptr);
    CDateUI* begin = range->GetBeginCalendar();
    CDateUI* end = range->GetEndCalendar();
    ASSERT_NE(begin, nullptr);
    ASSERT_NE(end, nullptr);
    DateInfo today = begin->GetDate();
    DateInfo later = today;
    // The end calendar starts 30 days after the begin calendar's date, which the test takes as
    // today.
    later = later + 30;
    EXPECT_EQ(end->GetDate(), later);
    EXPECT_EQ(range->GetBeginDate(), today);
    EXPECT_EQ(range->GetEndDate(), later);
    EXPECT_FALSE(begin->IsHasDateTimeFlags(DateLunarText));

    // A begin after the end goes back to the end; an end before the begin goes up to it.
    DateInfo past = later;
    past = past + 5;
    // A begin 5 days past the end is pulled back to the end's date. The end is then set to
    // 2000-01-01, before the begin, and is raised to the begin, which by now equals that same
    // date. Both therefore read later.
    begin->SetCurselDate(past.year, past.month, past.day, 0);
    EXPECT_EQ(begin->GetDate(), later);
    end->SetCurselDate(2000, 1, 1, 0);
    EXPECT_EQ(end->GetDate(), later);
}

TEST(CComboDateRangeUI, SubmitCommitsBothSelectedDatesCancelNothing)
{
    ComboHarness h;
    auto* combo = h.Add<CComboDateRangeUI>(RECT{20, 20, 300, 50});
    CDateRange* range = combo->GetDateRange();
    CDateUI* begin = range->GetBeginCalendar();
    begin->SetCurselDate(2024, 3, 5, 0);
    range->GetEndCalendar()->SetCurselDate(2024, 4, 1, 0);
    // Paging shows another month; the selected day stays.
    begin->PageMonths(1);
    combo->ShowDropWindows(1);
    range->FindControlByName("cancel_on_daterange", 1)->TriggerAction();
    EXPECT_FALSE(h.Shown(combo));
    // Cancel leaves the edit text empty even though both calendars hold selections.
    EXPECT_EQ(ComboText(combo), "");
    combo->ShowDropWindows(1);
    range->FindControlByName("submit_on_daterange", 1)->TriggerAction();
    EXPECT_FALSE(h.Shown(combo));
    // Submit joins the two selected days with " - ". It takes the begin's 5 March even though that
    // calendar was paged to April.
    EXPECT_EQ(ComboText(combo), "2024/03/05 - 2024/04/01");
    EXPECT_EQ(Text(range->GetBeginDate()), "2024/03/05");
}
