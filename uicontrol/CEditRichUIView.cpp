// The view of the multi-line editor: which line lies at which height, the text view and the
// gutter, caret movement by character, line and wrapped row, scrolling the caret into view, the
// mouse (click, drag selection, auto-scroll), control-wheel zoom, painting and natural size.
#include "uicontrol/CEditRichUI.h"

#include "foundation/GlobalScale.h"
#include "foundation/SpinLock.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "surface/ClipBoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TNC {

namespace {

// Fill colour of the gutter arrow that marks a line holding a caret, and of the focused row drawn
// when the editor is empty.
constexpr uint32_t kCaretArrowColour = 0x589E18;
// Upper limit for the control-wheel zoom, which moves in steps of 0.25 between 0.25 and this
// value.
constexpr double kMaxZoom = 8.0;

// Half-open test: the left and top edges are inside, the right and bottom edges outside, so a
// pointer exactly on view.right or view.bottom counts as outside for the drag and auto-scroll
// checks.
bool PointIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// [SECTION] Geometry

bool CEditRichUI::MeasureLine(CEditLine* line, ISurface* surface)
{
    // Only a line whose font changed, or one that has characters but still zero width, is
    // measured; any other line returns false at once without any work.
    if (!line->IsFontChange() && !(line->CharCount() > 0 && line->GetLineWidth() == 0))
        return false;
    // Kept to compare at the end; without wrap LineHeightOf is the fixed row height, so only a
    // wrapped line can report a change.
    const int before = LineHeightOf(line);
    // MeasurePending runs first; when it measured nothing and the width is still zero, every
    // character is measured from 0.
    if (!line->MeasurePending(surface) && line->GetLineWidth() == 0 && line->CharCount() > 0)
        line->UpdateCharsSize(0, line->CharCount());
    // Wraps at the width used by the last wrap pass, so a line measured late gets the same rows as
    // its neighbours.
    if (IsTetxFlags(EditMultiline | EditWordWarp))
        line->UpdateWordWrapLine(GetLastWrapWidth());
    // Clearing the flag makes later calls return early unless the width drops back to zero.
    line->SetFontChange(false);
    // Only grows here; GetScrollRangeX and ApplyZoom are the places that can make it smaller.
    m_widest = std::max(m_widest, line->GetLineWidth());
    return LineHeightOf(line) != before;
}

// An index outside the list does nothing; only a height change walks the bottoms after the line.
void CEditRichUI::MeasureForCaret(int index)
{
    if (CEditLine* line = GetEditLine(index))
        if (MeasureLine(line, nullptr))
            UpdateBottoms(index, true);
}

// Without wrap every line is one row high, measured or not, so a large text is laid out without
// measuring it.
int CEditRichUI::LineHeightOf(const CEditLine* line) const
{
    // With wrap the line's own height counts, which covers all its rows.
    if (IsTetxFlags(EditMultiline | EditWordWarp))
        return line->GetLineHeight(0);
    return GetDefaultLineHeight();
}

int CEditRichUI::LineTop(int index) const
{
    // A line's top is the previous line's bottom; an index past the end is clamped, so
    // LineTop(count) gives the height of the whole text, and index 0, a negative index or an empty
    // list give 0.
    return index <= 0 || m_lines.empty() ? 0 : m_lines[size_t(std::min(index, int(m_lines.size())) - 1)]->LineBottomPos();
}

void CEditRichUI::UpdateBottoms(int index, bool settle)
{
    // A negative start is treated as the first line.
    index = std::max(0, index);
    const bool wrap = IsTetxFlags(EditMultiline | EditWordWarp) != 0;
    const int H = GetDefaultLineHeight();
    // The bottoms before index are taken as right; the walk starts from the bottom of the line
    // before.
    int bottom = LineTop(index);
    for (size_t i = size_t(index); i < m_lines.size(); ++i) {
        CEditLine* line = m_lines[i];
        // Example without wrap and a row height of 20: three lines get bottoms 20, 40 and 60.
        bottom += wrap ? line->GetLineHeight(0) : H;
        // After one change, the first bottom that is right again makes every later one right.
        if (settle && int(i) > index && line->LineBottomPos() == bottom)
            return;
        line->SetLineBottomPos(bottom);
    }
}

// Recomputes every bottom from the first line, with no early stop.
void CEditRichUI::CaclLineBottomPos() { UpdateBottoms(0); }

int CEditRichUI::GetMarkWidth() const
{
    // The mark column exists only with ShowLineMark and a positive lead size, scaled by the system
    // DPI factor and truncated: 15 at a factor of 1.5 gives 22.
    if (!IsTetxFlags(ShowLineMark) || m_markLeadSize <= 0)
        return 0;
    return int(m_markLeadSize * get_system_point_dpi_scale());
}

// The layout view shrunk by the text padding and, on the left, by the gutter (number column plus
// mark column), then moved into window coordinates by the control's origin; it always returns 1.
int CEditRichUI::GetRectTextView(RECT& rect)
{
    RECT view{};
    GetLayoutViewRect(&view);
    const PaddingInfo padding = GetTextPadding();
    view.left += padding.left + m_numberWidth + GetMarkWidth();
    view.top += padding.top;
    view.right -= padding.right;
    view.bottom -= padding.bottom;
    UtilsRect::OffsetRect(&view, m_rect.left, m_rect.top);
    rect = view;
    return 1;
}

// Lines align within the width of the text, or of the view when the text is narrower; the shift
// grows one for one with the scroll position, so a caret is brought into view by a difference.
int CEditRichUI::GetLineTextLeft(const RECT& view)
{
    // Wrapped text has no horizontal scrolling, so it gets no shift.
    if (IsTetxFlags(EditMultiline | EditWordWarp))
        return 0;
    const int room = int(view.right - view.left);
    // The content is at least as wide as the view, so text narrower than the view gets no extra
    // offset from alignment.
    const int position = GetScrollbarPos(1), content = std::max(GetScrollbarRange(1), room);
    const unsigned align = GetTextAlign();
    if (align & 0x2)
        return position + room - content;
    // Centred, room 100 and content 300: at position 100 the shift is 0.
    if (align & 0x1)
        return position - (content - room) / 2;
    // Left alignment: the shift is just the scroll position.
    return position;
}

int CEditRichUI::FindLine(int y, int& offset)
{
    if (m_lines.empty() || y <= 0)
        return 0;
    // The first line whose bottom reaches below y.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), y,
                               [](int v, const CEditLine* line) { return v < line->LineBottomPos(); });
    // A y at or past the last bottom gives the last line, again without writing offset.
    if (it == m_lines.end())
        return int(m_lines.size()) - 1;
    const int index = int(it - m_lines.begin());
    offset = y - LineTop(index);
    return index;
}

