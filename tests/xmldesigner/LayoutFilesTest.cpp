// Finding and reading the files documents name.
#include "xmldesigner/LayoutFiles.h"
#include "support/DebugOutputCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace TNC;

namespace {

// Writes in binary mode, so the file holds exactly these bytes.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The hook installed below is a lambda with no capture, so it reads the start directory from here;
// the test changes it between calls to Resolve.
const char* g_startDirectory = nullptr;

}  // namespace

TEST(LayoutFiles, ResolvesBesideTheDocumentThenAsGivenThenInTheStartDirectory)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.File("doc"));
    std::filesystem::create_directories(folder.File("start"));
    Write(folder.File("doc/both.xml"), "beside");
    Write(folder.File("start/both.xml"), "start");
    Write(folder.File("start/only-start.xml"), "start");
    const std::string doc = folder.File("doc");
    // No hook is installed yet, so a name found only in the start directory does not resolve.
    g_startDirectory = nullptr;
    EXPECT_EQ(LayoutFiles::Resolve("both.xml", doc.c_str()), folder.File("doc") + "/both.xml");
    EXPECT_EQ(LayoutFiles::Resolve("only-start.xml", doc.c_str()), "");
    g_startDirectory = "";
    LayoutFiles::InstallAppDirectoryHook([] { return g_startDirectory; });
    const std::string start = folder.File("start");
    g_startDirectory = start.c_str();
    // Once the hook returns a directory, a name missing beside the document is looked up there.
    EXPECT_EQ(LayoutFiles::Resolve("only-start.xml", doc.c_str()), start + "/only-start.xml");
    // The document's directory still comes first: both.xml exists in both folders and resolves
    // beside the document.
    EXPECT_EQ(LayoutFiles::Resolve("both.xml", doc.c_str()), folder.File("doc") + "/both.xml");
    // An absolute name is taken as it is; a directory is no file.
    EXPECT_EQ(LayoutFiles::Resolve(folder.File("doc/both.xml").c_str(), start.c_str()), folder.File("doc/both.xml"));
    EXPECT_EQ(LayoutFiles::Resolve("doc", folder.Path().c_str()), "");
    // Removes the hook so later tests do not see a start directory inside this temporary folder
    // once it is gone.
    LayoutFiles::InstallAppDirectoryHook(nullptr);
    // Either slash ends the directory, the trailing separator is kept, and a bare name has no
    // directory.
    EXPECT_EQ(LayoutFiles::DirectoryOf("a/b\\c.xml"), "a/b\\");
    EXPECT_EQ(LayoutFiles::DirectoryOf("c.xml"), "");
}

TEST(LayoutFiles, RefusesFilesAboveTheCap)
{
    TempFolder folder;
    {
        std::ofstream big(folder.File("big.xml"), std::ios::binary);
        // Seeking to the cap and putting one byte makes a file of kMaxFileBytes + 1 bytes, one
        // past the limit.
        big.seekp(LayoutFiles::kMaxFileBytes);
        big.put('x');
    }
    Write(folder.File("small.xml"), "<UI/>");
    DebugOutputCapture output;
    std::vector<char> bytes;
    EXPECT_FALSE(LayoutFiles::ReadFile(folder.File("big.xml").c_str(), bytes));
    // A refused read leaves the buffer empty.
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(output.Text().find("larger than the 16 MiB"), std::string::npos);
    ASSERT_TRUE(LayoutFiles::ReadFile(folder.File("small.xml").c_str(), bytes));
    EXPECT_EQ(std::string(bytes.data()), "<UI/>");
    // The five bytes of "<UI/>" come back with a terminating zero, so size is 6 and data() reads
    // as a C string.
    EXPECT_EQ(bytes.size(), 6u);
}

TEST(LayoutFiles, CountsLinesAndCharacters)
{
    struct Case {
        const char* text;
        // The offset is in bytes; line and column start at 1, and the column counts characters, so
        // in the UTF-8 case, offset 4 lands on x at column 3.
        int offset, line, column;
    } cases[] = {
        {"abc", 0, 1, 1},   {"abc", 2, 1, 3},
        {"a\nbc", 3, 2, 2}, {"\xC3\xA9\xC3\xA9x", 4, 1, 3},  // two two-byte characters before x
        {"a\n", 50, 2, 1},                                   // an offset past the end stops there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int line = 0, column = 0;
        LayoutFiles::LineColumnOf(c.text, c.offset, line, column);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(column, c.column);
    }
}

TEST(LayoutFiles, ScopesRefuseAFileAlreadyBeingBuilt)
{
    DebugOutputCapture output;
    LayoutFiles::FileScope outer("dir/a.xml");
    ASSERT_TRUE(outer.Entered());
    {
        // The path is normalised first, so this spelling of dir/a.xml is refused while outer holds
        // it.
        LayoutFiles::FileScope same("./dir/../dir//a.xml");
        EXPECT_FALSE(same.Entered());
        LayoutFiles::FileScope other("dir/b.xml");
        EXPECT_TRUE(other.Entered());
    }
    // The earlier scope for b.xml ended with its block, so the file can be entered again.
    LayoutFiles::FileScope again("dir/b.xml");
    EXPECT_TRUE(again.Entered());
}

// A FIFO would block the open for ever: neither the resolver nor the reader opens one.
TEST(LayoutFiles, RefusesFilesThatAreNotRegular)
{
    TempFolder folder;
    const std::string fifo = folder.File("fifo.xml");
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    EXPECT_EQ(LayoutFiles::Resolve("fifo.xml", folder.Path().c_str()), "");
    DebugOutputCapture output;
    std::vector<char> bytes;
    EXPECT_FALSE(LayoutFiles::ReadFile(fifo.c_str(), bytes));
    EXPECT_NE(output.Text().find("not a regular file"), std::string::npos);
    // A character device that never ends is refused too.
    EXPECT_FALSE(LayoutFiles::ReadFile("/dev/zero", bytes));
}
