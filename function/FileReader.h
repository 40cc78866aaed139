// Whole files and module resources read into one buffer, and a writer over one file stream.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/TnString.h"
#include "win32/WinTypes.h"

// A view of a reader's buffer; size counts the zero byte behind the data. Not owned.
struct DataBuffer {
    char* data;
    int32_t size;
};

namespace TNC {

class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // 0 read; 1 null or empty path; 2 the file cannot be opened (or is a directory); 3 its
    // size cannot be told or is not what could be read; 4 no memory. A failure keeps the
    // previous buffer.
    int LoadFile(const char* path) { return LoadFileA(path); }
    int LoadFileA(const char* path);
    int LoadFileW(const char16_t* path);
    // 0 loaded; 1 null or empty name or type; 2 the resource is missing or empty; 4 no memory.
    int LoadImageFromResource(HINSTANCE module, const char* name, const char* type);

    // With skipByteOrderMark, a leading UTF-16 or UTF-8 byte-order mark is stepped over.
    DataBuffer GetDataBuffer(int skipByteOrderMark);
    // Removes comments from the text in place: flags 1 "/* */" and "//", 2 "<!-- -->", 4 lines
    // from "#" or ";". Quoted runs are kept whole.
    void ClearComments(unsigned int flags);

    // Appends the file's lines to rows, each split into fields at separator. Tab, vertical tab,
    // form feed and carriage return are dropped unless one is the separator; a last line
    // without a line feed is not stored.
    static void DataFrameLoadFileA(std::vector<std::vector<std::string>>& rows, const char* path, char separator);
    static void SaveAsFile(const char* path, const char* data, int length);

private:
    void Adopt(char* data, int32_t size);

    char* m_data = nullptr;  // the bytes and one zero byte
    int32_t m_size = 0;      // zero byte included
};

class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    int OpenFile(const char* name, const char* mode) { return OpenFileA(name, mode); }
    // 0 opened; -1 for a null or empty name, a null mode or a failed open, which keeps the
    // stream already open.
    int OpenFileA(const char* name, const char* mode);
    // 0 opened; 1 for a null or empty name or a null mode; -1 for a failed open.
    int OpenFileW(const char16_t* name, const char16_t* mode);
    void Close();
    // Closes and reopens the file with mode on every every-th call (every call for 0).
    void Dataflush(unsigned int every, const char* mode);

    const char* FileName() const { return m_fileName.c_str(); }
    FILE* Handler() { return m_file; }

    // Nothing is written while no stream is open. Wide text is written as UTF-8.
    void PrintfChar(const char* format, va_list args);
    void PrintfWChar(const char16_t* format, va_list args);
    // Every field followed by separator, then a line feed.
    void PrintfDataFrameLine(const std::vector<std::string>& fields, char separator);
    // "0x01, 0x02, ..." with a line feed before every perLine-th byte, the first included;
    // perLine 0 or less writes no line feeds.
    void PrintfHexText(const char* data, int count, int perLine);

private:
    FILE* m_file = nullptr;
    TnStringA m_fileName;
    int32_t m_flushCounter = 0;
};

}  // namespace TNC
