/*
 * Implements a button that draws its text as a glyph outline taken from its font and fitted into
 * the control by a transform, rather than laying it out as text. UpdateTransform rebuilds that
 * transform from the outline box, skew, angle, scale, alignment anchor and drag offsets; the
 * outline is bound to it, so its points stay in font units. Font and text change messages rebuild
 * the outline, and the fill is the icon, the normal gradient brush or a state colour. With editing
 * on, a press picks one point to move or the whole outline to drag, and painting adds the points,
 * their polylines and their indexes.
 */
#include "uicontrol/CButtonTextureUI.h"

#include "foundation/UtilsStringNumeric.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GFont.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "surface/ClipBoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonTextureUI)

namespace {

constexpr double kPi = 3.141592653589793;
// The pick radius is smaller than the drawn dot, so a press has to land within 3 pixels of a
// point's centre to pick it.
constexpr int kPointPickRadius = 3, kPointDotRadius = 4;
constexpr unsigned long kPointIndexColour = 0x124578;

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

CButtonTextureUI::CButtonTextureUI()
{
    m_borderColors.normal = 0xDCAF03;
    m_frontColors.normal = 0xDB8001;
    m_frontColors.highlight = 0x0886E8;
    m_frontColors.selected = 0x0886E8;
    // Binding the transform here lets UpdateTransform move, turn and scale the outline by
    // replacing the Transform2d alone.
    m_outline.SetTransform(&m_outlineTransform);
}

void CButtonTextureUI::SetPathScale(float sx, float sy)
{
    // A NaN fails the comparison and an infinity fails Finite, so (0, 2), (-1, 1) and (inf, 1) all
    // leave the scale unchanged.
    if (!(sx > 0 && sy > 0) || !Finite(sx) || !Finite(sy))
        return;
    m_scale = VecFloat2(sx, sy);
    UpdateTransform();
}

void CButtonTextureUI::SetPathAngle(float radians)
{
    // An angle that is not finite would turn the whole outline into NaN.
    if (radians == m_angle || !std::isfinite(radians))
        return;
    m_angle = radians;
    UpdateTransform();
}

void CButtonTextureUI::RebuildOutline()
{
    // Without a font the old outline and transform stay.
    if (!m_font)
        return;
    m_outline.clear();
    m_font->GetTextGlyph(m_outline, m_text.c_str(), -1, 0);
    // Reset to identity first: if UpdateTransform returns early, the new outline is shown
    // untransformed rather than with the old text's fit.
    m_outlineTransform.GetTransform2d().reset();
    UpdateTransform();
}

// The outline is centred on its box, skewed, rotated and scaled so that its (skewed) box fits
// the scale's share of the control, then placed at the anchor the text alignment gives, moved by
// the drags.
void CButtonTextureUI::UpdateTransform()
{
    if (m_outline.size() == 0)
        return;
    // Step 1: the box in font units and its centre.
    const BoundRect raw = m_outline.PathBox(0, false);
    const float cx = float((raw.minX + raw.maxX) / 2), cy = float((raw.minY + raw.maxY) / 2);
    // Step 2: the skewed box.
    const Transform2dSkewing skew(m_skew.x, m_skew.y);
    double x1 = raw.minX, y1 = raw.minY, x2 = raw.maxX, y2 = raw.maxY;
    if (m_skew.x != 0 || m_skew.y != 0) {
        double xs[4] = {raw.minX, raw.minX, raw.maxX, raw.maxX}, ys[4] = {raw.minY, raw.maxY, raw.minY, raw.maxY};
        // Starting from the infinities lets the first corner set all four bounds.
        x1 = y1 = HUGE_VAL;
        x2 = y2 = -HUGE_VAL;
        for (int i = 0; i < 4; ++i) {
            skew.transform(&xs[i], &ys[i]);
            x1 = std::min(x1, xs[i]);
            y1 = std::min(y1, ys[i]);
            x2 = std::max(x2, xs[i]);
            y2 = std::max(y2, ys[i]);
        }
    }
    // Step 3: the factor that fits the box, and the fitted size.
    const float bw = float(x2 - x1), bh = float(y2 - y1);
    // A zero box width makes kx infinite so the height decides alone; if both are zero, k is
    // infinite and the transform is left as it was.
    const float kx = bw > 0 ? float(m_rect.right - m_rect.left) * m_scale.x / bw : HUGE_VALF;
    const float ky = bh > 0 ? float(m_rect.bottom - m_rect.top) * m_scale.y / bh : HUGE_VALF;
    // Example: a 200 by 50 control at scale 1, 1 with a 100 by 20 box gives kx 2 and ky 2.5, so k
    // 2 and a fitted size u 200, v 40. The angle plays no part in k.
    const float k = std::min(kx, ky);
    if (!Finite(k) || k <= 0)
        return;
    const double u = std::ceil(double(k) * bw), v = std::ceil(double(k) * bh);
    // Step 4: the anchor from the text alignment.
    const RECT& r = m_rect;
    // Bit 0x1 centres the anchor across, else 0x2 puts the fitted box against the right edge, else
    // the left; 0x4 and 0x8 do the same vertically. With no bits, the example above anchors at
    // left + 100, top + 20.
    const double ax = (m_textAlign & 0x1)   ? (r.left + r.right) / 2.0
                      : (m_textAlign & 0x2) ? r.right - u / 2
                                            : r.left + u / 2;
    const double ay = (m_textAlign & 0x4)   ? (r.top + r.bottom) / 2.0
                      : (m_textAlign & 0x8) ? r.bottom - v / 2
                                            : r.top + v / 2;
    // Step 5: compose in the order of application.
    Transform2d t;
    t.translate(-cx, -cy);
    t.multiply(skew);
    t.rotate(m_angle);
    t.scale(k, k);
    t.translate(ax + m_offset.x + m_drag.x, ay + m_offset.y + m_drag.y);
    m_outlineTransform.GetTransform2d() = t;
}

int CButtonTextureUI::HitTestPathPoint(POINT point, int radius)
{
    for (unsigned i = 0; i < m_outline.size(); ++i) {
        POINT p{};
        if (!m_outline.GetScreenPoint(p, i, 0, 0))
            continue;
        // The test is strictly less than the radius and the lowest index wins: a point 2 across
        // and 2 down (2.83 away) is picked with radius 3; points without a screen position are
        // skipped.
        if (std::hypot(double(p.x - point.x), double(p.y - point.y)) < radius)
            return int(i);
    }
    return -1;
}

void CButtonTextureUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("enable-edit") == 0) {
        EnableEdit(value.is_true());
        return;
    }
    if (name.compare_no_case("scale") == 0) {
        NumericalValueList numbers;
        numbers.ParseText(value.c_str(), ",");
        const float sx = float(numbers[0]), sy = float(numbers[1]);
        // Checked as in SetPathScale but stored without UpdateTransform, so it shows only the next
        // time the transform is rebuilt.
        if (sx > 0 && sy > 0 && Finite(sx) && Finite(sy))
            m_scale = VecFloat2(sx, sy);
        return;
    }
    if (name.compare_no_case("angle") == 0) {
        // Reduced to a turn first: 1e308 degrees in radians is past float's range.
        const double degrees = value.tofloat(false);
        if (std::isfinite(degrees))
            m_angle = float(std::fmod(degrees, 360.0) * kPi / 180);
        return;
    }
    // "text" goes on: the text change rebuilds the outline.
    CButtonGradientUI::ShellAttribute(name, value);
}

int CButtonTextureUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    if (m_edit) {
        const POINT point = UIUnpackPoint(lparam);
        m_selectedPoint = HitTestPathPoint(point, kPointPickRadius);
        // No point was hit, so the whole-drag test runs and the finished drag is folded into the
        // offset: a drag of 10 followed by a new press leaves offset +10 and drag 0.
        if (m_selectedPoint == -1) {
            m_wholeDrag = m_outline.HitTestPoint(point.x, point.y);
            m_offset = m_offset + m_drag;
            m_drag = VecFloat2(0, 0);
        }
    }
    return CButtonGradientUI::OnLButtonDown(wparam, lparam);
}

int CButtonTextureUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // Edits happen only while the button is pressed; a selected point takes precedence over the
    // whole drag.
    if (m_edit && (m_flags & PressedState)) {
        const POINT point = UIUnpackPoint(lparam);
        if (m_selectedPoint >= 0 && unsigned(m_selectedPoint) < m_outline.size()) {
            double x = point.x, y = point.y;
            // The mouse position is mapped back through the inverse transform, so the point is
            // stored in font units and lands under the cursor; the fit is not recomputed here.
            m_outlineTransform.GetTransform2d().inverse_transform(&x, &y);
            m_outline[unsigned(m_selectedPoint)].x = float(x);
            m_outline[unsigned(m_selectedPoint)].y = float(y);
            Refresh(0);
        } else if (m_wholeDrag) {
            const POINT press = GetMouseTracePoint();
            // The drag is the total since the point GetMouseTracePoint returns, not a step, so it
            // replaces the old value rather than adding to it.
            m_drag = VecFloat2(float(point.x - press.x), float(point.y - press.y));
            UpdateTransform();
            Refresh(0);
        }
    }
    return CButtonGradientUI::OnMouseMove(wparam, lparam);
}

int CButtonTextureUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    // Clearing the pick means later moves cannot edit a point until a new press picks one.
    m_selectedPoint = -1;
    return CButtonGradientUI::OnMouseLeave(wparam, lparam);
}

int CButtonTextureUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    m_selectedPoint = -1;
    return CButtonGradientUI::OnLButtonUp(wparam, lparam);
}

int CButtonTextureUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    if (!surface || m_outline.size() == 0 || !m_shadows.IsShadowCount(inset))
        return 0;
    // Outer shadows reach beyond the control: the given area (or everything) is their clip, the
    // same whether the control itself is repainted or only its shadow.
    ClipBoxSurface clipBox;
    // Inset shadows get no extra clip box.
    if (!inset)
        clipBox.GenerateClip(surface, rect, 0);
    PathTransInfo info;
    info.path = &m_outline;
    info.conv = PathConvCurveDiv;
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

