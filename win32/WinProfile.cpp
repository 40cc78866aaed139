#include "win32/WinProfile.h"

#include "win32/WinRuntime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One read-modify-write at a time, so two threads updating one file lose no entry.
std::mutex g_profileMutex;

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Longer files are not read (an endless "file" such as a device would never return) and so
// never rewritten.
const size_t kMaxProfileBytes = size_t(16) << 20;

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool IsComment(const std::string& trimmed) { return !trimmed.empty() && trimmed[0] == ';'; }

// "[name]" gives the trimmed name; text after "]" is ignored.
bool ParseSection(const std::string& line, std::string* name)
{
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[')
        return false;
    size_t close = trimmed.find(']');
    *name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

bool ParseEntry(const std::string& line, std::string* key, std::string* value)
{
    std::string trimmed = Trim(line);
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos || IsComment(trimmed) || trimmed[0] == '[')
        return false;
    *key = Trim(trimmed.substr(0, equals));
    *value = Trim(trimmed.substr(equals + 1));
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') && value->back() == value->front())
        *value = value->substr(1, value->size() - 2);
    return !key->empty();
}

enum class LoadResult { Read, Missing, Unreadable };

struct ProfileFile {
    std::vector<std::string> lines;
    bool byteOrderMark = false;

    // Anything but Read leaves the document empty.
    LoadResult Load(const char* path)
    {
        FILE* file = std::fopen(path, "rb");
        if (file == nullptr)
            return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
        std::string text;
        char chunk[4096];
        size_t count;
        while (text.size() <= kMaxProfileBytes && (count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            text.append(chunk, count);
        bool failed = std::ferror(file) || text.size() > kMaxProfileBytes;
        std::fclose(file);
        if (failed)
            return LoadResult::Unreadable;
        byteOrderMark = text.compare(0, 3, kByteOrderMark) == 0;
        size_t start = byteOrderMark ? 3 : 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            start = end + 1;
        }
        return LoadResult::Read;
    }

    // Written beside the file and renamed over it, so a write that fails half-way (a full disk)
    // leaves the old file whole. The new file keeps the old one's permissions, and a link is
    // followed so that its target is what gets replaced.
    bool Save(const char* name) const
    {
        char* resolved = realpath(name, nullptr);
        const std::string target = resolved ? resolved : name;
        free(resolved);
        const char* path = target.c_str();
        struct stat old;
        bool existed = stat(path, &old) == 0;
        if (existed && !S_ISREG(old.st_mode))
            return false;
        std::string temporary = std::string(path) + ".~" + std::to_string(getpid());
        unlink(temporary.c_str());
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (existed)
            fchmod(fd, old.st_mode & 07777);
        FILE* file = fdopen(fd, "wb");
        if (file == nullptr) {
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        bool ok = !byteOrderMark || std::fputs(kByteOrderMark, file) >= 0;
        // Lines are written byte for byte: one holding a zero byte must not lose its tail.
        for (const std::string& line : lines)
            ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
        ok = std::fclose(file) == 0 && ok && rename(temporary.c_str(), path) == 0;
        if (!ok)
            unlink(temporary.c_str());
        return ok;
    }

    // Index of the first header of the section, or -1.
    int FindSection(const char* section) const
    {
        std::string name;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (ParseSection(lines[i], &name) && _stricmp(name.c_str(), section) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Index of the next section header after header, or the line count.
    int SectionEnd(int header) const
    {
        std::string name;
        size_t i = static_cast<size_t>(header) + 1;
        while (i < lines.size() && !ParseSection(lines[i], &name))
            ++i;
        return static_cast<int>(i);
    }

    // Index of the key's first line inside the section, or -1.
    int FindKey(int header, const char* key, std::string* value) const
    {
        std::string name;
        for (int i = header + 1, end = SectionEnd(header); i < end; ++i) {
            if (ParseEntry(lines[i], &name, value) && _stricmp(name.c_str(), key) == 0)
                return i;
        }
        return -1;
    }

    // The section names (header < 0) or the section's keys, first spelling of each.
    std::vector<std::string> Names(int header) const
    {
        std::vector<std::string> names;
        std::string name, value;
        int begin = header < 0 ? 0 : header + 1;
        int end = header < 0 ? static_cast<int>(lines.size()) : SectionEnd(header);
        for (int i = begin; i < end; ++i) {
            bool found = header < 0 ? ParseSection(lines[i], &name) : ParseEntry(lines[i], &name, &value);
            if (!found)
                continue;
            bool seen = false;
            for (const std::string& n : names)
                seen = seen || _stricmp(n.c_str(), name.c_str()) == 0;
            if (!seen)
                names.push_back(name);
        }
        return names;
    }
};

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size)
{
    DWORD count = static_cast<DWORD>(value.size()) < size ? static_cast<DWORD>(value.size()) : size - 1;
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

// Names separated by zeros with a second zero at the end; a list that does not fit is cut
// and still ends with two zeros.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& name : names)
        list.append(name).push_back('\0');
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The value of section/key; false when the file, section or key is missing.
bool ReadValue(LPCSTR section, LPCSTR key, LPCSTR file, std::string* value)
{
    ProfileFile profile;
    if (section == nullptr || key == nullptr || file == nullptr || profile.Load(file) != LoadResult::Read)
        return false;
    int header = profile.FindSection(Trim(section).c_str());
    return header >= 0 && profile.FindKey(header, Trim(key).c_str(), value) >= 0;
}

}  // namespace

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file)
{
    std::string value;
    {
        std::lock_guard<std::mutex> lock(g_profileMutex);
        if (!ReadValue(section, key, file, &value) || value.empty())
            return static_cast<UINT>(defaultValue);
    }
    const char* p = value.c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    UINT number = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        number = number * 10 + static_cast<UINT>(*p - '0');
    return negative ? 0u - number : number;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::lock_guard<std::mutex> lock(g_profileMutex);
    if (section == nullptr || key == nullptr) {
        ProfileFile profile;
        if (file != nullptr)
            profile.Load(file);
        int header = section == nullptr ? -1 : profile.FindSection(Trim(section).c_str());
        if (section != nullptr && header < 0)
            return CopyList({}, buffer, size);
        return CopyList(profile.Names(header), buffer, size);
    }
    std::string value;
    if (!ReadValue(section, key, file, &value)) {
        // Windows drops the default's trailing blanks.
        value = defaultValue != nullptr ? defaultValue : "";
        value.erase(value.find_last_not_of(' ') + 1);
    }
    return CopyValue(value, buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR sectionName, LPCSTR keyName, LPCSTR text, LPCSTR file)
{
    if (sectionName == nullptr || file == nullptr)
        return FALSE;
    // Windows drops the blanks around the names it is given.
    const std::string section = Trim(sectionName), keyText = keyName ? Trim(keyName) : std::string();
    const char* key = keyName ? keyText.c_str() : nullptr;
    std::lock_guard<std::mutex> lock(g_profileMutex);
    ProfileFile profile;
    // A file that is there but cannot be read whole is never replaced by what little is known.
    if (profile.Load(file) == LoadResult::Unreadable)
        return FALSE;
    int header = profile.FindSection(section.c_str());
    std::string value;
    int line = header >= 0 && key != nullptr ? profile.FindKey(header, key, &value) : -1;
    auto at = [&profile](int index) { return profile.lines.begin() + index; };

    if (key == nullptr) {
        if (header < 0)
            return TRUE;
        profile.lines.erase(at(header), at(profile.SectionEnd(header)));
    } else if (text == nullptr) {
        if (line < 0)
            return TRUE;
        profile.lines.erase(at(line));
    } else if (line >= 0) {
        profile.lines[static_cast<size_t>(line)] = std::string(key) + "=" + text;
    } else if (header >= 0) {
        // After the section's last entry, before the blank lines that part it from the next.
        int end = profile.SectionEnd(header);
        while (end > header + 1 && Trim(profile.lines[static_cast<size_t>(end - 1)]).empty())
            --end;
        profile.lines.insert(at(end), std::string(key) + "=" + text);
    } else {
        if (!profile.lines.empty() && !Trim(profile.lines.back()).empty())
            profile.lines.emplace_back();
        profile.lines.push_back("[" + section + "]");
        profile.lines.push_back(std::string(key) + "=" + text);
    }
    return profile.Save(file);
}
