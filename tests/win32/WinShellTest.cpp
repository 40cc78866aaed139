/*
 * Tests the shell and common-dialog layer: file, folder, colour and font pickers, special folders
 * and the module path. Each dialog answers only what a test scripted through Win32Test beforehand
 * and otherwise reports a cancel. After each call, LastDialogRequest shows what the caller passed
 * in. Special folders are read from HOME, XDG_CONFIG_HOME and user-dirs.dirs, so the desktop test
 * points both variables into a temporary folder.
 */
#include "win32/Win32.h"
#include "win32/WinShellTest.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

OPENFILENAMEA OpenRequest(char* buffer, DWORD size, DWORD flags)
{
    // Zero-initialising leaves every field not set below null or zero.
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    // Description and pattern pairs, each NUL-terminated; the literal's own terminator adds the
    // closing second NUL after the last pattern.
    dialog.lpstrFilter = "Images\0*.png;*.jpg\0All\0*.*\0";
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = size;
    dialog.lpstrTitle = "Pick";
    dialog.lpstrInitialDir = "/srv";
    dialog.Flags = flags;
    return dialog;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // A copy is kept because a later setenv may overwrite the string that getenv returned.
        old_ = had_ ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is stored, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_;
    std::string old_;
};

}  // namespace

TEST(WinShell, DialogsWithoutAScriptAreCancelled)
{
    char buffer[MAX_PATH] = "untouched";
    OPENFILENAMEA dialog = OpenRequest(buffer, MAX_PATH, OFN_EXPLORER);
    // With nothing scripted the dialog is cancelled and the caller's buffer is left as it was.
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    EXPECT_STREQ(buffer, "untouched");
    // An empty list of paths is also answered as a cancel.
    Win32Test::ScriptOpenFileName({});
    EXPECT_FALSE(GetOpenFileNameA(&dialog));

    BROWSEINFOA info = {};
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

TEST(WinShell, ScriptedOpenFileFillsTheBufferAsWindowsDoes)
{
    // nameOffset is where the file name starts and extension is just past the dot: "/d/pic.png"
    // gives 3 and 7. A multiple selection is written as the directory, then each name, then an
    // extra NUL, with extension 0. A buffer one byte short for "/d/pic.png" (10 bytes plus NUL =
    // 11) fails, and its first two bytes hold 11 as a little-endian 16-bit count.
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        DWORD flags;
        DWORD size;
        BOOL result;
        std::string bytes;
        WORD nameOffset;
        WORD extension;
    } cases[] = {
        {"one file", {"/d/pic.png"}, OFN_EXPLORER, 64, TRUE, std::string("/d/pic.png\0", 11), 3, 7},
        {"no extension", {"/d/README"}, OFN_EXPLORER, 64, TRUE, std::string("/d/README\0", 10), 3, 9},
        {"exactly fits", {"/d/pic.png"}, OFN_EXPLORER, 11, TRUE, std::string("/d/pic.png\0", 11), 3, 7},
        {"one of a multiple selection", {"/d/a.txt"}, OFN_EXPLORER | OFN_ALLOWMULTISELECT, 64, TRUE,
         std::string("/d/a.txt\0\0", 10), 3, 5},
        {"two files", {"/d/a.txt", "/d/b.txt"}, OFN_EXPLORER | OFN_ALLOWMULTISELECT, 64, TRUE,
         std::string("/d\0a.txt\0b.txt\0\0", 16), 3, 0},
        {"files at the root", {"/a", "/b"}, OFN_EXPLORER | OFN_ALLOWMULTISELECT, 64, TRUE,
         std::string("/\0a\0b\0\0", 7), 2, 0},
        {"too small reports the size", {"/d/pic.png"}, OFN_EXPLORER, 10, FALSE, std::string("\x0b\0", 2), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64] = {};
        OPENFILENAMEA dialog = OpenRequest(buffer, c.size, c.flags);
        // A new script is set before each call, so every case gets its own answer.
        Win32Test::ScriptOpenFileName(c.paths);
        EXPECT_EQ(GetOpenFileNameA(&dialog), c.result);
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes);
        EXPECT_EQ(dialog.nFileOffset, c.nameOffset);
        EXPECT_EQ(dialog.nFileExtension, c.extension);
    }

    // Only the request from the last call remains: the "too small" case, with OFN_EXPLORER and a
    // 10-byte buffer.
    Win32Test::DialogRequest request = Win32Test::LastDialogRequest();
    EXPECT_EQ(request.title, "Pick");
    EXPECT_EQ(request.initialDir, "/srv");
    EXPECT_EQ(request.filter, std::string("Images\0*.png;*.jpg\0All\0*.*\0", 27));
    EXPECT_EQ(request.flags, static_cast<DWORD>(OFN_EXPLORER));
    EXPECT_EQ(request.bufferSize, 10u);
}

