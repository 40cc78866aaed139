// The easing curves. Pi is the single-precision value on purpose: the curves' published values
// (and their small errors at the end points) are those of that constant.
#include "framework/Easing.h"

#include <cmath>

namespace {
// Every sine, cosine, elastic and back curve below takes its pi from here, so changing this value
// moves their end-point results.
constexpr double kPi = double(3.14159265358979f);
constexpr double kHalfPi = kPi / 2;

// f³ − f·sin(fπ) is 0 at f = 0 and nearly 1 at f = 1, and dips below zero between them; for
// example, f = 0.5 gives 0.125 − 0.5 = −0.375, the backward swing.
double BackCurve(double f) { return f * f * f - f * std::sin(f * kPi); }
}  // namespace

extern "C" {

double LinearInterpolation(double p) { return p; }

double QuadraticEaseIn(double p) { return p * p; }
double QuadraticEaseOut(double p) { return -(p * (p - 2)); }
// The halves meet at p = 0.5: 2·0.25 = 0.5 and −0.5 + 2 − 1 = 0.5.
double QuadraticEaseInOut(double p) { return p < 0.5 ? 2 * p * p : (-2 * p * p) + (4 * p) - 1; }

double CubicEaseIn(double p) { return p * p * p; }
double CubicEaseOut(double p)
{
    const double f = p - 1;
    return f * f * f + 1;
}
double CubicEaseInOut(double p)
{
    if (p < 0.5)
        return 4 * p * p * p;
    const double f = 2 * p - 2;
    return 0.5 * f * f * f + 1;
}

double QuarticEaseIn(double p) { return p * p * p * p; }
double QuarticEaseOut(double p)
{
    const double f = p - 1;
    // f³·(1 − p) equals −f⁴, so this is 1 − (p − 1)⁴; p = 0.5 gives 0.9375.
    return f * f * f * (1 - p) + 1;
}
double QuarticEaseInOut(double p)
{
    if (p < 0.5)
        return 8 * p * p * p * p;
    const double f = p - 1;
    return -8 * f * f * f * f + 1;
}

double QuinticEaseIn(double p) { return p * p * p * p * p; }
double QuinticEaseOut(double p)
{
    const double f = p - 1;
    return f * f * f * f * f + 1;
}
double QuinticEaseInOut(double p)
{
    if (p < 0.5)
        return 16 * p * p * p * p * p;
    const double f = 2 * p - 2;
    return 0.5 * f * f * f * f * f + 1;
}

double SineEaseIn(double p) { return std::sin((p - 1) * kHalfPi) + 1; }
double SineEaseOut(double p) { return std::sin(p * kHalfPi); }
double SineEaseInOut(double p) { return 0.5 * (1 - std::cos(p * kPi)); }

double CircularEaseIn(double p) { return 1 - std::sqrt(1 - p * p); }
double CircularEaseOut(double p) { return std::sqrt((2 - p) * p); }
double CircularEaseInOut(double p)
{
    if (p < 0.5)
        return 0.5 * (1 - std::sqrt(1 - 4 * (p * p)));
    // Inside the root, p = 0.5 gives 0 and a result of 0.5, and p = 1 gives 1 and a result of 1,
    // so this half joins the first one.
    return 0.5 * (std::sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}

// 2^(10(p − 1)) is 2⁻¹⁰, not 0, at p = 0, so that end is returned exactly; ExponentialEaseOut does
// the same at p = 1.
double ExponentialEaseIn(double p) { return p == 0.0 ? p : std::pow(2, 10 * (p - 1)); }
double ExponentialEaseOut(double p) { return p == 1.0 ? p : 1 - std::pow(2, -10 * p); }
double ExponentialEaseInOut(double p)
{
    if (p == 0.0 || p == 1.0)
        return p;
    if (p < 0.5)
        return 0.5 * std::pow(2, (20 * p) - 10);
    return -0.5 * std::pow(2, (-20 * p) + 10) + 1;
}

// At p = 1 the sine's angle is 6.5π, giving about 1, while the power of two shrinks the earlier
// swings toward p = 0.
double ElasticEaseIn(double p) { return std::sin(13 * kHalfPi * p) * std::pow(2, 10 * (p - 1)); }
double ElasticEaseOut(double p) { return std::sin(-13 * kHalfPi * (p + 1)) * std::pow(2, -10 * p) + 1; }
double ElasticEaseInOut(double p)
{
    if (p < 0.5)
        return 0.5 * std::sin(13 * kHalfPi * (2 * p)) * std::pow(2, 10 * ((2 * p) - 1));
    return 0.5 * (std::sin(-13 * kHalfPi * ((2 * p - 1) + 1)) * std::pow(2, -10 * (2 * p - 1)) + 2);
}

double BackEaseIn(double p) { return BackCurve(p); }
double BackEaseOut(double p) { return 1 - BackCurve(1 - p); }
double BackEaseInOut(double p)
{
    if (p < 0.5)
        return 0.5 * BackCurve(2 * p);
    return 0.5 * (1 - BackCurve(1 - (2 * p - 1))) + 0.5;
}

double BounceEaseOut(double p)
{
    // Four parabolas, each ending at 1: 121p²/16 is 1 at p = 4/11, and the last piece gives 270/25
    // − 513/25 + 268/25 = 1 at p = 1.
    if (p < 4 / 11.0)
        return (121 * p * p) / 16.0;
    if (p < 8 / 11.0)
        return (363 / 40.0 * p * p) - (99 / 10.0 * p) + 17 / 5.0;
    if (p < 9 / 10.0)
        return (4356 / 361.0 * p * p) - (35442 / 1805.0 * p) + 16061 / 1805.0;
    return (54 / 5.0 * p * p) - (513 / 25.0 * p) + 268 / 25.0;
}
double BounceEaseIn(double p) { return 1 - BounceEaseOut(1 - p); }
double BounceEaseInOut(double p)
{
    if (p < 0.5)
        return 0.5 * BounceEaseIn(p * 2);
    // At p = 0.5 both halves give 0.5: 0.5·BounceEaseIn(1) is 0.5·1, and 0.5·BounceEaseOut(0) +
    // 0.5 is 0 + 0.5.
    return 0.5 * BounceEaseOut(p * 2 - 1) + 0.5;
}
}
