// The samples a chart legend shows beside a series name: a line drawn with the series' pen and a
// mark drawn with its mark shape.
#pragma once

#include "foundation/VecMatrix.h"
#include "graphics/GPenInfo.h"
#include "graphics/GStyleMarkShape.h"
#include "uicontrol/CNodeData.h"

namespace TNC {

// A line between two points given relative to the rectangle (0 left or top, 1 right or bottom);
// by default a horizontal line through the middle.
class CNodeDataLegendLine : public GPenInfo, public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataLegendLine)

    CNodeDataLegendLine() = default;
    CNodeDataLegendLine(const VecFloat2& first, const VecFloat2& second) : m_first(first), m_second(second) {}

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    // "pt1", "pt2" ("x,y"), otherwise the pen's names; every name then also goes to the base.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    VecFloat2 m_first{0.0f, 0.5f};
    VecFloat2 m_second{1.0f, 0.5f};
};

// The mark shape, filled and outlined, at the rectangle's centre.
class CNodeDataLegendMark : public GStyleMarkShape, public CNodeData {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataLegendMark)

    CNodeDataLegendMark() { SetMarkStyle(MarkShapeTriangle); }

    void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                        PathTransInfo* trans) override;
    // The mark shape's names, then the base's.
    void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value) override;
};

}  // namespace TNC
