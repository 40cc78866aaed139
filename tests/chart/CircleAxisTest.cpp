/*
 * Tests of CircleAxis, which take attributes as name and value strings through
 * ShellCoordinateAttribute, place the dial with OnCalcAxisPosition and paint to a RecordingSurface
 * whose recorded calls are then filtered. Ticks are told apart only by colour, since Dial gives
 * minor and major ticks their own colours, and labels are the texts of the PaintTextOut calls.
 * Tests that change attributes apply them before Dial, which computes the position as its last
 * step.
 */
#include "chart/CircleAxis.h"

#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// These must match the colours written in Dial's "colors" string, because Ticks compares each
// DrawPath call's colour against them exactly.
constexpr uint32_t kMinor = 0x020202, kMajor = 0x030303;

void Apply(CircleAxis& axis, const char* name, const char* value)
{
    axis.ShellCoordinateAttribute(name, value, nullptr);
}

// A dial of radius 100 centred at (200, 150) with distinct tick colours.
void Dial(CircleAxis& axis)
{
    Apply(axis, "cx", "200");
    Apply(axis, "cy", "150");
    Apply(axis, "r", "100");
    Apply(axis, "colors", "tickMinor:#020202;tickMajor:#030303");
    // The centre (200, 150) is the middle of this 400 by 300 rectangle, and the radius of 100
    // keeps the whole circle inside it.
    axis.OnCalcAxisPosition(RECT{0, 0, 400, 300});
}

std::vector<RecordingSurface::Call> Ticks(const RecordingSurface& s, uint32_t colour)
{
    std::vector<RecordingSurface::Call> out;
    // Calls stay in the order they were recorded, which the full-turn test relies on when it
    // expects majors at k times 72 degrees.
    for (const auto& call : s.Of("DrawPath"))
        if (call.colour == colour)
            out.push_back(call);
    return out;
}

std::vector<std::string> Labels(const RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& call : s.Of("PaintTextOut"))
        out.push_back(call.text);
    return out;
}

// The screen angle of a tick's outer point as seen from the centre, in degrees 0..360.
double TickDegrees(const RecordingSurface::Call& tick)
{
    // Screen y grows downward, so straight up reads as 270: the point (200, 50) gives atan2(-100,
    // 0) = -90, shifted to 270.
    double a = std::atan2(tick.points[0].y - 150, tick.points[0].x - 200) / kDegree;
    return a < 0 ? a + 360 : a;
}

}  // namespace

