/*
 * Checks UtilsFileSystem against a real temporary folder and the Win32 test layer. It covers
 * existence and one-level directory creation for narrow and wide paths, directory and file
 * listings into a FileTreeInfo tree, monitor scale, size and pixel density from scripted monitors,
 * and file and folder dialogs answered from a script. It also covers system directories and debug
 * output. Listings are turned into text by Describe and compared with expected strings, while
 * dialog tests read back the request the code built through LastDialogRequest.
 */
#include "foundation/UtilsFileSystem.h"

#include "support/DebugOutputCapture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "win32/Win32.h"
#include "win32/WinMonitorTest.h"
#include "win32/WinShellTest.h"
#include "win32/WinTestInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The listing as "path" lines (a trailing "/" marks a directory), nested nodes indented.
std::string Describe(const std::vector<FileTreeInfo>& nodes, const std::string& root, int indent = 0)
{
    std::string text;
    for (const FileTreeInfo& node : nodes) {
        // A node's name must equal the part of its path after the last '/', and the root prefix
        // plus its separator is cut off so lines read relative to the listing root.
        std::string path = node.path.c_str();
        EXPECT_EQ(path.substr(path.rfind('/') + 1), node.name.c_str());
        text += std::string(indent, ' ') + path.substr(root.size() + 1) + (node.directory ? "/" : "") + "\n";
        text += Describe(node.children, root, indent + 2);
    }
    return text;
}

// root/a/b/c, root/a/b/deep.png, root/a/x.PNG, root/d (empty), root/x.png, root/y.txt
class ListingTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("a/b/c"));
        std::filesystem::create_directories(folder.File("d"));
        for (const char* file : {"a/b/deep.png", "a/x.PNG", "x.png", "y.txt"})
            WriteFileText(folder.File(file), "");
        // Only the root path is set; the listing fills tree.children, which the table tests clear
        // before each run.
        tree.path = folder.Path().c_str();
    }
    TempFolder folder;
    FileTreeInfo tree;
};

}  // namespace

