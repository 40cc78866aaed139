/*
 * Shows one colour as hue (radians), saturation and value floats, plus an optional kept packed
 * colour that GetColorValue returns until the colour is edited. Each edit path writes the floats
 * and clears that flag: SetHSVColor, the ring and triangle drags, the reference swatch and Enter
 * in a field. The six fields are then refilled from the result. DoPaint places the triangle from
 * the current hue on every paint, and hit testing and HitPointTri read that stored triangle, so
 * clicks are judged against the last painted geometry. A press picks a drag mode that later moves
 * keep until release.
 */
#include "uicontrol/CColorPickerUI.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsMath.h"
#include "framework/UIMessage.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/GradientColors.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CEditTextUI.h"
#include "uicontrol/CNodeDataControl.h"
#include "uicontrol/CNodeDataText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TNC {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Both conversions work in double and narrow to float only at the end.
float ToDegrees(float radians) { return float(radians / kPi * 180.0); }
float ToRadians(float degrees) { return float(degrees / 180.0 * kPi); }

struct Bytes {
    int r, g, b;
};

// The low byte is red, the next green, the third blue; the top byte is dropped. Example: 0x123456
// gives r 0x56, g 0x34, b 0x12.
Bytes ToBytes(uint32_t packed) { return {int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF)}; }

// The ring's colours, built once: a full turn of hues at full saturation and value.
GradientLinearPhaseColors& HueRamp()
{
    // A function-local static, so the ramp is built on first use and shared by every picker.
    static GradientLinearPhaseColors ramp = [] {
        GradientLinearPhaseColors colours(GColorHSV(0, 1, 1, 255), GColorHSV(360, 1, 1, 255));
        colours.SetColorsSize(1024);
        return colours;
    }();
    return ramp;
}

}  // namespace

UI_IMPLEMENT_RUNTIME_CLASS(CColorPickerUI)

CColorPickerUI::CColorPickerUI()
{
    // The list holds the two field rows, stacked one above the other.
    m_list.SetLayoutType(LayoutBox_Vertical);
    SetVerJmpStep(3);
    // A drag on the ring or in the triangle goes on outside the control.
    ModifyControlFlags(AllowCaptureMouseWhenClick, 0);
}

// The fields are children: they leave the rows before this control goes.
CColorPickerUI::~CColorPickerUI() { Clear(); }

// [SECTION] Colour

// Hue, saturation and value only approximate a packed colour (whole degrees, truncated bytes), so
// the colour itself is kept: a picker nobody touched gives back exactly what it was given.
void CColorPickerUI::SetColor(uint32_t colour, bool refresh)
{
    // The HSV is worked out before m_given is overwritten, but the shown colour is read while the
    // old state still holds.
    float h = 0, s = 0, v = 0;
    UtilsColor::RGBToHSV(colour, &h, &s, &v);
    const uint32_t shown = GetColorValue();
    // The flag is set before ApplyHSV, so the fields it refills already show the given bytes
    // rather than the HSV approximation.
    m_given = colour & 0xFFFFFF;
    m_keepsGiven = true;
    // When two packed colours map to the same HSV, ApplyHSV does nothing. The fields are then
    // rewritten only if the visible colour actually changed, and no action runs for that case.
    if (!ApplyHSV(ToRadians(h), s, v, refresh) && GetColorValue() != shown) {
        WriteFields();
        if (refresh)
            Refresh(0);
    }
}

void CColorPickerUI::SetHSVColor(float hue, float saturation, float value, bool refresh)
{
    // A call with the current values keeps m_keepsGiven as it is, so an untouched given colour
    // survives.
    if (hue == m_hue && saturation == m_saturation && value == m_value)
        return;
    m_keepsGiven = false;
    ApplyHSV(hue, saturation, value, refresh);
}

bool CColorPickerUI::ApplyHSV(float hue, float saturation, float value, bool refresh)
{
    if (hue == m_hue && saturation == m_saturation && value == m_value)
        return false;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    // SetEditControlText already runs the actions once; the TriggerAction below runs them a second
    // time.
    SetEditControlText();
    TriggerAction();
    if (refresh)
        Refresh(0);
    return true;
}

// Sets the reference swatch only: no fields are refilled and no action runs.
void CColorPickerUI::SetCurrentColor(uint32_t colour, bool refresh)
{
    float h = 0, s = 0, v = 0;
    UtilsColor::RGBToHSV(colour, &h, &s, &v);
    SetCurrentHSVColor(ToRadians(h), s, v, refresh);
}

