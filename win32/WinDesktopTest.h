// Test hooks of what the desktop shows. Not Win32: tests (and the display back ends) read
// window pixels and layered images.
#pragma once

#include "win32/WinIme.h"
#include "win32/WinOle.h"
#include "win32/WinTypes.h"

#include <string>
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

// The clipboard's text as UTF-8, from whichever text format was set; false when it holds none.
bool ReadClipboardText(std::string* utf8);

struct CaretState {
    HWND window = nullptr;  // null: no caret
    POINT position{};       // client coordinates
    SIZE size{};
    bool visible = false;
};
CaretState ReadCaret();

// The monitor of the window changed its DPI: the window hears WM_DPICHANGED with the DPI in
// both words of wParam and the suggested window rectangle in lParam (set the monitors first,
// win32/WinMonitorTest.h).
void ChangeDpi(HWND window, UINT dpi, const RECT& suggested);

// An input method commits text: the focus window (else the active one) gets
// WM_IME_COMPOSITION with GCS_RESULTSTR, and ImmGetCompositionString reads the text.
void CommitImeText(const char16_t* text);
// The composition window a window's context was given.
bool ReadImeWindow(HWND window, COMPOSITIONFORM* out);

// The drag of DoDragDrop: under way, the registered window under the mouse and the effect
// its target answered last (after the drag, the effect of the drop).
struct DragState {
    bool active = false;
    HWND target = nullptr;
    DWORD effect = DROPEFFECT_NONE;
};
DragState ReadDragState();
// A drop from another program at a screen point: the registered target there hears
// DragEnter, DragOver and Drop. DRAGDROP_S_CANCEL (effect none) when no target is there.
HRESULT InjectDrop(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects, DWORD* effect);

}  // namespace Win32Test
