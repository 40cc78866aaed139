// Whether text has a shape: in mask, 'd' stands for any digit, every other character for itself.
#pragma once

#include <string>

inline bool MatchesShape(const std::string& text, const std::string& mask)
{
    if (text.size() != mask.size())
        return false;
    for (size_t i = 0; i < mask.size(); ++i) {
        bool ok = mask[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == mask[i];
        if (!ok)
            return false;
    }
    return true;
}
