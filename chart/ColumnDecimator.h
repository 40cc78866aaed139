// Feeds a polyline into a path with at most four vertices a pixel column: a run of points in one
// column becomes its first, lowest, highest and last point, in the order they came, so a
// one-sample spike still shows; a column with one point gives that point. Millions of points
// reach the surface as a few vertices a column.
#pragma once

#include "graphics/GPathStorage.h"

#include <cmath>
#include <cstdint>

namespace TNC {

class ColumnDecimator {
public:
    explicit ColumnDecimator(GPathStorage& path) : m_path(path) {}
    ~ColumnDecimator() { Flush(); }

    void Add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        const double column = std::floor(x);
        if (m_count > 0 && column == m_column) {
            m_last = Vertex{x, y, m_count};
            if (y < m_low.y)
                m_low = m_last;
            if (y > m_high.y)
                m_high = m_last;
            ++m_count;
            return;
        }
        Flush();
        m_column = column;
        m_first = m_low = m_high = m_last = Vertex{x, y, 0};
        m_count = 1;
    }

    // Writes the pending column; Add after it starts a new one.
    void Flush()
    {
        if (m_count == 0)
            return;
        emit(m_first);
        // The extremes in the order they came, each once.
        const Vertex& a = m_low.index <= m_high.index ? m_low : m_high;
        const Vertex& b = m_low.index <= m_high.index ? m_high : m_low;
        for (const Vertex* v : {&a, &b})
            if (v->index != m_first.index && v->index != m_last.index && (v != &b || b.index != a.index))
                emit(*v);
        if (m_last.index != m_first.index)
            emit(m_last);
        m_count = 0;
    }

    int64_t Emitted() const { return m_emitted; }

private:
    struct Vertex {
        double x, y;
        int64_t index;
    };
    void emit(const Vertex& v)
    {
        m_emitted++ == 0 ? m_path.PathMoveTo(v.x, v.y) : m_path.PathLineTo(v.x, v.y);
    }

    GPathStorage& m_path;
    double m_column = 0;
    int64_t m_count = 0;
    int64_t m_emitted = 0;
    Vertex m_first{0, 0, 0}, m_low{0, 0, 0}, m_high{0, 0, 0}, m_last{0, 0, 0};
};

}  // namespace TNC
