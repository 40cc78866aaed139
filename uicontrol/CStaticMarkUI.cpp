/*
 * Paints a GStyleMarkShape marker centred in the control's rectangle. DoPaint fills it, and
 * DoPaintBorder outlines it one unit wide in the same colour. Attributes go to the mark style
 * first, and its size is bounded before the base sees the name.
 */
#include "uicontrol/CStaticMarkUI.h"

#include <algorithm>
#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CStaticMarkUI)

CStaticMarkUI::CStaticMarkUI() { SetMarkStyle(MarkShapeTriangle); }

void CStaticMarkUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    ShellMarkAttribute(name, value);
    // The size is truncated to an int when painted: keep it a number that fits.
    const double size = GetMarkSize();
    // NaN, infinity and negatives become 0, and anything above kMaxMarkSize becomes 4096; an "r"
    // of 1e12 paints at 4096.
    if (!std::isfinite(size) || size < 0)
        SetMarkSize(0);
    else if (size > kMaxMarkSize)
        SetMarkSize(kMaxMarkSize);
    CControlUI::ShellAttribute(name, value);
}

int CStaticMarkUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    const POINT c = Centre();
    RECT area = m_rect;
    PaintMarkShape(surface, c.x, c.y, GetMarkStyle(), int(GetMarkSize()), GetMarkColor(), m_rect, &area);
    return 1;
}

int CStaticMarkUI::DoPaintBorder(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    const POINT c = Centre();
    RECT area = m_rect;
    PaintMarkShapeBorder(surface, c.x, c.y, GetMarkStyle(), int(GetMarkSize()), 1, GetMarkColor(), m_rect, &area);
    return 1;
}

void CStaticMarkUI::CloneAttribute(CControlUI* source)
{
    // Any source that is not a mark is ignored, base attributes included.
    auto* mark = dynamic_cast<CStaticMarkUI*>(source);
    if (!mark)
        return;
    SetMarkStyle(mark->GetMarkStyle());
    SetMarkSize(mark->GetMarkSize());
    SetMarkColor(mark->GetMarkColor());
    CControlUI::CloneAttribute(source);
}

}  // namespace TNC
