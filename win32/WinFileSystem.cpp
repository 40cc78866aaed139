/*
 * Windows run-time and kernel file calls carried out with POSIX calls. Each wide form converts its
 * UTF-16 arguments to UTF-8 and calls the narrow form, so both share one set of checks. A
 * find-first call reads the whole directory once, keeps the names that match the pattern, sorts
 * them and stores the listing in a mutex-guarded map under a new handle. Find-next then hands out
 * one entry per call until `_findclose` erases the listing. The last function is a test hook that
 * limits how large a file may grow.
 */
#include "win32/WinFileSystem.h"

#include "win32/Win32Test.h"
#include "win32/WinCodePage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Lone surrogates become U+FFFD.
std::string ToUtf8(const WCHAR* text)
{
    // The count includes the terminator, so 1 means an empty string and 0 means the conversion
    // failed; both give an empty result.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], bytes, nullptr, nullptr);
    // Drops the terminator that the second conversion wrote into the last byte.
    out.pop_back();
    return out;
}

inline int AsciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// "*" matches any run, "?" one byte; letters match without regard to ASCII case.
bool MatchesWildcard(const char* pattern, const char* name)
{
    // Backtracking match. `star` is the last `*` seen and `resume` is the name byte it was tried
    // from. On a mismatch the star absorbs one more byte and matching starts again. Example: "a*c"
    // against "abxc": after "a", `c` fails on `b` and then on `x`, each time retrying one byte
    // later, and finally matches `c`.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   AsciiLower(static_cast<unsigned char>(*pattern)) == AsciiLower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (*pattern == '*')
        ++pattern;
    // "*.*" also matches names without a point, as on Windows.
    return *pattern == '\0' || std::strcmp(pattern, ".*") == 0;
}

// One open find handle: the directory searched, the sorted matching names, and the index of the
// entry `_findnext64i32` returns next.
struct Listing {
    std::string directory;
    std::vector<std::string> names;
    size_t next = 0;
};

std::mutex g_listingsMutex;
std::map<intptr_t, std::unique_ptr<Listing>> g_listings;
// Handles count up from 1 and are never reused, so -1 (the failure value) is never a valid handle.
intptr_t g_nextHandle = 1;

void FillFindData(const Listing& listing, const std::string& name, _finddata64i32_t* data)
{
    // Zeroing first leaves the times, size and attributes at 0 when neither stat call succeeds.
    std::memset(data, 0, sizeof(*data));
    std::string path = listing.directory + "/" + name;
    struct stat st;
    // `stat` follows links; when it fails, as for a link whose target is gone, `lstat` describes
    // the link itself.
    if (stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0) {
        data->attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_NORMAL;
        // Read-only means the calling process cannot write the entry, not that a mode bit is
        // cleared.
        if (access(path.c_str(), W_OK) != 0)
            data->attrib |= _A_RDONLY;
        data->time_create = st.st_ctime;
        data->time_access = st.st_atime;
        data->time_write = st.st_mtime;
        data->size = static_cast<_fsize_t>(st.st_size);
    }
    // Copies at most 259 bytes into the zeroed buffer, so the terminator survives; longer names
    // were already left out of the listing.
    std::strncpy(data->name, name.c_str(), sizeof(data->name) - 1);
}

bool ReadDirectory(Listing& listing, const char* pattern)
{
    DIR* dir = opendir(listing.directory.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir)) {
        // A name is kept only if it fits the 260-byte field with its terminator.
        if (std::strlen(entry->d_name) < sizeof(_finddata64i32_t::name) && MatchesWildcard(pattern, entry->d_name))
            listing.names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(listing.names.begin(), listing.names.end());
    return true;
}

}  // namespace

int _access(const char* path, int mode)
{
    // Only the bits 2 and 4 are allowed; for example, mode 1 fails with EINVAL.
    if (path == nullptr || (mode & ~6) != 0) {
        errno = EINVAL;
        return -1;
    }
    // Mode 6 asks for both W_OK and R_OK; mode 0 only checks that the path exists.
    int how = ((mode & 2) ? W_OK : 0) | ((mode & 4) ? R_OK : 0);
    return access(path, how == 0 ? F_OK : how);
}

int _waccess(const WCHAR* path, int mode)
{
    // A null path still reaches `_access`, which reports EINVAL.
    return path != nullptr ? _access(ToUtf8(path).c_str(), mode) : _access(nullptr, mode);
}

int _mkdir(const char* path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // The permissions given are 0777, which the process umask then narrows.
    return mkdir(path, 0777);
}

int _wmkdir(const WCHAR* path)
{
    return path != nullptr ? _mkdir(ToUtf8(path).c_str()) : _mkdir(nullptr);
}

