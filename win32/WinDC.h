// Device contexts and the GDI objects they hold: memory DCs over DIB sections, bitmaps, clip
// regions, coordinate origins, the world transform and block transfers. Output goes into
// memory only; GetDC(NULL) is a measuring context that has no pixels and needs no display.
#pragma once

#include "win32/WinGdiTypes.h"

// A null window gives the process-wide measuring DC; a window gives a DC over its client
// area's pixels (the window family's, win32/WinWindowPaint.cpp), to be released.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The new DC holds a 1x1 stock bitmap until a bitmap is selected into it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Fonts, bitmaps, pens and brushes return the previous object; a region is copied as the clip
// region and its type returned. An object deleted while selected lives until it is deselected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// LOGFONTA for a font, BITMAP for a bitmap; a null buffer asks for the size.
int GetObjectA(HANDLE object, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ object);

// 24- and 32-bit BI_RGB sections; the pixels are zeroed and live until the bitmap is deleted.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Always a 32-bit colour bitmap (never monochrome), filled from the DIB pixels with CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// SRCCOPY only. Origins apply, the world transform does not; 24-bit sources copy as opaque.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);

int SetStretchBltMode(HDC dc, int mode);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetGraphicsMode(HDC dc, int mode);
BOOL SetWorldTransform(HDC dc, const XFORM* transform);
// MWT_IDENTITY only.
BOOL ModifyWorldTransform(HDC dc, const XFORM* transform, DWORD mode);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);

// Regions are in device units.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL PtInRegion(HRGN region, int x, int y);
// A null region removes clipping.
int SelectClipRgn(HDC dc, HRGN region);
// RGN_AND and RGN_COPY.
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// In logical units: the part of the bitmap the clip region leaves.
int GetClipBox(HDC dc, LPRECT rect);
