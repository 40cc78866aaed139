/*
 * Draws and converts cell contents that show an image, a text placed by a text layout, or values
 * reached through pointer and function members instead of being held by value. The quote types
 * read and write through *m_value, *m_text and *m_precision, so edits go straight to the
 * referenced storage and each draw shows its current state. Number and text quotes draw through
 * DrawPrefixTextA, which asks the icon and colour functions at draw time and passes both icon and
 * text to a shared template. That template places them with UtilsMath::RectLayoutCalculator. Adapt
 * sizes come from icon extents and measured text.
 */
#include "uicontrol/CNodeDataQuote.h"

#include "foundation/UtilsMath.h"
#include "graphics/GFont.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ISurface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TNC {

namespace {

// A null icon measures 0 by 0, so callers can add its extent without checking.
SIZE IconExtent(GImageIconInfo* icon)
{
    SIZE size{0, 0};
    if (icon)
        icon->ExtentSize(0, size, 0);
    return size;
}

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

// [SECTION] Image quote

void CNodeDataImageQuote::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int,
                                         PathTransInfo*)
{
    // The icon is painted at its own extent from the rect's top-left corner, not stretched to the
    // rect. A missing icon draws nothing.
    if (!m_icon)
        return;
    SIZE size = IconExtent(m_icon);
    m_icon->DoPaintImageRect(surface, 0, RECT{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy}, 1.0,
                             1.0);
}

unsigned int CNodeDataImageQuote::GetNodeAdaptWidth(const GFont*) { return IconExtent(m_icon).cx; }
unsigned int CNodeDataImageQuote::GetNodeAdaptHeight(const GFont*) { return IconExtent(m_icon).cy; }

// [SECTION] Text layout quote

void CNodeDataTextLayoutQuote::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                              unsigned int, PathTransInfo*)
{
    if (IsEmptyRect(rect))
        return;
    TnStringA text = m_text;
    m_layout.DrawLabel(surface, rect, state, text.c_str(), colour, nullptr);
}

void CNodeDataTextLayoutQuote::GetPrintText(BasicStringBufferA& out) { out.append(m_text.c_str()); }
void CNodeDataTextLayoutQuote::NodeDataToEditor(TnStringA& out) { out = m_text; }
void CNodeDataTextLayoutQuote::EditorToNodeData(const TnStringA& text) { m_text = text; }

void CNodeDataTextLayoutQuote::GetValueData(DataType type, ValuePack& out)
{
    if (type == DataType_Int)
        out.integer = m_text.toInt(true);
    else if (type == DataType_Number)
        out.number = m_text.tofloat(true);
    else if (type == DataType_Text)
        out.text = m_text;
}

// The size starts from the layout's string size. An icon then adds its extent plus a 4-pixel gap
// on one axis: height with TextLayout_IconAbove, width otherwise. For example, text 50x14 with a
// 16x16 icon gives 70x14, or 50x34 when the icon is above.
SIZE CNodeDataTextLayoutQuote::AdaptSize(const GFont* font) const
{
    SIZE size = m_layout.GetLayoutStringSize(font, m_text.c_str());
    if (!m_layout.GetGImageIconInfo())
        return size;
    SIZE icon = IconExtent(m_layout.GetGImageIconInfo());
    if (m_layout.IsHasTextAlign(TextLayout_IconAbove))
        size.cy += icon.cy + 4;
    else
        size.cx += icon.cx + 4;
    return size;
}

unsigned int CNodeDataTextLayoutQuote::GetNodeAdaptWidth(const GFont* font) { return AdaptSize(font).cx; }
unsigned int CNodeDataTextLayoutQuote::GetNodeAdaptHeight(const GFont* font) { return AdaptSize(font).cy; }

// [SECTION] Icon and colour functions

SIZE CNodeDataImageFunc::IconSize() const { return IconExtent(m_iconFunc ? m_iconFunc() : nullptr); }

