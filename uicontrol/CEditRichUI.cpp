// Text, editing, clipboard, input, keys and attributes of the multi-line editor. The view
// (geometry, caret movement, scrolling, mouse, painting) is in CEditRichUIView.cpp.
#include "uicontrol/CEditRichUI.h"

#include "foundation/SpinLock.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringConvert.h"
#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "graphics/GColor.h"
#include "graphics/GFont.h"
#include "uicontrol/EditText.h"

#include <algorithm>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CEditRichUI)

namespace {

constexpr unsigned kKeyCtrl = 0x40000, kKeyShift = 0x20000;

// A line the editor fills itself: joins and splits move text that was checked when it came in,
// so they skip the input checks and the limit.
class RichLine : public CEditLine {
public:
    using CEditLine::CEditLine;
    // Skips the input checks and the limit but not UTF-8 validation: the bytes go through
    // AppendValidUtf8, and only the characters it counts are inserted.
    int InsertRaw(int pos, const char* text, size_t bytes)
    {
        if (bytes == 0)
            return 0;
        std::string valid;
        const int n = EditText::AppendValidUtf8(text, bytes, valid);
        return n > 0 ? insertCharsInternal(pos, valid.c_str(), n, nullptr, nullptr) : 0;
    }
};

// Valid because every line this file puts in m_lines is made as a RichLine, by MakeLine or
// NewEditLine.
RichLine* Raw(CEditLine* line) { return static_cast<RichLine*>(line); }

// A new line holding bytes of text, through the input checks. The line's own copy: the text may
// run on far past them (a whole document being cut into lines), and the insertion would measure
// it to its end.
RichLine* MakeLine(CEditLineStyle* style, const char* text, size_t bytes)
{
    auto* line = new RichLine(style);
    if (bytes > 0) {
        const std::string copy(text, bytes);
        line->InsertChars(0, copy.c_str(), int(copy.size()), nullptr, nullptr);
    }
    return line;
}

}  // namespace

// The editor is its own line style, lending its text rectangle and font slot to every line. It
// starts with one-pixel padding, four mark colours at hues 120, 60, 37 and 0 stored as ABGR, and
// the default font, and it takes focus and mouse capture on a click.
CEditRichUI::CEditRichUI()
    : CEditLineStyle(EditMultiline | ShowLineNumber | ShowLineMark, &m_textRect, &m_font)
{
    SetTextPadding(1, 1, 1, 1);
    for (float hue : {120.0f, 60.0f, 37.0f, 0.0f})
        m_markColours.push_back(GColorHSV(hue, 1.0f, 0.8f, 255).ToRGBColor().ToABGR());
    m_font = UtilsFont::GetDefaultFont(0, 7);
    ModifyControlFlags(AllowFocusWhenClick | AllowCaptureMouseWhenClick, 0);
}

// Owns every line. If the zoom font is the current font, m_font is pointed back at the shared font
// so it does not keep pointing at the zoom font.
CEditRichUI::~CEditRichUI()
{
    for (CEditLine* line : m_lines)
        delete line;
    m_lines.clear();
    if (m_zoomFont && m_font == m_zoomFont.get())
        m_font = m_sharedFont;
}

// Refused when read-only, no-modify, disabled or hidden; the input handlers then pass the event on
// or do nothing.
bool CEditRichUI::IsInputRefused() const
{
    return IsTetxFlags(EditReadOnly) || IsTetxFlags(EditNoModify) || !IsEnabled() || !IsVisible();
}

// [SECTION] Text

CEditLine* CEditRichUI::InsertLine(int index, const char* text, int length, int refresh)
{
    CEditLine* line = nullptr;
    {
        SpinLockGuard lock(TextLock());
        // index may equal the line count, which appends; anything outside that range returns null
        // without taking text.
        if (index < 0 || index > int(m_lines.size()))
            return nullptr;
        const size_t bytes =
            !text || length == 0 ? 0 : length < 0 ? std::strlen(text) : strnlen(text, size_t(length));
        line = MakeLine(this, text, bytes);
        m_lines.insert(m_lines.begin() + index, line);
        // m_unwrapped is only ever set here, never cleared, so an earlier line still waiting keeps
        // the flag set.
        m_unwrapped = m_unwrapped || line->CharCount() > 0;
        UpdateBottoms(index, true);
    }
    // The refresh runs after the lock is released.
    if (refresh)
        RefreshFrom(index);
    return line;
}