RECT CEditRichUI::GetRefreshRect(int a, int b)
{
    // Bands are as wide as the whole control, gutter included; their union also covers every line
    // between a and b, and an index outside the list adds nothing, so two such indexes give an
    // empty rect.
    RECT view{};
    GetRectTextView(view);
    const int position = GetScrollbarPos(2);
    RECT out{0, 0, 0, 0};
    for (int index : {a, b}) {
        CEditLine* line = GetEditLine(index);
        if (!line)
            continue;
        const int top = int(view.top) + LineTop(index) - position;
        const RECT r{m_rect.left, top, m_rect.right, top + LineHeightOf(line)};
        UtilsRect::UnionRectangle(&out, &out, &r);
    }
    return out;
}

void CEditRichUI::RefreshLines(int a, int b)
{
    RECT r = GetRefreshRect(a, b);
    // Nothing is repainted when neither line exists.
    if (!UtilsRect::IsRectangleEmpty(&r))
        RefreshRect(&r);
}

void CEditRichUI::RefreshFrom(int line)
{
    // Repaints from the line's top to the bottom of the control, or the whole control when the
    // line is not in the list.
    RECT r = m_rect;
    const RECT top = GetRefreshRect(line, -1);
    if (!UtilsRect::IsRectangleEmpty(&top))
        r.top = std::max(r.top, top.top);
    RefreshRect(&r);
}

int CEditRichUI::GetScrollRangeX()
{
    // Rebuilt from each line's current width, so lines not yet measured count as 0 and m_widest
    // can shrink here.
    int widest = 0;
    for (const CEditLine* line : m_lines)
        widest = std::max(widest, line->GetLineWidth());
    m_widest = widest;
    return widest;
}

int CEditRichUI::GetScrollRangeY(int n)
{
    // An empty list or a count below 1 has no height.
    if (m_lines.empty() || n < 1)
        return 0;
    // The count is clamped, and the result is the bottom of line n-1, which is the height of the
    // first n lines.
    n = std::min(n, int(m_lines.size()));
    RECT view{};
    GetRectTextView(view);
    const int width = int(view.right - view.left);
    // A new view width with wrap: the width is stored first, so MeasureLine wraps at it, and then
    // every line is re-wrapped and every bottom recomputed. A width of 0 or less keeps the old
    // rows.
    if (IsTetxFlags(EditMultiline | EditWordWarp) && width > 0 && width != GetLastWrapWidth()) {
        SetLastWrapWidth(width);
        for (CEditLine* line : m_lines) {
            MeasureLine(line, nullptr);
            // Lines that MeasureLine skipped as already measured still need wrapping at the new
            // width.
            line->UpdateWordWrapLine(width);
        }
        m_unwrapped = false;
        CaclLineBottomPos();
    } else if (m_unwrapped && IsTetxFlags(EditMultiline | EditWordWarp) && width > 0) {
        // Lines added since the last wrap take their rows before the range is told.
        bool changed = false;
        // Only lines still waiting for measuring are touched, and the bottoms are redone only if
        // one of their heights changed.
        for (CEditLine* line : m_lines)
            changed |= MeasureLine(line, nullptr);
        m_unwrapped = false;
        if (changed)
            CaclLineBottomPos();
    }
    return m_lines[size_t(n) - 1]->LineBottomPos();
}

int CEditRichUI::LayoutAdaptWidth(int)
{
    // Every unmeasured line is measured here, not only the shown ones, so the natural width is the
    // widest line plus the horizontal padding.
    SpinLockGuard lock(TextLock());
    int widest = 0;
    for (CEditLine* line : m_lines) {
        if (line->GetLineWidth() == 0 && line->CharCount() > 0)
            line->UpdateCharsSize(0, line->CharCount());
        widest = std::max(widest, line->GetLineWidth());
    }
    const PaddingInfo padding = GetTextPadding();
    return widest + padding.left + padding.right;
}

int CEditRichUI::LayoutAdaptHeight(int)
{
    const PaddingInfo padding = GetTextPadding();
    // The height of all lines plus the vertical padding; GetScrollRangeY may first re-wrap the
    // lines at the current view width.
    return GetScrollRangeY(int(m_lines.size())) + padding.top + padding.bottom;
}

void CEditRichUI::OnChangeUpdate(unsigned flags)
{
    // Bit 0x1 recomputes the bottoms, and bit 0x2 clears the wrap width so the next range update
    // re-wraps every line; each one raises the change count, so the next paint updates the scroll
    // ranges.
    if (flags & 0x1) {
        CaclLineBottomPos();
        AddChangeCount(1);
    }
    if (flags & 0x2) {
        SetLastWrapWidth(0);
        AddChangeCount(1);
    }
}

void CEditRichUI::SetMarkLeadSize(int size, int reset)
{
    // A negative size becomes 0, which hides the mark column; an unchanged size returns before the
    // reset.
    size = std::max(0, size);
    if (size == m_markLeadSize)
        return;
    m_markLeadSize = size;
    if (reset)
        ResetChangeCount();
}

