/*
 * Builds edits made of several small field edits in one horizontal row, with focus walking between
 * the fields by keys and separator characters. CEditList keeps plain pointers to the fields next
 * to the row of nodes whose control cells hold them, and both are always emptied together.
 * CEditCombinationUI rebuilds that row in CreateEditControls when it is created or its field count
 * changes, then calls the OnEditFormate hook so each subclass can set its fields' input rules.
 * CEditIPAddressUI switches between four decimal and eight hexadecimal fields and reads them back
 * as numbers. CEditGPSLocationUI replaces the row with three fields and unit marks and converts
 * between degrees, minutes, seconds and one signed value.
 */
#include "uicontrol/CEditCombinationUI.h"

#include "foundation/StrtodC.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FunctorAction.h"
#include "framework/UIMessage.h"
#include "graphics/ISurface.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TNC {

namespace {

// Key-flag bit that DoKeyDown tests for Shift; when it is set, key 9 walks backward instead of
// forward.
constexpr unsigned kKeyShift = 0x20000;

// Appends a text node whose width adapts to its text and whose height fills the row; used for the
// padding spaces, the separators and the unit marks between fields.
void AppendText(CNodeDataLists& list, const char* text)
{
    auto node = std::make_shared<CNodeDataText>(TnStringA(text));
    node->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    list.AddChildNodeData(node);
}

// Strips leading and trailing spaces, tabs, CR and LF; empty or all-blank text gives an empty
// string. Example: " 12 " gives "12".
std::string Trimmed(std::string text)
{
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// The field's text as an integer in the field's own base.
int FieldNumber(CEditTextUI* edit) { return edit ? int(edit->GetNumber()) : 0; }

// Splits at any of the separators into at most the given parts.
std::vector<std::string> SplitParts(const TnStringA& value, const char* separators, int limit)
{
    // Parts past the limit are dropped, so "1.2.3.4.5" split at '.' with limit 4 keeps only the
    // first four.
    std::vector<std::string> parts = UtilsString::SplitWithCharA(value.c_str(), separators);
    if (int(parts.size()) > limit)
        parts.resize(size_t(limit));
    return parts;
}

}  // namespace

// [SECTION] CEditList

CEditList::CEditList() = default;

CEditList::~CEditList() { Clear(); }

void CEditList::AddEditUI(CEditTextUI* edit)
{
    // Null fields are never stored, so every later walk over m_edits can dereference its entries
    // without a check.
    if (edit)
        m_edits.push_back(edit);
}

void CEditList::Clear()
{
    // The pointers and the row's nodes are emptied together, so m_edits never names a field whose
    // cell has left the row.
    m_edits.clear();
    m_list.RemoveAll();
}

CEditTextUI* CEditList::GetEditControl(int index) const
{
    // Any index outside [0, count), negative ones included, gives null rather than failing.
    return index >= 0 && index < int(m_edits.size()) ? m_edits[size_t(index)] : nullptr;
}

TnStringA CEditList::GetEditControlText(int index) const
{
    TnStringA text;
    if (CEditTextUI* edit = GetEditControl(index))
        edit->GetEditText(text);
    return text;
}

int CEditList::GetEditControlValue(int index) const { return GetEditControlText(index).toInt(false); }

int CEditList::GetFocusEditIndex() const
{
    // Returns the first field whose FocusState flag is set; -1 means the focus is outside all
    // fields, and MoveNext then does nothing.
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (m_edits[i]->IsHasControlFlags(FocusState))
            return int(i);
    return -1;
}

int CEditList::MoveNext(int delta, int select)
{
    const int focused = GetFocusEditIndex();
    // A zero delta or no focused field is no move. A target outside the fields also returns 0, so
    // OnMessageHandler passes the key on to the base handler. Example: with 4 fields, focus on 3
    // and delta 1, the target is 4 and nothing happens.
    if (delta == 0 || focused < 0)
        return 0;
    const int target = focused + delta;
    if (target < 0 || target >= int(m_edits.size()))
        return 0;
    CEditTextUI* from = m_edits[size_t(focused)];
    // The old field drops its caret and selection before the new one takes the focus, so only one
    // field shows them.
    from->SetCharCursorPos(-1);
    from->SelectRange(-1, 0);
    CEditTextUI* to = m_edits[size_t(target)];
    to->SetFocus();
    // The new field's caret goes after its last character; with select set its text is selected as
    // well, which is what a typed separator asks for.
    to->SelectSessionAll(select, 0);
    to->SetCharCursorPos(to->CharCount());
    from->Refresh(0);
    to->Refresh(0);
    return 1;
}

int CEditList::DoKeyDown(WPARAM vk, LPARAM keyflags)
{
    // Key 9 steps one field, backward with the shift flag; 37 and 39 step one field back or on; 38
    // and 40 step by m_verJumpStep. Example: with a step of 4, key 40 from field 1 goes to field
    // 5. Other keys return 0.
    switch (vk) {
    case 9:
        return MoveNext((keyflags & kKeyShift) ? -1 : 1, 0);
    case 37:
        return MoveNext(-1, 0);
    case 38:
        return MoveNext(-m_verJumpStep, 0);
    case 39:
        return MoveNext(1, 0);
    case 40:
        return MoveNext(m_verJumpStep, 0);
    default:
        return 0;
    }
}

int CEditList::OnMessageHandlerList(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_KEYDOWN:
        return DoKeyDown(wparam, lparam);
    case UIMSG_FONT_CHANGED:
        // The font arrives as a pointer in wparam; the message counts as handled even when the
        // pointer is null and nothing changes.
        SetEditFont(reinterpret_cast<GFont*>(wparam));
        return 1;
    default:
        return 0;
    }
}