CEditLine* CEditRichUI::NewEditLine()
{
    SpinLockGuard lock(TextLock());
    CEditLine* line = new RichLine(this);
    m_lines.push_back(line);
    // Set even though the line is empty, unlike InsertLine, which sets it only for a line with
    // text.
    m_unwrapped = true;
    UpdateBottoms(int(m_lines.size()) - 1);
    return line;
}

void CEditRichUI::AppendEditText(const char* text, unsigned limit, int refresh)
{
    if (!text || !*text || limit == 0)
        return;
    const size_t total = std::strlen(text);
    const char* p = text;
    const char* end = text + total;
    // The limit counts characters, and each line break counts as one; 0xFFFFFFFF means no limit.
    // With limit 5, "ab\ncdef" gives "ab" (3 left), the break (2 left), then "cd".
    unsigned long long left = limit == 0xFFFFFFFFu ? ~0ULL : limit;
    while (p < end && left > 0) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = feed ? feed : end;
        size_t bytes = size_t(stop - p);
        // A carriage return before the line feed, or at the very end of the text, is dropped.
        if (bytes > 0 && p[bytes - 1] == '\r')
            --bytes;
        // Characters beyond the limit are cut at a character boundary.
        size_t taken = 0;
        unsigned long long chars = 0;
        while (taken < bytes && chars < left) {
            taken += size_t(EditText::LengthOfLead(static_cast<unsigned char>(p[taken])));
            ++chars;
        }
        // A lead byte that claims more bytes than the line has would carry taken past the line
        // end; this clips it back.
        taken = std::min(taken, bytes);
        left -= chars;
        InsertLine(int(m_lines.size()), p, int(taken), 0);
        if (!feed || left == 0)
            break;
        --left;  // the line break
        p = feed + 1;
    }
    if (refresh)
        Refresh(0);
}

// A line feed in the run starts a new line, in the same font and colour.
void CEditRichUI::AppendLastLine(const char* text, int length, GFont* font, unsigned long* colour, int refresh)
{
    if (!text || length == 0)
        return;
    const size_t bytes = length < 0 ? std::strlen(text) : strnlen(text, size_t(length));
    // The index of the current last line, or 0 when there is none; the bottoms and the refresh
    // start there because text joins that line.
    const int first = std::max(0, int(m_lines.size()) - 1);
    const char* p = text;
    const char* end = text + bytes;
    CEditLine* last = m_lines.empty() ? NewEditLine() : m_lines.back();
    while (p < end) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = feed ? feed : end;
        size_t n = size_t(stop - p);
        // Unlike AppendEditText, a carriage return is dropped only before a line feed; one at the
        // end of the run is kept.
        if (feed && n > 0 && p[n - 1] == '\r')
            --n;
        if (n > 0)
            last->InsertChars(last->CharCount(), std::string(p, n).c_str(), int(n), font, colour);
        if (!feed)
            break;
        last = NewEditLine();
        p = feed + 1;
    }
    UpdateBottoms(first);
    AddChangeCount(1);
    if (refresh)
        RefreshFrom(first);
}

void CEditRichUI::DeleteLine(int index, int count, int refresh)
{
    {
        SpinLockGuard lock(TextLock());
        if (count <= 0 || index < 0 || index >= int(m_lines.size()))
            return;
        // A count past the end is cut back to the lines that exist.
        count = std::min(count, int(m_lines.size()) - index);
        for (int i = index; i < index + count; ++i)
            delete m_lines[size_t(i)];
        m_lines.erase(m_lines.begin() + index, m_lines.begin() + index + count);
        UpdateBottoms(index, true);
        // The caret moves to the new last line if its line was deleted; the selection end is
        // dropped instead.
        if (m_caretLine >= int(m_lines.size()))
            m_caretLine = m_lines.empty() ? -1 : int(m_lines.size()) - 1;
        if (m_selEndLine >= int(m_lines.size()))
            m_selEndLine = -1;
    }
    AddChangeCount(1);
    if (refresh)
        RefreshFrom(index);
}

void CEditRichUI::MergeLine(int into, int from)
{
    CEditLine* a = GetEditLine(into);
    CEditLine* b = GetEditLine(from);
    if (!a || !b || a == b)
        return;
    // The receiving line's selection is cleared first. Line b keeps its text and stays in the
    // list; callers delete it with DeleteLine.
    a->SelectRange(-1, 0);
    a->SetCharCursorPos(a->CharCount());
    Raw(a)->InsertRaw(a->CharCount(), b->TextBytes().data(), b->TextBytes().size());
    a->SetCharCursorPos(a->CharCount());
    UpdateBottoms(into, true);
}

