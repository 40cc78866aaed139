// A dense path painted from coverage masks gives the bytes of filling and stroking it directly.
#include "chart/PathMasks.h"
#include "surface/ClipBoxSurface.h"
#include "surface/GSurface.h"

#include "../support/DenseRings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

TEST(PathMasks, PaintsTheBytesOfDrawingThePath)
{
    const int w = 300, h = 200;
    GPathStorage path = DenseRings(150, w, h);
    ASSERT_GE(path.size(), PathMasks::kMinVertices);
    struct Case {
        const char* what;
        RECT area;
        bool fill, outline;
        int width;
        PenType pen;
        GColor fillColour, outlineColour;
    };
    const GColor blue(0x12, 0x45, 0x78, 200), dark(0x23, 0x56, 0x89, 100);
    const std::vector<Case> cases = {
        {"fill and outline over the whole picture", {0, 0, w, h}, true, true, 2, PenSolid, blue, dark},
        {"within a smaller area", {40, 30, 250, 170}, true, true, 3, PenSolid, blue, dark},
        {"fill only, opaque", {0, 0, w, h}, true, false, 1, PenSolid, GColor(10, 200, 30, 255), dark},
        {"a dashed outline only", {0, 0, w, h}, false, true, 1, PenDash, blue, GColor(200, 0, 0, 180)},
        {"fill and a dashed outline", {0, 0, w, h}, true, true, 2, PenDash, blue, GColor(200, 0, 0, 180)},
    };
    for (const Case& c : cases) {
        SurfacePicture direct(w, h), masked(w, h);
        {
            ClipBoxSurface clip(&direct.surface, &c.area, 0);
            LineStyle style{c.pen, LineCapButt, 0, 0};
            PathTransInfo info;
            info.path = &path;
            if (c.fill)
                direct.surface.FillPath(info, c.fillColour, 0);
            if (c.outline)
                direct.surface.DrawPath(info, c.outlineColour, c.width, &style);
        }
        PathMasks masks;
        const LineStyle style{c.pen, LineCapButt, 0, 0};
        const GColor* fill = c.fill ? &c.fillColour : nullptr;
        const GColor* outline = c.outline ? &c.outlineColour : nullptr;
        // The first paint of a box makes the masks when the surface sums them densely (solid
        // outlines); a dashed outline is left to the caller once, and the second paint makes it.
        const bool dense = c.pen == PenSolid;
        if (!dense) {
            EXPECT_FALSE(masks.Paint(&masked.surface, path, c.area, fill, outline, c.width, style)) << c.what;
        }
        for (int paint = 0; paint < 2; ++paint) {
            SurfacePicture again(w, h);
            ClipBoxSurface clip(&again.surface, &c.area, 0);
            ASSERT_TRUE(masks.Paint(&again.surface, path, c.area, fill, outline, c.width, style)) << c.what;
            EXPECT_TRUE(again.bytes == direct.bytes) << c.what << ", paint " << paint;
        }
    }
}

TEST(PathMasks, LeavesToTheCallerWhatMasksCannotPaint)
{
    GPathStorage dense = DenseRings(150, 300, 200), small = DenseRings(20, 300, 200);
    const GColor colour(0, 0, 0, 255);
    const LineStyle style;
    const RECT area{0, 0, 300, 200};
    struct Case {
        const char* what;
        GPathStorage* path;
        double ratio;
    };
    for (const Case& c : {Case{"a path of few vertices", &small, 1}, Case{"a pixel ratio of 2", &dense, 2}}) {
        SurfacePicture picture(300, 200);
        picture.surface.SetPixelRatio(c.ratio);
        PathMasks masks;
        for (int paint = 0; paint < 3; ++paint)
            EXPECT_FALSE(masks.Paint(&picture.surface, *c.path, area, &colour, nullptr, 1, style)) << c.what;
        EXPECT_EQ(masks.Box().right, 0) << c.what;  // nothing made
    }
    // A dashed outline is not summed densely: moving the area makes the next paint draw directly
    // again, and so does invalidating.
    SurfacePicture picture(300, 200);
    PathMasks masks;
    const LineStyle dashed{PenDash, LineCapButt, 0, 0};
    EXPECT_FALSE(masks.Paint(&picture.surface, dense, area, &colour, &colour, 1, dashed));
    EXPECT_TRUE(masks.Paint(&picture.surface, dense, area, &colour, &colour, 1, dashed));
    EXPECT_FALSE(masks.Paint(&picture.surface, dense, RECT{0, 0, 299, 200}, &colour, &colour, 1, dashed));
    masks.Invalidate();
    EXPECT_FALSE(masks.Paint(&picture.surface, dense, RECT{0, 0, 299, 200}, &colour, &colour, 1, dashed));
    // An outline of no width is the caller's to draw (or not).
    EXPECT_FALSE(masks.Paint(&picture.surface, dense, area, nullptr, &colour, 0, style));
}
