/*
 * The default platform handler serves only the manager's destruction notice, and does so by
 * forgetting the manager.
 */
#include "framework/IAdapterPlatform.h"

#include "framework/UIMessage.h"

namespace TNC {

int IAdapterPlatform::OnPlatformHandler(UINT message, WPARAM, LPARAM)
{
    if (message != UIMSG_MANAGER_DESTROYED)
        return 0;
    m_manageHandler = nullptr;
    return 1;
}

}  // namespace TNC
