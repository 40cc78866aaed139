// Reference-counted strings: TnStringA holds UTF-8 (or ANSI) bytes, TnStringW UTF-16 units.
// Copies share one block and the first change takes a private copy. Each object carries its
// own spin lock, so one string object may be read and changed from several threads. A private
// block that must grow doubles, so appending runs in amortised constant time.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/SpinLock.h"

// Header in front of the characters of a string block. Padded to 32 bytes so that the
// characters of both widths start at the same, 8-byte aligned, offset.
struct StringHeadInfo {
    std::atomic<int32_t> refs;
    int32_t reserved;
    uint64_t data_length;  // characters in use, terminator not counted
    uint64_t alloc_length; // capacity in characters, terminator not counted
    uint64_t padding;
};
static_assert(sizeof(StringHeadInfo) == 32, "string block header is 32 bytes");
using StringHeadInfoA = StringHeadInfo;
using StringHeadInfoU = StringHeadInfo;

// Gathers the drops of many strings (a whole tree being destroyed) and gives their blocks back
// with one atomic subtraction per block and run of drops instead of one per string: labels
// repeat, and an atomic operation costs several probes of this table. A block whose count
// reaches zero is freed as a plain drop would free it.
class TnStringDropBatch {
public:
    TnStringDropBatch() = default;
    ~TnStringDropBatch();
    TnStringDropBatch(const TnStringDropBatch&) = delete;
    TnStringDropBatch& operator=(const TnStringDropBatch&) = delete;

    // Takes over one reference to head.
    void add(StringHeadInfo* head)
    {
        Slot& slot = m_slots[(reinterpret_cast<uintptr_t>(head) >> 4) % kSlots];
        if (slot.head == head) {
            ++slot.count;
            return;
        }
        settle(slot);
        slot.head = head;
        slot.count = 1;
    }

private:
    struct Slot {
        StringHeadInfo* head;
        int32_t count;
    };
    static constexpr size_t kSlots = 251; // prime: blocks lie on 16-byte steps
    static void settle(Slot& slot);

    Slot m_slots[kSlots] = {};
};

// The block every empty string designates; never counted down and never written.
template <typename C>
struct TnStringEmptyBlock {
    StringHeadInfo head;
    C text[4];
};

template <typename C>
class TnStringBasic {
    static_assert(std::is_same_v<C, char> || std::is_same_v<C, char16_t>, "narrow or UTF-16 strings only");

public:
    // The character type of the other width, for the converting members.
    using OtherChar = std::conditional_t<std::is_same_v<C, char>, char16_t, char>;

    // The constructors, the destructor, c_str and the one-character append are defined here so
    // that they inline: strings are copied, dropped and built a character at a time everywhere.
    TnStringBasic() : m_text(s_emptyBlock.text) {}
    TnStringBasic(const TnStringBasic& other)
    {
        SpinLockGuard guard(other.m_lock);
        assign_shared(other);
    }
    // A copy that does not take this string's lock, for strings no other thread can reach (the
    // entries of a label table): the block is shared all the same.
    TnStringBasic share_unlocked() const
    {
        TnStringBasic copy;
        copy.assign_shared(*this);
        return copy;
    }
    // For a label table handing out many shares of one block while a document loads: a string
    // on this block that is not counted, and the later count of such strings in one atomic
    // addition. The caller keeps the block's count above zero until it has added them (see
    // LabelTable); neither takes a lock, so both are for strings no other thread can reach.
    TnStringBasic share_uncounted() const
    {
        TnStringBasic copy;
        copy.m_text = m_text;
        return copy;
    }
    void add_shares(int32_t count) const
    {
        if (!is_static_empty())
            head_of(m_text)->refs.fetch_add(count, std::memory_order_acq_rel);
    }
    // Gives the block to batch and leaves the string empty, as destroying it would; no lock
    // either: the string is being destroyed.
    void drop_into(TnStringDropBatch& batch)
    {
        if (is_static_empty())
            return;
        StringHeadInfo* head = get_data();
        if (head != &s_emptyBlock.head)
            batch.add(head);
        init_string();
    }
    // Takes the block over; other is left empty. Other is not locked: nobody else may use a
    // string while it is moved from.
    TnStringBasic(TnStringBasic&& other) noexcept : m_text(other.m_text) { other.init_string(); }
    // count copies of fill; 0, tab or line feed as fill, or count <= 0, give an empty string.
    TnStringBasic(C fill, int count);
    // An empty text in a private block with room for len + 1 characters (none for len <= 0).
    explicit TnStringBasic(int len);
    // count < 0 or beyond the text: the whole text.
    TnStringBasic(const C* text, int count = -1);
    // Converts text of the other width through code_page (CP_UTF8 for the toolkit's texts).
    TnStringBasic(const OtherChar* text, int count, unsigned code_page);
    ~TnStringBasic()
    {
        if (!is_static_empty())
            release(get_data());
    }

