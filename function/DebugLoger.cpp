#include "function/DebugLoger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "foundation/Char16Printf.h"
#include "foundation/StringBuffer.h"
#include "win32/WinCodePage.h"
#include "win32/WinRuntime.h"

namespace {

const char* FileComponent(const char* path)
{
    const char* component = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '/' || *p == '\\')
            component = p + 1;
    return component;
}

// "[hh:mm:ss] [function] [ line ] " with the function right-aligned in a field rounded up to
// a multiple of 20 characters and the line left-aligned in 5.
void FormatPrefix(BasicStringBufferA& out, const char* function, int line)
{
    const char* name = function != nullptr ? function : "";
    int width = (static_cast<int>(std::strlen(name)) + 19) / 20 * 20;
    __time64_t now = _time64(nullptr);
    const struct tm* local = _localtime64(&now);
    struct tm zero{};
    if (local == nullptr)
        local = &zero;
    out.format("[%02d:%02d:%02d] [%*s] [ %-5d] ", local->tm_hour, local->tm_min, local->tm_sec, width, name, line);
}

void Output(const char* text) { OutputDebugStringA(text); }
void Output(const char16_t* text) { OutputDebugStringW(text); }

// Messages are cut at this many characters, the cut marked by "...": a refused file name may
// be a gigabyte long, and would be printed whole on every failure.
constexpr size_t kMaxMessage = 4096;

int FormatBounded(char* out, size_t size, const char* format, va_list args)
{
    return vsnprintf(out, size, format, args);
}
int FormatBounded(char16_t* out, size_t size, const char16_t* format, va_list args)
{
    return vsnprintf_char16(out, size, format, args);
}

// One line and, in a call of its own, its line feed.
template <typename C>
void WriteLine(const char* function, int line, const C* format, va_list args)
{
    if (format == nullptr)
        return;
    C message[kMaxMessage];
    if (FormatBounded(message, kMaxMessage, format, args) >= int(kMaxMessage))
        for (size_t i = kMaxMessage - 4; i < kMaxMessage - 1; ++i)
            message[i] = '.';
    TnStringShortA128 prefix;
    FormatPrefix(prefix, function, line);
    TnStringShort<C, 512> text;
    if constexpr (std::is_same_v<C, char>)
        text.init(prefix.c_str());
    else
        text.init(prefix.c_str(), -1, CP_ACP);
    text.append(message);
    const C newline[] = {'\n', 0};
    Output(text.c_str());
    Output(newline);
}

}  // namespace

namespace TNC {

DebugLoger::DebugLoger(const char* file, int line, const char* function, bool shortName)
    : m_line(line), m_file(file != nullptr && shortName ? FileComponent(file) : file), m_function(function)
{
}

void DebugLoger::printA(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(m_function, m_line, format, args);
    va_end(args);
}

void DebugLoger::printW(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(m_function, m_line, format, args);
    va_end(args);
}

}  // namespace TNC
