/*
 * Implements a reference-counted, copy-on-write string for narrow and 16-bit characters. Each text
 * lives in one malloc block, with its header just before the characters, and strings that share a
 * block share its reference count. A static empty block is shared as well, and nothing is ever
 * written into it. Mutators take the string's spin lock, or both strings' locks when two strings
 * take part. They then make the block private with copy_before_write or reserve_private, and
 * release an old block only after the last read from it. The helpers named unlocked, and
 * remove_if, expect that lock to be held already.
 */
#include "foundation/TnString.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/CharClass.h"
#include "foundation/FormatText.h"
#include "foundation/SpinLock.h"
#include "foundation/TextRules.h"
#include "foundation/UtilsString.h"
#include "win32/WinRuntime.h"

namespace {

constexpr size_t kHeadBytes = sizeof(StringHeadInfo);

// Block bytes for n characters: header, characters and terminator, rounded up to 8.
template <typename C>
size_t BlockBytes(size_t n)
{
    // (x + 7) & ~7 rounds up to a multiple of 8, so 41 becomes 48; no block is below 32 bytes, and
    // the spare bytes from either step become capacity in AllocBlock.
    return std::max<size_t>(32, (kHeadBytes + (n + 1) * sizeof(C) + 7) & ~size_t(7));
}

template <typename C>
StringHeadInfo* HeadOf(C* text)
{
    return reinterpret_cast<StringHeadInfo*>(reinterpret_cast<char*>(text) - kHeadBytes);
}

// A block for n characters with one reference, or null. The characters are not cleared: every
// caller writes the n characters it asked for, and the first and the terminating ones are zero.
template <typename C>
C* AllocBlock(size_t n)
{
    // Lengths above INT_MAX are refused, as lengths and positions leave this class as int.
    if (n > size_t(INT_MAX))
        return nullptr;
    size_t bytes = BlockBytes<C>(n);
    char* raw = static_cast<char*>(malloc(bytes));
    if (!raw)
        return nullptr;
    // One reference; the capacity counts every character the rounded block holds, less one for the
    // terminator, so it may exceed n.
    new (raw) StringHeadInfo{{1}, 0, n, (bytes - kHeadBytes) / sizeof(C) - 1, 0};
    C* text = reinterpret_cast<C*>(raw + kHeadBytes);
    text[0] = 0;
    text[n] = 0;
    return text;
}

} // namespace

// The shared empty block has one reference, zero lengths and a zero character as its text;
// copy_before_write and reserve_private both treat it as shared, so it is never written.
template <typename C>
TnStringEmptyBlock<C> TnStringBasic<C>::s_emptyBlock{{1, 0, 0, 0, 0}, {}};

TnStringDropBatch::~TnStringDropBatch()
{
    // Each slot gives back the references it collected when the batch ends.
    for (Slot& slot : m_slots)
        settle(slot);
}

void TnStringDropBatch::settle(Slot& slot)
{
    // fetch_sub returns the count before the drop; when that is no more than this slot's
    // references, they were the last ones and the block is freed. Example: refs 3 and a slot count
    // of 3 give 3 <= 3, so the block is freed.
    if (slot.head && slot.head->refs.fetch_sub(slot.count, std::memory_order_acq_rel) <= slot.count)
        free(slot.head);
    slot.head = nullptr;
}

template <typename C>
bool TnStringBasic<C>::alloc_buffer(size_t n)
{
    // On failure the string falls back to init_string rather than to its old text. Every caller
    // here calls this on a string holding no block of its own, so nothing is released.
    C* fresh = AllocBlock<C>(n);
    if (!fresh) {
        init_string();
        return false;
    }
    set_text(fresh);
    return true;
}

// Returns false when the string is left without a private block to write into.
template <typename C>
bool TnStringBasic<C>::copy_before_write()
{
    StringHeadInfo* head = get_data();
    if (head == &s_emptyBlock.head)
        return false;
    // One reference means the block is already private and may be written as it stands.
    if (head->refs.load(std::memory_order_acquire) < 2)
        return true;
    size_t n = head->data_length;
    // A shared block with no characters is not copied: releasing it leaves nothing to write into,
    // and false tells the caller to stop.
    C* fresh = n ? AllocBlock<C>(n) : nullptr;
    if (!fresh) {
        release();
        return false;
    }
    // n + 1 carries the terminator too.
    memcpy(fresh, m_text, (n + 1) * sizeof(C));
    set_text(fresh);
    release(head); // only now: the shared characters were read while still referenced
    return true;
}

