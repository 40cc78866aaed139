// What every axis shares: the label text (precision, scientific form, prefix, suffix, trailing
// zeros, caller hooks), the colour set and its theme defaults, grid switches, the label font and
// the in-place value editor. Concrete axes derive from it and answer their own class names.
#pragma once

#include "chart/CChartCoordinate.h"
#include "foundation/PenType.h"
#include "foundation/StringBuffer.h"
#include "foundation/StrtodC.h"
#include "framework/MouseDragHelper.h"

namespace TNC {

class CControlUI;
class GFont;

// Keys of the axis colours, in storage order.
enum AxisColorIndex : int {
    AxisColorAxis = 0,
    AxisColorTickMinor,
    AxisColorTickMajor,
    AxisColorText,
    AxisColorGridLine,
    AxisColorCrossLine,
    AxisColorBack,
    AxisColorInterval,
    AxisColorScroll,
    AxisColorCount,
};

class CChartAxis : public CChartCoordinate, public VisibleProperty {
    UI_DECLARE_RUNTIME_CLASS(CChartAxis)

public:
    using LabelFunc = void (*)(BasicStringBufferA&, double);
    using LabelValueFunc = void (*)(double&);

    // Labels drawn with more digits than this are cut to it: a layout file's precision never
    // asks the formatter for a huge text.
    static constexpr int kMaxLabelDigits = kMaxFormatDigits;

    CChartAxis();

    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    void OnTranslateLanguage() override;
    virtual const char* GetAxisTypeId() { return "CChartAxis"; }
    virtual void Swap() {}

    // The label of a value: sign pad, prefix, number, suffix; a label function replaces it all.
    void GetAxisLabelTickText(BasicStringBufferA& out, double value);

    // Borrowed; expected to be the toolkit's single-line edit.
    CControlUI* GetEditUI() const { return m_editor; }
    void SetEditUI(CControlUI* editor) { m_editor = editor; }
    int GetEditingEnd() const { return m_editingEnd; }
    int IsShowGridFill() const { return m_showGridFill; }
    int IsShowGridLine() const { return m_showGridLine; }
    void SetGridStyle(int fill, int line)
    {
        m_showGridFill = fill;
        m_showGridLine = line;
    }
    // Stored without alpha.
    void SetAxisColor(const GColor& colour) { m_colours[AxisColorAxis] = colour.ToABGR(); }
    uint32_t GetAxisColorAt(AxisColorIndex index) const { return m_colours[index]; }
    void SetAxisColorAt(AxisColorIndex index, uint32_t packed) { m_colours[index] = packed; }
    int GetDecimalPrecision() const { return m_precision; }
    // A negative precision stores 0.
    void SetDecimalPrecision(int precision) { m_precision = precision < 0 ? 0 : precision; }
    // Borrowed; null draws with the surface's font.
    GFont* GetFont() const { return m_font; }
    void SetFont(GFont* font) { m_font = font; }
    PenType GetGridLineType() const { return m_gridLineType; }
    void SetGridLineType(PenType type) { m_gridLineType = type; }
    double GetLabelOffset() const { return m_labelOffset; }
    void SetLabelOffsetRelativeToMajortick(double offset) { m_labelOffset = offset; }
    const TnStringA& GetLabelPrefix() const { return m_prefix; }
    const TnStringA& GetLabelSuffix() const { return m_suffix; }
    void SetLabelPrefix(TnStringA prefix) { m_prefix = prefix; }
    void SetLabelSuffix(TnStringA suffix) { m_suffix = suffix; }
    void SetScientificLabel(int on) { m_scientific = on; }
    void SetAlignSign(int on) { m_alignSign = on; }
    void SetClearLastZero(int on) { m_clearLastZero = on; }
    void SetTranformAxisLabelFunc(LabelFunc func) { m_labelFunc = func; }
    void SetTranformAxisLabelValueFunc(LabelValueFunc func) { m_labelValueFunc = func; }
    int IsNeedCalcDataScreenPoint() const { return m_recalcScreenPoints; }
    void SetReCalcDataScreenPoint(int on) { m_recalcScreenPoints = on; }
    // The seven theme-driven colours of that theme; text and scroll colours stay.
    void ChangeCChartAxisTheme(int theme);

protected:
    // Where the first and the last label were drawn (filled by the axes that draw labels).
    VecFloat2 m_startLabelCorners[4];
    VecFloat2 m_endLabelCorners[4];
    int32_t m_editingEnd = -1;  // -1 none, 0 the start value, 1 the end value

private:
    void applyColours(const char* text);
    void applyEditor(const TnStringA& value, ICoordList* list);

    int m_showGridFill = 1;
    int m_showGridLine = 1;
    int m_recalcScreenPoints = 0;
    TnStringA m_prefix;
    TnStringA m_suffix;
    int32_t m_precision = 0;
    int m_scientific = 0;
    int m_alignSign = 0;
    int m_clearLastZero = 0;
    double m_labelOffset = 0;
    GFont* m_font = nullptr;
    uint32_t m_colours[AxisColorCount] = {};
    PenType m_gridLineType = PenType(4);
    LabelFunc m_labelFunc = nullptr;
    LabelValueFunc m_labelValueFunc = nullptr;
    CControlUI* m_editor = nullptr;
};

}  // namespace TNC