void CButtonTextureUI::PaintFill(ISurface* surface, PathTransInfo& info)
{
    const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    const int cx = (m_rect.left + m_rect.right) / 2, cy = (m_rect.top + m_rect.bottom) / 2;
    // The icon takes precedence, then the normal gradient brush, then a plain colour.
    if (m_icon) {
        SIZE size{0, 0};
        m_icon->ExtentSize(0, size, 0);
        if (size.cx > 0 && size.cy > 0) {
            Transform2d m;
            m.translate(-size.cx / 2.0, -size.cy / 2.0);
            // Stretched to cover the control but never shrunk: a 50 by 50 icon in a 200 by 100
            // control scales 4 by 2, while a 400-wide icon keeps factor 1 across. The outline goes
            // along as the image's path.
            m.scale(std::max(1.0, double(w) / size.cx), std::max(1.0, double(h) / size.cy));
            m.translate(cx, cy);
            m_icon->DoPaintImage(surface, 0, 0, 0, &m_outline, PathConvCurveDiv, &m, GrayConvNone);
            return;
        }
    }
    if (GBrushGradient* brush = GetBrushGradient(ShowStatusNormal)) {
        // The brush covers the centred square of the shorter side: a 200 by 100 control gives 50
        // each way from the centre.
        const int half = std::min(w, h) / 2;
        brush->ApplyBrushRect(RECT{cx - half, cy - half, cx + half, cy + half});
        surface->FillPathGradient(info, brush);
        return;
    }
    // Hot wins over disabled, which wins over normal.
    const uint32_t colour = (m_flags & HotState) ? m_textColors.highlight
                            : !IsEnabled()       ? m_textColors.disable
                                                 : m_textColors.normal;
    surface->FillPath(info, GColor(colour), 0);
}

// The outline's polylines (the drawn points, broken where a point is not drawn) and each drawn
// point as a dot with its index.
void CButtonTextureUI::PaintEditOverlay(ISurface* surface)
{
    const bool enabled = IsEnabled();
    const GColor line(enabled ? m_borderColors.normal : m_borderColors.disable);
    const GColor dot(enabled ? m_frontColors.normal : m_frontColors.disable);
    GPathStorage polyline;
    PathTransInfo info;
    info.path = &polyline;
    // Draws only runs of two or more points and always empties the path, so the next drawn point
    // starts a new run with a move.
    auto stroke = [&] {
        if (polyline.size() > 1)
            surface->DrawPath(info, line, 1, nullptr);
        polyline.clear();
    };
    for (unsigned i = 0; i < m_outline.size(); ++i) {
        POINT p{};
        if (!m_outline.GetScreenPoint(p, i, 0, 0)) {
            stroke();
            continue;
        }
        if (polyline.size() == 0)
            polyline.PathMoveTo(p.x, p.y);
        else
            polyline.PathLineTo(p.x, p.y);
    }
    stroke();
    for (unsigned i = 0; i < m_outline.size(); ++i) {
        POINT p{};
        if (!m_outline.GetScreenPoint(p, i, 0, 0))
            continue;
        // The selected point shows the selected colour only while enabled.
        const bool picked = int(i) == m_selectedPoint && enabled;
        surface->FillEllipse(p.x, p.y, kPointDotRadius, kPointDotRadius, picked ? GColor(m_frontColors.selected) : dot);
        char index[16];
        std::snprintf(index, sizeof index, "%d", int(i));
        surface->PaintTextOut(p.x, p.y, index, -1, kPointIndexColour, 0);
    }
}

int CButtonTextureUI::DoPaint(ISurface* surface, RECT*)
{
    // Nothing is painted without a surface or an outline, and 0 is returned.
    if (!surface || m_outline.size() < 1)
        return 0;
    PathTransInfo info;
    info.path = &m_outline;
    info.conv = PathConvCurveDiv;
    PaintFill(surface, info);
    if (m_edit)
        PaintEditOverlay(surface);
    return 1;
}

int CButtonTextureUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The outline is rebuilt before the base handles the message.
    if (message == UIMSG_FONT_CHANGED || message == UIMSG_TEXT_CHANGED)
        RebuildOutline();
    return CButtonGradientUI::OnMessageHandler(message, wparam, lparam);
}

int CButtonTextureUI::LayoutAdaptWidth(int)
{
    // An empty outline adapts to 0 in both directions.
    if (m_outline.size() == 0)
        return 0;
    const RECT box = m_outline.PathBoxToRect(0, false);
    return box.right - box.left;
}

int CButtonTextureUI::LayoutAdaptHeight(int)
{
    if (m_outline.size() == 0)
        return 0;
    const RECT box = m_outline.PathBoxToRect(0, false);
    return box.bottom - box.top;
}

}  // namespace TNC
