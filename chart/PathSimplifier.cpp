#include "chart/PathSimplifier.h"

#include "surface/SurfaceWorkers.h"

#include <cmath>

namespace TNC {

// Written at every vertex: cache lines of its own, apart from the other runs' on other threads.
struct alignas(64) PathSimplifier::Part {
    PathSimplifier simplifier;
    GPathStorage out;
};

PathSimplifier::PathSimplifier() = default;

PathSimplifier::~PathSimplifier() = default;

void PathSimplifier::Simplify(GPathStorage& source, double tolerance, GPathStorage& out)
{
    const unsigned size = source.size();
    if (size < kWorkerPathVertices || SurfaceWorkerCount() == 1) {
        SimplifyRun(source, 0, size, tolerance, out);
        return;
    }
    // Two runs a worker even out contours of different lengths.
    const int parts = 2 * SurfaceWorkerCount();
    while (m_parts.size() < size_t(parts))
        m_parts.emplace_back(new Part);
    const std::vector<unsigned> runs = ContourRuns(source, size, parts);
    RunOnSurfaceWorkers(parts, [&](int k) {
        Part& part = *m_parts[size_t(k)];
        part.out.clear();
        part.simplifier.SimplifyRun(source, runs[size_t(k)], runs[size_t(k) + 1], tolerance, part.out);
    });
    for (int k = 0; k < parts; ++k)
        out.AppendPath(m_parts[size_t(k)]->out);
}

void PathSimplifier::SimplifyRun(GPathStorage& source, unsigned first, unsigned end, double tolerance,
                                 GPathStorage& out)
{
    m_tolerance2 = tolerance > 0 && std::isfinite(tolerance) ? tolerance * tolerance : 0;
    m_run.clear();
    m_lines = true;
    PathTransform* transform = source.GetTransform();
    for (unsigned i = first; i < end; ++i) {
        const GPathStorage::Vertex& v = source[i];
        if (!IsVertexCommand(v.cmd)) {
            FlushRun(out);
            out.add_vertex(v.x, v.y, v.cmd);
            continue;
        }
        if (v.cmd == PathCmdMoveTo)
            FlushRun(out);
        else if (v.cmd != PathCmdLineTo)
            m_lines = false;
        double x = v.x, y = v.y;
        if (transform)
            transform->Transform(&x, &y);
        m_run.push_back(Point{x, y, v.cmd});
    }
    FlushRun(out);
}

void PathSimplifier::FlushRun(GPathStorage& out)
{
    const size_t n = m_run.size();
    m_kept.clear();
    if (m_lines && m_tolerance2 > 0 && n > 3) {
        m_kept.push_back(0);
        size_t anchor = 0;
        for (size_t i = 1; i + 1 < n; ++i) {
            // Vertex i may go while the segment from the anchor to its successor passes near it
            // and every vertex dropped since the anchor.
            if (i + 1 - anchor <= kMaxSpan && Covers(anchor, i + 1))
                continue;
            m_kept.push_back(i);
            anchor = i;
        }
        m_kept.push_back(n - 1);
    }
    // A run whose kept vertices stand on one spot (a ring within the tolerance) would lose the
    // dot its outline draws.
    bool spot = m_kept.size() < 2;
    if (m_kept.size() == 2) {
        const Point &a = m_run[m_kept[0]], &b = m_run[m_kept[1]];
        spot = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) <= m_tolerance2;
    }
    if (!spot) {
        for (size_t k : m_kept)
            out.add_vertex(m_run[k].x, m_run[k].y, m_run[k].cmd);
    } else {
        for (const Point& p : m_run)
            out.add_vertex(p.x, p.y, p.cmd);
    }
    m_run.clear();
    m_lines = true;
}

bool PathSimplifier::Covers(size_t anchor, size_t end) const
{
    const Point& a = m_run[anchor];
    const double dx = m_run[end].x - a.x, dy = m_run[end].y - a.y;
    const double length2 = dx * dx + dy * dy;
    for (size_t k = anchor + 1; k < end; ++k) {
        double px = m_run[k].x - a.x, py = m_run[k].y - a.y;
        // Distance to the segment: the projection clamped to its ends.
        const double along = px * dx + py * dy;
        if (along > 0 && length2 > 0) {
            const double t = along < length2 ? along / length2 : 1.0;
            px -= t * dx;
            py -= t * dy;
        }
        if (px * px + py * py > m_tolerance2)
            return false;
    }
    return true;
}

}  // namespace TNC
