// The toolkit's diagnostic lines to the debugger output: the local time, the function name
// right-aligned in a field of a multiple of 20 characters, the line number, then the message.
#pragma once

namespace TNC {

class DebugLoger {
public:
    DebugLoger() = default;
    // The texts are borrowed and must outlive the object (callers pass literals). With
    // shortName the file is cut to its last component.
    DebugLoger(const char* file, int line, const char* function, bool shortName);

    // printf formatting; a null format writes nothing. The wide form takes "%s" as UTF-16.
    // Messages longer than 4095 characters are cut and end in "...".
    void printA(const char* format, ...);
    void printW(const char16_t* format, ...);

private:
    int m_line = 0;
    const char* m_file = nullptr;
    const char* m_function = nullptr;
};

}  // namespace TNC
