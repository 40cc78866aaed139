/*
 * Converts Gregorian dates to the Chinese lunar calendar and its solar terms, and formats them as
 * short UTF-8 labels, using two per-year tables for 1900-2100 and fixed name lists. solar_to_lunar
 * counts days from lunar 1900-1-1 (31 January 1900) with days_since_lunar_epoch. It then subtracts
 * whole lunar years and months read from kLunarYears, and asks solar_term_day whether one of the
 * month's two terms falls on the day. DateInfo's print methods call solar_to_lunar and pick text
 * from the name tables, while its date arithmetic and comparisons work on the Gregorian calendar
 * alone. The extern "C" functions keep no state and read only the constant tables.
 */
#include "function/DateInfo.h"

#include "foundation/GlobalScale.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// [SECTION] Tables

const int kFirstYear = 1900;
// Both year tables hold kLastYear - kFirstYear + 1 = 201 rows, so any index into them must first
// pass InTable.
const int kLastYear = 2100;

// One value per lunar year from 1900: bits 0-3 the leap month (0 for none), bit (16 - m) set
// when month m has 30 days, bit 16 set when the leap month has 30 days. The values of 1933,
// 1996, 2033 (leap eleventh month) and 2060 follow the new moons and major terms in Beijing
// time, as the published calendar does.
const int32_t kLunarYears[kLastYear - kFirstYear + 1] = {
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  // 1900
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,  // 1910
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,  // 1920
    0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,  // 1930
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,  // 1940
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,  // 1950
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,  // 1960
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,  // 1970
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,  // 1980
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0,  // 1990
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,  // 2000
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,  // 2010
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,  // 2020
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,  // 2030
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,  // 2040
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,  // 2050
    0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,  // 2060
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,  // 2070
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,  // 2080
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,  // 2090
    0x0d520,                                                                                    // 2100
};