void CEditRichUI::Clear(int refresh)
{
    {
        SpinLockGuard lock(TextLock());
        for (CEditLine* line : m_lines)
            delete line;
        m_lines.clear();
        m_caretLine = m_anchorChar = m_selEndLine = m_selEndChar = -1;
        m_widest = 0;
        SetSelectRowCount(0);
    }
    AddChangeCount(1);
    if (refresh)
        Refresh(0);
}

void CEditRichUI::GetEditText(TnStringA& out)
{
    std::string text;
    {
        SpinLockGuard lock(TextLock());
        size_t bytes = 0;
        for (const CEditLine* line : m_lines)
            bytes += line->TextBytes().size() + 1;
        text.reserve(bytes);
        for (const CEditLine* line : m_lines) {
            text += line->TextBytes();
            text += '\n';
        }
    }
    out += TnStringA(text.c_str());
}

CEditLine* CEditRichUI::GetEditLine(int index) const
{
    return index >= 0 && index < int(m_lines.size()) ? m_lines[size_t(index)] : nullptr;
}

bool CEditRichUI::SetCaretPosition(int line, int pos)
{
    if (!GetEditLine(line))
        return false;
    ClearSelection();
    SetCaretLineTo(line, pos);
    // The anchor is set to the caret, so no selection remains.
    m_anchorChar = m_lines[size_t(line)]->CharCursorPos();
    MeasureForCaret(line);
    RememberCaretColumn();
    Refresh(0);
    return true;
}

void CEditRichUI::SetCaretLineTo(int line, int pos)
{
    // Only the caret line keeps a caret position; the old line's is set to -1 so it draws none.
    if (CEditLine* old = GetEditLine(m_caretLine))
        if (m_caretLine != line)
            old->SetCharCursorPos(-1);
    m_caretLine = line;
    if (CEditLine* now = GetEditLine(line))
        now->SetCharCursorPos(std::max(0, std::min(pos, now->CharCount())));
}

// [SECTION] Selection and clipboard

void CEditRichUI::ClearSelection()
{
    int first = 0, last = -1;
    // Only the lines between the caret line and the selection end hold selection ranges, so only
    // they are cleared.
    if (GetSelectRowCount() > 0 && GetSelectedLinesRange(first, last))
        for (int i = first; i <= last; ++i)
            m_lines[size_t(i)]->SelectRange(-1, 0);
    m_selEndLine = m_selEndChar = -1;
    SetSelectRowCount(0);
}

void CEditRichUI::SelectSessionAll(int select, int refresh)
{
    if (select) {
        if (m_lines.empty())
            return;
        for (CEditLine* line : m_lines) {
            line->SelectRange(0, line->CharCount());
            line->SetCharCursorPos(-1);
        }
        // The selection runs from the start of the text to its end, the caret at the end.
        m_caretLine = 0;
        m_anchorChar = 0;
        m_selEndLine = int(m_lines.size()) - 1;
        m_selEndChar = m_lines.back()->CharCount();
        m_lines.back()->SetCharCursorPos(m_selEndChar);
        SetSelectRowCount(int(m_lines.size()));
    } else {
        for (CEditLine* line : m_lines)
            line->SelectRange(-1, 0);
        m_selEndLine = m_selEndChar = -1;
        SetSelectRowCount(0);
    }
    if (refresh)
        Refresh(0);
}

int CEditRichUI::GetSelectedLinesRange(int& first, int& last) const
{
    if (m_caretLine < 0 || m_caretLine >= int(m_lines.size()))
        return 0;
    // The selection end may lie above or below the caret line; an invalid end means the caret line
    // alone.
    const int end = m_selEndLine >= 0 && m_selEndLine < int(m_lines.size()) ? m_selEndLine : m_caretLine;
    first = std::min(m_caretLine, end);
    last = std::max(m_caretLine, end);
    return 1;
}

