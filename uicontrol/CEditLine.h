// The text model of one line (one paragraph) of editable text: UTF-8 text with a pixel metric
// and an optional style for every character, a caret, one selection, the input-method pre-edit
// run, a protected head, soft-wrap rows, the input checks of the owner's input type, and the
// drawing of text, selection and caret. Positions are characters (code points); carets and hit
// tests stop on grapheme-cluster boundaries, and a cluster is measured and drawn as one run.
// The line takes no lock: its owner serialises every access.
#pragma once

#include "foundation/StringBuffer.h"
#include "foundation/TnString.h"
#include "graphics/GColor.h"
#include "uicontrol/CEditLineStyle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TNC {

class GFont;
class ISurface;

struct CharMetric {
    int16_t width = 0;
    int16_t height = 0;
};

// Shared by the characters of one SetCharStyle call; freed by the last of them.
struct CharStyle {
    int refs = 0;
    GFont* font = nullptr;  // borrowed from the font cache; null: the line font
    uint32_t colour = 0;    // packed; 0 when none was given
};

struct WrapRow {
    int byteOffset = 0;  // the row's first byte in the text
    int first = 0;
    int last = 0;  // inclusive
    int width = 0;
    int selOffset = 0;
    int selWidth = 0;
};

class CEditLine {
public:
    explicit CEditLine(CEditLineStyle* style);
    ~CEditLine();
    CEditLine(const CEditLine&) = delete;
    CEditLine& operator=(const CEditLine&) = delete;

    // [SECTION] Queries
    int CharCount() const { return m_charCount; }
    int ByteCount() const { return int(m_text.size()); }
    int CharCursorPos() const { return m_caret; }
    int CharFixHeadPos() const { return m_fixedHead; }
    int GetLineWidth() const { return m_lineWidth; }
    int GetCharHeight() const { return m_charHeight; }
    int GetPreInputPos() const { return m_preeditPos; }
    int GetPreInputLength() const { return m_preeditLength; }
    int LineBottomPos() const { return m_bottom; }
    int ErrorCodeState() const { return m_errorCode; }
    bool IsFontChange() const { return m_fontChanged; }
    int IsEmpty() const { return m_text.empty() ? 1 : 0; }
    int GetSelectStart() const { return m_selStart; }
    int GetSelectLength() const { return m_selLength; }
    int GetSelectX() const { return m_selX; }
    int GetSelectWidth() const { return m_selWidth; }
    TnStringA GetText() const { return TnStringA(m_text.c_str()); }
    const std::string& TextBytes() const { return m_text; }
    void AppendText(TnStringA& out) const;
    // First byte of character n (the terminator at or past the end).
    const char* GetTextPtr(int n) const { return m_text.c_str() + ByteOffset(n); }
    void AppendSelectText(BasicStringBufferA& out) const;
    // Summed width of the first min(n, count) characters; 0 for n <= 0.
    int GetPixelWidth(int n) const;
    const CharMetric& Metric(int i) const { return m_metrics[size_t(i)]; }
    // One each per character while the model is whole.
    int MetricCount() const { return int(m_metrics.size()); }
    int StyleSlotCount() const { return int(m_styles.size()); }
    CharStyle* GetCharStyle2(int i) const { return m_styles[size_t(i)]; }
    int GetLineHeight(int one) const;
    int GetWraplineCount() const { return int(m_rows.size()); }
    const WrapRow& GetWrapRow(int i) const { return m_rows[size_t(i)]; }
    int GetWraplineIndex(int pos) const;
    int GetWraplineHeight(int i, int upto) const;
    // The caret position under (x, y), relative to the rectangle's left and top edges.
    int FindLocateCoord(const RECT& rect, int x, int y);

    // [SECTION] Clusters
    bool IsClusterStart(int i) const { return i <= 0 || i >= m_charCount || m_clusters[size_t(i)] != 0; }
    // The cluster boundary before pos (0 at the start) and after it (the count at the end).
    int PrevClusterBoundary(int pos) const;
    int NextClusterBoundary(int pos) const;
    int ClusterStartOf(int pos) const;

    // [SECTION] Setters
    // Clamped to the text; a negative position means no caret.
    void SetCharCursorPos(int pos);
    void SetCharFixHeadPos(int pos) { m_fixedHead = pos; }
    void SetErrorCodeState(int state) { m_errorCode = state; }
    void SetFontChange(bool changed) { m_fontChanged = changed; }
    void SetLineBottomPos(int bottom) { m_bottom = bottom; }

