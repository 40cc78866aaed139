/*
 * Checks DateInfo and the free lunar calendar functions against published Chinese calendar data:
 * Spring Festivals, leap months, solar terms, the lunar text for a date, the ends of the
 * convertible range from 1900-01-31 through 2100-12-31, Gregorian day arithmetic, weekday queries
 * and the breakdown of the system clock into time_stamp. Lunar text is read through LunarText and
 * YearText, which pre-fill a 64-byte buffer with "unchanged" so that a call writing nothing is
 * visible. The clock test fixes the system time with Win32Test::SetSystemTimeOverride and clears
 * it before any check.
 */
#include "function/DateInfo.h"

#include "foundation/GlobalScale.h"
#include "win32/Win32Test.h"

#include <gtest/gtest.h>

#include <climits>

#include <ctime>
#include <string>

namespace {

// size may be smaller than the 64-byte buffer to test cutting, but must not exceed it.
std::string LunarText(int year, int month, int day, int size = 64)
{
    char buffer[64] = "unchanged";
    DateInfo(year, month, day).PrintfLunarDate(buffer, size);
    return buffer;
}

// 1 June falls after every Spring Festival in the table below, so the lunar year named is the
// given year.
std::string YearText(int year, int size = 64)
{
    char buffer[64] = "unchanged";
    DateInfo(year, 6, 1).PrintfLunarYear(buffer, size);
    return buffer;
}

}  // namespace

TEST(DateInfo, SpringFestivalFollowsThePublishedCalendar)
{
    // The Spring Festival of every year 1901-2099 (month * 100 + day), as published in the
    // Chinese calendar.
    const int kSpringFestivals[] = {
        219, 208, 129, 216, 204, 125, 213, 202, 122, 210,  // 1901
        130, 218, 206, 126, 214, 203, 123, 211, 201, 220,  // 1911
        208, 128, 216, 205, 124, 213, 202, 123, 210, 130,  // 1921
        217, 206, 126, 214, 204, 124, 211, 131, 219, 208,  // 1931
        127, 215, 205, 125, 213, 202, 122, 210, 129, 217,  // 1941
        206, 127, 214, 203, 124, 212, 131, 218, 208, 128,  // 1951
        215, 205, 125, 213, 202, 121, 209, 130, 217, 206,  // 1961
        127, 215, 203, 123, 211, 131, 218, 207, 128, 216,  // 1971
        205, 125, 213, 202, 220, 209, 129, 217, 206, 127,  // 1981
        215, 204, 123, 210, 131, 219, 207, 128, 216, 205,  // 1991
        124, 212, 201, 122, 209, 129, 218, 207, 126, 214,  // 2001
        203, 123, 210, 131, 219, 208, 128, 216, 205, 125,  // 2011
        212, 201, 122, 210, 129, 217, 206, 126, 213, 203,  // 2021
        123, 211, 131, 219, 208, 128, 215, 204, 124, 212,  // 2031
        201, 122, 210, 130, 217, 206, 126, 214, 202, 123,  // 2041
        211, 201, 219, 208, 128, 215, 204, 124, 212, 202,  // 2051
        121, 209, 129, 217, 205, 126, 214, 203, 123, 211,  // 2061
        131, 219, 207, 127, 215, 205, 124, 212, 202, 122,  // 2071
        209, 129, 217, 206, 126, 214, 203, 124, 210, 130,  // 2081
        218, 207, 127, 215, 205, 125, 212, 201, 121,  // 2091
    };
    static_assert(sizeof(kSpringFestivals) / sizeof(kSpringFestivals[0]) == 199, "one per year");
    for (int year = 1901; year <= 2099; ++year) {
        SCOPED_TRACE(year);
        // Example: 1901 gives 219, so month 2, day 19.
        const int month = kSpringFestivals[year - 1901] / 100;
        const int day = kSpringFestivals[year - 1901] % 100;
        const lunar_date_info first = solar_to_lunar(year, month, day);
        EXPECT_EQ(first.lunar_year, year);
        EXPECT_EQ(first.lunar_month, 1);
        EXPECT_EQ(first.lunar_day, 1);
        EXPECT_FALSE(first.leap);
        // The eve is the last day of the twelfth month of the year before.
        const DateInfo eve = DateInfo(year, month, day) - 1;
        const lunar_date_info last = solar_to_lunar(eve.year, eve.month, eve.day);
        EXPECT_EQ(last.lunar_year, year - 1);
        EXPECT_EQ(last.lunar_month, 12);
        // The eve is the last day, so its lunar day equals the length of month 12 of the previous
        // year.
        EXPECT_EQ(last.lunar_day, lunar_month_days(year - 1, 12));
        EXPECT_FALSE(last.leap);
    }
}

