// System services: parameters, metrics, system information, the working directory, the
// composition state and the dynamic libraries a program looks functions up in. OpenGL is not
// offered: its driver library is not found and its entry points fail.
#pragma once

#include "win32/WinTypes.h"

// SystemParametersInfoA
#define SPI_SETDRAGFULLWINDOWS 0x0025
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETWORKAREA 0x0030

// GetSystemMetrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_AMD_X8664 8664

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;
static_assert(sizeof(SYSTEM_INFO) == 48, "Windows layout of SYSTEM_INFO");

// Work area (RECT*) of the primary monitor; the drag-full-windows switch is the process's own.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
int GetSystemMetrics(int index);
void GetSystemInfo(LPSYSTEM_INFO info);
// The length written without the terminator; with too small a buffer, the size needed.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);

// Composition is always on.
HRESULT DwmIsCompositionEnabled(BOOL* enabled);

// Shared libraries through the dynamic loader: the name is the file name as given (no ".dll"
// is added, so Windows library names are not found), except "user32.dll" (UpdateLayeredWindow,
// SetLayeredWindowAttributes) and "dwmapi.dll" (DwmIsCompositionEnabled), which the layer
// serves itself, for GetModuleHandleA too.
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// OpenGL on memory DCs: no pixel format matches and no context exists.
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "Windows layout of PIXELFORMATDESCRIPTOR");

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);

namespace Win32Internal {
// The layer's stand-in for a system library of that name, or null (for GetModuleHandleA).
HMODULE SystemModule(LPCSTR name);
}  // namespace Win32Internal
