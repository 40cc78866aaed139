// One gradient brush per show state, named in attributes and taken from the resource registry.
// Gradient buttons derive from it.
#pragma once

#include "foundation/TnString.h"
#include "graphics/ShowStatus.h"

namespace TNC {

class GBrushGradient;

class CBrushGradientSet {
public:
    CBrushGradientSet() = default;
    // The brushes are the registry's: nothing is deleted.
    virtual ~CBrushGradientSet() = default;

    // Null for a status outside 0-3.
    GBrushGradient* GetBrushGradient(ShowStatus status) const;
    // Ignored for a status outside 0-3.
    void SetBrushGradient(ShowStatus status, GBrushGradient* brush);
    // "gradient" ("state:brush;..." with normal, highlight/light, selected/select, disable,
    // all) and "gradient-normal", "-light", "-selected", "-disable", "-all" (one brush name).
    // 1 when the attribute was taken; a brush name not registered sets null.
    int ShellGradientAttrbuite(const TnStringA& name, const TnStringA& value);

private:
    // Slot 0-3, or -1 for all four.
    void SetByName(int slot, const char* brushName);

    GBrushGradient* brushes[kShowStatusCount] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace TNC