// Makes the block private with room for need characters, keeping the text. When a new block
// was taken, old receives the previous block, which the caller releases once it no longer
// reads from it (a source text may live there). Returns false when memory ran out.
template <typename C>
bool TnStringBasic<C>::reserve_private(size_t need, StringHeadInfo*& old)
{
    old = nullptr;
    StringHeadInfo* head = get_data();
    // The empty block counts as shared, so it is replaced rather than written.
    bool shared = head == &s_emptyBlock.head || head->refs.load(std::memory_order_acquire) >= 2;
    if (!shared && head->alloc_length >= need)
        return true;
    // A private block that runs out of room at least doubles, terminator counted (a string
    // built up in powers of two then fits before the step it would meet); a shared or empty
    // one gets exactly what is asked for, as most strings are built once and never grow.
    size_t room = shared ? need : std::max(need, std::min<size_t>(2 * (head->alloc_length + 1), INT_MAX));
    C* fresh = AllocBlock<C>(room);
    if (!fresh)
        return false;
    // A shared block may hold more than is asked for (a replacement that shortens the text):
    // only what fits is carried over.
    size_t len = std::min(head->data_length, room);
    memcpy(fresh, m_text, len * sizeof(C));
    fresh[len] = 0;
    // The length is what was carried, not need: the caller sets the final length once it has
    // written.
    HeadOf(fresh)->data_length = len;
    set_text(fresh);
    old = head;
    return true;
}

template <typename C>
void TnStringBasic<C>::set_length(size_t n)
{
    // The terminator goes at n, so n must be within the block's capacity.
    HeadOf(m_text)->data_length = n;
    m_text[n] = 0;
}

template <typename C>
void TnStringBasic<C>::assign_copy(size_t n, const C* text)
{
    StringHeadInfo* head = get_data();
    bool shared = head == &s_emptyBlock.head || head->refs.load(std::memory_order_acquire) >= 2;
    // A private block with enough room is reused in place; otherwise a new block of exactly n
    // characters is taken.
    if (shared || head->alloc_length < n) {
        C* fresh = AllocBlock<C>(n);
        if (fresh)
            memcpy(fresh, text, n * sizeof(C)); // before the release: text may live in the old block
        // The old block is released even when allocation failed, so the string loses its previous
        // text rather than keeping it.
        release();
        if (fresh)
            set_text(fresh);
        return;
    }
    // memmove, since text may lie inside this very block.
    memmove(m_text, text, n * sizeof(C));
    set_length(n);
}

template <typename C>
int TnStringBasic<C>::append_unlocked(const C* text, size_t n)
{
    // Nothing to add returns 0, as does running out of memory; 1 means the text was added.
    if (n == 0)
        return 0;
    // append_in_place gets the first chance; only when it declines is a private block with room
    // for both texts reserved.
    if (append_in_place(text, n))
        return 1;
    size_t len = get_data()->data_length;
    StringHeadInfo* old;
    if (!reserve_private(len + n, old))
        return 0;
    // memmove, as text may lie in this block or in old, which is released only after the copy.
    memmove(m_text + len, text, n * sizeof(C));
    set_length(len + n);
    if (old)
        release(old);
    return 1;
}

// Construction and destruction

template <typename C>
TnStringBasic<C>::TnStringBasic(C fill, int count)
{
    init_string();
    // A zero, tab or newline fill, or a count that is not positive, leaves the string empty.
    if (fill == 0 || fill == '\t' || fill == '\n' || count <= 0)
        return;
    if (alloc_buffer(size_t(count)))
        std::fill(m_text, m_text + count, fill);
}

template <typename C>
TnStringBasic<C>::TnStringBasic(int len)
{
    init_string();
    // Reserves room for len plus one characters while the length stays 0, and AllocBlock has
    // already zeroed the first character. Example: TnStringBasic(10) holds an empty text with a
    // capacity of at least 11.
    if (len > 0 && alloc_buffer(size_t(len) + 1))
        HeadOf(m_text)->data_length = 0;
}

