/*
 * Keeps streamed line data and paints it. Painting for both series goes through paintStream. It
 * maps points through PixelMap, cuts sorted x down to the clip by binary search, and passes points
 * to a ColumnDecimator. It passes them one at a time, or, for dense sorted data whose pixel x
 * depends on x alone, one column at a time. For a column, RunEnd finds the run of indexes and
 * ColumnExtremes finds the lowest and highest y. The buffer line keeps y in a ring read from
 * m_first, and its appends, Clear, InitVector1Data and capacity calls take m_lock. The error bar
 * series also stores an error for each ring slot and draws a bar after each marker. The double
 * buffer appends to the array m_back picks, paints the other one, and flips m_back under the lock.
 */
#include "chart/CChartSeriesBufferLine.h"

#include "chart/CChartCoordinate.h"
#include "foundation/SpinLock.h"
#include "foundation/UtilsMath.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesBufferLine)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesLineErrorBar)
UI_IMPLEMENT_RUNTIME_CLASS(CChartSeriesDoubleBufferLine)

// [SECTION] The shared painter

namespace {

// The lowest and highest of count readings from y into low and high; finite turns false at a
// reading that is not a finite number (the extremes are then of no use). This is the inner loop
// of a dense line: two readings a step, with no branch a reading.
void ColumnExtremes(const double* y, size_t count, double& low, double& high, bool& finite)
{
    // i is shared by both loops: the paired loop leaves it at the first reading it did not take,
    // and the scalar loop finishes from there.
    size_t i = 0;
    // y - y is 0 for a finite reading and not a number otherwise; the sums keep that.
    double check = 0;
#ifdef __SSE2__
    // Fewer than four readings go through the scalar loop alone.
    if (count >= 4) {
        // Both lanes start from the caller's low and high, so extremes carry over from an earlier
        // call on the other stretch of the ring.
        __m128d lo = _mm_set1_pd(low), hi = _mm_set1_pd(high), sum = _mm_setzero_pd();
        for (; i + 2 <= count; i += 2) {
            const __m128d v = _mm_loadu_pd(y + i);
            lo = _mm_min_pd(lo, v);
            hi = _mm_max_pd(hi, v);
            // For a not-a-number reading, v - v is not a number, and so is inf - inf. Once the sum
            // holds such a value it stays that way, so one bad reading spoils check.
            sum = _mm_add_pd(sum, _mm_sub_pd(v, v));
        }
        double l[2], h[2], c[2];
        _mm_storeu_pd(l, lo);
        _mm_storeu_pd(h, hi);
        _mm_storeu_pd(c, sum);
        // The two lanes are merged. When check is spoiled, these values are ignored anyway.
        low = std::min(l[0], l[1]);
        high = std::max(h[0], h[1]);
        check = c[0] + c[1];
    }
#endif
    // This loop takes the odd last reading, or every reading when count is below four.
    for (; i < count; ++i) {
        low = std::min(low, y[i]);
        high = std::max(high, y[i]);
        check += y[i] - y[i];
    }
    // finite can only go from true to false, so the caller's two calls share one verdict. For y =
    // {1, inf}, check becomes inf - inf, which is not 0.
    finite = finite && check == 0;
}

// The first index after j, up to end, where inside(i) turns false, given that it holds at j and
// once false stays false: galloping away from the guess (after j, before end), then halving.
template <class Inside>
size_t RunEnd(size_t j, size_t end, size_t guess, Inside&& inside)
{
    // The guess is kept inside [j, end - 1]. The caller must pass j < end, or end - 1 wraps.
    guess = std::min(std::max(guess, j), end - 1);
    // in always names an index where inside holds, and out one where it fails, or end.
    size_t in = j, out = end;
    if (inside(guess)) {
        in = guess;
        // Gallops upward, testing guess+1, +2, +4 and so on, and stops short of end.
        for (size_t step = 1; step < end - guess; step *= 2) {
            if (!inside(guess + step)) {
                out = guess + step;
                break;
            }
            in = guess + step;
        }
    } else {
        out = guess;
        // Gallops downward and stops before reaching j, which is known to be inside; if nothing is
        // found, in stays j.
        for (size_t step = 1; step < guess - j; step *= 2) {
            if (inside(guess - step)) {
                in = guess - step;
                break;
            }
            out = guess - step;
        }
    }
    // Halves the gap until in and out are neighbours. Example: j=10, end=100, guess=13, and inside
    // holds below 15. Then 13 and 14 pass, 15 fails, out=15, and the result is 15 with no halving.
    while (out - in > 1) {
        const size_t middle = in + (out - in) / 2;
        (inside(middle) ? in : out) = middle;
    }
    return out;
}

}  // namespace

