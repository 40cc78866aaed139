/*
 * Holds a value between m_min and m_max and paints it in one of four styles chosen by the
 * draw-style four-letter code. DoPaint turns the value into an unclamped ratio, picks the gradient
 * for the current paint status and hands both to the ring, busy-spinner, slice or bar painter. The
 * spinner's timer is started or stopped on each UIMSG_PREPAINT. Its tick runs on the timer wheel's
 * thread and only posts BusyTick to the UI thread, which advances m_busyAngle by 20 degrees and
 * repaints. The range setters refuse widths below kEpsilon, so a range set through them keeps
 * Ratio's divisor nonzero.
 */
#include "uicontrol/CProgressBarUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringNumeric.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/ThemeColor.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/ControlLinks.h"

#include <cmath>
#include <cstdio>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CProgressBarUI)

namespace {

// The double machine epsilon. It is the smallest accepted range width and also the ratio at or
// below which no fill or arc is drawn.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kPi = 3.14159265358979323846;
// Theme style slot read for the front colours, both at construction and on a theme change.
constexpr int kThemeProgressFront = 1;
// With 20 degrees per tick, the spinner makes a full turn in 18 ticks, 1.8 s.
constexpr uint32_t kBusyIntervalMs = 100;

GradientColors* RegisteredGradient(const char* name)
{
    // Without a resource registry the gradient is null, and the painters then fall back to flat
    // front colours.
    return ResourceGraphics() ? ResourceGraphics()->GetGradientColors(TnStringA(name)) : nullptr;
}

// Every computed double coordinate passes through ClampCoord before it becomes an int.
int Coord(double value) { return UtilsMath::ClampCoord(value); }

}  // namespace

CProgressBarUI::CProgressBarUI()
{
    SetBkShowTiming(ShowModel_Never);
    m_frontColors = GetThemeColorStyle(ThemeNo(), kThemeProgressFront);
    // All four paint-status slots start with the registered "blue" gradient, or null if it is not
    // registered.
    GradientColors* blue = RegisteredGradient("blue");
    for (GradientColors*& colours : m_gradients)
        colours = blue;
}

CProgressBarUI::~CProgressBarUI()
{
    m_busyTask.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CProgressBarUI::SetRange(double minimum, double maximum)
{
    // For example, SetRange(5, 5) is refused and the old range stays.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || std::fabs(maximum - minimum) < kEpsilon)
        return;
    m_min = minimum;
    m_max = maximum;
}

void CProgressBarUI::SetRangeMax(double maximum)
{
    // Compared against the current minimum, so a maximum equal to it is refused.
    if (!std::isfinite(maximum) || std::fabs(maximum - m_min) < kEpsilon)
        return;
    m_max = maximum;
}

void CProgressBarUI::SetValue(double value)
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    // Bounds are inclusive. Setting the current value again returns early, so the action does not
    // run twice.
    if (!std::isfinite(value) || value < m_min || value > m_max || value == m_value)
        return;
    m_value = value;
    // The action runs before the repaint; the UIRun above keeps this control alive through both.
    TriggerAction();
    Refresh(0);
}

GradientColors* CProgressBarUI::GetGradientColors(int status) const
{
    // Only 0..3 index the array; for example, -1 or 4 give null.
    return status >= 0 && status < 4 ? m_gradients[status] : nullptr;
}

void CProgressBarUI::GetControlValueText(BasicStringBufferA& out) { out.format("%f", m_value); }

void CProgressBarUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    if (!(m_flags & UseParColorFg))
        SetControlColorsStyle(ColorSceneFront, GetThemeColorStyle(theme, kThemeProgressFront));
}

void CProgressBarUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    CControlUI::ShellAttribute(name, value);
    if (name.compare_no_case("value") == 0) {
        // Narrowed through float first. It is checked against the range in force at that moment,
        // so a "value" outside 0..100 given before its "Range" is dropped.
        SetValue(double(float(value.tofloat(true))));
    } else if (name.compare_no_case("Range") == 0) {
        NumericalValueList numbers;
        // Expects "minimum,maximum", for example "0,200".
        numbers.ParseText(value.c_str(), ",");
        SetRange(numbers[0], numbers[1]);
    } else if (name.compare_no_case("fillsize") == 0) {
        // A value of 0 or below makes the ring use its default thickness and the bar use its full
        // cross-size.
        m_fillSize = UtilsMath::ClampCoord(value.toInt(true));
    } else if (name.compare_no_case("slice-size") == 0) {
        m_sliceSize = value.toInt(true);
    } else if (name.compare_no_case("slice-interval") == 0) {
        m_sliceInterval = value.toInt(true);
    } else if (name.compare_no_case("gradient-colors") == 0) {
        GradientColors* colours = ResourceGraphics() ? ResourceGraphics()->GetGradientColors(value) : nullptr;
        // Only statuses 0 to 2 change; slot 3 keeps what it had. An unregistered name stores null,
        // which means flat colours.
        m_gradients[0] = m_gradients[1] = m_gradients[2] = colours;
    }
}

