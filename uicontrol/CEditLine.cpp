// The line's text, metrics, styles and cluster marks move together; each edit marks what must be
// measured again and the summed widths are rebuilt on the next question that needs them.
#include "uicontrol/CEditLine.h"

#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsStringNumeric.h"
#include "graphics/GFont.h"
#include "graphics/ISurface.h"
#include "uicontrol/EditText.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace TNC {

namespace {

// Clamps a measured size into int16_t, the width used to store the metrics.
int16_t Clamp16(long value) { return int16_t(std::max(-32768L, std::min(32767L, value))); }

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Characters after the first '.' of a candidate.
int DecimalsOf(const std::string& candidate)
{
    // Returns -1 when there is no point, otherwise the count of characters after it. Example:
    // "3.145" gives 3.
    const size_t point = candidate.find('.');
    if (point == std::string::npos)
        return -1;
    return EditText::CountChars(candidate.c_str() + point + 1);
}

}  // namespace

CEditLine::CEditLine(CEditLineStyle* style) : m_style(style) {}

// Styles are shared and reference counted, so releasing the whole range frees every style object
// still held.
CEditLine::~CEditLine() { ReleaseStyles(0, m_charCount); }

// [SECTION] Queries

size_t CEditLine::ByteOffset(int n) const
{
    // Maps a character index to a byte offset in the UTF-8 text. Both ends are answered directly,
    // and all-ASCII text maps one to one. Otherwise the walk starts from the cache, the start or
    // the end, whichever is fewest characters away, and the result becomes the new cache. Example:
    // 100 characters, cache at 60, asking for 70: that is 10 from the cache, 70 from the start and
    // 30 from the end, so it skips forward 10 from the cache.
    if (n <= 0)
        return 0;
    const size_t bytes = m_text.size();
    if (n >= m_charCount)
        return bytes;
    if (bytes == size_t(m_charCount))
        return size_t(n);
    const int fromCache = std::abs(n - m_cacheChar);
    size_t at;
    if (fromCache <= n && fromCache <= m_charCount - n)
        at = n >= m_cacheChar ? EditText::SkipForward(m_text.data(), bytes, m_cacheByte, size_t(n - m_cacheChar))
                              : EditText::SkipBackward(m_text.data(), m_cacheByte, size_t(m_cacheChar - n));
    else if (n <= m_charCount - n)
        at = EditText::SkipForward(m_text.data(), bytes, 0, size_t(n));
    else
        at = EditText::SkipBackward(m_text.data(), bytes, size_t(m_charCount - n));
    m_cacheChar = n;
    m_cacheByte = at;
    return at;
}

void CEditLine::AppendText(TnStringA& out) const { out += TnStringA(m_text.c_str()); }

// Nothing is copied for no selection or an empty one; otherwise the selection's bytes are
// appended.
void CEditLine::AppendSelectText(BasicStringBufferA& out) const
{
    if (m_selStart < 0 || m_selLength <= 0)
        return;
    const size_t a = ByteOffset(m_selStart), b = ByteOffset(m_selStart + m_selLength);
    if (b > a)
        out.append(m_text.data() + a, int(b - a));
}

const std::vector<int>& CEditLine::Prefix() const
{
    // m_prefix[i] is the width of the first i characters, so it has m_charCount + 1 entries. It is
    // rebuilt when marked invalid or when its size no longer matches. Example: widths 5, 7 and 0
    // (a cluster's second character) give 0, 5, 12, 12.
    if (!m_prefixValid || m_prefix.size() != size_t(m_charCount) + 1) {
        m_prefix.resize(size_t(m_charCount) + 1);
        int sum = 0;
        m_prefix[0] = 0;
        for (int i = 0; i < m_charCount; ++i) {
            sum += m_metrics[size_t(i)].width;
            m_prefix[size_t(i) + 1] = sum;
        }
        m_prefixValid = true;
    }
    return m_prefix;
}

int CEditLine::GetPixelWidth(int n) const
{
    // A count past the end gives the whole line's width.
    if (n <= 0)
        return 0;
    return PrefixWidth(std::min(n, m_charCount));
}

int CEditLine::GetLineHeight(int one) const
{
    const int lh = m_style ? m_style->GetDefaultLineHeight() : 0;
    // In wrap mode the height is the default line height per row, at least one row, or one row
    // when one is set. Otherwise empty text uses the default height and other text uses the
    // tallest character plus the line spacing.
    if (m_style && m_style->IsTetxFlags(EditMultiline | EditWordWarp)) {
        if (one)
            return lh;
        return m_rows.size() >= 2 ? lh * int(m_rows.size()) : lh;
    }
    if (m_text.empty())
        return lh;
    return (m_style ? m_style->GetLineSpacingHeight() : 0) + m_charHeight;
}

int CEditLine::GetWraplineIndex(int pos) const
{
    // A pos just past a row's last character belongs to that row and not to the next row's start,
    // so a caret at a row's end stays on it; with fewer than two rows every pos is on row 0.
    if (m_rows.size() < 2)
        return 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if ((m_rows[i].first <= pos && pos <= m_rows[i].last) || pos == m_rows[i].last + 1)
            return int(i);
    return 0;
}

int CEditLine::GetWraplineHeight(int i, int upto) const
{
    const int lh = m_style ? m_style->GetDefaultLineHeight() : 0;
    // With upto set the result is the height of the rows above row i, otherwise the height through
    // row i. Example: lh 20 and i 2 give 40 or 60.
    return upto ? lh * i : lh * (i + 1);
}

// [SECTION] Clusters

int CEditLine::ClusterStartOf(int pos) const
{
    // pos is clamped into [0, m_charCount] and walked back over characters whose cluster mark is
    // 0; the end position is returned as it is.
    pos = std::max(0, std::min(pos, m_charCount));
    while (pos > 0 && pos < m_charCount && !m_clusters[size_t(pos)])
        --pos;
    return pos;
}

int CEditLine::PrevClusterBoundary(int pos) const
{
    // Example with marks 1, 0, 1, 0, 0: pos 5 steps to 4 and back to the cluster start 2; any pos
    // at or below 0 gives 0.
    if (pos <= 0)
        return 0;
    int p = std::min(pos, m_charCount) - 1;
    while (p > 0 && !m_clusters[size_t(p)])
        --p;
    return p;
}

int CEditLine::NextClusterBoundary(int pos) const
{
    // Example with marks 1, 0, 1, 0, 0: pos 0 gives 2 and pos 2 gives 5, the end.
    if (pos >= m_charCount)
        return m_charCount;
    int p = std::max(pos, 0) + 1;
    while (p < m_charCount && !m_clusters[size_t(p)])
        ++p;
    return p;
}

