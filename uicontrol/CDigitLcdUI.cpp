#include "uicontrol/CDigitLcdUI.h"

#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "surface/ClipBoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CDigitLcdUI)

namespace {

constexpr double kPi = 3.141592653589793;
// The digits lean right: x' = x + kSlant * y, y growing downwards.
const double kSlant = std::tan(-0.13);
// The most cells whose shadow outline is laid out whole, wherever the clip box lies.
constexpr long long kShadowCellsWhole = 256;

// Mirror, move, slant, then move by the cell origin: how every segment shape is placed.
struct Placement {
    double sx = 1, sy = 1;  // mirror factors
    double tx = 0, ty = 0;  // move after mirroring
    double ox = 0, oy = 0;  // the cell origin, after slanting (0 when the fill offsets instead)

    void Apply(double& x, double& y) const
    {
        x = x * sx + tx;
        y = y * sy + ty;
        x += kSlant * y;
        x += ox;
        y += oy;
    }
};

// Appends shape's vertices to out, placed.
void AppendPlaced(GPathStorage& shape, GPathStorage& out, const Placement& placement)
{
    shape.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd; (cmd = shape.vertex(&x, &y)) != PathCmdStop;) {
        if (IsVertexCommand(cmd))
            placement.Apply(x, y);
        out.add_vertex(x, y, cmd);
    }
}

void Square(GPathStorage& path, double x, double y, double size)
{
    path.PathMoveTo(x, y);
    path.PathLineTo(x + size, y);
    path.PathLineTo(x + size, y + size);
    path.PathLineTo(x, y + size);
    path.ClosePath();
}

}  // namespace

CDigitLcdUI::CDigitLcdUI()
{
    SetBkShowTiming(ShowModel_Never);
    m_shadows.AddShadow(3, 3, 3, 3, 1, 1, GColor(0, 0, 0, 120), false, true);
}

unsigned CDigitLcdUI::DigitMask(char c)
{
    static const unsigned kMasks[10] = {0x7E, 0x18, 0x6D, 0x79, 0x1B, 0x73, 0x77, 0x38, 0x7F, 0x7B};
    return (c >= '0' && c <= '9') ? kMasks[c - '0'] : 0;
}

void CDigitLcdUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("text-align") == 0) {
        m_format = 32;
        UtilsString::ParseToAlign(m_format, value.c_str());
    } else if (name.compare_no_case("empty-tips") == 0) {
        m_emptyText = value;
    }
    CControlUI::ShellAttribute(name, value);
}

int CDigitLcdUI::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int CDigitLcdUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_QUERY_MODAL && wparam)
        *reinterpret_cast<int*>(wparam) = 1;
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

CDigitLcdUI::ShownText CDigitLcdUI::Shown() const
{
    ShownText shown;
    shown.text = m_text.c_str();
    if (!*shown.text) {
        shown.text = m_emptyText.c_str();
        shown.emptyMode = true;
    }
    for (const char* p = shown.text; *p; ++p) {
        if (DigitMask(*p))
            ++shown.digits;
        else if (!shown.emptyMode && (*p == '.' || *p == ':'))
            ++shown.separators;
    }
    return shown;
}

int CDigitLcdUI::LayoutAdaptWidth(int height)
{
    const ShownText shown = Shown();
    if (shown.digits == 0)
        return 0;
    const int s = m_thickness;
    const int h = height > 0 ? height : m_height - 4 * s;
    return shown.digits * int(4 * s + h / 2.0) + 3 * s * shown.separators;
}

int CDigitLcdUI::PaintCells(ISurface* surface, PathTransInfo* path)
{
    const ShownText shown = Shown();
    const int n = shown.digits, k = shown.separators;
    if (n == 0)
        return 0;
    const int s = int(m_thickness * get_system_point_dpi_scale());
    const int w = int((m_height - 4 * s) * 0.5 + 4 * s);
    // A long text runs far past the control: positions are counted in a wide type.
    const long long run = s * (3LL * k + 2) + (long long)n * w;
    long long x = m_rect.left;
    if (m_format & 0x2)
        x = m_rect.right - run;
    else if (m_format & 0x1)
        x = (m_rect.left + m_rect.right - run) / 2;
    // Only the cells that can reach the surface's clip box are drawn: a megabyte of digits is a
    // million cells, nearly all out of sight. A cell's shapes lean up to a cell height sideways,
    // and its shadow reaches further.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    surface->GetClipBox(&clipX, &clipY, &clipW, &clipH);
    const RECT spread = m_shadows.GetShadowRect(RECT{0, 0, 0, 0});
    const long long reach = (long long)(m_rect.bottom - m_rect.top) +
                            std::max({std::llabs(spread.left), std::llabs(spread.top), std::llabs(spread.right),
                                      std::llabs(spread.bottom)});
    long long from = clipX - reach, to = (long long)clipX + clipW + reach;
    // The shadow's spread is placed about its outline's box, which must not depend on the part
    // repainted: its outline takes every cell of a text of up to kShadowCellsWhole cells.
    if (path && (long long)n + k <= kShadowCellsWhole) {
        from = std::numeric_limits<long long>::min();
        to = std::numeric_limits<long long>::max();
    }
    const GColor colour(m_textColors.normal);
    for (const char* p = shown.text; *p && x <= to; ++p) {
        unsigned mask = DigitMask(*p);
        int width = w;
        if (!mask) {
            if (shown.emptyMode || (*p != '.' && *p != ':'))
                continue;
            mask = *p == '.' ? SegPoint : SegColon;
            width = 3 * s;
        }
        if (x + width >= from)
            DrawDigitLCD(surface, RECT{LONG(x), m_rect.top, LONG(x + width), m_rect.bottom}, s, colour, mask, path);
        x += width;
    }
    return n;
}

int CDigitLcdUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    DoPaintShadow(surface, false, rect);
    return PaintCells(surface, nullptr) > 0 ? 1 : 0;
}

int CDigitLcdUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    if (!surface || !m_shadows.IsShadowCount(inset))
        return 0;
    RECT bounds = m_parent ? m_parent->GetControlRect() : RECT{};
    ClipBoxSurface clip(surface, m_parent ? &bounds : rect, 0);
    GPathInlineStorage<128> outline;
    PathTransInfo info;
    info.path = &outline;
    if (PaintCells(surface, &info) == 0)
        return 0;
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

void CDigitLcdUI::DrawDigitLCD(ISurface* surface, const RECT& cell, int s, GColor colour, unsigned mask,
                               PathTransInfo* path)
{
    if (!surface && !path)
        return;
    const double h = double(cell.bottom - cell.top) - 4.0 * s;
    const double m = h * 0.5 + kSlant * h;
    const double ds = s;
    const int ox = int(cell.left + s - 2 * kSlant * h);
    const int oy = int(cell.top + s);
    GColor unlit = colour;
    unlit.a = kUnlitAlpha;

    GPathInlineStorage<64> shape;
    GPathInlineStorage<64> placed;
    // Painting fills each shape at the cell origin; collecting moves the vertices there.
    auto emit = [&](Placement placement, bool lit) {
        if (path) {
            if (!lit || !path->path)
                return;
            placement.ox = ox;
            placement.oy = oy;
            AppendPlaced(shape, *path->path, placement);
            return;
        }
        placed.clear();
        AppendPlaced(shape, placed, placement);
        PathTransInfo info;
        info.path = &placed;
        info.offsetX = ox;
        info.offsetY = oy;
        info.conv = PathConvCurveInc;
        surface->FillPath(info, lit ? colour : unlit, 0);
    };

    if (mask & SegPoint) {
        shape.clear();
        Square(shape, 0, 0, ds);
        Placement at;
        at.ty = 2 * m + 4 * ds;
        emit(at, true);
        return;
    }
    if (mask & SegColon) {
        shape.clear();
        Square(shape, 0, h / 4, ds);
        Square(shape, 0, 3 * h / 4, ds);
        emit(Placement{}, true);
        return;
    }

    shape.clear();
    shape.PathMoveTo(ds, m + 3 * ds);
    shape.PathLineTo(0, m + 2 * ds);
    shape.PathLineTo(ds, m + ds);
    shape.PathLineTo(m + ds, m + ds);
    shape.PathLineTo(m + 2 * ds, m + 2 * ds);
    shape.PathLineTo(m + ds, m + 3 * ds);
    shape.ClosePath();
    emit(Placement{}, (mask & SegMiddle) != 0);

    // The vertical bar, its top end bevelled by the arc.
    shape.clear();
    shape.PathArcTo(0, 0, ds, ds, kPi, kPi * 5 / 4, true);
    shape.PathLineTo(ds, ds);
    shape.PathLineTo(ds, m + ds);
    shape.PathLineTo(0, m + 2 * ds);
    shape.PathLineTo(-ds, m + ds);
    shape.ClosePath();
    const double right = m + 2 * ds + 2, low = 2 * m + 4 * ds;
    emit(Placement{1, 1, -2, 0}, (mask & SegUpperLeft) != 0);
    emit(Placement{1, -1, -2, low}, (mask & SegLowerLeft) != 0);
    emit(Placement{-1, 1, right, 0}, (mask & SegUpperRight) != 0);
    emit(Placement{-1, -1, right, low}, (mask & SegLowerRight) != 0);

    // The horizontal bar, both ends bevelled.
    const double diagonal = ds / std::sqrt(2.0);
    shape.clear();
    shape.PathArcTo(m + 2 * ds, 0, ds, ds, kPi * 3 / 2, kPi * 7 / 4, true);
    shape.PathLineTo(m + ds, ds);
    shape.PathLineTo(ds, ds);
    shape.PathLineTo(-diagonal, -diagonal);
    shape.PathJoinArcTo(0, 0, ds, ds, kPi * 5 / 4, kPi * 3 / 2, true);
    shape.ClosePath();
    emit(Placement{1, 1, 0, -2}, (mask & SegTop) != 0);
    emit(Placement{-1, -1, m + 2 * ds, low + 2}, (mask & SegBottom) != 0);
}

}  // namespace TNC
