/*
 * Tests CSettingInfo: saving its document as JSON or XML and loading it back, choosing the save
 * path and format, and merging one XML tree into another with UpdateWithDom. FillLikeControls
 * builds a tree of one top node holding a node per control. Dump prints a subtree as
 * tag(name=value;)[children] so trees can be compared exactly. FindTag searches a document in
 * NextItem order. Files go into a TempFolder and are read back byte for byte.
 */
#include "function/CSettingInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "function/DocumentTestText.h"
#include "support/DebugOutputCapture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

using namespace TNC;

namespace {

// The shape the control framework gives the document: a top node with one node per control.
void FillLikeControls(CSettingInfo& settings)
{
    // Root's first child is the unnamed top object; every later node hangs under it with a name, a
    // text and a kind.
    XMLItemA* top = settings.Root()->AppendChild(nullptr, nullptr, XMLItemKind_Object, 1);
    XMLItemA* edit = top->AppendChild("edit1", nullptr, XMLItemKind_Object, 1);
    // The text holds a two-byte UTF-8 sequence, quotes and a newline, so the round trip must
    // escape and restore all of them.
    edit->AppendChild("text", "caf\xC3\xA9 \"quoted\"\n", XMLItemKind_String, 1);
    // Checked after loading to read back exactly as 1e-7.
    edit->AppendChild("ratio", "0.0000001", XMLItemKind_Number, 1);
    edit->AppendChild("count", "42", XMLItemKind_Number, 1);
    edit->AppendChild("on", nullptr, XMLItemKind_True, 1);
    // An object given text, an unnamed string and an unnamed object inside an array, and an empty
    // array are the edge cases the round trip must print identically.
    top->AppendChild("slider", "a text the writer ignores", XMLItemKind_Object, 1);
    XMLItemA* list = top->AppendChild("recent", nullptr, XMLItemKind_Array, 1);
    list->AppendChild(nullptr, "a", XMLItemKind_String, 1);
    list->AppendChild(nullptr, nullptr, XMLItemKind_Object, 1);
    top->AppendChild("none", nullptr, XMLItemKind_Array, 1);
}

// "tag(name=value;)[children]" of a subtree.
std::string Dump(const XMLItemA* node)
{
    // Tag name first, then each attribute as name=value; in order, then the children in brackets
    // only if there are any.
    std::string text = std::string(node->LabelPair().first.c_str()) + "(";
    for (unsigned i = 0; i < node->AttrbuteCount(); ++i)
        text += std::string(node->AttrbuteTextPair(i).first.c_str()) + "=" + node->AttrbuteTextPair(i).second.c_str() + ";";
    text += ")";
    if (node->FirstChild()) {
        text += "[";
        for (const XMLItemA* child = node->FirstChild(); child; child = child->NextSibling())
            text += Dump(child);
        text += "]";
    }
    return text;
}

const XMLItemA* FindTag(const XMLItemA* root, const char* tag)
{
    // Returns the first node in NextItem order whose tag equals tag, or null if there is none.
    for (const XMLItemA* node = root->FirstChild(); node; node = XMLItemA::NextItem(node))
        if (node->LabelPair().first == tag)
            return node;
    return nullptr;
}

}  // namespace

TEST(CSettingInfo, SavedJsonLoadsBackAsTheSameDocument)
{
    TempFolder folder;
    // Both the compact (0) and the formatted (1) writer must load back into a document that prints
    // the same.
    for (int formatted = 0; formatted < 2; ++formatted) {
        SCOPED_TRACE(formatted);
        std::string path = folder.File("settings.json");
        CSettingInfo settings;
        FillLikeControls(settings);
        settings.SaveAsFile(path.c_str(), formatted, nullptr);

        CSettingInfo loaded;
        loaded.LoadFile(path.c_str());
        // On failure the saved file is printed to show what did not parse.
        ASSERT_NE(nullptr, loaded.Root()->FirstChild()) << ReadFileText(path);
        EXPECT_EQ(PrintedJson(settings.Root()->FirstChild(), 1), PrintedJson(loaded.Root()->FirstChild(), 1));
        EXPECT_STREQ(path.c_str(), loaded.FilePath().c_str());
        EXPECT_EQ(1e-7, loaded.Root()->FirstChild()->FindObjectByKeyPath("edit1.ratio", 0)->LabelPair().second.tofloat(false));
    }
    // Only the settings file is left behind.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()));
}

TEST(CSettingInfo, SavedXmlLoadsBackWithAttributes)
{
    TempFolder folder;
    std::string path = folder.File("settings.xml");
    CSettingInfo settings;
    // Loaded as XML; the extra node given to SaveAsFile appears as <extra/> just before the
    // closing top tag, without indentation.
    settings.LoadBuffer("<cfg><win id='main' x='1'>t<pos>3</pos></win><list><item v='1'/></list></cfg>", 1, 1);
    XMLItemA extra;
    extra.LabelPair().first = "extra";
    settings.SaveAsFile(path.c_str(), 1, &extra);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\n"
              "<cfg>\n"
              "    <win id=\"main\" x=\"1\">t\n"
              "        <pos>3</pos>\n"
              "    </win>\n"
              "    <list>\n"
              "        <item v=\"1\"/>\n"
              "    </list>\n"
              "<extra/>\n"
              "</cfg>\n",
              ReadFileText(path));

    // JSON array elements have no tag: they are written as elements named after the array.
    CSettingInfo json;
    // Loaded as JSON; for it the extra node is written after the closing top tag instead.
    json.LoadBuffer("{\"names\": [\"a\", \"b\"]}", 1, 0);
    json.SaveAsFile(folder.File("names.xml").c_str(), 1, &extra);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\n"
              "<names>\n"
              "    <names>a</names>\n"
              "    <names>b</names>\n"
              "</names>\n"
              "<extra/>\n",
              ReadFileText(folder.File("names.xml")));
}