// Characters [from, to) are new; the marks around them are brought up to date. The walk starts
// at a cluster start before them (the start of a run of regional indicators, which pair from
// there) and ends at the first boundary after them that was a boundary before.
void CEditLine::RecomputeClusters(int from, int to)
{
    if (m_charCount == 0)
        return;
    from = std::min(from, m_charCount);
    to = std::min(std::max(to, from), m_charCount);
    // s walks back from the character before the new text to a cluster start, because new text can
    // join the cluster before it.
    int s = from > 0 ? from - 1 : 0;
    while (s > 0 && !m_clusters[size_t(s)])
        --s;
    size_t b = ByteOffset(s);
    uint32_t cp = EditText::Decode(m_text.data() + b, nullptr);
    while (s > 0 && EditText::IsRegionalIndicator(cp)) {
        const size_t pb = EditText::SkipBackward(m_text.data(), b, 1);
        const uint32_t prev = EditText::Decode(m_text.data() + pb, nullptr);
        if (!EditText::IsRegionalIndicator(prev))
            break;
        --s;
        b = pb;
    }
    int length = 0;
    uint32_t prev = EditText::Decode(m_text.data() + b, &length);
    // The first character of the walk always starts a cluster.
    m_clusters[size_t(s)] = 1;
    b += size_t(length);
    // state carries the break rule's context from one character pair to the next through
    // IsClusterBreak.
    int32_t state = 0;
    bool changedBeside = false;
    int stop = m_charCount;
    for (int i = s + 1; i < m_charCount; ++i) {
        const uint32_t c = EditText::Decode(m_text.data() + b, &length);
        const uint8_t mark = EditText::IsClusterBreak(prev, c, &state) ? 1 : 0;
        if (i >= to) {
            if (mark && m_clusters[size_t(i)]) {
                stop = i;
                break;
            }
            // A mark that changed outside the new text means neighbouring characters regrouped;
            // only then is s..stop marked for measuring, because the new text itself is already
            // marked by its caller.
            changedBeside |= mark != m_clusters[size_t(i)];
        } else if (i < from) {
            changedBeside |= mark != m_clusters[size_t(i)];
        }
        m_clusters[size_t(i)] = mark;
        prev = c;
        b += size_t(length);
    }
    if (changedBeside) {
        MarkDirty(s, stop);
        m_fontChanged = true;
    }
}

// [SECTION] Setters

// A caret lies inside the text or is -1 (none): a position past the end would take no insertion.
void CEditLine::SetCharCursorPos(int pos)
{
    pos = pos < 0 ? -1 : std::min(pos, m_charCount);
    if (pos == m_caret)
        return;
    // Inside a fixed head the request is ignored and the caret stays where it is; -1 counts as
    // inside when m_fixedHead is above 0.
    if (m_fixedHead <= 0 || pos >= m_fixedHead) {
        m_caret = pos;
        // m_caretX -1 makes DrawLineCursor measure the caret's x again.
        m_caretX = -1;
    }
}

// [SECTION] Editing

int CEditLine::GetBytesLength(const char* text, int skip, int n) const
{
    // Counts the bytes of n characters after skipping skip characters, each sized by its UTF-8
    // lead byte; a terminator ends both walks early. Example: "a" followed by a 2-byte character,
    // skip 0, n 2, gives 3.
    if (!text)
        return 0;
    const char* p = text;
    for (int i = 0; i < skip && *p; ++i)
        p += EditText::LengthOfLead(static_cast<unsigned char>(*p));
    const char* start = p;
    for (int i = 0; i < n && *p; ++i)
        p += EditText::LengthOfLead(static_cast<unsigned char>(*p));
    return int(p - start);
}

void CEditLine::MarkDirty(int first, int last)
{
    // Keeps one pending range [m_dirtyFirst, m_dirtyLast), -1 meaning none, and widens it to cover
    // each new range; empty ranges are ignored. Example: pending 3..5 plus 8..9 becomes 3..9, so
    // the characters between them are measured too.
    if (first >= last)
        return;
    if (m_dirtyFirst < 0) {
        m_dirtyFirst = first;
        m_dirtyLast = last;
    } else {
        m_dirtyFirst = std::min(m_dirtyFirst, first);
        m_dirtyLast = std::max(m_dirtyLast, last);
    }
}

int CEditLine::insertCharsInternal(int pos, const char* text, int n, GFont* font, unsigned long* colour)
{
    // No insertion inside the fixed head.
    if (m_fixedHead > 0 && pos < m_fixedHead)
        return 0;
    // The selection goes first; if the checks below then refuse the text, the selection stays
    // deleted.
    DeleteSelectChars();
    if (pos < 0 || pos > m_charCount || n <= 0)
        return 0;
    const int bytes = GetBytesLength(text, 0, n);
    if (bytes <= 0)
        return 0;
    const size_t at = ByteOffset(pos);
    m_text.insert(at, text, size_t(bytes));
    // Metrics, styles and cluster marks keep one entry per character, parallel to the text. New
    // entries start unmeasured, unstyled and as cluster starts until RecomputeClusters and the
    // next measuring pass set them.
    m_metrics.insert(m_metrics.begin() + pos, size_t(n), CharMetric{});
    m_styles.insert(m_styles.begin() + pos, size_t(n), nullptr);
    m_clusters.insert(m_clusters.begin() + pos, size_t(n), uint8_t(1));
    m_charCount += n;
    // The cache is set just past the inserted text, whose byte offset is known here, so it stays
    // valid after the edit.
    m_cacheChar = pos + n;
    m_cacheByte = at + size_t(bytes);
    // A pending dirty range after pos moves with the text, and one that spans pos widens.
    if (m_dirtyFirst >= 0) {
        if (m_dirtyFirst >= pos)
            m_dirtyFirst += n;
        if (m_dirtyLast > pos)
            m_dirtyLast += n;
    }
    // An insertion at or before the caret moves it; one after it leaves it.
    if (m_caret >= 0 && pos <= m_caret) {
        m_caret += n;
        m_caretX = -1;
    }
    // A preedit run starting after pos, and a selection starting after it, move by n.
    if (m_preeditPos >= 0 && pos < m_preeditPos)
        m_preeditPos += n;
    if (m_selStart > pos)
        m_selStart += n;
    SetCharStyle(pos, n, font, colour);
    m_fontChanged = true;
    m_prefixValid = false;
    // The new characters are only marked for measuring; their widths count once MeasureRange runs.
    MarkDirty(pos, pos + n);
    RecomputeClusters(pos, pos + n);
    return n;
}

std::string CEditLine::BuildCandidate(int pos, const char* text, int n) const
{
    // Returns the whole text as it would read after the insertion, with the selection removed
    // first as insertCharsInternal will do; the input checks test this. The insertion point moves
    // back by the removed bytes when it was after the selection and to the selection's start when
    // it was inside. Example: "12345", selection "23", inserting "9" at 4 gives "1495".
    std::string candidate = m_text;
    size_t at = ByteOffset(pos);
    if (m_selStart >= 0 && m_selLength > 0) {
        const size_t a = ByteOffset(m_selStart), b = ByteOffset(m_selStart + m_selLength);
        candidate.erase(a, b - a);
        if (at > b)
            at -= b - a;
        else if (at > a)
            at = a;
    }
    candidate.insert(at, text, size_t(GetBytesLength(text, 0, n)));
    return candidate;
}

