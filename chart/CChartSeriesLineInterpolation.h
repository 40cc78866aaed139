// A smooth curve through control points the user edits: a double click adds a point on the
// curve (snapped to the sample grid), a drag moves one (kept between its neighbours and inside
// the ranges), and every change runs the series' bound actions, so a host can read the curve
// back with GetInterpolationValue.
#pragma once

#include "chart/CChartSeries.h"
#include "foundation/BSpline.h"
#include "framework/ActionList.h"
#include "graphics/GStyleMarkShape.h"
#include "graphics/ShadowInfo.h"

#include <limits>
#include <memory>

namespace TNC {

class CChartCoordinate;
class GImage;

class CChartSeriesLineInterpolation : public CChartSeriesContain, public GStyleMarkShape, public GStyleLine {
    UI_DECLARE_RUNTIME_CLASS(CChartSeriesLineInterpolation)

public:
    // The curve is sampled at most this often a paint; a larger "sample-count" is cut to it.
    static constexpr int kMaxSamples = 100000;

    CChartSeriesLineInterpolation();

    void OnPaintSeries(ISurface* surface, const RECT& clip, RECT* dirty) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellSeriesAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;
    void OnParseItemData(XMLItemA* item, ICoordList* list) override;

    void AddControlPoint(const VecFloat2& point) { m_spline.AddControlPoint(point); }
    void DeleteControlPoint(int index) { m_spline.DeleteControlPoint(index); }
    void Clear() { m_spline.Clear(); }
    const std::vector<VecFloat2>& GetControlPoints() const { return m_spline.GetControlPoints(); }
    // The spline at x, clamped to the y range.
    double GetInterpolationValue(double x);
    void SetRangeX(const VecFloat2& range) { m_rangeX = range; }
    void SetSampleCountX(float count);
    int GetSampleCount() const { return m_samples; }
    double SampleStep() const;
    void SetLinePatternImage(GImage* image) { m_pattern = image; }
    void SelectShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY, GColor colour);
    void Attach(CChartCoordinate* coordinate) { m_coordinate = coordinate; }
    void BindAction(std::shared_ptr<IActionNotify> action)
    {
        if (action)
            m_actions.AddAction(std::move(action));
    }
    void ClearAction() { m_actions.Clear(); }
    void TriggerAction() { m_actions.DoAction(); }
    int GetSelectedIndex() const { return m_selected; }

private:
    int hitTest(POINT p);
    void addPointAt(POINT p);
    void dragTo(IEventHandler* host, POINT p);

    CChartCoordinate* m_coordinate = nullptr;
    BSpline m_spline;
    VecFloat2 m_rangeX{0, 100};
    VecFloat2 m_rangeY{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    int m_samples = 4;
    GImage* m_pattern = nullptr;
    std::unique_ptr<ShadowInfo> m_shadow;
    int m_selected = -1;
    ActionList m_actions;
};

}  // namespace TNC
