// printf into a buffer of either width, with the vsnprintf contract: size counts the
// terminator, a null buffer measures, the result is the full length of the output. The
// wide form takes "%s" as a UTF-16 text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>

#include "foundation/Char16Printf.h"

inline int FormatTextV(char* buffer, size_t size, const char* fmt, va_list args)
{
    return vsnprintf(buffer, size, fmt, args);
}

inline int FormatTextV(char16_t* buffer, size_t size, const char16_t* fmt, va_list args)
{
    return vsnprintf_char16(buffer, size, fmt, args);
}

// The length of the formatted text; args stays usable.
template <typename C>
int MeasureTextV(const C* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int count = FormatTextV(static_cast<C*>(nullptr), 0, fmt, copy);
    va_end(copy);
    return count;
}

// A formatted text of a measured count, in scratch memory: on the stack when it is short.
// Strings format here first because an argument may point into their own storage.
template <typename C>
class ScratchText {
public:
    ScratchText(int count, const C* fmt, va_list args)
    {
        if (size_t(count) >= std::size(m_local)) {
            m_heap.reset(new (std::nothrow) C[size_t(count) + 1]);
            m_data = m_heap.get();
        }
        if (m_data)
            FormatTextV(m_data, size_t(count) + 1, fmt, args);
    }
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    // Null when memory ran out.
    const C* data() const { return m_data; }

private:
    C m_local[256];
    std::unique_ptr<C[]> m_heap;
    C* m_data = m_local;
};