// One row per Gregorian year from 1900: six groups of five hexadecimal digits. A group written
// in decimal gives six digits d0-d5, and the days of its four terms are d0, d1d2, d3, d4d5.
// Days in Beijing time.
const char* const kSolarTermRows[kLastYear - kFirstYear + 1] = {
    "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e", "97bcf97c3598082c95f8c965cc920f",  // 1900
    "97bd0b06bdb0722c965ce1cfcc920f", "b027097bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e",  // 1903
    "97bcf97c359801ec95f8c965cc920f", "97bd0b06bdb0722c965ce1cfcc920f", "b027097bd097c36b0b6fc9274c91aa",  // 1906
    "97b6b97bd19801ec9210c965cc920e", "97bcf97c359801ec95f8c965cc920f", "97bd0b06bdb0722c965ce1cfcc920f",  // 1909
    "b027097bd097c36b0b6fc9274c8dc2", "9778397bd19801ec9210c9274c920e", "97b6b97bd19801ec95f8c965cc920f",  // 1912
    "97bd09801d98082c95f8e1cfcc920f", "97bd097bd097c36b0b6fc9210c8dc2", "9778397bd197c36c9210c9274c920e",  // 1915
    "97b6b97bd19801ec95f8c965cc920e", "97bd09801d98082c95f8e1cfcc920f", "97bd097bd097c36b0b6fc9210c8dc2",  // 1918
    "9778397bd097c36c9210c9274c91aa", "97b6b97bd19801ec95f8c965cc920e", "97bcf97c3598082c95f8e1cfcc920f",  // 1921
    "97bd097bd097c36b0b6fc9210c8dc2", "9778397bd097c36c9210c9274c91aa", "97b6b97bd19801ec9210c965cc920e",  // 1924
    "97bcf97c3598082c95f8e1cfcc920f", "97bd097bd097c36b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 1927
    "97b6b97bd19801ec9210c965cc920e", "97bcf97c3598082c95f8c965cc920f", "97bd097bd097c35b0b6fc920fb0722",  // 1930
    "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e", "97bcf97c359801ec95f8c965cc920f",  // 1933
    "97bd097bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e",  // 1936
    "97bcf97c359801ec95f8c965cc920f", "97bd097bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 1939
    "97b6b97bd19801ec9210c965cc920e", "97bcf97c359801ec95f8c965cc920f", "97bd097bd07f595b0b6fc920fb0722",  // 1942
    "9778397bd097c36b0b6fc9210c8dc2", "9778397bd19801ec9210c9274c920e", "97b6b97bd19801ec95f8c965cc920f",  // 1945
    "97bd07f5307f595b0b0bc920fb0722", "7f0e397bd097c36b0b6fc9210c8dc2", "9778397bd097c36c9210c9274c920e",  // 1948
    "97b6b97bd19801ec95f8c965cc920e", "97bd07f5307f595b0b0bc920fb0722", "7f0e397bd097c36b0b6fc9210c8dc2",  // 1951
    "9778397bd097c36c9210c9274c91aa", "97b6b97bd19801ec9210c965cc920e", "97bd07f1487f595b0b0bc920fb0722",  // 1954
    "7f0e397bd097c36b0b6fc9210c8dc2", "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e",  // 1957
    "97bcf7f1487f595b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 1960
    "97b6b97bd19801ec9210c965cc920e", "97bcf7f1487f595b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722",  // 1963
    "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e", "97bcf7f1487f531b0b0bb0b6fb0722",  // 1966
    "7f0e397bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa", "97b6b97bd19801ec9210c965cc920e",  // 1969
    "97bcf7f1487f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 1972
    "97b6b97bd19801ec9210c9274c920e", "97bcf7f0e47f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b0bc920fb0722",  // 1975
    "9778397bd097c36b0b6fc9210c91aa", "9778397bd197c36c9210c9274c920e", "97bcf7f0e47f531b0b0bb0b6fb0722",  // 1978
    "7f0e397bd07f595b0b0bc920fb0722", "9778397bd097c36b0b6fc9210c8dc2", "9778397bd097c36c9210c9274c920e",  // 1981
    "97b6b7f0e47f531b0723b0b6fb0722", "7f0e37f5307f595b0b0bc920fb0722", "7f0e397bd097c36b0b6fc9210c8dc2",  // 1984
    "9778397bd097c36b0b70c9274c91aa", "97b6b7f0e47f531b0723b0b6fb0721", "7f0e37f1487f595b0b0bb0b6fb0722",  // 1987
    "7f0e397bd097c35b0b6fc9210c8dc2", "9778397bd097c36b0b6fc9274c91aa", "97b6b7f0e47f531b0723b0b6fb0721",  // 1990
    "7f0e27f1487f595b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 1993
    "97b6b7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722",  // 1996
    "9778397bd097c36b0b6fc9274c91aa", "97b6b7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722",  // 1999
    "7f0e397bd097c35b0b6fc920fb0722", "9778397bd097c36b0b6fc9274c91aa", "97b6b7f0e47f531b0723b0b6fb0721",  // 2002
    "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b0bc920fb0722", "9778397bd097c36b0b6fc9274c91aa",  // 2005
    "97b6b7f0e47f531b0723b0787b0721", "7f0e27f0e47f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b0bc920fb0722",  // 2008
    "9778397bd097c36b0b6fc9210c91aa", "97b6b7f0e47f149b0723b0787b0721", "7f0e27f0e47f531b0723b0b6fb0722",  // 2011
    "7f0e397bd07f595b0b0bc920fb0722", "9778397bd097c36b0b6fc9210c8dc2", "977837f0e37f149b0723b0787b0721",  // 2014
    "7f07e7f0e47f531b0723b0b6fb0722", "7f0e37f5307f595b0b0bc920fb0722", "7f0e397bd097c35b0b6fc9210c8dc2",  // 2017
    "977837f0e37f14998082b0787b0721", "7f07e7f0e47f531b0723b0b6fb0721", "7f0e37f1487f595b0b0bb0b6fb0722",  // 2020
    "7f0e397bd097c35b0b6fc9210c8dc2", "977837f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721",  // 2023
    "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722", "977837f0e37f14998082b0787b06bd",  // 2026
    "7f07e7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e397bd097c35b0b6fc920fb0722",  // 2029
    "977837f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722",  // 2032
    "7f0e397bd07f595b0b0bc920fb0722", "977837f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721",  // 2035
    "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b0bc920fb0722", "977837f0e37f14998082b0787b06bd",  // 2038
    "7f07e7f0e47f149b0723b0787b0721", "7f0e27f0e47f531b0b0bb0b6fb0722", "7f0e397bd07f595b0b0bc920fb0722",  // 2041
    "977837f0e37f14998082b0723b06bd", "7f07e7f0e37f149b0723b0787b0721", "7f0e27f0e47f531b0723b0b6fb0722",  // 2044
    "7f0e397bd07f595b0b0bc920fb0722", "977837f0e37f14898082b0723b02d5", "7ec967f0e37f14998082b0787b0721",  // 2047
    "7f07e7f0e47f531b0723b0b6fb0722", "7f0e37f1487f595b0b0bb0b6fb0722", "7f0e37f0e37f14898082b0723b02d5",  // 2050
    "7ec967f0e37f14998082b0787b0721", "7f07e7f0e47f531b0723b0b6fb0722", "7f0e37f1487f531b0b0bb0b6fb0722",  // 2053
    "7f0e37f0e37f14898082b0723b02d5", "7ec967f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721",  // 2056
    "7f0e37f1487f531b0b0bb0b6fb0722", "7f0e37f0e37f14898082b072297c35", "7ec967f0e37f14998082b0787b06bd",  // 2059
    "7f07e7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e37f0e37f14898082b072297c35",  // 2062
    "7ec967f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722",  // 2065
    "7f0e37f0e366aa89801eb072297c35", "7ec967f0e37f14998082b0787b06bd", "7f07e7f0e47f149b0723b0787b0721",  // 2068
    "7f0e27f1487f531b0b0bb0b6fb0722", "7f0e37f0e366aa89801eb072297c35", "7ec967f0e37f14998082b0723b06bd",  // 2071
    "7f07e7f0e47f149b0723b0787b0721", "7f0e27f0e47f531b0723b0b6fb0722", "7f0e37f0e366aa89801eb072297c35",  // 2074
    "7ec967f0e37f14998082b0723b06bd", "7f07e7f0e37f14998083b0787b0721", "7f0e27f0e47f531b0723b0b6fb0722",  // 2077
    "7f0e37f0e366aa89801eb072297c35", "7ec967f0e37f14898082b0723b02d5", "7f07e7f0e37f14998082b0787b0721",  // 2080
    "7f07e7f0e47f531b0723b0b6fb0722", "7f0e36665b66aa89801e9808297c35", "665f67f0e37f14898082b0723b02d5",  // 2083
    "7ec967f0e37f14998082b0787b0721", "7f07e7f0e47f531b0723b0b6fb0722", "7f0e36665b66a449801e9808297c35",  // 2086
    "665f67f0e37f14898082b0723b02d5", "7ec967f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721",  // 2089
    "7f0e36665b66a449801e9808297c35", "665f67f0e37f14898082b072297c35", "7ec967f0e37f14998082b0787b06bd",  // 2092
    "7f07e7f0e47f531b0723b0b6fb0721", "7f0e26665b66a449801e9808297c35", "665f67f0e37f1489801eb072297c35",  // 2095
    "7ec967f0e37f14998082b0787b06bd", "7f07e7f0e47f531b0723b0b6fb0721", "7f0e27f1487f531b0b0bb0b6fb0722",  // 2098
};

