// A host's event handler that knows the UI manager it is bound to.
#pragma once

#include "framework/EventInterfaces.h"

namespace TNC {

class IManageHandler;

class CManagerHandler : public IEventHandler {
public:
    // The manager is borrowed.
    explicit CManagerHandler(IManageHandler* manager = nullptr) : m_manager(manager) {}

    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    IManageHandler* GetUIManager() const { return m_manager; }
    void SetUIManager(IManageHandler* manager) { m_manager = manager; }
    // Sends UIMSG_UI_LOADED to this object's own OnMessageHandler.
    void BindUI();

private:
    IManageHandler* m_manager = nullptr;
};

}  // namespace TNC
