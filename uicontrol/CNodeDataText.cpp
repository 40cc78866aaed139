/*
 * Draws and edits plain text cells, each with an optional icon before the text and an optional own
 * font and colour, and builds item contents from layout elements. The icon prefix class holds the
 * icon, colour and font, and its DrawPrefixText places the icon and the text side by side for the
 * text kinds. The aligned kind uses a text layout instead, the gradient kind paints a background
 * first, and the enumerated kind draws a converted string. CreateItemNodeData makes a node data by
 * class name, applies every attribute first and only then passes the child elements, so the
 * children see settings the attributes made.
 */
#include "uicontrol/CNodeDataText.h"

#include "foundation/Transform2d.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringSplit.h"
#include "function/CLanguageTranslator.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CTextLayout.h"

#include <cstdio>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataText)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataTextAlign)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataTextGradient)

namespace {

// A rectangle with zero or negative width or height counts as empty; the draw methods use this to
// skip drawing text.
bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

// [SECTION] Icon prefix

SIZE CNodeDataIconPrefix::IconExtent(GImageIconInfo* icon)
{
    // Stays (0, 0) for a null icon, so the layout and the adapt sizes leave no room for a missing
    // icon.
    SIZE size{0, 0};
    if (icon)
        icon->ExtentSize(0, size, 0);
    return size;
}

void CNodeDataIconPrefix::DrawIcon(ISurface* surface, GImageIconInfo* icon, const RECT& place, PathTransInfo* trans)
{
    if (!icon)
        return;
    if (!trans) {
        // Without path storage the icon is painted into place directly, at scale 1.
        icon->DoPaintImageRect(surface, 0, place, 1.0, 1.0);
        return;
    }
    // The icon's centre to the origin, then to the centre of its place.
    const int width = place.right - place.left, height = place.bottom - place.top;
    Transform2d transform;
    // The two translations cancel out to place's top-left, truncated after centring. For place
    // {10, 20, 30, 40} they move by (-10, -10) and then by (20, 30), so the net shift is (10, 20).
    transform.translate(-width / 2.0, -height / 2.0);
    transform.translate(static_cast<int>(place.left + width / 2.0), static_cast<int>(place.top + height / 2.0));
    icon->DoPaintImage(surface, 0, 0, 0, trans->path, PathConvNone, &transform, GrayConvNone);
}

void CNodeDataIconPrefix::DrawPrefixText(ISurface* surface, RECT rect, unsigned long colour, unsigned int format,
                                         const char* text, int length, PathTransInfo* trans)
{
    if (!surface)
        return;
    // The stored colour, set-marker included, replaces the caller's colour whenever it is
    // non-zero.
    if (m_colour)
        colour = m_colour;
    // A null text always gets length 0, whatever length was passed, so it is never measured or
    // printed.
    if (text && length < 0)
        length = static_cast<int>(std::strlen(text));
    if (!text)
        length = 0;
    SIZE iconSize = IconExtent(m_icon);
    // previous is only meaningful when an own font is selected, and it is put back at the end only
    // in that case.
    GFont* previous = m_font ? surface->SelectFontObject(m_font) : nullptr;
    SIZE textSize = length > 0 ? surface->GetTextSize(text, length) : SIZE{0, 0};
    rect.left += 2;
    rect.right -= 2;
    LayoutPosition items[2] = {{RECT{0, 0, 0, 0}, iconSize.cx, iconSize.cy},
                               {RECT{0, 0, 0, 0}, textSize.cx, textSize.cy}};
    // Both the icon and the text are laid out in the narrowed rectangle, with the 4-pixel gap
    // between them. A missing icon or text takes part with a zero size.
    UtilsMath::RectLayoutCalculator(items, 2, rect, format, 1, 4, 0);
    const RECT& at = items[0].rect;
    DrawIcon(surface, m_icon, RECT{at.left, at.top, at.left + iconSize.cx, at.top + iconSize.cy}, trans);
    // An empty text still lets the icon be drawn, but no text is printed.
    if (length != 0)
        surface->PaintTextOut(items[1].rect.left, items[1].rect.top, text, length, colour, 0);
    if (m_font)
        surface->SelectFontObject(previous);
}

void CNodeDataIconPrefix::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    // The font is looked up by its name in the font cache; any other name goes to the base class.
    if (name.compare_no_case("font") == 0)
        m_font = UtilsFont::GetHFont(value.c_str());
    else
        CNodeData::ShellNodeDataAttribute(name, value);
}

// [SECTION] Text

void CNodeDataText::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int format,
                                   PathTransInfo* trans)
{
    if (!IsEmptyRect(rect))
        DrawPrefixText(surface, rect, colour, format, m_text.c_str(), m_text.length(), trans);
}

void CNodeDataText::GetPrintText(BasicStringBufferA& out) { out.append(m_text.c_str()); }
void CNodeDataText::NodeDataToEditor(TnStringA& out) { out = m_text; }
void CNodeDataText::EditorToNodeData(const TnStringA& text) { m_text = text; }

int CNodeDataText::Compare(const char* text, int ignoreCase)
{
    // A null text orders this cell first (-1); otherwise the result is that of the string
    // comparison.
    if (!text)
        return -1;
    return ignoreCase ? m_text.compare_no_case(text) : m_text.compare(text);
}

void CNodeDataText::GetValueData(DataType type, ValuePack& out)
{
    // A type other than these three leaves out untouched.
    if (type == DataType_Int)
        out.integer = m_text.toInt(true);
    else if (type == DataType_Number)
        out.number = m_text.tofloat(true);
    else if (type == DataType_Text)
        out.text = m_text;
}

