// The chart control: a container that owns coordinate systems and series, builds them from
// layout items by class name, lays the systems out in a padded chart rectangle, paints in a
// fixed order (system backgrounds, clipped series, unclipped series, system foregrounds) and
// routes pointer, wheel, key, theme, language and path messages to them. Chart objects find
// each other and the shared in-place editor through its ICoordList face.
#pragma once

#include "chart/CChartCoordinate.h"
#include "chart/CChartSeries.h"
#include "chart/ICoordList.h"
#include "uicontrol/CContainLayoutUI.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CChartViewUI : public CContainLayoutUI, public ICoordList {
    UI_DECLARE_RUNTIME_CLASS(CChartViewUI)

public:
    using CoordinatePtr = std::shared_ptr<CChartCoordinate>;
    using SeriesPtr = std::shared_ptr<CChartSeries>;

    CChartViewUI();
    // Deletes the shared editor.
    ~CChartViewUI() override;

    // ICoordList
    void HandlerCChartCoordinate(UINT message, WPARAM wparam, LPARAM lparam) override;
    PathTransform* FindCChartCoordinate(const TnStringA& name) override;
    CControlUI* GetHostControlUI() override { return this; }
    // Made on first request under the view's manager; null without a manager or while the
    // edit class is not registered.
    CControlUI* GetHostEditControlUI() override;

    void AddCoordinate(CoordinatePtr coordinate);
    void AddCoordinateVector(const std::vector<CoordinatePtr>& coordinates);
    // noClip non-zero: drawn over the whole control, without the chart rectangle's clip.
    void AddSeries(SeriesPtr series, int noClip);
    void AddSeriesVector(const std::vector<SeriesPtr>& series);
    void ClearCoordinate(int refresh);
    // The clipped series only.
    void ClearSeries(int refresh);
    // which 0: clipped then unclipped; 1 clipped only; other: unclipped only.
    void GetSeries(std::vector<SeriesPtr>& out, unsigned which) const;
    const std::vector<CoordinatePtr>& GetCoordinates() const { return m_coordinates; }
    // Any case.
    CChartSeries* FindCChartSeries(const char* name);
    CChartElement* FindChartElement(const char* name);
    void SetPadding(int left, int top, int right, int bottom);
    RECT GetChartRect() const { return m_chartRect; }

    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnControlSize() override;
    int OnMouseMove(WPARAM, LPARAM) override { return 1; }
    int OnKeyDown(WPARAM, LPARAM) override { return 1; }
    int DoPaint(ISurface* surface, RECT* dirty) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    IEventHandler* host() { return static_cast<IControlUI*>(this); }
    void parseCoordinate(XMLItemA* item);
    void parseSeries(XMLItemA* item);
    // The pointer messages: systems learn the point, series under the chart rectangle are asked
    // from the one painted last, then every system sees the message.
    void SendMessageChart(UINT message, WPARAM wparam, LPARAM lparam);
    void OnTranslateLanguage();
    // The series path message; false when it answers 0 at once.
    bool convertSeriesPath(WPARAM wparam, LPARAM lparam);

    RECT m_chartRect{0, 0, 0, 0};
    int16_t m_padding[4] = {10, 10, 10, 10};  // left, right, top, bottom, in points
    std::vector<CoordinatePtr> m_coordinates;
    std::vector<SeriesPtr> m_series;
    std::vector<SeriesPtr> m_unclippedSeries;
    CControlUI* m_editor = nullptr;  // owned
};

}  // namespace TNC
