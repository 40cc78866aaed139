// Natural cubic spline through control points kept sorted by x, extended by straight lines
// beyond the first and last point. Coefficients are rebuilt lazily on the first evaluation
// after a change.
#pragma once

#include "foundation/VecMatrix.h"

#include <vector>

namespace TNC {

class BSpline {
public:
    BSpline() = default;
    // The count is ignored.
    explicit BSpline(int count);
    // Starts with the count points (x[i], y[i]); null arrays or a count below 1 give an empty spline.
    BSpline(int count, const double* x, const double* y);

    // False when the maximum point count is reached. A point goes after existing points of equal x.
    bool AddControlPoint(const VecFloat2& point);
    // An index outside the points is ignored.
    void DeleteControlPoint(int index);
    void Clear();
    // Marks the spline changed, for callers that edited the points through GetControlPoints.
    void ChangeStatusFlag() { m_preparedCount = -1; }
    // Values of 0 or less are ignored.
    void SetCapacityMaxPoint(int n);
    std::vector<VecFloat2>& GetControlPoints() { return m_points; }
    const std::vector<VecFloat2>& GetControlPoints() const { return m_points; }

    // The spline's value at x; 0 with fewer than 3 points.
    double Get(double x);
    // The same value, found faster when successive x are close.
    double GetStateful(double x);

private:
    void Update();
    void PrepareSecondDerivatives();
    int FindInterval(double x) const;
    // True, with the value, when x needs no interval: too few points, or x beyond the ends.
    bool ValueWithoutInterval(double x, double& value) const;
    double Interpolate(int i, double x) const;

    std::vector<VecFloat2> m_points;
    int m_maxPoints = 0x7FFFFFFF;
    int m_preparedCount = -1;
    std::vector<double> m_second;  // second derivatives at the points
    std::vector<double> m_x;
    std::vector<double> m_y;
    int m_lastInterval = -1;
};

}  // namespace TNC
