// Series: named, numbered groups of chart content the chart view paints and relays messages
// to. CChartSeries is the base (visibility, the data-label record it lends its elements,
// shadows); CChartSeriesContain holds an ordered list of chart elements, builds them from
// layout items (formula items included), paints them once per shadow and then plainly, and
// flattens their data points into a path for other chart parts.
#pragma once

#include "chart/CChartElement.h"
#include "chart/ICoordList.h"
#include "framework/MouseDragHelper.h"
#include "framework/RuntimeInfo.h"
#include "function/XMLItem.h"
#include "graphics/GPenInfo.h"
#include "graphics/GShadowContain.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TNC {

class GPathStorage;
class IEventHandler;
class ISurface;

// A text and two numbers, for hosts.
struct ChartDataPoint {
    ChartDataPoint(double first, double second, const char* label) : text(label ? label : ""), x(first), y(second) {}
    TnStringA text;
    double x;
    double y;
};

class CChartSeries : public VisibleProperty, public CChartDataLabel {
    UI_DECLARE_RUNTIME_ROOT(CChartSeries, RuntimeHierarchy::ChartSeries)

public:
    CChartSeries() = default;
    virtual ~CChartSeries() = default;
    CChartSeries(const CChartSeries&) = delete;
    CChartSeries& operator=(const CChartSeries&) = delete;

    virtual void OnTranslateLanguage() {}
    // clip is the view's chart rectangle (the control rectangle for unclipped series); dirty may
    // be null.
    virtual void OnPaintSeries(ISurface*, const RECT&, RECT*) {}
    virtual int OnNotifyMessage(IEventHandler*, UINT, WPARAM, LPARAM) { return 0; }
    virtual void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list);
    virtual void OnParseItemData(XMLItemA*, ICoordList*) {}
    virtual CChartElement* FindChartElement(const char*) { return nullptr; }

    uint32_t SeriesID() const { return m_id; }
    void SetSeriesID(uint32_t id) { m_id = id; }
    const char* SeriesName() const { return m_name.c_str(); }
    void SetSeriesName(const char* name) { m_name = name ? name : ""; }
    GShadowContain& GetShadows() { return m_shadows; }

private:
    TnStringA m_name;
    uint32_t m_id = 0;
    GShadowContain m_shadows;
};

class CChartSeriesContain : public CChartSeries {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesContain)

public:
    using ElementPtr = std::shared_ptr<CChartElement>;

    // Elements a formula item may make; more are cut with a log line.
    static constexpr int kMaxFormulaElements = 100000;

    CChartSeriesContain() = default;

    void OnTranslateLanguage() override;
    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    // Every element sees the message; the answers are or-ed.
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnParseItemData(XMLItemA* item, ICoordList* list) override;
    // Exact case.
    CChartElement* FindChartElement(const char* name) override;

    // Keeps only a valid element; lends it the series' label record when it has none.
    void Add(ElementPtr element);
    // Before index, 0 <= index < Size(); no validity test.
    void Insert(int index, ElementPtr element);
    // fromEnd: 0 is the last, -1 the one before. Empty out of range.
    ElementPtr At(int index, int fromEnd) const;
    // Nothing for an index out of range or a negative count; the count is cut at the end.
    void Delete(int index, int count);
    void Clear() { m_elements.clear(); }
    int Size() const { return int(m_elements.size()); }
    const std::vector<ElementPtr>& Elements() const { return m_elements; }
    void MoveFirstEleToEnd();
    // Appends the second coordinate of each element's logical point index.
    void GetValueY(std::vector<double>& out, int index);
    int GetFirstVisibleEleIndex() const;
    int GetVisibleEleEnd(int from) const;
    // Appends the elements' logical points (data values) joined as mode asks.
    void ConvToPath(GPathStorage* path, LineMode mode, int reverse, int index);
    // The formula "value" of item at the points "linespace" (start, end, count) asks, at most
    // kMaxFormulaElements of them (more are cut with a log line); add may stop early by answering
    // false.
    static void SampleFormula(XMLItemA* item, const std::function<bool(double x, double y)>& add);

protected:
    // One element of class from the attributes of item, "end" and its children; then Add.
    void parseElement(XMLItemA* item, ICoordList* list);
    // Elements from a formula over a range of x.
    void parseFormula(XMLItemA* item, ICoordList* list);

    std::vector<ElementPtr> m_elements;
};

}  // namespace TNC