int CProgressBarUI::DoPaintShadow(ISurface*, bool, RECT*) { return 1; }

bool CProgressBarUI::IsHorzLayout() const
{
    // With no style or "slic", the wider side decides: 200x20 is horizontal and 20x200 is
    // vertical.
    if (IsDrawStyleWithFourCode(0, 0, 0, 0) || IsDrawStyleWithFourCode('s', 'l', 'i', 'c'))
        return m_width > m_height;
    return IsDrawStyleWithFourCode('h', 'o', 'r', 0) != 0;
}

// For example, the range 0..100 with value 50 gives 0.5; a value set past the ends would give a
// ratio outside 0..1.
double CProgressBarUI::Ratio(double value) const { return (value - m_min) / (m_max - m_min); }

int CProgressBarUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    const double ratio = Ratio(m_value);
    // The paint status selects one of the four gradient slots.
    GradientColors* colours = m_gradients[GetPaintStatus(true)];
    if (IsDrawStyleWithFourCode('r', 'i', 'n', 'g'))
        PaintRing(surface, ratio, colours);
    else if (IsDrawStyleWithFourCode('l', 'o', 'a', 'd'))
        PaintBusy(surface, ratio);
    else if (IsDrawStyleWithFourCode('s', 'l', 'i', 'c'))
        PaintSlices(surface, ratio, colours);
    else
        PaintBar(surface, ratio, colours);
    return 1;
}

void CProgressBarUI::PaintCentreTexts(ISurface* surface, double ratio)
{
    const unsigned long colour = IsEnabled() ? m_textColors.normal : m_textColors.disable;
    char percent[64];
    // For example, a ratio of 0.5 prints "50.0%".
    std::snprintf(percent, sizeof percent, "%0.1f%%", ratio * 100);
    // The upper text ends 2 px above the middle and the lower text starts 2 px below it, leaving a
    // 4 px gap.
    RECT upper{m_rect.left, m_rect.top, m_rect.right, Coord((m_rect.top + m_rect.bottom) * 0.5 - 2)};
    surface->PaintTextA(&upper, percent, -1, colour, 0x29);
    RECT lower{m_rect.left, Coord((m_rect.top + m_rect.bottom) * 0.5 + 2), m_rect.right, m_rect.bottom};
    surface->PaintTextA(&lower, m_text.c_str(), -1, colour, 0x21);
}

void CProgressBarUI::PaintRing(ISurface* surface, double ratio, GradientColors* colours)
{
    // Geometry: the centre, the radii inside a 2-pixel margin, the ring's thickness.
    const int cx = Coord((m_rect.left + m_rect.right) * 0.5), cy = Coord((m_rect.top + m_rect.bottom) * 0.5);
    const int rx = Coord((m_rect.right - m_rect.left) * 0.5 - 2), ry = Coord((m_rect.bottom - m_rect.top) * 0.5 - 2);
    // Without a fill size, the thickness is 35% of the horizontal radius: 100 px wide gives rx 48
    // and about 16.8 px.
    const int thickness = m_fillSize > 0 ? Coord(m_fillSize * get_system_point_dpi_scale()) : Coord(rx * 0.35);

    GPathStorage ring;
    // The whole ring is painted first, in the normal or disabled front colour, as the track under
    // the arc.
    ring.PathRing(cx, cy, rx, ry, 0, 2 * kPi, thickness);
    PathTransInfo info;
    info.path = &ring;
    surface->FillPath(info, GColor(IsEnabled() ? m_frontColors.normal : m_frontColors.disable), 0);
    if (std::fabs(ratio) > kEpsilon) {
        ring.clear();
        // The arc starts at -pi/2 and spans ratio times 2pi; a ratio of 0.25 ends at 0.
        const float start = -1.5707964f, end = float(ratio * 2 * kPi) - 1.5707964f;
        ring.PathRing(cx, cy, rx, ry, start, end, thickness);
        if (colours) {
            // The conic gradient is centred at (0.5, 0.5) of the rectangle that ApplyBrushRect
            // gives it.
            GBrushGradientConic brush(0.5, 0.5, 1.5707964);
            brush.SetGradientColors(colours);
            brush.ApplyBrushRect(m_rect);
            surface->FillPathGradient(info, &brush);
        } else {
            surface->FillPath(info, GColor(m_frontColors.highlight), 0);
        }
    }
    PaintCentreTexts(surface, ratio);
}

