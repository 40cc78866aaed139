/*
 * Formats axis labels and sets the axis colours and attributes. The constructor fixes the text and
 * scroll colours and then applies the current theme; a theme-change message reapplies only the
 * theme-driven colours, so those two keep whatever was set. A label comes either wholly from the
 * caller's label function or from the C-locale formatter, trimmed and wrapped in the sign pad,
 * prefix and suffix. An attribute is tried against the row table first, then "edit-ui", and
 * otherwise passed to the coordinate base. Language translation rewrites the prefix and suffix in
 * place.
 */
#include "chart/CChartAxis.h"

#include "foundation/AttributeTable.h"
#include "foundation/StrtodC.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "function/CLanguageTranslator.h"
#include "graphics/GFont.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CControlUI.h"
#include "win32/WinRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CChartAxis)

namespace {

// Words of the "colors" attribute. The cross-line colour has no word here, so only the theme or
// SetAxisColorAt sets it.
const WordValue<AxisColorIndex> kColourKeys[] = {
    {"axis", AxisColorAxis},         {"tickMajor", AxisColorTickMajor}, {"tickMinor", AxisColorTickMinor},
    {"text", AxisColorText},         {"gridline", AxisColorGridLine},   {"bk", AxisColorBack},
    {"interval", AxisColorInterval}, {"scroll", AxisColorScroll},
};

// Colour sets of the theme-driven colours; the interval colour is derived from the background.
const std::pair<AxisColorIndex, int> kThemeSets[] = {
    {AxisColorAxis, 8},     {AxisColorTickMinor, 9},  {AxisColorTickMajor, 8},
    {AxisColorGridLine, 2}, {AxisColorCrossLine, 13}, {AxisColorBack, 22},
};

// The grid and zero switches are on unless the value is the word "false".
bool IsFalseWord(const TnStringA& value) { return value.compare_no_case("false") == 0; }

// Uses the normal-state colour of the theme's style for that index.
uint32_t ThemeColour(int theme, int index) { return GetThemeColorStyle(theme, index).normal; }

// The background a shade lighter in value, or darker when it is already near white.
uint32_t IntervalColour(uint32_t back)
{
    float h = 0, s = 0, v = 0;
    GColor(back).ToHsvColor(h, s, v);
    // Steps the value by 0.05 and stays within 1. For example, 0.90 becomes 0.95, while 0.97
    // becomes 0.92 because 1.02 is not below 1.
    v = v + 0.05f < 1.0f ? v + 0.05f : v - 0.05f;
    return GColorHSV(h, s, v, 255).ToRGBColor().ToABGR();
}

// Writes one number in the C locale, "%.<digits>f" or "%.<digits>E".
void FormatNumber(std::string& out, double value, int digits, char conversion)
{
    char format[16];
    // Builds the format from the digit count, for example digits 3 with 'f' gives "%.3f".
    std::snprintf(format, sizeof(format), "%%.%d%c", digits, conversion);
    char buffer[400];
    const int n = FormatDoubleC(buffer, sizeof(buffer), format, value);
    if (n >= 0 && size_t(n) < sizeof(buffer)) {
        out = buffer;
        return;
    }
    // Numbers up to 1e308 with 64 digits need at most 375 characters; this is never reached.
    out.assign(size_t(n > 0 ? n : 0) + 1, '\0');
    FormatDoubleC(&out[0], out.size(), format, value);
    out.resize(size_t(n > 0 ? n : 0));
}

void RemoveTrailingZeros(std::string& number)
{
    char local[128];
    // The stack buffer is used only to reach remove_float_last_zero; the result is copied back
    // into the std::string.
    BasicStringBufferA buffer(local, int(sizeof(local)));
    buffer.init(number.c_str());
    buffer.remove_float_last_zero();
    number = buffer.c_str();
}

}  // namespace

CChartAxis::CChartAxis()
{
    // The theme table has no entry for text or scroll, so these two values remain until an
    // attribute or setter changes them.
    m_colours[AxisColorText] = 0x127E29;
    m_colours[AxisColorScroll] = 0xF1E9D2;
    ChangeCChartAxisTheme(ThemeNo());
}

void CChartAxis::ChangeCChartAxisTheme(int theme)
{
    for (const auto& entry : kThemeSets)
        m_colours[entry.first] = ThemeColour(theme, entry.second);
    // Set after the loop because it is derived from the background just taken from the theme.
    m_colours[AxisColorInterval] = IntervalColour(m_colours[AxisColorBack]);
}

// [SECTION] Labels

