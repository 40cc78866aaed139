// Validity tracking for hosts that keep pointers to controls: a slot registered with a
// control's policy learns from IsVaild() whether the control still exists.
#pragma once

#include <cstddef>
#include <vector>

namespace TNC {

class IXSlotBase {
public:
    virtual ~IXSlotBase() = default;
    bool IsVaild() const { return m_valid; }
    void SetVaildState(bool valid) { m_valid = valid; }

private:
    bool m_valid = true;
};

// The signal side. Destroying the policy marks every listed slot invalid; the slots are borrowed
// and never deleted. Copies copy the list.
class ST_Policy {
public:
    ST_Policy() = default;
    ST_Policy(const ST_Policy&) = default;
    ST_Policy& operator=(const ST_Policy&) = default;
    ~ST_Policy();

    // Duplicates are allowed.
    void AddSlot(IXSlotBase* slot);
    // Removes the first occurrence, keeping the order of the rest.
    void RemoveSlot(IXSlotBase* slot);
    // Empties the list without touching the slots.
    void Clear() { m_slots.clear(); }
    size_t SlotCount() const { return m_slots.size(); }

private:
    std::vector<IXSlotBase*> m_slots;
};

}  // namespace TNC
