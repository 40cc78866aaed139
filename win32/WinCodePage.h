// Code-page conversion with the Win32 contract: code pages 0, 1 and 65001 are UTF-8,
// 936 is GBK. A length of -1 counts the terminator; an output size of 0 asks for the size.
#pragma once

#include "win32/WinTypes.h"

#define CP_GBK 936
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);
