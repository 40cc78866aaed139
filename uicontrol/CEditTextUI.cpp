// Construction, text API, numbers, commits, undo, node data, attributes and settings of the
// single-line edit. Input and painting are in CEditTextUIInput.cpp and CEditTextUIPaint.cpp.
#include "uicontrol/CEditTextUI.h"

#include "foundation/SpinLock.h"
#include "foundation/StrtodC.h"
#include "framework/IManageHandler.h"
#include "function/CLanguageTranslator.h"
#include "function/XMLItem.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/ControlLinks.h"
#include "uicontrol/EditText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace TNC {

// Keeps the edit's text in the CEditLine base and routes changes through a few entry points:
// SetEditText, InsertChars, Clear and SetNumber hand themselves to the UI thread through
// RunOnUIThread when called from another thread, then change the text under TextLock and repaint
// after the lock is released. SetNumber and SendToCommitMSG clamp numbers to the active range and
// write them back with FormatNumber, while NumberOf reads them by the base flags. Undo keeps two
// deques of text-and-caret snapshots that StepHistory moves between. The node-data getters build
// one horizontal row of head list, text place rect and tail list; once that row exists,
// GetRectTextView reports m_textArea instead of the padded control rectangle.
UI_IMPLEMENT_RUNTIME_CLASS(CEditTextUI)

CEditTextUI::CEditTextUI() : CEditLineStyle(0, &m_textArea, &m_font), CEditLine(this)
{
    // A click focuses the control and captures the mouse, and the control joins the Tab order.
    ModifyControlFlags(AllowFocusWhenClick | AllowCaptureMouseWhenClick | TabStop, 0);
}

CEditTextUI::~CEditTextUI()
{
    // Queued tasks capture this, so the ones this control posted are cancelled before its text
    // goes away.
    if (IManageHandler* manager = GetManagerUI())
        manager->CancelUITasks(this);
    {
        SpinLockGuard lock(TextLock());
        // The selection is dropped before the text is emptied so it never points past the end.
        SelectRange(-1, 0);
        CEditLine::DeleteChars(0, CharCount());
    }
    m_outerList.reset();
    m_headList.reset();
    m_tailList.reset();
}

// Text changes run on the UI thread; another thread hands them over. Without a window to hand
// them to they run where they are, under the lock.
bool CEditTextUI::RunOnUIThread(std::function<void()> task)
{
    // False tells the caller to do the work itself: there is no manager, or this already is the UI
    // thread. A post the manager refuses also returns false, so the caller then runs the change on
    // the current thread.
    IManageHandler* manager = GetManagerUI();
    if (!manager || IsUIThread())
        return false;
    return manager->PostUITask(this, std::move(task)) != 0;
}

bool CEditTextUI::IsInputRefused() const
{
    // Undo, redo, cut, paste, code points and input-method text check this before changing
    // anything.
    return IsTetxFlags(EditReadOnly) || IsTetxFlags(EditNoModify) || !IsEnabled() || !IsVisible();
}

// [SECTION] Text

void CEditTextUI::ReplaceTextLocked(const char* text)
{
    // The caller holds TextLock. A null or empty text leaves the edit empty without setting
    // TextModified; otherwise the flag is set only when the insert reports more than zero
    // characters.
    SelectRange(-1, 0);
    CEditLine::DeleteChars(0, CharCount());
    if (text && *text && CEditLine::InsertChars(0, text, -1, nullptr, nullptr) > 0)
        ModifyTextFlags(TextModified, 0);
}

void CEditTextUI::SetEditText(const char* text, int refresh)
{
    // The text is copied before a possible hand-off, because the caller's pointer may be gone by
    // the time the queued task runs.
    std::string copy = text ? text : "";
    if (RunOnUIThread([this, copy, refresh] { SetEditText(copy.c_str(), refresh); }))
        return;
    {
        SpinLockGuard lock(TextLock());
        SelectRange(-1, 0);
        CEditLine::DeleteChars(0, CharCount());
    }
    // A text set from outside starts a new history rather than becoming an undo step.
    ForgetUndo();
    // Goes through this class's InsertChars, so TextModified and the proportion bar follow;
    // refresh 0 because the single repaint is done below.
    InsertChars(0, copy.c_str(), -1, 0);
    if (refresh)
        Refresh(0);
}

