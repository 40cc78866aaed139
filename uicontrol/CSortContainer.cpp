#include "uicontrol/CSortContainer.h"

#include "win32/WinRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace TNC {

void CSortContainer::AppendSortData(SortData& key)
{
    m_keys.push_back(key);
    // Until the next sort, a new key reads after the sorted ones instead of undoing their order.
    if (!m_sorted.empty())
        m_sorted.push_back(uint32_t(m_keys.size() - 1));
    NeedReSort();
}

void CSortContainer::ClearSortData()
{
    m_keys.clear();
    m_sorted.clear();
}

void CSortContainer::DeleteSortData(int row)
{
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [row](const SortData& key) { return key.row == row; });
    if (it == m_keys.end())
        return;
    const uint32_t gone = uint32_t(it - m_keys.begin());
    m_keys.erase(it);
    if (m_sorted.empty())
        return;
    m_sorted.erase(std::find(m_sorted.begin(), m_sorted.end(), gone));
    for (uint32_t& index : m_sorted)
        if (index > gone)
            --index;
}

const SortData& CSortContainer::At(unsigned int position) const
{
    const size_t slot = m_order == OrderBy_Descending ? position : m_keys.size() - 1 - position;
    return m_sorted.size() == m_keys.size() ? m_keys[m_sorted[slot]] : m_keys[slot];
}

void CSortContainer::SetSortType(DataType type, int ignoreCase)
{
    if (type == m_dataType && ignoreCase == m_ignoreCase)
        return;
    m_dataType = type;
    m_ignoreCase = ignoreCase;
    NeedReSort();
}

namespace {

// Keys as unsigned 64-bit numbers ordered as the values are.
uint64_t IntegerKey(int64_t value) { return uint64_t(value) ^ 0x8000000000000000u; }

// NaN lowest; -0 and +0 alike.
uint64_t NumberKey(double value)
{
    if (std::isnan(value))
        return 0;
    if (value == 0)
        value = 0.0;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x8000000000000000u) ? ~bits : bits | 0x8000000000000000u;
}

// The first eight bytes of a text, big-endian, zero-padded: ordered as the texts' bytes are.
uint64_t TextPrefix(const char* text)
{
    uint64_t prefix = 0;
    int i = 0;
    for (; i < 8 && text[i]; ++i)
        prefix = prefix << 8 | uint8_t(text[i]);
    return i == 0 ? 0 : prefix << (8 * (8 - i));
}

}  // namespace

void CSortContainer::DoSort()
{
    if (m_pause == 1 || m_keys.empty() || !m_needsSorting)
        return;
    m_needsSorting = 0;
    // The order ends up descending; At reads it backwards for ascending order. The sort is
    // stable, and for ascending order it runs over the keys reversed, so equal keys keep the
    // order they were appended in whichever end At reads from. What is sorted is compact
    // (key, index) pairs; the records stay where they are.
    const size_t n = m_keys.size();
    const bool reversed = m_order != OrderBy_Descending;
    m_scratch.clear();
    m_scratch.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = uint32_t(reversed ? n - 1 - k : k);
        const SortData& key = m_keys[i];
        const uint64_t value = m_dataType == DataType_Int      ? IntegerKey(key.integer)
                               : m_dataType == DataType_Number ? NumberKey(key.number)
                               : m_ignoreCase                  ? 0
                                                               : TextPrefix(key.text.c_str());
        m_scratch.emplace_back(value, i);
    }
    using Entry = std::pair<uint64_t, uint32_t>;
    if (m_dataType != DataType_Text)
        std::stable_sort(m_scratch.begin(), m_scratch.end(), [](const Entry& a, const Entry& b) { return a.first > b.first; });
    else if (m_ignoreCase)
        std::stable_sort(m_scratch.begin(), m_scratch.end(), [this](const Entry& a, const Entry& b) {
            return _stricmp(m_keys[a.second].text.c_str(), m_keys[b.second].text.c_str()) > 0;
        });
    else
        std::stable_sort(m_scratch.begin(), m_scratch.end(), [this](const Entry& a, const Entry& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return m_keys[b.second].text < m_keys[a.second].text;
        });
    m_sorted.resize(n);
    for (size_t k = 0; k < n; ++k)
        m_sorted[k] = m_scratch[k].second;
}

}  // namespace TNC
