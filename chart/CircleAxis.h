// A gauge dial: values map to angles along an arc, the second coordinate to a percentage of the
// radius. The dial paints minor and major ticks, value labels, the arc and a centre point. Its
// centre may be placed by another coordinate system (the host), in that system's values.
#pragma once

#include "chart/CChartAxis.h"
#include "graphics/SurfaceTypes.h"
#include "uicontrol/CSliderUI.h"  // TickMarkID, TickMarkPositon

#include <cstdint>

namespace TNC {

class CircleAxis : public CChartAxis {
    UI_DECLARE_RUNTIME_CLASS(CircleAxis)

public:
    // Tick loops stop after this many steps, whatever the range and precision say.
    static constexpr int kMaxTicks = 1000;

    CircleAxis();

    // x is a value, y a percentage of the radius.
    void Transform(double* x, double* y) override;
    void Transform2x2(double*, double*) override {}
    int IsInPath(double, double) override { return 1; }
    double GetCoordinateWeight(double w) override;
    int IsCartesianSystem() override { return 0; }
    // out[0] the pointer's angle in degrees, out[1] its distance in percent of the radius.
    void GetCoordinateValue(int x, int y, double* out, int count) override;
    void OnCalcAxisPosition(RECT rc) override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    const char* GetAxisTypeId() override { return "CircleAxis"; }

    void SetAxisRange(double min, double max);
    void SetCenter(double cx, double cy);
    void SetCenterCircleColor(unsigned long packed) { SetAxisColorAt(AxisColorScroll, uint32_t(packed)); }
    void SetCenterCircleRadius(int radius) { m_centreRadius = radius; }
    void ShowCenterCircle(int show) { m_showCentre = show; }
    // Ignored when (nearly) 0; takes the span's sign.
    void SetPrecision(double precision);
    // Radians; start 0 is straight up, the sweep turns clockwise. A sweep of 0 or a value that
    // is not finite changes nothing.
    void SetRadianRange(double start, double sweep);
    void SetRadianRangeByAngle(int startDegrees, int sweepDegrees);
    void SetRadianStart(double start) { SetRadianRange(start, m_sweep); }
    // In the host's units (points without a host); negative is ignored.
    void SetRadius(int radius);
    int GetRadius() const { return m_radius; }
    LineStyle& GetLineStyle() { return m_arcStyle; }
    // Counts of 0 or less keep the old count.
    void SetTickMarkCount(TickMarkID id, int count);
    void SetTickMarkLineSize(TickMarkID id, int length);
    void SetTickMarkStyle(TickMarkID id, TickMarkPositon position);
    void SetTickMarkInfo(TickMarkID id, int count, int length, TickMarkPositon position);

    POINT GetCenterPixel() const { return m_centrePixel; }
    int GetRadiusPixel() const { return m_radiusPixel; }
    double GetAngleOrigin() const { return m_origin; }
    double GetSweep() const { return m_sweep; }
    double GetPrecision() const { return m_precision; }
    double GetValueMin() const { return m_min; }
    double GetValueSpan() const { return m_span; }
    int GetTickMarkCount(TickMarkID id) const { return id == TickMark_Minor ? m_minorCount : m_majorCount; }
    // The screen angle (clockwise from +x) of a value.
    double ValueAngle(double v) const { return (v - m_min) * m_recip * m_sweep + m_origin; }

private:
    struct TickRadii {
        double from = 0, to = 0, label = 0;
    };
    TickRadii radiiFor(int position, int length) const;
    void paintMinorTicks(ISurface* surface);
    void paintMajorTicks(ISurface* surface);
    void paintTick(ISurface* surface, double angle, const TickRadii& r, int width, const GColor& colour);
    void applyTickStyle(const TnStringA& value, bool major);
    void setPrecisionText(const TnStringA& value);

    PathTransform* m_host = nullptr;  // borrowed from the same view
    POINT m_centrePixel{0, 0};
    double m_cx = 0.5, m_cy = 0.5;
    int32_t m_radius = 55;
    int32_t m_radiusPixel = 55;
    double m_origin;
    double m_sweep;
    double m_min = 0, m_span = 100, m_recip = 0.01;
    double m_precision = 1;
    int32_t m_minorCount = 4, m_majorCount = 5;
    int32_t m_minorLength = 10, m_majorLength = 20;
    int32_t m_minorWidth = 1, m_majorWidth = 2;
    int32_t m_minorPos = TickMark_Inside, m_majorPos = TickMark_Inside;
    int32_t m_labelSpacing = 14;
    int32_t m_baselineSpacing = 10;
    LineStyle m_arcStyle{PenSolid, LineCapStyle(1), 1};
    int32_t m_arcSize = 10;
    int32_t m_showCentre = 1;
    int32_t m_centreRadius = 4;
};

}  // namespace TNC