int CEditRichUI::DeleteSession(RECT& dirty)
{
    int first = 0, last = 0;
    if (IsReadOnly() || GetSelectRowCount() <= 0 || !GetSelectedLinesRange(first, last))
        return 0;
    // In console mode a selection is only cleared and never deleted; the whole control is marked
    // for redraw and 0 is returned.
    if (IsTetxFlags(EditConsole)) {
        for (int i = first; i <= last; ++i)
            m_lines[size_t(i)]->SelectRange(-1, 0);
        m_selEndLine = m_selEndChar = -1;
        SetSelectRowCount(0);
        UtilsRect::UnionRectangle(&dirty, &dirty, &m_rect);
        return 0;
    }
    // Read before the deletion, so a single line that loses its caret can get it back, clamped to
    // the shorter text.
    const int lastCaret = m_lines[size_t(m_caretLine)]->CharCursorPos();
    // The lines between the first and the last go whole: only the two ends lose characters.
    for (int i : {first, last}) {
        m_lines[size_t(i)]->DeleteSelectChars();
        m_lines[size_t(i)]->SelectRange(-1, 0);
        if (i != first)
            m_lines[size_t(i)]->SetCharCursorPos(-1);
    }
    CEditLine* head = m_lines[size_t(first)];
    if (last > first) {
        // The parts meet where the first line's remaining text ends.
        const int join = head->CharCount();
        // MergeLine moves the last line's remaining text onto the first line, then DeleteLine
        // drops the lines after the first through the last, the middle ones included.
        MergeLine(first, last);
        DeleteLine(first + 1, last - first, 0);
        head->SetCharCursorPos(join);
    } else if (head->CharCursorPos() < 0) {
        head->SetCharCursorPos(std::min(std::max(lastCaret, 0), head->CharCount()));
    }
    if (m_caretLine != first)
        m_caretLine = first;
    m_anchorChar = head->CharCursorPos();
    m_selEndLine = m_selEndChar = -1;
    SetSelectRowCount(0);
    UpdateBottoms(first, true);
    AddChangeCount(1);
    dirty = m_rect;
    // Everything from the first changed line down to the bottom of the control is redrawn.
    dirty.top = std::max<LONG>(m_rect.top, GetRefreshRect(first, -1).top);
    return 1;
}

void CEditRichUI::CopyString()
{
    int first = 0, last = 0;
    if (GetSelectRowCount() <= 0 || !GetSelectedLinesRange(first, last))
        return;
    std::string text;
    for (int i = first; i <= last; ++i) {
        const CEditLine* line = m_lines[size_t(i)];
        const int start = line->GetSelectStart(), length = line->GetSelectLength();
        // Characters are counted, so GetTextPtr turns them into byte pointers. A middle line of a
        // multi-line selection adds its selected part, and each line but the last adds a line
        // feed.
        if (start >= 0 && length > 0)
            text.append(line->GetTextPtr(start), line->GetTextPtr(start + length));
        if (i < last)
            text += '\n';
    }
    if (!text.empty())
        SendToManager(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(text.c_str()), LPARAM(text.size()));
}

void CEditRichUI::CutString()
{
    // Copies before deleting, because DeleteSession clears the selection that CopyString reads.
    CopyString();
    RECT dirty{0, 0, 0, 0};
    if (DeleteSession(dirty))
        RefreshRect(&dirty);
}

void CEditRichUI::PasteString()
{
    TnStringA pasted;
    if (!SendToManager(UIMSG_CLIPBOARD_GET, 0, reinterpret_cast<LPARAM>(&pasted)))
        return;
    RECT dirty{0, 0, 0, 0};
    // Any selection is deleted first so the pasted text replaces it; the caret line and caret are
    // read after that deletion.
    DeleteSession(dirty);
    if (GetTextFlags() & (EditDecimal | EditOctal | EditHexadecimal | EditBinary | EditNoBlank | EditScientific |
                          EditPassword))
        pasted.trim();
    if (m_lines.empty()) {
        NewEditLine();
        m_caretLine = 0;
        m_lines[0]->SetCharCursorPos(0);
    }
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return;
    const int firstLine = m_caretLine;
    int caret = std::max(0, line->CharCursorPos());
    // The rest of the caret line goes after the last pasted line.
    const std::string tail(line->GetTextPtr(caret));
    line->DeleteChars(caret, line->CharCount() - caret);
    const char* p = pasted.c_str();
    const char* end = p + std::strlen(p);
    // The further lines are made apart and go into the list in one insertion, so a paste costs
    // the lines it adds and not those times the lines after the caret.
    std::vector<std::unique_ptr<CEditLine>> added;
    bool filled = false;  // an added line has text, so it waits for wrapping
    bool firstPart = true;
    // Uses <= so text that ends in a line feed still yields a final empty part, which becomes an
    // empty added line holding the tail.
    while (p <= end) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = feed ? feed : end;
        size_t bytes = size_t(stop - p);
        if (bytes > 0 && p[bytes - 1] == '\r')
            --bytes;
        if (firstPart) {
            line->SetCharCursorPos(caret);
            if (bytes > 0)
                line->InsertChars(caret, p, int(bytes), nullptr, nullptr);
            firstPart = false;
        } else {
            added.emplace_back(MakeLine(this, p, bytes));
            filled = filled || added.back()->CharCount() > 0;
        }
        if (!feed)
            break;
        p = feed + 1;
    }
    CEditLine* last = line;
    if (!added.empty()) {
        line->SetCharCursorPos(-1);
        last = added.back().get();
    }
    caret = last->CharCount();
    Raw(last)->InsertRaw(caret, tail.data(), tail.size());
    last->SetCharCursorPos(caret);
    {
        SpinLockGuard lock(TextLock());
        m_lines.insert(m_lines.begin() + firstLine + 1, added.size(), nullptr);
        for (size_t i = 0; i < added.size(); ++i)
            m_lines[size_t(firstLine) + 1 + i] = added[i].release();
        m_unwrapped = m_unwrapped || filled;
        UpdateBottoms(firstLine);
    }
    m_caretLine = firstLine + int(added.size());
    m_anchorChar = caret;
    AddChangeCount(1);
    FollowCaret();
    Refresh(0);
}

