/*
 * Unit tests for the narrow and wide XML node types. They cover key-path and attribute-path
 * lookup, attribute storage, child linking and document-order walks, subtree cloning, folding leaf
 * children into attributes, the JSON writer and the layout-size parser. Most tests load markup
 * into an XmlStorageA through Top, work on the first top-level node, and check tree shapes with
 * PathOf. Table-driven tests build a fresh storage for each case, so nodes created or folded in
 * one case never show up in the next. JSON output is checked against an exact layout and also by
 * reparsing it with cJSON, and number text is compared through StrtodC so that the value counts,
 * not its spelling.
 */
#include "function/XMLItem.h"

#include <cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/StrtodC.h"
#include "function/DocumentTestText.h"
#include "function/XmlStorage.h"
#include "win32/WinTypes.h"

using namespace TNC;

namespace {

// The tag path from below the storage root, "a/b", or "(null)".
std::string PathOf(const XMLItemA* node)
{
    // A null node gives the marker text, so case tables can name a missing result as a plain
    // string.
    if (node == nullptr)
        return "(null)";
    std::string path;
    // The loop stops at the first node without a parent, the storage root, so the root's tag never
    // appears. Each step puts the current tag in front: for b under a under top, the path grows
    // "b", then "a/b", then "top/a/b".
    for (; node && node->Parent(); node = node->Parent())
        path = node->LabelPair().first.c_str() + (path.empty() ? "" : "/" + path);
    return path;
}

// A failed load is reported together with the markup, but the test goes on; the result is then the
// first child already under the root, or null.
XMLItemA* Top(XmlStorageA& storage, const char* xml)
{
    // A length of -1 makes the loader find the end of the nul-terminated text itself.
    EXPECT_EQ(0, storage.LoadBuffer(xml, -1, 1)) << xml;
    return storage.Root()->FirstChild();
}

}  // namespace

TEST(XMLItemA, KeyPathFindsNestedTagsWithAnySeparator)
{
    // create nonzero lets the lookup make missing segments; expected is a PathOf string;
    // topChildren shows whether a creation added a child directly to top.
    struct Case {
        const char* name;
        const char* path;
        int create;
        const char* expected;
        unsigned topChildren;  // children of the top node afterwards
    };
    // The tree: top holding a (holding b), ab and a leaf c.
    const Case cases[] = {
        {"dot", "a.b", 0, "top/a/b", 3},
        {"slash", "a/b", 0, "top/a/b", 3},
        {"any separator", "a:b", 0, "top/a/b", 3},
        {"whole tag", "ab", 0, "top/ab", 3},
        {"prefix then empty rest", "abc", 0, "(null)", 3},
        {"case matters", "A.b", 0, "(null)", 3},
        {"empty path", "", 1, "(null)", 3},
        {"missing last segment made inside the match", "a.n", 1, "top/a/n", 3},
        {"new chain", "x.y/z", 1, "top/x/y/z", 4},
        {"slash chain", "p/q", 1, "top/p/q", 4},
    };
    // Creating x.y/z or p/q adds a new first segment under top, giving 4 children. Creating n
    // inside the existing a leaves top at 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlStorageA storage;
        XMLItemA* top = Top(storage, "<top><a><b/></a><ab/><c/></top>");
        // Dot, slash and colon all split segments. "ab" matches as one whole tag, not as a then b.
        // "abc" finds nothing even though it begins with an existing tag.
        XMLItemA* found = top->FindObjectByKeyPath(c.path, c.create);
        EXPECT_EQ(c.expected, PathOf(found));
        EXPECT_EQ(c.topChildren, top->GetChildCounts());
        // A second lookup without creation proves that the created nodes were linked into the
        // tree.
        if (found && c.create) {
            EXPECT_EQ(found, top->FindObjectByKeyPath(c.path, 0)) << "a created path is found again";
        }
    }
    XmlStorageA storage;
    XMLItemA* top = Top(storage, "<top/>");
    // Walks from the deepest created node back up to top: every node made along the chain has the
    // Object kind.
    for (XMLItemA* node = top->FindObjectByKeyPath("x.y.z", 1); node != top; node = node->Parent())
        EXPECT_EQ(XMLItemKind_Object, node->Kind());
    // A null path yields null even when creation is asked for.
    EXPECT_EQ(nullptr, top->FindObjectByKeyPath(nullptr, 1));
}