    TnStringBasic& operator=(const TnStringBasic& other);
    // Gives up this block and takes other's; other is left empty.
    TnStringBasic& operator=(TnStringBasic&& other) noexcept
    {
        if (&other == this)
            return *this;
        SpinLockGuard guard(m_lock); // other, being moved from, is the mover's alone
        C* taken = other.m_text;
        other.init_string();
        if (taken != m_text)
            release();
        else
            release(get_data()); // both held a reference to the same block; one goes
        set_text(taken);
        return *this;
    }
    TnStringBasic& operator=(const C* text);
    TnStringBasic& operator=(C ch);
    // Converts through CP_ACP.
    TnStringBasic& operator=(const OtherChar* text);

    // Never null. Reads the pointer without the lock: writers publish it with a release store,
    // and the characters are the caller's to read unlocked afterwards in any case.
    const C* c_str() const { return __atomic_load_n(&m_text, __ATOMIC_ACQUIRE); }
    int length() const;
    size_t capacity() const;
    bool is_empty() const { return m_text[0] == 0; }
    // No bounds check and no lock; the block may be shared, hence const.
    const C& operator[](int index) const { return m_text[index]; }

    bool operator==(const TnStringBasic& other) const;
    bool operator==(const C* text) const;
    bool operator!=(const TnStringBasic& other) const { return !(*this == other); }
    bool operator!=(const C* text) const { return !(*this == text); }
    bool operator<(const TnStringBasic& other) const;
    bool operator<=(const TnStringBasic& other) const { return !(other < *this); }
    bool operator>(const TnStringBasic& other) const { return other < *this; }
    bool operator>=(const TnStringBasic& other) const { return !(*this < other); }
    // -1, 0 or 1 by unsigned character value.
    int compare(const TnStringBasic& other) const;
    int compare(const C* text) const;
    int compare_no_case(const TnStringBasic& other) const;
    int compare_no_case(const C* text) const;

    // The appends return 1 when something was appended, else 0.
    int append(const TnStringBasic& s);
    int append(const TnStringBasic& s, unsigned count);
    // Inline, so that appending a literal to a block with room costs no length scan and a
    // fixed-size copy. The length is taken before the lock (which the compiler cannot see
    // past): text is the caller's, and a text inside this string is only safe from the thread
    // that changes it.
    int append(const C* text)
    {
        size_t n = safe_strlen(text);
        if (n == 0)
            return 0;
        SpinLockGuard guard(m_lock);
        if (append_in_place(text, n))
            return 1;
        return append_unlocked(text, n);
    }
    int append(const C* text, unsigned count);
    int append(C ch)
    {
        SpinLockGuard guard(m_lock);
        if (append_in_place(&ch, 1))
            return 1;
        return append_unlocked(&ch, 1);
    }
    TnStringBasic& operator+=(const TnStringBasic& s);
    TnStringBasic& operator+=(const C* text)
    {
        append(text);
        return *this;
    }
    TnStringBasic& operator+=(C ch);
    TnStringBasic operator+(const TnStringBasic& s) const;
    TnStringBasic operator+(const C* text) const;

    // printf formatting; the wide form takes "%s" as a UTF-16 text. Returns the count of
    // formatted characters; 0 or less leaves the string unchanged.
    int format(const C* fmt, ...);
    int append_format(const C* fmt, ...);

    // Return the new length (insert with count 0: pos).
    int insert(int pos, C ch);
    int insert(int pos, const C* text, int count = -1);
    // Returns the length before the call.
    int erase(int pos, int count);
    // Gives up the block.
    void empty();
    // Return how many occurrences went.
    int remove(C ch);
    int remove(const C* text);
    int replace_char(C from, C to);
    int replace_string(const C* from, const C* to);
    // Removes every white-space character, wherever it stands.
    void trim();
    void trim_left();
    void trim_right();
    void make_lower();
    void make_upper();
    // Every character that is not alphanumeric, '_' or ch becomes ch.
    void make_identifier(C ch);
    // Maps every character that is not alphanumeric or '_' into the letter range.
    void convert2Name();
    void remove_float_last_zero();
    void join_path(const C* part);

