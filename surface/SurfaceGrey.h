// The grey conversions shared by image drawing and the surface's grey filter. Internal to surface/.
#pragma once

#include <algorithm>

namespace TNC {

// Kind 1 luminance (38 R + 75 G + 15 B) >> 7, 2 average, 3 (min + max) / 2, 4 maximum, 5 minimum,
// 6 red, 7 green, 8 blue; any other kind is luminance.
inline unsigned GreyLevel(int kind, unsigned r, unsigned g, unsigned b)
{
    switch (kind) {
    case 2: return (r + g + b) / 3;
    case 3: return (std::min({r, g, b}) + std::max({r, g, b})) >> 1;
    case 4: return std::max({r, g, b});
    case 5: return std::min({r, g, b});
    case 6: return r;
    case 7: return g;
    case 8: return b;
    default: return (38 * r + 75 * g + 15 * b) >> 7;
    }
}

}  // namespace TNC
