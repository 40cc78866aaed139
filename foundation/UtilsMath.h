// Geometry and curve fitting on integer points, rectangles and float points: hit tests, line
// intersections, placing a row of items in a rectangle, arrow triangles and least squares.
#pragma once

#include "foundation/VecMatrix.h"
#include "win32/WinTypes.h"

#include <vector>

// One item placed by UtilsMath::RectLayoutCalculator. An item of width and height 0 is hidden.
struct LayoutPosition {
    RECT rect;   // written by the calculator
    int width;   // given by the caller
    int height;  // given by the caller
};

// Functions returning int return 1 for yes or done.
namespace UtilsMath {

// Positions and extents of controls and layouts are kept within +-kCoordLimit (134 million
// pixels), so the sum of a handful of them (a parent's origin, a scroll offset, a position and a
// size) still fits an int whatever a layout file or caller asks for.
constexpr int kCoordLimit = 1 << 27;
inline int ClampCoord(long long value)
{
    return value < -kCoordLimit ? -kCoordLimit : value > kCoordLimit ? kCoordLimit : static_cast<int>(value);
}
// Truncates towards zero; NaN gives 0.
inline int ClampCoord(double value)
{
    if (!(value == value))
        return 0;
    return value < -kCoordLimit ? -kCoordLimit : value > kCoordLimit ? kCoordLimit : static_cast<int>(value);
}
inline int ClampCoord(int value) { return ClampCoord(static_cast<long long>(value)); }

// Even-odd crossing test; a point on a right-hand edge counts as inside.
int PtInRegion(POINT point, const POINT* polygon, int count);
int PtInRegion(POINT point, const std::vector<POINT>& polygon);
// 1 when point lies within tolerance of the segment ab.
int PtInLine(POINT point, POINT a, POINT b, int tolerance);
// Intersection of the lines p1p2 and p3p4; 0, leaving out untouched, when they are parallel.
int LineCrossPoint(POINT p1, POINT p2, POINT p3, POINT p4, POINT& out);
// Intersection of the segments p1p2 and p3p4; 0 when they do not meet.
int LineCrossPointInside(POINT p1, POINT p2, POINT p3, POINT p4, POINT& out);
// Places the visible items one after another along a row (horizontal) or a column and aligns
// each across it. align takes the text bits 0x1 centre, 0x2 right, 0x4 vertical centre,
// 0x8 bottom; right and bottom keep a 1-pixel margin.
void RectLayoutCalculator(LayoutPosition* items, int count, RECT rect, unsigned align, int horizontal, int spacing,
                          int reverse);
// Corners of an arrow triangle centred in rect; direction 0 down, 1 up, 2 right, 3 left,
// anything else writes nothing.
void TrianglePoint(POINT out[3], RECT rect, int direction, int size);
// 0 when every point within reach of the ellipse about (cx, cy) with radii rx, ry lies outside
// the box, or the box lies wholly inside them (within the band's inner edge): a stroke of that
// ellipse reaching no further cannot touch the box. 1 otherwise, and for a curve that is not
// finite; it may be 1 for a band that misses the box by a little.
int EllipseBandMeetsBox(double cx, double cy, double rx, double ry, double reach, const RECT& box);
// atan2(y2 - y1, x2 - x1), radians.
double VectorAngle(double x1, double y1, double x2, double y2);
// 1 when (a > 0) equals (b > 0): zero counts with the negatives.
int IsSameSign(double a, double b);
// 0 for a null array or fewer than 2 points.
double InterpolationLagrange(const VecFloat2* points, int count, double x);
// Least squares; nothing is written for a null array or fewer than 2 points.
// y = k*x + c: first k, second c.
void LinearFit(const VecFloat2* points, int count, double& first, double& second);
// y = A*B^x: first A, second B.
void LinearFitExp(const VecFloat2* points, int count, double& first, double& second);
// y = A*x^k: first A, second k.
void LinearFitPower(const VecFloat2* points, int count, double& first, double& second);

}  // namespace UtilsMath