bool CEditTextUI::InsertChars(int pos, const char* text, int len, int refresh)
{
    // A len of zero inserts nothing.
    if (!text || len == 0)
        return false;
    // A negative len means up to the terminator; a non-negative len only caps the count, so
    // InsertChars(0, "abc", 10, 0) copies 3 bytes and never reads past the string.
    size_t length = std::strlen(text);
    if (len >= 0)
        length = std::min(length, size_t(len));
    std::string copy(text, length);
    // The queued call passes -1 because the copy is already cut to size; after a hand-off the
    // result is true before anything is known about the insert.
    if (RunOnUIThread([this, pos, copy, refresh] { InsertChars(pos, copy.c_str(), -1, refresh); }))
        return true;
    int inserted = 0;
    {
        SpinLockGuard lock(TextLock());
        // A selection is replaced by the new text, under the same lock as the insert.
        DeleteSelectChars();
        inserted = CEditLine::InsertChars(pos, copy.c_str(), int(copy.size()), nullptr, nullptr);
        if (inserted > 0) {
            ModifyTextFlags(TextModified, 0);
            UpdatePercentBarValue();
        }
    }
    if (inserted > 0 && refresh)
        Refresh(0);
    return inserted > 0;
}

void CEditTextUI::Clear(int refresh)
{
    if (RunOnUIThread([this, refresh] { Clear(refresh); }))
        return;
    {
        SpinLockGuard lock(TextLock());
        // Unlike SetEditText, neither the undo history nor TextModified is touched.
        SelectRange(-1, 0);
        CEditLine::DeleteChars(0, CharCount());
    }
    if (refresh)
        Refresh(0);
}

void CEditTextUI::GetEditText(TnStringA& out)
{
    // Copies under the lock so a reader on another thread never sees a half-changed text.
    SpinLockGuard lock(TextLock());
    out = GetText();
}

double CEditTextUI::NumberOf(const std::string& text) const
{
    // The flags are tested as octal, then hexadecimal, then binary, so octal wins when several are
    // set; no base flag means the decimal reader.
    int base = IsTetxFlags(EditOctal) ? 8 : IsTetxFlags(EditHexadecimal) ? 16 : IsTetxFlags(EditBinary) ? 2 : 0;
    if (base == 0)
        return StrtodC(text.c_str(), nullptr);
    std::string digits;
    // Group spaces are dropped: hexadecimal "FF 00" reads as "FF00", which is 65280.
    for (char c : text)
        if (c != ' ')
            digits.push_back(c);
    // strtoull stops at the first character that does not fit the base and gives 0 when nothing
    // parses; integers above 2^53 lose precision in the double.
    return double(std::strtoull(digits.c_str(), nullptr, base));
}

double CEditTextUI::GetNumber()
{
    SpinLockGuard lock(TextLock());
    return NumberOf(TextBytes());
}

namespace {

// "%.*f" in the C locale; a negative precision gives six decimals.
std::string FormatNumber(double value, int precision)
{
    char format[16];
    // The precision is capped at 64; with 64 decimals even a value near 1e308 needs about 375
    // characters, within the 512-byte buffer. Precision 2 builds "%.2f", turning 3.14159 into
    // "3.14".
    std::snprintf(format, sizeof(format), "%%.%df", precision < 0 ? 6 : std::min(precision, 64));
    char buffer[512];
    FormatDoubleC(buffer, sizeof(buffer), format, value);
    return buffer;
}

std::string WithoutLastZeros(std::string text)
{
    // A text with no point, such as "100", comes back unchanged, so zeros of the integer part
    // survive.
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    size_t keep = text.size();
    // Trailing zeros after the point go, and the point too when nothing is left behind it: "2.500"
    // gives "2.5", "3.000" gives "3".
    while (keep > point + 1 && text[keep - 1] == '0')
        --keep;
    if (keep == point + 1)
        keep = point;
    text.resize(keep);
    return text;
}

}  // namespace