SIZE CNodeDataText::AdaptSize(const GFont* font)
{
    // Measuring does not change the font; it is not const only for the measuring DC.
    GFont* measuring = m_font ? m_font : const_cast<GFont*>(font);
    // With neither an own font nor a caller's font, the text adds nothing to the size.
    SIZE size = measuring ? measuring->GetTextSize(m_text.c_str(), -1) : SIZE{0, 0};
    SIZE icon = IconExtent(m_icon);
    // The icon size is added on both axes, so an icon of 16x16 beside a text of 50x14 gives 66x30.
    return SIZE{size.cx + icon.cx, size.cy + icon.cy};
}

unsigned int CNodeDataText::GetNodeAdaptWidth(const GFont* font) { return AdaptSize(font).cx; }
unsigned int CNodeDataText::GetNodeAdaptHeight(const GFont* font) { return AdaptSize(font).cy; }

void CNodeDataText::OnSaveConfigSetting(XMLItemA* node)
{
    if (!node)
        return;
    node->SetAttribute("class", GetObjectClassName());
    node->SetAttribute("text", m_text);
    // Only a colour that carries the set-marker is saved; the marker is dropped from the written
    // value.
    if (m_colour >= 0x1000000) {
        char colour[16];
        std::snprintf(colour, sizeof(colour), "0x%08x", m_colour & 0xffffffu);
        node->SetAttribute("color", colour);
    }
}

void CNodeDataText::OnTranslateLanguage()
{
    TnStringA translated;
    // The text is kept as it is when no translation is found.
    if (LangTranslateToTnString(translated, m_text.c_str(), 0))
        m_text = translated;
}

void CNodeDataText::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text") == 0) {
        m_text = value;
    } else if (name.compare_no_case("color") == 0) {
        // A colour that fails to parse leaves the previous colour in place. A parsed colour gets
        // 0xff000000 so that even black (0) counts as set.
        uint32_t colour = 0;
        if (UtilsColor::ParseStringToColor(value.c_str(), &colour))
            m_colour = colour | 0xff000000u;
    } else if (name.compare_no_case("icon") == 0) {
        CResourceGraphics* resources = ResourceGraphics();
        // An unknown icon name, or no resource registry, clears any earlier icon.
        m_icon = resources ? resources->GetSGImageIconInfo(value) : nullptr;
    } else {
        CNodeDataIconPrefix::ShellNodeDataAttribute(name, value);
    }
}

// [SECTION] Aligned text

void CNodeDataTextAlign::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long colour, unsigned int,
                                        PathTransInfo* trans)
{
    if (!surface)
        return;
    // A fresh layout is built at each paint, so only m_align carries over between paints; the
    // format argument is ignored here.
    CTextLayout layout;
    layout.SetTextAlign(m_align);
    SIZE iconSize = IconExtent(m_icon);
    GFont* previous = m_font ? surface->SelectFontObject(m_font) : nullptr;
    RECT iconItem, textItem;
    layout.PlaceLabel(surface, rect, iconSize, m_text.c_str(), iconItem, textItem);
    // Only a colour with the set-marker overrides the caller's colour, and then without its top
    // byte.
    if (m_colour & 0xff000000u)
        colour = m_colour & 0xffffffu;
    DrawIcon(surface, m_icon, RECT{iconItem.left, iconItem.top, iconItem.left + iconSize.cx, iconItem.top + iconSize.cy},
             trans);
    layout.DrawLabelText(surface, textItem, m_text.c_str(), colour);
    if (m_font)
        surface->SelectFontObject(previous);
}

void CNodeDataTextAlign::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text-align") == 0) {
        // The value starts at 0x20 and keeps it unless ParseToAlign changes it.
        unsigned int align = 0x20;
        UtilsString::ParseToAlign(align, value.c_str());
        m_align = align;
    }
    // "text-align" is passed on as well, down to the base class, and so are all other names.
    CNodeDataText::ShellNodeDataAttribute(name, value);
}

// [SECTION] Gradient text and enumerated text

void CNodeDataTextGradient::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                           unsigned int format, PathTransInfo* trans)
{
    // The background is painted even for an empty rectangle, where the text is then skipped.
    if (surface)
        DrawBackGround(surface, rect);
    CNodeDataText::OnDrawNodeData(surface, state, rect, colour, format, trans);
}

void CNodeDataEnumText::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                       unsigned int format, PathTransInfo* trans)
{
    if (IsEmptyRect(rect))
        return;
    // A missing conversion, or one that returns an empty string, falls back to drawing the stored
    // text.
    TnStringA shown = m_convert ? m_convert(m_text) : TnStringA();
    if (shown.is_empty())
        CNodeDataText::OnDrawNodeData(surface, state, rect, colour, format, trans);
    else
        DrawPrefixText(surface, rect, colour, format, shown.c_str(), shown.length(), trans);
}

std::shared_ptr<CNodeData> CreateItemNodeData(XMLItemA* item, const TnStringA& className, CControlUI* host)
{
    std::shared_ptr<CNodeData> data;
    if (!className.is_empty())
        data.reset(CreateNodeData(nullptr, nullptr, className.c_str()));
    if (!data)
        data = std::make_shared<CNodeDataText>();
    if (!item)
        return data;
    // Attributes come before children because child parsing can depend on them. For example, the
    // HTML text data reads "select-font" in OnParseNodeData.
    for (unsigned a = 0; a < item->AttrbuteCount(); ++a) {
        const TnStringPairA& pair = item->AttrbuteTextPair(a);
        data->ShellNodeDataAttribute(pair.first, pair.second);
    }
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        data->OnParseNodeData(child, host);
    return data;
}

}  // namespace TNC
