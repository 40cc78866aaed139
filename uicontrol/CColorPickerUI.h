// A colour picker in the hue, saturation and value model: a hue ring around a triangle whose
// corners are the pure hue, white and black, above a band with the picked and the reference
// swatch and two rows of number fields (R, G, B and H, S, V). Every change of the picked colour
// runs the bound actions; the colour panel and hosts follow the picker that way.
//
// The hue is kept in radians as the ring gives it, from -pi/2 to 3pi/2 (0 is red, straight above
// the centre); the H field shows it in whole degrees 0..359.
#pragma once

#include "uicontrol/CEditCombinationUI.h"

#include <cstdint>

namespace TNC {

class CColorPickerUI : public CEditList, public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CColorPickerUI)

public:
    // Height of the swatch and field band, in points.
    static constexpr int kBandHeight = 60;

    CColorPickerUI();
    ~CColorPickerUI() override;

    // A packed colour (0xTTBBGGRR); the transparency byte is not kept. Until the colour is edited
    // (ring, triangle, fields, SetHSVColor) GetColorValue gives it back unchanged.
    void SetColor(uint32_t colour, bool refresh);
    // Hue in radians, saturation and value 0..1. Unchanged values do nothing; new ones refill
    // the fields and run the bound actions twice (the fields' refill, then the change itself).
    void SetHSVColor(float hue, float saturation, float value, bool refresh);
    // The reference colour under the picked one; a click on its swatch picks it again. No action.
    void SetCurrentColor(uint32_t colour, bool refresh);
    void SetCurrentHSVColor(float hue, float saturation, float value, bool refresh);
    // The picked colour, opaque.
    uint32_t GetColorValue() const;
    float GetHue() const { return m_hue; }
    float GetSaturation() const { return m_saturation; }
    float GetValue() const { return m_value; }
    // Corners of the triangle as the last paint placed them (hue, white, black); all (0, 0)
    // before the first paint.
    const POINT* GetTriangle() const { return m_triangle; }
    // The colour area above the band, its centre, the ring's outer radius and width.
    void GetColorRect(RECT& rect) const;
    void GetColorRadius(RECT& rect, int& radius, int& ringWidth) const;
    // 1 on the ring, 2 in the triangle, 0 elsewhere.
    unsigned IsInAreaType(POINT point) const;
    // The picked colour's and the reference colour's swatches.
    void GetSwatchRects(RECT& picked, RECT& reference) const;

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnKeyDown(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Enter in a field: the typed number becomes that component. 1 when the colour changed.
    int OnEditChange();

private:
    // Stores new values, refills the fields and runs the actions; false when nothing changed.
    bool ApplyHSV(float hue, float saturation, float value, bool refresh);
    void CreateEditControl();
    // Writes the picked colour into the fields, then runs the bound actions.
    void SetEditControlText();
    void WriteFields();
    int HitPointValue(POINT point);
    int HitPointTri(POINT point);
    void PlaceTriangle(int cx, int cy, int innerRadius);
    RECT FieldRect() const;

    float m_hue = 0;
    float m_saturation = 1;
    float m_value = 1;
    float m_refHue = 0;
    float m_refSaturation = 1;
    float m_refValue = 1;
    uint32_t m_given = 0;  // the colour SetColor was given, while m_keepsGiven
    bool m_keepsGiven = false;
    POINT m_triangle[3] = {};
    int m_dragMode = 0;  // 0 none, 1 on the ring, 2 in the triangle
};

}  // namespace TNC
