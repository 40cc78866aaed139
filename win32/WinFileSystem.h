// File-system functions of the Windows run-time library and kernel that glibc lacks, over
// POSIX. Paths are UTF-8; wide paths are UTF-16 and converted to UTF-8.
#pragma once

#include "win32/WinRuntime.h"
#include "win32/WinTypes.h"

#include <cstdio>

typedef int errno_t;

// mode 0 tests existence, 2 write access, 4 read access, 6 both; 0 on success, else -1.
int _access(const char* path, int mode);
int _waccess(const WCHAR* path, int mode);
// One level; an existing directory fails. 0 on success, else -1.
int _mkdir(const char* path);
int _wmkdir(const WCHAR* path);

// Modes are the C modes; "t" and the Windows-only letters are accepted and ignored.
// Returns 0, or the errno value with *file set to null. A directory fails with EACCES.
errno_t fopen_s(FILE** file, const char* name, const char* mode);
errno_t _wfopen_s(FILE** file, const WCHAR* name, const WCHAR* mode);

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_SUBDIR 0x10

typedef uint32_t _fsize_t;
struct _finddata64i32_t {
    unsigned attrib;
    __time64_t time_create;  // the status-change time: Linux keeps no creation time
    __time64_t time_access;
    __time64_t time_write;
    _fsize_t size;  // cut to 32 bits, as the "i32" form does
    char name[260];
};
static_assert(sizeof(_finddata64i32_t) == 296, "Windows layout of _finddata64i32_t");

// The pattern's last part (after the last "/" or "\") may hold "*" and "?", matched without
// regard to ASCII case. Entries come sorted by name, "." and ".." included. -1 when nothing
// matches (errno ENOENT) or the directory cannot be read.
intptr_t _findfirst64i32(const char* pattern, _finddata64i32_t* data);
// 0, or -1 with errno ENOENT after the last entry.
int _findnext64i32(intptr_t handle, _finddata64i32_t* data);
int _findclose(intptr_t handle);

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x01u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_DEVICE 0x40u
#define FILE_ATTRIBUTE_NORMAL 0x80u
// Follows links. A FIFO, socket or device is FILE_ATTRIBUTE_DEVICE (opening one may block);
// INVALID_FILE_ATTRIBUTES when the path does not exist or cannot be examined.
DWORD GetFileAttributesA(LPCSTR path);

// Fails when the target exists: the move never replaces a file.
BOOL MoveFileA(LPCSTR from, LPCSTR to);
#define MOVEFILE_REPLACE_EXISTING 0x1
// With MOVEFILE_REPLACE_EXISTING an existing target is replaced in one step; other flags
// are not supported.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
BOOL DeleteFileA(LPCSTR path);
