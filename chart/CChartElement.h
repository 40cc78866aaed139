// The drawable items a chart series holds (points, bars, boxes, texts ...) and the value-label
// settings a series lends them. An element is a cell: it has a name, a rectangle, state bits
// (0x4 is the hover bit in charts), node data, a bound action and a compiled script.
#pragma once

#include "chart/ICoordList.h"
#include "foundation/VecMatrix.h"
#include "framework/RuntimeInfo.h"
#include "function/XMLItem.h"
#include "graphics/GColor.h"
#include "uicontrol/CNodeCell.h"

#include <cstdint>

namespace TNC {

class CircleStampBatch;
class IEventHandler;
class ISurface;

// The hover bit of an element's cell state.
constexpr ItemState ItemState_ChartHot = 0x04;

// Where and how a value label is drawn next to its element. A plain record.
class CChartDataLabel {
public:
    void ShowDataLabel(int show) { m_showLabel = show; }
    int IsShowDataLabel() const { return m_showLabel; }
    void ShowDataLabelLine(int show) { m_showLine = show; }
    int IsShowDataLabelLine() const { return m_showLine; }
    // Radians counter-clockwise from +x, with y up on screen.
    void SetDatalabelAngle(double radians) { m_angle = radians; }
    void SetDatalabelAngleDeg(double degrees) { m_angle = degrees * 3.14159265358979323846 / 180; }
    double GetDatalabelAngle() const { return m_angle; }
    // Pixels from the anchor point to the label centre.
    void SetDatalabelTextDistance(double distance) { m_distance = distance; }
    double GetDatalabelTextDistance() const { return m_distance; }
    // The colour of the leader line, frame and text.
    void SetDataLabelBgColor(uint32_t packed) { m_labelColour = packed; }
    uint32_t GetDataLabelBgColor() const { return m_labelColour; }
    // The colour point and pie elements fill their shape with.
    void SetEleColor(uint32_t packed) { m_elementColour = packed; }
    uint32_t GetEleColor() const { return m_elementColour; }

private:
    int m_showLabel = 0;
    int m_showLine = 1;
    double m_angle = 0.7853981633974483;
    double m_distance = 20.0;
    uint32_t m_labelColour = 0x12100F;
    uint32_t m_elementColour = 0x235689;
};

class CChartElement : public CNodeCell {
    UI_DECLARE_RUNTIME_ROOT(CChartElement, RuntimeHierarchy::ChartElement)

public:
    CChartElement() = default;
    ~CChartElement() override = default;

    // dirty may be null (the whole view).
    virtual void DoPaintElement(ISurface*, const GColor&, const RECT&, RECT*) {}
    // The plain paint of an element whose whole drawing is one stamped circle (or nothing) may
    // queue that circle on the series' batch instead and answer true; false: DoPaintElement
    // draws it, after the circles queued so far.
    virtual bool StampElement(CircleStampBatch&, const RECT&, RECT*) { return false; }
    virtual VecFloat2 GetPoint() { return VecFloat2(0, 0); }
    // The data point of one of the element's values.
    virtual VecFloat2 GetLogicPoint(int) { return VecFloat2(0, 0); }
    // A series paints the element only while this is non-zero.
    virtual int IsViewportArea() { return 1; }
    // A series keeps an element only when this is non-zero as it is added.
    virtual int IsVaild() { return 1; }
    virtual int GetAxisXPoint(VecFloat2&) { return 0; }
    // host is the chart view's event handler; a repaint is UIMSG_REFRESH (0, 1) to it.
    virtual int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam);
    // "name" in any case, "cmd" in exact case; other names are ignored here.
    virtual void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list);
    virtual void OnParseElementData(XMLItemA*, CControlUI*) {}
    virtual void OnTranslateLanguage();

    // Borrowed from the series; never freed here.
    CChartDataLabel* GetDataLabelInfo() const { return m_dataLabel; }
    void SetDataLabelInfo(CChartDataLabel* label) { m_dataLabel = label; }
    int IsDrawDataLabel() const { return m_dataLabel && m_dataLabel->IsShowDataLabel() ? 1 : 0; }
    // The label of an anchor point given in view pixels; nothing when its box misses clip.
    void DrawDataLabel(ISurface* surface, int x, int y, const char* text, const RECT& clip, RECT* unused);

protected:
    bool IsHot() { return (GetNodeState() & ItemState_ChartHot) != 0; }
    // Sets or clears the hover bit; true when it changed.
    bool SetHot(bool hot);
    // Asks the view for a pointer-feedback repaint.
    static void RequestRepaint(IEventHandler* host);

private:
    CChartDataLabel* m_dataLabel = nullptr;
};

}  // namespace TNC