template <typename C>
TnStringBasic<C>::TnStringBasic(const C* text, int count)
{
    init_string();
    size_t n = TakenLength(text, count);
    if (n && alloc_buffer(n))
        memcpy(m_text, text, n * sizeof(C));
}

template <typename C>
TnStringBasic<C>::TnStringBasic(const OtherChar* text, int count, unsigned code_page)
{
    init_string();
    // The string holds no block yet here, as convert_from's use of alloc_buffer needs.
    convert_from(text, count, code_page);
}

// Assignment

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator=(const TnStringBasic& other)
{
    if (&other == this)
        return *this;
    // Both locks are taken before the blocks are compared, so neither string can change its block
    // in between; strings already sharing one block are left as they are.
    SpinLockPairGuard guard(m_lock, other.m_lock);
    if (m_text == other.m_text)
        return *this;
    release();
    assign_shared(other);
    return *this;
}

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator=(const C* text)
{
    SpinLockGuard guard(m_lock);
    size_t n = safe_strlen(text);
    // An empty or null text drops the block, while a text equal to the current one leaves the
    // block untouched, shared or not.
    if (n == 0)
        release();
    else if (n != get_data()->data_length || memcmp(m_text, text, n * sizeof(C)) != 0)
        assign_copy(n, text);
    return *this;
}

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator=(C ch)
{
    // A zero ch gives an empty text, which empties the string.
    const C text[2] = {ch, 0};
    return *this = text;
}

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator=(const OtherChar* text)
{
    // Converted through the system ANSI code page, then shared into this string.
    TnStringBasic converted(text, -1, CP_ACP);
    return *this = converted;
}

// Access

template <typename C>
int TnStringBasic<C>::length() const
{
    SpinLockGuard guard(m_lock);
    return int(TextLength(m_text));
}

template <typename C>
size_t TnStringBasic<C>::capacity() const
{
    return get_data()->alloc_length;
}

// Comparison

