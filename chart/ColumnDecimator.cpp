#include "chart/ColumnDecimator.h"

#include <algorithm>
#include <cmath>

namespace TNC {

void ColumnDecimator::ToPath(GPathStorage& path) const
{
    bool started = false;
    auto emit = [&](const Vertex& v) {
        started ? path.PathLineTo(v.x, v.y) : path.PathMoveTo(v.x, v.y);
        started = true;
    };
    for (const Column& c : m_columns) {
        emit(c.first);
        // The extremes in the order they came, each once.
        const Vertex& a = c.low.index <= c.high.index ? c.low : c.high;
        const Vertex& b = c.low.index <= c.high.index ? c.high : c.low;
        for (const Vertex* v : {&a, &b})
            if (v->index != c.first.index && v->index != c.last.index && (v != &b || b.index != a.index))
                emit(*v);
        if (c.last.index != c.first.index)
            emit(c.last);
    }
}

void ColumnDecimator::ToBars(double penWidth, int left, int right, std::vector<Bar>& bars) const
{
    bars.clear();
    if (m_columns.empty() || right <= left)
        return;
    // The line's extent in every pixel column of the clip: each column's own run, and the
    // segment from its last point to the next column's first, split at the pixel borders.
    const int width = right - left;
    std::vector<double> top(size_t(width), HUGE_VAL), bottom(size_t(width), -HUGE_VAL);
    auto take = [&](double x, double y0, double y1) {
        if (!(x >= left && x < right))
            return;
        const size_t i = size_t(int(x) - left);
        top[i] = std::min({top[i], y0, y1});
        bottom[i] = std::max({bottom[i], y0, y1});
    };
    for (size_t k = 0; k < m_columns.size(); ++k) {
        const Column& c = m_columns[k];
        take(c.column, c.low.y, c.high.y);
        if (k + 1 == m_columns.size())
            break;
        const Vertex& a = c.last;
        const Vertex& b = m_columns[k + 1].first;
        // Columns between the two (x sorted or not), clamped to the clip so a jump across a
        // far-off range costs nothing outside it; counted in ints, which every step moves.
        const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const double from = std::max(std::floor(x0), double(left)), to = std::min(std::floor(x1), double(right - 1));
        if (!(from <= to))
            continue;
        for (int column = int(from); column <= int(to); ++column) {
            const double px = column;
            auto yAt = [&](double x) { return x1 > x0 ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y; };
            take(px, yAt(std::max(px, x0)), yAt(std::min(px + 1, x1)));
        }
    }
    // The pen reaches half its width past the line each way, up and down; sideways a bar
    // spreads over as many whole pixel columns as the pen is wide (an even width one more to
    // the right), so a vertical stroke keeps its weight.
    const double half = penWidth / 2;
    const int before = std::max(0, int(std::ceil(penWidth)) - 1) / 2;
    const int after = std::max(0, int(std::ceil(penWidth)) - 1) - before;
    for (int i = 0; i < width; ++i) {
        double t = HUGE_VAL, b = -HUGE_VAL;
        for (int j = std::max(0, i - after); j <= std::min(width - 1, i + before); ++j) {
            t = std::min(t, top[size_t(j)]);
            b = std::max(b, bottom[size_t(j)]);
        }
        if (t <= b)
            bars.push_back(Bar{left + i, t - half, b + half});
    }
}

}  // namespace TNC
