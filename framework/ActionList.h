// Bound actions: an ordered list of shared actions run one after the other, and the unused
// per-event action slots hosts may bind.
#pragma once

#include "framework/EventInterfaces.h"

#include <memory>
#include <vector>

namespace TNC {

// Copies share the actions (they are not cloned).
class ActionList : public IActionNotify {
public:
    // A null action is ignored; the same action may be added twice and then runs twice.
    void AddAction(std::shared_ptr<IActionNotify> action);
    void Clear();
    size_t Count() const { return m_actions.size(); }
    // Runs every action in the order added, ignoring their results; always 1. The count is
    // taken once, so an action that adds to the list does not run the new one this time.
    int DoAction() override;
    // The same for the actions of owner: stops before the next action once owner waits to be
    // deleted (DeleteWhenIdle).
    int DoActionFor(const void* owner);

private:
    std::vector<std::shared_ptr<IActionNotify>> m_actions;
};

enum ActionEvent {
    ActionEventClick = 0,
    ActionEventDoubleClick,
    ActionEventEnter,
    ActionEventLeave,
    ActionEventFocus,
    ActionEventKillFocus,
    ActionEventCount
};

// Six action slots, one per ActionEvent. Nothing in the library fills or triggers them.
class EventTrigger {
public:
    // Releases the given action; the slots stay empty.
    void BindActionNotify(ActionEvent event, std::shared_ptr<IActionNotify> action);
    // Does nothing.
    void TriggerEvent(UINT message, WPARAM wparam, LPARAM lparam);
    const std::shared_ptr<IActionNotify>& Slot(ActionEvent event) const { return m_slots[event]; }

private:
    std::shared_ptr<IActionNotify> m_slots[ActionEventCount];
};

}  // namespace TNC
