/*
 * Vectors of two to four floats and square matrices of size 2 to 4. The matrix types share the
 * templates in the unnamed namespace for sums, products and transposes. For sizes 3 and 4 they
 * also share the inverse, built from minors, adjugate and a determinant taken in double precision.
 * Transform multiplies each row by the vector, so vectors are columns, translations sit in the
 * last column, and a product applies its rightmost factor first, which RotateOnPosition relies on.
 * The builders return matrices meant to be combined with operator*.
 */
#include "foundation/VecMatrix.h"

#include "foundation/UtilsMath.h"

#include <cmath>

namespace {

// The matrices differ only in size, so their element-wise and product code is shared.
template <class M, int N>
M AddMatrices(const M& a, const M& b, float sign)
{
    // sign is 1 for operator+ and -1 for operator-, so one loop serves both.
    M r;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            r.m[i][j] = a.m[i][j] + sign * b.m[i][j];
    return r;
}

template <class M, int N>
M MultiplyMatrices(const M& a, const M& b)
{
    M r;
    // r.m[i][j] is row i of a times column j of b, summed in float.
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            float sum = 0;
            for (int k = 0; k < N; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

template <class M, int N>
M TransposeMatrix(const M& a)
{
    M r;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

double Det2(double a, double b, double c, double d) { return a * d - b * c; }

// Determinant of the 3x3 matrix, in double precision, expanded along row 0.
double Det3(const double e[3][3])
{
    return e[0][0] * Det2(e[1][1], e[1][2], e[2][1], e[2][2])
         - e[0][1] * Det2(e[1][0], e[1][2], e[2][0], e[2][2])
         + e[0][2] * Det2(e[1][0], e[1][1], e[2][0], e[2][1]);
}

// Unsigned determinant of the minor of an N x N matrix without one row and column.
template <class M, int N>
double MinorDeterminant(const M& a, int row, int column)
{
    // The minor is packed into the top-left of a zeroed 3x3 scratch array. For N 3 it fills the
    // 2x2 corner that Det2 reads; for N 4 it fills the whole array for Det3.
    double e[3][3] = {};
    for (int i = 0, r = 0; i < N; ++i) {
        if (i == row)
            continue;
        for (int j = 0, c = 0; j < N; ++j) {
            if (j == column)
                continue;
            e[r][c++] = a.m[i][j];
        }
        ++r;
    }
    if (N == 3)
        return Det2(e[0][0], e[0][1], e[1][0], e[1][1]);
    return Det3(e);
}

// Transposed cofactors over the determinant; the caller decides what a singular matrix gives.
template <class M, int N>
M Adjugate(const M& a, double det)
{
    M r;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            double cofactor = MinorDeterminant<M, N>(a, i, j);
            // Cofactors are written transposed, at r.m[j][i], and signed by (i + j): the minor for
            // row 0, column 1 is negated and lands at row 1, column 0. The division happens in
            // double before the cast to float.
            r.m[j][i] = static_cast<float>(((i + j) % 2 ? -cofactor : cofactor) / det);
        }
    return r;
}

// Square root taken in double precision.
float RootOf(float square)
{
    return static_cast<float>(std::sqrt(static_cast<double>(square)));
}

template <class V, int N>
V Unit(V v)
{
    float len = v.Length();
    // A zero-length vector returns V() instead of dividing by zero.
    if (len == 0)
        return V();
    for (int i = 0; i < N; ++i)
        v[i] /= len;
    return v;
}

MatFloat3x3 Identity3()
{
    return MatFloat3x3({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

}  // namespace

// [SECTION] Vectors

VecFloat2& VecFloat2::operator+=(const VecFloat2& o) { return *this = *this + o; }
VecFloat2& VecFloat2::operator-=(const VecFloat2& o) { return *this = *this - o; }

float VecFloat2::Length() const { return RootOf(LengthSquare()); }

VecFloat2 VecFloat2::Normalization() const { return Unit<VecFloat2, 2>(*this); }

POINT VecFloat2::ToPointInt() const
{
    // A point far off (a chart value past its axis, say) would not fit an integer.
    return {UtilsMath::ClampCoord(double(x)), UtilsMath::ClampCoord(double(y))};
}

VecFloat2 VecFloat2::AxisymmetricPoint(const VecFloat2& a, const VecFloat2& b, const VecFloat2& c)
{
    // Equal a and b fix no line, so c is mirrored through the point a: a at (1,1) and c at (3,2)
    // give (-1,0).
    if (a == b)
        return {2 * a.x - c.x, 2 * a.y - c.y};
    VecFloat2 n = (a - b).Normalization().VectorNormal();
    // d is c's offset from a, measured along the unit vector n. Subtracting 2d times n puts c just
    // as far on the other side of the line through a perpendicular to n.
    float d = MultiDot(c - a, n);
    return c - n.ScaleAll(2 * d);
}

int VecFloat2::PtInRegion(double x, double y, const VecFloat2* polygon, int count)
{
    int inside = 0;
    // Even-odd crossing test. j trails i, so each edge (j, i) is visited once, and the first pass
    // covers the closing edge from the last point to the first. A count of 0 or less skips the
    // loop and gives 0.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        double xi = polygon[i].x, yi = polygon[i].y;
        double xj = polygon[j].x, yj = polygon[j].y;
        // An edge counts when it straddles the horizontal line through the point and meets it at
        // or to the right of x. The straddle test excludes horizontal edges, so yi - yj is never 0
        // in the division. For the square (0,0),(2,0),(2,2),(0,2) and the point (1,1), only the
        // right edge, met at x 2, counts, so one flip gives 1.
        if ((yi > y) != (yj > y) && x <= (y - yj) * (xi - xj) / (yi - yj) + xj)
            inside = !inside;
    }
    return inside;
}

VecFloat3& VecFloat3::operator+=(const VecFloat3& o) { return *this = *this + o; }
VecFloat3& VecFloat3::operator-=(const VecFloat3& o) { return *this = *this - o; }

VecFloat3 VecFloat3::MultiCross(const VecFloat3& a, const VecFloat3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VecFloat3::Length() const { return RootOf(LengthSquare()); }

VecFloat3 VecFloat3::Normalization() const { return Unit<VecFloat3, 3>(*this); }

void VecFloat3::SurfacePlaneEquation(const VecFloat3& a, const VecFloat3& b, const VecFloat3& c,
                                     double& A, double& B, double& C, double& D)
{
    // The normal (A, B, C) is the cross product of b - a and c - a, and D makes a satisfy Ax + By
    // + Cz + D = 0. Collinear points give a zero normal.
    double bx = b.x - a.x, by = b.y - a.y, bz = b.z - a.z;
    double cx = c.x - a.x, cy = c.y - a.y, cz = c.z - a.z;
    A = by * cz - cy * bz;
    B = cx * bz - bx * cz;
    C = bx * cy - cx * by;
    D = -(A * a.x + B * a.y + C * a.z);
}

VecFloat4& VecFloat4::operator+=(const VecFloat4& o) { return *this = *this + o; }
VecFloat4& VecFloat4::operator-=(const VecFloat4& o) { return *this = *this - o; }

// [SECTION] 2x2

MatFloat2x2 MatFloat2x2::operator+(const MatFloat2x2& o) const { return AddMatrices<MatFloat2x2, 2>(*this, o, 1); }
MatFloat2x2 MatFloat2x2::operator-(const MatFloat2x2& o) const { return AddMatrices<MatFloat2x2, 2>(*this, o, -1); }
MatFloat2x2 MatFloat2x2::operator*(const MatFloat2x2& o) const { return MultiplyMatrices<MatFloat2x2, 2>(*this, o); }
MatFloat2x2 MatFloat2x2::Transpose() const { return TransposeMatrix<MatFloat2x2, 2>(*this); }

double MatFloat2x2::Determinant() const
{
    // The products are taken in double.
    return static_cast<double>(m[0][0]) * m[1][1] - static_cast<double>(m[1][0]) * m[0][1];
}

MatFloat2x2 MatFloat2x2::Inverse() const
{
    double det = Determinant();
    // A singular matrix gives {} rather than dividing by zero; the 4x4 Inverse returns the matrix
    // itself instead.
    if (det == 0)
        return {};
    // The diagonal is swapped and the off-diagonal negated, each divided by the determinant.
    return MatFloat2x2(static_cast<float>(m[1][1] / det), static_cast<float>(-m[0][1] / det),
                       static_cast<float>(-m[1][0] / det), static_cast<float>(m[0][0] / det));
}

// [SECTION] 3x3

MatFloat3x3 MatFloat3x3::operator+(const MatFloat3x3& o) const { return AddMatrices<MatFloat3x3, 3>(*this, o, 1); }
MatFloat3x3 MatFloat3x3::operator-(const MatFloat3x3& o) const { return AddMatrices<MatFloat3x3, 3>(*this, o, -1); }
MatFloat3x3 MatFloat3x3::operator*(const MatFloat3x3& o) const { return MultiplyMatrices<MatFloat3x3, 3>(*this, o); }
MatFloat3x3 MatFloat3x3::Transpose() const { return TransposeMatrix<MatFloat3x3, 3>(*this); }

double MatFloat3x3::Determinant() const
{
    double e[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[i][j] = m[i][j];
    return Det3(e);
}

MatFloat3x3 MatFloat3x3::Inverse() const
{
    double det = Determinant();
    if (det == 0)
        return {};
    return Adjugate<MatFloat3x3, 3>(*this, det);
}

void MatFloat3x3::Transform(VecFloat3& v) const
{
    // Each output element is one row of m dotted with the original v. The braced list is built
    // before v is assigned, so no element sees an updated value.
    v = {VecFloat3::MultiDot(m[0], v), VecFloat3::MultiDot(m[1], v), VecFloat3::MultiDot(m[2], v)};
}

MatFloat3x3 MatFloat3x3::Rotate(float a)
{
    // Counterclockwise in the x-y plane for column vectors: at a = pi/2, (1,0,1) goes to about
    // (0,1,1).
    MatFloat3x3 r = Identity3();
    float c = static_cast<float>(std::cos(static_cast<double>(a)));
    float s = static_cast<float>(std::sin(static_cast<double>(a)));
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

MatFloat3x3 MatFloat3x3::ScaleMatrix(float sx, float sy)
{
    MatFloat3x3 r = Identity3();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    return r;
}

MatFloat3x3 MatFloat3x3::ShearXMatrix(float k)
{
    MatFloat3x3 r = Identity3();
    r.m[0][1] = k;
    return r;
}

MatFloat3x3 MatFloat3x3::ShearYMatrix(float k)
{
    MatFloat3x3 r = Identity3();
    r.m[1][0] = k;
    return r;
}

MatFloat3x3 MatFloat3x3::TranslationMatrix(float tx, float ty)
{
    MatFloat3x3 r = Identity3();
    // The translation lives in column 2, so it moves points whose third element is 1 and leaves
    // directions whose third element is 0 alone.
    r.m[0][2] = tx;
    r.m[1][2] = ty;
    return r;
}

MatFloat3x3 MatFloat3x3::RotateOnPosition(float a, float cx, float cy)
{
    // Read right to left: move the center to the origin, rotate, then move back. At a = pi with
    // center (1,0), the point (2,0) goes to (1,0), then (-1,0), then (0,0).
    return TranslationMatrix(cx, cy) * Rotate(a) * TranslationMatrix(-cx, -cy);
}

// [SECTION] 4x4

MatFloat4x4 MatFloat4x4::operator+(const MatFloat4x4& o) const { return AddMatrices<MatFloat4x4, 4>(*this, o, 1); }
MatFloat4x4 MatFloat4x4::operator-(const MatFloat4x4& o) const { return AddMatrices<MatFloat4x4, 4>(*this, o, -1); }
MatFloat4x4 MatFloat4x4::operator*(const MatFloat4x4& o) const { return MultiplyMatrices<MatFloat4x4, 4>(*this, o); }
MatFloat4x4 MatFloat4x4::Transpose() const { return TransposeMatrix<MatFloat4x4, 4>(*this); }

double MatFloat4x4::DeterminantSub(int row, int column) const
{
    return MinorDeterminant<MatFloat4x4, 4>(*this, row, column);
}

double MatFloat4x4::Determinant() const
{
    double det = 0;
    // Cofactor expansion along row 0, with the sign alternating by column.
    for (int j = 0; j < 4; ++j)
        det += (j % 2 ? -1.0 : 1.0) * m[0][j] * DeterminantSub(0, j);
    return det;
}

MatFloat4x4 MatFloat4x4::Inverse() const
{
    double det = Determinant();
    // A singular matrix comes back unchanged.
    if (det == 0)
        return *this;
    return Adjugate<MatFloat4x4, 4>(*this, det);
}

void MatFloat4x4::Transform(VecFloat4& v) const
{
    v = {VecFloat4::MultiDot(m[0], v), VecFloat4::MultiDot(m[1], v), VecFloat4::MultiDot(m[2], v),
         VecFloat4::MultiDot(m[3], v)};
}

// A rotation in the plane of axes i and j, turning i toward j.
static MatFloat4x4 PlaneRotation(float a, int i, int j)
{
    MatFloat4x4 r;
    float c = static_cast<float>(std::cos(static_cast<double>(a)));
    float s = static_cast<float>(std::sin(static_cast<double>(a)));
    r.m[i][i] = c;
    r.m[i][j] = -s;
    r.m[j][i] = s;
    r.m[j][j] = c;
    return r;
}

// Each builder names the plane it turns: RotateX turns y toward z, RotateY turns z toward x, and
// RotateZ turns x toward y.
MatFloat4x4 MatFloat4x4::RotateX(float a) { return PlaneRotation(a, 1, 2); }
MatFloat4x4 MatFloat4x4::RotateY(float a) { return PlaneRotation(a, 2, 0); }
MatFloat4x4 MatFloat4x4::RotateZ(float a) { return PlaneRotation(a, 0, 1); }

MatFloat4x4 MatFloat4x4::RotateAxis(float a, float x, float y, float z)
{
    // The axis is scaled to unit length before the rotation formula, and the 3x3 block is computed
    // in double; only that block of r is written.
    double len = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    double ux = x / len, uy = y / len, uz = z / len;
    double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a)), t = 1 - c;
    double e[3][3] = {
        {ux * ux * t + c, ux * uy * t - uz * s, ux * uz * t + uy * s},
        {ux * uy * t + uz * s, uy * uy * t + c, uy * uz * t - ux * s},
        {ux * uz * t - uy * s, uy * uz * t + ux * s, uz * uz * t + c},
    };
    MatFloat4x4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = static_cast<float>(e[i][j]);
    return r;
}

MatFloat4x4 MatFloat4x4::ScaleMatrix(float sx, float sy, float sz)
{
    MatFloat4x4 r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

MatFloat4x4 MatFloat4x4::TranslationMatrix(float tx, float ty, float tz)
{
    MatFloat4x4 r;
    r.m[0][3] = tx;
    r.m[1][3] = ty;
    r.m[2][3] = tz;
    return r;
}

MatFloat4x4 MatFloat4x4::BaseSpace(const VecFloat4& p, const VecFloat4& u, const VecFloat4& v, const VecFloat4& w)
{
    // u, v, w and p become columns 0 to 3, so Transform maps (a, b, c, d) to a·u + b·v + c·w +
    // d·p.
    const VecFloat4* columns[4] = {&u, &v, &w, &p};
    MatFloat4x4 r;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            r.m[i][j] = (*columns[j])[i];
    return r;
}

MatFloat4x4 MatFloat4x4::Lookat(const VecFloat3& eye, const VecFloat3& target, const VecFloat3& up)
{
    VecFloat3 forward = (target - eye).Normalization();
    // right is the cross product up x forward, and up2 is rebuilt from forward and right, so the
    // three axes are perpendicular even when up is not perpendicular to forward.
    VecFloat3 right = VecFloat3::MultiCross(up, forward).Normalization();
    VecFloat3 up2 = VecFloat3::MultiCross(forward, right).Normalization();
    // Each axis's fourth element, minus the axis dotted with eye, makes Transform send eye to the
    // origin.
    auto row = [&eye](const VecFloat3& axis) {
        return VecFloat4(axis.x, axis.y, axis.z, -VecFloat3::MultiDot(axis, eye));
    };
    return MatFloat4x4(row(right), row(up2), row(forward), {0, 0, 0, 1});
}

MatFloat4x4 MatFloat4x4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    MatFloat4x4 r;
    // x from left to right and y from bottom to top map to -1..1, and z from nearZ to farZ maps to
    // 0..1. With left 0 and right 100, x 50 gives 2·50/100 - 100/100 = 0.
    r.m[0][0] = 2 / (right - left);
    r.m[1][1] = 2 / (top - bottom);
    r.m[2][2] = 1 / (farZ - nearZ);
    r.m[0][3] = -(left + right) / (right - left);
    r.m[1][3] = -(bottom + top) / (top - bottom);
    r.m[2][3] = -nearZ / (farZ - nearZ);
    return r;
}

MatFloat4x4 MatFloat4x4::PerspectiveFov(float fovY, float aspect, float nearZ, float farZ)
{
    double half = fovY / 2.0;
    // f is the cotangent of half the vertical angle; a fovY of pi/2 gives f 1.
    float f = static_cast<float>(std::cos(half) / std::sin(half));
    MatFloat4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = farZ / (farZ - nearZ);
    r.m[2][3] = -nearZ * farZ / (farZ - nearZ);
    // Row 3 copies z into w for the later divide. The z row then gives (farZ·z - nearZ·farZ)/(farZ
    // - nearZ), which, divided by z, is 0 at nearZ and 1 at farZ.
    r.m[3][2] = 1;
    r.m[3][3] = 0;
    return r;
}
