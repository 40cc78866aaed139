/*
 * Checks the defaults a new pen starts with, how its width follows the global point scale, how a
 * pen attribute string of name:value items sets type, colour and width, and how ParserLineMode
 * maps words to line modes.
 */
#include "graphics/GPenInfo.h"

#include "foundation/GlobalScale.h"

#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <climits>

using namespace TNC;

namespace {

// The colour a new pen reports, and the one that cases which leave the colour alone expect back.
const GColor kDefaultColour(12, 142, 56, 200);

}  // namespace

TEST(GPenInfo, StartsAsAThinGreenSolidPenAndScalesItsWidthRounded)
{
    GStyleLine line;
    EXPECT_EQ(line.GetLineType(), PenSolid);
    EXPECT_EQ(line.GetLineColor(), kDefaultColour);
    EXPECT_EQ(line.GetLineWidth(0), 2);
    EXPECT_EQ(line.GetLineMode(), LineModeBSpline);
    EXPECT_EQ(line.IsFillAreaPath(), 1);

    // GetLineWidth(1) returns the stored width scaled and rounded, so 3 × 1.5 = 4.5 gives 5, while
    // GetLineWidth(0) returns the stored 3.
    ScopedPointScale scale(1.5);
    line.SetLineWidth(3);
    EXPECT_EQ(line.GetLineWidth(1), 5);  // 4.5 rounds away from zero
    EXPECT_EQ(line.GetLineWidth(0), 3);
}

TEST(GPenInfo, PenAttributeAppliesItsItems)
{
    struct Case {
        const char* name;
        const char* value;
        PenType type;
        GColor colour;
        int width;
    };
    // Every case starts from a dotted pen of the default colour and width 2.
    const Case cases[] = {
        {"Pen", "size:4", PenDot, kDefaultColour, 4},
        {"pen", "size:2;color:#FF0000;type:dash", PenDash, GColor(255, 0, 0, 255), 2},
        {"PEN", "SIZE:7.9,3;Color:#80102030;TYPE:Dash-Dot", PenDashDot, GColor(0x10, 0x20, 0x30, 127), 7},
        {"pen", "shade:3;size:5", PenDot, kDefaultColour, 5},
        {"pen", "type:zigzag", PenSolid, kDefaultColour, 2},
        {"pen", "size:1e30", PenDot, kDefaultColour, INT_MAX},
        // Left alone: another attribute, a colour that does not parse, a size without a number.
        {"border", "size:4;color:#FF0000;type:dash", PenDot, kDefaultColour, 2},
        {"pen", "color:nonsense", PenDot, kDefaultColour, 2},
        {"pen", "size:;color:", PenDot, kDefaultColour, 2},
        {"pen", "size:abc", PenDot, kDefaultColour, 2},
        {"pen", "", PenDot, kDefaultColour, 2},
    };
    // Names and type words match in any case. A size is cut to an int: 7.9 gives 7 and 1e30 gives
    // INT_MAX. An unknown type word resets the pen to solid, and an unknown item name is skipped.
    // A colour or size that does not parse leaves the value unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        GPenInfo pen;
        pen.SetLineType(PenDot);
        pen.ShellAttributePen(c.name, c.value);
        EXPECT_EQ(pen.GetLineType(), c.type);
        EXPECT_EQ(pen.GetLineColor(), c.colour);
        EXPECT_EQ(pen.GetLineWidth(0), c.width);
    }
}

TEST(GStyleLine, LineModeWordsIgnoreCaseAndAnythingElseIsNoLine)
{
    const struct {
        const char* word;
        LineMode mode;
    } cases[] = {{"step", LineModeStep}, {"LINE", LineModeLine}, {"BSpline", LineModeBSpline},
                 {"spline", LineModeNone}, {"line ", LineModeNone}, {"", LineModeNone}, {nullptr, LineModeNone}};
    // Only exact words match, so a trailing space, an empty string and a null pointer all give
    // LineModeNone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(null)");
        EXPECT_EQ(ParserLineMode(c.word), c.mode);
    }
}
