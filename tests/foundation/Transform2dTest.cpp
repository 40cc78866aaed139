/*
 * Checks Transform2d by mapping sample points through it. Most tests build tables of MapCase rows,
 * each holding a named transform, an input point and the point it must reach, and pass every row
 * to ExpectMaps. The rows cover the order in which products and in-place helpers apply their
 * steps, the named constructors, inversion, equality tolerance, decomposition into rotation, scale
 * and offset, and mappings set up from parallelogram corners.
 */
#include "foundation/Transform2d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TNC;

namespace {

struct MapCase {
    const char* name;
    Transform2d transform;
    double x, y;            // input point
    double wantX, wantY;
};

// Maps a copy of the input point in place and compares both coordinates within 1e-12; SCOPED_TRACE
// labels any failure with the case name.
void ExpectMaps(const MapCase& c)
{
    SCOPED_TRACE(c.name);
    double x = c.x, y = c.y;
    c.transform.transform(&x, &y);
    EXPECT_NEAR(x, c.wantX, 1e-12);
    EXPECT_NEAR(y, c.wantY, 1e-12);
}

}  // namespace

TEST(Transform2d, CompositionOrder)
{
    Transform2d premultiplied = Transform2dTranslation(10, 0);
    premultiplied.premultiply(Transform2dScaling(2));
    Transform2d appended = Transform2dTranslation(10, 0);
    appended *= Transform2dScaling(2);
    Transform2d rotated = Transform2dTranslation(1, 0);
    rotated.rotate(M_PI / 2);
    // Worked for (1, 1): translate then scale gives (11, 1) and then (22, 2), while premultiply
    // puts the scaling first, giving (2, 2) and then (12, 2).
    const MapCase cases[] = {
        // multiply: this first, then the argument.
        {"translate then scale", Transform2dTranslation(10, 0) * Transform2dScaling(2), 1, 1, 22, 2},
        {"operator*= appends", appended, 1, 1, 22, 2},
        {"premultiply: scale then translate", premultiplied, 1, 1, 12, 2},
        {"rotate appends a rotation", rotated, 0, 0, 0, 1},
        {"translate adds to the offset", Transform2dScaling(2).translate(1, 2), 1, 1, 3, 4},
        {"scale scales the offset too", Transform2dTranslation(1, 1).scale(2, 3), 0, 0, 2, 3},
        {"flip_x", Transform2dTranslation(1, 1).flip_x(), 1, 1, -2, 2},
        {"flip_y", Transform2dTranslation(1, 1).flip_y(), 1, 1, 2, -2},
    };
    for (const MapCase& c : cases)
        ExpectMaps(c);
}

TEST(Transform2d, NamedTransformsMapPoints)
{
    // The arguments of "from six values" act as sx, shy, shx, sy, tx, ty, so (1, 1) maps to (1 + 3
    // + 5, 2 + 4 + 6) = (9, 12); the skewing row gives (2 + 1 × 0.5, 1 + 2 × 2) = (2.5, 5).
    const MapCase cases[] = {
        {"identity", Transform2d(), 3, 7, 3, 7},
        {"rotation quarter turn", Transform2dRotation(M_PI / 2), 1, 0, 0, 1},
        {"transposer swaps", Transform2dTransposer(), 3, 7, 7, 3},
        {"skewing", Transform2dSkewing(std::atan(0.5), std::atan(2.0)), 2, 1, 2.5, 5},
        {"reflection across x axis", Transform2dReflection(0.0), 1, 1, 1, -1},
        {"reflection along a vector", Transform2dReflection(0.0, 2.0), 1, 1, -1, 1},
        {"reflection unit, across y = x", Transform2dReflectionUnit(M_SQRT1_2, M_SQRT1_2), 1, 0, 0, 1},
        {"line segment with length", Transform2dLineSegment(0, 0, 0, 10, 5), 5, 0, 0, 10},
        {"line segment keeps length without dist", Transform2dLineSegment(1, 1, 1, 11, 0), 5, 0, 1, 6},
        {"from six values", Transform2d(1, 2, 3, 4, 5, 6), 1, 1, 9, 12},
    };
    for (const MapCase& c : cases)
        ExpectMaps(c);
}

TEST(Transform2d, InverseUndoesTheTransform)
{
    // t maps (x, y) to (2x + 1, 4y + 1), so (1, 1) goes to (3, 5) and the inverse brings (3, 5)
    // back to (1, 1).
    Transform2d t = Transform2dScaling(2, 4);
    t.translate(1, 1);
    // premultiply_inv puts the inverse of a scaling by 2 before t: (1, 1) halves to (0.5, 0.5),
    // and t then gives (2, 3).
    const MapCase cases[] = {
        {"invert", ~t, 3, 5, 1, 1},
        {"operator/ divides by itself", t / t, 3, 5, 3, 5},
        {"multiply_inv", Transform2d(t).multiply_inv(t), 3, 5, 3, 5},
        {"premultiply_inv", Transform2d(t).premultiply_inv(Transform2dScaling(2)), 1, 1, 2, 3},
    };
    for (const MapCase& c : cases)
        ExpectMaps(c);

    double x = 3, y = 5;
    t.inverse_transform(&x, &y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);

    Transform2d r = Transform2dRotation(0.3) * Transform2dSkewing(0.2, 0.1) * Transform2dTranslation(5, -2);
    EXPECT_TRUE((r * ~r).is_identity(1e-12));
    EXPECT_DOUBLE_EQ(r.determinant() * r.determinant_reciprocal(), 1);
}

