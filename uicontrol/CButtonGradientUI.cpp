/*
 * Paints buttons with gradient brushes kept per paint status: attribute names starting with
 * "back-gradient" go to the brush set and everything else goes to the plain button, and both paint
 * methods fall back to the plain button when there is no brush or surface. CButtonGradientUI fills
 * its outline path over the control rectangle with the current status's brush and strokes the
 * border with the normal-status brush. CButtonPolygonUI caches a regular polygon built from the
 * control rectangle, edge count and start angle, and uses it for hit testing, shadows, filling and
 * stroking. The cache is cleared whenever the edge count, the angle or the rectangle changes, and
 * it is rebuilt on the next use; brushes span a centred square instead of the whole rectangle.
 */
#include "uicontrol/CButtonGradientUI.h"

#include "foundation/UtilsRect.h"
#include "graphics/GBrushGradient.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonGradientUI)
UI_IMPLEMENT_RUNTIME_CLASS(CButtonPolygonUI)

namespace {

// Every edge of inner strictly inside outer: a repaint there leaves the border untouched.
bool StrictlyInside(const RECT& outer, const RECT* inner)
{
    // A null inner rectangle means a full repaint, so the border is drawn; touching an edge also
    // counts as outside, for example left 0 inside outer left 0.
    return inner && outer.left < inner->left && outer.top < inner->top && outer.right > inner->right &&
           outer.bottom > inner->bottom;
}

RECT DeflatedByBorder(RECT rect, unsigned width)
{
    // Widths of 0 or 1 leave the rectangle unchanged.
    if (width > 1)
        UtilsRect::DeflateRect(&rect, LONG(width), LONG(width), 0);
    return rect;
}

}  // namespace

// [SECTION] CButtonGradientUI

int CButtonGradientUI::ShellBackGradient(const TnStringA& name, const TnStringA& value)
{
    static const char* const kNames[] = {"back-gradient", "back-gradient-normal", "back-gradient-light",
                                         "back-gradient-selected", "back-gradient-disable"};
    for (const char* known : kNames)
        if (name.compare_no_case(known) == 0) {
            // known + 5 skips "back-", so "BACK-GRADIENT-LIGHT" goes to the brush set as
            // "gradient-light": matching ignores case, but the forwarded name is always the
            // table's lower-case spelling.
            ShellGradientAttrbuite(TnStringA(known + 5), value);
            return 1;
        }
    return 0;
}

void CButtonGradientUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (!ShellBackGradient(name, value))
        CButtonUI::ShellAttribute(name, value);
}

int CButtonGradientUI::DoPaintBackGround(ISurface* surface, RECT* rect)
{
    GBrushGradient* brush = GetBrushGradient(ShowStatus(GetPaintStatus(true)));
    if (!brush || !surface)
        return CButtonUI::DoPaintBackGround(surface, rect);
    // The outline is always built over m_rect; the dirty rectangle passed in is used only by the
    // fallback.
    GPathInlineStorage<64> outline;
    BuildOutlinePath(outline, m_rect);
    // The brush is fitted to the rectangle before filling, so the gradient spans the whole control
    // and not just the dirty part.
    brush->ApplyBrushRect(m_rect);
    PathTransInfo info;
    info.path = &outline;
    surface->FillPathGradient(info, brush);
    return 1;
}

int CButtonGradientUI::DoPaintBorder(ISurface* surface, RECT* rect)
{
    const RECT border = DeflatedByBorder(GetMarginAreaRect(), m_borderSize);
    // A dirty rectangle strictly inside the deflated border area cannot touch the border, so the
    // stroke is skipped and 0 is returned.
    if (StrictlyInside(border, rect))
        return 0;
    // The border uses the normal-status brush whatever the button's status is.
    GBrushGradient* brush = GetBrushGradient(ShowStatusNormal);
    if (!brush || !surface)
        return CButtonUI::DoPaintBorder(surface, rect);
    GPathInlineStorage<64> outline;
    BuildOutlinePath(outline, border);
    brush->ApplyBrushRect(border);
    PathTransInfo info;
    info.path = &outline;
    surface->DrawPathGradient(info, brush, int(m_borderSize), nullptr);
    return 1;
}

void CButtonGradientUI::CloneAttribute(CControlUI* source)
{
    CButtonGradientUI* other = dynamic_cast<CButtonGradientUI*>(source);
    // Any other source returns before the base call, so not even the plain button's attributes are
    // copied.
    if (!other)
        return;
    // Each status brush is copied first; the base button's attributes are copied afterwards.
    for (int status = 0; status < kShowStatusCount; ++status)
        SetBrushGradient(ShowStatus(status), other->GetBrushGradient(ShowStatus(status)));
    CButtonUI::CloneAttribute(source);
}

// [SECTION] CButtonPolygonUI

void CButtonPolygonUI::SetEdgeCount(int count)
{
    // Counts of 2 or less keep the current count; 1000 becomes 360.
    if (count <= 2)
        return;
    count = std::min(count, kMaxEdgeCount);
    // Clearing the outline only on a real change keeps the cached path; Outline() rebuilds it on
    // its next call.
    if (count == m_edgeCount)
        return;
    m_edgeCount = count;
    m_outline.clear();
}

