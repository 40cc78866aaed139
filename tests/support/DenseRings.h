// Overlapping wobbly rings over a picture, and the picture they are painted on, for tests of
// dense paths.
#pragma once

#include "graphics/GPathStorage.h"
#include "surface/GSurface.h"

#include <cmath>
#include <vector>

namespace TNC {

// Overlapping wobbly rings of 40 vertices over a w x h picture, some reaching past its edges.
inline GPathStorage DenseRings(int rings, int w, int h)
{
    GPathStorage path;
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
    for (int k = 0; k < rings; ++k) {
        const double cx = -10 + next() % (w + 20), cy = -10 + next() % (h + 20), r = 1 + next() % 30;
        for (int i = 0; i <= 40; ++i) {
            const double a = (i % 40) * 0.15707963267948966, wobble = 1 + (next() % 100) / 300.0;
            path.add_vertex(cx + 0.37 + r * wobble * std::cos(a), cy + 0.61 + r * wobble * std::sin(a),
                            i ? PathCmdLineTo : PathCmdMoveTo);
        }
        path.ClosePath();
    }
    return path;
}

// A w x h picture of four-byte pixels, cleared to a light blue.
struct SurfacePicture {
    SurfacePicture(int w, int h) : bytes(size_t(w) * size_t(h) * 4, 0), surface(bytes.data(), w, h, w * 4, 32, nullptr)
    {
        surface.Clear(GColor(214, 230, 242, 255));
    }
    std::vector<unsigned char> bytes;
    GSurface surface;
};

}  // namespace TNC
