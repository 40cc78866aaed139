/*
 * BindUI sends the loaded message through the virtual handler, which here ignores everything and
 * returns 0.
 */
#include "framework/CManagerHandler.h"

#include "framework/UIMessage.h"

namespace TNC {

int CManagerHandler::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }

void CManagerHandler::BindUI() { OnMessageHandler(UIMSG_UI_LOADED, 0, 0); }

}  // namespace TNC
