// The four show states a control paints in; every per-state table is indexed by them.
#pragma once

#include <cstdint>

namespace TNC {

enum ShowStatus : int32_t {
    ShowStatusNormal = 0,
    ShowStatusHighlight = 1,
    ShowStatusSelected = 2,
    ShowStatusDisable = 3,
};

constexpr int kShowStatusCount = 4;

}  // namespace TNC
