// Coordinate systems built on linear axes: a plane spanned by an x and a y axis (not
// necessarily perpendicular), a wrapper that reads either coordinate as a fraction of the
// diagram, and marks placed along one axis with an offset across it. The axes are borrowed
// from the same chart view.
#pragma once

#include "chart/LinearAxis.h"

namespace TNC {

// Maps chart values onto a plane through two LinearAxis pointers, keeping beside them three
// vectors, four corner points and the state of a cross line and a mouse press.
class CCoordinateAffine : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(CCoordinateAffine)

public:
    CCoordinateAffine();
    // The first axis is made horizontal, the second vertical.
    CCoordinateAffine(LinearAxis* x, LinearAxis* y);

    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double* h) override;
    int GetAffineMap(double (&m)[6]) override;
    int IsInPath(double x, double y) override;
    double GetCoordinateWeight(double w) override;
    // Nonzero only while both axis pointers are non-null; either one alone is not enough.
    int IsVaild() override { return m_x && m_y; }
    RECT RectDiagram() override;
    void GetCoordinateValue(int px, int py, double* out, int count) override;
    void OnCalcAxisPosition(RECT rc) override;
    void OnPaintChartBackground(ISurface* surface, RECT* dirty) override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    void OnPaintChartCrossLine(ISurface* surface, RECT* dirty, double x, double y, LineStyle* style,
                               const GColor& colour) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    VecFloat2 ViewIntSizeByValueTrans(double w, double h, AxisValueTransModel mx, AxisValueTransModel my) override;
    VecFloat2 ViewIntPointByValueTrans(double x, double y, AxisValueTransModel mx, AxisValueTransModel my) override;
    int IsViewportAreaByValueTrans(double x, double y, AxisValueTransModel mx, AxisValueTransModel my) override;
    double GetAxisNewTimePos(int which) override;
    void GetDataRange(int which, double& min, double& max) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // Returns the stored pointer as is, which may be null; IsVaild tells whether both are set.
    LinearAxis* AxisX() const { return m_x; }
    LinearAxis* AxisY() const { return m_y; }
    VecFloat2 ViewPoint(double x, double y) const;
    POINT ViewPointRound(double x, double y) const;
    int IsViewportArea(double x, double y) const;
    // Inside the parallelogram of the two axes.
    int WithinView(POINT p) const;
    void SwapAxis(int swap);
    // Only stores the flag, which starts at 1; nothing is repainted or recalculated here.
    void ShowCorssLine(int show) { m_showCrossLine = show; }
    // Returns the stored point as is; it starts at (-1, -1).
    POINT GetCrossLinePoint() const { return m_crossPoint; }
    VecFloat2 GetXOtherVector() const { return m_xOther; }
    VecFloat2 GetYOtherVector() const { return m_yOther; }
    VecFloat2 GetOrigin() const { return m_origin; }
    void OnPaintBackX(ISurface* surface, double a, double b, GColor colour);
    void OnPaintBackY(ISurface* surface, double a, double b, GColor colour);

private:
    // Both axes, the y axis first.
    void toBothAxes(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam);
    RECT crossLineArea();
    void onMouseMove(IEventHandler* host, WPARAM wparam, POINT p);

    // Not owned: the class declares no destructor, so the pointed-to axis is never deleted here.
    LinearAxis* m_x = nullptr;
    LinearAxis* m_y = nullptr;
    VecFloat2 m_xOther;
    VecFloat2 m_yOther;
    VecFloat2 m_origin;
    // Zero-filled, so all four start at (0, 0).
    POINT m_corners[4] = {};
    int m_showCrossLine = 1;
    POINT m_crossPoint{-1, -1};
    POINT m_anchor{0, 0};
    int m_pressHitState = 0;
};

// Holds another coordinate and an AxisValueTransModel for each direction; IsVaild returns 1 even
// while the wrapped pointer is null.
class CCoordinateAffineTrans : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(CCoordinateAffineTrans)

public:
    CCoordinateAffineTrans() = default;
    // Stores the pointer without taking ownership: no destructor is declared, so the wrapped
    // coordinate is never deleted here and stays with whoever created it.
    CCoordinateAffineTrans(CChartCoordinate* wrapped, AxisValueTransModel mx, AxisValueTransModel my)
        : m_wrapped(wrapped), m_modeX(mx), m_modeY(my)
    {
    }

    // Replaces both modes at once and does nothing else; no layout or repaint is triggered from
    // here.
    void SetAxisValueTransModel(AxisValueTransModel mx, AxisValueTransModel my)
    {
        m_modeX = mx;
        m_modeY = my;
    }
    AxisValueTransModel GetModeX() const { return m_modeX; }
    AxisValueTransModel GetModeY() const { return m_modeY; }
    CChartCoordinate* GetWrapped() const { return m_wrapped; }

    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double* h) override;
    int IsInPath(double x, double y) override;
    double GetCoordinateWeight(double w) override;
    double GetAxisNewTimePos(int which) override;
    void GetDataRange(int which, double& min, double& max) override;
    RECT RectDiagram() override;
    int IsVaild() override { return 1; }
    void GetCoordinateValue(int px, int py, double* out, int count) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

private:
    CChartCoordinate* m_wrapped = nullptr;
    // Both modes start as AxisValueTransValue in a default-constructed object.
    AxisValueTransModel m_modeX = AxisValueTransValue;
    AxisValueTransModel m_modeY = AxisValueTransValue;
};

// Built over a single LinearAxis rather than a pair; every point counts as inside its path, and
// IsVaild depends only on that axis being non-null.
class CCoordinateAxisSketchTrans : public CChartCoordinate {
    UI_DECLARE_RUNTIME_CLASS(CCoordinateAxisSketchTrans)

public:
    CCoordinateAxisSketchTrans() = default;
    // explicit, so a LinearAxis pointer never converts to this coordinate implicitly; the axis is
    // not owned, as no destructor is declared.
    explicit CCoordinateAxisSketchTrans(LinearAxis* axis) : m_axis(axis) {}

    LinearAxis* GetAxis() const { return m_axis; }

    void Transform(double* x, double* y) override;
    void Transform2x2(double* w, double* h) override;
    int IsInPath(double, double) override { return 1; }
    int IsVaild() override { return m_axis != nullptr; }
    double GetCoordinateWeight(double w) override;
    void GetCoordinateValue(int px, int py, double* out, int count) override;
    void GetDataRange(int which, double& min, double& max) override;
    double GetAxisNewTimePos(int which) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

private:
    LinearAxis* m_axis = nullptr;
};

}  // namespace TNC