// [SECTION] Input

int CEditRichUI::DoInputChar(WPARAM ch, LPARAM keyflags, int insert)
{
    if (IsInputRefused())
        return CScrollAreaUI::OnChar(ch, keyflags);
    switch (ch) {
    case 0:
    case 3:
    case 8:
    case 13:
    case 22:
    case 24:
    case 26:
    case 27:
    case 127:
        // These control codes, among them backspace, carriage return and escape, are swallowed:
        // they return 1 with no text inserted.
        return 1;
    default:
        break;
    }
    // One byte is one character only below 128; others come as code points. Control characters
    // other than the tab, and characters typed with Ctrl or Alt held, are keys.
    if (ch >= 128 || (ch < 32 && ch != 9) || ((unsigned(keyflags) >> 16) & 0xC) != 0)
        return 1;
    if (!insert)
        return CScrollAreaUI::OnChar(ch, keyflags);
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return 1;
    RECT dirty{0, 0, 0, 0};
    DeleteSession(dirty);
    line = GetEditLine(m_caretLine);
    const char bytes[2] = {char(ch), 0};
    // A negative caret is treated as the line start.
    line->InsertChars(std::max(0, line->CharCursorPos()), bytes, 1, nullptr, nullptr);
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    // Typing leaves no selection: the anchor follows the caret.
    m_anchorChar = line->CharCursorPos();
    FollowCaret();
    if (!UtilsRect::IsRectangleEmpty(&dirty))
        RefreshRect(&dirty);
    RefreshLines(m_caretLine, -1);
    return 1;
}

int CEditRichUI::OnChar(WPARAM wparam, LPARAM lparam)
{
    return DoInputChar(wparam, lparam, IsHasControlFlags(FocusState) ? 1 : 0);
}

int CEditRichUI::DoInputCharCodePoint(WPARAM codePoint, LPARAM keyflags, int insert)
{
    if (IsInputRefused() || !insert)
        return CScrollAreaUI::OnChar(codePoint, keyflags);
    const uint32_t cp = uint32_t(codePoint);
    // Surrogate code points, values past U+10FFFF and control characters below 32 are rejected
    // with 0.
    if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF || cp < 32)
        return 0;
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return 0;
    // Five bytes, while WideCharToUtf8 may write at most four, so the last byte stays a
    // terminator.
    char bytes[5] = {};
    const int length = UtilsString::WideCharToUtf8(bytes, 4, cp);
    if (length <= 0)
        return 0;
    RECT dirty{0, 0, 0, 0};
    DeleteSession(dirty);
    line = GetEditLine(m_caretLine);
    const int result = line->InsertChars(std::max(0, line->CharCursorPos()), bytes, length, nullptr, nullptr);
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    m_anchorChar = line->CharCursorPos();
    FollowCaret();
    if (!UtilsRect::IsRectangleEmpty(&dirty))
        RefreshRect(&dirty);
    RefreshLines(m_caretLine, -1);
    return result;
}

