// Grids cut their inner rectangle into equal cells in rows of a column count; circles put their
// children on a circle around the centre, the first one step clockwise from the x axis.
#include "framework/CLayoutCircle.h"
#include "framework/CLayoutGrid.h"

#include "support/FakeLayoutControl.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TNC;

TEST(CLayoutGrid, CutsRowsOfEqualCells)
{
    ScopedPointScale scale(1.0);
    CLayoutGrid grid;
    FakeLayoutControl cells[9];
    for (FakeLayoutControl& cell : cells)
        grid.AddLayoutCtrl(&cell, 0, 0, SizeMode_Fill, SizeMode_Fill);
    cells[8].visible = false;
    grid.SetPadding(4, 6, 3, 7);
    grid.Layout(10, 20, 425, 215, 0);  // inner 415 x 205; 4 columns, 2 rows, gaps 5
    const int cellWidth = (415 - 3 * 5) / 4;
    const int cellHeight = (205 - 5) / 2;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].placed, (LayoutPlacement{14 + (i % 4) * (cellWidth + 5), 23 + (i / 4) * (cellHeight + 5), cellWidth, cellHeight}));
    }
    EXPECT_EQ(cells[8].layoutCount, 0);

    // A reset lays the grid out where it was.
    cells[0].placed = {};
    EXPECT_EQ(grid.ResetLayout(), 1);
    EXPECT_EQ(cells[0].placed, (LayoutPlacement{14, 23, cellWidth, cellHeight}));

    grid.SetColumCount(0);  // ignored
    grid.SetColumCount(3);
    grid.SetCellLayoutInfo(40, 50, SizeMode_Fixed, SizeMode_Percent);
    grid.SetIntervalSize(2, 1);
    grid.Layout(0, 0, 110, 110, 0);  // inner 100 x 100
    EXPECT_EQ(cells[4].placed, (LayoutPlacement{4 + 42, 3 + 51, 40, 50}));
    EXPECT_EQ(cells[6].placed.x, 4);
}

TEST(CLayoutGrid, EmptyOrDegenerateGridsPlaceNothing)
{
    CLayoutGrid grid;
    grid.Layout(0, 0, 100, 100, 0);
    FakeLayoutControl cell;
    grid.AddLayoutCtrl(&cell, 0, 0, SizeMode_Fill, SizeMode_Fill);
    grid.Layout(0, 0, 0, 100, 0);
    grid.Layout(0, 0, 100, 0, 0);
    EXPECT_EQ(cell.layoutCount, 0);
    cell.visible = false;
    grid.Layout(0, 0, 100, 100, 0);
    EXPECT_EQ(cell.layoutCount, 0);
}

TEST(CLayoutCircle, PlacesChildrenOnACircleClockwiseFromTheXAxis)
{
    struct Case {
        const char* name;
        int radius;        // setting in points, 0 derives it
        double expected;   // pixels
        int w, h;
    };
    const Case cases[] = {
        {"derived: 0.4 of the smaller side", 0, 40, 200, 100},
        {"set radius is scaled", 30, 45, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPointScale scale(1.5);
        CLayoutCircle circle;
        circle.SetRadius(c.radius);
        FakeLayoutControl children[4];
        for (FakeLayoutControl& child : children)
            circle.AddLayoutCtrl(&child, 8, 6, SizeMode_Fixed, SizeMode_Fixed);  // 12 x 9 pixels
        circle.Layout(0, 0, c.w, c.h, 0);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            double angle = (i + 1) * M_PI / 2;  // the first child below the centre
            const LayoutPlacement& p = children[i].placed;
            EXPECT_EQ(p.w, 12);
            EXPECT_EQ(p.h, 9);
            EXPECT_NEAR(p.x + p.w * 0.5, 100 + std::cos(angle) * c.expected, 1.0);
            EXPECT_NEAR(p.y + p.h * 0.5, 50 + std::sin(angle) * c.expected, 1.0);
        }
    }

    CLayoutCircle empty;
    empty.Layout(0, 0, 100, 100, 0);
}
