/*
 * Checks the process-wide scale values and the small time, angle and corner-radius helpers
 * declared beside them. The scale tests share global state, so each test that changes a value sets
 * it back to 1.0 before it ends, and the first test needs a fresh process. Time is checked against
 * a fixed system time injected through Win32Test and against the run-time library's own localtime.
 */
#include "foundation/GlobalScale.h"

#include "win32/Win32Test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

// Runs first in its own process under ctest, before anything sets the values.
TEST(GlobalScale, ScalesStartAtOne)
{
    EXPECT_EQ(get_system_point_dpi_scale(), 1.0);
    EXPECT_EQ(get_pixel_buf_scale_value(), 1.0);
}

TEST(GlobalScale, PixelBufferScaleStoresTheInverseOfDenserBuffers)
{
    struct Case {
        double density;
        double stored;
    };
    // A density above 1 is stored as its inverse, while 1 or less, negative included, stores 1.0.
    // Either way the setter returns the density it was given.
    const Case cases[] = {{2.0, 0.5}, {4.0, 0.25}, {0.5, 1.0}, {1.0, 1.0}, {-3.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        EXPECT_EQ(set_pixel_buf_scale_value(c.density), c.density);
        EXPECT_EQ(get_pixel_buf_scale_value(), c.stored);
    }
    set_pixel_buf_scale_value(1.0);
}

TEST(GlobalScale, PointScaleIsStoredUnchecked)
{
    // The list ends with 1.0 so that the global is left at its default.
    for (double scale : {1.5, 0.0, -2.0, 1.0}) {
        set_system_point_dpi_scale(scale);
        EXPECT_EQ(get_system_point_dpi_scale(), scale);
    }
}

TEST(GlobalScale, GetTimeOfDaySplitsSecondsAndMicroseconds)
{
    // 1970-01-01 00:00:01.5 UTC in 100-ns intervals since 1601.
    const uint64_t intervals = 116444736000000000ULL + 15000000ULL;
    // FILETIME holds the 64-bit count as low and high 32-bit halves.
    FILETIME fixed{static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
    Win32Test::SetSystemTimeOverride(&fixed);
    tnc_timeval tv{-1, -1};
    EXPECT_EQ(tnc_gettimeofday(&tv, nullptr), 0);
    Win32Test::SetSystemTimeOverride(nullptr);
    EXPECT_EQ(tv.tv_sec, 1);
    // 15000000 intervals of 100 ns are 1.5 s, split into 1 second and 500000 microseconds.
    EXPECT_EQ(tv.tv_usec, 500000);
    EXPECT_EQ(tnc_gettimeofday(nullptr, nullptr), -1);
}

TEST(GlobalScale, LocalTimeMatchesTheRunTimeLibrary)
{
    const int64_t when = 1700000000;  // 2023-11-14
    std::time_t asTimeT = static_cast<std::time_t>(when);
    // Comparing with std::localtime keeps the test independent of the machine's time zone.
    std::tm expected = *std::localtime(&asTimeT);
    std::tm out{};
    EXPECT_EQ(tnc_localtime_r(&when, &out), &out);
    EXPECT_EQ(out.tm_year, expected.tm_year);
    EXPECT_EQ(out.tm_yday, expected.tm_yday);
    EXPECT_EQ(out.tm_hour, expected.tm_hour);
    EXPECT_EQ(out.tm_min, expected.tm_min);
    // Out of range is not reported, and the record says so.
    const int64_t before1970 = -1;
    EXPECT_EQ(tnc_localtime_r(&before1970, &out), &out);
    EXPECT_EQ(out.tm_year, -1);
    EXPECT_EQ(tnc_localtime_r(nullptr, nullptr), nullptr);
}

TEST(GlobalScale, ToRadians)
{
    EXPECT_DOUBLE_EQ(to_radians(180.0), M_PI);
    EXPECT_DOUBLE_EQ(to_radians(-90.0), -M_PI / 2);
}

TEST(GlobalScale, RoundRectRadiusSetsEveryCorner)
{
    RoundRectRadius r{};
    EXPECT_EQ(is_round_rect_radius_empty(&r), 1);
    set_round_rect_radius(&r, 4, 6);
    const int16_t expected[8] = {4, 6, 4, 6, 4, 6, 4, 6};
    const int16_t actual[8] = {r.leftTopX, r.leftTopY, r.rightTopX, r.rightTopY,
                               r.rightBottomX, r.rightBottomY, r.leftBottomX, r.leftBottomY};
    EXPECT_TRUE(std::equal(expected, expected + 8, actual));
    EXPECT_EQ(is_round_rect_radius_empty(&r), 0);
    // One zero coordinate does not make the record empty, and a null record reports 0 rather than
    // empty.
    r.leftTopX = 0;
    EXPECT_EQ(is_round_rect_radius_empty(&r), 0);
    set_round_rect_radius(&r, 0, 0);
    EXPECT_EQ(is_round_rect_radius_empty(&r), 1);
    EXPECT_EQ(is_round_rect_radius_empty(nullptr), 0);
    set_round_rect_radius(nullptr, 1, 1);
}
