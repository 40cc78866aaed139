#include "function/LabelTable.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace TNC {

namespace {

// Eight bytes at a time, each multiplied in and folded down, and a final mix: labels are short,
// and a call into the standard hash costs as much as hashing one.
template <typename C>
uint32_t HashText(const C* text, size_t n)
{
    const char* bytes = reinterpret_cast<const char*>(text);
    size_t size = n * sizeof(C);
    uint64_t hash = 0xcbf29ce484222325ull ^ size;
    for (; size >= 8; bytes += 8, size -= 8) {
        uint64_t word;
        memcpy(&word, bytes, 8);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 32;
    }
    // The last up to seven bytes in two overlapping loads (a copy into a word would stall).
    uint64_t tail = 0;
    if (size >= 4) {
        uint32_t head4, tail4;
        memcpy(&head4, bytes, 4);
        memcpy(&tail4, bytes + size - 4, 4);
        tail = uint64_t(head4) << 32 | tail4;
    } else if (size > 0) {
        tail = uint64_t(uint8_t(bytes[0])) << 16 | uint64_t(uint8_t(bytes[size / 2])) << 8 | uint8_t(bytes[size - 1]);
    }
    // Every input bit must reach the low bits, which pick the slot.
    hash = (hash ^ tail) * 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return uint32_t(hash);
}

// The n bytes at a and b are equal: a word at a time, the last one overlapping. Labels are
// short, and the call into the C library's compare cost more than comparing.
bool SameBytes(const void* a, const void* b, size_t n)
{
    const char* x = static_cast<const char*>(a);
    const char* y = static_cast<const char*>(b);
    if (n < 8) {
        for (size_t i = 0; i < n; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    uint64_t u, v;
    for (size_t i = 0; i + 8 < n; i += 8) {
        memcpy(&u, x + i, 8);
        memcpy(&v, y + i, 8);
        if (u != v)
            return false;
    }
    memcpy(&u, x + n - 8, 8);
    memcpy(&v, y + n - 8, 8);
    return u == v;
}

}  // namespace

template <typename C>
TnStringBasic<C> LabelTable<C>::Intern(const C* text, size_t n, const String* made)
{
    if (n == 0)
        return String();
    if (2 * (m_entries.size() + 1) > m_slots.size())
        Grow();
    uint64_t hash = HashText(text, n);
    size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        uint64_t slot = m_slots[i];
        if (slot == 0) {
            m_entries.push_back({made ? *made : String(text, int(n)), uint32_t(n), 0});
            m_slots[i] = hash << 32 | m_entries.size();
            return Share(uint32_t(m_entries.size() - 1));
        }
        if (slot >> 32 != hash)
            continue;
        // Entries are read and shared without their locks: they are never written, and the
        // table is its owner's alone.
        const Entry& entry = m_entries[uint32_t(slot) - 1];
        if (entry.length == n && SameBytes(entry.label.c_str(), text, n * sizeof(C)))
            return Share(uint32_t(slot) - 1);
    }
}

namespace {

// The bias a touched block carries through a batch, and the most shares it leaves uncounted
// at once: the count (32 bits) holds both, and shares dropped early stay below the bias.
constexpr uint32_t kBatchBias = 1u << 30;
constexpr uint32_t kMostPending = 1u << 28;

}  // namespace

template <typename C>
TnStringBasic<C> LabelTable<C>::Share(uint32_t index)
{
    Entry& entry = m_entries[index];
    if (!m_batching)
        return entry.label.share_unlocked();
    if (entry.pending == 0) {
        entry.label.add_shares(int32_t(kBatchBias));
        entry.pending = 1;
        m_touched.push_back(index);
    } else if (entry.pending == kMostPending) {
        entry.label.add_shares(int32_t(entry.pending - 1));
        entry.pending = 1;
    }
    ++entry.pending;
    return entry.label.share_uncounted();
}

template <typename C>
void LabelTable<C>::CloseBatch()
{
    for (uint32_t index : m_touched) {
        Entry& entry = m_entries[index];
        entry.label.add_shares(int32_t(entry.pending - 1) - int32_t(kBatchBias));
        entry.pending = 0;
    }
    m_touched.clear();
    m_batching = false;
}

template <typename C>
void LabelTable<C>::Grow()
{
    std::vector<uint64_t> slots(m_slots.empty() ? 64 : 2 * m_slots.size());
    size_t mask = slots.size() - 1;
    for (uint64_t slot : m_slots) {
        if (slot == 0)
            continue;
        size_t i = size_t(slot >> 32) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    m_slots.swap(slots);
}

template <typename C>
void LabelTable<C>::Clear()
{
    std::vector<Entry>().swap(m_entries);
    std::vector<uint64_t>().swap(m_slots);
}

template class LabelTable<char>;
template class LabelTable<char16_t>;

}  // namespace TNC
