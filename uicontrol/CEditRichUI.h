// The multi-line text editor on a scroll area: a list of CEditLine sharing one CEditLineStyle,
// with a caret line, a selection across lines, the window's clipboard, the input method, a gutter
// of line numbers, caret arrow and line marks, word wrap, control-wheel zoom and selection
// auto-scroll. Text, editing and input are in CEditRichUI.cpp; geometry, caret movement,
// scrolling, the mouse and painting in CEditRichUIView.cpp.
//
// Layout: every line knows its bottom, the running sum of the line heights (a row height per
// line without wrap, its rows with wrap). Lines are measured when first shown or reached by the
// caret, so loading a large text measures nothing; the horizontal range is the widest line
// measured so far.
//
// Lock: the style's spin lock guards the list of lines for painting, measuring, selection
// updates, the zoom and every change of the list (insert, delete, clear); it is never nested.
// Typing and caret moves change single lines on the UI thread.
#pragma once

#include "uicontrol/CEditLine.h"
#include "uicontrol/CEditLineStyle.h"
#include "uicontrol/CScrollAreaUI.h"

#include <memory>
#include <string>
#include <vector>

namespace TNC {

class GFont;

class CEditRichUI : public CScrollAreaUI, public CEditLineStyle {
    UI_DECLARE_RUNTIME_CLASS(CEditRichUI)

public:
    CEditRichUI();
    ~CEditRichUI() override;

    // [SECTION] Text
    // Cut into lines at "\n" (a carriage return before it dropped), appended as new last lines;
    // a "\n" at the very end adds no empty line. At most limit characters, each line break
    // counted as one (0xFFFFFFFF: no limit).
    void AppendEditText(const char* text, unsigned limit, int refresh);
    void AppendEditTextA(const char* text, unsigned limit, int refresh) { AppendEditText(text, limit, refresh); }
    // Inserted at the end of the last line (a new line when there is none) in the given font
    // and colour (either may be null).
    void AppendLastLine(const char* text, int length, GFont* font, unsigned long* colour, int refresh);
    // Null for an index outside 0..count; length -1 takes the text to its zero.
    CEditLine* InsertLine(int index, const char* text, int length, int refresh);
    CEditLine* NewEditLine();
    void DeleteLine(int index, int count, int refresh);
    // The text of line from goes to the end of line into, without input checks; from stays.
    void MergeLine(int into, int from);
    void Clear(int refresh);
    // Every line followed by "\n".
    void GetEditText(TnStringA& out);
    CEditLine* GetEditLine(int index) const;
    int GetlineCounts() const { return int(m_lines.size()); }
    int GetCaretLine() const { return m_caretLine; }
    int GetSelectEndLine() const { return m_selEndLine; }
    // Puts the caret at (line, pos) with no selection; false for a line outside the list.
    bool SetCaretPosition(int line, int pos);
    // Selects from (line, pos) to (toLine, toPos), as a drag would; the caret goes to the end.
    void SelectText(int line, int pos, int toLine, int toPos);

    // [SECTION] Selection and clipboard
    // Select-all takes the whole text: copy, cut and delete act on every line.
    void SelectSessionAll(int select, int refresh);
    int GetSelectedLinesRange(int& first, int& last) const;
    int DeleteSession(RECT& dirty);
    // The selected parts joined by "\n"; nothing reaches the clipboard without a selection.
    void CopyString();
    void CutString();
    // At the caret: the first line there, the further lines as new lines, the rest of the caret
    // line after the last; the caret ends after the pasted text.
    void PasteString();
    void SetMarkLeadSize(int size, int reset);
    int GetMarkLeadSize() const { return m_markLeadSize; }
    void SetMarkColours(std::vector<uint32_t> colours) { m_markColours = std::move(colours); }
    const std::vector<uint32_t>& GetMarkColours() const { return m_markColours; }
    double GetZoom() const { return m_zoom; }

