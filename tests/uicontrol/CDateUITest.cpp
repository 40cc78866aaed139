// The month calendar in a headless window: the grid's first day, the selectable range and the
// weekend flag, commits from "value", paging across years, clicks at cell centres at two point
// scales, and the lunar texts it paints (today under a fixed clock and time zone).
#include "uicontrol/CDateUI.h"

#include "framework/FunctorAction.h"
#include "graphics/GFont.h"
#include "platform/WindowHarness.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CButtonUI.h"
#include "uicontrol/CEditTextUI.h"
#include "win32/Win32.h"
#include "win32/Win32Test.h"
#include "win32/WinEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

struct CommitLog : ICommitTarget {
    std::vector<std::string> texts;
    void OnSummitTarget(FourCode code, const char* text) override
    {
        if (code == COMMIT_TEXT)
            texts.push_back(text ? text : "");
    }
};

struct CalendarFixture : ::testing::Test {
    GFont font;  // outlives the window and its controls
    WindowHarness harness;
    CDateUI* calendar = nullptr;
    CommitLog commits;
    int actions = 0;

    void SetUp() override
    {
        font.CreateFontObject("DejaVu Sans", 12, 0);
        harness.Show(340, 360);
        calendar = Make(RECT{10, 10, 310, 350});
    }
    CDateUI* Make(RECT rect)
    {
        CDateUI* c = harness.AddRoot(new CDateUI, rect, "calendar");
        c->SetFont(&font);
        c->SetCommitTarget(&commits);
        c->BindAction(std::make_shared<FunctorAction>([this] {
            ++actions;
            return 1;
        }));
        c->Refresh(0);
        Win32Test::PumpMessages();
        return c;
    }
    static std::string Text(const DateInfo& d)
    {
        return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
    }
    void ClickCentre(const RECT& r) { harness.ClickClient((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

}  // namespace

TEST_F(CalendarFixture, GridStartsOnTheSundayBeforeTheMonth)
{
    // Weekdays of the first days: 1 Sep 2024 a Sunday, 1 Jul 2024 a Monday, 1 Mar 2025 a
    // Saturday, 1 Jan 2000 a Saturday.
    struct Case {
        int year, month;
        const char* first;
    } cases[] = {
        {2024, 9, "2024-8-25"},  // a Sunday start shows the whole week before
        {2024, 7, "2024-6-30"},  // a Monday start shows one day before
        {2025, 3, "2025-2-23"},
        {2000, 1, "1999-12-26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        calendar->SetCurselDate(c.year, c.month, 15, 1);
        EXPECT_EQ(Text(calendar->GetFirstGridDay()), c.first);
    }
}

TEST_F(CalendarFixture, SelectableRangeAndWeekends)
{
    calendar->SetCurselDate(2024, 3, 12, 1);
    struct Case {
        const char* name;
        DateInfo begin, end;
        unsigned noWeekend;
        int day;  // of March 2024; 16 and 17 are a Saturday and a Sunday
        bool selectable;
    } cases[] = {
        {"equal bounds: every day", DateInfo(2024, 3, 1), DateInfo(2024, 3, 1), 0, 25, true},
        {"before the begin", DateInfo(2024, 3, 10), DateInfo(2024, 3, 20), 0, 9, false},
        {"the begin itself", DateInfo(2024, 3, 10), DateInfo(2024, 3, 20), 0, 10, true},
        {"the end is excluded", DateInfo(2024, 3, 10), DateInfo(2024, 3, 20), 0, 20, false},
        {"the day before the end", DateInfo(2024, 3, 10), DateInfo(2024, 3, 20), 0, 19, true},
        {"begin only", DateInfo(2024, 3, 10), DateInfo(0, 0, 0), 0, 31, true},
        {"begin only, before it", DateInfo(2024, 3, 10), DateInfo(0, 0, 0), 0, 5, false},
        {"no weekends: Saturday", DateInfo(2024, 3, 1), DateInfo(2024, 3, 1), 1, 16, false},
        {"no weekends: Sunday", DateInfo(2024, 3, 1), DateInfo(2024, 3, 1), 1, 17, false},
        {"no weekends: Friday", DateInfo(2024, 3, 1), DateInfo(2024, 3, 1), 1, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calendar->ModifyDateTimeFlags(DateNoWeekend, c.noWeekend ? 0 : 1);
        calendar->SetCalendarRange(DateInfo(0, 0, 0), DateInfo(0, 0, 0));
        calendar->SetCurselDate(2024, 3, 12, 1);
        calendar->SetCalendarRange(c.begin, c.end);
        calendar->SetCurselDate(2024, 3, c.day, 1);
        EXPECT_EQ(calendar->GetDate() == DateInfo(2024, 3, c.day), c.selectable);
    }

    // A click on a refused Saturday neither selects it nor moves the current date.
    calendar->SetCalendarRange(DateInfo(0, 0, 0), DateInfo(0, 0, 0));
    calendar->ModifyDateTimeFlags(DateNoWeekend, 0);
    calendar->SetCurselDate(2024, 3, 12, 1);
    Win32Test::PumpMessages();
    ClickCentre(calendar->GetDayCellRect(6 + 7 * 2));  // Saturday 16 March
    EXPECT_EQ(Text(calendar->GetDate()), "2024-3-12");
    EXPECT_EQ(Text(calendar->GetCurrentDate()), "2024-3-12");
    ClickCentre(calendar->GetDayCellRect(5 + 7 * 2));  // Friday 15 March
    EXPECT_EQ(Text(calendar->GetDate()), "2024-3-15");
}

TEST_F(CalendarFixture, ValueCommitsTwiceWhenItChangesTheDate)
{
    calendar->SetCurselDate(2024, 3, 5, 1);
    struct Case {
        const char* value;
        size_t commits;
        const char* selected;
    } cases[] = {
        {"20240310", 2, "2024-3-10"},  // SetDate, then the attribute once more
        {"20240310", 1, "2024-3-10"},  // unchanged
        {"20241332", 0, "2024-3-10"},  // no such date: refused
        {"20230229", 0, "2024-3-10"},  {"0", 0, "2024-3-10"}, {"100000101", 0, "2024-3-10"},  // year 10000
        {"99991231", 2, "9999-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        commits.texts.clear();
        calendar->ShellAttribute("value", c.value);
        EXPECT_EQ(commits.texts.size(), c.commits);
        EXPECT_EQ(Text(calendar->GetDate()), c.selected);
    }
    commits.texts.clear();
    calendar->ShellAttribute("value", "now");
    calendar->ShellAttribute("value", "now");
    EXPECT_EQ(commits.texts.size(), 2u);  // once each: "now" selects without SetDate's commit
    // The committed text: year, separator, two-digit month and day.
    calendar->ShellAttribute("value", "20240105");
    EXPECT_EQ(commits.texts.back(), "2024/01/05");
    EXPECT_EQ(std::string(calendar->GetControlText().c_str()), "2024/01/05");
    // Text dates: a missing or zero part is refused; no action runs.
    actions = 0;
    calendar->SetCurselDate("2024/7/");
    calendar->SetCurselDate("2024/0/9");
    EXPECT_EQ(Text(calendar->GetDate()), "2024-1-5");
    calendar->SetCurselDate("2024/7/31");
    EXPECT_EQ(Text(calendar->GetDate()), "2024-7-31");
    calendar->SetCurselDate(2024, 2, 31, 0);  // the day clamps to the month
    EXPECT_EQ(Text(calendar->GetDate()), "2024-2-29");
    EXPECT_EQ(actions, 1);
}

TEST_F(CalendarFixture, PagingAcrossYears)
{
    struct Case {
        const char* name;
        int year, month, day;
        bool next;
        const char* current;
        const char* yearEdit;
        const char* monthEdit;
    } cases[] = {
        {"January back to December", 2024, 1, 15, false, "2023-12-15", "2023", "12"},
        {"December on to January", 2024, 12, 15, true, "2025-1-15", "2025", "1"},
        {"the day clamps to a short month", 2024, 3, 31, false, "2024-2-29", "2024", "2"},
        {"the last year stays", 9999, 12, 1, true, "9999-12-1", "9999", "12"},
        {"the first year stays", 1, 1, 1, false, "1-1-1", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calendar->SetCurselDate(c.year, c.month, c.day, 1);
        Win32Test::PumpMessages();
        CButtonUI* button = c.next ? calendar->GetNextButton() : calendar->GetPrevButton();
        ASSERT_NE(button, nullptr);
        ClickCentre(button->GetControlRect());
        EXPECT_EQ(Text(calendar->GetCurrentDate()), c.current);
        EXPECT_EQ(Text(calendar->GetDate()), Text(DateInfo(c.year, c.month, c.day)));  // paging selects nothing
        EXPECT_EQ(std::string(calendar->GetEditControlText(0).c_str()), c.yearEdit);
        EXPECT_EQ(std::string(calendar->GetEditControlText(1).c_str()), c.monthEdit);
    }
    // Enter in the year edit turns the grid to the typed year.
    calendar->SetCurselDate(2024, 5, 1, 1);
    CEditTextUI* year = calendar->GetEditControl(0);
    year->SetFocus();
    year->SetEditText("2030", 0);
    Win32Test::Key(VK_RETURN, true);
    Win32Test::PumpMessages();
    Win32Test::Key(VK_RETURN, false);
    Win32Test::PumpMessages();
    EXPECT_EQ(Text(calendar->GetCurrentDate()), "2030-5-1");
}

TEST_F(CalendarFixture, ClicksAtCellCentresSelectThatDay)
{
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        ScopedPointScale scoped(scale);
        // A width of 300 leaves 300 - 7 * 42 = 6 pixels right of the seventh column.
        for (int index : {0, 3, 10, 20, 24, 33, 41}) {
            SCOPED_TRACE(index);
            calendar->SetCurselDate(2024, 5, 1, 1);
            Win32Test::PumpMessages();
            DateInfo expected = calendar->GetFirstGridDay();
            expected = expected + index;
            ClickCentre(calendar->GetDayCellRect(index));
            EXPECT_EQ(Text(calendar->GetDate()), Text(expected));
            EXPECT_EQ(Text(calendar->GetCurrentDate()), Text(expected));  // a neighbour month turns the grid
        }
        // The pixels right of the seventh column belong to it, not to the next row's Sunday.
        calendar->SetCurselDate(2024, 5, 1, 1);
        Win32Test::PumpMessages();
        const RECT saturday = calendar->GetDayCellRect(6 + 7 * 2);
        const RECT whole = calendar->GetControlRect();
        ASSERT_GT(whole.right - saturday.right, 1);
        EXPECT_EQ(calendar->HitTestDay(POINT{whole.right - 1, (saturday.top + saturday.bottom) / 2}), 6 + 7 * 2);
        harness.ClickClient(whole.right - 1, (saturday.top + saturday.bottom) / 2);
        EXPECT_EQ(Text(calendar->GetDate()), "2024-5-18");
    }
}

TEST_F(CalendarFixture, LunarTextsUnderTheDays)
{
    auto paintedTexts = [&] {
        RecordingSurface surface(400, 400);
        calendar->DoPaint(&surface, nullptr);
        std::vector<std::string> texts;
        for (const auto& call : surface.Of("PaintText"))
            texts.push_back(call.text);
        return texts;
    };
    auto contains = [](const std::vector<std::string>& texts, const std::string& text) {
        // Solar terms are printed with a space after them.
        for (const std::string& t : texts)
            if (t == text || t == text + " ")
                return true;
        return false;
    };
    // Known dates: the Spring Festival of 2024 (10 Feb), Mid-Autumn 2024 (17 Sep), the Beginning
    // of Spring solar term (4 Feb 2024).
    calendar->SetCurselDate(2024, 2, 10, 1);
    std::vector<std::string> texts = paintedTexts();
    EXPECT_TRUE(contains(texts, "春节"));
    EXPECT_TRUE(contains(texts, "立春"));
    EXPECT_TRUE(contains(texts, "日"));  // the weekday row, from UTF-8 text
    calendar->SetCurselDate(2024, 9, 17, 1);
    EXPECT_TRUE(contains(paintedTexts(), "中秋节"));
    // Without the lunar flag: day numbers alone.
    calendar->ShellAttribute("lunar", "false");
    texts = paintedTexts();
    EXPECT_FALSE(contains(texts, "中秋节"));
    EXPECT_TRUE(contains(texts, "17"));
    calendar->ShellAttribute("lunar", "TRUE");

    // Today under a fixed clock: 2024-02-09 12:00 UTC is already 10 February at UTC+14 and still
    // 9 February at UTC-12 (TZ names the offset west of UTC).
    const uint64_t intervals = uint64_t(1707480000) * 10000000 + 116444736000000000ull;
    const FILETIME fixed{DWORD(intervals), DWORD(intervals >> 32)};
    Win32Test::SetSystemTimeOverride(&fixed);
    struct Case {
        const char* tz;
        const char* today;
    } cases[] = {{"UTC-14", "2024-2-10"}, {"UTC+12", "2024-2-9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        _putenv_s("TZ", c.tz);
        _tzset();
        calendar->SetCurselDate(2000, 1, 1, 1);
        commits.texts.clear();
        calendar->GoTodday();
        EXPECT_EQ(Text(calendar->GetDate()), c.today);
        EXPECT_EQ(Text(calendar->GetCurrentDate()), c.today);
        EXPECT_EQ(commits.texts.size(), 1u);
    }
    EXPECT_TRUE(contains(paintedTexts(), "除夕"));  // lunar New Year's Eve, 9 Feb 2024
    Win32Test::SetSystemTimeOverride(nullptr);
    _putenv_s("TZ", "");
    _tzset();
}
