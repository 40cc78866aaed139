// Win32 base types, structures and constants, with their Windows sizes.
// Toolkit code includes "win32/Win32.h"; nothing here knows about Linux.
#pragma once

#include <cstddef>
#include <cstdint>

// The fixed-width typedefs keep the Windows widths on any host. For example, LONG is int32_t
// rather than long, so it stays 4 bytes even where long is 8; the static_asserts below check these
// sizes.
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int32_t INT;
typedef uint32_t UINT;
// BOOL is an int, not bool, so it keeps the 4-byte size asserted below and can carry values other
// than 0 and 1.
typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
// WCHAR is char16_t, 2 bytes as on Windows, so wide strings here are UTF-16 code units and not the
// host's wchar_t.
typedef char16_t WCHAR;
typedef float FLOAT;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef size_t SIZE_T;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
// COLORREF holds red in the low byte, then green, then blue, which is how RGB below packs it:
// RGB(0x12, 0x34, 0x56) is 0x563412.
typedef uint32_t COLORREF;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
// HRESULT is signed, so SUCCEEDED and FAILED only test the sign: codes with the top bit set, like
// every E_ value below, are negative.
typedef LONG HRESULT;
// Callers cast it to the function's own type; void (*)() is the type GCC lets them do that from.
typedef void (*FARPROC)();

// HRESULT values
#define S_OK ((HRESULT)0)
// S_FALSE is positive, so SUCCEEDED holds for it even though it is not S_OK.
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
typedef BOOL* LPBOOL;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* PCWSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

// Handles are opaque pointers, each its own type as with STRICT on Windows.
#define TNC_DECLARE_HANDLE(name) \
    struct name##__ { int unused; }; \
    typedef struct name##__* name
// Each handle kind points to its own struct, so passing an HDC where an HWND is expected does not
// compile.
TNC_DECLARE_HANDLE(HWND);
TNC_DECLARE_HANDLE(HINSTANCE);
TNC_DECLARE_HANDLE(HDC);
TNC_DECLARE_HANDLE(HFONT);
TNC_DECLARE_HANDLE(HBITMAP);
TNC_DECLARE_HANDLE(HBRUSH);
TNC_DECLARE_HANDLE(HPEN);
TNC_DECLARE_HANDLE(HRGN);
TNC_DECLARE_HANDLE(HICON);
TNC_DECLARE_HANDLE(HMENU);
TNC_DECLARE_HANDLE(HMONITOR);
TNC_DECLARE_HANDLE(HRSRC);
TNC_DECLARE_HANDLE(HGLRC);
TNC_DECLARE_HANDLE(HIMC);
#undef TNC_DECLARE_HANDLE
// These are untyped void pointers, so any handle or pointer converts to them without a cast.
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
// Compares field by field and Data4 byte by byte, so two GUIDs are equal only when all 16 bytes
// match.
inline bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           a.Data4[0] == b.Data4[0] && a.Data4[1] == b.Data4[1] && a.Data4[2] == b.Data4[2] &&
           a.Data4[3] == b.Data4[3] && a.Data4[4] == b.Data4[4] && a.Data4[5] == b.Data4[5] &&
           a.Data4[6] == b.Data4[6] && a.Data4[7] == b.Data4[7];
}

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

// LowPart comes first, so on a little-endian host it aliases the low 32 bits of QuadPart: QuadPart
// 0x100000002 reads as LowPart 2 and HighPart 1.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

// These asserts stop the build on any host where a type's size differs from its Windows size.
static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4, "Win32 integer sizes");
static_assert(sizeof(LONG) == 4 && sizeof(UINT) == 4 && sizeof(BOOL) == 4, "Win32 integer sizes");
static_assert(sizeof(WCHAR) == 2 && sizeof(COLORREF) == 4, "Win32 character and colour sizes");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*), "message parameters are pointer-sized");
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8, "Win32 geometry sizes");
static_assert(sizeof(FILETIME) == 8 && sizeof(LARGE_INTEGER) == 8, "Win32 time sizes");

// These take DWORD_PTR so that a pointer-sized WPARAM or LPARAM passes in whole; every bit above
// the extracted half or byte is dropped.
inline WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
inline BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
inline DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
inline WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
// Packed coordinates: signed 16-bit halves, defined for negative values.
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(static_cast<uint16_t>(lp & 0xFFFF)); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(static_cast<uint16_t>((lp >> 16) & 0xFFFF)); }
// Each half is cut to 16 bits before packing, so a negative lo cannot spill into the high half:
// MAKELPARAM(-1, 2) is 0x0002FFFF, and GET_X_LPARAM and GET_Y_LPARAM give back -1 and 2.
inline LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<uint16_t>(lo)) | (static_cast<DWORD>(static_cast<uint16_t>(hi)) << 16));
}
// Each channel is one byte, so no masking is needed; the Get*Value functions below reverse the
// packing.
inline COLORREF RGB(BYTE r, BYTE g, BYTE b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }
inline BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
