// Two strings that travel together: a tag and its text, an attribute's name and value.
// Copies share the strings' blocks.
#pragma once

#include <utility>

#include "foundation/TnString.h"

template <typename S>
struct TnStringPairBasic {
    TnStringPairBasic() = default;
    TnStringPairBasic(const S& firstValue, const S& secondValue) : first(firstValue), second(secondValue) {}
    TnStringPairBasic(S&& firstValue, S&& secondValue) : first(std::move(firstValue)), second(std::move(secondValue)) {}

    S first;
    S second;
};

using TnStringPairA = TnStringPairBasic<TnStringA>;
using TnStringPairW = TnStringPairBasic<TnStringW>;