int CEditLine::InsertChars(int pos, const char* text, int bytes, GFont* font, unsigned long* colour)
{
    // Refused without text or style, for bytes 0, or with pos outside [0, m_charCount]; a negative
    // bytes means the whole string.
    if (pos < 0 || bytes == 0 || !text || !m_style || pos > m_charCount)
        return 0;
    size_t length = std::strlen(text);
    if (bytes >= 0 && size_t(bytes) < length)
        length = size_t(bytes);
    std::string valid;
    // Only valid UTF-8 is kept, and n is its character count.
    int n = EditText::AppendValidUtf8(text, length, valid);
    if (n <= 0)
        return 0;
    const int limit = m_style->GetLimitMaxCount();
    if (limit > 0) {
        // The selection goes before the text comes in, so its room counts.
        const int kept = m_charCount - (m_selStart >= 0 ? m_selLength : 0);
        const int room = limit - kept;
        if (room <= 0)
            return 0;
        // Example: limit 3, text "12" with no selection, typing "345": room is 1, so only "3" goes
        // in.
        if (n > room) {
            valid.resize(size_t(GetBytesLength(valid.c_str(), 0, room)));
            n = room;
        }
    }
    // With an input type set, PreCheckBeforeInsert may refuse (0 or less, returned as it is), cut
    // n, or return rewritten text in buffer, which is then inserted in full instead of the given
    // text.
    const unsigned flags = m_style->GetTextFlags();
    if (flags & EditInputTypeMask) {
        std::string buffer;
        const int m = PreCheckBeforeInsert(pos, valid.c_str(), n, flags, buffer);
        if (!buffer.empty()) {
            valid.swap(buffer);
            return insertCharsInternal(pos, valid.c_str(), EditText::CountChars(valid.c_str()), font, colour);
        }
        if (m <= 0)
            return m;
        n = std::min(m, n);
    }
    return insertCharsInternal(pos, valid.c_str(), n, font, colour);
}

void CEditLine::ReleaseStyles(int first, int last)
{
    // Each character's pointer is cleared, and the shared style is deleted when its count reaches
    // 0; the range is clipped to the style array.
    for (int i = first; i < last && i < int(m_styles.size()); ++i) {
        CharStyle*& style = m_styles[size_t(i)];
        if (style && --style->refs <= 0)
            delete style;
        style = nullptr;
    }
}

void CEditLine::RescanHeight()
{
    int tallest = 0;
    // A full scan for the tallest character, used when the old tallest one may be gone.
    for (const CharMetric& m : m_metrics)
        tallest = std::max<int>(tallest, m.height);
    m_charHeight = tallest;
}

int CEditLine::DeleteChars(int pos, int n)
{
    if (pos < 0 || n <= 0 || m_text.empty())
        return 0;
    // end is clamped to the text, with long arithmetic so that pos + n cannot overflow.
    const int end = int(std::min<long>(m_charCount, long(pos) + n));
    // A range starting in the fixed head is cut to begin after it, and m is what remains of it.
    if (m_fixedHead > 0 && pos < m_fixedHead)
        pos = m_fixedHead;
    const int m = end - pos;
    if (m <= 0)
        return 0;
    const size_t a = ByteOffset(pos), b = ByteOffset(end);
    m_text.erase(a, b - a);
    bool tallestGone = false;
    // Widths come off m_lineWidth directly; deleting a character as tall as m_charHeight forces a
    // rescan, since the remaining ones may be shorter.
    for (int i = pos; i < end; ++i) {
        m_lineWidth -= m_metrics[size_t(i)].width;
        tallestGone |= m_metrics[size_t(i)].height >= m_charHeight;
    }
    ReleaseStyles(pos, end);
    m_metrics.erase(m_metrics.begin() + pos, m_metrics.begin() + end);
    m_styles.erase(m_styles.begin() + pos, m_styles.begin() + end);
    m_clusters.erase(m_clusters.begin() + pos, m_clusters.begin() + end);
    m_charCount -= m;
    m_cacheChar = pos;
    m_cacheByte = a;
    if (tallestGone)
        RescanHeight();
    // Positions inside the deleted range fall to its start; later ones move back.
    auto shift = [pos, m](int x) { return x <= pos ? x : std::max(pos, x - m); };
    // Example: deleting 2 characters at 3 moves a caret at 4 to 3 and a caret at 7 to 5.
    if (m_caret > pos) {
        m_caret = shift(m_caret);
        m_caretX = -1;
    }
    if (m_preeditPos >= 0) {
        // The run's end is shifted before its start, so the run loses its deleted part.
        const int runEnd = shift(m_preeditPos + m_preeditLength);
        m_preeditPos = shift(m_preeditPos);
        m_preeditLength = runEnd - m_preeditPos;
    }
    if (m_selStart >= 0) {
        const int selEnd = shift(m_selStart + m_selLength);
        m_selStart = shift(m_selStart);
        m_selLength = selEnd - m_selStart;
    }
    // A dirty range that was deleted entirely becomes none.
    if (m_dirtyFirst >= 0) {
        m_dirtyFirst = shift(m_dirtyFirst);
        m_dirtyLast = shift(m_dirtyLast);
        if (m_dirtyFirst >= m_dirtyLast)
            m_dirtyFirst = m_dirtyLast = -1;
    }
    m_prefixValid = false;
    // The marks around the join are recomputed, because characters now side by side may form one
    // cluster.
    RecomputeClusters(pos, pos);
    if (m_selStart >= 0)
        UpdateSelectionGeometry();
    // The style is told of the change, and the wrap rows are rebuilt at the last wrap width; a
    // change in their height is reported.
    if (m_style) {
        m_style->ModifyTextFlags(TextModified, 0);
        m_style->AddChangeCount(1);
        const int change = UpdateWordWrapLine(m_style->GetLastWrapWidth());
        if (change != 0)
            m_style->OnChangeUpdate(EditChangeWrapHeight);
    }
    return 1;
}

int CEditLine::DeleteSelectChars()
{
    // Nothing happens for an empty selection.
    if (m_selLength <= 0)
        return 0;
    DeleteChars(m_selStart, m_selLength);
    // The selection collapses to start 0 rather than -1, so the line still counts on the style's
    // selected-row count until SelectRange is given a negative start.
    m_selStart = 0;
    m_selLength = 0;
    m_selX = m_selWidth = 0;
    // The preedit position moves to the caret, so the next preedit text starts where the deletion
    // left the caret.
    m_preeditPos = m_caret;
    return 1;
}

