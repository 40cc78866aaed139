/*
 * Checks the private profile functions against settings files in a temporary folder. It covers how
 * values and integers are read, and how writes update, add and remove entries while keeping other
 * lines. It also covers how results are cut to the caller's buffer, and what happens when a file
 * cannot be read or written whole. Files are written and read back raw with WriteText and
 * ReadText, so each check compares exact bytes, line endings included. ReadString reads into a
 * 64-byte buffer, enough for every value these tests look for.
 */
#include "win32/Win32.h"
#include "win32/Win32Test.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps line endings exactly as given.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadString(const char* section, const char* key, const char* fallback, const std::string& file)
{
    char buffer[64];
    // The returned count is ignored; only the text in the buffer is compared.
    GetPrivateProfileStringA(section, key, fallback, buffer, sizeof(buffer), file.c_str());
    return buffer;
}

}  // namespace

TEST(WinProfile, ReadsValuesWithTheWindowsRules)
{
    TempFolder folder;
    std::string file = folder.File("read.ini");
    // The file mixes CRLF and LF endings, blanks around names and values, quoted values, a comment
    // line, a repeated key differing by case and a second [window] section.
    WriteText(file,
              "\xEF\xBB\xBF[Window]\r\n"
              "  Width = 640  \r\n"
              "title=\"  quoted  \"\r\n"
              "single='x'\r\n"
              "odd=\"open\r\n"
              "; width=1\r\n"
              "width=999\r\n"
              "empty=\r\n"
              "[ Other ]\n"
              "key=other\n"
              "[window]\n"
              "late=1\n");
    // The second [window] header repeats a section already read, so keys under it are not found. A
    // missing key's default loses its trailing blanks but keeps its leading ones: " dflt  "
    // becomes " dflt".
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"section and key ignore case, blanks trimmed", "WINDOW", "width", "", "640"},
        {"matching quotes are removed", "Window", "title", "", "  quoted  "},
        {"single quotes too", "Window", "single", "", "x"},
        {"an unmatched quote stays", "Window", "odd", "", "\"open"},
        {"an empty value is found", "Window", "empty", "dflt", ""},
        {"header blanks are trimmed", "other", "KEY", "", "other"},
        {"a repeated section is not read", "Window", "late", "dflt", "dflt"},
        {"missing key gives the default without trailing blanks", "Window", "none", " dflt  ", " dflt"},
        {"missing section", "Nowhere", "key", "d", "d"},
        {"null default", "Nowhere", "key", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadString(c.section, c.key, c.fallback, file), c.expected);
    }
    EXPECT_EQ(ReadString("Window", "width", "missing file", folder.File("none.ini")), "missing file");
}

TEST(WinProfile, ReadsIntegersAsSignedDecimals)
{
    TempFolder folder;
    std::string file = folder.File("int.ini");
    WriteText(file, "[n]\nminus=-5\nplus=+7\ntail=12px\nword=abc\nempty=\n");
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {
        {"minus", static_cast<UINT>(-5)}, {"plus", 7}, {"tail", 12}, {"word", 0}, {"empty", 42}, {"missing", 42},
    };
    // "12px" reads its leading digits as 12 and "abc" gives 0, but an empty value gives the
    // default 42, just as a missing key does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileIntA("N", c.key, 42, file.c_str()), c.expected);
    }
    // A missing file gives the default.
    EXPECT_EQ(GetPrivateProfileIntA("n", "minus", 3, folder.File("none.ini").c_str()), 3u);
}