void CButtonPolygonUI::SetAngleStart(int degrees)
{
    if (degrees == m_angleStart)
        return;
    m_angleStart = degrees;
    m_outline.clear();
}

void CButtonPolygonUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // angle-start is reduced modulo 360 with C++ rules: 450 gives 90, while -90 stays -90.
    if (name.compare_no_case("edge-count") == 0)
        SetEdgeCount(value.toInt(true));
    else if (name.compare_no_case("angle-start") == 0)
        SetAngleStart(value.toInt(true) % 360);
    else
        CButtonGradientUI::ShellAttribute(name, value);
}

GPathStorage& CButtonPolygonUI::Outline()
{
    // A move without a resize changes the rectangle too (scrolling, a parent moving).
    if (m_outline.size() != 0 && std::memcmp(&m_outlineRect, &m_rect, sizeof m_rect) != 0)
        m_outline.clear();
    if (m_edgeCount > 2 && m_outline.size() == 0) {
        m_outlineRect = m_rect;
        // Example for {0,0,100,60}: radius 30 and centre (50,30); with 6 edges starting at 90, the
        // vertices fall at (50,0), then about (24,15), and so on at 60-degree steps.
        const int radius = int(std::min(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top) * 0.5);
        const int cx = (m_rect.left + m_rect.right) >> 1, cy = (m_rect.top + m_rect.bottom) >> 1;
        for (int i = 0; i < m_edgeCount; ++i) {
            const double angle = to_radians(m_angleStart + i * 360.0 / m_edgeCount);
            // y is subtracted because screen y grows downward, so growing angles turn
            // counter-clockwise on screen.
            const double x = cx + std::cos(angle) * radius, y = cy - std::sin(angle) * radius;
            if (i == 0)
                m_outline.PathMoveTo(x, y);
            else
                m_outline.PathLineTo(x, y);
        }
        // Closing joins the last vertex back to the first, so fills and hit tests treat the shape
        // as closed.
        m_outline.ClosePath();
    }
    return m_outline;
}

void CButtonPolygonUI::OnControlSize()
{
    // The base class runs first; then the outline is rebuilt at once, so the next hit test or
    // paint sees the new size.
    CButtonGradientUI::OnControlSize();
    if (m_edgeCount > 2) {
        m_outline.clear();
        Outline();
    }
}

bool CButtonPolygonUI::HitTest(POINT point)
{
    // Points the gradient button rejects never reach the path test.
    if (m_edgeCount < 3 || !CButtonGradientUI::HitTest(point))
        return false;
    return Outline().HitTestPoint(point.x, point.y) != 0;
}

RECT CButtonPolygonUI::BrushSquare() const
{
    // The square matches the outline's circle: {0,0,100,60} gives half 30 and centre (50,30), so
    // the square is {20,0,80,60}.
    const int half = int(std::min(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top) * 0.5);
    const int cx = (m_rect.left + m_rect.right) >> 1, cy = (m_rect.top + m_rect.bottom) >> 1;
    return RECT{cx - half, cy - half, cx + half, cy + half};
}

int CButtonPolygonUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    if (!surface || !m_shadows.IsShadowCount(inset))
        return 0;
    ClipBoxSurface clipBox;
    // Only outer shadows are clipped to the dirty rectangle; clipBox stays in scope across
    // DrawShadow.
    if (!inset)
        clipBox.GenerateClip(surface, rect, 0);
    PathTransInfo info;
    info.path = &Outline();
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

int CButtonPolygonUI::DoPaintBackGround(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    PathTransInfo info;
    info.path = &Outline();
    // The normal-status brush fills in every status; without a brush the colour is chosen in
    // order: disabled, then hot, then normal.
    if (GBrushGradient* brush = GetBrushGradient(ShowStatusNormal)) {
        brush->ApplyBrushRect(BrushSquare());
        surface->FillPathGradient(info, brush);
        return 1;
    }
    const uint32_t colour = !IsEnabled() ? m_backColors.disable
                            : (m_flags & HotState) ? m_backColors.highlight
                                                   : m_backColors.normal;
    surface->FillPath(info, GColor(colour), 0);
    return 1;
}

int CButtonPolygonUI::DoPaintBorder(ISurface* surface, RECT* rect)
{
    // The border skip follows the same rule as the gradient button, but it is measured on m_rect
    // and not on the margin area.
    if (!surface || StrictlyInside(DeflatedByBorder(m_rect, m_borderSize), rect))
        return 0;
    PathTransInfo info;
    info.path = &Outline();
    if (GBrushGradient* brush = GetBrushGradient(ShowStatusNormal)) {
        brush->ApplyBrushRect(BrushSquare());
        surface->DrawPathGradient(info, brush, int(m_borderSize), nullptr);
        return 1;
    }
    // Focus, not hot state, selects the highlight colour for the border.
    const uint32_t colour = !IsEnabled() ? m_backColors.disable
                            : IsFocused()  ? m_borderColors.highlight
                                           : m_borderColors.normal;
    surface->DrawPath(info, GColor(colour), int(m_borderSize), nullptr);
    return 1;
}

}  // namespace TNC