TEST(CSettingInfo, FormatFollowsTheSuffixAfterTheFirstPoint)
{
    TempFolder folder;
    struct Case {
        const char* file;
        bool xml;
    };
    // The table fixes the choice: "data.json.xml" is written as JSON and "data.backup.XML" as XML,
    // so the last suffix alone does not decide; no suffix or another one gives JSON.
    const Case cases[] = {
        {"a.xml", true}, {"a.json", false}, {"a.cfg", false}, {"a", false}, {"data.json.xml", false}, {"data.backup.XML", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CSettingInfo settings;
        settings.LoadBuffer("{\"k\": 1}", 1, 0);
        std::string path = folder.File(c.file);
        settings.SaveAsFile(path.c_str(), 0, nullptr);
        // XML output is recognised by its declaration at the very start of the file.
        EXPECT_EQ(c.xml, ReadFileText(path).rfind("<?xml", 0) == 0);
        CSettingInfo loaded;
        loaded.LoadFile(path.c_str());
        // Whichever format was written, loading must find the k node again.
        EXPECT_NE(nullptr, FindTag(loaded.Root(), "k")) << ReadFileText(path);
    }
}

TEST(CSettingInfo, SavePathFallsBackToDefaultThenLoadedFile)
{
    TempFolder folder;
    std::string loaded = folder.File("missing.json"), fallback = folder.File("default.json");
    CSettingInfo settings;
    // Loading a missing file still records its path as the place to save to.
    settings.LoadFile(loaded.c_str());
    EXPECT_TRUE(settings.SaveAsFile("", 1, nullptr)) << "nothing to write is no failure";
    EXPECT_FALSE(std::filesystem::exists(loaded)) << "no top node, no file";

    settings.LoadBuffer("{}", 1, 0);
    settings.LoadBuffer("{\"second\": 2}", 1, 0);
    settings.SaveAsFile(nullptr, 1, nullptr);
    EXPECT_EQ("{}", ReadFileText(loaded));  // only the first top node is written

    // Once a default path is set, a null path saves there instead of to the loaded file.
    settings.SetSaveDefalutPath(fallback.c_str());
    EXPECT_TRUE(settings.SaveAsFile(nullptr, 1, nullptr));
    EXPECT_TRUE(std::filesystem::exists(fallback));

    // A save that fails keeps the old file and says so.
    DebugOutputCapture capture;
    // The missing folder is not created, and the failure goes to debug output as [FAIL] followed
    // by the path.
    EXPECT_FALSE(settings.SaveAsFile(folder.File("no-folder/x.json").c_str(), 1, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.File("no-folder")));
    EXPECT_NE(capture.Text().find("[FAIL] " + folder.File("no-folder/x.json")), std::string::npos) << capture.Text();
    // A directory standing where the file should go makes the save fail and is left as it was.
    std::filesystem::create_directory(folder.File("taken.json"));
    settings.SaveAsFile(folder.File("taken.json").c_str(), 1, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.json")));
    EXPECT_NE(capture.Text().find("[FAIL] " + folder.File("taken.json")), std::string::npos) << capture.Text();
}

TEST(CSettingInfo, UpdateWithDomMergesByTagAndId)
{
    struct Case {
        const char* name;
        const char* target;
        const char* source;
        // Nonzero lets new attributes and children be added; 0 only changes what already exists.
        int add;
        const char* expected;
    };
    // Attributes and tags match in any case, and a differing id with add set appends the source
    // attributes beside the old ones. Children pair up by tag and id, even when the top tags
    // differ. Added children go in front in reverse order, each with its own subtree.
    const Case cases[] = {
        {"add attributes and children", "<a id='1'/>", "<a id='1' x='2'><b/></a>", 1, "a(id=1;x=2;)[b()]"},
        {"only existing attributes change", "<a id='1' x='0'/>", "<A ID='1' X='2' y='3'><b/></A>", 0, "a(id=1;x=2;)"},
        {"other id adds attributes", "<a id='1' x='0'/>", "<a id='2' x='2'/>", 1, "a(id=1;x=0;id=2;x=2;)"},
        {"children matched by tag and id", "<a><c id='1' v='0'/><c id='2' v='0'/></a>", "<a><C id='2' v='9'/></a>", 0,
         "a()[c(id=1;v=0;)c(id=2;v=9;)]"},
        {"children of other tags merged too", "<a><c v='0'/></a>", "<z><c v='1'/></z>", 0, "a()[c(v=1;)]"},
        {"added children go first in reverse", "<a><old/></a>", "<a><n1 k='v'><deep/></n1><n2/></a>", 1,
         "a()[n2()n1(k=v;)[deep()]old()]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlStorageA target, source;
        // Both strings must load without error (0) before they are merged.
        ASSERT_EQ(0, target.LoadBuffer(c.target, -1, 1));
        ASSERT_EQ(0, source.LoadBuffer(c.source, -1, 1));
        XMLItemA* merged = target.Root()->FirstChild();
        CSettingInfo::UpdateWithDom(merged, source.Root()->FirstChild(), c.add);
        EXPECT_EQ(c.expected, Dump(merged));
    }
    // Null trees on both sides must return without effect.
    CSettingInfo::UpdateWithDom(nullptr, nullptr, 1);
}
