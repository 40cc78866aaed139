// Module resources. Linux executables carry none, so hosts and tests register them by module,
// name and type; lookups then follow the Win32 contract.
#pragma once

#include "win32/WinTypes.h"

inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// Null gives the program's handle, which the resource functions take as the program, like a
// null module; a name gives a loaded shared library (dlopen's name rules), or the layer's
// stand-in for "user32.dll" and "dwmapi.dll" (win32/WinSystem.h), else null.
HMODULE GetModuleHandleA(LPCSTR name);

// Names and types are integer ids (MAKEINTRESOURCEA) or texts; texts compare without regard to
// ASCII case and "#123" stands for the id 123. A null module is the program itself.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The bytes stay valid until the process ends.
LPVOID LockResource(HGLOBAL data);
// Nothing to release; returns 0 (success) as on Windows.
BOOL FreeResource(HGLOBAL data);

#define RT_STRING MAKEINTRESOURCEA(6)

// String id from the module's string tables (RT_STRING blocks of 16 UTF-16 strings, each after
// its length, block (id >> 4) + 1), converted to UTF-8 and cut to size - 1 bytes, never inside
// a character. Returns the bytes copied; 0 (empty buffer) when there is no such string.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size);

namespace Win32Resource {

// Copies size bytes as the resource; a later registration of the same module, name and type
// is found first. False for a null name or type, or null bytes with a non-zero size.
bool Register(HMODULE module, LPCSTR name, LPCSTR type, const void* bytes, DWORD size);

}  // namespace Win32Resource