// afterMarker is called once for each marker drawn, with the point's index, its ring index and its
// pixel position.
template <class AfterMarker>
void CChartSeriesLine::paintStream(ISurface* surface, const RECT& clip, RECT* dirty, CChartCoordinate* coordinate,
                                   const StreamData& data, AfterMarker&& afterMarker)
{
    const std::vector<double>& xs = *data.x;
    const std::vector<double>& ys = *data.y;
    // Only the shorter array's length counts, and the extra values of the longer one are ignored.
    const size_t n = std::min(xs.size(), ys.size());
    if (n == 0)
        return;
    const PixelMap map(*coordinate);
    const double* m = map.m;
    // Point j's y lives at ring slot (first + j) mod n, plus the series offset.
    auto yAt = [&](size_t j) { return data.offset + ys[(data.first + j) % n]; };
    // Sorted x mapped to pixel x alone: only the points over the clip (and one each side) count.
    size_t from = 0, to = n;
    // When pixel x is m[0] + m[1]·x with a rising slope, the clip edges, widened by a pixel, are
    // mapped back to x. Example: m[0]=50, m[1]=2 and a clip of 100 to 300 give x from 24.5 to
    // 125.5.
    if (map.IsAffine() && data.xSorted && m[2] == 0 && m[1] > 0) {
        const double low = (clip.left - 1 - m[0]) / m[1], high = (clip.right + 1 - m[0]) / m[1];
        const auto begin = xs.begin(), end = xs.begin() + std::ptrdiff_t(n);
        from = size_t(std::lower_bound(begin, end, low) - begin);
        to = size_t(std::upper_bound(begin, end, high) - begin);
        // One point past each end is kept, so segments that cross the clip edge still get drawn.
        from = from > 0 ? from - 1 : 0;
        to = std::min(n, to + 1);
    }
    // from == to when no point falls in range, and then no line is drawn.
    if (GetLineMode() != LineModeNone && from < to) {
        const bool step = GetLineMode() == LineModeStep;
        // The ring's index walks with j, wrapping without a division a point.
        auto ring = [&](size_t j) { return (data.first + j) % n; };
        auto pointwise = [&](ColumnDecimator& line, size_t begin, size_t end) {
            line.AddAll([&](auto&& add) {
                double previousY = 0;
                size_t k = ring(begin);
                // k follows j through the ring and resets to 0 at n.
                for (size_t j = begin; j < end; ++j, k = k + 1 == n ? 0 : k + 1) {
                    double px, py;
                    map(xs[j], data.offset + ys[k], px, py);
                    // In step mode each point is preceded by one at its own x with the previous y,
                    // which gives a horizontal-then-vertical stair.
                    if (step && j > begin)
                        add(px, previousY);
                    add(px, py);
                    previousY = py;
                }
            });
        };
        // Many sorted points a column, pixel x from x alone and pixel y from y alone: a
        // column's points are a run of indexes, and its extremes those of their y values, with
        // no pixel y worked out but the column's four.
        const size_t columns = size_t(std::max<LONG>(1, clip.right - clip.left));
        // Column mode also needs pixel y to depend on y alone (m[4] == 0) and at least two points
        // per column on average. Step lines never use it.
        const bool columnWise = !step && map.IsAffine() && data.xSorted && m[2] == 0 && m[4] == 0 && m[1] > 0 &&
                                to - from >= 2 * columns && barsDrawLikeStroke(false);
        strokeDecimated(surface, clip, false, [&](ColumnDecimator& line) {
            if (!columnWise) {
                pointwise(line, from, to);
                return;
            }
            auto pixelY = [&](double y) { return m[3] + m[5] * (data.offset + y); };
            // runLength seeds the next RunEnd guess; with 1, the first guess is j itself.
            size_t j = from, runLength = 1;
            while (j < to) {
                const size_t k = ring(j);
                const double first = m[0] + m[1] * xs[j];
                // The column is the floor of the run's first pixel x.
                const double column = std::floor(first);
                if (!std::isfinite(first) || !std::isfinite(ys[k])) {
                    pointwise(line, j, j + 1);  // drops the point
                    ++j;
                    continue;
                }
                // The column's run of indexes ends where pixel x reaches the next column. Pixel x
                // never falls as x grows, so the end is searched for with the very test a
                // point-by-point walk makes, from where the last run's length puts it: x values
                // spaced alike give runs alike, and two reads of x find the end.
                const size_t end =
                    RunEnd(j, to, j + runLength - 1, [&](size_t i) { return m[0] + m[1] * xs[i] < column + 1; });
                // This run's length becomes the guess for the next column.
                runLength = end - j;
                const size_t begin = j;
                j = end;
                // The run's readings lie in at most two stretches of the ring.
                double low = ys[k], high = ys[k];
                bool finite = true;
                // head counts the readings from slot k to the ring's end, and the rest wrap to
                // slot 0. Example: n=10, k=8, count=5 reads ys[8..9] and then ys[0..2].
                const size_t count = j - begin, head = std::min(count, n - k);
                ColumnExtremes(ys.data() + k, head, low, high, finite);
                ColumnExtremes(ys.data(), count - head, low, high, finite);
                // One bad reading sends the whole run through the point-by-point path.
                if (!finite) {
                    pointwise(line, begin, j);
                    continue;
                }
                const double lastX = m[0] + m[1] * xs[j - 1], lastY = ys[ring(j - 1)];
                // With m[5] < 0, pixel y falls as y rises, so the highest value is the top.
                const double top = m[5] < 0 ? pixelY(high) : pixelY(low);
                const double bottom = m[5] < 0 ? pixelY(low) : pixelY(high);
                const ColumnDecimator::Vertex v0{first, pixelY(ys[k]), 0};
                // The last vertex carries its offset within the run, count - 1, while the first
                // carries 0.
                const ColumnDecimator::Vertex v1{lastX, pixelY(lastY), int64_t(j - begin - 1)};
                line.AddColumn(
                    ColumnDecimator::Column{column, int64_t(j - begin), v0, {first, top, 0}, {first, bottom, 0}, v1});
            }
        });
    }
    double tx, ty;
    // The text goes at the last point in index order, whatever the clip.
    map(xs[n - 1], yAt(n - 1), tx, ty);
    if (data.rounded)
        paintText(surface, float(std::round(tx)), float(std::round(ty)));
    else
        paintText(surface, float(tx), float(ty));
    if (GetMarkStyle() == MarkShapeNone)
        return;
    // Unrounded streams draw one marker per pixel column. Rounded ones draw a marker for every
    // point in range.
    int lastColumn = -1;
    for (size_t j = from; j < to; ++j) {
        double px, py;
        map(xs[j], yAt(j), px, py);
        const int x = UtilsMath::ClampCoord(data.rounded ? std::round(px) : px);
        const int y = UtilsMath::ClampCoord(data.rounded ? std::round(py) : py);
        if (!data.rounded && x == lastColumn)
            continue;
        lastColumn = x;
        OnPaintMarkShape(surface, x, y, clip, dirty);
        // afterMarker gets j for x and the ring slot for y and any error.
        afterMarker(j, (data.first + j) % n, VecFloat2(float(x), float(y)));
    }
}

