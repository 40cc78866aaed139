/*
 * Registers the three probe classes by runtime class name and holds the single journal they all
 * append to.
 */
#include "support/ChartProbes.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(TestRtChartCoordinate)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtChartSeries)
UI_IMPLEMENT_RUNTIME_CLASS(TestRtChartElement)

std::vector<std::string>& ChartJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace TNC