void CEditList::SetEditFont(GFont* font)
{
    if (!font)
        return;
    for (CEditTextUI* edit : m_edits)
        edit->SetFont(font);
}

// [SECTION] CEditCombinationUI

UI_IMPLEMENT_RUNTIME_CLASS(CEditCombinationUI)

CEditCombinationUI::CEditCombinationUI() { ModifyControlFlags(CompositePart, 0); }

// The fields are children: they leave the row before this control goes.
CEditCombinationUI::~CEditCombinationUI() { Clear(); }

CEditTextUI* CEditCombinationUI::MakeField(const std::shared_ptr<IActionNotify>& action)
{
    // Needs m_manager, which CreateEditControls checks first. The field starts at 10 by 10 as a
    // child of this control until the row lays it out, and the minimum adapt text "0" keeps an
    // empty field one digit wide.
    CEditTextUI* edit = new CEditTextUI;
    edit->SetTextAlign(1);
    edit->Create(m_manager, "", "", 0, 0, 0, 10, 10, this, 0);
    edit->SetBkShowTiming(ShowModel_Never);
    edit->SetBorderShowTiming(ShowModel_Never);
    edit->ModifyControlFlags(CompositePart | UseParColorText, 0);
    edit->BindAction(action);
    edit->SetAdaptMinText("0");
    return edit;
}

void CEditCombinationUI::CreateEditControls()
{
    // Without a manager no field can be created; a count set earlier stays in m_fieldCount and is
    // used when OnCreate calls this again.
    if (!m_manager)
        return;
    // The old fields and nodes go first, so a rebuild never keeps fields from a former count.
    Clear();
    m_list.SetLayoutInterval(0);
    AppendText(m_list, " ");
    // One action is shared by every field, and any of them runs this control's TriggerAction.
    auto action = std::make_shared<FunctorAction>([this] {
        TriggerAction();
        return 1;
    });
    // The row reads space, field, separator, field, ..., field, space. Example: 4 fields with "."
    // make 9 nodes: 2 spaces, 4 fields and 3 separators.
    for (int i = 0; i < m_fieldCount; ++i) {
        CEditTextUI* edit = MakeField(action);
        auto cell = std::make_shared<CNodeDataControl>(ShareControl(edit), 0);
        cell->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
        m_list.AddChildNodeData(cell);
        AddEditUI(edit);
        if (i + 1 < m_fieldCount)
            AppendText(m_list, m_separator.c_str());
    }
    AppendText(m_list, " ");
    // The fields take the control's font first, then the subclass's rules through OnEditFormate,
    // and the repaint shows the new row.
    SetEditFont(m_font);
    OnEditFormate();
    Refresh(0);
}