namespace {

template <typename C>
int CompareTexts(const C* a, const C* b)
{
    // A null b compares as the empty text.
    static const C none[1] = {0};
    if (!b)
        b = none;
    // The loop stops at the first difference or at a's terminator. Example: "ab" against "abc"
    // stops at a's terminator and 'c', giving -1.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // The deciding characters are compared as unsigned codes through CharCode.
    unsigned ca = CharCode(*a), cb = CharCode(*b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

// A null b compares as the empty text, as in CompareTexts.
int CompareNoCase(const char* a, const char* b) { return _stricmp(a, b ? b : ""); }
int CompareNoCase(const char16_t* a, const char16_t* b) { return _wcsicmp(a, b ? b : u""); }

} // namespace

template <typename C>
bool TnStringBasic<C>::operator==(const TnStringBasic& other) const
{
    // Strings sharing a block are equal without a scan; == and < take no locks, unlike compare.
    return m_text == other.m_text || CompareTexts(m_text, other.m_text) == 0;
}

template <typename C>
bool TnStringBasic<C>::operator==(const C* text) const
{
    return CompareTexts(m_text, text) == 0;
}

template <typename C>
bool TnStringBasic<C>::operator<(const TnStringBasic& other) const
{
    return CompareTexts(m_text, other.m_text) < 0;
}

template <typename C>
int TnStringBasic<C>::compare(const TnStringBasic& other) const
{
    SpinLockPairGuard guard(m_lock, other.m_lock);
    return CompareTexts(m_text, other.m_text);
}

template <typename C>
int TnStringBasic<C>::compare(const C* text) const
{
    SpinLockGuard guard(m_lock);
    return CompareTexts(m_text, text);
}

template <typename C>
int TnStringBasic<C>::compare_no_case(const TnStringBasic& other) const
{
    SpinLockPairGuard guard(m_lock, other.m_lock);
    return CompareNoCase(m_text, other.m_text);
}

template <typename C>
int TnStringBasic<C>::compare_no_case(const C* text) const
{
    SpinLockGuard guard(m_lock);
    return CompareNoCase(m_text, text);
}

// Building

template <typename C>
int TnStringBasic<C>::append(const TnStringBasic& s)
{
    SpinLockPairGuard guard(m_lock, s.m_lock);
    return append_unlocked(s.m_text, s.get_data()->data_length);
}

template <typename C>
int TnStringBasic<C>::append(const TnStringBasic& s, unsigned count)
{
    SpinLockPairGuard guard(m_lock, s.m_lock);
    // count is clipped to s's length: a count of 10 on a 4-character s appends 4.
    return append_unlocked(s.m_text, std::min<size_t>(count, s.get_data()->data_length));
}

template <typename C>
int TnStringBasic<C>::append(const C* text, unsigned count)
{
    SpinLockGuard guard(m_lock);
    return append_unlocked(text, TextLength(text, count));
}

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator+=(const TnStringBasic& s)
{
    append(s);
    return *this;
}

template <typename C>
TnStringBasic<C>& TnStringBasic<C>::operator+=(C ch)
{
    append(ch);
    return *this;
}

template <typename C>
TnStringBasic<C> TnStringBasic<C>::concat(const C* a, size_t na, const C* b, size_t nb)
{
    TnStringBasic result;
    // An empty sum or a failed allocation returns an empty string. AllocBlock already put the
    // terminator at na + nb, so only the characters are copied.
    if (na + nb && result.alloc_buffer(na + nb)) {
        std::copy(a, a + na, result.m_text);
        std::copy(b, b + nb, result.m_text + na);
    }
    return result;
}

template <typename C>
TnStringBasic<C> TnStringBasic<C>::operator+(const TnStringBasic& s) const
{
    SpinLockPairGuard guard(m_lock, s.m_lock);
    return concat(m_text, get_data()->data_length, s.m_text, s.get_data()->data_length);
}

template <typename C>
TnStringBasic<C> TnStringBasic<C>::operator+(const C* text) const
{
    SpinLockGuard guard(m_lock);
    return concat(m_text, get_data()->data_length, text, safe_strlen(text));
}

// Formatting

template <typename C>
int TnStringBasic<C>::format(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int count = format_v(false, fmt, args);
    va_end(args);
    return count;
}

template <typename C>
int TnStringBasic<C>::append_format(const C* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int count = format_v(true, fmt, args);
    va_end(args);
    return count;
}

template <typename C>
int TnStringBasic<C>::format_v(bool append, const C* fmt, va_list args)
{
    // A null or empty format leaves the string unchanged and returns 0.
    if (!fmt || !*fmt)
        return 0;
    // The text is measured first; a zero or negative count from MeasureTextV is returned as it is,
    // with the string unchanged.
    int count = MeasureTextV(fmt, args);
    if (count <= 0)
        return count;
    // The text is formatted into scratch space before the lock is taken, so the lock is held only
    // for the copy.
    ScratchText<C> text(count, fmt, args);
    if (!text.data())
        return 0;
    SpinLockGuard guard(m_lock);
    if (append)
        append_unlocked(text.data(), size_t(count));
    else
        assign_copy(size_t(count), text.data());
    // Returns the formatted count even when the append or assignment ran out of memory.
    return count;
}

// Editing

template <typename C>
int TnStringBasic<C>::insert(int pos, C ch)
{
    return insert(pos, &ch, 1);
}

template <typename C>
int TnStringBasic<C>::insert(int pos, const C* text, int count)
{
    // A count of 0 returns pos unchanged, while the other early exits return the length.
    if (count == 0)
        return pos;
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    size_t n = TakenLength(text, count);
    if (n == 0)
        return int(len);
    // A source inside this block would be moved by the shift below.
    std::basic_string<C> copy;
    if (PointsInto(text, m_text, len)) {
        copy.assign(text, n);
        text = copy.c_str();
    }
    // pos is clamped into the text: -5 inserts at 0, and 99 on a 4-character text appends at 4.
    size_t at = size_t(std::clamp<int64_t>(pos, 0, int64_t(len)));
    StringHeadInfo* old;
    if (!reserve_private(len + n, old))
        return int(len);
    // The tail, terminator included, moves n places right before the new characters go in.
    memmove(m_text + at + n, m_text + at, (len - at + 1) * sizeof(C));
    memcpy(m_text + at, text, n * sizeof(C));
    set_length(len + n);
    if (old)
        release(old);
    // Returns the new length; a failed reservation returns the old one.
    return int(len + n);
}

template <typename C>
int TnStringBasic<C>::erase(int pos, int count)
{
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    // Every path returns the length before erasing, not after.
    if (count <= 0)
        return int(len);
    size_t at = size_t(std::max(pos, 0));
    if (at >= len)
        return int(len);
    // Erasing needs a private block, and the call returns early when none can be had.
    if (!copy_before_write())
        return int(len);
    // Example: "hello" with erase(1, 2) moves "lo" and the terminator to index 1, leaving "hlo"; a
    // count reaching past the end just cuts the text at pos.
    if (at + size_t(count) < len) {
        memmove(m_text + at, m_text + at + count, (len - at - count + 1) * sizeof(C));
        set_length(len - count);
    } else {
        set_length(at);
    }
    return int(len);
}

template <typename C>
void TnStringBasic<C>::empty()
{
    SpinLockGuard guard(m_lock);
    // An already empty string keeps its block, so a reserved capacity survives.
    if (get_data()->data_length != 0)
        release();
}

template <typename C>
template <typename Pred>
int TnStringBasic<C>::remove_if(Pred pred)
{
    // The caller holds the lock. The first scan keeps a string without matches shared and
    // untouched. The return value is the number of characters removed.
    size_t len = get_data()->data_length;
    if (std::none_of(m_text, m_text + len, pred) || !copy_before_write())
        return 0;
    C* end = std::remove_if(m_text, m_text + len, pred);
    size_t kept = size_t(end - m_text);
    set_length(kept);
    return int(len - kept);
}

template <typename C>
int TnStringBasic<C>::remove(C ch)
{
    SpinLockGuard guard(m_lock);
    return remove_if([ch](C c) { return c == ch; });
}

template <typename C>
int TnStringBasic<C>::remove(const C* text)
{
    SpinLockGuard guard(m_lock);
    size_t n = safe_strlen(text);
    // Without a match the block stays shared rather than being copied for nothing.
    if (n == 0 || find_unlocked(text, 0) < 0)
        return 0;
    std::basic_string<C> pattern(text, n); // the pattern may live in this block
    if (!copy_before_write())
        return 0;
    size_t len = get_data()->data_length, write = 0, removed = 0;
    // Matches are taken left to right without overlap: removing "aa" from "aaa" removes one and
    // leaves "a".
    for (size_t read = 0; read < len;) {
        if (read + n <= len && std::equal(pattern.begin(), pattern.end(), m_text + read)) {
            read += n;
            ++removed;
        } else {
            // write never passes read, so compacting in place reads only characters not yet
            // overwritten.
            m_text[write++] = m_text[read++];
        }
    }
    set_length(write);
    return int(removed);
}

template <typename C>
int TnStringBasic<C>::replace_char(C from, C to)
{
    // Equal characters have nothing to replace, and the block stays shared.
    if (from == to)
        return 0;
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    // Counted before copying, so a string without from stays shared.
    int count = int(std::count(m_text, m_text + len, from));
    if (count == 0 || !copy_before_write())
        return 0;
    std::replace(m_text, m_text + len, from, to);
    return count;
}

template <typename C>
int TnStringBasic<C>::replace_string(const C* from, const C* to)
{
    size_t flen = safe_strlen(from);
    // An empty from replaces nothing; a null to returns 0, while an empty to deletes each match.
    if (flen == 0 || !to)
        return 0;
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    std::basic_string_view<C> text(m_text, len), pattern(from, flen), with(to);
    // Build the result aside: the pattern and the replacement may live in this block.
    std::basic_string<C> result;
    int count = 0;
    size_t start = 0;
    // The search resumes after each match, so matches do not overlap. Example: "a-b-c" with "-"
    // replaced by "+/" gives "a+/b+/c" and returns 2.
    for (size_t at; (at = text.find(pattern, start)) != text.npos; start = at + flen, ++count) {
        result.append(text.substr(start, at - start));
        result.append(with);
    }
    if (count == 0)
        return 0;
    result.append(text.substr(start));
    StringHeadInfo* old;
    // A private block with room for the result is written in place; otherwise a new one is taken
    // and the old is released after the copy.
    if (!reserve_private(result.size(), old))
        return 0;
    memcpy(m_text, result.data(), result.size() * sizeof(C));
    set_length(result.size());
    if (old)
        release(old);
    return count;
}

template <typename C>
void TnStringBasic<C>::trim()
{
    SpinLockGuard guard(m_lock);
    // Removes every space character, inner ones too, unlike trim_left and trim_right, which stop
    // at the first non-space.
    remove_if([](C c) { return IsCharSpace(c); });
}

template <typename C>
void TnStringBasic<C>::trim_left_unlocked()
{
    size_t len = get_data()->data_length, skip = 0;
    while (skip < len && IsCharSpace(m_text[skip]))
        ++skip;
    if (skip == 0 || !copy_before_write())
        return;
    // Moves the kept characters and the terminator to the front.
    memmove(m_text, m_text + skip, (len - skip + 1) * sizeof(C));
    set_length(len - skip);
}

template <typename C>
void TnStringBasic<C>::trim_right_unlocked()
{
    size_t len = get_data()->data_length, keep = len;
    while (keep > 0 && IsCharSpace(m_text[keep - 1]))
        --keep;
    if (keep == len || !copy_before_write())
        return;
    set_length(keep);
}

template <typename C>
void TnStringBasic<C>::trim_left()
{
    SpinLockGuard guard(m_lock);
    trim_left_unlocked();
}

template <typename C>
void TnStringBasic<C>::trim_right()
{
    SpinLockGuard guard(m_lock);
    trim_right_unlocked();
}

template <typename C>
template <typename Fn>
void TnStringBasic<C>::map_chars(Fn fn)
{
    SpinLockGuard guard(m_lock);
    // The empty block gives nothing to map; a shared block is copied before its characters change.
    if (!copy_before_write())
        return;
    size_t len = get_data()->data_length;
    for (size_t i = 0; i < len; ++i)
        m_text[i] = fn(m_text[i]);
}

template <typename C>
void TnStringBasic<C>::make_lower()
{
    map_chars([](C c) { return ToCharLower(c); });
}

template <typename C>
void TnStringBasic<C>::make_upper()
{
    map_chars([](C c) { return ToCharUpper(c); });
}

template <typename C>
void TnStringBasic<C>::make_identifier(C ch)
{
    // Letters, digits and '_' stay; every other character becomes ch.
    map_chars([ch](C c) { return IsCharAlnum(c) || c == '_' ? c : ch; });
}

template <typename C>
void TnStringBasic<C>::convert2Name()
{
    // Narrow bytes are read as signed, as the platform's char is; the remainder keeps the
    // sign of its dividend, so '-' maps to '_' and ' ' to 'R'.
    map_chars([](C c) {
        if (IsCharAlnum(c) || c == '_')
            return c;
        int code = std::is_same_v<C, char> ? int(static_cast<signed char>(c)) : int(c);
        // Further examples: a narrow byte 0xE9 reads as -23 and maps to 'a' + (-120 % 25) = 'a' -
        // 20 = 'M', while the same code in char16_t is 233 and maps to 'a' + 136 % 25 = 'l'.
        return static_cast<C>('a' + (code - 'a') % 25);
    });
}

template <typename C>
void TnStringBasic<C>::remove_float_last_zero()
{
    SpinLockGuard guard(m_lock);
    // FloatLastZeroLength gives how many characters to keep; when it keeps them all the block is
    // not touched.
    size_t len = get_data()->data_length, keep = FloatLastZeroLength(m_text, len);
    if (keep == len || !copy_before_write())
        return;
    set_length(keep);
}

template <typename C>
void TnStringBasic<C>::join_path(const C* part)
{
    // Adds '/' unless the text is empty or already ends with '/' or '\\': "dir" joined with "a"
    // gives "dir/a".
    int len = length();
    if (len > 0) {
        C last = (*this)[len - 1];
        if (last != '/' && last != '\\')
            append(C('/'));
    }
    append(part);
}

// Queries

template <typename C>
int TnStringBasic<C>::find(C ch, int start) const
{
    SpinLockGuard guard(m_lock);
    // A negative start searches from 0; a start at or past the end returns -1.
    size_t len = get_data()->data_length, from = size_t(std::max(start, 0));
    if (from >= len)
        return -1;
    const C* hit = std::find(m_text + from, m_text + len, ch);
    return hit == m_text + len ? -1 : int(hit - m_text);
}

template <typename C>
int TnStringBasic<C>::find_unlocked(const C* text, int start) const
{
    size_t len = get_data()->data_length, from = size_t(std::max(start, 0));
    // from may equal len, where only an empty text matches; a start past the end or a null text
    // gives -1.
    if (!text || from > len)
        return -1;
    size_t at = std::basic_string_view<C>(m_text, len).find(text, from);
    return at == std::basic_string_view<C>::npos ? -1 : int(at);
}

template <typename C>
int TnStringBasic<C>::find(const C* text, int start) const
{
    SpinLockGuard guard(m_lock);
    return find_unlocked(text, start);
}

template <typename C>
int TnStringBasic<C>::reverse_find(C ch) const
{
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    // Counts down from len, so the index never goes below zero.
    for (size_t i = len; i > 0; --i)
        if (m_text[i - 1] == ch)
            return int(i - 1);
    return -1;
}

template <typename C>
int TnStringBasic<C>::repeat_counts(C ch) const
{
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length;
    return int(std::count(m_text, m_text + len, ch));
}

template <typename C>
TnStringBasic<C> TnStringBasic<C>::mid(int pos, int count) const
{
    TnStringBasic result;
    SpinLockGuard guard(m_lock);
    size_t len = get_data()->data_length, from = size_t(std::max(pos, 0));
    // A count that is not positive, or pos at or past the end, gives an empty string. The count is
    // clipped to what remains: "hello".mid(3, 10) gives "lo".
    if (count <= 0 || from >= len)
        return result;
    size_t n = std::min(size_t(count), len - from);
    if (result.alloc_buffer(n))
        memcpy(result.m_text, m_text + from, n * sizeof(C));
    return result;
}

// Text checks

namespace {

template <typename C>
bool IsNumberText(const C* p)
{
    // Empty text fails; otherwise an optional sign is followed only by digits.
    if (!*p)
        return false;
    if (*p == '+' || *p == '-')
        ++p;
    for (; *p; ++p)
        if (!IsCharDigit(*p))
            return false;
    return true;
}

template <typename C>
bool SkipDigits(const C*& p)
{
    const C* start = p;
    while (IsCharDigit(*p))
        ++p;
    return p != start;
}

// sign? digits ('.' digits)? ([eE] sign? digits)?
template <typename C>
bool IsDecimalText(const C* p)
{
    if (*p == '+' || *p == '-')
        ++p;
    // Examples: "-12.5e+3" passes; "1.", ".5" and "1e" fail.
    if (!SkipDigits(p))
        return false;
    // The comma steps past the dot before looking for the digits that must follow it.
    if (*p == '.' && (++p, !SkipDigits(p)))
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!SkipDigits(p))
            return false;
    }
    return *p == 0;
}

template <typename C>
bool EqualsNoCase(const C* p, const char* word)
{
    // word must be lowercase, as only the text's characters are lowered; the text must end where
    // word does.
    for (; *word; ++p, ++word)
        if (ToCharLower(*p) != C(*word))
            return false;
    return *p == 0;
}

// Up to maxRuns runs of digits (possibly empty) separated by single dots.
template <typename C>
bool IsDottedDigits(const C* p, int maxRuns)
{
    int dots = 0;
    for (; *p; ++p) {
        if (*p == '.') {
            if (++dots >= maxRuns)
                return false;
        } else if (!IsCharDigit(*p)) {
            return false;
        }
    }
    return true;
}

template <typename C>
bool IsEmailText(const C* p)
{
    // A first character that is neither letter nor digit passes only for the empty text.
    if (!IsCharAlnum(*p))
        return *p == 0;
    // Runs until '@'; a text without one fails at its terminator, which is not an allowed
    // character.
    for (++p; *p != '@'; ++p)
        if (!(IsCharAlnum(*p) || *p == '-' || *p == '.' || *p == '_'))
            return false;
    // Up to four runs of letters, which may be empty, separated by single dots.
    int dots = 0;
    for (++p; *p; ++p) {
        if (*p == '.') {
            if (++dots >= 4)
                return false;
        } else if (!IsCharAlpha(*p)) {
            return false;
        }
    }
    return true;
}

} // namespace

