/*
 * Draws and edits the image and colour node data. An image places its icon at the icon's own size
 * according to three format bits. The gradient kind paints the GradientRoundRect background first
 * and then the same icon. The solid fill and the colour swatch read packed colours through
 * UtilsColor, and the swatch also exchanges its value as hexadecimal text. Attribute names a kind
 * does not handle go to CNodeData, which handles "layout".
 */
#include "uicontrol/CNodeDataImage.h"

#include "graphics/CResourceGraphics.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CNodeDataText.h"

#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataImage)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataImageGradient)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataSolidColor)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataColor)

namespace {

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool ParseColour(const TnStringA& text, uint32_t& out) { return UtilsColor::ParseStringToColor(text.c_str(), &out); }

}  // namespace

// [SECTION] Image

void CNodeDataImage::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int format,
                                    PathTransInfo* trans)
{
    if (!m_icon)
        return;
    const SIZE size = CNodeDataIconPrefix::IconExtent(m_icon);
    int x = rect.left, y = rect.top;
    if (format & 0x1) {
        // Centring example: rect 0..100 and icon width 20 give x = (0 + 100 - 20) * 0.5 = 40. When
        // 0x1 is set, bits 0x2 and 0x4 are not looked at.
        x = static_cast<int>((rect.left + rect.right - size.cx) * 0.5);
        y = static_cast<int>((rect.top + rect.bottom - size.cy) * 0.5);
    } else {
        // 0x2 moves only x and 0x4 only y, so both together put the icon in the bottom-right
        // corner.
        if (format & 0x2)
            x = rect.right - size.cx;
        if (format & 0x4)
            y = rect.bottom - size.cy;
    }
    CNodeDataIconPrefix::DrawIcon(surface, m_icon, RECT{x, y, x + size.cx, y + size.cy}, trans);
}

unsigned int CNodeDataImage::GetNodeAdaptWidth(const GFont*) { return CNodeDataIconPrefix::IconExtent(m_icon).cx; }
unsigned int CNodeDataImage::GetNodeAdaptHeight(const GFont*) { return CNodeDataIconPrefix::IconExtent(m_icon).cy; }

void CNodeDataImage::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("icon") == 0) {
        CResourceGraphics* resources = ResourceGraphics();
        // Without a resource registry the icon is cleared rather than kept.
        m_icon = resources ? resources->GetSGImageIconInfo(value) : nullptr;
    } else {
        CNodeData::ShellNodeDataAttribute(name, value);
    }
}

void CNodeDataImageGradient::OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour,
                                            unsigned int format, PathTransInfo* trans)
{
    // The background is drawn first so the icon lands on top of it.
    if (surface)
        DrawBackGround(surface, rect);
    CNodeDataImage::OnDrawNodeData(surface, state, rect, colour, format, trans);
}

void CNodeDataImageGradient::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    CNodeData::ShellNodeDataAttribute(name, value);
}

// [SECTION] Solid colour

void CNodeDataSolidColor::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int,
                                         PathTransInfo*)
{
    if (surface)
        surface->FillRect(rect, m_colour);
}

void CNodeDataSolidColor::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    uint32_t packed = 0;
    // Any other name goes to the base; an unparsable colour leaves m_colour as it was.
    if (name.compare_no_case("color") != 0)
        CNodeData::ShellNodeDataAttribute(name, value);
    else if (ParseColour(value, packed))
        m_colour = GColor(packed);
}

// [SECTION] Colour value

void CNodeDataColor::OnDrawNodeData(ISurface* surface, int, RECT rect, unsigned long, unsigned int, PathTransInfo*)
{
    if (!surface || IsEmptyRect(rect))
        return;
    // The radius is 35% of the height, independent of the width: a 100-pixel-tall cell gets radius
    // 35, centred in the cell.
    const int radius = static_cast<int>((rect.bottom - rect.top) * 0.35);
    surface->FillEllipse((rect.left + rect.right) >> 1, (rect.top + rect.bottom) >> 1, radius, radius,
                         GColor(m_value));
}

// Lowercase hex without prefix or padding: 0xFF0000FF prints "ff0000ff" and 0xFF prints "ff".
void CNodeDataColor::GetPrintText(BasicStringBufferA& out) { out.append_format("%lx", static_cast<unsigned long>(m_value)); }

void CNodeDataColor::NodeDataToEditor(TnStringA& out)
{
    char text[16];
    // 16 bytes hold the eight hex digits of a 32-bit value plus the terminator.
    std::snprintf(text, sizeof(text), "%lx", static_cast<unsigned long>(m_value));
    out = text;
}

void CNodeDataColor::EditorToNodeData(const TnStringA& text) { ParseColour(text, m_value); }

void CNodeDataColor::GetValueData(DataType type, ValuePack& out) { PackIntegerValue(m_value, type, out); }

void CNodeDataColor::ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value)
{
    // Both names write the same value through the same parser as EditorToNodeData.
    if (name.compare_no_case("text") == 0 || name.compare_no_case("color") == 0)
        ParseColour(value, m_value);
    else
        CNodeData::ShellNodeDataAttribute(name, value);
}

}  // namespace TNC