void CEditRichUI::UpdateScrollRanges(bool relayout)
{
    const bool wrap = IsTetxFlags(EditMultiline | EditWordWarp) != 0;
    RECT view{};
    GetRectTextView(view);
    const int room = int(view.right - view.left);
    // The content width before any change, at least the view's width, is used at the end to keep
    // aligned lines in place.
    const int position = GetScrollbarPos(1), before = std::max(GetScrollbarRange(1), room);
    const PaddingInfo padding = GetTextPadding();
    auto placeBars = [&] {
        // The bars are placed in the client rect with the same insets as the text view: padding
        // and gutter.
        RECT client = GetControlClientRect();
        client.left += padding.left + m_numberWidth + GetMarkWidth();
        client.top += padding.top;
        client.right -= padding.right;
        client.bottom -= padding.bottom;
        UpdateScrollBarPostion(&client);
    };
    // With wrap the vertical bar takes its width from the lines, so it is settled before they
    // are wrapped where that is known without wrapping: every line takes a row at least, so
    // more lines than the view holds need the bar. Otherwise the lines are wrapped as a fresh
    // layout does, first without the bar: a bar that an old size or gutter needed does not
    // stay for text that now fits.
    const int top = GetScrollbarPos(2);
    bool restart = false;
    if (wrap) {
        // Example: 50 lines at a row height of 20 need at least 1000, more than a view of 400, so
        // the vertical bar is set up before wrapping; the range is capped at the coordinate limit.
        const int64_t least = int64_t(m_lines.size()) * GetDefaultLineHeight();
        if (least > view.bottom - view.top) {
            if (!IsScrollVaild(2)) {
                SetScrollbarRange(2, 0, int(std::min<int64_t>(least, UtilsMath::kCoordLimit)));
                placeBars();
            }
        } else if (relayout && IsScrollVaild(2)) {
            SetScrollbarRange(2, 0, 0);
            restart = true;
        }
    }
    // The bar's coming or going changes the view's width and so the rows: the lines are wrapped
    // again until the two agree. The bar comes only when the wider rows overflow, which the
    // narrower rows do too, and goes only when the narrower rows fit, so the second pass settles.
    for (int pass = 0; pass < 3; ++pass) {
        // The vertical range comes from the bottoms, and GetScrollRangeY re-wraps when the bar
        // changed the width; the horizontal range exists only without wrap.
        SetScrollbarRange(2, 0, GetScrollRangeY(int(m_lines.size())));
        SetScrollbarRange(1, 0, wrap ? 0 : m_widest);
        placeBars();
        // Without wrap a single pass is enough, since the bar does not change the rows.
        if (!wrap || m_lines.empty())
            break;
        GetRectTextView(view);
        // Stops once the lines were wrapped at the view's current width, or when the view has no
        // width; the loop runs three passes at most.
        if (view.right <= view.left || int(view.right - view.left) == GetLastWrapWidth())
            break;
    }
    if (restart)
        SetScrollbarPos(2, top);
    // When the widest line changes, lines stay where they are on screen: the position moves with
    // their right ends or centres when they are aligned so. It is set again in every case, as a
    // range that emptied leaves the bar's old position behind.
    const int grown = std::max(GetScrollbarRange(1), room) - before;
    // Example with right alignment: content growing from 300 to 400 moves the position 100
    // forward, or 50 forward when centred.
    if (!wrap && grown != 0) {
        const unsigned align = GetTextAlign();
        SetScrollbarPos(1, position + ((align & 0x2) ? grown : (align & 0x1) ? grown / 2 : 0));
    }
}

// The number column is as wide as the last line number; true when its width changed.
bool CEditRichUI::UpdateNumberWidth()
{
    // The digits of the line count, at least "1", measured in the font plus 10: with 120 lines it
    // is the width of "120" plus 10. The number box ends 6 before the column's edge, and the caret
    // arrow's tip fills those 6 pixels.
    int N = 0;
    if (IsTetxFlags(ShowLineNumber) && m_font) {
        char digits[24];
        std::snprintf(digits, sizeof(digits), "%lu", static_cast<unsigned long>(std::max<size_t>(1, m_lines.size())));
        N = m_font->GetTextSize(digits, -1).cx + 10;
    }
    if (N == m_numberWidth)
        return false;
    m_numberWidth = N;
    return true;
}

void CEditRichUI::OnControlSize()
{
    // The base class runs first; then the gutter is recomputed before the view is measured, since
    // the view depends on the gutter.
    CScrollAreaUI::OnControlSize();
    UpdateNumberWidth();
    RECT view{};
    GetRectTextView(view);
    // A changed view width under wrap clears the stored wrap width, so the range update re-wraps
    // the lines.
    if (IsTetxFlags(EditMultiline | EditWordWarp) && int(view.right - view.left) != GetLastWrapWidth())
        SetLastWrapWidth(0);
    UpdateScrollRanges(true);
    // Right-aligned text starts scrolled to the end and centred text at the middle, so the aligned
    // edge is in view.
    const unsigned align = GetTextAlign();
    if (align & 0x2)
        SetScrollbarPosEnd(1);
    else if (align & 0x1)
        SetScrollbarPosWithPercentage(1, 50);
}

// [SECTION] Caret movement and scrolling

// The column of character pos: its x in its row plus the row's alignment offset in an unscrolled
// view. Clicks and Up and Down (FindLocateCoord) measure in the same way, so a column outlasts
// scrolling and counts from the right edge or the centre of lines that are aligned so.
static int ColumnOf(const CEditLine* line, int pos, const RECT& view, unsigned align)
{
    // For a line with two or more rows, x and width are measured within the row holding pos,
    // counted from the row's first character.
    int start = 0, width = line->GetLineWidth();
    if (line->GetWraplineCount() >= 2) {
        const WrapRow& row = line->GetWrapRow(line->GetWraplineIndex(pos));
        start = line->GetPixelWidth(row.first);
        width = row.width;
    }
    const int x = line->GetPixelWidth(pos) - start;
    const int room = int(view.right - view.left);
    // Right alignment with room 200, row width 150 and x 30 gives column 80.
    if (align & 0x2)
        return room - width + x;
    // Centred with the same numbers: (200 - 150) / 2 + 30 gives 55.
    if (align & 0x1)
        return (room - width) / 2 + x;
    return x;
}