template <typename C>
bool TnStringBasic<C>::is_number() const
{
    SpinLockGuard guard(m_lock);
    return IsNumberText(m_text);
}

template <typename C>
bool TnStringBasic<C>::is_decimal_number() const
{
    SpinLockGuard guard(m_lock);
    return IsDecimalText(m_text);
}

template <typename C>
bool TnStringBasic<C>::is_true() const
{
    SpinLockGuard guard(m_lock);
    if (EqualsNoCase(m_text, "true"))
        return true;
    bool nonZero = false;
    const C* p = m_text;
    // Digits only, with at least one not zero: "007" is true, while "000" and "" are not.
    for (; IsCharDigit(*p); ++p)
        nonZero |= *p != '0';
    return *p == 0 && nonZero;
}

template <typename C>
bool TnStringBasic<C>::is_false() const
{
    SpinLockGuard guard(m_lock);
    if (EqualsNoCase(m_text, "false"))
        return true;
    const C* p = m_text;
    // Only zeros or nothing at all: "000" and the empty text both count as false.
    while (*p == '0')
        ++p;
    return *p == 0;
}

template <typename C>
bool TnStringBasic<C>::is_email()
{
    SpinLockGuard guard(m_lock);
    // Every space character is stripped from the string itself before the check, so this query
    // changes the string.
    remove_if([](C c) { return IsCharSpace(c); });
    return IsEmailText(m_text);
}

