/*
 * Tests the clipboard and global-memory layer: text stored in one format is converted on read into
 * the other text formats, and global blocks report their size and lock state until they are freed.
 * Block copies bytes into a fresh GMEM_DDESHARE block for SetClipboardData. Clipboard reads and
 * writes happen between OpenClipboard and CloseClipboard, while Win32Test::ReadClipboardText reads
 * with the clipboard closed.
 */
#include "win32/Win32.h"
#include "win32/WinDesktopTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies size bytes into a new global block and returns it unlocked, ready to pass to
// SetClipboardData.
HGLOBAL Block(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace

// Text set in one format reads back in the others: UTF-8 for CF_TEXT and CF_OEMTEXT.
TEST(WinClipboard, TextRoundTripsBetweenUtf8AndUtf16)
{
    const char utf8[] = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";  // "grüß" and an emoji (a surrogate pair)
    const char16_t utf16[] = u"gr\u00FC\u00DF \U0001F600";

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // sizeof counts the terminator, so the block ends in the null that the string reads below rely
    // on.
    ASSERT_NE(SetClipboardData(CF_TEXT, Block(utf8, sizeof(utf8))), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), utf16);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_OEMTEXT))), utf8);

    // Setting wide text replaces the narrow text.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Block(u"wide", sizeof(u"wide"))), nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "wide");
    EXPECT_TRUE(CloseClipboard());

    std::string read;
    ASSERT_TRUE(Win32Test::ReadClipboardText(&read));
    EXPECT_EQ(read, "wide");
    // With the clipboard closed, GetClipboardData returns null, and so does SetClipboardData given
    // no handle.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    // After emptying, no text is held, so ReadClipboardText fails.
    EXPECT_FALSE(Win32Test::ReadClipboardText(&read));
}

TEST(WinClipboard, GlobalBlocksAreCheckedAndFreedOnce)
{
    // GHND zero-fills the block, so its last byte reads 0. Once GlobalFree returns null for
    // success, the handle reports size 0 and cannot be locked, and a second free returns the
    // handle itself.
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(block))[15], 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);  // not a block any more
}
