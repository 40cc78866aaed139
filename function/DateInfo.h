// Gregorian dates with the Chinese lunar calendar and the 24 solar terms, as the month
// calendars of the date controls print them. The lunar calendar covers 1900-2100.
#pragma once

#include <cstdint>

class DateInfo {
public:
    DateInfo(int year = 1901, int month = 1, int day = 1);
    DateInfo(const DateInfo& other) = default;
    DateInfo& operator=(const DateInfo& other) = default;

    bool operator==(const DateInfo& other) const;
    bool operator!=(const DateInfo& other) const;
    bool operator<(const DateInfo& other) const;
    bool operator<=(const DateInfo& other) const;
    bool operator>(const DateInfo& other) const;
    bool operator>=(const DateInfo& other) const;

    // Both move this date itself by the days (negative allowed) and return a copy of it:
    // they behave like "+=", and callers assign the result back. A move that would leave the
    // years -200,000 to 200,000 leaves the date as it was.
    DateInfo operator+(int days);
    DateInfo operator-(int days);

    int DayOfTheWeek();  // 0 = Monday ... 6 = Sunday
    int IsLeapYear() const;
    int MonthDayCounts() const;  // 30 for a month outside 1-12
    // The weekday (0 = Monday) of the first day of that month; this object is not used.
    int WeekFirstDay(int year, int month);
    int IsZero() const;
    void Zero();

    // The text under the day in a month calendar: a solar term, festival or lunar day (UTF-8).
    // Nothing is written outside 31 January 1900 - 31 December 2100.
    void PrintfLunarDate(char* buffer, int size) const;
    // The stem-branch name and animal of the Gregorian year, e.g. "甲子年 鼠" for 1984.
    void PrintfLunarYear(char* buffer, int size) const;

    int32_t year;
    int32_t month;
    int32_t day;

private:
    int Key() const { return year * 10000 + month * 100 + day; }
    DateInfo Move(int64_t days);
};

// A Gregorian date converted to the lunar calendar.
struct lunar_date_info {
    int32_t lunar_year;
    int32_t lunar_month;  // 1-12; 0 when the date could not be converted
    int32_t lunar_day;    // 1-30
    int32_t solar_year;
    int32_t solar_month;
    int32_t solar_day;
    int32_t solar_term;  // 0-23, or -1 when no term falls on the day
    bool leap;           // the lunar month is the leap month
};

struct time_stamp {
    int32_t microsecond;
    int32_t second;
    int32_t minute;
    int32_t hour;
    int32_t day;    // of the month
    int32_t month;  // 1-12
    int32_t year;   // four digits
    int32_t weekday;  // 0 = Sunday
    int32_t yearday;  // 0-365
    int32_t daylight_saving;
};

extern "C" {

// Broken down as UTC when utc is true, else as local time. The last argument is not used.
void get_current_time_stamp(time_stamp* stamp, bool utc, int unused);

// Lunar years outside 1900-2100 have no months: -1 days, no leap month.
int lunar_year_days(int year);
int lunar_leap_month(int year);  // 0 when the year has none
int lunar_leap_days(int year);   // 0 when the year has no leap month
int lunar_month_days(int year, int month);  // -1 for a month outside 1-12
int solar_month_days(int year, int month);  // -1 for a month outside 1-12
// Days from 31 January 1900, which is lunar 1900-1-1.
int days_since_lunar_epoch(int year, int month, int day);
// Dates from 31 January 1900 to 31 December 2100; others give lunar month 0.
lunar_date_info solar_to_lunar(int year, int month, int day);
// The Gregorian day of solar term n (1-24) of the year; -1 outside 1900-2100 or 1-24.
int solar_term_day(int year, int n);

}  // extern "C"
