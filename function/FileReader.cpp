/*
 * Loads a whole file or a module resource into one heap block owned by the reader, with a zero
 * byte behind the data so text scans can stop there, and hands it out as a view that can skip a
 * byte-order mark. ClearComments edits that same block in place and shrinks m_size as it cuts.
 * Static helpers split a delimited file into rows of strings and write a block to a path.
 * FileWriter keeps one open stream and its name, so Dataflush can close and reopen the file by
 * name, and its print helpers write nothing while no stream is open.
 */
#include "function/FileReader.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/StringBuffer.h"
#include "function/DebugLoger.h"
#include "win32/WinCodePage.h"
#include "win32/WinFileSystem.h"
#include "win32/WinResource.h"

// The ANSI code page is UTF-8 here: a UTF-8 name that fails to open would fail again in its
// "ANSI" form, so no second attempt is made.

namespace {

// Reads the whole open file into a new heap block with a zero byte behind it, and closes the
// file. Returns 0 with block and size set, or 3 or 4 as LoadFileA does.
int ReadWhole(FILE* file, char*& block, int32_t& size)
{
    // result starts at 3, so a failed seek or tell, or a length of INT32_MAX or more, reports the
    // size as untellable; the upper bound keeps length plus the zero byte within int32_t.
    int result = 3;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length >= 0 && length < INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
        // One extra byte for the terminator: an empty file still gets a one-byte block holding
        // only the zero, with size 1.
        char* bytes = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        // From here on, a failed allocation is reported as 4.
        result = 4;
        if (bytes != nullptr) {
            // A file that shrank or cannot be read gives no buffer: never hand out unread bytes.
            if (std::fread(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length)) {
                bytes[length] = 0;
                block = bytes;
                size = static_cast<int32_t>(length + 1);
                result = 0;
            } else {
                std::free(bytes);
                result = 3;
            }
        }
    }
    // The file is closed on every path, so callers must not close it again.
    std::fclose(file);
    return result;
}

// Both LF and CRLF count as a line end; a lone CR does not.
bool IsLineEnd(const char* p) { return p[0] == '\n' || (p[0] == '\r' && p[1] == '\n'); }

// The position of the line end at or after p, or of the terminator.
const char* FindLineEnd(const char* p)
{
    // Stops before the line end, so cutting up to the result keeps the line break itself.
    while (*p != 0 && !IsLineEnd(p))
        ++p;
    return p;
}

// True when token is a prefix of p; near the end, the zero byte behind the data makes the
// comparison fail.
bool StartsWith(const char* p, const char* token) { return std::strncmp(p, token, std::strlen(token)) == 0; }

}  // namespace