void CColorPickerUI::SetCurrentHSVColor(float hue, float saturation, float value, bool refresh)
{
    // Identical reference values skip the repaint.
    if (hue == m_refHue && saturation == m_refSaturation && value == m_refValue)
        return;
    m_refHue = hue;
    m_refSaturation = saturation;
    m_refValue = value;
    if (refresh)
        Refresh(0);
}

uint32_t CColorPickerUI::GetColorValue() const
{
    if (m_keepsGiven)
        return m_given;
    // Built from HSV with opaque transparency; the hue is passed in degrees.
    return UtilsColor::HSVColor(ToDegrees(m_hue), m_saturation, m_value, 255);
}

// [SECTION] Fields

void CColorPickerUI::CreateEditControl()
{
    // Fields need the manager to be created in, so without one the picker has no fields.
    if (!m_manager)
        return;
    // Starts from an empty list, as the destructor does, so a second call does not stack a second
    // set of fields.
    Clear();
    static const char* const kLabels[6] = {"R:", "G:", "B:", "H:", "S:", "V:"};
    static const int kMaximum[6] = {255, 255, 255, 360, 100, 100};
    std::shared_ptr<CNodeDataLists> rows[2] = {std::make_shared<CNodeDataLists>(LayoutBox_Horizontal),
                                               std::make_shared<CNodeDataLists>(LayoutBox_Horizontal)};
    for (int i = 0; i < 6; ++i) {
        // Entries 0..2 (R, G, B) go to the first row and 3..5 (H, S, V) to the second. The loop
        // index is the field index that WriteFields and OnEditChange use for each component.
        CNodeDataLists& row = *rows[i / 3];
        auto label = std::make_shared<CNodeDataText>(TnStringA(kLabels[i]));
        label->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
        row.AddChildNodeData(label);

        CEditTextUI* edit = new CEditTextUI;
        edit->SetValueMin(0);
        // Bytes go up to 255, hue up to 360 degrees, and saturation and value up to 100 as
        // percentages.
        edit->SetValueMax(kMaximum[i]);
        edit->ModifyTextFlags(EditDecimal, 0);
        edit->SetTextAlign(1);
        edit->Create(m_manager, "", "", 0, 0, 0, 10, 10, this, 0);
        edit->SetBkShowTiming(ShowModel_Never);
        edit->SetBorderShowTiming(ShowModel_Always);
        edit->SetAdaptMinText("123");
        if (i < 3)
            edit->ModifyControlFlags(UseParColorText, 0);
        auto cell = std::make_shared<CNodeDataControl>(ShareControl(edit), 0);
        cell->SetElementLayout(8, 0, SizeMode_Adapt, SizeMode_Fill);
        row.AddChildNodeData(cell);
        AddEditUI(edit);
    }
    m_list.AddChildNodeData(rows[0]);
    m_list.AddChildNodeData(rows[1]);
    // Applies the picker's font to the fields just made.
    SetEditFont(m_font);
}

void CColorPickerUI::WriteFields()
{
    const Bytes bytes = ToBytes(GetColorValue());
    // The hue in whole degrees 0..359 whatever turn it was given in.
    const int degrees = (UtilsMath::ClampCoord(ToDegrees(m_hue) + 360.0) % 360 + 360) % 360;
    const int numbers[6] = {bytes.r,
                            bytes.g,
                            bytes.b,
                            degrees,
                            UtilsMath::ClampCoord(m_saturation * 100.0),
                            UtilsMath::ClampCoord(m_value * 100.0)};
    for (int i = 0; i < 6; ++i) {
        if (CEditTextUI* edit = GetEditControl(i)) {
            // Sixteen characters hold any int written with %d, sign included.
            char text[16];
            std::snprintf(text, sizeof(text), "%d", numbers[i]);
            edit->SetEditText(text, 0);
        }
    }
}

void CColorPickerUI::SetEditControlText()
{
    WriteFields();
    TriggerAction();
}

