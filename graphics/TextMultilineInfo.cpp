/*
 * Stores measured lines in a fixed ten-entry array, then a vector, while keeping a count and
 * running size for all lines, kept or not.
 */
#include "graphics/TextMultilineInfo.h"

#include <algorithm>

void TextMultilineInfo::AddSinglelineText(const SinglelineText& line, int countOnly)
{
    if (!countOnly) {
        if (m_count < kInlineLines) {
            m_lines[m_count] = line;
        } else {
            // Pad over lines that were only counted so that entry i stays line 10 + i.
            m_more.resize(static_cast<size_t>(m_count - kInlineLines), SinglelineText{});
            m_more.push_back(line);
        }
    }
    ++m_count;
    m_maxSize.cx = std::max(m_maxSize.cx, line.size.cx);
    m_maxSize.cy += line.size.cy;
}

SinglelineText TextMultilineInfo::GetSinglelineText(int index) const
{
    if (index < 0 || index >= m_count)
        return SinglelineText{};
    if (index < kInlineLines)
        return m_lines[index];
    size_t i = static_cast<size_t>(index - kInlineLines);
    // Padding reaches only the last kept line, so counted lines after it fall beyond the vector
    // and read as zeros.
    return i < m_more.size() ? m_more[i] : SinglelineText{};
}