TEST(WinShell, ScriptedFolderGivesItsPathAndName)
{
    char selected[MAX_PATH] = "/previous";
    char display[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.pszDisplayName = display;
    info.lpszTitle = "Folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NEWDIALOGSTYLE;
    // lParam travels to the request unchanged, which the check on data below confirms.
    info.lParam = reinterpret_cast<LPARAM>(selected);

    Win32Test::ScriptBrowseForFolder("/home/user/Pictures");
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(display, "Pictures");
    ASSERT_TRUE(SHGetPathFromIDListA(list, selected));
    EXPECT_STREQ(selected, "/home/user/Pictures");
    CoTaskMemFree(list);

    Win32Test::DialogRequest request = Win32Test::LastDialogRequest();
    EXPECT_EQ(request.title, "Folder");
    // The three flags set on info above, OR'd together.
    EXPECT_EQ(request.flags, 0x43u);
    EXPECT_EQ(request.data, reinterpret_cast<LPARAM>(selected));

    // One slash plus MAX_PATH letters cannot fit a MAX_PATH buffer with its NUL.
    std::string tooLong = "/" + std::string(MAX_PATH, 'x');
    Win32Test::ScriptBrowseForFolder(tooLong.c_str());
    list = SHBrowseForFolderA(&info);
    // The folder is still returned, but its path is refused because it is too long for the buffer.
    EXPECT_FALSE(SHGetPathFromIDListA(list, selected));
    CoTaskMemFree(list);
    // A script answers a single call; with none left the dialog is cancelled.
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

TEST(WinShell, DesktopFollowsTheUserDirectoriesFile)
{
    TempFolder folder;
    // Both variables point into the temporary folder, so the lookup reads config/user-dirs.dirs
    // there.
    ScopedEnvironment home("HOME", folder.Path());
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.File("config"));
    std::filesystem::create_directory(folder.File("config"));
    struct Case {
        const char* name;
        const char* file;  // null: no user-dirs.dirs
        std::string expected;
    } cases[] = {
        {"relative to home", "# xdg\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         folder.File("Schreibtisch")},
        {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
        {"no desktop line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", folder.File("Desktop")},
        {"no file", nullptr, folder.File("Desktop")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps a case from seeing the previous case's file.
        std::filesystem::remove(folder.File("config/user-dirs.dirs"));
        if (c.file != nullptr)
            std::ofstream(folder.File("config/user-dirs.dirs")) << c.file;
        char path[MAX_PATH] = {};
        // "$HOME" is expanded, absolute paths are taken as they are, and a missing line or file
        // falls back to $HOME/Desktop.
        EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE));
        EXPECT_EQ(path, c.expected);
    }

    char path[MAX_PATH] = {};
    // The earlier lookups passed FALSE and left the fallback folder uncreated.
    EXPECT_FALSE(std::filesystem::exists(folder.File("Desktop")));
    // Passing TRUE for the create argument creates the fallback folder.
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, TRUE));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Desktop")));
    // A folder id the layer does not answer returns FALSE.
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, 0x0005, FALSE));
}

TEST(WinShell, ModuleFileNameIsTheRunningProgram)
{
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    // The returned length leaves out the terminating NUL.
    EXPECT_EQ(length, std::string(path).size());
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));

    char cut[5] = {};
    // A truncated path returns the buffer size, 5, and fills it with 4 characters and a NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof(cut)), 5u);
    EXPECT_EQ(std::string(cut), std::string(path, 4));
    // A handle that is not the running program's gives 0.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1000), path, MAX_PATH), 0u);
}

TEST(WinShell, ColourAndFontDialogsAnswerWhatWasScriptedElseCancel)
{
    COLORREF custom[16] = {};
    CHOOSECOLORA colour{};
    colour.lStructSize = sizeof(colour);
    colour.rgbResult = 0x123456;
    colour.lpCustColors = custom;
    // With CC_RGBINIT the starting rgbResult is handed to the request as its data.
    colour.Flags = CC_RGBINIT;
    EXPECT_FALSE(ChooseColorA(&colour));
    COLORREF chosen = 0x00FF8000;
    Win32Test::ScriptChooseColor(&chosen);
    ASSERT_TRUE(ChooseColorA(&colour));
    EXPECT_EQ(colour.rgbResult, chosen);
    EXPECT_EQ(Win32Test::LastDialogRequest().data, 0x123456);

    LOGFONTA font{};
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    // A null answer scripts a cancel.
    Win32Test::ScriptChooseFont(nullptr);
    EXPECT_FALSE(ChooseFontA(&dialog));
    LOGFONTA answer{};
    answer.lfHeight = -16;
    answer.lfWeight = FW_BOLD;
    answer.lfItalic = 1;
    std::strcpy(answer.lfFaceName, "Liberation Sans");
    Win32Test::ScriptChooseFont(&answer);
    ASSERT_TRUE(ChooseFontA(&dialog));
    EXPECT_STREQ(font.lfFaceName, "Liberation Sans");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    // iPointSize is in tenths of a point: 16 pixels at 96 per inch is 16 × 72 / 96 = 12 points.
    EXPECT_EQ(dialog.iPointSize, 120);
}
