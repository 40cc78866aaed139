// Reduces a polyline to what one pixel column can show. A run of points in one column is kept as
// its first, lowest, highest and last point, in the order they came, so a one-sample spike still
// shows; a column with one point keeps that point. Millions of points reach the surface either
// as at most four vertices a column (ToPath, for a stroke) or, for a dense line, as one bar a
// pixel column (ToBars): the column's extent together with the line's way to its neighbours,
// widened by the pen. A dense line stroked through the rasteriser costs several cells a pixel
// row for every tall column; its bars are filled as a few runs a row, and never overlap, so a
// translucent pen does not darken where they meet.
#pragma once

#include "graphics/GPathStorage.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace TNC {

class ColumnDecimator {
public:
    struct Vertex {
        double x, y;
        int64_t index;  // within the column's run
    };
    struct Column {
        double column;  // floor(x) of its points
        int64_t count;
        Vertex first, low, high, last;
    };
    // One pixel column of a dense line: x .. x + 1 by top .. bottom.
    struct Bar {
        int x;
        double top, bottom;
    };

    explicit ColumnDecimator(size_t columns = 0) { m_columns.reserve(columns); }

    // Takes the points source gives: source(add) calls add(x, y) for each. The column being
    // filled lives in locals meanwhile, so a long run costs a few register operations a point.
    template <class Source>
    void AddAll(Source&& source)
    {
        Column current{0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        int64_t points = 0;
        auto add = [&](double x, double y) {
            if (!std::isfinite(x) || !std::isfinite(y))
                return;
            ++points;
            const double column = columnOf(x);
            if (current.count > 0 && current.column == column) {
                const Vertex v{x, y, current.count++};
                current.last = v;
                if (y < current.low.y)
                    current.low = v;
                else if (y > current.high.y)
                    current.high = v;
                return;
            }
            if (current.count > 0)
                m_columns.push_back(current);
            const Vertex v{x, y, 0};
            current = Column{column, 1, v, v, v, v};
        };
        source(add);
        if (current.count > 0)
            m_columns.push_back(current);
        m_points += points;
    }
    // A column worked out by the caller from count points.
    void AddColumn(const Column& column)
    {
        m_columns.push_back(column);
        m_points += column.count;
    }
    const std::vector<Column>& Columns() const { return m_columns; }
    int64_t PointCount() const { return m_points; }
    // At least two points a column on average: bars show the line as well as a stroke.
    bool Dense() const { return !m_columns.empty() && m_points >= 2 * int64_t(m_columns.size()); }

    void ToPath(GPathStorage& path) const;
    // Bars for a pen of the given width, for the pixel columns left .. right - 1 (the clip).
    void ToBars(double penWidth, int left, int right, std::vector<Bar>& bars) const;

private:
    // floor(x) without the library call the baseline instruction set makes of it.
    static double columnOf(double x)
    {
        if (!(std::fabs(x) < 1e15))
            return std::floor(x);
        const double t = double(int64_t(x));
        return t > x ? t - 1 : t;
    }

    std::vector<Column> m_columns;
    int64_t m_points = 0;
};

}  // namespace TNC
