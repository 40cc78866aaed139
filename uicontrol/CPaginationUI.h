// A strip of round page buttons: "<", an optional "..." before the visible numbers, a window of
// page numbers, an optional "..." after them and ">". Pages count from 0 and show from 1. A
// click on a number selects it; "<", ">" and the arrow keys move the selection by one page and
// scroll the window. A change runs no action and sends no commit: hosts read GetSelPage.
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

class CPaginationUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CPaginationUI)

public:
    // Hot cell numbers besides the page cells 0 .. visible count - 1.
    static constexpr int kCellPrev = -2;
    static constexpr int kCellLeftMore = -1;
    static constexpr int kNoCell = -100;

    // Stored as given; no repaint.
    void SetPageCount(int count) { m_pageCount = count; }
    int GetPageCount() const { return m_pageCount; }
    int GetSelPage() const { return m_selected; }
    int GetFirstVisible() const { return m_firstVisible; }
    // As computed by the last paint.
    int GetVisibleCount() const { return m_visibleCount; }
    int GetButtonSize() const { return m_buttonSize; }
    // Values below 1 are ignored (the cells divide the strip by it); larger ones than the
    // coordinate range are cut to it.
    void SetButtonSize(int size);
    int GetHotCell() const { return m_hotCell; }

    // 0, changing nothing, for the selected page or a page outside 0 .. count - 1.
    int SetSelPage(int page);
    // 0 on the last page.
    int NextMovePage();
    // 0 on page 0.
    int PrevMovePage();

    // Every name reaches the base first; then "size" (the page count) and "BtnSize".
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int OnNcHitTest(POINT point) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;

private:
    // The cell at index (numbered as the hot cell) in the strip.
    RECT CellRect(int index) const;
    // Numbers shown for the strip's width: at most what remains from the first visible page.
    int VisibleCountForWidth() const;
    void PaintButton(ISurface* surface, const RECT& cell, const char* text, bool highlighted);

    int m_pageCount = 30;
    int m_firstVisible = 0;
    int m_visibleCount = 30;
    int m_selected = 8;
    int m_buttonSize = 40;
    int m_hotCell = kNoCell;
};

}  // namespace TNC
