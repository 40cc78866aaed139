/*
 * Implements composition, inversion and decomposition of the affine transform, plus the
 * constructors of its fixed-shape subclasses. Every mutator edits the six coefficients in place
 * and returns *this, so chained calls apply each new step after the ones before it. The
 * parallelogram mappers, premultiply and the subclass constructors are all built on multiply and
 * invert, so those two fix the composition order the rest relies on.
 */
#include "foundation/Transform2d.h"

#include <cmath>

namespace TNC {

// Builds the map from the unit axes onto src, with corner 0 as origin and corners 1 and 2 as the
// ends of the two axis vectors. It inverts that map and follows it with the same map for dst, so
// each src corner lands on the matching dst corner. Collinear src corners give a zero determinant
// and a non-finite result.
Transform2d& Transform2d::parl_to_parl(const double* src, const double* dst)
{
    *this = Transform2d(src[2] - src[0], src[3] - src[1], src[4] - src[0], src[5] - src[1], src[0], src[1]);
    invert();
    return multiply(Transform2d(dst[2] - dst[0], dst[3] - dst[1], dst[4] - dst[0], dst[5] - dst[1], dst[0], dst[1]));
}

Transform2d& Transform2d::rect_to_parl(double x1, double y1, double x2, double y2, const double* parl)
{
    // The corners go in the order (x1, y1), (x2, y1), (x2, y2), so corner 2 is the diagonal; a
    // parl paired with it must list its corners the same way.
    const double src[6] = {x1, y1, x2, y1, x2, y2};
    return parl_to_parl(src, parl);
}

Transform2d& Transform2d::parl_to_rect(const double* parl, double x1, double y1, double x2, double y2)
{
    const double dst[6] = {x1, y1, x2, y1, x2, y2};
    return parl_to_parl(parl, dst);
}

Transform2d& Transform2d::multiply(const Transform2d& m)
{
    // The new sx, shx and tx wait in temporaries because the shy, sy and ty lines below still need
    // their old values.
    double t0 = sx * m.sx + shy * m.shx;
    double t2 = shx * m.sx + sy * m.shx;
    double t4 = tx * m.sx + ty * m.shx + m.tx;
    shy = sx * m.shy + shy * m.sy;
    sy = shx * m.shy + sy * m.sy;
    ty = tx * m.shy + ty * m.sy + m.ty;
    sx = t0;
    shx = t2;
    tx = t4;
    return *this;
}

Transform2d& Transform2d::premultiply(const Transform2d& m)
{
    Transform2d t = m;
    return *this = t.multiply(*this);
}

Transform2d& Transform2d::invert()
{
    // Builds the adjugate scaled by 1/determinant; t0 and t4 hold the new sx and tx until the old
    // values have been used.
    double r = determinant_reciprocal();
    double t0 = sy * r;
    sy = sx * r;
    shy = -shy * r;
    shx = -shx * r;
    double t4 = -tx * t0 - ty * shx;
    ty = -tx * shy - ty * sy;
    sx = t0;
    tx = t4;
    return *this;
}

Transform2d& Transform2d::flip_x()
{
    sx = -sx;
    shy = -shy;
    tx = -tx;
    return *this;
}

Transform2d& Transform2d::flip_y()
{
    shx = -shx;
    sy = -sy;
    ty = -ty;
    return *this;
}

Transform2d& Transform2d::rotate(double a)
{
    double c = std::cos(a), s = std::sin(a);
    // turn rotates one pair that feeds x' and y', so applying it to all three pairs rotates the
    // output after the existing mapping.
    auto turn = [c, s](double& v, double& w) {
        double t = v * c - w * s;
        w = w * c + v * s;
        v = t;
    };
    turn(sx, shy);
    turn(shx, sy);
    turn(tx, ty);
    return *this;
}

Transform2d& Transform2d::scale(double x, double y)
{
    sx *= x;
    shx *= x;
    tx *= x;
    shy *= y;
    sy *= y;
    ty *= y;
    return *this;
}

Transform2d& Transform2d::translate(double dx, double dy)
{
    tx += dx;
    ty += dy;
    return *this;
}

void Transform2d::transform(double* x, double* y) const
{
    double t = *x;
    *x = t * sx + *y * shx + tx;
    *y = t * shy + *y * sy + ty;
}

void Transform2d::transform_2x2(double* x, double* y) const
{
    double t = *x;
    *x = t * sx + *y * shx;
    *y = t * shy + *y * sy;
}

void Transform2d::inverse_transform(double* x, double* y) const
{
    double r = determinant_reciprocal();
    double a = (*x - tx) * r;
    double b = (*y - ty) * r;
    *x = a * sy - b * shx;
    *y = b * sx - a * shy;
}

bool Transform2d::is_valid(double eps) const
{
    return std::fabs(sx) > eps && std::fabs(sy) > eps;
}

bool Transform2d::is_identity(double eps) const
{
    return is_equal(Transform2d(), eps);
}

bool Transform2d::is_equal(const Transform2d& m, double eps) const
{
    auto near = [eps](double a, double b) { return std::fabs(a - b) <= eps; };
    return near(sx, m.sx) && near(shy, m.shy) && near(shx, m.shx) && near(sy, m.sy) && near(tx, m.tx) &&
           near(ty, m.ty);
}

double Transform2d::rotation() const
{
    // Subtracting the mapped origin cancels the translation. Example: Transform2dRotation(0.5)
    // maps (1, 0) to (cos 0.5, sin 0.5), giving 0.5.
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    transform(&x1, &y1);
    transform(&x2, &y2);
    return std::atan2(y2 - y1, x2 - x1);
}

void Transform2d::translation(double* x, double* y) const
{
    *x = tx;
    *y = ty;
}

void Transform2d::scaling(double* x, double* y) const
{
    // Undoing the rotation puts the mapped x axis on +x, and the image of (1, 1) then gives both
    // factors; Transform2dScaling(2, 3) gives (2, 3).
    Transform2d t = *this * Transform2dRotation(-rotation());
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    t.transform(&x1, &y1);
    t.transform(&x2, &y2);
    *x = x2 - x1;
    *y = y2 - y1;
}

void Transform2d::scaling_abs(double* x, double* y) const
{
    *x = std::sqrt(sx * sx + shx * shx);
    *y = std::sqrt(shy * shy + sy * sy);
}

double Transform2d::scale() const
{
    const double k = 0.707106781;
    double x = k * sx + k * shx;
    double y = k * shy + k * sy;
    return std::sqrt(x * x + y * y);
}

Transform2dRotation::Transform2dRotation(double a)
    : Transform2d(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0)
{
}

Transform2dSkewing::Transform2dSkewing(double ax, double ay)
    : Transform2d(1, std::tan(ay), std::tan(ax), 1, 0, 0)
{
}

Transform2dReflection::Transform2dReflection(double a) : Transform2dReflectionUnit(std::cos(a), std::sin(a)) {}

// (3, 4) becomes the unit vector (0.6, 0.8).
Transform2dReflection::Transform2dReflection(double x, double y)
    : Transform2dReflectionUnit(x / std::sqrt(x * x + y * y), y / std::sqrt(x * x + y * y))
{
}

Transform2dLineSegment::Transform2dLineSegment(double x1, double y1, double x2, double y2, double dist)
{
    // Scale, rotate, then translate. Example: (1, 1)-(4, 5) with dist 10 has length 5, so the
    // scale is 0.5; (10, 0) goes to (5, 0), turns to (3, 4) and moves to (4, 5).
    double dx = x2 - x1, dy = y2 - y1;
    if (dist > 0)
        multiply(Transform2dScaling(std::sqrt(dx * dx + dy * dy) / dist));
    multiply(Transform2dRotation(std::atan2(dy, dx)));
    multiply(Transform2dTranslation(x1, y1));
}

}  // namespace TNC
