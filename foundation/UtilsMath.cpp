/*
 * Integer-point geometry, a row or column layout, arrow triangles, an ellipse-band box test and
 * least-squares fits; no function keeps state. The three fits share FitLine. They feed it
 * coordinates through Same or Log and map the fitted line back to their own model's constants.
 * Integer coordinates are widened to 64 bits before products are formed.
 */
#include "foundation/UtilsMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Least-squares line through (fx(p.x), fy(p.y)): its slope and the means of both coordinates.
struct LineFit {
    double slope;
    double meanX;
    double meanY;
};

// The slope is (Σxy − ΣxΣy/n) / (Σxx − (Σx)²/n). For (0,1), (1,3), (2,5) the sums 3, 9, 13 and 5
// with n 3 give a slope of 4 / 2 = 2 and means 1 and 3. If every transformed x is equal, the
// denominator is 0 and the slope is not finite.
template <class FX, class FY>
LineFit FitLine(const VecFloat2* points, int count, FX fx, FY fy)
{
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < count; ++i) {
        double x = fx(static_cast<double>(points[i].x));
        double y = fy(static_cast<double>(points[i].y));
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    double n = count;
    return {(sxy - sy * sx / n) / (sxx - sx * sx / n), sx / n, sy / n};
}

double Same(double v) { return v; }
double Log(double v) { return std::log(v); }

// Half of v truncated toward zero; the shifts elsewhere round toward minus infinity instead.
LONG Half(double v) { return static_cast<LONG>(v * 0.5); }

}  // namespace

namespace UtilsMath {

// Integer products are formed in 64 bits so that large coordinates cannot overflow.
int PtInRegion(POINT point, const POINT* polygon, int count)
{
    int inside = 0;
    // j trails i and starts at the last vertex, so the closing edge is tested too. A count of 0
    // tests nothing and gives 0.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const POINT& pi = polygon[i];
        const POINT& pj = polygon[j];
        // Skips edges that do not straddle the point's row, horizontal ones included, so the
        // divisor below is never 0.
        if ((pi.y > point.y) == (pj.y > point.y))
            continue;
        int64_t product = (static_cast<int64_t>(point.y) - pj.y) * (static_cast<int64_t>(pi.x) - pj.x);
        // Where the edge meets that row. For the square (0,0), (10,0), (10,10), (0,10) and the
        // point (5,5) the crossings are 10 and 0. Only 5 <= 10 toggles, so the result is 1.
        float crossing = static_cast<float>(product) / static_cast<float>(static_cast<int64_t>(pi.y) - pj.y) + pj.x;
        if (static_cast<float>(point.x) <= crossing)
            inside = !inside;
    }
    return inside;
}

int PtInRegion(POINT point, const std::vector<POINT>& polygon)
{
    return PtInRegion(point, polygon.data(), static_cast<int>(polygon.size()));
}

int PtInLine(POINT point, POINT a, POINT b, int tolerance)
{
    // dy·X + dx·Y + k = 0 holds at both a and b. So e is that line's value at point, and |e| /
    // sqrt(length2) is the point's distance from it.
    int64_t dx = static_cast<int64_t>(a.x) - b.x;
    int64_t dy = static_cast<int64_t>(b.y) - a.y;
    float length2 = static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy);
    int64_t k = static_cast<int64_t>(b.x) * a.y - static_cast<int64_t>(a.x) * b.y;
    int64_t e = k + dx * point.y + dy * point.x;
    if (std::fabs(static_cast<float>(e)) / std::sqrt(length2) > static_cast<float>(tolerance))
        return 0;
    // (fx, fy) is the foot of the perpendicular, and it must lie between a and b. For a (0,0), b
    // (10,0), tolerance 5: (5,3) has distance 3 and foot (5,0), giving 1; (12,0) has distance 0
    // but foot (12,0), giving 0.
    int64_t g = dx * point.x - dy * point.y;
    float fx = static_cast<float>(static_cast<double>(dx) * g - static_cast<double>(k) * dy) / length2;
    float fy = static_cast<float>(-static_cast<double>(k) * dx - static_cast<double>(g) * dy) / length2;
    auto within = [](float v, LONG p, LONG q) { return v >= std::min(p, q) && v <= std::max(p, q); };
    return within(fx, a.x, b.x) && within(fy, a.y, b.y);
}