namespace TNC {

FileReader::~FileReader() { std::free(m_data); }

// Takes a malloc'd block and frees the previous one; callers call this only after a complete read,
// so a failed load leaves the old buffer in place.
void FileReader::Adopt(char* data, int32_t size)
{
    std::free(m_data);
    m_data = data;
    m_size = size;
}

int FileReader::LoadFileA(const char* path)
{
    if (path == nullptr || *path == 0)
        return 1;
    FILE* file = nullptr;
    int result = 2;
    if (fopen_s(&file, path, "rb") == 0) {
        char* block = nullptr;
        int32_t size = 0;
        result = ReadWhole(file, block, size);
        if (result == 0)
            Adopt(block, size);
    }
    if (result == 0)
        DebugLoger(__FILE__, 140, "TNC::FileReader::LoadFileA", true).printA("[ OK ] %s", path);
    else
        DebugLoger(__FILE__, 142, "TNC::FileReader::LoadFileA", true).printA("[FAIL] %s", path);
    return result;
}

int FileReader::LoadFileW(const char16_t* path)
{
    if (path == nullptr || *path == 0)
        return 1;
    FILE* file = nullptr;
    // An open failure returns at once, and nothing is logged, unlike LoadFileA.
    if (_wfopen_s(&file, path, u"rb") != 0)
        return 2;
    char* block = nullptr;
    int32_t size = 0;
    int result = ReadWhole(file, block, size);
    if (result == 0)
        Adopt(block, size);
    return result;
}

int FileReader::LoadImageFromResource(HINSTANCE module, const char* name, const char* type)
{
    // Names and types may be integer ids, which are not texts to look into.
    auto isMissing = [](const char* text) { return text == nullptr || (!IS_INTRESOURCE(text) && *text == 0); };
    if (isMissing(name) || isMissing(type))
        return 1;
    // Each failed step (no resource, size 0, a size too large for int32_t with its zero byte, a
    // failed load or lock) ends as 2.
    HRSRC resource = FindResourceA(module, name, type);
    DWORD size = resource != nullptr ? SizeofResource(module, resource) : 0;
    HGLOBAL loaded = size != 0 && size < INT32_MAX ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return 2;
    // The bytes are copied into an owned block with a zero behind them, so the buffer can be
    // edited and freed like a loaded file's.
    char* block = static_cast<char*>(std::malloc(size + 1));
    if (block == nullptr)
        return 4;
    std::memcpy(block, bytes, size);
    block[size] = 0;
    Adopt(block, static_cast<int32_t>(size + 1));
    FreeResource(loaded);
    return 0;
}

DataBuffer FileReader::GetDataBuffer(int skipByteOrderMark)
{
    // With no data the view is {null, 0}.
    DataBuffer view{m_data, m_size};
    if (skipByteOrderMark == 0 || m_data == nullptr)
        return view;
    // The zero byte behind the data ends every comparison in time.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_data);
    int skip = 0;
    // FF FE and FE FF are the UTF-16 marks, EF BB BF the UTF-8 one; e.g. a 10-byte file that
    // starts EF BB BF has m_size 11 and gives a view 3 bytes in with size 8.
    if ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))
        skip = 2;
    else if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        skip = 3;
    view.data += skip;
    view.size -= skip;
    return view;
}

void FileReader::ClearComments(unsigned int flags)
{
    if (m_data == nullptr || flags == 0)
        return;
    char* text = m_data;
    // The scan stops at the terminator, and every cut moves this pointer down with the text.
    char* end = m_data + m_size - 1;  // the terminator
    // Removes [from, to) and moves the rest, terminator included, down.
    auto remove = [&](char* from, const char* to) {
        // end - to + 1 bytes covers everything from to through the terminator.
        std::memmove(from, to, static_cast<size_t>(end - to) + 1);
        // p is not advanced after a cut, so the text that moved down to p is examined next.
        end -= to - from;
        m_size -= static_cast<int32_t>(to - from);
    };
    char* p = text;
    while (p < end) {
        if (*p == '\n') {
            ++p;
        } else if (p[0] == '\r' && p[1] == '\n') {
            p += 2;
        } else if (*p == '"' || *p == '\'') {
            // Only the same quote character closes the run, with no escapes; a quote that is never
            // closed stops all further removal.
            char* close = static_cast<char*>(std::memchr(p + 1, *p, static_cast<size_t>(end - p - 1)));
            if (close == nullptr)
                return;
            p = close + 1;
        } else if (*p == '#' || *p == ';') {
            // With flag 4 the comment runs to the line end, not past it.
            if (flags & 4)
                remove(p, FindLineEnd(p));
            else
                ++p;
        } else if (StartsWith(p, "*/")) {
            p += 2;
        } else if (StartsWith(p, "-->")) {
            p += 3;
        } else if (StartsWith(p, "/*") || StartsWith(p, "<!--")) {
            bool block = *p == '/';
            size_t open = block ? 2 : 4;
            // When the flag for this kind is off, only the opener is stepped over and its contents
            // are scanned as text.
            if (!(flags & (block ? 1 : 2))) {
                p += open;
                continue;
            }
            const char* closer = block ? "*/" : "-->";
            const char* close = std::strstr(p + open, closer);
            // An unclosed comment stops the scan, leaving it and everything after it in place.
            if (close == nullptr)
                return;
            // The cut runs through the closer, line breaks inside the comment included.
            remove(p, close + std::strlen(closer));
        } else if (StartsWith(p, "//")) {
            if (flags & 1)
                remove(p, FindLineEnd(p));
            else
                p += 2;
        } else {
            ++p;
        }
    }
}

