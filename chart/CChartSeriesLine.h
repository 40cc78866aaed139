// The line series: its point elements joined by a polyline, a staircase or a smoothed curve,
// optionally stroked with an image pattern over a drop shadow, with a marker at every point and
// a text at the last one. The attached series also draws a line through two vectors of numbers
// the host owns (x values, and y values read from a rotating start position).
#pragma once

#include "chart/CChartSeries.h"
#include "chart/ColumnDecimator.h"
#include "graphics/GStyleMarkShape.h"
#include "graphics/ShadowInfo.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TNC {

class CChartCoordinate;
class GImage;

class CChartSeriesLine : public CChartSeriesContain, public GStyleMarkShape, public GStyleLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesLine)

public:
    CChartSeriesLine() = default;

    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    void OnParseItemData(XMLItemA* item, ICoordList* list) override;

    // Offsets, blurs and spreads in the order of GShadowContain::AddShadow; never inset.
    void SelectShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY, GColor colour);
    ShadowInfo* GetLineShadow() const { return m_shadow.get(); }
    void SetLinePatternImage(GImage* image) { m_pattern = image; }
    // Every element gets a whole random value in low .. high as its second value; high below
    // low does nothing.
    void UpdateRandomData(double low, double high);
    const TnStringA& GetText() const { return m_text; }

protected:
    // The line through the elements' pixel points.
    void OnPaintTypeLines(ISurface* surface, const RECT& clip);
    // Strokes the path as the pen says (pattern, or shadow then line).
    void strokePath(ISurface* surface, GPathStorage& path, bool withEffects);
    // Draws the line through the points feed gives the ColumnDecimator it is handed, within
    // clip: a dense line as bars where they draw what the stroke draws (a solid pen without
    // pattern or shadow, not smoothed), else the decimated path stroked.
    template <class Feed>
    void strokeDecimated(ISurface* surface, const RECT& clip, bool withEffects, Feed&& feed)
    {
        ColumnDecimator line(size_t(std::max<LONG>(0, clip.right - clip.left)) + 2);
        feed(line);
        if (line.Dense() && barsDrawLikeStroke(withEffects)) {
            fillBars(surface, clip, line);
            return;
        }
        GPathBigPointStorage path;
        line.ToPath(path);
        strokePath(surface, path, withEffects);
    }
    bool barsDrawLikeStroke(bool withEffects) const;
    void paintText(ISurface* surface, float x, float y);
    // The streaming series' data: point j is (x[j], offset + y[(first + j) modulo n]). rounded:
    // text and markers at rounded pixels (else truncated, one marker a column). afterMarker, when
    // given, runs after each marker with j, the y index and the marker's pixel point.
    struct StreamData {
        const std::vector<double>* x;
        const std::vector<double>* y;
        size_t first;
        double offset;
        bool rounded;
        bool xSorted;
    };
    template <class AfterMarker>
    void paintStream(ISurface* surface, const RECT& clip, RECT* dirty, CChartCoordinate* coordinate,
                     const StreamData& data, AfterMarker&& afterMarker);

private:
    void fillBars(ISurface* surface, const RECT& clip, const ColumnDecimator& line);
    void parseLineFormula(XMLItemA* item, ICoordList* list);
    void applyShadowText(const TnStringA& value);

    GImage* m_pattern = nullptr;
    std::unique_ptr<ShadowInfo> m_shadow;
    TnStringA m_text;
    GColor m_textColour{0, 0, 0, 255};
};

class CChartSeriesAttachLine : public CChartSeriesLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesAttachLine)

public:
    CChartSeriesAttachLine() = default;
    CChartSeriesAttachLine(CChartCoordinate* coordinate, std::vector<double>& x, std::vector<double>& y)
    {
        Attach(coordinate, x, y);
    }

    void Attach(CChartCoordinate* coordinate, std::vector<double>& x, std::vector<double>& y)
    {
        m_coordinate = coordinate;
        AttachValue(x, y);
    }
    void AttachValue(std::vector<double>& x, std::vector<double>& y)
    {
        m_x = &x;
        m_y = &y;
    }
    void SetV2StartPos(int position) { m_start = position; }
    int GetV2StartPos() const { return m_start; }

    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

private:
    std::vector<double>* m_x = nullptr;
    std::vector<double>* m_y = nullptr;
    int m_start = 0;
    CChartCoordinate* m_coordinate = nullptr;
};

}  // namespace TNC
