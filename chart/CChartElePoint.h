// A chart element standing for one data point: two values mapped to pixels through a
// coordinate system. It draws a drag handle while hovered and editable, its value label when
// the series shows labels, announces its values to the axes, and follows the mouse when an
// axis's value may be edited. The heat point draws a soft disc of a radial colour ramp.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"

namespace TNC {

class GradientColors;

// The pressed bit of a point's cell state: the left button went down on it.
constexpr ItemState ItemState_ChartPressed = 0x20;

class CChartElePoint : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartElePoint)

public:
    CChartElePoint() = default;
    // Announces both values to the coordinate system when there is one.
    CChartElePoint(CChartCoordinate* coordinate, double value1, double value2);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    VecFloat2 GetPoint() override;
    VecFloat2 GetLogicPoint(int) override { return VecFloat2(float(m_value1), float(m_value2)); }
    int IsViewportArea() override;
    int IsVaild() override { return m_coordinate != nullptr; }
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetValueOnAxis1(double v) { m_value1 = v; }
    void SetValueOnAxis2(double v) { m_value2 = v; }
    void UpdatePosition(double value1, double value2)
    {
        m_value1 = value1;
        m_value2 = value2;
    }
    // Axis 0 value 1, axis 1 value 2, any other 0.
    double GetPointAxisValue(int axis) const { return axis == 0 ? m_value1 : axis == 1 ? m_value2 : 0; }
    // The two values only; null is ignored.
    void CopyFrom(const CChartElePoint* other);
    void SetCanBeChangedByMouse(int axis, int enable);
    int GetMouseEditFlags() const { return m_editFlags; }
    CChartCoordinate* GetCoordinate() const { return m_coordinate; }
    void SetCoordinate(CChartCoordinate* coordinate) { m_coordinate = coordinate; }
    // The value label's text, "3,12.5".
    void GetLabelText(BasicStringBufferA& out) const;

protected:
    // Whether the coordinate system's hit position lies within 2 of both values.
    bool HitTest() const;
    void AnnounceValues();

    double m_value1 = 0;
    double m_value2 = 0;
    CChartCoordinate* m_coordinate = nullptr;
    int m_editFlags = 0;
};

class CChartElePointHeat : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartElePointHeat)

public:
    CChartElePointHeat() = default;
    CChartElePointHeat(CChartCoordinate* coordinate, double value1, double value2)
        : CChartElePoint(coordinate, value1, value2)
    {
    }

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    // Borrowed from the resource registry.
    void SetGradientColors(GradientColors* ramp) { m_ramp = ramp; }

private:
    double m_radius = 13.0;
    GradientColors* m_ramp = nullptr;
};

}  // namespace TNC