TEST(Transform2d, SingularInverseIsNotFinite)
{
    // Its determinant is 1 × 4 − 2 × 2 = 0, so inverting divides by zero and leaves non-finite
    // fields.
    Transform2d flat(1, 2, 2, 4, 0, 0);
    EXPECT_EQ(flat.determinant(), 0);
    EXPECT_FALSE(std::isfinite(flat.invert().sx));
    // The swap matrix has determinant −1 and is invertible, yet it counts as invalid, while a
    // 1e-13 scale passes, so is_valid does not test invertibility.
    EXPECT_FALSE(Transform2d(0, 1, 1, 0, 0, 0).is_valid());
    EXPECT_TRUE(Transform2dScaling(1e-13).is_valid());
}

TEST(Transform2d, EqualityAllowsOneTenTrillionth)
{
    struct Case {
        const char* name;
        double delta;
        bool equal;
    };
    const Case cases[] = {{"same", 0, true}, {"1e-15", 1e-15, true}, {"1e-13", 1e-13, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of the six fields is nudged away from identity on its own; the results place the
        // per-field tolerance between 1e-15 and 1e-13.
        for (int field = 0; field < 6; ++field) {
            double v[6] = {1, 0, 0, 1, 0, 0};
            v[field] += c.delta;
            Transform2d t(v);
            EXPECT_EQ(t == Transform2d(), c.equal) << "field " << field;
            EXPECT_EQ(t != Transform2d(), !c.equal) << "field " << field;
            EXPECT_EQ(t.is_identity(), c.equal) << "field " << field;
        }
    }
    EXPECT_TRUE(Transform2d(1, 0, 0, 1, 0, 0).is_equal(Transform2d(1.05, 0, 0, 1, 0, 0), 0.1));
}

TEST(Transform2d, DecompositionIntoRotationAndScale)
{
    EXPECT_NEAR(Transform2dRotation(M_PI / 2).rotation(), M_PI / 2, 1e-12);
    EXPECT_NEAR(Transform2d().scale(), 1, 1e-9);
    EXPECT_NEAR(Transform2dScaling(2).scale(), 2, 1e-8);

    // The translation is applied last, so it reads back exactly as (4, 5) with no rounding.
    Transform2d t = Transform2dScaling(2, 3) * Transform2dRotation(0.5) * Transform2dTranslation(4, 5);
    EXPECT_NEAR(t.rotation(), 0.5, 1e-12);
    double sx, sy;
    t.scaling(&sx, &sy);
    EXPECT_NEAR(sx, 2, 1e-12);
    EXPECT_NEAR(sy, 3, 1e-12);
    t.translation(&sx, &sy);
    EXPECT_EQ(sx, 4);
    EXPECT_EQ(sy, 5);
    Transform2dScaling(2, 3).scaling_abs(&sx, &sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 3);

    double vx = 1, vy = 1;
    t.transform_2x2(&vx, &vy);  // no translation
    double px = 1, py = 1;
    t.transform(&px, &py);
    // transform_2x2 leaves out the offset, so mapping the same point fully and by 2×2 differs by
    // exactly the translation.
    EXPECT_DOUBLE_EQ(px - vx, 4);
    EXPECT_DOUBLE_EQ(py - vy, 5);
}

TEST(Transform2d, ParallelogramMappings)
{
    // Three corners given as x, y pairs: (10, 10), (30, 10) and (40, 20).
    const double parl[6] = {10, 10, 30, 10, 40, 20};
    // The rectangle's corners (x1, y1), (x2, y1), (x2, y2) go to the three corners.
    Transform2d toParl(0, 0, 1, 1, parl);
    Transform2d fromParl(parl, 0, 0, 1, 1);
    const double unit[6] = {0, 0, 1, 0, 1, 1};
    Transform2d parlToParl(unit, parl);
    const MapCase cases[] = {
        {"rect_to_parl first corner", toParl, 0, 0, 10, 10},
        {"rect_to_parl second corner", toParl, 1, 0, 30, 10},
        {"rect_to_parl third corner", toParl, 1, 1, 40, 20},
        {"parl_to_rect third corner", fromParl, 40, 20, 1, 1},
        {"parl_to_parl", parlToParl, 1, 1, 40, 20},
    };
    for (const MapCase& c : cases)
        ExpectMaps(c);
}