void CEditCombinationUI::SetEditControlCount(int count)
{
    // Counts outside 1..kMaxFields and the current count are ignored, so the same count given
    // twice does not rebuild the fields.
    if (count < 1 || count > kMaxFields || count == m_fieldCount)
        return;
    m_fieldCount = count;
    CreateEditControls();
}

void CEditCombinationUI::OnCreate()
{
    CControlUI::OnCreate();
    CreateEditControls();
}

int CEditCombinationUI::OnNcHitTest(POINT) { return 0; }

int CEditCombinationUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // The row is drawn inside a 2-pixel inset on each side, which is why the adapt sizes add 4; a
    // disabled control passes the disable text colour.
    RECT inner = m_rect;
    inner.left += 2;
    inner.top += 2;
    inner.right -= 2;
    inner.bottom -= 2;
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    const int status = GetPaintStatus(true);
    m_list.OnDrawNodeData(surface, status, inner, IsEnabled() ? text.normal : text.disable, 5, nullptr);
    return 1;
}

int CEditCombinationUI::LayoutAdaptWidth(int)
{
    // The row's own width for the control font, plus 4 for the two 2-pixel insets that DoPaint
    // leaves.
    return int(m_list.GetNodeAdaptWidth(m_font)) + 4;
}

int CEditCombinationUI::LayoutAdaptHeight(int)
{
    return int(m_list.GetNodeAdaptHeight(m_font)) + 4;
}

int CEditCombinationUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_KEYDOWN || message == UIMSG_CHAR || message == UIMSG_FONT_CHANGED) {
        // The row handles navigation keys and font changes first; whatever it refuses continues
        // below.
        if (OnMessageHandlerList(message, wparam, lparam))
            return 1;
        // Backspace in an empty field that cannot delete anything goes back a field.
        if (message == UIMSG_KEYDOWN && wparam == 8) {
            const int focused = GetFocusEditIndex();
            if (focused > 0 && m_edits[size_t(focused)]->CharCount() == 0)
                return MoveNext(-1, 0);
        }
    }
    // Characters and unhandled keys go to the base handler.
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

int CEditCombinationUI::FieldChar(WPARAM ch, LPARAM keyflags)
{
    // A disabled or hidden control hands the character to the base class unchanged.
    if (!IsEnabled() || !IsVisible())
        return CControlUI::OnChar(ch, keyflags);
    // Characters 8 and 127 move the focus back a field, remove that field's last character and put
    // its caret at its end. In the first field they change nothing but are still consumed. The
    // delete is called through CEditLine, so any override in CEditTextUI is bypassed.
    if (ch == 8 || ch == 127) {
        const int focused = GetFocusEditIndex();
        if (focused > 0) {
            CEditTextUI* previous = m_edits[size_t(focused - 1)];
            MoveNext(-1, 0);
            if (previous->CharCount() > 0)
                previous->CEditLine::DeleteChars(previous->CharCount() - 1, 1);
            previous->SetCharCursorPos(previous->CharCount());
            previous->Refresh(0);
        }
        return 1;
    }
    // '.' or the separator's first byte moves on, selecting the next field's text; at the last
    // field MoveNext's 0 is returned as it is.
    if (ch == '.' || (!m_separator.is_empty() && ch == WPARAM(static_cast<unsigned char>(m_separator.c_str()[0]))))
        return MoveNext(1, 1);
    // Every other character returns 1 without this control inserting anything.
    return 1;
}

void CEditCombinationUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        // "text" fills the fields from '.'-separated parts: each part goes through atoi and "%3d"
        // and is then trimmed, so " 7x" becomes "7". Fields without a part get "0". Example:
        // "10.0.1" on four fields gives 10, 0, 1 and 0. The base control does not see this
        // attribute.
        const std::vector<std::string> parts = SplitParts(value, ".", int(m_edits.size()));
        for (size_t i = 0; i < m_edits.size(); ++i) {
            char text[32] = "0";
            if (i < parts.size())
                std::snprintf(text, sizeof(text), "%3d", std::atoi(parts[i].c_str()));
            m_edits[i]->SetEditText(Trimmed(text).c_str(), 0);
        }
        return;
    }
    if (name.compare_no_case("text-separate") == 0) {
        // The separator is stored for the next rebuild only; separator nodes already in the row
        // keep their old text until CreateEditControls runs.
        m_separator = value;
        CControlUI::ShellAttribute(name, value);
        return;
    }
    if (name.compare_no_case("empty-tips") == 0) {
        // Tips are split at ';' or ','; the first tips go to the first fields in order and any
        // extra tips are dropped.
        const std::vector<std::string> tips = UtilsString::SplitWithCharA(value.c_str(), ";,");
        for (size_t i = 0; i < m_edits.size() && i < tips.size(); ++i)
            m_edits[i]->SetTextTips(tips[i].c_str());
        CControlUI::ShellAttribute(name, value);
        return;
    }
    if (name.compare_no_case("edit-count") == 0) {
        // A zero count is ignored; any other count still has to pass SetEditControlCount's range
        // check.
        const int count = value.toInt(false);
        if (count != 0)
            SetEditControlCount(count);
        return;
    }
    // Border and background visibility go only to the base control, not to the row's nodes.
    if (name.compare_no_case("border-show") == 0 || name.compare_no_case("back-show") == 0) {
        CControlUI::ShellAttribute(name, value);
        return;
    }
    // Any other attribute goes to both the row's nodes and the base control.
    m_list.ShellNodeDataAttribute(name, value);
    CControlUI::ShellAttribute(name, value);
}

// [SECTION] CEditIPAddressUI

UI_IMPLEMENT_RUNTIME_CLASS(CEditIPAddressUI)

CEditIPAddressUI::CEditIPAddressUI()
{
    // Four fields joined by "." until OpenIPV6 switches the mode.
    m_separator = ".";
    m_fieldCount = 4;
}

void CEditIPAddressUI::OpenIPV6(int flag)
{
    const int ipv6 = flag ? 1 : 0;
    // Asking for the current mode does nothing. A change creates the fields anew, so typed values
    // are not kept.
    if (ipv6 == m_ipv6)
        return;
    m_ipv6 = ipv6;
    m_separator = ipv6 ? ":" : ".";
    m_fieldCount = ipv6 ? 8 : 4;
    CreateEditControls();
}

void CEditIPAddressUI::OnEditFormate()
{
    for (CEditTextUI* edit : m_edits) {
        edit->ModifyTextFlags(EditInputTypeMask, 1);
        edit->ModifyTextFlags(m_ipv6 ? EditHexadecimal : EditDecimal, 0);
        edit->SetValueMin(0);
        // Range, length and minimum width follow the mode: 0..255 in at most 3 digits, or
        // 0..0xFFFF in at most 4.
        edit->SetValueMax(m_ipv6 ? 0xFFFF : 255);
        edit->SetLimitMaxCount(m_ipv6 ? 4 : 3);
        edit->SetAdaptMinText(m_ipv6 ? "0000" : "000");
    }
}

void CEditIPAddressUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("ipv6") == 0) {
        // Only the word "true", in any case, turns the eight-field mode on; any other value turns
        // it off.
        OpenIPV6(value.compare_no_case("true") == 0 ? 1 : 0);
        return;
    }
    if (m_ipv6 && name.compare_no_case("text") == 0) {
        // In this mode the text splits at ':' and each part is trimmed but not converted; fields
        // without a part get "0". Example: "1:2:3" fills three fields and the other five get "0".
        // In four-field mode "text" takes the base handling instead.
        const std::vector<std::string> parts = SplitParts(value, ":", int(m_edits.size()));
        for (size_t i = 0; i < m_edits.size(); ++i)
            m_edits[i]->SetEditText(i < parts.size() ? Trimmed(parts[i]).c_str() : "0", 0);
        return;
    }
    CEditCombinationUI::ShellAttribute(name, value);
}

int CEditIPAddressUI::OnChar(WPARAM wparam, LPARAM lparam) { return FieldChar(wparam, lparam); }

void CEditIPAddressUI::GetIPAddress(int& a, int& b, int& c, int& d, int& e, int& f) const
{
    int* out[6] = {&a, &b, &c, &d, &e, &f};
    for (size_t i = 0; i < m_edits.size() && i < 6; ++i)
        *out[i] = FieldNumber(m_edits[i]);
}

