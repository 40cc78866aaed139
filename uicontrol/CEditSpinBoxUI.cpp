/*
 * Turns the base text editor into a numeric spin box with decrement and increment buttons. The
 * buttons sit either one on each side or stacked on one side. OnControlSize picks an unscaled
 * button width and reserves text padding for it. GetDecreRect and GetIncreRect derive both button
 * rectangles from that width, and hit testing and painting both use them. A mouse press steps once
 * and starts a repeat timer whose ticks go through PostTickFromTimer to OnTimerNumberEvent.
 * m_buttonState (0 none, 1 decrease, 2 increase) is shared by hover, press, keys and painting.
 */
#include "uicontrol/CEditSpinBoxUI.h"

#include "foundation/GlobalScale.h"
#include "foundation/StrtodC.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "uicontrol/ControlLinks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CEditSpinBoxUI)

namespace {

bool PointIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

CEditSpinBoxUI::CEditSpinBoxUI()
{
    SetPercision(2);
    SetNumber(0, 1);
    ModifyTextFlags(EditScientific, 0);
}

// The timer is killed first: KillTimer waits for a tick in flight, and the base destructor then
// drops the steps that tick handed over.
CEditSpinBoxUI::~CEditSpinBoxUI() { m_repeat.KillTimer(); }

int CEditSpinBoxUI::SetEditSpinBtnSide(EditSpinBtnSide side)
{
    // Returns 1 only on a change. Rectangles follow the new side at once, but m_buttonWidth and
    // the padding stay stale until the next OnControlSize.
    if (side == m_side)
        return 0;
    m_side = side;
    return 1;
}

// [SECTION] Geometry

void CEditSpinBoxUI::OnControlSize()
{
    CEditTextUI::OnControlSize();
    const double s = get_system_point_dpi_scale();
    const int h = m_rect.bottom - m_rect.top, w = m_rect.right - m_rect.left;
    PaddingInfo padding = GetTextPadding();
    if (m_side == BothSide) {
        // For BothSide, a 24-pixel-high box gives min(18, 13) = 13 and a 10-pixel box gives 4;
        // padding on each side is (width + 2) scaled by DPI.
        m_buttonWidth = std::max(0, std::min(h - 6, 13));
        padding.left = padding.right = int16_t((m_buttonWidth + 2) * s);
    } else {
        // For one side, with w=100 and h=24, min(25, int(12 * 1.444) = 17) gives 17; only that
        // side gets (17 + 6) scaled padding.
        m_buttonWidth = std::max(0, std::min(w / 4, int((h / 2) * 1.444)));
        (m_side == LeftSide ? padding.left : padding.right) = int16_t((m_buttonWidth + 6) * s);
    }
    SetTextPadding(padding.left, padding.top, padding.right, padding.bottom);
}

void CEditSpinBoxUI::GetDecreRect(RECT* rect)
{
    if (!rect)
        return;
    // m_buttonWidth is stored unscaled, so the DPI scale is applied here and again in
    // GetIncreRect.
    const int B = int(m_buttonWidth * get_system_point_dpi_scale());
    RECT r = m_rect;
    const int inset = m_side == BothSide ? 3 : 2;
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    if (m_side == BothSide) {
        r.right = r.left + B;
    } else {
        if (m_side == LeftSide)
            r.right = r.left + B;
        else
            r.left = r.right - B;
        // Stacked buttons split at the midpoint. With m_rect (0,0,100,24), RightSide, width 17 and
        // scale 1, decrease is (81,12,98,22) and increase is (81,2,98,12).
        r.top = (r.top + r.bottom) / 2;
    }
    *rect = r;
}

void CEditSpinBoxUI::GetIncreRect(RECT* rect)
{
    if (!rect)
        return;
    const int B = int(m_buttonWidth * get_system_point_dpi_scale());
    RECT r = m_rect;
    const int inset = m_side == BothSide ? 3 : 2;
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    if (m_side == BothSide) {
        r.left = r.right - B;
    } else {
        if (m_side == LeftSide)
            r.right = r.left + B;
        else
            r.left = r.right - B;
        r.bottom = (r.top + r.bottom) / 2;
    }
    *rect = r;
}

int CEditSpinBoxUI::ButtonAt(POINT point)
{
    RECT decrease{}, increase{};
    GetDecreRect(&decrease);
    GetIncreRect(&increase);
    // Decrease is tested first. With the stacked example, y=12 lies only in decrease anyway,
    // because PointIn excludes the bottom edge.
    return PointIn(decrease, point) ? 1 : PointIn(increase, point) ? 2 : 0;
}

// [SECTION] Stepping

void CEditSpinBoxUI::Step(int direction) { SetNumber(GetNumber() + (direction < 0 ? -m_step : m_step), 0); }

void CEditSpinBoxUI::SetButtonState(int state)
{
    // Repaints only when the state changes, so repeated hover moves cost nothing.
    if (state == m_buttonState)
        return;
    m_buttonState = state;
    Refresh(0);
}

void CEditSpinBoxUI::UpdateNumberBit(int pos, int up)
{
    if (pos < 1)
        return;
    char format[16];
    // Builds a format such as "%.2f" from the precision, clamped to 0..30.
    std::snprintf(format, sizeof(format), "%%.%df", std::max(0, std::min(GetPercision(), 30)));
    char text[64];
    FormatDoubleC(text, sizeof(text), format, GetNumber());
    if (pos > int(std::strlen(text)))
        return;
    // pos is 1-based, so this edits the character just before that position.
    char& c = text[pos - 1];
    // Changes one digit with no carry. With 12.34 at precision 2, pos 2 up gives 13.34; pos 3 is
    // '.' and nothing happens; a '9' going up or a '0' going down also does nothing.
    if (up && c >= '0' && c <= '8')
        ++c;
    else if (!up && c >= '1' && c <= '9')
        --c;
    else
        return;
    SetNumber(StrtodC(text, nullptr), 0);
}

void CEditSpinBoxUI::DoRollBack() { SetNumber(StrtodC(m_rollback.c_str(), nullptr), 0); }

// [SECTION] Auto-repeat

int CEditSpinBoxUI::PressButton(POINT point, uint32_t firstDelay)
{
    // The first step happens at once on the press; the timer only adds repeats.
    const int state = ButtonAt(point);
    if (state)
        Step(state == 1 ? -1 : 1);
    // Any earlier timer and its queued ticks are dropped before a new one starts.
    StopRepeat();
    if (state) {
        m_heldMs = 0;
        m_ticks = 0;
        m_firstTickMs = firstDelay + kRepeatIntervalMs;
        m_repeat.SetTimer(
            [this] {
                // Accumulates how long the button has been held. The first tick adds firstDelay +
                // kRepeatIntervalMs, and each later tick adds kRepeatIntervalMs.
                m_heldMs += m_ticks++ == 0 ? m_firstTickMs : kRepeatIntervalMs;
                PostTickFromTimer(m_manager, this, &m_repeat, [this] { OnTimerNumberEvent(); });
            },
            kRepeatIntervalMs, firstDelay, 0);
    }
    // Runs even when state is 0, so a press outside both buttons clears any highlight.
    SetButtonState(state);
    Refresh(0);
    return 1;
}

void CEditSpinBoxUI::StopRepeat()
{
    // Does nothing without a live timer.
    if (!m_repeat.IsVaild())
        return;
    m_repeat.KillTimer();
    // Cancels ticks already posted, so no queued step runs after release.
    if (IManageHandler* manager = GetManagerUI())
        manager->CancelUITasks(this);
}

void CEditSpinBoxUI::OnTimerNumberEvent()
{
    // A tick is dropped if the manager is gone, the control is no longer pressed, or the timer was
    // killed meanwhile.
    if (!GetManagerUI() || !IsHasControlFlags(PressedState) || !m_repeat.IsVaild())
        return;
    // Gives a pause before auto-repeat starts, so a short press steps only once.
    if (m_heldMs <= kRepeatAfterMs)
        return;
    if (m_buttonState == 1 || m_buttonState == 2)
        Step(m_buttonState == 1 ? -1 : 1);
}

// [SECTION] Mouse and keys

int CEditSpinBoxUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    // Read-only boxes and clicks inside the text area keep normal editing behaviour.
    if (IsReadOnly() || PointIn(GetEditClient(), point)) {
        CEditTextUI::OnLButtonDown(wparam, lparam);
        return 1;
    }
    return PressButton(point, kRepeatDelayMs);
}

