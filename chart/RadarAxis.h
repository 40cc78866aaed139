// A polar or radar (spider) diagram: x is an angle in radians, y a radial value. It paints a
// banded background, spokes and rings (circles, or polygons through the spokes in radar
// style), spoke and radial labels, and a cross line that follows the pointer. Bars become ring
// sectors.
#pragma once

#include "chart/CChartAxis.h"
#include "uicontrol/CSliderUI.h"  // TickMarkPositon

#include <cstdint>

namespace TNC {

enum RadarStyle : int32_t {
    RadarStylePolar = 0,  // circles
    RadarStyleRadar = 1,  // polygons through the spokes
};

class RadarAxis : public CChartAxis {
    UI_DECLARE_RUNTIME_CLASS(RadarAxis)

public:
    // Spokes and radial divisions are held to this many.
    static constexpr int kMaxDivisions = 1000;

    RadarAxis() = default;

    // x an angle in radians, y a radial value.
    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double*) override { *w = GetCoordinateWeight(*w); }
    int IsInPath(double x, double y) override;
    double GetCoordinateWeight(double w) override;
    int IsCartesianSystem() override { return 0; }
    // out[0] the pointer's angle / pi, out[1] its radial value.
    void GetCoordinateValue(int x, int y, double* out, int count) override;
    void OnCalcAxisPosition(RECT rc) override;
    void OnPaintChartBackground(ISurface* surface, RECT* dirty) override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    void OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double a, double b, LineStyle* style,
                               const GColor& colour) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    const char* GetAxisTypeId() override { return "RadarAxis"; }

    // Majors of 0 or less keep the old count.
    void SetAxisInfo(double minimum, double span, int majors);
    void SetRadius(int radius);
    void SetRadarStyle(RadarStyle style) { m_style = style; }
    // 0 or less keeps the old count.
    void SetThetaMajor(int count);
    void SetTickStyle(int length, TickMarkPositon position);
    void SetlayoutCenter(double cx, double cy);
    void ShowCorssLine(int show) { m_showCrossLine = show; }
    void ShowGridLine(int show) { m_showGrid = show; }
    void ShowGridBk(int show) { m_showGridBk = show; }
    double GetRadiusValue(double v) const;
    VecFloat2 ViewPoint(double angle, double v) const;
    POINT ViewPointRound(double angle, double v) const;
    // The rings through p: a circle (polar) or a polygon (radar) through the point's distance.
    void OnPaintCrossLine(ISurface* surface, RECT* dirty, POINT p, LineStyle* style, const GColor& colour);
    // The degrees as a label beyond the outline, clockwise from the top; the other arguments
    // are not read.
    void OnPaintAxisDataLabel(ISurface* surface, double degrees, const char* text, int len, unsigned long colour);

    int GetRadarStyle() const { return m_style; }
    int GetMajors() const { return m_majors; }
    int GetThetaMajor() const { return m_majorTheta; }
    double GetAngleStart() const { return m_angleStart; }
    POINT GetCenterPixel() const { return m_centrePixel; }
    POINT GetCrossLinePoint() const { return m_crossPoint; }
    // The outline's radius in pixels.
    int RadiusPixels() const;

private:
    // The end of the spoke at t degrees (0 at the top, clockwise) at radius r.
    VecFloat2 spokePoint(double degrees, double r) const;
    void addPolygon(GPathStorage& path, double r) const;
    void paintGrid(ISurface* surface);
    void paintRadialScale(ISurface* surface, int S);
    void drawBarRing(ISurface* surface, const DrawBarInfo* bar);
    int hitBar(const DrawBarInfo* bar) const;
    int barInView(const DrawBarInfo* bar) const;
    void resetCrossLine(IEventHandler* host);
    void onPointer(IEventHandler* host, POINT p);

    int32_t m_style = RadarStylePolar;
    POINT m_centrePixel{0, 0};
    double m_cx = 0.3, m_cy = 0.5;
    double m_radius = 160;
    int32_t m_majorTheta = 12;
    double m_angleStart = 0;  // kept for callers; the drawing does not turn by it
    double m_min = 0, m_span = 100;
    int32_t m_majors = 5;
    int32_t m_tickLength = 8;
    int32_t m_majorPos = TickMark_Cross;  // kept for callers
    POINT m_crossPoint{-1, -1};
    int32_t m_showCrossLine = 1;
    int32_t m_showGrid = 1;
    int32_t m_showGridBk = 1;
};

}  // namespace TNC
