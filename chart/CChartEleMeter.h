// Dial elements: a coloured arc or filled sector between two values, and a needle. Both place
// their points through any coordinate system's transform, normally a gauge dial whose x is a
// value and whose y is a percentage of its radius.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"

#include <cstdint>

namespace TNC {

class CChartEleMeterArc : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleMeterArc)

public:
    CChartEleMeterArc() = default;
    CChartEleMeterArc(PathTransform* transform, const GColor& colour, double cx, double cy, double r, double v1,
                      double v2, double penSize);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_transform != nullptr; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetValue(double v1, double v2)
    {
        m_v1 = v1;
        m_v2 = v2;
    }
    void GetValue(double& v1, double& v2) const
    {
        v1 = m_v1;
        v2 = m_v2;
    }
    int IsSector() const { return m_sector; }
    void SetSector(int sector) { m_sector = sector; }
    GColor GetColor() const { return m_colour; }

private:
    PathTransform* m_transform = nullptr;  // borrowed
    double m_cx = 0, m_cy = 0;
    double m_r = 0;
    double m_v1 = 0, m_v2 = 0;
    double m_penSize = 12.0;
    int m_sector = 0;
    GColor m_colour{0x124578u};
};

enum MeterPinDrawType : int32_t {
    MeterPinLine = 0,
    MeterPinTriangle = 1,
};

class CChartEleMeterPin : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleMeterPin)

public:
    CChartEleMeterPin() = default;
    CChartEleMeterPin(PathTransform* transform, const GColor& colour, double cx, double cy, double v1, double v2,
                      double pinSize, double pinWeight);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_transform != nullptr; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // The needle's tip.
    void SetValue(double v1, double v2)
    {
        m_v1 = v1;
        m_v2 = v2;
    }
    // v2 for 1, else v1.
    double GetValue(int i) const { return i == 1 ? m_v2 : m_v1; }
    void SetDrawType(MeterPinDrawType type) { m_drawType = type; }
    int GetDrawType() const { return m_drawType; }

private:
    PathTransform* m_transform = nullptr;  // borrowed
    double m_cx = 0, m_cy = 0;
    double m_v1 = 0, m_v2 = 0;
    double m_pinWeight = 0;  // the tail behind the centre, in the transform's units
    double m_pinSize = 0;    // the width in points
    GColor m_colour{0x124578u};
    int32_t m_drawType = MeterPinLine;
};

}  // namespace TNC
