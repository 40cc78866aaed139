// The interned labels of one document: each distinct text is held once, in one string block
// that every tree string with that text shares. An open-addressing hash table, so that a
// lookup costs one hash and, on a hit, one comparison whatever the number of labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/TnString.h"

namespace TNC {

template <typename C>
class LabelTable {
public:
    using String = TnStringBasic<C>;

    // The entry holding the n characters at text; a miss makes it, sharing made's block when
    // made is given (it must hold the same characters) and copying text otherwise. n 0 gives
    // an empty string.
    String Intern(const C* text, size_t n, const String* made = nullptr);
    size_t Count() const { return m_entries.size(); }
    // Empties the table and gives its memory back.
    void Clear();

private:
    struct Entry {
        String label;
        size_t length;
    };
    void Grow();

    std::vector<Entry> m_entries;  // in the order they were made
    // Open addressing over m_entries: the entry's index plus one (0 marks a free slot) beside
    // 32 bits of its hash, so that growing moves only small slots. A power of two in size, at
    // most half full.
    std::vector<uint64_t> m_slots;
};

extern template class LabelTable<char>;
extern template class LabelTable<char16_t>;

}  // namespace TNC