// Eight dots of growing size on a circle, each a gap of pi/42 from the next, turned by the busy
// angle; angles grow counter-clockwise on screen.
void CProgressBarUI::PaintBusy(ISurface* surface, double ratio)
{
    const int cx = (m_rect.left + m_rect.right) >> 1, cy = (m_rect.top + m_rect.bottom) >> 1;
    const int outer = Coord(std::min(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top) * 0.5);
    // The dots' circle lies inside the outer radius by outer times sin(2pi/21): outer 50 gives
    // about 35.3.
    const int circle = Coord(outer - std::sin(2 * kPi / 21) * outer);
    const GColor colour(m_frontColors.selected);
    double theta = GetBusyAngle() * kPi / 180;
    for (int k = 0; k < 8; ++k) {
        // Dot k takes a half-angle of (k+2)pi/84 and a radius of circle times its sine: on a
        // circle of 35.3, dot 0 is about 2.6 px and dot 7 about 11.7 px.
        const double half = (k + 2) * kPi / 84;
        const int radius = Coord(std::sin(half) * circle);
        // y is subtracted because screen y grows downward.
        surface->FillEllipse(Coord(cx + std::cos(theta) * circle), Coord(cy - std::sin(theta) * circle), radius,
                             radius, colour);
        // The step is this dot's half-angle, plus the gap, plus the next dot's half-angle
        // (k+3)pi/84.
        theta += half + kPi / 42 + (k + 3) * kPi / 84;
    }
    PaintCentreTexts(surface, ratio);
}

// Slices from the start (left, or bottom) filled with the gradient up to the value, the empty
// ones at the far end; slices the steps push past the start are cut by the clip.
void CProgressBarUI::PaintSlices(ISurface* surface, double ratio, GradientColors* colours)
{
    const double scale = get_system_point_dpi_scale();
    // At scale 1, with size 10 and interval 4, step is 2 + 10 = 12, t is 10 and g is 4.
    const int step = Coord(m_sliceInterval * 0.5 * scale + m_sliceSize);
    const int t = Coord(m_sliceSize * scale), g = Coord(m_sliceInterval * scale);
    if (step <= 0 || t <= 0)
        return;
    const bool horizontal = IsHorzLayout();
    GBrushGradientLinear brush = horizontal ? GBrushGradientLinear(0, 0, 1, 0) : GBrushGradientLinear(0, 1, 0, 0);
    brush.SetGradientColors(colours);
    brush.ApplyBrushRect(m_rect);
    const GColor empty(m_frontColors.normal);
    // For example, 240 px wide with a step of 12 gives 20 slices.
    const int n = (horizontal ? Width() : Height()) / step;
    int i = 0;
    long long c;
    if (horizontal) {
        const int right = m_rect.left + n * step;
        const int fill = Coord((right - m_rect.left) * ratio + m_rect.left);
        // Walks in from the far end and paints a slice empty while its inner edge c - g reaches
        // the fill point. With left 0, n 20, g 4, t 10 and ratio 0.5 (fill 120), the right edges
        // are 240, 226, … 128: nine empty slices, stopping at 114.
        for (c = (long long)right + g; i < n && c - g >= fill; ++i, c -= t + g)
            surface->FillRect(RECT{LONG(c - g - t), m_rect.top, LONG(c - g), m_rect.bottom}, empty);
    } else {
        const int top = m_rect.bottom - n * step;
        const int fill = Coord(m_rect.bottom - (m_rect.bottom - top) * ratio);
        for (c = (long long)top - g; i < n && c + g + t <= fill; ++i, c += t + g)
            surface->FillRect(RECT{m_rect.left, LONG(c + g), m_rect.right, LONG(c + g + t)}, empty);
    }
    // Clips to m_rect, because the filled slices step by t + g, not step, and can run past the
    // start.
    ClipBoxSurface clip;
    clip.GenerateClip(surface, &m_rect, 1);
    PathTransInfo info;
    // Continues from the i and c where the empty loop stopped, so each of the n slices is painted
    // once.
    for (; i < n; ++i) {
        GPathInlineStorage<8> slice;
        if (horizontal) {
            slice.PathRect(double(c - g - t), m_rect.top, t, m_rect.bottom - m_rect.top, 0, 0, 0, 0, 0, 0, 0, 0);
            c -= t + g;
        } else {
            slice.PathRect(m_rect.left, double(c + g), m_rect.right - m_rect.left, t, 0, 0, 0, 0, 0, 0, 0, 0);
            c += t + g;
        }
        info.path = &slice;
        // Without a gradient, the filled slices take the selected front colour.
        if (colours)
            surface->FillPathGradient(info, &brush);
        else
            surface->FillPath(info, GColor(m_frontColors.selected), 0);
    }
}

