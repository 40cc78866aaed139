// The soft shadow of an outline: the outline is shrunk by erosion, grown again with a blur
// kernel, and the part the casting window covers is cleared. Pixels are premultiplied BGRA,
// as UpdateLayeredWindow wants them. Used by the shadow window (CShadowWnd) and by the
// translucent panel (CLayeredWnd), which differ only in the shape below.
#pragma once

#include "win32/Win32.h"

#include <vector>

namespace TNC {

// Red (the colour's low byte), green and blue times alpha / 255, placed as in a BGRA word
// with the alpha byte left 0.
DWORD PreMultiply(COLORREF colour, BYTE alpha);

// One row of an outline: columns [start, end); empty when start >= end.
struct ShadowSpan {
    int start;
    int end;
};

struct ShadowShape {
    int size = 0;      // how far the shadow reaches beyond the outline on every side, >= 0
    int erosions = 0;  // passes shrinking the outline before the kernel grows it again
    int xOffset = 0;   // shift of the shadow against the casting window
    int yOffset = 0;
    int radius = 0;  // the kernel is (2 radius + 1) cells square
    std::vector<DWORD> kernel;
    DWORD core = 0;  // the colour of the shadow's inside
};

// The shadow window's shape; the values must already be in range (CShadowWnd clamps them).
ShadowShape MakeShadowShape(int size, int sharpness, BYTE darkness, int xOffset, int yOffset, COLORREF colour);
// The panel's fixed shape: 4 pixels of rim, a kernel of radius 5, no offsets.
ShadowShape MakePanelShadowShape(COLORREF colour, BYTE alpha);

// Draws the shadow of an outline of width w (one span per row) into a zeroed bottom-up image of
// (w + 2 size) x (rows + 2 size) pixels. Every write stays inside that image.
void DrawShadow(DWORD* bits, const std::vector<ShadowSpan>& outline, int w, const ShadowShape& shape);

// The outline of a window of w x h pixels: its window region when it has one, else the whole
// rectangle. Rows with nothing inside are (w, 0).
std::vector<ShadowSpan> WindowOutline(HWND window, int w, int h);

// The translucent panel's picture (CLayeredWnd): the shadow of rect (the client area less 4 pixels
// on every side) in black at alpha, in an image of rect's size plus 8.
void MakePanelShadow(DWORD* bits, const RECT* rect, COLORREF colour, int alpha);
// Renders the panel at its client size and presents it at its place: the rim's shadow and an
// inside of black at alpha. Nothing without a window or with an empty client area.
void PresentLayeredPanel(HWND window, int alpha);

}  // namespace TNC
