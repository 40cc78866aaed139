// Annotations of a chart: a text, an image, a legend box and a cross line placed at a value
// pair of their coordinate system (point elements), and a label with a tick marking one value
// on a linear axis.
#pragma once

#include "chart/CChartElePoint.h"
#include "graphics/SurfaceTypes.h"

namespace TNC {

class GFont;
class GImage;
class LinearAxis;

class CChartEleText : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartEleText)

public:
    CChartEleText() = default;
    CChartEleText(CChartCoordinate* coordinate, TnStringA text, double v1, double v2);

    // Format bit 0x400000 turns the text upright (a quarter turn); the colour is the series'.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetText(TnStringA text) { m_text = text; }
    const TnStringA& GetText() const { return m_text; }
    // Borrowed; null draws with the surface's current font.
    void SetFont(GFont* font) { m_font = font; }
    void SetTextFormate(unsigned format) { m_format = format; }
    unsigned GetTextFormate() const { return m_format; }
    // In points.
    void SetTextOffset(int dx, int dy) { m_offset = POINT{dx, dy}; }

private:
    TnStringA m_text;
    unsigned m_format = 5;
    GFont* m_font = nullptr;
    POINT m_offset{0, 0};
};

class CChartElementImage : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartElementImage)

public:
    CChartElementImage() = default;
    CChartElementImage(CChartCoordinate* coordinate, double v1, double v2) : CChartElePoint(coordinate, v1, v2) {}

    // The image at its own size, placed against the point by the format's alignment bits.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // Borrowed.
    void SetImage(GImage* image) { m_image = image; }
    void SetTextFormate(unsigned format) { m_format = format; }
    unsigned GetTextFormate() const { return m_format; }
    // In pixels.
    void SetTextOffset(int dx, int dy) { m_offset = POINT{dx, dy}; }

private:
    GImage* m_image = nullptr;
    unsigned m_format = 5;
    POINT m_offset{0, 0};
};

// Draw-type bits of the axis text.
enum : unsigned {
    AxisTextTickLine = 0x1,
    AxisTextLabel = 0x2,
};

class CChartEleTextLinearAxis : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleTextLinearAxis)

public:
    CChartEleTextLinearAxis() = default;
    // The text colour starts transparent: the axis's label colour.
    CChartEleTextLinearAxis(LinearAxis* axis, TnStringA text, double value);

    // Nothing while the value is outside the axis's view.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsVaild() override { return m_axis != nullptr; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetText(TnStringA text) { m_text = text; }
    void SetFont(GFont* font) { m_font = font; }
    // Alpha 0 uses the axis's label colour.
    void SetTextColor(GColor colour) { m_textColour = colour; }
    void SetDrawType(unsigned type) { m_drawType = type; }
    unsigned GetDrawType() const { return m_drawType; }

private:
    LinearAxis* m_axis = nullptr;
    double m_value = 0;
    TnStringA m_text;
    GColor m_textColour{0, 0, 0, 255};
    unsigned m_drawType = AxisTextTickLine | AxisTextLabel;
    GFont* m_font = nullptr;
};

// Alignment bits of a legend box against its anchor.
enum : uint8_t {
    LegendAlignHCenter = 0x1,
    LegendAlignRight = 0x2,
    LegendAlignVCenter = 0x4,
    LegendAlignBottom = 0x8,
};

class CChartEleLegendBox : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartEleLegendBox)

public:
    // Child items of one legend; more are dropped with a log line.
    static constexpr int kMaxItems = 1000;

    // Both start with an empty vertical list of node data as their content.
    CChartEleLegendBox();
    CChartEleLegendBox(CChartCoordinate* coordinate, double v1, double v2);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // Answers only pointer moves, and only while mouse tracking is on.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    // "element" children become node data of their "class" (text when missing or unknown),
    // "Control" children hosted controls; others are ignored.
    void OnParseElementData(XMLItemA* child, CControlUI* host) override;

    void SetBackColor(const GColor& colour) { m_back = colour; }
    void SetBorderColor(const GColor& colour) { m_border = colour; }
    // The box's size in pixels: (10, 10) without content.
    SIZE GetNodeSize(ISurface* surface);
    // The box the last paint placed (for hit tests).
    RECT BoxRect() const { return CellRect(); }
    uint8_t GetAlignment() const { return m_align; }
    void SetAlignment(uint8_t align) { m_align = align; }

private:
    uint8_t m_align = LegendAlignRight;
    int m_mouseTracking = 0;
    // Points: left, right, top, bottom.
    uint16_t m_padding[4] = {4, 4, 4, 4};
    POINT m_pointOffset{0, 0};
    GColor m_border{0x434343u, 200};
    GColor m_back{0xFFFFFFu, 160};
    int m_items = 0;
};

// Draw types of a cross line.
enum : unsigned {
    CrossLineType1 = 1,
    CrossLineType2 = 2,
};

class CChartEleCorssLine : public CChartElePoint {
    UI_DECLARE_RUNTIME_CLASS(CChartEleCorssLine)

public:
    CChartEleCorssLine() = default;
    // The colour starts transparent.
    CChartEleCorssLine(CChartCoordinate* coordinate, double v1, double v2);

    // The coordinate system draws its cross line through the point.
    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsViewportArea() override { return 1; }
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    void SetCorssLineDrawType(unsigned type) { m_drawType = type; }
    unsigned GetCorssLineDrawType() const { return m_drawType; }
    LineStyle& CrossLineStyle() { return m_style; }
    GColor GetColor() const { return m_colour; }

private:
    unsigned m_drawType = 3;
    GColor m_colour{0, 0, 0, 255};
    LineStyle m_style{PenSolid, LineCapRound, 1, 0};
};

}  // namespace TNC
