// INI files with the Windows contract: sections and keys compare without regard to ASCII
// case, blanks around keys and values are dropped, a value in matching quotes loses them,
// the first of duplicate sections or keys wins and lines starting with ";" are comments.
// A relative file name (a bare one too) is taken from the working directory.
#pragma once

#include "win32/WinTypes.h"

// The value as a signed decimal number, cast to UINT; the default for a missing or empty value.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
// A null section lists the section names, a null key the section's keys: each name ends with
// a zero, the list with one more. Returns the characters written without the last zero;
// a value cut to fit returns size - 1, a list cut to fit size - 2. A null default is "".
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file);
// A null key removes the section, a null text removes the key. Creates the file, not its folder.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
