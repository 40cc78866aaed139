#include "framework/ActionList.h"

#include "framework/IdleDeletion.h"

namespace TNC {

void ActionList::AddAction(std::shared_ptr<IActionNotify> action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

void ActionList::Clear() { m_actions.clear(); }

int ActionList::DoAction() { return DoActionFor(nullptr); }

int ActionList::DoActionFor(const void* owner)
{
    // An action may add to or clear the list while it runs: index it, and hold each action
    // while it runs so clearing cannot destroy it under itself.
    const size_t count = m_actions.size();
    for (size_t i = 0; i < count && i < m_actions.size(); ++i) {
        if (owner && IsDeletePending(owner))
            break;
        std::shared_ptr<IActionNotify> action = m_actions[i];
        action->DoAction();
    }
    return 1;
}

void EventTrigger::BindActionNotify(ActionEvent, std::shared_ptr<IActionNotify> action) { action.reset(); }

void EventTrigger::TriggerEvent(UINT, WPARAM, LPARAM) {}

}  // namespace TNC
