/*
 * Maps state names in resource attributes to slots of a fixed per-state brush array and fills
 * those slots with brushes looked up by name in the installed registry. ShellGradientAttrbuite
 * resolves a slot, or all of them, and hands the brush name to SetByName.
 */
#include "graphics/CBrushGradientSet.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsString.h"
#include "graphics/CResourceGraphics.h"
#include "win32/WinRuntime.h"

#include <string>
#include <utility>
#include <vector>

namespace TNC {

namespace {

// A value outside every real slot, so SetByName can treat it as all slots at once.
constexpr int kAllSlots = -1;


// States inside a "gradient" value.
const WordValue<int> kItemStates[] = {
    {"normal", ShowStatusNormal}, {"highlight", ShowStatusHighlight}, {"light", ShowStatusHighlight},
    {"selected", ShowStatusSelected}, {"select", ShowStatusSelected}, {"disable", ShowStatusDisable},
    {"all", kAllSlots},
};

// Attributes naming one brush; "gradient-highlight" is deliberately not among them.
const WordValue<int> kSingleAttributes[] = {
    {"gradient-normal", ShowStatusNormal}, {"gradient-light", ShowStatusHighlight},
    {"gradient-selected", ShowStatusSelected}, {"gradient-disable", ShowStatusDisable},
    {"gradient-all", kAllSlots},
};

}  // namespace

GBrushGradient* CBrushGradientSet::GetBrushGradient(ShowStatus status) const
{
    // Casting to unsigned turns a negative status into a huge value, so one comparison rejects
    // both ends of the range.
    return unsigned(status) < kShowStatusCount ? brushes[status] : nullptr;
}

void CBrushGradientSet::SetBrushGradient(ShowStatus status, GBrushGradient* brush)
{
    if (unsigned(status) < kShowStatusCount)
        brushes[status] = brush;
}

void CBrushGradientSet::SetByName(int slot, const char* brushName)
{
    CResourceGraphics* registry = ResourceGraphics();
    // With no registry installed, or an unknown name, the chosen slots are overwritten with null
    // rather than left as they were.
    GBrushGradient* brush = registry != nullptr ? registry->GetGradientBrush(brushName) : nullptr;
    for (int i = 0; i < kShowStatusCount; ++i)
        if (slot == kAllSlots || slot == i)
            brushes[i] = brush;
}

int CBrushGradientSet::ShellGradientAttrbuite(const TnStringA& name, const TnStringA& value)
{
    if (name.is_empty() || value.is_empty())
        return 0;
    if (_stricmp(name.c_str(), "gradient") == 0) {
        std::vector<std::pair<std::string, std::string>> items;
        UtilsString::SplitAttribute(value.c_str(), items, ';');
        // Items apply in order, so in "normal:a;all:b" the later all overwrites normal with b.
        // Unknown states are skipped, yet the attribute still counts as taken.
        for (const auto& [state, brushName] : items) {
            int slot;
            if (FindWordValue(kItemStates, state.c_str(), slot))
                SetByName(slot, brushName.c_str());
        }
        return 1;
    }
    int slot;
    if (!FindWordValue(kSingleAttributes, name.c_str(), slot))
        return 0;
    SetByName(slot, value.c_str());
    return 1;
}

}  // namespace TNC
