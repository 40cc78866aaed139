// Helpers shared by the fuzz targets.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise of a reader is a finding, as a crash is: print where and abort.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// Takes an input apart: bytes and runs of bytes from the front, zeros once it is used up.
struct FuzzReader {
    const uint8_t* p;
    const uint8_t* end;
    uint8_t Byte() { return p < end ? *p++ : 0; }
    std::string Bytes(size_t n)
    {
        n = std::min(n, size_t(end - p));
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        return s;
    }
};

// A file name of this process for targets that read or write files, removed at exit. It is
// memory-backed where possible: rewriting a file on disk thousands of times a second is slow.
// The string is never destroyed, so the exit handler can still read it.
inline const std::string& FuzzScratchPath()
{
    static const std::string* path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* name = new std::string(std::string(folder) + "/tarnic-fuzz-" + std::to_string(getpid()));
        std::atexit([] { std::remove(FuzzScratchPath().c_str()); });
        return name;
    }();
    return *path;
}

// What a writer printed to a FILE, as a string.
template <typename Write>
std::string FuzzPrinted(Write write)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr)
        std::abort();
    write(file);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
