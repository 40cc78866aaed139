/*
 * Keeps resources registered at run time in one process-wide list and answers the Win32 resource
 * calls from it. Register copies the bytes into a record, and FindResourceA searches the newest
 * records first, so a later registration under the same module, name and type hides an earlier
 * one. The record's address is the HRSRC, and LoadResource and LockResource only lead from it to
 * its bytes. LoadStringA reads string tables through these calls.
 */
#include "win32/WinResource.h"

#include "win32/WinCodePage.h"
#include "win32/WinRuntime.h"
#include "win32/WinSystem.h"

#include <dlfcn.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// An integer id, or a text kept as given.
struct ResourceKey {
    WORD id = 0;
    std::string text;

    // "#123" becomes id 123, while "#12x" or "#70000" stay as text.
    explicit ResourceKey(LPCSTR name)
    {
        if (IS_INTRESOURCE(name)) {
            id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        } else if (name[0] == '#' && name[1] != '\0') {
            char* end = nullptr;
            unsigned long value = std::strtoul(name + 1, &end, 10);
            if (*end == '\0' && value <= 0xFFFF)
                id = static_cast<WORD>(value);
            else
                text = name;
        } else {
            text = name;
        }
    }

    bool Matches(const ResourceKey& other) const
    {
        // An integer key has empty text and a text key has id 0, so an id never matches a name;
        // names compare without regard to ASCII case.
        return id == other.id && _stricmp(text.c_str(), other.text.c_str()) == 0;
    }
};

struct Resource {
    HMODULE module;
    ResourceKey name;
    ResourceKey type;
    std::vector<BYTE> bytes;
};

// A deque keeps every record at its address: handles and locked bytes stay valid.
std::mutex g_resourcesMutex;
std::deque<Resource> g_resources;

Resource* FromHandle(const void* handle) { return static_cast<Resource*>(const_cast<void*>(handle)); }

// The handle of a module that stays loaded; dropping the reference dlopen took keeps it stable.
HMODULE LoadedModule(const char* name)
{
    // RTLD_NOLOAD returns only a module that is already loaded and never loads one.
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return static_cast<HMODULE>(handle);
}

// The program's own handle and null both name the program.
HMODULE Canonical(HMODULE module)
{
    // dlopen of null names the program itself; it is looked up once.
    static const HMODULE program = LoadedModule(nullptr);
    return module == program ? nullptr : module;
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR name)
{
    HMODULE system = Win32Internal::SystemModule(name);
    return system != nullptr ? system : LoadedModule(name);
}

bool Win32Resource::Register(HMODULE module, LPCSTR name, LPCSTR type, const void* bytes, DWORD size)
{
    if (name == nullptr || type == nullptr || (bytes == nullptr && size != 0))
        return false;
    const BYTE* begin = static_cast<const BYTE*>(bytes);
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    // The bytes are copied, so the caller may free its own buffer after registering.
    g_resources.push_back(Resource{Canonical(module), ResourceKey(name), ResourceKey(type), std::vector<BYTE>(begin, begin + size)});
    return true;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (name == nullptr || type == nullptr)
        return nullptr;
    ResourceKey nameKey(name), typeKey(type);
    module = Canonical(module);
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    // Newest first, so the last registration of a key wins.
    for (auto it = g_resources.rbegin(); it != g_resources.rend(); ++it) {
        if (it->module == module && it->name.Matches(nameKey) && it->type.Matches(typeKey))
            return reinterpret_cast<HRSRC>(&*it);
    }
    return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource != nullptr ? static_cast<DWORD>(FromHandle(resource)->bytes.size()) : 0;
}

// No record is ever erased from g_resources, so a handle stays valid for the life of the process,
// and FreeResource has nothing to do.
HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

LPVOID LockResource(HGLOBAL data) { return data != nullptr ? FromHandle(data)->bytes.data() : nullptr; }

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    // Strings come in blocks of 16: id 37 is entry 37 & 15 = 5 of block (37 >> 4) + 1 = 3. Each
    // entry is a little-endian 16-bit length followed by that many UTF-16 units.
    HRSRC block = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>((id >> 4) + 1)), RT_STRING);
    if (block == nullptr)
        return 0;
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, block)));
    const size_t total = SizeofResource(module, block);
    auto lengthAt = [&](size_t offset) { return static_cast<size_t>(bytes[offset] | bytes[offset + 1] << 8); };
    size_t offset = 0;
    for (UINT i = 0; i < (id & 15); ++i) {
        // Each skipped entry is bounds-checked, so a short block returns 0 instead of reading past
        // its end.
        if (offset + 2 > total)
            return 0;
        offset += 2 + 2 * lengthAt(offset);
    }
    if (offset + 2 > total)
        return 0;
    const size_t units = lengthAt(offset);
    // An empty entry counts as missing and returns 0.
    if (units == 0 || offset + 2 + 2 * units > total)
        return 0;
    std::vector<WCHAR> text(units);
    for (size_t i = 0; i < units; ++i)
        text[i] = static_cast<WCHAR>(lengthAt(offset + 2 + 2 * i));
    int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(units), nullptr, 0, nullptr, nullptr);
    std::string utf8(needed > 0 ? needed : 0, '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(units), &utf8[0], needed, nullptr, nullptr);
    size_t length = utf8.size();
    if (length > static_cast<size_t>(size) - 1) {
        length = static_cast<size_t>(size) - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut never splits a character
        // and the copy stays valid UTF-8.
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    utf8.copy(buffer, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
