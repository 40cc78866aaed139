/*
 * Draws a page picker as a row of square cells of side m_buttonSize. Cell index n sits n + 2 cells
 * from the left, which leaves two slots before number 0 for "<" and the left "...", and the right
 * "..." and ">" come after the numbers. DoPaint recomputes m_visibleCount from the width, and
 * m_firstVisible is the first page shown. The pointer maps to m_hotCell, and a press on a number
 * selects it at once. "<", ">" and the arrow keys step one page through PrevMovePage and
 * NextMovePage, which shift the window and then call SetSelPage.
 */
#include "uicontrol/CPaginationUI.h"

#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CPaginationUI)

namespace {

constexpr unsigned kCellTextFormat = 0x25;  // single line, centred both ways
constexpr unsigned kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

}  // namespace

void CPaginationUI::SetButtonSize(int size)
{
    // Sizes below 1 are ignored, which keeps the divisor of the hit test and the width calculation
    // positive; larger sizes are capped at the coordinate limit.
    if (size >= 1)
        m_buttonSize = std::min(size, UtilsMath::kCoordLimit);
}

int CPaginationUI::SetSelPage(int page)
{
    // Returns 0, with no repaint, for the current page or for a page outside 0..m_pageCount-1.
    if (page == m_selected || page < 0 || page >= m_pageCount)
        return 0;
    m_selected = page;
    if (page < m_firstVisible)
        m_firstVisible = page;
    // A page past the window's end scrolls the window so the page is last: first 0, visible 5 and
    // page 7 give first 3, showing pages 3 to 7.
    if (page > (long long)(m_firstVisible) + m_visibleCount)
        m_firstVisible = page - m_visibleCount + 1;
    Refresh(0);
    return 1;
}

int CPaginationUI::NextMovePage()
{
    // In 64 bits: the page count comes from a file and may be any int.
    if (m_selected >= (long long)(m_pageCount) - 1)
        return 0;
    // Stepping onto the cell just past the window shifts it by one: first 0, visible 5 and
    // selected 4 give first 1, so page 5 is the last shown.
    if ((long long)(m_selected) + 1 >= (long long)(m_firstVisible) + m_visibleCount)
        ++m_firstVisible;
    SetSelPage(m_selected + 1);
    return 1;
}

int CPaginationUI::PrevMovePage()
{
    if (m_selected <= 0)
        return 0;
    // Keeps the new page at or after the window start: selected 3 with first 3 gives first 2.
    if (m_firstVisible >= m_selected - 1)
        m_firstVisible = m_selected - 1;
    SetSelPage(m_selected - 1);
    return 1;
}

void CPaginationUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees every name first; "size" and "BtnSize" are then also read as numbers.
    CControlUI::ShellAttribute(name, value);
    if (name.compare_no_case("size") == 0)
        SetPageCount(value.toInt(true));
    else if (name.compare_no_case("BtnSize") == 0)
        SetButtonSize(value.toInt(true));
}

int CPaginationUI::OnNcHitTest(POINT)
{
    // The hand cursor shows over the whole control, gaps included.
    SetMouseCursor(CursorHand);
    return 1;
}

int CPaginationUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // Signed: a captured pointer left of the window is left of the strip, not 65,000 px right.
    // Division truncates toward zero, so less than one cell left of the strip is still "<".
    const POINT p = UIUnpackPoint(lparam);
    // With 20 px cells, a pointer 45 px in gives 2 - 2 = 0, the first number.
    const int cell = int(((long long)(p.x) - m_rect.left) / m_buttonSize) - 2;
    if (cell != m_hotCell) {
        m_hotCell = cell;
        Refresh(0);
    }
    return CControlUI::OnMouseMove(wparam, lparam);
}

int CPaginationUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    if (m_hotCell != kNoCell) {
        m_hotCell = kNoCell;
        Refresh(0);
    }
    return CControlUI::OnMouseLeave(wparam, lparam);
}

int CPaginationUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    // A number cell selects on press, with no scroll, since it is already shown; the arrows act on
    // release.
    if (m_hotCell >= 0 && m_hotCell < m_visibleCount) {
        const int page = m_firstVisible + m_hotCell;
        if (page != m_selected) {
            m_selected = page;
            Refresh(0);
        }
    }
    return CControlUI::OnLButtonDown(wparam, lparam);
}

