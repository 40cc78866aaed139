// Collects the debugger output for the lifetime of the object, one entry per call.
#pragma once

#include <string>
#include <vector>

#include "win32/Win32Test.h"

class DebugOutputCapture {
public:
    DebugOutputCapture()
    {
        // The lambda captures nothing, so it converts to a plain function pointer, and the
        // object's own address travels as the context argument; copying is deleted because a copy
        // would leave the sink writing into the original's vector.
        Win32Test::SetDebugOutputSink([](const char* text, void* self) { static_cast<DebugOutputCapture*>(self)->m_calls.push_back(text); },
                                      this);
    }
    // Clearing the sink stops output from reaching this object once it is gone.
    ~DebugOutputCapture() { Win32Test::SetDebugOutputSink(nullptr, nullptr); }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    const std::vector<std::string>& Calls() const { return m_calls; }
    // Joins the entries with no separator, so two calls "a" and "b" give "ab".
    std::string Text() const
    {
        std::string all;
        for (const std::string& call : m_calls)
            all += call;
        return all;
    }

private:
    std::vector<std::string> m_calls;
};
