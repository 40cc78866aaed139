// Statistical summaries in a plane: a box-and-whisker figure from five values, a candlestick
// (or an open-high-low-close bar) from four, and a range bar between two values whose drawing
// and hit test belong to its coordinate system. Box plots and candles take their colours from
// named styles of the resource registry; without one they draw nothing but still answer hit
// and view tests.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartElement.h"
#include "graphics/ChartStyles.h"

#include <memory>

namespace TNC {

class CCoordinateAffine;

// What box plots and candles share: a figure over x .. x + weight in a plane, hovered while the
// pointer's x lies over it.
class CChartEleSpan : public CChartElement {
public:
    int IsVaild() override { return m_coordinate != nullptr; }
    // Pointer moves set the hover bit (and the plane's hit state); the base's answer is returned.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    CChartEleSpan() = default;
    CChartEleSpan(CCoordinateAffine* coordinate, double x, double weight)
        : m_coordinate(coordinate), m_x(x), m_weight(weight)
    {
    }
    // "Coord", "x", "weight" and "end"; false for other names.
    bool ShellSpanAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list);
    // Extends both axes over the figure's values.
    virtual void announceRange() = 0;

    CCoordinateAffine* m_coordinate = nullptr;
    double m_x = 0, m_weight = 0;
};

class CChartEleBoxPlot : public CChartEleSpan {
    UI_DECLARE_RUNTIME_CLASS(CChartEleBoxPlot)

public:
    CChartEleBoxPlot() = default;
    // Extends the x axis to x, then announces the figure's range.
    CChartEleBoxPlot(std::shared_ptr<BoxPlotStyle> style, CCoordinateAffine* coordinate, double x, double weight,
                     double min, double q1, double median, double q3, double max);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // 0 min, 1 q1, 3 q3, 4 max, any other the median; all at the centre line.
    VecFloat2 GetLogicPoint(int index) override;
    int IsViewportArea() override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    const std::shared_ptr<BoxPlotStyle>& GetStyle() const { return m_style; }

private:
    void announceRange() override;

    std::shared_ptr<BoxPlotStyle> m_style;
    double m_min = 0, m_q1 = 0, m_median = 0, m_q3 = 0, m_max = 0;
};

class CChartEleCandles : public CChartEleSpan {
    UI_DECLARE_RUNTIME_CLASS(CChartEleCandles)

public:
    CChartEleCandles() = default;
    CChartEleCandles(std::shared_ptr<CandlesStyle> style, CCoordinateAffine* coordinate, double x, double weight,
                     double low, double high, double open, double close);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    // 1 high, 2 open, 3 close, 4 middle of low and high, 5 middle of the body, any other low.
    VecFloat2 GetLogicPoint(int index) override;
    int IsViewportArea() override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    const std::shared_ptr<CandlesStyle>& GetStyle() const { return m_style; }

private:
    void announceRange() override;
    void paintSticks(ISurface* surface, uint32_t body);
    void paintBars(ISurface* surface, uint32_t body);

    std::shared_ptr<CandlesStyle> m_style;
    double m_low = 0, m_high = 0, m_open = 0, m_close = 0;
};

class CChartEleRangeBar : public CChartElement {
    UI_DECLARE_RUNTIME_CLASS(CChartEleRangeBar)

public:
    CChartEleRangeBar() = default;
    // Extends the first axis to x and x + weight; the value axis is left as it is.
    CChartEleRangeBar(CChartCoordinate* coordinate, double x, double weight, double base, double range,
                      const GColor& colour);

    void DoPaintElement(ISurface* surface, const GColor& colour, const RECT& clip, RECT* dirty) override;
    int IsViewportArea() override;
    int IsVaild() override { return m_coordinate != nullptr; }
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellElementAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    double BaseValue() const { return m_base; }
    double Value() const { return m_range; }
    void SetRangeBaseValue(double v) { m_base = v; }
    void SetRangeValue(double v) { m_range = v; }
    void SetColor(GColor colour) { m_colour = colour; }
    int IsSwapped() const { return m_swap; }

private:
    void extendRange();
    DrawBarInfo barInfo();

    CChartCoordinate* m_coordinate = nullptr;
    double m_x = 0, m_weight = 0, m_base = 0, m_range = 0;
    GColor m_colour{0x124578u, 255};
    int m_swap = 0;
};

}  // namespace TNC