TEST(DateInfo, LeapMonthsFollowThePublishedCalendar)
{
    // Leap months and their first days, as published; the last row is the leap eleventh month
    // of 2033.
    struct Case {
        // month and day are the Gregorian date of the leap month's first day; in 2023 leap month 2
        // begins on 22 March.
        int year, leapMonth, month, day;
    } cases[] = {
        {1984, 10, 11, 23}, {1987, 6, 7, 26}, {1990, 5, 6, 23},  {1993, 3, 4, 22},  {1995, 8, 9, 25},
        {1998, 5, 6, 24},   {2001, 4, 5, 23}, {2004, 2, 3, 21},  {2006, 7, 8, 24},  {2009, 5, 6, 23},
        {2012, 4, 5, 21},   {2014, 9, 10, 24}, {2017, 6, 7, 23}, {2020, 4, 5, 23},  {2023, 2, 3, 22},
        {2025, 6, 7, 25},   {2028, 5, 6, 23}, {2033, 11, 12, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(lunar_leap_month(c.year), c.leapMonth);
        const lunar_date_info first = solar_to_lunar(c.year, c.month, c.day);
        EXPECT_EQ(first.lunar_month, c.leapMonth);
        EXPECT_EQ(first.lunar_day, 1);
        EXPECT_TRUE(first.leap);
        // The day before closes the ordinary month of the same number.
        const DateInfo before = DateInfo(c.year, c.month, c.day) - 1;
        const lunar_date_info ordinary = solar_to_lunar(before.year, before.month, before.day);
        EXPECT_EQ(ordinary.lunar_month, c.leapMonth);
        EXPECT_EQ(ordinary.lunar_day, lunar_month_days(c.year, c.leapMonth));
        EXPECT_FALSE(ordinary.leap);
        // The day after the leap month opens the next month.
        const DateInfo after = DateInfo(c.year, c.month, c.day) + lunar_leap_days(c.year);
        const lunar_date_info next = solar_to_lunar(after.year, after.month, after.day);
        EXPECT_EQ(next.lunar_month, c.leapMonth + 1);
        EXPECT_EQ(next.lunar_day, 1);
        EXPECT_FALSE(next.leap);
    }
    // Years without a leap month report 0 both for the month and for its length.
    for (int year : {2022, 2024, 2026}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(lunar_leap_month(year), 0);
        EXPECT_EQ(lunar_leap_days(year), 0);
    }
}

TEST(DateInfo, SolarTermsFallOnThePublishedDays)
{
    // Published solar-term days (Beijing time); index 0 is 小寒.
    struct Case {
        // term is 0-based as in solar_to_lunar's solar_term, while solar_term_day numbers terms
        // from 1, hence c.term + 1.
        int year, month, day, term;
    } cases[] = {
        {1986, 2, 4, 2},   {1999, 12, 22, 23}, {2000, 3, 20, 5},  {2008, 5, 21, 9},  {2014, 3, 6, 4},
        {2017, 2, 3, 2},   {2019, 2, 4, 2},    {2020, 6, 21, 11}, {2021, 2, 3, 2},   {2021, 12, 21, 23},
        {2022, 12, 22, 23}, {2023, 4, 5, 6},   {2023, 12, 22, 23}, {2024, 2, 4, 2},  {2024, 6, 21, 11},
        {2024, 12, 21, 23}, {2025, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        EXPECT_EQ(solar_to_lunar(c.year, c.month, c.day).solar_term, c.term);
        EXPECT_EQ(solar_term_day(c.year, c.term + 1), c.day);
        // solar_term is -1 on a day that is not a term, so the day after each term must not report
        // it again.
        EXPECT_EQ(solar_to_lunar(c.year, c.month, c.day + 1).solar_term, -1);
    }
    // Every year has its 24 terms, two in each month, in order.
    for (int year = 1900; year <= 2100; ++year) {
        // Term n falls in month (n + 1) / 2: odd n on days 3 to 9, even n on days 18 to 24, for
        // every year from 1900 to 2100.
        for (int n = 1; n <= 24; n += 2) {
            SCOPED_TRACE(year * 100 + n);
            EXPECT_GE(solar_term_day(year, n), 3);
            EXPECT_LE(solar_term_day(year, n), 9);
            EXPECT_GE(solar_term_day(year, n + 1), 18);
            EXPECT_LE(solar_term_day(year, n + 1), 24);
        }
    }
    // Example: n = 3 is February, day 4, which is term index 2 in the {2024, 2, 4, 2} case above.
    const int kTerms2024[24] = {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21, 6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 6, 21};
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(solar_term_day(2024, n), kTerms2024[n - 1]) << n;
    // Term numbers outside 1 to 24 and years outside 1900 to 2100 give -1.
    for (int bad : {0, 25})
        EXPECT_EQ(solar_term_day(2024, bad), -1);
    EXPECT_EQ(solar_term_day(1899, 1), -1);
    EXPECT_EQ(solar_term_day(2101, 1), -1);
}

TEST(DateInfo, LunarTextPrefersTermThenFirstDayThenFestival)
{
    // From the cases: a solar term is written with a trailing space and shown instead of the lunar
    // day; the Spring Festival still shows on lunar day one, while a Gregorian festival on a lunar
    // first day gives way to the month name; other first days show the month, with "闰 " before it
    // in a leap month; remaining days show a festival if there is one, else the lunar day name.
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2024, 2, 10, "春节"},
        {2024, 2, 9, "除夕"},
        {2024, 2, 24, "元宵节"},
        {2024, 9, 17, "中秋节"},
        {2024, 2, 4, "立春 "},
        {2024, 1, 1, "元旦节"},         // lunar day 20 carries no festival
        {2024, 1, 20, "大寒 "},         // a term hides the lunar day
        {2023, 3, 22, "闰 二月"},
        {2023, 4, 19, "廿九"},
        {2023, 5, 19, "四月"},
        {2023, 12, 13, "冬月"},
        {2024, 2, 2, "北小年"},
        {2024, 2, 3, "南小年"},
        {2016, 10, 1, "九月"},          // a Gregorian festival on a first day is not shown
        {2024, 2, 19, "雨水 "},
        {2024, 3, 1, "廿一"},
        {2024, 3, 10, "二月"},
        {2024, 3, 19, "初十"},
        {2024, 3, 29, "二十"},
        {2024, 3, 8, "妇女节"},
        {2024, 4, 8, "三十"},
        {2024, 3, 11, "初二"},
        {2024, 3, 23, "十四"},
        // Months that follow the new moons in Beijing time.
        {1996, 9, 27, "中秋节"},
        {2033, 12, 22, "闰 冬月"},
        {2060, 4, 30, "四月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        // LunarText passes the full 64-byte size here, so no text is cut.
        EXPECT_EQ(LunarText(c.year, c.month, c.day), c.text);
    }
}

TEST(DateInfo, LunarTextOnlyInsideTheConvertibleRange)
{
    // 1900-01-31 is the first convertible day and 2100-12-31 the last; dates outside them, month
    // 13 and 30 February write nothing.
    EXPECT_EQ(LunarText(1900, 1, 30), "unchanged");
    EXPECT_EQ(LunarText(1900, 1, 31), "春节");
    EXPECT_EQ(LunarText(2100, 12, 31), "腊月");
    EXPECT_EQ(LunarText(2101, 1, 1), "unchanged");
    EXPECT_EQ(LunarText(2024, 13, 1), "unchanged");
    EXPECT_EQ(LunarText(2024, 2, 30), "unchanged");

    // Cut to the buffer like snprintf; nothing for no buffer.
    EXPECT_EQ(LunarText(2024, 2, 10, 4), "春");
    // A size of 0 leaves the buffer as it was, just as a zero-length snprintf writes nothing.
    EXPECT_EQ(LunarText(2024, 2, 10, 0), "unchanged");
    EXPECT_EQ(LunarText(2023, 3, 22, 5), "闰 ");
    // A null buffer with a nonzero size must return without writing.
    DateInfo(2024, 2, 10).PrintfLunarDate(nullptr, 10);
}

TEST(DateInfo, ConvertsTheEndsOfTheTable)
{
    struct Case {
        int year, month, day, lunarYear, lunarMonth, lunarDay;
    } cases[] = {
        {1900, 1, 31, 1900, 1, 1},
        {2000, 1, 1, 1999, 11, 25},
        {2024, 2, 10, 2024, 1, 1},
        {2100, 12, 31, 2100, 12, 1},
        {1933, 7, 23, 1933, 6, 1},  // follows the new moon of 00:03 Beijing time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const lunar_date_info info = solar_to_lunar(c.year, c.month, c.day);
        EXPECT_EQ(info.lunar_year, c.lunarYear);
        EXPECT_EQ(info.lunar_month, c.lunarMonth);
        EXPECT_EQ(info.lunar_day, c.lunarDay);
        EXPECT_EQ(info.solar_year, c.year);
        EXPECT_EQ(info.solar_month, c.month);
        EXPECT_EQ(info.solar_day, c.day);
    }
    // A date before the table gives lunar_month 0 instead of a lunar date.
    EXPECT_EQ(solar_to_lunar(1899, 12, 31).lunar_month, 0);
    EXPECT_EQ(lunar_month_days(2024, 0), -1);
    EXPECT_EQ(lunar_month_days(2024, 13), -1);
    EXPECT_EQ(lunar_month_days(1899, 1), -1);
    EXPECT_EQ(lunar_year_days(2101), -1);
    EXPECT_EQ(lunar_leap_month(2101), 0);
    // 2023 has a leap month, so its 13 months give 384 days against the 354 days of 2024's 12
    // months.
    EXPECT_EQ(lunar_year_days(2023), 384);
    EXPECT_EQ(lunar_year_days(2024), 354);
    EXPECT_EQ(days_since_lunar_epoch(1900, 1, 31), 0);
    EXPECT_EQ(days_since_lunar_epoch(1900, 2, 1), 1);
    // Worked: 1900-01-31 is day 30 (counting from 0) of a 365-day year, so 1901-01-01 is 365 - 30
    // = 335 days later.
    EXPECT_EQ(days_since_lunar_epoch(1901, 1, 1), 335);
}

TEST(DateInfo, DayArithmeticMovesTheLeftOperandToo)
{
    // The operators change the date they are applied to and return it, so left must equal the
    // result too.
    struct Case {
        DateInfo start;
        int days;
        DateInfo expected;
    } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 1}},    {{2024, 3, 1}, -1, {2024, 2, 29}}, {{2023, 12, 31}, 1, {2024, 1, 1}},
        {{2023, 3, 1}, -1, {2023, 2, 28}},   {{2024, 1, 1}, -1, {2023, 12, 31}}, {{2024, 1, 1}, 366, {2025, 1, 1}},
        {{2025, 1, 1}, -366, {2024, 1, 1}},  {{2024, 5, 15}, 0, {2024, 5, 15}}, {{1900, 2, 28}, 1, {1900, 3, 1}},
        {{2000, 2, 28}, 1, {2000, 2, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        DateInfo left = c.start;
        // A negative count goes through operator- with its magnitude, so both operators are
        // covered.
        const DateInfo result = c.days < 0 ? left - -c.days : left + c.days;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(left, c.expected);
    }
}

