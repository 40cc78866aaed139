// The shape workload of BenchShapes: for each kind of shape and each size, the same list of
// shapes on every machine and for every back end measured (the surface, raw AGG, Cairo). The
// shapes are placed from a fixed seed on a 1024x768 canvas, in translucent colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace ShapeWorkload {

constexpr int kCanvasWidth = 1024, kCanvasHeight = 768;

// FillRectA is the one kind on whole pixels; the polygons have 10 or 40 corners.
enum ShapeKind {
    FillRectA,
    FillRectU,
    FillRound,
    FillEllipse,
    FillPoly10,
    FillPoly40,
    StrokeRect,
    StrokePoly10,
    FillLinear,
    FillRadial,
    KindCount
};
constexpr const char* kKindNames[KindCount] = {"FillRectA",  "FillRectU",  "FillRound",    "FillEllipse", "FillPoly10",
                                               "FillPoly40", "StrokeRect", "StrokePoly10", "FillLinear",  "FillRadial"};

struct Shape {
    int kind;
    double x, y, w, h;  // the box; a polygon's corners lie inside it
    uint8_t r, g, b, a;
    std::vector<double> poly;  // x, y of each corner
};

// A 64-bit linear congruential generator (Knuth's constants): doubles in [0, 1) from the top
// 53 bits, the same sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t m_state;
};

// count shapes of one kind, size x size pixels, wholly on the canvas.
inline std::vector<Shape> MakeShapes(int kind, int size, int count)
{
    Random random(12345 + uint64_t(kind) * 7 + uint64_t(size));
    std::vector<Shape> shapes(size_t(count > 0 ? count : 0));
    const int corners = kind == FillPoly40 ? 40 : (kind == FillPoly10 || kind == StrokePoly10) ? 10 : 0;
    for (Shape& s : shapes) {
        s.kind = kind;
        s.w = s.h = size;
        s.x = random.Next() * (kCanvasWidth - size);
        s.y = random.Next() * (kCanvasHeight - size);
        if (kind == FillRectA) {
            s.x = std::floor(s.x);
            s.y = std::floor(s.y);
        }
        s.r = uint8_t(random.Next() * 255);
        s.g = uint8_t(random.Next() * 255);
        s.b = uint8_t(random.Next() * 255);
        s.a = uint8_t(128 + random.Next() * 127);
        for (int i = 0; i < corners; ++i) {
            s.poly.push_back(s.x + random.Next() * size);
            s.poly.push_back(s.y + random.Next() * size);
        }
    }
    return shapes;
}

}  // namespace ShapeWorkload