// [SECTION] Buffer line

CChartSeriesBufferLine::~CChartSeriesBufferLine()
{
    // The arrays are cleared under the lock, like every other change.
    SpinLockGuard hold(m_lock);
    m_x.clear();
    m_y.clear();
    m_errors.clear();
}

// The caller holds m_lock. Until y holds capacity values it grows; after that, the slot at m_first
// is overwritten and m_first moves on.
void CChartSeriesBufferLine::ringAppend(double y, const double* e)
{
    // The !empty test keeps the modulo below from dividing by zero.
    if (m_y.size() >= m_capacity && !m_y.empty()) {
        if (m_first >= m_y.size())
            m_first = uint32_t(m_first % m_y.size());  // never write past the ring
        // m_first names the oldest value, which is overwritten here.
        m_y[m_first] = y;
        if (e) {
            // errors is padded with zeros up to y's length so the ring slot exists in it.
            if (m_errors.size() < m_y.size())
                m_errors.resize(m_y.size(), 0);
            m_errors[m_first] = *e;
        }
        // The 64-bit sum keeps +1 from wrapping at the default capacity of 0xFFFFFFFF. Example:
        // with capacity 4, position 3 goes to 0.
        m_first = uint32_t((uint64_t(m_first) + 1) % m_capacity);
        return;
    }
    m_y.push_back(y);
    if (e) {
        // errors is set one short of y, padding with zeros for values appended without an error,
        // so the new error lands at y's index.
        m_errors.resize(m_y.size() - 1, 0);
        m_errors.push_back(*e);
    }
}