namespace {

// Measure and Paint let one body serve both char and char16_t text. Measure returns the text SIZE,
// and paint draws at the top-left of the text slot.
template <typename C, typename Measure, typename Paint>
void DrawPrefixText(ISurface* surface, RECT rect, unsigned int format, GImageIconInfo* icon, const C* text,
                    int length, Measure measure, Paint paint)
{
    if (!surface)
        return;
    // A negative length means the text is null-terminated, so the length is counted up to the
    // terminator; "42" gives 2.
    if (text && length < 0) {
        length = 0;
        while (text[length])
            ++length;
    }
    SIZE iconSize = IconExtent(icon);
    // Null or empty text measures zero, so its slot takes no space in the layout.
    SIZE textSize = text && length > 0 ? measure(text, length) : SIZE{0, 0};
    // The rect is inset by 2 pixels on each side before layout.
    rect.left += 2;
    rect.right -= 2;
    // Slot 0 is the icon and slot 1 the text. The calculator fills in each slot's rect from its
    // size and the cell format.
    LayoutPosition items[2] = {{RECT{0, 0, 0, 0}, iconSize.cx, iconSize.cy},
                               {RECT{0, 0, 0, 0}, textSize.cx, textSize.cy}};
    UtilsMath::RectLayoutCalculator(items, 2, rect, format, 1, 4, 0);
    if (icon)
        icon->DoPaintImageRect(surface, 0, items[0].rect, 1.0, 1.0);
    // Text is painted at its slot's top-left corner. Null text and zero length both skip painting,
    // while a negative length has already been replaced by the counted one.
    if (text && length != 0)
        paint(items[1].rect.left, items[1].rect.top, text, length);
}

}  // namespace

void CNodeDataImageFunc::DrawPrefixTextA(ISurface* surface, RECT rect, unsigned long colour, unsigned int format,
                                         const char* text, int length)
{
    // When the colour function is set, it replaces the caller's colour for the text.
    if (m_colourFunc)
        colour = m_colourFunc();
    DrawPrefixText(
        surface, rect, format, m_iconFunc ? m_iconFunc() : nullptr, text, length,
        [surface](const char* t, int n) { return surface->GetTextSizeA(t, n); },
        [surface, colour](int x, int y, const char* t, int n) { surface->PaintTextOutA(x, y, t, n, colour, 0); });
}

void CNodeDataImageFunc::DrawPrefixTextW(ISurface* surface, RECT rect, unsigned long colour, unsigned int format,
                                         const char16_t* text, int length)
{
    if (m_colourFunc)
        colour = m_colourFunc();
    DrawPrefixText(
        surface, rect, format, m_iconFunc ? m_iconFunc() : nullptr, text, length,
        [surface](const char16_t* t, int n) { return surface->GetTextSizeW(t, n); },
        [surface, colour](int x, int y, const char16_t* t, int n) { surface->PaintTextOutW(x, y, t, n, colour, 0); });
}

void CNodeDataImageFunc::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                        PathTransInfo*)
{
    // This draws only the icon: null text with length 0 skips both text measuring and text
    // painting.
    DrawPrefixTextA(surface, rect, colour, format, nullptr, 0);
}

unsigned int CNodeDataImageFunc::GetNodeAdaptWidth(const GFont*) { return IconSize().cx; }
unsigned int CNodeDataImageFunc::GetNodeAdaptHeight(const GFont*) { return IconSize().cy; }

// [SECTION] Number quotes

void CNodeDataDoubleQuote::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour,
                                          unsigned int format, PathTransInfo*)
{
    char text[64];
    // "%.*f" takes the precision from *m_precision, so precision 2 and 3.14159 give "3.14".
    // snprintf cuts longer output to 63 characters.
    std::snprintf(text, sizeof(text), "%.*f", *m_precision, *m_value);
    DrawPrefixTextA(surface, rect, colour, format, text, -1);
}

void CNodeDataDoubleQuote::GetPrintText(BasicStringBufferA& out) { out.append_format("%.*f", *m_precision, *m_value); }