void CEditTextUI::SetNumber(double value, int silent)
{
    if (RunOnUIThread([this, value, silent] { SetNumber(value, silent); }))
        return;
    // Read before clamping, so the comparison sees the number the text holds now.
    const double current = GetNumber();
    // A Decimal edit takes digits only: its numbers are written without decimals.
    const int precision = IsTetxFlags(EditDecimal) ? 0 : GetPercision();
    // SetEditText empties and refills the text, so the caret is saved here and restored below,
    // clamped to the new length.
    const int caret = CharCursorPos();
    // Clamped before the comparison: a text set as it stands (the "text" attribute) may already
    // hold the number, out of the range.
    if (IsRangeActive())
        value = std::max(GetValueMin(), std::min(GetValueMax(), value));
    // NaN compares unequal to everything, so a NaN on either side always counts as a change and
    // the text is rewritten.
    if (value != current || std::isnan(value) || std::isnan(current)) {
        if (value == current)
            return;
        std::string text = FormatNumber(value, precision);
        // Only this branch trims zeros: with precision 3 and 2.5, "2.500" becomes "2.5" when
        // RemoveLastZero is set.
        if (IsTetxFlags(RemoveLastZero))
            text = WithoutLastZeros(text);
        SetEditText(text.c_str(), 0);
        SetCharCursorPos(std::min(caret, CharCount()));
        Refresh(0);
        // A silent set writes and repaints but fires no action.
        if (!silent)
            TriggerAction();
        return;
    }
    // The value is unchanged but there is no text: the number is written without trimming zeros
    // and without the action.
    if (IsEmpty()) {
        SetEditText(FormatNumber(value, precision).c_str(), 0);
        SetCharCursorPos(std::min(caret, CharCount()));
        Refresh(0);
    }
}

void CEditTextUI::SelectSessionAll(int select, int refresh)
{
    if (IsReadOnly())
        return;
    if (select) {
        SelectRange(0, CharCount());
        SetCharCursorPos(CharCount());
        // Anchor 0 means a following Shift+Left shrinks the selection from its end instead of
        // starting a new one at the caret.
        m_keyAnchor = 0;
    } else {
        SelectRange(-1, 0);
    }
    if (refresh)
        Refresh(0);
}

void CEditTextUI::MoveCurLast() { SetCharCursorPos(CharCount()); }

// The snapshot is the raw text; DoRollBack puts it back through SetEditText, which also clears the
// undo history and does not repaint.
void CEditTextUI::SaveCurrentRollBack() { m_rollback = TextBytes(); }

void CEditTextUI::DoRollBack() { SetEditText(m_rollback.c_str(), 0); }

// [SECTION] Commits

void CEditTextUI::SendToCommitMSG(int commit)
{
    // Clamping happens before the target check, so an out-of-range text is rewritten even on a
    // withdrawal or with no target: range 0..100 turns "150" into "100".
    if (IsRangeActive()) {
        const double v = NumberOf(TextBytes());
        const double clamped = std::max(GetValueMin(), std::min(GetValueMax(), v));
        if (clamped != v)
            SetEditText(FormatNumber(clamped, IsTetxFlags(EditDecimal) ? 0 : GetPercision()).c_str(), 0);
    }
    ICommitTarget* target = GetCommitTarget();
    if (!target)
        return;
    const std::string text = TextBytes();
    // A commit passes the text; a withdrawal passes null.
    target->OnSummitTarget(commit ? COMMIT_TEXT : COMMIT_WITHDRAWN, commit ? text.c_str() : nullptr);
    if (IsHasControlFlags(HideWhenCommited)) {
        // Hiding drops the focus, and losing the focus commits: not after a withdrawal.
        m_withdrawing = !commit;
        ShowControl(false, true);
        m_withdrawing = false;
    }
}

// [SECTION] Undo

void CEditTextUI::RememberUndo(EditKind kind)
{
    if (!IsTetxFlags(EditUndo))
        return;
    // A run of typing (or of deleting) with no caret move between is one step.
    if (kind != EditKind::Other && kind == m_lastEdit)
        return;
    m_lastEdit = kind;
    // The snapshot is the text before the edit, which the caller makes right after this returns.
    m_undo.push_back(UndoStep{TextBytes(), CharCursorPos()});
    // At least one step is kept: with an undo size of 3, a fourth push drops the oldest.
    const size_t limit = size_t(std::max(1, GetUndoSize()));
    while (m_undo.size() > limit)
        m_undo.pop_front();
    // Any new edit ends the redo branch.
    m_redo.clear();
}

void CEditTextUI::ForgetUndo()
{
    m_undo.clear();
    m_redo.clear();
    m_lastEdit = EditKind::None;
}

int CEditTextUI::Undo() { return StepHistory(m_undo, m_redo); }

int CEditTextUI::Redo() { return StepHistory(m_redo, m_undo); }