template <typename C>
bool TnStringBasic<C>::is_ipv4() const
{
    SpinLockGuard guard(m_lock);
    return IsDottedDigits(m_text, 4);
}

template <typename C>
bool TnStringBasic<C>::is_ipv6() const
{
    SpinLockGuard guard(m_lock);
    return IsDottedDigits(m_text, 6);
}

// Numbers

template <typename C>
int TnStringBasic<C>::toInt(bool flag) const
{
    SpinLockGuard guard(m_lock);
    return TextToInt(m_text, flag);
}

template <typename C>
double TnStringBasic<C>::tofloat(bool flag) const
{
    SpinLockGuard guard(m_lock);
    if constexpr (std::is_same_v<C, char>)
        return UtilsString::ParserToDoubleA(m_text, flag);
    else
        return UtilsString::ParserToDoubleW(m_text, flag);
}

// Conversion between widths

template <typename C>
void TnStringBasic<C>::convert_from(const OtherChar* text, int count, unsigned code_page)
{
    size_t n = TakenLength(text, count);
    if (n == 0)
        return;
    // Pure ASCII is copied character by character with no code page.
    if (IsAsciiText(text, int(n))) {
        if (alloc_buffer(n))
            for (size_t i = 0; i < n; ++i)
                m_text[i] = static_cast<C>(text[i] & 0x7F);
        return;
    }
    // The first call, with no output, measures the converted length.
    int size = ConvertWidth(code_page, text, int(n), static_cast<C*>(nullptr), 0);
    if (size <= 0)
        return;
    // Short results avoid the heap.
    C local[std::is_same_v<C, char> ? 128 : 256] = {};
    std::unique_ptr<C[]> heap;
    C* out = local;
    if (size_t(size) >= std::size(local)) {
        heap.reset(new (std::nothrow) C[size_t(size) + 1]());
        if (!heap)
            return;
        out = heap.get();
    }
    size = ConvertWidth(code_page, text, int(n), out, size);
    if (size <= 0)
        return;
    // The result is cut at its first zero character, if any, before it is copied.
    size_t taken = TextLength(out, size_t(size));
    if (taken && alloc_buffer(taken))
        memcpy(m_text, out, taken * sizeof(C));
}

// Both character widths are instantiated here, next to the member bodies they need.
template class TnStringBasic<char>;
template class TnStringBasic<char16_t>;
