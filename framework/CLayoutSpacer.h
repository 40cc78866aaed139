// A spacer takes space in a box and places nothing. Bound to a manager, it disappears while the
// window is maximised.
#pragma once

#include "framework/CLayoutBase.h"

namespace TNC {

class IManageHandler;

class CLayoutSpacer : public CLayoutBase {
public:
    CLayoutSpacer();

    bool IsVisibleLayout() override;

    // Borrowed; null keeps the spacer always visible.
    void SetManageHandler(IManageHandler* manager) { m_manager = manager; }

private:
    IManageHandler* m_manager = nullptr;
};

}  // namespace TNC