    // [SECTION] Geometry (window coordinates unless said otherwise)
    // The line at content height y; offset gets y less the line's top.
    int FindLine(int y, int& offset);
    RECT GetRefreshRect(int a, int b);
    void CaclLineBottomPos();
    int GetScrollRangeX();
    int GetScrollRangeY(int n);
    int GetLineNumberWidth() const { return m_numberWidth; }
    int GetMarkWidth() const;
    int MoveChars(int step);
    int MoveLine(int& line, int direction, int);
    void UpdateSelectRangeState(int line, RECT& dirty);

    // [SECTION] Control overrides
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnFontChange() override;
    void OnControlSize() override;
    void OnShow(bool show) override;
    void OnCtrlKillFocus() override;
    void OnCtrlSetFocus() override {}
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseWheel(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int OnChar(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;
    int GetRectTextView(RECT& rect) override;
    void OnChangeUpdate(unsigned flags) override;

protected:
    int DoInputChar(WPARAM ch, LPARAM keyflags, int insert);
    int DoInputCharCodePoint(WPARAM codePoint, LPARAM keyflags, int insert);
    int DoInputPreeditChar(WPARAM text, LPARAM length, int);
    int DoInputCommitChar(WPARAM text, LPARAM length, int);
    // Key handlers; each repaints what it changed.
    void DeleteBackward();
    void DeleteForward();
    void SplitLine();
    int OnClickPoint(POINT point);
    int AutoScrollStep(UINT message);
    void DrawLineNumber(ISurface* surface, int first, int top, const RECT& view, const RECT& dirty);

private:
    bool IsInputRefused() const;
    int LineHeightOf(const CEditLine* line) const;
    int LineTop(int index) const;
    // Recomputes the bottoms from index on; with settle, after a single change (one line's
    // height, one insertion or removal), stops where they are right again.
    void UpdateBottoms(int index, bool settle = false);
    // Measures a line whose characters wait for measuring (and wraps it); true when its height
    // changed, so the bottoms after it need updating.
    bool MeasureLine(CEditLine* line, ISurface* surface);
    void MeasureForCaret(int index);
    int GetLineTextLeft(const RECT& view);
    void ClearSelection();
    void SetCaretLineTo(int line, int pos);
    bool UpdateNumberWidth();
    // Scrolls the least that shows the caret.
    void ScrollCaretIntoView();
    void ScrollVertToPos(int line, int pos);
    void ScrollHorzToPos(int line, int pos);
    // The remembered x: the caret's column, which Up and Down keep.
    void RememberCaretColumn();
    // After the caret moved or text went in at it: its line measured, the caret scrolled into
    // view and its column remembered.
    void FollowCaret();
    // The ranges of the bars, the lines wrapped first where the view's width changed. With
    // relayout (a new size or gutter), laid out as a fresh editor of the same text would be.
    void UpdateScrollRanges(bool relayout = false);
    void ApplyZoom();
    void PlaceCaretAt(POINT point, int& line, int& pos);
    void RefreshLines(int a, int b);
    void RefreshFrom(int line);

    RECT m_textRect{0, 0, 0, 0};
    std::vector<CEditLine*> m_lines;  // owned
    int m_caretLine = -1;
    int m_anchorChar = -1;
    int m_selEndLine = -1;
    int m_selEndChar = -1;
    int m_rememberX = 0;
    int m_markLeadSize = 15;
    double m_zoom = 1.0;
    POINT m_lastDrag{0, 0};
    std::vector<uint32_t> m_markColours;
    int m_numberWidth = 0;
    int m_widest = 0;                   // the widest measured line
    bool m_unwrapped = false;           // lines were added since the last wrap
    std::unique_ptr<GFont> m_zoomFont;  // the editor's own copy while zoomed
    GFont* m_sharedFont = nullptr;      // the font the copy was made from
};

}  // namespace TNC
