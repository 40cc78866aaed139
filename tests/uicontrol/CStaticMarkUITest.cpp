/*
 * Checks the static mark control by setting its attributes through ShellAttribute and painting it.
 * The result is read either from the raw pixels of a GSurface over a byte buffer or from the calls
 * logged by a RecordingSurface. Every test opens a RegistryScope, and the painting tests fix the
 * point scale at 1.0 so that an "r" value maps straight to pixels. The tests cover the shape
 * picked by mark-type, how "r" is parsed and clamped, the border phase, and which source controls
 * CloneAttribute copies from.
 */
#include "uicontrol/CStaticMarkUI.h"

#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "surface/GSurface.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

// Each shape of size 10 centred in a 40 x 40 mark: a pixel inside the shape is inked, one that
// only a neighbouring shape would cover stays white (centre (20, 20); the triangles have side
// 20 and their centroid on the centre).
TEST(CStaticMarkUI, EachShapeInksItsOwnOutline)
{
    struct Case {
        const char* type;
        POINT inked;
        POINT blank;
    };
    const Case cases[] = {
        {"triangle", {13, 24}, {13, 14}},
        {"triangle-down", {13, 16}, {13, 26}},
        {"triangle-left", {16, 13}, {26, 13}},
        {"triangle-right", {24, 13}, {14, 13}},
        {"rect", {11, 11}, {8, 8}},
        {"circle", {14, 14}, {12, 12}},
        {"diamond", {20, 12}, {14, 14}},
        {"cross", {13, 13}, {20, 13}},
        {"star", {20, 20}, {11, 11}},
        {"none", {-1, -1}, {20, 20}},
    };
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CStaticMarkUI mark;
        mark.MoveControl(0, 0, 40, 40, 0);
        mark.ShellAttribute("r", "10");
        mark.ShellAttribute("mark-color", "#000000");
        mark.ShellAttribute("mark-type", c.type);
        // Filling with 0xFF makes every pixel the mark does not touch white. The buffer is 40 * 40
        // * 4 = 6400 bytes with a stride of 160.
        std::vector<unsigned char> bytes(40 * 40 * 4, 0xFF);
        GSurface surface(bytes.data(), 40, 40, 40 * 4, 32, nullptr);
        mark.DoPaint(&surface, nullptr);
        // Reads byte 2 of the pixel's four bytes. For (13, 24) that is (24 * 40 + 13) * 4 + 2 =
        // 3906. Black ink leaves 0 there, so a value below 128 counts as inked and 255 as
        // untouched.
        auto red = [&](POINT p) { return bytes[(size_t(p.y) * 40 + p.x) * 4 + 2]; };
        // The "none" case has x = -1 for its inked point, so only the blank check runs, and its
        // blank point is the centre: nothing may be drawn at all.
        if (c.inked.x >= 0) {
            EXPECT_LT(red(c.inked), 128);
        }
        EXPECT_EQ(red(c.blank), 255);
    }
}

TEST(CStaticMarkUI, AttributesKeepTheShapeForUnknownWordsAndTruncateTheSize)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    CStaticMarkUI mark;
    // A new mark starts as a triangle, and a word that names no known shape leaves the previous
    // shape in place rather than resetting it.
    EXPECT_EQ(mark.GetMarkStyle(), MarkShapeTriangle);
    mark.ShellAttribute("mark-type", "hexagon");
    EXPECT_EQ(mark.GetMarkStyle(), MarkShapeTriangle);
    mark.ShellAttribute("mark-type", "circle");
    // "7.8" is cut to 7 rather than rounded. The recorded ellipse is then twice that wide, 14, and
    // centred on the 40-pixel control, so its left and right average to 20.
    mark.ShellAttribute("r", "7.8");
    mark.MoveControl(0, 0, 40, 40, 0);
    RecordingSurface surface(40, 40);
    mark.DoPaint(&surface, nullptr);
    const auto circles = surface.Of("FillEllipse");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].rect.right - circles[0].rect.left, 14) << "size 7";
    EXPECT_EQ((circles[0].rect.left + circles[0].rect.right) / 2, 20);

    // Out-of-range sizes are clamped: a huge value is capped at kMaxMarkSize, and a negative one
    // becomes 0.
    mark.ShellAttribute("r", "1e300");
    EXPECT_EQ(mark.GetMarkSize(), CStaticMarkUI::kMaxMarkSize);
    mark.ShellAttribute("r", "-3");
    EXPECT_EQ(mark.GetMarkSize(), 0.0);
}

// The border phase outlines the mark in the mark colour; it runs when the border is shown.
TEST(CStaticMarkUI, TheBorderPhaseOutlinesTheMark)
{
    RegistryScope registry;
    ScopedPointScale scale(1.0);
    CStaticMarkUI mark;
    mark.MoveControl(0, 0, 40, 40, 0);
    mark.ShellAttribute("mark-type", "rect");
    mark.ShellAttribute("mark-color", "#0000FF");
    RecordingSurface surface(40, 40);
    // DoPaintBorder returns 1 when it drew the outline. The colour "#0000FF" comes back as
    // 0xFF0000 in the low 24 bits, so the string's first and last byte pairs swap places in the
    // stored value.
    EXPECT_EQ(mark.DoPaintBorder(&surface, nullptr), 1);
    const auto outlines = surface.Of("Rect");
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].colour & 0xFFFFFF, 0xFF0000u);
}

TEST(CStaticMarkUI, CloneCopiesOnlyFromAnotherMark)
{
    RegistryScope registry;
    CStaticMarkUI mark;
    mark.ShellAttribute("mark-type", "star");
    mark.ShellAttribute("r", "9");
    mark.ShellAttribute("mark-color", "#102030");
    CStaticMarkUI copy;
    // CloneAttribute takes shape, size and colour from another mark. Given a CLabelUI, it copies
    // nothing, and the target keeps its default triangle.
    copy.CloneAttribute(&mark);
    EXPECT_EQ(copy.GetMarkStyle(), MarkShapeStar);
    EXPECT_EQ(copy.GetMarkSize(), 9.0);
    EXPECT_EQ(copy.GetMarkColor(), mark.GetMarkColor());
    CLabelUI label;
    CStaticMarkUI untouched;
    untouched.CloneAttribute(&label);
    EXPECT_EQ(untouched.GetMarkStyle(), MarkShapeTriangle);
}
