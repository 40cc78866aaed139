// Test hooks of the display back ends. Not Win32.
#pragma once

#include "win32/WinDesktopTest.h"
#include "win32/WinTypes.h"

#include <vector>

namespace Win32Test {

// "x11" or "headless": the back end chosen on first use.
const char* DisplayBackendName();
// Whether the X11 back end has seen a window manager (one that follows the extended hints)
// on its display; false headless.
bool DisplayHasWindowManager();
// The X window that shows a top-level window; 0 headless, for a child or for no window.
unsigned long DisplayWindowOf(HWND window);
// Returns once the X server has handled every request the back end sent so far (nothing headless):
// what the toolkit asked of the display is then what another client reads.
void SyncDisplay();

// Headless, the back end can keep what it is asked to present, as a display would: a copy of
// each top-level window's image, updated only in the areas it is told changed, and those
// areas (the latest 1024). Turning it on or off forgets what was kept; under X11 nothing is kept.
void RecordPresentations(bool on);
// The recorded copy of what the window shows (window rectangle, premultiplied BGRA); false
// when nothing was presented for it.
bool ReadPresentedImage(HWND window, WindowImage* out);
// The areas presented for the window since the last call (window rectangle's coordinates).
std::vector<RECT> TakePresentedAreas(HWND window);

}  // namespace Win32Test
