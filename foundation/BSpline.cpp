/*
 * Evaluates a natural cubic spline through control points kept sorted by x. Each edit marks the
 * spline changed, and the next Get or GetStateful calls Update, which copies the points into
 * double arrays and solves for the second derivatives. Values beyond the end points come from
 * ValueWithoutInterval. Other values come from Interpolate on an interval found by binary search,
 * or, in GetStateful, by reusing the last interval or a neighbour of it.
 */
#include "foundation/BSpline.h"

#include <algorithm>

namespace TNC {

BSpline::BSpline(int) {}

// A count below 1 runs no loop and leaves the spline empty; each point goes through
// AddControlPoint, so the point cap and the sorting apply.
BSpline::BSpline(int count, const double* x, const double* y)
{
    if (!x || !y)
        return;
    for (int i = 0; i < count; ++i)
        AddControlPoint(VecFloat2(static_cast<float>(x[i]), static_cast<float>(y[i])));
}

bool BSpline::AddControlPoint(const VecFloat2& point)
{
    if (static_cast<long long>(m_points.size()) >= m_maxPoints)
        return false;
    // Keeps m_points sorted by x, which FindInterval's binary search over m_x relies on.
    auto at = std::upper_bound(m_points.begin(), m_points.end(), point,
                               [](const VecFloat2& a, const VecFloat2& b) { return a.x < b.x; });
    m_points.insert(at, point);
    ChangeStatusFlag();
    return true;
}

void BSpline::DeleteControlPoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return;
    m_points.erase(m_points.begin() + index);
    ChangeStatusFlag();
}

void BSpline::Clear()
{
    m_points.clear();
    ChangeStatusFlag();
}

void BSpline::SetCapacityMaxPoint(int n)
{
    if (n > 0)
        m_maxPoints = n;
}

void BSpline::Update()
{
    int n = static_cast<int>(m_points.size());
    // Only the point count is compared, so an edit that keeps the count needs ChangeStatusFlag,
    // which sets -1, to force a rebuild.
    if (m_preparedCount == n)
        return;
    m_preparedCount = n;
    m_second.assign(n, 0.0);
    m_x.resize(n);
    m_y.resize(n);
    for (int i = 0; i < n; ++i) {
        m_x[i] = m_points[i].x;
        m_y[i] = m_points[i].y;
    }
    if (n > 2)
        PrepareSecondDerivatives();
    // The intervals may have been renumbered, so GetStateful's cached one is dropped.
    m_lastInterval = -1;
}

// Natural spline: the second derivative is 0 at both ends; the tridiagonal system is solved by
// elimination forward and substitution backward.
void BSpline::PrepareSecondDerivatives()
{
    int n = static_cast<int>(m_x.size());
    std::vector<double> a(n, 0.0), b(n, 0.0), s(n, 0.0);
    std::vector<double>& M = m_second;

    // Pass 1: the equations' coefficients.
    double d = m_x[1] - m_x[0];
    double e = (m_y[1] - m_y[0]) / d;
    for (int k = 1; k <= n - 2; ++k) {
        double h = d;
        d = m_x[k + 1] - m_x[k];
        double f = e;
        e = (m_y[k + 1] - m_y[k]) / d;
        a[k] = d / (d + h);
        b[k] = 1 - a[k];
        s[k] = 6 * (e - f) / (h + d);
    }
    // Pass 2: forward elimination.
    for (int k = 1; k <= n - 2; ++k) {
        double p = 1 / (b[k] * a[k - 1] + 2);
        a[k] = -a[k] * p;
        s[k] = (s[k] - b[k] * s[k - 1]) * p;
    }
    // Pass 3: back substitution.
    M[n - 1] = 0;
    a[n - 2] = s[n - 2];
    M[n - 2] = a[n - 2];
    for (int k = n - 3; k >= 1; --k) {
        a[k] = a[k] * a[k + 1] + s[k];
        M[k] = a[k];
    }
}

bool BSpline::ValueWithoutInterval(double x, double& value) const
{
    int n = static_cast<int>(m_x.size());
    if (n < 3) {
        value = 0;
        return true;
    }
    if (x < m_x[0]) {
        double h = m_x[1] - m_x[0];
        // The slope is the end cubic's derivative at the first point, so the line joins the curve
        // without a kink.
        value = m_y[0] + ((m_y[1] - m_y[0]) / h - h * m_second[1] / 6) * (x - m_x[0]);
        return true;
    }
    if (x >= m_x[n - 1]) {
        double h = m_x[n - 1] - m_x[n - 2];
        value = m_y[n - 1] + ((m_y[n - 1] - m_y[n - 2]) / h + h * m_second[n - 2] / 6) * (x - m_x[n - 1]);
        return true;
    }
    return false;
}

int BSpline::FindInterval(double x) const
{
    int lo = 0, hi = static_cast<int>(m_x.size()) - 1;
    while (hi - lo > 1) {
        // Keeps m_x[lo] <= x < m_x[hi]; e.g. m_x = {0,1,2,3}, x = 1.5: lo 0 and hi 3, mid 1 gives
        // lo 1, mid 2 gives hi 2, result 1.
        int mid = (lo + hi) >> 1;
        if (x < m_x[mid])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

double BSpline::Interpolate(int i, double x) const
{
    // h is negative; at x = m_x[i], v is 0 and u equals h, so the result reduces to m_y[i].
    double h = m_x[i] - m_x[i + 1];
    double u = x - m_x[i + 1];
    double v = m_x[i] - x;
    double mi = m_second[i], mj = m_second[i + 1];
    return ((m_y[i] - mi * h * h / 6) * u + (m_y[i + 1] - mj * h * h / 6) * v) / h +
           (mi * u * u * u + mj * v * v * v) / 6 / h;
}

double BSpline::Get(double x)
{
    Update();
    double value;
    if (ValueWithoutInterval(x, value))
        return value;
    return Interpolate(FindInterval(x), x);
}

double BSpline::GetStateful(double x)
{
    Update();
    double value;
    if (ValueWithoutInterval(x, value))
        return value;
    int n = static_cast<int>(m_x.size());
    int i = m_lastInterval;
    auto inside = [this](int k, double v) { return m_x[k] <= v && v <= m_x[k + 1]; };
    if (i < 0)
        i = FindInterval(x);
    else if (!inside(i, x)) {
        // i < n - 2 keeps i + 1 a valid interval; both ends are inclusive, so an x on a shared
        // point stays in the current interval.
        if (i < n - 2 && inside(i + 1, x))
            ++i;
        else if (i > 0 && inside(i - 1, x))
            --i;
        else
            i = FindInterval(x);
    }
    m_lastInterval = i;
    return Interpolate(i, x);
}

}  // namespace TNC