// February's 28 becomes 29 in leap years inside solar_month_days; the index is month - 1.
const int kSolarMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Indexed by term number minus one: term n of solar_term_day is stored as solar_term n - 1, and
// month m holds terms 2m - 1 and 2m, so January holds terms 1 and 2.
const char* const kSolarTermNames[24] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至",
};
// Indexed by lunar month - 1; a leap month reuses the name of the month it repeats, and
// PrintfLunarDate adds a prefix in front of it.
const char* const kLunarMonthNames[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
// kDayTens is picked by lunar_day / 10 and kDayUnits by lunar_day % 10, so day 23 reads tens index
// 2 and units index 3.
const char* const kDayUnits[11] = {"日", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
const char* const kDayTens[4] = {"初", "十", "廿", "卅"};
// PrintfLunarYear indexes the stems by (year - 4) % 10, and the branches and animals by (year - 4)
// % 12.
const char* const kHeavenlyStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kEarthlyBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// The fourth animal is written "免": hosts have always been shown that text.
const char* const kAnimals[12] = {"鼠", "牛", "虎", "免", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};

// Month and day are in the calendar of the table holding the entry: lunar for kLunarFestivals,
// Gregorian for kSolarFestivals.
struct Festival {
    int month;
    int day;
    const char* name;
};

// Searched before the Gregorian table, so a day that matches both shows the lunar name; the year's
// last day is tested apart in LunarFestival because its day number depends on the year.
const Festival kLunarFestivals[] = {
    {1, 15, "元宵节"}, {5, 5, "端午节"}, {7, 7, "七夕节"}, {8, 15, "中秋节"},
    {9, 9, "重阳节"},  {12, 23, "北小年"}, {12, 24, "南小年"},
};

const Festival kSolarFestivals[] = {
    {1, 1, "元旦节"},  {2, 14, "情人节"}, {3, 8, "妇女节"},   {4, 1, "愚人节"},
    {5, 1, "劳动节"},  {5, 4, "青年节"},  {6, 1, "儿童节"},   {7, 1, "建党节"},
    {8, 1, "建军节"},  {9, 10, "教师节"}, {10, 1, "国庆节"},  {10, 31, "万圣夜"},
    {11, 1, "万圣节"}, {11, 23, "感恩节"}, {12, 24, "平安夜"}, {12, 25, "圣诞节"},
};

// InTable guards every read of the year tables; LunarYearInfo does no range check of its own and
// must only be given years that pass InTable.
bool InTable(int year) { return year >= kFirstYear && year <= kLastYear; }
int32_t LunarYearInfo(int year) { return kLunarYears[year - kFirstYear]; }
// Divisible by 4 but not by 100, or divisible by 400: 2000 and 2024 are leap years, 1900 and 2100
// are not.
bool IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Linear scan that returns the name of the first entry whose month and day both match, or null
// when none does.
const char* FindFestival(const Festival* table, size_t count, int month, int day)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].month == month && table[i].day == day)
            return table[i].name;
    }
    return nullptr;
}

