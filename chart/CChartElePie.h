// A sector of a pie or ring chart (hover growth, an exploded offset, a value label on a leader
// line) and a note: a line between two data points with a text, optionally turned, at its end.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"

namespace TNC {

class CChartEleNotes : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleNotes)

public:
    CChartEleNotes() = default;
    CChartEleNotes(CChartCoordinate* coordinate, const VecFloat2& start, const VecFloat2& end, const GColor& lineColour,
                   const GColor& textColour, uint32_t format);

    // Nothing without a coordinate system (the note is still kept by its series).
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetText(const TnStringA& text) { m_text = text; }
    uint32_t GetTextFormat() const { return m_format; }
    // Radians.
    float GetTextAngle() const { return m_angle; }

private:
    CChartCoordinate* m_coordinate = nullptr;
    TnStringA m_text;
    uint32_t m_format = 0;
    VecFloat2 m_start;
    VecFloat2 m_end;
    GColor m_lineColour{0, 0, 0, 255};
    GColor m_textColour{0, 0, 0, 255};
    int m_lineSize = 1;
    float m_angle = 0;
};

class CChartElePie : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartElePie)

public:
    // The corner rounding of round sectors: 4 degrees.
    static constexpr double kRoundCorner = 0.06981317007977318;
    // Pixels a hovered sector grows by.
    static constexpr int kHoverGrowth = 4;

    CChartElePie() = default;
    // Angles in radians, sizes are diameters in data units, offset in pixels; round style on.
    CChartElePie(CChartCoordinate* coordinate, double cx, double cy, double a1, double a2, float r0, float r1,
                 const GColor& colour, int offset);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_coordinate != nullptr; }
    // Pointer moves set the hover bit and ask for a repaint of what the sector last covered (its
    // label included), grown by the hover growth; every message then goes to the base, whose
    // answer is returned.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void ShowRoundStyle(int round) { m_round = round; }
    void SetText(const TnStringA& text) { m_text = text; }
    const TnStringA& GetText() const { return m_text; }
    GColor GetColor() const { return m_colour; }
    double GetStartAngle() const { return m_a1; }
    double GetEndAngle() const { return m_a2; }
    // Whether a view pixel lies on the sector (without the hover growth).
    bool HitTest(POINT p);
    // The inner and outer radius in pixels.
    void PixelRadii(double& inner, double& outer);
    // The centre in view pixels, before the offset.
    VecFloat2 PixelCentre();

private:
    void fillSector(ISurface* surface, const VecFloat2& centre, double inner, double outer, double a1, double a2);
    // Returns the box the label covers; draws it only where it meets the shown area.
    RECT paintLabel(ISurface* surface, const VecFloat2& c, double radius, double mid, const RECT& shown);

    CChartCoordinate* m_coordinate = nullptr;
    TnStringA m_text;
    GColor m_colour{0x124578u, 255};
    double m_cx = 0, m_cy = 0;
    double m_a1 = 0, m_a2 = 0;
    int m_offset = 0;
    float m_r0 = 0, m_r1 = 0;
    int m_round = 1;
    // What the last paint covered; empty before the first.
    RECT m_painted{0, 0, 0, 0};
};

}  // namespace TNC
