/*
 * Checks the layer's Windows and CRT file calls against the real file system inside a TempFolder.
 * The calls covered are wildcard listing with _findfirst64i32, MoveFileA and DeleteFileA, _access
 * and _mkdir with UTF-8 and UTF-16 paths, and the mode strings of fopen_s. Files are written and
 * read with std streams, so only the call under test goes through the layer.
 */
#include "win32/Win32.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies each char into a char16_t, which gives the right text only for ASCII, such as the temp
// folder path.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects names in the order the find calls return them; a handle of -1 means no match and yields
// an empty list. The loop must end with errno set to ENOENT, and the handle must close cleanly.
std::vector<std::string> FindAll(const std::string& pattern)
{
    std::vector<std::string> names;
    _finddata64i32_t data;
    intptr_t handle = _findfirst64i32(pattern.c_str(), &data);
    if (handle == -1)
        return names;
    do
        names.push_back(data.name);
    while (_findnext64i32(handle, &data) == 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findclose(handle), 0);
    return names;
}

}  // namespace

TEST(WinFileSystem, FindListsMatchingEntriesSortedByName)
{
    TempFolder folder;
    for (const char* name : {"b.txt", "A.TXT", "c.png", "noext", "a.txt.bak"})
        WriteText(folder.File(name), "12345");
    std::filesystem::create_directory(folder.File("dir"));
    typedef std::vector<std::string> Names;
    struct Case {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"/*", {".", "..", "A.TXT", "a.txt.bak", "b.txt", "c.png", "dir", "noext"}},
        {"\\*.txt", {"A.TXT", "b.txt"}},
        {"/*.*", {".", "..", "A.TXT", "a.txt.bak", "b.txt", "c.png", "dir", "noext"}},
        {"/?.png", {"c.png"}},
        {"/a*", {"A.TXT", "a.txt.bak"}},
        {"/*.gif", {}},
        {"/missing/*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FindAll(folder.Path() + c.pattern), c.expected);
    }

    _finddata64i32_t data;
    // If brackets formed a set, '[bd]*' would match b.txt and dir. A handle of -1 shows they are
    // matched literally.
    intptr_t handle = _findfirst64i32((folder.Path() + "/[bd]*").c_str(), &data);
    EXPECT_EQ(handle, -1) << "brackets are plain characters";
    handle = _findfirst64i32((folder.Path() + "/*").c_str(), &data);
    ASSERT_NE(handle, -1);
    // Walks forward to b.txt, relying on the sorted order. Two more steps then pass c.png and
    // reach dir.
    while (std::string(data.name) != "b.txt")
        ASSERT_EQ(_findnext64i32(handle, &data), 0);
    EXPECT_EQ(data.attrib & _A_SUBDIR, 0u);
    EXPECT_EQ(data.size, 5u);
    ASSERT_EQ(_findnext64i32(handle, &data), 0);
    ASSERT_EQ(_findnext64i32(handle, &data), 0);
    EXPECT_STREQ(data.name, "dir");
    EXPECT_EQ(data.attrib & _A_SUBDIR, static_cast<unsigned>(_A_SUBDIR));
    EXPECT_EQ(_findclose(handle), 0);
    // A handle that is already closed fails a second close and any further next.
    EXPECT_EQ(_findclose(handle), -1);
    EXPECT_EQ(_findnext64i32(handle, &data), -1);
}

TEST(WinFileSystem, MoveNeverReplacesAnExistingFile)
{
    TempFolder folder;
    std::string log = folder.File("app.txt"), backup = folder.File("app_1.txt");
    WriteText(log, "current");
    WriteText(backup, "older");
    // An existing target blocks the move, and both files keep their contents.
    EXPECT_FALSE(MoveFileA(log.c_str(), backup.c_str()));
    EXPECT_EQ(ReadText(log), "current");
    EXPECT_EQ(ReadText(backup), "older");

    ASSERT_TRUE(DeleteFileA(backup.c_str()));
    EXPECT_FALSE(DeleteFileA(backup.c_str()));
    EXPECT_TRUE(MoveFileA(log.c_str(), backup.c_str()));
    EXPECT_EQ(ReadText(backup), "current");
    EXPECT_FALSE(std::filesystem::exists(log));
    // The source is gone after the move, so moving it again fails.
    EXPECT_FALSE(MoveFileA(log.c_str(), folder.File("again.txt").c_str()));
}

TEST(WinFileSystem, AccessAndMakeDirTakeNarrowAndWidePaths)
{
    TempFolder folder;
    std::string narrow = folder.File("\xE6\x97\xA5\xE5\xBF\x97");  // "log" in Chinese, UTF-8
    std::u16string wide = Widen(folder.Path()) + u"/\u65E5\u5FD7";

    EXPECT_EQ(_access(narrow.c_str(), 0), -1);
    EXPECT_EQ(_wmkdir(wide.c_str()), 0);
    EXPECT_EQ(_access(narrow.c_str(), 0), 0);
    // Mode 6 asks for read and write access together.
    EXPECT_EQ(_waccess(wide.c_str(), 6), 0);
    EXPECT_EQ(_mkdir(narrow.c_str()), -1) << "an existing directory fails";
    // Only the last component is created, so a missing parent makes the call fail.
    EXPECT_EQ(_mkdir((narrow + "/a/b").c_str()), -1) << "one level only";
    EXPECT_EQ(_mkdir((narrow + "/a").c_str()), 0);
    EXPECT_EQ(_access(narrow.c_str(), 1), -1) << "execute is not a Windows mode";
    EXPECT_EQ(_waccess(nullptr, 0), -1);
}

TEST(WinFileSystem, OpenTakesWindowsModesAndWideNames)
{
    TempFolder folder;
    std::string name = folder.File("\xC3\xA9t\xC3\xA9.txt");
    std::u16string wide = Widen(folder.Path()) + u"/\u00E9t\u00E9.txt";
    struct Case {
        const char* mode;
        errno_t expected;
    } cases[] = {{"wt", 0}, {"a+b", 0}, {"r, ccs=UTF-8", 0}, {"r,ccs=UTF-8", 0}, {"rtN", 0}, {"t", EINVAL}, {"", EINVAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The pointer starts as a non-null dummy, so the test sees fopen_s set it to null on
        // failure.
        FILE* file = reinterpret_cast<FILE*>(1);
        EXPECT_EQ(fopen_s(&file, name.c_str(), c.mode), c.expected);
        EXPECT_EQ(file == nullptr, c.expected != 0);
        if (file != nullptr) {
            // Even with a ccs= mode the stream stays byte-oriented: fwide reports zero or
            // negative.
            EXPECT_LE(fwide(file, 0), 0) << "the stream stays narrow";
            fclose(file);
        }
    }

    WriteText(name, "x");
    FILE* file = nullptr;
    ASSERT_EQ(_wfopen_s(&file, wide.c_str(), u"rb"), 0);
    char text[4] = {};
    EXPECT_EQ(fread(text, 1, sizeof(text), file), 1u);
    fclose(file);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(_wfopen_s(&file, u"/no/such/file", u"rb"), ENOENT);
    EXPECT_EQ(file, nullptr);
    // A null out-pointer is refused with EINVAL.
    EXPECT_EQ(fopen_s(nullptr, name.c_str(), "r"), EINVAL);
}
