// Reading named attributes by table, the one way the toolkit turns attribute words into values:
// - rows of {name, setter}, checked top to bottom, so the table order is the precedence order;
// - {word, value} tables from keywords to enumerations, with the default stated at the lookup.
// Names and words compare ignoring ASCII case unless a lookup asks for exact words.
#pragma once

#include "win32/WinRuntime.h"

#include <cstddef>
#include <cstring>

namespace TNC {

// One attribute: its name and a captureless setter of the target from the value text.
template <class Target, class Value = const char*>
struct AttributeRow {
    using ValueType = Value;
    const char* name;
    void (*apply)(Target& target, Value value);
};

// Applies the first row of that name; false when no row has it. The rows alone give the value type.
template <class Target, class Value, size_t N>
bool ApplyAttribute(const AttributeRow<Target, Value> (&rows)[N], Target& target, const char* name,
                    typename AttributeRow<Target, Value>::ValueType value)
{
    for (const AttributeRow<Target, Value>& row : rows)
        if (_stricmp(name, row.name) == 0) {
            row.apply(target, value);
            return true;
        }
    return false;
}

template <class T>
struct WordValue {
    const char* word;
    T value;
};

enum class WordMatch { IgnoreCase, Exact };

// Sets value from the first entry for the word; false, value untouched, when none matches or the
// word is null.
template <class T, size_t N>
bool FindWordValue(const WordValue<T> (&table)[N], const char* word, T& value,
                   WordMatch match = WordMatch::IgnoreCase)
{
    if (word == nullptr)
        return false;
    for (const WordValue<T>& entry : table)
        if ((match == WordMatch::Exact ? std::strcmp(word, entry.word) : _stricmp(word, entry.word)) == 0) {
            value = entry.value;
            return true;
        }
    return false;
}

// The value of the word, or fallback when no entry matches.
template <class T, size_t N>
T WordValueOr(const WordValue<T> (&table)[N], const char* word, T fallback, WordMatch match = WordMatch::IgnoreCase)
{
    FindWordValue(table, word, fallback, match);
    return fallback;
}

// The word of the first entry holding value (saving goes through the same table); null when none.
template <class T, size_t N>
const char* FindValueWord(const WordValue<T> (&table)[N], T value)
{
    for (const WordValue<T>& entry : table)
        if (entry.value == value)
            return entry.word;
    return nullptr;
}

}  // namespace TNC
