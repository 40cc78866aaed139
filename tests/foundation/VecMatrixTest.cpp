/*
 * Checks the float vector and matrix types, starting with default construction and the 4x4 and 3x3
 * transform builders applied to points as column vectors. It also covers determinants, inverses
 * including singular inputs, arithmetic and transpose, vector helpers, mirroring across a line,
 * the plane through three points and a polygon hit test. ExpectNear and ExpectIdentity compare
 * element by element within 1e-5, so rounding from the trigonometric builders does not fail exact
 * checks.
 */
#include "foundation/VecMatrix.h"

#include "foundation/UtilsMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// M_PI is narrowed once here so that every angle below is a float expression.
const float kPi = static_cast<float>(M_PI);

void ExpectNear(const VecFloat4& got, const VecFloat4& want)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5) << "component " << i;
}

// m[i][j] takes i as the row, since operator[] returns a row as given to the constructor; N must
// match the matrix size.
template <class M, int N>
void ExpectIdentity(const M& m)
{
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            EXPECT_NEAR(m[i][j], i == j ? 1.0f : 0.0f, 1e-5) << "element " << i << "," << j;
}

}  // namespace

TEST(VecMatrix, DefaultsAreIdentityFor4x4AndZeroOtherwise)
{
    // Only the 4x4 default is the identity, while the 3x3 and 2x2 defaults are all zeros, so a
    // default 3x3 is not a do-nothing transform.
    ExpectIdentity<MatFloat4x4, 4>(MatFloat4x4());
    EXPECT_EQ(MatFloat3x3(), MatFloat3x3({0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(MatFloat2x2(), MatFloat2x2(0, 0, 0, 0));
    EXPECT_EQ(VecFloat4(), VecFloat4(0, 0, 0, 0));
}

TEST(VecMatrix, BuildersMapPointsAsColumnVectors)
{
    struct Case {
        const char* name;
        MatFloat4x4 matrix;
        VecFloat4 in, want;
    };
    // A positive quarter turn takes x to y about Z, y to z about X and z to x about Y.
    const Case cases[] = {
        {"RotateZ quarter turn", MatFloat4x4::RotateZ(kPi / 2), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"RotateX quarter turn", MatFloat4x4::RotateX(kPi / 2), {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"RotateY quarter turn", MatFloat4x4::RotateY(kPi / 2), {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"axis is normalised", MatFloat4x4::RotateAxis(kPi / 2, 0, 0, 2), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"translation in last column", MatFloat4x4::TranslationMatrix(1, 2, 3), {1, 1, 1, 1}, {2, 3, 4, 1}},
        {"scale", MatFloat4x4::ScaleMatrix(2, 3, 4), {1, 1, 1, 1}, {2, 3, 4, 1}},
        // Rightmost factor applies first: scale, then translate.
        {"product order", MatFloat4x4::TranslationMatrix(1, 0, 0) * MatFloat4x4::ScaleMatrix(2, 2, 2),
         {1, 1, 1, 1}, {3, 2, 2, 1}},
        {"base space: axes and origin", MatFloat4x4::BaseSpace({5, 6, 7, 1}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}),
         {1, 1, 0, 1}, {4, 7, 7, 1}},
        {"look at from -z", MatFloat4x4::Lookat({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), {0, 0, 0, 1}, {0, 0, 5, 1}},
        // Depth 1..10 maps to [0, 1]: near plane to 0, far plane to w.
        {"ortho near plane", MatFloat4x4::Ortho(-2, 2, -1, 1, 1, 10), {2, 1, 1, 1}, {1, 1, 0, 1}},
        {"perspective far plane", MatFloat4x4::PerspectiveFov(kPi / 2, 2, 1, 10), {0, 10, 10, 1}, {0, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecFloat4 v = c.in;
        c.matrix.Transform(v);
        ExpectNear(v, c.want);
    }
}

TEST(VecMatrix, ThreeByThreeBuildersMapPoints)
{
    struct Case {
        const char* name;
        MatFloat3x3 matrix;
        VecFloat3 in, want;
    };
    // (2,0) lies 1 to the right of the centre (1,0), and a quarter turn puts it 1 above, at (1,1);
    // shear x adds 2*y to x, giving 1 + 2 = 3.
    const Case cases[] = {
        {"translation", MatFloat3x3::TranslationMatrix(2, 3), {1, 1, 1}, {3, 4, 1}},
        {"rotation about (1, 0)", MatFloat3x3::RotateOnPosition(kPi / 2, 1, 0), {2, 0, 1}, {1, 1, 1}},
        {"shear x", MatFloat3x3::ShearXMatrix(2), {1, 1, 1}, {3, 1, 1}},
        {"shear y", MatFloat3x3::ShearYMatrix(2), {1, 1, 1}, {1, 3, 1}},
        {"scale", MatFloat3x3::ScaleMatrix(2, 3), {1, 1, 1}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecFloat3 v = c.in;
        c.matrix.Transform(v);
        EXPECT_NEAR(v.x, c.want.x, 1e-5);
        EXPECT_NEAR(v.y, c.want.y, 1e-5);
        EXPECT_NEAR(v.z, c.want.z, 1e-5);
    }
}

TEST(VecMatrix, DeterminantsExpandAlongTheFirstRow)
{
    // Block diagonal: det [[1,2],[3,4]] * det [[5,6],[7,8]] = (-2) * (-2).
    MatFloat4x4 m({1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 5, 6}, {0, 0, 7, 8});
    EXPECT_DOUBLE_EQ(m.Determinant(), 4);
    // The minor without row 0 and column 0 is [[4,0,0],[0,5,6],[0,7,8]], whose determinant is
    // 4*(40-42) = -8.
    EXPECT_DOUBLE_EQ(m.DeterminantSub(0, 0), 4 * (40 - 42));
    // Expanding along the first row gives 2*(3*2-2*1) - 0 + 1*(1*1-3*1) = 8 - 2 = 6.
    EXPECT_DOUBLE_EQ(MatFloat3x3({2, 0, 1}, {1, 3, 2}, {1, 1, 2}).Determinant(), 2 * 4 - 0 + 1 * (1 - 3));
    EXPECT_DOUBLE_EQ(MatFloat2x2(1, 2, 3, 4).Determinant(), -2);
}

TEST(VecMatrix, InverseTimesMatrixIsIdentity)
{
    MatFloat2x2 m2(4, 7, 2, 6);
    ExpectIdentity<MatFloat2x2, 2>(m2 * m2.Inverse());
    MatFloat3x3 m3({2, 0, 1}, {1, 3, 2}, {1, 1, 2});
    ExpectIdentity<MatFloat3x3, 3>(m3 * m3.Inverse());
    // The matrix composes a translation, a rotation about an axis that is not unit length and a
    // scale, and the inverse is checked on both sides.
    MatFloat4x4 m4 = MatFloat4x4::TranslationMatrix(1, 2, 3) * MatFloat4x4::RotateAxis(0.7f, 1, 2, 3) *
                     MatFloat4x4::ScaleMatrix(2, 3, 4);
    ExpectIdentity<MatFloat4x4, 4>(m4 * m4.Inverse());
    ExpectIdentity<MatFloat4x4, 4>(m4.Inverse() * m4);
}

TEST(VecMatrix, InverseOfSingularMatrix)
{
    MatFloat4x4 singular4({1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 1}, {1, 0, 1, 0});
    // Row 2 is twice row 1 in each of these matrices. The singular 4x4 returns itself, while the
    // 3x3 and 2x2 return their zero default, so the failure signal differs by size.
    EXPECT_EQ(singular4.Inverse(), singular4);  // unchanged copy
    EXPECT_EQ(MatFloat3x3({1, 2, 3}, {2, 4, 6}, {0, 1, 1}).Inverse(), MatFloat3x3());
    EXPECT_EQ(MatFloat2x2(1, 2, 2, 4).Inverse(), MatFloat2x2());
}

TEST(VecMatrix, ArithmeticAndTranspose)
{
    MatFloat2x2 a(1, 2, 3, 4), b(5, 6, 7, 8);
    // Each element is a row of a times a column of b: 1*5+2*7 = 19 and 1*6+2*8 = 22.
    EXPECT_EQ(a * b, MatFloat2x2(19, 22, 43, 50));
    EXPECT_EQ(a + b, MatFloat2x2(6, 8, 10, 12));
    EXPECT_EQ(b - a, MatFloat2x2(4, 4, 4, 4));
    EXPECT_EQ(a.Transpose(), MatFloat2x2(1, 3, 2, 4));
    MatFloat2x2 c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
    c -= a * b;
    EXPECT_EQ(c, MatFloat2x2());
    MatFloat4x4 m({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    // Row 0 of the transpose is column 0 of m.
    EXPECT_EQ(m.Transpose()[0], VecFloat4(1, 5, 9, 13));
    EXPECT_EQ(m.Transpose().Transpose(), m);
}

TEST(VecMatrix, VectorOperations)
{
    // Normalising a zero vector yields zero instead of dividing by a zero length.
    EXPECT_EQ(VecFloat2(0, 0).Normalization(), VecFloat2(0, 0));
    EXPECT_EQ(VecFloat3(0, 0, 0).Normalization(), VecFloat3(0, 0, 0));
    EXPECT_FLOAT_EQ(VecFloat2(3, 4).Length(), 5);
    EXPECT_FLOAT_EQ(VecFloat3(2, 3, 6).Length(), 7);
    EXPECT_EQ(VecFloat2(3, 4).Normalization(), VecFloat2(0.6f, 0.8f));
    // VectorNormal of (x,y) gives (y,-x).
    EXPECT_EQ(VecFloat2(1, 2).VectorNormal(), VecFloat2(2, -1));
    EXPECT_EQ(VecFloat3::MultiCross({1, 0, 0}, {0, 1, 0}), VecFloat3(0, 0, 1));
    EXPECT_FLOAT_EQ(VecFloat4::MultiDot({1, 2, 3, 4}, {1, 1, 1, 2}), 14);
    EXPECT_FLOAT_EQ(VecFloat4(1, 2, 3, 4).Sum(), 10);

    POINT p = VecFloat2(-1.7f, 2.9f).ToPointInt();  // toward zero
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    // Values beyond the limit, infinity included, clamp to plus or minus kCoordLimit.
    p = VecFloat2(3e9f, -std::numeric_limits<float>::infinity()).ToPointInt();  // within the coordinate limit
    EXPECT_EQ(p.x, UtilsMath::kCoordLimit);
    EXPECT_EQ(p.y, -UtilsMath::kCoordLimit);

    float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN component makes == false, as IEEE comparison does.
    EXPECT_NE(VecFloat2(nan, 0), VecFloat2(nan, 0));

    VecFloat3 v(1, 2, 3);
    v[2] = 9;
    v += {1, 1, 1};
    EXPECT_EQ(v, VecFloat3(2, 3, 10));
}

TEST(VecMatrix, AxisymmetricPointMirrorsAcrossTheLine)
{
    // Mirroring across the line through (0,0) and (1,0), the x-axis, flips the sign of y.
    EXPECT_EQ(VecFloat2::AxisymmetricPoint({0, 0}, {1, 0}, {1, 1}), VecFloat2(1, -1));
    VecFloat2 m = VecFloat2::AxisymmetricPoint({0, 0}, {1, 1}, {2, 0});  // across y = x
    EXPECT_NEAR(m.x, 0, 1e-6);
    EXPECT_NEAR(m.y, 2, 1e-6);
    // Worked: (2*1-2, 2*1-3) = (0,-1).
    EXPECT_EQ(VecFloat2::AxisymmetricPoint({1, 1}, {1, 1}, {2, 3}), VecFloat2(0, -1));  // 2a - c
}

TEST(VecMatrix, PlaneThroughThreePoints)
{
    double A, B, C, D;
    // The three points give the normal (0,0,1), so A = B = 0, C = 1, and D = -1 from 1*1 + D = 0.
    VecFloat3::SurfacePlaneEquation({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, A, B, C, D);  // z = 1
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 1);
    EXPECT_EQ(D, -1);
}

TEST(VecMatrix, FloatPolygonHitTest)
{
    const VecFloat2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(VecFloat2::PtInRegion(5, 5, square, 4), 1);
    EXPECT_EQ(VecFloat2::PtInRegion(15, 5, square, 4), 0);
    // A point just inside the far corner still counts as inside.
    EXPECT_EQ(VecFloat2::PtInRegion(9.99, 9.99, square, 4), 1);
    // A vertex count of 0 always reports outside.
    EXPECT_EQ(VecFloat2::PtInRegion(5, 5, square, 0), 0);
}
