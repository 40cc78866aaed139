/*
 * Reads a "pen" attribute into a GPenInfo: the value is split into items at ';', and the items
 * size, color and type are applied through an attribute table. The file also maps line-mode words
 * and can scale the line width by the system DPI.
 */
#include "graphics/GPenInfo.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "graphics/UtilsColor.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace TNC {

namespace {

const WordValue<LineMode> kLineModeWords[] = {
    {"step", LineModeStep},
    {"line", LineModeLine},
    {"bspline", LineModeBSpline},
};

// The items of a "pen" value.
const AttributeRow<GPenInfo, const std::string&> kPenItems[] = {
    {"size", [](GPenInfo& pen, const std::string& text) {
         NumericalValueList numbers;
         numbers.ParseText(text.c_str(), ",");
         // ToRect truncates and keeps a huge number inside the 32-bit range.
         if (numbers.count > 0)
             pen.SetLineWidth(numbers.ToRect().left);
     }},
    {"color", [](GPenInfo& pen, const std::string& text) {
         // A colour that does not parse leaves the line colour unchanged.
         uint32_t packed;
         if (UtilsColor::ParseStringToColor(text.c_str(), &packed))
             pen.SetLineColor(GColor(packed));
     }},
    {"type", [](GPenInfo& pen, const std::string& text) { pen.SetLineType(UtilsString::ParserPenType(text.c_str())); }},
};

}  // namespace

// Words not in the table give LineModeNone.
LineMode ParserLineMode(const char* text) { return WordValueOr(kLineModeWords, text, LineModeNone); }

int GPenInfo::GetLineWidth(int scaled) const
{
    if (!scaled)
        return lineWidth;
    // lround rounds to nearest with halves away from zero, so width 1 at scale 1.5 gives 2.
    return int(std::lround(lineWidth * get_system_point_dpi_scale()));
}

void GPenInfo::ShellAttributePen(const TnStringA& name, const TnStringA& value)
{
    // Any other attribute name is ignored, and the name matches without regard to case.
    if (name.compare_no_case("pen") != 0)
        return;
    std::vector<std::pair<std::string, std::string>> items;
    UtilsString::SplitAttribute(value.c_str(), items, ';');
    for (const auto& [item, text] : items)
        ApplyAttribute(kPenItems, *this, item.c_str(), text);
}

}  // namespace TNC