int CPaginationUI::OnLButtonUp(WPARAM, LPARAM)
{
    // A release on "<" or ">" steps one page; every release is reported handled without the base.
    if (m_hotCell == kCellPrev)
        PrevMovePage();
    else if (m_hotCell == m_visibleCount + 1)
        NextMovePage();
    return 1;
}

int CPaginationUI::OnKeyDown(WPARAM wparam, LPARAM)
{
    // Windows virtual-key codes for the arrow keys; every key is reported handled.
    switch (unsigned(wparam)) {
    case kKeyLeft:
    case kKeyUp:
        PrevMovePage();
        break;
    case kKeyRight:
    case kKeyDown:
        NextMovePage();
        break;
    default:
        break;
    }
    return 1;
}

RECT CPaginationUI::CellRect(int index) const
{
    const int b = m_buttonSize;
    // A square of side b, centred vertically; left and right are clamped in 64 bits so a large
    // index cannot overflow.
    const int top = int((m_rect.bottom - b + m_rect.top) * 0.5);
    const int left = UtilsMath::ClampCoord((long long)(m_rect.left) + (long long)(index + 2) * b);
    return RECT{left, top, UtilsMath::ClampCoord((long long)(left) + b), top + b};
}

int CPaginationUI::VisibleCountForWidth() const
{
    // Four cells are kept for "<", ">" and the two "..." slots: 200 px at 20 px gives 6 numbers,
    // and with 20 pages starting from page 17 only 3 remain.
    const int fit = (m_rect.right - m_rect.left) / m_buttonSize - 4;
    // A strip narrower than four cells shows no numbers (not a negative count).
    return int(std::max<long long>(0, std::min<long long>((long long)(m_pageCount) - m_firstVisible, fit)));
}

void CPaginationUI::PaintButton(ISurface* surface, const RECT& cell, const char* text, bool highlighted)
{
    const bool enabled = IsEnabled();
    const uint32_t textColour = enabled ? (highlighted ? m_textColors.selected : m_textColors.normal)
                                        : m_textColors.disable;
    const uint32_t fill = highlighted ? m_backColors.selected : m_backColors.normal;
    // No circle for cells of 5 px or less, where the radius would be 0 or below; the text is still
    // drawn.
    const int radius = (m_buttonSize >> 1) - 2;
    if (radius > 0)
        surface->FillEllipse((cell.left + cell.right) >> 1, (cell.top + cell.bottom) >> 1, radius, radius,
                             GColor(fill));
    RECT box = cell;
    surface->PaintTextA(&box, text, -1, textColour, kCellTextFormat);
}

int CPaginationUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    // The window of numbers is sized by the strip's width as it is now.
    m_visibleCount = VisibleCountForWidth();
    // The "..." markers use plain text colours and never highlight.
    const uint32_t plainText = IsEnabled() ? m_textColors.normal : m_textColors.disable;

    PaintButton(surface, CellRect(kCellPrev), "<", m_hotCell == kCellPrev);
    if (m_firstVisible > 0) {
        RECT more = CellRect(kCellLeftMore);
        surface->PaintTextA(&more, "...", -1, plainText, kCellTextFormat);
    }
    // Only the numbers inside the painted area: a long strip of tiny cells costs what it shows.
    int firstCell = 0, endCell = m_visibleCount;
    if (rect) {
        const long long b = m_buttonSize;
        // Pixel offsets become cell indices by dividing by b, with slack so partly covered cells
        // are included; the range stays within 0..m_visibleCount.
        firstCell = int(std::max<long long>(0, ((long long)(rect->left) - m_rect.left) / b - 3));
        endCell = int(std::min<long long>(m_visibleCount, ((long long)(rect->right) - m_rect.left) / b));
    }
    // Sixteen chars hold any int in decimal, sign included.
    char number[16];
    for (int n = firstCell; n < endCell; ++n) {
        const int page = m_firstVisible + n;
        std::snprintf(number, sizeof number, "%d", page + 1);
        // Highlighted when it is the selected page or the hovered cell.
        PaintButton(surface, CellRect(n), number, page == m_selected || n == m_hotCell);
    }
    // The right marker shows whenever the window does not end at the last page.
    if (m_firstVisible + m_visibleCount != m_pageCount) {
        RECT more = CellRect(m_visibleCount);
        surface->PaintTextA(&more, "...", -1, plainText, kCellTextFormat);
    }
    PaintButton(surface, CellRect(m_visibleCount + 1), ">", m_hotCell == m_visibleCount + 1);
    return 1;
}

}  // namespace TNC