void CEditLine::UpdateSelectionGeometry()
{
    // Converts the selection to pixels: m_selX and m_selWidth for the unwrapped line, and for
    // wrapped text each row's offset and width from the row's start. Example: widths of 5,
    // selection 2..7, rows 0..3 and 4..9: row 0 gets offset 10 and width 10, row 1 offset 0 and
    // width 15.
    if (m_selStart < 0)
        return;
    const int start = std::min(m_selStart, m_charCount), end = std::min(m_selStart + m_selLength, m_charCount);
    m_selX = PrefixWidth(start);
    m_selWidth = PrefixWidth(end) - m_selX;
    for (WrapRow& row : m_rows)
        row.selOffset = row.selWidth = 0;
    if (m_rows.size() < 2)
        return;
    int p = start;
    for (WrapRow& row : m_rows) {
        if (p >= end)
            break;
        if (row.first <= p && p <= row.last) {
            row.selOffset = PrefixWidth(p) - PrefixWidth(row.first);
            row.selWidth = PrefixWidth(std::min(end, row.last + 1)) - PrefixWidth(p);
            p = row.last + 1;
        }
    }
}

void CEditLine::SelectRange(int start, int length)
{
    // A negative start or length clears the selection and takes this line off the style's
    // selected-row count.
    if (start < 0 || length < 0) {
        if (m_selStart >= 0 && m_style)
            m_style->SetSelectRowCount(m_style->GetSelectRowCount() - 1);
        m_selStart = -1;
        m_selLength = m_selX = m_selWidth = 0;
        for (WrapRow& row : m_rows)
            row.selOffset = row.selWidth = 0;
        return;
    }
    // A line that gains a selection adds one to that count; changing an existing selection does
    // not.
    if (m_selStart < 0 && m_style)
        m_style->SetSelectRowCount(m_style->GetSelectRowCount() + 1);
    // start is clipped to the text and a positive length to what follows it; the same range again
    // does nothing. A length of 0 is kept as an empty selection.
    start = std::min(start, m_charCount);
    if (length > 0)
        length = std::min(length, m_charCount - start);
    if (start == m_selStart && length == m_selLength)
        return;
    m_selStart = start;
    m_selLength = length;
    UpdateSelectionGeometry();
}

void CEditLine::SetCharStyle(int i, int n, GFont* font, unsigned long* colour)
{
    // Characters [i, i + n) share one new style whose count is n, one per character; n < 0 or past
    // the end means up to the end. Only a font changes widths, so only then is the range marked
    // for measuring. Nothing happens without a font or colour, or with i outside the text.
    if ((!font && !colour) || n == 0 || i < 0 || i >= m_charCount)
        return;
    if (n < 0 || n > m_charCount - i)
        n = m_charCount - i;
    ReleaseStyles(i, i + n);
    CharStyle* style = new CharStyle{n, font, colour ? uint32_t(*colour) : 0u};
    for (int k = i; k < i + n; ++k)
        m_styles[size_t(k)] = style;
    if (font) {
        MarkDirty(i, i + n);
        m_fontChanged = true;
    }
}

void CEditLine::ClearCharStyle()
{
    // All styles are dropped; the text needs measuring again only if some style had a font.
    bool hadFont = false;
    for (CharStyle* style : m_styles)
        hadFont |= style && style->font;
    ReleaseStyles(0, m_charCount);
    if (hadFont) {
        MarkDirty(0, m_charCount);
        m_fontChanged = true;
    }
}

int CEditLine::AppendPreimeChars(const char* text, int n, GFont* font, unsigned long* colour)
{
    if (!text || n == 0)
        return 0;
    // A positive n is passed to InsertChars as a byte count and adds to the end of the preedit
    // run, opening a run at the caret (clamped into the text) when none is open. A negative n
    // removes up to -n characters from the run's end. Example: a run at 4 of length 2 and n -5
    // removes 2 and leaves length 0. The run's length is returned.
    if (n > 0) {
        DeleteSelectChars();
        if (m_preeditPos < 0 || m_preeditPos > m_charCount) {
            m_preeditPos = std::max(0, std::min(m_caret, m_charCount));
            m_preeditLength = 0;
        }
        const int inserted = InsertChars(m_preeditPos + m_preeditLength, text, n, font, colour);
        if (inserted > 0)
            m_preeditLength += inserted;
        return m_preeditLength;
    }
    if (m_preeditPos >= 0) {
        const int k = std::min(-n, m_preeditLength);
        DeleteChars(m_preeditPos + m_preeditLength - k, k);  // shrinks the run too
    }
    return m_preeditLength;
}

void CEditLine::EndPreInput(const char* text, int bytes)
{
    // bytes 0 commits nothing and leaves the run in place; otherwise the run and any selection are
    // deleted and the text goes in at the caret, or at 0 when there is no caret.
    if (bytes == 0)
        return;
    if (m_preeditPos >= 0 && m_preeditLength > 0)
        DeleteChars(m_preeditPos, m_preeditLength);
    m_preeditPos = -1;
    m_preeditLength = 0;
    DeleteSelectChars();
    m_preeditPos = -1;
    InsertChars(std::max(m_caret, 0), text, bytes, nullptr, nullptr);
}

// [SECTION] Input checks

int CEditLine::CheckDecimal(const char* candidate) const
{
    // Text not in decimal form is refused; with no active range, or an empty text, any decimal
    // text passes.
    if (!UtilsString::IsDecimalFormate(candidate, -1))
        return 0;
    if (!m_style || !m_style->IsRangeActive() || !*candidate)
        return 1;
    const double lo = m_style->GetValueMin(), hi = m_style->GetValueMax();
    const char* p = candidate;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const size_t digits = std::strspn(p, "0123456789");
    if (p[digits] != '\0')  // a point or an exponent: the value itself must lie inside
        return StrtodC(candidate, nullptr) >= lo && StrtodC(candidate, nullptr) <= hi;
    if (digits == 0)  // a sign alone: any value of that sign may follow
        return negative ? lo <= 0 : hi >= 0;
    // Typing goes on: k more digits give [v * 10^k, v * 10^k + 10^k - 1] (negated with a
    // minus); the text is refused only when no k reaches the range.
    const double v = StrtodC(p, nullptr);
    const double reach = std::max(std::fabs(lo), std::fabs(hi));
    // Example: range 0..255. "30" gives [30, 30] at once and passes. "300" gives [300, 300],
    // outside, and stops once a passes 255, so it is refused. With -180..180, "-2" gives -2 and
    // passes.
    for (double scale = 1; scale < 1e300; scale *= 10) {
        const double a = v * scale, b = a + scale - 1;
        const double low = negative ? -b : a, high = negative ? -a : b;
        if (high >= lo && low <= hi)
            return 1;
        if (a > reach)
            break;
    }
    return 0;
}

