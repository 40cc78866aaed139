// Character classes of the C locale, for narrow bytes and UTF-16 units alike, so that the
// results never depend on the host's locale. Units above 0x7F are neither letters nor digits.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

template <typename C>
constexpr unsigned CharCode(C c)
{
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c));
}

template <typename C>
constexpr bool IsCharDigit(C c) { return CharCode(c) - '0' < 10u; }
template <typename C>
constexpr bool IsCharUpper(C c) { return CharCode(c) - 'A' < 26u; }
template <typename C>
constexpr bool IsCharLower(C c) { return CharCode(c) - 'a' < 26u; }
template <typename C>
constexpr bool IsCharAlpha(C c) { return IsCharUpper(c) || IsCharLower(c); }
template <typename C>
constexpr bool IsCharAlnum(C c) { return IsCharAlpha(c) || IsCharDigit(c); }

// Tab, line feed, vertical tab, form feed, carriage return and space; UTF-16 text also
// counts the Unicode space separators (the ideographic space of Chinese text among them).
template <typename C>
constexpr bool IsCharSpace(C c)
{
    unsigned u = CharCode(c);
    if (u == ' ' || u - 9u < 5u)
        return true;
    if (sizeof(C) == 1 || u < 0x85)
        return false;
    return u == 0x85 || u == 0xA0 || u == 0x1680 || u - 0x2000u < 11u || u == 0x2028 || u == 0x2029
        || u == 0x202F || u == 0x205F || u == 0x3000;
}

template <typename C>
constexpr C ToCharLower(C c) { return IsCharUpper(c) ? static_cast<C>(c + ('a' - 'A')) : c; }
template <typename C>
constexpr C ToCharUpper(C c) { return IsCharLower(c) ? static_cast<C>(c - ('a' - 'A')) : c; }

// Length of a zero-terminated text; 0 for null.
template <typename C>
inline size_t TextLength(const C* text)
{
    if constexpr (std::is_same_v<C, char>)
        return text ? strlen(text) : 0; // the C library scans many bytes at a time
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

// Length up to the terminator, at most limit.
template <typename C>
inline size_t TextLength(const C* text, size_t limit)
{
    if constexpr (std::is_same_v<C, char>)
        return text ? strnlen(text, limit) : 0;
    size_t n = 0;
    if (text)
        while (n < limit && text[n])
            ++n;
    return n;
}
