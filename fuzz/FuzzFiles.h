// A scratch folder of small documents for the targets whose documents name other files.
#pragma once

#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>
#include <vector>

// Both targets that include this make fonts: fontconfig loses a few bytes while it parses its
// configuration files, which is not ours to fix (the test suite suppresses the same).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The input split at "\n==\n" into at most four files a, b, c and d with the given suffix,
// written into a folder of this process that becomes the current directory, so that names in
// the documents resolve inside it. Returns the parts.
inline std::vector<std::string> FuzzWriteFiles(const uint8_t* data, size_t size, const char* suffix)
{
    static const std::string folder = [] {
        std::string path = FuzzScratchPath() + ".d";
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzScratchPath() + ".d", ignored);
        });
        return path;
    }();
    std::vector<std::string> parts;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (parts.size() < 4) {
        size_t end = parts.size() < 3 ? text.find("\n==\n", start) : std::string::npos;
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 4;
    }
    for (size_t i = 0; i < 4; ++i) {
        std::string name = std::string(1, char('a' + i)) + suffix;
        if (i < parts.size())
            std::ofstream(name, std::ios::binary) << parts[i];
        else
            std::filesystem::remove(name);
    }
    return parts;
}

// How often word occurs in text, ignoring case.
inline int FuzzCountWord(const std::string& text, const char* word)
{
    int count = 0;
    const size_t n = std::strlen(word);
    for (size_t i = 0; i + n <= text.size(); ++i)
        count += strncasecmp(text.c_str() + i, word, n) == 0;
    return count;
}