// A day count near the int range used to overflow into a wrong date; counts in the millions
// land where the proleptic Gregorian calendar puts them.
TEST(DateInfo, LongMovesLandOnTheRightDayOrLeaveTheDate)
{
    // Days since 1970-01-01 of a Gregorian date, and back, computed independently.
    auto toDays = [](int64_t y, int64_t m, int64_t d) {
        // Moves January and February into the previous year so each year runs from March and the
        // leap day comes last.
        y -= m <= 2;
        // For negative years the division is made to round down, since C++ integer division
        // truncates toward zero.
        int64_t era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
        int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1, doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    auto fromDays = [](int64_t z) {
        z += 719468;
        int64_t era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
        int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365,
                doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        int64_t mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
        return DateInfo(int(yoe + era * 400 + (m <= 2)), int(m), int(d));
    };
    // 146097 days are 400 Gregorian years (400 × 365 + 97 leap days), so three cycles from
    // 2024-02-29 land on 3224-02-29 and -146097 × 2 - 1 lands on 1224-02-28.
    for (int days : {60000000, -50000000, 146097 * 3, -146097 * 2 - 1, 70000000}) {
        SCOPED_TRACE(days);
        DateInfo date(2024, 2, 29);
        // The result is discarded, since the left operand itself moves.
        date + days;
        EXPECT_EQ(date, fromDays(toDays(2024, 2, 29) + days));
    }
    // Counts at the ends of the int range leave the date as it was, through either operator.
    for (int days : {INT_MAX, INT_MIN, -INT_MAX}) {
        SCOPED_TRACE(days);
        DateInfo plus(2024, 2, 29), minus(2024, 2, 29);
        EXPECT_EQ(plus + days, DateInfo(2024, 2, 29));
        EXPECT_EQ(minus - days, DateInfo(2024, 2, 29));
    }
}

TEST(DateInfo, CalendarQueries)
{
    DateInfo date(2024, 1, 1);
    // DayOfTheWeek counts from Monday as 0: 2024-01-01 was a Monday, 2024-02-10 a Saturday (5) and
    // 2024-03-03 a Sunday (6).
    EXPECT_EQ(date.DayOfTheWeek(), 0);
    EXPECT_EQ(DateInfo(2024, 2, 10).DayOfTheWeek(), 5);
    EXPECT_EQ(DateInfo(2000, 1, 1).DayOfTheWeek(), 5);
    EXPECT_EQ(DateInfo(2024, 3, 3).DayOfTheWeek(), 6);
    // WeekFirstDay gives the weekday of the first day of the month it is given (1 September 2024
    // was a Sunday, 6) and leaves date as it is.
    EXPECT_EQ(date.WeekFirstDay(2024, 9), 6);
    EXPECT_EQ(date, DateInfo(2024, 1, 1));

    EXPECT_EQ(DateInfo(2024, 2, 1).MonthDayCounts(), 29);
    EXPECT_EQ(DateInfo(1900, 2, 1).MonthDayCounts(), 28);
    EXPECT_EQ(DateInfo(2000, 2, 1).MonthDayCounts(), 29);
    // A month outside 1 to 12 gives 30 days.
    EXPECT_EQ(DateInfo(2024, 0, 1).MonthDayCounts(), 30);
    EXPECT_EQ(DateInfo(2024, 13, 1).MonthDayCounts(), 30);
    // 2100, like 1900, is a century year that is not leap, while 2000 is.
    EXPECT_EQ(DateInfo(2024, 1, 1).IsLeapYear(), 1);
    EXPECT_EQ(DateInfo(2100, 1, 1).IsLeapYear(), 0);

    EXPECT_LT(DateInfo(2023, 12, 31), DateInfo(2024, 1, 1));
    EXPECT_GE(DateInfo(2024, 2, 1), DateInfo(2024, 1, 31));
    EXPECT_NE(DateInfo(2024, 2, 1), DateInfo(2024, 1, 31));
    // A default DateInfo is 1901-01-01.
    EXPECT_EQ(DateInfo(), DateInfo(1901, 1, 1));

    EXPECT_EQ(date.IsZero(), 0);
    // Zero clears the date so that year reads 0 and IsZero returns 1.
    date.Zero();
    EXPECT_EQ(date.IsZero(), 1);
    EXPECT_EQ(date.year, 0);
}

TEST(DateInfo, YearTextNamesStemBranchAndAnimal)
{
    // The text is the stem-branch name with "年", a space, then the animal.
    EXPECT_EQ(YearText(1984), "甲子年 鼠");
    EXPECT_EQ(YearText(2023), "癸卯年 免");
    EXPECT_EQ(YearText(2024), "甲辰年 龙");
    // Size 4 keeps only the first character; size 0 and year 3, outside the table, write nothing.
    EXPECT_EQ(YearText(2024, 4), "甲");
    EXPECT_EQ(YearText(3), "unchanged");
    EXPECT_EQ(YearText(2024, 0), "unchanged");
}

TEST(DateInfo, TimeStampBreaksDownTheSystemClock)
{
    // Seconds since 1970 worked out independently; weekday 0 is Sunday, yearday 0 is 1 January.
    struct Case {
        int64_t seconds;
        int year, month, day, hour, minute, second, weekday, yearday;
    } cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4, 0},
        {951868800, 2000, 3, 1, 0, 0, 0, 3, 60},
        {1707568496, 2024, 2, 10, 12, 34, 56, 6, 40},
        {1735689599, 2024, 12, 31, 23, 59, 59, 2, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Turns the seconds into FILETIME's 100-nanosecond units and adds 7890000 units, 0.789 s,
        // which must come back as 789000 microseconds; the last constant moves the count from the
        // 1970 origin to FILETIME's origin.
        const uint64_t intervals = static_cast<uint64_t>(c.seconds) * 10000000 + 7890000 + 116444736000000000ull;
        // FILETIME holds the low 32 bits first, then the high 32.
        const FILETIME fixed{static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
        Win32Test::SetSystemTimeOverride(&fixed);
        time_stamp utc{};
        // true asks for UTC and false for local time; local time is checked against
        // tnc_localtime_r of the same second, so the test holds in any time zone.
        get_current_time_stamp(&utc, true, 0);
        time_stamp local{};
        get_current_time_stamp(&local, false, 0);
        // Cleared right after both reads so later tests see the real clock.
        Win32Test::SetSystemTimeOverride(nullptr);

        EXPECT_EQ(utc.microsecond, 789000);
        EXPECT_EQ(utc.year, c.year);
        EXPECT_EQ(utc.month, c.month);
        EXPECT_EQ(utc.day, c.day);
        EXPECT_EQ(utc.hour, c.hour);
        EXPECT_EQ(utc.minute, c.minute);
        EXPECT_EQ(utc.second, c.second);
        // time_stamp counts weekdays from Sunday as 0, unlike DateInfo::DayOfTheWeek, which starts
        // at Monday.
        EXPECT_EQ(utc.weekday, c.weekday);
        EXPECT_EQ(utc.yearday, c.yearday);
        // Each UTC case reports no daylight saving.
        EXPECT_EQ(utc.daylight_saving, 0);

        struct tm expected{};
        tnc_localtime_r(&c.seconds, &expected);
        EXPECT_EQ(local.microsecond, 789000);
        EXPECT_EQ(local.year, expected.tm_year + 1900);
        EXPECT_EQ(local.month, expected.tm_mon + 1);
        EXPECT_EQ(local.day, expected.tm_mday);
        EXPECT_EQ(local.hour, expected.tm_hour);
        EXPECT_EQ(local.minute, expected.tm_min);
        EXPECT_EQ(local.yearday, expected.tm_yday);
    }
    // A null target must return without writing anything.
    get_current_time_stamp(nullptr, true, 0);
}