const char* LunarFestival(const lunar_date_info& info)
{
    // The last day of lunar month 12 is 29 or 30 depending on the year, so it is found from
    // lunar_month_days rather than from the fixed table.
    if (info.lunar_month == 12 && info.lunar_day == lunar_month_days(info.lunar_year, 12))
        return "除夕";
    return FindFestival(kLunarFestivals, sizeof(kLunarFestivals) / sizeof(kLunarFestivals[0]), info.lunar_month,
                        info.lunar_day);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March so that the leap day falls at the end of a year, and January
    // and February belong to the year before. For example, 1970-01-01 becomes year 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    // Floors the division for negative years, so era is the 400-year block that contains the year.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Day within the March-based year: 1 March is 0, and the 153-days-per-five-months pattern
    // places each month's first day, so January (index 10) starts at (1530 + 2) / 5 = 306.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, so subtracting it measures the
    // result from 1970.
    return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970 broken down as UTC, in the fields of struct tm.
void BreakDownUtc(int64_t seconds, struct tm& out)
{
    // Division truncates toward zero, so a negative remainder borrows one day: -1 second gives day
    // -1 at second 86399, which is 1969-12-31 23:59:59.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Reverses DaysFromCivil: the day count is moved to start at 0000-03-01 and split into
    // 400-year eras, and the year, day of year and month are recovered within the era.
    const int64_t shifted = days + 719468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    // Removes the era's leap days (one per 4 years, minus one per 100, plus one at day 146096)
    // before dividing by 365, so the last day of a leap year is not read as the next year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // monthIndex 0-9 are March to December and 10-11 are January and February; those two months
    // belong to the next civil year, hence the + (month <= 2) below.
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int64_t year = yearOfEra + era * 400 + (month <= 2);
    // Zeroing the struct first leaves tm_isdst at 0 for UTC, and get_current_time_stamp passes
    // that on as daylight_saving.
    out = {};
    out.tm_sec = static_cast<int>(rest % 60);
    out.tm_min = static_cast<int>(rest / 60 % 60);
    out.tm_hour = static_cast<int>(rest / 3600);
    out.tm_mday = day;
    out.tm_mon = month - 1;
    out.tm_year = static_cast<int>(year - 1900);
    // The double modulo keeps the weekday in 0-6 (0 = Sunday, as in struct tm) for days before
    // 1970: day -1 gives 3, a Wednesday.
    out.tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    // Day of year counted from 1 January of the same year, 0-based as tm_yday expects.
    out.tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
}

}  // namespace

