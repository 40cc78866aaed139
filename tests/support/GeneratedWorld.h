// A generated GeoJSON world for tests and benches of maps: a FeatureCollection of wobbly
// 40-sided polygons (41 positions, the last closing the ring) of 0.5 to 5.5 degrees, centred all
// over longitudes -170..170 and latitudes -60..70, until the text reaches `bytes`.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace TNC {

inline std::string GeneratedWorld(size_t bytes, unsigned seed = 12345)
{
    std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
    char number[64];
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (int feature = 0; text.size() < bytes; ++feature) {
        const double cx = -170.0 + next() % 340, cy = -60.0 + next() % 130, r = 0.5 + (next() % 50) / 10.0;
        text += feature ? "," : "";
        text += "{\"type\":\"Feature\",\"properties\":{\"id\":" + std::to_string(feature) +
                "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        for (int i = 0; i <= 40; ++i) {
            const double a = (i % 40) * 0.15707963267948966, wobble = 1 + (next() % 100) / 400.0;
            std::snprintf(number, sizeof number, "%s[%.6f,%.6f]", i ? "," : "", cx + r * wobble * std::cos(a),
                          cy + r * wobble * std::sin(a));
            text += number;
        }
        text += "]]}}";
    }
    return text + "]}";
}

}  // namespace TNC
