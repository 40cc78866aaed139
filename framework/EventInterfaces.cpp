/*
 * Default bodies of the event interfaces: message and notify hooks answer 0, meaning not handled,
 * and the commit and side-rectangle hooks do nothing.
 */
#include "framework/EventInterfaces.h"

namespace TNC {

int IEventHandler::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }

void ICommitTarget::OnSummitTarget(FourCode, const char*) {}

int INotifyHandler::OnNotifyMessage(IEventHandler*, UINT, WPARAM, LPARAM) { return 0; }

int IDockHandler::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }

// Only the pointer is cleared; the manager is borrowed and is not deleted here.
IDockOverlayHandler::~IDockOverlayHandler() { m_dockManager = nullptr; }

int IDockOverlayHandler::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }

void IDockOverlayHandler::SetSideRect(RECT) {}

}  // namespace TNC