TEST(CircleAxis, RangeAngleSetsStartAndSweepAndSetRadianStartKeepsTheSweep)
{
    struct Case {
        const char* name;
        const char* value;
        double start, sweep;  // degrees
    };
    // The start is measured from the top, clockwise; an end below the start gains whole turns.
    const Case cases[] = {
        {"the default dial", "-120,120", -120, 240},
        {"a full turn", "0,360", 0, 360},
        {"end below start", "90,-90", 90, 180},
        {"end far below start", "0,-100000", 0, 80},
        {"equal ends change nothing", "30,30", -120, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleAxis axis;
        Apply(axis, "range-angle", c.value);
        // The origin is the start measured from +x on screen rather than from the top, so
        // "-120,120" gives -210 degrees with a sweep of 240.
        EXPECT_NEAR(axis.GetAngleOrigin(), (c.start - 90) * kDegree, 1e-9);
        // "0,-100000" gains 278 whole turns of 360, which is 100080, leaving an end of 80 and so a
        // sweep of 80.
        EXPECT_NEAR(axis.GetSweep(), c.sweep * kDegree, 1e-9);
        // Zero puts the origin straight up at -90 degrees while the sweep stays as parsed.
        axis.SetRadianStart(0);
        EXPECT_NEAR(axis.GetAngleOrigin(), -90 * kDegree, 1e-9);
        EXPECT_NEAR(axis.GetSweep(), c.sweep * kDegree, 1e-9);
    }
}

TEST(CircleAxis, TransformPlacesValuesOnTheArcAndPercentsOfTheRadius)
{
    ScopedPointScale scale(1.0);
    CircleAxis axis;
    Dial(axis);
    struct Case {
        double value, percent, x, y;
    };
    // Default dial: 0 at -120 degrees from the top, 100 at +120, 50 straight up.
    const Case cases[] = {
        {50, 100, 200, 50},
        {50, 50, 200, 100},
        {0, 100, 200 - 100 * std::sin(120 * kDegree), 150 + 50},
        {100, 100, 200 + 100 * std::sin(120 * kDegree), 150 + 50},
        {0, 0, 200, 150},
    };
    for (const Case& c : cases) {
        double x = c.value, y = c.percent;
        // The value goes in x and the percent of the radius in y, and both are replaced by pixels:
        // 0 sits 120 degrees left of the top, where cos 120 = -0.5 drops y to 150 + 50.
        axis.Transform(&x, &y);
        EXPECT_NEAR(x, c.x, 1e-6);
        EXPECT_NEAR(y, c.y, 1e-6);
    }
    EXPECT_EQ(axis.GetCenterPixel().x, 200);
    EXPECT_EQ(axis.GetRadiusPixel(), 100);
    double out[2] = {0, 0};
    // A point 50 px straight above the centre reads back as an angle of -90 and a radial value of
    // 50.
    axis.GetCoordinateValue(200, 100, out, 2);
    EXPECT_NEAR(out[0], -90, 1e-9);
    EXPECT_NEAR(out[1], 50, 1e-9);
}

TEST(CircleAxis, AFullTurnLabelsTwentyToHundredWithoutZero)
{
    ScopedPointScale scale(1.0);
    CircleAxis axis;
    Apply(axis, "range-angle", "0,360");
    Apply(axis, "range", "0,100");
    Dial(axis);
    RecordingSurface s(400, 300);
    axis.OnPaintChart(&s, nullptr);
    // On a full turn 0 and 100 fall at the same angle, and only 100 gets a label.
    EXPECT_EQ(Labels(s), (std::vector<std::string>{"20", "40", "60", "80", "100"}));
    // Majors every 20 of 100 = 72 degrees, from the top (270 on screen).
    const auto majors = Ticks(s, kMajor);
    ASSERT_EQ(majors.size(), 6u);
    for (size_t k = 0; k < majors.size(); ++k)
        EXPECT_NEAR(std::fmod(TickDegrees(majors[k]) - 270 + 720, 360), std::fmod(k * 72.0, 360), 1e-3) << k;
    EXPECT_EQ(s.Of("Arc").size(), 1u);
    EXPECT_EQ(s.Of("FillEllipse").size(), 1u);  // the centre point
}

TEST(CircleAxis, NoMinorTickUnderAMajorOneWhenBothSitAlike)
{
    ScopedPointScale scale(1.0);
    struct Case {
        const char* name;
        const char* minorType;
        size_t minors;
    };
    // 0..100 at precision 1 and 4 a minor step: 26 positions, 6 of them major.
    const Case cases[] = {
        {"same side", "inside", 20},
        {"other side", "outside", 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleAxis axis;
        Apply(axis, "minor-style", (std::string("type:") + c.minorType).c_str());
        Dial(axis);
        RecordingSurface s(400, 300);
        axis.OnPaintChart(&s, nullptr);
        // With minors on the majors' side, the 6 positions that hold a major draw no minor, so 26
        // - 6 = 20.
        EXPECT_EQ(Ticks(s, kMinor).size(), c.minors);
        EXPECT_EQ(Ticks(s, kMajor).size(), 6u);
        if (std::string(c.minorType) != "inside")
            continue;
        // The remaining minors must all lie more than a degree from every major.
        for (const auto& minor : Ticks(s, kMinor))
            for (const auto& major : Ticks(s, kMajor))
                EXPECT_GT(std::fabs(TickDegrees(minor) - TickDegrees(major)), 1.0);
    }
}

TEST(CircleAxis, TickPositionsAndWidthsFromTheStyles)
{
    ScopedPointScale scale(1.0);
    CircleAxis axis;
    Apply(axis, "major-style", "type:outside;length:12;step:2");
    Apply(axis, "minor-style", "type:none");
    Apply(axis, "sapce-baseline", "4");
    Apply(axis, "arc-size", "6");
    Dial(axis);
    RecordingSurface s(400, 300);
    axis.OnPaintChart(&s, nullptr);
    EXPECT_TRUE(Ticks(s, kMinor).empty());
    const auto majors = Ticks(s, kMajor);
    ASSERT_EQ(majors.size(), 13u);  // a label every 8: 0 .. 96
    // Outside: from b + h + baseline = 100 + 3 + 4 out by 12.
    const auto& first = majors.front();
    EXPECT_NEAR(std::hypot(first.points[0].x - 200, first.points[0].y - 150), 107, 1e-3);
    // The outer end is 107 + 12 = 119, the major length past the start.
    EXPECT_NEAR(std::hypot(first.points[1].x - 200, first.points[1].y - 150), 119, 1e-3);
    EXPECT_EQ(Labels(s).back(), "96");
}

TEST(CircleAxis, StepsAndPrecisionsThatWouldNeverEndAreRefusedOrCapped)
{
    ScopedPointScale scale(1.0);
    struct Case {
        const char* name;
        const char* attribute;
        const char* value;
        size_t minorsAtMost;  // tick paths of the minor colour
        size_t labels;
    };
    const Case cases[] = {
        {"step 0 keeps 4", "minor-style", "step:0", 20, 6},
        {"a negative step keeps 4", "major-style", "step:-3", 20, 6},
        {"precision 0 paints nothing", "precision", "0", 0, 0},
        {"a tiny precision is capped", "precision", "1e-300", CircleAxis::kMaxTicks + 1, CircleAxis::kMaxTicks + 1},
        {"a negative precision takes the span's sign", "precision", "-1", 20, 6},
        {"not a number", "precision", "nan", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleAxis axis;
        Apply(axis, c.attribute, c.value);
        Dial(axis);
        RecordingSurface s(400, 300);
        axis.OnPaintChart(&s, nullptr);
        EXPECT_LE(Ticks(s, kMinor).size(), c.minorsAtMost);
        EXPECT_EQ(Labels(s).size(), c.labels);
        // The counts read back as 4 minor and 5 major in every case, whatever step or precision
        // the case set.
        EXPECT_EQ(axis.GetTickMarkCount(TickMark_Minor), 4);
        EXPECT_EQ(axis.GetTickMarkCount(TickMark_Major), 5);
    }
    // A reversed range counts down from its minimum.
    CircleAxis reversed;
    Apply(reversed, "range", "100,0");
    Apply(reversed, "precision", "1");
    Dial(reversed);
    RecordingSurface s(400, 300);
    reversed.OnPaintChart(&s, nullptr);
    // Labels come in painting order, from the range's first value of 100 down to 0.
    EXPECT_EQ(Labels(s), (std::vector<std::string>{"100", "80", "60", "40", "20", "0"}));
}
