/*
 * Holds the two process-wide scale factors in relaxed atomics, so a painting thread reads a single
 * value without a lock, and supplies C-callable helpers for wall-clock time, local time,
 * degree-to-radian conversion and rounded-rectangle corner radii.
 */
#include "foundation/GlobalScale.h"

#include "win32/WinRuntime.h"

#include <atomic>

namespace {

// Written by the UI thread, read while painting on any thread.
std::atomic<double> g_pointScale{1.0};
std::atomic<double> g_pixelBufScale{1.0};

// 100-ns intervals between 1601-01-01 and 1970-01-01.
const int64_t kEpochDifference = 116444736000000000LL;

}  // namespace

double get_system_point_dpi_scale() { return g_pointScale.load(std::memory_order_relaxed); }

void set_system_point_dpi_scale(double scale) { g_pointScale.store(scale, std::memory_order_relaxed); }

double get_pixel_buf_scale_value() { return g_pixelBufScale.load(std::memory_order_relaxed); }

double set_pixel_buf_scale_value(double scale)
{
    // Stored as a reciprocal capped at 1: scale 2 stores 0.5, scale 0.5 or 1 stores 1.0. The
    // argument, not the stored value, is returned.
    g_pixelBufScale.store(scale <= 1.0 ? 1.0 : 1.0 / scale, std::memory_order_relaxed);
    return scale;
}

int tnc_gettimeofday(tnc_timeval* tv, void*)
{
    if (tv == nullptr)
        return -1;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Joins the two 32-bit halves into 100-ns intervals since 1601 and moves the origin to 1970.
    int64_t intervals = static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) - kEpochDifference;
    tv->tv_sec = static_cast<int32_t>(intervals / 10000000);
    // Ten intervals make a microsecond; 15,000,000 intervals give tv_sec 1 and tv_usec 500,000.
    tv->tv_usec = static_cast<int32_t>((intervals / 10) % 1000000);
    return 0;
}

struct tm* tnc_localtime_r(const int64_t* time, struct tm* out)
{
    _localtime64_s(out, time);
    return out;
}

double to_radians(double degrees) { return degrees * 0.017453292519943295; }

void set_round_rect_radius(RoundRectRadius* radius, int rx, int ry)
{
    if (radius == nullptr)
        return;
    int16_t x = static_cast<int16_t>(rx);
    int16_t y = static_cast<int16_t>(ry);
    *radius = {x, y, x, y, x, y, x, y};
}

int is_round_rect_radius_empty(const RoundRectRadius* radius)
{
    if (radius == nullptr)
        return 0;
    return radius->leftTopX == 0 && radius->leftTopY == 0 && radius->rightTopX == 0 && radius->rightTopY == 0 &&
           radius->rightBottomX == 0 && radius->rightBottomY == 0 && radius->leftBottomX == 0 && radius->leftBottomY == 0;
}
