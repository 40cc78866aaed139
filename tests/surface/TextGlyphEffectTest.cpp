/*
 * Checks ShellTextGlyphEffect, which reads one named attribute into a TransAlongSinglePath, and
 * generate_along_with_single_path, which bends a source path along a guide path. The first test
 * feeds name and value pairs, with names in mixed case, and checks that alignment gains bits while
 * distance and position change only for their own names. The second test puts the source, the
 * guide and three attributes on one info and generates the bent path. It then compares every
 * vertex with its source vertex, shifted along and across the guide and turned onto the guide's
 * direction.
 */
#include "surface/TextGlyphEffect.h"

#include "graphics/GFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TNC;

TEST(TextGlyphEffect, NamedAttributesSetOneMemberIgnoringCase)
{
    struct Case {
        const char* name;
        const char* value;
        uint32_t alignment;
        int distance;
        double position;
    } cases[] = {
        {"glyph-align", "bottom", 0x1 | 0x8, 0, 0},
        {"TEXT-ALIGN", "vcenter", 0x1 | 0x4, 0, 0},
        {"Distance", "-7", 0x1, -7, 0},
        {"position", "0.25", 0x1, 0, 0.25},
        {"offset", "9", 0x1, 0, 0},
        {"", "9", 0x1, 0, 0},
    };
    // Each case starts from a fresh info, so the expected values hold for one attribute alone;
    // "offset" and the empty name leave all three members as they were set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransAlongSinglePath info;
        info.alignment = 0x1;  // kept: the words add to what is there
        ShellTextGlyphEffect(info, c.name, c.value);
        EXPECT_EQ(info.alignment, c.alignment);
        EXPECT_EQ(info.distance, c.distance);
        EXPECT_DOUBLE_EQ(info.position, c.position);
    }
}

TEST(TextGlyphEffect, GlyphsBentAlongADiagonalGuideLieAlongIt)
{
    GFont font;
    font.CreateFontObject("DejaVu Sans", 20, 0);
    GPathStorage glyphs;
    ASSERT_GT(font.GetTextGlyph(glyphs, "HI", -1, 0), 0);  // straight outlines: nothing to flatten

    // A guide of length 500 along (0.6, 0.8); across it is (-0.8, 0.6).
    GPathStorage guide;
    guide.PathMoveTo(0, 0);
    guide.PathLineTo(300, 400);

    TransAlongSinglePath info;
    info.source = &glyphs;
    info.guide = &guide;
    ShellTextGlyphEffect(info, "text-align", "bottom");
    ShellTextGlyphEffect(info, "distance", "5");
    ShellTextGlyphEffect(info, "position", "0.5");

    GPathStorage bent;
    // Generating fills info.baseLength, which is checked below against the width of the source
    // glyphs.
    bent.generate_along_with_single_path(info);

    BoundRect box = glyphs.PathBox(0, false);
    EXPECT_DOUBLE_EQ(info.baseLength, box.maxX - box.minX);
    // With position 0.5 on a guide of length 500 the text's middle sits at 250, so its left edge
    // moves by 250 - baseLength / 2 along the guide.
    double shift = 500 * 0.5 - info.baseLength / 2;
    // Bottom alignment puts the text across the guide by the distance 5 plus its truncated height
    // plus 2; a height of 14.6 gives 5 + trunc(16.6) = 21.
    double offset = 5 + std::trunc(box.maxY - box.minY + 2);

    std::vector<double> source, out;
    auto collect = [](GPathStorage& p, std::vector<double>& xy) {
        double x, y;
        unsigned cmd;
        p.rewind(0);
        while ((cmd = p.vertex(&x, &y)) != PathCmdStop)
            if (IsVertexCommand(cmd))
                xy.insert(xy.end(), {x, y});
    };
    collect(glyphs, source);
    collect(bent, out);
    // The test expects one bent vertex for each source vertex, so the two lists pair up index by
    // index.
    ASSERT_EQ(out.size(), source.size());
    ASSERT_FALSE(out.empty());
    for (size_t i = 0; i < out.size(); i += 2) {
        SCOPED_TRACE(i / 2);
        // A point (along, across) maps to along * (0.6, 0.8) + across * (-0.8, 0.6), which is the
        // guide's direction plus its normal.
        double along = source[i] + shift, across = source[i + 1] + offset;
        EXPECT_NEAR(out[i], 0.6 * along - 0.8 * across, 1e-3);  // the path keeps floats
        EXPECT_NEAR(out[i + 1], 0.8 * along + 0.6 * across, 1e-3);  // the path keeps floats
    }
}
