/*
 * Tests resource lookup through registered resources. Resources are keyed by module, name and
 * type. Lookup accepts integer ids, "#n" text and case-insensitive names. Re-registering replaces
 * a resource, and the test checks that bytes already handed out stay readable. The null and
 * program module handles, library handles and exports, and string table decoding in LoadStringA
 * are tested too. ReadResource runs the Find, Sizeof, Load and Lock sequence that each lookup case
 * goes through.
 */
#include "win32/Win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ReadResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr)
        return "<none>";
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    // The size comes from SizeofResource rather than from a terminator, so embedded zeros and a
    // missing NUL are both read correctly.
    std::string text(bytes, size);
    EXPECT_EQ(FreeResource(loaded), 0);
    return text;
}

}  // namespace

TEST(WinResource, FindsRegisteredResourcesByIdAndName)
{
    HMODULE module = reinterpret_cast<HMODULE>(0x1000);
    HMODULE other = reinterpret_cast<HMODULE>(0x2000);
    // The module handles here are used only as lookup keys.
    ASSERT_TRUE(Win32Resource::Register(module, MAKEINTRESOURCEA(101), "PNG", "by id", 5));
    ASSERT_TRUE(Win32Resource::Register(module, "Logo", MAKEINTRESOURCEA(10), "by name", 7));
    // A null module registers into the program's own module. The "the program's own" case below
    // finds it with a name in another case.
    ASSERT_TRUE(Win32Resource::Register(nullptr, "Logo", MAKEINTRESOURCEA(10), "program", 7));
    struct Case {
        const char* label;
        HMODULE module;
        LPCSTR name;
        LPCSTR type;
        const char* expected;
    } cases[] = {
        {"id", module, MAKEINTRESOURCEA(101), "PNG", "by id"},
        {"id written as #101", module, "#101", "png", "by id"},
        {"name ignores case", module, "LOGO", MAKEINTRESOURCEA(10), "by name"},
        {"type id as #10", module, "logo", "#10", "by name"},
        {"the program's own", nullptr, "logo", MAKEINTRESOURCEA(10), "program"},
        {"other module", other, "Logo", MAKEINTRESOURCEA(10), "<none>"},
        {"other type", module, MAKEINTRESOURCEA(101), "JPG", "<none>"},
        {"name text is not an id", module, "101", "PNG", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadResource(c.module, c.name, c.type), c.expected);
    }
    // A null name finds nothing, and Register refuses a null name or null bytes.
    EXPECT_EQ(FindResourceA(module, nullptr, "PNG"), nullptr);
    EXPECT_FALSE(Win32Resource::Register(module, nullptr, "PNG", "x", 1));
    EXPECT_FALSE(Win32Resource::Register(module, "x", "PNG", nullptr, 1));
}

TEST(WinResource, LaterRegistrationWinsAndEarlierBytesStayValid)
{
    HMODULE module = reinterpret_cast<HMODULE>(0x3000);
    ASSERT_TRUE(Win32Resource::Register(module, "skin", "XML", "<old/>", 6));
    // The pointer is taken before re-registration so the test can check later that replacing the
    // entry leaves these six bytes readable.
    const char* old = static_cast<const char*>(LockResource(LoadResource(module, FindResourceA(module, "skin", "XML"))));
    // "SKIN" and "xml" differ from the first registration only in case. They therefore replace it
    // rather than adding a second entry.
    ASSERT_TRUE(Win32Resource::Register(module, "SKIN", "xml", "<newer/>", 8));
    EXPECT_EQ(ReadResource(module, "skin", "XML"), "<newer/>");
    EXPECT_EQ(std::string(old, 6), "<old/>");
}

TEST(WinResource, ModuleHandlesNameTheProgramAndLoadedLibraries)
{
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    // The program's handle and null are one module, both ways round.
    ASSERT_TRUE(Win32Resource::Register(program, "HANDLE_TEST", "TXT", "by handle", 9));
    ASSERT_TRUE(Win32Resource::Register(nullptr, "NULL_TEST", "TXT", "by null", 7));
    EXPECT_EQ(ReadResource(nullptr, "HANDLE_TEST", "TXT"), "by handle");
    EXPECT_EQ(ReadResource(program, "NULL_TEST", "TXT"), "by null");
    char path[4096];
    // Only a non-zero length is checked, because the program's path depends on where the tests
    // run.
    EXPECT_GT(GetModuleFileNameA(program, path, sizeof path), 0u);

    // A library the tests load (they link the toolkit's objects, not its shared library).
    HMODULE library = GetModuleHandleA("libfreetype.so.6");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, program);
    EXPECT_EQ(GetModuleHandleA("libfreetype.so.6"), library);
    // Resources registered for the program or for null do not leak into another module's lookups.
    EXPECT_EQ(ReadResource(library, "NULL_TEST", "TXT"), "<none>");
    EXPECT_EQ(GetModuleHandleA("libnot-loaded-here.so"), nullptr);
}

TEST(WinResource, LoadsLibrariesAndTheirExports)
{
    // Loading fails for a null name and for a library that cannot be found. Exports are then
    // resolved from the C math library, and freeing a null handle fails.
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryA("libno-such-module.so"), nullptr);
    HMODULE math = LoadLibraryA("libm.so.6");
    ASSERT_NE(math, nullptr);
    EXPECT_NE(GetProcAddress(math, "sqrt"), nullptr);
    EXPECT_EQ(GetProcAddress(math, "no_such_function"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "sqrt"), nullptr);
    EXPECT_NE(FreeLibrary(math), 0);
    EXPECT_EQ(FreeLibrary(nullptr), 0);
}

TEST(WinResource, LoadStringReadsTheStringTableBlockAndCutsAtACharacter)
{
    // Block 2 holds ids 16 to 31: id 17 is its second string, after an empty first one.
    const char16_t block[] = {0, 6, u'T', u'r', u'a', u'y', u' ', u'\u00e9'};
    // The block is stored as a sequence of (length, UTF-16 units) entries: an empty entry for id
    // 16, then length 6 and "Tray é" for id 17.
    ASSERT_TRUE(Win32Resource::Register(nullptr, MAKEINTRESOURCEA(2), RT_STRING, block, sizeof block));
    char text[16];
    // "Tray " is 5 bytes and é is 2 bytes in UTF-8, so 7 bytes are returned and the NUL fits in
    // the 16-byte buffer.
    EXPECT_EQ(LoadStringA(nullptr, 17, text, sizeof text), 7);
    EXPECT_STREQ(text, "Tray \xc3\xa9");
    EXPECT_EQ(LoadStringA(nullptr, 17, text, 7), 5);  // the two-byte character does not fit
    EXPECT_STREQ(text, "Tray ");
    // An empty entry gives 0 but still writes an empty string.
    EXPECT_EQ(LoadStringA(nullptr, 16, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(LoadStringA(nullptr, 18, text, sizeof text), 0);  // past the block's end
    // 40 / 16 = 2, so id 40 belongs to block 3, which was never registered.
    EXPECT_EQ(LoadStringA(nullptr, 40, text, sizeof text), 0);  // no block 3
}