TEST(XMLItemA, AttributePathMatchesValuesFromAnyDepth)
{
    XmlStorageA storage;
    // Two nodes carry id main (panel and x), and box names its attribute ID in upper case.
    XMLItemA* top = Top(storage,
                        "<top><panel id='main'><button id='ok' n='1'/></panel>"
                        "<other><box ID='side'><button id='ok' n='2'/><x id='main'><y id='deep'/></x></box></other></top>");
    struct Case {
        const char* path;
        const char* n;  // the n attribute of the result, "" for another node, nullptr for none
        const char* tag;
    };
    // "side.ok" is found under box even though box spells the attribute ID, so attribute names
    // match without regard to case. "main.deep" fails under panel and goes on to the x node that
    // also has id main.
    const Case cases[] = {
        {"main.ok", "1", "button"},
        {"main/ok", "1", "button"},
        {"ok", "1", "button"},  // the first in depth-first order
        {"side.ok", "2", "button"},
        {"main.deep", "", "y"},  // the second "main" holds it
        {"main", "", "panel"},
        {"missing", nullptr, nullptr},
        {"main.missing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        XMLItemA* found = top->FindObjectByAttributePath("id", c.path);
        // ASSERT ends the case before a null result could be dereferenced.
        ASSERT_EQ(c.tag == nullptr, found == nullptr);
        if (found == nullptr)
            continue;
        EXPECT_STREQ(c.tag, found->LabelPair().first.c_str());
        // FindAttribute leaves the value untouched when the name is missing, so n stays empty for
        // a node without an n attribute.
        TnStringA n;
        found->FindAttribute("n", n);
        EXPECT_STREQ(c.n, n.c_str());
    }
    // A null attribute name and an empty path both give null.
    EXPECT_EQ(nullptr, top->FindObjectByAttributePath(nullptr, "main"));
    EXPECT_EQ(nullptr, top->FindObjectByAttributePath("id", ""));
}

TEST(XMLItemA, AttributesMatchNamesIgnoringCaseAndKeepOrder)
{
    XMLItemA node;
    node.SetAttribute("id", "1");
    node.SetAttribute("w", "25%");
    node.SetAttribute("h", "2*3");
    // SetAttribute returns 1 when a name matching without regard to case already exists. The value
    // is replaced in place and the stored name keeps its first spelling "id".
    EXPECT_EQ(1, node.SetAttribute("ID", "7"));  // replaced in place
    // An empty name is not stored. A repeated name is appended as a second entry, so the list
    // becomes id, w, h, id: four entries.
    node.AppendAttrbute("", "ignored");
    node.AppendAttrbute("id", "dup");
    ASSERT_EQ(4u, node.AttrbuteCount());
    EXPECT_STREQ("id", node.AttrbuteTextPair(0).first.c_str());
    EXPECT_STREQ("7", node.AttrbuteTextPair(0).second.c_str());

    TnStringA value("untouched");
    EXPECT_EQ(0, node.FindAttribute("none", value));
    EXPECT_STREQ("untouched", value.c_str());
    EXPECT_EQ(1, node.FindAttribute("Id", value));
    EXPECT_STREQ("7", value.c_str());
    // "25%" reads as 0.25 and "2*3" as 6. A missing name returns the given default.
    EXPECT_DOUBLE_EQ(0.25, node.FindAttributeFloat("W", 1.0));
    EXPECT_DOUBLE_EQ(6.0, node.FindAttributeFloat("h", 1.0));
    EXPECT_DOUBLE_EQ(1.0, node.FindAttributeFloat("z", 1.0));
    EXPECT_EQ(6, node.FindAttributeInt("h", -1));
    EXPECT_EQ(-1, node.FindAttributeInt("z", -1));

    // Removal matches W without regard to case and keeps the order of the rest: h moves to index 1
    // and the duplicate to index 2.
    node.RemoveAttrbute("W");
    ASSERT_EQ(3u, node.AttrbuteCount());
    EXPECT_STREQ("h", node.AttrbuteTextPair(1).first.c_str());
    EXPECT_STREQ("dup", node.AttrbuteTextPair(2).second.c_str());
    node.RemoveAllAttrbute();
    EXPECT_EQ(0u, node.AttrbuteCount());
}

TEST(XMLItemA, ChildrenLinkAtEitherEndAndIndexFromTheFirst)
{
    XMLItemA root;
    // A last argument of 1 appends at the end and 0 puts the child in front, so x becomes first
    // although it was added second. A kind of -1 gives Object.
    XMLItemA* middle = root.AppendChild("m", "text", XMLItemKind_String, 1);
    XMLItemA* first = root.AppendChild("x", nullptr, -1, 0);
    XMLItemA* last = root.AppendChild("z", "", -1, 1);
    EXPECT_EQ(first, root.FirstChild());
    EXPECT_EQ(last, root.LastChild());
    EXPECT_EQ(XMLItemKind_Object, first->Kind());
    EXPECT_EQ(first, middle->PrevSibling());
    // A negative index clamps to the first child, and an index equal to the count gives null.
    EXPECT_EQ(first, root.GetChildObject(-5));
    EXPECT_EQ(last, root.GetChildObject(2));
    EXPECT_EQ(nullptr, root.GetChildObject(int(root.GetChildCounts())));

    // Name lookup is case sensitive. With creation on, an existing match is returned and a missing
    // name is appended at the end, bringing the count to 4.
    EXPECT_EQ(nullptr, root.FindChildByName("M", 0));
    EXPECT_EQ(middle, root.FindChildByName("m", 1));
    XMLItemA* made = root.FindChildByName("new", 1);
    EXPECT_EQ(made, root.LastChild());
    EXPECT_EQ(4u, root.GetChildCounts());

    // Document order runs over the whole tree and ends after the last node.
    XMLItemA* inner = first->AppendChild("inner", nullptr, -1, 1);
    std::string order;
    // NextItem walks depth-first in pre-order: x, then its child inner, then m, z and new, and it
    // returns null after the last node.
    for (XMLItemA* node = root.FirstChild(); node; node = XMLItemA::NextItem(node))
        order += std::string(node->LabelPair().first.c_str()) + " ";
    EXPECT_EQ("x inner m z new ", order);
    // From the last node of a subtree, NextItem climbs to the next sibling of the parent.
    EXPECT_EQ(middle, XMLItemA::NextItem(inner));

    // Releasing the children clears both ends of the child list.
    root.ReleaseChild();
    EXPECT_EQ(nullptr, root.FirstChild());
    EXPECT_EQ(nullptr, root.LastChild());
}

TEST(XMLItemA, CloneCopiesTheSubtreeBehindExistingChildren)
{
    XmlStorageA storage;
    XMLItemA* source = Top(storage, "<s k='v'>t<a><b x='1'/></a><c/></s>");
    XMLItemA copy;
    copy.AppendChild("old", nullptr, -1, 1);
    // Clone overwrites the tag, text and attributes but appends the source's a and c after the
    // existing old child, giving 3 children.
    copy.Clone(source);
    EXPECT_STREQ("s", copy.LabelPair().first.c_str());
    EXPECT_STREQ("t", copy.LabelPair().second.c_str());
    EXPECT_EQ(1u, copy.AttrbuteCount());
    EXPECT_EQ("old", PathOf(copy.FirstChild()));
    EXPECT_EQ("a/b", PathOf(copy.FindObjectByKeyPath("a.b", 0)));
    // Clearing the storage that owned the source leaves the copy readable, so the clone holds
    // nodes and labels of its own.
    storage.Clear();  // the copy stands alone
    EXPECT_EQ(3u, copy.GetChildCounts());
    EXPECT_EQ(1, copy.FindObjectByKeyPath("a.b", 0)->FindAttributeInt("x", 0));
}

TEST(XMLItemA, StandardizationFoldsLeafChildrenIntoAttributes)
{
    struct Case {
        const char* xml;
        const char* attributes;  // "name=value;" of the top node
        unsigned children;
    };
    // b with text folds into an attribute, while c stays a child because it has an attribute of
    // its own. Two b leaves give two attributes in order. p stays a child because it holds q.
    const Case cases[] = {
        {"<a><b>1</b><c x='2'/></a>", "b=1;", 1},
        {"<a><b>1</b><b>2</b></a>", "b=1;b=2;", 0},
        {"<a><a>1</a></a>", "", 1},  // a child named as its parent stays
        {"<a><p><q>3</q></p></a>", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        XmlStorageA storage;
        XMLItemA* top = Top(storage, c.xml);
        top->StandardizationItem(nullptr);
        std::string attributes;
        for (unsigned i = 0; i < top->AttrbuteCount(); ++i)
            attributes += std::string(top->AttrbuteTextPair(i).first.c_str()) + "=" + top->AttrbuteTextPair(i).second.c_str() + ";";
        EXPECT_EQ(c.attributes, attributes);
        EXPECT_EQ(c.children, top->GetChildCounts());
    }
    // Nested leaves fold into their own parent; a release function takes the folded nodes.
    XmlStorageA storage;
    XMLItemA* top = Top(storage, "<a><p><q>3</q></p><r/></a>");
    // Static because a lambda without captures is needed to convert to a function pointer. It is
    // reset before each use.
    static int released;
    released = 0;
    top->StandardizationItem([](XMLItemA* node) {
        ++released;
        delete node;
    });
    EXPECT_EQ(2, released);  // q into p, then r into a
    // p has gained q=3 as an attribute after q was folded into it.
    EXPECT_EQ(3, top->FirstChild()->FindAttributeInt("q", 0));
}

TEST(XMLItemA, JsonWriterWritesTheDocumentedLayout)
{
    XMLItemA top;
    top.SetKind(XMLItemKind_Object);
    top.AppendChild("name", "x", XMLItemKind_String, 1);
    // Integral number text such as "12.000000" is written as 12, while "2.500000" keeps its text.
    top.AppendChild("size", "12.000000", XMLItemKind_Number, 1);
    XMLItemA* list = top.AppendChild("list", nullptr, XMLItemKind_Array, 1);
    list->AppendChild(nullptr, "1.000000", XMLItemKind_Number, 1);
    list->AppendChild(nullptr, "2.500000", XMLItemKind_Number, 1);
    top.AppendChild("ok", nullptr, XMLItemKind_True, 1);
    // The formatted layout indents members by four spaces, ends each member but the last with ", "
    // and a newline, and writes the array on one line.
    EXPECT_EQ("{\n"
              "    \"name\": \"x\", \n"
              "    \"size\": 12, \n"
              "    \"list\":     [ 1, 2.500000 ], \n"
              "    \"ok\": true\n"
              "}",
              PrintedJson(&top, 1));
    // Passing 0 writes the same members on one line without indentation.
    EXPECT_EQ("{\"name\": \"x\", \"size\": 12, \"list\": [ 1, 2.500000 ], \"ok\": true}", PrintedJson(&top, 0));
}

TEST(XMLItemA, JsonWriterOutputParsesForEveryShape)
{
    struct Case {
        const char* name;
        void (*build)(XMLItemA& top);
    };
    const Case cases[] = {
        {"empty containers",
         [](XMLItemA& top) {
             // An Object kind node writes its members only, never its own text.
             top.AppendChild("object", "text is not written", XMLItemKind_Object, 1);
             top.AppendChild("array", nullptr, XMLItemKind_Array, 1);
             XMLItemA* nested = top.AppendChild("nested", nullptr, XMLItemKind_Array, 1);
             nested->AppendChild(nullptr, nullptr, XMLItemKind_Object, 1);
             nested->AppendChild(nullptr, nullptr, XMLItemKind_Array, 1);
         }},
        {"attributes and children",
         [](XMLItemA& top) {
             XMLItemA* object = top.AppendChild("o", nullptr, XMLItemKind_Object, 1);
             object->SetAttribute("a", "1");
             // Quote, backslash, newline, tab and a control character must all be escaped.
             // Attributes are written as members of the object.
             object->SetAttribute("q", "say \"hi\"\\\n\t\x01");
             object->AppendChild("c", nullptr, XMLItemKind_Null, 1);
             top.AppendChild("f", nullptr, XMLItemKind_False, 1);
         }},
        {"arrays of objects",
         [](XMLItemA& top) {
             XMLItemA* rows = top.AppendChild("rows", nullptr, XMLItemKind_Array, 1);
             for (int i = 0; i < 2; ++i)
                 rows->AppendChild(nullptr, nullptr, XMLItemKind_Object, 1)->AppendChild("v", "v", XMLItemKind_String, 1);
         }},
        {"members with empty keys",
         [](XMLItemA& top) {
             // Members with null keys must still produce text that parses.
             top.AppendChild(nullptr, "x", XMLItemKind_String, 1);
             top.AppendChild(nullptr, nullptr, XMLItemKind_Object, 1)->AppendChild(nullptr, "1", XMLItemKind_Number, 1);
         }},
        {"numbers beyond a double",
         [](XMLItemA& top) {
             // Numbers outside the range of a double must still come out as text that cJSON
             // accepts.
             top.AppendChild("big", "1e999", XMLItemKind_Number, 1);
             top.AppendChild("small", "-1e999", XMLItemKind_Number, 1);
         }},
    };
    for (const Case& c : cases) {
        for (int formatted = 0; formatted < 2; ++formatted) {
            SCOPED_TRACE(std::string(c.name) + (formatted ? " formatted" : " compact"));
            XMLItemA top;
            top.SetKind(XMLItemKind_Object);
            c.build(top);
            std::string text = PrintedJson(&top, formatted);
            // cJSON_Parse returns null for invalid text, and cJSON_Delete accepts null, so a
            // failed case does not leak.
            cJSON* json = cJSON_Parse(text.c_str());
            EXPECT_NE(nullptr, json) << text;
            cJSON_Delete(json);
        }
    }
}

TEST(XMLItemA, JsonNumbersReadBackAsTheSameValue)
{
    struct Case {
        const char* text;
        const char* written;  // nullptr: any form that reads back
    };
    const std::string large = "1" + std::string(99, '0') + ".000000";  // "%f" of 1e99
    const Case cases[] = {
        {"12.000000", "12"},     {"-3", "-3"},       {"2.500000", "2.500000"}, {"4294967296", "4294967296"},
        {"0.0000001", nullptr},  {"1e-300", nullptr}, {"0.1", "0.100000"},     {"3.141592653589793", nullptr},
        {"12345678901.5", nullptr}, {large.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLItemA number;
        number.SetKind(XMLItemKind_Number);
        // The text is set directly on the label, bypassing any loader.
        number.LabelPair().second = c.text;
        std::string written = PrintedJson(&number, 1);
        if (c.written) {
            EXPECT_EQ(c.written, written);
        }
        // The check compares values, so forms other than the expected one pass as long as they
        // read back the same.
        EXPECT_EQ(StrtodC(c.text, nullptr), StrtodC(written.c_str(), nullptr)) << written;
        XMLItemW wide;
        wide.SetKind(XMLItemKind_Number);
        // The same number held in a wide node must produce byte-identical output.
        wide.LabelPair().second = TnStringW(c.text, -1, CP_UTF8);
        EXPECT_EQ(written, PrintedJson(&wide, 1));
    }
}

TEST(XMLItemW, WideTreePrintsAsUtf8)
{
    const char* json = "{\"k\u00e9y\": [\"gr\u00fc\u00df\", 1.5], \"e\": {}}";
    XmlStorageA narrow;
    XmlStorageW wide;
    // Mode 0 loads typed JSON. Both storages read the same UTF-8 text.
    ASSERT_EQ(0, narrow.LoadBufferJson(json, -1, 0));
    ASSERT_EQ(0, wide.LoadBufferJson(json, -1, 0));
    // The wide tree is printed as UTF-8 and must match the narrow output byte for byte.
    EXPECT_EQ(PrintedJson(narrow.Root()->FirstChild(), 1), PrintedJson(wide.Root()->FirstChild(), 1));
    // Key-path lookup works on the wide tree with a non-ASCII key.
    EXPECT_NE(nullptr, wide.Root()->FirstChild()->FindObjectByKeyPath(u"k\u00e9y", 0));
}

TEST(ParseLayoutModel, ReadsTwoSizesWithTheirModes)
{
    struct Case {
        const char* text;
        int width, height;
        SizeMode widthMode, heightMode;
    };
    // Empty or unreadable text gives 0 and Fill for both sizes. A bare number is Fixed, and one
    // with % is Percent. Adapt is matched in any case, with a value in parentheses or after a
    // colon. "fill-20" gives -20, "12.7px" truncates to 12, blanks and signs are accepted, and a
    // third value is ignored.
    const Case cases[] = {
        {"", 0, 0, SizeMode_Fill, SizeMode_Fill},
        {"abc", 0, 0, SizeMode_Fill, SizeMode_Fill},
        {"100,50%", 100, 50, SizeMode_Fixed, SizeMode_Percent},
        {"adapt", 0, 0, SizeMode_Adapt, SizeMode_Fill},
        {"ADAPT(120), adapt:30", 120, 30, SizeMode_Adapt, SizeMode_Adapt},
        {"fill, 30", 0, 30, SizeMode_Fill, SizeMode_Fixed},
        {"fill-20;fill 5", -20, 0, SizeMode_Fill, SizeMode_Fill},
        {"12.7px", 12, 0, SizeMode_Fixed, SizeMode_Fill},
        {"  -4 %, +7", -4, 7, SizeMode_Percent, SizeMode_Fixed},
        {"1,2,3", 1, 2, SizeMode_Fixed, SizeMode_Fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The outputs are preset to -1 and Fixed, so each case proves that the parser writes all
        // four outputs.
        int width = -1, height = -1;
        SizeMode widthMode = SizeMode_Fixed, heightMode = SizeMode_Fixed;
        ParseLayoutModel(c.text, &width, &height, &widthMode, &heightMode);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_EQ(c.widthMode, widthMode);
        EXPECT_EQ(c.heightMode, heightMode);
    }
}
