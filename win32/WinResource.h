// Module resources. Linux executables carry none, so hosts and tests register them by module,
// name and type; lookups then follow the Win32 contract.
#pragma once

#include "win32/WinTypes.h"

inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// Null gives the program's handle, which the resource functions take as the program, like a
// null module; a name gives a loaded shared library (dlopen's name rules), else null.
HMODULE GetModuleHandleA(LPCSTR name);

// Loading shared libraries: handles are the dynamic loader's (dlopen's name rules, no ".dll"
// added, symbols bound at once and kept local). Null path or failure: null. FARPROC is the
// generic function pointer type, so callers cast it to the export's own type without warnings.
typedef void (*FARPROC)();
HMODULE LoadLibraryA(LPCSTR path);
// Null for a null module or name, or no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Non-zero when the module was unloaded.
BOOL FreeLibrary(HMODULE module);

// Names and types are integer ids (MAKEINTRESOURCEA) or texts; texts compare without regard to
// ASCII case and "#123" stands for the id 123. A null module is the program itself.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The bytes stay valid until the process ends.
LPVOID LockResource(HGLOBAL data);
// Nothing to release; returns 0 (success) as on Windows.
BOOL FreeResource(HGLOBAL data);

namespace Win32Resource {

// Copies size bytes as the resource; a later registration of the same module, name and type
// is found first. False for a null name or type, or null bytes with a non-zero size.
bool Register(HMODULE module, LPCSTR name, LPCSTR type, const void* bytes, DWORD size);

}  // namespace Win32Resource
