#include "function/LabelTable.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace TNC {

namespace {

template <typename C>
size_t HashText(const C* text, size_t n)
{
    return std::hash<std::basic_string_view<C>>()(std::basic_string_view<C>(text, n));
}

}  // namespace

template <typename C>
TnStringBasic<C> LabelTable<C>::Intern(const C* text, size_t n, const String* made)
{
    if (n == 0)
        return String();
    if (2 * (m_entries.size() + 1) > m_slots.size())
        Grow();
    uint64_t hash = uint32_t(HashText(text, n));
    size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        uint64_t slot = m_slots[i];
        if (slot == 0) {
            m_entries.push_back({made ? *made : String(text, int(n)), n});
            m_slots[i] = hash << 32 | m_entries.size();
            return m_entries.back().label;
        }
        if (slot >> 32 != hash)
            continue;
        // operator[] reads the entry without its lock: table entries are never written.
        const Entry& entry = m_entries[uint32_t(slot) - 1];
        if (entry.length == n && memcmp(&entry.label[0], text, n * sizeof(C)) == 0)
            return entry.label;
    }
}

template <typename C>
void LabelTable<C>::Grow()
{
    std::vector<uint64_t> slots(m_slots.empty() ? 64 : 2 * m_slots.size());
    size_t mask = slots.size() - 1;
    for (uint64_t slot : m_slots) {
        if (slot == 0)
            continue;
        size_t i = size_t(slot >> 32) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    m_slots.swap(slots);
}

template <typename C>
void LabelTable<C>::Clear()
{
    std::vector<Entry>().swap(m_entries);
    std::vector<uint64_t>().swap(m_slots);
}

template class LabelTable<char>;
template class LabelTable<char16_t>;

}  // namespace TNC