void CNodeDataDoubleQuote::NodeDataToEditor(TnStringA& out)
{
    // Editor text is the print text, so it keeps the same precision.
    TnStringShortA64 text;
    GetPrintText(text);
    out = text.c_str();
}

void CNodeDataDoubleQuote::EditorToNodeData(const TnStringA& text) { *m_value = text.tofloat(true); }

void CNodeDataDoubleQuote::GetValueData(DataType type, ValuePack& out)
{
    if (type == DataType_Int) {
        // The cast truncates toward zero, so -2.7 gives -2. Text uses plain "%f" with six
        // decimals, not *m_precision.
        out.integer = static_cast<int>(*m_value);
    } else if (type == DataType_Number) {
        out.number = *m_value;
    } else if (type == DataType_Text) {
        TnStringShortA64 text;
        text.append_format("%f", *m_value);
        out.text = text.c_str();
    }
}

void CNodeDataIntQuote::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                       PathTransInfo*)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", *m_value);
    DrawPrefixTextA(surface, rect, colour, format, text, -1);
}

void CNodeDataIntQuote::GetPrintText(BasicStringBufferA& out) { out.append_format("%d", *m_value); }

void CNodeDataIntQuote::NodeDataToEditor(TnStringA& out)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", *m_value);
    out = text;
}

void CNodeDataIntQuote::EditorToNodeData(const TnStringA& text) { *m_value = text.toInt(true); }

void CNodeDataIntQuote::GetValueData(DataType type, ValuePack& out)
{
    if (type == DataType_Int) {
        out.integer = *m_value;
    } else if (type == DataType_Number) {
        out.number = *m_value;
    } else if (type == DataType_Text) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", *m_value);
        out.text = text;
    }
}

// [SECTION] Text quotes

void CNodeDataTextQuote::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                        PathTransInfo*)
{
    if (!IsEmptyRect(rect))
        DrawPrefixTextA(surface, rect, colour, format, m_text->c_str(), -1);
}

// Printing, editing and parsing all go through m_text, so an edit changes the string it points to.
void CNodeDataTextQuote::GetPrintText(BasicStringBufferA& out) { out.append(m_text->c_str()); }
void CNodeDataTextQuote::NodeDataToEditor(TnStringA& out) { out = m_text->c_str(); }
void CNodeDataTextQuote::EditorToNodeData(const TnStringA& text) { *m_text = text.c_str(); }

void CNodeDataTextQuote::GetValueData(DataType type, ValuePack& out)
{
    // atoi and atof give 0 for text without a leading number; "abc" gives 0 and "12px" gives 12.
    if (type == DataType_Int)
        out.integer = std::atoi(m_text->c_str());
    else if (type == DataType_Number)
        out.number = std::atof(m_text->c_str());
    else if (type == DataType_Text)
        out.text = m_text->c_str();
}

SIZE CNodeDataTextQuote::TextSize(const GFont* font) const
{
    // No font measures 0 by 0, so only the icon extent counts.
    if (!font)
        return SIZE{0, 0};
    // Measuring does not change the font; it is not const only for the measuring DC.
    return const_cast<GFont*>(font)->GetTextSizeA(m_text->c_str(), static_cast<int>(m_text->size()));
}

// The icon extent is added on both axes with no gap, unlike AdaptSize, which adds it on one axis
// with a 4-pixel gap.
unsigned int CNodeDataTextQuote::GetNodeAdaptWidth(const GFont* font) { return TextSize(font).cx + IconSize().cx; }
unsigned int CNodeDataTextQuote::GetNodeAdaptHeight(const GFont* font) { return TextSize(font).cy + IconSize().cy; }

void CNodeDataTextGradientQuote::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                                unsigned int format, PathTransInfo* trans)
{
    // The background is drawn first so the icon and text paint over it. A null surface skips it,
    // and the base draw also returns on a null surface.
    if (surface)
        DrawBackGround(surface, rect);
    CNodeDataTextQuote::OnDrawNodeData(surface, state, rect, colour, format, trans);
}

}  // namespace TNC