void CEditRichUI::RememberCaretColumn()
{
    // Without a caret line the column stays as it was; a cursor position below 0 is taken as 0.
    if (CEditLine* line = GetEditLine(m_caretLine)) {
        RECT view{};
        GetRectTextView(view);
        m_rememberX = ColumnOf(line, std::max(0, line->CharCursorPos()), view, GetTextAlign());
    }
}

// Scrolls the least that shows the row of character pos.
void CEditRichUI::ScrollVertToPos(int index, int pos)
{
    CEditLine* line = GetEditLine(index);
    if (!line)
        return;
    RECT view{};
    GetRectTextView(view);
    // At least 1, so an unset row height still gives the row a size.
    const int H = std::max(1, GetDefaultLineHeight());
    int top = LineTop(index);
    // Example: a line top of 100, pos in row 2 and a row height of 20 give a row top of 140.
    if (line->GetWraplineCount() >= 2)
        top += line->GetWraplineIndex(pos) * H;
    // One row high, or the whole line when it is shorter than a row.
    const int bottom = top + std::min(H, LineHeightOf(line));
    const int position = GetScrollbarPos(2), height = int(view.bottom - view.top);
    // A row above the view aligns with its top edge, and a row below aligns with its bottom edge:
    // position 0, height 400 and a row at 400..420 give position 20.
    if (top < position)
        SetScrollbarPos(2, top);
    else if (bottom > position + height)
        SetScrollbarPos(2, bottom - height);
}

// Scrolls the least that shows character pos, where the line is drawn for its alignment.
void CEditRichUI::ScrollHorzToPos(int index, int pos)
{
    CEditLine* line = GetEditLine(index);
    // Only unwrapped text with a valid horizontal bar scrolls sideways.
    if (!line || IsTetxFlags(EditMultiline | EditWordWarp) || !IsScrollVaild(1))
        return;
    RECT view{};
    GetRectTextView(view);
    // The character's x on screen: its unscrolled column moved by the current alignment shift.
    const int x = int(view.left) + ColumnOf(line, pos, view, GetTextAlign()) - GetLineTextLeft(view);
    const int position = GetScrollbarPos(1);
    // Example: view.right 500, x 520 and position 100 give position 121, which puts the character
    // one pixel inside the view.
    if (x < view.left)
        SetScrollbarPos(1, position - int(view.left - x));
    else if (x >= view.right)
        SetScrollbarPos(1, position + int(x - view.right) + 1);
}

void CEditRichUI::ScrollCaretIntoView()
{
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return;
    // A new line count can widen the gutter, which narrows the view and re-wraps the lines: the
    // caret's place is taken after that, not at the next paint.
    UpdateScrollRanges(UpdateNumberWidth());
    // Both scrolls use the same clamped caret position, so the row and the column agree.
    const int caret = std::max(0, line->CharCursorPos());
    ScrollVertToPos(m_caretLine, caret);
    ScrollHorzToPos(m_caretLine, caret);
}

void CEditRichUI::FollowCaret()
{
    // The line is measured first because both scrolls read its rows and height.
    MeasureForCaret(m_caretLine);
    ScrollCaretIntoView();
    RememberCaretColumn();
}

int CEditRichUI::MoveChars(int step)
{
    CEditLine* line = GetEditLine(m_caretLine);
    // Read-only text, a missing caret line or a zero step do nothing and return 0; a move returns
    // 1.
    if (IsReadOnly() || !line || step == 0)
        return 0;
    const int old = m_caretLine;
    // Any selection is dropped before the move; at the very start or end of the text it stays
    // dropped even though 0 is returned.
    ClearSelection();
    const int caret = std::max(0, line->CharCursorPos());
    if (step < 0) {
        // One grapheme cluster back; at the start of a line the caret goes to the end of the line
        // before.
        if (caret > 0)
            line->SetCharCursorPos(line->PrevClusterBoundary(caret));
        else if (m_caretLine > 0)
            SetCaretLineTo(m_caretLine - 1, GetEditLine(m_caretLine - 1)->CharCount());
        else
            return 0;
    } else {
        // One cluster forward; at the end of a line the caret goes to the start of the next one.
        if (caret < line->CharCount())
            line->SetCharCursorPos(line->NextClusterBoundary(caret));
        else if (m_caretLine + 1 < int(m_lines.size()))
            SetCaretLineTo(m_caretLine + 1, 0);
        else
            return 0;
    }
    // The anchor follows the caret, so a drag started afterwards selects from here.
    m_anchorChar = m_lines[size_t(m_caretLine)]->CharCursorPos();
    FollowCaret();
    // Repaints the old and new caret lines and everything between them.
    RefreshLines(old, m_caretLine);
    return 1;
}

int CEditRichUI::MoveLine(int& index, int direction, int)
{
    // The third argument is unused; on success index is moved to the caret's new line.
    CEditLine* line = GetEditLine(index);
    if (IsReadOnly() || !line || direction == 0)
        return 0;
    const bool wrap = IsTetxFlags(EditMultiline | EditWordWarp) != 0;
    const int H = std::max(1, GetDefaultLineHeight());
    // Measured first, so the row count and the caret's row are current.
    MeasureForCaret(index);
    // e is the height within the target line passed to FindLocateCoord, aimed at the middle of a
    // row.
    int target = index, e = 0;
    const int rows = wrap ? line->GetWraplineCount() : 1;
    const int r = rows >= 2 ? line->GetWraplineIndex(std::max(0, line->CharCursorPos())) : 0;
    auto rowsOf = [&](int i) {
        MeasureForCaret(i);
        return wrap ? m_lines[size_t(i)]->GetWraplineCount() : 1;
    };
    if (direction > 0) {
        if (rows >= 2 && r + 1 < rows) {
            // Down within a wrapped line, with a row height of 20: from row 0, e = 30, the middle
            // of row 1.
            e = int((r + 1.5) * H);
        } else if (index + 1 < int(m_lines.size())) {
            target = index + 1;
            // Into the next line's first row: its middle, 10, when that line wraps, else 0.
            e = rowsOf(target) >= 2 ? int(H * 0.5) : 0;
        } else {
            return 0;
        }
    } else {
        if (rows >= 2 && r > 0) {
            // Up within a line: from row 2, e = 30, the middle of row 1.
            e = int((r - 0.5) * H);
        } else if (index > 0) {
            target = index - 1;
            const int n = rowsOf(target);
            // Into the previous line's last row: 3 rows at a row height of 20 give 50.
            e = n >= 2 ? int((n - 0.5) * H) : 0;
        } else {
            return 0;
        }
    }
    RECT view{};
    GetRectTextView(view);
    const int old = m_caretLine;
    ClearSelection();
    CEditLine* to = m_lines[size_t(target)];
    // The remembered column is kept rather than taken from the new place, so repeated Up or Down
    // holds it across shorter lines.
    const int pos = to->FindLocateCoord(view, m_rememberX, e);
    SetCaretLineTo(target, pos);
    m_anchorChar = to->CharCursorPos();
    index = target;
    // Scrolls without FollowCaret, which would overwrite the remembered column.
    ScrollCaretIntoView();
    RefreshLines(old, target);
    return 1;
}