int LineCrossPoint(POINT p1, POINT p2, POINT p3, POINT p4, POINT& out)
{
    int64_t ax = static_cast<int64_t>(p1.x) - p2.x, ay = static_cast<int64_t>(p2.y) - p1.y;
    int64_t bx = static_cast<int64_t>(p3.x) - p4.x, by = static_cast<int64_t>(p4.y) - p3.y;
    double d = static_cast<double>(bx * ay - by * ax);
    // The lines are ay·X + ax·Y + f = 0 and by·X + bx·Y + e = 0 with determinant d. d is a whole
    // number, so this passes only when d is exactly 0: the lines are parallel, or a pair of points
    // coincides.
    if (std::fabs(d) < 2.220446049250313e-16)
        return 0;
    int64_t e = static_cast<int64_t>(p3.y) * p4.x - static_cast<int64_t>(p4.y) * p3.x;
    int64_t f = static_cast<int64_t>(p1.y) * p2.x - static_cast<int64_t>(p2.y) * p1.x;
    // Cramer's rule, truncated toward zero. For (0,0)-(10,10) and (0,10)-(10,0): d is −200, e is
    // 100 and f is 0, so out is (5, 5).
    out.x = static_cast<LONG>((static_cast<double>(e) * ax - static_cast<double>(bx) * f) / d);
    out.y = static_cast<LONG>((static_cast<double>(by) * f - static_cast<double>(e) * ay) / d);
    return 1;
}

int LineCrossPointInside(POINT p1, POINT p2, POINT p3, POINT p4, POINT& out)
{
    float x1 = static_cast<float>(p1.x), y1 = static_cast<float>(p1.y);
    float x2 = static_cast<float>(p2.x), y2 = static_cast<float>(p2.y);
    float x3 = static_cast<float>(p3.x), y3 = static_cast<float>(p3.y);
    float x4 = static_cast<float>(p4.x), y4 = static_cast<float>(p4.y);
    // ua and ub divided by the denominator are the crossing's positions along each segment, and
    // both must lie in [0, 1]. Parallel or collinear segments return 0 even when they overlap.
    float denominator = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (denominator == 0)
        return 0;
    float ua = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3);
    float ub = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
    // A zero numerator passes only with a positive denominator.
    bool sameSign = denominator > 0 ? (ua >= 0 && ub >= 0) : (ua < 0 && ub < 0);
    float limit = std::fabs(denominator);
    if (!sameSign || std::fabs(ua) > limit || std::fabs(ub) > limit)
        return 0;
    float t = ua / denominator;
    out.x = static_cast<LONG>(x1 + t * (x2 - x1));
    out.y = static_cast<LONG>(y1 + t * (y2 - y1));
    return 1;
}

void RectLayoutCalculator(LayoutPosition* items, int count, RECT rect, unsigned align, int horizontal, int spacing,
                          int reverse)
{
    if (count <= 0)
        return;
    if (spacing < 0)
        spacing = 0;
    // Hidden items add 0 to the totals, and gaps are counted only between visible items.
    int visible = 0, totalWidth = 0, totalHeight = 0;
    for (int i = 0; i < count; ++i) {
        visible += items[i].width != 0 || items[i].height != 0;
        totalWidth += items[i].width;
        totalHeight += items[i].height;
    }
    int gaps = (visible - 1) * spacing;

    // The run starts on the main axis; each item is aligned on the cross axis.
    LONG run;
    // For widths 20 and 30, spacing 10 and align 0x1 in left 0, right 100: the totals are 50 and
    // 10, so run is Half(40) = 20, and the items take 20–40 and 50–80.
    if (horizontal)
        run = (align & 0x2) ? rect.right - totalWidth - gaps - 1
            : (align & 0x1) ? Half(static_cast<double>(rect.left) + rect.right - totalWidth - gaps)
                            : rect.left;
    else
        run = (align & 0x8) ? rect.bottom - totalHeight - gaps - 1
            : (align & 0x4) ? Half(static_cast<double>(rect.top) + rect.bottom - totalHeight - gaps)
                            : rect.top;

    for (int n = 0; n < count; ++n) {
        // With reverse, the last item takes the start of the run.
        LayoutPosition& item = items[reverse ? count - 1 - n : n];
        if (item.width == 0 && item.height == 0)
            continue;
        LONG x, y;
        if (horizontal) {
            x = run;
            y = (align & 0x8) ? rect.bottom - item.height - 1
              : (align & 0x4) ? Half(static_cast<double>(rect.top) + rect.bottom - item.height)
                              : rect.top;
            run += item.width + spacing;
        } else {
            y = run;
            x = (align & 0x2) ? rect.right - item.width - 1
              : (align & 0x1) ? Half(static_cast<double>(rect.left) + rect.right - item.width)
                              : rect.left;
            run += item.height + spacing;
        }
        item.rect = {x, y, x + item.width, y + item.height};
    }
}

