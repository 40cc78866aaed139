/*
 * Formats and parses the number cell contents. Each value becomes text through printf-style
 * formats for drawing, printing, editing and value packing, and is read back from editor text or
 * from a layout "text" attribute. The integer draws "%d" through DrawPrefixText. The enum asks its
 * conversion first and falls back to the integer drawing. The double uses full "%f" text from
 * FixedText for both drawing and editing, so what is shown and what is edited match. The
 * percentage bar clamps the double and paints an outlined bar, a partial fill and a centred
 * percentage.
 */
#include "uicontrol/CNodeDataNumber.h"

#include "graphics/GColor.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"

#include <cstdio>
#include <cstdlib>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataInt)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataDouble)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataBarOfPercent)

namespace {

// A rect with zero or negative width or height counts as empty, and every draw in this file
// returns early on it.
bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// "%f" of a large value runs to over 300 digits: drawn and edited whole.
TnStringA FixedText(double value)
{
    char text[400];
    std::snprintf(text, sizeof(text), "%f", value);
    return TnStringA(text);
}

}  // namespace

// [SECTION] Integer

void CNodeDataInt::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                  PathTransInfo* trans)
{
    if (IsEmptyRect(rect))
        return;
    char text[64];
    std::snprintf(text, sizeof(text), "%d", m_value);
    DrawPrefixText(surface, rect, colour, format, text, -1, trans);
}

void CNodeDataInt::GetPrintText(BasicStringBufferA& out) { out.append_format("%d", m_value); }

void CNodeDataInt::NodeDataToEditor(TnStringA& out)
{
    // Sixteen characters hold any 32-bit int in decimal: "-2147483648" is 11 characters plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", m_value);
    out = text;
}

void CNodeDataInt::EditorToNodeData(const TnStringA& text) { m_value = text.toInt(true); }

void CNodeDataInt::GetValueData(DataType type, ValuePack& out) { PackIntegerValue(m_value, type, out); }

void CNodeDataInt::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    // Only the name "text" is handled here, matched without case. The value "rand" is also matched
    // without case, and any other value is parsed as an integer.
    if (name.compare_no_case("text") != 0)
        CNodeData::ShellNodeDataAttribute(name, value);
    else if (value.compare_no_case("rand") == 0)
        m_value = std::rand();
    else
        m_value = value.toInt(true);
}

void CNodeDataEnum::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                   unsigned int format, PathTransInfo* trans)
{
    if (IsEmptyRect(rect))
        return;
    // A missing conversion and a conversion that returns an empty string both fall back to the
    // plain "%d" drawing.
    TnStringA shown = m_convert ? m_convert(m_value) : TnStringA();
    if (shown.is_empty())
        CNodeDataInt::OnDrawNodeData(surface, state, rect, colour, format, trans);
    else
        DrawPrefixText(surface, rect, colour, format, shown.c_str(), shown.length(), trans);
}

// [SECTION] Double and percentage bar

void CNodeDataDouble::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                     PathTransInfo* trans)
{
    if (IsEmptyRect(rect))
        return;
    const TnStringA text = FixedText(m_value);
    DrawPrefixText(surface, rect, colour, format, text.c_str(), text.length(), trans);
}

void CNodeDataDouble::GetPrintText(BasicStringBufferA& out) { out.append_format("%f", m_value); }

void CNodeDataDouble::NodeDataToEditor(TnStringA& out) { out = FixedText(m_value); }

void CNodeDataDouble::EditorToNodeData(const TnStringA& text) { m_value = text.tofloat(true); }

void CNodeDataDouble::GetValueData(DataType type, ValuePack& out)
{
    // Int gives TruncateToInt of the value, and Text gives the same "%f" text as the editor. Any
    // other DataType leaves out untouched.
    if (type == DataType_Int)
        out.integer = TruncateToInt(m_value);
    else if (type == DataType_Number)
        out.number = m_value;
    else if (type == DataType_Text)
        NodeDataToEditor(out.text);
}

void CNodeDataDouble::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") != 0)
        CNodeData::ShellNodeDataAttribute(name, value);
    else if (value.compare_no_case("rand") == 0)
        m_value = (std::rand() % 100 + 1) / 100.0;
    else
        m_value = value.tofloat(true);
}

void CNodeDataBarOfPercent::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int,
                                           PathTransInfo*)
{
    if (!surface || IsEmptyRect(rect))
        return;
    ClipBoxSurface clip(surface, &rect, 0);
    // The value is clamped to 0..1, so 1.4 gives 1.0 and -0.2 gives 0.0.
    const double f = m_value > 0 ? (m_value < 1 ? m_value : 1.0) : 0.0;  // NaN gives 0
    // The bar is 60% of the rect height, centred vertically and inset 2 pixels on each side. For
    // example, a rect from top 100 to bottom 120 gives height 12 and a bar top of (220 - 12) >> 1
    // = 104, so the bar runs from 104 to 116.
    const int height = static_cast<int>(0.6 * (rect.bottom - rect.top));
    RECT bar{rect.left + 2, (rect.top + rect.bottom - height) >> 1, rect.right - 2, 0};
    bar.bottom = bar.top + height;
    // The outline covers the full bar width first. The width is then shrunk to the filled
    // fraction, so a width of 96 at f = 0.25 fills 24 pixels.
    surface->Rect(bar, 1, GColor(0x136925u), nullptr);
    bar.right = bar.left + static_cast<int>((bar.right - bar.left) * f);
    surface->FillRect(bar, GColor(0x136925u, 150));
    char text[16];
    // %.0f rounds to a whole number, so 0.374 shows "37%"; "%%" writes the literal percent sign.
    std::snprintf(text, sizeof(text), "%.0f%%", f * 100);
    surface->PaintText(&rect, text, -1, colour, 0x25);
}

}  // namespace TNC