int CEditRichUI::DoInputPreeditChar(WPARAM text, LPARAM length, int)
{
    CEditLine* line = GetEditLine(m_caretLine);
    if (IsInputRefused() || !line)
        return 0;
    const char* p = reinterpret_cast<const char*>(text);
    std::string fresh;
    if (p && length != 0)
        EditText::AppendValidUtf8(p, length < 0 ? std::strlen(p) : size_t(length), fresh);
    // A line feed would split the line's model, so line breaks are removed from the composition as
    // well.
    fresh.erase(std::remove_if(fresh.begin(), fresh.end(), [](char c) { return c == '\n' || c == '\r'; }), fresh.end());
    const int run = line->GetPreInputPos() >= 0 ? line->GetPreInputLength() : 0;
    const std::string old =
        run > 0 ? std::string(line->GetTextPtr(line->GetPreInputPos()), line->GetTextPtr(line->GetPreInputPos() + run))
                : std::string();
    // The current run is compared byte for byte with the new composition; an unchanged one does no
    // work and no redraw.
    if (old == fresh)
        return 0;
    // The composition comes whole each time: the old run is replaced by the new text.
    if (run > 0)
        line->AppendPreimeChars(fresh.c_str(), -run, nullptr, nullptr);
    if (!fresh.empty())
        line->AppendPreimeChars(fresh.c_str(), int(fresh.size()), nullptr, nullptr);
    AddChangeCount(1);
    FollowCaret();
    RefreshLines(m_caretLine, -1);
    return 0;
}

int CEditRichUI::DoInputCommitChar(WPARAM text, LPARAM length, int)
{
    CEditLine* line = GetEditLine(m_caretLine);
    const char* p = reinterpret_cast<const char*>(text);
    if (IsInputRefused() || !line || !p || length == 0)
        return 0;
    // A line feed would split the line's model: line breaks in committed text are dropped.
    std::string committed(p, length < 0 ? std::strlen(p) : strnlen(p, size_t(length)));
    committed.erase(std::remove_if(committed.begin(), committed.end(), [](char c) { return c == '\n' || c == '\r'; }),
                    committed.end());
    if (committed.empty())
        return 0;
    line->EndPreInput(committed.c_str(), int(committed.size()));
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    m_anchorChar = line->CharCursorPos();
    FollowCaret();
    RefreshLines(m_caretLine, -1);
    return 0;
}

// [SECTION] Keys

void CEditRichUI::DeleteBackward()
{
    RECT dirty{0, 0, 0, 0};
    const int deleted = DeleteSession(dirty);
    CEditLine* line = GetEditLine(m_caretLine);
    if (IsTetxFlags(EditConsole)) {
        // In console mode only the last line can lose characters, and only before the caret;
        // nothing merges across lines.
        if (line && m_caretLine == int(m_lines.size()) - 1 && line->CharCursorPos() > 0) {
            const int caret = line->CharCursorPos(), from = line->PrevClusterBoundary(caret);
            line->DeleteChars(from, caret - from);
            RefreshLines(m_caretLine, -1);
        }
        if (!UtilsRect::IsRectangleEmpty(&dirty))
            RefreshRect(&dirty);
        return;
    }
    if (!deleted && line) {
        const int caret = line->CharCursorPos();
        if (caret > 0) {
            // Deletes the whole grapheme cluster before the caret, so a character built from
            // several code points goes in one step.
            const int from = line->PrevClusterBoundary(caret);
            line->DeleteChars(from, caret - from);
            UtilsRect::UnionRectangle(&dirty, &dirty, &m_rect);
        } else if (caret == 0 && m_caretLine > 0) {
            const int previous = m_caretLine - 1;
            // Read before the merge, so the caret lands where the two texts meet: joining "ab" and
            // "cd" puts it at 2.
            const int join = m_lines[size_t(previous)]->CharCount();
            // The line loses its caret before it is deleted, so the only caret left is on the line
            // above.
            line->SetCharCursorPos(-1);
            MergeLine(previous, m_caretLine);
            DeleteLine(m_caretLine, 1, 0);
            m_caretLine = previous;
            m_lines[size_t(previous)]->SetCharCursorPos(join);
            dirty = m_rect;
        }
    }
    if (CEditLine* now = GetEditLine(m_caretLine))
        m_anchorChar = now->CharCursorPos();
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    FollowCaret();
    if (!UtilsRect::IsRectangleEmpty(&dirty))
        RefreshRect(&dirty);
}