int CEditLine::PreCheckBeforeInsert(int pos, const char* text, int n, unsigned flags, std::string& buffer)
{
    // Password text refuses any byte of 0x80 or above, so only ASCII can be typed there.
    if (flags & EditPassword)
        for (const char* p = text; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80)
                return 0;
    // With EditNoBlank, any blank among the n characters refuses the whole text; otherwise the
    // count passes through.
    auto blankTest = [&](int count) {
        if (flags & EditNoBlank) {
            const char* p = text;
            for (int i = 0; i < n && *p; ++i, p += EditText::LengthOfLead(static_cast<unsigned char>(*p)))
                if (IsAsciiSpace(*p))
                    return 0;
        }
        return count;
    };
    // Cuts the count by the digits past the precision. A precision of 0 refuses any candidate with
    // a point, and a negative precision or no point passes. Example: precision 2 and "34" typed
    // after "1.2": d is 3, so the count is 2 - 1 and only "3" goes in.
    auto decimalsCut = [&](const std::string& candidate, int count) {
        const int precision = m_style->GetPercision();
        const int d = DecimalsOf(candidate);
        if (precision < 0 || d < 0)
            return count;
        if (precision == 0)
            return 0;
        return d > precision ? count - (d - precision) : count;
    };
    // The input types are tried in the order scientific, hexadecimal, octal, binary, decimal,
    // uppercase, and the first one set decides.
    const std::string candidate = BuildCandidate(pos, text, n);
    if (flags & EditScientific) {
        for (const char* p = text; *p; ++p) {
            const char c = *p;
            // A sign is allowed only while the caret is at the start or unset; a second '.' is
            // refused when the text already holds one.
            const bool sign = (c == '+' || c == '-') && m_caret <= 0;
            if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && !sign)
                return 0;
            if (c == '.' && m_text.find('.') != std::string::npos)
                return 0;
        }
        if (m_style->IsRangeActive() && StrtodC(candidate.c_str(), nullptr) > m_style->GetValueMax())
            return 0;
        const int count = decimalsCut(candidate, n);
        return count <= 0 ? count : blankTest(count);
    }
    if (flags & EditHexadecimal) {
        // With a group count g, a space follows every 2g hex digits; b is the position within a
        // group plus its space, taken from the existing length modulo 2g + 1. Example: g 2 and
        // "ABCD " (5 bytes) give b 0, and typing "12345" produces "1234 5". This branch reads no
        // value range.
        const int g = m_style->GetHexGroupCount();
        int b = g > 0 ? int(m_text.size() % size_t(2 * g + 1)) : 0;
        for (const char* p = text; *p; ++p) {
            char c = *p;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return 0;
            if ((flags & EditUppercase) && c >= 'a' && c <= 'f')
                c = char(c - 'a' + 'A');
            buffer.push_back(c);
            ++b;
            if (g > 0 && b % (2 * g) == 0) {
                buffer.push_back(' ');
                b = (b + 1) % (2 * g + 1);
            }
        }
        return int(buffer.size());
    }
    if (flags & EditOctal) {
        for (const char* p = text; *p; ++p)
            if (*p < '0' || *p > '7')
                return 0;
        return blankTest(n);
    }
    if (flags & EditBinary) {
        // Works like the hexadecimal groups, with a space after every 8 binary digits and b
        // counted modulo 9.
        int b = int(m_text.size() % 9);
        for (const char* p = text; *p; ++p) {
            if (*p != '0' && *p != '1')
                return 0;
            buffer.push_back(*p);
            ++b;
            if (b % 8 == 0) {
                buffer.push_back(' ');
                b = (b + 1) % 9;
            }
        }
        return int(buffer.size());
    }
    if (flags & EditDecimal) {
        // Only digits and signs may be typed; the candidate must then pass CheckDecimal, and the
        // precision cuts only when it is above 0.
        for (const char* p = text; *p; ++p)
            if (!((*p >= '0' && *p <= '9') || *p == '+' || *p == '-'))
                return 0;
        if (!CheckDecimal(candidate.c_str()))
            return 0;
        const int count = m_style->GetPercision() > 0 ? decimalsCut(candidate, n) : n;
        return count <= 0 ? count : blankTest(count);
    }
    if (flags & EditUppercase) {
        // Lowercase ASCII letters are raised in buffer and other bytes copied as they are.
        for (const char* p = text; *p; ++p)
            buffer.push_back(*p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p);
        return EditText::CountChars(buffer.c_str());
    }
    // With no type matched, only the blank test applies.
    return blankTest(n);
}

// [SECTION] Measuring

void CEditLine::GetCharFont(int i, GFont*& font) const
{
    // font is overwritten only when the character's style has a font, so callers preset it to the
    // line font.
    if (i >= 0 && i < m_charCount && m_styles[size_t(i)] && m_styles[size_t(i)]->font)
        font = m_styles[size_t(i)]->font;
}

void CEditLine::MeasureRange(ISurface* surface, int first, int last)
{
    // Nothing is measured without the style's public font.
    GFont* lineFont = m_style ? m_style->GetPublicFont() : nullptr;
    if (!lineFont)
        return;
    // The range widens to whole clusters at both ends, because a cluster is measured as one piece.
    first = ClusterStartOf(std::max(0, first));
    last = std::min(last, m_charCount);
    while (last < m_charCount && !m_clusters[size_t(last)])
        ++last;
    if (first >= last)
        return;
    // With a surface, fonts are selected into it as they change and the old one is put back at the
    // end; without one, each font measures the text itself.
    GFont* const previous = surface ? surface->GetCurrentFontObject() : nullptr;
    GFont* current = previous;
    auto measure = [&](GFont* font, const char* p, int length) {
        if (!surface)
            return font->GetTextSize(p, length);
        if (current != font) {
            surface->SelectFontObject(font);
            current = font;
        }
        return surface->GetTextSize(p, length);
    };
    // Characters of the line font repeat: each is measured once per pass.
    std::unordered_map<uint32_t, CharMetric> seen;
    const bool password = m_style->IsTetxFlags(EditPassword);
    int oldWidth = 0, oldTallest = 0, newWidth = 0, newTallest = 0;
    size_t b = ByteOffset(first);
    for (int i = first; i < last;) {
        int end = i + 1;
        size_t e = b + size_t(EditText::LengthOfLead(static_cast<unsigned char>(m_text[b])));
        while (end < m_charCount && !m_clusters[size_t(end)]) {
            e += size_t(EditText::LengthOfLead(static_cast<unsigned char>(m_text[e])));
            ++end;
        }
        GFont* font = lineFont;
        GetCharFont(i, font);
        CharMetric metric;
        if (password) {
            // In password mode every character measures as one star in the line font.
            const SIZE star = measure(lineFont, "*", 1);
            metric = CharMetric{Clamp16(star.cx), Clamp16(star.cy)};
        } else {
            // Only single-character clusters in the line font use the cache, keyed by code point;
            // a tab measures as four spaces.
            const uint32_t cp = end == i + 1 ? EditText::Decode(m_text.data() + b, nullptr) : 0;
            auto found = end == i + 1 && font == lineFont ? seen.find(cp) : seen.end();
            if (found != seen.end()) {
                metric = found->second;
            } else {
                SIZE size = cp == '\t' ? measure(font, " ", 1) : measure(font, m_text.data() + b, int(e - b));
                if (cp == '\t')
                    size.cx *= 4;
                metric = CharMetric{Clamp16(size.cx), Clamp16(size.cy)};
                if (end == i + 1 && font == lineFont)
                    seen.emplace(cp, metric);
            }
        }
        for (int k = i; k < end; ++k) {
            CharMetric& slot = m_metrics[size_t(k)];
            // Old and new totals are collected, so m_lineWidth changes by their difference instead
            // of a full sum.
            oldWidth += slot.width;
            oldTallest = std::max<int>(oldTallest, slot.height);
            // The cluster's first character carries its width; password characters are each a star.
            slot = CharMetric{k == i || password ? metric.width : int16_t(0), metric.height};
            newWidth += slot.width;
            newTallest = std::max<int>(newTallest, slot.height);
        }
        i = end;
        b = e;
    }
    if (surface && current != previous)
        surface->SelectFontObject(previous);
    m_lineWidth += newWidth - oldWidth;
    // The height grows at once; if the old tallest was remeasured smaller, a rescan finds the new
    // tallest. Example: m_charHeight 20 with a slot going from 20 to 18 and no new 20 causes a
    // rescan.
    if (newTallest >= m_charHeight)
        m_charHeight = newTallest;
    else if (oldTallest >= m_charHeight)
        RescanHeight();
    m_prefixValid = false;
    m_caretX = -1;
    // The pending range is cleared only when this pass covered all of it; a partial pass leaves it
    // for MeasurePending.
    if (m_dirtyFirst >= first && m_dirtyLast <= last)
        m_dirtyFirst = m_dirtyLast = -1;
    UpdateSelectionGeometry();
}

