// Clipping two random 100-vertex polygons: star-shaped ones, and self-crossing ones whose
// thousands of crossings load the intersection table.
#include "graphics/PolygonClip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<gpc_vertex> RandomContour(std::mt19937& rng, bool star)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<gpc_vertex> v;
    for (int i = 0; i < 100; ++i) {
        if (star) {
            double a = (i + unit(rng)) * 6.283185307179586 / 100, r = 10 + 40 * unit(rng);
            v.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
        } else {
            v.push_back({100 * unit(rng), 100 * unit(rng)});
        }
    }
    return v;
}

void BM_Clip(benchmark::State& state)
{
    std::mt19937 rng(1);
    bool star = state.range(1) != 0;
    std::vector<gpc_vertex> a = RandomContour(rng, star), b = RandomContour(rng, star);
    gpc_vertex_list la{100, a.data()}, lb{100, b.data()};
    gpc_polygon pa{1, nullptr, &la}, pb{1, nullptr, &lb};
    for (auto _ : state) {
        gpc_polygon r;
        gpc_polygon_clip(gpc_op(state.range(0)), &pa, &pb, &r);
        benchmark::DoNotOptimize(r.num_contours);
        gpc_free_polygon(&r);
    }
}

}  // namespace

// Arguments: the operation (0 difference ... 3 union), then 1 for star-shaped polygons.
BENCHMARK(BM_Clip)->ArgsProduct({{0, 1, 2, 3}, {1, 0}});
