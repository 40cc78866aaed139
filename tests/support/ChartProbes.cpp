#include "support/ChartProbes.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(ChartProbeCoordinate)
UI_IMPLEMENT_RUNTIME_CLASS(ChartProbeSeries)
UI_IMPLEMENT_RUNTIME_CLASS(ChartProbeElement)

std::vector<std::string>& ChartJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace TNC
