// Test hooks of the platform layer. Not Win32: tests and hosts use these to observe or
// steer what the layer does on a machine without Windows.
#pragma once

#include "win32/WinTypes.h"

namespace Win32Test {

// Receives every OutputDebugString line (UTF-8). Null restores standard error.
typedef void (*DebugOutputSink)(const char* text, void* context);
void SetDebugOutputSink(DebugOutputSink sink, void* context);

// Makes GetSystemTimeAsFileTime return a fixed value; null returns to the real clock.
void SetSystemTimeOverride(const FILETIME* time);

// Files this process writes stop growing at this many bytes, as on a full disk (writes past it
// fail); a negative value lifts the limit.
void SetFileSizeLimit(long long bytes);

}  // namespace Win32Test
