/*
 * Checks that CSkinStyle gathers name/value attributes from skin and style elements of XML files
 * into per-name entries, and that CManagerSkin keeps one CSkinStyle per module name. Each test
 * writes its files into a temporary folder, loads them and checks the lookups through PairsOf,
 * which turns a whole entry into one string.
 */
#include "function/CSkinStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FileText.h"
#include "support/TempFolder.h"

using namespace TNC;

namespace {

// Joins the pairs in stored order as "key=value;", so order and content are checked in one
// comparison; a null list becomes "(none)", which is how a name that was never stored shows up.
std::string PairsOf(const SkinPairList* pairs)
{
    if (pairs == nullptr)
        return "(none)";
    std::string text;
    for (const TnStringPairA& pair : *pairs)
        text += std::string(pair.first.c_str()) + "=" + pair.second.c_str() + ";";
    return text;
}

}  // namespace

TEST(CSkinStyle, EntriesCollectTheirAttributesAcrossElementsAndFiles)
{
    TempFolder folder;
    WriteFileText(folder.File("blue.skin.xml"),
                  "<skins><skin name='primary' back-color='#2060C0' style='framed'/>"
                  "<group><style name='framed' border-color='#20A0F0'/></group>"
                  "<Skin NAME='upper' x='1'/><skin name='bare'/><skin x='no name'/><other name='o' x='1'/>"
                  "<skin name='primary' text-color='#FFF'/></skins>");
    WriteFileText(folder.File("more.xml"), "<s><skin name='primary' padding='2'/><skin name='' y='2'/></s>");
    CSkinStyle skin;
    // Only the last extension is dropped for the module name: "blue.skin.xml" gives "blue.skin".
    skin.LoadSkinFile(folder.File("blue.skin.xml").c_str());
    EXPECT_STREQ("blue.skin", skin.ModuleName().c_str());
    // A second load into the same object adds to the entries already held, extends "primary"
    // further and replaces the module name.
    skin.LoadSkinFile(folder.File("more.xml").c_str());
    struct Case {
        const char* name;
        bool style;
        const char* pairs;
    };
    // Taken case by case: same-named skins merge across elements and files in load order; element
    // and attribute names match without regard to case; a style nested in another element is still
    // found; skins and styles are kept apart; a skin with nothing but its name, one without a
    // name, and other elements are not stored.
    const Case cases[] = {
        {"primary", false, "back-color=#2060C0;style=framed;text-color=#FFF;padding=2;"},
        {"framed", true, "border-color=#20A0F0;"},
        {"upper", false, "x=1;"},
        {"bare", false, "(none)"},
        {"framed", false, "(none)"},
        {"o", false, "(none)"},
        {"", false, "(none)"},  // an empty name is stored but never found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pairs, PairsOf(c.style ? skin.FindStyle(c.name) : skin.FindSkin(c.name)));
    }
    EXPECT_EQ(3u, skin.SkinCount());  // primary, upper and the empty name
    EXPECT_STREQ("more", skin.ModuleName().c_str());
}

TEST(CManagerSkin, KeepsFilesWithSkinsByModuleName)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.File("a"));
    std::filesystem::create_directories(folder.File("b"));
    WriteFileText(folder.File("a/theme.xml"), "<s><skin name='k' v='a'/></s>");
    WriteFileText(folder.File("b/theme.xml"), "<s><skin name='k' v='b'/></s>");
    WriteFileText(folder.File("styles.xml"), "<s><style name='k' v='1'/></s>");
    WriteFileText(folder.File("broken.xml"), "<s><skin name='k' v='1'/>");
    CManagerSkin manager;
    for (const char* file : {"a/theme.xml", "b/theme.xml", "styles.xml", "broken.xml", "missing.xml"})
        manager.LoadSkinFile(folder.File(file).c_str());
    // Both theme.xml files share the module name "theme", so one entry is kept; the styles-only,
    // unclosed and missing files add none.
    EXPECT_EQ(1u, manager.Size());
    CSkinStyle* theme = manager.GetSkinFile("theme");
    ASSERT_NE(nullptr, theme);
    // The later file takes the place of the earlier one rather than merging with it, so only v=b
    // remains.
    EXPECT_EQ("v=b;", PairsOf(theme->FindSkin("k")));
    EXPECT_EQ(nullptr, manager.GetSkinFile("styles"));
    EXPECT_EQ(nullptr, manager.GetSkinFile(nullptr));
}