int CColorPickerUI::OnEditChange()
{
    // Returns 0 when no field has the focus, so Enter elsewhere changes nothing.
    const int index = GetFocusEditIndex();
    if (index < 0)
        return 0;
    const int n = GetEditControlText(index).toInt(false);
    const Bytes before = ToBytes(GetColorValue());
    Bytes after = before;
    // The hue is compared unwrapped. Example: at -90 degrees the field shows 270, so typing 270
    // differs and sets the hue to 3pi/2, which is the same spot on the ring.
    float degrees = ToDegrees(m_hue), saturation = m_saturation, value = m_value;
    switch (index) {
    case 0:
    case 1:
    case 2: {
        int& byte = index == 0 ? after.r : index == 1 ? after.g : after.b;
        if (n == byte)
            return 0;
        // The byte is compared before masking, and the mask keeps it within 0..255.
        byte = n & 0xFF;
        break;
    }
    case 3:
        if (float(n) == degrees)
            return 0;
        degrees = float(n);
        break;
    default: {
        float& component = index == 4 ? saturation : value;
        // Saturation and value are compared as fractions, so typing 50 against 0.5 returns 0.
        if (float(n) / 100 == component)
            return 0;
        component = float(n) / 100;
        break;
    }
    }
    GetEditControl(index)->SetCharCursorPos(-1);
    m_keepsGiven = false;
    // A changed byte recomputes all three HSV components from the new RGB. Otherwise the edited
    // hue, saturation or value is taken as typed, with the other two unchanged.
    if (after.r != before.r || after.g != before.g || after.b != before.b) {
        float h = 0, s = 0, v = 0;
        UtilsColor::RGBToHSV(after.r / 255.0f, after.g / 255.0f, after.b / 255.0f, &h, &s, &v);
        m_hue = ToRadians(h);
        m_saturation = s;
        m_value = v;
    } else {
        m_hue = ToRadians(degrees);
        m_saturation = saturation;
        m_value = value;
    }
    // The other fields follow the new colour; no action runs for a typed value.
    WriteFields();
    Refresh(0);
    return 1;
}

// [SECTION] Geometry

void CColorPickerUI::GetColorRect(RECT& rect) const
{
    rect = m_rect;
    // The band height is in points and is scaled to pixels. Example: 60 points at scale 1.5 leaves
    // the bottom 90 pixels for the band.
    rect.bottom = int(m_rect.bottom - kBandHeight * get_system_point_dpi_scale());
}

void CColorPickerUI::GetColorRadius(RECT& rect, int& radius, int& ringWidth) const
{
    GetColorRect(rect);
    // Half the shorter side less 2, with the ring a fifth of that. Example: a 200 by 180 area
    // gives radius 88 and ring width 17.
    radius = int(std::min(rect.right - rect.left, rect.bottom - rect.top) * 0.5 - 2);
    ringWidth = int(radius * 0.2);
}

void CColorPickerUI::GetSwatchRects(RECT& picked, RECT& reference) const
{
    const int top = int(m_rect.bottom - kBandHeight * get_system_point_dpi_scale());
    const int h = m_rect.bottom - top;
    // A square at the band's left end, inset 5 pixels at the sides and 2 at top and bottom.
    RECT square{m_rect.left + 5, top + 2, m_rect.left + h - 5, m_rect.bottom - 2};
    const int middle = (square.top + square.bottom) / 2;
    // The square is split at its middle with a 4-pixel gap: picked colour above, reference below.
    picked = RECT{square.left, square.top, square.right, middle - 2};
    reference = RECT{square.left, middle + 2, square.right, square.bottom};
}

RECT CColorPickerUI::FieldRect() const
{
    const int top = int(m_rect.bottom - kBandHeight * get_system_point_dpi_scale());
    const int h = m_rect.bottom - top;
    // The fields take the band right of a band-high square, leaving room for the swatches.
    return RECT{m_rect.left + h, top + 2, m_rect.right, m_rect.bottom - 2};
}

void CColorPickerUI::PlaceTriangle(int cx, int cy, int innerRadius)
{
    // Subtracting pi/2 puts hue 0 straight above the centre, as the ring draws it. Corner 0 (the
    // hue corner) sits at the hue, and corners 1 and 2 (white, black) follow at 120 and 240
    // degrees on the inner circle.
    const double a = m_hue - kPi / 2;
    for (int k = 0; k < 3; ++k) {
        const double angle = a + k * 2 * kPi / 3;
        m_triangle[k] = POINT{int(cx + innerRadius * std::cos(angle)), int(cy + innerRadius * std::sin(angle))};
    }
}

