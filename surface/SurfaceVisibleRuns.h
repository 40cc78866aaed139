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
//
// A run holds the path's own vertices: the segments that pass through the box, and one segment
// more at each end, so that each of those segments is stroked between the joins it has on the
// whole path. A run cut where a segment enters the box, or ending at a vertex where the path
// goes on, would start a stroke's side at another point, rounded to the rasteriser's sub-pixels,
// which moves the coverage along it by a level: a repaint of part of a window would not show what
// a paint of the whole shows. Only a segment reaching further than kWholeReach beyond the box is
// cut, that far from it.
class VisibleRuns {
public:
    static constexpr double kWholeReach = 4096;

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
        double length = 0, runStart = 0, lastLength = 0, lastStep = 0;
        run.clear();
        leadOut = false;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            const double step = std::hypot(b.x - a.x, b.y - a.y);
            const double slack = step > 0 ? kWholeReach / step : HUGE_VAL;
            double t0, t1;
            if (!ClipSegment(a.x, a.y, b.x, b.y, box, t0, t1)) {
                // The segment after a run ends it: whole, or cut kWholeReach from its start.
                if (!run.empty() && leadOut) {
                    Flush(fn, runStart);
                } else if (!run.empty()) {
                    run.push_back(Along(a, b, std::min(slack, 1.0)));
                    leadOut = true;
                    if (slack < 1)
                        Flush(fn, runStart);
                }
            } else {
                const double from = t0 <= slack ? 0 : t0 - slack, to = 1 - t1 <= slack ? 1 : t1 + slack;
                if (from > 0 && !run.empty())
                    Flush(fn, runStart);
                if (run.empty() && from == 0 && i > 0) {
                    // The segment before opens the run: whole, or cut kWholeReach before its end.
                    const double lead = lastStep > kWholeReach ? kWholeReach / lastStep : 1;
                    run.push_back(Along(a, points[i - 1], lead));
                    run.push_back(a);
                    runStart = lead == 1 ? lastLength : length - kWholeReach;
                } else if (run.empty()) {
                    run.push_back(Along(a, b, from));
                    runStart = length + from * step;
                }
                leadOut = false;
                run.push_back(Along(a, b, to));
                if (to < 1)
                    Flush(fn, runStart);
            }
            lastLength = length;
            lastStep = step;
            length += step;
        }
        if (!run.empty())
            Flush(fn, runStart);
        points.clear();
        closed = false;
    }

    // The point a fraction t of the way from a to b; the ends themselves at 0 and 1.
    static Point Along(const Point& a, const Point& b, double t)
    {
        return t == 0 ? a : t == 1 ? b : Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }

    template <class Fn>
    void Flush(Fn&& fn, double runStart)
    {
        at = 0;
        leadOut = false;
        fn(*this, std::fmod(runStart, period));
        run.clear();
    }

    BoundRect box;
    double period;
    std::vector<Point> points, run;
    size_t at = 0;
    bool closed = false;
    bool leadOut = false;  // the run ends with the segment after the box
};

}  // namespace TNC