TEST(UtilsFileSystem, ExistenceAndDirectoryCreationFollowTheFileSystem)
{
    TempFolder folder;
    std::string chinese = folder.File("\xe6\x96\x87\xe4\xbb\xb6");  // "文件"
    EXPECT_EQ(UtilsFileSystem::IsExistsA(chinese.c_str()), 0);
    // MakeDirA returns 1 when it creates the directory and 0 when the directory already exists or
    // its parent is missing.
    EXPECT_EQ(UtilsFileSystem::MakeDirA(chinese.c_str()), 1);
    EXPECT_EQ(UtilsFileSystem::IsExistsA(chinese.c_str()), 1);
    EXPECT_EQ(UtilsFileSystem::MakeDirA(chinese.c_str()), 0) << "an existing directory fails";
    EXPECT_EQ(UtilsFileSystem::MakeDirA(folder.File("no/such").c_str()), 0) << "one level only";
    EXPECT_EQ(UtilsFileSystem::IsExistsA(nullptr), 0);

    std::u16string wide = u"\u6587\u4ef6";
    std::string root = folder.Path();
    // The root's bytes are widened one by one and the name is appended in UTF-16; the later check
    // on chinese + "2" shows that MakeDirW created the same name the narrow path spells.
    std::u16string widePath = std::u16string(root.begin(), root.end()) + u"/" + wide + u"2";
    EXPECT_EQ(UtilsFileSystem::MakeDirW(widePath.c_str()), 1);
    EXPECT_EQ(UtilsFileSystem::IsExistsW(widePath.c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(chinese + "2"));
}

TEST_F(ListingTree, DirectoriesAsTreeOrFlatList)
{
    struct Case {
        const char* name;
        int depth, nested;
        const char* expected;
    };
    // Depth 0 lists the root's children only, 1 adds one more level and -1 lists everything;
    // nested 0 gives a flat list with each directory before its parent.
    const Case cases[] = {
        {"one level", 0, 1, "a/\nd/\n"},
        {"two levels nested", 1, 1, "a/\n  a/b/\nd/\n"},
        {"all nested", -1, 1, "a/\n  a/b/\n    a/b/c/\nd/\n"},
        {"all flat, children first", -1, 0, "a/b/c/\na/b/\na/\nd/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.children.clear();
        UtilsFileSystem::GetDirectorys(tree, c.depth, c.nested);
        EXPECT_EQ(Describe(tree.children, folder.Path()), c.expected);
    }
}

// A link back to a directory above used to be followed for ever.
TEST_F(ListingTree, LinksBackUpAreNotEntered)
{
    std::filesystem::create_directory_symlink(folder.Path(), folder.File("a/b/loop"));
    std::filesystem::create_directory_symlink(folder.File("d"), folder.File("a/to-d"));
    // Both links are listed as directories, but the loop, which leads back to the root, is not
    // entered.
    UtilsFileSystem::GetDirectorys(tree, -1, 1);
    EXPECT_EQ(Describe(tree.children, folder.Path()), "a/\n  a/b/\n    a/b/c/\n    a/b/loop/\n  a/to-d/\nd/\n");
    tree.children.clear();
    UtilsFileSystem::GetFiles(tree, ".png", -1, 1);
    // The file listing keeps only directories that hold matches, so neither link appears.
    EXPECT_EQ(Describe(tree.children, folder.Path()), "a/\n  a/b/\n    a/b/deep.png\nx.png\n");
}

TEST_F(ListingTree, FilesBySuffixKeepOnlyDirectoriesThatHoldMatches)
{
    struct Case {
        const char* name;
        const char* suffix;
        int depth, nested;
        const char* expected;
    };
    // The suffix test is case-sensitive, so a/x.PNG never matches ".png". With depth 1,
    // a/b/deep.png lies too deep and a/ is dropped because it then holds no match.
    const Case cases[] = {
        {"root only, case-sensitive", ".png", 0, 1, "x.png\n"},
        {"nested", ".png", -1, 1, "a/\n  a/b/\n    a/b/deep.png\nx.png\n"},
        {"flat", ".png", -1, 0, "a/b/deep.png\nx.png\n"},
        {"depth limit drops deeper matches", ".png", 1, 1, "x.png\n"},
        {"no suffix keeps every file", nullptr, -1, 0, "a/b/deep.png\na/x.PNG\nx.png\ny.txt\n"},
        {"empty suffix too", "", 0, 0, "x.png\ny.txt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.children.clear();
        UtilsFileSystem::GetFiles(tree, c.suffix, c.depth, c.nested);
        EXPECT_EQ(Describe(tree.children, folder.Path()), c.expected);
    }
}

TEST_F(ListingTree, NothingIsListedWithoutARootOrForAMissingOne)
{
    FileTreeInfo empty;
    UtilsFileSystem::GetFiles(empty, nullptr, -1, 1);
    UtilsFileSystem::GetDirectorys(empty, -1, 1);
    EXPECT_TRUE(empty.children.empty());
    FileTreeInfo missing;
    // A root that does not exist yields no children either.
    missing.path = folder.File("missing").c_str();
    UtilsFileSystem::GetFiles(missing, nullptr, -1, 1);
    EXPECT_TRUE(missing.children.empty());
}

TEST(UtilsFileSystem, MonitorScaleSizeAndDensity)
{
    Win32Test::MonitorConfig monitors[] = {
        {RECT{0, 0, 1920, 1080}, RECT{0, 0, 0, 0}, 96, SIZE{508, 286}},
        {RECT{1920, 0, 5760, 2160}, RECT{0, 0, 0, 0}, 144, SIZE{600, 340}},
    };
    Win32Test::SetMonitors(monitors, 2);
    HMONITOR second = MonitorFromPoint(POINT{2000, 10}, MONITOR_DEFAULTTONULL);
    // The scale is the monitor's dpi over 96, here 144 / 96 = 1.5, and a null monitor gives 1.
    EXPECT_FLOAT_EQ(UtilsFileSystem::GetMonitorDpiScale(second), 1.5f);
    EXPECT_FLOAT_EQ(UtilsFileSystem::GetMonitorDpiScale(nullptr), 1.0f);

    SIZE size{0, 0};
    EXPECT_EQ(UtilsFileSystem::GetMonitorPhysicalSize(second, &size), 1);
    EXPECT_EQ(size.cx, 600);
    EXPECT_EQ(size.cy, 340);
    // A null output or a null monitor returns 0 rather than a size.
    EXPECT_EQ(UtilsFileSystem::GetMonitorPhysicalSize(second, nullptr), 0);
    EXPECT_EQ(UtilsFileSystem::GetMonitorPhysicalSize(nullptr, &size), 0);

    // The cursor picks the monitor: 1920x1080 on 508x286 mm is about 96 pixels per inch along
    // the diagonal, 3840x2160 on 600x340 mm about 162.
    Win32Test::MouseMove(100, 100);
    EXPECT_FLOAT_EQ(UtilsFileSystem::GetCursorMonitorDpiScale(), 1.0f);
    // The first monitor's diagonal is about 2202.9 pixels over 22.95 inches, or 95.98, truncated
    // to 95; the second's 4405.7 over 27.15 gives 162.3, or 162.
    EXPECT_EQ(UtilsFileSystem::GetMonitorPPI(), 95u);
    Win32Test::MouseMove(3000, 100);
    EXPECT_FLOAT_EQ(UtilsFileSystem::GetCursorMonitorDpiScale(), 1.5f);
    EXPECT_EQ(UtilsFileSystem::GetMonitorPPI(), 162u);

    Win32Test::ResetInput();
    // Restores the default monitors so that later tests do not see these.
    Win32Test::SetMonitors(nullptr, 0);
}

TEST(UtilsFileSystem, FileDialogsWriteTheChosenPathsOnly)
{
    TnStringShortA260 out;
    std::vector<TnStringA> list;

    Win32Test::ScriptOpenFileName({"/srv/pic.png"});
    UtilsFileSystem::GetOpenPath(OpenFileOne, "Pick", "Images\n*.png\n\nAll\n*.*\nodd", "/srv", &out, &list);
    EXPECT_STREQ(out.c_str(), "/srv/pic.png");
    Win32Test::DialogRequest request = Win32Test::LastDialogRequest();
    // The newline-separated filter becomes NUL-separated name and pattern pairs, with the empty
    // part and the unpaired "odd" dropped.
    EXPECT_EQ(request.filter, std::string("Images\0*.png\0All\0*.*\0", 21)) << "pairs only; empty parts dropped";
    EXPECT_EQ(request.flags, 0x81800u);
    EXPECT_EQ(request.bufferSize, 260u);
    EXPECT_EQ(request.title, "Pick");
    EXPECT_EQ(request.initialDir, "/srv");

    Win32Test::ScriptOpenFileName({"/srv/new.txt"});
    UtilsFileSystem::GetOpenPath(OpenFileOverwrite, nullptr, nullptr, nullptr, &out, nullptr);
    EXPECT_STREQ(out.c_str(), "/srv/new.txt");
    request = Win32Test::LastDialogRequest();
    EXPECT_EQ(request.flags, 0x81802u);
    // A null filter falls back to a single all-files pair.
    EXPECT_EQ(request.filter, std::string("All Files(*.*)\0*.*\0", 19));

    Win32Test::ScriptOpenFileName({"/d/a.txt", "/d/b.txt"});
    UtilsFileSystem::GetOpenPath(OpenFileMultiple, nullptr, nullptr, nullptr, &out, &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].c_str(), "/d//a.txt");
    EXPECT_STREQ(list[1].c_str(), "/d//b.txt");
    EXPECT_STREQ(out.c_str(), "/srv/new.txt") << "out is not written with several files";
    request = Win32Test::LastDialogRequest();
    EXPECT_EQ(request.flags, 0x81A00u);
    // Multiple selection asks for a 20800-unit buffer, against 260 for a single file.
    EXPECT_EQ(request.bufferSize, 20800u);

    list.clear();
    Win32Test::ScriptOpenFileName({"/d/only.txt"});
    // out may be null in multiple mode, and the list still receives the one chosen file.
    UtilsFileSystem::GetOpenPath(OpenFileMultiple, nullptr, nullptr, nullptr, nullptr, &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].c_str(), "/d//only.txt");

    // Cancelled dialogs and unknown modes write nothing.
    UtilsFileSystem::GetOpenPath(OpenFileOne, nullptr, nullptr, nullptr, &out, &list);
    Win32Test::ScriptOpenFileName({"/srv/unused.txt"});
    UtilsFileSystem::GetOpenPath(static_cast<OpenFileModel>(5), nullptr, nullptr, nullptr, &out, &list);
    EXPECT_STREQ(out.c_str(), "/srv/new.txt");
    EXPECT_EQ(list.size(), 1u);
    // The unknown mode left its answer: a dialog takes it, so none of a later test gets it.
    UtilsFileSystem::GetOpenPath(OpenFileOne, nullptr, nullptr, nullptr, &out, nullptr);
    EXPECT_STREQ(out.c_str(), "/srv/unused.txt");
}

TEST(UtilsFileSystem, FolderDialogPreselectsTheLastChoice)
{
    TnStringShortA260 out;
    Win32Test::ScriptBrowseForFolder("/home/someone/photos");
    UtilsFileSystem::GetOpenPath(OpenFolder, "Folder", nullptr, nullptr, &out, nullptr);
    EXPECT_STREQ(out.c_str(), "/home/someone/photos");
    EXPECT_EQ(Win32Test::LastDialogRequest().flags, 0x43u);

    UtilsFileSystem::GetOpenPath(OpenFolder, "Folder", nullptr, nullptr, &out, nullptr);  // cancelled
    EXPECT_STREQ(out.c_str(), "/home/someone/photos");
    // The cancelled call still preselected the last choice, whose path the request's data holds as
    // a C string.
    const char* preselected = reinterpret_cast<const char*>(Win32Test::LastDialogRequest().data);
    ASSERT_NE(preselected, nullptr);
    EXPECT_STREQ(preselected, "/home/someone/photos");
}

TEST(UtilsFileSystem, SystemDirectories)
{
    // The expected directory is the parent of the running test binary, read from /proc/self/exe.
    std::string executable = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_STREQ(UtilsFileSystem::GetSystemDir(DirectoryExecutable).c_str(), executable.c_str());
    EXPECT_FALSE(UtilsFileSystem::GetSystemDir(DirectoryDesktop).is_empty());
    // Directory type 5 is none of the known kinds and gives an empty string.
    EXPECT_TRUE(UtilsFileSystem::GetSystemDir(static_cast<DirectoryType>(5)).is_empty());
}

TEST(UtilsFileSystem, PrintfToOutputAddsALineFeed)
{
    DebugOutputCapture capture;
    PrintfToOutputA("narrow");
    PrintfToOutputW(u"wide \u6587");
    PrintfToOutputA(nullptr);
    PrintfToOutputW(nullptr);
    // Each call adds a line feed, the wide text comes out as UTF-8, and null formats add nothing.
    EXPECT_EQ(capture.Text(), "narrow\nwide \xe6\x96\x87\n");
}
