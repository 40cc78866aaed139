// Three-part compositions on an equilateral triangle: three linear axes run around its sides
// (A from the lower left up to the top, B along the bottom from right to left, C from the top
// down to the lower right). A point (a, b) lies a along A and 100 - a - b back along B. The
// triangle paints its grid, the three axes, their titles and cross lines to the pointer.
#pragma once

#include "chart/LinearAxis.h"
#include "function/XMLItem.h"  // SizeMode

#include <cstdint>

namespace TNC {

class TernaryAxis : public CChartAxis {
    UI_DECLARE_RUNTIME_CLASS(TernaryAxis)

public:
    TernaryAxis();

    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double* h) override;
    int IsInPath(double, double) override { return 1; }
    double GetCoordinateWeight(double w) override { return m_axes[1].GetCoordinateWeight(w); }
    int IsCartesianSystem() override { return 1; }
    void OnCalcAxisPosition(RECT rc) override;
    void OnPaintChartBackground(ISurface* surface, RECT* dirty) override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    void OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double a, double b, LineStyle* style,
                               const GColor& colour) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnTranslateLanguage() override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    const char* GetAxisTypeId() override { return "TernaryAxis"; }

    void SetRadius(int radius);
    // SizeMode_Percent: percent of half the diagram's smaller side; anything else fixed points.
    void SetRadiusMode(SizeMode mode) { m_radiusMode = mode; }
    void SetlayoutCenter(double cx, double cy);
    void ShowCorssLine(int show) { m_showCrossLine = show; }
    // b is taken as 100 - a when a + b passes 100.
    VecFloat2 ViewPoint(double a, double b) const;
    POINT ViewPointRound(double a, double b) const;
    void OnPaintAxisGridLine(ISurface* surface, RECT* dirty);
    void OnPaintCrossLine(ISurface* surface, RECT* dirty, POINT p, LineStyle* style, const GColor& colour);

    // 0 A, 1 B, 2 C.
    LinearAxis& Axis(int i) { return m_axes[i < 0 ? 0 : i > 2 ? 2 : i]; }
    const TnStringA& GetText(int i) const { return m_texts[i < 0 ? 0 : i > 2 ? 2 : i]; }
    // 0 top, 1 lower left, 2 lower right.
    POINT Vertex(int i) const { return m_vertices[i < 0 ? 0 : i > 2 ? 2 : i]; }
    POINT GetCrossLinePoint() const { return m_crossPoint; }

private:
    void resetCrossLine(IEventHandler* host);

    LinearAxis m_axes[3];
    POINT m_vertices[3] = {};
    TnStringA m_texts[3];
    double m_cx = 0.5, m_cy = 0.6;
    double m_radius = 80;
    int32_t m_radiusMode = SizeMode_Percent;
    int32_t m_showCrossLine = 1;
    POINT m_crossPoint{-1, -1};
};

}  // namespace TNC
