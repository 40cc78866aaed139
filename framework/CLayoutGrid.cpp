/*
 * Puts a grid's visible children into equal cells, row by row and left to right. The cell size is
 * worked out once per pass from the cell modes, the padded rectangle and the gaps. The setters
 * only store values that the next Layout reads.
 */
#include "framework/CLayoutGrid.h"

#include <algorithm>

namespace TNC {

namespace {

int CellSize(SizeMode mode, int value, double scale, int inner, int count, int gap)
{
    switch (mode) {
    case SizeMode_Fill:
    case SizeMode_Adapt:
        // The count minus one gaps are removed before the split: 400 wide with 4 columns and gap 5
        // gives 385 / 4, truncated to 96. Percent ignores gaps and scale.
        return (inner - (count - 1) * gap) / count;
    case SizeMode_Fixed:
        return static_cast<int>(value * scale);
    case SizeMode_Percent:
        return static_cast<int>(static_cast<double>(value) * inner * 0.01);
    default:
        return 0;
    }
}

}  // namespace

CLayoutGrid::CLayoutGrid() : CLayoutBox(LayoutBox_Vertical) {}

void CLayoutGrid::SetColumCount(int columns)
{
    if (columns > 0)
        m_columns = columns;
}

void CLayoutGrid::SetCellLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    m_cellWidth = width;
    m_cellHeight = height;
    m_cellWidthMode = widthMode;
    m_cellHeightMode = heightMode;
}

void CLayoutGrid::SetIntervalSize(int horizontal, int vertical)
{
    m_horizontalGap = horizontal;
    m_verticalGap = vertical;
}

// The inner rectangle is stored as a box stores it, so a reset lays the grid out where it was.
void CLayoutGrid::Layout(int x, int y, int w, int h, unsigned flags)
{
    int n = GetCounts(1);
    // An empty grid or a rectangle with no area returns before storing, so a reset keeps the
    // earlier position.
    if (n == 0 || w <= 0 || h <= 0)
        return;
    int innerWidth = std::max(0, w - m_paddingLeft - m_paddingRight);
    int innerHeight = std::max(0, h - m_paddingTop - m_paddingBottom);
    StorePosition(x + m_paddingLeft, y + m_paddingTop, innerWidth, innerHeight);
    // Rows round up: 10 children in 4 columns give 3 rows, and the cell height is shared among
    // those rows.
    int rows = (n + m_columns - 1) / m_columns;
    int cellWidth = CellSize(m_cellWidthMode, m_cellWidth, m_scale, innerWidth, m_columns, m_horizontalGap);
    int cellHeight = CellSize(m_cellHeightMode, m_cellHeight, m_scale, innerHeight, rows, m_verticalGap);
    int left = x + m_paddingLeft;
    int cellX = left;
    int cellY = y + m_paddingTop;
    int column = 0;
    for (CLayoutBase* child = FirstChild(); child; child = NextChild(child)) {
        if (!child->IsVisibleLayout())
            continue;
        child->Layout(cellX, cellY, cellWidth, cellHeight, flags);
        cellX += cellWidth + m_horizontalGap;
        // Hidden children take no cell. After the last column the cursor goes back to the padded
        // left edge and moves down one cell height plus the gap.
        if (++column == m_columns) {
            column = 0;
            cellX = left;
            cellY += cellHeight + m_verticalGap;
        }
    }
}

}  // namespace TNC
