#include "graphics/GPenInfo.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "graphics/UtilsColor.h"
#include "win32/WinRuntime.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

namespace {

const struct {
    const char* word;
    LineMode mode;
} kLineModeWords[] = {
    {"step", LineModeStep},
    {"line", LineModeLine},
    {"bspline", LineModeBSpline},
};

}  // namespace

LineMode ParserLineMode(const char* text)
{
    for (const auto& w : kLineModeWords)
        if (text && _stricmp(text, w.word) == 0)
            return w.mode;
    return LineModeNone;
}

int GPenInfo::GetLineWidth(int scaled) const
{
    if (!scaled)
        return lineWidth;
    return int(std::lround(lineWidth * get_system_point_dpi_scale()));
}

void GPenInfo::ShellAttributePen(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("pen") != 0)
        return;
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(value.c_str(), items, ';');
    for (const auto& [item, text] : items) {
        if (_stricmp(item.c_str(), "size") == 0) {
            NumericalValueList numbers;
            numbers.ParseText(text.c_str(), ",");
            // ToRect truncates and keeps a huge number inside the 32-bit range.
            if (numbers.count > 0)
                lineWidth = numbers.ToRect().left;
        } else if (_stricmp(item.c_str(), "color") == 0) {
            uint32_t packed;
            if (UtilsColor::ParseStringToColor(text.c_str(), &packed))
                lineColor = GColor(packed);
        } else if (_stricmp(item.c_str(), "type") == 0) {
            lineType = UtilsString::ParserPenType(text.c_str());
        }
    }
}

}  // namespace TNC