void CChartSeriesBufferLine::AppendValue2(double y, int trackRange)
{
    SpinLockGuard hold(m_lock);
    ringAppend(y, nullptr);
    if (trackRange)
        m_range.Add(y);
}

void CChartSeriesBufferLine::AppendVectorValue2(const double* ys, int count, int trackRange)
{
    if (!ys || count <= 0)
        return;
    SpinLockGuard hold(m_lock);
    for (int i = 0; i < count; ++i) {
        ringAppend(ys[i], nullptr);
        if (trackRange)
            m_range.Add(ys[i]);
    }
}

void CChartSeriesBufferLine::AppendValuePair(double x, double y, int trackRange)
{
    SpinLockGuard hold(m_lock);
    // !(x >= last) also counts a not-a-number x as out of order. Pair appends skip the ring and
    // leave m_first alone.
    if (!m_x.empty() && !(x >= m_x.back()))
        m_xSorted = false;
    m_x.push_back(x);
    m_y.push_back(y);
    if (trackRange)
        m_range.Add(y);
}

void CChartSeriesBufferLine::AppendValuePairs(const double* xs, const double* ys, int count, int trackRange)
{
    if (!xs || !ys || count <= 0)
        return;
    SpinLockGuard hold(m_lock);
    for (int i = 0; i < count; ++i) {
        if (!m_x.empty() && !(xs[i] >= m_x.back()))
            m_xSorted = false;
        m_x.push_back(xs[i]);
        m_y.push_back(ys[i]);
        if (trackRange)
            m_range.Add(ys[i]);
    }
}

void CChartSeriesBufferLine::InitVector1Data(int count, double start, double step)
{
    if (count <= 0)
        return;
    SpinLockGuard hold(m_lock);
    m_x.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_x[size_t(i)] = start + i * step;
    // A negative step gives descending x. A zero step is still non-decreasing, so it counts as
    // sorted.
    m_xSorted = step >= 0;
    m_capacity = uint32_t(count);
}

void CChartSeriesBufferLine::Clear(int keepX)
{
    SpinLockGuard hold(m_lock);
    m_y.clear();
    m_errors.clear();
    if (!keepX) {
        m_x.clear();
        // With x gone, the sort flag starts over. keepX keeps both x and its flag.
        m_xSorted = true;
    }
    m_first = 0;
    // The tracked range restarts with the data.
    m_range.Reset();
}

void CChartSeriesBufferLine::SetCapacity(uint32_t capacity)
{
    // These tests run before the lock is taken.
    if (capacity == 0 || capacity == m_capacity)
        return;
    SpinLockGuard hold(m_lock);
    m_capacity = capacity;
}

void CChartSeriesBufferLine::setFirstLocked(uint32_t position)
{
    // An empty ring always starts at 0.
    m_first = m_y.empty() ? 0 : uint32_t(position % m_y.size());
}

void CChartSeriesBufferLine::SetFirstPos(uint32_t position)
{
    // Through this call 0 never moves the start, while the "first-pos" attribute does accept 0.
    if (position == 0)
        return;
    SpinLockGuard hold(m_lock);
    setFirstLocked(position);
}

void CChartSeriesBufferLine::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (list)
            m_coordinate = FindCoordinateOf<CChartCoordinate>(list, value);
    } else if (name.compare_no_case("capacity") == 0) {
        const int capacity = value.toInt(true);
        if (capacity > 0)
            SetCapacity(uint32_t(capacity));
    } else if (name.compare_no_case("first-pos") == 0) {
        // A negative position becomes 0. Example: "7" with 5 values stored gives 2.
        const int position = value.toInt(true);
        SpinLockGuard hold(m_lock);
        setFirstLocked(position < 0 ? 0 : uint32_t(position));
    } else {
        CChartSeriesLine::ShellSeriesAttribute(name, value, list);
    }
}

void CChartSeriesBufferLine::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    CChartSeriesLine::OnPaintSeries(surface, clip, dirty);
    if (!surface || !m_coordinate)
        return;
    // The lock is held for the whole paint, so appends from another thread wait until it ends.
    SpinLockGuard hold(m_lock);
    // Points are rounded to whole pixels, and binary search is used only while appended x has
    // stayed ascending.
    const StreamData data{&m_x, &m_y, m_first, m_offset, true, m_xSorted};
    paintStream(surface, clip, dirty, m_coordinate, data,
                [&](size_t i, size_t k, VecFloat2 marker) { paintAfterMarker(surface, i, k, marker); });
}