// Undo and redo are the same move between the two histories: the last step of one is restored,
// and the text it replaces goes onto the other.
int CEditTextUI::StepHistory(std::deque<UndoStep>& from, std::deque<UndoStep>& to)
{
    // Example: text "ab" with "a" last on the undo deque restores "a" and puts "ab" onto redo, so
    // Redo brings "ab" back.
    if (from.empty() || IsInputRefused())
        return 0;
    UndoStep step = std::move(from.back());
    from.pop_back();
    to.push_back(UndoStep{TextBytes(), CharCursorPos()});
    {
        SpinLockGuard lock(TextLock());
        ReplaceTextLocked(step.text.c_str());
        // The caret is clamped into 0..CharCount, which covers a stored caret of -1 and a text
        // shorter than the caret.
        SetCharCursorPos(std::min(std::max(step.caret, 0), CharCount()));
    }
    // Reset so the next typing after an undo records its own step.
    m_lastEdit = EditKind::None;
    Refresh(0);
    return 1;
}

// [SECTION] Node data around the text

std::shared_ptr<CNodeDataLists> CEditTextUI::GetHeadNodeDataList()
{
    if (!m_outerList) {
        m_outerList = std::make_shared<CNodeDataLists>(LayoutBox_Horizontal);
        // The outer row fills the control; the head and tail lists size to their content.
        m_outerList->SetElementLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    }
    if (!m_headList) {
        m_headList = std::make_shared<CNodeDataLists>(LayoutBox_Horizontal);
        m_headList->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Adapt);
        // Head goes in first and the text place rect is added only while head is alone, so either
        // call order ends as head, text, tail: tail first gives [text, tail], then head gives
        // [head, text, tail] with 3 children and no second place rect.
        m_outerList->InsertChildNodeData(0, m_headList);
        if (m_outerList->ChildCounts() < 2)
            m_outerList->AddChildNodeData(std::make_shared<CNodeDataPlaceRect>(&m_textArea));
    }
    return m_headList;
}

std::shared_ptr<CNodeDataLists> CEditTextUI::GetTailNodeDataList()
{
    if (!m_outerList) {
        m_outerList = std::make_shared<CNodeDataLists>(LayoutBox_Horizontal);
        m_outerList->SetElementLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    }
    if (!m_tailList) {
        m_tailList = std::make_shared<CNodeDataLists>(LayoutBox_Horizontal);
        m_tailList->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Adapt);
        // An empty row gets the text place rect before the tail; if head came first the row
        // already holds [head, text].
        if (m_outerList->ChildCounts() == 0)
            m_outerList->AddChildNodeData(std::make_shared<CNodeDataPlaceRect>(&m_textArea));
        m_outerList->AddChildNodeData(m_tailList);
    }
    return m_tailList;
}

RECT CEditTextUI::GetEditClient()
{
    RECT view{};
    GetRectTextView(view);
    return view;
}

int CEditTextUI::GetRectTextView(RECT& rect)
{
    // Once a node row exists its layout places the text in m_textArea, through the place rect, so
    // that rectangle is used as it stands.
    if (m_outerList) {
        rect = m_textArea;
        return 1;
    }
    const PaddingInfo padding = GetTextPadding();
    // Without node data: m_rect 0,0,100,24 with padding 4 on each side and no extra inset gives
    // 4,4,96,20.
    rect = m_rect;
    rect.left += padding.left + GetExtraLeftInset();
    rect.top += padding.top;
    rect.right -= padding.right;
    rect.bottom -= padding.bottom;
    return 1;
}

void CEditTextUI::GetPrefixIconRect(RECT* rect)
{
    if (!rect)
        return;
    *rect = m_rect;
    // The prefix area spans the control's full height from its left edge to the text view; the
    // suffix area mirrors it on the right.
    rect->right = GetEditClient().left;
}

void CEditTextUI::GetSuffixIconRect(RECT* rect)
{
    if (!rect)
        return;
    *rect = m_rect;
    rect->left = GetEditClient().right;
}

// [SECTION] Control overrides

void CEditTextUI::GetControlValueText(BasicStringBufferA& out)
{
    TnStringA text;
    GetEditText(text);
    out.init(text.c_str());
}

// Repaints at once, unlike the "text" attribute below.
void CEditTextUI::SetControlValueText(const TnStringA& text) { SetEditText(text.c_str(), 1); }

void CEditTextUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        // Like every SetEditText, this also clears the undo history.
        SetEditText(value.c_str(), 0);
        return;
    }
    if (name.compare_no_case("back-progress") == 0) {
        // The bar is full from 1 on and gone from 0 down, so -1 .. 1 holds every picture; a value
        // that is not finite is refused and leaves the bar as it was.
        const double progress = StrtodC(value.c_str(), nullptr);
        // Examples: 2.5 is stored as 1, -3 as -1, 0.4 as it is.
        if (std::isfinite(progress))
            m_progress = float(std::max(-1.0, std::min(progress, 1.0)));
        return;
    }
    // Every other name goes to the line-style parser and then to the base control, so both see
    // each name.
    ShellLineAttribute(name, value);
    CControlUI::ShellAttribute(name, value);
}

void CEditTextUI::OnSaveConfigSetting(XMLItemA* node)
{
    if (node)
        node->AppendChild("text", TextBytes().c_str(), 0, 1);
}

void CEditTextUI::OnLoadConfigSetting(XMLItemA* node)
{
    // A missing node or "text" child leaves the current text untouched.
    if (XMLItemA* text = node ? node->FindChildByName("text", 0) : nullptr)
        SetEditText(text->LabelPair().second.c_str(), 0);
}

void CEditTextUI::OnFontChange()
{
    CControlUI::OnFontChange();
    SpinLockGuard lock(TextLock());
    // Every character width is measured again for the new font, under the lock because another
    // thread may read the text.
    UpdateCharsSize(0, CharCount());
}

void CEditTextUI::OnControlSize()
{
    CControlUI::OnControlSize();
    // The text area starts as the whole control rectangle each time the control is sized.
    m_textArea = m_rect;
}

void CEditTextUI::OnShow(bool show)
{
    CControlUI::OnShow(show);
    // A caret position of -1 means no caret while hidden.
    if (!show)
        SetCharCursorPos(-1);
}

void CEditTextUI::OnCtrlKillFocus()
{
    // A withdrawn edit that hides itself has cancelled its typing: no commit and no action.
    if (m_withdrawing)
        ModifyTextFlags(TextModified, 1);
    else
        SendToCommitMSG(1);
    SelectRange(-1, 0);
    SetCharCursorPos(-1);
    m_keyAnchor = -1;
    // Focus loss ends the typing run, so typing after the next focus starts a new undo step.
    m_lastEdit = EditKind::None;
    // Enter followed by a blur fires the action only once, because the Enter handler already
    // cleared the flag.
    if (IsTetxFlags(TextModified)) {
        TriggerAction();
        ModifyTextFlags(TextModified, 1);
    }
}

void CEditTextUI::OnCtrlSetFocus() {}

int CEditTextUI::LayoutAdaptWidth(int)
{
    int width = GetLineWidth();
    // A zero width with text present means the line has not been measured yet, so it is measured
    // under the lock.
    if (width == 0 && !IsEmpty()) {
        SpinLockGuard lock(TextLock());
        MeasureLocked(nullptr);
        width = GetLineWidth();
    }
    const TnStringA& minimum = ReadExtras().adaptText;
    // adaptText is a minimum: a 40-pixel line, adaptText 60 pixels wide and padding 3 and 3 give
    // 66.
    if (!minimum.is_empty())
        width = std::max<int>(width, GetStringSize(minimum.c_str()).cx);
    const PaddingInfo padding = GetTextPadding();
    return width + padding.left + padding.right;
}

int CEditTextUI::LayoutAdaptHeight(int)
{
    // No font gives height 0; otherwise the font height plus the vertical padding.
    if (!GetPublicFont())
        return 0;
    const PaddingInfo padding = GetTextPadding();
    return GetFontHeight() + padding.top + padding.bottom;
}

void CEditTextUI::MeasureLocked(ISurface* surface)
{
    // Does nothing unless a font change is pending; callers hold TextLock.
    if (!IsFontChange())
        return;
    MeasurePending(surface);
    // With the multiline or word-wrap flags, lines are wrapped again at the last wrap width, and a
    // non-zero result reports a change of wrap height.
    if (IsTetxFlags(EditMultiline | EditWordWarp) && UpdateWordWrapLine(GetLastWrapWidth()) != 0)
        OnChangeUpdate(EditChangeWrapHeight);
    AddChangeCount(1);
    ModifyTextFlags(TextModified, 0);
    // Clearing the pending flag makes the next call return at once.
    SetFontChange(false);
}

}  // namespace TNC
