/*
 * Lays several borrowed linear axes out evenly across the plot rectangle and maps a point (i, v)
 * by handing v to axis i. The axes come from AddAxis or from the "axis-list" attribute, which
 * looks each name up in the coordinate list and skips names it cannot use. The "horizontal"
 * attribute or SetAxisLayout picks between standing the axes side by side and stacking them.
 * Painting and messages are passed on to every held axis in the order they were added.
 */
#include "chart/ParallelAxis.h"

#include "foundation/UtilsMath.h"
#include "graphics/ISurface.h"
#include "win32/WinRuntime.h"

#include <cmath>
#include <string>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(ParallelAxis)

void ParallelAxis::Transform(double* x, double* y)
{
    if (m_axes.empty())
        return;
    const int last = int(m_axes.size()) - 1;
    // NaN and values past either end go to the nearest axis.
    const int i = !(*x > 0) ? 0 : *x >= last ? last : int(*x);
    // The value goes to the chosen axis as its first coordinate with a zero second, and whatever
    // pair that axis returns becomes the point.
    double vx = *y, vy = 0;
    m_axes[size_t(i)]->Transform(&vx, &vy);
    *x = vx;
    *y = vy;
}

void ParallelAxis::OnCalcAxisPosition(RECT rc)
{
    const int n = int(m_axes.size());
    if (n == 0)
        return;
    if (m_layout) {
        // The gap is whole pixels, so a remainder is lost. For example, a width of 301 with four
        // axes gives a gap of 100, so the axes sit at left, +100, +200 and +300. A single axis
        // gets no gap and stands at the left edge. Each axis runs from the bottom up.
        const LONG gap = n > 1 ? (rc.right - rc.left) / (n - 1) : 0;
        for (int i = 0; i < n; ++i)
            m_axes[size_t(i)]->SetAxisPosition(rc.left + i * gap, rc.bottom, rc.left + i * gap, rc.top);
    } else {
        // Stacked axes each run from left to right, with the first at the top and the gap taken
        // from the height.
        const LONG gap = n > 1 ? (rc.bottom - rc.top) / (n - 1) : 0;
        for (int i = 0; i < n; ++i)
            m_axes[size_t(i)]->SetAxisPosition(rc.left, rc.top + i * gap, rc.right, rc.top + i * gap);
    }
}

void ParallelAxis::OnPaintChart(ISurface* surface, RECT* dirty)
{
    if (!surface || m_axes.empty())
        return;
    // The axes draw with this system's font when one is set, and the surface's previous font is
    // put back afterwards.
    GFont* previous = GetFont() ? surface->SelectFontObject(GetFont()) : nullptr;
    for (LinearAxis* axis : m_axes)
        axis->OnPaintChart(surface, dirty);
    if (GetFont())
        surface->SelectFontObject(previous);
}

int ParallelAxis::OnNotifyMessage(IEventHandler* host, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Every held axis sees the message first. Their results are dropped, and the base class's
    // result is returned.
    for (LinearAxis* axis : m_axes)
        axis->OnNotifyMessage(host, message, wparam, lparam);
    return CChartAxis::OnNotifyMessage(host, message, wparam, lparam);
}

int ParallelAxis::AddAxis(LinearAxis* axis)
{
    if (!axis)
        return -1;
    // The search keeps an axis from being held twice, so adding it again just returns its existing
    // index.
    for (size_t i = 0; i < m_axes.size(); ++i)
        if (m_axes[i] == axis)
            return int(i);
    m_axes.push_back(axis);
    return int(m_axes.size()) - 1;
}

// The second parameter is ignored. Names are compared without regard to case.
int ParallelAxis::GetAxisIndexByName(const char* name, int) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_axes.size(); ++i)
        if (_stricmp(m_axes[i]->GetAxisName().c_str(), name) == 0)
            return int(i);
    return -1;
}

void ParallelAxis::ShellCoordinateAttribute(const TnStringA& name, const TnStringA& value, ICoordList* list)
{
    if (name.compare_no_case("horizontal") == 0) {
        // Any value other than "false", in any case and including an empty value, sets
        // side-by-side.
        m_layout = value.compare_no_case("false") != 0;
    } else if (name.compare_no_case("axis-list") == 0) {
        if (!list)
            return;
        // Names that find nothing, or find another kind of system, are skipped.
        const std::string text = value.c_str();
        size_t start = 0;
        // Pieces are split on commas and semicolons. For example, "a, b;;c" yields "a", "b", ""
        // and "c". Because the loop runs while start equals the length, a trailing separator also
        // gives a final empty piece. Empty pieces are skipped.
        while (start <= text.size()) {
            const size_t end = text.find_first_of(",;", start);
            std::string one = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // A piece made only of blanks is cleared whole here, and the next erase then removes
            // nothing.
            one.erase(0, one.find_first_not_of(" \t"));
            one.erase(one.find_last_not_of(" \t") + 1);
            if (!one.empty())
                AddAxis(FindCoordinateOf<LinearAxis>(list, TnStringA(one.c_str())));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return;
    }
    // Other names go to the base class. "axis-list" returns here even when no list is given.
    CChartAxis::ShellCoordinateAttribute(name, value, list);
}

}  // namespace TNC