TEST(WinProfile, WritesUpdatesAndRemovesKeepingOtherLines)
{
    TempFolder folder;
    // The path goes through "sub", which must exist for ".." to resolve; it is made before the
    // first write.
    std::string file = folder.File("sub/../write.ini");
    ASSERT_TRUE(std::filesystem::create_directory(folder.File("sub")));

    ASSERT_TRUE(WritePrivateProfileStringA("Main", "a", "1", file.c_str()));
    // A new file gets LF endings and no blank line.
    EXPECT_EQ(ReadText(file), "[Main]\na=1\n");

    // On rewrite, CRLF endings become LF and the key takes the case given to the write ("A"
    // becomes "a"). A new key follows the section's last entry, before the blank line, and a new
    // section goes at the end after a blank line.
    WriteText(file, "; settings\r\n[Main]\r\nA = 1\r\n\r\n[Keep]\r\nk=v\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("main", "a", "2", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "b", "new", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Added", "c", "3", file.c_str()));
    EXPECT_EQ(ReadText(file), "; settings\n[Main]\na=2\nb=new\n\n[Keep]\nk=v\n\n[Added]\nc=3\n");

    // A null value removes the key, a null key removes the section with its trailing blank line,
    // and removing from a missing section succeeds without adding it.
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "a", nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Keep", nullptr, nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Gone", "x", nullptr, file.c_str()));
    EXPECT_EQ(ReadText(file), "; settings\n[Main]\nb=new\n\n[Added]\nc=3\n");

    // A null section is refused, and so is a file in a folder that does not exist.
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "a", "1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "a", "1", folder.File("no/such/dir.ini").c_str()));
}

// A line holding a zero byte used to lose its tail when the file was rewritten, turning
// "[fuzz \0...=0" into a "[fuzz" header that hid the section written after it.
TEST(WinProfile, RewriteKeepsLinesWithZeroBytes)
{
    TempFolder folder;
    std::string file = folder.File("zero.ini");
    // Eleven bytes: the literal's ten characters plus its terminating zero, so the line holds
    // zeros inside and at its end but no closing bracket.
    const std::string odd("[fuzz \0\0=0", 11);
    WriteText(file, odd + "\n[A]\nk=2\n");
    // The odd line has no closing bracket and so names no section; the write adds a [fuzz]
    // section, which the read must then find.
    ASSERT_TRUE(WritePrivateProfileStringA("fuzz", "key", "value", file.c_str()));
    EXPECT_EQ(ReadString("fuzz", "key", "", file), "value");
    // The odd line's bytes and its newline come through the rewrite unchanged.
    EXPECT_EQ(ReadText(file).substr(0, odd.size() + 1), odd + "\n");
}

TEST(WinProfile, CutsValuesAndListsToTheBuffer)
{
    TempFolder folder;
    std::string file = folder.File("lists.ini");
    // [one] repeats [One] and ALPHA repeats alpha by case, so neither gamma nor the second ALPHA
    // is listed or read.
    WriteText(file, "[One]\nalpha=abcdef\nbeta=2\nALPHA=dup\n[Two]\n[one]\ngamma=3\n");
    // Expected counts and bytes follow the documented Windows contract: a cut value returns
    // size - 1, a cut list size - 2 and ends with two zeros.
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        DWORD size;
        DWORD count;
        std::string bytes;
    } cases[] = {
        {"value fits", "One", "alpha", 7, 6, std::string("abcdef\0", 7)},
        {"value cut", "One", "alpha", 4, 3, std::string("abc\0", 4)},
        {"value in one byte", "One", "alpha", 1, 0, std::string("\0", 1)},
        {"sections fit", nullptr, nullptr, 20, 8, std::string("One\0Two\0\0", 9)},
        {"sections cut", nullptr, nullptr, 6, 4, std::string("One\0\0\0", 6)},
        {"keys of the first section", "one", nullptr, 20, 11, std::string("alpha\0beta\0\0", 12)},
        {"keys cut inside a name", "One", nullptr, 5, 3, std::string("alp\0\0", 5)},
        {"keys of a missing section", "None", nullptr, 4, 0, std::string("\0", 1)},
    };
    // Tracing the cut cases: "abcdef" needs 7 bytes, so size 4 keeps "abc" and returns 3. A
    // section list cut to size 6 keeps "One" and two zeros, returning 4. A key list cut to size 5
    // keeps "alp" and two zeros, returning 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[32];
        // Filled with '#' so any byte written shows, and the last check proves nothing is written
        // at or past the given size.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, "", buffer, c.size, file.c_str()), c.count);
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes);
        EXPECT_EQ(buffer[c.size], '#');
    }
}

TEST(WinProfile, BareFileNameIsInTheWorkingDirectory)
{
    TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    // Both calls pass a bare name, so they resolve it against the working directory set here.
    std::filesystem::current_path(folder.Path());
    BOOL written = WritePrivateProfileStringA("s", "k", "v", "bare.ini");
    std::string value = ReadString("s", "k", "", "bare.ini");
    // Restored right after the calls and before any check, so the checks and later tests run in
    // the old directory.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(written);
    EXPECT_EQ(value, "v");
    EXPECT_EQ(ReadText(folder.File("bare.ini")), "[s]\nk=v\n");
}

