// Input of the single-line edit: messages, keys, characters, code points, input-method text,
// mouse selection, clipboard and horizontal scrolling.
//
// Caret keys (Shift held extends from the anchor, else the selection is dropped):
//   Left/Right   previous/next grapheme-cluster boundary
//   Home/End     start/end of the text
//   Backspace    the selection, else the cluster before the caret
//   Delete       the selection, else the cluster after the caret
#include "uicontrol/CEditTextUI.h"

#include "foundation/SpinLock.h"
#include "win32/WinRuntime.h"
#include "foundation/UtilsStringConvert.h"
#include "framework/EventInterfaces.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "function/CLanguageTranslator.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/EditText.h"

#include <algorithm>
#include <cstring>

namespace TNC {

namespace {

// Turns messages, keys, characters and mouse input into changes of the edit's text, caret and
// selection. OnMessageHandler handles input-method, code-point, DPI, language, node-data and
// auto-scroll messages, while OnKeyDown and OnChar send editing keys to DoInputChar, DeleteForward
// and the caret moves, and Ctrl shortcuts to the clipboard and history. Text changes happen under
// TextLock: they record an undo step through RememberUndo first, then set TextModified and update
// the proportion bar, and the repaint comes after the lock is released. Caret moves go through
// MoveCaretTo or SelectEnd, which call UpdateOffsetX to keep the caret in view (SelectEnd only
// when asked to scroll).
constexpr unsigned kKeyCtrl = 0x40000, kKeyShift = 0x20000;

// Right and bottom edges are outside: with left 10 and right 20, x 20 misses.
bool PointIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

int CEditTextUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // Drag selection starts only when the press lands inside the text view; a press on padding
        // or icons does not drag.
        m_dragSelecting = PointIn(GetEditClient(), UIUnpackPoint(lparam)) ? 1 : 0;
        break;
    case UIMSG_BUTTONUP:
    // A double click ends a drag just as a release does.
    case UIMSG_BUTTONDBLCLK:
        m_dragSelecting = 0;
        break;
    case UIMSG_CHAR_CODEPOINT:
        return DoInputCharCodePoint(uint32_t(wparam));
    case UIMSG_IME_COMMIT:
        return DoInputCommitChar(reinterpret_cast<const char*>(wparam), int(lparam));
    case UIMSG_IME_PREEDIT:
        return DoInputPreeditChar(reinterpret_cast<const char*>(wparam), int(lparam));
    case UIMSG_IME_COMPOSITION: {
        if (IsInputRefused())
            return 0;
        // The composition window goes to the caret: the caret's point first, then the request.
        const RECT view = GetEditClient();
        // The caret's pixel offset minus the scroll, with a caret of -1 counted as width 0:
        // view.left 10, scroll 30 and caret at 50 pixels give x 30.
        const int x = view.left - m_scrollOffset + std::max(0, GetPixelWidth(CharCursorPos()));
        const int y = view.bottom;
        // y sits in the high 16 bits and x in the low 16; masking x keeps a negative x from
        // spilling into y.
        SendToManager(UIMSG_CARET_SETPOS, 0, LPARAM(y) << 16 | LPARAM(x & 0xFFFF));
        return SendToManager(UIMSG_IME_SETPOS, 0, LPARAM(y) << 16 | LPARAM(x & 0xFFFF));
    }
    case UIMSG_DPI_CHANGED: {
        {
            // After a DPI change all widths are measured again, and the wrap width and change
            // count are zeroed so layout rebuilds before the control is sized again.
            SpinLockGuard lock(TextLock());
            UpdateCharsSize(0, CharCount());
        }
        SetLastWrapWidth(0);
        ResetChangeCount();
        OnControlSize();
        break;
    }
    case UIMSG_SELECT_ALL:
        // A non-zero lparam selects everything, zero drops the selection; neither repaints.
        SelectSessionAll(lparam != 0, 0);
        break;
    case UIMSG_SET_TEXT:
        if (lparam)
            SetEditText(reinterpret_cast<const char*>(lparam), 0);
        break;
    case UIMSG_ADD_NODEDATA:
        if (const UIAddNodeData* data = reinterpret_cast<const UIAddNodeData*>(wparam)) {
            // The target "right", in any case, adds to the head list; any other or missing target
            // adds to the tail list.
            if (data->target && _stricmp(data->target, "right") == 0)
                GetHeadNodeDataList()->AddChildNodeData(data->nodeData);
            else
                GetTailNodeDataList()->AddChildNodeData(data->nodeData);
        }
        break;
    case UIMSG_LANGUAGE_CHANGED: {
        TnStringA translated;
        // When the translation succeeds the text is replaced, which also clears the undo history.
        if (LangTranslateToTnString(translated, TextBytes().c_str(), 0))
            SetEditText(translated.c_str(), 0);
        break;
    }
    case UIMSG_CHAR_MIRROR:
        // Mirrored characters are inserted whether or not the control has focus.
        return DoInputChar(unsigned(wparam), lparam, 1);
    case UIMSG_AUTOSCROLL_LEFT:
        // Each message moves the selection end one cluster left and posts itself again while the
        // button is held, the last pointer is left of the view and the caret is not at the start,
        // so scrolling repeats until one of these ends.
        if (CharCursorPos() > 0)
            SelectEnd(PrevClusterBoundary(CharCursorPos()), 1);
        if (IsHasControlFlags(PressedState) && m_lastMouse.x < GetEditClient().left && CharCursorPos() > 0)
            if (IManageHandler* manager = GetManagerUI())
                manager->PostMsg(UIMSG_AUTOSCROLL_LEFT, 0, 0);
        return 1;
    case UIMSG_AUTOSCROLL_RIGHT:
        // Mirrors the left case at the right edge and the end of the text.
        if (CharCursorPos() < CharCount())
            SelectEnd(NextClusterBoundary(CharCursorPos()), 1);
        if (IsHasControlFlags(PressedState) && m_lastMouse.x >= GetEditClient().right && CharCursorPos() < CharCount())
            if (IManageHandler* manager = GetManagerUI())
                manager->PostMsg(UIMSG_AUTOSCROLL_RIGHT, 0, 0);
        return 1;
    default:
        break;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Characters

int CEditTextUI::DoInputChar(unsigned ch, LPARAM keyflags, int insert)
{
    // Refused input, non-ASCII characters (those come as code points) and any of the key-flag bits
    // 0x1C0000 go to the base; Ctrl (0x40000) is among those bits and Shift (0x20000) is not, so
    // shifted letters are typed.
    if (IsInputRefused() || ((unsigned(keyflags) >> 16) & 0x1C) != 0 || ch >= 128)
        return CControlUI::OnChar(ch, keyflags);
    int result = 0;
    bool withdraw = false, refresh = false;
    {
        SpinLockGuard lock(TextLock());
        switch (ch) {
        case 8:
        case 127:
            // Backspace and DEL share the Deleting kind, so a run of deletions is one undo step.
            RememberUndo(EditKind::Deleting);
            result = DeleteSession(0, 0);
            refresh = true;
            break;
        case 27:
            // Escape withdraws only after the lock is released, because the commit can call
            // SetEditText, which takes the lock again.
            withdraw = true;
            result = 1;
            break;
        // NUL, Tab, Enter and the codes of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z are consumed so they
        // are never typed; OnKeyDown acts on those keys.
        case 0:
        case 3:
        case 9:
        case 13:
        case 22:
        case 24:
        case 26:
            UpdatePercentBarValue();
            result = 1;
            break;
        default: {
            // Other control characters are keys, never text (a Ctrl+letter whose Ctrl was lost).
            if (!insert || ch < 0x20) {
                result = CControlUI::OnChar(ch, keyflags);
                break;
            }
            RememberUndo(EditKind::Typing);
            DeleteSelectChars();
            // A single byte, since ch is below 128 here.
            const char text[2] = {char(ch), 0};
            result = CEditLine::InsertChars(CharCursorPos(), text, 1, nullptr, nullptr) > 0 ? 1 : 0;
            if (result) {
                ModifyTextFlags(TextModified, 0);
                UpdatePercentBarValue();
            }
            // Repaints even when the insert was refused, because a selection may already have been
            // deleted.
            refresh = true;
            break;
        }
        }
    }
    if (withdraw) {
        SendToCommitMSG(0);
        UpdatePercentBarValue();
    }
    if (refresh)
        Refresh(0);
    return result;
}

int CEditTextUI::OnChar(WPARAM wparam, LPARAM lparam)
{
    // A Backspace arrives both as a key down and as a character; only the key down deletes, so one
    // press removes one cluster.
    if (wparam == 8)  // handled on key down
        return 1;
    return DoInputChar(unsigned(wparam), lparam, IsHasControlFlags(FocusState) ? 1 : 0);
}

int CEditTextUI::DoInputCharCodePoint(uint32_t codePoint)
{
    if (IsInputRefused())
        return 0;
    // Surrogates and values past the last plane are no characters; control characters are keys.
    if ((codePoint >= 0xD800 && codePoint < 0xE000) || codePoint > 0x10FFFF || codePoint < 0x20 || codePoint == 0x7F)
        return 0;
    // A code point needs at most 4 UTF-8 bytes, and the size passed leaves room for a terminator:
    // U+20AC gives 3 bytes.
    char bytes[8] = {};
    const int length = UtilsString::WideCharToUtf8(bytes, int(sizeof(bytes)) - 1, codePoint);
    if (length <= 0)
        return 0;
    int inserted = 0;
    {
        SpinLockGuard lock(TextLock());
        // Code points share the Typing kind with ASCII characters, so mixed typing is one undo
        // step.
        RememberUndo(EditKind::Typing);
        DeleteSelectChars();
        inserted = CEditLine::InsertChars(CharCursorPos(), bytes, length, nullptr, nullptr);
        if (inserted > 0) {
            ModifyTextFlags(TextModified, 0);
            UpdatePercentBarValue();
        }
    }
    Refresh(0);
    return inserted > 0 ? 1 : 0;
}

int CEditTextUI::DoInputCommitChar(const char* text, int bytes)
{
    // A null text is refused; a zero byte count below changes nothing and does not repaint.
    if (IsInputRefused() || !text)
        return 0;
    {
        SpinLockGuard lock(TextLock());
        if (bytes != 0) {
            RememberUndo(EditKind::Other);
            EndPreInput(text, bytes);
            ModifyTextFlags(TextModified, 0);
            UpdatePercentBarValue();
        }
    }
    if (bytes != 0)
        Refresh(0);
    return 0;
}

// The composition's whole text each time: the run keeps what it shares with the new text from
// its start and takes the rest, so a changed character is replaced even when the length stays.
int CEditTextUI::DoInputPreeditChar(const char* text, int bytes)
{
    if (IsInputRefused())
        return 0;
    std::string fresh;
    // Invalid UTF-8 is filtered out; a negative count means the text runs to its terminator.
    if (text && bytes != 0)
        EditText::AppendValidUtf8(text, bytes < 0 ? std::strlen(text) : size_t(bytes), fresh);
    {
        SpinLockGuard lock(TextLock());
        // The run is the composition's length in characters, 0 when no composition is active.
        const int run = GetPreInputPos() >= 0 ? GetPreInputLength() : 0;
        const std::string old = run > 0 ? std::string(GetTextPtr(GetPreInputPos()),
                                                      GetTextPtr(GetPreInputPos() + run))
                                        : std::string();
        // An unchanged composition neither edits nor repaints.
        if (old == fresh)
            return 0;
        // Characters in common from the start.
        size_t same = 0;
        int sameChars = 0;
        // Compares whole characters by the lead byte of the new text. Old "ab" and new "ac" stop
        // after "a": same 1 and sameChars 1, so one character is removed from the run and "c" is
        // appended.
        while (same < old.size() && same < fresh.size()) {
            const int n = EditText::LengthOfLead(static_cast<unsigned char>(fresh[same]));
            if (old.compare(same, size_t(n), fresh, same, size_t(n)) != 0)
                break;
            same += size_t(n);
            ++sameChars;
        }
        if (run > sameChars)
            AppendPreimeChars(fresh.c_str(), -(run - sameChars), nullptr, nullptr);
        if (same < fresh.size())
            AppendPreimeChars(fresh.c_str() + same, int(fresh.size() - same), nullptr, nullptr);
    }
    Refresh(0);
    return 1;
}

// [SECTION] Deleting

// Unlocked: callers hold the lock or run on the UI thread with nothing else changing the text.
int CEditTextUI::DeleteSession(int selectionOnly, int refresh)
{
    if (IsReadOnly())
        return 0;
    int result = 0;
    // The selection goes first; only when there was none and selectionOnly is 0 is the cluster
    // before the caret deleted, so a caret at 5 after a cluster covering 3 and 4 deletes two
    // characters from 3.
    if (!DeleteSelectChars() && !selectionOnly && CharCursorPos() > 0) {
        const int from = PrevClusterBoundary(CharCursorPos());
        result = CEditLine::DeleteChars(from, CharCursorPos() - from);
    }
    // Cleared so the next Shift move anchors at the new caret.
    m_keyAnchor = -1;
    if (refresh)
        Refresh(0);
    return result;
}

int CEditTextUI::DeleteForward()
{
    if (IsInputRefused())
        return 0;
    int result = 0;
    {
        SpinLockGuard lock(TextLock());
        RememberUndo(EditKind::Deleting);
        // A caret of -1 or at the end of the text deletes nothing.
        if (!DeleteSelectChars() && CharCursorPos() >= 0 && CharCursorPos() < CharCount()) {
            const int caret = CharCursorPos();
            result = CEditLine::DeleteChars(caret, NextClusterBoundary(caret) - caret);
        }
        m_keyAnchor = -1;
    }
    Refresh(0);
    return result;
}

// [SECTION] Keys

int CEditTextUI::MoveChars(int delta)
{
    if (delta == 0 || IsReadOnly())
        return 0;
    // A caret of -1 is treated as 0; each step moves one grapheme cluster, so delta -2 moves back
    // two clusters.
    int pos = std::max(0, std::min(CharCursorPos(), CharCount()));
    for (; delta < 0; ++delta)
        pos = PrevClusterBoundary(pos);
    for (; delta > 0; --delta)
        pos = NextClusterBoundary(pos);
    return MoveCaretTo(pos, false);
}

int CEditTextUI::MoveCaretTo(int pos, bool extend)
{
    if (IsReadOnly())
        return 0;
    const int old = CharCursorPos();
    pos = std::max(0, std::min(pos, CharCount()));
    bool selectionChanged = false;
    if (extend) {
        // A new anchor is taken from the old caret when no Shift selection is running. Caret 3 and
        // Shift+Right twice over single-character clusters select 3..4, then 3..5; Shift+Left back
        // to 3 empties the selection.
        if (m_keyAnchor < 0 || GetSelectStart() < 0 || GetSelectLength() == 0)
            m_keyAnchor = std::max(0, old);
        if (pos == m_keyAnchor)
            SelectRange(-1, 0);
        else
            SelectRange(std::min(pos, m_keyAnchor), std::abs(pos - m_keyAnchor));
        selectionChanged = true;
    } else if (GetSelectStart() >= 0 && GetSelectLength() > 0) {
        SelectRange(-1, 0);
        m_keyAnchor = -1;
        selectionChanged = true;
    }
    // Nothing moved and no selection changed: no repaint and 0.
    if (pos == old && !selectionChanged)
        return 0;
    SetCharCursorPos(pos);
    // Any caret move ends the typing run, so the next typing is a separate undo step.
    m_lastEdit = EditKind::None;
    // The direction tells UpdateOffsetX which edge the caret may cross.
    UpdateOffsetX(pos < old);
    Refresh(0);
    return 1;
}

int CEditTextUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    const bool ctrl = (lparam & kKeyCtrl) != 0, shift = (lparam & kKeyShift) != 0;
    const int caret = std::max(0, CharCursorPos());
    switch (wparam) {
    case 8:
    case 127:
        return DoInputChar(unsigned(wparam), lparam, IsHasControlFlags(FocusState) ? 1 : 0);
    case 46:  // Delete
        return DeleteForward();
    case 9:
    case 13:
        // Tab and Enter commit, then fire the action once if the text changed since the last one.
        SendToCommitMSG(1);
        if (IsTetxFlags(TextModified)) {
            TriggerAction();
            ModifyTextFlags(TextModified, 1);
        }
        return 0;
    case 37:
        // Shift+Left extends from the anchor; a plain Left moves one cluster and drops the
        // selection.
        return shift ? MoveCaretTo(PrevClusterBoundary(caret), true) : MoveChars(-1);
    case 39:
        return shift ? MoveCaretTo(NextClusterBoundary(caret), true) : MoveChars(1);
    case 36:  // Home
        return MoveCaretTo(0, shift);
    case 35:  // End
        return MoveCaretTo(CharCount(), shift);
    default:
        break;
    }
    if (!ctrl)
        return 0;
    // Password edits never select all, copy or cut by keys; read-only edits may still copy.
    const bool password = IsTetxFlags(EditPassword) != 0, readOnly = IsReadOnly() != 0;
    switch (wparam) {
    case 'A':
    case 'a':
        if (!password && !readOnly)
            SelectSessionAll(1, 1);
        break;
    case 'C':
    case 'c':
        if (!password)
            CopyString();
        break;
    case 'V':
    case 'v':
        if (!password && !readOnly)
            PasteString();
        break;
    case 'X':
    case 'x':
        if (!password && !readOnly)
            CutString();
        break;
    case 'Z':
    case 'z':
        if (IsTetxFlags(EditUndo))
            return Undo();
        break;
    case 'Y':
    case 'y':
        if (IsTetxFlags(EditUndo))
            return Redo();
        break;
    default:
        break;
    }
    return 0;
}

// [SECTION] Clipboard

void CEditTextUI::CopyString()
{
    char inline_[260];  // most selections fit without a heap block
    BasicStringBufferA selected(inline_, int(sizeof(inline_)));
    AppendSelectText(selected);
    // An empty selection leaves the clipboard as it was.
    if (selected.length() > 0)
        SendToManager(UIMSG_CLIPBOARD_SET, reinterpret_cast<WPARAM>(selected.c_str()), selected.length());
}

void CEditTextUI::CutString()
{
    // The copy is made even when input is refused; only the deletion is skipped.
    CopyString();
    if (IsInputRefused())
        return;
    SpinLockGuard lock(TextLock());
    RememberUndo(EditKind::Other);
    DeleteSession(1, 0);
}

// Lines of a pasted text are joined: each line feed is dropped, a carriage return stays.
void CEditTextUI::PasteString()
{
    if (IsInputRefused())
        return;
    TnStringA pasted;
    // A failed clipboard read leaves the text untouched.
    if (!SendToManager(UIMSG_CLIPBOARD_GET, 0, reinterpret_cast<LPARAM>(&pasted)))
        return;
    {
        SpinLockGuard lock(TextLock());
        RememberUndo(EditKind::Other);
        // The selection is removed as one Other step; the line inserts below record no undo, so
        // one undo returns the text from before the paste.
        DeleteSession(1, 0);
    }
    const char* p = pasted.c_str();
    while (p && *p) {
        const char* end = std::strchr(p, '\n');
        const size_t length = end ? size_t(end - p) : std::strlen(p);
        // "a\r\nb" inserts "a\r" and then "b", giving "a\rb"; empty lines are skipped.
        if (length > 0)
            InsertChars(CharCursorPos(), p, int(length), 0);
        p = end ? end + 1 : nullptr;
    }
    m_lastEdit = EditKind::None;
    UpdateOffsetX(false);
    Refresh(0);
}

// [SECTION] Mouse

int CEditTextUI::OnClickPoint(POINT point)
{
    const RECT view = GetEditClient();
    // A point outside the text view returns 0, so a click there does not select all.
    if (!PointIn(view, point))
        return 0;
    const bool hadSelection = GetSelectStart() >= 0 && GetSelectLength() > 0;
    if (GetSelectRowCount() > 0)
        SelectRange(-1, 0);
    // The point is turned into text coordinates by adding the scroll: view.left 10, scroll 40 and
    // x 25 give 55 pixels into the text.
    const int pos = FindLocateCoord(view, m_scrollOffset + point.x - view.left, 0);
    const bool moved = pos != CharCursorPos();
    if (moved) {
        // The drag anchor is set only when the caret moved; otherwise the previous anchor stays.
        m_dragAnchor = pos;
        SetCharCursorPos(pos);
    }
    m_keyAnchor = -1;
    m_lastEdit = EditKind::None;
    if (moved || hadSelection)
        Refresh(0);
    return 1;
}

int CEditTextUI::OnLButtonDown(WPARAM, LPARAM lparam)
{
    OnClickPoint(UIUnpackPoint(lparam));
    return 1;
}

int CEditTextUI::OnLButtonCliked(WPARAM, LPARAM lparam)
{
    // A click inside the text view selects everything.
    if (OnClickPoint(UIUnpackPoint(lparam)) == 1)
        SelectSessionAll(1, 1);
    return 1;
}

int CEditTextUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    const RECT view = GetEditClient();
    if (m_dragSelecting && (UIMouseButtons(wparam) & UI_MOUSE_LEFT)) {
        // When the text is wider than the view and the pointer is past an edge, auto-scroll takes
        // over and repeats itself; the stored pointer is what it checks to keep going.
        if (GetLineWidth() > view.right - view.left && (point.x < view.left || point.x >= view.right)) {
            m_lastMouse = point;
            if (IManageHandler* manager = GetManagerUI())
                manager->PostMsg(point.x < view.left ? UIMSG_AUTOSCROLL_LEFT : UIMSG_AUTOSCROLL_RIGHT, 0, 0);
            return 0;
        }
        // Inside the view the selection end follows the pointer without scrolling.
        SelectEnd(FindLocateCoord(view, point.x + m_scrollOffset - view.left, 0), 0);
    } else if (!IsReadOnly()) {
        // Outside a drag, only editable edits switch the cursor: an I-beam over the text view, an
        // arrow elsewhere.
        SetControlMouseCursor(PointIn(view, point) ? CursorIBeam : CursorArrow);
    }
    return CControlUI::OnMouseMove(wparam, lparam);
}

