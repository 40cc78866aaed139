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
    // Empties the table and gives its memory back; not while a batch is open.
    void Clear();

    // While a batch is open, Intern hands out shares that are counted when it closes: one
    // atomic addition per distinct label and load instead of one per label in the tree. Each
    // block touched meanwhile carries a large bias, so that shares dropped before the close
    // cannot take its count to zero, whoever holds the other references.
    class Batch {
    public:
        explicit Batch(LabelTable& table) : m_table(table) { m_table.m_batching = true; }
        ~Batch() { m_table.CloseBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LabelTable& m_table;
    };

private:
    struct Entry {
        String label;
        uint32_t length;
        // Within a batch: 0 when untouched, else 1 plus the shares handed out uncounted.
        uint32_t pending;
    };
    void Grow();
    String Share(uint32_t index);
    void CloseBatch();

    std::vector<Entry> m_entries;  // in the order they were made
    std::vector<uint32_t> m_touched;  // entries given out in the open batch
    bool m_batching = false;
    // Open addressing over m_entries: the entry's index plus one (0 marks a free slot) beside
    // 32 bits of its hash, so that growing moves only small slots. A power of two in size, at
    // most half full.
    std::vector<uint64_t> m_slots;
};

extern template class LabelTable<char>;
extern template class LabelTable<char16_t>;

}  // namespace TNC
