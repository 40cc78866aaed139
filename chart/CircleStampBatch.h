// Circle marks stamped from a rasterised circle. A scatter series draws thousands of equal
// circles: rasterising each costs far more than blending its pixels, so the coverage of a
// circle of each pixel radius is rasterised once (by the surface itself, at an integer centre,
// as every mark is placed) and blended at every mark, giving the bytes filling each circle gives.
// A series gathers the marks of one radius and colour that follow each other and stamps them in
// one surface call, which works through them with the set-up done once and the rows of the
// marks ahead already on their way from memory.
#pragma once

#include "graphics/GColor.h"
#include "win32/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TNC {

class GSurface;
class ISurface;

class CircleStampBatch {
public:
    // Stamped radii, in pixels; larger circles are drawn as shapes.
    static constexpr int kMaxRadius = 32;

    explicit CircleStampBatch(ISurface* surface);
    ~CircleStampBatch() { Flush(); }
    CircleStampBatch(const CircleStampBatch&) = delete;
    CircleStampBatch& operator=(const CircleStampBatch&) = delete;

    // Queues a circle of pixel radius r about (x, y) in `colour` at alpha 200, after the circles
    // queued before it. False, queuing nothing, when the surface cannot stamp it now (not a
    // `GSurface`, a pixel ratio other than 1, a shadow pass, a radius outside 1 .. kMaxRadius):
    // the caller draws it as a shape.
    bool Add(int x, int y, int r, uint32_t colour)
    {
        // A plot's marks mostly follow one of the same radius and colour: queue it straight.
        if (r == m_radius && colour == m_colour && !m_corners.empty() && m_corners.size() < kQueued) {
            m_corners.push_back(POINT{x - r - 2, y - r - 2});
            return true;
        }
        return AddFirst(x, y, r, colour);
    }
    // Stamps the queued circles. Called before anything else draws over them, and at the end.
    void Flush();

    // One circle straight away: Add and Flush without a queue.
    static bool StampOne(ISurface* surface, int x, int y, int r, uint32_t colour);

private:
    // Add for a mark that starts a queue: the surface and the radius are checked once a queue.
    bool AddFirst(int x, int y, int r, uint32_t colour);

    // Marks a queue holds before it is stamped: their points stay in the nearest cache.
    static constexpr size_t kQueued = size_t(1) << 16;

    GSurface* m_target;
    int m_radius = 0;
    uint32_t m_colour = 0;
    std::vector<POINT> m_corners;  // top-left pixels of the queued circles' masks
};

}  // namespace TNC
