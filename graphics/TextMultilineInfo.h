// A text broken into lines and measured line by line. The first ten lines need no allocation.
#pragma once

#include "win32/WinTypes.h"

#include <vector>

struct SinglelineText {
    SIZE size;
    // Borrowed: points into the measured text, which must outlive the record.
    const char* text;
    int length;
};

class TextMultilineInfo {
public:
    TextMultilineInfo() = default;

    // With countOnly non-zero the line is counted and sized but not kept.
    void AddSinglelineText(const SinglelineText& line, int countOnly);
    int GetLineCount() const { return m_count; }
    // Width of the widest line, sum of all heights.
    SIZE GetMaxSize() const { return m_maxSize; }
    // Zeros outside 0 .. count - 1 and for a line that was only counted.
    SinglelineText GetSinglelineText(int index) const;

private:
    static constexpr int kInlineLines = 10;

    int m_count = 0;
    SIZE m_maxSize{0, 0};
    SinglelineText m_lines[kInlineLines] = {};
    // Line 10 + i at entry i; lines only counted are zero entries or beyond the end.
    std::vector<SinglelineText> m_more;
};
