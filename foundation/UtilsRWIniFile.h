// Values of INI files, for hosts. The file name comes first; texts are passed on unchanged.
#pragma once

namespace UtilsRWIniFile {

// 0 for a missing key.
int GetIntValue(const char* file, const char* section, const char* key);
// buffer receives the value cut to size characters with its terminator; "" for a missing key.
void GetStringValue(const char* file, const char* section, const char* key, char* buffer, int size);
// Non-zero on success.
int SetIntValue(const char* file, const char* section, const char* key, int value);
void SetStringValue(const char* file, const char* section, const char* key, const char* text);

}  // namespace UtilsRWIniFile
