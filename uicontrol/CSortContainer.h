// One sort key per table row, so a table can show its rows ordered by one column without moving
// the rows themselves.
#pragma once

#include "uicontrol/NodeValue.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace TNC {

enum OrderByType {
    OrderBy_Ascending = 0,
    OrderBy_Descending = 1,
    OrderBy_None = 2,
};

// Starts with a ValuePack so a key can be handed to GetValueData directly.
struct SortData : ValuePack {
    int row = 0;
};

class CSortContainer {
public:
    void AppendSortData(SortData& key);
    // Removes every key; the flags stay.
    void ClearSortData();
    // Removes the first key of that row only.
    void DeleteSortData(int row);
    // Descending order reads the sorted keys forwards, any other order backwards. The caller keeps
    // position below the count.
    const SortData& At(unsigned int position) const;
    size_t SortDataCounts() const { return m_keys.size(); }
    // Stable: equal keys keep their appended order whichever way At reads.
    void DoSort();
    // The arrangement of equal keys depends on the order: a change marks a re-sort.
    void SetOrderType(OrderByType order)
    {
        if (order != m_order)
            m_needsSorting = 1;
        m_order = order;
    }
    OrderByType GetOrderType() const { return m_order; }
    void SetSortType(DataType type, int ignoreCase);
    DataType GetSortDataType() const { return m_dataType; }
    void SetPauseStatus(int pause) { m_pause = pause; }

protected:
    void NeedReSort() { m_needsSorting = 1; }

    int m_pause = 0;
    int m_needsSorting = 0;
    OrderByType m_order = OrderBy_None;
    DataType m_dataType = DataType_Text;
    int m_ignoreCase = 0;
    std::vector<SortData> m_keys;
    // The keys' indices in descending key order after DoSort, keys appended since then last;
    // empty while not sorted.
    std::vector<uint32_t> m_sorted;
    std::vector<std::pair<uint64_t, uint32_t>> m_scratch;
};

}  // namespace TNC
