// INI files of any content: listing, reading and writing back.
#include "fuzz/FuzzCheck.h"
#include "win32/WinProfile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A buffer of size characters followed by a guard that must stay untouched.
struct Guarded {
    explicit Guarded(DWORD size) : bytes(size + 1, '\x7F'), size(size) {}
    char* data() { return bytes.data(); }
    bool GuardIntact() const { return bytes[size] == '\x7F'; }
    std::vector<char> bytes;
    DWORD size;
};

// Every name of a list ends with a zero and the list with one more.
std::vector<std::string> Names(const char* list)
{
    std::vector<std::string> names;
    for (const char* p = list; *p != 0; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: the size of the small buffers; the rest: the file.
    if (size < 1)
        return 0;
    DWORD small = data[0] % 12;
    const char* path = FuzzScratchPath().c_str();
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    Guarded sections(8192);
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", sections.data(), sections.size, path);
    FUZZ_CHECK(sections.GuardIntact() && n < sections.size && sections.bytes[n] == 0);
    Guarded cut(small);
    n = GetPrivateProfileStringA(nullptr, nullptr, "", cut.data(), cut.size, path);
    FUZZ_CHECK(cut.GuardIntact() && (small == 0 || (n < small && cut.bytes[n] == 0)));

    std::vector<std::string> names = Names(sections.data());
    for (size_t i = 0; i < names.size() && i < 4; ++i) {
        const char* section = names[i].c_str();
        Guarded keys(8192);
        n = GetPrivateProfileStringA(section, nullptr, "", keys.data(), keys.size, path);
        FUZZ_CHECK(keys.GuardIntact() && n < keys.size && keys.bytes[n] == 0);
        std::vector<std::string> keyNames = Names(keys.data());
        for (size_t k = 0; k < keyNames.size() && k < 4; ++k) {
            Guarded value(small);
            n = GetPrivateProfileStringA(section, keyNames[k].c_str(), "default", value.data(), value.size, path);
            FUZZ_CHECK(value.GuardIntact() && (small == 0 || (n < small && value.bytes[n] == 0)));
            GetPrivateProfileIntA(section, keyNames[k].c_str(), 7, path);
        }
    }

    // What is written is read back, whatever the file held; blanks around names do not count.
    FUZZ_CHECK(WritePrivateProfileStringA(" fuzz", "key\t", "value", path));
    char back[16];
    n = GetPrivateProfileStringA("fuzz", "key", "", back, sizeof(back), path);
    FUZZ_CHECK(n == 5 && std::strcmp(back, "value") == 0);
    WritePrivateProfileStringA("fuzz", nullptr, nullptr, path);
    return 0;
}
