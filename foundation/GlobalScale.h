// Process-wide scale factors and small exported helpers shared by drawing, layout and logging.
#pragma once

#include <cstdint>
#include <ctime>

// Seconds and microseconds since 1970-01-01 UTC, both 32-bit.
struct tnc_timeval {
    int32_t tv_sec;
    int32_t tv_usec;
};

extern "C" {

// Every pixel size read from layouts, fonts and margins is multiplied by this.
double get_system_point_dpi_scale();
void set_system_point_dpi_scale(double scale);
// Image drawing multiplies image sizes by this: 1 / scale for a buffer denser than the screen.
double get_pixel_buf_scale_value();
double set_pixel_buf_scale_value(double scale);

// Named apart from libc's so loading the library never replaces them for the process.
// tz is ignored; returns -1 for a null tv.
int tnc_gettimeofday(tnc_timeval* tv, void* tz);
// Local calendar time of seconds since 1970; returns out. A failed conversion is not reported.
struct tm* tnc_localtime_r(const int64_t* time, struct tm* out);

double to_radians(double degrees);

}  // extern "C"

// Corner radii of a rounded rectangle, in the order the path builder reads the corners.
struct RoundRectRadius {
    int16_t leftTopX, leftTopY;
    int16_t rightTopX, rightTopY;
    int16_t rightBottomX, rightBottomY;
    int16_t leftBottomX, leftBottomY;
};

void set_round_rect_radius(RoundRectRadius* radius, int rx, int ry);
// 1 only for a non-null record whose eight values are all 0.
int is_round_rect_radius_empty(const RoundRectRadius* radius);
