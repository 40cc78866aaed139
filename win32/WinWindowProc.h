// Window procedures bound to objects, and calling a procedure that may be one.
#pragma once

#include "win32/WinUser.h"

// Binds an object to a window procedure without executable memory. The result stands for
// the pair wherever a WNDPROC is stored or called through the layer (SetWindowLongPtrA with
// GWLP_WNDPROC, window classes, CallWindowProcA): the procedure is then called with the
// object in place of the window handle. The result must not be called directly.
WNDPROC CreateWindowProcClosure(WNDPROC procedure, void* object);
// Ends a closure; a window still holding it answers through DefWindowProcA from then on.
void DestroyWindowProcClosure(WNDPROC closure);

// Calls a plain procedure or a closure; a null procedure answers 0.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