void CEditRichUI::DeleteForward()
{
    RECT dirty{0, 0, 0, 0};
    if (IsTetxFlags(EditConsole) || DeleteSession(dirty)) {
        if (!UtilsRect::IsRectangleEmpty(&dirty))
            RefreshRect(&dirty);
        return;
    }
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return;
    const int caret = std::max(0, line->CharCursorPos());
    if (caret < line->CharCount()) {
        // Deletes the whole grapheme cluster after the caret.
        line->DeleteChars(caret, line->NextClusterBoundary(caret) - caret);
    } else if (m_caretLine + 1 < int(m_lines.size())) {
        // At the end of the line the next line is joined on; the caret stays at the old end, which
        // is now the join.
        MergeLine(m_caretLine, m_caretLine + 1);
        DeleteLine(m_caretLine + 1, 1, 0);
        line->SetCharCursorPos(caret);
    }
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    RefreshFrom(m_caretLine);
}

void CEditRichUI::SplitLine()
{
    CEditLine* line = GetEditLine(m_caretLine);
    if (!line)
        return;
    const int caret = std::max(0, line->CharCursorPos());
    if (caret == 0) {
        // At column 0 an empty line goes in before the caret line, so the caret line's text moves
        // down one index, and the increment below follows it with the caret at 0.
        InsertLine(m_caretLine, nullptr, 0, 0);
    } else {
        CEditLine* fresh = InsertLine(m_caretLine + 1, nullptr, 0, 0);
        if (fresh && caret < line->CharCount()) {
            const std::string rest(line->GetTextPtr(caret));
            line->DeleteChars(caret, line->CharCount() - caret);
            // The rest goes in raw because it was checked when it first came in.
            Raw(fresh)->InsertRaw(0, rest.data(), rest.size());
            UpdateBottoms(m_caretLine, true);
        }
        line->SetCharCursorPos(-1);
        if (fresh)
            fresh->SetCharCursorPos(0);
    }
    ++m_caretLine;
    if (CEditLine* now = GetEditLine(m_caretLine))
        now->SetCharCursorPos(0);
    m_anchorChar = 0;
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    FollowCaret();
    // Redraws from the line above the new caret line, since both lines changed.
    RefreshFrom(m_caretLine - 1);
}

int CEditRichUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    const bool ctrl = (lparam & kKeyCtrl) != 0;
    const bool readOnly = IsReadOnly() != 0, password = IsTetxFlags(EditPassword) != 0;
    switch (wparam) {
    case 8:
    case 127:
        if (!readOnly && !IsInputRefused())
            DeleteBackward();
        break;
    case 46:
        if (!readOnly && !IsInputRefused())
            DeleteForward();
        break;
    case 13:
        if (!readOnly && !IsInputRefused())
            SplitLine();
        break;
    case 37:
    case 39:
        // 37 moves the caret one step back and 39 one step forward.
        MoveChars(wparam == 37 ? -1 : 1);
        break;
    case 38:
    case 40: {
        int line = m_caretLine;
        MoveLine(line, wparam == 38 ? -1 : 1, 0);
        break;
    }
    case 33:
    case 34: {
        // A page is the rows the view shows.
        RECT view{};
        GetRectTextView(view);
        // A page is the view height divided by the default line height, at least 1: a 200-pixel
        // view with 20-pixel lines moves 10 lines. It stops early when MoveLine fails.
        const int rows = std::max(1, int(view.bottom - view.top) / std::max(1, GetDefaultLineHeight()));
        for (int i = 0; i < rows; ++i) {
            int line = m_caretLine;
            if (!MoveLine(line, wparam == 33 ? -1 : 1, 0))
                break;
        }
        break;
    }
    case 35:
    case 36:
        if (!m_lines.empty() && !readOnly) {
            // With Ctrl held, 36 goes to the first line and 35 to the last; without it the caret
            // line is used. 36 goes to the line start and 35 to its end.
            const int line = ctrl ? (wparam == 36 ? 0 : int(m_lines.size()) - 1) : std::max(0, m_caretLine);
            CEditLine* target = m_lines[size_t(line)];
            SetCaretPosition(line, wparam == 36 ? 0 : target->CharCount());
            ScrollCaretIntoView();
        }
        break;
    case 'A':
    case 'a':
        if (ctrl && !readOnly && !password)
            SelectSessionAll(1, 1);
        break;
    case 'C':
    case 'c':
        if (ctrl && !password)
            CopyString();
        break;
    case 'V':
    case 'v':
        if (ctrl && !readOnly && !password && !IsInputRefused())
            PasteString();
        break;
    case 'X':
    case 'x':
        if (ctrl && !readOnly && !password && !IsInputRefused())
            CutString();
        break;
    default:
        break;
    }
    (void)kKeyShift;
    // Every key, handled here or not, is then passed on to the scroll area.
    return CScrollAreaUI::OnKeyDown(wparam, lparam);
}