void TrianglePoint(POINT out[3], RECT rect, int direction, int size)
{
    const LONG s = size;
    switch (direction) {
    // Each triangle has a base 2·size wide and a height of size. For rect (0,0,20,20) and size 4,
    // down gives (6,8), (14,8) and the tip (10,12); up, right and left put the base at y 12, x 8
    // and x 12.
    case 0: {  // down
        LONG cx = (rect.left + rect.right) >> 1;
        LONG y = Half(static_cast<double>(rect.top) + rect.bottom - s);
        out[0] = {cx - s, y};
        out[1] = {cx + s, y};
        out[2] = {cx, y + s};
        break;
    }
    case 1: {  // up
        LONG x = Half(static_cast<double>(rect.left) + rect.right - 2.0 * s);
        LONG y = Half(static_cast<double>(rect.top) + rect.bottom + s);
        out[0] = {x, y};
        out[1] = {x + 2 * s, y};
        out[2] = {x + s, y - s};
        break;
    }
    case 2: {  // right
        LONG x = (rect.left + rect.right - s) >> 1;
        LONG cy = (rect.top + rect.bottom) >> 1;
        out[0] = {x, cy + s};
        out[1] = {x, cy - s};
        out[2] = {x + s, cy};
        break;
    }
    case 3: {  // left
        LONG x = static_cast<LONG>((static_cast<double>(rect.left) + rect.right - s) * 0.5 + s);
        LONG cy = (rect.top + rect.bottom) >> 1;
        out[0] = {x, cy - s};
        out[1] = {x, cy + s};
        out[2] = {x - s, cy};
        break;
    }
    default:
        break;
    }
}

int EllipseBandMeetsBox(double cx, double cy, double rx, double ry, double reach, const RECT& box)
{
    const double a = std::fabs(rx), b = std::fabs(ry), shorter = std::min(a, b);
    // A zero or NaN radius, or any non-finite input, gives 1: the answer that never rules a touch
    // out.
    if (!(shorter > 0) || !std::isfinite(cx + cy + a + b + reach))
        return 1;
    // Scaled by 1 / rx across and 1 / ry down the curve is the unit circle, and no distance grows
    // by more than 1 / the shorter radius: the band lies within e of that circle.
    const double e = std::fabs(reach) / shorter;
    const double u1 = (box.left - cx) / a, u2 = (box.right - cx) / a;
    const double v1 = (box.top - cy) / b, v2 = (box.bottom - cy) / b;
    // The box's nearest and farthest points from the centre, in the scaled plane.
    const double nu = u1 > 0 ? u1 : u2 < 0 ? -u2 : 0, nv = v1 > 0 ? v1 : v2 < 0 ? -v2 : 0;
    const double fu = std::max(std::fabs(u1), std::fabs(u2)), fv = std::max(std::fabs(v1), std::fabs(v2));
    // 1 when the box's scaled distances, from nearest to farthest, overlap [1 − e, 1 + e]. Centre
    // (0,0), radii 10 and reach 1 give e 0.1. Box (20,0,30,10) is nearest at 2 and gives 0; box
    // (5,−1,15,1) spans 0.5 to about 1.5 and gives 1.
    return std::hypot(nu, nv) <= 1 + e && std::hypot(fu, fv) >= 1 - e;
}

double VectorAngle(double x1, double y1, double x2, double y2)
{
    return std::atan2(y2 - y1, x2 - x1);
}

int IsSameSign(double a, double b)
{
    return (a > 0) == (b > 0);
}

double InterpolationLagrange(const VecFloat2* points, int count, double x)
{
    if (!points || count < 2)
        return 0;
    double sum = 0;
    // Sums each y times the product of (x − x_j) / (x_i − x_j). Two points with equal x make a
    // divisor 0, and the result is then not finite. For (0,1) and (1,3) at x 2: −1 + 6 = 5.
    for (int i = 0; i < count; ++i) {
        double term = points[i].y;
        for (int j = 0; j < count; ++j)
            if (j != i)
                term *= (x - points[j].x) / (static_cast<double>(points[i].x) - points[j].x);
        sum += term;
    }
    return sum;
}

void LinearFit(const VecFloat2* points, int count, double& first, double& second)
{
    if (!points || count <= 1)
        return;
    LineFit fit = FitLine(points, count, Same, Same);
    first = fit.slope;
    // The fitted line passes through the means.
    second = fit.meanY - fit.meanX * fit.slope;
}

void LinearFitExp(const VecFloat2* points, int count, double& first, double& second)
{
    if (!points || count <= 1)
        return;
    LineFit fit = FitLine(points, count, Same, Log);
    // Fits ln y = ln A + x·ln B, so every y must be positive. For (0,2) and (1,6) the slope is ln
    // 3 and the intercept ln 2, so A is 2 and B is 3.
    first = std::exp(fit.meanY - fit.meanX * fit.slope);
    second = std::exp(fit.slope);
}

void LinearFitPower(const VecFloat2* points, int count, double& first, double& second)
{
    if (!points || count <= 1)
        return;
    LineFit fit = FitLine(points, count, Log, Log);
    // Fits ln y = ln A + k·ln x, so every x and y must be positive.
    first = std::exp(fit.meanY - fit.meanX * fit.slope);
    second = fit.slope;
}

}  // namespace UtilsMath
