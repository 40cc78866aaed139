// A grid: the visible children in rows of a fixed column count, all cells the same size. It
// measures itself as a vertical box; interval, cross offset and reverse do not apply.
#pragma once

#include "framework/CLayoutBox.h"

namespace TNC {

class CLayoutGrid : public CLayoutBox {
public:
    CLayoutGrid();

    void Layout(int x, int y, int w, int h, unsigned flags) override;

    // Values of 0 or less are ignored.
    void SetColumCount(int columns);
    // Fill and adapt share the inner size among the cells.
    void SetCellLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode);
    void SetIntervalSize(int horizontal, int vertical);

private:
    int m_columns = 4;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    SizeMode m_cellWidthMode = SizeMode_Fill;
    SizeMode m_cellHeightMode = SizeMode_Fill;
    int m_horizontalGap = 5;
    int m_verticalGap = 5;
};

}  // namespace TNC