errno_t fopen_s(FILE** file, const char* name, const char* mode)
{
    if (file == nullptr)
        return EINVAL;
    *file = nullptr;
    if (name == nullptr || mode == nullptr)
        return EINVAL;
    // Keep the letters both libraries share; "t", "c", "n", "N", "S", "R", "T", "D" and a
    // ",ccs=" encoding are Windows-only (glibc would read ",ccs=" as a wide stream).
    std::string posixMode;
    // Copying stops at the first comma; for example, "rt,ccs=UTF-8" becomes "r".
    for (const char* m = mode; *m != '\0' && *m != ','; ++m) {
        if (std::strchr("rwa+bx", *m) != nullptr)
            posixMode += *m;
    }
    // The C library needs the access letter first, so "+r" or a mode reduced to nothing is
    // rejected.
    if (posixMode.empty() || std::strchr("rwa", posixMode[0]) == nullptr)
        return EINVAL;
    *file = std::fopen(name, posixMode.c_str());
    if (*file == nullptr)
        return errno;
    // glibc opens a directory for reading; Windows refuses it.
    struct stat st;
    if (fstat(fileno(*file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(*file);
        *file = nullptr;
        // Sets errno and returns the same value, as for any other failure.
        return errno = EACCES;
    }
    return 0;
}

DWORD GetFileAttributesA(LPCSTR path)
{
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (!S_ISREG(st.st_mode))
        return FILE_ATTRIBUTE_DEVICE;
    // A regular file is reported as writable or read-only from the process's own access, not from
    // its mode bits.
    return access(path, W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

errno_t _wfopen_s(FILE** file, const WCHAR* name, const WCHAR* mode)
{
    // A null argument goes through `fopen_s` so that `*file` is still cleared and EINVAL returned.
    if (name == nullptr || mode == nullptr)
        return fopen_s(file, nullptr, nullptr);
    return fopen_s(file, ToUtf8(name).c_str(), ToUtf8(mode).c_str());
}

intptr_t _findfirst64i32(const char* pattern, _finddata64i32_t* data)
{
    if (pattern == nullptr || data == nullptr) {
        errno = EINVAL;
        return -1;
    }
    std::unique_ptr<Listing> listing(new Listing);
    const char* separator = std::strrchr(pattern, '/');
    const char* backslash = std::strrchr(pattern, '\\');
    if (backslash != nullptr && (separator == nullptr || backslash > separator))
        separator = backslash;
    if (separator == nullptr)
        listing->directory = ".";
    else if (separator == pattern)
        listing->directory = "/";
    else
        listing->directory.assign(pattern, separator);
    const char* namePattern = separator != nullptr ? separator + 1 : pattern;
    // When the directory cannot be opened, errno stays as `opendir` set it.
    if (!ReadDirectory(*listing, namePattern))
        return -1;
    if (listing->names.empty()) {
        errno = ENOENT;
        return -1;
    }
    FillFindData(*listing, listing->names[0], data);
    listing->next = 1;
    // The lock is taken only to register the listing; building it needs no shared state.
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    intptr_t handle = g_nextHandle++;
    g_listings[handle] = std::move(listing);
    return handle;
}

int _findnext64i32(intptr_t handle, _finddata64i32_t* data)
{
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    auto found = g_listings.find(handle);
    if (found == g_listings.end() || data == nullptr) {
        errno = EINVAL;
        return -1;
    }
    Listing& listing = *found->second;
    if (listing.next >= listing.names.size()) {
        errno = ENOENT;
        return -1;
    }
    // Each entry is examined when it is handed out, so its size and times are those at this call.
    FillFindData(listing, listing.names[listing.next++], data);
    return 0;
}

int _findclose(intptr_t handle)
{
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    if (g_listings.erase(handle) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to)
{
    if (from == nullptr || to == nullptr)
        return FALSE;
    // RENAME_NOREPLACE makes the rename fail if the target exists, with no gap between the check
    // and the move.
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    if (from == nullptr || to == nullptr)
        return FALSE;
    // Without MOVEFILE_REPLACE_EXISTING the move refuses to overwrite; any other flag bits are
    // ignored.
    unsigned mode = (flags & MOVEFILE_REPLACE_EXISTING) ? 0 : RENAME_NOREPLACE;
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, mode) == 0;
}

BOOL DeleteFileA(LPCSTR path) { return path != nullptr && unlink(path) == 0; }

void Win32Test::SetFileSizeLimit(long long bytes)
{
    // Without the signal a write past the limit fails with EFBIG instead of ending the process.
    signal(SIGXFSZ, bytes < 0 ? SIG_DFL : SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    // A negative limit lifts the soft limit up to the hard limit, and the line above restores the
    // signal's default.
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}
