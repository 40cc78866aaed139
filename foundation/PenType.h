// Line style of a pen; the values are those of the Win32 pen styles.
#pragma once

#include <cstdint>

enum PenType : int32_t {
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
    PenDashDotDot = 4,
};
