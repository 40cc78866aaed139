/*
 * Reads and writes INI values through the Win32 private-profile functions, one call each, moving
 * the file argument from first to last.
 */
#include "foundation/UtilsRWIniFile.h"

#include "foundation/StringBuffer.h"
#include "win32/WinProfile.h"

int UtilsRWIniFile::GetIntValue(const char* file, const char* section, const char* key)
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, 0, file));
}

void UtilsRWIniFile::GetStringValue(const char* file, const char* section, const char* key, char* buffer, int size)
{
    // A size of 0 or less skips the call and leaves buffer untouched. The null default makes a
    // missing key read as an empty string.
    if (size > 0)
        GetPrivateProfileStringA(section, key, nullptr, buffer, static_cast<DWORD>(size), file);
}

int UtilsRWIniFile::SetIntValue(const char* file, const char* section, const char* key, int value)
{
    TnStringShortA64 text;
    text.format("%d", value);
    return WritePrivateProfileStringA(section, key, text.c_str(), file);
}

void UtilsRWIniFile::SetStringValue(const char* file, const char* section, const char* key, const char* text)
{
    WritePrivateProfileStringA(section, key, text, file);
}
