// Whole-file reading and writing for tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFileText(const std::string& path)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete on return;
    // a failed write is not reported.
    std::ofstream(path, std::ios::binary) << text;
}

// What a writer printed to a FILE.
template <class Write>
std::string CaptureFileText(Write write)
{
    FILE* file = std::tmpfile();
    if (!file)
        return std::string();
    write(file);
    // The temporary file starts empty, so ftell after writing is the byte count; rewind before
    // reading, and the resize keeps only what fread returned.
    std::string text(size_t(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(&text[0], 1, text.size(), file));
    std::fclose(file);
    return text;
}
