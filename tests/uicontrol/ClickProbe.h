// Helpers for tests of clickable controls: an action that counts its runs, and left presses and
// releases delivered to a control as the manager delivers them.
#pragma once

#include "framework/EventInterfaces.h"
#include "framework/UIMessage.h"
#include "uicontrol/CControlUI.h"

#include <memory>

struct CountingAction : TNC::IActionNotify {
    int runs = 0;
    int DoAction() override { return ++runs; }
};

// Binds a fresh counting action to the control; the control keeps it alive.
inline std::shared_ptr<CountingAction> CountActions(TNC::CControlUI& control)
{
    auto action = std::make_shared<CountingAction>();
    control.BindAction(action);
    return action;
}

inline void PressLeft(TNC::CControlUI& control, int x, int y)
{
    control.OnMessageHandler(TNC::UIMSG_BUTTONDOWN, TNC::UIMouseWParam(TNC::UI_MOUSE_LEFT, 0), TNC::UIPackPoint(x, y));
}

inline void ReleaseLeft(TNC::CControlUI& control, int x, int y)
{
    control.OnMessageHandler(TNC::UIMSG_BUTTONUP, TNC::UIMouseWParam(TNC::UI_MOUSE_LEFT, 0), TNC::UIPackPoint(x, y));
}

inline void ClickLeft(TNC::CControlUI& control, int x, int y)
{
    PressLeft(control, x, y);
    ReleaseLeft(control, x, y);
}