void CEditTextUI::SelectEnd(int pos, int scroll)
{
    const int old = CharCursorPos();
    if (pos == old)
        return;
    // The anchor is the drag start when there is one, else the old caret.
    const int anchor = m_dragAnchor >= 0 ? m_dragAnchor : std::max(0, old);
    SelectRange(std::min(pos, anchor), std::abs(pos - anchor));
    SetCharCursorPos(pos);
    if (scroll)
        UpdateOffsetX(pos < old);
    Refresh(0);
}

// [SECTION] Scrolling and the proportion bar

void CEditTextUI::UpdateOffsetX(bool movingLeft)
{
    const RECT view = GetEditClient();
    const int W = view.right - view.left, L = GetLineWidth();
    // With word wrap or a text that fits there is no horizontal scroll; the offset is zeroed only
    // when the text fits.
    if (IsTetxFlags(EditWordWarp) || L <= W) {
        if (L <= W)
            m_scrollOffset = 0;
        return;
    }
    const int P = GetPixelWidth(CharCursorPos());
    int& O = m_scrollOffset;
    const unsigned align = GetTextAlign();
    // With either of the two low align bits, D is L - W for bit 0x2 and half of it otherwise: L
    // 300 and W 100 give D 200 or 100.
    if (align & 0x3) {
        const int D = (align & 0x2) ? L - W : int((L - W) * 0.5);
        if (movingLeft) {
            if (P < D)
                O = P - D;
        } else if (align & 0x2) {
            if (P > W)
                O = P - L + 1;
        } else if (P > D + W) {
            O = D - L + 1 + P;
        }
        return;
    }
    // Otherwise the caret is kept inside O..O+W: with W 100, L 300 and O 0, moving right to P 150
    // gives O 51; moving left to P 30 then gives O 30.
    if (movingLeft) {
        if (P < O)
            O = P;
    } else if (P > O + W) {
        O = P - W + 1;
    }
}

void CEditTextUI::UpdatePercentBarValue()
{
    // Only decimal or scientific edits carry a proportion bar.
    if (!IsTetxFlags(EditDecimal) && !IsTetxFlags(EditScientific))
        return;
    if (IsTetxFlags(ShowPercentBar) && IsRangeActive()) {
        const double lo = GetValueMin(), hi = GetValueMax();
        const double v = std::max(lo, std::min(hi, NumberOf(TextBytes())));
        // The fraction of the range, after clamping: range 10..20 with 15 gives 0.5, and 25 gives
        // 1.
        m_progress = float((v - lo) / (hi - lo));
    } else if (m_progress >= 0) {
        // -1 hides the bar.
        m_progress = -1;
    }
}

}  // namespace TNC