// [SECTION] Attributes and messages

void CEditRichUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        // "text" replaces the whole text and returns, so it never reaches the line style or the
        // scroll area.
        Clear(0);
        AppendEditText(value.c_str(), 0xFFFFFFFFu, 0);
        return;
    }
    if (name.compare_no_case("text-file") == 0) {
        Clear(0);
        // Found and read as every file a layout names: beside the layout file first, regular
        // files only, the size cap checked before reading.
        std::vector<char> bytes;
        if (ReadLayoutDataFile(value.c_str(), bytes) && !bytes.empty()) {
            // UTF-8 text: its byte-order mark is not part of the first line.
            const bool mark = bytes.size() > 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0;
            // The mark is checked only when more than three bytes were read.
            AppendEditTextA(bytes.data() + (mark ? 3 : 0), 0xFFFFFFFFu, 0);
        }
    } else if (name.compare_no_case("mark-colors") == 0) {
        // Ignored completely: "mark-colors" reaches neither the line style nor the scroll area.
        return;
    }
    ShellLineAttribute(name, value);
    CScrollAreaUI::ShellAttribute(name, value);
}

int CEditRichUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_CHAR_CODEPOINT:
        return DoInputCharCodePoint(wparam, lparam, IsHasControlFlags(FocusState) ? 1 : 0);
    case UIMSG_IME_COMMIT:
        return DoInputCommitChar(wparam, lparam, 1);
    case UIMSG_IME_PREEDIT:
        return DoInputPreeditChar(wparam, lparam, 1);
    case UIMSG_IME_COMPOSITION: {
        if (IsInputRefused())
            return 0;
        RECT view{};
        GetRectTextView(view);
        LONG x = m_rect.left, y = m_rect.top;
        if (CEditLine* line = GetEditLine(m_caretLine)) {
            x = view.left + line->GetPixelWidth(line->CharCursorPos()) - GetScrollbarPos(1);
            y = view.top + line->LineBottomPos() - GetScrollbarPos(2);
        }
        // Packs y into the high 16 bits and x into the low 16; without a caret line the control's
        // top-left corner is sent.
        return SendToManager(UIMSG_IME_SETPOS, 0, LPARAM(y) << 16 | LPARAM(x & 0xFFFF));
    }
    case UIMSG_DPI_CHANGED: {
        {
            SpinLockGuard lock(TextLock());
            for (CEditLine* line : m_lines)
                line->UpdateCharsSize(0, line->CharCount());
        }
        SetLastWrapWidth(0);
        ResetChangeCount();
        OnControlSize();
        break;
    }
    case UIMSG_SET_TEXT:
        if (lparam) {
            Clear(0);
            AppendEditText(reinterpret_cast<const char*>(lparam), 0xFFFFFFFFu, 0);
        }
        break;
    case UIMSG_CHAR_MIRROR:
        return DoInputChar(wparam, lparam, 1);
    case UIMSG_AUTOSCROLL_LEFT:
    case UIMSG_AUTOSCROLL_RIGHT:
    case UIMSG_AUTOSCROLL_UP:
    case UIMSG_AUTOSCROLL_DOWN:
        // Only a step that AutoScrollStep handles stops the message here; otherwise it goes on to
        // the scroll area.
        if (AutoScrollStep(message))
            return 1;
        break;
    default:
        break;
    }
    return CScrollAreaUI::OnMessageHandler(message, wparam, lparam);
}

void CEditRichUI::OnShow(bool show)
{
    CScrollAreaUI::OnShow(show);
    // A hidden editor keeps no caret position on any line.
    if (!show)
        for (CEditLine* line : m_lines)
            line->SetCharCursorPos(-1);
}

void CEditRichUI::OnCtrlKillFocus()
{
    // Losing focus clears every line's caret position but leaves m_caretLine and the selection as
    // they are.
    for (CEditLine* line : m_lines)
        line->SetCharCursorPos(-1);
    Refresh(0);
}

}  // namespace TNC