void CChartAxis::GetAxisLabelTickText(BasicStringBufferA& out, double value)
{
    // The digit count is capped, but the trailing-zero checks below test the uncapped m_precision;
    // only whether it is above 0 matters there.
    const int digits = std::min(m_precision, kMaxLabelDigits);
    if (m_labelFunc) {
        // The function writes the whole label: no pad, prefix, suffix or scientific form is added,
        // and the value hook is not called.
        m_labelFunc(out, value);
        if (m_clearLastZero && m_precision > 0)
            out.remove_float_last_zero();
        return;
    }
    if (m_labelValueFunc)
        m_labelValueFunc(value);
    std::string number;
    const char* pad = "";
    if (!m_scientific) {
        FormatNumber(number, value, digits, 'f');
    } else if (std::fabs(value) < 1e-17) {
        // A scientific value within 1e-17 of zero prints as plain "0" rather than with an
        // exponent, and gets no sign pad.
        FormatNumber(number, 0.0, 0, 'f');
    } else {
        FormatNumber(number, value, digits, 'E');
        if (value >= 0 && m_alignSign)
            pad = " ";
    }
    if (m_clearLastZero && m_precision > 0)
        RemoveTrailingZeros(number);
    out.clear();
    out.append(pad);
    out.append(m_prefix.c_str());
    out.append(number.c_str());
    out.append(m_suffix.c_str());
}

// [SECTION] Attributes

void CChartAxis::applyColours(const char* text)
{
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(text, items, ';');
    for (const auto& item : items) {
        // An unknown key or an unparsable colour skips only that item. When a key repeats, its
        // last valid item wins.
        AxisColorIndex index = AxisColorCount;
        uint32_t packed = 0;
        if (FindWordValue(kColourKeys, item.first.c_str(), index) &&
            UtilsColor::ParseStringToColor(item.second.c_str(), &packed))
            m_colours[index] = packed;
    }
}

void CChartAxis::applyEditor(const TnStringA& value, ICoordList* list)
{
    // Without a list no editor can be looked up, so the attribute is dropped.
    if (!list)
        return;
    if (value.compare_no_case("default") == 0 || value.compare_no_case("true") == 0) {
        // An editor already set, by name or by setter, is kept.
        if (!m_editor)
            m_editor = list->GetHostEditControlUI();
        return;
    }
    CControlUI* host = list->GetHostControlUI();
    if (!host)
        return;
    CControlUI* found = host->FindControlByName(value.c_str(), 1);
    // Only the single-line edit can serve; anything else leaves the axis without an editor.
    m_editor = found && _stricmp(found->GetObjectClassName(), "CEditTextUI") == 0 ? found : nullptr;
}

void CChartAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    using Row = AttributeRow<CChartAxis, const TnStringA&>;
    // Built once. Precision goes through SetDecimalPrecision, so a negative value stores 0. The
    // show-* and clear-last-zero switches turn on for any word but "false", while Scientific and
    // AlignTextSign turn on only for a true word.
    static const Row kRows[] = {
        {"line-type",
         [](CChartAxis& a, const TnStringA& v) { a.m_gridLineType = UtilsString::ParserPenType(v.c_str()); }},
        {"font", [](CChartAxis& a, const TnStringA& v) { a.m_font = UtilsFont::GetHFont(v.c_str()); }},
        {"text-offset", [](CChartAxis& a, const TnStringA& v) { a.m_labelOffset = ToNumber(v); }},
        {"text-prefix", [](CChartAxis& a, const TnStringA& v) { a.m_prefix = v; }},
        {"text-suffix", [](CChartAxis& a, const TnStringA& v) { a.m_suffix = v; }},
        {"colors", [](CChartAxis& a, const TnStringA& v) { a.applyColours(v.c_str()); }},
        {"show-gridfill", [](CChartAxis& a, const TnStringA& v) { a.m_showGridFill = !IsFalseWord(v); }},
        {"show-gridline", [](CChartAxis& a, const TnStringA& v) { a.m_showGridLine = !IsFalseWord(v); }},
        {"clear-last-zero", [](CChartAxis& a, const TnStringA& v) { a.m_clearLastZero = !IsFalseWord(v); }},
        {"Precision", [](CChartAxis& a, const TnStringA& v) { a.SetDecimalPrecision(v.toInt(true)); }},
        {"Scientific", [](CChartAxis& a, const TnStringA& v) { a.m_scientific = v.is_true(); }},
        {"AlignTextSign", [](CChartAxis& a, const TnStringA& v) { a.m_alignSign = v.is_true(); }},
    };
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    // Handled outside the table because it needs the list to find the host's controls.
    if (name.compare_no_case("edit-ui") == 0) {
        applyEditor(value, list);
        return;
    }
    // Names still unmatched, such as "name" and "weight-mode", are handled by the base.
    CChartCoordinate::ShellCoordinateAttribute(name, value, list);
}

// [SECTION] Messages and language

int CChartAxis::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_THEME_CHANGED)
        ChangeCChartAxisTheme(int(wparam));
    return CChartCoordinate::OnNotifyMessage(host, message, wparam, lparam);
}

void CChartAxis::OnTranslateLanguage()
{
    TnStringA translated;
    // An empty text is not looked up, and a failed lookup keeps the text as it was.
    if (!m_prefix.is_empty() && LangTranslateToTnString(translated, m_prefix.c_str(), 0))
        m_prefix = translated;
    // Reset so the suffix lookup starts from an empty string rather than the prefix's translation.
    translated = TnStringA();
    if (!m_suffix.is_empty() && LangTranslateToTnString(translated, m_suffix.c_str(), 0))
        m_suffix = translated;
}

}  // namespace TNC