void CEditLine::UpdateCharsSize(int first, int n)
{
    if (first < 0 || n == 0 || first >= m_charCount || !m_style || !m_style->GetPublicFont())
        return;
    // n < 0 means up to the end; the end is clipped with long arithmetic and measured without a
    // surface.
    MeasureRange(nullptr, first, n < 0 ? m_charCount : int(std::min<long>(m_charCount, long(first) + n)));
}

void CEditLine::UpdateSurfaceCharsSize(ISurface* surface, int first, int n)
{
    if (!surface || first < 0 || n == 0 || first >= m_charCount || !m_style || !m_style->GetPublicFont())
        return;
    // The same as UpdateCharsSize, but measured through the surface with its fonts selected.
    MeasureRange(surface, first, n < 0 ? m_charCount : int(std::min<long>(m_charCount, long(first) + n)));
}

bool CEditLine::MeasurePending(ISurface* surface)
{
    if (m_dirtyFirst < 0)
        return false;
    // The range is taken before measuring, so it is gone afterwards even when there was no font to
    // measure with; the result tells whether there was one.
    const int first = m_dirtyFirst, last = m_dirtyLast;
    m_dirtyFirst = m_dirtyLast = -1;
    if (m_style && m_style->GetPublicFont())
        MeasureRange(surface, first, last);
    return true;
}

int CEditLine::UpdateWordWrapLine(int width)
{
    // Splits the line into rows no wider than width and returns the change in total height. When
    // the whole line fits, no rows are kept and the line draws unwrapped.
    if (!m_style || !m_style->IsTetxFlags(EditMultiline | EditWordWarp) || width <= 0)
        return 0;
    const int h0 = GetLineHeight(0);
    m_rows.clear();
    if (width >= m_lineWidth)
        return GetLineHeight(0) - h0;
    const unsigned align = m_style->GetTextAlign();
    // Unless align bits 0x2 or 0x400 are set, leading characters below code 32, such as tabs, form
    // an indent that is added to every row after the first.
    if (!(align & 0x2) && !(align & 0x400)) {
        m_indentWidth = 0;
        m_indentFirst = 0;
        size_t b = 0;
        while (m_indentFirst < m_charCount && static_cast<unsigned char>(m_text[b]) < 32) {
            m_indentWidth += m_metrics[size_t(m_indentFirst)].width;
            b += size_t(EditText::LengthOfLead(static_cast<unsigned char>(m_text[b])));
            ++m_indentFirst;
        }
    }
    // Rows break between clusters; a cluster wider than the row still gets a row of its own.
    int c = 0, s = 0;
    for (int i = 0; i < m_charCount; ++i) {
        const int w = m_metrics[size_t(i)].width;
        // Example: width 20, widths 8, 8, 8, all cluster starts and no indent: rows 0..1 (16) and
        // 2..2 (8).
        if (i > s && m_clusters[size_t(i)] && c + w > width) {
            m_rows.push_back(WrapRow{int(ByteOffset(s)), s, i - 1, c, 0, 0});
            c = m_indentWidth;
            s = i;
        }
        c += w;
    }
    // The characters left after the loop form the last row.
    if (m_rows.empty() || m_rows.back().last != m_charCount - 1)
        m_rows.push_back(WrapRow{int(ByteOffset(s)), s, m_charCount - 1, c, 0, 0});
    UpdateSelectionGeometry();
    return GetLineHeight(0) - h0;
}

// [SECTION] Hit testing

// The boundary nearest to x pixels after the start of character first, within [first, last).
int CEditLine::LocateInRange(int first, int last, int x) const
{
    const std::vector<int>& prefix = Prefix();
    const int target = prefix[size_t(first)] + x;
    // Finds the first character whose right edge reaches the target; -1 means x is past the range,
    // which callers turn into its end. The nearer edge of that cluster is returned. Example:
    // widths 10 and 10, x 14: the second character spans 10..20 and 14 is not past 15, so the
    // result is 1.
    auto it = std::lower_bound(prefix.begin() + first + 1, prefix.begin() + last + 1, target);
    if (it == prefix.begin() + last + 1)
        return -1;
    const int i = int(it - prefix.begin()) - 1;
    const int a = ClusterStartOf(i), b = NextClusterBoundary(a);
    const int s = prefix[size_t(a)], w = prefix[size_t(b)] - s;
    return target > s + w / 2 ? b : a;
}

