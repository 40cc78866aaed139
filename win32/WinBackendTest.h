// Test hooks of the display back ends. Not Win32.
#pragma once

#include "win32/WinTypes.h"

namespace Win32Test {

// "x11" or "headless": the back end chosen on first use.
const char* DisplayBackendName();
// The X window that shows a top-level window; 0 headless, for a child or for no window.
unsigned long DisplayWindowOf(HWND window);

}  // namespace Win32Test
