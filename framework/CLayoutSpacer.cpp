/*
 * A bound manager reporting any nonzero full-max state hides the spacer; with no manager it is
 * always visible.
 */
#include "framework/CLayoutSpacer.h"

#include "framework/IManageHandler.h"

namespace TNC {

CLayoutSpacer::CLayoutSpacer() { m_layoutType = LayoutType_Spacer; }

bool CLayoutSpacer::IsVisibleLayout() { return !m_manager || m_manager->IsWindowFullMax() == 0; }

}  // namespace TNC
