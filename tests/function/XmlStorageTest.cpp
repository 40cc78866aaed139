/*
 * Tests XmlStorageA and XmlStorageW: loading XML and JSON text into node trees, failed loads that
 * keep the existing tree, equal label strings shared through a table with reference counts,
 * value-translation callbacks, and XML files that are written and read back. Each load adds its
 * top elements under Root, so repeated loads into one storage pile up and child counts show what
 * each load added. SharesOf reads reference counts straight from the StringHeadInfo header in
 * front of a label's characters. File tests write into a TempFolder and capture debug output to
 * check for "[FORMAT ERROR]" reports.
 */
#include "function/XmlStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DebugOutputCapture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

using namespace TNC;

namespace {

// Joins attributes as "name=value;" in stored order, so order and duplicates can be compared as
// one string.
std::string AttributesOf(const XMLItemA* node)
{
    std::string text;
    for (unsigned i = 0; i < node->AttrbuteCount(); ++i)
        text += std::string(node->AttrbuteTextPair(i).first.c_str()) + "=" + node->AttrbuteTextPair(i).second.c_str() + ";";
    return text;
}

// Sets out and returns 1 only for the exact text "tr:ok". Returning 0 leaves the value as read.
int TranslateOk(TnStringA& out, const char* text)
{
    if (strcmp(text, "tr:ok") != 0)
        return 0;
    out = "OK";
    return 1;
}

}  // namespace

TEST(XmlStorageA, LoadBufferKeepsTextWhiteSpaceAndExpandsReferences)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* path;  // key path below the root
        const char* text;
        const char* attributes;
    };
    // Blank runs before the first data are skipped, and the first data keeps its surrounding white
    // space while later runs are dropped. Unknown entities and a bare ampersand stay literal, and
    // a wrong end-tag name still closes the open element.
    const Case cases[] = {
        {"white space around the first data", "<a>\n  <b/>\n  hi\n</a>", "a", "\n  hi\n", ""},
        {"later data dropped", "<a>first<b/>second</a>", "a", "first", ""},
        {"cdata skipped", "<a>x &amp; y<![CDATA[z]]></a>", "a", "x & y", ""},
        {"references", "<a>&lt;&gt;&quot;&apos;&#65;&#x41;&#233; &unknown; a&b</a>", "a", "<>\"'AA\xC3\xA9 &unknown; a&b", ""},
        {"attributes in order with duplicates", "<a k='1' v=\"&quot;q&apos;\" k='2'/>", "a", "", "k=1;v=\"q';k=2;"},
        {"prolog, doctype and comments skipped",
         "\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'y'>]><!-- c --><a><!-- d --><b>t</b></a>", "a.b", "t", ""},
        {"end tag closes whatever its name", "<a><b>t</c><c/></a>", "a.c", "", ""},
        {"second top element", "<a/><b>2</b>", "b", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlStorageA storage;
        ASSERT_EQ(0, storage.LoadBuffer(c.xml, -1, 1));
        XMLItemA* node = storage.Root()->FindObjectByKeyPath(c.path, 0);
        ASSERT_NE(nullptr, node);
        EXPECT_STREQ(c.text, node->LabelPair().second.c_str());
        EXPECT_EQ(c.attributes, AttributesOf(node));
        // Elements read from XML get the Null kind whatever they contain.
        EXPECT_EQ(XMLItemKind_Null, node->Kind());
    }
}

TEST(XmlStorageA, LoadBufferParsesInPlaceWithoutCopy)
{
    // A writable array, because a load with mode 0 decodes into the caller's buffer.
    char text[] = "<a>x &amp; y</a>";
    XmlStorageA storage;
    // Mode 0 parses in place. The reference is decoded inside text itself, so the buffer no longer
    // holds the original markup afterwards.
    ASSERT_EQ(0, storage.LoadBuffer(text, int(sizeof text - 1), 0));
    EXPECT_STREQ("x & y", storage.Root()->FirstChild()->LabelPair().second.c_str());
    EXPECT_STRNE("<a>x &amp; y</a>", text);
}

