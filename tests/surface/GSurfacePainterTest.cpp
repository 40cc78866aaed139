/*
 * Checks that the base GSurfacePainter keeps no font, even after one is selected, and measures
 * every text as 0 x 0.
 */
#include "surface/GSurfacePainter.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(GSurfacePainter, BasePainterMeasuresNothingAndKeepsNoFont)
{
    GSurfacePainter painter;
    EXPECT_EQ(painter.GetPainterCurrentFont(), nullptr);
    EXPECT_EQ(painter.SelectPainterFont(reinterpret_cast<GFont*>(&painter)), nullptr);
    EXPECT_EQ(painter.GetPainterCurrentFont(), nullptr);
    SIZE a = painter.GetTextSizeA("abc", 3), w = painter.GetTextSizeW(u"abc", 3), p = painter.GetTextSize("", 0);
    EXPECT_EQ(a.cx | a.cy | w.cx | w.cy | p.cx | p.cy, 0);
}
