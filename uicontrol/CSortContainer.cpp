#include "uicontrol/CSortContainer.h"

#include <algorithm>
#include <cmath>

namespace TNC {

void CSortContainer::AppendSortData(SortData& key)
{
    m_keys.push_back(key);
    NeedReSort();
}

void CSortContainer::ClearSortData()
{
    m_keys.clear();
}

void CSortContainer::DeleteSortData(int row)
{
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [row](const SortData& key) { return key.row == row; });
    if (it != m_keys.end())
        m_keys.erase(it);
}

const SortData& CSortContainer::At(unsigned int position) const
{
    if (m_order == OrderBy_Descending)
        return m_keys[position];
    return m_keys[m_keys.size() - 1 - position];
}

void CSortContainer::SetSortType(DataType type, int ignoreCase)
{
    if (type == m_dataType && ignoreCase == m_ignoreCase)
        return;
    m_dataType = type;
    m_ignoreCase = ignoreCase;
    NeedReSort();
}

void CSortContainer::DoSort()
{
    if (m_pause == 1 || m_keys.empty() || !m_needsSorting)
        return;
    m_needsSorting = 0;
    // The keys end up descending; At reads them backwards for ascending order. The sort is
    // stable, and for ascending order it runs over the keys reversed, so equal keys keep the
    // order they were appended in whichever end At reads from.
    if (m_order != OrderBy_Descending)
        std::reverse(m_keys.begin(), m_keys.end());
    switch (m_dataType) {
    case DataType_Int:
        std::stable_sort(m_keys.begin(), m_keys.end(),
                         [](const SortData& a, const SortData& b) { return a.integer > b.integer; });
        break;
    case DataType_Number:
        std::stable_sort(m_keys.begin(), m_keys.end(), [](const SortData& a, const SortData& b) {
            // NaN sorts lowest: a plain > is no strict weak order with NaN.
            return a.number > b.number || (std::isnan(b.number) && !std::isnan(a.number));
        });
        break;
    case DataType_Text:
        if (m_ignoreCase)
            std::stable_sort(m_keys.begin(), m_keys.end(),
                             [](const SortData& a, const SortData& b) { return a.text.compare_no_case(b.text) > 0; });
        else
            std::stable_sort(m_keys.begin(), m_keys.end(),
                             [](const SortData& a, const SortData& b) { return a.text.compare(b.text) > 0; });
        break;
    }
}

}  // namespace TNC