TEST(XmlStorageA, MalformedXmlFailsAndLeavesTheTree)
{
    // The formula yields byte values from 1 to 255, never zero, so the string has no embedded nul
    // to end it early.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919 + 13) % 255 + 1);
    std::string deep, unclosed, deepQuoted;
    // 200000 opening tags are never closed. deep is balanced at 2000 levels, yet the test expects
    // it to fail as too deep.
    for (int i = 0; i < 200000; ++i)
        unclosed += "<a>";
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";
    for (int i = 0; i < 2000; ++i)
        deep += "</a>";
    // Values long enough for the scan's wide steps, each holding an empty element's end.
    for (int i = 0; i < 2000; ++i)
        deepQuoted += "<a v='0123456789abcdef/>0123456789' w=\"/>\">";
    struct Case {
        const char* name;
        const char* xml;
        int length;
    };
    const Case cases[] = {
        {"null", nullptr, -1},
        {"empty", "", -1},
        {"length 0", "<a/>", 0},
        {"blanks", "   ", 3},
        {"plain text", "hello", -1},
        {"comment only", "<!-- c -->", -1},
        {"truncated", "<a>", -1},
        {"truncated in a tag", "<a b='1", -1},
        {"missing value", "<a b=>", -1},
        {"bad character reference", "<a>&#xZZ;</a>", -1},
        {"unbalanced", "<a><b></a>", -1},
        {"binary", binary.c_str(), -1},
        {"unclosed nesting", unclosed.c_str(), -1},
        {"nesting too deep", deep.c_str(), -1},
        {"nesting too deep behind quoted ends", deepQuoted.c_str(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlStorageA storage;
        // The first load puts one child under the root. Each failing load must return 1 and leave
        // exactly that child.
        ASSERT_EQ(0, storage.LoadBuffer("<kept/>", -1, 1));
        EXPECT_EQ(1, storage.LoadBuffer(c.xml, c.length, 1));
        EXPECT_EQ(1u, storage.Root()->GetChildCounts());
    }
    // Every prefix of a document parses or fails cleanly.
    const std::string document = "<?xml version='1.0'?><r a=\"1\"><!-- c --><b x='&amp;'>t&#65;</b><![CDATA[z]]></r>";
    // Every prefix from length 0 to the full document either fails or yields a first child, never
    // a tree left half built with a success code.
    for (size_t n = 0; n <= document.size(); ++n) {
        XmlStorageA storage;
        // substr makes a copy, so no bytes beyond n are reachable while parsing.
        int result = storage.LoadBuffer(document.substr(0, n).c_str(), int(n), 1);
        EXPECT_EQ(result == 0, storage.Root()->FirstChild() != nullptr) << n;
    }
}

TEST(XmlStorageA, EqualLabelsShareOneBlock)
{
    XmlStorageA storage;
    ASSERT_EQ(0, storage.LoadBuffer("<item id='x'/>", -1, 1));
    ASSERT_EQ(0, storage.LoadBuffer("<item name='x'>x</item>", -1, 1));
    XMLItemA* first = storage.Root()->FirstChild();
    XMLItemA* second = storage.Root()->LastChild();
    // The same tag text loaded twice returns the same pointer, because equal labels come from one
    // block in the storage's table. The attribute value "x" and the text "x" share a block too.
    EXPECT_EQ(first->LabelPair().first.c_str(), second->LabelPair().first.c_str());
    const char* x = first->AttrbuteTextPair(0).second.c_str();
    EXPECT_EQ(x, second->AttrbuteTextPair(0).second.c_str());
    EXPECT_EQ(x, second->LabelPair().second.c_str());
    // A length of 1 takes only "x" from "xyz" and returns the existing block. A null text gives an
    // empty string.
    EXPECT_EQ(x, storage.AddShareLabel("xyz", 1, 0).c_str());
    EXPECT_TRUE(storage.AddShareLabel(nullptr, 3, 0).is_empty());

    // Clear removes the nodes, and interning still works afterwards.
    storage.Clear();
    EXPECT_EQ(nullptr, storage.Root()->FirstChild());
    EXPECT_STREQ("x", storage.AddShareLabel("x", -1, 0).c_str());
}

namespace {

// The reference count of a label's block, where the string keeps it.
int32_t SharesOf(const TnStringA& text)
{
    // The header sits directly in front of the characters, so stepping back one header reaches the
    // count.
    return (reinterpret_cast<const StringHeadInfo*>(text.c_str()) - 1)->refs.load();
}

// Collects folded nodes from a lambda without captures, so it must be a global.
std::vector<XMLItemA*> g_folded;

// A value callback that interns the text in its own storage three times and drops the results.
XmlStorageA* g_interning = nullptr;
int InternAndDrop(TnStringA&, const char* text)
{
    // The last argument 1 interns each time, and the results are dropped at once. Returning 0
    // leaves the value as read.
    for (int i = 0; i < 3; ++i)
        g_interning->AddShareLabel(text, -1, 1);
    return 0;
}

}  // namespace

// Loads count the shares of each label in one step as they finish: every block must then be
// counted once per holder, through later loads, detaching and destruction (ASan and its
// leak check see the rest).
TEST(XmlStorageA, LoadsCountEveryLabelShare)
{
    std::string xml = "<r>";
    for (int i = 0; i < 40; ++i)
        xml += "<item>t</item><node k='v'/>";
    xml += "</r>";
    XmlStorageA* storage = new XmlStorageA;
    ASSERT_EQ(0, storage->LoadBuffer(xml.c_str(), -1, 1));
    XMLItemA* r = storage->Root()->FirstChild();
    TnStringA item = r->FirstChild()->LabelPair().first;  // one more holder
    EXPECT_EQ(42, SharesOf(item)) << "40 nodes, the table, this copy";
    // The text t is held by 40 nodes plus the table: 41. The attribute value v counts the same
    // way.
    EXPECT_EQ(41, SharesOf(r->FirstChild()->LabelPair().second));
    EXPECT_EQ(41, SharesOf(r->LastChild()->AttrbuteTextPair(0).second));
    // A second load shares the entries the first one made.
    ASSERT_EQ(0, storage->LoadBuffer("<item>t</item>", -1, 1));
    // The new item node adds one holder: 42 + 1 = 43.
    EXPECT_EQ(43, SharesOf(item));

    // Leaf items fold into attributes of r (counted copies); the folded nodes are kept apart.
    r->StandardizationItem([](XMLItemA* node) { g_folded.push_back(node); });
    ASSERT_EQ(40u, g_folded.size());
    EXPECT_EQ(83, SharesOf(item)) << "folded nodes and the attribute names now";
    delete storage;
    EXPECT_EQ(41, SharesOf(item)) << "the folded nodes and this copy";
    EXPECT_STREQ("t", g_folded.back()->LabelPair().second.c_str());
    for (XMLItemA* node : g_folded)
        delete node;
    g_folded.clear();
    // Only the local copy is left.
    EXPECT_EQ(1, SharesOf(item));

    // The typed reader's table lives for one load only: its nodes are the holders.
    XmlStorageA json;
    ASSERT_EQ(0, json.LoadBufferJson("[{\"a\": 1}, {\"a\": 1}, {\"a\": true}]", -1, 0));
    XMLItemA* a = json.Root()->FirstChild()->FirstChild()->FirstChild();
    // In typed mode the table is gone after the load. The key a is held by its three nodes, and
    // the number text "1.000000" by the two nodes that hold 1.
    EXPECT_EQ(3, SharesOf(a->LabelPair().first));
    EXPECT_EQ(2, SharesOf(a->LabelPair().second));
    // Mode 1 turns the array under a into two nodes named a, each holding an attribute named a.
    ASSERT_EQ(0, json.LoadBufferJson("{\"a\": [1, 2]}", -1, 1));
    XMLItemA* top = json.Root()->LastChild();
    EXPECT_EQ(5, SharesOf(top->FirstChild()->AttrbuteTextPair(0).first)) << "two nodes, two attributes, the table";

    // Shares dropped in the middle of a load (here by the callback) never take a block early.
    XmlStorageA dropping(InternAndDrop);
    // The callback interns into the same storage that is loading, dropping its shares in the
    // middle of the load.
    g_interning = &dropping;
    ASSERT_EQ(0, dropping.LoadBuffer("<a>x</a><b>x</b>", -1, 1));
    EXPECT_EQ(3, SharesOf(dropping.Root()->LastChild()->LabelPair().second)) << "two nodes and the table";
}

// Documents of several megabytes load in time linear in their size, with every label right.
TEST(XmlStorageA, LoadsLargeDocuments)
{
    std::string xml = "<Window>";
    int buttons = 0;
    // Adds buttons until the text reaches 8 MiB (8 << 20 bytes).
    for (; xml.size() < (8u << 20); ++buttons)
        xml += "<Button name=\"b" + std::to_string(buttons) + "\" width=\"80\">Item " + std::to_string(buttons) + "</Button>";
    xml += "</Window>";
    XmlStorageA storage;
    // Parses in place, with the length given.
    ASSERT_EQ(0, storage.LoadBuffer(xml.data(), int(xml.size()), 0));
    XMLItemA* window = storage.Root()->FirstChild();
    ASSERT_NE(nullptr, window);
    int count = 0;
    for (XMLItemA* child = window->FirstChild(); child; child = child->NextSibling())
        ++count;
    EXPECT_EQ(buttons, count);
    XMLItemA* first = window->FirstChild();
    XMLItemA* last = window->LastChild();
    EXPECT_EQ("name=b" + std::to_string(buttons - 1) + ";width=80;", AttributesOf(last));
    EXPECT_STREQ(("Item " + std::to_string(buttons - 1)).c_str(), last->LabelPair().second.c_str());
    // Equal tags and equal attribute values share one block even in large loads.
    EXPECT_EQ(first->LabelPair().first.c_str(), last->LabelPair().first.c_str());
    EXPECT_EQ(first->AttrbuteTextPair(1).second.c_str(), last->AttrbuteTextPair(1).second.c_str());

    std::string json = "{\"items\": [";
    int items = 0;
    // Adds items until the text reaches 5 MiB.
    for (; json.size() < (5u << 20); ++items)
        json += std::string(items ? ", " : "") + "{\"id\": \"item" + std::to_string(items) + "\", \"size\": " +
                std::to_string(items % 97) + ".5, \"visible\": true}";
    json += "]}";
    for (int attributeMode = 0; attributeMode < 2; ++attributeMode) {
        SCOPED_TRACE(attributeMode);
        XmlStorageA document;
        ASSERT_EQ(0, document.LoadBufferJson(json.c_str(), int(json.size()), attributeMode));
        // Typed: root > object > "items" array > objects; attributes: root > top > "items" nodes.
        XMLItemA* top = document.Root()->FirstChild();
        ASSERT_NE(nullptr, top);
        XMLItemA* list = attributeMode ? top : top->FirstChild();
        ASSERT_NE(nullptr, list);
        count = 0;
        for (XMLItemA* item = list->FirstChild(); item; item = item->NextSibling())
            ++count;
        EXPECT_EQ(items, count);
        XMLItemA* lastItem = list->LastChild();
        std::string id = "item" + std::to_string(items - 1), size = std::to_string((items - 1) % 97) + ".5";
        if (attributeMode) {
            // In attribute mode, true reads as "True" and numbers keep their written text.
            EXPECT_EQ("id=" + id + ";size=" + size + ";visible=True;", AttributesOf(lastItem));
        } else {
            XMLItemA* idNode = lastItem->FirstChild();
            ASSERT_NE(nullptr, idNode);
            EXPECT_STREQ(id.c_str(), idNode->LabelPair().second.c_str());
            EXPECT_STREQ("True", lastItem->LastChild()->LabelPair().second.c_str());
            EXPECT_EQ(list->FirstChild()->FirstChild()->LabelPair().first.c_str(), idNode->LabelPair().first.c_str())
                << "equal keys share one block";
        }
    }
}

TEST(XmlStorageA, CallbackTranslatesValuesAndNotTags)
{
    XmlStorageA storage(TranslateOk);
    // Translation applies to attribute values and element text only. The attribute named tr:ok
    // keeps its name, tr:no is not matched, and the element tag tr:ok stays.
    ASSERT_EQ(0, storage.LoadBuffer("<Button text='tr:ok' tr:ok='tr:no'><Label>tr:ok</Label><tr:ok/></Button>", -1, 1));
    XMLItemA* button = storage.Root()->FirstChild();
    EXPECT_EQ("text=OK;tr:ok=tr:no;", AttributesOf(button));
    EXPECT_STREQ("OK", button->FirstChild()->LabelPair().second.c_str());
    EXPECT_STREQ("tr:ok", button->LastChild()->LabelPair().first.c_str());

    // Attribute-mode JSON passes values through the callback, while typed mode on the next line
    // keeps them as read.
    ASSERT_EQ(0, storage.LoadBufferJson("{\"tr:ok\": \"tr:ok\"}", -1, 1));
    EXPECT_EQ("tr:ok=OK;", AttributesOf(storage.Root()->LastChild()));
    ASSERT_EQ(0, storage.LoadBufferJson("{\"s\": \"tr:ok\"}", -1, 0));  // typed values are kept
    EXPECT_STREQ("tr:ok", storage.Root()->LastChild()->FirstChild()->LabelPair().second.c_str());
}

TEST(XmlStorageA, JsonAttributeModeReadsLikeXml)
{
    XmlStorageA storage;
    const char* json = "{\"Font\": {\"id\": \"f1\", \"size\": 12, \"bold\": true, \"none\": null, \"w\": 0.5},"
                       " \"Color\": [{\"id\": \"c1\"}, {\"id\": \"c2\"}], \"tags\": [\"a\", \"b\"], \"mixed\": [1, \"x\"]}";
    ASSERT_EQ(0, storage.LoadBufferJson(json, int(strlen(json)), 1));
    XMLItemA* top = storage.Root()->FirstChild();
    // The top node made in attribute mode has an empty tag.
    EXPECT_TRUE(top->LabelPair().first.is_empty());
    std::string shape;
    for (XMLItemA* node = top->FirstChild(); node; node = node->NextSibling())
        shape += std::string(node->LabelPair().first.c_str()) + "(" + AttributesOf(node) + ") ";
    // An object member becomes a child with its scalars as attributes. Each object in an array
    // becomes a child under the key. Each scalar in an array becomes a child with one attribute
    // named after the key. null reads as empty text.
    EXPECT_EQ("Font(id=f1;size=12;bold=True;none=;w=0.5;) Color(id=c1;) Color(id=c2;) tags(tags=a;) tags(tags=b;) "
              "mixed(mixed=1;) mixed(mixed=x;) ",
              shape);
}

TEST(XmlStorageA, JsonTypedModeKeepsKindsAndRejectsBadText)
{
    XmlStorageA storage;
    // A length of 5 covers exactly "[1,2]".
    ASSERT_EQ(0, storage.LoadBufferJson("[1,2]", 5, 0));
    XMLItemA* array = storage.Root()->FirstChild();
    EXPECT_EQ(XMLItemKind_Array, array->Kind());
    ASSERT_EQ(2u, array->GetChildCounts());
    EXPECT_EQ(XMLItemKind_Number, array->LastChild()->Kind());
    EXPECT_STREQ("1.000000", array->FirstChild()->LabelPair().second.c_str());
    EXPECT_STREQ("2.000000", array->LastChild()->LabelPair().second.c_str());

    // Numbers are written as "%f", or with 17 digits where that would not read back.
    ASSERT_EQ(0, storage.LoadBufferJson("[-0.5, -0.0, 0.1, 123456.25, 1e-7, 2.0000005, 999999999.75, 1e20, 0.30000000000000004]", -1, 0));
    // With "%f", 1e-7 would print as 0.000000 and 2.0000005 would lose its last digit, so both use
    // 17 digits. 1e20 reads back exactly from "%f", so it keeps that form.
    const char* numbers[] = {"-0.500000",     "-0.000000", "0.100000", "123456.250000", "9.9999999999999995e-08", "2.0000005000000001",
                             "999999999.750000", "100000000000000000000.000000", "0.30000000000000004"};
    XMLItemA* number = storage.Root()->LastChild()->FirstChild();
    for (const char* text : numbers) {
        ASSERT_NE(nullptr, number);
        EXPECT_STREQ(text, number->LabelPair().second.c_str());
        number = number->NextSibling();
    }

    // The string escapes are decoded, and an empty object gets empty text.
    ASSERT_EQ(0, storage.LoadBufferJson("{\"t\": true, \"f\": false, \"n\": null, \"s\": \"q\\\"\\\\\", \"o\": {}}", -1, 0));
    struct Expect {
        const char* key;
        int kind;
        const char* text;
    };
    const Expect members[] = {{"t", XMLItemKind_True, "True"},   {"f", XMLItemKind_False, "False"},
                              {"n", XMLItemKind_Null, ""},       {"s", XMLItemKind_String, "q\"\\"},
                              {"o", XMLItemKind_Object, ""}};
    for (const Expect& e : members) {
        SCOPED_TRACE(e.key);
        XMLItemA* node = storage.Root()->LastChild()->FindChildByName(e.key, 0);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(e.kind, node->Kind());
        EXPECT_STREQ(e.text, node->LabelPair().second.c_str());
    }

    // 5000 unclosed brackets, nested deeper than the reader accepts.
    std::string deep(5000, '[');
    const char* bad[] = {nullptr, "", "{", "[1,", "{\"a\" 1}", "\x01\x02\xff", "nul", deep.c_str()};
    for (const char* text : bad) {
        SCOPED_TRACE(text ? text : "(null)");
        // Every bad text fails in both modes.
        EXPECT_EQ(1, storage.LoadBufferJson(text, -1, 0));
        EXPECT_EQ(1, storage.LoadBufferJson(text, -1, 1));
    }
    // A length of 0 fails even for valid text.
    EXPECT_EQ(1, storage.LoadBufferJson("[1]", 0, 0));
    // Only the three successful loads above added children: the first array, the numbers array and
    // the object.
    EXPECT_EQ(3u, storage.Root()->GetChildCounts());
}

TEST(XmlStorageA, XmlWriterWritesEscapedTextsThatReadBack)
{
    TempFolder folder;
    XmlStorageA storage;
    XMLItemA* a = storage.Root()->AppendChild("a", "hi", -1, 1);
    a->SetAttribute("x", "1");
    a->AppendChild("b", nullptr, -1, 1);
    // The writer puts a declaration first, indents children by four spaces and writes text right
    // after the start tag.
    XmlStorageA::SaveAsXmlFile(storage.Root(), folder.File("a.xml").c_str());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\n<a x=\"1\">hi\n    <b/>\n</a>\n",
              ReadFileText(folder.File("a.xml")));

    a->LabelPair().second = "1 < 2 & \"3\"";
    a->SetAttribute("q", "it's \"<&>\"");
    a->LastChild()->LabelPair().second = "b's";
    XmlStorageA::SaveAsXmlFile(a, folder.File("b.xml").c_str());
    std::string written = ReadFileText(folder.File("b.xml"));
    // <, & and " in text are written as references.
    EXPECT_NE(std::string::npos, written.find(">1 &lt; 2 &amp; &quot;3&quot;\n")) << written;
    // A single closing tag shows that saving from a writes a itself once.
    EXPECT_EQ(written.find("</a>"), written.rfind("</a>"));
    XmlStorageA reread(folder.File("b.xml").c_str(), nullptr);
    XMLItemA* back = reread.Root()->FirstChild();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(AttributesOf(a), AttributesOf(back));
    EXPECT_STREQ("1 < 2 & \"3\"\n    ", back->LabelPair().second.c_str());  // white space up to the child stays
    EXPECT_STREQ("b's", back->FirstChild()->LabelPair().second.c_str());
    // The base name drops the directory and only the last extension, as "good.layout" below also
    // shows.
    EXPECT_STREQ("b", reread.FileBaseName().c_str());

    // Text of white space alone, which the reader would drop, begins with a reference.
    a->LastChild()->LabelPair().second = " \t";
    XmlStorageA::SaveAsXmlFile(a, folder.File("c.xml").c_str());
    // The first blank is written as a character reference, so the text is not white space alone
    // and survives reading.
    EXPECT_NE(std::string::npos, ReadFileText(folder.File("c.xml")).find("<b>&#32;\t</b>"));
    XmlStorageA spaces(folder.File("c.xml").c_str(), nullptr);
    ASSERT_NE(nullptr, spaces.Root()->FindObjectByKeyPath("a.b", 0));
    EXPECT_STREQ(" \t", spaces.Root()->FindObjectByKeyPath("a.b", 0)->LabelPair().second.c_str());

    // Long attribute lists wrap before the column passes 151.
    XMLItemA wide;
    wide.LabelPair().first = "w";
    for (int i = 0; i < 6; ++i)
        wide.AppendAttrbute(TnStringA("name") + TnStringA(char('0' + i), 1), TnStringA('v', 30));
    XmlStorageA::SaveAsXmlFile(&wide, folder.File("w.xml").c_str());
    written = ReadFileText(folder.File("w.xml"));
    size_t start = written.find("<w");
    ASSERT_NE(std::string::npos, start);
    // Each attribute, a space, name0, =, the quotes and 30 v's, is 39 characters, and "<w" is 2.
    // After three attributes the column is 119, and a fourth would reach 158, past 151, so the
    // line breaks there.
    EXPECT_EQ(start + 2 + 3 * 39, written.find('\n', start));  // three attributes fit the first line
}

TEST(XmlStorageA, FileConstructorReportsUnreadableFiles)
{
    TempFolder folder;
    WriteFileText(folder.File("good.layout.xml"), "\xEF\xBB\xBF<a/>");
    WriteFileText(folder.File("bad.xml"), "<a>");
    struct Case {
        std::string path;
        bool read;
        bool reported;
        const char* baseName;
    };
    const Case cases[] = {
        {folder.File("good.layout.xml"), true, false, "good.layout"},
        {folder.File("bad.xml"), false, true, "bad"},
        {folder.File("missing.xml"), false, true, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DebugOutputCapture output;
        // The narrow-path constructor reports a failed read as "[FORMAT ERROR] " followed by the
        // path.
        XmlStorageA storage(c.path.c_str(), nullptr);
        EXPECT_EQ(c.read, storage.Root()->FirstChild() != nullptr);
        EXPECT_EQ(c.reported, output.Text().find("[FORMAT ERROR] " + c.path) != std::string::npos) << output.Text();
        EXPECT_STREQ(c.baseName, storage.FileBaseName().c_str());

        DebugOutputCapture wideOutput;
        // The wide-path constructor reads the same files but, as the test expects, writes no
        // report.
        XmlStorageA widePath(TnStringW(c.path.c_str(), -1, CP_UTF8).c_str(), nullptr);
        EXPECT_EQ(c.read, widePath.Root()->FirstChild() != nullptr);
        EXPECT_EQ(std::string::npos, wideOutput.Text().find("[FORMAT ERROR]"));
    }
}

TEST(XmlStorageW, ReadsUtf8IntoWideLabels)
{
    // Translates any text starting with t, which catches both the attribute value and the element
    // text below.
    XmlStorageW storage([](TnStringW& out, const char16_t* text) {
        if (text[0] != u't')
            return 0;
        out = u"\u00fcbersetzt";
        return 1;
    });
    ASSERT_EQ(0, storage.LoadBuffer("<gr\xC3\xBC\xC3\x9F k='tr'>t\xC3\xA9</gr\xC3\xBC\xC3\x9F>", 0, 1));  // the length is not looked at
    XMLItemW* node = storage.Root()->FirstChild();
    EXPECT_TRUE(node->LabelPair().first == u"gr\u00fc\u00df");
    EXPECT_TRUE(node->LabelPair().second == u"\u00fcbersetzt");
    TnStringW value;
    // Wide attribute lookup also matches names without regard to case.
    EXPECT_EQ(1, node->FindAttribute(u"K", value));
    EXPECT_TRUE(value == u"\u00fcbersetzt");

    TempFolder folder;
    // A wide tree is saved as UTF-8.
    XmlStorageW::SaveAsXmlFile(node, folder.File("w.xml").c_str());
    EXPECT_NE(std::string::npos, ReadFileText(folder.File("w.xml")).find("<gr\xC3\xBC\xC3\x9F k=\"\xC3\xBC"));

    DebugOutputCapture output;
    // An empty path is still tried, so the failure is reported.
    XmlStorageW empty("", nullptr);  // read anyway, so reported
    EXPECT_NE(std::string::npos, output.Text().find("[FORMAT ERROR]"));
}