void FileReader::DataFrameLoadFileA(std::vector<std::vector<std::string>>& rows, const char* path, char separator)
{
    if (path == nullptr || *path == 0)
        return;
    FILE* file = nullptr;
    if (fopen_s(&file, path, "rb") != 0)
        return;
    std::vector<std::string> row;
    std::string field;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        // fgetc returns 0 to 255, so the separator is compared as unsigned char.
        if (c == static_cast<unsigned char>(separator)) {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            // A row is stored only at a line feed; an empty line gives a row with one empty field.
            rows.push_back(std::move(row));
            row.clear();
        } else if (c != '\t' && c != '\v' && c != '\f' && c != '\r') {
            field += static_cast<char>(c);
        }
    }
    std::fclose(file);
}

void FileReader::SaveAsFile(const char* path, const char* data, int length)
{
    // A block may start with a zero byte: only a null block or no length means nothing to write.
    if (path == nullptr || *path == 0 || data == nullptr || length <= 0)
        return;
    FILE* file = nullptr;
    if (fopen_s(&file, path, "wb") != 0)
        return;
    std::fwrite(data, 1, static_cast<size_t>(length), file);
    std::fclose(file);
}

FileWriter::~FileWriter() { Close(); }

int FileWriter::OpenFileA(const char* name, const char* mode)
{
    if (name == nullptr || *name == 0 || mode == nullptr)
        return -1;
    FILE* file = nullptr;
    if (fopen_s(&file, name, mode) != 0)
        return -1;
    Close();
    m_file = file;
    if (m_fileName != name)
        m_fileName = name;
    return 0;
}

int FileWriter::OpenFileW(const char16_t* name, const char16_t* mode)
{
    if (name == nullptr || *name == 0 || mode == nullptr)
        return 1;
    FILE* file = nullptr;
    if (_wfopen_s(&file, name, mode) != 0)
        return -1;
    Close();
    m_file = file;
    // The name is stored in UTF-8, so Dataflush can reopen it through OpenFileA.
    m_fileName = TnStringA(name, -1, CP_UTF8);
    return 0;
}

void FileWriter::Close()
{
    if (m_file == nullptr)
        return;
    std::fflush(m_file);
    std::fclose(m_file);
    m_file = nullptr;
    // The count restarts with each new stream.
    m_flushCounter = 0;
}

void FileWriter::Dataflush(unsigned int every, const char* mode)
{
    if (every != 0) {
        // E.g. with every 3, the first two calls leave the counter at 1 and 2, and the third wraps
        // it to 0 and reopens.
        m_flushCounter = static_cast<int32_t>((static_cast<unsigned>(m_flushCounter) + 1) % every);
        if (m_flushCounter != 0)
            return;
    }
    // Close flushes the stream. A reopen mode such as "a" continues the file; if the reopen fails,
    // no stream is left open and later prints write nothing.
    Close();
    // The name is copied: reopening assigns it again.
    TnStringA name = m_fileName;
    OpenFileA(name.c_str(), mode);
}

void FileWriter::PrintfChar(const char* format, va_list args)
{
    if (m_file != nullptr && format != nullptr)
        std::vfprintf(m_file, format, args);
}

void FileWriter::PrintfWChar(const char16_t* format, va_list args)
{
    if (m_file == nullptr || format == nullptr)
        return;
    // A text stream takes wide output as multibyte text of the ANSI code page, UTF-8 here.
    TnStringShortW260 wide;
    // The wide text is formatted first, then converted to UTF-8 as a whole.
    wide.format_v(format, args);
    TnStringShortA260 narrow(wide.c_str(), -1, CP_UTF8);
    std::fputs(narrow.c_str(), m_file);
}

void FileWriter::PrintfDataFrameLine(const std::vector<std::string>& fields, char separator)
{
    if (m_file == nullptr)
        return;
    for (const std::string& field : fields)
        std::fprintf(m_file, "%s%c", field.c_str(), separator);
    std::fputs("\n", m_file);
}

void FileWriter::PrintfHexText(const char* data, int count, int perLine)
{
    if (m_file == nullptr || data == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        // E.g. five bytes with perLine 2 give "\n0x01, 0x02, \n0x03, 0x04, \n0x05".
        if (perLine > 0 && i % perLine == 0)
            std::fputs("\n", m_file);
        std::fprintf(m_file, "0x%02x", static_cast<unsigned char>(data[i]));
        if (i + 1 < count)
            std::fputs(", ", m_file);
    }
}

}  // namespace TNC