int CEditLine::FindLocateCoord(const RECT& rect, int x, int y)
{
    // Maps a point within the rectangle to a boundary. Unwrapped text undoes right or centre
    // alignment on x. Wrapped text picks a row by y, then undoes that row's alignment and, after
    // the first row, the indent; points before the text give its start and points after it give
    // its end.
    if (!m_style)
        return m_charCount;
    const unsigned align = m_style->GetTextAlign();
    const int rectWidth = rect.right - rect.left;
    if (m_rows.size() < 2 || !m_style->IsTetxFlags(EditMultiline | EditWordWarp)) {
        if (align & 0x2)
            x += m_lineWidth - rectWidth;
        else if (align & 0x1)
            x -= (rectWidth - m_lineWidth) / 2;
        if (x <= 0)
            return 0;
        const int found = LocateInRange(0, m_charCount, x);
        return found < 0 ? m_charCount : found;
    }
    // The row height is the tallest character, or the default line height (at least 1) when
    // nothing has been measured.
    const int rowHeight = m_charHeight > 0 ? m_charHeight : std::max(1, m_style->GetDefaultLineHeight());
    if (y < 0)
        return 0;
    const size_t row = size_t(y / rowHeight);
    if (row >= m_rows.size())
        return m_charCount;
    const WrapRow& r = m_rows[row];
    if (align & 0x2)
        x += r.width - rectWidth;
    else if (align & 0x1)
        x -= (rectWidth - r.width) / 2;
    if (row > 0)
        x -= m_indentWidth;
    if (x <= 0)
        return r.first;
    const int found = LocateInRange(r.first, r.last + 1, x);
    return found < 0 ? r.last + 1 : found;
}

// [SECTION] Drawing

int CEditLine::OriginX(int x0, const RECT& rect, int width) const
{
    // Bit 0x2 aligns the line to the right edge and bit 0x1 centres it; otherwise it starts at the
    // left.
    const unsigned align = m_style->GetTextAlign();
    if (align & 0x2)
        return x0 + rect.right - width;
    return x0 + rect.left + ((align & 0x1) ? (rect.right - rect.left - width) / 2 : 0);
}

// Draws the clusters of [first, last) from x, skipping those left of the rectangle and stopping
// past its right edge; x ends past the last drawn one.
void CEditLine::DrawTextRangePos(ISurface* surface, int& x, int first, int last, int top, int baseline,
                                 const RECT& rect, uint32_t colour)
{
    if (first >= last)
        return;
    const std::vector<int>& prefix = Prefix();
    // base is the x of character 0, so any character k starts at base + prefix[k].
    const int base = x - prefix[size_t(first)];
    // The first cluster whose right edge passes the rectangle's left edge.
    int i = first;
    // A range lying wholly left of the rectangle only moves x to its end.
    if (x + prefix[size_t(last)] - prefix[size_t(first)] <= rect.left) {
        x = base + prefix[size_t(last)];
        return;
    }
    if (x < rect.left) {
        // A binary search finds the first cluster reaching the left edge, so a line scrolled far
        // left skips its hidden start.
        auto it = std::upper_bound(prefix.begin() + first + 1, prefix.begin() + last + 1, rect.left - base);
        i = ClusterStartOf(std::max(first, int(it - prefix.begin()) - 1));
        i = std::max(i, first);
    }
    GFont* lineFont = m_style->GetPublicFont();
    GFont* current = surface->GetCurrentFontObject();
    const bool password = m_style->IsTetxFlags(EditPassword);
    size_t b = ByteOffset(i);
    (void)top;
    while (i < last) {
        x = base + prefix[size_t(i)];
        if (x > rect.right)
            return;
        int end = i + 1;
        size_t e = b + size_t(EditText::LengthOfLead(static_cast<unsigned char>(m_text[b])));
        while (end < m_charCount && !m_clusters[size_t(end)]) {
            e += size_t(EditText::LengthOfLead(static_cast<unsigned char>(m_text[e])));
            ++end;
        }
        const CharMetric& metric = m_metrics[size_t(i)];
        const int right = base + prefix[size_t(end)];
        const char c = m_text[b];
        // A lone space or tab draws nothing but still advances x; a cluster's own style colour
        // wins over the range colour.
        if (right > rect.left && !(e == b + 1 && (c == ' ' || c == '\t'))) {
            GFont* font = lineFont;
            GetCharFont(i, font);
            if (font != current) {
                surface->SelectFontObject(font);
                current = font;
            }
            const CharStyle* style = m_styles[size_t(i)];
            const uint32_t ink = style ? style->colour : colour;
            // In password mode each character of the cluster draws a star at its own x.
            if (password)
                for (int k = i; k < end; ++k)
                    surface->PaintTextOutA(base + prefix[size_t(k)], baseline - metric.height, "*", 1, ink, 0);
            else
                surface->PaintTextOutA(x, baseline - metric.height, m_text.data() + b, int(e - b), ink, 0);
        }
        i = end;
        b = e;
    }
    x = base + prefix[size_t(std::min(last, m_charCount))];
}

void CEditLine::DrawLineTextOut(ISurface* surface, int status, int x0, RECT rect, unsigned long selColour,
                                const COLORSTYLE& colours, unsigned)
{
    if (!m_style || !surface)
        return;
    // Wrapped text with at least two rows is drawn row by row.
    if (m_style->IsTetxFlags(EditMultiline | EditWordWarp) && m_rows.size() >= 2) {
        DrawWrapLineTextOut(surface, status, rect, selColour, colours);
        return;
    }
    if (!m_style->GetPublicFont())
        return;
    const int fh = m_style->GetFontHeight();
    const int origin = OriginX(x0, rect, m_lineWidth);
    // The baseline centres the font height in the rectangle. Example: top 0, bottom 30, fh 16 give
    // 23, so the text spans 7 to 23.
    const int baseline = (rect.top + rect.bottom + fh) / 2;
    const bool multiline = m_style->IsTetxFlags(EditMultiline);
    const bool selected = m_selStart >= 0 && m_selLength > 0;
    if (selected) {
        // In multiline mode the band fills the rectangle's full height; a single line fills only
        // the font height above the baseline.
        const RECT band{std::max<LONG>(rect.left, origin + m_selX), multiline ? rect.top : baseline - fh,
                        std::min<LONG>(origin + m_selX + m_selWidth, rect.right), multiline ? rect.bottom : baseline};
        if (band.right > band.left)
            surface->FillRect(band, GColor(uint32_t(selColour)));
    }
    if (m_text.empty())
        return;
    // Status 3 draws all text, selected text included, in the disable colour.
    const uint32_t normal = status == 3 ? colours.disable : colours.normal;
    const uint32_t chosen = status == 3 ? colours.disable : colours.selected;
    GFont* previous = surface->GetCurrentFontObject();
    int x = origin;
    const int top = baseline - fh;
    if (selected) {
        // Three passes cover the text before, inside and after the selection, each restarting x
        // from the prefix width, because a pass that stops at the right edge leaves x short.
        const int start = std::min(m_selStart, m_charCount), end = std::min(m_selStart + m_selLength, m_charCount);
        DrawTextRangePos(surface, x, 0, start, top, baseline, rect, normal);
        x = origin + GetPixelWidth(start);
        DrawTextRangePos(surface, x, start, end, top, baseline, rect, chosen);
        x = origin + GetPixelWidth(end);
        DrawTextRangePos(surface, x, end, m_charCount, top, baseline, rect, normal);
    } else {
        DrawTextRangePos(surface, x, 0, m_charCount, top, baseline, rect, normal);
    }
    if (surface->GetCurrentFontObject() != previous)
        surface->SelectFontObject(previous);
}