void CProgressBarUI::PaintBar(ISurface* surface, double ratio, GradientColors* colours)
{
    const bool horizontal = IsHorzLayout();
    RECT bar = m_rect;
    // A positive fill size centres a band of that thickness across the bar. For example, a height
    // of 21 at top 0 with size 5 gives 8..13.
    if (m_fillSize > 0) {
        if (horizontal) {
            bar.top = Coord((m_rect.top - m_fillSize + m_rect.bottom) * 0.5);
            bar.bottom = bar.top + m_fillSize;
        } else {
            bar.left = Coord((m_rect.left - m_fillSize + m_rect.right) * 0.5);
            bar.right = bar.left + m_fillSize;
        }
    }
    // The whole band is painted first, in the normal front colour, as the track.
    surface->FillRect(bar, GColor(m_frontColors.normal));
    if (std::fabs(ratio) <= kEpsilon)
        return;
    RECT fill = bar;
    // A horizontal fill grows from the left and a vertical one from the bottom. For example, a bar
    // 0..200 at ratio 0.25 fills 0..50.
    if (horizontal)
        fill.right = Coord((bar.right - bar.left) * ratio + bar.left);
    else
        fill.top = Coord(bar.bottom - (bar.bottom - bar.top) * ratio);
    FillBarRect(surface, fill, bar, colours, m_frontColors.selected, horizontal);
}

void CProgressBarUI::FillBarRect(ISurface* surface, RECT fill, RECT bar, GradientColors* colours, uint32_t colour,
                                 bool horizontal)
{
    if (!colours) {
        surface->FillRect(fill, GColor(colour));
        return;
    }
    GBrushGradientLinear brush = horizontal ? GBrushGradientLinear(0, 0, 1, 0) : GBrushGradientLinear(0, 1, 0, 0);
    brush.SetGradientColors(colours);
    // The gradient spans the whole bar, not the fill, so a partial fill shows only the start of
    // the gradient.
    brush.ApplyBrushRect(bar);
    GPathInlineStorage<8> path;
    path.PathRect(fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top, 0, 0, 0, 0, 0, 0, 0, 0);
    PathTransInfo info;
    info.path = &path;
    surface->FillPathGradient(info, &brush);
}

// [SECTION] Busy timer

// The tick runs on the timer wheel's thread: it only hands the turn to the UI thread, which
// checks the visibility, turns and repaints. The task is dropped if the bar goes away first.
void CProgressBarUI::UpdateBusyTimer()
{
    // Any other style stops the timer and drops the ticks it has already queued.
    if (!IsDrawStyleWithFourCode('l', 'o', 'a', 'd')) {
        if (m_busyTask.IsVaild()) {
            m_busyTask.KillTimer();
            if (m_manager)
                m_manager->CancelUITasks(this);
        }
        return;
    }
    // Each prepaint comes here, so a running timer is not armed again.
    if (IsBusyTimerRunning())
        return;
    m_busyTask.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_busyTask, [this] { BusyTick(); }); },
                        kBusyIntervalMs, 0, 0);
}

void CProgressBarUI::BusyTick()
{
    // A hidden bar neither turns nor repaints, but its timer keeps ticking.
    if (!IsVisible())
        return;
    // Wraps past a full turn: 340 becomes 0.
    m_busyAngle.store((GetBusyAngle() + 20) % 360, std::memory_order_relaxed);
    Refresh(0);
}

int CProgressBarUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Checked before every paint, so a change of draw style starts or stops the spinner at the
    // next paint.
    if (message == UIMSG_PREPAINT)
        UpdateBusyTimer();
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