// A write that fails half-way (a full disk) used to cut the file short; a file that is there
// but cannot be read whole used to be replaced by the new entry alone.
TEST(WinProfile, FailedWritesKeepTheOldFile)
{
    TempFolder folder;
    std::string file = folder.File("full.ini");
    std::string text = "[Main]\n";
    // The 2000 lines make the file well over 20000 bytes, far beyond the 4096-byte limit set next,
    // so the rewrite cannot finish.
    for (int i = 0; i < 2000; ++i)
        text += "key" + std::to_string(i) + "=value\n";
    WriteText(file, text);
    Win32Test::SetFileSizeLimit(4096);
    BOOL written = WritePrivateProfileStringA("Main", "added", "1", file.c_str());
    // The limit is lifted before the checks so that ReadText and later tests are not affected.
    Win32Test::SetFileSizeLimit(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(file), text);
    // Exactly one entry remains in the folder: the failed write left no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // Larger than any settings file: neither read nor rewritten.
    std::string big = folder.File("big.ini");
    // 17 << 20 is 17 MiB of comment characters after the entry.
    WriteText(big, "[Main]\nk=v\n" + std::string(size_t(17) << 20, ';') + "\n");
    auto size = std::filesystem::file_size(big);
    // Even the entry at the top is not read, because the whole file is refused and the default
    // comes back.
    EXPECT_EQ(ReadString("Main", "k", "none", big), "none");
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "k", "w", big.c_str()));
    // The size is unchanged, so the file was not rewritten.
    EXPECT_EQ(std::filesystem::file_size(big), size);

    // A "file" that never ends.
    EXPECT_EQ(ReadString("Main", "k", "none", "/dev/zero"), "none");
    EXPECT_EQ(GetPrivateProfileIntA("Main", "k", 7, "/dev/zero"), 7u);
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "k", "w", "/dev/zero"));

    // Unreadable by permission (an administrator reads everything, so only checked without).
    std::string locked = folder.File("locked.ini");
    WriteText(locked, "[Main]\nk=v\n");
    // Only owner write is left, so the file cannot be read.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write);
    // Checked only where the file really is unreadable, since some accounts read it anyway.
    if (!std::ifstream(locked)) {
        EXPECT_FALSE(WritePrivateProfileStringA("Main", "other", "w", locked.c_str()));
        // Read permission is given back so ReadText can confirm the file kept its contents.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadText(locked), "[Main]\nk=v\n");
    }
}

// The new file replaces the old one: through a link the target is replaced, with its permissions.
TEST(WinProfile, RewriteFollowsLinksAndKeepsPermissions)
{
    TempFolder folder;
    std::string target = folder.File("target.ini"), link = folder.File("link.ini");
    WriteText(target, "[Main]\nk=v\n");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    std::filesystem::create_symlink(target, link);
    // Written through the link, so the target gets the new value.
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "k", "w", link.c_str()));
    // The link itself is still a link, not replaced by a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), "[Main]\nk=w\n");
    // The target keeps owner read, owner write and group read after the rewrite.
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
}

// Windows trims the names it is given: blanks around them neither miss an entry nor add a copy.
TEST(WinProfile, NamesAreTrimmed)
{
    TempFolder folder;
    std::string file = folder.File("trim.ini");
    // Written twice with blanks around the names, yet the file holds one entry with trimmed names.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(WritePrivateProfileStringA(" Main\t", "  key ", "v", file.c_str()));
    EXPECT_EQ(ReadText(file), "[Main]\nkey=v\n");
    EXPECT_EQ(ReadString(" Main ", " key\t", "", file), "v");
    char list[32] = {};
    // The list "key" followed by two zeros counts 4: the name and one zero.
    EXPECT_EQ(GetPrivateProfileStringA(" Main ", nullptr, "", list, sizeof(list), file.c_str()), 4u);
    EXPECT_STREQ(list, "key");
    ASSERT_TRUE(WritePrivateProfileStringA(" Main ", " key ", nullptr, file.c_str()));
    // Removing the only key leaves the section's header.
    EXPECT_EQ(ReadText(file), "[Main]\n");
}