// [SECTION] Error bars

void CChartSeriesLineErrorBar::AppendValue2(double y, double error, int trackRange)
{
    SpinLockGuard hold(m_lock);
    ringAppend(y, &error);
    if (trackRange) {
        // The range is widened by both ends of the bar, not by y itself.
        m_range.Add(y - error);
        m_range.Add(y + error);
    }
}

void CChartSeriesLineErrorBar::InitVector1Data(int count, double start, double step)
{
    // The capacity is kept and put back, because the base call sets it to count.
    const uint32_t capacity = m_capacity;
    CChartSeriesBufferLine::InitVector1Data(count, start, step);
    SpinLockGuard hold(m_lock);
    m_capacity = capacity;
}

void CChartSeriesLineErrorBar::paintAfterMarker(ISurface* surface, size_t i, size_t k, VecFloat2 marker)
{
    // i indexes x, and k indexes the y and error ring. A point without a stored error gets no bar.
    if (k >= m_errors.size() || i >= m_x.size() || k >= m_y.size())
        return;
    const double error = m_errors[k];
    // A zero error draws no bar.
    if (error == 0)
        return;
    const double scale = get_system_point_dpi_scale();
    // o is half a cap's width, and the gap left above and below the marker, in scaled pixels.
    const int o = int(scale * GetMarkSize());
    const int w = int(std::lround(scale));
    const GColor colour(GetMarkColor());
    // Both ends share the point's x and sit at y - error and y + error, with the offset added.
    double lx = m_x[i], ly = m_offset + m_y[k] - error, hx = m_x[i], hy = m_offset + m_y[k] + error;
    m_coordinate->Transform(&lx, &ly);
    m_coordinate->Transform(&hx, &hy);
    using UtilsMath::ClampCoord;
    // These are the two horizontal caps, each 2·o wide.
    surface->Line(ClampCoord(lx - o), ClampCoord(ly), ClampCoord(lx + o), ClampCoord(ly), w, colour, nullptr);
    surface->Line(ClampCoord(hx - o), ClampCoord(hy), ClampCoord(hx + o), ClampCoord(hy), w, colour, nullptr);
    const double a = std::min(ly, hy), b = std::max(ly, hy);
    // The vertical strokes run from each bar end to o pixels from the marker's centre, so the
    // marker itself stays clear.
    surface->Line(ClampCoord(lx), ClampCoord(a), ClampCoord(lx), ClampCoord(marker.y - o), w, colour, nullptr);
    surface->Line(ClampCoord(hx), ClampCoord(b), ClampCoord(hx), ClampCoord(marker.y + o), w, colour, nullptr);
}

// [SECTION] Double buffer

CChartSeriesDoubleBufferLine::~CChartSeriesDoubleBufferLine() { ClearAll(); }

// This is the same ring as ringAppend, kept per buffer and without errors. The caller decides on
// locking.
void CChartSeriesDoubleBufferLine::appendTo(int b, double y)
{
    std::vector<double>& ys = m_y[b];
    if (ys.size() >= m_capacity && !ys.empty()) {
        if (m_first[b] >= ys.size())
            m_first[b] = uint32_t(m_first[b] % ys.size());
        ys[m_first[b]] = y;
        m_first[b] = uint32_t((uint64_t(m_first[b]) + 1) % m_capacity);
        return;
    }
    ys.push_back(y);
}

int CChartSeriesDoubleBufferLine::AppendBackValue2AndAutoSwap(double y)
{
    // Only the producer writes the back buffer, so it is written without the lock. Only the swap
    // takes it.
    const int k = m_back.load();
    std::vector<double>& ys = m_y[k];
    bool swap = false;
    if (ys.size() < m_capacity) {
        ys.push_back(y);
        // The buffer swaps the moment it first reaches capacity.
        swap = ys.size() == m_capacity;
    } else {
        if (m_first[k] >= ys.size())
            m_first[k] = 0;
        ys[m_first[k]] = y;
        m_first[k] = uint32_t((uint64_t(m_first[k]) + 1) % m_capacity);
        // After that it swaps each time the write position wraps to 0, which is every capacity
        // values. Example: with capacity 3, every third append swaps.
        swap = m_first[k] == 0;
    }
    if (!swap)
        return 0;
    PresentSwapData();
    return 1;
}