int CEditSpinBoxUI::OnLButtonCliked(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    if (IsReadOnly() || PointIn(GetEditClient(), point)) {
        // A click in the text area is swallowed while a button is highlighted.
        if (m_buttonState)
            return 0;
        return CEditTextUI::OnLButtonCliked(wparam, lparam);
    }
    return PressButton(point, 0);
}

int CEditSpinBoxUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // Stops repeating on every release, including one that ends over the text.
    StopRepeat();
    const POINT point = UIUnpackPoint(lparam);
    if (IsReadOnly() || PointIn(GetEditClient(), point))
        return CEditTextUI::OnLButtonUp(wparam, lparam);
    Refresh(0);
    return 1;
}

int CEditSpinBoxUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // While dragging with the left button, the base handles text selection and the hover state is
    // left alone.
    if (UIMouseButtons(wparam) & UI_MOUSE_LEFT)
        return CEditTextUI::OnMouseMove(wparam, lparam);
    const POINT point = UIUnpackPoint(lparam);
    // Outside the text area the highlight follows whichever button is under the cursor.
    if (!PointIn(GetEditClient(), point)) {
        SetButtonState(ButtonAt(point));
        return 1;
    }
    SetButtonState(0);
    return CEditTextUI::OnMouseMove(wparam, lparam);
}

int CEditSpinBoxUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    SetButtonState(0);
    return CEditTextUI::OnMouseLeave(wparam, lparam);
}

int CEditSpinBoxUI::OnNcHitTest(POINT point)
{
    // Read-only boxes always show the arrow; a hovered button shows the hand.
    if (IsReadOnly()) {
        SetControlMouseCursor(CursorArrow);
        return 1;
    }
    if (m_buttonState) {
        SetControlMouseCursor(CursorHand);
        return 1;
    }
    return CEditTextUI::OnNcHitTest(point);
}

int CEditSpinBoxUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    if (IsReadOnly())
        return 0;
    switch (wparam) {
    // 38 and 40 are the Up and Down arrow key codes. The state is set directly, without a repaint,
    // and OnKeyUp clears it.
    case 38:
        m_buttonState = 2;
        Step(1);
        break;
    case 40:
        m_buttonState = 1;
        Step(-1);
        break;
    // 107/187 are the numpad and main-keyboard plus keys; 109/189 are the minus keys. They change
    // the digit before the cursor.
    case 107:
    case 187:
        UpdateNumberBit(CharCursorPos(), 1);
        break;
    case 109:
    case 189:
        UpdateNumberBit(CharCursorPos(), 0);
        break;
    default:
        break;
    }
    // The base still receives every key, including those handled above.
    return CEditTextUI::OnKeyDown(wparam, lparam);
}

int CEditSpinBoxUI::OnKeyUp(WPARAM wparam, LPARAM lparam)
{
    SetButtonState(0);
    return CEditTextUI::OnKeyUp(wparam, lparam);
}

// [SECTION] Painting

int CEditSpinBoxUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    const double s = get_system_point_dpi_scale();
    const COLORSTYLE border = GetControlColorsStyle(ColorSceneBorder);
    const COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    const GColor line(IsEnabled() ? border.normal : border.disable);
    const GColor highlight(back.selected);
    RECT decrease{}, increase{};
    GetDecreRect(&decrease);
    GetIncreRect(&increase);
    if (m_side == BothSide) {
        const int width = std::max(1, int(2 * s));
        // The plus and minus arms reach 40% of the button width each way, so a 13-pixel button
        // gives e=5 and 10-pixel strokes.
        const int e = int(0.4 * (increase.right - increase.left));
        const bool pressed = IsHasControlFlags(PressedState);
        auto middleY = [&](const RECT& r, int state) {
            // The glyph of the pressed button drops by 2 pixels.
            return (r.top + r.bottom) / 2 + (pressed && m_buttonState == state ? 2 : 0);
        };
        const int yi = middleY(increase, 2), xi = (increase.left + increase.right) / 2 - 1;
        const GColor& ci = m_buttonState == 2 ? highlight : line;
        surface->Line(xi, yi - e, xi, yi + e, width, ci, nullptr);
        surface->Line(xi - e, yi, xi + e, yi, width, ci, nullptr);
        const int yd = middleY(decrease, 1), xd = (decrease.left + decrease.right) / 2 - 1;
        surface->Line(xd - e, yd, xd + e, yd, width, m_buttonState == 1 ? highlight : line, nullptr);
    } else {
        // The hovered button is filled with the selected back colour at alpha 50.
        if (m_buttonState == 1 || m_buttonState == 2)
            surface->FillRect(m_buttonState == 1 ? decrease : increase, GColor(back.selected, 50));
        // One outline covers both stacked halves, and the next line draws the divider at their
        // shared edge.
        surface->Rect(RECT{increase.left, increase.top, increase.right, decrease.bottom}, 1, line, nullptr);
        surface->Line(increase.left + 1, increase.bottom, increase.right - 2, increase.bottom, 1, line, nullptr);
        for (int i = 0; i < 2; ++i) {
            const RECT& r = i == 0 ? increase : decrease;
            GPathInlineStorage<10> path;
            path.generate_triangle_right_angle_path(r, i == 0 ? 1 : 0, (r.bottom - r.top - 1) / 2, 0);
            PathTransInfo info;
            info.path = &path;
            surface->FillPath(info, line, 0);
        }
    }
    // The base paints last, so the text and its own parts draw over the buttons.
    return CEditTextUI::DoPaint(surface, rect);
}

// [SECTION] Attributes and messages

void CEditSpinBoxUI::SetControlValueText(const TnStringA& text) { SetNumber(StrtodC(text.c_str(), nullptr), 0); }

// Reparses the current text so the number and its shown form agree.
void CEditSpinBoxUI::OnCheckContext() { SetNumber(StrtodC(TextBytes().c_str(), nullptr), 0); }

void CEditSpinBoxUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees each attribute first. The extra handling below reacts after it.
    CEditTextUI::ShellAttribute(name, value);
    if (name.compare_no_case("text") == 0) {
        SetNumber(StrtodC(value.c_str(), nullptr), 0);
    } else if (name.compare_no_case("edit-step") == 0) {
        m_step = StrtodC(value.c_str(), nullptr);
    } else if (name.compare_no_case("editbtnside") == 0) {
        // Any value other than LeftSide or BothSide gives RightSide.
        SetEditSpinBtnSide(value.compare_no_case("LeftSide") == 0   ? LeftSide
                           : value.compare_no_case("BothSide") == 0 ? BothSide
                                                                    : RightSide);
    } else if (name.compare_no_case("precision") == 0) {
        // The base has already taken the new precision, so the value is kept, cleared and set
        // again to reformat its text.
        const double number = GetNumber();
        Clear(0);
        SetNumber(number, 1);
    }
}

void CEditSpinBoxUI::CloneAttribute(CControlUI* source)
{
    // Spin fields are copied only from another spin box; the base attributes are always cloned.
    if (CEditSpinBoxUI* other = dynamic_cast<CEditSpinBoxUI*>(source)) {
        m_step = other->m_step;
        m_buttonWidth = other->m_buttonWidth;
        m_buttonState = other->m_buttonState;
        m_side = other->m_side;
    }
    CEditTextUI::CloneAttribute(source);
}

int CEditSpinBoxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // On this message the number is re-read from the current text.
    if (message == UIMSG_SPIN_REPARSE)
        SetNumber(StrtodC(TextBytes().c_str(), nullptr), 0);
    return CEditTextUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