std::vector<int> CEditIPAddressUI::GetIPAddressFields() const
{
    std::vector<int> fields;
    for (CEditTextUI* edit : m_edits)
        fields.push_back(FieldNumber(edit));
    return fields;
}

// [SECTION] CEditGPSLocationUI

UI_IMPLEMENT_RUNTIME_CLASS(CEditGPSLocationUI)

namespace {

const char* const kUnits[3] = {"\xC2\xB0", "\xE2\x80\xB2", "\xE2\x80\xB3"};  // degree, prime, double prime

}  // namespace

CEditGPSLocationUI::CEditGPSLocationUI()
{
    // Three fields and no separator; the unit marks stand between the fields instead.
    m_fieldCount = 3;
    m_separator = "";
}

// The position has exactly three fields: degrees, minutes and seconds, each with its unit.
void CEditGPSLocationUI::OnEditFormate()
{
    // CreateEditControls has already built generic fields when it calls this; they are cleared and
    // replaced here, so the count is 3 whatever count was asked for.
    m_fieldCount = 3;
    Clear();
    m_list.SetLayoutInterval(0);
    AppendText(m_list, " ");
    auto action = std::make_shared<FunctorAction>([this] {
        TriggerAction();
        return 1;
    });
    for (int i = 0; i < 3; ++i) {
        CEditTextUI* edit = MakeField(action);
        edit->SetPercision(0);
        edit->ModifyTextFlags(EditDecimal, 0);
        // Degrees start at -180..180 and minutes and seconds at 0..60; ApplyDegreeRange then
        // narrows the degrees for latitude.
        edit->SetValueMin(i == 0 ? -180 : 0);
        edit->SetValueMax(i == 0 ? 180 : 60);
        auto cell = std::make_shared<CNodeDataControl>(ShareControl(edit), 0);
        cell->SetElementLayout(2, 0, SizeMode_Adapt, SizeMode_Fill);
        m_list.AddChildNodeData(cell);
        AddEditUI(edit);
        // Each field is followed by its unit text, so the row reads space, degrees, unit, minutes,
        // unit, seconds, unit, space.
        AppendText(m_list, kUnits[i]);
    }
    AppendText(m_list, " ");
    SetEditFont(m_font);
    ApplyDegreeRange();
}

void CEditGPSLocationUI::ApplyDegreeRange()
{
    // Latitude narrows the degree field to -90..90 and longitude keeps -180..180; minutes and
    // seconds are not touched.
    if (CEditTextUI* degrees = GetEditControl(0)) {
        degrees->SetValueMin(m_latitude ? -90 : -180);
        degrees->SetValueMax(m_latitude ? 90 : 180);
    }
}

double CEditGPSLocationUI::GetLocation() const
{
    // With fewer than three fields, as before creation, the value is 0.
    if (m_edits.size() < 3)
        return 0;
    const TnStringA degreesText = GetEditControlText(0);
    // The sign comes from a '-' anywhere in the degree text, not from its number, so "-0" with 30
    // minutes gives -0.5.
    const bool negative = std::strchr(degreesText.c_str(), '-') != nullptr;
    const double d = std::abs(GetEditControlValue(0)), m = GetEditControlValue(1), s = GetEditControlValue(2);
    // Example: 12, 30 and 36 give 12 + 0.5 + 0.01 = 12.51.
    const double value = d + m / 60.0 + s / 3600.0;
    return negative ? -value : value;
}

