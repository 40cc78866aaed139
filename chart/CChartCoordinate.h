// The base of every chart coordinate system: it maps data values to view pixels (as a path
// transform, so the surface maps any path drawn through it), owns the diagram rectangle the
// chart view lays out, remembers the pointer for the elements' hit tests, paints in two passes
// around the series and answers the chart messages. The base is the identity in pixel space.
#pragma once

#include "chart/ICoordList.h"
#include "foundation/TnString.h"
#include "foundation/VecMatrix.h"
#include "framework/RuntimeInfo.h"
#include "graphics/GColor.h"
#include "graphics/GPathStorage.h"
#include "graphics/SurfaceTypes.h"
#include "win32/WinTypes.h"

#include <cstdint>

namespace TNC {

class GBrushGradient;
class IEventHandler;
class ISurface;

// How a pair of numbers is read: 1 a fraction 0..1 of the diagram rectangle, anything else a
// value in pixels from its top left.
enum AxisValueTransModel : int32_t {
    AxisValueTransValue = 0,
    AxisValueTransPercent = 1,
};

// A bar a range-bar element hands its coordinate system: x .. x + weight across, base ..
// base + range along; swap exchanges the two dimensions. State bit 0x4: hovered.
struct DrawBarInfo {
    double x = 0;
    double weight = 0;
    double base = 0;
    double range = 0;
    GColor colour;
    uint32_t state = 0;
    int32_t swap = 0;
};

// A plain value record for hosts; nothing in the chart family reads it.
struct GTickMarksStyle {
    int32_t length;
    int32_t width;
    uint32_t colour;
    int32_t style;
};

// Scale modes of GetCoordinateWeight.
enum CoordinateWeightMode : int32_t {
    WeightModeFixed = 0,
    WeightModeWidthPercent = 1,
    WeightModeHeightPercent = 2,
    WeightModeAxis1 = 3,
    WeightModeAxis2 = 4,
};

// Coordinate flags.
enum : uint32_t {
    CoordinateNoPlotPan = 0x1,  // a two-axis plane does not pan when its plot is dragged
};

class CChartCoordinate : public PathTransform {
    UI_DECLARE_RUNTIME_ROOT(CChartCoordinate, RuntimeHierarchy::ChartCoordinate)

public:
    CChartCoordinate() = default;
    ~CChartCoordinate() override = default;
    CChartCoordinate(const CChartCoordinate&) = delete;
    CChartCoordinate& operator=(const CChartCoordinate&) = delete;

    // Path transform: the identity here.
    void Transform(double* x, double* y) override;
    void TransformFloat(float* x, float* y) override;
    void Transform2x2(double* w, double* h) override;
    int IsInPath(double x, double y) override;
    double GetCoordinateWeight(double w) override;
    int IsCartesianSystem() override { return 1; }

    // The chart view drops a system that answers 0 after its attributes.
    virtual int IsVaild() { return 1; }
    virtual POINT GetCurHitPos() { return m_hitPos; }
    virtual RECT RectDiagram() { return m_diagram; }
    // A view pixel to values; the base gives the pixel itself.
    virtual void GetCoordinateValue(int x, int y, double* out, int count);
    virtual void OnCalcAxisPosition(RECT rc);
    virtual void OnTranslateLanguage() {}
    // Before the series; area is the painted part of the control.
    virtual void OnPaintChartBackground(ISurface*, RECT*) {}
    // After the series: axes, labels, scroll bars.
    virtual void OnPaintChart(ISurface*, RECT*) {}
    virtual void OnPaintChartCrossLine(ISurface*, RECT*, double, double, LineStyle*, const GColor&) {}
    virtual int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam);
    virtual VecFloat2 ViewIntSizeByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my);
    virtual VecFloat2 ViewIntPointByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my);
    virtual int IsViewportAreaByValueTrans(double a, double b, AxisValueTransModel mx, AxisValueTransModel my);
    // The newest position announced, or 0 while none was.
    virtual double GetAxisNewTimePos(int which);
    virtual void GetDataRange(int, double&, double&) {}
    // When Transform is affine, its map: px = m[0] + m[1] x + m[2] y, py = m[3] + m[4] x + m[5] y,
    // and 1; else 0. Series mapping many points take it once a paint.
    virtual int GetAffineMap(double (&m)[6]);
    virtual void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list);

    const TnStringA& GetAxisName() const { return m_name; }
    void SetAxisNameText(const TnStringA& name) { m_name = name; }
    POINT CoordinateCenterPoint() const { return m_centre; }
    void SetCoordinateCenterPoint(LONG x, LONG y) { m_centre = POINT{x, y}; }
    int GetCoordHitState() const { return m_hitState; }
    void SetCoordHitState(int state) { m_hitState = state; }
    int GetWeightMode() const { return m_weightMode; }
    void SetWeightMode(int mode) { m_weightMode = mode; }
    // clear 0 sets the bits, anything else clears them.
    void ModifyCoordinateFlags(uint32_t bits, uint32_t clear);
    uint32_t IsHasCoordinateFlags(uint32_t bits) const { return m_flags & bits; }
    // Borrowed; told the diagram rectangle on layout.
    GBrushGradient* GetAxisColorMapGradient() const { return m_colorMap; }
    void SetAxisColorMapGradient(GBrushGradient* gradient) { m_colorMap = gradient; }
    VecFloat2 GetPointFromPercent(double fx, double fy) const;

    // The bar messages' work in the pixel space of this system's transform.
    void DrawBarStyle(ISurface* surface, DrawBarInfo* bar);
    int HittestBar(DrawBarInfo* bar);
    int IsVisibleView(DrawBarInfo* bar);

protected:
    // Reads a number attribute the way every chart item does: arithmetic allowed.
    static double ToNumber(const TnStringA& value) { return value.tofloat(true); }

    TnStringA m_name;
    RECT m_diagram{0, 0, 0, 0};
    POINT m_centre{0, 0};
    POINT m_hitPos{0, 0};
    int32_t m_weightMode = WeightModeFixed;
    uint32_t m_flags = 0;
    int32_t m_hitState = 0;
    GBrushGradient* m_colorMap = nullptr;
    double m_newestPos = -1.7976931348623157e308;  // none

private:
    // The four corners of a bar, exchanged when it is swapped.
    static void BarCorners(const DrawBarInfo& bar, double (&xs)[4], double (&ys)[4]);
};

// Values to pixels through a system, for many points: its affine map when it has one (a
// multiply-add a point), else its Transform.
class PixelMap {
public:
    explicit PixelMap(CChartCoordinate& coordinate)
        : m_coordinate(coordinate), m_affine(coordinate.GetAffineMap(m) != 0)
    {
    }
    void operator()(double x, double y, double& px, double& py) const
    {
        if (m_affine) {
            px = m[0] + m[1] * x + m[2] * y;
            py = m[3] + m[4] * x + m[5] * y;
            return;
        }
        px = x;
        py = y;
        m_coordinate.Transform(&px, &py);
    }
    bool IsAffine() const { return m_affine; }

    double m[6] = {};  // as GetAffineMap gives it, when affine

private:
    CChartCoordinate& m_coordinate;
    bool m_affine;
};

}  // namespace TNC
