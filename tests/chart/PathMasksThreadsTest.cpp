// A map-sized path is simplified, summed and blended on the surface's workers: the vertices and
// the picture are those of one thread, and the picture is that of drawing the path directly.
#include "chart/PathMasks.h"
#include "chart/PathSimplifier.h"
#include "surface/GSurface.h"
#include "surface/SurfaceWorkers.h"

#include "../support/DenseRings.h"
#include "../support/PathVertices.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

struct WorkerLimit {
    explicit WorkerLimit(int count) { LimitSurfaceWorkers(count); }
    ~WorkerLimit() { LimitSurfaceWorkers(0); }
};

}  // namespace

TEST(PathMasksThreads, LargePathsGiveTheBytesOfOneThread)
{
    // Enough vertices and pixels to be dealt out.
    const int w = 640, h = 480;
    GPathStorage rings = DenseRings(900, w, h);
    ASSERT_GE(rings.size(), 32768u);
    const GColor fill(0x12, 0x45, 0x78, 200), outline(0x23, 0x56, 0x89, 100);
    const LineStyle style{PenSolid, LineCapButt, 0, 0};
    const RECT area{0, 0, w, h};

    SurfacePicture direct(w, h);
    PathTransInfo info;
    info.path = &rings;
    direct.surface.FillPath(info, fill, 0);
    LineStyle drawStyle = style;
    direct.surface.DrawPath(info, outline, 2, &drawStyle);

    std::vector<std::vector<StoredVertex>> simplified;
    for (int workers : {1, 0}) {
        SCOPED_TRACE(workers == 1 ? "one thread" : "all workers");
        WorkerLimit limit(workers);
        GPathStorage out;
        PathSimplifier().Simplify(rings, 0.125, out);
        simplified.push_back(StoredVertices(out));
        SurfacePicture masked(w, h);
        PathMasks masks;
        ASSERT_TRUE(masks.Paint(&masked.surface, rings, area, &fill, &outline, 2, style));
        EXPECT_TRUE(masked.bytes == direct.bytes);
    }
    EXPECT_EQ(simplified[0], simplified[1]);
    EXPECT_LT(simplified[0].size(), rings.size());
}