// [SECTION] DateInfo

DateInfo::DateInfo(int y, int m, int d) : year(y), month(m), day(d) {}

// Key packs a date as year * 10000 + month * 100 + day, so 2024-01-31 (20240131) sorts before
// 2024-02-01 (20240201); this follows the calendar while month and day are in range.
bool DateInfo::operator==(const DateInfo& other) const { return Key() == other.Key(); }
bool DateInfo::operator!=(const DateInfo& other) const { return Key() != other.Key(); }
bool DateInfo::operator<(const DateInfo& other) const { return Key() < other.Key(); }
bool DateInfo::operator<=(const DateInfo& other) const { return Key() <= other.Key(); }
bool DateInfo::operator>(const DateInfo& other) const { return Key() > other.Key(); }
bool DateInfo::operator>=(const DateInfo& other) const { return Key() >= other.Key(); }

DateInfo DateInfo::operator+(int days) { return Move(days); }

// The negation is done in 64 bits, so the lowest int value does not overflow.
DateInfo DateInfo::operator-(int days) { return Move(-int64_t(days)); }

DateInfo DateInfo::Move(int64_t days)
{
    // The sum in 64 bits, and whole 400-year cycles (146,097 days in the Gregorian calendar)
    // at once: a count in the billions would overflow, or take a month per step. A move past
    // the years whose key fits an int, or a long one from a month outside 1-12, leaves the date
    // as it was.
    const int64_t kCycle = 146097;
    // 200,000 * 10000 is 2,000,000,000, which is below the int limit of about 2,147,000,000, so
    // Key cannot overflow for any year reached here.
    const int kMaxYear = 200000;
    // For a positive total, the cycle count is (total - 1) / kCycle, which keeps day at least 1: a
    // total of 146098 gives one cycle and day 1, while 146097 is left to the month walk. A
    // negative total truncates toward zero, leaving less than one cycle of days to walk.
    int64_t total = day + days, cycles = 0;
    if (month >= 1 && month <= 12)
        cycles = total > kCycle ? (total - 1) / kCycle : (total < -kCycle ? total / kCycle : 0);
    else if (total > kCycle || total < -kCycle)
        return *this;
    // One cycle changes the year by exactly 400 and keeps the month and day, because the Gregorian
    // calendar repeats every 146,097 days.
    int64_t movedYear = int64_t(year) + 400 * cycles;
    if (movedYear < -kMaxYear || movedYear > kMaxYear)
        return *this;
    year = int32_t(movedYear);
    day = int32_t(total - cycles * kCycle);
    // Backward: each borrow first steps to the previous month and then adds that month's length,
    // so 2024-03-01 minus 1 gives a total of 0, month 2, and day 0 + 29 = 29 February.
    if (days <= 0) {
        while (day <= 0) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            day += MonthDayCounts();
        }
    } else {
        // Forward: the current month's length is subtracted before the month advances, so
        // 2024-01-31 plus 1 gives day 32, then 32 - 31 = 1 in February.
        while (day > MonthDayCounts()) {
            day -= MonthDayCounts();
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return *this;
}

// A congruence with March-based months, where January and February count as months 13 and 14 of
// the previous year, and the result counts from Monday. For 2024-01-01, m = 13 and y = 2023 give a
// sum of 2548, and 2548 % 7 = 0, a Monday.
int DateInfo::DayOfTheWeek()
{
    int m = month;
    int y = year;
    if (m < 3) {
        m += 12;
        --y;
    }
    return (day + 2 * m + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
}

int DateInfo::IsLeapYear() const { return IsGregorianLeapYear(year) ? 1 : 0; }

// Falls back to 30 when solar_month_days rejects the month, so Move's loops always step by a
// positive length.
int DateInfo::MonthDayCounts() const
{
    const int days = solar_month_days(year, month);
    return days < 0 ? 30 : days;
}

// Builds a temporary date for day 1 of the month and returns its DayOfTheWeek, with Monday as 0.
int DateInfo::WeekFirstDay(int y, int m) { return DateInfo(y, m, 1).DayOfTheWeek(); }

// True after Zero(), whose zero fields give Key 0.
int DateInfo::IsZero() const { return Key() == 0 ? 1 : 0; }

void DateInfo::Zero() { year = month = day = 0; }

void DateInfo::PrintfLunarDate(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return;
    const lunar_date_info info = solar_to_lunar(year, month, day);
    // A date that solar_to_lunar could not convert leaves the buffer as it was, with no terminator
    // written.
    if (info.lunar_month < 1 || info.lunar_month > 12)
        return;
    const size_t n = static_cast<size_t>(size);
    // The order of precedence is: a solar term, then the first day of lunar month 1, then the
    // first day of any other month (its name), then festivals, and last the lunar day number.
    if (info.solar_term >= 0) {
        std::snprintf(buffer, n, "%s ", kSolarTermNames[info.solar_term]);
    } else if (info.lunar_day == 1 && info.lunar_month == 1) {
        std::snprintf(buffer, n, "春节");
    } else if (info.lunar_day == 1) {
        if (info.leap) {
            // The leap prefix is written first and the buffer and size are moved past it; a return
            // at or above size means the prefix was cut off, so nothing more would fit.
            const int written = std::snprintf(buffer, n, "%s ", "闰");
            if (written >= size)
                return;
            buffer += written;
            size -= written;
        }
        std::snprintf(buffer, static_cast<size_t>(size), "%s%s", kLunarMonthNames[info.lunar_month - 1], "月");
    } else {
        // A lunar festival hides a Gregorian one on the same day; the Gregorian table is searched
        // with this object's own month and day.
        const char* festival = LunarFestival(info);
        if (!festival)
            festival = FindFestival(kSolarFestivals, sizeof(kSolarFestivals) / sizeof(kSolarFestivals[0]), month, day);
        // Days 10, 20 and 30 get fixed text, since the tens-plus-units pair would use kDayUnits[0]
        // for them; other days combine both tables, so day 15 reads kDayTens[1] and kDayUnits[5].
        if (festival)
            std::snprintf(buffer, n, "%s", festival);
        else if (info.lunar_day == 10)
            std::snprintf(buffer, n, "初十");
        else if (info.lunar_day == 20)
            std::snprintf(buffer, n, "二十");
        else if (info.lunar_day == 30)
            std::snprintf(buffer, n, "三十");
        else
            std::snprintf(buffer, n, "%s%s", kDayTens[info.lunar_day / 10], kDayUnits[info.lunar_day % 10]);
    }
}

void DateInfo::PrintfLunarYear(char* buffer, int size) const
{
    // Years below 4 are skipped so that year - 4 stays non-negative and the % results are valid
    // indexes.
    if (!buffer || size < 1 || year < 4)
        return;
    // The sixty-year cycle is counted from year 4, so 1984 gives 1980, which is 0 modulo both 10
    // and 12: the first stem, branch and animal.
    const int cycle = year - 4;
    // Four three-byte UTF-8 characters and a space take 13 bytes, well inside 32; the final copy
    // is cut to the caller's size.
    char text[32];
    std::snprintf(text, sizeof(text), "%s%s%s %s", kHeavenlyStems[cycle % 10], kEarthlyBranches[cycle % 12], "年",
                  kAnimals[cycle % 12]);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

// [SECTION] Lunar calendar functions

extern "C" {

// Reads the time from tnc_gettimeofday; UTC is broken down by BreakDownUtc and local time by
// tnc_localtime_r. weekday keeps struct tm's 0 = Sunday, unlike DateInfo::DayOfTheWeek, where 0 is
// Monday.
void get_current_time_stamp(time_stamp* stamp, bool utc, int)
{
    if (!stamp)
        return;
    tnc_timeval now{};
    tnc_gettimeofday(&now, nullptr);
    const int64_t seconds = now.tv_sec;
    struct tm parts{};
    if (utc)
        BreakDownUtc(seconds, parts);
    else
        tnc_localtime_r(&seconds, &parts);
    stamp->microsecond = now.tv_usec;
    stamp->second = parts.tm_sec;
    stamp->minute = parts.tm_min;
    stamp->hour = parts.tm_hour;
    stamp->day = parts.tm_mday;
    stamp->month = parts.tm_mon + 1;
    stamp->year = parts.tm_year + 1900;
    stamp->weekday = parts.tm_wday;
    stamp->yearday = parts.tm_yday;
    stamp->daylight_saving = parts.tm_isdst;
}

// Returns 0 outside the table, and lunar_leap_days relies on that check before it reads the table.
int lunar_leap_month(int year) { return InTable(year) ? LunarYearInfo(year) & 0xF : 0; }

int lunar_leap_days(int year)
{
    if (lunar_leap_month(year) == 0)
        return 0;
    return (LunarYearInfo(year) & 0x10000) ? 30 : 29;
}

int lunar_month_days(int year, int month)
{
    if (!InTable(year) || month < 1 || month > 12)
        return -1;
    // Month m is bit 16 - m, reached by shifting 0x10000 right by m: month 1 reads 0x8000 and
    // month 12 reads 0x10.
    return (LunarYearInfo(year) & (0x10000 >> month)) ? 30 : 29;
}

int lunar_year_days(int year)
{
    if (!InTable(year))
        return -1;
    // Twelve 29-day months make 348 days; the loop visits bits 0x8000 down to 0x10, one per month,
    // and adds a day for each 30-day month before the leap month's length is added.
    int days = 348;
    for (int bit = 0x8000; bit > 0x8; bit >>= 1) {
        if (LunarYearInfo(year) & bit)
            ++days;
    }
    return days + lunar_leap_days(year);
}

int solar_month_days(int year, int month)
{
    if (month < 1 || month > 12)
        return -1;
    return (month == 2 && IsGregorianLeapYear(year)) ? 29 : kSolarMonthDays[month - 1];
}

// Counts the target day itself, so 31 January 1900 gives 0 and 1 February 1900 gives 1;
// solar_to_lunar rejects earlier dates before it calls this.
int days_since_lunar_epoch(int year, int month, int day)
{
    int days = 0;
    if (year == kFirstYear) {
        if (month == 1)
            return 0;
        for (int m = 2; m < month; ++m)
            days += solar_month_days(year, m);
        return days + day;
    }
    // 365 - 31 = 334 days of 1900 remain after 31 January, so 1 January 1901 gives 334 + 1 = 335.
    days = 334;  // the rest of 1900 after 31 January
    for (int y = kFirstYear + 1; y < year; ++y)
        days += IsGregorianLeapYear(y) ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += solar_month_days(year, m);
    return days + day;
}

lunar_date_info solar_to_lunar(int year, int month, int day)
{
    lunar_date_info info{};
    info.solar_year = year;
    info.solar_month = month;
    info.solar_day = day;
    info.solar_term = -1;
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= solar_month_days(year, month);
    // A rejected date returns with lunar_month 0 from the zeroed struct and solar_term -1, which
    // PrintfLunarDate treats as nothing to print.
    if (!valid || year < kFirstYear || year > kLastYear || (year == kFirstYear && month == 1 && day < 31))
        return info;

    // Pass 1: whole lunar years.
    int offset = days_since_lunar_epoch(year, month, day);
    int lunarYear = kFirstYear;
    int length = 0;
    // Subtracts whole lunar years while days remain. Ending at exactly 0 means the date is day 1
    // of the already advanced lunarYear. Going below 0 means the last year subtracted holds the
    // date, so its length is added back and the year stepped back.
    for (; lunarYear < kLastYear + 1 && offset > 0; ++lunarYear) {
        length = lunar_year_days(lunarYear);
        offset -= length;
    }
    if (offset < 0) {
        offset += length;
        --lunarYear;
    }

    // Pass 2: months, with the leap month following the month it repeats.
    const int leap = lunar_leap_month(lunarYear);
    bool isLeap = false;
    int i = 1;
    // When i first reaches leap + 1, it is stepped back to leap and the leap month's length is
    // used, so the leap month is counted right after the month it repeats. isLeap stays set until
    // the following regular month has been subtracted; with leap month 4, the order is 1-4, leap
    // 4, then 5 onward.
    for (; i < 13 && offset > 0; ++i) {
        if (leap > 0 && i == leap + 1 && !isLeap) {
            --i;
            isLeap = true;
            length = lunar_leap_days(lunarYear);
        } else {
            length = lunar_month_days(lunarYear, i);
        }
        if (isLeap && i == leap + 1)
            isLeap = false;
        offset -= length;
    }
    // Ending exactly on a month boundary next to the leap month needs a fix-up. After the leap
    // month, the date is day 1 of month leap + 1, so the flag is cleared. After regular month
    // leap, it is day 1 of the leap month, so i steps back and the flag is set.
    if (offset == 0 && leap > 0 && i == leap + 1) {
        if (isLeap) {
            isLeap = false;
        } else {
            isLeap = true;
            --i;
        }
    }
    // Overshoot: the length of the month last subtracted is added back and i steps back to that
    // month, while isLeap still tells whether it was the leap month.
    if (offset < 0) {
        offset += length;
        --i;
    }
    info.lunar_year = lunarYear;
    info.lunar_month = i;
    // offset is now the 0-based day within the month, so 0 means lunar day 1.
    info.lunar_day = offset + 1;
    info.leap = isLeap;

    // Pass 3: the solar term, if one falls on the day.
    if (day == solar_term_day(year, 2 * month - 1))
        info.solar_term = 2 * month - 2;
    else if (day == solar_term_day(year, 2 * month))
        info.solar_term = 2 * month - 1;
    return info;
}

int solar_term_day(int year, int n)
{
    // Each row has six groups of five hexadecimal characters, and each group holds the days of
    // four consecutive terms, so term n sits in group (n - 1) / 4 at position (n - 1) % 4.
    if (!InTable(year) || n < 1 || n > 24)
        return -1;
    char group[6] = {};
    // The group is copied into a six-byte buffer whose last byte stays zero, so strtol reads
    // exactly five characters.
    std::memcpy(group, kSolarTermRows[year - kFirstYear] + (n - 1) / 4 * 5, 5);
    char digits[12];
    // Printing the value as at least six decimal digits with leading zeros keeps the one-digit
    // fields in place: a group worth 12345 prints as 012345 and yields 0, 12, 3 and 45.
    std::snprintf(digits, sizeof(digits), "%06ld", std::strtol(group, nullptr, 16));
    switch ((n - 1) % 4) {
    case 0: return digits[0] - '0';
    case 1: return (digits[1] - '0') * 10 + (digits[2] - '0');
    case 2: return digits[3] - '0';
    default: return (digits[4] - '0') * 10 + (digits[5] - '0');
    }
}

}  // extern "C"
