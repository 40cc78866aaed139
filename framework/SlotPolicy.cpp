/*
 * Keeps borrowed slot pointers and, on destruction, marks each non-null one invalid.
 */
#include "framework/SlotPolicy.h"

#include <algorithm>

namespace TNC {

ST_Policy::~ST_Policy()
{
    // A slot added twice is just marked twice; null entries are skipped.
    for (IXSlotBase* slot : m_slots)
        if (slot)
            slot->SetVaildState(false);
}

void ST_Policy::AddSlot(IXSlotBase* slot) { m_slots.push_back(slot); }

void ST_Policy::RemoveSlot(IXSlotBase* slot)
{
    auto found = std::find(m_slots.begin(), m_slots.end(), slot);
    if (found != m_slots.end())
        m_slots.erase(found);
}

}  // namespace TNC
