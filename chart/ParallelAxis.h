// Linear axes of the same view laid side by side: standing up next to each other, or lying one
// above the other. A point (i, v) is the value v on axis i. The axes are borrowed and must
// outlive this system.
#pragma once

#include "chart/LinearAxis.h"

#include <vector>

namespace TNC {

class ParallelAxis : public CChartAxis {
    UI_DECLARE_RUNTIME_CLASS(ParallelAxis)

public:
    ParallelAxis() = default;

    // The axis index is x truncated and held to the axes there are; with no axes the point
    // stays as it is.
    void Transform(double* x, double* y) override;
    int IsCartesianSystem() override { return 1; }
    void OnCalcAxisPosition(RECT rc) override;
    void OnPaintChart(ISurface* surface, RECT* dirty) override;
    int OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam) override;
    void ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list) override;

    // -1 for null; the index of an axis already held; else the new index.
    int AddAxis(LinearAxis* axis);
    // The first axis of that name in any case, or -1.
    int GetAxisIndexByName(const char* name, int) const;
    // 1 axes stand side by side, 0 they lie one above the other.
    void SetAxisLayout(int layout) { m_layout = layout; }
    int GetAxisLayout() const { return m_layout; }
    int GetAxisCount() const { return int(m_axes.size()); }
    LinearAxis* GetAxis(int i) const { return i >= 0 && i < int(m_axes.size()) ? m_axes[size_t(i)] : nullptr; }

private:
    std::vector<LinearAxis*> m_axes;
    int m_layout = 1;
};

}  // namespace TNC