// [SECTION] Selection by the mouse

void CEditRichUI::UpdateSelectRangeState(int line, RECT& dirty)
{
    {
        // Both lines must exist; otherwise nothing changes and dirty is left as it was.
        SpinLockGuard lock(TextLock());
        if (!GetEditLine(line) || !GetEditLine(m_caretLine))
            return;
        // The previous range, from the caret line to the old end, is cleared first, along with its
        // cursor marks.
        if (m_selEndLine >= 0) {
            const int a = std::min(m_caretLine, m_selEndLine), b = std::max(m_caretLine, m_selEndLine);
            for (int i = a; i <= b && i < int(m_lines.size()); ++i) {
                m_lines[size_t(i)]->SelectRange(-1, 0);
                m_lines[size_t(i)]->SetCharCursorPos(-1);
            }
        }
        m_selEndLine = line;
        // The anchor on the caret line and the end character are clamped to 0.
        const int a = std::max(0, m_anchorChar), c = std::max(0, m_selEndChar);
        CEditLine* head = m_lines[size_t(m_caretLine)];
        if (line == m_caretLine) {
            // Example: anchor 3 and end 7 select 4 characters from 3; equal ends select nothing
            // and count 0 rows.
            head->SelectRange(std::min(a, c), std::abs(a - c));
            SetSelectRowCount(a != c ? 1 : 0);
        } else {
            const int first = std::min(line, m_caretLine), last = std::max(line, m_caretLine);
            // Lines strictly between the two ends are selected whole.
            for (int i = first + 1; i < last; ++i) {
                m_lines[size_t(i)]->SelectRange(0, m_lines[size_t(i)]->CharCount());
                m_lines[size_t(i)]->SetCharCursorPos(-1);
            }
            CEditLine* end = m_lines[size_t(line)];
            if (line > m_caretLine) {
                head->SelectRange(a, head->CharCount() - a);
                end->SelectRange(0, c);
            } else {
                head->SelectRange(0, a);
                end->SelectRange(c, end->CharCount() - c);
            }
            // The cursor mark moves from the caret line to the selection end, so the moving end
            // shows the caret.
            head->SetCharCursorPos(-1);
            SetSelectRowCount(last - first + 1);
        }
        m_lines[size_t(line)]->SetCharCursorPos(c);
    }
    // Computed after the lock scope ends, and added to whatever dirty area the caller already
    // holds.
    RECT r = GetRefreshRect(m_caretLine, line);
    UtilsRect::UnionRectangle(&dirty, &dirty, &r);
}

void CEditRichUI::SelectText(int line, int pos, int toLine, int toPos)
{
    // Nothing happens when the caret cannot be placed or toLine does not exist; toPos is clamped
    // to that line.
    if (!SetCaretPosition(line, pos) || !GetEditLine(toLine))
        return;
    m_selEndChar = std::max(0, std::min(toPos, m_lines[size_t(toLine)]->CharCount()));
    RECT dirty{0, 0, 0, 0};
    UpdateSelectRangeState(toLine, dirty);
    Refresh(0);
}

void CEditRichUI::PlaceCaretAt(POINT point, int& line, int& pos)
{
    RECT view{};
    GetRectTextView(view);
    int offset = 0;
    // The content y is the point below the view's top plus the vertical scroll.
    line = FindLine(int(point.y - view.top) + GetScrollbarPos(2), offset);
    // Measured before locating, so wrapped rows and widths are current.
    MeasureForCaret(line);
    CEditLine* target = m_lines[size_t(line)];
    // The content x adds the alignment shift, the same unscrolled measure ColumnOf uses.
    pos = target->FindLocateCoord(view, int(point.x - view.left) + GetLineTextLeft(view), offset);
    // A position inside a cluster moves to the next cluster boundary, so the caret never splits
    // one.
    pos = target->ClusterStartOf(pos) == pos ? pos : target->NextClusterBoundary(pos);
}

int CEditRichUI::OnClickPoint(POINT point)
{
    RECT view{};
    GetRectTextView(view);
    // Clicks in the gutter or the padding are ignored and return 0.
    if (!PointIn(view, point))
        return 0;
    // An empty editor gets one empty line with the caret at 0.
    if (m_lines.empty()) {
        InsertLine(0, nullptr, 0, 0);
        m_caretLine = 0;
        m_anchorChar = 0;
        m_lines[0]->SetCharCursorPos(0);
        RefreshLines(0, -1);
        return 1;
    }
    // With a selection present the whole control is repainted later, since the selection may span
    // many lines.
    const bool hadSelection = GetSelectRowCount() > 0;
    // Drops any selection without repainting; the repaint follows below.
    SelectSessionAll(0, 0);
    int line = 0, pos = 0;
    PlaceCaretAt(point, line, pos);
    const int old = m_caretLine;
    // The remembered column is the clicked x rather than the column of the placed character.
    m_rememberX = int(point.x - view.left) + GetLineTextLeft(view);
    SetCaretLineTo(line, pos);
    // No selection end: a following drag starts a new one from the anchor.
    m_selEndLine = m_selEndChar = -1;
    m_anchorChar = m_lines[size_t(line)]->CharCursorPos();
    if (hadSelection)
        Refresh(0);
    else
        RefreshLines(old, line);
    return 1;
}