void CEditGPSLocationUI::SetLocation(double x, int silent)
{
    // A value that is not finite, or a control without its fields, changes nothing.
    if (m_edits.size() < 3 || !std::isfinite(x))
        return;
    const double limit = m_latitude ? 90 : 180;
    // The value is clamped to ±90 or ±180 first, so 200 as a longitude shows 180, 0, 0.
    x = std::max(-limit, std::min(limit, x));
    const bool negative = x < 0;
    // Rounding to whole seconds before the split carries upward: 10.99999 degrees is 39599.96
    // seconds, rounded to 39600, which shows 11, 0, 0 and not 10, 59, 60.
    const long long total = std::llround(std::fabs(x) * 3600.0);
    const long long d = total / 3600, m = (total % 3600) / 60, s = total % 60;
    char texts[3][32];
    // The minus is written only when some second remains, so -0.0001 rounds to 0 seconds and shows
    // "0", not "-0".
    std::snprintf(texts[0], sizeof(texts[0]), "%s%lld", negative && total > 0 ? "-" : "", d);
    std::snprintf(texts[1], sizeof(texts[1]), "%lld", m);
    std::snprintf(texts[2], sizeof(texts[2]), "%lld", s);
    bool changed = false;
    // Only fields whose text differs are rewritten, and the action fires at most once for the
    // whole change.
    for (int i = 0; i < 3; ++i) {
        if (GetEditControlText(i).compare_no_case(texts[i]) == 0)
            continue;
        m_edits[size_t(i)]->SetEditText(texts[i], 1);
        changed = true;
    }
    if (changed && !silent)
        TriggerAction();
}

void CEditGPSLocationUI::GetControlValueText(BasicStringBufferA& out)
{
    // The degree text is used as typed, so "-0" keeps its sign, and an empty one shows 0; minutes
    // and seconds go through toInt. Example: fields "-12", "30" and "5" give -12, unit, 30, unit,
    // 5, unit.
    TnStringA d = GetEditControlText(0);
    if (d.is_empty())
        d = "0";
    char text[96];
    std::snprintf(text, sizeof(text), "%s%s%d%s%d%s", d.c_str(), kUnits[0], GetEditControlValue(1), kUnits[1],
                  GetEditControlValue(2), kUnits[2]);
    out.init(text);
}

void CEditGPSLocationUI::SetControlValueText(const TnStringA& text)
{
    TnStringA copy = text;
    bool hasUnits = false;
    // Text holding any unit mark is read as degrees, minutes and seconds, with each mark turned
    // into a comma; text with no mark is read by StrtodC as one decimal number.
    for (const char* unit : kUnits)
        if (copy.find(unit) >= 0) {
            copy.replace_string(unit, ",");
            hasUnits = true;
        }
    if (!hasUnits) {
        SetLocation(StrtodC(text.c_str(), nullptr), 0);
        return;
    }
    const std::vector<std::string> parts = UtilsString::SplitWithCharA(copy.c_str(), ",");
    double value = 0;
    bool negative = false;
    for (size_t i = 0; i < parts.size() && i < 3; ++i) {
        const std::string part = Trimmed(parts[i]);
        // Only the first part's leading '-' sets the sign, and each part's magnitude is added.
        // Example: parts "-12" and "30" give -(12 + 0.5) = -12.5.
        if (i == 0)
            negative = !part.empty() && part[0] == '-';
        // atoi keeps whole numbers only, so a part such as "30.5" counts as 30.
        const double n = std::abs(double(std::atoi(part.c_str())));
        value += n / (i == 0 ? 1.0 : i == 1 ? 60.0 : 3600.0);
    }
    // SetLocation then clamps and rounds the value, and fires the action if any field changed.
    SetLocation(negative ? -value : value, 0);
}

void CEditGPSLocationUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("Latitude") == 0) {
        // Latitude is read with is_true, and only the degree field's range changes.
        m_latitude = value.is_true() ? 1 : 0;
        ApplyDegreeRange();
        return;
    }
    if (name.compare_no_case("text") == 0) {
        SetControlValueText(value);
        return;
    }
    if (name.compare_no_case("edit-count") == 0)
        return;  // always three fields
    if (name.compare_no_case("empty-tips") == 0) {
        TnStringA copy = value;
        // Unit marks in the tips become commas, so tips written in the displayed form split into
        // one tip per field; the base control does not get these tips.
        for (const char* unit : kUnits)
            copy.replace_string(unit, ",");
        const std::vector<std::string> tips = UtilsString::SplitWithCharA(copy.c_str(), ";,");
        for (size_t i = 0; i < m_edits.size() && i < tips.size(); ++i)
            m_edits[i]->SetTextTips(tips[i].c_str());
        return;
    }
    // Any other attribute takes the combination's handling.
    CEditCombinationUI::ShellAttribute(name, value);
}

int CEditGPSLocationUI::OnChar(WPARAM wparam, LPARAM lparam) { return FieldChar(wparam, lparam); }

}  // namespace TNC
