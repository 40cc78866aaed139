// The runs of a path that pass through a box, for dashing only what can show. Internal to
// surface/.
#pragma once

#include "foundation/Transform2d.h"
#include "graphics/GPathStorage.h"
#include "graphics/PathConvert.h"

#include <agg_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TNC {

// The box of path units that the transform maps over a box of buffer pixels, widened by pad;
// false when the transform cannot be inverted.
inline bool PathUnitBox(const BoundRect& pixels, const Transform2d* transform, double pad, BoundRect& box)
{
    box = pixels;
    if (transform) {
        Transform2d inverse = *transform;
        if (!std::isnormal(inverse.determinant()))
            return false;
        inverse.invert();
        box = BoundRect{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        const double xs[4] = {pixels.minX, pixels.maxX, pixels.minX, pixels.maxX};
        const double ys[4] = {pixels.minY, pixels.minY, pixels.maxY, pixels.maxY};
        for (int i = 0; i < 4; ++i) {
            double x = xs[i], y = ys[i];
            inverse.transform(&x, &y);
            box = BoundRect{std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x), std::max(box.maxY, y)};
        }
    }
    box = BoundRect{box.minX - pad, box.minY - pad, box.maxX + pad, box.maxY + pad};
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY);
}

// Whether every vertex of the source lies inside the box.
template <class Source>
bool AllInside(Source& source, const BoundRect& box)
{
    double x, y;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y)))
        if (agg::is_vertex(cmd) && !(x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY))
            return false;
    return true;
}

// The part of segment (x0, y0)-(x1, y1) inside the box, as parameters t0 <= t1 along it;
// false when none of it is.
inline bool ClipSegment(double x0, double y0, double x1, double y1, const BoundRect& box, double& t0, double& t1)
{
    const double p[4] = {x0 - x1, x1 - x0, y0 - y1, y1 - y0};
    const double q[4] = {x0 - box.minX, box.maxX - x0, y0 - box.minY, box.maxY - y0};
    t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    return true;
}

// Dashing costs time along the whole length of a path, also where none of it shows. Each
// sub-path is cut to its runs through the box (in path units), and every run is dashed on its
// own from the phase it has on the whole sub-path, so the visible dashes do not change.
class VisibleRuns {
public:
    VisibleRuns(const BoundRect& box, double period) : box(box), period(period) {}

    // fn(run, phase) for every run: a polyline as a vertex source, and the length of the
    // sub-path before it.
    template <class Source, class Fn>
    void ForEach(Source& source, Fn&& fn)
    {
        double x, y;
        unsigned cmd;
        source.rewind(0);
        points.clear();
        closed = false;
        while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
            if (agg::is_move_to(cmd)) {
                SubPath(fn);
                points.push_back({Reach(x, kRasterReach), Reach(y, kRasterReach)});
            } else if (agg::is_vertex(cmd)) {
                points.push_back({Reach(x, kRasterReach), Reach(y, kRasterReach)});
            } else if (agg::is_end_poly(cmd) && agg::is_closed(cmd)) {
                closed = true;
            }
        }
        SubPath(fn);
    }

    void rewind(unsigned) { at = 0; }
    unsigned vertex(double* x, double* y)
    {
        if (at >= run.size())
            return agg::path_cmd_stop;
        *x = run[at].x;
        *y = run[at].y;
        return at++ ? agg::path_cmd_line_to : agg::path_cmd_move_to;
    }

private:
    struct Point {
        double x, y;
    };

    template <class Fn>
    void SubPath(Fn&& fn)
    {
        // A closed sub-path is dashed along its closing side too, ending where it started.
        if (closed && points.size() > 1)
            points.push_back(points.front());
        double length = 0, runStart = 0;
        run.clear();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            const double step = std::hypot(b.x - a.x, b.y - a.y);
            double t0, t1;
            if (ClipSegment(a.x, a.y, b.x, b.y, box, t0, t1)) {
                if (t0 > 0 && !run.empty())
                    Flush(fn, runStart);
                if (run.empty()) {
                    run.push_back({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)});
                    runStart = length + t0 * step;
                }
                run.push_back({a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)});
                if (t1 < 1)
                    Flush(fn, runStart);
            } else if (!run.empty()) {
                Flush(fn, runStart);
            }
            length += step;
        }
        if (!run.empty())
            Flush(fn, runStart);
        points.clear();
        closed = false;
    }

    template <class Fn>
    void Flush(Fn&& fn, double runStart)
    {
        at = 0;
        fn(*this, std::fmod(runStart, period));
        run.clear();
    }

    BoundRect box;
    double period;
    std::vector<Point> points, run;
    size_t at = 0;
    bool closed = false;
};

}  // namespace TNC