void CChartSeriesDoubleBufferLine::AppendValue2(int buffer, double y)
{
    const int b = index(buffer);
    // The back buffer is written unlocked. Any other buffer is being painted, so it needs the
    // lock.
    if (b == m_back.load()) {
        appendTo(b, y);
        return;
    }
    SpinLockGuard hold(m_lock);
    appendTo(b, y);
}

void CChartSeriesDoubleBufferLine::AppendValuePair(int buffer, double x, double y)
{
    const int b = index(buffer);
    // Pair appends skip the ring and ignore the capacity.
    auto append = [&] {
        m_x[b].push_back(x);
        m_y[b].push_back(y);
    };
    if (b == m_back.load()) {
        append();
        return;
    }
    SpinLockGuard hold(m_lock);
    append();
}

void CChartSeriesDoubleBufferLine::InitVector1Data(int count, double start, double step)
{
    if (count < 1)
        return;
    SpinLockGuard hold(m_lock);
    // Both buffers get the same x. The capacity is left unchanged.
    for (std::vector<double>& xs : m_x) {
        xs.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            xs[size_t(i)] = start + i * step;
    }
}

void CChartSeriesDoubleBufferLine::Clear(int buffer, int keepX)
{
    const int b = index(buffer);
    SpinLockGuard hold(m_lock);
    m_y[b].clear();
    if (!keepX)
        m_x[b].clear();
    m_first[b] = 0;
}

void CChartSeriesDoubleBufferLine::ClearAll()
{
    SpinLockGuard hold(m_lock);
    for (int b = 0; b < 2; ++b) {
        m_x[b].clear();
        m_y[b].clear();
        m_first[b] = 0;
    }
    // Back goes to 1, so buffer 0 is the front after a clear.
    m_back.store(1);
}

void CChartSeriesDoubleBufferLine::PresentSwapData()
{
    SpinLockGuard hold(m_lock);
    // Flipping under the lock lets a paint in progress finish with the old front.
    m_back.store((m_back.load() + 1) % 2);
}

void CChartSeriesDoubleBufferLine::SetCapacity(uint32_t capacity)
{
    if (capacity == 0 || capacity == m_capacity)
        return;
    SpinLockGuard hold(m_lock);
    m_capacity = capacity;
}

void CChartSeriesDoubleBufferLine::SetFirstPos(int buffer, uint32_t position)
{
    if (buffer < 0 || buffer > 1 || position == 0)
        return;  // only the two buffers exist
    SpinLockGuard hold(m_lock);
    m_first[buffer] = m_y[buffer].empty() ? 0 : uint32_t(position % m_y[buffer].size());
}

void CChartSeriesDoubleBufferLine::GetVectorV2Range(int buffer, double& min, double& max) const
{
    // A negative buffer reads buffer 0. An empty buffer leaves min and max as they came.
    if (buffer > 1)
        return;
    for (double v : m_y[buffer < 0 ? 0 : buffer]) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

void CChartSeriesDoubleBufferLine::ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("Coord") == 0) {
        if (list)
            m_coordinate = FindCoordinateOf<CChartCoordinate>(list, value);
    } else if (name.compare_no_case("capacity") == 0) {
        const int capacity = value.toInt(true);
        if (capacity > 0)
            SetCapacity(uint32_t(capacity));
    } else if (name.compare_no_case("first-pos") == 0) {
        const int position = value.toInt(true);
        SpinLockGuard hold(m_lock);
        for (int b = 0; b < 2; ++b)
            m_first[b] = m_y[b].empty() || position < 0 ? 0 : uint32_t(uint32_t(position) % m_y[b].size());
    } else {
        CChartSeriesLine::ShellSeriesAttribute(name, value, list);
    }
}

void CChartSeriesDoubleBufferLine::OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty)
{
    CChartSeriesLine::OnPaintSeries(surface, clip, dirty);
    if (!surface || !m_coordinate)
        return;
    SpinLockGuard hold(m_lock);
    // The front is always the buffer m_back does not name.
    const int front = (m_back.load() + 1) % 2;
    // The front is unrounded and treated as unsorted, so every point is scanned and walked one by
    // one, and markers thin out to one per pixel column.
    const StreamData data{&m_x[front], &m_y[front], m_first[front], m_offset, false, false};
    paintStream(surface, clip, dirty, m_coordinate, data, [](size_t, size_t, VecFloat2) {});
}

}  // namespace TNC
