/*
 * Checks every easing curve from one table. Each curve must map 0 to 0 and 1 to 1 and have no jump
 * just below one half. Further checks cover exact endpoints of the exponential curves, one
 * quadratic value, the overshoot of the back curves, continuity of the bounce curve at its
 * breakpoints, and NaN from the circular curve outside 0 to 1.
 */
#include "framework/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pairs a label with its function so SCOPED_TRACE names the curve that fails.
struct Curve {
    const char* name;
    EasingFunction f;
};

const Curve kCurves[] = {
    {"Linear", LinearInterpolation},       {"QuadIn", QuadraticEaseIn},         {"QuadOut", QuadraticEaseOut},
    {"QuadInOut", QuadraticEaseInOut},     {"CubicIn", CubicEaseIn},            {"CubicOut", CubicEaseOut},
    {"CubicInOut", CubicEaseInOut},        {"QuartIn", QuarticEaseIn},          {"QuartOut", QuarticEaseOut},
    {"QuartInOut", QuarticEaseInOut},      {"QuintIn", QuinticEaseIn},          {"QuintOut", QuinticEaseOut},
    {"QuintInOut", QuinticEaseInOut},      {"SineIn", SineEaseIn},              {"SineOut", SineEaseOut},
    {"SineInOut", SineEaseInOut},          {"CircIn", CircularEaseIn},          {"CircOut", CircularEaseOut},
    {"CircInOut", CircularEaseInOut},      {"ExpoIn", ExponentialEaseIn},       {"ExpoOut", ExponentialEaseOut},
    {"ExpoInOut", ExponentialEaseInOut},   {"ElasticIn", ElasticEaseIn},        {"ElasticOut", ElasticEaseOut},
    {"ElasticInOut", ElasticEaseInOut},    {"BackIn", BackEaseIn},              {"BackOut", BackEaseOut},
    {"BackInOut", BackEaseInOut},          {"BounceIn", BounceEaseIn},          {"BounceOut", BounceEaseOut},
    {"BounceInOut", BounceEaseInOut},
};

}  // namespace

TEST(Easing, EveryCurveRunsFromZeroToOneAndIsContinuousAtItsMiddle)
{
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // The single-precision pi leaves an error of about 1e-7 on the sine-based curves.
        EXPECT_NEAR(c.f(0.0), 0.0, 1e-6);
        EXPECT_NEAR(c.f(1.0), 1.0, 1e-6);
        // The in-out curves switch formulas at one half (the circular one with an infinite slope).
        EXPECT_NEAR(c.f(0.5 - 1e-12), c.f(0.5), 1e-5);
    }
    // These use exact equality, not the 1e-6 tolerance, so the exponential curves must hit their
    // endpoints exactly.
    EXPECT_EQ(ExponentialEaseIn(0.0), 0.0);
    EXPECT_EQ(ExponentialEaseOut(1.0), 1.0);
    EXPECT_EQ(ExponentialEaseInOut(0.0), 0.0);
    EXPECT_EQ(ExponentialEaseInOut(1.0), 1.0);
    // Worked value: at p = 0.75 the second half of the curve gives -2 * 0.5625 + 3 - 1 = 0.875.
    EXPECT_DOUBLE_EQ(QuadraticEaseInOut(0.75), -2 * 0.5625 + 3 - 1);
    EXPECT_GT(BackEaseOut(0.8), 1.0);   // overshoots
    EXPECT_LT(BackEaseIn(0.2), 0.0);    // pulls back first
}

TEST(Easing, BounceIsContinuousAtItsBreakpoints)
{
    // nextafter toward 0 gives the largest double below p, so each pair straddles one boundary
    // between the pieces of the bounce.
    for (double p : {4 / 11.0, 8 / 11.0, 0.9}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(BounceEaseOut(std::nextafter(p, 0.0)), BounceEaseOut(p), 1e-9);
    }
    // At 4/11 and 8/11 the out curve touches 1, which is where a bounce meets the ground.
    EXPECT_NEAR(BounceEaseOut(4 / 11.0), 1.0, 1e-12);
    EXPECT_NEAR(BounceEaseOut(8 / 11.0), 1.0, 1e-12);
}

TEST(Easing, CircularOutsideTheRangeIsNotANumber)
{
    // Input past 1 is not clamped; the test expects NaN rather than an end value.
    EXPECT_TRUE(std::isnan(CircularEaseIn(2.0)));
}