unsigned CColorPickerUI::IsInAreaType(POINT point) const
{
    RECT area;
    int r = 0, t = 0;
    GetColorRadius(area, r, t);
    const int cx = int((area.left + area.right) * 0.5), cy = int((area.top + area.bottom) * 0.5);
    const int d = int(std::hypot(double(point.x - cx), double(point.y - cy)));
    // The ring is the half-open band of distances above r - t up to r, and it is tested before the
    // triangle.
    if (r - t < d && d <= r)
        return 1;
    // The triangle is the one stored by the last paint; before any paint all corners are (0, 0).
    if (UtilsMath::PtInRegion(point, m_triangle, 3))
        return 2;
    return 0;
}

// [SECTION] Mouse and keys

int CColorPickerUI::HitPointValue(POINT point)
{
    RECT area;
    int r = 0, t = 0;
    GetColorRadius(area, r, t);
    const int cx = int((area.left + area.right) * 0.5), cy = int((area.top + area.bottom) * 0.5);
    // Adding pi/2 to atan2 gives a hue from -pi/2 to 3pi/2, with a point straight above the centre
    // yielding 0. Only the hue changes; saturation and value stay.
    m_hue = float(std::atan2(double(point.y - cy), double(point.x - cx)) + kPi / 2);
    m_keepsGiven = false;
    SetEditControlText();
    Refresh(0);
    return 1;
}

// Barycentric weights of the point against the hue corner A, the white corner W and the black
// corner K, in floating point: the weight of A is the value times the saturation, the weight of
// W the value less that.
int CColorPickerUI::HitPointTri(POINT point)
{
    // Points outside the triangle are ignored, so a drag that leaves it stops changing saturation
    // and value.
    if (!UtilsMath::PtInRegion(point, m_triangle, 3))
        return 0;
    const double x = point.x, y = point.y;
    const double ax = m_triangle[0].x, ay = m_triangle[0].y;
    const double wx = m_triangle[1].x, wy = m_triangle[1].y;
    const double kx = m_triangle[2].x, ky = m_triangle[2].y;
    const double denomA = (ay - wy) * (kx - wx) - (ax - wx) * (ky - wy);
    const double denomW = (wy - ky) * (ax - kx) - (wx - kx) * (ay - ky);
    // A degenerate triangle, such as all corners at (0, 0) before the first paint, gives zero
    // denominators. Those weights then count as 0 instead of dividing by zero.
    const double weightA = denomA == 0 ? 0 : ((y - wy) * (kx - wx) - (x - wx) * (ky - wy)) / denomA;
    const double weightW = denomW == 0 ? 0 : ((ax - kx) * (y - ky) - (x - kx) * (ay - ky)) / denomW;
    const double value = std::max(0.0, std::min(1.0, weightA + weightW));
    m_value = float(value);
    // Example: at the white corner the hue weight is 0 and the white weight 1, so value 1 and
    // saturation 0. At the black corner value is 0, and saturation is then forced to 0.
    m_saturation = value == 0 ? 0.0f : float(std::max(0.0, std::min(1.0, weightA / value)));
    m_keepsGiven = false;
    SetEditControlText();
    Refresh(0);
    return 0;
}

int CColorPickerUI::OnLButtonDown(WPARAM, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    const unsigned area = IsInAreaType(point);
    if (area == 1)
        HitPointValue(point);
    else if (area == 2)
        HitPointTri(point);
    // Any press sets the mode, including 0 outside both areas, so a press elsewhere ends a drag.
    m_dragMode = int(area);
    return 1;
}

int CColorPickerUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    if (!(wparam & 0x2))
        return 1;
    const POINT point = UIUnpackPoint(lparam);
    // The mode from the press decides the target, so a ring drag keeps turning the hue even when
    // the pointer leaves the ring.
    if (m_dragMode == 1)
        HitPointValue(point);
    else if (m_dragMode == 2)
        HitPointTri(point);
    return 1;
}

int CColorPickerUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    RECT picked, reference;
    GetSwatchRects(picked, reference);
    const POINT point = UIUnpackPoint(lparam);
    // The test is half-open and only looks at the release point. A press elsewhere that is
    // released on the reference swatch also picks the reference colour.
    if (reference.left <= point.x && point.x < reference.right && reference.top <= point.y &&
        point.y < reference.bottom)
        SetHSVColor(m_refHue, m_refSaturation, m_refValue, true);
    m_dragMode = 0;
    return 1;
}

int CColorPickerUI::OnKeyDown(WPARAM wparam, LPARAM lparam)
{
    // Enter commits the focused field; other keys go to the base control.
    if (wparam == 13)
        return OnEditChange();
    return CControlUI::OnKeyDown(wparam, lparam);
}

int CColorPickerUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_KEYDOWN || message == UIMSG_CHAR || message == UIMSG_FONT_CHANGED) {
        // Keys, characters and font changes go to the field list first, and reach the base only
        // when the list does not handle them.
        if (OnMessageHandlerList(message, wparam, lparam))
            return 1;
    } else if (message == UIMSG_SET_COLOR) {
        // The colour comes in wparam and is set without a repaint.
        SetColor(uint32_t(wparam), false);
        return 1;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Attributes and life

void CColorPickerUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("value") == 0) {
        uint32_t colour = 0;
        // A value that does not parse leaves the colour as it was; the base still receives the
        // attribute.
        if (UtilsColor::ParseStringToColor(value.c_str(), &colour))
            SetColor(colour, true);
    }
    CControlUI::ShellAttribute(name, value);
}

void CColorPickerUI::OnCreate()
{
    CControlUI::OnCreate();
    // The fields need the manager the base creation provides, and they are filled right after so
    // they never show empty.
    CreateEditControl();
    SetEditControlText();
}

// [SECTION] Painting

int CColorPickerUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Geometry.
    const double scale = get_system_point_dpi_scale();
    RECT area;
    int r = 0, t = 0;
    GetColorRadius(area, r, t);
    const int cx = int((area.left + area.right) * 0.5), cy = int((area.top + area.bottom) * 0.5);
    const double a = m_hue - kPi / 2;
    const int mark = int(4 * scale), ring = int(5 * scale), pen = std::max(1, int(scale));
    // The triangle is re-placed on every paint at the ring's inner radius, which keeps hit tests
    // in step with the drawing.
    PlaceTriangle(cx, cy, r - t);
    // The inverse of HitPointTri's weights. Example: saturation 1 and value 1 put the marker on
    // the hue corner; value 0 puts it on the black corner.
    const double weightA = m_saturation * m_value, weightW = m_value - weightA, weightK = 1 - m_value;
    const POINT* c = m_triangle;
    const int sx = int(c[0].x * weightA + c[1].x * weightW + c[2].x * weightK);
    const int sy = int(c[0].y * weightA + c[1].y * weightW + c[2].y * weightK);
    RECT picked, reference;
    GetSwatchRects(picked, reference);

    // Colours.
    const GColor pickedColour(GetColorValue());
    // The reference colour is always rebuilt from its HSV, never kept as a packed colour.
    const GColor referenceColour(UtilsColor::HSVColor(ToDegrees(m_refHue), m_refSaturation, m_refValue, 255));
    const GColor hueColour(UtilsColor::HSVColor(ToDegrees(m_hue), 1, 1, 255));
    const GColor white(0xFFFFFFu), black(0u);

    // Draw: the ring and its marker.
    if (r > 0 && t > 0) {
        GPathStorage path;
        path.PathRing(cx, cy, r, r, 0, 2 * kPi, t);
        PathTransInfo info;
        info.path = &path;
        GBrushGradientConic brush(0.5, 0.5, kPi / 2);
        brush.SetGradientColors(&HueRamp());
        // The gradient brush is laid over the whole colour area, so its centre is the ring's
        // centre.
        brush.ApplyBrushRect(area);
        surface->FillPathGradient(info, &brush);
        // The hue marker sits halfway across the ring, at the same angle used for the hue corner.
        const int mx = int(cx + (r - t * 0.5) * std::cos(a)), my = int(cy + (r - t * 0.5) * std::sin(a));
        surface->Ellipse(mx, my, mark, mark, pen, white, nullptr);
        surface->Ellipse(mx, my, ring, ring, pen, black, nullptr);
    }
    // The triangle and the saturation-value marker.
    surface->GouraudRender(c[0], c[1], c[2], hueColour, white, black);
    surface->FillEllipse(sx, sy, ring, ring, pickedColour);
    surface->Ellipse(sx, sy, mark, mark, pen, white, nullptr);
    surface->Ellipse(sx, sy, ring, ring, pen, black, nullptr);
    // The swatches and the fields.
    surface->FillRect(picked, pickedColour);
    surface->FillRect(reference, referenceColour);
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    // The fields are drawn in the band right of the swatches, using the normal text colour.
    m_list.OnDrawNodeData(surface, GetPaintStatus(true), FieldRect(), text.normal, 4, nullptr);
    return 1;
}

}  // namespace TNC
