// An aircraft attitude indicator (artificial horizon): sky and earth split by a horizon that
// pitch moves and bank turns, a pitch ladder, a bezel with bank marks, the aircraft symbol and a
// fixed pointer. Its coordinate system only places the centre.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"

#include <cstdint>

namespace TNC {

class CChartEleAttitudeIndicator : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleAttitudeIndicator)

public:
    CChartEleAttitudeIndicator() = default;
    // Radii in points.
    CChartEleAttitudeIndicator(CChartCoordinate* coordinate, double cx, double cy, double outer, double inner);

    // Draws nothing without a coordinate system, or with a value that is not finite.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // Degrees.
    void SetBankAngle(double degrees) { m_bank = degrees; }
    void SetPitchAngle(double degrees) { m_pitch = degrees; }
    double GetBankAngle() const { return m_bank; }
    double GetPitchAngle() const { return m_pitch; }
    double GetPitchSpan() const { return m_pitchSpan; }
    // The horizon's offset below the centre before banking, in pixels: it reaches the rim at
    // twice the pitch span and stays there beyond.
    double HorizonOffset() const;

private:
    struct Frame;
    void paintDisc(ISurface* surface, const Frame& f);
    void paintLadder(ISurface* surface, const Frame& f);
    void paintBezel(ISurface* surface, const Frame& f);

    CChartCoordinate* m_coordinate = nullptr;  // borrowed
    uint32_t m_textColour = 0xFFFFFF;
    uint32_t m_skyColour = 0x996A1C;
    uint32_t m_earthColour = 0x26293A;
    uint32_t m_markColour = 0x3861DB;
    VecFloat2 m_centre{0, 0};
    double m_outer = 80;
    double m_inner = 20;
    double m_bank = 10;
    double m_pitch = 5;
    double m_pitchSpan = 20;
    double m_pitchStep = 5;
};

}  // namespace TNC