int CEditRichUI::OnLButtonDown(WPARAM, LPARAM lparam)
{
    OnClickPoint(UIUnpackPoint(lparam));
    return 1;
}

int CEditRichUI::OnLButtonCliked(WPARAM, LPARAM lparam)
{
    // When the click landed in the text view, the whole text is selected and repainted.
    if (OnClickPoint(UIUnpackPoint(lparam)))
        SelectSessionAll(1, 1);
    return 1;
}

int CEditRichUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // Without lines there is no caret or selection to drag.
    if (m_lines.empty())
        return CScrollAreaUI::OnMouseMove(wparam, lparam);
    const POINT point = UIUnpackPoint(lparam);
    RECT view{};
    GetRectTextView(view);
    // A left-button drag with a pressed control and a caret extends the selection.
    if (IsHasControlFlags(PressedState) && (UIMouseButtons(wparam) & UI_MOUSE_LEFT) && m_caretLine >= 0) {
        // The last drag point is kept; the auto-scroll steps read it.
        m_lastDrag = point;
        if (!PointIn(view, point)) {
            IManageHandler* manager = GetManagerUI();
            const bool wrap = IsTetxFlags(EditMultiline | EditWordWarp) != 0;
            // Horizontal auto-scroll only without wrap; a corner point posts both a horizontal and
            // a vertical step.
            if (manager && !wrap && (point.x < view.left || point.x >= view.right))
                manager->PostMsg(point.x < view.left ? UIMSG_AUTOSCROLL_LEFT : UIMSG_AUTOSCROLL_RIGHT, 0, 0);
            if (manager && (point.y < view.top || point.y >= view.bottom))
                manager->PostMsg(point.y < view.top ? UIMSG_AUTOSCROLL_UP : UIMSG_AUTOSCROLL_DOWN, 0, 0);
            return 0;
        }
        int line = 0, pos = 0;
        PlaceCaretAt(point, line, pos);
        // An unchanged end, or no end yet with the point still at the anchor, needs no repaint and
        // returns 0.
        if ((line == m_selEndLine && pos == m_selEndChar) ||
            (m_selEndLine < 0 && line == m_caretLine && pos == m_anchorChar))
            return 0;
        m_selEndChar = pos;
        RECT dirty{0, 0, 0, 0};
        UpdateSelectRangeState(line, dirty);
        Refresh(0);
    }
    // Read-only text keeps its cursor; otherwise it is an I-beam over the text view and an arrow
    // elsewhere.
    if (!IsReadOnly())
        SetControlMouseCursor(PointIn(view, point) ? CursorIBeam : CursorArrow);
    CScrollAreaUI::OnMouseMove(wparam, lparam);
    return 1;
}

// One step of selection auto-scroll while the pointer is held outside the text view; the next
// is posted only while the selection end can still move that way.
int CEditRichUI::AutoScrollStep(UINT message)
{
    const bool horizontal = message == UIMSG_AUTOSCROLL_LEFT || message == UIMSG_AUTOSCROLL_RIGHT;
    // Horizontal steps need unwrapped text and a valid horizontal bar, and vertical steps need a
    // valid vertical bar; otherwise 0 is returned.
    if (horizontal && (IsTetxFlags(EditMultiline | EditWordWarp) || !IsScrollVaild(1)))
        return 0;
    if (!horizontal && !IsScrollVaild(2))
        return 0;
    if (m_caretLine < 0)
        return 1;
    RECT view{};
    GetRectTextView(view);
    const bool pressed = IsHasControlFlags(PressedState) != 0;
    bool moved = false;
    bool outside = false;
    if (horizontal) {
        // With no selection yet, the caret line and caret position stand in for the selection end.
        const int endLine = m_selEndLine >= 0 ? m_selEndLine : m_caretLine;
        CEditLine* line = m_lines[size_t(endLine)];
        const int from = m_selEndLine >= 0 ? m_selEndChar : std::max(0, line->CharCursorPos());
        // One cluster per step; at either end of the line to equals from and nothing moves.
        const int to = message == UIMSG_AUTOSCROLL_LEFT ? line->PrevClusterBoundary(from) : line->NextClusterBoundary(from);
        if (to != from) {
            m_selEndChar = to;
            RECT dirty{0, 0, 0, 0};
            UpdateSelectRangeState(endLine, dirty);
            ScrollHorzToPos(endLine, to);
            moved = true;
        }
        // The chain continues only while the last drag point is still beyond that side of the
        // view.
        outside = message == UIMSG_AUTOSCROLL_LEFT ? m_lastDrag.x < view.left : m_lastDrag.x >= view.right;
    } else {
        // A vertical step needs a selection end to move.
        if (m_selEndLine < 0)
            return 1;
        const bool up = message == UIMSG_AUTOSCROLL_UP;
        // One line per step, clamped to the first and last lines.
        const int target = up ? std::max(0, m_selEndLine - 1) : std::min(int(m_lines.size()) - 1, m_selEndLine + 1);
        if (target != m_selEndLine) {
            MeasureForCaret(target);
            CEditLine* line = m_lines[size_t(target)];
            const int rows = line->GetWraplineCount();
            // Going up into a wrapped line lands in its last row; going down lands in its first.
            const int e = up && rows >= 2 ? int((rows - 0.5) * GetDefaultLineHeight()) : 0;
            // The end character is placed under the last drag x, measured as PlaceCaretAt does.
            m_selEndChar = line->FindLocateCoord(view, int(m_lastDrag.x - view.left) + GetLineTextLeft(view), e);
            RECT dirty{0, 0, 0, 0};
            UpdateSelectRangeState(target, dirty);
            ScrollVertToPos(target, m_selEndChar);
            moved = true;
        }
        outside = up ? m_lastDrag.y < view.top : m_lastDrag.y >= view.bottom;
    }
    if (moved) {
        Refresh(0);
        // Releasing the button or coming back into the view ends the chain, since no further step
        // is posted.
        if (pressed && outside)
            if (IManageHandler* manager = GetManagerUI())
                manager->PostMsg(message, 0, 0);
    }
    return 1;
}