    // [SECTION] Editing
    // Inserts through the input checks and the limit; returns the characters inserted (or the
    // check's non-positive answer).
    int InsertChars(int pos, const char* text, int bytes, GFont* font, unsigned long* colour);
    int DeleteChars(int pos, int n);
    int DeleteSelectChars();
    void SelectRange(int start, int length);
    void SetCharStyle(int i, int n, GFont* font, unsigned long* colour);
    void ClearCharStyle();
    int AppendPreimeChars(const char* text, int n, GFont* font, unsigned long* colour);
    void EndPreInput(const char* text, int bytes);

    // [SECTION] Measuring and wrapping
    void UpdateCharsSize(int first, int n);
    void UpdateSurfaceCharsSize(ISurface* surface, int first, int n);
    // Measures what changed since the last measurement (the surface may be null: the fonts
    // measure themselves); false when nothing was pending.
    bool MeasurePending(ISurface* surface);
    int UpdateWordWrapLine(int width);

    // [SECTION] Drawing
    void DrawLineTextOut(ISurface* surface, int status, int x0, RECT rect, unsigned long selColour,
                         const COLORSTYLE& colours, unsigned flags);
    void DrawLineCursor(ISurface* surface, int status, int x0, RECT rect, const COLORSTYLE& colours, POINT& out,
                        int focused);

    int OnMessageEdit(unsigned, WPARAM, LPARAM) { return 0; }

protected:
    void GetCharFont(int i, GFont*& font) const;
    int GetBytesLength(const char* text, int skip, int n) const;
    int CheckDecimal(const char* candidate) const;
    int PreCheckBeforeInsert(int pos, const char* text, int n, unsigned flags, std::string& buffer);
    // Inserts n well-formed characters of text at pos without checks; returns the count inserted.
    int insertCharsInternal(int pos, const char* text, int n, GFont* font, unsigned long* colour);
    // The text with the selection removed and text inserted at pos: what a check judges.
    std::string BuildCandidate(int pos, const char* text, int n) const;
    size_t ByteOffset(int n) const;

    CEditLineStyle* m_style;

private:
    void ReleaseStyles(int first, int last);
    void RecomputeClusters(int from, int to);
    void MarkDirty(int first, int last);
    void MeasureRange(ISurface* surface, int first, int last);
    const std::vector<int>& Prefix() const;
    int PrefixWidth(int n) const { return Prefix()[size_t(n)]; }
    int OriginX(int x0, const RECT& rect, int width) const;
    void DrawTextRangePos(ISurface* surface, int& x, int first, int last, int top, int baseline, const RECT& rect,
                          uint32_t colour);
    void DrawWrapLineTextOut(ISurface* surface, int status, RECT rect, unsigned long selColour, const COLORSTYLE& colours);
    void UpdateSelectionGeometry();
    int LocateInRange(int first, int last, int x) const;
    void RescanHeight();

    std::string m_text;
    std::vector<CharMetric> m_metrics;
    std::vector<CharStyle*> m_styles;
    std::vector<uint8_t> m_clusters;  // 1 where a grapheme cluster starts
    bool m_fontChanged = false;
    int m_lineWidth = 0;
    int m_charHeight = 0;
    int m_caret = -1;
    int m_caretX = -1;
    int m_selStart = -1;
    int m_selLength = 0;
    int m_selX = 0;
    int m_selWidth = 0;
    int m_charCount = 0;
    int m_preeditPos = -1;
    int m_preeditLength = 0;
    int m_fixedHead = -1;
    int m_bottom = 0;
    int m_errorCode = -1;
    std::vector<WrapRow> m_rows;
    int m_indentFirst = 0;
    int m_indentWidth = 0;

    // Characters [m_dirtyFirst, m_dirtyLast) wait for measuring.
    int m_dirtyFirst = -1;
    int m_dirtyLast = -1;
    // Summed widths, rebuilt on demand after a change of metrics.
    mutable std::vector<int> m_prefix;
    mutable bool m_prefixValid = false;
    // The last character-to-byte lookup, a short walk away from most of the next ones.
    mutable int m_cacheChar = 0;
    mutable size_t m_cacheByte = 0;
};

}  // namespace TNC