    // -1 when not found or start is out of range.
    int find(C ch, int start = 0) const;
    int find(const C* text, int start = 0) const;
    template <typename D = C, typename = std::enable_if_t<std::is_same_v<D, char>>>
    int find_one_of(const char* chars) const
    {
        SpinLockGuard guard(m_lock);
        const char* hit = chars ? strpbrk(m_text, chars) : nullptr;
        return hit ? int(hit - m_text) : -1;
    }
    int reverse_find(C ch) const;
    int repeat_counts(C ch) const;
    TnStringBasic mid(int pos, int count) const;

    bool is_number() const;
    bool is_decimal_number() const;
    bool is_true() const;
    bool is_false() const;
    // Trims the string first.
    bool is_email();
    bool is_ipv4() const;
    bool is_ipv6() const;

    // With flag, texts holding + - * / ( ) after the sign are evaluated as arithmetic.
    int toInt(bool flag) const;
    double tofloat(bool flag) const;

    // The ANSI code page is UTF-8 here, so the text is taken as it is. A null or empty text
    // leaves out unchanged.
    template <typename D = C, typename = std::enable_if_t<std::is_same_v<D, char>>>
    static void utf8_to_ansi(const char* utf8, TnStringBasic& out)
    {
        if (utf8 && *utf8)
            out = utf8;
    }

private:
    static StringHeadInfo* head_of(C* text)
    {
        return reinterpret_cast<StringHeadInfo*>(reinterpret_cast<char*>(text) - sizeof(StringHeadInfo));
    }
    // The empty block for no text or a block already given back.
    StringHeadInfo* get_data() const
    {
        if (!m_text || is_static_empty())
            return &s_emptyBlock.head;
        StringHeadInfo* head = head_of(m_text);
        return head->refs.load(std::memory_order_acquire) <= 0 ? &s_emptyBlock.head : head;
    }
    bool is_static_empty() const { return m_text == s_emptyBlock.text; }
    // Every change of the pointer of a live string goes through here (see c_str).
    void set_text(C* text) { __atomic_store_n(&m_text, text, __ATOMIC_RELEASE); }
    void init_string() { set_text(s_emptyBlock.text); }
    bool alloc_buffer(size_t n);
    void release()
    {
        if (is_static_empty())
            return;
        release(get_data());
        init_string();
    }
    static void release(StringHeadInfo* head)
    {
        if (head != &s_emptyBlock.head && head->refs.fetch_sub(1, std::memory_order_acq_rel) <= 1)
            free(head);
    }
    // The common case of appending, a private block with room, writes in place; false when the
    // block is shared or full.
    bool append_in_place(const C* text, size_t n)
    {
        if (is_static_empty())
            return false;
        StringHeadInfo* head = head_of(m_text);
        size_t len = head->data_length;
        if (len + n > head->alloc_length || head->refs.load(std::memory_order_acquire) != 1)
            return false;
        memmove(m_text + len, text, n * sizeof(C));
        m_text[len + n] = 0;
        head->data_length = len + n;
        return true;
    }
    bool copy_before_write();
    bool reserve_private(size_t need, StringHeadInfo*& old);
    void assign_copy(size_t n, const C* text);
    // Shares other's block; the caller holds other's lock and has let go of its own block.
    void assign_shared(const TnStringBasic& other)
    {
        StringHeadInfo* head = other.get_data();
        if (head == &s_emptyBlock.head) {
            init_string();
            return;
        }
        head->refs.fetch_add(1, std::memory_order_relaxed);
        set_text(other.m_text);
    }
    int append_unlocked(const C* text, size_t n);
    static TnStringBasic concat(const C* a, size_t na, const C* b, size_t nb);
    void set_length(size_t n);
    int find_unlocked(const C* text, int start) const;
    template <typename Pred>
    int remove_if(Pred pred);
    template <typename Fn>
    void map_chars(Fn fn);
    void trim_left_unlocked();
    void trim_right_unlocked();
    void convert_from(const OtherChar* text, int count, unsigned code_page);
    int format_v(bool append, const C* fmt, va_list args);
    // The length of a text, 0 for none; inline, so that the length of a literal is known
    // where it is appended.
    static size_t safe_strlen(const C* text)
    {
        if (!is_valid_string(text))
            return 0;
        if constexpr (std::is_same_v<C, char>)
            return strlen(text);
        size_t n = 0;
        while (text[n])
            ++n;
        return n;
    }
    // Readable memory cannot be probed here; a text is taken as valid unless it is null.
    static bool is_valid_string(const C* text) { return text != nullptr; }

    static TnStringEmptyBlock<C> s_emptyBlock;

    C* m_text;
    mutable std::atomic<int> m_lock{0};
};

using TnStringA = TnStringBasic<char>;
using TnStringW = TnStringBasic<char16_t>;

extern template class TnStringBasic<char>;
extern template class TnStringBasic<char16_t>;