void CEditLine::DrawWrapLineTextOut(ISurface* surface, int status, RECT rect, unsigned long selColour,
                                    const COLORSTYLE& colours)
{
    const int lh = m_style->GetDefaultLineHeight(), fh = m_style->GetFontHeight();
    const unsigned align = m_style->GetTextAlign();
    const uint32_t normal = status == 3 ? colours.disable : colours.normal;
    const uint32_t chosen = status == 3 ? colours.disable : colours.selected;
    GFont* previous = surface->GetCurrentFontObject();
    int selStart = m_selStart;
    const int selEnd = m_selStart + m_selLength;
    // Rows above the clip are skipped: a long paragraph scrolled far down draws only its rows
    // in view.
    int clipX = 0, clipY = INT_MIN, clipW = 0, clipH = 0;
    // If the clip box leaves clipY at INT_MIN, no rows are skipped and the bottom test is off.
    surface->GetClipBox(&clipX, &clipY, &clipW, &clipH);
    // firstRow counts the rows wholly above the clip, by the default line height. Example: clip
    // top 100, rect top 20, lh 20: rows 0..3 are skipped.
    const size_t firstRow = clipY > rect.top && lh > 0 ? std::min(m_rows.size(), size_t((clipY - rect.top) / lh)) : 0;
    // selStart moves past the skipped rows, so the split below starts at the first row drawn.
    if (selStart >= 0 && firstRow > 0) {
        const int skipped = m_rows[firstRow - 1].last + 1;
        if (selEnd > skipped)
            selStart = std::max(selStart, firstRow < m_rows.size() ? m_rows[firstRow].first : skipped);
    }
    for (size_t i = firstRow; i < m_rows.size(); ++i) {
        const WrapRow& row = m_rows[i];
        const int bandTop = rect.top + int(i) * lh;
        // Drawing stops at the first row below the rectangle or below the clip.
        if (bandTop > rect.bottom || (clipH > 0 && clipY != INT_MIN && bandTop > clipY + clipH))
            break;
        int rowX = rect.left;
        if (align & 0x2)
            rowX += rect.right - rect.left - row.width;
        else if (align & 0x1)
            rowX += (rect.right - rect.left - row.width) / 2;
        if (i > 0)
            rowX += m_indentWidth;
        const int baseline = bandTop + (lh + fh) / 2;
        const int last = row.last + 1;
        int x = rowX;
        if (selStart < 0) {
            DrawTextRangePos(surface, x, row.first, last, bandTop, baseline, rect, normal);
            continue;
        }
        // A zero-length selection still fills a band 10 pixels wide.
        const RECT band{std::max<LONG>(rect.left, rowX + row.selOffset), bandTop,
                        std::min<LONG>(rowX + row.selOffset + row.selWidth + (m_selLength == 0 ? 10 : 0), rect.right),
                        bandTop + lh};
        if (band.right > band.left && (row.selWidth > 0 || m_selLength == 0))
            surface->FillRect(band, GColor(uint32_t(selColour)));
        // a and b clip the selection to this row; text before a and after b takes the normal
        // colour.
        const int a = std::max(row.first, std::min(selStart, last)), b = std::max(a, std::min(selEnd, last));
        DrawTextRangePos(surface, x, row.first, a, bandTop, baseline, rect, normal);
        x = rowX + GetPixelWidth(a) - GetPixelWidth(row.first);
        DrawTextRangePos(surface, x, a, b, bandTop, baseline, rect, chosen);
        x = rowX + GetPixelWidth(b) - GetPixelWidth(row.first);
        DrawTextRangePos(surface, x, b, last, bandTop, baseline, rect, normal);
        // A selection running past this row continues from the next row's first character.
        if (selEnd > last && i + 1 < m_rows.size())
            selStart = std::max(selStart, m_rows[i + 1].first);
    }
    if (surface->GetCurrentFontObject() != previous)
        surface->SelectFontObject(previous);
}

void CEditLine::DrawLineCursor(ISurface* surface, int status, int x0, RECT rect, const COLORSTYLE& colours,
                               POINT& out, int focused)
{
    if (!m_style || !surface || !m_style->GetPublicFont())
        return;
    const GColor colour(status == 3 ? colours.disable : colours.normal);
    const int fh = m_style->GetFontHeight(), lh = m_style->GetDefaultLineHeight();
    const bool multiline = m_style->IsTetxFlags(EditMultiline);
    const int baseline = (rect.top + rect.bottom + fh) / 2;
    const int top = multiline ? rect.top : baseline - fh, bottom = multiline ? rect.top + lh : baseline;
    // The caret is at least one pixel wide, scaled by the system DPI factor.
    const int penWidth = std::max(1, int(std::lround(get_system_point_dpi_scale())));
    const unsigned align = m_style->GetTextAlign();
    int x;
    // Focused empty text places the caret by alignment: the right edge less 1, the centre, or the
    // left plus 1.
    if (m_text.empty() && m_caret == 0 && focused) {
        x = (align & 0x2) ? rect.right - 1 : (align & 0x1) ? (rect.left + rect.right) / 2 : rect.left + 1;
    } else if (m_caret < 0) {
        x = 0;
    } else if (m_rows.size() >= 2) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const WrapRow& row = m_rows[i];
            if (!((row.first <= m_caret && m_caret <= row.last) || m_caret == row.last + 1))
                continue;
            int rowX = rect.left;
            if (align & 0x2)
                rowX += rect.right - rect.left - row.width;
            else if (align & 0x1)
                rowX += (rect.right - rect.left - row.width) / 2;
            if (i > 0)
                rowX += m_indentWidth;
            // The caret's x in its row is the row's origin plus the width from the row's first
            // character to the caret.
            const int cx = rowX + GetPixelWidth(m_caret) - GetPixelWidth(row.first);
            const int bandTop = rect.top + int(i) * lh;
            if (cx >= rect.left && cx <= rect.right) {
                surface->FillRect(RECT{cx, bandTop, cx + penWidth, bandTop + lh}, colour);
                out = POINT{cx, bandTop + lh};
            }
            break;  // a caret at a row's end and the next row's start shows once
        }
        return;
    } else {
        // The caret's x stays cached in m_caretX until an edit, a move or a measuring pass resets
        // it to -1.
        if (m_caretX < 0 && m_caret <= m_charCount)
            m_caretX = GetPixelWidth(m_caret);
        x = OriginX(x0, rect, m_lineWidth) + std::max(m_caretX, 0);
    }
    if (x >= rect.left && x <= rect.right) {
        surface->FillRect(RECT{x, top, x + penWidth, bottom}, colour);
        // out gets the caret's bottom point only when the caret was drawn.
        out = POINT{x, bottom};
    }
}

}  // namespace TNC
