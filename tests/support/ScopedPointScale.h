// Sets the global point scale for one test and restores it afterwards.
#pragma once

#include "foundation/GlobalScale.h"

class ScopedPointScale {
public:
    explicit ScopedPointScale(double scale) : saved(get_system_point_dpi_scale()) { set_system_point_dpi_scale(scale); }
    ~ScopedPointScale() { set_system_point_dpi_scale(saved); }
    ScopedPointScale(const ScopedPointScale&) = delete;
    ScopedPointScale& operator=(const ScopedPointScale&) = delete;

private:
    double saved;
};
