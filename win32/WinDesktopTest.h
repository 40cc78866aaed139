// Test hooks of what the desktop shows. Not Win32: tests (and the display back ends) read
// window pixels and layered images.
#pragma once

#include "win32/WinTypes.h"

#include <vector>

namespace Win32Test {

// Top-down, premultiplied BGRA words (blue in the low byte).
struct WindowImage {
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const;  // 0 outside
};

// What the window shows over its window rectangle: its backing store (opaque) with its
// visible children drawn over the client area, or its layered image; nothing outside its
// region. False for no window.
bool ReadShownImage(HWND window, WindowImage* out);
// One shown pixel at client coordinates; 0 outside the window.
DWORD ShownPixel(HWND window, int clientX, int clientY);

struct LayeredWindow {
    bool hasImage = false;  // UpdateLayeredWindow has given an image
    WindowImage image;      // as given: premultiplied, without the constant alpha
    BYTE alpha = 255;       // constant alpha
    DWORD flags = 0;        // ULW_ flags of the image, or LWA_ flags of the attributes
    bool attributes = false;  // set by SetLayeredWindowAttributes
};
// False unless the window has WS_EX_LAYERED.
bool ReadLayeredWindow(HWND window, LayeredWindow* out);

}  // namespace Win32Test