// [SECTION] Zoom

int CEditRichUI::OnMouseWheel(WPARAM wparam, LPARAM lparam)
{
    const UIMouseWheelData* wheel = reinterpret_cast<const UIMouseWheelData*>(wparam);
    // Anything but a wheel with held key 17 and a font goes to the base class, which scrolls.
    if (!wheel || m_heldKey != 17 || !m_font)
        return CScrollAreaUI::OnMouseWheel(wparam, lparam);
    double zoom = m_zoom;
    // A positive delta zooms out and a negative one zooms in: from 1.0, one notch out gives 0.75.
    if (wheel->deltaV > 0)
        zoom = std::max(0.25, zoom - 0.25);
    else if (wheel->deltaV < 0)
        zoom = std::min(kMaxZoom, zoom + 0.25);
    // At a limit the zoom is unchanged and nothing is laid out again.
    if (zoom != m_zoom) {
        m_zoom = zoom;
        ApplyZoom();
    }
    return 1;
}

// The editor zooms a copy of its font of its own: the font it was given may be shared with
// other controls, which keep their size.
void CEditRichUI::ApplyZoom()
{
    {
        SpinLockGuard lock(TextLock());
        // A new copy is made when none exists or when m_font is no longer the copy; m_sharedFont
        // keeps the font it came from.
        if (!m_zoomFont || m_font != m_zoomFont.get()) {
            m_sharedFont = m_font;
            m_zoomFont.reset(new GFont);
            const double scale = get_system_point_dpi_scale();
            // The copy starts at the source's point height divided by the DPI factor (a factor of
            // 0 or less counts as 1) and rounded: 18 at 1.5 gives 12. ChangeSizeWithDPI then
            // applies the zoom.
            const int size = int(std::lround(m_sharedFont->FontPointHeight() / (scale > 0 ? scale : 1.0)));
            m_zoomFont->CreateFontObject(m_sharedFont->FontName().c_str(), size, m_sharedFont->FontStyle());
        }
        m_zoomFont->ChangeSizeWithDPI(m_zoom);
        m_font = m_zoomFont.get();
        // Every line is flagged and measured again in the new size, and the wrap width is cleared
        // so the next range update re-wraps them all.
        m_widest = 0;
        for (CEditLine* line : m_lines)
            line->SetFontChange(true);
        for (CEditLine* line : m_lines)
            if (line->CharCount() > 0)
                line->UpdateCharsSize(0, line->CharCount());
        SetLastWrapWidth(0);
        ResetChangeCount();
        CaclLineBottomPos();
    }
    // Runs after the lock scope ends and lays out the gutter, the ranges and the aligned scroll
    // position for the new size.
    OnControlSize();
    Refresh(0);
}

void CEditRichUI::OnFontChange()
{
    // A font set from outside replaces the zoomed copy.
    if (m_zoomFont && m_font != m_zoomFont.get()) {
        m_zoomFont.reset();
        m_zoom = 1.0;
    }
    CScrollAreaUI::OnFontChange();
    // Every line is measured again in the new font under the lock, and the bottoms are rebuilt
    // from the start.
    SpinLockGuard lock(TextLock());
    for (CEditLine* line : m_lines)
        line->UpdateCharsSize(0, line->CharCount());
    m_widest = 0;
    CaclLineBottomPos();
}

// [SECTION] Painting

void CEditRichUI::DrawLineNumber(ISurface* surface, int first, int top, const RECT& view, const RECT& dirty)
{
    // The gutter is the number column and then the mark column, over the control's full height.
    const int N = m_numberWidth, M = GetMarkWidth();
    const RECT gutter{m_rect.left, m_rect.top, m_rect.left + N + M, m_rect.bottom};
    if (gutter.right <= gutter.left)
        return;
    const COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    const uint32_t ink = IsEnabled() ? text.normal : text.disable;
    ClipBoxSurface clip(surface, &gutter, 1);
    // The gutter is filled with the back style's disabled colour, clipped to the gutter.
    surface->FillRect(gutter, GColor(back.disable));
    const int left = gutter.left;
    char number[24];
    // For an empty editor a single row shows "1", with a focus bar in the arrow colour when
    // focused.
    if (first < 0) {
        const int lh = GetDefaultLineHeight();
        if (IsHasControlFlags(FocusState))
            surface->FillRect(RECT{left, view.top, gutter.right, view.top + lh}, GColor(kCaretArrowColour));
        RECT box{left, view.top, left + N - 6, view.top + lh};
        surface->PaintTextA(&box, "1", 1, ink, 0x26);
        return;
    }
    int y = top;
    // Lines are drawn from the first visible one until the running y passes the view's bottom.
    for (int i = first; i < int(m_lines.size()) && y < view.bottom; ++i) {
        CEditLine* line = m_lines[size_t(i)];
        const int h = LineHeightOf(line);
        // Number, arrow and mark sit in the first row of a wrapped line.
        const int rowH = std::min(h, GetDefaultLineHeight());
        // Only lines touching the dirty area are drawn, but y advances for every line.
        if (y + h >= dirty.top && y <= dirty.bottom) {
            // The arrow goes on lines with a cursor mark, which after a drag is the selection end.
            // It is a box up to N - 6 and a point at N at mid-row, so it needs N above 6.
            if (line->CharCursorPos() >= 0 && N > 6) {
                GPathInlineStorage<8> path;
                path.PathMoveTo(left, y);
                path.PathLineTo(left + N - 6, y);
                path.PathLineTo(left + N, y + rowH / 2.0);
                path.PathLineTo(left + N - 6, y + rowH);
                path.PathLineTo(left, y + rowH);
                path.ClosePath();
                PathTransInfo info;
                info.path = &path;
                surface->FillPath(info, GColor(kCaretArrowColour), 0);
            }
            if (N > 0) {
                std::snprintf(number, sizeof(number), "%lu", static_cast<unsigned long>(i) + 1);
                RECT box{left, y, left + N - 6, y + rowH};
                surface->PaintTextA(&box, number, -1, ink, 0x26);
            }
            const int state = line->ErrorCodeState();
            // A mark is drawn when the line's error state indexes m_markColours: a mark width of
            // 15 and a row of 20 give a radius of 6.
            if (M > 0 && state >= 0 && state < int(m_markColours.size())) {
                const int radius = std::min(M / 2, rowH / 2) - 1;
                if (radius > 0)
                    surface->FillEllipse(left + N + M / 2, y + rowH / 2, radius, radius,
                                         GColor(m_markColours[size_t(state)]));
            }
        }
        y += h;
    }
}

int CEditRichUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    // Without a rect the whole control counts as dirty.
    const RECT dirty = rect ? *rect : m_rect;
    const int status = GetPaintStatus(true);
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    const COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    POINT caretPoint{0, 0};
    {
        SpinLockGuard lock(TextLock());
        // A gutter width change counts as a change, so the ranges are updated below.
        const bool gutter = UpdateNumberWidth();
        if (gutter)
            AddChangeCount(1);
        RECT view{};
        GetRectTextView(view);
        // An empty editor draws at most a one-row gutter and, when unfocused, the tip text in the
        // disabled colour, then returns 0.
        if (m_lines.empty()) {
            if (IsTetxFlags(ShowLineNumber))
                DrawLineNumber(surface, -1, view.top, view, dirty);
            if (!IsHasControlFlags(FocusState)) {
                const TnStringA tips = GetTextTips();
                if (!tips.is_empty()) {
                    const unsigned align = GetTextAlign();
                    RECT box = view;
                    surface->PaintTextA(&box, tips.c_str(), -1, text.disable, (align & 0x2) ? 6u : ((align & 0x1) | 4u));
                }
            }
            return 0;
        }
        // Pending changes update the ranges and apply the scroll-to-end flags; the view is taken
        // again since the gutter or a bar may have moved it.
        if (GetChangeCount() != 0) {
            UpdateScrollRanges(gutter);
            if (IsHasControlFlags(AutoScrollVerEnd))
                SetScrollbarPosEnd(2);
            if (IsHasControlFlags(AutoScrollHorEnd))
                SetScrollbarPosEnd(1);
            ResetChangeCount();
            GetRectTextView(view);
        }
        const int textLeft = GetLineTextLeft(view);
        int offset = 0;
        // The first line at the scroll position; its top on screen may lie above the view's top.
        const int first = FindLine(GetScrollbarPos(2), offset);
        const int top = int(view.top) + LineTop(first) - GetScrollbarPos(2);
        const std::vector<uint32_t>& stripes = GetBackIntervalColor();
        const unsigned long selColour = status == 3 ? back.disable : back.selected;
        int changedFrom = -1;
        const int widest = m_widest;
        int y = top;
        {
            ClipBoxSurface clip(surface, &view, 1);
            for (int i = first; i < int(m_lines.size()) && y < view.bottom; ++i) {
                CEditLine* line = m_lines[size_t(i)];
                // Lines are measured as they are drawn, so y already uses the new heights; the
                // bottoms are fixed after the loop, from the first changed line on.
                if (MeasureLine(line, nullptr) && changedFrom < 0)
                    changedFrom = i;
                const int h = LineHeightOf(line);
                const RECT band{view.left, y, view.right, y + h};
                if (band.bottom >= dirty.top && band.top <= dirty.bottom) {
                    // Two or more stripe colours alternate by line index.
                    if (stripes.size() > 1)
                        surface->FillRect(band, GColor(stripes[size_t(i) % stripes.size()]));
                    // The alignment shift is passed negated as the horizontal offset of the text.
                    line->DrawLineTextOut(surface, status, -textLeft, band, selColour, text, GetTextFlags());
                }
                y += h;
            }
            clip.ReleaseClip();
        }
        if (changedFrom >= 0) {
            UpdateBottoms(changedFrom);
            // A bump to the change count makes the next paint update the ranges for the new
            // heights.
            AddChangeCount(1);
        }
        // Lines measured for the first time can be the widest yet: the scroll bar learns it now,
        // not at the next edit.
        if (m_widest != widest && !IsTetxFlags(EditMultiline | EditWordWarp))
            UpdateScrollRanges();
        // Drawn after the bottoms are fixed, starting from the same first line and top as the
        // text.
        if (IsTetxFlags(ShowLineNumber) || GetMarkWidth() > 0)
            DrawLineNumber(surface, first, top, view, dirty);
        if (!IsReadOnly()) {
            if (CEditLine* line = GetEditLine(m_caretLine)) {
                // The caret's band is placed from the updated bottoms, and the caret is drawn only
                // when the band reaches into the view.
                const int lineTop = int(view.top) + LineTop(m_caretLine) - GetScrollbarPos(2);
                const RECT band{view.left, lineTop, view.right, lineTop + LineHeightOf(line)};
                if (band.bottom > view.top && band.top < view.bottom) {
                    ClipBoxSurface clip(surface, &view, 1);
                    // DrawLineCursor fills caretPoint, and the focus state is passed as 1 or 0.
                    line->DrawLineCursor(surface, status, -textLeft, band, text, caretPoint, IsFocused() ? 1 : 0);
                }
            }
        }
    }
    // Sent after the lock is released and only for a positive point, with y in the high 16 bits
    // and x in the low 16.
    if (caretPoint.x > 0 && caretPoint.y > 0)
        SendToManager(UIMSG_CARET_SETPOS, 0, LPARAM(caretPoint.y) << 16 | LPARAM(caretPoint.x & 0xFFFF));
    return 1;
}

}  // namespace TNC
